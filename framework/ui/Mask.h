// The masked edit as far as the spin edit builds on it: an edit whose
// descendants filter the keys and the text themselves. No edit mask is
// implemented; a masked edit without a mask behaves as the plain edit.
#pragma once

#include "StdCtrls.h"

class TCustomMaskEdit : public TCustomEdit {
    T_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

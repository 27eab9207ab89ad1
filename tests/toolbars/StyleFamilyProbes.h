// A styler that stands for a library style, and a control that follows one:
// what the toolbar and its container pass on to controls implementing the
// style interface.
#pragma once

#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "Controls.h"

class TStyleFamilyStyler : public TCustomAdvToolBarStyler, public IKelmStyle {
public:
    using TCustomAdvToolBarStyler::TCustomAdvToolBarStyler;
    void SetComponentStyle(TKelmStyle) override {}
};

class TStyleFollower : public TCustomControl, public IKelmStyle {
public:
    using TCustomControl::TCustomControl;
    void SetComponentStyle(TKelmStyle AStyle) override {
        Style = AStyle;
        ++Told;
    }
    TKelmStyle Style = tsCustom;
    int Told = 0;
};

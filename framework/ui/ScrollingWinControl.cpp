// TScrollingWinControl: the base of forms and frames.
#include "FormsInternal.h"

// ---------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

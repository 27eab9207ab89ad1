// TScrollingWinControl: the base of forms and frames.
#include "FormsInternal.h"

using namespace formsinternal;

// ---------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

// TCustomFrame: a reusable group of controls with a description of its own.
#include "FormsInternal.h"

using namespace formsinternal;

// ---------------------------------------------------------------------------
// Frames

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 320;
    FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    if (ClassType() != TFrame::StaticClass() && ClassType() != TCustomFrame::StaticClass() &&
        !ComponentState().Contains(csLoading)) {
        bool read = ReadDescription(this, TFrame::StaticClass());
        if (!read) throw EResNotFound(L"Resource " + ClassName() + L" not found");
    }
}

void TCustomFrame::GetChildren(TGetChildProc Proc, TComponent* Root) {
    TScrollingWinControl::GetChildren(Proc, Root);
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent()) Proc(c);
    }
}

// TCustomControl: a windowed control that paints on its canvas.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() { delete FCanvas; }

void TCustomControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        TFreeGuard guard(this);  // a paint handler may free the control
        TControlStateScope painting(ControlState, csCustomPaint, &guard);
        TWinControl::WndProc(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    {
        // A control freed by its paint took its canvas with it.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FCanvas->SetHandle(nullptr);
        });
        FCanvas->UpdateTextFlags();
        Paint();
    }
}

void TCustomControl::Paint() {}

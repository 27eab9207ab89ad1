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
        TControlStateScope painting(ControlState, csCustomPaint);
        TWinControl::WndProc(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    {
        TScopeExit cleanup([&] { FCanvas->SetHandle(nullptr); });
        FCanvas->UpdateTextFlags();
        Paint();
    }
}

void TCustomControl::Paint() {}

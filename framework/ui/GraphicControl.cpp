// TGraphicControl: a control without a window, painted on its parent.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (dc && !ComponentState().Contains(csDestroying)) {
            FCanvas->SetHandle(dc);
            {
                // A control freed by its paint took its canvas with it.
                TFreeGuard guard(this);
                TScopeExit cleanup([&] {
                    if (!guard.Freed()) FCanvas->SetHandle(nullptr);
                });
                Paint();
            }
        }
        return;
    }
    TControl::WndProc(Message);
}

void TGraphicControl::Paint() {}

// TControlCanvas: a canvas on a control, made on demand outside painting.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
    if (FControl == Value) return;
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (!FDeviceContext) {
        FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
        if (FDeviceContext) Shared().FCanvasList.push_back(this);
    }
    SetHandle(FDeviceContext);
    UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
    EraseValue(Shared().FCanvasList, this);
}

void TControlCanvas::UpdateTextFlags() {
    if (!FControl) return;
    int32_t flags = GetTextFlags() & ~ETO_RTLREADING;
    if (FControl->UseRightToLeftReading()) flags |= ETO_RTLREADING;
    SetTextFlags(flags);
}

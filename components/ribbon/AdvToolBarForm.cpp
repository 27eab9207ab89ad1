#include "AdvToolBarForm.h"

#include "AdvDWM.h"
#include "AdvToolBarPager.h"
#include "TypInfo.h"

TAdvToolBarForm::TAdvToolBarForm(TComponent* AOwner) : TForm(AOwner) { InitRibbonForm(); }

TAdvToolBarForm::TAdvToolBarForm(TComponent* AOwner, int Dummy) : TForm(AOwner, Dummy) { InitRibbonForm(); }

void TAdvToolBarForm::InitRibbonForm() {
    // Glass needs composition; under a system without it the self-drawn
    // frame is used.
    FIsAeroVista = false;
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (GetVersionExW(&vi)) FIsWin7 = vi.dwMajorVersion > 6 || (vi.dwMajorVersion == 6 && vi.dwMinorVersion > 0);
#pragma GCC diagnostic pop
    FCreated = true;
}

void TAdvToolBarForm::Loaded() {
    TForm::Loaded();
    if (!TonesAreEmpty(CurrentColorTones())) SetColorTones(CurrentColorTones());
}

TAdvToolBarPager* TAdvToolBarForm::GetPager() const {
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* pager = dynamic_cast<TAdvToolBarPager*>(GetControl(i))) return pager;
    return nullptr;
}

void TAdvToolBarForm::SetSubclassAsRibbon(bool Value) {
    if (FSubClassAsRibbon == Value) return;
    FSubClassAsRibbon = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TAdvToolBarForm::SetThickBorder(bool Value) {
    if (FThickBorder == Value) return;
    FThickBorder = Value;
    Invalidate();
}

void TAdvToolBarForm::SetSizeGrip(bool Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    Invalidate();
}

void TAdvToolBarForm::SetSizeGripColor(TColor Value) {
    if (FSizeGripColor == Value) return;
    FSizeGripColor = Value;
    Invalidate();
}

void TAdvToolBarForm::SetColorTones(const TColorTones& ATones) {
    if (FItonesBeingSet) return;
    FItonesBeingSet = true;
    if (TonesAreEmpty(ATones)) {
        LeaveTonesMode();
    } else {
        FItones = true;
        FBorderClr = ATones.Selected.BorderColor;
        CurrentColorTones() = ATones;
        Invalidate();
    }
    // The ribbon follows the form (it passes its own sets here in turn).
    if (TAdvToolBarPager* pager = GetPager()) pager->SetColorTones(ATones);
    FItonesBeingSet = false;
}

void TAdvToolBarForm::LeaveTonesMode() {
    if (!FItones) return;
    FItones = false;
    FBorderClr = clNone;
    Invalidate();
}

TColor TAdvToolBarForm::BorderColor() const {
    if (FItones && FBorderClr != clNone) return FBorderClr;
    if (TAdvToolBarPager* pager = GetPager()) return pager->CurrentToolBarStyler()->GetFormBorderColor();
    return clGray;
}

void TAdvToolBarForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    bool designing = ComponentState().Contains(csDesigning);
    // The self-drawn path: the pager's caption bar replaces the system's.
    if (FSubClassAsRibbon && !FIsAeroVista && !designing && GetBorderStyle() != bsNone &&
        (Params.Style & WS_CAPTION) == WS_CAPTION && !(Params.Style & WS_CHILD)) {
        // An overlapped window always gets a caption; a pop-up with the
        // sizing frame, system menu and boxes behaves as the main window.
        Params.Style &= ~static_cast<DWORD>(WS_CAPTION);
        Params.Style |= WS_POPUP;
        Params.ExStyle |= WS_EX_APPWINDOW;
    }
    if (!FNoDropShadow && !designing) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TAdvToolBarForm::Paint() {
    TForm::Paint();
    // The thin frame round the client area joins the pager's frame line.
    if (!FSubClassAsRibbon || FIsAeroVista) return;
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(BorderColor());
    TRect r = GetClientRect();
    canvas->FrameRect(r);
    if (FThickBorder) canvas->FrameRect(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
    if (FSizeGrip) {
        // Six dots in a triangle at the bottom-right corner.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col <= row; ++col)
                canvas->SetPixels(r.Right - 4 - col * 3, r.Bottom - 4 - (2 - row) * 3, FSizeGripColor);
    }
}

T_PUBLISHED(TAdvToolBarForm) {
    P.Unit(L"AdvToolBar");
}

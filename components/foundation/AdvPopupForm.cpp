#include "AdvPopupForm.h"

HWND TopLevelOf(HWND Wnd) {
    HWND top = Wnd;
    for (HWND p = Wnd; p; p = GetParent(p)) top = p;
    return top;
}

TAdvPopupForm::TAdvPopupForm(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy), FOwner(AOwner) {
    FHideTimer = Create<TTimer>(this);
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(1);
    FHideTimer->SetOnTimer(TNotifyEvent(this, &TAdvPopupForm::HideTimerTick));
}

TAdvPopupForm::~TAdvPopupForm() { FHideTimer->SetEnabled(false); }

void TAdvPopupForm::PreparePopup() {
    SetBorderIcons(TBorderIcons{});
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetVisible(false);
    SetAutoScroll(false);
    SetBorderWidth(0);
}

void TAdvPopupForm::WndProc(TMessage& Message) {
    if (Message.Msg != WM_ACTIVATE) {
        TCustomForm::WndProc(Message);
        return;
    }
    TFreeGuard guard(this);  // an activation handler may free the form
    TCustomForm::WndProc(Message);
    if (guard.Freed() || ComponentState().Contains(csDestroying)) return;
    if (LOWORD(Message.WParam) != WA_INACTIVE)
        PopupActivated();
    else
        PopupDeactivated();
}

void TAdvPopupForm::PopupDeactivated() {
    if (FHideOnDeActivate && GetVisible()) FHideTimer->SetEnabled(true);
}

void TAdvPopupForm::DeActivateHide() {
    TFreeGuard guard(this);  // OnHide may free the form
    Hide();
    if (!guard.Freed()) FHideTimer->SetEnabled(false);
}

void TAdvPopupForm::HideTimerTick(TObject*) { DeActivateHide(); }

void TAdvPopupForm::KeepCaptionActive(HWND Wnd) {
    if (Wnd) SendMessageW(TopLevelOf(Wnd), WM_NCACTIVATE, 1, 0);
}

void TAdvPopupForm::SetPopupRegion(bool Plain, int Overhang) {
    if (!HandleAllocated() || GetWidth() <= 10) return;
    TRect r = GetClientRect();
    HRGN rgn = Plain ? CreateRectRgn(0, 0, r.Width(), r.Height())
                     : CreateRoundRectRgn(0, 0, r.Width() + Overhang, r.Height() + Overhang, 4, 4);
    // The window owns a region it accepted; one it refused is still ours to free.
    if (rgn && !SetWindowRgn(GetHandle(), rgn, TRUE)) DeleteObject(rgn);
}

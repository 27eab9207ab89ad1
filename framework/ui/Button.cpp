// TButton and its action link: the push button.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

void TButtonActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    FButtonClient = dynamic_cast<TButtonControl*>(AClient);
}

bool TButtonActionLink::IsCheckedLinked() {
    return Shows(FButtonClient, &TButtonControl::GetChecked, &TCustomAction::GetChecked);
}

void TButtonActionLink::SetChecked(bool Value) {
    if (!IsCheckedLinked()) return;
    bool saved = FButtonClient->FClicksDisabled;
    FButtonClient->FClicksDisabled = true;
    {
        TScopeExit cleanup([&] { FButtonClient->FClicksDisabled = saved; });
        FButtonClient->SetChecked(Value);
    }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    FColor = clBtnFace;
    FParentColor = false;
    FBrush->SetColor(clBtnFace);
}

void TButton::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    FActive = FDefault;
}

void TButton::SetButtonStyle(bool ADefault) {
    if (!FHandle) return;
    LONG_PTR style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & 0xF) != style)
        SendMessageW(FHandle, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!FHandle) return;
    if (TCustomForm* f = GetParentForm(this))
        f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(f->GetActiveControl()));
    else {
        FActive = Value;
        SetButtonStyle(Value);
    }
}

void TButton::Click() {
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// Enter clicks the active button (the default one, or the focused one),
// Esc the cancel button; neither with a modifier held.
void TButton::CMDialogKey(TMessage& Message) {
    TWMKey key(Message);
    if (((key.CharCode() == VK_RETURN && FActive) || (key.CharCode() == VK_ESCAPE && FCancel)) &&
        KeyDataToShiftState(key.KeyData()).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
    TCMFocusChanged m(Message);
    if (TWinControl* sender = m.Sender(); sender && dynamic_cast<TButton*>(sender))
        FActive = sender == this;
    else
        FActive = FDefault;
    SetButtonStyle(FActive);
    TButtonControl::WndProc(Message);
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) Click();
        return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    }
    TButtonControl::WndProc(Message);
}

T_PUBLISHED(TButton) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Cancel", &C::GetCancel, &C::SetCancel).Default(false);
    P.Prop(L"Default", &C::GetDefault, &C::SetDefault).Default(false);
    P.Prop(L"ModalResult", &C::GetModalResult, &C::SetModalResult).Default(0);
    P.Prop(L"TabStop").Default(true);
}

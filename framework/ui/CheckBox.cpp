// TCustomCheckBox and TCheckBox.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// The alignments a check box's caption takes (the unit's TLeftRight).
PTypeInfo TypeInfoTLeftRight() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TLeftRight", TypeInfo<TAlignment>(), taLeftJustify, taRightJustify);
    return info;
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    // The framework keeps the state; the button only shows it.
    Params.Style |= BS_3STATE;
    TAlignment a = FAlignment;
    if (UseRightToLeftAlignment()) a = a == taLeftJustify ? taRightJustify : taLeftJustify;
    if (a == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
    TButtonControl::CreateWnd();
    SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
    if (Value == taCenter) Value = taRightJustify;
    if (FAlignment == Value) return;
    FAlignment = Value;
    RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (FHandle) SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
    if (!ClicksDisabled()) Click();
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        SetFocus();
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TCustomCheckBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) Toggle();
        return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    }
    TButtonControl::WndProc(Message);
}

T_PUBLISHED(TCheckBox) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Type(TypeInfoTLeftRight()).Default(taRightJustify);
    P.Prop(L"AllowGrayed", &C::GetAllowGrayed, &C::SetAllowGrayed).Default(false);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(cbUnchecked);
    P.Prop(L"TabStop").Default(true);
}

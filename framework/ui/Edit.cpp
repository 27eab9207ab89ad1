// TCustomEdit and TEdit: the system edit control.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 25);
    FTabStop = true;
    FParentColor = false;
    FAutoSize = true;
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TCustomEdit::CreateWnd() {
    FCreating = true;
    {
        // Sizing the new window realigns the parent, whose children's resize
        // handlers may free this control.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FCreating = false;
        });
        TWinControl::CreateWnd();
        if (guard.Freed()) return;
    }
    SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    SendMessageW(FHandle, EM_SETMODIFY, FModified ? TRUE : FALSE, 0);
    if (FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::DestroyWnd() {
    FModified = GetModified();
    TWinControl::DestroyWnd();
}

void TCustomEdit::AdjustHeight() {
    TEXTMETRICW tm = TTextMeasure(FFont).Metrics();
    SetHeight(tm.tmHeight + GetSystemMetrics(SM_CYBORDER) * (FCtl3D ? 8 : 6));
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int32_t Value) {
    if (Value < 0) Value = 0;
    FMaxLength = Value;
    if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

bool TCustomEdit::GetModified() {
    if (!FHandle) return FModified;
    return SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value) {
    FModified = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, Value ? TRUE : FALSE, 0);
}

int32_t TCustomEdit::GetSelStart() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int32_t>(start);
}

void TCustomEdit::SetSelStart(int32_t Value) {
    SendMessageW(GetHandle(), EM_SETSEL, static_cast<WPARAM>(Value), static_cast<LPARAM>(Value));
}

int32_t TCustomEdit::GetSelLength() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int32_t>(end) - static_cast<int32_t>(start);
}

void TCustomEdit::SetSelLength(int32_t Value) {
    DWORD start = 0, end = 0;
    HWND h = GetHandle();
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(h, EM_SETSEL, start, static_cast<LPARAM>(static_cast<int32_t>(start) + Value));
    SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::GetSelText() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    String text = GetText();
    if (start >= text.size() || end <= start) return String();
    return text.substr(start, std::min<size_t>(end, text.size()) - start);
}

void TCustomEdit::SetSelText(const String& Value) {
    SendMessageW(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() {
    if (FHandle) SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::ClearSelection() {
    SendMessageW(GetHandle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TCustomEdit::CNCommand(TMessage& Message) {
    if (HIWORD(Message.WParam) == EN_CHANGE && !FCreating) Change();
}

// A multi-line edit does not report text set by the program (no EN_CHANGE
// for WM_SETTEXT), and an edit without a window has nobody to report it:
// those changes are announced here.
void TCustomEdit::CMTextChanged(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (!FHandle || (GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE)) Change();
}

void TCustomEdit::CMEnter(TMessage& Message) {
    if (FAutoSelect && !ControlState.Contains(csLButtonDown) && FHandle &&
        !(GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::WndProc(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (FHandle && FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TEdit) {
    P.Unit(L"StdCtrls");
    P.Prop(L"AutoSelect", &C::GetAutoSelect, &C::SetAutoSelect).Default(true);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsSingle);
    P.Prop(L"Color").Default(clWindow);
    P.Prop(L"HideSelection", &C::GetHideSelection, &C::SetHideSelection).Default(true);
    P.Prop(L"MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly).Default(false);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"OnChange", &C::OnChange);
}

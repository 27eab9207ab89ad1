// TScrollBar: the system scroll bar.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"SCROLLBAR");
    Params.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollInfo();
}

void TScrollBar::UpdateScrollInfo() {
    if (!FHandle) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = FMin;
    si.nMax = FMax;
    si.nPage = static_cast<UINT>(std::max(FPageSize, 0));
    si.nPos = FPosition;
    SetScrollInfo(FHandle, SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
    if (AMax < AMin || AMax < FPageSize) throw EInvalidOperation(L"Scroll bar property out of range");
    APosition = std::clamp(APosition, AMin, AMax);
    bool changed = FPosition != APosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    UpdateScrollInfo();
    if (changed) Change();
}

void TScrollBar::SetPageSize(int32_t Value) {
    if (Value < 0) Value = 0;
    if (FPageSize == Value) return;
    FPageSize = Value;
    UpdateScrollInfo();
}

void TScrollBar::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message) {
    auto code = static_cast<TScrollCode>(LOWORD(Message.WParam));
    int pos = FPosition;
    switch (code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scPosition:
    case scTrack: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (FHandle && GetScrollInfo(FHandle, SB_CTL, &si)) pos = si.nTrackPos;
        break;
    }
    case scTop: pos = FMin; break;
    case scBottom: pos = FMax; break;
    case scEndScroll: break;
    }
    pos = std::clamp(pos, FMin, FMax);
    Scroll(code, pos);
    SetPosition(pos);
    Message.Result = 0;
}

void TScrollBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL: DoScroll(Message); return;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TScrollBar) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Kind", &C::GetKind, &C::SetKind).Default(sbHorizontal);
    P.Prop(L"LargeChange", &C::GetLargeChange, &C::SetLargeChange).Default(1);
    P.Prop(L"Max", &C::GetMax, &C::SetMax).Default(100);
    P.Prop(L"Min", &C::GetMin, &C::SetMin).Default(0);
    P.Prop(L"PageSize", &C::GetPageSize, &C::SetPageSize).Default(0);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(0);
    P.Prop(L"SmallChange", &C::GetSmallChange, &C::SetSmallChange).Default(1);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnScroll", &C::OnScroll);
}

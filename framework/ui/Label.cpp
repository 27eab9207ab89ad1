// TCustomLabel and TLabel: text on the parent, without a window.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csOpaque);
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 65, 17);
    FAutoSize = true;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) { SetWatched(this, FFocusControl, Value); }

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (GetTransparent() == Value) return;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FFocusControl, AComponent);
}

void TCustomLabel::Loaded() {
    TFreeGuard guard(this);
    TGraphicControl::Loaded();
    if (!guard.Freed()) AdjustBounds();
}

UINT TCustomLabel::TextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    switch (FAlignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    }
    return flags;
}

void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    String text = GetLabelText();
    // An empty caption (or a lone accelerator mark) still measures one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == L"&"))) text += L' ';
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
    FCanvas->SetFont(GetFont());
    HDC dc = FCanvas->GetHandle();
    RECT r = Rect;
    int len = static_cast<int>(text.size());
    if (!EffectivelyEnabled() && !(Flags & DT_CALCRECT)) {
        OffsetRect(&r, 1, 1);
        FCanvas->GetFont()->SetColor(clBtnHighlight);
        dc = FCanvas->GetHandle();
        DrawTextW(dc, text.c_str(), len, &r, Flags);
        OffsetRect(&r, -1, -1);
        FCanvas->GetFont()->SetColor(clBtnShadow);
        dc = FCanvas->GetHandle();
        DrawTextW(dc, text.c_str(), len, &r, Flags);
    } else {
        DrawTextW(dc, text.c_str(), len, &r, Flags);
    }
    Rect = r;
}

void TCustomLabel::Paint() {
    TRect r = GetClientRect();
    if (!GetTransparent()) {
        FCanvas->GetBrush()->SetStyle(bsSolid);
        FCanvas->GetBrush()->SetColor(GetColor());
        FCanvas->FillRect(r);
    }
    FCanvas->GetBrush()->SetStyle(bsClear);
    UINT flags = TextFlags();
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        int dy = FLayout == tlBottom ? FHeight - calc.Bottom : (FHeight - calc.Bottom) / 2;
        r.Top += dy;
        r.Bottom += dy;
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = GetClientRect();
    // The label's own canvas measures (DoDrawText draws there) on the
    // measuring context, which costs no window-server round trip.
    TTextMeasure measure;
    FCanvas->SetHandle(measure.Handle());
    {
        TScopeExit cleanup([&] { FCanvas->SetHandle(nullptr); });
        DoDrawText(r, TextFlags() | DT_CALCRECT);
    }
    int x = FLeft;
    TAlignment a = FAlignment;
    if (UseRightToLeftAlignment()) a = a == taLeftJustify ? taRightJustify : a == taRightJustify ? taLeftJustify : a;
    if (a == taRightJustify) x += FWidth - r.Right;
    SetBounds(x, FTop, r.Right, r.Bottom);
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
    if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
    }
}

void TCustomLabel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        Invalidate();
        AdjustBounds();
        return;
    case CM_FONTCHANGED:
        TGraphicControl::WndProc(Message);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    }
    TGraphicControl::WndProc(Message);
}

T_PUBLISHED(TLabel) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"FocusControl", &C::GetFocusControl, &C::SetFocusControl);
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(tlTop);
    P.Prop(L"ShowAccelChar", &C::GetShowAccelChar, &C::SetShowAccelChar).Default(true);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"WordWrap", &C::GetWordWrap, &C::SetWordWrap).Default(false);
}

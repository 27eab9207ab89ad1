// The glow button unit's key tip window (TShortCutHintWindow), which the
// glow and application buttons show over themselves.
#include "AdvGlowButton.h"

#include <algorithm>

TShortCutHintWindow::TShortCutHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TShortCutHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    // On XP and later the key tip has no drop shadow.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_DROPSHADOW);
}

void TShortCutHintWindow::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    int minWidth = TTextMeasure(FCanvas->GetFont()).TextExtent(L"O").cx + 8;
    THintWindow::SetBounds(ALeft, ATop, std::max(AWidth, minWidth), AHeight);
}

void TShortCutHintWindow::Paint() {
    TRect r = GetClientRect();
    FillBandGradient(FCanvas, FColor, FColorTo, 16, r, false);
    FCanvas->GetFont()->Assign(GetFont());
    SetBkMode(FCanvas->GetHandle(), TRANSPARENT);
    SetTextColor(FCanvas->GetHandle(), ColorToRGB(GetFont()->GetColor()));
    RECT tr = r;
    String text = GetText();
    DrawTextW(FCanvas->GetHandle(), text.c_str(), -1, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    FCanvas->GetBrush()->SetStyle(bsClear);
    FCanvas->GetPen()->SetColor(static_cast<TColor>(RGB(128, 128, 128)));
    FCanvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 3, 3);
}

void TShortCutHintWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    THintWindow::WndProc(Message);
}

T_PUBLISHED(TShortCutHintWindow) {
    P.Unit(L"AdvGlowButton");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
}


#include "AttachedLabel.h"

TPoint AttachedLabelOrigin(TLabelPosition Position, const TRect& Control, int CaptionWidth, int LabelWidth,
                           int LabelHeight, int Margin) {
    const int L = Control.Left, T = Control.Top, W = Control.Width(), H = Control.Height();
    const int w = CaptionWidth, lw = LabelWidth, lh = LabelHeight, m = Margin;
    switch (Position) {
    case lpLeftTop: return TPoint(L - w - m, T);
    case lpLeftCenter: return TPoint(L - w - m, T + (H - lh) / 2);
    case lpLeftBottom: return TPoint(L - w - m, T + H - lh);
    case lpTopLeft: return TPoint(L, T - lh - m);
    case lpBottomLeft: return TPoint(L, T + H + m);
    case lpLeftTopLeft: return TPoint(L - m, T);
    case lpLeftCenterLeft: return TPoint(L - m, T + (H - lh) / 2);
    case lpLeftBottomLeft: return TPoint(L - m, T + H - lh);
    case lpTopCenter: return TPoint(L + (W - lw) / 2, T - lh - m);
    case lpBottomCenter: return TPoint(L + (W - lw) / 2, T + H + m);
    case lpRightTop: return TPoint(L + W + m, T);
    case lpRightCenter: return TPoint(L + W + m, T + (H - lh) / 2);
    case lpRighBottom: return TPoint(L + W + m, T + H - lh);
    }
    return TPoint(L, T);
}

int AttachedCaptionWidth(const String& Caption, TFont* Font) {
    // Measuring needs no window.
    return TTextMeasure(Font).TextRect(Caption, DT_HIDEPREFIX, TRect(0, 0, 1000, 255)).Width();
}

TLabel* TAttachedLabel::Make() {
    if (!FLabel) {
        FLabel = Create<TLabel>(FControl);
        FLabel->SetParent(FControl->GetParent());
        FLabel->SetFocusControl(FControl);
    }
    return FLabel;
}

void TAttachedLabel::Place(TLabelPosition Position, int Margin) {
    if (!FLabel) return;
    // The label stays on the control's parent when the control moves on.
    if (FLabel->GetParent() != FControl->GetParent()) FLabel->SetParent(FControl->GetParent());
    int w = AttachedCaptionWidth(FLabel->GetCaption(), FLabel->GetFont());
    TPoint p = AttachedLabelOrigin(Position, FControl->GetBoundsRect(), w, FLabel->GetWidth(), FLabel->GetHeight(),
                                   Margin);
    FLabel->SetBounds(p.X, p.Y, FLabel->GetWidth(), FLabel->GetHeight());
    FLabel->SetVisible(FControl->GetVisible());
}

void TAttachedLabel::Free() {
    // Cleared first: freeing it tells the control, which asks Removed.
    TLabel* label = FLabel;
    FLabel = nullptr;
    ::Free(label);
}

void TAttachedLabel::SetBold(bool Bold) {
    if (!FLabel) return;
    TFontStyles s = FLabel->GetFont()->GetStyle();
    if (Bold)
        s.Include(fsBold);
    else
        s.Exclude(fsBold);
    FLabel->GetFont()->SetStyle(s);
}

// How the quick-access toolbar paints itself: a flat strip with separator
// marks in tones mode, the theme's frame on glass, the full-width strip
// below the ribbon, and in the caption bar the gradient shape with a rounded
// right cap and a left end cut by the curve around the application button.
#include "AdvGDIP.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarDraw.h"
#include "Graphics.h"

// The glow button unit's banded gradient (its header clashes with the
// toolbar styler's over an enumeration name).
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R, bool Vertical);

namespace {

void CanvasLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

// A toolbar button's own paint, which its class keeps protected.
struct TToolBarButtonPaint : TAdvCustomToolBarButton {
    static void Run(TAdvCustomToolBarButton* Button) { (Button->*(&TToolBarButtonPaint::Paint))(); }
};

void PaintToolBarButton(TAdvCustomToolBarButton* Button) { TToolBarButtonPaint::Run(Button); }

}  // namespace

int TAdvCustomQuickAccessToolBar::ButtonCount() {
    bool designing = ComponentState().Contains(csDesigning);
    int n = 0;
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c == Fapp || c == FRefGlowButton || !(c->GetVisible() || designing)) continue;
        if (dynamic_cast<TAdvCustomToolBarButton*>(c) || dynamic_cast<TAdvCustomGlowButton*>(c)) ++n;
    }
    return n;
}

void TAdvCustomQuickAccessToolBar::Paint() {
    TCanvas* canvas = GetCanvas();
    if (IsTonesMode()) {
        PaintTones(canvas);
    } else if (FIsAeroVista && !FFullSize) {
        PaintGlass(canvas);
    } else if (GetPager() && FUpdateCount < 1) {
        if (FFullSize)
            PaintFullSize(canvas);
        else
            PaintCaptionMode(canvas);
    }
}

void TAdvCustomQuickAccessToolBar::PaintTones(TCanvas* ACanvas) {
    ACanvas->GetBrush()->SetColor(GetColor());
    ACanvas->FillRect(GetClientRect());
    TRect r = GetInnerRect();
    r.Top = 0;
    r.Bottom -= 1;
    r.Right -= FButtonWidth + 2;
    ACanvas->GetPen()->SetColor(clGray);
    CanvasLine(ACanvas, r.Left + 22, 7, r.Left + 22, 20);
    if (TWinControl::GetControlCount() >= 3) {
        ACanvas->GetPen()->SetColor(clSilver);
        CanvasLine(ACanvas, r.Right - 3, 7, r.Right - 3, 20);
    }
}

void TAdvCustomQuickAccessToolBar::PaintGlass(TCanvas* ACanvas) {
    TRect r = GetInnerRect();
    r.Top = 0;
    r.Bottom -= 1;
    if (RibbonPaintContextOf(this).Scenic) r.Right -= FButtonWidth + 2;
    TRect client = GetClientRect();
    DrawGlassCaption(this, ACanvas, L"", client, client, 0, ButtonCount() > 0, r, clNone,
                     RibbonPaintContextOf(this).ScenicOnGlass());
    // The theme's picture covers the buttons: they paint again over it.
    const bool designing = ComponentState().Contains(csDesigning);
    if (!designing) {
        if (FCustomizeButton && FCustomizeButton->GetParent() == this &&
            !(FScrollButton && FScrollButton->GetVisible()))
            FCustomizeButton->Paint();
        if (FScrollButton && FScrollButton->GetVisible()) FScrollButton->Paint();
    }
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        auto* button = dynamic_cast<TAdvCustomToolBarButton*>(GetControl(i));
        if (!button || !(button->GetVisible() || designing)) continue;
        if (dynamic_cast<TAdvToolBarButton*>(button) || dynamic_cast<TAdvToolBarMenuButton*>(button))
            PaintToolBarButton(button);
    }
    if (FRef) {
        FRef = false;
        RefreshGlass();
    } else {
        FRef = true;
    }
}

void TAdvCustomQuickAccessToolBar::PaintFullSize(TCanvas* ACanvas) {
    TCustomAdvToolBarStyler* styler = GetToolBarStyler();
    if (!styler) return;
    TQATAppearance* q = styler->GetQATAppearance();
    TRect r = GetClientRect();
    if (q->GetFullSizeColorTo() == clNone) {
        ACanvas->GetBrush()->SetStyle(bsSolid);
        ACanvas->GetBrush()->SetColor(q->GetFullSizeColor());
        ACanvas->GetPen()->SetColor(q->GetBorderColor());
        ACanvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        return;
    }
    DrawGradient(ACanvas, q->GetFullSizeColor(), q->GetFullSizeColorTo(), 80, r, false);
    ACanvas->GetBrush()->SetStyle(bsClear);
    int L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
    TColor highlight = BlendColor(clWhite, q->GetFullSizeColor(), 50);
    ACanvas->GetPen()->SetColor(q->GetFullSizeBorderColor());
    if (!RibbonPaintContextOf(this).Scenic) {
        CanvasLine(ACanvas, L + 1, T, Rt - 1, T);
        CanvasLine(ACanvas, Rt - 1, T + 1, Rt - 1, B - 2);
        CanvasLine(ACanvas, L + 1, B - 2, Rt - 1, B - 2);
        CanvasLine(ACanvas, L, T + 1, L, B - 2);
        ACanvas->GetPen()->SetColor(highlight);
        CanvasLine(ACanvas, L + 1, T + 1, Rt - 1, T + 1);
        CanvasLine(ACanvas, Rt, T, Rt, B - 1);
        CanvasLine(ACanvas, L + 1, B - 1, Rt, B - 1);
        CanvasLine(ACanvas, L + 1, T + 1, L + 1, B - 2);
    } else {
        CanvasLine(ACanvas, L, T, Rt, T);
        CanvasLine(ACanvas, Rt, T + 1, Rt, B - 2);
        CanvasLine(ACanvas, L, B - 2, Rt, B - 2);
        CanvasLine(ACanvas, L, T + 1, L, B - 2);
        ACanvas->GetPen()->SetColor(highlight);
        CanvasLine(ACanvas, L, T + 1, Rt, T + 1);
        CanvasLine(ACanvas, Rt, T, Rt, B - 1);
        CanvasLine(ACanvas, L, B - 1, Rt, B - 1);
        CanvasLine(ACanvas, L, T + 1, L, B - 2);
    }
}

void TAdvCustomQuickAccessToolBar::PaintCaptionMode(TCanvas* ACanvas) {
    TCustomAdvToolBarStyler* styler = GetToolBarStyler();
    TWinControl* parent = GetParent();
    if (!styler || !parent) return;
    TQATAppearance* q = styler->GetQATAppearance();
    int W = GetWidth(), H = GetHeight();
    HDC dc = ACanvas->GetHandle();
    TMemoryDC b1(dc, std::max(W, 1), std::max(H, 1), mbCompatible);
    if (!b1.Handle()) return;  // a null context would have the parent paint its screen

    // The parent's picture exactly under the toolbar.
    {
        int save = SaveDC(b1.Handle());
        MoveWindowOrg(b1.Handle(), -GetLeft(), -GetTop());
        // The parent's paint runs its handlers and its graphic children's,
        // which may free the parent or this toolbar.
        TFreeGuard self(this), parentAlive(parent);
        parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(b1.Handle()), 0);
        // Its graphic children come with it (see PaintParentUnder).
        if (!self.Freed() && !parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b1.Handle()), 0);
        RestoreDC(b1.Handle(), save);
        if (self.Freed()) return;
    }

    TRect r = GetInnerRect();
    r.Bottom -= 1;
    int D = H / 3;
    {
        TGPGraphics g(b1.Handle());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        if (RibbonPaintContextOf(this).Scenic) {
            r.Right -= FButtonWidth + 2;
            if (ButtonCount() > 0) {
                g.Flush();
                DrawQATGlassFrame(b1.Handle(), r, RibbonPaintContextOf(this).Scenic);
            }
        } else {
            int k = styler->GetQatSharpCurve() ? 2 : 1;
            TGPGraphicsPath body;
            body.AddRectangle(TGPRectF{float(r.Left), float(r.Top - 1), float(r.Right - H / 2), float(r.Bottom + 1)});
            TGPGraphicsPath cap;
            cap.AddEllipse(float(r.Right - H - 6), float(r.Top - 2), float(H + 4), float(H - 1));
            TGPGraphicsPath cut;
            cut.AddEllipse(float(r.Left + D + 2 - H), float(r.Top), float(H + k), float(H + D + 3));
            TGPRegion region(&body);
            TGPRegion capRegion(&cap);
            region.Union(&capRegion);
            region.Exclude(&cut);
            g.SetClip(&region);
            TGPLinearGradientBrush brush(
                TGPRect{r.Left, r.Top - 1, std::max(r.Right - r.Left, 1), std::max(r.Bottom - r.Top, 1)},
                OpaqueArgbFromColor(q->GetColor()), OpaqueArgbFromColor(q->GetColorTo()),
                LinearGradientModeVertical);
            g.FillRectangle(&brush, float(r.Left + 1), float(r.Top), float(r.Right - r.Left - 1),
                            float(r.Bottom - r.Top - 1));
            g.Flush();

            // Snapshot of the filled shape: its middle is copied back over the
            // outline so that the outline stays only at the curved ends.
            int bw = std::max(r.Right - r.Left, 1), bh = r.Bottom - r.Top + 6;
            TMemoryDC b3(dc, bw, std::max(bh, 1), mbCompatible);
            BitBlt(b3.Handle(), 0, 0, bw, bh, b1.Handle(), r.Left, r.Top, SRCCOPY);

            TGPPen pen(OpaqueArgbFromColor(q->GetBorderColor()), 1.0f);
            DrawPathArc(&g, &pen, r.Right - H - 6, r.Top - 2, H + 3, H - 1, 30, 360, true);
            DrawPathArc(&g, &pen, r.Left + D + 2 - H, r.Top, H + 2, H + D + 4, 20, 360, true);
            g.Flush();
            int mx = GetLeftMargin() - 1;
            int mr = r.Right - H / 2;
            if (mr > mx)
                BitBlt(b1.Handle(), mx, r.Top, mr - mx, r.Bottom - r.Top, b3.Handle(), mx - r.Left, 0, SRCCOPY);

            // The edges are drawn inside the same shape: the bottom one ends
            // where the shape does, short of the right cap.
            TVistaTextBackground* pc = styler->GetPagerCaption();
            TGPPen top(OpaqueArgbFromColor(BlendColor(pc->GetColor(), q->GetBorderColor(), 60)), 1.0f);
            DrawPathLine(&g, &top, r.Left, r.Top - 1, r.Right - r.Left - 10, 0);
            TGPPen bottom(OpaqueArgbFromColor(BlendColor(pc->GetColorMirror(), q->GetBorderColor(), 40)), 1.0f);
            DrawPathLine(&g, &bottom, r.Left + D + 4, r.Bottom, r.Right - r.Left - 20, 0);
        }
    }
    BitBlt(dc, 0, 0, W, H, b1.Handle(), 0, 0, SRCCOPY);
}

#include "AdvToolBarDraw.h"

#include "Forms.h"
#include "Menus.h"
#include "Streams.h"
#include "StdCtrls.h"
#include "apxpvs.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The foundation's banded gradient (its header's enumerations clash with the
// toolbar styler's, so only the routine is declared here): bands left to
// right when Direction, else top to bottom.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R, bool Direction);

namespace {

float F(int V) { return static_cast<float>(V); }
int Rnd(double X) { return static_cast<int>(std::nearbyint(X)); }

TGPRectF RectF(int X, int Y, int W, int H) { return GPRectFOf(F(X), F(Y), F(W), F(H)); }

// A fill rectangle kept inside the face it belongs to: the halves' gradient
// fills reach one row past their half, which must not paint past the face.
TGPRectF Within(const TGPRectF& A, const TRect& R) {
    float l = std::max(A.X, F(R.Left)), t = std::max(A.Y, F(R.Top));
    float r = std::min(A.X + A.Width, F(R.Right)), b = std::min(A.Y + A.Height, F(R.Bottom));
    return GPRectFOf(l, t, std::max(0.0f, r - l), std::max(0.0f, b - t));
}

// A corner radius no larger than half the box it rounds.
int FitRadius(int Radius, int W, int H) { return std::max(0, std::min({Radius, W / 2, H / 2})); }

// A graphics object on a device context, freed with the holder; Valid()
// is false when GDI+ could not make one (the routine then draws nothing).
struct TDCGraphics {
    explicit TDCGraphics(HDC DC) {
        if (DC && EnsureGdiplusStarted() == Ok) {
            G = new TGPGraphics(DC);
            if (G->GetLastStatus() != Ok) {
                delete G;
                G = nullptr;
            }
        }
    }
    ~TDCGraphics() { delete G; }
    TDCGraphics(const TDCGraphics&) = delete;
    TDCGraphics& operator=(const TDCGraphics&) = delete;
    bool Valid() const { return G != nullptr; }
    TGPGraphics* G = nullptr;
};

// The graphics object of a routine that takes both a graphics object and a
// canvas: the given one, else an anti-aliased one made on the canvas.
struct TGraphicsOrCanvas {
    TGraphicsOrCanvas(TGPGraphics* Graphics, TCanvas* Canvas) : G(Graphics) {
        if (!G && Canvas) {
            FOwn = std::make_unique<TDCGraphics>(Canvas->GetHandle());
            G = FOwn->G;
            if (G) G->SetSmoothingMode(SmoothingModeAntiAlias);
        }
    }
    TGPGraphics* G = nullptr;

private:
    std::unique_ptr<TDCGraphics> FOwn;
};

void FillVertical(TGPGraphics* G, const TGPRectF& R, ARGB From, ARGB To) {
    if (R.Width <= 0 || R.Height <= 0) return;
    TGPLinearGradientBrush brush(R, From, To, LinearGradientModeVertical);
    G->FillRectangle(&brush, R);
}

LinearGradientMode ModeOf(TGDIPGradient Gradient) {
    switch (Gradient) {
        case ggDiagonalForward:
            return LinearGradientModeForwardDiagonal;
        case ggDiagonalBackward:
            return LinearGradientModeBackwardDiagonal;
        default:
            return LinearGradientModeVertical;
    }
}

// A radial glow: a path gradient on an ellipse with its centre point and
// colour; an ellipse without area has no centre to shade from, so nothing
// is filled.
void FillRadial(TGPGraphics* G, const TGPRectF& Ellipse, TGPPointF Center, ARGB CenterColor, ARGB Surround,
                const TGPRectF& Fill) {
    if (Ellipse.Width <= 0 || Ellipse.Height <= 0 || Fill.Width <= 0 || Fill.Height <= 0) return;
    FillRadialShade(G, Ellipse, Center, CenterColor, Surround, Fill);
}

void FillLinear(TGPGraphics* G, const TGPRectF& Span, ARGB From, ARGB To, LinearGradientMode Mode,
                const TGPRectF& Fill) {
    if (Span.Width <= 0 || Span.Height <= 0 || Fill.Width <= 0 || Fill.Height <= 0) return;
    TGPLinearGradientBrush brush(Span, From, To, Mode);
    G->FillRectangle(&brush, Fill);
}

// GDI+ font of a platform font: its face (Arial when the face or the style
// is unknown), size in points and the style bits bold, italic, underline,
// and strike-out when asked.
struct TFontOf {
    TFontOf(TFont* AFont, bool StrikeOut) {
        Family = std::make_unique<TGPFontFamily>(AFont->GetName());
        Status s = Family->GetLastStatus();
        if (s == FontFamilyNotFound || s == FontStyleNotFound || s != Ok)
            Family = std::make_unique<TGPFontFamily>(String(L"Arial"));
        TFontStyles st = AFont->GetStyle();
        Style = 0;
        if (st.Contains(fsBold)) Style |= Gdiplus::FontStyleBold;
        if (st.Contains(fsItalic)) Style |= Gdiplus::FontStyleItalic;
        if (st.Contains(fsUnderline)) Style |= Gdiplus::FontStyleUnderline;
        if (StrikeOut && st.Contains(fsStrikeOut)) Style |= Gdiplus::FontStyleStrikeout;
        Font = std::make_unique<TGPFont>(Family.get(), F(AFont->GetSize()), Style, UnitPoint);
    }
    std::unique_ptr<TGPFontFamily> Family;
    std::unique_ptr<TGPFont> Font;
    int32_t Style = 0;
};

StringAlignment AlignmentOf(TAlignment A) {
    switch (A) {
        case taRightJustify:
            return StringAlignmentFar;
        case taCenter:
            return StringAlignmentCenter;
        default:
            return StringAlignmentNear;
    }
}

uint32_t GdiFormatOf(TAlignment A) {
    switch (A) {
        case taRightJustify:
            return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        case taCenter:
            return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        default:
            return DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    }
}

TRect Rounded(const TGPRectF& B) {
    return TRect(Rnd(B.X), Rnd(B.Y), Rnd(B.X + B.Width), Rnd(B.Y + B.Height));
}

// Word-by-word GDI measuring in a 2-pixel-wide box from the layout's corner:
// its width becomes that of the widest word and its bottom the box's top plus
// the measured height.
TRect GdiMeasure(HDC DC, const String& Text, const TRect& R) {
    RECT box{R.Left, R.Top, R.Left + 2, R.Top};
    int h = DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &box, DT_CALCRECT | DT_WORDBREAK);
    box.bottom = box.top + h;
    return TRect(box);
}

void SetHint(TGPGraphics* G, TAntiAlias AntiAlias) {
    if (AntiAlias == aaClearType)
        G->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    else if (AntiAlias == aaAntiAlias)
        G->SetTextRenderingHint(TextRenderingHintAntiAlias);
}

void DrawKeyed(TGPGraphics* G, TGPImage* Image, TPoint P, ARGB Key) {
    TGPImageAttributes attr;
    attr.SetColorKey(Key, Key, ColorAdjustTypeDefault);
    float w = static_cast<float>(Image->GetWidth()), h = static_cast<float>(Image->GetHeight());
    G->DrawImage(Image, GPRectFOf(F(P.X), F(P.Y), w, h), 0, 0, w, h, UnitPixel, &attr);
}

}  // namespace

// ===========================================================================
// Platform checks

TStyleServices* CurrentStyleServices() { return StyleServices(); }

bool VisualStylesEnabled() { return CurrentStyleServices()->GetEnabled(); }

bool IsTaskBarAutoHide() {
    APPBARDATA data{};
    data.cbSize = sizeof(APPBARDATA);
    return (SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE) != 0;
}

// ===========================================================================
// Colour helpers

TColor BlendColor(TColor Color, TColor Color2, int32_t Percent) { return MixColors(Color, Color2, Percent, {}); }

void ClearGlowAppearanceColors(TGlowButtonAppearance* A) {
    if (!A) return;
    A->SetBorderColor(clNone);
    A->SetBorderColorHot(clNone);
    A->SetBorderColorDown(clNone);
    A->SetColor(clNone);
    A->SetColorTo(clNone);
    A->SetColorDown(clNone);
    A->SetColorDownTo(clNone);
    A->SetColorHot(clNone);
    A->SetColorHotTo(clNone);
    A->SetColorMirror(clNone);
    A->SetColorMirrorTo(clNone);
    A->SetColorMirrorHot(clNone);
    A->SetColorMirrorHotTo(clNone);
    A->SetColorMirrorDown(clNone);
    A->SetColorMirrorDownTo(clNone);
    A->SetColorDisabled(clNone);
    A->SetColorDisabledTo(clNone);
}

// ===========================================================================
// GDI+ gradients

void DrawAlphaGradient(HDC DC, TRect R, TColor Color, TColor ColorTo, uint8_t Alpha, uint8_t AlphaTo) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    FillVertical(g.G, RectF(R.Left, R.Top, R.Width(), R.Height() + 1), ArgbFromColor(Alpha, Color),
                 ArgbFromColor(AlphaTo, ColorTo));
}

void DrawColorAlphaGradient(HDC DC, TRect R, TColor Color, uint8_t Alpha, uint8_t AlphaTo) {
    DrawAlphaGradient(DC, R, Color, Color, Alpha, AlphaTo);
}

void DrawFadingAlphaGradient(HDC DC, TRect R, TColor Color, uint8_t Alpha, uint8_t AlphaTo) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    int w = R.Width(), h = R.Height();
    FillVertical(g.G, RectF(R.Left, R.Top, w - 40, h + 1), ArgbFromColor(Alpha, Color),
                 ArgbFromColor(AlphaTo, Color));
    int x = R.Left + w - 40, a = Alpha, at = AlphaTo;
    for (int i = 0; i < 18; ++i) {
        FillVertical(g.G, RectF(x, R.Top, 2, h + 1), ArgbFromColor(static_cast<uint8_t>(a), Color),
                     ArgbFromColor(static_cast<uint8_t>(at), Color));
        x += 2;
        a = a < 10 ? 0 : a - 10;
        at = at < 12 ? 0 : at - 12;
    }
}

void DrawGlassHighlight(HDC DC, TRect R) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    FillVertical(g.G, RectF(R.Left, R.Top, R.Width(), R.Height()), ArgbFromChannels(8, 255, 255, 100),
                 ArgbFromChannels(128, 255, 255, 100));
}

void DrawGlassGroupBackground(HDC DC, TRect R, TColor Color, TColor BorderColor) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    FillVertical(g.G, RectF(R.Left, R.Top, R.Width(), R.Height() + 1), ArgbFromColor(150, Color),
                 ArgbFromColor(200, Color));
    TGPPen pen(ArgbFromColor(255, BorderColor));
    g.G->DrawRectangle(&pen, RectF(R.Left, R.Top - 1, R.Width(), R.Height() + 1));
}

void DrawGlassGroupShade(HDC DC, TRect R, TColor Color) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    uint8_t r = Color & 0xFF, gr = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    FillVertical(g.G, RectF(R.Left, R.Top, R.Width(), R.Height()), ArgbFromChannels(5, r, gr, b),
                 ArgbFromChannels(130, r, gr, b));
}

void AdvToolBar::DrawVistaGradient(TCanvas* Canvas, TRect R, int32_t Split, TColor Color, TColor ColorTo,
                                   TColor ColorMirror, TColor ColorMirrorTo, TColor BorderColor, int32_t Radius) {
    if (!Canvas) return;
    TRect upper(R.Left, R.Top, R.Right, R.Top + Split + 1);
    TRect lower(R.Left, R.Top + Split, R.Right, R.Bottom);
    if (Color != clNone && ColorMirror == clNone && ColorMirrorTo == clNone) upper = R;
    auto paint = [Canvas](const TRect& part, TColor from, TColor to) {
        if (to != clNone) {
            DrawGradient(Canvas, from, to, 40, part, false);
        } else {
            Canvas->GetBrush()->SetStyle(bsSolid);
            Canvas->GetBrush()->SetColor(from);
            Canvas->FillRect(part);
        }
    };
    if (Color != clNone) paint(upper, Color, ColorTo);
    if (ColorMirror != clNone) paint(lower, ColorMirror, ColorMirrorTo);
    if (BorderColor != clNone) {
        TDCGraphics g(Canvas->GetHandle());
        if (!g.Valid()) return;
        g.G->SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen pen(OpaqueArgbFromColor(BorderColor));
        if (Radius > 0)
            DrawRoundRectPath(g.G, &pen, R.Left, R.Top, R.Width() - 1, R.Height() - 1, Radius);
        else
            DrawRectPath(g.G, &pen, R.Left, R.Top, R.Width() - 1, R.Height() - 1);
    }
}

// ===========================================================================
// Outlines and paths

void DrawPathLine(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t DX, int32_t DY) {
    if (!Graphics || !Pen) return;
    TGPGraphicsPath path;
    path.AddLine(F(X), F(Y), F(X + DX), F(Y + DY));
    path.CloseFigure();
    Graphics->DrawPath(Pen, &path);
}

void DrawGPLine(HDC DC, TColor Color, float X, float Y, float DX, float DY) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    TGPPen pen(OpaqueArgbFromColor(Color));
    g.G->DrawLine(&pen, X, Y, X + DX, Y + DY);
}

void DrawPathArc(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                 float StartAngle, float SweepAngle, bool Close) {
    if (!Graphics || !Pen || Width <= 0 || Height <= 0) return;
    TGPGraphicsPath path;
    path.AddArc(F(X), F(Y), F(Width), F(Height), StartAngle, SweepAngle);
    if (Close) path.CloseFigure();
    Graphics->DrawPath(Pen, &path);
}

void DrawRoundRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                       int32_t Radius) {
    if (!Graphics || !Pen) return;
    TGPGraphicsPath path;
    AddRoundRectOutline(path, F(X), F(Y), F(Width), F(Height), F(Radius));
    Graphics->DrawPath(Pen, &path);
}

void DrawRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    if (!Graphics || !Pen) return;
    TGPPoint pts[4] = {{X, Y}, {X + Width, Y}, {X + Width, Y + Height}, {X, Y + Height}};
    TGPGraphicsPath path;
    path.AddLines(pts, 4);
    path.CloseFigure();
    Graphics->DrawPath(Pen, &path);
}

void DrawRectangleOutline(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TRect R) {
    TGraphicsOrCanvas g(Graphics, Canvas);
    if (!g.G) return;
    TGPPen pen(OpaqueArgbFromColor(Color));
    DrawRectPath(g.G, &pen, R.Left, R.Top, R.Width(), R.Height());
}

void DrawDropDownArrow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TPoint P) {
    TGraphicsOrCanvas g(Graphics, Canvas);
    if (!g.G) return;
    int x = P.X, y = P.Y;
    TGPGraphicsPath path;
    path.AddLine(F(x), F(y), F(x + 5), F(y));
    path.AddLine(F(x + 1), F(y + 1), F(x + 4), F(y + 1));
    path.AddLine(F(x + 2), F(y + 2), F(x + 2), F(y + 2));
    path.CloseFigure();
    TGPPen pen(OpaqueArgbFromColor(Color));
    g.G->DrawPath(&pen, &path);
}

void DrawQATGlassFrame(HDC DC, TRect R, bool Scenic) {
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    if (Scenic) {
        TGPPen wide(ArgbFromChannels(100, 255, 255, 255), 3);
        for (int x : {R.Left + 22, R.Right - 3}) g.G->DrawLine(&wide, F(x), F(R.Top + 7), F(x), F(R.Top + 20));
        TGPPen thin(ArgbFromColor(150, RGB(99, 106, 112)));
        for (int x : {R.Left + 22, R.Right - 3}) g.G->DrawLine(&thin, F(x), F(R.Top + 7), F(x), F(R.Top + 18));
        return;
    }
    g.G->SetSmoothingMode(SmoothingModeAntiAlias);
    int h2 = R.Height() / 2;
    TGPGraphicsPath path;
    path.AddLine(F(R.Left), F(R.Top), F(R.Right - 10), F(R.Top));
    TGPPoint right[3] = {{R.Right - 15, R.Top - 4}, {R.Right, R.Top + h2}, {R.Right - 15, R.Bottom + 4}};
    path.AddCurve(right, 3, 1.0f);
    path.AddLine(F(R.Left + 12), F(R.Bottom), F(R.Right - 10), F(R.Bottom));
    TGPPoint left[3] = {{R.Left + 12, R.Bottom}, {R.Left + 10, R.Top + h2 - 2}, {R.Left + 2, R.Top}};
    path.AddCurve(left, 3, 1.0f);
    path.CloseFigure();
    TGPPen pen(ArgbFromChannels(200, 128, 128, 128), 1.5f);
    g.G->DrawPath(&pen, &path);
}

// ===========================================================================
// Caption-button glyphs

namespace {
void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}
}  // namespace

void DrawCloseGlyph(TCanvas* Canvas, TRect R, TColor Color, int32_t Size) {
    if (!Canvas) return;
    int x0 = R.Left + (R.Width() - Size) / 3, y0 = R.Top + (R.Height() - Size) / 3;
    int x1 = x0 + Size, y1 = y0 + Size;
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetPen()->SetWidth(1);
    Line(Canvas, x0, y1, x1 + 1, y0);
    Line(Canvas, x0 + 1, y1, x1, y0);
    Line(Canvas, x0, y0 + 1, x1 + 1, y1 + 1);
    Line(Canvas, x0 + 1, y0 + 1, x1, y1 + 1);
}

void DrawMaximizeGlyph(TCanvas* Canvas, TRect R, TColor Color) {
    if (!Canvas) return;
    int x0 = R.Left + (R.Width() - 8) / 3, y0 = R.Top + (R.Height() - 8) / 3;
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetPen()->SetWidth(1);
    Line(Canvas, x0, y0 + 1, x0 + 9, y0 + 1);
    Line(Canvas, x0, y0 + 2, x0 + 9, y0 + 2);
    Canvas->Polyline({TPoint(x0, y0 + 2), TPoint(x0, y0 + 8), TPoint(x0 + 8, y0 + 8), TPoint(x0 + 8, y0 + 2)});
}

void DrawRestoreGlyph(TCanvas* Canvas, TRect R, TColor Color) {
    if (!Canvas) return;
    int x0 = R.Left + (R.Width() - 8) / 3, y0 = R.Top + (R.Height() - 8) / 3;
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetPen()->SetWidth(1);
    Line(Canvas, x0 + 2, y0, x0 + 8, y0);
    Line(Canvas, x0 + 2, y0 + 1, x0 + 8, y0 + 1);
    Line(Canvas, x0 + 8, y0, x0 + 8, y0 + 6);
    Line(Canvas, x0, y0 + 3, x0 + 7, y0 + 3);
    Line(Canvas, x0, y0 + 4, x0 + 7, y0 + 4);
    Canvas->Polyline({TPoint(x0, y0 + 4), TPoint(x0, y0 + 8), TPoint(x0 + 6, y0 + 8), TPoint(x0 + 6, y0 + 4)});
}

void DrawMinimizeGlyph(TCanvas* Canvas, TRect R, TColor Color) {
    if (!Canvas) return;
    int x0 = R.Left + (R.Width() - 6) / 3, y0 = R.Top + R.Height() / 2;
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetPen()->SetWidth(1);
    Line(Canvas, x0, y0, x0 + 6, y0);
    Line(Canvas, x0, y0 + 1, x0 + 6, y0 + 1);
}

// ===========================================================================
// Geometry and lists

void CenterRect(TRect& R, int32_t Width, int32_t Height) {
    R.Right = (R.Left + R.Right + Width) / 2;
    R.Left = R.Right - Width;
    R.Bottom = (R.Top + R.Bottom + Height) / 2;
    R.Top = R.Bottom - Height;
}

bool ControlAndParentsVisible(TControl* Control) {
    if (!Control) return false;
    for (TControl* c = Control; c; c = c->GetParent())
        if (!c->GetVisible()) return false;
    return true;
}

bool FocusInsidePager(TWinControl* Pager) {
    if (!Pager || !Pager->GetEnabled() || !Pager->HandleAllocated()) return false;
    HWND pager = Pager->GetHandle();
    HWND w = GetFocus();
    for (int i = 0; i < 50 && w; ++i) {
        w = GetParent(w);
        if (w && w == pager) return true;
    }
    return false;
}

// ===========================================================================
// Glow faces

namespace {

// The full glow-face painter behind DrawSimpleGlowButton; its callers never
// ask it for a caption, picture, image or drop-down part.
void DrawGlowFace(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor ColorMirror, TColor ColorMirrorTo,
                  TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror, bool RoundEdges) {
    int h = R.Height(), h2 = h / 2, w = R.Width(), w2 = w / 2;
    if (w <= 0 || h <= 0) return;
    {
        TDCGraphics g1(Canvas->GetHandle());
        if (!g1.Valid()) return;
        if (ColorTo == clNone && ColorMirror == clNone) {
            TGPSolidBrush brush(OpaqueArgbFromColor(Color));
            g1.G->FillRectangle(&brush, RectF(R.Left, R.Top, w, h));
            return;
        }
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(ColorMirror);
        Canvas->FillRect(TRect(R.Left, R.Top + h2, R.Right, R.Bottom));
        if (GradientMirror == ggRadial)
            FillRadial(g1.G, RectF(R.Left, R.Top + h2, w, h), GPPointFOf(F(R.Left + w2), F(R.Bottom)),
                       OpaqueArgbFromColor(ColorMirrorTo), OpaqueArgbFromColor(ColorMirror),
                       Within(RectF(R.Left + 1, R.Top + h2, w - 1, h2 + 1), R));
        else
            FillLinear(g1.G, RectF(R.Left, R.Top + h2, w, h2), OpaqueArgbFromColor(ColorMirror),
                       OpaqueArgbFromColor(ColorMirrorTo), ModeOf(GradientMirror),
                       Within(RectF(R.Left + 1, R.Top + h2 + 1, w - 1, h2 + 1), R));
    }
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(TRect(R.Left, R.Top, R.Right, R.Top + h2));
    TDCGraphics g2(Canvas->GetHandle());
    if (!g2.Valid()) return;
    int upperH2 = h2 + (h % 2 ? 1 : 0);
    TGPRectF fill = RectF(R.Left + 1, R.Top + 1, w - 1, h - upperH2 - 1);
    if (Gradient == ggRadial)
        FillRadial(g2.G, RectF(R.Left, R.Top - h2, w, h), GPPointFOf(F(R.Left + w2), F(R.Top)),
                   OpaqueArgbFromColor(ColorTo), OpaqueArgbFromColor(Color), fill);
    else if (Gradient == ggVertical)
        FillLinear(g2.G, RectF(R.Left, R.Top, w, h2), OpaqueArgbFromColor(Color), OpaqueArgbFromColor(ColorTo),
                   LinearGradientModeVertical, fill);
    else
        FillLinear(g2.G, RectF(R.Left, R.Top, w, h), OpaqueArgbFromColor(Color), OpaqueArgbFromColor(ColorTo),
                   ModeOf(Gradient), fill);
    if (BorderColor != clNone) {
        g2.G->SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen pen(OpaqueArgbFromColor(BorderColor));
        if (RoundEdges)
            DrawRoundRectPath(g2.G, &pen, R.Left, R.Top, w - 1, h - 1, FitRadius(3, w - 1, h - 1));
        else
            DrawRectPath(g2.G, &pen, R.Left, R.Top, w - 1, h - 1);
    }
}

}  // namespace

void DrawSimpleGlowButton(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor ColorMirror,
                          TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                          TGDIPGradient GradientMirror, const String&, TFont*, bool, bool, TAntiAlias,
                          bool RoundEdges) {
    if (!Canvas) return;
    DrawGlowFace(Canvas, R, Color, ColorTo, ColorMirror, ColorMirrorTo, BorderColor, Gradient, GradientMirror,
                 RoundEdges);
    Canvas->GetBrush()->SetStyle(bsClear);
}

void DrawGlowPart(TCanvas*, TGPGraphics* Graphics, TRect R, TColor ColorA, TColor ColorB,
                  TGDIPGradient GradientType, bool Upper) {
    if (!Graphics) return;
    int w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    // The fills and the ellipse take the rectangle's width and height: its
    // right and bottom would paint past it by its left and top.
    TGPRectF fill = RectF(R.Left, R.Top, w, h);
    {
        TGPSolidBrush solid(OpaqueArgbFromColor(Upper ? ColorA : ColorB));
        Graphics->FillRectangle(&solid, fill);
    }
    if (ColorA == clNone || ColorB == clNone) return;
    TGPRectF ellipse = Upper ? RectF(R.Left, R.Top - h / 2 + 2, w, h) : fill;
    if (GradientType == ggRadial)
        FillRadial(Graphics, ellipse, GPPointFOf(F(R.Left + w / 2), F(Upper ? R.Top : R.Bottom)),
                   OpaqueArgbFromColor(Upper ? ColorB : ColorA), OpaqueArgbFromColor(Upper ? ColorA : ColorB),
                   fill);
    else
        FillLinear(Graphics, fill, OpaqueArgbFromColor(ColorA), OpaqueArgbFromColor(ColorB), ModeOf(GradientType),
                   fill);
}

void DrawGlowGradient(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TColor ColorTo, TRect R, bool) {
    TGraphicsOrCanvas g(Graphics, Canvas);
    if (!g.G) return;
    DrawGlowPart(Canvas, g.G, R, Color, ColorTo, ggVertical, true);
}

void DrawGlowButtonFace(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor ColorMirror,
                        TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                        TGDIPGradient GradientMirror, bool NoFace, bool Hot, TButtonPosition ButtonPosition,
                        bool Rounded, TPoint& Size) {
    Size = TPoint(0, 0);
    if (!Canvas) return;
    if (!NoFace && R.Width() > 0 && R.Height() > 0) {
        TDCGraphics g(Canvas->GetHandle());
        if (g.Valid()) {
            int h2 = R.Height() / 2;
            // The lower half starts a row above the middle (under the upper
            // half's last row), never above the face.
            DrawGlowPart(Canvas, g.G, TRect(R.Left, std::max(R.Top, R.Top + h2 - 1), R.Right, R.Bottom), ColorMirrorTo,
                         ColorMirror,
                         GradientMirror, false);
            DrawGlowPart(Canvas, g.G, TRect(R.Left, R.Top, R.Right, R.Bottom - h2), Color, ColorTo, Gradient, true);
            g.G->SetSmoothingMode(SmoothingModeAntiAlias);
            if (BorderColor != clNone) {
                // The border's box is the face less one pixel (its right and
                // bottom lines lie on the face's last column and row).
                int x = R.Left, y = R.Top, w = R.Width() - 1, h = R.Height() - 1;
                int r = Rounded ? FitRadius(3, w, h) : 0;
                switch (ButtonPosition) {
                    case bpLeft:
                        DrawLeftSegmentBorder(g.G, BorderColor, x, y, w, h, r);
                        break;
                    case bpMiddle:
                        DrawMiddleSegmentBorder(g.G, BorderColor, x, y, w, h, r, Hot);
                        break;
                    case bpRight:
                        DrawRightSegmentBorder(g.G, BorderColor, x, y, w, h, r, Hot);
                        break;
                    default:
                        DrawRoundBorder(g.G, BorderColor, x, y, w, h, r);
                        break;
                }
            }
        }
    }
    Canvas->GetBrush()->SetStyle(bsClear);
}

void DrawRoundBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                     int32_t Radius) {
    if (!Graphics) return;
    TGPPen pen(OpaqueArgbFromColor(Color));
    DrawRoundRectPath(Graphics, &pen, X, Y, Width, Height, Radius);
}

void DrawLeftSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                           int32_t Radius) {
    if (!Graphics) return;
    int r = Radius, d = 2 * Radius;
    TGPGraphicsPath path;
    path.AddLine(F(X + Width), F(Y + Height), F(X + r), F(Y + Height));
    if (d > 0) path.AddArc(F(X), F(Y + Height - d), F(d), F(d), 90, 90);
    path.AddLine(F(X), F(Y + Height - d), F(X), F(Y + r));
    if (d > 0) path.AddArc(F(X), F(Y), F(d), F(d), 180, 90);
    path.AddLine(F(X + r), F(Y), F(X + Width), F(Y));
    TGPPen pen(OpaqueArgbFromColor(Color));
    Graphics->DrawPath(&pen, &path);
    TGPPen edge(OpaqueArgbFromColor(ShadeColor(Color, -5)));
    Graphics->DrawLine(&edge, F(X + Width), F(Y), F(X + Width), F(Y + Height));
}

void DrawMiddleSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width,
                             int32_t Height, int32_t, bool Hot) {
    if (!Graphics) return;
    TGPPen pen(OpaqueArgbFromColor(Color));
    Graphics->DrawLine(&pen, F(X - 1), F(Y + Height), F(X + Width), F(Y + Height));
    Graphics->DrawLine(&pen, F(X - 1), F(Y), F(X + Width), F(Y));
    TGPPen shade(OpaqueArgbFromColor(ShadeColor(Color, -5)));
    Graphics->DrawLine(&shade, F(X + Width), F(Y), F(X + Width), F(Y + Height));
    if (Hot) {
        Graphics->DrawLine(&shade, F(X), F(Y), F(X), F(Y + Height));
    } else {
        TGPPen light(OpaqueArgbFromColor(ShadeColor(clWhite, -10)));
        Graphics->DrawLine(&light, F(X), F(Y + 2), F(X), F(Y + Height - 2));
    }
}

// ===========================================================================
// Text

bool IsOutlineFont(TCanvas* Canvas) {
    if (!Canvas) return false;
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(Canvas->GetHandle(), &tm)) return false;
    if (!(tm.tmPitchAndFamily & TMPF_VECTOR) || (tm.tmPitchAndFamily & TMPF_DEVICE)) return false;
    return Screen && Screen->GetFonts()->IndexOf(Canvas->GetFont()->GetName()) >= 0;
}

void DrawAntiAliasText(TCanvas* Canvas, TAlignment Alignment, uint32_t Format, TRect R, String Caption,
                       const String&, TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, bool Ellipsis,
                       bool Wrap, TRect& TextRect) {
    TextRect = TRect(0, 0, 0, 0);
    if (!Canvas || !AFont || Caption.empty()) return;
    Canvas->GetFont()->SetName(AFont->GetName());
    if (AntiAlias == aaNone || !IsOutlineFont(Canvas)) {
        RECT calc{0, 0, 1000, 100};
        HDC dc = Canvas->GetHandle();
        DrawTextW(dc, Caption.c_str(), static_cast<int>(Caption.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
        TextRect = TRect(calc);
        if (RealDraw) {
            RECT r = R;
            DrawTextW(dc, Caption.c_str(), static_cast<int>(Caption.size()), &r, Format);
        }
        return;
    }
    TDCGraphics g(Canvas->GetHandle());
    if (!g.Valid()) return;
    TFontOf font(AFont, true);
    g.G->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPStringFormat format(0, 0);
    format.SetAlignment(AlignmentOf(Alignment));
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    SetHint(g.G, AntiAlias);
    int w = R.Width(), h = R.Height();
    TGPRectF layout = RectF(R.Left, R.Top, w, h), wide = RectF(R.Left, R.Top, 1000, h);
    TGPRectF box{};
    g.G->MeasureString(Caption.c_str(), static_cast<int32_t>(Caption.size()), font.Font.get(),
                       (!RealDraw || (!Ellipsis && Wrap)) ? layout : wide, &format, box);
    TextRect = Rounded(box);
    if (!RealDraw) return;
    if (box.Width > w && (Ellipsis || !Wrap)) {
        String suffix = Ellipsis ? L"..." : L"";
        size_t tries = Caption.size() + 1;
        for (size_t i = 0; i < tries; ++i) {
            String t = Caption + suffix;
            TGPRectF b{};
            g.G->MeasureString(t.c_str(), static_cast<int32_t>(t.size()), font.Font.get(), wide, &format, b);
            if (b.Width <= w || Caption.empty()) break;
            Caption.pop_back();
        }
        Caption += suffix;
    }
    TGPSolidBrush brush(OpaqueArgbFromColor(Enabled ? AFont->GetColor() : clGray));
    g.G->DrawString(Caption.c_str(), static_cast<int32_t>(Caption.size()), font.Font.get(), layout, &format, &brush);
}

void DrawRibbonText(TCanvas* Canvas, TAlignment Alignment, TRect R, const String& Caption, const String& WideCaption,
                    TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, bool BitmapText, TColor BkColor,
                    bool OnGlass, TRect& TextRect) {
    TextRect = TRect(0, 0, 0, 0);
    if (!Canvas || !AFont || (Caption.empty() && WideCaption.empty())) return;
    const String& text = Caption.empty() ? WideCaption : Caption;
    HDC dc = Canvas->GetHandle();
    TDCGraphics g(dc);
    if (!g.Valid()) return;
    TFontOf font(AFont, false);
    if (!(OnGlass && RealDraw)) g.G->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPStringFormat format(0, 0);
    if (Alignment <= taCenter) format.SetAlignment(AlignmentOf(Alignment));
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    format.SetTrimming(StringTrimmingNone);
    SetHint(g.G, AntiAlias);
    TColor textColour = Enabled ? AFont->GetColor() : clGray;
    TGPSolidBrush brush(OpaqueArgbFromColor(textColour));
    int w = R.Width(), h = R.Height();
    TGPRectF layout = RectF(R.Left, R.Top, w, h);
    if (AntiAlias != aaNone) {
        TGPRectF box{};
        g.G->MeasureString(text.c_str(), static_cast<int32_t>(text.size()), font.Font.get(), layout, &format, box);
        TextRect = Rounded(box);
    } else {
        TextRect = GdiMeasure(dc, text, R);
    }
    if (!RealDraw) return;
    if (OnGlass && BitmapText) {
        if (w <= 0 || h <= 0) return;
        TBitmap bmp;
        bmp.SetSize(w, h);
        TCanvas* bc = bmp.GetCanvas();
        if (BkColor != clNone) {
            bc->GetBrush()->SetColor(BkColor);
            bc->FillRect(TRect(0, 0, w, h));
        }
        bc->SetFont(AFont);
        bc->GetFont()->SetColor(textColour);
        bc->GetBrush()->SetStyle(bsClear);
        RECT br{0, 0, w, h};
        DrawTextW(bc->GetHandle(), text.c_str(), static_cast<int>(text.size()), &br, GdiFormatOf(Alignment));
        DrawGDIPGraphic(g.G, nullptr, TPoint(R.Left + 2, R.Top + 1), &bmp, true);
    } else if (OnGlass) {
        g.G->SetSmoothingMode(SmoothingModeHighQuality);
        TGPGraphicsPath path;
        path.AddString(text.c_str(), static_cast<int32_t>(text.size()), font.Family.get(), Gdiplus::FontStyleRegular,
                       F(AFont->GetSize() + 3), layout, &format);
        TGPSolidBrush halo(OpaqueArgbFromColor(BlendColor(textColour, clWhite, 60)));
        g.G->FillPath(&halo, &path);
        g.G->FillPath(&brush, &path);
    } else if (AntiAlias != aaNone) {
        g.G->DrawString(text.c_str(), static_cast<int32_t>(text.size()), font.Font.get(), layout, &format, &brush);
    } else {
        Canvas->GetBrush()->SetStyle(bsClear);
        dc = Canvas->GetHandle();
        RECT r = R;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, GdiFormatOf(Alignment));
    }
}

void DrawGlassText(HDC DC, TAlignment Alignment, TRect R, const String& Caption, const String& WideCaption,
                   TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, TColor GlowColor, bool Glow,
                   TRect& TextRect) {
    TextRect = TRect(0, 0, 0, 0);
    if (!AFont || (Caption.empty() && WideCaption.empty())) return;
    const String& text = Caption.empty() ? WideCaption : Caption;
    TDCGraphics g(DC);
    if (!g.Valid()) return;
    TFontOf font(AFont, false);
    if (!(Glow && RealDraw)) g.G->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPStringFormat format(0, 0);
    if (Alignment <= taCenter) format.SetAlignment(AlignmentOf(Alignment));
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    format.SetTrimming(StringTrimmingNone);
    SetHint(g.G, AntiAlias);
    TGPSolidBrush brush(OpaqueArgbFromColor(Enabled ? AFont->GetColor() : clGray));
    TGPRectF layout = RectF(R.Left, R.Top, R.Width(), R.Height());
    if (AntiAlias != aaNone) {
        TGPRectF box{};
        g.G->MeasureString(text.c_str(), static_cast<int32_t>(text.size()), font.Font.get(), layout, &format, box);
        TextRect = Rounded(box);
    } else {
        TextRect = GdiMeasure(DC, text, R);
    }
    if (!RealDraw) return;
    if (Glow) {
        g.G->SetSmoothingMode(SmoothingModeHighQuality);
        float em = F(AFont->GetSize() + 3);
        TGPGraphicsPath shadow;
        TGPRectF lower = layout;
        lower.Y += 1;
        shadow.AddString(Caption.c_str(), static_cast<int32_t>(Caption.size()), font.Family.get(),
                         Gdiplus::FontStyleBold, em, lower, &format);
        TGPSolidBrush dark(OpaqueArgbFromColor(DarkenColor(GlowColor, 35)));
        g.G->FillPath(&dark, &shadow);
        TGPGraphicsPath face;
        face.AddString(Caption.c_str(), static_cast<int32_t>(Caption.size()), font.Family.get(),
                       Gdiplus::FontStyleBold, em, layout, &format);
        g.G->FillPath(&brush, &face);
    } else {
        g.G->DrawString(text.c_str(), static_cast<int32_t>(text.size()), font.Font.get(), layout, &format, &brush);
    }
}

int32_t GlassTextWidth(TCanvas* Canvas, const String& Caption, const String& WideCaption, TFont* AFont,
                       TAntiAlias AntiAlias) {
    if (!Canvas) return 0;
    TRect tr;
    DrawGlassText(Canvas->GetHandle(), taLeftJustify, TRect(0, 0, 1000, 100), Caption, WideCaption, AFont, true,
                  false, AntiAlias, clNone, false, tr);
    return tr.Right - tr.Left;
}

void DrawVerticalText(TCanvas* Canvas, const String& Text, TPoint P) {
    if (!Canvas) return;
    // The accelerator: a single ampersand marks the next character, a doubled
    // one stands for a literal ampersand.
    int marked = 0, position = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == L'&') {
            if (i + 1 < Text.size() && Text[i + 1] == L'&') {
                ++position;
                ++i;
                continue;
            }
            if (i + 1 < Text.size() && !marked) marked = position + 1;
            continue;
        }
        ++position;
    }
    String stripped = StripHotkey(Text);
    Canvas->TextOut(P.X, P.Y, stripped);
    if (marked > 0 && marked <= static_cast<int>(stripped.size())) {
        int h = Canvas->TextHeight(stripped);
        int w1 = Canvas->TextWidth(stripped.substr(0, marked - 1));
        int w2 = Canvas->TextWidth(stripped.substr(marked - 1, 1));
        Canvas->GetPen()->SetColor(Canvas->GetFont()->GetColor());
        Canvas->MoveTo(P.X - h + 1, P.Y + w1);
        Canvas->LineTo(P.X - h + 1, P.Y + w1 + w2);
    }
}

void DrawGlassCaption(TWinControl* Control, TCanvas*, const String& Text, TRect R, TRect, int32_t, bool DrawFrame,
                      TRect FrameRect, TColor HighlightColor, bool Shine) {
    if (!Control || !Control->HandleAllocated() || !apxpvs::ThemeLibLoaded || !apxpvs::OpenThemeData) return;
    PaintGlassBitmap(Control->GetHandle(), nullptr, R.Left, R.Top, R.Width(), R.Height(), [&](HDC mdc, HTHEME theme) {
        if (HighlightColor != clNone) DrawGlassHighlight(mdc, R);
        if (Shine) DrawColorAlphaGradient(mdc, R, clWhite, 0, 20);
        if (DrawFrame) DrawQATGlassFrame(mdc, FrameRect, RibbonPaintContextOf(Control).Scenic);
        DrawGlowingThemeText(mdc, Text, static_cast<int32_t>(Text.size()), TRect(4, R.Top + 6, R.Width(), R.Height()),
                             theme, DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS);
    });
}

// ===========================================================================
// Pictures

void DrawImageListImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TCustomImageList* Images,
                        int32_t ImageIndex, bool Enabled) {
    if (!Images || ImageIndex < 0 || (!Graphics && !Canvas)) return;
    TGraphicsOrCanvas g(Graphics, Canvas);
    if (!g.G) return;
    TBitmap bmp;
    bmp.SetSize(Images->GetWidth(), Images->GetHeight());
    Images->Draw(bmp.GetCanvas(), 0, 0, ImageIndex, Enabled);
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    if (ms.GetSize() <= 0) return;
    TGPStreamImage img(ms.Memory(), static_cast<size_t>(ms.GetSize()), true);
    if (!img.Image()) return;
    auto* gb = static_cast<TGPBitmap*>(img.Image());
    ARGB key = 0;
    gb->GetPixel(0, static_cast<int32_t>(gb->GetHeight()) - 1, key);
    DrawKeyed(g.G, gb, P, key | 0xFF000000u);
}

void DrawGDIPGraphic(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGraphic* Graphic, bool Transparent) {
    if (!Graphic || (!Graphics && !Canvas)) return;
    TGraphicsOrCanvas g(Graphics, Canvas);
    if (!g.G) return;
    TMemoryStream ms;
    Graphic->SaveToStream(&ms);
    if (ms.GetSize() <= 0) return;
    TGPStreamImage img(ms.Memory(), static_cast<size_t>(ms.GetSize()), true);
    TGPImage* image = img.Image();
    if (!image) return;
    if (Transparent && image->GetFormat() != ifPNG) {
        ARGB key = 0;
        static_cast<TGPBitmap*>(image)->GetPixel(0, 0, key);
        DrawKeyed(g.G, image, P, key | 0xFF000000u);
    } else {
        g.G->DrawImage(image, GPRectFOf(F(P.X), F(P.Y), static_cast<float>(image->GetWidth()),
                                        static_cast<float>(image->GetHeight())));
    }
}

void DrawBackGroundPicture(TCanvas* Canvas, TBitmap* Picture, TBackGroundDisplay Display, int32_t Width,
                           int32_t Height, const TRect& Tile, const TRect& Stretch) {
    if (!Picture || Picture->GetEmpty() || Picture->GetWidth() <= 0 || Picture->GetHeight() <= 0) return;
    const int pw = Picture->GetWidth(), ph = Picture->GetHeight();
    switch (Display) {
    case bdTile:
        for (int y = Tile.Top; y < Tile.Bottom; y += ph)
            for (int x = Tile.Left; x < Tile.Right; x += pw) Canvas->Draw(x, y, Picture);
        break;
    case bdCenter:
        Canvas->Draw((Width - pw) / 2, (Height - ph) / 2, Picture);
        break;
    case bdStretch:
        Canvas->StretchDraw(Stretch, Picture);
        break;
    }
}

#include "AdvSharedDraw.h"

#include "AdvDWM.h"
#include "AdvStyleIF.h"
#include "GlassFrame.h"
#include "apxpvs.h"

#include <algorithm>
#include <cmath>
#include <vssym32.h>

namespace {

int Rnd(double X) { return static_cast<int>(std::nearbyint(X)); }
float F(int V) { return static_cast<float>(V); }

}  // namespace

bool IsComCtl6() { return IsComCtl6OrLater(); }

bool IsGlassCompositionOn() { return DwmLibrary::CompositionEnabled(); }

bool DwmCompositionFlag() { return DwmLibrary::CompositionEnabled(); }

namespace {
// The bands of DrawCanvasGradient over Size pixels: band n's colour, start
// and thickness.
struct TGradientBands {
    TGradientBands(TColor FromColor, TColor ToColor, int32_t Steps, double Size)
        : Steps(Steps <= 0 ? 1 : Steps), Size(Size) {
        TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
        fr = from & 0xFF, fg = (from >> 8) & 0xFF, fb = (from >> 16) & 0xFF;
        dr = (to & 0xFF) - fr, dg = ((to >> 8) & 0xFF) - fg, db = ((to >> 16) & 0xFF) - fb;
    }
    TColor Color(int n) const {
        return std::clamp(fr + n * dr / Steps, 0, 255) | (std::clamp(fg + n * dg / Steps, 0, 255) << 8) |
               (std::clamp(fb + n * db / Steps, 0, 255) << 16);
    }
    int Start(int n) const { return Rnd(n * Size / Steps); }
    int Thick() const { return Rnd(Size / Steps) + 1; }
    int32_t Steps;
    double Size;
    int fr, fg, fb, dr, dg, db;
};
}  // namespace

void DrawCanvasGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                        int32_t Steps) {
    if (!Canvas) return;
    const TGradientBands bands(FromColor, ToColor, Steps, Horizontal ? R.Width() : R.Height());
    for (int n = 0; n < bands.Steps; ++n) {
        TColor c = bands.Color(n);
        Canvas->GetPen()->SetColor(c);
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(c);
        int start = bands.Start(n), thick = bands.Thick();
        if (Horizontal)
            Canvas->Rectangle(R.Left + start, R.Top, R.Left + start + thick, R.Bottom);
        else
            Canvas->Rectangle(R.Left, R.Top + start, R.Right, R.Top + start + thick);
    }
}

TColor CanvasGradientColorAt(TColor FromColor, TColor ToColor, int Size, int32_t Steps, int Pos) {
    const TGradientBands bands(FromColor, ToColor, Steps, Size);
    // The bands overlap: the last one drawn over Pos is the one that shows.
    for (int n = bands.Steps - 1; n >= 0; --n)
        if (Pos >= bands.Start(n) && Pos < bands.Start(n) + bands.Thick()) return bands.Color(n);
    return clNone;
}

void DrawArrowGlyph(TCanvas* Canvas, TPoint P, TColor Color, TColor HighlightColor, bool Down) {
    if (!Canvas) return;
    int x = P.X, y = P.Y;
    Canvas->GetPen()->SetColor(Color);
    if (Down) {
        Canvas->MoveTo(x, y);
        Canvas->LineTo(x + 5, y);
        Canvas->MoveTo(x + 1, y + 1);
        Canvas->LineTo(x + 4, y + 1);
        Canvas->SetPixels(x + 2, y + 2, Color);
        for (TPoint h : {TPoint(x, y + 1), TPoint(x + 4, y + 1), TPoint(x + 1, y + 2), TPoint(x + 3, y + 2),
                         TPoint(x + 2, y + 3)})
            Canvas->SetPixels(h.X, h.Y, HighlightColor);
    } else {
        Canvas->MoveTo(x, y);
        Canvas->LineTo(x, y + 5);
        Canvas->MoveTo(x + 1, y + 1);
        Canvas->LineTo(x + 1, y + 4);
        Canvas->SetPixels(x + 2, y + 2, Color);
        for (TPoint h : {TPoint(x + 1, y), TPoint(x + 1, y + 4), TPoint(x + 2, y + 1), TPoint(x + 2, y + 3),
                         TPoint(x + 3, y + 2)})
            Canvas->SetPixels(h.X, h.Y, HighlightColor);
    }
}

void AddRoundRectOutline(TGPGraphicsPath& Path, float X, float Y, float Width, float Height, float Radius) {
    const float r = Radius, d = 2 * Radius;
    Path.AddLine(X + r, Y, X + Width - d, Y);
    if (d > 0) Path.AddArc(X + Width - d, Y, d, d, 270, 90);
    Path.AddLine(X + Width, Y + r, X + Width, Y + Height - d);
    if (d > 0) Path.AddArc(X + Width - d, Y + Height - d, d, d, 0, 90);
    Path.AddLine(X + Width - d, Y + Height, X + r, Y + Height);
    if (d > 0) Path.AddArc(X, Y + Height - d, d, d, 90, 90);
    Path.AddLine(X, Y + Height - d, X, Y + r);
    if (d > 0) Path.AddArc(X, Y, d, d, 180, 90);
    Path.CloseFigure();
}

void DrawDottedRoundBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                           int32_t Radius) {
    if (!Graphics) return;
    TGPGraphicsPath path;
    AddRoundRectOutline(path, F(X), F(Y), F(Width), F(Height), F(Radius));
    TGPPen pen(OpaqueArgbFromColor(Color));
    pen.SetDashStyle(DashStyleDot);
    Graphics->DrawPath(&pen, &path);
}

void DrawRightSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                            int32_t Radius, bool Hot) {
    if (!Graphics) return;
    int r = Radius, d = 2 * Radius;
    TGPGraphicsPath path;
    path.AddLine(F(X), F(Y), F(X + Width - d), F(Y));
    if (d > 0) path.AddArc(F(X + Width - d), F(Y), F(d), F(d), 270, 90);
    path.AddLine(F(X + Width), F(Y + r), F(X + Width), F(Y + Height - d));
    if (d > 0) path.AddArc(F(X + Width - d), F(Y + Height - d), F(d), F(d), 0, 90);
    path.AddLine(F(X + Width), F(Y + Height), F(X), F(Y + Height));
    TGPPen pen(OpaqueArgbFromColor(Color));
    Graphics->DrawPath(&pen, &path);
    if (Hot) {
        TGPPen edge(OpaqueArgbFromColor(ShadeColor(Color, -5)));
        Graphics->DrawLine(&edge, F(X), F(Y), F(X), F(Y + Height));
    } else {
        TGPPen edge(OpaqueArgbFromColor(ShadeColor(clWhite, -10)));
        Graphics->DrawLine(&edge, F(X), F(Y + 2), F(X), F(Y + Height - 2));
    }
}

TSize DrawCheckGlyph(TCanvas* Canvas, const String& Prefix, TCheckBoxState State, bool Down, bool Hot, int X, int Y) {
    String name = Prefix + (State == cbChecked ? L"C" : State == cbGrayed ? L"G" : L"U");
    if (Down)
        name += L"D";
    else if (Hot)
        name += L"H";
    if (!FindResourceW(GetModuleHandleW(nullptr), name.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP)))
        return TSize{0, 0};
    TBitmap bmp;
    bmp.LoadFromResourceName(GetModuleHandleW(nullptr), name);
    bmp.SetTransparent(true);  // the automatic colour: the bottom-left pixel
    Canvas->Draw(X, Y, &bmp);
    return TSize{bmp.GetWidth(), bmp.GetHeight()};
}

TSize CheckGlyphSize(const String& Prefix) {
    String name = Prefix + L"U";
    if (!FindResourceW(GetModuleHandleW(nullptr), name.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP)))
        return TSize{0, 0};
    TBitmap bmp;
    bmp.LoadFromResourceName(GetModuleHandleW(nullptr), name);
    return TSize{bmp.GetWidth(), bmp.GetHeight()};
}

void DrawGlowingThemeText(HDC DC, const String& Text, int32_t Len, TRect R, HTHEME Theme, uint32_t Flags) {
    DTTOPTS opts{};
    opts.dwSize = sizeof(DTTOPTS);
    opts.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR;
    opts.crText = 0;
    opts.iGlowSize = 12;
    RECT rc = R;
    apxpvs::DrawThemeTextEx(Theme, DC, 1, 1, Text.c_str(), Len, Flags, &rc, &opts);
}

void PaintGlassBitmap(HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height, HTHEME Theme,
                      const std::function<void(HDC Mem)>& Paint) {
    if (Width <= 0 || Height <= 0) return;
    TMemoryDC mem(DC, Width, Height);
    if (!mem.Handle()) return;
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    LOGFONTW lf{};
    if (Theme && apxpvs::GetThemeSysFont && SUCCEEDED(apxpvs::GetThemeSysFont(Theme, TMT_CAPTIONFONT, &lf))) {
        font = CreateFontIndirectW(&lf);
        if (font) oldFont = SelectObject(mem.Handle(), font);
    }
    Paint(mem.Handle());
    BitBlt(DC, X, Y, Width, Height, mem.Handle(), 0, 0, SRCCOPY);
    if (oldFont) SelectObject(mem.Handle(), oldFont);
    if (font) DeleteObject(font);
}

void PaintGlassBitmap(HWND Wnd, HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      const std::function<void(HDC Mem, HTHEME Theme)>& Paint) {
    if (!Wnd || !apxpvs::ThemeLibraryBound()) return;
    HTHEME theme = apxpvs::OpenThemeData(Wnd, L"CompositedWindow::Window");
    if (!theme) return;
    HDC dc = DC ? DC : GetDC(Wnd);
    PaintGlassBitmap(dc, X, Y, Width, Height, theme, [&](HDC mem) { Paint(mem, theme); });
    if (!DC) ReleaseDC(Wnd, dc);
    apxpvs::CloseThemeData(theme);
}

void FillRadialShade(TGPGraphics* G, const TGPRectF& Ellipse, const TGPPointF& Center, ARGB CenterColor, ARGB Surround,
                     const TGPRectF& Fill) {
    TGPGraphicsPath path;
    path.AddEllipse(Ellipse);
    TGPPathGradientBrush brush(&path);
    brush.SetCenterPoint(Center);
    brush.SetCenterColor(CenterColor);
    int32_t count = 1;
    brush.SetSurroundColors(&Surround, count);
    G->FillRectangle(&brush, Fill);
}

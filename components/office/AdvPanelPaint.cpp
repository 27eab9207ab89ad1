// Painting of the gradient panel: the face, border and bevels, background
// picture, body text, the caption (plain, gradient or through the shading
// bitmap), its buttons, the status bar and the size grip; and the unit's
// drawing routines.
#include "AdvPanel.h"
#include "AdvSharedDraw.h"

#include "SysUtils.h"
#include "apxpvs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

using namespace AdvPanel;
namespace ap = AdvPanel;

namespace AdvPanel {

void DrawPanelGradient(TCanvas* Canvas, TColor Start, TColor End, bool Horizontal, const TRect& R, int32_t Steps) {
    if (Steps <= 0) Steps = 1;
    if (Steps > 32) Steps = 32;
    const TColor s = ColorToRGB(Start), e = ColorToRGB(End);
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = double(((e >> (8 * c)) & 0xFF) - ((s >> (8 * c)) & 0xFF)) / Steps;
    const double extent = double(Horizontal ? R.Width() : R.Height()) / Steps;
    for (int i = 0; i < Steps; ++i) {
        int ch[3];
        for (int c = 0; c < 3; ++c) ch[c] = ((s >> (8 * c)) & 0xFF) + int(Round(i * d[c]));
        const TColor color = RGB(ch[0], ch[1], ch[2]);
        Canvas->GetPen()->SetColor(color);
        Canvas->GetBrush()->SetColor(color);
        if (Horizontal) {
            int32_t p = uint16_t(R.Left + Round(i * extent));
            int32_t q = std::min<int32_t>(p + int32_t(extent) + 1, R.Right);
            Canvas->Rectangle(p, R.Top, q, R.Bottom);
        } else {
            int32_t p = uint16_t(R.Top + Round(i * extent));
            int32_t q = std::min<int32_t>(p + int32_t(extent) + 1, R.Bottom);
            Canvas->Rectangle(R.Left, p, R.Right, q);
        }
    }
}

void DrawPanelMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                             TColor ColorMirrorTo, ap::TGradientDirection Direction) {
    // An end left at clNone is resolved as the gradient resolves every
    // colour, so it runs to white.
    const bool horizontal = Direction == ap::gdHorizontal;
    TRect first = R, second = R;
    if (horizontal)
        first.Right = second.Left = R.Left + (R.Right - R.Left) / 2;
    else
        first.Bottom = second.Top = R.Top + (R.Bottom - R.Top) / 2;
    DrawPanelGradient(Canvas, Color, ColorTo, horizontal, first, 32);
    DrawPanelGradient(Canvas, ColorMirror, ColorMirrorTo, horizontal, second, 32);
}

TColor BlendPanelColors(TColor C1, TColor C2, int32_t Percent) {
    return MixColors(C1, C2, Percent, TColorMixRules{.HoldEnds = false});
}

int32_t PointDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    return int32_t(Round(std::sqrt(double(X1 - X2) * (X1 - X2) + double(Y1 - Y2) * (Y1 - Y2))));
}

String HtmlToPlainText(const String& AText) {
    String text = AText, result;
    for (const wchar_t* tag : {L"<BR>", L"<HR>"}) {
        for (;;) {
            size_t p = UpperCase(text).find(tag);
            if (p == String::npos) break;
            text.replace(p, 4, L"\r\n");
        }
    }
    for (const auto& pair : {std::pair<const wchar_t*, const wchar_t*>{L"<z>", L"</z>"}, {L"<Z>", L"</Z>"}}) {
        for (;;) {
            size_t p = text.find(pair.first);
            if (p == String::npos) break;
            size_t e = text.find(pair.second, p);
            if (e == String::npos) break;  // an unclosed tag: the rest is taken as it stands
            // The text before stays in the text, so its own tags go in the
            // next step too.
            text.erase(p, e + 4 - p);
        }
    }
    for (;;) {
        size_t p = text.find(L'<');
        if (p == String::npos) break;
        size_t e = text.find(L'>', p);
        if (e == String::npos) break;
        result += text.substr(0, p);
        text.erase(0, e + 1);
    }
    return result + text;
}

}  // namespace AdvPanel

// ---------------------------------------------------------------------------
// Caption shading

namespace {

// Paints a caption shading into a bitmap of w x h, pixel by pixel, in
// shades (0 dark to 255 light, against the light level Lt) of one colour.
struct TShadePainter {
    HDC dc;
    int w, h;
    int r0, g0, b0;
    int Lt;

    void Set(int x, int y, int v) const {
        if (x >= 0 && y >= 0 && x < w && y < h) SetPixelV(dc, x, y, RGB(r0 * v / 255, g0 * v / 255, b0 * v / 255));
    }
    static int Random(int n) { return n > 0 ? std::rand() % n : 0; }
    static int Bump(int t, int n) {
        int d = (t * 255) / n - 127;
        return (d * d * d / 128) / 128;
    }
    // A diagonal ramp over what the bitmap already holds.
    void Diag(int k) const {
        for (int x = 0; x <= w; ++x)
            for (int y = 0; y <= h; ++y) {
                int blue = (x < w && y < h) ? GetBValue(GetPixel(dc, x, y)) : 255;
                int q = Lt - blue + (k * x) / w + (k * y) / h;
                Set(x, y, Lt - q / 2);
            }
    }
    void Noise(int Grain) const {
        for (int x = 0; x <= w; ++x)
            for (int y = 0; y <= h; ++y) Set(x, y, Lt - (Random(Grain) + 128) / 2);
    }
    void HShade(bool Inverse) const {
        for (int x = 0; x <= w; ++x) {
            int v = Lt - (((w - x) * 239) / w + 8) / 2;
            int col = Inverse ? w - x : x;
            for (int y = 0; y <= h; ++y) Set(col, y, v);
        }
    }
    void VShade(bool Inverse) const {
        for (int y = 0; y <= h; ++y) {
            int v = Lt - ((239 * y) / h + 8) / 4;
            int row = Inverse ? h - y : y;
            for (int x = 0; x <= w; ++x) Set(x, row, v);
        }
    }
    void HBump() const {
        for (int x = 0; x <= w; ++x) {
            int f = (Bump(w - x, w) * 120) / 128 + 128;
            for (int y = 0; y <= h; ++y) Set(x, y, Lt - f / 2);
        }
    }
    void VBump() const {
        for (int y = 0; y <= h; ++y) {
            int f = (Bump(y, h) * 120) / 128 + 128;
            for (int x = 0; x <= w; ++x) Set(x, y, Lt - f / 2);
        }
    }
    void SoftBump() const {
        for (int x = 0; x <= w; ++x)
            for (int y = 0; y <= h; ++y) {
                int f = std::clamp(((Bump(y, h) + Bump(w - x, w)) * 120) / 128 + 128, 8, 247);
                Set(x, y, Lt - f / 2);
            }
    }
    void HardBump() const {
        for (int y = 0; y <= h; ++y) {
            int d = (y * 255) / h - 127;
            int f = (((d * d * d) / 128) / 128 * 112) / 128 + 128;
            for (int x = 0; x <= w; ++x) Set(x, y, Lt - f / 2);
        }
        // Rounded ends; a bitmap too small for them keeps the plain bump.
        const int D = std::min(16, w / 6), Q = (h * h) / 4;
        if (D <= 0 || Q <= 0) return;
        for (int x = 0; x <= w; ++x)
            for (int y = 0; y <= h; ++y) {
                int dx = x - w / 2, dy = y - h / 2;
                int limit = (dy * dy * D) / Q + w / 2 - D;
                if (dx > limit) Set(x, y, Lt - (((w - x) * 128) / D + 8) / 2);
                if (dx + limit < 0) Set(x, y, Lt - (247 - (x * 128) / D) / 2);
            }
    }
    // Random brushed strokes, then a diagonal ramp over them.
    void Metal(bool Left) const {
        for (int n = 0; n < 251; ++n) {
            int x0 = Random(w), y0 = Random(h), len = Random(std::min(w, h) / 2), v = Lt - Random(40);
            for (int k = 0; k < len; ++k) {
                if (x0 - k > 0 && y0 + k < h) Set(Left ? x0 + k : x0 - k, y0 + k, v);
                if (x0 + k < w && y0 - k > 0) Set(Left ? x0 - k : x0 + k, y0 - k, v);
            }
        }
        Diag(120);
    }
    void Radial(bool Inner) const {
        // The distance between (0, w) and (0, h) is 0 for a square bitmap:
        // such a shading stays white rather than dividing by zero.
        const int Rn = PointDistance(0, w, 0, h);
        if (Rn == 0) return;
        for (int x = 0; x <= w / 2; ++x)
            for (int y = 0; y <= h / 2; ++y) {
                int d = PointDistance(x, y, w / 2, h / 2);
                int v = Inner ? int(Round(double(Rn - d) / Rn * Lt)) : int(Round(double(d) / Rn * Lt));
                Set(x, y, v);
                Set(w - x, h - y, v);
                Set(w - x, y, v);
                Set(x, h - y, v);
            }
    }
};

}  // namespace

void TCustomAdvPanel::ShadeHeader() {
    if (!FShadedHeader || !FCaption) return;
    const TColor base = ColorToRGB(FCaption->GetColor());
    const bool top = FCaption->GetPosition() == cpTop;
    if (top)
        FShadedHeader->SetSize(GetWidth(), FCaption->GetHeight());
    else
        FShadedHeader->SetSize(FCaption->GetHeight(), GetHeight());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int w = FShadedHeader->GetWidth(), h = FShadedHeader->GetHeight();
    if (w <= 0 || h <= 0) return;
    TCanvas* c = FShadedHeader->GetCanvas();
    TShadePainter p{c->GetHandle(), w, h, GetRValue(base), GetGValue(base), GetBValue(base),
                    FCaption->GetShadeLight() & 0xFF};
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, w, h));
    const TShadeType type = FCaption->GetShadeType();
    switch (type) {
    case stNormal:
    case stXPCaption:
    case stBitmap:
    case stBitmapRStretch:
    case stBitmapLStretch:
        c->GetBrush()->SetColor(FCaption->GetColor());
        c->FillRect(TRect(0, 0, w, h));
        break;
    case stNoise: p.Noise(FCaption->GetShadeGrain()); break;
    case stDiagShade: p.Diag(129); break;
    case stHShade:
    case stHShadeInv: p.HShade(type == stHShadeInv); break;
    case stVShade:
    case stVShadeInv: p.VShade(type == stVShadeInv); break;
    case stHBump: p.HBump(); break;
    case stVBump: p.VBump(); break;
    case stSoftBump: p.SoftBump(); break;
    case stHardBump: p.HardBump(); break;
    case stLMetal:
    case stRMetal: p.Metal(type == stLMetal); break;
    case stIRadial:
    case stORadial: p.Radial(type == stIRadial); break;
    }
}

bool TCustomAdvPanel::IsThemedXP() const {
    return FIsWinXP && apxpvs::ThemeLibLoaded && apxpvs::IsThemeActive && apxpvs::IsThemeActive();
}

void TCustomAdvPanel::DrawCaptionBackground(TCanvas* ACanvas, TRect SR) {
    const TShadeType type = FCaption->GetShadeType();
    if (type == stXPCaption && IsThemedXP() && HandleAllocated()) {
        HTHEME theme = apxpvs::OpenThemeData(GetHandle(), L"window");
        if (theme) {
            RECT r{SR.Left - 1, SR.Top - 1, SR.Right + 1, SR.Bottom + 1};
            apxpvs::DrawThemeBackground(theme, ACanvas->GetHandle(), 1, 1, &r, nullptr);
            apxpvs::CloseThemeData(theme);
        }
        return;
    }
    if (type == stXPCaption) return;
    if (type == stBitmap || type == stBitmapRStretch || type == stBitmapLStretch) {
        DrawCaptionBitmap(ACanvas, SR);
        return;
    }
    // The shaded header, inside the caption's outlined shape.
    HRGN clip = OutlineCaptionShape(ACanvas, SR);
    ACanvas->GetBrush()->SetStyle(bsSolid);
    HDC dc = ACanvas->GetHandle();
    SelectClipRgn(dc, clip);
    ACanvas->Draw(SR.Left, SR.Top, FShadedHeader);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}

// The caption's background bitmap: stretched, or drawn at one end with its
// edge stretched to the other.
void TCustomAdvPanel::DrawCaptionBitmap(TCanvas* ACanvas, const TRect& SR) {
    const TShadeType type = FCaption->GetShadeType();
    TBitmap* bg = FCaption->GetBackground();
    if (bg->Empty()) return;
    const int bw = bg->GetWidth(), bh = bg->GetHeight();
    const bool top = FCaption->GetPosition() == cpTop;
    if (type == stBitmap) {
        ACanvas->StretchDraw(SR, bg);
    } else if (type == stBitmapLStretch) {
        if (top) {
            int x = std::max(0, GetWidth() - bw);
            ACanvas->Draw(SR.Left + x, SR.Top, bg);
            ACanvas->CopyRect(TRect(0, SR.Top, x, SR.Bottom), bg->GetCanvas(), TRect(0, 0, 2, bh));
        } else {
            ACanvas->Draw(SR.Left, SR.Top, bg);
            ACanvas->CopyRect(TRect(0, SR.Bottom - std::max(0, GetHeight() - bh), SR.Right, SR.Bottom),
                              bg->GetCanvas(), TRect(0, bh - 3, bw, bh));
        }
    } else {
        if (top) {
            ACanvas->Draw(SR.Left, SR.Top, bg);
            ACanvas->CopyRect(TRect(bw, SR.Top, SR.Right, SR.Bottom), bg->GetCanvas(), TRect(bw - 3, 0, bw, bh));
        } else {
            ACanvas->Draw(SR.Left, SR.Bottom - bh, bg);
            ACanvas->CopyRect(TRect(SR.Left, SR.Top, SR.Right, SR.Bottom - bh), bg->GetCanvas(),
                              TRect(0, 0, bw, 3));
        }
    }
}

// Outlines the caption in its shape (a sunken rectangle unless flat,
// rounded or half rounded) and returns the region inside the outline; SR
// shrinks to it.
HRGN TCustomAdvPanel::OutlineCaptionShape(TCanvas* ACanvas, TRect& SR) {
    HDC dc = ACanvas->GetHandle();
    const TColor dark = 0x808080, light = 0xFFFFFF;
    HRGN clip = nullptr;
    TPen* pen = ACanvas->GetPen();
    auto clippedOutline = [&](const TRect& half, TColor color) {
        HRGN r = CreateRoundRectRgn(half.Left, half.Top, half.Right, half.Bottom, 32, 32);
        SelectClipRgn(dc, r);
        pen->SetColor(color);
        ACanvas->GetBrush()->SetStyle(bsClear);
        dc = ACanvas->GetHandle();
        RoundRect(dc, SR.Left, SR.Top, SR.Right, SR.Bottom, 32, 32);
        SelectClipRgn(dc, nullptr);
        DeleteObject(r);
    };
    switch (FCaption->GetShape()) {
    case csRectangle:
        if (!FCaption->GetFlat()) {
            pen->SetColor(dark);
            ACanvas->MoveTo(SR.Left, SR.Bottom - 1);
            ACanvas->LineTo(SR.Right - 1, SR.Bottom - 1);
            ACanvas->LineTo(SR.Right - 1, SR.Top);
            pen->SetColor(light);
            ACanvas->LineTo(SR.Left, SR.Top);
            ACanvas->LineTo(SR.Left, SR.Bottom - 1);
            SR = TRect(SR.Left + 1, SR.Top + 1, SR.Right - 1, SR.Bottom - 1);
        }
        clip = CreateRectRgn(SR.Left, SR.Top, SR.Right, SR.Bottom);
        break;
    case csRounded:
    case csSemiRounded: {
        const int mid = (SR.Bottom - SR.Top) / 2;
        clippedOutline(TRect(SR.Left, SR.Top + mid, SR.Right, SR.Bottom), dark);
        clippedOutline(TRect(SR.Left, SR.Top, SR.Right, SR.Bottom - mid), light);
        if (FCaption->GetShape() == csRounded) {
            pen->SetColor(dark);
            ACanvas->MoveTo(SR.Left + 16, SR.Bottom - 1);
            ACanvas->LineTo(SR.Right - 16, SR.Bottom - 1);
            SR.Top += 1;
            clip = CreateRoundRectRgn(SR.Left, SR.Top, SR.Right, SR.Bottom, 32, 32);
        } else {
            pen->SetColor(light);
            ACanvas->MoveTo(SR.Left + (SR.Right - SR.Left) / 2, SR.Top);
            ACanvas->LineTo(SR.Left, SR.Top);
            ACanvas->LineTo(SR.Left, SR.Bottom - 1);
            pen->SetColor(dark);
            ACanvas->LineTo(SR.Right - 16, SR.Bottom - 1);
            SR.Top += 1;
            SR.Left += 1;
            clip = CreateRoundRectRgn(SR.Left, SR.Top, SR.Right, SR.Bottom, 32, 32);
            HRGN square = CreateRectRgn(SR.Left, SR.Top, SR.Right - (SR.Right - SR.Left) / 2, SR.Bottom - 1);
            CombineRgn(clip, clip, square, RGN_OR);
            DeleteObject(square);
        }
        break;
    }
    }
    return clip;
}

// ---------------------------------------------------------------------------
// Paint

void TCustomAdvPanel::Paint() {
    TCanvas* control = GetCanvas();
    const TRect client = GetClientRect();
    if (FBuffered && client.Width() > 0 && client.Height() > 0) {
        TBitmap buffer(client.Width(), client.Height());
        TFreeGuard guard(this);  // OnPaint, the face's last step, may free the panel
        PaintFace(buffer.GetCanvas());
        if (guard.Freed()) return;
        control->Draw(0, 0, &buffer);
    } else {
        PaintFace(control);
    }
}

void TCustomAdvPanel::PaintFace(TCanvas* C) {
    C->GetPen()->SetWidth(1);
    C->GetPen()->SetStyle(psSolid);
    PaintBackground(C);
    // The bevels go inside the border, clear of its shadow lines.
    TRect CL = GetClientRect();
    if (FBorderColor != clNone && GetBorderWidth() > 0) {
        CL = PaintBorder(C);
        PaintBorderShadow(C, CL);
    }
    PaintBevels(C, CL);
    // The picture and the body text stay inside the text area.
    C->GetBrush()->SetColor(GetColor());
    C->GetPen()->SetColor(GetColor());
    TRect TA = TextArea();
    HDC dc = C->GetHandle();
    HRGN clip = CreateRectRgn(TA.Left, TA.Top, TA.Right, TA.Bottom);
    SelectClipRgn(dc, clip);
    PaintBackgroundPicture(C, TA);
    PaintBodyText(C);
    dc = C->GetHandle();
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    if (FCaption->GetVisible()) PaintCaption(C);
    if (FStatusBar->GetVisible()) PaintStatusBar(C);
    if (FShowSizeMoveGrip && !FCollaps && FCanSize) PaintSizeGrip(C);
    // A right-hand caption lies over the border: the border goes on top.
    if (FBorderColor != clNone && GetBorderWidth() > 0 && FCaption->GetPosition() == cpRight) PaintBorder(C);
    if (OnPaint) OnPaint(this, C, GetClientRect());
}

// The panel's colour, gradient or mirrored gradient.
void TCustomAdvPanel::PaintBackground(TCanvas* C) {
    TRect CL = GetClientRect();
    TPen* pen = C->GetPen();
    TBrush* brush = C->GetBrush();
    if (FColorTo == clNone) {
        brush->SetColor(GetColor());
        pen->SetColor(GetColor());
        C->FillRect(CL);
    } else if (FColorMirror == clNone) {
        DrawPanelGradient(C, GetColor(), FColorTo, FGradientDirection == ap::gdHorizontal, CL, 64);
    } else {
        DrawPanelMirrorGradient(C, CL, GetColor(), FColorTo, FColorMirror, FColorMirrorTo, FGradientDirection);
    }
}

// The border rectangle (short of the shadow's room); returns where it went.
TRect TCustomAdvPanel::PaintBorder(TCanvas* C) {
    TRect b = GetClientRect();
    C->GetBrush()->SetStyle(bsClear);
    C->GetPen()->SetColor(FBorderColor);
    if (FBorderShadow) {
        b.Right -= 2;
        b.Bottom -= 2;
    }
    C->Rectangle(b);
    C->GetBrush()->SetStyle(bsSolid);
    return b;
}

// Two fading lines along the right and bottom of the border b.
void TCustomAdvPanel::PaintBorderShadow(TCanvas* C, const TRect& b) {
    if (!FBorderShadow) return;
    TPen* pen = C->GetPen();
    TBrush* brush = C->GetBrush();
    brush->SetStyle(bsClear);
    pen->SetColor(BlendPanelColors(FBorderColor, clBtnFace, 50));
    C->MoveTo(b.Right, b.Top + 1);
    C->LineTo(b.Right, b.Bottom);
    C->LineTo(b.Left, b.Bottom);
    pen->SetColor(BlendPanelColors(FBorderColor, clBtnFace, 20));
    C->MoveTo(b.Right + 1, b.Top + 2);
    C->LineTo(b.Right + 1, b.Bottom + 1);
    C->LineTo(b.Left, b.Bottom + 1);
    brush->SetStyle(bsSolid);
}

// The outer bevel, a frame in the panel's colour where there is no border,
// and the inner bevel, each shrinking CL by its width.
void TCustomAdvPanel::PaintBevels(TCanvas* C, TRect CL) {
    const int BW = GetBevelWidth();
    if (GetBevelOuter() != bvNone) {
        const bool lowered = GetBevelOuter() == bvLowered;
        Frame3D(C, CL, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, BW);
    }
    if (FBorderColor == clNone) Frame3D(C, CL, GetColor(), GetColor(), 1);
    if (GetBevelInner() != bvNone) {
        const bool lowered = GetBevelInner() == bvLowered;
        Frame3D(C, CL, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, BW);
    }
}

// The panel less its caption strip and the border shadow's room.
TRect TCustomAdvPanel::TextArea() {
    const int BW = GetBevelWidth();
    TRect TA = GetClientRect();
    const int CH = FCaption->GetHeight();
    if (FCaption->GetVisible()) {
        switch (FCaption->GetPosition()) {
        case cpTop: TA.Top += CH - 2 * BW; break;
        case cpLeft: TA.Left += 2 + CH - 2 * BW; break;
        case cpRight: TA.Right -= 2 + CH - 2 * BW; break;
        }
    }
    if (FBorderShadow) {
        TA.Right -= 2;
        TA.Bottom -= 3;
    }
    return TA;
}

// The background picture in the text area, placed, tiled or stretched.
void TCustomAdvPanel::PaintBackgroundPicture(TCanvas* C, const TRect& TA) {
    if (FImage->Empty()) return;
    const int BW = GetBevelWidth();
    const int iw = FImage->GetWidth(), ih = FImage->GetHeight();
    const int right = std::max(TA.Left, TA.Right - TA.Left - iw - BW);
    const int bottom = std::max(TA.Top, GetHeight() - ih - BW);
    auto draw = [&](int x, int y) { FImage->Draw(C, TRect(x, y, x + iw, y + ih)); };
    switch (FBackgroundPosition) {
    case bpTopLeft: draw(TA.Left, TA.Top); break;
    case bpTopRight: draw(right, TA.Top); break;
    case bpBottomLeft: draw(TA.Left, bottom); break;
    case bpBottomRight: draw(right, bottom); break;
    case bpTiled:
        if (iw > 0 && ih > 0)
            for (int y = TA.Top; y < GetHeight(); y += ih)
                for (int x = TA.Left; x < GetWidth(); x += iw) draw(x, y);
        break;
    case bpStretched: FImage->Draw(C, TRect(TA.Left, TA.Top - 4, TA.Right, TA.Bottom + 4)); break;
    case bpCenter: draw(right / 2, bottom / 2); break;
    }
}

// The status bar's rectangle along the side opposite the caption.
TRect TCustomAdvPanel::StatusBarRect() const {
    const bool bevel = GetBevelInner() != bvNone || GetBevelOuter() != bvNone;
    int P = bevel ? 2 : 1;
    if (FBorderShadow && GetBorderWidth() > 0) P += 2;
    const int H = GetHeight(), W = GetWidth(), SH = FStatusBar->GetHeight();
    switch (FCaption->GetPosition()) {
    case cpTop: return TRect(P, H - SH - 1, W - P, H - P);
    case cpLeft: return TRect(W - SH - P, 1, W - P, H - P);
    default: return TRect(P, 1, P + SH, H - P);
    }
}

// Where the body text is laid out: the text area shy of the border, the
// indents and the status bar, aligned vertically by a measuring pass. The
// painter draws the text here and the hit test looks for links here, both
// with BodyTextWraps, so a link answers exactly where it is drawn. C carries
// the panel font.
TRect TCustomAdvPanel::BodyTextRect(TCanvas* C) {
    const int BW = GetBevelWidth();
    const int CH = FCaption->GetHeight();
    TRect TA = TextArea();
    const int in = GetBorderWidth() + 1;
    TA = TRect(TA.Left + in + FIndent, TA.Top + in + FTopIndent, TA.Right - in, TA.Bottom - in);
    if (FStatusBar->GetVisible()) {
        switch (FCaption->GetPosition()) {
        case cpTop: TA.Bottom -= FStatusBar->GetHeight(); break;
        case cpLeft: TA.Right -= FStatusBar->GetHeight(); break;
        case cpRight: TA.Left += FStatusBar->GetHeight(); break;
        }
    }
    if (FTextVAlign != tvaTop) {
        String anchor, plain, focused;
        int32_t ex = 0, th = 0, links = 0, hit = -1;
        TRect hr;
        DrawHtmlText(C, FText, TA, FImages, 0, 0, -1, FHoverHyperLink, FShadowOffset, true, false, false, false,
                     true, FHover, BodyTextWraps(), 1.0, FURLColor, FHoverColor, FHoverFontColor, FShadowColor,
                     anchor, plain, focused, ex, th, links, hit, hr, FImageCache, FContainer, FLineSpacing);
        if (FCaption->GetVisible()) TA.Top += CH - 2 * BW;
        if (th < TA.Height()) TA.Top = FTextVAlign == tvaCenter ? TA.Top + (TA.Height() - th) / 2 : TA.Bottom - th;
    }
    return TA;
}

// Where the body text can be seen: inside the clip of the text area, short
// of the status bar painted over it, and, with an ellipsis ending the one
// line, short of the line's end. Layout is the rectangle of BodyTextRect.
TRect TCustomAdvPanel::BodyTextShown(const TRect& Layout) {
    TRect v = TextArea();
    if (FStatusBar->GetVisible()) {
        const TRect sb = StatusBarRect();
        switch (FCaption->GetPosition()) {
        case cpTop: v.Bottom = std::min(v.Bottom, sb.Top); break;
        case cpLeft: v.Right = std::min(v.Right, sb.Left); break;
        case cpRight: v.Left = std::max(v.Left, sb.Right); break;
        }
    }
    if (!BodyTextWraps()) v.Right = std::min(v.Right, Layout.Right);
    return v;
}

void TCustomAdvPanel::PaintBodyText(TCanvas* C) {
    if (FText.empty()) return;
    C->GetFont()->Assign(GetFont());
    const TRect TA = BodyTextRect(C);
    TBrush* brush = C->GetBrush();
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hr;
    brush->SetStyle(bsClear);
    DrawHtmlText(C, FText, TA, FImages, 0, 0, -1, FHoverHyperLink, FShadowOffset, false, false, false, false, true,
                 FHover, BodyTextWraps(), 1.0, FURLColor, FHoverColor, FHoverFontColor, FShadowColor, anchor, plain,
                 focused, ex, ey, links, hit, hr, FImageCache, FContainer, FLineSpacing);
    brush->SetStyle(bsSolid);
}

// The caption's rectangle: inside a shadowed border and the bevels.
TRect TCustomAdvPanel::CaptionRect() const {
    TRect CR(0, 0, GetWidth(), GetHeight());
    const int BWd = GetBorderWidth();
    if (FBorderShadow && BWd > 0) {
        switch (FCaption->GetPosition()) {
        case cpTop: CR = TRect(BWd, BWd, CR.Right - BWd - 2, CR.Bottom); break;
        case cpLeft: CR = TRect(BWd, BWd, CR.Right, CR.Bottom - BWd + 1); break;
        case cpRight: CR = TRect(CR.Left, BWd, CR.Right - BWd - 2, CR.Bottom - BWd + 1); break;
        }
    }
    if (GetBevelInner() != bvNone || GetBevelOuter() != bvNone) {
        const int BW = GetBevelWidth();
        CR = TRect(CR.Left + BW, CR.Top + BW, CR.Right - BW, CR.Bottom - BW);
    }
    return CR;
}

bool TCustomAdvPanel::ThemedCaptionButtons() const {
    return FCaption->GetShadeType() == stXPCaption && IsThemedXP() && HandleAllocated();
}

// CR less the room the close button takes at its edge (the themed button, the
// glyph or the cross), where the min/max button and the text go on from.
TRect TCustomAdvPanel::PastCloseButton(TRect CR, bool Themed) const {
    if (!FCaption->GetCloseButton()) return CR;
    const TCaptionPosition pos = FCaption->GetPosition();
    const bool left = FCaption->GetButtonPosition() == cbpLeft;
    int by;
    TBitmap* minG = FCaption->GetCloseMinGlyph();
    TBitmap* maxG = FCaption->GetCloseMaxGlyph();
    if (Themed) {
        by = 14;
    } else if (!minG->Empty() && !maxG->Empty()) {
        TBitmap* g = FCollaps ? minG : maxG;
        by = pos == cpTop ? g->GetWidth() : g->GetHeight();
    } else {
        by = !left && pos == cpRight ? 14 : 12;
    }
    if (left) {
        if (pos == cpTop) CR.Left += by;
        else if (pos == cpLeft) CR.Bottom -= by;
        else CR.Top += by;
    } else {
        if (pos == cpTop) CR.Right -= by;
        else if (pos == cpLeft) CR.Top += by;
        else CR.Bottom -= by;
    }
    return CR;
}

// Where the caption text is drawn, beside the buttons; its links are found in
// the same rectangle. C carries the caption font.
TRect TCustomAdvPanel::CaptionTextRect(TCanvas* C) const {
    TRect CR = PastCloseButton(CaptionRect(), ThemedCaptionButtons());
    const int CH = FCaption->GetHeight();
    const int buttons = (FCaption->GetCloseButton() ? 1 : 0) + (FCaption->GetMinMaxButton() ? 1 : 0);
    const bool leftButtons = FCaption->GetButtonPosition() == cbpLeft;
    switch (FCaption->GetPosition()) {
    case cpTop:
        if (leftButtons) CR.Left += 20 * buttons; else CR.Right -= 20 * buttons;
        CR.Bottom = CR.Top + CH;
        CR.Left += FCaption->GetIndent() + 2;
        CR.Top += FCaption->GetTopIndent();
        break;
    case cpLeft:
        if (leftButtons) CR.Bottom -= 20 * buttons; else CR.Top += 20 * buttons;
        CR.Right = CR.Left + CH;
        CR.Bottom -= FCaption->GetIndent();
        CR.Left += FCaption->GetTopIndent();
        CR.Bottom += C->TextHeight(L"gh") - 2;
        break;
    case cpRight:
        if (leftButtons) CR.Top += 20 * buttons; else CR.Bottom -= 20 * buttons;
        CR.Right = GetWidth();
        CR.Left = GetWidth() - CH + FCaption->GetTopIndent();
        CR.Top += FCaption->GetIndent() + 2;
        break;
    }
    return CR;
}

// The caption strip on its side, its buttons and its text.
void TCustomAdvPanel::PaintCaption(TCanvas* C) {
    const int S = FBorderShadow ? 3 : 0;
    const int BW = GetBevelWidth();
    const int CH = FCaption->GetHeight();
    TPen* pen = C->GetPen();
    TBrush* brush = C->GetBrush();
    const TRect CR = CaptionRect();
    TRect strip;
    switch (FCaption->GetPosition()) {
    case cpTop: strip = TRect(CR.Left, CR.Top, CR.Right, CR.Top + CH - 2 * BW); break;
    case cpLeft: strip = TRect(CR.Left, CR.Top, CR.Left + CH - 2 * BW, CR.Bottom); break;
    case cpRight: strip = TRect(CR.Right + 2 * BW - CH, CR.Top, CR.Right, CR.Bottom); break;
    }
    const TColor fill = FCollaps ? FCaption->GetCloseColor() : FCaption->GetColor();
    brush->SetColor(fill);
    pen->SetColor(fill);
    const TShadeType type = FCaption->GetShadeType();
    if (type != stNormal && (type != stXPCaption || IsThemedXP())) {
        DrawCaptionBackground(C, strip);
    } else {
        TRect r = strip;
        if (FCaption->GetPosition() != cpTop) r.Bottom -= S;
        if (FCaption->GetColorTo() == clNone)
            C->Rectangle(r);
        else
            DrawPanelGradient(C, FCaption->GetColor(), FCaption->GetColorTo(),
                              FCaption->GetGradientDirection() == ap::gdHorizontal,
                              FCaption->GetPosition() == cpTop ? strip : r, 64);
    }
    PaintCaptionButtons(C, CR);
    PaintCaptionText(C);
}

// The caption's text beside its buttons: HTML on top, rotated plain text on
// the sides.
void TCustomAdvPanel::PaintCaptionText(TCanvas* C) {
    TBrush* brush = C->GetBrush();
    C->GetFont()->Assign(FCaption->GetFont());
    const TRect CR = CaptionTextRect(C);
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hr;
    switch (FCaption->GetPosition()) {
    case cpTop: {
        brush->SetStyle(bsClear);
        DrawHtmlText(C, FCaption->GetText(), CR, FImages, 0, 0, -1, FCaptionHoverHyperLink, FShadowOffset, false,
                     false, false, false, true, FHover, false, 1.0, FURLColor, FHoverColor, FHoverFontColor,
                     FShadowColor, anchor, plain, focused, ex, ey, links, hit, hr, FImageCache, FContainer, 0);
        brush->SetStyle(bsSolid);
        break;
    }
    case cpLeft:
    case cpRight: {
        const bool left = FCaption->GetPosition() == cpLeft;
        brush->SetStyle(bsClear);
        TFont rotated;
        rotated.Assign(FCaption->GetFont());
        rotated.SetOrientation(left ? -2700 : -900);
        C->GetFont()->Assign(&rotated);
        const String text = HtmlToPlainText(FCaption->GetText());
        HDC dc = C->GetHandle();
        SetBkMode(dc, TRANSPARENT);
        if (left) {
            RECT r = CR;
            DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP);
        } else {
            C->TextRect(CR, CR.Right - 4, CR.Top, text);
        }
        brush->SetStyle(bsSolid);
        break;
    }
    }
}

void TCustomAdvPanel::PaintCaptionButtons(TCanvas* C, const TRect& CR) {
    const bool themed = ThemedCaptionButtons();
    if (FCaption->GetCloseButton()) PaintCloseButton(C, CR, themed);
    if (FCaption->GetMinMaxButton()) PaintMinMaxButton(C, PastCloseButton(CR, themed), themed);
}

namespace {

void DrawCaptionGlyph(TCanvas* C, TBitmap* Glyph, int x, int y) {
    Glyph->SetTransparent(true);
    C->Draw(x, y, Glyph);
}

}  // namespace

// A caption button in the window theme's look (the given theme part of the window class),
// at the caption's button end.
void TCustomAdvPanel::DrawThemedCaptionButton(TCanvas* C, const TRect& CR, int Part) {
    const TCaptionPosition pos = FCaption->GetPosition();
    const bool left = FCaption->GetButtonPosition() == cbpLeft;
    const int L = CR.Left, T = CR.Top, R = CR.Right, B = CR.Bottom;
    auto themedRect = [&]() {
        if (left) {
            if (pos == cpTop) return TRect(L + 2, T + 4, L + 16, T + 18);
            if (pos == cpLeft) return TRect(L + 4, B - 16, L + 18, B - 2);
            return TRect(R - 18, T + 2, R - 4, T + 16);
        }
        if (pos == cpTop) return TRect(R - 16, T + 4, R - 2, T + 18);
        if (pos == cpLeft) return TRect(L + 4, T + 2, L + 18, T + 16);
        return TRect(R - 18, B - 16, R - 4, B - 2);
    };
    HTHEME theme = apxpvs::OpenThemeData(GetHandle(), L"window");
    if (!theme) return;
    RECT rc = themedRect();
    apxpvs::DrawThemeBackground(theme, C->GetHandle(), Part, 1, &rc, nullptr);
    apxpvs::CloseThemeData(theme);
}

// The close button: themed, the close glyphs, or a drawn cross, at CR's
// button edge (the room it takes is PastCloseButton's).
void TCustomAdvPanel::PaintCloseButton(TCanvas* C, const TRect& CR, bool themed) {
    const TCaptionPosition pos = FCaption->GetPosition();
    const bool left = FCaption->GetButtonPosition() == cbpLeft;
    TPen* pen = C->GetPen();
    const int L = CR.Left, T = CR.Top, R = CR.Right, B = CR.Bottom;
    TBitmap* minG = FCaption->GetCloseMinGlyph();
    TBitmap* maxG = FCaption->GetCloseMaxGlyph();
    if (themed) {
        DrawThemedCaptionButton(C, CR, 18);
    } else if (!minG->Empty() && !maxG->Empty()) {
        TBitmap* g = FCollaps ? minG : maxG;
        const int gw = g->GetWidth(), gh = g->GetHeight();
        if (left) {
            if (pos == cpTop) DrawCaptionGlyph(C, g, L, T + 2);
            else if (pos == cpLeft) DrawCaptionGlyph(C, g, L + 2, B - gh);
            else DrawCaptionGlyph(C, g, R - gw - 2, T);
        } else {
            if (pos == cpTop) DrawCaptionGlyph(C, g, R - gw, T + 2);
            else if (pos == cpLeft) DrawCaptionGlyph(C, g, L + 2, T);
            else DrawCaptionGlyph(C, g, R - gw - 2, B - gh - 2);
        }
    } else {
        TColor color = FCaption->GetCloseButtonColor();
        if (FHoverCloseBtn && FCaption->GetCloseButtonHoverColor() != clNone)
            color = FCaption->GetCloseButtonHoverColor();
        pen->SetColor(color);
        pen->SetWidth(2);
        auto line = [&](int x1, int y1, int x2, int y2) {
            C->MoveTo(x1, y1);
            C->LineTo(x2, y2);
        };
        if (left) {
            if (pos == cpTop) { line(L + 4, T + 4, L + 10, T + 10); line(L + 10, T + 4, L + 4, T + 10); }
            else if (pos == cpLeft) { line(L + 4, B - 4, L + 10, B - 10); line(L + 10, B - 4, L + 4, B - 10); }
            else { line(R - 10, T + 4, R - 4, T + 10); line(R - 4, T + 4, R - 10, T + 10); }
        } else {
            if (pos == cpTop) { line(R - 10, T + 4, R - 4, T + 10); line(R - 4, T + 4, R - 10, T + 10); }
            else if (pos == cpLeft) { line(L + 4, T + 4, L + 10, T + 10); line(L + 10, T + 4, L + 4, T + 10); }
            else { line(R - 4, B - 12, R - 10, B - 6); line(R - 10, B - 12, R - 4, B - 6); }
        }
        pen->SetWidth(1);
    }
}

// The minimize/maximize button: themed, the glyph of the state, or a drawn
// triangle.
void TCustomAdvPanel::PaintMinMaxButton(TCanvas* C, const TRect& CR, bool themed) {
    const TCaptionPosition pos = FCaption->GetPosition();
    const bool left = FCaption->GetButtonPosition() == cbpLeft;
    TPen* pen = C->GetPen();
    const int L = CR.Left, T = CR.Top, R = CR.Right, B = CR.Bottom;
    TBitmap* g = FCollaps ? FCaption->GetMaxGlyph() : FCaption->GetMinGlyph();
    if (themed) {
        DrawThemedCaptionButton(C, CR, FCollaps ? 17 : 15);
    } else if (!g->Empty()) {
        const int gw = g->GetWidth(), gh = g->GetHeight();
        if (left) {
            if (pos == cpTop) DrawCaptionGlyph(C, g, L, T + 2);
            else if (pos == cpLeft) DrawCaptionGlyph(C, g, L + 2, B - gh);
            else if (FCollaps) DrawCaptionGlyph(C, g, R - gw - 2, T);
            else DrawCaptionGlyph(C, g, R - 12, T);
        } else {
            if (pos == cpTop) DrawCaptionGlyph(C, g, R - gw, T + 2);
            else if (pos == cpLeft) DrawCaptionGlyph(C, g, L + 2, T);
            else if (FCollaps) DrawCaptionGlyph(C, g, R - gw - 2, B - gh - 2);
            else DrawCaptionGlyph(C, g, R - 12, B - gh);
        }
    } else {
        TColor color = FCaption->GetMinMaxButtonColor();
        if (FHoverMinMaxBtn && FCaption->GetMinMaxButtonHoverColor() != clNone)
            color = FCaption->GetMinMaxButtonHoverColor();
        pen->SetWidth(1);
        pen->SetColor(color);
        C->GetBrush()->SetColor(color);
        const bool c = FCollaps;
        if (left) {
            if (pos == cpTop)
                c ? C->Polygon({TPoint(L + 4, T + 5), TPoint(L + 10, T + 5), TPoint(L + 7, T + 8)})
                  : C->Polygon({TPoint(L + 4, T + 8), TPoint(L + 10, T + 8), TPoint(L + 7, T + 5)});
            else if (pos == cpLeft)
                c ? C->Polygon({TPoint(L + 5, B - 4), TPoint(L + 5, B - 10), TPoint(L + 8, B - 7)})
                  : C->Polygon({TPoint(L + 8, B - 4), TPoint(L + 8, B - 10), TPoint(L + 5, B - 7)});
            else
                c ? C->Polygon({TPoint(R - 6, T + 10), TPoint(R - 6, T + 4), TPoint(R - 9, T + 7)})
                  : C->Polygon({TPoint(R - 9, T + 10), TPoint(R - 9, T + 4), TPoint(R - 6, T + 7)});
        } else {
            if (pos == cpTop)
                c ? C->Polygon({TPoint(R - 10, T + 5), TPoint(R - 4, T + 5), TPoint(R - 7, T + 8)})
                  : C->Polygon({TPoint(R - 10, T + 8), TPoint(R - 4, T + 8), TPoint(R - 7, T + 5)});
            else if (pos == cpLeft)
                c ? C->Polygon({TPoint(L + 5, T + 10), TPoint(L + 5, T + 4), TPoint(L + 8, T + 7)})
                  : C->Polygon({TPoint(L + 8, T + 10), TPoint(L + 8, T + 4), TPoint(L + 5, T + 7)});
            else
                c ? C->Polygon({TPoint(R - 6, B - 4), TPoint(R - 6, B - 10), TPoint(R - 9, B - 7)})
                  : C->Polygon({TPoint(R - 9, B - 4), TPoint(R - 9, B - 10), TPoint(R - 6, B - 7)});
        }
    }
}

void TCustomAdvPanel::PaintStatusBar(TCanvas* C) {
    const TCaptionPosition pos = FCaption->GetPosition();
    const int H = GetHeight();
    TRect SB = StatusBarRect();
    TPen* pen = C->GetPen();
    TBrush* brush = C->GetBrush();
    if (FStatusBar->GetColor() != clNone && FStatusBar->GetColorTo() != clNone) {
        DrawPanelGradient(C, ColorToRGB(FStatusBar->GetColor()), ColorToRGB(FStatusBar->GetColorTo()),
                          FStatusBar->GetGradientDirection() == ap::gdHorizontal, SB, 40);
    } else if (FStatusBar->GetColor() != clNone) {
        pen->SetColor(FStatusBar->GetColor());
        brush->SetColor(FStatusBar->GetColor());
        C->Rectangle(SB);
    }
    if (FStatusBar->GetImageIndex() >= 0 && FImages) {
        if (pos != cpTop) {
            const int y = (FCollaps || !FCanSize) ? SB.Bottom - FImages->GetHeight() - 1
                                                  : SB.Bottom - FImages->GetHeight() - 12;
            FImages->Draw(C, SB.Left + 2, y, FStatusBar->GetImageIndex());
            SB.Bottom -= FImages->GetHeight() + 2;
        } else {
            FImages->Draw(C, SB.Left + 1, SB.Top + 2, FStatusBar->GetImageIndex());
            SB.Left += FImages->GetWidth() + 2;
        }
    }
    brush->SetStyle(bsClear);
    if (pos != cpTop) {
        TFont rotated;
        rotated.Assign(FStatusBar->GetFont());
        rotated.SetOrientation(pos == cpLeft ? -2700 : -900);
        C->GetFont()->Assign(&rotated);
        const String text = HtmlToPlainText(FStatusBar->GetText());
        if (pos == cpLeft)
            C->TextOut(SB.Left + 2, (FCollaps || !FCanSize) ? SB.Bottom - 2 : SB.Bottom - 16, text);
        else
            C->TextOut(SB.Right - 2, SB.Top + 3, text);
    } else {
        SB.Left += 2;
        C->GetFont()->Assign(FStatusBar->GetFont());
        String anchor, plain, focused;
        int32_t ex = 0, ey = 0, links = 0, hit = -1;
        TRect hr;
        DrawHtmlText(C, FStatusBar->GetText(), SB, FImages, 0, 0, -1, FCaptionHoverHyperLink, 0, false, false, false,
                     false, true, FHover, false, 1.0, FURLColor, FHoverColor, FHoverFontColor, FShadowColor, anchor,
                     plain, focused, ex, ey, links, hit, hr, FImageCache, FContainer, 0);
        SB.Left -= 2;
    }
    if (FStatusBar->GetBorderStyle() != bsNone && FStatusBar->GetBorderColor() != clNone) {
        pen->SetWidth(1);
        pen->SetColor(FStatusBar->GetBorderColor());
        const int BWd = GetBorderWidth();
        if (pos == cpLeft) C->Rectangle(SB.Left, SB.Top, SB.Right + 1, H);
        else if (pos == cpRight) C->Rectangle(SB.Left - 1, SB.Top, SB.Right, H);
        else C->Rectangle(BWd, SB.Top, SB.Right - BWd + 1, SB.Bottom - BWd + 1);
    }
    brush->SetStyle(bsSolid);
    if (FStatusBar->GetBevelInner()) {
        pen->SetWidth(1);
        auto poly = [&](TColor c, TPoint a, TPoint b, TPoint d) {
            pen->SetColor(c);
            C->MoveTo(a.X, a.Y);
            C->LineTo(b.X, b.Y);
            C->LineTo(d.X, d.Y);
        };
        if (pos == cpTop) {
            poly(0x808080, TPoint(0, SB.Bottom - 1), TPoint(0, SB.Top), TPoint(SB.Right, SB.Top));
            poly(0xFFFFFF, TPoint(0, SB.Bottom - 1), TPoint(SB.Right - 1, SB.Bottom - 1), TPoint(SB.Right - 1, SB.Top));
        } else if (pos == cpLeft) {
            poly(0x808080, TPoint(SB.Left, H), TPoint(SB.Left, SB.Top), TPoint(SB.Right - 1, SB.Top));
            poly(0xFFFFFF, TPoint(SB.Left, H), TPoint(SB.Right - 1, H), TPoint(SB.Right - 1, SB.Top));
        } else {
            poly(0x808080, TPoint(SB.Left, H), TPoint(SB.Right - 1, H), TPoint(SB.Right - 1, SB.Top));
            poly(0xFFFFFF, TPoint(SB.Left, H), TPoint(SB.Left, SB.Top), TPoint(SB.Right - 1, SB.Top));
        }
    }
}

void TCustomAdvPanel::PaintSizeGrip(TCanvas* C) {
    TRect GR = GetClientRect();
    if (GetBevelInner() != bvNone || GetBevelOuter() != bvNone) {
        const int b = 2 * GetBevelWidth();
        GR = TRect(GR.Left + b, GR.Top + b, GR.Right - b, GR.Bottom - b);
    }
    if (FBorderShadow) {
        GR.Right -= 4;
        GR.Bottom -= 4;
    }
    const int B = GR.Bottom;
    TPen* pen = C->GetPen();
    auto line = [&](int x1, int y1, int x2, int y2) {
        C->MoveTo(x1, y1);
        C->LineTo(x2, y2);
    };
    if (FCaption->GetPosition() == cpRight) {
        const int L = GR.Left + 1;
        pen->SetColor(0x808080);
        pen->SetWidth(2);
        line(L, B - 11, L + 11, B);
        line(L, B - 6, L + 7, B);
        line(L, B - 3, L + 3, B);
        pen->SetColor(0xFFFFFF);
        pen->SetWidth(1);
        line(L, B - 12, L + 12, B);
        line(L, B - 8, L + 8, B);
        line(L, B - 4, L + 4, B);
    } else {
        const int R = GR.Right;
        pen->SetColor(0x808080);
        pen->SetWidth(2);
        line(R, B - 11, R - 11, B);
        line(R, B - 6, R - 7, B);
        line(R, B - 3, R - 3, B);
        pen->SetColor(0xFFFFFF);
        pen->SetWidth(1);
        line(R, B - 12, R - 12, B);
        line(R, B - 8, R - 8, B);
        line(R, B - 4, R - 4, B);
    }
    pen->SetWidth(1);
}

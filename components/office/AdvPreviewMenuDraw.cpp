// The application menu's drawing routines: texts, glow backgrounds with
// their borders, arrows and key-tip boxes; the colour blend, the shade, the
// banded gradient and the outline paths are the library's shared ones.
#include "AdvPreviewMenu.h"
#include "AdvSharedDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace AdvPreviewMenu {

void DrawGroupRightBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int R,
                          bool DarkSeparator) {
    if (!Graphics) return;
    TGPPen pen(OpaqueArgbFromColor(Color), 1);
    TGPGraphicsPath path;
    path.AddLine(float(X), float(Y), float(X + W - 2 * R), float(Y));
    path.AddArc(float(X + W - 2 * R), float(Y), float(2 * R), float(2 * R), 270, 90);
    path.AddLine(float(X + W), float(Y + R), float(X + W), float(Y + H - 2 * R));
    path.AddArc(float(X + W - 2 * R), float(Y + H - 2 * R), float(2 * R), float(2 * R), 0, 90);
    path.AddLine(float(X + W - 2 * R), float(Y + H), float(X), float(Y + H));
    Graphics->DrawPath(&pen, &path);
    TGPGraphicsPath edge;
    if (!DarkSeparator) {
        TGPPen light(OpaqueArgbFromColor(ScaleColorBrightness(clWhite, -10)), 1);
        edge.AddLine(float(X), float(Y + 2), float(X), float(Y + H - 2));
        Graphics->DrawPath(&light, &edge);
    } else {
        TGPPen dark(OpaqueArgbFromColor(ScaleColorBrightness(Color, -5)), 1);
        edge.AddLine(float(X), float(Y), float(X), float(Y + H));
        Graphics->DrawPath(&dark, &edge);
    }
}

void DrawMenuText(TCanvas* Canvas, uint8_t HAlign, uint8_t VAlign, int32_t Format, const TRect& LayoutRect,
                  const String& Text, const String& WideText, TFont* Font, bool Enabled, bool Draw, int32_t AntiAlias,
                  TRect& R) {
    if (Text.empty() && WideText.empty()) return;
    const String& s = !Text.empty() ? Text : WideText;
    TGPRectF layout{float(LayoutRect.Left), float(LayoutRect.Top), float(LayoutRect.Right - LayoutRect.Left),
                    float(LayoutRect.Bottom - LayoutRect.Top)};
    TGPRectF box;
    if (AntiAlias != 0) {
        TGPGraphics g(Canvas->GetHandle());
        std::unique_ptr<TGPFont> font(g.MakeFont(Font));
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPStringFormat format(0);
        format.SetAlignment(HAlign == 1 ? StringAlignmentFar : HAlign == 2 ? StringAlignmentCenter : StringAlignmentNear);
        format.SetLineAlignment(VAlign == 1 ? StringAlignmentCenter : StringAlignmentNear);
        format.SetHotkeyPrefix(HotkeyPrefixShow);
        g.SetTextRenderingHint(AntiAlias == 1 ? TextRenderingHintClearTypeGridFit : TextRenderingHintAntiAlias);
        g.MeasureString(s.c_str(), int32_t(s.size()), font.get(), layout, &format, box);
        if (Draw) {
            TGPSolidBrush brush(OpaqueArgbFromColor(Enabled ? Font->GetColor() : TColor(0x808080)));
            g.DrawString(s.c_str(), int32_t(s.size()), font.get(), layout, &format, &brush);
        }
    } else {
        HDC dc = Canvas->GetHandle();
        RECT cr{static_cast<LONG>(std::lround(layout.X)), static_cast<LONG>(std::lround(layout.Y)),
                static_cast<LONG>(std::lround(layout.X)) + 2, 0};
        cr.bottom = cr.top;
        int h = DrawTextW(dc, s.c_str(), int(s.size()), &cr, DT_CALCRECT);
        box = {float(cr.left), float(cr.top), float(cr.right - cr.left), float(h)};
        if (Draw) {
            Canvas->GetBrush()->SetStyle(bsClear);
            dc = Canvas->GetHandle();
            SetBkMode(dc, TRANSPARENT);
            RECT dr{static_cast<LONG>(std::lround(layout.X)), static_cast<LONG>(std::lround(layout.Y)),
                    static_cast<LONG>(std::lround(layout.X) + std::lround(layout.Width)),
                    static_cast<LONG>(std::lround(layout.Y) + std::lround(layout.Height))};
            DrawTextW(dc, s.c_str(), int(s.size()), &dr, static_cast<UINT>(Format));
        }
    }
    R = TRect(static_cast<int>(std::lround(box.X)), static_cast<int>(std::lround(box.Y)),
              static_cast<int>(std::lround(box.X + box.Width)), static_cast<int>(std::lround(box.Y + box.Height)));
}

void DrawGlowGradient(TCanvas* Canvas, const TRect& R, TColor ColorMirror, TColor ColorMirrorTo, TColor Color,
                      TColor ColorTo, TColor BorderColor, TGDIPGradient GradientMirror, TGDIPGradient Gradient,
                      const String& Text, TFont* Font, bool Enabled, bool Focused, int32_t AntiAlias, bool Rounded,
                      bool TallFill, uint8_t Layout, TGPGraphics* Graphics, uint8_t GroupPosition) {
    (void)Text;
    (void)Font;
    (void)Enabled;
    (void)Focused;
    (void)AntiAlias;
    (void)Layout;
    std::unique_ptr<TGPGraphics> own;
    if (!Graphics) {
        own = std::make_unique<TGPGraphics>(Canvas->GetHandle());
        Graphics = own.get();
    }
    const int L = R.Left, T = R.Top, B = R.Bottom;
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int H2 = H / 2, W2 = W / 2;
    auto argb = [](TColor c) { return OpaqueArgbFromColor(c); };
    auto mode = [](TGDIPGradient g) {
        return g == ggDiagonalForward ? LinearGradientModeForwardDiagonal
               : g == ggDiagonalBackward ? LinearGradientModeBackwardDiagonal
                                         : LinearGradientModeVertical;
    };
    // Lower half.
    {
        TGPSolidBrush solid(argb(Color));
        Graphics->FillRectangle(&solid, float(L), float(T + H2), float(W), float(H - H2));
        if (Gradient == ggRadial) {
            FillRadialShade(Graphics, TGPRectF{float(L), float(T + H2), float(W), float(H)}, TGPPointF{float(L + W2), float(B)},
                            argb(ColorTo), argb(Color), TGPRectF{float(L + 1), float(T + H2), float(W - 1), float(H2)});
        } else {
            TGPLinearGradientBrush brush(TGPRectF{float(L), float(T + H2), float(W), float(H2)}, argb(Color),
                                         argb(ColorTo), mode(Gradient));
            Graphics->FillRectangle(&brush, float(L + 1), float(T + H2 + 1), float(W - 1),
                                    float(TallFill ? H2 + 1 : H2 - 1));
        }
    }
    // Upper half.
    {
        TGPSolidBrush solid(argb(ColorMirror));
        Graphics->FillRectangle(&solid, float(L), float(T), float(W), float(H2));
        if (GradientMirror == ggRadial) {
            FillRadialShade(Graphics, TGPRectF{float(L), float(T - H2), float(W), float(H)}, TGPPointF{float(L + W2), float(T)},
                            argb(ColorMirrorTo), argb(ColorMirror),
                            TGPRectF{float(L + 1), float(T + 1), float(W - 1), float(H - H2 - 1)});
        } else {
            TGPRectF br = GradientMirror == ggVertical ? TGPRectF{float(L), float(T), float(W), float(H2 + 1)}
                                                        : TGPRectF{float(L), float(T), float(W), float(H)};
            TGPLinearGradientBrush brush(br, argb(ColorMirror), argb(ColorMirrorTo), mode(GradientMirror));
            Graphics->FillRectangle(&brush, float(L + 1), float(T + 1), float(W - 1), float(H2));
        }
    }
    // Border.
    if (BorderColor != clNone) {
        Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen pen(argb(BorderColor), 1);
        if (!Rounded) {
            DrawRectPath(Graphics, &pen, L, T, W - 1, H - 1);
        } else {
            switch (GroupPosition) {
            case 0: DrawRoundRectPath(Graphics, &pen, L, T, W - 1, H - 1, 3); break;
            case 1: DrawGroupLeftBorder(Graphics, BorderColor, L, T, W - 1, H - 1, 3); break;
            case 2: DrawGroupMiddleBorder(Graphics, BorderColor, L, T, W - 1, H - 1, 3, false); break;
            case 3: DrawGroupRightBorder(Graphics, BorderColor, L, T, W - 1, H - 1, 3, false); break;
            default: break;
            }
        }
    }
}

void DrawRightArrow(TCanvas* Canvas, int X, int Y, int Size, TColor Color) {
    if (!Canvas) return;
    Canvas->GetPen()->SetColor(Color);
    int n = (Size - 1) / 2;
    if (n < 0) return;
    for (int i = 0; i <= n; ++i) {
        Canvas->MoveTo(X + i, Y + i);
        Canvas->LineTo(X + i, Y + Size - i);
    }
}

void MeasureShortCutHint(TCanvas* Canvas, const String& Text, int& Height, int& Width) {
    if (Text.empty()) return;
    HDC dc = Canvas->GetHandle();
    RECT o{0, 0, 1000, 100};
    DrawTextW(dc, L"O", 1, &o, DT_CALCRECT | DT_SINGLELINE);
    RECT r{0, 0, 1000, 100};
    DrawTextW(dc, Text.c_str(), int(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    Height = r.bottom + 8;
    Width = std::max<int>(r.right + 6, o.right + 6);
}

void DrawShortCutHint(TAdvPreviewMenuPanel* Panel, TCanvas* Canvas, const String& Text, TPoint P, bool Shadow) {
    if (Text.empty() || !Canvas) return;
    int h = 0, w = 0;
    MeasureShortCutHint(Canvas, Text, h, w);
    TRect r(P.X, P.Y, P.X + w, P.Y + h);
    TColor hint = clSilver;
    if (Panel && Panel->GetAdvPreviewMenu() && Panel->GetAdvPreviewMenu()->GetStyler())
        hint = Panel->GetAdvPreviewMenu()->GetStyler()->GetButtonAppearance()->GetColor();
    DrawCanvasGradient(Canvas, clWhite, hint, false, r, 32);
    Canvas->GetBrush()->SetStyle(bsClear);
    HDC dc = Canvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Canvas->GetFont()->GetColor()));
    RECT tr = r;
    DrawTextW(dc, Text.c_str(), int(Text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    Canvas->GetPen()->SetColor(clGray);
    Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 3, 3);
    if (!Shadow) return;
    const int L = r.Left, T = r.Top, Rr = r.Right, B = r.Bottom;
    auto line = [&](int x1, int y1, int x2, int y2) {
        Canvas->MoveTo(x1, y1);
        Canvas->LineTo(x2, y2);
    };
    Canvas->GetPen()->SetColor(RGB(136, 150, 166));
    line(L + 6, B, Rr + 1, B);
    line(Rr, T + 6, Rr, B + 1);
    TColor c2 = RGB(184, 189, 192);
    Canvas->GetPen()->SetColor(c2);
    line(L + 6, B + 1, Rr + 1, B + 1);
    line(Rr + 1, T + 6, Rr + 1, B + 2);
    Canvas->SetPixels(L + 5, B, c2);
    Canvas->SetPixels(Rr, T + 5, c2);
    TColor c3 = RGB(211, 214, 214);
    Canvas->GetPen()->SetColor(c3);
    line(L + 6, B + 2, Rr + 2, B + 2);
    line(Rr + 2, T + 6, Rr + 2, B + 2);
    for (TPoint p : {TPoint(L + 4, B), TPoint(L + 5, B + 1), TPoint(L + 4, B + 1), TPoint(Rr, T + 4), TPoint(Rr + 1, T + 5),
                     TPoint(Rr + 1, T + 4)})
        Canvas->SetPixels(p.X, p.Y, c3);
}

void DrawScenicMenuButton(TCanvas* Canvas, const TGPRectF& R, TColor BorderColor, TColor HighlightColor,
                          TColor UpperFrom, TColor UpperTo, TColor LowerFrom, TColor LowerTo) {
    if (!Canvas) return;
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const float half = std::floor(R.Height / 2) + 1;
    {
        TGPRectF upper{R.X + 1, R.Y + 1, R.Width - 1, half};
        TGPLinearGradientBrush brush(TGPRectF{upper.X, upper.Y, upper.Width, upper.Height + 1},
                                     OpaqueArgbFromColor(UpperFrom), OpaqueArgbFromColor(UpperTo),
                                     LinearGradientModeVertical);
        g.FillRectangle(&brush, upper);
        TGPRectF lower{R.X + 1, R.Y + 1 + half, R.Width - 1, R.Height - half - 1};
        if (lower.Height > 0) {
            TGPLinearGradientBrush low(TGPRectF{lower.X, lower.Y - 1, lower.Width, lower.Height + 2},
                                       OpaqueArgbFromColor(LowerFrom), OpaqueArgbFromColor(LowerTo),
                                       LinearGradientModeVertical);
            g.FillRectangle(&low, lower);
        }
    }
    // The menu's copy has a square top-right corner (radius 0).
    TGPPen border(OpaqueArgbFromColor(BorderColor), 1);
    g.DrawRectangle(&border, R);
    TGPPen highlight(OpaqueArgbFromColor(HighlightColor), 1);
    g.DrawLine(&highlight, R.X + 1, R.Y + 1, R.X + R.Width - 1, R.Y + 1);
    const float bandHeight = R.Height * 2 / 3;
    for (float x : {R.X + 1, R.X + R.Width - 4}) {
        TGPRectF band{x, R.Y + 1, 3, bandHeight};
        TGPLinearGradientBrush fade(TGPRectF{band.X, band.Y, band.Width, band.Height + 1},
                                    OpaqueArgbFromColor(HighlightColor), ArgbFromChannels(0, 255, 255, 255),
                                    LinearGradientModeVertical);
        g.FillRectangle(&fade, band);
    }
}

void DrawMenuButtonShape(TCanvas* Canvas, const TGPRectF& R, TColor Color) {
    if (!Canvas) return;
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const float x0 = R.X + (R.Width - 28) / 2, y0 = R.Y + 1 + (R.Height - 12) / 2;
    const ARGB c = OpaqueArgbFromColor(Color), outline = ArgbFromChannels(40, 0, 0, 0);
    // The sheet: a white-to-grey face, a column of the colour on its left
    // and lines of the colour across it.
    TGPLinearGradientBrush sheen(TGPRectF{x0, y0, 16, 13}, ArgbFromChannels(255, 255, 255, 255),
                                 ArgbFromChannels(255, 200, 200, 200), LinearGradientModeVertical);
    g.FillRectangle(&sheen, x0, y0, 16, 12);
    TGPSolidBrush column(c);
    g.FillRectangle(&column, x0, y0, 4, 12);
    TGPPen line(c, 1);
    for (int i = 0; i < 4; ++i) g.DrawLine(&line, x0 + 6, y0 + 2.5f + 2.5f * i, x0 + 14, y0 + 2.5f + 2.5f * i);
    TGPPen border(outline, 1);
    g.DrawRectangle(&border, x0, y0, 16, 12);
    // The drop-down triangle to its right.
    TGPPointF tri[3] = {{x0 + 20, y0 + 4}, {x0 + 28, y0 + 4}, {x0 + 24, y0 + 9}};
    g.FillPolygon(&column, tri, 3);
    TGPGraphicsPath path;
    path.AddPolygon(tri, 3);
    g.DrawPath(&border, &path);
}

void DrawDisabledImage(TCanvas* Canvas, int X, int Y, TCustomImageList* Images, int Index) {
    if (!Canvas || !Images || Index < 0 || Index >= Images->GetCount()) return;
    const int w = Images->GetWidth(), h = Images->GetHeight();
    // The image's mask (black where it covers) and its colours, each in a
    // bitmap of its own; then each covered pixel is turned to grey and
    // blended halfway into what lies under it, so the shape stays visible
    // and nothing outside it is touched.
    TBitmap mask(w, h, pf24bit);
    mask.GetCanvas()->GetBrush()->SetColor(clWhite);
    mask.GetCanvas()->FillRect(TRect(0, 0, w, h));
    Images->Draw(mask.GetCanvas(), 0, 0, Index, dsNormal, itMask, true);
    TBitmap image(w, h, pf24bit);
    HDC dc = Canvas->GetHandle();
    BitBlt(image.GetCanvas()->GetHandle(), 0, 0, w, h, dc, X, Y, SRCCOPY);
    TBitmap under(w, h, pf24bit);
    BitBlt(under.GetCanvas()->GetHandle(), 0, 0, w, h, dc, X, Y, SRCCOPY);
    Images->Draw(image.GetCanvas(), 0, 0, Index, dsTransparent, itImage, true);
    HDC mdc = mask.GetCanvas()->GetHandle(), idc = image.GetCanvas()->GetHandle(), udc = under.GetCanvas()->GetHandle();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (GetPixel(mdc, x, y) != RGB(0, 0, 0)) continue;
            COLORREF c = GetPixel(idc, x, y), u = GetPixel(udc, x, y);
            int grey = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
            grey = 96 + grey * 128 / 255;
            SetPixel(dc, X + x, Y + y,
                     RGB((grey + GetRValue(u)) / 2, (grey + GetGValue(u)) / 2, (grey + GetBValue(u)) / 2));
        }
}

}  // namespace AdvPreviewMenu

// The glow button's drawing: colour routines, the face halves, borders,
// arrows, pictures, and the face painter that draws or measures a face.
#include "AdvGlowButton.h"

#include "AdvSharedDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves round to even, as the face formulas expect.
int Rnd(double X) { return static_cast<int>(std::nearbyint(X)); }

// The RGB of a colour: system colours resolved; other values keep their low
// three bytes (clNone counts as white).
TColor Rgb(TColor Color) { return Color < 0 ? ColorToRGB(Color) : (Color & 0xFFFFFF); }
int RedOf(TColor C) { return C & 0xFF; }
int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
int BlueOf(TColor C) { return (C >> 16) & 0xFF; }
TColor MakeColor(int R, int G, int B) { return R | (G << 8) | (B << 16); }

}  // namespace

// ===========================================================================
// Colour routines

TColor AdjustBrightness(TColor Color, int32_t Percent) { return AdjustBrightnessRGB(Color, Percent, Percent, Percent); }

TColor AdjustBrightnessRGB(TColor Color, int32_t PercentRed, int32_t PercentGreen, int32_t PercentBlue) {
    return MoveColorBrightness(Color, PercentRed, PercentGreen, PercentBlue, TBrightnessRules{.SignedShade = true});
}

TColor GlowBlendColor(TColor Color1, TColor Color2, int32_t Percent) {
    return MixColors(Color1, Color2, Percent, TColorMixRules{.NoneGivesOther = true});
}

void FillBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                      bool Vertical) {
    // One way for every two-colour pair of the library: a clNone end is no
    // colour, so the pair is a plain fill of the other end.
    if (FromColor == clNone && ToColor == clNone) return;
    if (FromColor == clNone) FromColor = ToColor;
    if (ToColor == clNone) ToColor = FromColor;
    TColor from = Rgb(FromColor), to = Rgb(ToColor);
    if (Steps <= 0) Steps = 1;
    int dr = RedOf(to) - RedOf(from), dg = GreenOf(to) - GreenOf(from), db = BlueOf(to) - BlueOf(from);
    double band = (Vertical ? R.Width() : R.Height()) / static_cast<double>(Steps);
    for (int i = 0; i < Steps; ++i) {
        TColor c = MakeColor(std::clamp(RedOf(from) + Rnd(i * dr / static_cast<double>(Steps)), 0, 255),
                             std::clamp(GreenOf(from) + Rnd(i * dg / static_cast<double>(Steps)), 0, 255),
                             std::clamp(BlueOf(from) + Rnd(i * db / static_cast<double>(Steps)), 0, 255));
        Canvas->GetPen()->SetColor(c);
        Canvas->GetBrush()->SetColor(c);
        Canvas->GetBrush()->SetStyle(bsSolid);
        int offset = Rnd(i * band) % 65536;
        int length = Rnd(band) + 1;
        if (Vertical)
            Canvas->Rectangle(R.Left + offset, R.Top, R.Left + offset + length, R.Bottom);
        else
            Canvas->Rectangle(R.Left, R.Top + offset, R.Right, R.Top + offset + length);
    }
}

// ===========================================================================
// Face halves, borders and arrows

void FillGlowHalf(TGPGraphics* Graphics, const TRect& R, TColor First, TColor Second, TGDIPGradient Kind,
                  bool Upper) {
    if (Second == clNone)
        Second = First;
    else if (First == clNone)
        First = Second;
    if (First == clNone) return;  // neither end has a colour: nothing to draw
    int w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    TGPSolidBrush plain(OpaqueArgbFromColor(Upper ? First : Second));
    Graphics->FillRectangle(&plain, static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(w),
                            static_cast<float>(h));
    if (Kind == ggRadial) {
        TGPGraphicsPath path;
        if (Upper)
            path.AddEllipse(static_cast<float>(R.Left), static_cast<float>(R.Top - h / 2 + 2), static_cast<float>(w),
                            static_cast<float>(h));
        else
            path.AddEllipse(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(w),
                            static_cast<float>(h));
        TGPPathGradientBrush brush(&path);
        brush.SetCenterPoint(GPPointOf(R.Left + w / 2, Upper ? R.Top : R.Bottom));
        brush.SetCenterColor(OpaqueArgbFromColor(Upper ? Second : First));
        ARGB surround = OpaqueArgbFromColor(Upper ? First : Second);
        int32_t count = 1;
        brush.SetSurroundColors(&surround, count);
        Graphics->FillRectangle(&brush, static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(w),
                                static_cast<float>(h));
    } else {
        TGPLinearGradientBrush brush(GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top),
                                               static_cast<float>(w), static_cast<float>(h)),
                                     OpaqueArgbFromColor(First), OpaqueArgbFromColor(Second),
                                     static_cast<LinearGradientMode>(static_cast<int>(Kind)));
        Graphics->FillRectangle(&brush, static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(w),
                                static_cast<float>(h));
    }
}

namespace {

void AddRoundOutline(TGPGraphicsPath& Path, int X, int Y, int W, int H, int Radius) {
    float r2 = 2.0f * Radius;
    Path.AddArc(static_cast<float>(X + W) - r2, static_cast<float>(Y), r2, r2, 270, 90);
    Path.AddArc(static_cast<float>(X + W) - r2, static_cast<float>(Y + H) - r2, r2, r2, 0, 90);
    Path.AddArc(static_cast<float>(X), static_cast<float>(Y + H) - r2, r2, r2, 90, 90);
    Path.AddArc(static_cast<float>(X), static_cast<float>(Y), r2, r2, 180, 90);
    Path.CloseFigure();
}

void DrawSeparatorLine(TGPGraphics* Graphics, TColor Color, int X, int Y, int H) {
    TGPPen pen(OpaqueArgbFromColor(AdjustBrightness(Color, -5)));
    if (Win7ScenicRibbonFlag())
        Graphics->DrawLine(&pen, static_cast<float>(X), static_cast<float>(Y + 2), static_cast<float>(X),
                           static_cast<float>(Y + H - 2));
    else
        Graphics->DrawLine(&pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(X),
                           static_cast<float>(Y + H));
}

void DrawJoinLine(TGPGraphics* Graphics, TColor Color, int X, int Y, int H, bool Hot) {
    if (Hot) {
        TGPPen pen(OpaqueArgbFromColor(AdjustBrightness(Color, -5)));
        Graphics->DrawLine(&pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(X),
                           static_cast<float>(Y + H));
    } else {
        TGPPen pen(OpaqueArgbFromColor(AdjustBrightness(clWhite, -10)));
        Graphics->DrawLine(&pen, static_cast<float>(X), static_cast<float>(Y + 2), static_cast<float>(X),
                           static_cast<float>(Y + H - 2));
    }
}

}  // namespace

void DrawStandaloneBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    if (Radius == 0) {
        Graphics->DrawRectangle(&pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(W),
                                static_cast<float>(H));
        return;
    }
    TGPGraphicsPath path;
    AddRoundOutline(path, X, Y, W, H, Radius);
    Graphics->DrawPath(&pen, &path);
}

void DrawLeftBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    TGPGraphicsPath path;
    float r = static_cast<float>(Radius), r2 = 2 * r;
    path.AddLine(static_cast<float>(X + W), static_cast<float>(Y + H), X + r, static_cast<float>(Y + H));
    if (Radius > 0) path.AddArc(static_cast<float>(X), Y + H - r2, r2, r2, 90, 90);
    path.AddLine(static_cast<float>(X), Y + H - r, static_cast<float>(X), Y + r);
    if (Radius > 0) path.AddArc(static_cast<float>(X), static_cast<float>(Y), r2, r2, 180, 90);
    path.AddLine(X + r, static_cast<float>(Y), static_cast<float>(X + W), static_cast<float>(Y));
    Graphics->DrawPath(&pen, &path);
    DrawSeparatorLine(Graphics, Color, X + W, Y, H);
}

void DrawMiddleBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int, bool Hot) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    Graphics->DrawLine(&pen, static_cast<float>(X - 1), static_cast<float>(Y), static_cast<float>(X + W),
                       static_cast<float>(Y));
    Graphics->DrawLine(&pen, static_cast<float>(X - 1), static_cast<float>(Y + H), static_cast<float>(X + W),
                       static_cast<float>(Y + H));
    DrawSeparatorLine(Graphics, Color, X + W, Y, H);
    DrawJoinLine(Graphics, Color, X, Y, H, Hot);
}

void DrawRightBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Hot) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    TGPGraphicsPath path;
    float r = static_cast<float>(Radius), r2 = 2 * r;
    path.AddLine(static_cast<float>(X), static_cast<float>(Y), X + W - r2 + (Radius > 0 ? r : 0), static_cast<float>(Y));
    if (Radius > 0) path.AddArc(X + W - r2, static_cast<float>(Y), r2, r2, 270, 90);
    path.AddLine(static_cast<float>(X + W), Y + r, static_cast<float>(X + W), Y + H - r);
    if (Radius > 0) path.AddArc(X + W - r2, Y + H - r2, r2, r2, 0, 90);
    path.AddLine(X + W - r, static_cast<float>(Y + H), static_cast<float>(X), static_cast<float>(Y + H));
    Graphics->DrawPath(&pen, &path);
    DrawJoinLine(Graphics, Color, X, Y, H, Hot);
}

void DrawDottedRoundRect(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius) {
    if (Radius == 0) return;
    TGPPen pen(OpaqueArgbFromColor(Color));
    pen.SetDashStyle(DashStyleDot);
    TGPGraphicsPath path;
    AddRoundOutline(path, X, Y, W, H, Radius);
    Graphics->DrawPath(&pen, &path);
}

void DrawDropArrow(TCanvas* Canvas, TPoint P, TColor Color, TColor Shadow, bool Down) {
    // The library's one arrow glyph, with the shadow as its highlight.
    DrawArrowGlyph(Canvas, P, Color, Shadow, Down);
}

void DrawGlassDropArrow(TCanvas* Canvas, TPoint P, TColor Color) {
    TGPGraphics g(Canvas->GetHandle());
    TGPGraphicsPath path;
    for (int i = 0; i < 3; ++i) {
        path.AddLine(static_cast<float>(P.X + i), static_cast<float>(P.Y + i), static_cast<float>(P.X + 5 - i),
                     static_cast<float>(P.Y + i));
        path.CloseFigure();
    }
    TGPPen pen(ArgbFromColor(200, Color));
    g.DrawPath(&pen, &path);
}

// ===========================================================================
// Pictures

namespace {

// A GDI+ image of a memory stream's bytes (whole image files).
class TGlobalImage : public TGPStreamImage {
public:
    TGlobalImage(TMemoryStream* Bytes, bool AsBitmap)
        : TGPStreamImage(Bytes->Memory(), static_cast<size_t>(Bytes->GetSize()), AsBitmap, GlowPictureAlloc) {}
};

void DrawKeyed(TGPGraphics* Graphics, TGPImage* Image, int X, int Y, ARGB Key) {
    DrawImageColorKeyed(Graphics, Image, static_cast<float>(X), static_cast<float>(Y), Key);
}

}  // namespace

bool DrawPictureStretched(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, TGDIPPicture* Picture) {
    if (!Picture || Picture->GetEmpty()) return true;
    TGlobalImage img(Picture->GetDatastream(), false);
    if (!img.Image()) return false;
    if (img.Image()->GetFormat() == ifBMP) {
        TBitmap bmp;
        Picture->GetDatastream()->SetPosition(0);
        bmp.LoadFromStream(Picture->GetDatastream());
        bmp.SetTransparent(true);
        Canvas->StretchDraw(R, &bmp);
    } else {
        Graphics->DrawImage(img.Image(), GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top),
                                                 static_cast<float>(R.Width()), static_cast<float>(R.Height())));
    }
    return true;
}

bool DrawPictureAt(TGPGraphics* Graphics, TPoint P, TGDIPPicture* Picture) {
    if (!Picture || Picture->GetEmpty()) return true;
    TGlobalImage probe(Picture->GetDatastream(), true);
    if (!probe.Image()) return false;
    if (probe.Image()->GetFormat() == ifBMP) {
        auto* bmp = static_cast<TGPBitmap*>(probe.Image());
        ARGB key = 0;
        bmp->GetPixel(0, static_cast<int32_t>(bmp->GetHeight()) - 1, key);
        DrawKeyed(Graphics, bmp, P.X, P.Y, key);
    } else {
        Graphics->DrawImage(probe.Image(), GPRectFOf(static_cast<float>(P.X), static_cast<float>(P.Y),
                                                   static_cast<float>(probe.Image()->GetWidth()),
                                                   static_cast<float>(probe.Image()->GetHeight())));
    }
    return true;
}

void DrawImageKeyed(TGPGraphics* Graphics, TPoint P, TCustomImageList* Images, int Index, bool Enabled) {
    if (!Images || Index < 0 || !Graphics) return;
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(Images->GetWidth(), Images->GetHeight());
    bmp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    bmp.GetCanvas()->FillRect(TRect(0, 0, Images->GetWidth(), Images->GetHeight()));
    Images->Draw(bmp.GetCanvas(), 0, 0, Index, Enabled);
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    TGlobalImage img(&ms, true);
    if (!img.Image()) return;
    auto* gb = static_cast<TGPBitmap*>(img.Image());
    ARGB key = 0;
    gb->GetPixel(0, static_cast<int32_t>(gb->GetHeight()) - 1, key);
    DrawKeyed(Graphics, gb, P.X, P.Y, key);
}

// ===========================================================================
// The face painter

namespace {

using namespace AdvGlowButton;

bool IsTrueTypeFont(TCanvas* Canvas) {
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(Canvas->GetHandle(), &tm)) return false;
    return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

// A GDI+ font of a platform font; a family GDI+ does not know becomes Arial
// (or the system's sans serif face where Arial is not installed).
// A font of height 0 (the system's default height) gets the size GDI gives
// it, which GDI+ needs spelled out.
struct TFaceFont {
    TFaceFont(TGPGraphics& G, TFont* Font) {
        if (Font->GetSize() != 0) {
            GPFont = G.MakeFont(Font);
            return;
        }
        TFont sized;
        sized.Assign(Font);
        TTextMeasure measure(Font);
        TEXTMETRICW tm = measure.Metrics();
        int ppi = GetDeviceCaps(measure.Handle(), LOGPIXELSY);
        sized.SetSize(std::max(1, MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, ppi > 0 ? ppi : 96)));
        GPFont = G.MakeFont(&sized);
    }
    ~TFaceFont() { delete GPFont; }
    TFaceFont(const TFaceFont&) = delete;
    TFaceFont& operator=(const TFaceFont&) = delete;
    TGPFont* GPFont = nullptr;
};

String ReplaceLineBreakMarks(const String& S, bool Blank) {
    String out;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == L'\\' && i + 1 < S.size() && (S[i + 1] == L'n' || S[i + 1] == L'N')) {
            out += Blank ? String(L" ") : String(L"\n\r");
            ++i;
        } else {
            out += S[i];
        }
    }
    return out;
}

bool IsLeftRightLayout(TButtonLayout L) {
    return L == blGlyphLeft || L == blGlyphRight || L == blGlyphLeftAdjusted || L == blGlyphRightAdjusted;
}

}  // namespace

TSize PaintGlowFace(TControl* Control, TCanvas* Canvas, const TRect& R, const TGlowFace& F) {
    TSize size{0, 0};
    const int radius = F.Rounded ? 3 : 0;
    TRect r2 = R;
    TRect ar;
    if (F.DropDownButton) {
        if (F.DropDownPosition == dpRight) {
            r2.Right -= 14;
            ar = TRect(R.Right - 14, R.Top, R.Right, R.Bottom);
        } else {
            r2.Bottom -= 14;
            ar = TRect(R.Left, R.Bottom - 14, R.Right, R.Bottom);
        }
    }
    int K = r2.Width(), N = r2.Height();
    const int S = F.Spacing;
    TGPGraphics g(Canvas->GetHandle());

    const bool background = !F.NoBackground || F.DroppedDown || F.DownChecked;
    if (!F.SizeOnly && background) {
        int h = (R.Bottom - R.Top) / 2;
        if (F.DropDownButton && F.StateColours && F.DropDownSplit) {
            TRect mainLower, mainUpper, arrowLower, arrowUpper;
            bool right = F.DropDownPosition == dpRight;
            if (right) {
                mainLower = TRect(R.Left, R.Top + h - 1, R.Right - 12, R.Bottom);
                mainUpper = TRect(R.Left, R.Top, R.Right - 12, R.Bottom - h);
                arrowLower = TRect(R.Right - 12, R.Top + h - 1, R.Right, R.Bottom);
                arrowUpper = TRect(R.Right - 12, R.Top, R.Right, R.Bottom - h);
            } else {
                int k = (R.Bottom - R.Top - 12) / 2;
                mainLower = TRect(R.Left, R.Top + k - 1, R.Right, R.Bottom - 12);
                mainUpper = TRect(R.Left, R.Top, R.Right, R.Bottom - 12 - k);
                arrowUpper = TRect(R.Left, R.Bottom - 12, R.Right, R.Bottom);
            }
            if (F.HotPart == 2) {
                FillGlowHalf(&g, mainLower, F.ColorMirrorTo, F.ColorMirror, F.GradientMirror, false);
                FillGlowHalf(&g, mainUpper, F.Color, F.ColorTo, F.Gradient, true);
                if (!F.TranspHover) {
                    FillGlowHalf(&g, arrowUpper, AdjustBrightness(F.Color, -10), AdjustBrightness(F.ColorTo, -10),
                                 F.Gradient, true);
                    if (right)
                        FillGlowHalf(&g, arrowLower, AdjustBrightness(F.ColorMirrorTo, -10),
                                     AdjustBrightness(F.ColorMirror, -10), F.GradientMirror, false);
                }
            } else {
                if (!F.TranspHover) {
                    FillGlowHalf(&g, mainLower, AdjustBrightness(F.ColorMirrorTo, -10),
                                 AdjustBrightness(F.ColorMirror, -10), F.GradientMirror, false);
                    FillGlowHalf(&g, mainUpper, AdjustBrightness(F.Color, -10), AdjustBrightness(F.ColorTo, -10),
                                 F.Gradient, true);
                }
                FillGlowHalf(&g, arrowUpper, F.Color, F.ColorTo, ggRadial, true);
                if (right) FillGlowHalf(&g, arrowLower, F.ColorMirrorTo, F.ColorMirror, F.GradientMirror, false);
            }
        } else {
            FillGlowHalf(&g, TRect(R.Left, R.Top + h - 1, R.Right, R.Bottom), F.ColorMirrorTo, F.ColorMirror,
                         F.GradientMirror, false);
            FillGlowHalf(&g, TRect(R.Left, R.Top, R.Right, R.Bottom - h), F.Color, F.ColorTo, F.Gradient, true);
        }
    }
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    if (!F.SizeOnly && background && F.BorderSingle && F.BorderColor != clNone) {
        int x = R.Left, y = R.Top, w = R.Right - 1, hh = R.Bottom - 1;
        switch (F.Position) {
        case bpStandalone: DrawStandaloneBorder(&g, F.BorderColor, x, y, w, hh, radius); break;
        case bpLeft: DrawLeftBorder(&g, F.BorderColor, x, y, w, hh, radius); break;
        case bpMiddle: DrawMiddleBorder(&g, F.BorderColor, x, y, w, hh, radius, F.MouseEnter || F.DownChecked); break;
        case bpRight: DrawRightBorder(&g, F.BorderColor, x, y, w, hh, radius, F.MouseEnter || F.DownChecked); break;
        }
    }
    if (!F.SizeOnly && F.Focus) {
        DrawStandaloneBorder(&g, RGB(137, 173, 228), R.Left + 1, R.Top + 1, R.Right - 3, R.Bottom - 3, radius);
        DrawDottedRoundRect(&g, RGB(128, 128, 128), R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5, radius);
    }

    // Glyph box.
    bool usableGlyph = F.Glyph && !F.Glyph->GetEmpty() && F.Glyph->GetWidth() > 1 && F.Glyph->GetHeight() > 1;
    bool hasPicture = F.Picture && !F.Picture->GetEmpty();
    if (hasPicture && F.Picture->GetWidth() == 0) F.Picture->GetImageSizes();
    bool hasImage = F.Images && F.ImageIndex >= 0;
    int GW = 0, GH = 0;
    if (usableGlyph) {
        GW = F.Glyph->GetWidth();
        GH = F.Glyph->GetHeight();
    } else if (hasPicture) {
        GW = F.Picture->GetWidth();
        GH = F.Picture->GetHeight();
    } else if (hasImage) {
        GW = F.Images->GetWidth();
        GH = F.Images->GetHeight();
    }
    const bool forced = F.ForcedSize.cx > 0 && F.ForcedSize.cy > 0;
    if (forced && (usableGlyph || hasPicture || hasImage)) {
        GW = F.ForcedSize.cx;
        GH = F.ForcedSize.cy;
    }
    String caption = F.Caption.empty() ? F.WideCaption : F.Caption;
    const bool hasCaption = !caption.empty();
    if (F.DrawCaption && hasCaption) {
        if (GW > 0 && IsLeftRightLayout(F.Layout)) GW += S;
        if (GH > 0 && (F.Layout == blGlyphTop || F.Layout == blGlyphTopAdjusted)) GH += S;
    }
    size = TSize{GW, GH};
    int GX = 0, GY = 0;
    int textBottom = N / 2 + 8;
    if (hasCaption) {
        caption = ReplaceLineBreakMarks(caption, forced);
        Canvas->GetFont()->Assign(F.Font);
        const bool smooth = F.AntiAlias != aaNone && IsTrueTypeFont(Canvas);
        TGPRectF lr = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(K),
                                static_cast<float>(N));
        if (F.SizeOnly) lr = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), 4096, 4096);
        String notes;
        if (F.Notes && F.Notes->GetCount() > 0) {
            for (int i = 0; i < F.Notes->GetCount(); ++i) {
                if (i > 0) notes += L"\r\n";
                notes += F.Notes->Get(i);
            }
        }
        double TW = 0, TH = 0, NW = 0, NH = 0, TBx = lr.X;
        TGPRectF textRect{};
        StringAlignment align = F.Layout == blGlyphLeftAdjusted    ? StringAlignmentNear
                                : F.Layout == blGlyphRightAdjusted ? StringAlignmentFar
                                                                   : StringAlignmentCenter;
        StringAlignment lineAlign = F.Layout == blGlyphTopAdjusted      ? StringAlignmentNear
                                    : F.Layout == blGlyphBottomAdjusted ? StringAlignmentFar
                                                                        : StringAlignmentCenter;
        if (smooth) {
            TFaceFont font(g, F.Font);
            TGPStringFormat fmt(F.WordWrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
            fmt.SetAlignment(align);
            fmt.SetLineAlignment(lineAlign);
            fmt.SetHotkeyPrefix(HotkeyPrefixShow);
            fmt.SetTrimming(F.Trimming);
            g.SetTextRenderingHint(F.AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                               : TextRenderingHintAntiAlias);
            TGPRectF tb{};
            g.MeasureString(caption.c_str(), static_cast<int32_t>(caption.size()), font.GPFont, lr, &fmt, tb);
            // The box is where the aligned text lies in the layout rectangle;
            // a measurement that reports it at the rectangle's corner is
            // moved there.
            if (!F.SizeOnly && tb.X == lr.X && tb.Width < lr.Width) {
                if (align == StringAlignmentCenter) tb.X = lr.X + (lr.Width - tb.Width) / 2;
                if (align == StringAlignmentFar) tb.X = lr.X + lr.Width - tb.Width;
            }
            if (!F.SizeOnly && tb.Y == lr.Y && tb.Height < lr.Height) {
                if (lineAlign == StringAlignmentCenter) tb.Y = lr.Y + (lr.Height - tb.Height) / 2;
                if (lineAlign == StringAlignmentFar) tb.Y = lr.Y + lr.Height - tb.Height;
            }
            TW = tb.Width;
            TH = tb.Height;
            TBx = tb.X;
            textBottom = Rnd(tb.Y + TH);
            if (GW > 0) lr.Width -= static_cast<float>(GW + S);
            if (!notes.empty() && F.NotesFont) {
                TFaceFont nfont(g, F.NotesFont);
                TGPRectF nb{};
                g.MeasureString(notes.c_str(), static_cast<int32_t>(notes.size()), nfont.GPFont, lr, &fmt, nb);
                NW = nb.Width;
                NH = nb.Height;
            }
            if (F.SizeOnly) {
                int tw = Rnd(TW), th = Rnd(TH), nw = Rnd(NW), nh = Rnd(NH);
                if (F.Layout == blGlyphTop || F.Layout == blGlyphBottom || F.Layout == blGlyphTopAdjusted ||
                    F.Layout == blGlyphBottomAdjusted)
                    return TSize{std::max(GW + S, tw + S), th + GH + S};
                return TSize{std::max(tw, nw) + GW + S, std::max(GH + S, th + S + nh)};
            }
            if (!F.WordWrap)
                lr = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(K),
                               static_cast<float>(N));
        } else {
            Canvas->GetFont()->Assign(F.Font);
            RECT cr{static_cast<LONG>(lr.X), static_cast<LONG>(lr.Y), static_cast<LONG>(lr.X + 2),
                    static_cast<LONG>(lr.Y + lr.Height)};
            UINT flags = DT_CALCRECT;
            if (F.WordWrap) {
                flags |= DT_WORDBREAK;
                cr.right = static_cast<LONG>(lr.X + lr.Width);
            } else {
                flags |= DT_SINGLELINE;
            }
            int hgt = DrawTextW(Canvas->GetHandle(), caption.c_str(), -1, &cr, flags);
            TW = cr.right - cr.left;
            TH = hgt - 0;
            textBottom = (Rnd(lr.Height) + hgt) / 2;
            if (!notes.empty() && F.NotesFont) {
                Canvas->GetFont()->Assign(F.NotesFont);
                RECT nr{static_cast<LONG>(lr.X), static_cast<LONG>(lr.Y), static_cast<LONG>(lr.X + lr.Width),
                        static_cast<LONG>(lr.Y + lr.Height)};
                int nh = DrawTextW(Canvas->GetHandle(), notes.c_str(), -1, &nr, DT_CALCRECT | DT_WORDBREAK);
                NW = nr.right - nr.left;
                NH = nh;
                Canvas->GetFont()->Assign(F.Font);
            }
            TBx = F.Layout == blGlyphLeft ? (K - TW - GW) / 2 : lr.X;
            if (F.SizeOnly) {
                int tw = Rnd(TW), th = Rnd(TH);
                if (F.Layout == blGlyphTop || F.Layout == blGlyphBottom || F.Layout == blGlyphTopAdjusted ||
                    F.Layout == blGlyphBottomAdjusted)
                    return TSize{std::max(GW + S, tw + S), th + GH + S};
                if (F.Layout == blGlyphLeftAdjusted)
                    return TSize{std::max(tw, Rnd(NW)) + GW + S, std::max(GH + S, th + S + Rnd(NH))};
                return TSize{tw + GW + S, std::max(GH + S, th + S)};
            }
        }

        // Placement of glyph and text.
        auto centreX = [&] { return std::max(0, (K - GW) / 2) + R.Left; };
        auto centreY = [&] { return std::max(0, (N - GH) / 2) + R.Top; };
        textRect = lr;
        switch (F.Layout) {
        case blGlyphLeft:
        case blGlyphLeftAdjusted:
            textRect.X = static_cast<float>(R.Left + 2 + GW);
            textRect.Width = static_cast<float>(K - 2 - GW);
            GX = std::max(2, Rnd(TBx - GW / 2));
            GY = centreY();
            break;
        case blGlyphTop:
        case blGlyphTopAdjusted:
            textRect.Y = static_cast<float>(R.Top + GH);
            textRect.Height = static_cast<float>(N - 2 - GH);
            GX = centreX();
            if (F.Layout == blGlyphTop)
                GY = Rnd(textRect.Y) - GH + std::max(0, Rnd(textRect.Height - TH) / 2) - (smooth ? 0 : 4);
            else
                GY = Rnd(textRect.Y) - GH;
            GY = std::max(2, GY);
            break;
        case blGlyphRight:
            textRect.X = 2;
            textRect.Width = static_cast<float>(K - 4 - GW);
            GX = Rnd(TW) + std::max(0, Rnd(textRect.Width - TW) / 2) + 4;
            if (GX > K - GW) GX = K - GW - 2;
            GX += S;
            GY = centreY();
            break;
        case blGlyphRightAdjusted:
            textRect.X = 2;
            textRect.Width = static_cast<float>(K - 4 - GW);
            GX = K - GW - 2 + S;
            GY = centreY();
            break;
        case blGlyphBottom:
            textRect.Y = 2;
            textRect.Height = static_cast<float>(N - 2 - GH);
            GX = centreX();
            GY = std::max(0, Rnd(textRect.Height - TH) / 2) + (smooth ? Rnd(TH + 2) : Rnd(TH + 5));
            if (GY > N - GH) GY = N - GH - 2;
            break;
        case blGlyphBottomAdjusted:
            textRect.Y = 2;
            textRect.Height = static_cast<float>(smooth ? N - 2 - GH : N - 4 - GH);
            GX = centreX();
            if (smooth) {
                GY = N / 2 + Rnd(TH + 2);
                if (GY > N - GH) GY = N - GH - 2;
            } else {
                GY = N - GH - 2;
            }
            break;
        }
        if (F.OverlappedText) {
            textRect = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
                                 static_cast<float>(R.Bottom));
            if (F.DrawPic && usableGlyph) Canvas->Draw(GX, GY, F.Glyph);
        }
        if (F.DrawCaption) {
            if (smooth) {
                TFaceFont font(g, F.Font);
                TGPStringFormat fmt(F.WordWrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
                fmt.SetAlignment(align);
                fmt.SetLineAlignment(notes.empty() ? lineAlign : StringAlignmentNear);
                fmt.SetHotkeyPrefix(HotkeyPrefixShow);
                fmt.SetTrimming(F.Trimming);
                TColor tc = F.Enabled ? F.Font->GetColor() : RGB(128, 128, 128);
                TGPSolidBrush brush(OpaqueArgbFromColor(tc));
                if (!notes.empty())
                    textRect.Y += static_cast<float>(((textRect.Height - Rnd(TH)) - Rnd(NH)) / 2);
                textRect.X -= 1;
                g.DrawString(caption, -1, font.GPFont, textRect, &fmt, &brush);
                if (!notes.empty() && F.NotesFont) {
                    textRect.Y += static_cast<float>(Rnd(TH));
                    TFaceFont nfont(g, F.NotesFont);
                    TGPSolidBrush nbrush(OpaqueArgbFromColor(F.NotesFont->GetColor()));
                    g.DrawString(notes, -1, nfont.GPFont, textRect, &fmt, &nbrush);
                }
            } else {
                RECT tr{Rnd(textRect.X), Rnd(textRect.Y), Rnd(textRect.X + textRect.Width),
                        Rnd(textRect.Y + textRect.Height)};
                SetBkMode(Canvas->GetHandle(), TRANSPARENT);
                UINT flags = F.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
                switch (F.Layout) {
                case blGlyphLeft:
                case blGlyphRight:
                case blGlyphBottom: flags |= DT_CENTER | DT_VCENTER; break;
                case blGlyphTop:
                case blGlyphTopAdjusted: flags |= DT_CENTER; break;
                case blGlyphRightAdjusted: flags |= DT_RIGHT | DT_VCENTER; break;
                case blGlyphBottomAdjusted: flags |= DT_CENTER | DT_BOTTOM; break;
                case blGlyphLeftAdjusted:
                    tr.left += 2;
                    if (notes.empty())
                        flags |= DT_VCENTER;
                    else
                        tr.top = (tr.bottom - tr.top - Rnd(TH) - Rnd(NH)) / 2;
                    break;
                }
                Canvas->GetFont()->Assign(F.Font);
                if (!F.Enabled) Canvas->GetFont()->SetColor(RGB(128, 128, 128));
                SetTextColor(Canvas->GetHandle(), ColorToRGB(Canvas->GetFont()->GetColor()));
                HDC dc = Canvas->GetHandle();
                if (F.WordWrap) {
                    RECT calc = tr;
                    int h = DrawTextW(dc, caption.c_str(), -1, &calc, flags | DT_CALCRECT);
                    switch (F.Layout) {
                    case blGlyphTop: tr.top = GY + GH; break;
                    case blGlyphTopAdjusted: break;
                    case blGlyphBottomAdjusted: tr.top = tr.bottom - h; break;
                    default: tr.top = tr.top + (tr.bottom - tr.top - h) / 2; break;
                    }
                }
                DrawTextW(dc, caption.c_str(), -1, &tr, flags);
                if (!notes.empty() && F.NotesFont) {
                    tr.top += Rnd(TH);
                    tr.bottom = tr.top + Rnd(NH);
                    Canvas->GetFont()->Assign(F.NotesFont);
                    SetTextColor(Canvas->GetHandle(), ColorToRGB(F.NotesFont->GetColor()));
                    DrawTextW(Canvas->GetHandle(), notes.c_str(), -1, &tr, flags);
                }
            }
        }
    } else if (F.SizeOnly) {
        return size;
    }

    // Glyph.
    if (F.DropDownButton) {
        if (F.DropDownPosition == dpRight)
            K -= 8;
        else
            N -= 8;
    }
    if (F.DrawPic && !F.OverlappedText) {
        if (!hasCaption) {
            GX = R.Left + std::max(0, (K - GW) / 2);
            GY = R.Top + std::max(0, (N - GH) / 2);
        }
        if (usableGlyph) {
            if (forced) {
                F.Glyph->SetTransparent(true);
                Canvas->StretchDraw(TRect(GX, GY, GX + GW, GY + GH), F.Glyph);
            } else {
                Canvas->Draw(GX, GY, F.Glyph);
            }
        } else if (hasPicture) {
            // A picture whose memory cannot be had is skipped: the rest of
            // the face still paints.
            if (forced)
                DrawPictureStretched(&g, Canvas, TRect(GX, GY, GX + GW, GY + GH), F.Picture);
            else if (!hasCaption && F.Icon && !F.Icon->GetEmpty())
                DrawIconEx(Canvas->GetHandle(), GX, GY, F.Icon->GetHandle(), GW, GH, 0, nullptr, DI_NORMAL);
            else
                DrawPictureAt(&g, TPoint(GX, GY), F.Picture);
        } else if (F.ImageIndex != -1 && F.Images) {
            if (!hasCaption) {
                GX = R.Left + std::max(0, (K - F.Images->GetWidth()) / 2);
                GY = R.Top + std::max(0, (N - F.Images->GetHeight()) / 2);
            }
            TWinControl* parent = Control ? Control->GetParent() : nullptr;
            TAdvContainerRole role;
            if (parent && ContainerRoleOf(parent, role) && role == crQuickAccessToolBar)
                DrawImageKeyed(&g, TPoint(GX, GY), F.Images, F.ImageIndex, F.EnabledImage);
            else
                F.Images->Draw(Canvas, GX, GY, F.ImageIndex, F.EnabledImage);
        }
    }

    // Drop-down part.
    if (F.DropDownButton) {
        if (F.StateColours && F.DropDownSplit) {
            Canvas->GetPen()->SetColor(F.BorderColor);
            if (F.DropDownPosition == dpRight) {
                Canvas->MoveTo(ar.Left, ar.Top);
                Canvas->LineTo(ar.Left, ar.Bottom);
            } else {
                Canvas->MoveTo(ar.Left, ar.Top);
                Canvas->LineTo(ar.Right, ar.Top);
            }
        }
        int x = ar.Left + (ar.Width() - 5) / 2;
        int y = (F.DropDownPosition == dpBottom || !hasCaption) ? ar.Top + (ar.Height() - 3) / 2 + 1 : textBottom - 8;
        TColor c = F.Enabled ? clBlack : RGB(128, 128, 128);
        if (F.OnGlassQAT || (TabsOnGlassFlag() && Win7ScenicRibbonFlag()))
            DrawGlassDropArrow(Canvas, TPoint(x, y), c);
        else
            DrawDropArrow(Canvas, TPoint(x, y), c, clWhite, F.ArrowDown);
    }
    return size;
}

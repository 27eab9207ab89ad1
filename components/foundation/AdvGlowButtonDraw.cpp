// The glow button's drawing: colour routines, the face halves, borders,
// arrows, pictures, and the face painter that draws or measures a face.
#include "AdvGlowButton.h"

#include "AdvSharedDraw.h"
#include "Forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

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
    // Only system colours are resolved: clNone has no system-colour bit, so
    // its low three bytes count and a clNone end is white.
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

namespace {

// FillGlowHalf with its brushes laid over R and only Area of R filled: what
// is filled has the pixels of the whole fill (a brush's colour at a pixel
// depends on the brush alone), and GDI+ computes every pixel it fills, seen
// or not.
void FillGlowHalfIn(TGPGraphics* Graphics, const TRect& R, const TRect& Area, TColor First, TColor Second,
                    TGDIPGradient Kind, bool Upper) {
    // With neither end coloured both stay clNone, which fills white (its low
    // three bytes) as every other clNone colour of the face does.
    if (Second == clNone)
        Second = First;
    else if (First == clNone)
        First = Second;
    int w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    const TRect fill(std::max(R.Left, Area.Left), std::max(R.Top, Area.Top), std::min(R.Right, Area.Right),
                     std::min(R.Bottom, Area.Bottom));
    if (fill.Width() <= 0 || fill.Height() <= 0) return;
    const float fx = static_cast<float>(fill.Left), fy = static_cast<float>(fill.Top);
    const float fw = static_cast<float>(fill.Width()), fh = static_cast<float>(fill.Height());
    TGPSolidBrush plain(OpaqueArgbFromColor(Upper ? First : Second));
    Graphics->FillRectangle(&plain, fx, fy, fw, fh);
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
        Graphics->FillRectangle(&brush, fx, fy, fw, fh);
    } else {
        TGPLinearGradientBrush brush(GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top),
                                               static_cast<float>(w), static_cast<float>(h)),
                                     OpaqueArgbFromColor(First), OpaqueArgbFromColor(Second),
                                     static_cast<LinearGradientMode>(static_cast<int>(Kind)));
        Graphics->FillRectangle(&brush, fx, fy, fw, fh);
    }
}

}  // namespace

void FillGlowHalf(TGPGraphics* Graphics, const TRect& R, TColor First, TColor Second, TGDIPGradient Kind,
                  bool Upper) {
    FillGlowHalfIn(Graphics, R, R, First, Second, Kind, Upper);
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

void DrawSeparatorLine(TGPGraphics* Graphics, TColor Color, int X, int Y, int H, bool Scenic) {
    TGPPen pen(OpaqueArgbFromColor(AdjustBrightness(Color, -5)));
    if (Scenic)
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

void DrawLeftBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Scenic) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    TGPGraphicsPath path;
    float r = static_cast<float>(Radius), r2 = 2 * r;
    path.AddLine(static_cast<float>(X + W), static_cast<float>(Y + H), X + r, static_cast<float>(Y + H));
    if (Radius > 0) path.AddArc(static_cast<float>(X), Y + H - r2, r2, r2, 90, 90);
    path.AddLine(static_cast<float>(X), Y + H - r, static_cast<float>(X), Y + r);
    if (Radius > 0) path.AddArc(static_cast<float>(X), static_cast<float>(Y), r2, r2, 180, 90);
    path.AddLine(X + r, static_cast<float>(Y), static_cast<float>(X + W), static_cast<float>(Y));
    Graphics->DrawPath(&pen, &path);
    DrawSeparatorLine(Graphics, Color, X + W, Y, H, Scenic);
}

void DrawMiddleBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int, bool Hot, bool Scenic) {
    TGPPen pen(OpaqueArgbFromColor(Color));
    Graphics->DrawLine(&pen, static_cast<float>(X - 1), static_cast<float>(Y), static_cast<float>(X + W),
                       static_cast<float>(Y));
    Graphics->DrawLine(&pen, static_cast<float>(X - 1), static_cast<float>(Y + H), static_cast<float>(X + W),
                       static_cast<float>(Y + H));
    DrawSeparatorLine(Graphics, Color, X + W, Y, H, Scenic);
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
        : TGPStreamImage(Bytes->Memory(), static_cast<size_t>(Bytes->GetSize()), AsBitmap) {}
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

// Whether a caption in the canvas's font is drawn with GDI+: a TrueType font
// of a face the screen lists. A face that is not installed is drawn by the
// system's text drawing, in the face the system puts in its place.
bool IsSmoothFont(TCanvas* Canvas) {
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(Canvas->GetHandle(), &tm)) return false;
    if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE)) return false;
    return Screen && Screen->GetFonts()->IndexOf(Canvas->GetFont()->GetName()) >= 0;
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

// The text GDI+ is handed: a line feed breaks its line there, and the
// carriage return of a line feed and carriage return pair (a line break
// mark's) would be drawn as a missing character at the next line's start.
String WithoutPairedReturns(const String& S) {
    String out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i)
        if (!(S[i] == L'\r' && i > 0 && S[i - 1] == L'\n')) out += S[i];
    return out;
}

bool IsLeftRightLayout(TButtonLayout L) {
    return L == blGlyphLeft || L == blGlyphRight || L == blGlyphLeftAdjusted || L == blGlyphRightAdjusted;
}

}  // namespace

namespace {

// Where a face's parts go, worked out step by step while the face is drawn
// or measured.
struct TFacePlan {
    int Radius = 0;         // of the rounded border
    TRect ArrowRect;        // the drop-down part
    int K = 0, N = 0;       // width and height of the face without it
    int S = 0;              // spacing
    bool UsableGlyph = false, HasPicture = false, HasImage = false, Forced = false;
    int GW = 0, GH = 0;     // the glyph box
    int GX = 0, GY = 0;     // where the glyph goes
    String Caption, Notes;
    bool HasCaption = false;
    bool Smooth = false;    // drawn by GDI+ rather than GDI
    double TW = 0, TH = 0;  // the caption's size
    double NW = 0, NH = 0;  // the notes' size
    double TBx = 0;         // the left of the aligned caption
    int TextBottom = 0;
    TGPRectF LayoutRect{}, TextRect{};
    StringAlignment Align = StringAlignmentCenter, LineAlign = StringAlignmentCenter;
    TRect Visible;          // what shows of the device (its clip box)
};

// The drop-down part at the right or the bottom, and the rest.
TFacePlan PlanFaceAreas(const TRect& R, const TGlowFace& F) {
    TFacePlan p;
    p.Radius = F.Rounded ? 3 : 0;
    TRect rest = R;
    if (F.DropDownButton) {
        if (F.DropDownPosition == dpRight) {
            rest.Right -= 14;
            p.ArrowRect = TRect(R.Right - 14, R.Top, R.Right, R.Bottom);
        } else {
            rest.Bottom -= 14;
            p.ArrowRect = TRect(R.Left, R.Bottom - 14, R.Right, R.Bottom);
        }
    }
    p.K = rest.Width();
    p.N = rest.Height();
    p.S = F.Spacing;
    return p;
}

// The halves of a split drop-down button: the part the pointer is not over
// is darker, and a transparent hover look leaves it out.
void FillSplitHalves(TGPGraphics* G, const TRect& R, const TGlowFace& F, const TRect& Visible) {
    int h = (R.Bottom - R.Top) / 2;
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
    auto fill = [G, &Visible](const TRect& Half, TColor First, TColor Second, TGDIPGradient Kind, bool Upper) {
        FillGlowHalfIn(G, Half, Visible, First, Second, Kind, Upper);
    };
    if (F.HotPart == 2) {
        fill(mainLower, F.ColorMirrorTo, F.ColorMirror, F.GradientMirror, false);
        fill(mainUpper, F.Color, F.ColorTo, F.Gradient, true);
        if (!F.TranspHover) {
            fill(arrowUpper, AdjustBrightness(F.Color, -10), AdjustBrightness(F.ColorTo, -10), F.Gradient, true);
            if (right)
                fill(arrowLower, AdjustBrightness(F.ColorMirrorTo, -10), AdjustBrightness(F.ColorMirror, -10),
                     F.GradientMirror, false);
        }
    } else {
        if (!F.TranspHover) {
            fill(mainLower, AdjustBrightness(F.ColorMirrorTo, -10), AdjustBrightness(F.ColorMirror, -10),
                 F.GradientMirror, false);
            fill(mainUpper, AdjustBrightness(F.Color, -10), AdjustBrightness(F.ColorTo, -10), F.Gradient, true);
        }
        fill(arrowUpper, F.Color, F.ColorTo, ggRadial, true);
        if (right) fill(arrowLower, F.ColorMirrorTo, F.ColorMirror, F.GradientMirror, false);
    }
}

void FillFaceHalves(TGPGraphics* G, const TRect& R, const TGlowFace& F, const TRect& Visible) {
    if (F.DropDownButton && F.StateColours && F.DropDownSplit) {
        FillSplitHalves(G, R, F, Visible);
        return;
    }
    int h = (R.Bottom - R.Top) / 2;
    FillGlowHalfIn(G, TRect(R.Left, R.Top + h - 1, R.Right, R.Bottom), Visible, F.ColorMirrorTo, F.ColorMirror,
                   F.GradientMirror, false);
    FillGlowHalfIn(G, TRect(R.Left, R.Top, R.Right, R.Bottom - h), Visible, F.Color, F.ColorTo, F.Gradient, true);
}

// The border of the face's place in a row (antialiased).
void DrawFaceBorder(TGPGraphics* G, const TRect& R, const TGlowFace& F, int Radius) {
    int x = R.Left, y = R.Top, w = R.Right - 1, hh = R.Bottom - 1;
    switch (F.Position) {
    case bpStandalone: DrawStandaloneBorder(G, F.BorderColor, x, y, w, hh, Radius); break;
    case bpLeft: DrawLeftBorder(G, F.BorderColor, x, y, w, hh, Radius, F.Ribbon.Scenic); break;
    case bpMiddle: DrawMiddleBorder(G, F.BorderColor, x, y, w, hh, Radius, F.MouseEnter || F.DownChecked, F.Ribbon.Scenic); break;
    case bpRight: DrawRightBorder(G, F.BorderColor, x, y, w, hh, Radius, F.MouseEnter || F.DownChecked); break;
    }
}

// The halves, the border and the focus frame. Graphics is left antialiased.
void PaintFaceBackground(TGPGraphics* G, const TRect& R, const TGlowFace& F, int Radius, const TRect& Visible) {
    const bool background = !F.NoBackground || F.DroppedDown || F.DownChecked;
    if (!F.SizeOnly && background) FillFaceHalves(G, R, F, Visible);
    G->SetSmoothingMode(SmoothingModeAntiAlias);
    if (!F.SizeOnly && background && F.BorderSingle) DrawFaceBorder(G, R, F, Radius);
    if (!F.SizeOnly && F.Focus) {
        DrawStandaloneBorder(G, RGB(137, 173, 228), R.Left + 1, R.Top + 1, R.Right - 3, R.Bottom - 3, Radius);
        DrawDottedRoundRect(G, RGB(128, 128, 128), R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5, Radius);
    }
}

// The glyph box (the glyph bitmap's, the picture's or the images' size; the
// forced size where one is given), with the spacing to a caption beside or
// below it; returns it as the size of a face without a caption.
TSize PlanGlyphBox(TFacePlan& P, const TGlowFace& F) {
    P.UsableGlyph = F.Glyph && !F.Glyph->GetEmpty() && F.Glyph->GetWidth() > 1 && F.Glyph->GetHeight() > 1;
    P.HasPicture = F.Picture && !F.Picture->GetEmpty();
    if (P.HasPicture && F.Picture->GetWidth() == 0) F.Picture->GetImageSizes();
    P.HasImage = F.Images && F.ImageIndex >= 0;
    if (P.UsableGlyph) {
        P.GW = F.Glyph->GetWidth();
        P.GH = F.Glyph->GetHeight();
    } else if (P.HasPicture) {
        P.GW = F.Picture->GetWidth();
        P.GH = F.Picture->GetHeight();
    } else if (P.HasImage) {
        P.GW = F.Images->GetWidth();
        P.GH = F.Images->GetHeight();
    }
    P.Forced = F.ForcedSize.cx > 0 && F.ForcedSize.cy > 0;
    // An image list's image is drawn at its own size, so its box keeps it.
    if (P.Forced && (P.UsableGlyph || P.HasPicture)) {
        P.GW = F.ForcedSize.cx;
        P.GH = F.ForcedSize.cy;
    }
    P.Caption = F.Caption.empty() ? F.WideCaption : F.Caption;
    P.HasCaption = !P.Caption.empty();
    if (F.DrawCaption && P.HasCaption) {
        if (P.GW > 0 && IsLeftRightLayout(F.Layout)) P.GW += P.S;
        if (P.GH > 0 && (F.Layout == blGlyphTop || F.Layout == blGlyphTopAdjusted)) P.GH += P.S;
    }
    P.TextBottom = P.N / 2 + 8;
    return TSize{P.GW, P.GH};
}

bool IsTopBottomLayout(TButtonLayout L) {
    return L == blGlyphTop || L == blGlyphBottom || L == blGlyphTopAdjusted || L == blGlyphBottomAdjusted;
}

// The system's word break (GDI's and GDI+'s) measures the rest of the text
// for every line it makes, so a text of many lines costs the square of its length. A face
// shows no more lines than its height holds, and no line more characters
// than it has pixels (a word wider than the line is cut at its edge): a
// wrapped text longer than that is handed over only that far, to the end of
// the word it stops in. A text that fits is handed over whole.
String ShowableText(const String& Text, long Width, long Height, long LineHeight) {
    const size_t lineHeight = static_cast<size_t>(std::max<long>(1, LineHeight));
    const size_t lines = static_cast<size_t>(std::max<long>(0, Height)) / lineHeight + 2;
    const size_t perLine = static_cast<size_t>(std::max<long>(0, Width)) + 2;
    const size_t limit = lines * perLine;
    if (Text.size() <= limit) return Text;
    size_t end = limit;
    const size_t wordEnd = std::min(Text.size(), limit + perLine);
    while (end < wordEnd && Text[end] != L' ' && Text[end] != L'\r' && Text[end] != L'\n' && Text[end] != L'\t') ++end;
    return Text.substr(0, end);
}

size_t longCaption = 2048;

// Whether a wrapped text is long enough to be walked a few lines at a time
// rather than handed over whole: a few hundred words cost the system's word
// break little, more cost it the square of their length.
bool IsLongText(const String& Text) { return Text.size() > longCaption; }

// How many lines of LineHeight lie whole within Height: the largest k with
// k * LineHeight <= Height. A float times a count is exact in a double, so
// the count is the same in every build (a float sum kept in an x87 register
// is not rounded as one kept in memory).
size_t LinesWithin(float Height, float LineHeight) {
    if (!(LineHeight > 0) || !(Height >= 0)) return 0;
    const double height = Height, lh = LineHeight;
    size_t k = static_cast<size_t>(std::min(height / lh, 1e9));
    while (k > 0 && static_cast<double>(k) * lh > height) --k;
    while (static_cast<double>(k + 1) * lh <= height) ++k;
    return k;
}

// The height of a line of Font's text as GDI+ lays it out.
float SmoothLineHeight(TGPGraphics& G, const TGPFont* Font) {
    TGPStringFormat fmt(Gdiplus::StringFormatFlagsLineLimit);
    TGPRectF box{};
    G.MeasureString(L"A", 1, Font, GPRectFOf(0, 0, 4096, 4096), &fmt, box);
    return box.Height > 0 ? box.Height : 1;
}

// Walks the lines GDI+ makes of Text from Start in a rectangle at (X, Y) of
// Width with Fmt, up to MaxLines of them, a few at a time, handing Take each
// few (where they start, how many they are, the box GDI+ measured), and moves
// Start to the first line after them. A line's wrapping depends only on the
// text from its start, so GDI+ is asked how much of a window of the text
// fills a few lines: a window ending inside those lines (all of it fitted, or
// fewer lines filled) is doubled. Every window holds a few lines, so the whole
// walk costs the text's length. Returns the count of lines walked.
template <class TakeLines>
size_t WalkSmoothLines(TGPGraphics& G, const TGPFont* Font, const String& Text, const TGPStringFormat& Fmt, float X,
                       float Y, float Width, float LineHeight, size_t& Start, size_t MaxLines, TakeLines Take) {
    constexpr size_t kChunk = 8;
    size_t counted = 0;
    size_t window = kChunk * 16;
    while (Start < Text.size() && counted < MaxLines) {
        const size_t want = std::min(kChunk, MaxLines - counted);
        const size_t len = std::min(window, Text.size() - Start);
        const TGPRectF rect = GPRectFOf(X, Y, Width, LineHeight * (static_cast<float>(want) + 0.5f));
        int32_t fitted = 0, filled = 0;
        TGPRectF box{};
        G.MeasureString(Text.c_str() + Start, static_cast<int32_t>(len), Font, rect, &Fmt, box, &fitted, &filled);
        const bool toEnd = Start + len == Text.size();
        if (!toEnd && (static_cast<size_t>(filled) < want || static_cast<size_t>(fitted) >= len)) {
            window *= 2;  // the lines may go on past the window
            continue;
        }
        const size_t lines = static_cast<size_t>(std::max<int32_t>(1, filled));
        Take(Start, lines, box);
        counted += lines;
        // What is fitted ends before the blanks the last line broke at and
        // its line break, which start no line.
        const size_t taken = static_cast<size_t>(std::max<int32_t>(1, fitted));
        Start += taken;
        while (Start < Text.size() && Text[Start] == L' ') ++Start;
        if (Start < Text.size() && Text[Start] == L'\r') ++Start;
        if (Start < Text.size() && Text[Start] == L'\n') ++Start;
        window = std::max(kChunk * 16, taken + taken / 4 + 64);  // the next few lines are likely as long
    }
    return counted;
}

// Counts the lines GDI+ makes of Text from Start in Width, up to MaxLines of
// them, and moves Start to the first line after them; Chunks, when given,
// gets where each few lines start and how many they are.
size_t CountSmoothLines(TGPGraphics& G, const TGPFont* Font, const String& Text, float Width, float LineHeight,
                        size_t& Start, size_t MaxLines, std::vector<std::pair<size_t, size_t>>* Chunks = nullptr) {
    TGPStringFormat fmt(Gdiplus::StringFormatFlagsLineLimit);
    fmt.SetHotkeyPrefix(HotkeyPrefixShow);
    return WalkSmoothLines(G, Font, Text, fmt, 0, 0, Width, LineHeight, Start, MaxLines,
                           [Chunks](size_t At, size_t Lines, const TGPRectF&) {
                               if (Chunks) Chunks->emplace_back(At, Lines);
                           });
}

// Measures a long wrapped Text in Rect as GDI+ measures the whole of it
// (the lines from the first on that the rectangle's height holds whole), a
// few lines at a time: the box is as wide as the widest of them and
// as high as they are together.
TGPRectF MeasureShowingLines(TGPGraphics& G, const TGPFont* Font, const String& Text, const TGPRectF& Rect,
                             const TGPStringFormat& Fmt) {
    const float lh = SmoothLineHeight(G, Font);
    const size_t lines = std::max<size_t>(1, LinesWithin(Rect.Height, lh));
    TGPStringFormat fmt(&Fmt);
    fmt.SetFormatFlags(fmt.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
    fmt.SetLineAlignment(StringAlignmentNear);
    TGPRectF box = GPRectFOf(Rect.X, Rect.Y, 0, 0);
    bool any = false;
    size_t start = 0;
    double height = 0;  // the lines' heights are multiples of a float: exact in a double
    WalkSmoothLines(G, Font, Text, fmt, Rect.X, Rect.Y, Rect.Width, lh, start, lines,
                    [&box, &any, &height](size_t, size_t, const TGPRectF& part) {
                        if (part.Width > 0) {
                            const float right = std::max(box.X + box.Width, part.X + part.Width);
                            box.X = any ? std::min(box.X, part.X) : part.X;
                            box.Width = right - box.X;
                            any = true;
                        }
                        height += part.Height;
                    });
    box.Height = static_cast<float>(height);
    return box;
}

// Draws a long wrapped Text in Rect as GDI+ draws the whole of it, handing
// over only the lines that show, a few at a time (GDI+ measures the rest of
// what it is handed for every line). GDI+ offsets the lines by the whole
// text's height (centred or far) and draws, from the first line on, those
// that start within the rectangle's height, unclipped: those are drawn at
// the whole text's offset, its height found from the count of its lines,
// each few with the line after them, so none is taken for the text's end
// (whose blanks GDI+ would keep).
void DrawShowingLines(TGPGraphics& G, const TGPFont* Font, const String& Text, const TGPRectF& Rect,
                      const TGPStringFormat& Fmt, StringAlignment LineAlign, const TGPBrush* Brush,
                      const TRect& Visible) {
    const float lh = SmoothLineHeight(G, Font);
    const size_t drawn = Rect.Height >= 0 ? LinesWithin(Rect.Height, lh) + 1 : 0;
    size_t to = 0;
    std::vector<std::pair<size_t, size_t>> chunks;
    size_t count = CountSmoothLines(G, Font, Text, Rect.Width, lh, to, drawn, &chunks);
    if (count == 0) return;
    if (LineAlign != StringAlignmentNear) {
        size_t rest = to;
        count += CountSmoothLines(G, Font, Text, Rect.Width, lh, rest, SIZE_MAX);
    }
    // Heights and positions as a count times the line height, exact in a
    // double (as the count is), rounded to a float once where GDI+ takes them.
    const double whole = static_cast<double>(count) * lh;
    const double offset = LineAlign == StringAlignmentCenter ? (Rect.Height - whole) / 2
                          : LineAlign == StringAlignmentFar  ? Rect.Height - whole
                                                             : 0;
    TGPStringFormat fmt(&Fmt);
    fmt.SetFormatFlags(fmt.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
    fmt.SetLineAlignment(StringAlignmentNear);
    size_t line = 0;  // the first line of the chunk
    for (size_t i = 0; i < chunks.size(); ++i) {
        const size_t lines = chunks[i].second;
        const float top = static_cast<float>(Rect.Y + offset + static_cast<double>(line) * lh);
        const float height = lh * (static_cast<float>(lines) + 0.5f);
        line += lines;
        // Lines wholly out of sight (a line's glyphs stay within a line's
        // height of its box) are not drawn: GDI+ draws every glyph it is
        // handed, seen or not.
        if (top + height + lh <= static_cast<float>(Visible.Top) || top - lh >= static_cast<float>(Visible.Bottom))
            continue;
        // The chunk and the line after it (up to the next chunk's second line).
        size_t end = Text.size();
        if (i + 1 < chunks.size()) {
            end = chunks[i + 1].first;
            size_t next = end;
            CountSmoothLines(G, Font, Text, Rect.Width, lh, next, 1);
            end = next;
        } else if (to < Text.size()) {
            size_t next = to;
            CountSmoothLines(G, Font, Text, Rect.Width, lh, next, 1);
            end = next;
        }
        G.DrawString(Text.substr(chunks[i].first, end - chunks[i].first), -1, Font,
                     GPRectFOf(Rect.X, top, Rect.Width, height), &fmt, Brush);
    }
}

// The height of DrawText's lines in the font selected into DC.
int GdiLineHeight(HDC DC) {
    TEXTMETRICW tm{};
    GetTextMetricsW(DC, &tm);
    return std::max<int>(1, tm.tmHeight);
}

// The lines DrawText makes of Length characters of Text in Width with Flags
// (a calculating call lays out every line, however high), and the width of
// the widest of them.
size_t GdiLinesOf(HDC DC, const wchar_t* Text, size_t Length, int Width, UINT Flags, int LineHeight, int& Widest) {
    Widest = 0;
    if (Length == 0) return 0;
    RECT r{0, 0, Width, LineHeight};
    const int h = DrawTextW(DC, Text, static_cast<int>(Length), &r, Flags | DT_CALCRECT);
    Widest = r.right - r.left;
    return static_cast<size_t>(std::max(0, h)) / static_cast<size_t>(LineHeight);
}

constexpr size_t kNoLine = static_cast<size_t>(-1);

// Where DrawText's word break starts the line after the one that starts at
// Start in Width; kNoLine where the line holds a prefix mark, whose removal
// the system measures and this does not. A line takes the characters that
// fit up to its line break (a carriage return, a line feed, or a pair of the
// two); one that overflows breaks after the last blank before the first
// character that does not fit, and the blank after a blank it breaks at
// starts no line (centred and right-aligned lines leave a second blank to the
// next line); a word wider than the line goes on to the blank after it.
size_t NextGdiLine(HDC DC, const String& Text, size_t Start, int Width, UINT Flags) {
    const size_t size = Text.size();
    auto isBreak = [&Text](size_t I) { return Text[I] == L'\r' || Text[I] == L'\n'; };
    auto afterBreak = [&](size_t End) {
        if (End >= size) return size;
        size_t next = End + 1;
        if (next < size && isBreak(next) && Text[next] != Text[End]) ++next;
        return next;
    };
    size_t window = 64;
    for (;;) {
        size_t end = Start;  // the line's break, or the window's end
        const size_t limit = std::min(size, Start + window);
        while (end < limit && !isBreak(end)) {
            if (Text[end] == L'&') return kNoLine;
            ++end;
        }
        const bool whole = end < limit || end == size;  // the window holds the line's break or the text's end
        INT fit = 0;
        SIZE extent{};
        if (end > Start && !GetTextExtentExPointW(DC, Text.c_str() + Start, static_cast<int>(end - Start),
                                                  std::max(0, Width), &fit, nullptr, &extent))
            return kNoLine;
        const size_t over = Start + static_cast<size_t>(std::max(0, fit));  // the first that does not fit
        if (over >= end) {
            if (whole) return afterBreak(end);
            window *= 2;  // the line may go on past the window
            continue;
        }
        if (Text[over] == L' ') {
            if ((Flags & (DT_CENTER | DT_RIGHT)) && over > Start && Text[over - 1] == L' ') return over;
            return over + 1;
        }
        size_t blank = over;
        while (blank > Start && Text[--blank] != L' ') {
        }
        if (fit > 0 && (blank != Start || Text[blank] == L' ')) return blank + 1;
        // A word wider than the line: it goes on to the blank after it.
        size_t p = over;
        while (p < size && !isBreak(p) && Text[p] != L' ') ++p;
        if (p < size && Text[p] == L' ') return p + 1;
        return p;
    }
}

// Walks the lines DrawText's word break makes of Text from Start in Width
// with Flags, up to MaxLines of them, a few at a time, handing Take each few
// (where they start, how many they are, the width of the widest), and moves
// Start to the first line after them. Each line is broken as the system
// breaks it (NextGdiLine), and each few are laid out by DrawText itself:
// their count must be the one found, and their widest width is DrawText's.
// The walk costs the text's length, where DrawText handed the whole text
// lays out every line from the rest of the text. Returns false where the
// lines could not be found (the text is then handed over whole), with Start
// and Count where the walk stopped.
template <class TakeLines>
bool WalkGdiLines(HDC DC, const String& Text, int Width, UINT Flags, int LineHeight, size_t& Start,
                  size_t MaxLines, size_t& Count, TakeLines Take) {
    constexpr size_t kChunk = 16;
    Count = 0;
    while (Start < Text.size() && Count < MaxLines) {
        const size_t want = std::min(kChunk, MaxLines - Count);
        size_t end = Start, lines = 0;
        while (lines < want && end < Text.size()) {
            const size_t next = NextGdiLine(DC, Text, end, Width, Flags);
            if (next == kNoLine || next <= end) return false;
            end = next;
            ++lines;
        }
        int widest = 0;
        if (GdiLinesOf(DC, Text.c_str() + Start, end - Start, Width, Flags, LineHeight, widest) != lines) return false;
        Take(Start, lines, widest);
        Count += lines;
        Start = end;
    }
    return true;
}

// Measures a wrapped Text as DrawText's calculating call measures the whole
// of it (every line): the width of the widest line and the height of all.
TSize MeasureGdiLines(HDC DC, const String& Text, int Width, UINT Flags) {
    const int lh = GdiLineHeight(DC);
    int widest = 0;
    size_t start = 0, lines = 0;
    if (WalkGdiLines(DC, Text, Width, Flags, lh, start, SIZE_MAX, lines,
                     [&widest](size_t, size_t, int W) { widest = std::max(widest, W); }))
        return TSize{widest, static_cast<int>(lines) * lh};
    RECT r{0, 0, Width, lh};
    const int h = DrawTextW(DC, Text.c_str(), -1, &r, Flags | DT_CALCRECT);
    return TSize{r.right - r.left, h};
}

// Draws a wrapped Text in Rect as DrawText draws the whole of it, handing
// over the text from the first line in sight on: DrawText lays the lines
// out from the rectangle's top, clips them to it and stops by itself after
// the line that reaches its bottom, so the lines above the device's clip
// box are all that is left out.
void DrawGdiLines(HDC DC, const String& Text, const RECT& Rect, UINT Flags) {
    RECT clip{};
    const int region = GetClipBox(DC, &clip);
    if (region == NULLREGION) return;
    const int lh = GdiLineHeight(DC);
    const int above = region == ERROR ? 0 : std::max(0, static_cast<int>(clip.top - Rect.top));
    size_t start = 0, skipped = 0;
    RECT r = Rect;
    if (!WalkGdiLines(DC, Text, Rect.right - Rect.left, Flags, lh, start, static_cast<size_t>(above / lh), skipped,
                      [](size_t, size_t, int) {})) {
        DrawTextW(DC, Text.c_str(), -1, &r, Flags);
        return;
    }
    if (start >= Text.size()) return;
    r.top = Rect.top + static_cast<int>(skipped) * lh;
    DrawTextW(DC, Text.c_str() + start, static_cast<int>(Text.size() - start), &r, Flags);
}

// The same with the lines as high as Font's characters (GDI+ draws them).
String ShowableText(TFont* Font, const String& Text, float Width, float Height) {
    return ShowableText(Text, Rnd(Width), Rnd(Height), std::abs(Font->GetHeight()));
}

// The caption's string format, as the measure and the drawing use it.
void SetUpCaptionFormat(TGPStringFormat& Fmt, const TFacePlan& P, const TGlowFace& F, StringAlignment LineAlign) {
    Fmt.SetAlignment(P.Align);
    Fmt.SetLineAlignment(LineAlign);
    Fmt.SetHotkeyPrefix(HotkeyPrefixShow);
    Fmt.SetTrimming(F.Trimming);
}

// Measures the caption and notes with GDI+; with SizeOnly, returns the
// face's size.
std::optional<TSize> MeasureSmoothCaption(TGPGraphics& G, TFacePlan& P, const TRect& R, const TGlowFace& F) {
    TFaceFont font(G, F.Font);
    TGPStringFormat fmt(F.WordWrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
    SetUpCaptionFormat(fmt, P, F, P.LineAlign);
    G.SetTextRenderingHint(F.AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit : TextRenderingHintAntiAlias);
    TGPRectF& lr = P.LayoutRect;
    TGPRectF tb{};
    if (F.WordWrap && IsLongText(P.Caption)) {
        tb = MeasureShowingLines(G, font.GPFont, P.Caption, lr, fmt);
    } else {
        G.MeasureString(P.Caption.c_str(), static_cast<int32_t>(P.Caption.size()), font.GPFont, lr, &fmt, tb);
    }
    // The box is where the aligned text lies in the layout rectangle; a
    // measurement that reports it at the rectangle's corner is moved there.
    if (!F.SizeOnly && tb.X == lr.X && tb.Width < lr.Width) {
        if (P.Align == StringAlignmentCenter) tb.X = lr.X + (lr.Width - tb.Width) / 2;
        if (P.Align == StringAlignmentFar) tb.X = lr.X + lr.Width - tb.Width;
    }
    if (!F.SizeOnly && tb.Y == lr.Y && tb.Height < lr.Height) {
        if (P.LineAlign == StringAlignmentCenter) tb.Y = lr.Y + (lr.Height - tb.Height) / 2;
        if (P.LineAlign == StringAlignmentFar) tb.Y = lr.Y + lr.Height - tb.Height;
    }
    P.TW = tb.Width;
    P.TH = tb.Height;
    P.TBx = tb.X;
    P.TextBottom = Rnd(tb.Y + P.TH);
    if (P.GW > 0) lr.Width -= static_cast<float>(P.GW + P.S);
    if (!P.Notes.empty() && F.NotesFont) {
        TFaceFont nfont(G, F.NotesFont);
        TGPRectF nb{};
        const String notes =
            F.WordWrap && IsLongText(P.Notes) ? ShowableText(F.NotesFont, P.Notes, lr.Width, lr.Height) : P.Notes;
        G.MeasureString(notes.c_str(), static_cast<int32_t>(notes.size()), nfont.GPFont, lr, &fmt, nb);
        P.NW = nb.Width;
        P.NH = nb.Height;
    }
    if (F.SizeOnly) {
        int tw = Rnd(P.TW), th = Rnd(P.TH), nw = Rnd(P.NW), nh = Rnd(P.NH);
        if (IsTopBottomLayout(F.Layout)) return TSize{std::max(P.GW + P.S, tw + P.S), th + P.GH + P.S};
        return TSize{std::max(tw, nw) + P.GW + P.S, std::max(P.GH + P.S, th + P.S + nh)};
    }
    if (!F.WordWrap)
        lr = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(P.K),
                       static_cast<float>(P.N));
    return std::nullopt;
}

// Measures the caption and notes with GDI; with SizeOnly, returns the face's
// size.
std::optional<TSize> MeasureGdiCaption(TCanvas* Canvas, TFacePlan& P, const TGlowFace& F) {
    const TGPRectF& lr = P.LayoutRect;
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
    int hgt = 0;
    if (F.WordWrap && IsLongText(P.Caption)) {
        const TSize size = MeasureGdiLines(Canvas->GetHandle(), P.Caption, cr.right - cr.left, DT_WORDBREAK);
        cr.right = cr.left + size.cx;
        hgt = size.cy;
    } else {
        hgt = DrawTextW(Canvas->GetHandle(), P.Caption.c_str(), -1, &cr, flags);
    }
    P.TW = cr.right - cr.left;
    P.TH = hgt - static_cast<int>(lr.Y);  // the returned height less the top
    P.TextBottom = (Rnd(lr.Height) + hgt) / 2;
    if (!P.Notes.empty() && F.NotesFont) {
        Canvas->GetFont()->Assign(F.NotesFont);
        RECT nr{static_cast<LONG>(lr.X), static_cast<LONG>(lr.Y), static_cast<LONG>(lr.X + lr.Width),
                static_cast<LONG>(lr.Y + lr.Height)};
        if (IsLongText(P.Notes)) {
            const TSize size = MeasureGdiLines(Canvas->GetHandle(), P.Notes, nr.right - nr.left, DT_WORDBREAK);
            P.NW = size.cx;
            P.NH = size.cy;
        } else {
            int nh = DrawTextW(Canvas->GetHandle(), P.Notes.c_str(), -1, &nr, DT_CALCRECT | DT_WORDBREAK);
            P.NW = nr.right - nr.left;
            P.NH = nh;
        }
        Canvas->GetFont()->Assign(F.Font);
    }
    P.TBx = F.Layout == blGlyphLeft ? (P.K - static_cast<int>(P.TW) - P.GW) / 2 : lr.X;
    if (F.SizeOnly) {
        int tw = Rnd(P.TW), th = Rnd(P.TH);
        if (IsTopBottomLayout(F.Layout)) return TSize{std::max(P.GW + P.S, tw + P.S), th + P.GH + P.S};
        if (F.Layout == blGlyphLeftAdjusted)
            return TSize{std::max(tw, Rnd(P.NW)) + P.GW + P.S, std::max(P.GH + P.S, th + P.S + Rnd(P.NH))};
        return TSize{tw + P.GW + P.S, std::max(P.GH + P.S, th + P.S)};
    }
    return std::nullopt;
}

// Sets up the caption's text, notes, alignment and layout rectangle and
// measures them; with SizeOnly, returns the face's size.
std::optional<TSize> MeasureCaption(TGPGraphics& G, TCanvas* Canvas, TFacePlan& P, const TRect& R,
                                    const TGlowFace& F) {
    P.Caption = ReplaceLineBreakMarks(P.Caption, P.Forced);
    Canvas->GetFont()->Assign(F.Font);
    P.Smooth = F.AntiAlias != aaNone && IsSmoothFont(Canvas);
    if (P.Smooth) P.Caption = WithoutPairedReturns(P.Caption);
    P.LayoutRect = F.SizeOnly ? GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), 4096, 4096)
                              : GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top),
                                          static_cast<float>(P.K), static_cast<float>(P.N));
    if (F.Notes && F.Notes->GetCount() > 0) {
        for (int i = 0; i < F.Notes->GetCount(); ++i) {
            if (i > 0) P.Notes += L"\r\n";
            P.Notes += F.Notes->Get(i);
        }
    }
    P.Align = F.Layout == blGlyphLeftAdjusted    ? StringAlignmentNear
              : F.Layout == blGlyphRightAdjusted ? StringAlignmentFar
                                                 : StringAlignmentCenter;
    P.LineAlign = F.Layout == blGlyphTopAdjusted      ? StringAlignmentNear
                  : F.Layout == blGlyphBottomAdjusted ? StringAlignmentFar
                                                      : StringAlignmentCenter;
    return P.Smooth ? MeasureSmoothCaption(G, P, R, F) : MeasureGdiCaption(Canvas, P, F);
}

// Where the glyph and the text go, by the layout.
void PlaceGlyphAndText(TFacePlan& P, const TRect& R, const TGlowFace& F) {
    const int K = P.K, N = P.N, GW = P.GW, GH = P.GH, S = P.S;
    auto centreX = [&] { return std::max(0, (K - GW) / 2) + R.Left; };
    auto centreY = [&] { return std::max(0, (N - GH) / 2) + R.Top; };
    TGPRectF& textRect = P.TextRect;
    textRect = P.LayoutRect;
    switch (F.Layout) {
    case blGlyphLeft:
    case blGlyphLeftAdjusted:
        textRect.X = static_cast<float>(R.Left + 2 + GW);
        textRect.Width = static_cast<float>(K - 2 - GW);
        // The plain path's centred text x already leaves the glyph's room.
        if (F.Layout == blGlyphLeft && !P.Smooth)
            P.GX = std::max(2, Rnd(P.TBx));
        else
            P.GX = std::max(2, Rnd(P.TBx - GW / 2));
        P.GY = centreY();
        break;
    case blGlyphTop:
    case blGlyphTopAdjusted:
        textRect.Y = static_cast<float>(R.Top + GH);
        textRect.Height = static_cast<float>(N - 2 - GH);
        P.GX = centreX();
        if (F.Layout == blGlyphTop)
            P.GY = Rnd(textRect.Y) - GH + std::max(0, Rnd(textRect.Height - P.TH) / 2) - (P.Smooth ? 0 : 4);
        else
            P.GY = Rnd(textRect.Y) - GH;
        P.GY = std::max(2, P.GY);
        break;
    case blGlyphRight:
        textRect.X = 2;
        textRect.Width = static_cast<float>(K - 4 - GW);
        P.GX = Rnd(P.TW) + std::max(0, Rnd(textRect.Width - P.TW) / 2) + 4;
        if (P.GX > K - GW) P.GX = K - GW - 2;
        P.GX += S;
        P.GY = centreY();
        break;
    case blGlyphRightAdjusted:
        textRect.X = 2;
        textRect.Width = static_cast<float>(K - 4 - GW);
        P.GX = K - GW - 2 + S;
        P.GY = centreY();
        break;
    case blGlyphBottom:
        textRect.Y = 2;
        textRect.Height = static_cast<float>(N - 2 - GH);
        P.GX = centreX();
        P.GY = std::max(0, Rnd(textRect.Height - P.TH) / 2) + (P.Smooth ? Rnd(P.TH + 2) : Rnd(P.TH + 5));
        if (P.GY > N - GH) P.GY = N - GH - 2;
        break;
    case blGlyphBottomAdjusted:
        textRect.Y = 2;
        textRect.Height = static_cast<float>(P.Smooth ? N - 2 - GH : N - 4 - GH);
        P.GX = centreX();
        if (P.Smooth) {
            P.GY = N / 2 + Rnd(P.TH + 2);
            if (P.GY > N - GH) P.GY = N - GH - 2;
        } else {
            P.GY = N - GH - 2;
        }
        break;
    }
}

TGlowCaptionOriginProc captionOrigin = nullptr;

// Tells the seam where DC's origin lies on the device.
void TellCaptionOrigin(HDC DC) {
    if (!captionOrigin) return;
    POINT origin{0, 0};
    LPtoDP(DC, &origin, 1);
    captionOrigin(TPoint(origin.x, origin.y));
}

// The caption, then the notes below it, with GDI+.
void DrawSmoothCaption(TGPGraphics& G, TCanvas* Canvas, TFacePlan& P, const TGlowFace& F) {
    TellCaptionOrigin(Canvas->GetHandle());
    TFaceFont font(G, F.Font);
    TGPStringFormat fmt(F.WordWrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
    SetUpCaptionFormat(fmt, P, F, P.Notes.empty() ? P.LineAlign : StringAlignmentNear);
    TColor tc = F.Enabled ? F.Font->GetColor() : RGB(128, 128, 128);
    TGPSolidBrush brush(OpaqueArgbFromColor(tc));
    TGPRectF& textRect = P.TextRect;
    if (!P.Notes.empty()) textRect.Y += static_cast<float>(((textRect.Height - Rnd(P.TH)) - Rnd(P.NH)) / 2);
    textRect.X -= 1;
    if (F.WordWrap && IsLongText(P.Caption))
        DrawShowingLines(G, font.GPFont, P.Caption, textRect, fmt, fmt.GetLineAlignment(), &brush, P.Visible);
    else
        G.DrawString(P.Caption, -1, font.GPFont, textRect, &fmt, &brush);
    if (!P.Notes.empty() && F.NotesFont) {
        textRect.Y += static_cast<float>(Rnd(P.TH));
        TFaceFont nfont(G, F.NotesFont);
        TGPSolidBrush nbrush(OpaqueArgbFromColor(F.NotesFont->GetColor()));
        const String notes = F.WordWrap && IsLongText(P.Notes)
                                 ? ShowableText(F.NotesFont, P.Notes, textRect.Width, textRect.Height)
                                 : P.Notes;
        G.DrawString(notes, -1, nfont.GPFont, textRect, &fmt, &nbrush);
    }
}

// The caption, then the notes below it, with GDI.
void DrawGdiCaption(TCanvas* Canvas, const TFacePlan& P, const TGlowFace& F) {
    TellCaptionOrigin(Canvas->GetHandle());
    const TGPRectF& textRect = P.TextRect;
    RECT tr{Rnd(textRect.X), Rnd(textRect.Y), Rnd(textRect.X + textRect.Width), Rnd(textRect.Y + textRect.Height)};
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
        if (P.Notes.empty())
            flags |= DT_VCENTER;
        else
            tr.top = (tr.bottom - tr.top - Rnd(P.TH) - Rnd(P.NH)) / 2;
        break;
    }
    Canvas->GetFont()->Assign(F.Font);
    if (!F.Enabled) Canvas->GetFont()->SetColor(RGB(128, 128, 128));
    SetTextColor(Canvas->GetHandle(), ColorToRGB(Canvas->GetFont()->GetColor()));
    HDC dc = Canvas->GetHandle();
    const bool walk = F.WordWrap && IsLongText(P.Caption);
    if (F.WordWrap) {
        // Wrapped lines are placed by their measured height.
        RECT calc = tr;
        const int h = walk ? MeasureGdiLines(dc, P.Caption, tr.right - tr.left, flags).cy
                           : DrawTextW(dc, P.Caption.c_str(), -1, &calc, flags | DT_CALCRECT);
        switch (F.Layout) {
        case blGlyphTop: tr.top = P.GY + P.GH; break;
        case blGlyphTopAdjusted: break;
        case blGlyphBottomAdjusted: tr.top = tr.bottom - h; break;
        default: tr.top = (tr.bottom - tr.top - h) / 2; break;
        }
    }
    if (walk)
        DrawGdiLines(dc, P.Caption, tr, flags);
    else
        DrawTextW(dc, P.Caption.c_str(), -1, &tr, flags);
    if (!P.Notes.empty() && F.NotesFont) {
        tr.top += Rnd(P.TH);
        tr.bottom = tr.top + Rnd(P.NH);
        Canvas->GetFont()->Assign(F.NotesFont);
        dc = Canvas->GetHandle();
        SetTextColor(dc, ColorToRGB(F.NotesFont->GetColor()));
        if ((flags & DT_WORDBREAK) && IsLongText(P.Notes))
            DrawGdiLines(dc, P.Notes, tr, flags);
        else
            DrawTextW(dc, P.Notes.c_str(), -1, &tr, flags);
    }
}

// The glyph bitmap, the picture or the image, centred when there is no
// caption.
void DrawFaceGlyph(TControl* Control, TCanvas* Canvas, TGPGraphics& G, TFacePlan& P, const TRect& R,
                   const TGlowFace& F) {
    if (!F.DrawPic || F.OverlappedText) return;
    const int K = P.K, N = P.N, GW = P.GW, GH = P.GH;
    if (!P.HasCaption) {
        P.GX = R.Left + std::max(0, (K - GW) / 2);
        P.GY = R.Top + std::max(0, (N - GH) / 2);
    }
    const int GX = P.GX, GY = P.GY;
    // A forced glyph fills the forced size; the box beside a caption also
    // holds the spacing.
    const TRect forced(GX, GY, GX + F.ForcedSize.cx, GY + F.ForcedSize.cy);
    if (P.UsableGlyph) {
        if (P.Forced) {
            F.Glyph->SetTransparent(true);
            Canvas->StretchDraw(forced, F.Glyph);
        } else {
            Canvas->Draw(GX, GY, F.Glyph);
        }
    } else if (P.HasPicture) {
        // A picture whose memory cannot be had raises out of the paint
        // ("Could not allocate memory for image"); the next paint tries again.
        if (P.Forced)
            DrawPictureStretched(&G, Canvas, forced, F.Picture);
        else if (!P.HasCaption && F.Icon && !F.Icon->GetEmpty())
            DrawIconEx(Canvas->GetHandle(), GX, GY, F.Icon->GetHandle(), GW, GH, 0, nullptr, DI_NORMAL);
        else
            DrawPictureAt(&G, TPoint(GX, GY), F.Picture);
    } else if (F.ImageIndex != -1 && F.Images) {
        int x = GX, y = GY;
        if (!P.HasCaption) {
            x = R.Left + std::max(0, (K - F.Images->GetWidth()) / 2);
            y = R.Top + std::max(0, (N - F.Images->GetHeight()) / 2);
        }
        TWinControl* parent = Control ? Control->GetParent() : nullptr;
        TAdvContainerRole role;
        if (parent && ContainerRoleOf(parent, role) && role == crQuickAccessToolBar)
            DrawImageKeyed(&G, TPoint(x, y), F.Images, F.ImageIndex, F.EnabledImage);
        else
            F.Images->Draw(Canvas, x, y, F.ImageIndex, F.EnabledImage);
    }
}

// The split line and the arrow of the drop-down part.
void DrawDropDownPart(TCanvas* Canvas, const TFacePlan& P, const TGlowFace& F) {
    const TRect& ar = P.ArrowRect;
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
    int y = (F.DropDownPosition == dpBottom || !P.HasCaption) ? ar.Top + (ar.Height() - 3) / 2 + 1 : P.TextBottom - 8;
    TColor c = F.Enabled ? clBlack : RGB(128, 128, 128);
    if (F.OnGlassQAT || F.Ribbon.ScenicOnGlass())
        DrawGlassDropArrow(Canvas, TPoint(x, y), c);
    else
        DrawDropArrow(Canvas, TPoint(x, y), c, clWhite, F.ArrowDown);
}

// Paints or measures the face where Canvas's origin lies.
TSize PaintFaceHere(TControl* Control, TCanvas* Canvas, const TRect& R, const TGlowFace& F) {
    TFacePlan plan = PlanFaceAreas(R, F);
    RECT clip{};
    const int region = GetClipBox(Canvas->GetHandle(), &clip);
    plan.Visible = region == NULLREGION ? TRect()
                   : region == ERROR    ? R
                                        : TRect(clip.left, clip.top, clip.right, clip.bottom);
    TGPGraphics g(Canvas->GetHandle());
    PaintFaceBackground(&g, R, F, plan.Radius, plan.Visible);
    const TSize glyphBox = PlanGlyphBox(plan, F);
    if (plan.HasCaption) {
        if (std::optional<TSize> measured = MeasureCaption(g, Canvas, plan, R, F)) return *measured;
        PlaceGlyphAndText(plan, R, F);
        if (F.OverlappedText) {
            // The text over the whole face, the glyph under it.
            plan.TextRect = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top),
                                      static_cast<float>(R.Right), static_cast<float>(R.Bottom));
            if (F.DrawPic && plan.UsableGlyph) Canvas->Draw(plan.GX, plan.GY, F.Glyph);
        }
        if (F.DrawCaption) {
            if (plan.Smooth)
                DrawSmoothCaption(g, Canvas, plan, F);
            else
                DrawGdiCaption(Canvas, plan, F);
        }
        // Beside a caption the glyph's room stops 8 pixels short of the
        // drop-down strip; a glyph alone is centred in the face less the strip.
        if (F.DropDownButton) {
            if (F.DropDownPosition == dpRight)
                plan.K -= 8;
            else
                plan.N -= 8;
        }
    } else if (F.SizeOnly) {
        return glyphBox;
    }
    DrawFaceGlyph(Control, Canvas, g, plan, R, F);
    if (F.DropDownButton) DrawDropDownPart(Canvas, plan, F);
    return glyphBox;
}

}  // namespace

// GDI+ lays text out where it lies on the device, and Wine's does not place
// it alike at every device position (a line's start just under a half pixel
// rounds the other way once it lies further right). A face whose rectangle
// does not start at the device's origin (a parent's PaintTo paints its
// children straight into its own bitmap) is drawn, or measured, on a
// surface of its own at origin 0, as a cached face is, and copied into
// place: a face has the same pixels and the same size wherever it is
// painted. What lies below is copied onto the surface first, so a face
// that lets it show still shows it; only a memory context is read, never
// the screen (a face painted elsewhere is painted where it lies).
TSize PaintGlowFace(TControl* Control, TCanvas* Canvas, const TRect& R, const TGlowFace& F) {
    HDC dc = Canvas->GetHandle();
    POINT corner{R.Left, R.Top};
    LPtoDP(dc, &corner, 1);
    const int w = R.Width(), h = R.Height();
    if ((corner.x == 0 && corner.y == 0) || (!F.SizeOnly && (w <= 0 || h <= 0 || GetObjectType(dc) != OBJ_MEMDC)))
        return PaintFaceHere(Control, Canvas, R, F);
    TMemoryDC surface(dc, F.SizeOnly ? 1 : w, F.SizeOnly ? 1 : h);
    if (!surface.Handle()) return PaintFaceHere(Control, Canvas, R, F);
    if (!F.SizeOnly) BitBlt(surface.Handle(), 0, 0, w, h, dc, R.Left, R.Top, SRCCOPY);
    TCanvas canvas;
    canvas.SetHandle(surface.Handle());
    const TSize size = PaintFaceHere(Control, &canvas, TRect(0, 0, std::max(0, w), std::max(0, h)), F);
    canvas.SetHandle(nullptr);
    if (F.SizeOnly) return size;
    GdiFlush();
    BitBlt(dc, R.Left, R.Top, w, h, surface.Handle(), 0, 0, SRCCOPY);
    // The canvas is left with the caption's font, as the painter leaves it.
    if (!(F.Caption.empty() && F.WideCaption.empty()) && F.Font) Canvas->GetFont()->Assign(F.Font);
    return size;
}

TGlowCaptionOriginProc GlowCaptionOrigin() { return captionOrigin; }
size_t GlowLongCaption() { return longCaption; }
void SetGlowLongCaption(size_t Length) { longCaption = Length; }
void SetGlowCaptionOrigin(TGlowCaptionOriginProc Proc) { captionOrigin = Proc; }

// ===========================================================================
// The face cache

namespace {

// The key of a face: its inputs in a fixed order, as numbers.
class TFaceKey {
public:
    TFaceKey() { FWords.reserve(96); }
    void Add(uint32_t V) { FWords.push_back(V); }
    void Add(int32_t V) { Add(static_cast<uint32_t>(V)); }
    void Add(bool V) { Add(static_cast<uint32_t>(V)); }
    void Add(uint64_t V) {
        Add(static_cast<uint32_t>(V));
        Add(static_cast<uint32_t>(V >> 32));
    }
    void Add(const void* P) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(P))); }
    void Add(const String& S) {
        Add(static_cast<uint32_t>(S.size()));
        for (wchar_t c : S) Add(static_cast<uint32_t>(c));
    }
    // As given and as drawn now (a system colour follows the system's).
    void AddColor(TColor C) {
        Add(C);
        Add(C == clNone ? clNone : Rgb(C));
    }
    // By its values: the face's font is the paint's own copy, made anew at
    // every paint. The pixels per inch decide the GDI+ font's size.
    void AddFont(const TFont* Font) {
        Add(Font != nullptr);
        if (!Font) return;
        Add(Font->GetHeight());
        Add(Font->GetPixelsPerInch());
        Add(Font->GetOrientation());
        Add(static_cast<uint32_t>(Font->GetStyle().Contains(fsBold) | Font->GetStyle().Contains(fsItalic) << 1 |
                                  Font->GetStyle().Contains(fsUnderline) << 2 |
                                  Font->GetStyle().Contains(fsStrikeOut) << 3 | Font->GetPitch() << 4 |
                                  Font->GetCharset() << 8));
        Add(Font->GetName());
        AddColor(Font->GetColor());
    }
    // By its address and change count: an unchanged graphic or list keeps
    // both, and a changed one (or another made at a freed one's address)
    // never shows an earlier count.
    void AddChanges(const void* Object, uint64_t ChangeCount) {
        Add(Object);
        Add(ChangeCount);
    }
    // Up to 32 flags in one word.
    void AddFlags(std::initializer_list<bool> Flags) {
        uint32_t word = 0, bit = 1;
        for (bool f : Flags) {
            if (f) word |= bit;
            bit <<= 1;
        }
        Add(word);
    }
    std::vector<uint32_t>& Words() { return FWords; }

private:
    std::vector<uint32_t> FWords;
};

// Whether the face's halves cover its whole rectangle: its background is
// drawn (a half without colours fills white), all of it unless the main
// part of a split face is left out for a transparent hover look.
bool FaceCoversItsRectangle(const TGlowFace& F) {
    const bool background = !F.NoBackground || F.DroppedDown || F.DownChecked;
    const bool split = F.DropDownButton && F.StateColours && F.DropDownSplit;
    return background && !(split && F.TranspHover);
}

// The key of a face the cache keeps; false for one it does not: one whose
// pixels come from what the key cannot hold (a glyph bitmap, an icon, a
// picture while the picture memory is a test's). SeeThrough tells a face
// that lets what lies below show: its key is not whole without those pixels.
bool KeyOfFace(TControl* Control, const TRect& R, const TGlowFace& F, std::vector<uint32_t>& Words, bool& SeeThrough) {
    if (F.SizeOnly || R.Width() <= 0 || R.Height() <= 0) return false;
    SeeThrough = !FaceCoversItsRectangle(F);
    if (F.Glyph && !F.Glyph->GetEmpty() && F.Glyph->GetWidth() > 1 && F.Glyph->GetHeight() > 1) return false;
    if (F.Icon && !F.Icon->GetEmpty()) return false;
    const bool hasPicture = F.Picture && !F.Picture->GetEmpty();
    if (hasPicture && PictureAllocReplaced()) return false;
    TFaceKey k;
    k.Add(R.Width());
    k.Add(R.Height());
    for (TColor c : {F.Color, F.ColorTo, F.ColorMirror, F.ColorMirrorTo, F.BorderColor}) k.AddColor(c);
    k.Add(F.Caption);
    k.Add(F.WideCaption);
    k.AddFont(F.Font);
    const bool hasImage = F.Images && F.ImageIndex >= 0;
    k.Add(hasImage);
    if (hasImage) {
        k.AddChanges(F.Images, F.Images->GetChangeCount());
        TWinControl* parent = Control ? Control->GetParent() : nullptr;
        TAdvContainerRole role;
        const bool onQat = parent && ContainerRoleOf(parent, role) && role == crQuickAccessToolBar;
        for (int32_t v : {F.ImageIndex, F.Images->GetWidth(), F.Images->GetHeight(), static_cast<int32_t>(onQat)})
            k.Add(v);
    }
    if (hasPicture) k.AddChanges(F.Picture, F.Picture->GetChangeCount());
    k.Add(F.Notes ? F.Notes->GetText() : String());
    k.AddFont(F.NotesFont);
    for (int32_t v : {static_cast<int32_t>(F.Gradient), static_cast<int32_t>(F.GradientMirror),
                      static_cast<int32_t>(F.Layout), static_cast<int32_t>(F.DropDownPosition), F.ForcedSize.cx,
                      F.ForcedSize.cy, static_cast<int32_t>(F.AntiAlias), F.HotPart, static_cast<int32_t>(F.Position),
                      F.Spacing, static_cast<int32_t>(F.Trimming)})
        k.Add(v);
    k.AddFlags({F.DrawCaption, F.EnabledImage, F.DropDownButton, F.StateColours, F.Enabled, F.Focus, F.DrawPic,
                F.NoBackground, F.MouseEnter, F.DropDownSplit, F.BorderSingle, F.OverlappedText, F.WordWrap, F.Rounded,
                F.ArrowDown, F.DownChecked, F.DroppedDown, F.TranspHover, F.OnGlassQAT, hasPicture,
                F.Ribbon.Scenic, F.Ribbon.TabsOnGlass});
    Words = std::move(k.Words());
    return true;
}

}  // namespace

bool DrawCachedGlowFace(TLookCache& Cache, TControl* Control, TCanvas* Canvas, const TRect& R,
                        const TGlowFace& Face) {
    // A face of more than a screenful of pixels, most of it out of sight (a
    // button sized to a huge caption, painted into a picture of its former
    // size), is drawn straight and clipped: a kept look is drawn whole, and
    // GDI+ computes every pixel it fills. Smaller faces are kept as they are
    // (a group shows part of a button often, and a copy costs little).
    RECT clip{};
    const int region = GetClipBox(Canvas->GetHandle(), &clip);
    if (region != ERROR) {
        const int64_t area = static_cast<int64_t>(R.Width()) * R.Height();
        const int64_t seenWidth = std::min<int64_t>(R.Right, clip.right) - std::max<int64_t>(R.Left, clip.left);
        const int64_t seenHeight = std::min<int64_t>(R.Bottom, clip.bottom) - std::max<int64_t>(R.Top, clip.top);
        const int64_t seen = region == NULLREGION || seenWidth <= 0 || seenHeight <= 0 ? 0 : seenWidth * seenHeight;
        if (area > (int64_t{1} << 20) && area > 4 * seen) return false;
    }
    std::vector<uint32_t> key;
    bool seeThrough = false;
    if (!LookCacheEnabled() || !KeyOfFace(Control, R, Face, key, seeThrough)) return false;
    // A face that lets what lies below show (a transparent button on its
    // group) is kept with the pixels below it, all of them in its key: the
    // picture is drawn over a copy of them, so it covers its rectangle as a
    // cached look must. Only what lies in memory is read: never the screen.
    const int w = R.Width(), h = R.Height();
    std::optional<TMemoryDC> below;
    key.push_back(seeThrough);
    if (seeThrough) {
        HDC dc = Canvas->GetHandle();
        if (GetObjectType(dc) != OBJ_MEMDC) return false;
        below.emplace(dc, w, h);
        if (!below->Handle() || !below->Bits()) return false;
        BitBlt(below->Handle(), 0, 0, w, h, dc, R.Left, R.Top, SRCCOPY);
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(below->Bits());
        key.insert(key.end(), pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    }
    if (!Cache.Draw(Canvas, std::move(key), R, [&](TCanvas* c) {
            if (below) BitBlt(c->GetHandle(), 0, 0, w, h, below->Handle(), 0, 0, SRCCOPY);
            PaintGlowFace(Control, c, TRect(0, 0, w, h), Face);
        }))
        return false;
    // The canvas is left with the caption's font, as the painter leaves it.
    if (!(Face.Caption.empty() && Face.WideCaption.empty()) && Face.Font) Canvas->GetFont()->Assign(Face.Font);
    return true;
}

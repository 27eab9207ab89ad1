// The pager's drawing routines: tab outlines, the two-part Vista fill of
// pages and plain tabs, shaped tabs, the tab progress bar, tab text with
// ellipsis shortening, the image drawers and the insert-button outline.
#include "AdvOfficePager.h"
#include "AdvSharedDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kTension = 0.8f;

TGPPoint Pt(int x, int y) { return TGPPoint{x, y}; }

// Adds segments to a path and remembers where the last one ended, so that a
// line "to" a point continues from it.
struct TPathPen {
    TGPGraphicsPath* FPath;
    TGPPoint FLast{};

    void Curve(TGPPoint a, TGPPoint b, TGPPoint c, float tension = kTension) {
        TGPPoint pts[3] = {a, b, c};
        FPath->AddCurve(pts, 3, tension);
        FLast = c;
    }
    void Bezier(TGPPoint a, TGPPoint b, TGPPoint c, TGPPoint d) {
        FPath->AddBezier(a, b, c, d);
        FLast = d;
    }
    void Line(TGPPoint a, TGPPoint b) {
        FPath->AddLine(float(a.X), float(a.Y), float(b.X), float(b.Y));
        FLast = b;
    }
    void LineTo(TGPPoint b) { Line(FLast, b); }
};

ARGB Opaque(TColor c) { return OpaqueArgbFromColor(c); }

// One half of the two-part fill: solid over S, then the gradient over F.
struct THalf {
    TRect S;
    TRect G;  // linear brush rectangle
    TRect F;  // linear fill rectangle
    TRect E;  // radial ellipse
    TPoint P; // radial centre
    TRect FR; // radial fill rectangle
    TColor From, To;
    TColor Solid;  // the pre-fill of S: the half's first colour, whichever way its gradient runs
    TGDIPGradient Kind;
    bool Radial() const { return Kind == ggRadial; }
};

TRect XYWH(int x, int y, int w, int h) { return TRect(x, y, x + w, y + h); }

void FillHalf(TGPGraphics* g, const THalf& h, bool sideTab) {
    if (h.S.Width() <= 0 || h.S.Height() <= 0) return;
    {
        TGPSolidBrush solid(Opaque(h.Solid));
        g->FillRectangle(&solid, float(h.S.Left), float(h.S.Top), float(h.S.Width()), float(h.S.Height()));
    }
    if (h.Radial()) {
        FillRadialShade(g, TGPRectF{float(h.E.Left), float(h.E.Top), float(h.E.Width()), float(h.E.Height())},
                        TGPPointF{float(h.P.X), float(h.P.Y)}, Opaque(h.To), Opaque(h.From),
                        TGPRectF{float(h.FR.Left), float(h.FR.Top), float(h.FR.Width()), float(h.FR.Height())});
        return;
    }
    LinearGradientMode mode = LinearGradientModeVertical;
    switch (h.Kind) {
    case ggVertical: mode = sideTab ? LinearGradientModeHorizontal : LinearGradientModeVertical; break;
    case ggDiagonalForward: mode = LinearGradientModeForwardDiagonal; break;
    case ggDiagonalBackward: mode = LinearGradientModeBackwardDiagonal; break;
    default: break;
    }
    if (h.G.Width() <= 0 || h.G.Height() <= 0 || h.F.Width() <= 0 || h.F.Height() <= 0) return;
    TGPLinearGradientBrush brush(TGPRectF{float(h.G.Left), float(h.G.Top), float(h.G.Width()), float(h.G.Height())},
                                 Opaque(h.From), Opaque(h.To), mode);
    g->FillRectangle(&brush, float(h.F.Left), float(h.F.Top), float(h.F.Width()), float(h.F.Height()));
}

// The two halves of the fill in drawing order (the look that pages and
// tabs share). ShapedTab: the mirror of a top tab always uses H2-1.
void TwoPartFill(TGPGraphics* g, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                 TColor ColorMirrorTo, TGDIPGradient Gradient, TGDIPGradient GradientMirror, bool Rotated,
                 TTabPosition Pos, bool ShapedTab, bool NoBorder) {
    int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    int W = R.Width(), H = R.Height(), W2 = W / 2, H2 = H / 2;
    bool diagMain = Gradient == ggDiagonalForward || Gradient == ggDiagonalBackward;
    bool diagMirror = GradientMirror == ggDiagonalForward || GradientMirror == ggDiagonalBackward;
    THalf m{}, mi{};
    m.From = Color, m.To = ColorTo, m.Kind = Gradient, m.Solid = Color;
    mi.From = ColorMirror, mi.To = ColorMirrorTo, mi.Kind = GradientMirror, mi.Solid = ColorMirror;
    bool side = Pos == tpLeft || Pos == tpRight;
    switch (Pos) {
    case tpTop:
        m.S = XYWH(L, T, W, H2);
        m.G = diagMain ? XYWH(L, T, W, H) : XYWH(L, T, W, H2 + 1);
        m.F = NoBorder ? XYWH(L, T + 1, W, H2) : XYWH(L + 1, T + 1, W - 1, H2);
        m.E = XYWH(L, T - H2, W, H), m.P = TPoint(L + W2, T), m.FR = XYWH(L + 1, T + 1, W - 1, H - H2 - 1);
        mi.S = XYWH(L, T + H2, W, H2);
        mi.G = XYWH(L, T + H2, W, H2);
        mi.F = XYWH(L + 1, T + H2 + 1, W - 1, (!Rotated || ShapedTab) ? H2 - 1 : H2 + 1);
        mi.E = XYWH(L, T + H2, W, H), mi.P = TPoint(L + W2, B), mi.FR = XYWH(L + 1, T + H2, W - 1, H2 + 1);
        FillHalf(g, mi, false);
        FillHalf(g, m, false);
        break;
    case tpBottom:
        mi.From = ColorMirrorTo, mi.To = ColorMirror;
        mi.S = XYWH(L, T, W, H2);
        mi.G = XYWH(L, T, W, H2);
        mi.F = XYWH(L + 1, T + 1, W - 1, H2 + 1);
        mi.E = XYWH(L, T, W, H2), mi.P = TPoint(L + W2, T), mi.FR = XYWH(L + 1, T, W - 1, H2 + 1);
        if (mi.Radial()) mi.From = ColorMirror, mi.To = ColorMirrorTo;
        m.From = ColorTo, m.To = Color;
        m.S = XYWH(L, T + H2, W, H2);
        m.G = diagMain ? XYWH(L, T + H2, W, H) : XYWH(L, T + H2 - 1, W, H2);
        m.F = XYWH(L + 1, T + H2, W - 1, H2 - 1);
        m.E = XYWH(L, B - H2, W, H), m.P = TPoint(L + W2, B), m.FR = XYWH(L + 1, T + H2 + 1, W - 1, H2 - 1);
        if (m.Radial()) m.From = Color, m.To = ColorTo;
        FillHalf(g, mi, false);
        FillHalf(g, m, false);
        break;
    case tpLeft:
        mi.S = XYWH(L + W2, T, W2, H);
        mi.G = XYWH(L + W2, T, W2, H);
        mi.F = XYWH(L + W2 + 1, T, W2 + 1, H - 1);
        mi.E = XYWH(L + W2, T, W, H), mi.P = TPoint(Rt, T + H2), mi.FR = XYWH(L + W2, T, W2 + 1, H - 1);
        m.S = XYWH(L, T, W2, H);
        m.G = diagMain ? XYWH(L, T, W, H) : XYWH(L, T, W2, H);
        m.F = XYWH(L + 1, T + 1, W2 - 1, H - 1);
        m.E = XYWH(L - W2, T, W, H), m.P = TPoint(L, T + H2), m.FR = XYWH(L + 1, T + 1, W2 - 1, H - 1);
        FillHalf(g, mi, side);
        FillHalf(g, m, side);
        break;
    case tpRight:
        m.From = ColorTo, m.To = Color;
        m.S = XYWH(Rt - W2, T, W2, H);
        m.G = diagMain ? XYWH(Rt - W2, T, W, H) : XYWH(Rt - W2, T, W2, H);
        m.F = XYWH(Rt - W2, T + 1, W2, H - 1);
        m.E = XYWH(Rt - W2, T, W, H), m.P = TPoint(Rt, T + H2), m.FR = XYWH(Rt - W2 + 1, T + 1, W2 - 1, H - 1);
        if (m.Radial()) m.From = Color, m.To = ColorTo;
        mi.From = ColorMirrorTo, mi.To = ColorMirror;
        mi.S = XYWH(L, T, W2, H);
        mi.G = diagMirror ? XYWH(L, T, W2, H) : XYWH(L, T, W2 + 2, H);
        mi.F = XYWH(L, T, W2 + 2, H - 1);
        mi.E = XYWH(L - W2, T, W, H), mi.P = TPoint(L, T + H2), mi.FR = XYWH(L, T, W2 + 1, H - 1);
        if (mi.Radial()) mi.From = ColorMirror, mi.To = ColorMirrorTo;
        FillHalf(g, m, side);
        FillHalf(g, mi, side);
        break;
    }
}

// The picture of the stream's bytes, null when the bytes do not decode (the
// caller then draws nothing); memory that cannot be had raises.
std::unique_ptr<TGPStreamImage> ImageOfStream(TMemoryStream* ms) {
    if (!ms || ms->GetSize() <= 0) return nullptr;
    auto img = std::make_unique<TGPStreamImage>(ms->Memory(), size_t(ms->GetSize()), false);
    if (!img->Image()) return nullptr;
    return img;
}

// Draws image at P, with the colour of one of its pixels keyed out.
void DrawKeyed(TGPGraphics* g, TGPImage* img, float x, float y, float w, float h, bool bottomLeft) {
    auto* bmp = dynamic_cast<TGPBitmap*>(img);
    ARGB key = 0;
    bool haveKey = false;
    std::unique_ptr<TGPBitmap> probe;
    if (!bmp) {
        // Read the key pixel through a bitmap of the same picture.
        TGPBitmap tmp(int32_t(img->GetWidth()), int32_t(img->GetHeight()));
        TGPGraphics tg(&tmp);
        tg.DrawImageRect(img, 0, 0, int32_t(img->GetWidth()), int32_t(img->GetHeight()));
        haveKey = tmp.GetPixel(0, bottomLeft ? int32_t(img->GetHeight()) - 1 : 0, key) == Ok;
    } else {
        haveKey = bmp->GetPixel(0, bottomLeft ? int32_t(img->GetHeight()) - 1 : 0, key) == Ok;
    }
    TGPImageAttributes attr;
    if (haveKey) attr.SetColorKey(key, key);
    g->DrawImage(img, TGPRectF{x, y, w, h}, 0, 0, float(img->GetWidth()), float(img->GetHeight()), UnitPixel, &attr);
}

}  // namespace

// ---------------------------------------------------------------------------

TGPGraphicsPath* CreateTabPath(const TRect& Rc, TAdvTabShape Shape, int32_t Rounding, bool Rotated,
                               TTabPosition TabPosition) {
    int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom, W = Rc.Width(), H = Rc.Height();
    int r = Rounding, h = r / 2;
    int D = (TabPosition == tpTop || TabPosition == tpBottom) ? H / 3 : (Rotated ? W / 3 : H / 3);
    auto* p = new TGPGraphicsPath();
    TPathPen pen{p};
    switch (Shape) {
    case tsRectangle:
        switch (TabPosition) {
        case tpTop:
            pen.Line(Pt(L, B), Pt(L, T + 3 * r));
            pen.Curve(Pt(L, T + 3 * r), Pt(L + r, T + r), Pt(L + 3 * r, T));
            pen.LineTo(Pt(R - 3 * r, T));
            pen.Curve(Pt(R - 3 * r, T), Pt(R - r, T + r), Pt(R, T + 3 * r));
            pen.LineTo(Pt(R, B));
            break;
        case tpBottom:
            pen.Line(Pt(L, T), Pt(L, B - 3 * r));
            pen.Curve(Pt(L, B - 3 * r), Pt(L + r, B - r), Pt(L + 3 * r, B));
            pen.LineTo(Pt(R - 3 * r, B));
            pen.Curve(Pt(R - 3 * r, B), Pt(R - r, B - r), Pt(R, B - 3 * r));
            pen.LineTo(Pt(R, T));
            break;
        case tpLeft:
            pen.Line(Pt(R, T), Pt(L + 3 * r, T));
            pen.Curve(Pt(L + 3 * r, T), Pt(L + r, T + r), Pt(L, T + 3 * r));
            pen.LineTo(Pt(L, B - 3 * r));
            pen.Curve(Pt(L, B - 3 * r), Pt(L + r, B - r), Pt(L + 3 * r, B));
            pen.LineTo(Pt(R, B));
            break;
        case tpRight:
            pen.Line(Pt(L, T), Pt(R - 3 * r, T));
            pen.Curve(Pt(R - 3 * r, T), Pt(R - r, T + r), Pt(R, T + 3 * r));
            pen.LineTo(Pt(R, B - 3 * r));
            pen.Curve(Pt(R, B - 3 * r), Pt(R - r, B - r), Pt(R - 3 * r, B));
            pen.LineTo(Pt(L, B));
            break;
        }
        break;
    case tsLeftRamp:
        switch (TabPosition) {
        case tpTop:
            pen.Bezier(Pt(L, B), Pt(L + 3 * r, B - r), Pt(L + D, T + r), Pt(L + D + 3 * r, T));
            pen.LineTo(Pt(R - 3 * h, T));
            pen.Curve(Pt(R - 3 * h, T), Pt(R - h, T + h), Pt(R, T + 3 * h));
            pen.LineTo(Pt(R, B));
            break;
        case tpBottom:
            pen.Bezier(Pt(L + D + 3 * r, B), Pt(L + D, B - r), Pt(L + 3 * r, T + r), Pt(L, T));
            pen.LineTo(Pt(R, T));
            pen.LineTo(Pt(R, B - 3 * h));
            pen.Curve(Pt(R, B - 3 * h), Pt(R - h, B - h), Pt(R - 3 * h, B));
            break;
        case tpLeft:
            pen.Line(Pt(R, T), Pt(L + 3 * h, T));
            pen.Curve(Pt(L + 3 * h, T), Pt(L + h, T + h), Pt(L, T + 3 * h));
            pen.LineTo(Pt(L, B - D - 3 * r));
            pen.Bezier(Pt(L, B - D - 3 * r), Pt(L + r, B - D), Pt(R - r, B - 3 * r), Pt(R, B));
            break;
        case tpRight:
            pen.Bezier(Pt(L, T), Pt(L + r, T + 3 * r), Pt(R - r, T + D), Pt(R, T + D + 3 * r));
            pen.LineTo(Pt(R, B - 3 * h));
            pen.Curve(Pt(R, B - 3 * h), Pt(R - h, B - h), Pt(R - 3 * h, B));
            pen.LineTo(Pt(L, B));
            break;
        }
        break;
    case tsRightRamp:
        switch (TabPosition) {
        case tpTop:
            pen.Line(Pt(L, B), Pt(L, T + 3 * h));
            pen.Curve(Pt(L, T + 3 * h), Pt(L + h, T + h), Pt(L + 3 * h, T));
            pen.LineTo(Pt(R - D - 3 * r, T));
            pen.Bezier(Pt(R - D - 3 * r, T), Pt(R - D, T + r), Pt(R - 3 * r, B - r), Pt(R, B));
            pen.Line(Pt(L, B), Pt(R, B));
            break;
        case tpBottom:
            pen.Line(Pt(L, T), Pt(L, B - 3 * h));
            pen.Curve(Pt(L, B - 3 * h), Pt(L + h, B - h), Pt(L + 3 * h, B));
            pen.LineTo(Pt(R - D - 3 * r, B));
            pen.Bezier(Pt(R - D - 3 * r, B), Pt(R - D, B - r), Pt(R - 3 * r, T + r), Pt(R, T));
            pen.Line(Pt(L, T), Pt(R, T));
            break;
        case tpLeft:
            pen.Bezier(Pt(R, T), Pt(R - r, T + 3 * r), Pt(L + r, T + D), Pt(L, T + D + 3 * r));
            pen.LineTo(Pt(L, B - 3 * h));
            pen.Curve(Pt(L, B - 3 * h), Pt(L + h, B - h), Pt(L + 3 * h, B));
            pen.LineTo(Pt(R, B));
            break;
        case tpRight:
            pen.Line(Pt(L, T), Pt(R - 3 * h, T));
            pen.Curve(Pt(R - 3 * h, T), Pt(R - h, T + h), Pt(R, T + 3 * h));
            pen.LineTo(Pt(R, B - D - 3 * r));
            pen.Bezier(Pt(R, B - D - 3 * r), Pt(R - r, B - D), Pt(L + r, B - 3 * r), Pt(L, B));
            break;
        }
        break;
    case tsLeftRightRamp:
        switch (TabPosition) {
        case tpTop:
            pen.Bezier(Pt(L, B), Pt(L + 3 * r, B - r), Pt(L + D, T + r), Pt(L + D + 3 * r, T));
            pen.LineTo(Pt(R - D - 3 * r, T));
            pen.Bezier(Pt(R - D - 3 * r, T), Pt(R - D, T + r), Pt(R - 3 * r, B - r), Pt(R, B));
            break;
        case tpBottom:
            pen.Bezier(Pt(L + D + 3 * r, B), Pt(L + D, B - r), Pt(L + 3 * r, T + r), Pt(L, T));
            pen.LineTo(Pt(R, T));
            pen.Bezier(Pt(R, T), Pt(R - 3 * r, T + r), Pt(R - D, B - r), Pt(R - D - 3 * r, B));
            pen.LineTo(Pt(L + D + 3 * r, B));
            break;
        case tpLeft:
            pen.Bezier(Pt(R, T), Pt(R - r, T + 3 * r), Pt(L + r, T + D), Pt(L, T + D + 3 * r));
            pen.LineTo(Pt(L, B - D - 3 * r));
            pen.Bezier(Pt(L, B - D - 3 * r), Pt(L + r, B - D), Pt(R - r, B - 3 * r), Pt(R, B));
            break;
        case tpRight:
            pen.Bezier(Pt(L, T), Pt(L + r, T + 3 * r), Pt(R - r, T + D), Pt(R, T + D + 3 * r));
            pen.LineTo(Pt(R, B - D - 3 * r));
            pen.Bezier(Pt(R, B - D - 3 * r), Pt(R - r, B - D), Pt(L + r, B - 3 * r), Pt(L, B));
            break;
        }
        break;
    }
    p->CloseFigure();
    return p;
}

void DrawVistaBackground(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                         TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                         TGDIPGradient GradientMirror, bool RoundEdges, bool Rotated, TTabPosition TabPosition,
                         TTabProgress* Progress, bool Glass) {
    TGPGraphics g(Canvas->GetHandle());
    if (Progress && Progress->GetVisible()) {
        DrawProgress(Progress, &g, TRect(R.Left, R.Top, R.Right - 2, R.Bottom), TabPosition, Rotated);
    } else if (ColorTo == clNone && ColorMirror == clNone) {
        TGPSolidBrush b(Opaque(Color));
        g.FillRectangle(&b, float(R.Left), float(R.Top), float(R.Width()), float(R.Height()));
    } else {
        TwoPartFill(&g, R, Color, ColorTo, ColorMirror, ColorMirrorTo, Gradient, GradientMirror, Rotated,
                    TabPosition, false, BorderColor == clNone);
    }
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    if (BorderColor == clNone) return;
    TGPPen pen(Opaque(BorderColor), 1.0f);
    if (Glass)
        DrawRectPath(&g, &pen, R.Left - 1, R.Top, R.Width() + 1, R.Height() - 1);
    else if (RoundEdges)
        DrawRoundedRect(&g, &pen, R.Left, R.Top, R.Width() - 1, R.Height() - 1, 3);
    else
        DrawRectPath(&g, &pen, R.Left, R.Top, R.Width() - 1, R.Height() - 1);
}

void DrawShapedTab(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                   TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror,
                   TAdvTabShape Shape, int32_t Rounding, bool Rotated, TTabPosition TabPosition,
                   TTabProgress* Progress) {
    std::unique_ptr<TGPGraphicsPath> path(CreateTabPath(R, Shape, Rounding, Rotated, TabPosition));
    TGPGraphics g(Canvas->GetHandle());
    TGPRegion region(path.get());
    g.SetClip(&region);
    TTabPosition fillPos = TabPosition;
    if ((TabPosition == tpLeft || TabPosition == tpRight) && !Rotated) fillPos = tpTop;
    if (Progress && Progress->GetVisible())
        DrawProgress(Progress, &g, R, fillPos, Rotated);
    else
        TwoPartFill(&g, R, Color, ColorTo, ColorMirror, ColorMirrorTo, Gradient, GradientMirror, Rotated, fillPos, true,
                    false);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    if (BorderColor != clNone) {
        g.ResetClip();
        TGPPen pen(Opaque(BorderColor), 1.6f);
        g.DrawPath(&pen, path.get());
    }
}

void DrawProgress(TTabProgress* Progress, TGPGraphics* Graphics, const TRect& Rc, TTabPosition TabPosition,
                  bool Rotated) {
    if (!Progress || !Graphics) return;
    TRect r = Rc;
    switch (TabPosition) {
    case tpTop: r.Top += 1, r.Right += 2; break;
    case tpBottom: r.Right += 1; break;
    case tpLeft: r.Bottom -= 1; break;
    case tpRight: r.Right += 2; break;
    }
    bool horizontal = TabPosition == tpTop || TabPosition == tpBottom || !Rotated;
    LinearGradientMode mode = horizontal ? LinearGradientModeVertical : LinearGradientModeHorizontal;
    int length = horizontal ? r.Width() : r.Height();
    TColor c = Progress->GetColor(), cto = Progress->GetColorTo();
    TColor cc = Progress->GetCompleteColor(), ccto = Progress->GetCompleteColorTo();
    bool swap = !horizontal && TabPosition == tpRight;
    int p = 0;
    if (Progress->GetMax() > 0) {
        double v = double(Progress->GetPosition()) / double(Progress->GetMax()) * length;
        p = int(std::nearbyint(v));
        // A position beyond the maximum draws the bar full, never past it.
        p = std::clamp(p, 0, length);
    }
    auto fill = [&](const TRect& f, TColor from, TColor to) {
        if (f.Width() <= 0 || f.Height() <= 0) return;
        TGPRectF rf{float(f.Left), float(f.Top), float(f.Width()), float(f.Height())};
        if (to == clNone) {
            TGPSolidBrush b(Opaque(from));
            Graphics->FillRectangle(&b, rf);
        } else {
            TGPLinearGradientBrush b(rf, Opaque(swap ? to : from), Opaque(swap ? from : to), mode);
            Graphics->FillRectangle(&b, rf);
        }
    };
    fill(r, c, cto);
    if (horizontal)
        fill(XYWH(r.Left, r.Top, p, r.Height()), cc, ccto);
    else if (TabPosition == tpLeft)
        fill(XYWH(r.Left, r.Bottom - p, r.Width(), p), cc, ccto);
    else
        fill(XYWH(r.Left, r.Top, r.Width(), p), cc, ccto);
}

namespace {

String Shorten(const String& Text, const TRect& R, bool UseGDIPlus, bool WordWrap, TTabPosition Orientation,
               bool AddEllipsis, TGPStringFormat* StringFormat, TGPFont* Font, TCanvas* Canvas,
               TGPGraphics* Graphics) {
    if (WordWrap) return Text;
    int avail = (Orientation == tpLeft || Orientation == tpRight) ? R.Height() : R.Width();
    String suffix = AddEllipsis ? L"..." : L"";
    String s = Text;
    if (UseGDIPlus && Graphics && Font) {
        auto width = [&](const String& t) {
            TGPRectF box{};
            Graphics->MeasureString(t.c_str(), int32_t(t.size()), Font,
                                    TGPRectF{float(R.Left), float(R.Top), 1000.0f, 100.0f}, StringFormat, box);
            return box.Width;
        };
        avail -= 2;
        if (float(avail) > width(s)) return s;
        for (size_t i = 0; i <= Text.size(); ++i) {
            if (float(avail) > width(s + suffix) || s.empty()) break;
            s.pop_back();
        }
        return s + suffix;
    }
    if (!Canvas) return Text;
    HDC dc = Canvas->GetHandle();
    auto right = [&](const String& t) {
        RECT rc{0, 0, 1000, 100};
        DrawTextW(dc, t.c_str(), int(t.size()), &rc, DT_CALCRECT | DT_SINGLELINE);
        return int(rc.right);
    };
    if (right(s) < avail) return s;
    for (size_t i = 0; i <= Text.size(); ++i) {
        if (right(s + suffix) < avail || s.empty()) break;
        s.pop_back();
    }
    return s + suffix;
}

}  // namespace

String TruncateText(const String& Text, const TRect& R, bool UseGDIPlus, bool WordWrap, TTabPosition Orientation,
                    bool AddEllipsis, TGPStringFormat* StringFormat, TGPFont* Font, TCanvas* Canvas,
                    TGPGraphics* Graphics) {
    return Shorten(Text, R, UseGDIPlus, WordWrap, Orientation, AddEllipsis, StringFormat, Font, Canvas, Graphics);
}

String TruncateWideText(const String& Text, const TRect& R, bool UseGDIPlus, bool WordWrap,
                        TTabPosition Orientation, bool AddEllipsis, TGPStringFormat* StringFormat, TGPFont* Font,
                        TCanvas* Canvas, TGPGraphics* Graphics) {
    return Shorten(Text, R, UseGDIPlus, WordWrap, Orientation, AddEllipsis, StringFormat, Font, Canvas, Graphics);
}

TRect DrawPagerText(TCanvas* Canvas, int Alignment, const TRect& R, const String& Caption,
                    const String& WideCaption, TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias,
                    TTabPosition Orientation, bool Clip, bool WordWrap) {
    TRect result(R.Left, R.Top, R.Left, R.Top);
    if (Caption.empty() && WideCaption.empty()) return result;
    String text = !Caption.empty() ? Caption : WideCaption;
    if (Font) Canvas->GetFont()->Assign(Font);
    if (AntiAlias != aaNone) {
        TGPGraphics g(Canvas->GetHandle());
        std::unique_ptr<TGPFontFamily> family(new TGPFontFamily(Canvas->GetFont()->GetName()));
        if (family->GetLastStatus() != Ok) family.reset(new TGPFontFamily(L"Arial"));
        int style = 0;
        TFontStyles fs = Canvas->GetFont()->GetStyle();
        if (fs.Contains(fsBold)) style |= Gdiplus::FontStyleBold;
        if (fs.Contains(fsItalic)) style |= Gdiplus::FontStyleItalic;
        if (fs.Contains(fsUnderline)) style |= Gdiplus::FontStyleUnderline;
        TGPFont font(family.get(), float(Canvas->GetFont()->GetSize()), style, UnitPoint);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Text drawn downwards (tabs on the right) is laid out as a line
        // turned a quarter clockwise: the picture of the vertical direction
        // flag, which not every GDI+ honours.
        bool vertical = Draw && Orientation == tpRight;
        TGPStringFormat format(0);
        format.SetAlignment(Alignment == 1 ? StringAlignmentFar : Alignment == 2 ? StringAlignmentCenter
                                                                                 : StringAlignmentNear);
        format.SetLineAlignment(StringAlignmentCenter);
        format.SetHotkeyPrefix(HotkeyPrefixShow);
        g.SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                        : TextRenderingHintAntiAlias);
        if (Draw && Clip) text = TruncateText(text, R, true, WordWrap, Orientation, true, &format, &font, Canvas, &g);
        TGPRectF layout{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())};
        if (vertical) {
            // Origin at the top-right corner, x running down, y running left.
            TGPMatrix turn(0.0f, 1.0f, -1.0f, 0.0f, float(R.Right), float(R.Top));
            g.SetTransform(&turn);
            layout = TGPRectF{0.0f, 0.0f, float(R.Height()), float(R.Width())};
        }
        TGPRectF box{};
        g.MeasureString(text.c_str(), int32_t(text.size()), &font, layout, &format, box);
        // The text is centred across the layout; some GDI+ versions report
        // the box at the layout's top whatever the line alignment says.
        if (box.Height < layout.Height) box.Y = layout.Y + (layout.Height - box.Height) / 2;
        if (vertical)
            result = TRect(R.Right - int(box.Y + box.Height), R.Top + int(box.X), R.Right - int(box.Y),
                           R.Top + int(box.X + box.Width));
        else
            result = TRect(int(box.X), int(box.Y), int(box.X + box.Width), int(box.Y + box.Height));
        if (Draw) {
            TGPSolidBrush brush(Opaque(Enabled ? Canvas->GetFont()->GetColor() : TColor(0x808080)));
            g.DrawString(text.c_str(), int32_t(text.size()), &font, layout, &format, &brush);
        }
        return result;
    }
    HDC dc = Canvas->GetHandle();
    if (Draw && Clip) text = TruncateText(text, R, false, WordWrap, Orientation, true, nullptr, nullptr, Canvas, nullptr);
    dc = Canvas->GetHandle();
    RECT rc{R.Left, R.Top, R.Left + 65535, R.Bottom};
    DrawTextW(dc, text.c_str(), int(text.size()), &rc,
              DT_CALCRECT | (Clip ? DT_END_ELLIPSIS : DT_WORDBREAK));
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    result = TRect(R.Left, R.Top, R.Left + w, R.Top + h);
    if (Draw) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Enabled ? Canvas->GetFont()->GetColor() : TColor(0x808080)));
        RECT d{R.Left + 3, R.Top, R.Left + 3 + R.Width(), R.Top + R.Height()};
        UINT fmt = DT_SINGLELINE | DT_VCENTER | (Alignment == 1 ? DT_RIGHT : Alignment == 2 ? DT_CENTER : 0);
        DrawTextW(dc, text.c_str(), int(text.size()), &d, fmt);
    }
    return result;
}

void DrawGraphicImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, bool Transparent, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty() || (!Graphics && !Canvas)) return;
    std::unique_ptr<TGPGraphics> own;
    if (!Graphics) {
        own.reset(new TGPGraphics(Canvas->GetHandle()));
        Graphics = own.get();
    }
    std::unique_ptr<TMemoryStream> ms(Create<TMemoryStream>());
    Graphic->SaveToStream(ms.get());
    auto picture = ImageOfStream(ms.get());
    if (!picture) return;
    TGPImage* img = picture->Image();
    if (Transparent && img->GetFormat() != ifPNG)
        DrawKeyed(Graphics, img, float(P.X), float(P.Y), float(img->GetWidth()), float(img->GetHeight()), false);
    else
        Graphics->DrawImage(img, P.X, P.Y);
}

void DrawPictureInRect(TGPGraphics* Graphics, const TRect& R, TGDIPPicture* Picture) {
    if (!Graphics || !Picture || Picture->GetEmpty()) return;
    auto picture = ImageOfStream(Picture->GetDatastream());
    if (!picture) return;
    TGPImage* img = picture->Image();
    if (img->GetFormat() == ifBMP)
        DrawKeyed(Graphics, img, float(R.Left), float(R.Top), float(R.Width()), float(R.Height()), true);
    else
        Graphics->DrawImage(img, R.Left, R.Top);
}

TGPGraphicsPath* CreateInsertButtonPath(const TRect& Rc, int Kind, int Radius, bool Rotated,
                                        TTabPosition TabPosition) {
    (void)Rotated;
    int k = std::min(6, std::max(0, Radius));
    auto* p = new TGPGraphicsPath();
    int L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
    if (Kind == 0) {
        if (TabPosition == tpTop || TabPosition == tpBottom)
            L += 2, R -= 1;
        else
            T += 2, B -= 2;
        AddRoundRectOutline(*p, float(L), float(T), float(R - L), float(B - T), float(k));
    } else if (Kind == 3) {
        TPathPen pen{p};
        switch (TabPosition) {
        case tpTop:
            pen.Curve(Pt(L, T), Pt(R - k - 2, T + 1), Pt(R, B), 0.3f);
            pen.Curve(Pt(R, B), Pt(L + k + 2, B - 1), Pt(L, T), 0.3f);
            break;
        case tpBottom:
            pen.Curve(Pt(R, T), Pt(L + k + 2, T + 1), Pt(L, B), 0.3f);
            pen.Curve(Pt(L, B), Pt(R - k - 2, B - 1), Pt(R, T), 0.3f);
            break;
        case tpLeft:
            pen.Curve(Pt(L, T), Pt(R - k, T + k), Pt(R, B), 0.3f);
            pen.Curve(Pt(R, B), Pt(L + k, B - k), Pt(L, T), 0.3f);
            break;
        case tpRight:
            pen.Curve(Pt(R, T), Pt(L + k, T + k), Pt(L, B), 0.3f);
            pen.Curve(Pt(L, B), Pt(R - k, B - k), Pt(R, T), 0.3f);
            break;
        }
        p->CloseFigure();
    }
    return p;
}

TSize GetWideTextExtent(HDC DC, const String& Text) {
    SIZE s{0, 0};
    GetTextExtentPoint32W(DC, Text.c_str(), int(Text.size()), &s);
    return TSize(s.cx, s.cy);
}

TSize GetCanvasWideTextExtent(TCanvas* Canvas, const String& Text) {
    return GetWideTextExtent(Canvas->GetHandle(), Text);
}

int GetWideTextWidth(TCanvas* Canvas, const String& Text) { return GetCanvasWideTextExtent(Canvas, Text).cx; }

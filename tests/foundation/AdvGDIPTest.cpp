// The GDI+ object layer, tested by drawing into memory bitmaps and probing
// pixels, and by the statuses the wrappers keep.
#include "AdvGDIP.h"
#include "WindowTest.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::MemoryBitmap;

namespace {

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// Wine's GDI+ draws without antialiasing; the blending it lacks is checked
// only where the platform has it.
bool RunningOnWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

int Red(TColor c) { return c & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }

// Pixels of R that are neither clWhite (the background) nor clNone.
int Ink(const MemoryBitmap& bmp, const TRect& R) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            TColor c = bmp.Pixel(x, y);
            if (c != clWhite && c != clNone) ++n;
        }
    return n;
}

// The right edge (exclusive) of ink in the rows Top..Bottom; 0 when none.
int InkRight(const MemoryBitmap& bmp, int Top, int Bottom) {
    int right = 0;
    for (int y = Top; y < Bottom; ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Pixel(x, y) != clWhite) right = std::max(right, x + 1);
    return right;
}

TEST(AdvGDIPColour, HelpersPackChannelsAndResolveColours) {
    // Platform colours are 0x00BBGGRR; GDI+ wants 0xAARRGGBB.
    EXPECT_EQ(OpaqueArgbFromColor(0x000000FF), 0xFFFF0000u);
    EXPECT_EQ(ArgbFromColor(0x80, 0x00336699), 0x80996633u);
    EXPECT_EQ(ArgbFromChannels(1, 2, 3, 4), 0x01020304u);
    EXPECT_EQ(OpaqueArgbFromChannels(0x12, 0x34, 0x56), 0xFF123456u);
    DWORD face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(OpaqueArgbFromColor(clBtnFace), OpaqueArgbFromChannels(GetRValue(face), GetGValue(face), GetBValue(face)));
    ARGB c = 0x11223344;
    EXPECT_EQ(ArgbRed(c), 0x22);
    EXPECT_EQ(ArgbGreen(c), 0x33);
    EXPECT_EQ(ArgbBlue(c), 0x44);
}

TEST(AdvGDIPDraw, AntialiasedFillBlendsOnlyTheEdge) {
    for (SmoothingMode mode : {SmoothingModeAntiAlias, SmoothingModeNone}) {
        MemoryBitmap bmp(60, 60);
        {
            TGPGraphics g(bmp.DC());
            ASSERT_EQ(g.GetLastStatus(), Ok);
            EXPECT_EQ(g.SetSmoothingMode(mode), Ok);
            EXPECT_EQ(g.GetSmoothingMode(), mode);
            TGPSolidBrush brush(kRed);
            EXPECT_EQ(g.FillEllipse(&brush, 10.0f, 10.0f, 40.0f, 40.0f), Ok);
        }
        EXPECT_EQ(bmp.Pixel(30, 30), clRed);
        EXPECT_EQ(bmp.Pixel(30, 12), clRed);    // inside, near the top
        EXPECT_EQ(bmp.Pixel(12, 12), clWhite);  // the box's corner is not the ellipse's
        EXPECT_EQ(bmp.Pixel(2, 2), clWhite);
        // Along the diagonal the edge crosses pixels partly: only the
        // antialiased fill leaves blends of red and white there.
        int blends = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                TColor p = bmp.Pixel(x, y);
                if (p != clRed && p != clWhite) ++blends;
            }
        if (mode == SmoothingModeNone) {
            EXPECT_EQ(blends, 0);
        } else if (!RunningOnWine()) {
            EXPECT_GT(blends, 20);
        }
    }
}

TEST(AdvGDIPDraw, LinearGradientRunsInItsModesDirection) {
    struct Case {
        LinearGradientMode mode;
        POINT start, end;  // where color1 and color2 show
    } cases[] = {
        {LinearGradientModeHorizontal, {2, 50}, {97, 50}},
        {LinearGradientModeVertical, {50, 2}, {50, 97}},
        {LinearGradientModeForwardDiagonal, {2, 2}, {97, 97}},
        {LinearGradientModeBackwardDiagonal, {97, 2}, {2, 97}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        MemoryBitmap bmp(100, 100);
        {
            TGPGraphics g(bmp.DC());
            TGPLinearGradientBrush brush(TGPRectF{0, 0, 100, 100}, kRed, kBlue, c.mode);
            EXPECT_EQ(brush.GetLastStatus(), Ok);
            g.FillRectangle(&brush, 0.0f, 0.0f, 100.0f, 100.0f);
        }
        TColor a = bmp.Pixel(c.start.x, c.start.y), b = bmp.Pixel(c.end.x, c.end.y);
        EXPECT_GT(Red(a), 200);
        EXPECT_LT(Blue(a), 60);
        EXPECT_GT(Blue(b), 200);
        EXPECT_LT(Red(b), 60);
    }
}

TEST(AdvGDIPDraw, PathRegionClipsToTheFigureMinusItsHole) {
    MemoryBitmap bmp(100, 100);
    {
        TGPGraphics g(bmp.DC());
        TGPGraphicsPath outer;
        TGPPoint square[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
        outer.AddPolygon(square, 4);
        TGPGraphicsPath hole;
        hole.AddEllipse(40.0f, 40.0f, 20.0f, 20.0f);
        TGPRegion region(&outer);
        EXPECT_EQ(region.Exclude(&hole), Ok);
        TGPRegion extra(TGPRectF{0, 95, 5, 5});
        EXPECT_EQ(region.Union(&extra), Ok);
        EXPECT_EQ(g.SetClip(&region), Ok);
        TGPSolidBrush brush(kBlue);
        g.FillRectangle(&brush, 0.0f, 0.0f, 100.0f, 100.0f);
        g.ResetClip();
    }
    EXPECT_EQ(bmp.Pixel(20, 20), clBlue);   // inside the square
    EXPECT_EQ(bmp.Pixel(50, 50), clWhite);  // the hole
    EXPECT_EQ(bmp.Pixel(5, 50), clWhite);   // outside
    EXPECT_EQ(bmp.Pixel(2, 97), clBlue);    // the united corner
}

TEST(AdvGDIPDraw, ExcludedClipRectangleStaysUnpainted) {
    MemoryBitmap bmp(40, 40);
    {
        TGPGraphics g(bmp.DC());
        EXPECT_EQ(g.ExcludeClip(TGPRectF{10, 10, 20, 20}), Ok);
        TGPSolidBrush brush(kRed);
        g.FillRectangle(&brush, TGPRectF{0, 0, 40, 40});
    }
    EXPECT_EQ(bmp.Pixel(5, 5), clRed);
    EXPECT_EQ(bmp.Pixel(20, 20), clWhite);
    EXPECT_EQ(bmp.Pixel(35, 20), clRed);
}

TEST(AdvGDIPDraw, PenWidthSetsTheStrokeThickness) {
    for (float width : {1.0f, 5.0f, 9.0f}) {
        MemoryBitmap bmp(60, 60);
        {
            TGPGraphics g(bmp.DC());
            TGPPen pen(kRed, width);
            EXPECT_EQ(pen.GetPenType(), PenTypeSolidColor);
            g.DrawLine(&pen, 5.0f, 30.0f, 55.0f, 30.0f);
        }
        int rows = 0;
        for (int y = 0; y < 60; ++y)
            if (bmp.Pixel(30, y) != clWhite) ++rows;
        EXPECT_NEAR(rows, width, 1.0) << "width " << width;
    }
}

// Wine's GDI+ flattens a curve it outlines or fills with a path gradient in
// single precision, and far out from the device's origin on both axes it
// halves the curve until the stack is gone: the rounded border of a glow
// button's face 4,089 x 4,784 pixels (auto-sized to a 300,000-character
// caption) ended the program. Such figures are drawn, as they are near the
// origin.
TEST(AdvGDIPDraw, CurvesFarFromTheOriginAreDrawnAsNearOnes) {
    auto rounded = [](TGPGraphicsPath& Path, float X, float Y, float W, float H) {
        Path.AddArc(X + W - 6, Y, 6, 6, 270, 90);
        Path.AddArc(X + W - 6, Y + H - 6, 6, 6, 0, 90);
        Path.AddArc(X, Y + H - 6, 6, 6, 90, 90);
        Path.AddArc(X, Y, 6, 6, 180, 90);
        Path.CloseFigure();
    };
    // Each draws a figure from (X, Y) to (X + W, Y + H) with curves at both.
    using Draw = std::function<Status(TGPGraphics&, float X, float Y, float W, float H)>;
    const std::pair<const char*, Draw> outlines[] = {
        {"path", [&](TGPGraphics& g, float X, float Y, float W, float H) {
             TGPPen pen(kRed);
             TGPGraphicsPath path;
             rounded(path, X, Y, W, H);
             return g.DrawPath(&pen, &path);
         }},
        {"arc", [](TGPGraphics& g, float X, float Y, float W, float H) {
             TGPPen pen(kRed);
             g.DrawArc(&pen, X, Y, 6, 6, 180, 90);
             return g.DrawArc(&pen, X + W - 6, Y + H - 6, 6, 6, 0, 90);
         }},
        {"ellipse", [](TGPGraphics& g, float X, float Y, float W, float H) {
             TGPPen pen(kRed);
             g.DrawEllipse(&pen, X, Y, 6.0f, 6.0f);
             return g.DrawEllipse(&pen, int32_t(X + W) - 6, int32_t(Y + H) - 6, 6, 6);
         }},
    };
    for (const auto& [what, draw] : outlines) {
        SCOPED_TRACE(what);
        // Far on both axes: what shows near the origin is the near figure.
        MemoryBitmap nearBmp(24, 24), farBmp(24, 24);
        {
            TGPGraphics g(nearBmp.DC());
            EXPECT_EQ(draw(g, 0, 0, 100, 100), Ok);
        }
        {
            TGPGraphics g(farBmp.DC());
            EXPECT_EQ(draw(g, 0, 0, 4088, 4783), Ok);
        }
        EXPECT_GT(Ink(nearBmp, TRect(0, 0, 24, 24)), 0);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) ASSERT_EQ(farBmp.Pixel(x, y), nearBmp.Pixel(x, y)) << x << "," << y;
        // Far on one axis, where the far end shows: its curves are drawn as
        // near ones, moved.
        const int shift = 4000;
        MemoryBitmap wide(shift + 48, 48), narrow(48, 48);
        {
            TGPGraphics g(narrow.DC());
            draw(g, 4, 4, 32, 32);
        }
        {
            TGPGraphics g(wide.DC());
            draw(g, shift + 4.0f, 4, 32, 32);
        }
        int differ = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) differ += wide.Pixel(shift + x, y) != narrow.Pixel(x, y);
        EXPECT_EQ(differ, 0);
        // Far where the context's origin puts it.
        MemoryBitmap moved(24, 24);
        SetViewportOrgEx(moved.DC(), 4000, 4700, nullptr);
        TGPGraphics g(moved.DC());
        EXPECT_EQ(draw(g, 0, 0, 88, 83), Ok);
    }
    // A path gradient whose figure reaches as far fills that figure: near the
    // origin, what the near one fills (its colours run to a centre elsewhere).
    MemoryBitmap nearFill(24, 24), farFill(24, 24);
    for (auto [bmp, size] : {std::pair{&nearFill, TSize{100, 100}}, std::pair{&farFill, TSize{4088, 4783}}}) {
        TGPGraphics g(bmp->DC());
        TGPGraphicsPath path;
        rounded(path, 0, 0, float(size.cx), float(size.cy));
        TGPPathGradientBrush brush(&path);
        ARGB surround = kRed;
        int32_t count = 1;
        EXPECT_EQ(brush.SetSurroundColors(&surround, count), Ok);
        EXPECT_EQ(g.FillRectangle(&brush, 0, 0, 24, 24), Ok);
    }
    EXPECT_GT(Ink(farFill, TRect(0, 0, 24, 24)), 24 * 24 / 2);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(farFill.Pixel(x, y) == clWhite, nearFill.Pixel(x, y) == clWhite) << x << "," << y;
}

// GDI+ itself, without the library, on a device context.
class TDirectGraphics {
public:
    TDirectGraphics(HDC DC, SmoothingMode Mode) {
        Gdiplus::DllExports::GdipCreateFromHDC(DC, &FGraphics);
        Gdiplus::DllExports::GdipSetSmoothingMode(FGraphics, Mode);
    }
    ~TDirectGraphics() { Gdiplus::DllExports::GdipDeleteGraphics(FGraphics); }
    Gdiplus::GpGraphics* operator*() const { return FGraphics; }

private:
    Gdiplus::GpGraphics* FGraphics = nullptr;
};

// Pixels that differ between two bitmaps of one size.
int Differ(const MemoryBitmap& A, const MemoryBitmap& B) {
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x) n += A.Pixel(x, y) != B.Pixel(x, y);
    return n;
}

// Pixels where one bitmap is inked and the other not, or where a channel
// differs by more than Tolerance.
int Differ(const MemoryBitmap& A, const MemoryBitmap& B, int Tolerance) {
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x) {
            const TColor a = A.Pixel(x, y), b = B.Pixel(x, y);
            bool differ = (a == clWhite) != (b == clWhite);
            for (int shift : {0, 8, 16}) differ |= std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > Tolerance;
            n += differ;
        }
    return n;
}

// A figure that reaches beyond 2,048 pixels on one axis only: GDI+ draws it
// by itself, and the library flattens its far curves before handing it over.
// Drawn both ways, and filled through a path gradient made both ways, the
// pixels are the same.
TEST(AdvGDIPDraw, FarCurvesAreDrawnAsGDIPlusDrawsThem) {
    namespace api = Gdiplus::DllExports;
    using AddFigure = std::function<void(TGPGraphicsPath&)>;
    // The library's own call for the figure and GDI+'s (none: the path).
    using LibraryDraw = std::function<Status(TGPGraphics&, const TGPPen&)>;
    using DirectDraw = std::function<Status(Gdiplus::GpGraphics*, Gdiplus::GpPen*)>;
    struct Shape {
        std::string Name;
        TSize Canvas;
        AddFigure Add;
        LibraryDraw Library = nullptr;
        DirectDraw Direct = nullptr;
    };
    // Rounded as a glow face's border is: corner arcs of radius 3.
    auto rounded = [](float X, float Y, float W, float H) {
        return [=](TGPGraphicsPath& Path) {
            Path.AddArc(X + W - 6, Y, 6, 6, 270, 90);
            Path.AddArc(X + W - 6, Y + H - 6, 6, 6, 0, 90);
            Path.AddArc(X, Y + H - 6, 6, 6, 90, 90);
            Path.AddArc(X, Y, 6, 6, 180, 90);
            Path.CloseFigure();
        };
    };
    std::vector<Shape> shapes = {
        {"ellipse 3000 x 100", {3020, 120}, [](TGPGraphicsPath& P) { P.AddEllipse(10, 10, 3000, 100); },
         [](TGPGraphics& G, const TGPPen& Pen) { return G.DrawEllipse(&Pen, 10.0f, 10.0f, 3000.0f, 100.0f); },
         [](Gdiplus::GpGraphics* G, Gdiplus::GpPen* Pen) { return api::GdipDrawEllipse(G, Pen, 10, 10, 3000, 100); }},
        {"ellipse 100 x 2600, integers", {120, 2620}, [](TGPGraphicsPath& P) { P.AddEllipse(10, 10, 100, 2600); },
         [](TGPGraphics& G, const TGPPen& Pen) { return G.DrawEllipse(&Pen, 10, 10, 100, 2600); },
         [](Gdiplus::GpGraphics* G, Gdiplus::GpPen* Pen) { return api::GdipDrawEllipseI(G, Pen, 10, 10, 100, 2600); }},
        {"arc 3000 x 100 from 30 over 300", {3020, 120},
         [](TGPGraphicsPath& P) { P.AddArc(10, 10, 3000, 100, 30, 300); },
         [](TGPGraphics& G, const TGPPen& Pen) { return G.DrawArc(&Pen, 10, 10, 3000, 100, 30, 300); },
         [](Gdiplus::GpGraphics* G, Gdiplus::GpPen* Pen) {
             return api::GdipDrawArc(G, Pen, 10, 10, 3000, 100, 30, 300);
         }},
        {"rounded 100 x 2600", {120, 2620}, rounded(10, 10, 100, 2600)},
        {"rounded 2700 x 60", {2720, 80}, rounded(10, 10, 2700, 60)},
        {"near ellipse, far ellipse", {3020, 120}, [](TGPGraphicsPath& P) {
             P.AddEllipse(10, 10, 100, 100);
             P.AddEllipse(2900, 10, 100, 100);
         }},
        {"far ellipse, near ellipse", {3020, 120}, [](TGPGraphicsPath& P) {
             P.AddEllipse(2900, 10, 100, 100);
             P.AddEllipse(10, 10, 100, 100);
         }},
    };
    // Three curves down the left edge, each near (a bump) or far (a loop
    // whose control points lie 2,400 pixels out), in every order, end to
    // end; and two orders joined by lines.
    auto curves = [](int Order, bool Joined) {
        return [=](TGPGraphicsPath& P) {
            for (int k = 0; k < 3; ++k) {
                const float x = Joined ? 20.0f + 10 * k : 20.0f, y = 10.0f + 30 * k;
                const float out = Order & (4 >> k) ? 2400.0f : 60.0f;
                P.AddBezier(x, y, out, y + 5, out, y + 25, x, y + 30);
            }
        };
    };
    for (int order = 0; order < 8; ++order)
        for (bool joined : {false, true}) {
            if (joined && order != 2 && order != 5) continue;
            std::string name;
            for (int k = 0; k < 3; ++k) name += order & (4 >> k) ? 'f' : 'n';
            shapes.push_back({name + (joined ? " joined by lines" : " end to end"), {1840, 110}, curves(order, joined)});
        }
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        const int w = shape.Canvas.cx, h = shape.Canvas.cy;
        TGPGraphicsPath path;
        shape.Add(path);
        TGPPen pen(kRed);
        // Outlined antialiased, as the faces are, by the library's call and
        // as a path, and by GDI+.
        MemoryBitmap library(w, h), direct(w, h);
        {
            TGPGraphics g(library.DC());
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            EXPECT_EQ(shape.Library ? shape.Library(g, pen) : g.DrawPath(&pen, &path), Ok);
        }
        if (shape.Library) {
            MemoryBitmap asPath(w, h);
            TGPGraphics g(asPath.DC());
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            EXPECT_EQ(g.DrawPath(&pen, &path), Ok);
            EXPECT_EQ(Differ(asPath, library), 0) << "as a path";
        }
        {
            TDirectGraphics g(direct.DC(), SmoothingModeAntiAlias);
            EXPECT_EQ(shape.Direct ? shape.Direct(*g, pen.Native()) : api::GdipDrawPath(*g, pen.Native(), path.Native()),
                      Ok);
        }
        ASSERT_GT(Ink(direct, TRect(0, 0, w, h)), 0);
        EXPECT_EQ(Differ(library, direct), 0) << "outline";

        // A path gradient over the figure, its centre given, fills alike.
        MemoryBitmap libraryFill(w, h), directFill(w, h);
        const ARGB surround = kRed, centre = kBlue;
        const TGPPointF at{float(w) / 3, float(h) / 3};
        {
            TGPGraphics g(libraryFill.DC());
            TGPPathGradientBrush brush(&path);
            EXPECT_EQ(brush.GetLastStatus(), Ok);
            ARGB colours = surround;
            int32_t count = 1;
            EXPECT_EQ(brush.SetSurroundColors(&colours, count), Ok);
            brush.SetCenterColor(centre);
            brush.SetCenterPoint(at);
            EXPECT_EQ(g.FillRectangle(&brush, 0, 0, float(w), float(h)), Ok);
        }
        {
            TDirectGraphics g(directFill.DC(), SmoothingModeNone);
            Gdiplus::GpPathGradient* brush = nullptr;
            ASSERT_EQ(api::GdipCreatePathGradientFromPath(path.Native(), &brush), Ok);
            ARGB colours = surround;
            INT count = 1;
            api::GdipSetPathGradientSurroundColorsWithCount(brush, &colours, &count);
            api::GdipSetPathGradientCenterColor(brush, centre);
            api::GdipSetPathGradientCenterPoint(brush, reinterpret_cast<const Gdiplus::PointF*>(&at));
            EXPECT_EQ(api::GdipFillRectangle(*g, brush, 0, 0, float(w), float(h)), Ok);
            api::GdipDeleteBrush(brush);
        }
        ASSERT_GT(Ink(directFill, TRect(0, 0, w, h)), 0);
        // The same figure, inked on the same pixels, and the same colours
        // within one step. The flattened points are the same up to the last
        // bit of a float: the 32-bit GDI+ keeps the intermediate points of
        // its own halving in the processor's extended precision and rounds
        // only the points it keeps, where the library rounds each halving
        // (as the 64-bit GDI+ does). A point moved by that much moves the
        // colours interpolated towards it by at most a step, on a pixel or
        // two; a point missed or misplaced moves the edge or the colours by
        // more.
        EXPECT_EQ(Differ(libraryFill, directFill, 1), 0) << "path gradient";
    }
}

// An S-shaped curve whose middle lies on its chord is a curve all the same:
// flattened far out, it is not taken for the straight line between its ends.
TEST(AdvGDIPDraw, AnSShapedCurveFarOutIsDrawnAsACurve) {
    MemoryBitmap bmp(2640, 120);
    {
        TGPGraphics g(bmp.DC());
        TGPPen pen(kRed);
        TGPGraphicsPath path;
        path.AddBezier(20, 60, 887, 10, 1753, 110, 2620, 60);
        EXPECT_EQ(g.DrawPath(&pen, &path), Ok);
    }
    // A quarter of the way along it lies some 14 pixels above its chord, at
    // three quarters as far below.
    EXPECT_GT(Ink(bmp, TRect(0, 0, 1320, 52)), 0);
    EXPECT_GT(Ink(bmp, TRect(1320, 68, 2640, 120)), 0);
    EXPECT_EQ(Ink(bmp, TRect(600, 55, 700, 65)), 0);
}

TEST(AdvGDIPDraw, PenGivesBackABrushOfItsFillKind) {
    TGPPen solid(kRed, 2);
    std::unique_ptr<TGPBrush> b1(solid.GetBrush());
    EXPECT_NE(dynamic_cast<TGPSolidBrush*>(b1.get()), nullptr);

    TGPLinearGradientBrush gradient(TGPPoint{0, 0}, TGPPoint{10, 0}, kRed, kBlue);
    TGPPen pen(&gradient, 3);
    ASSERT_EQ(pen.GetLastStatus(), Ok);
    EXPECT_EQ(pen.GetPenType(), PenTypeLinearGradient);
    std::unique_ptr<TGPBrush> b2(pen.GetBrush());
    EXPECT_NE(dynamic_cast<TGPLinearGradientBrush*>(b2.get()), nullptr);
    EXPECT_NE(b2->Native(), nullptr);

    EXPECT_EQ(pen.SetDashStyle(DashStyleDot), Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleDot);
}

// ---------------------------------------------------------------------------
// Text

class AdvGDIPText : public ::testing::Test {
protected:
    void SetUp() override {
        font.SetName(L"Tahoma");
        font.SetSize(12);
        font.SetColor(clBlack);
    }
    TFont font;
};

TEST_F(AdvGDIPText, DrawStringInksInsideItsRectangleOnly) {
    MemoryBitmap bmp(200, 80);
    {
        TGPGraphics g(bmp.DC());
        std::unique_ptr<TGPFont> f(g.MakeFont(&font));
        TGPSolidBrush brush(0xFF000000);
        TGPStringFormat format;
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        EXPECT_EQ(g.DrawString(String(L"Hello"), -1, f.get(), TGPRectF{50, 20, 100, 40}, &format, &brush), Ok);
    }
    EXPECT_GT(Ink(bmp, {50, 20, 150, 60}), 20);
    EXPECT_EQ(Ink(bmp, {0, 0, 200, 80}), Ink(bmp, {50, 20, 150, 60}));
    // Centred: ink on both sides of the middle.
    EXPECT_GT(Ink(bmp, {50, 20, 100, 60}), 0);
    EXPECT_GT(Ink(bmp, {100, 20, 150, 60}), 0);
}

// The length handed over is not read: the whole text is drawn.
TEST_F(AdvGDIPText, DrawStringDrawsTheWholeTextWhateverTheLength) {
    auto inkRight = [&](int32_t length) {
        MemoryBitmap bmp(300, 60);
        {
            TGPGraphics g(bmp.DC());
            std::unique_ptr<TGPFont> f(g.MakeFont(&font));
            TGPSolidBrush brush(0xFF000000);
            g.DrawString(String(L"WWWWWW"), length, f.get(), TGPPointF{0, 0}, &brush);
        }
        return InkRight(bmp, 0, 60);
    };
    const int all = inkRight(6);
    EXPECT_GT(all, 0);
    for (int32_t length : {-1, 0, 1, 99}) EXPECT_EQ(inkRight(length), all) << length;
}

TEST_F(AdvGDIPText, DrawTextMeasuresOrDrawsAsAsked) {
    MemoryBitmap bmp(300, 80);
    TGPGraphics g(bmp.DC());

    // DT_CALCRECT measures and draws nothing.
    TRect calc{10, 10, 10, 10};
    int32_t h = g.DrawText(L"Sample", -1, calc, &font, DT_CALCRECT, clNone);
    g.Flush();
    EXPECT_EQ(Ink(bmp, {0, 0, 300, 80}), 0);
    EXPECT_GT(calc.Right - calc.Left, 20);
    EXPECT_EQ(h, calc.Bottom - calc.Top);
    EXPECT_GT(h, 8);

    // Without a background it draws and leaves the rectangle alone.
    TRect r{10, 10, 200, 70};
    EXPECT_EQ(g.DrawText(L"Sample", -1, r, &font, 0, clNone), 60);
    EXPECT_EQ(r.Right, 200);
    g.Flush();
    EXPECT_GT(Ink(bmp, {10, 10, 200, 70}), 20);

    // A background colour measures the text and fills behind it.
    bmp.Fill(clWhite);
    TRect bk{10, 10, 10, 10};
    font.SetColor(clRed);
    g.DrawText(L"Sample", -1, bk, &font, 0, clYellow);
    g.Flush();
    EXPECT_GT(bk.Right, 30);
    EXPECT_EQ(bmp.Pixel(bk.Left + 2, bk.Top + 1), clYellow);
    EXPECT_EQ(bmp.Pixel(bk.Right + 5, bk.Top + 1), clWhite);
}

TEST_F(AdvGDIPText, DrawTextGivesATrailingBlankTheWidthOfAnI) {
    MemoryBitmap bmp(10, 10);
    TGPGraphics g(bmp.DC());
    auto width = [&](const String& s) {
        TRect r{0, 0, 0, 0};
        g.DrawText(s, -1, r, &font, DT_CALCRECT);
        return r.Right - r.Left;
    };
    EXPECT_EQ(width(L"ab "), width(L"abi"));
    EXPECT_GT(width(L"ab "), width(L"ab"));
}

TEST_F(AdvGDIPText, MakeFontFallsBackToArialAndDropsStrikeOut) {
    MemoryBitmap bmp(10, 10);
    TGPGraphics g(bmp.DC());
    font.SetName(L"No Such Face 9431");
    font.SetSize(14);
    font.SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
    std::unique_ptr<TGPFont> f(g.MakeFont(&font));
    ASSERT_EQ(f->GetLastStatus(), Ok);
    TGPFontFamily arial(L"Arial");
    if (arial.GetLastStatus() == Ok) {
        EXPECT_EQ(f->GetFamilyName(), arial.GetFamilyName());
    }
    EXPECT_EQ(f->GetStyle(), Gdiplus::FontStyleBold | Gdiplus::FontStyleItalic | Gdiplus::FontStyleUnderline);
    EXPECT_FLOAT_EQ(f->GetSize(), 14.0f);
    EXPECT_GT(g.TextWidth(L"Wide text", &font), g.TextWidth(L"W", &font));
    EXPECT_GT(g.TextHeight(L"W", &font), 10);
}

// ---------------------------------------------------------------------------
// Statuses

TEST(AdvGDIPStatus, FailedCallsAreKeptUntilRead) {
    // A failed constructor still gives an object; its status reads once.
    TGPFontFamily family(L"No Such Face 9431");
    EXPECT_EQ(family.GetLastStatus(), FontFamilyNotFound);
    EXPECT_EQ(family.GetLastStatus(), Ok);

    TGPPen pen(static_cast<const TGPBrush*>(nullptr), 1);
    EXPECT_EQ(pen.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(pen.GetLastStatus(), Ok);

    TGPBrush plain;
    EXPECT_EQ(plain.GetLastStatus(), NotImplemented);

    // A later success does not wipe an earlier failure.
    TGPLinearGradientBrush brush(TGPRectF{0, 0, 10, 10}, kRed, kBlue, LinearGradientModeHorizontal);
    ARGB colors[2] = {kRed, kBlue};
    float positions[2] = {0, 1};
    EXPECT_EQ(brush.SetInterpolationColors(colors, positions, 0), InvalidParameter);
    EXPECT_EQ(brush.SetInterpolationColors(colors, positions, 2), Ok);
    EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(brush.GetLastStatus(), Ok);

    // Drawing with no pen fails without harm.
    MemoryBitmap bmp(10, 10);
    TGPGraphics g(bmp.DC());
    EXPECT_EQ(g.DrawLine(nullptr, 0, 0, 9, 9), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(Ink(bmp, {0, 0, 10, 10}), 0);
}

TEST(AdvGDIPStatus, PathGradientSurroundColoursCheckTheirCounts) {
    TGPGraphicsPath path;
    TGPPoint tri[] = {{0, 0}, {40, 0}, {20, 30}};
    path.AddPolygon(tri, 3);
    TGPPathGradientBrush brush(&path);
    ASSERT_EQ(brush.GetLastStatus(), Ok);
    ASSERT_EQ(brush.GetPointCount(), 3);

    ARGB colors[4] = {kRed, kBlue, 0xFF00FF00, kRed};
    int32_t count = 4;
    EXPECT_EQ(brush.SetSurroundColors(colors, count), InvalidParameter);  // more than the points
    count = 2;
    EXPECT_EQ(brush.SetSurroundColors(nullptr, count), InvalidParameter);
    count = 3;
    EXPECT_EQ(brush.SetSurroundColors(colors, count), Ok);
    EXPECT_EQ(count, 3);

    ARGB back[3] = {};
    int32_t room = 2;
    EXPECT_EQ(brush.GetSurroundColors(back, room), InsufficientBuffer);
    EXPECT_EQ(brush.GetSurroundColors(nullptr, room), InvalidParameter);
    room = 3;
    EXPECT_EQ(brush.GetSurroundColors(back, room), Ok);
    EXPECT_EQ(room, 3);
    EXPECT_EQ(back[1], kBlue);

    brush.SetCenterColor(0xFF123456);
    EXPECT_EQ(brush.GetCenterColor(), 0xFF123456u);
}

TEST(AdvGDIPMatrix, RotateAtTurnsAboutTheCentreInEitherOrder) {
    for (MatrixOrder order : {MatrixOrderPrepend, MatrixOrderAppend}) {
        TGPMatrix m;
        m.Translate(100, 0);  // a prior step the order must keep apart
        EXPECT_EQ(m.RotateAt(90, TGPPointF{10, 10}, order), Ok);
        TGPPointF p[] = {{20, 10}, {10, 10}};
        m.TransformPoints(p, 2);
        // Prepend rotates first, then translates; append the other way round.
        TGPPointF want = order == MatrixOrderPrepend ? TGPPointF{110, 20} : TGPPointF{10, 120};
        EXPECT_NEAR(p[0].X, want.X, 1e-3);
        EXPECT_NEAR(p[0].Y, want.Y, 1e-3);
        if (order == MatrixOrderPrepend) {
            EXPECT_NEAR(p[1].X, 110, 1e-3);  // the centre only moves by the translation
        }
    }
    TGPMatrix m(2, 0, 0, 2, 5, 6);
    EXPECT_FLOAT_EQ(m.OffsetX(), 5);
    EXPECT_FLOAT_EQ(m.OffsetY(), 6);
    std::unique_ptr<TGPMatrix> copy(m.Clone());
    EXPECT_EQ(m.Reset(), Ok);
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_FALSE(copy->IsIdentity());
    TGPMatrix singular(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(singular.IsInvertible());
}

// ---------------------------------------------------------------------------
// Images

TEST(AdvGDIPImage, BitmapSavedAsPngLoadsBackWithItsFormat) {
    TGPBitmap bmp(8, 6);
    ASSERT_EQ(bmp.GetLastStatus(), Ok);
    EXPECT_EQ(bmp.GetFormat(), ifMemoryBMP);
    EXPECT_EQ(bmp.GetPixelDepth(), 32u);
    EXPECT_TRUE(bmp.HasAlphaChannel());
    EXPECT_FALSE(bmp.HasPalette());
    {
        TGPGraphics g(&bmp);
        ASSERT_EQ(g.GetLastStatus(), Ok);
        g.Clear(kBlue);
    }
    EXPECT_EQ(bmp.SetPixel(1, 1, kRed), Ok);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    const CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    ASSERT_EQ(bmp.Save(stream, pngEncoder), Ok);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    {
        std::unique_ptr<TGPBitmap> loaded(TGPBitmap::FromStream(stream));
        ASSERT_EQ(loaded->GetLastStatus(), Ok);
        EXPECT_EQ(loaded->GetFormat(), ifPNG);
        EXPECT_EQ(loaded->GetWidth(), 8u);
        EXPECT_EQ(loaded->GetHeight(), 6u);
        ARGB c = 0;
        EXPECT_EQ(loaded->GetPixel(1, 1, c), Ok);
        EXPECT_EQ(c, kRed);
        EXPECT_EQ(loaded->GetPixel(2, 1, c), Ok);
        EXPECT_EQ(c, kBlue);
        EXPECT_EQ(loaded->SaveAdd(nullptr, nullptr), InvalidParameter);
    }
    stream->Release();

    TGPImage missing(String(L"Z:\\no\\such\\picture.png"));
    EXPECT_NE(missing.GetLastStatus(), Ok);
    EXPECT_EQ(missing.GetWidth(), 0u);
    EXPECT_EQ(missing.GetFormat(), ifUndefined);
}

TEST(AdvGDIPImage, ImageDrawsThroughTheGraphicsAndATextureBrush) {
    TGPBitmap tile(2, 2);
    tile.SetPixel(0, 0, kRed);
    tile.SetPixel(1, 0, kBlue);
    tile.SetPixel(0, 1, kBlue);
    tile.SetPixel(1, 1, kRed);
    MemoryBitmap bmp(40, 20);
    {
        TGPGraphics g(bmp.DC());
        EXPECT_EQ(g.DrawImageRect(&tile, 0, 0, 20, 20), Ok);
        TGPTextureBrush brush(&tile, WrapModeTile);
        ASSERT_EQ(brush.GetLastStatus(), Ok);
        std::unique_ptr<TGPImage> image(brush.GetImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 2u);
        g.FillRectangle(&brush, 20.0f, 0.0f, 20.0f, 20.0f);
    }
    EXPECT_EQ(bmp.Pixel(20, 0), clRed);
    EXPECT_EQ(bmp.Pixel(21, 0), clBlue);
    EXPECT_EQ(bmp.Pixel(22, 1), clBlue);
    TColor scaled = bmp.Pixel(2, 2);  // the top-left quarter of the stretched tile
    EXPECT_GT(Red(scaled), 150);
}

}  // namespace

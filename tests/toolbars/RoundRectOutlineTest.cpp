#include <gtest/gtest.h>

#include "AdvToolBarDraw.h"
#include "TestSupport.h"
#include "WindowTest.h"

using testsupport::MemoryBitmap;

namespace {

// The rounded outline over a table of rectangles and radii: how many pixels
// it sets, whether the corner pixel is cut, and that each side passes
// through its middle while the inside stays clear.
TEST(RoundRectOutline, PixelsOverATableOfRectanglesAndRadii) {
    struct Case {
        int X, Y, W, H, Radius;
        int Dark;
        bool CornerCut;
    } cases[] = {
        {2, 2, 20, 12, 0, 64, false}, {2, 2, 20, 12, 1, 60, true}, {2, 2, 20, 12, 3, 56, true},
        {1, 1, 30, 20, 5, 88, true},  {0, 0, 8, 6, 2, 23, true},   {5, 3, 16, 9, 4, 41, true},
        // A diameter as wide as the rectangle: the top side runs back over
        // the corner.
        {3, 4, 10, 10, 5, 43, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H << " r" << c.Radius);
        MemoryBitmap bmp(40, 30, clWhite);
        {
            TGPGraphics g(bmp.DC());
            TGPPen pen(OpaqueArgbFromColor(clBlack));
            DrawRoundRectPath(&g, &pen, c.X, c.Y, c.W, c.H, c.Radius);
        }
        int dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) dark += (bmp.Pixel(x, y) & 0xFF) < 128;
        EXPECT_EQ(dark, c.Dark);
        EXPECT_EQ((bmp.Pixel(c.X, c.Y) & 0xFF) >= 128, c.CornerCut);
        EXPECT_LT(bmp.Pixel(c.X + c.W / 2, c.Y) & 0xFF, 128);
        EXPECT_LT(bmp.Pixel(c.X + c.W / 2, c.Y + c.H) & 0xFF, 128);
        EXPECT_LT(bmp.Pixel(c.X, c.Y + c.H / 2) & 0xFF, 128);
        EXPECT_LT(bmp.Pixel(c.X + c.W, c.Y + c.H / 2) & 0xFF, 128);
        EXPECT_EQ(bmp.Pixel(c.X + c.W / 2, c.Y + c.H / 2), clWhite);
    }
}

}  // namespace

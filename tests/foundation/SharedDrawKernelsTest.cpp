#include <gtest/gtest.h>

#include "AdvSharedDraw.h"
#include "TestSupport.h"
#include "WindowTest.h"

namespace {

constexpr COLORREF kBackdrop = RGB(255, 0, 255);

// A 64 x 48 memory surface filled with the backdrop colour.
struct TSurface : testsupport::MemoryBitmap {
    HDC DC;
    TSurface() : MemoryBitmap(64, 48, kBackdrop), DC(MemoryBitmap::DC()) {}
    COLORREF At(int X, int Y) const { return Pixel(X, Y); }
};

TEST(GlassBitmap, PaintsAClearedTopDown32BitBitmapAndCopiesItToItsPlace) {
    struct Case {
        int X, Y, W, H;
    } cases[] = {{0, 0, 20, 10}, {5, 3, 7, 9}, {40, 30, 24, 18}, {10, 10, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H);
        TSurface s;
        int calls = 0;
        PaintGlassBitmap(s.DC, c.X, c.Y, c.W, c.H, nullptr, [&](HDC mem) {
            ++calls;
            DIBSECTION ds{};
            ASSERT_EQ(GetObjectW(GetCurrentObject(mem, OBJ_BITMAP), sizeof(ds), &ds), int(sizeof(ds)));
            EXPECT_EQ(ds.dsBm.bmWidth, c.W);
            EXPECT_EQ(ds.dsBm.bmHeight, c.H);
            EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
            EXPECT_EQ(GetPixel(mem, c.W / 2, c.H / 2), RGB(0, 0, 0));
            SetPixel(mem, 0, 0, RGB(255, 255, 255));
            SetPixel(mem, c.W - 1, c.H - 1, RGB(0, 0, 255));
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s.At(c.X, c.Y), RGB(255, 255, 255));
        EXPECT_EQ(s.At(c.X + c.W - 1, c.Y + c.H - 1), RGB(0, 0, 255));
        EXPECT_EQ(s.At(c.X + 1, c.Y + c.H / 2), RGB(0, 0, 0));  // the cleared bitmap comes along
        if (c.X > 0) {
            EXPECT_EQ(s.At(c.X - 1, c.Y), kBackdrop);
        }
        if (c.X + c.W < 64) {
            EXPECT_EQ(s.At(c.X + c.W, c.Y), kBackdrop);
        }
        if (c.Y + c.H < 48) {
            EXPECT_EQ(s.At(c.X, c.Y + c.H), kBackdrop);
        }
    }
}

TEST(GlassBitmap, AnEmptySizeOrNoWindowPaintsNothing) {
    TSurface s;
    int calls = 0;
    PaintGlassBitmap(s.DC, 2, 2, 0, 10, nullptr, [&](HDC) { ++calls; });
    PaintGlassBitmap(s.DC, 2, 2, 10, -1, nullptr, [&](HDC) { ++calls; });
    PaintGlassBitmap(HWND(nullptr), s.DC, 2, 2, 10, 10, [&](HDC, HTHEME) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.At(2, 2), kBackdrop);
}

}  // namespace

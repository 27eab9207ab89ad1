#include "LookCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 32-bit DIB section selected into a memory context, with a canvas on it.
struct TDibTarget {
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    uint32_t* Bits = nullptr;
    TCanvas Canvas;
    TDibTarget(int W, int H) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = W;
        bi.bmiHeader.biHeight = -H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<uint32_t*>(bits);
        Old = SelectObject(DC, Bitmap);
        Canvas.SetHandle(DC);
    }
    ~TDibTarget() {
        Canvas.SetHandle(nullptr);
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
};

}  // namespace

// The cache keeps as many looks as it was made for, drops the least recently
// used one, and copies each look's own pixels into the given rectangle.
TEST(LookCache, KeepsTheMostRecentLooksUpToItsCapacity) {
    TDibTarget target(8, 4);
    TLookCache cache(2);
    std::string painted;
    auto show = [&](uint32_t look) {
        const TColor colour = look == 1 ? clRed : look == 2 ? clLime : clBlue;
        return cache.Draw(&target.Canvas, {look}, TRect(4, 0, 8, 4), [&](TCanvas* c) {
            painted += static_cast<char>('0' + look);
            c->GetBrush()->SetColor(colour);
            c->FillRect(TRect(0, 0, 4, 4));
        });
    };
    // 1 and 2 are drawn; 1 is copied; 3 drops 2 (the least recent); 2 is
    // drawn again and drops 1; 3 is still kept.
    for (uint32_t look : {1u, 2u, 1u, 3u, 2u, 3u}) ASSERT_TRUE(show(look)) << look;
    EXPECT_EQ(painted, "1232");
    EXPECT_EQ(cache.Count(), 2);
    GdiFlush();
    EXPECT_EQ(target.Bits[4] & 0xFFFFFF, 0x0000FFu) << "look 3 (blue) copied at the rectangle's left";
    EXPECT_EQ(target.Bits[0] & 0xFFFFFF, 0u) << "nothing outside the rectangle";

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    TLookCache::Enabled = false;
    EXPECT_FALSE(show(1)) << "off, nothing is drawn";
    TLookCache::Enabled = true;
    EXPECT_FALSE(cache.Draw(&target.Canvas, {1}, TRect(0, 0, 0, 4), [&](TCanvas*) { painted += 'x'; }));
    EXPECT_EQ(painted, "1232") << "an empty rectangle or a cache that is off paints nothing";
}

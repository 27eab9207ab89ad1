#include "LookCache.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::MemoryBitmap;

namespace {

// A canvas on a 32-bit DIB, as the cache's target.
struct TDibTarget {
    MemoryBitmap Bitmap;
    TCanvas Canvas;
    TDibTarget(int W, int H) : Bitmap(W, H, clBlack) { Canvas.SetHandle(Bitmap.DC()); }
    ~TDibTarget() { Canvas.SetHandle(nullptr); }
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
    EXPECT_EQ(target.Bitmap.Pixel(4, 0), clBlue) << "look 3 (blue) copied at the rectangle's left";
    EXPECT_EQ(target.Bitmap.Pixel(0, 0), clBlack) << "nothing outside the rectangle";

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    {
        TLookCacheStandIn off(false);
        EXPECT_FALSE(show(1)) << "off, nothing is drawn";
    }
    EXPECT_FALSE(cache.Draw(&target.Canvas, {1}, TRect(0, 0, 0, 4), [&](TCanvas*) { painted += 'x'; }));
    EXPECT_EQ(painted, "1232") << "an empty rectangle or a cache that is off paints nothing";
}

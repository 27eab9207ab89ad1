#include "GDIPicture.h"
#include "ImgList.h"
#include "LookCache.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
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

// Caches key fonts, graphics and image lists by their change counts: every
// change takes a new count, drawing and reading keep it, and a new object
// never shows a count an earlier one had.
TEST(LookCache, ChangeCountsMoveWithEveryChangeAndOnlyThen) {
    TFont font;
    TBitmap bitmap(4, 4);
    TGDIPPicture picture;
    TImageList images(nullptr);
    images.SetWidth(4);
    images.SetHeight(4);
    images.AddMasked(&bitmap, clFuchsia);
    TMemoryStream bmpFile;
    bitmap.SaveToStream(&bmpFile);
    auto reread = [&](auto Load) {
        bmpFile.SetPosition(0);
        Load(&bmpFile);
    };
    struct Case {
        const char* Name;
        std::function<uint64_t()> Count;
        std::function<void()> Act;
        bool Changes;
    };
    TDibTarget target(8, 8);
    const Case cases[] = {
        {"font size", [&] { return font.GetChangeCount(); }, [&] { font.SetSize(12); }, true},
        {"font name", [&] { return font.GetChangeCount(); }, [&] { font.SetName(L"Courier New"); }, true},
        {"font style", [&] { return font.GetChangeCount(); }, [&] { font.SetStyle(TFontStyles{fsBold}); }, true},
        {"font colour", [&] { return font.GetChangeCount(); }, [&] { font.SetColor(clRed); }, true},
        {"font handle made", [&] { return font.GetChangeCount(); }, [&] { font.GetHandle(); }, false},
        {"bitmap size", [&] { return bitmap.GetChangeCount(); }, [&] { bitmap.SetSize(6, 6); }, true},
        {"bitmap drawn on", [&] { return bitmap.GetChangeCount(); },
         [&] { bitmap.GetCanvas()->FillRect(TRect(0, 0, 2, 2)); }, true},
        {"bitmap scan line", [&] { return bitmap.GetChangeCount(); }, [&] { bitmap.ScanLine(0); }, true},
        {"bitmap drawn", [&] { return bitmap.GetChangeCount(); }, [&] { target.Canvas.Draw(0, 0, &bitmap); },
         false},
        {"picture loaded", [&] { return picture.GetChangeCount(); },
         [&] { reread([&](TStream* s) { picture.LoadFromStream(s); }); }, true},
        {"picture read as form data", [&] { return picture.GetChangeCount(); },
         [&] { reread([&](TStream* s) { picture.ReadData(s); }); }, true},
        {"picture drawn", [&] { return picture.GetChangeCount(); },
         [&] { target.Canvas.Draw(0, 0, &picture); }, false},
        {"image added", [&] { return images.GetChangeCount(); }, [&] { images.AddMasked(&bitmap, clFuchsia); },
         true},
        {"image deleted", [&] { return images.GetChangeCount(); }, [&] { images.Delete(0); }, true},
        {"list colour", [&] { return images.GetChangeCount(); }, [&] { images.SetBkColor(clRed); }, true},
        {"image drawn", [&] { return images.GetChangeCount(); }, [&] { images.Draw(&target.Canvas, 0, 0, 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const uint64_t before = c.Count();
        c.Act();
        if (c.Changes)
            EXPECT_GT(c.Count(), before);
        else
            EXPECT_EQ(c.Count(), before);
    }
    // A font made where a freed one lay shows none of its counts.
    uint64_t last;
    {
        auto* a = new TFont;
        a->SetSize(20);
        last = a->GetChangeCount();
        delete a;
    }
    auto* b = new TFont;
    EXPECT_GT(b->GetChangeCount(), last);
    delete b;
}

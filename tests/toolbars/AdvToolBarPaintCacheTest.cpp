// The toolbar's paint cache: a look copied from the cache has every pixel of
// the same look painted straight, on a memory bitmap and on the screen, and
// a change after a cached paint shows at the next paint.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "AdvToolBar.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarDraw.h"
#include "LookPage.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// Every pixel of A and B, with the first that differs.
::testing::AssertionResult SamePixels(const MemoryBitmap& A, const MemoryBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << A.Pixel(x, y)
                                                     << " against " << B.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

// Renders Bar with the cache off, then twice with it on (drawn into the
// cache, then copied from it).
struct TThreePaints {
    std::unique_ptr<MemoryBitmap> Straight, First, Copied;
};

TThreePaints PaintThreeWays(TAdvToolBar* Bar) {
    TThreePaints p;
    {
        TLookCacheStandIn off(false);
        p.Straight = RenderControl(Bar, clFuchsia);
    }
    TLookCacheStandIn on(true);
    p.First = RenderControl(Bar, clFuchsia);
    p.Copied = RenderControl(Bar, clFuchsia);
    return p;
}

class ToolBarPaintCache : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(400, 200);
        Page = new TLookPage(Form->Form);
        Page->SetParent(Form->Form);
        Page->SetBounds(0, 0, 400, 150);
        Bar = NewBar(Page);
    }
    void TearDown() override { Form.reset(); }
    TAdvToolBar* NewBar(TWinControl* Parent) {
        auto* bar = Create<TAdvToolBar>(Form->Form);
        bar->SetParent(Parent);
        bar->SetAutoSize(false);
        bar->SetShowRightHandle(false);
        bar->SetCaption(L"Clipboard");
        bar->SetShowCaption(true);
        bar->SetCaptionPosition(AdvToolBar::cpBottom);
        bar->SetBounds(10, 6, 120, 90);
        auto* styler = Create<TLookStyler>(Form->Form);
        styler->SetRoundEdges(true);
        bar->SetToolBarStyler(styler);
        TVistaGradientBackground* c = styler->GetColor();
        c->SetColor(0x00F0E0D0);
        c->SetColorTo(0x00E0C0A0);
        c->GetMirror()->SetColor(0x00FAF0E6);
        c->GetMirror()->SetColorTo(0x00F0D8C0);
        c->GetMirror()->SetColorMirror(0x00E8D0B8);
        c->GetMirror()->SetColorMirrorTo(0x00F8F0E8);
        styler->SetBorderColor(0x00A08060);
        Page->Repaint();
        return bar;
    }

    std::unique_ptr<ShownForm> Form;
    TLookPage* Page = nullptr;
    TAdvToolBar* Bar = nullptr;
};

TEST_F(ToolBarPaintCache, EveryLookCopiedHasThePixelsPaintedStraight) {
    TToolBarAppearance tones;
    tones.GetColor()->SetColor(0x00D8C8B8);
    tones.GetColor()->SetColorTo(0x00C8B8A8);
    tones.SetBorderColor(0x00706050);
    TGroupAppearance tabGroup;
    // An option indicator picture as a pager makes one: a bitmap whose
    // bottom-left colour is left out.
    TGDIPPicture optionPicture;
    LoadOptionPicture(optionPicture, TRect(2, 2, 7, 5));
    auto* dock = Create<TAdvDockPanel>(Form->Form);
    dock->SetParent(Form->Form);
    dock->SetAlign(daBottom);
    auto styler = [](TAdvToolBar* b) { return static_cast<TLookStyler*>(b->GetCurrentToolBarStyler()); };
    struct TLook {
        const char* Name;
        std::function<void(TAdvToolBar*)> Set;
        bool Cached;
    };
    const TLook looks[] = {
        {"on a page, caption below", [](TAdvToolBar*) {}, true},
        {"caption above", [](TAdvToolBar* b) { b->SetCaptionPosition(AdvToolBar::cpTop); }, true},
        {"caption centred, taller",
         [](TAdvToolBar* b) {
             b->SetCaptionAlignment(taCenter);
             b->SetCaptionHeight(20);
         },
         true},
        {"no caption", [](TAdvToolBar* b) { b->SetShowCaption(false); }, true},
        {"square corners", [&](TAdvToolBar* b) { styler(b)->SetRoundEdges(false); }, true},
        {"upper colours only",
         [](TAdvToolBar* b) {
             b->GetCurrentToolBarStyler()->GetColor()->GetMirror()->SetColorMirror(clNone);
             b->GetCurrentToolBarStyler()->GetColor()->GetMirror()->SetColorMirrorTo(clNone);
         },
         true},
        {"raised bevel",
         [&](TAdvToolBar* b) {
             styler(b)->SetUseBevel(true);
             styler(b)->SetBevel(bvRaised);
         },
         true},
        {"pager's tones", [&](TAdvToolBar*) { Page->Tones = &tones; }, true},
        {"tab group", [&](TAdvToolBar*) { Page->TabGroup = &tabGroup; }, true},
        {"glass, scenic",
         [&](TAdvToolBar*) {
             Page->Glass = true;
             Page->Ribbon.Scenic = true;
         },
         true},
        {"on a plain form, no grip",
         [&](TAdvToolBar* b) {
             b->SetParent(Form->Form);
             styler(b)->SetDragGripStyle(dsNone);
         },
         true},
        {"docked in a panel, no grip",
         [&](TAdvToolBar* b) {
             b->SetParent(dock);
             styler(b)->SetDragGripStyle(dsNone);
         },
         true},
        {"grip in a dock panel: painted straight",
         [&](TAdvToolBar* b) {
             b->SetParent(dock);
             styler(b)->SetDragGripStyle(dsDots);
         },
         false},
        {"pager's option picture", [&](TAdvToolBar*) { Page->OptionPicture = &optionPicture; }, true},
        {"no option indicator", [](TAdvToolBar* b) { b->SetShowOptionIndicator(false); }, true},
    };
    for (const TLook& look : looks) {
        SCOPED_TRACE(look.Name);
        // Set up with nothing kept: what the cache holds after comes from
        // the three paints.
        TAdvToolBar* bar;
        {
            TLookCacheStandIn off(false);
            bar = NewBar(Page);
            look.Set(bar);
            Page->Repaint();
        }
        TThreePaints p = PaintThreeWays(bar);
        EXPECT_TRUE(SamePixels(*p.Straight, *p.First));
        EXPECT_TRUE(SamePixels(*p.Straight, *p.Copied));
        EXPECT_EQ(bar->PaintCacheLooks() > 0, look.Cached);
        delete bar;
        Page->Tones = nullptr;
        Page->TabGroup = nullptr;
        Page->Glass = false;
        Page->OptionPicture = nullptr;
        Page->Ribbon.Scenic = false;
    }
}

// On the screen the toolbar paints through its double buffer, a bitmap of
// the screen's kind: the copy there matches the straight paint too.
TEST_F(ToolBarPaintCache, OnTheScreenTheCopyMatchesTheStraightPaint) {
    auto screenShot = [&] {
        Bar->Invalidate();
        Bar->Update();
        auto shot = std::make_unique<MemoryBitmap>(Bar->GetWidth(), Bar->GetHeight());
        HDC dc = GetDC(Bar->GetHandle());
        BitBlt(shot->DC(), 0, 0, Bar->GetWidth(), Bar->GetHeight(), dc, 0, 0, SRCCOPY);
        ReleaseDC(Bar->GetHandle(), dc);
        return shot;
    };
    Form->Raise();
    std::unique_ptr<MemoryBitmap> straight;
    {
        TLookCacheStandIn off(false);
        straight = screenShot();
    }
    screenShot();
    auto copied = screenShot();
    EXPECT_GT(Bar->PaintCacheLooks(), 0);
    EXPECT_TRUE(SamePixels(*straight, *copied));
}

// Each change after a cached paint shows at once: the new look is painted,
// the same as straight, and differs from the old one.
TEST_F(ToolBarPaintCache, AChangeAfterACachedPaintShowsTheNewLook) {
    struct TChange {
        const char* Name;
        std::function<void()> Apply;
    };
    const TChange changes[] = {
        {"caption", [&] { Bar->SetCaption(L"Font"); }},
        {"caption font", [&] { Bar->GetCurrentToolBarStyler()->GetCaptionFont()->SetStyle(TFontStyles{fsBold}); }},
        {"mirror colour", [&] { Bar->GetCurrentToolBarStyler()->GetColor()->GetMirror()->SetColorMirror(clRed); }},
        {"caption colour", [&] { Bar->GetCurrentToolBarStyler()->GetCaptionAppearance()->SetCaptionColor(clLime); }},
        {"border colour", [&] { Bar->GetCurrentToolBarStyler()->SetBorderColor(clBlue); }},
        {"width", [&] { Bar->SetWidth(100); }},
        {"the page behind the corners", [&] {
             Page->Face = clTeal;
             Page->Repaint();
         }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        RenderControl(Bar, clFuchsia);
        auto before = RenderControl(Bar, clFuchsia);
        ASSERT_GT(Bar->PaintCacheLooks(), 0);
        change.Apply();
        auto after = RenderControl(Bar, clFuchsia);
        std::unique_ptr<MemoryBitmap> straight;
        {
            TLookCacheStandIn off(false);
            straight = RenderControl(Bar, clFuchsia);
        }
        EXPECT_FALSE(SamePixels(*before, *after));
        EXPECT_TRUE(SamePixels(*straight, *after));
    }
}

}  // namespace

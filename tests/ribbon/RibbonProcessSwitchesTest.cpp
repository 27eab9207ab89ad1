// The ribbon's tabs-on-glass and scenic switches belong to the process: set
// through one pager's settings, every pager sees them, and every pager's
// paint context carries them. Each test of this program starts with both
// off, whatever an earlier one left.
#include <gtest/gtest.h>

#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvScrollButtons.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

class TResetRibbonSwitches : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        SetTabsOnGlassFlag(false);
        SetWin7ScenicRibbonFlag(false);
    }
};

const bool ResetRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TResetRibbonSwitches);
    return true;
}();

TAdvToolBarPager* MakePager(TForm* Form, int Top) {
    auto* p = Create<TAdvToolBarPager>(Form);
    p->SetAlign(alNone);
    p->SetBounds(0, Top, 420, 150);
    p->SetParent(Form);
    p->Loaded();
    p->AddAdvPage(L"Home");
    return p;
}

}  // namespace

TEST(RibbonSwitches, SetThroughOnePagerEveryPagerSeesThem) {
    RegisterRibbonClasses();
    ShownForm shown(900, 400);
    TAdvToolBarPager* first = MakePager(shown.Form, 0);
    TAdvToolBarPager* second = MakePager(shown.Form, 200);
    int glassChanges = 0;
    struct TCounter : TObject {
        int* Count;
        void Changed(TObject*) { ++*Count; }
    } counter;
    counter.Count = &glassChanges;
    second->GetTabSettings()->OnGlassChange = TNotifyEvent(&counter, &TCounter::Changed);

    first->GetTabSettings()->SetGlass(true);
    EXPECT_TRUE(second->GetTabSettings()->GetGlass());
    EXPECT_TRUE(TabsOnGlassFlag());
    EXPECT_TRUE(RibbonPaintContextOf(second).TabsOnGlass);
    // The other pager's settings hold the same value: setting it there again
    // changes nothing and fires nothing.
    second->GetTabSettings()->SetGlass(true);
    EXPECT_EQ(glassChanges, 0);

    first->SetWin7ScenicRibbon(true);
    EXPECT_TRUE(second->GetWin7ScenicRibbon());
    EXPECT_TRUE(Win7ScenicRibbonFlag());
    EXPECT_TRUE(RibbonPaintContextOf(second->GetAdvPages(0)).ScenicOnGlass());

    second->SetWin7ScenicRibbon(false);
    second->GetTabSettings()->SetGlass(false);
    EXPECT_EQ(glassChanges, 1);
    EXPECT_FALSE(first->GetWin7ScenicRibbon());
    EXPECT_FALSE(first->GetTabSettings()->GetGlass());
    EXPECT_FALSE(RibbonPaintContextOf(first).Scenic);
    second->GetTabSettings()->OnGlassChange = TNotifyEvent();
}

// The switches are the process's, not the ribbon's: a control outside any
// ribbon, a ribbon form without a pager of its own and a Vista button on no
// quick-access toolbar read them as the pagers do.
TEST(RibbonSwitches, EveryControlReadsThemRibbonOrNot) {
    RegisterRibbonClasses();
    ShownForm shown(300, 200);
    auto* glow = Create<TAdvGlowButton>(shown.Form);
    glow->SetParent(shown.Form);
    auto* vista = Create<TAdvVistaButton>(shown.Form);
    vista->SetParent(shown.Form);
    auto* ribbonForm = CreateNew<TAdvToolBarForm>(nullptr);
    TScopeExit freeForm([&] { delete ribbonForm; });
    ASSERT_EQ(ribbonForm->GetPager(), nullptr);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SetTabsOnGlassFlag(on);
        SetWin7ScenicRibbonFlag(on);
        EXPECT_EQ(RibbonPaintContextOf(glow).TabsOnGlass, on);
        EXPECT_EQ(RibbonPaintContextOf(glow).Scenic, on);
        EXPECT_EQ(RibbonPaintContextOf(shown.Form).ScenicOnGlass(), on);
        EXPECT_EQ(ribbonForm->RibbonPaintContext().TabsOnGlass, on);
        EXPECT_EQ(ribbonForm->RibbonPaintContext().Scenic, on);
        EXPECT_EQ(vista->IsOnGlassQAT(), on);
    }
    // One switch alone is no glass look for the Vista button.
    SetWin7ScenicRibbonFlag(true);
    EXPECT_FALSE(vista->IsOnGlassQAT());
}

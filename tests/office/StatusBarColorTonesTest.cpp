#include <gtest/gtest.h>

#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "OfficeClasses.h"
#include "TestSupport.h"

using namespace AdvOfficeStatusBarStylers;

namespace {

// Colour tones repaint the styler; empty ones end the flat look and are
// applied like any others, so the styler's colours come back only when its
// style is set again.
TEST(StatusBarColorTones, EmptyTonesEndTheFlatLookAndAreAppliedLikeAnyOthers) {
    RegisterOfficeClasses();
    TColorTones tones, none;
    MakeMetroTones(true, 0x0000FF, tones);
    MakeEmptyTones(none);

    TAdvOfficeStatusBarOfficeStyler office(nullptr);
    office.SetStyle(psOffice2010Blue);
    const TColor border = office.GetBorderColor();
    TCustomAdvOfficeStatusBarStyler plain(nullptr);
    for (TCustomAdvOfficeStatusBarStyler* styler : {static_cast<TCustomAdvOfficeStatusBarStyler*>(&office), &plain}) {
        auto* bar = Create<TAdvOfficeStatusBar>(nullptr);
        bar->SetStyler(styler);
        bar->SetColorTones(tones);
        EXPECT_TRUE(bar->GetMetro());
        EXPECT_EQ(styler->GetBorderColor(), 0x0000FF);
        bar->SetColorTones(none);
        EXPECT_FALSE(bar->GetMetro());
        EXPECT_EQ(styler->GetBorderColor(), clNone);
        for (AdvOfficeStatusBar::TVistaBackground* a : {styler->GetPanelAppearanceLight(), styler->GetPanelAppearanceDark()}) {
            EXPECT_EQ(a->GetColor(), clNone);
            EXPECT_EQ(a->GetTextColor(), clNone);
            EXPECT_EQ(a->GetColorHot(), clNone);
            EXPECT_EQ(a->GetBorderColorDown(), clNone);
        }
        delete bar;
    }
    EXPECT_EQ(office.GetStyle(), psOffice2010Blue);
    office.SetStyle(psOffice2007Luna);
    office.SetStyle(psOffice2010Blue);
    EXPECT_EQ(office.GetBorderColor(), border) << "the style set again";
}

}  // namespace

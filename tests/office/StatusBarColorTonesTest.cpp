#include <gtest/gtest.h>

#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "OfficeClasses.h"
#include "TestSupport.h"

using namespace AdvOfficeStatusBarStylers;

namespace {

// Colour tones repaint the styler; leaving them gives an office styler its
// style back and a plain styler its defaults.
TEST(StatusBarColorTones, LeavingTheTonesRestoresTheStylersOwnLook) {
    RegisterOfficeClasses();
    TColorTones tones, none;
    MakeMetroTones(true, 0x0000FF, tones);
    MakeEmptyTones(none);

    TAdvOfficeStatusBarOfficeStyler office(nullptr);
    office.SetStyle(psOffice2010Blue);
    const TColor border = office.GetBorderColor();
    const TColor dark = office.GetPanelAppearanceDark()->GetColorTo();
    TCustomAdvOfficeStatusBarStyler plain(nullptr), defaults(nullptr);
    for (TCustomAdvOfficeStatusBarStyler* styler : {static_cast<TCustomAdvOfficeStatusBarStyler*>(&office), &plain}) {
        auto* bar = Create<TAdvOfficeStatusBar>(nullptr);
        bar->SetStyler(styler);
        bar->SetColorTones(tones);
        EXPECT_EQ(styler->GetBorderColor(), 0x0000FF);
        bar->SetColorTones(none);
        delete bar;
    }
    EXPECT_EQ(office.GetStyle(), psOffice2010Blue);
    EXPECT_EQ(office.GetBorderColor(), border);
    EXPECT_EQ(office.GetPanelAppearanceDark()->GetColorTo(), dark);
    EXPECT_EQ(plain.GetBorderColor(), defaults.GetBorderColor());
    EXPECT_EQ(plain.GetPanelAppearanceLight()->GetColor(), defaults.GetPanelAppearanceLight()->GetColor());
}

}  // namespace

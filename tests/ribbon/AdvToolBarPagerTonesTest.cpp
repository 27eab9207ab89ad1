// The pager's colour tones and its application button. Kept apart from the
// styler's tests: the button's and the styler's units both name a value
// bsCustom.
#include <gtest/gtest.h>

#include "AdvShapeButton.h"
#include "AdvToolBarPager.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

// Colour tones set on the pager reach its application button, which takes
// the flat look in those tones (every "To" colour none), and leaves it again
// when the tones go.
TEST(PagerTones, TheApplicationButtonTakesThePagersColourTones) {
    ShownForm form(500, 200);
    auto* pager = Create<TAdvToolBarPager>(form.Form);
    pager->SetParent(form.Form);
    auto* button = Create<TAdvShapeButton>(form.Form);
    button->SetParent(pager);
    ASSERT_EQ(pager->GetShapeButton(), button);
    ASSERT_TRUE(PumpAppUntil([&] { return button->HandleAllocated(); }));
    TColorTones tones;
    MakeEmptyTones(tones);
    tones.Background = {RGB(10, 20, 30), clNone, clWhite};
    tones.Hover = {RGB(40, 50, 60), clNone, clBlack};
    tones.Selected = {RGB(70, 80, 90), clNone, clWhite};
    pager->SetColorTones(tones);
    ASSERT_TRUE(button->GetMetro());
    TAdvShapeButtonAppearance* look = button->AppearanceInUse();
    EXPECT_EQ(look->GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(look->GetColorHot(), RGB(40, 50, 60));
    EXPECT_EQ(look->GetColorDown(), RGB(70, 80, 90));
    for (TColor to : {look->GetColorTo(), look->GetColorMirrorTo(), look->GetColorHotTo(), look->GetColorHotMirrorTo(),
                      look->GetColorDownTo(), look->GetColorDownMirrorTo(), look->GetColorDisabledTo(),
                      look->GetColorDisabledMirrorTo()})
        EXPECT_EQ(to, static_cast<TColor>(clNone));
    pager->ResetColorTones();
    EXPECT_FALSE(button->GetMetro());
}

}  // namespace

// The pop-up form base the frame window, the application menu's window and
// the toolbars' pop-ups stand on: its set-up, hiding after losing activation,
// and its region.
#include <gtest/gtest.h>

#include "AdvPopupForm.h"
#include "AdvShapeButton.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

class TProbePopup : public TAdvPopupForm {
public:
    using TAdvPopupForm::TAdvPopupForm;
    using TAdvPopupForm::SetPopupRegion;
    int Activated = 0;

protected:
    void PopupActivated() override { ++Activated; }
};

bool RegionHas(TWinControl* W, int X, int Y) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    bool has = GetWindowRgn(W->GetHandle(), rgn) != ERROR && PtInRegion(rgn, X, Y);
    DeleteObject(rgn);
    return has;
}

}  // namespace

TEST(AdvPopupForm, HidesShortlyAfterLosingActivationUnlessToldNotTo) {
    for (bool hideOnDeActivate : {true, false}) {
        SCOPED_TRACE(hideOnDeActivate);
        auto* popup = CreateNew<TProbePopup>(nullptr);
        popup->PreparePopup();
        EXPECT_EQ(popup->GetBorderStyle(), bsNone);
        EXPECT_EQ(popup->GetFormStyle(), fsStayOnTop);
        popup->SetBounds(600, 500, 120, 80);
        popup->SetHideOnDeActivate(hideOnDeActivate);
        popup->Show();
        // Showing may activate it through the system already.
        const int before = popup->Activated;
        popup->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(popup->Activated, before + 1);
        popup->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_EQ(popup->GetHideTimer()->GetEnabled(), hideOnDeActivate);
        if (hideOnDeActivate) {
            EXPECT_TRUE(PumpAppUntil([&] { return !popup->GetVisible(); }));
            EXPECT_FALSE(popup->GetHideTimer()->GetEnabled());
        } else {
            EXPECT_TRUE(popup->GetVisible());
        }
        delete popup;
    }
}

TEST(AdvPopupForm, RegionIsPlainOrHasRoundCorners) {
    auto* popup = CreateNew<TProbePopup>(nullptr);
    popup->PreparePopup();
    popup->SetBounds(600, 500, 120, 80);
    popup->HandleNeeded();
    popup->SetPopupRegion(false, 0);
    EXPECT_FALSE(RegionHas(popup, 0, 0)) << "a round corner";
    EXPECT_TRUE(RegionHas(popup, 60, 40));
    EXPECT_TRUE(RegionHas(popup, 60, 0));
    popup->SetPopupRegion(true, 0);
    EXPECT_TRUE(RegionHas(popup, 0, 0));
    EXPECT_TRUE(RegionHas(popup, 119, 79));
    delete popup;
}

// The shape button's frame window stands on the base but stays up when it
// loses activation (nothing hides it but the button, Esc or its own click).
TEST(AdvPopupForm, FrameWindowKeepsShowingWhenItLosesActivation) {
    auto* frame = CreateNew<TFrameWindow>(nullptr);
    frame->PreparePopup();
    frame->SetBounds(600, 500, 120, 80);
    frame->Show();
    frame->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(frame->GetHideTimer()->GetEnabled());
    EXPECT_TRUE(frame->GetVisible());
    delete frame;
}

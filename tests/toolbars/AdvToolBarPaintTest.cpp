// A toolbar's paint: the frame and the group's end separator round the
// caption band, which corners are left to what lies behind, the caption's
// hot colours, the option indicator's picture, the hover fade of a group in
// a compact window, a full-size toolbar's background and the right handle's
// frame and chevron.
#include <gtest/gtest.h>

#include "AdvToolBar.h"
#include "AdvToolBarCompact.h"
#include "LookPage.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// A toolbar whose hot and active flags a test sets.
class TProbeBar : public TAdvToolBar {
public:
    using TAdvToolBar::TAdvToolBar;
    void SetFlags(bool Hot, bool Active) {
        FHot = Hot;
        FActive = Active;
    }
};

constexpr TColor kBorder = static_cast<TColor>(0x00A08060);
constexpr TColor kCaption = static_cast<TColor>(0x0000C0C0);

class ToolBarPaint : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(400, 200);
        Page = new TLookPage(Form->Form);
        Page->SetParent(Form->Form);
        Page->SetBounds(0, 0, 400, 150);
    }
    void TearDown() override { Form.reset(); }
    // A group 120 x 90 with its caption band of 16 below (rows 74 to 89),
    // rounded corners and no caption text.
    TProbeBar* NewBar(TWinControl* Parent) {
        auto* bar = Create<TProbeBar>(Form->Form);
        bar->SetParent(Parent);
        bar->SetAutoSize(false);
        bar->SetShowRightHandle(false);
        bar->SetShowCaption(true);
        bar->SetCaptionPosition(AdvToolBar::cpBottom);
        bar->SetBounds(10, 6, 120, 90);
        Styler = Create<TLookStyler>(Form->Form);
        Styler->SetRoundEdges(true);
        Styler->SetDragGripStyle(dsNone);
        Styler->SetBorderColor(kBorder);
        Styler->GetColor()->SetColor(clWhite);
        Styler->GetColor()->SetColorTo(clWhite);
        TCaptionAppearance* ca = Styler->GetCaptionAppearance();
        ca->SetCaptionColor(kCaption);
        ca->SetCaptionColorTo(kCaption);
        ca->SetCaptionBorderColor(clNone);
        bar->SetToolBarStyler(Styler);
        return bar;
    }

    std::unique_ptr<ShownForm> Form;
    TLookPage* Page = nullptr;
    TLookStyler* Styler = nullptr;
};

TEST_F(ToolBarPaint, TheRoundedFrameAndTheGroupsEndSeparatorGoRoundTheCaption) {
    // On a form: the frame's bottom and sides run along the caption band.
    TProbeBar* bar = NewBar(Form->Form);
    ASSERT_EQ(bar->GetCaptionHeight(), 16);
    auto shot = RenderControl(bar, clFuchsia);
    EXPECT_EQ(shot->Pixel(60, 89), kBorder) << "bottom edge below the caption";
    EXPECT_EQ(shot->Pixel(0, 82), kBorder) << "left edge beside the caption";
    EXPECT_EQ(shot->Pixel(60, 82), kCaption);
    delete bar;
    // A scenic ribbon group: its end separator reaches into the caption band.
    Page->Ribbon.Scenic = true;
    bar = NewBar(Page);
    shot = RenderControl(bar, clFuchsia);
    EXPECT_EQ(shot->Pixel(118, 82), kBorder) << "end separator beside the caption";
    EXPECT_EQ(shot->Pixel(118, 40), kBorder);
    EXPECT_NE(shot->Pixel(0, 40), kBorder) << "no frame on the start edge";
    delete bar;
}

TEST_F(ToolBarPaint, ABevelSetLeavesTheCornersAloneAndFramesARectangle) {
    // The styler names a bevel without drawing it (UseBevel off): no corner
    // takes the page's colour and the frame is square.
    TProbeBar* bar = NewBar(Page);
    Styler->SetBevel(bvRaised);
    ASSERT_FALSE(Styler->GetUseBevel());
    auto shot = RenderControl(bar, clFuchsia);
    for (TPoint p : {TPoint(0, 0), TPoint(1, 0), TPoint(119, 0), TPoint(0, 40)})
        EXPECT_EQ(shot->Pixel(p.X, p.Y), kBorder) << p.X << "," << p.Y;
    // Without a bevel the corners show the page.
    Styler->SetBevel(bvNone);
    shot = RenderControl(bar, clFuchsia);
    EXPECT_EQ(shot->Pixel(0, 0), Page->Face);
    EXPECT_EQ(shot->Pixel(119, 0), Page->Face);
    delete bar;
}

TEST_F(ToolBarPaint, OnAVerticalToolBarTheRightHandleTakesTheBottomCorners) {
    Form->Form->SetColor(clTeal);
    TProbeBar* bar = NewBar(Form->Form);
    bar->SetShowCaption(false);
    bar->SetShowRightHandle(true);
    bar->SetPosition(daLeft);
    bar->GetConstraints()->SetMaxHeight(0);  // no length of its own
    bar->SetBounds(10, 6, 40, 120);
    ASSERT_EQ(bar->GetBoundsRect(), TRect(10, 6, 50, 126));
    ASSERT_TRUE(bar->GetShowPopupIndicator());
    auto shot = RenderControl(bar, clFuchsia);
    // The start edge is the top: both its corners show the form.
    for (TPoint p : {TPoint(0, 0), TPoint(39, 0), TPoint(38, 0), TPoint(39, 1)})
        EXPECT_EQ(shot->Pixel(p.X, p.Y), clTeal) << p.X << "," << p.Y;
    // The end edge is the bottom, where the right handle paints itself.
    for (TPoint p : {TPoint(0, 119), TPoint(39, 119)})
        EXPECT_NE(shot->Pixel(p.X, p.Y), clTeal) << p.X << "," << p.Y;
    delete bar;
}

TEST_F(ToolBarPaint, AHotGroupsCaptionTakesTheStylersHotColours) {
    Styler = nullptr;
    TGroupAppearance tabGroup;
    tabGroup.GetCaptionAppearance()->SetCaptionColorHot(clRed);
    tabGroup.GetCaptionAppearance()->SetCaptionColorHotTo(clRed);
    TToolBarAppearance tones;
    tones.GetColor()->SetColor(clNavy);
    tones.GetColor()->SetColorTo(clNavy);
    struct TLook {
        const char* Name;
        std::function<void()> Set;
    };
    const TLook looks[] = {
        {"plain page", [] {}},
        {"tab group", [&] { Page->TabGroup = &tabGroup; }},
        {"pager's tones", [&] { Page->Tones = &tones; }},
    };
    for (const TLook& look : looks) {
        SCOPED_TRACE(look.Name);
        TProbeBar* bar = NewBar(Page);
        Styler->GetCaptionAppearance()->SetCaptionColorHot(clLime);
        Styler->GetCaptionAppearance()->SetCaptionColorHotTo(clLime);
        look.Set();
        bar->SetFlags(true, false);
        auto shot = RenderControl(bar, clFuchsia);
        EXPECT_EQ(shot->Pixel(60, 82), clLime);
        delete bar;
        Page->TabGroup = nullptr;
        Page->Tones = nullptr;
    }
}

TEST_F(ToolBarPaint, AnEnabledGroupWithoutAnOptionPictureShowsNone) {
    TGDIPPicture disabled;
    LoadOptionPicture(disabled, TRect(2, 2, 7, 7));
    TProbeBar* bar = NewBar(Form->Form);
    bar->SetParentOptionPicture(false);
    bar->SetShowOptionIndicator(true);
    bar->SetOptionDisabledPicture(&disabled);
    ASSERT_TRUE(bar->GetOptionPicture()->GetEmpty());
    const TRect r = bar->GetCaptionOptionIndicatorRect();
    ASSERT_GE(r.Left, 0);
    auto shot = RenderControl(bar, clFuchsia);
    EXPECT_EQ(shot->Count(clNavy, r), 0) << "enabled: no picture";
    bar->SetEnabled(false);
    shot = RenderControl(bar, clFuchsia);
    EXPECT_GT(shot->Count(clNavy, r), 0) << "disabled: the disabled picture";
    delete bar;
}

// An active group in a compact window keeps fading while its timer runs;
// only on its page does being active show the hot look outright.
TEST_F(ToolBarPaint, AnActiveGroupInACompactWindowFades) {
    TProbeBar* group = NewBar(Page);
    auto* window = CreateNew<TCompactWindow>(Form->Form);
    window->FSourceToolBar = group;
    TProbeBar* clone = NewBar(window);
    clone->SetShowCaption(false);
    TMirrorGradient* hot = Styler->GetColorHot()->GetMirror();
    hot->SetColor(clLime);
    hot->SetColorTo(clLime);
    TMirrorGradient* m = Styler->GetColor()->GetMirror();
    m->SetColor(clWhite);
    m->SetColorTo(clWhite);
    m->SetColorMirror(clWhite);
    m->SetColorMirrorTo(clWhite);
    clone->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(clone->GetHoverFading());
    ASSERT_LT(clone->GetStepHover(), 100);
    clone->SetFlags(true, true);
    auto shot = RenderControl(clone, clFuchsia);
    // The upper part of the two-part background (the lower one is the
    // mirror's, left without hot colours here).
    EXPECT_NE(shot->Pixel(60, 8), clLime);
    delete window;
}

// A full-size toolbar fills with the dock's colours, their direction turned
// on a vertical toolbar that keeps its own styler; in a tab group the tab
// group's toolbar look still wins.
TEST_F(ToolBarPaint, AFullSizeToolBarsBackground) {
    for (bool parentStyler : {true, false}) {
        SCOPED_TRACE(parentStyler);
        TProbeBar* bar = NewBar(Form->Form);
        bar->SetParentStyler(parentStyler);
        bar->SetToolBarStyler(Styler);
        bar->SetShowCaption(false);
        bar->SetPosition(daLeft);
        TGradientBackground* dock = bar->GetCurrentToolBarStyler()->GetDockColor();
        dock->SetColor(clRed);
        dock->SetColorTo(clBlue);
        dock->SetDirection(gdVertical);
        bar->SetFullSize(true);
        bar->GetConstraints()->SetMaxHeight(0);  // no length of its own
        bar->SetBounds(10, 6, 40, 120);
        ASSERT_EQ(bar->GetBoundsRect(), TRect(10, 6, 50, 126));
        auto shot = RenderControl(bar, clFuchsia);
        // Bands left to right change along x; top to bottom along y.
        const bool alongX = shot->Pixel(3, 60) != shot->Pixel(36, 60);
        const bool alongY = shot->Pixel(20, 3) != shot->Pixel(20, 116);
        EXPECT_EQ(alongX, !parentStyler);
        EXPECT_EQ(alongY, parentStyler);
        delete bar;
    }
    TGroupAppearance tabGroup;
    tabGroup.GetToolBarAppearance()->GetColor()->SetColor(clLime);
    tabGroup.GetToolBarAppearance()->GetColor()->SetColorTo(clLime);
    Page->TabGroup = &tabGroup;
    TProbeBar* bar = NewBar(Page);
    bar->SetShowCaption(false);
    Styler->GetDockColor()->SetColor(clRed);
    Styler->GetDockColor()->SetColorTo(clRed);
    bar->SetFullSize(true);
    EXPECT_EQ(RenderControl(bar, clFuchsia)->Pixel(60, 40), clLime);
    delete bar;
    Page->TabGroup = nullptr;
}

// A square right handle frames its face, which starts 3 pixels into the
// handle; a rounded one shadows each chevron mark, stub too, in white.
TEST_F(ToolBarPaint, TheRightHandlesFrameAndChevron) {
    constexpr TColor kFrame = static_cast<TColor>(0x00206040);
    struct TCase {
        TDockAlign Position;
        TRect Bounds;
        TPoint Gap, Edge;  // before the face, and the frame's edge
    };
    // Handle 14 wide at the end, shrunk by one at the start when square.
    const TCase cases[] = {
        {daTop, TRect(10, 6, 130, 32), TPoint(105, 12), TPoint(108, 12)},
        {daLeft, TRect(10, 6, 36, 126), TPoint(12, 106), TPoint(12, 109)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Position);
        TProbeBar* bar = NewBar(Form->Form);
        bar->SetShowCaption(false);
        bar->SetShowRightHandle(true);
        bar->SetPosition(c.Position);
        Styler->SetRoundEdges(false);
        Styler->SetRightHandleColor(clLime);
        Styler->SetRightHandleColorTo(clLime);
        Styler->GetButtonAppearance()->SetBorderColor(kFrame);
        bar->GetConstraints()->SetMaxHeight(0);  // no length of its own
        bar->SetBounds(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
        auto shot = RenderControl(bar, clFuchsia);
        ASSERT_EQ(bar->GetBoundsRect(), c.Bounds);
        EXPECT_EQ(shot->Pixel(c.Edge.X, c.Edge.Y), kFrame);
        EXPECT_NE(shot->Pixel(c.Gap.X, c.Gap.Y), kFrame);
        delete bar;
    }
    // A rounded handle with controls hidden: marks at R - 10 and R - 6 of
    // the handle (R = 121 here), stubs at row 6, shadow stubs at row 8.
    TProbeBar* bar = NewBar(Form->Form);
    bar->SetShowCaption(false);
    bar->SetShowRightHandle(true);
    bar->SetBounds(10, 6, 120, 26);
    bar->GetConstraints()->SetMaxWidth(200);
    ASSERT_GT(bar->GetGrowRoom(), 0);
    Styler->SetRightHandleColor(clLime);
    Styler->SetRightHandleColorTo(clLime);
    auto shot = RenderControl(bar, clFuchsia);
    for (int mx : {111, 115}) {
        EXPECT_EQ(shot->Pixel(mx + 1, 6), clBlack) << mx;
        EXPECT_EQ(shot->Pixel(mx + 1, 7), clWhite) << mx;
        EXPECT_EQ(shot->Pixel(mx + 2, 8), clWhite) << mx;
        EXPECT_EQ(shot->Pixel(mx + 3, 8), clWhite) << mx;
        EXPECT_EQ(shot->Pixel(mx + 1, 9), clLime) << mx;
    }
    delete bar;
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "AdvGroupBox.h"
#include "AdvOfficeButtons.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

class OfficeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new ShownForm(320, 200, 610, 430);
        box = new TAdvOfficeCheckBox(nullptr);
        box->SetParent(form->Form);
        box->SetBounds(10, 10, 200, 24);
        box->SetTabStop(true);
        box->SetCaption(L"Loop forever");
        box->OnClick = TNotifyEvent(this, &OfficeCheckTest::Clicked);
        box->OnAnchorClick = TAnchorClick(this, &OfficeCheckTest::Anchor);
    }
    void TearDown() override {
        delete box;
        delete form;
    }
    void Clicked(TObject*) { ++clicks; }
    void Anchor(TObject*, String A) { anchors.push_back(A); }
    void ClickAt(int X, int Y) {
        SendMouse(box, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
        SendMouse(box, WM_LBUTTONUP, X, Y);
    }
    ShownForm* form;
    TAdvOfficeCheckBox* box;
    int clicks = 0;
    std::vector<String> anchors;
};

}  // namespace

TEST_F(OfficeCheckTest, ClicksToggleOnceAndCycleWithGrayed) {
    EXPECT_EQ(box->GetVersion(), L"1.3.4.1");
    // An unfocused box takes the focus and toggles in the same click.
    ClickAt(5, 10);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetFocus(), box->GetHandle());
    box->SetChecked(false);
    EXPECT_EQ(clicks, 1);  // code never clicks
    box->SetAllowGrayed(true);
    TCheckBoxState seen[3];
    for (TCheckBoxState& s : seen) {
        ClickAt(5, 10);
        s = box->GetState();
    }
    EXPECT_EQ(seen[0], cbGrayed);
    EXPECT_EQ(seen[1], cbChecked);
    EXPECT_EQ(seen[2], cbUnchecked);
    // Read-only: clicks, no change.
    box->SetReadOnly(true);
    ClickAt(5, 10);
    EXPECT_EQ(box->GetState(), cbUnchecked);
    EXPECT_EQ(clicks, 5);
}

// A press and a release redraw the client area's left 16 pixels, whichever
// side the box is on.
TEST_F(OfficeCheckTest, PressAndReleaseRedrawTheLeftSixteenPixels) {
    box->SetReadOnly(true);  // no change of state, which redraws more
    box->SetFocus();
    PumpPending();
    const HWND h = box->GetHandle();
    auto pending = [h] {
        RECT u{};
        GetUpdateRect(h, &u, FALSE);
        ValidateRect(h, nullptr);
        return TRect(u);
    };
    for (TLeftRight alignment : {taLeftJustify, taRightJustify}) {
        SCOPED_TRACE(alignment);
        box->SetAlignment(alignment);
        pending();
        SendMouse(box, WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
        EXPECT_EQ(pending(), TRect(0, 0, 16, 24));
        SendMouse(box, WM_LBUTTONUP, 100, 10);
        EXPECT_EQ(pending(), TRect(0, 0, 16, 24));
    }
    EXPECT_EQ(clicks, 2);
}

// The alignment has no default, so a left-justified box writes it too; the
// drag events are published.
TEST_F(OfficeCheckTest, AlignmentIsAlwaysWrittenAndDragEventsArePublished) {
    box->SetName(L"Loop");
    EXPECT_NE(WriteComponentText(box).find(L"Alignment = taLeftJustify"), String::npos);
    for (const wchar_t* name : {L"OnDragDrop", L"OnDragOver", L"OnEndDrag"}) EXPECT_TRUE(GetPropInfo(box, name)) << name;
}

TEST_F(OfficeCheckTest, SpaceSetCheckAndAccelerator) {
    box->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == box->GetHandle(); }, 2000));
    PressKey(VK_SPACE);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 1);
    // BM_SETCHECK 0/1 set and click; 2 grays without a click.
    box->Perform(BM_SETCHECK, 0, 0);
    EXPECT_FALSE(box->GetChecked());
    EXPECT_EQ(clicks, 2);
    box->Perform(BM_SETCHECK, 2, 0);
    EXPECT_EQ(box->GetState(), cbGrayed);
    EXPECT_EQ(clicks, 2);
    box->SetCaption(L"&Loop");
    box->SetState(cbUnchecked);
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, L'l', 0), 1);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 3);
}

TEST_F(OfficeCheckTest, BoxSideLooksAndHtmlCaption) {
    box->SetCaption(L"<b>Loop</b> forever");
    auto bmp = RenderControl(box);
    SaveControlPng(box, L"AdvOfficeCheckBox");
    TRect b = box->BoxRect();
    EXPECT_EQ(b.Left, 0);
    // The glyph's border at the box, caption ink right of it.
    EXPECT_GT(bmp->Count(RGB(85, 85, 85), b), 10);
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 20; x < 200; ++x)
            if ((bmp->Pixel(x, y) & 0xFF) < 80) ++ink;
    EXPECT_GT(ink, 10);
    // Right-justified: the box at the right edge, the caption from the left.
    box->SetAlignment(taRightJustify);
    b = box->BoxRect();
    EXPECT_EQ(b.Right, 200 - 1);
    bmp = RenderControl(box);
    EXPECT_GT(bmp->Count(RGB(85, 85, 85), b), 10);
    // Checked: the check mark inside the box.
    box->SetChecked(true);
    bmp = RenderControl(box);
    EXPECT_GT(bmp->Count(RGB(33, 33, 33), b), 4);
}

TEST_F(OfficeCheckTest, LinksAreHitTestedWhereTheyAreDrawn) {
    box->SetCaption(L"<a href=\"go\">Link</a> text");
    box->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == box->GetHandle(); }, 2000));
    TRect c = box->CaptionRect();
    EXPECT_EQ(box->AnchorAt(c.Left + 3, c.Top + 5), L"go");
    EXPECT_EQ(box->AnchorAt(c.Left + 150, c.Top + 5), L"");
    // Right-justified boxes draw their caption from the left edge, and the
    // link is found there.
    box->SetAlignment(taRightJustify);
    c = box->CaptionRect();
    EXPECT_EQ(c.Left, 0);
    EXPECT_EQ(box->AnchorAt(3, c.Top + 5), L"go");
    SendMouse(box, WM_LBUTTONDOWN, 3, c.Top + 5, MK_LBUTTON);
    SendMouse(box, WM_LBUTTONUP, 3, c.Top + 5);
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0], L"go");
}

TEST_F(OfficeCheckTest, GroupBoxChecksOfficeCheckBoxes) {
    auto* group = new TAdvGroupBox(nullptr);
    group->SetParent(form->Form);
    group->SetBounds(10, 40, 250, 120);
    box->SetParent(group);
    group->GetCheckBox()->SetVisible(true);
    group->GetCheckBox()->SetAction(AdvGroupBox::caCheckAll);
    group->GetCheckBox()->SetChecked(true);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 1);
    box->SetParent(form->Form);
    delete group;
}

TEST_F(OfficeCheckTest, ParentBackgroundIsDrawnOnlyWithDrawBkg) {
    form->Form->SetColor(clLime);
    box->SetColor(clYellow);
    EXPECT_TRUE(box->GetDrawBkg());
    EXPECT_EQ(RenderControl(box, clFuchsia)->Pixel(195, 2), clLime);
    box->SetDrawBkg(false);
    EXPECT_NE(RenderControl(box, clFuchsia)->Pixel(195, 2), clLime);
}

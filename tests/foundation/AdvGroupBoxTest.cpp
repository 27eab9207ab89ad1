#include <gtest/gtest.h>

#include "AdvGroupBox.h"
#include "AdvOfficeButtons.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;
using namespace AdvGroupBox;

namespace {

// A windowed control of another kind published under the office check
// box's class name; it records the checks it is sent.
namespace lookalike {
class TAdvOfficeCheckBox : public TCustomControl {
    T_CLASS(TAdvOfficeCheckBox, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == BM_SETCHECK) Checks.push_back(static_cast<int>(Message.WParam));
        TCustomControl::WndProc(Message);
    }
    std::vector<int> Checks;
};
}  // namespace lookalike

class TRenamedOfficeCheckBox : public TAdvOfficeCheckBox {
    T_CLASS(TRenamedOfficeCheckBox, TAdvOfficeCheckBox)
public:
    using TAdvOfficeCheckBox::TAdvOfficeCheckBox;
};

class GroupBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new ShownForm(320, 220, 600, 420);
        box = new TAdvGroupBox(nullptr);
        box->SetParent(form->Form);
        box->SetBounds(10, 10, 200, 120);
        box->SetCaption(L"Actions");
        box->OnCheckBoxClick = TNotifyEvent(this, &GroupBoxTest::Clicked);
    }
    void TearDown() override {
        delete box;
        delete form;
    }
    void Clicked(TObject*) { ++clicks; }
    ShownForm* form;
    TAdvGroupBox* box;
    int clicks = 0;
};

}  // namespace

TEST_F(GroupBoxTest, CaptionLayoutAndClientArea) {
    EXPECT_EQ(GetStrProp(box, L"Version"), L"1.1.0.2");
    for (const wchar_t* name : {L"BiDiMode", L"Ctl3D", L"DockSite", L"DragMode", L"ParentBackground", L"ParentCtl3D",
                                L"OnContextPopup", L"OnDockDrop", L"OnDragOver", L"OnStartDrag", L"OnUnDock"})
        EXPECT_TRUE(GetPropInfo(box, name)) << name;
    EXPECT_FALSE(box->GetCtl3D());
    EXPECT_FALSE(box->GetParentCtl3D());
    TRect caption, check, text;
    box->CaptionRects(caption, check, text);
    EXPECT_EQ(caption.Left, 8);
    EXPECT_EQ(caption.Top, 0);
    EXPECT_EQ(check, TRect(-1, -1, -1, -1));
    // Children go below the caption band and inside the border.
    TRect client = box->GetClientRect();
    EXPECT_EQ(box->GetControlCount(), 0);
    auto* child = new TLabel(nullptr);
    child->SetParent(box);
    child->SetAlign(alClient);
    EXPECT_EQ(child->GetTop(), box->CaptionBand() + 1);
    EXPECT_EQ(child->GetLeft(), 2);
    (void)client;

    // A right-placed check box sits at the caption's right end, the text
    // ending 3 pixels before it.
    box->GetCheckBox()->SetThemed(false);
    box->GetCheckBox()->SetVisible(true);
    box->GetCheckBox()->SetPosition(cpRight);
    box->CaptionRects(caption, check, text);
    EXPECT_EQ(check.Right, caption.Right);
    EXPECT_EQ(check.Width(), 14);
    EXPECT_EQ(text.Right, check.Left - 3);
    box->SetCaptionPosition(cpBottomRight);
    box->CaptionRects(caption, check, text);
    EXPECT_EQ(caption.Right, 200 - 8);
    EXPECT_EQ(caption.Bottom, 120);

    // No caption, no image, no check box: a band of at least 2 pixels.
    box->GetCheckBox()->SetVisible(false);
    box->SetCaption(L"");
    box->SetCaptionPosition(cpTopLeft);
    EXPECT_EQ(box->CaptionBand(), 2);
    delete child;
}

TEST_F(GroupBoxTest, FrameStopsAtTheCaptionAndTheGlyphShows) {
    box->SetBorderColor(clRed);
    box->SetTransparent(false);
    box->GetCheckBox()->SetThemed(false);
    box->GetCheckBox()->SetVisible(true);
    auto bmp = RenderControl(box);
    SaveControlPng(box, L"AdvGroupBox");
    int band = box->CaptionBand();
    // The frame: left edge and bottom edge in the border colour.
    EXPECT_EQ(bmp->Pixel(0, 60), clRed);
    EXPECT_EQ(bmp->Pixel(100, 119), clRed);
    // The top line runs left of the caption and stops under it.
    TRect caption, check, text;
    box->CaptionRects(caption, check, text);
    EXPECT_EQ(bmp->Pixel(3, band / 2), clRed);
    EXPECT_EQ(bmp->Count(clRed, TRect(caption.Left, band / 2, caption.Right, band / 2 + 1)), 0);
    // The resource glyph: its grey border at the check rectangle.
    EXPECT_GT(bmp->Count(RGB(85, 85, 85), check), 10);
    // Rounded edges leave the corner pixel.
    box->SetRoundEdges(true);
    EXPECT_NE(RenderControl(box)->Pixel(0, 119), clRed);
    // With neither text nor image nothing is put back over the frame: its
    // line crosses a lone check box.
    box->SetRoundEdges(false);
    box->SetCaption(L"");
    box->CaptionRects(caption, check, text);
    band = box->CaptionBand();
    ASSERT_TRUE(band / 2 > check.Top && band / 2 < check.Bottom);
    bmp = RenderControl(box);
    EXPECT_EQ(bmp->Count(clRed, TRect(check.Left, band / 2, check.Right, band / 2 + 1)), check.Width());
    EXPECT_GT(bmp->Count(RGB(85, 85, 85), check), 10);
}

TEST_F(GroupBoxTest, CheckAllReachesOfficeCheckBoxesByTheirClassName) {
    auto* office = new TAdvOfficeCheckBox(nullptr);
    office->SetParent(box);
    auto* renamed = new TRenamedOfficeCheckBox(nullptr);
    renamed->SetParent(box);
    auto* namesake = new lookalike::TAdvOfficeCheckBox(nullptr);
    namesake->SetParent(box);
    box->GetCheckBox()->SetVisible(true);
    box->GetCheckBox()->SetAction(caCheckAll);
    box->GetCheckBox()->SetChecked(true);
    EXPECT_TRUE(office->GetChecked());
    EXPECT_FALSE(renamed->GetChecked()) << "a descendant under another name is left alone";
    EXPECT_EQ(namesake->Checks, std::vector<int>{1});
    box->GetCheckBox()->SetChecked(false);
    EXPECT_FALSE(office->GetChecked());
    EXPECT_EQ(namesake->Checks, (std::vector<int>{1, 0}));
    delete namesake;
    delete renamed;
    delete office;
}

TEST_F(GroupBoxTest, CaptionClicksSwitchTheChildren) {
    auto* label = new TLabel(nullptr);
    label->SetParent(box);
    auto* check = new TCheckBox(nullptr);
    check->SetParent(box);
    check->SetTop(40);
    box->GetCheckBox()->SetVisible(true);
    box->GetCheckBox()->SetThemed(false);
    TRect caption, cb, text;
    box->CaptionRects(caption, cb, text);
    // A click on the caption text (not only on the box) toggles.
    int x = text.Left + 5, y = caption.Top + caption.Height() / 2;
    SendMouse(box, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    EXPECT_TRUE(box->GetCheckBox()->GetDown());
    SendMouse(box, WM_LBUTTONUP, x, y);
    EXPECT_TRUE(box->GetCheckBox()->GetChecked());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(label->GetEnabled());
    SendMouse(box, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(box, WM_LBUTTONUP, x, y);
    EXPECT_FALSE(box->GetCheckBox()->GetChecked());
    EXPECT_FALSE(label->GetEnabled());  // labels too
    EXPECT_FALSE(check->GetEnabled());
    // Grayed leaves the children as they are.
    box->GetCheckBox()->SetState(cbGrayed);
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(label->GetEnabled());
    // Check-all: check boxes follow the state.
    box->GetCheckBox()->SetAction(caCheckAll);
    box->GetCheckBox()->SetChecked(true);
    EXPECT_TRUE(check->GetChecked());
    box->GetCheckBox()->SetChecked(false);
    EXPECT_FALSE(check->GetChecked());
    delete check;
    delete label;
}

TEST_F(GroupBoxTest, CheckBoxHintReplacesTheBoxHintOverTheCheck) {
    box->SetHint(L"group");
    box->GetCheckBox()->SetVisible(true);
    box->GetCheckBox()->SetHint(L"switch the group");
    TRect caption, check, text;
    box->CaptionRects(caption, check, text);
    THintInfo info;
    info.HintControl = box;
    info.HintStr = L"group";
    info.CursorPos = TPoint(check.Left + 2, check.Top + 2);
    box->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"switch the group");
    info.HintStr = L"group";
    info.CursorPos = TPoint(100, 60);
    box->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"group");
}

// The caption image sits at the text rectangle's top-left, the text after it.
TEST_F(GroupBoxTest, CaptionImageLiesAtTheTextTopLeft) {
    TImageList images(nullptr);
    images.SetWidth(6);
    images.SetHeight(6);
    TBitmap img;
    img.SetSize(6, 6);
    img.GetCanvas()->GetBrush()->SetColor(clBlue);
    img.GetCanvas()->FillRect(TRect(0, 0, 6, 6));
    images.AddMasked(&img, clFuchsia);
    box->SetTransparent(false);
    box->SetImages(&images);
    box->SetImageIndex(0);
    TRect caption, check, text;
    box->CaptionRects(caption, check, text);
    ASSERT_GT(text.Height(), 6 + 2);
    auto bmp = RenderControl(box);
    EXPECT_EQ(bmp->Pixel(text.Left, text.Top), clBlue);
    EXPECT_EQ(bmp->Pixel(text.Left + 5, text.Top + 5), clBlue);
    EXPECT_NE(bmp->Pixel(text.Left, text.Top + 6), clBlue);
    box->SetImages(nullptr);
}

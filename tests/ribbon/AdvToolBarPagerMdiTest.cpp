// The ribbon's MDI buttons on a multiple-document main form: shown while the
// active child is maximized, acting on that child.
#include <gtest/gtest.h>

#include "AdvToolBarPager.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

class TRibbonMdiChild : public TForm {
    T_CLASS(TRibbonMdiChild, TForm)
public:
    explicit TRibbonMdiChild(TComponent* AOwner) : TForm(AOwner, 0) {
        SetFormStyle(fsMDIChild);
        OnClose = MakeEvent(this, &TRibbonMdiChild::FormClose);
    }
    void FormClose(TObject*, TCloseAction& A) { A = caFree; }
};

}  // namespace

TEST(RibbonMdi, ButtonsFollowTheMaximizedChild) {
    RegisterRibbonClasses();
    TForm* saved = Application->GetMainForm();
    auto* main = new TForm(nullptr, 0);
    main->SetFormStyle(fsMDIForm);
    main->SetBounds(60, 60, 600, 420);
    Application->SetMainForm(main);
    main->Show();
    auto* pager = Create<TAdvToolBarPager>(main);
    pager->SetParent(main);
    pager->Loaded();
    pager->AddAdvPage(L"Script");
    pager->SetAutoMDIButtons(true);
    auto* child = Create<TRibbonMdiChild>(main);
    ASSERT_TRUE(child->HandleAllocated());
    auto paint = [&] {
        RenderControl(pager);
        PumpPending();
    };
    paint();
    EXPECT_EQ(pager->GetMDIButton(cbClose), nullptr);  // a normal child: no buttons
    child->SetWindowState(wsMaximized);
    paint();
    TAdvGlowButton* close = pager->GetMDIButton(cbClose);
    TAdvGlowButton* min = pager->GetMDIButton(cbMinimize);
    TAdvGlowButton* max = pager->GetMDIButton(cbMaximize);
    ASSERT_TRUE(close && min && max);
    EXPECT_TRUE(close->GetVisible());
    TRect r = pager->GetMDIButtonsRect();
    EXPECT_EQ(min->GetLeft(), r.Left);
    EXPECT_EQ(max->GetLeft(), min->GetLeft() + 16 + 2);
    EXPECT_EQ(close->GetLeft(), max->GetLeft() + 16 + 2);
    EXPECT_EQ(close->GetHint(), L"Close");
    EXPECT_LE(pager->GetTabAreaRect().Right + 2, r.Left);
    // New hint texts reach the three buttons.
    pager->GetHints()->SetMDICloseBtnHint(L"Close script");
    pager->GetHints()->SetMDIMinimizeBtnHint(L"Minimize script");
    pager->GetHints()->SetMDIMaximizeBtnHint(L"Restore script");
    EXPECT_EQ(close->GetHint(), L"Close script");
    EXPECT_EQ(min->GetHint(), L"Minimize script");
    EXPECT_EQ(max->GetHint(), L"Restore script");
    // With drawn tab-scroll arrows the buttons sit right of them.
    pager->GetTabScroller()->SetVisible(true);
    EXPECT_EQ(pager->GetMDIButtonsRect().Left, pager->GetScrollArrowsRect().Right + 2);
    pager->GetTabScroller()->SetVisible(false);
    // Restore: the child is normal again and the buttons go.
    SendMouse(max, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(max, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(child->GetWindowState(), wsNormal);
    paint();
    EXPECT_FALSE(close->GetVisible());
    // Maximized again, close: the child goes.
    child->SetWindowState(wsMaximized);
    paint();
    ASSERT_TRUE(close->GetVisible());
    SendMouse(close, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(close, WM_LBUTTONUP, 8, 8);
    ASSERT_TRUE(PumpAppUntil([&] { return main->GetMDIChildCount() == 0; }, 3000));
    paint();
    EXPECT_FALSE(close->GetVisible());
    // Switched off, the form's window region goes.
    SetWindowRgn(main->GetHandle(), CreateRectRgn(0, 0, 300, 200), TRUE);
    pager->SetAutoMDIButtons(false);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(main->GetHandle(), probe), ERROR);
    DeleteObject(probe);
    Application->SetMainForm(saved);
    Free(main);
}

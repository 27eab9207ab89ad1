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

// A pager read from a form description with AutoMDIButtons on watches its
// form from the moment the form has a window, and again after its own
// window is made anew: a move of the form repaints it, and the help and
// expand/collapse buttons sit left of the MDI buttons.
TEST(RibbonMdi, WatcherOfADescribedPagerFollowsTheFormsWindow) {
    RegisterRibbonClasses();
    TForm* saved = Application->GetMainForm();
    const auto owned = FormFromText(
        L"object MdiMain: TForm\n"
        L"  Left = 60\n"
        L"  Top = 60\n"
        L"  Width = 600\n"
        L"  Height = 420\n"
        L"  FormStyle = fsMDIForm\n"
        L"  object Ribbon: TAdvToolBarPager\n"
        L"    AutoMDIButtons = True\n"
        L"    ShowExpandCollapsButton = True\n"
        L"    Persistence.Enabled = False\n"
        L"    object ScriptPage: TAdvPage\n"
        L"      Caption = 'Script'\n"
        L"    end\n"
        L"  end\n"
        L"end\n");
    TForm* main = owned.get();
    ASSERT_EQ(main->GetFormStyle(), fsMDIForm);
    auto* pager = dynamic_cast<TAdvToolBarPager*>(main->FindComponent(L"Ribbon"));
    ASSERT_NE(pager, nullptr);
    ASSERT_TRUE(pager->GetAutoMDIButtons());
    Application->SetMainForm(main);
    TScopeExit restore([saved] { Application->SetMainForm(saved); });
    main->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return pager->HandleAllocated() && IsWindowVisible(pager->GetHandle()); }));
    auto* child = Create<TRibbonMdiChild>(main);
    child->SetWindowState(wsMaximized);
    for (bool remade : {false, true}) {
        SCOPED_TRACE(remade);
        if (remade) {
            pager->RecreateWnd();
            ASSERT_TRUE(PumpAppUntil([&] { return pager->HandleAllocated() && IsWindowVisible(pager->GetHandle()); }));
        }
        PumpPending();
        // A move (no new size) of the form repaints the pager.
        ValidateRect(pager->GetHandle(), nullptr);
        main->SetLeft(main->GetLeft() + (remade ? -10 : 10));
        RECT u{};
        EXPECT_TRUE(GetUpdateRect(pager->GetHandle(), &u, FALSE));
        PumpPending();
        TAdvGlowButton* min = pager->GetMDIButton(cbMinimize);
        ASSERT_TRUE(min && min->GetVisible());
        const TRect r = pager->GetMDIButtonsRect();
        EXPECT_EQ(min->GetLeft(), r.Left);
        TAdvGlowButton* help = pager->GetHelpButton();
        TAdvGlowButton* expand = pager->GetExpandCollapsButton();
        ASSERT_TRUE(help && expand);
        EXPECT_EQ(help->GetLeft() + help->GetWidth(), r.Left - 2);
        EXPECT_EQ(expand->GetLeft() + expand->GetWidth(), help->GetLeft() - 1);
    }
    child->SetWindowState(wsNormal);
    PumpPending();
}

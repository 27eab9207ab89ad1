// Multiple-document forms with real windows: the main form's client window,
// children made inside it, activation, the window menu and closing.
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class TChildForm : public TForm {
    T_CLASS(TChildForm, TForm)
public:
    explicit TChildForm(TComponent* AOwner) : TForm(AOwner, 0) {
        SetFormStyle(fsMDIChild);
        OnClose = MakeEvent(this, &TChildForm::FormClose);
    }
    TCloseAction Action = caFree;
    bool DefaultAction = false;
    void FormClose(TObject*, TCloseAction& A) {
        if (!DefaultAction) A = Action;
    }
};

// An MDI main form with a menu bar whose "Window" item is the window menu,
// installed as the application's main form for the test.
class MdiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FSavedMain = Application->GetMainForm();
        Main = new TForm(nullptr, 0);
        Main->SetFormStyle(fsMDIForm);
        Menu = Create<TMainMenu>(Main);
        WindowItem = Create<TMenuItem>(Main);
        WindowItem->SetCaption(L"&Window");
        auto* cascade = Create<TMenuItem>(Main);
        cascade->SetCaption(L"&Cascade");
        WindowItem->Add(cascade);
        Menu->GetItems()->Add(WindowItem);
        Main->SetMenu(Menu);
        Main->SetWindowMenu(WindowItem);
        Main->SetBounds(40, 40, 500, 400);
        Application->SetMainForm(Main);
        Main->Show();
    }
    void TearDown() override {
        Application->SetMainForm(FSavedMain);
        Free(Main);
    }
    TChildForm* NewChild(const String& Caption) {
        // Made visible (and so created) as soon as it is constructed.
        auto* c = Create<TChildForm>(Main);
        EXPECT_TRUE(c->HandleAllocated());
        c->SetCaption(Caption);
        return c;
    }

    TForm* Main = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* WindowItem = nullptr;

private:
    TForm* FSavedMain = nullptr;
};

TEST_F(MdiFixture, ClientFillsTheAreaLeftByAlignedControls) {
    HWND client = Main->GetClientHandle();
    ASSERT_NE(nullptr, client);
    wchar_t cls[32] = {};
    GetClassNameW(client, cls, 32);
    EXPECT_EQ(0, lstrcmpiW(L"MDICLIENT", cls)) << cls;
    EXPECT_EQ(Main->GetHandle(), GetParent(client));

    auto* top = Create<TPanel>(Main);
    top->SetAlign(alTop);
    top->SetHeight(30);
    top->SetParent(Main);
    RECT formClient{}, r{};
    ::GetClientRect(Main->GetHandle(), &formClient);
    GetWindowRect(client, &r);
    MapWindowPoints(nullptr, Main->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(30, r.top);
    EXPECT_EQ(formClient.bottom, r.bottom);
    EXPECT_EQ(formClient.right - formClient.left, r.right - r.left);

    // The frame's own size changes keep the client below the panel.
    Main->SetBounds(40, 40, 600, 450);
    ::GetClientRect(Main->GetHandle(), &formClient);
    GetWindowRect(client, &r);
    MapWindowPoints(nullptr, Main->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(30, r.top);
    EXPECT_EQ(formClient.bottom, r.bottom);
}

TEST_F(MdiFixture, ChildrenLiveInTheClientAndFollowActivation) {
    EXPECT_EQ(0, Main->GetMDIChildCount());
    HMENU windowMenu = WindowItem->GetHandle();
    int itemsBefore = GetMenuItemCount(windowMenu);

    TChildForm* a = NewChild(L"Alpha");
    TChildForm* b = NewChild(L"Beta");
    ASSERT_EQ(2, Main->GetMDIChildCount());
    EXPECT_EQ(Main->GetClientHandle(), GetParent(a->GetHandle()));
    EXPECT_EQ(Main->GetClientHandle(), GetParent(b->GetHandle()));
    EXPECT_TRUE(GetWindowLongPtrW(a->GetHandle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
    TForm* c0 = Main->GetMDIChildren(0);
    TForm* c1 = Main->GetMDIChildren(1);
    EXPECT_TRUE((c0 == a && c1 == b) || (c0 == b && c1 == a));
    EXPECT_EQ(nullptr, Main->GetMDIChildren(2));
    EXPECT_EQ(b, Main->GetActiveMDIChild());
    EXPECT_TRUE(IsWindowVisible(a->GetHandle()));

    // The client window lists the children in the window menu.
    EXPECT_TRUE(PumpAppUntil([&] { return GetMenuItemCount(windowMenu) >= itemsBefore + 2; }, 3000))
        << GetMenuItemCount(windowMenu);

    SendMessageW(Main->GetClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->GetHandle()), 0);
    EXPECT_EQ(a, Main->GetActiveMDIChild());
    EXPECT_TRUE(a->GetActive());
    EXPECT_FALSE(b->GetActive());
    Main->Next();
    EXPECT_EQ(b, Main->GetActiveMDIChild());
    Main->Previous();
    EXPECT_EQ(a, Main->GetActiveMDIChild());

    // Arranging moves the children inside the client.
    Main->Cascade();
    RECT ra{}, rb{};
    GetWindowRect(a->GetHandle(), &ra);
    GetWindowRect(b->GetHandle(), &rb);
    EXPECT_NE(ra.left, rb.left);
    Main->Tile();
    Main->ArrangeIcons();

    // Closing with caFree frees the child once the queue is handled.
    int itemsWithTwo = GetMenuItemCount(windowMenu);
    a->Close();
    EXPECT_TRUE(PumpAppUntil([&] { return Main->GetMDIChildCount() == 1; }, 3000));
    EXPECT_EQ(b, Main->GetMDIChildren(0));
    EXPECT_EQ(b, Main->GetActiveMDIChild());
    EXPECT_LT(GetMenuItemCount(windowMenu), itemsWithTwo);
}

TEST_F(MdiFixture, ClosingAChildMinimisesItByDefault) {
    TChildForm* c = NewChild(L"Gamma");
    c->DefaultAction = true;
    c->Close();
    EXPECT_EQ(wsMinimized, c->GetWindowState());
    EXPECT_TRUE(IsIconic(c->GetHandle()));
    EXPECT_EQ(1, Main->GetMDIChildCount());

    // Without a minimise button there is nothing to do: the child stays.
    c->SetWindowState(wsNormal);
    c->SetBorderIcons(TBorderIcons{biSystemMenu});
    c->Close();
    EXPECT_FALSE(IsIconic(c->GetHandle()));
    EXPECT_EQ(1, Main->GetMDIChildCount());
    Free(c);
    EXPECT_EQ(0, Main->GetMDIChildCount());
}

TEST(Mdi, ChildWithoutMdiMainFormRaises) {
    TForm* saved = Application->GetMainForm();
    Application->SetMainForm(nullptr);
    // Constructed only: showing it would make the window.
    auto* c = new TChildForm(nullptr);
    EXPECT_THROW(c->HandleNeeded(), EInvalidOperation);
    EXPECT_FALSE(c->HandleAllocated());
    Free(c);
    Application->SetMainForm(saved);
}

}  // namespace

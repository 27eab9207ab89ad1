// The toolbar's own pop-ups: the owner-drawn popup panel and the option
// drop-down, as real borderless windows driven with mouse messages.
#include <gtest/gtest.h>

#include "AdvToolBarPopup.h"
#include "OwnerAtFree.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

TATBPopupWindow* NewPopup(TComponent* Owner) {
    auto* w = Create<TATBPopupWindow>(Owner, 0);
    w->CreateItems();
    w->SetBorderIcons(TBorderIcons{});
    w->SetBorderStyle(bsNone);
    w->SetFormStyle(fsStayOnTop);
    w->SetVisible(false);
    return w;
}

TEST(PopupPanel, LaysItsEntriesOutInOneColumn) {
    RegisterToolbarClasses();
    TATBPopupWindow* w = NewPopup(nullptr);
    TATBPopupPanel* panel = w->GetPopupPanel();
    TATBMenuItem* root = w->GetItems();
    for (int i = 0; i < 4; ++i) root->Add()->SetCaption(L"x");
    panel->ArrangeItems();
    EXPECT_EQ(panel->GetHeight(), 2 + 4 * (24 + 2));
    EXPECT_EQ(panel->GetWidth(), 70 + 2 * 2);
    EXPECT_EQ(root->GetItem(1)->GetBoundRect(), TRect(2, 28, 72, 52));
    EXPECT_EQ(panel->IndexOfItemAt(10, 30), 1);
    EXPECT_EQ(panel->IndexOfItemAt(10, 27), -1);  // the margin between entries
    // A long caption widens the panel; children add room for the arrow, and
    // the styler's icon column its size.
    root->GetItem(0)->SetCaption(L"Add or Remove Buttons for this toolbar");
    panel->ArrangeItems();
    const int wide = panel->GetWidth();
    EXPECT_GT(wide, 74);
    root->GetItem(0)->Add()->SetCaption(L"child");
    panel->ArrangeItems();
    EXPECT_EQ(panel->GetWidth(), wide + 30);
    auto* styler = Create<TAdvMenuStyler>(nullptr);
    panel->SetAdvMenuStyler(styler);
    panel->SetShowIconBar(true);
    panel->ArrangeItems();
    EXPECT_EQ(panel->GetWidth(), wide + 30 + 24);
    w->SetWindowSize();
    EXPECT_EQ(w->GetWidth(), panel->GetWidth());
    EXPECT_EQ(w->GetHeight(), panel->GetHeight());
    EXPECT_THROW(root->GetItem(9), EListError);
    Free(w);
    Free(styler);
}

// A pop-up opens beside its item and stays inside the work area: past the
// bottom it moves up, past the right it ends where the item begins.
TEST(PopupPanel, PopupStaysInsideTheWorkArea) {
    RegisterToolbarClasses();
    TATBPopupWindow* w = NewPopup(nullptr);
    w->PreparePopup(50, 40);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        TPoint At;
        TPoint Expected;
    } cases[] = {
        {{work.left + 10, work.top + 20}, {work.left + 10, work.top + 20}},
        {{work.left + 10, work.bottom - 30}, {work.left + 10, work.bottom - 42}},
        {{work.right - 20, work.top + 20}, {work.left + 100 - 50, work.top + 20}},
    };
    for (const Case& c : cases) {
        w->PopupAt(c.At, work.left + 100);
        EXPECT_TRUE(w->GetVisible());
        EXPECT_EQ(TPoint(w->GetLeft(), w->GetTop()), c.Expected) << c.At.X << "," << c.At.Y;
        w->Hide();
    }
    Free(w);
}

struct PopupFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(300, 200, 400, 300);
        Styler = Create<TAdvMenuStyler>(Form->Form);
        Window = NewPopup(Form->Form);
        Panel = Window->GetPopupPanel();
        Panel->SetAdvMenuStyler(Styler);
        Panel->SetShowIconBar(true);
        for (int i = 0; i < 2; ++i) {
            Controls[i] = Create<TPanel>(Form->Form);
            Controls[i]->SetParent(Form->Form);
        }
        TATBMenuItem* root = Window->GetItems();
        TATBMenuItem* a = root->Add();
        a->SetCaption(L"First");
        a->SetAutoCheck(true);
        a->SetChecked(true);
        a->SetObjects(Controls[0]);
        TATBMenuItem* b = root->Add();
        b->SetCaption(L"Second");
        b->SetObjects(Controls[1]);
        TATBMenuItem* c = root->Add();
        c->SetCaption(L"More");
        c->Add()->SetCaption(L"Deeper");
        Panel->SetItems(root);
        Window->SetWindowSize();
        Window->SetLeft(420);
        Window->SetTop(320);
        Window->SetVisible(true);
        PumpPending();
    }
    void TearDown() override { Form.reset(); }
    TPoint Centre(int Index) {
        const TRect& r = Window->GetItems()->GetItem(Index)->GetBoundRect();
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::unique_ptr<ShownForm> Form;
    TAdvMenuStyler* Styler = nullptr;
    TATBPopupWindow* Window = nullptr;
    TATBPopupPanel* Panel = nullptr;
    TPanel* Controls[2] = {};
};

TEST_F(PopupFixture, ClickingACheckEntryShowsOrHidesItsControl) {
    TPoint p = Centre(0);
    SendMouse(Panel, WM_LBUTTONUP, p.X, p.Y);
    EXPECT_FALSE(Controls[0]->GetVisible());
    EXPECT_FALSE(Window->GetItems()->GetItem(0)->GetChecked());
    SendMouse(Panel, WM_LBUTTONUP, p.X, p.Y);
    EXPECT_TRUE(Controls[0]->GetVisible());
    EXPECT_TRUE(Window->GetItems()->GetItem(0)->GetChecked());
    // Without AutoCheck a click does nothing.
    p = Centre(1);
    SendMouse(Panel, WM_LBUTTONUP, p.X, p.Y);
    EXPECT_TRUE(Controls[1]->GetVisible());
}

TEST_F(PopupFixture, PaintsTheHotEntryTheCheckMarkAndTheIconColumn) {
    Styler->GetSelectedItem()->SetColor(clLime);
    Styler->GetSelectedItem()->SetColorTo(clNone);
    Styler->GetIconBar()->SetCheckColor(0, clRed);
    Styler->GetIconBar()->SetCheckColor(1, clNone);
    Styler->GetIconBar()->SetColor(clYellow);
    Styler->GetIconBar()->SetColorTo(clNone);
    Panel->SetHotItem(1);
    auto bmp = RenderControl(Panel);
    const TRect a = Window->GetItems()->GetItem(0)->GetBoundRect();
    const TRect b = Window->GetItems()->GetItem(1)->GetBoundRect();
    EXPECT_EQ(bmp->Pixel(b.Right - 20, (b.Top + b.Bottom) / 2), clLime);            // hot entry
    EXPECT_EQ(bmp->Pixel(a.Right - 20, (a.Top + a.Bottom) / 2), 0x00F7F8F9);        // plain entry
    EXPECT_EQ(bmp->Pixel(a.Left + 3, a.Top + 3), clRed);                          // check box
    EXPECT_EQ(bmp->Pixel(a.Left + 1, a.Top + 1), static_cast<TColor>(0x006F4B4B));  // its border
    // The mark is centred in the column less 1 (2 on the right): its row 9
    // runs from column 4 to 8.
    EXPECT_EQ(bmp->Pixel(a.Left + 3 + 6, a.Top + 4 + 9), clBlack);
    EXPECT_EQ(bmp->Pixel(b.Left + 3, b.Bottom + 1), clYellow);                      // the icon column
    EXPECT_EQ(bmp->Pixel(0, 0), clGray);                                          // the border
}

TEST_F(PopupFixture, HoveringAnEntryWithChildrenOpensTheNextLevelBesideIt) {
    TPoint p = Centre(2);
    SendMouse(Panel, WM_MOUSEMOVE, p.X, p.Y);
    EXPECT_EQ(Panel->GetHotItem(), 2);
    EXPECT_EQ(Panel->GetPopupItem(), 2);
    TATBPopupWindow* next = Panel->GetItemPopup();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->GetVisible());
    EXPECT_FALSE(Window->GetHideOnDeActivate());
    const TRect& r = Window->GetItems()->GetItem(2)->GetBoundRect();
    EXPECT_EQ(next->GetLeft(), Panel->ClientToScreen(TPoint(r.Right + 2, r.Top)).X);
    // Leaving the panel while the next level is open keeps the entry hot.
    Panel->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Panel->GetHotItem(), 2);
    // Another entry closes the next level.
    p = Centre(0);
    SendMouse(Panel, WM_MOUSEMOVE, p.X, p.Y);
    EXPECT_FALSE(next->GetVisible());
    EXPECT_TRUE(Window->GetHideOnDeActivate());
    EXPECT_EQ(Panel->GetPopupItem(), -1);
}

TEST_F(PopupFixture, LosingActivationHidesThePopup) {
    int deactivated = 0;
    struct TCounter {
        int* N;
        void Hit(TObject*) { ++*N; }
    } counter{&deactivated};
    Window->OnDeActivateHide = TNotifyEvent(&counter, &TCounter::Hit);
    SetForegroundWindow(Window->GetHandle());
    PumpAppUntil([&] { return GetForegroundWindow() == Window->GetHandle(); }, 2000);
    Form->Raise();
    EXPECT_TRUE(PumpAppUntil([&] { return !Window->GetVisible(); }, 3000));
    EXPECT_EQ(deactivated, 1);
}

// ---------------------------------------------------------------------------
// Option drop-down

struct DropDownFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(300, 200, 400, 300);
        Bar = Create<TAdvToolBar>(Form->Form);
        Bar->SetParent(Form->Form);
        Bar->SetCaption(L"Script");
        for (int i = 0; i < 3; ++i) {
            auto* b = Create<TAdvToolBarButton>(Form->Form);
            b->SetCaption(i == 0 ? L"New" : i == 1 ? L"Open" : L"Save");
            b->SetParent(Bar);
        }
        Window = Create<TOptionSelectorWindow>(Form->Form, 0);
        Window->SetParent(Form->Form);
        Window->SetBorderIcons(TBorderIcons{});
        Window->SetBorderStyle(bsNone);
        Window->SetFormStyle(fsStayOnTop);
        Window->SetVisible(false);
        Window->SetAdvToolBar(Bar);
        Panel = Create<TControlSelectorPanel>(Window);
        Panel->SetParent(Window);
        Window->SetOptionsPanel(Panel);
    }
    void TearDown() override { Form.reset(); }
    void Show() {
        SetCursorPos(5, 5);  // away from where the drop-down opens
        Panel->ArrangeControls();
        Window->SetWindowSize();
        Window->SetLeft(420);
        Window->SetTop(330);
        Window->SetVisible(true);
        PumpPending();
    }
    std::unique_ptr<ShownForm> Form;
    TAdvToolBar* Bar = nullptr;
    TOptionSelectorWindow* Window = nullptr;
    TControlSelectorPanel* Panel = nullptr;
};

TEST_F(DropDownFixture, ArrangesControlsInRowsAboveTheItems) {
    Panel->SetShowAddAndRemoveBtn(false);
    EXPECT_TRUE(Panel->IsEmpty());
    TPanel* a = Create<TPanel>(Form->Form);
    a->SetBounds(0, 0, 100, 20);
    TPanel* b = Create<TPanel>(Form->Form);
    b->SetBounds(0, 0, 60, 30);
    EXPECT_EQ(Panel->AddControl(a), 0);
    EXPECT_EQ(Panel->AddControl(b), 1);
    EXPECT_EQ(Panel->AddControl(a), 0);
    EXPECT_EQ(Panel->AddControl(nullptr), -1);
    EXPECT_FALSE(Panel->IsEmpty());
    Panel->ArrangeControls();
    // Neither item: 2 x 3 wider than the widest row (at least 130), 3 below
    // the last row; 100 + 60 does not fit 130, so b starts a row.
    EXPECT_EQ(Panel->GetWidth(), 130 + 6);
    EXPECT_EQ(b->GetTop(), 3 + 20);
    EXPECT_EQ(Panel->GetHeight(), 3 + 20 + 30 + 3);
    // With the add-or-remove item: its height and the separator room.
    Panel->SetShowAddAndRemoveBtn(true);
    Panel->ArrangeControls();
    EXPECT_EQ(Panel->GetHeight(), 3 + 20 + 30 + 20 + 8 + 3);
    EXPECT_EQ(Panel->GetAddAndRemoveBtn()->GetBRect(), TRect(3, Panel->GetHeight() - 23, 133, Panel->GetHeight() - 3));
    // A listed control that goes leaves the list and the panel re-arranges.
    Free(a);
    EXPECT_EQ(Panel->GetListedCount(), 1);
    EXPECT_EQ(b->GetTop(), 3);
    // Separator copies live until the window hides.
    auto* source = Create<TAdvToolBarSeparator>(Form->Form);
    TAdvToolBarSeparator* copy = Panel->AddSeparator(source);
    EXPECT_EQ(Panel->GetListedCount(), 2);
    EXPECT_EQ(copy->Owner(), Panel);
    EXPECT_EQ(copy->GetParent(), Panel);
    Show();
    Window->Hide();
    EXPECT_EQ(Panel->GetListedCount(), 1);
    // A caption longer than 115 pixels widens both items.
    Panel->SetTextAutoOptionMenu(L"Add or Remove Buttons of the Script Toolbar Please");
    EXPECT_GT(Panel->GetAddAndRemoveBtn()->GetWidth(), 130);
    EXPECT_EQ(Panel->GetOptionsBtn()->GetWidth(), Panel->GetAddAndRemoveBtn()->GetWidth());
}

TEST_F(DropDownFixture, TheDropDownForgetsAnOptionsMenuThatIsFreed) {
    auto* menu = Create<TAdvPopupMenu>(nullptr);
    Panel->SetOptionsMenu(menu);
    EXPECT_TRUE(Panel->GetShowOptionsBtn());
    Free(menu);
    EXPECT_EQ(Panel->GetOptionsMenu(), nullptr);
    EXPECT_FALSE(Panel->GetShowOptionsBtn());
}

TEST_F(DropDownFixture, HoveringAddOrRemoveOpensAPopupOfTheToolbarsControls) {
    Show();
    const TRect& r = Panel->GetAddAndRemoveBtn()->GetBRect();
    // With the left button held nothing opens.
    Panel->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.Left + 5, r.Top + 5));
    EXPECT_EQ(Panel->GetAddAndRemovePopup(), nullptr);
    SendMouse(Panel, WM_MOUSEMOVE, r.Left + 5, r.Top + 5);
    TATBPopupWindow* popup = Panel->GetAddAndRemovePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetVisible());
    EXPECT_FALSE(Window->GetHideOnDeActivate());
    TATBMenuItem* root = popup->GetItems();
    ASSERT_EQ(root->GetCount(), 1);
    EXPECT_EQ(root->GetItem(0)->GetCaption(), L"Script");
    ASSERT_EQ(root->GetItem(0)->GetCount(), 3);
    EXPECT_EQ(root->GetItem(0)->GetItem(1)->GetCaption(), L"Open");
    EXPECT_TRUE(root->GetItem(0)->GetItem(1)->GetChecked());
    EXPECT_TRUE(root->GetItem(0)->GetItem(1)->GetAutoCheck());
    EXPECT_EQ(popup->GetPopupPanel()->GetAdvMenuStyler(), Bar->GetCurrentToolBarStyler()->GetCurrentAdvMenuStyler());
    EXPECT_EQ(popup->GetLeft(), Panel->ClientToScreen(TPoint(r.Right, r.Top)).X);
    popup->Hide();
    EXPECT_TRUE(Window->GetHideOnDeActivate());
}

TEST_F(DropDownFixture, NearTheWorkAreasCornerTheAddOrRemovePopupOpensUpAndLeft) {
    SetCursorPos(5, 5);
    Panel->ArrangeControls();
    Window->SetWindowSize();
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Window->SetLeft(work.right - Window->GetWidth() - 2);
    Window->SetTop(work.bottom - Window->GetHeight() - 2);
    Window->SetVisible(true);
    PumpPending();
    const TRect& r = Panel->GetAddAndRemoveBtn()->GetBRect();
    Panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 5, r.Top + 5));
    TATBPopupWindow* popup = Panel->GetAddAndRemovePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTop(), work.bottom - popup->GetHeight() - 2);
    EXPECT_EQ(popup->GetLeft(), Panel->ClientToScreen(TPoint(r.Left, r.Top)).X - popup->GetWidth());
}

// A panel freed while the pop-up it made shows (a form freed with its
// drop-down open) lets the pop-up go while it is still whole: the pop-up's
// hide never calls into a half-destroyed panel.
TEST_F(DropDownFixture, APanelFreedWhileItsAddOrRemovePopupShowsFreesThePopupFirst) {
    Show();
    const TRect& r = Panel->GetAddAndRemoveBtn()->GetBRect();
    Panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 5, r.Top + 5));
    TATBPopupWindow* popup = Panel->GetAddAndRemovePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetVisible());
    const HWND popupWnd = popup->GetHandle();
    TOwnerAtFree watch(popup, Panel, TControlSelectorPanel::StaticClass());
    Free(Panel);
    EXPECT_TRUE(watch.Gone());
    EXPECT_TRUE(watch.MakerWasWhole()) << watch.MakerClass();
    EXPECT_FALSE(IsWindow(popupWnd));
}

TEST_F(PopupFixture, APanelFreedWhileItsNextLevelShowsFreesThatWindowFirst) {
    TPoint p = Centre(2);
    SendMouse(Panel, WM_MOUSEMOVE, p.X, p.Y);
    TATBPopupWindow* next = Panel->GetItemPopup();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetVisible());
    TOwnerAtFree watch(next, Panel, TATBPopupPanel::StaticClass());
    Free(Window);  // the panel goes with its window
    Window = nullptr;
    EXPECT_TRUE(watch.Gone());
    EXPECT_TRUE(watch.MakerWasWhole()) << watch.MakerClass();
}

TEST_F(DropDownFixture, TheDropDownClosesWhenItLosesActivation) {
    Show();
    SetForegroundWindow(Window->GetHandle());
    PumpAppUntil([&] { return GetForegroundWindow() == Window->GetHandle(); }, 2000);
    EXPECT_EQ(GetWindowLongW(Window->GetHandle(), GWL_STYLE) & WS_CHILD, 0);
    Form->Raise();
    EXPECT_TRUE(PumpAppUntil([&] { return !Window->GetVisible(); }, 3000));
}

// Cancels the next tracked menu from a timer of the test.
struct MenuCanceller {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (HWND w = FindWindowW(L"#32768", nullptr); w && IsWindowVisible(w)) {
            ++Seen;
            EndMenu();
        }
    }
    MenuCanceller() : Id(SetTimer(nullptr, 0, 200, &MenuCanceller::Tick)) { Seen = 0; }
    ~MenuCanceller() { KillTimer(nullptr, Id); }
    static inline int Seen = 0;
    UINT_PTR Id;
};

TEST_F(DropDownFixture, TheOptionsItemOpensTheOptionsMenuInTheToolbarsMenuStyle) {
    auto* menu = Create<TAdvPopupMenu>(Form->Form);
    auto* item = Create<TMenuItem>(Form->Form);
    item->SetCaption(L"Reset Toolbar");
    menu->GetItems()->Add(item);
    Panel->SetOptionsMenu(menu);
    Show();
    const TRect& r = Panel->GetOptionsBtn()->GetBRect();
    {
        MenuCanceller cancel;
        Panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 5, r.Top + 5));
        EXPECT_EQ(MenuCanceller::Seen, 1);
    }
    EXPECT_EQ(menu->GetMenuStyler(), Bar->GetCurrentToolBarStyler()->GetCurrentAdvMenuStyler());
    EXPECT_FALSE(Panel->GetOptionsBtnHot());
    // The pointer is not on "Add or Remove Buttons": the drop-down closes.
    EXPECT_FALSE(Window->GetVisible());
    EXPECT_TRUE(Window->GetHideOnDeActivate());
}

struct TTestCustomizer : public TComponent, public IAdvToolBarCustomizer {
    using TComponent::TComponent;
    String GetCustomizeText() override { return L"Customize"; }
    void ShowCustomizeDialog() override { ++Shown; }
    int Shown = 0;
};

TEST_F(DropDownFixture, WithACustomizerTheOptionsItemOpensACustomizeEntry) {
    auto* customizer = Create<TTestCustomizer>(nullptr);
    Panel->SetCustomizer(customizer);
    Show();
    const TRect& r = Panel->GetOptionsBtn()->GetBRect();
    Panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 5, r.Top + 5));
    TOptionSelectorWindow* w = Panel->GetCustomizeOptionWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetVisible());
    auto* option = dynamic_cast<TCustomizeOption*>(w->GetOptionsPanel());
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->GetCustomizeText(), L"Customize Script");
    EXPECT_EQ(option->GetHeight(), 25);
    PumpPending();
    SendMouse(option, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(option, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(customizer->Shown, 1);
    EXPECT_FALSE(w->GetVisible());
    EXPECT_FALSE(Window->GetVisible());
    Free(customizer);
    EXPECT_EQ(Panel->GetCustomizer(), nullptr);
}

// A menu bar's drop-down takes the colours of its menu buttons (the menu
// styler's bar items); any other toolbar's those of its buttons.
TEST_F(DropDownFixture, AMenuBarsDropDownTakesTheColoursOfItsMenuButtons) {
    TCustomAdvToolBarStyler* styler = Bar->GetCurrentToolBarStyler();
    AdvToolBar::TButtonAppearance* look = styler->GetButtonAppearance();
    auto* linked = Create<TAdvMenuStyler>(Form->Form);
    TRootItem* root = linked->GetRootItem();
    root->SetHoverColor(0x000000F0);
    root->SetHoverColorTo(clNone);
    root->SetSelectedColor(0x0000F000);
    root->SetSelectedColorTo(clNone);
    root->GetFont()->SetColor(0x00F00000);
    root->SetHoverTextColor(0x00E00000);
    root->SetSelectedTextColor(0x00D00000);
    look->SetColorDown(0x00A0B0C0);
    look->SetColorDownTo(clNone);
    auto* menu = Create<TMainMenu>(Form->Form);
    auto* customize = Create<TCustomizeOption>(Form->Form);
    customize->SetParent(Form->Form);
    customize->SetAdvToolBar(Bar);
    customize->SetCustomizeText(L"Customize Script");
    customize->UpdateSize();
    struct Case {
        bool menuBar, linkedStyler;
        TColor pressed;
    };
    const Case cases[] = {
        {false, true, 0x00A0B0C0},
        {true, false, 0x00A0B0C0},
        {true, true, 0x0000F000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menuBar << c.linkedStyler);
        Bar->SetMenu(c.menuBar ? menu : nullptr);
        styler->SetAdvMenuStyler(c.linkedStyler ? linked : nullptr);
        Bar->PrepareOptionWindow();
        TControlSelectorPanel* panel = Bar->GetOptionWindowPanel();
        ASSERT_NE(panel, nullptr);
        if (c.menuBar) {
            // The bar's items of whichever menu styler the toolbar uses.
            TRootItem* current = styler->GetCurrentAdvMenuStyler()->GetRootItem();
            EXPECT_EQ(panel->GetItemColorHot(), current->GetHoverColor());
            EXPECT_EQ(panel->GetItemColorHotTo(), current->GetHoverColorTo());
            EXPECT_EQ(panel->GetItemColorDown(), current->GetSelectedColor());
            EXPECT_EQ(panel->GetItemColorDownTo(), current->GetSelectedColorTo());
            EXPECT_EQ(panel->GetItemTextColor(), current->GetFont()->GetColor());
            EXPECT_EQ(panel->GetItemTextColorHot(), current->GetHoverTextColor());
            EXPECT_EQ(panel->GetItemTextColorDown(), current->GetSelectedTextColor());
        } else {
            EXPECT_EQ(panel->GetItemColorHot(), look->GetColorHot());
            EXPECT_EQ(panel->GetItemColorDown(), look->GetColorDown());
            EXPECT_EQ(panel->GetItemTextColor(), look->GetCaptionTextColor());
            EXPECT_EQ(panel->GetItemTextColorDown(), look->GetCaptionTextColorDown());
        }
        // The "Customize" entry takes the bar items' colours only from a
        // menu styler linked to the toolbar's styler; the pointer over it
        // shows it pressed.
        SendMouse(customize, WM_MOUSEMOVE, 10, 10);
        auto bmp = RenderControl(customize);
        EXPECT_EQ(bmp->Pixel(5, 6), c.pressed);
        SendMouse(customize, WM_MOUSEMOVE, 1, 1);
    }
    styler->SetAdvMenuStyler(nullptr);
}

// A stand-in for the quick-access toolbar, which lives in the library above.
class TQuickAccessStandIn : public TCustomControl, public IAdvQuickAccessControlList {
    T_CLASS(TQuickAccessStandIn, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    bool InControlUpdate() override { return Updating; }
    void PurgeControlList() override { ++Purged; }
    bool Updating = false;
    int Purged = 0;
};

// Controls coming onto or leaving a selector panel make the quick-access
// toolbar it serves drop the controls it no longer holds, unless the
// toolbar is moving them itself.
TEST_F(DropDownFixture, ControlsComingAndGoingPurgeTheQuickAccessToolbarsList) {
    auto* qat = Create<TQuickAccessStandIn>(Form->Form);
    qat->SetParent(Form->Form);
    auto* direct = Create<TControlSelectorPanel>(Form->Form);
    direct->SetParent(qat);
    auto* control = Create<TPanel>(Form->Form);
    direct->AddControl(control);
    EXPECT_EQ(qat->Purged, 1);
    control->SetParent(Form->Form);
    EXPECT_EQ(qat->Purged, 2);
    qat->Updating = true;
    direct->AddControl(control);
    EXPECT_EQ(qat->Purged, 2);
    qat->Updating = false;
    // A panel in a drop-down window serves the toolbar set on it.
    Panel->SetAdvQuickAccessToolBar(qat);
    Panel->AddControl(control);
    EXPECT_EQ(qat->Purged, 4);  // left the direct panel, came onto this one
    Free(direct);
    Free(qat);
    EXPECT_EQ(Panel->GetAdvQuickAccessToolBar(), nullptr);
    control->SetParent(Form->Form);
}

TEST(ToolBarButtonActionLink, KeepsTheButtonDownWithItsCheckedAction) {
    RegisterToolbarClasses();
    auto* list = Create<TActionList>(nullptr);
    auto* action = Create<TAction>(list);
    action->SetActionList(list);
    auto* button = Create<TAdvToolBarButton>(nullptr);
    button->SetGroupIndex(3);
    action->SetGroupIndex(3);
    button->SetAllowAllUp(true);
    auto* link = Create<TAdvToolBarButtonActionLink>(button);
    link->SetAction(action);
    action->SetChecked(true);
    EXPECT_TRUE(button->GetDown());
    action->SetChecked(false);
    EXPECT_FALSE(button->GetDown());
    action->SetGroupIndex(5);
    EXPECT_EQ(button->GetGroupIndex(), 5);
    link->SetAction(nullptr);
    Free(link);
    Free(button);
    Free(list);
}

}  // namespace

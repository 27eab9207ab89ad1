// The menu bar while one of its menus is open: the thread hooks that move on
// to the neighbouring menu (pointer, arrows), the keys of the keyboard menu
// mode, the closed notice of a menu that another has replaced, and the
// library style a toolbar passes on to its controls.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "Streaming.h"
#include "StyleFamilyProbes.h"
#include "TestSupport.h"
#include "Timers.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"
#include "RigidToolBar.h"

#include <functional>
#include <utility>

using namespace testsupport;

namespace {

// A menu bar that, while Record is on, notes what the hook asks of it
// instead of opening anything.
class TRecordingBar : public TAdvToolBar {
public:
    using TAdvToolBar::TAdvToolBar;
    void ClickButton(TAdvCustomToolBarButton* Button, bool ByMouse) override {
        if (!Record) return TAdvToolBar::ClickButton(Button, ByMouse);
        Calls += Button->GetCaption() + (ByMouse ? L"/mouse " : L"/key ");
    }
    void CancelMenu() override {
        if (Record) Calls += L"cancel ";
        TAdvToolBar::CancelMenu();
    }
    bool Record = true;
    String Calls;
};

struct MenuBarFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(400, 200);
        Menu = Create<TMainMenu>(Form->Form);
        TMenuItem* file = Item(Menu->GetItems(), L"&File");
        Item(file, L"&Open");
        Item(Item(file, L"&Recent"), L"One");
        Item(file, L"E&xit");
        TMenuItem* edit = Item(Menu->GetItems(), L"&Edit");
        Item(edit, L"Cu&t");
        Item(edit, L"&Copy");
        Item(Item(Menu->GetItems(), L"&View"), L"&Zoom")->GetParent()->SetEnabled(false);
        Item(Item(Menu->GetItems(), L"&Help"), L"&About");
        Bar = Create<TRecordingBar>(Form->Form);
        Bar->SetName(L"MenuBar");
        Bar->SetParent(Form->Form);
        Bar->SetMenu(Menu);
        PumpPending();
        // The pointer waits on the bar's empty end, off every menu.
        TPoint rest = Bar->ClientToScreen(TPoint(Bar->GetWidth() - 4, 4));
        SetCursorPos(rest.X, rest.Y);
    }
    void TearDown() override {
        ReleaseMenuBarMsgFilterHook();
        ReleaseMenuBarKeyHook();
    }
    TMenuItem* Item(TMenuItem* Parent, const wchar_t* Caption) {
        auto* item = Create<TMenuItem>(Form->Form);
        item->SetCaption(Caption);
        Parent->Add(item);
        return item;
    }
    TAdvCustomToolBarButton* Button(int Index) const {
        return static_cast<TAdvCustomToolBarButton*>(Bar->GetToolBarControls(Index));
    }
    // What the open menu holds: "&Open &Recent E&xit", or "" when none is open.
    String OpenMenu() const {
        HWND w = FindWindowW(L"#32768", nullptr);
        TAdvPopupMenu* active = Bar->GetActiveMenu();
        if (!w || !IsWindowVisible(w) || !active) return L"";
        String s;
        for (int i = 0; i < active->GetItems()->GetCount(); ++i)
            s += (s.empty() ? L"" : L" ") + active->GetItems()->GetItem(i)->GetCaption();
        return s;
    }
    String Loans() const {
        String s;
        for (int i = 0; i < Menu->GetItems()->GetCount(); ++i)
            s += std::to_wstring(Menu->GetItems()->GetItem(i)->GetCount());
        return s;
    }
    static LRESULT Feed(UINT Message, WPARAM wParam, LPARAM lParam, HWND Wnd = nullptr, POINT Pt = {}) {
        MSG msg{};
        msg.hwnd = Wnd;
        msg.message = Message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.pt = Pt;
        // As the hook chain runs it when no hook further down takes the message.
        MenuBarTracking().HookMessage(MSGF_MENU, 0, msg);
        MenuBarTracking().AfterNextHook(MSGF_MENU, 0, msg, 0);
        return 0;
    }
    std::unique_ptr<ShownForm> Form;
    TMainMenu* Menu = nullptr;
    TRecordingBar* Bar = nullptr;
};

// Steps run one a tick (from a thread timer, inside whatever menu loop is
// running); a step returns true when it is done. After the last step, or
// when the ticks run out, any open menu is closed and the left button let go.
struct MenuScript {
    static inline std::vector<std::function<bool()>> Steps;
    static inline size_t Next = 0;
    static inline int Ticks = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ++Ticks;
        if (Next < Steps.size() && Steps[Next]()) ++Next;
        if (Next < Steps.size() && Ticks < 100) return;
        Next = Steps.size();
        if (GetKeyState(VK_LBUTTON) < 0) {
            INPUT up{};
            up.type = INPUT_MOUSE;
            up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &up, sizeof(INPUT));
        }
        EndMenu();
    }
    explicit MenuScript(std::vector<std::function<bool()>> S) {
        Steps = std::move(S);
        Next = 0;
        Ticks = 0;
        Id = SetTimer(nullptr, 0, 50, &MenuScript::Tick);
    }
    ~MenuScript() { KillTimer(nullptr, Id); }
    bool Done() const { return Next >= Steps.size(); }
    UINT_PTR Id;
};

}  // namespace

// The hook's reading of the keys and the pointer, fed made messages: which
// neighbour an arrow opens, by direction, item and reading order.
TEST_F(MenuBarFixture, ArrowsAndThePointerPickTheNeighbouringMenuButton) {
    auto* drop = Create<TPopupMenu>(Form->Form);
    TMenuItem* open = Item(drop->GetItems(), L"&Open");
    TMenuItem* recent = Item(drop->GetItems(), L"&Recent");
    TMenuItem* one = Item(recent, L"One");
    struct Case {
        bool RightToLeft;
        int Tracked;
        TMenuItem* Last;
        WPARAM Key;
        const wchar_t* Expected;
    };
    // File, Edit, View (disabled), Help.
    const Case cases[] = {
        {false, 1, open, VK_RIGHT, L"&Help/key "},   // over the disabled View
        {false, 1, recent, VK_RIGHT, L""},           // Right opens the sub-menu
        {false, 1, one, VK_RIGHT, L"&Help/key "},    // a deeper item without sub-items
        {false, 1, open, VK_LEFT, L"&File/key "},
        {false, 1, one, VK_LEFT, L""},               // Left closes the sub-menu
        {false, 3, open, VK_RIGHT, L"&File/key "},   // wraps to the first
        {false, 0, open, VK_LEFT, L"&Help/key "},    // and to the last
        {false, 1, nullptr, VK_RIGHT, L""},          // nothing selected yet
        {true, 1, open, VK_LEFT, L"&Help/key "},     // right to left: mirrored
        {true, 1, open, VK_RIGHT, L"&File/key "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tracked " << c.Tracked << " key " << c.Key << " rtl " << c.RightToLeft);
        drop->SetBiDiMode(c.RightToLeft ? bdRightToLeft : bdLeftToRight);
        TMenuBarTracking& t = MenuBarTracking();
        t.ToolBar = Bar;
        t.ButtonIndex = c.Tracked;
        t.LastMenuItem = c.Last;
        t.Initialised = true;
        t.StillModal = false;
        Bar->Calls.clear();
        Feed(WM_KEYDOWN, c.Key, 0);
        EXPECT_EQ(Bar->Calls, c.Expected);
        // Moving on closes the menu without leaving the menu mode.
        EXPECT_EQ(t.StillModal, *c.Expected != 0);
    }

    // Only the keys turn round in a right-to-left menu: another message
    // whose wParam happens to equal an arrow's code keeps it.
    {
        drop->SetBiDiMode(bdRightToLeft);
        TMenuBarTracking& t = MenuBarTracking();
        t.LastMenuItem = open;
        MSG timer{};
        timer.message = WM_TIMER;
        timer.wParam = VK_LEFT;
        t.HookMessage(MSGF_MENU, 0, timer);
        EXPECT_EQ(timer.wParam, static_cast<WPARAM>(VK_LEFT));
        drop->SetBiDiMode(bdLeftToRight);
    }

    // The pointer: onto another menu button opens it by mouse, once per
    // position; the tracked button and a disabled one open nothing.
    TMenuBarTracking& t = MenuBarTracking();
    t.ButtonIndex = 0;
    t.LastMenuItem = nullptr;
    t.LastMousePos = TPoint(-1, -1);
    auto centre = [&](int i) {
        TPoint p = Button(i)->ClientToScreen(TPoint(Button(i)->GetWidth() / 2, Button(i)->GetHeight() / 2));
        return POINT{p.X, p.Y};
    };
    Bar->Calls.clear();
    Feed(WM_MOUSEMOVE, 0, 0, Bar->GetHandle(), centre(0));
    Feed(WM_MOUSEMOVE, 0, 0, Bar->GetHandle(), centre(2));
    Feed(WM_MOUSEMOVE, 0, 0, Bar->GetHandle(), centre(1));
    Feed(WM_MOUSEMOVE, 0, 0, Bar->GetHandle(), centre(1));
    EXPECT_EQ(Bar->Calls, L"&Edit/mouse ");

    // Esc closes the menu and stays in the mode; a close without it, and
    // Alt, leave the mode.
    Bar->Calls.clear();
    t.StillModal = false;
    Feed(WM_KEYDOWN, VK_ESCAPE, 0);
    Feed(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(Bar->Calls, L"");
    t.StillModal = false;
    Feed(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Feed(WM_SYSKEYDOWN, VK_MENU, 0);
    EXPECT_EQ(Bar->Calls, L"cancel cancel ");
}

// The arrows walk every visible, enabled button of the bar: a menu button
// that the overflow of a docked bar hid is reached too.
TEST_F(MenuBarFixture, ArrowsReachAMenuButtonTheOverflowHid) {
    auto* panel = Create<TAdvDockPanel>(Form->Form);
    panel->SetParent(Form->Form);
    Bar->SetParent(panel);
    // A rigid neighbour in its row leaves it room for about two buttons.
    auto* rigid = Create<TAdvToolBar>(Form->Form);
    SwitchOffAutoSize(rigid, Form->Form);
    const int room = 12 + Button(0)->GetWidth() + Button(1)->GetWidth() + 20;
    rigid->SetBounds(0, 0, panel->GetWidth() - room, 26);
    EXPECT_TRUE(rigid->SetLengthLimits(rigid->GetWidth(), rigid->GetWidth()));
    rigid->SetParent(panel);
    EXPECT_TRUE(panel->GetRows()->MoveToolBarToRow(rigid, Bar->GetRow()));
    ASSERT_EQ(Bar->GetToolBarState(), tsDocked);
    TControl* help = Button(3);
    bool helpHidden = false;
    for (int i = 0; i < Bar->GetHiddenControlCount(); ++i) helpHidden = helpHidden || Bar->GetHiddenControl(i) == help;
    ASSERT_TRUE(helpHidden) << Bar->GetHiddenControlCount() << " hidden, width " << Bar->GetWidth();
    TMenuBarTracking& t = MenuBarTracking();
    t.ToolBar = Bar;
    t.ButtonIndex = 1;  // Edit; View after it is disabled
    EXPECT_EQ(FindMenuBarButton(true), help);
    t.ButtonIndex = 0;
    EXPECT_EQ(FindMenuBarButton(false), help);
}

// A message-filter hook further down the chain that takes a menu message
// has the last word: the bar does not act on it.
bool outsideTakes = false;
LRESULT CALLBACK OutsideFilter(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code == MSGF_MENU && outsideTakes) return 1;
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST_F(MenuBarFixture, AMenuMessageTakenFurtherDownTheChainIsLeftAlone) {
    HHOOK outside = SetWindowsHookExW(WH_MSGFILTER, OutsideFilter, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(outside);
    InstallMenuBarMsgFilterHook(Bar, 0);
    MSG msg{};
    msg.hwnd = Bar->GetHandle();
    msg.message = WM_NULL;
    for (bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        outsideTakes = takes;
        CallMsgFilterW(&msg, MSGF_MENU);
        // The first message the bar acts on selects the menu's first item.
        EXPECT_EQ(MenuBarTracking().Initialised, !takes);
    }
    MSG posted;
    while (PeekMessageW(&posted, Bar->GetHandle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    ReleaseMenuBarMsgFilterHook();
    UnhookWindowsHookEx(outside);
}

// Sliding the real pointer from the open File menu onto Edit closes File's
// menu and opens Edit's; the loans all come back afterwards.
TEST_F(MenuBarFixture, ThePointerSlidingOntoAnotherButtonSwitchesMenus) {
    Bar->Record = false;
    std::vector<String> seen;
    MenuScript script({
        [&] {
            if (OpenMenu().empty()) return false;
            seen.push_back(OpenMenu());
            TPoint p = Button(1)->ClientToScreen(TPoint(Button(1)->GetWidth() / 2, Button(1)->GetHeight() / 2));
            SetCursorPos(p.X, p.Y);
            return true;
        },
        [&] {
            if (OpenMenu().empty() || OpenMenu() == seen[0]) return false;
            seen.push_back(OpenMenu());
            return true;
        },
    });
    Button(0)->DoDropDown();
    // The press that closed File's menu opens Edit's from the loop.
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done(); }, 8000));
    PumpAppUntil([&] { return Bar->GetActiveMenu() == nullptr && !Bar->GetMenuDropped(); }, 3000);
    std::vector<String> expected = {L"&Open &Recent E&xit", L"Cu&t &Copy"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Loans(), L"3211");
    EXPECT_FALSE(MenuBarTracking().Hooked());
    EXPECT_EQ(MenuBarTracking().ToolBar, nullptr);
}

// Right on an item of File's menu moves to Edit: the first menu's closed
// notice arrives while Edit's menu is open and must leave it alone.
TEST_F(MenuBarFixture, RightMovesToTheNextMenuAndTheFirstMenusClosedNoticeSparesIt) {
    Bar->Record = false;
    std::vector<String> seen;
    TMenuItem* selected = nullptr;
    int settle = 0;
    MenuScript script({
        [&] {
            if (OpenMenu().empty()) return false;
            seen.push_back(OpenMenu());
            // Wine's menus leave WM_MENUSELECT out of the hook: feed it.
            TMenuItem* open = Bar->GetActiveMenu()->GetItems()->GetItem(0);
            Feed(WM_MENUSELECT, MAKEWPARAM(open->GetCommand(), 0),
                 reinterpret_cast<LPARAM>(Bar->GetActiveMenu()->GetHandle()));
            selected = MenuBarTracking().LastMenuItem;
            Feed(WM_KEYDOWN, VK_RIGHT, 0);
            return true;
        },
        [&] {
            if (OpenMenu().empty() || OpenMenu() == seen[0]) return false;
            // A few ticks inside Edit's loop: the old notice has come by now.
            if (++settle < 4) return false;
            seen.push_back(OpenMenu());
            return true;
        },
    });
    uint32_t first = Bar->GetMenuGeneration();
    Button(0)->DoDropDown();
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done(); }, 8000));
    PumpAppUntil([&] { return Bar->GetActiveMenu() == nullptr; }, 3000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(selected ? selected->GetCaption() : L"", L"&Open");
    std::vector<String> expected = {L"&Open &Recent E&xit", L"Cu&t &Copy"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Bar->GetMenuGeneration(), first + 2);
    EXPECT_EQ(Loans(), L"3211");
    EXPECT_FALSE(Bar->GetMenuDropped());
}

// In the keyboard menu mode the keys reach the bar whichever window has the
// focus; leaving the mode, or the bar going, takes the hooks away.
TEST_F(MenuBarFixture, KeyboardModeTakesTheKeysOfTheFormAndLetsGoOfItsHooks) {
    Bar->Record = false;
    struct TKeys {
        HWND Target = nullptr;
        TAdvToolBar* Bar = nullptr;
        std::vector<WPARAM> Keys;
        std::vector<String> Hot;
        size_t Next = 0;
        void Tick(TObject*) {
            TAdvCustomToolBarButton* hot = Bar->GetHotButton();
            if (Next > Hot.size()) return;
            Hot.push_back(hot ? hot->GetCaption() : L"");
            if (Next < Keys.size()) PostMessageW(Target, WM_KEYDOWN, Keys[Next++], 0);
        }
    } keys;
    keys.Target = Form->Form->GetHandle();
    keys.Bar = Bar;
    keys.Keys = {VK_RIGHT, VK_RIGHT, VK_ESCAPE};
    auto* timer = Create<TTimer>(Form->Form);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(&keys, &TKeys::Tick));
    timer->SetEnabled(true);
    bool hooked = false;
    auto* probe = Create<TTimer>(Form->Form);
    probe->SetInterval(10);
    struct TProbe {
        bool* Hooked;
        void Tick(TObject*) { *Hooked = *Hooked || MenuBarKeyTracking().Hooked(); }
    } p{&hooked};
    probe->SetOnTimer(TNotifyEvent(&p, &TProbe::Tick));
    probe->SetEnabled(true);
    Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
    timer->SetEnabled(false);
    probe->SetEnabled(false);
    EXPECT_TRUE(hooked);
    std::vector<String> expected = {L"&File", L"&Edit", L"&Help"};
    EXPECT_EQ(keys.Hot, expected);
    EXPECT_FALSE(Bar->GetInMenuLoop());
    EXPECT_FALSE(MenuBarKeyTracking().Hooked());

    // A bar that goes while it is recorded takes both hooks along.
    InstallMenuBarKeyHook(Bar);
    InstallMenuBarMsgFilterHook(Bar, 0);
    ASSERT_TRUE(MenuBarKeyTracking().Hooked());
    ASSERT_TRUE(MenuBarTracking().Hooked());
    delete Bar;
    Bar = nullptr;
    EXPECT_FALSE(MenuBarKeyTracking().Hooked());
    EXPECT_FALSE(MenuBarTracking().Hooked());
    EXPECT_EQ(MenuBarTracking().ToolBar, nullptr);
}

// A floating menu bar in the keyboard menu mode lets the pointer pick the
// hot menu button, as a docked one does.
TEST_F(MenuBarFixture, AFloatingBarInKeyboardModeFollowsThePointer) {
    Bar->Record = false;
    auto* dock = Create<TAdvDockPanel>(Form->Form);
    dock->SetParent(Form->Form);
    Bar->SetParent(dock);
    Bar->MakeFloating(300, 300, true);
    ASSERT_EQ(Bar->GetToolBarState(), tsFloating);
    PumpPending();
    struct TScript {
        TAdvToolBar* Bar = nullptr;
        TPoint At;
        int Step = 0, Ticks = 0;
        String HotBefore, HotAfter;
        void Tick(TObject*) {
            if (++Ticks > 200) Bar->CancelMenu();  // a bound, should a message go astray
            if (!Bar->GetInMenuLoop()) return;
            TAdvCustomToolBarButton* hot = Bar->GetHotButton();
            if (Step == 0) {
                HotBefore = hot ? hot->GetCaption() : L"";
                PostMessageW(Bar->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(At.X, At.Y));
            } else if (Step == 1) {
                HotAfter = hot ? hot->GetCaption() : L"";
                PostMessageW(Bar->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
            }
            ++Step;
        }
    } script;
    script.Bar = Bar;
    // The pointer already rests on Help when the mode starts (with File
    // hot): only its moves over the bar, not a new entry, can pick Help.
    TAdvCustomToolBarButton* help = Button(3);
    TPoint on(help->GetLeft() + help->GetWidth() / 2, help->GetTop() + help->GetHeight() / 2);
    TPoint screen = Bar->ClientToScreen(on);
    SetCursorPos(screen.X, screen.Y);
    Bar->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(on.X, on.Y));
    PumpPending();
    script.At = TPoint(on.X + 1, on.Y);
    auto* timer = Create<TTimer>(Form->Form);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(&script, &TScript::Tick));
    timer->SetEnabled(true);
    Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
    timer->SetEnabled(false);
    EXPECT_EQ(script.HotBefore, L"&File");
    EXPECT_EQ(script.HotAfter, L"&Help");
    EXPECT_FALSE(Bar->GetInMenuLoop());
    EXPECT_LT(script.Ticks, 200);
}

// A control that follows a library style takes the styler's family when the
// styler is set and when its colours or glow looks change; user-defined
// colours (tsCustom) and a styler without a family pass nothing on.
TEST(ToolBarStyleFamily, ControlsFollowingALibraryStyleTakeTheStylersFamily) {
    RegisterToolbarClasses();
    ShownForm form(300, 100);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetName(L"StyledBar");  // the styler tells named controls only
    bar->SetParent(form.Form);
    auto* follower = Create<TStyleFollower>(form.Form);
    follower->SetBounds(2, 2, 30, 20);
    follower->SetParent(bar);
    ASSERT_GE(bar->IndexOfToolBarControl(follower), 0);

    auto* styler = Create<TStyleFamilyStyler>(form.Form);
    styler->SetStyleValue(L"KelmStyle", tsCustom);
    bar->SetToolBarStyler(styler);
    EXPECT_EQ(follower->Told, 0);

    styler->SetStyleValue(L"KelmStyle", tsOffice2007Luna);
    styler->Change(ckColors);
    EXPECT_EQ(follower->Told, 1);
    EXPECT_EQ(follower->Style, tsOffice2007Luna);
    styler->SetStyleValue(L"KelmStyle", tsOffice2010Black);
    styler->Change(ckGlow);
    EXPECT_EQ(follower->Style, tsOffice2010Black);
    // Other kinds leave the controls' style alone.
    int told = follower->Told;
    styler->Change(ckGrip);
    EXPECT_EQ(follower->Told, told);

    // A plain styler has no family to pass on, whatever it stores.
    auto* plain = Create<TCustomAdvToolBarStyler>(form.Form);
    plain->SetStyleValue(L"KelmStyle", tsOffice2007Luna);
    bar->SetToolBarStyler(plain);
    plain->Change(ckColors);
    EXPECT_EQ(follower->Told, told);

    // Set again, the family styler passes its family at once.
    bar->SetToolBarStyler(styler);
    EXPECT_EQ(follower->Told, told + 1);
}

// Alt and a letter open the menu button whose caption has that accelerator;
// a letter without a button is left to the form, as is one without Alt.
TEST_F(MenuBarFixture, AltAndALetterDropTheMatchingMenuDown) {
    Bar->Record = false;
    EXPECT_EQ(Bar->FindButtonByAccel(L'h'), Button(3));
    EXPECT_EQ(Bar->FindButtonByAccel(L'v'), nullptr);  // View is disabled
    EXPECT_EQ(Bar->GetMenuItemCount(), 12);
    String seen;
    MenuScript script({[&] {
        if (OpenMenu().empty()) return false;
        seen = OpenMenu();
        return true;
    }});
    Form->Form->SetFocus();
    PressKey('E', true);
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done(); }, 5000));
    EXPECT_EQ(seen, L"Cu&t &Copy");
    PumpAppUntil([&] { return Bar->GetActiveMenu() == nullptr; }, 3000);
    EXPECT_EQ(Loans(), L"3211");
    EXPECT_EQ(Bar->Perform(CM_DIALOGCHAR, 'Q', 0x20000000), 0);
    EXPECT_EQ(Bar->Perform(CM_DIALOGCHAR, 'E', 0), 0);
}

// A click on the open menu's own button closes the menu and does not open
// it again.
TEST_F(MenuBarFixture, ClickingTheOpenMenusButtonClosesItForGood) {
    Bar->Record = false;
    MenuScript script({[&] {
        if (OpenMenu().empty()) return false;
        TPoint p = Button(0)->ClientToScreen(TPoint(Button(0)->GetWidth() / 2, Button(0)->GetHeight() / 2));
        SetCursorPos(p.X, p.Y);
        INPUT click[2]{};
        click[0].type = click[1].type = INPUT_MOUSE;
        click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, click, sizeof(INPUT));
        return true;
    }});
    uint32_t first = Bar->GetMenuGeneration();
    Button(0)->DoDropDown();
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done() && !Bar->GetMenuDropped(); }, 5000));
    PumpPending();
    EXPECT_EQ(Bar->GetMenuGeneration(), first + 1);
    EXPECT_EQ(Bar->GetActiveMenu(), nullptr);
    EXPECT_EQ(Loans(), L"3211");
}

// A menu button freed as its item's menu is lent (by an item's action as it
// updates) leaves the items with their menu item: none is lost.
TEST_F(MenuBarFixture, AButtonFreedWhileItsItemsAreLentGivesThemBack) {
    Bar->Record = false;
    struct TFreeButton : TObject {
        TControl* Button = nullptr;
        void Update(TObject*) {
            delete Button;
            Button = nullptr;
        }
    } freer;
    freer.Button = Button(0);
    auto* list = Create<TActionList>(Form->Form);
    auto* action = Create<TAction>(Form->Form);
    action->SetActionList(list);
    action->OnUpdate = TNotifyEvent(&freer, &TFreeButton::Update);
    Menu->GetItems()->GetItem(0)->GetItem(0)->SetAction(action);
    Button(0)->DoDropDown();
    EXPECT_EQ(freer.Button, nullptr);
    PumpAppUntil([&] { return Bar->GetActiveMenu() == nullptr; }, 3000);
    EXPECT_EQ(Loans(), L"3211");
}

// A menu bar freed by a handler of its own drop-down (an item's action as it
// updates) gives the lent items back as it goes: the pop-up it owns does not
// take them along.
TEST_F(MenuBarFixture, ABarFreedWhileItsItemsAreLentGivesThemBack) {
    testsupport::TFaultingHeapScope heap;
    Bar->SetMenu(nullptr);
    auto* bar = Create<TAdvToolBar>(Form->Form);
    bar->SetParent(Form->Form);
    bar->SetMenu(Menu);
    PumpPending();
    struct TFreeBar : TObject {
        TControl* Bar = nullptr;
        void Update(TObject*) {
            delete Bar;
            Bar = nullptr;
        }
    } freer;
    freer.Bar = bar;
    auto* list = Create<TActionList>(Form->Form);
    auto* action = Create<TAction>(Form->Form);
    action->SetActionList(list);
    action->OnUpdate = TNotifyEvent(&freer, &TFreeBar::Update);
    Menu->GetItems()->GetItem(0)->GetItem(0)->SetAction(action);
    static_cast<TAdvCustomToolBarButton*>(bar->GetToolBarControls(0))->DoDropDown();
    EXPECT_EQ(freer.Bar, nullptr);
    PumpPending();
    EXPECT_EQ(Loans(), L"3211");
    TMenuItem* file = Menu->GetItems()->GetItem(0);
    EXPECT_EQ(file->GetItem(1)->GetCaption(), L"&Recent");
    EXPECT_EQ(file->GetItem(2)->GetCaption(), L"E&xit");
}

// A menu button whose drop-down ends before its menu opens, because the
// menu or its menu item went (an item's action freeing the drop-down menu as
// it updates, the item freeing itself as it is clicked), is not left
// pressed: it is up and counts as used.
TEST_F(MenuBarFixture, AMenuButtonWhoseMenuGoesAsItDropsDownIsSettled) {
    Bar->Record = false;
    struct TFreer : TObject {
        TComponent* Victim = nullptr;
        void Update(TObject*) { Free(); }
        void Click(TObject*) { Free(); }
        void Free() {
            delete Victim;
            Victim = nullptr;
        }
    };
    enum TWay { wDropDownMenuByUpdate, wItemByClick };
    TAdvCustomToolBarButton* fileButton = Button(0);
    for (TWay way : {wDropDownMenuByUpdate, wItemByClick}) {
        SCOPED_TRACE(static_cast<int>(way));
        TFreer freer;
        TAdvCustomToolBarButton* button = nullptr;
        if (way == wDropDownMenuByUpdate) {
            auto* drop = Create<TAdvPopupMenu>(Form->Form);
            TMenuItem* one = Item(drop->GetItems(), L"One");
            auto* list = Create<TActionList>(Form->Form);
            auto* action = Create<TAction>(Form->Form);
            action->SetActionList(list);
            action->OnUpdate = TNotifyEvent(&freer, &TFreer::Update);
            one->SetAction(action);
            auto* b = Create<TAdvToolBarMenuButton>(Form->Form);
            b->SetParent(Bar);
            b->SetCaption(L"Drop");
            b->SetDropDownMenu(drop);
            freer.Victim = drop;
            button = b;
        } else {
            TMenuItem* file = Menu->GetItems()->GetItem(0);
            file->OnClick = TNotifyEvent(&freer, &TFreer::Click);
            freer.Victim = file;
            button = fileButton;
        }
        PumpPending();
        TFreeGuard buttonAlive(button);
        button->DoDropDown();
        EXPECT_EQ(freer.Victim, nullptr);
        ASSERT_FALSE(buttonAlive.Freed());
        EXPECT_EQ(button->GetState(), absUp);
        EXPECT_EQ(Bar->GetRUControl(0), button);
        PumpPending();
        EXPECT_FALSE(Bar->GetMenuDropped());
    }
}

// A drop-down whose menu raises (the drop-down menu's OnPopup as it opens,
// an item's action's OnUpdate as the lent items update themselves) still
// settles its button and lets the menu hook go; the closed notice gives the
// lent items back, and the error reaches the caller.
TEST_F(MenuBarFixture, AMenuButtonWhoseMenuRaisesIsSettledAndItsLoanGivenBack) {
    Bar->Record = false;
    struct TRaiser : TObject {
        bool Armed = true;
        void Raise(TObject*) {
            // Once: the idle action updates while the test pumps must not.
            if (std::exchange(Armed, false)) throw Exception(L"menu fails");
        }
    };
    enum TWay { wDropDownMenuOnPopup, wLentItemsActionUpdate };
    for (TWay way : {wDropDownMenuOnPopup, wLentItemsActionUpdate}) {
        SCOPED_TRACE(way == wDropDownMenuOnPopup ? "drop-down menu's OnPopup" : "lent item's action's OnUpdate");
        TRaiser raiser;
        TAdvCustomToolBarButton* button = nullptr;
        if (way == wDropDownMenuOnPopup) {
            auto* drop = Create<TAdvPopupMenu>(Form->Form);
            Item(drop->GetItems(), L"One");
            drop->OnPopup = TNotifyEvent(&raiser, &TRaiser::Raise);
            auto* b = Create<TAdvToolBarMenuButton>(Form->Form);
            b->SetParent(Bar);
            b->SetCaption(L"Drop");
            b->SetDropDownMenu(drop);
            button = b;
        } else {
            auto* list = Create<TActionList>(Form->Form);
            auto* action = Create<TAction>(Form->Form);
            action->SetActionList(list);
            action->OnUpdate = TNotifyEvent(&raiser, &TRaiser::Raise);
            Menu->GetItems()->GetItem(0)->GetItem(0)->SetAction(action);
            button = Button(0);
        }
        PumpPending();
        EXPECT_EQ(MessageOf<Exception>([&] { button->DoDropDown(); }), L"menu fails");
        EXPECT_FALSE(raiser.Armed);
        EXPECT_EQ(button->GetState(), absUp);
        EXPECT_EQ(Bar->GetRUControl(0), button);
        EXPECT_FALSE(MenuBarTracking().Hooked());
        EXPECT_TRUE(PumpAppUntil([&] { return Bar->GetActiveMenu() == nullptr && !Bar->GetMenuDropped(); }, 3000));
        EXPECT_EQ(Loans(), L"3211");
    }
}

// Near the screen's bottom the menu opens above its button; near its right
// edge it keeps 52 pixels and its measured width away from the edge.
TEST_F(MenuBarFixture, AMenuNearTheScreensEdgesOpensInside) {
    Bar->Record = false;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT menuRect{};
    MenuScript script({[&] {
        HWND w = FindWindowW(L"#32768", nullptr);
        if (!w || !IsWindowVisible(w)) return false;
        GetWindowRect(w, &menuRect);
        return true;
    }});
    // The form's right end at the screen's, its bottom 20 pixels above the
    // screen's bottom; Help is the last button of the bar.
    Form->Form->SetBounds(sw - Form->Form->GetWidth(), sh - Form->Form->GetHeight() + Form->Form->GetClientHeight() - 20,
                          Form->Form->GetWidth(), Form->Form->GetHeight());
    Bar->SetBounds(Form->Form->GetClientWidth() - Bar->GetWidth(), 0, Bar->GetWidth(), Bar->GetHeight());
    PumpPending();
    TPoint top = Button(3)->ClientToScreen(TPoint(0, 0));
    Button(3)->DoDropDown();
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done(); }, 5000));
    EXPECT_LE(menuRect.bottom, top.Y);
    // Under the button it would have crossed the margin; it ends short of
    // the edge by the margin less the frame the measure leaves out.
    EXPECT_GT(top.X + (menuRect.right - menuRect.left), sw - 52);
    EXPECT_LE(menuRect.right, sw - 30);
}

// When a compact window hides, a form with a menu bar is laid out again (a
// height step there and back); a form without one is left alone.
TEST_F(MenuBarFixture, ACompactWindowHidingMakesAFormWithAMenuLayItsBarOut) {
    struct TResizes {
        int N = 0;
        void Resized(TObject*) { ++N; }
    } resizes;
    TForm* form = Form->Form;
    form->OnResize = TNotifyEvent(&resizes, &TResizes::Resized);
    const int height = form->GetHeight();
    const UINT hidden = RegisterWindowMessageW(L"TBCompactWinHide");
    Bar->Perform(hidden, 0, 0);
    EXPECT_EQ(resizes.N, 0);
    auto* own = Create<TMainMenu>(form);
    Item(own->GetItems(), L"&Window");
    form->SetMenu(own);
    PumpPending();
    resizes.N = 0;
    Bar->Perform(hidden, 0, 0);
    EXPECT_GE(resizes.N, 2);
    EXPECT_EQ(form->GetHeight(), height);
    form->OnResize = TNotifyEvent();
}

// At design time the bar follows its menu: a changed top-level item's
// button takes it again, a deeper change rebuilds nothing, a new top-level
// item or a new image list rebuilds the bar; at run time nothing follows.
TEST_F(MenuBarFixture, AtDesignTimeTheBarFollowsItsMenusChanges) {
    Bar->SetMenu(nullptr);
    Bar->SetDesigning(true, false);
    Bar->SetMenu(Menu);
    ASSERT_EQ(Bar->GetToolBarControlCount(), 4);
    // A mark on the first button tells whether the bar was rebuilt since.
    auto mark = [&] { Button(0)->SetTag(7); };
    auto kept = [&] { return Button(0)->GetTag() == 7; };
    mark();
    Menu->GetItems()->GetItem(0)->SetCaption(L"&Files");
    EXPECT_TRUE(kept());
    EXPECT_EQ(Button(0)->GetCaption(), L"&Files");
    Menu->GetItems()->GetItem(0)->GetItem(0)->SetCaption(L"&Open...");
    EXPECT_TRUE(kept());

    Item(Menu->GetItems(), L"&Tools");
    EXPECT_FALSE(kept());
    ASSERT_EQ(Bar->GetToolBarControlCount(), 5);
    EXPECT_EQ(Button(4)->GetCaption(), L"&Tools");

    auto* images = Create<TImageList>(Form->Form);
    Menu->SetImages(images);
    mark();
    Menu->GetItems()->GetItem(1)->SetCaption(L"&Edits");
    EXPECT_FALSE(kept());
    EXPECT_EQ(Bar->GetImages(), images);
    mark();
    Menu->GetItems()->GetItem(1)->SetCaption(L"&Edit");
    EXPECT_TRUE(kept());
    // The change that noticed the image list answered for every item: the
    // change events of the others (all items but one) pass unanswered, the
    // one above among them.
    auto count = [](auto& self, TMenuItem* item) -> int {
        int n = 0;
        for (int i = 0; i < item->GetCount(); ++i) n += 1 + self(self, item->GetItem(i));
        return n;
    };
    const int items = count(count, Menu->GetItems());
    for (int i = 2; i < items; ++i) Menu->GetItems()->GetItem(0)->SetCaption(L"&F" + IntToStr(i));
    EXPECT_EQ(Button(0)->GetCaption(), L"&Files");
    Menu->GetItems()->GetItem(0)->SetCaption(L"&File");
    EXPECT_EQ(Button(0)->GetCaption(), L"&File");

    Bar->SetDesigning(false, false);
    Item(Menu->GetItems(), L"&Extra");
    EXPECT_EQ(Bar->GetToolBarControlCount(), 5);
    Bar->SetMenu(nullptr);
    EXPECT_FALSE(Menu->OnChange);
}

// A menu bar comes from a form description: the toolbar names its menu, and
// one button stands for each top-level item once the form is read.
TEST(MenuBar, AMenuBarStreamsFromAFormDescription) {
    RegisterToolbarClasses();
    const String text = L"object MenuForm: TForm\n"
                        L"  object MainMenu1: TMainMenu\n"
                        L"    object FileItem: TMenuItem\n"
                        L"      Caption = '&File'\n"
                        L"      object OpenItem: TMenuItem\n"
                        L"        Caption = '&Open'\n"
                        L"      end\n"
                        L"    end\n"
                        L"    object HelpItem: TMenuItem\n"
                        L"      Caption = '&Help'\n"
                        L"    end\n"
                        L"  end\n"
                        L"  object MenuBar: TAdvToolBar\n"
                        L"    Menu = MainMenu1\n"
                        L"  end\n"
                        L"end\n";
    const auto owned = FormFromText(text);
    TForm* form = owned.get();
    auto* bar = dynamic_cast<TAdvToolBar*>(form->FindComponent(L"MenuBar"));
    auto* menu = dynamic_cast<TMainMenu*>(form->FindComponent(L"MainMenu1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(bar->GetMenu(), menu);
    std::vector<String> captions;
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(bar->GetToolBarControls(i))) captions.push_back(b->GetCaption());
    EXPECT_EQ(captions, (std::vector<String>{L"&File", L"&Help"}));
    // Written back, the reference goes by the menu's name.
    EXPECT_NE(WriteComponentText(form).find(L"Menu = MainMenu1"), String::npos);
}

// The open menu is published read-only: it reads as the popup while the menu
// is open and is never written to a form description.
TEST_F(MenuBarFixture, TheOpenMenuIsPublishedReadOnly) {
    Bar->Record = false;
    PPropInfo info = GetPropInfo(Bar, L"ActiveMenu");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Writer, paNone);
    TObject* seen = nullptr;
    TObject* active = nullptr;
    String text;
    MenuScript script({[&] {
        if (OpenMenu().empty()) return false;
        seen = GetObjectProp(Bar, L"ActiveMenu");
        active = Bar->GetActiveMenu();
        text = WriteComponentText(Form->Form);
        return true;
    }});
    Button(0)->DoDropDown();
    EXPECT_TRUE(PumpAppUntil([&] { return script.Done() && !Bar->GetMenuDropped(); }, 5000));
    PumpPending();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(seen, active);
    EXPECT_NE(text.find(L"MenuBar"), String::npos);
    EXPECT_EQ(text.find(L"ActiveMenu"), String::npos);
    EXPECT_EQ(GetObjectProp(Bar, L"ActiveMenu"), nullptr);
}

namespace {
// A bar whose children fail to join it from the Refuse'th menu button on.
class TRefusingBar : public TAdvToolBar {
public:
    using TAdvToolBar::TAdvToolBar;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_CONTROLLISTCHANGE && Message.LParam &&
            dynamic_cast<TAdvToolBarMenuButton*>(reinterpret_cast<TControl*>(Message.WParam)) && Joined++ == Refuse)
            throw EInvalidOperation(L"refused");
        TAdvToolBar::WndProc(Message);
    }
    int Refuse = -1;
    int Joined = 0;
};
}  // namespace

// A menu button that cannot join the bar is freed again and the failure goes
// on; the buttons made before it stay the bar's menu buttons.
TEST_F(MenuBarFixture, AMenuButtonThatCannotJoinTheBarIsFreed) {
    auto* bar = Create<TRefusingBar>(Form->Form);
    bar->SetParent(Form->Form);
    bar->Refuse = 1;
    EXPECT_THROW(bar->SetMenu(Menu), EInvalidOperation);
    int owned = 0;
    for (int i = 0; i < bar->ComponentCount(); ++i)
        if (dynamic_cast<TAdvToolBarMenuButton*>(bar->Components(i))) ++owned;
    EXPECT_EQ(owned, 1);
    // Taking the menu away frees what the bar made, the one that joined too.
    bar->Refuse = -1;
    bar->SetMenu(nullptr);
    owned = 0;
    for (int i = 0; i < bar->ComponentCount(); ++i)
        if (dynamic_cast<TAdvToolBarMenuButton*>(bar->Components(i))) ++owned;
    EXPECT_EQ(owned, 0);
}

// Menus with real native menus: the item tree and its native menus, popup
// menus tracked by the system and driven by posted keys, owner drawing
// through our handlers, shortcuts, merging and action links.
#include "ActnList.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "Menus.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "VictimFreer.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

struct Recorder {
    std::vector<String> Calls;
    void Click(TObject* s) { Calls.push_back(L"Click:" + Name(s)); }
    void Popup(TObject* s) { Calls.push_back(L"Popup:" + Name(s)); }
    void Execute(TObject* s) { Calls.push_back(L"Execute:" + Name(s)); }
    void Disable(TObject* s) { static_cast<TCustomAction*>(s)->SetEnabled(false); }
    static String Name(TObject* s) {
        auto* c = dynamic_cast<TComponent*>(s);
        return c ? c->GetName() : String(L"?");
    }
};

// A form that is never shown: hiding or freeing a shown, active window
// makes Wine wait for a window manager, and menus and mouse messages need
// no shown form.
struct HiddenForm {
    HiddenForm() : Form(Create<TForm>(nullptr, 0)) { Form->HandleNeeded(); }
    ~HiddenForm() { delete Form; }
    HiddenForm(const HiddenForm&) = delete;
    HiddenForm& operator=(const HiddenForm&) = delete;
    TForm* Form;
};

TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const String& name, const String& caption) {
    auto* item = Create<TMenuItem>(owner);
    item->SetName(name);
    item->SetCaption(caption);
    if (parent) parent->Add(item);
    return item;
}

// The texts of a native menu's entries ("-" for a separator).
std::vector<String> NativeTexts(HMENU menu) {
    std::vector<String> result;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_STRING;
        wchar_t buf[128] = {};
        mii.dwTypeData = buf;
        mii.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii);
        result.push_back(mii.fType & MFT_SEPARATOR ? String(L"-") : String(buf));
    }
    return result;
}

UINT NativeState(HMENU menu, int pos) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mii);
    return mii.fState;
}

// Drives a popup menu while the system tracks it: a thread timer, whose
// ticks the menu loop dispatches, asks Step what to do on each tick (true:
// done). After MaxTicks it closes the menu, so a test never hangs in it.
class MenuDriver {
public:
    MenuDriver(std::function<bool(int tick)> step, int maxTicks = 150) : FStep(std::move(step)), FMax(maxTicks) {
        FCurrent = this;
        FTimer = SetTimer(nullptr, 0, 20, &MenuDriver::Tick);
    }
    ~MenuDriver() {
        KillTimer(nullptr, FTimer);
        FCurrent = nullptr;
    }
    bool TimedOut() const { return FTimedOut; }
    // A key press for the menu loop, which reads the thread's keys whatever
    // window they are posted to.
    static void Key(WPARAM vk) {
        PostMessageW(PopupList->GetWindow(), WM_KEYDOWN, vk, 1);
        PostMessageW(PopupList->GetWindow(), WM_KEYUP, vk, 0xC0000001);
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuDriver* d = FCurrent;
        if (!d || d->FDone) return;
        if (++d->FTicks > d->FMax) {
            d->FTimedOut = d->FDone = true;
            EndMenu();
            return;
        }
        if (d->FStep(d->FTicks)) d->FDone = true;
    }
    static inline MenuDriver* FCurrent = nullptr;
    std::function<bool(int)> FStep;
    UINT_PTR FTimer = 0;
    int FTicks = 0;
    int FMax;
    bool FDone = false;
    bool FTimedOut = false;
};

}  // namespace

TEST(MenusTest, ItemsFormATreeThatTheNativeMenuFollows) {
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TPopupMenu>(owner);
    TMenuItem* root = menu->GetItems();
    auto* open = NewItem(owner, root, L"Open", L"&Open");
    auto* line = NewItem(owner, root, L"Line", L"-");
    auto* recent = NewItem(owner, root, L"Recent", L"Recent");
    auto* a = NewItem(owner, recent, L"A", L"a.qvcmds");
    (void)line;
    open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));

    HMENU h = menu->GetHandle();
    EXPECT_EQ(std::vector<String>({L"&Open\tCtrl+O", L"-", L"Recent"}), NativeTexts(h));
    EXPECT_EQ(recent->GetHandle(), GetSubMenu(h, 2));
    EXPECT_EQ(std::vector<String>({L"a.qvcmds"}), NativeTexts(recent->GetHandle()));
    EXPECT_EQ(static_cast<UINT>(open->GetCommand()), GetMenuItemID(h, 0));
    EXPECT_EQ(menu, a->GetParentMenu());
    EXPECT_EQ(recent, a->GetParent());

    // Changes show at once; a hidden item has no entry.
    open->SetCaption(L"&Load");
    open->SetEnabled(false);
    EXPECT_EQ(L"&Load\tCtrl+O", NativeTexts(h)[0]);
    EXPECT_TRUE(NativeState(h, 0) & MFS_DISABLED);
    open->SetVisible(false);
    EXPECT_EQ(std::vector<String>({L"-", L"Recent"}), NativeTexts(h));
    open->SetVisible(true);

    // Moving an item to another menu: out without being freed, then in.
    auto* other = Create<TPopupMenu>(owner);
    recent->Remove(a);
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_EQ(0, GetMenuItemCount(recent->GetHandle()));
    other->GetItems()->Add(a);
    EXPECT_EQ(other, a->GetParentMenu());
    EXPECT_EQ(std::vector<String>({L"a.qvcmds"}), NativeTexts(other->GetHandle()));
    EXPECT_THROW(root->Add(a), EMenuError);  // still in the other menu
    EXPECT_THROW(root->Insert(9, NewItem(owner, nullptr, L"X", L"x")), EMenuError);

    // Order, lookup and freeing.
    open->SetMenuIndex(2);
    EXPECT_EQ(2, root->IndexOf(open));
    EXPECT_EQ(open, root->Find(L"load"));
    EXPECT_EQ(open, menu->FindItem(open->GetCommand(), fkCommand));
    EXPECT_EQ(recent, menu->FindItem(reinterpret_cast<UINT_PTR>(recent->GetHandle()), fkHandle));
    delete recent;
    EXPECT_EQ(2, root->GetCount());
    EXPECT_EQ(std::vector<String>({L"-", L"&Load\tCtrl+O"}), NativeTexts(h));
    delete owner;
}

TEST(MenusTest, RadioItemsOfAGroupKeepOneChecked) {
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TMainMenu>(owner);
    TMenuItem* root = menu->GetItems();
    auto* view = NewItem(owner, root, L"View", L"View");
    std::vector<TMenuItem*> radios;
    for (const wchar_t* c : {L"Small", L"Large", L"List"}) {
        auto* r = NewItem(owner, view, c, c);
        r->SetRadioItem(true);
        r->SetGroupIndex(2);
        radios.push_back(r);
    }
    radios[0]->SetChecked(true);
    radios[2]->SetChecked(true);
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_TRUE(radios[2]->GetChecked());
    HMENU sub = view->GetHandle();
    EXPECT_FALSE(NativeState(sub, 0) & MFS_CHECKED);
    EXPECT_TRUE(NativeState(sub, 2) & MFS_CHECKED);
    // A later item cannot have a group below an earlier one's; raising an
    // earlier one raises those after it.
    auto* first = NewItem(owner, nullptr, L"First", L"First");
    view->Insert(0, first);
    EXPECT_THROW(radios[2]->SetGroupIndex(1), EMenuError);
    first->SetGroupIndex(4);
    EXPECT_EQ(4, radios[2]->GetGroupIndex());
    delete owner;
}

TEST(MenusTest, APopupMenuShownReturnsWhenClosedAndItsItemIsClicked) {
    HiddenForm f;
    Recorder rec;
    auto* menu = Create<TPopupMenu>(f.Form);
    menu->SetName(L"Menu");
    menu->OnPopup = MakeEvent(&rec, &Recorder::Popup);
    TMenuItem* root = menu->GetItems();
    for (const wchar_t* n : {L"Add", L"Delete", L"Up"}) NewItem(f.Form, root, n, n)->OnClick = MakeEvent(&rec, &Recorder::Click);

    // Down twice and Enter: the second item.
    bool closedBeforeClick = false;
    {
        MenuDriver driver([](int tick) {
            if (tick < 3) return false;
            MenuDriver::Key(VK_DOWN);
            MenuDriver::Key(VK_DOWN);
            MenuDriver::Key(VK_RETURN);
            return true;
        });
        menu->Popup(150, 150);
        closedBeforeClick = rec.Calls == std::vector<String>({L"Popup:Menu"});
        ASSERT_FALSE(driver.TimedOut());
    }
    EXPECT_TRUE(closedBeforeClick);
    EXPECT_TRUE(PumpAppUntil([&] { return rec.Calls.size() == 2; }));
    EXPECT_EQ(std::vector<String>({L"Popup:Menu", L"Click:Delete"}), rec.Calls);
    EXPECT_EQ(TPoint(150, 150), menu->GetPopupPoint());

    // Esc closes it without a click.
    rec.Calls.clear();
    {
        MenuDriver driver([](int tick) {
            if (tick < 3) return false;
            MenuDriver::Key(VK_DOWN);
            MenuDriver::Key(VK_ESCAPE);
            return true;
        });
        menu->Popup(150, 150);
        ASSERT_FALSE(driver.TimedOut());
    }
    PumpPending();
    EXPECT_EQ(std::vector<String>({L"Popup:Menu"}), rec.Calls);
}

// The menu opens to the right of the point, to its left or centred on it,
// as Alignment says (the component library moves the point for each).
TEST(MenusTest, APopupMenuIsPlacedAtThePointAsItsAlignmentSays) {
    HiddenForm f;
    auto* menu = Create<TPopupMenu>(f.Form);
    NewItem(f.Form, menu->GetItems(), L"Add", L"Add a unit to the list");
    const int x = 300, y = 200;
    for (TPopupAlignment alignment : {paLeft, paRight, paCenter}) {
        menu->SetAlignment(alignment);
        RECT shown{};
        MenuDriver driver([&](int) {
            HWND w = FindWindowW(L"#32768", nullptr);
            if (!w || !IsWindowVisible(w)) return false;
            GetWindowRect(w, &shown);
            MenuDriver::Key(VK_ESCAPE);
            return true;
        });
        menu->Popup(x, y);
        ASSERT_FALSE(driver.TimedOut()) << alignment;
        EXPECT_EQ(y, shown.top) << alignment;
        switch (alignment) {
        case paLeft: EXPECT_EQ(x, shown.left); break;
        case paRight: EXPECT_EQ(x, shown.right); break;
        default: EXPECT_NEAR(x, (shown.left + shown.right) / 2, 1); break;
        }
    }
}

TEST(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnByOurHandlers) {
    HiddenForm f;
    struct Painter {
        std::vector<String> Measured;
        std::vector<TRect> Rects;
        std::vector<String> Selected;
        bool CanvasReady = true;
        void Measure(TObject* s, TCanvas* c, int& w, int& h) {
            auto* item = static_cast<TMenuItem*>(s);
            Measured.push_back(item->GetName());
            CanvasReady = CanvasReady && c && c->GetHandle();
            if (!item->IsLine()) {
                w = 140;
                h = 26;
            }
        }
        void Draw(TObject* s, TCanvas* c, const TRect& r, TOwnerDrawState state) {
            auto* item = static_cast<TMenuItem*>(s);
            CanvasReady = CanvasReady && c && c->GetHandle();
            if (!item->IsLine()) Rects.push_back(r);
            if (state.Contains(odSelected)) Selected.push_back(item->GetName());
            c->GetBrush()->SetColor(state.Contains(odSelected) ? clNavy : clWhite);
            c->FillRect(r);
        }
    } painter;
    Recorder rec;
    auto* menu = Create<TPopupMenu>(f.Form);
    menu->SetOwnerDraw(true);
    TMenuItem* root = menu->GetItems();
    for (const wchar_t* n : {L"Add", L"Sep", L"Delete"}) {
        auto* item = NewItem(f.Form, root, n, String(n) == L"Sep" ? L"-" : n);
        item->OnMeasureItem = MakeEvent(&painter, &Painter::Measure);
        item->OnAdvancedDrawItem = MakeEvent(&painter, &Painter::Draw);
        item->OnClick = MakeEvent(&rec, &Recorder::Click);
    }

    // Wait until the items are painted, select the first, wait for its
    // selected look, then choose it.
    int phase = 0;
    MenuDriver driver([&](int) {
        if (phase == 0 && painter.Rects.size() >= 2) {
            MenuDriver::Key(VK_DOWN);
            phase = 1;
        } else if (phase == 1 && !painter.Selected.empty()) {
            MenuDriver::Key(VK_RETURN);
            return true;
        }
        return false;
    });
    menu->Popup(120, 120);
    ASSERT_FALSE(driver.TimedOut());
    EXPECT_TRUE(PumpAppUntil([&] { return !rec.Calls.empty(); }));

    EXPECT_TRUE(painter.CanvasReady);
    EXPECT_NE(painter.Measured.end(), std::find(painter.Measured.begin(), painter.Measured.end(), L"Add"));
    EXPECT_NE(painter.Measured.end(), std::find(painter.Measured.begin(), painter.Measured.end(), L"Sep"));
    for (const TRect& r : painter.Rects) {
        EXPECT_GE(r.Width(), 140);
        EXPECT_EQ(26, r.Height());
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
    }
    EXPECT_EQ(L"Add", painter.Selected.front());
    EXPECT_EQ(std::vector<String>({L"Click:Add"}), rec.Calls);

    // A measure request sent to the popup-list window by hand (as the
    // component library does) is answered the same way.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = root->GetItem(0)->GetCommand();
    mis.itemWidth = 10;
    mis.itemHeight = 10;
    EXPECT_EQ(TRUE, SendMessageW(PopupList->GetWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
    EXPECT_EQ(140u, mis.itemWidth);
    EXPECT_EQ(26u, mis.itemHeight);
}

TEST(MenusTest, TheDefaultLookOfAnOwnerDrawnItemPaintsItsSelection) {
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TPopupMenu>(owner);
    menu->SetOwnerDraw(true);
    auto* item = NewItem(owner, menu->GetItems(), L"Item", L"&Item");
    item->SetShortCut(VK_F2);
    MemoryBitmap bmp(160, 24);
    auto* canvas = Create<TCanvas>();
    canvas->SetHandle(bmp.DC());
    int w = 0, h = 0;
    item->MeasureItem(canvas, w, h);
    EXPECT_GT(w, canvas->TextWidth(L"Item") + canvas->TextWidth(L"F2"));
    EXPECT_GE(h, canvas->TextHeight(L"Item"));
    item->AdvancedDrawItem(canvas, TRect(0, 0, 160, 24), TOwnerDrawState{odSelected}, false);
    canvas->SetHandle(nullptr);
    EXPECT_EQ(ColorToRGB(clHighlight), bmp.Pixel(1, 1));
    EXPECT_EQ(ColorToRGB(clHighlight), bmp.Pixel(158, 22));
    delete canvas;
    delete owner;
}

TEST(MenusTest, MenuMessagesReachTheirItemsAndActionsUpdateBeforeASubMenuOpens) {
    Recorder rec;
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TMainMenu>(owner);
    auto* file = NewItem(owner, menu->GetItems(), L"File", L"&File");
    auto* save = NewItem(owner, file, L"Save", L"&Save");
    auto* list = Create<TActionList>(owner);
    auto* action = Create<TAction>(owner);
    action->SetName(L"SaveAction");
    action->SetActionList(list);
    action->SetOnExecute(MakeEvent(&rec, &Recorder::Execute));
    save->SetAction(action);
    file->OnClick = MakeEvent(&rec, &Recorder::Click);

    TMessage cmd;
    cmd.Msg = WM_COMMAND;
    cmd.WParam = MAKEWPARAM(save->GetCommand(), 0);
    EXPECT_TRUE(menu->DispatchMenuMessage(cmd));
    EXPECT_EQ(std::vector<String>({L"Execute:SaveAction"}), rec.Calls);

    // Opening File: the actions of its items update (this one disables
    // itself), and the item opening counts as a click on File.
    rec.Calls.clear();
    action->OnUpdate = MakeEvent(&rec, &Recorder::Disable);
    TMessage init;
    init.Msg = WM_INITMENUPOPUP;
    init.WParam = reinterpret_cast<WPARAM>(file->GetHandle());
    EXPECT_TRUE(menu->DispatchMenuMessage(init));
    EXPECT_FALSE(save->GetEnabled());
    EXPECT_TRUE(NativeState(file->GetHandle(), 0) & MFS_DISABLED);
    EXPECT_EQ(std::vector<String>({L"Click:File"}), rec.Calls);

    // Choosing an entry shows its hint; a key picks the item whose
    // accelerator it is (owner-drawn items have no text the system knows).
    auto* close = NewItem(owner, file, L"Close", L"&Close");
    close->SetHint(L"Close|Closes the script");
    TMessage select;
    select.Msg = WM_MENUSELECT;
    select.WParam = MAKEWPARAM(close->GetCommand(), 0);
    select.LParam = reinterpret_cast<LPARAM>(file->GetHandle());
    EXPECT_TRUE(menu->DispatchMenuMessage(select));
    EXPECT_EQ(L"Closes the script", Application->GetHint());
    TMessage key;
    key.Msg = WM_MENUCHAR;
    key.WParam = MAKEWPARAM(L'c', MF_POPUP);
    key.LParam = reinterpret_cast<LPARAM>(file->GetHandle());
    EXPECT_TRUE(menu->DispatchMenuMessage(key));
    EXPECT_EQ(MAKELRESULT(1, MNC_EXECUTE), key.Result);

    // Messages of other menus are left alone.
    TMessage foreign;
    foreign.Msg = WM_COMMAND;
    foreign.WParam = MAKEWPARAM(0, 0);
    EXPECT_FALSE(menu->DispatchMenuMessage(foreign));
    delete owner;
}

TEST(MenusTest, AMenuItemFollowsItsAction) {
    Recorder rec;
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TPopupMenu>(owner);
    auto* item = NewItem(owner, menu->GetItems(), L"Item", String());
    auto* list = Create<TActionList>(owner);
    auto* action = Create<TAction>(owner);
    action->SetName(L"Act");
    action->SetActionList(list);
    action->SetCaption(L"Add &Step");
    action->SetShortCut(ShortCut('A', TShiftState{ssCtrl}));
    action->SetImageIndex(4);
    action->SetOnExecute(MakeEvent(&rec, &Recorder::Execute));
    item->SetAction(action);
    EXPECT_EQ(L"Add &Step", item->GetCaption());
    EXPECT_EQ(action->GetShortCut(), item->GetShortCut());
    EXPECT_EQ(4, item->GetImageIndex());
    // What comes from the action is not written with the item.
    EXPECT_FALSE(IsStoredProp(item, L"Caption"));
    EXPECT_FALSE(IsStoredProp(item, L"OnClick"));

    action->SetEnabled(false);
    action->SetChecked(true);
    action->SetCaption(L"Insert");
    EXPECT_FALSE(item->GetEnabled());
    EXPECT_TRUE(item->GetChecked());
    EXPECT_EQ(L"Insert\tCtrl+A", NativeTexts(menu->GetHandle())[0]);
    action->SetVisible(false);
    EXPECT_EQ(0, GetMenuItemCount(menu->GetHandle()));
    action->SetVisible(true);
    action->SetEnabled(true);

    // A click runs the action (with AutoCheck flipping the action, and
    // through it the item).
    action->SetChecked(false);
    action->SetAutoCheck(true);
    item->Click();
    EXPECT_EQ(std::vector<String>({L"Execute:Act"}), rec.Calls);
    EXPECT_TRUE(action->GetChecked());
    EXPECT_TRUE(item->GetChecked());

    // The item's own caption is kept once changed by hand, and stored.
    item->SetCaption(L"Mine");
    action->SetCaption(L"Other");
    EXPECT_EQ(L"Mine", item->GetCaption());
    EXPECT_TRUE(IsStoredProp(item, L"Caption"));
    delete action;
    EXPECT_EQ(nullptr, item->GetAction());
    delete owner;
}

TEST(MenusTest, ShortCutsRunTheirItemAfterOpeningTheWayToIt) {
    Recorder rec;
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TMainMenu>(owner);
    auto* edit = NewItem(owner, menu->GetItems(), L"Edit", L"&Edit");
    auto* del = NewItem(owner, edit, L"Del", L"Delete");
    del->SetShortCut(VK_DELETE);
    edit->OnClick = MakeEvent(&rec, &Recorder::Click);
    del->OnClick = MakeEvent(&rec, &Recorder::Click);

    TMessage key;
    key.Msg = CN_KEYDOWN;
    key.WParam = VK_DELETE;
    key.LParam = 1;
    EXPECT_TRUE(menu->IsShortCut(key));
    EXPECT_EQ(std::vector<String>({L"Click:Edit", L"Click:Del"}), rec.Calls);

    // A disabled item keeps its key but does not run.
    rec.Calls.clear();
    del->SetEnabled(false);
    EXPECT_TRUE(menu->IsShortCut(key));
    EXPECT_EQ(std::vector<String>({L"Click:Edit"}), rec.Calls);
    key.WParam = VK_INSERT;
    EXPECT_FALSE(menu->IsShortCut(key));
    delete owner;
}

TEST(MenusTest, AControlShowsItsPopupMenuOnAContextMenuRequest) {
    HiddenForm f;
    Recorder rec;
    auto* menu = Create<TPopupMenu>(f.Form);
    menu->SetName(L"Menu");
    menu->OnPopup = MakeEvent(&rec, &Recorder::Popup);
    NewItem(f.Form, menu->GetItems(), L"Add", L"Add");
    auto* panel = Create<TCustomControl>(f.Form);
    panel->SetParent(f.Form);
    panel->SetBounds(0, 0, 50, 50);
    panel->SetPopupMenu(menu);
    TPoint at = panel->ClientToScreen(TPoint(10, 10));
    {
        MenuDriver driver([](int tick) {
            if (tick < 3) return false;
            MenuDriver::Key(VK_ESCAPE);
            return true;
        });
        SendMessageW(panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->GetHandle()),
                     PointToLParam(at));
        ASSERT_FALSE(driver.TimedOut());
    }
    EXPECT_EQ(std::vector<String>({L"Popup:Menu"}), rec.Calls);
    EXPECT_EQ(panel, menu->GetPopupComponent());
    EXPECT_EQ(at, menu->GetPopupPoint());

    // Without AutoPopup the control leaves it to its own code.
    menu->SetAutoPopup(false);
    rec.Calls.clear();
    SendMessageW(panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->GetHandle()), PointToLParam(at));
    EXPECT_TRUE(rec.Calls.empty());
    delete panel;
    EXPECT_EQ(nullptr, menu->GetPopupComponent());
}

TEST(MenusTest, APopupMenuOfTheFocusedControlTakesItsShortCuts) {
    ShownForm f;
    Recorder rec;
    auto* menu = Create<TPopupMenu>(f.Form);
    auto* dup = NewItem(f.Form, menu->GetItems(), L"Dup", L"Duplicate");
    dup->SetShortCut(VK_F9);
    dup->OnClick = MakeEvent(&rec, &Recorder::Click);
    auto* panel = Create<TCustomControl>(f.Form);
    panel->SetParent(f.Form);
    panel->SetBounds(0, 0, 50, 50);
    panel->SetPopupMenu(menu);
    panel->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return panel->Focused(); }));
    PressKey(VK_F9);
    EXPECT_EQ(std::vector<String>({L"Click:Dup"}), rec.Calls);
}

TEST(MenusTest, AMergedMenuReplacesItemsOfItsGroupsInTheBar) {
    auto* owner = Create<TComponent>(nullptr);
    auto* main = Create<TMainMenu>(owner);
    auto* child = Create<TMainMenu>(owner);
    auto add = [&](TMainMenu* m, const wchar_t* caption, int group) {
        auto* item = NewItem(owner, m->GetItems(), String(), caption);
        item->SetGroupIndex(group);
        NewItem(owner, item, String(), L"x");  // a drop-down
    };
    add(main, L"File", 0);
    add(main, L"Edit", 1);
    add(main, L"Help", 9);
    add(child, L"Edit2", 1);
    add(child, L"Tools", 5);
    HMENU bar = main->GetHandle();
    main->Merge(child);
    EXPECT_EQ(std::vector<String>({L"File", L"Edit2", L"Tools", L"Help"}), NativeTexts(bar));
    child->GetItems()->GetItem(1)->SetCaption(L"Extras");
    EXPECT_EQ(L"Extras", NativeTexts(bar)[2]);
    main->Unmerge(child);
    EXPECT_EQ(std::vector<String>({L"File", L"Edit", L"Help"}), NativeTexts(bar));
    main->Merge(child);
    delete child;  // a freed merged menu leaves the bar
    EXPECT_EQ(std::vector<String>({L"File", L"Edit", L"Help"}), NativeTexts(bar));
    auto* other = Create<TMainMenu>(owner);
    add(other, L"Window", 7);
    main->Merge(other);
    EXPECT_EQ(std::vector<String>({L"File", L"Edit", L"Window", L"Help"}), NativeTexts(bar));
    delete owner;
}

TEST(MenusTest, AFormShowsItsMainMenuAsItsMenuBarAndKeepsItsHandles) {
    Recorder rec;
    auto* owner = Create<TComponent>(nullptr);
    auto* menu = Create<TMainMenu>(owner);
    auto* file = NewItem(owner, menu->GetItems(), L"File", L"&File");
    auto* save = NewItem(owner, file, L"Save", L"&Save");
    save->OnClick = MakeEvent(&rec, &Recorder::Click);
    auto* form = Create<TForm>(nullptr, 0);
    form->HandleNeeded();
    form->SetMenu(menu);
    EXPECT_EQ(menu->GetHandle(), GetMenu(form->GetHandle()));
    EXPECT_EQ(form->GetHandle(), menu->GetWindowHandle());

    // A command of the bar reaches its item through the form.
    SendMessageW(form->GetHandle(), WM_COMMAND, MAKEWPARAM(save->GetCommand(), 0), 0);
    EXPECT_EQ(std::vector<String>({L"Click:Save"}), rec.Calls);

    // A new window gets the same bar; the old window took none of it along.
    HMENU bar = menu->GetHandle();
    form->RecreateWnd();
    form->HandleNeeded();
    EXPECT_TRUE(IsMenu(bar));
    EXPECT_EQ(menu->GetHandle(), GetMenu(form->GetHandle()));

    form->SetMenu(nullptr);
    EXPECT_EQ(nullptr, GetMenu(form->GetHandle()));
    EXPECT_TRUE(IsMenu(bar));
    form->SetMenu(menu);
    delete form;  // the menu outlives the form's window
    EXPECT_TRUE(IsMenu(menu->GetHandle()));
    EXPECT_EQ(nullptr, menu->GetWindowHandle());
    delete owner;
}

TEST(MenusTest, ShortCutTexts) {
    struct Case {
        TShortCut Value;
        const wchar_t* Text;
    } cases[] = {
        {ShortCut('N', TShiftState{ssCtrl}), L"Ctrl+N"},
        {ShortCut(VK_F5, TShiftState{ssShift, ssCtrl}), L"Shift+Ctrl+F5"},
        {ShortCut(VK_DELETE, TShiftState{}), L"Del"},
        {ShortCut(VK_BACK, TShiftState{ssAlt}), L"Alt+BkSp"},
        {ShortCut(VK_F12, TShiftState{}), L"F12"},
        {ShortCut('7', TShiftState{ssCtrl, ssAlt}), L"Ctrl+Alt+7"},
        {ShortCut(VK_UP, TShiftState{ssCtrl}), L"Ctrl+Up"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Text, ShortCutToText(c.Value));
        EXPECT_EQ(c.Value, TextToShortCut(c.Text)) << c.Text;
    }
    EXPECT_EQ(ShortCut('S', TShiftState{ssCtrl}), TextToShortCut(L"ctrl+s"));
    EXPECT_EQ(ShortCut('S', TShiftState{ssCtrl}), TextToShortCut(L"^S"));
    EXPECT_EQ(scNone, TextToShortCut(L"Ctrl+"));
    EXPECT_EQ(scNone, TextToShortCut(L"Banana"));
    EXPECT_EQ(scNone, ShortCut(0x1234, TShiftState{}));
    uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(ShortCut(VK_F3, TShiftState{ssAlt}), key, shift);
    EXPECT_EQ(VK_F3, key);
    EXPECT_TRUE(shift == TShiftState{ssAlt});
    EXPECT_EQ(L"Save As", StripHotkey(L"Save &As"));
    EXPECT_EQ(L"R&D", StripHotkey(L"R&&D"));
    EXPECT_EQ(L'A', GetHotkey(L"Save &as"));
    EXPECT_EQ(0, GetHotkey(L"R&&D"));
    EXPECT_TRUE(AnsiSameCaption(L"&Open Script", L"open script"));
}

// Items owned by nobody, so parent and item know of each other's end only
// through their free-notification link: an item taken out, moved or freed,
// then the other side freed or rebuilt. On the faulting heap a side left
// pointing at the freed one stops the test at its first use.
TEST(MenuItem, AnItemAndItsParentForgetEachOtherWhenTheItemLeavesOrGoes) {
    struct Row {
        const char* Name;
        std::function<void(TMenuItem*& P, TMenuItem* Q, TMenuItem*& C)> Run;
    };
    const Row rows[] = {
        {"taken out, then freed",
         [](TMenuItem*& P, TMenuItem*, TMenuItem*& C) {
             P->Remove(C);
             delete C;
             C = nullptr;
         }},
        {"moved to another parent, the first freed, then the item",
         [](TMenuItem*& P, TMenuItem* Q, TMenuItem*& C) {
             P->Remove(C);
             Q->Add(C);
             delete P;
             P = nullptr;
             EXPECT_EQ(Q, C->GetParent());
             delete C;
             C = nullptr;
         }},
        {"freed while in its parent",
         [](TMenuItem*&, TMenuItem*, TMenuItem*& C) {
             delete C;
             C = nullptr;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting(row.Name);
        auto* p = Create<TMenuItem>(nullptr);
        auto* q = Create<TMenuItem>(nullptr);
        auto* c = Create<TMenuItem>(nullptr);
        c->SetCaption(L"Item");
        p->Add(c);
        row.Run(p, q, c);
        for (TMenuItem* parent : {p, q})
            if (parent) {
                EXPECT_EQ(0, parent->GetCount());
                EXPECT_NE(nullptr, parent->GetHandle());
            }
        delete p;
        delete q;
    }
}

// A popup menu fires OnPopup and has its items' actions update before it
// opens: a handler there frees the menu or the form, and the menu must not
// open. Should it open all the same, the driver closes it.
TEST(MenusTest, APopupMenuFreedBeforeItOpensDoesNotOpen) {
    auto make = [](TForm* F) {
        auto* menu = Create<TPopupMenu>(F);
        for (const wchar_t* caption : {L"First", L"Second", L"Third"}) NewItem(F, menu->GetItems(), String(), caption);
        return menu;
    };
    std::vector<VictimCase> rows;
    for (bool form : {false, true}) {
        rows.push_back({form ? "PopupMenuFormFreedByItsOnPopup" : "PopupMenuFreedByItsOnPopup",
                        [make, form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TPopupMenu* menu = make(F);
                            R.Victim = form ? static_cast<TComponent*>(F) : menu;
                            menu->OnPopup = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [menu] {
                                MenuDriver closer([](int) { return false; }, 5);
                                menu->Popup(200, 200);
                            };
                        }});
        rows.push_back({form ? "PopupMenuFormFreedByAnItemsActionsOnUpdate" : "PopupMenuFreedByAnItemsActionsOnUpdate",
                        [make, form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TPopupMenu* menu = make(F);
                            auto* action = Create<TAction>(F);
                            action->SetCaption(L"First");
                            menu->GetItems()->GetItem(0)->SetAction(action);
                            R.Victim = form ? static_cast<TComponent*>(F) : menu;
                            return [menu, action, &R] {
                                action->OnUpdate = TNotifyEvent(&R, &TVictimFreer::Notify);
                                MenuDriver closer([](int) { return false; }, 5);
                                menu->Popup(200, 200);
                            };
                        }});
    }
    RunVictimCases(rows);
}

// Checking a radio item unchecks the others of its group, each change told
// to the menu's OnChange, whose handler frees the item being checked, a
// sibling still to come, the menu or the form.
TEST(MenusTest, ARadioGroupUncheckedWhileTheMenusOnChangeFreesAnItemTheMenuOrTheForm) {
    struct Scene {
        TPopupMenu* Menu;
        TMenuItem* Items[3];
    };
    // Three radio items of group 1 (the form owns them), the first checked.
    auto make = [](TForm* F) {
        Scene s{};
        s.Menu = Create<TPopupMenu>(F);
        for (int i = 0; i < 3; ++i) {
            s.Items[i] = NewItem(F, s.Menu->GetItems(), String(), L"Step");
            s.Items[i]->SetGroupIndex(1);
            s.Items[i]->SetRadioItem(true);
        }
        s.Items[0]->SetChecked(true);
        return s;
    };
    static const char* names[] = {"RadioItemCheckedFreedByTheMenusOnChange", "RadioItemSiblingFreedByTheMenusOnChange",
                                  "RadioItemsMenuFreedByItsOnChange", "RadioItemsFormFreedByTheMenusOnChange"};
    std::vector<VictimCase> rows;
    for (int victim = 0; victim < 4; ++victim)
        rows.push_back({names[victim], [make, victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            Scene s = make(F);
                            R.Victim = victim == 0   ? static_cast<TComponent*>(s.Items[2])
                                       : victim == 1 ? static_cast<TComponent*>(s.Items[1])
                                       : victim == 2 ? static_cast<TComponent*>(s.Menu)
                                                     : F;
                            return [s, &R] {
                                s.Menu->OnChange = TMenuChangeEvent(&R, &TVictimFreer::MenuChanged);
                                s.Items[2]->SetChecked(true);
                            };
                        }});
    RunVictimCases(rows);
}

// Actions, action lists and action links, with real windows and real key
// messages through the application's loop.
#include "ActnList.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "VictimFreer.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

String WindowText(HWND Window) {
    wchar_t buf[256] = {};
    GetWindowTextW(Window, buf, 255);
    return buf;
}

// A focusable control that records the keys that reach it.
class TKeyProbe : public TCustomControl {
    T_CLASS(TKeyProbe, TCustomControl)
public:
    explicit TKeyProbe(TComponent* AOwner) : TCustomControl(AOwner) {
        SetBounds(0, 0, 80, 24);
        SetTabStop(true);
    }
    std::vector<uint16_t> KeysSeen;

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        KeysSeen.push_back(Key);
        TCustomControl::KeyDown(Key, Shift);
    }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_GETDLGCODE) {
            Message.Result = DLGC_WANTALLKEYS;
            return;
        }
        TCustomControl::WndProc(Message);
    }
};

// Records which handler ran with which sender.
struct Recorder {
    std::vector<String> Calls;
    void Save(TObject* s) { Calls.push_back(L"Save:" + Name(s)); }
    void Open(TObject* s) { Calls.push_back(L"Open:" + Name(s)); }
    void Update(TObject* s) { Calls.push_back(L"Update:" + Name(s)); }
    void Own(TObject* s) { Calls.push_back(L"Own:" + Name(s)); }
    void ListExecute(TBasicAction* a, bool& handled) {
        Calls.push_back(L"List:" + a->GetName());
        handled = TakeInList;
    }
    bool TakeInList = false;
    static String Name(TObject* s) {
        auto* c = dynamic_cast<TComponent*>(s);
        return c ? c->GetName() : String(L"?");
    }
};

// Holds Ctrl down in the thread's key state while alive (posted key
// messages do not change it).
class HoldCtrl {
public:
    HoldCtrl() {
        GetKeyboardState(FSaved);
        BYTE keys[256];
        std::copy(std::begin(FSaved), std::end(FSaved), keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
    }
    ~HoldCtrl() { SetKeyboardState(FSaved); }

private:
    BYTE FSaved[256];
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

TAction* MakeAction(TComponent* owner, TCustomActionList* list, const String& name) {
    auto* a = Create<TAction>(owner);
    a->SetName(name);
    a->SetActionList(list);
    return a;
}

}  // namespace

TEST(ActnListTest, ALinkKeepsTheControlInStepUntilTheControlIsChangedByHand) {
    HiddenForm f;
    Recorder rec;
    auto* list = Create<TActionList>(f.Form);
    auto* save = MakeAction(f.Form, list, L"SaveAction");
    save->SetCaption(L"&Save");
    save->SetHint(L"Save the script");
    save->SetOnExecute(MakeEvent(&rec, &Recorder::Save));
    auto* button = Create<TButton>(f.Form);
    button->SetName(L"Button");
    button->SetParent(f.Form);
    button->SetAction(save);

    EXPECT_EQ(L"&Save", button->GetCaption());
    EXPECT_EQ(L"Save the script", button->GetHint());
    EXPECT_TRUE(button->GetEnabled());

    // Changes of the action reach the control.
    save->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
    EXPECT_FALSE(IsWindowEnabled(button->GetHandle()));
    save->SetEnabled(true);
    save->SetCaption(L"Save &Script");
    EXPECT_EQ(L"Save &Script", button->GetCaption());
    EXPECT_EQ(L"Save &Script", WindowText(button->GetHandle()));
    save->SetVisible(false);
    EXPECT_FALSE(button->GetVisible());
    save->SetVisible(true);

    // A click on the button runs the action's handler with the action as
    // sender.
    SendMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 5, 5);
    PumpPending();
    EXPECT_EQ(std::vector<String>({L"Save:SaveAction"}), rec.Calls);

    // A new handler on the action moves to the control as well.
    save->SetOnExecute(MakeEvent(&rec, &Recorder::Open));
    rec.Calls.clear();
    button->Click();
    EXPECT_EQ(std::vector<String>({L"Open:SaveAction"}), rec.Calls);

    // A disabled action does not run, even when the control is clicked.
    save->SetEnabled(false);
    rec.Calls.clear();
    button->Click();
    EXPECT_TRUE(rec.Calls.empty());
    save->SetEnabled(true);

    // A caption set by hand is the control's own from then on; the rest
    // still follows. Captions differing only in '&' and case still count
    // as the action's.
    button->SetCaption(L"save &script");
    save->SetCaption(L"Store");
    EXPECT_EQ(L"Store", button->GetCaption());
    button->SetCaption(L"Mine");
    save->SetCaption(L"Keep");
    EXPECT_EQ(L"Mine", button->GetCaption());
    save->SetHint(L"New hint");
    EXPECT_EQ(L"New hint", button->GetHint());

    // An OnClick of the control's own wins over the action.
    button->OnClick = MakeEvent(&rec, &Recorder::Own);
    rec.Calls.clear();
    button->Click();
    EXPECT_EQ(std::vector<String>({L"Own:Button"}), rec.Calls);

    // A freed action leaves the control without one.
    delete save;
    EXPECT_EQ(nullptr, button->GetAction());
    EXPECT_EQ(0, list->GetActionCount());
}

// A check box shows the action's Checked; the action checking it is not a
// click (no second run of the action), while a click by the user runs the
// action, which with AutoCheck follows the box.
TEST(ActnListTest, ACheckBoxFollowsItsActionsCheckedState) {
    HiddenForm f;
    Recorder rec;
    auto* list = Create<TActionList>(f.Form);
    auto* loop = MakeAction(f.Form, list, L"LoopAction");
    loop->SetCaption(L"Loop forever");
    loop->SetChecked(true);
    loop->SetOnExecute(MakeEvent(&rec, &Recorder::Save));
    auto* box = Create<TCheckBox>(f.Form);
    box->SetParent(f.Form);
    box->SetAction(loop);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(BST_CHECKED, SendMessageW(box->GetHandle(), BM_GETCHECK, 0, 0));

    loop->SetChecked(false);
    EXPECT_FALSE(box->GetChecked());
    loop->SetChecked(true);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(rec.Calls.empty()) << "the action's changes click nothing";

    loop->SetAutoCheck(true);
    SendMouse(box, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMouse(box, WM_LBUTTONUP, 5, 5);
    PumpPending();
    EXPECT_FALSE(box->GetChecked());
    EXPECT_FALSE(loop->GetChecked());
    EXPECT_EQ(std::vector<String>({L"Save:LoopAction"}), rec.Calls);
}

TEST(ActnListTest, ExecuteUpdatesChecksAndAsksTheListFirst) {
    Recorder rec;
    auto* owner = Create<TComponent>(nullptr);
    auto* list = Create<TActionList>(owner);
    auto* a = MakeAction(owner, list, L"A");
    auto* b = MakeAction(owner, list, L"B");
    a->SetOnExecute(MakeEvent(&rec, &Recorder::Save));
    a->OnUpdate = MakeEvent(&rec, &Recorder::Update);

    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(std::vector<String>({L"Update:A", L"Save:A"}), rec.Calls);

    // The list's OnExecute sees it first and may take it.
    list->OnExecute = MakeEvent(&rec, &Recorder::ListExecute);
    rec.TakeInList = true;
    rec.Calls.clear();
    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(std::vector<String>({L"Update:A", L"List:A"}), rec.Calls);
    list->OnExecute = nullptr;

    // A suspended list runs nothing.
    list->SetState(asSuspended);
    rec.Calls.clear();
    EXPECT_FALSE(a->Execute());
    EXPECT_TRUE(rec.Calls.empty());
    list->SetState(asNormal);

    // Without a handler an action does not count as executed.
    EXPECT_FALSE(b->Execute());

    // AutoCheck toggles; a group keeps one action checked.
    a->SetAutoCheck(true);
    a->OnUpdate = nullptr;
    a->Execute();
    EXPECT_TRUE(a->GetChecked());
    a->Execute();
    EXPECT_FALSE(a->GetChecked());
    a->SetGroupIndex(3);
    b->SetGroupIndex(3);
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    // A checked action of a group stays checked when run again.
    b->SetAutoCheck(true);
    b->SetOnExecute(MakeEvent(&rec, &Recorder::Open));
    b->Execute();
    EXPECT_TRUE(b->GetChecked());

    // asSuspendedEnabled shows every action enabled and gives each its
    // own state back afterwards, including changes made meanwhile.
    b->SetEnabled(false);
    list->SetState(asSuspendedEnabled);
    EXPECT_TRUE(a->GetEnabled());
    EXPECT_TRUE(b->GetEnabled());
    a->SetEnabled(false);
    list->SetState(asNormal);
    EXPECT_FALSE(a->GetEnabled());
    EXPECT_FALSE(b->GetEnabled());

    // Order and membership.
    EXPECT_EQ(1, b->GetIndex());
    b->SetIndex(0);
    EXPECT_EQ(b, list->GetAction(0));
    EXPECT_THROW(list->GetAction(2), EListError);
    delete list;
    EXPECT_EQ(nullptr, a->GetActionList());
    EXPECT_EQ(-1, a->GetIndex());
    delete owner;
}

TEST(ActnListTest, TheListsImagesAreForgottenWhenFreed) {
    auto* owner = Create<TComponent>(nullptr);
    auto* images = Create<TImageList>(owner);
    auto* manager = Create<TActionManager>(owner);
    auto* a = MakeAction(owner, manager, L"A");
    manager->SetImages(images);
    manager->SetDisabledImages(images);
    EXPECT_EQ(images, a->GetImages());
    delete images;
    EXPECT_EQ(nullptr, manager->GetImages());
    EXPECT_EQ(nullptr, manager->GetDisabledImages());
    EXPECT_EQ(nullptr, a->GetImages());
    delete owner;
}

// One list in both image roles of a manager that another owner keeps (so the
// manager hears of the list's end through a free notification of its own):
// letting go of one role must leave the other's link, or the list's end
// leaves that role pointing at freed memory.
TEST(ActnListTest, ClearingOneImageRoleKeepsTheOtherRoleWatched) {
    struct TCase {
        const char* Name;
        void (TActionManager::*Clear)(TCustomImageList*);
        TCustomImageList* (TActionManager::*Kept)() const;
    };
    const TCase cases[] = {
        {"clear disabled images", &TActionManager::SetDisabledImages, &TActionManager::GetImages},
        {"clear images", &TActionManager::SetImages, &TActionManager::GetDisabledImages},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFaultingHeapScope faulting(c.Name);
        auto* images = Create<TImageList>(nullptr);
        auto* manager = Create<TActionManager>(nullptr);
        manager->SetImages(images);
        manager->SetDisabledImages(images);
        (manager->*c.Clear)(nullptr);
        EXPECT_EQ(images, (manager->*c.Kept)());
        delete images;
        EXPECT_EQ(nullptr, manager->GetImages());
        EXPECT_EQ(nullptr, manager->GetDisabledImages());
        delete manager;  // a dangling Images would be reached here (its change link)
    }
}

// A client that lets go of its action and is freed while the action runs for
// it: the two watch each other through one free-notification link, which
// letting go ends, so the action must forget its freed client without
// touching it. Action and client have no owner (no owner tells either).
TEST(ActnListTest, AClientThatDropsItsActionAndIsFreedWhileItRunsIsForgotten) {
    struct TDropAndFree {
        TComponent* Client = nullptr;
        void (*Drop)(TComponent*) = nullptr;
        void Run(TObject*) {
            Drop(Client);
            delete Client;
        }
    };
    struct TCase {
        const char* Name;
        TComponent* (*Make)(TBasicAction* Action);
        void (*Drop)(TComponent* Client);
        void (*Click)(TComponent* Client);
    };
    const TCase cases[] = {
        {"control",
         [](TBasicAction* a) -> TComponent* {
             auto* b = Create<TButton>(nullptr);
             b->SetAction(a);
             return b;
         },
         [](TComponent* c) { static_cast<TButton*>(c)->SetAction(nullptr); },
         [](TComponent* c) { static_cast<TButton*>(c)->Click(); }},
        {"menu item",
         [](TBasicAction* a) -> TComponent* {
             auto* i = Create<TMenuItem>(nullptr);
             i->SetAction(a);
             return i;
         },
         [](TComponent* c) { static_cast<TMenuItem*>(c)->SetAction(nullptr); },
         [](TComponent* c) { static_cast<TMenuItem*>(c)->Click(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFaultingHeapScope faulting(c.Name);
        auto* action = Create<TAction>(nullptr);
        TDropAndFree handler;
        handler.Client = c.Make(action);
        handler.Drop = c.Drop;
        action->SetOnExecute(MakeEvent(&handler, &TDropAndFree::Run));
        c.Click(handler.Client);
        EXPECT_EQ(nullptr, action->GetActionComponent());
        delete action;
    }
}

TEST(ActnListTest, AShortCutPressedInTheFormRunsItsActionOnce) {
    Recorder rec;
    auto* form = Create<TForm>(nullptr, 0);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    auto* list = Create<TActionList>(form);
    auto* save = MakeAction(form, list, L"FileSaveAction");
    save->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
    save->SetOnExecute(MakeEvent(&rec, &Recorder::Save));
    auto* open = MakeAction(form, list, L"FileOpenAction");
    open->SetShortCut(VK_F5);
    open->SecondaryShortCuts().push_back(VK_F6);
    open->SetOnExecute(MakeEvent(&rec, &Recorder::Open));
    auto* edit = Create<TKeyProbe>(form);
    edit->SetParent(form);
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return edit->Focused(); }));

    PressKey(VK_F5);
    PressKey(VK_F6);
    {
        HoldCtrl ctrl;
        PressKey('S');
    }
    EXPECT_EQ(std::vector<String>({L"Open:FileOpenAction", L"Open:FileOpenAction", L"Save:FileSaveAction"}),
              rec.Calls);
    // Shortcut keys do not reach the focused control; other keys do.
    edit->KeysSeen.clear();
    PressKey('S');
    EXPECT_EQ(std::vector<uint16_t>({'S'}), edit->KeysSeen);
    EXPECT_EQ(3u, rec.Calls.size());

    // A disabled action leaves its key to the control.
    save->SetEnabled(false);
    edit->KeysSeen.clear();
    {
        HoldCtrl ctrl;
        PressKey('S');
    }
    EXPECT_EQ(3u, rec.Calls.size());
    EXPECT_EQ(std::vector<uint16_t>({'S'}), edit->KeysSeen);
    delete form;
}

TEST(ActnListTest, AnActionReadsItsPublishedProperties) {
    TComponent* c = ReadComponentText(L"object FileSaveAction: TAction\n"
                                      L"  Category = 'File'\n"
                                      L"  Caption = 'Save Script'\n"
                                      L"  Enabled = False\n"
                                      L"  Hint = 'Save current script'\n"
                                      L"  ImageIndex = 2\n"
                                      L"  ShortCut = 16467\n"
                                      L"end\n",
                                      nullptr);
    auto* a = dynamic_cast<TAction*>(c);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(L"File", a->GetCategory());
    EXPECT_EQ(L"Save Script", a->GetCaption());
    EXPECT_FALSE(a->GetEnabled());
    EXPECT_EQ(L"Save current script", a->GetHint());
    EXPECT_EQ(2, a->GetImageIndex());
    EXPECT_EQ(L"Ctrl+S", ShortCutToText(a->GetShortCut()));
    delete c;
}

// A control takes its action's help context, keyword and type, which it
// publishes beside its own help context.
TEST(ActnListTest, AControlTakesItsActionsHelp) {
    HiddenForm f;
    auto* list = Create<TActionList>(f.Form);
    auto* help = MakeAction(f.Form, list, L"HelpAction");
    help->SetHelpContext(12);
    help->SetHelpKeyword(L"steps");
    help->SetHelpType(htKeyword);
    auto* box = Create<TCheckBox>(f.Form);
    box->SetParent(f.Form);
    box->SetAction(help);
    EXPECT_EQ(box->GetHelpContext(), 12);
    EXPECT_EQ(box->GetHelpKeyword(), L"steps");
    EXPECT_EQ(box->GetHelpType(), htKeyword);
    EXPECT_TRUE(IsPublishedProp(TControl::StaticClass(), L"HelpKeyword"));
    EXPECT_TRUE(IsPublishedProp(TControl::StaticClass(), L"HelpType"));
}

// An action's handlers, its list's and the controls it drives may free the
// action, the list, an action still to come, or the form, while the action
// or the list is in the middle of its work.
TEST(ActnListTest, AHandlerFreesTheActionTheListOrTheFormWhileTheyWork) {
    // A list of two actions on the form, each driving a button.
    struct Scene {
        TActionList* List;
        TAction* Actions[2];
        TButton* Buttons[2];
    };
    auto make = [](TForm* F) {
        Scene s{};
        s.List = Create<TActionList>(F);
        for (int i = 0; i < 2; ++i) {
            s.Actions[i] = Create<TAction>(F);
            s.Actions[i]->SetCaption(i ? L"Second" : L"First");
            s.Actions[i]->SetActionList(s.List);
            s.Buttons[i] = Create<TButton>(F);
            s.Buttons[i]->SetBounds(10, 10 + 40 * i, 100, 30);
            s.Buttons[i]->SetParent(F);
            s.Buttons[i]->SetAction(s.Actions[i]);
        }
        return s;
    };
    std::vector<VictimCase> rows = {
        // Execute asks for an update first.
        {"ActionExecuteFreedByItsOnUpdate",
         [make](TForm* F, TVictimFreer& R) -> std::function<void()> {
             Scene s = make(F);
             R.Victim = s.Actions[0];
             s.Actions[0]->SetOnExecute(TNotifyEvent(&R, &TVictimFreer::Notify));
             return [s, &R] {
                 s.Actions[0]->OnUpdate = TNotifyEvent(&R, &TVictimFreer::Notify);
                 s.Actions[0]->Execute();
             };
         }},
        {"ActionExecuteFreedByItsListsOnUpdate",
         [make](TForm* F, TVictimFreer& R) -> std::function<void()> {
             Scene s = make(F);
             R.Victim = s.Actions[0];
             s.Actions[0]->SetOnExecute(TNotifyEvent(&R, &TVictimFreer::Notify));
             return [s, &R] {
                 s.List->OnUpdate = TActionEvent(&R, &TVictimFreer::Handled);
                 s.Actions[0]->Execute();
             };
         }},
        {"ActionExecuteFreedByItsListsOnExecute",
         [make](TForm* F, TVictimFreer& R) -> std::function<void()> {
             Scene s = make(F);
             R.Victim = s.Actions[0];
             s.Actions[0]->SetOnExecute(TNotifyEvent(&R, &TVictimFreer::Notify));
             s.List->OnExecute = TActionEvent(&R, &TVictimFreer::Handled);
             return [s] { s.Actions[0]->Execute(); };
         }},
        // A change of an action tells the list, whose OnChange frees it.
        {"ActionListFreedByItsOnChange",
         [make](TForm* F, TVictimFreer& R) -> std::function<void()> {
             Scene s = make(F);
             R.Victim = s.List;
             s.List->OnChange = TNotifyEvent(&R, &TVictimFreer::Notify);
             return [s] { s.Actions[0]->SetCategory(L"Edit"); };
         }},
    };
    // Leaving the suspended-enabled state gives each action its own state
    // back: the first disables its focused button, whose OnExit frees the
    // list, the action still to come, or the form.
    for (int victim = 0; victim < 3; ++victim) {
        static const char* names[] = {"ActionListStateLeftFreedByADisabledButtonsOnExit",
                                      "ActionListStateLeftNextActionFreedByADisabledButtonsOnExit",
                                      "ActionListStateLeftFormFreedByADisabledButtonsOnExit"};
        rows.push_back({names[victim], [make, victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            Scene s = make(F);
                            s.Actions[0]->SetEnabled(false);
                            s.List->SetState(asSuspendedEnabled);
                            R.Victim = victim == 0 ? static_cast<TComponent*>(s.List)
                                       : victim == 1 ? static_cast<TComponent*>(s.Actions[1])
                                                     : F;
                            return [s, &R] {
                                s.Buttons[0]->SetFocus();
                                PumpPending();
                                s.Buttons[0]->OnExit = TNotifyEvent(&R, &TVictimFreer::Notify);
                                s.List->SetState(asNormal);
                            };
                        }});
    }
    RunVictimCases(rows);
}

// Checking an action of a group unchecks the others, whose clients hear of
// it: a menu item's menu tells its OnChange, whose handler frees the action
// being checked, the list, an action still to come or the form. A change of
// the group reaches the same handler.
TEST(ActnListTest, AClientOfTheGroupFreesTheActionTheListOrTheFormWhileTheGroupUnchecks) {
    struct Scene {
        TActionList* List;
        TAction* Actions[3];
        TPopupMenu* Menu;
    };
    // Three actions of group 1, the first checked and shown by a radio item.
    auto make = [](TForm* F) {
        Scene s{};
        s.List = Create<TActionList>(F);
        for (int i = 0; i < 3; ++i) {
            s.Actions[i] = Create<TAction>(F);
            s.Actions[i]->SetActionList(s.List);
            s.Actions[i]->SetGroupIndex(1);
        }
        s.Actions[0]->SetChecked(true);
        s.Menu = Create<TPopupMenu>(F);
        auto* item = Create<TMenuItem>(s.Menu);
        s.Menu->GetItems()->Add(item);
        item->SetRadioItem(true);
        item->SetAction(s.Actions[0]);
        return s;
    };
    enum { kChecked, kList, kNext, kForm };
    struct Row {
        const char* Name;
        int Victim;
    };
    static const Row table[] = {{"GroupUncheckedFreesTheCheckedAction", kChecked},
                                {"GroupUncheckedFreesTheList", kList},
                                {"GroupUncheckedFreesTheNextAction", kNext},
                                {"GroupUncheckedFreesTheForm", kForm}};
    std::vector<VictimCase> rows;
    for (const Row& row : table)
        rows.push_back({row.Name, [make, row](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            Scene s = make(F);
                            R.Victim = row.Victim == kChecked ? static_cast<TComponent*>(s.Actions[2])
                                       : row.Victim == kList  ? static_cast<TComponent*>(s.List)
                                       : row.Victim == kNext  ? static_cast<TComponent*>(s.Actions[1])
                                                              : F;
                            return [s, &R] {
                                s.Menu->OnChange = TMenuChangeEvent(&R, &TVictimFreer::MenuChanged);
                                s.Actions[2]->SetChecked(true);
                            };
                        }});
    // Another group reaches the first action's radio item, whose menu frees it.
    rows.push_back({"GroupIndexChangeFreesTheAction", [make](TForm* F, TVictimFreer& R) -> std::function<void()> {
                        Scene s = make(F);
                        R.Victim = s.Actions[0];
                        return [s, &R] {
                            s.Menu->OnChange = TMenuChangeEvent(&R, &TVictimFreer::MenuChanged);
                            s.Actions[0]->SetGroupIndex(2);
                        };
                    }});
    RunVictimCases(rows);
}

// Custom hints, hint information a control changes, actions that look for a
// target among the controls (the hint action), system setting messages that
// reach every form, docked clients telling their site, the application's
// icon, forms made without a description and their glass frame, with real
// windows under Xvfb.
#include "ActnList.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdActns.h"
#include "SysUtils.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

std::vector<String> Log;

// A windowed control that logs what the tests look for.
class TProbe : public TCustomControl {
    T_CLASS(TProbe, TCustomControl)
public:
    explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
        SetBounds(0, 0, 100, 60);
    }
    String NewHint;        // CM_HINTSHOW replaces the hint text with it
    bool RefuseHint = false;
    bool TakeHintAction = false;

    bool ExecuteAction(TBasicAction* Action) override {
        if (auto* hint = dynamic_cast<THintAction*>(Action); hint && TakeHintAction) {
            Log.push_back(GetName() + L" hint: " + hint->GetHint());
            return true;
        }
        return TCustomControl::ExecuteAction(Action);
    }

    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
        case CM_HINTSHOW:
            if (Message.WParam == 0) {
                THintInfo* info = TCMHintShow(Message).HintInfo();
                if (!NewHint.empty()) info->HintStr = NewHint;
                if (RefuseHint) {
                    Message.Result = 1;
                    return;
                }
            }
            break;
        case CM_SYSFONTCHANGED: Log.push_back(GetName() + L":sysfont"); break;
        case CM_WININICHANGE: Log.push_back(GetName() + L":setting " + IntToStr(Message.WParam)); break;
        case CM_DOCKNOTIFICATION: {
            TCMDockNotification n(Message);
            String what = n.NotifyRec()->ClientMsg == WM_SETTEXT
                              ? String(L"text ") + reinterpret_cast<const wchar_t*>(n.NotifyRec()->MsgLParam)
                              : String(L"visible ") + IntToStr(n.NotifyRec()->MsgWParam);
            Log.push_back(GetName() + L" hears " + n.Client()->GetName() + L": " + what);
            break;
        }
        }
        TCustomControl::WndProc(Message);
    }
};

class TRecordingHint : public TCustomHint {
    T_CLASS(TRecordingHint, TCustomHint)
public:
    using TCustomHint::TCustomHint;
    void ShowHint(TControl* HintControl, const THintInfo& Info) override {
        Log.push_back(L"custom " + HintControl->GetName() + L": " + Info.HintStr);
        TCustomHint::ShowHint(HintControl, Info);
    }
};

class HintsAndActionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ShownForm(400, 300, 700, 450); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        shared->Raise();
        Log.clear();
        Application->SetHintPause(0);
        Application->SetHintHidePause(60000);
    }
    void TearDown() override {
        Application->CancelHint();
        while (Main()->ComponentCount() > 0) delete Main()->Components(0);
    }
    static TForm* Main() { return shared->Form; }
    static TProbe* Child(TWinControl* Parent, const wchar_t* Name, int L, int T, int W, int H) {
        auto* c = Create<TProbe>(Main());
        c->SetName(Name);
        c->SetBounds(L, T, W, H);
        c->SetParent(Parent);
        return c;
    }
    static bool HintWindowVisible() {
        THintWindow* w = Application->GetHintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
    }
    static ShownForm* shared;
};
ShownForm* HintsAndActionsTest::shared = nullptr;

TEST_F(HintsAndActionsTest, ACustomHintShowsTheHintsOfItsControlsAndTheirChildren) {
    auto* custom = Create<TRecordingHint>(Main());
    auto* box = Child(Main(), L"Box", 10, 10, 200, 120);
    box->SetCustomHint(custom);
    auto* inner = Child(box, L"Inner", 10, 10, 80, 40);
    inner->SetHint(L"Title|A longer description");
    inner->SetShowHint(true);
    auto* own = Child(box, L"Own", 100, 10, 80, 40);
    own->SetHint(L"Plain");
    own->SetShowHint(true);
    own->SetParentCustomHint(false);
    EXPECT_EQ(custom, inner->GetCustomHint()) << "taken from the parent";
    EXPECT_EQ(nullptr, own->GetCustomHint());

    SendMouse(inner, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(PumpAppUntil([&] { return custom->GetShowingHint(); }));
    EXPECT_EQ(std::vector<String>{L"custom Inner: Title"}, Log);
    EXPECT_EQ(L"A longer description", custom->GetDescription());
    ASSERT_TRUE(custom->GetHintWindow());
    EXPECT_TRUE(IsWindowVisible(custom->GetHintWindow()->GetHandle()));
    EXPECT_EQ(L"Title\r\nA longer description", custom->GetHintWindow()->GetText());
    EXPECT_FALSE(HintWindowVisible()) << "the application's window stays hidden";

    // A control without a custom hint gets the application's window again.
    SendMouse(own, WM_MOUSEMOVE, 5, 5);
    ASSERT_TRUE(PumpAppUntil(HintWindowVisible));
    EXPECT_FALSE(custom->GetShowingHint());
    EXPECT_EQ(L"Plain", Application->GetHintWindow()->GetText());

    // A custom hint that goes away is forgotten by its controls.
    Application->CancelHint();
    delete custom;
    EXPECT_EQ(nullptr, box->GetCustomHint());
    EXPECT_EQ(nullptr, inner->GetCustomHint());
}

TEST_F(HintsAndActionsTest, AControlMayChangeOrRefuseItsHintInCMHintShow) {
    auto* c = Child(Main(), L"C", 10, 10, 100, 60);
    c->SetHint(L"Original");
    c->SetShowHint(true);
    c->NewHint = L"Changed by the control";
    SendMouse(c, WM_MOUSEMOVE, 10, 10);
    ASSERT_TRUE(PumpAppUntil(HintWindowVisible));
    EXPECT_EQ(L"Changed by the control", Application->GetHintWindow()->GetText());
    Application->CancelHint();
    EXPECT_FALSE(HintWindowVisible());

    auto* refusing = Child(Main(), L"R", 200, 10, 100, 60);
    refusing->SetHint(L"Never shown");
    refusing->SetShowHint(true);
    refusing->RefuseHint = true;
    SendMouse(refusing, WM_MOUSEMOVE, 10, 10);
    PumpPending();
    EXPECT_FALSE(PumpAppUntil(HintWindowVisible, 300));
}

class TStickyHintWindow : public THintWindow {
    T_CLASS(TStickyHintWindow, THintWindow)
public:
    using THintWindow::THintWindow;
    static inline bool Keep = true;
    bool ShouldHideHint() override {
        Log.push_back(L"should hide?");
        return !Keep;
    }
};

TEST_F(HintsAndActionsTest, AReplacedHintWindowDecidesWhetherItHides) {
    TStickyHintWindow::Keep = true;
    Application->SetHintWindowClass(HintWindowClassOf<TStickyHintWindow>());
    auto* c = Child(Main(), L"C", 10, 10, 100, 60);
    c->SetHint(L"Sticky");
    c->SetShowHint(true);
    SendMouse(c, WM_MOUSEMOVE, 10, 10);
    ASSERT_TRUE(PumpAppUntil(HintWindowVisible));
    EXPECT_TRUE(Application->GetHintWindow()->InheritsFrom(TStickyHintWindow::StaticClass()));
    Application->CancelHint();
    EXPECT_TRUE(HintWindowVisible()) << "it asked to stay";
    EXPECT_EQ(std::vector<String>{L"should hide?"}, Log);
    TStickyHintWindow::Keep = false;
    Application->HideHint();
    EXPECT_FALSE(HintWindowVisible());
    Application->SetHintWindowClass(nullptr);
}

TEST_F(HintsAndActionsTest, TheApplicationsHintGoesOutAsAHintActionToTheControls) {
    auto* bar = Child(Main(), L"Bar", 0, 200, 400, 20);
    bar->TakeHintAction = true;
    Application->SetHint(L"Saves the script");
    EXPECT_EQ(std::vector<String>{L"Bar hint: Saves the script"}, Log);

    // The application's OnActionExecute comes first and may take it.
    struct Taker {
        void Take(TBasicAction* Action, bool& Handled) {
            Log.push_back(L"application takes " + Action->ClassName());
            Handled = true;
        }
    } taker;
    Log.clear();
    Application->OnActionExecute = MakeEvent(&taker, &Taker::Take);
    Application->SetHint(L"Opens a script");
    Application->OnActionExecute = TActionEvent();
    EXPECT_EQ(std::vector<String>{L"application takes THintAction"}, Log);

    // With an OnHint handler no action goes out.
    struct OnHint {
        void Hint(TObject*) { Log.push_back(L"OnHint " + Application->GetHint()); }
    } onHint;
    Log.clear();
    Application->OnHint = MakeEvent(&onHint, &OnHint::Hint);
    Application->SetHint(L"Runs");
    Application->OnHint = TNotifyEvent();
    EXPECT_EQ(std::vector<String>{L"OnHint Runs"}, Log);
    Application->SetHint(String());
}

TEST_F(HintsAndActionsTest, SystemSettingChangesReachEveryFormAndItsControls) {
    auto* outer = Child(Main(), L"Outer", 0, 0, 200, 100);
    Child(outer, L"Inner", 0, 0, 50, 50);
    TForm* second = CreateNew<TForm>(nullptr);
    auto* other = Create<TProbe>(second);
    other->SetName(L"Other");
    other->SetParent(second);

    SendMessageW(Application->GetHandle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    auto has = [](const String& Entry) { return std::find(Log.begin(), Log.end(), Entry) != Log.end(); };
    const String metrics = IntToStr(SPI_SETNONCLIENTMETRICS);
    for (const wchar_t* name : {L"Outer", L"Inner", L"Other"}) {
        EXPECT_TRUE(has(String(name) + L":setting " + metrics)) << StringToAnsi(name);
        EXPECT_TRUE(has(String(name) + L":sysfont")) << StringToAnsi(name);
    }
    // Another setting is passed on, but the fonts did not change.
    Log.clear();
    SendMessageW(Application->GetHandle(), WM_SETTINGCHANGE, SPI_SETBEEP, 0);
    EXPECT_TRUE(has(L"Inner:setting " + IntToStr(SPI_SETBEEP)));
    EXPECT_FALSE(has(L"Inner:sysfont"));
    delete second;
}

TEST_F(HintsAndActionsTest, DockedClientsTellTheirSiteOfTheirCaptionAndVisibility) {
    auto* site = Child(Main(), L"Site", 0, 0, 200, 150);
    site->SetDockSite(true);
    auto* tool = Child(Main(), L"Tool", 250, 10, 60, 40);
    tool->SetCaption(L"Before docking");
    EXPECT_TRUE(Log.empty());
    ASSERT_TRUE(tool->ManualDock(site));
    Log.clear();
    tool->SetCaption(L"Steps");
    tool->SetVisible(false);
    EXPECT_EQ(std::vector<String>({L"Site hears Tool: text Steps", L"Site hears Tool: visible 0"}), Log);
    ASSERT_TRUE(tool->ManualDock(nullptr));
    Log.clear();
    tool->SetCaption(L"Floating");
    EXPECT_TRUE(Log.empty()) << "only docked clients tell";
    delete tool;
}

TEST_F(HintsAndActionsTest, TheApplicationWindowAnswersWithTheApplicationIcon) {
    TIcon* icon = Application->GetIcon();
    ASSERT_TRUE(icon && icon->GetHandle());
    for (WPARAM kind : {ICON_BIG, ICON_SMALL, ICON_SMALL2}) {
        auto answer = reinterpret_cast<HICON>(SendMessageW(Application->GetHandle(), WM_GETICON, kind, 0));
        EXPECT_EQ(icon->GetHandle(), answer) << kind;
    }
}

class TNoDescriptionForm : public TForm {
    T_CLASS(TNoDescriptionForm, TForm)
public:
    using TForm::TForm;
    int Created = 0;
    void DoCreate() override {
        ++Created;
        TForm::DoCreate();
    }
};

TEST_F(HintsAndActionsTest, FormsWithoutADescriptionAreMadeWithCreateNewOrAFactory) {
    // With the one-argument constructor a description is required.
    EXPECT_THROW(Create<TNoDescriptionForm>(nullptr), EResNotFound);

    auto* form = CreateNew<TNoDescriptionForm>(nullptr);
    EXPECT_EQ(1, form->Created) << "fully built: OnCreate ran";
    TFormFactory factory = FormFactoryOf<TNoDescriptionForm>();
    TCustomForm* made = factory(form);
    ASSERT_TRUE(made->InheritsFrom(TNoDescriptionForm::StaticClass()));
    EXPECT_EQ(form, made->Owner());

    // The glass frame is kept and streamed even where it cannot show.
    form->GetGlassFrame()->SetTop(30);
    form->GetGlassFrame()->SetEnabled(true);
    form->HandleNeeded();
    EXPECT_EQ(TGlassFrame::CompositionEnabled(), form->GetGlassFrame()->FrameExtended());
    String text = WriteComponentText(form);
    EXPECT_NE(String::npos, text.find(L"GlassFrame.Enabled = True"));
    EXPECT_NE(String::npos, text.find(L"GlassFrame.Top = 30"));
    delete form;
}

class TRebuildCountingMenu : public TPopupMenu {
    T_CLASS(TRebuildCountingMenu, TPopupMenu)
public:
    using TPopupMenu::TPopupMenu;
    int Rebuilds = 0;
    void UpdateItems() override {
        ++Rebuilds;
        TPopupMenu::UpdateItems();
    }
};

TEST_F(HintsAndActionsTest, AMenusOwnRebuildRunsWheneverTheMenuRebuildsItsItems) {
    auto* menu = Create<TRebuildCountingMenu>(Main());
    auto* images = Create<TImageList>(Main());
    menu->SetImages(images);
    EXPECT_GE(menu->Rebuilds, 1) << "new images make the menu measure its items again";
    int before = menu->Rebuilds;
    menu->SetOwnerDraw(true);
    EXPECT_GT(menu->Rebuilds, before);
}

}  // namespace

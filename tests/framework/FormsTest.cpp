// Forms, the application's loop, exceptions, hints and the screen, with real
// windows under Xvfb.
#include "ActnList.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "UnattendedHooks.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

std::vector<String> Log;

constexpr UINT WM_MARK = WM_APP + 2;

class TPanelProbe : public TCustomControl {
    T_CLASS(TPanelProbe, TCustomControl)
public:
    explicit TPanelProbe(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
        SetBounds(0, 0, 100, 60);
    }
    THintInfo LastHint;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_MARK) Log.push_back(GetName() + L":mark");
        if (Message.Msg == CM_HINTSHOW) {
            LastHint = *TCMHintShow(Message).HintInfo();
            Log.push_back(GetName() + L":hintshow");
        }
        TCustomControl::WndProc(Message);
    }
};

// A form whose events log themselves.
class TLogForm : public TForm {
    T_CLASS(TLogForm, TForm)
public:
    explicit TLogForm(TComponent* AOwner) : TForm(AOwner, 0) {
        OnCreate = MakeEvent(this, &TLogForm::FormCreate);
        OnShow = MakeEvent(this, &TLogForm::FormShow);
        OnHide = MakeEvent(this, &TLogForm::FormHide);
        OnActivate = MakeEvent(this, &TLogForm::FormActivate);
        OnCloseQuery = MakeEvent(this, &TLogForm::FormCloseQuery);
        OnClose = MakeEvent(this, &TLogForm::FormClose);
        OnDestroy = MakeEvent(this, &TLogForm::FormDestroy);
    }
    bool CanClose = true;
    TCloseAction Action = caHide;
    TModalResult ResultOnMark = mrNone;

    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_MARK) {
            SetModalResult(ResultOnMark);
            return;
        }
        TForm::WndProc(Message);
    }

private:
    void FormCreate(TObject*) { Log.push_back(L"create"); }
    void FormShow(TObject*) { Log.push_back(L"show"); }
    void FormHide(TObject*) { Log.push_back(L"hide"); }
    void FormActivate(TObject*) { Log.push_back(L"activate"); }
    void FormCloseQuery(TObject*, bool& Can) {
        Log.push_back(L"closequery");
        Can = CanClose;
    }
    void FormClose(TObject*, TCloseAction& A) {
        Log.push_back(L"close");
        A = Action;
    }
    void FormDestroy(TObject*) { Log.push_back(L"destroy"); }
};

// A form that shows as a pop-up window while it has a parent control.
class TPopupForm : public TForm {
    T_CLASS(TPopupForm, TForm)
public:
    explicit TPopupForm(TComponent* AOwner) : TForm(AOwner, 0) {}

protected:
    void CreateParams(TCreateParams& Params) override {
        TForm::CreateParams(Params);
        Params.Style = (Params.Style | WS_POPUP) & ~static_cast<DWORD>(WS_CHILD);
    }
};

class TTestHintWindow : public THintWindow {
    T_CLASS(TTestHintWindow, THintWindow)
public:
    using THintWindow::THintWindow;
    void ActivateHint(const TRect& Rect, const String& AHint) override {
        Log.push_back(L"custom hint: " + AHint);
        THintWindow::ActivateHint(Rect, AHint);
    }
};

std::vector<String> shownExceptions;
void RecordException(Exception& E) { shownExceptions.push_back(E.Message); }

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ShownForm(400, 300, 700, 450); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        shared->Raise();
        Log.clear();
        shownExceptions.clear();
    }
    void TearDown() override {
        while (Main()->ComponentCount() > 0) delete Main()->Components(0);
        SetShowExceptionProc(&FailOnShownException);
        Application->CancelHint();
        Application->SetHintWindowClass(nullptr);
    }
    static TForm* Main() { return shared->Form; }
    template <class T>
    static T* Child(const wchar_t* Name, int L, int T_, int W, int H) {
        T* c = Create<T>(Main());
        c->SetName(Name);
        c->SetBounds(L, T_, W, H);
        c->SetParent(Main());
        return c;
    }
    static ShownForm* shared;
};
ShownForm* FormsTest::shared = nullptr;

}  // namespace

TEST_F(FormsTest, AFormRunsItsEventsThroughShowCloseAndRelease) {
    auto* f = Create<TLogForm>(nullptr);
    auto* watch = Create<TComponent>(nullptr);
    f->SetBounds(400, 100, 200, 150);
    EXPECT_EQ(std::vector<String>({L"create"}), Log);
    f->Show();
    EXPECT_TRUE(PumpAppUntil([&] { return f->GetActive(); }));
    EXPECT_EQ(std::vector<String>({L"create", L"show", L"activate"}), Log);
    EXPECT_EQ(f, Screen->GetActiveForm());

    Log.clear();
    f->CanClose = false;
    f->Close();
    EXPECT_TRUE(f->GetVisible());
    f->CanClose = true;
    f->Close();
    EXPECT_FALSE(f->GetVisible());
    EXPECT_FALSE(IsWindowVisible(f->GetHandle()));
    EXPECT_EQ(std::vector<String>({L"closequery", L"closequery", L"close", L"hide"}), Log);

    // caFree: the form goes once the messages in the queue are handled.
    f->Show();
    Log.clear();
    f->Action = caFree;
    class TWatch : public TComponent {
    public:
        explicit TWatch(bool* Flag) : TComponent(nullptr), flag(Flag) {}
        bool* flag;

    protected:
        void Notification(TComponent* C, TOperation Op) override {
            TComponent::Notification(C, Op);
            if (Op == opRemove) *flag = true;
        }
    };
    bool gone = false;
    auto* w = new TWatch(&gone);
    f->FreeNotification(w);
    f->Close();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(PumpAppUntil([&] { return gone; }));
    // A visible form that goes is hidden first (OnHide), then destroyed.
    EXPECT_EQ(std::vector<String>({L"closequery", L"close", L"hide", L"destroy"}), Log);
    delete w;
    delete watch;
}

TEST_F(FormsTest, ShowModalRunsItsOwnLoopUntilAModalResultWithTheOtherFormsDisabled) {
    auto* modal = Create<TLogForm>(nullptr);
    modal->SetBounds(420, 120, 200, 120);
    modal->ResultOnMark = mrOk;
    bool enabledDuring = true;
    HWND mainHandle = Main()->GetHandle();
    struct ShowHandler {
        TLogForm* modal;
        bool* enabledDuring;
        HWND main;
        void Show(TObject*) {
            *enabledDuring = IsWindowEnabled(main) != FALSE;
            PostMessageW(modal->GetHandle(), WM_MARK, 0, 0);
        }
    } h{modal, &enabledDuring, mainHandle};
    modal->OnShow = MakeEvent(&h, &ShowHandler::Show);
    EXPECT_EQ(mrOk, modal->ShowModal());
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(mainHandle));
    EXPECT_FALSE(modal->GetVisible());

    // Closing a modal form ends the loop with mrCancel.
    struct CloseHandler {
        TLogForm* modal;
        void Show(TObject*) { PostMessageW(modal->GetHandle(), WM_CLOSE, 0, 0); }
    } c{modal};
    modal->OnShow = MakeEvent(&c, &CloseHandler::Show);
    EXPECT_EQ(mrCancel, modal->ShowModal());
    EXPECT_FALSE(modal->GetVisible());
    delete modal;
}

TEST_F(FormsTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    auto* c = Child<TPanelProbe>(L"C", 10, 10, 100, 60);
    struct Thrower {
        int clicks = 0;
        void Click(TObject*) {
            ++clicks;
            throw EConvertError(L"boom");
        }
        void Abort(TObject*) { throw EAbort(L"quiet"); }
        void Other(TObject*) { throw 42; }
    } t;
    c->OnClick = MakeEvent(&t, &Thrower::Click);
    SetShowExceptionProc(&RecordException);
    auto click = [&] {
        HWND h = c->GetHandle();
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageW(h, WM_MARK, 0, 0);
        Log.clear();
        return PumpAppUntil([] { return !Log.empty(); });
    };
    ASSERT_TRUE(click());
    EXPECT_EQ(1, t.clicks);
    EXPECT_EQ(std::vector<String>({L"boom"}), shownExceptions);
    EXPECT_EQ(std::vector<String>({L"C:mark"}), Log);  // the loop went on

    // Application events take the exception instead of the display.
    struct Catcher {
        std::vector<String> seen;
        void Exception_(TObject* Sender, Exception& E) {
            seen.push_back(String(E.ClassName()) + L": " + E.Message + L" from " +
                           static_cast<TComponent*>(Sender)->GetName());
        }
    } k;
    auto* events = Create<TApplicationEvents>(nullptr);
    events->OnException = MakeEvent(&k, &Catcher::Exception_);
    ASSERT_TRUE(click());
    EXPECT_EQ(std::vector<String>({L"EConvertError: boom from C"}), k.seen);
    EXPECT_EQ(1u, shownExceptions.size());
    delete events;

    // EAbort is silent; anything else thrown shows as an exception too.
    c->OnClick = MakeEvent(&t, &Thrower::Abort);
    ASSERT_TRUE(click());
    EXPECT_EQ(1u, shownExceptions.size());
    c->OnClick = MakeEvent(&t, &Thrower::Other);
    ASSERT_TRUE(click());
    EXPECT_EQ(2u, shownExceptions.size());
    SetShowExceptionProc(&FailOnShownException);
    delete c;
}

TEST_F(FormsTest, HintsShowThroughCMHintShowAndOnShowHintInTheHintWindowClass) {
    auto* c = Child<TPanelProbe>(L"C", 10, 10, 100, 60);
    auto* plain = Child<TPanelProbe>(L"Plain", 200, 10, 100, 60);
    c->SetHint(L"Short|Long");
    c->SetShowHint(true);
    Application->SetHintPause(0);
    Application->SetHintHidePause(60000);
    struct Changer {
        void ShowHint(String& HintStr, bool& CanShow, THintInfo& Info) {
            HintStr += L" (shown)";
            CanShow = true;
            (void)Info;
        }
    } ch;
    auto* events = Create<TApplicationEvents>(nullptr);
    events->OnShowHint = MakeEvent(&ch, &Changer::ShowHint);
    auto hintVisible = [] {
        THintWindow* w = Application->GetHintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
    };

    SendMouse(c, WM_MOUSEMOVE, 10, 10);
    ASSERT_TRUE(PumpAppUntil(hintVisible));
    EXPECT_EQ(c, c->LastHint.HintControl);
    EXPECT_EQ(L"Short", c->LastHint.HintStr);
    EXPECT_EQ(TPoint(10, 10), c->LastHint.CursorPos);
    EXPECT_EQ(L"Short (shown)", Application->GetHintWindow()->GetText());

    // Moving to a control without a hint cancels it.
    SendMouse(plain, WM_MOUSEMOVE, 10, 10);
    EXPECT_FALSE(hintVisible());

    // A replaced hint window class is used for the next hint.
    Application->SetHintWindowClass(HintWindowClassOf<TTestHintWindow>());
    Log.clear();
    SendMouse(c, WM_MOUSEMOVE, 20, 20);
    ASSERT_TRUE(PumpAppUntil(hintVisible));
    EXPECT_TRUE(Application->GetHintWindow()->InheritsFrom(TTestHintWindow::StaticClass()));
    EXPECT_NE(std::find(Log.begin(), Log.end(), L"custom hint: Short (shown)"), Log.end());
    Application->CancelHint();
    EXPECT_FALSE(hintVisible());
    Application->SetHintWindowClass(nullptr);
    delete events;
    delete c;
    delete plain;
}

// A handler that cancels the dispatch keeps the older events objects from
// hearing of it, also when it then starts another dispatch (an OnMessage
// executing an action, an OnIdle pumping messages): every dispatch leaves
// an object's cancel as it found it. Uncancelled, both hear it again.
TEST_F(FormsTest, ACancelHoldsThroughTheDispatchesItsHandlerStarts) {
    struct TTold {
        std::vector<String> Heard;
        TApplicationEvents* Newer = nullptr;
        bool Cancel = true;
        std::function<void()> Then;
        void Newest() {
            Heard.push_back(L"newer");
            if (Cancel) Newer->CancelDispatch();
            if (auto then = std::exchange(Then, nullptr)) then();
        }
        // Only the test's own message: the pump may meet others.
        void NewerMessage(MSG& Msg, bool&) {
            if (Msg.message == WM_MARK) Newest();
        }
        void OlderMessage(MSG& Msg, bool&) {
            if (Msg.message == WM_MARK) Heard.push_back(L"older");
        }
        void NewerIdle(TObject*, bool& Done) {
            Done = false;  // no wait for a message after it
            Newest();
        }
        void OlderIdle(TObject*, bool& Done) {
            Done = false;
            Heard.push_back(L"older");
        }
    };
    auto postAndPump = [] {
        PostMessageW(Application->GetHandle(), WM_MARK, 0, 0);
        Application->ProcessMessages();
    };
    struct TInner {
        const char* Name;
        std::function<void()> Run;
        bool FromIdleOnly;  // from OnMessage it would run the handler again
    };
    const TInner inners[] = {
        {"executes an action", [] { Application->ExecuteAction(nullptr); }, false},
        {"updates an action", [] { Application->UpdateAction(nullptr); }, false},
        {"sets the hint", [] { Application->SetHint(Application->GetHint() + L"+"); }, false},
        {"pumps a message", postAndPump, true},
    };
    for (bool idle : {false, true})
        for (const TInner& inner : inners) {
            if (inner.FromIdleOnly && !idle) continue;
            SCOPED_TRACE(std::string(idle ? "OnIdle " : "OnMessage ") + inner.Name);
            TTold told;
            auto* older = Create<TApplicationEvents>(Main());
            auto* newer = Create<TApplicationEvents>(Main());
            told.Newer = newer;
            if (idle) {
                older->OnIdle = MakeEvent(&told, &TTold::OlderIdle);
                newer->OnIdle = MakeEvent(&told, &TTold::NewerIdle);
            } else {
                older->OnMessage = MakeEvent(&told, &TTold::OlderMessage);
                newer->OnMessage = MakeEvent(&told, &TTold::NewerMessage);
            }
            auto dispatch = [&] {
                told.Heard.clear();
                if (idle) {
                    MSG msg{};
                    Application->Idle(msg);
                } else {
                    postAndPump();
                }
            };
            told.Then = inner.Run;
            dispatch();
            EXPECT_EQ(told.Heard, std::vector<String>({L"newer"}));
            told.Cancel = false;
            dispatch();
            EXPECT_EQ(told.Heard, std::vector<String>({L"newer", L"older"}));
            delete newer;
            delete older;
        }
}

TEST_F(FormsTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    auto* c = Child<TPanelProbe>(L"C", 10, 10, 100, 60);
    struct Keys {
        std::vector<String>* log;
        void FormKey(TObject*, uint16_t& Key, TShiftState) {
            log->push_back(L"form " + std::to_wstring(Key));
            if (Key == VK_F2) Key = 0;
        }
        void ControlKey(TObject*, uint16_t& Key, TShiftState) { log->push_back(L"control " + std::to_wstring(Key)); }
    } k{&Log};
    Main()->SetKeyPreview(true);
    Main()->OnKeyDown = MakeEvent(&k, &Keys::FormKey);
    c->OnKeyDown = MakeEvent(&k, &Keys::ControlKey);
    c->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return c->Focused(); }));
    Log.clear();
    PressKey(VK_F2);
    PressKey(VK_F3);
    EXPECT_EQ(std::vector<String>({L"form 113", L"form 114", L"control 114"}), Log);
    Main()->SetKeyPreview(false);
    Main()->OnKeyDown = nullptr;
    delete c;
}

TEST_F(FormsTest, TheScreenKnowsMonitorsFormsFontsAndCursors) {
    ASSERT_GE(Screen->GetMonitorCount(), 1);
    TMonitor* m = Screen->MonitorFromPoint(TPoint(10, 10));
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(m, Screen->GetPrimaryMonitor());
    TRect b = m->GetBoundsRect(), w = m->GetWorkareaRect();
    EXPECT_TRUE(w.Left >= b.Left && w.Top >= b.Top && w.Right <= b.Right && w.Bottom <= b.Bottom);
    EXPECT_EQ(m, Screen->MonitorFromWindow(Main()->GetHandle()));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->GetWidth());
    EXPECT_GT(Screen->GetPixelsPerInch(), 0);
    EXPECT_GT(Screen->GetFonts()->Count(), 0);

    bool listed = false;
    for (int i = 0; i < Screen->GetFormCount(); ++i) listed = listed || Screen->GetForm(i) == Main();
    EXPECT_TRUE(listed);
    Main()->SetFocus();
    EXPECT_TRUE(PumpAppUntil([] { return Screen->GetActiveForm() == Main(); }));

    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), Screen->GetCursors(crHandPoint));
    HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
    Screen->SetCursors(1, own);
    EXPECT_EQ(own, Screen->GetCursors(1));
}

TEST_F(FormsTest, AFormParentedToAControlCanBeAPopUpWindow) {
    auto* panel = Child<TPanelProbe>(L"Host", 0, 0, 200, 100);
    auto* p = Create<TPopupForm>(nullptr);
    p->SetBorderStyle(bsNone);
    p->SetParent(panel);
    p->SetBounds(300, 600, 50, 40);  // screen coordinates: it is not a child window
    p->SetVisible(true);
    HWND h = p->GetHandle();
    EXPECT_TRUE(IsWindowVisible(h));
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(600, r.top);
    EXPECT_EQ(Main()->GetHandle(), GetWindow(h, GW_OWNER));
    EXPECT_EQ(Main(), GetParentForm(p));
    delete p;
    delete panel;
}

// ---------------------------------------------------------------------------
// The demo window: one description with nested objects, a collection,
// references and events, read into a form, used, written back and pictured.

namespace {

// A mark on a ruler: an item of a collection.
class TDemoMark : public TCollectionItem {
    T_PUBLISHED_CLASS(TDemoMark, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value) { FPosition = Value; }

private:
    TColor FColor = clBlack;
    int32_t FPosition = 0;
};

// A graphic control that draws its marks as coloured bars.
class TDemoRuler : public TGraphicControl {
    T_PUBLISHED_CLASS(TDemoRuler, TGraphicControl)
public:
    explicit TDemoRuler(TComponent* AOwner)
        : TGraphicControl(AOwner), FMarks(new TOwnedCollection(this, CollectionItemClass<TDemoMark>())) {}
    ~TDemoRuler() override { delete FMarks; }
    TOwnedCollection* GetMarks() const { return FMarks; }
    void SetMarks(TOwnedCollection* Value) { FMarks->Assign(Value); }

protected:
    void Paint() override {
        FCanvas->GetBrush()->SetColor(clWhite);
        FCanvas->FillRect(GetClientRect());
        for (int i = 0; i < FMarks->Count(); ++i) {
            auto* m = static_cast<TDemoMark*>(FMarks->GetItem(i));
            FCanvas->GetBrush()->SetColor(m->GetColor());
            FCanvas->FillRect(TRect(m->GetPosition(), 4, m->GetPosition() + 6, GetHeight() - 4));
        }
    }

private:
    TOwnedCollection* FMarks;
};

class TDemoForm : public TForm {
    T_PUBLISHED_CLASS(TDemoForm, TForm)
    T_PUBLISHED_ACCESS
public:
    explicit TDemoForm(TComponent* AOwner) : TForm(AOwner, 0) {}
    std::vector<String> Events;
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(FindComponent(Name));
    }

private:
    void OkExecute(TObject*) { Events.push_back(L"ok"); }
    void CancelClick(TObject*) { Events.push_back(L"cancel"); }
    void AddClick(TObject*) { Events.push_back(L"add"); }
    void ListDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = dynamic_cast<TCustomListBox*>(Source) != nullptr;
    }
    void ListDragDrop(TObject* Sender, TObject* Source, int, int) {
        auto* from = dynamic_cast<TCustomListBox*>(Source);
        auto* to = dynamic_cast<TCustomListBox*>(Sender);
        int i = from->GetItemIndex();
        if (i < 0) return;
        Events.push_back(L"moved " + from->GetItems()->Get(i));
        to->GetItems()->Add(from->GetItems()->Get(i));
        from->GetItems()->Delete(i);
    }
};

const wchar_t kDemoForm[] = LR"(object DemoForm: TDemoForm
  Left = 620
  Top = 420
  Caption = 'Framework demo'
  ClientWidth = 420
  ClientHeight = 300
  KeyPreview = True
  PopupMenu = FormMenu
  object TopPanel: TPanel
    Align = alTop
    Height = 41
    BevelOuter = bvNone
    Color = clSkyBlue
    object NameLabel: TLabel
      Left = 8
      Top = 12
      Caption = '&Name'
      FocusControl = NameEdit
    end
    object NameEdit: TEdit
      Left = 56
      Top = 8
      Width = 150
      TabOrder = 0
      Text = 'Unit'
      Hint = 'The unit name|The name shown in the unit list'
      ShowHint = True
    end
    object Ruler: TDemoRuler
      Left = 300
      Top = 4
      Width = 110
      Height = 32
      Anchors = [akTop, akRight]
      Marks = <
        item
          Color = clRed
          Position = 10
        end
        item
          Color = clLime
          Position = 50
        end
        item
          Color = clBlue
          Position = 90
        end>
    end
  end
  object BottomPanel: TPanel
    Align = alBottom
    Height = 41
    BevelOuter = bvNone
    object OkButton: TButton
      Left = 250
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Action = OkAction
      Default = True
      TabOrder = 0
    end
    object CancelButton: TButton
      Left = 335
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Cancel'
      TabOrder = 1
      OnClick = CancelClick
    end
  end
  object StepList: TListBox
    Align = alLeft
    Width = 200
    DragMode = dmAutomatic
    Items.Strings = (
      'Step 1'
      'Step 2'
      'Step 3')
    TabOrder = 2
    OnDragDrop = ListDragDrop
    OnDragOver = ListDragOver
  end
  object Splitter: TSplitter
    Left = 200
    Width = 4
  end
  object UnitList: TListBox
    Align = alClient
    DragMode = dmAutomatic
    Constraints.MinWidth = 100
    Items.Strings = (
      'Rack')
    TabOrder = 3
    OnDragDrop = ListDragDrop
    OnDragOver = ListDragOver
  end
  object FormMenu: TPopupMenu
    object AddItem: TMenuItem
      Caption = '&Add'
      OnClick = AddClick
    end
  end
  object Actions: TActionList
    object OkAction: TAction
      Caption = 'OK'
      OnExecute = OkExecute
    end
  end
end
)";

const bool demoClassesRegistered = (RegisterComponentClass<TDemoRuler>(), RegisterComponentClass<TDemoForm>(),
                                    true);

}  // namespace

T_PUBLISHED(TDemoMark) {
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(0);
}

T_PUBLISHED(TDemoRuler) { P.Prop(L"Marks", &C::GetMarks, &C::SetMarks); }

T_PUBLISHED(TDemoForm) {
    P.Method(L"OkExecute", &C::OkExecute);
    P.Method(L"CancelClick", &C::CancelClick);
    P.Method(L"AddClick", &C::AddClick);
    P.Method(L"ListDragOver", &C::ListDragOver);
    P.Method(L"ListDragDrop", &C::ListDragDrop);
}

TEST_F(FormsTest, ADemoFormFromADescriptionWorksIsWrittenBackAndPictured) {
    (void)demoClassesRegistered;
    auto* f = Create<TDemoForm>(nullptr);
    ReadComponentText(kDemoForm, f);
    f->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f->GetActive(); }));

    // Nested objects, alignment, anchors and references.
    auto* top = f->Find<TPanel>(L"TopPanel");
    auto* steps = f->Find<TListBox>(L"StepList");
    auto* units = f->Find<TListBox>(L"UnitList");
    auto* ok = f->Find<TButton>(L"OkButton");
    auto* ruler = f->Find<TDemoRuler>(L"Ruler");
    ASSERT_TRUE(top && steps && units && ok && ruler);
    EXPECT_EQ(TRect(0, 0, 420, 41), top->GetBoundsRect());
    EXPECT_EQ(TRect(0, 41, 200, 259), steps->GetBoundsRect());
    EXPECT_EQ(TRect(204, 41, 420, 259), units->GetBoundsRect());
    EXPECT_EQ(static_cast<TComponent*>(f->FindComponent(L"FormMenu")), static_cast<TComponent*>(f->GetPopupMenu()));
    EXPECT_EQ(f->FindComponent(L"OkAction"), static_cast<TComponent*>(ok->GetAction()));
    EXPECT_EQ(L"OK", ok->GetCaption());  // from the action
    EXPECT_EQ(3, ruler->GetMarks()->Count());
    f->SetClientWidth(520);
    EXPECT_EQ(350, ok->GetLeft());
    EXPECT_EQ(400, ruler->GetLeft());

    // Events bound by name: default and cancel buttons, the action, a drag.
    f->Find<TEdit>(L"NameEdit")->SetFocus();
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    steps->SetItemIndex(1);
    TPoint from = steps->ItemRect(1).TopLeft();
    SendMouse(steps, WM_LBUTTONDOWN, from.X + 5, from.Y + 3, MK_LBUTTON);
    auto moveTo = [](TControl* c, int x, int y) {
        TPoint s = c->ClientToScreen(TPoint(x, y));
        SetCursorPos(s.X, s.Y);
        if (HWND cap = GetCapture()) {
            POINT p = s;
            ScreenToClient(cap, &p);
            SendMessageW(cap, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        }
    };
    moveTo(units, 30, 30);
    moveTo(units, 32, 30);
    if (HWND cap = GetCapture()) SendMessageW(cap, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(std::vector<String>({L"ok", L"cancel", L"moved Step 2"}), f->Events);
    EXPECT_EQ(2, units->GetItems()->Count());

    // The picture: the panel's colour, the ruler's marks.
    String png = SaveControlPng(f, L"DemoForm");
    auto bmp = RenderControl(f);  // the window's size; the client area where the window has it
    TPoint r = ruler->ClientToScreen(TPoint(0, 0));
    RECT wr;
    GetWindowRect(f->GetHandle(), &wr);
    r = TPoint(r.X - wr.left, r.Y - wr.top);
    TPoint c = f->ClientToScreen(TPoint(0, 0));
    c = TPoint(c.X - wr.left, c.Y - wr.top);
    EXPECT_EQ(clSkyBlue, bmp->Pixel(c.X + 5, c.Y + 5));
    EXPECT_EQ(clRed, bmp->Pixel(r.X + 12, r.Y + 15));
    EXPECT_EQ(clLime, bmp->Pixel(r.X + 52, r.Y + 15));
    EXPECT_EQ(clBlue, bmp->Pixel(r.X + 92, r.Y + 15));
    // The system-drawn button shows its face and caption (not only the
    // panel behind it).
    TPoint b = ok->ClientToScreen(TPoint(0, 0));
    TColor panelColour = bmp->Pixel(c.X + 5, c.Y + 290);
    EXPECT_LT(bmp->Count(panelColour, Bounds(b.X - wr.left, b.Y - wr.top, 75, 25)), 75 * 25 - 20);

    // Written back and read again: the same form.
    String text = WriteComponentText(f);
    for (const wchar_t* expected : {L"object OkButton: TButton", L"Action = OkAction", L"OnClick = CancelClick",
                                    L"PopupMenu = FormMenu", L"Position = 90", L"object AddItem: TMenuItem"})
        EXPECT_NE(String::npos, text.find(expected)) << expected;
    auto* again = Create<TDemoForm>(nullptr);
    ReadComponentText(text, again);
    EXPECT_EQ(WriteComponentText(again), text);
    EXPECT_EQ(3, again->Find<TDemoRuler>(L"Ruler")->GetMarks()->Count());
    delete again;
    delete f;
}

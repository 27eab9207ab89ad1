// Controls and windows with real windows under Xvfb and real messages.
#include "Controls.h"
#include "Forms.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "VictimFreer.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::vector<String> Log;

String MsgName(UINT m) {
    switch (m) {
    case CM_MOUSEENTER: return L"enter";
    case CM_MOUSELEAVE: return L"leave";
    case CM_ENTER: return L"CM_ENTER";
    case CM_EXIT: return L"CM_EXIT";
    case CM_SHOWINGCHANGED: return L"showing";
    case CM_TEXTCHANGED: return L"text";
    case CM_ENABLEDCHANGED: return L"enabled";
    case CM_PARENTFONTCHANGED: return L"parentfont";
    case CN_COMMAND: return L"CN_COMMAND";
    case CM_CONTROLLISTCHANGE: return L"listchange";
    case CM_CONTROLCHANGE: return L"controlchange";
    case CM_PARENTCOLORCHANGED: return L"parentcolor";
    case CM_VISIBLECHANGED: return L"visible";
    default: return String();
    }
}

// A windowed control that fills itself with one colour and logs the
// framework messages it gets as "<name>:<message>".
class TProbeControl : public TCustomControl {
    T_CLASS(TProbeControl, TCustomControl)
public:
    explicit TProbeControl(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
        SetBounds(0, 0, 50, 50);
    }
    TColor PaintColor = clBlue;
    bool DefaultButton = false;  // takes Enter as a dialog key
    int InsetClient = 0;         // what AdjustClientRect takes off each side

    void WndProc(TMessage& Message) override {
        String n = MsgName(Message.Msg);
        if (Message.Msg == CM_CONTROLCHANGE || Message.Msg == CM_CONTROLLISTCHANGE)
            n += String(L" ") + reinterpret_cast<TComponent*>(Message.WParam)->GetName() + (Message.LParam ? L" in" : L" out");
        if (!n.empty()) Log.push_back(GetName() + L":" + n + (Message.Msg == CM_SHOWINGCHANGED ? (Message.WParam ? L"1" : L"0") : L""));
        if (Message.Msg == CM_DIALOGKEY && DefaultButton && Message.WParam == VK_RETURN) {
            Log.push_back(GetName() + L":default");
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }
    using TWinControl::SelectNext;

    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        FCanvas->GetBrush()->SetColor(PaintColor);
        FCanvas->FillRect(GetClientRect());
    }
    void AdjustClientRect(TRect& R) override {
        R = TRect(R.Left + InsetClient, R.Top + InsetClient, R.Right - InsetClient, R.Bottom - InsetClient);
    }
};

// A graphic control that fills itself and logs enter, leave and accelerators.
class TProbeGraphic : public TGraphicControl {
    T_CLASS(TProbeGraphic, TGraphicControl)
public:
    explicit TProbeGraphic(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 20, 20); }
    TColor PaintColor = clRed;
    void WndProc(TMessage& Message) override {
        String n = MsgName(Message.Msg);
        if (!n.empty()) Log.push_back(GetName() + L":" + n);
        if (Message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption())) {
            Log.push_back(GetName() + L":accel");
            Message.Result = 1;
            return;
        }
        TGraphicControl::WndProc(Message);
    }

    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        FCanvas->GetBrush()->SetColor(PaintColor);
        FCanvas->FillRect(GetClientRect());
    }
};

// A superclassed system button: its own window class, the system's painting.
class TProbeButton : public TWinControl {
    T_CLASS(TProbeButton, TWinControl)
public:
    explicit TProbeButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 60, 24); }
    void WndProc(TMessage& Message) override {
        String n = MsgName(Message.Msg);
        if (!n.empty()) Log.push_back(GetName() + L":" + n + L":" + std::to_wstring(HIWORD(Message.WParam)));
        TWinControl::WndProc(Message);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"BUTTON");
        Params.Style |= BS_PUSHBUTTON;
    }
};

template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const wchar_t* Name, int L, int T_, int W, int H) {
    T* c = Create<T>(Owner);
    c->SetName(Name);
    c->SetBounds(L, T_, W, H);
    if (Parent) c->SetParent(Parent);
    return c;
}

// Records what happens to other components (free notification).
class TWatcher : public TComponent {
    T_CLASS(TWatcher, TComponent)
public:
    using TComponent::TComponent;
    std::vector<String> Removed;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Removed.push_back(AComponent->GetName());
    }
};

int subclassCalls = 0;
LRESULT CALLBACK CountingSubclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_SETTEXT) ++subclassCalls;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_USERDATA));
    return CallWindowProcW(old, h, m, w, l);
}

// One shown form for the whole suite (a top-level window costs the window
// system seconds to take down); each test works on a host panel of its own.
class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ShownForm(600, 400, 600, 500); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        shared->Raise();
        Log.clear();
        Screen->SetCursor(crDefault);
    }
    static ShownForm* shared;

public:
    static TForm* Form() { return shared->Form; }
};
ShownForm* ControlsTest::shared = nullptr;

// A test's container: a panel of the given client size on the shared form.
struct Host {
    explicit Host(int W = 300, int H = 200) {
        Form = Create<TProbeControl>(nullptr);
        Form->SetName(L"Host");
        Form->SetBounds(0, 0, W, H);
        Form->SetParent(ControlsTestForm());
        Form->GetHandle();
        PumpPending();
        Log.clear();
    }
    ~Host() { delete Form; }
    TProbeControl* operator->() const { return Form; }
    TProbeControl* Form;
    static TForm* ControlsTestForm() { return ControlsTest::Form(); }
};

// Moves the pointer of a drag in progress to (x, y) of c, as the mouse
// would: the window holding the capture hears the move.
void DragMoveTo(TControl* c, int x, int y) {
    TPoint s = c->ClientToScreen(TPoint(x, y));
    SetCursorPos(s.X, s.Y);
    HWND cap = GetCapture();
    POINT p = s;
    ScreenToClient(cap, &p);
    SendMessageW(cap, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
}

}  // namespace

TEST_F(ControlsTest, WindowsAreOfTheClassNameAndMapWithoutTheUserDataSlot) {
    Host f;
    auto* c = Make<TProbeControl>(f.Form, f.Form, L"Probe", 10, 10, 50, 50);
    HWND h = c->GetHandle();
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    EXPECT_STREQ(L"TProbeControl", cls);
    EXPECT_EQ(0, GetWindowLongPtrW(h, GWLP_USERDATA));
    EXPECT_EQ(c, FindControl(h));

    // Code of someone else subclasses the window the plain Win32 way, keeping
    // the previous procedure in the user-data slot: the framework still
    // finds and drives the control.
    SetWindowLongPtrW(h, GWLP_USERDATA, GetWindowLongPtrW(h, GWLP_WNDPROC));
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingSubclass));
    subclassCalls = 0;
    SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc"));
    EXPECT_EQ(1, subclassCalls);
    EXPECT_EQ(c, FindControl(h));
    EXPECT_EQ(L"abc", c->GetText());
    EXPECT_EQ(nullptr, FindControl(GetDesktopWindow()));
}

TEST_F(ControlsTest, ParentNotificationsAreReflectedToTheChildThatSentThem) {
    Host f;
    auto* b = Make<TProbeButton>(f.Form, f.Form, L"Btn", 10, 10, 60, 24);
    wchar_t cls[64] = {};
    GetClassNameW(b->GetHandle(), cls, 64);
    EXPECT_STREQ(L"TProbeButton", cls);
    SendMessageW(b->GetHandle(), BM_CLICK, 0, 0);
    String all;
    for (auto& s : Log) all += s + L" ";
    EXPECT_NE(String::npos, all.find(L"Btn:CN_COMMAND:" + std::to_wstring(BN_CLICKED))) << all;
}

TEST_F(ControlsTest, AParentFreesItsChildrenAndTheirOwnersHearOfIt) {
    Host f;
    auto* owner = Create<TWatcher>(nullptr);
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"Panel", 0, 0, 100, 100);
    auto* child = Make<TProbeControl>(owner, panel, L"Child", 5, 5, 20, 20);
    auto* label = Make<TProbeGraphic>(owner, panel, L"Label", 30, 5, 20, 20);
    owner->FreeNotification(panel);
    HWND ch = child->GetHandle();
    ASSERT_TRUE(IsWindow(ch));

    delete panel;
    EXPECT_EQ(0, owner->ComponentCount());  // both children went with their parent
    EXPECT_FALSE(IsWindow(ch));
    EXPECT_EQ(0, f->GetControlCount());
    (void)label;
    // The parent is announced first, then its children as they go.
    EXPECT_EQ(std::vector<String>({L"Panel", L"Child", L"Label"}), owner->Removed);

    // An owner that goes frees its controls, windows and all.
    auto* second = Make<TProbeControl>(owner, f.Form, L"Second", 0, 0, 30, 30);
    HWND sh = second->GetHandle();
    delete owner;
    EXPECT_FALSE(IsWindow(sh));
    EXPECT_EQ(0, f->GetControlCount());
}

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaAndFollowItsSize) {
    Host f(300, 200);
    auto* top = Make<TProbeControl>(f.Form, f.Form, L"Top", 0, 0, 10, 20);
    auto* bottom = Make<TProbeControl>(f.Form, f.Form, L"Bottom", 0, 0, 10, 30);
    auto* left = Make<TProbeControl>(f.Form, f.Form, L"Left", 0, 0, 40, 10);
    auto* right = Make<TProbeControl>(f.Form, f.Form, L"Right", 0, 0, 50, 10);
    auto* client = Make<TProbeGraphic>(f.Form, f.Form, L"Client", 0, 0, 5, 5);
    top->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    left->SetAlign(alLeft);
    right->SetAlign(alRight);
    client->SetAlign(alClient);
    EXPECT_EQ(TRect(0, 0, 300, 20), top->GetBoundsRect());
    EXPECT_EQ(TRect(0, 170, 300, 200), bottom->GetBoundsRect());
    EXPECT_EQ(TRect(0, 20, 40, 170), left->GetBoundsRect());
    EXPECT_EQ(TRect(250, 20, 300, 170), right->GetBoundsRect());
    EXPECT_EQ(TRect(40, 20, 250, 170), client->GetBoundsRect());

    f->SetClientWidth(400);
    f->SetClientHeight(300);
    EXPECT_EQ(TRect(40, 20, 350, 270), client->GetBoundsRect());
    EXPECT_EQ(TRect(350, 20, 400, 270), right->GetBoundsRect());

    // A second top control goes below the first, by position.
    auto* top2 = Make<TProbeControl>(f.Form, f.Form, L"Top2", 0, 50, 10, 10);
    top2->SetAlign(alTop);
    EXPECT_EQ(TRect(0, 20, 400, 30), top2->GetBoundsRect());
    EXPECT_EQ(TRect(40, 30, 350, 270), client->GetBoundsRect());

    // A hidden control takes no room.
    top->SetVisible(false);
    EXPECT_EQ(TRect(0, 0, 400, 10), top2->GetBoundsRect());
}

TEST_F(ControlsTest, AdjustClientRectAnchorsAndConstraintsShapeTheLayout) {
    Host f(300, 200);
    auto* box = Make<TProbeControl>(f.Form, f.Form, L"Box", 0, 0, 300, 200);
    box->InsetClient = 10;
    auto* inner = Make<TProbeGraphic>(f.Form, box, L"Inner", 0, 0, 5, 5);
    inner->SetAlign(alClient);
    EXPECT_EQ(TRect(10, 10, 290, 190), inner->GetBoundsRect());

    auto* corner = Make<TProbeGraphic>(f.Form, f.Form, L"Corner", 200, 150, 50, 20);
    corner->SetAnchors(TAnchors{akRight, akBottom});
    auto* stretch = Make<TProbeGraphic>(f.Form, f.Form, L"Stretch", 10, 10, 100, 20);
    stretch->SetAnchors(TAnchors{akLeft, akRight, akTop});
    f->SetClientWidth(400);
    f->SetClientHeight(300);
    EXPECT_EQ(TRect(300, 250, 350, 270), corner->GetBoundsRect());
    EXPECT_EQ(TRect(10, 10, 210, 30), stretch->GetBoundsRect());

    // Constraints bound every size the control is given, aligned or not.
    inner->GetConstraints()->SetMaxWidth(100);
    EXPECT_EQ(100, inner->GetWidth());
    stretch->GetConstraints()->SetMinHeight(40);
    EXPECT_EQ(40, stretch->GetHeight());
    stretch->SetBounds(10, 10, 50, 5);
    EXPECT_EQ(TRect(10, 10, 60, 50), stretch->GetBoundsRect());
    box->GetConstraints()->SetMaxHeight(120);
    EXPECT_EQ(120, box->GetHeight());
    RECT wr;
    GetWindowRect(box->GetHandle(), &wr);
    EXPECT_EQ(120, wr.bottom - wr.top);
}

TEST_F(ControlsTest, ShowingFollowsTheParentsAndIsAnnouncedInOrder) {
    Host f;
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 100, 100);
    auto* child = Make<TProbeControl>(f.Form, panel, L"C", 5, 5, 20, 20);
    ASSERT_TRUE(child->GetShowing());
    Log.clear();
    panel->SetVisible(false);
    EXPECT_FALSE(panel->GetShowing());
    EXPECT_FALSE(child->GetShowing());
    EXPECT_TRUE(child->GetVisible());
    EXPECT_FALSE(IsWindowVisible(child->GetHandle()));
    EXPECT_EQ(std::vector<String>({L"P:visible", L"P:showing0", L"C:showing0"}), Log);
    Log.clear();
    panel->SetVisible(true);
    EXPECT_TRUE(child->GetShowing());
    EXPECT_TRUE(IsWindowVisible(child->GetHandle()));
    EXPECT_EQ(std::vector<String>({L"P:visible", L"C:showing1", L"P:showing1"}), Log);
}

// Windows made when a parent shows stack as the controls do (the last one
// on top), whichever of them had a window already, and show at once.
TEST_F(ControlsTest, WindowsMadeOnShowingStackInControlOrder) {
    Host f;
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 100, 100);
    panel->SetVisible(false);
    std::vector<TProbeControl*> kids;
    for (const wchar_t* n : {L"A", L"B", L"C", L"D"}) kids.push_back(Make<TProbeControl>(f.Form, panel, n, 0, 0, 20, 20));
    kids[1]->GetHandle();  // one of them made early
    panel->SetVisible(true);
    std::vector<HWND> stacked;  // top to bottom
    for (HWND h = GetWindow(panel->GetHandle(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) stacked.push_back(h);
    std::vector<HWND> expected;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        expected.push_back((*it)->GetHandle());
        EXPECT_TRUE(IsWindowVisible((*it)->GetHandle())) << (*it)->GetName();
        EXPECT_TRUE((*it)->GetShowing());
    }
    EXPECT_EQ(expected, stacked);
    kids[0]->BringToFront();
    EXPECT_EQ(kids[0]->GetHandle(), GetWindow(panel->GetHandle(), GW_CHILD));
}

// Invalidating a control that is not showing asks nothing of the system
// (showing paints it whole); once it shows, invalidating repaints it again.
TEST_F(ControlsTest, WhatChangesWhileHiddenIsPaintedWhenItShows) {
    Host f;
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 100, 100);
    auto* g = Make<TProbeGraphic>(f.Form, panel, L"G", 10, 10, 20, 20);
    panel->SetVisible(false);
    panel->GetHandle();
    PumpPending();
    panel->Paints = g->Paints = 0;
    panel->Invalidate();
    g->Invalidate();
    PumpPending();
    EXPECT_EQ(panel->Paints, 0);
    EXPECT_EQ(g->Paints, 0);

    panel->SetVisible(true);
    EXPECT_TRUE(PumpUntil([&] { return panel->Paints > 0 && g->Paints > 0; }));

    int panelPaints = panel->Paints, graphicPaints = g->Paints;
    panel->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return panel->Paints > panelPaints; }));
    graphicPaints = g->Paints;
    g->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return g->Paints > graphicPaints; }));
}

TEST_F(ControlsTest, EveryPaintPathPaintsTheControlAndItsGraphicChildren) {
    Host f;
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 100, 100);
    panel->PaintColor = clBlue;
    auto* g = Make<TProbeGraphic>(f.Form, panel, L"G", 10, 10, 20, 20);
    g->PaintColor = clRed;
    auto* w = Make<TProbeControl>(f.Form, panel, L"W", 50, 50, 30, 30);
    w->PaintColor = clLime;

    auto bmp = RenderControl(panel);
    EXPECT_EQ(clBlue, bmp->Pixel(5, 5));
    EXPECT_EQ(clRed, bmp->Pixel(15, 15));
    EXPECT_EQ(clRed, bmp->Pixel(29, 29));
    EXPECT_EQ(clBlue, bmp->Pixel(30, 30));
    EXPECT_EQ(clLime, bmp->Pixel(60, 60));

    // WM_PRINTCLIENT reaches the same painting.
    MemoryBitmap mem(100, 100, clFuchsia);
    SendMessageW(panel->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.DC()), PRF_CLIENT);
    EXPECT_EQ(clBlue, mem.Pixel(5, 5));
    EXPECT_EQ(clRed, mem.Pixel(15, 15));

    // A graphic control renders without any window.
    auto* lone = Create<TProbeGraphic>(nullptr);
    lone->SetBounds(0, 0, 8, 6);
    lone->PaintColor = clYellow;
    auto gb = RenderControl(lone);
    EXPECT_EQ(clYellow, gb->Pixel(7, 5));
    delete lone;

    // A child with ParentBackground shows its parent behind it.
    auto* see = Make<TProbeControl>(f.Form, panel, L"See", 5, 40, 20, 20);
    see->PaintColor = clNone;
    see->SetParentBackground(true);
    auto sb = std::make_unique<MemoryBitmap>(20, 20, clFuchsia);
    see->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(sb->DC()), reinterpret_cast<LPARAM>(sb->DC()));
    EXPECT_EQ(clBlue, sb->Pixel(2, 2));
}

TEST_F(ControlsTest, AGraphicControlGetsItsMouseInputAndCaptureThroughItsParent) {
    Host f;
    auto* panel = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 200, 200);
    auto* g = Make<TProbeGraphic>(f.Form, panel, L"G", 10, 10, 50, 30);
    std::vector<String> events;
    struct Handlers {
        std::vector<String>* ev;
        void Down(TObject*, TMouseButton, TShiftState, int X, int Y) { ev->push_back(L"down " + std::to_wstring(X) + L"," + std::to_wstring(Y)); }
        void Move(TObject*, TShiftState, int X, int Y) { ev->push_back(L"move " + std::to_wstring(X) + L"," + std::to_wstring(Y)); }
        void Up(TObject*, TMouseButton, TShiftState, int X, int Y) { ev->push_back(L"up " + std::to_wstring(X) + L"," + std::to_wstring(Y)); }
        void Click(TObject*) { ev->push_back(L"click"); }
    } h{&events};
    g->OnMouseDown = MakeEvent(&h, &Handlers::Down);
    g->OnMouseMove = MakeEvent(&h, &Handlers::Move);
    g->OnMouseUp = MakeEvent(&h, &Handlers::Up);
    g->OnClick = MakeEvent(&h, &Handlers::Click);

    SendMouse(panel, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(g, GetCaptureControl());
    EXPECT_EQ(panel->GetHandle(), GetCapture());
    SendMouse(panel, WM_MOUSEMOVE, 150, 150, MK_LBUTTON);  // outside: still the captured control's
    SendMouse(panel, WM_LBUTTONUP, 150, 150);
    EXPECT_EQ(nullptr, GetCaptureControl());
    SendMouse(panel, WM_LBUTTONDOWN, 30, 25, MK_LBUTTON);
    SendMouse(panel, WM_LBUTTONUP, 31, 25);
    EXPECT_EQ(std::vector<String>({L"down 10,10", L"move 140,140", L"up 140,140", L"down 20,15", L"click", L"up 21,15"}),
              events);
}

TEST_F(ControlsTest, MouseEnterAndLeaveFollowThePointerAcrossGraphicAndWindowedControls) {
    Host f;
    auto* p = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 200, 100);
    auto* g = Make<TProbeGraphic>(f.Form, p, L"G", 10, 10, 40, 40);
    auto* w = Make<TProbeControl>(f.Form, p, L"W", 100, 10, 40, 40);
    PumpPending();
    Log.clear();
    SendMouse(p, WM_MOUSEMOVE, 80, 80);
    SendMouse(p, WM_MOUSEMOVE, 85, 80);  // no change: nothing new
    SendMouse(p, WM_MOUSEMOVE, 20, 20);
    SendMouse(w, WM_MOUSEMOVE, 5, 5);
    PumpPending();
    SendMouse(p, WM_MOUSEMOVE, 80, 80);
    PumpPending();
    std::erase_if(Log, [](const String& e) { return e.rfind(L"Host:", 0) == 0; });  // where the mouse came from
    EXPECT_EQ(std::vector<String>({L"P:enter", L"P:leave", L"G:enter", L"G:leave", L"W:enter", L"W:leave", L"P:enter"}),
              Log);
    EXPECT_EQ(p, GetMouseControl());
    (void)g;
    // A control that goes is forgotten without a message.
    delete p;
    EXPECT_EQ(nullptr, GetMouseControl());
}

TEST_F(ControlsTest, FocusMovesInTabOrderAndDialogKeysAndCharsReachTheirControls) {
    Host f;
    auto* a = Make<TProbeControl>(f.Form, f.Form, L"A", 0, 0, 50, 20);
    auto* b = Make<TProbeControl>(f.Form, f.Form, L"B", 0, 30, 50, 20);
    auto* btn = Make<TProbeControl>(f.Form, f.Form, L"Btn", 0, 60, 50, 20);
    auto* label = Make<TProbeGraphic>(f.Form, f.Form, L"Lbl", 0, 90, 50, 20);
    label->SetCaption(L"E&xit");
    btn->DefaultButton = true;
    a->SetTabStop(true);
    b->SetTabStop(true);
    b->SetTabOrder(0);
    EXPECT_EQ(1, a->GetTabOrder());
    std::vector<String> events;
    struct Handlers {
        std::vector<String>* ev;
        void Enter(TObject* s) { ev->push_back(static_cast<TComponent*>(s)->GetName() + L" OnEnter"); }
        void Exit(TObject* s) { ev->push_back(static_cast<TComponent*>(s)->GetName() + L" OnExit"); }
    } h{&events};
    for (TWinControl* c : {static_cast<TWinControl*>(a), static_cast<TWinControl*>(b)}) {
        c->OnEnter = MakeEvent(&h, &Handlers::Enter);
        c->OnExit = MakeEvent(&h, &Handlers::Exit);
    }

    a->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return a->Focused(); }));
    EXPECT_EQ(a, GetParentForm(a)->GetActiveControl());
    Log.clear();
    events.clear();
    PressKey(VK_TAB);  // after A comes B (tab order wraps)
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(std::vector<String>({L"A OnExit", L"B OnEnter"}), events);
    EXPECT_EQ(std::vector<String>({L"A:CM_EXIT", L"B:CM_ENTER"}), Log);

    Log.clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(std::vector<String>({L"Btn:default"}), Log);

    Log.clear();
    PostMessageW(GetFocus(), WM_SYSCHAR, L'x', 0x20000001);
    PumpPending();
    EXPECT_EQ(std::vector<String>({L"Lbl:accel"}), Log);
}

TEST_F(ControlsTest, DragAndDropBetweenTwoListsRunsTheEventsInOrder) {
    Host f(300, 150);
    auto* src = Make<TProbeControl>(f.Form, f.Form, L"Src", 10, 10, 100, 100);
    auto* dst = Make<TProbeControl>(f.Form, f.Form, L"Dst", 150, 10, 100, 100);
    src->SetDragMode(dmAutomatic);
    std::vector<String> ev;
    struct Handlers {
        std::vector<String>* ev;
        TObject* source = nullptr;
        void Start(TObject*, TDragObject*&) { ev->push_back(L"start"); }
        void Over(TObject*, TObject* S, int X, int Y, TDragState St, bool& Accept) {
            static const wchar_t* names[] = {L"enter", L"leave", L"move"};
            ev->push_back(String(L"over ") + names[St]);
            source = S;
            Accept = true;
            (void)X;
            (void)Y;
        }
        void Drop(TObject*, TObject* S, int X, int Y) { ev->push_back(L"drop " + std::to_wstring(X) + L"," + std::to_wstring(Y)); source = S; }
        void End(TObject*, TObject* Target, int, int) { ev->push_back(Target ? L"end on " + static_cast<TComponent*>(Target)->GetName() : L"end nowhere"); }
        void Cancel() {}
    } h{&ev};
    src->OnStartDrag = MakeEvent(&h, &Handlers::Start);
    src->OnEndDrag = MakeEvent(&h, &Handlers::End);
    dst->OnDragOver = MakeEvent(&h, &Handlers::Over);
    dst->OnDragDrop = MakeEvent(&h, &Handlers::Drop);
    bool saved = Mouse->DragImmediate;
    Mouse->DragImmediate = false;  // wait for the threshold, as lists do

    SendMouse(src, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(src->Dragging());
    DragMoveTo(src, 22, 21);  // inside the threshold: nothing yet
    EXPECT_EQ(std::vector<String>({L"start"}), ev);
    DragMoveTo(dst, 30, 40);
    DragMoveTo(dst, 31, 40);
    SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(src->Dragging());
    EXPECT_EQ(std::vector<String>({L"start", L"over enter", L"over move", L"over move", L"over leave", L"drop 31,40",
                                   L"end on Dst"}),
              ev);
    EXPECT_EQ(src, h.source);

    // Escape cancels: the target hears the leave, the source the cancel.
    ev.clear();
    SendMouse(src, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    DragMoveTo(dst, 30, 40);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(src->Dragging());
    EXPECT_EQ(std::vector<String>({L"start", L"over enter", L"over move", L"over leave", L"end nowhere"}), ev);
    Mouse->DragImmediate = saved;
}

// While a client is dragged over a dock site the site is asked where it
// takes it and whether it takes it at all; a site that declines, or whose
// rectangle leaves the pointer out, passes the client on to the site around it.
TEST_F(ControlsTest, DockSitesAreAskedForTheirInfluenceWhileAClientIsDragged) {
    struct Row {
        const char* Name;
        bool CanDock;
        bool MoveRectAway;
        bool InnerTakes;
    } rows[] = {
        {"takes it", true, false, true},
        {"declines", false, false, false},
        {"rectangle elsewhere", true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Host f(300, 200);
        auto* outer = Make<TProbeControl>(f.Form, f.Form, L"Outer", 0, 0, 200, 200);
        outer->SetDockSite(true);
        auto* inner = Make<TProbeControl>(f.Form, outer, L"Inner", 20, 20, 100, 100);
        inner->SetDockSite(true);
        auto* tool = Make<TProbeControl>(f.Form, f.Form, L"Tool", 220, 10, 40, 30);
        tool->SetDragKind(dkDock);
        tool->SetDragMode(dmAutomatic);
        struct Asked {
            const Row* R;
            TObject* Sender = nullptr;
            TControl* Client = nullptr;
            TRect Given;
            TPoint Mouse;
            int Count = 0;
            void SiteInfo(TObject* S, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
                ++Count;
                Sender = S;
                Client = DockClient;
                Given = InfluenceRect;
                Mouse = MousePos;
                EXPECT_TRUE(CanDock);
                CanDock = R->CanDock;
                if (R->MoveRectAway) InfluenceRect = TRect(0, 0, 1, 1);
            }
        } asked{&row};
        inner->OnGetSiteInfo = MakeEvent(&asked, &Asked::SiteInfo);
        bool saved = Mouse->DragImmediate;
        Mouse->DragImmediate = false;
        SendMouse(tool, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
        ASSERT_TRUE(tool->Dragging());
        DragMoveTo(inner, 30, 40);
        DragMoveTo(inner, 31, 40);
        SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
        Mouse->DragImmediate = saved;

        EXPECT_GE(asked.Count, 1);
        EXPECT_EQ(asked.Sender, inner);
        EXPECT_EQ(asked.Client, tool);
        RECT w{};
        GetWindowRect(inner->GetHandle(), &w);
        EXPECT_EQ(asked.Given, TRect(w.left, w.top, w.right, w.bottom));
        EXPECT_EQ(asked.Mouse, inner->ClientToScreen(TPoint(31, 40)));
        EXPECT_EQ(tool->GetHostDockSite(), row.InnerTakes ? inner : outer);
        delete tool;
    }
    // Published: a form description binds it by name.
    EXPECT_TRUE(IsPublishedProp(TWinControl::StaticClass(), L"OnGetSiteInfo"));
}

TEST_F(ControlsTest, ReparentingAWindowedControlKeepsItsWindowAndTheCapture) {
    Host f;
    auto* p1 = Make<TProbeControl>(f.Form, f.Form, L"P1", 0, 0, 100, 100);
    auto* p2 = Make<TProbeControl>(f.Form, f.Form, L"P2", 100, 0, 100, 100);
    auto* w = Make<TProbeControl>(f.Form, p1, L"W", 5, 5, 30, 30);
    HWND h = w->GetHandle();
    SetCapture(h);
    w->SetParent(p2);
    EXPECT_EQ(h, w->GetHandle());
    EXPECT_EQ(h, GetCapture());
    EXPECT_EQ(p2->GetHandle(), GetParent(h));
    EXPECT_TRUE(w->GetShowing());
    ReleaseCapture();

    // Without a parent the window stays, hidden, until the control gets one.
    w->SetParent(nullptr);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_FALSE(w->GetShowing());
    EXPECT_FALSE(IsWindowVisible(h));
    w->SetParent(p1);
    EXPECT_EQ(h, w->GetHandle());
    EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(ControlsTest, AHandlerCanRunItsOwnMessageLoopWithTheMouseCaptured) {
    Host f;
    auto* c = Make<TProbeControl>(f.Form, f.Form, L"C", 0, 0, 100, 100);
    std::vector<String> ev;
    struct Handlers {
        std::vector<String>* ev;
        TProbeControl* c;
        void Down(TObject*, TMouseButton, TShiftState, int, int) {
            ev->push_back(L"down");
            HWND h = c->GetHandle();
            PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 8));
            PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
            // The private loop ends when the button comes up.
            for (int i = 0; i < 100 && c->GetMouseCapture(); ++i) Application->ProcessMessages();
            ev->push_back(L"loop done");
        }
        void Move(TObject*, TShiftState, int X, int Y) { ev->push_back(L"move " + std::to_wstring(X) + L"," + std::to_wstring(Y)); }
        void Up(TObject*, TMouseButton, TShiftState, int, int) { ev->push_back(L"up"); }
    } h{&ev, c};
    c->OnMouseDown = MakeEvent(&h, &Handlers::Down);
    c->OnMouseMove = MakeEvent(&h, &Handlers::Move);
    c->OnMouseUp = MakeEvent(&h, &Handlers::Up);
    SendMessageW(c->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // (the window system may add moves of its own; these must come in order)
    std::vector<String> seen;
    for (auto& e : ev)
        if (e == L"down" || e == L"move 7,8" || e == L"up" || e == L"loop done") seen.push_back(e);
    EXPECT_EQ(std::vector<String>({L"down", L"move 7,8", L"up", L"loop done"}), seen);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ControlsTest, ScreenCursorOverridesTheCursorsOfControls) {
    Host f;
    auto* c = Make<TProbeControl>(f.Form, f.Form, L"C", 0, 0, 100, 100);
    c->SetCursor(crHandPoint);
    HWND h = c->GetHandle();
    SetCursorPos(c->ClientToScreen(TPoint(10, 10)).X, c->ClientToScreen(TPoint(10, 10)).Y);
    EXPECT_EQ(1, SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), GetCursor());
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(1, SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), GetCursor());
    Screen->SetCursor(crDefault);
}

TEST_F(ControlsTest, PropertyChangesAnnounceThemselves) {
    Host f;
    auto* p = Make<TProbeControl>(f.Form, f.Form, L"P", 0, 0, 100, 100);
    auto* inherits = Make<TProbeGraphic>(f.Form, p, L"G", 0, 0, 10, 10);
    auto* own = Make<TProbeControl>(f.Form, p, L"W", 20, 0, 10, 10);
    own->GetFont()->SetSize(20);
    Log.clear();
    p->SetText(L"x");
    p->SetText(L"x");
    p->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(p->GetHandle()));
    p->GetFont()->SetName(L"Courier New");
    EXPECT_EQ(std::vector<String>({L"P:text", L"P:enabled", L"G:parentfont", L"W:parentfont"}), Log);

    // A child joining and leaving: the list change comes before it joins,
    // the control change after; leaving goes the other way round.
    auto* late = Create<TProbeGraphic>(f.Form);
    late->SetName(L"Late");
    Log.clear();
    late->SetParent(p);
    late->SetVisible(false);
    late->SetParent(nullptr);
    EXPECT_EQ(std::vector<String>({L"P:listchange Late in", L"Late:parentcolor", L"Late:parentfont",
                                   L"P:controlchange Late in", L"Late:visible", L"P:controlchange Late out",
                                   L"P:listchange Late out"}),
              Log);
    delete late;
    EXPECT_EQ(L"Courier New", inherits->GetFont()->GetName());
    EXPECT_TRUE(inherits->GetParentFont());
    EXPECT_NE(L"Courier New", own->GetFont()->GetName());

    // The text survives a new window.
    HWND old = p->GetHandle();
    p->RecreateWnd();
    EXPECT_NE(old, p->GetHandle());
    EXPECT_EQ(L"x", p->GetText());
    wchar_t buf[8] = {};
    GetWindowTextW(p->GetHandle(), buf, 8);
    EXPECT_STREQ(L"x", buf);
}

TEST_F(ControlsTest, AHelperWindowGetsAHandleFromTheNearestWindowedOwner) {
    Host f;
    auto* styler = Create<TWatcher>(f.Form);
    auto* helper = Create<TWinControl>(styler);
    helper->SetVisible(false);
    EXPECT_EQ(f.Form, NearestWindowedOwner(styler));
    helper->SetParent(NearestWindowedOwner(styler));
    EXPECT_NE(nullptr, helper->GetHandle());
    EXPECT_EQ(f->GetHandle(), GetParent(helper->GetHandle()));
    EXPECT_FALSE(helper->GetShowing());

    // With no windowed owner a helper still gets a (hidden) window.
    auto* orphan = Create<TWinControl>(nullptr);
    EXPECT_NE(nullptr, orphan->GetHandle());
    EXPECT_FALSE(orphan->GetShowing());
    EXPECT_FALSE(IsWindowVisible(orphan->GetHandle()));
    delete orphan;
}

TEST_F(ControlsTest, AContainerWithAutoSizeFitsItsChildren) {
    Host f;
    auto* box = Make<TProbeControl>(f.Form, f.Form, L"Box", 10, 10, 200, 200);
    Make<TProbeGraphic>(f.Form, box, L"A", 5, 5, 40, 20);
    Make<TProbeControl>(f.Form, box, L"B", 30, 50, 60, 30);
    box->SetAutoSize(true);
    EXPECT_EQ(TRect(10, 10, 100, 90), box->GetBoundsRect());
    box->GetConstraints()->SetMinWidth(150);
    EXPECT_EQ(150, box->GetWidth());
}

TEST_F(ControlsTest, ManualDockMovesAControlIntoADockSiteAndOutAgain) {
    Host f;
    struct TSite : TProbeControl {
        using TProbeControl::TProbeControl;
        std::vector<String> seen;
        void WndProc(TMessage& Message) override {
            if (Message.Msg == CM_DOCKCLIENT) seen.push_back(L"dock " + TCMDockClient(Message).DockSource()->GetControl()->GetName());
            if (Message.Msg == CM_UNDOCKCLIENT) seen.push_back(L"undock " + TCMUnDockClient(Message).Client()->GetName());
            TProbeControl::WndProc(Message);
        }
    };
    auto* site = Create<TSite>(f.Form);
    site->SetName(L"Site");
    site->SetBounds(0, 0, 150, 150);
    site->SetParent(f.Form);
    site->SetDockSite(true);
    auto* tool = Make<TProbeControl>(f.Form, f.Form, L"Tool", 200, 10, 40, 30);
    HWND h = tool->GetHandle();
    EXPECT_TRUE(tool->ManualDock(site));
    EXPECT_EQ(site, tool->GetParent());
    EXPECT_EQ(site, tool->GetHostDockSite());
    ASSERT_EQ(1, site->GetDockClientCount());
    EXPECT_EQ(tool, site->GetDockClient(0));
    EXPECT_EQ(h, tool->GetHandle());  // the window moved with it
    EXPECT_TRUE(tool->ManualDock(nullptr));
    EXPECT_EQ(nullptr, tool->GetHostDockSite());
    EXPECT_EQ(0, site->GetDockClientCount());
    EXPECT_EQ(std::vector<String>({L"dock Tool", L"undock Tool"}), site->seen);
    delete tool;
}

namespace {

// A child that takes its parent's new font resizes to it; the child's
// OnCanResize may free the parent (and the child with it) or the form, and
// the font's hand-down stops there.
TEST(ControlsFreedWhileTheyWork, AChildTakingItsParentsFontFreesTheParentOrTheForm) {
    for (bool form : {false, true})
        for (bool fontObject : {false, true})
            RunVictimCases({{form ? "TheFormFreedByAChildsOnCanResize" : "TheParentFreedByAChildsOnCanResize",
                             [form, fontObject](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                 auto* parent = Create<TPanel>(F);
                                 parent->SetBounds(10, 10, 300, 200);
                                 parent->SetParent(F);
                                 for (int i = 0; i < 2; ++i) {
                                     auto* e = Create<TEdit>(F);
                                     e->SetBounds(10, 10 + 40 * i, 120, 21);
                                     e->SetParent(parent);
                                 }
                                 R.Victim = form ? static_cast<TComponent*>(F) : parent;
                                 auto* first = static_cast<TEdit*>(parent->GetControl(0));
                                 return [parent, first, fontObject, &R] {
                                     first->OnCanResize = TCanResizeEvent(&R, &TVictimFreer::CanResize);
                                     if (fontObject) {
                                         TFont big;
                                         big.SetSize(20);
                                         parent->SetFont(&big);
                                     } else {
                                         parent->GetFont()->SetSize(20);
                                     }
                                 };
                             }}});
}

}  // namespace

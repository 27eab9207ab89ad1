// The toolbars library's share of the event sweep: a toolbar lives on a dock
// panel, its buttons, separators and containers on a toolbar; the drivers
// dock, drag, float and close the toolbar, store and load its position,
// change its styler and walk its menu bar by the keys.
#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "AdvToolBarContainer.h"
#include "AdvToolBarStyler.h"
#include "Menus.h"
#include "SweepLibrary.h"
#include "TestSupport.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

namespace testsupport::sweep {

namespace {

// A dock panel along the form's top.
TAdvDockPanel* MakeDock(TForm* Form, const wchar_t* Name) {
    auto* p = Create<TAdvDockPanel>(Form);
    p->SetName(Name);
    p->SetAlign(daTop);
    p->SetParent(Form);
    return p;
}

// A toolbar docked in Dock, with a button and a separator to lay out.
TAdvToolBar* MakeBar(TForm* Form, TAdvDockPanel* Dock, const wchar_t* Name) {
    auto* t = Create<TAdvToolBar>(Form);
    t->SetName(Name);
    t->SetBounds(0, 0, 160, 26);
    t->SetParent(Dock);
    auto* b = Create<TAdvToolBarButton>(Form);
    b->SetCaption(L"Go");
    b->SetBounds(10, 2, 40, 22);
    b->SetParent(t);
    auto* s = Create<TAdvToolBarSeparator>(Form);
    s->SetBounds(50, 2, 10, 22);
    s->SetParent(t);
    return t;
}

// A control of the row's class on a docked toolbar.
TControl* OnABar(TForm* Form, TClass Class) {
    TAdvToolBar* bar = MakeBar(Form, MakeDock(Form, L"Dock"), L"Bar");
    return PlaceFreeMe(Form, Class, bar, TRect(70, 2, 110, 24));
}

// The toolbar a driver acts on: the row's own, the one holding the row's
// control, or the first in the row's dock panel.
TAdvCustomToolBar* BarOf(TControl* Control) {
    if (auto* t = dynamic_cast<TAdvCustomToolBar*>(Control)) return t;
    if (auto* t = dynamic_cast<TAdvCustomToolBar*>(Control->GetParent())) return t;
    if (auto* p = dynamic_cast<TAdvDockPanel*>(Control))
        for (int i = 0; i < p->GetControlCount(); ++i)
            if (auto* t = dynamic_cast<TAdvCustomToolBar*>(p->GetControl(i))) return t;
    return nullptr;
}

TAdvDockPanel* DockOf(TAdvCustomToolBar* Bar) {
    if (auto* p = dynamic_cast<TAdvDockPanel*>(Bar->GetParent())) return p;
    return Bar->GetLastDock();
}

// The drag runs its own message loop inside the press; a thread timer that
// loop dispatches walks the pointer through the steps and lets go.
struct TWalk {
    TWinControl* Bar = nullptr;
    std::function<bool()> Gone;
    std::vector<TPoint> Steps;  // screen points
    size_t Next = 0;
};
TWalk* gWalk = nullptr;

void CALLBACK WalkStep(HWND, UINT, UINT_PTR, DWORD) {
    if (!gWalk || gWalk->Gone()) return;
    TWalk& w = *gWalk;
    HWND wnd = w.Bar->GetHandle();
    if (w.Next < w.Steps.size()) {
        TPoint p = w.Steps[w.Next++];
        SetCursorPos(p.X, p.Y);
        PostMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(w.Bar->ScreenToClient(p)));
    } else {
        POINT c;
        GetCursorPos(&c);
        PostMessageW(wnd, WM_LBUTTONUP, 0, PointToLParam(w.Bar->ScreenToClient(TPoint(c.x, c.y))));
    }
}

// Presses the bar at Grab (a client point) and walks the pointer to Steps.
void Drag(TAdvCustomToolBar* Bar, TPoint Grab, std::vector<TPoint> Steps, const std::function<bool()>& Gone) {
    TWalk walk{Bar, Gone, std::move(Steps)};
    gWalk = &walk;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, WalkStep);
    SendMouse(Bar, WM_LBUTTONDOWN, Grab.X, Grab.Y, MK_LBUTTON);
    KillTimer(nullptr, timer);
    gWalk = nullptr;
}

// The store of the sweep's positions, in a folder of its own.
String StoreFile() {
    static TempDir dir;
    return dir.File(L"positions.ini");
}

void UseStore(TPersistence* Store, const wchar_t* Section) {
    Store->SetLocation(plIniFile);
    Store->SetKey(StoreFile());
    if (Section) Store->SetSection(Section);
    Store->SetEnabled(true);
}

// Each driver acts as long as both the row's control and the bar it works
// on live.
struct TBarScope {
    TAdvCustomToolBar* Bar;
    TFreeGuard Alive;
    const std::function<bool()>& RowGone;
    TAdvDockPanel* Dock;
    TFreeGuard DockAlive;
    explicit TBarScope(TAdvCustomToolBar* B, const std::function<bool()>& Gone)
        : Bar(B), Alive(B), RowGone(Gone), Dock(DockOf(B)), DockAlive(Dock) {}
    bool Gone() const { return Alive.Freed() || RowGone(); }
    // The panel the bar docks in, while it lives (a handler may free it).
    TAdvDockPanel* LiveDock() const { return DockAlive.Freed() ? nullptr : Dock; }
};

// Every form of the library: its dock panel holds a second toolbar, and a
// styler of the form's is shared by the panel and its toolbars, so that a
// change of the styler reaches each of them in turn. The first toolbar may
// grow along its row and the second has room behind it, so that the row's
// arrangement grows the first and moves its neighbour, running the resize
// handlers of both (toolbars of fixed length leave it nothing to do).
void FurnishBars(TForm* Form) {
    TAdvDockPanel* dock = nullptr;
    for (int i = 0; i < Form->ComponentCount() && !dock; ++i) dock = dynamic_cast<TAdvDockPanel*>(Form->Components(i));
    if (!dock) return;
    TAdvCustomToolBar* first = BarOf(dock);
    auto* styler = Create<TCustomAdvToolBarStyler>(Form);
    styler->SetName(L"SweepStyler");
    auto* second = Create<TAdvToolBar>(Form);
    second->SetName(L"Bar2");
    second->SetBounds(170, 0, 100, 26);
    second->SetParent(dock);
    if (first) {
        // No handler is bound while the form is furnished: the toolbar lives.
        (void)first->SetLengthLimits(40, 200);
        // Docked, it takes a row of its own; moved across into the first
        // one's row, it joins that row behind it.
        second->SetBounds(first->GetLeft() + first->GetWidth() + 10, first->GetTop(), 100, 26);
    }
    dock->SetToolBarStyler(styler);
    for (int i = 0; i < dock->GetControlCount(); ++i)
        if (auto* bar = dynamic_cast<TAdvCustomToolBar*>(dock->GetControl(i))) bar->SetToolBarStyler(styler);
}

std::vector<TExtraDriver> Drivers() {
    return {
        // Floated and docked again through the calls a program makes: to a
        // point, the closing of its window, and the window's own close.
        {"float and dock",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             bar->SetToolBarFloating(Form->ClientToScreen(TPoint(200, 160)));
             PumpPending();
             if (s.Gone()) return;
             bar->SetToolBarFloating(Form->ClientToScreen(TPoint(220, 180)));
             PumpPending();
             if (s.Gone() || !s.LiveDock()) return;
             bar->SetAdvDockPanel(s.LiveDock());
             PumpPending();
             if (s.Gone()) return;
             bar->MakeFloating(0, 0, false);
             PumpPending();
             if (s.Gone()) return;
             bar->SetAutoDockOnClose(true);
             bar->CloseFloating();
             PumpPending();
         }},
        {"floating window closes",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             bar->SetToolBarFloating(Form->ClientToScreen(TPoint(200, 160)));
             PumpPending();
             if (s.Gone()) return;
             // Its close button: hidden, OnClose.
             bar->SetAutoDockOnClose(false);
             bar->CloseFloating();
             PumpPending();
             if (s.Gone()) return;
             bar->SetVisible(true);
             PumpPending();
             if (s.Gone()) return;
             if (TFloatingWindow* w = bar->GetFloatingWindow()) SendMessageW(w->GetHandle(), WM_CLOSE, 0, 0);
             PumpPending();
         }},
        // The user drags the bar by its grip off the panel, and by its
        // caption back in.
        {"drag out and back",
         [](TForm*, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             TAdvDockPanel* dock = dynamic_cast<TAdvDockPanel*>(bar->GetParent());
             if (!dock) return;
             TFreeGuard dockAlive(dock);
             TPoint above = dock->ClientToScreen(TPoint(60, dock->GetHeight() + 80));
             // The walk goes on while the bar lives, so the drag always ends.
             Drag(bar, TPoint(3, 10), {above, TPoint(above.X + 10, above.Y + 10)}, [&] { return s.Alive.Freed(); });
             PumpPending();
             if (s.Gone() || dockAlive.Freed() || !bar->GetFloatingWindow()) return;
             TPoint into = dock->ClientToScreen(TPoint(dock->GetWidth() / 2, dock->GetHeight() / 2));
             TPoint grab(20, bar->GetCaptionHeight() / 2);
             TPoint from = bar->ClientToScreen(grab);
             Drag(bar, grab, {TPoint(from.X, from.Y - 10), into}, [&] { return s.Alive.Freed(); });
             PumpPending();
         }},
        // The bar's own store and its panel's layout: saved while it
        // floats, loaded while it is docked (it floats again), and read
        // from a description (Loaded loads it). The saving sets up the
        // loads: what it reached is swept again at its first call from the
        // first load on.
        {"stored position",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             TAdvDockPanel* dock = s.LiveDock();
             if (!dock) return;
             UseStore(bar->GetPersistence(), nullptr);
             UseStore(dock->GetPersistence(), L"Dock");
             // Back into its panel after a step that may have floated it;
             // false once the bar or the panel is gone.
             auto dockBack = [&] {
                 if (s.Gone() || !s.LiveDock()) return false;
                 bar->SetAdvDockPanel(s.LiveDock());
                 PumpPending();
                 return !s.Gone();
             };
             dock->SaveToolBarsPosition();
             if (s.Gone() || !s.LiveDock()) return;
             bar->SetToolBarFloating(Form->ClientToScreen(TPoint(200, 160)));
             PumpPending();
             if (s.Gone()) return;
             bar->SavePosition();
             if (!dockBack()) return;
             EndOfSetUp();
             bar->LoadPosition();
             PumpPending();
             if (!dockBack()) return;
             bar->Loading();
             bar->Loaded();
             PumpPending();
             if (!dockBack()) return;
             if (s.LiveDock()) s.LiveDock()->LoadToolBarsPosition();
             PumpPending();
         }},
        // The form's styler, shared by the panel and its toolbars, given
        // another grip and border; then a styler of its own assigned to the
        // bar and its panel, its look changed, and taken away again.
        {"styler change",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             if (auto* shared = dynamic_cast<TCustomAdvToolBarStyler*>(Form->FindComponent(L"SweepStyler"))) {
                 TFreeGuard sharedAlive(shared);
                 shared->SetDragGripStyle(dsFlatDots);
                 PumpPending();
                 if (s.Gone()) return;
                 if (!sharedAlive.Freed()) shared->SetBorderColor(clBlue);
                 PumpPending();
                 if (s.Gone()) return;
             }
             auto* styler = Create<TCustomAdvToolBarStyler>(Form);
             bar->SetToolBarStyler(styler);
             PumpPending();
             if (s.Gone()) return;
             if (TAdvDockPanel* dock = s.LiveDock()) {
                 dock->SetToolBarStyler(styler);
                 PumpPending();
                 if (s.Gone()) return;
             }
             styler->SetBorderColor(clRed);
             styler->GetColor()->SetColor(clYellow);
             styler->GetFont()->SetSize(14);
             PumpPending();
             if (s.Gone()) return;
             bar->SetToolBarStyler(nullptr);
             PumpPending();
             if (!s.Gone()) delete styler;
         }},
        // A button with a drop-down arrow pressed: OnDropDown, then its menu
        // (closed by the sweep as it waits).
        {"drop-down arrow",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             auto* button = dynamic_cast<TAdvCustomToolBarButton*>(Control);
             if (!button || !button->GetParent()) return;
             auto* menu = Create<TAdvPopupMenu>(Form);
             auto* item = Create<TMenuItem>(menu);
             item->SetCaption(L"Item");
             menu->GetItems()->Add(item);
             // The arrow widens the button: its resize handlers run.
             button->SetDropDownButton(true);
             if (Gone()) return;
             button->SetDropDownMenu(menu);
             TWinControl* bar = button->GetParent();
             TFreeGuard barAlive(bar);
             const int x = button->GetLeft() + button->GetWidth() - 3, y = button->GetTop() + button->GetHeight() / 2;
             SendMouse(bar, WM_MOUSEMOVE, x, y);
             if (!Gone() && !barAlive.Freed()) SendMouse(bar, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
             if (!Gone() && !barAlive.Freed()) SendMouse(bar, WM_LBUTTONUP, x, y);
             if (!Gone()) PumpPending();
         }},
        // A click and a double click on a spot of the bar or the panel where
        // none of its controls, grips or handles lie.
        {"empty spot",
         [](TForm*, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             auto* bar = dynamic_cast<TAdvCustomToolBar*>(Control);
             auto* dock = dynamic_cast<TAdvDockPanel*>(Control);
             TWinControl* w = bar ? static_cast<TWinControl*>(bar) : dock;
             if (!w) return;
             const int y = w->GetHeight() / 2;
             int x = -1;
             for (int i = w->GetWidth() - 2; i > 0 && x < 0; --i) {
                 const TPoint p(i, y);
                 if (w->ControlAtPos(p, true, true)) continue;
                 if (bar && (bar->PtInDragGrip(p) || bar->PtInRightHandle(p))) continue;
                 x = i;
             }
             if (x < 0) return;
             for (UINT msg : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(WM_LBUTTONDBLCLK),
                              UINT(WM_LBUTTONUP)}) {
                 if (Gone()) return;
                 SendMouse(w, msg, x, y, msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK ? MK_LBUTTON : 0);
             }
             if (!Gone()) PumpPending();
         }},
        // The menu bar's keyboard mode: the keys wait in the queue before
        // the mode's loop starts, Esc last, so the loop always ends.
        {"menu bar keys",
         [](TForm* Form, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
             TAdvCustomToolBar* bar = BarOf(Control);
             if (!bar) return;
             TBarScope s(bar, Gone);
             auto* menu = Create<TMainMenu>(Form);
             for (const wchar_t* caption : {L"&File", L"&Edit"}) {
                 auto* item = Create<TMenuItem>(Form);
                 item->SetCaption(caption);
                 menu->GetItems()->Add(item);
             }
             bar->SetMenu(menu);
             PumpPending();
             if (s.Gone()) return;
             HWND wnd = bar->GetHandle();
             for (uint16_t key : {uint16_t(VK_RIGHT), uint16_t(VK_LEFT), uint16_t(VK_ESCAPE)}) {
                 PostMessageW(wnd, WM_KEYDOWN, key, 1);
                 PostMessageW(wnd, WM_KEYUP, key, 0xC0000001);
             }
             bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
             PumpPending();
         }},
    };
}

}  // namespace

const TSweepLibrary& ToolbarsSweep() {
    static const TSweepLibrary library{
        "toolbars",
        &RegisterToolbarClasses,
        {
            {"TAdvToolBar",
             [](TForm* Form) -> TControl* {
                 TAdvToolBar* bar = MakeBar(Form, MakeDock(Form, L"Dock"), L"FreeMe");
                 return bar;
             }},
            {"TAdvDockPanel",
             [](TForm* Form) -> TControl* {
                 TAdvDockPanel* dock = MakeDock(Form, L"FreeMe");
                 MakeBar(Form, dock, L"Bar");
                 return dock;
             }},
            {"TAdvToolBarButton", [](TForm* Form) { return OnABar(Form, TAdvToolBarButton::StaticClass()); }},
            {"TAdvToolBarSeparator", [](TForm* Form) { return OnABar(Form, TAdvToolBarSeparator::StaticClass()); }},
            {"TAdvToolBarContainer", [](TForm* Form) { return OnABar(Form, TAdvToolBarContainer::StaticClass()); }},
        },
        Drivers(),
        {},
        &FurnishBars,
    };
    return library;
}

}  // namespace testsupport::sweep

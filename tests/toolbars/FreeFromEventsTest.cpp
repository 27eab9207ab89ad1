// Every toolbar control may be freed by a handler of one of its own events (a
// button's click closing the window, a key rebuilding the form): the
// control's dispatch must touch nothing of itself afterwards. Each row frees
// one control from one event, on the faulting heap (FaultingHeap.h), so a
// dispatch that reads or writes the freed object stops there. After the free
// the form goes on getting messages.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "AdvToolBarContainer.h"
#include "StdCtrls.h"
#include "ToolbarClasses.h"
#include "FreeingHandler.h"
#include "WindowTest.h"
#include "TestSupport.h"
#include "IniFiles.h"
#include "RigidToolBar.h"
#include "VictimFreer.h"

using namespace testsupport;
using namespace testsupport::freeing;

namespace {

TAdvToolBar* MakeBar(TForm* F, TFreeingHandler& H) {
    auto* t = Place<TAdvToolBar>(F, H, 200, 26);
    t->SetAutoSize(false);
    t->SetShowRightHandle(false);
    t->SetBounds(10, 10, 200, 26);
    return t;
}

// A bar with its option indicator at the right end (the right handle).
TAdvToolBar* MakeBarWithHandle(TForm* F, TFreeingHandler& H) {
    auto* t = MakeBar(F, H);
    t->SetShowRightHandle(true);
    return t;
}

template <class T>
T* MakeButton(TForm* F, TFreeingHandler& H) {
    auto* b = Place<T>(F, H, 40, 22);
    b->SetCaption(L"Go");
    return b;
}

TAdvDockPanel* MakeDock(TForm* F, TFreeingHandler& H) {
    auto* p = Create<TAdvDockPanel>(F);
    p->SetName(L"FreeMe");
    p->SetAlign(daTop);
    p->SetParent(F);
    H.Size = sizeof(TAdvDockPanel);
    // A bar of its own keeps the panel high enough to be pressed beside it.
    auto* t = Create<TAdvToolBar>(p);
    SwitchOffAutoSize(t, F);
    t->SetShowRightHandle(false);
    t->SetBounds(0, 0, 100, 26);
    t->SetParent(p);
    return p;
}

// A press on a dock panel beside its bar.
void ClickDock(TForm* F, TControl* C) {
    auto* p = static_cast<TWinControl*>(C);
    ClickAt(F, p, p->GetWidth() - 20, p->GetHeight() / 2);
}

// The middle of a graphic control, in its form's client area: its events
// come through the form's window.
TPoint MiddleOf(TControl* C) { return TPoint(C->GetLeft() + C->GetWidth() / 2, C->GetTop() + C->GetHeight() / 2); }

void ClickGraphic(TForm* F, TControl* C) {
    TPoint m = MiddleOf(C);
    ClickAt(F, F, m.X, m.Y);
}

// A pass of the pointer over a graphic control and away from it.
void PassGraphic(TForm* F, TControl* C) {
    TPoint m = MiddleOf(C);
    SendMouse(F, WM_MOUSEMOVE, m.X, m.Y);
    if (Gone(F)) return;
    SendMouse(F, WM_MOUSEMOVE, 300, 150);
    // The framework tells a control the pointer left it when the form's
    // window hears WM_MOUSELEAVE or the pointer enters another control.
    if (!Gone(F)) SendMessageW(F->GetHandle(), WM_MOUSELEAVE, 0, 0);
}

// A key sent straight to the control's window, as its form passes it on.
void SendKey(TControl* C, UINT Msg, WPARAM Key) {
    SendMessageW(static_cast<TWinControl*>(C)->GetHandle(), Msg, Key, 1);
}

// Passes the option click on to a row's freeing handler.
struct TOptionForwarder : TObject {
    TFreeingHandler* Handler = nullptr;
    void OptionClick(TObject* Sender, TPoint, TPoint) { Handler->Notify(Sender); }
};
TOptionForwarder OptionForwarder;

// Frees the parent of the control whose event runs, through a row's freeing
// handler: a bar freed from its button's event, a dock panel from its bar's.
struct TParentFreer : TObject {
    TFreeingHandler* Handler = nullptr;
    void Notify(TObject* Sender) { Handler->Notify(static_cast<TControl*>(Sender)->GetParent()); }
    void Mouse(TObject* Sender, TMouseButton, TShiftState, int, int) { Notify(Sender); }
};
TParentFreer ParentFreer;

// A bar with one button at its left end, which the row's event comes from.
TAdvToolBarButton* MakeBarWithButton(TForm* F, TFreeingHandler& H) {
    auto* t = MakeBar(F, H);
    auto* b = Create<TAdvToolBarButton>(t);
    b->SetCaption(L"Go");
    b->SetBounds(4, 2, 40, 22);
    b->SetParent(t);
    ParentFreer.Handler = &H;
    return b;
}

// A press of the bar's first control.
void ClickFirst(TForm* F, TControl* C) {
    auto* t = static_cast<TWinControl*>(C);
    ASSERT_GT(t->GetControlCount(), 0);
    TControl* b = t->GetControl(0);
    ClickAt(F, t, b->GetLeft() + b->GetWidth() / 2, b->GetTop() + b->GetHeight() / 2);
}


// Passes a docking event on to a row's freeing handler.
struct TDockedForwarder : TObject {
    TFreeingHandler* Handler = nullptr;
    void Docked(TObject* Sender, TAdvDockPanel*) { Handler->Notify(Sender); }
};
TDockedForwarder DockedForwarder;

// A dock panel named Host along the form's top (freed once the row is done)
// with a bar named FreeMe docked in it.
TAdvToolBar* MakeDockedBar(TForm* F, TFreeingHandler& H) {
    auto* p = Create<TAdvDockPanel>(F);
    p->SetName(L"Host");
    p->SetAlign(daTop);
    p->SetParent(F);
    auto* t = Create<TAdvToolBar>(F);
    t->SetName(L"FreeMe");
    SwitchOffAutoSize(t, F);
    t->SetShowRightHandle(false);
    t->SetBounds(0, 0, 120, 26);
    t->SetParent(p);
    H.Size = sizeof(TAdvToolBar);
    DockedForwarder.Handler = &H;
    return t;
}

TAdvDockPanel* HostOf(TForm* F) { return static_cast<TAdvDockPanel*>(F->FindComponent(L"Host")); }

// A docked bar made to float over the form.
TAdvToolBar* MakeFloatingBar(TForm* F, TFreeingHandler& H) {
    TAdvToolBar* t = MakeDockedBar(F, H);
    TPoint at = F->ClientToScreen(TPoint(150, 120));
    t->SetToolBarFloating(at);
    return t;
}

// The drag runs its own message loop inside the press; a thread timer that
// loop dispatches walks the pointer through the steps and lets go. A bar
// freed on the way ends the loop, and the walk.
struct TDragWalk {
    TForm* Form = nullptr;
    TWinControl* Bar = nullptr;
    std::vector<TPoint> Steps;  // screen points
    size_t Next = 0;
    UINT_PTR Timer = 0;
};
TDragWalk* gWalk = nullptr;

void CALLBACK WalkStep(HWND, UINT, UINT_PTR, DWORD) {
    TDragWalk& w = *gWalk;
    if (Gone(w.Form)) return;
    HWND wnd = w.Bar->GetHandle();
    TPoint p;
    if (w.Next < w.Steps.size()) {
        p = w.Steps[w.Next++];
        SetCursorPos(p.X, p.Y);
        PostMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(w.Bar->ScreenToClient(p)));
    } else {
        POINT c;
        GetCursorPos(&c);
        PostMessageW(wnd, WM_LBUTTONUP, 0, PointToLParam(w.Bar->ScreenToClient(TPoint(c.x, c.y))));
    }
}

// Presses the bar at Grab (client point) and walks the pointer to the
// screen points Steps.
void DragBar(TForm* F, TWinControl* Bar, TPoint Grab, std::vector<TPoint> Steps) {
    TDragWalk walk;
    walk.Form = F;
    walk.Bar = Bar;
    walk.Steps = std::move(Steps);
    gWalk = &walk;
    walk.Timer = SetTimer(nullptr, 0, 30, WalkStep);
    SendMouse(Bar, WM_LBUTTONDOWN, Grab.X, Grab.Y, MK_LBUTTON);
    KillTimer(nullptr, walk.Timer);
    gWalk = nullptr;
}

// A store in a folder of the test's own: the bar stored floating, and a
// dock layout naming it.
String StoreFile() {
    static TempDir dir;
    String file = dir.File(L"stored.ini");
    WriteFileBytes(file,
                   "[UnDockedAdvToolBars]\r\nFreeMe.Name=FreeMe\r\nFreeMe.State=1\r\nFreeMe.Left=200\r\n"
                   "FreeMe.Top=200\r\n[Dock]\r\nToolBarCount=1\r\nRowCount=1\r\nName1=FreeMe\r\n");
    return file;
}

// A docked bar whose own position store says it floats.
TAdvToolBar* MakeBarStoredFloating(TForm* F, TFreeingHandler& H) {
    TAdvToolBar* t = MakeDockedBar(F, H);
    TPersistence* p = t->GetPersistence();
    p->SetLocation(plIniFile);
    p->SetKey(StoreFile());
    p->SetEnabled(true);
    t->OnUnDocked = TNotifyEvent(&H, &TFreeingHandler::Notify);
    return t;
}

// A second bar owned by the panel (it goes with it), docked in a row of its
// own: the panel grows to hold it.
TAdvToolBar* AddSecondBar(TAdvDockPanel* P) {
    auto* t = Create<TAdvToolBar>(P);
    SwitchOffAutoSize(t, P->GetParent());
    t->SetShowRightHandle(false);
    t->SetBounds(0, 40, 100, 26);
    t->SetParent(P);
    return t;
}

void LoadHostLayout(TForm* F) {
    TPersistence* p = HostOf(F)->GetPersistence();
    p->SetLocation(plIniFile);
    p->SetKey(StoreFile());
    p->SetSection(L"Dock");
    // Enabled reaches the docked bars, whose own stores load first.
    p->SetEnabled(true);
    HostOf(F)->LoadToolBarsPosition();
}

std::vector<FreeCase> Cases() {
    return {
        {"ToolBarOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return t;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 13); }},
        {"ToolBarOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return t;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 13); }},
        {"ToolBarOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return t;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 13); }},
        {"ToolBarOnOptionClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBarWithHandle(F, H);
             OptionForwarder.Handler = &H;
             t->OnOptionClick = TOptionEvent(&OptionForwarder, &TOptionForwarder::OptionClick);
             return t;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), C->GetWidth() - 4, 13); }},
        {"ToolBarOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return t;
         },
         [](TForm*, TControl* C) { SendKey(C, WM_KEYDOWN, VK_F2); }},
        // Alt pressed on the bar: its handling asks after the menu mode once
        // the key event has run.
        {"ToolBarOnKeyDownOfTheAltKey",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return t;
         },
         [](TForm*, TControl* C) { SendKey(C, WM_SYSKEYDOWN, VK_MENU); }},
        {"ToolBarOnKeyUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnKeyUp = TKeyEvent(&H, &TFreeingHandler::Key);
             return t;
         },
         [](TForm*, TControl* C) { SendKey(C, WM_KEYUP, VK_F2); }},
        {"ToolBarOnKeyPress",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnKeyPress = TKeyPressEvent(&H, &TFreeingHandler::KeyPress);
             return t;
         },
         [](TForm*, TControl* C) { SendKey(C, WM_CHAR, 'q'); }},
        {"ToolBarOnDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->OnDblClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 150, 13);
             if (!Gone(F)) ClickAt(F, static_cast<TWinControl*>(C), 150, 13, WM_LBUTTONDBLCLK);
         }},
        {"ToolBarOnMouseDownOnTheRightHandle",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBarWithHandle(F, H);
             t->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return t;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), C->GetWidth() - 4, 13); }},
        {"ToolBarOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->SetTabStop(true);
             t->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         FocusThenLeave},
        {"ToolBarOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* t = MakeBar(F, H);
             t->SetTabStop(true);
             t->OnExit = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         FocusThenLeave},
        {"ToolBarButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         ClickGraphic},
        {"ToolBarButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         ClickGraphic},
        {"ToolBarSeparatorOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* s = Place<TAdvToolBarSeparator>(F, H, 10, 22);
             s->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return s;
         },
         ClickGraphic},
        {"ToolBarSeparatorOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* s = Place<TAdvToolBarSeparator>(F, H, 10, 22);
             s->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return s;
         },
         ClickGraphic},
        {"ToolBarButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         ClickGraphic},
        {"ToolBarButtonOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         ClickGraphic},
        {"ToolBarButtonOnMouseEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnMouseEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         PassGraphic},
        {"ToolBarButtonOnMouseLeave",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->OnMouseLeave = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         PassGraphic},
        {"ToolBarButtonOnDropDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarButton>(F, H);
             b->SetDropDownButton(true);
             b->OnDropDown = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         // A press on the arrow part at the right end.
         [](TForm* F, TControl* C) { ClickAt(F, F, C->GetLeft() + C->GetWidth() - 3, MiddleOf(C).Y); }},
        {"MenuButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarMenuButton>(F, H);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         ClickGraphic},
        {"MenuButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarMenuButton>(F, H);
             b->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         ClickGraphic},
        {"MenuButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarMenuButton>(F, H);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         ClickGraphic},
        {"MenuButtonOnMouseEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeButton<TAdvToolBarMenuButton>(F, H);
             b->OnMouseEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         PassGraphic},
        {"DockPanelOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             p->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         ClickDock},
        {"DockPanelOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             p->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         ClickDock},
        {"DockPanelOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             p->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return p;
         },
         ClickDock},
        {"ContainerOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return c;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 20, 20); }},
        {"ContainerOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return c;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 20, 20); }},
        {"ContainerOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return c;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 20, 20); }},
        {"ContainerOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return c;
         },
         [](TForm*, TControl* C) { SendKey(C, WM_KEYDOWN, VK_F2); }},
        {"ContainerOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->SetTabStop(true);
             c->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return c;
         },
         FocusThenLeave},
        {"ContainerOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvToolBarContainer>(F, H, 80, 40);
             c->SetTabStop(true);
             c->OnExit = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return c;
         },
         FocusThenLeave},
        {"ToolBarFreedFromItsButtonsOnClick",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->OnClick = TNotifyEvent(&ParentFreer, &TParentFreer::Notify);
             return b->GetParent();
         },
         ClickFirst},
        {"ToolBarFreedFromItsButtonsOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->OnMouseDown = TMouseEvent(&ParentFreer, &TParentFreer::Mouse);
             return b->GetParent();
         },
         ClickFirst},
        {"ToolBarFreedFromItsButtonsOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->OnMouseUp = TMouseEvent(&ParentFreer, &TParentFreer::Mouse);
             return b->GetParent();
         },
         ClickFirst},
        {"ToolBarFreedFromItsButtonsOnMouseEnter",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->OnMouseEnter = TNotifyEvent(&ParentFreer, &TParentFreer::Notify);
             return b->GetParent();
         },
         ClickFirst},
        // The pointer leaves the button for the bar around it.
        {"ToolBarFreedFromItsButtonsOnMouseLeaveWithinTheBar",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->OnMouseLeave = TNotifyEvent(&ParentFreer, &TParentFreer::Notify);
             return b->GetParent();
         },
         [](TForm* F, TControl* C) {
             auto* t = static_cast<TWinControl*>(C);
             TControl* b = t->GetControl(0);
             SendMouse(t, WM_MOUSEMOVE, b->GetLeft() + 5, b->GetTop() + 5);
             if (!Gone(F)) SendMouse(t, WM_MOUSEMOVE, t->GetWidth() - 30, 13);
         }},
        {"ToolBarFreedFromItsButtonsOnDropDown",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBarButton* b = MakeBarWithButton(F, H);
             b->SetDropDownButton(true);
             b->OnDropDown = TNotifyEvent(&ParentFreer, &TParentFreer::Notify);
             return b->GetParent();
         },
         [](TForm* F, TControl* C) {
             TControl* b = static_cast<TWinControl*>(C)->GetControl(0);
             ClickAt(F, static_cast<TWinControl*>(C), b->GetLeft() + b->GetWidth() - 3, b->GetTop() + b->GetHeight() / 2);
         }},
        // Docking and floating: a bar freed by the handler of the state it
        // has just taken; the floating window it owned goes with it.
        {"ToolBarFreedFromOnDockedWhenDocked",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeFloatingBar(F, H);
             t->OnDocked = TAdvCustomToolBar::TDockedEvent(&DockedForwarder, &TDockedForwarder::Docked);
             return t;
         },
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBar*>(C)->SetAdvDockPanel(HostOf(F));
             DropHost(F);
         }},
        {"ToolBarFreedFromOnDockedWhenClosedWithAutoDockOnClose",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeFloatingBar(F, H);
             t->SetAutoDockOnClose(true);
             t->OnDocked = TAdvCustomToolBar::TDockedEvent(&DockedForwarder, &TDockedForwarder::Docked);
             return t;
         },
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBar*>(C)->CloseFloating();
             DropHost(F);
         }},
        {"ToolBarFreedFromOnUnDockedWhenMadeFloating",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeDockedBar(F, H);
             t->OnUnDocked = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBar*>(C)->MakeFloating(200, 200, true);
             DropHost(F);
         }},
        {"ToolBarFreedFromOnDockedWhenDraggedIntoAPanel",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeFloatingBar(F, H);
             t->OnDocked = TAdvCustomToolBar::TDockedEvent(&DockedForwarder, &TDockedForwarder::Docked);
             return t;
         },
         [](TForm* F, TControl* C) {
             auto* t = static_cast<TAdvToolBar*>(C);
             TAdvDockPanel* host = HostOf(F);
             TPoint into = host->ClientToScreen(TPoint(host->GetWidth() / 2, host->GetHeight() / 2));
             TPoint grab(20, t->GetCaptionHeight() / 2);
             TPoint from = t->ClientToScreen(grab);
             DragBar(F, t, grab, {TPoint(from.X, from.Y - 10), into});
             DropHost(F);
         }},
        {"ToolBarFreedFromOnUnDockedWhenDraggedOutOfItsPanel",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeDockedBar(F, H);
             t->OnUnDocked = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         [](TForm* F, TControl* C) {
             auto* t = static_cast<TAdvToolBar*>(C);
             TAdvDockPanel* host = HostOf(F);
             TPoint above = host->ClientToScreen(TPoint(60, -40));
             DragBar(F, t, TPoint(3, 10), {above});
             DropHost(F);
         }},
        {"ToolBarFreedFromOnUnDockedWhenItsStoredPositionLoads", MakeBarStoredFloating,
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBar*>(C)->LoadPosition();
             DropHost(F);
         }},
        // Read from a form description: the stored position loads once the
        // toolbar is loaded.
        {"ToolBarFreedFromOnUnDockedWhenItsStoredPositionLoadsAfterReading",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeDockedBar(F, H);
             t->Loading();
             TPersistence* p = t->GetPersistence();
             p->SetLocation(plIniFile);
             p->SetKey(StoreFile());
             p->SetEnabled(true);
             t->OnUnDocked = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return t;
         },
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBar*>(C)->Loaded();
             DropHost(F);
         }},
        {"ToolBarFreedFromOnUnDockedWhenItsPanelsLayoutLoads", MakeBarStoredFloating,
         [](TForm* F, TControl*) {
             LoadHostLayout(F);
             DropHost(F);
         }},
        // The layout names a bar docked in another panel of the form, which
        // moves over and is freed by its OnDocked.
        {"ToolBarFreedFromOnDockedWhenAPanelsLayoutTakesIt",
         [](TForm* F, TFreeingHandler& H) {
             TAdvToolBar* t = MakeDockedBar(F, H);
             auto* other = Create<TAdvDockPanel>(HostOf(F));  // goes with the host
             other->SetAlign(daBottom);
             other->SetParent(F);
             t->SetParent(other);
             t->OnDocked = TAdvCustomToolBar::TDockedEvent(&DockedForwarder, &TDockedForwarder::Docked);
             return t;
         },
         [](TForm* F, TControl*) {
             LoadHostLayout(F);
             DropHost(F);
         }},
        // The panel sizes itself to its rows: a row added or gone runs its
        // OnResize, which frees it (and the bar that moves).
        {"DockPanelOnResizeWhenABarTakesANewRow",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             p->OnResize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { AddSecondBar(static_cast<TAdvDockPanel*>(C)); }},
        {"DockPanelOnResizeWhenABarInARowOfItsOwnIsFreed",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             AddSecondBar(p);
             p->OnResize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { delete static_cast<TWinControl*>(C)->GetControl(1); }},
        {"DockPanelOnResizeWhenItsAlignChanges",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             p->OnResize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvDockPanel*>(C)->SetAlign(daLeft); }},
        {"DockPanelOnResizeWhenABarFloatsOutOfItsRow",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             AddSecondBar(p);
             p->OnResize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             auto* t = static_cast<TAdvToolBar*>(static_cast<TWinControl*>(C)->GetControl(1));
             t->SetToolBarFloating(F->ClientToScreen(TPoint(150, 120)));
         }},
        {"DockPanelFreedFromItsBarsOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakeDock(F, H);
             ParentFreer.Handler = &H;
             static_cast<TControl*>(p->GetControl(0))->OnMouseUp = TMouseEvent(&ParentFreer, &TParentFreer::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) {
             auto* t = static_cast<TWinControl*>(static_cast<TWinControl*>(C)->GetControl(0));
             ClickAt(F, t, t->GetWidth() / 2, t->GetHeight() / 2);
         }},
    };
}

TEST(FreeFromEvents, EachToolbarControlFreedFromEachOfItsEvents) {
    RegisterToolbarClasses();
    ShownForm shown(460, 220, 600, 400);
    RunFreeCases(shown, Cases());
}

// A menu bar on F with the items File (Open, Recent) and Edit (Cut), whose
// Open runs an action.
struct MenuBarScene {
    TAdvToolBar* Bar;
    TMenuItem* File;
    TAction* Open;
    TAdvCustomToolBarButton* FileButton;
};

MenuBarScene MakeMenuBar(TForm* F) {
    MenuBarScene s{};
    auto* menu = Create<TMainMenu>(F);
    auto item = [&](TMenuItem* Parent, const wchar_t* Caption) {
        auto* i = Create<TMenuItem>(F);
        i->SetCaption(Caption);
        Parent->Add(i);
        return i;
    };
    s.File = item(menu->GetItems(), L"&File");
    TMenuItem* open = item(s.File, L"&Open");
    item(s.File, L"&Recent");
    item(item(menu->GetItems(), L"&Edit"), L"Cu&t");
    auto* list = Create<TActionList>(F);
    s.Open = Create<TAction>(F);
    s.Open->SetCaption(L"&Open");
    s.Open->SetActionList(list);
    open->SetAction(s.Open);
    s.Bar = Create<TAdvToolBar>(F);
    s.Bar->SetParent(F);
    s.Bar->SetMenu(menu);
    s.FileButton = static_cast<TAdvCustomToolBarButton*>(s.Bar->GetToolBarControls(0));
    return s;
}

// A menu button's drop-down runs handlers of other objects before its menu
// opens: the clicked menu item's OnClick, the actions of the items as they
// update. Each may free the button, the menu, the bar or the form; the
// keyboard menu mode goes on after the drop-down of its hot button.
TEST(FreeFromEvents, AMenusHandlerFreesTheMenuButtonTheMenuTheBarOrTheForm) {
    RegisterToolbarClasses();
    std::vector<VictimCase> rows;
    enum { kButton, kBar, kForm };
    static const char* clickNames[] = {"MenuButtonFreedByItsItemsOnClick", "MenuBarFreedByAnItemsOnClick",
                                       "MenuBarFormFreedByAnItemsOnClick"};
    static const char* updateNames[] = {"MenuButtonFreedByAnItemsActionsOnUpdate", "MenuBarFreedByAnItemsActionsOnUpdate",
                                        "MenuBarFormFreedByAnItemsActionsOnUpdate"};
    auto pick = [](TForm* F, const MenuBarScene& s, int Victim) -> TComponent* {
        return Victim == kButton ? static_cast<TComponent*>(s.FileButton) : Victim == kBar ? static_cast<TComponent*>(s.Bar) : F;
    };
    for (int victim : {kButton, kBar, kForm}) {
        rows.push_back({clickNames[victim], [victim, pick](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            MenuBarScene s = MakeMenuBar(F);
                            R.Victim = pick(F, s, victim);
                            s.File->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [F, s] {
                                TMenuCloser closer(F);
                                s.FileButton->DoDropDown();
                            };
                        }});
        rows.push_back({updateNames[victim], [victim, pick](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            MenuBarScene s = MakeMenuBar(F);
                            R.Victim = pick(F, s, victim);
                            s.Open->OnUpdate = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [F, s] {
                                TMenuCloser closer(F);
                                s.FileButton->DoDropDown();
                            };
                        }});
    }
    // A drop-down menu of its own, freed by its item's action as it updates.
    rows.push_back({"MenuButtonsDropDownMenuFreedByAnItemsActionsOnUpdate",
                    [](TForm* F, TVictimFreer& R) -> std::function<void()> {
                        auto* bar = Create<TAdvToolBar>(F);
                        bar->SetParent(F);
                        auto* button = Create<TAdvToolBarMenuButton>(bar);
                        button->SetCaption(L"Go");
                        button->SetParent(bar);
                        auto* menu = Create<TAdvPopupMenu>(F);
                        auto* item = Create<TMenuItem>(menu);
                        menu->GetItems()->Add(item);
                        auto* list = Create<TActionList>(F);
                        auto* action = Create<TAction>(F);
                        action->SetCaption(L"Run");
                        action->SetActionList(list);
                        item->SetAction(action);
                        button->SetDropDownMenu(menu);
                        R.Victim = menu;
                        action->OnUpdate = TNotifyEvent(&R, &TVictimFreer::Notify);
                        return [F, button] {
                            TMenuCloser closer(F);
                            button->DoDropDown();
                        };
                    }});
    // The bar measures the items to place the menu: an item's own
    // OnMeasureItem frees the button, its menu or the bar.
    struct TMeasureForwarder : TObject {
        TVictimFreer* Freer = nullptr;
        void Measure(TObject*, TCanvas*, int&, int&) { Freer->Free(); }
    };
    static TMeasureForwarder measureForwarder;
    static const char* measureNames[] = {"MenuButtonFreedByAnItemsOnMeasureItem", "MenuButtonsMenuFreedByAnItemsOnMeasureItem",
                                         "MenuButtonsBarFreedByAnItemsOnMeasureItem"};
    for (int victim : {0, 1, 2})
        rows.push_back({measureNames[victim], [victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* bar = Create<TAdvToolBar>(F);
                            bar->SetParent(F);
                            auto* button = Create<TAdvToolBarMenuButton>(bar);
                            button->SetCaption(L"Go");
                            button->SetParent(bar);
                            auto* menu = Create<TAdvPopupMenu>(F);
                            for (const wchar_t* caption : {L"Run", L"Stop"}) {
                                auto* item = Create<TMenuItem>(menu);
                                item->SetCaption(caption);
                                menu->GetItems()->Add(item);
                            }
                            button->SetDropDownMenu(menu);
                            R.Victim = victim == 0 ? static_cast<TComponent*>(button)
                                       : victim == 1 ? static_cast<TComponent*>(menu)
                                                     : bar;
                            measureForwarder.Freer = &R;
                            return [F, button, menu] {
                                menu->GetItems()->GetItem(0)->OnMeasureItem =
                                    TMenuMeasureItemEvent(&measureForwarder, &TMeasureForwarder::Measure);
                                TMenuCloser closer(F);
                                button->DoDropDown();
                            };
                        }});
    // Return in the keyboard menu mode drops the hot button's menu down,
    // whose item's OnClick frees the bar or the form.
    for (bool form : {false, true})
        rows.push_back({form ? "MenuBarFormFreedByAnItemsOnClickInTheKeyboardMode" : "MenuBarFreedByAnItemsOnClickInTheKeyboardMode",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            MenuBarScene s = MakeMenuBar(F);
                            R.Victim = form ? static_cast<TComponent*>(F) : s.Bar;
                            s.File->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [F, s] {
                                TMenuCloser closer(F);
                                PostMessageW(F->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
                                s.Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
                            };
                        }});
    RunVictimCases(rows);
}

}  // namespace

namespace {

// A toolbar container shows its parent behind itself: the form's OnPaint run
// in its paint frees the container, or the form with it, and the
// container's paint stops.
TEST(FreeFromEvents, AContainersParentPaintFreesTheContainerOrTheForm) {
    RegisterToolbarClasses();
    std::vector<VictimCase> rows;
    for (bool form : {false, true})
        rows.push_back({form ? "ContainerFormFreedByItsOnPaint" : "ContainerFreedByTheFormsOnPaint",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* container = Create<TAdvToolBarContainer>(F);
                            container->SetParent(F);
                            container->SetBounds(10, 10, 200, 40);
                            R.Victim = form ? static_cast<TComponent*>(F) : container;
                            return [F, container, &R] {
                                F->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                MemoryBitmap target(container->GetWidth(), container->GetHeight());
                                container->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
                            };
                        }});
    RunVictimCases(rows);
}

}  // namespace

namespace {

// A styler shared by two toolbars and a dock panel tells them of a new drag
// grip: the first toolbar lays itself out again, and its OnResize frees the
// styler or the form holding everything. The styler tells nobody after.
TEST(FreeFromEvents, AToolbarsResizeAsTheStylerChangesFreesTheStylerOrTheForm) {
    RegisterToolbarClasses();
    std::vector<VictimCase> rows;
    for (bool form : {false, true})
        rows.push_back({form ? "StylerFormFreedByAToolbarsOnResize" : "StylerFreedByAToolbarsOnResize",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* styler = Create<TCustomAdvToolBarStyler>(F);
                            styler->SetName(L"Shared");
                            TAdvToolBar* bars[2];
                            for (int i = 0; i < 2; ++i) {
                                bars[i] = Create<TAdvToolBar>(F);
                                bars[i]->SetName(i == 0 ? L"First" : L"Second");
                                bars[i]->SetParent(F);
                                bars[i]->SetBounds(10, 60 + 40 * i, 120, 26);
                                auto* button = Create<TAdvToolBarButton>(bars[i]);
                                button->SetCaption(L"Go");
                                button->SetParent(bars[i]);
                                bars[i]->SetToolBarStyler(styler);
                            }
                            auto* dock = Create<TAdvDockPanel>(F);
                            dock->SetName(L"Dock");
                            dock->SetParent(F);
                            dock->SetToolBarStyler(styler);
                            R.Victim = form ? static_cast<TComponent*>(F) : styler;
                            return [&R, styler, first = bars[0]] {
                                first->OnResize = TNotifyEvent(&R, &TVictimFreer::Notify);
                                styler->SetDragGripStyle(dsNone);
                            };
                        }});
    RunVictimCases(rows);
}

}  // namespace

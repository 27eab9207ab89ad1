// Every office control may be freed by a handler of one of its own events (a
// tab click closing the window, a panel's close button rebuilding the form,
// a draw event): the control's dispatch must touch nothing of itself
// afterwards. Each row frees one control from one event, on the faulting
// heap (FaultingHeap.h), so a dispatch that reads or writes the freed object
// stops there. After the free the form goes on getting messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdvOfficePager.h"
#include "AdvOfficeStatusBar.h"
#include "AdvPanel.h"
#include "AdvPreviewMenu.h"
#include "IniFiles.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "OfficeClasses.h"
#include "StdCtrls.h"
#include "FreeingHandler.h"
#include "VictimFreer.h"
#include "WindowTest.h"

using namespace testsupport;
using namespace testsupport::freeing;

namespace {

TAdvOfficePager* MakePager(TForm* F, TFreeingHandler& H) {
    auto* p = Place<TAdvOfficePager>(F, H, 400, 150);
    p->SetGlow(false);
    p->GetTabSettings()->SetWidth(100);
    for (const wchar_t* caption : {L"Alpha", L"Beta", L"Gamma"}) p->AddAdvPage(caption);
    p->SetActivePageIndex(0);
    return p;
}

void ClickTab(TForm* F, TControl* C, int Index, UINT Down = WM_LBUTTONDOWN, UINT Up = WM_LBUTTONUP,
              WPARAM Keys = MK_LBUTTON) {
    auto* p = static_cast<TAdvOfficePager*>(C);
    TPoint t = Centre(p->GetTabRect(Index));
    ClickAt(F, p, t.X, t.Y, Down, Up, Keys);
}

// A click on one of the pager's own buttons, which goes with the pager.
void ClickButton(TForm* F, TWinControl* Button) {
    ASSERT_NE(nullptr, Button);
    ASSERT_TRUE(Button->GetVisible());
    ClickAt(F, Button, 5, 5);
}

TAdvOfficeStatusBar* MakeBar(TForm* F, TFreeingHandler& H) {
    auto* b = Place<TAdvOfficeStatusBar>(F, H, 400, 20);
    for (int w : {100, 100, 100}) b->GetPanels()->Add()->SetWidth(w);
    return b;
}

TCustomAdvPanel* MakePanel(TForm* F, TFreeingHandler& H) {
    auto* p = Place<TAdvPanel>(F, H, 200, 120);
    p->SetCollapsDelay(0);
    p->GetPanelCaption()->SetVisible(true);
    p->GetPanelCaption()->SetCloseButton(true);
    p->GetPanelCaption()->SetMinMaxButton(true);
    return p;
}

// A page of a pager (the pager named Host, the page FreeMe, both the
// form's): Bind sets the page's handler.
TAdvOfficePage* MakeHostedPage(TForm* F, TFreeingHandler& H, const std::function<void(TAdvOfficePage*)>& Bind) {
    auto* pager = Create<TAdvOfficePager>(F);
    pager->SetName(L"Host");
    pager->SetBounds(20, 20, 400, 150);
    pager->SetParent(F);
    pager->SetGlow(false);
    auto* page = Create<TAdvOfficePage>(F);
    page->SetName(L"FreeMe");
    pager->AddAdvPage(page);
    pager->SetActivePageIndex(0);
    H.Size = sizeof(TAdvOfficePage);
    Bind(page);
    return page;
}

// A pager (Host, the form's) of three pages, the one at Index the form's
// page FreeMe (holding an edit when WithChild), the one at Active active;
// Bind sets the page's handler.
TAdvOfficePage* MakePageAmongThree(TForm* F, TFreeingHandler& H, int Index, int Active, bool WithChild,
                                   const std::function<void(TAdvOfficePage*)>& Bind) {
    auto* pager = Create<TAdvOfficePager>(F);
    pager->SetName(L"Host");
    pager->SetBounds(20, 20, 400, 150);
    pager->SetParent(F);
    pager->SetGlow(false);
    pager->GetTabSettings()->SetWidth(100);
    TAdvOfficePage* page = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (i != Index) {
            pager->AddAdvPage(i == 0 ? L"Alpha" : L"Gamma");
            continue;
        }
        page = Create<TAdvOfficePage>(F);
        page->SetName(L"FreeMe");
        page->SetCaption(L"Beta");
        pager->AddAdvPage(page);
    }
    if (WithChild) {
        auto* edit = Create<TEdit>(page);
        edit->SetParent(page);
    }
    pager->SetActivePageIndex(Active);
    H.Size = sizeof(TAdvOfficePage);
    Bind(page);
    return page;
}

TAdvOfficePager* Host(TForm* F) { return static_cast<TAdvOfficePager*>(F->FindComponent(L"Host")); }

// Move, press and release on a tab of the pager named Host.
void ClickHostTab(TForm* F, int Index) {
    TAdvOfficePager* host = Host(F);
    TPoint t = Centre(host->GetTabRect(Index));
    SendMouse(host, WM_MOUSEMOVE, t.X, t.Y);
    SendMouse(host, WM_LBUTTONDOWN, t.X, t.Y, MK_LBUTTON);
    SendMouse(host, WM_LBUTTONUP, t.X, t.Y);
}

// A message-only window whose WM_APP puts the cursor at (wParam, lParam)
// of the screen: queued after a press, it moves the cursor once the press
// has been read (the pager's drag loop dispatches it).
LRESULT CALLBACK CursorMoverProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg != WM_APP) return DefWindowProcW(Wnd, Msg, W, L);
    SetCursorPos(int(W), int(L));
    return 0;
}

HWND CursorMover() {
    static HWND mover = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CursorMoverProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FreeFromEventsCursorMover";
        RegisterClassW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }();
    return mover;
}

// A tab drag by the pager's own loop from From to To (points of the
// pager's client area): the press runs the loop, so the cursor move, the
// mouse move and the release are queued before it.
void DragTab(TAdvOfficePager* Pager, TPoint From, TPoint To) {
    TPoint from = Pager->ClientToScreen(From), to = Pager->ClientToScreen(To);
    SetCursorPos(from.X, from.Y);
    HWND h = Pager->GetHandle();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(From.X, From.Y));
    PostMessageW(CursorMover(), WM_APP, WPARAM(to.X), LPARAM(to.Y));
    PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(To.X, To.Y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(To.X, To.Y));
    PumpPending();
}

// Hands an event to the freeing handler with the control to free as its
// Sender: for events the handler has no method of its own for, and for a
// child's event that frees its container.
struct TRelay : TObject {
    TFreeingHandler* Handler = nullptr;
    TObject* Target = nullptr;
    void Notify(TObject*) { Handler->Notify(Target); }
    void Page(TObject*, TAdvOfficePage*) { Handler->Notify(Target); }
    void Moved(TObject*, int, int) { Handler->Notify(Target); }
    void Index(TObject*, int) { Handler->Notify(Target); }
    void CanResize(TObject*, int&, int&, bool&) { Handler->Notify(Target); }
    void ReadPage(TObject*, TAdvOfficePage* Page) { Caption = Page->GetCaption(); }
    String Caption;
};

// A group (FreeMe) of three panels; Bind gives the first panel's event to
// Relay, which frees the group.
TAdvPanelGroup* MakeGroup(TForm* F, TFreeingHandler& H, TRelay& Relay, bool Collapsed,
                          const std::function<void(TCustomAdvPanel*)>& Bind) {
    auto* g = Place<TAdvPanelGroup>(F, H, 200, 180);
    for (int i = 0; i < 3; ++i) {
        TCustomAdvPanel* p = g->AddPanel();
        p->SetCollapsDelay(0);
        p->SetCollaps(Collapsed);
    }
    Relay.Handler = &H;
    Relay.Target = g;
    Bind(g->GetPanel(0));
    return g;
}

std::vector<FreeCase> Cases() {
    auto relay = std::make_shared<TRelay>();
    return {
        {"OfficePagerOnTabClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabClick = TTabClickEvent(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"OfficePagerOnTabRightClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabRightClick = TTabClickEvent(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON); }},
        {"OfficePagerOnChanging",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChanging = TTabChangingEvent(&H, &TFreeingHandler::Changing);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"OfficePagerOnChange",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"OfficePagerOnChangeByKey",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) {
             SendMessageW(static_cast<TWinControl*>(C)->GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
         }},
        {"OfficePagerOnTabDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabDblClick = TTabClickEvent(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) {
             ClickTab(F, C, 0);
             if (!Gone(F)) ClickTab(F, C, 0, WM_LBUTTONDBLCLK);
         }},
        {"OfficePagerOnTabMouseEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabMouseEnter = TTabClickEvent(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 2); }},
        {"OfficePagerOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"OfficePagerOnClosePage",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->GetButtonSettings()->SetCloseButton(true);
             p->OnClosePage = TOnClosePage(&H, &TFreeingHandler::Closing);
             return p;
         },
         [](TForm* F, TControl* C) { ClickButton(F, static_cast<TAdvOfficePager*>(C)->GetCloseButtonGlobal()); }},
        {"OfficePagerOnClosedPage",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->GetButtonSettings()->SetCloseButton(true);
             p->OnClosedPage = TOnClosedPage(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) { ClickButton(F, static_cast<TAdvOfficePager*>(C)->GetCloseButtonGlobal()); }},
        {"OfficePagerOnClosePageInCode",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnClosePage = TOnClosePage(&H, &TFreeingHandler::Closing);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvOfficePager*>(C)->CloseActivePage(); }},
        {"OfficePagerOnPageListClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->GetButtonSettings()->SetPageListButton(true);
             p->OnPageListClick = TOnPageListClick(&H, &TFreeingHandler::Point);
             return p;
         },
         [](TForm* F, TControl* C) { ClickButton(F, static_cast<TAdvOfficePager*>(C)->GetPageListButton()); }},
        {"OfficePagerOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TWinControl*>(C)->SetFocus(); }},
        {"OfficePagerOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnExit = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { FocusThenLeave(F, C); }},
        {"OfficePagerOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return p;
         },
         [](TForm*, TControl* C) {
             static_cast<TWinControl*>(C)->SetFocus();
             PressKey(VK_RIGHT);
         }},
        {"OfficePagerOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 2); }},
        {"OfficePagerOnTabUnDockWhileLayoutIsApplied",
         [relay](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetAllowTabUndock(true);
             relay->Handler = &H;
             relay->Target = p;
             p->OnTabUnDock = TPageEvent(relay.get(), &TRelay::Page);
             return p;
         },
         [](TForm*, TControl* C) {
             static_cast<TAdvOfficePager*>(C)->SetSettings(L"P:0,V:0,F:1[200:150:300:200],V:2");
         }},
        {"OfficePagerOnTabMovedWhileLayoutIsApplied",
         [relay](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             relay->Handler = &H;
             relay->Target = p;
             p->OnTabMoved = TTabMovedEvent(relay.get(), &TRelay::Moved);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvOfficePager*>(C)->SetSettings(L"P:0,V:2,V:1,V:0"); }},
        // A page that frees itself in its own show or hide, as the pager
        // changes, closes or undocks it: the pager goes on without it.
        {"OfficePageOnShowWhenItsTabIsClicked",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 0, false, [&](TAdvOfficePage* page) {
                 page->OnShow = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { ClickHostTab(F, 1); DropHost(F); }},
        {"OfficePageHoldingAControlOnShowWhenItsTabIsClicked",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 0, true, [&](TAdvOfficePage* page) {
                 page->OnShow = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { ClickHostTab(F, 1); DropHost(F); }},
        {"OfficePageOnHideWhenAnotherTabIsClicked",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 0, 0, false, [&](TAdvOfficePage* page) {
                 page->OnHide = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { ClickHostTab(F, 2); DropHost(F); }},
        {"OfficePageOnHideWhenClosed",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 1, false, [&](TAdvOfficePage* page) {
                 page->OnHide = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { Host(F)->CloseActivePage(); DropHost(F); }},
        {"OfficePageOnHideWhenClosedWithFreeOnClose",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 1, false, [&](TAdvOfficePage* page) {
                 Host(F)->SetFreeOnClose(true);
                 page->OnHide = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { Host(F)->CloseActivePage(); DropHost(F); }},
        {"OfficePageOnShowWhenUndocked",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 0, false, [&](TAdvOfficePage* page) {
                 page->OnShow = TNotifyEvent(&H, &TFreeingHandler::Notify);
                 // The pager tells of the undock only with a page to show.
                 Host(F)->OnTabUnDock = TPageEvent(relay.get(), &TRelay::ReadPage);
             });
         },
         [](TForm* F, TControl* C) {
             Host(F)->UndockPageAt(static_cast<TAdvOfficePage*>(C), 200, 150);
             DropHost(F);
         }},
        {"OfficePageOnHideWhenUndocked",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 1, false, [&](TAdvOfficePage* page) {
                 page->OnHide = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl* C) {
             Host(F)->UndockPageAt(static_cast<TAdvOfficePage*>(C), 200, 150);
             DropHost(F);
         }},
        {"OfficePagerOnTabMouseEnterFreeingThatTabsPage",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 2, 0, false, [&](TAdvOfficePage* page) {
                 relay->Handler = &H;
                 relay->Target = page;
                 Host(F)->OnTabMouseEnter = TTabEvent(relay.get(), &TRelay::Index);
             });
         },
         [](TForm* F, TControl*) {
             TAdvOfficePager* host = Host(F);
             TPoint t = Centre(host->GetTabRect(2));
             SendMouse(host, WM_MOUSEMOVE, t.X, t.Y);
             DropHost(F);
         }},
        {"OfficePagerOnChangeWhenAFloatingTabDocksBack",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetAllowTabUndock(true);
             p->UndockPage(p->GetAdvPages(1), 200, 150, 300, 200);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) {
             auto* p = static_cast<TAdvOfficePager*>(C);
             TAdvOfficePager* floating = p->GetFloatingPages(0)->GetAdvOfficePager();
             // The floating tab, dragged onto the strip of the pager it came from.
             TPoint home = floating->ScreenToClient(p->ClientToScreen(Centre(p->GetTabsArea())));
             DragTab(floating, Centre(floating->GetTabRect(0)), home);
         }},
        {"OfficePagerOnTabMovedWhenATabIsDraggedAlongTheStrip",
         [relay](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetAllowTabUndock(true);
             p->SetTabReorder(true);
             relay->Handler = &H;
             relay->Target = p;
             p->OnTabMoved = TTabMovedEvent(relay.get(), &TRelay::Moved);
             return p;
         },
         [](TForm*, TControl* C) {
             auto* p = static_cast<TAdvOfficePager*>(C);
             DragTab(p, Centre(p->GetTabRect(0)), Centre(p->GetTabRect(2)));
         }},
        {"OfficePagerOnChangeWhenAClosedPageOpens",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->GetButtonSettings()->SetClosedListButton(true);
             for (int i = 0; i < 3; ++i) p->CloseActivePage();
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) {
             auto* p = static_cast<TAdvOfficePager*>(C);
             p->OpenClosedPage(p->GetAdvPages(0));
         }},
        // Hiding the old page moves the focus off it: the focused control's
        // OnExit frees the page, or the pager with it.
        {"OfficePageFreedFromItsFocusedControlsOnExitWhenAnotherTabIsClicked",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 0, 0, true, [&](TAdvOfficePage* page) {
                 relay->Handler = &H;
                 relay->Target = page;
                 static_cast<TEdit*>(page->GetControl(0))->OnExit = TNotifyEvent(relay.get(), &TRelay::Notify);
             });
         },
         [](TForm* F, TControl* C) {
             static_cast<TEdit*>(static_cast<TWinControl*>(C)->GetControl(0))->SetFocus();
             TPoint t = Centre(Host(F)->GetTabRect(2));
             ClickAt(F, Host(F), t.X, t.Y);
             DropHost(F);
         }},
        {"OfficePagerFreedFromItsPagesFocusedControlsOnExitWhenAnotherTabIsClicked",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 0, 0, true, [&](TAdvOfficePage* page) {
                 relay->Handler = &H;
                 relay->Target = Host(F);
                 static_cast<TEdit*>(page->GetControl(0))->OnExit = TNotifyEvent(relay.get(), &TRelay::Notify);
             });
         },
         [](TForm* F, TControl* C) {
             static_cast<TEdit*>(static_cast<TWinControl*>(C)->GetControl(0))->SetFocus();
             TPoint t = Centre(Host(F)->GetTabRect(2));
             ClickAt(F, Host(F), t.X, t.Y);
         }},
        // Closing a pager's only page hides it in place.
        {"OfficePageFreedFromItsFocusedControlsOnExitWhenClosedAsTheOnlyPage",
         [relay](TForm* F, TFreeingHandler& H) {
             TAdvOfficePage* page = MakeHostedPage(F, H, [](TAdvOfficePage*) {});
             auto* edit = Create<TEdit>(page);
             edit->SetParent(page);
             relay->Handler = &H;
             relay->Target = page;
             edit->OnExit = TNotifyEvent(relay.get(), &TRelay::Notify);
             Host(F)->GetButtonSettings()->SetCloseButton(true);
             return page;
         },
         [](TForm* F, TControl* C) {
             static_cast<TEdit*>(static_cast<TWinControl*>(C)->GetControl(0))->SetFocus();
             Host(F)->CloseActivePage();
             DropHost(F);
         }},
        // Clearing the pages takes the active one out first: its OnHide
        // frees it while the next page is selected.
        {"OfficePageOnHideWhenThePagerClearsItsPages",
         [](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 2, 2, false, [&](TAdvOfficePage* page) {
                 page->OnHide = TNotifyEvent(&H, &TFreeingHandler::Notify);
             });
         },
         [](TForm* F, TControl*) { Host(F)->ClearAdvPages(); DropHost(F); }},
        // Leaving a tab for the next one: the leave handler takes the page
        // left out, so the tab entered moves down by one.
        {"OfficePagerOnTabMouseLeaveFreeingThePageLeft",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 0, false, [&](TAdvOfficePage* page) {
                 relay->Handler = &H;
                 relay->Target = page;
                 Host(F)->OnTabMouseLeave = TTabEvent(relay.get(), &TRelay::Index);
             });
         },
         [](TForm* F, TControl*) {
             TAdvOfficePager* host = Host(F);
             TPoint left = Centre(host->GetTabRect(1)), entered = Centre(host->GetTabRect(2));
             SendMouse(host, WM_MOUSEMOVE, left.X, left.Y);
             SendMouse(host, WM_MOUSEMOVE, entered.X, entered.Y);
             // The tab lit is the one under the pointer.
             EXPECT_EQ(host->IndexOfTabAt(entered.X, entered.Y), host->GetHotPageIndex());
             DropHost(F);
         }},
        // Moving the active tab moves its close button: the pager realigns,
        // which gives each page the page rectangle; a page's sizing handler
        // that frees the pager would be followed by the rest of the button
        // layout.
        {"OfficePagerFreedFromAPagesOnCanResizeWhenTheActiveTabMoves",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakePageAmongThree(F, H, 1, 0, false, [&](TAdvOfficePage* page) {
                 TAdvOfficePager* host = Host(F);
                 host->GetButtonSettings()->SetCloseButton(true);
                 host->SetCloseOnTab(true);
                 relay->Handler = &H;
                 relay->Target = host;
                 page->OnCanResize = TCanResizeEvent(relay.get(), &TRelay::CanResize);
             });
         },
         [](TForm* F, TControl*) {
             Host(F)->MoveAdvPage(0, 2);
             if (!Gone(F)) Host(F)->SetTabPosition(tpBottom);
         }},
        {"StatusBarOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 9); }},
        {"StatusBarOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 9); }},
        {"StatusBarOnPanelClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnPanelClick = TPanelClick(&H, &TFreeingHandler::Index);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 9); }},
        {"StatusBarOnPanelRightClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnPanelRightClick = TPanelClick(&H, &TFreeingHandler::Index);
             return b;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 150, 9, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
         }},
        {"StatusBarOnPanelDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnPanelDblClick = TPanelClick(&H, &TFreeingHandler::Index);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 9, WM_LBUTTONDBLCLK); }},
        {"StatusBarOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = MakeBar(F, H);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 150, 9); }},
        {"PanelOnClose",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnClose = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             auto* p = static_cast<TCustomAdvPanel*>(C);
             TPoint t = Centre(p->CloseButtonRect());
             ClickAt(F, p, t.X, t.Y);
         }},
        {"PanelOnMinimize",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnMinimize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             auto* p = static_cast<TCustomAdvPanel*>(C);
             TPoint t = Centre(p->MinMaxClickRect());
             ClickAt(F, p, t.X, t.Y);
         }},
        {"PanelOnEndCollapsExpand",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnEndCollapsExpand = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             auto* p = static_cast<TCustomAdvPanel*>(C);
             TPoint t = Centre(p->MinMaxClickRect());
             ClickAt(F, p, t.X, t.Y);
         }},
        {"PanelOnCaptionClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnCaptionClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 8); }},
        {"PanelOnCaptionDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnCaptionDBlClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 8, WM_LBUTTONDBLCLK); }},
        {"PanelGroupOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* g = Place<TAdvPanelGroup>(F, H, 200, 120);
             g->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return g;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 60, 60); }},
        {"PanelGroupOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* g = Place<TAdvPanelGroup>(F, H, 200, 120);
             g->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return g;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 60, 60); }},
        {"PanelGroupCloseAllPanelsFreedFromAPanelsOnMinimize",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakeGroup(F, H, *relay, false, [&](TCustomAdvPanel* p) {
                 p->OnMinimize = TNotifyEvent(relay.get(), &TRelay::Notify);
             });
         },
         [](TForm*, TControl* C) { static_cast<TAdvPanelGroup*>(C)->CloseAllPanels(); }},
        {"PanelGroupCloseAllPanelsFreedFromAPanelsOnEndCollapsExpand",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakeGroup(F, H, *relay, false, [&](TCustomAdvPanel* p) {
                 p->OnEndCollapsExpand = TNotifyEvent(relay.get(), &TRelay::Notify);
             });
         },
         [](TForm*, TControl* C) { static_cast<TAdvPanelGroup*>(C)->CloseAllPanels(); }},
        {"PanelGroupOpenAllPanelsFreedFromAPanelsOnMaximize",
         [relay](TForm* F, TFreeingHandler& H) {
             return MakeGroup(F, H, *relay, true, [&](TCustomAdvPanel* p) {
                 p->OnMaximize = TNotifyEvent(relay.get(), &TRelay::Notify);
             });
         },
         [](TForm*, TControl* C) { static_cast<TAdvPanelGroup*>(C)->OpenAllPanels(); }},
        {"OfficePageOnMouseUp",
         [](TForm* F, TFreeingHandler& H) { return MakeHostedPage(F, H, [&](TAdvOfficePage* page) {
             page->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
         }); },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 30); DropHost(F); }},
        {"OfficePageOnMouseMove",
         [](TForm* F, TFreeingHandler& H) { return MakeHostedPage(F, H, [&](TAdvOfficePage* page) {
             page->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
         }); },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 30); DropHost(F); }},
        {"PanelOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 60); }},
        {"PanelOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return p;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 60); }},
        {"PanelOnMouseMoveFromTheCaptionDragHitTest",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->SetCanMove(true);
             p->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return p;
         },
         [](TForm*, TControl* C) {
             auto* p = static_cast<TWinControl*>(C);
             TPoint s = p->ClientToScreen(TPoint(30, 8));
             SendMessageW(p->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
         }},
        {"PanelOnResizeFromAutoSize",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->GetAutoSizeSettings()->SetWidth(true);
             p->GetAutoSizeSettings()->SetHeight(true);
             p->GetAutoSizeSettings()->SetEnabled(true);
             p->OnResize = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) {
             static_cast<TCustomAdvPanel*>(C)->SetPanelText(L"A longer text that makes the panel wider and taller");
         }},
        {"PanelOnMouseDownOnTheCaption",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 30, 8); }},
        {"PanelOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->SetTabStop(true);
             p->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TWinControl*>(C)->SetFocus(); }},
        {"PanelOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePanel(F, H);
             p->SetTabStop(true);
             p->OnExit = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { FocusThenLeave(F, C); }},
        {"PagerButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPagerButton>(F, H, 20, 20);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         [](TForm* F, TControl*) { ClickAt(F, F, 15, 15); }},
        {"PagerButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPagerButton>(F, H, 20, 20);
             b->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl*) { ClickAt(F, F, 15, 15); }},
        {"PagerButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPagerButton>(F, H, 20, 20);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl*) { ClickAt(F, F, 15, 15); }},
    };
}

TEST(FreeFromEvents, EachOfficeControlFreedFromEachOfItsEvents) {
    RegisterOfficeClasses();
    ShownForm shown(460, 220, 600, 400);
    RunFreeCases(shown, Cases());
}

// A page being destroyed hears no OnHide while the next page is selected:
// a handler freeing its Sender would free it a second time.
TEST(FreeFromEvents, AnActivePageDeletedGetsNoOnHide) {
    RegisterOfficeClasses();
    ShownForm shown(460, 220, 600, 400);
    TFreeingHandler handler;
    TFaultingHeapScope faulting("AnActivePageDeletedGetsNoOnHide");
    TAdvOfficePage* page = MakePageAmongThree(shown.Form, handler, 1, 1, false, [&](TAdvOfficePage* p) {
        p->OnHide = TNotifyEvent(&handler, &TFreeingHandler::Notify);
    });
    PumpPending();
    delete page;
    PumpPending();
    EXPECT_EQ(handler.Calls, 0);
    EXPECT_EQ(Host(shown.Form)->GetAdvPageCount(), 2);
    EXPECT_NE(Host(shown.Form)->GetActivePage(), nullptr);
    DropHost(shown.Form);
}

// The paint events: a handler that frees its control while the control
// paints (through a real WM_PAINT of its window).
class TPaintFreeingHandler : public TFreeingHandler {
public:
    void DrawPanel(TAdvOfficeStatusBar* Bar, TAdvOfficeStatusPanel*, const TRect&) { Notify(Bar); }
    void DrawItem(TObject* Menu, TCanvas*, int, TRect) { Notify(Menu); }
    void DrawSubItem(TObject* Menu, TCanvas*, int, int, TRect) { Notify(Menu); }
    void DrawTab(TObject* Pager, int, TRect) { Notify(Pager); }
    void PanelPaint(TObject* Panel, TCanvas*, const TRect&) { Notify(Panel); }
    void DrawFrameTop(TObject* Menu, TCanvas*, const TRect&) { Notify(Menu); }
};

TEST(FreeFromEvents, AStatusBarFreedFromOnDrawPanelWhilePainting) {
    RegisterOfficeClasses();
    ShownForm shown(460, 220, 600, 400);
    // Every panel owner-drawn: a paint that went on after the free would
    // call the handler again.
    for (int first : {0, 2}) {
        SCOPED_TRACE(first);
        TPaintFreeingHandler handler;
        TFaultingHeapScope faulting;
        TAdvOfficeStatusBar* bar = MakeBar(shown.Form, handler);
        for (int i = first; i < 3; ++i) bar->GetPanels()->Items(i)->SetStyle(AdvOfficeStatusBar::psOwnerDraw);
        PumpPending();
        bar->OnDrawPanel = TDrawPanelEvent(&handler, &TPaintFreeingHandler::DrawPanel);
        PaintNow(bar);
        PumpPending();
        EXPECT_EQ(handler.Calls, 1);
        EXPECT_TRUE(Gone(shown.Form));
        if (TComponent* left = shown.Form->FindComponent(L"FreeMe")) delete left;
        PaintNow(shown.Form);
    }
}

TEST(FreeFromEvents, APagerFreedFromOnDrawTabWhilePainting) {
    RegisterOfficeClasses();
    ShownForm shown(460, 220, 600, 400);
    // The first tab's handler frees the pager, with more tabs to draw.
    TPaintFreeingHandler handler;
    TFaultingHeapScope faulting;
    TAdvOfficePager* pager = MakePager(shown.Form, handler);
    PumpPending();
    pager->OnDrawTab = TDrawTabEvent(&handler, &TPaintFreeingHandler::DrawTab);
    PaintNow(pager);
    PumpPending();
    EXPECT_EQ(handler.Calls, 1);
    EXPECT_TRUE(Gone(shown.Form));
    if (TComponent* left = shown.Form->FindComponent(L"FreeMe")) delete left;
    PaintNow(shown.Form);
}

TEST(FreeFromEvents, APanelFreedFromOnPaintWhilePainting) {
    RegisterOfficeClasses();
    ShownForm shown(460, 220, 600, 400);
    TPaintFreeingHandler handler;
    TFaultingHeapScope faulting;
    TCustomAdvPanel* panel = MakePanel(shown.Form, handler);
    PumpPending();
    static_cast<TAdvPanel*>(panel)->OnPaint = AdvPanel::TPaintEvent(&handler, &TPaintFreeingHandler::PanelPaint);
    PaintNow(panel);
    PumpPending();
    EXPECT_EQ(handler.Calls, 1);
    EXPECT_TRUE(Gone(shown.Form));
    if (TComponent* left = shown.Form->FindComponent(L"FreeMe")) delete left;
    PaintNow(shown.Form);
}

TEST(FreeFromEvents, AnApplicationMenuFreedFromItsDrawEventsWhilePainting) {
    RegisterOfficeClasses();
    enum TDrawEvent { deItem, deSubItem, deButtonFrameTop };
    for (TDrawEvent event : {deItem, deSubItem, deButtonFrameTop}) {
        SCOPED_TRACE(event);
        TFaultingHeapScope faulting;
        std::unique_ptr<TForm> owner(Create<TForm>(nullptr, 0));
        auto* menu = Create<TAdvPreviewMenu>(owner.get());
        menu->SetName(L"FreeMe");
        for (const wchar_t* c : {L"&New", L"&Open", L"&Save"}) menu->GetMenuItems()->Add()->SetCaption(c);
        for (const wchar_t* t : {L"a.qvcmds", L"b.qvcmds"}) menu->GetSubMenuItems()->Add()->SetTitle(t);
        menu->ShowMenu(200, 150);
        PumpPending();
        TAdvPreviewMenuPanel* panel = menu->GetMenuPanel();
        ASSERT_NE(panel, nullptr);
        TPaintFreeingHandler handler;
        handler.Size = sizeof(TAdvPreviewMenuPanel);
        switch (event) {
        case deItem:
            menu->OnMenuDrawItem = AdvPreviewMenu::TMenuDrawItemEvent(&handler, &TPaintFreeingHandler::DrawItem);
            break;
        case deSubItem:
            menu->OnSubMenuDrawItem = AdvPreviewMenu::TSubMenuDrawItemEvent(&handler, &TPaintFreeingHandler::DrawSubItem);
            break;
        case deButtonFrameTop:
            menu->OnDrawButtonFrameTop =
                AdvPreviewMenu::TDrawButtonFrameTopEvent(&handler, &TPaintFreeingHandler::DrawFrameTop);
            break;
        }
        PaintNow(panel);
        PumpPending();
        EXPECT_EQ(handler.Calls, 1);
        EXPECT_EQ(owner->FindComponent(L"FreeMe"), nullptr);
    }
}

}  // namespace

// A group's arrangement resizes its panels (and their children), and a
// panel's collapse hides its children: a panel's OnResize or a hidden
// child's OnExit may free the group, a panel or child still to come, the
// panel, or the form.
namespace {

// A group of three panels, each holding a panel of its own (a child the
// arrangement resizes).
TAdvPanelGroup* MakeArrangedGroup(TForm* F) {
    auto* g = Create<TAdvPanelGroup>(F);
    g->SetBounds(10, 10, 220, 320);
    g->SetParent(F);
    for (int i = 0; i < 3; ++i) {
        TCustomAdvPanel* p = g->AddPanel();
        p->SetCollapsDelay(0);
        auto* inner = Create<TPanel>(F);
        inner->SetBounds(4, 30, 80, 20);
        inner->SetParent(p);
    }
    return g;
}

// The panel first in the group's arrangement (by position).
TCustomAdvPanel* TopPanel(TAdvPanelGroup* G) {
    TCustomAdvPanel* top = G->GetPanel(0);
    for (int i = 1; i < G->PanelCount(); ++i)
        if (G->GetPanel(i)->GetTop() < top->GetTop()) top = G->GetPanel(i);
    return top;
}

TCustomAdvPanel* NextPanel(TAdvPanelGroup* G, TCustomAdvPanel* After) {
    TCustomAdvPanel* next = nullptr;
    for (int i = 0; i < G->PanelCount(); ++i) {
        TCustomAdvPanel* p = G->GetPanel(i);
        if (p->GetTop() > After->GetTop() && (!next || p->GetTop() < next->GetTop())) next = p;
    }
    return next;
}

// A panel that hides its children as it collapses: two edits below the
// caption bar, the first to have the focus.
TCustomAdvPanel* MakeHidingPanel(TForm* F) {
    auto* p = Create<TAdvPanel>(F);
    p->SetBounds(10, 10, 200, 160);
    p->SetParent(F);
    p->SetCollapsDelay(0);
    p->SetCollapsSteps(0);
    p->SetAutoHideChildren(true);
    p->GetPanelCaption()->SetVisible(true);
    for (int i = 0; i < 2; ++i) {
        auto* e = Create<TEdit>(F);
        e->SetBounds(10, 40 + 30 * i, 100, 20);
        e->SetParent(p);
    }
    return p;
}

std::vector<VictimCase> OtherObjectCases() {
    enum TVictim { vGroup, vNextPanel, vForm };
    struct Arrangement {
        const char* Name;
        TVictim Victim;
        bool InnerPanel;  // the top panel's own child panel fires OnResize
        void (*Drive)(TAdvPanelGroup* G);
    };
    static const Arrangement arrangements[] = {
        {"PanelGroupPaddingFreedByAPanelsOnResize", vGroup, false, [](TAdvPanelGroup* g) { g->SetHorzPadding(20); }},
        {"PanelGroupPaddingNextPanelFreedByAPanelsOnResize", vNextPanel, false,
         [](TAdvPanelGroup* g) { g->SetHorzPadding(20); }},
        {"PanelGroupPaddingFormFreedByAPanelsOnResize", vForm, false, [](TAdvPanelGroup* g) { g->SetHorzPadding(20); }},
        {"PanelGroupResizedFreedByAPanelsOnResize", vGroup, false, [](TAdvPanelGroup* g) { g->SetWidth(260); }},
        {"PanelGroupHorizontalFreedByAPanelsOnResize", vGroup, false,
         [](TAdvPanelGroup* g) { g->SetGroupStyle(AdvPanel::gsHorizontal); }},
        // Each arrangement also nudges the panels' children.
        {"PanelGroupAddPanelFreedByAPanelsChildsOnResize", vGroup, true, [](TAdvPanelGroup* g) { g->AddPanel(); }},
        {"PanelGroupMovePanelFreedByAPanelsChildsOnResize", vGroup, true, [](TAdvPanelGroup* g) { g->MovePanel(2, 0); }},
        {"PanelGroupFreedByAPanelsChildsOnResize", vGroup, true, [](TAdvPanelGroup* g) { g->SetHorzPadding(20); }},
        {"PanelGroupNextPanelFreedByAPanelsChildsOnResize", vNextPanel, true,
         [](TAdvPanelGroup* g) { g->SetHorzPadding(20); }},
    };
    std::vector<VictimCase> rows;
    for (const Arrangement& a : arrangements)
        rows.push_back({a.Name, [&a](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TAdvPanelGroup* g = MakeArrangedGroup(F);
                            TCustomAdvPanel* top = TopPanel(g);
                            R.Victim = a.Victim == vGroup       ? static_cast<TComponent*>(g)
                                       : a.Victim == vNextPanel ? static_cast<TComponent*>(NextPanel(g, top))
                                                                : F;
                            TControl* fires = top;
                            if (a.InnerPanel)
                                for (int i = 0; i < top->GetControlCount(); ++i)
                                    if (auto* inner = dynamic_cast<TPanel*>(top->GetControl(i))) fires = inner;
                            return [g, fires, &a, &R] {
                                fires->OnResize = TNotifyEvent(&R, &TVictimFreer::Notify);
                                a.Drive(g);
                            };
                        }});
    // Loading the panels' places sizes each panel: the loaded panel's
    // OnResize frees it, the group or the panel still to load.
    enum TLoadVictim { lvPanel, lvGroup, lvNext };
    static const std::pair<const char*, TLoadVictim> loads[] = {
        {"PanelGroupLoadPositionsPanelFreedByItsOnResize", lvPanel},
        {"PanelGroupLoadPositionsFreedByAPanelsOnResize", lvGroup},
        {"PanelGroupLoadPositionsNextPanelFreedByAPanelsOnResize", lvNext},
    };
    for (const auto& load : loads)
        rows.push_back({load.first, [victim = load.second](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TAdvPanelGroup* g = MakeArrangedGroup(F);
                            auto dir = std::make_shared<TempDir>();
                            g->GetPosition()->SetLocation(AdvPanel::clInifile);
                            g->GetPosition()->SetKey(dir->File(L"places.ini"));
                            TIniFile ini(dir->File(L"places.ini"));
                            for (int i = 0; i < g->PanelCount(); ++i) {
                                g->GetPanel(i)->SetName(L"Place" + IntToStr(i));
                                ini.WriteInteger(L"Place" + IntToStr(i), L"Height", 90 + i);
                            }
                            TCustomAdvPanel* first = g->GetPanel(0);
                            R.Victim = victim == lvPanel   ? static_cast<TComponent*>(first)
                                       : victim == lvGroup ? static_cast<TComponent*>(g)
                                                           : g->GetPanel(1);
                            return [g, first, dir, &R] {
                                first->OnResize = TNotifyEvent(&R, &TVictimFreer::Notify);
                                g->LoadPanelPositions();
                            };
                        }});
    // Collapsing hides the children: the focused edit's OnExit frees the
    // panel or the form.
    for (bool form : {false, true}) {
        rows.push_back({form ? "PanelCollapseFormFreedByTheFocusedChildsOnExit" : "PanelCollapseFreedByTheFocusedChildsOnExit",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TCustomAdvPanel* p = MakeHidingPanel(F);
                            TEdit* focused = nullptr;
                            for (int i = 0; i < p->GetControlCount() && !focused; ++i)
                                focused = dynamic_cast<TEdit*>(p->GetControl(i));
                            R.Victim = form ? static_cast<TComponent*>(F) : p;
                            return [p, focused, &R] {
                                focused->SetFocus();
                                PumpPending();
                                focused->OnExit = TNotifyEvent(&R, &TVictimFreer::Notify);
                                p->SetCollaps(true);
                            };
                        }});
    }
    // A styler's new style reaches its panels one by one: a panel taking the
    // new font hands it to its children, and a child's OnCanResize frees
    // the panel, the styler or the form.
    enum TStyled { sPanel, sStyler, sForm };
    for (TStyled victim : {sPanel, sStyler, sForm}) {
        static const char* const names[] = {"PanelStyledFreedByAChildsOnCanResize",
                                            "PanelsStylerFreedByAChildsOnCanResize",
                                            "PanelStyledFormFreedByAChildsOnCanResize"};
        rows.push_back({names[victim], [victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* styler = Create<TAdvPanelStyler>(F);
                            TCustomAdvPanel* first = nullptr;
                            TEdit* edit = nullptr;
                            for (int i = 0; i < 2; ++i) {
                                TCustomAdvPanel* p = MakeHidingPanel(F);
                                p->SetLeft(10 + 220 * i);
                                p->SetStyler(styler);
                                if (!first) first = p;
                            }
                            for (int i = 0; i < first->GetControlCount() && !edit; ++i)
                                edit = dynamic_cast<TEdit*>(first->GetControl(i));
                            R.Victim = victim == sPanel ? static_cast<TComponent*>(first)
                                       : victim == sStyler ? static_cast<TComponent*>(styler)
                                                           : F;
                            return [styler, edit, &R] {
                                edit->OnCanResize = TCanResizeEvent(&R, &TVictimFreer::CanResize);
                                styler->SetComponentStyle(tsOffice2010Black);
                            };
                        }});
    }
    return rows;
}

TEST(FreeFromEvents, AnotherObjectsHandlerFreesTheGroupThePanelOrTheForm) {
    RegisterOfficeClasses();
    RunVictimCases(OtherObjectCases());
}

}  // namespace

// A group's new panel takes the default panel's settings and its place, each
// step sizing or realigning it and the group, which runs the handlers of the
// group's children (the scroll bar's, the other panels' and theirs). One
// that frees the new panel, the group or the form, at any of those calls,
// ends the adding: no panel is handed back that went, and the group lists
// none that went.
namespace {

// A panel taking a set of settings realigns its children as its borders
// change, then takes their height, width and hint: a child's OnCanResize
// that frees the panel or the form, at any of its calls, ends it there, and
// the panel says so.
TEST(FreeFromEvents, AssigningSettingsStopsWhereAChildsOnCanResizeFreesThePanelOrTheForm) {
    RegisterOfficeClasses();
    for (bool freeForm : {false, true})
        for (int at = 1;; ++at) {
            const std::string label =
                std::string(freeForm ? "the form" : "the panel") + " freed at call " + std::to_string(at);
            SCOPED_TRACE(label);
            TFaultingHeapScope faulting(label.c_str());
            TForm* form = CreateNew<TForm>(nullptr);
            form->SetBounds(300, 160, 520, 380);
            auto* panel = Create<TAdvPanel>(form);
            panel->SetBounds(10, 10, 200, 160);
            panel->SetParent(form);
            auto* child = Create<TPanel>(form);
            child->SetAlign(alClient);
            child->SetParent(panel);
            TAdvPanelSettings settings;
            settings.SetBorderWidth(4);
            settings.SetBevelWidth(3);
            settings.SetHeight(150);
            settings.SetWidth(240);
            settings.SetHint(L"settled");
            TNthCallFreer freer;
            freer.At = at;
            freer.Victim = [&]() -> TComponent* { return freeForm ? static_cast<TComponent*>(form) : panel; };
            child->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
            TFreeGuard formAlive(form), panelAlive(panel);
            const bool whole = panel->AssignSettings(&settings);
            freer.At = -1;
            const bool done = freer.Calls < at;
            EXPECT_EQ(whole, done);
            EXPECT_EQ(panelAlive.Freed(), !done);
            if (done) {
                EXPECT_EQ(panel->GetHeight(), 150);
                EXPECT_EQ(panel->GetWidth(), 240);
                EXPECT_EQ(panel->GetHint(), L"settled");
            }
            if (!formAlive.Freed()) delete form;
            if (done) break;
            ASSERT_LT(at, 100) << "the settings never end their handler calls";
        }
}

// A panel copying another takes its borders, caption, size and font, each
// realigning its children: a client-aligned child's OnCanResize that frees
// the panel, the source or the form, at any of its calls, ends the copy
// there, and the panel says so.
TEST(FreeFromEvents, CopyingAPanelStopsWhereAChildsOnCanResizeFreesThePanelTheSourceOrTheForm) {
    RegisterOfficeClasses();
    enum TVictim { vPanel, vSource, vForm };
    static const char* const victims[] = {"the panel", "the source", "the form"};
    for (TVictim victim : {vPanel, vSource, vForm})
        for (int at = 1;; ++at) {
            const std::string label = std::string(victims[victim]) + " freed at call " + std::to_string(at);
            SCOPED_TRACE(label);
            TFaultingHeapScope faulting(label.c_str());
            TForm* form = CreateNew<TForm>(nullptr);
            form->SetBounds(300, 160, 520, 380);
            auto* source = Create<TAdvPanel>(form);
            source->SetBounds(260, 10, 240, 150);
            source->SetBevelInner(bvLowered);
            source->SetBevelOuter(bvRaised);
            source->SetBevelWidth(3);
            source->GetPanelCaption()->SetVisible(true);
            source->GetPanelCaption()->SetHeight(24);
            source->SetHint(L"copied");
            source->SetParent(form);
            auto* panel = Create<TAdvPanel>(form);
            panel->SetBounds(10, 10, 200, 160);
            panel->SetParent(form);
            auto* child = Create<TPanel>(form);
            child->SetAlign(alClient);
            child->SetParent(panel);
            TNthCallFreer freer;
            freer.At = at;
            freer.Victim = [&]() -> TComponent* {
                return victim == vForm ? static_cast<TComponent*>(form) : victim == vSource ? source : panel;
            };
            child->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
            TFreeGuard formAlive(form), panelAlive(panel), sourceAlive(source);
            const bool whole = panel->AssignPanel(source);
            freer.At = -1;
            const bool done = freer.Calls < at;
            EXPECT_EQ(whole, done);
            EXPECT_EQ(done, !freer.Freed);
            if (done) {
                EXPECT_EQ(panel->GetHeight(), 150);
                EXPECT_EQ(panel->GetBevelWidth(), 3);
                EXPECT_EQ(panel->GetHint(), L"copied");
            }
            if (!formAlive.Freed()) {
                for (int i = 0; i < form->GetControlCount(); ++i)
                    ASSERT_FALSE(faultingheap::IsFreedBlock(form->GetControl(i))) << i;
                if (!panelAlive.Freed()) {
                    child->OnCanResize = nullptr;
                    EXPECT_EQ(child->GetParent(), panel);
                    RenderControl(panel);
                }
                delete form;
            }
            PumpPending();
            if (done) break;
            ASSERT_LT(at, 100) << "the copy never ends its handler calls";
        }
}

TEST(FreeFromEvents, AddingAPanelStopsWhereAChildsOnCanResizeFreesItTheGroupOrTheForm) {
    RegisterOfficeClasses();
    enum TVictim { vNewPanel, vGroup, vForm };
    static const char* const victims[] = {"the new panel", "the group", "the form"};
    for (bool insert : {false, true})
        for (TVictim victim : {vNewPanel, vGroup, vForm})
            for (int at = 1;; ++at) {
                const std::string label = std::string(insert ? "InsertPanel, " : "AddPanel, ") + victims[victim] +
                                          " freed at call " + std::to_string(at);
                SCOPED_TRACE(label);
                TFaultingHeapScope faulting(label.c_str());
                TForm* form = CreateNew<TForm>(nullptr);
                form->SetBounds(300, 160, 520, 380);
                TAdvPanelGroup* g = MakeArrangedGroup(form);
                PumpPending();
                std::vector<TControl*> bound{g->GetScrollBar()};
                std::vector<TCustomAdvPanel*> before;
                for (int i = 0; i < g->PanelCount(); ++i) {
                    TCustomAdvPanel* p = g->GetPanel(i);
                    before.push_back(p);
                    bound.push_back(p);
                    for (int c = 0; c < p->GetControlCount(); ++c) bound.push_back(p->GetControl(c));
                }
                TNthCallFreer freer;
                freer.At = at;
                freer.Victim = [&]() -> TComponent* {
                    if (victim == vForm) return form;
                    if (victim == vGroup) return g;
                    for (int i = 0; i < g->ComponentCount(); ++i)
                        if (auto* p = dynamic_cast<TCustomAdvPanel*>(g->Components(i));
                            p && std::find(before.begin(), before.end(), p) == before.end())
                            return p;
                    return nullptr;
                };
                for (TControl* c : bound) c->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
                TFreeGuard formAlive(form), groupAlive(g);
                TCustomAdvPanel* added = insert ? g->InsertPanel(1) : g->AddPanel();
                freer.At = -1;  // what follows the adding frees nothing
                const bool done = freer.Calls < at;
                PumpPending();
                if (freer.Freed) EXPECT_EQ(added, nullptr);
                if (done) {
                    EXPECT_NE(added, nullptr);
                    EXPECT_FALSE(freer.Freed);
                }
                if (!groupAlive.Freed()) {
                    EXPECT_EQ(g->PanelCount(), added ? 4 : 3);
                    for (int i = 0; i < g->PanelCount(); ++i) {
                        EXPECT_FALSE(faultingheap::IsFreedBlock(g->GetPanel(i))) << i;
                        EXPECT_EQ(g->GetPanel(i)->GetParent(), g) << i;
                    }
                    for (TControl* c : bound) c->OnCanResize = nullptr;
                    // The group goes on with what it lists.
                    g->UpdateGroup();
                    g->MovePanel(g->PanelCount() - 1, 0);
                    SendMouse(form, WM_MOUSEMOVE, 40, 40);
                    PumpPending();
                }
                if (!formAlive.Freed()) delete form;
                PumpPending();
                if (done) break;
                ASSERT_LT(at, 200) << "the adding never ends its handler calls";
            }
}

}  // namespace

// Every ribbon control may be freed by a handler of one of its own events (a
// tab click closing the window, a scroll button rebuilding the form):
// the control's dispatch must touch nothing of itself afterwards. Each row
// frees one control from one event, on the faulting heap (FaultingHeap.h),
// so a dispatch that reads or writes the freed object stops there. After the
// free the form goes on getting messages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdvDockPanel.h"
#include "AdvGlowButton.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvScrollButtons.h"
#include "AdvToolBar.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "RibbonClasses.h"
#include "StdCtrls.h"
#include "ExtCtrls.h"
#include "FreeingHandler.h"
#include "Lists.h"
#include "TestSupport.h"
#include "VictimFreer.h"
#include "WindowTest.h"

using namespace testsupport;
using namespace testsupport::freeing;

namespace {

TAdvToolBarPager* MakePager(TForm* F, TFreeingHandler& H) {
    // Made as the form reader makes it: the tabs are measured once it is loaded.
    auto* p = Place<TAdvToolBarPager>(F, H, 420, 150);
    p->Loading();
    for (const wchar_t* caption : {L"Home", L"View", L"Tools"}) p->AddAdvPage(caption);
    p->SetActivePageIndex(0);
    p->Loaded();
    return p;
}

void ClickTab(TForm* F, TControl* C, int Index, UINT Down = WM_LBUTTONDOWN, UINT Up = WM_LBUTTONUP,
              WPARAM Keys = MK_LBUTTON) {
    auto* p = static_cast<TAdvToolBarPager*>(C);
    TPoint t = Centre(p->GetTabRect(Index));
    ClickAt(F, p, t.X, t.Y, Down, Up, Keys);
}

// Passes the caption layer's text paint on to a row's freeing handler, once
// armed: the layer's first paint, when it shows, is not the one driven.
struct TTextPaintForwarder : TObject {
    TFreeingHandler* Handler = nullptr;
    bool Armed = false;
    void TextPaint(TObject* Sender, const String&, bool&, TRect) {
        if (Armed) Handler->Notify(Sender);
    }
};
TTextPaintForwarder TextPaintForwarder;

// A quick access toolbar, which lives only on a pager (the pager named Host,
// the toolbar FreeMe, both the form's).
TAdvQuickAccessToolBar* MakeHostedQuickAccessToolBar(TForm* F, TFreeingHandler& H) {
    auto* pager = Create<TAdvToolBarPager>(F);
    pager->SetName(L"Host");
    pager->SetBounds(20, 20, 420, 150);
    pager->SetParent(F);
    auto* q = Create<TAdvQuickAccessToolBar>(F);
    q->SetName(L"FreeMe");
    q->SetParent(pager);
    q->SetBounds(4, 2, 200, 26);
    H.Size = sizeof(TAdvQuickAccessToolBar);
    return q;
}

// A page of a pager (the pager named Host, the page FreeMe, both the
// form's), made active.
TAdvPage* MakeHostedPage(TForm* F, TFreeingHandler& H) {
    auto* pager = Create<TAdvToolBarPager>(F);
    pager->SetName(L"Host");
    pager->SetBounds(20, 20, 420, 150);
    pager->SetParent(F);
    auto* page = Create<TAdvPage>(F);
    page->SetName(L"FreeMe");
    page->SetCaption(L"Home");
    page->SetAdvToolBarPager(pager);
    pager->SetActivePageIndex(0);
    H.Size = sizeof(TAdvPage);
    return page;
}

// The first page of a pager made by MakePager (the active one): taken out
// of its pager, its next page's change handlers run.
TAdvPage* FirstPage(TControl* C) { return static_cast<TAdvToolBarPager*>(C)->GetAdvPages(0); }

// A second pager (named Host, dropped once the row is done) for a page to
// move to.
TAdvToolBarPager* OtherPager(TForm* F) {
    auto* other = Create<TAdvToolBarPager>(F);
    other->SetName(L"Host");
    other->SetBounds(20, 180, 420, 30);
    other->SetParent(F);
    return other;
}

std::vector<FreeCase> Cases() {
    return {
        {"PagerOnTabClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabClick = TTabClickEvent(&H, &TFreeingHandler::Index);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"PagerOnChanging",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChanging = TTabChangingEvent(&H, &TFreeingHandler::Changing);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"PagerOnChange",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"PagerOnTabChanged",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabChanged = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 2); }},
        {"PagerOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"PagerOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 1); }},
        {"PagerOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return p;
         },
         [](TForm* F, TControl* C) { ClickTab(F, C, 2); }},
        // The pager's own buttons raise its events from their handlers: the
        // freed pager takes the pressed button with it.
        {"PagerOnHelpClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetShowHelpButton(true);
             p->OnHelpClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             TAdvGlowButton* b = static_cast<TAdvToolBarPager*>(C)->GetHelpButton();
             ASSERT_NE(nullptr, b);
             ClickAt(F, b, b->GetWidth() / 2, b->GetHeight() / 2);
         }},
        {"PagerOnCollaps",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetShowExpandCollapsButton(true);
             p->OnCollaps = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             TAdvGlowButton* b = static_cast<TAdvToolBarPager*>(C)->GetExpandCollapsButton();
             ASSERT_NE(nullptr, b);
             ClickAt(F, b, b->GetWidth() / 2, b->GetHeight() / 2);
         }},
        {"PagerOnExpand",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->SetShowExpandCollapsButton(true);
             p->Collaps();
             p->OnExpand = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) {
             TAdvGlowButton* b = static_cast<TAdvToolBarPager*>(C)->GetExpandCollapsButton();
             ASSERT_NE(nullptr, b);
             ClickAt(F, b, b->GetWidth() / 2, b->GetHeight() / 2);
         }},
        {"ScrollButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPageScrollButton>(F, H, 20, 20);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 5, 5); }},
        {"ScrollButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPageScrollButton>(F, H, 20, 20);
             b->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 5, 5); }},
        {"QuickAccessToolBarOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* q = MakeHostedQuickAccessToolBar(F, H);
             q->OnMouseDown = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return q;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 60, 10);
             DropHost(F);
         }},
        {"QuickAccessToolBarOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* q = MakeHostedQuickAccessToolBar(F, H);
             q->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return q;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 60, 10);
             DropHost(F);
         }},
        {"QuickAccessToolBarOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* q = MakeHostedQuickAccessToolBar(F, H);
             q->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return q;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 60, 10);
             DropHost(F);
         }},
        {"PageOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* page = MakeHostedPage(F, H);
             page->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return page;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 30, 30);
             DropHost(F);
         }},
        {"PageOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* page = MakeHostedPage(F, H);
             page->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return page;
         },
         [](TForm* F, TControl* C) {
             ClickAt(F, static_cast<TWinControl*>(C), 30, 30);
             DropHost(F);
         }},
        {"GlowMenuButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowMenuButton>(F, H, 60, 30);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 10, 10); }},
        {"GlowMenuButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowMenuButton>(F, H, 60, 30);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 10, 10); }},
        {"ScrollButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPageScrollButton>(F, H, 20, 20);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 5, 5); }},
        {"VistaButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvVistaButton>(F, H, 20, 20);
             b->OnClick = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return b;
         },
         [](TForm* F, TControl*) { ClickAt(F, F, 15, 15); }},
        {"VistaButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvVistaButton>(F, H, 20, 20);
             b->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return b;
         },
         [](TForm* F, TControl*) { ClickAt(F, F, 15, 15); }},
        {"CaptionLayerOnDoubleClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* l = Place<TCaptionLayer>(F, H, 200, 24);
             l->OnDoubleClick = TCaptionLayerDoubleClick(&H, &TFreeingHandler::Point);
             return l;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 50, 12, WM_LBUTTONDBLCLK); }},
        {"CaptionLayerOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* l = Place<TCaptionLayer>(F, H, 200, 24);
             l->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return l;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 50, 12); }},
        {"CaptionLayerOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* l = Place<TCaptionLayer>(F, H, 200, 24);
             l->OnMouseUp = TMouseEvent(&H, &TFreeingHandler::Mouse);
             return l;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 50, 12); }},
        {"PagerOnChangeByKey",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) {
             SendMessageW(static_cast<TWinControl*>(C)->GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
         }},
        {"PagerOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return p;
         },
         [](TForm*, TControl* C) {
             static_cast<TWinControl*>(C)->SetFocus();
             PressKey(VK_F2);
         }},
        // With no control of the form active, the form activated again (as
        // when another program had the activation and gives it back) gives
        // the focus to its first control, the pager, while the messages are
        // pumped: its enter handler frees it before the row drives it.
        {"PagerOnEnterWhenItsFormIsActivatedAgain",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             F->SetActiveControl(nullptr);
             PostMessageW(F->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
             return p;
         },
         FocusThenLeave},
        {"PagerOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnEnter = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         FocusThenLeave},
        {"PagerOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnExit = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         FocusThenLeave},
        {"ScrollButtonOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvPageScrollButton>(F, H, 20, 20);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, static_cast<TWinControl*>(C), 5, 5); }},
        // Taking the active page out of its pager selects the next page:
        // that page change's handlers may free the pager (and its pages).
        {"PagerOnChangeWhenItsActivePageIsRemoved",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvToolBarPager*>(C)->RemoveAdvPage(FirstPage(C)); }},
        {"PagerOnChangingWhenItsActivePageIsRemoved",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChanging = TTabChangingEvent(&H, &TFreeingHandler::Changing);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvToolBarPager*>(C)->RemoveAdvPage(FirstPage(C)); }},
        {"PagerOnTabChangedWhenItsActivePageIsRemoved",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabChanged = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { static_cast<TAdvToolBarPager*>(C)->RemoveAdvPage(FirstPage(C)); }},
        {"PagerOnChangeWhenItsActivePageIsDeleted",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { delete FirstPage(C); }},
        {"PagerOnChangingWhenItsActivePageIsDeleted",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChanging = TTabChangingEvent(&H, &TFreeingHandler::Changing);
             return p;
         },
         [](TForm*, TControl* C) { delete FirstPage(C); }},
        {"PagerOnTabChangedWhenItsActivePageIsDeleted",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnTabChanged = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm*, TControl* C) { delete FirstPage(C); }},
        {"PagerOnChangeWhenItsActivePageLeavesForTheForm",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             return p;
         },
         [](TForm* F, TControl* C) { FirstPage(C)->SetParent(F); }},
        {"PagerOnChangeWhenItsActivePageMovesToAnotherPager",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             OtherPager(F);
             return p;
         },
         [](TForm* F, TControl* C) {
             FirstPage(C)->SetParent(static_cast<TAdvToolBarPager*>(F->FindComponent(L"Host")));
             DropHost(F);
         }},
        {"PagerOnChangeWhenAnotherPagerTakesItsActivePage",
         [](TForm* F, TFreeingHandler& H) {
             auto* p = MakePager(F, H);
             p->OnChange = TNotifyEvent(&H, &TFreeingHandler::Notify);
             OtherPager(F);
             return p;
         },
         [](TForm* F, TControl* C) {
             static_cast<TAdvToolBarPager*>(F->FindComponent(L"Host"))->AddAdvPage(FirstPage(C));
             DropHost(F);
         }},
        {"CaptionLayerOnTextPaint",
         [](TForm* F, TFreeingHandler& H) {
             auto* l = Place<TCaptionLayer>(F, H, 200, 24);
             l->SetText(L"Caption");
             TextPaintForwarder.Handler = &H;
             l->OnTextPaint = TCaptionLayerTextPaint(&TextPaintForwarder, &TTextPaintForwarder::TextPaint);
             return l;
         },
         [](TForm*, TControl* C) {
             TextPaintForwarder.Armed = true;
             PaintNow(C);
             TextPaintForwarder.Armed = false;
         }},
    };
}

TEST(FreeFromEvents, EachRibbonControlFreedFromEachOfItsEvents) {
    RegisterRibbonClasses();
    ShownForm shown(460, 220, 600, 400);
    RunFreeCases(shown, Cases());
}

// The pager watches its form's messages; a handler of the form that frees
// the pager (here the form's OnResize, inside the WM_SIZE that the pager's
// hooks pass on) must not have the hook go on with the freed pager. The
// freed memory is scribbled over. Also with the MDI buttons' hook,
// which sees the WM_WINDOWPOSCHANGED around that WM_SIZE. On the faulting
// heap a touch of the freed pager stops at once; off it (the heap off) the
// freed memory is scribbled over instead.
struct TPagerFreer : TObject {
    TAdvToolBarPager* Pager = nullptr;
    int Calls = 0;
    void Resized(TObject*) {
        if (!Pager || ++Calls > 1) return;
        auto* block = reinterpret_cast<char*>(dynamic_cast<void*>(Pager));
        delete Pager;
        Pager = nullptr;
        if (faultingheap::IsOn()) return;
        // A block this large is not handed out again at once: its fields are
        // scribbled over in place (past the heap's own bookkeeping at its
        // start), so that a hook going on with it reads garbage.
        // Each word a different address nowhere mapped, so that a list's
        // begin and end differ and walking it faults.
        auto* words = reinterpret_cast<uintptr_t*>(block + 64);
        for (size_t i = 0; i < (sizeof(TAdvToolBarPager) - 64) / sizeof(uintptr_t); ++i)
            words[i] = static_cast<uintptr_t>(0xA5000000u) + i * 64;
    }
};

// Faults inside a window procedure are swallowed on their way out of the
// system's dispatch: they are counted where they happen.
int AccessViolations = 0;
LONG CALLBACK CountAccessViolations(EXCEPTION_POINTERS* Info) {
    if (Info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++AccessViolations;
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(FreeFromEvents, PagerFreedByItsFormsResizeHandler) {
    RegisterRibbonClasses();
    for (bool mdiButtons : {false, true}) {
        SCOPED_TRACE(mdiButtons);
        ShownForm shown(460, 220, 600, 400);
        TFaultingHeapScope faulting;
        TFreeingHandler unused;
        auto* pager = MakePager(shown.Form, unused);
        if (mdiButtons) pager->SetAutoMDIButtons(true);
        PumpPending();
        TPagerFreer freer;
        freer.Pager = pager;
        shown.Form->OnResize = TNotifyEvent(&freer, &TPagerFreer::Resized);
        AccessViolations = 0;
        PVOID counter = AddVectoredExceptionHandler(1, CountAccessViolations);
        SetWindowPos(shown.Form->GetHandle(), nullptr, 0, 0, 520, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        RemoveVectoredExceptionHandler(counter);
        EXPECT_EQ(AccessViolations, 0);
        EXPECT_EQ(freer.Calls, 1);
        EXPECT_TRUE(Gone(shown.Form));
        shown.Form->OnResize = nullptr;
        // The form goes on without it.
        SetWindowPos(shown.Form->GetHandle(), nullptr, 0, 0, 480, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
    }
}

}  // namespace

namespace {

// Frees the form it is given from whichever page-change event calls it
// first.
struct TFormFreer : TObject {
    TForm* Form = nullptr;
    int Calls = 0;
    void Free() {
        if (++Calls > 1 || !Form) return;
        TForm* form = Form;
        Form = nullptr;
        delete form;
    }
    void Notify(TObject*) { Free(); }
    void Changing(TObject*, int, int, bool&) { Free(); }
};

// The pager's page-change handlers may free the whole form that holds it
// (a plain form or a toolbar form) while its active page is taken out or
// deleted: the page, its pager and the form go, and nothing of them is
// touched after. The pages are the form's, as the form reader makes them, or
// the pager's, as AddAdvPage makes them.
TEST(FreeFromEvents, FormFreedByAPageChangeWhileItsActivePageLeaves) {
    RegisterRibbonClasses();
    for (bool toolBarForm : {false, true})
        for (bool formOwnsPages : {false, true})
            for (int event = 0; event < 3; ++event)
                for (bool deleted : {false, true}) {
                    std::string label = std::string(toolBarForm ? "toolbar form" : "form") +
                                        (formOwnsPages ? ", its pages" : ", the pager's pages") +
                                        (event == 0 ? ", OnChanging" : event == 1 ? ", OnChange" : ", OnTabChanged") +
                                        (deleted ? ", page deleted" : ", page removed");
                    SCOPED_TRACE(label);
                    TFaultingHeapScope faulting(label.c_str());
                    TForm* form = toolBarForm ? CreateNew<TAdvToolBarForm>(nullptr) : CreateNew<TForm>(nullptr);
                    form->SetBounds(460, 220, 600, 400);
                    form->Show();
                    auto* pager = Create<TAdvToolBarPager>(form);
                    pager->SetParent(form);
                    pager->SetBounds(10, 10, 420, 150);
                    pager->Loading();
                    for (const wchar_t* caption : {L"Home", L"View", L"Tools"}) {
                        auto* page = Create<TAdvPage>(formOwnsPages ? static_cast<TComponent*>(form) : pager);
                        page->SetCaption(caption);
                        page->SetAdvToolBarPager(pager);
                    }
                    pager->SetActivePageIndex(0);
                    pager->Loaded();
                    PumpPending();
                    TFormFreer freer;
                    freer.Form = form;
                    if (event == 0) pager->OnChanging = TTabChangingEvent(&freer, &TFormFreer::Changing);
                    if (event == 1) pager->OnChange = TNotifyEvent(&freer, &TFormFreer::Notify);
                    if (event == 2) pager->OnTabChanged = TNotifyEvent(&freer, &TFormFreer::Notify);
                    TFreeGuard formAlive(form);
                    TAdvPage* active = pager->GetAdvPages(0);
                    if (deleted)
                        delete active;
                    else
                        pager->RemoveAdvPage(active);
                    PumpPending();
                    EXPECT_EQ(1, freer.Calls);
                    EXPECT_TRUE(formAlive.Freed());
                    if (!formAlive.Freed()) delete form;
                    PumpPending();
                }
}

}  // namespace

namespace {

// Frees the pager it is given from its OnEnter.
struct TPagerEnterFreer : TObject {
    TAdvToolBarPager* Pager = nullptr;
    int Calls = 0;
    void Enter(TObject*) {
        if (++Calls > 1 || !Pager) return;
        TAdvToolBarPager* pager = Pager;
        Pager = nullptr;
        delete pager;
    }
};

// A minimized ribbon's page opens in its floating window, which takes the
// focus as it shows: the pager's OnEnter that frees the pager frees the
// window from inside its own showing. Neither is touched after, and no
// refused hide reaches the application.
TEST(FreeFromEvents, PagerFreedFromItsOnEnterWhileItsFloatingRibbonShows) {
    RegisterRibbonClasses();
    ShownForm shown(460, 220, 600, 400);
    shown.Raise();
    TFaultingHeapScope faulting("floating ribbon shown");
    TFreeingHandler unused;
    auto* pager = MakePager(shown.Form, unused);
    auto* group = Create<TAdvToolBar>(shown.Form);
    group->SetBounds(3, 3, 140, 80);
    group->SetParent(pager->GetAdvPages(0));
    pager->Collaps();
    PumpPending();
    TPagerEnterFreer freer;
    freer.Pager = pager;
    pager->OnEnter = TNotifyEvent(&freer, &TPagerEnterFreer::Enter);
    TFreeGuard alive(pager);
    pager->ShowFloatingRibbon();
    PumpPending();
    EXPECT_GE(freer.Calls, 1);
    EXPECT_TRUE(alive.Freed());
    if (!alive.Freed()) delete pager;
    SendMouse(shown.Form, WM_MOUSEMOVE, 40, 40);
    PumpPending();
}

}  // namespace

namespace {

// Frees what it is given from the first resize that calls it.
struct TResizeFreer : TObject {
    TComponent* Victim = nullptr;
    int Calls = 0;
    void Resized(TObject*) {
        if (++Calls > 1 || !Victim) return;
        TComponent* victim = Victim;
        Victim = nullptr;
        delete victim;
    }
};

// A styler's new style gives each of its pagers the style family's flags,
// which resize the pager: the first pager's OnResize may free that pager,
// the other pager told after it, or the form that owns them both and the
// styler. The styler tells only the pagers that live and stops once it is
// gone itself, whether the style changes or the styler is linked.
TEST(FreeFromEvents, StylerChangeGoesOnOnlyOverWhatLivesOnceAPagersResizeFrees) {
    RegisterRibbonClasses();
    for (bool linking : {false, true})
        for (int victim = 0; victim < 3; ++victim) {
            std::string label = std::string(linking ? "styler linked" : "style changed") +
                                (victim == 0 ? ", the pager freed" : victim == 1 ? ", the other pager freed" : ", the form freed");
            SCOPED_TRACE(label);
            TFaultingHeapScope faulting(label.c_str());
            TForm* form = CreateNew<TForm>(nullptr);
            form->SetBounds(460, 220, 600, 400);
            form->Show();
            auto* styler = Create<TAdvToolBarOfficeStyler>(form);
            TAdvToolBarPager* pagers[2];
            for (int i = 0; i < 2; ++i) {
                pagers[i] = Create<TAdvToolBarPager>(form);
                pagers[i]->SetName(String(L"Pager") + std::to_wstring(i));
                pagers[i]->SetParent(form);
                pagers[i]->SetBounds(10, 10 + 160 * i, 420, 150);
                pagers[i]->AddAdvPage(L"Home");
                if (!linking || i == 0) pagers[i]->SetToolBarStyler(styler);
            }
            PumpPending();
            TResizeFreer freer;
            freer.Victim = victim == 0 ? static_cast<TComponent*>(pagers[0]) : victim == 1 ? static_cast<TComponent*>(pagers[1]) : form;
            pagers[0]->OnResize = TNotifyEvent(&freer, &TResizeFreer::Resized);
            TFreeGuard formAlive(form), victimAlive(freer.Victim);
            // Either way the first pager is told first, the second after it.
            if (linking)
                pagers[1]->SetToolBarStyler(styler);
            else
                styler->SetStyle(bsOffice2007Obsidian);
            PumpPending();
            EXPECT_TRUE(victimAlive.Freed());
            if (!formAlive.Freed()) {
                SendMouse(form, WM_MOUSEMOVE, 40, 40);
                PumpPending();
                delete form;
            }
            PumpPending();
        }
}

}  // namespace

namespace {

// A transparent page scroll button shows its parent behind itself: the
// form's OnPaint run in its paint frees the button, or the form with it, and
// the button's paint stops.
TEST(FreeFromEvents, AScrollButtonsParentPaintFreesTheButtonOrTheForm) {
    RegisterRibbonClasses();
    std::vector<VictimCase> rows;
    for (bool form : {false, true})
        rows.push_back({form ? "ScrollButtonFormFreedByItsOnPaint" : "ScrollButtonFreedByTheFormsOnPaint",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* button = Create<TAdvPageScrollButton>(F);
                            button->SetParent(F);
                            button->SetBounds(10, 10, 20, 40);
                            button->SetTransparent(true);
                            R.Victim = form ? static_cast<TComponent*>(F) : button;
                            return [F, button, &R] {
                                F->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                MemoryBitmap target(button->GetWidth(), button->GetHeight());
                                button->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
                            };
                        }});
    RunVictimCases(rows);
}

// A quick access toolbar on a pager paints the pager behind itself, and the
// pager's graphic children with it: a splitter's OnPaint there frees the
// toolbar or the pager (the toolbar with it), and the toolbar's paint stops.
TEST(FreeFromEvents, AQuickAccessToolBarsPagerPaintFreesTheToolBarOrThePager) {
    RegisterRibbonClasses();
    std::vector<VictimCase> rows;
    for (bool pager : {false, true})
        rows.push_back({pager ? "QuickAccessPagerFreedByItsSplittersOnPaint" : "QuickAccessToolBarFreedByThePagersSplittersOnPaint",
                        [pager](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* host = Create<TAdvToolBarPager>(F);
                            host->SetBounds(20, 20, 420, 150);
                            host->SetParent(F);
                            auto* q = Create<TAdvQuickAccessToolBar>(F);
                            q->SetParent(host);
                            q->SetBounds(4, 2, 200, 26);
                            auto* splitter = Create<TSplitter>(host);
                            splitter->SetAlign(alNone);
                            splitter->SetBounds(60, 4, 10, 10);
                            splitter->SetParent(host);
                            R.Victim = pager ? static_cast<TComponent*>(host) : q;
                            return [splitter, q, &R] {
                                splitter->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                MemoryBitmap target(q->GetWidth(), q->GetHeight());
                                q->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
                            };
                        }});
    RunVictimCases(rows);
}

}  // namespace

namespace {

// A named style, set or read from a style file, tells the controls of each
// value as it goes: the new grip lays the toolbars out again, and a sizing
// handler of a toolbar or of the dock panel frees the styler or the form
// that owns everything, at any of its calls. The style stops there: the
// toolbars and the dock panel that live hold no styler that went, and a
// style file's body is applied to nobody.
TEST(FreeFromEvents, ANamedStyleStopsWhereAToolBarsResizeFreesTheStylerOrTheForm) {
    RegisterRibbonClasses();
    TempDir dir;
    const String file = dir.File(L"luna.txt");
    {
        // A body as the styler writes it, under the name of another style.
        auto* writer = Create<TAdvToolBarOfficeStyler>(nullptr);
        writer->SetStyle(bsOffice2007Obsidian);
        writer->SaveToFile(file);
        delete writer;
        TStringList lines;
        lines.LoadFromFile(file);
        lines.SetStrings(0, L"bsOffice2007Luna");
        lines.SaveToFile(file);
    }
    for (bool fromFile : {false, true})
        for (bool freeForm : {false, true})
            for (int at = 1;; ++at) {
                const std::string label = std::string(fromFile ? "style file, " : "style set, ") +
                                          (freeForm ? "the form" : "the styler") + " freed at call " +
                                          std::to_string(at);
                SCOPED_TRACE(label);
                TFaultingHeapScope faulting(label.c_str());
                TForm* form = CreateNew<TForm>(nullptr);
                form->SetBounds(300, 160, 520, 300);
                auto* styler = Create<TAdvToolBarOfficeStyler>(form);
                // No grip yet: the style's grip makes room for itself.
                styler->SetDragGripStyle(dsNone);
                auto* dock = Create<TAdvDockPanel>(form);
                dock->SetName(L"Dock");
                dock->SetAlign(daTop);
                dock->SetParent(form);
                dock->SetToolBarStyler(styler);
                TAdvToolBar* bars[2];
                for (int i = 0; i < 2; ++i) {
                    bars[i] = Create<TAdvToolBar>(form);
                    bars[i]->SetName(String(L"Bar") + std::to_wstring(i + 1));
                    bars[i]->SetBounds(10 + 160 * i, 0, 150, 26);
                    bars[i]->SetParent(dock);
                    bars[i]->SetToolBarStyler(styler);
                    auto* item = Create<TButton>(form);
                    item->SetBounds(0, 0, 40, 22);
                    item->SetParent(bars[i]);
                }
                form->Show();
                PumpPending();
                TNthCallFreer freer;
                freer.At = at;
                freer.Victim = [&]() -> TComponent* { return freeForm ? static_cast<TComponent*>(form) : styler; };
                // The toolbars' and the dock panel's sizing handlers, in the
                // order the style reaches them.
                for (TAdvToolBar* b : bars) {
                    b->OnResize = TNotifyEvent(&freer, &TNthCallFreer::Notify);
                    b->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
                }
                dock->OnResize = TNotifyEvent(&freer, &TNthCallFreer::Notify);
                TFreeGuard formAlive(form), stylerAlive(styler);
                if (fromFile) {
                    styler->LoadFromFile(file);
                } else {
                    const bool whole = styler->ChangeStyle(bsOffice2007Luna);
                    EXPECT_EQ(whole, !stylerAlive.Freed());
                }
                freer.At = -1;
                const bool done = freer.Calls < at;
                EXPECT_EQ(done, !freer.Freed);
                EXPECT_EQ(done, !stylerAlive.Freed());
                if (done) {
                    EXPECT_EQ(styler->GetStyle(), bsOffice2007Luna);
                }
                if (!formAlive.Freed()) {
                    for (TAdvToolBar* b : bars) {
                        ASSERT_FALSE(faultingheap::IsFreedBlock(b->GetCurrentToolBarStyler()));
                        EXPECT_FALSE(faultingheap::IsFreedBlock(b->GetToolBarStyler()));
                    }
                    ASSERT_FALSE(faultingheap::IsFreedBlock(dock->GetCurrentToolBarStyler()));
                    EXPECT_FALSE(faultingheap::IsFreedBlock(dock->GetToolBarStyler()));
                    for (TAdvToolBar* b : bars) {
                        b->OnResize = nullptr;
                        b->OnCanResize = nullptr;
                    }
                    dock->OnResize = nullptr;
                    // They go on with the styler they hold.
                    RenderControl(dock);
                    SendMouse(form, WM_MOUSEMOVE, 40, 40);
                    PumpPending();
                    delete form;
                }
                PumpPending();
                if (done) break;
                ASSERT_LT(at, 200) << "the style never ends its handler calls";
            }
}

}  // namespace

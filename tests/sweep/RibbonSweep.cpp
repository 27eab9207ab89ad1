// The ribbon library's share of the event sweep: a page, a quick access
// toolbar and a ribbon form are made with the pager that holds them, and
// the library's drivers change pages (by a click, by the program, by the
// keys, a tab's double click), delete the active page, minimize and
// restore the ribbon and open a minimized ribbon's page, press
// the quick access toolbar's customize button and the application button
// with its menu, change the styler, click the caption and help buttons and a
// tab group's header, drag onto the tab row or a ribbon form, type on a
// focused page or quick access toolbar (or on a ribbon form previewing keys)
// and dock-drag either in place.
#include "AdvGlowButton.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvScrollButtons.h"
#include "AdvToolBar.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "RibbonClasses.h"
#include "SweepLibrary.h"
#include "WindowTest.h"

namespace testsupport::sweep {

namespace {

// A pager as the form reader leaves it, on Parent (the form when null) and
// owned by it, with three pages of its owner's (the first active, each with its tab's key tip)
// and a group of two buttons on each of the first two.
TAdvToolBarPager* MakeRibbon(TForm* Form, TForm* Parent, const String& Name) {
    if (Parent) Form = Parent;
    auto* pager = Create<TAdvToolBarPager>(Form);
    pager->SetName(Name);
    pager->SetBounds(10, 10, 460, 150);
    pager->SetParent(Form);
    pager->Loading();
    const wchar_t* const captions[] = {L"Home", L"View", L"Tools"};
    const wchar_t* const tips[] = {L"H", L"V", L"T"};
    for (int i = 0; i < 3; ++i) {
        auto* page = Create<TAdvPage>(Form);
        page->SetName(String(L"Page") + std::to_wstring(i));
        page->SetCaption(captions[i]);
        page->SetShortCutHint(tips[i]);
        page->SetAdvToolBarPager(pager);
        if (i == 2) continue;
        auto* group = Create<TAdvToolBar>(Form);
        group->SetName(String(L"Group") + std::to_wstring(i));
        group->SetCaption(L"Group");
        group->SetBounds(3, 3, 140, 80);
        group->SetParent(page);
        for (int b = 0; b < 2; ++b) {
            auto* button = Create<TAdvGlowButton>(Form);
            button->SetName(String(L"Button") + std::to_wstring(i) + std::to_wstring(b));
            button->SetCaption(L"Button");
            button->SetShortCutHint(String(L"B") + std::to_wstring(b + 1));
            button->SetBounds(2 + 62 * b, 2, 60, 30);
            button->SetParent(group);
        }
    }
    pager->SetActivePageIndex(0);
    pager->Loaded();
    // A styler of the form's for the styler driver, not linked yet (made
    // here: its theme window, placed on the form, realigns the form).
    Create<TAdvToolBarOfficeStyler>(Form)->SetName(L"Styler");
    return pager;
}

// The pager a row's control is, sits on, or holds.
TAdvToolBarPager* PagerOf(TControl* Control) {
    if (auto* pager = dynamic_cast<TAdvToolBarPager*>(Control)) return pager;
    if (auto* pager = dynamic_cast<TAdvToolBarPager*>(Control->GetParent())) return pager;
    if (auto* form = dynamic_cast<TAdvToolBarForm*>(Control))
        for (int i = 0; i < form->GetControlCount(); ++i)
            if (auto* pager = dynamic_cast<TAdvToolBarPager*>(form->GetControl(i))) return pager;
    return nullptr;
}

void ClickTab(TAdvToolBarPager* Pager, int Index, bool Double = false) {
    TRect r = Pager->GetTabRect(Index);
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    TFreeGuard guard(Pager);
    SendMouse(Pager, WM_MOUSEMOVE, x, y);
    if (!guard.Freed()) SendMouse(Pager, Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    if (!guard.Freed()) SendMouse(Pager, WM_LBUTTONUP, x, y);
}

// Ends a menu the system tracks: armed before a press that may open one, so
// that no row waits inside the menu's own loop.
void CALLBACK EndTrackedMenu(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    EndMenu();
}
struct TMenuEnder {
    UINT_PTR Id = SetTimer(nullptr, 0, 50, EndTrackedMenu);
    ~TMenuEnder() { KillTimer(nullptr, Id); }
};

using TGone = std::function<bool()>;

// A part the pager holds that takes the focus and a drag of its own.
bool IsRibbonPart(TControl* Control) {
    return dynamic_cast<TAdvPage*>(Control) || dynamic_cast<TAdvQuickAccessToolBar*>(Control);
}

// A drag of Source begun by the program, moved to To (a screen point) and
// released there, its messages sent to the window holding the capture.
void DragTo(TControl* Source, const TPoint& To, const TGone& Gone) {
    Source->BeginDrag(true);
    for (int i = 0; i < 3 && !Gone(); ++i) {
        HWND capture = GetCapture();
        if (!capture) return;
        POINT p{To.X - 2 + i, To.Y};
        SetCursorPos(p.x, p.y);
        ScreenToClient(capture, &p);
        SendMessageW(capture, i < 2 ? WM_MOUSEMOVE : WM_LBUTTONUP, i < 2 ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    }
}

std::vector<TExtraDriver> Drivers() {
    return {
        {"tab click",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             ClickTab(pager, 1);
             PumpPending();
             if (!Gone()) ClickTab(pager, 0);
             PumpPending();
             if (!Gone()) ClickTab(pager, 0, true);  // the active tab's double click minimizes
             PumpPending();
             if (!Gone()) ClickTab(pager, 0, true);
         }},
        {"page change by program",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             pager->SetActivePageIndex(1);
             if (!Gone()) pager->SelectNextPage(true);
             if (!Gone()) pager->SelectNextPage(false);
             if (!Gone()) pager->SetActivePage(pager->GetAdvPages(0));
         }},
        // The next page takes over, and its change handlers run (a row's
        // own page is not the one deleted: it is the row's control).
        {"active page deleted",
         [](TForm*, TControl* Control, const TGone&, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (pager && pager->GetActivePage() != Control) delete pager->GetActivePage();
         }},
        {"active page removed",
         [](TForm*, TControl* Control, const TGone&, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (pager && pager->GetActivePage() != Control) pager->RemoveAdvPage(pager->GetActivePage());
         }},
        {"minimize and restore",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             pager->SetShowExpandCollapsButton(true);
             PumpPending();
             if (Gone()) return;
             // By its button, then by the program; the minimized ribbon's page
             // opens in its floating window and closes again.
             TAdvGlowButton* button = pager->GetExpandCollapsButton();
             if (button) {
                 SendMouse(button, WM_LBUTTONDOWN, button->GetWidth() / 2, button->GetHeight() / 2, MK_LBUTTON);
                 if (!Gone()) SendMouse(button, WM_LBUTTONUP, button->GetWidth() / 2, button->GetHeight() / 2);
                 PumpPending();
             }
             if (Gone()) return;
             pager->Collaps();
             PumpPending();
             if (!Gone()) ClickTab(pager, 1);
             PumpPending();
             if (!Gone()) PumpAppUntil([&] { return Gone() || pager->IsFloatingRibbonShowing(); }, 300);
             if (!Gone()) pager->HideFloatingRibbon();
             PumpPending();
             if (!Gone()) pager->ShowFloatingRibbon();
             PumpPending();
             if (!Gone()) pager->Expand();
         }},
        {"customize button",
         [](TForm* Form, TControl* Control, const TGone& Gone, const TGone&) {
             auto* bar = dynamic_cast<TAdvQuickAccessToolBar*>(Control);
             if (!bar) return;
             // Its own menu, ended as soon as it is tracked.
             auto* menu = Create<TPopupMenu>(Form);
             auto* item = Create<TMenuItem>(menu);
             item->SetCaption(L"More");
             menu->GetItems()->Add(item);
             bar->SetDropDownPopupMenu(menu);
             bar->SetShowCustomizeOption(true);
             PumpPending();
             if (Gone()) return;
             TAdvVistaButton* button = bar->GetCustomizeButton();
             if (!button || !button->GetVisible()) return;
             TWinControl* parent = button->GetParent();
             if (!parent) return;
             // A graphic button: its parent takes the pointer at its place.
             const int x = button->GetLeft() + button->GetWidth() / 2, y = button->GetTop() + button->GetHeight() / 2;
             TMenuEnder ender;
             SendMouse(parent, WM_MOUSEMOVE, x, y);
             if (!Gone()) SendMouse(parent, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
             if (!Gone()) SendMouse(parent, WM_LBUTTONUP, x, y);
             PumpPending();
         }},
        {"application button menu",
         [](TForm* Form, TControl* Control, const TGone& Gone, const TGone&) {
             auto* button = dynamic_cast<TAdvGlowMenuButton*>(Control);
             if (!button) return;
             auto* menu = Create<TPopupMenu>(Form);
             auto* item = Create<TMenuItem>(menu);
             item->SetCaption(L"Open");
             menu->GetItems()->Add(item);
             button->SetDropDownMenu(menu);
             TMenuEnder ender;
             const int y = button->GetHeight() / 2;
             for (int x : {4, button->GetWidth() - 3}) {
                 if (Gone()) break;
                 SendMouse(button, WM_MOUSEMOVE, x, y);
                 if (!Gone()) SendMouse(button, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                 if (!Gone()) SendMouse(button, WM_LBUTTONUP, x, y);
                 PumpPending();
             }
         }},
        {"key tips",
         [](TForm* Form, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             SetForegroundWindow(Form->GetHandle());
             PumpPending();
             // Alt tapped shows the tabs' tips; a tab's letter selects its
             // page, then Escape twice ends the tips.
             for (WORD key : {WORD(VK_MENU), WORD('V'), WORD(VK_ESCAPE), WORD(VK_ESCAPE)}) {
                 if (Gone()) break;
                 SendKey(key, false);
                 SendKey(key, true);
                 PumpAppUntil([&] { return Gone(); }, 60);
             }
             // Held, Alt shows the tips after its pause.
             if (Gone()) return;
             SendKey(VK_MENU, false);
             PumpAppUntil([&] { return Gone() || pager->GetTabShortCutHintShowing(); }, 1500);
             SendKey(VK_MENU, true);
             PumpPending();
             if (!Gone()) pager->HideTabShortCutHints(true);
         }},
        // The caption bar's buttons and the help button, each clicked only
        // when its handler is bound (unbound, close and minimize act on the
        // row's form).
        {"caption and help buttons",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             pager->SetShowHelpButton(true);
             PumpPending();
             if (Gone()) return;
             // A ribbon form's own row: its pager's buttons maximize and
             // close it.
             const bool form = dynamic_cast<TAdvToolBarForm*>(Control);
             const std::pair<TAdvGlowButton*, bool> buttons[] = {
                 {pager->GetHelpButton(), bool(pager->OnHelpClick)},
                 {pager->GetCaptionButton(cbMinimize), bool(pager->OnMinButtonClick)},
                 {pager->GetCaptionButton(cbMaximize), form || pager->OnMaxButtonClick},
                 {pager->GetCaptionButton(cbClose), form || pager->OnCloseButtonClick},
             };
             for (const auto& [button, bound] : buttons) {
                 if (Gone()) return;
                 if (!button || !bound || !button->GetVisible()) continue;
                 const int x = button->GetWidth() / 2, y = button->GetHeight() / 2;
                 SendMouse(button, WM_MOUSEMOVE, x, y);
                 if (!Gone()) SendMouse(button, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                 if (!Gone()) SendMouse(button, WM_LBUTTONUP, x, y);
                 PumpPending();
             }
         }},
        // A tab group over the last two tabs, its header clicked.
        {"tab group header",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             TTabGroupItem* group = pager->GetTabGroups()->Add();
             group->SetCaption(L"Tools");
             group->SetTabIndexStart(1);
             group->SetTabIndexEnd(2);
             PumpPending();
             if (Gone()) return;
             bool left = true, right = true;
             TRect r;
             pager->GetTabGroupRect(0, left, r, right);
             if (r.Left < 0 || r.Right <= r.Left) return;
             const int x = (r.Left + r.Right) / 2, y = r.Top + 6;
             SendMouse(pager, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
             if (!Gone()) SendMouse(pager, WM_LBUTTONUP, x, y);
         }},
        // Another control dragged over the tab row past the last tab, or
        // over a ribbon form below its pager, and dropped there.
        {"drag onto the ribbon",
         [](TForm* Form, TControl* Control, const TGone& Gone, const TGone&) {
             auto* pager = dynamic_cast<TAdvToolBarPager*>(Control);
             auto* ribbonForm = dynamic_cast<TAdvToolBarForm*>(Control);
             if (!pager && !ribbonForm) return;
             TWinControl* site = ribbonForm ? static_cast<TWinControl*>(ribbonForm) : Form;
             auto* source = Create<TPanel>(Form);
             source->SetBounds(10, site->GetClientHeight() - 50, 60, 40);
             source->SetParent(site);
             PumpPending();
             if (Gone()) return;
             TPoint to;
             if (pager) {
                 const TRect row = pager->GetTabRowRect();
                 to = pager->ClientToScreen(TPoint(pager->GetTabRect(pager->GetAdvPageCount() - 1).Right + 30,
                                                   (row.Top + row.Bottom) / 2));
             } else {
                 to = ribbonForm->ClientToScreen(TPoint(ribbonForm->GetClientWidth() - 40, ribbonForm->GetClientHeight() - 20));
             }
             DragTo(source, to, Gone);
         }},
        // A ribbon form previewing its controls' keys: a letter typed on
        // its pager.
        {"ribbon form keys",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             auto* form = dynamic_cast<TAdvToolBarForm*>(Control);
             TAdvToolBarPager* pager = form ? PagerOf(form) : nullptr;
             if (!pager || !pager->CanFocus()) return;
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             form->SetKeyPreview(true);
             SetForegroundWindow(form->GetHandle());
             pager->SetFocus();
             PumpPending();
             if (Gone() || GetFocus() != pager->GetHandle()) return;
             PostMessageW(pager->GetHandle(), WM_KEYDOWN, 'A', 1);
             PostMessageW(pager->GetHandle(), WM_CHAR, L'a', 1);
             PostMessageW(pager->GetHandle(), WM_KEYUP, 'A', 0xC0000001);
             PumpPending();
         }},
        // Keys on a focused page or quick access toolbar: a letter, typed
        // (the shared keys' arrow moves the focus on before either hears it).
        {"letter on a part",
         [](TForm*, TControl* Control, const TGone& Gone, const TGone&) {
             auto* part = IsRibbonPart(Control) ? static_cast<TWinControl*>(Control) : nullptr;
             if (!part || !part->CanFocus()) return;
             part->SetFocus();
             PumpPending();
             if (Gone() || GetFocus() != part->GetHandle()) return;
             PostMessageW(part->GetHandle(), WM_KEYDOWN, 'A', 1);
             PostMessageW(part->GetHandle(), WM_CHAR, L'a', 1);
             PostMessageW(part->GetHandle(), WM_KEYUP, 'A', 0xC0000001);
             PumpPending();
         }},
        // A page or quick access toolbar the program made dockable, dragged
        // and let go over itself where no site takes it: its dock starts and
        // ends in place.
        {"dock drag of a part",
         [](TForm*, TControl* Control, const TGone& Gone, const TGone&) {
             if (!IsRibbonPart(Control)) return;
             Control->SetDragKind(dkDock);
             DragTo(Control, Control->ClientToScreen(TPoint(Control->GetWidth() / 2, Control->GetHeight() - 4)), Gone);
         }},
        {"styler change",
         [](TForm*, TControl* Control, const TGone& ControlGone, const TGone&) {
             TAdvToolBarPager* pager = PagerOf(Control);
             if (!pager) return;
             // The pager of a ribbon form may go while the form stays.
             TFreeGuard pagerAlive(pager);
             const auto Gone = [&] { return ControlGone() || pagerAlive.Freed(); };
             auto* styler = dynamic_cast<TAdvToolBarOfficeStyler*>(pager->Owner()->FindComponent(L"Styler"));
             if (!styler) return;
             pager->SetToolBarStyler(styler);
             PumpPending();
             if (!Gone()) styler->SetStyle(bsOffice2007Obsidian);
             PumpPending();
             if (!Gone()) styler->SetStyle(bsOffice2007Luna);
             PumpPending();
             if (!Gone()) pager->SetToolBarStyler(nullptr);
         }},
    };
}

}  // namespace

const TSweepLibrary& RibbonSweep() {
    static const TSweepLibrary library{
        "ribbon",
        &RegisterRibbonClasses,
        {
            {"TAdvToolBarPager", [](TForm* Form) -> TControl* { return MakeRibbon(Form, nullptr, L"FreeMe"); }},
            // The active page, its pager the holder.
            {"TAdvPage",
             [](TForm* Form) -> TControl* {
                 TAdvToolBarPager* pager = MakeRibbon(Form, nullptr, L"Host");
                 TAdvPage* page = pager->GetAdvPages(0);
                 page->SetName(L"FreeMe");
                 return page;
             }},
            // A quick access toolbar lives only on a pager.
            {"TAdvQuickAccessToolBar",
             [](TForm* Form) -> TControl* {
                 TAdvToolBarPager* pager = MakeRibbon(Form, nullptr, L"Host");
                 auto* bar = Create<TAdvQuickAccessToolBar>(Form);
                 bar->SetName(L"FreeMe");
                 bar->SetParent(pager);
                 bar->SetBounds(4, 2, 200, 26);
                 return bar;
             }},
            // A ribbon form holding a pager, the row's form its owner (and
            // the holder a row frees).
            {"TAdvToolBarForm",
             [](TForm* Form) -> TControl* {
                 auto* form = CreateNew<TAdvToolBarForm>(Form);
                 form->SetName(L"FreeMe");
                 form->SetBounds(480, 240, 560, 360);
                 MakeRibbon(Form, form, L"Ribbon");
                 form->Show();
                 return form;
             }},
        },
        Drivers(),
        {},
    };
    return library;
}

}  // namespace testsupport::sweep

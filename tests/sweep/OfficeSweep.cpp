// The office library's share of the event sweep: pages inside a pager,
// pagers, status bars and panels made as a form would hold them, and drivers
// for what the shared ones do not reach: page and tab changes by click and in
// code, closing pages, tab hover, the pager's buttons, pages taken out,
// stored layouts and positions, a status bar's panels and the application's
// hint, a panel's caption and its buttons, collapsing, the end of a move, a
// group's arrangement, wheel and drag, keys on a page and a page docked out,
// and styler changes.
#include "AdvOfficePager.h"
#include "AdvOfficePagerStylers.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "OfficeClasses.h"
#include "StdCtrls.h"
#include "SweepLibrary.h"
#include "SysUtils.h"
#include "WindowTest.h"

#include <memory>

namespace testsupport::sweep {

namespace {

TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// A pager with three pages and every button it has; Page, when given, is the
// page at Index; the active page holds a focusable edit.
TAdvOfficePager* MakePager(TForm* Form, const String& Name, TAdvOfficePage* Page = nullptr, int Index = -1) {
    auto* pager = Create<TAdvOfficePager>(Form);
    pager->SetName(Name);
    pager->SetBounds(10, 10, 520, 200);
    pager->SetParent(Form);
    pager->SetGlow(false);
    pager->GetTabSettings()->SetWidth(90);
    TPageButtonSettings* buttons = pager->GetButtonSettings();
    buttons->SetCloseButton(true);
    buttons->SetPageListButton(true);
    buttons->SetClosedListButton(true);
    buttons->SetScrollButtonsAlways(true);
    buttons->SetFirstButton(true);
    buttons->SetLastButton(true);
    buttons->SetShowInsertButton(true);
    pager->SetCloseOnTab(true);
    for (int i = 0; i < 3; ++i) {
        if (i == Index && Page) {
            pager->AddAdvPage(Page);
            continue;
        }
        pager->AddAdvPage(i == 0 ? L"Alpha" : i == 1 ? L"Beta" : L"Gamma");
    }
    pager->SetActivePageIndex(Index >= 0 ? Index : 0);
    TAdvOfficePage* active = pager->GetActivePage();
    auto* edit = Create<TEdit>(Form);
    edit->SetBounds(8, 8, 80, 20);
    edit->SetParent(active);
    if (edit->CanFocus()) edit->SetFocus();
    return pager;
}

// The row's page, the middle and active one of its pager (Host).
TControl* MakePage(TForm* Form) {
    auto* page = Create<TAdvOfficePage>(Form);
    page->SetName(L"FreeMe");
    page->SetCaption(L"Beta");
    MakePager(Form, L"Host", page, 1);
    return page;
}

TAdvOfficePager* PagerOf(TControl* Control) {
    if (auto* p = dynamic_cast<TAdvOfficePager*>(Control)) return p;
    if (auto* page = dynamic_cast<TAdvOfficePage*>(Control)) return page->GetAdvOfficePager();
    return nullptr;
}

// The panel position store of the sweep: an ini file whose stored place,
// size and collapsed state differ from the panel's own, so loading moves,
// sizes and collapses it.
String PositionFile() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return String(dir) + L"OfficeSweepPanel.ini";
}

void StorePositions(TCustomAdvPanel* Panel, const String& Section) {
    const String file = PositionFile();
    for (auto [name, value] : {std::pair{L"Top", L"30"}, {L"Left", L"40"}, {L"Height", L"140"}, {L"Width", L"230"},
                               {L"FullHeight", L"140"}, {L"Collaps", L"1"}})
        WritePrivateProfileStringW(Section.c_str(), name, value, file.c_str());
    Panel->GetPosition()->SetLocation(AdvPanel::clInifile);
    Panel->GetPosition()->SetKey(file);
    Panel->GetPosition()->SetSection(Section);
    Panel->GetPosition()->SetSave(true);
}

void SetUpPanel(TCustomAdvPanel* Panel) {
    Panel->SetCollapsDelay(0);
    Panel->GetPanelCaption()->SetVisible(true);
    Panel->GetPanelCaption()->SetCloseButton(true);
    Panel->GetPanelCaption()->SetMinMaxButton(true);
    Panel->SetPanelText(L"Some <a href=\"here\">link</a> text");
}

// An edit in the panel, below its caption; Focus: it takes the focus.
void AddEdit(TForm* Form, TCustomAdvPanel* Panel, bool Focus) {
    auto* edit = Create<TEdit>(Form);
    edit->SetBounds(8, 30, 80, 20);
    edit->SetParent(Panel);
    if (Focus && edit->CanFocus()) edit->SetFocus();
}

TControl* MakePanel(TForm* Form) {
    auto* panel = static_cast<TCustomAdvPanel*>(
        PlaceFreeMe(Form, TAdvPanel::StaticClass(), nullptr, TRect(10, 10, 230, 150)));
    SetUpPanel(panel);
    StorePositions(panel, L"Panel");
    AddEdit(Form, panel, true);
    return panel;
}

TControl* MakeGroup(TForm* Form) {
    auto* group = static_cast<TAdvPanelGroup*>(
        PlaceFreeMe(Form, TAdvPanelGroup::StaticClass(), nullptr, TRect(10, 10, 230, 250)));
    for (int i = 0; i < 3; ++i) {
        TCustomAdvPanel* p = group->AddPanel();
        SetUpPanel(p);
        StorePositions(p, L"Group" + IntToStr(i));
        AddEdit(Form, p, i == 0);
    }
    return group;
}

// A status bar with a panel of each kind a user meets: text, HTML with a
// link, a clock, a date, a progress and a lock key's.
TControl* MakeStatusBar(TForm* Form) {
    auto* bar = static_cast<TAdvOfficeStatusBar*>(
        PlaceFreeMe(Form, TAdvOfficeStatusBar::StaticClass(), nullptr, TRect(0, 370, 600, 392)));
    using namespace AdvOfficeStatusBar;
    for (auto style : {psText, psHTML, psTime, psDate, psProgress, psNumLock}) {
        TAdvOfficeStatusPanel* p = bar->GetPanels()->Add();
        p->SetWidth(90);
        p->SetStyle(style);
        if (style == psHTML) p->SetText(L"<a href=\"here\">link</a>");
        if (style == psText) p->SetText(L"Text");
    }
    return bar;
}

// A press and release of the left (or right) button at (X, Y) of a control.
void Click(TWinControl* Control, int X, int Y, const std::function<bool()>& Gone, bool Right = false) {
    SendMouse(Control, WM_MOUSEMOVE, X, Y);
    if (Gone()) return;
    SendMouse(Control, Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, X, Y, Right ? MK_RBUTTON : MK_LBUTTON);
    if (Gone()) return;
    SendMouse(Control, Right ? WM_RBUTTONUP : WM_LBUTTONUP, X, Y);
}

void DoubleClick(TWinControl* Control, int X, int Y, const std::function<bool()>& Gone) {
    Click(Control, X, Y, Gone);
    if (Gone()) return;
    SendMouse(Control, WM_LBUTTONDBLCLK, X, Y, MK_LBUTTON);
    if (Gone()) return;
    SendMouse(Control, WM_LBUTTONUP, X, Y);
}

// A click on one of the pager's own glow buttons, when it shows.
void ClickButton(TWinControl* Button, const std::function<bool()>& Gone) {
    if (!Button || !Button->GetVisible() || Gone()) return;
    Click(Button, 5, 5, Gone);
}

// Over the link of the panel's text, a press on it and its hint, then away
// (before a caption click may collapse it); then over the caption, a click
// and a double click on it. False once anything went.
bool LinkAndCaption(TCustomAdvPanel* Panel, const std::function<bool()>& Gone) {
    TPoint link(-1, -1);
    TRect linkRect;
    for (int y = 2; y < Panel->GetHeight() && link.X < 0; y += 4)
        for (int x = 2; x < Panel->GetWidth() && link.X < 0; x += 4)
            if (!Panel->HitTestAnchor(x, y, linkRect).empty()) link = TPoint(x, y);
    if (link.X >= 0) {
        SendMouse(Panel, WM_MOUSEMOVE, link.X, link.Y);
        if (Gone()) return false;
        Click(Panel, link.X, link.Y, Gone);
        if (Gone()) return false;
        Panel->SetAnchorHint(true);
        THintInfo info;
        info.HintControl = Panel;
        info.CursorPos = link;
        Panel->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        if (Gone()) return false;
        SendMouse(Panel, WM_MOUSEMOVE, link.X, Panel->GetHeight() - 2);
        if (Gone()) return false;
    }
    const int cy = std::max(4, Panel->GetPanelCaption()->GetHeight() / 2);
    SendMouse(Panel, WM_MOUSEMOVE, 30, cy);
    if (Gone()) return false;
    Click(Panel, 30, cy, Gone);
    if (Gone()) return false;
    DoubleClick(Panel, 30, cy, Gone);
    return !Gone();
}

// A drag with the pointer from (X, Y) of the control to the screen point To:
// pressed, moved past the drag threshold in steps through whoever holds the
// capture, released there.
void DragTo(TWinControl* Control, int X, int Y, const TPoint& To, const std::function<bool()>& Gone) {
    const TPoint from = Control->ClientToScreen(TPoint(X, Y));
    SendMouse(Control, WM_MOUSEMOVE, X, Y);
    if (Gone()) return;
    SendMouse(Control, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
    for (int i = 1; i <= 4; ++i) {
        HWND capture = GetCapture();
        if (Gone() || !capture) return;
        POINT p{from.X + (To.X - from.X) * i / 4, from.Y + (To.Y - from.Y) * i / 4};
        SetCursorPos(p.x, p.y);
        ScreenToClient(capture, &p);
        SendMessageW(capture, i < 4 ? WM_MOUSEMOVE : WM_LBUTTONUP, i < 4 ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    }
}

// Focus on the edit of the pager's active page, so that hiding the page
// moves the focus (and runs the page's and the edit's exits).
void FocusActivePage(TAdvOfficePager* Pager) {
    TAdvOfficePage* page = Pager->GetActivePage();
    if (!page || page->GetControlCount() == 0) return;
    if (auto* w = dynamic_cast<TWinControl*>(page->GetControl(0)); w && w->CanFocus()) w->SetFocus();
    PumpPending();
}

// Runs Steps on the control's pager while the control, the form and the
// pager live; each step ends the run once anything went.
void OnPager(TControl* Control, const std::function<bool()>& Gone,
             const std::function<void(TAdvOfficePager*, const std::function<bool()>&)>& Steps) {
    TAdvOfficePager* pager = PagerOf(Control);
    if (!pager) return;
    TFreeGuard alive(pager);
    auto gone = [&] { return Gone() || alive.Freed(); };
    Steps(pager, gone);
}

std::vector<TExtraDriver> Drivers() {
    std::vector<TExtraDriver> d;
    // Each driver adds rows for every event it reaches: the pointer's ways
    // over the tabs are one driver, so the pager's shard stays short.
    d.push_back({"tabs by pointer", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                       const std::function<bool()>&) {
                     OnPager(Control, Gone, [Form](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         // Hover over each tab, then off the tabs and away.
                         for (int index = 0; index < 3; ++index) {
                             if (gone() || index >= p->GetAdvPageCount()) return;
                             TPoint t = Middle(p->GetTabRect(index));
                             SendMouse(p, WM_MOUSEMOVE, t.X, t.Y);
                             PumpPending();
                         }
                         if (gone()) return;
                         TPoint inside = Middle(p->GetPageRect());
                         SendMouse(p, WM_MOUSEMOVE, inside.X, inside.Y);
                         if (gone()) return;
                         SendMouse(Form, WM_MOUSEMOVE, 2, Form->GetClientHeight() - 2);
                         if (gone()) return;
                         p->Perform(CM_MOUSELEAVE, 0, 0);
                         // Clicks that change the page, the focus on the
                         // page left.
                         FocusActivePage(p);
                         if (gone()) return;
                         for (int index : {(p->GetActivePageIndex() + 1) % 3, 1, 0}) {
                             if (gone() || index >= p->GetAdvPageCount()) return;
                             TPoint t = Middle(p->GetTabRect(index));
                             Click(p, t.X, t.Y, gone);
                             PumpPending();
                         }
                         if (gone()) return;
                         TPoint t = Middle(p->GetTabRect(p->GetActivePageIndex()));
                         DoubleClick(p, t.X, t.Y, gone);
                         if (gone()) return;
                         t = Middle(p->GetTabRect(2));
                         Click(p, t.X, t.Y, gone, true);
                         if (gone()) return;
                         // The check box of a tab that shows one.
                         p->GetAdvPages(0)->SetShowCheckBox(true);
                         PumpPending();
                         if (gone()) return;
                         t = Middle(p->GetCheckBoxRect(0));
                         Click(p, t.X, t.Y, gone);
                     });
                 }});
    d.push_back({"page change in code",
                 [](TForm*, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
                     OnPager(Control, Gone, [](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         FocusActivePage(p);
                         if (gone()) return;
                         const int first = p->GetActivePageIndex();
                         p->SetActivePageIndex((first + 1) % p->GetAdvPageCount());
                         PumpPending();
                         if (gone()) return;
                         p->SetActivePageIndex(first);
                         PumpPending();
                         if (gone()) return;
                         FocusActivePage(p);
                         if (gone()) return;
                         p->SelectNextPage(true);
                         PumpPending();
                         if (gone()) return;
                         p->SetActivePage(p->GetAdvPages(first));
                         PumpPending();
                         if (gone()) return;
                         // The arrow keys on the focused pager.
                         p->SetFocus();
                         PumpPending();
                         if (gone()) return;
                         SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
                     });
                 }});
    d.push_back({"closing pages", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     OnPager(Control, Gone, [](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         FocusActivePage(p);
                         if (gone()) return;
                         // The close button on the active tab, then the one
                         // of the pager, then closing in code.
                         TRect r = p->GetCloseButtonRect(p->GetActivePageIndex());
                         if (r.Width() > 0 && r.Height() > 0) {
                             TPoint t = Middle(r);
                             Click(p, t.X, t.Y, gone);
                             PumpPending();
                             if (gone()) return;
                         }
                         FocusActivePage(p);
                         if (gone()) return;
                         ClickButton(p->GetCloseButtonGlobal(), gone);
                         PumpPending();
                         if (gone()) return;
                         p->CloseActivePage();
                         PumpPending();
                         if (gone() || p->ClosedPageCount() == 0) return;
                         // The closed list pops up a menu loop unless its
                         // event takes the click: it is pressed only then.
                         if (p->OnClosedListClick) {
                             ClickButton(p->GetClosedListButton(), gone);
                             PumpPending();
                             if (gone()) return;
                         }
                         p->OpenClosedPage(p->ClosedPage(0));
                         PumpPending();
                         if (gone()) return;
                         p->OpenAllClosedPages();
                     });
                 }});
    d.push_back({"pager buttons", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     OnPager(Control, Gone, [](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         for (auto get : {&TAdvOfficePager::GetScrollNextButton, &TAdvOfficePager::GetScrollLastButton,
                                          &TAdvOfficePager::GetScrollPrevButton, &TAdvOfficePager::GetScrollFirstButton,
                                          &TAdvOfficePager::GetPageListButton}) {
                             if (gone()) return;
                             ClickButton((p->*get)(), gone);
                             PumpPending();
                         }
                         if (gone()) return;
                         TRect r = p->GetInsertButtonRect();
                         if (r.Width() > 0 && r.Height() > 0) {
                             TPoint t = Middle(r);
                             Click(p, t.X, t.Y, gone);
                             PumpPending();
                         }
                         if (gone()) return;
                         p->InsertNewPage();
                         PumpPending();
                         if (gone()) return;
                         // A drag in the tab row past the tabs and the
                         // insert button, where the pager is its own target.
                         const TRect tabs = p->GetTabRect(p->GetAdvPageCount() - 1);
                         const int x = std::max(tabs.Right, r.Right) + 20, y = (tabs.Top + tabs.Bottom) / 2;
                         p->SetDragMode(dmAutomatic);
                         DragTo(p, x, y, p->ClientToScreen(TPoint(x + 30, y)), gone);
                     });
                 }});
    d.push_back({"pages taken out", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                       const std::function<bool()>&) {
                     OnPager(Control, Gone, [Control](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         FocusActivePage(p);
                         if (gone()) return;
                         p->MoveAdvPage(0, 2);
                         PumpPending();
                         if (gone()) return;
                         // A page other than the row's, the active one first.
                         for (int i = 0; i < p->GetAdvPageCount(); ++i) {
                             TAdvOfficePage* page = p->GetAdvPages(i);
                             if (page == Control || page != p->GetActivePage()) continue;
                             delete page;
                             PumpPending();
                             break;
                         }
                         if (gone()) return;
                         p->ClearAdvPages();
                     });
                 }});
    d.push_back({"stored layout and undock", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     OnPager(Control, Gone, [](TAdvOfficePager* p, const std::function<bool()>& gone) {
                         p->SetAllowTabUndock(true);
                         const String saved = p->GetSettings();
                         if (gone()) return;
                         p->SetSettings(L"P:0,V:2,V:1,V:0");
                         PumpPending();
                         if (gone()) return;
                         p->SetSettings(L"P:0,V:0,F:1[200:150:300:200],V:2");
                         PumpPending();
                         if (gone()) return;
                         p->SetSettings(saved);
                         PumpPending();
                         if (gone()) return;
                         FocusActivePage(p);
                         if (gone()) return;
                         TAdvOfficePage* page = p->GetActivePage();
                         TFreeGuard pageAlive(page);
                         p->UndockPageAt(page, 200, 150);
                         PumpPending();
                         // Closing the floating window docks its page back.
                         if (gone() || pageAlive.Freed() || !page->GetFloatingWindow()) return;
                         page->GetFloatingWindow()->Close();
                     });
                 }});
    d.push_back({"status panels", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     auto* bar = dynamic_cast<TAdvOfficeStatusBar*>(Control);
                     if (!bar) return;
                     for (int i = 0; !Gone() && i < bar->GetPanels()->Count(); ++i) {
                         TRect r = bar->GetPanelRect(i);
                         // Over the start of the panel, where an HTML
                         // panel's link lies, then its middle.
                         SendMouse(bar, WM_MOUSEMOVE, r.Left + 6, (r.Top + r.Bottom) / 2);
                         if (Gone()) return;
                         TPoint t = Middle(r);
                         Click(bar, r.Left + 6, t.Y, Gone);
                         if (Gone()) return;
                         DoubleClick(bar, t.X, t.Y, Gone);
                         if (Gone()) return;
                         Click(bar, t.X, t.Y, Gone, true);
                         PumpPending();
                     }
                     if (Gone()) return;
                     SendMouse(Form, WM_MOUSEMOVE, 2, 2);
                     if (Gone()) return;
                     bar->Perform(CM_MOUSELEAVE, 0, 0);
                 }});
    d.push_back({"panel caption", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     auto* panel = dynamic_cast<TCustomAdvPanel*>(Control);
                     if (!panel || dynamic_cast<TAdvPanelGroup*>(Control)) return;
                     if (!LinkAndCaption(panel, Gone)) return;
                     PumpPending();
                     for (int i = 0; i < 2 && !Gone(); ++i) {
                         TPoint t = Middle(panel->MinMaxClickRect());
                         Click(panel, t.X, t.Y, Gone);
                         PumpPending();
                     }
                     if (Gone()) return;
                     SendMouse(Form, WM_MOUSEMOVE, 2, Form->GetClientHeight() - 2);
                     if (Gone()) return;
                     panel->Perform(CM_MOUSELEAVE, 0, 0);
                     if (Gone()) return;
                     TPoint t = Middle(panel->CloseButtonRect());
                     Click(panel, t.X, t.Y, Gone);
                 }});
    d.push_back({"collapse and expand in code",
                 [](TForm*, TControl* Control, const std::function<bool()>& Gone, const std::function<bool()>&) {
                     auto* panel = dynamic_cast<TCustomAdvPanel*>(Control);
                     if (!panel) return;
                     panel->SetCollaps(true);
                     PumpPending();
                     if (Gone()) return;
                     panel->SetCollaps(false);
                     PumpPending();
                 }});
    // The system's move loop is modal: its start and end are sent as it
    // sends them, without the loop between.
    d.push_back({"end of a move", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     auto* panel = dynamic_cast<TCustomAdvPanel*>(Control);
                     if (!panel) return;
                     panel->SetCanMove(true);
                     panel->SetCanSize(true);
                     SendMessageW(panel->GetHandle(), WM_ENTERSIZEMOVE, 0, 0);
                     if (Gone()) return;
                     panel->SetBounds(panel->GetLeft() + 20, panel->GetTop() + 10, panel->GetWidth() + 10,
                                      panel->GetHeight());
                     if (Gone()) return;
                     SendMessageW(panel->GetHandle(), WM_EXITSIZEMOVE, 0, 0);
                 }});
    d.push_back({"stored position", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                       const std::function<bool()>&) {
                     if (auto* group = dynamic_cast<TAdvPanelGroup*>(Control)) {
                         group->LoadPanelPositions();
                         PumpPending();
                         if (Gone()) return;
                         group->SavePanelPositions();
                         return;
                     }
                     auto* panel = dynamic_cast<TCustomAdvPanel*>(Control);
                     if (!panel) return;
                     panel->LoadPosition();
                     PumpPending();
                     if (Gone()) return;
                     panel->SavePosition();
                 }});
    d.push_back({"group arrangement", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                         const std::function<bool()>&) {
                     auto* group = dynamic_cast<TAdvPanelGroup*>(Control);
                     if (!group) return;
                     group->GetPanel(0)->SetCollaps(true);
                     PumpPending();
                     if (Gone()) return;
                     group->SetColumns(2);
                     if (Gone()) return;
                     group->AddPanel();
                     if (Gone()) return;
                     group->MovePanel(0, 2);
                     if (Gone()) return;
                     group->CloseAllPanels();
                     PumpPending();
                     if (Gone()) return;
                     group->OpenAllPanels();
                     PumpPending();
                     if (Gone()) return;
                     group->Arrange();
                     if (Gone()) return;
                     group->RemovePanel(0);
                     PumpPending();
                 }});
    // Keys on a page that holds the focus itself: the shared keys driver's
    // arrow moves the focus on to the page's edit first.
    d.push_back({"keys on a page", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                      const std::function<bool()>&) {
                     auto* page = dynamic_cast<TAdvOfficePage*>(Control);
                     if (!page || !page->CanFocus()) return;
                     page->SetFocus();
                     PumpPending();
                     if (Gone()) return;
                     SendMessageW(page->GetHandle(), WM_KEYDOWN, 'A', 1);
                     if (Gone()) return;
                     SendMessageW(page->GetHandle(), WM_CHAR, L'a', 1);
                     if (Gone()) return;
                     SendMessageW(page->GetHandle(), WM_KEYUP, 'A', 0xC0000001);
                 }});
    // A page made a dock client and dragged out of its pager onto the form.
    d.push_back({"page docked out", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                       const std::function<bool()>&) {
                     auto* page = dynamic_cast<TAdvOfficePage*>(Control);
                     if (!page) return;
                     Form->SetDockSite(true);
                     page->SetDragKind(dkDock);
                     page->SetDragMode(dmAutomatic);
                     DragTo(page, page->GetWidth() - 20, page->GetHeight() / 2,
                            Form->ClientToScreen(TPoint(Form->GetClientWidth() - 40, Form->GetClientHeight() - 40)),
                            Gone);
                 }});
    // The application's hint taken by a status bar that shows hints.
    d.push_back({"application hint", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                        const std::function<bool()>&) {
                     auto* bar = dynamic_cast<TAdvOfficeStatusBar*>(Control);
                     if (!bar) return;
                     bar->SetAutoHint(true);
                     Application->SetHint(L"A hint");
                     PumpPending();
                     Application->SetHint(L"");
                     (void)Gone;
                 }});
    // A group's own area: the wheel once no scroll bar shows, a drag below
    // its collapsed panels, its caption and its text's link.
    d.push_back({"group wheel and drag", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                            const std::function<bool()>&) {
                     auto* group = dynamic_cast<TAdvPanelGroup*>(Control);
                     if (!group) return;
                     // A collapse moves the focus: the group's OnExit may free it.
                     for (int i = 0; i < group->PanelCount(); ++i) {
                         group->GetPanel(i)->SetCollaps(true);
                         if (Gone()) return;
                     }
                     PumpPending();
                     if (Gone()) return;
                     group->UpdateScrollBar();
                     if (Gone() || group->GetScrollBar()->GetVisible() || !group->CanFocus()) return;
                     group->SetFocus();
                     PumpPending();
                     if (Gone()) return;
                     const TPoint at = group->ClientToScreen(TPoint(2, group->GetHeight() - 4));
                     for (int delta : {WHEEL_DELTA, -WHEEL_DELTA}) {
                         if (Gone()) return;
                         SendMessageW(group->GetHandle(), WM_MOUSEWHEEL,
                                      MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(at.X, at.Y));
                     }
                     if (Gone()) return;
                     group->SetDragMode(dmAutomatic);
                     DragTo(group, 1, group->GetHeight() - 24, group->ClientToScreen(TPoint(1, group->GetHeight() - 4)),
                            Gone);
                     PumpPending();
                     if (Gone()) return;
                     // Its own caption, text and close button, shown only
                     // when asked for.
                     group->SetDragMode(dmManual);
                     SetUpPanel(group);
                     PumpPending();
                     if (Gone() || !LinkAndCaption(group, Gone)) return;
                     TPoint t = Middle(group->CloseButtonRect());
                     Click(group, t.X, t.Y, Gone);
                 }});
    d.push_back({"styler change", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                     const std::function<bool()>&) {
                     // A styler of the control's kind, assigned, restyled,
                     // then freed while the control uses it. It is made
                     // without an owner: a styler's notifier window placed
                     // on the form would realign it while the styler is
                     // being made.
                     TComponent* styler = nullptr;
                     if (auto* p = PagerOf(Control)) {
                         auto* s = Create<TAdvOfficePagerOfficeStyler>(nullptr);
                         styler = s;
                         p->SetAdvOfficePagerStyler(s);
                     } else if (auto* b = dynamic_cast<TAdvOfficeStatusBar*>(Control)) {
                         auto* s = Create<TAdvOfficeStatusBarOfficeStyler>(nullptr);
                         styler = s;
                         b->SetStyler(s);
                     } else if (auto* panel = dynamic_cast<TCustomAdvPanel*>(Control)) {
                         auto* s = Create<TAdvPanelStyler>(nullptr);
                         styler = s;
                         panel->SetStyler(s);
                     }
                     if (!styler) return;
                     std::unique_ptr<TComponent> owned(styler);
                     PumpPending();
                     for (TKelmStyle style : {tsOffice2007Obsidian, tsOffice2010Black, tsWindows7}) {
                         if (Gone()) return;
                         dynamic_cast<IKelmStyle*>(styler)->SetComponentStyle(style);
                         PumpPending();
                     }
                 }});
    return d;
}

}  // namespace

const TSweepLibrary& OfficeSweep() {
    static const TSweepLibrary library{
        "office",
        &RegisterOfficeClasses,
        {
            {"TAdvOfficePage", &MakePage},
            {"TAdvOfficePager",
             [](TForm* Form) -> TControl* { return MakePager(Form, L"FreeMe"); }},
            {"TAdvOfficeStatusBar", &MakeStatusBar},
            {"TAdvPanel", &MakePanel},
            {"TAdvPanelGroup", &MakeGroup},
        },
        Drivers(),
        {
        },
    };
    return library;
}

}  // namespace testsupport::sweep

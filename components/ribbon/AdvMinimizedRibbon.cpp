#include "AdvMinimizedRibbon.h"

#include "AdvQuickAccessToolBar.h"
#include "IniFiles.h"

#include <algorithm>

namespace {

// Posted to the pager to free the floating window after its own timer tick.
UINT WM_TBPRELEASEFLOATINGRIBBON() {
    static const UINT msg = RegisterWindowMessageW(L"TBPReleaseFloatingRibbon");
    return msg;
}

bool Designing(const TComponent* C) { return C->ComponentState().Contains(csDesigning); }

}  // namespace

// ===========================================================================
// TMinimizedRibbonWindow

TMinimizedRibbonWindow::TMinimizedRibbonWindow(TComponent* AOwner, int Dummy) : TAdvPopupForm(AOwner, Dummy) {
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 0, 0);
}

const TRibbonPaintContext& TMinimizedRibbonWindow::RibbonPaintContext() const {
    return RibbonPaintContextOf(FAdvToolBarPager);
}

void TMinimizedRibbonWindow::CreateParams(TCreateParams& Params) {
    TAdvPopupForm::CreateParams(Params);
    // Its parent control is the pager, but it floats above the form.
    Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
    Params.ExStyle |= WS_EX_TOPMOST;
    if (IsWinXPOrLater()) Params.WindowClass.style |= CS_DROPSHADOW;
}

bool TMinimizedRibbonWindow::CanHideOnDeActivate() { return CloseQuery() && FHideOnDeActivate; }

void TMinimizedRibbonWindow::SetWindowSize() {
    if (!FAdvToolBarPager || !FAdvPage) return;
    SetBounds(GetLeft(), GetTop(), FAdvPage->GetWidth() + 3, FAdvPage->GetHeight() + 3);
    FAdvPage->TCustomControl::SetBounds(2, 0, FAdvPage->GetWidth(), FAdvPage->GetHeight());
}

void TMinimizedRibbonWindow::Paint() {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->GetPen()->SetColor(GetColor());
    TRect r = GetClientRect();
    canvas->Rectangle(r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4);
}

void TMinimizedRibbonWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvPopupForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAdvPage, AComponent);
}

void TMinimizedRibbonWindow::WndProc(TMessage& Message) {
    if (Message.Msg != WM_ACTIVATE) {
        TAdvPopupForm::WndProc(Message);
        return;
    }
    // The window never becomes the active form of its own: the ribbon's form
    // keeps that role (and its focused control) while the window is up, so
    // the form's activation steps are left out here.
    Message.Result = 0;
    if (!GetVisible()) return;
    if (LOWORD(Message.WParam) != WA_INACTIVE)
        PopupActivated();
    else
        PopupDeactivated();
}

void TMinimizedRibbonWindow::PopupActivated() {
    if (!FAdvPage) return;
    for (int i = 0; i < FAdvPage->GetAdvToolBarCount(); ++i) {
        TAdvToolBar* tb = FAdvPage->GetAdvToolBars(i);
        if (tb->GetVisible() && tb->CanFocus()) {
            tb->SetFocus();
            break;
        }
    }
}

void TMinimizedRibbonWindow::PopupDeactivated() {
    if (!CanHideOnDeActivate() || !GetVisible()) return;
    bool toPager = FAdvToolBarPager && FAdvToolBarPager->HandleAllocated() && GetFocus() == FAdvToolBarPager->GetHandle();
    if (!toPager) FHideTimer->SetEnabled(true);
}

void TMinimizedRibbonWindow::DeActivateHide() {
    bool canHide = true;
    TAdvToolBarPager* pager = FAdvToolBarPager;
    TFreeGuard guard(this);
    if (pager && pager->OnFloatingRibbonHide) pager->OnFloatingRibbonHide(this, canHide);
    // A refusal keeps the timer running: a later tick asks again.
    if (guard.Freed() || !canHide) return;
    Hide();
    FHideTimer->SetEnabled(false);
    if (pager && pager->HandleAllocated()) PostMessageW(pager->GetHandle(), WM_TBPRELEASEFLOATINGRIBBON(), 0, 0);
}

// ===========================================================================
// The page's clone

TAdvPage* TAdvPage::CreateClone(TCustomForm* Window) {
    if (!Window || !FAdvToolBarPager) return nullptr;
    TFreeGuard guard(this);
    if (!FreeClone()) return nullptr;
    FOldAutoPosition = FAutoPosition;
    FAutoPosition = false;
    auto* clone = Create<TAdvPage>(Window);
    clone->FIsClone = true;
    clone->TCustomControl::SetParent(Window);
    SetWatched(clone, clone->FSelfClone, this);
    clone->FAdvToolBarPager = FAdvToolBarPager;
    clone->FAutoPosition = false;
    clone->FCaption = FCaption;
    clone->FWideCaption = FWideCaption;
    clone->GetFont()->Assign(GetFont());
    clone->SetShowHint(GetShowHint());
    clone->GetOfficeHint()->Assign(GetOfficeHint());
    clone->FShortCutHintPos = FShortCutHintPos;
    clone->OnMouseDown = OnMouseDown;
    clone->OnMouseMove = OnMouseMove;
    clone->OnMouseUp = OnMouseUp;
    TAdvToolBarPager* pager = FAdvToolBarPager;
    int h = pager->FExpandedHeight;
    if (pager->GetCaption()->GetVisible()) h -= pager->GetCaption()->GetHeight();
    h -= pager->GetTabSettings()->GetHeight() + pager->PageInset() + 1;
    clone->TCustomControl::SetBounds(0, 0, GetWidth(), std::max(h, 1));
    SetWatched(this, FSelfClone, clone);
    clone->FCloning = true;
    // The groups' handlers run as they move (OnUnDocked, OnResize) and may
    // free the page, the clone or the form: no clone comes of it then. A
    // clone freed gave the groups back as it went (BeforeDestruction), and
    // the page forgot it; one left over from a freed page goes too.
    TFreeGuard cloneAlive(clone);
    MoveToolBarsToClone();
    if (!guard.Freed() && !cloneAlive.Freed()) {
        clone->FCloning = false;
        clone->FAutoPosition = true;
        clone->ArrangeToolBars();
        if (!guard.Freed() && !cloneAlive.Freed()) return clone;
    }
    if (guard.Freed() && !cloneAlive.Freed()) delete clone;
    return nullptr;
}

void TAdvPage::BeforeDestruction() {
    if (FIsClone && FSelfClone && !FSelfClone->ComponentState().Contains(csDestroying)) {
        TAdvPage* page = FSelfClone;
        TFreeGuard pageAlive(page);
        page->MoveToolBarsBack();
        if (!pageAlive.Freed() && page->FSelfClone == this) {
            SetWatched(page, page->FSelfClone, nullptr);
            page->FAutoPosition = page->FOldAutoPosition;
            // The groups take the page's height again.
            page->ArrangeToolBars();
        }
    }
    TCustomControl::BeforeDestruction();
}

void TAdvPage::MoveToolBarsToClone() {
    if (!FSelfClone) return;
    // Both pages list the groups while they sit on the clone; with the page
    // (and the clone, set by the caller) cloning, the moves change no list.
    // A group's handlers, run as it moves, may free a group, the page, the
    // clone or the form: the moves go on from a copy, with the groups still
    // listed, and stop with the page or the clone.
    TAdvPage* clone = FSelfClone;
    clone->FAdvToolBars = FAdvToolBars;
    TFreeGuard guard(this), cloneAlive(clone);
    FCloning = true;
    TScopeExit done([this, &guard] {
        if (!guard.Freed()) FCloning = false;
    });
    const std::vector<TAdvToolBar*> groups = FAdvToolBars;
    for (TAdvToolBar* tb : groups) {
        if (std::find(FAdvToolBars.begin(), FAdvToolBars.end(), tb) == FAdvToolBars.end()) continue;
        tb->SetParent(clone);
        if (guard.Freed() || cloneAlive.Freed() || FSelfClone != clone) return;
    }
}

void TAdvPage::MoveToolBarsBack() {
    if (!FSelfClone) return;
    TAdvPage* clone = FSelfClone;
    // The groups' handlers run as they move back (OnDocked, OnResize) and may
    // free a group, the page, the clone or the form.
    TFreeGuard guard(this), cloneAlive(clone);
    FCloning = true;
    clone->FCloning = true;
    const bool oldAuto = FAutoPosition;
    FAutoPosition = false;
    TScopeExit done([&] {
        if (!guard.Freed()) {
            FCloning = false;
            // A clone that went meanwhile left the page placing its groups.
            FAutoPosition = FSelfClone ? oldAuto : FOldAutoPosition;
        }
        if (!cloneAlive.Freed()) clone->FCloning = false;
    });
    const size_t n = std::min(FAdvToolBars.size(), clone->FAdvToolBars.size());
    const std::vector<TAdvToolBar*> groups(FAdvToolBars.begin(), FAdvToolBars.begin() + static_cast<std::ptrdiff_t>(n));
    for (TAdvToolBar* tb : groups) {
        if (std::find(FAdvToolBars.begin(), FAdvToolBars.end(), tb) == FAdvToolBars.end()) continue;
        // Only a group on the clone moves: one the moves stopped short of is
        // on the page still, and one whose move is under way (the clone
        // freed from its handlers, between its two parents) arrives by
        // itself.
        if (tb->GetParent() != clone) continue;
        tb->SetParent(this);
        if (guard.Freed()) return;
        if (cloneAlive.Freed()) break;
    }
    if (!cloneAlive.Freed()) clone->FAdvToolBars.clear();
}

bool TAdvPage::FreeClone() {
    TFreeGuard guard(this);
    MoveToolBarsBack();
    if (guard.Freed()) return false;
    if (!FSelfClone) return true;
    TAdvPage* clone = FSelfClone;
    SetWatched(this, FSelfClone, nullptr);
    SetWatched(clone, clone->FSelfClone, nullptr);
    clone->FAdvToolBarPager = nullptr;
    delete clone;
    if (guard.Freed()) return false;
    FAutoPosition = FOldAutoPosition;
    // Re-fit the groups to the page (its size handlers may free it).
    TCustomControl::SetBounds(FLeft, FTop, FWidth - 1, FHeight);
    if (guard.Freed()) return false;
    TCustomControl::SetBounds(FLeft, FTop, FWidth + 1, FHeight);
    if (guard.Freed()) return false;
    ArrangeToolBars();
    return !guard.Freed();
}

// ===========================================================================
// The pager

void TAdvToolBarPager::Collaps() {
    if (FExpanded) {
        FExpandedHeight = GetHeight();
        int h = GetPageRect().Top;
        int row = FCaption->GetHeight() - 2;
        if (GetShowQATBelow()) {
            FExpandedHeight -= row;
            h += row;
        }
        // The resize handlers may free the pager.
        TFreeGuard guard(this);
        SetHeight(h);
        if (guard.Freed()) return;
        FExpanded = false;
        if (OnCollaps) OnCollaps(this);
        if (guard.Freed()) return;
    }
    // Also when nothing changed.
    UpdateExpandCollapsePicture();
    Invalidate();
}

void TAdvToolBarPager::Expand() {
    if (!FExpanded) {
        TFreeGuard guard(this);
        // A hide that OnFloatingRibbonHide refuses leaves the window to it.
        HideFloatingRibbon();
        if (guard.Freed()) return;
        int h = FExpandedHeight;
        if (GetShowQATBelow()) h += FCaption->GetHeight() - 2;
        FExpanded = true;
        SetHeight(h);
        if (guard.Freed()) return;
        if (TAdvPage* page = GetActivePage()) page->SetVisible(true);
        if (guard.Freed()) return;
        AlignAllPages();
        if (guard.Freed()) return;
        if (OnExpand) OnExpand(this);
        if (guard.Freed()) return;
    }
    UpdateExpandCollapsePicture();
    Invalidate();
}

bool TAdvToolBarPager::IsFloatingRibbonShowing() const {
    return FMinimizedRibbonWindow && FMinimizedRibbonWindow->GetVisible() && !FExpanded;
}

bool TAdvToolBarPager::ShowFloatingRibbon() {
    TAdvPage* page = GetActivePage();
    if (!page) return true;
    if (!FMinimizedRibbonWindow) {
        auto* w = CreateNew<TMinimizedRibbonWindow>(this);
        if (!GetName().empty()) w->SetName(GetName() + L"_RibbonWindow");
        w->SetParent(this);
        w->SetCtl3D(false);
        w->PreparePopup();
        w->SetBounds(w->GetLeft(), w->GetTop(), 0, 0);
        w->SetAdvToolBarPager(this);
        // Closing is the pager's: the window is hidden and freed, never closed.
        w->OnCloseQuery = TCloseQueryEvent(this, &TAdvToolBarPager::FloatingRibbonCloseQuery);
        w->OnClose = TCloseEvent(this, &TAdvToolBarPager::FloatingRibbonClose);
        w->OnHide = TNotifyEvent(this, &TAdvToolBarPager::FloatingRibbonHidden);
        if (FCurrentToolBarStyler) w->SetColor(FCurrentToolBarStyler->GetPagerCaption()->GetBorderColor());
        FMinimizedRibbonWindow = w;
    }
    TMinimizedRibbonWindow* w = FMinimizedRibbonWindow;
    // The groups' handlers run as they move to the clone, and the window
    // takes the focus as it shows (the pager's OnEnter): any of them may
    // free the pager (and the window with it) or the page.
    // A window freed meanwhile is forgotten (Notification) and its clone
    // gave the groups back as it went; a page freed meanwhile released the
    // window as it went. The show stops then, and says so.
    TFreeGuard guard(this), window(w), pageAlive(page);
    if (!w->GetAdvPage()) {
        TAdvPage* clone = page->CreateClone(w);
        if (guard.Freed() || window.Freed()) return false;
        if (!clone || pageAlive.Freed()) {
            ReleaseFloatingRibbon();
            return false;
        }
        w->SetAdvPage(clone);
    }
    w->SetWindowSize();
    int width = w->GetWidth(), height = w->GetHeight();
    TRect pr = GetPageRect();
    TPoint p = ClientToScreen(TPoint(pr.Left - 2, GetTabRowRect().Bottom));
    w->SetBounds(p.X, p.Y, 1, 1);
    if (guard.Freed() || window.Freed()) return false;
    w->Show();
    if (guard.Freed() || window.Freed()) return false;
    w->SetBounds(p.X, p.Y, width, height);
    if (guard.Freed() || window.Freed()) return false;
    UpdateExpandCollapsePicture();
    return true;
}

void TAdvToolBarPager::FloatingRibbonHidden(TObject*) { UpdateExpandCollapsePicture(); }

void TAdvToolBarPager::FloatingRibbonCloseQuery(TObject*, bool&) {}

void TAdvToolBarPager::FloatingRibbonClose(TObject*, TCloseAction&) {}

void TAdvToolBarPager::HideFloatingRibbon(bool ReleaseLater) {
    if (!FMinimizedRibbonWindow) return;
    bool canHide = true;
    TFreeGuard guard(this);
    if (OnFloatingRibbonHide) OnFloatingRibbonHide(this, canHide);
    if (guard.Freed() || !canHide || !FMinimizedRibbonWindow) return;
    if (!ReleaseLater || !HandleAllocated()) {
        ReleaseFloatingRibbon();
        return;
    }
    TMinimizedRibbonWindow* w = FMinimizedRibbonWindow;
    w->GetHideTimer()->SetEnabled(false);
    // Hiding moves the focus off the window's groups: a group's OnExit may
    // free the pager (the window with it) or the window.
    if (w->GetVisible()) w->Hide();
    if (guard.Freed() || !FMinimizedRibbonWindow) return;
    PostMessageW(GetHandle(), WM_TBPRELEASEFLOATINGRIBBON(), 0, 0);
}

bool TAdvToolBarPager::ReleaseFloatingRibbon() {
    TMinimizedRibbonWindow* w = FMinimizedRibbonWindow;
    if (!w) return true;
    FMinimizedRibbonWindow = nullptr;
    // A pager being destroyed hears nothing more from the window, nor hides
    // it first: the window goes with it. Nor is a window hidden that is
    // released from inside its own showing (a group's OnEnter, run as the
    // window takes the focus, that frees the pager or the page shown): a
    // form refuses a hide there, and the window is freed right after anyway.
    const bool hide = !FDestroying && !w->FormState.Contains(fsShowing);
    if (FDestroying) w->OnHide = nullptr;
    w->GetHideTimer()->SetEnabled(false);
    // Hiding moves the focus off the window's groups, and the groups move
    // back to their pages: a group's OnExit or OnResize may free the pager
    // (the window goes with it), the window (its clone gives the groups back
    // as it goes) or a page (leaving the list as it goes).
    TFreeGuard guard(this), window(w);
    if (w->GetVisible() && hide) {
        w->Hide();
        if (guard.Freed()) return false;
    }
    const std::vector<TAdvPage*> pages = FAdvPages;
    for (TAdvPage* page : pages) {
        if (window.Freed()) break;
        if (IndexOfPage(page) < 0 || !page->GetSelfClone()) continue;
        page->FreeClone();
        if (guard.Freed()) return false;
    }
    if (!window.Freed()) {
        w->SetAdvPage(nullptr);
        delete w;
        if (guard.Freed()) return false;
    }
    UpdateExpandCollapsePicture();
    return true;
}

bool TAdvToolBarPager::GetShowQATBelow() const {
    return FQuickAccessToolBar && FQuickAccessToolBar->GetFullSize() && FQuickAccessToolBar->GetVisible();
}

void TAdvToolBarPager::SetShowQATBelow(bool Value) {
    if (!FQuickAccessToolBar || FQuickAccessToolBar->GetFullSize() == Value) return;
    int row = FCaption->GetHeight() - 2;
    if (FQuickAccessToolBar->GetVisible()) SetHeight(GetHeight() + (Value ? row : -row));
    FQuickAccessToolBar->SetFullSize(Value);
    ResetTabMetrics();
    TabLayout();
    // On glass the form lays its frame out again.
    if (FIsAeroVista)
        if (TWinControl* parent = GetParent()) {
            parent->SetWidth(parent->GetWidth() - 1);
            parent->SetWidth(parent->GetWidth() + 1);
        }
    Invalidate();
}

void TAdvToolBarPager::SetHideState(bool Value) {
    if (FHideState == Value) return;
    FHideState = Value;
    TControl* app = GetShapeButton();
    if (Value) {
        FOldHeight = GetHeight();
        if (FQuickAccessToolBar) {
            FQATOldVisible = FQuickAccessToolBar->GetVisible() ? 1 : 0;
            FQuickAccessToolBar->Hide();
        }
        SetHeight(FCaption->GetHeight());
        if (app) {
            FShapeBtnOldVisible = app->GetVisible() ? 1 : 0;
            app->Hide();
        }
    } else {
        if (FQuickAccessToolBar && FQATOldVisible >= 0) FQuickAccessToolBar->SetVisible(FQATOldVisible == 1);
        SetHeight(FOldHeight);
        if (app && FShapeBtnOldVisible >= 0) app->SetVisible(FShapeBtnOldVisible == 1);
    }
}

void TAdvToolBarPager::SaveState() {
    if (!FPersistence || Designing(this)) return;
    TCustomIniFile* store = FPersistence->OpenStore();
    if (!store) return;
    TScopeExit done([store] { delete store; });
    const String& section = FPersistence->GetSection();
    store->WriteInteger(section, L"Minimized", FExpanded ? 0 : 1);
    store->WriteInteger(section, L"ShowQATBelow", GetShowQATBelow() ? 1 : 0);
    store->UpdateFile();
}

void TAdvToolBarPager::LoadState() {
    if (!FPersistence || Designing(this)) return;
    // A value the registry holds as another type reads as the default and the
    // rest loads; said once, at the end.
    ReadStoredValues([this] {
        TCustomIniFile* store = FPersistence->OpenStore();
        if (!store) return;
        TScopeExit done([store] { delete store; });
        const String& section = FPersistence->GetSection();
        // OnCollaps may free the pager, its settings with it.
        TFreeGuard alive(this);
        if (store->ReadInteger(section, L"Minimized", FExpanded ? 0 : 1) > 0) Collaps();
        if (alive.Freed()) return;
        if (store->ReadInteger(section, L"ShowQATBelow", GetShowQATBelow() ? 1 : 0) > 0) SetShowQATBelow(true);
    });
}

// ---------------------------------------------------------------------------
// Mouse on a minimized ribbon

bool MinimizedMouseMessage(TAdvToolBarPager* Pager, TMessage& Message) {
    if (Message.Msg == WM_TBPRELEASEFLOATINGRIBBON()) {
        // Shown again since the release was posted: it stays.
        TMinimizedRibbonWindow* w = Pager->GetMinimizedRibbonWindow();
        if (w && !w->GetVisible()) Pager->ReleaseFloatingRibbon();
        return true;
    }
    // Clicks on the tabs of a collapsed ribbon are the pager's own mouse
    // handling (it shows and hides the floating ribbon).
    (void)Pager;
    return false;
}

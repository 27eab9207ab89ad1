// The toolbar's docking side: its state as its parent changes (docked in a
// dock panel, floating in its own window, fixed anywhere else), dragging it
// along and between dock panels and out to float, closing a floating
// toolbar, and storing where a floating toolbar stood.
#include "AdvDockPanel.h"

#include "AdvToolBarCompact.h"
#include "IniFiles.h"

#include <algorithm>
#include <memory>

namespace {

// How often a floating toolbar looks whether its form is shown (ms).
constexpr uint32_t kFloatTimerInterval = 40;
constexpr int kDockReach = 15;     // a panel's rectangle reaches this far into the form
constexpr int kUndockDistance = 26;

bool Horizontal(TDockAlign A) { return A == daTop || A == daBottom; }

bool Inside(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

}  // namespace

void TAdvCustomToolBar::SetParent(TWinControl* AParent) {
    bool designing = ComponentState().Contains(csDesigning);
    bool loading = ComponentState().Contains(csLoading);
    if (!designing && !loading) HideOptionWindow();
    if (AParent == FParent) return;
    // A dock panel without a row for the toolbar refuses it before anything
    // changes: the toolbar stays where it was, in its row, window or parent,
    // and no docking event fires.
    if (auto* target = dynamic_cast<TAdvDockPanel*>(AParent);
        target && target != FCurrentDock && target->HeightLocked() && target->FindAllowedRow(this) < 0)
        return;
    // The framework moves the window itself to the new parent, so the
    // capture of a running drag survives.
    TWinControl* oldParent = FParent;
    const TRect oldBounds(FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    // Every move and size below runs the toolbar's resize handlers, which
    // may free it; the docking events may too. Leaving the old parent runs
    // its children's handlers, which may free the new parent: the toolbar
    // is left without one then.
    TFreeGuard alive(this), parentAlive(AParent);
    TCustomControl::SetParent(AParent);
    if (alive.Freed() || (AParent && parentAlive.Freed())) return;
    TToolBarState oldState = FToolBarState;
    bool docked = false;
    auto* panel = dynamic_cast<TAdvDockPanel*>(AParent);
    if (panel && panel != FCurrentDock) {
        TAdvDockPanel* oldDock = FCurrentDock;
        if (FCurrentDock) FCurrentDock->RemoveToolBar(this);
        if (alive.Freed()) return;
        FCurrentDock = nullptr;
        FRow = -1;
        if (oldState == tsFloating) {
            StopFloatTimer();
            if (Horizontal(FPosition) && oldState == tsFloating) {
                bool old = FAllowBoundChange;
                FAllowBoundChange = true;
                // Height limits given while it floated would hold it off its
                // docked thickness.
                TSizeConstraints* k = GetConstraints();
                k->SetMinHeight(0);
                if (alive.Freed()) return;
                k->SetMaxHeight(0);
                if (alive.Freed()) return;
                SetBounds(FLeft, FTop, FWidth, FSizeAtDock);
                if (alive.Freed()) return;
                FAllowBoundChange = old;
            }
        }
        FToolBarState = tsDocked;
        const int row = panel->DockToolBar(this);
        if (alive.Freed()) return;
        if (row < 0) {
            // Refused after all: the toolbar goes back where it was. (The
            // height-locked refusal is caught above, before anything moved.)
            FToolBarState = oldState;
            if (oldDock && oldParent == oldDock) {
                SetParent(oldDock);
                return;
            }
            TCustomControl::SetParent(oldParent);
            if (alive.Freed()) return;
            bool old = FAllowBoundChange;
            FAllowBoundChange = true;
            SetBounds(oldBounds.Left, oldBounds.Top, oldBounds.Width(), oldBounds.Height());
            if (alive.Freed()) return;
            FAllowBoundChange = old;
            if (oldState == tsFloating) StartFloatTimer();
            return;
        }
        SetWatched(this, FLastDock, panel);
        SetParentStyler(FParentStyler);
        if (alive.Freed()) return;
        ResolveStyler();
        if (alive.Freed()) return;
        if (FFloatingWindow) FFloatingWindow->Hide();
        docked = true;
    } else if (dynamic_cast<TFloatingWindow*>(AParent)) {
        FToolBarState = tsFloating;
        // Leaving its row sizes the old panel, whose resize handlers may
        // free it or the form, and this toolbar with it.
        if (FCurrentDock) FCurrentDock->RemoveToolBar(this);
        if (alive.Freed()) return;
        FCurrentDock = nullptr;
        if (!Horizontal(FPosition)) SetPosition(daTop);
        if (alive.Freed()) return;
        bool old = FAllowBoundChange;
        FAllowBoundChange = true;
        SetBounds(FLeft, FTop, FWidth, FHeight + FCaptionHeight);
        if (alive.Freed()) return;
        FAllowBoundChange = old;
    } else if (!panel) {
        if (FCurrentDock) FCurrentDock->RemoveToolBar(this);
        if (alive.Freed() || (AParent && parentAlive.Freed())) return;
        FCurrentDock = nullptr;
        if (oldState == tsFloating) {
            // The floating window is left empty: it goes out of sight and
            // its watch on the form stops.
            StopFloatTimer();
            if (FFloatingWindow) FFloatingWindow->Hide();
        }
        // Any other docking site that takes the toolbar docks it as well.
        auto* site = dynamic_cast<IAdvToolBarDockSite*>(AParent);
        const bool sited = site && site->DocksToolBar(this);
        if (alive.Freed()) return;
        if (sited) {
            FToolBarState = tsDocked;
            docked = true;
        } else {
            // Only a pager's page (also in its floating ribbon) lends its
            // groups a styler; any other parent, or none, ends ParentStyler.
            auto* page = dynamic_cast<IAdvToolBarPage*>(AParent);
            if ((!page || !page->PageHostedByPager()) && FParentStyler) {
                // Switched off as its setter does: the styler its last
                // container handed down goes with it.
                FParentStyler = false;
                if (!FDestroying) SetToolBarStyler(nullptr);
                if (alive.Freed()) return;
            }
            FToolBarState = tsFixed;
        }
    } else {
        docked = true;
    }
    if (!FDestroying) {
        ResolveStyler();
        if (alive.Freed()) return;
        ArrangeControls();
        if (alive.Freed()) return;
    }
    if (!loading && !FDestroying) {
        if (docked) {
            if (OnDocked) OnDocked(this, FCurrentDock);
        } else if (OnUnDocked) {
            OnUnDocked(this);
        }
        if (alive.Freed()) return;
    }
    if (designing && panel) SetToolBarStyler(panel->GetCurrentToolBarStyler());
    if (IsGroupHosted()) {
        // A ribbon group sizes itself by its columns: no length limits left
        // from a layout before it joined the page.
        TSizeConstraints* k = GetConstraints();
        k->SetMinWidth(0);
        k->SetMaxWidth(0);
        k->SetMinHeight(0);
        k->SetMaxHeight(0);
    }
}

bool TAdvCustomToolBar::CanDockTo(TAdvDockPanel* ADockPanel) {
    if (!ADockPanel || !FDockableTo.Contains(ADockPanel->GetAlign())) return false;
    if (ADockPanel->HeightLocked()) return ADockPanel->FindAllowedRow(this) >= 0;
    return true;
}

void TAdvCustomToolBar::BeforeDestruction() {
    // A store that cannot be written is reported; the toolbar goes all the same.
    if (!ComponentState().Contains(csDesigning)) SaveWhileFreed(this, [this] { SavePosition(); });
    StopDrag();
    StopFloatTimer();
    if (FCurrentDock) FCurrentDock->RemoveToolBar(this);
    FCurrentDock = nullptr;
    if (FFloatingWindow) {
        TFloatingWindow* w = FFloatingWindow;
        FFloatingWindow = nullptr;
        w->SetAdvCustomToolBar(nullptr);
        if (FParent == w) TCustomControl::SetParent(nullptr);
        delete w;
    }
    TCustomControl::BeforeDestruction();
}

// ---------------------------------------------------------------------------
// Dragging

bool TAdvCustomToolBar::DockMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft || ComponentState().Contains(csDesigning)) return false;
    if (FToolBarState == tsDocked && FCurrentDock && !FLocked) {
        // Only the grip the cursor shows as movable starts a drag; with no
        // grip drawn there is none.
        if (!PtInDragGrip(TPoint(X, Y))) return false;
        TrackDrag(Shift, X, Y);
        return true;
    }
    if (FToolBarState == tsFloating && FFloatingWindow) {
        TPoint p(X, Y);
        if (Inside(GetCaptionRect(), p) && !Inside(GetCloseButtonRect(), p) && !Inside(GetOptionButtonRect(), p)) {
            // The caption moves the window: the cursor says so from the press.
            if (Screen) Screen->SetCursor(crSizeAll);
            TrackDrag(Shift, X, Y);
            return true;
        }
    }
    return false;
}

void TAdvCustomToolBar::BuildDockList() {
    FDockList.clear();
    if (!FLastDock) return;
    std::vector<TAdvDockPanel*> panels;
    switch (FDockMode) {
    case dmParentDockPanelOnly:
        panels.push_back(FLastDock);
        break;
    case dmAllParentDockPanels: {
        TWinControl* root = FLastDock->GetParent();
        if (!root) root = GetParentForm(FLastDock);
        if (root)
            for (int i = 0; i < root->GetControlCount(); ++i)
                if (auto* p = dynamic_cast<TAdvDockPanel*>(root->GetControl(i))) panels.push_back(p);
        break;
    }
    case dmAll:
        CollectDockPanels(GetParentForm(FLastDock), panels);
        break;
    }
    for (TAdvDockPanel* p : panels) {
        if (!p->GetShowing()) continue;
        bool inside = false;
        for (TWinControl* w = p->GetParent(); w; w = w->GetParent())
            if (w == this) inside = true;
        if (inside) continue;
        if (std::any_of(FDockList.begin(), FDockList.end(), [p](const TDockCandidate& c) { return c.Panel == p; }))
            continue;
        if (!CanDockTo(p)) continue;
        // A handler run during the drag may free a candidate: it leaves the
        // list as it goes.
        p->FreeNotification(this);
        FDockList.push_back({p, TRect()});
    }
    UpdateDockListRects();
}

void TAdvCustomToolBar::UpdateDockListRects() {
    for (TDockCandidate& c : FDockList) {
        TPoint tl = c.Panel->ClientToScreen(TPoint(0, 0));
        TRect r(tl.X, tl.Y, tl.X + c.Panel->GetWidth(), tl.Y + c.Panel->GetHeight());
        switch (c.Panel->GetAlign()) {
        case daLeft:
            r.Right += kDockReach;
            break;
        case daTop:
            r.Bottom += kDockReach;
            break;
        case daRight:
            r.Left -= kDockReach;
            break;
        case daBottom:
            r.Top -= kDockReach;
            break;
        }
        c.Rect = r;
    }
}

void TAdvCustomToolBar::TrackDrag(TShiftState, int32_t X, int32_t Y) {
    // Without a panel to dock in, a floating toolbar still moves: it stays
    // floating wherever it is dropped.
    if (!FLastDock && FToolBarState != tsFloating) return;
    BuildDockList();
    FOldMouseX = X;
    FOldMouseY = Y;
    SetCapture(GetHandle());
    FDraging = true;
    TFreeGuard guard(this);
    TScopeExit stop([&] {
        if (!guard.Freed()) StopDrag();
    });
    MSG msg;
    while (!guard.Freed() && HandleAllocated() && GetCapture() == GetHandle()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT p;
            GetCursorPos(&p);
            TPoint c = ScreenToClient(TPoint(p.x, p.y));
            DragMoveTo(c.X, c.Y);
        } else if (msg.message == WM_LBUTTONUP) {
            break;
        } else {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void TAdvCustomToolBar::StopDrag() {
    if (!FDraging && FDockList.empty()) return;
    if (Screen && Screen->GetCursor() == crSizeAll) Screen->SetCursor(crDefault);
    FDraging = false;
    if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    FDockList.clear();
}

namespace {

// After a drag step only the toolbar's end corners need painting again: their
// rounding shows what lies behind, which the move changed. A horizontal
// toolbar's ends are its top-right and bottom-right corners, a vertical
// one's its bottom-left and bottom-right.
void InvalidateEndCorners(HWND Handle, int Width, int Height, int Size, bool Horizontal) {
    RECT corners[2];
    if (Horizontal) {
        corners[0] = RECT{Width - Size, 0, Width, Size};
        corners[1] = RECT{Width - Size, Height - Size, Width, Height};
    } else {
        corners[0] = RECT{0, Height - Size, Size, Height};
        corners[1] = RECT{Width - Size, Height - Size, Width, Height};
    }
    for (const RECT& r : corners) InvalidateRect(Handle, &r, FALSE);
}

}  // namespace

void TAdvCustomToolBar::DragMoveTo(int32_t X, int32_t Y) {
    if (!FDraging) return;
    // Each move sizes the toolbar (or its window): its resize handlers may
    // free it, and its panel with it.
    TFreeGuard alive(this);
    bool left = false;
    if (FToolBarState == tsFloating && FFloatingWindow) {
        TPoint s = ClientToScreen(TPoint(X - FOldMouseX, Y - FOldMouseY));
        TPoint origin = ClientToScreen(TPoint(0, 0));
        // The window moves by the pointer's travel since the press.
        FFloatingWindow->SetBounds(FFloatingWindow->GetLeft() + s.X - origin.X,
                                   FFloatingWindow->GetTop() + s.Y - origin.Y, FFloatingWindow->GetWidth(),
                                   FFloatingWindow->GetHeight());
        if (alive.Freed()) return;
    } else if (FToolBarState == tsDocked && FCurrentDock) {
        TAdvDockPanel* panel = FCurrentDock;
        int oldRow = FRow;
        int32_t oldLeft = FLeft, oldTop = FTop;
        if (Horizontal(FPosition)) {
            int32_t requested = FLeft + X - FOldMouseX;
            SetLeft(requested);
            if (alive.Freed()) return;
            if (Y > FHeight)
                SetTop(FTop + Y - FHeight);
            else if (Y < 0)
                SetTop(FTop + Y);
            if (alive.Freed()) return;
            if (FCurrentDock == panel && FRow == oldRow) {
                int32_t py = oldTop + Y;
                if (py < -kUndockDistance || py > panel->GetHeight() + kUndockDistance) left = true;
            }
            if (!left && FLeft != requested &&
                (requested > panel->GetWidth() + kUndockDistance || oldLeft + X < -kUndockDistance))
                left = true;
            if (HandleAllocated()) InvalidateEndCorners(GetHandle(), FWidth, FHeight, 2, true);
        } else {
            int32_t requested = FTop + Y - FOldMouseY;
            SetTop(requested);
            if (alive.Freed()) return;
            if (X > FWidth)
                SetLeft(FLeft + X - FWidth);
            else if (X < 0)
                SetLeft(FLeft + X);
            if (alive.Freed()) return;
            if (FCurrentDock == panel && FRow == oldRow) {
                int32_t px = oldLeft + X;
                if (px < -kUndockDistance || px > panel->GetWidth() + kUndockDistance) left = true;
            }
            if (!left && FTop != requested &&
                (requested > panel->GetHeight() + kUndockDistance || requested < -kUndockDistance))
                left = true;
            if (HandleAllocated()) InvalidateEndCorners(GetHandle(), FWidth, FHeight, 3, false);
        }
    }
    if ((left && FAllowFloating) || FToolBarState == tsFloating) {
        POINT p;
        GetCursorPos(&p);
        for (const TDockCandidate& c : FDockList) {
            if (!Inside(c.Rect, TPoint(p.x, p.y)) || c.Panel == FParent) continue;
            TFloatingWindow* w = FFloatingWindow;
            // OnDocked may free the toolbar, and its floating window with it.
            SetParent(c.Panel);
            if (alive.Freed()) return;
            FOldMouseX = 1;
            if (w && FParent == c.Panel) {
                FFloatingWindow = nullptr;
                w->SetAdvCustomToolBar(nullptr);
                delete w;
            }
            return;
        }
        if (FToolBarState == tsDocked) {
            bool allow = true;
            if (OnCanFloat) OnCanFloat(this, allow);
            if (alive.Freed()) return;
            if (allow) {
                MakeFloating(0, 0, false);
                if (alive.Freed()) return;  // by OnUnDocked
                UpdateDockListRects();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Floating

void TAdvCustomToolBar::MakeFloating(int32_t X, int32_t Y, bool UsePoint) {
    if (IsOnRibbonPage() || FToolBarState == tsFloating) return;
    for (TWinControl* p = FParent; p; p = p->GetParent())
        if (dynamic_cast<TCompactWindow*>(p)) return;
    // A toolbar that never docked has no form to float over: it stays.
    if (!FLastDock) return;
    // A window left hidden by a plain change of parent carries nothing: a
    // new one is made, or the toolbar would never float again.
    if (FFloatingWindow && FParent != FFloatingWindow) {
        TFloatingWindow* w = FFloatingWindow;
        FFloatingWindow = nullptr;
        w->SetAdvCustomToolBar(nullptr);
        delete w;
    }
    if (FFloatingWindow) return;
    // Owned by the toolbar: freed with it, never before it by its form.
    auto* w = CreateNew<TFloatingWindow>(this);
    w->SetBorderIcons(TBorderIcons{});
    w->SetBorderStyle(bsNone);
    w->SetCtl3D(false);
    w->SetFormStyle(fsStayOnTop);
    w->SetPosition(poDesigned);
    w->SetBorderWidth(FCurrentToolBarStyler->GetFloatingWindowBorderWidth());
    w->SetBorderColor(FCurrentToolBarStyler->GetFloatingWindowBorderColor());
    TGradientBackground* col = FCurrentToolBarStyler->GetColor();
    w->SetColor(col->GetColorTo() != clNone ? col->GetColorTo() : col->GetColor());
    FFloatingWindow = w;
    TPoint pos(X, Y);
    if (!UsePoint) {
        POINT p;
        GetCursorPos(&p);
        pos = TPoint(p.x, p.y);
    }
    FSizeAtDock = GetDockedThickness(true);
    // A floating toolbar shows all its controls: none stays lent to the
    // option drop-down.
    if (!RestoreHiddenControls()) return;
    // OnUnDocked may free the toolbar, and the window it owns with it.
    TFreeGuard guard(this);
    SetParent(w);
    if (guard.Freed()) return;
    w->SetAdvCustomToolBar(this);
    // The window's sizes reach the toolbar's resize handlers.
    w->SetWindowSize();
    if (guard.Freed()) return;
    w->SetBounds(pos.X, pos.Y, w->GetWidth(), w->GetHeight());
    if (guard.Freed()) return;
    SetWatched(this, FParentForm, GetParentForm(FLastDock));
    if (FParentForm && FParentForm->GetVisible()) {
        ShowWindow(w->GetHandle(), SW_SHOWNOACTIVATE);
        if (guard.Freed()) return;
        w->SetVisible(true);
        if (guard.Freed()) return;
    } else {
        FAutoHiding = true;
    }
    StartFloatTimer();
}

void TAdvCustomToolBar::StartFloatTimer() {
    if (!FFloatTimer) {
        FFloatTimer = Create<TTimer>(this);
        FFloatTimer->SetEnabled(false);
        FFloatTimer->SetInterval(kFloatTimerInterval);
        FFloatTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomToolBar::FloatTimer));
    }
    // Each start counts the interval anew.
    FFloatTimer->SetEnabled(false);
    FFloatTimer->SetEnabled(true);
}

bool TAdvCustomToolBar::GetFloatTimerRunning() const { return FFloatTimer && FFloatTimer->GetEnabled(); }

void TAdvCustomToolBar::StopFloatTimer() {
    if (FFloatTimer) FFloatTimer->SetEnabled(false);
}

void TAdvCustomToolBar::FloatTimer(TObject*) {
    if (!FFloatingWindow || !FParentForm) return;
    bool formShown = FParentForm->GetVisible() && IsWindowVisible(FParentForm->GetHandle());
    if (!formShown && FFloatingWindow->GetVisible()) {
        FFloatingWindow->Hide();
        FAutoHiding = true;
    } else if (formShown && !FFloatingWindow->GetVisible() && FAutoHiding) {
        ShowWindow(FFloatingWindow->GetHandle(), SW_SHOWNOACTIVATE);
        FFloatingWindow->SetVisible(true);
        FAutoHiding = false;
    }
}

void TAdvCustomToolBar::SetToolBarFloating(TPoint P) {
    if (FToolBarState == tsFloating) {
        if (FFloatingWindow)
            FFloatingWindow->SetBounds(P.X, P.Y, FFloatingWindow->GetWidth(), FFloatingWindow->GetHeight());
        return;
    }
    MakeFloating(P.X, P.Y, true);
}

TPoint TAdvCustomToolBar::GetToolBarPosition() const {
    if (FToolBarState == tsFloating && FFloatingWindow)
        return TPoint(FFloatingWindow->GetLeft(), FFloatingWindow->GetTop());
    return TPoint(FLeft, FTop);
}

void TAdvCustomToolBar::CloseFloating() {
    if (FAutoDockOnClose && FLastDock) {
        TFloatingWindow* w = FFloatingWindow;
        // OnDocked may free the toolbar, and its floating window with it.
        TFreeGuard guard(this);
        SetParent(FLastDock);
        if (guard.Freed()) return;
        if (w && FParent == FLastDock) {
            FFloatingWindow = nullptr;
            w->SetAdvCustomToolBar(nullptr);
            delete w;
        }
        return;
    }
    if (FFloatingWindow) FFloatingWindow->Hide();
    SetVisible(false);
    if (OnClose) OnClose(this);
}

// ---------------------------------------------------------------------------
// Position store

void TAdvCustomToolBar::SavePosition() {
    if (!FPersistence->CanStore() || ComponentState().Contains(csDesigning)) return;
    std::unique_ptr<TCustomIniFile> ini(FPersistence->OpenStore());
    if (!ini) return;
    const String& sec = FPersistence->GetSection();
    String n = GetName();
    if (FToolBarState == tsFloating) {
        ini->WriteString(sec, n + L".Name", n);
        ini->WriteInteger(sec, n + L".State", static_cast<int32_t>(tsFloating));
        ini->WriteInteger(sec, n + L".FloatingRows", FFloatingRows);
        TPoint p = GetToolBarPosition();
        ini->WriteInteger(sec, n + L".Left", p.X);
        ini->WriteInteger(sec, n + L".Top", p.Y);
        ini->WriteInteger(sec, n + L".Width", FWidth);
        ini->WriteInteger(sec, n + L".Height", FHeight);
        ini->WriteInteger(sec, n + L".Visible", GetVisible() ? 1 : 0);
    } else if (ini->ReadInteger(sec, n + L".State", 0) == tsFloating) {
        ini->WriteInteger(sec, n + L".State", static_cast<int32_t>(FToolBarState));
    }
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (auto* c = static_cast<TControl*>(FATBControls->GetItemsEx(i)); !c->GetName().empty())
            ini->WriteInteger(sec, n + L"." + c->GetName(), c->GetVisible() ? 1 : 0);
    ini->UpdateFile();
}

void TAdvCustomToolBar::LoadPosition() {
    // A value the registry holds as another type reads as the default and the
    // rest loads; said once, at the end.
    ReadStoredValues([this] { ReadPosition(); });
}

void TAdvCustomToolBar::ReadPosition() {
    if (!FPersistence->CanStore() || ComponentState().Contains(csDesigning)) return;
    std::unique_ptr<TCustomIniFile> ini(FPersistence->OpenStore());
    if (!ini) return;
    const String& sec = FPersistence->GetSection();
    String n = GetName();
    String stored = ini->ReadString(sec, n + L".Name", L"");
    int state = ini->ReadInteger(sec, n + L".State", 0);
    if (SameText(stored, n) && state == tsFloating) {
        int rows = ini->ReadInteger(sec, n + L".FloatingRows", FFloatingRows);
        TPoint cur = GetToolBarPosition();
        // A place off every screen is damage: the toolbar would be lost.
        int32_t l = ReadStoredPosition(ini.get(), sec, n + L".Left", cur.X);
        int32_t t = ReadStoredPosition(ini.get(), sec, n + L".Top", cur.Y);
        TFreeGuard guard(this);
        SetToolBarFloating(TPoint(l, t));
        if (guard.Freed()) return;
        if (rows > FFloatingRows) SetFloatingRows(rows);
        bool vis = ini->ReadInteger(sec, n + L".Visible", GetVisible() ? 1 : 0) != 0;
        if (vis != GetVisible()) {
            SetVisible(vis);
            if (FFloatingWindow && !vis) FFloatingWindow->Hide();
        }
    }
    bool changed = false;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* c = static_cast<TControl*>(FATBControls->GetItemsEx(i));
        if (c->GetName().empty()) continue;
        bool vis = ini->ReadInteger(sec, n + L"." + c->GetName(), c->GetVisible() ? 1 : 0) != 0;
        if (vis != c->GetVisible()) {
            c->SetVisible(vis);
            changed = true;
        }
    }
    if (changed) ArrangeControls();
    FPersistSettingLoaded = true;
}

TCustomAdvToolBarStyler* TAdvCustomToolBar::LastDockStyler() const {
    if (!FLastDock || FLastDock->ComponentState().Contains(csDestroying)) return nullptr;
    return FLastDock->GetCurrentToolBarStyler();
}

bool TAdvCustomToolBar::IsLastDockInternalStyler(TCustomAdvToolBarStyler* Styler) const {
    return FLastDock && Styler == FLastDock->GetInternalToolBarStyler();
}

void TAdvCustomToolBar::DockNotification(TComponent* AComponent) {
    if (ClearWatched(FLastDock, AComponent) && !FDestroying) ResolveStyler();
}

bool TAdvCustomToolBar::DockWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_VISIBLECHANGED: {
        const bool visible = Message.WParam != 0;
        const bool tell = FCurrentDock && !FDestroying && !ComponentState().Contains(csDesigning);
        // Shown, the dock panel makes room before the window appears;
        // hidden, it closes the gap after the window went. Either sizes the
        // panel, whose resize handlers may free it and this toolbar with it.
        // A panel that went took this toolbar, its child, with it.
        TFreeGuard guard(this);
        if ((visible && tell && !FCurrentDock->ToolBarVisibleChanged(this)) || guard.Freed()) return true;
        TCustomControl::WndProc(Message);
        if (guard.Freed()) return true;
        if ((!visible && tell && FCurrentDock && !FCurrentDock->ToolBarVisibleChanged(this)) || guard.Freed())
            return true;
        if (FToolBarState == tsFloating && FFloatingWindow && FParent == FFloatingWindow) {
            // The floating window comes and goes with its toolbar; the float
            // timer brings it back after the form was hidden only while the
            // toolbar is visible.
            if (visible) {
                ShowWindow(FFloatingWindow->GetHandle(), SW_SHOWNOACTIVATE);
                FFloatingWindow->SetVisible(true);
            } else {
                FFloatingWindow->Hide();
            }
            FAutoHiding = visible;
        } else if (auto* page = dynamic_cast<IAdvToolBarPage*>(FParent); page && !FDestroying && !ComponentState().Contains(csLoading)) {
            // Hidden, the group measured no length; shown, it measures again
            // before the page lines it up, which passes over a group of none.
            if (visible) {
                ArrangeControls();
                if (guard.Freed()) return true;
            }
            page->PageToolBarVisibleChanged(visible);
        }
        return true;
    }
    case WM_DESTROY:
        // The watch ends with the window, as it did when the timer was the
        // window's own; the next float starts it again.
        StopFloatTimer();
        return false;
    default:
        return false;
    }
}

// The toolbar and the pointer: hit tests of its grip, right handle and
// floating caption buttons, their hot and pressed looks, the grip cursor,
// the hints of the caption buttons, and the option drop-down that the right
// handle opens with the controls the overflow hid.
#include "AdvToolBar.h"
#include "AdvDockPanel.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarPopup.h"
#include "Forms.h"

#include <algorithm>
#include <unordered_set>

namespace {

bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }

bool In(const TRect& r, const TPoint& p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

}  // namespace

// ---------------------------------------------------------------------------
// Hit tests

bool TAdvCustomToolBar::PtInDragGrip(const TPoint& P) const {
    if (EffectiveGripStyle() == dsNone || FToolBarState == tsFloating) return false;
    TRect r = IsHorizontalBar() ? TRect(0, 0, FDragGripWidth, FHeight) : TRect(0, 0, FWidth, FDragGripWidth);
    return In(r, P);
}

bool TAdvCustomToolBar::PtInRightHandle(const TPoint& P) const {
    if (!FShowPopupIndicator || !FShowRightHandle || FToolBarState == tsFloating) return false;
    TRect r = IsHorizontalBar() ? TRect(FWidth - FPopupIndicatorWidth, 0, FWidth, FHeight)
                                : TRect(0, FHeight - FPopupIndicatorWidth, FWidth, FHeight);
    return In(r, P);
}

bool TAdvCustomToolBar::PtInFloatingCaption(const TPoint& P) const {
    if (FToolBarState != tsFloating) return false;
    TRect r = GetCaptionRect();
    if (FShowOptionIndicator)
        r.Right = GetOptionButtonRect().Left;
    else if (FShowClose)
        r.Right = GetCloseButtonRect().Left;
    return In(r, P);
}

bool TAdvCustomToolBar::PtInCloseButton(const TPoint& P) const {
    return FToolBarState == tsFloating && FShowClose && In(GetCloseButtonRect(), P);
}

bool TAdvCustomToolBar::PtInOptionButton(const TPoint& P) const {
    return FToolBarState == tsFloating && FShowOptionIndicator && In(GetOptionButtonRect(), P);
}

TAdvCustomToolBarButton* TAdvCustomToolBar::ButtonAtPos(int X, int Y) const {
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i));
        if (!b || !b->GetVisible() || !b->GetEnabled()) continue;
        if (FToolBarState == tsDocked && FLUHidedControls->IndexOf(b) >= 0) continue;
        if (X >= b->GetLeft() && X <= b->GetLeft() + b->GetWidth() && Y >= b->GetTop() && Y <= b->GetTop() + b->GetHeight())
            return b;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pointer handlers

void TAdvCustomToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft) return;
    // The grip and the floating caption start a drag.
    if (DockMouseDown(Button, Shift, X, Y)) return;
    TPoint p(X, Y);
    if (FToolBarState == tsFloating) {
        if (PtInOptionButton(p) && !FDownCustomizedBtn) {
            FDownCustomizedBtn = true;
            DrawOptionButton();
            RightHandleClick();
            if (guard.Freed()) return;
        } else if (PtInCloseButton(p)) {
            FDownCloseBtn = true;
            DrawCloseButton();
        }
        return;
    }
    if (!Designing(this) && PtInRightHandle(p)) {
        FDownPopupIndicator = true;
        DrawRightHandle();
        RightHandleClick();
        return;
    }
    if (!Designing(this) && FAutoMDIButtons && FMDIButtonsVisible) {
        FMDIDownCloseBtn = PtInMDICloseButton(p);
        FMDIDownMaxBtn = PtInMDIMaxButton(p);
        FMDIDownMinBtn = PtInMDIMinButton(p);
        if (FMDIDownCloseBtn || FMDIDownMaxBtn || FMDIDownMinBtn) {
            Invalidate();
            return;
        }
    }
    if (!Designing(this) && FShowOptionIndicator && FShowCaption && !FShowRightHandle &&
        In(GetCaptionOptionIndicatorRect(), p)) {
        if (!PagerUsesColorTones()) StartOptionFade(20, gsPush);
        FCapOptIndicatorDown = true;
        Invalidate();
        CaptionOptionClick();
        if (guard.Freed()) return;
        Invalidate();
    }
}

void TAdvCustomToolBar::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    TPoint p(X, Y);
    if (!Shift.Contains(ssLeft) && !FLocked) {
        if (PtInDragGrip(p)) {
            if (GetCursor() != crSizeAll) {
                FOldCursor = GetCursor();
                SetCursor(crSizeAll);
            }
        } else if (GetCursor() == crSizeAll) {
            SetCursor(FOldCursor);
        }
    }
    if (Designing(this)) return;
    if (ShowDisabledControlsHint()) {
        // A disabled control shows its hint too; a new control under the
        // pointer cancels the hint that shows.
        TControl* at = this;
        TPoint q = p;
        for (;;) {
            auto* w = dynamic_cast<TWinControl*>(at);
            TControl* child = w ? w->ControlAtPos(q, true, true) : nullptr;
            if (!child) break;
            q = TPoint(q.X - child->GetLeft(), q.Y - child->GetTop());
            at = child;
        }
        TControl* ctrl = at == this ? nullptr : at;
        if (SetWatched(this, FHintCtrl, ctrl)) Application->CancelHint();
    }
    // In the keyboard menu mode the pointer picks the hot menu button, on a
    // floating menu bar as on a docked one.
    if (MenuLoopFocused())
        if (TAdvCustomToolBarButton* b = ButtonAtPos(X, Y); b && b != FHotButton) b->SetHot(true);
    if (FToolBarState == tsFloating) {
        bool hotOption = PtInOptionButton(p), hotClose = PtInCloseButton(p);
        if (hotOption != FHotCustomizedBtn) {
            FHotCustomizedBtn = hotOption;
            DrawOptionButton();
        }
        if (hotClose != FHotCloseBtn) {
            FHotCloseBtn = hotClose;
            DrawCloseButton();
        }
        return;
    }
    bool hot = PtInRightHandle(p);
    if (hot != FHotPopupIndicator) {
        FHotPopupIndicator = hot;
        DrawRightHandle();
    }
    if (FAutoMDIButtons && FMDIButtonsVisible) {
        bool close = PtInMDICloseButton(p), max = PtInMDIMaxButton(p), min = PtInMDIMinButton(p);
        if (close != FMDIHotCloseBtn || max != FMDIHotMaxBtn || min != FMDIHotMinBtn) {
            FMDIHotCloseBtn = close;
            FMDIHotMaxBtn = max;
            FMDIHotMinBtn = min;
            Invalidate();
        }
    }
    if (FShowOptionIndicator && FShowCaption && !FShowRightHandle) {
        bool in = In(GetCaptionOptionIndicatorRect(), p);
        // Hot while fading out still counts as left.
        bool lit = FCapOptIndicatorHot && !(FOptionTimer && FOptionGlowState == gsHover && FOptionTimeInc < 0);
        if (in != lit) {
            // With a fade the indicator stays hot until it has faded out.
            bool fade = !PagerUsesColorTones();
            if (fade) StartOptionFade(in ? 20 : -20, gsHover);
            if (in || !fade) FCapOptIndicatorHot = in;
            InvalidateOptionIndicator();
        }
    }
}

void TAdvCustomToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (FDownPopupIndicator) {
        FDownPopupIndicator = false;
        DrawRightHandle();
    }
    if (FCapOptIndicatorDown) {
        // With a fade the indicator stays down until the fade has passed 0.
        if (!Designing(this) && !PagerUsesColorTones())
            StartOptionFade(-20, gsPush);
        else
            FCapOptIndicatorDown = false;
        InvalidateOptionIndicator();
    }
    if (!Designing(this) && FAutoMDIButtons && (FMDIDownCloseBtn || FMDIDownMaxBtn || FMDIDownMinBtn)) {
        TPoint p(X, Y);
        bool close = FMDIDownCloseBtn && PtInMDICloseButton(p), max = FMDIDownMaxBtn, min = FMDIDownMinBtn;
        FMDIDownCloseBtn = FMDIDownMaxBtn = FMDIDownMinBtn = false;
        Invalidate();
        if (close)
            CloseMDIChild();
        else if (max)
            RestoreMDIChild();
        else if (min)
            MinimizeMDIChild();
        if (guard.Freed()) return;
    }
    if (FToolBarState == tsFloating) {
        if (FDownCustomizedBtn) {
            FDownCustomizedBtn = false;
            DrawOptionButton();
        }
        if (FDownCloseBtn) {
            // Closing happens on release, wherever the pointer is then.
            FDownCloseBtn = false;
            FHotCloseBtn = false;
            DrawCloseButton();
            CloseFloating();
        }
    }
}

bool TAdvCustomToolBar::ShowDisabledControlsHint() const {
    IAdvToolBarPage* page = GetOwningPage();
    return page && page->PageShowDisabledControlsHint();
}

void TAdvCustomToolBar::CMHintShow(TMessage& Message) {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (!info) return;
    TPoint p = info->CursorPos;
    bool showHint = GetShowHint();
    if (FToolBarState == tsFloating) {
        if (FShowClose && showHint && !FHintCloseButton.empty() && PtInCloseButton(p))
            info->HintStr = FHintCloseButton;
        if (FShowOptionIndicator && showHint && !FHintOptionButton.empty() && PtInOptionButton(p))
            info->HintStr = FHintOptionButton;
    } else if (FShowOptionIndicator && showHint && !FHintOptionButton.empty() && PtInRightHandle(p)) {
        info->HintStr = FHintOptionButton;
    }
    // A disabled control under the pointer shows its own hint.
    if (ShowDisabledControlsHint() && !Designing(this) && (info->HintStr.empty() || info->HintStr == GetHint()) &&
        FHintCtrl && !FHintCtrl->GetEnabled() && FHintCtrl->GetShowHint()) {
        info->HintStr = FHintCtrl->GetHint();
        info->HintControl = FHintCtrl;
    }
}

// ---------------------------------------------------------------------------
// Clicks

void TAdvCustomToolBar::RightHandleClick() {
    if (!FParent) return;
    TFreeGuard guard(this);
    TPoint client, screen;
    if (FToolBarState == tsFloating) {
        client = TPoint(FLeft + FWidth - 40 + (FShowClose ? 0 : 20), FTop + FCaptionHeight - 2);
        screen = ClientToScreen(client);
    } else {
        client = TPoint(FLeft + FWidth - 12, FTop + FHeight + 1);
        screen = FParent->ClientToScreen(client);
    }
    if (OnOptionClick) {
        OnOptionClick(this, client, screen);
        if (guard.Freed()) return;
    }
    ShowOptionWindow(0, 0, false);
    if (guard.Freed()) return;
    FHotPopupIndicator = false;
    FDownPopupIndicator = false;
    DrawRightHandle();
}

void TAdvCustomToolBar::CaptionOptionClick() {
    if (!FParent || FToolBarState == tsFloating) return;
    TPoint client(FLeft + FWidth - 12, FTop + FHeight + 1);
    TPoint screen = FParent->ClientToScreen(client);
    if (OnOptionClick)
        OnOptionClick(this, client, screen);
    else if (FOptionMenu)
        FOptionMenu->Popup(screen.X, screen.Y);
}

// ---------------------------------------------------------------------------
// Option drop-down

// The option drop-down points its events back at this toolbar: it goes
// when the toolbar does, cut loose first, not later as a child window of a
// toolbar that is no longer whole.
void TAdvCustomToolBar::FreeOptionWindow() {
    if (!FOptionWindow) return;
    TOptionSelectorWindow* w = FOptionWindow;
    FOptionWindow = nullptr;
    FOptionWindowPanel = nullptr;
    w->OnHide = nullptr;
    delete w;
}

void TAdvCustomToolBar::PrepareOptionWindow() {
    if (Designing(this)) return;
    if (!FOptionWindow) {
        FOptionWindow = CreateNew<TOptionSelectorWindow>(this);
        FOptionWindow->SetParent(this);
        FOptionWindow->PreparePopup(10, 10);
        FOptionWindow->OnHide = TNotifyEvent(this, &TAdvCustomToolBar::OptionWindowHidden);
        FOptionWindow->SetAdvToolBar(this);
    }
    if (!FOptionWindowPanel) {
        FOptionWindowPanel = Create<TControlSelectorPanel>(FOptionWindow);
        FOptionWindowPanel->SetParent(FOptionWindow);
    }
    TControlSelectorPanel* panel = FOptionWindowPanel;
    panel->SetShowAddAndRemoveBtn(FAutoOptionMenu);
    if (auto* advMenu = dynamic_cast<TAdvPopupMenu*>(FOptionMenu))
        if (TCustomAdvMenuStyler* ms = FCurrentToolBarStyler->GetCurrentAdvMenuStyler()) advMenu->SetMenuStyler(ms);
    panel->SetOptionsMenu(FOptionMenu);
    panel->SetTextAutoOptionMenu(FTextAutoOptionMenu);
    panel->SetTextOptionMenu(FTextOptionMenu);
    panel->SetCustomizer(FCustomizer);
    panel->SetAdvToolBar(this);
    // A menu bar's drop-down looks like its menu buttons: the menu styler's
    // root item; any other toolbar's like its buttons.
    TCustomAdvMenuStyler* menuStyler = FMenu ? FCurrentToolBarStyler->GetCurrentAdvMenuStyler() : nullptr;
    if (menuStyler && menuStyler->GetRootItem()) {
        TRootItem* root = menuStyler->GetRootItem();
        panel->SetItemColorHot(root->GetHoverColor());
        panel->SetItemColorHotTo(root->GetHoverColorTo());
        panel->SetItemColorDown(root->GetSelectedColor());
        panel->SetItemColorDownTo(root->GetSelectedColorTo());
        panel->SetItemTextColor(root->GetFont()->GetColor());
        panel->SetItemTextColorHot(root->GetHoverTextColor());
        panel->SetItemTextColorDown(root->GetSelectedTextColor());
    } else {
        panel->SetItemColors(FCurrentToolBarStyler->GetButtonAppearance());
    }
    FOptionWindow->SetOptionsPanel(panel);
    panel->ClearControls();
    {
        // The hidden controls move to the panel; that is no removal.
        bool oldUpdation = FInternalControlUpdation, oldUpdating = FUpdatingControls;
        FInternalControlUpdation = FUpdatingControls = true;
        TControl* separator = nullptr;
        int entries = 0, visited = 0, hidden = FLUHidedControls->Count();
        for (int i = 0; i < FATBControls->Count(); ++i) {
            TControl* c = GetToolBarControls(i);
            bool isSeparator = IsSeparator(c);
            if (isSeparator) separator = c;
            if (FLUHidedControls->IndexOf(c) < 0) continue;
            ++visited;
            if (isSeparator) {
                // A separator neither leads nor ends the list. The end is
                // judged by the hidden controls passed, not the entries made:
                // a dropped leading separator must not hide the last one.
                if (entries == 0 || visited == hidden) continue;
                // The hidden separator itself goes over, as a hidden button
                // does, and comes back with the rest.
                panel->AddControl(c);
                separator = nullptr;
                ++entries;
                continue;
            }
            // A separator passed before the first entry leads nothing: it is
            // forgotten, not carried on to sit between the first two.
            if (separator) {
                if (entries > 0) panel->AddSeparator(static_cast<TAdvToolBarSeparator*>(separator));
                separator = nullptr;
            }
            panel->AddControl(c);
            ++entries;
        }
        FInternalControlUpdation = oldUpdation;
        FUpdatingControls = oldUpdating;
    }
    panel->ArrangeControls();
    FOptionWindow->SetWindowSize();
}

void TAdvCustomToolBar::ShowOptionWindow(int32_t X, int32_t Y, bool UsePoint) {
    PrepareOptionWindow();
    if (!FOptionWindow || !FOptionWindowPanel) return;
    TPoint p(X, Y);
    int w = FOptionWindow->GetWidth(), h = FOptionWindow->GetHeight();
    if (!UsePoint) {
        if (FToolBarState == tsFloating) {
            p = ClientToScreen(TPoint(FLeft + FWidth - 40 + (FShowClose ? 0 : 20), FTop + FCaptionHeight - 2));
        } else if (FParent) {
            p = FParent->ClientToScreen(TPoint(FLeft + FWidth - 12, FTop + FHeight + 1));
            RECT work{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            if (p.Y + h + 2 > work.bottom) p.Y = work.bottom - h - 2;
            POINT sp{p.X, p.Y};
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            int right = GetSystemMetrics(SM_CXSCREEN);
            if (HMONITOR mon = MonitorFromPoint(sp, MONITOR_DEFAULTTONEAREST); mon && GetMonitorInfoW(mon, &mi))
                right = mi.rcMonitor.right;
            if (p.X + w > right) {
                if (FPosition == daRight)
                    p.X = FParent->ClientToScreen(TPoint(FLeft - w, FTop)).X;
                else
                    p.X = right - w;
            }
        }
    }
    if (FOptionWindowPanel->IsEmpty()) return;
    FOptionWindow->SetWidth(0);
    FOptionWindow->SetHeight(0);
    FOptionWindow->Show();
    FOptionWindow->SetLeft(p.X);
    FOptionWindow->SetTop(p.Y);
    FOptionWindow->Show();
    FOptionWindow->SetWidth(w);
    FOptionWindow->SetHeight(h);
}

void TAdvCustomToolBar::HideOptionWindow() {
    if (FOptionWindow && FOptionWindow->GetVisible()) FOptionWindow->Hide();
}

void TAdvCustomToolBar::OptionWindowHidden(TObject*) {
    if (FDestroying) return;
    if (!UpdateHiddenControls()) return;
    Invalidate();
}

void TAdvCustomToolBar::SetCustomizer(TComponent* Value) {
    SetWatched(this, FCustomizer, Value);
}

void TAdvCustomToolBar::ShowCustomizer() {
    if (auto* c = dynamic_cast<IAdvToolBarCustomizer*>(FCustomizer)) c->ShowCustomizeDialog();
}

// ---------------------------------------------------------------------------
// Control list operations

int TAdvCustomToolBar::AddToolBarControl(TControl* AControl) {
    if (!AControl || FATBControls->IndexOf(AControl) >= 0 || AControl->GetParent() == this) return -1;
    AControl->SetParent(this);
    int from = FATBControls->IndexOf(AControl);
    if (from < 0) return -1;
    int last = FATBControls->Count() - 1;
    if (from != last) MoveToolBarControl(from, last);
    return last;
}

int TAdvCustomToolBar::InsertToolBarControl(int Index, TControl* AControl) {
    if (!AControl || FATBControls->IndexOf(AControl) >= 0 || AControl->GetParent() == this) return -1;
    int from = AddToolBarControl(AControl);
    if (from < 0) return -1;
    MoveToolBarControl(from, Index);
    return FATBControls->IndexOf(AControl);
}

void TAdvCustomToolBar::MoveToolBarControl(int FromIndex, int ToIndex) {
    int count = FATBControls->Count();
    if (FromIndex < 0 || FromIndex >= count || ToIndex < 0 || ToIndex >= count || FromIndex == ToIndex) return;
    FATBControls->Move(FromIndex, ToIndex);
    ArrangeControls(true);
    (void)UpdateHiddenControls();  // nothing follows that touches the toolbar
}

void TAdvCustomToolBar::OrderToolBarControls(const std::vector<TControl*>& First) {
    const int count = FATBControls->Count();
    std::unordered_set<void*> listed, front;
    for (int i = 0; i < count; ++i) listed.insert(FATBControls->GetItemsEx(i));
    std::vector<void*> order;
    order.reserve(static_cast<size_t>(count));
    // Only controls of the list take part, each once.
    for (TControl* c : First)
        if (listed.count(c) && front.insert(c).second) order.push_back(c);
    for (int i = 0; i < count; ++i) {
        void* c = FATBControls->GetItemsEx(i);
        if (!front.count(c)) order.push_back(c);
    }
    bool changed = false;
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (FATBControls->GetItemsEx(i) != order[static_cast<size_t>(i)]) {
            FATBControls->SetItemsEx(i, order[static_cast<size_t>(i)]);
            changed = true;
        }
    if (!changed) return;
    ArrangeControls(true);
    (void)UpdateHiddenControls();  // nothing follows that touches the toolbar
}

void TAdvCustomToolBar::MoveUpInRUList(TControl* AControl) {
    TFreeGuard alive(this);
    ControlUsed(AControl);
    if (alive.Freed()) return;
    (void)UpdateHiddenControls();  // nothing follows that touches the toolbar
}

int32_t TAdvCustomToolBar::GetRequiredLength() const {
    int length = StartOffset();
    bool horizontal = IsHorizontalBar() || FToolBarState == tsFloating;
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (TControl* c = GetToolBarControls(i); c->GetVisible())
            length += horizontal ? c->GetWidth() : c->GetHeight();
    if (FShowPopupIndicator) length += FPopupIndicatorWidth;
    return std::max(length, FMinLength);
}

void TAdvCustomToolBar::Update() {
    // The paint and the rows' arrangement run handlers, which may free this
    // toolbar, or its panel and it with it.
    TFreeGuard alive(this);
    TCustomControl::Update();
    if (alive.Freed() || FInternalControlPositioning || FDestroying || FUpdateCount > 0) return;
    if (FToolBarState == tsDocked && !Designing(this)) {
        // Rows that no longer fit their toolbars are arranged again first.
        if (auto* panel = dynamic_cast<TAdvDockPanel*>(FParent); panel && !panel->ArrangeChangedRows()) return;
        if (alive.Freed()) return;
        if (!UpdateHiddenControls()) return;
    }
    ArrangeControls(true);
}

void TAdvCustomToolBar::SetAdvDockPanel(TAdvDockPanel* ADockPanel) {
    // The panel it is docked in already changes nothing: a window it floated
    // in before stays for its next float.
    if (!ADockPanel || ADockPanel == FCurrentDock) return;
    Dock(ADockPanel);
}

void TAdvCustomToolBar::Dock(TAdvDockPanel* ADockPanel) {
    if (!ADockPanel) return;
    TFloatingWindow* w = FFloatingWindow;
    // OnDocked may free the toolbar, and its floating window with it.
    TFreeGuard guard(this);
    SetParent(ADockPanel);
    if (guard.Freed()) return;
    // A window kept from an earlier float (a plain change of parent only
    // hides it) goes too, also when the toolbar sat in the panel already; a
    // panel that refused the toolbar leaves it where it was.
    if (w && FParent == ADockPanel && FFloatingWindow == w) {
        FFloatingWindow = nullptr;
        w->SetAdvCustomToolBar(nullptr);
        delete w;
    }
}

// ---------------------------------------------------------------------------
// Caption option indicator fade

void TAdvCustomToolBar::StartOptionFade(int32_t Step, TGlowState State) {
    FOptionTimeInc = Step;
    FOptionGlowState = State;
    if (FOptionTimer) return;
    FOptionTimer = Create<TTimer>(this);
    FOptionTimer->SetInterval(static_cast<uint32_t>(GlowSpeed));
    FOptionTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomToolBar::OptionFadeTimer));
    FOptionTimer->SetEnabled(true);
}

void TAdvCustomToolBar::InvalidateOptionIndicator() {
    if (!HandleAllocated()) return;
    TRect r = GetCaptionOptionIndicatorRect();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(GetHandle(), &rc, FALSE);
}

void TAdvCustomToolBar::InvalidateCaptionBand() {
    if (!HandleAllocated()) return;
    TRect r = GetCaptionRect();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(GetHandle(), &rc, FALSE);
}

void TAdvCustomToolBar::OptionFadeTimer(TObject*) {
    auto stopTimer = [this] {
        FOptionGlowState = gsNone;
        TTimer* t = FOptionTimer;
        FOptionTimer = nullptr;
        delete t;
    };
    auto passed = [this](int32_t Step) { return (Step > 100 && FOptionTimeInc > 0) || (Step < 0 && FOptionTimeInc < 0); };
    if (FOptionGlowState == gsHover) {
        FOptionStepHover += FOptionTimeInc;
        if (!passed(FOptionStepHover)) {
            InvalidateOptionIndicator();
            return;
        }
        stopTimer();
        if (FOptionStepHover < 0) {
            FCapOptIndicatorHot = false;
            InvalidateOptionIndicator();
        }
        InvalidateCaptionBand();
        FOptionStepPush = 0;
        if (FOptionStepHover > 100) FOptionStepHover = 120;
        if (FOptionStepHover < 0) FOptionStepHover = -20;
    } else if (FOptionGlowState == gsPush) {
        FOptionStepPush += FOptionTimeInc;
        if (!passed(FOptionStepPush)) {
            InvalidateOptionIndicator();
            return;
        }
        stopTimer();
        if (FOptionStepPush < 0) {
            FCapOptIndicatorDown = false;
            InvalidateCaptionBand();
        }
    } else {
        stopTimer();
    }
}

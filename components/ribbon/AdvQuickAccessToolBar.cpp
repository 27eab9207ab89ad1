#include "AdvQuickAccessToolBar.h"

#include "AdvGDIP.h"
#include "AdvSharedDraw.h"
#include "AdvStyleIF.h"
#include "AdvToolBarDraw.h"
#include "Menus.h"
#include "Streams.h"
#include "TypInfo.h"

#include <algorithm>

namespace {

constexpr int kMinQATWidth = 60;
constexpr int kAppIconSize = 16;
constexpr uint32_t kAppIconDoubleClickTime = 300;

bool Designing(const TComponent* C) { return C->ComponentState().Contains(csDesigning); }
bool IsLoading(const TComponent* C) { return C->ComponentState().Contains(csLoading); }

bool Contains(const std::vector<TControl*>& List, const TControl* C) {
    return std::find(List.begin(), List.end(), C) != List.end();
}
void Erase(std::vector<TControl*>& List, const TControl* C) {
    List.erase(std::remove(List.begin(), List.end(), C), List.end());
}

// A toolbar button's inner offset: one pixel on the quick-access toolbar.
struct TToolBarButtonAccess : TAdvCustomToolBarButton {
    static void SetOffSet(TAdvCustomToolBarButton* B, int32_t Value) {
        static_cast<TToolBarButtonAccess*>(B)->FOffSet = Value;
    }
    static void Resize(TAdvCustomToolBarControl* C) { static_cast<TToolBarButtonAccess*>(C)->AdjustSize(); }
};

bool IsGlowButton(TControl* C) { return dynamic_cast<TAdvCustomGlowButton*>(C) != nullptr; }

}  // namespace

// ===========================================================================
// The overflow drop-down's panel

namespace {

// The drop-down's panel on the quick-access toolbar: items moved onto it keep
// taking the toolbar's styler and images, size to its buttons and close the
// drop-down before they click, as they do on the toolbar itself.
class TQATControlSelectorPanel : public TControlSelectorPanel, public IAdvToolBarItemHost {
    T_CLASS(TQATControlSelectorPanel, TControlSelectorPanel)
public:
    TQATControlSelectorPanel(TComponent* AOwner, TAdvCustomQuickAccessToolBar* AToolBar)
        : TControlSelectorPanel(AOwner), FToolBar(AToolBar) {}

    TCustomAdvToolBarStyler* ItemHostStyler() override { return FToolBar->GetToolBarStyler(); }
    TCustomImageList* ItemHostImages() override { return FToolBar->GetImages(); }
    TCustomImageList* ItemHostDisabledImages() override { return FToolBar->GetDisabledImages(); }
    void ItemHostClicking(TControl*) override { FToolBar->HideOverflowWindow(); }
    int32_t ItemHostButtonHeight() override { return FToolBar->ItemHostButtonHeight(); }

private:
    // The toolbar owns the window that owns this panel and frees it first.
    TAdvCustomQuickAccessToolBar* FToolBar;
};

}  // namespace

// ===========================================================================
// TAdvCustomQuickAccessToolBar

TAdvCustomQuickAccessToolBar::TAdvCustomQuickAccessToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FIsAeroVista = IsComCtl6() && HasGetLocaleInfoEx() && VisualStylesEnabled() && IsGlassCompositionOn() &&
                   !Designing(this);
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csAcceptsControls);
    if (FIsAeroVista) ControlStyle.Include(csParentBackground);
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (GetVersionExW(&vi)) FIsWin7 = vi.dwMajorVersion > 6 || (vi.dwMajorVersion == 6 && vi.dwMinorVersion > 0);
#pragma GCC diagnostic pop
    if (!FIsAeroVista) {
        SetDoubleBuffered(true);
    } else {
        FRefGlowButton = Create<TAdvGlowButton>(this);
        FRefGlowButton->SetParent(this);
        FRefGlowButton->SetAlign(alNone);
        FRefGlowButton->SetBounds(1, 1, 1, 1);
        FRefGlowButton->SetTabStop(false);
        FRefGlowButton->SetTransparent(true);
    }
    SetBounds(0, 0, 100, 25);
}

TAdvCustomQuickAccessToolBar::~TAdvCustomQuickAccessToolBar() {
    // The drop-down goes before the lists: hiding or freeing it (and the
    // items on its panel) calls back into this toolbar.
    if (TOptionSelectorWindow* w = FOverflowWindow) {
        w->OnHide = nullptr;
        FOverflowWindow = nullptr;
        FOverflowWindowPanel = nullptr;
        delete w;
    }
    FCtrlList.clear();
    FHiddenCtrlList.clear();
}

IAdvQuickAccessToolBarPager* TAdvCustomQuickAccessToolBar::GetPager() const {
    return dynamic_cast<IAdvQuickAccessToolBarPager*>(GetParent());
}

TCustomAdvToolBarStyler* TAdvCustomQuickAccessToolBar::GetToolBarStyler() const {
    auto* source = GetPager() ? dynamic_cast<IAdvToolBarStylerSource*>(GetParent()) : nullptr;
    return source ? source->CurrentToolBarStyler() : nullptr;
}

bool TAdvCustomQuickAccessToolBar::IsTonesMode() const {
    IAdvQuickAccessToolBarPager* pager = GetPager();
    return pager && pager->GetItones();
}
bool TAdvCustomQuickAccessToolBar::IsCompactLook() const { return RibbonPaintContextOf(this).Scenic || IsTonesMode(); }
bool TAdvCustomQuickAccessToolBar::IsGlassTabLook() const {
    return (RibbonPaintContextOf(this).ScenicOnGlass()) || IsTonesMode();
}

bool TAdvCustomQuickAccessToolBar::IsOwnControl(TControl* C) const {
    return C == FCustomizeButton || C == FScrollButton || C == FRefGlowButton || C == FOverflowWindow ||
           C == FOverflowWindowPanel || C == Fapp || dynamic_cast<TAppIconGlowButton*>(C);
}

// ---------------------------------------------------------------------------
// Geometry

TRect TAdvCustomQuickAccessToolBar::GetInnerRect() {
    TRect r = GetClientRect();
    if (FFullSize) return r;
    if (IsCompactLook()) {
        r.Top += 1;
        r.Right += 1;
        r.Left -= 1;
    } else {
        r.Right -= FButtonWidth + FButtonGap;
        r.Top += 3;
    }
    return r;
}

int32_t TAdvCustomQuickAccessToolBar::GetLeftMargin() {
    if (FFullSize) return 4;
    if (IsGlassTabLook()) return 11;
    return GetHeight() / 2 + 2;
}

int32_t TAdvCustomQuickAccessToolBar::GetRightMargin() {
    if (FFullSize) return 4;
    if (IsGlassTabLook()) return 5;
    return 12;
}

TRect TAdvCustomQuickAccessToolBar::GetButtonsRect() {
    TRect r = GetInnerRect();
    r.Left = GetLeftMargin();
    r.Right -= GetRightMargin();
    r.Bottom -= 1;
    return r;
}

int32_t TAdvCustomQuickAccessToolBar::GetContentWidth() {
    bool designing = Designing(this);
    int w = 0;
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c == FCustomizeButton || c == FScrollButton || c == FRefGlowButton || c == FOverflowWindow ||
            c == FOverflowWindowPanel || Contains(FHiddenCtrlList, c))
            continue;
        if (c->GetVisible() || designing) w += c->GetWidth();
    }
    for (TControl* c : FHiddenCtrlList)
        if (!IsOwnControl(c)) w += c->GetWidth();
    return w + GetLeftMargin() + GetRightMargin() + FButtonWidth + FButtonGap;
}

// ---------------------------------------------------------------------------
// Lists and layout

void TAdvCustomQuickAccessToolBar::PurgeControlList() {
    for (int i = static_cast<int>(FHiddenCtrlList.size()) - 1; i >= 0; --i) {
        TControl* c = FHiddenCtrlList[static_cast<size_t>(i)];
        if (c->GetParent() != this && (!FOverflowWindowPanel || c->GetParent() != FOverflowWindowPanel))
            FHiddenCtrlList.erase(FHiddenCtrlList.begin() + i);
    }
}

void TAdvCustomQuickAccessToolBar::BuildControlList() {
    FCtrlList.clear();
    bool designing = Designing(this);
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!c || !(c->GetVisible() || designing) || Contains(FHiddenCtrlList, c) || IsOwnControl(c)) continue;
        auto at = std::find_if(FCtrlList.begin(), FCtrlList.end(),
                               [c](TControl* e) { return e->GetLeft() > c->GetLeft(); });
        FCtrlList.insert(at, c);
    }
    PurgeControlList();
}

bool TAdvCustomQuickAccessToolBar::UpdateSize() {
    IAdvQuickAccessToolBarPager* pager = GetPager();
    if (FInternalUpdatingSize || !pager) return true;
    TRect p = pager->GetQATRect();
    // The resize handlers may free the toolbar (or the pager with it).
    TFreeGuard guard(this);
    FInternalUpdatingSize = true;
    TScopeExit done([this, &guard] {
        if (!guard.Freed()) FInternalUpdatingSize = false;
    });
    if (FFullSize) {
        SetBounds(p.Left, p.Top, std::max(p.Width(), kMinQATWidth), p.Height());
    } else if (pager->QATCaptionVisible()) {
        SetBounds(p.Left, p.Top, std::max(std::min(p.Width(), GetContentWidth()), kMinQATWidth), p.Height());
        if (guard.Freed()) return false;
        // The title beside the toolbar moves with it: only the caption layer
        // paints again.
        if (!Designing(this))
            if (TControl* layer = pager->GetCaptionLayer(); layer && layer->GetVisible()) layer->Invalidate();
    }
    return !guard.Freed();
}

void TAdvCustomQuickAccessToolBar::UpdateControlPositions(bool AUpdateSize) {
    if (FInternalUpdatingControlPos || IsLoading(this) || FUpdateCount > 0) return;
    TRect r = GetButtonsRect();
    int x = (IsCompactLook() && !FFullSize) ? r.Left + 15 : r.Left;
    int h = r.Height();
    FInternalUpdatingControlPos = true;
    for (TControl* c : FCtrlList) {
        int top = Contains(FHiddenCtrlList, c) ? -c->GetHeight() - 2 : (h - c->GetHeight()) / 2 + r.Top;
        c->SetBounds(x, top, c->GetWidth(), c->GetHeight());
        x += c->GetWidth();
    }
    for (TControl* c : FHiddenCtrlList)
        if (c->GetParent() == this) c->SetBounds(c->GetLeft(), -c->GetHeight() - 2, c->GetWidth(), c->GetHeight());
    int w = GetWidth();
    if (FCustomizeButton && FCustomizeButton->GetVisible() && FHiddenCtrlList.empty() &&
        FCustomizeButton->GetParent() == this) {
        int left = FFullSize ? x : IsCompactLook() ? w - FButtonWidth : w - FCustomizeButton->GetWidth();
        FCustomizeButton->SetBounds(left, r.Top, FCustomizeButton->GetWidth(), h);
    }
    if (FScrollButton && FScrollButton->GetVisible() && !FHiddenCtrlList.empty()) {
        if (!FFullSize) x = w - FButtonWidth;
        FScrollButton->SetBounds(x, r.Top, FScrollButton->GetWidth(), h);
    }
    FInternalUpdatingControlPos = false;
    if (AUpdateSize) UpdateSize();
}

void TAdvCustomQuickAccessToolBar::UpdateOverflow() {
    IAdvQuickAccessToolBarPager* pager = GetPager();
    if (!pager || FUpdateCount > 0 || FInternalUpdatingControlPos || FInternalUpdatingSize || IsLoading(this)) return;
    if (IsCompactLook() && Fapp) Fapp->SetVisible(pager->QATCaptionVisible());
    TRect r = GetButtonsRect();
    if (IsGlassTabLook()) r.Right -= 14;
    auto over = std::find_if(FCtrlList.begin(), FCtrlList.end(),
                             [&](TControl* c) { return c->GetLeft() + c->GetWidth() > r.Right; });
    bool oldGuard = FInternalUpdatingControlPos;
    if (over == FCtrlList.end()) {
        if (FHiddenCtrlList.empty()) return;
        int x = FCtrlList.empty() ? r.Left : FCtrlList.back()->GetLeft() + FCtrlList.back()->GetWidth();
        int room = r.Right - x;
        FInternalUpdatingControlPos = true;
        size_t rounds = FHiddenCtrlList.size();
        for (size_t i = 0; i < rounds && room > 0 && !FHiddenCtrlList.empty(); ++i) {
            TControl* c = FHiddenCtrlList.front();
            if (room < c->GetWidth()) break;
            if (c->GetParent() != this) c->SetParent(this);
            c->SetBounds(x, c->GetTop(), c->GetWidth(), c->GetHeight());
            x += c->GetWidth();
            FHiddenCtrlList.erase(FHiddenCtrlList.begin());
            room -= c->GetWidth();
        }
        FInternalUpdatingControlPos = oldGuard;
        if (FHiddenCtrlList.empty()) {
            if (FScrollButton && FScrollButton->GetVisible()) SetScrollButtonVisible(false);
            if (FShowCustomizeOption &&
                (!FCustomizeButton || FCustomizeButton->GetParent() != this || !FCustomizeButton->GetVisible())) {
                // Each resizes the toolbar, whose resize handlers may free it.
                TFreeGuard guard(this);
                SetShowCustomizeOption(false);
                if (guard.Freed()) return;
                SetShowCustomizeOption(true);
                if (guard.Freed()) return;
            }
        }
        BuildControlList();
        UpdateControlPositions(false);
        return;
    }
    FInternalUpdatingControlPos = true;
    SetScrollButtonVisible(true);
    for (auto it = FCtrlList.end(); it != over;) {
        --it;
        if (!Contains(FHiddenCtrlList, *it)) {
            // A list membership, linked until the item or the toolbar goes.
            (*it)->FreeNotification(this);
            FHiddenCtrlList.insert(FHiddenCtrlList.begin(), *it);
        }
    }
    if (FCustomizeButton && FCustomizeButton->GetVisible() && FCustomizeButton->GetParent() == this)
        FCustomizeButton->Hide();
    FInternalUpdatingControlPos = oldGuard;
    BuildControlList();
    UpdateControlPositions(false);
}

void TAdvCustomQuickAccessToolBar::UpdateLayout() {
    if (ComponentState().Contains(csDestroying)) return;
    BuildControlList();
    TFreeGuard guard(this);
    UpdateSize();
    if (guard.Freed()) return;
    UpdateControlPositions(false);
    UpdateOverflow();
}

void TAdvCustomQuickAccessToolBar::BeginUpdate() {
    if (!GetVisible()) return;
    ++FUpdateCount;
    if (HandleAllocated()) SendMessageW(GetHandle(), WM_SETREDRAW, 0, 0);
}

void TAdvCustomQuickAccessToolBar::EndUpdate() {
    if (!GetVisible()) return;
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount > 0) return;
    if (HandleAllocated()) {
        SendMessageW(GetHandle(), WM_SETREDRAW, 1, 0);
        InvalidateRect(GetHandle(), nullptr, FALSE);
    }
    UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::Update() {
    TCustomControl::Update();
    UpdateAppIcon();
    UpdateLayout();
    ApplyStyler();
}

void TAdvCustomQuickAccessToolBar::AddToolBarControl(TControl* AControl) {
    if (!AControl || AControl->GetParent() == this) return;
    AControl->SetParent(this);
    if (Designing(this)) AControl->SetLeft(GetWidth());
}

bool TAdvCustomQuickAccessToolBar::RemoveControl(TControl* AControl) {
    if (!AControl) return true;
    // An item in the drop-down is the panel's child, not this toolbar's:
    // the platform's removal here would cut it from its parent behind the
    // panel's back. A stop there means the item or this toolbar went (an
    // item freed on its way out came through here from its own removal).
    if (AControl->GetParent() == this && !TWinControl::RemoveControl(AControl)) return false;
    // The platform calls this on every parent change too: an item moving to
    // the overflow panel (under the position guard) stays hidden.
    if (FInternalUpdatingControlPos || !Contains(FHiddenCtrlList, AControl)) return true;
    Erase(FHiddenCtrlList, AControl);
    if (FOverflowWindowPanel && AControl->GetParent() == FOverflowWindowPanel) {
        TFreeGuard self(this);
        return FOverflowWindowPanel->RemoveControl(AControl) && !self.Freed();
    }
    return true;
}

void TAdvCustomQuickAccessToolBar::Clear() {
    if (ComponentState().Contains(csDestroying)) return;
    bool oldGuard = FInternalUpdatingControlPos;
    FInternalUpdatingControlPos = true;
    for (int i = TWinControl::GetControlCount() - 1; i >= 0; --i) {
        TControl* c = GetControl(i);
        if (IsOwnControl(c)) continue;
        Erase(FHiddenCtrlList, c);
        delete c;
    }
    FCtrlList.clear();
    while (!FHiddenCtrlList.empty()) {
        TControl* c = FHiddenCtrlList.back();
        FHiddenCtrlList.pop_back();
        if (IsOwnControl(c)) continue;
        try {
            delete c;
        } catch (...) {
            // A control that fails to go is left behind, as the list no
            // longer names it.
        }
    }
    FInternalUpdatingControlPos = oldGuard;
    if (FShowCustomizeOption) {
        SetShowCustomizeOption(false);
        SetShowCustomizeOption(true);
    }
    UpdateLayout();
}

// ---------------------------------------------------------------------------
// Overflow button and drop-down

void TAdvCustomQuickAccessToolBar::SetScrollButtonVisible(bool Value) {
    if (FScrollButton && FScrollButton->GetVisible() == Value) return;
    if (!Value) {
        if (FScrollButton) FScrollButton->Hide();
        return;
    }
    if (!FScrollButton) {
        FScrollButton = Create<TAdvVistaButton>(this);
        FScrollButton->SetParent(this);
        FScrollButton->SetArrowStyle(asDouble);
        FScrollButton->SetScrollArrow(saRight);
        FScrollButton->SetBounds(0, 0, FButtonWidth, GetHeight());
        FScrollButton->OnMouseDown = TMouseEvent(this, &TAdvCustomQuickAccessToolBar::ScrollButtonMouseDown);
    }
    FScrollButton->SetBounds(GetWidth() - FButtonWidth, 1, FButtonWidth, FScrollButton->GetHeight());
    if (TCustomAdvToolBarStyler* s = GetToolBarStyler())
        FScrollButton->GetAppearance()->Assign(s->GetGlowButtonAppearance());
    FScrollButton->Show();
}

void TAdvCustomQuickAccessToolBar::ScrollButtonMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (FScrollButton) FScrollButton->SetDown(true);
    ShowOverflowWindow(0, 0, false);
}

void TAdvCustomQuickAccessToolBar::OverflowWindowHide(TObject*) {
    if (FScrollButton) FScrollButton->SetDown(false);
}

void TAdvCustomQuickAccessToolBar::PrepareOverflowWindow() {
    if (Designing(this)) return;
    if (!FOverflowWindow) {
        FOverflowWindow = CreateNew<TOptionSelectorWindow>(this);
        FOverflowWindow->SetParent(this);
        FOverflowWindow->PreparePopup(10, 10);
        FOverflowWindow->SetCtl3D(false);
        FOverflowWindow->SetAdvToolBar(nullptr);
        FOverflowWindow->OnHide = TNotifyEvent(this, &TAdvCustomQuickAccessToolBar::OverflowWindowHide);
    }
    if (!FOverflowWindowPanel) {
        FOverflowWindowPanel = Create<TQATControlSelectorPanel>(FOverflowWindow, this);
        FOverflowWindowPanel->SetParent(FOverflowWindow);
        FOverflowWindowPanel->SetAdvQuickAccessToolBar(this);
    }
    TControlSelectorPanel* panel = FOverflowWindowPanel;
    panel->SetShowAddAndRemoveBtn(false);
    panel->SetOptionsMenu(nullptr);
    panel->SetTextAutoOptionMenu(L"");
    panel->SetTextOptionMenu(L"");
    panel->SetCustomizer(nullptr);
    panel->SetAdvToolBar(nullptr);
    if (TCustomAdvToolBarStyler* s = GetToolBarStyler()) {
        panel->SetItemColors(s->GetButtonAppearance());
        panel->SetWindowBorderColor(s->GetQATAppearance()->GetFullSizeBorderColor());
        panel->SetColor(s->GetTabAppearance()->GetBackGround()->GetColor());
        panel->SetColorTo(s->GetTabAppearance()->GetBackGround()->GetColor());
    }
    FOverflowWindow->SetOptionsPanel(panel);
    panel->ClearControls();
    {
        // Items moving onto the panel stay overflow items.
        bool oldGuard = FInternalUpdatingControlPos;
        FInternalUpdatingControlPos = true;
        TScopeExit restore([&] { FInternalUpdatingControlPos = oldGuard; });
        for (TControl* c : FHiddenCtrlList) panel->AddControl(c);
        if (FShowCustomizeOption && FCustomizeButton) {
            panel->AddControl(FCustomizeButton);
            FCustomizeButton->Show();
        }
    }
    panel->ArrangeControls();
    FOverflowWindow->SetWindowSize();
}

void TAdvCustomQuickAccessToolBar::ShowOverflowWindow(int X, int Y, bool UsePoint) {
    PrepareOverflowWindow();
    if (!FOverflowWindow) return;
    TPoint p(X, Y);
    if (!UsePoint) {
        p = TPoint(GetLeft() + GetWidth() - 12, GetTop() + GetHeight() + 1);
        if (GetParent()) p = GetParent()->ClientToScreen(p);
        RECT work{};
        HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        if (mon && GetMonitorInfoW(mon, &mi))
            work = mi.rcWork;
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        if (p.Y + FOverflowWindow->GetHeight() + 2 > work.bottom) p.Y = work.bottom - FOverflowWindow->GetHeight() - 2;
        if (p.X + FOverflowWindow->GetWidth() > work.right) p.X = work.right - FOverflowWindow->GetWidth();
    }
    if (!FOverflowWindowPanel || FOverflowWindowPanel->IsEmpty()) return;
    int w = FOverflowWindow->GetWidth(), h = FOverflowWindow->GetHeight();
    // Shown at no size first so it never flashes at its old place.
    FOverflowWindow->SetWidth(0);
    FOverflowWindow->SetHeight(0);
    FOverflowWindow->Show();
    FOverflowWindow->SetLeft(p.X);
    FOverflowWindow->SetTop(p.Y);
    FOverflowWindow->Show();
    FOverflowWindow->SetWidth(w);
    FOverflowWindow->SetHeight(h);
}

void TAdvCustomQuickAccessToolBar::HideOverflowWindow() {
    if (FOverflowWindow && FOverflowWindow->GetVisible()) FOverflowWindow->Hide();
}

// ---------------------------------------------------------------------------
// Customize button

void TAdvCustomQuickAccessToolBar::SetShowCustomizeOption(bool Value) {
    if (FShowCustomizeOption == Value) return;
    FShowCustomizeOption = Value;
    // Placing, showing and sizing the button realigns the toolbar: its
    // resize handlers may free it.
    TFreeGuard guard(this);
    if (Value) {
        if (FCustomizeButton) {
            FCustomizeButton->Hide();
            if (guard.Freed()) return;
            FCustomizeButton->SetBounds(FCustomizeButton->GetLeft(), FCustomizeButton->GetTop(), FButtonWidth,
                                        GetHeight());
        } else {
            FCustomizeButton = Create<TAdvVistaButton>(this);
            FCustomizeButton->SetParent(this);
            if (guard.Freed()) return;
            FCustomizeButton->SetArrowStyle(asWithLine);
            FCustomizeButton->SetScrollArrow(saBottom);
            FCustomizeButton->SetBounds(0, 0, FButtonWidth, GetHeight());
            if (guard.Freed()) return;
            FCustomizeButton->OnClick = TNotifyEvent(this, &TAdvCustomQuickAccessToolBar::CustomizeClick);
            FCustomizeButton->SetHint(FCustomizeHint);
        }
        if (guard.Freed()) return;
        if (FCustomizeButton->GetParent() != this) FCustomizeButton->SetParent(this);
        if (guard.Freed()) return;
        if (TCustomAdvToolBarStyler* s = GetToolBarStyler())
            FCustomizeButton->GetAppearance()->Assign(s->GetGlowButtonAppearance());
        FCustomizeButton->Show();
    } else if (FCustomizeButton) {
        FCustomizeButton->Hide();
        if (guard.Freed()) return;
        FCustomizeButton->SetBounds(FCustomizeButton->GetLeft(), FCustomizeButton->GetTop(), 0, 0);
    }
    if (guard.Freed() || !UpdateSize()) return;
    UpdateControlPositions(false);
    UpdateOverflow();
}

void TAdvCustomQuickAccessToolBar::SetCustomizeHint(const String& Value) {
    FCustomizeHint = Value;
    if (FCustomizeButton) FCustomizeButton->SetHint(Value);
}

void TAdvCustomQuickAccessToolBar::SetDropDownPopupMenu(TPopupMenu* Value) {
    SetWatched(this, FDropDownPopupMenu, Value);
}

void TAdvCustomQuickAccessToolBar::CustomizeClick(TObject*) {
    TFreeGuard guard(this);
    if (OnCustomizeClick) OnCustomizeClick(this);
    if (guard.Freed() || !FDropDownPopupMenu || !FCustomizeButton) return;
    TAdvVistaButton* button = FCustomizeButton;
    TFreeGuard buttonGuard(button);
    TWinControl* parent = button->GetParent();
    TPoint p(button->GetLeft(), button->GetTop() + button->GetHeight());
    if (parent) p = parent->ClientToScreen(p);
    button->SetDown(true);
    FDropDownPopupMenu->Popup(p.X, p.Y);
    if (guard.Freed() || buttonGuard.Freed()) return;
    button->SetDown(false);
    button->Perform(CM_MOUSELEAVE, 0, 0);
    if (button->GetEnabled()) button->Repaint();
}

// ---------------------------------------------------------------------------
// Application icon

void TAdvCustomQuickAccessToolBar::UpdateAppIcon() {
    // Placing and sizing the button lays the toolbar out: its resize
    // handlers may free it.
    TFreeGuard guard(this);
    if (!Fapp) {
        Fapp = Create<TAppIconGlowButton>(this);
        Fapp->FStaticButton = true;
        Fapp->SetBounds(0, 5, kAppIconSize, kAppIconSize);
        Fapp->SetParent(this);
        if (guard.Freed()) return;
        Fapp->SetFocusType(ftNone);
        Fapp->SetTransparent(true);
        Fapp->SetCaption(L"");
        Fapp->SetEnabled(true);
        Fapp->OnClick = TNotifyEvent(this, &TAdvCustomQuickAccessToolBar::AppIconClick);
    }
    if (!IsCompactLook()) {
        Fapp->Hide();
        if (guard.Freed()) return;
        Fapp->SetWidth(0);
        if (guard.Freed()) return;
        if (Fapp->GetParent() != this) Fapp->SetParent(this);
        return;
    }
    Fapp->SetWidth(kAppIconSize);
    if (guard.Freed()) return;
    Fapp->Show();
    if (guard.Freed()) return;
    if (Designing(this)) {
        // In the designer the application's icon, drawn at its own size,
        // is stretched into the button's picture.
        if (TIcon* icon = Application ? Application->GetIcon() : nullptr; icon && !icon->GetEmpty()) {
            TBitmap natural;
            natural.SetSize(icon->GetWidth(), icon->GetHeight());
            natural.GetCanvas()->Draw(0, 0, icon);
            TBitmap fitted;
            fitted.SetSize(Fapp->GetWidth(), Fapp->GetHeight());
            fitted.GetCanvas()->StretchDraw(TRect(0, 0, fitted.GetWidth(), fitted.GetHeight()), &natural);
            Fapp->GetPicture()->Assign(&fitted);
            Fapp->Invalidate();
        }
    } else {
        HWND appWnd = Application ? Application->GetHandle() : nullptr;
        HICON icon = appWnd ? reinterpret_cast<HICON>(SendMessageW(appWnd, WM_GETICON, ICON_SMALL2, 0)) : nullptr;
        if (icon) {
            if (!Fapp->FIcon) Fapp->FIcon = new TIcon();
            Fapp->FIcon->SetHandle(CopyIcon(icon));
            // The icon also becomes the button's picture; without alpha
            // blending the button draws only that picture.
            TMemoryStream ms;
            Fapp->FIcon->SaveToStream(&ms);
            ms.SetPosition(0);
            Fapp->GetPicture()->LoadFromStream(&ms);
            if (!FAppIconAlphaBlended) {
                delete Fapp->FIcon;
                Fapp->FIcon = nullptr;
            }
            Fapp->Invalidate();
        }
    }
    TWinControl* pager = GetPager() ? GetParent() : nullptr;
    if (FFullSize && pager) {
        if (Fapp->GetParent() != pager) Fapp->SetParent(pager);
        if (guard.Freed()) return;
        Fapp->SetBounds(6, 7, Fapp->GetWidth(), Fapp->GetHeight());
    } else {
        if (Fapp->GetParent() != this) Fapp->SetParent(this);
        if (guard.Freed()) return;
        Fapp->SetBounds(0, 5, Fapp->GetWidth(), Fapp->GetHeight());
    }
}

void TAdvCustomQuickAccessToolBar::SetAppIconAlphaBlended(bool Value) {
    if (FAppIconAlphaBlended == Value) return;
    FAppIconAlphaBlended = Value;
    if (!Designing(this)) UpdateAppIcon();
}

void TAdvCustomQuickAccessToolBar::AppIconClick(TObject*) {
    TFreeGuard guard(this);
    TCustomForm* form = GetParentForm(this);
    uint32_t now = GetTickCount();
    if (now - FAppButtonTime <= kAppIconDoubleClickTime) {
        // A double click closes the window the way its close box does, so
        // its close questions run.
        if (form) form->Close();
        return;
    }
    FAppButtonTime = now;
    if (!form || !Fapp) return;
    TPoint p(Fapp->GetLeft(), Fapp->GetTop() + Fapp->GetHeight());
    if (Fapp->GetParent()) p = Fapp->GetParent()->ClientToScreen(p);
    HWND formWnd = form->GetHandle();
    HMENU menu = GetSystemMenu(formWnd, FALSE);
    if (!menu && Application) menu = GetSystemMenu(Application->GetHandle(), FALSE);
    // On XP-class systems the menu is owned by the application window, and
    // the pager must not take the Alt of the menu loop for its key tips.
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool xp = GetVersionExW(&vi) && vi.dwMajorVersion == 5 && vi.dwMinorVersion >= 1 && !FIsWin7;
#pragma GCC diagnostic pop
    IAdvQuickAccessToolBarPager* pager = GetPager();
    HWND owner = formWnd;
    if (xp && Application) {
        if (pager) pager->QATSetIgnoreAlt(true);
        owner = Application->GetHandle();
    }
    int cmd = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.X, p.Y, 0, owner, nullptr);
    if (guard.Freed()) return;
    if (cmd != 0 && IsWindow(formWnd)) SendMessageW(formWnd, WM_SYSCOMMAND, static_cast<WPARAM>(cmd), 0);
    if (xp && !guard.Freed() && pager) pager->QATPostIgnoreAlt(false);
}

// ---------------------------------------------------------------------------
// Styling

void TAdvCustomQuickAccessToolBar::ApplyStyler() {
    TCustomAdvToolBarStyler* s = GetToolBarStyler();
    if (!s) return;
    auto apply = [s](TControl* c) {
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) {
            g->GetAppearance()->Assign(s->GetGlowButtonAppearance());
        } else if (auto* k = dynamic_cast<IKelmStyle*>(c)) {
            // Only a styler that stands for a library style passes its family on.
            if (dynamic_cast<IKelmStyle*>(s) && s->GetKelmStyle() != tsCustom) k->SetComponentStyle(s->GetKelmStyle());
        }
    };
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c == Fapp || c == FRefGlowButton) continue;
        apply(c);
    }
    for (TControl* c : FHiddenCtrlList) apply(c);
    if (FCustomizeButton) FCustomizeButton->GetAppearance()->Assign(s->GetGlowButtonAppearance());
    if (FScrollButton) FScrollButton->GetAppearance()->Assign(s->GetGlowButtonAppearance());
}

void TAdvCustomQuickAccessToolBar::StylerChanged(TToolBarChangeKind Kind) {
    if (Kind == ckStyler || Kind == ckPager || Kind == ckCaption || Kind == ckQAT) Invalidate();
    if (Kind == ckStyler || Kind == ckColors || Kind == ckGlow) {
        // The restyled buttons resize the toolbar: its resize handlers may
        // free it.
        TFreeGuard guard(this);
        ApplyStyler();
        if (guard.Freed()) return;
    }
    UpdateAppIcon();
}

void TAdvCustomQuickAccessToolBar::SetColorTones(const TColorTones& Tones) {
    if (TonesAreEmpty(Tones) || !IsTonesMode()) return;
    for (int i = 0; i < TWinControl::GetControlCount(); ++i)
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(GetControl(i))) g->SetColorTones(Tones);
    for (TControl* c : FHiddenCtrlList) {
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) g->SetColorTones(Tones);
        if (FScrollButton && FScrollButton->GetVisible()) {
            TGlowButtonAppearance* a = FScrollButton->GetAppearance();
            a->SetColor(Tones.Background.BrushColor);
            a->SetColorMirror(Tones.Background.BrushColor);
            a->SetBorderColor(Tones.Background.BorderColor);
            a->SetColorHot(Tones.Hover.BrushColor);
            a->SetColorMirrorHot(Tones.Hover.BrushColor);
            a->SetBorderColorHot(Tones.Hover.BorderColor);
            a->SetTextColorHot(Tones.Hover.TextColor);
            a->SetColorDown(Tones.Selected.BrushColor);
            a->SetColorMirrorDown(Tones.Selected.BrushColor);
            a->SetBorderColorDown(Tones.Selected.BorderColor);
            a->SetTextColorDown(Tones.Selected.TextColor);
            a->SetColorTo(clNone);
            a->SetColorMirrorTo(clNone);
            a->SetColorHotTo(clNone);
            a->SetColorMirrorHotTo(clNone);
            a->SetColorDownTo(clNone);
            a->SetColorMirrorDownTo(clNone);
        }
    }
    TFreeGuard guard(this);  // laying out resizes the toolbar: its resize handlers may free it
    UpdateAppIcon();
    if (guard.Freed() || !UpdateSize()) return;
    UpdateControlPositions(false);
    UpdateOverflow();
}

void TAdvCustomQuickAccessToolBar::SetIsAeroVista(bool Value) {
    if ((Designing(this) && Value) || FIsAeroVista == Value) return;
    FIsAeroVista = Value;
    if (Value) {
        ControlStyle.Include(csParentBackground);
        SetDoubleBuffered(false);
    } else {
        ControlStyle.Exclude(csParentBackground);
        SetDoubleBuffered(true);
    }
}

void TAdvCustomQuickAccessToolBar::RefreshGlass() {
    if (!FIsAeroVista) return;
    if (FRefGlowButton) {
        FRefGlowButton->Invalidate();
        return;
    }
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!dynamic_cast<TAdvVistaButton*>(c)) {
            c->Invalidate();
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Key tips

void TAdvCustomQuickAccessToolBar::ShowShortCutHints() {
    for (TControl* c : FCtrlList)
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c))
            if (g->GetEnabled() && g->GetVisible() && g->GetParent() == this) g->ShowShortCutHint();
}

void TAdvCustomQuickAccessToolBar::HideShortCutHints() {
    for (TControl* c : FCtrlList)
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) g->HideShortCutHint();
}

bool TAdvCustomQuickAccessToolBar::SelectByShortCutHint(const String& Text, int& Count) {
    String key = UpperCase(Text);
    for (TControl* c : FCtrlList) {
        auto* g = dynamic_cast<TAdvCustomGlowButton*>(c);
        if (!g) continue;
        String hint = UpperCase(g->GetShortCutHint());
        if (hint == key) {
            TFreeGuard guard(this);
            if (g->GetEnabled() && g->GetVisible()) {
                TFreeGuard buttonGuard(g);
                // OnEnter and OnExit may free the button or the toolbar.
                if (g->CanFocus()) g->SetFocus();
                if (guard.Freed() || buttonGuard.Freed()) return true;
                g->Repaint();
                g->InvokeClick();
            }
            return true;
        }
        if (hint.empty()) continue;
        if (hint.compare(0, key.size(), key) != 0)
            g->HideShortCutHint();
        else
            ++Count;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Properties and platform overrides

void TAdvCustomQuickAccessToolBar::SetImages(TCustomImageList* Value) {
    TCustomImageList* old = FImages;
    if (!SetWatched(this, FImages, Value, FDisabledImages)) return;
    if (old) SetHeight(GetHeight() + (Value ? Value->GetHeight() : 0) - old->GetHeight());
    bool oldGuard = FInternalUpdatingControlPos;
    FInternalUpdatingControlPos = true;
    for (TControl* c : FCtrlList)
        if (auto* t = dynamic_cast<TAdvCustomToolBarControl*>(c)) TToolBarButtonAccess::Resize(t);
    FInternalUpdatingControlPos = oldGuard;
    UpdateControlPositions(true);
    if (Value)
        for (TControl* c : FCtrlList) {
            if (auto* t = dynamic_cast<TAdvCustomToolBarControl*>(c)) TToolBarButtonAccess::Resize(t);
            if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(c)) b->GenerateShade();
        }
    Invalidate();
}

void TAdvCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* Value) {
    if (!SetWatched(this, FDisabledImages, Value, FImages)) return;
    for (TControl* c : FCtrlList)
        if (auto* t = dynamic_cast<TAdvCustomToolBarControl*>(c)) TToolBarButtonAccess::Resize(t);
    Invalidate();
}

void TAdvCustomQuickAccessToolBar::SetFullSize(bool Value) {
    if (FFullSize == Value) return;
    FFullSize = Value;
    TFreeGuard guard(this);
    UpdateLayout();
    if (guard.Freed()) return;
    UpdateControlPositions(false);
    UpdateAppIcon();
}

void TAdvCustomQuickAccessToolBar::SetParent(TWinControl* AParent) {
    auto* pager = dynamic_cast<IAdvQuickAccessToolBarPager*>(AParent);
    if (AParent && !pager) throw Exception(L"Invalid Parent");
    // Glass ends on a pager that does not sit on a ribbon form.
    if (FIsAeroVista && !Designing(this) && GetParent() && pager && !pager->QATOnRibbonForm()) {
        FIsAeroVista = false;
        ControlStyle.Exclude(csParentBackground);
        SetDoubleBuffered(true);
    }
    TFreeGuard guard(this);
    TCustomControl::SetParent(AParent);
    if (!guard.Freed() && AParent && !IsLoading(this)) UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    UpdateSize();
    if (guard.Freed()) return;
    UpdateOverflow();
}

void TAdvCustomQuickAccessToolBar::Loaded() {
    // Laying out resizes the toolbar: its resize handlers may free it.
    TFreeGuard guard(this);
    TCustomControl::Loaded();
    if (guard.Freed()) return;
    UpdateAppIcon();
    UpdateLayout();
    if (guard.Freed()) return;
    ApplyStyler();
}

void TAdvCustomQuickAccessToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TFreeGuard guard(this);
    TCustomControl::AlignControls(AControl, Rect);
    if (!guard.Freed() && !FInternalUpdatingControlPos) UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::RequestAlign() {
    // Aligning resizes the toolbar: its resize handlers may free it.
    TFreeGuard guard(this);
    TCustomControl::RequestAlign();
    if (guard.Freed() || !GetParent()) return;
    if (FVisibleChanged) {
        FVisibleChanged = false;
        if (FUpdateCount <= 0 && GetPager() && !Designing(this))
            for (int i = 0; i < TWinControl::GetControlCount(); ++i)
                if (TControl* c = GetControl(i); IsGlowButton(c) && (c->GetVisible() || Designing(this))) {
                    // Painted now: the strip shows its items as it appears.
                    c->Repaint();
                    c->Invalidate();
                }
    }
    GetParent()->Invalidate();
}

void TAdvCustomQuickAccessToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (ClearWatched(FOverflowWindow, AComponent)) {
        FOverflowWindowPanel = nullptr;
    }
    ClearWatched(FOverflowWindowPanel, AComponent);
    ClearWatched(FCustomizeButton, AComponent);
    ClearWatched(FScrollButton, AComponent);
    ClearWatched(Fapp, AComponent);
    ClearWatched(FRefGlowButton, AComponent);
    ClearWatched(FHintCtrl, AComponent);
    ClearWatched(FDropDownPopupMenu, AComponent);
    // Items are watched however they are owned: one freed on the drop-down
    // is neither the toolbar's nor the panel's child when it goes.
    if (auto* c = dynamic_cast<TControl*>(AComponent)) {
        Erase(FCtrlList, c);
        Erase(FHiddenCtrlList, c);
    }
    if (ComponentState().Contains(csDestroying)) return;
    if (ClearWatched(FImages, AComponent)) {
        Invalidate();
    }
    if (ClearWatched(FDisabledImages, AComponent)) {
        Invalidate();
    }
}

void TAdvCustomQuickAccessToolBar::ItemHostBroadcast(TMessage& Message) {
    Broadcast(Message);
    if (FOverflowWindowPanel) FOverflowWindowPanel->Broadcast(Message);
}

void TAdvCustomQuickAccessToolBar::InternalItemClick(TObject*) { HideOverflowWindow(); }

void TAdvCustomQuickAccessToolBar::CMControlChange(TMessage& Message) {
    if (FInternalUpdatingControlPos) return;
    auto* c = reinterpret_cast<TControl*>(Message.WParam);
    bool inserting = Message.LParam != 0;
    if (!c || c == FOverflowWindow || c == FOverflowWindowPanel || c == FRefGlowButton) return;
    if (!inserting) {
        Erase(FCtrlList, c);
    } else if (!c->ComponentState().Contains(csDestroying)) {
        // A list membership, linked until the item or the toolbar goes.
        c->FreeNotification(this);
        if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(c)) TToolBarButtonAccess::SetOffSet(b, 1);
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c); g && c != Fapp) {
            if (TCustomAdvToolBarStyler* s = GetToolBarStyler(); s && !IsLoading(this))
                g->GetAppearance()->Assign(s->GetGlowButtonAppearance());
            if (!Designing(this)) {
                g->FOnInternalClick = TNotifyEvent(this, &TAdvCustomQuickAccessToolBar::InternalItemClick);
                g->FOnInternalDropDown = TNotifyEvent(this, &TAdvCustomQuickAccessToolBar::InternalItemClick);
                g->FInternalIsOnGlassQAT = FIsAeroVista;
            }
        }
    }
    if (!IsLoading(this)) UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::CMVisibleChanged(TMessage&) {
    if (GetVisible()) {
        FVisibleChanged = true;
        // The update's layout resizes the toolbar: its resize handlers may
        // free it.
        TFreeGuard guard(this);
        BeginUpdate();
        EndUpdate();
        if (guard.Freed()) return;
    }
    // Below the ribbon the pager grows and shrinks with the toolbar's row.
    if (IAdvQuickAccessToolBarPager* pager = GetPager(); pager && !Designing(this) && FFullSize && !IsLoading(this)) {
        int row = pager->QATCaptionHeight() - 2;
        GetParent()->SetHeight(GetParent()->GetHeight() + (GetVisible() ? row : -row));
    }
}

void TAdvCustomQuickAccessToolBar::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    IAdvQuickAccessToolBarPager* pager = GetPager();
    if (!pager || !pager->GetShowDisabledControlsHint() || Designing(this)) return;
    TControl* hit = nullptr;
    TWinControl* level = this;
    TPoint p(X, Y);
    while (level) {
        TControl* c = level->ControlAtPos(p, true, true);
        if (!c) break;
        hit = c;
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w) break;
        p = TPoint(p.X - c->GetLeft(), p.Y - c->GetTop());
        level = w;
    }
    if (SetWatched(this, FHintCtrl, hit) && Application) Application->CancelHint();
}

void TAdvCustomQuickAccessToolBar::CMHintShow(TMessage& Message) {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (!info) return;
    if (!info->HintStr.empty() && info->HintStr != GetHint()) return;
    if (FHintCtrl && !FHintCtrl->GetEnabled() && FHintCtrl->GetShowHint()) {
        info->HintStr = FHintCtrl->GetHint();
        info->HintControl = FHintCtrl;
    }
}

void TAdvCustomQuickAccessToolBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case CM_CONTROLCHANGE: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (!guard.Freed()) CMControlChange(Message);
            return;
        }
        case CM_VISIBLECHANGED: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (!guard.Freed()) CMVisibleChanged(Message);
            return;
        }
        case CM_HINTSHOW: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (!guard.Freed()) CMHintShow(Message);
            return;
        }
        case WM_ERASEBKGND:
            if (!(FIsAeroVista && !FFullSize)) TCustomControl::WndProc(Message);
            Message.Result = 1;
            return;
        default:
            TCustomControl::WndProc(Message);
    }
}

T_PUBLISHED(TAdvCustomQuickAccessToolBar) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"CustomizeHint", &C::GetCustomizeHint, &C::SetCustomizeHint);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"ShowCustomizeOption", &C::GetShowCustomizeOption, &C::SetShowCustomizeOption);
    P.Prop(L"DropDownPopupMenu", &C::GetDropDownPopupMenu, &C::SetDropDownPopupMenu);
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"OnCustomizeClick", &C::OnCustomizeClick);
}

// The option drop-down below a toolbar: a borderless pop-up form with a
// panel of the toolbar's hidden controls, the "Add or Remove Buttons" item
// (opening the popup panel with a check per control) and the options item
// (opening the option menu or a small "Customize" window).
#include "AdvToolBarPopup.h"

#include "AdvGlowButton.h"
#include "AdvSharedDraw.h"
#include <windowsx.h>
#include "TypInfo.h"

#include <algorithm>

namespace {

// An item's fill: a top-to-bottom gradient with a black outline, a plain
// fill outlined with the pen, or nothing.
void FillItem(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo) {
    if (Color != clNone && ColorTo != clNone) {
        DrawGradient(Canvas, Color, ColorTo, 40, R, false);
        Canvas->GetBrush()->SetStyle(bsClear);
        Canvas->GetPen()->SetColor(clBlack);
        Canvas->Rectangle(R);
    } else if (Color != clNone) {
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(Color);
        Canvas->Rectangle(R);
    }
}

bool Inside(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

TFont* TahomaFont(TFont* Font) {
    Font->SetName(L"Tahoma");
    Font->SetSize(8);
    return Font;
}

}  // namespace

// ---------------------------------------------------------------------------
// TOptionSelectorPanel

TOptionSelectorPanel::TOptionSelectorPanel(TComponent* AOwner) : TCustomPanel(AOwner), FOwner(AOwner) {
    SetBevelOuter(bvNone);
    SetBevelWidth(1);
    SetColor(0x00F7F8F9);
    SetShowCaption(false);
}

void TOptionSelectorPanel::SetAdvQuickAccessToolBar(TControl* Value) {
    SetWatched(this, FAdvQuickAccessToolBar, Value);
}

void TOptionSelectorPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAdvQuickAccessToolBar, AComponent);
}

void TOptionSelectorPanel::Paint() {
    TCustomPanel::Paint();
    PaintPopupBackground(GetCanvas(), GetWidth(), GetHeight(), GetColor(), FColorTo, FGradientDirection,
                         FWindowBorderColor);
}

// ---------------------------------------------------------------------------
// TOptionSelectorWindow

TOptionSelectorWindow::TOptionSelectorWindow(TComponent* AOwner, int Dummy) : TATBPopupForm(AOwner, Dummy) {}

TOptionSelectorWindow::TOptionSelectorWindow(TComponent* AOwner) : TOptionSelectorWindow(AOwner, 0) {
    FOwner = nullptr;
}

void TOptionSelectorWindow::CreateParams(TCreateParams& Params) {
    TATBPopupForm::CreateParams(Params);
    // A pop-up even with a parent (the host), which would make it a child.
    Params.Style = (Params.Style | WS_POPUP) & ~static_cast<DWORD>(WS_CHILD);
}

void TOptionSelectorWindow::SetWindowSize() {
    if (!FOptionsPanel) return;
    SetHeight(FOptionsPanel->GetWindowHeight());
    SetWidth(FOptionsPanel->GetWidth());
}

void TOptionSelectorWindow::SetOptionsPanel(TOptionSelectorPanel* Value) {
    SetWatched(this, FOptionsPanel, Value);
}

void TOptionSelectorWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TATBPopupForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FOptionsPanel, AComponent);
}

void TOptionSelectorWindow::DoHide() {
    TFreeGuard guard(this);
    TATBPopupForm::DoHide();
    if (guard.Freed()) return;
    if (FOptionsPanel) FOptionsPanel->WindowHidden();
}

void TOptionSelectorWindow::PopupActivated() {
    if (FOptionsPanel && GetVisible()) {
        if (FOptionsPanel->CanFocus()) FOptionsPanel->SetFocus();
        if (auto* w = dynamic_cast<TWinControl*>(FOwner); w && w->HandleAllocated()) KeepCaptionActive(w->GetHandle());
    } else if (FOptionsPanel && FAdvToolBar && FAdvToolBar->CanFocus()) {
        FAdvToolBar->SetFocus();
    }
}

// ---------------------------------------------------------------------------
// TControlSelectorPanel

TControlSelectorPanel::TControlSelectorPanel(TComponent* AOwner)
    : TOptionSelectorPanel(AOwner), FAddAndRemoveBtn(new TSelectorItem), FOptionsBtn(new TSelectorItem) {
    FAddAndRemoveBtn->SetCaption(L"Add or Remove Buttons");
    FAddAndRemoveBtn->SetWidth(130);
    FOptionsBtn->SetCaption(L"Options");
    FOptionsBtn->SetWidth(130);
    FTimer = Create<TTimer>(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1);
    FTimer->SetOnTimer(TNotifyEvent(this, &TControlSelectorPanel::TimerTick));
}

TControlSelectorPanel::~TControlSelectorPanel() {
    // The pop-ups made here point their events back at this panel: they go
    // now, cut loose first, not later with the components this panel owns,
    // when hiding them would call into a panel that is no longer whole.
    FreeDetachedPopup(FAddAndRemovePopup);
    if (FCustomizeOptionWindow) {
        TOptionSelectorWindow* w = FCustomizeOptionWindow;
        FCustomizeOptionWindow = nullptr;
        w->OnHide = nullptr;
        Free(w);
    }
    FControlList.clear();
    delete FAddAndRemoveBtn;
    delete FOptionsBtn;
}

TOptionSelectorWindow* TControlSelectorPanel::HostWindow() const {
    return dynamic_cast<TOptionSelectorWindow*>(GetParent());
}

void TControlSelectorPanel::SetHostHideOnDeActivate(bool Value) {
    if (TOptionSelectorWindow* w = HostWindow()) w->SetHideOnDeActivate(Value);
}

int TControlSelectorPanel::AddControl(TControl* AControl) {
    if (!AControl) return -1;
    AControl->SetParent(this);
    auto it = std::find(FControlList.begin(), FControlList.end(), AControl);
    if (it != FControlList.end()) return static_cast<int>(it - FControlList.begin());
    FControlList.push_back(AControl);
    return static_cast<int>(FControlList.size() - 1);
}

bool TControlSelectorPanel::RemoveControl(TControl* AControl) {
    // A control freed on its way out left the list in its own removal; this
    // panel freed has no list left.
    TFreeGuard self(this);
    const bool whole = TOptionSelectorPanel::RemoveControl(AControl);
    if (self.Freed()) return false;
    auto it = std::find(FControlList.begin(), FControlList.end(), AControl);
    if (it == FControlList.end()) return whole;
    FControlList.erase(it);
    if (!ComponentState().Contains(csDestroying)) ArrangeControls();
    return whole && !self.Freed();
}

void TControlSelectorPanel::ClearControls() { FControlList.clear(); }

void TControlSelectorPanel::SetItemColors(AdvToolBar::TButtonAppearance* Look) {
    SetItemColorHot(Look->GetColorHot());
    SetItemColorHotTo(Look->GetColorHotTo());
    SetItemColorDown(Look->GetColorDown());
    SetItemColorDownTo(Look->GetColorDownTo());
    SetItemTextColor(Look->GetCaptionTextColor());
    SetItemTextColorHot(Look->GetCaptionTextColorHot());
    SetItemTextColorDown(Look->GetCaptionTextColorDown());
}

TAdvToolBarSeparator* TControlSelectorPanel::AddSeparator(TAdvToolBarSeparator* Source) {
    auto* sep = Create<TAdvToolBarSeparator>(this);
    sep->Assign(Source);
    FSeparatorList.push_back(sep);
    AddControl(sep);
    return sep;
}

void TControlSelectorPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TOptionSelectorPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FOptionsMenu, AComponent);
    ClearWatched(FCustomizer, AComponent);
    ClearWatched(FAddAndRemovePopup, AComponent);
    if (ClearWatched(FCustomizeOptionWindow, AComponent)) {
        FCustomizeOptionPanel = nullptr;
    }
    FSeparatorList.erase(std::remove(FSeparatorList.begin(), FSeparatorList.end(), AComponent), FSeparatorList.end());
}

void TControlSelectorPanel::SetOptionsMenu(TPopupMenu* Value) {
    // The menu is watched: a drop-down never shows a menu that is gone.
    SetWatched(this, FOptionsMenu, Value);
}

void TControlSelectorPanel::SetCustomizer(TComponent* Value) {
    SetWatched(this, FCustomizer, Value);
}

void TControlSelectorPanel::SetTextAutoOptionMenu(const String& Value) {
    FAddAndRemoveBtn->SetCaption(Value);
    UpdateItemWidths();
}

void TControlSelectorPanel::SetTextOptionMenu(const String& Value) {
    if (Value == FOptionsBtn->GetCaption()) return;
    FOptionsBtn->SetCaption(Value);
    UpdateItemWidths();
}

void TControlSelectorPanel::UpdateItemWidths() {
    TFont font;
    TTextMeasure measure(TahomaFont(&font));
    auto width = [&](const String& text) { return measure.TextRect(text, DT_SINGLELINE).Right + 15; };
    int w = 130;
    if (FShowAddAndRemoveBtn) w = std::max(w, width(FAddAndRemoveBtn->GetCaption()));
    if (GetShowOptionsBtn()) w = std::max(w, width(FOptionsBtn->GetCaption()));
    FAddAndRemoveBtn->SetWidth(w);
    FOptionsBtn->SetWidth(w);
}

bool TControlSelectorPanel::IsEmpty() const {
    return FControlList.empty() && !FShowAddAndRemoveBtn && !GetShowOptionsBtn();
}

void TControlSelectorPanel::ArrangeControls() {
    // Children that are not listed go out of sight.
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (std::find(FControlList.begin(), FControlList.end(), c) == FControlList.end()) c->SetTop(-c->GetHeight() - 2);
    }
    int w = FAddAndRemoveBtn->GetWidth();
    for (TControl* c : FControlList) w = std::max<int>(w, c->GetWidth());
    int x = FMarginX, y = FMarginY, rowHeight = 0;
    for (TControl* c : FControlList) {
        if (w - x < c->GetWidth()) {
            x = FMarginX;
            y += rowHeight;
            rowHeight = 0;
        }
        c->SetBounds(x, y, c->GetWidth(), c->GetHeight());
        x += c->GetWidth();
        rowHeight = std::max<int>(rowHeight, c->GetHeight());
    }
    int h = rowHeight + y;
    if (FShowAddAndRemoveBtn) h += FAddAndRemoveBtn->GetHeight();
    if (GetShowOptionsBtn()) h += FOptionsBtn->GetHeight();
    if (!FControlList.empty() && (FShowAddAndRemoveBtn || GetShowOptionsBtn())) h += FSeparatorSize;
    SetWidth(2 * FMarginX + w);
    SetHeight(h + FMarginY);
    const int width = GetWidth(), height = GetHeight();
    if (FShowAddAndRemoveBtn)
        FAddAndRemoveBtn->SetBRect(TRect(FMarginX, height - FMarginY - FAddAndRemoveBtn->GetHeight(), width - FMarginX,
                                         height - FMarginY));
    else
        FAddAndRemoveBtn->SetBRect(TRect(0, 0, 0, 0));
    if (GetShowOptionsBtn()) {
        int bottom = FShowAddAndRemoveBtn ? FAddAndRemoveBtn->GetBRect().Top : height - FMarginY;
        FOptionsBtn->SetBRect(TRect(FMarginX, bottom - FOptionsBtn->GetHeight(), width - FMarginX, bottom));
    } else {
        FOptionsBtn->SetBRect(TRect(0, 0, 0, 0));
    }
}

void TControlSelectorPanel::WindowHidden() {
    std::vector<TAdvToolBarSeparator*> separators;
    separators.swap(FSeparatorList);
    for (TAdvToolBarSeparator* s : separators) Free(s);
}

void TControlSelectorPanel::DrawSelectorItem(TSelectorItem* Item, bool Down, bool Hot, bool Right) {
    TCanvas* canvas = GetCanvas();
    TColor color = clNone, colorTo = clNone, text = FItemTextColor;
    if (Down) {
        color = FItemColorDown;
        colorTo = FItemColorDownTo;
        text = FItemTextColorDown;
        canvas->GetPen()->SetColor(clBlack);
    } else if (Hot) {
        color = FItemColorHot;
        colorTo = FItemColorHotTo;
        text = FItemTextColorHot;
        canvas->GetPen()->SetColor(clBlack);
    }
    const TRect r = Item->GetBRect();
    FillItem(canvas, r, color, colorTo);
    if (!Right) TahomaFont(canvas->GetFont());
    canvas->GetFont()->SetColor(text);
    canvas->GetBrush()->SetStyle(bsClear);
    RECT tr{r.Left, r.Top, r.Right - 8, r.Bottom};
    const String& caption = Item->GetCaption();
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    canvas->GetPen()->SetColor(text);
    const int R = r.Right, T = r.Top, B = r.Bottom;
    if (!Right) {
        canvas->MoveTo(R - 9, B - 10);
        canvas->LineTo(R - 4, B - 10);
        canvas->MoveTo(R - 8, B - 9);
        canvas->LineTo(R - 5, B - 9);
        canvas->SetPixels(R - 7, B - 8, text);
    } else {
        canvas->MoveTo(R - 8, T + 7);
        canvas->LineTo(R - 8, T + 12);
        canvas->MoveTo(R - 7, T + 8);
        canvas->LineTo(R - 7, T + 11);
        canvas->SetPixels(R - 6, T + 9, text);
    }
}

void TControlSelectorPanel::Paint() {
    TOptionSelectorPanel::Paint();
    TCanvas* canvas = GetCanvas();
    if (FShowAddAndRemoveBtn || GetShowOptionsBtn()) {
        int y = (GetShowOptionsBtn() ? FOptionsBtn->GetBRect().Top : FAddAndRemoveBtn->GetBRect().Top) - 4;
        canvas->GetPen()->SetColor(clGray);
        canvas->MoveTo(0, y);
        canvas->LineTo(GetWidth(), y);
    }
    if (FShowAddAndRemoveBtn) DrawSelectorItem(FAddAndRemoveBtn, FAddAndRemoveBtnDown, FAddAndRemoveBtnHot, false);
    if (GetShowOptionsBtn()) DrawSelectorItem(FOptionsBtn, FOptionsBtnDown, FOptionsBtnHot, true);
}

void TControlSelectorPanel::HideCustomizeWindow() {
    if (!FCustomizeOptionWindow) return;
    FInternalHiding = true;
    FCustomizeOptionWindow->Hide();
    FInternalHiding = false;
}

void TControlSelectorPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    const bool left = Shift.Contains(ssLeft);
    if (Inside(FAddAndRemoveBtn->GetBRect(), X, Y)) {
        if (!FAddAndRemoveBtnHot && !left) {
            FAddAndRemoveBtnHot = FAddAndRemoveBtnDown = true;
            Invalidate();
            HideCustomizeWindow();
            ShowAddAndRemovePopup();
            if (guard.Freed()) return;
        }
    } else if (FAddAndRemoveBtnHot) {
        FAddAndRemoveBtnHot = FAddAndRemoveBtnDown = false;
        Invalidate();
    }
    if (Inside(FOptionsBtn->GetBRect(), X, Y)) {
        if (!FOptionsBtnHot && !left) {
            FOptionsBtnHot = FOptionsBtnDown = true;
            Invalidate();
            ShowOptions();
        }
    } else if (FOptionsBtnHot) {
        FOptionsBtnHot = FOptionsBtnDown = false;
        Invalidate();
        if (FCustomizeOptionWindow && Y < FOptionsBtn->GetBRect().Top - 4) HideCustomizeWindow();
    }
}

// The quick-access toolbar whose controls this panel shows: its direct
// parent, else the one set on the panel (the toolbar hosts the panel in its
// drop-down window, not in itself).
IAdvQuickAccessControlList* TControlSelectorPanel::QuickAccessList() const {
    if (auto* q = dynamic_cast<IAdvQuickAccessControlList*>(GetParent())) return q;
    return dynamic_cast<IAdvQuickAccessControlList*>(FAdvQuickAccessToolBar);
}

void TControlSelectorPanel::WndProc(TMessage& Message) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::WndProc(Message);
    if (guard.Freed()) return;
    if (Message.Msg == CM_CONTROLCHANGE && !ComponentState().Contains(csDestroying)) {
        // A control that left the panel for somewhere else is no longer the
        // toolbar's hidden control.
        if (IAdvQuickAccessControlList* q = QuickAccessList(); q && !q->InControlUpdate()) q->PurgeControlList();
        return;
    }
    if (Message.Msg != CM_MOUSELEAVE) return;
    bool changed = false;
    if (FAddAndRemoveBtnHot || FAddAndRemoveBtnDown) {
        FAddAndRemoveBtnHot = false;
        FAddAndRemoveBtnDown = FAddAndRemovePopup && FAddAndRemovePopup->GetVisible();
        changed = true;
    }
    if (FOptionsBtnHot || FOptionsBtnDown) {
        FOptionsBtnHot = FOptionsBtnDown = false;
        changed = true;
    }
    if (changed) Invalidate();
}

void TControlSelectorPanel::ShowAddAndRemovePopup() {
    if (!FShowAddAndRemoveBtn || (FAddAndRemovePopup && FAddAndRemovePopup->GetVisible())) return;
    TOptionSelectorWindow* host = HostWindow();
    if (!FAddAndRemovePopup) {
        FAddAndRemovePopup = CreateNew<TATBPopupWindow>(this);
        FAddAndRemovePopup->CreateItems();
        FAddAndRemovePopup->PreparePopup(10, 10);
        if (host) FAddAndRemovePopup->SetAdvToolBar(host->GetAdvToolBar());
        FAddAndRemovePopup->OnHide = TNotifyEvent(this, &TControlSelectorPanel::AddAndRemovePopupHidden);
        FAddAndRemovePopup->OnDeActivateHide = TNotifyEvent(this, &TControlSelectorPanel::AddAndRemovePopupDeActivated);
    }
    TATBPopupPanel* panel = FAddAndRemovePopup->GetPopupPanel();
    TATBMenuItem* root = FAddAndRemovePopup->GetItems();
    root->Clear();
    panel->SetShowIconBar(true);
    if (host && host->GetAdvToolBar()) {
        TAdvCustomToolBar* bar = host->GetAdvToolBar();
        if (TCustomAdvToolBarStyler* styler = bar->GetCurrentToolBarStyler())
            panel->SetAdvMenuStyler(styler->GetCurrentAdvMenuStyler());
        TATBMenuItem* top = root->Add();
        top->SetCaption(bar->GetCaption());
        for (int i = 0; i < bar->GetToolBarControlCount(); ++i) {
            TControl* c = bar->GetToolBarControls(i);
            if (!c || dynamic_cast<TAdvToolBarSeparator*>(c)) continue;
            TATBMenuItem* entry = top->Add();
            entry->SetAutoCheck(true);
            entry->SetChecked(c->GetVisible());
            entry->SetObjects(c);
            const bool button = dynamic_cast<TAdvCustomToolBarButton*>(c) || dynamic_cast<TAdvCustomGlowButton*>(c);
            entry->SetCaption(button ? c->GetCaption() : c->GetName());
        }
    }
    panel->SetItems(root);
    panel->ArrangeItems();
    FAddAndRemovePopup->SetWindowSize();
    SetHostHideOnDeActivate(false);
    const TRect& r = FAddAndRemoveBtn->GetBRect();
    FAddAndRemovePopup->PopupAt(ClientToScreen(TPoint(r.Right, r.Top)), ClientToScreen(TPoint(r.Left, r.Top)).X);
}

void TControlSelectorPanel::HideAddAndRemovePopup() {
    if (!FAddAndRemovePopup || !FAddAndRemovePopup->GetVisible()) return;
    FAddAndRemovePopup->GetPopupPanel()->ResetPopup();
    FAddAndRemovePopup->Hide();
}

void TControlSelectorPanel::AddAndRemovePopupHidden(TObject*) {
    SetHostHideOnDeActivate(true);
    FAddAndRemoveBtnDown = false;
    Invalidate();
}

void TControlSelectorPanel::AddAndRemovePopupDeActivated(TObject*) {
    FAddAndRemoveBtnHot = FAddAndRemoveBtnDown = false;
    if (TOptionSelectorWindow* host = HostWindow()) host->Hide();
}

void TControlSelectorPanel::CustomizeWindowHidden(TObject*) {
    if (FInternalHiding) return;
    if (TOptionSelectorWindow* host = HostWindow()) host->Hide();
}

void TControlSelectorPanel::ShowOptions() {
    TOptionSelectorWindow* host = HostWindow();
    TAdvCustomToolBar* bar = host ? host->GetAdvToolBar() : FAdvToolBar;
    if (!bar || (!FOptionsMenu && !FCustomizer)) return;
    if (FShowAddAndRemoveBtn) {
        HideAddAndRemovePopup();
        FTimer->SetEnabled(true);
    }
    int width = 0;
    if (FOptionsMenu) {
        TMenuItem* root = FOptionsMenu->GetItems();
        TMenuItem* widest = nullptr;
        int best = -1;
        TTextMeasure measure(GetCanvas()->GetFont());
        for (int i = 0; i < root->GetCount(); ++i) {
            int w = measure.TextExtent(root->GetItem(i)->GetCaption()).cx;
            if (w > best) {
                best = w;
                widest = root->GetItem(i);
            }
        }
        if (widest && PopupList) {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_MENU;
            mis.itemID = widest->GetCommand();
            mis.itemWidth = 10;
            mis.itemHeight = 10;
            FOptionsMenu->GetItems()->GetHandle();
            SendMessageW(PopupList->GetWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            width = static_cast<int>(mis.itemWidth);
        }
    } else {
        if (!FCustomizeOptionWindow) {
            FCustomizeOptionWindow = CreateNew<TOptionSelectorWindow>(this);
            FCustomizeOptionWindow->SetParent(bar);
            FCustomizeOptionWindow->PreparePopup(100, 40);
            FCustomizeOptionWindow->OnHide = TNotifyEvent(this, &TControlSelectorPanel::CustomizeWindowHidden);
        }
        if (!FCustomizeOptionPanel) {
            FCustomizeOptionPanel = Create<TCustomizeOption>(FCustomizeOptionWindow);
            FCustomizeOptionPanel->SetParent(FCustomizeOptionWindow);
        }
        FCustomizeOptionPanel->SetAdvToolBar(bar);
        FCustomizeOptionPanel->SetCustomizer(FCustomizer);
        String text = L"Customize";
        if (auto* c = dynamic_cast<IAdvToolBarCustomizer*>(FCustomizer)) text = c->GetCustomizeText();
        FCustomizeOptionPanel->SetCustomizeText(text + L" " + bar->GetCaption());
        FCustomizeOptionPanel->UpdateSize();
        FCustomizeOptionWindow->SetOptionsPanel(FCustomizeOptionPanel);
        FCustomizeOptionWindow->SetWindowSize();
        width = FCustomizeOptionWindow->GetWidth();
    }
    const TRect& r = FOptionsBtn->GetBRect();
    TPoint p = ClientToScreen(TPoint(r.Right, r.Top));
    HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
    int right = GetSystemMetrics(SM_CXSCREEN);
    if (mon) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoW(mon, &mi)) right = mi.rcMonitor.right;
    }
    if (p.X + width > right) p = ClientToScreen(TPoint(r.Left - width, r.Top));
    SetHostHideOnDeActivate(false);
    TFreeGuard guard(this);
    if (FOptionsMenu) {
        TPopupMenu* menu = FOptionsMenu;
        if (auto* adv = dynamic_cast<TAdvPopupMenu*>(menu); adv && bar->GetCurrentToolBarStyler())
            adv->SetMenuStyler(bar->GetCurrentToolBarStyler()->GetCurrentAdvMenuStyler());
        menu->Popup(p.X, p.Y);
        if (guard.Freed()) return;
        FOptionsBtnHot = FOptionsBtnDown = false;
        FTimer->SetEnabled(false);
        POINT cur;
        GetCursorPos(&cur);
        TPoint c = ScreenToClient(TPoint(cur.x, cur.y));
        if (!(FShowAddAndRemoveBtn && Inside(FAddAndRemoveBtn->GetBRect(), c.X, c.Y)))
            if (TOptionSelectorWindow* h = HostWindow()) {
                h->Hide();
                if (guard.Freed()) return;
            }
    } else {
        FCustomizeOptionWindow->SetLeft(p.X);
        FCustomizeOptionWindow->SetTop(p.Y);
        FCustomizeOptionWindow->Show();
        if (guard.Freed()) return;
    }
    SetHostHideOnDeActivate(true);
    Invalidate();
}

void TControlSelectorPanel::TimerTick(TObject*) {
    if (!HandleAllocated()) return;
    POINT cur;
    GetCursorPos(&cur);
    TPoint c = ScreenToClient(TPoint(cur.x, cur.y));
    if (!Inside(FAddAndRemoveBtn->GetBRect(), c.X, c.Y)) return;
    FTimer->SetEnabled(false);
    const LPARAM lp = MAKELPARAM(c.X, c.Y);
    PostMessageW(GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, lp);
    PostMessageW(GetHandle(), WM_LBUTTONUP, MK_LBUTTON, lp);
}

// ---------------------------------------------------------------------------
// TCustomizeOption

TCustomizeOption::TCustomizeOption(TComponent* AOwner) : TOptionSelectorPanel(AOwner) {}

void TCustomizeOption::UpdateSize() {
    SetHeight(25);
    SetWidth(TTextMeasure(GetFont()).TextExtent(FCustomizeText).cx + 2 * FMarginX + 12);
}

TRect TCustomizeOption::GetItemRect() { return TRect(FMarginX, FMarginY, GetWidth() - FMarginX, GetHeight() - FMarginY); }

void TCustomizeOption::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    if (Inside(GetItemRect(), X, Y)) {
        if (!FCustomizeBtnHot && !Shift.Contains(ssLeft)) {
            FCustomizeBtnHot = FCustomizeBtnDown = true;
            Invalidate();
        }
    } else if (FCustomizeBtnHot) {
        FCustomizeBtnHot = FCustomizeBtnDown = false;
        Invalidate();
    }
}

void TCustomizeOption::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (Inside(GetItemRect(), X, Y) && !FCustomizeBtnDown) {
        FCustomizeBtnHot = FCustomizeBtnDown = true;
        Invalidate();
    }
}

void TCustomizeOption::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || !FCustomizeBtnDown || !Inside(GetItemRect(), X, Y)) return;
    FCustomizeBtnHot = FCustomizeBtnDown = false;
    Invalidate();
    if (auto* w = dynamic_cast<TOptionSelectorWindow*>(FOwner)) {
        w->Hide();
        if (guard.Freed()) return;
    }
    if (auto* c = dynamic_cast<IAdvToolBarCustomizer*>(FCustomizer)) c->ShowCustomizeDialog();
}

void TCustomizeOption::WndProc(TMessage& Message) {
    TFreeGuard guard(this);
    TOptionSelectorPanel::WndProc(Message);
    if (guard.Freed() || Message.Msg != CM_MOUSELEAVE) return;
    if (FCustomizeBtnHot || FCustomizeBtnDown) {
        FCustomizeBtnHot = FCustomizeBtnDown = false;
        Invalidate();
    }
}

void TCustomizeOption::Paint() {
    TOptionSelectorPanel::Paint();
    TCustomAdvToolBarStyler* styler = FAdvToolBar ? FAdvToolBar->GetCurrentToolBarStyler() : nullptr;
    if (!styler) return;
    TColor color = clNone, colorTo = clNone, text;
    // A menu bar's entry takes the colours of its menu buttons, from the
    // menu styler linked to the toolbar's styler.
    TCustomAdvMenuStyler* menuStyler = FAdvToolBar->GetMenu() ? styler->GetAdvMenuStyler() : nullptr;
    if (menuStyler && menuStyler->GetRootItem()) {
        TRootItem* root = menuStyler->GetRootItem();
        text = root->GetSelectedTextColor();
        if (FCustomizeBtnDown) {
            color = root->GetSelectedColor();
            colorTo = root->GetSelectedColorTo();
        } else if (FCustomizeBtnHot) {
            color = root->GetHoverColor();
            colorTo = root->GetHoverColorTo();
            text = root->GetHoverTextColor();
        }
    } else {
        AdvToolBar::TButtonAppearance* a = styler->GetButtonAppearance();
        text = a->GetCaptionTextColor();
        if (FCustomizeBtnDown) {
            color = a->GetColorDown();
            colorTo = a->GetColorDownTo();
            text = a->GetCaptionTextColorDown();
        } else if (FCustomizeBtnHot) {
            color = a->GetColorHot();
            colorTo = a->GetColorHotTo();
            text = a->GetCaptionTextColorHot();
        }
    }
    TCanvas* canvas = GetCanvas();
    TRect r = GetItemRect();
    FillItem(canvas, r, color, colorTo);
    canvas->GetFont()->Assign(GetFont());
    canvas->GetFont()->SetColor(text);
    canvas->GetBrush()->SetStyle(bsClear);
    RECT tr{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4};
    DrawTextW(canvas->GetHandle(), FCustomizeText.c_str(), static_cast<int>(FCustomizeText.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TOptionSelectorPanel) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"WindowBorderColor", &C::GetWindowBorderColor, &C::SetWindowBorderColor)
        .Type(TypeInfoTColor())
        .Default(clGray);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).NoDefault();
    P.Prop(L"AdvToolBar", &C::GetAdvToolBar, &C::SetAdvToolBar);
    P.Prop(L"AdvQuickAccessToolBar", &C::GetAdvQuickAccessToolBar, &C::SetAdvQuickAccessToolBar);
}

T_PUBLISHED(TOptionSelectorWindow) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvToolBar", &C::GetAdvToolBar, &C::SetAdvToolBar);
    P.Prop(L"OptionsPanel", &C::GetOptionsPanel, &C::SetOptionsPanel);
}

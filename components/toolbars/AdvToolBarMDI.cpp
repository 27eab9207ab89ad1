// The MDI buttons of a menu-bar toolbar: while the form's active MDI child is
// maximized, its minimize, restore and close buttons sit at the toolbar's
// end. The toolbar watches the form's window through its own hook record
// (one toolbar per form), so other hooks on the form keep working and the
// hook leaves with the toolbar.
#include "AdvToolBar.h"
#include "AdvDockPanel.h"
#include "AdvSharedDraw.h"
#include "AdvStyleIF.h"
#include "Forms.h"

#include <algorithm>

namespace {

constexpr int kMDIButtonSize = 18;

bool HasIcon(TForm* Child, TBorderIcon Icon) { return Child && Child->GetBorderIcons().Contains(Icon); }

}  // namespace

void TAdvCustomToolBar::SetAutoMDIButtons(bool Value) {
    if (Value == FAutoMDIButtons) return;
    // A pager draws its own MDI buttons.
    if (Value && dynamic_cast<IAdvShapeButtonHost*>(FParent)) return;
    FAutoMDIButtons = Value;
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    if (Value && FFullSize && FMenu) {
        // A floating toolbar's own form is its floating window: the form
        // meant is the one it belongs to.
        if (auto* form = dynamic_cast<TForm*>(FindOwnerForm())) {
            HWND wnd = form->GetHandle();
            // The form is watched already (by this toolbar or another of
            // its toolbars): one watcher a form.
            auto watched = [wnd](auto& Self, TWinControl* Parent) -> bool {
                for (int i = 0; i < Parent->GetControlCount(); ++i) {
                    TControl* c = Parent->GetControl(i);
                    if (auto* bar = dynamic_cast<TAdvCustomToolBar*>(c);
                        bar && bar->FMDIFormHook.Installed() && bar->FMDIFormHook.Window() == wnd)
                        return true;
                    if (auto* w = dynamic_cast<TWinControl*>(c); w && Self(Self, w)) return true;
                }
                return false;
            };
            if (watched(watched, form)) return;
            FMDIChildForm = nullptr;
            FMDIFormHook.Install(wnd, TWndMethod(this, &TAdvCustomToolBar::MDIFormHookProc));
            return;
        }
    }
    RemoveMDIHook();
    FAutoMDIButtons = false;
}

void TAdvCustomToolBar::RemoveMDIHook() {
    if (!FMDIFormHook.Installed()) return;
    HWND wnd = FMDIFormHook.Window();
    FMDIFormHook.Remove();
    FMDIChildForm = nullptr;
    if (IsWindow(wnd)) SetWindowRgn(wnd, nullptr, TRUE);
    if (!FDestroying) Invalidate();
}

void TAdvCustomToolBar::MDIFormHookProc(TMessage& Message) {
    if (Message.Msg == WM_WINDOWPOSCHANGED) Invalidate();
    FMDIFormHook.CallPrevious(Message);
}

// ---------------------------------------------------------------------------
// Rectangles and hit tests

TRect TAdvCustomToolBar::GetMDICloseButtonRect() {
    auto* form = dynamic_cast<TForm*>(FindOwnerForm());
    TForm* child = form ? form->GetActiveMDIChild() : nullptr;
    if (!child || !HasIcon(child, biSystemMenu)) return TRect();
    int reduce = FShowOptionIndicator && !FFullSize ? FPopupIndicatorWidth : 0;
    if (FPosition == daTop || FPosition == daBottom) {
        int x = FWidth - 21 - reduce, y = std::max(2, (FHeight - kMDIButtonSize) / 2);
        return TRect(x, y, x + kMDIButtonSize, y + kMDIButtonSize);
    }
    int y = FHeight - 21 - reduce, x = std::max(2, (FWidth - kMDIButtonSize) / 2);
    return TRect(x, y, x + kMDIButtonSize, y + kMDIButtonSize);
}

TRect TAdvCustomToolBar::GetMDIMaxButtonRect() {
    TRect c = GetMDICloseButtonRect();
    if (c.Right <= c.Left || FToolBarState == tsFloating) return TRect();
    if (FPosition == daTop || FPosition == daBottom) return TRect(c.Left - 19, c.Top, c.Left - 1, c.Bottom);
    return TRect(c.Left, c.Top - 19, c.Right, c.Top - 1);
}

TRect TAdvCustomToolBar::GetMDIMinButtonRect() {
    TRect m = GetMDIMaxButtonRect();
    if (m.Right <= m.Left) return TRect();
    if (FPosition == daTop || FPosition == daBottom) return TRect(m.Left - 19, m.Top, m.Left - 1, m.Bottom);
    return TRect(m.Left, m.Top - 19, m.Right, m.Top - 1);
}

namespace {
bool InRect(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }
}  // namespace

bool TAdvCustomToolBar::PtInMDICloseButton(const TPoint& P) { return InRect(GetMDICloseButtonRect(), P); }

bool TAdvCustomToolBar::PtInMDIMaxButton(const TPoint& P) {
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    return InRect(GetMDIMaxButtonRect(), P) && HasIcon(form ? form->GetActiveMDIChild() : nullptr, biMaximize);
}

bool TAdvCustomToolBar::PtInMDIMinButton(const TPoint& P) {
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    return InRect(GetMDIMinButtonRect(), P) && HasIcon(form ? form->GetActiveMDIChild() : nullptr, biMinimize);
}

// ---------------------------------------------------------------------------
// Actions

TForm* TAdvCustomToolBar::MaximizedMDIChild() {
    if (!FAutoMDIButtons || !FMDIButtonsVisible || FToolBarState == tsFloating) return nullptr;
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    TForm* child = form ? form->GetActiveMDIChild() : nullptr;
    return child && child->GetWindowState() == wsMaximized ? child : nullptr;
}

void TAdvCustomToolBar::CloseMDIChild() {
    if (TForm* child = MaximizedMDIChild()) child->Close();
}

void TAdvCustomToolBar::RestoreMDIChild() {
    if (TForm* child = MaximizedMDIChild(); child && HasIcon(child, biMaximize)) child->SetWindowState(wsNormal);
}

void TAdvCustomToolBar::MinimizeMDIChild() {
    if (TForm* child = MaximizedMDIChild(); child && HasIcon(child, biMinimize)) child->SetWindowState(wsMinimized);
}

// ---------------------------------------------------------------------------
// Painting

void TAdvCustomToolBar::PaintMDIButtons(TCanvas* ACanvas) {
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    FMDIChildForm = form ? form->GetActiveMDIChild() : nullptr;
    if (!FAutoMDIButtons || !FMDIChildForm || FMDIChildForm->GetWindowState() != wsMaximized ||
        FToolBarState == tsFloating) {
        FMDIButtonsVisible = false;
        return;
    }
    FMDIButtonsVisible = true;
    AdvToolBar::TButtonAppearance* a = FCurrentToolBarStyler->GetButtonAppearance();
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    auto line = [ACanvas](int x1, int y1, int x2, int y2) {
        ACanvas->MoveTo(x1, y1);
        ACanvas->LineTo(x2, y2);
    };
    auto back = [&](const TRect& r, bool down, bool hot) {
        TColor c = clNone, cTo = clNone, border = clNone;
        TGradientDirection dir = gdVertical;
        if (down) {
            c = a->GetColorDown();
            cTo = a->GetColorDownTo();
            border = a->GetBorderDownColor();
            dir = a->GetGradientDirectionDown();
        } else if (hot) {
            c = a->GetColorHot();
            cTo = a->GetColorHotTo();
            border = a->GetBorderHotColor();
            dir = a->GetGradientDirectionHot();
        }
        if (c != clNone && cTo != clNone) {
            DrawGradient(ACanvas, c, cTo, 40, r, dir == gdHorizontal);
        } else if (c != clNone) {
            ACanvas->GetBrush()->SetStyle(bsSolid);
            ACanvas->GetBrush()->SetColor(c);
            ACanvas->FillRect(r);
        }
        if (border != clNone) {
            ACanvas->GetBrush()->SetStyle(bsClear);
            ACanvas->GetPen()->SetColor(border);
            ACanvas->GetPen()->SetWidth(1);
            ACanvas->Rectangle(r);
            ACanvas->GetBrush()->SetStyle(bsSolid);
        }
    };
    ACanvas->GetPen()->SetWidth(1);

    TRect r = GetMDICloseButtonRect();
    back(r, FMDIDownCloseBtn, FMDIHotCloseBtn);
    int a0 = r.Left + ((r.Right - r.Left) - 8) / 2, b0 = r.Top + ((r.Bottom - r.Top) - 8) / 2;
    ACanvas->GetPen()->SetColor(clBlack);
    line(a0, b0 + 7, a0 + 8, b0);
    line(a0 + 1, b0 + 7, a0 + 7, b0);
    line(a0, b0 + 1, a0 + 8, b0 + 8);
    line(a0 + 1, b0 + 1, a0 + 7, b0 + 8);

    r = GetMDIMaxButtonRect();
    back(r, FMDIDownMaxBtn, FMDIHotMaxBtn);
    ACanvas->GetPen()->SetColor(HasIcon(FMDIChildForm, biMaximize) ? clBlack : TColor(0x808080));
    a0 = r.Left + ((r.Right - r.Left) - 8) / 2;
    b0 = r.Top + ((r.Bottom - r.Top) - 8) / 2;
    if (horizontal) {
        line(a0 + 2, b0, a0 + 8, b0);
        line(a0 + 2, b0 + 1, a0 + 8, b0 + 1);
        line(a0 + 8, b0, a0 + 8, b0 + 6);
        line(a0, b0 + 3, a0 + 7, b0 + 3);
        line(a0, b0 + 4, a0 + 7, b0 + 4);
        ACanvas->MoveTo(a0, b0 + 4);
        ACanvas->LineTo(a0, b0 + 8);
        ACanvas->LineTo(a0 + 6, b0 + 8);
        ACanvas->LineTo(a0 + 6, b0 + 4);
    } else {
        int c = r.Right;
        line(c - 5, b0 + 2, c - 5, b0 + 8);
        line(c - 6, b0 + 2, c - 6, b0 + 8);
        line(c - 5, b0 + 8, c - 11, b0 + 8);
        line(c - 8, b0, c - 8, b0 + 7);
        line(c - 9, b0, c - 9, b0 + 7);
        ACanvas->MoveTo(c - 9, b0);
        ACanvas->LineTo(c - 13, b0);
        ACanvas->LineTo(c - 13, b0 + 6);
        ACanvas->LineTo(c - 9, b0 + 6);
    }

    r = GetMDIMinButtonRect();
    back(r, FMDIDownMinBtn, FMDIHotMinBtn);
    ACanvas->GetPen()->SetColor(HasIcon(FMDIChildForm, biMinimize) ? clBlack : TColor(0x808080));
    if (horizontal) {
        int x = r.Left + ((r.Right - r.Left) - 6) / 2, y = r.Bottom - 6;
        line(x, y, x + 6, y);
        line(x, y + 1, x + 6, y + 1);
    } else {
        int x = r.Left + 5, y = r.Top + ((r.Bottom - r.Top) - 6) / 2;
        line(x, y, x, y + 6);
        line(x + 1, y, x + 1, y + 6);
    }
}

// ---------------------------------------------------------------------------
// MDI window list

TCustomForm* TAdvCustomToolBar::FindOwnerForm() {
    // A floating toolbar's parent is its floating window; its dock panels
    // still lead to the form it belongs to.
    for (TControl* start : {static_cast<TControl*>(FCurrentDock), static_cast<TControl*>(FLastDock),
                            static_cast<TControl*>(FParent)})
        if (start)
            if (TCustomForm* f = GetParentForm(start)) return f;
    return nullptr;
}

void TAdvCustomToolBar::AddMDIChildMenu(TForm* AForm, const String& ACaption) {
    auto* f = dynamic_cast<TForm*>(FindOwnerForm());
    if (!AForm || !FMenu || !f || !f->GetWindowMenu()) return;
    FMDIChildMenuSL.emplace_back(ACaption.empty() ? AForm->GetCaption() : ACaption, AForm);
    // A child that goes leaves the list; linked until the child or the toolbar goes.
    AForm->FreeNotification(this);
}

void TAdvCustomToolBar::RemoveMDIChildMenu(TForm* AForm, const String& ACaption) {
    if (!AForm) return;
    const String text = ACaption.empty() ? AForm->GetCaption() : ACaption;
    auto it = std::find_if(FMDIChildMenuSL.begin(), FMDIChildMenuSL.end(), [&](const auto& e) {
        return e.second == AForm && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, e.first.c_str(),
                                                   static_cast<int>(e.first.size()), text.c_str(),
                                                   static_cast<int>(text.size())) == CSTR_EQUAL;
    });
    if (it != FMDIChildMenuSL.end()) FMDIChildMenuSL.erase(it);
}

void TAdvCustomToolBar::RemoveAllMDIChildMenu() { FMDIChildMenuSL.clear(); }

// While the window menu (or a menu holding it) drops down, it lists the
// entries, the active child checked.
void TAdvCustomToolBar::AddMDIChildMenuItems(TMenuItem* ADropped) {
    auto* f = dynamic_cast<TForm*>(FindOwnerForm());
    TMenuItem* windowMenu = f ? f->GetWindowMenu() : nullptr;
    if (!windowMenu || !ADropped) return;
    bool holds = false;
    for (TMenuItem* p = windowMenu; p && !holds; p = p->GetParent()) holds = p == ADropped;
    if (!holds) return;
    TForm* active = f->GetActiveMDIChild();
    for (size_t i = 0; i < FMDIChildMenuSL.size(); ++i) {
        auto* item = Create<TMenuItem>(this);
        item->SetCaption(FMDIChildMenuSL[i].first);
        item->SetTag(static_cast<INT_PTR>(i));
        item->SetRadioItem(true);
        item->SetChecked(FMDIChildMenuSL[i].second == active);
        item->OnClick = TNotifyEvent(this, &TAdvCustomToolBar::MDIChildMenuClick);
        windowMenu->Add(item);
        FMDIChildMenuList.push_back(item);
    }
}

void TAdvCustomToolBar::RemoveMDIChildMenuItems() {
    std::vector<TMenuItem*> items;
    items.swap(FMDIChildMenuList);
    for (TMenuItem* item : items) delete item;
}

void TAdvCustomToolBar::MDIChildMenuClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || item->GetTag() < 0 || item->GetTag() >= static_cast<INT_PTR>(FMDIChildMenuSL.size()) || !FindOwnerForm())
        return;
    TForm* child = FMDIChildMenuSL[static_cast<size_t>(item->GetTag())].second;
    if (child->CanFocus()) child->SetFocus();
}

bool TAdvCustomToolBar::StillRefersTo(const TComponent* AComponent) const {
    for (const auto& e : FMDIChildMenuSL)
        if (static_cast<const TComponent*>(e.second) == AComponent) return true;
    // A control on the toolbar is watched for its lists, whatever role it
    // held before (the hint control, a menu or hot button).
    if (auto* c = dynamic_cast<const TControl*>(AComponent); c && FATBControls && FATBControls->IndexOf(const_cast<TControl*>(c)) >= 0)
        return true;
    if (AComponent == FMenuButton || AComponent == FLastMenuButton || AComponent == FHotButton) return true;
    return TCustomControl::StillRefersTo(AComponent);
}

void TAdvCustomToolBar::MDIListNotification(TComponent* AComponent) {
    FMDIChildMenuList.erase(std::remove(FMDIChildMenuList.begin(), FMDIChildMenuList.end(), AComponent),
                            FMDIChildMenuList.end());
    FMDIChildMenuSL.erase(std::remove_if(FMDIChildMenuSL.begin(), FMDIChildMenuSL.end(),
                                         [&](const auto& e) { return static_cast<TComponent*>(e.second) == AComponent; }),
                          FMDIChildMenuSL.end());
}

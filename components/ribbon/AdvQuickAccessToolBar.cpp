#include "AdvQuickAccessToolBar.h"

#include "AdvToolBarPager.h"
#include "TypInfo.h"

#include <algorithm>

namespace {
// The least width of the strip.
constexpr int kMinQATWidth = 60;
// Space left of the first item for the application icon's place.
constexpr int kLeftMargin = 4;
}  // namespace

TAdvCustomQuickAccessToolBar::TAdvCustomQuickAccessToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 100, 22);
}

TAdvCustomQuickAccessToolBar::~TAdvCustomQuickAccessToolBar() = default;

TAdvToolBarPager* TAdvCustomQuickAccessToolBar::GetPager() const { return dynamic_cast<TAdvToolBarPager*>(GetParent()); }

TCustomAdvToolBarStyler* TAdvCustomQuickAccessToolBar::GetToolBarStyler() const {
    TAdvToolBarPager* pager = GetPager();
    return pager ? pager->CurrentToolBarStyler() : nullptr;
}

void TAdvCustomQuickAccessToolBar::SetParent(TWinControl* AParent) {
    if (AParent && !dynamic_cast<TAdvToolBarPager*>(AParent))
        throw EInvalidOperation(L"A quick-access toolbar can only be placed on a toolbar pager");
    TCustomControl::SetParent(AParent);
    if (!ComponentState().Contains(csLoading)) UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::Loaded() {
    TCustomControl::Loaded();
    UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    for (TControl* c : FCtrlList) {
        c->AdjustSize();
        c->Invalidate();
    }
    UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* Value) {
    if (FDisabledImages == Value) return;
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
    FDisabledImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TAdvCustomQuickAccessToolBar::SetShowCustomizeOption(bool Value) {
    if (FShowCustomizeOption == Value) return;
    FShowCustomizeOption = Value;
    UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::SetFullSize(bool Value) {
    if (FFullSize == Value) return;
    FFullSize = Value;
    UpdateLayout();
}

void TAdvCustomQuickAccessToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    if (AComponent == FDropDownPopupMenu) FDropDownPopupMenu = nullptr;
    FCtrlList.erase(std::remove(FCtrlList.begin(), FCtrlList.end(), AComponent), FCtrlList.end());
}

TRect TAdvCustomQuickAccessToolBar::GetButtonsRect() {
    TRect r = GetClientRect();
    if (FFullSize) return r;
    r.Left += kLeftMargin;
    r.Top += 2;
    r.Bottom -= 1;
    if (FShowCustomizeOption) r.Right -= FButtonWidth + FButtonGap;
    return r;
}

void TAdvCustomQuickAccessToolBar::BuildControlList() {
    FCtrlList.clear();
    for (int i = 0; i < TWinControl::GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c->GetVisible()) FCtrlList.push_back(c);
    }
    std::stable_sort(FCtrlList.begin(), FCtrlList.end(), [](TControl* a, TControl* b) { return a->GetLeft() < b->GetLeft(); });
}

void TAdvCustomQuickAccessToolBar::UpdateLayout() {
    if (FInternalUpdatingControlPos || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    FInternalUpdatingControlPos = true;
    BuildControlList();
    TAdvToolBarPager* pager = GetPager();
    int height = 22;
    if (pager && pager->GetCaption()->GetVisible() && !FFullSize) height = std::min(22, pager->GetCaption()->GetHeight() - 4);
    int x = kLeftMargin;
    for (TControl* c : FCtrlList) {
        int h = std::min(c->GetHeight(), height - 1);
        c->SetBounds(x, (height - h) / 2, c->GetWidth(), h);
        x += c->GetWidth();
    }
    int width = std::max(kMinQATWidth, x + kLeftMargin + (FShowCustomizeOption ? FButtonWidth + FButtonGap : 0) + 8);
    if (pager) {
        // In the caption bar, right of the application button's place.
        TRect cr = pager->GetCaptionRect();
        int top = cr.Top >= 0 ? cr.Top + (pager->GetCaption()->GetHeight() - height) / 2 : 0;
        int left = 52;
        if (TControl* shape = pager->GetShapeButton()) left = shape->GetLeft() + shape->GetWidth() + 4;
        SetBounds(left, top, width, height);
    } else {
        SetBounds(FLeft, FTop, width, height);
    }
    FInternalUpdatingControlPos = false;
    Invalidate();
}

void TAdvCustomQuickAccessToolBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_CONTROLCHANGE:
        TCustomControl::WndProc(Message);
        if (!ComponentState().Contains(csLoading)) {
            if (!Message.LParam) {
                auto* c = reinterpret_cast<TControl*>(Message.WParam);
                FCtrlList.erase(std::remove(FCtrlList.begin(), FCtrlList.end(), c), FCtrlList.end());
            }
            UpdateLayout();
        }
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TAdvCustomQuickAccessToolBar::Paint() {
    TCanvas* canvas = GetCanvas();
    TRect r(0, 0, FWidth, FHeight);
    TCustomAdvToolBarStyler* styler = GetToolBarStyler();
    // The caption bar shows round the strip's rounded ends.
    if (TAdvToolBarPager* pager = GetPager()) {
        TVistaTextBackground* pc = styler->GetPagerCaption();
        TColor back = pc->GetColor() != clNone ? pc->GetColor() : pager->GetColor();
        canvas->GetBrush()->SetColor(back);
        canvas->FillRect(r);
    } else {
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(r);
    }
    if (!styler) return;
    TQATAppearance* q = styler->GetQATAppearance();
    TColor from = FFullSize ? q->GetFullSizeColor() : q->GetColor();
    TColor to = FFullSize ? q->GetFullSizeColorTo() : q->GetColorTo();
    TColor border = FFullSize ? q->GetFullSizeBorderColor() : q->GetBorderColor();
    DrawVistaGradient(canvas, r, r.Height(), FFullSize ? 0 : r.Height() / 2, border, clNone, clNone, to, from);
}

T_PUBLISHED(TAdvCustomQuickAccessToolBar) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"CustomizeHint", &C::GetCustomizeHint, &C::SetCustomizeHint);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"ShowCustomizeOption", &C::GetShowCustomizeOption, &C::SetShowCustomizeOption);
    P.Prop(L"DropDownPopupMenu", &C::GetDropDownPopupMenu, &C::SetDropDownPopupMenu);
    P.Prop(L"OnCustomizeClick", &C::OnCustomizeClick);
}

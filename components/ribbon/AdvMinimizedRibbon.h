// The floating ribbon: the window below the tab row of a minimized ribbon
// that shows a clone of the active page and hides itself when it loses the
// activation.
#pragma once

#include "AdvPopupForm.h"
#include "AdvToolBarPager.h"

// A pop-up form (borderless, on top, hidden a moment after it loses the
// activation); the pager owns it and holds the page clone it shows.
class TMinimizedRibbonWindow : public TAdvPopupForm, public IRibbonPaintContextOwner, public IAdvFloatingRibbonWindow {
    T_CLASS(TMinimizedRibbonWindow, TAdvPopupForm)
public:
    TMinimizedRibbonWindow(TComponent* AOwner, int Dummy);
    // The page it shows is drawn as its pager wants it.
    const TRibbonPaintContext& RibbonPaintContext() const override;

    bool CanHideOnDeActivate();
    // Sized to the page with a 2-pixel margin left and 3 below and right.
    void SetWindowSize();
    TAdvToolBarPager* GetAdvToolBarPager() const override { return FAdvToolBarPager; }
    void SetAdvToolBarPager(TAdvToolBarPager* Value) { FAdvToolBarPager = Value; }
    TAdvPage* GetAdvPage() const { return FAdvPage; }
    void SetAdvPage(TAdvPage* Value) { FAdvPage = Value; }
    bool GetHideOnDeActivate() const override { return TAdvPopupForm::GetHideOnDeActivate(); }
    void SetHideOnDeActivate(bool Value) override { TAdvPopupForm::SetHideOnDeActivate(Value); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    // The page clone is made owned by the window: freed on its own, it is
    // forgotten here.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Activated: the first group that takes the focus gets it.
    void PopupActivated() override;
    // Deactivated: the hide timer starts, unless the focus went to the pager
    // (a click on the tab row), which decides then.
    void PopupDeactivated() override;
    // The hide timer's tick asks the pager (OnFloatingRibbonHide); hidden, the
    // window is freed by the pager once the tick has returned.
    void DeActivateHide() override;

private:
    TAdvToolBarPager* FAdvToolBarPager = nullptr;
    TAdvPage* FAdvPage = nullptr;
};

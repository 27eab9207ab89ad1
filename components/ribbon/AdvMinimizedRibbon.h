// The floating ribbon: the window below the tab row of a minimized ribbon
// that shows a clone of the active page and hides itself when it loses the
// activation.
#pragma once

#include "AdvToolBarPager.h"
#include "Forms.h"
#include "Timers.h"

class TMinimizedRibbonWindow : public TCustomForm, public IRibbonPaintContextOwner, public IAdvFloatingRibbonWindow {
    T_CLASS(TMinimizedRibbonWindow, TCustomForm)
public:
    TMinimizedRibbonWindow(TComponent* AOwner, int Dummy);
    ~TMinimizedRibbonWindow() override;
    // The page it shows is drawn as its pager wants it.
    const TRibbonPaintContext& RibbonPaintContext() const override;

    bool CanHideOnDeActivate();
    // Sized to the page with a 2-pixel margin left and 3 below and right.
    void SetWindowSize();
    TAdvToolBarPager* GetAdvToolBarPager() const override { return FAdvToolBarPager; }
    void SetAdvToolBarPager(TAdvToolBarPager* Value) { FAdvToolBarPager = Value; }
    TAdvPage* GetAdvPage() const { return FAdvPage; }
    void SetAdvPage(TAdvPage* Value) { FAdvPage = Value; }
    TTimer* GetHideTimer() const { return FHideTimer; }
    bool GetHideOnDeActivate() const override { return FHideOnDeActivate; }
    void SetHideOnDeActivate(bool Value) override { FHideOnDeActivate = Value; }

    bool FHideOnDeActivate = true;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;

private:
    void HideTimerTick(TObject* Sender);
    TComponent* FOwner;
    TTimer* FHideTimer;
    TAdvToolBarPager* FAdvToolBarPager = nullptr;
    TAdvPage* FAdvPage = nullptr;
};


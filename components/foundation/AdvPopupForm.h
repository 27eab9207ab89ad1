// The base of the library's borderless pop-up forms: the shape button's frame
// window, the application menu's window, the toolbars' pop-up windows and
// option drop-downs, and a ribbon group's compact window. What they share
// lives here: made with CreateNew keeping their owner, set up borderless, on
// top and hidden before they first show, told apart when they gain or lose
// activation, hiding a moment after they lose it (HideOnDeActivate, through a
// 1 ms hide timer), the caption of the window they belong to kept active, and
// a region with round corners. Each form keeps only its own behaviour.
#pragma once

#include "Forms.h"
#include "Timers.h"

// The outermost window of the parent-window chain from Wnd.
HWND TopLevelOf(HWND Wnd);

class TAdvPopupForm : public TCustomForm {
    T_CLASS(TAdvPopupForm, TCustomForm)
public:
    // CreateNew: keeps the owner and makes the hide timer.
    TAdvPopupForm(TComponent* AOwner, int Dummy);
    ~TAdvPopupForm() override;

    // No border or border icons, on top of the others, hidden, without
    // scroll bars or border width.
    void PreparePopup();

    bool GetHideOnDeActivate() const { return FHideOnDeActivate; }
    void SetHideOnDeActivate(bool Value) { FHideOnDeActivate = Value; }
    TTimer* GetHideTimer() const { return FHideTimer; }

    void WndProc(TMessage& Message) override;

protected:
    // After the framework's handling of WM_ACTIVATE (not while destroying):
    // the form became active, or lost activation. Losing it with
    // HideOnDeActivate on a visible form starts the hide timer.
    virtual void PopupActivated() {}
    virtual void PopupDeactivated();
    // The hide timer's tick: the form hides and the timer stops.
    virtual void DeActivateHide();
    // Keeps the caption of the top-level window of Wnd drawn active.
    static void KeepCaptionActive(HWND Wnd);
    // The window's region (only for a window wider than 10): the plain
    // rectangle of the client area when Plain, else that rectangle grown by
    // Overhang at the right and bottom with 4-pixel round corners.
    void SetPopupRegion(bool Plain, int Overhang);

    TComponent* FOwner = nullptr;
    bool FHideOnDeActivate = true;
    TTimer* FHideTimer;

private:
    void HideTimerTick(TObject* Sender);
};

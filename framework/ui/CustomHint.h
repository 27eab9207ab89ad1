// Custom hints: a component that shows the hints of the controls pointing
// at it (their CustomHint, or their parent's while ParentCustomHint is on)
// in its own way, in place of the application's hint window. The hint
// system prepares the hint as for any control (CM_HINTSHOW, OnShowHint) and
// then hands it to ShowHint; the application hides it again through
// HideHint. The base class shows a title (the short hint) and a description
// (the long hint, when the control's hint has both parts) in a hint window
// of the application's hint window class, which it owns.
#pragma once

#include "Controls.h"

class TCustomHint : public TComponent {
    T_PUBLISHED_CLASS(TCustomHint, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomHint(TComponent* AOwner);

    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& GetDescription() const { return FDescription; }
    void SetDescription(const String& Value) { FDescription = Value; }
    // Milliseconds before the hint shows, and after which it hides (-1:
    // the application's hide pause).
    int32_t GetDelay() const { return FDelay; }
    void SetDelay(int32_t Value) { FDelay = Value; }
    int32_t GetHideAfter() const { return FHideAfter; }
    void SetHideAfter(int32_t Value) { FHideAfter = Value; }

    // Shows the hint for HintControl as Info describes it (HintStr, HintPos
    // in screen coordinates, HintMaxWidth).
    virtual void ShowHint(TControl* HintControl, const THintInfo& Info);
    virtual void HideHint();
    bool GetShowingHint() const { return FShowing; }
    // The window the base class shows the hint in (null before the first).
    THintWindow* GetHintWindow() const { return FWindow; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The text of the window: the title, then the description on a line of
    // its own.
    virtual String HintText() const;

private:
    String FTitle;
    String FDescription;
    int32_t FDelay = 500;
    int32_t FHideAfter = -1;
    THintWindow* FWindow = nullptr;
    bool FShowing = false;
};

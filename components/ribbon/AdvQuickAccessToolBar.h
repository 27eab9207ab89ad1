// The quick-access toolbar: a strip of small buttons in the ribbon's caption
// bar (left of the caption text), or a full-width strip below the ribbon.
#pragma once

#include "AdvToolBar.h"

#include <vector>

class TAdvToolBarPager;

class TAdvCustomQuickAccessToolBar : public TCustomControl, public IAdvToolBarItemHost, public IAdvToolBarContainer {
    T_CLASS(TAdvCustomQuickAccessToolBar, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomQuickAccessToolBar(TComponent* AOwner);
    ~TAdvCustomQuickAccessToolBar() override;

    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    TAdvContainerRole ContainerRole() const override { return crQuickAccessToolBar; }

    // The current styler of the pager it sits on (null elsewhere).
    TCustomAdvToolBarStyler* GetToolBarStyler() const;
    TAdvToolBarPager* GetPager() const;
    // Where the items are laid out (client coordinates).
    TRect GetButtonsRect();
    void HideOverflowWindow() {}
    // Places the QAT in its pager's caption bar, lines the items up from the
    // left and sizes the strip to them.
    void UpdateLayout();
    // The shown items, ordered by Left.
    int GetControlCount2() const { return static_cast<int>(FCtrlList.size()); }
    TControl* GetShownControl(int Index) const { return FCtrlList.at(static_cast<size_t>(Index)); }

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    bool GetShowCustomizeOption() const { return FShowCustomizeOption; }
    void SetShowCustomizeOption(bool Value);
    const String& GetCustomizeHint() const { return FCustomizeHint; }
    void SetCustomizeHint(const String& Value) { FCustomizeHint = Value; }
    TPopupMenu* GetDropDownPopupMenu() const { return FDropDownPopupMenu; }
    void SetDropDownPopupMenu(TPopupMenu* Value) { FDropDownPopupMenu = Value; }
    bool GetFullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    bool GetAppIconAlphaBlended() const { return FAppIconAlphaBlended; }
    void SetAppIconAlphaBlended(bool Value) { FAppIconAlphaBlended = Value; }

    TCustomAdvToolBarStyler* ItemHostStyler() override { return GetToolBarStyler(); }
    TCustomImageList* ItemHostImages() override { return FImages; }
    TCustomImageList* ItemHostDisabledImages() override { return FDisabledImages; }
    void ItemHostClicking(TControl*) override { HideOverflowWindow(); }

    TNotifyEvent OnCustomizeClick;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void BuildControlList();

private:
    std::vector<TControl*> FCtrlList;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TPopupMenu* FDropDownPopupMenu = nullptr;
    String FCustomizeHint;
    int32_t FButtonWidth = 14;
    int32_t FButtonGap = 2;
    bool FFullSize = false;
    bool FShowCustomizeOption = false;
    bool FAppIconAlphaBlended = true;
    bool FInternalUpdatingControlPos = false;
};

class TAdvQuickAccessToolBar : public TAdvCustomQuickAccessToolBar {
    T_CLASS(TAdvQuickAccessToolBar, TAdvCustomQuickAccessToolBar)
public:
    using TAdvCustomQuickAccessToolBar::TAdvCustomQuickAccessToolBar;
};

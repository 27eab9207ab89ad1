// The quick-access toolbar: a strip of small buttons in the ribbon's caption
// bar (left of the caption text), or a full-width strip below the ribbon;
// the items that do not fit move to an overflow drop-down.
#pragma once

#include "AdvScrollButtons.h"
#include "AdvToolBar.h"
#include "AdvToolBarPopup.h"
#include "Forms.h"

#include <vector>

class TAdvCustomQuickAccessToolBar;

// What the quick-access toolbar needs of the pager it sits on (the pager's
// unit is above this one and implements it).
class IAdvQuickAccessToolBarPager {
public:
    // Where the toolbar goes: in the caption bar or below the ribbon.
    virtual TRect GetQATRect() = 0;
    // The caption bar is shown, and its height.
    virtual bool QATCaptionVisible() = 0;
    virtual int32_t QATCaptionHeight() = 0;
    // The layer that draws the caption beside the toolbar (null without).
    virtual TControl* GetCaptionLayer() const = 0;
    virtual bool GetShowDisabledControlsHint() const = 0;
    // The pager's colour tones are set.
    virtual bool GetItones() const = 0;
    // While the toolbar's application icon shows the system menu, Alt does
    // not start the pager's key tips: set at once, and cleared through the
    // pager's "TBPSetIgnoreALT" message posted after the menu loop.
    virtual void QATSetIgnoreAlt(bool Value) = 0;
    virtual void QATPostIgnoreAlt(bool Value) = 0;
    // The pager stands on a ribbon form (glass needs one).
    virtual bool QATOnRibbonForm() = 0;

protected:
    ~IAdvQuickAccessToolBarPager() = default;
};

class TAdvCustomQuickAccessToolBar : public TCustomControl,
                                     public IAdvToolBarItemHost,
                                     public IAdvToolBarContainer,
                                     public IAdvQuickAccessControlList,
                                     public IAdvVistaButtonHost {
    T_PUBLISHED_CLASS(TAdvCustomQuickAccessToolBar, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomQuickAccessToolBar(TComponent* AOwner);
    ~TAdvCustomQuickAccessToolBar() override;

    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void WndProc(TMessage& Message) override;
    void Update() override;
    TAdvContainerRole ContainerRole() const override { return crQuickAccessToolBar; }

    // The current styler of the pager it sits on (null elsewhere).
    TCustomAdvToolBarStyler* GetToolBarStyler() const;
    // The pager it sits on (its parent), null elsewhere.
    IAdvQuickAccessToolBarPager* GetPager() const;
    // Where the items are laid out (client coordinates).
    TRect GetButtonsRect();
    TRect GetInnerRect();
    int32_t GetLeftMargin();
    int32_t GetRightMargin();
    // The width the strip needs for all its items.
    int32_t GetContentWidth();

    // The layout sequence: control list, size, positions, overflow.
    void BuildControlList();
    // Drops the overflow items that left both the toolbar and the drop-down.
    void PurgeControlList() override;
    // True while the toolbar moves its own items (between it and the drop-down).
    bool InControlUpdate() override { return FInternalUpdatingControlPos; }
    // False when a resize handler freed the toolbar meanwhile.
    bool UpdateSize();
    void UpdateControlPositions(bool AUpdateSize);
    void UpdateOverflow();
    void UpdateLayout();
    void BeginUpdate();
    void EndUpdate();

    void AddToolBarControl(TControl* AControl);
    [[nodiscard]] bool RemoveControl(TControl* AControl) override;
    void Clear();

    // The overflow drop-down.
    void PrepareOverflowWindow();
    void ShowOverflowWindow(int X, int Y, bool UsePoint);
    void HideOverflowWindow();
    TOptionSelectorWindow* GetOverflowWindow() const { return FOverflowWindow; }
    TControlSelectorPanel* GetOverflowPanel() const { return FOverflowWindowPanel; }

    // Styling from the pager.
    void ApplyStyler();
    void StylerChanged(TToolBarChangeKind Kind);
    void SetColorTones(const TColorTones& Tones);
    void UpdateAppIcon();
    void SetIsAeroVista(bool Value);
    bool GetIsAeroVista() const { return FIsAeroVista; }
    // Invalidates the reference button so the glass around the items is
    // composed again (glass only).
    void RefreshGlass();
    bool VistaButtonHostOnGlass() const override { return FIsAeroVista; }
    void VistaButtonHostRefreshGlass() override { RefreshGlass(); }

    // Key tips of the items (glow buttons).
    void ShowShortCutHints();
    void HideShortCutHints();
    bool SelectByShortCutHint(const String& Text, int& Count);

    // The shown items, ordered by Left, and the overflow items.
    int GetControlCount2() const { return static_cast<int>(FCtrlList.size()); }
    TControl* GetShownControl(int Index) const { return FCtrlList.at(static_cast<size_t>(Index)); }
    int GetHiddenCount() const { return static_cast<int>(FHiddenCtrlList.size()); }
    TControl* GetHiddenControl(int Index) const { return FHiddenCtrlList.at(static_cast<size_t>(Index)); }
    TAdvVistaButton* GetCustomizeButton() const { return FCustomizeButton; }
    TAdvVistaButton* GetScrollButton() const { return FScrollButton; }
    TAppIconGlowButton* GetApp() const { return Fapp; }
    TAdvGlowButton* GetRefGlowButton() const { return FRefGlowButton; }
    // Whether the look is the compact one (scenic or tones) or has glass tabs.
    bool IsCompactLook() const;
    bool IsGlassTabLook() const;
    bool IsTonesMode() const;
    // The number of visible item buttons (what the painting counts).
    int ButtonCount();

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    bool GetShowCustomizeOption() const { return FShowCustomizeOption; }
    void SetShowCustomizeOption(bool Value);
    const String& GetCustomizeHint() const { return FCustomizeHint; }
    void SetCustomizeHint(const String& Value);
    TPopupMenu* GetDropDownPopupMenu() const { return FDropDownPopupMenu; }
    void SetDropDownPopupMenu(TPopupMenu* Value);
    bool GetFullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    bool GetAppIconAlphaBlended() const { return FAppIconAlphaBlended; }
    void SetAppIconAlphaBlended(bool Value);

    // IAdvToolBarItemHost: the items take the pager's styler and the
    // toolbar's images, size to the buttons rectangle and hide the overflow
    // drop-down before they click.
    TCustomAdvToolBarStyler* ItemHostStyler() override { return GetToolBarStyler(); }
    TCustomImageList* ItemHostImages() override { return FImages; }
    TCustomImageList* ItemHostDisabledImages() override { return FDisabledImages; }
    void ItemHostClicking(TControl*) override { HideOverflowWindow(); }
    int32_t ItemHostButtonHeight() override { return GetButtonsRect().Height(); }
    void ItemHostBroadcast(TMessage& Message) override;
    bool ItemHostOnGlass() override { return FIsAeroVista; }
    bool ItemHostFullSize() override { return FFullSize; }

    TNotifyEvent OnCustomizeClick;

    // The tick count of the application-icon click that last opened the
    // system menu (tests move it back in time).
    uint32_t FAppButtonTime = 0;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void RequestAlign() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void PaintCaptionMode(TCanvas* ACanvas);
    void PaintFullSize(TCanvas* ACanvas);
    void PaintTones(TCanvas* ACanvas);
    void PaintGlass(TCanvas* ACanvas);

private:
    bool IsOwnControl(TControl* C) const;
    void SetScrollButtonVisible(bool Value);
    void ScrollButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OverflowWindowHide(TObject* Sender);
    void CustomizeClick(TObject* Sender);
    void AppIconClick(TObject* Sender);
    void InternalItemClick(TObject* Sender);
    void CMControlChange(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMHintShow(TMessage& Message);

    TAppIconGlowButton* Fapp = nullptr;
    bool FFullSize = false;
    bool FShowCustomizeOption = false;
    std::vector<TControl*> FCtrlList;
    std::vector<TControl*> FHiddenCtrlList;
    bool FInternalUpdatingControlPos = false;
    bool FInternalUpdatingSize = false;
    TAdvVistaButton* FCustomizeButton = nullptr;
    TAdvVistaButton* FScrollButton = nullptr;
    TOptionSelectorWindow* FOverflowWindow = nullptr;
    TControlSelectorPanel* FOverflowWindowPanel = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TCustomImageList* FImages = nullptr;
    int32_t FButtonWidth = 14;
    int32_t FButtonGap = 2;
    TPopupMenu* FDropDownPopupMenu = nullptr;
    int FUpdateCount = 0;
    String FCustomizeHint;
    bool FIsAeroVista = false;
    TAdvGlowButton* FRefGlowButton = nullptr;
    bool FRef = false;
    bool FVisibleChanged = false;
    bool FAppIconAlphaBlended = true;
    bool FIsWin7 = false;
    TControl* FHintCtrl = nullptr;
};

class TAdvQuickAccessToolBar : public TAdvCustomQuickAccessToolBar {
    T_CLASS(TAdvQuickAccessToolBar, TAdvCustomQuickAccessToolBar)
public:
    using TAdvCustomQuickAccessToolBar::TAdvCustomQuickAccessToolBar;
};

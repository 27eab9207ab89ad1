// The toolbar's own pop-ups, made of borderless forms rather than platform
// menus: the owner-drawn popup panel (a tree of entries, one window per
// level, painted with a menu styler; AdvToolBarPopup.cpp) and the option
// drop-down below a toolbar's option indicator with its "Add or Remove
// Buttons" and options items (AdvToolBarOptions.cpp). Also the action link
// of toolbar buttons.
#pragma once

#include "ActnList.h"
#include "AdvMenus.h"
#include "AdvPopupForm.h"
#include "AdvToolBar.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Timers.h"

#include <vector>

class TATBPopupWindow;
class TATBPopupPanel;
class TOptionSelectorWindow;
class TCustomizeOption;

// A quick-access toolbar, as the drop-downs see it (it lives in a library
// above this one): it keeps a list of the controls it moved away and drops
// those that left it, except while it moves its own controls.
class IAdvQuickAccessControlList {
public:
    virtual bool InControlUpdate() = 0;
    virtual void PurgeControlList() = 0;

protected:
    ~IAdvQuickAccessControlList() = default;
};

// Shared by the popup panel and the option drop-down (TopLevelOf, the
// outermost window of the parent-window chain, is the pop-up form unit's).
// A popup's own background: optional gradient over its client area and a
// one-pixel border.
void PaintPopupBackground(TCanvas* Canvas, int Width, int Height, TColor Color, TColor ColorTo,
                          TGradientDirection Direction, TColor BorderColor);

// ---------------------------------------------------------------------------
// Owner-drawn popup panel

class TATBMenuItem : public TObject {
    T_CLASS(TATBMenuItem, TObject)
public:
    TATBMenuItem() = default;
    ~TATBMenuItem() override;
    // A new child entry, appended.
    TATBMenuItem* Add();
    void Clear();
    // EListError for an index outside the children.
    TATBMenuItem* GetItem(int Index) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    bool HasChildren() const { return !FItems.empty(); }
    void RemoveItem(int ItemIndex) { (void)ItemIndex; }

    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TATBMenuItem* GetParentItem() const { return FParentItem; }
    void SetParentItem(TATBMenuItem* Value) { FParentItem = Value; }
    TObject* GetObjects() const { return FObjects; }
    void SetObjects(TObject* Value) { FObjects = Value; }
    // The entry's rectangle in its panel, set by the panel's layout.
    const TRect& GetBoundRect() const { return FBoundRect; }
    void SetBoundRect(const TRect& Value) { FBoundRect = Value; }

private:
    bool FEnabled = true;
    bool FVisible = true;
    TRect FBoundRect;
    std::vector<TATBMenuItem*> FItems;
    TATBMenuItem* FParentItem = nullptr;
    int32_t FHeight = 0;
    String FCaption;
    int32_t FWidth = 0;
    bool FChecked = false;
    String FHint;
    bool FAutoCheck = false;
    TObject* FObjects = nullptr;
};

// The base panel of a pop-up: colour or gradient and a one-pixel border.
class TATBCustomPopupPanel : public TCustomPanel {
    T_PUBLISHED_CLASS(TATBCustomPopupPanel, TCustomPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TATBCustomPopupPanel(TComponent* AOwner);
    virtual int32_t GetWindowHeight() { return GetHeight(); }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; }
    TColor GetWindowBorderColor() const { return FWindowBorderColor; }
    void SetWindowBorderColor(TColor Value) { FWindowBorderColor = Value; }
    TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
    int32_t GetMarginX() const { return FMarginX; }
    int32_t GetMarginY() const { return FMarginY; }

protected:
    void Paint() override;

    TComponent* FOwner;
    TColor FColorTo = clNone;
    TGradientDirection FGradientDirection = gdHorizontal;
    TColor FWindowBorderColor = clGray;
    int32_t FMarginY = 2;
    int32_t FMarginX = 2;
};

class TATBPopupPanel : public TATBCustomPopupPanel {
    T_CLASS(TATBPopupPanel, TATBCustomPopupPanel)
public:
    explicit TATBPopupPanel(TComponent* AOwner);
    ~TATBPopupPanel() override;

    // Lays the entries out (one column) and sizes the panel.
    void ArrangeItems();
    // The lowest entry whose rectangle holds the point, -1 when none.
    int IndexOfItemAt(int X, int Y);
    // Shows or hides the control an entry stands for and checks the entry
    // as the control's visibility.
    void ToggleCheck(int Index);
    void InvalidateItem(int ItemIndex);
    // Closes the next level and forgets the hot entry.
    void ResetPopup();
    void HideItemPopup();

    int32_t GetHotItem() const { return FHotItem; }
    void SetHotItem(int32_t Value);
    int32_t GetPopupItem() const { return FPopupItem; }
    int32_t GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t Value) { FItemHeight = Value; }
    TATBMenuItem* GetItems() const { return FItems; }
    void SetItems(TATBMenuItem* Value);
    TCustomAdvMenuStyler* GetAdvMenuStyler() const { return FAdvMenuStyler; }
    void SetAdvMenuStyler(TCustomAdvMenuStyler* Value) { FAdvMenuStyler = Value; }
    bool GetShowImageBar() const { return FShowImageBar; }
    void SetShowImageBar(bool Value) { FShowImageBar = Value; }
    bool GetShowIconBar() const { return FShowIconBar; }
    void SetShowIconBar(bool Value) { FShowIconBar = Value; }
    int32_t GetImageBarSize() const { return FImageBarSize; }
    void SetImageBarSize(int32_t Value) { FImageBarSize = Value; }
    TColor GetImageBarColor() const { return FImageBarColor; }
    void SetImageBarColor(TColor Value) { FImageBarColor = Value; }
    TColor GetImageBarColorTo() const { return FImageBarColorTo; }
    void SetImageBarColorTo(TColor Value) { FImageBarColorTo = Value; }
    // The window of the next level (null until one opened).
    TATBPopupWindow* GetItemPopup() const { return FItemPopup; }

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DrawItems();
    void DrawItem(int Index);
    void ItemClick(int Index);
    void ShowItemPopup();

private:
    TATBPopupWindow* OwnWindow() const;
    void DrawCheck(TATBMenuItem* Item, const TRect& R, bool Hot);
    void DrawImage(TATBMenuItem* Item, const TRect& R);
    void ItemPopupHidden(TObject* Sender);
    void ItemPopupDeActivated(TObject* Sender);

    TATBMenuItem* FItems = nullptr;
    TCustomAdvMenuStyler* FAdvMenuStyler = nullptr;
    int32_t FItemHeight = 24;
    int32_t FHotItem = -1;
    int32_t FPopupItem = -1;
    bool FShowImageBar = false;
    bool FShowIconBar = false;
    int32_t FImageBarSize = 20;
    TColor FImageBarColorTo = clNone;
    TColor FImageBarColor = clGray;
    TATBPopupWindow* FItemPopup = nullptr;
};

// What the toolbars' borderless pop-up forms add to the library's (the
// popup panel's windows and the option drop-downs): the place beside an item
// inside the work area, a bottom-right corner that sizes, and the toolbar
// they belong to.
class TATBPopupForm : public TAdvPopupForm, public IRibbonPaintContextOwner {
    T_CLASS(TATBPopupForm, TAdvPopupForm)
public:
    using TAdvPopupForm::TAdvPopupForm;
    // What drops down from a ribbon group is drawn as its ribbon wants it.
    const TRibbonPaintContext& RibbonPaintContext() const override;

    // The library's pop-up set-up, Width x Height.
    void PreparePopup(int32_t AWidth, int32_t AHeight);
    // Shows the form with its top-left at P (screen); where that leaves the
    // work area at the bottom it moves up, at the right it ends at LeftX.
    void PopupAt(TPoint P, int32_t LeftX);

    TAdvCustomToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    void SetAdvToolBar(TAdvCustomToolBar* Value);

    void WndProc(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The form became active: its panel takes the focus.
    void PopupActivated() override = 0;

    TAdvCustomToolBar* FAdvToolBar = nullptr;
};

class TATBPopupWindow : public TATBPopupForm {
    T_PUBLISHED_CLASS(TATBPopupWindow, TATBPopupForm)
    T_PUBLISHED_ACCESS
public:
    // CreateNew: keeps the owner and makes the panel.
    TATBPopupWindow(TComponent* AOwner, int Dummy);
    explicit TATBPopupWindow(TComponent* AOwner);
    ~TATBPopupWindow() override;

    // The root entry, kept by the window; the panel shows its children.
    void CreateItems();
    TATBMenuItem* GetItems() const { return FItems; }
    void SetWindowSize();
    // Closes the panel's deeper levels, then hides.
    void Hide();

    TATBPopupPanel* GetPopupPanel() const { return FPopupPanel; }
    void SetPopupPanel(TATBPopupPanel*) {}

    // After the window hid because it lost activation.
    TNotifyEvent OnDeActivateHide;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PopupActivated() override;
    void DeActivateHide() override;

private:
    TATBPopupPanel* FPopupPanel = nullptr;
    TATBMenuItem* FItems = nullptr;
};

// Frees a pop-up window whose events point back at the caller: the field is
// cleared and the window cut loose first, so that hiding it as it goes calls
// into nothing that is being torn down.
void FreeDetachedPopup(TATBPopupWindow*& Window);

// ---------------------------------------------------------------------------
// Option drop-downs

class TOptionSelectorPanel : public TCustomPanel {
    T_PUBLISHED_CLASS(TOptionSelectorPanel, TCustomPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TOptionSelectorPanel(TComponent* AOwner);
    // The height the hosting window takes.
    virtual int32_t GetWindowHeight() { return GetHeight(); }
    // Called by the hosting window after it hid.
    virtual void WindowHidden() {}

    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; }
    TColor GetWindowBorderColor() const { return FWindowBorderColor; }
    void SetWindowBorderColor(TColor Value) { FWindowBorderColor = Value; }
    TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
    TAdvCustomToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    void SetAdvToolBar(TAdvCustomToolBar* Value) { FAdvToolBar = Value; }
    TControl* GetAdvQuickAccessToolBar() const { return FAdvQuickAccessToolBar; }
    void SetAdvQuickAccessToolBar(TControl* Value);
    int32_t GetMarginX() const { return FMarginX; }
    int32_t GetMarginY() const { return FMarginY; }

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TComponent* FOwner;
    TColor FColorTo = clNone;
    TGradientDirection FGradientDirection = gdHorizontal;
    TColor FWindowBorderColor = clGray;
    int32_t FMarginY = 3;
    int32_t FMarginX = 3;
    TAdvCustomToolBar* FAdvToolBar = nullptr;
    TControl* FAdvQuickAccessToolBar = nullptr;
};

// The pop-up form of a drop-down; hides itself shortly after it loses
// activation.
class TOptionSelectorWindow : public TATBPopupForm, public IAdvToolBarDropDownWindow {
    T_PUBLISHED_CLASS(TOptionSelectorWindow, TATBPopupForm)
    T_PUBLISHED_ACCESS
public:
    // CreateNew.
    TOptionSelectorWindow(TComponent* AOwner, int Dummy);
    explicit TOptionSelectorWindow(TComponent* AOwner);
    void SetWindowSize();

    TOptionSelectorPanel* GetOptionsPanel() const { return FOptionsPanel; }
    void SetOptionsPanel(TOptionSelectorPanel* Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void DoHide() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PopupActivated() override;

private:
    TOptionSelectorPanel* FOptionsPanel = nullptr;
};

// The caption, size and rectangle of one of the drop-down's two items.
class TSelectorItem : public TObject {
    T_CLASS(TSelectorItem, TObject)
public:
    TSelectorItem() = default;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    const TRect& GetBRect() const { return FBRect; }
    void SetBRect(const TRect& Value) { FBRect = Value; }

private:
    int32_t FHeight = 20;
    String FCaption;
    TRect FBRect;
    int32_t FWidth = 30;
};

// The drop-down panel: a toolbar's controls in rows, then the "Add or Remove
// Buttons" and options items.
class TControlSelectorPanel : public TOptionSelectorPanel {
    T_CLASS(TControlSelectorPanel, TOptionSelectorPanel)
public:
    explicit TControlSelectorPanel(TComponent* AOwner);
    ~TControlSelectorPanel() override;

    // Parents AControl and lists it once; its index, -1 for null.
    int AddControl(TControl* AControl);
    [[nodiscard]] bool RemoveControl(TControl* AControl) override;
    void ClearControls();
    // The listed controls, in display order.
    int GetListedCount() const { return static_cast<int>(FControlList.size()); }
    TControl* GetListedControl(int Index) const { return FControlList.at(static_cast<size_t>(Index)); }
    // A copy of Source owned by the panel until the window hides.
    TAdvToolBarSeparator* AddSeparator(TAdvToolBarSeparator* Source);
    void ArrangeControls();
    bool IsEmpty() const;
    void UpdateItemWidths();
    void WindowHidden() override;
    void HideAddAndRemovePopup();

    bool GetShowAddAndRemoveBtn() const { return FShowAddAndRemoveBtn; }
    void SetShowAddAndRemoveBtn(bool Value) { FShowAddAndRemoveBtn = Value; }
    bool GetShowOptionsBtn() const { return FOptionsMenu != nullptr || FCustomizer != nullptr; }
    const String& GetTextAutoOptionMenu() const { return FAddAndRemoveBtn->GetCaption(); }
    void SetTextAutoOptionMenu(const String& Value);
    const String& GetTextOptionMenu() const { return FOptionsBtn->GetCaption(); }
    void SetTextOptionMenu(const String& Value);
    TPopupMenu* GetOptionsMenu() const { return FOptionsMenu; }
    void SetOptionsMenu(TPopupMenu* Value);
    TComponent* GetCustomizer() const { return FCustomizer; }
    void SetCustomizer(TComponent* Value);
    TSelectorItem* GetAddAndRemoveBtn() const { return FAddAndRemoveBtn; }
    TSelectorItem* GetOptionsBtn() const { return FOptionsBtn; }
    bool GetAddAndRemoveBtnHot() const { return FAddAndRemoveBtnHot; }
    bool GetOptionsBtnHot() const { return FOptionsBtnHot; }
    TATBPopupWindow* GetAddAndRemovePopup() const { return FAddAndRemovePopup; }
    TOptionSelectorWindow* GetCustomizeOptionWindow() const { return FCustomizeOptionWindow; }

    TColor GetItemColorHot() const { return FItemColorHot; }
    void SetItemColorHot(TColor Value) { FItemColorHot = Value; }
    TColor GetItemColorHotTo() const { return FItemColorHotTo; }
    void SetItemColorHotTo(TColor Value) { FItemColorHotTo = Value; }
    TColor GetItemColorDown() const { return FItemColorDown; }
    void SetItemColorDown(TColor Value) { FItemColorDown = Value; }
    TColor GetItemColorDownTo() const { return FItemColorDownTo; }
    void SetItemColorDownTo(TColor Value) { FItemColorDownTo = Value; }
    TColor GetItemTextColor() const { return FItemTextColor; }
    void SetItemTextColor(TColor Value) { FItemTextColor = Value; }
    TColor GetItemTextColorHot() const { return FItemTextColorHot; }
    void SetItemTextColorHot(TColor Value) { FItemTextColorHot = Value; }
    TColor GetItemTextColorDown() const { return FItemTextColorDown; }
    void SetItemTextColorDown(TColor Value) { FItemTextColorDown = Value; }
    // The items look like toolbar buttons of this appearance.
    void SetItemColors(AdvToolBar::TButtonAppearance* Look);

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ShowAddAndRemovePopup();
    void ShowOptions();

private:
    TOptionSelectorWindow* HostWindow() const;
    IAdvQuickAccessControlList* QuickAccessList() const;
    void SetHostHideOnDeActivate(bool Value);
    void HideCustomizeWindow();
    void DrawSelectorItem(TSelectorItem* Item, bool Down, bool Hot, bool Right);
    void AddAndRemovePopupHidden(TObject* Sender);
    void AddAndRemovePopupDeActivated(TObject* Sender);
    void CustomizeWindowHidden(TObject* Sender);
    void TimerTick(TObject* Sender);

    std::vector<TControl*> FControlList;
    TSelectorItem* FAddAndRemoveBtn;
    bool FAddAndRemoveBtnHot = false;
    bool FAddAndRemoveBtnDown = false;
    TColor FItemColorDown = clGray;
    TColor FItemColorHot = 0x00D2BDB6;
    int32_t FSeparatorSize = 8;
    TColor FItemColorDownTo = clNone;
    TColor FItemColorHotTo = clNone;
    TColor FItemTextColorHot = clWhite;
    TColor FItemTextColor = clBlack;
    TColor FItemTextColorDown = clBlack;
    TATBPopupWindow* FAddAndRemovePopup = nullptr;
    bool FShowAddAndRemoveBtn = true;
    TSelectorItem* FOptionsBtn;
    bool FOptionsBtnHot = false;
    bool FOptionsBtnDown = false;
    TPopupMenu* FOptionsMenu = nullptr;
    TTimer* FTimer;
    std::vector<TAdvToolBarSeparator*> FSeparatorList;
    bool FInternalHiding = false;
    TComponent* FCustomizer = nullptr;
    TCustomizeOption* FCustomizeOptionPanel = nullptr;
    TOptionSelectorWindow* FCustomizeOptionWindow = nullptr;
};

// The panel of the small window with the single "Customize" entry.
class TCustomizeOption : public TOptionSelectorPanel {
    T_CLASS(TCustomizeOption, TOptionSelectorPanel)
public:
    explicit TCustomizeOption(TComponent* AOwner);
    void UpdateSize();
    TRect GetItemRect();
    const String& GetCustomizeText() const { return FCustomizeText; }
    void SetCustomizeText(const String& Value) { FCustomizeText = Value; }
    // The customizer whose dialog the entry opens.
    void SetCustomizer(TComponent* Value) { FCustomizer = Value; }

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FCustomizeBtnHot = false;
    bool FCustomizeBtnDown = false;
    String FCustomizeText = L"Customize";
    TComponent* FCustomizer = nullptr;
};

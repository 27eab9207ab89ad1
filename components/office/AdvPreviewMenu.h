// The application menu: a borderless pop-up with a left column of commands,
// a right column with a list of its own (the recent scripts) or the
// sub-items of the selected command, and a bottom row of buttons; its items,
// collections and styler.
#pragma once

#include "ActnList.h"
#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "Forms.h"
#include "GDIPicture.h"
#include "ImgList.h"
#include "AdvHintInfo.h"

class TAdvPreviewMenu;
class TAdvPreviewMenuItem;
class TAdvPreviewSubMenuItem;
class TButtonCollectionItem;
class TAdvPreviewMenuPanel;
class TPreviewMenuWindow;

namespace AdvPreviewMenu {

using TButtonItemClickEvent = Delegate<void(TObject* Sender, TButtonCollectionItem* Button)>;
using TButtonClickEvent = Delegate<void(TObject* Sender, int ButtonIndex)>;
using TMenuItemClickEvent = Delegate<void(TObject* Sender, int ItemIndex)>;
using TSubMenuItemClickEvent = Delegate<void(TObject* Sender, int ItemIndex, int SubMenuItemIndex)>;
using TDrawButtonFrameTopEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

// The frame gradient of the pop-up and the right column caption's colour
// (other units have classes of this name).
class TVistaBackground : public TPersistent {
    T_CLASS(TVistaBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, BorderColor, clGray)
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clWhite)
    ATB_VALUE(TColor, ColorMirror, clSilver)
    ATB_VALUE(TColor, ColorMirrorTo, clWhite)
    ATB_VALUE(int32_t, Steps, 64)
public:
    TColor GetCaptionBackground() const { return FCaptionBackground; }
    void SetCaptionBackground(TColor Value) { FCaptionBackground = Value; }

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TColor FCaptionBackground = 0xEEE7DD;
};

}  // namespace AdvPreviewMenu

T_EVENT_INFO(AdvPreviewMenu::TButtonItemClickEvent, L"Sender: TObject; Button: TButtonCollectionItem")
T_EVENT_INFO(AdvPreviewMenu::TSubMenuItemClickEvent, L"Sender: TObject; ItemIndex, SubMenuItemIndex: Integer")
T_EVENT_INFO(AdvPreviewMenu::TDrawButtonFrameTopEvent, L"Sender: TObject; Canvas: TCanvas; R: TRect")

// The hot, down and disabled looks, text colours and fonts of the items.
class TSelectionAppearance : public TPersistent {
    T_CLASS(TSelectionAppearance, TPersistent)
public:
    TSelectionAppearance();
    ~TSelectionAppearance() override;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorMirror, clNone)
    ATB_VALUE(TColor, ColorMirrorTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, ColorHot, 0xC2EEFF)
    ATB_VALUE(TColor, ColorHotTo, 0x64DAFF)
    ATB_VALUE(TColor, BorderColorHot, 0x99CEDB)
    ATB_VALUE(TColor, ColorDown, 0x76AFF1)
    ATB_VALUE(TColor, ColorDownTo, 0x4190F3)
    ATB_VALUE(TColor, BorderColorDown, 0x45667B)
    ATB_VALUE(TColor, TextColor, clBlack)
    ATB_VALUE(TColor, TextColorHot, clWhite)
    ATB_VALUE(TColor, TextColorDown, clWhite)
    ATB_VALUE(TColor, TextColorChecked, clBlack)
    ATB_VALUE(TColor, TextColorDisabled, clGray)
public:
    bool GetRounded() const { return FRounded; }
    void SetRounded(bool Value) { FRounded = Value; }
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFont* GetSubItemFont() const { return FSubItemFont; }
    void SetSubItemFont(TFont* Value) { FSubItemFont->Assign(Value); }
    TFont* GetSubItemTitleFont() const { return FSubItemTitleFont; }
    void SetSubItemTitleFont(TFont* Value) { FSubItemTitleFont->Assign(Value); }
    TFont* GetSubMenuCaptionFont() const { return FSubMenuCaptionFont; }
    void SetSubMenuCaptionFont(TFont* Value) { FSubMenuCaptionFont->Assign(Value); }

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    bool FRounded = true;
    bool FSystemFont = true;
    TFont* FFont;
    TFont* FSubItemFont;
    TFont* FSubItemTitleFont;
    TFont* FSubMenuCaptionFont;
};

class TAdvCustomPreviewMenuStyler : public TComponent {
    T_CLASS(TAdvCustomPreviewMenuStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomPreviewMenuStyler(TComponent* AOwner);
    ~TAdvCustomPreviewMenuStyler() override;
    void Assign(TPersistent* Source) override;

    TSelectionAppearance* GetMenuItemAppearance() const { return FMenuItemAppearance; }
    void SetMenuItemAppearance(TSelectionAppearance* Value) { FMenuItemAppearance->Assign(Value); }
    AdvPreviewMenu::TVistaBackground* GetFrameAppearance() const { return FFrameAppearance; }
    void SetFrameAppearance(AdvPreviewMenu::TVistaBackground* Value) { FFrameAppearance->Assign(Value); }
    TColor GetRightFrameColor() const { return FRightFrameColor; }
    void SetRightFrameColor(TColor Value) { FRightFrameColor = Value; }
    TColor GetLeftFrameColor() const { return FLeftFrameColor; }
    void SetLeftFrameColor(TColor Value) { FLeftFrameColor = Value; }
    TColor GetRightFrameBorderColor() const { return FRightFrameBorderColor; }
    void SetRightFrameBorderColor(TColor Value) { FRightFrameBorderColor = Value; }

private:
    TSelectionAppearance* FMenuItemAppearance;
    AdvPreviewMenu::TVistaBackground* FFrameAppearance;
    TColor FRightFrameColor = 0xEEEAE9;
    TColor FLeftFrameColor = 0xFFFFFF;
    TColor FRightFrameBorderColor = 0x808080;
};

// ---------------------------------------------------------------------------
// Items

// One entry of the right column.
class TAdvPreviewSubMenuItem : public TCollectionItem {
    T_CLASS(TAdvPreviewSubMenuItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewSubMenuItem(TCollection* Collection);
    ~TAdvPreviewSubMenuItem() override;
    void Assign(TPersistent* Source) override;
    // Runs the action when there is one, else OnClick (Sender: the item).
    void Click();

    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value) { FAction = Value; }
    const String& GetTitle() const { return FTitle; }
    // Assigns only a changed text.
    void SetTitle(const String& Value);
    const String& GetWideTitle() const { return FWideTitle; }
    void SetWideTitle(const String& Value) { FWideTitle = Value; }
    TStringList* GetNotes() const { return FNotes; }
    void SetNotes(TStringList* Value) { FNotes->Assign(Value); }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; Changed(false); }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; Changed(false); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    bool GetSeparator() const { return FSeparator; }
    void SetSeparator(bool Value) { FSeparator = Value; Changed(false); }
    const String& GetShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; Changed(false); }
    String GetDisplayName() const override;

    TNotifyEvent OnClick;

private:
    TBasicAction* FAction = nullptr;
    String FTitle;
    String FWideTitle;
    TStringList* FNotes;
    TAdvHintInfo* FOfficeHint;
    String FShortCutHint;
    int32_t FImageIndex = -1;
    int32_t FTag = 0;
    bool FEnabled = true;
    bool FSeparator = false;
    bool FVisible = true;
};

class TAdvPreviewSubMenuItems : public TCollection {
    T_CLASS(TAdvPreviewSubMenuItems, TCollection)
public:
    explicit TAdvPreviewSubMenuItems(TPersistent* AOwner);
    TAdvPreviewSubMenuItem* Add() { return static_cast<TAdvPreviewSubMenuItem*>(TCollection::Add()); }
    TAdvPreviewSubMenuItem* Insert(int Index) { return static_cast<TAdvPreviewSubMenuItem*>(TCollection::Insert(Index)); }
    TAdvPreviewSubMenuItem* Items(int Index) const { return static_cast<TAdvPreviewSubMenuItem*>(GetItem(Index)); }
    TAdvPreviewMenu* GetPreviewMenu() const { return FPreviewMenu; }
    void SetPreviewMenu(TAdvPreviewMenu* Value) { FPreviewMenu = Value; }

protected:
    TPersistent* GetOwner() const override { return FOwner; }
    void Update(TCollectionItem* Item) override;

private:
    TPersistent* FOwner;
    TAdvPreviewMenu* FPreviewMenu = nullptr;
};

// One command of the left column.
class TAdvPreviewMenuItem : public TCollectionItem {
    T_CLASS(TAdvPreviewMenuItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenuItem(TCollection* Collection);
    ~TAdvPreviewMenuItem() override;
    void Assign(TPersistent* Source) override;
    void Click();

    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value) { FAction = Value; }
    bool GetCanSelect() const { return FCanSelect; }
    void SetCanSelect(bool Value) { FCanSelect = Value; }
    // The caption shown: its own, else its action's.
    String DisplayCaption() const;
    bool DisplayEnabled() const;
    int32_t DisplayImageIndex() const;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; Changed(false); }
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value) { FWideCaption = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; Changed(false); }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; Changed(false); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TAdvPreviewSubMenuItems* GetSubItems() const { return FSubItems; }
    void SetSubItems(TAdvPreviewSubMenuItems* Value) { FSubItems->Assign(Value); }
    const String& GetSubMenuCaption() const { return FSubMenuCaption; }
    void SetSubMenuCaption(const String& Value) { FSubMenuCaption = Value; }
    int32_t GetSubMenuItemHeight() const { return FSubMenuItemHeight; }
    void SetSubMenuItemHeight(int32_t Value) { FSubMenuItemHeight = Value; }
    bool GetSeparator() const { return FSeparator; }
    void SetSeparator(bool Value) { FSeparator = Value; Changed(false); }
    int32_t GetSubMenuItemSpacing() const { return FSubMenuItemSpacing; }
    void SetSubMenuItemSpacing(int32_t Value) { FSubMenuItemSpacing = Value; }
    const String& GetShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; Changed(false); }
    String GetDisplayName() const override;

    TNotifyEvent OnClick;

private:
    TBasicAction* FAction = nullptr;
    String FCaption;
    String FWideCaption;
    TAdvHintInfo* FOfficeHint;
    TAdvPreviewSubMenuItems* FSubItems;
    String FSubMenuCaption;
    String FShortCutHint;
    int32_t FImageIndex = -1;
    int32_t FSubMenuItemHeight = 0;
    int32_t FSubMenuItemSpacing = 4;
    int32_t FTag = 0;
    bool FCanSelect = false;
    bool FEnabled = true;
    bool FSeparator = false;
    bool FVisible = true;
};

class TAdvPreviewMenuItems : public TCollection {
    T_CLASS(TAdvPreviewMenuItems, TCollection)
public:
    explicit TAdvPreviewMenuItems(TAdvPreviewMenu* AOwner);
    TAdvPreviewMenuItem* Add() { return static_cast<TAdvPreviewMenuItem*>(TCollection::Add()); }
    TAdvPreviewMenuItem* Items(int Index) const { return static_cast<TAdvPreviewMenuItem*>(GetItem(Index)); }
    TAdvPreviewMenu* GetPreviewMenu() const { return FOwner; }

protected:
    TPersistent* GetOwner() const override;
    void Update(TCollectionItem* Item) override;

private:
    TAdvPreviewMenu* FOwner;
};

// One bottom button.
class TButtonCollectionItem : public TCollectionItem {
    T_CLASS(TButtonCollectionItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TButtonCollectionItem(TCollection* Collection);
    ~TButtonCollectionItem() override;
    void Assign(TPersistent* Source) override;
    void Click();

    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value) { FAction = Value; }
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; Changed(false); }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; Changed(false); }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; Changed(false); }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; Changed(false); }
    String GetDisplayName() const override;

    AdvPreviewMenu::TButtonItemClickEvent OnClick;

private:
    TBasicAction* FAction = nullptr;
    String FCaption;
    TAdvHintInfo* FOfficeHint;
    TFont* FFont;
    int32_t FImageIndex = -1;
    int32_t FTag = 0;
    int32_t FWidth = 75;
    bool FEnabled = true;
    bool FVisible = true;
};

class TButtonCollection : public TCollection {
    T_CLASS(TButtonCollection, TCollection)
public:
    explicit TButtonCollection(TAdvPreviewMenu* AOwner);
    TButtonCollectionItem* Add() { return static_cast<TButtonCollectionItem*>(TCollection::Add()); }
    TButtonCollectionItem* Items(int Index) const { return static_cast<TButtonCollectionItem*>(GetItem(Index)); }
    TAdvPreviewMenu* GetPreviewMenu() const { return FOwner; }

protected:
    TPersistent* GetOwner() const override;

private:
    TAdvPreviewMenu* FOwner;
};

// ---------------------------------------------------------------------------
// The pop-up

class TAdvCustomPreviewMenuPanel : public TCustomControl {
    T_CLASS(TAdvCustomPreviewMenuPanel, TCustomControl)
public:
    using TCustomControl::TCustomControl;
};

// The panel that draws the menu and maps clicks to its items.
class TAdvPreviewMenuPanel : public TAdvCustomPreviewMenuPanel {
    T_CLASS(TAdvPreviewMenuPanel, TAdvCustomPreviewMenuPanel)
public:
    TAdvPreviewMenuPanel(TComponent* AOwner, TAdvPreviewMenu* Menu);
    void WndProc(TMessage& Message) override;

    // Geometry, in client coordinates.
    TRect LeftItemRect(int Index);
    TRect RightItemRect(int Index);
    TRect ButtonRect(int Index);
    TRect RightCaptionRect();
    // Sizes the panel to its items (left and right column widths).
    void ArrangeItems();
    // Keys: Up and Down move through the left items, Right and Left between
    // the columns, Enter runs the hot item.
    bool HandleKey(uint16_t Key);
    // A menu opens with nothing hot and nothing selected.
    void ResetHot() { FHotLeft = FHotRight = FHotButton = FSelectedItem = -1; }
    int HotLeftItem() const { return FHotLeft; }
    int HotRightItem() const { return FHotRight; }
    int SelectedItem() const { return FSelectedItem; }

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The list the right column shows: the selected item's sub-items or the
    // menu's own list.
    TAdvPreviewSubMenuItems* RightItems();
    String RightCaption();
    int LeftItemAt(int X, int Y);
    int RightItemAt(int X, int Y);
    int ButtonAt(int X, int Y);
    void DrawItemBackground(TCanvas* ACanvas, const TRect& R, bool Hot);

    TAdvPreviewMenu* FMenu;
    int FLeftWidth = 150;
    int FRightWidth = 250;
    int FItemHeight = 36;
    int FSubItemHeight = 22;
    int FHotLeft = -1;
    int FHotRight = -1;
    int FHotButton = -1;
    int FSelectedItem = -1;
};

class TPreviewMenuWindow : public TCustomForm {
    T_CLASS(TPreviewMenuWindow, TCustomForm)
public:
    TPreviewMenuWindow(TComponent* AOwner, TAdvPreviewMenu* Menu);
    void WndProc(TMessage& Message) override;
    TAdvPreviewMenuPanel* GetPanel() const { return FPanel; }

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TAdvPreviewMenu* FMenu;
    TAdvPreviewMenuPanel* FPanel;
};

// ---------------------------------------------------------------------------
// The component

class TAdvPreviewMenu : public TComponent, public IAdvShapeButtonMenu {
    T_CLASS(TAdvPreviewMenu, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenu(TComponent* AOwner);
    ~TAdvPreviewMenu() override;

    TAdvPreviewMenuItems* GetMenuItems() const { return FMenuItems; }
    void SetMenuItems(TAdvPreviewMenuItems* Value) { FMenuItems->Assign(Value); }
    TAdvPreviewSubMenuItems* GetSubMenuItems() const { return FSubMenuItems; }
    void SetSubMenuItems(TAdvPreviewSubMenuItems* Value) { FSubMenuItems->Assign(Value); }
    TButtonCollection* GetButtons() const { return FButtons; }
    void SetButtons(TButtonCollection* Value) { FButtons->Assign(Value); }
    const String& GetSubMenuCaption() const { return FSubMenuCaption; }
    void SetSubMenuCaption(const String& Value) { FSubMenuCaption = Value; }
    const String& GetWideSubMenuCaption() const { return FWideSubMenuCaption; }
    void SetWideSubMenuCaption(const String& Value) { FWideSubMenuCaption = Value; }
    int32_t GetSubMenuItemHeight() const { return FSubMenuItemHeight; }
    void SetSubMenuItemHeight(int32_t Value) {
        if (Value >= 0) FSubMenuItemHeight = Value;
    }
    int32_t GetSubMenuItemSpacing() const { return FSubMenuItemSpacing; }
    void SetSubMenuItemSpacing(int32_t Value) { FSubMenuItemSpacing = Value; }
    int32_t GetMenuWidth() const { return FMenuWidth; }
    void SetMenuWidth(int32_t Value) { FMenuWidth = Value; }
    int32_t GetSubMenuWidth() const { return FSubMenuWidth; }
    void SetSubMenuWidth(int32_t Value) { FSubMenuWidth = Value; }
    int32_t GetMenuSpacing() const { return FMenuSpacing; }
    void SetMenuSpacing(int32_t Value) { FMenuSpacing = Value; }
    int32_t GetButtonSpacing() const { return FButtonSpacing; }
    void SetButtonSpacing(int32_t Value) { FButtonSpacing = Value; }
    int32_t GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int32_t Value) { FButtonHeight = Value; }
    int32_t GetTopFrameHeight() const { return FTopFrameHeight; }
    void SetTopFrameHeight(int32_t Value) { FTopFrameHeight = Value; }
    const String& GetMenuText() const { return FMenuText; }
    void SetMenuText(const String& Value) { FMenuText = Value; }
    TFont* GetMenuFont() const { return FMenuFont; }
    void SetMenuFont(TFont* Value) { FMenuFont->Assign(Value); }
    TCustomImageList* GetMenuImages() const { return FMenuImages; }
    void SetMenuImages(TCustomImageList* Value);
    TCustomImageList* GetMenuDisabledImages() const { return FMenuDisabledImages; }
    void SetMenuDisabledImages(TCustomImageList* Value);
    TCustomImageList* GetSubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TCustomImageList* Value);
    TCustomImageList* GetButtonImages() const { return FButtonImages; }
    void SetButtonImages(TCustomImageList* Value);
    TAdvCustomPreviewMenuStyler* GetStyler() const { return FStyler; }
    void SetStyler(TAdvCustomPreviewMenuStyler* Value);
    TAdvCustomPreviewMenuStyler* GetCurrentStyler() const { return FStyler ? FStyler : FInternalStyler; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { FAntiAlias = static_cast<TAntiAlias>(Value); }
    String GetVersion() const { return L"5.0.1.0"; }
    void SetVersion(const String&) {}

    // Makes the pop-up when needed and returns its size.
    void GetMenuWindowSize(int& Width, int& Height);
    // Shows the menu with its top-left corner at the screen point.
    void ShowMenu(int X, int Y);
    void HideMenu();
    bool MenuVisible() const;
    TPreviewMenuWindow* GetMenuWindow() const { return FMenuWindow; }
    TAdvPreviewMenuPanel* GetMenuPanel() const;
    // The application button's look, painted on the menu's top frame.
    void SetMenuButtonAppearance(TColor BorderColor, TColor InnerBorderColor, TColor Color, TColor ColorTo,
                                 TColor ColorMirror, TColor ColorMirrorTo, TColor ShapeColor, bool DefaultShape,
                                 TGDIPPicture* Picture, const String& AText, TFont* AFont);
    void ShowShortCutHints() override {}
    // The application button's top-frame drawing and hiding (IAdvShapeButtonMenu).
    void SetShapeButtonEvents(const TDrawButtonFrameTopEvent& DrawButtonFrameTop,
                              const TNotifyEvent& PreviewHide) override {
        OnDrawButtonFrameTop = DrawButtonFrameTop;
        OnPreviewHide = PreviewHide;
    }
    // Forwards to the styler's IWinStyle when it has one.
    void ChangeStyle(bool AWin7, int32_t AStyle);
    // The pop-up's item work: hides the menu, then runs the item.
    void MenuItemClicked(int Index);
    void SubMenuItemClicked(int ItemIndex, int SubIndex);
    void ButtonClicked(int Index);
    void DoPreviewHide();

    AdvPreviewMenu::TButtonClickEvent OnButtonClick;
    AdvPreviewMenu::TMenuItemClickEvent OnMenuItemClick;
    AdvPreviewMenu::TSubMenuItemClickEvent OnSubMenuItemClick;
    AdvPreviewMenu::TDrawButtonFrameTopEvent OnDrawButtonFrameTop;
    TNotifyEvent OnPreviewHide;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TAdvPreviewMenuPanel;
    void EnsureWindow();

    TAdvPreviewMenuItems* FMenuItems;
    TAdvPreviewSubMenuItems* FSubMenuItems;
    TButtonCollection* FButtons;
    TAdvCustomPreviewMenuStyler* FInternalStyler;
    TAdvCustomPreviewMenuStyler* FStyler = nullptr;
    TPreviewMenuWindow* FMenuWindow = nullptr;
    TFont* FMenuFont;
    String FSubMenuCaption;
    String FWideSubMenuCaption;
    String FMenuText;
    TCustomImageList* FMenuImages = nullptr;
    TCustomImageList* FMenuDisabledImages = nullptr;
    TCustomImageList* FSubMenuImages = nullptr;
    TCustomImageList* FButtonImages = nullptr;
    int32_t FSubMenuItemHeight = 0;
    int32_t FSubMenuItemSpacing = 0;
    int32_t FMenuWidth = 0;
    int32_t FSubMenuWidth = 0;
    int32_t FMenuSpacing = 8;
    int32_t FButtonSpacing = 4;
    int32_t FButtonHeight = 25;
    int32_t FTopFrameHeight = 16;
    TAntiAlias FAntiAlias = aaClearType;
    bool FShowHint = false;
    bool FMenuShowing = false;
    // The application button's look for the top frame.
    TColor FButtonColor = clNone;
    TColor FButtonColorTo = clNone;
    TColor FButtonBorderColor = clNone;
    String FButtonText;
};

// Menus: menu items in a tree (TMenuItem), the menus that hold them
// (TMainMenu for a form's menu bar, TPopupMenu for context menus), owner
// drawing of items, menu items bound to actions, and shortcuts.
//
// Native menus. An item with sub-items has a native menu (Handle), made on
// demand and rebuilt from the visible sub-items whenever one of them changes
// (MenuChanged); each item has a command identifier (Command) of its own, so
// WM_COMMAND, WM_MEASUREITEM and WM_DRAWITEM find it by identifier and
// WM_INITMENUPOPUP finds the item whose sub-menu opens by handle. A menu
// answers these messages in DispatchMenuMessage: popup menus through the
// popup-list window (PopupList), which owns every popup menu while it is
// tracked; a form passes the messages of its menu bar to its main menu.
//
// Owner drawing: items of a menu with OwnerDraw (or Images) are measured and
// painted by the framework: MeasureItem proposes a size and lets
// OnMeasureItem change it; AdvancedDrawItem calls OnAdvancedDrawItem, else
// OnDrawItem, else paints the item itself.
//
// Popup(X, Y) of a popup menu returns when the menu has closed; the chosen
// item's Click runs afterwards, when the loop handles the WM_COMMAND that the
// menu posts to the popup-list window.
#pragma once

#include "ActnList.h"
#include "ControlTypes.h"
#include "Graphics.h"
#include "ImgList.h"
#include "Messages.h"

#include <vector>

class TMenu;
class TMenuItem;
class TMainMenu;
class TPopupMenu;

T_EXCEPTION(EMenuError, Exception);

// ---------------------------------------------------------------------------
// What menus ask of the units above them (the controls and the forms stand
// on the menus and answer through these, so that this unit includes neither).

// What a menu asks of the control that owns it: the reading order it
// follows while its ParentBiDiMode is on (TControl implements it).
class IMenuOwner {
public:
    virtual TBiDiMode GetMenuBiDiMode() const = 0;

protected:
    ~IMenuOwner() = default;
};

// What menus ask of the application and the screen: the application's
// hint shows the long part of the hint of the item under the mouse
// (ShowItemHint gets the item's whole hint), and menu items measure and draw
// with the screen's menu font (null: the canvas's own). The forms register
// it when they make the application (InitializeApplication).
class IMenuHost {
public:
    virtual void ShowItemHint(const String& Hint) = 0;
    virtual TFont* GetMenuFont() const = 0;

protected:
    ~IMenuHost() = default;
};
// Null until the application is made.
IMenuHost* MenuHost();
void SetMenuHost(IMenuHost* Value);

// ---------------------------------------------------------------------------
// Owner-draw states: bit n is the system's ODS_ flag 1 << n.

enum TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
T_ENUM_INFO(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
            odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit);
T_SET_INFO(TOwnerDrawState, TOwnerDrawStateItem)
// The state of an item from the itemState of DRAWITEMSTRUCT.
inline TOwnerDrawState OwnerDrawStateFromItemState(UINT ItemState) {
    return TOwnerDrawState::FromInt(ItemState & 0x1FFFu);
}

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TMenuAutoFlag { maAutomatic, maManual, maParent };
using TMenuItemAutoFlag = TMenuAutoFlag;
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TTrackButton { tbRightButton, tbLeftButton };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
T_ENUM_INFO(TMenuBreak, mbNone, mbBreak, mbBarBreak);
T_ENUM_INFO(TMenuAutoFlag, maAutomatic, maManual, maParent);
T_ENUM_INFO(TPopupAlignment, paLeft, paRight, paCenter);
T_ENUM_INFO(TTrackButton, tbRightButton, tbLeftButton);
T_ENUM_INFO(TFindItemKind, fkCommand, fkHandle, fkShortCut);

using TMenuMeasureItemEvent = Delegate<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = Delegate<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    Delegate<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;
using TMenuChangeEvent = Delegate<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
T_EVENT_INFO(TMenuMeasureItemEvent, L"Sender: TObject; ACanvas: TCanvas; var Width, Height: Integer")
T_EVENT_INFO(TMenuDrawItemEvent, L"Sender: TObject; ACanvas: TCanvas; ARect: TRect; Selected: Boolean")
T_EVENT_INFO(TAdvancedMenuDrawItemEvent,
             L"Sender: TObject; ACanvas: TCanvas; ARect: TRect; State: TOwnerDrawState")
T_EVENT_INFO(TMenuChangeEvent, L"Sender: TObject; Source: TMenuItem; Rebuild: Boolean")

// ---------------------------------------------------------------------------
// Shortcuts

// The shortcut of a key with modifiers (0 for a key above 255).
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Ctrl+F5", "Del"; modifiers in the order Shift, Ctrl,
// Alt; "" for a key without a name.
String ShortCutToText(TShortCut ShortCut);
// The reverse of ShortCutToText, without regard to case; 0 for a text that
// names no key.
TShortCut TextToShortCut(const String& Text);
// The caption without its accelerator marks ("&&" stays one "&").
String StripHotkey(const String& Text);
// Captions compared as a user reads them: accelerator marks ("&") removed,
// letter case ignored.
bool AnsiSameCaption(const String& Text1, const String& Text2);
// The accelerator character of a caption ("&Open" gives 'O'), or 0.
wchar_t GetHotkey(const String& Text);

// ---------------------------------------------------------------------------
// TMenuActionLink: a menu item follows its action.

class TMenuActionLink : public TActionLink {
    T_CLASS(TMenuActionLink, TActionLink)
public:
    using TActionLink::TActionLink;
    TMenuItem* GetClient() const { return FClient; }

protected:
    friend class TMenuItem;
    void AssignClient(TObject* AClient) override;
    bool IsAutoCheckLinked() override;
    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHelpLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetAutoCheck(bool Value) override;
    void SetCaption(const String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int32_t Value) override;
    void SetHelpContext(int32_t Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(int32_t Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

    TMenuItem* FClient = nullptr;
};

// ---------------------------------------------------------------------------
// TMenuItem

class TMenuItem : public TComponent {
    T_PUBLISHED_CLASS(TMenuItem, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // Sub-items. Insert takes an item that is in no menu (EMenuError "Menu
    // inserted twice" otherwise; "Menu index out of range" for a bad
    // index); Delete and Remove take an item out without freeing it, so it
    // can move to another menu; Clear frees every sub-item.
    int GetCount() const { return static_cast<int>(FItems.size()); }
    TMenuItem* GetItem(int Index) const;
    void Insert(int Index, TMenuItem* Item);
    void Add(TMenuItem* Item) { Insert(GetCount(), Item); }
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    // The first sub-item whose caption, without accelerator marks, is
    // ACaption (without regard to case), or null.
    TMenuItem* Find(const String& ACaption) const;
    TMenuItem* GetParent() const { return FParent; }
    int GetMenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu the item belongs to (through its parents), or null.
    TMenu* GetParentMenu() const;
    bool IsLine() const { return FCaption == L"-"; }

    // The native sub-menu (made on demand) and the command identifier.
    HMENU GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    uint16_t GetCommand() const { return FCommand; }

    // Runs the item: toggles AutoCheck, then OnClick or the action.
    virtual void Click();
    // Lets the action of the item (and of each sub-item) update its state.
    void InitiateAction();
    void InitiateActions();

    // Owner drawing. The sizes arrive with the system's proposal.
    virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
    virtual void DrawItem(TCanvas* ACanvas, const TRect& ARect, bool Selected);
    virtual void AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
    // The item is painted by the framework (owner draw).
    bool IsOwnerDraw() const;
    // The image list of the item: the nearest parent's SubMenuImages, else
    // the menu's Images.
    TCustomImageList* GetImageList() const;

    // Properties.
    TBasicAction* GetAction() const;
    // The action link holds the action and the list the child items; the
    // item answers for them.
    bool StillRefersTo(const TComponent* AComponent) const override;
    void SetAction(TBasicAction* Value);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    TMenuItemAutoFlag GetAutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuItemAutoFlag Value) { FAutoHotkeys = Value; }
    TMenuItemAutoFlag GetAutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuItemAutoFlag Value) { FAutoLineReduction = Value; }
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value);
    TMenuBreak GetBreak() const { return FBreak; }
    void SetBreak(TMenuBreak Value);
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool GetChecked() const { return FChecked; }
    // Checking a radio item unchecks the radio items of its group.
    void SetChecked(bool Value);
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    TCustomImageList* GetSubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TCustomImageList* Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);

    // Form streaming: sub-items are written and read inside their parent.
    bool HasParent() const { return true; }
    TComponent* GetParentComponent() const;
    void SetParentComponent(TComponent* Value);
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

protected:
    friend class TMenu;
    friend class TMainMenu;
    friend class TMenuActionLink;

    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual TBasicActionLinkClass GetActionLinkClass();
    TMenuActionLink* GetActionLink() const { return FActionLink; }
    // Tells the parent (which rebuilds its native menu when Rebuild) and the
    // menu that this item changed.
    virtual void MenuChanged(bool Rebuild);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The default look of an owner-drawn item.
    void DrawDefault(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);

private:
    // What the action shows is not stored with the item.
    bool IsAutoCheckStored() const { return !FActionLink || !FActionLink->IsAutoCheckLinked(); }
    bool IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
    bool IsCheckedStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
    bool IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
    bool IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
    bool IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
    bool IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
    bool IsShortCutStored() const { return !FActionLink || !FActionLink->IsShortCutLinked(); }
    bool IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
    bool IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }
    void DoActionChange(TObject* Sender);
    void SubItemChanged(TMenuItem* Source, bool Rebuild);
    void RebuildHandle();
    void DestroyHandle();
    void AppendTo(HMENU Menu, int Position);
    // Answers whether this item lives: a handler told of a sibling may free it.
    bool TurnSiblingsOff();
    void VerifyGroupIndex(int Position, int32_t Value);
    TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind);
    // The visible sub-items, merged with the merged menu's items.
    std::vector<TMenuItem*> NativeItems() const;

    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;          // set on the root item of a menu
    TMenuItem* FMerged = nullptr;    // the root item merged into this one
    TMenuItem* FMergedWith = nullptr;
    TMenuActionLink* FActionLink = nullptr;
    TBitmap* FBitmap = nullptr;
    TCustomImageList* FSubMenuImages = nullptr;
    HMENU FHandle = nullptr;
    String FCaption;
    String FHint;
    int32_t FGroupIndex = 0;
    int32_t FHelpContext = 0;
    int32_t FImageIndex = -1;
    TShortCut FShortCut = scNone;
    TMenuBreak FBreak = mbNone;
    TMenuItemAutoFlag FAutoHotkeys = maParent;
    TMenuItemAutoFlag FAutoLineReduction = maParent;
    uint16_t FCommand = 0;
    bool FAutoCheck = false;
    bool FChecked = false;
    bool FDefault = false;
    bool FEnabled = true;
    bool FRadioItem = false;
    bool FVisible = true;
};

// ---------------------------------------------------------------------------
// TMenu

class TMenu : public TComponent {
    T_PUBLISHED_CLASS(TMenu, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; its sub-items are the menu's items.
    TMenuItem* GetItems() const { return FItems; }
    virtual HMENU GetHandle() { return FItems->GetHandle(); }
    // The window the menu belongs to (a form's menu bar), or null.
    HWND GetWindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value);

    // The item with that command identifier, native sub-menu or shortcut
    // (the root item is found by its handle too), or null.
    TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind) const;
    // Runs the item with that command; true when the menu has it.
    bool DispatchCommand(uint16_t ACommand);
    // Prepares the sub-menu AMenu that is about to open; true when the
    // menu has it.
    bool DispatchPopup(HMENU AMenu);
    // Answers WM_COMMAND, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MEASUREITEM
    // and WM_DRAWITEM for the menu's items; true when handled.
    bool DispatchMenuMessage(TMessage& Message);
    // Runs the enabled item whose ShortCut is the key of Message (a key
    // message); true when an item has that shortcut.
    virtual bool IsShortCut(TMessage& Message);
    // Rebuilds every native menu (the system measures the items again);
    // menus that draw their items themselves extend it.
    virtual void UpdateItems();

    bool GetOwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    TMenuAutoFlag GetAutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
    TMenuAutoFlag GetAutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag Value) { FAutoLineReduction = Value; }

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void Loaded() override;

    TMenuChangeEvent OnChange;

protected:
    friend class TMenuItem;
    // An item changed (Source null: the whole menu); fires OnChange.
    virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The native menu of the root item.
    virtual HMENU CreateMenuHandle();
    void ImageListChange(TObject* Sender);

    TMenuItem* FItems;
    HWND FWindowHandle = nullptr;

private:
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TMenuAutoFlag FAutoHotkeys = maAutomatic;
    TMenuAutoFlag FAutoLineReduction = maAutomatic;
    bool FOwnerDraw = false;
    bool FParentBiDiMode = true;
};

// ---------------------------------------------------------------------------
// TMainMenu: a form's menu bar.

class TMainMenu : public TMenu {
    T_PUBLISHED_CLASS(TMainMenu, TMenu)
    T_PUBLISHED_ACCESS
public:
    explicit TMainMenu(TComponent* AOwner);

    // Shows Menu's items in this menu's bar: an item of Menu replaces the
    // items of the same GroupIndex, the others go in GroupIndex order.
    // Null (or Unmerge of the merged menu) shows the own items again.
    void Merge(TMainMenu* Menu);
    void Unmerge(TMainMenu* Menu);
    bool GetAutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value) { FAutoMerge = Value; }

protected:
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    HMENU CreateMenuHandle() override;

private:
    TMainMenu* FMerged = nullptr;
    bool FAutoMerge = false;
};

// ---------------------------------------------------------------------------
// TPopupMenu

class TPopupMenu : public TMenu {
    T_PUBLISHED_CLASS(TPopupMenu, TMenu)
    T_PUBLISHED_ACCESS
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Shows the menu at the screen point (OnPopup first, then the items'
    // actions update) and returns when the menu has closed.
    virtual void Popup(int X, int Y);
    // The control whose context menu is shown (set by the control).
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPoint GetPopupPoint() const { return FPopupPoint; }

    TPopupAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }
    TTrackButton GetTrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    HMENU CreateMenuHandle() override;

private:
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint;
    TPopupAlignment FAlignment = paLeft;
    TTrackButton FTrackButton = tbRightButton;
    int32_t FHelpContext = 0;
    bool FAutoPopup = true;
};

// ---------------------------------------------------------------------------
// The popup list: every popup menu, and the hidden window that owns them
// while they are tracked and hands their menu messages to them.

class TPopupList : public TObject {
    T_CLASS(TPopupList, TObject)
public:
    TPopupList() = default;
    ~TPopupList() override;
    HWND GetWindow();
    int GetCount() const { return static_cast<int>(FMenus.size()); }
    TPopupMenu* GetMenu(int Index) const { return FMenus.at(static_cast<size_t>(Index)); }
    void Add(TPopupMenu* Menu);
    void Remove(TPopupMenu* Menu);

protected:
    virtual void WndProc(TMessage& Message);

private:
    std::vector<TPopupMenu*> FMenus;
    HWND FWindow = nullptr;
};

// Made with the first popup menu.
extern TPopupList* PopupList;

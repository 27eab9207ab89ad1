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
#include "Controls.h"
#include "Graphics.h"
#include "ImgList.h"

#include <vector>

class TMenu;
class TMenuItem;
class TMainMenu;
class TPopupMenu;

T_EXCEPTION(EMenuError, Exception);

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
// The shortcut of a key message (key in WParam, key data in LParam): Shift
// and Ctrl as held now, Alt from the key data.
TShortCut ShortCutFromMessage(const TMessage& Message);
// The caption without its accelerator marks ("&&" stays one "&").
String StripHotkey(const String& Text);
// The accelerator character of a caption ("&Open" gives 'O'), or 0.
wchar_t GetHotkey(const String& Text);

// ---------------------------------------------------------------------------
// TMenuActionLink: a menu item follows its action.

class TMenuActionLink : public TActionLink {
    T_CLASS(TMenuActionLink, TActionLink)
public:
    using TActionLink::TActionLink;
    TMenuItem* GetClient() const { return client_; }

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

    TMenuItem* client_ = nullptr;
};

// ---------------------------------------------------------------------------
// TMenuItem

class TMenuItem : public TComponent {
    T_CLASS(TMenuItem, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // Sub-items. Insert takes an item that is in no menu (EMenuError "Menu
    // inserted twice" otherwise; "Menu index out of range" for a bad
    // index); Delete and Remove take an item out without freeing it, so it
    // can move to another menu; Clear frees every sub-item.
    int GetCount() const { return static_cast<int>(items_.size()); }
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
    TMenuItem* GetParent() const { return parent_; }
    int GetMenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu the item belongs to (through its parents), or null.
    TMenu* GetParentMenu() const;
    bool IsLine() const { return caption_ == L"-"; }

    // The native sub-menu (made on demand) and the command identifier.
    HMENU GetHandle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    uint16_t GetCommand() const { return command_; }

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
    void SetAction(TBasicAction* Value);
    bool GetAutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool Value);
    TMenuItemAutoFlag GetAutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuItemAutoFlag Value) { autoHotkeys_ = Value; }
    TMenuItemAutoFlag GetAutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuItemAutoFlag Value) { autoLineReduction_ = Value; }
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value);
    TMenuBreak GetBreak() const { return break_; }
    void SetBreak(TMenuBreak Value);
    const String& GetCaption() const { return caption_; }
    void SetCaption(const String& Value);
    bool GetChecked() const { return checked_; }
    // Checking a radio item unchecks the radio items of its group.
    void SetChecked(bool Value);
    bool GetDefault() const { return default_; }
    void SetDefault(bool Value);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool Value);
    int32_t GetGroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int32_t Value);
    int32_t GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t Value) { helpContext_ = Value; }
    const String& GetHint() const { return hint_; }
    void SetHint(const String& Value) { hint_ = Value; }
    int32_t GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t Value);
    bool GetRadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    TShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    TCustomImageList* GetSubMenuImages() const { return subMenuImages_; }
    void SetSubMenuImages(TCustomImageList* Value);
    bool GetVisible() const { return visible_; }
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
    TMenuActionLink* GetActionLink() const { return actionLink_; }
    // Tells the parent (which rebuilds its native menu when Rebuild) and the
    // menu that this item changed.
    virtual void MenuChanged(bool Rebuild);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The default look of an owner-drawn item.
    void DrawDefault(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);

private:
    // What the action shows is not stored with the item.
    bool IsAutoCheckStored() const { return !actionLink_ || !actionLink_->IsAutoCheckLinked(); }
    bool IsCaptionStored() const { return !actionLink_ || !actionLink_->IsCaptionLinked(); }
    bool IsCheckedStored() const { return !actionLink_ || !actionLink_->IsCheckedLinked(); }
    bool IsEnabledStored() const { return !actionLink_ || !actionLink_->IsEnabledLinked(); }
    bool IsHelpContextStored() const { return !actionLink_ || !actionLink_->IsHelpContextLinked(); }
    bool IsHintStored() const { return !actionLink_ || !actionLink_->IsHintLinked(); }
    bool IsImageIndexStored() const { return !actionLink_ || !actionLink_->IsImageIndexLinked(); }
    bool IsShortCutStored() const { return !actionLink_ || !actionLink_->IsShortCutLinked(); }
    bool IsVisibleStored() const { return !actionLink_ || !actionLink_->IsVisibleLinked(); }
    bool IsOnClickStored() const { return !actionLink_ || !actionLink_->IsOnExecuteLinked(); }
    void DoActionChange(TObject* Sender);
    void SubItemChanged(TMenuItem* Source, bool Rebuild);
    void RebuildHandle();
    void DestroyHandle();
    void AppendTo(HMENU Menu, int Position);
    void TurnSiblingsOff();
    void VerifyGroupIndex(int Position, int32_t Value);
    TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind);
    // The visible sub-items, merged with the merged menu's items.
    std::vector<TMenuItem*> NativeItems() const;

    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;          // set on the root item of a menu
    TMenuItem* merged_ = nullptr;    // the root item merged into this one
    TMenuItem* mergedWith_ = nullptr;
    TMenuActionLink* actionLink_ = nullptr;
    TBitmap* bitmap_ = nullptr;
    TCustomImageList* subMenuImages_ = nullptr;
    HMENU handle_ = nullptr;
    String caption_;
    String hint_;
    int32_t groupIndex_ = 0;
    int32_t helpContext_ = 0;
    int32_t imageIndex_ = -1;
    TShortCut shortCut_ = scNone;
    TMenuBreak break_ = mbNone;
    TMenuItemAutoFlag autoHotkeys_ = maParent;
    TMenuItemAutoFlag autoLineReduction_ = maParent;
    uint16_t command_ = 0;
    bool autoCheck_ = false;
    bool checked_ = false;
    bool default_ = false;
    bool enabled_ = true;
    bool radioItem_ = false;
    bool visible_ = true;
};

// ---------------------------------------------------------------------------
// TMenu

class TMenu : public TComponent {
    T_CLASS(TMenu, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; its sub-items are the menu's items.
    TMenuItem* GetItems() const { return items_; }
    virtual HMENU GetHandle() { return items_->GetHandle(); }
    // The window the menu belongs to (a form's menu bar), or null.
    HWND GetWindowHandle() const { return windowHandle_; }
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
    // Rebuilds every native menu (the system measures the items again).
    void UpdateItems();

    bool GetOwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value);
    TCustomImageList* GetImages() const { return images_; }
    void SetImages(TCustomImageList* Value);
    TBiDiMode GetBiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value);
    bool IsRightToLeft() const { return biDiMode_ != bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
    TMenuAutoFlag GetAutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuAutoFlag Value) { autoHotkeys_ = Value; }
    TMenuAutoFlag GetAutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuAutoFlag Value) { autoLineReduction_ = Value; }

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

    TMenuItem* items_;
    HWND windowHandle_ = nullptr;

private:
    TCustomImageList* images_ = nullptr;
    TChangeLink* imageChangeLink_;
    TBiDiMode biDiMode_ = bdLeftToRight;
    TMenuAutoFlag autoHotkeys_ = maAutomatic;
    TMenuAutoFlag autoLineReduction_ = maAutomatic;
    bool ownerDraw_ = false;
    bool parentBiDiMode_ = true;
};

// ---------------------------------------------------------------------------
// TMainMenu: a form's menu bar.

class TMainMenu : public TMenu {
    T_CLASS(TMainMenu, TMenu)
    T_PUBLISHED_ACCESS
public:
    explicit TMainMenu(TComponent* AOwner);

    // Shows Menu's items in this menu's bar: an item of Menu replaces the
    // items of the same GroupIndex, the others go in GroupIndex order.
    // Null (or Unmerge of the merged menu) shows the own items again.
    void Merge(TMainMenu* Menu);
    void Unmerge(TMainMenu* Menu);
    bool GetAutoMerge() const { return autoMerge_; }
    void SetAutoMerge(bool Value) { autoMerge_ = Value; }

protected:
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    HMENU CreateMenuHandle() override;

private:
    TMainMenu* merged_ = nullptr;
    bool autoMerge_ = false;
};

// ---------------------------------------------------------------------------
// TPopupMenu

class TPopupMenu : public TMenu {
    T_CLASS(TPopupMenu, TMenu)
    T_PUBLISHED_ACCESS
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Shows the menu at the screen point (OnPopup first, then the items'
    // actions update) and returns when the menu has closed.
    virtual void Popup(int X, int Y);
    // The control whose context menu is shown (set by the control).
    TComponent* GetPopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);
    TPoint GetPopupPoint() const { return popupPoint_; }

    TPopupAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    bool GetAutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    int32_t GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t Value) { helpContext_ = Value; }
    TTrackButton GetTrackButton() const { return trackButton_; }
    void SetTrackButton(TTrackButton Value) { trackButton_ = Value; }

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    HMENU CreateMenuHandle() override;

private:
    TComponent* popupComponent_ = nullptr;
    TPoint popupPoint_;
    TPopupAlignment alignment_ = paLeft;
    TTrackButton trackButton_ = tbRightButton;
    int32_t helpContext_ = 0;
    bool autoPopup_ = true;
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
    int GetCount() const { return static_cast<int>(menus_.size()); }
    TPopupMenu* GetMenu(int Index) const { return menus_.at(static_cast<size_t>(Index)); }
    void Add(TPopupMenu* Menu);
    void Remove(TPopupMenu* Menu);

protected:
    virtual void WndProc(TMessage& Message);

private:
    std::vector<TPopupMenu*> menus_;
    HWND window_ = nullptr;
};

// Made with the first popup menu.
extern TPopupList* PopupList;

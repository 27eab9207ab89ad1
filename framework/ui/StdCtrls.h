// The standard controls: labels, edits, list boxes, combo boxes, check
// boxes, push buttons, group boxes and scroll bars.
//
// The windowed ones superclass the system's controls (EDIT, LISTBOX,
// COMBOBOX, BUTTON, SCROLLBAR): the system draws and edits, the classes
// here keep the state the framework needs across window re-creation and
// turn the system's notifications, reflected back to them as CN_COMMAND,
// CN_DRAWITEM, CN_MEASUREITEM and CN_HSCROLL/CN_VSCROLL, into events.
//
// The items of a list box or combo box live in the system control itself:
// Items reads and writes the window (made on demand, parked when the
// control has no parent yet), each item's object travels as the item's
// data. When the window is destroyed to be made again (a style change, a
// move to another parent) the items are kept and put back.
//
// The unit's code lies in one file per control (Label.cpp, Edit.cpp,
// ListControlStrings.cpp, ListBox.cpp, ComboBox.cpp, ButtonControl.cpp,
// Button.cpp, CheckBox.cpp, GroupBox.cpp, ScrollBar.cpp), which share
// StdCtrlsInternal.h.
#pragma once

#include "Controls.h"
#include "Lists.h"
#include "Menus.h"  // TOwnerDrawState

// ---------------------------------------------------------------------------
// Enumerations

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
// The subrange taLeftJustify..taRightJustify (the side of a check box's text).
using TLeftRight = TAlignment;
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

T_ENUM_INFO(TAlignment, taLeftJustify, taRightJustify, taCenter);
T_ENUM_INFO(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter);
T_ENUM_INFO(TTextLayout, tlTop, tlCenter, tlBottom);
T_ENUM_INFO(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);
T_ENUM_INFO(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable);
T_ENUM_INFO(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);
T_ENUM_INFO(TScrollBarKind, sbHorizontal, sbVertical);
T_ENUM_INFO(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom,
            scEndScroll);
// The record of TLeftRight (taLeftJustify..taRightJustify).
PTypeInfo TypeInfoTLeftRight();

// ---------------------------------------------------------------------------
// Events

using TDrawItemEvent = Delegate<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = Delegate<void(TWinControl* Control, int Index, int& Height)>;
using TScrollEvent = Delegate<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

T_EVENT_INFO(TDrawItemEvent, L"Control: TWinControl; Index: Integer; Rect: TRect; State: TOwnerDrawState")
T_EVENT_INFO(TMeasureItemEvent, L"Control: TWinControl; Index: Integer; var Height: Integer")
T_EVENT_INFO(TScrollEvent, L"Sender: TObject; ScrollCode: TScrollCode; var ScrollPos: Integer")

// ---------------------------------------------------------------------------
// Labels: text painted on the parent, optionally word-wrapped and sized to
// the text; an accelerator ("&Name") focuses FocusControl.

class TCustomLabel : public TGraphicControl {
    T_CLASS(TCustomLabel, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SetAutoSize(bool Value) override;
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    // Transparent: the parent shows through (no background fill).
    bool GetTransparent() const { return !ControlStyle.Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Draws the caption into Rect of the canvas (DT_CALCRECT measures).
    virtual void DoDrawText(TRect& Rect, UINT Flags);
    // With AutoSize: the size of the text (right-aligned labels keep their
    // right edge).
    virtual void AdjustBounds();
    virtual String GetLabelText() { return GetCaption(); }
    UINT TextFlags() const;

    void CMDialogChar(TMessage& Message);

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    TWinControl* FFocusControl = nullptr;
    bool FShowAccelChar = true;
    bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
    T_PUBLISHED_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------------------
// Edits

class TCustomEdit : public TWinControl {
    T_CLASS(TCustomEdit, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomEdit(TComponent* AOwner);

    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    // 0: no limit (the system's).
    int32_t GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetModified();
    void SetModified(bool Value);

    // The selection, as character positions from 0.
    int32_t GetSelStart();
    void SetSelStart(int32_t Value);
    int32_t GetSelLength();
    void SetSelLength(int32_t Value);
    String GetSelText();
    // Replaces the selection (or inserts at the caret).
    void SetSelText(const String& Value);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(String()); }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The text changed (by the user or the program): OnChange.
    virtual void Change();
    // AutoSize: the height of one line of the font plus the border.
    void AdjustHeight();

    void CNCommand(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMFontChanged(TMessage& Message);

    // Set while the window is made (its initial text must not look like an
    // edit by the user).
    bool FCreating = false;

private:
    TBorderStyle FBorderStyle = bsSingle;
    int32_t FMaxLength = 0;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    bool FReadOnly = false;
    bool FModified = false;  // kept while there is no window
};

class TEdit : public TCustomEdit {
    T_PUBLISHED_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

// ---------------------------------------------------------------------------
// List boxes

class TCustomListBox;

// The messages of a system list: a list box's, and a combo box's list.
struct TListBoxMessages {
    static constexpr UINT GetCount = LB_GETCOUNT, GetTextLen = LB_GETTEXTLEN, GetText = LB_GETTEXT,
                          AddString = LB_ADDSTRING, InsertString = LB_INSERTSTRING,
                          FindStringExact = LB_FINDSTRINGEXACT;
};
struct TComboBoxMessages {
    static constexpr UINT GetCount = CB_GETCOUNT, GetTextLen = CB_GETLBTEXTLEN, GetText = CB_GETLBTEXT,
                          AddString = CB_ADDSTRING, InsertString = CB_INSERTSTRING,
                          FindStringExact = CB_FINDSTRINGEXACT;
};

// The items of a list control (list box, combo box): the strings of its
// system list and, as each item's data, its object. The control keeps the
// objects and deletes and clears items itself (InternalGetObject,
// InternalSetObject, DeleteString, ResetContent), so a kind that keeps more
// per item (a check list box) does it its way. While the control has no
// window the items (and the selection) are held by the control, as the
// system's lists hold them, and go into its window when it is made: reading
// or filling the items never makes the window (except adding to a sorted
// list, which the system's own order sorts). A control being destroyed,
// whose window went with its parent's, has no items left.
template <class TListControl, class TMessages>
class TListControlStrings : public TStrings {
public:
    explicit TListControlStrings(TListControl* Control) : FControl(Control) {}
    int32_t Add(const String& S) override;
    void Clear() override;
    void Delete(int32_t Index) override;
    // The system's exact search, ignoring case.
    int32_t IndexOf(const String& S) const override;
    void Insert(int32_t Index, const String& S) override;
    String Get(int32_t Index) const override;
    int32_t GetCount() const override;
    TObject* GetObject(int32_t Index) const override;

protected:
    void PutObject(int32_t Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

    TListControl* FControl;
};

// A list box's items; moving and replacing lines keeps their data.
class TListBoxStrings : public TListControlStrings<TCustomListBox, TListBoxMessages> {
    T_CLASS(TListBoxStrings, TStrings)
public:
    using TListControlStrings::TListControlStrings;
    void Exchange(int32_t Index1, int32_t Index2) override;
    void Move(int32_t CurIndex, int32_t NewIndex) override;
    TCustomListBox* GetListBox() const { return FControl; }

protected:
    void Put(int32_t Index, const String& S) override;
};

class TCustomListBox : public TWinControl {
    T_PUBLISHED_CLASS(TCustomListBox, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* GetItems() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // The selected item, -1 for none. Setting it selects without OnClick.
    int32_t GetItemIndex();
    void SetItemIndex(int32_t Value);
    int32_t GetCount() { return FItems->Count(); }
    // The item under a point of the client area; -1 where there is none.
    // With Existing false, a point below the last item gives Count.
    int32_t ItemAtPos(const TPoint& Pos, bool Existing);
    TRect ItemRect(int32_t Index);
    int32_t GetTopIndex();
    void SetTopIndex(int32_t Value);
    // Whether item Index is selected (the one selected item).
    bool GetSelected(int32_t Index);
    void Clear() { FItems->Clear(); }

    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    int32_t GetItemHeight();
    void SetItemHeight(int32_t Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The canvas owner-draw handlers draw on (valid inside OnDrawItem).
    TCanvas* GetCanvas() const { return FCanvas; }

    void WndProc(TMessage& Message) override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    template <class, class>
    friend class TListControlStrings;
    friend class TListBoxStrings;

    // Being destroyed, with the window already gone with the parent's.
    bool WindowGone() const;
    // The height of owner-drawn lines is the description's; plain lines
    // take the font's.
    bool IsItemHeightStored() const { return FStyle != lbStandard; }

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Paints item Index (OnDrawItem, or the text on the selection colours).
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // The raw data of an item (what the system keeps for it) and its object;
    // a descendant that keeps more per item wraps the object in the data.
    LPARAM GetItemData(int Index);
    void SetItemData(int Index, LPARAM Data);
    virtual TObject* InternalGetObject(int Index);
    virtual void InternalSetObject(int Index, TObject* AObject);
    virtual void DeleteString(int Index);
    virtual void ResetContent();
    // Takes item Index out, leaving its data to the caller (a move).
    void RemoveItem(int Index);

    void CNCommand(TMessage& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void WMLButtonDown(TMessage& Message);

    TControlCanvas* FCanvas;

    // Item Index (with its raw data) put before item Index: into the window,
    // or among the held items, where a selection at or after it moves on
    // with its item. Returns where it went.
    int32_t InsertItem(int32_t Index, const String& S, LPARAM Data = 0);

private:
    TListBoxStrings* FItems;
    // The items (with their raw data), the selection and the top line while
    // there is no window.
    std::vector<std::pair<String, LPARAM>> FSaved;
    int32_t FSavedIndex = -1;
    int32_t FSavedTop = 0;
    TListBoxStyle FStyle = lbStandard;
    int32_t FItemHeight = 16;
    TBorderStyle FBorderStyle = bsSingle;
    bool FSorted = false;
    bool FIntegralHeight = false;
};

class TListBox : public TCustomListBox {
    T_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------------------
// Combo boxes

class TCustomComboBox;

class TComboBoxStrings : public TListControlStrings<TCustomComboBox, TComboBoxMessages> {
    T_CLASS(TComboBoxStrings, TStrings)
public:
    using TListControlStrings::TListControlStrings;
};

class TCustomComboBox : public TWinControl {
    T_CLASS(TCustomComboBox, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* GetItems() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // The selected item, -1 for none; setting it fires no event.
    int32_t GetItemIndex();
    void SetItemIndex(int32_t Value);
    void Clear();
    // Selects all text of the edit part.
    void SelectAll();

    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    // Rows the dropped-down list shows before it scrolls.
    int32_t GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int32_t Value) { FDropDownCount = Value; }
    bool GetDroppedDown();
    void SetDroppedDown(bool Value);
    int32_t GetItemHeight();
    void SetItemHeight(int32_t Value);
    int32_t GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t Value);
    // Typing in a drop-down list selects the first item that starts with
    // what was typed in quick succession.
    bool GetAutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    TCanvas* GetCanvas() const { return FCanvas; }
    // The window of the edit part (null for the list styles).
    HWND GetEditHandle();
    // The window of the drop-down list.
    HWND GetListHandle();

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    template <class, class>
    friend class TListControlStrings;

    bool WindowGone() const;
    // An item's object, and deleting and clearing items (for the items).
    TObject* InternalGetObject(int Index);
    void InternalSetObject(int Index, TObject* AObject);
    void DeleteString(int Index);
    // Emptying the list keeps the edit part's text.
    void ResetContent();
    // As the list box's: into the window or among the held items.
    int32_t InsertItem(int32_t Index, const String& S, LPARAM Data = 0);
    bool IsItemHeightStored() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();
    // A selection by the user: OnSelect, or OnChange when there is none.
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // Sizes the drop-down list to DropDownCount rows.
    void AdjustDropDown();
    bool IsListStyle() const { return FStyle == csDropDownList || FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

    void CNCommand(TMessage& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void WMSetText(TMessage& Message);
    void WMChar(TMessage& Message);

    TControlCanvas* FCanvas;

private:
    TComboBoxStrings* FItems;
    // The items (with their objects) and the selection while there is no
    // window; the edit part's text when the window was taken down.
    std::vector<std::pair<String, LPARAM>> FSaved;
    bool FHasSaved = false;
    int32_t FSavedIndex = -1;
    String FSavedText;
    TComboBoxStyle FStyle = csDropDown;
    int32_t FDropDownCount = 8;
    int32_t FItemHeight = 16;
    int32_t FMaxLength = 0;
    bool FSorted = false;
    bool FAutoComplete = true;
    bool FDroppingDown = false;
    String FTyped;  // what AutoComplete has seen typed so far
    DWORD FTypedAt = 0;
};

class TComboBox : public TCustomComboBox {
    T_PUBLISHED_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

// ---------------------------------------------------------------------------
// Buttons and check boxes

// The system BUTTON class; a descendant sets its BS_ style.
class TButtonControl : public TWinControl {
    T_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    friend class TButtonActionLink;
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    // Buttons also take the action's Checked.
    TBasicActionLinkClass GetActionLinkClass() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    // While set, changing the state fires no OnClick.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool Value) { FClicksDisabled = Value; }
    void CreateParams(TCreateParams& Params) override;

private:
    bool FClicksDisabled = false;
};

// The link of a button control: besides what every control follows, its
// checked state follows the action's while the two agree. The action
// checking the button is no click of the user's, so it fires no OnClick
// (which would run the action again).
class TButtonActionLink : public TControlActionLink {
    T_CLASS(TButtonActionLink, TControlActionLink)
public:
    using TControlActionLink::TControlActionLink;

protected:
    void AssignClient(TObject* AClient) override;
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

    TButtonControl* FButtonClient = nullptr;
};

class TButton : public TButtonControl {
    T_PUBLISHED_CLASS(TButton, TButtonControl)
    T_PUBLISHED_ACCESS
public:
    explicit TButton(TComponent* AOwner);

    // Enter clicks the default button (unless another button has the
    // focus), Esc the cancel button.
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    // Given to the parent form's ModalResult by a click.
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // Shows as the default push button (BS_DEFPUSHBUTTON) while active.
    void SetButtonStyle(bool ADefault);

    void CMDialogKey(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

private:
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TButtonControl {
    T_CLASS(TCustomCheckBox, TButtonControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    // The side the text is on (taRightJustify: right of the box).
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // Changing the state (also from the program) fires OnClick.
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool GetChecked() const override { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The next state of a click: unchecked, (grayed,) checked, unchecked.
    virtual void Toggle();

    void CMDialogChar(TMessage& Message);

private:
    TAlignment FAlignment = taRightJustify;
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
    T_PUBLISHED_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

// ---------------------------------------------------------------------------
// Group boxes: a captioned frame around child controls.

class TCustomGroupBox : public TCustomControl {
    T_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void WndProc(TMessage& Message) override;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

    void CMDialogChar(TMessage& Message);
};

class TGroupBox : public TCustomGroupBox {
    T_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

// ---------------------------------------------------------------------------
// Scroll bars

class TScrollBar : public TWinControl {
    T_PUBLISHED_CLASS(TScrollBar, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind GetKind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value) { SetParams(Value, FMin, FMax); }
    int32_t GetMin() const { return FMin; }
    void SetMin(int32_t Value) { SetParams(FPosition, Value, FMax); }
    int32_t GetMax() const { return FMax; }
    void SetMax(int32_t Value) { SetParams(FPosition, FMin, Value); }
    int32_t GetPageSize() const { return FPageSize; }
    void SetPageSize(int32_t Value);
    int32_t GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value) { FSmallChange = Value; }
    int32_t GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value) { FLargeChange = Value; }
    // Position is kept within Min..Max; EInvalidOperation "Scroll bar
    // property out of range" when Max < Min or the page does not fit.
    void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    void DoScroll(TMessage& Message);
    void UpdateScrollInfo();

private:
    TScrollBarKind FKind = sbHorizontal;
    int32_t FPosition = 0;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPageSize = 0;
    int32_t FSmallChange = 1;
    int32_t FLargeChange = 1;
};

// TCustomComboBox and TComboBox: the system combo box.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    // The system combo box captures the mouse itself; clicks come from its
    // selection notification.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 145, 25);
    FTabStop = true;
    FParentColor = false;
    FItems = new TComboBoxStrings(this);
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TCustomComboBox::~TCustomComboBox() {
    delete FCanvas;
    delete FItems;
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"COMBOBOX");
    Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    switch (FStyle) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
    }
    if (FSorted) Params.Style |= CBS_SORT;
}

// The items held while there was no window go into it, with the selection;
// a text set after the selection stays the edit part's.
void TCustomComboBox::CreateWnd() {
    String text = FText;
    // Sizing the new window (a change of style makes it again) runs resize
    // handlers, which may free this control.
    TFreeGuard guard(this);
    TWinControl::CreateWnd();
    if (guard.Freed()) return;
    SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    std::vector<std::pair<String, LPARAM>> items;
    items.swap(FSaved);
    int32_t index = FSavedIndex;
    FSavedIndex = -1;
    bool recreated = FHasSaved;
    FHasSaved = false;
    for (auto& item : items) {
        LRESULT i = SendMessageW(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
        if (i >= 0) SendMessageW(FHandle, CB_SETITEMDATA, static_cast<WPARAM>(i), item.second);
    }
    if (index >= 0) {
        SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        if (!recreated && !IsListStyle() && text != GetText())
            SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else if (recreated && !IsListStyle()) {
        SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FSavedText.c_str()));
    }
}

void TCustomComboBox::DestroyWnd() {
    if (FHandle) {
        int n = static_cast<int>(SendMessageW(FHandle, CB_GETCOUNT, 0, 0));
        FSaved.clear();
        for (int i = 0; i < n; ++i)
            FSaved.emplace_back(ItemText(FHandle, CB_GETLBTEXTLEN, CB_GETLBTEXT, i),
                                static_cast<LPARAM>(SendMessageW(FHandle, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        FHasSaved = true;
        LRESULT sel = SendMessageW(FHandle, CB_GETCURSEL, 0, 0);
        FSavedIndex = sel < 0 ? -1 : static_cast<int32_t>(sel);
        FSavedText = GetText();
    }
    TWinControl::DestroyWnd();
}

bool TCustomComboBox::WindowGone() const { return !FHandle && ComponentState().Contains(csDestroying); }

// Held items answer as the system's list does (CB_ERR for an item that is
// not there).
TObject* TCustomComboBox::InternalGetObject(int Index) {
    if (!FHandle) {
        if (Index < 0 || Index >= static_cast<int>(FSaved.size()))
            return reinterpret_cast<TObject*>(static_cast<LRESULT>(CB_ERR));
        return reinterpret_cast<TObject*>(FSaved[static_cast<size_t>(Index)].second);
    }
    return reinterpret_cast<TObject*>(SendMessageW(FHandle, CB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TCustomComboBox::InternalSetObject(int Index, TObject* AObject) {
    if (!FHandle) {
        if (Index >= 0 && Index < static_cast<int>(FSaved.size()))
            FSaved[static_cast<size_t>(Index)].second = reinterpret_cast<LPARAM>(AObject);
        return;
    }
    SendMessageW(FHandle, CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

int32_t TCustomComboBox::InsertItem(int32_t Index, const String& S, LPARAM Data) {
    if (!FHandle) return HeldItemInserted(FSaved, FSavedIndex, Index, S, Data);
    LRESULT r = SendMessageW(FHandle, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
    if (Data) SendMessageW(FHandle, CB_SETITEMDATA, static_cast<WPARAM>(r), Data);
    return static_cast<int32_t>(r);
}

void TCustomComboBox::DeleteString(int Index) {
    if (!FHandle) {
        int32_t was = FSavedIndex;
        HeldItemDeleted(FSaved, FSavedIndex, Index);
        // A list-style box shows its selection: with it gone, nothing.
        if (was == Index && IsListStyle()) FText.clear();
        return;
    }
    SendMessageW(FHandle, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TCustomComboBox::ResetContent() {
    if (!FHandle) {
        FSaved.clear();
        FSavedIndex = -1;
        if (IsListStyle()) FText.clear();
        return;
    }
    String text = GetText();
    SendMessageW(FHandle, CB_RESETCONTENT, 0, 0);
    if (!IsListStyle()) SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int32_t TCustomComboBox::GetItemIndex() {
    if (WindowGone()) return -1;
    if (!FHandle) return FSavedIndex;
    LRESULT r = SendMessageW(FHandle, CB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

// As in a list box, an index outside the items selects nothing. Selecting
// shows the item's text in the edit part (nothing for none).
void TCustomComboBox::SetItemIndex(int32_t Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    if (GetItemIndex() == Value) return;
    if (!FHandle) {
        FSavedIndex = Value;
        FText = Value >= 0 ? FSaved[static_cast<size_t>(Value)].first : String();
        return;
    }
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::Clear() {
    SetText(String());
    if (!FHandle) {
        FSaved.clear();
        FSavedIndex = -1;
        return;
    }
    SendMessageW(FHandle, CB_RESETCONTENT, 0, 0);
}

void TCustomComboBox::SelectAll() {
    if (FHandle && !IsListStyle()) SendMessageW(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

bool TCustomComboBox::GetDroppedDown() {
    return FHandle && SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    SendMessageW(GetHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

int32_t TCustomComboBox::GetItemHeight() {
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) return FItemHeight;
    return static_cast<int32_t>(SendMessageW(GetHandle(), CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(int32_t Value) {
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int32_t Value) {
    if (Value < 0) Value = 0;
    FMaxLength = Value;
    if (FHandle) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

HWND TCustomComboBox::GetEditHandle() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(GetHandle(), &info) || IsListStyle()) return nullptr;
    return info.hwndItem;
}

HWND TCustomComboBox::GetListHandle() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(GetHandle(), &info)) return nullptr;
    return info.hwndList;
}

void TCustomComboBox::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

// The system takes the list's height from the height the combo box was last
// given: make that the rows to show plus the closed box, and let the system
// put the box itself back to its own height.
void TCustomComboBox::AdjustDropDown() {
    if (FStyle == csSimple || !FHandle) return;
    int count = std::clamp(FItems->Count(), 1, std::max(FDropDownCount, 1));
    int rowHeight = static_cast<int>(SendMessageW(FHandle, CB_GETITEMHEIGHT, 0, 0));
    RECT wr{};
    GetWindowRect(FHandle, &wr);
    FDroppingDown = true;
    {
        // The new height runs the resize handlers, which may free the box.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FDroppingDown = false;
        });
        SetWindowPos(FHandle, nullptr, 0, 0, wr.right - wr.left, rowHeight * count + (wr.bottom - wr.top) + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count()) {
        String s = FItems->Get(Index);
        FCanvas->TextOut(Rect.Left + 2, Rect.Top, s);
    }
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// What the system combo box reports, as the platform's events: a selection
// by the user sets the text first, then clicks and selects.
void TCustomComboBox::CNCommand(TMessage& Message) {
    switch (HIWORD(Message.WParam)) {
    case CBN_DBLCLK: DblClick(); break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: {
        TFreeGuard guard(this);  // OnDropDown may free the combo box
        DropDown();
        if (!guard.Freed()) AdjustDropDown();
        break;
    }
    case CBN_SELCHANGE: {
        int32_t i = GetItemIndex();
        if (i >= 0) SetText(FItems->Get(i));
        TFreeGuard guard(this);  // OnClick may free the combo box
        Click();
        if (!guard.Freed()) Select();
        break;
    }
    case CBN_CLOSEUP: CloseUp(); break;
    }
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    PaintOwnerDrawnItem(FCanvas, GetFont(), GetBrush(), *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam),
                        [&](int Index, const TRect& Rect, TOwnerDrawState State) {
                            TFreeGuard guard(this);  // OnDrawItem may free the control
                            DrawItem(Index, Rect, State);
                            return !guard.Freed();
                        });
    Message.Result = TRUE;
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    int height = FItemHeight;
    if (FStyle == csOwnerDrawVariable && static_cast<int>(m->itemID) >= 0)
        MeasureItem(static_cast<int>(m->itemID), height);
    m->itemHeight = static_cast<UINT>(std::max(height, 0));
    Message.Result = TRUE;
}

// A list-style combo box has no text of its own: its text is the selected
// item, and setting it selects the item of that text.
void TCustomComboBox::WMSetText(TMessage& Message) {
    if (!IsListStyle()) {
        DefaultHandler(Message);
        return;
    }
    const wchar_t* text = Message.LParam ? reinterpret_cast<const wchar_t*>(Message.LParam) : L"";
    if (!FHandle) {
        int32_t i = *text ? FItems->IndexOf(text) : -1;
        FSavedIndex = i;
        FText = i >= 0 ? FSaved[static_cast<size_t>(i)].first : String();
        Message.Result = TRUE;
        return;
    }
    LRESULT i = *text ? SendMessageW(FHandle, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text))
                      : CB_ERR;
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(i < 0 ? -1 : i), 0);
    Message.Result = TRUE;
}

// Incremental search in a drop-down list: the characters typed within half a
// second of each other form the prefix looked for.
void TCustomComboBox::WMChar(TMessage& Message) {
    wchar_t ch = static_cast<wchar_t>(Message.WParam);
    if (!FAutoComplete || !IsListStyle() || !FHandle || ch < L' ') {
        TWinControl::WndProc(Message);
        return;
    }
    if (!DoKeyMessage(Message)) {
        ch = static_cast<wchar_t>(Message.WParam);
        DWORD now = GetTickCount();
        if (now - FTypedAt > 500) FTyped.clear();
        FTypedAt = now;
        FTyped += ch;
        LRESULT i = SendMessageW(FHandle, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(FTyped.c_str()));
        if (i < 0 && FTyped.size() > 1) {
            // A new first letter starts a new search.
            FTyped = String(1, ch);
            i = SendMessageW(FHandle, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(FTyped.c_str()));
        }
        if (i >= 0 && i != GetItemIndex()) {
            SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            TFreeGuard guard(this);  // OnClick may free the combo box
            Click();
            if (guard.Freed()) return;
            Select();
        }
    }
    Message.Result = 0;
}

void TCustomComboBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    case WM_SETTEXT: WMSetText(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE:
        // The box's height changes for a moment while the list is sized.
        if (FDroppingDown) {
            DefaultHandler(Message);
            return;
        }
        break;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TComboBox) {
    P.Unit(L"StdCtrls");
    P.Prop(L"AutoComplete", &C::GetAutoComplete, &C::SetAutoComplete).Default(true);
    P.Prop(L"Color").Default(clWindow);
    P.Prop(L"DropDownCount", &C::GetDropDownCount, &C::SetDropDownCount).Default(8);
    P.Prop(L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight).Stored(&C::IsItemHeightStored);
    P.Prop(L"ItemIndex", &C::GetItemIndex, &C::SetItemIndex).Default(-1);
    P.Prop(L"Items", &C::GetItems, &C::SetItems);
    P.Prop(L"MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"Sorted", &C::GetSorted, &C::SetSorted).Default(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(csDropDown);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnCloseUp", &C::OnCloseUp);
    P.Prop(L"OnDrawItem", &C::OnDrawItem);
    P.Prop(L"OnDropDown", &C::OnDropDown);
    P.Prop(L"OnMeasureItem", &C::OnMeasureItem);
    P.Prop(L"OnSelect", &C::OnSelect);
}

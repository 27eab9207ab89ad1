// TCustomListBox: the system list box.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TListBoxStrings

// Replacing a line keeps its data and the selection.
void TListBoxStrings::Put(int32_t Index, const String& S) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    int32_t selected = FControl->GetItemIndex();
    LPARAM data = FControl->GetItemData(Index);
    FControl->RemoveItem(Index);
    FControl->InsertItem(Index, S, data);
    FControl->SetItemIndex(selected);
}

// Moves keep each line's whole data (a check list box keeps the state).
void TListBoxStrings::Exchange(int32_t Index1, int32_t Index2) {
    int32_t n = GetCount();
    if (Index1 < 0 || Index1 >= n) ListIndexError(Index1);
    if (Index2 < 0 || Index2 >= n) ListIndexError(Index2);
    if (Index1 == Index2) return;
    BeginUpdate();
    {
        TScopeExit cleanup([&] { EndUpdate(); });
        String s1 = Get(Index1), s2 = Get(Index2);
        LPARAM d1 = FControl->GetItemData(Index1), d2 = FControl->GetItemData(Index2);
        FControl->RemoveItem(Index1);
        FControl->InsertItem(Index1, s2, d2);
        FControl->RemoveItem(Index2);
        FControl->InsertItem(Index2, s1, d1);
    }
}

void TListBoxStrings::Move(int32_t CurIndex, int32_t NewIndex) {
    int32_t n = GetCount();
    if (CurIndex < 0 || CurIndex >= n) ListIndexError(CurIndex);
    if (NewIndex < 0 || NewIndex >= n) ListIndexError(NewIndex);
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    {
        TScopeExit cleanup([&] { EndUpdate(); });
        String s = Get(CurIndex);
        LPARAM d = FControl->GetItemData(CurIndex);
        FControl->RemoveItem(CurIndex);
        FControl->InsertItem(NewIndex, s, d);
    }
}

// ===========================================================================
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
    // Clicks come from the list's selection notification, not the mouse.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, 97);
    FTabStop = true;
    FParentColor = false;
    FItems = new TListBoxStrings(this);
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TCustomListBox::~TCustomListBox() {
    delete FCanvas;
    delete FItems;
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"LISTBOX");
    Params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
    if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (FSorted) Params.Style |= LBS_SORT;
    if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

// The items held while there was no window go into it.
void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    std::vector<std::pair<String, LPARAM>> items;
    items.swap(FSaved);
    int32_t index = FSavedIndex, top = FSavedTop;
    FSavedIndex = -1;
    FSavedTop = 0;
    if (items.empty()) return;
    SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
    for (auto& item : items) {
        LRESULT i = SendMessageW(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
        if (i >= 0) SendMessageW(FHandle, LB_SETITEMDATA, static_cast<WPARAM>(i), item.second);
    }
    SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
    SendMessageW(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TCustomListBox::DestroyWnd() {
    if (FHandle) {
        int n = static_cast<int>(SendMessageW(FHandle, LB_GETCOUNT, 0, 0));
        FSaved.clear();
        for (int i = 0; i < n; ++i)
            FSaved.emplace_back(ItemText(FHandle, LB_GETTEXTLEN, LB_GETTEXT, i), GetItemData(i));
        FSavedIndex = static_cast<int32_t>(SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
        FSavedTop = static_cast<int32_t>(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0));
    }
    TWinControl::DestroyWnd();
}

// Held items answer as the system's list does: LB_ERR for an item that is
// not there, and nothing kept for it.
LPARAM TCustomListBox::GetItemData(int Index) {
    if (!FHandle) {
        if (Index < 0 || Index >= static_cast<int>(FSaved.size())) return LB_ERR;
        return FSaved[static_cast<size_t>(Index)].second;
    }
    return static_cast<LPARAM>(SendMessageW(FHandle, LB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TCustomListBox::SetItemData(int Index, LPARAM Data) {
    if (!FHandle) {
        if (Index >= 0 && Index < static_cast<int>(FSaved.size())) FSaved[static_cast<size_t>(Index)].second = Data;
        return;
    }
    SendMessageW(FHandle, LB_SETITEMDATA, static_cast<WPARAM>(Index), Data);
}

TObject* TCustomListBox::InternalGetObject(int Index) { return reinterpret_cast<TObject*>(GetItemData(Index)); }

void TCustomListBox::InternalSetObject(int Index, TObject* AObject) {
    SetItemData(Index, reinterpret_cast<LPARAM>(AObject));
}

int32_t TCustomListBox::InsertItem(int32_t Index, const String& S, LPARAM Data) {
    if (!FHandle) return HeldItemInserted(FSaved, FSavedIndex, Index, S, Data);
    LRESULT r = SendMessageW(FHandle, LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
    if (Data) SendMessageW(FHandle, LB_SETITEMDATA, static_cast<WPARAM>(r), Data);
    return static_cast<int32_t>(r);
}

void TCustomListBox::RemoveItem(int Index) {
    if (!FHandle) {
        HeldItemDeleted(FSaved, FSavedIndex, Index);
        if (FSavedTop > 0 && FSavedTop >= static_cast<int32_t>(FSaved.size())) --FSavedTop;
        return;
    }
    SendMessageW(FHandle, LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TCustomListBox::DeleteString(int Index) { RemoveItem(Index); }

void TCustomListBox::ResetContent() {
    if (!FHandle) {
        FSaved.clear();
        FSavedIndex = -1;
        FSavedTop = 0;
        return;
    }
    SendMessageW(FHandle, LB_RESETCONTENT, 0, 0);
}

bool TCustomListBox::WindowGone() const { return !FHandle && ComponentState().Contains(csDestroying); }

int32_t TCustomListBox::GetItemIndex() {
    if (WindowGone()) return -1;
    if (!FHandle) return FSavedIndex;
    LRESULT r = SendMessageW(FHandle, LB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

// An index outside the lines selects nothing (the system would keep the old
// selection for some and clear it for others).
void TCustomListBox::SetItemIndex(int32_t Value) {
    if (Value < -1 || Value >= GetCount()) Value = -1;
    if (GetItemIndex() == Value) return;
    if (!FHandle)
        FSavedIndex = Value;
    else
        SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::GetSelected(int32_t Index) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    if (!FHandle) return Index == FSavedIndex;
    return SendMessageW(FHandle, LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

// Held, the top line is the one the window will start at.
int32_t TCustomListBox::GetTopIndex() {
    if (!FHandle) return FSavedTop;
    return static_cast<int32_t>(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int32_t Value) {
    if (GetTopIndex() == Value) return;
    if (!FHandle) {
        if (Value >= 0 && Value < GetCount()) FSavedTop = Value;
        return;
    }
    SendMessageW(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

TRect TCustomListBox::ItemRect(int32_t Index) {
    int32_t count = GetCount();
    RECT r{};
    HWND h = GetHandle();
    if (Index == 0 || (Index > 0 && Index < count)) {
        SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    } else if (Index == count) {
        // Where an item after the last would be.
        SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&r));
        OffsetRect(&r, 0, r.bottom - r.top);
    }
    return r;
}

int32_t TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
    TRect client = GetClientRect();
    if (Pos.X >= client.Left && Pos.X < client.Right && Pos.Y >= client.Top && Pos.Y < client.Bottom) {
        int32_t count = GetCount();
        HWND h = GetHandle();
        for (int32_t i = GetTopIndex(); i < count; ++i) {
            RECT r{};
            SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            if (Pos.X >= r.left && Pos.X < r.right && Pos.Y >= r.top && Pos.Y < r.bottom) return i;
            if (r.top >= client.Bottom) break;
        }
        if (!Existing) return count;
    }
    return -1;
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

int32_t TCustomListBox::GetItemHeight() {
    if (FHandle && FStyle == lbStandard) {
        LRESULT r = SendMessageW(FHandle, LB_GETITEMHEIGHT, 0, 0);
        if (r > 0) return static_cast<int32_t>(r);
    }
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int32_t Value) {
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < GetCount()) {
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (UseRightToLeftReading()) flags |= DT_RTLREADING;
        RECT r = Rect;
        if (UseRightToLeftAlignment())
            r.right -= 2;
        else
            r.left += 2;
        String s = FItems->Get(Index);
        DrawTextW(FCanvas->GetHandle(), s.c_str(), static_cast<int>(s.size()), &r, flags);
    }
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::CNCommand(TMessage& Message) {
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE:
        Changed();
        Click();
        break;
    case LBN_DBLCLK: DblClick(); break;
    }
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
    PaintOwnerDrawnItem(FCanvas, GetFont(), GetBrush(), *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam),
                        [&](int Index, const TRect& Rect, TOwnerDrawState State) {
                            TFreeGuard guard(this);  // OnDrawItem may free the control
                            DrawItem(Index, Rect, State);
                            return !guard.Freed();
                        });
    Message.Result = TRUE;
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    int height = FItemHeight;
    if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(m->itemID), height);
    m->itemHeight = static_cast<UINT>(std::max(height, 0));
    Message.Result = TRUE;
}

// A list that drags automatically still selects on the press: the list
// handles the press first and the drag begins once the mouse moves by the
// drag threshold.
void TCustomListBox::WMLButtonDown(TMessage& Message) {
    ControlState.Include(csLButtonDown);
    WMMouseButtonDown(Message, mbLeft, Message.Msg == WM_LBUTTONDBLCLK);
    if (GetDragMode() != dmAutomatic || !FHandle) return;
    // The list finishes its click (the selection and its notification, which
    // some lists send only when the button goes up) before the drag takes
    // the mouse from it.
    if (GetCapture() == FHandle) {
        TMessage up{WM_LBUTTONUP, 0, Message.LParam, 0};
        DefaultHandler(up);
    }
    BeginDrag(false);
}

void TCustomListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetDragMode() == dmAutomatic && !Dragging() && !GetDragObject()) {
            WMLButtonDown(Message);
            return;
        }
        break;
    case CN_COMMAND: CNCommand(Message); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TCustomListBox) {
    P.Unit(L"StdCtrls");
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsSingle);
    P.Prop(L"Color").Default(clWindow);
    P.Prop(L"IntegralHeight", &C::GetIntegralHeight, &C::SetIntegralHeight).Default(false);
    P.Prop(L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight).Stored(&C::IsItemHeightStored);
    P.Prop(L"Items", &C::GetItems, &C::SetItems);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"Sorted", &C::GetSorted, &C::SetSorted).Default(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(lbStandard);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"OnDrawItem", &C::OnDrawItem);
    P.Prop(L"OnMeasureItem", &C::OnMeasureItem);
}

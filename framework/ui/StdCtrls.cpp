#include "StdCtrls.h"

#include "Forms.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// The height of one line of text in Font, measured on the screen.
int FontTextHeight(TFont* Font, const wchar_t* Sample = L"0") {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->GetHandle());
    SIZE s{};
    GetTextExtentPoint32W(dc, Sample, static_cast<int>(wcslen(Sample)), &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s.cy;
}

[[noreturn]] void ListIndexError(int32_t Index) {
    throw EStringListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
}

[[noreturn]] void InsertFailed() { throw EOutOfResources(L"Out of system resources"); }

// The text of item Index of a list box or combo box window.
String ItemText(HWND Wnd, UINT LenMsg, UINT TextMsg, int32_t Index) {
    LRESULT len = SendMessageW(Wnd, LenMsg, static_cast<WPARAM>(Index), 0);
    if (len < 0) ListIndexError(Index);
    String s(static_cast<size_t>(len) + 1, L'\0');
    LRESULT n = SendMessageW(Wnd, TextMsg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    if (n < 0) ListIndexError(Index);
    s.resize(static_cast<size_t>(std::min(n, len)));
    return s;
}

// An owner-drawn item of a list box or combo box: the control's font and
// brush on its canvas, the selection's colours for a selected item, then
// the control's DrawItem (a blank for the empty list's focus), then the
// focus frame.
template <class TDrawItem>
void PaintOwnerDrawnItem(TCanvas* Canvas, TFont* Font, TBrush* Brush, const DRAWITEMSTRUCT& d, TDrawItem DrawItem) {
    TOwnerDrawState state = OwnerDrawStateFromItemState(d.itemState);
    int index = static_cast<int>(d.itemID);
    Canvas->SetHandle(d.hDC);
    TScopeExit release([&] { Canvas->SetHandle(nullptr); });
    Canvas->SetFont(Font);
    Canvas->SetBrush(Brush);
    if (index >= 0 && state.Contains(odSelected)) {
        Canvas->GetBrush()->SetColor(clHighlight);
        Canvas->GetFont()->SetColor(clHighlightText);
    }
    if (index >= 0)
        DrawItem(index, TRect(d.rcItem), state);
    else
        Canvas->FillRect(d.rcItem);
    if (state.Contains(odFocused)) DrawFocusRect(d.hDC, &d.rcItem);
}

}  // namespace

PTypeInfo TypeInfoTLeftRight() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TLeftRight", TypeInfo<TAlignment>(), taLeftJustify, taRightJustify);
    return info;
}

// ===========================================================================
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csOpaque);
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 65, 17);
    FAutoSize = true;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl == Value) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (GetTransparent() == Value) return;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

UINT TCustomLabel::TextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    switch (FAlignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    }
    return flags;
}

void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    String text = GetLabelText();
    // An empty caption (or a lone accelerator mark) still measures one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == L"&"))) text += L' ';
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
    FCanvas->SetFont(GetFont());
    HDC dc = FCanvas->GetHandle();
    RECT r = Rect;
    int len = static_cast<int>(text.size());
    if (!GetEnabled() && !(Flags & DT_CALCRECT)) {
        OffsetRect(&r, 1, 1);
        FCanvas->GetFont()->SetColor(clBtnHighlight);
        dc = FCanvas->GetHandle();
        DrawTextW(dc, text.c_str(), len, &r, Flags);
        OffsetRect(&r, -1, -1);
        FCanvas->GetFont()->SetColor(clBtnShadow);
        dc = FCanvas->GetHandle();
        DrawTextW(dc, text.c_str(), len, &r, Flags);
    } else {
        DrawTextW(dc, text.c_str(), len, &r, Flags);
    }
    Rect = r;
}

void TCustomLabel::Paint() {
    TRect r = GetClientRect();
    if (!GetTransparent()) {
        FCanvas->GetBrush()->SetStyle(bsSolid);
        FCanvas->GetBrush()->SetColor(GetColor());
        FCanvas->FillRect(r);
    }
    FCanvas->GetBrush()->SetStyle(bsClear);
    UINT flags = TextFlags();
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        int dy = FLayout == tlBottom ? FHeight - calc.Bottom : (FHeight - calc.Bottom) / 2;
        r.Top += dy;
        r.Bottom += dy;
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = GetClientRect();
    HDC dc = GetDC(nullptr);
    FCanvas->SetHandle(dc);
    {
        TScopeExit cleanup([&] {
            FCanvas->SetHandle(nullptr);
            ReleaseDC(nullptr, dc);
        });
        DoDrawText(r, TextFlags() | DT_CALCRECT);
    }
    int x = FLeft;
    TAlignment a = FAlignment;
    if (UseRightToLeftAlignment()) a = a == taLeftJustify ? taRightJustify : a == taRightJustify ? taLeftJustify : a;
    if (a == taRightJustify) x += FWidth - r.Right;
    SetBounds(x, FTop, r.Right, r.Bottom);
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
    if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
    }
}

void TCustomLabel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        Invalidate();
        AdjustBounds();
        return;
    case CM_FONTCHANGED:
        TGraphicControl::WndProc(Message);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    }
    TGraphicControl::WndProc(Message);
}

T_PUBLISHED(TLabel) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"FocusControl", &C::GetFocusControl, &C::SetFocusControl);
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(tlTop);
    P.Prop(L"ShowAccelChar", &C::GetShowAccelChar, &C::SetShowAccelChar).Default(true);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"WordWrap", &C::GetWordWrap, &C::SetWordWrap).Default(false);
}

// ===========================================================================
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 25);
    FTabStop = true;
    FParentColor = false;
    FAutoSize = true;
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TCustomEdit::CreateWnd() {
    FCreating = true;
    {
        TScopeExit cleanup([&] { FCreating = false; });
        TWinControl::CreateWnd();
    }
    SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    SendMessageW(FHandle, EM_SETMODIFY, FModified ? TRUE : FALSE, 0);
    if (FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::DestroyWnd() {
    FModified = GetModified();
    TWinControl::DestroyWnd();
}

void TCustomEdit::AdjustHeight() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FFont->GetHandle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetHeight(tm.tmHeight + GetSystemMetrics(SM_CYBORDER) * (FCtl3D ? 8 : 6));
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int32_t Value) {
    if (Value < 0) Value = 0;
    FMaxLength = Value;
    if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

bool TCustomEdit::GetModified() {
    if (!FHandle) return FModified;
    return SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value) {
    FModified = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, Value ? TRUE : FALSE, 0);
}

int32_t TCustomEdit::GetSelStart() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int32_t>(start);
}

void TCustomEdit::SetSelStart(int32_t Value) {
    SendMessageW(GetHandle(), EM_SETSEL, static_cast<WPARAM>(Value), static_cast<LPARAM>(Value));
}

int32_t TCustomEdit::GetSelLength() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int32_t>(end) - static_cast<int32_t>(start);
}

void TCustomEdit::SetSelLength(int32_t Value) {
    DWORD start = 0, end = 0;
    HWND h = GetHandle();
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(h, EM_SETSEL, start, static_cast<LPARAM>(static_cast<int32_t>(start) + Value));
    SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::GetSelText() {
    DWORD start = 0, end = 0;
    SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    String text = GetText();
    if (start >= text.size() || end <= start) return String();
    return text.substr(start, std::min<size_t>(end, text.size()) - start);
}

void TCustomEdit::SetSelText(const String& Value) {
    SendMessageW(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() {
    if (FHandle) SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::ClearSelection() {
    SendMessageW(GetHandle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TCustomEdit::CNCommand(TMessage& Message) {
    if (HIWORD(Message.WParam) == EN_CHANGE && !FCreating) Change();
}

// A multi-line edit does not report text set by the program (no EN_CHANGE
// for WM_SETTEXT), and an edit without a window has nobody to report it:
// those changes are announced here.
void TCustomEdit::CMTextChanged(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (!FHandle || (GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE)) Change();
}

void TCustomEdit::CMEnter(TMessage& Message) {
    if (FAutoSelect && !ControlState.Contains(csLButtonDown) && FHandle &&
        !(GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::WndProc(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (FHandle && FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TEdit) {
    P.Unit(L"StdCtrls");
    P.Prop(L"AutoSelect", &C::GetAutoSelect, &C::SetAutoSelect).Default(true);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsSingle);
    P.Prop(L"Color").Default(clWindow);
    P.Prop(L"HideSelection", &C::GetHideSelection, &C::SetHideSelection).Default(true);
    P.Prop(L"MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly).Default(false);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"OnChange", &C::OnChange);
}

// ===========================================================================
// TListControlStrings

template <class L, class M>
int32_t TListControlStrings<L, M>::GetCount() const {
    if (FControl->WindowGone()) return 0;
    return static_cast<int32_t>(SendMessageW(FControl->GetHandle(), M::GetCount, 0, 0));
}

template <class L, class M>
String TListControlStrings<L, M>::Get(int32_t Index) const {
    if (FControl->WindowGone()) ListIndexError(Index);
    return ItemText(FControl->GetHandle(), M::GetTextLen, M::GetText, Index);
}

template <class L, class M>
TObject* TListControlStrings<L, M>::GetObject(int32_t Index) const {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    return FControl->InternalGetObject(Index);
}

template <class L, class M>
void TListControlStrings<L, M>::PutObject(int32_t Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    FControl->InternalSetObject(Index, AObject);
}

template <class L, class M>
int32_t TListControlStrings<L, M>::Add(const String& S) {
    LRESULT r = SendMessageW(FControl->GetHandle(), M::AddString, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
    return static_cast<int32_t>(r);
}

template <class L, class M>
void TListControlStrings<L, M>::Insert(int32_t Index, const String& S) {
    if (Index < 0 || Index > GetCount()) ListIndexError(Index);
    LRESULT r = SendMessageW(FControl->GetHandle(), M::InsertString, static_cast<WPARAM>(Index),
                             reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
}

template <class L, class M>
void TListControlStrings<L, M>::Delete(int32_t Index) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    FControl->DeleteString(Index);
}

template <class L, class M>
void TListControlStrings<L, M>::Clear() {
    if (!FControl->WindowGone()) FControl->ResetContent();
}

template <class L, class M>
int32_t TListControlStrings<L, M>::IndexOf(const String& S) const {
    if (FControl->WindowGone()) return -1;
    LRESULT r = SendMessageW(FControl->GetHandle(), M::FindStringExact, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(S.c_str()));
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

template <class L, class M>
void TListControlStrings<L, M>::SetUpdateState(bool Updating) {
    HWND h = FControl->GetHandle();
    SendMessageW(h, WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    if (!Updating) InvalidateRect(h, nullptr, TRUE);
}

template class TListControlStrings<TCustomListBox, TListBoxMessages>;
template class TListControlStrings<TCustomComboBox, TComboBoxMessages>;

// ===========================================================================
// TListBoxStrings

// Replacing a line keeps its data and the selection.
void TListBoxStrings::Put(int32_t Index, const String& S) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    int32_t selected = FControl->GetItemIndex();
    LPARAM data = FControl->GetItemData(Index);
    SendMessageW(FControl->GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    LRESULT r = SendMessageW(FControl->GetHandle(), LB_INSERTSTRING, static_cast<WPARAM>(Index),
                             reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
    FControl->SetItemData(static_cast<int>(r), data);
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
        HWND h = FControl->GetHandle();
        SendMessageW(h, LB_DELETESTRING, static_cast<WPARAM>(Index1), 0);
        SendMessageW(h, LB_INSERTSTRING, static_cast<WPARAM>(Index1), reinterpret_cast<LPARAM>(s2.c_str()));
        FControl->SetItemData(Index1, d2);
        SendMessageW(h, LB_DELETESTRING, static_cast<WPARAM>(Index2), 0);
        SendMessageW(h, LB_INSERTSTRING, static_cast<WPARAM>(Index2), reinterpret_cast<LPARAM>(s1.c_str()));
        FControl->SetItemData(Index2, d1);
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
        HWND h = FControl->GetHandle();
        SendMessageW(h, LB_DELETESTRING, static_cast<WPARAM>(CurIndex), 0);
        SendMessageW(h, LB_INSERTSTRING, static_cast<WPARAM>(NewIndex), reinterpret_cast<LPARAM>(s.c_str()));
        FControl->SetItemData(NewIndex, d);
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

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (!FHasSaved) return;
    FHasSaved = false;
    std::vector<std::pair<String, LPARAM>> items;
    items.swap(FSaved);
    SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
    for (auto& item : items) {
        LRESULT i = SendMessageW(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
        if (i >= 0) SendMessageW(FHandle, LB_SETITEMDATA, static_cast<WPARAM>(i), item.second);
    }
    SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
    SendMessageW(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(FSavedTop), 0);
    SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(FSavedIndex), 0);
}

void TCustomListBox::DestroyWnd() {
    if (FHandle) {
        int n = static_cast<int>(SendMessageW(FHandle, LB_GETCOUNT, 0, 0));
        FSaved.clear();
        for (int i = 0; i < n; ++i)
            FSaved.emplace_back(ItemText(FHandle, LB_GETTEXTLEN, LB_GETTEXT, i), GetItemData(i));
        FHasSaved = true;
        FSavedIndex = static_cast<int32_t>(SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
        FSavedTop = static_cast<int32_t>(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0));
    }
    TWinControl::DestroyWnd();
}

LPARAM TCustomListBox::GetItemData(int Index) {
    return static_cast<LPARAM>(SendMessageW(GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TCustomListBox::SetItemData(int Index, LPARAM Data) {
    SendMessageW(GetHandle(), LB_SETITEMDATA, static_cast<WPARAM>(Index), Data);
}

TObject* TCustomListBox::InternalGetObject(int Index) { return reinterpret_cast<TObject*>(GetItemData(Index)); }

void TCustomListBox::InternalSetObject(int Index, TObject* AObject) {
    SetItemData(Index, reinterpret_cast<LPARAM>(AObject));
}

void TCustomListBox::DeleteString(int Index) {
    SendMessageW(GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TCustomListBox::ResetContent() {
    SendMessageW(GetHandle(), LB_RESETCONTENT, 0, 0);
}

bool TCustomListBox::WindowGone() const { return !FHandle && ComponentState().Contains(csDestroying); }

int32_t TCustomListBox::GetItemIndex() {
    if (WindowGone()) return -1;
    LRESULT r = SendMessageW(GetHandle(), LB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

// An index outside the lines selects nothing (the system would keep the old
// selection for some and clear it for others).
void TCustomListBox::SetItemIndex(int32_t Value) {
    if (Value < -1 || Value >= GetCount()) Value = -1;
    if (GetItemIndex() != Value) SendMessageW(GetHandle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::GetSelected(int32_t Index) {
    if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
    return SendMessageW(GetHandle(), LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

int32_t TCustomListBox::GetTopIndex() {
    return static_cast<int32_t>(SendMessageW(GetHandle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int32_t Value) {
    if (GetTopIndex() != Value) SendMessageW(GetHandle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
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
                        [&](int Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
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

void TCustomComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (!FHasSaved) return;
    FHasSaved = false;
    std::vector<std::pair<String, LPARAM>> items;
    items.swap(FSaved);
    for (auto& item : items) {
        LRESULT i = SendMessageW(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
        if (i >= 0) SendMessageW(FHandle, CB_SETITEMDATA, static_cast<WPARAM>(i), item.second);
    }
    if (FSavedIndex >= 0)
        SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FSavedIndex), 0);
    else if (!IsListStyle())
        SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FSavedText.c_str()));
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

TObject* TCustomComboBox::InternalGetObject(int Index) {
    return reinterpret_cast<TObject*>(SendMessageW(GetHandle(), CB_GETITEMDATA, static_cast<WPARAM>(Index), 0));
}

void TCustomComboBox::InternalSetObject(int Index, TObject* AObject) {
    SendMessageW(GetHandle(), CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

void TCustomComboBox::DeleteString(int Index) {
    SendMessageW(GetHandle(), CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TCustomComboBox::ResetContent() {
    HWND h = GetHandle();
    String text = GetText();
    SendMessageW(h, CB_RESETCONTENT, 0, 0);
    if (!IsListStyle()) SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int32_t TCustomComboBox::GetItemIndex() {
    if (WindowGone()) return -1;
    LRESULT r = SendMessageW(GetHandle(), CB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

// As in a list box, an index outside the items selects nothing.
void TCustomComboBox::SetItemIndex(int32_t Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    if (GetItemIndex() != Value) SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::Clear() {
    SetText(String());
    SendMessageW(GetHandle(), CB_RESETCONTENT, 0, 0);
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
        TScopeExit cleanup([&] { FDroppingDown = false; });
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
    case CBN_DROPDOWN:
        DropDown();
        AdjustDropDown();
        break;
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
                        [&](int Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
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
    if (!FHandle || !IsListStyle()) {
        DefaultHandler(Message);
        return;
    }
    const wchar_t* text = Message.LParam ? reinterpret_cast<const wchar_t*>(Message.LParam) : L"";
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

// ===========================================================================
// TButtonControl, TButton, TCustomCheckBox

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    // Clicks come from the button's notification, not from the mouse.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FTabStop = true;
}

void TButtonControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
}

TBasicActionLinkClass TButtonControl::GetActionLinkClass() { return ActionLinkClassOf<TButtonActionLink>(); }

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    TWinControl::ActionChange(Sender, CheckDefaults);
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a || (CheckDefaults && GetChecked())) return;
    bool saved = FClicksDisabled;
    FClicksDisabled = true;
    {
        TScopeExit cleanup([&] { FClicksDisabled = saved; });
        SetChecked(a->GetChecked());
    }
}

void TButtonActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    FButtonClient = dynamic_cast<TButtonControl*>(AClient);
}

bool TButtonActionLink::IsCheckedLinked() {
    return Shows(FButtonClient, &TButtonControl::GetChecked, &TCustomAction::GetChecked);
}

void TButtonActionLink::SetChecked(bool Value) {
    if (!IsCheckedLinked()) return;
    bool saved = FButtonClient->FClicksDisabled;
    FButtonClient->FClicksDisabled = true;
    {
        TScopeExit cleanup([&] { FButtonClient->FClicksDisabled = saved; });
        FButtonClient->SetChecked(Value);
    }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    FColor = clBtnFace;
    FParentColor = false;
    FBrush->SetColor(clBtnFace);
}

void TButton::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    FActive = FDefault;
}

void TButton::SetButtonStyle(bool ADefault) {
    if (!FHandle) return;
    LONG_PTR style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & 0xF) != style)
        SendMessageW(FHandle, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!FHandle) return;
    if (TCustomForm* f = GetParentForm(this))
        f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(f->GetActiveControl()));
    else {
        FActive = Value;
        SetButtonStyle(Value);
    }
}

void TButton::Click() {
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// Enter clicks the active button (the default one, or the focused one),
// Esc the cancel button; neither with a modifier held.
void TButton::CMDialogKey(TMessage& Message) {
    TWMKey key(Message);
    if (((key.CharCode() == VK_RETURN && FActive) || (key.CharCode() == VK_ESCAPE && FCancel)) &&
        KeyDataToShiftState(key.KeyData()).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
    TCMFocusChanged m(Message);
    if (TWinControl* sender = m.Sender(); sender && dynamic_cast<TButton*>(sender))
        FActive = sender == this;
    else
        FActive = FDefault;
    SetButtonStyle(FActive);
    TButtonControl::WndProc(Message);
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) Click();
        return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    }
    TButtonControl::WndProc(Message);
}

T_PUBLISHED(TButton) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Cancel", &C::GetCancel, &C::SetCancel).Default(false);
    P.Prop(L"Default", &C::GetDefault, &C::SetDefault).Default(false);
    P.Prop(L"ModalResult", &C::GetModalResult, &C::SetModalResult).Default(0);
    P.Prop(L"TabStop").Default(true);
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    // The framework keeps the state; the button only shows it.
    Params.Style |= BS_3STATE;
    TAlignment a = FAlignment;
    if (UseRightToLeftAlignment()) a = a == taLeftJustify ? taRightJustify : taLeftJustify;
    if (a == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
    TButtonControl::CreateWnd();
    SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
    if (Value == taCenter) Value = taRightJustify;
    if (FAlignment == Value) return;
    FAlignment = Value;
    RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (FHandle) SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
    if (!ClicksDisabled()) Click();
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        SetFocus();
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
}

void TCustomCheckBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) Toggle();
        return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    }
    TButtonControl::WndProc(Message);
}

T_PUBLISHED(TCheckBox) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Type(TypeInfoTLeftRight()).Default(taRightJustify);
    P.Prop(L"AllowGrayed", &C::GetAllowGrayed, &C::SetAllowGrayed).Default(false);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(cbUnchecked);
    P.Prop(L"TabStop").Default(true);
}

// ===========================================================================
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                 csReplicatable, csParentBackground};
    SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// Children sit below the caption and inside the frame.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Rect.Top += FontTextHeight(GetFont());
    int inset = FCtl3D ? 2 : 1;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = FCanvas;
    c->SetFont(GetFont());
    int h = c->TextHeight(L"0");
    TRect r(0, h / 2 - 1, FWidth, FHeight);
    if (FCtl3D) {
        r.Left += 1;
        r.Top += 1;
        c->GetBrush()->SetColor(clBtnHighlight);
        c->FrameRect(r);
        r = TRect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
        c->GetBrush()->SetColor(clBtnShadow);
    } else {
        c->GetBrush()->SetColor(clWindowFrame);
    }
    c->FrameRect(r);
    String text = GetText();
    if (text.empty()) return;
    UINT flags = DT_SINGLELINE;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    RECT t{8, 0, 0, h};
    HDC dc = c->GetHandle();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, flags | DT_CALCRECT);
    if (UseRightToLeftAlignment()) OffsetRect(&t, FWidth - 16 - t.right, 0);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(t);
    SetBkMode(c->GetHandle(), TRANSPARENT);
    DrawTextW(c->GetHandle(), text.c_str(), static_cast<int>(text.size()), &t, flags);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        SelectFirst();
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomGroupBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_TEXTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        Realign();
        return;
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    }
    TCustomControl::WndProc(Message);
}

// ===========================================================================
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"SCROLLBAR");
    Params.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollInfo();
}

void TScrollBar::UpdateScrollInfo() {
    if (!FHandle) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = FMin;
    si.nMax = FMax;
    si.nPage = static_cast<UINT>(std::max(FPageSize, 0));
    si.nPos = FPosition;
    SetScrollInfo(FHandle, SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
    if (AMax < AMin || AMax < FPageSize) throw EInvalidOperation(L"Scroll bar property out of range");
    APosition = std::clamp(APosition, AMin, AMax);
    bool changed = FPosition != APosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    UpdateScrollInfo();
    if (changed) Change();
}

void TScrollBar::SetPageSize(int32_t Value) {
    if (Value < 0) Value = 0;
    if (FPageSize == Value) return;
    FPageSize = Value;
    UpdateScrollInfo();
}

void TScrollBar::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message) {
    auto code = static_cast<TScrollCode>(LOWORD(Message.WParam));
    int pos = FPosition;
    switch (code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scPosition:
    case scTrack: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (FHandle && GetScrollInfo(FHandle, SB_CTL, &si)) pos = si.nTrackPos;
        break;
    }
    case scTop: pos = FMin; break;
    case scBottom: pos = FMax; break;
    case scEndScroll: break;
    }
    pos = std::clamp(pos, FMin, FMax);
    Scroll(code, pos);
    SetPosition(pos);
    Message.Result = 0;
}

void TScrollBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL: DoScroll(Message); return;
    }
    TWinControl::WndProc(Message);
}

T_PUBLISHED(TScrollBar) {
    P.Unit(L"StdCtrls");
    P.Prop(L"Kind", &C::GetKind, &C::SetKind).Default(sbHorizontal);
    P.Prop(L"LargeChange", &C::GetLargeChange, &C::SetLargeChange).Default(1);
    P.Prop(L"Max", &C::GetMax, &C::SetMax).Default(100);
    P.Prop(L"Min", &C::GetMin, &C::SetMin).Default(0);
    P.Prop(L"PageSize", &C::GetPageSize, &C::SetPageSize).Default(0);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(0);
    P.Prop(L"SmallChange", &C::GetSmallChange, &C::SetSmallChange).Default(1);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnScroll", &C::OnScroll);
}

// ---------------------------------------------------------------------------

#include "CheckLst.h"

#include <algorithm>

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckListBox::~TCheckListBox() = default;

// Every line is drawn here: a plain list becomes an owner-drawn one of fixed
// height.
void TCheckListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    if (!(Params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) Params.Style |= LBS_OWNERDRAWFIXED;
}

void TCheckListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    ResetItemHeight();
}

// A plain check list's lines are as high as the text or the box.
void TCheckListBox::ResetItemHeight() {
    if (!FHandle || GetStyle() != lbStandard) return;
    int textHeight = TTextMeasure(GetFont()).TextExtent(L"Ag").cy;
    SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, std::max<int>(textHeight, CheckSize));
}

TCheckListBox::ItemData* TCheckListBox::FindData(int Index) {
    return reinterpret_cast<ItemData*>(GetItemData(Index));
}

TCheckListBox::ItemData* TCheckListBox::Data(int Index) {
    ItemData* d = FindData(Index);
    if (!d) {
        FData.push_back(std::make_unique<ItemData>());
        d = FData.back().get();
        SetItemData(Index, reinterpret_cast<LPARAM>(d));
    }
    return d;
}

void TCheckListBox::CheckIndex(int Index) {
    if (Index < 0 || Index >= GetCount())
        throw EStringListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
}

TObject* TCheckListBox::InternalGetObject(int Index) {
    ItemData* d = FindData(Index);
    return d ? d->Object : nullptr;
}

void TCheckListBox::InternalSetObject(int Index, TObject* AObject) { Data(Index)->Object = AObject; }

void TCheckListBox::DeleteString(int Index) {
    ItemData* d = FindData(Index);
    TCustomListBox::DeleteString(Index);
    if (d)
        FData.erase(std::find_if(FData.begin(), FData.end(), [d](const auto& p) { return p.get() == d; }));
}

void TCheckListBox::ResetContent() {
    TCustomListBox::ResetContent();
    FData.clear();
}

TCheckBoxState TCheckListBox::GetState(int Index) {
    CheckIndex(Index);
    ItemData* d = FindData(Index);
    return d ? d->State : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    CheckIndex(Index);
    ItemData* d = Data(Index);
    if (d->State == Value) return;
    d->State = Value;
    InvalidateItem(Index);
}

bool TCheckListBox::GetItemEnabled(int Index) {
    CheckIndex(Index);
    ItemData* d = FindData(Index);
    return !d || d->Enabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
    CheckIndex(Index);
    ItemData* d = Data(Index);
    if (d->Enabled == Value) return;
    d->Enabled = Value;
    InvalidateItem(Index);
}

void TCheckListBox::InvalidateItem(int Index) {
    if (!FHandle) return;
    RECT r = ItemRect(Index);
    InvalidateRect(FHandle, &r, FALSE);
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::ToggleClickCheck(int Index) {
    if (Index < 0 || Index >= GetCount() || !GetItemEnabled(Index)) return;
    TCheckBoxState state = GetState(Index);
    switch (state) {
    case cbUnchecked: state = FAllowGrayed ? cbGrayed : cbChecked; break;
    case cbChecked: state = cbUnchecked; break;
    case cbGrayed: state = cbChecked; break;
    }
    SetState(Index, state);
    ClickCheck();
}

void TCheckListBox::DrawCheck(const TRect& R, TCheckBoxState AState, bool AEnabled) {
    HDC dc = FCanvas->GetHandle();
    RECT area = R;
    HBRUSH back = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(GetColor())));
    FillRect(dc, &area, back);
    DeleteObject(back);
    RECT box;
    box.left = R.Left + (R.Width() - CheckSize) / 2;
    box.top = R.Top + (R.Height() - CheckSize) / 2;
    box.right = box.left + CheckSize;
    box.bottom = box.top + CheckSize;
    UINT state = DFCS_BUTTONCHECK;
    if (AState == cbChecked) state = DFCS_BUTTONCHECK | DFCS_CHECKED;
    if (AState == cbGrayed) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!AEnabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
}

// The line's rectangle arrives without the box's room (see CN_DRAWITEM):
// the box is drawn to its left, the text by the list.
void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Index < GetCount()) {
        bool enabled = GetEnabled() && GetItemEnabled(Index);
        TRect box = Rect;
        if (UseRightToLeftAlignment()) {
            box.Left = Rect.Right;
            box.Right = box.Left + GetCheckWidth();
        } else {
            box.Right = Rect.Left;
            box.Left = box.Right - GetCheckWidth();
        }
        DrawCheck(box, GetState(Index), enabled);
        if (!enabled) FCanvas->GetFont()->SetColor(clGrayText);
    }
    TCustomListBox::DrawItem(Index, Rect, State);
}

void TCheckListBox::KeyPress(wchar_t& Key) {
    if (Key == L' ') ToggleClickCheck(GetItemIndex());
    TCustomListBox::KeyPress(Key);
}

void TCheckListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_DRAWITEM: {
        if (GetCount() == 0) return;
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (UseRightToLeftAlignment())
            d->rcItem.right -= GetCheckWidth();
        else
            d->rcItem.left += GetCheckWidth();
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The list selects the line first; a press on its box moves the box
        // on. The second press of a double click is a press like the first:
        // two quick clicks on a box move it on twice.
        TCustomListBox::WndProc(Message);
        if (!FHandle) return;
        if (CanFocus() && GetFocus() != FHandle) ::SetFocus(FHandle);
        TPoint p = LParamToPoint(Message.LParam);
        int index = ItemAtPos(p, true);
        if (index < 0 || !GetItemEnabled(index)) return;
        TRect r = ItemRect(index);
        bool onBox = UseRightToLeftAlignment() ? r.Right - p.X <= GetCheckWidth() : p.X - r.Left < GetCheckWidth();
        if (onBox) ToggleClickCheck(index);
        return;
    }
    case CM_FONTCHANGED:
        TCustomListBox::WndProc(Message);
        ResetItemHeight();
        return;
    }
    TCustomListBox::WndProc(Message);
}

T_PUBLISHED(TCheckListBox) {
    P.Unit(L"CheckLst");
    P.Prop(L"AllowGrayed", &C::GetAllowGrayed, &C::SetAllowGrayed).Default(false);
    P.Prop(L"OnClickCheck", &C::OnClickCheck);
}

// The string list of list boxes and combo boxes: kept in the control's
// window, or held by the control while it has none.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TListControlStrings

template <class L, class M>
int32_t TListControlStrings<L, M>::GetCount() const {
    if (FControl->WindowGone()) return 0;
    if (!FControl->HandleAllocated()) return static_cast<int32_t>(FControl->FSaved.size());
    return static_cast<int32_t>(SendMessageW(FControl->GetHandle(), M::GetCount, 0, 0));
}

template <class L, class M>
String TListControlStrings<L, M>::Get(int32_t Index) const {
    if (FControl->WindowGone()) ListIndexError(Index);
    if (!FControl->HandleAllocated()) {
        if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
        return FControl->FSaved[static_cast<size_t>(Index)].first;
    }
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

// A sorted list takes its order from the system, so adding to one makes the
// window.
template <class L, class M>
int32_t TListControlStrings<L, M>::Add(const String& S) {
    if (!FControl->HandleAllocated() && !FControl->GetSorted()) return FControl->InsertItem(GetCount(), S);
    LRESULT r = SendMessageW(FControl->GetHandle(), M::AddString, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (r < 0) InsertFailed();
    return static_cast<int32_t>(r);
}

template <class L, class M>
void TListControlStrings<L, M>::Insert(int32_t Index, const String& S) {
    if (Index < 0 || Index > GetCount()) ListIndexError(Index);
    FControl->InsertItem(Index, S);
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

// As the system's exact search: the first item equal to S, case ignored.
template <class L, class M>
int32_t TListControlStrings<L, M>::IndexOf(const String& S) const {
    if (FControl->WindowGone()) return -1;
    if (!FControl->HandleAllocated()) {
        const auto& items = FControl->FSaved;
        for (size_t i = 0; i < items.size(); ++i)
            if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, S.c_str(), static_cast<int>(S.size()),
                               items[i].first.c_str(), static_cast<int>(items[i].first.size())) == CSTR_EQUAL)
                return static_cast<int32_t>(i);
        return -1;
    }
    LRESULT r = SendMessageW(FControl->GetHandle(), M::FindStringExact, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(S.c_str()));
    return r < 0 ? -1 : static_cast<int32_t>(r);
}

// Held items have nothing to redraw.
template <class L, class M>
void TListControlStrings<L, M>::SetUpdateState(bool Updating) {
    if (!FControl->HandleAllocated()) return;
    HWND h = FControl->GetHandle();
    SendMessageW(h, WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    if (!Updating) InvalidateRect(h, nullptr, TRUE);
}

template class TListControlStrings<TCustomListBox, TListBoxMessages>;

template class TListControlStrings<TCustomComboBox, TComboBoxMessages>;

namespace stdctrlsinternal {

// What a held list does to its selection when item Index goes: a selection
// after it moves up with its item, the selected item itself takes the
// selection with it (as the system's lists do).
void HeldItemDeleted(std::vector<std::pair<String, LPARAM>>& Items, int32_t& Selected, int32_t Index) {
    Items.erase(Items.begin() + Index);
    if (Selected == Index)
        Selected = -1;
    else if (Selected > Index)
        --Selected;
}

int32_t HeldItemInserted(std::vector<std::pair<String, LPARAM>>& Items, int32_t& Selected, int32_t Index,
                         const String& S, LPARAM Data) {
    Items.insert(Items.begin() + Index, {S, Data});
    if (Selected >= Index) ++Selected;
    return Index;
}

}  // namespace stdctrlsinternal

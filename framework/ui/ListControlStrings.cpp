// The string list of list boxes and combo boxes, kept in the control's window.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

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

// What the files of the StdCtrls unit share (one file per class); not for
// other units.
#pragma once

#include "StdCtrls.h"

#include "Forms.h"

#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace stdctrlsinternal {
// The height of one line of text in Font, measured on the screen.
inline int FontTextHeight(TFont* Font, const wchar_t* Sample = L"0") {
    return TTextMeasure(Font).TextExtent(Sample).cy;
}

[[noreturn]] inline void ListIndexError(int32_t Index) {
    throw EStringListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
}

[[noreturn]] inline void InsertFailed() { throw EOutOfResources(L"Out of system resources"); }

// The text of item Index of a list box or combo box window.
inline String ItemText(HWND Wnd, UINT LenMsg, UINT TextMsg, int32_t Index) {
    LRESULT len = SendMessageW(Wnd, LenMsg, static_cast<WPARAM>(Index), 0);
    if (len < 0) ListIndexError(Index);
    String s(static_cast<size_t>(len) + 1, L'\0');
    LRESULT n = SendMessageW(Wnd, TextMsg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    if (n < 0) ListIndexError(Index);
    s.resize(static_cast<size_t>(std::min(n, len)));
    return s;
}

// A list control's held items (while it has no window) losing or gaining
// item Index, with its selection following as the system's lists do.
void HeldItemDeleted(std::vector<std::pair<String, LPARAM>>& Items, int32_t& Selected, int32_t Index);
int32_t HeldItemInserted(std::vector<std::pair<String, LPARAM>>& Items, int32_t& Selected, int32_t Index,
                         const String& S, LPARAM Data);

// An owner-drawn item of a list box or combo box: the control's font and
// brush on its canvas, the selection's colours for a selected item, then
// the control's DrawItem (a blank for the empty list's focus), then the
// focus frame. DrawItem answers whether the control lives: its OnDrawItem
// may free it, and its canvas with it.
template <class TDrawItem>
void PaintOwnerDrawnItem(TCanvas* Canvas, TFont* Font, TBrush* Brush, const DRAWITEMSTRUCT& d, TDrawItem DrawItem) {
    TOwnerDrawState state = OwnerDrawStateFromItemState(d.itemState);
    int index = static_cast<int>(d.itemID);
    Canvas->SetHandle(d.hDC);
    bool lives = true;
    TScopeExit release([&] {
        if (lives) Canvas->SetHandle(nullptr);
    });
    Canvas->SetFont(Font);
    Canvas->SetBrush(Brush);
    if (index >= 0 && state.Contains(odSelected)) {
        Canvas->GetBrush()->SetColor(clHighlight);
        Canvas->GetFont()->SetColor(clHighlightText);
    }
    if (index >= 0)
        lives = DrawItem(index, TRect(d.rcItem), state);
    else
        Canvas->FillRect(d.rcItem);
    if (state.Contains(odFocused)) DrawFocusRect(d.hDC, &d.rcItem);
}
}  // namespace stdctrlsinternal

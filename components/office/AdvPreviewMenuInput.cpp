// The menu panel's interactive half: hot and pressed rows, keys, the mouse
// with its hover delay, click routing, key tips and the class-library pop-up
// of a right entry with its message-filter hook.
#include "AdvPreviewMenu.h"
#include "ThreadMessageHooks.h"

#include <algorithm>
#include <cwctype>


namespace {

bool Inside(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }
bool IsNoRect(const TRect& R) { return R.Left == -1 && R.Top == -1 && R.Right == -1 && R.Bottom == -1; }
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
String Upper(String S) {
    for (wchar_t& c : S) c = static_cast<wchar_t>(std::towupper(c));
    return S;
}
String HotkeyText(const String& Text) {
    wchar_t c = GetHotkey(Text);
    return c ? String(1, c) : String();
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection primitives

void TAdvPreviewMenuPanel::SetItemHot(int Index) {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    if (FItemHot != Index && FItemHot >= 0) {
        int old = FItemHot;
        FItemHot = -1;
        InvalidateItem(old);
    }
    if (Index >= 0 && Index < items->Count() && items->GetItem(Index)->GetEnabled() && items->GetItem(Index)->GetVisible()) {
        FItemHot = Index;
        DrawItem(Index, false);
        bool hasSub = items->GetItem(Index)->GetSubItems()->Count() > 0;
        if (hasSub) {
            if (FMouseSetHot) {
                FMouseItemHot = Index;
                FMouseTimer->SetEnabled(false);
                FMouseTimer->SetEnabled(true);
            } else {
                SetSubMenuItem(Index);
            }
        } else if (FMouseSetHot) {
            FMouseItemHot = -1;
            if (!FMouseTimer->GetEnabled()) FMouseTimer->SetEnabled(true);
        } else {
            SetSubMenuItem(-1);
        }
    } else {
        SetSubMenuItem(-1);
    }
}

void TAdvPreviewMenuPanel::MouseTimerTick(TObject*) {
    FMouseTimer->SetEnabled(false);
    if (!FAdvPreviewMenu) return;
    POINT p;
    GetCursorPos(&p);
    TPoint c = ScreenToClient(TPoint(p.x, p.y));
    int i = ItemAtPos(c.X, c.Y);
    if (FMouseItemHot >= FAdvPreviewMenu->FMenuItems->Count()) return;
    if (i == FMouseItemHot)
        SetSubMenuItem(FMouseItemHot);
    else
        SetItemHot(i);
}

void TAdvPreviewMenuPanel::SetSubMenuItem(int Index) {
    if (!FAdvPreviewMenu || Index == FSubMenuItem || FSubMenuItem >= FAdvPreviewMenu->FMenuItems->Count()) return;
    FSubMenuItem = Index;
    FSubMenuItemHot = FSubMenuItemDown = -1;
    UpdateSubMenuItemHeight();
    ResetSubMenuScroller();
    if (HandleAllocated()) DrawRightFrame(GetCanvas(), true);
}

void TAdvPreviewMenuPanel::SetSubItemHot(int Index) {
    if (!FAdvPreviewMenu) return;
    if (FSubMenuItemHot >= 0) {
        int old = FSubMenuItemHot;
        FSubMenuItemHot = -1;
        DrawSubItem(old, true);
    }
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return;
    TAdvPreviewSubMenuItem* e = items->GetItem(Index);
    if (!e->GetEnabled() || !e->GetVisible()) return;
    FSubMenuItemHot = Index;
    DrawSubItem(Index, false);
    if (e->GetSubMenu()) ShowSubMenuPopup(Index);
}

void TAdvPreviewMenuPanel::SetButtonHot(int Index) {
    if (Index == FButtonHot || Index >= ButtonCount()) return;
    FButtonHot = Index;
    if (Index >= 0) {
        TAdvGlowButton* b = GetButton(Index);
        if (b->CanFocus()) b->SetFocus();
    }
}

// ---------------------------------------------------------------------------
// Walkers

// A row made hot by a key has no part under the mouse: the split parts the
// mouse last lit would draw a plain row with a split border.
void TAdvPreviewMenuPanel::SetItemHotByKey(int Index) {
    if (Index != FItemHot) FButtonPartHot = FDropDownPartHot = false;
    FMouseSetHot = false;
    SetItemHot(Index);
}

void TAdvPreviewMenuPanel::SelectNextItem() {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    int n = items->Count();
    for (int k = 1; k <= n; ++k) {
        int i = ((FItemHot < 0 ? -1 : FItemHot) + k) % n;
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            SetItemHotByKey(i);
            return;
        }
    }
}

void TAdvPreviewMenuPanel::SelectPreviousItem() {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    int n = items->Count();
    int start = FItemHot < 0 ? n : FItemHot;
    for (int k = 1; k <= n; ++k) {
        int i = ((start - k) % n + n) % n;
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            SetItemHotByKey(i);
            return;
        }
    }
}

void TAdvPreviewMenuPanel::SelectLastItem() {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    for (int i = items->Count() - 1; i >= 0; --i)
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            SetItemHotByKey(i);
            return;
        }
}

void TAdvPreviewMenuPanel::SelectNextSubItem() {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    int n = items->Count();
    for (int k = 1; k <= n; ++k) {
        int i = ((FSubMenuItemHot < 0 ? -1 : FSubMenuItemHot) + k) % n;
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            EnsureSubItemVisible(i);
            SetSubItemHot(i);
            return;
        }
    }
}

void TAdvPreviewMenuPanel::SelectPreviousSubItem() {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    int n = items->Count();
    int start = FSubMenuItemHot < 0 ? n : FSubMenuItemHot;
    for (int k = 1; k <= n; ++k) {
        int i = ((start - k) % n + n) % n;
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            EnsureSubItemVisible(i);
            SetSubItemHot(i);
            return;
        }
    }
}

void TAdvPreviewMenuPanel::SelectLastSubItem() {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    for (int i = items->Count() - 1; i >= 0; --i)
        if (items->GetItem(i)->GetEnabled() && items->GetItem(i)->GetVisible()) {
            EnsureSubItemVisible(i);
            SetSubItemHot(i);
            return;
        }
}

void TAdvPreviewMenuPanel::SelectNextButton() {
    int n = ButtonCount();
    int start = FButtonHot < 0 ? n - 1 : FButtonHot + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        TAdvGlowButton* b = GetButton(i);
        if (b->GetEnabled() && b->GetVisible()) {
            SetButtonHot(i);
            return;
        }
    }
}

void TAdvPreviewMenuPanel::SelectFirstButton() {
    for (int i = 0; i < ButtonCount(); ++i) {
        TAdvGlowButton* b = GetButton(i);
        if (b->GetEnabled() && b->GetVisible()) {
            SetButtonHot(i);
            return;
        }
    }
}

namespace {
template <class Items>
int FirstKept(Items* items, bool SkipDisabled, bool SkipInvisible, bool FromEnd) {
    int n = items->Count();
    for (int k = 0; k < n; ++k) {
        int i = FromEnd ? n - 1 - k : k;
        auto* e = items->GetItem(i);
        if (SkipDisabled && !e->GetEnabled()) continue;
        if (SkipInvisible && !e->GetVisible()) continue;
        return i;
    }
    return -1;
}
}  // namespace

bool TAdvPreviewMenuPanel::IsFirstItem(int Index, bool SkipDisabled, bool SkipInvisible) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return false;
    return FirstKept(FAdvPreviewMenu->FMenuItems, SkipDisabled, SkipInvisible, false) == Index;
}
bool TAdvPreviewMenuPanel::IsLastItem(int Index, bool SkipDisabled, bool SkipInvisible) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return false;
    return FirstKept(FAdvPreviewMenu->FMenuItems, SkipDisabled, SkipInvisible, true) == Index;
}
bool TAdvPreviewMenuPanel::IsFirstSubItem(int Index, bool SkipDisabled, bool SkipInvisible) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return false;
    return FirstKept(items, SkipDisabled, SkipInvisible, false) == Index;
}
bool TAdvPreviewMenuPanel::IsLastSubItem(int Index, bool SkipDisabled, bool SkipInvisible) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return false;
    return FirstKept(items, SkipDisabled, SkipInvisible, true) == Index;
}
bool TAdvPreviewMenuPanel::IsFirstButton(int Index, bool SkipDisabled, bool SkipInvisible) {
    if (Index < 0 || Index >= ButtonCount()) return false;
    for (int i = 0; i < ButtonCount(); ++i) {
        TAdvGlowButton* b = GetButton(i);
        if (SkipDisabled && !b->GetEnabled()) continue;
        if (SkipInvisible && !b->GetVisible()) continue;
        return i == Index;
    }
    return false;
}

int TAdvPreviewMenuPanel::ItemAtPos(int X, int Y) {
    if (!FAdvPreviewMenu || !Inside(FLeftFrameRect, X, Y)) return -1;
    for (int i = 0; i < FAdvPreviewMenu->FMenuItems->Count(); ++i) {
        TRect r = GetItemRect(i);
        if (!IsNoRect(r) && Inside(r, X, Y)) return i;
    }
    return -1;
}

int TAdvPreviewMenuPanel::SubItemAtPos(int X, int Y) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || !Inside(FRightFrameRect, X, Y)) return -1;
    TRect up = GetScrollUpRect(), down = GetScrollDownRect();
    if ((!IsNoRect(up) && Inside(up, X, Y)) || (!IsNoRect(down) && Inside(down, X, Y))) return -1;
    for (int i = 0; i < items->Count(); ++i) {
        TRect r = GetSubItemRect(i);
        if (!IsNoRect(r) && Inside(r, X, Y)) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Click routing: the menu hides first, then the events fire. A handler may
// free the menu and this panel, so nothing is touched after one that did.

void TAdvPreviewMenuPanel::HideMenu() {
    if (FAdvPreviewMenu) FAdvPreviewMenu->HideMenu();
}

void TAdvPreviewMenuPanel::ItemClick(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenu* menu = FAdvPreviewMenu;
    TAdvPreviewMenuItem* item = menu->FMenuItems->GetItem(Index);
    if (!item->GetEnabled()) return;
    // An item with sub-items runs only when it can itself be selected.
    if (item->GetSubItems()->Count() > 0 && !item->GetCanSelect()) return;
    TFreeGuard self(this), owner(menu);
    menu->HideMenu();
    if (owner.Freed()) return;
    if (!self.Freed()) FItemIndex = Index;
    item->Click();
    if (owner.Freed()) return;
    if (menu->OnMenuItemClick) menu->OnMenuItemClick(menu, Index);
}

void TAdvPreviewMenuPanel::SubItemClick(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return;
    TAdvPreviewSubMenuItem* e = items->GetItem(Index);
    if (e->GetSubMenu() || !e->GetEnabled()) return;
    TAdvPreviewMenu* menu = FAdvPreviewMenu;
    int item = FSubMenuItem;
    TFreeGuard owner(menu);
    menu->HideMenu();
    if (owner.Freed()) return;
    e->Click();
    if (owner.Freed()) return;
    if (menu->OnSubMenuItemClick) menu->OnSubMenuItemClick(menu, item, Index);
}

void TAdvPreviewMenuPanel::ButtonClick(TObject* Sender) {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenu* menu = FAdvPreviewMenu;
    auto it = std::find(FButtonList.begin(), FButtonList.end(), Sender);
    int index = it == FButtonList.end() ? -1 : static_cast<int>(it - FButtonList.begin());
    TFreeGuard owner(menu);
    menu->HideMenu();
    if (owner.Freed() || index < 0 || index >= menu->FButtons->Count()) return;
    TButtonCollectionItem* entry = menu->FButtons->GetItem(index);
    if (entry->OnClick) {
        entry->OnClick(menu, entry);
        if (owner.Freed()) return;
    }
    if (menu->OnButtonClick) menu->OnButtonClick(menu, index);
}

void TAdvPreviewMenuPanel::ButtonInternalClick(TObject* Sender) {
    auto* b = dynamic_cast<TAdvGlowButton*>(Sender);
    if (b && b->GetAction() && b->GetAction()->GetOnExecute()) HideMenu();
}

void TAdvPreviewMenuPanel::ButtonKeyPress(TObject*, wchar_t&) {}

void TAdvPreviewMenuPanel::ButtonKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) HideMenu();
}

void TAdvPreviewMenuPanel::ButtonMouseEnter(TObject*) {
    FMouseSetHot = true;
    SetItemHot(-1);
    FMouseSetHot = false;
    SetSubMenuItem(-1);
}

// ---------------------------------------------------------------------------
// Keys

void TAdvPreviewMenuPanel::KeyDown(uint16_t& Key, TShiftState Shift) {
    TFreeGuard guard(this);
    TAdvCustomPreviewMenuPanel::KeyDown(Key, Shift);
    if (guard.Freed() || !FAdvPreviewMenu) return;
    if (Key >= VK_LEFT && Key <= VK_DOWN) {
        if (FShortCutItemHintShowing) HideShortCutHints();
        HideSubItemShortCutHints();
        // The right column is drawn anew, without the tips it may show.
        if (HandleAllocated()) DrawRightFrame(GetCanvas(), true);
    }
    FMouseSetHot = false;
    TAdvPreviewSubMenuItems* subs = GetCurrentSubItems();
    bool subHot = subs && FSubMenuItemHot >= 0 && FSubMenuItemHot < subs->Count();
    switch (Key) {
    case VK_TAB:
        if (ShiftDown()) {
            if (subHot) {
                if (IsFirstSubItem(FSubMenuItemHot, true, true)) {
                    SetSubItemHot(-1);
                    SelectLastItem();
                } else {
                    SelectPreviousSubItem();
                }
            } else if (IsFirstItem(FItemHot, true, true)) {
                SelectFirstButton();
            } else {
                SelectPreviousItem();
            }
        } else if (subHot) {
            if (IsLastSubItem(FSubMenuItemHot, true, true) && ButtonCount() > 0) {
                SetSubItemHot(-1);
                SelectNextButton();
            } else {
                SelectNextSubItem();
            }
        } else if (FButtonHot >= 0) {
            if (IsFirstButton(FButtonHot, true, true)) {
                if (CanFocus()) SetFocus();
                SetButtonHot(-1);
                SelectNextItem();
            } else {
                SelectNextButton();
            }
        } else if (FItemHot < 0) {
            SelectNextItem();
        } else if (IsLastItem(FItemHot, true, true)) {
            SelectNextSubItem();
        } else {
            SelectNextItem();
        }
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (subHot)
            SubItemClick(FSubMenuItemHot);
        else if (FItemHot >= 0)
            ItemClick(FItemHot);
        break;
    case VK_SHIFT:
        break;
    case VK_ESCAPE:
        HideMenu();
        break;
    case VK_LEFT:
        if (subHot) SetSubItemHot(-1);
        break;
    case VK_UP:
        if (subHot)
            SelectPreviousSubItem();
        else
            SelectPreviousItem();
        break;
    case VK_RIGHT:
        if (FItemHot >= 0)
            SelectNextSubItem();
        else
            SelectNextItem();
        break;
    case VK_DOWN:
        if (subHot)
            SelectNextSubItem();
        else
            SelectNextItem();
        break;
    default:
        ShortCutKey(Key);
        break;
    }
}

void TAdvPreviewMenuPanel::ShortCutKey(uint16_t Key) {
    if (!FShortCutItemHintShowing && !FShortCutSubMenuItemHintShowing) return;
    FShortCutChars += static_cast<wchar_t>(Key);
    const String typed = Upper(FShortCutChars);
    bool handled = false;
    int count = 0;
    TAdvPreviewMenu* menu = FAdvPreviewMenu;
    if (FShortCutItemHintShowing) {
        TAdvPreviewMenuItems* items = menu->FMenuItems;
        for (int i = 0; i < items->Count(); ++i) {
            TAdvPreviewMenuItem* item = items->GetItem(i);
            String t = !item->GetShortCutHint().empty() ? item->GetShortCutHint() : HotkeyText(item->GetCaption());
            t = Upper(t);
            if (!t.empty() && t == typed) {
                HideShortCutHints();
                ItemClick(i);
                return;
            }
            if (!t.empty()) {
                if (t.rfind(typed, 0) != 0)
                    HideItemShortCutHint(i);
                else
                    handled = true;
            }
            if (item->FShortCutHintShowing) ++count;
            if (item->GetSubItems()->Count() > 0) {
                String s = Upper(item->GetShortCutSubItemsHint());
                if (!s.empty() && s == typed) {
                    HideShortCutHints();
                    SetItemHotByKey(i);
                    SetSubItemHot(0);
                    ShowSubItemShortCutHints();
                    return;
                }
                if (!s.empty()) {
                    if (s.rfind(typed, 0) != 0)
                        HideItemSubItemsShortCutHint(i);
                    else
                        handled = true;
                }
                if (item->FShortCutSubItemHintShowing) ++count;
            }
        }
        if (count == 0) FShortCutItemHintShowing = false;
    } else if (TAdvPreviewSubMenuItems* items = GetCurrentSubItems(); items && items->Count() > FSubMenuItemHot) {
        for (int i = 0; i < items->Count(); ++i) {
            TAdvPreviewSubMenuItem* e = items->GetItem(i);
            String t = Upper(!e->GetShortCutHint().empty() ? e->GetShortCutHint() : HotkeyText(e->GetTitle()));
            if (!t.empty() && t == typed) {
                HideSubItemShortCutHints();
                SubItemClick(i);
                return;
            }
            if (!t.empty()) {
                if (t.rfind(typed, 0) != 0)
                    HideSubItemShortCutHint(i);
                else
                    handled = true;
            }
            if (e->FShortCutHintShowing) ++count;
        }
        if (count == 0) FShortCutSubMenuItemHintShowing = false;
    }
    if (!handled) MessageBeep(0);
}

// ---------------------------------------------------------------------------
// Key tips

void TAdvPreviewMenuPanel::ShowShortCutHints() {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    FShortCutItemHintShowing = items->Count() > 0;
    for (int i = 0; i < items->Count(); ++i) {
        ShowItemShortCutHint(i);
        ShowItemSubItemsShortCutHint(i);
    }
    FShortCutChars.clear();
    if (FItemHot < 0) SelectNextItem();
}

void TAdvPreviewMenuPanel::HideShortCutHints() {
    if (!FAdvPreviewMenu) return;
    for (int i = 0; i < FAdvPreviewMenu->FMenuItems->Count(); ++i) {
        HideItemShortCutHint(i);
        HideItemSubItemsShortCutHint(i);
    }
    FShortCutItemHintShowing = false;
}

void TAdvPreviewMenuPanel::ShowItemShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(Index);
    String t = !item->GetShortCutHint().empty() ? item->GetShortCutHint() : HotkeyText(item->GetCaption());
    if (t.empty() || (item->GetSubItems()->Count() > 0 && !item->GetCanSelect())) return;
    item->FShortCutHintShowing = true;
    if (HandleAllocated()) DrawItemShortCutHint(Index);
}

void TAdvPreviewMenuPanel::HideItemShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    FAdvPreviewMenu->FMenuItems->GetItem(Index)->FShortCutHintShowing = false;
    InvalidateItem(Index);
}

void TAdvPreviewMenuPanel::ShowItemSubItemsShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(Index);
    if (item->GetShortCutSubItemsHint().empty() || !(item->GetSubItems()->Count() > 0 || item->GetCanSelect())) return;
    item->FShortCutSubItemHintShowing = true;
    if (HandleAllocated()) DrawItemSubItemsShortCutHint(Index);
}

void TAdvPreviewMenuPanel::HideItemSubItemsShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(Index);
    if (item->GetShortCutSubItemsHint().empty()) return;
    item->FShortCutSubItemHintShowing = false;
    // The tip box goes with the row's next paint.
    InvalidateItem(Index);
}

void TAdvPreviewMenuPanel::ShowSubItemShortCutHints() {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    FShortCutSubMenuItemHintShowing = items->Count() > 0;
    for (int i = 0; i < items->Count(); ++i) ShowSubItemShortCutHint(i);
    FShortCutChars.clear();
}

void TAdvPreviewMenuPanel::HideSubItemShortCutHints() {
    if (!FShortCutSubMenuItemHintShowing) return;
    FShortCutSubMenuItemHintShowing = false;
    if (TAdvPreviewSubMenuItems* items = GetCurrentSubItems())
        for (int i = 0; i < items->Count(); ++i) HideSubItemShortCutHint(i);
}

void TAdvPreviewMenuPanel::ShowSubItemShortCutHint(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return;
    TAdvPreviewSubMenuItem* e = items->GetItem(Index);
    String t = !e->GetShortCutHint().empty() ? e->GetShortCutHint() : HotkeyText(e->GetTitle());
    if (t.empty()) return;
    e->FShortCutHintShowing = true;
    if (HandleAllocated()) DrawSubItemShortCutHint(Index);
}

void TAdvPreviewMenuPanel::HideSubItemShortCutHint(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return;
    items->GetItem(Index)->FShortCutHintShowing = false;
    TRect r = GetSubItemRect(Index);
    if (!IsNoRect(r) && HandleAllocated()) {
        RECT rr = r;
        InvalidateRect(GetHandle(), &rr, TRUE);
    }
}

// ---------------------------------------------------------------------------
// Mouse

void TAdvPreviewMenuPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomPreviewMenuPanel::MouseMove(Shift, X, Y);
    if (guard.Freed() || !FAdvPreviewMenu) return;
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    int i = ItemAtPos(X, Y);
    // 1. The parts of a split item.
    if (i >= 0 && Inside(GetFrameRect(), X, Y)) {
        TAdvPreviewMenuItem* item = items->GetItem(i);
        bool split = item->GetSubItems()->Count() > 0 && item->GetCanSelect() && item->GetEnabled();
        if (split) {
            if (Inside(GetItemDropDownRect(i), X, Y)) {
                if (!FDropDownPartHot) {
                    FDropDownPartHot = true;
                    FButtonPartHot = false;
                    InvalidateItem(i);
                }
            } else if (!FButtonPartHot || (FDropDownPartHot && !FShortCutItemHintShowing)) {
                FButtonPartHot = true;
                FDropDownPartHot = false;
                InvalidateItem(i);
            }
        } else if (FButtonPartHot || FDropDownPartHot) {
            FButtonPartHot = FDropDownPartHot = false;
            InvalidateItem(i);
        }
    }
    // The hot item follows the mouse; over the sub-menu column the open item stays hot.
    if (i != FItemHot) {
        if (i >= 0) {
            if (Shift.Contains(ssLeft) && items->GetItem(i)->GetEnabled()) FItemDown = i;
            FMouseSetHot = true;
            SetItemHot(i);
            FMouseSetHot = false;
            FOfficeHint->Assign(items->GetItem(i)->GetOfficeHint());
            Application->CancelHint();
        } else if (Inside(FRightFrameRect, X, Y) && FSubMenuItem >= 0) {
            FMouseTimer->SetEnabled(false);
            if (FItemHot != FSubMenuItem) {
                FDropDownPartHot = true;
                FMouseSetHot = false;
                SetItemHot(FSubMenuItem);
            }
        } else if (i < 0 && FItemHot >= 0) {
            TAdvPreviewMenuItem* hot = items->GetItem(FItemHot);
            bool hasSub = hot->GetSubItems()->Count() > 0;
            if (!hasSub || (Inside(FRightFrameRect, X, Y) && FItemHot != FSubMenuItem)) {
                FMouseSetHot = true;
                SetItemHot(-1);
                FMouseSetHot = false;
            }
        }
    }
    if (guard.Freed()) return;
    // The hot sub-menu item follows the mouse.
    int j = SubItemAtPos(X, Y);
    if (j != FSubMenuItemHot) {
        TAdvPreviewSubMenuItems* subs = GetCurrentSubItems();
        if (Shift.Contains(ssLeft) && j >= 0 && subs->GetItem(j)->GetEnabled()) FSubMenuItemDown = j;
        SetSubItemHot(j);
        if (guard.Freed()) return;
        if (subs && j >= 0 && j < subs->Count()) {
            FOfficeHint->Assign(subs->GetItem(j)->GetOfficeHint());
            Application->CancelHint();
        }
    }
    // The sub-menu's scroll buttons go hot and back.
    if (FSubMenuScroller->GetVisible()) {
        TRect up = GetScrollUpRect(), down = GetScrollDownRect();
        bool inUp = !IsNoRect(up) && Inside(up, X, Y), inDown = !IsNoRect(down) && Inside(down, X, Y);
        if (inUp && !FSubMenuScollUpHot) {
            FSubMenuScollUpHot = true;
            FSubMenuScollUpDown = Shift.Contains(ssLeft);
            DrawScrollUpButton();
        } else if (inDown && !FSubMenuScollDownHot) {
            FSubMenuScollDownHot = true;
            FSubMenuScollDownDown = Shift.Contains(ssLeft);
            DrawScrollDownButton();
        }
        if (!inUp && (FSubMenuScollUpHot || FSubMenuScollUpDown)) {
            FSubMenuScollUpHot = FSubMenuScollUpDown = false;
            DrawScrollUpButton();
        }
        if (!inDown && (FSubMenuScollDownHot || FSubMenuScollDownDown)) {
            FSubMenuScollDownHot = FSubMenuScollDownDown = false;
            DrawScrollDownButton();
        }
    }
    // Off every item the hint has nothing to show.
    if (FItemHot < 0 && FSubMenuItemHot < 0 &&
        (!FOfficeHint->GetTitle().empty() || FOfficeHint->GetNotes()->Count() > 0)) {
        TAdvHintInfo empty;
        FOfficeHint->Assign(&empty);
    }
}

void TAdvPreviewMenuPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomPreviewMenuPanel::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || !FAdvPreviewMenu) return;
    // The press that opened a sub-menu item only makes it hot.
    if (FInternalClick) {
        int j = SubItemAtPos(X, Y);
        if (j >= 0) SetSubItemHot(j);
        if (!guard.Freed()) FInternalClick = false;
        return;
    }
    // A press on an item.
    bool unhandled = true;
    int i = ItemAtPos(X, Y);
    if (i >= 0) {
        unhandled = false;
        if (FAdvPreviewMenu->FMenuItems->GetItem(i)->GetEnabled()) {
            FItemDown = i;
            DrawItem(i, false);
        }
    }
    // A press on a sub-menu item.
    int j = SubItemAtPos(X, Y);
    TAdvPreviewSubMenuItems* subs = GetCurrentSubItems();
    if (j >= 0 && subs->GetItem(j)->GetEnabled()) {
        FSubMenuItemDown = j;
        DrawSubItem(j, false);
        unhandled = false;
    }
    // A press on a sub-menu scroll button.
    if (FSubMenuScroller->GetVisible()) {
        TRect up = GetScrollUpRect(), down = GetScrollDownRect();
        if (!IsNoRect(up) && Inside(up, X, Y)) {
            FSubMenuScollUpDown = true;
            DrawScrollUpButton();
            unhandled = false;
        } else if (!IsNoRect(down) && Inside(down, X, Y)) {
            FSubMenuScollDownDown = true;
            DrawScrollDownButton();
            unhandled = false;
        }
    }
    // A press marked to be ignored counts as handled; one on the application
    // button's place (top left) closes the menu.
    if (FIgnoreMouseDown) {
        FIgnoreMouseDown = false;
        unhandled = false;
    } else if (Inside(TRect(0, 1, 55, 24), X, Y)) {
        HideMenu();
        return;
    }
    // A press on nothing leaves no item hot and closes the sub-menu.
    if (unhandled) {
        FMouseSetHot = true;
        SetItemHot(-1);
        FMouseSetHot = false;
        SetSubMenuItem(-1);
    }
}

void TAdvPreviewMenuPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomPreviewMenuPanel::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || !FAdvPreviewMenu) return;
    // The release that ends an internal click does nothing more.
    if (FInternalClick) {
        FInternalClick = false;
        return;
    }
    // An item clicks, unless released on its drop-down part.
    if (FItemDown >= 0) {
        int d = FItemDown;
        FItemDown = -1;
        InvalidateItem(d);
        TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(d);
        bool split = item->GetSubItems()->Count() > 0 && item->GetCanSelect();
        if (!(split && Inside(GetItemDropDownRect(d), X, Y))) {
            ItemClick(d);
            if (guard.Freed()) return;
        }
    }
    // A sub-menu item clicks.
    if (FSubMenuItemDown >= 0) {
        int d = FSubMenuItemDown;
        FSubMenuItemDown = -1;
        DrawSubItem(d, true);
        SubItemClick(d);
        if (guard.Freed()) return;
    }
    // A sub-menu scroll button scrolls.
    if (FSubMenuScroller->GetVisible()) {
        TRect up = GetScrollUpRect(), down = GetScrollDownRect();
        if (!IsNoRect(up) && Inside(up, X, Y) && FSubMenuScollUpDown) {
            FSubMenuScollUpDown = false;
            DrawScrollUpButton();
            ScrollSubMenuUp();
        } else if (!IsNoRect(down) && Inside(down, X, Y) && FSubMenuScollDownDown) {
            FSubMenuScollDownDown = false;
            DrawScrollDownButton();
            ScrollSubMenuDown();
        }
    }
}

void TAdvPreviewMenuPanel::CMMouseLeave(TMessage&) {
    if (!FAdvPreviewMenu) return;
    if (!FShowingPopupMenu) {
        FButtonPartHot = FDropDownPartHot = false;
        FItemDown = -1;
        if (FItemHot >= 0 && FItemHot < FAdvPreviewMenu->FMenuItems->Count() &&
            FAdvPreviewMenu->FMenuItems->GetItem(FItemHot)->GetSubItems()->Count() == 0) {
            FMouseSetHot = false;
            SetItemHot(-1);
        }
    }
    if (!FSubMenuPopup) {
        FSubMenuItemDown = -1;
        SetSubItemHot(-1);
    }
}

void TAdvPreviewMenuPanel::CMDialogChar(TMessage& Message) {
    if (!FAdvPreviewMenu) return;
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    TAdvPreviewSubMenuItems* subs = GetCurrentSubItems();
    if (subs && FSubMenuItemHot >= 0 && FSubMenuItemHot < subs->Count()) {
        for (int j = 0; j < subs->Count(); ++j) {
            TAdvPreviewSubMenuItem* e = subs->GetItem(j);
            if (!IsAccel(key, e->GetTitle())) continue;
            if (e->GetEnabled()) {
                Message.Result = 1;
                SubItemClick(j);
            }
            return;
        }
        return;
    }
    TAdvPreviewMenuItems* items = FAdvPreviewMenu->FMenuItems;
    for (int i = 0; i < items->Count(); ++i) {
        TAdvPreviewMenuItem* item = items->GetItem(i);
        if (!IsAccel(key, item->GetCaption())) continue;
        if (!item->GetEnabled()) return;
        Message.Result = 1;
        if (item->GetSubItems()->Count() == 0 || item->GetCanSelect()) {
            ItemClick(i);
        } else {
            SetItemHotByKey(i);
        }
        return;
    }
}

void TAdvPreviewMenuPanel::CMFocusChanged(TMessage& Message) {
    if (FAdvPreviewMenu && dynamic_cast<TAdvPreviewMenuPanel*>(reinterpret_cast<TObject*>(Message.LParam))) {
        SetButtonHot(-1);
        SetSubItemHot(-1);
        if (ShiftDown())
            SelectLastSubItem();
        else if (FAdvPreviewMenu->FMenuShowing)
            SelectNextItem();
    }
}

void TAdvPreviewMenuPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSELEAVE: {
        TFreeGuard guard(this);
        TAdvCustomPreviewMenuPanel::WndProc(Message);
        if (!guard.Freed()) CMMouseLeave(Message);
        return;
    }
    case CM_DIALOGCHAR: {
        TFreeGuard guard(this);
        TAdvCustomPreviewMenuPanel::WndProc(Message);
        if (!guard.Freed()) CMDialogChar(Message);
        return;
    }
    case CM_FOCUSCHANGED: {
        TFreeGuard guard(this);
        CMFocusChanged(Message);
        if (!guard.Freed()) TAdvCustomPreviewMenuPanel::WndProc(Message);
        return;
    }
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    default:
        TAdvCustomPreviewMenuPanel::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// The class-library pop-up of a right entry

void TAdvPreviewMenuPanel::SubMenuPopupMessage(int Code, WPARAM, MSG& Msg, LRESULT NextResult) {
    // A message a later hook took is not the pop-up's to act on.
    if (NextResult != 0 || Code != MSGF_MENU) return;
    if (!FPopupDownPosted) {
        FPopupDownPosted = true;
        PostMessageW(Msg.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    }
    if (Msg.message == WM_KEYDOWN) {
        MenuKeyDown(LOWORD(Msg.wParam));
    } else if (Msg.message == WM_MOUSEMOVE && (Msg.pt.x != FPopupLastPos.x || Msg.pt.y != FPopupLastPos.y)) {
        FPopupLastPos = Msg.pt;
        MenuMouseMove(Msg.pt.x, Msg.pt.y);
    }
}

void TAdvPreviewMenuPanel::ShowSubMenuPopup(int Index) {
    CloseSubMenuPopup();
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count() || Index != FSubMenuItemHot) return;
    TPopupMenu* popup = items->GetItem(Index)->GetSubMenu();
    if (!popup) return;
    FSubMenuPopup = popup;
    FShowingPopupMenu = true;
    FPopupDownPosted = false;
    GetCursorPos(&FPopupLastPos);
    AddMessageHookReceiver(mhMessageFilter, this, TMessageHookEvent(),
                           TMessageHookAfterEvent(this, &TAdvPreviewMenuPanel::SubMenuPopupMessage));
    TFreeGuard guard(this);
    {
        TScopeExit cleanup([&] {
            if (guard.Freed()) return;
            RemoveMessageHookReceiver(mhMessageFilter, this);
            FShowingPopupMenu = false;
            FSubMenuPopup = nullptr;
        });
        TRect r = GetSubItemRect(Index);
        TPoint p = ClientToScreen(TPoint(r.Right, r.Top));
        FPopupOverlapRect = GetPopupOverlapRect(popup, p);
        popup->Popup(p.X, p.Y);
    }
    if (guard.Freed()) return;
    if (FInternalHideSubMenuPopup)
        FInternalHideSubMenuPopup = false;
    else if (!FInternalClick)
        HideMenu();
}

TRect TAdvPreviewMenuPanel::GetPopupOverlapRect(TPopupMenu* Menu, TPoint& P) {
    int w = 0;
    TMenuItem* items = Menu->GetItems();
    // The first of the widest texts; the first item when none has a width,
    // so that an owner-measured item is still asked.
    TMenuItem* widest = items->GetCount() > 0 ? items->GetItem(0) : nullptr;
    TTextMeasure measure(GetCanvas()->GetFont());
    for (int i = 0; i < items->GetCount(); ++i) {
        TMenuItem* it = items->GetItem(i);
        String text = it->GetCaption() + ShortCutToText(it->GetShortCut());
        int tw = measure.TextExtent(text).cx;
        if (tw > w) {
            w = tw;
            widest = it;
        }
    }
    if (widest && PopupList) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = widest->GetCommand();
        mis.itemWidth = 10;
        mis.itemHeight = 10;
        SendMessageW(PopupList->GetWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        w = static_cast<int>(mis.itemWidth);
    }
    TMonitor* mon = Screen->MonitorFromPoint(P, mdNearest);
    int right = mon ? mon->GetLeft() + mon->GetWidth() : GetSystemMetrics(SM_CXSCREEN);
    if (right >= P.X + w + 52) return TRect(-1, -1, -1, -1);
    P.X = right - w - 22;
    TPoint c = ScreenToClient(P);
    return TRect(c.X, c.Y, c.X + w, c.Y + GetSystemMetrics(SM_CYMENU) * items->GetCount() + 18);
}

void TAdvPreviewMenuPanel::CloseSubMenuPopup() {
    if (!FSubMenuPopup || !HandleAllocated()) return;
    FInternalHideSubMenuPopup = true;
    FIgnoreMouseDown = true;
    PostMessageW(GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 1));
    PostMessageW(GetHandle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(0, 1));
}

void TAdvPreviewMenuPanel::ClickAtCursor() {
    FInternalClick = true;
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void TAdvPreviewMenuPanel::MenuKeyDown(uint16_t Key) {
    if (Key == VK_LEFT) CloseSubMenuPopup();
}

void TAdvPreviewMenuPanel::MenuMouseMove(int X, int Y) {
    if (!FAdvPreviewMenu) return;
    TPoint p = ScreenToClient(TPoint(X, Y));
    if (Inside(FLeftFrameRect, p.X, p.Y)) {
        int i = ItemAtPos(p.X, p.Y);
        if (i >= 0 && i != FItemHot) {
            CloseSubMenuPopup();
            FMouseSetHot = false;
            SetItemHot(i);
        }
        return;
    }
    if (!Inside(FRightFrameRect, p.X, p.Y)) return;
    if (FPopupOverlapRect.Left > 0 && Inside(FPopupOverlapRect, p.X, p.Y)) return;
    int j = SubItemAtPos(p.X, p.Y);
    TAdvPreviewSubMenuItems* subs = GetCurrentSubItems();
    if (j >= 0 && j != FSubMenuItemHot) {
        if (subs->GetItem(j)->GetSubMenu()) {
            ClickAtCursor();
        } else {
            CloseSubMenuPopup();
            SetSubItemHot(j);
        }
    } else if (FSubMenuScroller->GetVisible() && FSubMenuPopup) {
        TRect up = GetScrollUpRect(), down = GetScrollDownRect();
        if ((!IsNoRect(up) && Inside(up, p.X, p.Y)) || (!IsNoRect(down) && Inside(down, p.X, p.Y))) {
            CloseSubMenuPopup();
            SetSubItemHot(-1);
        }
    }
}

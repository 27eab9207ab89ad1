// The menu bar by keyboard: F10 or a lone Alt makes the first menu button
// hot, the arrows move among the menu buttons, Enter or Down drops the hot
// one's menu, Esc, Alt or a click elsewhere ends the mode. The menu-bar
// hooks that watch a dropped-down menu and the keyboard mode live here too.
#include "AdvToolBar.h"
#include "AdvDockPanel.h"
#include "ActnList.h"
#include "AdvGlowButton.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarDraw.h"
#include "Forms.h"
#include "ThreadMessageHooks.h"
#include "TypInfo.h"

#include <algorithm>
#include <functional>
#include <vector>

bool TAdvCustomToolBar::IsSelectableMenuButton(TControl* C) const {
    auto* b = dynamic_cast<TAdvToolBarMenuButton*>(C);
    if (!b || !b->GetVisible() || !b->GetEnabled()) return false;
    return FToolBarState != tsDocked || FLUHidedControls->IndexOf(b) < 0;
}

int TAdvCustomToolBar::SelectableCount() const {
    int n = 0;
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (IsSelectableMenuButton(GetToolBarControls(i))) ++n;
    return n;
}

int TAdvCustomToolBar::SelectableIndexOf(TAdvCustomToolBarButton* B) const {
    int n = 0;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = GetToolBarControls(i);
        if (!IsSelectableMenuButton(c)) continue;
        if (c == B) return n;
        ++n;
    }
    return -1;
}

bool TAdvCustomToolBar::SetHotMenuButton(TAdvCustomToolBarButton* P) {
    if (P) {
        P->SetHot(true);
        return true;
    }
    if (!FHotButton) return false;
    FHotButton->SetHot(false);
    return true;
}

bool TAdvCustomToolBar::SetHotMenuButtonIndex(int N) {
    if (N < 0) {
        SetHotMenuButton(nullptr);
        return true;
    }
    int n = 0;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = GetToolBarControls(i);
        if (!IsSelectableMenuButton(c)) continue;
        if (n++ == N) return SetHotMenuButton(static_cast<TAdvCustomToolBarButton*>(c));
    }
    return false;
}

void TAdvCustomToolBar::EnterMenuMode(TAdvCustomToolBarButton* B) {
    SendMessageW(GetHandle(), WM_USER + 73, 1, 0);
    SetCapture(GetHandle());
    FMenuFocused = true;
    InstallMenuBarKeyHook(this);
    if (B) {
        SetHotMenuButtonIndex(SelectableIndexOf(B));
        B->DoDropDown();
    } else {
        // A button chosen by the keys of an open menu waits to be the hot one.
        TAdvCustomToolBarButton* next = FNextMenuHotButton;
        FNextMenuHotButton = nullptr;
        if (next && FATBControls->IndexOf(next) >= 0)
            SetHotMenuButton(next);
        else
            SetHotMenuButtonIndex(0);
        FCaptureChangeCancels = true;
    }
}

void TAdvCustomToolBar::CancelMenu() {
    bool wasLoop = FInMenuLoop;
    // The key hook goes with the mode, loop or not, so it never outlives it.
    if (MenuBarKeyTracking().ToolBar == this) ReleaseMenuBarKeyHook();
    FInMenuLoop = false;
    if (wasLoop && HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    // The mode's entry takes the menu focus and sends its notice whether a
    // loop runs or not (a bar without a menu runs none): its end gives both
    // back the same way, or the focus would stay taken.
    FMenuFocused = false;
    if (HandleAllocated()) SendMessageW(GetHandle(), WM_USER + 73, 0, 0);
    FCaptureChangeCancels = false;
    SetHotMenuButton(nullptr);
}

bool TAdvCustomToolBar::RunMenuLoop(TAdvCustomToolBarButton* B) {
    if (FInMenuLoop) {
        if (!B) return false;
        ClickButton(B, false);
        return true;
    }
    TFreeGuard guard(this);
    FMenuResult = false;
    EnterMenuMode(B);
    if (guard.Freed()) return false;
    {
        // The mode ends however the loop is left.
        TScopeExit leave([&] {
            if (!guard.Freed()) CancelMenu();
        });
        if (FMenu) {
            FInMenuLoop = true;
            // The modal loop of the mode: one message at a time until it ends.
            while (!guard.Freed() && FInMenuLoop && !Application->GetTerminated()) Application->HandleMessage();
        }
    }
    return guard.Freed() ? false : FMenuResult;
}

bool TAdvCustomToolBar::MenuKeyDown(TMessage& Message) {
    if (!FInMenuLoop) return false;
    TAdvCustomToolBarButton* hot = FHotButton;
    int count = SelectableCount();
    switch (Message.WParam) {
    case VK_RETURN:
        if (hot) hot->DoDropDown();
        return false;
    case VK_DOWN:
        if (hot) hot->DoDropDown();
        return true;
    case VK_ESCAPE:
        CancelMenu();
        return false;
    case VK_LEFT:
    case VK_RIGHT:
        // Only selectable buttons count, so a step never lands on the same
        // button again and a wrap always finds one.
        if (hot && count > 0) {
            int n = SelectableIndexOf(hot);
            n += Message.WParam == VK_LEFT ? -1 : 1;
            if (n < 0) n = count - 1;
            if (n >= count) n = 0;
            SetHotMenuButtonIndex(n);
        }
        return false;
    default:
        return false;
    }
}

TAdvCustomToolBarButton* TAdvCustomToolBar::FindButtonByAccel(wchar_t Accel) const {
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i));
        if (b && b->GetVisible() && b->GetEnabled() && IsAccel(static_cast<uint16_t>(towupper(Accel)), b->GetCaption()))
            return b;
    }
    return nullptr;
}

bool TAdvCustomToolBar::CMDialogChar(TMessage& Message) {
    // Alt with the letter; in the menu mode the letter alone (the mode's
    // characters come here as well).
    const bool alt = (Message.LParam & 0x20000000) != 0 || GetKeyState(VK_MENU) < 0;
    if (!GetEnabled() || !GetShowing() || !(alt || FInMenuLoop)) return false;
    TAdvCustomToolBarButton* b = FindButtonByAccel(static_cast<wchar_t>(Message.WParam));
    if (!b) return false;
    Message.Result = 1;
    if (b->IsMenuButton() && (b->GetDropDownMenu() || b->GetMenuItem()))
        b->DoDropDown();
    else
        b->Click();
    return true;
}

bool TAdvCustomToolBar::MenuLoopChar(TMessage& Message) {
    if (!FInMenuLoop || ComponentState().Contains(csDesigning)) return false;
    if (Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) == 0) return false;
    Message.Result = 1;
    return true;
}

int TAdvCustomToolBar::GetMenuItemCount() const {
    if (!FMenu) return 0;
    int n = 0;
    std::vector<TMenuItem*> open{FMenu->GetItems()};
    while (!open.empty()) {
        TMenuItem* item = open.back();
        open.pop_back();
        for (int i = 0; i < item->GetCount(); ++i) {
            ++n;
            open.push_back(item->GetItem(i));
        }
    }
    return n;
}

bool TAdvCustomToolBar::WMSysCommand(TMessage& Message) {
    if (FInMenuLoop || !GetEnabled() || !GetShowing() || !FMenu) return false;
    if ((Message.WParam & 0xFFF0) != SC_KEYMENU) return false;
    auto key = static_cast<wchar_t>(Message.LParam);
    if (key == L' ' || key == L'-' || GetCapture()) return false;
    TAdvCustomToolBarButton* found = nullptr;
    if (key != 0) {
        for (int i = 0; i < FATBControls->Count() && !found; ++i)
            if (IsSelectableMenuButton(GetToolBarControls(i))) {
                auto* b = static_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i));
                if (IsAccel(static_cast<uint16_t>(towupper(key)), b->GetCaption())) found = b;
            }
        if (!found) return false;
    }
    RunMenuLoop(found);
    Message.Result = 1;
    return true;
}

// ---------------------------------------------------------------------------
// Shortcuts, keeping the menu bar in step, merging

bool TAdvCustomToolBar::IsShortCut(TMessage& Message, bool ConsiderButtons) {
    TFreeGuard guard(this);
    if (FMenu && FMenu->IsShortCut(Message)) return true;
    if (guard.Freed() || !ConsiderButtons) return false;
    TShortCut sc = ShortCutFromMessage(Message);
    if (sc == scNone) return false;
    return FindShortCutControl(this, sc, true);
}

// Runs the first glow or toolbar button whose action has the shortcut:
// the action's OnExecute, else a click. Windowed controls are searched
// through their children.
bool TAdvCustomToolBar::FindShortCutControl(TWinControl* AParent, TShortCut AShortCut, bool ControlList) {
    int count = ControlList ? FATBControls->Count() : AParent->GetControlCount();
    for (int i = 0; i < count; ++i) {
        TControl* c = ControlList ? GetToolBarControls(i) : AParent->GetControl(i);
        if (!c) continue;
        if (dynamic_cast<TAdvCustomGlowButton*>(c) || dynamic_cast<TAdvCustomToolBarButton*>(c)) {
            auto* action = dynamic_cast<TCustomAction*>(c->GetAction());
            if (action && action->GetShortCut() == AShortCut) {
                if (action->GetOnExecute())
                    action->GetOnExecute()(action);
                else
                    c->Click();
                return true;
            }
        }
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->GetControlCount() > 0)
            if (FindShortCutControl(w, AShortCut, false)) return true;
    }
    return false;
}

void TAdvCustomToolBar::UpdateMenu() {
    if (!FMenu) return;
    FMenu->GetHandle();
    TMenuItem* items = FMenu->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        TMenuItem* item = items->GetItem(i);
        TAdvToolBarMenuButton* found = nullptr;
        for (int j = 0; j < GetControlCount() && !found; ++j)
            if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(GetControl(j)); b && b->FToolBarCreated && b->GetMenuItem() == item)
                found = b;
        if (!found) {
            TMainMenu* menu = FMenu;
            SetMenu(nullptr);
            SetMenu(menu);
            return;
        }
        found->SetMenuItem(item);
    }
}

bool TAdvCustomToolBar::FormShortCut(TMessage& Message) {
    return FMenu && !ComponentState().Contains(csDesigning) && IsShortCut(Message, true);
}

// At design time the menu bar follows the menu as it is edited: a changed
// top-level item reaches its button; a new item, or a change of the whole
// menu, rebuilds the buttons. A new image list comes with a change event per
// item: the first one notices it, the others are let pass.
void TAdvCustomToolBar::MenuChanged(TObject*, TMenuItem* Source, bool) {
    if (!ComponentState().Contains(csDesigning) || !FMenu) return;
    if (FTempMenuItemCount > 0) {
        --FTempMenuItemCount;
        return;
    }
    TAdvToolBarMenuButton* button = nullptr;
    const bool topLevel = Source && Source->GetParent() == FMenu->GetItems();
    if (topLevel)
        for (int i = 0; i < GetControlCount() && !button; ++i)
            if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(GetControl(i)); b && b->FToolBarCreated && b->GetMenuItem() == Source)
                button = b;
    if (button) button->SetMenuItem(Source);
    const bool newImages = FMenu->GetImages() != FMenuImages;
    if (newImages) FTempMenuItemCount = GetMenuItemCount() - 1;
    // The menus here announce a new image list by no change of their own:
    // the change that noticed it also makes the bar take it on.
    if (!Source || (topLevel && !button) || newImages) {
        TMainMenu* menu = FMenu;
        SetMenu(nullptr);
        SetMenu(menu);
    }
}

void TAdvCustomToolBar::MergeMenu(TMainMenu* AMenu) {
    if (!AMenu || !FMenu) {
        RemoveMergedMenuButtons();
        SetWatched(this, FMergedMenu, nullptr, FMenu);
        return;
    }
    if (AMenu == FMergedMenu || FMergedMenu == FMenu) return;
    if (FMergedMenu) MergeMenu(nullptr);
    SetWatched(this, FMergedMenu, AMenu);
    BuildMergedMenuButtons();
}

void TAdvCustomToolBar::UnmergeMenu(TMainMenu* AMenu) {
    if (AMenu && AMenu == FMergedMenu) MergeMenu(nullptr);
}

void TAdvCustomToolBar::BuildMergedMenuButtons() {
    TMenuItem* items = FMergedMenu->GetItems();
    std::vector<TAdvToolBarMenuButton*> taken;
    for (int i = 0; i < items->GetCount(); ++i) {
        TMenuItem* item = items->GetItem(i);
        TAdvToolBarMenuButton* button = nullptr;
        if (item->GetGroupIndex() != 0) {
            for (int j = 0; j < FATBControls->Count() && !button; ++j) {
                auto* b = dynamic_cast<TAdvToolBarMenuButton*>(GetToolBarControls(j));
                if (b && b->FToolBarCreated && !b->FMerged && b->GetMenuItem() &&
                    b->GetMenuItem()->GetGroupIndex() == item->GetGroupIndex() &&
                    std::find(taken.begin(), taken.end(), b) == taken.end())
                    button = b;
            }
            if (button) {
                taken.push_back(button);
                button->SetMenuItem(item);
                button->FMerged = true;
                continue;
            }
        }
        button = Create<TAdvToolBarMenuButton>(this);
        button->SetParent(this);
        button->SetShowCaption(true);
        button->SetMenuItem(item);
        button->FMerged = true;
        button->SetAutoSize(true);
        // A new group joins at the end; the ordering below places it.
        if (int at = FATBControls->IndexOf(button); at >= 0 && at != FATBControls->Count() - 1)
            FATBControls->Move(at, FATBControls->Count() - 1);
        taken.push_back(button);
    }
    // Menu buttons in group order; a group-0 item keeps its place and ends
    // each scan.
    auto groupOf = [](TAdvToolBarMenuButton* b) { return b->GetMenuItem()->GetGroupIndex(); };
    auto ordered = [](TControl* c) -> TAdvToolBarMenuButton* {
        auto* b = dynamic_cast<TAdvToolBarMenuButton*>(c);
        return b && (b->FToolBarCreated || b->FMerged) && b->GetMenuItem() ? b : nullptr;
    };
    for (int i = 0; i < FATBControls->Count(); ++i) {
        if (!ordered(GetToolBarControls(i))) continue;
        int best = -1;
        for (int j = i; j < FATBControls->Count(); ++j) {
            TAdvToolBarMenuButton* b = ordered(GetToolBarControls(j));
            if (!b) continue;
            if (groupOf(b) == 0) {
                if (best < 0) best = j;
                break;
            }
            if (best < 0 || groupOf(b) < groupOf(ordered(GetToolBarControls(best)))) best = j;
        }
        if (best > i) MoveToolBarControl(best, i);
    }
    ArrangeControls(true);
}

void TAdvCustomToolBar::RemoveMergedMenuButtons() {
    bool any = false;
    for (int i = FATBControls->Count() - 1; i >= 0; --i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(GetToolBarControls(i)); b && b->FMerged) {
            delete b;
            any = true;
        }
    if (any) UpdateMenu();
}

void TAdvCustomToolBar::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    Invalidate();
}

// ---------------------------------------------------------------------------
// Key tips and the keyboard on ribbon pages: the groups' glow buttons show
// their key tips, take the typed letters, and the arrows walk from button
// to button and from group to group.

namespace {

// The character a key code stands for in a key tip: letters, digits and the
// keypad digits; 0 for any other key.
wchar_t KeyTipChar(uint16_t Key) {
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + (Key - VK_NUMPAD0));
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return static_cast<wchar_t>(Key);
    return 0;
}

bool Usable(TControl* C) { return C && C->GetEnabled() && C->GetVisible(); }

// Windowed controls other than glow buttons are searched through their
// enabled, visible windowed children; missing, disabled, hidden or not
// showing ones are skipped.
void ForEachInnerGlowButton(TWinControl* Parent, const std::function<bool(TAdvCustomGlowButton*)>& Visit, bool& Stop) {
    if (!Parent || !Parent->GetEnabled() || !Parent->GetVisible() || !Parent->GetShowing()) return;
    for (int i = 0; i < Parent->GetControlCount() && !Stop; ++i) {
        auto* w = dynamic_cast<TWinControl*>(Parent->GetControl(i));
        if (!Usable(w)) continue;
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(w))
            Stop = Visit(g);
        else
            ForEachInnerGlowButton(w, Visit, Stop);
    }
}

std::vector<TControl*> ListedControls(const TAdvCustomToolBar* ToolBar, int Count) {
    std::vector<TControl*> list;
    for (int i = 0; i < Count; ++i) list.push_back(ToolBar->GetToolBarControls(i));
    return list;
}

IAdvToolBarPage* PageOf(TAdvCustomToolBar* ToolBar) { return dynamic_cast<IAdvToolBarPage*>(ToolBar->GetParent()); }

// A clone in a compact window: the group it stands for, when that sits on a
// ribbon page.
TAdvCustomToolBar* SourceOnPage(TAdvCustomToolBar* Clone) {
    auto* w = dynamic_cast<TCompactWindow*>(Clone->GetParent());
    if (!w || !w->FSourceToolBar || !dynamic_cast<IAdvToolBarPage*>(w->FSourceToolBar->GetParent())) return nullptr;
    return w->FSourceToolBar;
}

bool IsCompactButtonOf(TAdvCustomToolBar* ToolBar, TControl* C) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    return w && C && w->FCompactBtn == C;
}

}  // namespace

void TAdvCustomToolBar::ShowShortCutHints() {
    int count = FATBControls->Count();
    for (TControl* c : ListedControls(this, count)) {
        if (!Usable(c)) continue;
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) {
            if (!g->GetShortCutHint().empty()) g->ShowShortCutHint();
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            bool stop = false;
            ForEachInnerGlowButton(w, [](TAdvCustomGlowButton* g) {
                if (!g->GetShortCutHint().empty()) g->ShowShortCutHint();
                return false;
            }, stop);
        }
    }
}

void TAdvCustomToolBar::HideShortCutHints() {
    // Tips went up only in usable containers, but one disabled since (or a
    // button in it) still shows them: every showing container is searched.
    std::function<void(TWinControl*)> hideIn = [&hideIn](TWinControl* Parent) {
        if (!Parent->GetShowing()) return;
        for (int i = 0; i < Parent->GetControlCount(); ++i) {
            auto* w = dynamic_cast<TWinControl*>(Parent->GetControl(i));
            if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(w))
                g->HideShortCutHint();
            else if (w)
                hideIn(w);
        }
    };
    int count = FATBControls->Count();
    for (TControl* c : ListedControls(this, count)) {
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c))
            g->HideShortCutHint();
        else if (auto* w = dynamic_cast<TWinControl*>(c))
            hideIn(w);
    }
    FCompactShortCutHintShowing = false;
}

bool TAdvCustomToolBar::SelectByShortCutHint(const String& Text, int& Count) {
    const String typed = UpperCase(Text);
    TFreeGuard guard(this);
    int n = FATBControls->Count();
    for (TControl* c : ListedControls(this, n)) {
        if (!c) continue;
        if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) {
            String hint = UpperCase(g->GetShortCutHint());
            if (hint != typed) {
                if (!hint.empty()) {
                    if (hint.compare(0, typed.size(), typed) != 0)
                        g->HideShortCutHint();
                    else
                        ++Count;
                }
                continue;
            }
            if (!Usable(g)) continue;
            IAdvToolBarPage* page = PageOf(this);
            bool compactButton = page && IsCompactButtonOf(this, g);
            // The floating ribbon must not hide while the compact window it
            // opens takes the activation.
            bool keepFlag = compactButton && page->PageInFloatingRibbon();
            bool oldFlag = keepFlag ? page->PageSetFloatingHideOnDeActivate(false) : false;
            g->HideShortCutHint();
            TFreeGuard buttonGuard(g);
            if (g->CanFocus()) g->SetFocus();
            if (guard.Freed()) return true;
            if (buttonGuard.Freed()) {
                // The choice ends with the button (its OnEnter freed it):
                // the focus goes back to where key tips found it, and the
                // floating ribbon hides on deactivation again.
                RestorePagerFocus();
                if (keepFlag && !guard.Freed()) page->PageSetFloatingHideOnDeActivate(oldFlag);
                return true;
            }
            g->Repaint();
            g->InvokeClick();
            if (guard.Freed()) return true;
            if (!compactButton && page) page->PageHideFloatingRibbon();
            if (guard.Freed()) return true;
            TCompactWindow* w = page ? CompactWindowOf(this) : nullptr;
            if (TAdvCustomToolBar* clone = w ? w->GetAdvToolBar() : nullptr) {
                // The third level: the clone's own buttons show their tips.
                clone->ShowShortCutHints();
                clone->FCompactShortCutHintShowing = true;
                if (clone->CanFocus()) clone->SetFocus();
            } else {
                RestorePagerFocus();
            }
            if (keepFlag && !guard.Freed()) page->PageSetFloatingHideOnDeActivate(oldFlag);
            return true;
        }
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w) continue;
        TAdvCustomGlowButton* chosen = nullptr;
        bool stop = false;
        // Buttons inside a container narrow and count as the toolbar's own.
        ForEachInnerGlowButton(w, [&](TAdvCustomGlowButton* g) {
            String hint = UpperCase(g->GetShortCutHint());
            if (hint == typed) {
                chosen = g;
                return true;
            }
            if (!hint.empty()) {
                if (hint.compare(0, typed.size(), typed) != 0)
                    g->HideShortCutHint();
                else
                    ++Count;
            }
            return false;
        }, stop);
        if (!chosen) continue;
        chosen->HideShortCutHint();
        // The focus runs OnEnter and OnExit handlers, which may free the
        // button, the toolbar or the form: a button gone is not clicked.
        TFreeGuard chosenAlive(chosen);
        if (chosen->CanFocus()) chosen->SetFocus();
        if (guard.Freed()) return true;
        if (chosenAlive.Freed()) return true;
        chosen->Repaint();
        chosen->InvokeClick();
        if (!guard.Freed()) RestorePagerFocus();
        return true;
    }
    return false;
}

void TAdvCustomToolBar::RestorePagerFocus() {
    if (ComponentState().Contains(csDesigning)) return;
    if (IAdvToolBarPage* page = PageOf(this)) {
        page->PageRestoreFocus();
        return;
    }
    if (TAdvCustomToolBar* source = SourceOnPage(this))
        if (IAdvToolBarPage* page = PageOf(source)) page->PageRestoreFocus();
}

TWinControl* TAdvCustomToolBar::GetFirstFocusControl(bool FocusableOnly) {
    if (TAdvGlowButton* btn = CompactButtonOf(this)) return btn->CanFocus() ? btn : nullptr;
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* w : list)
        if (!dynamic_cast<THintWindow*>(w) && !dynamic_cast<TCompactWindow*>(w) && !dynamic_cast<TAdvCustomToolBar*>(w) &&
            (!FocusableOnly || w->CanFocus()))
            return w;
    return nullptr;
}

TWinControl* TAdvCustomToolBar::GetLastFocusControl(bool FocusableOnly) {
    if (TAdvGlowButton* btn = CompactButtonOf(this)) return btn->CanFocus() ? btn : nullptr;
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TWinControl* w = *it;
        if (!dynamic_cast<THintWindow*>(w) && !dynamic_cast<TCompactWindow*>(w) && !dynamic_cast<TAdvCustomToolBar*>(w) &&
            (!FocusableOnly || w->CanFocus()))
            return w;
    }
    return nullptr;
}

bool TAdvCustomToolBar::HasDroppedDownButton() {
    std::function<bool(TWinControl*)> search = [&](TWinControl* Parent) {
        for (int i = 0; i < Parent->GetControlCount(); ++i) {
            auto* w = dynamic_cast<TWinControl*>(Parent->GetControl(i));
            if (!w) continue;
            if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(w); g && g->GetDroppedDown()) return true;
            if (search(w)) return true;
        }
        return false;
    };
    return search(this);
}

void TAdvCustomToolBar::RepaintTransparentControls() {
    Invalidate();
    int count = FATBControls->Count();
    for (TControl* c : ListedControls(this, count)) {
        if (!c) continue;
        if (AsControlFrame(c) || dynamic_cast<TAdvCustomGlowButton*>(c) ||
            c->ClassName().find(L"AdvOffice") != String::npos || GetPropInfo(c, L"Transparent"))
            c->Invalidate();
    }
}

void TAdvCustomToolBar::GlowButtonKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    auto* g = dynamic_cast<TWinControl*>(Sender);
    if (!g) return;
    TFreeGuard guard(this);
    IAdvToolBarPage* page = PageOf(this);
    bool backToTabs = false;
    if (page && page->PageToolBarShortCutShowing()) {
        if (wchar_t ch = KeyTipChar(Key)) {
            if (page->PageSelectByShortCutHint(page->PageAppendShortCutChar(ch))) {
                if (guard.Freed()) return;
                page->PageHideToolBarShortCutHints();
            }
            return;
        }
        page->PageHideToolBarShortCutHints();
        backToTabs = Key == VK_ESCAPE;
        if (guard.Freed()) return;
    }
    if (Key == VK_ESCAPE && page) {
        page->PageHideFloatingRibbon();
        if (guard.Freed()) return;
    }
    if ((Key == VK_ESCAPE || Key == VK_UP) && page) {
        // The focus leaves the group: an OnExit may free it, the page or the
        // form.
        page->PageFocusPager();
        if (guard.Freed()) return;
        // The tab tips once the pager has the focus (and the activation is
        // back from a floating ribbon).
        if (backToTabs) page->PageShowTabShortCutHints();
        return;
    }
    if (Key != VK_LEFT && Key != VK_RIGHT) return;
    bool forward = Key == VK_RIGHT;
    std::vector<TWinControl*> order;
    GetTabOrderList(order);
    TList list;
    for (TWinControl* w : order) list.Add(w);
    RemoveUnfocusableControls(&list);
    int index = list.IndexOf(g);
    if (index < 0) return;
    bool atEnd = forward ? index == list.Count() - 1 : index == 0;
    if (atEnd && page) {
        // Into the neighbouring group, wrapping round the page.
        TList groups;
        page->PageToolBarsByLeft(&groups);
        int at = groups.IndexOf(this);
        int n = groups.Count();
        for (int step = 1; at >= 0 && step <= n; ++step) {
            auto* next = static_cast<TAdvCustomToolBar*>(groups.Get(((at + (forward ? step : -step)) % n + n) % n));
            if (TWinControl* target = forward ? next->GetFirstFocusControl(true) : next->GetLastFocusControl(true)) {
                target->SetFocus();
                return;
            }
        }
        return;
    }
    int to = index + (forward ? 1 : -1);
    if (to >= 0 && to < list.Count()) static_cast<TWinControl*>(list.Get(to))->SetFocus();
}

bool TAdvCustomToolBar::PageKeyDown(TMessage& Message) {
    // Every path ends in the platform's key handling (false) unless the
    // toolbar went with the key.
    auto key = static_cast<uint16_t>(Message.WParam);
    TFreeGuard guard(this);
    if (IAdvToolBarPage* page = PageOf(this)) {
        if (page->PageTabShortCutHintExists()) page->PageHideToolBarShortCutHints();
        if (!page->PageInFloatingRibbon()) return false;
        // The floating ribbon gives the focus to the group itself, not to a
        // button: the group takes the letters of its page's key tips.
        bool backToTabs = false;
        if (page->PageToolBarShortCutShowing()) {
            if (wchar_t ch = KeyTipChar(key)) {
                TFreeGuard pageGuard(dynamic_cast<TComponent*>(page));
                if (page->PageSelectByShortCutHint(page->PageAppendShortCutChar(ch)) && !pageGuard.Freed())
                    page->PageHideToolBarShortCutHints();
                return true;
            }
            page->PageHideToolBarShortCutHints();
            backToTabs = key == VK_ESCAPE;
        }
        if (key == VK_ESCAPE) {
            // The tab tips come once the activation is back with the form.
            page->PageHideFloatingRibbon();
            if (guard.Freed()) return true;
            if (backToTabs) {
                page->PageFocusPager();
                if (guard.Freed()) return true;
                page->PageShowTabShortCutHints();
                if (guard.Freed()) return true;
            }
        }
        if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)
            if (TWinControl* first = GetFirstFocusControl(true)) first->SetFocus();
        return guard.Freed();
    }
    if (!dynamic_cast<TCompactWindow*>(FParent)) return false;
    TAdvCustomToolBar* source = SourceOnPage(this);
    if (source && FCompactShortCutHintShowing) {
        IAdvToolBarPage* page = PageOf(source);
        if (wchar_t ch = KeyTipChar(key)) {
            int count = 0;
            if (SelectByShortCutHint(page->PageAppendShortCutChar(ch), count) && !guard.Freed()) HideShortCutHints();
            return guard.Freed();
        }
        HideShortCutHints();
        if (key == VK_ESCAPE) {
            // Back to the page's group key tips, on the compact button.
            TCompactWindow* w = CompactWindowOf(source);
            if (TAdvGlowButton* btn = w ? w->FCompactBtn : nullptr; btn && btn->GetVisible() && btn->CanFocus())
                btn->SetFocus();
            if (guard.Freed()) return true;
            page->PageShowToolBarShortCutHints();
            return guard.Freed();
        }
    }
    if (key == VK_ESCAPE || key == VK_UP) {
        if (source) PageOf(source)->PageFocusPager();
    } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN) {
        if (TWinControl* first = GetFirstFocusControl(true)) first->SetFocus();
    }
    return guard.Freed();
}

bool TAdvCustomToolBar::WMGetDlgCode(TMessage& Message) {
    if (!FInMenuLoop && !IsGroupHosted()) return false;
    Message.Result = DLGC_WANTARROWS;
    return true;
}

void TAdvCustomToolBar::CMFocusChanged(TMessage& Message) {
    TCMFocusChanged f(Message);
    if (f.Sender() == this && FATBControls->Count() > 0 && !dynamic_cast<TCompactWindow*>(FParent) && FParent &&
        FParent->GetParent()) {
        IAdvToolBarPage* page = PageOf(this);
        // The first control's OnEnter (or the old one's OnExit) may free the
        // toolbar, its pager or the form.
        TFreeGuard guard(this);
        if (!page || !page->PageInFloatingRibbon())
            if (TWinControl* first = GetFirstFocusControl(true)) first->SetFocus();
        if (guard.Freed()) return;
    }
    if (FActive) {
        FActive = false;
        RepaintTransparentControls();
    }
}

void RemoveUnfocusableControls(TList* List) {
    if (!List) return;
    int i = 0;
    while (i < List->Count()) {
        auto* item = static_cast<TObject*>(List->Get(i));
        // Containers only hold the focusable controls: arrow keys pass them by.
        bool drop = dynamic_cast<THintWindow*>(item) != nullptr || AsControlFrame(item) != nullptr;
        if (!drop)
            if (auto* wc = dynamic_cast<TWinControl*>(item)) drop = !wc->CanFocus();
        if (drop)
            List->Delete(i);
        else
            ++i;
    }
}

// ---------------------------------------------------------------------------
// Menu-bar hooks

// Process-wide: the thread's message hooks serve one menu mode at a time.
TMenuBarTracking& MenuBarTracking() {
    static TMenuBarTracking FState;
    return FState;
}

TMenuBarKeyTracking& MenuBarKeyTracking() {
    static TMenuBarKeyTracking FState;
    return FState;
}

void InstallMenuBarMsgFilterHook(TAdvCustomToolBar* ToolBar, int ButtonIndex) {
    TMenuBarTracking& t = MenuBarTracking();
    if (t.ToolBar && t.ToolBar != ToolBar) RemoveMessageHookReceiver(mhMessageFilter, t.ToolBar);
    t.ToolBar = ToolBar;
    t.ButtonIndex = ButtonIndex;
    t.StillModal = false;
    POINT p{};
    GetCursorPos(&p);
    t.LastMousePos = TPoint(p.x, p.y);
    AddMessageHookReceiver(mhMessageFilter, ToolBar, TMessageHookEvent(&t, &TMenuBarTracking::HookMessage),
                           TMessageHookAfterEvent(&t, &TMenuBarTracking::AfterNextHook));
}

void ReleaseMenuBarMsgFilterHook() {
    TMenuBarTracking& t = MenuBarTracking();
    if (t.ToolBar) RemoveMessageHookReceiver(mhMessageFilter, t.ToolBar);
    t.LastMenuItem = nullptr;
    t.ToolBar = nullptr;
    t.ButtonIndex = -1;
    t.Initialised = false;
}

void InstallMenuBarKeyHook(TAdvCustomToolBar* ToolBar) {
    TMenuBarKeyTracking& k = MenuBarKeyTracking();
    if (k.ToolBar && k.ToolBar != ToolBar) RemoveMessageHookReceiver(mhGetMessage, k.ToolBar);
    k.ToolBar = ToolBar;
    AddMessageHookReceiver(mhGetMessage, ToolBar, TMessageHookEvent(&k, &TMenuBarKeyTracking::HookMessage));
}

void ReleaseMenuBarKeyHook() {
    TMenuBarKeyTracking& k = MenuBarKeyTracking();
    if (k.ToolBar) RemoveMessageHookReceiver(mhGetMessage, k.ToolBar);
    k.ToolBar = nullptr;
}

bool TMenuBarTracking::Hooked() const { return ToolBar && MessageHookReceives(mhMessageFilter, ToolBar); }

bool TMenuBarKeyTracking::Hooked() const { return ToolBar && MessageHookReceives(mhGetMessage, ToolBar); }

void ReleaseMenuBarHooks(TAdvCustomToolBar* ToolBar) {
    if (MenuBarTracking().ToolBar == ToolBar) ReleaseMenuBarMsgFilterHook();
    if (MenuBarKeyTracking().ToolBar == ToolBar) ReleaseMenuBarKeyHook();
}

TAdvCustomToolBarButton* FindMenuBarButton(bool Forward) { return TMenuBarTracking::FindButton(Forward); }

TAdvCustomToolBarButton* TMenuBarTracking::FindButton(bool Forward) {
    TMenuBarTracking& t = MenuBarTracking();
    TAdvCustomToolBar* bar = t.ToolBar;
    if (!bar) return nullptr;
    int count = bar->FATBControls->Count();
    if (count == 0) return nullptr;
    int start = t.ButtonIndex < 0 || t.ButtonIndex >= count ? (Forward ? count - 1 : 0) : t.ButtonIndex;
    int i = start;
    do {
        i = Forward ? (i + 1) % count : (i + count - 1) % count;
        auto* b = dynamic_cast<TAdvCustomToolBarButton*>(bar->GetToolBarControls(i));
        if (b && b->GetVisible() && b->GetEnabled()) return b;
    } while (i != start);
    return nullptr;
}

void TMenuBarTracking::Filter(MSG* Msg) {
    TMenuBarTracking& t = MenuBarTracking();
    TAdvCustomToolBar* bar = t.ToolBar;
    if (!bar) return;
    if (!t.Initialised) {
        // Selects the first item, as the menu bar of a form does.
        t.Initialised = true;
        PostMessageW(Msg->hwnd, WM_KEYDOWN, VK_DOWN, 0);
    }
    TControl* target = nullptr;
    bool byMouse = false;
    switch (Msg->message) {
    case WM_KEYDOWN:
        if (Msg->wParam == VK_RETURN) {
            bar->FMenuResult = true;
        } else if (Msg->wParam == VK_ESCAPE) {
            t.StillModal = true;
        } else if (TMenuItem* item = t.LastMenuItem) {
            if (Msg->wParam == VK_RIGHT && item->GetCount() == 0)
                target = FindButton(true);
            else if (Msg->wParam == VK_LEFT && dynamic_cast<TPopupMenu*>(item->GetParentComponent()))
                target = FindButton(false);
        }
        break;
    case WM_SYSKEYDOWN:
        if (Msg->wParam == VK_MENU) bar->CancelMenu();
        return;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(Msg->wParam);
        if (flags == 0xFFFF && Msg->lParam == 0) {
            if (!t.StillModal) bar->CancelMenu();
            return;
        }
        t.StillModal = false;
        TAdvPopupMenu* menu = bar->FTempMenu;
        if (!menu) {
            t.LastMenuItem = nullptr;
        } else if (flags & MF_POPUP) {
            HMENU sub = GetSubMenu(reinterpret_cast<HMENU>(Msg->lParam), LOWORD(Msg->wParam));
            t.LastMenuItem = menu->FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle);
        } else {
            t.LastMenuItem = menu->FindItem(LOWORD(Msg->wParam), fkCommand);
        }
        break;
    }
    case WM_MOUSEMOVE: {
        TPoint p(Msg->pt.x, Msg->pt.y);
        if (p.X != t.LastMousePos.X || p.Y != t.LastMousePos.Y) {
            target = FindDragTarget(p, false);
            t.LastMousePos = p;
            byMouse = true;
        }
        break;
    }
    default:
        break;
    }
    auto* button = dynamic_cast<TAdvCustomToolBarButton*>(target);
    if (!button || !button->IsMenuButton() || !button->GetParent() || !button->GetParent()->HandleAllocated()) return;
    // The tracked button itself opens nothing new.
    if (t.ButtonIndex >= 0 && t.ButtonIndex < bar->FATBControls->Count() &&
        bar->GetToolBarControls(t.ButtonIndex) == button)
        return;
    t.StillModal = true;
    bar->FCaptureChangeCancels = false;
    bar->ClickButton(button, byMouse);
}

void TMenuBarTracking::HookMessage(int Code, WPARAM, MSG& Msg) {
    // In a right-to-left menu the arrows point the other way along the bar.
    if (LastMenuItem && (Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP))
        if (TMenu* menu = LastMenuItem->GetParentMenu(); menu && menu->IsRightToLeft()) {
            if (Msg.wParam == VK_LEFT)
                Msg.wParam = VK_RIGHT;
            else if (Msg.wParam == VK_RIGHT)
                Msg.wParam = VK_LEFT;
        }
}

void TMenuBarTracking::AfterNextHook(int Code, WPARAM, MSG& Msg, LRESULT NextResult) {
    // A hook further down the chain that took the message has the last word.
    if (NextResult == 0 && Code == MSGF_MENU) Filter(&Msg);
}

void TMenuBarKeyTracking::HookMessage(int Code, WPARAM, MSG& Msg) {
    if (Code != HC_ACTION || !ToolBar) return;
    switch (Msg.message) {
    case CM_DEACTIVATE:
        ToolBar->CancelMenu();
        break;
    case WM_COMMAND:
        ReleaseMenuBarKeyHook();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // With no menu open the keys belong to the menu bar.
        if (!MenuBarTracking().Hooked() && ToolBar->HandleAllocated()) Msg.hwnd = ToolBar->GetHandle();
        break;
    default:
        break;
    }
}

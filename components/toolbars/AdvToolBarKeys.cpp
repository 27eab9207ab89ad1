// The menu bar by keyboard: F10 or a lone Alt makes the first menu button
// hot, the arrows move among the menu buttons, Enter or Down drops the hot
// one's menu, Esc, Alt or a click elsewhere ends the mode.
#include "AdvToolBar.h"
#include "Forms.h"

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
    if (B) {
        SetHotMenuButtonIndex(SelectableIndexOf(B));
        B->DoDropDown();
    } else {
        SetHotMenuButtonIndex(0);
        FCaptureChangeCancels = true;
    }
}

void TAdvCustomToolBar::CancelMenu() {
    if (HandleAllocated()) SendMessageW(GetHandle(), WM_USER + 73, 0, 0);
    bool wasLoop = FInMenuLoop;
    FInMenuLoop = false;
    FMenuFocused = false;
    FCaptureChangeCancels = false;
    if (wasLoop && HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    SetHotMenuButton(nullptr);
}

bool TAdvCustomToolBar::RunMenuLoop(TAdvCustomToolBarButton* B) {
    if (FInMenuLoop) {
        if (!B) return false;
        B->DoDropDown();
        return true;
    }
    TFreeGuard guard(this);
    FMenuResult = false;
    EnterMenuMode(B);
    if (guard.Freed()) return false;
    if (FMenu) {
        FInMenuLoop = true;
        // The modal loop of the mode: one message at a time until it ends.
        while (!guard.Freed() && FInMenuLoop && !Application->GetTerminated()) Application->HandleMessage();
        if (guard.Freed()) return false;
    }
    CancelMenu();
    return FMenuResult;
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

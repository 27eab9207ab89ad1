// How Cuebench's window tests drive the main window as a user does: clicks in
// the middle of a control, keys on the real keyboard path, focus, and the
// lines of a list.
#pragma once

#include "StdCtrls.h"
#include "WindowTest.h"

#include <vector>

namespace cuebenchdriving {

// A click in the middle of a control, on its own window or its parent's.
inline void Click(TControl* c) {
    auto* target = dynamic_cast<TWinControl*>(c);
    TPoint p(c->GetWidth() / 2, c->GetHeight() / 2);
    if (!target) {
        target = c->GetParent();
        p = TPoint(c->GetLeft() + p.X, c->GetTop() + p.Y);
    }
    testsupport::SendMouse(target, WM_LBUTTONDOWN, p.X, p.Y, MK_LBUTTON);
    testsupport::SendMouse(target, WM_LBUTTONUP, p.X, p.Y);
    testsupport::PumpPending();
}

// A key typed on the real keyboard path: the system's input queue, so that
// the key state (Ctrl) is what the window sees; done once the key and Ctrl
// read as released again.
inline void Type(uint16_t Key, bool Ctrl = false) {
    std::vector<INPUT> in;
    auto add = [&](uint16_t vk, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    if (Ctrl) add(VK_CONTROL, false);
    add(Key, false);
    add(Key, true);
    if (Ctrl) add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    testsupport::PumpAppUntil([Key] { return GetKeyState(Key) >= 0 && GetKeyState(VK_CONTROL) >= 0; }, 2000);
    testsupport::PumpPending();
}

inline void Focus(TWinControl* c) {
    c->SetFocus();
    testsupport::PumpAppUntil([&] { return c->Focused(); }, 2000);
}

inline std::vector<String> Lines(TCustomListBox* List) {
    std::vector<String> r;
    for (int i = 0; i < List->GetItems()->Count(); ++i) r.push_back(List->GetItems()->Strings(i));
    return r;
}

inline bool HasLineWith(TCustomListBox* List, const String& Part) {
    for (const String& l : Lines(List))
        if (l.find(Part) != String::npos) return true;
    return false;
}

}  // namespace cuebenchdriving

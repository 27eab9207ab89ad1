// Window-procedure hooks: the framework's one way to subclass a window.
//
// Any number of hooks may sit on one window (a form's own, a menu's, the
// settings storage's). Each keeps its own previous procedure in its own
// record; none uses the window's user-data slot. A hook is removed in any
// order, also from inside its own method, and is removed by itself when the
// window is destroyed (after the window's WM_NCDESTROY has passed it). Hooks
// live beside subclasses made by others (SetWindowLongPtr): a hook that
// cannot leave the chain because a foreign procedure sits above it stays in
// place as a pass-through until the window goes.
//
//   class TFormWatcher {
//       TWindowHook FHook;
//       void HookProc(TMessage& Message) {
//           if (Message.Msg == WM_SIZE) ...;
//           FHook.CallPrevious(Message);
//       }
//   public:
//       void Watch(HWND Wnd) { FHook.Install(Wnd, TWndMethod(this, &TFormWatcher::HookProc)); }
//   };
#pragma once

#include <windows.h>

#include "Messages.h"
#include "System.h"

namespace window_hooks_detail {
struct THookRecord;
struct THookAccess;
}

class TWindowHook {
public:
    TWindowHook() = default;
    TWindowHook(const TWindowHook&) = delete;
    TWindowHook& operator=(const TWindowHook&) = delete;
    // Removes the hook.
    ~TWindowHook();

    // Hooks Wnd, a window of this process: from now on its messages reach
    // Method first (the hook installed last comes first). Method handles what
    // it wants and passes messages on with CallPrevious. A hook already
    // installed is removed first. Raises EOSError when the window cannot be
    // subclassed.
    void Install(HWND Wnd, const TWndMethod& Method);
    // Takes the hook out; nothing when it is not installed.
    void Remove();
    bool Installed() const { return FRecord != nullptr; }
    HWND Window() const;

    // Passes Message to the procedure that was in place below this hook and
    // sets Message.Result. Called from the hook's method (also after it
    // removed its hook), or outside it while the hook is installed.
    void CallPrevious(TMessage& Message);

private:
    friend struct window_hooks_detail::THookAccess;
    window_hooks_detail::THookRecord* FRecord = nullptr;
};

// The framework's windows and the objects behind them.
//
// One mapping: every window the framework makes (controls, forms, the
// application's window, hidden utility windows) carries the object that owns
// it in a window property, set when the window is created and removed when it
// is destroyed. The user-data slot (GWLP_USERDATA) stays free for whoever
// else subclasses the window; subclassing goes through TWindowHook
// (WindowHooks.h).
//
// One window class per C++ class: a class registers its window class under
// its own class name (RegisterObjectWindowClass), so the class styles of two
// C++ classes never mix.
//
// One hidden utility window: AllocateHWnd, for timers, notifiers, thread
// synchronisation and every other window that only receives messages.
#pragma once

#include <windows.h>

#include "Messages.h"
#include "System.h"

// Maps Wnd to Object (null removes the mapping).
void SetWindowObject(HWND Wnd, TObject* Object);
// The object behind a window of this process, or null (a window of another
// process, a window the framework did not make, a destroyed window).
TObject* GetWindowObject(HWND Wnd);
void RemoveWindowObject(HWND Wnd);

// Where every window class of the framework is registered: WindowClass as it
// is, EOSError when the system refuses it.
void RegisterWindowClass(const WNDCLASSW& WindowClass);

// Registers, once per module, the window class of the C++ class Class:
// named after it, with Proc as its window procedure and Style as its class
// style; returns the window class's name. A second call with another
// procedure or style is a programming error and raises EOSError.
const wchar_t* RegisterObjectWindowClass(TClass Class, WNDPROC Proc, UINT Style = 0,
                                         HCURSOR Cursor = nullptr);

// Binding at creation, the one way a framework window meets its object: the
// framework makes a window inside a TWindowCreation scope naming the object,
// and the window procedure asks BindWindowAtCreation for the window's object.
// The window is mapped at its very first message, before CreateWindowEx
// returns (a top-level window hears WM_GETMINMAXINFO even before
// WM_NCCREATE), and without the creation parameter, which some window
// classes need for themselves. Scopes nest: a window made while another is
// being made (a child made in its parent's WM_CREATE) binds to the inner one.
class TWindowCreation {
public:
    explicit TWindowCreation(TObject* Object);
    ~TWindowCreation();
    TWindowCreation(const TWindowCreation&) = delete;
    TWindowCreation& operator=(const TWindowCreation&) = delete;
    // The object whose window this thread is making now, bound or not yet;
    // null outside every scope.
    static TObject* Current();

private:
    friend TObject* BindWindowAtCreation(HWND Wnd);
    TObject* FObject;
    bool FBound = false;
    TWindowCreation* FOuter;
};

// The object of Wnd: its mapping, or, for the first message of a window made
// in a TWindowCreation scope not yet bound, that scope's object, which the
// window is then mapped to. Null for a window of no object.
TObject* BindWindowAtCreation(HWND Wnd);

// Why CreateWindowEx just failed, for the message that says a window could
// not be made: the system's error text, or, where the system set no error
// (as where there is no display to make windows on), that. Callers clear the
// last error before CreateWindowEx, so an older error is not taken for it.
String WindowCreationFailure();

// A hidden window of this thread whose messages go to Method. The method
// handles what it wants and passes the rest to DefWindowProc itself; a
// window without a method does default handling only.
HWND AllocateHWnd(const TWndMethod& Method);
// The same as a message-only window: it hears what is sent or posted to it
// but no broadcasts, and costs about half as much to make. For windows that
// need no setting or colour changes, such as the one that carries timers.
HWND AllocateMessageHWnd(const TWndMethod& Method);
// Destroys a window made by AllocateHWnd; allowed from inside its own method.
void DeallocateHWnd(HWND Wnd);

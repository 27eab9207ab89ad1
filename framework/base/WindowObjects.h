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

// Registers, once per module, the window class of the C++ class Class:
// named after it, with Proc as its window procedure and Style as its class
// style; returns the window class's name. A second call with another
// procedure or style is a programming error and raises EOSError.
const wchar_t* RegisterObjectWindowClass(TClass Class, WNDPROC Proc, UINT Style = 0,
                                         HCURSOR Cursor = nullptr);

// A window procedure for framework windows whose object is passed as the
// creation parameter (CreateWindowEx's last argument): maps the window to it
// at WM_NCCREATE, so that no message of the window's life is missed.
TObject* MapWindowAtCreation(HWND Wnd, UINT Msg, LPARAM LParam);

// A hidden window of this thread whose messages go to Method. The method
// handles what it wants and passes the rest to DefWindowProc itself; a
// window without a method does default handling only.
HWND AllocateHWnd(const TWndMethod& Method);
// Destroys a window made by AllocateHWnd; allowed from inside its own method.
void DeallocateHWnd(HWND Wnd);

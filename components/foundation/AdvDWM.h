// Desktop composition, bound by name on first use so that the library runs
// where the desktop window manager is missing.
#pragma once

#include <windows.h>
#include <uxtheme.h>  // MARGINS

#include "System.h"

#include <cstdint>

namespace AdvDWM {

// Major version of the running system (read on first use); composition needs
// version 6 or later.
DWORD Win32MajorVersion();
// The test seam of that version: Version stands for the running system's, for
// tests of older systems; 0 gives the running system's back.
void SetWin32MajorVersion(DWORD Version);
// The version that stands in now (0: none).
DWORD Win32MajorVersionStandIn();
// Sets a stand-in version for its lifetime and puts the earlier one back.
using TWin32MajorVersionStandIn = TStandIn<DWORD, Win32MajorVersionStandIn, SetWin32MajorVersion>;

// Loads the library when no handle is held yet; a missing library is looked
// for again on the next call. Returns the handle (null when missing).
HMODULE LoadDwmLibrary();

// Each keeps the system's signature; when the library or the entry is
// missing: false, E_NOTIMPL, E_NOTIMPL.
bool DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMarInset);
HRESULT DwmIsCompositionEnabled(BOOL* pfEnabled);

// True on version 6 or later when the desktop composes windows
// (DwmLibrary::CompositionEnabled, whose seam tests set).
bool DwmCompositionEnabled();

// Frees the library and forgets every entry, then binds LibName from now on
// (tests point it at a missing library to see the fallbacks).
void SetDwmLibraryName(const wchar_t* LibName);

}  // namespace AdvDWM

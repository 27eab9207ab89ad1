// A second binding of the visual-styles library for glass text and theme
// fonts, loaded at start under a lock, with DrawThemeTextEx bound on first
// use (systems before Vista lack it).
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include "apxpvs.h"

namespace AdvTBXPVS {

#define ADVTBXPVS_DECLARE(Name) extern decltype(&::Name) Name;
APXPVS_ENTRIES_HEAD(ADVTBXPVS_DECLARE)
APXPVS_ENTRIES_TAIL(ADVTBXPVS_DECLARE)
#undef ADVTBXPVS_DECLARE

constexpr int ThemeEntryCount = 45;

extern bool ThemeLibLoaded;
extern HMODULE ThemeLibrary;
// Loads taken and not yet given back.
int LoadCount();

// Loads LibName and binds the 45 entries under the lock; nothing when
// loaded. A library without one of them is not used (flag false) and
// ThemeBindFailure reads "Assertion failure (AdvTBXPVS, line <n>)".
void LoadThemeLibrary(const wchar_t* LibName = L"UXTHEME.DLL");
// Gives one load back and frees the library when loaded.
void UnloadThemeLibrary();
const String& ThemeBindFailure();

// The system's DrawThemeTextEx, looked up in the loaded library on first
// use; E_NOTIMPL when the library is not loaded or lacks it.
HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions);

}  // namespace AdvTBXPVS

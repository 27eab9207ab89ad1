// The visual-styles library, bound by name on first use (and freed at exit)
// so that every themed control runs (drawing without themes) where the
// library is missing. One binding serves the whole library: the themed parts of the controls, and
// the glass text and theme fonts of the application button and the ribbon
// (DrawThemeTextEx, bound on first use since systems before Vista lack it).
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include "System.h"

// The theme library's entries in binding order.
#define APXPVS_ENTRIES(X)                                                                         \
    X(OpenThemeData) X(CloseThemeData) X(DrawThemeBackground) X(DrawThemeText)                   \
    X(GetThemeBackgroundContentRect) X(GetThemeBackgroundExtent) X(GetThemeTextExtent)           \
    X(GetThemeTextMetrics) X(GetThemeBackgroundRegion) X(HitTestThemeBackground) X(DrawThemeEdge) \
    X(DrawThemeIcon) X(IsThemePartDefined) X(IsThemeBackgroundPartiallyTransparent)              \
    X(GetThemeColor) X(GetThemeMetric) X(GetThemeString) X(GetThemeBool) X(GetThemeInt)         \
    X(GetThemeEnumValue) X(GetThemePosition) X(GetThemeFont) X(GetThemeRect) X(GetThemeMargins) \
    X(GetThemeIntList) X(SetWindowTheme) X(GetThemeFilename) X(GetThemeSysColor)                \
    X(GetThemeSysColorBrush) X(GetThemeSysBool) X(GetThemeSysSize) X(GetThemeSysFont)           \
    X(GetThemeSysString) X(GetThemeSysInt) X(IsThemeActive) X(IsAppThemed) X(GetWindowTheme)    \
    X(EnableThemeDialogTexture) X(IsThemeDialogTextureEnabled) X(GetThemeAppProperties)         \
    X(SetThemeAppProperties) X(GetCurrentThemeName) X(GetThemeDocumentationProperty)            \
    X(GetThemePartSize) X(DrawThemeParentBackground) X(EnableTheming)

namespace apxpvs {

#define APXPVS_DECLARE(Name) extern decltype(&::Name) Name;
APXPVS_ENTRIES(APXPVS_DECLARE)
#undef APXPVS_DECLARE

constexpr int ThemeEntryCount = 46;
extern const char* const ThemeEntryNames[ThemeEntryCount];

// Set when the library is loaded and every entry is bound.
extern bool ThemeLibLoaded;
// What controls ask before calling an entry: binds the system's library on
// the program's first call, then answers ThemeLibLoaded.
bool ThemeLibraryBound();
extern HMODULE ThemeLibrary;
// Loads taken and not yet given back.
int LoadCount();

// Loads LibName and binds the table, under a lock (done on first use with
// the system's library); nothing when loaded already. A library that cannot be
// loaded leaves the flag false. A library without one of the entries is not
// used either (the flag stays false and no entry is bound, as a crash at
// start would help nobody), and ThemeBindFailure names the first missing
// entry p as "Assertion failure (apxpvs, line <1552 + 3p>)".
void LoadThemeLibrary(const wchar_t* LibName = L"UXTHEME.DLL");
// Gives one load back and frees the library, clearing the flag and every
// entry.
void UnloadThemeLibrary();
// Frees the library whatever the loads taken (the unit's end).
void FreeThemeLibrary();
// The last binding's assertion text, empty when none failed.
const String& ThemeBindFailure();

// The system's DrawThemeTextEx, looked up in the loaded library on first
// use; E_NOTIMPL when the library is not loaded or lacks it.
HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions);

// Buffered painting (systems before Vista lack it), looked up in the loaded
// library on first use like DrawThemeTextEx: null or E_NOTIMPL when the
// library is not loaded or lacks the entry, so callers paint directly.
HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
                                BP_PAINTPARAMS* pPaintParams, HDC* phdc);
HRESULT EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget);
HRESULT BufferedPaintSetAlpha(HPAINTBUFFER hBufferedPaint, const RECT* prc, BYTE alpha);
// (The system header's BufferedPaintMakeOpaque macro, alpha 255, reaches this
// entry when called as apxpvs::BufferedPaintMakeOpaque.)

// The platform's assertion report: "Assertion failure (<source>, line <n>)".
String AssertionText(const wchar_t* Source, int Line);

}  // namespace apxpvs

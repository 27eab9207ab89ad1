// The visual-styles library bound by name at start, so that every themed
// control runs (drawing without themes) where the library is missing.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include "System.h"

// The theme library's entries in binding order; GetThemePartSize is the one
// that only the main binding takes.
#define APXPVS_ENTRIES_HEAD(X)                                                                    \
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
    X(SetThemeAppProperties) X(GetCurrentThemeName) X(GetThemeDocumentationProperty)
#define APXPVS_ENTRIES_TAIL(X) X(DrawThemeParentBackground) X(EnableTheming)
#define APXPVS_ENTRIES(X) APXPVS_ENTRIES_HEAD(X) X(GetThemePartSize) APXPVS_ENTRIES_TAIL(X)

namespace apxpvs {

#define APXPVS_DECLARE(Name) extern decltype(&::Name) Name;
APXPVS_ENTRIES(APXPVS_DECLARE)
#undef APXPVS_DECLARE

constexpr int ThemeEntryCount = 46;
extern const char* const ThemeEntryNames[ThemeEntryCount];

// Set when the library is loaded and every entry is bound; controls test it
// before calling an entry.
extern bool ThemeLibLoaded;
extern HMODULE ThemeLibrary;

// Loads LibName and binds the table (done at start with the system's
// library). A library that cannot be loaded leaves the flag false. A library
// without one of the entries is not used either (the flag stays false and
// no entry is bound, as a crash at start would help nobody), and
// ThemeBindFailure names the first missing entry as
// "Assertion failure (apxpvs, line <n>)". Nothing when already loaded.
void LoadThemeLibrary(const wchar_t* LibName = L"UXTHEME.DLL");
// Frees the library and clears the flag and every entry.
void FreeThemeLibrary();
// The last binding's assertion text, empty when none failed.
const String& ThemeBindFailure();

// The platform's assertion report: "Assertion failure (<source>, line <n>)".
String AssertionText(const wchar_t* Source, int Line);

}  // namespace apxpvs

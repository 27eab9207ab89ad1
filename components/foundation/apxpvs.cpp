#include "apxpvs.h"

#include <string>

namespace apxpvs {

#define APXPVS_DEFINE(Name) decltype(&::Name) Name = nullptr;
APXPVS_ENTRIES(APXPVS_DEFINE)
#undef APXPVS_DEFINE

#define APXPVS_NAME(Name) #Name,
const char* const ThemeEntryNames[ThemeEntryCount] = {APXPVS_ENTRIES(APXPVS_NAME)};
#undef APXPVS_NAME

bool ThemeLibLoaded = false;
HMODULE ThemeLibrary = nullptr;

namespace {

using TDrawThemeTextEx = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*);

// Loads and unloads may come from any thread; drawing stays in the main one.
CRITICAL_SECTION lock;
int loadCount = 0;
String bindFailure;
TDrawThemeTextEx drawThemeTextEx = nullptr;

// The assertion lines of the table: 1552 for its first entry, three apart.
constexpr int FirstEntryLine = 1552;

struct Locked {
    Locked() { EnterCriticalSection(&lock); }
    ~Locked() { LeaveCriticalSection(&lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

template <class F>
bool Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(ThemeLibrary, name)));
    return slot != nullptr;
}

void ClearEntries() {
#define APXPVS_CLEAR(Name) Name = nullptr;
    APXPVS_ENTRIES(APXPVS_CLEAR)
#undef APXPVS_CLEAR
    drawThemeTextEx = nullptr;  // the address dies with the library
}

// Position of the first entry that is missing, -1 when all are bound.
int BindEntries() {
    int p = 0;
#define APXPVS_BIND(Name) \
    if (!Bind(Name, #Name)) return p; \
    ++p;
    APXPVS_ENTRIES(APXPVS_BIND)
#undef APXPVS_BIND
    return -1;
}

void FreeLoaded() {
    if (ThemeLibrary) FreeLibrary(ThemeLibrary);
    ThemeLibrary = nullptr;
    ThemeLibLoaded = false;
    ClearEntries();
}

struct Unit {
    Unit() {
        InitializeCriticalSection(&lock);
        LoadThemeLibrary();
    }
    ~Unit() {
        FreeThemeLibrary();
        DeleteCriticalSection(&lock);
    }
} unit;

}  // namespace

String AssertionText(const wchar_t* Source, int Line) {
    return String(L"Assertion failure (") + Source + L", line " + std::to_wstring(Line) + L")";
}

int LoadCount() { return loadCount; }

void LoadThemeLibrary(const wchar_t* LibName) {
    Locked held;
    // Tested under the lock: two threads loading at once must not both bind.
    if (ThemeLibLoaded) return;
    bindFailure.clear();
    ThemeLibrary = LoadLibraryW(LibName);
    if (reinterpret_cast<UINT_PTR>(ThemeLibrary) < 32) {
        ThemeLibrary = nullptr;
        return;
    }
    int missing = BindEntries();
    if (missing >= 0) {
        bindFailure = AssertionText(L"apxpvs", FirstEntryLine + 3 * missing);
        FreeLoaded();
        return;
    }
    ++loadCount;
    ThemeLibLoaded = true;
}

void UnloadThemeLibrary() {
    Locked held;
    if (loadCount > 0) --loadCount;
    if (ThemeLibLoaded) FreeLoaded();
}

void FreeThemeLibrary() {
    Locked held;
    loadCount = 0;
    FreeLoaded();
}

const String& ThemeBindFailure() { return bindFailure; }

HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions) {
    TDrawThemeTextEx f;
    {
        Locked held;
        if (!drawThemeTextEx && ThemeLibLoaded) {
            FARPROC entry = GetProcAddress(ThemeLibrary, "DrawThemeTextEx");
            drawThemeTextEx = reinterpret_cast<TDrawThemeTextEx>(reinterpret_cast<void (*)()>(entry));
        }
        f = drawThemeTextEx;
    }
    return f ? f(hTheme, hdc, iPartId, iStateId, pszText, cchText, dwTextFlags, pRect, pOptions) : E_NOTIMPL;
}

}  // namespace apxpvs

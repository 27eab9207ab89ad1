#include "AdvTBXPVS.h"

namespace AdvTBXPVS {

#define ADVTBXPVS_DEFINE(Name) decltype(&::Name) Name = nullptr;
APXPVS_ENTRIES_HEAD(ADVTBXPVS_DEFINE)
APXPVS_ENTRIES_TAIL(ADVTBXPVS_DEFINE)
#undef ADVTBXPVS_DEFINE

bool ThemeLibLoaded = false;
HMODULE ThemeLibrary = nullptr;

namespace {

using TDrawThemeTextEx = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*);

CRITICAL_SECTION lock;
int loadCount = 0;
String bindFailure;
TDrawThemeTextEx drawThemeTextEx = nullptr;

constexpr int FirstEntryLine = 1780;

template <class F>
bool Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(ThemeLibrary, name)));
    return slot != nullptr;
}

void ClearEntries() {
#define ADVTBXPVS_CLEAR(Name) Name = nullptr;
    APXPVS_ENTRIES_HEAD(ADVTBXPVS_CLEAR)
    APXPVS_ENTRIES_TAIL(ADVTBXPVS_CLEAR)
#undef ADVTBXPVS_CLEAR
    drawThemeTextEx = nullptr;
}

int BindEntries() {
    int q = 0;
#define ADVTBXPVS_BIND(Name) \
    if (!Bind(Name, #Name)) return q; \
    ++q;
    APXPVS_ENTRIES_HEAD(ADVTBXPVS_BIND)
    APXPVS_ENTRIES_TAIL(ADVTBXPVS_BIND)
#undef ADVTBXPVS_BIND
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
        while (loadCount > 0) UnloadThemeLibrary();
        DeleteCriticalSection(&lock);
    }
} unit;

struct Locked {
    Locked() { EnterCriticalSection(&lock); }
    ~Locked() { LeaveCriticalSection(&lock); }
};

}  // namespace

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
        bindFailure = apxpvs::AssertionText(L"AdvTBXPVS", FirstEntryLine + 3 * missing);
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

const String& ThemeBindFailure() { return bindFailure; }

HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions) {
    TDrawThemeTextEx f;
    {
        Locked held;
        // The address dies with the library, so unloading forgets it.
        if (!drawThemeTextEx && ThemeLibLoaded) {
            FARPROC entry = GetProcAddress(ThemeLibrary, "DrawThemeTextEx");
            drawThemeTextEx = reinterpret_cast<TDrawThemeTextEx>(reinterpret_cast<void (*)()>(entry));
        }
        f = drawThemeTextEx;
    }
    return f ? f(hTheme, hdc, iPartId, iStateId, pszText, cchText, dwTextFlags, pRect, pOptions) : E_NOTIMPL;
}

}  // namespace AdvTBXPVS

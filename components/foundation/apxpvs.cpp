#include "apxpvs.h"

#include <cstdlib>
#include <mutex>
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
// Made on first use and never freed: usable by the release that runs at exit.
std::mutex& Lock() {
    static auto* lock = new std::mutex();
    return *lock;
}
int loadCount = 0;
bool firstUseDone = false;  // the first use bound the library (or tried to)
bool freedAtExit = false;   // FreeThemeLibrary is registered to run at exit
// The failure text of the last bind, kept as long as the library may be asked.
String& BindFailure() {
    static auto* text = new String();
    return *text;
}
TDrawThemeTextEx drawThemeTextEx = nullptr;
using TBeginBufferedPaint = HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*);
using TEndBufferedPaint = HRESULT(WINAPI*)(HPAINTBUFFER, BOOL);
using TBufferedPaintSetAlpha = HRESULT(WINAPI*)(HPAINTBUFFER, const RECT*, BYTE);
TBeginBufferedPaint beginBufferedPaint = nullptr;
TEndBufferedPaint endBufferedPaint = nullptr;
TBufferedPaintSetAlpha bufferedPaintSetAlpha = nullptr;

// The assertion lines of the table: 1552 for its first entry, three apart.
constexpr int FirstEntryLine = 1552;

using Locked = std::lock_guard<std::mutex>;

template <class F>
bool Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(ThemeLibrary, name)));
    return slot != nullptr;
}

void ClearEntries() {
#define APXPVS_CLEAR(Name) Name = nullptr;
    APXPVS_ENTRIES(APXPVS_CLEAR)
#undef APXPVS_CLEAR
    drawThemeTextEx = nullptr;  // the addresses die with the library
    beginBufferedPaint = nullptr;
    endBufferedPaint = nullptr;
    bufferedPaintSetAlpha = nullptr;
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

// An entry that older systems lack, looked up under the lock on first use.
template <class F>
F LateEntry(F& slot, const char* name) {
    Locked held(Lock());
    if (!slot && ThemeLibLoaded)
        slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(ThemeLibrary, name)));
    return slot;
}

void __cdecl FreeAtExit() { FreeThemeLibrary(); }

}  // namespace

String AssertionText(const wchar_t* Source, int Line) {
    return String(L"Assertion failure (") + Source + L", line " + std::to_wstring(Line) + L")";
}

int LoadCount() { return loadCount; }

void LoadThemeLibrary(const wchar_t* LibName) {
    Locked held(Lock());
    // Tested under the lock: two threads loading at once must not both bind.
    if (ThemeLibLoaded) return;
    BindFailure().clear();
    ThemeLibrary = LoadLibraryW(LibName);
    if (reinterpret_cast<UINT_PTR>(ThemeLibrary) < 32) {
        ThemeLibrary = nullptr;
        return;
    }
    int missing = BindEntries();
    if (missing >= 0) {
        BindFailure() = AssertionText(L"apxpvs", FirstEntryLine + 3 * missing);
        FreeLoaded();
        return;
    }
    ++loadCount;
    ThemeLibLoaded = true;
    if (!freedAtExit) freedAtExit = std::atexit(FreeAtExit) == 0;
}

bool ThemeLibraryBound() {
    {
        Locked held(Lock());
        if (firstUseDone) return ThemeLibLoaded;
        firstUseDone = true;
    }
    LoadThemeLibrary();
    return ThemeLibLoaded;
}

void UnloadThemeLibrary() {
    Locked held(Lock());
    if (loadCount > 0) --loadCount;
    if (ThemeLibLoaded) FreeLoaded();
}

void FreeThemeLibrary() {
    Locked held(Lock());
    loadCount = 0;
    FreeLoaded();
}

const String& ThemeBindFailure() { return BindFailure(); }

HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions) {
    TDrawThemeTextEx f;
    {
        Locked held(Lock());
        if (!drawThemeTextEx && ThemeLibLoaded) {
            FARPROC entry = GetProcAddress(ThemeLibrary, "DrawThemeTextEx");
            drawThemeTextEx = reinterpret_cast<TDrawThemeTextEx>(reinterpret_cast<void (*)()>(entry));
        }
        f = drawThemeTextEx;
    }
    return f ? f(hTheme, hdc, iPartId, iStateId, pszText, cchText, dwTextFlags, pRect, pOptions) : E_NOTIMPL;
}

HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
                                BP_PAINTPARAMS* pPaintParams, HDC* phdc) {
    TBeginBufferedPaint f = LateEntry(beginBufferedPaint, "BeginBufferedPaint");
    if (!f) {
        if (phdc) *phdc = nullptr;
        return nullptr;
    }
    return f(hdcTarget, prcTarget, dwFormat, pPaintParams, phdc);
}

HRESULT EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget) {
    TEndBufferedPaint f = LateEntry(endBufferedPaint, "EndBufferedPaint");
    return f ? f(hBufferedPaint, fUpdateTarget) : E_NOTIMPL;
}

HRESULT BufferedPaintSetAlpha(HPAINTBUFFER hBufferedPaint, const RECT* prc, BYTE alpha) {
    TBufferedPaintSetAlpha f = LateEntry(bufferedPaintSetAlpha, "BufferedPaintSetAlpha");
    return f ? f(hBufferedPaint, prc, alpha) : E_NOTIMPL;
}

}  // namespace apxpvs

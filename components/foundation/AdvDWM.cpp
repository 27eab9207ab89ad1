#include "AdvDWM.h"

#include <string>

#include "SysUtils.h"

namespace AdvDWM {

namespace {

using TDefWindowProc = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
using TExtendFrame = HRESULT(WINAPI*)(HWND, const MARGINS*);
using TIsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);

std::wstring libName = L"DWMAPI.DLL";
HMODULE library = nullptr;
TDefWindowProc defWindowProc = nullptr;
TExtendFrame extendFrame = nullptr;
TIsCompositionEnabled isCompositionEnabled = nullptr;

// Looks the entry up once the library is there; the address is kept.
template <class F>
F Entry(F& cache, const char* name) {
    if (!cache && LoadDwmLibrary())
        cache = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return cache;
}

void FreeDwm() {
    if (library) FreeLibrary(library);
    library = nullptr;
    defWindowProc = nullptr;
    extendFrame = nullptr;
    isCompositionEnabled = nullptr;
}

struct UnitEnd {
    ~UnitEnd() { FreeDwm(); }
} unitEnd;

}  // namespace

DWORD Win32MajorVersion = GetWindowsVersionInfo().Major;

HMODULE LoadDwmLibrary() {
    if (!library) library = LoadLibraryW(libName.c_str());
    return library;
}

bool DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) {
    auto f = Entry(defWindowProc, "DwmDefWindowProc");
    return f && f(hWnd, msg, wParam, lParam, plResult);
}

HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMarInset) {
    auto f = Entry(extendFrame, "DwmExtendFrameIntoClientArea");
    return f ? f(hWnd, pMarInset) : E_NOTIMPL;
}

HRESULT DwmIsCompositionEnabled(BOOL* pfEnabled) {
    auto f = Entry(isCompositionEnabled, "DwmIsCompositionEnabled");
    return f ? f(pfEnabled) : E_NOTIMPL;
}

bool DwmCompositionEnabled() {
    if (Win32MajorVersion < 6) return false;
    BOOL enabled = FALSE;
    return DwmIsCompositionEnabled(&enabled) == S_OK && enabled;
}

void SetDwmLibraryName(const wchar_t* LibName) {
    FreeDwm();
    libName = LibName;
}

}  // namespace AdvDWM

#include "AdvDWM.h"

#include "GlassFrame.h"
#include "SysUtils.h"

namespace AdvDWM {

namespace {
DWORD versionOverride = 0;  // 0: the running system's
}  // namespace

DWORD Win32MajorVersion() { return versionOverride ? versionOverride : GetWindowsVersionInfo().Major; }

void SetWin32MajorVersion(DWORD Version) { versionOverride = Version; }

DWORD Win32MajorVersionStandIn() { return versionOverride; }

// The program binds the library once, in the framework; these keep this
// unit's names for it.
HMODULE LoadDwmLibrary() { return DwmLibrary::Load(); }

bool DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) {
    return DwmLibrary::DefWindowProc(hWnd, msg, wParam, lParam, plResult);
}

HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMarInset) {
    return DwmLibrary::ExtendFrameIntoClientArea(hWnd, pMarInset);
}

HRESULT DwmIsCompositionEnabled(BOOL* pfEnabled) { return DwmLibrary::IsCompositionEnabled(pfEnabled); }

bool DwmCompositionEnabled() { return Win32MajorVersion() >= 6 && DwmLibrary::CompositionEnabled(); }

void SetDwmLibraryName(const wchar_t* LibName) { DwmLibrary::SetName(LibName); }

}  // namespace AdvDWM

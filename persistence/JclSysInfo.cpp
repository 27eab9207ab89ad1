#include "JclSysInfo.h"

#include <vector>

#include "ModuleName.h"
#include "SysUtils.h"

namespace {

String TrimBlanks(const String& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= L' ') ++b;
    while (e > b && s[e - 1] <= L' ') --e;
    return s.substr(b, e - b);
}

// Product version of kernel32.dll: only the 9x family needs it (to tell ME
// from 98 SE), so it is read only there, once.
DWORD Kernel32ProductVersionMS() {
    static const DWORD value = [] {
        HMODULE k = GetModuleHandleW(L"kernel32.dll");
        const String path = k ? GetModuleName(k) : String();
        VS_FIXEDFILEINFO fixed{};
        if (!path.empty() && GetFixedFileVersionInfo(path, fixed)) return fixed.dwProductVersionMS;
        return DWORD(0);
    }();
    return value;
}

}  // namespace

TWindowsVersion WindowsVersionKindOf(const TWindowsVersionFacts& f) {
    const bool workstation = f.ProductType == VER_NT_WORKSTATION;
    switch (f.PlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        if (f.Minor < 10) return f.ServicePack == L"B" || f.ServicePack == L"C" ? wvWin95OSR2 : wvWin95;
        if (f.Minor < 90) {
            if (f.Kernel32ProductVersionMS == 0x0004005A) return wvWinME;
            return f.ServicePack == L"A" || f.ServicePack == L"B" ? wvWin98SE : wvWin98;
        }
        return f.Minor == 90 ? wvWinME : wvUnknown;
    case VER_PLATFORM_WIN32_NT:
        switch (f.Major) {
        case 3:
            if (f.Minor == 1) return wvWinNT31;
            if (f.Minor == 5) return wvWinNT35;
            if (f.Minor == 51) return wvWinNT351;
            return wvUnknown;
        case 4:
            return wvWinNT4;
        case 5:
            if (f.Minor == 0) return wvWin2000;
            if (f.Minor == 1) return wvWinXP;
            if (f.Minor == 2) {
                if (f.ServerR2) return wvWin2003R2;
                if (f.NativeArchitecture != PROCESSOR_ARCHITECTURE_INTEL && workstation) return wvWinXP64;
                return wvWin2003;
            }
            return wvUnknown;
        case 6:
            if (f.Minor == 0) return workstation ? wvWinVista : wvWinServer2008;
            if (f.Minor == 1) return workstation ? wvWin7 : wvWinServer2008R2;
            return wvUnknown;
        default:
            return wvUnknown;
        }
    default:
        return wvUnknown;
    }
}

TWindowsVersion GetWindowsVersionKind() {
    const TWindowsVersionInfo& vi = GetWindowsVersionInfo();
    if (vi.Major == 0) return wvUnknown;  // the system would not say
    TWindowsVersionFacts f;
    f.PlatformId = vi.PlatformId;
    f.Major = vi.Major;
    f.Minor = vi.Minor;
    f.ServicePack = TrimBlanks(vi.CSDVersion);
    f.ProductType = vi.ProductType;
    f.ServerR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    SYSTEM_INFO si{};
    QueryNativeSystemInfo(si);
    f.NativeArchitecture = si.wProcessorArchitecture;
    if (f.PlatformId == VER_PLATFORM_WIN32_WINDOWS) f.Kernel32ProductVersionMS = Kernel32ProductVersionMS();
    return WindowsVersionKindOf(f);
}

bool QueryNativeSystemInfo(SYSTEM_INFO& info) {
    using Fn = void(WINAPI*)(LPSYSTEM_INFO);
    HMODULE k = GetModuleHandleW(L"kernel32.dll");
    auto fn = k ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(k, "GetNativeSystemInfo"))) : nullptr;
    if (fn) {
        fn(&info);
        return true;
    }
    GetSystemInfo(&info);
    return false;
}

bool IsWindows64Bit() {
    SYSTEM_INFO si{};
    QueryNativeSystemInfo(si);
    return si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
           si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

bool GetFixedFileVersionInfo(const String& fileName, VS_FIXEDFILEINFO& info) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &handle);
    if (size == 0) return false;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(fileName.c_str(), 0, size, data.data())) return false;
    void* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), L"\\", &value, &len) || len != sizeof(VS_FIXEDFILEINFO)) return false;
    std::memcpy(&info, value, sizeof info);
    return true;
}

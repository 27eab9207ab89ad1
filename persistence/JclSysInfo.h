// Windows version detection and native system information.
#pragma once

#include "JclBase.h"

// The Windows versions the support library tells apart, in age order;
// comparisons such as "below Windows 2000" use this order. Versions newer
// than Server 2008 R2 are wvUnknown.
enum TWindowsVersion {
    wvUnknown,
    wvWin95,
    wvWin95OSR2,
    wvWin98,
    wvWin98SE,
    wvWinME,
    wvWinNT31,
    wvWinNT35,
    wvWinNT351,
    wvWinNT4,
    wvWin2000,
    wvWinXP,
    wvWin2003,
    wvWinXP64,
    wvWin2003R2,
    wvWinVista,
    wvWinServer2008,
    wvWin7,
    wvWinServer2008R2
};

// What the version decision looks at, as the system reports it.
struct TWindowsVersionFacts {
    DWORD PlatformId = 0;       // VER_PLATFORM_WIN32_WINDOWS or VER_PLATFORM_WIN32_NT
    DWORD Major = 0;
    DWORD Minor = 0;
    String ServicePack;         // szCSDVersion, trimmed
    BYTE ProductType = 0;       // VER_NT_WORKSTATION (1), domain controller, server
    bool ServerR2 = false;      // GetSystemMetrics(SM_SERVERR2) != 0
    WORD NativeArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    DWORD Kernel32ProductVersionMS = 0;  // 9x only
};

// The running system's version kind; never raises.
TWindowsVersion GetWindowsVersionKind();
// The decision itself, for given facts.
TWindowsVersion WindowsVersionKindOf(const TWindowsVersionFacts& facts);

// GetNativeSystemInfo when kernel32 exports it (true); else GetSystemInfo (false).
bool QueryNativeSystemInfo(SYSTEM_INFO& info);
// True on a 64-bit Windows (IA64 or AMD64), also for a 32-bit process under WOW64.
bool IsWindows64Bit();
// The 52-byte fixed part of a file's version resource; false when the file
// has none or the root query does not return exactly that size.
bool GetFixedFileVersionInfo(const String& fileName, VS_FIXEDFILEINFO& info);

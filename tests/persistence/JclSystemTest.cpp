// Errors, Windows version detection, mutexes, critical sections and named
// shared memory of the support library.
#include <gtest/gtest.h>

#include <thread>

#include "JclSynch.h"
#include "JclSysInfo.h"
#include "JclSysUtils.h"
#include "TestSupport.h"

namespace {

String UniqueName(const wchar_t* what) {
    return String(L"TervaneTest_") + what + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(GetTickCount());
}

String Upper(String s) {
    CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

}  // namespace

TEST(JclWin32Error, MessageFramesLastErrorAndText) {
    SetLastError(ERROR_ACCESS_DENIED);
    EJclWin32Error e(L"x");
    EXPECT_EQ(e.LastError, 5u);
    EXPECT_EQ(e.LastErrorMsg, SysErrorMessage(5));
    EXPECT_FALSE(e.LastErrorMsg.empty());
    EXPECT_EQ(e.Message, L"Win32 error: " + SysErrorMessage(5) + L" (5)\r\nx");

    // The caller's text formatted, or loaded from the string resources.
    SetLastError(ERROR_INVALID_HANDLE);
    EJclWin32Error f(L"%s %d", {L"item", 7});
    EXPECT_EQ(f.Message, L"Win32 error: " + SysErrorMessage(6) + L" (6)\r\nitem 7");
    SetLastError(ERROR_INVALID_HANDLE);
    EJclWin32Error r(3100u);
    EXPECT_EQ(r.LastError, 6u);
    EXPECT_EQ(r.Message, L"Win32 error: " + SysErrorMessage(6) + L" (6)\r\nText from the resources");

    SetLastError(ERROR_FILE_NOT_FOUND);
    EJclMutexError m(L"Failed to open mutex");
    EXPECT_EQ(m.LastError, 2u);
    EXPECT_STREQ(m.ClassName(), L"EJclMutexError");
}

TEST(JclBase, AnsiReplacementCharacterOfTheSystemCodePage) {
    // Every single-byte code page Wine offers by default stands in "?".
    EXPECT_EQ(AnsiReplacementChar(), '?');
}

TEST(WindowsVersion, KindsFromSystemFacts) {
    struct Case {
        DWORD platform, major, minor;
        const wchar_t* csd;
        BYTE product;
        bool r2;
        WORD arch;
        DWORD kernel;
        TWindowsVersion want;
    };
    const WORD x86 = PROCESSOR_ARCHITECTURE_INTEL, x64 = PROCESSOR_ARCHITECTURE_AMD64;
    const BYTE ws = VER_NT_WORKSTATION, srv = VER_NT_SERVER;
    const DWORD nt = VER_PLATFORM_WIN32_NT, w9x = VER_PLATFORM_WIN32_WINDOWS;
    const Case cases[] = {
        {w9x, 4, 0, L"", ws, false, x86, 0, wvWin95},
        {w9x, 4, 0, L"C", ws, false, x86, 0, wvWin95OSR2},
        {w9x, 4, 10, L"", ws, false, x86, 0, wvWin98},
        {w9x, 4, 10, L"A", ws, false, x86, 0, wvWin98SE},
        {w9x, 4, 10, L"", ws, false, x86, 0x0004005A, wvWinME},
        {w9x, 4, 90, L"", ws, false, x86, 0, wvWinME},
        {w9x, 4, 95, L"", ws, false, x86, 0, wvUnknown},
        {nt, 3, 51, L"", ws, false, x86, 0, wvWinNT351},
        {nt, 3, 2, L"", ws, false, x86, 0, wvUnknown},
        {nt, 4, 0, L"", ws, false, x86, 0, wvWinNT4},
        {nt, 5, 0, L"", ws, false, x86, 0, wvWin2000},
        {nt, 5, 1, L"", ws, false, x86, 0, wvWinXP},
        {nt, 5, 2, L"", srv, true, x86, 0, wvWin2003R2},
        {nt, 5, 2, L"", ws, false, x64, 0, wvWinXP64},
        {nt, 5, 2, L"", ws, false, x86, 0, wvWin2003},
        {nt, 6, 0, L"", ws, false, x64, 0, wvWinVista},
        {nt, 6, 0, L"", srv, false, x64, 0, wvWinServer2008},
        {nt, 6, 1, L"", ws, false, x64, 0, wvWin7},
        {nt, 6, 1, L"", srv, false, x64, 0, wvWinServer2008R2},
        {nt, 6, 2, L"", ws, false, x64, 0, wvUnknown},
        {nt, 6, 3, L"", ws, false, x64, 0, wvUnknown},
        {nt, 10, 0, L"", ws, false, x64, 0, wvUnknown},
        {3, 10, 0, L"", ws, false, x64, 0, wvUnknown},
    };
    for (const Case& c : cases) {
        TWindowsVersionFacts f;
        f.PlatformId = c.platform;
        f.Major = c.major;
        f.Minor = c.minor;
        f.ServicePack = c.csd;
        f.ProductType = c.product;
        f.ServerR2 = c.r2;
        f.NativeArchitecture = c.arch;
        f.Kernel32ProductVersionMS = c.kernel;
        EXPECT_EQ(WindowsVersionKindOf(f), c.want) << c.platform << " " << c.major << "." << c.minor;
    }
}

TEST(WindowsVersion, RunningSystemIsDetectedWithoutRaising) {
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
    ASSERT_TRUE(GetVersionExW(&vi));
    TWindowsVersion kind = wvUnknown;
    ASSERT_NO_THROW(kind = GetWindowsVersionKind());
    // Set by the Windows 10 test below for the copy of this program it runs.
    wchar_t expect[8] = {};
    if (GetEnvironmentVariableW(L"TERVANE_EXPECT_UNKNOWN_WINDOWS", expect, 8)) {
        // Windows 10 shows a program without a compatibility manifest 6.2.
        EXPECT_EQ(kind, wvUnknown) << vi.dwMajorVersion << "." << vi.dwMinorVersion;
    }
    if (vi.dwMajorVersion >= 10 || (vi.dwMajorVersion == 6 && vi.dwMinorVersion >= 2)) {
        EXPECT_EQ(kind, wvUnknown);
    } else {
        EXPECT_GE(kind, wvWin2000);
    }

    SYSTEM_INFO si{};
    EXPECT_TRUE(QueryNativeSystemInfo(si));
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(IsWindows64Bit());
    }
}

// Wine reports Windows 10 when told so for a program: a copy of this program
// runs the version test and reads its version information through a window
// (the path that depends on the version) under that setting.
TEST(WindowsVersion, Windows10IsUnknownAndRaisesNowhere) {
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "this system is not Wine: it lacks the per-program Windows version the test sets to 10";
    testsupport::TempDir dir;
    const String exeName = UniqueName(L"win10") + L".exe";
    const String exe = dir.File(exeName);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_TRUE(CopyFileW(self, exe.c_str(), FALSE));

    const String key = L"Software\\Wine\\AppDefaults\\" + exeName;
    HKEY h;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    const wchar_t version[] = L"win10";
    RegSetValueExW(h, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), sizeof version);
    RegCloseKey(h);

    SetEnvironmentVariableW(L"TERVANE_EXPECT_UNKNOWN_WINDOWS", L"1");
    String cmd = L"\"" + exe + L"\" --gtest_brief=1 "
                 L"--gtest_filter=WindowsVersion.RunningSystemIsDetectedWithoutRaising:"
                 L"JclFileVersionInfo.OwnResourceByFileModuleAndWindow";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"TERVANE_EXPECT_UNKNOWN_WINDOWS", nullptr);
    DWORD code = 99;
    if (started) {
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    ASSERT_TRUE(started);
    EXPECT_EQ(code, 0u) << "the copy's tests failed under Windows 10";
}

TEST(FixedFileVersion, ReadsOwnResourceAndRejectsFilesWithout) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    VS_FIXEDFILEINFO fixed{};
    ASSERT_TRUE(GetFixedFileVersionInfo(self, fixed));
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_FALSE(GetFixedFileVersionInfo(L"C:\\no\\such\\file.exe", fixed));
}

TEST(JclMutex, CreateJoinsExistingAndOpenFindsIt) {
    const String name = UniqueName(L"mutex");
    TJclMutex first(nullptr, name, false);
    EXPECT_FALSE(first.Existed());
    EXPECT_EQ(first.Name(), name);
    TJclMutex second(nullptr, name, false);
    EXPECT_TRUE(second.Existed());

    TJclMutex* opened = TJclMutex::Open(SYNCHRONIZE | MUTEX_MODIFY_STATE, name, false);
    EXPECT_TRUE(opened->Existed());
    EXPECT_TRUE(opened->Acquire(0));
    EXPECT_TRUE(opened->Release());
    Free(opened);

    try {
        delete TJclMutex::Open(SYNCHRONIZE, UniqueName(L"missing"), false);
        FAIL() << "no exception";
    } catch (const EJclMutexError& e) {
        EXPECT_EQ(e.LastError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_NE(e.Message.find(L"\r\nFailed to open mutex"), String::npos);
    }
}

TEST(JclMutex, AcquireWaitsForOwnerAndRefusesAbandoned) {
    const String name = UniqueName(L"abandoned");
    TJclMutex mutex(nullptr, name, false);

    // Another thread takes the mutex and ends without releasing it.
    std::thread owner([&] {
        TJclMutex mine(nullptr, name, false);
        ASSERT_TRUE(mine.Acquire(1000));
    });
    owner.join();

    EXPECT_FALSE(mutex.Acquire(1000));  // abandoned: ownership came, but not normally
    EXPECT_TRUE(mutex.Release());       // the abandoned wait still made us the owner
    EXPECT_TRUE(mutex.Acquire(1000));
    EXPECT_EQ(mutex.WaitFor(0), wrSignaled);  // recursive
    mutex.Release();
    mutex.Release();
    EXPECT_FALSE(mutex.Release());  // not owned any more

    // Held by another thread: a timed wait times out.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        TJclMutex mine(nullptr, name, false);
        mine.Acquire();
        SetEvent(held);
        WaitForSingleObject(done, 5000);
        mine.Release();
    });
    ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(mutex.WaitFor(20), wrTimeout);
    SetEvent(done);
    holder.join();
    EXPECT_TRUE(mutex.Acquire(1000));
    mutex.Release();
    CloseHandle(held);
    CloseHandle(done);
}

TEST(JclDispatcherObject, AttachOwnsHandleAndSignalAndWait) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    TJclDispatcherObject* waited = new TJclDispatcherObject(event);
    EXPECT_TRUE(waited->Existed());
    EXPECT_TRUE(waited->Name().empty());
    EXPECT_EQ(waited->WaitFor(0), wrTimeout);

    TJclDispatcherObject other(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetEvent(event);
    EXPECT_EQ(other.SignalAndWait(waited, 0, false), wrTimeout);  // signals `waited`, waits on `other`
    EXPECT_EQ(waited->WaitForever(), wrSignaled);
    delete waited;
    DWORD flags;
    EXPECT_FALSE(GetHandleInformation(event, &flags));  // closed with the object
}

TEST(JclCriticalSection, CreateAndEnterInstallsOneSection) {
    std::atomic<TJclCriticalSection*> section{nullptr};
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                TJclCriticalSection::CreateAndEnter(section);
                ++counter;
                section.load()->Leave();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 4000);
    delete section.load();
}

TEST(SharedMemory, SameNameSharesViewUntilLastRelease) {
    const String name = UniqueName(L"mmf");
    void* a = nullptr;
    void* b = nullptr;
    EXPECT_EQ(OpenSharedMemory(a, name, 4096, FILE_MAP_ALL_ACCESS), 0u);
    ASSERT_NE(a, nullptr);
    static_cast<char*>(a)[0] = 'Q';
    EXPECT_EQ(OpenSharedMemory(b, Upper(name), 0, FILE_MAP_ALL_ACCESS),
              static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(a, b);

    int local = 0;
    void* stray = &local;
    EXPECT_FALSE(ReleaseSharedMemory(stray));
    EXPECT_EQ(stray, &local);

    void* keep = a;
    EXPECT_TRUE(ReleaseSharedMemory(a));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(static_cast<char*>(keep)[0], 'Q');  // still mapped for b
    EXPECT_TRUE(CloseSharedMemory(b));
    EXPECT_FALSE(ReleaseSharedMemory(keep));  // gone from the list
    void* none = nullptr;
    EXPECT_TRUE(ReleaseSharedMemory(none));

    void* empty = nullptr;
    try {
        OpenSharedMemory(empty, UniqueName(L"empty"), 0, FILE_MAP_ALL_ACCESS);
        FAIL() << "no exception";
    } catch (const ESharedMemError& e) {
        EXPECT_NE(e.Message.find(L"cannot be created empty"), String::npos);
    }
}

TEST(JclSysUtils, GuidTextClearMemoryAndUnload) {
    EXPECT_EQ(GuidToText(GUID{}), L"{00000000-0000-0000-0000-000000000000}");
    const GUID g = {0x7DAD5220, 0x46EA, 0x11D5, {0xB0, 0xC0, 0x48, 0x54, 0xE8, 0x25, 0xF3, 0x45}};
    EXPECT_EQ(GuidToText(g), L"{7DAD5220-46EA-11D5-B0C0-4854E825F345}");

    char buf[4] = {1, 2, 3, 4};
    ClearMemory(buf, -1);
    ClearMemory(buf, 0);
    EXPECT_EQ(buf[0], 1);
    ClearMemory(buf, 3);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], 4);

    HMODULE m = LoadLibraryW(L"version.dll");
    ASSERT_NE(m, nullptr);
    UnloadModuleHandle(m);
    EXPECT_EQ(m, nullptr);
    UnloadModuleHandle(m);
}

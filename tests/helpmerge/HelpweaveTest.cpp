// Helpweave.exe run as a program: its messages, exit codes and file effects,
// with the IDE's registry key written in this build's Wine prefix.
#include "MergeCases.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The key the program reads. The shipped program is 32-bit, so the key is
// written where a 32-bit process reads it (the 32-bit view of a 64-bit
// registry), whatever the bitness of this test.
const wchar_t kIdeKey[] = L"Software\\Borland\\Delphi\\7.0";
const REGSAM k32BitView = KEY_WOW64_32KEY;
const REGSAM k64BitView = KEY_WOW64_64KEY;

struct RunResult {
    DWORD ExitCode = 0xFFFFFFFF;
    AnsiString Output;
};

String ProgramPath() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"Helpweave.exe";
}

// Runs Helpweave.exe in the folder cwd with the given arguments and collects
// its standard output (with LF line ends) and exit code; a run that takes over 30 s fails.
RunResult RunHelpweave(const String& cwd, std::initializer_list<String> args) {
    RunResult result;
    String exe = ProgramPath();
    String cmd = L"\"" + exe + L"\"";
    for (const String& a : args) cmd += L" \"" + a + L"\"";

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) {
        ADD_FAILURE() << "CreatePipe failed";
        return result;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  cwd.c_str(), &si, &pi);
    CloseHandle(writeEnd);
    if (!started) {
        ADD_FAILURE() << "cannot start Helpweave.exe: " << GetLastError();
        CloseHandle(readEnd);
        return result;
    }
    DWORD start = GetTickCount();
    for (;;) {
        DWORD avail = 0;
        char buf[4096];
        DWORD n = 0;
        if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr) && avail) {
            if (ReadFile(readEnd, buf, sizeof buf, &n, nullptr)) result.Output.append(buf, n);
            continue;
        }
        if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) {
            while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n) result.Output.append(buf, n);
            break;
        }
        if (GetTickCount() - start > 30000) {
            TerminateProcess(pi.hProcess, 99);
            ADD_FAILURE() << "Helpweave.exe did not end";
            break;
        }
    }
    GetExitCodeProcess(pi.hProcess, &result.ExitCode);
    // Standard output is in text mode: each LF the program prints comes as
    // CR LF.
    for (size_t at; (at = result.Output.find("\r\n")) != AnsiString::npos;) result.Output.erase(at, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);
    return result;
}

// Each test has a folder with an IDE root "IDE" in it; the IDE is registered
// only when a test says so.
class Helpweave : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteIdeKey();
        root = dir.Path() + L"IDE";
        help = root + L"\\Help\\";
        index = help + L"d7.als";
        backup = help + L"d7.~als";
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW(help.c_str(), nullptr);
    }
    void TearDown() override { DeleteIdeKey(); }

    static void DeleteIdeKey() {
        for (REGSAM view : {k32BitView, k64BitView}) {
            HKEY delphi;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Borland\\Delphi", 0, KEY_ALL_ACCESS | view,
                              &delphi) == ERROR_SUCCESS) {
                RegDeleteTreeW(delphi, L"7.0");
                RegCloseKey(delphi);
            }
            // The parents go too, but only when nothing else is under them.
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Borland\\Delphi", view, 0);
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Borland", view, 0);
        }
    }

    static void SetIdeValue(const wchar_t* name, DWORD type, const void* data, DWORD size,
                            REGSAM view = k32BitView) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kIdeKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static void SetIdeValue(const wchar_t* name, const String& value, REGSAM view = k32BitView) {
        SetIdeValue(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)), view);
    }

    // True when the registry has a 64-bit view apart from the 32-bit one.
    static bool ViewsDiffer() {
        SetIdeValue(L"RootDir", L"64", k64BitView);
        HKEY key;
        bool shared = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kIdeKey, 0, KEY_READ | k32BitView, &key) == ERROR_SUCCESS;
        if (shared) RegCloseKey(key);
        DeleteIdeKey();
        return !shared;
    }

    void RegisterIde() { SetIdeValue(L"RootDir", root); }

    // Registers the IDE, writes both indexes, runs the program on "new.als".
    RunResult Merge(const AnsiString& installed, const AnsiString& added) {
        RegisterIde();
        WriteFileBytes(index, installed);
        WriteFileBytes(dir.File(L"new.als"), added);
        return RunHelpweave(dir.Path(), {L"new.als"});
    }

    static AnsiString MergingText(const AnsiString& path) {
        return "Merging Als file:\n " + path + "\n into Delphi 7 Als file\n";
    }

    TempDir dir;
    String root, help, index, backup;
};

TEST_F(Helpweave, UsageWithoutArgument) {
    RunResult r = RunHelpweave(dir.Path(), {});
    EXPECT_EQ(r.ExitCode, 1u);
    EXPECT_EQ(r.Output, "Usage: Helpweave <als file>\n");
}

TEST_F(Helpweave, MissingIndexFile) {
    RegisterIde();
    WriteFileBytes(index, "a\n");
    WriteFileBytes(dir.File(L"keys.txt"), "b\n");  // only ".als" is looked for
    for (const wchar_t* arg : {L"keys", L"keys.txt", L"keys.als"}) {
        RunResult r = RunHelpweave(dir.Path(), {arg});
        EXPECT_EQ(r.ExitCode, 1u);
        EXPECT_EQ(r.Output, "Couldn't find als file: keys.als\n");
    }
    EXPECT_EQ(ReadFileBytes(index), "a\n");
    EXPECT_EQ(GetFileAttributesW(backup.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The path is used with ".als" whatever extension it was given.
TEST_F(Helpweave, IndexPathTakesAlsExtension) {
    RegisterIde();
    WriteFileBytes(index, "a\n");
    WriteFileBytes(dir.File(L"keys.als"), "b\n");
    CreateDirectoryW(dir.File(L"sub.d").c_str(), nullptr);
    WriteFileBytes(dir.File(L"sub.d\\keys.als"), "b\n");
    struct {
        String arg;
        AnsiString shown;
    } cases[] = {
        {L"keys", "keys.als"},
        {L"keys.txt", "keys.als"},
        {L"keys.als", "keys.als"},
        // A dot in a folder name is no extension.
        {L"sub.d\\keys", "sub.d\\keys.als"},
        {dir.Path() + L"keys.hlp", StringToAnsi(dir.Path()) + "keys.als"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.shown);
        RunResult r = RunHelpweave(dir.Path(), {c.arg, L"ignored.als"});
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(r.Output, MergingText(c.shown));
        EXPECT_EQ(ReadFileBytes(index), "a\nb\n");
    }
}

// Without a registered IDE, or without its index, nothing is done.
TEST_F(Helpweave, NoIdeOrNoInstalledIndex) {
    WriteFileBytes(dir.File(L"new.als"), "b\n");
    WriteFileBytes(index, "a\n");
    auto expectNothingDone = [&] {
        RunResult r = RunHelpweave(dir.Path(), {L"new.als"});
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(r.Output, "");
        EXPECT_EQ(ReadFileBytes(index), "a\n");
        EXPECT_EQ(GetFileAttributesW(backup.c_str()), INVALID_FILE_ATTRIBUTES);
    };
    {
        SCOPED_TRACE("no key");
        expectNothingDone();
    }
    if (ViewsDiffer()) {
        SCOPED_TRACE("key in the 64-bit view only");
        SetIdeValue(L"RootDir", root, k64BitView);
        expectNothingDone();
        DeleteIdeKey();
    }
    {
        SCOPED_TRACE("empty RootDir and App");
        SetIdeValue(L"RootDir", L"");
        SetIdeValue(L"App", L"");
        expectNothingDone();
    }
    {
        SCOPED_TRACE("App without a folder");
        SetIdeValue(L"App", L"ide32.exe");
        expectNothingDone();
    }
    {
        SCOPED_TRACE("no installed index");
        DeleteIdeKey();
        RegisterIde();
        DeleteFileW(index.c_str());
        RunResult r = RunHelpweave(dir.Path(), {L"new.als"});
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(r.Output, "");
        EXPECT_EQ(GetFileAttributesW(index.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetFileAttributesW(backup.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// Without "RootDir" the root is the folder above the one of "App".
TEST_F(Helpweave, RootFromApp) {
    SetIdeValue(L"App", root + L"\\Bin\\ide32.exe");
    WriteFileBytes(index, "a\n");
    WriteFileBytes(dir.File(L"new.als"), "b\n");
    RunResult r = RunHelpweave(dir.Path(), {L"new.als"});
    EXPECT_EQ(r.ExitCode, 0u);
    EXPECT_EQ(r.Output, MergingText("new.als"));
    EXPECT_EQ(ReadFileBytes(index), "a\nb\n");

    // A "RootDir" that is not text counts as missing.
    DWORD number = 7;
    SetIdeValue(L"RootDir", REG_DWORD, &number, sizeof number);
    WriteFileBytes(dir.File(L"new.als"), "c\n");
    r = RunHelpweave(dir.Path(), {L"new.als"});
    EXPECT_EQ(r.ExitCode, 0u);
    EXPECT_EQ(ReadFileBytes(index), "a\nb\nc\n");

    // "RootDir" wins over "App".
    TempDir other;
    CreateDirectoryW((other.Path() + L"Help").c_str(), nullptr);
    WriteFileBytes(other.Path() + L"Help\\d7.als", "x\n");
    SetIdeValue(L"RootDir", other.Path().substr(0, other.Path().size() - 1));
    r = RunHelpweave(dir.Path(), {L"new.als"});
    EXPECT_EQ(r.ExitCode, 0u);
    EXPECT_EQ(ReadFileBytes(other.Path() + L"Help\\d7.als"), "c\nx\n");
    EXPECT_EQ(ReadFileBytes(index), "a\nb\nc\n");
}

TEST_F(Helpweave, BackupTakenAndOverwritten) {
    WriteFileBytes(backup, "an older backup that is longer\n");
    RunResult r = Merge("b\r\nd\r\n", "c\n");
    EXPECT_EQ(r.ExitCode, 0u);
    EXPECT_EQ(ReadFileBytes(backup), "b\r\nd\r\n");
    EXPECT_EQ(ReadFileBytes(index), "b\nc\nd\n");
}

// A failed backup stops the run before anything is read or written, and is
// a failure.
TEST_F(Helpweave, BackupFailure) {
    CreateDirectoryW(backup.c_str(), nullptr);  // a folder where the backup goes
    RunResult r = Merge("a\n", "b\n");
    EXPECT_EQ(r.ExitCode, 1u);
    EXPECT_EQ(r.Output, "ERROR: Backup of " + StringToAnsi(index) + " failed!\n");
    EXPECT_EQ(ReadFileBytes(index), "a\n");
}

// A file that exists but cannot be read, or an installed index that cannot
// be written, is reported and is a failure; the installed index stays whole.
TEST_F(Helpweave, UnreadableOrUnwritableFile) {
    {
        SCOPED_TRACE("new index locked");
        WriteFileBytes(dir.File(L"new.als"), "b\n");
        HANDLE lock = CreateFileW(dir.File(L"new.als").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        RegisterIde();
        WriteFileBytes(index, "a\n");
        RunResult r = RunHelpweave(dir.Path(), {L"new.als"});
        CloseHandle(lock);
        EXPECT_EQ(r.ExitCode, 1u);
        EXPECT_EQ(r.Output, "ERROR: Couldn't read new.als!\n");
        EXPECT_EQ(ReadFileBytes(index), "a\n");
    }
    {
        SCOPED_TRACE("installed index open for reading elsewhere");
        HANDLE lock = CreateFileW(index.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        RunResult r = RunHelpweave(dir.Path(), {L"new.als"});
        CloseHandle(lock);
        EXPECT_EQ(r.ExitCode, 1u);
        EXPECT_EQ(r.Output, MergingText("new.als") + "ERROR: Couldn't write " + StringToAnsi(index) + "!\n");
        EXPECT_EQ(ReadFileBytes(index), "a\n");
        EXPECT_EQ(ReadFileBytes(backup), "a\n");
    }
    // Nothing but the index and its backup is left in the folder.
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((help + L"*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int files = 0;
    do files += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    EXPECT_EQ(files, 2);
}

TEST_F(Helpweave, MergeCases) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.Name);
        RunResult r = Merge(c.Installed, c.New);
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(r.Output, MergingText("new.als"));
        EXPECT_EQ(ReadFileBytes(index), c.Merged);
        EXPECT_EQ(ReadFileBytes(backup), c.Installed);
    }
}

// Lines come in with CR LF or LF, whatever their length, with or without a
// newline at the end; they go out with exactly one LF each.
TEST_F(Helpweave, LineEnds) {
    const AnsiString longLine = "m" + AnsiString(400, 'x');
    struct {
        const char* name;
        AnsiString installed, added, merged;
    } cases[] = {
        {"CR LF", "a\r\nc\r\n", "b\r\n", "a\nb\nc\n"},
        {"no newline at the end", "a\nc", "b", "a\nb\nc\n"},
        {"long lines whole", "a\n" + longLine + "\nz\n", longLine + "y\nb",
         "a\nb\n" + longLine + "\n" + longLine + "y\nz\n"},
        {"long line last without newline", "a\n" + longLine, "", "a\n" + longLine + "\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Merge(c.installed, c.added);
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(ReadFileBytes(index), c.merged);
    }
}

// A dot after every 300th line of the new index, with no newline after.
TEST_F(Helpweave, ProgressDots) {
    struct {
        int lines;
        const char* dots;
    } cases[] = {{299, ""}, {300, "."}, {599, "."}, {600, ".."}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.lines);
        AnsiString added;
        // Dropped lines count too: every third one is a repeat.
        for (int i = 0; i < c.lines; ++i) added += "k" + std::to_string(i - i % 3 / 2) + "\n";
        RunResult r = Merge("k\n", added);
        EXPECT_EQ(r.ExitCode, 0u);
        EXPECT_EQ(r.Output, MergingText("new.als") + c.dots);
    }
}

}  // namespace

// Start-up time of a program: starts it N times, one after the other, and
// reports the mean, the minimum and the maximum wall time from CreateProcess
// to its exit. The program's output goes to NUL.
//
//   bench_StartupBench.exe [--runs N] [program [arguments...]]
//
// Without a program it starts test_framework.exe --gtest_list_tests from the
// benchmark's own folder: a test program that only lists its tests costs
// little more than loading and initialising it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double NowMs() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, len);
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

// One argument quoted for CreateProcess's command line.
std::wstring Quote(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring r = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        r.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        r += c;
    }
    r.append(backslashes * 2, L'\\');
    return r + L"\"";
}

// Runs the command line once; the wall time in ms, or a negative value when
// the program could not be started.
double RunOnce(const std::wstring& commandLine, HANDLE nul, DWORD& exitCode) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul;
    si.hStdOutput = nul;
    si.hStdError = nul;
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> buf(commandLine.begin(), commandLine.end());
    buf.push_back(L'\0');
    double t0 = NowMs();
    if (!CreateProcessW(nullptr, buf.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    double ms = NowMs() - t0;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 10;
    int first = 1;
    if (argc > 2 && std::wcscmp(argv[1], L"--runs") == 0) {
        runs = _wtoi(argv[2]);
        first = 3;
        if (runs < 1) {
            std::printf("StartupBench: --runs needs a count of at least 1\n");
            return 2;
        }
    }
    std::wstring commandLine;
    if (first < argc) {
        for (int i = first; i < argc; ++i) commandLine += (i > first ? L" " : L"") + Quote(argv[i]);
    } else {
        commandLine = Quote(OwnFolder() + L"test_framework.exe") + L" --gtest_list_tests";
    }

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             OPEN_EXISTING, 0, nullptr);

    std::printf("StartupBench: %ls\n", commandLine.c_str());
    double sum = 0, minMs = 1e300, maxMs = 0;
    for (int i = 0; i < runs; ++i) {
        DWORD exitCode = 0;
        double ms = RunOnce(commandLine, nul, exitCode);
        if (ms < 0) {
            std::printf("StartupBench: cannot start the program (error %lu)\n", GetLastError());
            return 1;
        }
        if (exitCode != 0) std::printf("StartupBench: run %d ended with exit code %lu\n", i + 1, exitCode);
        sum += ms;
        if (ms < minMs) minMs = ms;
        if (ms > maxMs) maxMs = ms;
    }
    std::printf("StartupBench: %d runs, mean %.1f ms, min %.1f ms, max %.1f ms\n", runs, sum / runs, minMs, maxMs);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    return 0;
}

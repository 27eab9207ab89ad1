// Cuebench's main window: how long from process start to its first paint,
// against a bare Win32 window made by the same program (same compiler, same
// static linking), both measured in one run; and how long a script of 1,000
// steps takes to load and show.
//
//   bench_WindowBench.exe [--runs N] [--verbose]   (--verbose: each child run on a line of its own)
//
// The program starts itself as the child of each start-up measurement
// ("--child bare" or "--child cuebench"): the child makes its window and
// sets a named event at the window's first WM_PAINT; the parent times from
// CreateProcess to that event. The Cuebench child also notes when each stage
// of its start ends (classes registered, application made, window read from
// its description, shown, painted) and hands the times to the parent, which
// prints where the start-up time goes. A child that cannot make its window
// (no display) says so and ends at once, and so does the benchmark.
#include <windows.h>
#include <shellapi.h>

#include "CuebenchMain.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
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

const wchar_t* const PaintedEvent = L"CuebenchWindowBenchPainted";

HANDLE Painted() { return OpenEventW(EVENT_MODIFY_STATE, FALSE, PaintedEvent); }

// How many windows this thread has now, top-level and child: each costs the
// window server several round trips to make, place and show.
BOOL CALLBACK CountChild(HWND, LPARAM Count) {
    ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND Wnd, LPARAM Count) {
    ++*reinterpret_cast<int*>(Count);
    EnumChildWindows(Wnd, CountChild, Count);
    return TRUE;
}

int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The stages of the start, in milliseconds from the child's entry, with the
// windows made by each stage's end.
struct TStages {
    TStages() {
        // How long the process took to reach its entry: its creation time
        // against the clock now.
        FILETIME created, exited, kernel, user, now;
        if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
            GetSystemTimePreciseAsFileTime(&now);
            auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
            ToEntry = static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
        }
    }
    double Entry = NowMs();
    double ToEntry = 0;
    double Counting = 0;  // time spent counting windows, left out of the stages
    struct TEnd {
        const char* Stage;
        double Ms;
        int Windows;
    };
    std::vector<TEnd> Ends;
    void Mark(const char* Stage) {
        double at = NowMs();
        Ends.push_back({Stage, at - Entry - Counting, ThreadWindows()});
        Counting += NowMs() - at;
    }
    // One line per stage on the standard output, which the parent reads:
    // the stage, its end in milliseconds and the windows by then.
    void Report() const {
        std::printf("process start to entry %.2f 0\n", ToEntry);
        for (const TEnd& e : Ends) std::printf("%s %.2f %d\n", e.Stage, e.Ms, e.Windows);
        std::fflush(stdout);
    }
};

// --- the bare window --------------------------------------------------------

TStages* BareStages = nullptr;

LRESULT CALLBACK BareWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(Wnd, &ps);
        EndPaint(Wnd, &ps);
        if (BareStages && BareStages->Ends.size() == 1) BareStages->Mark("first paint");
        if (HANDLE e = Painted()) {
            SetEvent(e);
            CloseHandle(e);
        }
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

int RunBare() {
    TStages stages;
    BareStages = &stages;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareBenchWindow";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, 40, 40, 729, 672, nullptr, nullptr,
                               wc.hInstance, nullptr);
    if (!wnd) {
        std::fprintf(stderr, "WindowBench: the bare window could not be made (error %lu); is there a display?\n",
                     static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    stages.Mark("window made");
    ShowWindow(wnd, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    stages.Report();
    return 0;
}

// --- the main window --------------------------------------------------------

struct TPaintSignal {
    void FormPaint(TObject*) {
        if (FDone) return;
        FDone = true;
        FStages->Mark("first paint");
        if (HANDLE e = Painted()) {
            SetEvent(e);
            CloseHandle(e);
        }
        PostQuitMessage(0);
    }
    TStages* FStages = nullptr;
    bool FDone = false;
};

int RunCuebench() {
    TStages stages;
    if (!testsupport::CanMakeWindows()) {
        std::fprintf(stderr, "WindowBench: no window can be made (error %lu); is there a display?\n",
                     static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    stages.Mark("window probe");
    TPaintSignal signal;
    signal.FStages = &stages;
    try {
        RegisterCuebenchClasses();
        stages.Mark("classes registered");
        InitializeApplication();
        // As Cuebench starts: its window is the one on the taskbar, so no
        // application window is made for it to belong to.
        Application->SetMainFormOnTaskBar(true);
        stages.Mark("application made");
        auto* frm = Create<TCuebenchFrm>(nullptr);
        stages.Mark("window read from its description");
        frm->OnPaint = MakeEvent(&signal, &TPaintSignal::FormPaint);
        frm->Show();
        stages.Mark("shown");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "WindowBench: Cuebench's window could not be made: %s\n", e.what());
        return 2;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    stages.Report();
    // The process ends here; the window is not torn down.
    ExitProcess(0);
}

// --- the parent -------------------------------------------------------------

struct TChildRun {
    double Ms = -1;  // start to first paint; -1 when the child painted nothing
    DWORD ExitCode = 0;
    std::string Output;  // the child's stage lines
};

TChildRun TimeChild(const wchar_t* Mode) {
    TChildRun run;
    HANDLE painted = CreateEventW(nullptr, TRUE, FALSE, PaintedEvent);
    // The child's standard output comes back through a pipe; its errors go
    // where the parent's go.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readOut = nullptr, writeOut = nullptr;
    CreatePipe(&readOut, &writeOut, &sa, 0);
    SetHandleInformation(readOut, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --child " + Mode;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeOut;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    double start = NowMs();
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(readOut);
        CloseHandle(writeOut);
        CloseHandle(painted);
        return run;
    }
    CloseHandle(writeOut);
    HANDLE waits[2] = {painted, pi.hProcess};
    DWORD r = WaitForMultipleObjects(2, waits, FALSE, 60000);
    if (r == WAIT_OBJECT_0) run.Ms = NowMs() - start;
    if (r != WAIT_OBJECT_0 + 1 && WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 3);
    char buf[512];
    DWORD n;
    while (ReadFile(readOut, buf, sizeof buf, &n, nullptr) && n) run.Output.append(buf, n);
    GetExitCodeProcess(pi.hProcess, &run.ExitCode);
    CloseHandle(readOut);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(painted);
    return run;
}

void Report(const char* What, std::vector<double> Ms) {
    std::sort(Ms.begin(), Ms.end());
    double sum = 0;
    for (double m : Ms) sum += m;
    std::printf("%-34s median %8.1f ms   min %8.1f   max %8.1f   (%zu runs)\n", What, Ms[Ms.size() / 2], Ms.front(),
                Ms.back(), Ms.size());
}

// A script of Steps steps, each with one action for the one unit.
AnsiString LargeScript(int Steps) {
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Bench:127.0.0.1:2100:0:Qv\r\n\r\n[Steps]\r\nCount=" +
                    std::to_string(Steps) + "\r\nRepeat=0\r\nLoop=0\r\n\r\n";
    for (int i = 1; i <= Steps; ++i)
        s += "[Step" + std::to_string(i) + "]\r\nTitle=Step number " + std::to_string(i) +
             "\r\nTime=5\r\nActionCount=1\r\nAction1=1:SetValue:CMD_GAIN:" + std::to_string(i) + ":0:0\r\n\r\n";
    return s;
}

void LoadLargeScript(int Runs) {
    InitializeApplication();
    RegisterCuebenchClasses();
    testsupport::TempDir dir;
    String path = dir.File(L"Large.qvcmds");
    testsupport::WriteFileBytes(path, LargeScript(1000));
    std::vector<double> load;
    for (int i = 0; i < std::max(Runs, 2); ++i) {
        // Every timed load goes into a window just made and shown, as the
        // first does: a window emptied by loading no script has already
        // done part of what a load shows (its editors greyed, the step time
        // reset), so a load after that would time less work than the first.
        // What stays between the loads is what the process keeps: what the
        // first load pays that the later ones do not is paid only once.
        auto* frm = Create<TCuebenchFrm>(nullptr);
        frm->Show();
        frm->Update();
        testsupport::PumpPending();
        double start = NowMs();
        frm->LoadScript(path);
        frm->Update();  // painted with the new lists
        load.push_back(NowMs() - start);
        if (frm->StepList->GetItems()->Count() != 1000) std::printf("the script did not load\n");
        delete frm;
        testsupport::PumpPending();
    }
    // The goals: under 100 ms, and the first load of a run no slower than
    // the later ones.
    double first = load.front();
    std::vector<double> later(load.begin() + 1, load.end());
    Report("load and show 1,000 steps, later", later);
    std::sort(later.begin(), later.end());
    double median = later[later.size() / 2];
    std::printf("%-34s        %8.1f ms%s%s\n", "load and show 1,000 steps, first", first,
                first < 100 && median < 100 ? "" : "  [100 MS OR MORE]",
                first <= later.back() ? "" : "  [THE FIRST LOAD IS THE SLOWEST]");
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 5;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--child" && i + 1 < argc) {
            std::wstring mode = argv[i + 1];
            return mode == L"bare" ? RunBare() : RunCuebench();
        }
        if (a == L"--runs" && i + 1 < argc) runs = std::max(1, _wtoi(argv[++i]));
        if (a == L"--verbose") verbose = true;
    }
    std::vector<double> bare, cuebench;
    std::map<std::string, std::vector<double>> stages;
    std::map<std::string, int> windowsBy;  // the thread's windows at the stage's end (the last run's)
    std::vector<std::string> order;
    for (int i = 0; i < runs; ++i) {
        for (const wchar_t* mode : {L"bare", L"cuebench"}) {
            // The system finishes tearing down the previous child's windows
            // after its process ends; a child started at once would pay for
            // that.
            Sleep(400);
            TChildRun run = TimeChild(mode);
            if (run.Ms < 0) {
                std::printf("WindowBench: the %ls child painted no window (exit code %lu%s); stopping\n", mode,
                            static_cast<unsigned long>(run.ExitCode),
                            run.ExitCode == 2 ? ": it could make no window, is there a display?" : "");
                return 1;
            }
            (mode[0] == L'b' ? bare : cuebench).push_back(run.Ms);
            if (verbose) {
                std::string flat = run.Output;
                std::replace(flat.begin(), flat.end(), '\n', ';');
                std::printf("run %d %ls %.1f ms: %s\n", i + 1, mode, run.Ms, flat.c_str());
            }
            size_t at = 0;
            while (at < run.Output.size()) {
                size_t end = run.Output.find('\n', at);
                if (end == std::string::npos) end = run.Output.size();
                std::string line = run.Output.substr(at, end - at);
                size_t windows = line.rfind(' ');
                size_t space = windows == std::string::npos ? windows : line.rfind(' ', windows - 1);
                if (space != std::string::npos) {
                    std::string stage = (mode[0] == L'b' ? "bare: " : "Cuebench: ") + line.substr(0, space);
                    if (!stages.count(stage)) order.push_back(stage);
                    stages[stage].push_back(std::atof(line.c_str() + space + 1));
                    windowsBy[stage] = std::atoi(line.c_str() + windows + 1);
                }
                at = end + 1;
            }
        }
    }
    Report("start to first paint, bare window", bare);
    Report("start to first paint, Cuebench", cuebench);
    std::sort(bare.begin(), bare.end());
    std::sort(cuebench.begin(), cuebench.end());
    double ratio = cuebench[cuebench.size() / 2] / bare[bare.size() / 2];
    std::printf("  Cuebench / bare (medians) %.2f%s\n", ratio, ratio <= 1.5 ? "" : "  [MORE THAN 1.5 TIMES]");
    // Where the time goes, per child: the process start up to its entry
    // (loading the program and its static initialisation, the same program
    // for both), then each stage's end after the entry.
    std::printf("  stages (medians, ms after the child's entry; the step from the one before; windows made in the step):\n");
    double previous = 0;
    int previousWindows = 0;
    std::string mode;
    for (const std::string& stage : order) {
        std::vector<double>& v = stages[stage];
        std::sort(v.begin(), v.end());
        double m = v[v.size() / 2];
        std::string who = stage.substr(0, stage.find(':'));
        if (who != mode) {
            mode = who;
            previous = 0;
            previousWindows = 0;
        }
        if (stage.find("process start to entry") != std::string::npos) {
            std::printf("    %-48s %7.1f ms\n", stage.c_str(), m);
            continue;
        }
        std::printf("    %-48s %7.1f   (%+7.1f)   %+4d windows\n", stage.c_str(), m, m - previous,
                    windowsBy[stage] - previousWindows);
        previous = m;
        previousWindows = windowsBy[stage];
    }
    if (!testsupport::CanMakeWindows()) {
        std::printf("WindowBench: no window can be made here\n");
        return 1;
    }
    LoadLargeScript(runs);
    return 0;
}

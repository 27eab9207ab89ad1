// Cuebench's main window: how long from process start to its first paint,
// against a bare Win32 window made by the same program (same compiler, same
// static linking), both measured in one run; and how long a script of 1,000
// steps takes to load and show.
//
//   bench_WindowBench.exe [--runs N]
//
// The program starts itself as the child of each start-up measurement
// ("--child bare" or "--child cuebench"): the child makes its window and
// sets a named event at the window's first WM_PAINT; the parent times from
// CreateProcess to that event.
#include <windows.h>
#include <shellapi.h>

#include "CuebenchMain.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <algorithm>
#include <cstdio>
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

// --- the bare window --------------------------------------------------------

LRESULT CALLBACK BareWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(Wnd, &ps);
        EndPaint(Wnd, &ps);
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
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareBenchWindow";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, 40, 40, 729, 672, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ShowWindow(wnd, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

// --- the main window --------------------------------------------------------

struct TPaintSignal {
    void FormPaint(TObject*) {
        if (FDone) return;
        FDone = true;
        if (HANDLE e = Painted()) {
            SetEvent(e);
            CloseHandle(e);
        }
        PostQuitMessage(0);
    }
    bool FDone = false;
};

int RunCuebench() {
    RegisterCuebenchClasses();
    InitializeApplication();
    TPaintSignal signal;
    auto* frm = Create<TCuebenchFrm>(nullptr);
    frm->OnPaint = MakeEvent(&signal, &TPaintSignal::FormPaint);
    frm->Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The process ends here; the window is not torn down.
    ExitProcess(0);
}

// --- the parent -------------------------------------------------------------

double TimeChild(const wchar_t* Mode) {
    HANDLE painted = CreateEventW(nullptr, TRUE, FALSE, PaintedEvent);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --child " + Mode;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    double start = NowMs();
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(painted);
        return -1;
    }
    HANDLE waits[2] = {painted, pi.hProcess};
    DWORD r = WaitForMultipleObjects(2, waits, FALSE, 60000);
    double ms = r == WAIT_OBJECT_0 ? NowMs() - start : -1;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(painted);
    return ms;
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
    auto* frm = Create<TCuebenchFrm>(nullptr);
    frm->Show();
    testsupport::PumpPending();
    std::vector<double> load;
    for (int i = 0; i < Runs; ++i) {
        double start = NowMs();
        frm->ScriptFileName = StringToAnsi(path);
        frm->LoadScript();
        frm->Update();  // painted with the new lists
        load.push_back(NowMs() - start);
        if (frm->StepList->GetItems()->Count() != 1000) std::printf("the script did not load\n");
    }
    Report("load and show 1,000 steps", load);
    delete frm;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--child" && i + 1 < argc) {
            std::wstring mode = argv[i + 1];
            return mode == L"bare" ? RunBare() : RunCuebench();
        }
        if (a == L"--runs" && i + 1 < argc) runs = std::max(1, _wtoi(argv[++i]));
    }
    std::vector<double> bare, cuebench;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(TimeChild(L"bare"));
        cuebench.push_back(TimeChild(L"cuebench"));
    }
    if (std::find(bare.begin(), bare.end(), -1.0) != bare.end() ||
        std::find(cuebench.begin(), cuebench.end(), -1.0) != cuebench.end()) {
        std::printf("a child did not paint its window\n");
        return 1;
    }
    Report("start to first paint, bare window", bare);
    Report("start to first paint, Cuebench", cuebench);
    LoadLargeScript(runs);
    return 0;
}

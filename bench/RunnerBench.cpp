// The script runner's core under load. Prints the figures, and flags those
// of the unit run that miss its targets (3% over the floor, 150 MB).
//  1. A script of 1,000 steps of 10 actions: save and load time of the
//     script file (read once, written once), beside the same save and load
//     through the profile functions a key at a time; the goal is at most
//     1/50 of their time, and both must write the same bytes.
//  2. 100 units against the unit simulator, each sent 20 requests: the wall
//     time against the protocol's floor (a 50 ms pause per request, the units
//     working side by side), and the process's memory with 100 workers (the
//     simulator runs in a child process, so the figures are the runner's),
//     and from the workers' own clock readings where the time over the floor
//     goes.
// --script or --units runs one part alone. The first part takes about a
// minute: the profile functions rewrite the whole file for every key. Run it
// on a quiet machine: other load shows in every figure.
#include <windows.h>
// after windows.h
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "IniFiles.h"
#include "RemoteThread.h"
#include "ScriptFile.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

namespace {

constexpr uint32_t Steps = 1000;
constexpr uint32_t ActionsPerStep = 10;
constexpr uint32_t Units = 100;
constexpr int RequestsPerUnit = 20;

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

struct Memory {
    double WorkingSetMb, CommitMb;
};

Memory ProcessMemory() {
    PROCESS_MEMORY_COUNTERS pmc{};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return {static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0),
            static_cast<double>(pmc.PagefileUsage) / (1024.0 * 1024.0)};
}

// The unit simulator runs in a child process (this program started with
// --simulator N), so that the memory figures are the runner's alone. The
// child prints its port, then "ready" once its N units are connected and each
// has its serving thread (real units are up before a script runs: the run
// must not pay for the simulator's start), and runs until its standard input
// closes.
int RunSimulatorChild(int connections) {
    testsupport::UnitSimulator sim;
    sim.SetValue(1, 0, 5);
    std::printf("%u\n", static_cast<unsigned>(sim.Port()));
    std::fflush(stdout);
    std::printf("%s\n", sim.WaitForConnections(connections, 30000) ? "ready" : "not ready");
    std::fflush(stdout);
    char buf[64];
    DWORD n;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buf, sizeof buf, &n, nullptr) && n) {
    }
    return 0;
}

class SimulatorProcess {
public:
    explicit SimulatorProcess(uint32_t connections) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        HANDLE childIn, childOut;
        CreatePipe(&childIn, &FToChild, &sa, 0);
        CreatePipe(&FFromChild, &childOut, &sa, 0);
        SetHandleInformation(FToChild, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(FFromChild, HANDLE_FLAG_INHERIT, 0);
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --simulator " + std::to_wstring(connections);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = childIn;
        si.hStdOutput = childOut;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(exe, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            FProcess = pi.hProcess;
            CloseHandle(pi.hThread);
        }
        CloseHandle(childIn);
        CloseHandle(childOut);
        FPort = static_cast<uint16_t>(std::atoi(ReadLine().c_str()));
    }
    ~SimulatorProcess() {
        CloseHandle(FToChild);  // the child ends
        if (FProcess) {
            WaitForSingleObject(FProcess, 10000);
            CloseHandle(FProcess);
        }
        CloseHandle(FFromChild);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;
    uint16_t Port() const { return FPort; }
    // Whether the child's units are all connected and served; call once.
    bool WaitReady() { return ReadLine() == "ready"; }

private:
    std::string ReadLine() {
        std::string line;
        char c;
        DWORD n;
        while (FProcess && ReadFile(FFromChild, &c, 1, &n, nullptr) && n && c != '\n')
            if (c != '\r') line += c;  // the child writes text-mode lines
        return line;
    }

    HANDLE FToChild = nullptr, FFromChild = nullptr, FProcess = nullptr;
    uint16_t FPort = 0;
};

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ForgetSavedCounts(TpUnitListDb& units, TpStepListDb& steps) {
    units.SavedCount = 0;
    steps.SavedCount = 0;
    for (uint32_t i = 0; i < steps.Count(); ++i) steps.Step(i)->SavedActionCount = 0;
}

void ScriptFileBench(const testsupport::TempDir& dir) {
    TpUnitListDb units;
    TpStepListDb steps{&units};
    units.Add("Rack", "Qv", "127.0.0.1", "2100", false);
    for (uint32_t i = 0; i < Steps; ++i) {
        steps.AddStep();
        steps.SetTitle(i, "Step " + std::to_string(i));
        steps.SetSeconds(i, 5);
        for (uint32_t j = 0; j < ActionsPerStep; ++j) {
            steps.AddAction(i);
            steps.SetActionType(i, j, "SetValue");
            steps.SetActionCommand(i, j, "CMD_GAIN");
            steps.SetActionValue(i, j, std::to_string(j));
        }
    }
    // Warm the profile functions up, so neither measurement pays for it.
    String warm = dir.File(L"warm.ini");
    for (int i = 0; i < 200; ++i)
        WritePrivateProfileStringW(L"Warm", (L"Key" + IntToStr(i)).c_str(), L"1", warm.c_str());

    // The script file's own path: read once, written once.
    String memory = dir.File(L"memory.qvcmds");
    double t0 = NowMs();
    bool saved = SaveScriptFile(memory, units, steps);
    double saveMs = NowMs() - t0;
    t0 = NowMs();
    bool loaded = LoadScriptFile(memory, units, steps);
    double loadMs = NowMs() - t0;

    // The profile functions' path: a key at a time, the same calls.
    ForgetSavedCounts(units, steps);
    String profile = dir.File(L"profile.qvcmds");
    t0 = NowMs();
    bool profileSaved;
    {
        TIniFile ini(profile);
        profileSaved = units.Save(&ini) && steps.Save(&ini);
    }
    double profileSaveMs = NowMs() - t0;
    t0 = NowMs();
    bool profileLoaded;
    {
        TIniFile ini(profile);
        profileLoaded = units.Load(&ini) && steps.Load(&ini);
    }
    double profileLoadMs = NowMs() - t0;
    bool same = testsupport::ReadFileBytes(memory) == testsupport::ReadFileBytes(profile);

    std::printf("script of %u steps x %u actions%s%s\n", Steps, ActionsPerStep,
                saved && loaded && profileSaved && profileLoaded ? "" : "  [SAVE OR LOAD FAILED]",
                same ? "" : "  [THE TWO PATHS WROTE DIFFERENT BYTES]");
    // The goal: at most 1/50 of the profile path's time.
    auto line = [](const char* what, double ms, double profileMs) {
        double share = profileMs > 0 ? ms / profileMs : 0;
        std::printf("  %s %9.1f ms   profile functions %9.1f ms   1/%.0f of it%s\n", what, ms, profileMs,
                    share > 0 ? 1 / share : 0.0, share <= 1.0 / 50 ? "" : "  [MORE THAN 1/50]");
    };
    line("save", saveMs, profileSaveMs);
    line("load", loadMs, profileLoadMs);
}

// Collects the workers' clock readings: per worker, its connects and its
// exchanges, in the order they happened.
class TWorkerLog : public IpWorkerClock {
public:
    struct Worker {
        std::vector<TpWorkerTimes> Connects, Exchanges;
    };
    TWorkerLog() { InitializeCriticalSection(&FLock); }
    ~TWorkerLog() override { DeleteCriticalSection(&FLock); }
    void WorkerWoke(const TpRemoteThread* w, bool exchange, const TpWorkerTimes& times) override {
        EnterCriticalSection(&FLock);
        Worker& rec = FWorkers[w];
        (exchange ? rec.Exchanges : rec.Connects).push_back(times);
        LeaveCriticalSection(&FLock);
    }
    // The workers in the order of their first wake-up.
    std::vector<Worker> Take() {
        EnterCriticalSection(&FLock);
        std::vector<Worker> all;
        for (auto& [w, rec] : FWorkers) all.push_back(std::move(rec));
        FWorkers.clear();
        LeaveCriticalSection(&FLock);
        return all;
    }

private:
    CRITICAL_SECTION FLock;
    std::map<const TpRemoteThread*, Worker> FWorkers;
};

struct Spread {
    double Mean = 0, Max = 0;
};
template <class F>
Spread SpreadOf(const std::vector<TWorkerLog::Worker>& workers, F value) {
    Spread s;
    for (const auto& w : workers) {
        double v = value(w);
        s.Mean += v;
        s.Max = std::max(s.Max, v);
    }
    if (!workers.empty()) s.Mean /= static_cast<double>(workers.size());
    return s;
}

void UnitsBench() {
    SimulatorProcess sim(Units);
    if (!sim.Port()) {
        std::printf("RunnerBench: the simulator process did not start\n");
        return;
    }
    TWorkerLog log;
    TpWorkerClockStandIn clock(&log);
    Memory before = ProcessMemory();
    TpUnitListDb units;
    double t0 = NowMs();
    for (uint32_t i = 0; i < Units; ++i) {
        // The address in the one configuring call: setting it afterwards
        // would configure every worker twice (and reconnect it).
        units.Add("U" + std::to_string(i), "Qv", "127.0.0.1", std::to_string(sim.Port()), true);
    }
    double createMs = NowMs() - t0;
    const double lastConfigAt = NowMs();
    bool connected = testsupport::PumpUntil(
        [&] {
            for (uint32_t i = 0; i < Units; ++i)
                if (!units.IsConnected(i)) return false;
            return true;
        },
        20000);
    double connectMs = NowMs() - t0;
    connected = sim.WaitReady() && connected;
    double readyMs = NowMs() - t0;
    // Each unit's connect time-out comes due a second after its address, on
    // this thread's message loop, and finds the unit connected. A script is
    // run after that; the run does not wait for this thread to handle the
    // hundred of them (and switch the timers off, a call to Wine's server
    // each) while the last replies are due.
    testsupport::PumpUntil([&] { return NowMs() - lastConfigAt > TpRemoteThread::ConnectTimeoutMs + 100; },
                           TpRemoteThread::ConnectTimeoutMs + 1000);
    std::vector<TWorkerLog::Worker> connects = log.Take();

    // 19 passing value checks and a failing last one, whose error line marks
    // the end of each unit's work.
    TRemoteMsg pass;
    pass.Header.Type = ctGetValue;
    pass.Header.Id = 1;
    pass.Min = 0;
    pass.Max = 10;
    TRemoteMsg last = pass;
    last.Min = 6;
    t0 = NowMs();
    const double runStart = t0;
    for (int r = 0; r < RequestsPerUnit; ++r)
        for (uint32_t i = 0; i < Units; ++i) units.PostMsg(i, r + 1 < RequestsPerUnit ? pass : last);
    double postMs = NowMs() - t0;
    std::vector<bool> done(Units, false);
    uint32_t finished = 0, wrong = 0;
    // Under Wine every look at the message queue is a call to its server,
    // which the workers and the simulator queue on: until the floor, when
    // no unit can have finished, this thread wakes only for a message. Then
    // it polls the error logs (a lock in the process each) every
    // millisecond, and the queue every 10 ms.
    const double floorMs = RequestsPerUnit * 50.0;
    for (double left; (left = floorMs - 5 - (NowMs() - t0)) > 0;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        PumpMessages();
    }
    double pumpedAt = 0;
    while (finished < Units && NowMs() - t0 < 30000) {
        if (NowMs() - pumpedAt >= 10) {
            PumpMessages();
            pumpedAt = NowMs();
        }
        for (uint32_t i = 0; i < Units; ++i) {
            if (done[i]) continue;
            AnsiString e = units.TakeErrors(i);
            if (e.empty()) continue;
            done[i] = true;
            ++finished;
            if (e.find("Expected 6 to 10 but got 5") == AnsiString::npos || e.size() > 60) ++wrong;
        }
        if (finished < Units) Sleep(1);
    }
    double seenAt = NowMs();
    double runMs = seenAt - t0;
    Memory peak = ProcessMemory();
    for (uint32_t i = 0; i < Units; ++i)
        if (!done[i]) std::printf("  unit %u did not finish (connected: %d)\n", i, units.IsConnected(i) ? 1 : 0);

    t0 = NowMs();
    units.Clear();
    double stopMs = NowMs() - t0;

    std::printf("%u units x %d requests against the simulator%s\n", Units, RequestsPerUnit,
                connected && finished == Units && !wrong
                    ? ""
                    : "  [NOT ALL REQUESTS COMPLETED AS EXPECTED]");
    std::printf("  connect all %8.1f ms   (the simulator serving all: %.1f ms)\n", connectMs, readyMs);
    // The runner's targets: within 3% of the floor, below 150 MB.
    const double over = 100.0 * (runMs - floorMs) / floorMs;
    std::printf("  run         %8.1f ms   floor %6.1f ms   %.3f times the floor%s\n", runMs, floorMs,
                runMs / floorMs, over <= 3.0 ? "" : "  [MORE THAN 3% OVER THE FLOOR]");
    std::printf("  stop all    %8.1f ms\n", stopMs);
    std::printf("  process memory with %u workers: working set %.1f MB (%+.1f MB), committed %.1f MB (%+.1f MB)\n",
                Units, peak.WorkingSetMb, peak.WorkingSetMb - before.WorkingSetMb, peak.CommitMb,
                peak.CommitMb - before.CommitMb);
    if (peak.WorkingSetMb >= 150.0 || peak.CommitMb >= 150.0) std::printf("  [150 MB OR MORE]\n");

    // Where the time goes, from the workers' own clock readings.
    std::vector<TWorkerLog::Worker> runs = log.Take();
    // The wake-up that connected: the one that took longest to follow the
    // configuration.
    auto connecting = [](const TWorkerLog::Worker& w) {
        double longest = 0;
        for (const auto& c : w.Connects) longest = std::max(longest, c.ConfigMs);
        return longest;
    };
    connects.erase(std::remove_if(connects.begin(), connects.end(), [](const auto& w) { return w.Connects.empty(); }),
                   connects.end());
    std::printf("  connecting (ms; mean and worst over the units):\n");
    std::printf("    making the units and handing them their address   %7.1f (main thread)\n", createMs);
    Spread wakes = SpreadOf(connects, [](const auto& w) { return double(w.Connects.size()); });
    Spread open = SpreadOf(connects, connecting);
    std::printf("    configuration wake-ups per worker                 %7.1f  %7.1f\n", wakes.Mean, wakes.Max);
    std::printf("    the connecting wake-up (resolve, connect)         %7.1f  %7.1f\n", open.Mean, open.Max);
    if (runs.size() != Units) {
        std::printf("  (the clock saw %u workers exchange, not %u)\n", unsigned(runs.size()), Units);
        return;
    }
    // Per unit: from the first post to its last reply checked, split into
    // the stages of its exchanges. The floor is its 20 reply pauses.
    auto sum = [](const TWorkerLog::Worker& w, double TpWorkerTimes::*f) {
        double v = 0;
        for (const auto& e : w.Exchanges) v += e.*f;
        return v;
    };
    auto firstWake = [&](const TWorkerLog::Worker& w) { return w.Exchanges.front().WokenAt - runStart; };
    auto between = [&](const TWorkerLog::Worker& w) {
        // Time between one exchange's end and the next one's wake-up.
        double v = 0;
        for (size_t k = 1; k < w.Exchanges.size(); ++k) v += w.Exchanges[k].WokenAt - w.Exchanges[k - 1].EndAt;
        return v;
    };
    auto finish = [&](const TWorkerLog::Worker& w) { return w.Exchanges.back().EndAt - runStart; };
    const TWorkerLog::Worker* slowest = &runs[0];
    for (const auto& w : runs)
        if (finish(w) > finish(*slowest)) slowest = &w;
    auto line = [&](const char* what, auto value) {
        Spread s = SpreadOf(runs, value);
        std::printf("    %-44s %7.1f  %7.1f  %7.1f\n", what, s.Mean, s.Max, value(*slowest));
    };
    std::printf("  the run (ms per unit over its %d requests; mean, worst, the unit that finished last):\n",
                RequestsPerUnit);
    std::printf("    posting all %u requests (main thread)       %7.1f\n", Units * RequestsPerUnit, postMs);
    line("first post to its worker's wake-up", firstWake);
    line("waking between requests", between);
    line("following the configuration", [&](const auto& w) { return sum(w, &TpWorkerTimes::ConfigMs); });
    line("sending", [&](const auto& w) { return sum(w, &TpWorkerTimes::SendMs); });
    // All the workers send their first request in the same millisecond.
    line("  of it the first request", [&](const auto& w) { return w.Exchanges.front().SendMs; });
    line("reply pauses beyond their 50 ms", [&](const auto& w) {
        return sum(w, &TpWorkerTimes::PauseMs) - RequestsPerUnit * double(TpRemoteThread::ReplyPauseMs);
    });
    line("receiving", [&](const auto& w) { return sum(w, &TpWorkerTimes::ReceiveMs); });
    line("checking the reply, error line", [&](const auto& w) { return sum(w, &TpWorkerTimes::CheckMs); });
    line("the unit's last reply checked, over the floor", [&](const auto& w) { return finish(w) - floorMs; });
    std::printf("    the poll: last unit done to all seen          %7.1f\n", runMs - finish(*slowest));
}

}  // namespace

int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    if (only == "--simulator") return RunSimulatorChild(argc > 2 ? std::atoi(argv[2]) : 0);
    // The units' workers report through windows: without a display the
    // bench says so rather than ending in an uncaught exception.
    try {
        if (only != "--units") {
            testsupport::TempDir dir;
            ScriptFileBench(dir);
        }
        if (only != "--script") UnitsBench();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "RunnerBench: %s\n", e.what());
        return 1;
    }
    return 0;
}

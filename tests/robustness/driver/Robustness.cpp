#include "Robustness.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <random>
#include <set>

#include "CommandCatalogue.h"
#include "FastStringList.h"
#include "IniFiles.h"
#include "RemotePort.h"
#include "RemoteThread.h"
#include "ScriptFile.h"
#include "Sockets.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

using namespace testsupport;

namespace robustness {

void TRunStats::Add(const TRunStats& other) {
    Runs += other.Runs;
    Crashes += other.Crashes;
    Late += other.Late;
    Hung += other.Hung;
    Wrong += other.Wrong;
    Seconds += other.Seconds;
    for (const std::string& f : other.Faults)
        if (Faults.size() < 10) Faults.push_back(f);
}

std::string TRunStats::Summary() const {
    char line[200];
    std::snprintf(line, sizeof line, "%d runs, %d crashes, %d late, %d hung, %d wrong, %.1f s", Runs, Crashes,
                  Late, Hung, Wrong, Seconds);
    std::string s = line;
    for (const std::string& f : Faults) s += "\n  " + f;
    return s;
}

namespace {

void Note(TRunStats& stats, std::mutex* mu, const std::string& what) {
    std::unique_lock<std::mutex> lock;
    if (mu) lock = std::unique_lock<std::mutex>(*mu);
    if (stats.Faults.size() < 10) stats.Faults.push_back(what);
}

// ---------------------------------------------------------------------------
// Hostile reply streams

enum TOperation { opGetValue, opSetValue, opSetText, opGetText, opGetLcd, opCount };
const char* const OperationNames[] = {"GetValue", "SetValue", "SetText", "GetText", "GetLCD"};

struct TStream {
    SimFault Fault;
    TOperation Operation = opGetValue;
    std::string Describe() const {
        static const char* const kinds[] = {"None",   "ErrorReply",  "WrongMagic",          "StrayBytes",
                                            "ShortHeader", "TruncatedText", "NoReply",      "Close",
                                            "RandomBytes", "WrongMagicThenBytes", "OverlongText", "Silence",
                                            "CutReply",    "Drip"};
        return std::string(OperationNames[Operation]) + " against " + kinds[static_cast<int>(Fault.Kind)] +
               " count " + std::to_string(Fault.Count) + " code " + std::to_string(Fault.Code) + " hold " +
               std::to_string(Fault.HoldMs);
    }
};

// One stream of the generator: every kind a unit may do to a reader, a
// normal reply among them. NoReply is left out: it never closes.
TStream MakeStream(std::mt19937& rng, int operationCount) {
    static const SimFaultKind kinds[] = {
        SimFaultKind::None,         SimFaultKind::ErrorReply,  SimFaultKind::WrongMagic,
        SimFaultKind::StrayBytes,   SimFaultKind::ShortHeader, SimFaultKind::TruncatedText,
        SimFaultKind::Close,        SimFaultKind::RandomBytes, SimFaultKind::WrongMagicThenBytes,
        SimFaultKind::OverlongText, SimFaultKind::Silence,     SimFaultKind::CutReply,
        SimFaultKind::Drip,
    };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    TStream s;
    s.Operation = static_cast<TOperation>(pick(operationCount));
    s.Fault.Kind = kinds[pick(static_cast<int>(std::size(kinds)))];
    s.Fault.HoldMs = static_cast<DWORD>(pick(120));
    switch (s.Fault.Kind) {
    case SimFaultKind::ErrorReply: s.Fault.Code = -pick(12); break;
    case SimFaultKind::StrayBytes: s.Fault.Count = pick(46); break;
    case SimFaultKind::ShortHeader: s.Fault.Count = pick(20); break;
    case SimFaultKind::TruncatedText: s.Fault.Count = 1 + pick(40); break;
    case SimFaultKind::RandomBytes:
        s.Fault.Count = 1 + pick(64);
        s.Fault.Code = static_cast<int32_t>(rng());
        break;
    case SimFaultKind::WrongMagicThenBytes: s.Fault.Count = pick(40); break;
    case SimFaultKind::OverlongText: s.Fault.Count = 1 + pick(40); break;
    case SimFaultKind::CutReply: s.Fault.Count = pick(26); break;  // the reply below is at most 25 bytes
    case SimFaultKind::Drip: s.Fault.Code = 1 + pick(3); break;
    default: break;
    }
    return s;
}

constexpr uint16_t StreamId = 7;
const char* const UnitText = "hello";  // what GetText of StreamId answers (25-byte reply)

void PrepareUnit(UnitSimulator& sim, const TStream& s) {
    sim.SetValue(StreamId, 0, 42);
    sim.SetText(StreamId, 0, UnitText);
    sim.SetLcdImage(std::string(300, 'L'));
    sim.SetFault(StreamId, s.Fault);
    sim.SetFault(0, s.Fault);  // the LCD request goes with id 0
    // Every stream ends with the unit going away, so no reader waits for ever.
    sim.SetCloseAfterReply(s.Fault.HoldMs);
}

// Kinds whose stream the worker reads as a whole good reply (no error line).
bool WorkerReadsAGoodReply(const TStream& s) {
    switch (s.Fault.Kind) {
    case SimFaultKind::None:
    case SimFaultKind::Drip:
        return true;
    case SimFaultKind::StrayBytes:
        return s.Fault.Count == 0;
    case SimFaultKind::CutReply:
        return s.Fault.Count >= (s.Operation == opGetText ? 25 : 20);
    default:
        return false;
    }
}

const std::set<std::string>& ClientTexts() {
    static const std::set<std::string> texts = {
        vantlink::msgNone,           vantlink::msgCouldNotSend,          vantlink::msgCouldNotSendWhole,
        vantlink::msgCouldNotSendString, vantlink::msgDidNotSendWholeString, vantlink::msgNotEnoughData,
        vantlink::msgNackReceived,   vantlink::msgMagicWrong,            vantlink::msgRemoteControlDisabled,
        vantlink::msgBufferTooSmall, vantlink::msgCouldNotCreateFile,    vantlink::msgIncompleteLcdImage,
    };
    return texts;
}

// One exchange of the connection class; its result.
int CallPort(TpRemotePort& port, TOperation op, const std::string& lcdFile, char (&buffer)[16]) {
    int32_t value = 5;
    switch (op) {
    case opGetValue: return port.SendValueCommand(ctGetValue, StreamId, &value, 0);
    case opSetValue: return port.SendValueCommand(ctSetValue, StreamId, &value, 0);
    case opSetText: return port.SendTextCommand(ctSetText, StreamId, "abc");
    case opGetText: return port.QueryTextCommand(ctGetText, StreamId, buffer, sizeof buffer, 0);
    default: return port.FetchLcdImage(0, lcdFile.c_str());
    }
}

// A lane of client streams, watched from the driver's thread: the stream in
// progress and when its call began.
struct TClientLane {
    std::mutex Mu;
    TpRemotePort* Port = nullptr;      // while a call runs
    UnitSimulator* Unit = nullptr;     // while a call runs
    double CallStart = 0;
    bool ForcedClose = false;
    uint32_t Seed = 0;
    int Count = 0;
    TRunStats Stats;
    String Folder;
    HANDLE Thread = nullptr;
};

void JudgeClient(const TStream& s, int result, const std::string& message, const char* buffer,
                 TRunStats& stats) {
    auto wrong = [&](const std::string& why) {
        ++stats.Wrong;
        if (stats.Faults.size() < 10) stats.Faults.push_back(s.Describe() + ": " + why);
    };
    if (result != 0 && result != 1) return wrong("result " + std::to_string(result));
    if (!ClientTexts().count(message)) return wrong("unknown text \"" + message + "\"");
    switch (s.Fault.Kind) {
    case SimFaultKind::Drip:
        // The header is taken with one receive after the pause: a slow drip
        // may not have brought all 20 bytes by then.
        if (result != 0 && message != vantlink::msgNotEnoughData) return wrong("failed with \"" + message + "\"");
        if (result == 0 && s.Operation == opGetText && std::strcmp(buffer, UnitText) != 0) return wrong("text not read");
        break;
    case SimFaultKind::None:
    case SimFaultKind::StrayBytes:
        if (result != 0) return wrong("failed with \"" + message + "\"");
        if (s.Operation == opGetText && std::strcmp(buffer, UnitText) != 0) return wrong("text not read");
        break;
    case SimFaultKind::ErrorReply:
    case SimFaultKind::ShortHeader:
    case SimFaultKind::Close:
    case SimFaultKind::Silence:
        if (result != 1) return wrong("succeeded");
        break;
    case SimFaultKind::CutReply:
        if (s.Fault.Count < 20 && result != 1) return wrong("succeeded on a cut header");
        break;
    default:
        break;
    }
}

DWORD WINAPI ClientLane(LPVOID arg) {
    auto* lane = static_cast<TClientLane*>(arg);
    std::mt19937 rng(lane->Seed);
    std::string lcdFile = StringToAnsi(lane->Folder + L"lcd" + IntToStr(static_cast<int>(lane->Seed)) + L".bin");
    for (int i = 0; i < lane->Count; ++i) {
        TStream s = MakeStream(rng, opCount);
        ++lane->Stats.Runs;
        try {
            UnitSimulator sim;
            PrepareUnit(sim, s);
            TpRemotePort port("127.0.0.1");
            if (!port.Connect(sim.Port())) {
                Note(lane->Stats, nullptr, "no connection to the simulator");
                ++lane->Stats.Wrong;
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(lane->Mu);
                lane->Port = &port;
                lane->Unit = &sim;
                lane->CallStart = SimClockMs();
                lane->ForcedClose = false;
            }
            char buffer[16] = "stale";
            int result = CallPort(port, s.Operation, lcdFile, buffer);
            double end = SimClockMs();
            bool forced;
            {
                std::lock_guard<std::mutex> lock(lane->Mu);
                lane->Port = nullptr;
                lane->Unit = nullptr;
                forced = lane->ForcedClose;
            }
            if (forced) {
                ++lane->Stats.Hung;
                Note(lane->Stats, nullptr, s.Describe() + ": did not return after the close");
                continue;
            }
            double closed = sim.ClosedAt(0);
            if (closed > 0 && end - closed > LateAfterCloseMs) {
                ++lane->Stats.Late;
                Note(lane->Stats, nullptr, s.Describe() + ": returned late after the close");
            }
            JudgeClient(s, result, port.Message, buffer, lane->Stats);
            // The connection object stays usable: once the unit has gone,
            // every further call fails at once with one of its texts.
            sim.CloseConnections();
            sim.WaitClosedAt(0, 5000);
            int again = CallPort(port, opGetValue, lcdFile, buffer);
            if (again != 1 || !ClientTexts().count(port.Message)) {
                ++lane->Stats.Wrong;
                Note(lane->Stats, nullptr, s.Describe() + ": a call after the close did not fail cleanly");
            }
        } catch (const std::exception& e) {
            ++lane->Stats.Crashes;
            Note(lane->Stats, nullptr, s.Describe() + ": exception " + e.what());
        }
    }
    DeleteFileA(lcdFile.c_str());
    return 0;
}

// Waits for the lanes; frees by force a call that has not returned long
// after its unit closed (or long after it began), and counts it hung.
template <class Lane>
void WatchLanes(std::vector<std::unique_ptr<Lane>>& lanes) {
    std::vector<HANDLE> handles;
    for (auto& l : lanes) handles.push_back(l->Thread);
    size_t done = 0;
    while (done < handles.size()) {
        size_t n = std::min<size_t>(handles.size() - done, MAXIMUM_WAIT_OBJECTS);
        DWORD w = WaitForMultipleObjects(static_cast<DWORD>(n), handles.data() + done, TRUE, 500);
        if (w != WAIT_TIMEOUT) {
            done += n;
            continue;
        }
        double now = SimClockMs();
        for (auto& l : lanes) {
            std::lock_guard<std::mutex> lock(l->Mu);
            if (!l->Port || l->ForcedClose) continue;
            double closed = l->Unit->ClosedAt(0);
            if ((closed > 0 && now - closed > HangAfterMs) || now - l->CallStart > 3 * HangAfterMs) {
                l->ForcedClose = true;
                l->Port->Client->Close();
            }
        }
    }
    for (HANDLE h : handles) CloseHandle(h);
}

}  // namespace

TRunStats RunClientStreams(uint32_t seed, int count, int lanes) {
    double start = SimClockMs();
    TempDir dir;
    std::vector<std::unique_ptr<TClientLane>> all;
    for (int i = 0; i < lanes; ++i) {
        auto lane = std::make_unique<TClientLane>();
        lane->Seed = seed * 7919u + static_cast<uint32_t>(i);
        lane->Count = count / lanes + (i < count % lanes ? 1 : 0);
        lane->Folder = dir.Path();
        all.push_back(std::move(lane));
    }
    for (auto& l : all)
        l->Thread = CreateThread(nullptr, 256 * 1024, &ClientLane, l.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    WatchLanes(all);
    TRunStats total;
    for (auto& l : all) total.Add(l->Stats);
    total.Seconds = (SimClockMs() - start) / 1000.0;
    return total;
}

// ---------------------------------------------------------------------------
// The unit worker

namespace {

// Every line the worker may write for a request to 127.0.0.1.
bool KnownWorkerLine(const AnsiString& line) {
    static const char* const known[] = {"Not enough data received: ", "Wrong Magic Number: ",
                                        "Couldn't send message: ", "Couldn't send message : ",
                                        "ERROR: Check Failed! "};
    for (const char* k : known)
        if (line.compare(0, std::strlen(k), k) == 0) return true;
    // The texts of an error reply's code end with the host too.
    return line.size() > 11 && line.compare(line.size() - 11, 11, ": 127.0.0.1") == 0;
}

struct TWorkerStream {
    TStream Stream;
    std::unique_ptr<UnitSimulator> Unit;
    std::unique_ptr<TpRemoteThread> Worker;
    enum { psConnecting, psWaiting, psReconnecting, psProbing, psDone } Phase = psConnecting;
    double Since = 0;
    AnsiString Lines;
    size_t ProbeBase = 0;
};

TRemoteMsg WorkerRequest(TOperation op, int32_t min, int32_t max) {
    TRemoteMsg m;
    static const uint16_t types[] = {ctGetValue, ctSetValue, ctSetText, ctGetText};
    m.Header.Type = types[op];
    m.Header.Id = StreamId;
    m.Header.Value = 42;
    m.Text = op == opSetText ? "abc" : (op == opGetText ? UnitText : "");
    m.Min = min;
    m.Max = max;
    return m;
}

void JudgeWorkerLines(const TStream& s, const AnsiString& lines, TRunStats& stats) {
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find("\r\n", at);
        if (end == AnsiString::npos) end = lines.size();
        AnsiString line = lines.substr(at, end - at);
        if (!KnownWorkerLine(line)) {
            ++stats.Wrong;
            Note(stats, nullptr, s.Describe() + ": worker line \"" + line + "\"");
            return;
        }
        at = end + 2;
    }
    if (WorkerReadsAGoodReply(s) != lines.empty()) {
        ++stats.Wrong;
        Note(stats, nullptr, s.Describe() + (lines.empty() ? ": worker wrote no line" : ": worker failed a good reply: " + lines));
    }
}

}  // namespace

TRunStats RunWorkerStreams(uint32_t seed, int count, int lanes) {
    double start = SimClockMs();
    TRunStats stats;
    std::mt19937 rng(seed);
    std::vector<TWorkerStream> batch;
    int made = 0;
    while (made < count || !batch.empty()) {
        while (made < count && static_cast<int>(batch.size()) < lanes) {
            TWorkerStream w;
            w.Stream = MakeStream(rng, opGetLcd);  // the worker sends no LCD request
            w.Unit = std::make_unique<UnitSimulator>();
            PrepareUnit(*w.Unit, w.Stream);
            w.Worker = std::make_unique<TpRemoteThread>();
            w.Worker->Config("127.0.0.1", w.Unit->Port(), true);
            w.Since = SimClockMs();
            batch.push_back(std::move(w));
            ++made;
            ++stats.Runs;
        }
        // The workers' connect timers run on this thread.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        double now = SimClockMs();
        for (TWorkerStream& w : batch) {
            try {
                w.Lines += w.Worker->TakeErrors();
                switch (w.Phase) {
                case TWorkerStream::psConnecting:
                    if (w.Worker->IsConnected()) {
                        // A wide range: a good reply passes the check.
                        w.Worker->PostMsg(WorkerRequest(w.Stream.Operation, -1000, 1000));
                        w.Phase = TWorkerStream::psWaiting;
                        w.Since = now;
                    } else if (now - w.Since > HangAfterMs) {
                        ++stats.Wrong;
                        Note(stats, nullptr, w.Stream.Describe() + ": worker did not connect");
                        w.Phase = TWorkerStream::psDone;
                    }
                    break;
                case TWorkerStream::psWaiting: {
                    // Every stream ends with the unit closing. A stream the
                    // worker reads as a good reply gives no line; any other
                    // gives one, which must come promptly after the close.
                    double closed = w.Unit->ClosedAt(0);
                    bool good = WorkerReadsAGoodReply(w.Stream);
                    bool settled = !w.Lines.empty() || (good && closed > 0 && now - closed > 300);
                    if (settled) {
                        if (closed > 0 && now - closed > LateAfterCloseMs && !good) {
                            ++stats.Late;
                            Note(stats, nullptr, w.Stream.Describe() + ": worker freed late after the close");
                        }
                        JudgeWorkerLines(w.Stream, w.Lines, stats);
                        // Usable again: a fresh connection and two good requests.
                        w.Unit->ClearFaults();
                        w.Unit->SetCloseAfterReply(INFINITE);
                        w.Worker->Enable(false);
                        w.Worker->Config("127.0.0.1", w.Unit->Port(), true);
                        w.Phase = TWorkerStream::psReconnecting;
                        w.Since = now;
                    } else if ((closed > 0 && now - closed > HangAfterMs) || now - w.Since > 3 * HangAfterMs) {
                        ++stats.Hung;
                        Note(stats, nullptr, w.Stream.Describe() + ": worker not freed after the close");
                        w.Worker->Enable(false);
                        w.Phase = TWorkerStream::psDone;
                    }
                    break;
                }
                case TWorkerStream::psReconnecting:
                    if (w.Worker->IsConnected() && w.Unit->ConnectionCount() >= 2) {
                        w.Lines = w.Worker->TakeErrors();  // a late line of the stream is no fault
                        w.ProbeBase = w.Unit->RequestCount();
                        w.Worker->PostMsg(WorkerRequest(opGetValue, 42, 42));
                        w.Worker->PostMsg(WorkerRequest(opGetValue, 42, 42));
                        w.Phase = TWorkerStream::psProbing;
                        w.Since = now;
                    } else if (now - w.Since > HangAfterMs) {
                        ++stats.Wrong;
                        Note(stats, nullptr, w.Stream.Describe() + ": worker did not reconnect");
                        w.Phase = TWorkerStream::psDone;
                    }
                    break;
                case TWorkerStream::psProbing:
                    // The second request arriving means the first was answered.
                    if (w.Unit->RequestCount() >= w.ProbeBase + 2) {
                        w.Lines += w.Worker->TakeErrors();
                        if (!w.Lines.empty()) {
                            ++stats.Wrong;
                            Note(stats, nullptr, w.Stream.Describe() + ": worker not usable after: " + w.Lines);
                        }
                        w.Phase = TWorkerStream::psDone;
                    } else if (now - w.Since > HangAfterMs) {
                        ++stats.Wrong;
                        Note(stats, nullptr, w.Stream.Describe() + ": worker's good requests not sent");
                        w.Phase = TWorkerStream::psDone;
                    }
                    break;
                case TWorkerStream::psDone:
                    break;
                }
            } catch (const std::exception& e) {
                ++stats.Crashes;
                Note(stats, nullptr, w.Stream.Describe() + ": exception " + e.what());
                w.Phase = TWorkerStream::psDone;
            }
        }
        // Finished streams go; their workers end side by side.
        for (TWorkerStream& w : batch)
            if (w.Phase == TWorkerStream::psDone) w.Worker->BeginStop();
        batch.erase(std::remove_if(batch.begin(), batch.end(),
                                   [](const TWorkerStream& w) { return w.Phase == TWorkerStream::psDone; }),
                    batch.end());
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    stats.Seconds = (SimClockMs() - start) / 1000.0;
    return stats;
}

TRunStats RunBlockedUnits(int count) {
    double start = SimClockMs();
    TRunStats stats;
    for (int i = 0; i < count; ++i) {
        ++stats.Runs;
        UnitSimulator sim;
        sim.SetFault(StreamId, SimFault(SimFaultKind::Silence));  // held until the end
        TpUnitListDb units;
        // Adding an enabled unit with its address configures its worker,
        // which connects once. Configuring it again while it is wanted would
        // drop that connection and open another, and a request posted while
        // the worker is between the two is not queued: the connection each
        // request goes on must be the one the wait below saw.
        units.Add("Silent", "Qv", "127.0.0.1", StringToAnsi(IntToStr(sim.Port())), true);
        units.Add("Other", "Qv", "127.0.0.1", StringToAnsi(IntToStr(sim.Port())), true);
        if (!PumpUntil([&] { return units.IsConnected(0) && units.IsConnected(1); }, static_cast<DWORD>(HangAfterMs))) {
            ++stats.Wrong;
            Note(stats, nullptr, "units did not connect");
            continue;
        }
        bool posted = units.PostMsg(0, WorkerRequest(opGetValue, 0, 0));
        posted = units.PostMsg(1, WorkerRequest(opGetValue, 0, 0)) && posted;
        if (!posted) {
            ++stats.Wrong;
            Note(stats, nullptr, "a request was not queued on a connected unit");
        } else if (!sim.WaitForRequests(2, static_cast<DWORD>(HangAfterMs))) {
            ++stats.Wrong;
            Note(stats, nullptr, "requests did not arrive");
        }
        // Disabling the first and removing the second free both workers;
        // neither call waits for the silent unit, which stays silent while
        // they run. Only a removal as long as a hang counts: on a busy
        // machine ending a thread may take seconds.
        units.SetEnabled(0, false);
        double removeStart = SimClockMs();
        units.Delete(1);
        double removed = SimClockMs() - removeStart;
        if (removed > HangAfterMs) {
            ++stats.Hung;
            Note(stats, nullptr, "removing a blocked unit took " + std::to_string(removed) + " ms");
        }
        AnsiString lines;
        if (!PumpUntil([&] { return !(lines += units.TakeErrors(0)).empty(); }, static_cast<DWORD>(HangAfterMs))) {
            ++stats.Hung;
            Note(stats, nullptr, "disabling did not free the blocked worker");
        } else if (lines != "Not enough data received: 127.0.0.1\r\n") {
            ++stats.Wrong;
            Note(stats, nullptr, "disabled worker wrote \"" + lines + "\"");
        }
    }
    stats.Seconds = (SimClockMs() - start) / 1000.0;
    return stats;
}

// ---------------------------------------------------------------------------
// Mutated files

namespace {

// Mutations that other people's editors, truncated copies and bit rot make.
std::string Mutate(std::string text, std::mt19937& rng) {
    auto pick = [&rng](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
    static const char* const numbers[] = {"-1", "0", "2147483647", "-2147483648", "0x7FFFFFFF", "4294967296",
                                          "99999999999999999999", "0x", "", "1e9", "65535", "65536"};
    int edits = 1 + static_cast<int>(pick(6));
    for (int e = 0; e < edits; ++e) {
        size_t at = pick(text.size() + 1);
        switch (pick(9)) {
        case 0:  // flip a byte
            if (!text.empty()) text[std::min(at, text.size() - 1)] = static_cast<char>(rng());
            break;
        case 1:  // cut the file short
            text.resize(at);
            break;
        case 2:  // a number where a number stands
            text.insert(at, numbers[pick(std::size(numbers))]);
            break;
        case 3:  // colons, equals signs and brackets
            text.insert(at, std::string(1 + pick(5), ":=[]\r\n#"[pick(8)]));
            break;
        case 4:  // a very long line
            text.insert(at, std::string(1000 + pick(5000), static_cast<char>('A' + pick(26))));
            break;
        case 5:  // binary noise, NULs included
            for (size_t n = 1 + pick(40); n > 0; --n) text.insert(text.begin() + static_cast<long>(at), static_cast<char>(rng()));
            break;
        case 6: {  // a line dropped
            size_t a = text.rfind('\n', at == 0 ? 0 : at - 1);
            size_t b = text.find('\n', at);
            if (a != std::string::npos && b != std::string::npos && b > a) text.erase(a, b - a);
            break;
        }
        case 7:  // a line doubled
            if (!text.empty()) {
                size_t a = text.rfind('\n', at == 0 ? 0 : at - 1);
                a = a == std::string::npos ? 0 : a + 1;
                size_t b = text.find('\n', a);
                text.insert(a, text.substr(a, (b == std::string::npos ? text.size() : b + 1) - a));
            }
            break;
        default:  // line ends of another system
            for (size_t p = text.find("\r\n"); p != std::string::npos && pick(3) != 0; p = text.find("\r\n", p + 1))
                text.erase(p, 1);
            break;
        }
    }
    return text;
}

bool WriteBytes(const String& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                                done == bytes.size());
    CloseHandle(h);
    return ok;
}

const char* const SeedScript =
    "[Units]\r\nCount=2\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\nUnit2=Amp:127.0.0.1:2101:0:Amp\r\n"
    "[Steps]\r\nCount=2\r\nRepeat=3\r\nLoop=1\r\n"
    "[Step1]\r\nTitle=Warm-up\r\nTime=5\r\nActionCount=2\r\nAction1=1:SetValue:CMD_GAIN:12:0:0\r\n"
    "Action2=2:GetText:CMD_NAME:abc:0:0\r\n"
    "[Step2]\r\nTitle=Check\r\nTime=0x1E\r\nActionCount=1\r\nAction1=1:GetValue:CMD_LEVEL:x:-5:5\r\n";

// Every unit a mutated script makes points at this machine: a record
// enabled by the mutation must never send a connect anywhere else, and a
// name in the address field must never be looked up.
std::string KeepUnitsHere(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : line.substr(0, eq);
        key.erase(0, key.find_first_not_of(" \t"));
        if (key.size() >= 4 && _strnicmp(key.c_str(), "unit", 4) == 0) {
            // name:address:rest; the address becomes 127.0.0.1 whatever it was.
            std::string value = line.substr(eq + 1);
            size_t c1 = value.find(':');
            std::string name = c1 == std::string::npos ? value : value.substr(0, c1);
            std::string rest;
            if (c1 != std::string::npos) {
                size_t c2 = value.find(':', c1 + 1);
                if (c2 != std::string::npos) rest = value.substr(c2);
            }
            line = line.substr(0, eq + 1) + name + ":127.0.0.1" + rest;
        }
        out += line;
        size_t next = end;
        while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) out += text[next++];
        at = next;
    }
    return out;
}

struct TScriptSnapshot {
    uint32_t Units = 0, Steps = 0, Actions = 0, SavedUnits = 0, SavedSteps = 0;
    bool Loop = false;
    int32_t Repeat = 0;
    AnsiString Texts;
    static TScriptSnapshot Of(TpUnitListDb& u, TpStepListDb& s) {
        TScriptSnapshot r;
        r.Units = u.Count();
        r.Steps = s.Count();
        r.SavedUnits = u.SavedCount;
        r.SavedSteps = s.SavedCount;
        r.Loop = s.GetLoop();
        r.Repeat = s.Repeat;
        for (uint32_t i = 0; i < u.Count(); ++i) r.Texts += u.UnitText(i) + "\n";
        for (uint32_t i = 0; i < s.Count(); ++i) {
            r.Actions += s.ActionCount(i);
            r.Texts += s.StepText(i) + "\n";
            for (uint32_t j = 0; j < s.ActionCount(i) && j < 3; ++j) r.Texts += s.ActionText(i, j) + "\n";
        }
        return r;
    }
    bool operator==(const TScriptSnapshot& o) const {
        return Units == o.Units && Steps == o.Steps && Actions == o.Actions && SavedUnits == o.SavedUnits &&
               SavedSteps == o.SavedSteps && Loop == o.Loop && Repeat == o.Repeat && Texts == o.Texts;
    }
};

}  // namespace

std::vector<std::string> MutatedScripts(uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::vector<std::string> scripts;
    for (int i = 0; i < count; ++i) scripts.push_back(KeepUnitsHere(Mutate(SeedScript, rng)));
    return scripts;
}

TRunStats RunMutatedScripts(uint32_t seed, int count, const String& folder) {
    double start = SimClockMs();
    TRunStats stats;
    std::mt19937 rng(seed);
    TpUnitListDb units;
    TpStepListDb steps{&units};
    String base = folder + L"\\base.qvcmds";
    String path = folder + L"\\mutated.qvcmds";
    String back = folder + L"\\saved.qvcmds";
    WriteBytes(base, SeedScript);
    for (int i = 0; i < count; ++i) {
        ++stats.Runs;
        std::string text = KeepUnitsHere(Mutate(SeedScript, rng));
        try {
            {
                TIniFile ini(base);
                units.Load(&ini);
                steps.Load(&ini);
            }
            TScriptSnapshot before = TScriptSnapshot::Of(units, steps);
            WriteBytes(path, text);
            bool u, s;
            {
                TIniFile ini(path);
                u = units.Load(&ini);
                s = steps.Load(&ini);
            }
            // Either both lists took the file, or a refused list is as it was
            // and says why.
            if (!u && (units.LoadError.empty() || TScriptSnapshot::Of(units, steps).Units != before.Units)) {
                ++stats.Wrong;
                Note(stats, nullptr, "units refused without a reason or changed: " + text.substr(0, 200));
            }
            if (!s && steps.LoadError.empty()) {
                ++stats.Wrong;
                Note(stats, nullptr, "steps refused without a reason: " + text.substr(0, 200));
            }
            if (!u && !s && !(TScriptSnapshot::Of(units, steps) == before)) {
                ++stats.Wrong;
                Note(stats, nullptr, "a refused script changed the loaded one: " + text.substr(0, 200));
            }
            // What was loaded saves and reads back the same.
            if (u && s) {
                DeleteFileW(back.c_str());
                TScriptSnapshot loaded = TScriptSnapshot::Of(units, steps);
                if (!SaveScriptFile(back, units, steps)) {
                    ++stats.Wrong;
                    Note(stats, nullptr, "a loaded script did not save: " + text.substr(0, 200));
                } else {
                    TIniFile ini(back);
                    units.Load(&ini);
                    steps.Load(&ini);
                    // The texts may come back otherwise: the profile calls
                    // trim blanks and quotes and read at most 2047
                    // characters of a value. The shape must stay.
                    TScriptSnapshot again = TScriptSnapshot::Of(units, steps);
                    if (again.Units != loaded.Units || again.Steps != loaded.Steps ||
                        again.Actions != loaded.Actions || again.Loop != loaded.Loop ||
                        again.Repeat != loaded.Repeat) {
                        ++stats.Wrong;
                        Note(stats, nullptr, "a saved script read back otherwise: " + text.substr(0, 200));
                    }
                }
            }
        } catch (const std::exception& e) {
            ++stats.Crashes;
            Note(stats, nullptr, std::string("exception ") + e.what());
        }
    }
    units.Clear();
    stats.Seconds = (SimClockMs() - start) / 1000.0;
    return stats;
}

TRunStats RunMutatedHeaders(uint32_t seed, int count, const String& folder) {
    double start = SimClockMs();
    TRunStats stats;
    std::mt19937 rng(seed);
    const std::string seedHeader =
        "// Qv unit commands\r\n#define CMD_GAIN\t12\t// gain in dB\r\n#define CMD_LEVEL 13 // level\r\n"
        "#define\tCMD_NAME\t0x14\t//\tname\r\n#define CMD_SAME 12 // again\r\n#ifndef X\r\n#endif\r\n";
    String path = folder + L"\\TeMutApi.h";
    for (int i = 0; i < count; ++i) {
        ++stats.Runs;
        std::string text = Mutate(seedHeader, rng);
        if (i % 7 == 0) text = "\xEF\xBB\xBF" + text;       // a UTF-8 mark
        if (i % 11 == 0) text = std::string("\xFF\xFE", 2) + text;  // a UTF-16 mark on 8-bit text
        try {
            WriteBytes(path, text);
            TpCommandCatalogue catalogue;
            if (!catalogue.LoadFromFile(path)) {
                ++stats.Wrong;
                Note(stats, nullptr, "an existing header did not load");
            }
            uint16_t id;
            for (const auto& name : catalogue.Names()) catalogue.FindId(name.Name, id);
            catalogue.FindId("CMD_GAIN", id);
            TpCommandCatalogues all(folder + L"\\");
            all.ForUnitType("Mut");
        } catch (const std::exception& e) {
            ++stats.Crashes;
            Note(stats, nullptr, std::string("exception ") + e.what());
        }
    }
    stats.Seconds = (SimClockMs() - start) / 1000.0;
    return stats;
}

TRunStats RunMutatedHelpIndexes(uint32_t seed, int count, const String& folder) {
    double start = SimClockMs();
    TRunStats stats;
    std::mt19937 rng(seed);
    const std::string installed = "@About\n~Comma\n_Paren\nAlpha;topic1\nBeta;topic2\nGamma;topic3\nZeta\n";
    const std::string extra = "Alpha;topic1\nDelta;topic4\n@Zed\nEpsilon\n";
    String a = folder + L"\\d7.als", b = folder + L"\\new.als";
    for (int i = 0; i < count; ++i) {
        ++stats.Runs;
        try {
            std::string ta = Mutate(installed, rng), tb = Mutate(extra, rng);
            WriteBytes(a, ta);
            WriteBytes(b, tb);
            TFastStringList target, more;
            if (!target.LoadFromFile(a) || !more.LoadFromFile(b)) {
                ++stats.Wrong;
                Note(stats, nullptr, "an existing index did not load");
                continue;
            }
            auto lines = [](const TFastStringList& l) {
                AnsiString text = l.Text();
                return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            };
            int before = lines(target);
            target.Merge(more);
            if (!target.SaveToFile(a)) {
                ++stats.Wrong;
                Note(stats, nullptr, "a merged index did not save");
                continue;
            }
            // Merging never loses a line of the installed index.
            TFastStringList back;
            if (!back.LoadFromFile(a) || lines(back) < before) {
                ++stats.Wrong;
                Note(stats, nullptr, "the merged index lost lines");
            }
        } catch (const std::exception& e) {
            ++stats.Crashes;
            Note(stats, nullptr, std::string("exception ") + e.what());
        }
    }
    stats.Seconds = (SimClockMs() - start) / 1000.0;
    return stats;
}

}  // namespace robustness

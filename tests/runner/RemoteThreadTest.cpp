// The unit worker against the unit simulator: real TCP on 127.0.0.1, real
// threads, and the connect time-out on this thread's message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <memory>

#include "RemoteThread.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

using namespace testsupport;

namespace {

TRemoteMsg Msg(uint16_t type, uint16_t id, int32_t value = 0, const AnsiString& text = "", int32_t min = 0,
               int32_t max = 0) {
    TRemoteMsg m;
    m.Header.Type = type;
    m.Header.Id = id;
    m.Header.Value = value;
    m.Text = text;
    m.Min = min;
    m.Max = max;
    return m;
}

// Closes the unit's connections from its side once ms pass before it is
// destroyed: a wait for the unit that would otherwise last for ever ends,
// and the test fails on Fired() instead of hanging.
class TUnitWatchdog {
public:
    TUnitWatchdog(UnitSimulator& Unit, DWORD Ms)
        : FUnit(Unit), FMs(Ms), FCancel(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          FThread(CreateThread(nullptr, 0, &Watch, this, 0, nullptr)) {}
    ~TUnitWatchdog() {
        SetEvent(FCancel);
        WaitForSingleObject(FThread, INFINITE);
        CloseHandle(FThread);
        CloseHandle(FCancel);
    }
    bool Fired() const { return FFired.load(); }

private:
    static DWORD WINAPI Watch(LPVOID Self) {
        auto* d = static_cast<TUnitWatchdog*>(Self);
        if (WaitForSingleObject(d->FCancel, d->FMs) == WAIT_TIMEOUT) {
            d->FFired = true;
            d->FUnit.CloseConnections();
        }
        return 0;
    }
    UnitSimulator& FUnit;
    DWORD FMs;
    std::atomic<bool> FFired{false};
    HANDLE FCancel, FThread;
};

class RemoteThreadTest : public ::testing::Test {
protected:
    std::unique_ptr<TpRemoteThread> Connected(UnitSimulator& unit) {
        auto w = std::make_unique<TpRemoteThread>();
        EXPECT_TRUE(w->Config("127.0.0.1", unit.Port(), true));
        EXPECT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
        // The unit has taken the connection too: its accept may come after
        // the worker sees itself connected, and a wait for the connection to
        // close would otherwise pass before it was ever counted.
        EXPECT_TRUE(unit.WaitForConnections(1, 5000));
        return w;
    }
    // A connected worker held in its reply read by a unit that took request
    // id 1 and says nothing; null when the request never arrived.
    std::unique_ptr<TpRemoteThread> BlockedOnSilentUnit() {
        sim.SetFault(1, SimFault(SimFaultKind::Silence).WithTimes(1));
        auto w = Connected(sim);
        w->PostMsg(Msg(ctGetValue, 1));
        if (!sim.WaitForRequests(1, 5000)) return nullptr;
        return w;
    }
    // Pumps until the worker has logged at least n lines; returns them all.
    static AnsiString ErrorLines(TpRemoteThread& w, size_t n, DWORD timeoutMs = 5000) {
        AnsiString all;
        PumpUntil(
            [&] {
                all += w.TakeErrors();
                size_t lines = 0;
                for (size_t p = all.find("\r\n"); p != AnsiString::npos; p = all.find("\r\n", p + 2)) ++lines;
                return lines >= n;
            },
            timeoutMs);
        return all;
    }

    UnitSimulator sim;
};

}  // namespace

TEST(RemoteThreadErrorCodeText, ShowsTheReplyFieldsOfTheCode) {
    RemoteMsgHeader r{};
    r.Type = ctNack;
    r.Id = 57;
    r.Length = 300;
    r.Index = -1;
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {-1, "Invalid Command Type 1"}, {-2, "Invalid CommandID 57"}, {-3, "Invalid string length 300"},
        {-4, "Invalid ItemIndex -1"},   {-5, "Remote Control Disabled"}, {3, "3"},
        {7, "7"},                       {-9, "-9"},                      {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(TpRemoteThread::ErrorCodeText(c.code, r), c.text) << c.code;
    r.Id = 65535;
    EXPECT_EQ(TpRemoteThread::ErrorCodeText(-2, r), "Invalid CommandID 65535");
}

TEST_F(RemoteThreadTest, SendsTheExactBytesOfEachRequest) {
    auto w = Connected(sim);
    TRemoteMsg set = Msg(ctSetText, 0x0102, 0, "abc");
    w->PostMsg(set);
    w->PostMsg(Msg(ctGetValue, 9, 0, "", -5, 5));
    w->PostMsg(Msg(ctSetValue, 3, -17));
    TRemoteMsg get = Msg(ctGetText, 4, 0, "expected");
    get.Header.Length = 50;  // only SetText sends text
    w->PostMsg(get);
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 4; }));
    auto reqs = sim.Requests();
    SimHeader h;
    h.Type = ctSetText;
    h.Id = 0x0102;
    h.Length = 3;
    EXPECT_EQ(reqs[0].Raw, EncodeHeader(h) + "abc");
    h = SimHeader();
    h.Type = ctGetValue;
    h.Id = 9;
    EXPECT_EQ(reqs[1].Raw, EncodeHeader(h));
    h.Type = ctSetValue;
    h.Id = 3;
    h.Value = -17;
    EXPECT_EQ(reqs[2].Raw, EncodeHeader(h));
    h = SimHeader();
    h.Type = ctGetText;
    h.Id = 4;
    EXPECT_EQ(reqs[3].Raw, EncodeHeader(h));
    // The caller's copy keeps its fields; the worker sets Magic and Length on its own.
    EXPECT_EQ(set.Header.Magic, 0u);
    EXPECT_EQ(set.Header.Length, 0);
    EXPECT_EQ(sim.Text(0x0102), "abc");
    EXPECT_EQ(sim.Value(3), -17);
    EXPECT_EQ(ErrorLines(*w, 1), "ERROR: Check Failed! Expected \"expected\" but got \"\": 127.0.0.1\r\n");
}

TEST_F(RemoteThreadTest, SendsOneAtATimeInOrderAfterEachReply) {
    auto w = Connected(sim);
    double posted = SimClockMs();
    for (uint16_t id = 1; id <= 3; ++id) w->PostMsg(Msg(ctGetValue, id));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 3; }));
    auto reqs = sim.Requests();
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(reqs[i].Id, i + 1);
    // Each request follows the previous reply, which is read 50 ms after its
    // request: the third cannot arrive before two pauses have passed.
    EXPECT_GE(reqs[2].ReceivedAt - posted, 100.0);

    // While a reply is outstanding nothing else is sent.
    sim.SetFault(4, SimFault(SimFaultKind::NoReply));
    w->PostMsg(Msg(ctGetValue, 4));
    w->PostMsg(Msg(ctGetValue, 5));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 4; }));
    EXPECT_FALSE(PumpUntil([&] { return sim.RequestCount() > 4; }, 300));
}

// A worker stuck on a reply while requests pile up: once its wake-ups are at
// the maximum, the next request cannot wake it, is taken back and becomes an
// error line instead of waiting unseen in the queue.
TEST_F(RemoteThreadTest, ARequestThatCannotWakeTheWorkerBecomesAnErrorLine) {
    sim.SetFault(1, SimFault(SimFaultKind::NoReply));
    auto w = Connected(sim);
    w->PostMsg(Msg(ctGetValue, 1));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 1; }));  // the worker waits for the reply
    for (LONG i = 0; i < TpCountingSemaphore::MaxCount; ++i) w->PostMsg(Msg(ctGetValue, 2));
    EXPECT_EQ("", w->TakeErrors());
    w->PostMsg(Msg(ctGetValue, 3));
    EXPECT_EQ("Couldn't queue message: 127.0.0.1\r\n", w->TakeErrors());
}

TEST_F(RemoteThreadTest, DestroyingAWorkerWaitingForAReplyReturnsPromptly) {
    sim.SetAnswering(false);
    auto w = Connected(sim);
    w->PostMsg(Msg(ctGetValue, 1));
    w->PostMsg(Msg(ctGetValue, 2));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 1; }));
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), w->GetHandle(), GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0);
    {
        // The unit never answers and keeps the connection: a destructor that
        // waited for the reply would wait for ever. The watchdog has the unit
        // drop the connection after 30 s, so that such a wait fails the test
        // instead of hanging it.
        TUnitWatchdog watchdog(sim, 30000);
        w.reset();
        EXPECT_FALSE(watchdog.Fired()) << "destroying the worker waited for the unit";
    }
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
    EXPECT_EQ(sim.RequestCount(), 1u);
}

TEST_F(RemoteThreadTest, EveryFailedExchangeGivesOneErrorLine) {
    sim.SetValue(5, 0, 9);
    sim.SetText(6, 0, "on");
    sim.SetText(8, 0, AnsiString("ab\0cd", 5));  // the text ends at its first NUL
    sim.SetFault(57, SimFault(SimFaultKind::ErrorReply, -2));
    sim.SetFault(58, SimFault(SimFaultKind::ErrorReply, -4).WithIndex(-1));
    sim.SetFault(59, SimFault(SimFaultKind::ErrorReply, -5));
    sim.SetFault(60, SimFault(SimFaultKind::WrongMagic));
    auto w = Connected(sim);
    struct Case {
        TRemoteMsg msg;
        const char* line;  // empty: no error line
    } cases[] = {
        {Msg(ctSetValue, 57, 1), "Invalid CommandID 57"},
        {Msg(ctGetItemValue, 58), "Invalid ItemIndex -1"},
        {Msg(ctSetText, 59, 0, "x"), "Remote Control Disabled"},
        {Msg(ctGetValue, 60), "Wrong Magic Number"},
        {Msg(ctGetValue, 5, 0, "", 0, 5), "ERROR: Check Failed! Expected 0 to 5 but got 9"},
        {Msg(ctGetValue, 5, 0, "", 9, 9), ""},
        {Msg(ctGetText, 6, 0, "On"), "ERROR: Check Failed! Expected \"On\" but got \"on\""},
        {Msg(ctGetItemText, 6, 0, "on"), ""},
        {Msg(ctGetText, 8, 0, "ab"), ""},
        {Msg(ctSetValue, 5, 9, "", 100, 0), ""},  // only gets are checked
    };
    AnsiString expected;
    for (const Case& c : cases) {
        w->PostMsg(c.msg);
        if (*c.line) expected += AnsiString(c.line) + ": 127.0.0.1\r\n";
    }
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == std::size(cases); }));
    // One more exchange, so every reply above has been read.
    sim.SetFault(61, SimFault(SimFaultKind::ErrorReply, 3));
    w->PostMsg(Msg(ctGetValue, 61));
    expected += "3: 127.0.0.1\r\n";
    EXPECT_EQ(ErrorLines(*w, 7), expected);
    EXPECT_EQ(w->TakeErrors(), "");
}

TEST_F(RemoteThreadTest, StrayBytesBeforeAReplyAreReportedNotSkipped) {
    sim.SetFault(1, SimFault(SimFaultKind::StrayBytes));
    auto w = Connected(sim);
    w->PostMsg(Msg(ctGetValue, 1));
    EXPECT_EQ(ErrorLines(*w, 1), "Wrong Magic Number: 127.0.0.1\r\n");
}

TEST_F(RemoteThreadTest, ACutOffReplyDoesNotReuseTheLastOne) {
    // A good reply first, so that a worker reusing its last header would
    // take the cut-off one for a pass.
    sim.SetValue(1, 0, 3);
    sim.SetFault(2, SimFault(SimFaultKind::ShortHeader));
    auto w = Connected(sim);
    w->PostMsg(Msg(ctGetValue, 1, 0, "", 0, 5));
    w->PostMsg(Msg(ctGetValue, 2, 0, "", 0, 5));
    EXPECT_EQ(ErrorLines(*w, 1), "Not enough data received: 127.0.0.1\r\n");

    // Likewise a text shorter than announced.
    UnitSimulator other;
    other.SetText(7, 0, "hello");
    other.SetFault(7, SimFault(SimFaultKind::TruncatedText));
    auto v = Connected(other);
    v->PostMsg(Msg(ctGetText, 7, 0, "hello"));
    EXPECT_EQ(ErrorLines(*v, 1), "Not enough data received: 127.0.0.1\r\n");
}

// A connection that fails on send or receive is shown as lost (the window
// greys the unit), and enabling the unit again reaches it anew.
TEST_F(RemoteThreadTest, AConnectionThatFailsIsReportedLostAndEnablingReconnects) {
    struct Case {
        const char* name;
        std::function<void(UnitSimulator&)> fault;
    } cases[] = {
        {"the unit closes on a request", [](UnitSimulator& u) { u.SetFault(1, SimFault(SimFaultKind::Close)); }},
        {"a cut-off reply", [](UnitSimulator& u) { u.SetFault(1, SimFault(SimFaultKind::ShortHeader)); }},
        // The unit must have taken the connection before it can drop it:
        // under load its accept may come after the worker saw itself connected.
        {"the unit went away",
         [](UnitSimulator& u) {
             ASSERT_TRUE(u.WaitForConnections(1, 5000));
             u.CloseConnections();
             ASSERT_TRUE(u.WaitForOpenConnections(0, 5000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSimulator unit;
        auto w = Connected(unit);
        c.fault(unit);
        w->PostMsg(Msg(ctGetValue, 1));
        AnsiString line = ErrorLines(*w, 1);
        EXPECT_TRUE(line == "Not enough data received: 127.0.0.1\r\n" || line == "Couldn't send message: 127.0.0.1\r\n")
            << line;
        ASSERT_TRUE(PumpUntil([&] { return !w->IsConnected(); }));
        EXPECT_FALSE(w->WantsConnection());
        // Nothing is queued for a lost connection; enabling connects afresh.
        EXPECT_FALSE(w->PostMsg(Msg(ctGetValue, 2)));
        unit.ClearFaults();
        unit.ClearRequests();
        w->Enable(true);
        ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
        EXPECT_TRUE(w->PostMsg(Msg(ctGetValue, 3)));
        ASSERT_TRUE(unit.WaitForRequests(1, 5000));
        EXPECT_EQ(unit.Requests()[0].Id, 3);
    }
}

TEST_F(RemoteThreadTest, RequestsAreDroppedWhileNotConnected) {
    auto w = std::make_unique<TpRemoteThread>();
    w->PostMsg(Msg(ctGetValue, 1));
    w->Config("127.0.0.1", sim.Port(), true);
    ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
    w->PostMsg(Msg(ctGetValue, 2));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 1; }));
    EXPECT_EQ(sim.Requests()[0].Id, 2);
    EXPECT_EQ(ErrorLines(*w, 0), "");
}

TEST_F(RemoteThreadTest, AnUnsendableRequestBecomesAnErrorLineInItsTurn) {
    sim.SetValue(2, 0, 9);
    auto w = Connected(sim);
    TRemoteMsg m = Msg(ctGetValue, 1);
    m.Unsendable = "Unknown command CMD_X for unit type Qv";
    w->PostMsg(Msg(ctGetValue, 2, 0, "", 0, 5));  // fails its check
    w->PostMsg(m);
    w->PostMsg(Msg(ctGetValue, 3));
    ASSERT_TRUE(PumpUntil([&] { return sim.RequestCount() == 2; }));
    EXPECT_EQ(sim.Requests()[0].Id, 2);
    EXPECT_EQ(sim.Requests()[1].Id, 3);
    EXPECT_EQ(ErrorLines(*w, 2), "ERROR: Check Failed! Expected 0 to 5 but got 9: 127.0.0.1\r\n"
                                 "Unknown command CMD_X for unit type Qv: 127.0.0.1\r\n");
}

// A text that the 16-bit Length cannot count would arrive cut (70000 bytes
// as 4464): it is not sent; the longest that fits goes whole.
TEST_F(RemoteThreadTest, ATextPastTheLengthFieldIsNotSent) {
    auto w = Connected(sim);
    w->PostMsg(Msg(ctSetText, 4, 0, AnsiString(70000, 'x')));
    w->PostMsg(Msg(ctSetText, 5, 0, AnsiString(65535, 'y')));
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(ErrorLines(*w, 1), "Text of 70000 bytes not sent: a request carries at most 65535: 127.0.0.1\r\n");
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Id, 5);
    EXPECT_EQ(requests[0].Length, 65535);
    EXPECT_EQ(requests[0].Text, AnsiString(65535, 'y'));
}

TEST_F(RemoteThreadTest, DisablingClosesAndEnablingReconnects) {
    auto w = Connected(sim);
    w->Enable(false);
    ASSERT_TRUE(PumpUntil([&] { return !w->IsConnected(); }));
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
    w->Enable(true);
    ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
    EXPECT_TRUE(sim.WaitForConnections(2, 5000));
}

// A unit that keeps its connection open and says nothing holds the worker in
// its reply read; disabling the unit closes the connection from this thread,
// which frees the worker at once (its line arrives) and leaves it usable.
TEST_F(RemoteThreadTest, DisablingAWorkerBlockedOnASilentUnitFreesIt) {
    auto w = BlockedOnSilentUnit();
    ASSERT_TRUE(w);
    w->Enable(false);
    EXPECT_EQ(ErrorLines(*w, 1), "Not enough data received: 127.0.0.1\r\n");
    w->Enable(true);
    ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
    sim.SetValue(2, 0, 7);
    w->PostMsg(Msg(ctGetValue, 2, 0, "", 7, 7));
    w->PostMsg(Msg(ctGetValue, 2, 0, "", 7, 7));
    ASSERT_TRUE(sim.WaitForRequests(3, 5000));
    EXPECT_EQ(w->TakeErrors(), "");
}

// Disabled and at once enabled again while the worker is blocked on a silent
// unit: the worker's failed read comes after the enabling call, which still
// stands, so the unit connects afresh.
TEST_F(RemoteThreadTest, AnEnablingCallDuringALostReplyStands) {
    auto w = BlockedOnSilentUnit();
    ASSERT_TRUE(w);
    w->Enable(false);
    w->Enable(true);
    EXPECT_EQ(ErrorLines(*w, 1), "Not enough data received: 127.0.0.1\r\n");
    ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
    EXPECT_TRUE(w->WantsConnection());
    EXPECT_TRUE(sim.WaitForConnections(2, 5000));
}

namespace {

// Holds the first worker that is about to connect until released, and notes
// whether it was connected when that wake-up ended.
class THeldConnect : public IpWorkerClock {
public:
    THeldConnect()
        : Reached(CreateEventW(nullptr, TRUE, FALSE, nullptr)), Release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~THeldConnect() override {
        CloseHandle(Reached);
        CloseHandle(Release);
    }
    void WorkerConnecting(const TpRemoteThread*) override {
        if (FHeld.exchange(true)) return;
        SetEvent(Reached);
        WaitForSingleObject(Release, 5000);
    }
    void WorkerWoke(const TpRemoteThread* Worker, bool, const TpWorkerTimes&) override {
        if (Wakes.load() == 0 && FHeld.load()) ConnectedAfterHeldWake = Worker->IsConnected();
        ++Wakes;
    }
    HANDLE Reached, Release;
    std::atomic<int> Wakes{0};
    std::atomic<bool> ConnectedAfterHeldWake{false};

private:
    std::atomic<bool> FHeld{false};
};

}  // namespace

// A worker that has read the wish to connect but not yet begun its connect
// when the wish is dropped does not connect afterwards; a wish expressed
// after the drop stands and is followed.
TEST_F(RemoteThreadTest, ADisableBeforeTheConnectBeginsIsNotLost) {
    for (bool enableAgain : {false, true}) {
        SCOPED_TRACE(enableAgain ? "disabled and enabled again" : "disabled");
        THeldConnect held;
        TpWorkerClockStandIn clock(&held);
        auto w = std::make_unique<TpRemoteThread>();
        w->Config("127.0.0.1", sim.Port(), true);
        ASSERT_EQ(WaitForSingleObject(held.Reached, 5000), WAIT_OBJECT_0);
        w->Enable(false);
        if (enableAgain) w->Enable(true);
        SetEvent(held.Release);
        ASSERT_TRUE(PumpUntil([&] { return held.Wakes.load() >= (enableAgain ? 3 : 2); }));
        if (enableAgain) {
            EXPECT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
            EXPECT_TRUE(w->WantsConnection());
        } else {
            EXPECT_FALSE(held.ConnectedAfterHeldWake.load()) << "the connect began after the disable";
            EXPECT_FALSE(w->IsConnected());
            EXPECT_FALSE(w->WantsConnection());
        }
        w.reset();
    }
}

TEST_F(RemoteThreadTest, ChangingTheAddressMovesTheConnection) {
    auto w = Connected(sim);
    UnitSimulator other;
    EXPECT_TRUE(w->Config("127.0.0.1", other.Port(), true));
    ASSERT_TRUE(other.WaitForOpenConnections(1, 5000));
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
    ASSERT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
    w->PostMsg(Msg(ctGetValue, 1));
    ASSERT_TRUE(PumpUntil([&] { return other.RequestCount() == 1; }));
    EXPECT_EQ(sim.RequestCount(), 0u);

    // The same address once more, still wanted: a fresh connection.
    w->Config("127.0.0.1", other.Port(), true);
    EXPECT_TRUE(other.WaitForConnections(2, 5000));
    EXPECT_TRUE(PumpUntil([&] { return w->IsConnected() && other.OpenConnections() == 1; }));
}

TEST_F(RemoteThreadTest, EnablingWithoutAnAddressDoesNotConnect) {
    auto w = std::make_unique<TpRemoteThread>();
    w->Enable(true);
    EXPECT_TRUE(PumpUntil([&] { return !w->WantsConnection(); }));
    EXPECT_FALSE(w->IsConnected());
}

TEST_F(RemoteThreadTest, AConnectThatDoesNotCompleteIsCutOffAfterASecond) {
    StalledListener stalled;
    auto w = std::make_unique<TpRemoteThread>();
    ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(w->Config("127.0.0.1", stalled.Port(), true));
    // The time-out runs on this thread's message loop, on a busy machine
    // late; the stalled connect would not fail by itself for minutes.
    ASSERT_TRUE(PumpUntil([&] { return !w->WantsConnection(); }, 30000));
    EXPECT_GE(GetTickCount64() - start, 950u);
    EXPECT_FALSE(w->IsConnected());

    // The worker is free again: the next enabling call connects.
    w->Config("127.0.0.1", sim.Port(), true);
    EXPECT_TRUE(PumpUntil([&] { return w->IsConnected(); }));
}

TEST_F(RemoteThreadTest, TheWorkerThreadIsNamedAndRuns) {
    auto w = Connected(sim);  // it ran past the naming step
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    auto get = reinterpret_cast<GetDescription>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    if (!get) GTEST_SKIP() << "this system lacks GetThreadDescription: the worker's name cannot be read back";
    PWSTR name = nullptr;
    ASSERT_TRUE(SUCCEEDED(get(w->GetHandle(), &name)));
    EXPECT_STREQ(name, L"RemoteThread");
    LocalFree(name);
}

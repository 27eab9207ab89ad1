#include "RemoteThread.h"

#include "PreciseClock.h"

#include <atomic>
#include <cstdio>

#include "SysUtils.h"

namespace {

std::atomic<IpWorkerClock*> GWorkerClock{nullptr};

}  // namespace

IpWorkerClock* WorkerClock() { return GWorkerClock.load(std::memory_order_acquire); }

void SetWorkerClock(IpWorkerClock* Clock) { GWorkerClock.store(Clock, std::memory_order_release); }

double WorkerClockMs() { return PreciseClockMs(); }

TpRemoteThread::TpRemoteThread() : TThread(true), FClient(std::make_unique<TTcpClient>()) {
    FConnectTimer = std::make_unique<TTimer>(nullptr);
    FConnectTimer->SetEnabled(false);
    FConnectTimer->SetInterval(ConnectTimeoutMs);
    FConnectTimer->SetOnTimer(MakeEvent(this, &TpRemoteThread::ConnectTimeout));
    Start();
}

TpRemoteThread::~TpRemoteThread() { Stop(); }

void TpRemoteThread::BeforeDestruction() {
    Stop();
    TThread::BeforeDestruction();
}

void TpRemoteThread::BeginStop() {
    if (FStopping) return;
    FStopping = true;
    Terminate();
    FWorkSemaphore.Post();
    FConnectTimer.reset();
    FClient->Close();
}

void TpRemoteThread::Stop() {
    if (FStopped) return;
    FStopped = true;
    BeginStop();
    // Closing the client cuts short a connect, a send or a receive that is
    // blocking in the worker. The worker checks the terminated flag between
    // its blocking calls, but a connect it began just before that flag was
    // set would miss a single close, so close again until it has ended.
    while (WaitForSingleObject(GetHandle(), 20) == WAIT_TIMEOUT) FClient->Close();
}

bool TpRemoteThread::Config(const AnsiString& NewHost, int32_t NewPort, bool NewEnable) {
    bool want;
    {
        TpLock lock(FConfigMutex);
        // Already wanted and wanted again: the worker drops the old connection
        // before it connects to the (possibly new) address.
        if (FWantConnected && NewEnable) FReconnect = true;
        FHost = NewHost;
        FPort = NewPort;
        FWantConnected = NewEnable;
        ++FConfigVersion;
        want = FWantConnected;
    }
    RestartConnectTimer(want);
    // Dropping the wish closes at once from this thread: the worker may be
    // blocked on a unit that holds its connection open and says nothing.
    if (!want) FClient->Close();
    FWorkSemaphore.Post();
    return want;
}

void TpRemoteThread::Enable(bool NewEnable) {
    {
        TpLock lock(FConfigMutex);
        FWantConnected = NewEnable;
        ++FConfigVersion;
    }
    RestartConnectTimer(NewEnable);
    // Disabling closes at once from this thread: the worker may be blocked
    // on a unit that holds its connection open and says nothing.
    if (!NewEnable) FClient->Close();
    FWorkSemaphore.Post();
    // The system's debug output: a trace line for a debugger watching the
    // program (there is no log file).
    OutputDebugStringA("Post done");
}

void TpRemoteThread::RestartConnectTimer(bool Enable) {
    if (!FConnectTimer) return;  // stopping
    FConnectTimer->SetEnabled(false);
    FConnectTimer->SetEnabled(Enable);
}

bool TpRemoteThread::PostMsg(const TRemoteMsg& Msg) {
    // An unsendable request is queued too, so that its error line stands in
    // the order of the requests around it.
    if (!FClient->GetConnected()) return false;
    {
        TpLock lock(FQueueMutex);
        FQueue.push_back(Msg);
    }
    if (FWorkSemaphore.Post()) return true;
    // The worker cannot be woken for it (its wake-ups are at the maximum):
    // the request is taken back and reported like the worker's own
    // failures, rather than left to wait for someone else's wake-up. Only
    // this thread queues and the worker takes from the front, so the request
    // is the last one, unless the worker took it already (on a wake-up of a
    // configuration change), and then it is on its way after all.
    bool takenBack = false;
    {
        TpLock lock(FQueueMutex);
        if (!FQueue.empty()) {
            FQueue.pop_back();
            takenBack = true;
        }
    }
    if (takenBack) AddError("Couldn't queue message");
    return true;
}

AnsiString TpRemoteThread::TakeErrors() {
    TpLock lock(FLogMutex);
    AnsiString result;
    result.swap(FErrors);
    return result;
}

bool TpRemoteThread::IsConnected() const { return FClient->GetConnected(); }

bool TpRemoteThread::WantsConnection() const {
    TpLock lock(FConfigMutex);
    return FWantConnected;
}

void TpRemoteThread::ConnectTimeout(TObject* /*Sender*/) {
    if (FConnectTimer) FConnectTimer->SetEnabled(false);
    if (FClient->GetConnected()) return;
    // The wish goes first, as with every close from this thread, so that a
    // worker about to connect sees either the dropped wish or the close.
    {
        TpLock lock(FConfigMutex);
        FWantConnected = false;
        ++FConfigVersion;
    }
    // Ends a connect that is still blocking in the worker thread.
    FClient->Close();
}

AnsiString TpRemoteThread::ErrorCodeText(int32_t Code, const RemoteMsgHeader& Reply) {
    char buf[64];
    switch (Code) {
    case reInvalidCommandType:
        std::snprintf(buf, sizeof buf, "Invalid Command Type %hu", Reply.Type);
        break;
    case reInvalidCommandId:
        std::snprintf(buf, sizeof buf, "Invalid CommandID %hu", Reply.Id);
        break;
    case reInvalidStringLength:
        std::snprintf(buf, sizeof buf, "Invalid string length %hu", Reply.Length);
        break;
    case reInvalidItemIndex:
        std::snprintf(buf, sizeof buf, "Invalid ItemIndex %ld", long(Reply.Index));
        break;
    case reRemoteControlDisabled:
        return "Remote Control Disabled";
    default:
        std::snprintf(buf, sizeof buf, "%ld", long(Code));
        break;
    }
    return buf;
}

void TpRemoteThread::AddError(const AnsiString& Message) {
    AnsiString host;
    {
        TpLock lock(FConfigMutex);
        host = FHost;
    }
    AnsiString line = Message + ": " + host + "\r\n";
    TpLock lock(FLogMutex);
    FErrors += line;
}

void TpRemoteThread::Execute() {
    NameThreadForDebugging(L"RemoteThread");
    while (!GetTerminated()) {
        IpWorkerClock* clock = WorkerClock();
        TpWorkerTimes times;
        double t = clock ? WorkerClockMs() : 0;
        FWorkSemaphore.Wait();
        if (GetTerminated()) break;
        if (clock) {
            times.WokenAt = WorkerClockMs();
            times.WaitMs = times.WokenAt - t;
        }
        FollowConfig(clock);
        if (clock) times.ConfigMs = WorkerClockMs() - times.WokenAt;
        // One request per wake-up: every queued request posted one.
        TRemoteMsg msg;
        bool taken = false;
        {
            TpLock lock(FQueueMutex);
            if (!FQueue.empty()) {
                msg = std::move(FQueue.front());
                FQueue.pop_front();
                taken = true;
            }
        }
        if (taken && !GetTerminated()) Exchange(msg, clock ? &times : nullptr);
        if (clock) {
            times.EndAt = WorkerClockMs();
            clock->WorkerWoke(this, taken, times);
        }
    }
    FClient->Close();
}

void TpRemoteThread::FollowConfig(IpWorkerClock* Clock) {
    AnsiString host;
    int32_t port;
    bool want, reconnect;
    uint32_t version;
    {
        TpLock lock(FConfigMutex);
        host = FHost;
        port = FPort;
        want = FWantConnected;
        reconnect = FReconnect;
        FReconnect = false;
        version = FConfigVersion;
    }
    FFollowedVersion = version;
    AnsiString portText = StringToAnsi(IntToStr(port));
    if (!AnsiSameStr(FClient->GetRemoteHost(), host) || !AnsiSameStr(FClient->GetRemotePort(), portText)) {
        FClient->SetRemoteHost(host);
        FClient->SetRemotePort(portText);
        if (FClient->GetConnected()) FClient->Close();
    } else if (reconnect && FClient->GetConnected()) {
        FClient->Close();
    }
    if (FClient->GetConnected() == want) return;
    if (want) {
        if (Clock) Clock->WorkerConnecting(this);
        // The main thread drops a wish under the lock before it closes the
        // client. Deciding under the lock too, with the client's count of
        // closes: a close given from here on makes Open refuse to start
        // (the connect it would begin is one that close meant to stop), and
        // a wish changed before it is left to its own wake-up.
        uint32_t closes = 0;
        bool current;
        {
            TpLock lock(FConfigMutex);
            current = FConfigVersion == version;
            closes = FClient->GetCloseCount();
        }
        if (current && !GetTerminated()) FClient->Open(closes);
    } else {
        FClient->Close();
    }
    // A failed connect drops the wish, unless the main thread has expressed a
    // new one meanwhile.
    if (!FClient->GetConnected()) {
        TpLock lock(FConfigMutex);
        if (FConfigVersion == version) FWantConnected = false;
    }
}

void TpRemoteThread::ConnectionLost() {
    // The connection is gone or out of step with the unit: it is closed so
    // that the unit reports itself not connected (the window greys its
    // line) and a new enabling call connects afresh. The wish goes with it,
    // as after a failed connect. The wish goes before the connection, so
    // that whoever sees the unit not connected also sees it unwanted. A
    // wish the main thread expressed since this wake-up followed the last
    // one stands: a disabling call that cut the read short and the enabling
    // call right after it leave the unit wanted, and it connects afresh.
    {
        TpLock lock(FConfigMutex);
        if (FConfigVersion == FFollowedVersion) FWantConnected = false;
    }
    FClient->Close();
}

bool TpRemoteThread::ReceiveAll(void* Buf, int Len) {
    char* p = static_cast<char*>(Buf);
    int got = 0;
    while (got < Len) {
        int r = FClient->ReceiveBuf(p + got, Len - got);
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

void TpRemoteThread::Exchange(TRemoteMsg& Msg, TpWorkerTimes* Times) {
    // Each stage's time, when a clock is installed, ends at the next stage.
    double mark = Times ? WorkerClockMs() : 0;
    auto stage = [&](double TpWorkerTimes::*Field) {
        if (!Times) return;
        double now = WorkerClockMs();
        Times->*Field += now - mark;
        mark = now;
    };
    // The rest of the exchange counts as checking, wherever it ends. (No
    // scope guard: its test for an exception on its way reads the thread's
    // exception record, which the thread library makes on first use with
    // three calls to Wine's server, all the workers in the same millisecond
    // of their first request.)
    [&] {
        if (!Msg.Unsendable.empty()) {
            AddError(Msg.Unsendable);
            return;
        }
        // A text the 16-bit Length cannot count would go out cut, as another
        // text: it does not go at all.
        if (Msg.Text.size() > RemoteMaxTextLength) {
            AddError("Text of " + StringToAnsi(IntToStr(static_cast<int64_t>(Msg.Text.size()))) +
                     " bytes not sent: a request carries at most " +
                     StringToAnsi(IntToStr(RemoteMaxTextLength)));
            return;
        }
        Msg.Header.Magic = RemoteMsgMagic;
        // Only a SetText request carries text: its byte count. Any other
        // request goes without, whatever Length it came with, so that no more
        // bytes are announced than Text holds.
        Msg.Header.Length = Msg.Header.Type == ctSetText ? static_cast<uint16_t>(Msg.Text.size()) : 0;
        if (FClient->SendBuf(&Msg.Header, sizeof Msg.Header) != int(sizeof Msg.Header)) {
            AddError("Couldn't send message");
            ConnectionLost();
            return;
        }
        if (Msg.Header.Length && FClient->SendBuf(Msg.Text.data(), Msg.Header.Length) != Msg.Header.Length)
            AddError("Couldn't send message ");  // the reply is read all the same
        stage(&TpWorkerTimes::SendMs);

        Sleep(ReplyPauseMs);
        stage(&TpWorkerTimes::PauseMs);

        // A reply cut short must not leave an older reply to stand in for it.
        RemoteMsgHeader reply{};
        bool received = ReceiveAll(&reply, sizeof reply);
        stage(&TpWorkerTimes::ReceiveMs);
        if (!received) {
            AddError("Not enough data received");
            ConnectionLost();
            return;
        }
        if (reply.Magic != RemoteMsgMagic) {
            AddError("Wrong Magic Number");
            return;
        }
        if (reply.Type == ctNack) {
            AddError(ErrorCodeText(reply.Value, reply));
            return;
        }
        AnsiString text;
        if (reply.Length) {
            std::string buf(reply.Length, '\0');
            if (!ReceiveAll(buf.data(), reply.Length)) {
                AddError("Not enough data received");
                ConnectionLost();
                return;
            }
            text = buf.c_str();  // the text ends at its first NUL byte
        }
        if (Msg.IsGet() && !Msg.CheckReply(reply, text)) AddError("ERROR: Check Failed! " + Msg.Result);
    }();
    stage(&TpWorkerTimes::CheckMs);
}

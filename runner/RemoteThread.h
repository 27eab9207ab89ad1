// The unit worker: a thread per unit that owns the unit's TCP connection,
// connects and disconnects as the main thread asks, and sends the unit's
// queued requests strictly one at a time, each followed by the reading and
// checking of its reply. Failures come back only as error lines
// "message: host\r\n" that the main thread collects with TakeErrors.
#pragma once

#include <deque>
#include <memory>

#include "RemoteMsg.h"
#include "Sockets.h"
#include "SyncObjects.h"
#include "Threads.h"
#include "Timers.h"

class TpRemoteThread;

// Where a worker's time goes, for benchmarks: the clock readings of one
// connect or one exchange, in milliseconds of the performance counter.
struct TpWorkerTimes {
    double WokenAt = 0;    // the wake-up that led to it returned
    double WaitMs = 0;     // blocked on the wake-up before that
    double ConfigMs = 0;   // following the address and connection wish (a connect included)
    double SendMs = 0;
    double PauseMs = 0;    // the reply pause as slept
    double ReceiveMs = 0;
    double CheckMs = 0;    // reading the reply's text, checking it, writing the error line
    double EndAt = 0;
};
// Told of every wake-up of every worker, from the worker threads, while it is
// installed (TpWorkerClockStandIn); without one the workers read no clock. A
// worker holds the clock it saw through a wait: install it before the
// workers are made and let it go after they are destroyed.
class IpWorkerClock {
public:
    virtual ~IpWorkerClock() = default;
    // A wake-up that followed a configuration change (Exchange false: no
    // request taken) or that sent one request and read its reply.
    virtual void WorkerWoke(const TpRemoteThread* Worker, bool Exchange, const TpWorkerTimes& Times) = 0;
    // In the worker thread, within a wake-up: it has read the wish to connect
    // and is about to open the connection.
    virtual void WorkerConnecting(const TpRemoteThread* /*Worker*/) {}
};
IpWorkerClock* WorkerClock();
void SetWorkerClock(IpWorkerClock* Clock);
// Installs a clock for its lifetime and puts the earlier one back.
using TpWorkerClockStandIn = TStandIn<IpWorkerClock*, WorkerClock, SetWorkerClock>;
// The clock of TpWorkerTimes.
double WorkerClockMs();

class TpRemoteThread : public TThread {
    T_CLASS(TpRemoteThread, TThread)
public:
    // How long an enabling call gives the connect before the main thread
    // cuts it off.
    static constexpr uint32_t ConnectTimeoutMs = 1000;
    // The pause between sending a request and reading its reply.
    static constexpr DWORD ReplyPauseMs = 50;

    // Starts the thread at once, without an address and without the wish to
    // connect. Main thread only: the connect timer runs on its message loop.
    TpRemoteThread();
    // Stops the thread: closes the connection (a blocking connect or receive
    // returns), lets the thread end and waits for it.
    ~TpRemoteThread() override;
    void BeforeDestruction() override;
    // The first half of stopping: tells the thread to end and cuts its
    // connection, without waiting. Destroying many workers is quicker when
    // each is told first and then waited for.
    void BeginStop();

    // New address and connection wish; returns the wish. An enabling call
    // restarts the connect time-out; one that finds the unit already wanted
    // drops the old connection first.
    bool Config(const AnsiString& Host, int32_t Port, bool Enable);
    // New connection wish for the same address.
    void Enable(bool Enable);
    // Queues a copy of the request when the unit is connected and returns
    // true; otherwise drops it and returns false, so that the caller can tell
    // the user. A request that cannot be sent (Msg.Unsendable) becomes an
    // error line in its turn instead of an exchange, and so does one the
    // worker cannot be woken for (true: the error line tells of it).
    bool PostMsg(const TRemoteMsg& Msg);
    // The error lines not yet collected; empties them.
    AnsiString TakeErrors();
    // True from a successful connect until the connection is closed here,
    // which a send or a reply that fails does too.
    bool IsConnected() const;
    // Whether the unit shall be connected: set by an enabling call, dropped
    // by a disabling one, a failed connect or the connect time-out.
    bool WantsConnection() const;
    // The connect time-out (timer event): closes a connect that has not
    // completed and drops the wish to connect.
    void ConnectTimeout(TObject* Sender);

    // The text of an error reply's code; the codes -1 to -4 show the reply's
    // own Type, Id, Length or Index.
    static AnsiString ErrorCodeText(int32_t Code, const RemoteMsgHeader& Reply);

protected:
    void Execute() override;

private:
    // Appends "Message: host\r\n" to the error lines.
    void AddError(const AnsiString& Message);
    void Stop();
    // Switches the connect time-out off, and on again from 0 when Enable.
    void RestartConnectTimer(bool Enable);
    // Worker thread: brings the address and the connection in line with the
    // main thread's wishes.
    void FollowConfig(IpWorkerClock* Clock);
    // Worker thread: one request, sent and its reply read and checked.
    void Exchange(TRemoteMsg& Msg, TpWorkerTimes* Times);
    // Worker thread: a send or receive failed; the connection is closed.
    void ConnectionLost();
    // Worker thread: receives exactly Len bytes; false when fewer arrived.
    bool ReceiveAll(void* Buf, int Len);

    std::unique_ptr<TTcpClient> FClient;
    std::unique_ptr<TTimer> FConnectTimer;
    TpMutex FQueueMutex;   // guards FQueue
    TpMutex FLogMutex;     // guards FErrors
    mutable TpMutex FConfigMutex;  // guards FHost, FPort, FWantConnected, FReconnect, FConfigVersion
    TpCountingSemaphore FWorkSemaphore;  // one count per request, configuration change or stop
    bool FWantConnected = false;
    bool FReconnect = false;       // drop the connection before following the wish
    uint32_t FConfigVersion = 0;   // bumped by every change of the wish
    uint32_t FFollowedVersion = 0; // worker thread: the wish FollowConfig last followed
    AnsiString FHost;
    int32_t FPort = 0;
    AnsiString FErrors;
    std::deque<TRemoteMsg> FQueue;
    bool FStopping = false;
    bool FStopped = false;
};

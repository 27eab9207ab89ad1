#include "Timers.h"

#include <memory>
#include <unordered_map>

#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TTimerWindow: the hidden window that carries the timers of one thread

class TTimerWindow {
public:
    HWND FWnd = nullptr;

    // The window of the calling thread, made when the thread has none, with
    // Timer added under a new id (returned in Id).
    static TTimerWindow* Attach(TTimer* Timer, UINT_PTR& Id);
    // Takes Timer off its window; the window goes with its last timer.
    // Allowed from inside the window's own dispatch (OnTimer freeing its
    // timer).
    void Detach(TTimer* Timer);

private:
    explicit TTimerWindow(DWORD ThreadId) : FThreadId(ThreadId) {}
    void WndProc(TMessage& Message);

    DWORD FThreadId;
    std::unordered_map<UINT_PTR, TTimer*> FTimers;
};

namespace {

// The windows by thread, and the ids handed out so far, under one lock
// (a timer may be freed on another thread than its own).
SRWLOCK TimerWindowsLock = SRWLOCK_INIT;
std::unordered_map<DWORD, TTimerWindow*>* TimerWindows = nullptr;
UINT_PTR LastTimerId = 0;

class TTimerWindowsLock {
public:
    TTimerWindowsLock() { AcquireSRWLockExclusive(&TimerWindowsLock); }
    ~TTimerWindowsLock() { ReleaseSRWLockExclusive(&TimerWindowsLock); }
    TTimerWindowsLock(const TTimerWindowsLock&) = delete;
    TTimerWindowsLock& operator=(const TTimerWindowsLock&) = delete;
};

}  // namespace

TTimerWindow* TTimerWindow::Attach(TTimer* Timer, UINT_PTR& Id) {
    DWORD thread = GetCurrentThreadId();
    TTimerWindow* window = nullptr;
    {
        TTimerWindowsLock lock;
        if (!TimerWindows) TimerWindows = new std::unordered_map<DWORD, TTimerWindow*>();
        auto found = TimerWindows->find(thread);
        if (found != TimerWindows->end()) window = found->second;
    }
    if (!window) {
        // Made outside the lock: only this thread makes its own window.
        std::unique_ptr<TTimerWindow> made(new TTimerWindow(thread));
        made->FWnd = AllocateMessageHWnd(TWndMethod(made.get(), &TTimerWindow::WndProc));
        window = made.release();
        TTimerWindowsLock lock;
        (*TimerWindows)[thread] = window;
    }
    TTimerWindowsLock lock;
    // Ids are never used again, so a tick queued for a freed timer finds
    // no timer rather than another one.
    if (++LastTimerId == 0) ++LastTimerId;
    Id = LastTimerId;
    window->FTimers[Id] = Timer;
    return window;
}

void TTimerWindow::Detach(TTimer* Timer) {
    {
        TTimerWindowsLock lock;
        FTimers.erase(Timer->FId);
        if (!FTimers.empty()) return;
        TimerWindows->erase(FThreadId);
    }
    DeallocateHWnd(FWnd);
    delete this;
}

void TTimerWindow::WndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) {
        Message.Result = DefWindowProcW(FWnd, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TTimer* timer = nullptr;
    {
        TTimerWindowsLock lock;
        auto found = FTimers.find(static_cast<UINT_PTR>(Message.WParam));
        if (found != FTimers.end()) timer = found->second;
    }
    // The tick may free the timer and with it this window: nothing of
    // either is touched after it.
    if (timer) timer->Tick();
}

// ---------------------------------------------------------------------------
// TTimer

T_PUBLISHED(TTimer) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"Interval", &C::GetInterval, &C::SetInterval).Default(1000);
    P.Prop(L"OnTimer", &C::GetOnTimer, &C::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    if (!FWindow) return;
    KillTimer(FWindow->FWnd, FId);
    FWindow->Detach(this);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value) {
    FOnTimer = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FWindow) KillTimer(FWindow->FWnd, FId);
    if (FInterval == 0 || !FEnabled || !Assigned(FOnTimer)) return;
    if (!FWindow) FWindow = TTimerWindow::Attach(this, FId);
    if (!SetTimer(FWindow->FWnd, FId, FInterval, nullptr)) throw EOutOfResources(L"Not enough timers available");
}

void TTimer::Timer() {
    if (Assigned(FOnTimer)) FOnTimer(this);
}

void TTimer::Tick() {
    if (FInTick) return;  // due again inside a nested message loop of OnTimer
    // A tick that was queued before the timer was switched off.
    if (!FEnabled || FInterval == 0 || !Assigned(FOnTimer)) return;
    TFreeGuard guard(this);
    FInTick = true;
    try {
        Timer();
    } catch (...) {
        // Shown by the application; it must not unwind through the system's
        // message dispatch.
        if (ApplicationHandleException) ApplicationHandleException(guard.Freed() ? nullptr : this);
    }
    if (guard.Freed()) return;  // OnTimer freed the timer: nothing of it is left
    FInTick = false;
}

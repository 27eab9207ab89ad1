#include "Timers.h"

#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TTimer

T_PUBLISHED(TTimer) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"Interval", &C::GetInterval, &C::SetInterval).Default(1000);
    P.Prop(L"OnTimer", &C::GetOnTimer, &C::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindow = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindow);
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
    KillTimer(FWindow, 1);
    if (FInterval != 0 && FEnabled && Assigned(FOnTimer))
        if (!SetTimer(FWindow, 1, FInterval, nullptr)) throw EOutOfResources(L"Not enough timers available");
}

void TTimer::Timer() {
    if (Assigned(FOnTimer)) FOnTimer(this);
}

void TTimer::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER)
        Tick();
    else
        Message.Result = DefWindowProcW(FWindow, Message.Msg, Message.WParam, Message.LParam);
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

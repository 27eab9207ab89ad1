// Timers on the message loop of the thread that creates them. All the timers
// of a thread share one message-only utility window (AllocateMessageHWnd,
// WindowObjects.h; timers need no broadcasts), each under an id of its own:
// a window costs milliseconds to make, and a form may hold many timers that
// seldom run. The window is made when the thread's first timer starts and
// goes with its last timer.
#pragma once

#include <windows.h>

#include "Classes.h"
#include "Messages.h"
#include "WindowObjects.h"

class TTimerWindow;

// Fires OnTimer every Interval milliseconds on the message loop of the thread
// that created it, while Enabled, Interval is not 0 and OnTimer is assigned.
// Setting Enabled, Interval or OnTimer starts the count anew (when the value
// changes; OnTimer always). A tick never runs inside another tick of the
// same timer: ticks that fall due while OnTimer runs (in a nested message
// loop) are dropped. OnTimer may free the timer. An exception that escapes
// OnTimer goes to ApplicationHandleException with the timer as Sender (no
// Sender when OnTimer freed the timer).
class TTimer : public TComponent {
    T_PUBLISHED_CLASS(TTimer, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t GetInterval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& Value);

protected:
    // Fires OnTimer.
    virtual void Timer();

private:
    friend class TTimerWindow;
    void UpdateTimer();
    void Tick();

    // The shared window of this timer's thread, once the timer has started;
    // FId is the timer's id on it, never used again by another timer.
    TTimerWindow* FWindow = nullptr;
    UINT_PTR FId = 0;
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    bool FInTick = false;
};

// Timers on the message loop of the thread that creates them, carried by
// hidden utility windows (AllocateHWnd, WindowObjects.h).
#pragma once

#include <windows.h>

#include "Classes.h"
#include "Messages.h"
#include "WindowObjects.h"

// Fires OnTimer every Interval milliseconds on the message loop of the thread
// that created it, while Enabled, Interval is not 0 and OnTimer is assigned.
// Setting Enabled, Interval or OnTimer starts the count anew (when the value
// changes; OnTimer always). A tick never runs inside another tick of the
// same timer: ticks that fall due while OnTimer runs (in a nested message
// loop) are dropped. OnTimer may free the timer. An exception that escapes
// OnTimer goes to ApplicationHandleException with the timer as Sender (no
// Sender when OnTimer freed the timer).
class TTimer : public TComponent {
    T_CLASS(TTimer, TComponent)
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
    void UpdateTimer();
    void WndProc(TMessage& Message);
    void Tick();

    HWND FWindow = nullptr;
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    bool FInTick = false;
};

#include "Timers.h"

#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Utility windows. The window's method lives on the heap; its address is kept
// in the window class's own extra bytes.

namespace {

const wchar_t* const kUtilWindowClass = L"TUtilWindow";

TWndMethod* MethodOf(HWND wnd) { return reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(wnd, 0)); }

LRESULT CALLBACK UtilWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWndMethod* stored = MethodOf(wnd);
    if (msg == WM_NCDESTROY && stored) {
        // Destroyed without DeallocateHWnd (its thread ended).
        SetWindowLongPtrW(wnd, 0, 0);
        delete stored;
        stored = nullptr;
    }
    if (!stored) return DefWindowProcW(wnd, msg, wp, lp);
    // A copy: the method may deallocate its own window.
    TWndMethod method = *stored;
    TMessage message;
    message.Msg = msg;
    message.WParam = wp;
    message.LParam = lp;
    method(message);
    return message.Result;
}

void RegisterUtilWindowClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = UtilWindowProc;
        wc.cbWndExtra = sizeof(TWndMethod*);
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kUtilWindowClass;
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

}  // namespace

HWND AllocateHWnd(const TWndMethod& Method) {
    RegisterUtilWindowClass();
    // A hidden top-level window rather than a message-only one, so that it
    // also hears broadcasts (setting and colour changes).
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, kUtilWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!wnd) throw EOutOfResources(L"Error creating window: " + SysErrorMessage(GetLastError()));
    if (Method) SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(new TWndMethod(Method)));
    return wnd;
}

void DeallocateHWnd(HWND Wnd) {
    if (!Wnd) return;
    TWndMethod* stored = MethodOf(Wnd);
    SetWindowLongPtrW(Wnd, 0, 0);
    DestroyWindow(Wnd);
    delete stored;
}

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
    if (FFreedDuringTick) *FFreedDuringTick = true;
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
    bool freed = false;
    FInTick = true;
    FFreedDuringTick = &freed;
    try {
        Timer();
    } catch (...) {
        // Shown by the application; it must not unwind through the system's
        // message dispatch.
        if (ApplicationHandleException) ApplicationHandleException(freed ? nullptr : this);
    }
    if (freed) return;  // OnTimer freed the timer: nothing of it is left
    FFreedDuringTick = nullptr;
    FInTick = false;
}

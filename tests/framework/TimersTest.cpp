#include <gtest/gtest.h>

#include <thread>

#include "Forms.h"
#include "Timers.h"
#include "TestSupport.h"
#include "TypInfo.h"

namespace {

using testsupport::PumpUntil;

// Pumps messages for a fixed time: for checking that something does NOT happen.
void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// Handlers for the timers under test.
class TTimerSink : public TObject {
    T_CLASS(TTimerSink, TObject)
public:
    int Ticks = 0;
    int Depth = 0;
    int MaxDepth = 0;
    TObject* LastSender = nullptr;
    TTimer* ToFree = nullptr;
    DWORD NestedPumpMs = 0;

    void Count(TObject* Sender) {
        ++Ticks;
        LastSender = Sender;
    }
    void Slow(TObject*) {
        ++Ticks;
        ++Depth;
        MaxDepth = std::max(MaxDepth, Depth);
        if (NestedPumpMs) {
            PumpFor(NestedPumpMs);  // a handler that runs a message loop, once
            NestedPumpMs = 0;
        }
        --Depth;
    }
    void FreeIt(TObject*) {
        ++Ticks;
        delete ToFree;
    }
    void Raise(TObject*) {
        ++Ticks;
        throw EConvertError(L"tick failed");
    }
    int Shown_ = 0;
    String LastMessage;
    void Shown(TObject* Sender, Exception& E) {
        ++Shown_;
        LastSender = Sender;
        LastMessage = E.Message;
    }
};

TEST(Timer, DefaultsAndOwnership) {
    TComponent owner(nullptr);
    auto* t = new TTimer(&owner);
    EXPECT_EQ(t->GetInterval(), 1000u);
    EXPECT_TRUE(t->GetEnabled());
    EXPECT_FALSE(Assigned(t->GetOnTimer()));
    EXPECT_EQ(owner.ComponentCount(), 1);  // freed with its owner

    TTimer alone(nullptr);
    EXPECT_EQ(alone.Owner(), nullptr);
}

TEST(Timer, TicksOnTheMessageLoopWhileEnabled) {
    TTimerSink sink;
    TTimer t(nullptr);
    t.SetInterval(10);
    t.SetOnTimer(MakeEvent(&sink, &TTimerSink::Count));
    EXPECT_TRUE(PumpUntil([&] { return sink.Ticks >= 3; }));
    EXPECT_EQ(sink.LastSender, &t);

    t.SetEnabled(false);
    int ticks = sink.Ticks;
    PumpFor(60);
    EXPECT_EQ(sink.Ticks, ticks);

    t.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return sink.Ticks > ticks; }));

    // Interval 0 or no handler: no timer.
    t.SetInterval(0);
    ticks = sink.Ticks;
    PumpFor(60);
    EXPECT_EQ(sink.Ticks, ticks);
    t.SetInterval(10);
    t.SetOnTimer(nullptr);
    PumpFor(60);
    EXPECT_EQ(sink.Ticks, ticks);
}

TEST(Timer, ATickNeverRunsInsideAnother) {
    TTimerSink sink;
    sink.NestedPumpMs = 80;  // several intervals inside one tick
    TTimer t(nullptr);
    t.SetInterval(10);
    t.SetOnTimer(MakeEvent(&sink, &TTimerSink::Slow));
    EXPECT_TRUE(PumpUntil([&] { return sink.Ticks >= 3; }));
    EXPECT_EQ(sink.MaxDepth, 1);
}

TEST(Timer, OnTimerMayFreeItsTimer) {
    TTimerSink sink, other;
    auto* t = new TTimer(nullptr);
    sink.ToFree = t;
    t->SetInterval(10);
    t->SetOnTimer(MakeEvent(&sink, &TTimerSink::FreeIt));
    TTimer keepsGoing(nullptr);
    keepsGoing.SetInterval(10);
    keepsGoing.SetOnTimer(MakeEvent(&other, &TTimerSink::Count));
    ASSERT_TRUE(PumpUntil([&] { return sink.Ticks == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return other.Ticks >= 3; }));  // the loop goes on
    EXPECT_EQ(sink.Ticks, 1);
}

// Counts the framework's windows only: the system may give the thread
// windows of its own (an input method's) with its first window.
BOOL CALLBACK CountWindow(HWND Wnd, LPARAM Count) {
    if (GetWindowObject(Wnd)) ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

// Top-level and message-only windows alike (the enumeration skips the
// latter).
int ThreadWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) CountWindow(w, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(Timer, TheTimersOfAThreadShareOneWindowMadeWhenOneStarts) {
    // On a thread of its own: a timer that an earlier test ran on the main
    // thread may still hold that thread's window (the application keeps its
    // hint timer for good).
    std::thread([] {
        int before = ThreadWindowCount();
        TTimerSink first, second;
        auto* a = new TTimer(nullptr);
        auto* b = new TTimer(nullptr);
        auto* idle = new TTimer(nullptr);
        EXPECT_EQ(ThreadWindowCount(), before);  // none has started
        a->SetInterval(10);
        a->SetOnTimer(MakeEvent(&first, &TTimerSink::Count));
        b->SetInterval(15);
        b->SetOnTimer(MakeEvent(&second, &TTimerSink::Count));
        EXPECT_EQ(ThreadWindowCount(), before + 1);
        // Each hears its own ticks.
        ASSERT_TRUE(PumpUntil([&] { return first.Ticks >= 2 && second.Ticks >= 2; }));
        EXPECT_EQ(first.LastSender, a);
        EXPECT_EQ(second.LastSender, b);

        delete a;  // the other one goes on
        int ticks = second.Ticks;
        EXPECT_TRUE(PumpUntil([&] { return second.Ticks >= ticks + 2; }));
        delete idle;
        EXPECT_EQ(ThreadWindowCount(), before + 1);
        delete b;  // the last one that ran takes the window with it
        EXPECT_EQ(ThreadWindowCount(), before);

        // A new timer after that makes a new window, and its ticks reach it.
        TTimerSink third;
        TTimer c(nullptr);
        c.SetInterval(10);
        c.SetOnTimer(MakeEvent(&third, &TTimerSink::Count));
        EXPECT_TRUE(PumpUntil([&] { return third.Ticks >= 1; }));
    }).join();
}

TEST(Timer, ExceptionsInOnTimerGoToTheApplication) {
    ASSERT_TRUE(Application);
    TTimerSink sink;
    Application->OnException = MakeEvent(&sink, &TTimerSink::Shown);
    TTimer t(nullptr);
    t.SetInterval(10);
    t.SetOnTimer(MakeEvent(&sink, &TTimerSink::Raise));
    EXPECT_TRUE(PumpUntil([&] { return sink.Shown_ >= 2; }));  // and it keeps ticking
    EXPECT_EQ(sink.LastSender, &t);
    EXPECT_EQ(sink.LastMessage, L"tick failed");
    Application->OnException = nullptr;
}

TEST(Timer, PublishesItsPropertiesForFormStreaming) {
    ASSERT_EQ(GetClass(L"TTimer"), TTimer::StaticClass());
    TTimerSink sink;
    TTimer t(nullptr);
    SetOrdProp(&t, L"Interval", 250);
    SetOrdProp(&t, L"Enabled", 0);
    EXPECT_EQ(t.GetInterval(), 250u);
    EXPECT_FALSE(t.GetEnabled());
    PPropInfo interval = GetPropInfo(&t, L"Interval");
    ASSERT_TRUE(interval);
    EXPECT_EQ(interval->Default, 1000);
    ASSERT_TRUE(GetPropInfo(&t, L"OnTimer"));
}

// AllocateHWnd: a hidden window whose messages reach a method.
class TWndSink : public TObject {
    T_CLASS(TWndSink, TObject)
public:
    HWND Wnd = nullptr;
    UINT LastMsg = 0;
    LPARAM LastLParam = 0;
    void Proc(TMessage& m) {
        if (m.Msg == WM_APP + 1) {
            LastMsg = m.Msg;
            LastLParam = m.LParam;
            m.Result = 99;
        } else if (m.Msg == WM_APP + 2) {
            DeallocateHWnd(Wnd);  // its own window, from inside
            m.Result = 1;
        } else {
            m.Result = DefWindowProcW(Wnd, m.Msg, m.WParam, m.LParam);
        }
    }
};

TEST(UtilWindow, RoutesMessagesToTheMethodAndMayBeFreedFromIt) {
    TWndSink sink;
    sink.Wnd = AllocateHWnd(TWndMethod(&sink, &TWndSink::Proc));
    ASSERT_TRUE(IsWindow(sink.Wnd));
    EXPECT_FALSE(IsWindowVisible(sink.Wnd));
    LPARAM big = static_cast<LPARAM>(~static_cast<ULONG_PTR>(0) - 5);  // pointer-sized values pass whole
    EXPECT_EQ(SendMessageW(sink.Wnd, WM_APP + 1, 0, big), 99);
    EXPECT_EQ(sink.LastLParam, big);

    EXPECT_EQ(SendMessageW(sink.Wnd, WM_APP + 2, 0, 0), 1);
    EXPECT_FALSE(IsWindow(sink.Wnd));

    HWND plain = AllocateHWnd(TWndMethod());  // no method: default handling
    EXPECT_TRUE(IsWindow(plain));
    DeallocateHWnd(plain);
    EXPECT_FALSE(IsWindow(plain));
}

}  // namespace

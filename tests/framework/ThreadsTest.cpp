#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Threads.h"

namespace {

// A thread whose body is a function; signals Done from its destructor.
class TFnThread : public TThread {
    T_CLASS(TFnThread, TThread)
public:
    TFnThread(bool suspended, std::function<void(TFnThread&)> body, HANDLE done = nullptr)
        : TThread(suspended), FBody(std::move(body)), FDone(done) {}
    ~TFnThread() override {
        if (FDone) SetEvent(FDone);
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(TFnThread&)> FBody;
    HANDLE FDone;
};

struct Event {
    HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Event() { CloseHandle(h); }
    bool Wait(DWORD ms = 5000) const { return WaitForSingleObject(h, ms) == WAIT_OBJECT_0; }
};

TEST(Thread, RunsOnlyAfterStartAndWaitForReturnsReturnValue) {
    Event ran;
    auto* t = Create<TFnThread>(true, [&](TFnThread& self) {
        SetEvent(ran.h);
        self.SetReturnValue(42);
    });
    EXPECT_TRUE(t->GetSuspended());
    EXPECT_FALSE(ran.Wait(100));  // created suspended: nothing runs yet
    t->Start();
    EXPECT_EQ(t->WaitFor(), 42);
    EXPECT_TRUE(ran.Wait(0));
    EXPECT_TRUE(t->GetFinished());
    EXPECT_NE(t->GetThreadID(), GetCurrentThreadId());
    EXPECT_THROW(t->Start(), EThread);
    Free(t);
}

TEST(Thread, NotSuspendedStartsAfterConstruction) {
    Event ran;
    auto* t = Create<TFnThread>(false, [&](TFnThread&) { SetEvent(ran.h); });
    EXPECT_TRUE(ran.Wait());
    t->WaitFor();
    Free(t);
}

TEST(Thread, FreeAndDeleteTerminateAndWaitForARunningThread) {
    for (bool useDelete : {false, true}) {
        Event running;
        bool sawTerminated = false;
        auto* t = Create<TFnThread>(false, [&](TFnThread& self) {
            SetEvent(running.h);
            while (!self.GetTerminated()) TThread::Sleep(1);
            sawTerminated = true;
        });
        ASSERT_TRUE(running.Wait());
        if (useDelete)
            delete t;
        else
            Free(t);  // returns only after Execute has ended
        EXPECT_TRUE(sawTerminated) << (useDelete ? "delete" : "Free");
    }
}

TEST(Thread, FreeOfANeverStartedThreadRunsExecuteTerminated) {
    int runs = 0;
    bool terminatedAtEntry = false;
    auto* t = Create<TFnThread>(true, [&](TFnThread& self) {
        ++runs;
        terminatedAtEntry = self.GetTerminated();
    });
    Free(t);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(terminatedAtEntry);
}

TEST(Thread, EscapingExceptionsAreCapturedNotFatal) {
    struct Case {
        std::function<void()> raise;
        const char* text;
    } cases[] = {
        {[] { throw EConvertError(L"boom"); }, "boom"},
        {[] { throw std::runtime_error("std"); }, "std"},
    };
    for (const auto& c : cases) {
        auto* t = Create<TFnThread>(false, [&](TFnThread&) { c.raise(); });
        t->WaitFor();
        ASSERT_TRUE(t->GetFatalException()) << c.text;
        try {
            std::rethrow_exception(t->GetFatalException());
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        Free(t);
    }
    auto* quiet = Create<TFnThread>(false, [](TFnThread&) {});
    quiet->WaitFor();
    EXPECT_FALSE(quiet->GetFatalException());
    Free(quiet);
}

TEST(Thread, FreeOnTerminateFreesItself) {
    Event freed, go;
    auto* t = Create<TFnThread>(true, [&](TFnThread&) { go.Wait(); }, freed.h);
    t->SetFreeOnTerminate(true);
    t->Start();
    SetEvent(go.h);
    EXPECT_TRUE(freed.Wait());  // the destructor ran on the thread itself
}

// A thread that sends a message to a window of the waiting thread: WaitFor
// must deliver it, or both threads wait for each other forever.
LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) return 7;
    return DefWindowProcW(wnd, msg, wp, lp);
}

TEST(Thread, WaitForDeliversMessagesSentToTheWaitingThread) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ThreadsTestReceiver";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(wnd);
    LRESULT answer = 0;
    auto* t = Create<TFnThread>(false, [&](TFnThread&) { answer = SendMessageW(wnd, WM_APP, 0, 0); });
    t->WaitFor();
    EXPECT_EQ(answer, 7);
    Free(t);
    DestroyWindow(wnd);
}

TEST(Thread, WaitForOnItselfRaises) {
    bool raised = false;
    auto* t = Create<TFnThread>(false, [&](TFnThread& self) {
        try {
            self.WaitFor();
        } catch (const EThread&) {
            raised = true;
        }
    });
    t->WaitFor();
    EXPECT_TRUE(raised);
    Free(t);
}

TEST(Thread, NameThreadForDebuggingSetsTheDescription) {
    TThread::NameThreadForDebugging(L"WorkerUnderTest");
    using GetFn = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    auto get = reinterpret_cast<GetFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    if (!get) GTEST_SKIP() << "this system lacks GetThreadDescription: the thread's name cannot be read back";
    PWSTR name = nullptr;
    ASSERT_TRUE(SUCCEEDED(get(GetCurrentThread(), &name)));
    EXPECT_STREQ(name, L"WorkerUnderTest");
    LocalFree(name);
}

TEST(CriticalSection, ExcludesOtherThreadsUntilLeft) {
    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());  // the holder may enter again
    cs.Leave();
    bool otherGot = true;
    auto* t = Create<TFnThread>(false, [&](TFnThread&) { otherGot = cs.TryEnter(); });
    t->WaitFor();
    Free(t);
    EXPECT_FALSE(otherGot);
    cs.Release();
    t = Create<TFnThread>(false, [&](TFnThread&) {
        otherGot = cs.TryEnter();
        if (otherGot) cs.Leave();
    });
    t->WaitFor();
    Free(t);
    EXPECT_TRUE(otherGot);
}

}  // namespace

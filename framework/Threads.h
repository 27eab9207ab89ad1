// Threads and critical sections.
#pragma once

#include <windows.h>

#include <atomic>
#include <exception>
#include <new>

#include "System.h"

// A thread of the program: derive, override Execute, then Start.
//
// The system thread is always created suspended; a thread constructed with
// CreateSuspended false starts in AfterConstruction, once the whole object
// (the derived part included) is built, so make such threads with
// Create<T>(...). Free it or delete it (not as a local variable): both run
// the stop-and-wait of BeforeDestruction while the derived object still
// exists, before any destructor.
class TThread : public TObject {
    T_CLASS(TThread, TObject)
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    // `delete` runs BeforeDestruction first, as Free() does.
    static void* operator new(size_t size);
    void operator delete(TThread* p, std::destroying_delete_t);
    void operator delete(void* p);  // a constructor that throws

    void AfterConstruction() override;
    // When the thread has not finished: Terminate, start it when it never
    // ran (Execute then sees Terminated), and wait for its end.
    void BeforeDestruction() override;

    // Starts a thread created suspended. Raises EThread when it already runs.
    void Start();
    void Resume() { Start(); }
    // Asks the thread to end; Execute polls Terminated.
    void Terminate() { terminated_ = true; }
    // Waits until the thread has ended and returns its ReturnValue. Messages
    // sent to the calling thread's windows by other threads are handled while
    // waiting, so a thread that sends to the waiting thread cannot deadlock it.
    // Raises EThread when called by the thread itself.
    int32_t WaitFor();

    HANDLE GetHandle() const { return handle_; }
    DWORD GetThreadID() const { return threadId_; }
    // Execute's loop test.
    bool GetTerminated() const { return terminated_; }
    bool GetFinished() const { return finished_; }
    bool GetSuspended() const { return suspended_; }
    bool GetFreeOnTerminate() const { return freeOnTerminate_; }
    // The thread frees itself (through Free) when Execute has returned.
    void SetFreeOnTerminate(bool Value) { freeOnTerminate_ = Value; }
    int32_t GetReturnValue() const { return returnValue_; }
    void SetReturnValue(int32_t Value) { returnValue_ = Value; }
    // The exception that escaped Execute, null when none did.
    std::exception_ptr GetFatalException() const { return fatalException_; }

    // Names a thread for debuggers: the calling thread when ThreadID is
    // (DWORD)-1. Does nothing visible without a debugger or a system that
    // keeps thread descriptions.
    static void NameThreadForDebugging(const String& Name, DWORD ThreadID = DWORD(-1));
    static void Sleep(DWORD Milliseconds) { ::Sleep(Milliseconds); }
    static DWORD CurrentThreadID() { return GetCurrentThreadId(); }

protected:
    virtual void Execute() = 0;

private:
    static DWORD WINAPI ThreadProc(LPVOID param);

    HANDLE handle_ = nullptr;
    DWORD threadId_ = 0;
    bool createSuspended_;
    std::atomic<bool> suspended_{true};
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> freeOnTerminate_{false};
    std::atomic<bool> skipExecute_{false};
    bool beforeDestructionDone_ = false;
    std::atomic<int32_t> returnValue_{0};
    std::exception_ptr fatalException_;
};

// A process-local lock that one thread holds at a time; the holder may enter
// again (recursively).
class TCriticalSection : public TObject {
    T_CLASS(TCriticalSection, TObject)
public:
    TCriticalSection() { InitializeCriticalSection(&section_); }
    ~TCriticalSection() override { DeleteCriticalSection(&section_); }

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }
    bool TryEnter() { return TryEnterCriticalSection(&section_) != 0; }

private:
    CRITICAL_SECTION section_;
};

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
    void Terminate() { FTerminated = true; }
    // Waits until the thread has ended and returns its ReturnValue. Messages
    // sent to the calling thread's windows by other threads are handled while
    // waiting, so a thread that sends to the waiting thread cannot deadlock it.
    // Raises EThread when called by the thread itself.
    int32_t WaitFor();

    HANDLE GetHandle() const { return FHandle; }
    DWORD GetThreadID() const { return FThreadId; }
    // Execute's loop test.
    bool GetTerminated() const { return FTerminated; }
    bool GetFinished() const { return FFinished; }
    bool GetSuspended() const { return FSuspended; }
    bool GetFreeOnTerminate() const { return FFreeOnTerminate; }
    // The thread frees itself (through Free) when Execute has returned.
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
    int32_t GetReturnValue() const { return FReturnValue; }
    void SetReturnValue(int32_t Value) { FReturnValue = Value; }
    // The exception that escaped Execute, null when none did.
    std::exception_ptr GetFatalException() const { return FFatalException; }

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

    HANDLE FHandle = nullptr;
    DWORD FThreadId = 0;
    bool FCreateSuspended;
    std::atomic<bool> FSuspended{true};
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::atomic<bool> FSkipExecute{false};
    bool FBeforeDestructionDone = false;
    std::atomic<int32_t> FReturnValue{0};
    std::exception_ptr FFatalException;
};

// A process-local lock that one thread holds at a time; the holder may enter
// again (recursively).
class TCriticalSection : public TObject {
    T_CLASS(TCriticalSection, TObject)
public:
    TCriticalSection() { InitializeCriticalSection(&FSection); }
    ~TCriticalSection() override { DeleteCriticalSection(&FSection); }

    void Enter() { EnterCriticalSection(&FSection); }
    void Leave() { LeaveCriticalSection(&FSection); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }
    bool TryEnter() { return TryEnterCriticalSection(&FSection) != 0; }

private:
    CRITICAL_SECTION FSection;
};

// Small owners of the system's synchronisation objects, used by each unit
// worker to guard its queue and error log and to count its wake-ups.
#pragma once

#include <windows.h>

#include <atomic>

// A lock that one thread holds at a time. It is a critical section rather
// than a kernel mutex: the lock never leaves the process, and a kernel mutex
// costs a system round trip per lock and unlock (under Wine a call to its
// server), which the main thread pays for every request it queues.
class TpMutex {
public:
    TpMutex();
    ~TpMutex();
    TpMutex(const TpMutex&) = delete;
    TpMutex& operator=(const TpMutex&) = delete;

    void Lock();
    void Unlock();

private:
    CRITICAL_SECTION FSection;
};

// Holds a TpMutex for one scope.
class TpLock {
public:
    explicit TpLock(TpMutex& m) : FM(m) { FM.Lock(); }
    ~TpLock() { FM.Unlock(); }
    TpLock(const TpLock&) = delete;
    TpLock& operator=(const TpLock&) = delete;

private:
    TpMutex& FM;
};

// A counter of posted, not yet consumed wake-ups, starting at 0. The count
// lives in the process; the unnamed Win32 semaphore is only where a thread
// sleeps while none is pending. A post to a thread that is busy and a wait
// that finds a wake-up pending so never leave the process: under Wine each
// call on the kernel object is a round trip to its server, which every
// other thread of the program (and every unit's connection) waits on too.
class TpSemaphore {
public:
    explicit TpSemaphore(LONG maximumCount);  // raises EOSError on failure
    ~TpSemaphore();
    TpSemaphore(const TpSemaphore&) = delete;
    TpSemaphore& operator=(const TpSemaphore&) = delete;

    // Adds one wake-up. At the maximum count the wake-up is lost: writes
    // "SemaphorePost FAILED" to the debugger and returns false, and the
    // caller takes back what the wake-up was for.
    bool Post();
    // Takes one wake-up, waiting up to timeoutMs; false when none came.
    bool Wait(DWORD timeoutMs = INFINITE);

private:
    HANDLE FHandle;
    const LONG FMaximum;
    // Pending wake-ups; below 0, minus the threads that wait for one.
    std::atomic<LONG> FCount{0};
};

// The worker's semaphore: at most 99999 pending wake-ups.
class TpCountingSemaphore : public TpSemaphore {
public:
    static constexpr LONG MaxCount = 99999;
    TpCountingSemaphore() : TpSemaphore(MaxCount) {}
};

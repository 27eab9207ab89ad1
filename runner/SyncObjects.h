// Small owners of the system's synchronisation objects, used by each unit
// worker to guard its queue and error log and to count its wake-ups.
#pragma once

#include <windows.h>

// A lock that one thread holds at a time: an unnamed Win32 mutex. A kernel
// mutex whose holder ends without unlocking is handed on to the next waiter
// (the system marks it abandoned) instead of blocking every later lock.
class TpMutex {
public:
    TpMutex();  // raises EOSError on failure
    ~TpMutex();
    TpMutex(const TpMutex&) = delete;
    TpMutex& operator=(const TpMutex&) = delete;

    void Lock();
    void Unlock();

private:
    HANDLE FHandle;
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

// A counter of posted, not yet consumed wake-ups (an unnamed Win32
// semaphore, starting at 0).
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
};

// The worker's semaphore: at most 99999 pending wake-ups.
class TpCountingSemaphore : public TpSemaphore {
public:
    static constexpr LONG MaxCount = 99999;
    TpCountingSemaphore() : TpSemaphore(MaxCount) {}
};

#include "SyncObjects.h"

TpMutex::TpMutex() { InitializeCriticalSection(&FSection); }

TpMutex::~TpMutex() { DeleteCriticalSection(&FSection); }

void TpMutex::Lock() { EnterCriticalSection(&FSection); }

void TpMutex::Unlock() { LeaveCriticalSection(&FSection); }

TpSemaphore::TpSemaphore(LONG maximumCount) : FMaximum(maximumCount) {}

// A failed post is the caller's to handle (the worker's queue takes the
// request back and reports it); the trace line is the system's debug output.
bool TpSemaphore::Post() {
    bool posted;
    AcquireSRWLockExclusive(&FLock);
    posted = FCount < FMaximum;
    if (posted) ++FCount;
    ReleaseSRWLockExclusive(&FLock);
    if (!posted) {
        OutputDebugStringA("SemaphorePost FAILED");
        return false;
    }
    WakeConditionVariable(&FPosted);
    return true;
}

bool TpSemaphore::Wait(DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    AcquireSRWLockExclusive(&FLock);
    while (FCount == 0) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            ULONGLONG spent = GetTickCount64() - start;
            if (spent >= timeoutMs) break;
            left = static_cast<DWORD>(timeoutMs - spent);
        }
        SleepConditionVariableSRW(&FPosted, &FLock, left, 0);
    }
    bool taken = FCount > 0;
    if (taken) --FCount;
    ReleaseSRWLockExclusive(&FLock);
    return taken;
}

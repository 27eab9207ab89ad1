#include "SyncObjects.h"

#include "System.h"

namespace {

HANDLE Checked(HANDLE h, const wchar_t* what) {
    if (!h) throw EOSError(String(what) + L": " + SysErrorMessage(GetLastError()));
    return h;
}

}  // namespace

TpMutex::TpMutex() { InitializeCriticalSection(&FSection); }

TpMutex::~TpMutex() { DeleteCriticalSection(&FSection); }

void TpMutex::Lock() { EnterCriticalSection(&FSection); }

void TpMutex::Unlock() { LeaveCriticalSection(&FSection); }

TpSemaphore::TpSemaphore(LONG maximumCount)
    : FHandle(Checked(CreateSemaphoreA(nullptr, 0, maximumCount, nullptr), L"CreateSemaphore")),
      FMaximum(maximumCount) {}

TpSemaphore::~TpSemaphore() { CloseHandle(FHandle); }

// A failed post is the caller's to handle (the worker's queue takes the
// request back and reports it); the trace line is the system's debug output.
bool TpSemaphore::Post() {
    LONG count = FCount.load();
    do {
        if (count >= FMaximum) {
            OutputDebugStringA("SemaphorePost FAILED");
            return false;
        }
    } while (!FCount.compare_exchange_weak(count, count + 1));
    // Below 0 a thread waits on the kernel object, or is about to: it gets
    // this wake-up there.
    if (count < 0 && !ReleaseSemaphore(FHandle, 1, nullptr)) {
        OutputDebugStringA("SemaphorePost FAILED");
        return false;
    }
    return true;
}

bool TpSemaphore::Wait(DWORD timeoutMs) {
    if (timeoutMs == 0) {
        LONG count = FCount.load();
        while (count > 0)
            if (FCount.compare_exchange_weak(count, count - 1)) return true;
        return false;
    }
    if (FCount.fetch_sub(1) > 0) return true;
    if (WaitForSingleObject(FHandle, timeoutMs) == WAIT_OBJECT_0) return true;
    // Timed out: this thread stops counting as a waiter, unless a post has
    // counted it in meanwhile; that post's release of the kernel object is
    // then on its way and is taken, so that no later waiter finds it.
    LONG count = FCount.load();
    while (count < 0)
        if (FCount.compare_exchange_weak(count, count + 1)) return false;
    WaitForSingleObject(FHandle, INFINITE);
    return true;
}

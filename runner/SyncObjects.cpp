#include "SyncObjects.h"

#include "System.h"

namespace {

HANDLE Checked(HANDLE h, const wchar_t* what) {
    if (!h) throw EOSError(String(what) + L": " + SysErrorMessage(GetLastError()));
    return h;
}

}  // namespace

TpMutex::TpMutex() : FHandle(Checked(CreateMutexA(nullptr, FALSE, nullptr), L"CreateMutex")) {}

TpMutex::~TpMutex() { CloseHandle(FHandle); }

void TpMutex::Lock() { WaitForSingleObject(FHandle, INFINITE); }

void TpMutex::Unlock() { ReleaseMutex(FHandle); }

TpSemaphore::TpSemaphore(LONG maximumCount)
    : FHandle(Checked(CreateSemaphoreA(nullptr, 0, maximumCount, nullptr), L"CreateSemaphore")) {}

TpSemaphore::~TpSemaphore() { CloseHandle(FHandle); }

// A failed post is the caller's to handle (the worker's queue takes the
// request back and reports it); the trace line is the system's debug output.
bool TpSemaphore::Post() {
    if (ReleaseSemaphore(FHandle, 1, nullptr)) return true;
    OutputDebugStringA("SemaphorePost FAILED");
    return false;
}

bool TpSemaphore::Wait(DWORD timeoutMs) { return WaitForSingleObject(FHandle, timeoutMs) == WAIT_OBJECT_0; }

#include "SyncObjects.h"

#include "System.h"

namespace {

HANDLE Checked(HANDLE h, const wchar_t* what) {
    if (!h) throw EOSError(String(what) + L": " + SysErrorMessage(GetLastError()));
    return h;
}

}  // namespace

TpMutex::TpMutex() { InitializeCriticalSection(&section_); }

TpMutex::~TpMutex() { DeleteCriticalSection(&section_); }

void TpMutex::Lock() { EnterCriticalSection(&section_); }

void TpMutex::Unlock() { LeaveCriticalSection(&section_); }

TpSemaphore::TpSemaphore(LONG maximumCount)
    : handle_(Checked(CreateSemaphoreA(nullptr, 0, maximumCount, nullptr), L"CreateSemaphore")) {}

TpSemaphore::~TpSemaphore() { CloseHandle(handle_); }

bool TpSemaphore::Post() {
    if (ReleaseSemaphore(handle_, 1, nullptr)) return true;
    OutputDebugStringA("SemaphorePost FAILED");
    return false;
}

bool TpSemaphore::Wait(DWORD timeoutMs) { return WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0; }

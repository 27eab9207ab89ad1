#include "JclSynch.h"

TJclDispatcherObject::TJclDispatcherObject(HANDLE handle) : FExisted(true), FHandle(handle) {}

TJclDispatcherObject::~TJclDispatcherObject() {
    if (FHandle) CloseHandle(FHandle);
}

TJclWaitResult TJclDispatcherObject::MapWaitResult(DWORD result) {
    switch (result) {
    case WAIT_OBJECT_0: return wrSignaled;
    case WAIT_ABANDONED: return wrAbandoned;
    case WAIT_IO_COMPLETION: return wrIoCompletion;
    case WAIT_TIMEOUT: return wrTimeout;
    default: return wrError;
    }
}

TJclWaitResult TJclDispatcherObject::WaitFor(DWORD timeoutMs) {
    return MapWaitResult(WaitForSingleObject(FHandle, timeoutMs));
}

TJclWaitResult TJclDispatcherObject::WaitAlertable(DWORD timeoutMs) {
    return MapWaitResult(WaitForSingleObjectEx(FHandle, timeoutMs, TRUE));
}

TJclWaitResult TJclDispatcherObject::SignalAndWait(TJclDispatcherObject* obj, DWORD timeoutMs, bool alertable) {
    return MapWaitResult(SignalObjectAndWait(obj->Handle(), FHandle, timeoutMs, alertable));
}

TJclMutex::TJclMutex(LPSECURITY_ATTRIBUTES secAttr, const String& name, bool initialOwner) {
    FName = name;
    FHandle = CreateMutexW(secAttr, initialOwner, name.empty() ? nullptr : name.c_str());
    if (!FHandle) throw EJclMutexError(L"Failed to create mutex");
    FExisted = GetLastError() == ERROR_ALREADY_EXISTS;
}

TJclMutex* TJclMutex::Open(DWORD access, const String& name, bool inheritable) {
    HANDLE h = OpenMutexW(access, inheritable, name.c_str());
    if (!h) throw EJclMutexError(L"Failed to open mutex");
    TJclMutex* m = new TJclMutex();
    m->FName = name;
    m->FHandle = h;
    m->FExisted = true;
    return m;
}

bool TJclMutex::Acquire(DWORD timeoutMs) { return WaitFor(timeoutMs) == wrSignaled; }

bool TJclMutex::Release() { return ReleaseMutex(FHandle) != 0; }

TJclCriticalSection::TJclCriticalSection() { InitializeCriticalSection(&FSection); }

TJclCriticalSection::~TJclCriticalSection() { DeleteCriticalSection(&FSection); }

void TJclCriticalSection::Enter() { EnterCriticalSection(&FSection); }

void TJclCriticalSection::Leave() { LeaveCriticalSection(&FSection); }

void TJclCriticalSection::CreateAndEnter(std::atomic<TJclCriticalSection*>& var) {
    if (!var.load()) {
        auto* made = new TJclCriticalSection();
        TJclCriticalSection* expected = nullptr;
        if (!var.compare_exchange_strong(expected, made)) delete made;
    }
    var.load()->Enter();
}

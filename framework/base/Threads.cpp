#include "Threads.h"

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {
    FHandle = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &FThreadId);
    if (!FHandle) throw EThread(L"Thread creation error: " + SysErrorMessage(GetLastError()));
}

TThread::~TThread() {
    if (FHandle && !FFinished && GetCurrentThreadId() != FThreadId) {
        // Reached without BeforeDestruction (a local variable): the derived
        // part is gone already, so a thread that never ran must not run
        // Execute now; one that runs is waited for.
        Terminate();
        if (!FStarted.exchange(true)) {
            FSkipExecute = true;
            FSuspended = false;
            ResumeThread(FHandle);
        }
        WaitForSingleObject(FHandle, INFINITE);
    }
    if (FHandle) CloseHandle(FHandle);
}

void* TThread::operator new(size_t size) { return ::operator new(size); }
void TThread::operator delete(void* p) { ::operator delete(p); }

void TThread::operator delete(TThread* p, std::destroying_delete_t) {
    if (!p->FBeforeDestructionDone) p->BeforeDestruction();
    void* block = dynamic_cast<void*>(p);
    p->~TThread();
    ::operator delete(block);
}

void TThread::AfterConstruction() {
    TObject::AfterConstruction();
    if (!FCreateSuspended) Start();
}

void TThread::BeforeDestruction() {
    if (FBeforeDestructionDone) return;
    FBeforeDestructionDone = true;
    if (FHandle && !FFinished && GetCurrentThreadId() != FThreadId) {
        Terminate();
        if (!FStarted) Start();
        WaitFor();
    }
    TObject::BeforeDestruction();
}

void TThread::Start() {
    if (FStarted.exchange(true)) throw EThread(L"Cannot call Start on a running or suspended thread");
    FSuspended = false;
    ResumeThread(FHandle);
}

int32_t TThread::WaitFor() {
    if (GetCurrentThreadId() == FThreadId) throw EThread(L"A thread cannot wait for itself");
    HANDLE h = FHandle;
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // delivers the sent messages
    }
    return FReturnValue;
}

DWORD WINAPI TThread::ThreadProc(LPVOID param) {
    TThread* thread = static_cast<TThread*>(param);
    if (!thread->FSkipExecute) {
        try {
            thread->Execute();
        } catch (...) {
            thread->FFatalException = std::current_exception();
        }
    }
    bool freeThread = thread->FFreeOnTerminate;
    DWORD result = static_cast<DWORD>(thread->FReturnValue.load());
    // Once finished is set another thread may free the object: touch it no more.
    thread->FFinished = true;
    if (freeThread) Free(thread);
    return result;
}

namespace {

// The record a debugger reads from the thread-naming exception.
#pragma pack(push, 8)
struct ThreadNameInfo {
    DWORD Type;          // 0x1000
    LPCSTR Name;
    DWORD ThreadID;      // (DWORD)-1: the calling thread
    DWORD Flags;
};
#pragma pack(pop)

constexpr DWORD ThreadNameException = 0x406D1388;

// Continues after the naming exception when the debugger passed it on (or
// none took it), instead of letting it end the thread.
LONG CALLBACK SwallowThreadName(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == ThreadNameException) return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void TThread::NameThreadForDebugging(const String& Name, DWORD ThreadID) {
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const SetThreadDescriptionFn setDescription = [] {
        FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription");
        if (!proc) {
            HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
            if (kernelBase) proc = GetProcAddress(kernelBase, "SetThreadDescription");
        }
        return reinterpret_cast<SetThreadDescriptionFn>(reinterpret_cast<void (*)()>(proc));
    }();
    if (setDescription) {
        bool current = ThreadID == DWORD(-1) || ThreadID == GetCurrentThreadId();
        HANDLE h = current ? GetCurrentThread() : OpenThread(THREAD_SET_LIMITED_INFORMATION, FALSE, ThreadID);
        if (h) {
            setDescription(h, Name.c_str());
            if (!current) CloseHandle(h);
        }
    }

    // Older debuggers learn names only from the naming exception; without a
    // debugger there is nobody to tell.
    if (IsDebuggerPresent()) {
        AnsiString ansi = StringToAnsi(Name);
        ThreadNameInfo info{0x1000, ansi.c_str(), ThreadID, 0};
        PVOID handler = AddVectoredExceptionHandler(1, SwallowThreadName);
        RaiseException(ThreadNameException, 0, sizeof info / sizeof(ULONG_PTR),
                       reinterpret_cast<const ULONG_PTR*>(&info));
        if (handler) RemoveVectoredExceptionHandler(handler);
    }
}

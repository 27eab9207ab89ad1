// System helpers of the support library: an interface-style lock, named
// shared memory shared by reference count within the process, module
// unloading, memory clearing and GUID text.
#pragma once

#include "JclBase.h"

T_EXCEPTION(ESharedMemError, EJclError);

// A critical section whose lock lasts exactly as long as a TLock from
// Acquire() is held, as holding an interface reference would.
class TJclIntfCriticalSection {
public:
    class TLock {
    public:
        TLock(TLock&& other) noexcept : FCs(other.FCs) { other.FCs = nullptr; }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;
        ~TLock() {
            if (FCs) LeaveCriticalSection(FCs);
        }

    private:
        friend class TJclIntfCriticalSection;
        explicit TLock(CRITICAL_SECTION* cs) : FCs(cs) { EnterCriticalSection(FCs); }
        CRITICAL_SECTION* FCs;
    };

    TJclIntfCriticalSection() { InitializeCriticalSection(&FCs); }
    ~TJclIntfCriticalSection() { DeleteCriticalSection(&FCs); }
    TJclIntfCriticalSection(const TJclIntfCriticalSection&) = delete;
    TJclIntfCriticalSection& operator=(const TJclIntfCriticalSection&) = delete;

    [[nodiscard]] TLock Acquire() { return TLock(&FCs); }

private:
    CRITICAL_SECTION FCs;
};

// Maps the named page-file section `name` (creating it with `size` bytes when
// it does not exist) and returns its view in `memory`. Within the process a
// name (compared case-insensitively) maps once: later opens share the view and
// count references. Returns ERROR_ALREADY_EXISTS when the section existed
// (here or in another process), else 0. Raises ESharedMemError when a missing
// section would be created empty, EOSError when the system refuses.
DWORD OpenSharedMemory(void*& memory, const String& name, DWORD size, DWORD desiredAccess);
// Drops one reference to a view from OpenSharedMemory; the last one unmaps it.
// Sets `memory` to null and returns true; false (and `memory` unchanged) when
// `memory` is no view of this list. Null gives true.
bool ReleaseSharedMemory(void*& memory);
inline bool CloseSharedMemory(void*& memory) { return ReleaseSharedMemory(memory); }

// Frees the library when `module` is not null and clears it.
void UnloadModuleHandle(HMODULE& module);
// Fills `size` bytes with 0; nothing for a size of 0 or less.
void ClearMemory(void* block, ptrdiff_t size);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
String GuidToText(const GUID& guid);

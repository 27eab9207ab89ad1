#include "JclSysUtils.h"

#include <atomic>
#include <cstdlib>

#include "SysUtils.h"

namespace {

struct TSharedMemoryItem {
    String Name;
    HANDLE Handle;
    void* Memory;
    int References;
    TSharedMemoryItem* Next;
};

// The process-wide list, newest first, and its lock (made on first use).
TSharedMemoryItem* gSharedMemory = nullptr;
std::atomic<TJclIntfCriticalSection*> gSharedMemoryLock{nullptr};
std::atomic<bool> gShuttingDown{false};

// Run at exit once the lock was made: later calls find no lock.
void __cdecl FreeSharedMemoryLock() {
    gShuttingDown = true;
    delete gSharedMemoryLock.exchange(nullptr);
}

TJclIntfCriticalSection::TLock LockSharedMemoryList() {
    if (!gSharedMemoryLock.load() && !gShuttingDown) {
        auto* made = new TJclIntfCriticalSection();
        TJclIntfCriticalSection* expected = nullptr;
        if (gSharedMemoryLock.compare_exchange_strong(expected, made))
            std::atexit(FreeSharedMemoryLock);
        else
            delete made;
    }
    TJclIntfCriticalSection* lock = gSharedMemoryLock.load();
    if (!lock) throw ESharedMemError(L"Shared memory is not available during shutdown");
    return lock->Acquire();
}

bool OldWindows() {
    const TWindowsVersionInfo& vi = GetWindowsVersionInfo();
    return vi.Major != 0 && vi.Major < 5;
}

}  // namespace

DWORD OpenSharedMemory(void*& memory, const String& name, DWORD size, DWORD desiredAccess) {
    if (OldWindows() && (name.empty() || name.find(L'\\') != String::npos))
        throw ESharedMemError(L"Invalid MMF name \"" + name + L"\"");

    auto lock = LockSharedMemoryList();
    for (TSharedMemoryItem* item = gSharedMemory; item; item = item->Next) {
        if (AnsiSameText(item->Name, name)) {
            ++item->References;
            memory = item->Memory;
            return ERROR_ALREADY_EXISTS;
        }
    }

    DWORD result = 0;
    HANDLE handle = OpenFileMappingW(desiredAccess, FALSE, name.c_str());
    if (handle) {
        result = ERROR_ALREADY_EXISTS;
    } else {
        if (size == 0) throw ESharedMemError(L"The MMF named \"" + name + L"\" cannot be created empty");
        handle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
        if (!handle) RaiseLastOSError();
        if (GetLastError() == ERROR_ALREADY_EXISTS) result = ERROR_ALREADY_EXISTS;
    }
    void* view = MapViewOfFile(handle, desiredAccess, 0, 0, size);
    if (!view) {
        DWORD error = GetLastError();
        CloseHandle(handle);
        RaiseLastOSError(error);
    }
    gSharedMemory = new TSharedMemoryItem{name, handle, view, 1, gSharedMemory};
    memory = view;
    return result;
}

bool ReleaseSharedMemory(void*& memory) {
    if (!memory) return true;
    auto lock = LockSharedMemoryList();
    for (TSharedMemoryItem** link = &gSharedMemory; *link; link = &(*link)->Next) {
        TSharedMemoryItem* item = *link;
        if (item->Memory != memory) continue;
        if (item->References < 2) {
            UnmapViewOfFile(item->Memory);
            CloseHandle(item->Handle);
            *link = item->Next;
            delete item;
        } else {
            --item->References;
        }
        memory = nullptr;
        return true;
    }
    return false;
}

void UnloadModuleHandle(HMODULE& module) {
    if (module) FreeLibrary(module);
    module = nullptr;
}

void ClearMemory(void* block, ptrdiff_t size) {
    if (size > 0) std::memset(block, 0, static_cast<size_t>(size));
}

String GuidToText(const GUID& g) {
    using jcl::HexText;
    String r = L"{" + HexText(g.Data1, 8) + L"-" + HexText(g.Data2, 4) + L"-" + HexText(g.Data3, 4) + L"-";
    for (int i = 0; i < 8; ++i) {
        if (i == 2) r += L"-";
        r += HexText(g.Data4[i], 2);
    }
    return r + L"}";
}

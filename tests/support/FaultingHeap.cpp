#include "FaultingHeap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace testsupport {

namespace faultingheap {

namespace {

// What each page of the range holds.
enum : uint8_t {
    kUnused = 0,  // never handed out, or handed out before the last wrap
    kHead = 1,    // the first page of a live block
    kTail = 2,    // a further page of a live block
    kFreed = 3,   // a page of a freed block: reserved, without access rights
    kLoose = 4,   // a page of a block freed while not watching: still committed and open
};

// How many more loose pages stay committed before their memory goes back to
// the system in one pass over the range. A pass gives back only runs of
// pages that are not live of at least kLooseRun pages: a loose page between
// live ones (a temporary freed while the blocks beside it live on) waits
// until its neighbours go, and goes with them in one call.
constexpr size_t kLoosePages = 8192;
constexpr size_t kLooseRun = 16;

// Plain data only: operator new runs before any constructor of the program.
struct Range {
    SRWLOCK Lock;
    std::atomic<int> OnCount;
    char* Base;
    size_t Pages;
    size_t PageSize;
    uint8_t* Map;
    size_t Cursor;
    size_t Loose;     // pages in state kLoose
    size_t NextPass;  // Loose at which the next pass runs
    int Unwatched; // callers that have the watch off (Watch)
    bool Tried;
};
constinit Range G{SRWLOCK_INIT, 0, nullptr, 0, 0, nullptr, 0, 0, kLoosePages, 0, false};

const char* GLabel = nullptr;

struct Locked {
    Locked() { AcquireSRWLockExclusive(&G.Lock); }
    ~Locked() { ReleaseSRWLockExclusive(&G.Lock); }
};

bool InRange(uintptr_t P) {
    auto base = reinterpret_cast<uintptr_t>(G.Base);
    return G.Base && P >= base && P < base + G.Pages * G.PageSize;
}

size_t PageOf(const void* P) {
    return (reinterpret_cast<uintptr_t>(P) - reinterpret_cast<uintptr_t>(G.Base)) / G.PageSize;
}

// The program's own return addresses above a fault, for addr2line: where
// the freed object was reached from. The unwind tables are the 64-bit
// build's; the walk stops at the first frame outside the program.
void PrintCallers(const CONTEXT* Context) {
#ifdef _WIN64
    if (!Context) return;
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const uintptr_t end = base + nt->OptionalHeader.SizeOfImage;
    CONTEXT c = *Context;
    std::fprintf(stderr, "called from:");
    for (int i = 0; i < 24; ++i) {
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION f = RtlLookupFunctionEntry(c.Rip, &imageBase, nullptr);
        if (!f) break;
        void* handlerData = nullptr;
        DWORD64 frame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, c.Rip, f, &c, &handlerData, &frame, nullptr);
        if (c.Rip < base || c.Rip >= end) break;
        std::fprintf(stderr, " %p", reinterpret_cast<void*>(c.Rip));
    }
    std::fprintf(stderr, "\n");
#else
    (void)Context;
#endif
}

const CONTEXT* GFaultContext = nullptr;

[[noreturn]] void Stop(const char* What, uintptr_t Address, const void* Code) {
    const char* test = "(no test running)";
    const char* suite = "";
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info()) {
        suite = info->test_suite_name();
        test = info->name();
    }
    std::fflush(stdout);
    std::fprintf(stderr,
                 "\n%s: address %p, code at %p (the program starts at %p), in test %s.%s%s%s\n"
                 "The object that a handler freed was used after the free.\n",
                 What, reinterpret_cast<void*>(Address), Code, static_cast<void*>(GetModuleHandleW(nullptr)), suite,
                 test, GLabel ? ", row " : "", GLabel ? GLabel : "");
    PrintCallers(GFaultContext);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;) {
    }
}

LONG WINAPI OnAccessViolation(EXCEPTION_POINTERS* Pointers) {
    const EXCEPTION_RECORD* r = Pointers->ExceptionRecord;
    if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    uintptr_t address = r->ExceptionInformation[1];
    if (!InRange(address)) return EXCEPTION_CONTINUE_SEARCH;
    uint8_t state = G.Map[PageOf(reinterpret_cast<void*>(address))];
    if (state == kHead || state == kTail) return EXCEPTION_CONTINUE_SEARCH;
    const char* what = state != kFreed                 ? "Access to a page that was never handed out"
                       : r->ExceptionInformation[0] == 1 ? "Write to a freed block"
                                                        : "Read of a freed block";
    GFaultContext = Pointers->ContextRecord;
    Stop(what, address, r->ExceptionAddress);
}

// Reserves the range once, on the first switch-on: as large as the address
// space allows, since a freed block stays unusable until the ring comes
// round to it again.
void Reserve() {
    if (G.Tried) return;
    G.Tried = true;
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    G.PageSize = si.dwPageSize;
    size_t size = sizeof(void*) == 8 ? size_t(2048) << 20 : size_t(384) << 20;
    for (; size >= (size_t(16) << 20); size /= 2) {
        void* base = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
        if (!base) continue;
        size_t pages = size / G.PageSize;
        void* map = VirtualAlloc(nullptr, pages, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!map) {
            VirtualFree(base, 0, MEM_RELEASE);
            continue;
        }
        G.Map = static_cast<uint8_t*>(map);
        G.Pages = pages;
        G.Base = static_cast<char*>(base);
        AddVectoredExceptionHandler(1, OnAccessViolation);
        return;
    }
}

// Whole pages for a block, found from the cursor on in a ring; null when no
// run of free pages is long enough (the caller falls back to malloc).
void* TakePages(size_t Size) {
    size_t want = (Size ? Size + G.PageSize - 1 : G.PageSize) / G.PageSize;
    if (want > G.Pages) return nullptr;
    size_t i = G.Cursor, looked = 0;
    while (looked <= G.Pages + want) {
        if (i + want > G.Pages) {
            looked += G.Pages - i;
            i = 0;
            continue;
        }
        size_t run = 0;
        while (run < want && G.Map[i + run] != kHead && G.Map[i + run] != kTail) ++run;
        if (run == want) {
            char* p = G.Base + i * G.PageSize;
            if (!VirtualAlloc(p, want * G.PageSize, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
            for (size_t k = 0; k < want; ++k) {
                if (G.Map[i + k] == kLoose) --G.Loose;
                G.Map[i + k] = k ? kTail : kHead;
            }
            G.Cursor = i + want;
            return p;
        }
        looked += run + 1;
        i += run + 1;
    }
    return nullptr;
}

// Gives the memory of the loose pages back: one call for each long run of
// pages that are not live and hold a loose one, however long the run.
void DecommitLoose() {
    for (size_t i = 0; i < G.Pages && G.Loose;) {
        if (G.Map[i] == kHead || G.Map[i] == kTail) {
            ++i;
            continue;
        }
        size_t end = i, loose = 0;
        for (; end < G.Pages && G.Map[end] != kHead && G.Map[end] != kTail; ++end)
            if (G.Map[end] == kLoose) ++loose;
        if (loose && end - i >= kLooseRun) {
            VirtualFree(G.Base + i * G.PageSize, (end - i) * G.PageSize, MEM_DECOMMIT);
            for (size_t k = i; k < end; ++k)
                if (G.Map[k] == kLoose) G.Map[k] = kFreed;
            G.Loose -= loose;
        }
        i = end;
    }
}

void GivePagesBack(void* P) {
    size_t first = PageOf(P);
    if (reinterpret_cast<uintptr_t>(P) % G.PageSize || G.Map[first] != kHead)
        Stop(G.Map[first] == kFreed || G.Map[first] == kLoose ? "Second free of a block"
                                                              : "Free of an address that no new gave",
             reinterpret_cast<uintptr_t>(P), __builtin_return_address(0));
    size_t n = 1;
    while (first + n < G.Pages && G.Map[first + n] == kTail) ++n;
    if (G.Unwatched > 0) {
        // Taking the access away remaps the pages, which makes the system
        // flush the address translations: the costliest step of the heap,
        // paid here only for the frees that are watched.
        for (size_t k = 0; k < n; ++k) G.Map[first + k] = kLoose;
        G.Loose += n;
        if (G.Loose >= G.NextPass) {
            DecommitLoose();
            G.NextPass = G.Loose + kLoosePages;
        }
        return;
    }
    VirtualFree(P, n * G.PageSize, MEM_DECOMMIT);
    for (size_t k = 0; k < n; ++k) G.Map[first + k] = kFreed;
}

}  // namespace

void Enable() {
    Locked lock;
    Reserve();
    G.OnCount.fetch_add(1);
}

void Disable() { G.OnCount.fetch_sub(1); }

void Unwatch() {
    Locked lock;
    ++G.Unwatched;
}

void Watch() {
    Locked lock;
    --G.Unwatched;
}

bool IsOn() { return G.OnCount.load(std::memory_order_relaxed) > 0; }

void SetLabel(const char* Text) { GLabel = Text; }

bool IsFreedBlock(const void* P) {
    Locked lock;
    return InRange(reinterpret_cast<uintptr_t>(P)) && (G.Map[PageOf(P)] == kFreed || G.Map[PageOf(P)] == kLoose);
}

bool IsFaultingBlock(const void* P) {
    Locked lock;
    return InRange(reinterpret_cast<uintptr_t>(P)) && G.Map[PageOf(P)] == kHead;
}

void* Allocate(size_t Size, size_t Align) {
    if (IsOn()) {
        Locked lock;
        if (G.Base && Align <= G.PageSize)
            if (void* p = TakePages(Size)) return p;
    }
    if (Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return std::malloc(Size ? Size : 1);
    return _aligned_malloc(Size ? Size : 1, Align);
}

void Release(void* P, bool Aligned) {
    if (!P) return;
    if (InRange(reinterpret_cast<uintptr_t>(P))) {
        Locked lock;
        GivePagesBack(P);
        return;
    }
    if (Aligned)
        _aligned_free(P);
    else
        std::free(P);
}

}  // namespace faultingheap

}  // namespace testsupport

// The replaceable allocation functions of the test program.
namespace fh = testsupport::faultingheap;

namespace {
void* NewOrThrow(std::size_t Size, std::size_t Align) {
    if (void* p = fh::Allocate(Size, Align)) return p;
    throw std::bad_alloc();
}
constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}  // namespace

void* operator new(std::size_t n) { return NewOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return NewOrThrow(n, kPlain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return fh::Allocate(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return fh::Allocate(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return NewOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return fh::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return fh::Allocate(n, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept { fh::Release(p, false); }
void operator delete[](void* p) noexcept { fh::Release(p, false); }
void operator delete(void* p, const std::nothrow_t&) noexcept { fh::Release(p, false); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { fh::Release(p, false); }
void operator delete(void* p, std::size_t) noexcept { fh::Release(p, false); }
void operator delete[](void* p, std::size_t) noexcept { fh::Release(p, false); }
void operator delete(void* p, std::align_val_t a) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}
void operator delete[](void* p, std::align_val_t a) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    fh::Release(p, static_cast<std::size_t>(a) > kPlain);
}

#include "WindowHooks.h"

#include "Classes.h"
#include "SysUtils.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

// How the chain works. All hooks share one window procedure, HookWndProc;
// each record remembers the procedure that was in place when it was
// installed (Previous) and our record next below it (Below). When Previous
// is HookWndProc itself, the record below is called directly. When it is a
// foreign procedure, the record below is noted as pending before the call,
// so that when the foreign procedure passes the message on into HookWndProc
// again, that entry is known to belong to the record below. An entry that
// matches no pending note is a new message and starts at the outermost
// record.

namespace window_hooks_detail {

struct THookChain;

struct THookRecord {
    THookChain* Chain = nullptr;
    HWND Wnd = nullptr;
    TWindowHook* Owner = nullptr;  // null once removed: the record only passes messages on
    TWndMethod Method;
    WNDPROC Previous = nullptr;
    THookRecord* Below = nullptr;
};

struct TPending {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    THookRecord* Record;  // null once its entry came
};

struct THookChain {
    HWND Wnd = nullptr;
    std::vector<THookRecord*> Records;  // in the chain, installed first to last (outermost)
    std::vector<THookRecord*> Retired;  // out of the chain, freed when no message runs
    std::vector<TPending> Pending;
    int Busy = 0;            // messages running through the chain
    bool Destroyed = false;  // the window's WM_NCDESTROY has passed
};

struct THookAccess {
    static void Detach(TWindowHook* hook) { hook->FRecord = nullptr; }
};

}  // namespace window_hooks_detail

using namespace window_hooks_detail;

namespace {

const wchar_t kHooksProp[] = L"TervaneWindowHooks";

// The record whose method runs on this thread (innermost).
thread_local THookRecord* currentRecord = nullptr;

LRESULT CALLBACK HookWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// Each window's chain, kept beside the window property that marks it: every
// message of a hooked window looks its chain up, and reading a window
// property is a round trip to the window server. Windows of several threads
// may be hooked, hence the lock.
std::mutex& ChainsLock() {
    static auto* lock = new std::mutex();  // made on first use; outlives every window
    return *lock;
}
std::unordered_map<HWND, THookChain*>& Chains() {
    static auto* chains = new std::unordered_map<HWND, THookChain*>();  // outlives every window
    return *chains;
}

THookChain* ChainOf(HWND wnd) {
    std::lock_guard<std::mutex> guard(ChainsLock());
    auto it = Chains().find(wnd);
    return it == Chains().end() ? nullptr : it->second;
}

void SetChain(HWND wnd, THookChain* chain) {
    {
        std::lock_guard<std::mutex> guard(ChainsLock());
        Chains()[wnd] = chain;
    }
    SetPropW(wnd, kHooksProp, chain);
}

void DropChain(HWND wnd) {
    {
        std::lock_guard<std::mutex> guard(ChainsLock());
        Chains().erase(wnd);
    }
    RemovePropW(wnd, kHooksProp);
}

WNDPROC CurrentProc(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)); }

// Takes a removed record out of the chain where nothing foreign holds on to
// it: at the top when the window's procedure is ours, or below one of our
// records that calls it directly.
bool Unlink(THookChain* chain, THookRecord* record) {
    auto it = std::find(chain->Records.begin(), chain->Records.end(), record);
    if (it == chain->Records.end()) return false;
    if (it + 1 == chain->Records.end()) {
        if (chain->Destroyed || CurrentProc(chain->Wnd) != &HookWndProc) return false;
        SetWindowLongPtrW(chain->Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->Previous));
    } else {
        THookRecord* above = *(it + 1);
        if (above->Previous != &HookWndProc) return false;
        above->Previous = record->Previous;
        above->Below = record->Below;
    }
    chain->Records.erase(it);
    chain->Retired.push_back(record);
    return true;
}

// Unlinks every removed record that can go (one going may free another).
void Compact(THookChain* chain) {
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = chain->Records.size(); i-- > 0;) {
            THookRecord* record = chain->Records[i];
            if (!record->Owner && Unlink(chain, record)) {
                progress = true;
                break;
            }
        }
    }
}

void FreeChain(THookChain* chain) {
    for (THookRecord* record : chain->Records) {
        if (record->Owner) THookAccess::Detach(record->Owner);
        delete record;
    }
    for (THookRecord* record : chain->Retired) delete record;
    DropChain(chain->Wnd);
    delete chain;
}

// Called when no message runs through the chain any more.
void Settle(THookChain* chain) {
    if (chain->Destroyed) {
        // The window is gone: every hook is removed.
        if (!chain->Records.empty() && CurrentProc(chain->Wnd) == &HookWndProc)
            SetWindowLongPtrW(chain->Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->Records.front()->Previous));
        FreeChain(chain);
        return;
    }
    Compact(chain);
    for (THookRecord* record : chain->Retired) delete record;
    chain->Retired.clear();
    if (chain->Records.empty()) FreeChain(chain);
}

void PassOn(THookRecord* record, TMessage& message);

void Dispatch(THookRecord* record, TMessage& message) {
    THookChain* chain = record->Chain;
    ++chain->Busy;
    THookRecord* const saved = currentRecord;
    currentRecord = record;
    try {
        if (record->Owner && record->Method)
            record->Method(message);
        else
            PassOn(record, message);
    } catch (...) {
        // Must not unwind through the system's message dispatch.
        if (ApplicationHandleException) ApplicationHandleException(nullptr);
    }
    currentRecord = saved;
    if (message.Msg == WM_NCDESTROY) chain->Destroyed = true;
    if (--chain->Busy == 0) Settle(chain);
}

void PassOn(THookRecord* record, TMessage& message) {
    if (record->Previous == &HookWndProc) {
        if (record->Below)
            Dispatch(record->Below, message);
        else
            message.Result = DefWindowProcW(record->Wnd, message.Msg, message.WParam, message.LParam);
        return;
    }
    THookChain* chain = record->Chain;
    chain->Pending.push_back(TPending{message.Msg, message.WParam, message.LParam, record->Below});
    message.Result = CallWindowProcW(record->Previous, record->Wnd, message.Msg, message.WParam, message.LParam);
    chain->Pending.pop_back();
}

LRESULT CALLBACK HookWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    THookChain* chain = ChainOf(Wnd);
    if (!chain || chain->Records.empty()) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    THookRecord* record = nullptr;
    if (!chain->Pending.empty()) {
        TPending& pending = chain->Pending.back();
        if (pending.Record && pending.Msg == Msg && pending.WParam == WParam && pending.LParam == LParam) {
            record = pending.Record;
            pending.Record = nullptr;
        }
    }
    if (!record) record = chain->Records.back();
    TMessage message{Msg, WParam, LParam, 0};
    Dispatch(record, message);
    return message.Result;
}

}  // namespace

TWindowHook::~TWindowHook() { Remove(); }

HWND TWindowHook::Window() const { return FRecord ? FRecord->Wnd : nullptr; }

void TWindowHook::Install(HWND Wnd, const TWndMethod& Method) {
    Remove();
    DWORD pid = 0;
    if (!IsWindow(Wnd) || !GetWindowThreadProcessId(Wnd, &pid) || pid != GetCurrentProcessId())
        throw EOSError(L"Cannot hook a window that is not one of this program");
    THookChain* chain = ChainOf(Wnd);
    const bool fresh = chain == nullptr;
    if (fresh) {
        chain = new THookChain;
        chain->Wnd = Wnd;
        SetChain(Wnd, chain);
    }
    auto* record = new THookRecord;
    record->Chain = chain;
    record->Wnd = Wnd;
    record->Owner = this;
    record->Method = Method;
    record->Below = chain->Records.empty() ? nullptr : chain->Records.back();
    SetLastError(0);
    LONG_PTR previous = SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc));
    if (!previous) {
        DWORD error = GetLastError();
        delete record;
        if (fresh) {
            DropChain(Wnd);
            delete chain;
        }
        RaiseLastOSError(error ? error : ERROR_INVALID_WINDOW_HANDLE);
    }
    record->Previous = reinterpret_cast<WNDPROC>(previous);
    chain->Records.push_back(record);
    FRecord = record;
}

void TWindowHook::Remove() {
    THookRecord* record = FRecord;
    if (!record) return;
    FRecord = nullptr;
    record->Owner = nullptr;
    THookChain* chain = record->Chain;
    if (chain->Busy == 0)
        Settle(chain);
    else
        Compact(chain);  // freed when the running message is through
}

void TWindowHook::CallPrevious(TMessage& Message) {
    // Inside the hook's method: the record it runs for (also when the hook
    // removed itself meanwhile); outside it: the installed record.
    THookRecord* record = currentRecord;
    if (!record || (record->Owner != this && record->Owner != nullptr)) record = FRecord;
    if (!record) {
        Message.Result = 0;
        return;
    }
    THookChain* chain = record->Chain;
    ++chain->Busy;
    PassOn(record, Message);
    if (--chain->Busy == 0) Settle(chain);
}

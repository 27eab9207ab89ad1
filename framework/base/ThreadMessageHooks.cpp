#include "ThreadMessageHooks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct TReceiver {
    TComponent* Component;
    TMessageHookEvent Handler;
    TMessageHookAfterEvent After;
    uint64_t Serial;  // tells a listed receiver from a later one at the same address
};

struct THookOfKind {
    HHOOK Hook = nullptr;
    std::vector<TReceiver> Receivers;  // in the order they were added
};

// A thread's hooks, and the component that hears when a receiver goes.
class TThreadMessageHooks : public TComponent {
    T_CLASS(TThreadMessageHooks, TComponent)
public:
    TThreadMessageHooks() : TComponent(nullptr) {}

    THookOfKind Kinds[2];
    int Busy = 0;  // dispatches running on this thread (a handler may run a modal loop)
    uint64_t NextSerial = 1;

    bool Listed(TMessageHookKind Kind, const TComponent* Receiver) const {
        const auto& list = Kinds[Kind].Receivers;
        return std::any_of(list.begin(), list.end(), [&](const TReceiver& r) { return r.Component == Receiver; });
    }
    bool ListedSerial(TMessageHookKind Kind, uint64_t Serial) const {
        const auto& list = Kinds[Kind].Receivers;
        return std::any_of(list.begin(), list.end(), [&](const TReceiver& r) { return r.Serial == Serial; });
    }
    void Drop(TMessageHookKind Kind, const TComponent* Receiver) {
        auto& list = Kinds[Kind].Receivers;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const TReceiver& r) { return r.Component == Receiver; }),
                   list.end());
    }
    // Takes out the hooks that have no receivers left, unless a message is
    // still going through one.
    void Settle() {
        if (Busy) return;
        for (THookOfKind& kind : Kinds)
            if (kind.Receivers.empty() && kind.Hook) {
                UnhookWindowsHookEx(kind.Hook);
                kind.Hook = nullptr;
            }
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove || !AComponent) return;
        Drop(mhGetMessage, AComponent);
        Drop(mhMessageFilter, AComponent);
        Settle();
    }
};

// Made on a thread's first receiver and kept for the thread's life: freeing
// it from inside a receiver's free notification would pull it from under
// the notification that is running.
thread_local TThreadMessageHooks* threadHooks = nullptr;

TThreadMessageHooks& ThreadHooks() {
    if (!threadHooks) threadHooks = new TThreadMessageHooks();
    return *threadHooks;
}

LRESULT Dispatch(TMessageHookKind Kind, int Code, WPARAM WParam, LPARAM LParam) {
    TThreadMessageHooks* hooks = threadHooks;
    if (!hooks) return CallNextHookEx(nullptr, Code, WParam, LParam);
    THookOfKind& kind = hooks->Kinds[Kind];
    HHOOK hook = kind.Hook;
    if (Code < 0 || !LParam) return CallNextHookEx(hook, Code, WParam, LParam);
    MSG& msg = *reinterpret_cast<MSG*>(LParam);
    // A handler may change the list: it walks a copy and calls only the
    // receivers that are still listed.
    const std::vector<TReceiver> receivers = kind.Receivers;
    auto each = [&](const auto& Call) {
        for (const TReceiver& receiver : receivers) {
            if (!hooks->ListedSerial(Kind, receiver.Serial)) continue;
            try {
                Call(receiver);
            } catch (...) {
                // Must not unwind through the system's hook call.
                if (ApplicationHandleException) ApplicationHandleException(nullptr);
            }
        }
    };
    ++hooks->Busy;
    each([&](const TReceiver& r) {
        if (r.Handler) r.Handler(Code, WParam, msg);
    });
    const LRESULT result = CallNextHookEx(hook, Code, WParam, LParam);
    each([&](const TReceiver& r) {
        if (r.After) r.After(Code, WParam, msg, result);
    });
    --hooks->Busy;
    hooks->Settle();
    return result;
}

LRESULT CALLBACK GetMessageHookProc(int Code, WPARAM WParam, LPARAM LParam) {
    return Dispatch(mhGetMessage, Code, WParam, LParam);
}

LRESULT CALLBACK MessageFilterHookProc(int Code, WPARAM WParam, LPARAM LParam) {
    return Dispatch(mhMessageFilter, Code, WParam, LParam);
}

}  // namespace

bool AddMessageHookReceiver(TMessageHookKind Kind, TComponent* Receiver, const TMessageHookEvent& Handler,
                            const TMessageHookAfterEvent& After) {
    if (!Receiver) return false;
    TThreadMessageHooks& hooks = ThreadHooks();
    THookOfKind& kind = hooks.Kinds[Kind];
    if (!kind.Hook) {
        kind.Hook = Kind == mhGetMessage
                        ? SetWindowsHookExW(WH_GETMESSAGE, GetMessageHookProc, nullptr, GetCurrentThreadId())
                        : SetWindowsHookExW(WH_MSGFILTER, MessageFilterHookProc, nullptr, GetCurrentThreadId());
        if (!kind.Hook) return false;
    }
    for (TReceiver& r : kind.Receivers)
        if (r.Component == Receiver) {
            r.Handler = Handler;
            r.After = After;
            return true;
        }
    kind.Receivers.push_back(TReceiver{Receiver, Handler, After, hooks.NextSerial++});
    hooks.FreeNotification(Receiver);
    return true;
}

void RemoveMessageHookReceiver(TMessageHookKind Kind, TComponent* Receiver) {
    TThreadMessageHooks* hooks = threadHooks;
    if (!hooks || !Receiver || !hooks->Listed(Kind, Receiver)) return;
    hooks->Drop(Kind, Receiver);
    if (!hooks->Listed(mhGetMessage, Receiver) && !hooks->Listed(mhMessageFilter, Receiver))
        hooks->RemoveFreeNotification(Receiver);
    hooks->Settle();
}

bool MessageHookReceives(TMessageHookKind Kind, const TComponent* Receiver) {
    return threadHooks && Receiver && threadHooks->Listed(Kind, Receiver);
}

bool MessageHookInstalled(TMessageHookKind Kind) { return threadHooks && threadHooks->Kinds[Kind].Hook; }

#include "JvWndProcHook.h"

#include "Forms.h"
#include "Streaming.h"
#include "Timers.h"

#include <algorithm>

namespace {
TJvWndProcHook* GHook = nullptr;
TJvReleaser* GReleaser = nullptr;
bool GFinalized = false;
}  // namespace

// ---------------------------------------------------------------------------
// Records

TJvHookInfos::TJvHookInfos(TControl* AControl) : FControl(AControl) {}
TJvHookInfos::TJvHookInfos(HWND AHandle) : FHandle(AHandle) {}

TJvHookInfos::~TJvHookInfos() {
    SetController(nullptr);
    RemoveHook();
    for (int o = 0; o < 2; ++o)
        for (THookRecord* r = FFirst[o]; r;) {
            THookRecord* n = r->Next;
            delete r;
            r = n;
        }
}

void TJvHookInfos::SetController(TJvWndProcHook* Value) {
    if (Value == FController) return;
    if (FController) {
        auto& v = FController->FHookInfos;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FController = Value;
    if (FController) FController->FHookInfos.push_back(this);
}

void TJvHookInfos::Add(TJvHookOrder Order, TJvControlHook Hook) {
    auto* r = new THookRecord{Hook, nullptr};
    if (FLast[Order])
        FLast[Order]->Next = r;
    else
        FFirst[Order] = r;
    FLast[Order] = r;
    // A walk that has run out of hooks of this order still calls the new one.
    for (TStackPair& p : FStack)
        if (!p.Next[Order]) p.Next[Order] = r;
    InstallHook();
}

void TJvHookInfos::Delete(TJvHookOrder Order, TJvControlHook Hook) {
    THookRecord* prev = nullptr;
    THookRecord* r = FFirst[Order];
    while (r && !(r->Hook == Hook)) {
        prev = r;
        r = r->Next;
    }
    if (!r) return;
    if (prev)
        prev->Next = r->Next;
    else
        FFirst[Order] = r->Next;
    if (FLast[Order] == r) FLast[Order] = prev;
    for (TStackPair& p : FStack)
        if (p.Next[Order] == r) p.Next[Order] = r->Next;
    delete r;
    if (IsEmpty()) RemoveHook();
}

void TJvHookInfos::InstallHook() {
    if (FHooked || FControlDestroyed) return;
    if (FControl) {
        FOldWndProc = FControl->WindowProc;
        FControl->WindowProc = TWndMethod(this, &TJvHookInfos::HookedWindowProc);
        FHooked = true;
    } else if (FHandle && IsWindow(FHandle)) {
        FWindowHook.Install(FHandle, TWndMethod(this, &TJvHookInfos::HookedWindowProc));
        FHooked = true;
    }
}

// A control whose WindowProc was chained again by someone else after this
// record cannot get its old procedure back without cutting that party off:
// the record then stays in place and passes every message through.
void TJvHookInfos::RemoveHook() {
    if (!FHooked || FControlDestroyed) return;
    if (FControl) {
        if (!(FControl->WindowProc == TWndMethod(this, &TJvHookInfos::HookedWindowProc))) return;
        FControl->WindowProc = FOldWndProc;
    } else {
        FWindowHook.Remove();
    }
    FHooked = false;
}

void TJvHookInfos::HookedWindowProc(TMessage& Message) {
    Message.Result = 0;
    if (FControlDestroyed && !FControl) {
        // The window is on its way out (WM_NCDESTROY and the like): only its
        // own procedure sees what is left.
        FWindowHook.CallPrevious(Message);
        return;
    }
    FStack.push_back(TStackPair{});
    FStack.back().Next[hoBeforeMsg] = FFirst[hoBeforeMsg];
    const size_t level = FStack.size() - 1;
    const bool handleHook = !FControl;
    struct Pop {
        TJvHookInfos* Self;
        ~Pop() { Self->FStack.pop_back(); }
    };
    bool destroyMsg = Message.Msg == WM_DESTROY;
    {
        Pop pop{this};
        auto walk = [&](TJvHookOrder order) {
            while (THookRecord* r = FStack[level].Next[order]) {
                FStack[level].Next[order] = r->Next;
                TJvControlHook hook = r->Hook;
                if (hook(Message) || FControlDestroyed) return true;
            }
            return false;
        };
        // A before-hook may handle the message, WM_DESTROY included: the
        // window still goes, and its record with it (below).
        if (!walk(hoBeforeMsg)) {
            if (FControl) {
                if (FOldWndProc) FOldWndProc(Message);
            } else {
                FWindowHook.CallPrevious(Message);
            }
            if (!FControlDestroyed) {
                FStack[level].Next[hoAfterMsg] = FFirst[hoAfterMsg];
                walk(hoAfterMsg);
            }
        }
    }
    if (handleHook && destroyMsg) ControlDestroyed();
}

void TJvHookInfos::ControlDestroyed() {
    if (FControlDestroyed) return;
    FControlDestroyed = true;
    FOldWndProc = nullptr;
    SetController(nullptr);
    TJvReleaser::Instance()->Release(this);
}

// ---------------------------------------------------------------------------
// Registry

TJvWndProcHook::~TJvWndProcHook() {
    while (!FHookInfos.empty()) Free(FHookInfos.back());
}

TJvHookInfos* TJvWndProcHook::Find(TControl* AControl) const {
    for (TJvHookInfos* i : FHookInfos)
        if (i->GetControl() == AControl) return i;
    return nullptr;
}

TJvHookInfos* TJvWndProcHook::Find(HWND AHandle) const {
    for (TJvHookInfos* i : FHookInfos)
        if (!i->GetControl() && i->GetHandle() == AHandle) return i;
    return nullptr;
}

bool TJvWndProcHook::RegisterWndProc(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order) {
    if (!AControl || AControl->ComponentState().Contains(csDestroying) || !Hook) return false;
    TJvHookInfos* info = Find(AControl);
    if (!info) {
        info = new TJvHookInfos(AControl);
        info->SetController(this);
        // A list membership, linked until the control or the hook list goes.
        AControl->FreeNotification(this);
    }
    info->Add(Order, Hook);
    return true;
}

bool TJvWndProcHook::RegisterWndProc(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order) {
    if (!AHandle || !Hook) return false;
    TJvHookInfos* info = Find(AHandle);
    if (!info) {
        info = new TJvHookInfos(AHandle);
        info->SetController(this);
    }
    info->Add(Order, Hook);
    return true;
}

bool TJvWndProcHook::UnRegisterWndProc(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order) {
    if (!Hook || FHookInfos.empty() || !AControl) return false;
    TJvHookInfos* info = Find(AControl);
    if (info) info->Delete(Order, Hook);
    return info != nullptr;
}

bool TJvWndProcHook::UnRegisterWndProc(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order) {
    if (!Hook || FHookInfos.empty()) return false;
    TJvHookInfos* info = Find(AHandle);
    if (info) info->Delete(Order, Hook);
    return info != nullptr;
}

void TJvWndProcHook::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (auto* c = dynamic_cast<TControl*>(AComponent))
        if (TJvHookInfos* info = Find(c)) info->ControlDestroyed();
}

TJvWndProcHook* GlobalWndProcHook() {
    if (!GHook && !GFinalized) GHook = new TJvWndProcHook(nullptr);
    return GHook;
}

bool RegisterWndProcHook(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order) {
    TJvWndProcHook* h = GlobalWndProcHook();
    return h && h->RegisterWndProc(AControl, Hook, Order);
}
bool RegisterWndProcHook(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order) {
    TJvWndProcHook* h = GlobalWndProcHook();
    return h && h->RegisterWndProc(AHandle, Hook, Order);
}
bool UnRegisterWndProcHook(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order) {
    return GHook && GHook->UnRegisterWndProc(AControl, Hook, Order);
}
bool UnRegisterWndProcHook(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order) {
    return GHook && GHook->UnRegisterWndProc(AHandle, Hook, Order);
}

void FinalizeWndProcHooks() {
    GFinalized = true;
    delete GReleaser;
    GReleaser = nullptr;
    delete GHook;
    GHook = nullptr;
}

// ---------------------------------------------------------------------------
// Window hook component

TJvWindowHook::TJvWindowHook(TComponent* AOwner) : TJvComponent(AOwner) {}

void TJvWindowHook::BeforeDestruction() {
    SetActive(false);
    SetControl(nullptr);
    TJvComponent::BeforeDestruction();
}

TJvWindowHook::~TJvWindowHook() {
    if (FActive && FControl) {
        if (FAfterMessage) UnRegisterWndProcHook(FControl, TJvControlHook(this, &TJvWindowHook::CallAfterMessage), hoAfterMsg);
        if (FBeforeMessage)
            UnRegisterWndProcHook(FControl, TJvControlHook(this, &TJvWindowHook::CallBeforeMessage), hoBeforeMsg);
    }
}

void TJvWindowHook::SetActive(bool Value) {
    if (Value == FActive) return;
    if (!ComponentState().Contains(csDesigning) && FControl) {
        TJvControlHook after(this, &TJvWindowHook::CallAfterMessage), before(this, &TJvWindowHook::CallBeforeMessage);
        if (Value) {
            if (FAfterMessage) RegisterWndProcHook(FControl, after, hoAfterMsg);
            if (FBeforeMessage) RegisterWndProcHook(FControl, before, hoBeforeMsg);
        } else {
            if (FAfterMessage) UnRegisterWndProcHook(FControl, after, hoAfterMsg);
            if (FBeforeMessage) UnRegisterWndProcHook(FControl, before, hoBeforeMsg);
        }
    }
    FActive = Value;
}

void TJvWindowHook::SetBeforeMessage(TJvHookMessageEvent Value) {
    if (FActive && !ComponentState().Contains(csDesigning) && FControl) {
        TJvControlHook before(this, &TJvWindowHook::CallBeforeMessage);
        if (Value && !FBeforeMessage) RegisterWndProcHook(FControl, before, hoBeforeMsg);
        if (!Value && FBeforeMessage) UnRegisterWndProcHook(FControl, before, hoBeforeMsg);
    }
    FBeforeMessage = Value;
}

void TJvWindowHook::SetAfterMessage(TJvHookMessageEvent Value) {
    if (FActive && !ComponentState().Contains(csDesigning) && FControl) {
        TJvControlHook after(this, &TJvWindowHook::CallAfterMessage);
        if (Value && !FAfterMessage) RegisterWndProcHook(FControl, after, hoAfterMsg);
        if (!Value && FAfterMessage) UnRegisterWndProcHook(FControl, after, hoAfterMsg);
    }
    FAfterMessage = Value;
}

void TJvWindowHook::SetControl(TControl* Value) {
    if (Value == FControl) return;
    const bool wasActive = FActive;
    SetActive(false);
    const bool destroying = Value && Value->ComponentState().Contains(csDestroying);
    SetWatched(this, FControl, destroying ? nullptr : Value);
    if (destroying) return;
    SetActive(wasActive);
}

bool TJvWindowHook::IsForm() const {
    return FControl && FControl == Owner() && dynamic_cast<TCustomForm*>(Owner()) != nullptr;
}

void TJvWindowHook::DefineProperties(TFiler* Filer) {
    TJvComponent::DefineProperties(Filer);
    bool hasData = IsForm();
    if (auto* ancestor = dynamic_cast<TJvWindowHook*>(Filer->Ancestor())) hasData = IsForm() != ancestor->IsForm();
    Filer->DefineProperty(L"IsForm", TReaderProc(this, &TJvWindowHook::ReadForm),
                          TWriterProc(this, &TJvWindowHook::WriteForm), hasData);
}

void TJvWindowHook::ReadForm(TReader* Reader) {
    if (!Reader->ReadBoolean()) return;
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) SetControl(form);
}

void TJvWindowHook::WriteForm(TWriter* Writer) { Writer->WriteBoolean(IsForm()); }

void TJvWindowHook::Notification(TComponent* AComponent, TOperation Operation) {
    TJvComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FControl || AComponent == Owner() || !Owner()) {
        // The control's record goes with the control; only forget it here.
        if (!ClearWatched(FControl, AComponent) && FControl) SetControl(nullptr);
    }
}

bool TJvWindowHook::CallBeforeMessage(TMessage& Msg) {
    bool handled = false;
    if (FBeforeMessage) FBeforeMessage(this, Msg, handled);
    return handled;
}

bool TJvWindowHook::CallAfterMessage(TMessage& Msg) {
    bool handled = false;
    if (FAfterMessage) FAfterMessage(this, Msg, handled);
    return handled;
}

// ---------------------------------------------------------------------------
// Releaser

TJvReleaser::TJvReleaser() = default;

TJvReleaser::~TJvReleaser() {
    std::vector<TObject*> pending;
    pending.swap(FReleasing);
    for (TObject* o : pending) Free(o);
    if (FHandle) DeallocateHWnd(FHandle);
}

TJvReleaser* TJvReleaser::Instance() {
    if (!GReleaser) GReleaser = new TJvReleaser;
    return GReleaser;
}

void TJvReleaser::Release(TObject* AObject) {
    if (std::find(FReleasing.begin(), FReleasing.end(), AObject) != FReleasing.end()) return;
    if (!FHandle) FHandle = AllocateHWnd(TWndMethod(this, &TJvReleaser::WndProc));
    FReleasing.push_back(AObject);
    PostMessageW(FHandle, CM_RELEASE, reinterpret_cast<WPARAM>(AObject), 0);
}

void TJvReleaser::WndProc(TMessage& Msg) {
    try {
        if (Msg.Msg == CM_RELEASE) {
            auto* obj = reinterpret_cast<TObject*>(Msg.WParam);
            auto it = std::find(FReleasing.begin(), FReleasing.end(), obj);
            if (it != FReleasing.end()) {
                FReleasing.erase(it);
                Free(obj);
            }
        } else {
            Msg.Result = DefWindowProcW(FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
        }
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

T_PUBLISHED(TJvWindowHook) {
    P.Unit(L"JvWndProcHook");
    P.Prop(L"Active", &C::GetActive, &C::SetActive).Default(true);
    P.Prop(L"Control", &C::GetControl, &C::SetControl).Stored(&C::ControlStored);
    P.Prop(L"BeforeMessage", &C::GetBeforeMessage, &C::SetBeforeMessage);
    P.Prop(L"AfterMessage", &C::GetAfterMessage, &C::SetAfterMessage);
}

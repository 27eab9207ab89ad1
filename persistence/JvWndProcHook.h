// Chains of message handlers in front of and behind the window procedure of
// a control or of a bare window, so that several independent parties can
// watch or swallow a window's messages without knowing of each other. One
// process-wide registry keeps a record per hooked control or window; hooks
// may register and unregister in any order, also while a message is being
// dispatched through them.
#pragma once

#include "Controls.h"
#include "JvComponent.h"
#include "WindowHooks.h"

#include <vector>

enum TJvHookOrder { hoBeforeMsg, hoAfterMsg };
T_ENUM_INFO(TJvHookOrder, hoBeforeMsg, hoAfterMsg);

using TJvHookMessageEvent = Delegate<void(TObject* Sender, TMessage& Msg, bool& Handled)>;
T_EVENT_INFO(TJvHookMessageEvent, L"Sender: TObject; var Msg: TMessage; var Handled: Boolean")
// A hook: returns true when it handled the message.
using TJvControlHook = Delegate<bool(TMessage& Msg)>;

class TJvWndProcHook;

class TJvHookInfos : public TObject {
    T_CLASS(TJvHookInfos, TObject)
public:
    explicit TJvHookInfos(TControl* AControl);
    explicit TJvHookInfos(HWND AHandle);
    ~TJvHookInfos() override;

    void Add(TJvHookOrder Order, TJvControlHook Hook);
    void Delete(TJvHookOrder Order, TJvControlHook Hook);
    void ControlDestroyed();

    TControl* GetControl() const { return FControl; }
    HWND GetHandle() const { return FHandle; }
    TJvWndProcHook* GetController() const { return FController; }
    void SetController(TJvWndProcHook* Value);
    bool IsEmpty() const { return !FFirst[hoBeforeMsg] && !FFirst[hoAfterMsg]; }

private:
    struct THookRecord {
        TJvControlHook Hook;
        THookRecord* Next = nullptr;
    };
    struct TStackPair {
        THookRecord* Next[2] = {nullptr, nullptr};
    };
    void InstallHook();
    void RemoveHook();
    void HookedWindowProc(TMessage& Message);

    THookRecord* FFirst[2] = {nullptr, nullptr};
    THookRecord* FLast[2] = {nullptr, nullptr};
    std::vector<TStackPair> FStack;
    HWND FHandle = nullptr;
    TControl* FControl = nullptr;
    bool FControlDestroyed = false;
    TWndMethod FOldWndProc;
    // A bare window is subclassed through the framework's hook primitive.
    TWindowHook FWindowHook;
    bool FHooked = false;
    TJvWndProcHook* FController = nullptr;
};

class TJvWndProcHook : public TComponent {
    T_CLASS(TJvWndProcHook, TComponent)
public:
    explicit TJvWndProcHook(TComponent* AOwner) : TComponent(AOwner) {}
    ~TJvWndProcHook() override;

    bool RegisterWndProc(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order);
    bool RegisterWndProc(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order);
    bool UnRegisterWndProc(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order);
    bool UnRegisterWndProc(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order);
    // The record of a control or window, or null.
    TJvHookInfos* Find(TControl* AControl) const;
    TJvHookInfos* Find(HWND AHandle) const;
    int RecordCount() const { return static_cast<int>(FHookInfos.size()); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TJvHookInfos;
    std::vector<TJvHookInfos*> FHookInfos;
};

// The process-wide registry (made on first use).
TJvWndProcHook* GlobalWndProcHook();
bool RegisterWndProcHook(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order);
bool RegisterWndProcHook(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order);
bool UnRegisterWndProcHook(TControl* AControl, TJvControlHook Hook, TJvHookOrder Order);
bool UnRegisterWndProcHook(HWND AHandle, TJvControlHook Hook, TJvHookOrder Order);
// Frees the registry and the releaser (with what is queued in it).
void FinalizeWndProcHooks();

class TJvWindowHook : public TJvComponent {
    T_PUBLISHED_CLASS(TJvWindowHook, TJvComponent)
public:
    explicit TJvWindowHook(TComponent* AOwner);
    ~TJvWindowHook() override;
    void BeforeDestruction() override;

    bool GetActive() const { return FActive; }
    void SetActive(bool Value);
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* Value);
    TJvHookMessageEvent GetBeforeMessage() const { return FBeforeMessage; }
    void SetBeforeMessage(TJvHookMessageEvent Value);
    TJvHookMessageEvent GetAfterMessage() const { return FAfterMessage; }
    void SetAfterMessage(TJvHookMessageEvent Value);
    void HookControl() { SetActive(true); }
    void UnHookControl() { SetActive(false); }
    // The hidden streamed property "IsForm": a hook of its owner form keeps
    // that as a flag rather than as a reference to the form.
    void DefineProperties(TFiler* Filer) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool IsForm() const;
    bool ControlStored() const { return FControl && !IsForm(); }
    void ReadForm(TReader* Reader);
    void WriteForm(TWriter* Writer);

    bool CallBeforeMessage(TMessage& Msg);
    bool CallAfterMessage(TMessage& Msg);

    bool FActive = true;
    TControl* FControl = nullptr;
    TJvHookMessageEvent FBeforeMessage;
    TJvHookMessageEvent FAfterMessage;
};

// Frees objects later, from the message loop, so that a hook record can be
// released from inside its own dispatch.
class TJvReleaser : public TObject {
    T_CLASS(TJvReleaser, TObject)
public:
    TJvReleaser();
    ~TJvReleaser() override;
    static TJvReleaser* Instance();
    void Release(TObject* AObject);
    int PendingCount() const { return static_cast<int>(FReleasing.size()); }

private:
    void WndProc(TMessage& Msg);
    HWND FHandle = nullptr;
    std::vector<TObject*> FReleasing;
};

#include "ActnList.h"

#include "SysUtils.h"

#include <algorithm>

namespace {

[[noreturn]] void ListIndexError(int index) {
    throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
}

}  // namespace

PTypeInfo TypeInfoTShortCut() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TShortCut", TypeInfo<uint16_t>(), 0, 65535);
    return info;
}

TShortCut ShortCutFromMessage(const TMessage& Message) {
    TShortCut result = static_cast<uint8_t>(Message.WParam);
    if (GetKeyState(VK_SHIFT) < 0) result |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) result |= scCtrl;
    if (Message.LParam & 0x20000000) result |= scAlt;
    return result;
}

// ---------------------------------------------------------------------------
// The application as actions see it

namespace {
IActionDispatcher* GActionDispatcher = nullptr;
}  // namespace

IActionDispatcher* ActionDispatcher() { return GActionDispatcher; }
void SetActionDispatcher(IActionDispatcher* Value) { GActionDispatcher = Value; }

// ---------------------------------------------------------------------------
// TBasicActionLink

TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::AfterConstruction() { AssignClient(FPendingClient); }

void TBasicActionLink::AssignClient(TObject*) {}

void TBasicActionLink::Change() {
    if (OnChange) OnChange(FAction);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!FAction) return false;
    TBasicAction* action = FAction;
    action->SetActionComponent(AComponent);
    // The handler may free the action, or this link with its client: only
    // the action, while it lives, is touched afterwards. The action and its
    // client watch each other through one free-notification link, which a
    // client that lets go of the action ends: freed after that, it is
    // forgotten by the action without being touched.
    TFreeGuard actionGuard(action);
    TFreeGuard clientGuard(AComponent);
    TScopeExit reset([&] {
        if (actionGuard.Freed()) return;
        if (AComponent && clientGuard.Freed())
            action->ForgetActionComponent(AComponent);
        else
            action->SetActionComponent(nullptr);
    });
    return action->Execute();
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = nullptr;
    if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::IsOnExecuteLinked() { return true; }

void TBasicActionLink::SetOnExecute(const TNotifyEvent&) {}

// ---------------------------------------------------------------------------
// TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
    while (!FClients.empty()) UnRegisterChanges(FClients.back());
    SetWatched(this, FActionComponent, nullptr);
}

bool TBasicAction::HandlesTarget(TObject*) { return false; }
void TBasicAction::UpdateTarget(TObject*) {}
void TBasicAction::ExecuteTarget(TObject*) {}

bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    if (!Value) return;
    Value->FAction = this;
    if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    auto it = std::find(FClients.begin(), FClients.end(), Value);
    if (it == FClients.end()) return;
    FClients.erase(it);
    Value->FAction = nullptr;
}

void TBasicAction::SetActionComponent(TComponent* Value) { SetWatched(this, FActionComponent, Value); }

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
    if (Value == FOnExecute) return;
    // A copy: a client's handler change may unregister links.
    std::vector<TBasicActionLink*> links = FClients;
    for (TBasicActionLink* link : links) link->SetOnExecute(Value);
    FOnExecute = Value;
    Change();
}

void TBasicAction::Change() {
    // Clients hear of each property through their links' setters, which
    // respect what a client changed by hand; the links' OnChange would
    // take over every property again.
    if (OnChange) OnChange(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FActionComponent, AComponent);
}

// ---------------------------------------------------------------------------
// TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

// An action is offered to its list, the application's OnActionExecute, its
// own handler, and last to the controls of the active and the main form
// (a hint action reaches a status bar that way).
//
// Each of them may free the action: a handler that did has dealt with it,
// and nothing more is offered.
bool TContainedAction::Execute() {
    TFreeGuard alive(this);
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    if (alive.Freed()) return true;
    IActionDispatcher* application = ActionDispatcher();
    if (application && application->ExecuteAction(this)) return true;
    if (alive.Freed()) return true;
    if (TBasicAction::Execute()) return true;
    return application && application->DispatchAction(CM_ACTIONEXECUTE, this);
}

bool TContainedAction::Update() {
    TFreeGuard alive(this);
    if (FActionList && FActionList->UpdateAction(this)) return true;
    if (alive.Freed()) return true;
    IActionDispatcher* application = ActionDispatcher();
    if (application && application->UpdateAction(this)) return true;
    if (alive.Freed()) return true;
    if (TBasicAction::Update()) return true;
    return application && application->DispatchAction(CM_ACTIONUPDATE, this);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

int TContainedAction::GetIndex() const { return FActionList ? FActionList->IndexOfAction(this) : -1; }

void TContainedAction::SetIndex(int Value) {
    if (FActionList) FActionList->SetActionIndex(this, Value);
}

void TContainedAction::SetCategory(const String& Value) {
    if (Value == FCategory) return;
    FCategory = Value;
    if (FActionList) FActionList->Change();
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

bool TContainedAction::Suspended() const { return FActionList && FActionList->GetState() != asNormal; }

// ---------------------------------------------------------------------------
// TCustomAction

T_PUBLISHED(TCustomAction) {
    P.Unit(L"ActnList");
}

T_PUBLISHED(TAction) {
    P.Unit(L"ActnList");
    P.Prop(L"AutoCheck", &C::GetAutoCheck, &C::SetAutoCheck).Default(false);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Category", &C::GetCategory, &C::SetCategory);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0);
    P.Prop(L"HelpKeyword", &C::GetHelpKeyword, &C::SetHelpKeyword);
    P.Prop(L"HelpType", &C::GetHelpType, &C::SetHelpType).Default(htContext);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"ShortCut", &C::GetShortCut, &C::SetShortCut).Type(TypeInfoTShortCut()).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"OnExecute", &C::GetOnExecute, &C::SetOnExecute);
    P.Prop(L"OnUpdate", &C::OnUpdate);
}

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

TCustomAction::~TCustomAction() = default;

// Calls F on every client link of Action that is a TActionLink. A client's
// handler (a disabled focused control's OnExit, a check box's OnClick) may
// free the action, or another client and its link: a copy is walked, each
// link looked for again. Answers whether the action lives.
template <class F>
static bool ForEachActionLink(TBasicAction* Action, const std::vector<TBasicActionLink*>& clients, F f) {
    TFreeGuard alive(Action);
    std::vector<TBasicActionLink*> links = clients;
    for (TBasicActionLink* link : links) {
        if (std::find(clients.begin(), clients.end(), link) == clients.end()) continue;
        if (auto* l = dynamic_cast<TActionLink*>(link)) f(l);
        if (alive.Freed()) return false;
    }
    return true;
}

template <class T, class TPush>
void TCustomAction::ChangeProperty(T& Field, const T& Value, TPush Push) {
    if (Value == Field) return;
    if (!ForEachActionLink(this, FClients, [&](TActionLink* l) { (l->*Push)(Value); })) return;
    Field = Value;
    Change();
}

bool TCustomAction::Execute() {
    if (Suspended()) return false;
    // The update's handlers (the action's, its list's, the application's)
    // and the clients told of the check may free the action: it does not
    // run then.
    TFreeGuard alive(this);
    Update();
    if (alive.Freed()) return false;
    if (FEnabled && FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
    if (alive.Freed()) return false;
    return FEnabled && TContainedAction::Execute();
}

bool TCustomAction::HandleShortCut() { return Execute(); }

void TCustomAction::SetAutoCheck(bool Value) { ChangeProperty(FAutoCheck, Value, &TActionLink::SetAutoCheck); }

void TCustomAction::SetCaption(const String& Value) { ChangeProperty(FCaption, Value, &TActionLink::SetCaption); }

void TCustomAction::SetChecked(bool Value) {
    if (Value == FChecked || FChecking) return;
    TFreeGuard alive(this);
    {
        FChecking = true;
        TScopeExit checked([&] {
            if (!alive.Freed()) FChecking = false;
        });
        if (!ForEachActionLink(this, FClients, [&](TActionLink* l) { l->SetChecked(Value); })) return;
        FChecked = Value;
        if (Value && FGroupIndex > 0) UncheckGroup();
    }
    if (alive.Freed()) return;
    Change();
}

void TCustomAction::UncheckGroup() {
    TCustomActionList* list = GetActionList();
    if (!list) return;
    // Unchecking another action reaches its clients (a menu item's menu
    // tells its OnChange), whose handler may free this action, the list,
    // another action of the group or the form: a copy is walked, each
    // action looked for again.
    TFreeGuard alive(this), listAlive(list);
    const int32_t group = FGroupIndex;
    std::vector<TContainedAction*> actions;
    for (int i = 0; i < list->GetActionCount(); ++i) actions.push_back(list->GetAction(i));
    for (TContainedAction* a : actions) {
        if (alive.Freed() || listAlive.Freed()) return;
        if (list->IndexOfAction(a) < 0) continue;
        auto* other = dynamic_cast<TCustomAction*>(a);
        if (other && other != this && other->FGroupIndex == group) other->SetChecked(false);
    }
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    // While a list is suspended with its actions enabled, the value is kept
    // for the moment the list is resumed.
    if (GetActionList() && GetActionList()->GetState() == asSuspendedEnabled) {
        FSavedEnabledState = Value;
        return;
    }
    ChangeProperty(FEnabled, Value, &TActionLink::SetEnabled);
}

void TCustomAction::SetGroupIndex(int32_t Value) {
    if (Value == FGroupIndex) return;
    // The clients told of the group may free the action.
    TFreeGuard alive(this);
    ChangeProperty(FGroupIndex, Value, &TActionLink::SetGroupIndex);
    if (alive.Freed()) return;
    if (FChecked && FGroupIndex > 0) UncheckGroup();
}

void TCustomAction::SetHelpContext(int32_t Value) { ChangeProperty(FHelpContext, Value, &TActionLink::SetHelpContext); }

void TCustomAction::SetHelpKeyword(const String& Value) { ChangeProperty(FHelpKeyword, Value, &TActionLink::SetHelpKeyword); }

void TCustomAction::SetHelpType(THelpType Value) { ChangeProperty(FHelpType, Value, &TActionLink::SetHelpType); }

void TCustomAction::SetHint(const String& Value) { ChangeProperty(FHint, Value, &TActionLink::SetHint); }

void TCustomAction::SetImageIndex(int32_t Value) { ChangeProperty(FImageIndex, Value, &TActionLink::SetImageIndex); }

void TCustomAction::SetShortCut(TShortCut Value) { ChangeProperty(FShortCut, Value, &TActionLink::SetShortCut); }

void TCustomAction::SetVisible(bool Value) { ChangeProperty(FVisible, Value, &TActionLink::SetVisible); }

TCustomImageList* TCustomAction::GetImages() const { return GetActionList() ? GetActionList()->GetImages() : nullptr; }

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

// ---------------------------------------------------------------------------
// TCustomActionList

T_PUBLISHED(TCustomActionList) {
    P.Unit(L"ActnList");
}

T_PUBLISHED(TActionList) {
    P.Unit(L"ActnList");
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(asNormal);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnExecute", &C::OnExecute);
    P.Prop(L"OnStateChange", &C::OnStateChange);
    P.Prop(L"OnUpdate", &C::OnUpdate);
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
    FImageChangeLink = Create<TChangeLink>();
    FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

TCustomActionList::~TCustomActionList() {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    Free(FImageChangeLink);
    // The actions stay with their owner; they only leave the list.
    while (!FActions.empty()) RemoveAction(FActions.back());
}

TContainedAction* TCustomActionList::GetAction(int Index) const {
    if (Index < 0 || Index >= GetActionCount()) ListIndexError(Index);
    return FActions[static_cast<size_t>(Index)];
}

void TCustomActionList::AddAction(TContainedAction* Action) {
    if (!Action || Action->FActionList == this) return;
    if (Action->FActionList) Action->FActionList->RemoveAction(Action);
    FActions.push_back(Action);
    Action->FActionList = this;
    // A list membership, linked until the action or the list goes.
    Action->FreeNotification(this);
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    if (it == FActions.end()) return;
    FActions.erase(it);
    Action->FActionList = nullptr;
    if (!ComponentState().Contains(csDestroying)) Change();
}

int TCustomActionList::IndexOfAction(const TContainedAction* Action) const {
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

void TCustomActionList::SetActionIndex(TContainedAction* Action, int Value) {
    int cur = IndexOfAction(Action);
    if (cur < 0) return;
    Value = std::clamp(Value, 0, GetActionCount() - 1);
    if (Value == cur) return;
    FActions.erase(FActions.begin() + cur);
    FActions.insert(FActions.begin() + Value, Action);
    Change();
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    if (OnExecute) OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    if (FState != asNormal) return false;
    bool handled = false;
    if (OnUpdate) OnUpdate(Action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(TMessage& Message) {
    TShortCut shortCut = ShortCutFromMessage(Message);
    if (shortCut == scNone || (shortCut & 0xFF) == 0) return false;
    // A copy: running an action may change the list.
    std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* a : actions) {
        auto* action = dynamic_cast<TCustomAction*>(a);
        if (!action || IndexOfAction(action) < 0) continue;
        const auto& more = action->SecondaryShortCuts();
        if (action->GetShortCut() == shortCut || std::find(more.begin(), more.end(), shortCut) != more.end())
            return action->HandleShortCut();
    }
    return false;
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    SetWatched(this, FImages, Value);
    if (FImages) FImages->RegisterChanges(FImageChangeLink);
    Change();
}

void TCustomActionList::ImageListChange(TObject* Sender) {
    if (Sender == FImages) Change();
}

void TCustomActionList::SetState(TActionListState Value) {
    if (Value == FState) return;
    TActionListState old = FState;
    // An action's enabled state reaches its clients: a focused control
    // disabled loses the focus, and its OnExit may free this list, an action
    // still to come, or the form. A copy is walked, each action looked for
    // again.
    TFreeGuard alive(this);
    auto eachAction = [&](auto Step) {
        std::vector<TContainedAction*> actions = FActions;
        for (TContainedAction* a : actions) {
            if (IndexOfAction(a) < 0) continue;
            if (auto* action = dynamic_cast<TCustomAction*>(a)) Step(action);
            if (alive.Freed()) return false;
        }
        return true;
    };
    // Leaving asSuspendedEnabled gives the actions back their own state.
    if (old == asSuspendedEnabled) {
        FState = asNormal;
        if (!eachAction([](TCustomAction* action) { action->SetEnabled(action->FSavedEnabledState); })) return;
    }
    if (Value == asSuspendedEnabled) {
        if (!eachAction([](TCustomAction* action) {
                action->FSavedEnabledState = action->GetEnabled();
                action->SetEnabled(true);
            }))
            return;
    }
    FState = Value;
    if (OnStateChange) OnStateChange(this);
}

void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TContainedAction* a : FActions)
        if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
    if (auto* a = dynamic_cast<TContainedAction*>(Child)) SetActionIndex(a, Order);
}

void TCustomActionList::Change() {
    // The list's OnChange and its actions' may free the list, or an action
    // still to come: a copy is walked, each action looked for again.
    TFreeGuard alive(this);
    if (OnChange) OnChange(this);
    if (alive.Freed() || ComponentState().Contains(csDestroying)) return;
    std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* a : actions) {
        if (IndexOfAction(a) < 0) continue;
        if (auto* action = dynamic_cast<TCustomAction*>(a)) action->Change();
        if (alive.Freed()) return;
    }
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Either change runs OnChange, which may free the list: nothing follows it.
    if (auto* a = dynamic_cast<TContainedAction*>(AComponent)) {
        RemoveAction(a);
        return;
    }
    if (ClearWatched(FImages, AComponent) && !ComponentState().Contains(csDestroying)) Change();
}

TActionList::TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}

T_PUBLISHED(TActionManager) {
    P.Unit(L"ActnMan");
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(asNormal);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnExecute", &C::OnExecute);
    P.Prop(L"OnStateChange", &C::OnStateChange);
    P.Prop(L"OnUpdate", &C::OnUpdate);
}

TActionManager::TActionManager(TComponent* AOwner) : TCustomActionList(AOwner) {}

// Images may hold the same list: its free notification then stays.
void TActionManager::SetDisabledImages(TCustomImageList* Value) {
    if (SetWatched(this, FDisabledImages, Value, GetImages())) Change();
}

void TActionManager::Notification(TComponent* AComponent, TOperation Operation) {
    TFreeGuard alive(this);  // the list's OnChange may free it
    TCustomActionList::Notification(AComponent, Operation);
    if (!alive.Freed() && Operation == opRemove) ClearWatched(FDisabledImages, AComponent);
}

bool DispatchActionShortCut(TComponent* Form, TMessage& Message) {
    if (!Form) return false;
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(Form->Components(i)))
            if (list->IsShortCut(Message)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// TActionLink

void ClickThroughAction(TComponent* Client, TNotifyEvent OnClick, TBasicActionLink* Link) {
    TBasicAction* action = Link ? Link->GetAction() : nullptr;
    if (OnClick && action && !(OnClick == action->GetOnExecute()))
        OnClick(Client);
    else if (Link && !Client->ComponentState().Contains(csDesigning))
        Link->Execute(Client);
    else if (OnClick)
        OnClick(Client);
}

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

bool TActionLink::IsAutoCheckLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }
void TActionLink::SetAutoCheck(bool) {}
void TActionLink::SetCaption(const String&) {}
void TActionLink::SetChecked(bool) {}
void TActionLink::SetEnabled(bool) {}
void TActionLink::SetGroupIndex(int32_t) {}
void TActionLink::SetHelpContext(int32_t) {}
void TActionLink::SetHelpKeyword(const String&) {}
void TActionLink::SetHelpType(THelpType) {}
void TActionLink::SetHint(const String&) {}
void TActionLink::SetImageIndex(int32_t) {}
void TActionLink::SetShortCut(TShortCut) {}
void TActionLink::SetVisible(bool) {}

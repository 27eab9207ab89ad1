#include "ActnList.h"

#include "Menus.h"
#include "SysUtils.h"

#include <algorithm>

namespace {

const bool kRegistered = (RegisterComponentClass<TAction>(), RegisterComponentClass<TActionList>(),
                          RegisterComponentClass<TActionManager>(), true);

[[noreturn]] void ListIndexError(int index) {
    throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
}

}  // namespace

PTypeInfo TypeInfoTShortCut() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TShortCut", TypeInfo<uint16_t>(), 0, 65535);
    return info;
}

bool AnsiSameCaption(const String& Text1, const String& Text2) {
    return AnsiSameText(StripHotkey(Text1), StripHotkey(Text2));
}

// ---------------------------------------------------------------------------
// TBasicActionLink

TBasicActionLink::~TBasicActionLink() {
    if (action_) action_->UnRegisterChanges(this);
}

void TBasicActionLink::AfterConstruction() { AssignClient(pendingClient_); }

void TBasicActionLink::AssignClient(TObject*) {}

void TBasicActionLink::Change() {
    if (OnChange) OnChange(action_);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!action_) return false;
    TBasicAction* action = action_;
    action->SetActionComponent(AComponent);
    bool result = false;
    try {
        result = action->Execute();
    } catch (...) {
        // The handler may have freed the action (and so this link).
        if (action_ == action) action->SetActionComponent(nullptr);
        throw;
    }
    if (action_ == action) action->SetActionComponent(nullptr);
    return result;
}

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == action_) return;
    if (action_) action_->UnRegisterChanges(this);
    action_ = nullptr;
    if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::IsOnExecuteLinked() { return true; }

void TBasicActionLink::SetOnExecute(const TNotifyEvent&) {}

// ---------------------------------------------------------------------------
// TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
    while (!clients_.empty()) UnRegisterChanges(clients_.back());
    if (actionComponent_) actionComponent_->RemoveFreeNotification(this);
}

bool TBasicAction::HandlesTarget(TObject*) { return false; }
void TBasicAction::UpdateTarget(TObject*) {}
void TBasicAction::ExecuteTarget(TObject*) {}

bool TBasicAction::Execute() {
    if (!onExecute_) return false;
    onExecute_(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    if (!Value) return;
    Value->action_ = this;
    if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    auto it = std::find(clients_.begin(), clients_.end(), Value);
    if (it == clients_.end()) return;
    clients_.erase(it);
    Value->action_ = nullptr;
}

void TBasicAction::SetActionComponent(TComponent* Value) {
    if (Value == actionComponent_) return;
    if (actionComponent_) actionComponent_->RemoveFreeNotification(this);
    actionComponent_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
    if (Value == onExecute_) return;
    // A copy: a client's handler change may unregister links.
    std::vector<TBasicActionLink*> links = clients_;
    for (TBasicActionLink* link : links) link->SetOnExecute(Value);
    onExecute_ = Value;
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
    if (Operation == opRemove && AComponent == actionComponent_) actionComponent_ = nullptr;
}

// ---------------------------------------------------------------------------
// TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TContainedAction::~TContainedAction() {
    if (actionList_) actionList_->RemoveAction(this);
}

bool TContainedAction::Execute() {
    if (actionList_ && actionList_->ExecuteAction(this)) return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (actionList_ && actionList_->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == actionList_) return;
    if (actionList_) actionList_->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

int TContainedAction::GetIndex() const { return actionList_ ? actionList_->IndexOfAction(this) : -1; }

void TContainedAction::SetIndex(int Value) {
    if (actionList_) actionList_->SetActionIndex(this, Value);
}

void TContainedAction::SetCategory(const String& Value) {
    if (Value == category_) return;
    category_ = Value;
    if (actionList_) actionList_->Change();
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

bool TContainedAction::Suspended() const { return actionList_ && actionList_->GetState() != asNormal; }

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

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) { (void)kRegistered; }

TCustomAction::~TCustomAction() = default;

// Calls F on every client link that is a TActionLink.
template <class F>
static void ForEachActionLink(const std::vector<TBasicActionLink*>& clients, F f) {
    std::vector<TBasicActionLink*> links = clients;
    for (TBasicActionLink* link : links)
        if (auto* l = dynamic_cast<TActionLink*>(link)) f(l);
}

bool TCustomAction::Execute() {
    if (Suspended()) return false;
    Update();
    if (enabled_ && autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
    return enabled_ && TContainedAction::Execute();
}

bool TCustomAction::HandleShortCut() { return Execute(); }

void TCustomAction::SetAutoCheck(bool Value) {
    if (Value == autoCheck_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetAutoCheck(Value); });
    autoCheck_ = Value;
    Change();
}

void TCustomAction::SetCaption(const String& Value) {
    if (Value == caption_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetCaption(Value); });
    caption_ = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value) {
    if (Value == checked_ || checking_) return;
    checking_ = true;
    try {
        ForEachActionLink(clients_, [&](TActionLink* l) { l->SetChecked(Value); });
        checked_ = Value;
        if (Value && groupIndex_ > 0) UncheckGroup();
    } catch (...) {
        checking_ = false;
        throw;
    }
    checking_ = false;
    Change();
}

void TCustomAction::UncheckGroup() {
    TCustomActionList* list = GetActionList();
    if (!list) return;
    for (int i = 0; i < list->GetActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(list->GetAction(i));
        if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
    }
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    // While a list is suspended with its actions enabled, the value is kept
    // for the moment the list is resumed.
    if (GetActionList() && GetActionList()->GetState() == asSuspendedEnabled) {
        savedEnabledState_ = Value;
        return;
    }
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetEnabled(Value); });
    enabled_ = Value;
    Change();
}

void TCustomAction::SetGroupIndex(int32_t Value) {
    if (Value == groupIndex_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetGroupIndex(Value); });
    groupIndex_ = Value;
    if (checked_ && groupIndex_ > 0) UncheckGroup();
    Change();
}

void TCustomAction::SetHelpContext(int32_t Value) {
    if (Value == helpContext_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetHelpContext(Value); });
    helpContext_ = Value;
    Change();
}

void TCustomAction::SetHelpKeyword(const String& Value) {
    if (Value == helpKeyword_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetHelpKeyword(Value); });
    helpKeyword_ = Value;
    Change();
}

void TCustomAction::SetHelpType(THelpType Value) {
    if (Value == helpType_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetHelpType(Value); });
    helpType_ = Value;
    Change();
}

void TCustomAction::SetHint(const String& Value) {
    if (Value == hint_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetHint(Value); });
    hint_ = Value;
    Change();
}

void TCustomAction::SetImageIndex(int32_t Value) {
    if (Value == imageIndex_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetImageIndex(Value); });
    imageIndex_ = Value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
    if (Value == shortCut_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetShortCut(Value); });
    shortCut_ = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value) {
    if (Value == visible_) return;
    ForEachActionLink(clients_, [&](TActionLink* l) { l->SetVisible(Value); });
    visible_ = Value;
    Change();
}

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
    (void)kRegistered;
    imageChangeLink_ = Create<TChangeLink>();
    imageChangeLink_->OnChange = TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

TCustomActionList::~TCustomActionList() {
    if (images_) images_->UnRegisterChanges(imageChangeLink_);
    Free(imageChangeLink_);
    // The actions stay with their owner; they only leave the list.
    while (!actions_.empty()) RemoveAction(actions_.back());
}

TContainedAction* TCustomActionList::GetAction(int Index) const {
    if (Index < 0 || Index >= GetActionCount()) ListIndexError(Index);
    return actions_[static_cast<size_t>(Index)];
}

void TCustomActionList::AddAction(TContainedAction* Action) {
    if (!Action || Action->actionList_ == this) return;
    if (Action->actionList_) Action->actionList_->RemoveAction(Action);
    actions_.push_back(Action);
    Action->actionList_ = this;
    Action->FreeNotification(this);
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto it = std::find(actions_.begin(), actions_.end(), Action);
    if (it == actions_.end()) return;
    actions_.erase(it);
    Action->actionList_ = nullptr;
    if (!ComponentState().Contains(csDestroying)) Change();
}

int TCustomActionList::IndexOfAction(const TContainedAction* Action) const {
    auto it = std::find(actions_.begin(), actions_.end(), Action);
    return it == actions_.end() ? -1 : static_cast<int>(it - actions_.begin());
}

void TCustomActionList::SetActionIndex(TContainedAction* Action, int Value) {
    int cur = IndexOfAction(Action);
    if (cur < 0) return;
    Value = std::clamp(Value, 0, GetActionCount() - 1);
    if (Value == cur) return;
    actions_.erase(actions_.begin() + cur);
    actions_.insert(actions_.begin() + Value, Action);
    Change();
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    if (OnExecute) OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    if (state_ != asNormal) return false;
    bool handled = false;
    if (OnUpdate) OnUpdate(Action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(TMessage& Message) {
    TShortCut shortCut = ShortCutFromMessage(Message);
    if (shortCut == scNone || (shortCut & 0xFF) == 0) return false;
    // A copy: running an action may change the list.
    std::vector<TContainedAction*> actions = actions_;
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
    if (ReplaceImageList(this, images_, Value, imageChangeLink_)) Change();
}

void TCustomActionList::ImageListChange(TObject* Sender) {
    if (Sender == images_) Change();
}

void TCustomActionList::SetState(TActionListState Value) {
    if (Value == state_) return;
    TActionListState old = state_;
    // Leaving asSuspendedEnabled gives the actions back their own state.
    if (old == asSuspendedEnabled) {
        state_ = asNormal;
        for (TContainedAction* a : actions_)
            if (auto* action = dynamic_cast<TCustomAction*>(a)) action->SetEnabled(action->savedEnabledState_);
    }
    if (Value == asSuspendedEnabled) {
        for (TContainedAction* a : actions_)
            if (auto* action = dynamic_cast<TCustomAction*>(a)) {
                action->savedEnabledState_ = action->GetEnabled();
                action->SetEnabled(true);
            }
    }
    state_ = Value;
    if (OnStateChange) OnStateChange(this);
}

void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TContainedAction* a : actions_)
        if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
    if (auto* a = dynamic_cast<TContainedAction*>(Child)) SetActionIndex(a, Order);
}

void TCustomActionList::Change() {
    if (OnChange) OnChange(this);
    if (ComponentState().Contains(csDestroying)) return;
    for (TContainedAction* a : actions_)
        if (auto* action = dynamic_cast<TCustomAction*>(a)) action->Change();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == images_) {
        images_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) Change();
    }
    if (auto* a = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(a);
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

void TActionManager::SetDisabledImages(TCustomImageList* Value) {
    if (Value == disabledImages_) return;
    if (disabledImages_) disabledImages_->RemoveFreeNotification(this);
    disabledImages_ = Value;
    if (Value) Value->FreeNotification(this);
    Change();
}

void TActionManager::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomActionList::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == disabledImages_) disabledImages_ = nullptr;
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

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(action_); }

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

// ---------------------------------------------------------------------------
// TControlActionLink

void TControlActionLink::AssignClient(TObject* AClient) {
    client_ = dynamic_cast<TControl*>(AClient);
    if (AClient && !client_) throw EInvalidCast(L"Invalid class typecast");
}

bool TControlActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && client_ && AnsiSameCaption(client_->GetCaption(), CustomAction()->GetCaption());
}

bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && client_ && client_->GetEnabled() == CustomAction()->GetEnabled();
}

bool TControlActionLink::IsHelpContextLinked() {
    return TActionLink::IsHelpContextLinked() && client_ &&
           client_->GetHelpContext() == CustomAction()->GetHelpContext();
}

bool TControlActionLink::IsHelpLinked() { return IsHelpContextLinked(); }

bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && client_ && client_->GetHint() == CustomAction()->GetHint();
}

bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && client_ && client_->GetVisible() == CustomAction()->GetVisible();
}

bool TControlActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && client_ && action_ && client_->OnClick == action_->GetOnExecute();
}

void TControlActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) client_->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) client_->SetEnabled(Value);
}

void TControlActionLink::SetHelpContext(int32_t Value) {
    if (IsHelpContextLinked()) client_->SetHelpContext(Value);
}

void TControlActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) client_->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) client_->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) client_->OnClick = Value;
}

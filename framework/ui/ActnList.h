// Actions: commands with a caption, hint, image, shortcut and enabled,
// checked and visible states, kept in action lists and shown by any number
// of clients (controls, menu items, toolbar buttons) through action links.
//
// An action tells its clients of every change through their links: the
// action's setter calls the matching setter of each link (SetCaption,
// SetEnabled ...) before it stores the new value, and the link passes the
// value on only while its client still shows what the action showed (the
// Is...Linked tests), so a client whose property was changed by hand keeps
// its own value. A client runs its action through the link (Execute), which
// updates the action first and runs OnExecute only while it is enabled.
//
// Links are made from a link class (GetActionLinkClass of the client, see
// ActionLinkClassOf) so that the client's class decides which link it gets;
// the link takes its client in AssignClient, called once the link is fully
// built, so overrides in derived links run.
//
// Shortcuts: TShortCut holds a virtual-key code in its low byte and the
// modifier bits scShift, scCtrl and scAlt. A form dispatches a key that
// nobody else wanted to its action lists (DispatchActionShortCut), whose
// IsShortCut runs the action with that shortcut.
#pragma once

#include "Classes.h"
#include "ImgList.h"
#include "Messages.h"

#include <vector>

class TBasicAction;
class TBasicActionLink;
class TContainedAction;
class TCustomAction;
class TCustomActionList;

// ---------------------------------------------------------------------------
// Shortcuts

using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// The record of TShortCut (a Word range) for published ShortCut properties.
PTypeInfo TypeInfoTShortCut();
// The shortcut of a key message (key in WParam, key data in LParam): Shift
// and Ctrl as held now, Alt from the key data.
TShortCut ShortCutFromMessage(const TMessage& Message);

enum THelpType { htKeyword, htContext };
T_ENUM_INFO(THelpType, htKeyword, htContext);

// ---------------------------------------------------------------------------
// Link classes: which link a client makes.

struct TActionLinkClassInfo {
    TClass Class;
    TBasicActionLink* (*Make)(TObject* Client);
};
using TBasicActionLinkClass = const TActionLinkClassInfo*;

template <class T>
TBasicActionLinkClass ActionLinkClassOf() {
    static const TActionLinkClassInfo info{
        T::StaticClass(), [](TObject* client) -> TBasicActionLink* { return Create<T>(client); }};
    return &info;
}

// ---------------------------------------------------------------------------
// TBasicActionLink: the tie between one client and its action.

class TBasicActionLink : public TObject {
    T_CLASS(TBasicActionLink, TObject)
public:
    explicit TBasicActionLink(TObject* AClient) : FPendingClient(AClient) {}
    ~TBasicActionLink() override;
    // Hands the client to AssignClient (here, so overrides run).
    void AfterConstruction() override;

    // Runs the action with AComponent as its ActionComponent meanwhile.
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    TBasicAction* GetAction() const { return FAction; }
    virtual void SetAction(TBasicAction* Value);

    // Fired by Change (the client then takes over the action's values).
    TNotifyEvent OnChange;

    // Fires OnChange.
    virtual void Change();

protected:
    friend class TBasicAction;
    virtual void AssignClient(TObject* AClient);
    virtual bool IsOnExecuteLinked();
    virtual void SetOnExecute(const TNotifyEvent& Value);

    TBasicAction* FAction = nullptr;

private:
    TObject* FPendingClient;
};

// The click of an action's client (a control, a menu item): its own OnClick
// when it has a handler other than the action's, else the action through
// Link (not while designing), else OnClick. The handler may free Client.
void ClickThroughAction(TComponent* Client, TNotifyEvent OnClick, TBasicActionLink* Link);

// ---------------------------------------------------------------------------
// Where an action goes after its own list: the application, which offers it
// to its OnActionExecute or OnActionUpdate and, when nothing else took it,
// to the controls of its forms (Msg CM_ACTIONEXECUTE or CM_ACTIONUPDATE).
// The forms stand on the actions; they register the application when they
// make it (InitializeApplication), so that this unit includes none of them.
class IActionDispatcher {
public:
    virtual bool ExecuteAction(TBasicAction* Action) = 0;
    virtual bool UpdateAction(TBasicAction* Action) = 0;
    virtual bool DispatchAction(UINT Msg, TBasicAction* Action) = 0;

protected:
    ~IActionDispatcher() = default;
};
// Null until the application is made.
IActionDispatcher* ActionDispatcher();
void SetActionDispatcher(IActionDispatcher* Value);

// ---------------------------------------------------------------------------
// TBasicAction

class TBasicAction : public TComponent {
    T_CLASS(TBasicAction, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // Standard actions that act on a target (an edit's Copy ...).
    virtual bool HandlesTarget(TObject* Target);
    virtual void UpdateTarget(TObject* Target);
    virtual void ExecuteTarget(TObject* Target);
    // Runs OnExecute; true when it ran.
    virtual bool Execute();
    // Runs OnUpdate; true when it ran.
    virtual bool Update();

    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);
    int ClientCount() const { return static_cast<int>(FClients.size()); }
    TBasicActionLink* GetClient(int Index) const { return FClients.at(static_cast<size_t>(Index)); }

    // The component that runs the action now (the clicked control), or null.
    TComponent* GetActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value);

    const TNotifyEvent& GetOnExecute() const { return FOnExecute; }
    // Also moves the clients whose OnClick showed the old handler.
    virtual void SetOnExecute(const TNotifyEvent& Value);
    TNotifyEvent OnUpdate;

protected:
    friend class TCustomActionList;
    // Fires OnChange (the action list's and other watchers').
    virtual void Change();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnChange;
    std::vector<TBasicActionLink*> FClients;

private:
    friend class TBasicActionLink;
    // Clears the action component when it is Freed, which is not touched.
    void ForgetActionComponent(TComponent* Freed) { ClearWatched(FActionComponent, Freed); }

    TNotifyEvent FOnExecute;
    TComponent* FActionComponent = nullptr;
};

// ---------------------------------------------------------------------------
// TContainedAction: an action that belongs to an action list.

class TContainedAction : public TBasicAction {
    T_CLASS(TContainedAction, TBasicAction)
    T_PUBLISHED_ACCESS
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;

    // The list's OnExecute/OnUpdate first; then the action's own handler.
    bool Execute() override;
    bool Update() override;

    TCustomActionList* GetActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    // The position in the list (-1 outside one).
    int GetIndex() const;
    void SetIndex(int Value);
    const String& GetCategory() const { return FCategory; }
    void SetCategory(const String& Value);

    // Form streaming: an action is written and read inside its list.
    bool HasParent() const { return FActionList != nullptr; }
    TComponent* GetParentComponent() const;
    void SetParentComponent(TComponent* Value);

protected:
    // True while the list is suspended (State is not asNormal).
    bool Suspended() const;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    String FCategory;
};

// ---------------------------------------------------------------------------
// TCustomAction / TAction

class TCustomAction : public TContainedAction {
    T_PUBLISHED_CLASS(TCustomAction, TContainedAction)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;

    // Updates the action, toggles Checked when AutoCheck, and runs it while
    // enabled; nothing while the list is suspended.
    bool Execute() override;
    // What a shortcut of the action does.
    virtual bool HandleShortCut();

    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool GetChecked() const { return FChecked; }
    // Checking an action of a group (GroupIndex > 0) unchecks the others of
    // the group in the same list.
    void SetChecked(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value);
    const String& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& Value);
    THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value);
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    // More shortcuts that run the action (not shown by clients).
    std::vector<TShortCut>& SecondaryShortCuts() { return FSecondaryShortCuts; }
    const std::vector<TShortCut>& SecondaryShortCuts() const { return FSecondaryShortCuts; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    // The list's images (null outside a list).
    TCustomImageList* GetImages() const;

private:
    friend class TCustomActionList;
    // The one way a property reaches the clients: a new value goes to every
    // client's link (Push, a TActionLink setter), is kept, and the action
    // reports its change.
    template <class T, class TPush>
    void ChangeProperty(T& Field, const T& Value, TPush Push);
    void UncheckGroup();
    bool IsShortCutStored() const { return FShortCut != scNone; }

    String FCaption;
    String FHint;
    String FHelpKeyword;
    std::vector<TShortCut> FSecondaryShortCuts;
    int32_t FGroupIndex = 0;
    int32_t FHelpContext = 0;
    int32_t FImageIndex = -1;
    THelpType FHelpType = htContext;
    TShortCut FShortCut = scNone;
    bool FAutoCheck = false;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FSavedEnabledState = true;
    bool FChecking = false;
};

class TAction : public TCustomAction {
    T_PUBLISHED_CLASS(TAction, TCustomAction)
public:
    explicit TAction(TComponent* AOwner);
};

// ---------------------------------------------------------------------------
// Action lists

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };
T_ENUM_INFO(TActionListState, asNormal, asSuspended, asSuspendedEnabled);

using TActionEvent = Delegate<void(TBasicAction* Action, bool& Handled)>;
T_EVENT_INFO(TActionEvent, L"Action: TBasicAction; var Handled: Boolean")

class TCustomActionList : public TComponent {
    T_PUBLISHED_CLASS(TCustomActionList, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;

    int GetActionCount() const { return static_cast<int>(FActions.size()); }
    // EListError "List index out of bounds (%d)" outside 0..ActionCount-1.
    TContainedAction* GetAction(int Index) const;
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    int IndexOfAction(const TContainedAction* Action) const;

    // OnExecute / OnUpdate of the list; true when the handler took it.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // Runs the action whose ShortCut (or secondary shortcut) is the key of
    // Message (a key message with the key in WParam, the key data in
    // LParam); true when an action took it (a disabled action does not).
    virtual bool IsShortCut(TMessage& Message);

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TActionListState GetState() const { return FState; }
    void SetState(TActionListState Value);

    // Form streaming: the actions are the list's children.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

    TNotifyEvent OnChange;
    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnStateChange;

protected:
    virtual void Change();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    void ImageListChange(TObject* Sender);
    void SetActionIndex(TContainedAction* Action, int Value);

    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink;
    TActionListState FState = asNormal;
};

class TActionList : public TCustomActionList {
    T_PUBLISHED_CLASS(TActionList, TCustomActionList)
public:
    explicit TActionList(TComponent* AOwner);
};

// The action manager of the action bars: an action list with images for
// disabled actions. Only what the component library asks of it.
class TActionManager : public TCustomActionList {
    T_PUBLISHED_CLASS(TActionManager, TCustomActionList)
    T_PUBLISHED_ACCESS
public:
    explicit TActionManager(TComponent* AOwner);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomImageList* FDisabledImages = nullptr;
};

// Runs the shortcut of Message through the action lists owned by Form (the
// step of a form's IsShortCut after its menu); true when one took it.
bool DispatchActionShortCut(TComponent* Form, TMessage& Message);

// ---------------------------------------------------------------------------
// TActionLink: a link to a TCustomAction, with one pair per property the
// action pushes to its client: Is...Linked (does the client still show the
// action's value?) and Set... (show the new value, when linked).

class TActionLink : public TBasicActionLink {
    T_CLASS(TActionLink, TBasicActionLink)
public:
    using TBasicActionLink::TBasicActionLink;

protected:
    friend class TCustomAction;
    // True here when the action is a TCustomAction; overrides add the
    // comparison with the client's value.
    virtual bool IsAutoCheckLinked();
    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsGroupIndexLinked();
    virtual bool IsHelpContextLinked();
    virtual bool IsHelpLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsShortCutLinked();
    virtual bool IsVisibleLinked();
    // Nothing here; overrides pass the value to the client when linked.
    virtual void SetAutoCheck(bool Value);
    virtual void SetCaption(const String& Value);
    virtual void SetChecked(bool Value);
    virtual void SetEnabled(bool Value);
    virtual void SetGroupIndex(int32_t Value);
    virtual void SetHelpContext(int32_t Value);
    virtual void SetHelpKeyword(const String& Value);
    virtual void SetHelpType(THelpType Value);
    virtual void SetHint(const String& Value);
    virtual void SetImageIndex(int32_t Value);
    virtual void SetShortCut(TShortCut Value);
    virtual void SetVisible(bool Value);

    // The action as a TCustomAction (null for other actions).
    TCustomAction* CustomAction() const;

    // The one pattern of the links' properties: a property is linked while
    // the action is a TCustomAction, the link has its client, and the client
    // still shows the action's value (ClientValue and ActionValue are the
    // two getters); a setter passes a new value on only while linked.
    template <class TClient, class TClientGet, class TActionGet>
    bool Shows(TClient* Client, TClientGet ClientValue, TActionGet ActionValue) const {
        TCustomAction* action = CustomAction();
        return action && Client && (Client->*ClientValue)() == (action->*ActionValue)();
    }
};

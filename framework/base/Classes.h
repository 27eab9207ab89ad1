// The component model: components that own components and tell each other
// when one goes, collections of persistent items, interfaces on objects, and
// the registry of classes that form streaming makes by name.
//
// Freeing a component: `delete c` or Free(c) (both null-safe, both run
// BeforeDestruction while the whole object still exists). A component that
// goes, in this order:
//   1. is marked csDestroying, with everything it owns (Destroying);
//   2. sends Notification(it, opRemove) to every component on its free
//      notification list, then to its owner, which passes it on to all the
//      owner's components (the dying one included; plain items only where
//      they may act on it, see PlainItemClass);
//   3. runs the destructors of its class and its bases;
//   4. frees the components it owns, the last created first;
//   5. leaves its owner's list.
// Steps 1 and 2 run before step 3 so that receivers see the whole object
// (its class, its fields). A component that is only destroyed (a local
// variable going out of scope) sends the same notifications from the
// TComponent destructor, where receivers must not look past TComponent.
#pragma once

#include "System.h"
#include "TypInfo.h"

#include <initializer_list>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

T_EXCEPTION(EFilerError, EStreamError);

// ---------------------------------------------------------------------------
// Interfaces

// Base of the framework's interfaces. Components are not reference-counted
// through their interfaces; whoever owns the object frees it.
class IInterface {
public:
    virtual ~IInterface() = default;
};

// Whether obj implements I; with out given, the interface.
template <class I, class From>
    requires(std::is_polymorphic_v<From>)
bool Supports(From* obj, I** out) {
    I* i = obj ? dynamic_cast<I*>(obj) : nullptr;
    if (out) *out = i;
    return i != nullptr;
}
template <class I, class From>
    requires(std::is_polymorphic_v<From>)
bool Supports(From* obj) {
    return obj && dynamic_cast<I*>(obj) != nullptr;
}

// ---------------------------------------------------------------------------
// Components

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

T_ENUM_INFO(TOperation, opInsert, opRemove);
T_ENUM_INFO(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
            csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance);
T_ENUM_INFO(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent, csTransient);
T_SET_INFO(TComponentState, TComponentStateItem)
T_SET_INFO(TComponentStyle, TComponentStyleItem)

// Shows an exception that escaped an event run from the message loop (a
// timer's OnTimer) instead of letting it unwind through the system's message
// dispatch; Sender is null when the event freed its object. The UI library's
// application sets it; where it is null (console programs, DLLs) the
// exception is dropped.
using THandleExceptionProc = void (*)(TObject* Sender);
inline THandleExceptionProc ApplicationHandleException = nullptr;

class TComponent;
class TCollectionItem;
class TReader;
class TWriter;

// Watches a component across a call that may free it, such as an event
// handler: a handler may free the object that called it (a dialog's OK
// button freeing its form), so the framework's dispatch makes a guard before
// it runs an event and touches nothing of the component once Freed() holds.
//
//   TFreeGuard guard(this);
//   Click();
//   if (guard.Freed()) return;
class TFreeGuard {
public:
    explicit TFreeGuard(TComponent* AComponent);
    ~TFreeGuard();
    TFreeGuard(const TFreeGuard&) = delete;
    TFreeGuard& operator=(const TFreeGuard&) = delete;
    bool Freed() const { return FComponent == nullptr; }

private:
    friend class TComponent;
    TComponent* FComponent;
    TFreeGuard* FNext = nullptr;
};
using TGetChildProc = Delegate<void(TComponent* Child)>;

class TComponent : public TPersistent, public IPropPathChildren {
    T_PUBLISHED_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    // `delete` runs BeforeDestruction first, as Free() does.
    static void* operator new(size_t size);
    void operator delete(TComponent* p, std::destroying_delete_t);
    void operator delete(void* p);  // a constructor that throws

    void BeforeDestruction() override;

    // Ownership.
    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
    TComponent* Components(int Index) const;
    int GetComponentIndex() const;
    void SetComponentIndex(int Value);
    // Takes AComponent from its current owner, if any, and owns it.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    void Destroying();
    // The owned component with that name (case-insensitive), or null.
    TComponent* FindComponent(const String& AName) const;
    // A property path steps through the owned components by name.
    TObject* PropPathChild(const String& Name) const override { return FindComponent(Name); }

    // Free notification: both components hear when the other goes. Not
    // needed between components of one owner, which hear of each other
    // through the owner.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // Whether this component still holds AComponent by something other than
    // a watched field (a list of its own, a link object that holds an
    // action): SetWatched keeps the free notification then. Watched fields
    // answer for themselves (HoldsWatched); an override answers only for
    // what SetWatched does not keep, and calls the inherited one.
    virtual bool StillRefersTo(const TComponent* AComponent) const {
        (void)AComponent;
        return false;
    }

    // The watched fields of this component, kept by SetWatched: where each
    // lies and how its value reads as a component. A field of a collection
    // item that the component watches for (SetWatchedIn) names the item in
    // its records, which go with the item. A record of a field
    // cleared by ClearWatched stays and reads null until the field is set
    // again or this component goes.
    using TWatchedFieldRead = TComponent* (*)(const void* Field);
    void WatchField(const void* Field, TWatchedFieldRead Read, TCollectionItem* Item = nullptr);
    void ForgetWatchedField(const void* Field);
    // Whether a watched field of this component holds AComponent.
    bool HoldsWatched(const TComponent* AComponent) const;
    // Whether the link between A and B must stay: a watched field of either
    // still holds the other, or either answers that it still refers to it.
    static bool StillLinked(const TComponent* A, const TComponent* B);

    // Name: an identifier, unique (case-insensitive) among the owner's
    // components, or empty. EComponentError "'%s' is not a valid component
    // name" / "A component named %s already exists".
    const String& GetName() const { return FName; }
    virtual void SetName(const String& NewName);
    String GetNamePath() const override { return FName; }

    INT_PTR GetTag() const { return FTag; }
    void SetTag(INT_PTR Value) { FTag = Value; }
    int32_t GetDesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }

    // State.
    TComponentState ComponentState() const { return FState; }
    TComponentStyle ComponentStyle() const { return FStyle; }
    void SetDesigning(bool Value, bool SetChildren = true);
    void SetInline(bool Value);
    void SetDesignInstance(bool Value);
    void SetSubComponent(bool IsSubComponent);
    // For the form reader and writer: csReading, csWriting, csFixups,
    // csAncestor and the like.
    void SetComponentState(TComponentStateItem Item, bool On);
    // Loading marks the component csLoading (the form reader calls it before
    // it sets properties); Loaded, called when the whole form is read,
    // clears it. Overrides call the inherited Loaded.
    void Loading() { FState.Include(csLoading); }
    virtual void Loaded();
    void Updating() { FState.Include(csUpdating); }
    void Updated() { FState.Exclude(csUpdating); }

    // Form streaming: the components to write as this one's children, the
    // component that owns the children read inside this one, the parent they
    // are read into, and their order.
    // Form streaming: a component reads and writes its own properties, and a
    // component with a parent (a control) tells the reader where it belongs.
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    virtual void GetChildren(TGetChildProc Proc, TComponent* Root);
    virtual TComponent* GetChildOwner();
    virtual TComponent* GetChildParent();
    virtual void SetChildOrder(TComponent* Child, int Order);

    // Settles, once the object is whole, whether it is a plain item.
    void AfterConstruction() override;

protected:
    // Sent to the owner (which passes it to all its components) when a
    // component is inserted or removed, and to the free-notification
    // partners of a component that goes. Overrides call the inherited one.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // The class whose objects are plain items, or void. A plain item's
    // Notification, with every one it inherits, acts on no insert, and on a
    // removal only when the component going is not a plain item or is
    // linked with it by free notification. An owner announcing an insert, or
    // the removal of a plain item, passes over the plain items that own no
    // components: an owner of thousands of buttons would otherwise call
    // each for each one added or freed beside it. Only an object of exactly
    // the class named is one: a subclass may override Notification, so it
    // hears everything unless it names itself here.
    virtual const std::type_info& PlainItemClass() const { return typeid(void); }
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    TPersistent* GetOwner() const override { return FOwner; }
    void SetComponentStyle(TComponentStyle Value) { FStyle = Value; }

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void SendFreeNotifications();
    // Lookups kept in step with FComponents and FFreeNotifies, so that an
    // owner of thousands of components names and watches each in one look.
    struct TLookup;
    TLookup& Lookup();
    bool ListsForFree(TComponent* AComponent) const;
    // A plain item that owns no components: announcements may pass it over.
    bool PassedOver() const { return FPlainItem && FComponents.empty(); }
    // The owned components that are not passed over, in the order of FComponents.
    std::vector<TComponent*>& Hearers();
    void PassedOverChanged(TComponent* AComponent);
    bool LinkedWithPassedOver(TComponent* AComponent) const;

    friend class TFreeGuard;
    TComponent* FOwner = nullptr;
    TFreeGuard* FFreeGuards = nullptr;  // guards of running dispatches, told when this goes
    String FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TLookup* FLookup = nullptr;
    TComponentState FState;
    TComponentStyle FStyle;
    INT_PTR FTag = 0;
    int32_t FDesignInfo = 0;
    bool FFreeNotificationsSent = false;
    bool FOwnerNotified = false;
    bool FBeforeDestructionDone = false;
    bool FPlainItem = false;  // settled in AfterConstruction
    std::vector<TComponent*> FHearers;
    bool FHearersStale = false;  // FHearers is made again from FComponents when next needed
    struct TWatchedField {
        const void* Field;
        TWatchedFieldRead Read;
        TCollectionItem* Item;
    };
    std::vector<TWatchedField> FWatchedFields;
    friend class TCollectionItem;
    void ForgetItemFields(const TCollectionItem* Item);
};

// A watched reference: a field that points at a component living elsewhere
// and must not outlive it. SetWatched moves the field to Value, ending the
// free notification with the old component and starting one with the new;
// it returns false, doing nothing, when the field already holds Value, so a
// setter keeps its side effects behind it. ClearWatched, called from the
// watcher's Notification on opRemove, clears the field when the going
// component is the one it holds and returns whether it did.
// Removing a free notification removes both ends of the link, so the old
// link stays while any watched field of either side still holds the other:
// SetWatched records Field in the watcher (and drops the record when it
// clears the field), and asks both sides' records (StillLinked). Field lies
// in the watcher (a member object of it clears it as it goes); a field of a
// collection item that its collection's component watches for is set
// through SetWatchedIn, and its records go with the item. A reference held
// elsewhere (by a link object, in a list) moves its link with RelinkWatched.
// Others, fields the caller names that may still hold the old component,
// are read after Field changed.
template <class T>
TComponent* ReadWatchedField(const void* Field) {
    return *static_cast<T* const*>(Field);
}

template <class T, class... TOthers>
bool SetWatchedIn(TCollectionItem* Item, TComponent* Watcher, T*& Field, std::type_identity_t<T>* Value,
                  TOthers* const&... Others) {
    if (!Value) Watcher->ForgetWatchedField(&Field);
    if (Field == Value) return false;
    T* old = Field;
    Field = Value;
    if (Value) Watcher->WatchField(&Field, &ReadWatchedField<T>, Item);
    if (old && ((static_cast<TComponent*>(Others) != static_cast<TComponent*>(old)) && ...) &&
        !TComponent::StillLinked(Watcher, old))
        old->RemoveFreeNotification(Watcher);
    if (Value) Value->FreeNotification(Watcher);
    return true;
}

template <class T, class... TOthers>
bool SetWatched(TComponent* Watcher, T*& Field, std::type_identity_t<T>* Value, TOthers* const&... Others) {
    return SetWatchedIn(nullptr, Watcher, Field, Value, Others...);
}

// Moves the link of a reference that the watcher holds by something other
// than a field of its own (a link object holding an action, a list of
// items) from Old to Value, after the holder changed: the watcher's
// StillRefersTo answers for that holder.
template <class T>
void RelinkWatched(TComponent* Watcher, T* Old, std::type_identity_t<T>* Value) {
    if (Old == Value) return;
    if (Old && !TComponent::StillLinked(Watcher, Old)) Old->RemoveFreeNotification(Watcher);
    if (Value) Value->FreeNotification(Watcher);
}

template <class T>
bool ClearWatched(T*& Field, TComponent* AComponent) {
    if (!Field || static_cast<TComponent*>(Field) != AComponent) return false;
    Field = nullptr;
    return true;
}

// True for an identifier: a letter or underscore, then letters, digits and
// underscores (ASCII).
bool IsValidIdent(const String& Ident);

// ---------------------------------------------------------------------------
// Value classes

// The base of a value class that a control keeps as a published sub-object
// (colours, gradients, metrics, settings): every change of one of its values
// ends in Changed(), which tells the owner through OnChange. A class that
// must do more on a change overrides Changed() and calls this one.
class TNotifyingPersistent : public TPersistent {
    T_CLASS(TNotifyingPersistent, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed() {
        if (OnChange) OnChange(this);
    }
};

// Declares a value (a colour, an integer, a flag, an enumeration) of a value
// class whose setter stores a changed value and then calls Changed(). It
// leaves the declarations after it private.
#define T_NOTIFYING_VALUE(Type_, Name_, Default_)         \
public:                                                   \
    Type_ Get##Name_() const { return F##Name_; }         \
    void Set##Name_(Type_ Value) {                        \
        if (F##Name_ == Value) return;                    \
        F##Name_ = Value;                                 \
        Changed();                                        \
    }                                                     \
                                                          \
private:                                                  \
    Type_ F##Name_ = Default_;

// The same, but the setter calls Changed() even when the value is unchanged.
#define T_ALWAYS_NOTIFYING_VALUE(Type_, Name_, Default_)  \
public:                                                   \
    Type_ Get##Name_() const { return F##Name_; }         \
    void Set##Name_(Type_ Value) {                        \
        F##Name_ = Value;                                 \
        Changed();                                        \
    }                                                     \
                                                          \
private:                                                  \
    Type_ F##Name_ = Default_;

// Declares a value whose setter only stores it (no notification). It leaves
// the declarations after it private.
#define T_PLAIN_VALUE(Type_, Name_, Default_)             \
public:                                                   \
    Type_ Get##Name_() const { return F##Name_; }         \
    void Set##Name_(Type_ Value) { F##Name_ = Value; }    \
                                                          \
private:                                                  \
    Type_ F##Name_ = Default_;

// ---------------------------------------------------------------------------
// Collections

class TCollection;
class TCollectionItem;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };
T_ENUM_INFO(TCollectionNotification, cnAdded, cnExtracting, cnDeleting);

// The item class of a collection: a class reference whose constructor
// takes the collection.
using TCollectionItemClassInfo = TClassRefInfo<TCollectionItem, TCollection*>;
using TCollectionItemClass = TClassRef<TCollectionItem, TCollection*>;

template <class T>
TCollectionItemClass CollectionItemClass() {
    return ClassRefOf<TCollectionItem, T, TCollection*>();
}

// An item of a collection. The constructor adds the item to its collection
// (the collection's Notify and Update then see only a TCollectionItem);
// `delete` or Free() takes it out again.
class TCollectionItem : public TPersistent {
    T_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    static void* operator new(size_t size);
    void operator delete(TCollectionItem* p, std::destroying_delete_t);
    void operator delete(void* p);
    void BeforeDestruction() override;

    TCollection* GetCollection() const { return FCollection; }
    virtual void SetCollection(TCollection* Value);
    int ID() const { return FId; }
    int GetIndex() const;
    // Moves the item; EListError "List index out of bounds (%d)" for a
    // position outside the collection.
    virtual void SetIndex(int Value);
    // The text the designer and lists show; the class name by default.
    virtual String GetDisplayName() const;
    virtual void SetDisplayName(const String& Value);
    // "<collection path>[<index>]", or the class name outside a collection.
    String GetNamePath() const override;

protected:
    // Tells the collection (unless it is updating): Update(this), or
    // Update(null) when AllItems.
    void Changed(bool AllItems);
    TPersistent* GetOwner() const override;

private:
    friend class TCollection;
    friend class TComponent;
    TCollection* FCollection = nullptr;
    int FId = 0;
    bool FBeforeDestructionDone = false;
    // The component that keeps records of this item's watched fields
    // (SetWatchedIn), told when the item goes; it forgets the item first
    // when it goes itself.
    TComponent* FWatchedBy = nullptr;
};

class TCollection : public TPersistent {
    T_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    ~TCollection() override;

    TCollectionItemClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError "List index out of bounds (%d)" outside 0..Count-1.
    TCollectionItem* GetItem(int Index) const;
    void SetItem(int Index, TCollectionItem* Value);  // Assign into the item

    TCollectionItem* Add();
    // A new item at Index (0..Count); EListError before anything is added
    // when Index is outside.
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem* FindItemID(int ID) const;

    // Update(Item) runs once when the outermost EndUpdate is reached, with
    // null for "the whole collection".
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Clears, then adds one item (of this collection's item class) per item
    // of Source and assigns it, all in one update.
    void Assign(TPersistent* Source) override;

    TPersistent* Owner() const { return GetOwner(); }
    // "<owner path>.<property>" when an owner publishes this collection,
    // else the class name.
    String GetNamePath() const override;
    // The owner's published property that holds this collection.
    String GetPropName() const;
    void SetPropName(const String& Value) { FPropName = Value; }

protected:
    void Changed();
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    virtual void SetItemName(TCollectionItem* Item);

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    mutable String FPropName;
};

// A collection with an owner given at creation (for GetNamePath and the
// settings storage).
class TOwnedCollection : public TCollection {
    T_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
        : TCollection(ItemClass), FOwner(AOwner) {}

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

// ---------------------------------------------------------------------------
// Class registry: the classes form streaming and the settings storage make by
// name. Names are compared without regard to case.
//
// The rule: a class is registered by a plain routine that the program's
// start-up calls, one routine per library (RegisterBaseClasses here,
// RegisterUIClasses in the UI library, which Application->Initialize()
// calls), never by a static initialiser inside a static library. The linker
// leaves out an object file that no code names, and with it such an
// initialiser: a class named only in a form description would be "not
// found" at run time. Registering a class twice is harmless.

using TObjectFactory = TObject* (*)(TComponent* Owner);

// Registers a class; with a factory, also sets it as the class's Factory.
// A second registration of the same class is ignored; another class of the
// same name raises EFilerError "A class named %s already exists".
void RegisterClass(TClass AClass, TObjectFactory Factory = nullptr);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass AClass);
// Registers T with a factory making Create<T>(Owner).
template <class T>
void RegisterComponentClass() {
    static_assert(std::is_base_of_v<TComponent, T>);
    RegisterClass(T::StaticClass(), [](TComponent* owner) -> TObject* { return Create<T>(owner); });
}
// Registers a persistent class made without an owner (Create<T>()).
template <class T>
void RegisterPersistentClass() {
    RegisterClass(T::StaticClass(), [](TComponent*) -> TObject* { return Create<T>(); });
}
// Registers the base library's classes (TTimer).
void RegisterBaseClasses();
// The registered class of that name, or null.
TClass GetClass(const String& ClassName);
// The registered class of that name; EClassNotFound "Class %s not found".
TClass FindClass(const String& ClassName);

// ---------------------------------------------------------------------------
// Integer identifiers: named values of integer types (colours, cursors) that
// the settings storage and form streaming write as names.

struct TIdentMapEntry {
    int32_t Value;
    const wchar_t* Name;
};
using TIdentToInt = bool (*)(const String& Ident, int32_t& Int);
using TIntToIdent = bool (*)(int32_t Int, String& Ident);

bool IdentToInt(const String& Ident, int32_t& Int, const TIdentMapEntry* Map, int Count);
bool IntToIdent(int32_t Int, String& Ident, const TIdentMapEntry* Map, int Count);
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);

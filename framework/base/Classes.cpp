#include "Classes.h"
#include "ComponentFreeing.h"

#include "SysUtils.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

bool SameIdent(const String& a, const String& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - 32);
               if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - 32);
               return x == y;
           });
}

[[noreturn]] void ListIndexError(int index) {
    throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
}

// The key of a component name: the letters folded as SameIdent folds them
// (ASCII only).
String IdentKey(const String& Name) { return UpperCase(Name); }

}  // namespace

struct TComponent::TLookup {
    std::unordered_multimap<String, TComponent*> Names;  // owned components by IdentKey
    // The members of FFreeNotifies, once the list is too long to look through.
    std::unordered_set<TComponent*> FreeNotifies;
    bool FreeNotifiesIndexed = false;
    static constexpr size_t IndexFrom = 16;
    // Components of the same owner that this one watches or is watched by,
    // noted on both sides: the owner's announcements cover such a pair, so
    // it gets no free notification, until one of the two leaves the owner.
    std::vector<TComponent*> OwnerMates;

    static bool HasMates(const TComponent* c) { return c->FLookup && !c->FLookup->OwnerMates.empty(); }
    // Each pair is noted once; the notes of one component are few while
    // the other's may be many (every control of a form watching one image
    // list), so the shorter list is looked through.
    static void NoteMates(TComponent* a, TComponent* b) {
        std::vector<TComponent*>& am = a->Lookup().OwnerMates;
        std::vector<TComponent*>& bm = b->Lookup().OwnerMates;
        const bool aShorter = am.size() <= bm.size();
        const std::vector<TComponent*>& shorter = aShorter ? am : bm;
        if (std::find(shorter.begin(), shorter.end(), aShorter ? b : a) != shorter.end()) return;
        am.push_back(b);
        bm.push_back(a);
    }
    // From the back: the last noted usually goes first.
    static void Forget(TComponent* c, TComponent* mate) {
        if (HasMates(c)) EraseLastValue(c->FLookup->OwnerMates, mate);
    }
    // Takes c's notes off both sides and gives them back.
    static std::vector<TComponent*> TakeMates(TComponent* c) {
        std::vector<TComponent*> mates;
        if (!HasMates(c)) return mates;
        mates.swap(c->FLookup->OwnerMates);
        for (TComponent* m : mates) Forget(m, c);
        return mates;
    }

    void AddName(TComponent* AComponent) {
        if (!AComponent->FName.empty()) Names.emplace(IdentKey(AComponent->FName), AComponent);
    }
    void RemoveName(TComponent* AComponent) {
        if (AComponent->FName.empty()) return;
        auto [first, last] = Names.equal_range(IdentKey(AComponent->FName));
        for (auto it = first; it != last; ++it)
            if (it->second == AComponent) {
                Names.erase(it);
                return;
            }
    }
};

TComponent::TLookup& TComponent::Lookup() {
    if (!FLookup) FLookup = new TLookup;
    return *FLookup;
}

bool IsValidIdent(const String& Ident) {
    auto alpha = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; };
    if (Ident.empty() || !alpha(Ident[0])) return false;
    return std::all_of(Ident.begin() + 1, Ident.end(), [&](wchar_t c) { return alpha(c) || (c >= L'0' && c <= L'9'); });
}

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
    FStyle.Include(csInheritable);
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    for (TFreeGuard* g = FFreeGuards; g; g = g->FNext) g->FComponent = nullptr;
    FFreeGuards = nullptr;
    Destroying();
    SendFreeNotifications();
    DestroyComponents();
    if (FOwner) {
        if (FOwnerNotified)
            FOwner->Remove(this);
        else
            FOwner->RemoveComponent(this);
    }
    delete FLookup;
    FLookup = nullptr;
    // Items whose fields this component watched for outlive it.
    for (const TWatchedField& w : FWatchedFields)
        if (w.Item && w.Item->FWatchedBy == this) w.Item->FWatchedBy = nullptr;
}

TFreeGuard::TFreeGuard(TComponent* AComponent) : FComponent(AComponent) {
    if (!FComponent) return;
    FNext = FComponent->FFreeGuards;
    FComponent->FFreeGuards = this;
}

TFreeGuard::~TFreeGuard() {
    if (!FComponent) return;
    for (TFreeGuard** link = &FComponent->FFreeGuards; *link; link = &(*link)->FNext)
        if (*link == this) {
            *link = FNext;
            return;
        }
}

// Out of line, so the compiler pairs it with the destroying delete below
// rather than with the global operator delete.
void* TComponent::operator new(size_t size) { return ::operator new(size); }
void TComponent::operator delete(void* p) { ::operator delete(p); }

namespace {
// The components whose delete runs on this thread, innermost last: deletes
// nest, each ending before the one it ran in.
thread_local std::vector<const TComponent*> BeingFreed;
}  // namespace

bool IsBeingFreed(const TComponent* AComponent) {
    return std::find(BeingFreed.begin(), BeingFreed.end(), AComponent) != BeingFreed.end();
}

void TComponent::operator delete(TComponent* p, std::destroying_delete_t) {
    void* block = dynamic_cast<void*>(p);
    {
        BeingFreed.push_back(p);
        TScopeExit freed([] { BeingFreed.pop_back(); });
        if (!p->FBeforeDestructionDone) p->BeforeDestruction();
        p->~TComponent();
    }
    ::operator delete(block);
}

void TComponent::BeforeDestruction() {
    if (FBeforeDestructionDone) return;
    FBeforeDestructionDone = true;
    TPersistent::BeforeDestruction();
    Destroying();
    SendFreeNotifications();
    if (FOwner) {
        FOwnerNotified = true;
        FOwner->Notification(this, opRemove);
    }
}

void TComponent::SendFreeNotifications() {
    // The owner's announcement tells the noted mates; they only forget this one.
    TLookup::TakeMates(this);
    // From the last to the first; a receiver may take others off the list.
    int i = static_cast<int>(FFreeNotifies.size()) - 1;
    while (i >= 0) {
        FFreeNotifies[i]->Notification(this, opRemove);
        --i;
        if (i >= static_cast<int>(FFreeNotifies.size())) i = static_cast<int>(FFreeNotifies.size()) - 1;
    }
    // A receiver whose Notification did not call the inherited one still
    // lists this component; it must not notify it later.
    for (TComponent* c : FFreeNotifies) c->RemoveNotification(this);
    FFreeNotifies.clear();
    if (FLookup) {
        FLookup->FreeNotifies.clear();
        FLookup->FreeNotifiesIndexed = false;
    }
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) ListIndexError(Index);
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::GetComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
    if (!FOwner) return;
    FOwner->FHearersStale = true;
    auto& list = FOwner->FComponents;
    int i = GetComponentIndex();
    if (i < 0) return;
    int count = static_cast<int>(list.size());
    Value = std::clamp(Value, 0, count - 1);
    if (Value == i) return;
    list.erase(list.begin() + i);
    list.insert(list.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    ValidateRename(AComponent, String(), AComponent->FName);
    // Names are unique among an owner's components, also for one that moves in.
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError(L"A component named " + AComponent->FName + L" already exists");
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    ValidateRename(AComponent, AComponent->FName, String());
    // One that leaves alive hears of its old fellows through this owner no
    // longer, nor they of it: their watches become free notifications. The
    // notes are taken first, as the announcement unlinks every watch of the
    // one that leaves (a watcher of it lets go; one it watches need not).
    std::vector<TComponent*> mates;
    if (!AComponent->FState.Contains(csDestroying)) mates = TLookup::TakeMates(AComponent);
    Notification(AComponent, opRemove);
    Remove(AComponent);
    // It has no owner now, so FreeNotification links; a fellow that went
    // during the announcement is no longer among this owner's components.
    for (TComponent* mate : mates)
        if (std::find(FComponents.begin(), FComponents.end(), mate) != FComponents.end())
            AComponent->FreeNotification(mate);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (!AComponent->PassedOver() && !FHearersStale) FHearers.push_back(AComponent);
    // A plain item with a component of its own passes announcements on to it.
    if (FComponents.size() == 1 && FPlainItem && FOwner) FOwner->PassedOverChanged(this);
    Lookup().AddName(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
    AComponent->FOwner = nullptr;
    EraseLastValue(FComponents, AComponent);
    EraseLastValue(FHearers, AComponent);
    if (FLookup) FLookup->RemoveName(AComponent);
    if (FComponents.empty() && FPlainItem && FOwner) FOwner->PassedOverChanged(this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // Only components someone watches are announced; the rest just go.
        if (instance->FState.Contains(csFreeNotification) ||
            (FState.Contains(csDesigning) && FState.Contains(csInline)))
            RemoveComponent(instance);
        else
            Remove(instance);
        if (!IsBeingFreed(instance)) delete instance;
    }
}

void TComponent::Destroying() {
    if (FState.Contains(csDestroying)) return;
    FState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty() || !FLookup) return nullptr;
    auto [first, last] = FLookup->Names.equal_range(IdentKey(AName));
    if (first == last) return nullptr;
    if (std::next(first) == last) return first->second;
    // Two of one name (only where a rename was let through): the first in order.
    for (TComponent* c : FComponents)
        if (SameIdent(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (FOwner && AComponent->FOwner == FOwner) {
        TLookup::NoteMates(this, AComponent);
    } else {
        if (!ListsForFree(AComponent)) {
            FFreeNotifies.push_back(AComponent);
            if (FLookup && FLookup->FreeNotifiesIndexed) {
                FLookup->FreeNotifies.insert(AComponent);
            } else if (FFreeNotifies.size() > TLookup::IndexFrom) {
                TLookup& lookup = Lookup();
                lookup.FreeNotifies.insert(FFreeNotifies.begin(), FFreeNotifies.end());
                lookup.FreeNotifiesIndexed = true;
            }
            AComponent->FreeNotification(this);
        }
    }
    FState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

bool TComponent::ListsForFree(TComponent* AComponent) const {
    if (FLookup && FLookup->FreeNotifiesIndexed) return FLookup->FreeNotifies.count(AComponent) != 0;
    return std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end();
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    TLookup::Forget(this, AComponent);
    if (FFreeNotifies.empty()) return;
    if (FLookup && FLookup->FreeNotifiesIndexed && !FLookup->FreeNotifies.erase(AComponent)) return;
    EraseLastValue(FFreeNotifies, AComponent);
}

void TComponent::WatchField(const void* Field, TWatchedFieldRead Read, TCollectionItem* Item) {
    // An item watched for by another component before (it moved) is
    // forgotten there: one component keeps an item's records.
    if (Item && Item->FWatchedBy != this) {
        if (Item->FWatchedBy) Item->FWatchedBy->ForgetItemFields(Item);
        Item->FWatchedBy = this;
    }
    for (TWatchedField& w : FWatchedFields)
        if (w.Field == Field) {
            w.Read = Read;
            w.Item = Item;
            return;
        }
    FWatchedFields.push_back({Field, Read, Item});
}

void TComponent::ForgetWatchedField(const void* Field) {
    for (size_t i = FWatchedFields.size(); i-- > 0;)
        if (FWatchedFields[i].Field == Field) {
            TCollectionItem* item = FWatchedFields[i].Item;
            FWatchedFields.erase(FWatchedFields.begin() + static_cast<std::ptrdiff_t>(i));
            // An item names this component only while a record here names
            // the item: this component resets the items of its records when
            // it goes, so an item it no longer knows would tell it after that.
            if (item && item->FWatchedBy == this &&
                std::none_of(FWatchedFields.begin(), FWatchedFields.end(),
                             [item](const TWatchedField& w) { return w.Item == item; }))
                item->FWatchedBy = nullptr;
            return;
        }
}

void TComponent::ForgetItemFields(const TCollectionItem* Item) {
    std::erase_if(FWatchedFields, [Item](const TWatchedField& w) { return w.Item == Item; });
}

bool TComponent::HoldsWatched(const TComponent* AComponent) const {
    // Only the fields' values are compared: a field that still names a
    // component gone unannounced is not read through.
    for (const TWatchedField& w : FWatchedFields)
        if (w.Read(w.Field) == AComponent) return true;
    return false;
}

bool TComponent::StillLinked(const TComponent* A, const TComponent* B) {
    return A->HoldsWatched(B) || B->HoldsWatched(A) || A->StillRefersTo(B) || B->StillRefersTo(A);
}

void TComponent::AfterConstruction() {
    TPersistent::AfterConstruction();
    bool passedOver = PassedOver();
    FPlainItem = typeid(*this) == PlainItemClass();
    if (FOwner && PassedOver() != passedOver) FOwner->PassedOverChanged(this);
}

std::vector<TComponent*>& TComponent::Hearers() {
    if (FHearersStale) {
        FHearers.clear();
        for (TComponent* c : FComponents)
            if (!c->PassedOver()) FHearers.push_back(c);
        FHearersStale = false;
    }
    return FHearers;
}

void TComponent::PassedOverChanged(TComponent* AComponent) {
    if (AComponent->PassedOver())
        EraseLastValue(FHearers, AComponent);
    else
        FHearersStale = true;  // back in its place when next needed
}

bool TComponent::LinkedWithPassedOver(TComponent* AComponent) const {
    for (TComponent* c : AComponent->FFreeNotifies)
        if (c->FOwner == this && c->PassedOver()) return true;
    return false;
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Plain items hear only what they may act on (PlainItemClass).
    bool passOver = Operation == opInsert ||
                    (AComponent && AComponent->FPlainItem && !LinkedWithPassedOver(AComponent));
    std::vector<TComponent*>& list = passOver ? Hearers() : FComponents;
    // From the last to the first; a receiver may free components as it goes.
    int i = static_cast<int>(list.size()) - 1;
    while (i >= 0) {
        list[static_cast<size_t>(i)]->Notification(AComponent, Operation);
        --i;
        if (i >= static_cast<int>(list.size())) i = static_cast<int>(list.size()) - 1;
    }
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(L"'" + NewName + L"' is not a valid component name");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    TLookup* index = FOwner ? FOwner->FLookup : nullptr;
    if (index) index->RemoveName(this);
    FName = NewName;
    if (index) index->AddName(this);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent && !SameIdent(CurName, NewName) && AComponent->FOwner == this && FindComponent(NewName))
        throw EComponentError(L"A component named " + NewName + L" already exists");
    if (FState.Contains(csDesigning) && FOwner) FOwner->ValidateRename(AComponent, CurName, NewName);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FState.Include(csDesigning);
    else
        FState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) { SetComponentState(csInline, Value); }
void TComponent::SetDesignInstance(bool Value) { SetComponentState(csDesignInstance, Value); }

void TComponent::SetSubComponent(bool IsSubComponent) {
    if (IsSubComponent)
        FStyle.Include(csSubComponent);
    else
        FStyle.Exclude(csSubComponent);
}

void TComponent::SetComponentState(TComponentStateItem Item, bool On) {
    if (On)
        FState.Include(Item);
    else
        FState.Exclude(Item);
}

void TComponent::Loaded() { FState.Exclude(csLoading); }
void TComponent::GetChildren(TGetChildProc, TComponent*) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetChildOrder(TComponent*, int) {}

namespace {
PTypeInfo TypeInfoTComponentName() {
    static const PTypeInfo info = NewTypeInfo(tkUString, L"TComponentName");
    return info;
}
}  // namespace

T_PUBLISHED(TComponent) {
    P.Unit(L"Classes");
    P.Prop(L"Name", &C::GetName, &C::SetName).Type(TypeInfoTComponentName()).Stored(false);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
}

// ---------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
    // Its watched fields go with it.
    if (FWatchedBy) FWatchedBy->ForgetItemFields(this);
}

void* TCollectionItem::operator new(size_t size) { return ::operator new(size); }
void TCollectionItem::operator delete(void* p) { ::operator delete(p); }

void TCollectionItem::operator delete(TCollectionItem* p, std::destroying_delete_t) {
    if (!p->FBeforeDestructionDone) p->BeforeDestruction();
    void* block = dynamic_cast<void*>(p);
    p->~TCollectionItem();
    ::operator delete(block);
}

void TCollectionItem::BeforeDestruction() {
    if (FBeforeDestructionDone) return;
    FBeforeDestructionDone = true;
    TPersistent::BeforeDestruction();
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::GetIndex() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    int cur = GetIndex();
    if (cur < 0 || cur == Value) return;
    auto& items = FCollection->FItems;
    if (Value < 0 || Value >= static_cast<int>(items.size())) ListIndexError(Value);
    items.erase(items.begin() + cur);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + L"[" + std::to_wstring(GetIndex()) + L"]";
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// ---------------------------------------------------------------------------
// TCollection

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
    if (!FItemClass) throw EInvalidOperation(L"Collection has no item class");
    return FItemClass->Make(this);
}

TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = GetItem(Index);
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    {
        TScopeExit cleanup([&] { EndUpdate(); });
        while (!FItems.empty()) delete FItems.back();
    }
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FId == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}
void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}
void TCollection::SetItemName(TCollectionItem*) {}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FId = FNextID++;
    SetItemName(Item);
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    EraseValue(FItems, Item);
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TCollection*>(Source)) {
        if (source == this) return;  // clearing first would lose the items
        BeginUpdate();
        {
            TScopeExit cleanup([&] { EndUpdate(); });
            Clear();
            for (TCollectionItem* item : source->FItems) Add()->Assign(item);
        }
        return;
    }
    TPersistent::Assign(Source);
}

String TCollection::GetPropName() const {
    if (!FPropName.empty()) return FPropName;
    TPersistent* owner = GetOwner();
    if (!owner) return FPropName;
    for (PPropInfo p : GetPropInfos(ClassTypeInfo(owner->ClassType())))
        if (p->PropType && p->PropType->Kind == tkClass && p->GetObj && p->GetObj(owner) == this) FPropName = p->Name;
    return FPropName;
}

String TCollection::GetNamePath() const {
    String result = ClassName();
    TPersistent* owner = GetOwner();
    if (!owner) return result;
    String ownerPath = owner->GetNamePath();
    if (ownerPath.empty()) return result;
    String prop = GetPropName();
    if (prop.empty()) return result;
    return ownerPath + L"." + prop;
}

// ---------------------------------------------------------------------------
// Class registry

namespace {
struct ClassRegistry {
    std::mutex lock;
    std::vector<TClass> classes;
};
ClassRegistry& Registry() {
    static ClassRegistry r;
    return r;
}
}  // namespace

void RegisterClass(TClass AClass, TObjectFactory Factory) {
    if (!AClass) return;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    bool known = false;
    for (TClass c : r.classes) {
        if (c == AClass) {
            known = true;
            break;
        }
        if (SameIdent(c->Name, AClass->Name))
            throw EFilerError(String(L"A class named ") + AClass->Name + L" already exists");
    }
    if (Factory) AClass->Factory = Factory;
    if (!known) r.classes.push_back(AClass);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    EraseValue(r.classes, AClass);
}

TClass GetClass(const String& ClassName) {
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (TClass c : r.classes)
        if (SameIdent(c->Name, ClassName)) return c;
    return nullptr;
}

TClass FindClass(const String& ClassName) {
    TClass c = GetClass(ClassName);
    if (!c) throw EClassNotFound(L"Class " + ClassName + L" not found");
    return c;
}

// ---------------------------------------------------------------------------
// Integer identifiers

bool IdentToInt(const String& Ident, int32_t& Int, const TIdentMapEntry* Map, int Count) {
    for (int i = 0; i < Count; ++i)
        if (SameIdent(Map[i].Name, Ident)) {
            Int = Map[i].Value;
            return true;
        }
    return false;
}

bool IntToIdent(int32_t Int, String& Ident, const TIdentMapEntry* Map, int Count) {
    for (int i = 0; i < Count; ++i)
        if (Map[i].Value == Int) {
            Ident = Map[i].Name;
            return true;
        }
    return false;
}

namespace {
struct IntConst {
    PTypeInfo Type;
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};
struct IntConstList {
    std::mutex lock;
    std::vector<IntConst> items;
};
IntConstList& IntConsts() {
    static IntConstList list;
    return list;
}
}  // namespace

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
    IntConstList& l = IntConsts();
    std::lock_guard<std::mutex> guard(l.lock);
    l.items.push_back({IntegerType, IdentToIntFn, IntToIdentFn});
}

TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
    IntConstList& l = IntConsts();
    std::lock_guard<std::mutex> guard(l.lock);
    for (const IntConst& c : l.items)
        if (c.Type == IntegerType) return c.ToInt;
    return nullptr;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
    IntConstList& l = IntConsts();
    std::lock_guard<std::mutex> guard(l.lock);
    for (const IntConst& c : l.items)
        if (c.Type == IntegerType) return c.ToIdent;
    return nullptr;
}


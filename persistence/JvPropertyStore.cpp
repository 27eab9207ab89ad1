#include "JvPropertyStore.h"

#include "JclSynch.h"
#include "Variants.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Name lists

TJvIgnorePropertiesStringList::TJvIgnorePropertiesStringList() {
    SetSorted(true);
    SetDuplicates(dupIgnore);
}

void TJvIgnorePropertiesStringList::AddDelete(const String& AName, bool Delete) {
    int i = IndexOf(AName);
    if (Delete) {
        if (i >= 0) TStringList::Delete(i);
    } else if (i < 0) {
        Add(AName);
    }
}

TCombinedStrings::TCombinedStrings() {
    SetSorted(true);
    SetDuplicates(dupIgnore);
}

void TCombinedStrings::AddStrings(TStrings* Strings) {
    if (Strings && std::find(FLists.begin(), FLists.end(), Strings) == FLists.end()) FLists.push_back(Strings);
}

int32_t TCombinedStrings::GetCount() const {
    int32_t n = 0;
    for (TStrings* l : FLists) n += l->Count();
    return n;
}

String TCombinedStrings::Get(int32_t Index) const {
    int32_t i = Index;
    if (i >= 0)
        for (TStrings* l : FLists) {
            if (i < l->Count()) return l->Strings(i);
            i -= l->Count();
        }
    throw EStringListError(Format(L"List index out of bounds (%d)", {Index}));
}

TObject* TCombinedStrings::GetObject(int32_t Index) const {
    int32_t i = Index;
    if (i >= 0)
        for (TStrings* l : FLists) {
            if (i < l->Count()) return l->Objects(i);
            i -= l->Count();
        }
    throw EStringListError(Format(L"List index out of bounds (%d)", {Index}));
}

void TCombinedStrings::Clear() { FLists.clear(); }

bool TCombinedStrings::Contains(const String& S) const {
    for (TStrings* l : FLists)
        if (l->IndexOf(S) >= 0) return true;
    return false;
}

// Name lookup sees the referenced lists as they are now, so a name removed
// from the user's ignore list is no longer ignored.
int32_t TCombinedStrings::IndexOf(const String& S) const {
    int32_t base = 0;
    for (TStrings* l : FLists) {
        int32_t i = l->IndexOf(S);
        if (i >= 0) return base + i;
        base += l->Count();
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Property store

namespace {

const wchar_t* const cInternalIgnore[] = {
    L"AboutJv", L"AppStorage", L"AppStoragePath", L"AutoLoad", L"ClearBeforeLoad", L"Name", L"Tag", L"Enabled",
    L"ReadOnly", L"DeleteBeforeStore", L"IgnoreLastLoadTime", L"IgnoreProperties", L"OnBeforeLoadProperties",
    L"OnAfterLoadProperties", L"OnBeforeStoreProperties", L"OnAfterStoreProperties", L"SynchronizeLoadProperties",
    L"SynchronizeStoreProperties"};

}  // namespace

TJvCustomPropertyStore::TJvCustomPropertyStore(TComponent* AOwner) : TJvComponent(AOwner) {
    FIntIgnoreProperties = new TStringList;
    FIntIgnoreProperties->SetSorted(true);
    FIntIgnoreProperties->SetDuplicates(dupIgnore);
    for (const wchar_t* n : cInternalIgnore) FIntIgnoreProperties->Add(n);
    FIgnoreProperties = new TJvIgnorePropertiesStringList;
    FCombinedIgnoreProperties = new TCombinedStrings;
    FLastLoadTime = Now();
}

void TJvCustomPropertyStore::BeforeDestruction() {
    // Stored while the whole object (a list store's items included) exists.
    if (!ComponentState().Contains(csDesigning) && FAutoLoad) WithFailuresReported(this, [this] { StoreProperties(); });
    TJvComponent::BeforeDestruction();
}

TJvCustomPropertyStore::~TJvCustomPropertyStore() {
    delete FCombinedIgnoreProperties;
    delete FIgnoreProperties;
    delete FIntIgnoreProperties;
}

void TJvCustomPropertyStore::Loaded() {
    TJvComponent::Loaded();
    if (!ComponentState().Contains(csDesigning) && FAutoLoad) WithFailuresReported(this, [this] { LoadProperties(); });
}

void TJvCustomPropertyStore::Notification(TComponent* AComponent, TOperation Operation) {
    TJvComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAppStorage, AComponent);
}

void TJvCustomPropertyStore::SetAutoLoad(bool Value) {
    if (!Owner()) return;
    FAutoLoad = dynamic_cast<TJvCustomPropertyStore*>(Owner()) ? false : Value;
}

void TJvCustomPropertyStore::SetIgnoreProperties(TJvIgnorePropertiesStringList* Value) {
    if (Value) FIgnoreProperties->Assign(Value);
}

bool TJvCustomPropertyStore::IgnoreProperty(const String& Name) const {
    return FIntIgnoreProperties->IndexOf(Name) >= 0 || FIgnoreProperties->IndexOf(Name) >= 0;
}

TStrings* TJvCustomPropertyStore::GetCombinedIgnoreProperties() {
    FCombinedIgnoreProperties->Clear();
    FCombinedIgnoreProperties->AddStrings(FIntIgnoreProperties);
    FCombinedIgnoreProperties->AddStrings(FIgnoreProperties);
    return FCombinedIgnoreProperties;
}

int TJvCustomPropertyStore::GetPropertyCount() const {
    return static_cast<int>(GetPropInfos(ClassTypeInfo(ClassType())).size());
}

std::vector<std::pair<String, TJvCustomPropertyStore*>> TJvCustomPropertyStore::SubStores() const {
    std::vector<std::pair<String, TJvCustomPropertyStore*>> result;
    for (PPropInfo pi : GetPropInfos(ClassTypeInfo(ClassType()))) {
        if (pi->PropType->Kind != tkClass || IgnoreProperty(pi->Name)) continue;
        auto* sub = dynamic_cast<TJvCustomPropertyStore*>(GetObjectProp(const_cast<TJvCustomPropertyStore*>(this), pi));
        if (sub) result.emplace_back(pi->Name, sub);
    }
    return result;
}

void TJvCustomPropertyStore::SetAppStoragePath(const String& Value) {
    String old = FAppStoragePath;
    if (Value != FAppStoragePath) FAppStoragePath = Value;
    UpdateSubStorePaths(old);
}

void TJvCustomPropertyStore::SetAppStorage(TJvCustomAppStorage* Value) {
    if (!ReplaceComponentReference(this, Value, FAppStorage)) return;
    for (auto& [name, sub] : SubStores()) sub->SetAppStorage(Value);
    UpdateSubStorePaths(String());
}

void TJvCustomPropertyStore::UpdateSubStorePaths(const String& OldPath) {
    if (!FAppStorage) return;
    const String old = OldPath.empty() ? FAppStoragePath : OldPath;
    for (auto& [name, sub] : SubStores()) {
        String translated = FAppStorage->TranslatePropertyName(this, name, false);
        String expected = TJvCustomAppStorage::SubPath(old, translated);
        if (sub->GetAppStoragePath() == expected || sub->GetAppStoragePath().empty())
            sub->SetAppStoragePath(TJvCustomAppStorage::SubPath(FAppStoragePath, translated));
    }
}

TDateTime TJvCustomPropertyStore::StoredSaveTime() {
    if (!FEnabled || FAppStoragePath.empty() || !FAppStorage) return 0;
    try {
        String p = TJvCustomAppStorage::SubPath(FAppStoragePath, L"LastSaveTime");
        if (FAppStorage->ValueStored(p)) return FAppStorage->ReadDateTime(p, 0);
    } catch (...) {
    }
    return 0;
}

// The turn of the operation (load, store, or one shared by both) on the
// place this store keeps its properties, taken across programs. Named by a
// hash of the place: a name made of the whole path grew past what a mutex
// name may hold under a long path, and such a store saved nothing.
template <class F>
void TJvCustomPropertyStore::Synchronized(const String& OwnPrefix, bool Both, F Body) {
    const String prefix = Both ? String(L"TJvCustomPropertyStore.LoadStoreProperties:") : OwnPrefix;
    RunInStorageTurn(StorageTurnName(prefix, FAppStorage->LocationName(FAppStoragePath)), OwnPrefix, Body);
}

void TJvCustomPropertyStore::LoadProperties() {
    if (!FEnabled || !FAppStorage) return;
    if (FSynchronizeLoadProperties)
        Synchronized(L"TJvCustomPropertyStore.LoadProperties:", FSynchronizeStoreProperties,
                     [this] { DoLoadProperties(); });
    else
        DoLoadProperties();
}

void TJvCustomPropertyStore::DoLoadProperties() {
    TJvAppStorageUpdate u(FAppStorage);
    UpdateSubStorePaths(String());
    FLastLoadTime = Now();
    if (FClearBeforeLoad) Clear();
    if (OnBeforeLoadProperties) OnBeforeLoadProperties(this);
    ReadExtraData();
    FAppStorage->ReadPersistent(FAppStoragePath, this, true, true, GetCombinedIgnoreProperties());
    if (OnAfterLoadProperties) OnAfterLoadProperties(this);
}

void TJvCustomPropertyStore::StoreProperties() {
    if (!FEnabled || FReadOnly || !FAppStorage) return;
    if (FSynchronizeStoreProperties)
        Synchronized(L"TJvCustomPropertyStore.StoreProperties:", FSynchronizeLoadProperties,
                     [this] { DoStoreProperties(); });
    else
        DoStoreProperties();
}

void TJvCustomPropertyStore::DoStoreProperties() {
    TJvAppStorageUpdate u(FAppStorage);
    UpdateSubStorePaths(String());
    for (auto& [name, sub] : SubStores()) sub->FAutoLoad = false;
    if (!FIgnoreLastLoadTime && !(StoredSaveTime() < FLastLoadTime)) return;
    if (FDeleteBeforeStore) FAppStorage->DeleteSubTree(FAppStoragePath);
    if (!StorePropertiesNow()) return;
    if (!FIgnoreLastLoadTime)
        FAppStorage->WriteString(TJvCustomAppStorage::SubPath(FAppStoragePath, L"LastSaveTime"),
                                 DateTimeToStr(Now()));
    if (OnBeforeStoreProperties) OnBeforeStoreProperties(this);
    WriteExtraData();
    FAppStorage->WritePersistent(FAppStoragePath, this, true, GetCombinedIgnoreProperties());
    if (OnAfterStoreProperties) OnAfterStoreProperties(this);
}

void TJvCustomPropertyStore::Assign(TPersistent* Source) {
    if (Source && Source->InheritsFrom(ClassType()))
        CopyPublishedProperties(Source, this);
    else
        TJvComponent::Assign(Source);
}

TJvCustomPropertyStore* TJvCustomPropertyStore::Clone(TComponent* AOwner) {
    TClass cls = ClassType();
    if (!cls->Factory) throw EJvException(Format(L"Class %s is not registered", {String(cls->Name)}));
    auto* c = dynamic_cast<TJvCustomPropertyStore*>(cls->Factory(AOwner));
    if (c) c->Assign(this);
    return c;
}

void TJvCustomPropertyStore::CopyPublishedProperties(TPersistent* Source, TPersistent* Destination) {
    for (PPropInfo sp : GetPropInfos(ClassTypeInfo(Source->ClassType()))) {
        if (SameText(sp->Name, L"Name")) continue;
        PPropInfo dp = GetPropInfo(Destination, sp->Name);
        if (!dp || dp->PropType->Kind != sp->PropType->Kind) continue;
        switch (sp->PropType->Kind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
            if (dp->SetOrd) SetOrdProp(Destination, dp, GetOrdProp(Source, sp));
            break;
        case tkFloat:
            if (dp->SetFloat) SetFloatProp(Destination, dp, GetFloatProp(Source, sp));
            break;
        case tkString:
        case tkLString:
        case tkUString:
            if (dp->SetStr) SetStrProp(Destination, dp, GetStrProp(Source, sp));
            break;
        case tkClass: {
            auto* so = dynamic_cast<TPersistent*>(GetObjectProp(Source, sp));
            auto* dobj = dynamic_cast<TPersistent*>(GetObjectProp(Destination, dp));
            if (so && dobj) dobj->Assign(so);
            break;
        }
        case tkMethod:
            if (dp->SetMethod) SetMethodProp(Destination, dp, GetMethodProp(Source, sp));
            break;
        case tkVariant:
            if (dp->SetVariant) SetVariantProp(Destination, dp, GetVariantProp(Source, sp));
            break;
        default: break;
        }
    }
}

bool TJvCustomPropertyStore::ValidateData() {
    for (auto& [name, sub] : SubStores())
        if (!sub->ValidateData()) return false;
    return true;
}

String TJvCustomPropertyStore::EditIntf_TranslatePropertyName(const String& PropertyName) {
    String result;
    bool prevLower = false;
    for (wchar_t c : PropertyName) {
        if (c == L'_' || c == L'.' || c == L' ') {
            result += L' ';
            prevLower = false;
        } else if (c >= L'a' && c <= L'z') {
            result += c;
            prevLower = true;
        } else {
            if (prevLower) result += L' ';
            result += c;
            prevLower = false;
        }
    }
    return result;
}

bool TJvCustomPropertyStore::EditIntf_IsPropertySimple(const String& PropertyName) {
    if (PropertyName.empty()) {
        for (PPropInfo pi : GetPropInfos(ClassTypeInfo(ClassType())))
            if (EditIntf_DisplayProperty(pi->Name) && !EditIntf_IsPropertySimple(pi->Name)) return false;
        return true;
    }
    PPropInfo pi = GetPropInfo(this, PropertyName);
    if (pi && pi->PropType->Kind == tkClass) {
        auto* sub = dynamic_cast<TJvCustomPropertyStore*>(GetObjectProp(this, pi));
        if (sub) return dynamic_cast<TJvCustomPropertyListStore*>(sub) ? false : sub->EditIntf_IsPropertySimple(String());
    }
    return true;
}

// ---------------------------------------------------------------------------
// List store

TJvCustomPropertyListStore::TJvCustomPropertyListStore(TComponent* AOwner) : TJvCustomPropertyStore(AOwner) {
    InternalIgnoreProperties()->Add(L"ItemName");
    InternalIgnoreProperties()->Add(L"FreeObjects");
    InternalIgnoreProperties()->Add(L"CreateListEntries");
}

TStringList& TJvCustomPropertyListStore::ItemList(int Index) const {
    if (!FItems) throw EStringListError(Format(L"List index out of bounds (%d)", {Index}));
    return *FItems;
}

// Made here, not in the constructor, so that a descendant's list is made.
void TJvCustomPropertyListStore::AfterConstruction() {
    TJvCustomPropertyStore::AfterConstruction();
    FItems = CreateItemsList();
}

// The automatic store runs before the items are freed, so a list store with
// AutoLoad saves its items as they stand.
void TJvCustomPropertyListStore::BeforeDestruction() {
    TJvCustomPropertyStore::BeforeDestruction();
    Clear();
}

TJvCustomPropertyListStore::~TJvCustomPropertyListStore() {
    if (FItems) Clear();
    delete FItems;
    FItems = nullptr;
}

void TJvCustomPropertyListStore::Clear() {
    if (!FItems) return;
    if (FFreeObjects)
        for (int i = FItems->Count() - 1; i >= 0; --i) {
            TObject* o = FItems->Objects(i);
            FItems->SetObjects(i, nullptr);
            Free(o);
        }
    FItems->Clear();
}

bool TJvCustomPropertyListStore::ValidateData() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto* s = dynamic_cast<TJvCustomPropertyStore*>(FItems->Objects(i)))
            if (!s->ValidateData()) return false;
    return true;
}

TObject* TJvCustomPropertyListStore::CreateAddObject(const String& AName) {
    TObject* o = CreateItemObject();
    if (!FItems) {
        Free(o);
        return nullptr;
    }
    FItems->AddObject(AName, o);
    return o;
}

TObject* TJvCustomPropertyListStore::CreateNewItem() { return CreateAddObject(L"New " + FItemName); }

TPersistent* TJvCustomPropertyListStore::ListObjectAt(int Index) const {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    return dynamic_cast<TPersistent*>(FItems->Objects(Index));
}

TPersistent* TJvCustomPropertyListStore::ListCloneObject(int Index) {
    TPersistent* src = ListObjectAt(Index);
    if (!src) return nullptr;
    if (auto* store = dynamic_cast<TJvCustomPropertyStore*>(src)) {
        TJvCustomPropertyStore* c = store->Clone(this);
        FItems->AddObject(L"New " + FItemName, c);
        return c;
    }
    auto* n = dynamic_cast<TPersistent*>(CreateNewItem());
    if (n) n->Assign(src);
    return n;
}

void TJvCustomPropertyListStore::ListMoveObject(int FromIndex, int ToIndex) {
    if (FromIndex >= 0 && FromIndex < GetCount() && ToIndex >= 0 && ToIndex < GetCount())
        FItems->Move(FromIndex, ToIndex);
}

void TJvCustomPropertyListStore::ListSortObjects(bool Ascending) {
    if (!FItems) return;
    if (Ascending)
        FItems->Sort();
    else
        FItems->CustomSort([](TStringList* L, int32_t A, int32_t B) { return CompareStr(L->Strings(B), L->Strings(A)); });
}

void TJvCustomPropertyListStore::ListDeleteObject(int Index) {
    if (Index < 0 || Index >= GetCount()) return;
    TObject* o = FItems->Objects(Index);
    FItems->SetObjects(Index, nullptr);
    Free(o);
    FItems->Delete(Index);
}

void TJvCustomPropertyListStore::ReadExtraData() {
    if (!FItems) return;
    GetAppStorage()->ReadList(GetAppStoragePath(), FItems,
                              TJvAppStorageListItemEvent(this, &TJvCustomPropertyListStore::ReadSLOItem), FItemName);
}

void TJvCustomPropertyListStore::WriteExtraData() {
    if (!FItems) return;
    GetAppStorage()->WriteList(GetAppStoragePath(), FItems, FItems->Count(),
                               TJvAppStorageListItemEvent(this, &TJvCustomPropertyListStore::WriteSLOItem),
                               TJvAppStorageListDeleteEvent(this, &TJvCustomPropertyListStore::DeleteSLOItems),
                               FItemName);
}

void TJvCustomPropertyListStore::ReadSLOItem(TJvCustomAppStorage* Sender, const String& Path, TObject*, int Index,
                                             const String& ItemName) {
    String ip = TJvCustomAppStorage::SubPath(Path, Sender->ItemNameIndexPath(ItemName, Index));
    auto readObject = [&](TObject* obj) {
        if (auto* store = dynamic_cast<TJvCustomPropertyStore*>(obj)) {
            store->SetAppStoragePath(ip);
            store->SetAppStorage(Sender);
            store->LoadProperties();
        } else if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
            Sender->ReadPersistent(ip, pers, true, true, GetCombinedIgnoreProperties());
        }
        String op = TJvCustomAppStorage::SubPath(ip, FItemsObjectName);
        return Sender->ValueStored(op) ? Sender->ReadString(op, String()) : String();
    };
    if (Index < FItems->Count()) {
        if (TObject* obj = FItems->Objects(Index))
            FItems->SetStrings(Index, readObject(obj));
        else
            FItems->SetStrings(Index, Sender->ReadString(ip, String()));
    } else if (FCreateListEntries) {
        TObject* obj = CreateItemObject();
        if (obj)
            FItems->AddObject(readObject(obj), obj);
        else
            FItems->Add(Sender->ReadString(ip, String()));
    }
}

void TJvCustomPropertyListStore::WriteSLOItem(TJvCustomAppStorage* Sender, const String& Path, TObject*, int Index,
                                              const String& ItemName) {
    String ip = TJvCustomAppStorage::SubPath(Path, Sender->ItemNameIndexPath(ItemName, Index));
    TObject* obj = FItems->Objects(Index);
    if (!obj) {
        Sender->WriteString(ip, FItems->Strings(Index));
        return;
    }
    if (auto* store = dynamic_cast<TJvCustomPropertyStore*>(obj)) {
        store->SetAppStoragePath(ip);
        store->SetAppStorage(Sender);
        store->StoreProperties();
    } else if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
        Sender->WritePersistent(ip, pers, true, GetCombinedIgnoreProperties());
    }
    if (!FItems->Strings(Index).empty())
        Sender->WriteString(TJvCustomAppStorage::SubPath(ip, FItemsObjectName), FItems->Strings(Index));
}

void TJvCustomPropertyListStore::DeleteSLOItems(TJvCustomAppStorage* Sender, const String& Path, TObject*, int First,
                                                int Last, const String& ItemName) {
    for (int i = Last; i >= First; --i)
        Sender->DeleteValue(TJvCustomAppStorage::SubPath(Path, Sender->ItemNameIndexPath(ItemName, i)));
}

T_PUBLISHED(TJvIgnorePropertiesStringList) { P.Unit(L"JvPropertyStore"); }

// Property stores through the registry storage: ignore lists, the named
// mutex (also when its last owner abandoned it) and list stores that store
// themselves when they are freed.
#include "StorageFixture.h"

#include "Forms.h"
#include "JclMime.h"
#include "JclSynch.h"
#include "JvPropertyStore.h"
#include "Variants.h"

#include <functional>
#include <memory>

using storagetest::RegistryStorageTest;

namespace {

class TTestStore : public TJvCustomPropertyStore {
    T_PUBLISHED_CLASS(TTestStore, TJvCustomPropertyStore)
public:
    using TJvCustomPropertyStore::TJvCustomPropertyStore;
    int32_t Alpha = 0;
    String Beta;
};

class TTestListStore : public TJvCustomPropertyListStore {
    T_PUBLISHED_CLASS(TTestListStore, TJvCustomPropertyListStore)
public:
    using TJvCustomPropertyListStore::TJvCustomPropertyListStore;
};

// A list of stores: each item's object a TTestStore owned by the list.
class TTestStoreListStore : public TJvCustomPropertyListStore {
    T_PUBLISHED_CLASS(TTestStoreListStore, TJvCustomPropertyListStore)
public:
    using TJvCustomPropertyListStore::TJvCustomPropertyListStore;

protected:
    TObject* CreateItemObject() override { return Create<TTestStore>(this); }
};

// A store whose settings include a variant.
class TTestVariantStore : public TJvCustomPropertyStore {
    T_PUBLISHED_CLASS(TTestVariantStore, TJvCustomPropertyStore)
public:
    using TJvCustomPropertyStore::TJvCustomPropertyStore;
    int32_t Alpha = 0;
    Variant Gamma;
};

// List stores whose item list is their own: a sorted one, or none at all.
class TSortedListStore : public TJvCustomPropertyListStore {
    T_PUBLISHED_CLASS(TSortedListStore, TJvCustomPropertyListStore)
public:
    using TJvCustomPropertyListStore::TJvCustomPropertyListStore;

protected:
    TStringList* CreateItemsList() override {
        auto* l = new TStringList;
        l->SetSorted(true);
        return l;
    }
};

class TNoListStore : public TJvCustomPropertyListStore {
    T_PUBLISHED_CLASS(TNoListStore, TJvCustomPropertyListStore)
public:
    using TJvCustomPropertyListStore::TJvCustomPropertyListStore;

protected:
    TStringList* CreateItemsList() override { return nullptr; }
};

// Frees through Free, so BeforeDestruction runs as for any component.
struct TFreeObject {
    void operator()(TObject* O) const { Free(O); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFreeObject>;

struct TEventSink {
    void Stored(TObject*) {}
};

// Takes the named mutex on a thread of its own and ends without releasing
// it, which leaves the mutex abandoned.
DWORD WINAPI AbandonMutex(LPVOID Param) {
    HANDLE m = CreateMutexW(nullptr, FALSE, static_cast<const wchar_t*>(Param));
    WaitForSingleObject(m, INFINITE);
    return 0;  // the handle stays open in the process, the ownership is abandoned
}

}  // namespace

T_PUBLISHED(TTestStore) {
    P.Prop(L"Alpha", &C::Alpha);
    P.Prop(L"Beta", &C::Beta);
}
T_PUBLISHED(TTestListStore) {}
T_PUBLISHED(TTestVariantStore) {
    P.Prop(L"Alpha", &C::Alpha);
    P.Prop(L"Gamma", &C::Gamma);
}
T_PUBLISHED(TSortedListStore) {}
T_PUBLISHED(TNoListStore) {}
T_PUBLISHED(TTestStoreListStore) {}

TEST_F(RegistryStorageTest, RemovingANameFromTheIgnoreListTakesEffect) {
    auto* store = Create<TTestStore>(nullptr);
    store->SetAppStorage(Storage);
    store->SetAppStoragePath(L"Store");
    store->SetIgnoreLastLoadTime(true);
    store->Alpha = 3;
    store->Beta = L"b";
    store->GetIgnoreProperties()->AddDelete(L"Beta", false);
    store->StoreProperties();
    EXPECT_EQ(RawDword(L"Store", L"Alpha"), 3u);
    EXPECT_EQ(Raw(L"Store", L"Beta").first, 0xFFFFFFFFu);
    EXPECT_EQ(Raw(L"Store", L"Name").first, 0xFFFFFFFFu);  // an internal ignore name

    store->GetIgnoreProperties()->AddDelete(L"Beta", true);
    store->StoreProperties();
    EXPECT_EQ(RawText(L"Store", L"Beta"), L"b");
    store->Beta.clear();
    store->LoadProperties();
    EXPECT_EQ(store->Beta, L"b");
    Free(store);
}

TEST_F(RegistryStorageTest, AnAbandonedMutexCountsAsAcquiredAndIsReleasedAfterTheStore) {
    auto* store = Create<TTestStore>(nullptr);
    store->SetAppStorage(Storage);
    store->SetAppStoragePath(L"Locked");
    store->SetIgnoreLastLoadTime(true);
    store->SetSynchronizeStoreProperties(true);
    store->Alpha = 9;
    const String name = StorageTurnName(L"TJvCustomPropertyStore.StoreProperties:", Storage->LocationName(L"Locked"));
    HANDLE t = CreateThread(nullptr, 0, &AbandonMutex, const_cast<wchar_t*>(name.c_str()), 0, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
    CloseHandle(t);

    store->StoreProperties();
    EXPECT_EQ(RawDword(L"Locked", L"Alpha"), 9u);

    // Released afterwards: another thread can take it at once.
    struct Probe {
        static DWORD WINAPI Run(LPVOID Param) {
            HANDLE m = OpenMutexW(SYNCHRONIZE, FALSE, static_cast<const wchar_t*>(Param));
            if (!m) return 2;
            DWORD r = WaitForSingleObject(m, 0);
            if (r == WAIT_OBJECT_0) ReleaseMutex(m);
            CloseHandle(m);
            return r == WAIT_OBJECT_0 ? 0 : 1;
        }
    };
    HANDLE probe = CreateThread(nullptr, 0, &Probe::Run, const_cast<wchar_t*>(name.c_str()), 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(probe, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeThread(probe, &code);
    CloseHandle(probe);
    EXPECT_EQ(code, 0u);
    Free(store);
}

// The turn is named by a hash of the place, not by the path itself: under a
// path longer than a mutex name may be (MAX_PATH characters on the system;
// Wine takes longer ones), a synchronised store still saves and loads under
// a name that fits, and one place's turn has one name in every program of
// this version.
TEST_F(RegistryStorageTest, ASynchronisedStoreUnderALongPathSavesAndLoads) {
    String path;
    for (int i = 0; i < 12; ++i) path += (i ? L"\\" : L"") + String(L"SettingsGroup_") + String(30, L'a' + i);
    ASSERT_GT((Key + L"\\" + path).size(), 2u * MAX_PATH);
    auto* store = Create<TTestStore>(nullptr);
    store->SetAppStorage(Storage);
    store->SetAppStoragePath(path);
    store->SetIgnoreLastLoadTime(true);
    store->SetSynchronizeStoreProperties(true);
    store->SetSynchronizeLoadProperties(true);
    store->Alpha = 11;
    store->Beta = L"long";
    EXPECT_NO_THROW(store->StoreProperties());
    EXPECT_EQ(RawDword(path, L"Alpha"), 11u);
    store->Alpha = 0;
    store->Beta.clear();
    EXPECT_NO_THROW(store->LoadProperties());
    EXPECT_EQ(store->Alpha, 11);
    EXPECT_EQ(store->Beta, L"long");

    // The store waits in the turn of its place, however the path is spelt:
    // another kind of object holding that name stops the store.
    const String name =
        StorageTurnName(L"TJvCustomPropertyStore.LoadStoreProperties:", Storage->LocationName(AnsiUpperCase(path)));
    EXPECT_LT(name.size(), static_cast<size_t>(MAX_PATH));
    HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(squatter, nullptr);
    TScopeExit closeSquatter([squatter] { CloseHandle(squatter); });
    EXPECT_THROW(store->StoreProperties(), EJclMutexError);
    Free(store);

    // The name is the same for a place in either build.
    EXPECT_EQ(StorageTurnName(L"T:", L"TJvAppRegistryStorage:1:SOFTWARE\\SETTINGS"), L"T:6B5F64C6CAFE71F7");
}

TEST_F(RegistryStorageTest, AListStoreWithAutoLoadStoresItsItemsWhenFreed) {
    TComponent owner(nullptr);
    auto* list = Create<TTestListStore>(&owner);
    list->SetAppStorage(Storage);
    list->SetAppStoragePath(L"List");
    list->SetIgnoreLastLoadTime(true);
    list->SetAutoLoad(true);
    list->GetItems()->Add(L"first");
    list->GetItems()->Add(L"second");
    Free(list);
    EXPECT_EQ(RawDword(L"List", L"Count"), 2u);
    EXPECT_EQ(RawText(L"List", L"Item1"), L"second");

    auto* back = Create<TTestListStore>(&owner);
    back->SetAppStorage(Storage);
    back->SetAppStoragePath(L"List");
    back->LoadProperties();
    ASSERT_EQ(back->GetCount(), 2);
    EXPECT_EQ(back->GetString(0), L"first");
    Free(back);
}

// A store with AutoLoad stores itself while its owner is freed; whatever
// fails then (its own handler, a storage that cannot write, the named
// mutex) is said through the application's
// exception handling, and the freeing and the program go on.
TEST_F(RegistryStorageTest, AStoreFailingWhileItsOwnerIsFreedIsSaidAndTheFreeingGoesOn) {
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    struct Refuser {
        void Store(TObject*) { throw Exception(L"Refused by the handler"); }
    } refuser;
    auto* unwritable = Create<TJvAppRegistryStorage>(nullptr);
    unwritable->SetRoot(L"Software\\" + String(300, L'k'));
    TScopeExit freeUnwritable([unwritable] { Free(unwritable); });
    // Another kind of object holds the mutex's name: the mutex cannot be made.
    const String mutexName =
        StorageTurnName(L"TJvCustomPropertyStore.StoreProperties:", Storage->LocationName(L"Store"));
    struct TCase {
        const char* Label;
        std::function<void(TTestStore*)> Set;
        String Said;
    };
    const TCase cases[] = {
        {"handler", [&](TTestStore* S) { S->OnBeforeStoreProperties = TNotifyEvent(&refuser, &Refuser::Store); },
         L"Refused by the handler"},
        {"storage", [&](TTestStore* S) { S->SetAppStorage(unwritable); }, L"Unable to create key '"},
        {"mutex", [](TTestStore* S) { S->SetSynchronizeStoreProperties(true); }, L"Failed to create mutex"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        HANDLE squatter = std::string(c.Label) == "mutex" ? CreateEventW(nullptr, TRUE, FALSE, mutexName.c_str()) : nullptr;
        TScopeExit closeSquatter([squatter] {
            if (squatter) CloseHandle(squatter);
        });
        auto* owner = new TComponent(nullptr);
        auto* store = Create<TTestStore>(owner);
        store->SetAppStorage(Storage);
        store->SetAppStoragePath(L"Store");
        store->SetIgnoreLastLoadTime(true);
        store->SetAutoLoad(true);
        store->Alpha = 5;
        c.Set(store);
        shown.clear();
        delete owner;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.Said), String::npos) << StringToAnsi(shown[0]);
    }
    // Nothing failing, the store is written as the owner goes.
    auto* owner = new TComponent(nullptr);
    auto* store = Create<TTestStore>(owner);
    store->SetAppStorage(Storage);
    store->SetAppStoragePath(L"Store");
    store->SetIgnoreLastLoadTime(true);
    store->SetAutoLoad(true);
    store->Alpha = 7;
    shown.clear();
    delete owner;
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(RawDword(L"Store", L"Alpha"), 7u);
}

// A store with AutoLoad loads itself as its form is read; a load that fails
// (its own handler, the named mutex) is said through the application's
// exception handling, the store keeps its values and the form opens.
TEST_F(RegistryStorageTest, AStoreFailingAsItsFormIsReadIsSaidAndTheFormOpens) {
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    struct Refuser {
        void Load(TObject*) { throw Exception(L"Refused by the handler"); }
    } refuser;
    const String mutexName = StorageTurnName(L"TJvCustomPropertyStore.LoadProperties:", Storage->LocationName(L"Store"));
    for (bool mutex : {false, true}) {
        SCOPED_TRACE(mutex ? "mutex" : "handler");
        HANDLE squatter = mutex ? CreateEventW(nullptr, TRUE, FALSE, mutexName.c_str()) : nullptr;
        TScopeExit closeSquatter([squatter] {
            if (squatter) CloseHandle(squatter);
        });
        TComponent owner(nullptr);
        auto* store = Create<TTestStore>(&owner);
        store->SetAppStorage(Storage);
        store->SetAppStoragePath(L"Store");
        store->SetAutoLoad(true);
        store->Alpha = 4;
        if (mutex)
            store->SetSynchronizeLoadProperties(true);
        else
            store->OnBeforeLoadProperties = TNotifyEvent(&refuser, &Refuser::Load);
        shown.clear();
        store->Loading();
        EXPECT_NO_THROW(store->Loaded());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(mutex ? L"Failed to create mutex" : L"Refused by the handler"), String::npos);
        EXPECT_EQ(store->Alpha, 4);
        store->SetAutoLoad(false);
    }
}

TEST(JvPropertyStoreNames, EditorNames) {
    TTestStore s(nullptr);
    EXPECT_EQ(s.EditIntf_TranslatePropertyName(L"my_value"), L"my value");
    EXPECT_EQ(s.EditIntf_TranslatePropertyName(L"Value2"), L"Value 2");
    EXPECT_EQ(s.EditIntf_TranslatePropertyName(L"AppStoragePath"), L"App Storage Path");
}

TEST(JvPropertyStoreEditing, AStoreAnswersAnEditorThroughItsInterface) {
    TTestStore store(nullptr);
    IJvPropertyEditorHandler* editor = nullptr;
    ASSERT_TRUE(Supports(static_cast<TObject*>(&store), &editor));
    EXPECT_TRUE(editor->EditIntf_DisplayProperty(L"Alpha"));
    EXPECT_FALSE(editor->EditIntf_DisplayProperty(L"AppStoragePath")) << "an internal ignore name";
    EXPECT_EQ(editor->EditIntf_TranslatePropertyName(L"AppStoragePath"), L"App Storage Path");
    EXPECT_EQ(editor->EditIntf_GetObjectHint(), L"");
    EXPECT_EQ(editor->EditIntf_GetPropertyHint(L"Alpha"), L"");
    EXPECT_EQ(editor->EditIntf_GetVisibleObjectName(), L"");
    EXPECT_TRUE(editor->EditIntf_IsPropertySimple(L"")) << "only simple values";
    EXPECT_FALSE(Supports<IJvPropertyListEditorHandler>(static_cast<TObject*>(&store))) << "not a list";
}

TEST(JvPropertyStoreEditing, AListStoreIsEditedThroughItsListInterface) {
    RegisterComponentClass<TTestStore>();  // a clone is made by class
    TOwned<TTestStoreListStore> made(Create<TTestStoreListStore>(nullptr));
    TTestStoreListStore& list = *made;
    list.SetItemName(L"Unit");
    IJvPropertyListEditorHandler* items = nullptr;
    ASSERT_TRUE(Supports(static_cast<TObject*>(&list), &items));
    EXPECT_EQ(items->ListObjectCount(), 0);

    auto* first = dynamic_cast<TTestStore*>(items->ListCreateObject());
    ASSERT_NE(first, nullptr);
    first->Alpha = 7;
    ASSERT_NE(items->ListCreateObject(), nullptr);
    list.SetString(1, L"B");
    list.SetString(0, L"C");
    auto* copy = dynamic_cast<TTestStore*>(items->ListCloneObject(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Alpha, 7);
    ASSERT_EQ(items->ListObjectCount(), 3);
    EXPECT_EQ(list.GetString(2), L"New Unit");
    EXPECT_EQ(items->ListIndexOfObject(copy), 2);
    EXPECT_EQ(items->ListObjectAt(3), nullptr);
    EXPECT_EQ(items->ListCloneObject(-1), nullptr);

    items->ListMoveObject(2, 0);
    EXPECT_EQ(items->ListObjectAt(0), copy);
    items->ListMoveObject(0, 9);  // out of range: nothing
    EXPECT_EQ(items->ListObjectAt(0), copy);

    items->ListSortObjects(true);
    EXPECT_EQ(list.GetString(0), L"B");
    EXPECT_EQ(list.GetString(2), L"New Unit");
    items->ListSortObjects(false);
    EXPECT_EQ(list.GetString(0), L"New Unit");
    EXPECT_EQ(list.GetString(2), L"B");

    items->ListDeleteObject(0);
    EXPECT_EQ(items->ListObjectCount(), 2);
    EXPECT_EQ(items->ListIndexOfObject(copy), -1);
    items->ListDeleteObject(5);  // out of range: nothing
    EXPECT_EQ(items->ListObjectCount(), 2);
}

// Only a descendant's published properties are settings: the store's own
// path, flags and events, and a list store's item naming, are neither
// stored, read back, counted nor copied by Assign and Clone; a variant is.
TEST_F(RegistryStorageTest, OnlyADescendantsPublishedPropertiesAreSettings) {
    RegisterComponentClass<TTestVariantStore>();  // a clone is made by class
    TOwned<TTestVariantStore> source(Create<TTestVariantStore>(nullptr));
    EXPECT_EQ(source->GetPropertyCount(), 4) << "Name, Tag, Alpha, Gamma";
    source->Alpha = 3;
    source->Gamma = Variant(L"v");
    source->SetReadOnly(true);
    source->SetIgnoreLastLoadTime(true);
    source->SetAppStoragePath(L"Source");
    TEventSink sink;
    source->OnAfterStoreProperties = TNotifyEvent(&sink, &TEventSink::Stored);

    TOwned<TTestVariantStore> target(Create<TTestVariantStore>(nullptr));
    target->Assign(source.get());
    EXPECT_EQ(target->Alpha, 3);
    EXPECT_EQ(VarToStr(target->Gamma), L"v");
    EXPECT_FALSE(target->GetReadOnly());
    EXPECT_FALSE(target->GetIgnoreLastLoadTime());
    EXPECT_EQ(target->GetAppStoragePath(), L"");
    EXPECT_FALSE(target->OnAfterStoreProperties);
    TOwned<TJvCustomPropertyStore> clone(source->Clone(nullptr));
    auto* copy = dynamic_cast<TTestVariantStore*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(VarToStr(copy->Gamma), L"v");
    EXPECT_FALSE(copy->GetReadOnly());

    TOwned<TTestListStore> list(Create<TTestListStore>(nullptr));
    list->SetAppStorage(Storage);
    list->SetAppStoragePath(L"List");
    list->SetIgnoreLastLoadTime(true);
    list->SetItemsObjectName(L"Caption");
    list->GetItems()->Add(L"first");
    list->StoreProperties();
    EXPECT_EQ(RawText(L"List", L"Item0"), L"first");
    for (const wchar_t* own : {L"ItemsObjectName", L"ItemName", L"Enabled", L"ReadOnly", L"AutoLoad"})
        EXPECT_EQ(Raw(L"List", own).first, 0xFFFFFFFFu) << "stored: " << StringToAnsi(own);
    Storage->WriteString(L"List\\ItemsObjectName", L"Other");
    list->LoadProperties();
    EXPECT_EQ(list->GetItemsObjectName(), L"Caption");
}

// The item list is made by the class's CreateItemsList once the store is
// made; a list store without one has no items to read or write.
TEST_F(RegistryStorageTest, TheItemListIsTheDescendantsOwn) {
    TOwned<TSortedListStore> sorted(Create<TSortedListStore>(nullptr));
    EXPECT_TRUE(sorted->GetSorted());
    sorted->GetItems()->Add(L"b");
    sorted->GetItems()->Add(L"a");
    EXPECT_EQ(sorted->GetString(0), L"a");

    TOwned<TNoListStore> none(Create<TNoListStore>(nullptr));
    EXPECT_EQ(none->GetCount(), -1);
    EXPECT_EQ(none->ListObjectAt(0), nullptr);
    EXPECT_THROW(none->GetString(0), EStringListError);
    none->SetAppStorage(Storage);
    none->SetAppStoragePath(L"None");
    none->SetIgnoreLastLoadTime(true);
    none->StoreProperties();
    none->LoadProperties();
    EXPECT_EQ(Raw(L"None", L"Count").first, 0xFFFFFFFFu);
}

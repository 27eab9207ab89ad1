// Property stores: components whose own published properties are settings.
// A store saves itself through an application storage below a path and
// reads itself back, optionally when it is loaded and destroyed, optionally
// in a turn (a named mutex) shared by every process that uses the same place, and
// may hold nested stores and lists of stores or other persistent objects.
#pragma once

#include "JvAppStorage.h"

// The names a user excludes from storing; sorted, without duplicates.
class TJvIgnorePropertiesStringList : public TStringList {
    T_PUBLISHED_CLASS(TJvIgnorePropertiesStringList, TStringList)
public:
    TJvIgnorePropertiesStringList();
    // Removes the name (Delete true) or adds it when absent.
    void AddDelete(const String& AName, bool Delete);
};

// Sorted names of its own for lookup, plus references to other lists whose
// entries it presents as one list.
class TCombinedStrings : public TStringList {
    T_CLASS(TCombinedStrings, TStringList)
public:
    TCombinedStrings();
    void AddStrings(TStrings* Strings) override;
    // The number of entries of the referenced lists together.
    int32_t GetCount() const override;
    String Get(int32_t Index) const override;
    TObject* GetObject(int32_t Index) const override;
    void Clear() override;
    void Delete(int32_t) override {}
    void Insert(int32_t, const String&) override {}
    int32_t IndexOf(const String& S) const override;
    // The entries of the referenced lists, as one name lookup sees them.
    bool Contains(const String& S) const;

private:
    std::vector<TStrings*> FLists;
};

// What a property editor asks of the object it shows: the name to show, how
// a property's name reads, which properties to show and with what hints, and
// whether a property can be edited in place (a simple value).
class IJvPropertyEditorHandler : public IInterface {
public:
    virtual String EditIntf_GetVisibleObjectName() = 0;
    virtual String EditIntf_TranslatePropertyName(const String& PropertyName) = 0;
    virtual bool EditIntf_DisplayProperty(const String& PropertyName) = 0;
    virtual String EditIntf_GetObjectHint() = 0;
    virtual String EditIntf_GetPropertyHint(const String& PropertyName) = 0;
    virtual bool EditIntf_IsPropertySimple(const String& PropertyName) = 0;
};

// What a property editor asks of an object that holds a list of objects it
// edits one by one: count and reach them, make, clone, move, sort and delete
// them.
class IJvPropertyListEditorHandler : public IInterface {
public:
    virtual int ListObjectCount() const = 0;
    virtual TPersistent* ListObjectAt(int Index) const = 0;
    virtual TPersistent* ListCloneObject(int Index) = 0;
    virtual TPersistent* ListCreateObject() = 0;
    virtual int ListIndexOfObject(TPersistent* AObject) const = 0;
    virtual void ListMoveObject(int FromIndex, int ToIndex) = 0;
    virtual void ListSortObjects(bool Ascending) = 0;
    virtual void ListDeleteObject(int Index) = 0;
};

// The store's own settings (path, storage, flags, events) are public, not
// published: the published properties are a descendant's settings, and only
// those are stored, counted and copied.
class TJvCustomPropertyStore : public TJvComponent, public IJvPropertyEditorHandler {
    T_CLASS(TJvCustomPropertyStore, TJvComponent)
public:
    explicit TJvCustomPropertyStore(TComponent* AOwner);
    ~TJvCustomPropertyStore() override;
    void BeforeDestruction() override;
    void Loaded() override;
    void Assign(TPersistent* Source) override;

    virtual void StoreProperties();
    virtual void LoadProperties();
    virtual void Clear() {}
    virtual bool StorePropertiesNow() { return true; }
    virtual String TranslatePropertyName(const String& AName) { return AName; }
    virtual TJvCustomPropertyStore* Clone(TComponent* AOwner);
    virtual bool ValidateData();
    bool IgnoreProperty(const String& Name) const;

    // The editor interface (IJvPropertyEditorHandler).
    String EditIntf_GetVisibleObjectName() override { return String(); }
    String EditIntf_TranslatePropertyName(const String& PropertyName) override;
    bool EditIntf_DisplayProperty(const String& PropertyName) override { return !IgnoreProperty(PropertyName); }
    String EditIntf_GetObjectHint() override { return String(); }
    String EditIntf_GetPropertyHint(const String&) override { return String(); }
    bool EditIntf_IsPropertySimple(const String& PropertyName) override;

    const String& GetAppStoragePath() const { return FAppStoragePath; }
    virtual void SetAppStoragePath(const String& Value);
    TJvCustomAppStorage* GetAppStorage() const { return FAppStorage; }
    virtual void SetAppStorage(TJvCustomAppStorage* Value);
    bool GetAutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool GetDeleteBeforeStore() const { return FDeleteBeforeStore; }
    void SetDeleteBeforeStore(bool Value) { FDeleteBeforeStore = Value; }
    bool GetClearBeforeLoad() const { return FClearBeforeLoad; }
    void SetClearBeforeLoad(bool Value) { FClearBeforeLoad = Value; }
    bool GetIgnoreLastLoadTime() const { return FIgnoreLastLoadTime; }
    void SetIgnoreLastLoadTime(bool Value) { FIgnoreLastLoadTime = Value; }
    TJvIgnorePropertiesStringList* GetIgnoreProperties() const { return FIgnoreProperties; }
    void SetIgnoreProperties(TJvIgnorePropertiesStringList* Value);
    bool GetSynchronizeStoreProperties() const { return FSynchronizeStoreProperties; }
    void SetSynchronizeStoreProperties(bool Value) { FSynchronizeStoreProperties = Value; }
    bool GetSynchronizeLoadProperties() const { return FSynchronizeLoadProperties; }
    void SetSynchronizeLoadProperties(bool Value) { FSynchronizeLoadProperties = Value; }
    // Rebuilt from the internal and the user ignore names on every call.
    TStrings* GetCombinedIgnoreProperties();
    int GetPropertyCount() const;
    TDateTime GetLastLoadTime() const { return FLastLoadTime; }

    TNotifyEvent OnBeforeLoadProperties;
    TNotifyEvent OnAfterLoadProperties;
    TNotifyEvent OnBeforeStoreProperties;
    TNotifyEvent OnAfterStoreProperties;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void CopyPublishedProperties(TPersistent* Source, TPersistent* Destination);
    virtual void UpdateSubStorePaths(const String& OldPath);
    virtual void ReadExtraData() {}
    virtual void WriteExtraData() {}
    TStringList* InternalIgnoreProperties() const { return FIntIgnoreProperties; }
    // The published, not ignored properties that hold a property store.
    std::vector<std::pair<String, TJvCustomPropertyStore*>> SubStores() const;

private:
    void DoLoadProperties();
    void DoStoreProperties();
    TDateTime StoredSaveTime();
    // Runs Body in the turn of Prefix on this store's place.
    template <class F>
    void Synchronized(const String& OwnPrefix, bool Both, F Body);

    String FAppStoragePath;
    TJvCustomAppStorage* FAppStorage = nullptr;
    bool FEnabled = true;
    bool FReadOnly = false;
    bool FDeleteBeforeStore = false;
    bool FClearBeforeLoad = false;
    TStringList* FIntIgnoreProperties;
    TJvIgnorePropertiesStringList* FIgnoreProperties;
    bool FAutoLoad = false;
    TDateTime FLastLoadTime;
    bool FIgnoreLastLoadTime = false;
    TCombinedStrings* FCombinedIgnoreProperties;
    bool FSynchronizeStoreProperties = false;
    bool FSynchronizeLoadProperties = false;
};

// Items: texts, each with an optional object (made by a descendant's
// CreateItemObject). The item list itself comes from CreateItemsList, after
// construction; without one (a descendant may make none) Count is -1 and no
// items are read or written.
class TJvCustomPropertyListStore : public TJvCustomPropertyStore, public IJvPropertyListEditorHandler {
    T_CLASS(TJvCustomPropertyListStore, TJvCustomPropertyStore)
public:
    explicit TJvCustomPropertyListStore(TComponent* AOwner);
    ~TJvCustomPropertyListStore() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    void Clear() override;
    bool ValidateData() override;
    TObject* CreateAddObject(const String& AName);
    virtual TObject* CreateNewItem();
    TStringList* GetItems() const { return FItems; }
    int GetCount() const { return FItems ? FItems->Count() : -1; }
    // Those of Items; without an item list every index is out of bounds.
    String GetString(int Index) const { return ItemList(Index).Strings(Index); }
    TObject* GetObject(int Index) const { return ItemList(Index).Objects(Index); }
    void SetString(int Index, const String& Value) { ItemList(Index).SetStrings(Index, Value); }
    void SetObject(int Index, TObject* Value) { ItemList(Index).SetObjects(Index, Value); }
    int IndexOf(const String& S) const { return FItems ? FItems->IndexOf(S) : -1; }
    int IndexOfObject(TObject* O) const { return FItems ? FItems->IndexOfObject(O) : -1; }
    bool GetFreeObjects() const { return FFreeObjects; }
    void SetFreeObjects(bool Value) { FFreeObjects = Value; }
    bool GetCreateListEntries() const { return FCreateListEntries; }
    void SetCreateListEntries(bool Value) { FCreateListEntries = Value; }
    const String& GetItemName() const { return FItemName; }
    void SetItemName(const String& Value) { FItemName = Value; }
    const String& GetItemsObjectName() const { return FItemsObjectName; }
    void SetItemsObjectName(const String& Value) { FItemsObjectName = Value; }
    bool GetSorted() const { return FItems && FItems->Sorted(); }
    void SetSorted(bool Value) {
        if (FItems) FItems->SetSorted(Value);
    }

    // List editing (IJvPropertyListEditorHandler).
    int ListObjectCount() const override { return GetCount(); }
    TPersistent* ListObjectAt(int Index) const override;
    TPersistent* ListCloneObject(int Index) override;
    TPersistent* ListCreateObject() override { return dynamic_cast<TPersistent*>(CreateNewItem()); }
    int ListIndexOfObject(TPersistent* AObject) const override { return FItems ? FItems->IndexOfObject(AObject) : -1; }
    void ListMoveObject(int FromIndex, int ToIndex) override;
    void ListSortObjects(bool Ascending) override;
    void ListDeleteObject(int Index) override;

protected:
    // The item list (a plain string list here).
    virtual TStringList* CreateItemsList() { return new TStringList; }
    // Descendants make the item object; none here.
    virtual TObject* CreateItemObject() { return nullptr; }
    void ReadExtraData() override;
    void WriteExtraData() override;

private:
    TStringList& ItemList(int Index) const;
    void ReadSLOItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                     const String& ItemName);
    void WriteSLOItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                      const String& ItemName);
    void DeleteSLOItems(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int First, int Last,
                        const String& ItemName);

    TStringList* FItems = nullptr;
    bool FFreeObjects = true;
    bool FCreateListEntries = true;
    String FItemName = L"Item";
    String FItemsObjectName = L"ItemName";
};

// The application storage: a tree of folders and typed values addressed by
// backslash-separated paths, written and read with defaults through one
// options object, on top of a back end (the registry, JvAppRegistryStorage).
//
// Three layers: the public operations resolve a path (another storage may
// take over a path prefix) and skip writes to a read-only storage; the
// option layer (the *WithOptions operations) applies the options, the
// missing-value and conversion-error rules and the value encryption hooks;
// the back-end layer (the *Value operations) stores raw typed values.
//
// Lists are a value "Count" and items "Item0", "Item1", ... below the list's
// path; objects are folders holding their published properties.
#pragma once

#include "JvComponent.h"
#include "JvTranslateString.h"
#include "Lists.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

T_EXCEPTION(EJvAppStorageError, EJvException);

class TJvCustomAppStorage;
class TJvAppSubStorages;

// The record of the date-time type (a double), so that stored properties of
// that type are written as date-times.
PTypeInfo TypeInfoTDateTime();

// Extended precision float: the x87 80-bit value, stored as its 10 bytes.
using Extended = long double;

// ---------------------------------------------------------------------------
// Options

class TJvCustomAppStorageOptions : public TPersistent {
    T_PUBLISHED_CLASS(TJvCustomAppStorageOptions, TPersistent)
public:
    TJvCustomAppStorageOptions();
    void Assign(TPersistent* Source) override;

    String DefaultTrueString() const;
    String DefaultFalseString() const;
    bool IsValueTrueString(const String& Value) const { return IsValueListString(Value, FBooleanStringTrueValues); }
    bool IsValueFalseString(const String& Value) const { return IsValueListString(Value, FBooleanStringFalseValues); }

    bool GetBooleanAsString() const { return FBooleanAsString; }
    virtual void SetBooleanAsString(bool Value);
    const String& GetBooleanStringTrueValues() const { return FBooleanStringTrueValues; }
    virtual void SetBooleanStringTrueValues(const String& Value);
    const String& GetBooleanStringFalseValues() const { return FBooleanStringFalseValues; }
    virtual void SetBooleanStringFalseValues(const String& Value);
    bool GetEnumerationAsString() const { return FEnumAsStr; }
    virtual void SetEnumerationAsString(bool Value) { FEnumAsStr = Value; }
    bool GetTypedIntegerAsString() const { return FIntAsStr; }
    virtual void SetTypedIntegerAsString(bool Value) { FIntAsStr = Value; }
    bool GetSetAsString() const { return FSetAsStr; }
    virtual void SetSetAsString(bool Value) { FSetAsStr = Value; }
    bool GetDateTimeAsString() const { return FDateTimeAsString; }
    virtual void SetDateTimeAsString(bool Value) { FDateTimeAsString = Value; }
    bool GetFloatAsString() const { return FFloatAsString; }
    virtual void SetFloatAsString(bool Value) { FFloatAsString = Value; }
    bool GetDefaultIfReadConvertError() const { return FDefaultIfReadConvertError; }
    virtual void SetDefaultIfReadConvertError(bool Value) { FDefaultIfReadConvertError = Value; }
    bool GetDefaultIfValueNotExists() const { return FDefaultIfValueNotExists; }
    virtual void SetDefaultIfValueNotExists(bool Value) { FDefaultIfValueNotExists = Value; }
    bool GetStoreDefaultValues() const { return FStoreDefaultValues; }
    virtual void SetStoreDefaultValues(bool Value) { FStoreDefaultValues = Value; }
    bool GetStoreStringListAsSingleString() const { return FStoreStringListAsSingleString; }
    virtual void SetStoreStringListAsSingleString(bool Value) { FStoreStringListAsSingleString = Value; }
    bool GetUseOldItemNameFormat() const { return FUseOldItemNameFormat; }
    virtual void SetUseOldItemNameFormat(bool Value) { FUseOldItemNameFormat = Value; }
    bool GetUseTranslateStringEngineDateTimeFormats() const { return FUseTranslateStringEngineDateTimeFormats; }
    void SetUseTranslateStringEngineDateTimeFormats(bool Value) { FUseTranslateStringEngineDateTimeFormats = Value; }

protected:
    virtual bool IsValueListString(const String& Value, const String& List) const;

private:
    bool FBooleanAsString = true;
    String FBooleanStringTrueValues;
    String FBooleanStringFalseValues;
    bool FEnumAsStr = true;
    bool FIntAsStr = true;
    bool FSetAsStr = false;
    bool FDateTimeAsString = true;
    bool FFloatAsString = false;
    bool FDefaultIfReadConvertError = false;
    bool FDefaultIfValueNotExists = true;
    bool FStoreDefaultValues = true;
    bool FStoreStringListAsSingleString = false;
    bool FUseOldItemNameFormat = true;
    bool FUseTranslateStringEngineDateTimeFormats = false;
};

class TJvAppStorageOptions : public TJvCustomAppStorageOptions {
    T_PUBLISHED_CLASS(TJvAppStorageOptions, TJvCustomAppStorageOptions)
};

// ---------------------------------------------------------------------------
// Events and handler interfaces

using TJvAppStoragePropTranslateEvent =
    Delegate<void(TJvCustomAppStorage* Sender, TPersistent* Instance, String& Name, bool Reading)>;
using TJvAppStorageCryptEvent = Delegate<void(String& Value)>;
using TJvAppStorageErrorEvent = Delegate<void(TObject* Sender, const String& Value)>;
using TJvAppStorageListItemEvent = Delegate<void(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                 int Index, const String& ItemName)>;
using TJvAppStorageListDeleteEvent = Delegate<void(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                   int First, int Last, const String& ItemName)>;
using TJvAppStorageObjectListItemCreateEvent =
    Delegate<TPersistent*(TJvCustomAppStorage* Sender, const String& Path, int Index)>;

T_EVENT_INFO(TJvAppStoragePropTranslateEvent,
             L"Sender: TJvCustomAppStorage; Instance: TPersistent; var Name: string; const Reading: Boolean")
T_EVENT_INFO(TJvAppStorageCryptEvent, L"var Value: string")
T_EVENT_INFO(TJvAppStorageErrorEvent, L"Sender: TObject; const Value: string")

// An object that stores its own data.
class IJvStorageDataHandler : public virtual IInterface {
public:
    static constexpr GUID IID = {0xE3754817, 0x49A3, 0x4612, {0xA2, 0x28, 0x5D, 0x44, 0xA0, 0x88, 0x68, 0x1D}};
    virtual void ReadFromStorage(TJvCustomAppStorage* Storage, const String& BasePath) = 0;
    virtual void WriteToStorage(TJvCustomAppStorage* Storage, const String& BasePath) = 0;
};
// With IJvStorageDataHandler: the published properties are stored as well.
class IJvStorageWithPublishedProps : public virtual IInterface {
public:
    static constexpr GUID IID = {0x0211AEF7, 0xCCE9, 0x4F13, {0xB3, 0xCE, 0x28, 0x72, 0x51, 0xC8, 0x91, 0x82}};
};

enum TJvAppStorageEnumOption { aeoFolders, aeoValues, aeoReportListAsValue, aeoReportRelative, aeoRecursive };
using TJvAppStorageEnumOptions = TSet<TJvAppStorageEnumOption>;

// ---------------------------------------------------------------------------
// Sub-storages: another storage that takes over a path prefix.

class TJvAppSubStorage : public TCollectionItem {
    T_PUBLISHED_CLASS(TJvAppSubStorage, TCollectionItem)
public:
    explicit TJvAppSubStorage(TCollection* Collection) : TCollectionItem(Collection) {}
    ~TJvAppSubStorage() override;
    String GetDisplayName() const override;
    TJvCustomAppStorage* OwnerStore() const;
    const String& GetRootPath() const { return FRootPath; }
    void SetRootPath(const String& Value);
    TJvCustomAppStorage* GetAppStorage() const { return FAppStorage; }
    void SetAppStorage(TJvCustomAppStorage* Value);

private:
    String FRootPath;
    TJvCustomAppStorage* FAppStorage = nullptr;
};

class TJvAppSubStorages : public TOwnedCollection {
    T_PUBLISHED_CLASS(TJvAppSubStorages, TOwnedCollection)
public:
    explicit TJvAppSubStorages(TJvCustomAppStorage* AOwner);
    TJvCustomAppStorage* AppStorage() const;
    TJvAppSubStorage* GetItem(int I) const { return static_cast<TJvAppSubStorage*>(TCollection::GetItem(I)); }
    void SetItem(int I, TJvAppSubStorage* Value) { TCollection::SetItem(I, Value); }
    TJvAppSubStorage* Add(const String& RootPath, TJvCustomAppStorage* AppStorage);
    void Delete(int Index) { TCollection::Delete(Index); }
    void Delete(const String& RootPath, bool IncludeSubPaths);
    void Delete(TJvCustomAppStorage* AppStorage);
    TJvAppSubStorage* MatchFor(const String& APath, int IgnoreIndex = -1) const;
    bool CheckUniqueBase(const String& APath, int IgnoreIndex) const;

private:
    TJvCustomAppStorage* FStorage;
};

// ---------------------------------------------------------------------------
// Property engines: plug-ins that store class properties of their own kinds
// (none is registered in this system).

class TJvAppStoragePropertyBaseEngine : public TObject {
    T_CLASS(TJvAppStoragePropertyBaseEngine, TObject)
public:
    TJvAppStoragePropertyBaseEngine() = default;
    virtual bool Supports(TObject* AObject, TObject* AProperty);
    virtual void ReadProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject* AObject,
                              TObject* AProperty, bool Recursive, bool ClearFirst, TStrings* IgnoreProperties);
    virtual void WriteProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject* AObject,
                               TObject* AProperty, bool Recursive, TStrings* IgnoreProperties);
};

// An engine class: the list makes its one instance through it.
using TJvAppStoragePropertyEngineClass = TClassRef<TJvAppStoragePropertyBaseEngine>;

template <class T>
TJvAppStoragePropertyEngineClass PropertyEngineClass() {
    return ClassRefOf<TJvAppStoragePropertyBaseEngine, T>();
}

// Owns its engines; asked in the order they were registered.
class TJvAppStoragePropertyEngineList : public TList {
    T_CLASS(TJvAppStoragePropertyEngineList, TList)
public:
    ~TJvAppStoragePropertyEngineList() override;
    void RegisterEngine(TJvAppStoragePropertyEngineClass AEngineClass);
    void UnregisterEngine(TJvAppStoragePropertyEngineClass AEngineClass);
    TJvAppStoragePropertyBaseEngine* GetEngine(TObject* AObject, TObject* AProperty) const;
    bool ReadProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject* AObject, TObject* AProperty,
                      bool Recursive, bool ClearFirst, TStrings* IgnoreProperties);
    bool WriteProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject* AObject, TObject* AProperty,
                       bool Recursive, TStrings* IgnoreProperties);

private:
    TJvAppStoragePropertyBaseEngine* Engine(int32_t Index) const {
        return static_cast<TJvAppStoragePropertyBaseEngine*>(Get(Index));
    }
};

// The process's engine list: made on first request and freed at program
// end; null once it has been freed (it is never made again).
TJvAppStoragePropertyEngineList* RegisteredAppStoragePropertyEngineList();

// ---------------------------------------------------------------------------
// The storage

// A copy of what is stored below a path, taken before a list is rewritten so
// that a failed write can put the old list back.
class TJvAppStorageSnapshot {
public:
    virtual ~TJvAppStorageSnapshot() = default;
};

class TJvCustomAppStorage : public TJvComponent {
    T_PUBLISHED_CLASS(TJvCustomAppStorage, TJvComponent)
public:
    explicit TJvCustomAppStorage(TComponent* AOwner);
    ~TJvCustomAppStorage() override;
    void BeforeDestruction() override;
    void Loaded() override;

    // Paths.
    static String NormalizePathSegments(std::initializer_list<String> Parts);
    static String NormalizePathSegments(const std::vector<String>& Parts);
    static String ConcatPaths(std::initializer_list<String> Paths) { return NormalizePathSegments(Paths); }
    // Name below Path, kept absolute (a leading backslash) when Path is: a
    // resolved path handed on to another operation must not have the
    // current path put in front of it a second time.
    static String SubPath(const String& Path, const String& Name);
    void ResolvePath(const String& InPath, TJvCustomAppStorage*& TargetStore, String& TargetPath);
    String AbsolutePath(const String& Path) const;
    // Names the place where Path is kept (sub-storages resolved), the same
    // in every program that keeps something there: programs that store one
    // whole below it take their turns by this name.
    String LocationName(const String& Path);
    virtual void SplitValuePath(const String& Path, String& Key, String& ValueName) const;

    bool IsFolder(const String& Path, bool ListIsValue = true);
    bool PathExists(const String& Path);
    bool ValueStored(const String& Path);
    bool ListStored(const String& Path, const String& ItemName = L"Item");
    void DeleteValue(const String& Path);
    void DeleteSubTree(const String& Path);

    // Typed values.
    int32_t ReadInteger(const String& Path, int32_t Default = 0);
    void WriteInteger(const String& Path, int32_t Value);
    Extended ReadFloat(const String& Path, Extended Default = 0);
    void WriteFloat(const String& Path, Extended Value);
    String ReadString(const String& Path, const String& Default = String());
    void WriteString(const String& Path, const String& Value);
    String ReadWideString(const String& Path, const String& Default = String());
    void WriteWideString(const String& Path, const String& Value);
    int ReadBinary(const String& Path, void* Buf, int BufSize);
    void WriteBinary(const String& Path, const void* Buf, int BufSize);
    TDateTime ReadDateTime(const String& Path, TDateTime Default);
    void WriteDateTime(const String& Path, TDateTime Value);
    bool ReadBoolean(const String& Path, bool Default);
    void WriteBoolean(const String& Path, bool Value);
    // Default and Value point at a variable of the described type.
    void ReadEnumeration(const String& Path, PTypeInfo TypeInfo, const void* Default, void* Value);
    void WriteEnumeration(const String& Path, PTypeInfo TypeInfo, const void* Value);
    void ReadSet(const String& Path, PTypeInfo ATypeInfo, const void* Default, void* Value);
    void WriteSet(const String& Path, PTypeInfo ATypeInfo, const void* Value);

    // Lists, collections, objects.
    int ReadList(const String& Path, TObject* List, TJvAppStorageListItemEvent OnReadItem,
                 const String& ItemName = L"Item");
    void WriteList(const String& Path, TObject* List, int ItemCount, TJvAppStorageListItemEvent OnWriteItem,
                   TJvAppStorageListDeleteEvent OnDeleteItems = nullptr, const String& ItemName = L"Item");
    int ReadStringList(const String& Path, TStrings* SL, bool ClearFirst = true, const String& ItemName = L"Item");
    void WriteStringList(const String& Path, TStrings* SL, const String& ItemName = L"Item");
    int ReadWideStringList(const String& Path, TStrings* SL, bool ClearFirst = true, const String& ItemName = L"Item");
    void WriteWideStringList(const String& Path, TStrings* SL, const String& ItemName = L"Item");
    int ReadObjectList(const String& Path, TList* List, bool ClearFirst = true, const String& ItemName = L"Item");
    int ReadObjectList(const String& Path, TList* List, TJvAppStorageObjectListItemCreateEvent ItemCreator,
                       bool ClearFirst = true, const String& ItemName = L"Item");
    void WriteObjectList(const String& Path, TList* List, const String& ItemName = L"Item");
    int ReadStringObjectList(const String& Path, TStrings* SL, bool ClearFirst = true,
                             const String& ItemName = L"Item");
    int ReadStringObjectList(const String& Path, TStrings* SL, TJvAppStorageObjectListItemCreateEvent ItemCreator,
                             bool ClearFirst = true, const String& ItemName = L"Item");
    void WriteStringObjectList(const String& Path, TStrings* SL, const String& ItemName = L"Item");
    int ReadCollection(const String& Path, TCollection* List, bool ClearFirst = true,
                       const String& ItemName = L"Item");
    void WriteCollection(const String& Path, TCollection* List, const String& ItemName = L"Item");
    void ReadProperty(const String& Path, TPersistent* PersObj, const String& PropName, bool Recursive,
                      bool ClearFirst, TStrings* IgnoreProperties = nullptr);
    void WriteProperty(const String& Path, TPersistent* PersObj, const String& PropName, bool Recursive,
                       TStrings* IgnoreProperties = nullptr);
    void ReadPersistent(const String& Path, TPersistent* PersObj, bool Recursive = true, bool ClearFirst = true,
                        TStrings* IgnoreProperties = nullptr);
    void WritePersistent(const String& Path, TPersistent* PersObj, bool Recursive = true,
                         TStrings* IgnoreProperties = nullptr);
    virtual String ItemNameIndexPath(const String& ItemName, int Index) const;
    void GetStoredValues(const String& Path, TStrings* Strings, TJvAppStorageEnumOptions Options);

    void CheckDeletePathByVersion(const String& Path, int32_t VersionNumber, bool DeleteIfNotEqual,
                                  bool WriteVersionNumber, const String& VersionName = L"Version");
    String TranslatePropertyName(TPersistent* Instance, const String& AName, bool Reading);

    void EnablePropertyValueCrypt() { ++FCryptEnabledStatus; }
    void DisablePropertyValueCrypt() { --FCryptEnabledStatus; }
    bool IsPropertyValueCryptEnabled() const { return FCryptEnabledStatus > 0; }

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount != 0; }
    virtual void Flush() {}
    virtual void Reload() {}
    void FlushIfNeeded();
    void ReloadIfNeeded();
    virtual bool FlushNeeded() const { return FAutoFlush && !IsUpdating(); }
    virtual bool ReloadNeeded() const { return FAutoReload && !IsUpdating(); }

    // Properties.
    TJvCustomAppStorageOptions* GetStorageOptions() const { return FStorageOptions; }
    void SetStorageOptions(TJvCustomAppStorageOptions* Value);
    TJvTranslateString* GetTranslateStringEngine() const { return FTranslateStringEngine; }
    void SetTranslateStringEngine(TJvTranslateString* Value);
    TJvTranslateString* ActiveTranslateStringEngine() const;
    const String& GetPath() const { return FCurPath; }
    void SetPath(const String& Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool GetAutoFlush() const { return FAutoFlush; }
    void SetAutoFlush(bool Value) { FAutoFlush = Value; }
    bool GetAutoReload() const { return FAutoReload; }
    void SetAutoReload(bool Value) { FAutoReload = Value; }
    bool GetFlushOnDestroy() const { return FFlushOnDestroy; }
    virtual void SetFlushOnDestroy(bool Value) { FFlushOnDestroy = Value; }
    TJvAppSubStorages* GetSubStorages() const { return FSubStorages; }
    // Read-only by the flag, or (outside the designer) by the back end.
    bool IsReadOnly() const;

    TJvAppStoragePropTranslateEvent OnTranslatePropertyName;
    TJvAppStorageCryptEvent OnEncryptPropertyValue;
    TJvAppStorageCryptEvent OnDecryptPropertyValue;
    TJvAppStorageErrorEvent OnError;

    // Back-end layer.
    virtual void GetFolderList(const String& Path, TStrings* Strings, bool ReportListAsValue) = 0;
    virtual void GetValueList(const String& Path, TStrings* Strings, bool ReportListAsValue) = 0;
    virtual bool IsFolderKey(const String& Path, bool ListIsValue) = 0;
    virtual bool PathIsKey(const String& Path) = 0;
    virtual bool ValueExists(const String& Path) = 0;
    virtual bool ListCountExists(const String& Path, const String& ItemName);
    virtual void DeleteValueEntry(const String& Path) = 0;
    virtual void DeleteKeyTree(const String& Path) = 0;
    virtual int32_t ReadIntegerValue(const String& Path, int32_t Default) = 0;
    virtual void WriteIntegerValue(const String& Path, int32_t Value) = 0;
    virtual Extended ReadFloatValue(const String& Path, Extended Default) = 0;
    virtual void WriteFloatValue(const String& Path, Extended Value) = 0;
    virtual String ReadStringValue(const String& Path, const String& Default) = 0;
    virtual void WriteStringValue(const String& Path, const String& Value) = 0;
    virtual String ReadWideStringValue(const String& Path, const String& Default);
    virtual void WriteWideStringValue(const String& Path, const String& Value);
    virtual int ReadBinaryValue(const String& Path, void* Buf, int BufSize) = 0;
    virtual void WriteBinaryValue(const String& Path, const void* Buf, int BufSize) = 0;
    virtual TDateTime ReadDateTimeValue(const String& Path, TDateTime Default);
    virtual void WriteDateTimeValue(const String& Path, TDateTime Value);
    virtual bool ReadBooleanValue(const String& Path, bool Default);
    virtual void WriteBooleanValue(const String& Path, bool Value);
    virtual bool StorageIsReadOnly() const { return false; }
    // What is stored below a path, and putting it back (null: not supported).
    virtual std::unique_ptr<TJvAppStorageSnapshot> TakeSnapshot(const String& Path);
    virtual void RestoreSnapshot(const String& Path, TJvAppStorageSnapshot* Snapshot);

    // Option layer.
    virtual int32_t ReadIntegerWithOptions(const String& Path, int32_t Default);
    virtual void WriteIntegerWithOptions(const String& Path, int32_t Value);
    virtual Extended ReadFloatWithOptions(const String& Path, Extended Default);
    virtual void WriteFloatWithOptions(const String& Path, Extended Value);
    virtual String ReadStringWithOptions(const String& Path, const String& Default);
    virtual void WriteStringWithOptions(const String& Path, const String& Value);
    virtual int ReadBinaryWithOptions(const String& Path, void* Buf, int BufSize);
    virtual void WriteBinaryWithOptions(const String& Path, const void* Buf, int BufSize);
    virtual TDateTime ReadDateTimeWithOptions(const String& Path, TDateTime Default);
    virtual void WriteDateTimeWithOptions(const String& Path, TDateTime Value);
    virtual bool ReadBooleanWithOptions(const String& Path, bool Default);
    virtual void WriteBooleanWithOptions(const String& Path, bool Value);
    virtual void ReadEnumerationWithOptions(const String& Path, PTypeInfo TypeInfo, const void* Default, void* Value);
    virtual void WriteEnumerationWithOptions(const String& Path, PTypeInfo TypeInfo, const void* Value);
    virtual void ReadSetWithOptions(const String& Path, PTypeInfo ATypeInfo, const void* Default, void* Value);
    virtual void WriteSetWithOptions(const String& Path, PTypeInfo ATypeInfo, const void* Value);
    virtual TDateTime StorageTextToDateTime(const String& Text);
    virtual String DateTimeToStorageText(TDateTime Value);
    virtual int ReadListItemCount(const String& Path, const String& ItemName);
    virtual void WriteListItemCount(const String& Path, int ItemCount, const String& ItemName);
    virtual String GetCharName(wchar_t Ch) const;
    virtual String GetIntName(int32_t Value) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReplaceOptions(TJvCustomAppStorageOptions* Options);
    const String& GetRoot() const { return FRoot; }
    virtual void SetRoot(const String& Value);
    // The place of a path of this storage's own (resolved, absolute): by
    // default the storage's class and the path below the root as stored.
    virtual String PlaceOf(const String& ResolvedPath) const;
    String EncryptPropertyValue(String Value);
    String DecryptPropertyValue(String Value);
    // A value is missing when it is not stored and the options say so.
    bool ValueMissing(const String& Path);

    String FRoot;

private:
    void RefreshFormatSettings();
    void WriteListItems(const String& Path, TObject* List, int ItemCount, TJvAppStorageListItemEvent OnWriteItem,
                        TJvAppStorageListDeleteEvent OnDeleteItems, const String& ItemName);
    void ReadStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                            const String& ItemName);
    void WriteStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                             const String& ItemName);
    void DeleteStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int First, int Last,
                              const String& ItemName);
    void ReadWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                                const String& ItemName);
    void WriteWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                                 const String& ItemName);
    void DeleteWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int First,
                                  int Last, const String& ItemName);
    void ReadObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                            const String& ItemName);
    void WriteObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                             const String& ItemName);
    void DeleteSubTreeItems(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int First, int Last,
                            const String& ItemName);
    void ReadStringObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                                  const String& ItemName);
    void WriteStringObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                                   const String& ItemName);
    void ReadCollectionItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                            const String& ItemName);
    void WriteCollectionItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List, int Index,
                             const String& ItemName);
    TPersistent* DefaultObjectListItemCreator(TJvCustomAppStorage* Sender, const String& Path, int Index);
    void EnumStoredValues(const String& Folder, const String& Prefix, TStrings* Strings,
                          TJvAppStorageEnumOptions Options);

    TFormatSettings FCachedFormatSettings;
    String FCurPath;
    TJvCustomAppStorageOptions* FStorageOptions = nullptr;
    TJvAppSubStorages* FSubStorages = nullptr;
    int32_t FCryptEnabledStatus = 0;
    bool FAutoFlush = false;
    int32_t FUpdateCount = 0;
    bool FAutoReload = false;
    TJvAppStorageObjectListItemCreateEvent FCurrentInstanceCreateEvent;
    TJvTranslateString* FInternalTranslateStringEngine = nullptr;
    bool FReadOnly = false;
    TJvTranslateString* FTranslateStringEngine = nullptr;
    bool FFlushOnDestroy = true;
};

// Runs Body while this program holds the turn named MutexName, which
// programs take one after another (a named mutex). A turn left by a program
// that died while holding it is taken over; the turn is given back when Body
// ends, also by an exception. A failed wait raises "<Who>: Mutex Timeout",
// a mutex that cannot be made EJclMutexError.
void RunInStorageTurn(const String& MutexName, const String& Who, const std::function<void()>& Body);

// The name of the turn that an operation (Prefix) takes on a storage place
// (a LocationName). The place is hashed, so the name has one length however
// long the storage's path, and a mutex can always be made under it; the hash
// reads the place's 16-bit characters only, so every program of this version
// (32-bit or 64-bit) names one place's turn alike.
String StorageTurnName(const String& Prefix, const String& Place);

// Holds a storage in an update (BeginUpdate .. EndUpdate) for a scope, so an
// exception thrown while loading or storing cannot leave it updating.
class TJvAppStorageUpdate {
public:
    explicit TJvAppStorageUpdate(TJvCustomAppStorage* S) : FS(S) { FS->BeginUpdate(); }
    ~TJvAppStorageUpdate() { FS->EndUpdate(); }
    TJvAppStorageUpdate(const TJvAppStorageUpdate&) = delete;
    TJvAppStorageUpdate& operator=(const TJvAppStorageUpdate&) = delete;

private:
    TJvCustomAppStorage* FS;
};

// Replaces a reference to another component, moving the free notification
// from the old to the new one; false when nothing changed.
template <class T>
bool ReplaceComponentReference(TComponent* Owner, TComponent* NewValue, T*& Reference) {
    return Owner && SetWatched(Owner, Reference, static_cast<T*>(NewValue));
}

// Ordinal values at the width of their type's ordinal kind.
void CopyOrdinalValue(const void* Source, void* Target, TOrdType OrdType);
int32_t OrdinalValueOf(const void* Value, TOrdType OrdType);

#include "JvAppStorage.h"

#include "JclMime.h"
#include "JclRegistry.h"
#include "JclRTTI.h"
#include "JclSynch.h"
#include "JvPropertyStore.h"
#include "Variants.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs BeginUpdate now and EndUpdate when the scope ends.
int OrdWidth(TOrdType t) {
    switch (t) {
    case otSByte:
    case otUByte: return 1;
    case otSWord:
    case otUWord: return 2;
    default: return 4;
    }
}

// Boolean-like: the platform's Boolean, and enumerations whose base has a
// negative minimum (the other Boolean types).
bool IsBooleanLike(PTypeInfo T) {
    if (!T || T->Kind != tkEnumeration) return false;
    if (T == TypeInfo<bool>()) return true;
    PTypeInfo base = T->Data.BaseType ? T->Data.BaseType : T;
    return base->Data.MinValue < 0;
}

bool IsDateTimeType(PTypeInfo T) { return T && SameText(T->Name, L"TDateTime"); }

// Element e of a set of a type with minimum Min is bit (e - 8*(Min/8)).
int SetBitIndex(PTypeInfo SetType, int e) {
    int mn = SetType->Data.CompType->Data.MinValue;
    return e - 8 * (mn / 8);
}
bool SetHas(PTypeInfo SetType, const void* Value, int e) {
    int b = SetBitIndex(SetType, e);
    return (static_cast<const uint8_t*>(Value)[b >> 3] >> (b & 7)) & 1;
}
void SetPut(PTypeInfo SetType, void* Value, int e) {
    int b = SetBitIndex(SetType, e);
    static_cast<uint8_t*>(Value)[b >> 3] |= uint8_t(1u << (b & 7));
}

}  // namespace

PTypeInfo TypeInfoTDateTime() {
    static const PTypeInfo info = MakeFloatTypeInfo(L"TDateTime", ftDouble);
    return info;
}

void CopyOrdinalValue(const void* Source, void* Target, TOrdType OrdType) {
    std::memcpy(Target, Source, static_cast<size_t>(OrdWidth(OrdType)));
}

int32_t OrdinalValueOf(const void* Value, TOrdType OrdType) {
    switch (OrdType) {
    case otSByte: return *static_cast<const int8_t*>(Value);
    case otUByte: return *static_cast<const uint8_t*>(Value);
    case otSWord: return *static_cast<const int16_t*>(Value);
    case otUWord: return *static_cast<const uint16_t*>(Value);
    case otSLong:
    case otULong: {
        int32_t v;
        std::memcpy(&v, Value, 4);
        return v;
    }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Options

TJvCustomAppStorageOptions::TJvCustomAppStorageOptions() {
    FBooleanStringTrueValues = L"TRUE, YES, Y";
    FBooleanStringFalseValues = L"FALSE, NO, N";
    SetBooleanAsString(true);
}

String TJvCustomAppStorageOptions::DefaultTrueString() const {
    size_t c = FBooleanStringTrueValues.find(L',');
    return Trim(c == String::npos ? FBooleanStringTrueValues : FBooleanStringTrueValues.substr(0, c));
}

String TJvCustomAppStorageOptions::DefaultFalseString() const {
    size_t c = FBooleanStringFalseValues.find(L',');
    return Trim(c == String::npos ? FBooleanStringFalseValues : FBooleanStringFalseValues.substr(0, c));
}

bool TJvCustomAppStorageOptions::IsValueListString(const String& Value, const String& List) const {
    TStringList sl;
    sl.SetCommaText(UpperCase(List));
    return sl.IndexOf(UpperCase(Value)) >= 0;
}

void TJvCustomAppStorageOptions::SetBooleanAsString(bool Value) {
    FBooleanAsString = Value && !DefaultTrueString().empty() && !DefaultFalseString().empty();
}

void TJvCustomAppStorageOptions::SetBooleanStringTrueValues(const String& Value) {
    FBooleanStringTrueValues = Value;
    FBooleanAsString = FBooleanAsString && !DefaultTrueString().empty();
}

void TJvCustomAppStorageOptions::SetBooleanStringFalseValues(const String& Value) {
    FBooleanStringFalseValues = Value;
    FBooleanAsString = FBooleanAsString && !DefaultFalseString().empty();
}

void TJvCustomAppStorageOptions::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TJvCustomAppStorageOptions*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FBooleanStringTrueValues = src->FBooleanStringTrueValues;
    FBooleanStringFalseValues = src->FBooleanStringFalseValues;
    SetBooleanAsString(src->FBooleanAsString);
    SetEnumerationAsString(src->FEnumAsStr);
    SetTypedIntegerAsString(src->FIntAsStr);
    SetSetAsString(src->FSetAsStr);
    SetDateTimeAsString(src->FDateTimeAsString);
    SetFloatAsString(src->FFloatAsString);
    SetDefaultIfReadConvertError(src->FDefaultIfReadConvertError);
    SetDefaultIfValueNotExists(src->FDefaultIfValueNotExists);
    SetStoreDefaultValues(src->FStoreDefaultValues);
    SetStoreStringListAsSingleString(src->FStoreStringListAsSingleString);
    SetUseOldItemNameFormat(src->FUseOldItemNameFormat);
    FUseTranslateStringEngineDateTimeFormats = src->FUseTranslateStringEngineDateTimeFormats;
}

// ---------------------------------------------------------------------------
// Sub-storages

TJvAppSubStorage::~TJvAppSubStorage() {
    if (TJvCustomAppStorage* owner = OwnerStore()) SetWatchedIn(this, owner, FAppStorage, nullptr);
}

TJvCustomAppStorage* TJvAppSubStorage::OwnerStore() const {
    auto* c = dynamic_cast<TJvAppSubStorages*>(GetCollection());
    return c ? c->AppStorage() : nullptr;
}

String TJvAppSubStorage::GetDisplayName() const {
    if (!FRootPath.empty() && FAppStorage) return L"\\" + FRootPath + L"=" + FAppStorage->GetName();
    return TCollectionItem::GetDisplayName();
}

void TJvAppSubStorage::SetRootPath(const String& Value) {
    String v = TJvCustomAppStorage::NormalizePathSegments({Value});
    if (v == FRootPath) return;
    auto* c = dynamic_cast<TJvAppSubStorages*>(GetCollection());
    if (c && !c->CheckUniqueBase(v, GetIndex()))
        throw EJvAppStorageError(Format(L"'%s' is not a unique root path", {v}));
    FRootPath = v;
}

namespace {
bool HasSubStorage(TJvCustomAppStorage* Within, TJvCustomAppStorage* Sought, int Depth) {
    if (!Within || Depth > 64) return false;
    TJvAppSubStorages* subs = Within->GetSubStorages();
    for (int i = 0; i < subs->Count(); ++i) {
        TJvCustomAppStorage* s = subs->GetItem(i)->GetAppStorage();
        if (s == Sought || HasSubStorage(s, Sought, Depth + 1)) return true;
    }
    return false;
}
}  // namespace

void TJvAppSubStorage::SetAppStorage(TJvCustomAppStorage* Value) {
    if (Value == FAppStorage) return;
    TJvCustomAppStorage* owner = OwnerStore();
    if (Value && (Value == owner || HasSubStorage(Value, owner, 0)))
        throw EJvAppStorageError(L"Circular reference of storages");
    if (owner)
        SetWatchedIn(this, owner, FAppStorage, Value);
    else
        FAppStorage = Value;
}

TJvAppSubStorages::TJvAppSubStorages(TJvCustomAppStorage* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TJvAppSubStorage>()), FStorage(AOwner) {}

TJvCustomAppStorage* TJvAppSubStorages::AppStorage() const { return FStorage; }

TJvAppSubStorage* TJvAppSubStorages::Add(const String& RootPath, TJvCustomAppStorage* AppStorage) {
    auto* item = static_cast<TJvAppSubStorage*>(TCollection::Add());
    TScopeExit freeOnError([&] { Free(item); });
    item->SetRootPath(RootPath);
    item->SetAppStorage(AppStorage);
    freeOnError.Release();
    return item;
}

void TJvAppSubStorages::Delete(const String& RootPath, bool IncludeSubPaths) {
    String p = TJvCustomAppStorage::NormalizePathSegments({RootPath});
    if (p.empty()) return;
    for (int i = Count() - 1; i >= 0; --i) {
        const String& r = GetItem(i)->GetRootPath();
        if (SameText(r, p) || (IncludeSubPaths && r.size() > p.size() && SameText(r.substr(0, p.size() + 1), p + L"\\")))
            TCollection::Delete(i);
    }
}

void TJvAppSubStorages::Delete(TJvCustomAppStorage* AppStorage) {
    for (int i = Count() - 1; i >= 0; --i)
        if (GetItem(i)->GetAppStorage() == AppStorage) TCollection::Delete(i);
}

TJvAppSubStorage* TJvAppSubStorages::MatchFor(const String& APath, int IgnoreIndex) const {
    String p = TJvCustomAppStorage::NormalizePathSegments({APath});
    TJvAppSubStorage* best = nullptr;
    for (int i = 0; i < Count(); ++i) {
        if (i == IgnoreIndex) continue;
        TJvAppSubStorage* item = GetItem(i);
        const String& r = item->GetRootPath();
        if (r.empty() || p.size() <= r.size()) continue;
        if (SameText(p.substr(0, r.size()), r) && p[r.size()] == L'\\')
            if (!best || r.size() > best->GetRootPath().size()) best = item;
    }
    return best;
}

bool TJvAppSubStorages::CheckUniqueBase(const String& APath, int IgnoreIndex) const {
    return MatchFor(TJvCustomAppStorage::NormalizePathSegments({APath}) + L"\\*", IgnoreIndex) == nullptr;
}

// ---------------------------------------------------------------------------
// Property engines

bool TJvAppStoragePropertyBaseEngine::Supports(TObject*, TObject*) { return false; }
void TJvAppStoragePropertyBaseEngine::ReadProperty(TJvCustomAppStorage*, const String&, TObject*, TObject*, bool, bool,
                                                   TStrings*) {}
void TJvAppStoragePropertyBaseEngine::WriteProperty(TJvCustomAppStorage*, const String&, TObject*, TObject*, bool,
                                                    TStrings*) {}

TJvAppStoragePropertyEngineList::~TJvAppStoragePropertyEngineList() {
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TJvAppStoragePropertyBaseEngine* e = Engine(i);
        Delete(i);
        Free(e);
    }
}

void TJvAppStoragePropertyEngineList::RegisterEngine(TJvAppStoragePropertyEngineClass AEngineClass) {
    if (!AEngineClass) return;
    TJvAppStoragePropertyBaseEngine* e = AEngineClass->Make();
    TScopeExit freeOnError([&] { Free(e); });
    Add(e);
    freeOnError.Release();
}

void TJvAppStoragePropertyEngineList::UnregisterEngine(TJvAppStoragePropertyEngineClass AEngineClass) {
    if (!AEngineClass) return;
    for (int32_t i = 0; i < Count(); ++i) {
        TJvAppStoragePropertyBaseEngine* e = Engine(i);
        if (e->ClassType() == AEngineClass->Class) {
            Delete(i);
            Free(e);
            return;
        }
    }
}

TJvAppStoragePropertyBaseEngine* TJvAppStoragePropertyEngineList::GetEngine(TObject* AObject,
                                                                            TObject* AProperty) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Engine(i)->Supports(AObject, AProperty)) return Engine(i);
    return nullptr;
}
bool TJvAppStoragePropertyEngineList::ReadProperty(TJvCustomAppStorage* AStorage, const String& APath,
                                                   TObject* AObject, TObject* AProperty, bool Recursive,
                                                   bool ClearFirst, TStrings* IgnoreProperties) {
    auto* e = GetEngine(AObject, AProperty);
    if (e) e->ReadProperty(AStorage, APath, AObject, AProperty, Recursive, ClearFirst, IgnoreProperties);
    return e != nullptr;
}
bool TJvAppStoragePropertyEngineList::WriteProperty(TJvCustomAppStorage* AStorage, const String& APath,
                                                    TObject* AObject, TObject* AProperty, bool Recursive,
                                                    TStrings* IgnoreProperties) {
    auto* e = GetEngine(AObject, AProperty);
    if (e) e->WriteProperty(AStorage, APath, AObject, AProperty, Recursive, IgnoreProperties);
    return e != nullptr;
}

namespace {
// Set once the process's engine list has gone at program end (constant
// initialised, so still readable while other statics are destroyed).
bool gEngineListFreed = false;

struct TEngineListHolder {
    TJvAppStoragePropertyEngineList List;
    ~TEngineListHolder() { gEngineListFreed = true; }
};
}  // namespace

TJvAppStoragePropertyEngineList* RegisteredAppStoragePropertyEngineList() {
    if (gEngineListFreed) return nullptr;
    static TEngineListHolder holder;
    return &holder.List;
}

// ---------------------------------------------------------------------------
// Storage: construction

TJvCustomAppStorage::TJvCustomAppStorage(TComponent* AOwner) : TJvComponent(AOwner) {
    FCachedFormatSettings = FormatSettings();
    FStorageOptions = Create<TJvAppStorageOptions>();
    FSubStorages = new TJvAppSubStorages(this);
    FInternalTranslateStringEngine = new TJvTranslateString(this);
}

// A back end with options of its own class replaces the object from its
// constructor (a constructor cannot reach the derived class's override).
void TJvCustomAppStorage::ReplaceOptions(TJvCustomAppStorageOptions* Options) {
    Free(FStorageOptions);
    FStorageOptions = Options;
}

void TJvCustomAppStorage::BeforeDestruction() {
    if (FFlushOnDestroy) WithFailuresReported(this, [this] { Flush(); });
    TJvComponent::BeforeDestruction();
}

TJvCustomAppStorage::~TJvCustomAppStorage() {
    FreeAndNil(FSubStorages);
    FreeAndNil(FStorageOptions);
    // The internal engine is an owned component: the component frees it.
}

void TJvCustomAppStorage::Loaded() {
    TJvComponent::Loaded();
    if (!IsUpdating()) Reload();
}

void TJvCustomAppStorage::Notification(TComponent* AComponent, TOperation Operation) {
    TJvComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (auto* s = dynamic_cast<TJvCustomAppStorage*>(AComponent)) {
        if (FSubStorages && s != this) FSubStorages->Delete(s);
    } else {
        ClearWatched(FTranslateStringEngine, AComponent);
    }
}

void TJvCustomAppStorage::SetStorageOptions(TJvCustomAppStorageOptions* Value) {
    if (Value && Value != FStorageOptions) FStorageOptions->Assign(Value);
}

void TJvCustomAppStorage::SetTranslateStringEngine(TJvTranslateString* Value) {
    ReplaceComponentReference(this, Value, FTranslateStringEngine);
}

TJvTranslateString* TJvCustomAppStorage::ActiveTranslateStringEngine() const {
    return FTranslateStringEngine ? FTranslateStringEngine : FInternalTranslateStringEngine;
}

void TJvCustomAppStorage::SetPath(const String& Value) { FCurPath = NormalizePathSegments({Value}); }

void TJvCustomAppStorage::SetRoot(const String& Value) { FRoot = NormalizePathSegments({Value}); }

bool TJvCustomAppStorage::IsReadOnly() const {
    if (FReadOnly) return true;
    return !ComponentState().Contains(csDesigning) && StorageIsReadOnly();
}

// ---------------------------------------------------------------------------
// Paths

String TJvCustomAppStorage::NormalizePathSegments(const std::vector<String>& Parts) {
    if (Parts.empty()) return String();
    size_t start = 0;
    for (size_t i = 1; i < Parts.size(); ++i)
        if (!Parts[i].empty() && Parts[i][0] == L'\\') start = i;
    std::vector<String> kept;
    for (size_t i = start; i < Parts.size(); ++i) {
        const String& part = Parts[i];
        size_t p = 0;
        while (p <= part.size()) {
            size_t e = part.find(L'\\', p);
            if (e == String::npos) e = part.size();
            String seg = part.substr(p, e - p);
            p = e + 1;
            if (seg.empty()) continue;
            if (seg.find_first_not_of(L'.') == String::npos) {
                size_t drop = seg.size() - 1;
                kept.resize(kept.size() > drop ? kept.size() - drop : 0);
                continue;
            }
            kept.push_back(seg);
        }
    }
    String result;
    for (size_t i = 0; i < kept.size(); ++i) result += (i ? L"\\" : L"") + kept[i];
    return result;
}

String TJvCustomAppStorage::NormalizePathSegments(std::initializer_list<String> Parts) {
    return NormalizePathSegments(std::vector<String>(Parts));
}

String TJvCustomAppStorage::SubPath(const String& Path, const String& Name) {
    String p = ConcatPaths({Path, Name});
    return !Path.empty() && Path[0] == L'\\' ? L"\\" + p : p;
}

String TJvCustomAppStorage::AbsolutePath(const String& Path) const {
    String r = FRoot + L"\\" + NormalizePathSegments({FCurPath, Path});
    size_t n = r.find_first_not_of(L'\\');
    return n == String::npos ? String() : r.substr(n);
}

String TJvCustomAppStorage::LocationName(const String& Path) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    return s->PlaceOf(p);
}

String TJvCustomAppStorage::PlaceOf(const String& ResolvedPath) const {
    return ClassName() + L":" + AbsolutePath(ResolvedPath);
}

String StorageTurnName(const String& Prefix, const String& Place) {
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (wchar_t c : Place) {
        hash ^= static_cast<uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789ABCDEF"[hash & 15];
    hex[16] = 0;
    return Prefix + hex;
}

void RunInStorageTurn(const String& MutexName, const String& Who, const std::function<void()>& Body) {
    TJclMutex mutex(nullptr, MutexName, false);
    TJclWaitResult r = mutex.WaitForever();
    if (r != wrSignaled && r != wrAbandoned) throw Exception(Format(L"%s: Mutex Timeout", {Who}));
    TScopeExit release([&mutex] { mutex.Release(); });
    Body();
}

void TJvCustomAppStorage::SplitValuePath(const String& Path, String& Key, String& ValueName) const {
    Key.clear();
    ValueName.clear();
    String abs = AbsolutePath(Path);
    size_t p = abs.rfind(L'\\');
    if (p == String::npos) {
        ValueName = abs;
    } else {
        Key = abs.substr(0, p);
        ValueName = abs.substr(p + 1);
    }
}

void TJvCustomAppStorage::ResolvePath(const String& InPath, TJvCustomAppStorage*& TargetStore, String& TargetPath) {
    TargetPath = L"\\" + ConcatPaths({FCurPath, InPath});
    TargetStore = this;
    TJvAppSubStorage* sub = FSubStorages->MatchFor(TargetPath);
    if (sub && sub->GetAppStorage()) {
        TargetStore = sub->GetAppStorage();
        String rest = NormalizePathSegments({TargetPath});
        rest.erase(0, std::min(rest.size(), sub->GetRootPath().size() + 1));
        TargetPath = L"\\" + NormalizePathSegments({rest});
        if (TargetPath == L"\\") throw EJvAppStorageError(L"Invalid path");
    }
}

bool TJvCustomAppStorage::IsFolder(const String& Path, bool ListIsValue) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    return s->IsFolderKey(p, ListIsValue);
}

bool TJvCustomAppStorage::PathExists(const String& Path) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    return s->PathIsKey(p);
}

bool TJvCustomAppStorage::ValueStored(const String& Path) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    return s->ValueExists(p);
}

bool TJvCustomAppStorage::ListStored(const String& Path, const String& ItemName) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    return s->ListCountExists(p, ItemName);
}

void TJvCustomAppStorage::DeleteValue(const String& Path) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    if (!s->IsReadOnly()) s->DeleteValueEntry(p);
}

void TJvCustomAppStorage::DeleteSubTree(const String& Path) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path, s, p);
    if (!s->IsReadOnly()) s->DeleteKeyTree(p);
}

bool TJvCustomAppStorage::ListCountExists(const String& Path, const String&) {
    String p = Path;
    if (p.empty() || p.back() != L'\\') p += L'\\';
    return ValueExists(p + L"Count");
}

// ---------------------------------------------------------------------------
// Public typed operations: resolve, then the target's option layer.

#define T_RESOLVE          \
    TJvCustomAppStorage* s; \
    String p;               \
    ResolvePath(Path, s, p)

int32_t TJvCustomAppStorage::ReadInteger(const String& Path, int32_t Default) {
    T_RESOLVE;
    return s->ReadIntegerWithOptions(p, Default);
}
void TJvCustomAppStorage::WriteInteger(const String& Path, int32_t Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteIntegerWithOptions(p, Value);
}
Extended TJvCustomAppStorage::ReadFloat(const String& Path, Extended Default) {
    T_RESOLVE;
    return s->ReadFloatWithOptions(p, Default);
}
void TJvCustomAppStorage::WriteFloat(const String& Path, Extended Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteFloatWithOptions(p, Value);
}
String TJvCustomAppStorage::ReadString(const String& Path, const String& Default) {
    T_RESOLVE;
    return s->ReadStringWithOptions(p, Default);
}
void TJvCustomAppStorage::WriteString(const String& Path, const String& Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteStringWithOptions(p, Value);
}
// Wide strings resolve and respect the read-only flag like every other value.
String TJvCustomAppStorage::ReadWideString(const String& Path, const String& Default) {
    T_RESOLVE;
    if (s->ValueMissing(p)) return Default;
    return s->ReadWideStringValue(p, Default);
}
void TJvCustomAppStorage::WriteWideString(const String& Path, const String& Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteWideStringValue(p, Value);
}
int TJvCustomAppStorage::ReadBinary(const String& Path, void* Buf, int BufSize) {
    T_RESOLVE;
    return s->ReadBinaryWithOptions(p, Buf, BufSize);
}
void TJvCustomAppStorage::WriteBinary(const String& Path, const void* Buf, int BufSize) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteBinaryWithOptions(p, Buf, BufSize);
}
TDateTime TJvCustomAppStorage::ReadDateTime(const String& Path, TDateTime Default) {
    T_RESOLVE;
    return s->ReadDateTimeWithOptions(p, Default);
}
void TJvCustomAppStorage::WriteDateTime(const String& Path, TDateTime Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteDateTimeWithOptions(p, Value);
}
bool TJvCustomAppStorage::ReadBoolean(const String& Path, bool Default) {
    T_RESOLVE;
    return s->ReadBooleanWithOptions(p, Default);
}
void TJvCustomAppStorage::WriteBoolean(const String& Path, bool Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteBooleanWithOptions(p, Value);
}
void TJvCustomAppStorage::ReadEnumeration(const String& Path, PTypeInfo TypeInfo, const void* Default, void* Value) {
    T_RESOLVE;
    s->ReadEnumerationWithOptions(p, TypeInfo, Default, Value);
}
void TJvCustomAppStorage::WriteEnumeration(const String& Path, PTypeInfo TypeInfo, const void* Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteEnumerationWithOptions(p, TypeInfo, Value);
}
void TJvCustomAppStorage::ReadSet(const String& Path, PTypeInfo ATypeInfo, const void* Default, void* Value) {
    T_RESOLVE;
    s->ReadSetWithOptions(p, ATypeInfo, Default, Value);
}
void TJvCustomAppStorage::WriteSet(const String& Path, PTypeInfo ATypeInfo, const void* Value) {
    T_RESOLVE;
    if (!s->IsReadOnly()) s->WriteSetWithOptions(p, ATypeInfo, Value);
}

// ---------------------------------------------------------------------------
// Back-end defaults

String TJvCustomAppStorage::ReadWideStringValue(const String& Path, const String& Default) {
    return ReadStringValue(Path, Default);
}
void TJvCustomAppStorage::WriteWideStringValue(const String& Path, const String& Value) {
    WriteStringValue(Path, Value);
}
TDateTime TJvCustomAppStorage::ReadDateTimeValue(const String& Path, TDateTime Default) {
    return static_cast<TDateTime>(ReadFloatValue(Path, Default));
}
void TJvCustomAppStorage::WriteDateTimeValue(const String& Path, TDateTime Value) { WriteFloatValue(Path, Value); }
bool TJvCustomAppStorage::ReadBooleanValue(const String& Path, bool Default) {
    return ReadIntegerValue(Path, Default ? 1 : 0) != 0;
}
void TJvCustomAppStorage::WriteBooleanValue(const String& Path, bool Value) { WriteIntegerValue(Path, Value ? 1 : 0); }
std::unique_ptr<TJvAppStorageSnapshot> TJvCustomAppStorage::TakeSnapshot(const String&) { return nullptr; }
void TJvCustomAppStorage::RestoreSnapshot(const String&, TJvAppStorageSnapshot*) {}

// ---------------------------------------------------------------------------
// Option layer

bool TJvCustomAppStorage::ValueMissing(const String& Path) {
    return FStorageOptions->GetDefaultIfValueNotExists() && !ValueExists(Path);
}

String TJvCustomAppStorage::EncryptPropertyValue(String Value) {
    if (OnEncryptPropertyValue && IsPropertyValueCryptEnabled()) {
        OnEncryptPropertyValue(Value);
        Value = AnsiToString(EncodeBase64Text(StringToAnsi(Value)));
    }
    return Value;
}

String TJvCustomAppStorage::DecryptPropertyValue(String Value) {
    if (OnDecryptPropertyValue && IsPropertyValueCryptEnabled()) {
        Value = AnsiToString(DecodeBase64Text(StringToAnsi(Value)));
        OnDecryptPropertyValue(Value);
    }
    return Value;
}

int32_t TJvCustomAppStorage::ReadIntegerWithOptions(const String& Path, int32_t Default) {
    if (ValueMissing(Path)) return Default;
    try {
        return ReadIntegerValue(Path, Default);
    } catch (EConvertError&) {
        if (FStorageOptions->GetDefaultIfReadConvertError()) return Default;
        throw;
    }
}
void TJvCustomAppStorage::WriteIntegerWithOptions(const String& Path, int32_t Value) { WriteIntegerValue(Path, Value); }

String TJvCustomAppStorage::ReadStringWithOptions(const String& Path, const String& Default) {
    if (ValueMissing(Path)) return Default;
    try {
        return DecryptPropertyValue(ReadStringValue(Path, EncryptPropertyValue(Default)));
    } catch (EConvertError&) {
        if (FStorageOptions->GetDefaultIfReadConvertError()) return Default;
        throw;
    }
}
void TJvCustomAppStorage::WriteStringWithOptions(const String& Path, const String& Value) {
    WriteStringValue(Path, EncryptPropertyValue(Value));
}

namespace {

// A float or date kept either as a number or as text (the *AsString options):
// read it the way the option says and fall back to the other form, since the
// value may have been written with the option the other way round.
template <typename T, typename ReadNumber, typename ReadText>
T ReadNumberOrText(TJvCustomAppStorageOptions* Options, bool AsString, T Default, ReadNumber readNumber,
                   ReadText readText) {
    try {
        if (AsString) {
            try {
                return readText();
            } catch (EConvertError&) {
                return readNumber();
            }
        }
        try {
            return readNumber();
        } catch (EConvertError&) {
            return readText();
        } catch (EJclRegistryError&) {
            // Stored as text (under the other option): read it as text.
            return readText();
        }
    } catch (EConvertError&) {
        if (Options->GetDefaultIfReadConvertError()) return Default;
        throw;
    }
}

}  // namespace

Extended TJvCustomAppStorage::ReadFloatWithOptions(const String& Path, Extended Default) {
    if (ValueMissing(Path)) return Default;
    return ReadNumberOrText<Extended>(
        FStorageOptions, FStorageOptions->GetFloatAsString(), Default, [&] { return ReadFloatValue(Path, Default); },
        [&] {
            return StrToFloat(
                DecryptPropertyValue(ReadStringValue(Path, EncryptPropertyValue(FloatToStr(double(Default))))));
        });
}
void TJvCustomAppStorage::WriteFloatWithOptions(const String& Path, Extended Value) {
    if (FStorageOptions->GetFloatAsString())
        WriteStringValue(Path, EncryptPropertyValue(FloatToStr(double(Value))));
    else
        WriteFloatValue(Path, Value);
}

TDateTime TJvCustomAppStorage::ReadDateTimeWithOptions(const String& Path, TDateTime Default) {
    if (ValueMissing(Path)) return Default;
    return ReadNumberOrText<TDateTime>(
        FStorageOptions, FStorageOptions->GetDateTimeAsString(), Default,
        [&] { return ReadDateTimeValue(Path, Default); },
        [&] {
            return StorageTextToDateTime(
                DecryptPropertyValue(ReadStringValue(Path, EncryptPropertyValue(DateTimeToStorageText(Default)))));
        });
}
void TJvCustomAppStorage::WriteDateTimeWithOptions(const String& Path, TDateTime Value) {
    if (FStorageOptions->GetDateTimeAsString())
        WriteStringValue(Path, EncryptPropertyValue(DateTimeToStorageText(Value)));
    else
        WriteFloatValue(Path, Value);
}

bool TJvCustomAppStorage::ReadBooleanWithOptions(const String& Path, bool Default) {
    if (ValueMissing(Path)) return Default;
    auto numeric = [&]() -> bool {
        try {
            return ReadBooleanValue(Path, Default);
        } catch (EConvertError&) {
            if (FStorageOptions->GetDefaultIfReadConvertError()) return Default;
            throw;
        }
    };
    if (!FStorageOptions->GetBooleanAsString()) return numeric();
    // A value that is not text (a number written with the option off) reads
    // as the sentinel and goes to the numeric reader.
    static const String cNotText = L" #!@not text@!# ";
    String t;
    try {
        t = ReadStringValue(Path, cNotText);
        if (t == cNotText) return numeric();
        t = DecryptPropertyValue(t);
    } catch (EConvertError&) {
        return numeric();
    }
    if (FStorageOptions->IsValueTrueString(t)) return true;
    if (FStorageOptions->IsValueFalseString(t)) return false;
    return numeric();
}
void TJvCustomAppStorage::WriteBooleanWithOptions(const String& Path, bool Value) {
    if (!FStorageOptions->GetBooleanAsString())
        WriteBooleanValue(Path, Value);
    else
        WriteStringValue(Path, EncryptPropertyValue(Value ? FStorageOptions->DefaultTrueString()
                                                          : FStorageOptions->DefaultFalseString()));
}

int TJvCustomAppStorage::ReadBinaryWithOptions(const String& Path, void* Buf, int BufSize) {
    return ReadBinaryValue(Path, Buf, BufSize);
}
void TJvCustomAppStorage::WriteBinaryWithOptions(const String& Path, const void* Buf, int BufSize) {
    WriteBinaryValue(Path, Buf, BufSize);
}

void TJvCustomAppStorage::RefreshFormatSettings() {
    if (IsUpdating()) return;
    FCachedFormatSettings = GetLocaleFormatSettings(LOCALE_USER_DEFAULT);
    if (TJvTranslateString* e = ActiveTranslateStringEngine()) {
        if (!e->GetDateFormat().empty()) {
            FCachedFormatSettings.ShortDateFormat = e->GetDateFormat();
            FCachedFormatSettings.LongDateFormat = e->GetDateFormat();
        }
        FCachedFormatSettings.DateSeparator = e->GetDateSeparator();
        if (!e->GetTimeFormat().empty()) {
            FCachedFormatSettings.ShortTimeFormat = e->GetTimeFormat();
            FCachedFormatSettings.LongTimeFormat = e->GetTimeFormat();
        }
        FCachedFormatSettings.TimeSeparator = e->GetTimeSeparator();
    }
}

String TJvCustomAppStorage::DateTimeToStorageText(TDateTime Value) {
    if (FStorageOptions->GetUseTranslateStringEngineDateTimeFormats()) {
        RefreshFormatSettings();
        return DateTimeToStr(Value, FCachedFormatSettings);
    }
    return DateTimeToStr(Value);
}

TDateTime TJvCustomAppStorage::StorageTextToDateTime(const String& Text) {
    if (FStorageOptions->GetUseTranslateStringEngineDateTimeFormats()) {
        RefreshFormatSettings();
        try {
            return StrToDateTime(Text, FCachedFormatSettings);
        } catch (EConvertError&) {
            return StrToDateTime(Text);
        }
    }
    return StrToDateTime(Text);
}

int TJvCustomAppStorage::ReadListItemCount(const String& Path, const String&) {
    return ReadInteger(SubPath(Path, L"Count"), 0);
}
void TJvCustomAppStorage::WriteListItemCount(const String& Path, int ItemCount, const String&) {
    WriteInteger(SubPath(Path, L"Count"), ItemCount);
}

String TJvCustomAppStorage::GetCharName(wchar_t Ch) const {
    if (Ch >= 33 && Ch <= 122) return String(L"Char_") + Ch;
    return L"Char#" + IntToStr(int(Ch));
}
String TJvCustomAppStorage::GetIntName(int32_t Value) const { return L"Int_" + IntToStr(Value); }

// ---------------------------------------------------------------------------
// Enumerations and sets

void TJvCustomAppStorage::WriteEnumerationWithOptions(const String& Path, PTypeInfo TypeInfo, const void* Value) {
    const TTypeData* d = GetTypeData(TypeInfo);
    const int32_t v = OrdinalValueOf(Value, d->OrdType);
    if (IsBooleanLike(TypeInfo)) {
        WriteBooleanWithOptions(Path, v != 0);
        return;
    }
    switch (TypeInfo->Kind) {
    case tkInteger: {
        String ident;
        TIntToIdent fn = FindIntToIdent(TypeInfo);
        if (FStorageOptions->GetTypedIntegerAsString() && fn && fn(v, ident))
            WriteStringWithOptions(Path, ident);
        else
            WriteIntegerWithOptions(Path, v);
        break;
    }
    case tkChar:
    case tkWChar: WriteIntegerWithOptions(Path, v); break;
    case tkEnumeration:
        if (FStorageOptions->GetEnumerationAsString())
            WriteStringWithOptions(Path, GetEnumName(TypeInfo, v));
        else
            WriteIntegerWithOptions(Path, v);
        break;
    default: throw EJvAppStorageError(L"Invalid type");
    }
}

void TJvCustomAppStorage::ReadEnumerationWithOptions(const String& Path, PTypeInfo TypeInfo, const void* Default,
                                                     void* Value) {
    const TTypeData* d = GetTypeData(TypeInfo);
    if (ValueMissing(Path)) {
        CopyOrdinalValue(Default, Value, d->OrdType);
        return;
    }
    int32_t t = 0;
    CopyOrdinalValue(Default, &t, d->OrdType);
    t = OrdinalValueOf(&t, d->OrdType);
    const int32_t def = t;
    if (IsBooleanLike(TypeInfo)) {
        t = ReadBooleanWithOptions(Path, t != 0) ? 1 : 0;
    } else {
        try {
            switch (TypeInfo->Kind) {
            case tkInteger: {
                TIdentToInt fn = FindIdentToInt(TypeInfo);
                if (fn) {
                    String s;
                    const bool old = FStorageOptions->GetDefaultIfReadConvertError();
                    FStorageOptions->SetDefaultIfReadConvertError(true);
                    {
                        TScopeExit restore([&] { FStorageOptions->SetDefaultIfReadConvertError(old); });
                        s = ReadStringWithOptions(Path, String());
                    }
                    int32_t n;
                    if (!s.empty() && fn(s, n))
                        t = n;
                    else
                        t = ReadIntegerWithOptions(Path, t);
                } else {
                    t = ReadIntegerWithOptions(Path, t);
                }
                break;
            }
            case tkChar:
            case tkWChar: t = ReadIntegerWithOptions(Path, t); break;
            case tkEnumeration: {
                String s = ReadStringWithOptions(Path, L" #!@not known@!# ");
                t = GetEnumValue(TypeInfo, s);
                if (t == -1) t = ReadIntegerWithOptions(Path, -1);
                if (t == -1) t = def;
                break;
            }
            default: throw EJvAppStorageError(L"Invalid type");
            }
        } catch (EConvertError&) {
            if (!FStorageOptions->GetDefaultIfReadConvertError()) throw;
            t = def;
        }
    }
    CopyOrdinalValue(&t, Value, d->OrdType);
}

void TJvCustomAppStorage::WriteSetWithOptions(const String& Path, PTypeInfo ATypeInfo, const void* Value) {
    if (FStorageOptions->GetSetAsString()) {
        WriteStringWithOptions(Path, JclSetToText(ATypeInfo, Value, true, false));
        return;
    }
    PTypeInfo base = ATypeInfo->Data.CompType;
    const TTypeData* bd = GetTypeData(base);
    for (int e = bd->MinValue; e <= bd->MaxValue; ++e) {
        String name;
        switch (base->Kind) {
        case tkInteger: name = GetIntName(e); break;
        case tkChar:
        case tkWChar: name = GetCharName(static_cast<wchar_t>(e)); break;
        case tkEnumeration: name = GetEnumName(base, e); break;
        default: throw EJvAppStorageError(L"Unknown base type for given set");
        }
        WriteBooleanWithOptions(SubPath(Path, name), SetHas(ATypeInfo, Value, e));
    }
}

void TJvCustomAppStorage::ReadSetWithOptions(const String& Path, PTypeInfo ATypeInfo, const void* Default,
                                             void* Value) {
    const int size = SetTypeSize(ATypeInfo);
    if (IsFolderKey(Path, true)) {
        PTypeInfo base = ATypeInfo->Data.CompType;
        const TTypeData* bd = GetTypeData(base);
        if (base->Kind != tkInteger && base->Kind != tkChar && base->Kind != tkWChar && base->Kind != tkEnumeration)
            throw EJvAppStorageError(L"Unknown base type for given set");
        std::vector<uint8_t> v(static_cast<size_t>(size), 0);
        for (int e = bd->MinValue; e <= bd->MaxValue; ++e) {
            String name = base->Kind == tkInteger     ? GetIntName(e)
                          : base->Kind == tkEnumeration ? GetEnumName(base, e)
                                                        : GetCharName(static_cast<wchar_t>(e));
            if (ReadBooleanWithOptions(SubPath(Path, name), false)) SetPut(ATypeInfo, v.data(), e);
        }
        std::memcpy(Value, v.data(), v.size());
        return;
    }
    String s = ReadStringWithOptions(Path, JclSetToText(ATypeInfo, Default, true, false));
    JclTextToSet(ATypeInfo, Value, s);
}

// ---------------------------------------------------------------------------
// Lists

String TJvCustomAppStorage::ItemNameIndexPath(const String& ItemName, int Index) const {
    if (FStorageOptions->GetUseOldItemNameFormat()) return ItemName + IntToStr(Index);
    return ItemName + L"[" + IntToStr(Index) + L"]";
}

int TJvCustomAppStorage::ReadList(const String& Path, TObject* List, TJvAppStorageListItemEvent OnReadItem,
                                  const String& ItemName) {
    auto g = UpdateScope(this);
    int count = ReadListItemCount(Path, ItemName);
    for (int i = 0; i < count; ++i) OnReadItem(this, Path, List, i, ItemName);
    return count;
}

// Items are written first and "Count" last. When an item cannot be written
// the list as it stood before is put back, so a reader never finds the new
// items under the old count (or half of the old list under the new one).
void TJvCustomAppStorage::WriteList(const String& Path, TObject* List, int ItemCount,
                                    TJvAppStorageListItemEvent OnWriteItem,
                                    TJvAppStorageListDeleteEvent OnDeleteItems, const String& ItemName) {
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path + L"\\*", s, p);
    if (s->IsReadOnly()) return;
    auto g = UpdateScope(s);
    const String listPath = p.substr(0, p.size() >= 2 ? p.size() - 2 : 0);
    std::unique_ptr<TJvAppStorageSnapshot> before = s->TakeSnapshot(listPath);
    TScopeExit restoreOnError([&] {
        if (before) s->RestoreSnapshot(listPath, before.get());
    });
    WriteListItems(Path, List, ItemCount, OnWriteItem, OnDeleteItems, ItemName);
    restoreOnError.Release();
}

void TJvCustomAppStorage::WriteListItems(const String& Path, TObject* List, int ItemCount,
                                         TJvAppStorageListItemEvent OnWriteItem,
                                         TJvAppStorageListDeleteEvent OnDeleteItems, const String& ItemName) {
    const int oldCount = ReadListItemCount(Path, ItemName);
    for (int i = 0; i < ItemCount; ++i) OnWriteItem(this, Path, List, i, ItemName);
    if (ItemCount < oldCount && OnDeleteItems) OnDeleteItems(this, Path, List, ItemCount, oldCount - 1, ItemName);
    WriteListItemCount(Path, ItemCount, ItemName);
}

void TJvCustomAppStorage::ReadStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                             int Index, const String& ItemName) {
    if (auto* sl = dynamic_cast<TStrings*>(List))
        sl->Add(Sender->ReadString(SubPath(Path, ItemNameIndexPath(ItemName, Index)), String()));
}
void TJvCustomAppStorage::WriteStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                              int Index, const String& ItemName) {
    if (auto* sl = dynamic_cast<TStrings*>(List))
        Sender->WriteString(SubPath(Path, ItemNameIndexPath(ItemName, Index)), sl->Strings(Index));
}
void TJvCustomAppStorage::DeleteStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                               int First, int Last, const String& ItemName) {
    if (!dynamic_cast<TStrings*>(List)) return;
    for (int i = First; i <= Last; ++i) Sender->DeleteValue(SubPath(Path, ItemNameIndexPath(ItemName, i)));
}
void TJvCustomAppStorage::ReadWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                 int Index, const String& ItemName) {
    if (auto* sl = dynamic_cast<TStrings*>(List))
        sl->Add(Sender->ReadWideString(SubPath(Path, ItemName + IntToStr(Index)), String()));
}
void TJvCustomAppStorage::WriteWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                  int Index, const String& ItemName) {
    if (auto* sl = dynamic_cast<TStrings*>(List))
        Sender->WriteWideString(SubPath(Path, ItemName + IntToStr(Index)), sl->Strings(Index));
}
void TJvCustomAppStorage::DeleteWideStringListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                   int First, int Last, const String& ItemName) {
    if (!dynamic_cast<TStrings*>(List)) return;
    for (int i = First; i <= Last; ++i) Sender->DeleteValue(SubPath(Path, ItemName + IntToStr(i)));
}

namespace {
// The ignore list of a property store component; null for other objects.
TStrings* StoreIgnoreList(TObject* Obj) {
    auto* ps = dynamic_cast<TJvCustomPropertyStore*>(Obj);
    return ps ? ps->GetCombinedIgnoreProperties() : nullptr;
}
bool IsReadOnlyStore(TObject* Obj) {
    auto* ps = dynamic_cast<TJvCustomPropertyStore*>(Obj);
    return ps && ps->GetReadOnly();
}
}  // namespace

void TJvCustomAppStorage::ReadObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                             int Index, const String& ItemName) {
    auto* l = dynamic_cast<TList*>(List);
    if (!l) return;
    String ip = SubPath(Path, ItemNameIndexPath(ItemName, Index));
    TJvCustomAppStorage* t;
    String tp;
    ResolvePath(ip, t, tp);
    // An item the creator does not make stays in the list as nil, so that
    // every item keeps its stored index.
    TPersistent* item = t->FCurrentInstanceCreateEvent ? t->FCurrentInstanceCreateEvent(Sender, ip, Index) : nullptr;
    l->Add(item);
    Sender->ReadPersistent(ip, item, true, true, nullptr);
}
void TJvCustomAppStorage::WriteObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                              int Index, const String& ItemName) {
    auto* l = dynamic_cast<TList*>(List);
    if (!l) return;
    auto* obj = static_cast<TObject*>(l->Get(Index));
    if (auto* pers = dynamic_cast<TPersistent*>(obj))
        Sender->WritePersistent(SubPath(Path, ItemNameIndexPath(ItemName, Index)), pers, true, nullptr);
}
void TJvCustomAppStorage::DeleteSubTreeItems(TJvCustomAppStorage* Sender, const String& Path, TObject*, int First,
                                             int Last, const String& ItemName) {
    for (int i = First; i <= Last; ++i) Sender->DeleteSubTree(SubPath(Path, ItemNameIndexPath(ItemName, i)));
}
void TJvCustomAppStorage::ReadStringObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                   int Index, const String& ItemName) {
    auto* sl = dynamic_cast<TStrings*>(List);
    if (!sl) return;
    String ip = SubPath(Path, ItemNameIndexPath(ItemName, Index));
    TPersistent* obj = FCurrentInstanceCreateEvent
                           ? FCurrentInstanceCreateEvent(Sender, SubPath(ip, L"Object"), Index)
                           : nullptr;
    String name = Sender->ReadString(SubPath(ip, L"Itemname"), String());
    sl->AddObject(name, obj);
    if (obj) Sender->ReadPersistent(SubPath(ip, L"Object"), obj, true, true, StoreIgnoreList(obj));
}
void TJvCustomAppStorage::WriteStringObjectListItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                                    int Index, const String& ItemName) {
    auto* sl = dynamic_cast<TStrings*>(List);
    if (!sl) return;
    String ip = SubPath(Path, ItemNameIndexPath(ItemName, Index));
    Sender->WriteString(SubPath(ip, L"Itemname"), sl->Strings(Index));
    if (auto* pers = dynamic_cast<TPersistent*>(sl->Objects(Index)))
        if (!IsReadOnlyStore(pers))
            Sender->WritePersistent(SubPath(ip, L"Object"), pers, true, StoreIgnoreList(pers));
}
void TJvCustomAppStorage::ReadCollectionItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                             int Index, const String& ItemName) {
    auto* c = dynamic_cast<TCollection*>(List);
    if (!c) return;
    TCollectionItem* item = c->Add();
    Sender->ReadPersistent(SubPath(Path, ItemNameIndexPath(ItemName, Index)), item, true, true,
                           StoreIgnoreList(item));
}
void TJvCustomAppStorage::WriteCollectionItem(TJvCustomAppStorage* Sender, const String& Path, TObject* List,
                                              int Index, const String& ItemName) {
    auto* c = dynamic_cast<TCollection*>(List);
    if (!c || Index >= c->Count()) return;
    TCollectionItem* item = c->GetItem(Index);
    if (IsReadOnlyStore(item)) return;
    Sender->WritePersistent(SubPath(Path, ItemNameIndexPath(ItemName, Index)), item, true,
                            StoreIgnoreList(item));
}

TPersistent* TJvCustomAppStorage::DefaultObjectListItemCreator(TJvCustomAppStorage* Sender, const String& Path,
                                                               int) {
    String name = Sender->ReadString(SubPath(Path, L"Classname"), String());
    TClass cls = name.empty() ? nullptr : GetClass(name);
    // An item whose class is unknown is skipped.
    if (!cls || !cls->Factory) return nullptr;
    TObject* obj = cls->Factory(nullptr);
    auto* pers = dynamic_cast<TPersistent*>(obj);
    if (!pers) Free(obj);
    return pers;
}

int TJvCustomAppStorage::ReadStringList(const String& Path, TStrings* SL, bool ClearFirst, const String& ItemName) {
    auto g = UpdateScope(this);
    auto sg = UpdateScope(SL);
    if (ClearFirst) SL->Clear();
    if (ListStored(Path, ItemName)) {
        ReadPersistent(Path, SL, true, false, nullptr);
        return ReadList(Path, SL, TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::ReadStringListItem),
                        ItemName);
    }
    if (ValueStored(Path)) SL->SetText(ReadString(Path, String()));
    return SL->Count();
}

void TJvCustomAppStorage::WriteStringList(const String& Path, TStrings* SL, const String& ItemName) {
    auto g = UpdateScope(this);
    if (FStorageOptions->GetStoreStringListAsSingleString()) {
        if (ListStored(Path, ItemName)) DeleteSubTree(Path);
        String text;
        for (int i = 0; i < SL->Count(); ++i) text += (i ? L"\r\n" : L"") + SL->Strings(i);
        WriteString(Path, text);
        return;
    }
    WriteList(Path, SL, SL->Count(), TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::WriteStringListItem),
              TJvAppStorageListDeleteEvent(this, &TJvCustomAppStorage::DeleteStringListItem), ItemName);
    WritePersistent(Path, SL, true, nullptr);
}

int TJvCustomAppStorage::ReadWideStringList(const String& Path, TStrings* SL, bool ClearFirst,
                                            const String& ItemName) {
    auto g = UpdateScope(this);
    if (ListStored(Path, ItemName) || !FStorageOptions->GetDefaultIfValueNotExists()) {
        auto sg = UpdateScope(SL);
        if (ClearFirst) SL->Clear();
        ReadPersistent(Path, SL, true, false, nullptr);
        return ReadList(Path, SL, TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::ReadWideStringListItem),
                        ItemName);
    }
    return SL->Count();
}

void TJvCustomAppStorage::WriteWideStringList(const String& Path, TStrings* SL, const String& ItemName) {
    auto g = UpdateScope(this);
    WriteList(Path, SL, SL->Count(), TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::WriteWideStringListItem),
              TJvAppStorageListDeleteEvent(this, &TJvCustomAppStorage::DeleteWideStringListItem), ItemName);
    WritePersistent(Path, SL, true, nullptr);
}

int TJvCustomAppStorage::ReadObjectList(const String& Path, TList* List, bool ClearFirst, const String& ItemName) {
    return ReadObjectList(Path, List,
                          TJvAppStorageObjectListItemCreateEvent(this, &TJvCustomAppStorage::DefaultObjectListItemCreator),
                          ClearFirst, ItemName);
}

namespace {
// Puts a storage's current item creator back when the read ends.
class TCreatorSwap {
public:
    TCreatorSwap(TJvAppStorageObjectListItemCreateEvent& Slot, TJvAppStorageObjectListItemCreateEvent Value)
        : FSlot(Slot), FOld(Slot) {
        FSlot = Value;
    }
    ~TCreatorSwap() { FSlot = FOld; }
    TCreatorSwap(const TCreatorSwap&) = delete;
    TCreatorSwap& operator=(const TCreatorSwap&) = delete;

private:
    TJvAppStorageObjectListItemCreateEvent& FSlot;
    TJvAppStorageObjectListItemCreateEvent FOld;
};
}  // namespace

int TJvCustomAppStorage::ReadObjectList(const String& Path, TList* List,
                                        TJvAppStorageObjectListItemCreateEvent ItemCreator, bool ClearFirst,
                                        const String& ItemName) {
    if (!ListStored(Path, ItemName) && FStorageOptions->GetDefaultIfValueNotExists()) return List->Count();
    if (ClearFirst) List->Clear();
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path + L"\\*", s, p);
    TCreatorSwap swap(s->FCurrentInstanceCreateEvent, ItemCreator);
    return ReadList(Path, List, TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::ReadObjectListItem), ItemName);
}

void TJvCustomAppStorage::WriteObjectList(const String& Path, TList* List, const String& ItemName) {
    auto g = UpdateScope(this);
    WriteList(Path, List, List->Count(), TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::WriteObjectListItem),
              TJvAppStorageListDeleteEvent(this, &TJvCustomAppStorage::DeleteSubTreeItems), ItemName);
}

int TJvCustomAppStorage::ReadStringObjectList(const String& Path, TStrings* SL, bool ClearFirst,
                                              const String& ItemName) {
    return ReadStringObjectList(
        Path, SL, TJvAppStorageObjectListItemCreateEvent(this, &TJvCustomAppStorage::DefaultObjectListItemCreator),
        ClearFirst, ItemName);
}

int TJvCustomAppStorage::ReadStringObjectList(const String& Path, TStrings* SL,
                                              TJvAppStorageObjectListItemCreateEvent ItemCreator, bool ClearFirst,
                                              const String& ItemName) {
    // Asked through the path's resolution, as the items are read: the list
    // may lie in a sub-storage.
    if (!ListStored(Path, ItemName) && FStorageOptions->GetDefaultIfValueNotExists()) return SL->Count();
    auto sg = UpdateScope(SL);
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path + L"\\*", s, p);
    p = p.substr(0, p.size() >= 2 ? p.size() - 2 : 0);
    if (ClearFirst) SL->Clear();
    ReadPersistent(Path, SL, true, false, nullptr);
    TCreatorSwap swap(s->FCurrentInstanceCreateEvent, ItemCreator);
    return s->ReadList(p, SL, TJvAppStorageListItemEvent(s, &TJvCustomAppStorage::ReadStringObjectListItem), ItemName);
}

void TJvCustomAppStorage::WriteStringObjectList(const String& Path, TStrings* SL, const String& ItemName) {
    auto g = UpdateScope(this);
    TJvCustomAppStorage* s;
    String p;
    ResolvePath(Path + L"\\*", s, p);
    p = p.substr(0, p.size() >= 2 ? p.size() - 2 : 0);
    s->WriteList(p, SL, SL->Count(), TJvAppStorageListItemEvent(s, &TJvCustomAppStorage::WriteStringObjectListItem),
                 TJvAppStorageListDeleteEvent(s, &TJvCustomAppStorage::DeleteSubTreeItems), ItemName);
    WritePersistent(Path, SL, true, nullptr);
}

int TJvCustomAppStorage::ReadCollection(const String& Path, TCollection* List, bool ClearFirst,
                                        const String& ItemName) {
    if (!ListStored(Path, ItemName) && FStorageOptions->GetDefaultIfValueNotExists()) return List->Count();
    auto cg = UpdateScope(List);
    if (ClearFirst) List->Clear();
    ReadPersistent(Path, List, true, false, nullptr);
    return ReadList(Path, List, TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::ReadCollectionItem), ItemName);
}

void TJvCustomAppStorage::WriteCollection(const String& Path, TCollection* List, const String& ItemName) {
    WriteList(Path, List, List->Count(), TJvAppStorageListItemEvent(this, &TJvCustomAppStorage::WriteCollectionItem),
              TJvAppStorageListDeleteEvent(this, &TJvCustomAppStorage::DeleteSubTreeItems), ItemName);
    WritePersistent(Path, List, true, nullptr);
}

// ---------------------------------------------------------------------------
// Persistent objects

void TJvCustomAppStorage::WritePersistent(const String& Path, TPersistent* PersObj, bool Recursive,
                                          TStrings* IgnoreProperties) {
    if (!PersObj) return;
    auto* handler = dynamic_cast<IJvStorageDataHandler*>(PersObj);
    if (handler) handler->WriteToStorage(this, Path);
    if (!handler || dynamic_cast<IJvStorageWithPublishedProps*>(PersObj)) {
        for (PPropInfo pi : GetPropInfos(ClassTypeInfo(PersObj->ClassType()))) {
            String vn = TranslatePropertyName(PersObj, pi->Name, false);
            if (IgnoreProperties && IgnoreProperties->IndexOf(pi->Name) >= 0) continue;
            WriteProperty(SubPath(Path, vn), PersObj, pi->Name, Recursive, IgnoreProperties);
        }
    }
}

void TJvCustomAppStorage::ReadPersistent(const String& Path, TPersistent* PersObj, bool Recursive, bool ClearFirst,
                                         TStrings* IgnoreProperties) {
    if (!PersObj) return;
    auto* handler = dynamic_cast<IJvStorageDataHandler*>(PersObj);
    if (handler) handler->ReadFromStorage(this, Path);
    if (!handler || dynamic_cast<IJvStorageWithPublishedProps*>(PersObj)) {
        for (PPropInfo pi : GetPropInfos(ClassTypeInfo(PersObj->ClassType()))) {
            String vn = TranslatePropertyName(PersObj, pi->Name, true);
            if (IgnoreProperties && IgnoreProperties->IndexOf(pi->Name) >= 0) continue;
            ReadProperty(SubPath(Path, vn), PersObj, pi->Name, Recursive, ClearFirst, IgnoreProperties);
        }
    }
}

void TJvCustomAppStorage::WriteProperty(const String& Path, TPersistent* PersObj, const String& PropName,
                                        bool Recursive, TStrings* IgnoreProperties) {
    if (!PersObj) return;
    PPropInfo pi = GetPropInfo(PersObj, PropName);
    if (!pi) return;
    const bool storeDefaults = FStorageOptions->GetStoreDefaultValues();
    if (!storeDefaults && !(pi->Reader != paNone && pi->Writer != paNone && IsStoredProp(PersObj, pi))) return;
    PTypeInfo type = pi->PropType;
    auto ordIsDefault = [&](int64_t v) { return !storeDefaults && pi->HasDefault() && v == pi->Default; };
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration: {
        int64_t v = GetOrdProp(PersObj, pi);
        if (ordIsDefault(v)) break;
        int32_t v32 = static_cast<int32_t>(v);
        if (type->Kind == tkEnumeration || FStorageOptions->GetTypedIntegerAsString())
            WriteEnumeration(Path, type, &v32);
        else
            WriteInteger(Path, v32);
        break;
    }
    case tkFloat: {
        double v = GetFloatProp(PersObj, pi);
        if (!storeDefaults && v == 0) break;
        if (IsDateTimeType(type))
            WriteDateTime(Path, v);
        else
            WriteFloat(Path, v);
        break;
    }
    case tkString:
    case tkLString:
    case tkUString: {
        String v = GetStrProp(PersObj, pi);
        if (!storeDefaults && v.empty()) break;
        WriteString(Path, v);
        break;
    }
    case tkWString: {
        String v = GetStrProp(PersObj, pi);
        if (!storeDefaults && v.empty()) break;
        WriteWideString(Path, v);
        break;
    }
    case tkSet: {
        int64_t v = GetOrdProp(PersObj, pi);
        if (ordIsDefault(v)) break;
        uint8_t bytes[32] = {};
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(uint64_t(v) >> (8 * i));
        WriteSet(Path, type, bytes);
        break;
    }
    case tkInt64: {
        int64_t v = GetInt64Prop(PersObj, pi);
        if (!storeDefaults && v == 0) break;
        WriteString(Path, IntToStr(v));
        break;
    }
    case tkVariant: {
        String v = VarToStr(GetVariantProp(PersObj, pi));
        if (!storeDefaults && v.empty()) break;
        WriteString(Path, v);
        break;
    }
    case tkClass: {
        TObject* obj = GetObjectProp(PersObj, pi);
        if (Recursive)
            if (TJvAppStoragePropertyEngineList* engines = RegisteredAppStoragePropertyEngineList())
                if (engines->WriteProperty(this, Path, PersObj, obj, Recursive, IgnoreProperties)) break;
        if (auto* sl = dynamic_cast<TStrings*>(obj)) {
            WriteStringList(Path, sl, L"Item");
        } else if (auto* pers = dynamic_cast<TPersistent*>(obj); pers && Recursive) {
            if (auto* ps = dynamic_cast<TJvCustomPropertyStore*>(pers)) {
                ps->SetAppStoragePath(Path);
                ps->SetAppStorage(this);
                ps->StoreProperties();
            } else if (auto* coll = dynamic_cast<TCollection*>(pers)) {
                WriteCollection(Path, coll, L"Item");
            } else {
                WritePersistent(Path, pers, Recursive, IgnoreProperties);
            }
        }
        break;
    }
    default: break;
    }
}

void TJvCustomAppStorage::ReadProperty(const String& Path, TPersistent* PersObj, const String& PropName,
                                       bool Recursive, bool ClearFirst, TStrings* IgnoreProperties) {
    if (!PersObj) return;
    PPropInfo pi = GetPropInfo(PersObj, PropName);
    if (!pi) return;
    if (!FStorageOptions->GetStoreDefaultValues() &&
        !(pi->Reader != paNone && pi->Writer != paNone && IsStoredProp(PersObj, pi)))
        return;
    PTypeInfo type = pi->PropType;
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration: {
        if (!pi->SetOrd) break;
        int32_t cur = static_cast<int32_t>(GetOrdProp(PersObj, pi)), v = 0;
        ReadEnumeration(Path, type, &cur, &v);
        v = OrdinalValueOf(&v, type->Data.OrdType);
        if (v != cur) SetOrdProp(PersObj, pi, v);
        break;
    }
    case tkFloat: {
        if (!pi->SetFloat) break;
        double cur = GetFloatProp(PersObj, pi);
        double v = IsDateTimeType(type) ? ReadDateTime(Path, cur) : static_cast<double>(ReadFloat(Path, cur));
        if (v != cur) SetFloatProp(PersObj, pi, v);
        break;
    }
    case tkString:
    case tkLString:
    case tkUString:
    case tkWString: {
        if (!pi->SetStr) break;
        String cur = GetStrProp(PersObj, pi);
        String v = type->Kind == tkWString ? ReadWideString(Path, cur) : ReadString(Path, cur);
        if (v != cur) SetStrProp(PersObj, pi, v);
        break;
    }
    case tkSet: {
        if (!pi->SetOrd) break;
        int64_t cur = GetOrdProp(PersObj, pi);
        uint8_t def[32] = {}, v[32] = {};
        for (int i = 0; i < 8; ++i) def[i] = static_cast<uint8_t>(uint64_t(cur) >> (8 * i));
        ReadSet(Path, type, def, v);
        uint64_t n = 0;
        for (int i = 0; i < 8; ++i) n |= uint64_t(v[i]) << (8 * i);
        if (int64_t(n) != cur) SetOrdProp(PersObj, pi, int64_t(n));
        break;
    }
    case tkInt64: {
        if (!pi->SetOrd) break;
        int64_t cur = GetInt64Prop(PersObj, pi);
        int64_t v = cur;
        try {
            v = StrToInt64(ReadString(Path, IntToStr(cur)));
        } catch (EConvertError&) {
            if (!FStorageOptions->GetDefaultIfReadConvertError()) throw;
        }
        if (v != cur) SetInt64Prop(PersObj, pi, v);
        break;
    }
    case tkVariant: {
        if (!pi->SetVariant) break;
        String cur = VarToStr(GetVariantProp(PersObj, pi));
        String v = ReadString(Path, cur);
        if (v != cur) SetVariantProp(PersObj, pi, Variant(v));
        break;
    }
    case tkClass: {
        TObject* obj = GetObjectProp(PersObj, pi);
        if (Recursive)
            if (TJvAppStoragePropertyEngineList* engines = RegisteredAppStoragePropertyEngineList())
                if (engines->ReadProperty(this, Path, PersObj, obj, Recursive, ClearFirst, IgnoreProperties)) break;
        if (auto* sl = dynamic_cast<TStrings*>(obj)) {
            ReadStringList(Path, sl, ClearFirst, L"Item");
        } else if (auto* pers = dynamic_cast<TPersistent*>(obj); pers && Recursive) {
            if (auto* ps = dynamic_cast<TJvCustomPropertyStore*>(pers)) {
                ps->SetAppStoragePath(Path);
                ps->SetAppStorage(this);
                ps->LoadProperties();
            } else if (auto* coll = dynamic_cast<TCollection*>(pers)) {
                ReadCollection(Path, coll, ClearFirst, L"Item");
            } else {
                ReadPersistent(Path, pers, Recursive, ClearFirst, IgnoreProperties);
            }
        }
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Enumerating what is stored

void TJvCustomAppStorage::EnumStoredValues(const String& Folder, const String& Prefix, TStrings* Strings,
                                           TJvAppStorageEnumOptions Options) {
    auto addFlag = [&](const String& entry, INT_PTR flag) {
        if (entry.empty()) return;
        int i = Strings->IndexOf(entry);
        if (i < 0)
            Strings->AddObject(entry, reinterpret_cast<TObject*>(flag));
        else
            Strings->SetObjects(i, reinterpret_cast<TObject*>(reinterpret_cast<INT_PTR>(Strings->Objects(i)) | flag));
    };
    if (Options.Contains(aeoValues)) {
        TStringList names;
        GetValueList(Folder, &names, Options.Contains(aeoReportListAsValue));
        for (int i = 0; i < names.Count(); ++i) {
            String n = names.Strings(i);
            addFlag(n.empty() ? (Prefix.empty() ? String() : Prefix.substr(0, Prefix.size() - 1)) : Prefix + n, 2);
        }
    }
    if (!Options.Contains(aeoFolders) && !Options.Contains(aeoRecursive)) return;
    TStringList folders;
    GetFolderList(Folder, &folders, false);
    for (int i = 0; i < folders.Count(); ++i) {
        String n = folders.Strings(i);
        String sub = Folder.empty() ? n : Folder + L"\\" + n;
        if (Options.Contains(aeoFolders) && IsFolder(sub, Options.Contains(aeoReportListAsValue))) addFlag(Prefix + n, 1);
        if (Options.Contains(aeoRecursive)) EnumStoredValues(sub, ConcatPaths({Prefix, n}) + L"\\", Strings, Options);
    }
}

void TJvCustomAppStorage::GetStoredValues(const String& Path, TStrings* Strings, TJvAppStorageEnumOptions Options) {
    auto sg = UpdateScope(Strings);
    Strings->Clear();
    String start = NormalizePathSegments({Path});
    String prefix;
    if (!Options.Contains(aeoReportRelative)) {
        prefix = ConcatPaths({FCurPath, Path});
        if (!prefix.empty()) prefix += L"\\";
    }
    EnumStoredValues(start, prefix, Strings, Options);
    if (!prefix.empty()) {
        int i = Strings->IndexOf(prefix.substr(0, prefix.size() - 1));
        if (i >= 0) Strings->Delete(i);
    }
}

// ---------------------------------------------------------------------------

void TJvCustomAppStorage::CheckDeletePathByVersion(const String& Path, int32_t VersionNumber, bool DeleteIfNotEqual,
                                                   bool WriteVersionNumber, const String& VersionName) {
    T_RESOLVE;
    if (s->IsReadOnly() || VersionName.empty()) return;
    auto g = UpdateScope(s);
    int32_t stored = s->ReadInteger(SubPath(p, VersionName), 0);
    if ((DeleteIfNotEqual && stored != VersionNumber) || (!DeleteIfNotEqual && stored < VersionNumber))
        s->DeleteSubTree(p);
    if (stored != VersionNumber && WriteVersionNumber) s->WriteInteger(SubPath(p, VersionName), VersionNumber);
}

String TJvCustomAppStorage::TranslatePropertyName(TPersistent* Instance, const String& AName, bool Reading) {
    String result = AName;
    if (auto* ps = dynamic_cast<TJvCustomPropertyStore*>(Instance))
        result = ps->TranslatePropertyName(AName);
    else if (OnTranslatePropertyName)
        OnTranslatePropertyName(this, Instance, result, Reading);
    return result;
}

void TJvCustomAppStorage::BeginUpdate() {
    RefreshFormatSettings();
    ReloadIfNeeded();
    ++FUpdateCount;
    for (int i = 0; i < FSubStorages->Count(); ++i)
        if (TJvCustomAppStorage* s = FSubStorages->GetItem(i)->GetAppStorage()) s->BeginUpdate();
}

void TJvCustomAppStorage::EndUpdate() {
    for (int i = 0; i < FSubStorages->Count(); ++i)
        if (TJvCustomAppStorage* s = FSubStorages->GetItem(i)->GetAppStorage()) s->EndUpdate();
    --FUpdateCount;
    FlushIfNeeded();
    if (FUpdateCount < 0) FUpdateCount = 0;
}

void TJvCustomAppStorage::FlushIfNeeded() {
    if (FlushNeeded()) Flush();
}
void TJvCustomAppStorage::ReloadIfNeeded() {
    if (ReloadNeeded()) Reload();
}

// ---------------------------------------------------------------------------
// Type information

T_PUBLISHED(TJvCustomAppStorageOptions) { P.Unit(L"JvAppStorage"); }

T_PUBLISHED(TJvAppStorageOptions) {
    P.Unit(L"JvAppStorage");
    P.Prop(L"BooleanStringTrueValues", &C::GetBooleanStringTrueValues, &C::SetBooleanStringTrueValues);
    P.Prop(L"BooleanStringFalseValues", &C::GetBooleanStringFalseValues, &C::SetBooleanStringFalseValues);
    P.Prop(L"BooleanAsString", &C::GetBooleanAsString, &C::SetBooleanAsString).Default(true);
    P.Prop(L"EnumerationAsString", &C::GetEnumerationAsString, &C::SetEnumerationAsString).Default(true);
    P.Prop(L"TypedIntegerAsString", &C::GetTypedIntegerAsString, &C::SetTypedIntegerAsString).Default(true);
    P.Prop(L"SetAsString", &C::GetSetAsString, &C::SetSetAsString).Default(false);
    P.Prop(L"DateTimeAsString", &C::GetDateTimeAsString, &C::SetDateTimeAsString).Default(true);
    P.Prop(L"FloatAsString", &C::GetFloatAsString, &C::SetFloatAsString).Default(false);
    P.Prop(L"DefaultIfReadConvertError", &C::GetDefaultIfReadConvertError, &C::SetDefaultIfReadConvertError)
        .Default(false);
    P.Prop(L"DefaultIfValueNotExists", &C::GetDefaultIfValueNotExists, &C::SetDefaultIfValueNotExists).Default(true);
    P.Prop(L"StoreDefaultValues", &C::GetStoreDefaultValues, &C::SetStoreDefaultValues).Default(true);
    P.Prop(L"UseOldItemNameFormat", &C::GetUseOldItemNameFormat, &C::SetUseOldItemNameFormat).Default(true);
    P.Prop(L"UseTranslateStringEngineDateTimeFormats", &C::GetUseTranslateStringEngineDateTimeFormats,
           &C::SetUseTranslateStringEngineDateTimeFormats)
        .Default(false);
}

T_PUBLISHED(TJvAppSubStorage) {
    P.Unit(L"JvAppStorage");
    P.Prop(L"RootPath", &C::GetRootPath, &C::SetRootPath);
    P.Prop(L"AppStorage", &C::GetAppStorage, &C::SetAppStorage);
}

T_PUBLISHED(TJvAppSubStorages) { P.Unit(L"JvAppStorage"); }

T_PUBLISHED(TJvCustomAppStorage) {
    P.Unit(L"JvAppStorage");
    P.Prop(L"StorageOptions", &C::GetStorageOptions, &C::SetStorageOptions);
    P.Prop(L"TranslateStringEngine", &C::GetTranslateStringEngine, &C::SetTranslateStringEngine);
    P.Prop(L"OnTranslatePropertyName", &C::OnTranslatePropertyName);
    P.Prop(L"OnEncryptPropertyValue", &C::OnEncryptPropertyValue);
    P.Prop(L"OnDecryptPropertyValue", &C::OnDecryptPropertyValue);
    P.Prop(L"OnError", &C::OnError);
}

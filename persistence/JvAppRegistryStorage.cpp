#include "JvAppRegistryStorage.h"

#include "JclRegistry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const wchar_t* const cOldDefaultRoot = L"Software\\%COMPANY_NAME%\\%APPL_NAME%";
// Bounds the expansion of a root whose placeholders expand to further
// placeholders, so that a value that expands to itself cannot loop.
constexpr int cMaxRootExpansions = 16;

using TRegKeyHandle = TRegistryReadKey;

// Room for the longest value name (or sub-key name) of Key with its
// terminator, as the key says now; at least Least characters.
DWORD LongestNameRoom(HKEY Key, bool Values, DWORD Least) {
    DWORD keys = 0, values = 0;
    if (RegQueryInfoKeyW(Key, nullptr, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return Least;
    return std::max(Least, (Values ? values : keys) + 1);
}

// The registry's names are at most 16,383 characters; a buffer that room
// still too small means the key reports no such name.
constexpr DWORD cMaxNameRoom = 16384;

// Enumerates value names (or sub-key names) until Each returns true. Every
// name comes whole: the buffer is sized from the key's longest name and
// grows when a longer one was added meanwhile.
template <class F>
void EnumNames(HKEY Key, bool Values, F Each) {
    std::vector<wchar_t> name(LongestNameRoom(Key, Values, Values ? 512 : 256));
    for (DWORD i = 0;;) {
        DWORD len = static_cast<DWORD>(name.size());
        LONG r = Values ? RegEnumValueW(Key, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr)
                        : RegEnumKeyExW(Key, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) return;
        if (r == ERROR_MORE_DATA && name.size() < cMaxNameRoom) {
            name.resize(cMaxNameRoom);  // a longer name added meanwhile
            continue;
        }
        if (r != ERROR_SUCCESS) throw EJclRegistryError(L"Error enumerating registry");
        if (Each(String(name.data(), len))) return;
        ++i;
    }
}

// A copy of a key: its values with their kinds and data, and its sub keys.
struct TRegTree {
    struct Value {
        String Name;
        DWORD Kind;
        std::vector<BYTE> Data;
    };
    bool Existed = false;
    std::vector<Value> Values;
    std::vector<std::pair<String, TRegTree>> Keys;
};

// Copies the key and everything below it. The walk keeps its own list of
// keys still to read instead of recursing, so a deep key costs heap, not
// stack, and one name buffer serves every key.
void ReadTree(HKEY Root, const String& Key, TRegTree& Tree) {
    std::vector<std::pair<String, TRegTree*>> pending{{Key, &Tree}};
    std::vector<wchar_t> name(256);  // one name buffer for the whole walk
    while (!pending.empty()) {
        auto [key, tree] = std::move(pending.back());
        pending.pop_back();
        TRegKeyHandle h(Root, key);
        tree->Existed = static_cast<bool>(h);
        if (!h) continue;
        name.resize(std::max<size_t>(name.size(), LongestNameRoom(h.Get(), true, 0)));
        for (DWORD i = 0;;) {
            DWORD len = static_cast<DWORD>(name.size()), kind = 0, size = 0;
            LONG r = RegEnumValueW(h.Get(), i, name.data(), &len, nullptr, &kind, nullptr, &size);
            if (r == ERROR_NO_MORE_ITEMS) break;
            if (r == ERROR_MORE_DATA && name.size() < cMaxNameRoom) {  // a longer name added meanwhile
                name.resize(cMaxNameRoom);
                continue;
            }
            if (r != ERROR_SUCCESS) throw EJclRegistryError(L"Error enumerating registry");
            TRegTree::Value v{String(name.data(), len), kind, std::vector<BYTE>(size)};
            DWORD size2 = size;
            if (RegQueryValueExW(h.Get(), v.Name.c_str(), nullptr, &kind, v.Data.data(), &size2) != ERROR_SUCCESS)
                throw EJclRegistryError(L"Error enumerating registry");
            v.Data.resize(size2);
            tree->Values.push_back(std::move(v));
            ++i;
        }
        EnumNames(h.Get(), false, [&](const String& n) {
            tree->Keys.emplace_back(n, TRegTree());
            return false;
        });
        // The list of sub keys is complete: pointers into it stay valid.
        for (auto& [n, sub] : tree->Keys) pending.emplace_back(key + L"\\" + n, &sub);
    }
}

void WriteTree(HKEY Root, const String& Key, const TRegTree& Tree) {
    for (const auto& v : Tree.Values)
        WriteRegistryData(Root, Key, v.Name, v.Kind, v.Data.data(), static_cast<DWORD>(v.Data.size()));
    if (Tree.Values.empty()) CreateRegistryKey(Root, Key);
    for (const auto& [n, sub] : Tree.Keys) WriteTree(Root, Key + L"\\" + n, sub);
}

class TRegSnapshot : public TJvAppStorageSnapshot {
public:
    TRegTree FTree;
};

}  // namespace

bool IsListItemName(const String& Name) {
    size_t p = Name.rfind(L'\\');
    String last = p == String::npos ? Name : Name.substr(p + 1);
    return last.size() >= 5 && SameText(last.substr(0, 4), L"Item") && last[4] >= L'0' && last[4] <= L'9';
}

TJvAppRegistryStorage::TJvAppRegistryStorage(TComponent* AOwner) : TJvCustomAppStorage(AOwner) {
    ReplaceOptions(Create<TJvAppRegistryStorageOptions>());
}

TJvAppRegistryStorageOptions* TJvAppRegistryStorage::GetStorageOptions() const {
    return static_cast<TJvAppRegistryStorageOptions*>(TJvCustomAppStorage::GetStorageOptions());
}

// The predefined keys are 32-bit values (0x80000000 on), which a 64-bit
// process sees sign-extended: the handle is made as the system's own, so
// that it compares equal to HKEY_LOCAL_MACHINE and the rest.
TJvRegKey TJvAppRegistryStorage::GetRegRoot() const {
    return static_cast<TJvRegKey>(static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(FRegHKEY)) - 0x80000000u);
}

// Key names are compared without regard to case: one key is one place
// however a program spells it, and each root key is a place of its own.
String TJvAppRegistryStorage::PlaceOf(const String& ResolvedPath) const {
    return ClassName() + L":" + IntToStr(static_cast<int>(GetRegRoot())) + L":" +
           AnsiUpperCase(AbsolutePath(ResolvedPath));
}

void TJvAppRegistryStorage::SetRegRoot(TJvRegKey Value) {
    if (Value != GetRegRoot())
        FRegHKEY = reinterpret_cast<HKEY>(
            static_cast<LONG_PTR>(static_cast<LONG>(0x80000000u + static_cast<unsigned>(Value))));
}

void TJvAppRegistryStorage::SetRoot(const String& Value) {
    String v = NormalizePathSegments({Value});
    if (ComponentState().Contains(csDesigning)) {
        FRoot = v;
        if (Value != cOldDefaultRoot) FUseOldDefaultRoot = false;
        if (FRoot.empty()) FRoot = L"%NONE%";
        return;
    }
    if (v == L"%NONE%") {
        FRoot.clear();
        return;
    }
    // Expand until a pass changes nothing, within a bounded number of passes.
    for (int pass = 0; pass < cMaxRootExpansions; ++pass) {
        bool changed = false;
        String expanded = ActiveTranslateStringEngine()->TranslateString(v, changed);
        if (!changed) break;
        expanded = NormalizePathSegments({expanded});
        if (expanded == v) break;
        v = expanded;
    }
    FRoot = v == L"%NONE%" ? String() : v;
}

void TJvAppRegistryStorage::SetUseOldDefaultRoot(bool Value) {
    FUseOldDefaultRoot = Value;
    if (Value) SetRoot(cOldDefaultRoot);
}

void TJvAppRegistryStorage::Loaded() {
    TJvCustomAppStorage::Loaded();
    SetUseOldDefaultRoot(FUseOldDefaultRoot);
    SetRoot(FRoot);
}

void TJvAppRegistryStorage::CreateKeyIfMissing(const String& Key) {
    if (RegistryKeyExists(FRegHKEY, Key)) return;
    HKEY h;
    if (RegCreateKeyW(FRegHKEY, Key.c_str(), &h) != ERROR_SUCCESS)
        throw EJvException(Format(L"Unable to create key '%s'", {Key}));
    RegCloseKey(h);
}

void TJvAppRegistryStorage::GetFolderList(const String& Path, TStrings* Strings, bool ReportListAsValue) {
    String key = AbsolutePath(Path);
    if (!RegistryKeyExists(FRegHKEY, key)) return;
    TRegKeyHandle h(FRegHKEY, key);
    if (!h) return;
    Strings->BeginUpdate();
    struct End {
        TStrings* S;
        ~End() { S->EndUpdate(); }
    } end{Strings};
    std::vector<String> names;
    EnumNames(h.Get(), false, [&](const String& n) {
        names.push_back(n);
        return false;
    });
    for (const String& n : names)
        if (!(ReportListAsValue && ListStored(SubPath(Path, n), L"Item"))) Strings->Add(n);
}

void TJvAppRegistryStorage::GetValueList(const String& Path, TStrings* Strings, bool ReportListAsValue) {
    const bool isList = ReportListAsValue && ListStored(Path, L"Item");
    if (isList) Strings->Add(String());
    String key = AbsolutePath(Path);
    if (!RegistryKeyExists(FRegHKEY, key)) return;
    TRegKeyHandle h(FRegHKEY, key);
    if (!h) return;
    EnumNames(h.Get(), true, [&](const String& n) {
        if (!(isList && (SameText(n, L"Count") || IsListItemName(n)))) Strings->Add(n);
        return false;
    });
}

bool TJvAppRegistryStorage::IsFolderKey(const String& Path, bool ListIsValue) {
    TRegKeyHandle h(FRegHKEY, AbsolutePath(Path));
    if (!h) return false;
    if (!ListIsValue || RegQueryValueExW(h.Get(), L"Count", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return true;
    bool other = false;
    EnumNames(h.Get(), true, [&](const String& n) {
        other = !SameText(n, L"Count") && !IsListItemName(n);
        return other;
    });
    return other;
}

bool TJvAppRegistryStorage::PathIsKey(const String& Path) {
    String key, name;
    SplitValuePath(Path, key, name);
    return RegistryKeyExists(FRegHKEY, key.empty() ? name : key + L"\\" + name);
}

bool TJvAppRegistryStorage::ValueExists(const String& Path) {
    String key, name;
    SplitValuePath(Path, key, name);
    if (!RegistryKeyExists(FRegHKEY, key)) return false;
    // A key that is there but does not open under the storage's key path is
    // an error, not a missing value: answering false would hand out defaults
    // over what is stored. Inside a read scope both opens reuse the kept key.
    TRegKeyHandle h(FRegHKEY, key);
    if (!h) throw EJclRegistryError(Format(L"Unable to open key \"%s\\%s\" for read", {key, name}));
    return RegQueryValueExW(h.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void TJvAppRegistryStorage::DeleteValueEntry(const String& Path) {
    if (!ValueStored(Path)) return;
    String key, name;
    SplitValuePath(Path, key, name);
    DeleteRegistryValue(FRegHKEY, key, name);
}

void TJvAppRegistryStorage::DeleteKeyTree(const String& Path) {
    String key = AbsolutePath(Path);
    if (!key.empty() && RegistryKeyExists(FRegHKEY, key)) DeleteRegistryKeyTree(FRegHKEY, key);
}

template <class T, class F>
T TJvAppRegistryStorage::ReadGuarded(T Default, F Read) {
    try {
        return Read();
    } catch (EJclRegistryError&) {
        if (GetStorageOptions()->GetDefaultIfReadConvertError()) return Default;
        throw;
    }
}

int32_t TJvAppRegistryStorage::ReadIntegerValue(const String& Path, int32_t Default) {
    String key, name;
    SplitValuePath(Path, key, name);
    return ReadGuarded(Default, [&] { return ReadRegistryIntegerDefault(FRegHKEY, key, name, Default); });
}

void TJvAppRegistryStorage::WriteIntegerValue(const String& Path, int32_t Value) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryInteger(FRegHKEY, key, name, Value);
}

bool TJvAppRegistryStorage::ReadBooleanValue(const String& Path, bool Default) {
    String key, name;
    SplitValuePath(Path, key, name);
    return ReadGuarded(Default, [&] { return ReadRegistryBooleanDefault(FRegHKEY, key, name, Default); });
}

void TJvAppRegistryStorage::WriteBooleanValue(const String& Path, bool Value) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryBoolean(FRegHKEY, key, name, Value);
}

Extended TJvAppRegistryStorage::ReadFloatValue(const String& Path, Extended Default) {
    String key, name;
    SplitValuePath(Path, key, name);
    return ReadGuarded(Default, [&]() -> Extended {
        Extended value = 0;
        std::memcpy(&value, &Default, 10);
        DWORD kind = 0;
        if (QueryRegistryValueType(FRegHKEY, key, name, kind) && kind != REG_BINARY)
            throw EJclRegistryError(Format(L"\"%s\\%s\\%s\" is of wrong kind or size", {String(), key, name}));
        uint8_t buf[10];
        std::memcpy(buf, &Default, 10);
        ReadRegistryBinary(FRegHKEY, key, name, buf, 10);
        std::memcpy(&value, buf, 10);
        return value;
    });
}

void TJvAppRegistryStorage::WriteFloatValue(const String& Path, Extended Value) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryBinary(FRegHKEY, key, name, &Value, 10);
}

String TJvAppRegistryStorage::ReadStringValue(const String& Path, const String& Default) {
    String key, name;
    SplitValuePath(Path, key, name);
    return ReadGuarded(Default, [&] { return ReadRegistryStringDefault(FRegHKEY, key, name, Default); });
}

void TJvAppRegistryStorage::WriteStringValue(const String& Path, const String& Value) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryString(FRegHKEY, key, name, Value);
}

String TJvAppRegistryStorage::ReadWideStringValue(const String& Path, const String& Default) {
    String key, name;
    SplitValuePath(Path, key, name);
    return ReadGuarded(Default, [&] { return ReadRegistryWideStringDefault(FRegHKEY, key, name, Default); });
}

void TJvAppRegistryStorage::WriteWideStringValue(const String& Path, const String& Value) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryWideString(FRegHKEY, key, name, Value);
}

int TJvAppRegistryStorage::ReadBinaryValue(const String& Path, void* Buf, int BufSize) {
    String key, name;
    SplitValuePath(Path, key, name);
    return static_cast<int>(ReadRegistryBinary(FRegHKEY, key, name, Buf, static_cast<DWORD>(BufSize)));
}

void TJvAppRegistryStorage::WriteBinaryValue(const String& Path, const void* Buf, int BufSize) {
    String key, name;
    SplitValuePath(Path, key, name);
    CreateKeyIfMissing(key);
    WriteRegistryBinary(FRegHKEY, key, name, Buf, static_cast<DWORD>(BufSize));
}

std::unique_ptr<TJvAppStorageSnapshot> TJvAppRegistryStorage::TakeSnapshot(const String& Path) {
    auto snap = std::make_unique<TRegSnapshot>();
    String key = AbsolutePath(Path);
    if (key.empty()) return nullptr;  // never copy (and later replace) a whole root key
    ReadTree(FRegHKEY, key, snap->FTree);
    return snap;
}

void TJvAppRegistryStorage::RestoreSnapshot(const String& Path, TJvAppStorageSnapshot* Snapshot) {
    auto* snap = dynamic_cast<TRegSnapshot*>(Snapshot);
    String key = AbsolutePath(Path);
    if (!snap || key.empty()) return;
    if (RegistryKeyExists(FRegHKEY, key)) DeleteRegistryKeyTree(FRegHKEY, key);
    if (snap->FTree.Existed) WriteTree(FRegHKEY, key, snap->FTree);
}

T_PUBLISHED(TJvAppRegistryStorageOptions) {
    P.Unit(L"JvAppRegistryStorage");
    P.Prop(L"StoreStringListAsSingleString", &C::GetStoreStringListAsSingleString,
           &C::SetStoreStringListAsSingleString)
        .Default(false);
}

T_PUBLISHED(TJvAppRegistryStorage) {
    P.Unit(L"JvAppRegistryStorage");
    P.Prop(L"RegRoot", &C::GetRegRoot, &C::SetRegRoot).Default(hkCurrentUser);
    P.Prop(L"Root", &C::GetRoot, &C::SetRoot);
    P.Prop(L"SubStorages", &C::GetSubStorages, &C::SetSubStorages);
    P.Prop(L"FlushOnDestroy", &C::GetFlushOnDestroy, &C::SetFlushOnDestroy).Default(true);
    P.Prop(L"UseOldDefaultRoot", &C::GetUseOldDefaultRoot, &C::SetUseOldDefaultRoot).Default(false);
    P.Prop(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly).Default(false);
}

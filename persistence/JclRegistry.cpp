#include "JclRegistry.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "SysUtils.h"

namespace {

struct TRootKey {
    HKEY Key;
    const wchar_t* Name;
};

// Lookups take the first row that matches.
const TRootKey kRootKeys[] = {
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, L"HKEY_USERS"},
    {HKEY_PERFORMANCE_DATA, L"HKEY_PERFORMANCE_DATA"},
    {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, L"HKEY_DYN_DATA"},
    {HKEY_CLASSES_ROOT, L"HKCR"},
    {HKEY_CURRENT_USER, L"HKCU"},
    {HKEY_LOCAL_MACHINE, L"HKLM"},
    {HKEY_USERS, L"HKUS"},
    {HKEY_PERFORMANCE_DATA, L"HKPD"},
    {HKEY_CURRENT_CONFIG, L"HKCC"},
    {HKEY_DYN_DATA, L"HKDD"},
};

const wchar_t kDelimiter = L'\\';

// The keys a TRegistryReadScope keeps open on this thread.
struct TKeptKeys {
    struct Key {
        HKEY Root;
        String Name;
        HKEY Handle;
    };
    int Depth = 0;
    std::vector<Key> Keys;
    void CloseAll() {
        for (const Key& k : Keys) RegCloseKey(k.Handle);
        Keys.clear();
    }
};

TKeptKeys& KeptKeys() {
    thread_local TKeptKeys kept;
    return kept;
}

// Opens a sub key for reading, or finds it among the kept keys; Kept says
// whether the handle is the scope's (not to be closed by the caller).
bool OpenReadKey(HKEY root, const String& subKey, HKEY& handle, bool& kept) {
    TKeptKeys& keys = KeptKeys();
    kept = false;
    if (keys.Depth > 0)
        for (const TKeptKeys::Key& k : keys.Keys)
            if (k.Root == root && SameText(k.Name, subKey)) {
                handle = k.Handle;
                kept = true;
                return true;
            }
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        handle = nullptr;
        return false;
    }
    if (keys.Depth > 0) {
        keys.Keys.push_back({root, subKey, handle});
        kept = true;
    }
    return true;
}

// An open key, closed on every path out (unless a read scope keeps it).
class TOpenKey {
public:
    TOpenKey() = default;
    TOpenKey(const TOpenKey&) = delete;
    TOpenKey& operator=(const TOpenKey&) = delete;
    ~TOpenKey() {
        if (FKey && !FKept) RegCloseKey(FKey);
    }
    HKEY FKey = nullptr;
    bool FKept = false;
};

bool OpenKey(HKEY root, const String& key, REGSAM access, TOpenKey& out) {
    if (access == KEY_READ) return OpenReadKey(root, StripRootKeyPrefix(root, key), out.FKey, out.FKept);
    return RegOpenKeyExW(root, StripRootKeyPrefix(root, key).c_str(), 0, access, &out.FKey) == ERROR_SUCCESS;
}

String KeyText(HKEY root, const String& key) { return RegistryRootKeyName(root) + L"\\" + key; }

[[noreturn]] void ReadOpenError(HKEY root, const String& key) {
    throw EJclRegistryError(L"Unable to open key \"" + KeyText(root, key) + L"\" for read");
}
[[noreturn]] void WriteOpenError(HKEY root, const String& key) {
    throw EJclRegistryError(L"Unable to open key \"" + KeyText(root, key) + L"\" for write");
}
[[noreturn]] void ValueAccessError(HKEY root, const String& key, const String& name) {
    throw EJclRegistryError(L"Unable to open key \"" + KeyText(root, key) + L"\" and access value \"" + name + L"\"");
}
[[noreturn]] void WrongKindError(HKEY root, const String& key, const String& name) {
    throw EJclRegistryError(L"\"" + KeyText(root, key) + L"\\" + name + L"\" is of wrong kind or size");
}

bool Accepts(TRegKinds accepted, DWORD kind) { return kind < 16 && (accepted & RegKind(kind)); }

}  // namespace

const wchar_t* FindWideText(const wchar_t* text, const wchar_t* sought) {
    if (!text || !sought || !*text || !*sought) return nullptr;
    for (const wchar_t* p = text; *p; ++p) {
        const wchar_t* a = p;
        const wchar_t* b = sought;
        while (*a && *b && *a == *b) ++a, ++b;
        if (!*b) return p;
    }
    return nullptr;
}

String StripRootKeyPrefix(HKEY rootKey, const String& key) {
    const wchar_t* start = key.c_str();
    if (*start == kDelimiter) ++start;
    for (const TRootKey& row : kRootKeys) {
        const String prefix = String(row.Name) + kDelimiter;
        if (FindWideText(key.c_str(), prefix.c_str()) != start) continue;
        if (row.Key != rootKey) throw EJclRegistryError(L"\"" + key + L"\" does not match RootKey");
        start += prefix.size();
        break;
    }
    return String(start);
}

String RegistryRootKeyName(HKEY rootKey) {
    for (size_t i = 0; i < 7; ++i)
        if (kRootKeys[i].Key == rootKey) return kRootKeys[i].Name;
    // Predefined handles are 32-bit values, sign-extended in a 64-bit process:
    // show those as the 32-bit value, anything else in full.
    const uintptr_t v = reinterpret_cast<uintptr_t>(rootKey);
    const uint64_t shown = static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int32_t>(v))) == v
                               ? static_cast<uint32_t>(v)
                               : static_cast<uint64_t>(v);
    return L"0x" + jcl::HexText(shown, 8);
}

TRegistryReadScope::TRegistryReadScope() { ++KeptKeys().Depth; }

TRegistryReadScope::~TRegistryReadScope() {
    TKeptKeys& keys = KeptKeys();
    if (--keys.Depth == 0) keys.CloseAll();
}

TRegistryReadKey::TRegistryReadKey(HKEY Root, const String& SubKey) { OpenReadKey(Root, SubKey, FKey, FKept); }

TRegistryReadKey::~TRegistryReadKey() {
    if (FKey && !FKept) RegCloseKey(FKey);
}

bool RegistryKeyExists(HKEY rootKey, const String& key) {
    TOpenKey k;
    return OpenKey(rootKey, key, KEY_READ, k);
}

LONG CreateRegistryKey(HKEY rootKey, const String& key) {
    HKEY h = nullptr;
    LONG r = RegCreateKeyExW(rootKey, StripRootKeyPrefix(rootKey, key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &h, nullptr);
    if (r == ERROR_SUCCESS) RegCloseKey(h);
    return r;
}

bool QueryRegistryValueType(HKEY rootKey, const String& key, const String& name, DWORD& kind) {
    kind = 0;
    TOpenKey k;
    if (!OpenKey(rootKey, key, KEY_READ, k)) return false;
    return RegQueryValueExW(k.FKey, name.c_str(), nullptr, &kind, nullptr, nullptr) == ERROR_SUCCESS;
}

bool ReadRegistryData(HKEY rootKey, const String& key, const String& name, TRegKinds accepted, DWORD maxSize,
                      DWORD& kind, void* buffer, DWORD& size, bool raise) {
    kind = 0;
    size = 0;
    TOpenKey k;
    if (!OpenKey(rootKey, key, KEY_READ, k)) {
        if (raise) ReadOpenError(rootKey, key);
        return false;
    }
    if (RegQueryValueExW(k.FKey, name.c_str(), nullptr, &kind, nullptr, &size) != ERROR_SUCCESS) {
        if (raise) ValueAccessError(rootKey, key, name);
        return false;
    }
    if (!Accepts(accepted, kind) || size > maxSize) {
        if (raise) WrongKindError(rootKey, key, name);
        return false;
    }
    if (RegQueryValueExW(k.FKey, name.c_str(), nullptr, &kind, static_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
        if (raise) ValueAccessError(rootKey, key, name);
        return false;
    }
    return true;
}

bool ReadRegistryWideText(HKEY rootKey, const String& key, const String& name, String& text, bool raise) {
    text.clear();
    TOpenKey k;
    if (!OpenKey(rootKey, key, KEY_READ, k)) {
        if (raise) ReadOpenError(rootKey, key);
        return false;
    }
    DWORD kind = 0, size = 0;
    if (RegQueryValueExW(k.FKey, name.c_str(), nullptr, &kind, nullptr, &size) != ERROR_SUCCESS) {
        if (raise) ValueAccessError(rootKey, key, name);
        return false;
    }
    if (kind != REG_SZ && kind != REG_EXPAND_SZ && kind != REG_BINARY) {
        if (raise) WrongKindError(rootKey, key, name);
        return false;
    }
    // Room for every byte (an odd size gets a whole last character), so the
    // system never writes past the text.
    const DWORD storedSize = size;
    std::vector<wchar_t> data((size + 1) / 2 + 1, L'\0');
    if (RegQueryValueExW(k.FKey, name.c_str(), nullptr, &kind, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        if (raise) ValueAccessError(rootKey, key, name);
        return false;
    }
    // The last character is taken for the terminating null and dropped
    // unseen: binary data without one loses its last character, and a value
    // of fewer than 4 bytes reads as empty.
    const size_t length = std::min(storedSize, size) / 2;
    text.assign(data.data(), length > 0 ? length - 1 : 0);
    return true;
}

bool ReadRegistryInteger(HKEY rootKey, const String& key, const String& name, int32_t& value, bool raise) {
    int64_t work = 0;
    bool result;
    DWORD kind = 0;
    QueryRegistryValueType(rootKey, key, name, kind);
    if (kind == REG_SZ || kind == REG_EXPAND_SZ) {
        const String text = ReadRegistryString(rootKey, key, name);
        if (raise) {
            work = StrToInt64(text);
            result = true;
        } else {
            result = TryStrToInt64(text, work);
        }
    } else {
        DWORD size = 0;
        result = ReadRegistryData(rootKey, key, name, RegKind(REG_BINARY) | RegKind(REG_DWORD) | RegKind(REG_QWORD),
                                  sizeof work, kind, &work, size, raise);
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(work)));
    return result;
}

int32_t ReadRegistryIntegerDefault(HKEY rootKey, const String& key, const String& name, int32_t def) {
    try {
        int32_t v = 0;
        return ReadRegistryInteger(rootKey, key, name, v, false) ? v : def;
    } catch (...) {
        return def;
    }
}

bool ReadRegistryBooleanDefault(HKEY rootKey, const String& key, const String& name, bool def) {
    return ReadRegistryIntegerDefault(rootKey, key, name, def ? 1 : 0) != 0;
}

bool ReadRegistryStringEx(HKEY rootKey, const String& key, const String& name, String& text, bool raise) {
    return ReadRegistryWideText(rootKey, key, name, text, raise);
}

String ReadRegistryString(HKEY rootKey, const String& key, const String& name) {
    String text;
    ReadRegistryStringEx(rootKey, key, name, text, true);
    return text;
}

String ReadRegistryStringDefault(HKEY rootKey, const String& key, const String& name, const String& def) {
    try {
        String text;
        return ReadRegistryStringEx(rootKey, key, name, text, false) ? text : def;
    } catch (...) {
        return def;
    }
}

bool ReadRegistryWideStringEx(HKEY rootKey, const String& key, const String& name, String& text, bool raise) {
    return ReadRegistryWideText(rootKey, key, name, text, raise);
}

String ReadRegistryWideStringDefault(HKEY rootKey, const String& key, const String& name, const String& def) {
    return ReadRegistryStringDefault(rootKey, key, name, def);
}

bool ReadRegistryBinaryEx(HKEY rootKey, const String& key, const String& name, void* buffer, DWORD bufferSize,
                          DWORD& dataSize, bool raise) {
    TRegKinds all = 0;
    for (DWORD k = REG_SZ; k <= REG_QWORD; ++k) all |= RegKind(k);
    DWORD kind = 0;
    return ReadRegistryData(rootKey, key, name, all, bufferSize, kind, buffer, dataSize, raise);
}

DWORD ReadRegistryBinary(HKEY rootKey, const String& key, const String& name, void* buffer, DWORD bufferSize) {
    DWORD size = 0;
    ReadRegistryBinaryEx(rootKey, key, name, buffer, bufferSize, size, true);
    return size;
}

void WriteRegistryData(HKEY rootKey, const String& key, const String& name, DWORD kind, const void* data,
                       DWORD size) {
    if (!RegistryKeyExists(rootKey, key)) CreateRegistryKey(rootKey, key);
    TOpenKey k;
    if (!OpenKey(rootKey, key, KEY_WRITE, k)) WriteOpenError(rootKey, key);
    if (RegSetValueExW(k.FKey, name.c_str(), 0, kind, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        WriteOpenError(rootKey, key);
}

// A 32-bit value written as the kind the value already has: text, four
// bytes, or eight bytes widened with the value's own sign.
template <class T>
void WriteRegistryOrdinalTyped(HKEY rootKey, const String& key, const String& name, DWORD kind, T value) {
    switch (kind) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        WriteRegistryText(rootKey, key, name, kind, std::to_wstring(value));
        break;
    case REG_BINARY:
    case REG_DWORD:
        WriteRegistryData(rootKey, key, name, kind, &value, sizeof value);
        break;
    case REG_QWORD: {
        using TWide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
        const TWide wide = value;
        WriteRegistryData(rootKey, key, name, kind, &wide, sizeof wide);
        break;
    }
    default:
        WrongKindError(rootKey, key, name);
    }
}

void WriteRegistryIntegerTyped(HKEY rootKey, const String& key, const String& name, DWORD kind, int32_t value) {
    WriteRegistryOrdinalTyped(rootKey, key, name, kind, value);
}

void WriteRegistryCardinalTyped(HKEY rootKey, const String& key, const String& name, DWORD kind, uint32_t value) {
    WriteRegistryOrdinalTyped(rootKey, key, name, kind, value);
}

void WriteRegistryInteger(HKEY rootKey, const String& key, const String& name, int32_t value) {
    WriteRegistryIntegerTyped(rootKey, key, name, REG_DWORD, value);
}

void WriteRegistryBoolean(HKEY rootKey, const String& key, const String& name, bool value) {
    WriteRegistryCardinalTyped(rootKey, key, name, REG_DWORD, value ? 1 : 0);
}

void WriteRegistryText(HKEY rootKey, const String& key, const String& name, DWORD kind, const String& text) {
    if (kind != REG_SZ && kind != REG_EXPAND_SZ && kind != REG_BINARY) WrongKindError(rootKey, key, name);
    WriteRegistryData(rootKey, key, name, kind, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void WriteRegistryString(HKEY rootKey, const String& key, const String& name, const String& text) {
    WriteRegistryText(rootKey, key, name, REG_SZ, text);
}

void WriteRegistryWideText(HKEY rootKey, const String& key, const String& name, DWORD kind, const String& text) {
    WriteRegistryText(rootKey, key, name, kind, text);
}

void WriteRegistryWideString(HKEY rootKey, const String& key, const String& name, const String& text) {
    WriteRegistryText(rootKey, key, name, REG_SZ, text);
}

void WriteRegistryBinary(HKEY rootKey, const String& key, const String& name, const void* data, DWORD size) {
    WriteRegistryData(rootKey, key, name, REG_BINARY, data, size);
}

bool DeleteRegistryValue(HKEY rootKey, const String& key, const String& name) {
    TOpenKey k;
    if (!OpenKey(rootKey, key, KEY_SET_VALUE, k)) WriteOpenError(rootKey, key);
    if (RegDeleteValueW(k.FKey, name.c_str()) != ERROR_SUCCESS) ValueAccessError(rootKey, key, name);
    return true;
}

bool DeleteRegistryKeyTree(HKEY rootKey, const String& key) {
    const String stripped = StripRootKeyPrefix(rootKey, key);
    // A kept handle of a deleted key would read nothing.
    KeptKeys().CloseAll();
    bool result = true;
    {
        TOpenKey k;
        if (!OpenKey(rootKey, key, KEY_ALL_ACCESS, k)) WriteOpenError(rootKey, key);
        DWORD count = 0, longest = 0;
        if (RegQueryInfoKeyW(k.FKey, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS)
            count = 0;
        std::vector<wchar_t> sub(longest + 1);
        for (DWORD i = count; i-- > 0 && result;) {
            DWORD len = longest + 1;
            if (RegEnumKeyExW(k.FKey, i, sub.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                result = false;
                break;
            }
            result = DeleteRegistryKeyTree(rootKey, key + L"\\" + String(sub.data(), len));
        }
    }
    if (result) result = RegDeleteKeyW(rootKey, stripped.c_str()) == ERROR_SUCCESS;
    return result;
}

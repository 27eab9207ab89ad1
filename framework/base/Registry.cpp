#include "Registry.h"

#include <vector>

#include "Lists.h"

namespace {

bool IsRelative(const String& key) { return key.empty() || key[0] != L'\\'; }

String WithoutLeadingBackslash(const String& key) { return IsRelative(key) ? key : key.substr(1); }

TRegDataType DataTypeToRegData(DWORD type) {
    switch (type) {
        case REG_SZ: return rdString;
        case REG_EXPAND_SZ: return rdExpandString;
        case REG_DWORD: return rdInteger;
        case REG_BINARY: return rdBinary;
        default: return rdUnknown;
    }
}

[[noreturn]] void ReadError(const String& name) {
    throw ERegistryException(L"Invalid data type for '" + name + L"'");
}

[[noreturn]] void GetDataError(const String& name) {
    throw ERegistryException(L"Failed to get data for '" + name + L"'");
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::TRegistry(REGSAM AAccess) : FAccess(AAccess) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value) {
    if (Value == FRootKey) return;
    CloseKey();
    FRootKey = Value;
}

void TRegistry::ChangeKey(HKEY Value, const String& Path) {
    CloseKey();
    FCurrentKey = Value;
    FCurrentPath = Path;
}

HKEY TRegistry::GetBaseKey(bool Relative) const {
    return (!FCurrentKey || !Relative) ? FRootKey : FCurrentKey;
}

HKEY TRegistry::GetKey(const String& Key) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(GetBaseKey(IsRelative(Key)), WithoutLeadingBackslash(Key).c_str(), 0, FAccess, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    bool relative = IsRelative(Key);
    String path = WithoutLeadingBackslash(Key);
    HKEY key = nullptr;
    LONG r;
    if (!CanCreate || path.empty())
        r = RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, FAccess, &key);
    else
        r = RegCreateKeyExW(GetBaseKey(relative), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess,
                            nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return false;
    if (FCurrentKey && relative) path = FCurrentPath + L"\\" + path;
    ChangeKey(key, path);
    return true;
}

bool TRegistry::OpenWithAccess(const String& Key, REGSAM Access) {
    bool relative = IsRelative(Key);
    String path = WithoutLeadingBackslash(Key);
    HKEY key = nullptr;
    if (RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, Access, &key) != ERROR_SUCCESS) return false;
    FAccess = Access;
    if (FCurrentKey && relative) path = FCurrentPath + L"\\" + path;
    ChangeKey(key, path);
    return true;
}

// The read-only accesses keep the registry view (32- or 64-bit) that the
// access mask chose.
bool TRegistry::OpenKeyReadOnly(const String& Key) {
    REGSAM view = FAccess & KEY_WOW64_RES;
    return OpenWithAccess(Key, KEY_READ | view) ||
           OpenWithAccess(Key, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | view) ||
           OpenWithAccess(Key, KEY_QUERY_VALUE | view);
}

void TRegistry::CloseKey() {
    if (!FCurrentKey) return;
    if (!FLazyWrite) RegFlushKey(FCurrentKey);
    RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
    FCurrentPath.clear();
}

bool TRegistry::CreateKey(const String& Key) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(GetBaseKey(IsRelative(Key)), WithoutLeadingBackslash(Key).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | (FAccess & KEY_WOW64_RES), nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw ERegistryException(L"Failed to create key " + Key);
    RegCloseKey(key);
    return true;
}

bool TRegistry::DeleteKey(const String& Key) {
    String path = WithoutLeadingBackslash(Key);
    if (path.empty()) return false;
    HKEY oldKey = FCurrentKey;
    HKEY doomed = GetKey(Key);
    if (doomed) {
        // Sub keys first, from the last: the system deletes only empty keys.
        SetCurrentKey(doomed);
        TRegKeyInfo info;
        if (GetKeyInfo(info)) {
            std::vector<wchar_t> name(info.MaxSubKeyLen + 1);
            for (int32_t i = info.NumSubKeys - 1; i >= 0; --i) {
                DWORD len = static_cast<DWORD>(name.size());
                if (RegEnumKeyExW(doomed, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr,
                                  nullptr) == ERROR_SUCCESS)
                    DeleteKey(String(name.data(), len));
            }
        }
        SetCurrentKey(oldKey);
        RegCloseKey(doomed);
    }
    return RegDeleteKeyW(GetBaseKey(IsRelative(Key)), path.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const String& Name) {
    return RegDeleteValueW(FCurrentKey, Name.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const String& Key) {
    REGSAM oldAccess = FAccess;
    FAccess = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | (oldAccess & KEY_WOW64_RES);
    HKEY key = GetKey(Key);
    FAccess = oldAccess;
    if (key) RegCloseKey(key);
    return key != nullptr;
}

bool TRegistry::ValueExists(const String& Name) {
    TRegDataInfo info;
    return GetDataInfo(Name, info);
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
    Value = TRegKeyInfo();
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxDataLen = 0;
    if (RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr, &values,
                         &maxValueLen, &maxDataLen, nullptr, &Value.FileTime) != ERROR_SUCCESS)
        return false;
    Value.NumSubKeys = static_cast<int32_t>(subKeys);
    Value.MaxSubKeyLen = static_cast<int32_t>(maxSubKeyLen);
    Value.NumValues = static_cast<int32_t>(values);
    Value.MaxValueLen = static_cast<int32_t>(maxValueLen);
    Value.MaxDataLen = static_cast<int32_t>(maxDataLen);
    return true;
}

bool TRegistry::HasSubKeys() {
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
    Strings->Clear();
    TRegKeyInfo info;
    if (!GetKeyInfo(info)) return;
    std::vector<wchar_t> name(info.MaxSubKeyLen + 1);
    for (int32_t i = 0; i < info.NumSubKeys;) {
        DWORD len = static_cast<DWORD>(name.size());
        LONG r = RegEnumKeyExW(FCurrentKey, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        // A longer name added since the key was measured: room for the longest
        // name the registry holds.
        if (r == ERROR_MORE_DATA && name.size() < 16384) {
            name.resize(16384);
            continue;
        }
        if (r != ERROR_SUCCESS) break;
        Strings->Add(String(name.data(), len));
        ++i;
    }
}

void TRegistry::GetValueNames(TStrings* Strings) {
    Strings->Clear();
    TRegKeyInfo info;
    if (!GetKeyInfo(info)) return;
    std::vector<wchar_t> name(info.MaxValueLen + 1);
    for (int32_t i = 0; i < info.NumValues;) {
        DWORD len = static_cast<DWORD>(name.size());
        LONG r = RegEnumValueW(FCurrentKey, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        // A longer name added since the key was measured: room for the longest
        // name the registry holds.
        if (r == ERROR_MORE_DATA && name.size() < 16384) {
            name.resize(16384);
            continue;
        }
        if (r != ERROR_SUCCESS) break;
        Strings->Add(String(name.data(), len));
        ++i;
    }
}

bool TRegistry::GetDataInfo(const String& ValueName, TRegDataInfo& Value) {
    Value = TRegDataInfo();
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExW(FCurrentKey, ValueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    Value.RegData = DataTypeToRegData(type);
    Value.DataSize = static_cast<int32_t>(size);
    return true;
}

int32_t TRegistry::GetDataSize(const String& ValueName) {
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const String& ValueName) {
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

String TRegistry::ReadString(const String& Name) {
    TRegDataInfo info;
    if (!GetDataInfo(Name, info) || info.DataSize <= 0) return String();
    if (info.RegData != rdString && info.RegData != rdExpandString) ReadError(Name);
    // Room for a terminator that the stored text may lack.
    std::vector<wchar_t> buf(info.DataSize / sizeof(wchar_t) + 2, L'\0');
    DWORD type = REG_NONE, size = static_cast<DWORD>(info.DataSize);
    LONG r = RegQueryValueExW(FCurrentKey, Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()),
                              &size);
    if (r != ERROR_SUCCESS) GetDataError(Name);  // changed under us
    if (type != REG_SZ && type != REG_EXPAND_SZ) ReadError(Name);
    return String(buf.data());
}

void TRegistry::GetFixedData(const String& Name, void* Buffer, int32_t Size, TRegDataType Type) {
    TRegDataInfo info;
    if (!GetDataInfo(Name, info)) GetDataError(Name);
    if (info.RegData != Type || info.DataSize != Size) ReadError(Name);
    DWORD type = REG_NONE, size = static_cast<DWORD>(Size);
    if (RegQueryValueExW(FCurrentKey, Name.c_str(), nullptr, &type, static_cast<BYTE*>(Buffer), &size) !=
        ERROR_SUCCESS)
        GetDataError(Name);
    if (DataTypeToRegData(type) != Type || size != static_cast<DWORD>(Size)) ReadError(Name);
}

int32_t TRegistry::ReadInteger(const String& Name) {
    int32_t value = 0;
    GetFixedData(Name, &value, sizeof value, rdInteger);
    return value;
}

bool TRegistry::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

double TRegistry::ReadFloat(const String& Name) {
    double value = 0;
    GetFixedData(Name, &value, sizeof value, rdBinary);
    return value;
}

TDateTime TRegistry::ReadDateTime(const String& Name) { return ReadFloat(Name); }

int32_t TRegistry::ReadBinaryData(const String& Name, void* Buffer, int32_t BufSize) {
    TRegDataInfo info;
    if (!GetDataInfo(Name, info)) return 0;
    if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > BufSize) ReadError(Name);
    DWORD type = REG_NONE, size = static_cast<DWORD>(BufSize);
    if (RegQueryValueExW(FCurrentKey, Name.c_str(), nullptr, &type, static_cast<BYTE*>(Buffer), &size) !=
        ERROR_SUCCESS)
        GetDataError(Name);
    return static_cast<int32_t>(size);
}

void TRegistry::PutData(const String& Name, const void* Buffer, DWORD BufSize, DWORD Type) {
    if (RegSetValueExW(FCurrentKey, Name.c_str(), 0, Type, static_cast<const BYTE*>(Buffer), BufSize) !=
        ERROR_SUCCESS)
        throw ERegistryException(L"Failed to set data for '" + Name + L"'");
}

void TRegistry::WriteString(const String& Name, const String& Value) {
    PutData(Name, Value.c_str(), static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)), REG_SZ);
}

void TRegistry::WriteExpandString(const String& Name, const String& Value) {
    PutData(Name, Value.c_str(), static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)), REG_EXPAND_SZ);
}

void TRegistry::WriteInteger(const String& Name, int32_t Value) { PutData(Name, &Value, sizeof Value, REG_DWORD); }

void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteFloat(const String& Name, double Value) { PutData(Name, &Value, sizeof Value, REG_BINARY); }

void TRegistry::WriteDateTime(const String& Name, TDateTime Value) { WriteFloat(Name, Value); }

void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, int32_t BufSize) {
    PutData(Name, Buffer, static_cast<DWORD>(BufSize), REG_BINARY);
}

// ---------------------------------------------------------------------------
// TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const String& FileName, REGSAM AAccess)
    : TCustomIniFile(FileName), FReg(new TRegistry(AAccess)) {
    FReg->OpenKey(FileName, true);
}

TRegistryIniFile::~TRegistryIniFile() { delete FReg; }

void TRegistryIniFile::CheckKey() const {
    if (!FReg->GetCurrentKey()) throw ERegistryException(L"Failed to create key " + GetFileName());
}

namespace {
// A section is always a key under the ini file's own: a leading backslash,
// which the registry object takes for a path from the hive's root, would
// read, write over or take out another program's key. Read as relative, a
// section written as "\Pos" is the same key as "Pos".
String SectionKey(const String& Section) {
    size_t first = Section.find_first_not_of(L'\\');
    return first == String::npos ? String() : Section.substr(first);
}
}  // namespace

template <class Fn>
bool TRegistryIniFile::InSection(const String& Section, Fn fn) {
    // Without its own key a section would be looked up from the hive's root:
    // a key of another program's (a section named Environment, the user's
    // environment) read, written over or taken out.
    if (!FReg->GetCurrentKey()) return false;
    HKEY key = FReg->GetKey(SectionKey(Section));
    if (!key) return false;
    HKEY oldKey = FReg->GetCurrentKey();
    FReg->SetCurrentKey(key);
    {
        TScopeExit cleanup([&] {
            FReg->SetCurrentKey(oldKey);
            RegCloseKey(key);
        });
        fn();
    }
    return true;
}

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    String result = Default;
    InSection(Section, [&] {
        if (FReg->ValueExists(Ident)) result = FReg->ReadString(Ident);
    });
    return result;
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    CheckKey();
    FReg->CreateKey(SectionKey(Section));
    InSection(Section, [&] { FReg->WriteString(Ident, Value); });
}

int32_t TRegistryIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
    int32_t result = Default;
    InSection(Section, [&] {
        if (!FReg->ValueExists(Ident)) return;
        if (FReg->GetDataType(Ident) == rdString)
            result = StrToIntDef(FReg->ReadString(Ident), Default);
        else
            result = FReg->ReadInteger(Ident);
    });
    return result;
}

void TRegistryIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
    CheckKey();
    FReg->CreateKey(SectionKey(Section));
    InSection(Section, [&] { FReg->WriteInteger(Ident, Value); });
}

void TRegistryIniFile::ReadSection(const String& Section, TStrings* Strings) {
    if (!InSection(Section, [&] { FReg->GetValueNames(Strings); })) Strings->Clear();
}

void TRegistryIniFile::ReadSections(TStrings* Strings) { FReg->GetKeyNames(Strings); }

void TRegistryIniFile::EraseSection(const String& Section) {
    if (FReg->GetCurrentKey()) FReg->DeleteKey(SectionKey(Section));
}

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) {
    InSection(Section, [&] { FReg->DeleteValue(Ident); });
}

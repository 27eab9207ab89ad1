// Registry access: TRegistry over one open key at a time, and the ini-file
// interface on a registry key (TRegistryIniFile).
#pragma once

#include <windows.h>

#include "IniFiles.h"
#include "SysUtils.h"
#include "System.h"

class TStrings;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegKeyInfo {
    int32_t NumSubKeys = 0;
    int32_t MaxSubKeyLen = 0;
    int32_t NumValues = 0;
    int32_t MaxValueLen = 0;
    int32_t MaxDataLen = 0;
    FILETIME FileTime{};
};

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int32_t DataSize = 0;
};

// Key paths are relative to the current key, or to RootKey when no key is
// open or the path starts with a backslash. Value operations act on the
// current key; with none open, reads find nothing and writes fail.
//
// Errors: ERegistryException "Failed to create key %s" (CreateKey), "Failed
// to get data for '%s'" (a typed read of a missing value), "Invalid data
// type for '%s'" (a read of another type), "Failed to set data for '%s'"
// (a write the system refuses).
class TRegistry : public TObject {
    T_CLASS(TRegistry, TObject)
    friend class TRegistryIniFile;

public:
    // RootKey HKEY_CURRENT_USER, Access KEY_ALL_ACCESS, LazyWrite on.
    TRegistry();
    explicit TRegistry(REGSAM AAccess);
    ~TRegistry() override;

    HKEY GetRootKey() const { return FRootKey; }
    // A different root closes the current key.
    void SetRootKey(HKEY Value);
    REGSAM GetAccess() const { return FAccess; }
    void SetAccess(REGSAM Value) { FAccess = Value; }
    HKEY GetCurrentKey() const { return FCurrentKey; }
    const String& GetCurrentPath() const { return FCurrentPath; }
    // Off: closing a key flushes it to disk first.
    bool GetLazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool Value) { FLazyWrite = Value; }

    // Opens Key with Access (creating it when CanCreate) and makes it the
    // current key; false when it cannot be opened.
    bool OpenKey(const String& Key, bool CanCreate);
    // Opens Key for reading: with KEY_READ, else with fewer read rights
    // (the rights that worked become Access).
    bool OpenKeyReadOnly(const String& Key);
    void CloseKey();
    // Creates Key (the current key stays); raises when that fails.
    bool CreateKey(const String& Key);
    // Deletes Key with all its sub keys. An empty key name is refused
    // (false): it would name the current key or the whole root.
    bool DeleteKey(const String& Key);
    bool DeleteValue(const String& Name);
    bool KeyExists(const String& Key);
    bool ValueExists(const String& Name);
    bool HasSubKeys();
    bool GetKeyInfo(TRegKeyInfo& Value);
    // Names of the current key's sub keys or values; the list is emptied first.
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);

    bool GetDataInfo(const String& ValueName, TRegDataInfo& Value);
    // Bytes of the value, -1 when it does not exist.
    int32_t GetDataSize(const String& ValueName);
    TRegDataType GetDataType(const String& ValueName);

    // Text up to its first NUL; "" when the value does not exist.
    String ReadString(const String& Name);
    int32_t ReadInteger(const String& Name);
    bool ReadBool(const String& Name);
    double ReadFloat(const String& Name);
    TDateTime ReadDateTime(const String& Name);
    // Copies a binary (or untyped) value into Buffer and returns its size; 0
    // when it does not exist; "Invalid data type" when it does not fit.
    int32_t ReadBinaryData(const String& Name, void* Buffer, int32_t BufSize);

    void WriteString(const String& Name, const String& Value);
    void WriteExpandString(const String& Name, const String& Value);
    void WriteInteger(const String& Name, int32_t Value);
    void WriteBool(const String& Name, bool Value);
    void WriteFloat(const String& Name, double Value);
    void WriteDateTime(const String& Name, TDateTime Value);
    void WriteBinaryData(const String& Name, const void* Buffer, int32_t BufSize);

protected:
    void ChangeKey(HKEY Value, const String& Path);
    HKEY GetBaseKey(bool Relative) const;
    // Opens Key with Access without changing the current key; 0 on failure.
    HKEY GetKey(const String& Key);
    // Swaps the current key's handle, keeping the path (for short visits).
    void SetCurrentKey(HKEY Value) { FCurrentKey = Value; }

private:
    void PutData(const String& Name, const void* Buffer, DWORD BufSize, DWORD Type);
    // Reads a value of exactly Type and Size bytes; raises otherwise.
    void GetFixedData(const String& Name, void* Buffer, int32_t Size, TRegDataType Type);
    bool OpenWithAccess(const String& Key, REGSAM Access);

    HKEY FRootKey = HKEY_CURRENT_USER;
    HKEY FCurrentKey = nullptr;
    String FCurrentPath;
    REGSAM FAccess = KEY_ALL_ACCESS;
    bool FLazyWrite = true;
};

// An ini-file interface on a registry key: FileName is the key path under
// HKEY_CURRENT_USER (created when missing), sections its sub keys (a leading
// backslash too: never a key from the root), idents their values. Integers
// are written as REG_DWORD, read from REG_DWORD or text. A key that cannot be
// opened (or made) has no sections: reads find nothing, erasures and
// deletions do nothing, writes raise ERegistryException "Failed to create key <FileName>".
class TRegistryIniFile : public TCustomIniFile {
    T_CLASS(TRegistryIniFile, TCustomIniFile)
public:
    explicit TRegistryIniFile(const String& FileName, REGSAM AAccess = KEY_ALL_ACCESS);
    ~TRegistryIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default) override;
    void WriteInteger(const String& Section, const String& Ident, int32_t Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    void UpdateFile() override {}

    // The registry object on the ini file's key.
    TRegistry* GetRegIniFile() const { return FReg; }

private:
    // Runs fn with the section's key as the current key; false when the
    // section's key cannot be opened.
    template <class Fn>
    bool InSection(const String& Section, Fn fn);
    // Raises "Failed to create key" when the ini file's key is not open.
    void CheckKey() const;

    TRegistry* FReg;
};

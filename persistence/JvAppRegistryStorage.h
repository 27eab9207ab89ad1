// The application storage over the Windows registry: folders are keys below
// one predefined root key, values are registry values. Every operation opens
// and closes what it needs; writes create missing keys.
#pragma once

#include "JvAppStorage.h"

enum TJvRegKey { hkClassesRoot, hkCurrentUser, hkLocalMachine, hkUsers, hkPerformanceData, hkCurrentConfig, hkDynData };
T_ENUM_INFO(TJvRegKey, hkClassesRoot, hkCurrentUser, hkLocalMachine, hkUsers, hkPerformanceData, hkCurrentConfig,
            hkDynData);

class TJvAppRegistryStorageOptions : public TJvAppStorageOptions {
    T_PUBLISHED_CLASS(TJvAppRegistryStorageOptions, TJvAppStorageOptions)
};

class TJvAppRegistryStorage : public TJvCustomAppStorage {
    T_PUBLISHED_CLASS(TJvAppRegistryStorage, TJvCustomAppStorage)
public:
    explicit TJvAppRegistryStorage(TComponent* AOwner);
    void Loaded() override;

    TJvRegKey GetRegRoot() const;
    void SetRegRoot(TJvRegKey Value);
    HKEY GetRegHKEY() const { return FRegHKEY; }
    const String& GetRoot() const { return FRoot; }
    void SetRoot(const String& Value) override;
    bool GetUseOldDefaultRoot() const { return FUseOldDefaultRoot; }
    void SetUseOldDefaultRoot(bool Value);
    TJvAppRegistryStorageOptions* GetStorageOptions() const;
    void SetStorageOptions(TJvAppRegistryStorageOptions* Value) { TJvCustomAppStorage::SetStorageOptions(Value); }
    // The form reader fills the existing collection.
    void SetSubStorages(TJvAppSubStorages*) {}
    void CreateKeyIfMissing(const String& Key);

    void GetFolderList(const String& Path, TStrings* Strings, bool ReportListAsValue) override;
    void GetValueList(const String& Path, TStrings* Strings, bool ReportListAsValue) override;
    bool IsFolderKey(const String& Path, bool ListIsValue) override;
    bool PathIsKey(const String& Path) override;
    bool ValueExists(const String& Path) override;
    void DeleteValueEntry(const String& Path) override;
    void DeleteKeyTree(const String& Path) override;
    int32_t ReadIntegerValue(const String& Path, int32_t Default) override;
    void WriteIntegerValue(const String& Path, int32_t Value) override;
    Extended ReadFloatValue(const String& Path, Extended Default) override;
    void WriteFloatValue(const String& Path, Extended Value) override;
    String ReadStringValue(const String& Path, const String& Default) override;
    void WriteStringValue(const String& Path, const String& Value) override;
    String ReadWideStringValue(const String& Path, const String& Default) override;
    void WriteWideStringValue(const String& Path, const String& Value) override;
    int ReadBinaryValue(const String& Path, void* Buf, int BufSize) override;
    void WriteBinaryValue(const String& Path, const void* Buf, int BufSize) override;
    bool ReadBooleanValue(const String& Path, bool Default) override;
    void WriteBooleanValue(const String& Path, bool Value) override;
    std::unique_ptr<TJvAppStorageSnapshot> TakeSnapshot(const String& Path) override;
    void RestoreSnapshot(const String& Path, TJvAppStorageSnapshot* Snapshot) override;

protected:
    String PlaceOf(const String& ResolvedPath) const override;

private:
    template <class T, class F>
    T ReadGuarded(T Default, F Read);

    HKEY FRegHKEY = HKEY_CURRENT_USER;
    bool FUseOldDefaultRoot = false;
};

// Whether the last segment of Name is "Item" (any case) followed by a digit.
bool IsListItemName(const String& Name);

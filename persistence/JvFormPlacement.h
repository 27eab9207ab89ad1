// Form placement and form storage: components that, dropped on a form,
// restore its window placement (and, for the form storage, named component
// properties and stored values) when the form is first shown and save them
// when it is allowed to close, through an application storage below a path
// of their own. They take over the form's OnShow, OnCloseQuery and OnDestroy
// events and can constrain the form's size through a window hook.
#pragma once

#include "JvAppStorage.h"
#include "JvPlacementUtils.h"
#include "JvWndProcHook.h"
#include "Variants.h"

class TJvFormPlacement;

enum TJvFormPlacementVersionCheck { fpvcNocheck, fpvcCheckGreaterEqual, fpvcCheckEqual };
T_ENUM_INFO(TJvFormPlacementVersionCheck, fpvcNocheck, fpvcCheckGreaterEqual, fpvcCheckEqual);

// Told after every write and every read of a placement.
class TJvIniLink : public TPersistent {
    T_CLASS(TJvIniLink, TPersistent)
public:
    ~TJvIniLink() override;
    TJvFormPlacement* GetStorage() const { return FStorage; }
    void SetStorage(TJvFormPlacement* Value);
    TNotifyEvent OnSave;
    TNotifyEvent OnLoad;

private:
    friend class TJvFormPlacement;
    TJvFormPlacement* FStorage = nullptr;
};

class TJvWinMinMaxInfo : public TPersistent {
    T_PUBLISHED_CLASS(TJvWinMinMaxInfo, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    bool DefaultMinMaxInfo() const;
    const MINMAXINFO& Info() const { return FMinMaxInfo; }
    int32_t GetMaxPosLeft() const { return FMinMaxInfo.ptMaxPosition.x; }
    void SetMaxPosLeft(int32_t V) { SetValue(FMinMaxInfo.ptMaxPosition.x, V); }
    int32_t GetMaxPosTop() const { return FMinMaxInfo.ptMaxPosition.y; }
    void SetMaxPosTop(int32_t V) { SetValue(FMinMaxInfo.ptMaxPosition.y, V); }
    int32_t GetMaxSizeHeight() const { return FMinMaxInfo.ptMaxSize.y; }
    void SetMaxSizeHeight(int32_t V) { SetValue(FMinMaxInfo.ptMaxSize.y, V); }
    int32_t GetMaxSizeWidth() const { return FMinMaxInfo.ptMaxSize.x; }
    void SetMaxSizeWidth(int32_t V) { SetValue(FMinMaxInfo.ptMaxSize.x, V); }
    int32_t GetMaxTrackHeight() const { return FMinMaxInfo.ptMaxTrackSize.y; }
    void SetMaxTrackHeight(int32_t V) { SetValue(FMinMaxInfo.ptMaxTrackSize.y, V); }
    int32_t GetMaxTrackWidth() const { return FMinMaxInfo.ptMaxTrackSize.x; }
    void SetMaxTrackWidth(int32_t V) { SetValue(FMinMaxInfo.ptMaxTrackSize.x, V); }
    int32_t GetMinTrackHeight() const { return FMinMaxInfo.ptMinTrackSize.y; }
    void SetMinTrackHeight(int32_t V) { SetValue(FMinMaxInfo.ptMinTrackSize.y, V); }
    int32_t GetMinTrackWidth() const { return FMinMaxInfo.ptMinTrackSize.x; }
    void SetMinTrackWidth(int32_t V) { SetValue(FMinMaxInfo.ptMinTrackSize.x, V); }

private:
    friend class TJvFormPlacement;
    void SetValue(LONG& Field, int32_t V);
    TJvFormPlacement* FOwner = nullptr;
    MINMAXINFO FMinMaxInfo{};
};

class TJvFormPlacement : public TJvComponent {
    T_PUBLISHED_CLASS(TJvFormPlacement, TJvComponent)
public:
    explicit TJvFormPlacement(TComponent* AOwner);
    ~TJvFormPlacement() override;
    void BeforeDestruction() override;
    void Loaded() override;

    bool IsActive() const { return FActive && FAppStorage; }
    void SaveFormPlacement();
    void RestoreFormPlacement();
    void EraseSections();
    String ReadString(const String& Ident, const String& Default = String());
    void WriteString(const String& Ident, const String& AValue);
    bool ReadBoolean(const String& Ident, bool Default);
    void WriteBoolean(const String& Ident, bool AValue);
    double ReadFloat(const String& Ident, double Default = 0);
    void WriteFloat(const String& Ident, double AValue);
    int32_t ReadInteger(const String& Ident, int32_t Default = 0);
    void WriteInteger(const String& Ident, int32_t AValue);
    TDateTime ReadDateTime(const String& Ident, TDateTime Default = 0);
    void WriteDateTime(const String& Ident, TDateTime AValue);
    void DeleteValue(const String& Ident);

    bool GetActive() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    TJvCustomAppStorage* GetAppStorage() const { return FAppStorage; }
    void SetAppStorage(TJvCustomAppStorage* Value);
    const String& GetAppStoragePath() const { return FAppStoragePath; }
    void SetAppStoragePath(const String& Value);
    TJvWinMinMaxInfo* GetMinMaxInfo() const { return FWinMinMaxInfo; }
    void SetMinMaxInfo(TJvWinMinMaxInfo* Value) { FWinMinMaxInfo->Assign(Value); }
    TPlacementOptions GetOptions() const { return FOptions; }
    void SetOptions(TPlacementOptions Value) { FOptions = Value; }
    bool GetPreventResize() const { return FPreventResize; }
    void SetPreventResize(bool Value);
    int32_t GetVersion() const { return FVersion; }
    void SetVersion(int32_t Value) { FVersion = Value; }
    TJvFormPlacementVersionCheck GetVersionCheck() const { return FVersionCheck; }
    void SetVersionCheck(TJvFormPlacementVersionCheck Value) { FVersionCheck = Value; }
    bool GetRestored() const { return FRestored; }
    bool GetSaved() const { return FSaved; }
    void AddLink(TJvIniLink* Link);
    void RemoveLink(TJvIniLink* Link);
    // Whether the window hook is attached to the form (size constraints).
    bool WindowHookActive() const;

    TNotifyEvent OnSavePlacement;
    TNotifyEvent OnRestorePlacement;
    TNotifyEvent BeforeSavePlacement;
    TNotifyEvent AfterSavePlacement;
    TNotifyEvent BeforeRestorePlacement;
    TNotifyEvent AfterRestorePlacement;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void WritePlacementData();
    virtual void ReadPlacementData();
    virtual void FireOnSavePlacement();
    virtual void FireOnRestorePlacement();
    TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(Owner()); }
    void ExpandFormName();
    void NotifyLinks(bool Load);
    bool FRestored = false;
    bool FSaved = false;

private:
    friend class TJvWinMinMaxInfo;
    void HookFormEvents();
    void UnhookFormEvents();
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void UpdateWindowHook();
    void UpdatePreventResize();
    void CheckMinMaxPlacement();
    void MinMaxInfoModified();
    void HandleHookedMessage(TObject* Sender, TMessage& Msg, bool& Handled);

    bool FActive = true;
    TJvCustomAppStorage* FAppStorage = nullptr;
    String FAppStoragePath;
    std::vector<TJvIniLink*> FLinks;
    TPlacementOptions FOptions;
    int32_t FVersion = 0;
    TJvFormPlacementVersionCheck FVersionCheck = fpvcCheckGreaterEqual;
    bool FPreventResize = false;
    TJvWinMinMaxInfo* FWinMinMaxInfo;
    bool FDefMaximize = false;
    TJvWindowHook* FWinHook;
    TNotifyEvent FSaveFormShow;
    TNotifyEvent FSaveFormDestroy;
    TCloseQueryEvent FSaveFormCloseQuery;
    bool FHooked = false;
};

class TJvFormStorage;

// One named value kept with the form.
using TJvStoredValueEvent = Delegate<void(TObject* Sender, Variant& AValue)>;
T_EVENT_INFO(TJvStoredValueEvent, L"Sender: TJvStoredValue; var AValue: Variant")

class TJvStoredValue : public TCollectionItem {
    T_PUBLISHED_CLASS(TJvStoredValue, TCollectionItem)
public:
    explicit TJvStoredValue(TCollection* Collection) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override { return FName.empty() ? TCollectionItem::GetDisplayName() : FName; }
    virtual void Save();
    virtual void Restore();
    void Clear() { FValue = Unassigned(); }
    const String& GetName() const { return FName; }
    void SetName(const String& Value);
    const Variant& GetValue() const { return FValue; }
    void SetValue(const Variant& Value) { FValue = Value; }
    bool StoreValue() const { return !VarIsEmpty(FValue); }
    const String& GetKeyString() const { return FKeyString; }
    void SetKeyString(const String& Value) { FKeyString = Value; }
    TJvStoredValueEvent OnSave;
    TJvStoredValueEvent OnRestore;

private:
    TJvFormStorage* Storage() const;
    String FName;
    Variant FValue;
    String FKeyString;
};

class TJvStoredValues : public TOwnedCollection {
    T_PUBLISHED_CLASS(TJvStoredValues, TOwnedCollection)
public:
    explicit TJvStoredValues(TJvFormStorage* AOwner);
    int IndexOf(const String& Name) const;
    TJvStoredValue* GetItem(int Index) const { return static_cast<TJvStoredValue*>(TCollection::GetItem(Index)); }
    TJvStoredValue* GetValue(const String& Name) const;
    void SetValue(const String& Name, TJvStoredValue* StoredValue);
    Variant GetStoredValue(const String& Name) const;
    void SetStoredValue(const String& Name, const Variant& Value);
    void SaveValues();
    void RestoreValues();
    TJvFormStorage* Storage() const { return FStorage; }
    const String& GetPath() const { return FPath; }
    void SetPath(const String& Value) { FPath = Value; }

private:
    TJvFormStorage* FStorage;
    String FPath;
};

class TJvFormStorageStringList : public TStringList {
    T_CLASS(TJvFormStorageStringList, TStringList)
public:
    explicit TJvFormStorageStringList(TJvFormStorage* AFormStorage) : FFormStorage(AFormStorage) {}
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;

private:
    TJvFormStorage* FFormStorage;
};

class TJvFormStorage : public TJvFormPlacement {
    T_PUBLISHED_CLASS(TJvFormStorage, TJvFormPlacement)
public:
    explicit TJvFormStorage(TComponent* AOwner);
    ~TJvFormStorage() override;
    void Loaded() override;
    void WriteState(TWriter* Writer) override;

    void SetNotification();
    Variant GetStoredValue(const String& Name) const { return FStoredValues->GetStoredValue(Name); }
    void SetStoredValue(const String& Name, const Variant& AValue) { FStoredValues->SetStoredValue(Name, AValue); }
    Variant GetDefaultStoredValue(const String& Name, const Variant& DefValue) const;
    void SetDefaultStoredValue(const String& Name, const Variant& DefValue, const Variant& AValue);

    TStrings* GetStoredProps() const { return FStoredProps; }
    void SetStoredProps(TStrings* Value);
    TJvStoredValues* GetStoredValues() const { return FStoredValues; }
    void SetStoredValues(TJvStoredValues* Value) { FStoredValues->Assign(Value); }
    const String& GetStoredPropsPath() const { return FStoredPropsPath; }
    void SetStoredPropsPath(const String& Value) { FStoredPropsPath = Value; }
    const String& GetStoredValuesPath() const { return FStoredValues->GetPath(); }
    void SetStoredValuesPath(const String& Value) { FStoredValues->SetPath(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WritePlacementData() override;
    void ReadPlacementData() override;
    virtual void WriteStoredProps();
    virtual void ReadStoredProps();

private:
    TJvFormStorageStringList* FStoredProps;
    TJvStoredValues* FStoredValues;
    String FStoredPropsPath;
};

// Each character's low byte combined with the key (exclusive or) as two
// lower-case hexadecimal digits; characters above 255 are kept whole (see
// the .cpp), and a value of Latin-1 characters keeps the two-digit form.
String XorEncodeToHex(const String& Key, const String& Source);
String XorDecodeFromHex(const String& Key, const String& Source);

// Registers the settings library's classes for form streaming.
void RegisterPersistenceClasses();

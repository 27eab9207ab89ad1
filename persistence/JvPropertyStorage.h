// Stored component properties: lines "Component.Property" bound to the
// components of a form, and a worker that stores and loads the named
// properties below a storage path under the value names
// "<Component>_<Property>".
#pragma once

#include "JvAppStorage.h"

// A snapshot of an object's published properties of the kinds asked for.
class TJvPropInfoList : public TObject {
    T_CLASS(TJvPropInfoList, TObject)
public:
    TJvPropInfoList(TObject* AObject, TTypeKinds Filter);
    PPropInfo Get(int Index) const { return FList.at(static_cast<size_t>(Index)); }
    int Count() const { return static_cast<int>(FList.size()); }
    PPropInfo Find(const String& AName) const;
    bool Contains(PPropInfo P) const;
    void Delete(int Index);
    void Intersect(TJvPropInfoList* List);

private:
    std::vector<PPropInfo> FList;
};

class TJvPropertyStorage : public TObject {
    T_CLASS(TJvPropertyStorage, TObject)
public:
    void StoreAnyProperty(PPropInfo PropInfo);
    void LoadAnyProperty(PPropInfo PropInfo);
    void StoreProperties(TStrings* PropList);
    void LoadProperties(TStrings* PropList);
    void StoreObjectsProps(TComponent* AComponent, TStrings* StoredList);
    void LoadObjectsProps(TComponent* AComponent, TStrings* StoredList);

    virtual String ReadSectionString(const String& Section, const String& Item, const String& Default);
    virtual void WriteSectionString(const String& Section, const String& Item, const String& Value);
    virtual void EraseSection(const String& Section);
    virtual String ValueNameFor(const String& PropertyName) { return FPrefix + PropertyName; }
    virtual TJvPropertyStorage* CreateStorage();

    TComponent* GetAObject() const { return FObject; }
    void SetAObject(TComponent* Value) { FObject = Value; }
    const String& GetPrefix() const { return FPrefix; }
    void SetPrefix(const String& Value) { FPrefix = Value; }
    TJvCustomAppStorage* GetAppStorage() const { return FAppStorage; }
    void SetAppStorage(TJvCustomAppStorage* Value) { FAppStorage = Value; }
    const String& GetAppStoragePath() const { return FAppStoragePath; }
    void SetAppStoragePath(const String& Value) { FAppStoragePath = Value; }

private:
    void WriteOneProperty(const String& Path, const String& AName, const String& PropName, TPersistent* PersObj);
    void ReadOneProperty(const String& Path, const String& AName, const String& PropName, TPersistent* Instance);
    void ObjectsProps(TComponent* AComponent, TStrings* StoredList, bool Load);

    TComponent* FObject = nullptr;
    TComponent* FOwner = nullptr;
    String FPrefix;
    TJvCustomAppStorage* FAppStorage = nullptr;
    String FAppStoragePath;
};

bool SplitComponentProperty(const String& Text, String& Component, String& Property);
String JoinComponentProperty(const String& Component, const String& Property);
String RenameComponentInLine(const String& Line, const String& NewName);
// Binds each line's component (Bind) or brings lines to their components'
// current names (unbind); lines that name no component are removed.
void BindStoredProps(TComponent* Owner, TStrings* Lines, bool Bind);

#include "JvPropertyStorage.h"

#include <map>
#include <memory>

TJvPropInfoList::TJvPropInfoList(TObject* AObject, TTypeKinds Filter) {
    if (AObject) FList = GetPropList(AObject, Filter, false);
}

PPropInfo TJvPropInfoList::Find(const String& AName) const {
    for (PPropInfo p : FList)
        if (SameText(p->Name, AName)) return p;
    return nullptr;
}

bool TJvPropInfoList::Contains(PPropInfo P) const {
    for (PPropInfo p : FList)
        if (p->PropType == P->PropType && SameText(p->Name, P->Name)) return true;
    return false;
}

void TJvPropInfoList::Delete(int Index) { FList.erase(FList.begin() + Index); }

void TJvPropInfoList::Intersect(TJvPropInfoList* List) {
    for (int i = Count() - 1; i >= 0; --i)
        if (!List->Contains(FList[static_cast<size_t>(i)])) Delete(i);
}

// ---------------------------------------------------------------------------

bool SplitComponentProperty(const String& Text, String& Component, String& Property) {
    Component.clear();
    Property.clear();
    size_t dot = Text.find(L'.');
    if (Text.empty() || dot == String::npos) return false;
    Component = Trim(Text.substr(0, dot));
    Property = Trim(Text.substr(dot + 1));
    return !Component.empty() && !Property.empty();
}

String JoinComponentProperty(const String& Component, const String& Property) {
    if (Component.empty() || Property.empty()) return String();
    return Component + L"." + Property;
}

String RenameComponentInLine(const String& Line, const String& NewName) {
    String c, p;
    if (!SplitComponentProperty(Line, c, p)) return String();
    return JoinComponentProperty(NewName, p);
}

void BindStoredProps(TComponent* Owner, TStrings* Lines, bool Bind) {
    if (!Owner || !Lines) return;
    for (int i = Lines->Count() - 1; i >= 0; --i) {
        String c, p;
        if (!SplitComponentProperty(Lines->Strings(i), c, p)) {
            Lines->Delete(i);
            continue;
        }
        if (Bind) {
            TComponent* comp = Owner->FindComponent(c);
            if (!comp)
                Lines->Delete(i);
            else
                Lines->SetObjects(i, comp);
        } else if (auto* comp = dynamic_cast<TComponent*>(Lines->Objects(i))) {
            Lines->SetStrings(i, RenameComponentInLine(Lines->Strings(i), comp->GetName()));
            Lines->SetObjects(i, comp);
        } else {
            Lines->Delete(i);
        }
    }
}

// ---------------------------------------------------------------------------

void TJvPropertyStorage::WriteOneProperty(const String& Path, const String& AName, const String& PropName,
                                          TPersistent* PersObj) {
    String p = TJvCustomAppStorage::SubPath(Path, FAppStorage->TranslatePropertyName(PersObj, AName, false));
    PPropInfo pi = GetPropInfo(PersObj, PropName);
    if (pi && pi->PropType->Kind == tkClass)
        if (auto* comp = dynamic_cast<TComponent*>(GetObjectProp(PersObj, pi))) {
            // A reference to another component is kept by its name.
            FAppStorage->WriteString(p, comp->GetName());
            return;
        }
    FAppStorage->WriteProperty(p, PersObj, PropName, true, nullptr);
}

void TJvPropertyStorage::ReadOneProperty(const String& Path, const String& AName, const String& PropName,
                                         TPersistent* Instance) {
    String p = TJvCustomAppStorage::SubPath(Path, FAppStorage->TranslatePropertyName(Instance, AName, true));
    PPropInfo pi = GetPropInfo(Instance, PropName);
    if (pi && pi->PropType->Kind == tkClass && dynamic_cast<TComponent*>(GetObjectProp(Instance, pi))) {
        String name = FAppStorage->ReadString(p, String());
        for (TComponent* o = FOwner; o; o = o->Owner())
            for (int i = 0; i < o->ComponentCount(); ++i)
                if (o->Components(i)->GetName() == name) {
                    SetObjectProp(Instance, pi, o->Components(i));
                    return;
                }
        return;
    }
    if (FAppStorage->ValueStored(p) || FAppStorage->IsFolder(p, false))
        FAppStorage->ReadProperty(p, Instance, PropName, true, true, nullptr);
}

void TJvPropertyStorage::StoreAnyProperty(PPropInfo PropInfo) {
    if (!FAppStorage || !PropInfo) return;
    WriteOneProperty(FAppStoragePath, ValueNameFor(PropInfo->Name), PropInfo->Name, FObject);
}

void TJvPropertyStorage::LoadAnyProperty(PPropInfo PropInfo) {
    if (!FAppStorage || !PropInfo) return;
    try {
        ReadOneProperty(FAppStoragePath, ValueNameFor(PropInfo->Name), PropInfo->Name, FObject);
    } catch (...) {
        // One bad value does not stop the others.
    }
}

void TJvPropertyStorage::StoreProperties(TStrings* PropList) {
    if (!FAppStorage) return;
    TJvPropInfoList props(FObject, tkAny() - TTypeKinds{tkUnknown});
    for (int i = 0; i < PropList->Count(); ++i) StoreAnyProperty(props.Find(PropList->Strings(i)));
}

void TJvPropertyStorage::LoadProperties(TStrings* PropList) {
    if (!FAppStorage) return;
    TJvPropInfoList props(FObject, tkAny() - TTypeKinds{tkUnknown});
    for (int i = 0; i < PropList->Count(); ++i) LoadAnyProperty(props.Find(PropList->Strings(i)));
}

void TJvPropertyStorage::ObjectsProps(TComponent* AComponent, TStrings* StoredList, bool Load) {
    if (!FAppStorage) return;
    BindStoredProps(AComponent, StoredList, false);
    std::map<String, std::unique_ptr<TJvPropInfoList>> lists;
    for (int i = 0; i < StoredList->Count(); ++i)
        if (auto* comp = dynamic_cast<TComponent*>(StoredList->Objects(i)))
            if (!lists.count(UpperCase(comp->GetName())))
                lists[UpperCase(comp->GetName())] =
                    std::make_unique<TJvPropInfoList>(comp, tkAny() - TTypeKinds{tkUnknown});
    FOwner = AComponent;
    struct Reset {
        TComponent*& O;
        ~Reset() { O = nullptr; }
    } reset{FOwner};
    for (int i = 0; i < StoredList->Count(); ++i) {
        String c, p;
        if (!SplitComponentProperty(StoredList->Strings(i), c, p)) continue;
        auto* comp = dynamic_cast<TComponent*>(StoredList->Objects(i));
        if (!comp) continue;
        FObject = comp;
        FPrefix = comp->GetName();
        auto it = lists.find(UpperCase(FPrefix));
        if (it == lists.end()) continue;
        FPrefix += L"_";
        PPropInfo pi = it->second->Find(p);
        if (!pi) continue;  // a property the component does not publish
        if (Load)
            LoadAnyProperty(pi);
        else
            StoreAnyProperty(pi);
    }
}

void TJvPropertyStorage::StoreObjectsProps(TComponent* AComponent, TStrings* StoredList) {
    ObjectsProps(AComponent, StoredList, false);
}

void TJvPropertyStorage::LoadObjectsProps(TComponent* AComponent, TStrings* StoredList) {
    ObjectsProps(AComponent, StoredList, true);
}

String TJvPropertyStorage::ReadSectionString(const String& Section, const String& Item, const String& Default) {
    if (!FAppStorage) return Default;
    return FAppStorage->ReadString(
        TJvCustomAppStorage::SubPath(Section, FAppStorage->TranslatePropertyName(nullptr, Item, true)), Default);
}

void TJvPropertyStorage::WriteSectionString(const String& Section, const String& Item, const String& Value) {
    if (!FAppStorage) return;
    FAppStorage->WriteString(
        TJvCustomAppStorage::SubPath(Section, FAppStorage->TranslatePropertyName(nullptr, Item, false)), Value);
}

void TJvPropertyStorage::EraseSection(const String& Section) {
    if (FAppStorage) FAppStorage->DeleteSubTree(Section);
}

TJvPropertyStorage* TJvPropertyStorage::CreateStorage() {
    auto* s = new TJvPropertyStorage;
    s->SetAppStorage(FAppStorage);
    return s;
}

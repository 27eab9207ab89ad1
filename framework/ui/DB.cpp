#include "DB.h"

#include <algorithm>

// ===========================================================================
// TDataSet

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() {
    // The sources outlive their data set only as empty sources.
    std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* s : sources) s->SetDataSet(nullptr);
}

void TDataSet::SetActive(bool Value) {
    if (Value == GetActive()) return;
    if (Value) {
        FState = dsBrowse;
        FRecNo = GetRecordCount() > 0 ? 0 : -1;
        FBof = true;
        FEof = FRecNo < 0;
    } else {
        FState = dsInactive;
        FRecNo = -1;
        FBof = FEof = true;
    }
    DataEvent(deActiveChange);
}

void TDataSet::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    DataEvent(deDataSetChange);
}

void TDataSet::SetState(TDataSetState Value) {
    if (FState == Value) return;
    FState = Value;
    DataEvent(deEditingChange);
}

void TDataSet::DataEvent(TDataEvent Event) {
    std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* s : sources) s->NotifyLinks(Event);
}

void TDataSet::CheckActive() {
    if (!GetActive()) throw EDatabaseError(L"Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) Post();
}

void TDataSet::CheckCanModify() {
    if (!CanModify()) throw EDatabaseError(L"Cannot modify a read-only dataset");
}

void TDataSet::Resync() {
    int count = GetRecordCount();
    if (count == 0) {
        FRecNo = -1;
        FBof = FEof = true;
    } else {
        FRecNo = std::clamp(FRecNo, 0, count - 1);
    }
    DataEvent(deDataSetChange);
}

void TDataSet::First() {
    CheckBrowseMode();
    FRecNo = GetRecordCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = FRecNo < 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Last() {
    CheckBrowseMode();
    FRecNo = GetRecordCount() - 1;
    FEof = true;
    FBof = FRecNo < 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Next() {
    CheckBrowseMode();
    int count = GetRecordCount();
    if (FRecNo + 1 < count) {
        ++FRecNo;
        FBof = false;
        FEof = false;
    } else {
        FEof = true;
    }
    if (count <= 1) FBof = true;
    DataEvent(deDataSetChange);
}

void TDataSet::Prior() {
    CheckBrowseMode();
    int count = GetRecordCount();
    if (FRecNo > 0) {
        --FRecNo;
        FBof = false;
        FEof = false;
    } else {
        FBof = true;
    }
    if (count <= 1) FEof = true;
    DataEvent(deDataSetChange);
}

void TDataSet::Insert() {
    CheckBrowseMode();
    CheckCanModify();
    int at = FRecNo < 0 ? 0 : FRecNo;
    InternalInsert(at);
    FRecNo = at;
    FBof = FEof = false;
    SetState(dsInsert);
    DataEvent(deDataSetChange);
}

void TDataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    int at = GetRecordCount();
    InternalInsert(at);
    FRecNo = at;
    FBof = false;
    FEof = true;
    SetState(dsInsert);
    DataEvent(deDataSetChange);
}

void TDataSet::Delete() {
    CheckActive();
    CheckCanModify();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FRecNo < 0) throw EDatabaseError(L"Cannot perform this operation on an empty dataset");
    InternalDelete(FRecNo);
    SetState(dsBrowse);
    int count = GetRecordCount();
    if (FRecNo >= count) FRecNo = count - 1;
    FBof = FRecNo <= 0;
    FEof = FRecNo >= count - 1;
    Resync();
}

void TDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    CheckCanModify();
    if (FRecNo < 0) {
        Insert();
        return;
    }
    SetState(dsEdit);
}

void TDataSet::Post() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) throw EDatabaseError(L"Dataset not in edit or insert mode");
    InternalPost(FRecNo);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

void TDataSet::Cancel() {
    CheckActive();
    if (FState == dsInsert) {
        InternalCancel(FRecNo);
        InternalDelete(FRecNo);
        SetState(dsBrowse);
        Resync();
        return;
    }
    if (FState == dsEdit) {
        InternalCancel(FRecNo);
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
    }
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    InternalRefresh();
    Resync();
}

// ===========================================================================
// TDataSource

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    SetDataSet(nullptr);
    std::vector<TDataLink*> links = FDataLinks;
    for (TDataLink* l : links) l->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (FDataSet == Value) return;
    if (FDataSet) {
        auto& v = FDataSet->FDataSources;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    SetWatched(this, FDataSet, Value);
    if (FDataSet) FDataSet->FDataSources.push_back(this);
    NotifyLinks(deActiveChange);
}

void TDataSource::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    NotifyLinks(deActiveChange);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && ClearWatched(FDataSet, AComponent)) NotifyLinks(deActiveChange);
}

void TDataSource::NotifyLinks(TDataEvent Event) {
    std::vector<TDataLink*> links = FDataLinks;
    for (TDataLink* l : links) l->DataEvent(Event);
}

// ===========================================================================
// TDataLink

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* Value) {
    if (FDataSource == Value) return;
    if (FDataSource) {
        auto& v = FDataSource->FDataLinks;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FDataSource = Value;
    if (FDataSource) FDataSource->FDataLinks.push_back(this);
    UpdateState();
}

void TDataLink::UpdateState() {
    TDataSet* ds = GetDataSet();
    bool active = FDataSource && FDataSource->GetEnabled() && ds && ds->GetActive();
    bool editing = active && (ds->GetState() == dsEdit || ds->GetState() == dsInsert);
    if (active != FActive) {
        FActive = active;
        FEditing = editing;
        ActiveChanged();
        return;
    }
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent Event) {
    switch (Event) {
    case deActiveChange:
    case deEditingChange: UpdateState(); break;
    case deDataSetChange:
        UpdateState();
        if (FActive) DataSetChanged();
        break;
    }
}

T_PUBLISHED(TDataSource) {
    P.Unit(L"DB");
    P.Prop(L"DataSet", &C::GetDataSet, &C::SetDataSet);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
}

T_PUBLISHED(TDataSet) {
    P.Unit(L"DB");
    P.Prop(L"Active", &C::GetActive, &C::SetActive).Default(false);
    P.Prop(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly).Default(false);
}

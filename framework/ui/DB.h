// The least of the platform's data-set layer: a data set with its state and
// navigation calls (TDataSet, whose storage a descendant provides), the data
// source that connects data sets to data-aware controls (TDataSource), and
// the link through which a control hears of changes (TDataLink).
#pragma once

#include "Classes.h"

#include <vector>

class TDataSet;
class TDataSource;
class TDataLink;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
T_ENUM_INFO(TDataSetState, dsInactive, dsBrowse, dsEdit, dsInsert);

// What a data set tells its data sources' links.
enum TDataEvent { deDataSetChange, deEditingChange, deActiveChange };

// EDatabaseError: a call the data set's state does not allow.
T_EXCEPTION(EDatabaseError, Exception);

// A data set: a list of records with a current one, browsed or edited. The
// storage is the descendant's: it answers the record count and does the
// record operations (InternalInsert, InternalDelete, InternalPost ...).
class TDataSet : public TComponent {
    T_PUBLISHED_CLASS(TDataSet, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    bool GetActive() const { return FState != dsInactive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState GetState() const { return FState; }
    // At the first record (or the data set is empty or inactive).
    bool GetBof() const { return FBof; }
    // At the last record (or the data set is empty or inactive).
    bool GetEof() const { return FEof; }
    bool IsEmpty() { return GetRecordCount() == 0; }
    virtual bool CanModify() { return !FReadOnly; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    virtual int GetRecordCount() = 0;
    // The current record, 0-based; -1 when there is none.
    int GetRecNo() const { return FRecNo; }

    // Navigation: First and Last set Bof or Eof; Prior at the first record
    // and Next at the last set Bof or Eof and stay. A pending edit is posted
    // first.
    void First();
    void Prior();
    void Next();
    void Last();
    // Editing: Edit and Insert/Append enter dsEdit/dsInsert; Post stores,
    // Cancel drops the change; Delete removes the current record.
    void Insert();
    void Append();
    void Delete();
    void Edit();
    void Post();
    void Cancel();
    void Refresh();

protected:
    friend class TDataSource;
    virtual void InternalInsert(int Index) = 0;   // a new record at Index
    virtual void InternalDelete(int Index) = 0;
    virtual void InternalPost(int Index) { (void)Index; }
    virtual void InternalCancel(int Index) { (void)Index; }
    virtual void InternalRefresh() {}
    void DataEvent(TDataEvent Event);
    void SetState(TDataSetState Value);
    void CheckActive();
    void CheckBrowseMode();
    void CheckCanModify();
    void Resync();

    std::vector<TDataSource*> FDataSources;
    TDataSetState FState = dsInactive;
    int FRecNo = -1;
    bool FBof = true;
    bool FEof = true;
    bool FReadOnly = false;
};

// Connects one data set to the links of data-aware controls.
class TDataSource : public TComponent {
    T_PUBLISHED_CLASS(TDataSource, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    // The data set's state; dsInactive without a data set.
    TDataSetState GetState() const { return FDataSet ? FDataSet->GetState() : dsInactive; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);

protected:
    friend class TDataSet;
    friend class TDataLink;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void NotifyLinks(TDataEvent Event);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FDataLinks;
    bool FEnabled = true;
};

// The tie of one control to a data source. A descendant hears of changes
// through the three virtual notifications.
class TDataLink : public TPersistent {
    T_CLASS(TDataLink, TPersistent)
public:
    TDataLink() = default;
    ~TDataLink() override;

    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* GetDataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
    // A data source with an enabled, active data set.
    bool GetActive() const { return FActive; }
    // The data set is in dsEdit or dsInsert.
    bool GetEditing() const { return FEditing; }

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() {}
    void DataEvent(TDataEvent Event);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
};

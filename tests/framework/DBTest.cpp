#include <gtest/gtest.h>

#include <vector>

#include "DB.h"

namespace {

class TListDataSet : public TDataSet {
public:
    explicit TListDataSet(int Count) : TDataSet(nullptr), Rows(Count) {}
    int GetRecordCount() override { return Rows; }
    int Rows;

protected:
    void InternalInsert(int) override { ++Rows; }
    void InternalDelete(int) override { --Rows; }
};

class TCountingLink : public TDataLink {
public:
    int active = 0, editing = 0, changed = 0;

protected:
    void ActiveChanged() override { ++active; }
    void EditingChanged() override { ++editing; }
    void DataSetChanged() override { ++changed; }
};

}  // namespace

TEST(DataSet, NavigationSetsBofAndEof) {
    TListDataSet ds(3);
    EXPECT_THROW(ds.Next(), EDatabaseError);  // closed
    ds.Open();
    EXPECT_TRUE(ds.GetBof());
    EXPECT_FALSE(ds.GetEof());
    ds.Next();
    ds.Next();
    EXPECT_EQ(ds.GetRecNo(), 2);
    EXPECT_FALSE(ds.GetEof());
    ds.Next();  // past the last: Eof, and the record stays
    EXPECT_TRUE(ds.GetEof());
    EXPECT_EQ(ds.GetRecNo(), 2);
    ds.First();
    EXPECT_TRUE(ds.GetBof());
    EXPECT_EQ(ds.GetRecNo(), 0);
    ds.Last();
    EXPECT_TRUE(ds.GetEof());

    TListDataSet empty(0);
    empty.Open();
    EXPECT_TRUE(empty.GetBof() && empty.GetEof() && empty.IsEmpty());
    EXPECT_THROW(empty.Delete(), EDatabaseError);
    empty.SetReadOnly(true);
    EXPECT_THROW(empty.Append(), EDatabaseError);
}

TEST(DataSet, EditingAndLinksHearOfChanges) {
    TListDataSet ds(2);
    TDataSource source(nullptr);
    TCountingLink link;
    link.SetDataSource(&source);
    EXPECT_FALSE(link.GetActive());
    source.SetDataSet(&ds);
    ds.Open();
    EXPECT_TRUE(link.GetActive());
    EXPECT_EQ(link.active, 1);
    ds.Edit();
    EXPECT_TRUE(link.GetEditing());
    EXPECT_EQ(link.editing, 1);
    ds.Post();
    EXPECT_FALSE(link.GetEditing());
    EXPECT_EQ(ds.GetState(), dsBrowse);
    ds.Append();
    EXPECT_EQ(ds.GetRecordCount(), 3);
    ds.Cancel();  // a cancelled insert leaves no record
    EXPECT_EQ(ds.GetRecordCount(), 2);
    int before = link.changed;
    ds.Next();
    EXPECT_GT(link.changed, before);
    // A disabled source makes its links inactive.
    source.SetEnabled(false);
    EXPECT_FALSE(link.GetActive());
    source.SetEnabled(true);
    ds.Close();
    EXPECT_FALSE(link.GetActive());
    link.SetDataSource(nullptr);
}

TEST(DataSet, FreedDataSetLeavesItsSourceEmpty) {
    TDataSource source(nullptr);
    TCountingLink link;
    link.SetDataSource(&source);
    {
        TListDataSet ds(1);
        source.SetDataSet(&ds);
        ds.Open();
        EXPECT_TRUE(link.GetActive());
    }
    EXPECT_EQ(source.GetDataSet(), nullptr);
    EXPECT_FALSE(link.GetActive());
    link.SetDataSource(nullptr);
}

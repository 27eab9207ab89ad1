#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AdvGlowButton.h"
#include "DB.h"
#include "Dialogs.h"
#include "FaultingHeap.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

// A data set of whole numbers kept in memory.
class TMemoryDataSet : public TDataSet {
public:
    explicit TMemoryDataSet(int Count) : TDataSet(nullptr) {
        for (int i = 0; i < Count; ++i) Rows.push_back(i);
    }
    int GetRecordCount() override { return static_cast<int>(Rows.size()); }
    std::vector<int> Rows;
    int Posts = 0;
    int Refreshes = 0;

protected:
    void InternalInsert(int Index) override { Rows.insert(Rows.begin() + Index, -1); }
    void InternalDelete(int Index) override { Rows.erase(Rows.begin() + Index); }
    void InternalPost(int) override { ++Posts; }
    void InternalRefresh() override { ++Refreshes; }
};

struct Answers {
    std::vector<String> asked;
    TModalResult answer = mrOk;
    static Answers* current;
};
Answers* Answers::current = nullptr;

TModalResult AnswerDialog(const TMessageDlgRequest& Request) {
    Answers::current->asked.push_back(Request.Msg);
    return Answers::current->answer;
}

class DBGlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = new TMemoryDataSet(3);
        source = new TDataSource(nullptr);
        source->SetDataSet(data);
        data->Open();
        Answers::current = &answers;
        oldProc = SetMessageDlgProc(&AnswerDialog);
    }
    void TearDown() override {
        SetMessageDlgProc(oldProc);
        for (TDBAdvGlowButton* b : buttons) delete b;
        delete source;
        delete data;
    }
    TDBAdvGlowButton* NewButton(TDBGlowButtonType Type) {
        auto* b = new TDBAdvGlowButton(nullptr);
        b->SetDBButtonType(Type);
        b->SetDataSource(source);
        buttons.push_back(b);
        return b;
    }
    TMemoryDataSet* data;
    TDataSource* source;
    std::vector<TDBAdvGlowButton*> buttons;
    Answers answers;
    TMessageDlgProc oldProc = nullptr;
};

}  // namespace

TEST_F(DBGlowTest, EveryKindActsOnTheDataSet) {
    struct Case {
        TDBGlowButtonType type;
        int recNo;  // after the click, from the second record
        TDataSetState state;
        int count;
    };
    const Case cases[] = {
        {dbFirst, 0, dsBrowse, 3},  {dbPrior, 0, dsBrowse, 3}, {dbNext, 2, dsBrowse, 3},
        {dbLast, 2, dsBrowse, 3},   {dbInsert, 1, dsInsert, 4}, {dbAppend, 3, dsInsert, 4},
        {dbDelete, 1, dsBrowse, 2}, {dbEdit, 1, dsEdit, 3},     {dbRefresh, 1, dsBrowse, 3},
    };
    for (const Case& c : cases) {
        data->Close();
        data->Rows = {0, 1, 2};
        data->Open();
        data->Next();
        TDBAdvGlowButton* b = NewButton(c.type);
        ASSERT_TRUE(b->GetEnabled()) << c.type;
        b->Click();
        EXPECT_EQ(data->GetRecNo(), c.recNo) << c.type;
        EXPECT_EQ(data->GetState(), c.state) << c.type;
        EXPECT_EQ(data->GetRecordCount(), c.count) << c.type;
        if (data->GetState() != dsBrowse) data->Cancel();
    }
    // Post and Cancel end an edit.
    data->Edit();
    TDBAdvGlowButton* post = NewButton(dbPost);
    ASSERT_TRUE(post->GetEnabled());
    post->Click();
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->Posts, 1);
    EXPECT_FALSE(post->GetEnabled());
    data->Insert();
    TDBAdvGlowButton* cancel = NewButton(dbCancel);
    cancel->Click();
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->GetRecordCount(), 3);
}

TEST_F(DBGlowTest, ButtonsEnableThemselvesByTheDataSetState) {
    TDBAdvGlowButton* first = NewButton(dbFirst);
    TDBAdvGlowButton* next = NewButton(dbNext);
    TDBAdvGlowButton* post = NewButton(dbPost);
    TDBAdvGlowButton* insert = NewButton(dbInsert);
    // At the start: no way back, a way on, nothing to post.
    EXPECT_FALSE(first->GetEnabled());
    EXPECT_TRUE(next->GetEnabled());
    EXPECT_FALSE(post->GetEnabled());
    EXPECT_TRUE(insert->GetEnabled());
    data->Last();
    EXPECT_TRUE(first->GetEnabled());
    EXPECT_FALSE(next->GetEnabled());
    data->Edit();
    EXPECT_TRUE(post->GetEnabled());
    EXPECT_FALSE(first->GetEnabled());  // editing disables navigation
    EXPECT_FALSE(insert->GetEnabled());
    data->Cancel();
    data->SetReadOnly(true);
    EXPECT_FALSE(insert->GetEnabled());
    // Without an active data set every button is off.
    data->Close();
    for (TDBAdvGlowButton* b : {first, next, post, insert}) EXPECT_FALSE(b->GetEnabled());

    // The event reason: OnGetEnabled decides.
    data->SetReadOnly(false);
    data->Open();
    struct Veto {
        int changes = 0;
        void Get(TObject*, bool& Enabled) { Enabled = false; }
        void Changed(TObject*) { ++changes; }
    } veto;
    TDBAdvGlowButton* custom = NewButton(dbCustom);
    custom->SetDisableControl(TDBBDisableControls{drEvent});
    custom->OnGetEnabled = TGetEnabledEvent(&veto, &Veto::Get);
    custom->OnEnabledChanged = TNotifyEvent(&veto, &Veto::Changed);
    data->Next();
    EXPECT_FALSE(custom->GetEnabled());
    EXPECT_EQ(veto.changes, 1);
}

TEST_F(DBGlowTest, DeleteAsksFirstAndKeepsTheRecordOnCancel) {
    TDBAdvGlowButton* del = NewButton(dbDelete);
    EXPECT_EQ(del->GetConfirmActionString(), L"Delete record?");
    del->SetConfirmAction(true);
    answers.answer = mrCancel;
    del->Click();
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], L"Delete record?");
    EXPECT_EQ(data->GetRecordCount(), 3);
    answers.answer = mrOk;
    del->Click();
    EXPECT_EQ(data->GetRecordCount(), 2);
    // Without ConfirmAction nothing is asked.
    del->SetConfirmAction(false);
    del->Click();
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(data->GetRecordCount(), 1);
}

TEST_F(DBGlowTest, FailedActionReachesOnAfterActionWhichMaySwallowIt) {
    TDBAdvGlowButton* post = NewButton(dbPost);
    post->SetAutoDisable(false);
    struct After {
        std::vector<bool> calls;
        bool swallow = false;
        void Run(TObject*, bool& ShowException) {
            calls.push_back(ShowException);
            if (swallow) ShowException = false;
        }
    } after;
    post->OnAfterAction = TAfterActionEvent(&after, &After::Run);
    EXPECT_THROW(post->Click(), EDatabaseError);  // not in edit mode
    after.swallow = true;
    EXPECT_NO_THROW(post->Click());
    data->Edit();
    post->Click();
    EXPECT_EQ(after.calls, (std::vector<bool>{true, true, false}));
}

TEST_F(DBGlowTest, NavigationImagesComeFromTheResources) {
    TDBAdvGlowButton* next = NewButton(dbNext);
    EXPECT_EQ(next->GetImageIndex(), 0);
    auto* shown = new ShownForm(120, 60, 640, 520);
    next->SetParent(shown->Form);
    next->SetBounds(5, 5, 60, 40);
    next->SetCaption(L"");
    auto bmp = RenderControl(next);
    // The right-pointing triangle of the enabled image, in navy.
    EXPECT_GT(bmp->Count(0x800000, TRect(0, 0, 60, 40)), 10);
    data->Last();
    EXPECT_FALSE(next->GetEnabled());
    bmp = RenderControl(next);
    EXPECT_EQ(bmp->Count(0x800000, TRect(0, 0, 60, 40)), 0);
    next->SetParent(nullptr);
    delete shown;
}

// The data source moved or let go, then freed: on the faulting heap a button
// that kept a pointer to the freed source stops the test when it next asks
// for its state (a click, its enabled state).
TEST_F(DBGlowTest, ADataSourceLetGoOrFreedIsForgotten) {
    struct Row {
        const char* Name;
        std::function<void(TDBAdvGlowButton* B, TDataSource* Other)> Run;
    };
    const Row rows[] = {
        {"replaced by another, the first freed",
         [&](TDBAdvGlowButton* B, TDataSource* Other) {
             B->SetDataSource(Other);
             delete source;
             source = nullptr;
             EXPECT_EQ(B->GetDataSource(), Other);
         }},
        {"set twice, then freed", [&](TDBAdvGlowButton* B, TDataSource*) {
             B->SetDataSource(source);
             delete source;
             source = nullptr;
             EXPECT_EQ(B->GetDataSource(), nullptr);
         }},
        {"let go, then freed", [&](TDBAdvGlowButton* B, TDataSource*) {
             B->SetDataSource(nullptr);
             delete source;
             source = nullptr;
             EXPECT_EQ(B->GetDataSource(), nullptr);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting(row.Name);
        if (!source) {
            source = new TDataSource(nullptr);
            source->SetDataSet(data);
        }
        auto* other = new TDataSource(nullptr);
        other->SetDataSet(data);
        TDBAdvGlowButton* b = NewButton(dbNext);
        row.Run(b, other);
        b->Click();
        b->SetDBButtonType(dbPrior);
        delete other;
        EXPECT_EQ(b->GetDataSource(), nullptr);
        b->Click();
        buttons.pop_back();
        delete b;
    }
}

// The dataset button is a custom glow button with a list of its own: no
// group, check, drop-down or size-state properties of the published button.
TEST_F(DBGlowTest, PublishesItsOwnListOnly) {
    TDBAdvGlowButton* b = NewButton(dbNext);
    EXPECT_EQ(dynamic_cast<TAdvGlowButton*>(static_cast<TAdvCustomGlowButton*>(b)), nullptr);
    for (const wchar_t* name : {L"Action", L"Appearance", L"Layout", L"Constraints", L"AutoDisable", L"ConfirmAction",
                                L"ConfirmActionString", L"DataSource", L"DBButtonType", L"DisableControl", L"Enabled",
                                L"OnBeforeAction", L"OnAfterAction", L"OnGetConfirm", L"OnGetEnabled",
                                L"OnEnabledChanged", L"Caption"})
        EXPECT_TRUE(GetPropInfo(b, name)) << name;
    for (const wchar_t* name : {L"Down", L"GroupIndex", L"AllowAllUp", L"Style", L"DropDownButton", L"DropDownDirection",
                                L"DropDownPosition", L"DropDownSplit", L"DropDownMenu", L"MaxButtonSizeState",
                                L"MinButtonSizeState", L"OnDropDown"})
        EXPECT_FALSE(GetPropInfo(b, name)) << name;
    SetOrdProp(b, L"Layout", AdvGlowButton::blGlyphTop);
    EXPECT_EQ(b->GetLayout(), AdvGlowButton::blGlyphTop);
}

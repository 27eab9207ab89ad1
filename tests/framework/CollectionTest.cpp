#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes.h"

namespace {

std::vector<String> g_events;

class TStep : public TCollectionItem {
    T_CLASS(TStep, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Title;
    int Seconds = 0;

    void SetTitle(const String& v) {
        Title = v;
        Changed(false);
    }
    void Assign(TPersistent* Source) override {
        if (auto* s = dynamic_cast<TStep*>(Source)) {
            Title = s->Title;
            Seconds = s->Seconds;
            Changed(false);
            return;
        }
        TCollectionItem::Assign(Source);
    }
    String GetDisplayName() const override { return Title.empty() ? TCollectionItem::GetDisplayName() : Title; }
};

// Logs what the collection tells its descendants.
template <class Base>
class TLogging : public Base {
public:
    using Base::Base;
    TStep* Step(int i) const { return static_cast<TStep*>(this->GetItem(i)); }

protected:
    void Update(TCollectionItem* Item) override {
        g_events.push_back(L"update " + (Item ? static_cast<TStep*>(Item)->Title : String(L"*")));
    }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        static const wchar_t* names[] = {L"added ", L"extracting ", L"deleting "};
        g_events.push_back(names[Action] + std::to_wstring(Item->GetIndex()));
    }
};

class TSteps : public TLogging<TCollection> {
    T_CLASS(TSteps, TCollection)
public:
    TSteps() : TLogging<TCollection>(CollectionItemClass<TStep>()) {}
};

class TOwnedSteps : public TLogging<TOwnedCollection> {
    T_CLASS(TOwnedSteps, TOwnedCollection)
public:
    explicit TOwnedSteps(TPersistent* owner) : TLogging<TOwnedCollection>(owner, CollectionItemClass<TStep>()) {}
};

class TPager : public TComponent {
    T_PUBLISHED_CLASS(TPager, TComponent)
public:
    explicit TPager(TComponent* owner) : TComponent(owner), FSteps(this) {}
    TOwnedSteps* GetSteps() { return &FSteps; }

private:
    TOwnedSteps FSteps;
};

TStep* AddStep(TCollection& c, const String& title) {
    auto* s = static_cast<TStep*>(c.Add());
    s->Title = title;
    return s;
}

std::vector<String> Titles(const TCollection& c) {
    std::vector<String> r;
    for (int i = 0; i < c.Count(); ++i) r.push_back(static_cast<TStep*>(c.GetItem(i))->Title);
    return r;
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

TEST_F(CollectionTest, AddInsertDeleteMoveAndIds) {
    TSteps c;
    TStep* a = AddStep(c, L"a");
    AddStep(c, L"b");
    TStep* cc = AddStep(c, L"c");
    auto* x = static_cast<TStep*>(c.Insert(1));
    x->Title = L"x";
    EXPECT_EQ(Titles(c), (std::vector<String>{L"a", L"x", L"b", L"c"}));
    EXPECT_EQ(x->ID(), 3);
    EXPECT_EQ(x->GetIndex(), 1);
    EXPECT_EQ(c.FindItemID(3), x);
    EXPECT_EQ(c.FindItemID(9), nullptr);
    EXPECT_EQ(a->GetCollection(), &c);

    cc->SetIndex(0);
    EXPECT_EQ(Titles(c), (std::vector<String>{L"c", L"a", L"x", L"b"}));
    c.Delete(2);
    EXPECT_EQ(Titles(c), (std::vector<String>{L"c", L"a", L"b"}));
    delete a;  // an item freed on its own leaves the collection
    EXPECT_EQ(Titles(c), (std::vector<String>{L"c", L"b"}));

    auto expectIndexError = [](auto action, const wchar_t* text) {
        try {
            action();
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, text);
        }
    };
    expectIndexError([&] { cc->SetIndex(5); }, L"List index out of bounds (5)");
    expectIndexError([&] { c.GetItem(-1); }, L"List index out of bounds (-1)");
    expectIndexError([&] { c.Delete(2); }, L"List index out of bounds (2)");
    expectIndexError([&] { c.Insert(3); }, L"List index out of bounds (3)");
    EXPECT_EQ(c.Count(), 2) << "a failed Insert adds nothing";
    c.Insert(2);  // at the end is fine
    EXPECT_EQ(c.Count(), 3);

    TSteps other;
    cc->SetCollection(&other);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(other.GetItem(0), cc);
    EXPECT_EQ(cc->ID(), 0) << "ids are per collection";
}

TEST_F(CollectionTest, NotificationsAndOneUpdatePerOutermostEndUpdate) {
    TSteps c;
    AddStep(c, L"a");
    AddStep(c, L"b");
    EXPECT_EQ(g_events, (std::vector<String>{L"added 0", L"update *", L"added 1", L"update *"}));

    g_events.clear();
    c.Step(1)->SetTitle(L"B");
    c.Step(0)->SetIndex(1);
    EXPECT_EQ(g_events, (std::vector<String>{L"update B", L"update *"}));

    g_events.clear();
    c.Delete(0);
    EXPECT_EQ(g_events, (std::vector<String>{L"deleting 0", L"extracting 0", L"update *"}));

    g_events.clear();
    c.BeginUpdate();
    c.BeginUpdate();
    AddStep(c, L"c");
    c.Step(0)->SetTitle(L"A");
    c.Delete(0);
    c.EndUpdate();
    EXPECT_EQ(g_events, (std::vector<String>{L"added 1", L"deleting 0", L"extracting 0"}));
    c.EndUpdate();
    EXPECT_EQ(g_events.back(), L"update *");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), L"update *"), 1);

    g_events.clear();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(g_events, (std::vector<String>{L"extracting 0", L"update *"}));
}

TEST_F(CollectionTest, AssignReplacesItemsInOneUpdate) {
    TSteps source, dest;
    AddStep(source, L"one")->Seconds = 5;
    AddStep(source, L"two")->Seconds = 7;
    AddStep(dest, L"old1");
    AddStep(dest, L"old2");
    AddStep(dest, L"old3");
    g_events.clear();
    dest.Assign(&source);
    EXPECT_EQ(Titles(dest), (std::vector<String>{L"one", L"two"}));
    EXPECT_EQ(dest.Step(1)->Seconds, 7);
    EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(), [](const String& e) { return e.rfind(L"update", 0) == 0; }), 1);

    dest.Assign(&dest);
    EXPECT_EQ(dest.Count(), 2) << "assigning to itself keeps the items";

    try {
        dest.Assign(dest.Step(0));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, L"Cannot assign a TStep to a TSteps");
    }
}

TEST_F(CollectionTest, DisplayNamesAndNamePaths) {
    TPager form(nullptr);
    form.SetName(L"Form1");
    auto* pager = new TPager(&form);
    pager->SetName(L"Pager1");
    TOwnedSteps* steps = pager->GetSteps();
    AddStep(*steps, L"");
    TStep* titled = AddStep(*steps, L"Warm up");

    EXPECT_EQ(steps->Owner(), pager);
    EXPECT_EQ(steps->GetPropName(), L"Steps");
    EXPECT_EQ(steps->GetNamePath(), L"Pager1.Steps");
    EXPECT_EQ(titled->GetNamePath(), L"Pager1.Steps[1]");
    EXPECT_EQ(steps->Step(0)->GetDisplayName(), L"TStep");
    EXPECT_EQ(titled->GetDisplayName(), L"Warm up");

    TSteps loose;
    EXPECT_EQ(loose.GetNamePath(), L"TSteps");
    TStep orphan(nullptr);
    EXPECT_EQ(orphan.GetNamePath(), L"TStep");
    EXPECT_EQ(orphan.GetIndex(), -1);
}

}  // namespace

T_PUBLISHED(TPager) {
    P.Prop(L"Steps", &C::GetSteps);
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "FaultingHeap.h"

namespace {

std::vector<String> g_log;

String OpText(TOperation op) { return op == opInsert ? L"insert" : L"remove"; }

// Logs every notification it receives as "<receiver> <op> <component>", and
// its own destruction as "~<name>" (with "?" when it was not marked
// csDestroying first).
class TRecorder : public TComponent {
    T_CLASS(TRecorder, TComponent)
public:
    TRecorder(TComponent* AOwner, const String& name) : TComponent(AOwner) { SetName(name); }
    ~TRecorder() override {
        g_log.push_back(L"~" + GetName() + (ComponentState().Contains(csDestroying) ? L"" : L"?"));
    }

    int Payload = 42;  // read by receivers to show they see the whole object
    TComponent* Ref = nullptr;
    int BeforeDestructionCalls = 0;

    void SetRef(TComponent* value) {
        if (Ref) Ref->RemoveFreeNotification(this);
        Ref = value;
        if (Ref) Ref->FreeNotification(this);
    }
    void BeforeDestruction() override {
        ++BeforeDestructionCalls;
        TComponent::BeforeDestruction();
    }
    using TComponent::Notification;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        g_log.push_back(GetName() + L" " + OpText(Operation) + L" " + (AComponent ? AComponent->GetName() : L"nil"));
        if (Operation == opRemove && AComponent == Ref) {
            if (auto* r = dynamic_cast<TRecorder*>(AComponent)) seenPayload = r->Payload;
            Ref = nullptr;
        }
        TComponent::Notification(AComponent, Operation);
    }

public:
    int seenPayload = 0;
};

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(ComponentTest, OwnerKeepsComponentsInInsertionOrderAndIndexes) {
    TRecorder form(nullptr, L"Form");
    auto* a = new TRecorder(&form, L"A");
    auto* b = new TRecorder(&form, L"B");
    auto* c = new TRecorder(&form, L"C");
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(0), a);
    EXPECT_EQ(form.Components(2), c);
    EXPECT_EQ(b->Owner(), &form);
    EXPECT_EQ(b->GetComponentIndex(), 1);
    EXPECT_EQ(form.GetComponentIndex(), -1);

    c->SetComponentIndex(0);  // moves, others shift
    EXPECT_EQ(form.Components(0), c);
    EXPECT_EQ(form.Components(1), a);
    a->SetComponentIndex(99);  // clamped to the end
    EXPECT_EQ(form.Components(2), a);

    try {
        form.Components(3);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, L"List index out of bounds (3)");
    }

    // Another owner takes a component over.
    TRecorder other(nullptr, L"Other");
    other.InsertComponent(b);
    EXPECT_EQ(b->Owner(), &other);
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(other.Components(0), b);
}

TEST_F(ComponentTest, OwnerFreesItsComponentsLastCreatedFirstAndMarksThemDestroying) {
    auto* form = new TRecorder(nullptr, L"Form");
    new TRecorder(form, L"A");
    auto* inner = new TRecorder(form, L"B");
    new TRecorder(inner, L"B1");
    new TRecorder(form, L"C");
    g_log.clear();
    delete form;
    // Nothing watches them, so they go without notifications.
    EXPECT_EQ(g_log, (std::vector<String>{L"~Form", L"~C", L"~B", L"~B1", L"~A"}));
}

TEST_F(ComponentTest, InsertAndRemoveAreNotifiedToOwnerThenItsComponentsLastToFirst) {
    TRecorder form(nullptr, L"Form");
    new TRecorder(&form, L"A");
    auto* b = new TRecorder(&form, L"B");
    g_log.clear();
    auto* c = new TRecorder(&form, L"");  // named after the insertion
    c->SetName(L"C");
    EXPECT_EQ(g_log, (std::vector<String>{L"Form insert ", L"B insert ", L"A insert "}))
        << "the new component is constructed as TRecorder only after the insertion";

    g_log.clear();
    form.RemoveComponent(b);
    EXPECT_EQ(g_log, (std::vector<String>{L"Form remove B", L"C remove B", L"B remove B", L"A remove B"}));
    EXPECT_EQ(b->Owner(), nullptr);
    delete b;
}

TEST_F(ComponentTest, FreedComponentNotifiesPartnersThenOwnerWhileStillWhole) {
    TRecorder form(nullptr, L"Form");
    TRecorder other(nullptr, L"Other");
    auto* a = new TRecorder(&form, L"A");
    auto* target = new TRecorder(&form, L"Target");
    auto* watcher = new TRecorder(&other, L"Watcher");  // another owner: needs a free notification
    watcher->SetRef(target);
    a->SetRef(target);  // same owner: hears it through the owner
    target->Payload = 7;

    g_log.clear();
    delete target;
    EXPECT_EQ(g_log, (std::vector<String>{L"Watcher remove Target", L"Form remove Target", L"Target remove Target",
                                          L"A remove Target", L"~Target"}));
    EXPECT_EQ(watcher->Ref, nullptr);
    EXPECT_EQ(a->Ref, nullptr);
    EXPECT_EQ(watcher->seenPayload, 7) << "the receiver saw the whole TRecorder";
    EXPECT_EQ(a->seenPayload, 7);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST_F(ComponentTest, FreeNotificationWorksBothWaysAndCanBeWithdrawn) {
    auto* x = new TRecorder(nullptr, L"X");
    auto* y = new TRecorder(nullptr, L"Y");
    x->FreeNotification(y);
    EXPECT_TRUE(x->ComponentState().Contains(csFreeNotification));
    EXPECT_TRUE(y->ComponentState().Contains(csFreeNotification));
    g_log.clear();
    delete y;  // x hears it although only x->FreeNotification(y) was asked
    EXPECT_EQ(g_log, (std::vector<String>{L"X remove Y", L"~Y"}));

    auto* z = new TRecorder(nullptr, L"Z");
    x->FreeNotification(z);
    x->RemoveFreeNotification(z);
    g_log.clear();
    delete z;
    delete x;
    EXPECT_EQ(g_log, (std::vector<String>{L"~Z", L"~X"}));
}

// A watcher that may hold one component in two fields, as a control holds
// its images and its disabled images.
class TTwoWatched : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* FFirst = nullptr;
    TComponent* FSecond = nullptr;
    int Heard = 0;
    bool SetFirst(TComponent* Value) { return SetWatched(this, FFirst, Value, FSecond); }
    bool SetSecond(TComponent* Value) { return SetWatched(this, FSecond, Value, FFirst); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        ++Heard;
        ClearWatched(FFirst, AComponent);
        ClearWatched(FSecond, AComponent);
    }
};

TEST_F(ComponentTest, WatchedReferenceFollowsItsComponentAndKeepsAnotherFieldsLink) {
    TTwoWatched watcher(nullptr);
    auto* shared = new TComponent(nullptr);
    auto* other = new TComponent(nullptr);
    EXPECT_TRUE(watcher.SetFirst(shared));
    EXPECT_FALSE(watcher.SetFirst(shared));  // unchanged: the setter's side effects are skipped
    EXPECT_TRUE(watcher.SetSecond(shared));
    EXPECT_TRUE(watcher.SetSecond(other));  // the first field still holds shared: its link stays
    delete shared;
    EXPECT_EQ(watcher.FFirst, nullptr);
    EXPECT_EQ(watcher.FSecond, other);
    EXPECT_EQ(watcher.Heard, 1);

    EXPECT_TRUE(watcher.SetSecond(nullptr));  // nothing holds other now: the link ends
    delete other;
    EXPECT_EQ(watcher.Heard, 1);
}

// Two components of one owner hear of each other through it; when either
// moves to another owner, or leaves its owner alive, the watch must go on.
TEST_F(ComponentTest, WatchedReferenceSurvivesAMoveOfEitherToAnotherOwner) {
    enum TMove { mvHolderMoves, mvHeldMoves, mvHeldLeavesItsOwner };
    for (TMove move : {mvHolderMoves, mvHeldMoves, mvHeldLeavesItsOwner}) {
        SCOPED_TRACE(int(move));
        auto* first = new TComponent(nullptr);
        auto* second = new TComponent(nullptr);
        auto* holder = new TTwoWatched(first);
        auto* held = new TComponent(first);
        holder->SetFirst(held);
        if (move == mvHolderMoves) second->InsertComponent(holder);
        if (move == mvHeldMoves) second->InsertComponent(held);
        if (move == mvHeldLeavesItsOwner) first->RemoveComponent(held);
        // Free the held one through whoever owns it now.
        TComponent* heldOwner = held->Owner();
        delete (heldOwner ? heldOwner : held);
        EXPECT_EQ(holder->FFirst, nullptr);
        TComponent* holderOwner = holder->Owner();
        delete holderOwner;
        for (TComponent* c : {first, second})
            if (c != heldOwner && c != holderOwner) delete c;
    }

    // A pair that was let go, or one of which went, leaves nothing behind
    // for a later move.
    auto* first = new TComponent(nullptr);
    auto* second = new TComponent(nullptr);
    auto* holder = new TTwoWatched(first);
    auto* gone = new TComponent(first);
    auto* dropped = new TComponent(first);
    holder->SetFirst(gone);
    holder->SetSecond(dropped);
    delete gone;
    holder->SetSecond(nullptr);
    second->InsertComponent(holder);
    const int heard = holder->Heard;
    delete dropped;
    EXPECT_EQ(holder->Heard, heard);
    delete first;
    delete second;
}

// A component whose TComponent part does not begin the object, so that a
// pointer to it and a pointer to that part differ.
class TMixin {
public:
    virtual ~TMixin() = default;
    int Padding[3] = {};
};
class TMixedWatched : public TMixin, public TTwoWatched {
public:
    using TTwoWatched::TTwoWatched;
};

// Holds a TMixedWatched in a field of that type.
class TMixedHolder : public TComponent {
public:
    using TComponent::TComponent;
    TMixedWatched* FMixed = nullptr;
    void SetMixed(TMixedWatched* Value) { SetWatched(this, FMixed, Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) ClearWatched(FMixed, AComponent);
    }
};

// The link between two components stays while a watched field of either
// still holds the other, whichever lets go: each side's fields are read as
// the components they hold, also where the component part lies inside the
// object.
TEST_F(ComponentTest, ALinkStaysWhileAWatchedFieldOfEitherSideHoldsTheOther) {
    for (bool holderLetsGo : {false, true}) {
        SCOPED_TRACE(holderLetsGo ? "the holder lets go" : "the mixed one lets go");
        testsupport::TFaultingHeapScope faulting;
        auto* holder = new TMixedHolder(nullptr);
        auto* mixed = new TMixedWatched(nullptr);
        ASSERT_NE(static_cast<void*>(mixed), static_cast<void*>(static_cast<TComponent*>(mixed)));
        holder->SetMixed(mixed);
        mixed->SetFirst(holder);
        if (holderLetsGo) {
            holder->SetMixed(nullptr);
            delete holder;
            EXPECT_EQ(mixed->FFirst, nullptr);
            delete mixed;
        } else {
            mixed->SetFirst(nullptr);
            delete mixed;
            EXPECT_EQ(holder->FMixed, nullptr);
            delete holder;
        }
    }
}

// Items whose references their collection's component watches for them.
class TRefItem : public TCollectionItem {
    T_CLASS(TRefItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    TComponent* FRef = nullptr;
    TComponent* FOtherRef = nullptr;
    void SetRef(TComponent* Watcher, TComponent* Value) { SetWatchedIn(this, Watcher, FRef, Value, FOtherRef); }
    void SetOtherRef(TComponent* Watcher, TComponent* Value) {
        SetWatchedIn(this, Watcher, FOtherRef, Value, FRef);
    }
};

class TItemsWatcher : public TComponent {
public:
    explicit TItemsWatcher(TComponent* AOwner)
        : TComponent(AOwner), Items(new TCollection(CollectionItemClass<TRefItem>())) {}
    ~TItemsWatcher() override { delete Items; }
    TCollection* Items;
    TRefItem* Item(int I) const { return static_cast<TRefItem*>(Items->GetItem(I)); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        for (int i = 0; Items && i < Items->Count(); ++i) {
            ClearWatched(Item(i)->FRef, AComponent);
            ClearWatched(Item(i)->FOtherRef, AComponent);
        }
    }
};

// An item's watched field counts for its collection's component while the
// item lives, and its record goes with the item: freed one by one or with
// the whole collection, it is not read again.
TEST_F(ComponentTest, AnItemsWatchedFieldKeepsItsComponentsLinkAndGoesWithTheItem) {
    testsupport::TFaultingHeapScope faulting;
    auto* watcher = new TItemsWatcher(nullptr);
    auto* other = new TTwoWatched(nullptr);
    static_cast<TRefItem*>(watcher->Items->Add())->SetRef(watcher, other);
    other->SetFirst(watcher);
    other->SetFirst(nullptr);  // the item still holds it: the link stays
    delete other;
    EXPECT_EQ(watcher->Item(0)->FRef, nullptr);

    for (bool wholeCollection : {false, true}) {
        SCOPED_TRACE(wholeCollection ? "the collection goes" : "the item goes");
        other = new TTwoWatched(nullptr);
        if (!watcher->Items) watcher->Items = new TCollection(CollectionItemClass<TRefItem>());
        watcher->Items->Clear();
        static_cast<TRefItem*>(watcher->Items->Add())->SetRef(watcher, other);
        other->SetFirst(watcher);
        if (wholeCollection) {
            delete watcher->Items;
            watcher->Items = nullptr;
        } else {
            delete watcher->Item(0);
        }
        // Deciding whether the link stays reads the watcher's records: none
        // of the freed item's.
        other->SetFirst(nullptr);
        delete other;
    }
    delete watcher;
}

// An item names the component that watches for it only while a record of
// that component names the item. Its field let go and the item moved to
// another component's collection, the first watcher is freed before the
// item, which then must not tell it. With one of two fields let go, the
// other's record still names the item and goes with it.
TEST_F(ComponentTest, AnItemNamesItsWatcherOnlyWhileItsRecordsNameTheItem) {
    testsupport::TFaultingHeapScope faulting;
    auto* other = new TTwoWatched(nullptr);

    auto* first = new TItemsWatcher(nullptr);
    auto* second = new TItemsWatcher(nullptr);
    auto* moved = static_cast<TRefItem*>(first->Items->Add());
    moved->SetRef(first, other);
    moved->SetRef(first, nullptr);
    moved->SetCollection(second->Items);
    delete first;
    delete second;  // frees the moved item

    auto* watcher = new TItemsWatcher(nullptr);
    auto* item = static_cast<TRefItem*>(watcher->Items->Add());
    item->SetRef(watcher, other);
    item->SetOtherRef(watcher, other);
    item->SetRef(watcher, nullptr);
    delete item;
    // Deciding whether the link stays reads the watcher's records: none
    // of the freed item's.
    other->SetFirst(watcher);
    other->SetFirst(nullptr);
    delete watcher;
    delete other;
}

TEST_F(ComponentTest, ReceiverThatSkipsInheritedNotificationLeavesNoDanglingLink) {
    struct TDeaf : TComponent {
        explicit TDeaf(TComponent* o) : TComponent(o) {}
        int heard = 0;
        void Notification(TComponent*, TOperation) override { ++heard; }
    };
    auto* deaf = new TDeaf(nullptr);
    auto* loud = new TRecorder(nullptr, L"Loud");
    loud->FreeNotification(deaf);
    delete loud;  // deaf keeps no pointer to it
    EXPECT_EQ(deaf->heard, 1);
    delete deaf;  // would notify the freed one if the link were left
}

TEST_F(ComponentTest, ComponentWatchedBySiblingIsAnnouncedWhenOwnerGoes) {
    auto* form = new TRecorder(nullptr, L"Form");
    auto* holder = new TRecorder(form, L"Holder");
    auto* held = new TRecorder(form, L"Held");
    holder->SetRef(held);
    g_log.clear();
    delete form;
    // Held goes first (last created); it asked for nothing but is watched,
    // so the owner announces it to the remaining components.
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], L"~Form");
    EXPECT_EQ(g_log[1], L"Held remove Held");
    EXPECT_EQ(g_log[2], L"Holder remove Held");
}

TEST_F(ComponentTest, FreeAndDeleteRunBeforeDestructionOnce) {
    int calls = 0;
    struct TCounted : TRecorder {
        TCounted(int* c) : TRecorder(nullptr, L"N"), calls(c) {}
        ~TCounted() override { *calls = BeforeDestructionCalls; }
        int* calls;
    };
    Free(new TCounted(&calls));
    EXPECT_EQ(calls, 1);
    calls = 0;
    TComponent* c = new TCounted(&calls);
    delete c;
    EXPECT_EQ(calls, 1);
    TObject* o = new TCounted(&calls);
    calls = 0;
    delete o;
    EXPECT_EQ(calls, 1);
    Free(nullptr);
}

TEST_F(ComponentTest, NamesAreIdentifiersUniquePerOwnerWithoutRegardToCase) {
    TRecorder form(nullptr, L"Form");
    auto* a = new TRecorder(&form, L"Button1");
    for (const wchar_t* bad : {L"1st", L"a b", L"a.b", L"ä", L"-x"}) {
        try {
            a->SetName(bad);
            ADD_FAILURE() << "accepted " << StringToAnsi(bad);
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message, L"'" + String(bad) + L"' is not a valid component name");
        }
    }
    EXPECT_EQ(a->GetName(), L"Button1");

    auto* b = new TRecorder(&form, L"_x2");
    try {
        b->SetName(L"BUTTON1");
        FAIL() << "duplicate accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message, L"A component named BUTTON1 already exists");
    }
    EXPECT_EQ(b->GetName(), L"_x2");
    a->SetName(L"BUTTON1");  // its own name in other case
    EXPECT_EQ(form.FindComponent(L"button1"), a);
    b->SetName(L"");
    new TRecorder(&form, L"");  // empty names never clash
    EXPECT_EQ(form.FindComponent(L""), nullptr);
    EXPECT_EQ(form.FindComponent(L"Nope"), nullptr);

    TRecorder other(nullptr, L"Other");
    auto* twin = new TRecorder(&other, L"Button1");  // same name under another owner is fine
    EXPECT_THROW(form.InsertComponent(twin), EComponentError);
    EXPECT_EQ(twin->Owner(), &other);
    EXPECT_EQ(twin->GetNamePath(), L"Button1");
}

// Names are looked up through an index that must follow every rename, move
// and removal; a component watched by many partners keeps their order too.
TEST_F(ComponentTest, LookupsFollowRenamesMovesAndRemovalsAmongManyComponents) {
    TRecorder form(nullptr, L"Form");
    TRecorder other(nullptr, L"Other");
    std::vector<TRecorder*> items;
    for (int i = 0; i < 40; ++i) items.push_back(new TRecorder(&form, L"Item" + std::to_wstring(i)));
    EXPECT_EQ(form.FindComponent(L"ITEM17"), items[17]);

    items[17]->SetName(L"Renamed");
    EXPECT_EQ(form.FindComponent(L"Item17"), nullptr);
    EXPECT_EQ(form.FindComponent(L"renamed"), items[17]);
    items[18]->SetName(L"Item17");  // the old name is free again
    EXPECT_EQ(form.FindComponent(L"item17"), items[18]);

    other.InsertComponent(items[5]);  // moves out: gone here, found there
    EXPECT_EQ(form.FindComponent(L"Item5"), nullptr);
    EXPECT_EQ(other.FindComponent(L"Item5"), items[5]);
    items[5]->SetName(L"Moved");  // a rename reaches the new owner's index only
    EXPECT_EQ(other.FindComponent(L"Moved"), items[5]);
    EXPECT_EQ(form.FindComponent(L"Moved"), nullptr);
    auto* late = new TRecorder(&form, L"Item5");  // and its old name is free
    EXPECT_EQ(form.FindComponent(L"Item5"), late);

    delete items[30];
    EXPECT_EQ(form.FindComponent(L"Item30"), nullptr);
    EXPECT_NO_THROW(new TRecorder(&form, L"Item30"));

    // A component with many partners: withdrawn ones hear nothing, the rest
    // hear it go last to first, and each is asked for once.
    TRecorder hub(nullptr, L"Hub");
    std::vector<std::unique_ptr<TRecorder>> partners;
    for (int i = 0; i < 24; ++i) {
        partners.push_back(std::make_unique<TRecorder>(nullptr, L"P" + std::to_wstring(i)));
        partners.back()->SetRef(&hub);
        partners.back()->SetRef(&hub);
    }
    hub.FreeNotification(partners[3].get());  // already listed: no second entry
    for (int i : {0, 7, 23}) partners[static_cast<size_t>(i)]->SetRef(nullptr);
    g_log.clear();
    hub.BeforeDestruction();
    std::vector<String> expected;
    for (int i = 22; i >= 1; --i)
        if (i != 7) expected.push_back(L"P" + std::to_wstring(i) + L" remove Hub");
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    partners.clear();  // none still lists the hub
    for (const String& line : g_log) EXPECT_EQ(line.find(L"remove Hub"), String::npos) << StringToAnsi(line);
}

TEST_F(ComponentTest, StateFlags) {
    TRecorder form(nullptr, L"Form");
    auto* child = new TRecorder(&form, L"Child");
    form.Loading();
    EXPECT_TRUE(form.ComponentState().Contains(csLoading));
    form.Loaded();
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));

    form.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
    auto* late = new TRecorder(&form, L"Late");
    EXPECT_TRUE(late->ComponentState().Contains(csDesigning)) << "inherits from the owner";
    form.SetDesigning(false, false);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));

    EXPECT_TRUE(child->ComponentStyle().Contains(csInheritable));
    child->SetSubComponent(true);
    EXPECT_TRUE(child->ComponentStyle().Contains(csSubComponent));
    child->SetTag(static_cast<INT_PTR>(-1));
    EXPECT_EQ(child->GetTag(), static_cast<INT_PTR>(-1));
}

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual String Greet() = 0;
};
class TGreeter : public TComponent, public IGreeter {
    T_CLASS(TGreeter, TComponent)
public:
    using TComponent::TComponent;
    String Greet() override { return L"hi"; }
};

TEST_F(ComponentTest, SupportsFindsInterfacesOfComponents) {
    TGreeter g(nullptr);
    TRecorder r(nullptr, L"R");
    TObject* obj = &g;
    IGreeter* i = nullptr;
    ASSERT_TRUE(Supports(obj, &i));
    EXPECT_EQ(i->Greet(), L"hi");
    EXPECT_FALSE(Supports<IGreeter>(static_cast<TObject*>(&r)));
    EXPECT_FALSE(Supports(static_cast<TObject*>(nullptr), &i));
    EXPECT_EQ(i, nullptr);
}

class TRegistered : public TComponent {
    T_CLASS(TRegistered, TComponent)
public:
    using TComponent::TComponent;
    bool constructed = false;
    void AfterConstruction() override { constructed = true; }
};
namespace other {
class TRegistered : public TComponent {
    T_CLASS(TRegistered, TComponent)
};
}  // namespace other

TEST_F(ComponentTest, ClassRegistryMakesRegisteredClassesByName) {
    EXPECT_EQ(GetClass(L"TRegistered"), nullptr);
    try {
        FindClass(L"TRegistered");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message, L"Class TRegistered not found");
    }

    RegisterComponentClass<TRegistered>();
    RegisterComponentClass<TRegistered>();  // again: ignored
    TClass cls = FindClass(L"tregistered");
    ASSERT_EQ(cls, TRegistered::StaticClass());
    TRecorder form(nullptr, L"Form");
    TObject* made = cls->Factory(&form);
    auto* r = dynamic_cast<TRegistered*>(made);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Owner(), &form);
    EXPECT_TRUE(r->constructed);

    EXPECT_THROW(RegisterClass(other::TRegistered::StaticClass()), EFilerError);
    UnRegisterClass(cls);
    EXPECT_EQ(GetClass(L"TRegistered"), nullptr);

    RegisterClasses({TRecorder::StaticClass(), TGreeter::StaticClass()});
    EXPECT_EQ(GetClass(L"TGreeter"), TGreeter::StaticClass());
    UnRegisterClass(TRecorder::StaticClass());
    UnRegisterClass(TGreeter::StaticClass());
}

TEST_F(ComponentTest, IntegerIdentifiersByType) {
    static const TIdentMapEntry colours[] = {{0, L"clBlack"}, {0xFF, L"clRed"}};
    PTypeInfo colourType = MakeSubrangeTypeInfo(L"TTestColor", TypeInfo<int32_t>(), INT32_MIN, INT32_MAX);
    RegisterIntegerConsts(
        colourType, [](const String& s, int32_t& v) { return IdentToInt(s, v, colours, 2); },
        [](int32_t v, String& s) { return IntToIdent(v, s, colours, 2); });
    TIdentToInt toInt = FindIdentToInt(colourType);
    ASSERT_NE(toInt, nullptr);
    int32_t v = -1;
    EXPECT_TRUE(toInt(L"CLRED", v));
    EXPECT_EQ(v, 0xFF);
    String name;
    EXPECT_TRUE(FindIntToIdent(colourType)(0, name));
    EXPECT_EQ(name, L"clBlack");
    EXPECT_FALSE(FindIntToIdent(colourType)(5, name));
    EXPECT_EQ(FindIdentToInt(TypeInfo<int32_t>()), nullptr);
}

// A plain item that says so of its own class, yet logs whatever reaches it:
// what it logs is what an owner still sends it.
class TPlainRecorder : public TRecorder {
public:
    using TRecorder::TRecorder;

protected:
    const std::type_info& PlainItemClass() const override { return typeid(TPlainRecorder); }
};

// Derived without naming itself: it may act on anything, so it hears all.
class TPlainRecorderKind : public TPlainRecorder {
public:
    using TPlainRecorder::TPlainRecorder;
};

TEST_F(ComponentTest, PlainItemsAreSpokenToOnlyOfWhatTheyMayActOn) {
    TRecorder form(nullptr, L"Form");
    auto* listener = new TRecorder(&form, L"Listener");
    auto* p1 = Create<TPlainRecorder>(&form, L"P1");
    auto* p2 = Create<TPlainRecorder>(&form, L"P2");
    auto* kind = Create<TPlainRecorderKind>(&form, L"Kind");
    auto* unmade = new TPlainRecorder(&form, L"Unmade");  // never made whole: not known to be plain

    g_log.clear();
    Create<TPlainRecorder>(&form, L"P3");
    EXPECT_EQ(g_log, (std::vector<String>{L"Form insert ", L"Unmade insert ", L"Kind insert ", L"Listener insert "}));

    g_log.clear();
    delete p2;  // a plain item goes: only those that may act on it hear
    EXPECT_EQ(g_log, (std::vector<String>{L"Form remove P2", L"Unmade remove P2", L"Kind remove P2",
                                          L"Listener remove P2", L"~P2"}));

    g_log.clear();
    delete listener;  // not a plain item: everyone hears
    EXPECT_EQ(g_log, (std::vector<String>{L"Form remove Listener", L"P3 remove Listener", L"Unmade remove Listener",
                                          L"Kind remove Listener", L"P1 remove Listener", L"Listener remove Listener",
                                          L"~Listener"}));

    // A plain item with a component of its own passes an insert on to it,
    // and hears it again once it owns none.
    auto* inner = new TRecorder(p1, L"Inner");
    g_log.clear();
    Create<TPlainRecorder>(&form, L"P4");
    EXPECT_EQ(g_log, (std::vector<String>{L"Form insert ", L"Unmade insert ", L"Kind insert ", L"P1 insert ",
                                          L"Inner insert "}));
    delete inner;
    g_log.clear();
    Create<TPlainRecorder>(&form, L"P5");
    EXPECT_EQ(g_log, (std::vector<String>{L"Form insert ", L"Unmade insert ", L"Kind insert "}));
    (void)kind;
    (void)unmade;
}

TEST_F(ComponentTest, PlainItemLinkedWithAPlainSiblingHearsItGo) {
    TRecorder form(nullptr, L"Form");
    TRecorder other(nullptr, L"Other");
    auto* p1 = Create<TPlainRecorder>(&form, L"P1");
    auto* p2 = Create<TPlainRecorder>(&other, L"P2");
    p1->SetRef(p2);  // linked while they have different owners
    form.InsertComponent(p2);
    ASSERT_EQ(p2->Owner(), &form);

    g_log.clear();
    form.RemoveComponent(p2);
    EXPECT_EQ(g_log, (std::vector<String>{L"Form remove P2", L"P2 remove P2", L"P1 remove P2"}));
    EXPECT_EQ(p1->Ref, nullptr);
    delete p2;  // p1 must hold no link to it
    g_log.clear();
    delete p1;
    EXPECT_EQ(g_log, (std::vector<String>{L"Form remove P1", L"~P1"}));
}

}  // namespace

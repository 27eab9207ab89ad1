// Dock panels and their toolbar rows: packing along a row and moves across
// rows as tables, rows built from a form description, the layout stored in
// an ini file and the registry, and toolbars dragged between panels, out to
// float and back with real mouse messages.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "FaultingHeap.h"
#include "VictimFreer.h"
#include "Forms.h"
#include "Menus.h"
#include "Registry.h"
#include "IniFiles.h"
#include "RigidToolBar.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Points a panel's layout store at Key's "Dock" section.
void StoreIn(TAdvDockPanel* Panel, const String& Key, TPersistenceLocation Location = plIniFile) {
    TPersistence* p = Panel->GetPersistence();
    p->SetLocation(Location);
    p->SetKey(Key);
    p->SetSection(L"Dock");
}

// A panel along a hidden form's top edge with rigid toolbars of given widths.
struct DockFixture {
    explicit DockFixture(TDockAlign Align = daTop, int Width = 400) {
        RegisterToolbarClasses();
        Form = Create<TForm>(nullptr, 0);
        Form->SetBounds(600, 400, Width + 16, 300);
        Form->SetClientWidth(Width);
        Panel = Create<TAdvDockPanel>(Form);
        Panel->SetName(L"TopDock");
        Panel->SetAlign(Align);
        Panel->SetParent(Form);
    }
    ~DockFixture() { delete Form; }
    TAdvCustomToolBar* AddBar(const String& Name, int Width, int Height = 26) {
        auto* t = Create<TAdvToolBar>(Form);
        t->SetName(Name);
        SwitchOffAutoSize(t, Form);
        t->SetShowRightHandle(false);
        t->SetBounds(0, 0, Width, Height);
        EXPECT_TRUE(t->SetLengthLimits(Width, Width));
        t->SetParent(Panel);
        Bars.push_back(t);
        return t;
    }
    // Points the panel's store at File's "Dock" section.
    void StoreIn(const String& File) { ::StoreIn(Panel, File); }
    // Puts every toolbar after the first at the end of the first one's row.
    void OneRow() {
        for (size_t i = 1; i < Bars.size(); ++i)
            EXPECT_TRUE(Panel->GetRows()->MoveToolBarToRow(Bars[i], Bars[0]->GetRow()));
    }
    std::vector<int> Lefts() const {
        std::vector<int> r;
        for (auto* t : Bars) r.push_back(t->GetLeft());
        return r;
    }
    TForm* Form;
    TAdvDockPanel* Panel;
    std::vector<TAdvCustomToolBar*> Bars;
};

}  // namespace

TEST(DockPanel, EmptyPanelHasItsMinimumSizeAndOneRowOfToolbarsIsTwentyEightHigh) {
    DockFixture f;
    EXPECT_EQ(f.Panel->GetHeight(), 3);
    EXPECT_EQ(f.Panel->RowCount(), 0);
    auto* a = f.AddBar(L"A", 100, 20);
    EXPECT_EQ(a->GetToolBarState(), tsDocked);
    EXPECT_EQ(a->GetAdvDockPanel(), f.Panel);
    EXPECT_EQ(f.Panel->RowCount(), 1);
    // A row is never thinner than 26 pixels, with a pixel above and below.
    EXPECT_EQ(f.Panel->GetHeight(), 1 + 26 + 1);
    EXPECT_EQ(a->GetLeft(), 1 + 2);
    EXPECT_EQ(a->GetTop(), 1);
    // Each toolbar that docks gets a row of its own at the end.
    auto* b = f.AddBar(L"B", 80);
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(b->GetRow(), 1);
    EXPECT_EQ(b->GetTop(), 1 + 26 + 1);
    EXPECT_EQ(f.Panel->GetHeight(), 28 + 26 + 1);
    // Dragged up into A's row at its start, B joins it in front of A; the
    // empty row goes.
    b->SetTop(a->GetTop() + 10);
    EXPECT_EQ(f.Panel->RowCount(), 1);
    EXPECT_EQ(b->GetRow(), 0);
    EXPECT_EQ(b->GetTop(), a->GetTop());
    EXPECT_EQ(b->GetLeft(), 3);
    EXPECT_EQ(a->GetLeft(), b->GetLeft() + b->GetWidth() + 2);
    EXPECT_EQ(f.Panel->GetHeight(), 28);
}

TEST(DockPanel, DockedToolBarsPackAlongTheirRow) {
    struct Case {
        const char* what;
        int bar;
        int left;
        std::vector<int> lefts;   // in the fixture's order A, B, C
        std::vector<int> order;   // indexes of the fixture's bars along the row
    };
    // A 100, B 80, C 60 wide start at 3, 105 and 187 in a row ending at 399.
    const Case cases[] = {
        {"moving forward pushes the toolbars behind", 1, 135, {3, 135, 217}, {0, 1, 2}},
        {"the last one moves into the free room", 2, 300, {3, 105, 300}, {0, 1, 2}},
        {"the first one stops at the row start", 0, -50, {3, 105, 187}, {0, 1, 2}},
        {"moving back without room stays", 1, 50, {3, 105, 187}, {0, 1, 2}},
        {"back to within 5 pixels of the previous one swaps them", 1, 6, {85, 3, 187}, {1, 0, 2}},
        {"the last one cannot leave the row end", 2, 390, {3, 105, 337}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockFixture f;
        f.AddBar(L"A", 100);
        f.AddBar(L"B", 80);
        f.AddBar(L"C", 60);
        f.OneRow();
        ASSERT_EQ(f.Panel->RowCount(), 1);
        ASSERT_EQ(f.Lefts(), (std::vector<int>{3, 105, 187}));
        f.Bars[c.bar]->SetLeft(c.left);
        EXPECT_EQ(f.Lefts(), c.lefts);
        TRowCollectionItem* row = f.Panel->GetRows()->GetItem(0);
        ASSERT_EQ(row->ToolBarCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row->ToolBars(i), f.Bars[c.order[i]]) << i;
    }
}

TEST(DockPanel, FreeRoomGrowsAToolBarAndOverlapShrinksIt) {
    DockFixture f;
    auto* a = f.AddBar(L"A", 100);
    auto* b = f.AddBar(L"B", 80);
    f.OneRow();
    // B may grow to 200: arranging hands it the free room up to that.
    EXPECT_TRUE(b->SetLengthLimits(40, 200));
    EXPECT_TRUE(f.Panel->GetRows()->GetItem(0)->ArrangeToolBars());
    EXPECT_EQ(b->GetWidth(), 200);
    EXPECT_EQ(b->GetLeft(), 105);
    // Lengthening A takes the free room after it (B moves up to the row
    // end) and no more: B does not give length back.
    EXPECT_TRUE(a->SetLengthLimits(100, 300));
    a->SetWidth(250);
    EXPECT_EQ(a->GetWidth(), 192);
    EXPECT_EQ(b->GetLeft(), 197);
    EXPECT_EQ(b->GetWidth(), 200);
    EXPECT_EQ(b->GetLeft() + b->GetWidth(), 399 - 2);
    // Shrinking a toolbar that shares its row is taken as asked.
    a->SetWidth(120);
    EXPECT_EQ(a->GetWidth(), 120);
}

// Each step of a move or resize along a row moves or sizes the row's
// toolbars, which runs their OnCanResize: one that frees the panel (the row
// goes with it), the form or another toolbar of the row, at any of its
// calls, ends the correction there: what lives is left with rows of living
// toolbars only.
TEST(DockPanel, ACorrectionAlongTheRowStopsWhereAToolBarsHandlerFreesThePanelTheFormOrANeighbour) {
    struct Case {
        const char* what;
        std::vector<int> widths;  // of A, B and C
        std::function<void(std::vector<TAdvCustomToolBar*>&)> setup;
        int bar;
        std::function<void(TAdvCustomToolBar*)> ask;
    };
    // From one row of A, B and C, packed from 3 in a row ending at 399.
    const Case cases[] = {
        {"pushed forward into the gaps after it", {100, 80, 60}, nullptr, 1,
         [](TAdvCustomToolBar* t) { t->SetLeft(135); }},
        {"pushed forward in a full row: the ones after shrink, the ones before grow", {100, 80, 200},
         [](std::vector<TAdvCustomToolBar*>& b) {
             EXPECT_TRUE(b[0]->SetLengthLimits(100, 200));
             EXPECT_TRUE(b[2]->SetLengthLimits(100, 200));
         },
         1, [](TAdvCustomToolBar* t) { t->SetLeft(145); }},
        {"pulled back into the gaps before it", {100, 80, 60},
         [](std::vector<TAdvCustomToolBar*>& b) { b[1]->SetLeft(135); }, 2,
         [](TAdvCustomToolBar* t) { t->SetLeft(190); }},
        {"pulled back in a full row: the ones before shrink, it and the ones after grow", {100, 80, 210},
         [](std::vector<TAdvCustomToolBar*>& b) {
             EXPECT_TRUE(b[0]->SetLengthLimits(50, 100));
             EXPECT_TRUE(b[2]->SetLengthLimits(210, 300));
         },
         2, [](TAdvCustomToolBar* t) { t->SetLeft(150); }},
        {"pulled back past the one before, which changes places with it", {100, 80, 60}, nullptr, 1,
         [](TAdvCustomToolBar* t) { t->SetLeft(6); }},
        {"lengthened into the gaps after it", {100, 80, 60},
         [](std::vector<TAdvCustomToolBar*>& b) {
             b[1]->SetLeft(135);
             EXPECT_TRUE(b[0]->SetLengthLimits(100, 300));
         },
         0, [](TAdvCustomToolBar* t) { t->SetWidth(250); }},
        {"lengthened into the gaps before it", {100, 80, 60},
         [](std::vector<TAdvCustomToolBar*>& b) {
             b[1]->SetLeft(200);
             b[2]->SetLeft(337);
             EXPECT_TRUE(b[2]->SetLengthLimits(60, 200));
         },
         2, [](TAdvCustomToolBar* t) { t->SetWidth(130); }},
    };
    enum TVictim { vPanel, vForm, vNeighbour };
    static const char* const victims[] = {"the panel", "the form", "a neighbour"};
    for (const Case& c : cases)
        for (TVictim victim : {vPanel, vForm, vNeighbour})
            for (int at = 1;; ++at) {
                const std::string label =
                    std::string(c.what) + ", " + victims[victim] + " freed at call " + std::to_string(at);
                SCOPED_TRACE(label);
                TFaultingHeapScope faulting(label.c_str());
                DockFixture f;
                for (int i = 0; i < 3; ++i) f.AddBar(String(1, static_cast<wchar_t>(L'A' + i)), c.widths[i]);
                f.OneRow();
                ASSERT_EQ(f.Panel->RowCount(), 1);
                if (c.setup) c.setup(f.Bars);
                TAdvCustomToolBar* asked = f.Bars[c.bar];
                TComponent* victimObject = victim == vPanel  ? static_cast<TComponent*>(f.Panel)
                                           : victim == vForm ? static_cast<TComponent*>(f.Form)
                                                             : f.Bars[c.bar == 0 ? 1 : 0];
                TFreeGuard formAlive(f.Form), panelAlive(f.Panel);
                TNthCallFreer freer;
                freer.At = at;
                freer.Victim = [victimObject] { return victimObject; };
                for (TAdvCustomToolBar* t : f.Bars) t->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
                c.ask(asked);
                freer.At = -1;
                const bool done = freer.Calls < at;
                EXPECT_EQ(done, !freer.Freed);
                if (formAlive.Freed()) f.Form = nullptr;
                if (!formAlive.Freed() && !panelAlive.Freed()) {
                    TRowCollection* rows = f.Panel->GetRows();
                    for (int r = 0; r < rows->Count(); ++r)
                        for (int i = 0; i < rows->GetItem(r)->ToolBarCount(); ++i) {
                            TAdvCustomToolBar* t = rows->GetItem(r)->ToolBars(i);
                            ASSERT_FALSE(faultingheap::IsFreedBlock(t)) << r << ":" << i;
                            EXPECT_EQ(t->GetParent(), f.Panel);
                            t->OnCanResize = nullptr;
                        }
                    // The panel goes on with the rows it has.
                    EXPECT_TRUE(f.Panel->ArrangeToolBars());
                    RenderControl(f.Panel);
                }
                if (done) break;
                ASSERT_LT(at, 100) << "the correction never ends its handler calls";
            }
}

// A step that moves a toolbar between rows, hides or frees it, packs the
// rows or lays a stored layout out closes gaps and hands out free room along
// a row, which runs the row's toolbars' OnCanResize. One that frees the
// panel, the form or a toolbar, at any of its calls, stops the row there,
// and every caller on the way stops with it or goes on with what lives: no
// row holds a freed toolbar, none is left empty, and each docked toolbar
// that is shown sits in exactly one row.
TEST(DockPanel, ARowStepStopsWhereAToolBarsHandlerFreesThePanelTheFormOrAToolBar) {
    struct Scene {
        DockFixture& F;
        TAdvCustomToolBar* A;
        TAdvCustomToolBar* B;
        TAdvCustomToolBar* C;
    };
    struct Path {
        const char* what;
        std::function<void(Scene&)> step;
        // Written before the toolbars dock (a stored layout), or empty.
        std::function<void(TIniFile&)> store;
        bool spareA = false;  // the step frees A itself
    };
    // A's stored width, with B stored after it or not stored at all.
    auto storeA = [](TIniFile& Ini, int Count) {
        Ini.WriteInteger(L"Dock", L"ToolBarCount", Count);
        Ini.WriteInteger(L"Dock", L"RowCount", 1);
        Ini.WriteString(L"Dock", L"Name1", L"A");
        Ini.WriteInteger(L"Dock", L"A.Row", 0);
        Ini.WriteInteger(L"Dock", L"A.Left", 3);
        Ini.WriteInteger(L"Dock", L"A.Width", 150);
    };
    const Path paths[] = {
        {"A hidden", [](Scene& S) { S.A->SetVisible(false); }, nullptr},
        {"A freed", [](Scene& S) { delete S.A; }, nullptr, true},
        {"A made full size", [](Scene& S) { S.A->SetFullSize(true); }, nullptr},
        {"A dragged into the row below", [](Scene& S) { S.A->SetTop(S.C->GetTop() + 2); }, nullptr},
        {"A dragged out to a new row above", [](Scene& S) { S.A->SetTop(S.B->GetTop() - 4); }, nullptr},
        {"A dragged out to a new row below", [](Scene& S) { S.A->SetTop(S.B->GetTop() + 4); }, nullptr},
        {"A moved into the row below by the program",
         [](Scene& S) { static_cast<void>(S.F.Panel->GetRows()->MoveToolBarToRow(S.A, S.C->GetRow())); }, nullptr},
        {"the rows packed", [](Scene& S) { static_cast<void>(S.F.Panel->ArrangeToolBars()); }, nullptr},
        {"A updated", [](Scene& S) { S.A->Update(); }, nullptr},
        {"a layout stored with A's width, then B's", [](Scene& S) { S.F.Panel->LoadToolBarsPosition(); },
         [&](TIniFile& Ini) {
             storeA(Ini, 2);
             Ini.WriteString(L"Dock", L"Name2", L"B");
             Ini.WriteInteger(L"Dock", L"B.Row", 0);
             Ini.WriteInteger(L"Dock", L"B.Left", 160);
         }},
        {"a layout stored with A's width only", [](Scene& S) { S.F.Panel->LoadToolBarsPosition(); },
         [&](TIniFile& Ini) { storeA(Ini, 1); }},
    };
    enum TVictim { vPanel, vForm, vA, vB, vC };
    static const char* const victims[] = {"the panel", "the form", "A", "B", "C"};
    TempDir dir;
    int stored = 0;
    for (const Path& p : paths) {
        String file;
        if (p.store) {
            file = dir.File(L"layout" + IntToStr(++stored) + L".ini");
            TIniFile ini(file);
            p.store(ini);
        }
        for (TVictim victim : {vPanel, vForm, vA, vB, vC}) {
            if (victim == vA && p.spareA) continue;
            for (int at = 1;; ++at) {
                const std::string label =
                    std::string(p.what) + ", " + victims[victim] + " freed at call " + std::to_string(at);
                SCOPED_TRACE(label);
                TFaultingHeapScope faulting(label.c_str());
                DockFixture f;
                Scene s{f, f.AddBar(L"A", 100), f.AddBar(L"B", 80), f.AddBar(L"C", 60)};
                ASSERT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(s.B, s.A->GetRow()));
                ASSERT_EQ(f.Panel->RowCount(), 2);
                // B may grow into the room A leaves or the row has; A may
                // take its stored width.
                EXPECT_TRUE(s.B->SetLengthLimits(40, 200));
                if (p.store) {
                    EXPECT_TRUE(s.A->SetLengthLimits(40, 200));
                    f.StoreIn(file);
                }
                TComponent* const objects[] = {f.Panel, f.Form, s.A, s.B, s.C};
                TComponent* victimObject = objects[victim];
                TFreeGuard formAlive(f.Form), panelAlive(f.Panel);
                std::vector<std::unique_ptr<TFreeGuard>> barAlive;
                for (TAdvCustomToolBar* t : f.Bars) barAlive.push_back(std::make_unique<TFreeGuard>(t));
                TNthCallFreer freer;
                freer.At = at;
                freer.Victim = [victimObject] { return victimObject; };
                for (TAdvCustomToolBar* t : f.Bars) t->OnCanResize = TCanResizeEvent(&freer, &TNthCallFreer::CanResize);
                p.step(s);
                freer.At = -1;
                const bool done = freer.Calls < at;
                EXPECT_EQ(done, !freer.Freed);
                if (formAlive.Freed()) f.Form = nullptr;
                if (!formAlive.Freed() && !panelAlive.Freed()) {
                    TRowCollection* rows = f.Panel->GetRows();
                    std::vector<TAdvCustomToolBar*> held;
                    for (int r = 0; r < rows->Count(); ++r) {
                        EXPECT_GT(rows->GetItem(r)->ToolBarCount(), 0) << "row " << r;
                        for (int i = 0; i < rows->GetItem(r)->ToolBarCount(); ++i) {
                            TAdvCustomToolBar* t = rows->GetItem(r)->ToolBars(i);
                            ASSERT_FALSE(faultingheap::IsFreedBlock(t)) << r << ":" << i;
                            EXPECT_EQ(t->GetParent(), f.Panel);
                            EXPECT_EQ(t->GetRow(), r);
                            held.push_back(t);
                        }
                    }
                    for (size_t k = 0; k < f.Bars.size(); ++k) {
                        if (barAlive[k]->Freed()) continue;
                        TAdvCustomToolBar* t = f.Bars[k];
                        t->OnCanResize = nullptr;
                        if (t->GetParent() == f.Panel && t->GetVisible()) {
                            EXPECT_EQ(std::count(held.begin(), held.end(), t), 1) << "toolbar " << k;
                        }
                    }
                    // The panel goes on with the rows it has.
                    EXPECT_TRUE(f.Panel->ArrangeToolBars());
                    RenderControl(f.Panel);
                }
                if (done) break;
                ASSERT_LT(at, 100) << "the step never ends its handler calls";
            }
        }
    }
}

TEST(DockPanel, ToolBarsMoveAcrossRows) {
    struct Case {
        const char* what;
        int dy;      // requested top of B relative to its row's top
        int rows;    // rows afterwards
        int rowOfB;
    };
    // Rows: [A, B] and [C].
    const Case cases[] = {
        {"3 to 5 pixels up makes a new row above", -4, 3, 0},
        {"3 to 5 pixels down makes a new row below", 4, 3, 1},
        {"a small move snaps back into the row", 2, 2, 0},
        {"further down joins the row under it", 30, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockFixture f;
        auto* a = f.AddBar(L"A", 100);
        auto* b = f.AddBar(L"B", 80);
        f.AddBar(L"C", 60);
        EXPECT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(b, a->GetRow()));
        ASSERT_EQ(f.Panel->RowCount(), 2);
        int rowTop = f.Panel->GetRows()->GetItem(0)->GetRowRect().Top;
        b->SetTop(rowTop + c.dy);
        EXPECT_EQ(f.Panel->RowCount(), c.rows);
        EXPECT_EQ(b->GetRow(), c.rowOfB);
        EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(b), c.rowOfB);
        EXPECT_EQ(b->GetTop(), f.Panel->GetRows()->GetItem(b->GetRow())->GetRowRect().Top);
    }
}

// While designing, a toolbar dragged below the last row gets a row of its
// own there and sits on that row, not over the one it left.
TEST(DockPanel, DesigningAToolBarDraggedBelowTheLastRowSitsOnItsNewRow) {
    DockFixture f;
    auto* a = f.AddBar(L"A", 100);
    auto* b = f.AddBar(L"B", 80);
    f.OneRow();
    ASSERT_EQ(f.Panel->RowCount(), 1);
    f.Panel->SetDesigning(true);
    const int rowTop = f.Panel->GetRows()->GetItem(0)->GetRowRect().Top;
    b->SetTop(rowTop + 12);
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(b->GetRow(), 1);
    EXPECT_EQ(b->GetTop(), f.Panel->GetRows()->GetItem(1)->GetRowRect().Top);
    EXPECT_GE(b->GetTop(), a->GetTop() + a->GetHeight());
    f.Panel->SetDesigning(false);
}

TEST(DockPanel, FullSizeToolBarHoldsItsRowAlone) {
    DockFixture f;
    auto* a = f.AddBar(L"A", 100);
    a->SetFullSize(true);
    EXPECT_EQ(a->GetLeft(), 1 + 2);
    EXPECT_EQ(a->GetWidth(), 398 - 4);
    auto* b = f.AddBar(L"B", 80);
    // B cannot join A's row: dragged into it, it gets a new row there.
    EXPECT_FALSE(f.Panel->GetRows()->GetItem(a->GetRow())->IsAllowed(b));
    b->SetTop(a->GetTop() + 8);
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_NE(b->GetRow(), a->GetRow());
    EXPECT_EQ(f.Panel->GetRows()->GetItem(a->GetRow())->ToolBarCount(), 1);
}

TEST(DockPanel, HiddenToolBarLeavesItsRowAndComesBack) {
    DockFixture f;
    auto* a = f.AddBar(L"A", 100);
    auto* b = f.AddBar(L"B", 80);
    f.OneRow();
    b->SetVisible(false);
    EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(b), -1);
    EXPECT_EQ(f.Panel->RowCount(), 1);
    b->SetVisible(true);
    EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(b), 0);
    EXPECT_GT(b->GetLeft(), a->GetLeft());
}

// A row that goes empty is deleted and told to OnDeleteItem with its index,
// while it is still in the collection.
TEST(DockPanel, ARowThatGoesIsToldWithItsIndex) {
    struct TDeleted {
        std::vector<int> Indexes;
        std::vector<int> Counts;  // the rows when told
        void Deleted(TObject* Sender, int Index) {
            Indexes.push_back(Index);
            Counts.push_back(static_cast<TRowCollection*>(Sender)->Count());
        }
    } deleted;  // outlives the panel, whose rows are told as they go too
    DockFixture f;
    f.AddBar(L"A", 100);
    auto* b = f.AddBar(L"B", 80);
    auto* c = f.AddBar(L"C", 60);
    ASSERT_EQ(f.Panel->RowCount(), 3);
    f.Panel->GetRows()->OnDeleteItem = TOnDeleteItemEvent(&deleted, &TDeleted::Deleted);
    EXPECT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(b, 0));
    EXPECT_EQ(deleted.Indexes, std::vector<int>({1}));
    EXPECT_EQ(deleted.Counts, std::vector<int>({3}));
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(c->GetRow(), 1);
}

TEST(DockPanel, RowErrorsAndInvalidParents) {
    DockFixture f;
    auto* a = f.AddBar(L"A", 100);
    EXPECT_EQ(MessageOf<Exception>([&] { static_cast<void>(f.Panel->GetRows()->MoveToolBarToRow(a, 5)); }),
              L"Invalid Row Index");
    EXPECT_EQ(MessageOf<Exception>([&] {
                  int32_t l = 0, w = 0;
                  f.Panel->GetRows()->GetItem(0)->SetToolBarLeftAndWidth(nullptr, l, w);
              }),
              L"Invalid ToolBar Index");
    auto* other = Create<TAdvDockPanel>(f.Form);
    EXPECT_EQ(MessageOf<Exception>([&] { other->SetParent(f.Panel); }), L"Invalid Parent");
    EXPECT_EQ(MessageOf<Exception>([&] { other->SetParent(a); }), L"Invalid Parent");
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST(DockPanel, LockedPanelKeepsItsRows) {
    RegisterToolbarClasses();
    const wchar_t* text =
        L"object F: TForm\n"
        L"  ClientWidth = 400\n"
        L"  ClientHeight = 200\n"
        L"  object Dock: TAdvDockPanel\n"
        L"    LockHeight = True\n"
        L"    object A: TAdvToolBar\n"
        L"      Left = 3\n"
        L"      Top = 1\n"
        L"      AutoSize = False\n"
        L"      Width = 100\n"
        L"      Height = 26\n"
        L"    end\n"
        L"    object B: TAdvToolBar\n"
        L"      Left = 120\n"
        L"      Top = 1\n"
        L"      AutoSize = False\n"
        L"      Width = 90\n"
        L"      Height = 26\n"
        L"    end\n"
        L"    object C: TAdvToolBar\n"
        L"      Left = 3\n"
        L"      Top = 40\n"
        L"      AutoSize = False\n"
        L"      Width = 90\n"
        L"      Height = 26\n"
        L"    end\n"
        L"  end\n"
        L"  object Loose: TAdvToolBar\n"
        L"    Top = 150\n"
        L"    AutoSize = False\n"
        L"    Width = 90\n"
        L"  end\n"
        L"end\n";
    const auto owned = FormFromText(text);
    TForm* form = owned.get();
    auto* dock = dynamic_cast<TAdvDockPanel*>(form->FindComponent(L"Dock"));
    ASSERT_NE(dock, nullptr);
    // Its parent is set before its properties are read: a docked toolbar
    // sizes itself whatever its description says, a fixed one need not.
    for (const wchar_t* name : {L"A", L"B", L"C"})
        EXPECT_TRUE(dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(name))->GetAutoSize()) << name;
    EXPECT_FALSE(dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"Loose"))->GetAutoSize());
    auto* a = dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"A"));
    auto* b = dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"B"));
    auto* c = dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"C"));
    // Streamed on one line, A and B share a row after loading; C has its own.
    EXPECT_EQ(dock->RowCount(), 2);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(b->GetRow(), 0);
    EXPECT_EQ(c->GetRow(), 1);
    EXPECT_EQ(a->GetLeft(), 3);
    EXPECT_EQ(b->GetLeft(), 120);
    EXPECT_EQ(dock->AdvToolBarCount(), 3);
    int height = dock->GetHeight();
    // Locked: C dragged to a new row of its own stays in its row, and B
    // leaving its row keeps the row count.
    c->SetTop(c->GetTop() - 4);
    EXPECT_EQ(dock->RowCount(), 2);
    b->SetTop(c->GetTop() + 10);
    EXPECT_EQ(dock->RowCount(), 2);
    EXPECT_EQ(dock->GetHeight(), height);
    // A FullSize toolbar finds no row that allows it: refused, still fixed.
    auto* d = Create<TAdvToolBar>(form);
    d->SetFullSize(true);
    d->SetParent(form);
    ASSERT_EQ(d->GetToolBarState(), tsFixed);
    EXPECT_FALSE(d->CanDockTo(dock));
    const TRect before = d->GetBoundsRect();
    d->SetParent(dock);
    EXPECT_EQ(d->GetToolBarState(), tsFixed);
    EXPECT_EQ(d->GetAdvDockPanel(), nullptr);
    EXPECT_EQ(d->GetParent(), form);
    EXPECT_EQ(d->GetBoundsRect(), before);
    // Coming from a floating window, a refused toolbar floats on as it was:
    // in its window, watching its form.
    form->Show();
    auto* open = Create<TAdvDockPanel>(form);
    open->SetParent(form);
    auto* e = Create<TAdvToolBar>(form);
    e->SetParent(open);
    e->MakeFloating(300, 300, true);
    ASSERT_EQ(e->GetToolBarState(), tsFloating);
    e->SetFullSize(true);
    TFloatingWindow* window = e->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e->GetFloatTimerRunning());
    const TRect floating = e->GetBoundsRect();
    ASSERT_FALSE(e->CanDockTo(dock));
    e->SetParent(dock);
    EXPECT_EQ(e->GetParent(), window);
    EXPECT_EQ(e->GetToolBarState(), tsFloating);
    EXPECT_TRUE(e->GetFloatTimerRunning());
    EXPECT_EQ(e->GetBoundsRect(), floating);
    EXPECT_EQ(dock->AdvToolBarCount(), 3);
    // Coming from another dock panel, it stays in its row there, in place,
    // and hears no docking event.
    auto* g = Create<TAdvToolBar>(form);
    g->SetParent(open);
    auto* h = Create<TAdvToolBar>(form);
    h->SetParent(open);
    g->SetFullSize(true);
    ASSERT_EQ(open->RowCount(), 2);
    ASSERT_EQ(g->GetRow(), 0);
    int docked = 0;
    struct Counter {
        int* D;
        void Do(TObject*, TAdvDockPanel*) { ++*D; }
    } counter{&docked};
    g->OnDocked = TAdvCustomToolBar::TDockedEvent(&counter, &Counter::Do);
    const TRect inRow = g->GetBoundsRect();
    ASSERT_FALSE(g->CanDockTo(dock));
    g->SetParent(dock);
    EXPECT_EQ(g->GetParent(), open);
    EXPECT_EQ(g->GetAdvDockPanel(), open);
    EXPECT_EQ(g->GetRow(), 0);
    EXPECT_EQ(h->GetRow(), 1);
    EXPECT_EQ(g->GetBoundsRect(), inRow);
    EXPECT_EQ(docked, 0);
    EXPECT_EQ(dock->AdvToolBarCount(), 3);
}

// The panel takes its styler's dock colour as its own when the styler tells
// it of a change, not when it is given the styler.
TEST(DockPanel, ThePanelTakesTheDockColourWhenItsStylerChanges) {
    DockFixture f;
    const TColor before = f.Panel->GetColor();
    auto* styler = Create<TCustomAdvToolBarStyler>(f.Form);
    styler->GetDockColor()->SetColor(0x00F0D0B0);
    ASSERT_NE(before, 0x00F0D0B0);
    f.Panel->SetToolBarStyler(styler);
    EXPECT_EQ(f.Panel->GetColor(), before);
    styler->GetDockColor()->SetColor(0x00C09070);
    EXPECT_EQ(f.Panel->GetColor(), 0x00C09070);
}

// ---------------------------------------------------------------------------
// Layout store

namespace {

void StoreAndRestore(TPersistenceLocation Location, const String& Key) {
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    auto* c = f.AddBar(L"Gamma", 60);
    EXPECT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(b, 0));
    b->SetLeft(200);
    ASSERT_EQ(f.Panel->RowCount(), 2);
    StoreIn(f.Panel, Key, Location);
    f.Panel->SaveToolBarsPosition();

    // Everything in one row.
    EXPECT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(c, 0));
    ASSERT_EQ(f.Panel->RowCount(), 1);
    f.Panel->LoadToolBarsPosition();
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(b->GetRow(), 0);
    EXPECT_EQ(c->GetRow(), 1);
    EXPECT_EQ(b->GetLeft(), 200);
    EXPECT_EQ(c->GetTop(), f.Panel->GetRows()->GetItem(1)->GetRowRect().Top);
}

}  // namespace

TEST(DockPanel, LayoutComesBackFromAnIniFile) {
    TempDir dir;
    String file = dir.File(L"layout.ini");
    StoreAndRestore(plIniFile, file);
    // The file says what was stored, line by line.
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"Dock", L"ToolBarCount", 0), 3);
    EXPECT_EQ(ini.ReadInteger(L"Dock", L"RowCount", 0), 2);
    EXPECT_EQ(ini.ReadString(L"Dock", L"Name1", L""), L"Alpha");
    EXPECT_EQ(ini.ReadString(L"Dock", L"Name2", L""), L"Beta");
    EXPECT_EQ(ini.ReadString(L"Dock", L"Name3", L""), L"Gamma");
    EXPECT_EQ(ini.ReadInteger(L"Dock", L"Beta.Left", 0), 200);
    EXPECT_EQ(ini.ReadInteger(L"Dock", L"Gamma.Row", 0), 1);
    EXPECT_EQ(ini.ReadInteger(L"Dock", L"Gamma.Visible", 0), 1);
}

TEST(DockPanel, LayoutComesBackFromTheRegistry) {
    String key = L"Software\\DockPanelTest" + IntToStr(static_cast<int>(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    StoreAndRestore(plRegistry, key);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (key + L"\\Dock").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST(DockPanel, DamagedStoreLeavesNoToolBarOutsideEveryRow) {
    TempDir dir;
    String file = dir.File(L"damaged.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Dock", L"ToolBarCount", 2);
        ini.WriteInteger(L"Dock", L"RowCount", 1000);
        ini.WriteString(L"Dock", L"Name1", L"Alpha");
        ini.WriteInteger(L"Dock", L"Alpha.Row", 0);
        ini.WriteString(L"Dock", L"Name2", L"Beta");
        ini.WriteInteger(L"Dock", L"Beta.Row", 5000);
        ini.WriteString(L"Dock", L"Name3", L"Gamma");
    }
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    auto* c = f.AddBar(L"Gamma", 60);
    f.OneRow();
    f.StoreIn(file);
    f.Panel->LoadToolBarsPosition();
    // Row 5000 does not exist: Beta gets a row of its own at the end; Gamma,
    // not counted in the store, one after it. The thousand stored rows left
    // no empty rows behind.
    EXPECT_EQ(f.Panel->RowCount(), 3);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(b->GetRow(), 1);
    EXPECT_EQ(c->GetRow(), 2);
    for (auto* t : {a, b, c}) EXPECT_GE(f.Panel->GetRows()->IsToolBarAlreadyAdded(t), 0);
}

// A layout past a bound (more toolbars or rows than a panel holds) is not
// cut at the bound: it is refused with words that say so, and nothing
// changes, neither the rows nor a toolbar's own stored state nor the file.
TEST(DockPanel, ALayoutPastABoundIsRefusedAndChangesNothing) {
    struct Case {
        int Toolbars, Rows;
        const wchar_t* Words;
    } cases[] = {{10001, 2, L"stores more than 10000 toolbars"}, {2, 1001, L"stores more than 1000 rows"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Words);
        TempDir dir;
        String file = dir.File(L"bound.ini");
        AnsiString text = "[Dock]\r\nToolBarCount=" + std::to_string(c.Toolbars) + "\r\nRowCount=" +
                          std::to_string(c.Rows) + "\r\nAlpha.Name=Alpha\r\nAlpha.State=1\r\n";
        for (int n = 1; n <= c.Toolbars; ++n)
            text += "Name" + std::to_string(n) + "=" + (n == 1 ? "Beta" : n == 2 ? "Alpha" : "T" + std::to_string(n)) +
                    "\r\n";
        text += "Alpha.Row=1\r\nBeta.Row=1\r\n";
        WriteFileBytes(file, text);
        DockFixture f;
        auto* a = f.AddBar(L"Alpha", 100);
        auto* b = f.AddBar(L"Beta", 80);
        f.OneRow();
        b->SetLeft(150);
        const std::vector<int> lefts = f.Lefts();
        f.StoreIn(file);
        // The toolbars load their own state (Alpha stored floating) too.
        f.Panel->GetPersistence()->SetEnabled(true);
        EXPECT_EQ(MessageOf<EIniFileException>([&] { f.Panel->LoadToolBarsPosition(); }),
                  L"Section Dock of " + file + L" " + c.Words);
        f.Panel->GetPersistence()->SetEnabled(false);
        EXPECT_EQ(f.Panel->RowCount(), 1);
        EXPECT_EQ(a->GetToolBarState(), tsDocked);
        EXPECT_EQ(f.Lefts(), lefts);
        EXPECT_TRUE(ReadFileBytes(file) == text) << "the file changed";
    }
    // At the bounds it loads.
    TempDir dir;
    String file = dir.File(L"edge.ini");
    AnsiString text = "[Dock]\r\nToolBarCount=10000\r\nRowCount=1000\r\nAlpha.Row=999\r\n";
    for (int n = 1; n <= 10000; ++n) text += "Name" + std::to_string(n) + "=" + (n == 1 ? "Alpha" : "T" + std::to_string(n)) + "\r\n";
    WriteFileBytes(file, text);
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    f.StoreIn(file);
    f.Panel->LoadToolBarsPosition();
    EXPECT_EQ(f.Panel->RowCount(), 1);
    EXPECT_EQ(a->GetRow(), 0);
}

// Stored sizes and places beyond any window's reach read as what the toolbar
// has: a height of 32767 neither makes the panel that high nor pushes the
// later rows down to it.
TEST(DockPanel, StoredSizesBeyondReachReadAsTheToolBarsOwn) {
    TempDir dir;
    String file = dir.File(L"sizes.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Dock", L"ToolBarCount", 2);
        ini.WriteInteger(L"Dock", L"RowCount", 2);
        ini.WriteString(L"Dock", L"Name1", L"Alpha");
        ini.WriteInteger(L"Dock", L"Alpha.Row", 0);
        ini.WriteInteger(L"Dock", L"Alpha.Height", 32767);
        ini.WriteInteger(L"Dock", L"Alpha.Width", -5);
        ini.WriteInteger(L"Dock", L"Alpha.Left", 2147483647);
        ini.WriteString(L"Dock", L"Name2", L"Beta");
        ini.WriteInteger(L"Dock", L"Beta.Row", 1);
        ini.WriteInteger(L"Dock", L"Beta.Height", 65536);
    }
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    const int height = a->GetHeight();
    f.StoreIn(file);
    f.Panel->LoadToolBarsPosition();
    ASSERT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(a->GetHeight(), height);
    EXPECT_GT(a->GetWidth(), 0);
    EXPECT_LT(a->GetLeft(), f.Panel->GetWidth());
    EXPECT_LT(b->GetTop(), 100);
    EXPECT_LT(f.Panel->GetHeight(), 100);
}

// A damaged count reads the entries the section holds and no more (kept from
// the robustness run, where 65536 made a load read ten thousand names).
TEST(DockPanel, StoredCountBeyondTheEntriesEndsWithThem) {
    TempDir dir;
    String file = dir.File(L"count.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Dock", L"ToolBarCount", 2147483647);
        ini.WriteInteger(L"Dock", L"RowCount", 1);
        ini.WriteString(L"Dock", L"Name1", L"Alpha");
        ini.WriteInteger(L"Dock", L"Alpha.Row", 0);
        ini.WriteString(L"Dock", L"Name2", L"Beta");
        ini.WriteInteger(L"Dock", L"Beta.Row", 0);
    }
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    f.StoreIn(file);
    f.Panel->LoadToolBarsPosition();
    EXPECT_EQ(f.Panel->RowCount(), 1);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(b->GetRow(), 0);
}

// Each stored height is sound alone, but rows of them add up past what the
// form can show: those heights read as the toolbars' own. Heights that fit
// are taken as stored.
TEST(DockPanel, StoredHeightsThatAddUpPastTheFormReadAsTheToolBarsOwn) {
    struct Case {
        int32_t height;
        bool taken;
    } cases[] = {{16383, false}, {200, false}, {100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TempDir dir;
        String file = dir.File(L"heights.ini");
        {
            TIniFile ini(file);
            ini.WriteInteger(L"Dock", L"ToolBarCount", 2);
            ini.WriteInteger(L"Dock", L"RowCount", 2);
            ini.WriteString(L"Dock", L"Name1", L"Alpha");
            ini.WriteInteger(L"Dock", L"Alpha.Row", 0);
            ini.WriteInteger(L"Dock", L"Alpha.Height", c.height);
            ini.WriteString(L"Dock", L"Name2", L"Beta");
            ini.WriteInteger(L"Dock", L"Beta.Row", 1);
            ini.WriteInteger(L"Dock", L"Beta.Height", c.height);
        }
        DockFixture f;
        auto* a = f.AddBar(L"Alpha", 100);
        auto* b = f.AddBar(L"Beta", 80);
        const int own = a->GetHeight();
        ASSERT_LT(2 * 100, f.Form->GetClientHeight());
        ASSERT_GT(2 * 200, f.Form->GetClientHeight());
        f.StoreIn(file);
        f.Panel->LoadToolBarsPosition();
        ASSERT_EQ(f.Panel->RowCount(), 2);
        EXPECT_EQ(a->GetHeight(), c.taken ? c.height : own);
        EXPECT_EQ(b->GetHeight(), c.taken ? c.height : own);
        EXPECT_LE(f.Panel->GetHeight(), f.Form->GetClientHeight());
    }
}

// The check counts the panel as it will stand and the form as a whole: the
// rows the toolbars the store does not name are given, and the form's other
// panels along the same edges. A stored row that fits alone but not beside
// those reads as the toolbars' own, and the panels never outgrow the form.
TEST(DockPanel, StoredHeightsCountEveryRowAndEveryPanelOfTheForm) {
    TempDir dir;
    auto store = [&](const String& File, const std::vector<std::pair<String, int32_t>>& Rows) {
        TIniFile ini(File);
        ini.WriteInteger(L"Dock", L"ToolBarCount", static_cast<int>(Rows.size()));
        ini.WriteInteger(L"Dock", L"RowCount", static_cast<int>(Rows.size()));
        for (size_t i = 0; i < Rows.size(); ++i) {
            const String& name = Rows[i].first;
            ini.WriteString(L"Dock", L"Name" + IntToStr(static_cast<int>(i) + 1), name);
            ini.WriteInteger(L"Dock", name + L".Row", static_cast<int>(i));
            ini.WriteInteger(L"Dock", name + L".Height", Rows[i].second);
        }
    };
    {
        SCOPED_TRACE("rows of toolbars the store does not name");
        DockFixture f;
        auto* a = f.AddBar(L"Alpha", 100);
        f.AddBar(L"Beta", 80);
        f.AddBar(L"Gamma", 60);
        const int own = a->GetHeight();
        const int room = f.Form->GetClientHeight();
        // Alone the stored row fits (one offset above, one below it); with the
        // two rows of 27 that Beta and Gamma get at the end it does not.
        const int32_t stored = room - 30;
        String file = dir.File(L"unnamed.ini");
        store(file, {{L"Alpha", stored}});
        f.StoreIn(file);
        f.Panel->LoadToolBarsPosition();
        ASSERT_EQ(f.Panel->RowCount(), 3);
        EXPECT_EQ(a->GetHeight(), own);
        EXPECT_LE(f.Panel->GetHeight(), room);
    }
    {
        SCOPED_TRACE("a top and a bottom panel");
        DockFixture f;
        auto* a = f.AddBar(L"Alpha", 100);
        auto* b = f.AddBar(L"Beta", 80);
        auto* bottom = Create<TAdvDockPanel>(f.Form);
        bottom->SetName(L"BottomDock");
        bottom->SetAlign(daBottom);
        bottom->SetParent(f.Form);
        auto* c = Create<TAdvToolBar>(f.Form);
        c->SetName(L"Gamma");
        SwitchOffAutoSize(c, f.Form);
        c->SetShowRightHandle(false);
        c->SetBounds(0, 0, 60, 26);
        EXPECT_TRUE(c->SetLengthLimits(60, 60));
        c->SetParent(bottom);
        const int own = c->GetHeight();
        const int room = f.Form->GetClientHeight();
        const int32_t top = room / 3, low = room / 2;
        ASSERT_LE(2 * (top + 1) + 1, room);
        ASSERT_LE(low + 2, room);
        ASSERT_GT(2 * (top + 1) + 1 + low + 2, room);
        String file = dir.File(L"top.ini");
        store(file, {{L"Alpha", top}, {L"Beta", top}});
        f.StoreIn(file);
        f.Panel->LoadToolBarsPosition();
        ASSERT_EQ(a->GetHeight(), top);
        ASSERT_EQ(b->GetHeight(), top);
        // The bottom panel's stored row fits the form alone, not under the top
        // panel: it reads as Gamma's own, and the panels do not overlap.
        String lowFile = dir.File(L"bottom.ini");
        store(lowFile, {{L"Gamma", low}});
        StoreIn(bottom, lowFile);
        bottom->LoadToolBarsPosition();
        EXPECT_EQ(c->GetHeight(), own);
        EXPECT_LE(f.Panel->GetHeight() + bottom->GetHeight(), room);
        EXPECT_LE(f.Panel->GetTop() + f.Panel->GetHeight(), bottom->GetTop());
    }
}

// A layout at the row bound, its three toolbars in three of a thousand
// stored rows: the empty rows go at once (a row each took seconds), and
// the toolbars end in three rows in the stored order.
TEST(DockPanel, ALayoutOfAThousandRowsKeepsTheRowsItFills) {
    TempDir dir;
    String file = dir.File(L"rows.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Dock", L"ToolBarCount", 3);
        ini.WriteInteger(L"Dock", L"RowCount", 1000);
        const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
        const int rows[] = {999, 10, 500};
        for (int i = 0; i < 3; ++i) {
            ini.WriteString(L"Dock", L"Name" + IntToStr(i + 1), names[i]);
            ini.WriteInteger(L"Dock", String(names[i]) + L".Row", rows[i]);
        }
    }
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    auto* c = f.AddBar(L"Gamma", 60);
    f.OneRow();
    f.StoreIn(file);
    struct Counter {
        int N = 0;
        void Do(TObject*) { ++N; }
    } resized;
    f.Panel->GetHandle();  // sized through its window, as on a shown form
    f.Panel->OnResize = TNotifyEvent(&resized, &Counter::Do);
    f.Panel->LoadToolBarsPosition();
    // The panel is sized a few times, not once per row that goes.
    EXPECT_LT(resized.N, 20);
    EXPECT_EQ(f.Panel->RowCount(), 3);
    EXPECT_EQ(b->GetRow(), 0);
    EXPECT_EQ(c->GetRow(), 1);
    EXPECT_EQ(a->GetRow(), 2);
    EXPECT_EQ(f.Panel->GetHeight(), 3 * 27 + 1);
}

// A save goes through the reading the loads use: what the profile functions
// would write (keys set in place, stored keys and other sections kept), in
// one write; a file a load refuses is refused before anything is written,
// and no save grows a file past what a load reads.
TEST(DockPanel, SavesAreWrittenThroughTheLoadsReading) {
    TempDir dir;
    String file = dir.File(L"save.ini");
    const AnsiString other = "[Other]\r\n; kept\r\nLong=" + AnsiString(200000, 'o') + "\r\n";
    WriteFileBytes(file, other + "[Dock]\r\nStale=1\r\nAlpha.Left=7\r\n");
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    f.AddBar(L"Beta", 80);
    a->SetLeft(40);
    f.StoreIn(file);
    f.Panel->SaveToolBarsPosition();
    AnsiString bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.compare(0, other.size(), other), 0) << "the other section changed";
    TIniFile profile(file);
    EXPECT_EQ(profile.ReadInteger(L"Dock", L"Stale", 0), 1);
    EXPECT_EQ(profile.ReadInteger(L"Dock", L"ToolBarCount", 0), 2);
    EXPECT_EQ(profile.ReadString(L"Dock", L"Name2", L""), L"Beta");
    EXPECT_EQ(profile.ReadInteger(L"Dock", L"Alpha.Left", 0), a->GetLeft());
    EXPECT_EQ(profile.ReadInteger(L"Dock", L"Beta.Visible", 0), 1);

    // A file of exactly the bound loads; the save would grow it past: refused
    // with the loads' words, the file as it was.
    WriteFileBytes(file, other);
    for (uint64_t size : {TMemIniFile::MaxFileSize, TMemIniFile::MaxFileSize + 1}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(testsupport::SetFileSize(file, size));
        try {
            f.Panel->SaveToolBarsPosition();
            ADD_FAILURE() << "saved";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, L"Ini file too large: " + file);
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, size);
    }
    // Closing the form with such a file saves nothing and says so, once for
    // the panel and once for each of its toolbars; the form closes.
    f.Panel->GetPersistence()->SetEnabled(true);
    static std::vector<String> shown;
    shown.clear();
    {
        TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
        delete f.Form;
        f.Form = nullptr;
    }
    EXPECT_EQ(shown, std::vector<String>(3, L"Ini file too large: " + file));
}

// The layout is read once into memory, each value as the profile functions
// give it (a long name is cut at 2047 characters and names no toolbar); a
// line past the memory ini's bound is its clear error, where the profile
// functions took seconds a key over it.
TEST(DockPanel, LayoutIsReadInMemoryWithItsBounds) {
    TempDir dir;
    String file = dir.File(L"long.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Dock", L"ToolBarCount", 2);
        ini.WriteInteger(L"Dock", L"RowCount", 1);
        ini.WriteString(L"Dock", L"Name1", L"Alpha");
        ini.WriteInteger(L"Dock", L"Alpha.Row", 0);
        ini.WriteInteger(L"Dock", L"Alpha.Left", 150);
        ini.WriteString(L"Dock", L"Name2", L"Beta" + String(3000, L'x'));
    }
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    f.AddBar(L"Beta", 80);
    f.StoreIn(file);
    f.Panel->LoadToolBarsPosition();
    EXPECT_EQ(a->GetLeft(), 150);
    EXPECT_EQ(f.Panel->RowCount(), 2);  // Beta, not named, on a row of its own

    AnsiString bytes = ReadFileBytes(file);
    bytes += "Junk=" + AnsiString(TMemIniFile::MaxLineLength + 10, 'j') + "\r\n";
    WriteFileBytes(file, bytes);
    try {
        f.Panel->LoadToolBarsPosition();
        ADD_FAILURE() << "the long line was read";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message.find(L"is longer than 1048576 characters"), String::npos) << e.Message;
    }
}

TEST(DockPanel, FloatingPositionIsStoredAndRestored) {
    TempDir dir;
    String file = dir.File(L"float.ini");
    ShownForm form(400, 200);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    // A docked toolbar stores where its dock panel says.
    StoreIn(panel, file);
    panel->GetPersistence()->SetEnabled(true);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetName(L"Floater");
    bar->SetParent(panel);
    EXPECT_EQ(bar->GetPersistence()->GetKey(), file);
    bar->MakeFloating(300, 250, true);
    ASSERT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(bar->GetToolBarPosition(), TPoint(300, 250));
    bar->SavePosition();
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"UnDockedAdvToolBars", L"Floater.State", 0), 1);
    EXPECT_EQ(ini.ReadInteger(L"UnDockedAdvToolBars", L"Floater.Left", 0), 300);

    // Docked again, loading floats it where it stood.
    bar->SetParent(panel);
    ASSERT_EQ(bar->GetToolBarState(), tsDocked);
    bar->LoadPosition();
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(bar->GetToolBarPosition(), TPoint(300, 250));

    // An entry of another name is not this toolbar's.
    bar->SetParent(panel);
    ini.WriteString(L"UnDockedAdvToolBars", L"Floater.Name", L"Someone");
    bar->LoadPosition();
    EXPECT_EQ(bar->GetToolBarState(), tsDocked);
}

// Reading a toolbar ends with its stored place and its customizer's layout
// taken; only then does it count as loaded. A handler run by the stored
// floating place and the customizer both see a toolbar still loading.
TEST(DockPanel, StoredPlaceAndCustomizerAreTakenBeforeTheToolBarCountsAsLoaded) {
    RegisterToolbarClasses();
    TempDir dir;
    String file = dir.File(L"loading.ini");
    {
        TIniFile ini(file);
        ini.WriteString(L"UnDockedAdvToolBars", L"Reader.Name", L"Reader");
        ini.WriteInteger(L"UnDockedAdvToolBars", L"Reader.State", 1);
        ini.WriteInteger(L"UnDockedAdvToolBars", L"Reader.Left", 320);
        ini.WriteInteger(L"UnDockedAdvToolBars", L"Reader.Top", 260);
    }
    struct Probe : TComponent, IAdvToolBarCustomizer {
        using TComponent::TComponent;
        TAdvToolBar* Bar = nullptr;
        int Undocked = 0, Customized = 0;
        bool UndockedLoaded = true, CustomizedLoaded = true, CustomizedFloating = false;
        String GetCustomizeText() override { return L""; }
        void ShowCustomizeDialog() override {}
        void CustomizedToolBarLoaded() override {
            ++Customized;
            CustomizedLoaded = Bar->GetPropertiesLoaded();
            CustomizedFloating = Bar->GetToolBarState() == tsFloating;
        }
        void Un(TObject*) {
            ++Undocked;
            UndockedLoaded = Bar->GetPropertiesLoaded();
        }
    };
    ShownForm form(400, 200);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* probe = Create<Probe>(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    probe->Bar = bar;
    bar->Loading();
    bar->SetName(L"Reader");
    bar->SetParent(panel);
    TPersistence* p = bar->GetPersistence();
    p->SetLocation(plIniFile);
    p->SetKey(file);
    p->SetEnabled(true);
    bar->SetCustomizer(probe);
    bar->OnUnDocked = TNotifyEvent(probe, &Probe::Un);
    bar->Loaded();
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(probe->Undocked, 1);
    EXPECT_FALSE(probe->UndockedLoaded);
    EXPECT_EQ(probe->Customized, 1);
    EXPECT_FALSE(probe->CustomizedLoaded);
    EXPECT_TRUE(probe->CustomizedFloating);
    EXPECT_TRUE(bar->GetPropertiesLoaded());
    bar->OnUnDocked = nullptr;
    bar->SetCustomizer(nullptr);
}

// A stored floating place off every screen is damage: the toolbar floats at
// the place it has instead of being lost where no one can reach it.
TEST(DockPanel, StoredFloatingPlaceBeyondReachReadsAsTheToolBarsOwn) {
    struct Case {
        int32_t Left, Top;
        bool LeftTaken, TopTaken;
    } cases[] = {{2147483647, 200, false, true}, {150, -40000, true, false}, {-300, 16383, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Left << "," << c.Top);
        TempDir dir;
        String file = dir.File(L"far.ini");
        {
            TIniFile ini(file);
            ini.WriteString(L"UnDockedAdvToolBars", L"Far.Name", L"Far");
            ini.WriteInteger(L"UnDockedAdvToolBars", L"Far.State", 1);
            ini.WriteInteger(L"UnDockedAdvToolBars", L"Far.Left", c.Left);
            ini.WriteInteger(L"UnDockedAdvToolBars", L"Far.Top", c.Top);
        }
        ShownForm form(300, 150);
        auto* panel = Create<TAdvDockPanel>(form.Form);
        panel->SetParent(form.Form);
        StoreIn(panel, file);
        panel->GetPersistence()->SetEnabled(true);
        auto* bar = Create<TAdvToolBar>(form.Form);
        bar->SetName(L"Far");
        bar->SetParent(panel);
        const TPoint own = bar->GetToolBarPosition();
        bar->LoadPosition();
        ASSERT_EQ(bar->GetToolBarState(), tsFloating);
        EXPECT_EQ(bar->GetToolBarPosition(),
                  TPoint(c.LeftTaken ? c.Left : own.X, c.TopTaken ? c.Top : own.Y));
        panel->GetPersistence()->SetEnabled(false);
    }
}

TEST(DockPanel, NeverDockedToolBarAskedToFloatStaysWhereItIs) {
    ShownForm form(300, 200);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(form.Form);
    bar->SetBounds(10, 20, 100, 26);
    bar->SetToolBarFloating(TPoint(100, 100));
    EXPECT_EQ(bar->GetToolBarState(), tsFixed);
    EXPECT_EQ(bar->GetParent(), form.Form);
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
    EXPECT_EQ(bar->GetToolBarPosition(), TPoint(10, 20));
}

// ---------------------------------------------------------------------------
// Dragging with the mouse

namespace {

// The drag runs its own message loop inside the press; a thread timer that
// loop dispatches walks the pointer through the steps, one per tick.
struct DragScript {
    TAdvCustomToolBar* Bar = nullptr;
    std::vector<TPoint> Steps;  // screen points
    size_t Next = 0;
    std::vector<TToolBarState> States;
    std::vector<TAdvDockPanel*> Docks;
    UINT_PTR Timer = 0;
};
DragScript* gScript = nullptr;

void CALLBACK DragStep(HWND, UINT, UINT_PTR, DWORD) {
    DragScript& s = *gScript;
    if (s.Next > 0) {
        s.States.push_back(s.Bar->GetToolBarState());
        s.Docks.push_back(s.Bar->GetAdvDockPanel());
    }
    HWND wnd = s.Bar->GetHandle();
    if (s.Next < s.Steps.size()) {
        TPoint p = s.Steps[s.Next++];
        SetCursorPos(p.X, p.Y);
        TPoint c = s.Bar->ScreenToClient(p);
        PostMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(c));
    } else {
        KillTimer(nullptr, s.Timer);
        POINT p;
        GetCursorPos(&p);
        TPoint c = s.Bar->ScreenToClient(TPoint(p.x, p.y));
        PostMessageW(wnd, WM_LBUTTONUP, 0, PointToLParam(c));
    }
}

}  // namespace

TEST(DockPanel, DragBetweenPanelsOutToFloatAndBack) {
    RegisterToolbarClasses();
    ShownForm form(420, 260, 500, 300);
    auto* top = Create<TAdvDockPanel>(form.Form);
    top->SetName(L"TopDock");
    top->SetParent(form.Form);
    auto* bottom = Create<TAdvDockPanel>(form.Form);
    bottom->SetName(L"BottomDock");
    bottom->SetAlign(daBottom);
    bottom->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetName(L"Dragged");
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(top);
    auto* other = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(other, form.Form);
    other->SetBounds(0, 0, 90, 26);
    other->SetParent(bottom);
    int undocked = 0, docked = 0;
    struct Counter {
        int* U;
        int* D;
        void Un(TObject*) { ++*U; }
        void Do(TObject*, TAdvDockPanel*) { ++*D; }
    } counter{&undocked, &docked};
    bar->OnUnDocked = TNotifyEvent(&counter, &Counter::Un);
    bar->OnDocked = TAdvCustomToolBar::TDockedEvent(&counter, &Counter::Do);
    PumpPending();
    ASSERT_EQ(bar->GetAdvDockPanel(), top);

    TPoint bottomMid = bottom->ClientToScreen(TPoint(200, bottom->GetHeight() / 2));
    TPoint away = form.Form->ClientToScreen(TPoint(200, 120));
    TPoint topMid = top->ClientToScreen(TPoint(150, top->GetHeight() / 2));
    DragScript script;
    script.Bar = bar;
    script.Steps = {bottomMid, away, TPoint(away.X + 10, away.Y + 5), topMid};
    gScript = &script;
    script.Timer = SetTimer(nullptr, 0, 30, DragStep);
    SendMouse(bar, WM_LBUTTONDOWN, 3, 10, MK_LBUTTON);
    gScript = nullptr;

    ASSERT_EQ(script.States.size(), 4u);
    EXPECT_EQ(script.States[0], tsDocked);
    EXPECT_EQ(script.Docks[0], bottom);
    EXPECT_EQ(script.States[1], tsFloating);
    EXPECT_EQ(script.States[2], tsFloating);
    EXPECT_EQ(script.States[3], tsDocked);
    EXPECT_EQ(script.Docks[3], top);
    EXPECT_EQ(bar->GetParent(), top);
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
    EXPECT_FALSE(bar->GetDraging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(docked, 2);
    EXPECT_EQ(undocked, 1);
    EXPECT_EQ(bottom->AdvToolBarCount(), 1);
}

TEST(DockPanel, FloatingWindowHidesWithItsFormAndClosesToHide) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 100, 26);
    bar->SetParent(panel);
    bar->MakeFloating(200, 200, true);
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetVisible());
    // The window fits the toolbar, which grew by its caption.
    EXPECT_EQ(bar->GetHeight(), 26 + bar->GetCaptionHeight());
    EXPECT_EQ(w->GetWidth(), bar->GetWidth() + 2 * w->GetBorderWidth() + 2);
    EXPECT_EQ(bar->GetLeft(), w->GetBorderWidth() + 1);
    form.Form->Hide();
    EXPECT_TRUE(PumpAppUntil([&] { return !w->GetVisible(); }, 2000));
    form.Form->Show();
    EXPECT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 2000));
    SendMessageW(w->GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(bar->GetVisible());
    // Closing with AutoDockOnClose docks it again.
    bar->SetVisible(true);
    bar->SetAutoDockOnClose(true);
    bar->CloseFloating();
    EXPECT_EQ(bar->GetToolBarState(), tsDocked);
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
    EXPECT_EQ(bar->GetHeight(), 26);
}

// The float timer is the toolbar's own timer component: it runs every 40 ms
// while the toolbar floats and stops when it docks again or its window goes.
// A toolbar floating from a left panel lies along its window's top: it turns
// horizontal, as thick as when docked plus its caption.
TEST(DockPanel, AnUprightToolBarFloatsLyingDown) {
    RegisterToolbarClasses();
    ShownForm form(300, 200);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetAlign(daLeft);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    for (int i = 0; i < 3; ++i) Create<TAdvToolBarButton>(form.Form)->SetParent(bar);
    bar->SetParent(panel);
    ASSERT_EQ(bar->GetPosition(), daLeft);
    ASSERT_GT(bar->GetHeight(), bar->GetWidth());
    bar->MakeFloating(200, 200, true);
    ASSERT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(bar->GetPosition(), daTop);
    EXPECT_GT(bar->GetWidth(), bar->GetHeight());
    EXPECT_EQ(bar->GetHeight(), bar->GetSizeAtDock() + bar->GetCaptionHeight());
}

TEST(DockPanel, FloatTimerRunsOnlyWhileFloating) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 100, 26);
    bar->SetParent(panel);
    auto floatTimer = [&]() -> TTimer* {
        for (int i = 0; i < bar->ComponentCount(); ++i)
            if (auto* t = dynamic_cast<TTimer*>(bar->Components(i))) return t;
        return nullptr;
    };
    EXPECT_EQ(floatTimer(), nullptr);
    bar->MakeFloating(200, 200, true);
    TTimer* t = floatTimer();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetEnabled());
    EXPECT_EQ(t->GetInterval(), 40u);
    bar->SetParent(panel);
    ASSERT_EQ(bar->GetToolBarState(), tsDocked);
    EXPECT_FALSE(t->GetEnabled());
    bar->SetToolBarFloating(TPoint(220, 220));
    ASSERT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(floatTimer(), t);
    EXPECT_TRUE(t->GetEnabled());
    // Without its window the toolbar stops watching until it floats anew.
    bar->DestroyHandle();
    EXPECT_FALSE(t->GetEnabled());
}

// ---------------------------------------------------------------------------
// Painting and the picture for people

TEST(DockPanel, PaintsItsStylersDockGradientAndShowsTwoPanelsAndAFloatingToolBar) {
    RegisterToolbarClasses();
    ShownForm form(460, 220, 420, 300);
    auto* styler = Create<TCustomAdvToolBarStyler>(form.Form);
    styler->GetDockColor()->SetColor(0x00F0D0B0);
    styler->GetDockColor()->SetColorTo(0x00C09070);
    styler->GetDockColor()->SetDirection(gdVertical);
    auto makePanel = [&](TDockAlign Align) {
        auto* p = Create<TAdvDockPanel>(form.Form);
        p->SetAlign(Align);
        p->SetParent(form.Form);
        p->SetToolBarStyler(styler);
        return p;
    };
    TAdvDockPanel* top = makePanel(daTop);
    TAdvDockPanel* bottom = makePanel(daBottom);
    auto makeBar = [&](TAdvDockPanel* Panel, int Buttons) {
        auto* t = Create<TAdvToolBar>(form.Form);
        t->SetShowRightHandle(false);
        for (int i = 0; i < Buttons; ++i) {
            auto* b = Create<TAdvToolBarButton>(form.Form);
            b->SetParent(t);
        }
        t->SetParent(Panel);
        return t;
    };
    auto* a = makeBar(top, 4);
    auto* b = makeBar(top, 3);
    makeBar(top, 5);
    EXPECT_TRUE(top->GetRows()->MoveToolBarToRow(b, a->GetRow()));
    makeBar(bottom, 3);
    auto* floater = makeBar(bottom, 4);
    floater->SetCaption(L"Floating");
    TPoint at = form.Form->ClientToScreen(TPoint(150, 90));
    floater->MakeFloating(at.X, at.Y, true);
    PumpPending();
    ASSERT_EQ(top->RowCount(), 2);
    ASSERT_EQ(bottom->RowCount(), 1);
    ASSERT_NE(floater->GetFloatingWindow(), nullptr);
    EXPECT_EQ(bottom->GetTop() + bottom->GetHeight(), form.Form->GetClientHeight());

    // The dock colour runs from top to bottom, under the toolbars.
    auto panel = RenderControl(top, clWhite);
    TColor high = panel->Pixel(top->GetWidth() - 3, 1);
    TColor low = panel->Pixel(top->GetWidth() - 3, top->GetHeight() - 2);
    EXPECT_GT(high & 0xFF, low & 0xFF) << std::hex << high << " " << low;

    // Form and floating window into one picture.
    TForm* f = form.Form;
    TFloatingWindow* w = floater->GetFloatingWindow();
    MemoryBitmap pic(f->GetWidth(), f->GetHeight(), clWhite);
    f->PaintTo(pic.DC(), 0, 0);
    TPoint origin(f->GetLeft(), f->GetTop());
    w->PaintTo(pic.DC(), w->GetLeft() - origin.X, w->GetTop() - origin.Y);
    GdiFlush();
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    EXPECT_TRUE(pic.SavePng(dir + L"\\Docking.png"));
    // The floating window's border lies where the window is.
    EXPECT_EQ(pic.Pixel(w->GetLeft() - origin.X + 1, w->GetTop() - origin.Y + 1) & 0xFFFFFF, 7171437);
}

TEST(DockPanel, DraggedMoreThan26PixelsAboveItsPanelTheToolBarFloats) {
    RegisterToolbarClasses();
    ShownForm form(400, 200, 500, 400);
    auto* top = Create<TAdvDockPanel>(form.Form);
    top->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(top);
    int asked = 0;
    struct Vote {
        int* Asked;
        bool Allow;
        void Can(TObject*, bool& A) {
            ++*Asked;
            A = Allow;
        }
    } vote{&asked, false};
    bar->OnCanFloat = TAdvCustomToolBar::TCanFloatEvent(&vote, &Vote::Can);
    PumpPending();
    int panelTop = top->ClientToScreen(TPoint(0, 0)).Y;
    int x = top->ClientToScreen(TPoint(40, 0)).X;
    auto drag = [&](int Above) {
        DragScript script;
        script.Bar = bar;
        script.Steps = {TPoint(x, panelTop - Above)};
        gScript = &script;
        script.Timer = SetTimer(nullptr, 0, 30, DragStep);
        SendMouse(bar, WM_LBUTTONDOWN, 3, 10, MK_LBUTTON);
        gScript = nullptr;
        return script.States.empty() ? tsFixed : script.States[0];
    };
    // 26 pixels above the panel the toolbar stays without asking.
    EXPECT_EQ(drag(26), tsDocked);
    EXPECT_EQ(asked, 0);
    // 27 above it asks; refused, it stays docked.
    EXPECT_EQ(drag(27), tsDocked);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(bar->GetAdvDockPanel(), top);
    // Allowed, it floats.
    vote.Allow = true;
    EXPECT_EQ(drag(27), tsFloating);
    EXPECT_NE(bar->GetFloatingWindow(), nullptr);
}

// A floating toolbar dragged by its caption docks where the pointer lies in
// a candidate panel's rectangle, which reaches 15 pixels into the form; the
// dock mode decides which panels are candidates.
TEST(DockPanel, AFloatingToolBarDocksWithinItsCandidatesReach) {
    RegisterToolbarClasses();
    ShownForm form(400, 200, 500, 400);
    auto make = [&](TDockAlign Align, const wchar_t* Name) {
        auto* p = Create<TAdvDockPanel>(form.Form);
        p->SetAlign(Align);
        p->SetParent(form.Form);
        auto* t = Create<TAdvToolBar>(form.Form);
        t->SetName(Name);
        t->SetParent(p);
        return p;
    };
    TAdvDockPanel* top = make(daTop, L"TopBar");
    TAdvDockPanel* bottom = make(daBottom, L"BottomBar");
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(top);
    PumpPending();
    const int x = top->ClientToScreen(TPoint(200, 0)).X;
    // Screen rows measured from the panels' inner edges as they stand
    // while the toolbar floats.
    auto belowTop = [&](int D) { return top->ClientToScreen(TPoint(0, top->GetHeight())).Y + D; };
    auto aboveBottom = [&](int D) { return bottom->ClientToScreen(TPoint(0, 0)).Y - D; };
    struct Case {
        const char* what;
        TDockMode Mode;
        std::function<int()> Y;
        TAdvDockPanel* Dock;  // null: still floating
    } cases[] = {
        {"14 below the top panel", dmAll, [&] { return belowTop(14); }, top},
        {"15 below the top panel", dmAll, [&] { return belowTop(15); }, nullptr},
        {"15 above the bottom panel", dmAll, [&] { return aboveBottom(15); }, bottom},
        {"16 above the bottom panel", dmAll, [&] { return aboveBottom(16); }, nullptr},
        {"on the bottom panel, all panels", dmAll, [&] { return aboveBottom(-5); }, bottom},
        {"on the bottom panel, its form's panels", dmAllParentDockPanels, [&] { return aboveBottom(-5); }, bottom},
        {"on the bottom panel, its last panel only", dmParentDockPanelOnly, [&] { return aboveBottom(-5); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Floating from the top panel each time, its last dock.
        if (bar->GetAdvDockPanel() != top) bar->SetParent(top);
        bar->SetDockMode(c.Mode);
        bar->MakeFloating(x - 40, belowTop(60), true);
        ASSERT_EQ(bar->GetToolBarState(), tsFloating);
        PumpPending();
        DragScript script;
        script.Bar = bar;
        script.Steps = {TPoint(x, belowTop(70)), TPoint(x, c.Y())};
        gScript = &script;
        script.Timer = SetTimer(nullptr, 0, 30, DragStep);
        SendMouse(bar, WM_LBUTTONDOWN, 20, 6, MK_LBUTTON);
        gScript = nullptr;
        EXPECT_EQ(bar->GetToolBarState(), c.Dock ? tsDocked : tsFloating);
        EXPECT_EQ(bar->GetAdvDockPanel(), c.Dock);
    }
}

namespace {

// What one drag step left to repaint: a step that does not move the toolbar
// is taken inside the drag loop and the window's update region is read.
struct CornerProbe {
    TAdvCustomToolBar* Bar = nullptr;
    UINT_PTR Timer = 0;
    TPoint Press;
    int Width = 0, Height = 0;
    std::vector<TPoint> Invalid;  // of the sample points below, those to repaint
};
CornerProbe* gProbe = nullptr;

void CALLBACK ProbeStep(HWND, UINT, UINT_PTR, DWORD) {
    CornerProbe& p = *gProbe;
    KillTimer(nullptr, p.Timer);
    HWND wnd = p.Bar->GetHandle();
    if (p.Bar->GetDraging()) {
        ValidateRect(wnd, nullptr);
        p.Bar->DragMoveTo(p.Press.X, p.Press.Y);  // where the press was: no move
        p.Width = p.Bar->GetWidth();
        p.Height = p.Bar->GetHeight();
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(wnd, rgn, FALSE);
        int w = p.Width, h = p.Height;
        for (TPoint pt : {TPoint(0, 0), TPoint(w - 1, 0), TPoint(0, h - 1), TPoint(w - 1, h - 1), TPoint(w / 2, h / 2),
                          TPoint(w - 3, 0), TPoint(w - 3, h - 3), TPoint(2, h - 3), TPoint(w - 4, h - 4)})
            if (PtInRegion(rgn, pt.X, pt.Y)) p.Invalid.push_back(pt);
        DeleteObject(rgn);
    }
    PostMessageW(wnd, WM_LBUTTONUP, 0, PointToLParam(p.Press));
}

}  // namespace

// A drag step repaints only the toolbar's two end corners, whose rounding
// shows what lies behind: 2 x 2 at the right end of a horizontal toolbar,
// 3 x 3 at the bottom of a vertical one.
TEST(DockPanel, ADragStepRepaintsOnlyTheEndCorners) {
    RegisterToolbarClasses();
    for (TDockAlign align : {daTop, daLeft}) {
        SCOPED_TRACE(static_cast<int>(align));
        ShownForm form(400, 300, 500, 400);
        auto* panel = Create<TAdvDockPanel>(form.Form);
        panel->SetAlign(align);
        panel->SetParent(form.Form);
        auto* bar = Create<TAdvToolBar>(form.Form);
        SwitchOffAutoSize(bar, form.Form);
        bar->SetBounds(0, 0, 120, 26);
        bar->SetParent(panel);
        PumpPending();
        CornerProbe probe;
        probe.Bar = bar;
        probe.Press = align == daTop ? TPoint(3, 10) : TPoint(10, 3);
        gProbe = &probe;
        probe.Timer = SetTimer(nullptr, 0, 30, ProbeStep);
        // The press lands on the grip: at the start of either orientation.
        SendMouse(bar, WM_LBUTTONDOWN, probe.Press.X, probe.Press.Y, MK_LBUTTON);
        gProbe = nullptr;
        int w = probe.Width, h = probe.Height;
        ASSERT_GT(w, 0);
        std::vector<TPoint> expected;
        if (align == daTop)
            expected = {TPoint(w - 1, 0), TPoint(w - 1, h - 1)};
        else
            expected = {TPoint(0, h - 1), TPoint(w - 1, h - 1), TPoint(w - 3, h - 3), TPoint(2, h - 3)};
        auto key = [](const std::vector<TPoint>& v) {
            String s;
            for (TPoint p : v) s += IntToStr(p.X) + L"," + IntToStr(p.Y) + L" ";
            return s;
        };
        EXPECT_EQ(key(probe.Invalid), key(expected)) << w << L"x" << h;
    }
}

TEST(DockPanel, CandidatePanelsFollowDockableToAndDockMode) {
    RegisterToolbarClasses();
    ShownForm form(400, 200);
    auto make = [&](TDockAlign Align) {
        auto* p = Create<TAdvDockPanel>(form.Form);
        p->SetAlign(Align);
        p->SetParent(form.Form);
        return p;
    };
    TAdvDockPanel* top = make(daTop);
    TAdvDockPanel* left = make(daLeft);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(top);
    EXPECT_TRUE(bar->CanDockTo(left));
    bar->SetDockableTo(TDockableTo{daTop, daBottom});
    EXPECT_FALSE(bar->CanDockTo(left));
    EXPECT_TRUE(bar->CanDockTo(top));
}

TEST(DockPanel, VerticalPanelStacksToolBarsInColumns) {
    DockFixture f(daLeft);
    f.Form->SetClientHeight(300);
    f.Panel->SetHeight(300);
    auto* a = f.AddBar(L"A", 100);
    auto* b = f.AddBar(L"B", 80);
    // Docked at the left edge the toolbars turn upright.
    EXPECT_EQ(a->GetPosition(), daLeft);
    EXPECT_EQ(a->GetWidth(), 26);
    EXPECT_EQ(a->GetHeight(), 100);
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(f.Panel->GetWidth(), 1 + 26 + 1 + 26 + 1 + 1);
    EXPECT_TRUE(f.Panel->GetRows()->MoveToolBarToRow(b, 0));
    EXPECT_EQ(f.Panel->RowCount(), 1);
    EXPECT_EQ(a->GetTop(), 3);
    EXPECT_EQ(b->GetTop(), 3 + 100 + 2);
    EXPECT_EQ(b->GetLeft(), a->GetLeft());
    EXPECT_EQ(f.Panel->GetWidth(), 1 + 26 + 1 + 1);
}

TEST(DockPanel, StoredToolBarDockedInAnotherPanelMovesIntoThisOne) {
    TempDir dir;
    String file = dir.File(L"move.ini");
    DockFixture f;
    auto* a = f.AddBar(L"Alpha", 100);
    auto* b = f.AddBar(L"Beta", 80);
    f.StoreIn(file);
    f.Panel->SaveToolBarsPosition();
    auto* bottom = Create<TAdvDockPanel>(f.Form);
    bottom->SetAlign(daBottom);
    bottom->SetParent(f.Form);
    b->SetParent(bottom);
    ASSERT_EQ(b->GetAdvDockPanel(), bottom);
    f.Panel->LoadToolBarsPosition();
    EXPECT_EQ(b->GetAdvDockPanel(), f.Panel);
    EXPECT_EQ(b->GetRow(), 1);
    EXPECT_EQ(a->GetRow(), 0);
    EXPECT_EQ(bottom->AdvToolBarCount(), 0);
    EXPECT_EQ(bottom->RowCount(), 0);
}

// A stored toolbar that a height-locked panel has no row for stays docked in
// the panel it is in, and only there.
TEST(DockPanel, StoredToolBarALockedPanelRefusesStaysInItsPanel) {
    RegisterToolbarClasses();
    TempDir dir;
    String file = dir.File(L"locked.ini");
    WriteFileBytes(file, "[Dock]\r\nToolBarCount=1\r\nRowCount=0\r\nName1=X\r\nX.Row=0\r\n");
    const wchar_t* text =
        L"object F: TForm\n"
        L"  ClientWidth = 400\n"
        L"  ClientHeight = 200\n"
        L"  object Dock: TAdvDockPanel\n"
        L"    LockHeight = True\n"
        L"    object A: TAdvToolBar\n"
        L"    end\n"
        L"  end\n"
        L"  object Other: TAdvDockPanel\n"
        L"    Align = daBottom\n"
        L"    object X: TAdvToolBar\n"
        L"    end\n"
        L"  end\n"
        L"end\n";
    const auto owned = FormFromText(text);
    TForm* form = owned.get();
    auto* dock = dynamic_cast<TAdvDockPanel*>(form->FindComponent(L"Dock"));
    auto* other = dynamic_cast<TAdvDockPanel*>(form->FindComponent(L"Other"));
    auto* x = dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"X"));
    ASSERT_TRUE(dock && other && x);
    ASSERT_TRUE(dock->HeightLocked());
    StoreIn(dock, file);
    dock->LoadToolBarsPosition();
    EXPECT_EQ(x->GetParent(), other);
    EXPECT_EQ(x->GetAdvDockPanel(), other);
    EXPECT_EQ(other->GetRows()->IsToolBarAlreadyAdded(x), 0);
    EXPECT_EQ(x->GetRow(), 0);
    EXPECT_EQ(dock->GetRows()->IsToolBarAlreadyAdded(x), -1);
    EXPECT_EQ(dock->AdvToolBarCount(), 1);
}

// A layout store that cannot be read never stops the form opening: the
// toolbars keep where the form put them; a file refused for its size or a
// damaged line says so through the application's exception handling and the
// form opens all the same, while a direct load raises with the same message.
TEST(DockPanel, AStoreThatCannotBeReadLeavesTheLayoutAndTheFormOpens) {
    RegisterToolbarClasses();
    TempDir dir;
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    TUnreadableStores stores(dir, "[Dock]\r\nToolBarCount=1\r\nRowCount=1\r\nName1=A\r\nA.Row=0\r\nA.Left=200\r\n");
    auto open = [](const String& Key) {
        return FormFromText(L"object F: TForm\n"
                                        L"  ClientWidth = 400\n"
                                        L"  ClientHeight = 200\n"
                                        L"  object Dock: TAdvDockPanel\n"
                                        L"    Persistence.Location = plIniFile\n"
                                        L"    Persistence.Key = '" +
                                        Key +
                                        L"'\n"
                                        L"    Persistence.Section = 'Dock'\n"
                                        L"    Persistence.Enabled = True\n"
                                        L"    object A: TAdvToolBar\n"
                                        L"      Left = 3\n"
                                        L"    end\n"
                                        L"  end\n"
                                        L"end\n");
    };
    for (const auto& c : stores.Cases()) {
        SCOPED_TRACE(StringToAnsi(c.Key));
        shown.clear();
        const auto owned = open(c.Key);
        auto* dock = dynamic_cast<TAdvDockPanel*>(owned->FindComponent(L"Dock"));
        auto* a = dynamic_cast<TAdvCustomToolBar*>(owned->FindComponent(L"A"));
        ASSERT_TRUE(dock && a);
        EXPECT_EQ(a->GetLeft(), 3);
        if (c.Message.empty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_FALSE(shown.empty());
        for (const String& m : shown) EXPECT_EQ(m, c.Message);
        try {
            dock->LoadToolBarsPosition();
            ADD_FAILURE() << "a direct load said nothing";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
        EXPECT_EQ(a->GetLeft(), 3);
        dock->GetPersistence()->SetEnabled(false);
    }
    // Readable again, the same form takes the stored place.
    stores.Unlock();
    shown.clear();
    const auto owned = open(stores.Locked());
    EXPECT_EQ(dynamic_cast<TAdvCustomToolBar*>(owned->FindComponent(L"A"))->GetLeft(), 200);
    EXPECT_TRUE(shown.empty());
}

namespace {

// Who said what through the application's exception handling while it lives.
struct TReports {
    TReports() : FOld(Application->OnException) { Application->OnException = TExceptionEvent(this, &TReports::Said); }
    ~TReports() { Application->OnException = FOld; }
    void Said(TObject* Sender, Exception& E) {
        auto* c = dynamic_cast<TComponent*>(Sender);
        List.push_back((c ? c->GetName() : String(L"?")) + L": " + E.Message);
    }
    std::vector<String> Sorted() const {
        std::vector<String> r = List;
        std::sort(r.begin(), r.end());
        return r;
    }
    std::vector<String> List;
    TExceptionEvent FOld;
};

String DockForm(const String& PersistenceLines) {
    return L"object F: TForm\n"
           L"  ClientWidth = 400\n"
           L"  ClientHeight = 200\n"
           L"  object Dock: TAdvDockPanel\n" +
           PersistenceLines +
           L"    Persistence.Section = 'Dock'\n"
           L"    Persistence.Enabled = True\n"
           L"    object A: TAdvToolBar\n"
           L"      Left = 3\n"
           L"      object B: TAdvToolBarButton\n"
           L"      end\n"
           L"    end\n"
           L"  end\n"
           L"end\n";
}

TRawRegistryValue RegistryNumber(uint32_t N) {
    return {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&N), sizeof N)};
}

TRawRegistryValue RegistryText(const String& Text) {
    return {"text", REG_SZ, std::string(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(wchar_t))};
}

}  // namespace

// A dock layout in the registry: a value of another type than the setting's
// (a toolbar's place, a number where its name is kept) reads as the default
// and the rest still loads; the form opens and the load says so once. Text
// where a number is kept reads as the default without a word, as it does
// from an ini file. A key that cannot be opened is said by the panel and by
// its toolbar, and nothing is read or written anywhere else.
TEST(DockPanel, ARegistryValueOfAnotherTypeReadsAsTheDefaultAndTheFormOpens) {
    RegisterToolbarClasses();
    const String key = L"Software\\CuebenchDockStoreTest" + IntToStr(static_cast<int>(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    const String sec = key + L"\\Dock";
    auto store = [&](const TRawRegistryValue& Name, const TRawRegistryValue& Left) {
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        WriteRawRegistryValue(sec, L"ToolBarCount", RegistryNumber(1));
        WriteRawRegistryValue(sec, L"RowCount", RegistryNumber(1));
        WriteRawRegistryValue(sec, L"Name1", Name);
        WriteRawRegistryValue(sec, L"A.Row", RegistryNumber(0));
        WriteRawRegistryValue(sec, L"A.Left", Left);
        WriteRawRegistryValue(sec, L"A.Visible", RegistryNumber(0));
    };
    struct TCase {
        TRawRegistryValue Name, Left;
        int ExpectedLeft;
        bool ExpectedVisible;
        String Said;
    };
    std::vector<TCase> cases;
    for (const auto& v : OtherTypesThanANumber(200))
        cases.push_back({RegistryText(L"A"), v, 3, false, L"Dock: Invalid data type for 'A.Left'"});
    cases.push_back({RegistryText(L"A"), RegistryText(L"far"), 3, false, L""});
    cases.push_back({RegistryNumber(1), RegistryNumber(200), 3, true, L"Dock: Invalid data type for 'Name1'"});
    cases.push_back({RegistryText(L"A"), RegistryNumber(200), 200, false, L""});
    const String persistence = L"    Persistence.Key = '" + key + L"'\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name.Label) + " name, " + c.Left.Label + " place");
        store(c.Name, c.Left);
        TReports said;
        const auto owned = FormFromText(DockForm(persistence));
        auto* a = dynamic_cast<TAdvCustomToolBar*>(owned->FindComponent(L"A"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetLeft(), c.ExpectedLeft);
        EXPECT_EQ(a->GetVisible(), c.ExpectedVisible);
        EXPECT_EQ(said.List, c.Said.empty() ? std::vector<String>{} : std::vector<String>{c.Said});
        // The program's own load does the same and then raises it, once.
        auto* dock = dynamic_cast<TAdvDockPanel*>(owned->FindComponent(L"Dock"));
        ASSERT_NE(dock, nullptr);
        String raised;
        try {
            dock->LoadToolBarsPosition();
        } catch (const ERegistryException& e) {
            raised = L"Dock: " + e.Message;
        }
        EXPECT_EQ(raised, c.Said);
        EXPECT_EQ(a->GetVisible(), c.ExpectedVisible);
        EXPECT_EQ(said.List.size(), c.Said.empty() ? 0u : 1u);
    }
    const String unopenable = L"Software\\" + String(300, L'k');
    const String failed = L"Failed to create key " + unopenable;
    TReports said;
    {
        const auto owned = FormFromText(DockForm(L"    Persistence.Key = '" + unopenable + L"'\n"));
        EXPECT_EQ(dynamic_cast<TAdvCustomToolBar*>(owned->FindComponent(L"A"))->GetLeft(), 3);
        EXPECT_EQ(said.Sorted(), (std::vector<String>{L"A: " + failed, L"Dock: " + failed}));
        said.List.clear();
    }
    // Closing says it again, once each, and the form goes.
    EXPECT_EQ(said.Sorted(), (std::vector<String>{L"A: " + failed, L"Dock: " + failed}));
    for (const wchar_t* stray : {L"Dock", L"UnDockedAdvToolBars"}) {
        HKEY k = nullptr;
        EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, stray, 0, KEY_READ, &k), ERROR_SUCCESS) << StringToAnsi(stray);
        if (k) RegCloseKey(k);
    }
}

// A layout that cannot be saved as the form closes (a file past the size
// bound, or one that cannot be read to apply the save to) is said once by
// the panel and once by each of its toolbars; the form goes all the same.
TEST(DockPanel, ALayoutThatCannotBeSavedAtCloseIsSaidByEachOwner) {
    RegisterToolbarClasses();
    TempDir dir;
    TUnreadableStores stores(dir, "[Dock]\r\nToolBarCount=0\r\n");
    for (size_t i : {size_t(1), size_t(2)}) {
        const TUnreadableStores::TCase& c = stores.Cases()[i];
        SCOPED_TRACE(StringToAnsi(c.Key));
        const String message = c.Message.empty() ? L"Unable to read " + c.Key : c.Message;
        TReports said;
        {
            const auto owned = FormFromText(
                DockForm(L"    Persistence.Location = plIniFile\n    Persistence.Key = '" + c.Key + L"'\n"));
            said.List.clear();
        }
        EXPECT_EQ(said.Sorted(), (std::vector<String>{L"A: " + message, L"Dock: " + message}));
    }
}

// ---------------------------------------------------------------------------
// Floating window edges

namespace {

// A toolbar whose floating rows are a simple table: k rows are 240 / k + 10
// wide and 26 k plus the caption high, for 1 to 3 rows.
class TRowsBar : public TAdvToolBar {
public:
    using TAdvToolBar::TAdvToolBar;
    int32_t FloatingRowCount() override { return Rows; }
    void SetFloatingRowCount(int32_t R) override {
        int32_t w = 0, h = 0;
        if (R == Rows || !FloatingSizeForRows(R, w, h)) return;
        Rows = R;
        bool old = GetAllowBoundChange();
        SetAllowBoundChange(true);
        SetBounds(GetLeft(), GetTop(), w, h);
        SetAllowBoundChange(old);
        if (GetFloatingWindow()) GetFloatingWindow()->SetWindowSize();
    }
    bool FloatingSizeForRows(int32_t R, int32_t& W, int32_t& H) override {
        if (R < 1 || R > 3) return false;
        W = 240 / R + 10;
        H = 26 * R + GetCaptionHeight();
        return true;
    }
    int32_t Rows = 1;
};

}  // namespace

TEST(DockPanel, DraggingFloatingWindowEdgesChangesTheRows) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TRowsBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 250, 26);
    bar->SetParent(panel);
    bar->MakeFloating(200, 200, true);
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    bar->SetFloatingRowCount(2);
    ASSERT_EQ(w->GetWidth(), 130 + 2 * 2 + 2);

    // Right edge 6 pixels out: one row, wider; back within the two-row
    // width: two rows again.
    int y = w->GetHeight() / 2;
    int x = w->GetWidth() - 2;
    SendMouse(w, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(w, WM_MOUSEMOVE, w->GetWidth() + 5, y, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 2);
    SendMouse(w, WM_MOUSEMOVE, w->GetWidth() + 6, y, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 1);
    EXPECT_EQ(w->GetWidth(), 250 + 6);
    SendMouse(w, WM_MOUSEMOVE, 2 * 2 + 130, y, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 2);
    SendMouse(w, WM_LBUTTONUP, 2 * 2 + 130, y, 0);

    // The left edge keeps the right edge in place.
    int right = w->GetLeft() + w->GetWidth();
    SendMouse(w, WM_LBUTTONDOWN, 1, y, MK_LBUTTON);
    SendMouse(w, WM_MOUSEMOVE, -6, y, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 1);
    EXPECT_EQ(w->GetLeft() + w->GetWidth(), right);
    SendMouse(w, WM_LBUTTONUP, -6, y, 0);

    // The bottom edge 6 down: more rows; a single-control limit is the
    // toolbar's: 3 rows at most.
    SendMouse(w, WM_LBUTTONDOWN, 20, w->GetHeight() - 2, MK_LBUTTON);
    SendMouse(w, WM_MOUSEMOVE, 20, w->GetHeight() + 6, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 2);
    SendMouse(w, WM_MOUSEMOVE, 20, w->GetHeight() + 3, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 3);
    SendMouse(w, WM_MOUSEMOVE, 20, w->GetHeight() + 3, MK_LBUTTON);
    EXPECT_EQ(bar->Rows, 3);
    SendMouse(w, WM_LBUTTONUP, 20, w->GetHeight(), 0);
    // With no border colour no border is drawn.
    w->SetBorderColor(clNone);
    auto bmp = RenderControl(w, clFuchsia);
    EXPECT_NE(bmp->Pixel(1, 1) & 0xFFFFFF, 7171437);
}

// The toolbar's own rows: dragging the floating window's bottom edge wraps
// the buttons into more rows, the right edge back into fewer, and the window
// always fits the toolbar.
TEST(DockPanel, EdgeDragWrapsAFloatingToolBarsButtonsIntoRows) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(panel);
    std::vector<TAdvToolBarButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto* b = Create<TAdvToolBarButton>(form.Form);
        b->SetLeft(100 + 30 * i);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    bar->ArrangeControls(true);
    bar->MakeFloating(200, 200, true);
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(bar->GetFloatingRows(), 1);
    ASSERT_GE(bar->GetMaxFloatingRows(), 2);
    auto fits = [&] {
        int b = w->GetBorderWidth();
        return w->GetWidth() == bar->GetWidth() + 2 * b + 2 && w->GetHeight() == bar->GetHeight() + 2 * b + 2;
    };
    // The toolbar answers the window's questions through its row interface.
    auto* rows = dynamic_cast<IFloatingToolBarRows*>(static_cast<TAdvCustomToolBar*>(bar));
    ASSERT_NE(rows, nullptr);
    int32_t w2 = 0, h2 = 0;
    ASSERT_TRUE(rows->FloatingSizeForRows(2, w2, h2));
    EXPECT_EQ(h2, 2 * bar->GetSizeAtDock() + bar->GetCaptionHeight());
    EXPECT_FALSE(rows->FloatingSizeForRows(0, w2, h2));
    EXPECT_FALSE(rows->FloatingSizeForRows(bar->GetMaxFloatingRows() + 1, w2, h2));

    int x = w->GetWidth() / 2;
    SendMouse(w, WM_LBUTTONDOWN, x, w->GetHeight() - 2, MK_LBUTTON);
    SendMouse(w, WM_MOUSEMOVE, x, w->GetHeight() + 6, MK_LBUTTON);
    EXPECT_EQ(bar->GetFloatingRows(), 2);
    EXPECT_EQ(bar->GetWidth(), w2);
    EXPECT_EQ(bar->GetHeight(), 2 * bar->GetSizeAtDock() + bar->GetCaptionHeight());
    EXPECT_TRUE(fits());
    // The last button moved down to the second row.
    EXPECT_EQ(buttons.back()->GetTop(), bar->GetCaptionHeight() + 2 + bar->GetSizeAtDock());
    EXPECT_EQ(buttons.front()->GetTop(), bar->GetCaptionHeight() + 2);
    SendMouse(w, WM_LBUTTONUP, x, w->GetHeight(), 0);

    // Out by the right edge: one row again, the buttons side by side.
    int y = w->GetHeight() / 2;
    SendMouse(w, WM_LBUTTONDOWN, w->GetWidth() - 2, y, MK_LBUTTON);
    SendMouse(w, WM_MOUSEMOVE, w->GetWidth() + 6, y, MK_LBUTTON);
    EXPECT_EQ(bar->GetFloatingRows(), 1);
    EXPECT_EQ(bar->GetHeight(), bar->GetSizeAtDock() + bar->GetCaptionHeight());
    EXPECT_EQ(buttons.back()->GetTop(), buttons.front()->GetTop());
    EXPECT_TRUE(fits());
    SendMouse(w, WM_LBUTTONUP, w->GetWidth(), y, 0);
    // Counts the toolbar cannot take change nothing.
    bar->SetFloatingRows(bar->GetMaxFloatingRows() + 1);
    bar->SetFloatingRows(0);
    EXPECT_EQ(bar->GetFloatingRows(), 1);
    EXPECT_TRUE(fits());
}

// The floating caption's close button closes on release: back into the last
// dock panel with AutoDockOnClose, else hidden with OnClose.
TEST(DockPanel, FloatingCloseButtonClosesTheToolBar) {
    struct Case {
        bool autoDock;
        TToolBarState state;
        bool visible;
        int closes;
    };
    for (const Case& c : {Case{false, tsFloating, false, 1}, Case{true, tsDocked, true, 0}}) {
        SCOPED_TRACE(c.autoDock);
        RegisterToolbarClasses();
        ShownForm form(300, 150);
        auto* panel = Create<TAdvDockPanel>(form.Form);
        panel->SetParent(form.Form);
        auto* bar = Create<TAdvToolBar>(form.Form);
        SwitchOffAutoSize(bar, form.Form);
        bar->SetBounds(0, 0, 120, 26);
        bar->SetParent(panel);
        bar->SetAutoDockOnClose(c.autoDock);
        int closes = 0;
        struct Counter {
            int* N;
            void Closed(TObject*) { ++*N; }
        } counter{&closes};
        bar->OnClose = TNotifyEvent(&counter, &Counter::Closed);
        bar->MakeFloating(200, 200, true);
        ASSERT_NE(bar->GetFloatingWindow(), nullptr);
        ASSERT_TRUE(bar->GetShowClose());
        TRect r = bar->GetCloseButtonRect();
        int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
        SendMouse(bar, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        EXPECT_EQ(closes, 0);
        // Released away from the button: it still closes.
        SendMouse(bar, WM_LBUTTONUP, x - 30, y, 0);
        EXPECT_EQ(bar->GetToolBarState(), c.state);
        EXPECT_EQ(bar->GetVisible(), c.visible);
        EXPECT_EQ(closes, c.closes);
        if (c.autoDock) {
            EXPECT_EQ(bar->GetParent(), panel);
            EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
        } else {
            EXPECT_FALSE(bar->GetFloatingWindow()->GetVisible());
        }
    }
}

// The docking events stream by name with their own type records, and a
// toolbar leaving its dock panel for a plain parent stops following the
// panel's styler.
TEST(DockPanel, DockingEventsArePublishedAndAPlainParentEndsParentStyler) {
    RegisterToolbarClasses();
    struct Case {
        const wchar_t* prop;
        const wchar_t* type;
    };
    for (const Case& c : {Case{L"OnDocked", L"TDockedEvent"}, Case{L"OnCanFloat", L"TCanFloatEvent"}}) {
        PPropInfo info = GetPropInfo(TAdvToolBar::StaticClass(), c.prop);
        ASSERT_NE(info, nullptr) << c.prop;
        EXPECT_EQ(info->PropType->Kind, tkMethod);
        EXPECT_EQ(info->PropType->Name, c.type);
    }
    DockFixture f;
    TAdvCustomToolBar* bar = f.AddBar(L"Leaving", 100);
    ASSERT_TRUE(bar->GetParentStyler());
    ASSERT_EQ(bar->GetToolBarState(), tsDocked);
    bar->SetParent(f.Form);
    EXPECT_EQ(bar->GetToolBarState(), tsFixed);
    EXPECT_FALSE(bar->GetParentStyler());
    EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(bar), -1);
}

// A new toolbar is as long as its minimum length until its first layout;
// a dock panel's row then gives it its room.
TEST(DockPanel, NewToolBarIsItsMinimumLengthUntilARowTakesIt) {
    RegisterToolbarClasses();
    auto* bar = Create<TAdvToolBar>(nullptr);
    TScopeExit free([&] { delete bar; });
    EXPECT_EQ(bar->GetWidth(), 60);
    EXPECT_EQ(bar->GetHeight(), 26);
    EXPECT_EQ(bar->GetConstraints()->GetMinWidth(), 60);
    EXPECT_EQ(bar->GetConstraints()->GetMaxWidth(), 60);
    DockFixture f;
    TAdvCustomToolBar* docked = f.AddBar(L"Wide", 140);
    EXPECT_EQ(docked->GetWidth(), 140);
}

// ---------------------------------------------------------------------------
// Floating toolbars and the panel they left

// A floating toolbar keeps its last panel's styler and follows its changes;
// the styler the panel handed down is its ToolBarStyler and stays so once the
// panel is gone, and a drag, a close and a float ask for no panel.
TEST(DockPanel, FloatingToolBarKeepsItsPanelsStylerAndOutlivesThePanel) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* styler = Create<TCustomAdvToolBarStyler>(form.Form);
    styler->GetColor()->SetColor(0x00C08040);
    styler->GetColor()->SetColorTo(0x00C08040);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    panel->SetToolBarStyler(styler);
    // Owned elsewhere: the toolbar outlives the panel and the form.
    auto* bar = Create<TAdvToolBar>(nullptr);
    TScopeExit freeBar([&] { delete bar; });
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 100, 26);
    bar->SetParent(panel);
    ASSERT_EQ(bar->GetCurrentToolBarStyler(), styler);
    auto* internal = dynamic_cast<TCustomAdvToolBarStyler*>(bar->FindComponent(L"InternalStyler"));
    ASSERT_NE(internal, nullptr);

    struct Step {
        const char* what;
        std::function<void()> act;
        bool panelStyler;
        TColor color;
    };
    const Step steps[] = {
        {"floating", [&] { bar->MakeFloating(200, 200, true); }, true, 0x00C08040},
        {"styler changed",
         [&] {
             styler->GetColor()->SetColor(0x004080C0);
             styler->GetColor()->SetColorTo(0x004080C0);
         },
         true, 0x004080C0},
        {"panel freed", [&] { delete panel; }, true, 0x004080C0},
    };
    for (const Step& s : steps) {
        s.act();
        SCOPED_TRACE(s.what);
        EXPECT_EQ(bar->GetToolBarState(), tsFloating);
        EXPECT_EQ(bar->GetCurrentToolBarStyler() == styler, s.panelStyler);
        // Painted in the panel styler's colour while it has it.
        auto bmp = RenderControl(bar, clFuchsia);
        EXPECT_EQ(bmp->Pixel(bar->GetWidth() / 2, bar->GetHeight() - 6) == s.color, s.panelStyler);
    }
    EXPECT_EQ(bar->GetLastDock(), nullptr);
    EXPECT_EQ(bar->GetToolBarStyler(), styler);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), internal);

    // A drag on the caption moves the window and leaves it floating.
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    int left = w->GetLeft();
    TPoint grab = bar->ClientToScreen(TPoint(20, bar->GetCaptionHeight() / 2));
    SetCursorPos(grab.X, grab.Y);
    DragScript script;
    script.Bar = bar;
    script.Steps = {TPoint(grab.X + 30, grab.Y + 10)};
    gScript = &script;
    script.Timer = SetTimer(nullptr, 0, 30, DragStep);
    SendMouse(bar, WM_LBUTTONDOWN, 20, bar->GetCaptionHeight() / 2, MK_LBUTTON);
    gScript = nullptr;
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(w->GetLeft(), left + 30);
    // Floating again moves the window; closing with AutoDockOnClose hides.
    bar->SetToolBarFloating(TPoint(250, 220));
    EXPECT_EQ(bar->GetToolBarPosition(), TPoint(250, 220));
    bar->SetAutoDockOnClose(true);
    bar->CloseFloating();
    EXPECT_FALSE(bar->GetVisible());
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
}

// A floating toolbar given a plain parent leaves no window on the screen and
// no timer running.
TEST(DockPanel, FloatingToolBarGivenAPlainParentHidesItsWindowAndStopsItsTimer) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(panel);
    bar->MakeFloating(200, 200, true);
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(IsWindowVisible(w->GetHandle()));
    bar->SetParent(form.Form);
    EXPECT_EQ(bar->GetToolBarState(), tsFixed);
    EXPECT_FALSE(IsWindowVisible(w->GetHandle()));
    // The float timer (id 500) is gone: killing it again finds nothing.
    EXPECT_FALSE(KillTimer(bar->GetHandle(), 500));
}

// A horizontal toolbar docking from its floating window takes its docked
// thickness again, whatever height limits it was given while it floated.
TEST(DockPanel, ToolBarDockedFromFloatingDropsItsHeightLimits) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    for (int change : {30, -10}) {
        SCOPED_TRACE(change);
        auto* bar = Create<TAdvToolBar>(form.Form);
        SwitchOffAutoSize(bar, form.Form);
        bar->SetParent(panel);
        const int docked = bar->GetHeight();
        bar->MakeFloating(200, 200, true);
        ASSERT_EQ(bar->GetToolBarState(), tsFloating);
        TSizeConstraints* k = bar->GetConstraints();
        if (change > 0)
            k->SetMinHeight(docked + change);
        else
            k->SetMaxHeight(docked + change);
        bar->SetParent(panel);
        ASSERT_EQ(bar->GetToolBarState(), tsDocked);
        EXPECT_EQ(bar->GetHeight(), docked);
        EXPECT_EQ(k->GetMinHeight(), 0);
        EXPECT_EQ(k->GetMaxHeight(), 0);
        delete bar;
    }
}

// Docked again by a plain change of parent, a toolbar floats again when
// asked: the window it left carries nothing and gives way to a new one.
TEST(DockPanel, ToolBarDockedByItsParentFloatsAgain) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(panel);
    bar->MakeFloating(200, 200, true);
    ASSERT_EQ(bar->GetToolBarState(), tsFloating);
    bar->SetParent(panel);
    ASSERT_EQ(bar->GetToolBarState(), tsDocked);
    bar->MakeFloating(220, 210, true);
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    ASSERT_NE(bar->GetFloatingWindow(), nullptr);
    EXPECT_EQ(bar->GetParent(), bar->GetFloatingWindow());
    EXPECT_EQ(bar->GetToolBarPosition(), TPoint(220, 210));
    EXPECT_TRUE(IsWindowVisible(bar->GetFloatingWindow()->GetHandle()));
}

// ---------------------------------------------------------------------------
// Hidden toolbars and the stored layout

TEST(DockPanel, ToolBarStreamedHiddenTakesNoRowAndIsStoredOnce) {
    RegisterToolbarClasses();
    TempDir dir;
    String file = dir.File(L"hidden.ini");
    const wchar_t* text =
        L"object Form1: TForm\n"
        L"  object Dock: TAdvDockPanel\n"
        L"    object A: TAdvToolBar\n"
        L"      Left = 3\n"
        L"      Top = 1\n"
        L"      AutoSize = False\n"
        L"      Width = 90\n"
        L"      Height = 26\n"
        L"    end\n"
        L"    object B: TAdvToolBar\n"
        L"      Left = 3\n"
        L"      Top = 30\n"
        L"      AutoSize = False\n"
        L"      Width = 90\n"
        L"      Height = 26\n"
        L"      Visible = False\n"
        L"    end\n"
        L"  end\n"
        L"end\n";
    const auto owned = FormFromText(text);
    TForm* form = owned.get();
    auto* dock = dynamic_cast<TAdvDockPanel*>(form->FindComponent(L"Dock"));
    auto* b = dynamic_cast<TAdvCustomToolBar*>(form->FindComponent(L"B"));
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dock->RowCount(), 1);
    EXPECT_EQ(dock->GetRows()->IsToolBarAlreadyAdded(b), -1);
    EXPECT_EQ(dock->AdvToolBarCount(), 2);
    StoreIn(dock, file);
    dock->SaveToolBarsPosition();
    {
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger(L"Dock", L"ToolBarCount", 0), 2);
        EXPECT_EQ(ini.ReadString(L"Dock", L"Name1", L""), L"A");
        EXPECT_EQ(ini.ReadString(L"Dock", L"Name2", L""), L"B");
        EXPECT_EQ(ini.ReadString(L"Dock", L"Name3", L""), L"");
        EXPECT_EQ(ini.ReadInteger(L"Dock", L"B.Visible", 1), 0);
        // A store written before, with the hidden toolbar twice and in a
        // row, still loads: B stays hidden in no row.
        ini.WriteInteger(L"Dock", L"ToolBarCount", 3);
        ini.WriteString(L"Dock", L"Name3", L"B");
        ini.WriteInteger(L"Dock", L"B.Row", 0);
    }
    dock->LoadToolBarsPosition();
    EXPECT_EQ(dock->RowCount(), 1);
    EXPECT_FALSE(b->GetVisible());
    EXPECT_EQ(dock->GetRows()->IsToolBarAlreadyAdded(b), -1);
    // Shown, it takes a row.
    b->SetVisible(true);
    EXPECT_GE(dock->GetRows()->IsToolBarAlreadyAdded(b), 0);
    // Reading past the toolbars raises the list's error.
    try {
        dock->GetAdvToolBars(2);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Index out of bounds in list read access");
    }
    EXPECT_THROW(dock->GetAdvToolBars(-1), Exception);
    EXPECT_EQ(dock->GetAdvToolBars(1), b);
}

// A toolbar docked while hidden joins the hidden ones, as a streamed one
// does: no blank row for it, stored once, and a row of its own when shown.
TEST(DockPanel, ToolBarDockedHiddenTakesNoRowUntilShown) {
    TempDir dir;
    String file = dir.File(L"hidden.ini");
    DockFixture f;
    f.AddBar(L"A", 100);
    const int height = f.Panel->GetHeight();
    auto* h = Create<TAdvToolBar>(f.Form);
    h->SetName(L"H");
    h->SetVisible(false);
    h->SetParent(f.Panel);
    EXPECT_EQ(h->GetToolBarState(), tsDocked);
    EXPECT_EQ(f.Panel->AdvToolBarCount(), 2);
    EXPECT_EQ(f.Panel->RowCount(), 1);
    EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(h), -1);
    EXPECT_EQ(f.Panel->GetHeight(), height);
    f.StoreIn(file);
    f.Panel->SaveToolBarsPosition();
    {
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger(L"Dock", L"ToolBarCount", 0), 2);
        EXPECT_EQ(ini.ReadString(L"Dock", L"Name2", L""), L"H");
        EXPECT_EQ(ini.ReadInteger(L"Dock", L"H.Visible", 1), 0);
    }
    // It shares the panel's store as the shown ones do.
    EXPECT_EQ(h->GetPersistence()->GetKey(), file);
    EXPECT_EQ(h->GetPersistence()->GetLocation(), plIniFile);
    h->SetVisible(true);
    EXPECT_EQ(f.Panel->RowCount(), 2);
    EXPECT_EQ(f.Panel->GetRows()->IsToolBarAlreadyAdded(h), 1);
}

// A layout with docked and floating toolbars loads whole: the toolbar stored
// floating floats again and every docked one finds its row, also those
// that came after the floating one in the rows.
TEST(DockPanel, LayoutWithAFloatingToolBarLoadsWhole) {
    RegisterToolbarClasses();
    TempDir dir;
    String file = dir.File(L"mixed.ini");
    struct Dock {
        std::unique_ptr<ShownForm> Form;
        TAdvDockPanel* Panel;
        std::map<String, TAdvToolBar*> Bars;
    };
    // A panel with one row per toolbar, in the order named.
    auto build = [&](std::initializer_list<const wchar_t*> names) {
        Dock d;
        d.Form = std::make_unique<ShownForm>(420, 200);
        d.Panel = Create<TAdvDockPanel>(d.Form->Form);
        d.Panel->SetParent(d.Form->Form);
        StoreIn(d.Panel, file);
        d.Panel->GetPersistence()->SetEnabled(true);
        for (const wchar_t* name : names) {
            auto* t = Create<TAdvToolBar>(d.Form->Form);
            t->SetName(name);
            SwitchOffAutoSize(t, d.Form->Form);
            t->SetBounds(0, 0, 80, 26);
            t->SetParent(d.Panel);
            d.Bars[name] = t;
        }
        return d;
    };
    {
        Dock d = build({L"One", L"Two", L"Three", L"Four"});
        EXPECT_TRUE(d.Panel->GetRows()->MoveToolBarToRow(d.Bars[L"Four"], 0));
        d.Bars[L"Two"]->MakeFloating(250, 240, true);
        ASSERT_EQ(d.Panel->RowCount(), 2);
        d.Panel->SaveToolBarsPosition();
        for (auto& [name, t] : d.Bars) t->SavePosition();
        d.Panel->GetPersistence()->SetEnabled(false);
    }
    // The floating one docked first, in the first row.
    Dock d = build({L"Two", L"One", L"Three", L"Four"});
    ASSERT_EQ(d.Bars[L"Two"]->GetRow(), 0);
    d.Panel->LoadToolBarsPosition();
    TAdvToolBar* two = d.Bars[L"Two"];
    EXPECT_EQ(two->GetToolBarState(), tsFloating);
    EXPECT_EQ(two->GetToolBarPosition(), TPoint(250, 240));
    EXPECT_EQ(d.Panel->RowCount(), 2);
    EXPECT_EQ(d.Bars[L"One"]->GetRow(), 0);
    EXPECT_EQ(d.Bars[L"Four"]->GetRow(), 0);
    EXPECT_EQ(d.Bars[L"Three"]->GetRow(), 1);
    for (const wchar_t* name : {L"One", L"Three", L"Four"})
        EXPECT_GE(d.Panel->GetRows()->IsToolBarAlreadyAdded(d.Bars[name]), 0) << name;
    d.Panel->GetPersistence()->SetEnabled(false);
}

// A button changing on a docked toolbar arranges that toolbar's row only: a
// gap dragged open in another row stays open.
TEST(DockPanel, AButtonChangeArrangesOnlyItsToolBarsRow) {
    RegisterToolbarClasses();
    ShownForm form(500, 200);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* first = Create<TAdvToolBar>(form.Form);
    first->SetParent(panel);
    auto* button = Create<TAdvToolBarButton>(form.Form);
    button->SetCaption(L"Run");
    button->SetShowCaption(true);
    button->SetParent(first);
    auto* other = Create<TAdvToolBarButton>(form.Form);
    other->SetLeft(60);
    other->SetParent(first);
    auto* second = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(second, form.Form);
    second->SetBounds(0, 0, 80, 26);
    second->SetParent(panel);
    ASSERT_EQ(first->GetRow(), 0);
    ASSERT_EQ(second->GetRow(), 1);
    second->SetLeft(150);
    ASSERT_EQ(second->GetLeft(), 150);
    const TRect before = second->GetBoundsRect();
    struct Change {
        const char* what;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"caption", [&] { button->SetCaption(L"Run the whole script"); }},
        {"width", [&] { other->SetWidth(other->GetWidth() + 20); }},
        {"visibility", [&] { other->SetVisible(false); }},
    };
    for (const Change& c : changes) {
        int width = first->GetWidth();
        c.act();
        EXPECT_NE(first->GetWidth(), width) << c.what;
        EXPECT_EQ(second->GetBoundsRect(), before) << c.what;
    }
}

// Starting to float brings back every control the overflow hid; the rows a
// floating toolbar had come back with its stored position.
TEST(DockPanel, FloatingShowsEveryControlAndItsRowsAreStored) {
    RegisterToolbarClasses();
    TempDir dir;
    String file = dir.File(L"rows.ini");
    ShownForm form(150, 200);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    StoreIn(panel, file);
    TPersistence* p = panel->GetPersistence();
    p->SetEnabled(true);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetName(L"Rows");
    bar->SetParent(panel);
    for (int i = 0; i < 8; ++i) {
        auto* b = Create<TAdvToolBarButton>(form.Form);
        b->SetLeft(10 + 30 * i);
        b->SetParent(bar);
    }
    // A rigid neighbour in its row leaves it too little room.
    auto* rigid = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(rigid, form.Form);
    rigid->SetBounds(0, 0, 100, 26);
    EXPECT_TRUE(rigid->SetLengthLimits(100, 100));
    rigid->SetParent(panel);
    EXPECT_TRUE(panel->GetRows()->MoveToolBarToRow(rigid, bar->GetRow()));
    ASSERT_GT(bar->GetHiddenControlCount(), 0);
    bar->MakeFloating(200, 200, true);
    EXPECT_EQ(bar->GetHiddenControlCount(), 0);
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i) EXPECT_EQ(bar->GetToolBarControls(i)->GetParent(), bar);

    bar->SetFloatingRows(2);
    ASSERT_EQ(bar->GetFloatingRows(), 2);
    bar->SavePosition();
    EXPECT_EQ(TIniFile(file).ReadInteger(L"UnDockedAdvToolBars", L"Rows.FloatingRows", 0), 2);
    bar->SetParent(panel);
    bar->SetFloatingRows(1);
    bar->LoadPosition();
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    EXPECT_EQ(bar->GetFloatingRows(), 2);
    p->SetEnabled(false);
}

// A floating toolbar's window comes and goes with the toolbar: closed by its
// button and shown again, the window is back; hidden by program, it stays
// hidden when its form comes back.
TEST(DockPanel, FloatingWindowFollowsItsToolBarsVisibility) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(panel);
    bar->MakeFloating(200, 200, true);
    TFloatingWindow* w = bar->GetFloatingWindow();
    ASSERT_NE(w, nullptr);
    TRect r = bar->GetCloseButtonRect();
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    SendMouse(bar, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(bar, WM_LBUTTONUP, x, y, 0);
    ASSERT_FALSE(bar->GetVisible());
    EXPECT_FALSE(IsWindowVisible(w->GetHandle()));
    bar->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(w->GetHandle()));
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    // Hidden by program while the form is shown: the form hiding and showing
    // again does not bring the window back.
    bar->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(w->GetHandle()));
    form.Form->Hide();
    PumpPending();
    form.Form->Show();
    // Several ticks of the 40 ms float timer pass without the window coming.
    DWORD until = GetTickCount() + 200;
    PumpAppUntil([&] { return IsWindowVisible(w->GetHandle()) || GetTickCount() > until; }, 1000);
    EXPECT_FALSE(IsWindowVisible(w->GetHandle()));
}

// A press starts a drag only on the grip the cursor shows as movable: not
// beside it, and nowhere when no grip is drawn.
TEST(DockPanel, OnlyAPressOnTheGripStartsADrag) {
    RegisterToolbarClasses();
    ShownForm form(300, 150);
    auto* styler = Create<TCustomAdvToolBarStyler>(form.Form);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    panel->SetToolBarStyler(styler);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(panel);
    PumpPending();
    struct Case {
        TDragGripStyle grip;
        int x;
    };
    for (const Case& c : {Case{dsDots, 8}, Case{dsNone, 3}}) {
        styler->SetDragGripStyle(c.grip);
        // A drag would run its own loop inside the press and take the
        // release waiting in the queue; without one the release is still there.
        PostMessageW(bar->GetHandle(), WM_LBUTTONUP, 0, PointToLParam(TPoint(c.x, 10)));
        SendMouse(bar, WM_LBUTTONDOWN, c.x, 10, MK_LBUTTON);
        MSG m;
        EXPECT_TRUE(PeekMessageW(&m, bar->GetHandle(), WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) << c.x;
        SendMouse(bar, WM_LBUTTONUP, c.x, 10);
        EXPECT_EQ(bar->GetToolBarState(), tsDocked);
    }
}

// ---------------------------------------------------------------------------
// Links between a toolbar, its panels, its form and the panel's styler

// A toolbar owned by nobody, two forms with a panel each: every link between
// them is a free notification. Each row moves a link, frees one side and
// then uses the other; on the faulting heap a pointer left behind to what
// went stops the test at its first use.
TEST(DockPanel, WhatAToolBarAndItsPanelsHoldOfEachOtherIsForgottenWhenOneGoes) {
    RegisterToolbarClasses();
    struct Scene {
        TForm* F;
        TForm* G;
        TAdvDockPanel* A;  // on F
        TAdvDockPanel* B;  // on G
        TAdvToolBar* T;
    };
    // One tick of the float timer, which reads the form the toolbar follows.
    auto tick = [](TAdvCustomToolBar* Bar) {
        for (int i = 0; i < Bar->ComponentCount(); ++i)
            if (auto* t = dynamic_cast<TTimer*>(Bar->Components(i)))
                if (t->GetOnTimer()) t->GetOnTimer()(t);
    };
    struct Row {
        const char* Name;
        std::function<void(Scene& S)> Run;
    };
    const Row rows[] = {
        {"docked in one panel, then in another; the first freed; floated and closed to dock",
         [&](Scene& S) {
             S.T->SetParent(S.A);
             S.T->SetParent(S.B);
             EXPECT_EQ(S.T->GetLastDock(), S.B);
             delete S.A;
             S.A = nullptr;
             S.T->SetToolBarFloating(TPoint(200, 200));
             tick(S.T);
             S.T->SetAutoDockOnClose(true);
             S.T->CloseFloating();
             EXPECT_EQ(S.T->GetParent(), S.B);
         }},
        {"its last panel freed while it floats; closed and ticked",
         [&](Scene& S) {
             S.T->SetParent(S.A);
             S.T->SetToolBarFloating(TPoint(200, 200));
             delete S.A;
             S.A = nullptr;
             EXPECT_EQ(S.T->GetLastDock(), nullptr);
             tick(S.T);
             S.T->SetAutoDockOnClose(true);
             S.T->CloseFloating();
             EXPECT_FALSE(S.T->GetVisible());
         }},
        {"floated over one form, then over another; each form freed in turn while it ticks",
         [&](Scene& S) {
             S.T->SetParent(S.A);
             S.T->SetToolBarFloating(TPoint(200, 200));
             S.T->SetParent(S.B);
             S.T->SetToolBarFloating(TPoint(220, 220));
             delete S.F;
             S.F = nullptr;
             S.A = nullptr;
             tick(S.T);
             delete S.G;
             S.G = nullptr;
             S.B = nullptr;
             tick(S.T);
             EXPECT_EQ(S.T->GetLastDock(), nullptr);
         }},
        {"its first form in its window list while it floats over another; that form freed",
         [&](Scene& S) {
             auto* menu = Create<TMainMenu>(S.F);
             auto* window = Create<TMenuItem>(menu);
             menu->GetItems()->Add(window);
             S.F->SetWindowMenu(window);
             S.T->SetMenu(menu);
             S.T->SetParent(S.A);
             S.T->SetToolBarFloating(TPoint(200, 200));
             S.T->AddMDIChildMenu(S.F, L"First");
             ASSERT_EQ(S.T->GetMDIChildMenuCount(), 1);
             S.T->SetParent(S.B);
             S.T->SetToolBarFloating(TPoint(220, 220));  // follows G now; the list still names F
             EXPECT_TRUE(S.T->StillRefersTo(S.F));
             delete S.F;
             S.F = nullptr;
             S.A = nullptr;
             EXPECT_EQ(S.T->GetMDIChildMenuCount(), 0);
             EXPECT_EQ(S.T->GetMenu(), nullptr);
         }},
        {"listed by its first panel while its last dock moves on; then freed",
         [&](Scene& S) {
             S.T->SetParent(S.A);
             S.T->SetCurrentDock(nullptr);  // it loses track of A, which still lists it
             S.T->SetParent(S.B);
             EXPECT_EQ(S.T->GetLastDock(), S.B);
             ASSERT_EQ(S.A->AdvToolBarCount(), 1);
             EXPECT_TRUE(S.A->StillRefersTo(S.T));
             delete S.T;
             S.T = nullptr;
             EXPECT_EQ(S.A->AdvToolBarCount(), 0);
             EXPECT_EQ(S.B->AdvToolBarCount(), 0);
             EXPECT_TRUE(S.A->ArrangeToolBars());  // a toolbar left in its rows would be read here
             RenderControl(S.A);
         }},
        {"its panel's styler replaced, the old one freed, then the new one",
         [&](Scene& S) {
             auto* first = Create<TCustomAdvToolBarStyler>(nullptr);
             auto* second = Create<TCustomAdvToolBarStyler>(nullptr);
             S.A->SetToolBarStyler(first);
             S.T->SetParent(S.A);
             S.A->SetToolBarStyler(second);
             delete first;
             EXPECT_EQ(S.A->GetToolBarStyler(), second);
             RenderControl(S.A);
             RenderControl(S.T);
             delete second;
             EXPECT_EQ(S.A->GetToolBarStyler(), nullptr);
             EXPECT_EQ(S.A->GetCurrentToolBarStyler(), S.A->GetInternalToolBarStyler());
             RenderControl(S.A);
             RenderControl(S.T);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting(row.Name);
        Scene s{};
        int left = 100;
        for (auto [form, panel] : {std::pair{&s.F, &s.A}, std::pair{&s.G, &s.B}}) {
            *form = Create<TForm>(nullptr, 0);
            (*form)->SetBounds(left, 100, 300, 150);
            left += 320;
            *panel = Create<TAdvDockPanel>(*form);
            (*panel)->SetParent(*form);
        }
        s.T = Create<TAdvToolBar>(nullptr);
        SwitchOffAutoSize(s.T, s.F);
        s.T->SetBounds(0, 0, 100, 26);
        row.Run(s);
        PumpPending();
        delete s.T;
        delete s.F;
        delete s.G;
    }
}

// Toolbar layout, sizing and overflow outside ribbon pages: where controls
// go, how long the toolbar becomes, which controls a docked toolbar hides
// when it is too short and in which order they come back, the option
// drop-down of the right handle, and the pointer over grip and handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AdvOfficeHint.h"
#include "AdvToolBar.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarContainer.h"
#include "AdvDockPanel.h"
#include "AdvToolBarPopup.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "OwnerAtFree.h"
#include "Menus.h"
#include "Timers.h"
#include "Forms.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

#include <map>

using namespace testsupport;

namespace {

// A dock panel as far as a toolbar needs one: it docks every toolbar put on it.
class TTestDockSite : public TCustomControl, public IAdvToolBarDockSite, public IAdvToolBarStylerSource {
public:
    using TCustomControl::TCustomControl;
    bool DocksToolBar(TAdvCustomToolBar*) override { return true; }
    TCustomAdvToolBarStyler* CurrentToolBarStyler() override { return Styler; }
    TCustomAdvToolBarStyler* Styler = nullptr;
    int RowArrangements = 0;
    bool ArrangeToolBarRow(TAdvCustomToolBar*) override {
        ++RowArrangements;
        return true;
    }
};

struct LayoutFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(500, 200);
    }
    TAdvToolBar* MakeBar(TWinControl* Parent, const wchar_t* Name = L"Bar") {
        auto* bar = Create<TAdvToolBar>(Form->Form);
        bar->SetName(Name);
        bar->SetParent(Parent);
        return bar;
    }
    TTestDockSite* MakeSite() {
        auto* site = Create<TTestDockSite>(Form->Form);
        site->SetParent(Form->Form);
        site->SetBounds(0, 0, 480, 60);
        return site;
    }
    // A plain control of a given width (the overflow treats any control alike).
    TPanel* Block(TAdvToolBar* bar, const wchar_t* name, int width, int left) {
        auto* p = Create<TPanel>(Form->Form);
        p->SetName(name);
        p->SetBounds(left, 2, width, 22);
        p->SetParent(bar);
        Names[p] = name;
        return p;
    }
    TAdvToolBarSeparator* Separator(TAdvToolBar* bar, int left) {
        auto* s = Create<TAdvToolBarSeparator>(Form->Form);
        s->SetLeft(left);
        s->SetParent(bar);
        Names[s] = L"|";
        return s;
    }
    // Puts a layout on the bar from the left: blocks of 30 named by letter,
    // "|" a separator of 10, blanks ignored. Returns block X; the separators
    // made go to Separators when given.
    TControl* Lay(TAdvToolBar* bar, const wchar_t* layout, std::vector<TAdvToolBarSeparator*>* Separators = nullptr) {
        TControl* x = nullptr;
        int left = 10;
        for (const wchar_t* p = layout; *p; ++p) {
            if (*p == L' ') continue;
            if (*p == L'|') {
                TAdvToolBarSeparator* s = Separator(bar, left);
                if (Separators) Separators->push_back(s);
                left += 10;
            } else {
                TPanel* b = Block(bar, String(1, *p).c_str(), 30, left);
                if (*p == L'X') x = b;
                left += 30;
            }
        }
        return x;
    }
    // The shown controls in layout order, then the hidden ones in the order
    // they were hidden: "A B | D / C".
    String Picture(TAdvToolBar* bar) {
        String shown, hidden;
        for (int i = 0; i < bar->GetToolBarControlCount(); ++i) {
            TControl* c = bar->GetToolBarControls(i);
            if (bar->IsControlShown(c)) shown += (shown.empty() ? L"" : L" ") + Names[c];
        }
        for (int i = 0; i < bar->GetHiddenControlCount(); ++i)
            hidden += (hidden.empty() ? L"" : L" ") + Names[bar->GetHiddenControl(i)];
        return hidden.empty() ? shown : shown + L" / " + hidden;
    }
    // Toolbars in a few looks below the overflowing one, with its open
    // drop-down drawn where it lies on the screen.
    void SaveLooks(TWinControl* DropDown) {
        struct Look {
            TDragGripStyle grip;
            TColor color, colorTo, border;
            TDockAlign position;
        };
        const Look looks[] = {
            {dsDots, 0x00F0E0D0, 0x00C08060, 0x00804020, daTop},
            {dsDoubleLine, 0x00D0F0F0, 0x0060C0C0, 0x00206060, daTop},
            {dsFlatDots, 0x00E0E0E0, 0x00A0A0A0, clGray, daLeft},
        };
        int y = 70, n = 0;
        for (const Look& l : looks) {
            const wchar_t* names[] = {L"Look1", L"Look2", L"Look3"};
            auto* styler = Create<TCustomAdvToolBarStyler>(Form->Form);
            styler->SetDragGripStyle(l.grip);
            styler->GetColor()->SetColor(l.color);
            styler->GetColor()->SetColorTo(l.colorTo);
            styler->SetBorderColor(l.border);
            TAdvToolBar* bar = MakeBar(Form->Form, names[n++]);
            bar->SetToolBarStyler(styler);
            for (int i = 0; i < 3; ++i) {
                auto* b = Create<TAdvToolBarButton>(Form->Form);
                b->SetCaption(i == 0 ? L"Run" : i == 1 ? L"Step" : L"Stop");
                b->SetShowCaption(true);
                b->SetLeft(10 + 60 * i);
                b->SetParent(bar);
            }
            if (l.position == daLeft) {
                bar->SetPosition(daLeft);
                bar->ArrangeControls();
                bar->SetLeft(300);
                bar->SetTop(70);
            } else {
                bar->SetLeft(4);
                bar->SetTop(y);
                y += bar->GetHeight() + 8;
            }
        }
        PumpPending();
        auto form = RenderControl(Form->Form, clWhite);
        MemoryBitmap all(form->Width(), form->Height(), clWhite);
        BitBlt(all.DC(), 0, 0, form->Width(), form->Height(), form->DC(), 0, 0, SRCCOPY);
        if (DropDown && DropDown->GetVisible()) {
            auto drop = RenderControl(DropDown, clWhite);
            // The picture of the form starts at its window's corner, frame
            // included.
            RECT fr;
            GetWindowRect(Form->Form->GetHandle(), &fr);
            TPoint at(DropDown->GetLeft() - fr.left, DropDown->GetTop() - fr.top);
            BitBlt(all.DC(), at.X, at.Y, drop->Width(), drop->Height(), drop->DC(), 0, 0, SRCCOPY);
        }
        String dir = BuildFolder() + L"\\screenshots";
        CreateDirectoryW(dir.c_str(), nullptr);
        EXPECT_TRUE(all.SavePng(dir + L"\\Toolbars.png"));
    }
    std::unique_ptr<ShownForm> Form;
    std::map<TControl*, String> Names;
};

// A ribbon page as far as its groups need one.
class TTestPage : public TCustomControl, public IAdvToolBarPage {
public:
    using TCustomControl::TCustomControl;
    int ToolBarIndexOf(TAdvCustomToolBar*) override { return 0; }
    void MoveToolBarTo(TAdvCustomToolBar*, int) override {}
    bool PageShowDisabledControlsHint() override { return true; }
    bool PageHostedByPager() override { return InPager; }
    bool InPager = true;
};

// Only a page that sits in a pager (or its floating ribbon) lets its groups
// keep following their parent's styler; a loose page, a plain parent or no
// parent at all ends ParentStyler.
TEST_F(LayoutFixture, ParentStylerSurvivesOnlyOnAPagersPage) {
    auto* inPager = Create<TTestPage>(Form->Form);
    auto* loose = Create<TTestPage>(Form->Form);
    loose->InPager = false;
    for (TTestPage* page : {inPager, loose}) page->SetParent(Form->Form);
    auto* bar = Create<TAdvToolBar>(Form->Form);
    ASSERT_TRUE(bar->GetParentStyler());
    bar->SetParent(inPager);
    EXPECT_TRUE(bar->GetParentStyler());
    bar->SetParent(loose);
    EXPECT_FALSE(bar->GetParentStyler());
    bar->SetParentStyler(true);
    bar->SetParent(inPager);
    ASSERT_TRUE(bar->GetParentStyler());
    bar->SetParent(nullptr);
    EXPECT_FALSE(bar->GetParentStyler());
}

// A new caption height or side lays the controls out again only while the
// caption shows, and never sizes the toolbar: a group keeps the height it
// was given (here above what it would size itself to).
TEST_F(LayoutFixture, CaptionHeightAndSideLayOutAgainOnlyWithACaptionAndNeverResize) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 480, 100);
    struct Case {
        const char* Name;
        bool ShowCaption;
        AdvToolBar::TCaptionPosition Side;
        std::function<void(TAdvToolBar*)> Change;
        int Top;  // of the control afterwards
    };
    auto height = [](TAdvToolBar* b) { b->SetCaptionHeight(20); };
    auto toTop = [](TAdvToolBar* b) { b->SetCaptionPosition(AdvToolBar::cpTop); };
    const Case cases[] = {
        {"height, no caption", false, AdvToolBar::cpTop, height, 2},
        {"side, no caption", false, AdvToolBar::cpBottom, toTop, 2},
        {"height, caption above", true, AdvToolBar::cpTop, height, 20 + 2},
        {"side, caption", true, AdvToolBar::cpBottom, toTop, 16 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAdvToolBar* group = MakeBar(page, L"Group");
        TScopeExit done([&] { delete group; });
        group->SetShowRightHandle(false);
        group->SetCaptionPosition(c.Side);
        group->SetShowCaption(c.ShowCaption);
        TPanel* a = Block(group, L"A", 30, 0);
        group->ArrangeControls();
        ASSERT_TRUE(group->GetAutoSize());
        const int top = a->GetTop();
        group->SetBounds(group->GetLeft(), group->GetTop(), group->GetWidth(), 80);
        c.Change(group);
        EXPECT_EQ(group->GetHeight(), 80);
        EXPECT_EQ(a->GetTop(), c.ShowCaption ? c.Top : top);
    }
}

// Update lays the controls out again and sizes the toolbar to them, a
// ribbon group as any other (here a control moved by hand, and one that
// grew while the group did not follow).
TEST_F(LayoutFixture, UpdateLaysOutAndSizesAGroupToo) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 480, 100);
    TAdvToolBar* group = MakeBar(page, L"Group");
    group->SetShowRightHandle(false);
    TPanel* a = Block(group, L"A", 30, 0);
    TPanel* b = Block(group, L"B", 30, 40);
    group->ArrangeControls();
    ASSERT_EQ(b->GetLeft(), 2 + 30);
    const int width = group->GetWidth();
    a->SetLeft(100);
    a->SetWidth(50);
    group->Update();
    EXPECT_EQ(a->GetLeft(), 2);
    EXPECT_EQ(b->GetLeft(), 2 + 50);
    EXPECT_EQ(group->GetWidth(), width + 20);
}

TEST_F(LayoutFixture, FixedToolBarPlacesControlsFromTheStartOffsetAndSizesToThem) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    ASSERT_EQ(bar->GetToolBarState(), tsFixed);
    ASSERT_NE(bar->GetCurrentToolBarStyler()->GetDragGripStyle(), dsNone);
    TPanel* a = Block(bar, L"A", 30, 10);
    TPanel* b = Block(bar, L"B", 40, 50);
    TPanel* hidden = Block(bar, L"H", 25, 200);
    TPanel* c = Block(bar, L"C", 20, 300);
    hidden->SetVisible(false);
    bar->ArrangeControls();
    // Grip (7) + 2, then side by side without gaps at y 2.
    EXPECT_EQ(a->GetLeft(), 9);
    EXPECT_EQ(a->GetTop(), 2);
    EXPECT_EQ(b->GetLeft(), 39);
    EXPECT_EQ(c->GetLeft(), 79);
    // An invisible control is parked below and does not count.
    EXPECT_EQ(hidden->GetTop(), bar->GetHeight() + 2);
    // Length: the last right edge plus the right handle; thickness 22 + 4.
    EXPECT_EQ(bar->GetWidth(), 99 + 14);
    EXPECT_EQ(bar->GetHeight(), 26);
    EXPECT_EQ(bar->GetMaxLength(), 9 + 30 + 40 + 20 + 14);
    EXPECT_EQ(bar->GetDockedThickness(), 22 + 4);

    // A caption on top moves the row below it and thickens the bar.
    bar->SetShowCaption(true);
    EXPECT_EQ(a->GetTop(), 16 + 2);
    EXPECT_EQ(bar->GetHeight(), 26 + 16);
    bar->SetShowCaption(false);

    // Turned vertical: length and thickness swap, controls go downwards.
    bar->SetPosition(daLeft);
    EXPECT_EQ(a->GetLeft(), 2);
    EXPECT_EQ(a->GetTop(), 9);
    EXPECT_EQ(b->GetTop(), 9 + 22);
    EXPECT_EQ(hidden->GetLeft(), bar->GetWidth() + 2);
    EXPECT_EQ(bar->GetWidth(), 26);  // the docked thickness until sized
    EXPECT_EQ(bar->GetHeight(), 9 + 3 * 22 + 14);
    bar->ArrangeControls();
    EXPECT_EQ(bar->GetWidth(), 40 + 4);  // the widest control + 4

    // A control added at run time lands by its position; at Left 0 it goes last.
    bar->SetPosition(daTop);
    TPanel* d = Block(bar, L"D", 10, 35);
    EXPECT_EQ(bar->IndexOfToolBarControl(d), 1);
    TPanel* e = Block(bar, L"E", 10, 0);
    EXPECT_EQ(bar->IndexOfToolBarControl(e), bar->GetToolBarControlCount() - 1);
}

TEST_F(LayoutFixture, EmptyDockedToolBarIsFifteenLongPlusItsRightHandle) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    ASSERT_EQ(bar->GetToolBarState(), tsDocked);
    TPanel* a = Block(bar, L"A", 30, 10);
    a->SetVisible(false);
    bar->ArrangeControls();
    EXPECT_EQ(bar->GetWidth(), 15 + 14);
    // AutoSize cannot be switched off in a dock panel.
    bar->SetAutoSize(false);
    EXPECT_TRUE(bar->GetAutoSize());
}

TEST_F(LayoutFixture, FloatingRowsAreBoundedByTheControls) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    const wchar_t* names[] = {L"W", L"X", L"Y", L"Z"};
    for (int i = 0; i < 4; ++i) Block(bar, names[i], 40, 10 + 50 * i);
    int rows = bar->GetMaxFloatingRows();
    EXPECT_EQ(rows, 4);  // the widest control + 2 is below the minimum length 60
    int w = 0, h = 0;
    ASSERT_TRUE(bar->GetFloatingSizeForRows(2, w, h));
    EXPECT_EQ(h, 2 * 26 + 16);
    EXPECT_EQ(w, 84);  // two 40-pixel controls and 2 + 2 of margin
    EXPECT_FALSE(bar->GetFloatingSizeForRows(5, w, h));
    bar->SetFloatingRows(9);  // more than the controls allow: ignored
    EXPECT_EQ(bar->GetFloatingRows(), 1);
    bar->SetFloatingRows(2);
    EXPECT_EQ(bar->GetFloatingRows(), 2);
}

// The overflow of a docked toolbar as a table: start offset 9, right handle
// 14; A 30, B 40, separator 10, C 30, D 20 make a full length of 153. D was
// used last, so C is the least recently used.
TEST_F(LayoutFixture, DockedToolBarHidesTheLeastRecentlyUsedAndBringsThemBackInOrder) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    Block(bar, L"A", 30, 10);
    Block(bar, L"B", 40, 40);
    TAdvToolBarSeparator* sep = Separator(bar, 80);
    Block(bar, L"C", 30, 90);
    TPanel* d = Block(bar, L"D", 20, 120);
    ASSERT_EQ(sep->GetWidth(), 10);
    ASSERT_EQ(bar->GetWidth(), 153);
    bar->MoveUpInRUList(d);
    ASSERT_EQ(bar->GetRUControl(0), d);

    struct Step {
        int width;
        const wchar_t* picture;
    };
    const Step steps[] = {
        {153, L"A B | C D"},
        {133, L"A B | D / C"},       // C, the least recently used, goes
        {100, L"A | D / C B"},       // then B; A keeps its group
        {60, L"D / C B A |"},        // A empties its group: its separator goes too
        {100, L"A | D / C B"},       // A comes back with its separator (40 of 57)
        {153, L"A B | C D"},         // the most recently hidden first
    };
    for (const Step& s : steps) {
        bar->SetBounds(bar->GetLeft(), bar->GetTop(), s.width, bar->GetHeight());
        EXPECT_EQ(Picture(bar), s.picture) << s.width;
        // Shown controls lie inside the room; hidden ones are parked below.
        for (int i = 0; i < bar->GetToolBarControlCount(); ++i) {
            TControl* c = bar->GetToolBarControls(i);
            if (bar->IsControlShown(c))
                EXPECT_LE(c->GetLeft() + c->GetWidth(), s.width - 14) << s.width;
            else
                EXPECT_EQ(c->GetTop(), bar->GetHeight() + 2) << s.width;
        }
    }
    // A child that grows re-lays out the toolbar and its dock row.
    bar->SetRow(0);
    site->RowArrangements = 0;
    d->SetWidth(24);
    EXPECT_GT(site->RowArrangements, 0);
    EXPECT_EQ(d->GetLeft() + d->GetWidth(), 9 + 30 + 40 + 10 + 30 + 24);
    // Full size shows everything; floating and fixed toolbars never hide.
    bar->SetBounds(bar->GetLeft(), bar->GetTop(), 60, bar->GetHeight());
    ASSERT_EQ(bar->GetHiddenControlCount(), 4);
    bar->SetFullSize(true);
    EXPECT_EQ(bar->GetHiddenControlCount(), 0);
}

// A group whose last control goes takes one shown separator with it; a
// separator the overflow hid before bounds nothing, so no separator is left
// leading the shown controls.
TEST_F(LayoutFixture, AnEmptiedGroupReachesPastHiddenSeparatorsForOneToHide) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    TPanel* a = Block(bar, L"A", 30, 10);
    Separator(bar, 40);
    Block(bar, L"B", 30, 50);
    Separator(bar, 80);
    TPanel* c = Block(bar, L"C", 30, 90);
    bar->MoveUpInRUList(a);
    bar->MoveUpInRUList(c);  // least recently used: B, then A
    ASSERT_EQ(Picture(bar), L"A | B | C");
    bar->SetBounds(0, 0, 9 + 30 + 10 + 30 + 14, bar->GetHeight());
    EXPECT_EQ(Picture(bar), L"A | C / B |");
    bar->SetBounds(0, 0, 9 + 30 + 14, bar->GetHeight());
    EXPECT_EQ(Picture(bar), L"C / B | A |");
}

// A separator never shows alone while the overflow hides controls: with
// nothing shown beside it on one side it goes too, and what fits of the
// hidden controls comes back in the same run. (Blocks of 30, separators of
// 10, the grip's 9 and the right handle's 14.)
TEST_F(LayoutFixture, OverflowShowsNoSeparatorAloneAndBringsBackWhatFits) {
    struct Case {
        const wchar_t* Layout;
        int Width;
        const wchar_t* Picture;
    } cases[] = {
        {L"X Y | | Z |", 63, L"X / Z | Y | |"},
        {L"| Y |", 30, L"Y / | |"},  // kept at its minimum length of 60: Y fits
        {L"X | Y", 63, L"X / Y |"},
        {L"X | Y", 93, L"X | Y"},
    };
    for (const Case& k : cases) {
        TTestDockSite* site = MakeSite();
        TAdvToolBar* bar = MakeBar(site, L"Overflowing");
        Lay(bar, k.Layout);
        bar->SetBounds(0, 0, k.Width, bar->GetHeight());
        EXPECT_EQ(Picture(bar), k.Picture) << k.Layout << " at " << k.Width << " (" << bar->GetWidth() << ")";
        // The next run, as the first paint makes it, keeps that.
        EXPECT_TRUE(bar->UpdateHiddenControls());
        EXPECT_EQ(Picture(bar), k.Picture) << k.Layout << " at " << k.Width << ", again";
        delete bar;
        delete site;
    }
}

// Turning a docked toolbar turns its items as its own doing: their new
// sizes are no moves for its dock row to answer.
TEST_F(LayoutFixture, TurningAToolBarTurnsItsItemsWithoutMovingItsRow) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    Block(bar, L"A", 30, 10);
    TAdvToolBarSeparator* sep = Separator(bar, 40);
    Block(bar, L"B", 30, 50);
    bar->SetRow(0);
    ASSERT_EQ(sep->GetWidth(), 10);
    site->RowArrangements = 0;
    bar->SetPosition(daLeft);
    EXPECT_EQ(sep->GetPosition(), daLeft);
    EXPECT_EQ(sep->GetHeight(), 10);
    EXPECT_EQ(site->RowArrangements, 0);
}

TEST_F(LayoutFixture, ToolBarFreedWhileItsDropDownHoldsHiddenControls) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    Block(bar, L"A", 30, 10);
    TPanel* b = Block(bar, L"B", 30, 40);
    Block(bar, L"C", 30, 70);
    bar->SetBounds(0, 0, 9 + 30 + 14, bar->GetHeight());
    ASSERT_EQ(bar->GetHiddenControlCount(), 2);
    bar->ShowOptionWindow(0, 0, false);
    ASSERT_NE(bar->GetOptionWindow(), nullptr);
    EXPECT_NE(b->GetParent(), bar);
    bar->HideOptionWindow();
    // Freeing the toolbar, then the form with the borrowed controls, must
    // leave no list or window pointing at a freed control.
    delete bar;
    PumpPending();
}

// The drop-down points its hide back at the toolbar: a toolbar freed while
// it shows lets it go while the toolbar is still whole.
TEST_F(LayoutFixture, ToolBarFreedWhileItsDropDownShowsFreesTheDropDownFirst) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    Block(bar, L"A", 30, 10);
    Block(bar, L"B", 30, 40);
    bar->SetBounds(0, 0, 9 + 30 + 14, bar->GetHeight());
    ASSERT_EQ(bar->GetHiddenControlCount(), 1);
    bar->ShowOptionWindow(0, 0, false);
    TOptionSelectorWindow* drop = bar->GetOptionWindow();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->GetVisible());
    TOwnerAtFree watch(drop, bar, TAdvCustomToolBar::StaticClass());
    delete bar;
    EXPECT_TRUE(watch.Gone());
    EXPECT_TRUE(watch.MakerWasWhole()) << watch.MakerClass();
    PumpPending();
}

TEST_F(LayoutFixture, UsingAHiddenControlBringsItBackAndHidesAnother) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    TPanel* a = Block(bar, L"A", 30, 10);
    Block(bar, L"B", 30, 40);
    TPanel* c = Block(bar, L"C", 30, 70);
    bar->MoveUpInRUList(a);  // RU: A B C
    bar->SetBounds(0, 0, 9 + 60 + 14, bar->GetHeight());
    EXPECT_EQ(Picture(bar), L"A B / C");
    bar->MoveUpInRUList(c);  // RU: C A B -> B is least recently used now
    EXPECT_EQ(Picture(bar), L"A C / B");
}

TEST_F(LayoutFixture, RightHandleOpensTheOptionDropDownWithTheHiddenControls) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    bar->SetAutoOptionMenu(true);
    TPanel* a = Block(bar, L"A", 30, 10);
    TPanel* b = Block(bar, L"B", 40, 40);
    Separator(bar, 80);
    TPanel* c = Block(bar, L"C", 30, 90);
    TPanel* d = Block(bar, L"D", 20, 120);
    bar->MoveUpInRUList(d);
    bar->SetBounds(0, 0, 60, bar->GetHeight());
    ASSERT_EQ(Picture(bar), L"D / C B A |");
    PumpPending();

    // Hover on the handle makes it hot; leaving it cools it.
    int hx = bar->GetWidth() - 5, hy = bar->GetHeight() / 2;
    SendMouse(bar, WM_MOUSEMOVE, hx, hy);
    EXPECT_TRUE(bar->GetHotPopupIndicator());
    SendMouse(bar, WM_MOUSEMOVE, 30, hy);
    EXPECT_FALSE(bar->GetHotPopupIndicator());
    // Over the grip the cursor becomes the size-all cursor, unless locked.
    SendMouse(bar, WM_MOUSEMOVE, 3, hy);
    EXPECT_EQ(bar->GetCursor(), crSizeAll);
    SendMouse(bar, WM_MOUSEMOVE, 30, hy);
    EXPECT_EQ(bar->GetCursor(), crDefault);

    TCustomAdvToolBarStyler* st = bar->GetCurrentToolBarStyler();
    st->SetRightHandleColorHot(clLime);
    st->SetRightHandleColorHotTo(clLime);
    SendMouse(bar, WM_MOUSEMOVE, hx, hy);
    {
        // The hot handle paints in the hot colours.
        auto bmp = RenderControl(bar, clFuchsia);
        int face = bar->GetWidth() - 14 - (st->GetRoundEdges() ? 0 : 1) + 3;
        EXPECT_EQ(bmp->Pixel(face + 2, hy), clLime);
    }
    SendMouse(bar, WM_LBUTTONDOWN, hx, hy, MK_LBUTTON);
    SendMouse(bar, WM_LBUTTONUP, hx, hy);
    TOptionSelectorWindow* w = bar->GetOptionWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetVisible());
    TControlSelectorPanel* panel = bar->GetOptionWindowPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetShowAddAndRemoveBtn());
    EXPECT_EQ(panel->GetTextAutoOptionMenu(), L"Add or Remove Buttons");
    // The hidden controls in layout order, a copy of the separator between
    // the groups (a hidden separator neither leads nor ends the list).
    ASSERT_EQ(panel->GetListedCount(), 4);
    EXPECT_EQ(panel->GetListedControl(0), a);
    EXPECT_EQ(panel->GetListedControl(1), b);
    EXPECT_NE(dynamic_cast<TAdvToolBarSeparator*>(panel->GetListedControl(2)), nullptr);
    EXPECT_EQ(panel->GetListedControl(3), c);
    EXPECT_EQ(a->GetParent(), panel);
    EXPECT_EQ(bar->GetToolBarControlCount(), 5);  // borrowed, still listed

    SaveLooks(w);

    bar->HideOptionWindow();
    EXPECT_FALSE(w->GetVisible());
    // Widening brings the borrowed controls home.
    bar->SetBounds(0, 0, 153, bar->GetHeight());
    EXPECT_EQ(Picture(bar), L"A B | C D");
    EXPECT_EQ(a->GetParent(), bar);
    EXPECT_EQ(c->GetParent(), bar);
}

// A grouped button going down on the toolbar raises its group's button that
// the option drop-down holds.
TEST_F(LayoutFixture, GroupReachesTheButtonInTheOptionDropDown) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    auto button = [&](int left) {
        auto* b = Create<TAdvToolBarButton>(Form->Form);
        b->SetLeft(left);
        b->SetParent(bar);
        b->SetGroupIndex(1);
        return b;
    };
    TAdvToolBarButton* x = button(10);
    TPanel* p = Block(bar, L"P", 40, 40);
    TAdvToolBarButton* y = button(90);
    y->SetDown(true);
    bar->MoveUpInRUList(p);
    bar->MoveUpInRUList(x);  // y is the least recently used
    bar->SetBounds(0, 0, 9 + x->GetWidth() + 40 + 14, bar->GetHeight());
    ASSERT_FALSE(bar->IsControlShown(y));
    bar->PrepareOptionWindow();
    ASSERT_EQ(y->GetParent(), bar->GetOptionWindowPanel());
    x->SetDown(true);
    EXPECT_TRUE(x->GetDown());
    EXPECT_FALSE(y->GetDown());
}

// The drop-down's entries for a layout and the controls the overflow hid: a
// separator passed before the first hidden control leads nothing and is
// never carried on between the first two entries.
TEST_F(LayoutFixture, OptionDropDownListsTheHiddenControlsWithSeparatorsOnlyBetweenGroups) {
    struct Case {
        const wchar_t* layout;  // blocks of 30 named by letter, "|" a separator
        const wchar_t* entries;
    };
    const Case cases[] = {
        {L"X | Y Z", L"Y Z"},
        {L"X Y | Z W", L"Y | Z W"},
        {L"X | Y | Z", L"Y | Z"},
        {L"X Y Z", L"Y Z"},
        {L"| | Y | X |", L"Y |"},  // X fits: kept, no separator left alone
    };
    int n = 0;
    for (const Case& k : cases) {
        TTestDockSite* site = MakeSite();
        TAdvToolBar* bar = MakeBar(site, (String(L"Bar") + IntToStr(n++)).c_str());
        TControl* x = Lay(bar, k.layout);
        bar->MoveUpInRUList(x);
        bar->SetBounds(0, 0, 9 + 30 + 10 + 14, bar->GetHeight());
        // Only X is kept; which separators hid with the rest is the
        // overflow's business.
        String picture = Picture(bar);
        bar->PrepareOptionWindow();
        TControlSelectorPanel* panel = bar->GetOptionWindowPanel();
        ASSERT_NE(panel, nullptr) << k.layout;
        String listed;
        for (int i = 0; i < panel->GetListedCount(); ++i) {
            TControl* c = panel->GetListedControl(i);
            listed += (listed.empty() ? L"" : L" ") +
                      (dynamic_cast<TAdvToolBarSeparator*>(c) ? String(L"|") : Names[c]);
        }
        EXPECT_EQ(listed, k.entries) << k.layout << L" hidden as " << picture;
        bar->HideOptionWindow();
        delete bar;
        delete site;
    }
}

// The hidden separators themselves go over to the drop-down between its
// entries, as hidden buttons do, and come home with the rest; a hidden
// separator that would lead the list stays out.
TEST_F(LayoutFixture, OptionDropDownLendsItsHiddenSeparatorsBetweenEntries) {
    struct Case {
        const wchar_t* layout;
        const wchar_t* entries;
    };
    const Case cases[] = {
        {L"X Y | Z |", L"Y | Z"},
        {L"X | Y | Z |", L"Y | Z"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout);
        TTestDockSite* site = MakeSite();
        TAdvToolBar* bar = MakeBar(site, (String(L"Lender") + IntToStr(n++)).c_str());
        std::vector<TAdvToolBarSeparator*> separators;
        TControl* x = Lay(bar, k.layout, &separators);
        bar->MoveUpInRUList(x);
        bar->SetBounds(0, 0, 9 + 30 + 10 + 14, bar->GetHeight());
        ASSERT_TRUE(bar->IsControlShown(x)) << Picture(bar);
        bar->PrepareOptionWindow();
        TControlSelectorPanel* panel = bar->GetOptionWindowPanel();
        ASSERT_NE(panel, nullptr);
        String listed;
        for (int i = 0; i < panel->GetListedCount(); ++i) {
            TControl* c = panel->GetListedControl(i);
            if (auto* s = dynamic_cast<TAdvToolBarSeparator*>(c)) {
                EXPECT_NE(std::find(separators.begin(), separators.end(), s), separators.end())
                    << "a copy, not the toolbar's own separator";
                EXPECT_EQ(s->GetParent(), panel);
                listed += listed.empty() ? L"|" : L" |";
            } else {
                listed += (listed.empty() ? L"" : L" ") + Names[c];
            }
        }
        EXPECT_EQ(listed, k.entries);
        bar->HideOptionWindow();
        // With room for all, every control is back on the toolbar.
        bar->SetBounds(0, 0, 400, bar->GetHeight());
        for (TAdvToolBarSeparator* s : separators) EXPECT_EQ(s->GetParent(), bar);
        EXPECT_EQ(bar->GetHiddenControlCount(), 0);
        delete bar;
        delete site;
    }
}

// Toolbar buttons lent to the drop-down stay their toolbar's: they draw its
// images and hot look, a click closes the drop-down and brings them home,
// and going down raises their group's button on the toolbar.
TEST_F(LayoutFixture, ToolBarButtonsInTheOptionDropDownKeepTheirToolBar) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    auto* images = Create<TImageList>(Form->Form);
    {
        TBitmap* red = Create<TBitmap>();
        red->SetPixelFormat(pf24bit);
        red->SetSize(16, 16);
        red->GetCanvas()->GetBrush()->SetColor(clRed);
        red->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        images->AddMasked(red, clFuchsia);
        Free(red);
    }
    bar->SetImages(images);
    bar->GetCurrentToolBarStyler()->GetButtonAppearance()->SetColorHot(clLime);
    bar->GetCurrentToolBarStyler()->GetButtonAppearance()->SetColorHotTo(clLime);
    auto button = [&](int left) {
        auto* b = Create<TAdvToolBarButton>(Form->Form);
        b->SetLeft(left);
        b->SetParent(bar);
        b->SetImageIndex(0);
        b->SetGroupIndex(1);
        return b;
    };
    TAdvToolBarButton* x = button(10);
    TPanel* p = Block(bar, L"P", 40, 40);
    TAdvToolBarButton* y = button(90);
    int clicks = 0;
    struct Counter {
        int* N;
        void Clicked(TObject*) { ++*N; }
    } counter{&clicks};
    y->OnClick = TNotifyEvent(&counter, &Counter::Clicked);
    x->SetDown(true);
    bar->MoveUpInRUList(p);
    bar->MoveUpInRUList(x);  // y is the least recently used
    bar->SetBounds(0, 0, 9 + x->GetWidth() + 40 + 14, bar->GetHeight());
    ASSERT_FALSE(bar->IsControlShown(y));
    bar->ShowOptionWindow(100, 100, true);
    ASSERT_NE(bar->GetOptionWindow(), nullptr);
    ASSERT_TRUE(bar->GetOptionWindow()->GetVisible());
    ASSERT_EQ(y->GetParent(), bar->GetOptionWindowPanel());
    EXPECT_EQ(y->GetAdvToolBar(), bar);
    {
        // Its image, in the middle of the button.
        auto bmp = RenderControl(y, clFuchsia);
        int red = 0;
        for (int yy = 0; yy < bmp->Height(); ++yy)
            for (int xx = 0; xx < bmp->Width(); ++xx) red += bmp->Pixel(xx, yy) == clRed;
        EXPECT_GE(red, 100);
    }
    y->SetHot(true);
    EXPECT_TRUE(y->GetHot());
    {
        auto bmp = RenderControl(y, clFuchsia);
        EXPECT_EQ(bmp->Pixel(2, bmp->Height() / 2), clLime);
    }
    y->SetHot(false);
    // Down in the drop-down: its partner on the toolbar comes up.
    y->SetDown(true);
    EXPECT_FALSE(x->GetDown());
    // A real click closes the drop-down and brings the button back.
    TOptionSelectorWindow* w = bar->GetOptionWindow();
    TControlSelectorPanel* panel = bar->GetOptionWindowPanel();
    int cx = y->GetLeft() + y->GetWidth() / 2, cy = y->GetTop() + y->GetHeight() / 2;
    SendMouse(panel, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
    SendMouse(panel, WM_LBUTTONUP, cx, cy);
    PumpPending();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w->GetVisible());
    EXPECT_EQ(y->GetParent(), bar);
    EXPECT_TRUE(bar->IsControlShown(y));
}

TEST_F(LayoutFixture, ClickOnAGlowButtonOfADockedToolBarClosesItsOptionDropDown) {
    TTestDockSite* site = MakeSite();
    TAdvToolBar* bar = MakeBar(site);
    bar->SetAutoOptionMenu(true);  // the drop-down shows its add-or-remove entry
    auto* glow = Create<TAdvGlowButton>(Form->Form);
    glow->SetBounds(10, 2, 30, 22);
    glow->SetParent(bar);
    PumpPending();
    bar->ShowOptionWindow(100, 100, true);
    ASSERT_NE(bar->GetOptionWindow(), nullptr);
    ASSERT_TRUE(bar->GetOptionWindow()->GetVisible());
    glow->Click();
    EXPECT_FALSE(bar->GetOptionWindow()->GetVisible());
}

TEST_F(LayoutFixture, GripStyleChangeReachesTheToolBarAndMovesItsControls) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    auto* styler = Create<TCustomAdvToolBarStyler>(Form->Form);
    bool parentStyler = bar->GetParentStyler();
    bar->SetToolBarStyler(styler);
    EXPECT_EQ(bar->GetParentStyler(), parentStyler);  // an explicit styler leaves ParentStyler alone
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), styler);
    TPanel* a = Block(bar, L"A", 30, 10);
    EXPECT_EQ(a->GetLeft(), 9);
    styler->SetDragGripStyle(dsNone);
    EXPECT_EQ(a->GetLeft(), 2);
    bar->SetToolBarStyler(nullptr);
    delete styler;
}

TEST_F(LayoutFixture, ParentStylerOnTakesTheDockPanelsStylerOverAnExplicitOne) {
    auto* site = Create<TAdvDockPanel>(Form->Form);
    site->SetParent(Form->Form);
    auto styler = [&] {
        auto* st = Create<TCustomAdvToolBarStyler>(Form->Form);
        return st;
    };
    TCustomAdvToolBarStyler* panelStyler = styler();
    TCustomAdvToolBarStyler* own = styler();
    site->SetToolBarStyler(panelStyler);
    TAdvToolBar* bar = MakeBar(site);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), panelStyler);
    bar->SetToolBarStyler(own);
    EXPECT_TRUE(bar->GetParentStyler());
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), panelStyler);
    // Switching ParentStyler starts from no styler: the internal one, until
    // a styler is set again, which then holds.
    bar->SetParentStyler(false);
    EXPECT_EQ(bar->GetToolBarStyler(), nullptr);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), panelStyler);
    bar->SetToolBarStyler(own);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), own);
    // Switched on again, the panel's styler is found anew.
    bar->SetParentStyler(true);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), panelStyler);
    bar->SetParentStyler(false);
    bar->SetToolBarStyler(own);
    // A styler that goes leaves the toolbar with its internal one.
    bar->SetParent(Form->Form);
    delete own;
    EXPECT_NE(bar->GetCurrentToolBarStyler(), own);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), nullptr);
}

// Another container that has a styler hands it down only as a dock panel
// the toolbar docked in: a site that docks the toolbar but is no dock panel,
// or a control that merely holds it, gives nothing.
TEST_F(LayoutFixture, OnlyTheLastDockPanelHandsItsStylerDown) {
    TTestDockSite* site = MakeSite();
    site->Styler = Create<TCustomAdvToolBarStyler>(Form->Form);
    TAdvToolBar* bar = MakeBar(site);
    bar->SetParentStyler(true);
    EXPECT_TRUE(bar->GetParentStyler());
    EXPECT_EQ(bar->GetToolBarStyler(), nullptr);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), site->Styler);
    // Docked once, floating or held anywhere, the panel's styler stays.
    auto* panel = Create<TAdvDockPanel>(Form->Form);
    panel->SetParent(Form->Form);
    panel->SetToolBarStyler(Create<TCustomAdvToolBarStyler>(Form->Form));
    bar->SetParent(panel);
    bar->SetParent(site);
    bar->SetParentStyler(true);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), panel->GetToolBarStyler());
}

// Switching ParentStyler on again, or setting no styler, resolves anew and
// gives the controls the styler's look even when the styler stayed: a look
// a glow button was given by hand goes.
TEST_F(LayoutFixture, ParentStylerOnAgainAndNoStylerRestyleTheControls) {
    auto* panel = Create<TAdvDockPanel>(Form->Form);
    panel->SetParent(Form->Form);
    auto* styler = Create<TCustomAdvToolBarStyler>(Form->Form);
    styler->GetGlowButtonAppearance()->SetColor(clLime);
    panel->SetToolBarStyler(styler);
    TAdvToolBar* bar = MakeBar(panel);
    auto* glow = Create<TAdvGlowButton>(Form->Form);
    glow->SetParent(bar);
    ASSERT_EQ(bar->GetCurrentToolBarStyler(), styler);
    ASSERT_EQ(glow->GetAppearance()->GetColor(), clLime);
    const std::function<void()> again[] = {[&] { bar->SetParentStyler(true); },
                                           [&] { bar->SetToolBarStyler(nullptr); }};
    for (const auto& restyle : again) {
        glow->GetAppearance()->SetColor(clRed);
        restyle();
        EXPECT_EQ(bar->GetCurrentToolBarStyler(), styler);
        EXPECT_EQ(glow->GetAppearance()->GetColor(), clLime);
    }
}

// With ParentStyler on, ToolBarStyler is the styler the container hands
// down, also over one set by hand; taken off onto a plain parent, the toolbar
// switches ParentStyler off and starts again from no styler.
TEST_F(LayoutFixture, WithParentStylerTheToolBarStylerIsTheOneHandedDown) {
    auto* site = Create<TAdvDockPanel>(Form->Form);
    site->SetParent(Form->Form);
    auto* panelStyler = Create<TCustomAdvToolBarStyler>(Form->Form);
    auto* own = Create<TCustomAdvToolBarStyler>(Form->Form);
    site->SetToolBarStyler(panelStyler);
    TAdvToolBar* bar = MakeBar(site);
    EXPECT_EQ(bar->GetToolBarStyler(), panelStyler);
    bar->SetToolBarStyler(own);
    EXPECT_EQ(bar->GetToolBarStyler(), panelStyler);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), panelStyler);
    bar->SetParent(Form->Form);
    EXPECT_FALSE(bar->GetParentStyler());
    EXPECT_EQ(bar->GetToolBarStyler(), nullptr);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), panelStyler);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), own);
    // The styler it let go of no longer reaches it.
    bar->SetColor(clFuchsia);
    panelStyler->GetColor()->SetColor(clLime);
    EXPECT_EQ(bar->GetColor(), clFuchsia);
}

TEST_F(LayoutFixture, LargerImagesMakeTheToolBarThickerAndTheRightHandleWidthActs) {
    auto images = [&](int size) {
        auto* list = Create<TImageList>(Form->Form);
        list->SetWidth(size);
        list->SetHeight(size);
        TBitmap* bmp = Create<TBitmap>();
        bmp->SetPixelFormat(pf24bit);
        bmp->SetSize(size, size);
        bmp->GetCanvas()->GetBrush()->SetColor(clRed);
        bmp->GetCanvas()->FillRect(TRect(0, 0, size, size));
        list->AddMasked(bmp, clFuchsia);
        Free(bmp);
        return list;
    };
    TImageList* small = images(16);
    TImageList* large = images(24);
    // A ribbon group as a toolbar anywhere else: thicker by the images'
    // difference, its buttons' shades made from the new images.
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 60, 400, 120);
    for (TWinControl* parent : {static_cast<TWinControl*>(Form->Form), static_cast<TWinControl*>(page)}) {
        SCOPED_TRACE(parent == page ? "ribbon group" : "on a form");
        TAdvToolBar* bar = MakeBar(parent, parent == page ? L"Group" : L"Bar");
        bar->SetImages(small);
        auto* b = Create<TAdvToolBarButton>(Form->Form);
        b->SetImageIndex(0);
        b->SetLeft(10);
        b->SetParent(bar);
        bar->ArrangeControls();
        b->GenerateShade();
        ASSERT_EQ(b->GetGlyphShade()->GetWidth(), 16);
        int thin = bar->GetHeight(), length = bar->GetWidth();
        bar->SetImages(large);
        EXPECT_EQ(bar->GetHeight(), thin + 8);
        EXPECT_EQ(b->GetHeight(), thin + 8 - 4);
        EXPECT_EQ(b->GetGlyphShade()->GetWidth(), 24);
        bar->SetImages(small);
        EXPECT_EQ(b->GetGlyphShade()->GetWidth(), 16);
        if (parent == page) continue;
        // The right handle's end area: 14 pixels with the handle, 4 without.
        bar->SetShowRightHandle(false);
        EXPECT_EQ(bar->GetWidth(), length - 10);
    }
}

TEST_F(LayoutFixture, RibbonGroupFadesInOnHoverAndOutOnLeaveOnItsTimer) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 400, 100);
    TAdvToolBar* group = MakeBar(page);
    group->SetBounds(10, 10, 120, 80);
    auto* styler = Create<TCustomAdvToolBarStyler>(Form->Form);
    styler->GetColorHot()->SetColor(clYellow);
    group->SetToolBarStyler(styler);
    PumpPending();
    SendMouse(group, WM_MOUSEMOVE, 60, 40);
    EXPECT_TRUE(group->GetHoverFading());
    DWORD start = GetTickCount();
    EXPECT_TRUE(PumpAppUntil([&] { return !group->GetHoverFading(); }));
    EXPECT_EQ(group->GetStepHover(), 100);
    // Six ticks of GlowSpeed at least (0 to past 100 by 20).
    EXPECT_GE(GetTickCount() - start + 20, static_cast<DWORD>(5 * GlowSpeed));
    SetCursorPos(5, 5);
    group->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(group->GetHoverFading());
    EXPECT_TRUE(PumpAppUntil([&] { return !group->GetHoverFading(); }));
    EXPECT_EQ(group->GetStepHover(), 0);

    // Without a hot colour the fade stops on its first tick.
    styler->GetColorHot()->SetColor(clNone);
    TPoint over = group->ClientToScreen(TPoint(60, 40));
    SetCursorPos(over.X, over.Y);
    group->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(group->GetHoverFading());
    EXPECT_TRUE(PumpAppUntil([&] { return !group->GetHoverFading(); }));
    EXPECT_EQ(group->GetStepHover(), 20);
}

TEST_F(LayoutFixture, CaptionOptionIndicatorFadesAndItsClickReportsThePointBelowTheToolBar) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    bar->SetShowRightHandle(false);
    bar->SetShowCaption(true);
    bar->SetAutoSize(false);
    bar->SetBounds(20, 30, 200, 60);
    struct Clicks {
        int count = 0;
        TPoint client, screen;
        void Option(TObject*, TPoint c, TPoint s) {
            ++count;
            client = c;
            screen = s;
        }
    } clicks;
    bar->OnOptionClick = TOptionEvent(&clicks, &Clicks::Option);
    PumpPending();
    TRect r = bar->GetCaptionOptionIndicatorRect();
    ASSERT_GE(r.Left, 0);
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    SendMouse(bar, WM_MOUSEMOVE, x, y);
    EXPECT_TRUE(bar->GetCapOptIndicatorHot());
    EXPECT_TRUE(bar->GetOptionFading());
    EXPECT_TRUE(PumpAppUntil([&] { return !bar->GetOptionFading(); }));
    // A fade that ended above stays past its end.
    EXPECT_EQ(bar->GetOptionStepHover(), 120);
    SendMouse(bar, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    EXPECT_TRUE(bar->GetCapOptIndicatorDown());
    // Released, the indicator stays down until its fade has passed 0.
    SendMouse(bar, WM_LBUTTONUP, x, y);
    EXPECT_TRUE(bar->GetCapOptIndicatorDown());
    EXPECT_TRUE(PumpAppUntil([&] { return !bar->GetCapOptIndicatorDown(); }));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.client, TPoint(20 + 200 - 12, 30 + 60 + 1));
    EXPECT_EQ(clicks.screen, Form->Form->ClientToScreen(clicks.client));
    // Left, it stays hot until it has faded out.
    SendMouse(bar, WM_MOUSEMOVE, 5, 50);
    EXPECT_TRUE(bar->GetCapOptIndicatorHot());
    EXPECT_TRUE(PumpAppUntil([&] { return !bar->GetOptionFading(); }));
    EXPECT_FALSE(bar->GetCapOptIndicatorHot());
    EXPECT_EQ(bar->GetOptionStepHover(), -20);
}

TEST_F(LayoutFixture, ListOperationsAndTheUpdateBracket) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    TPanel* a = Block(bar, L"A", 30, 10);
    Block(bar, L"B", 30, 40);
    EXPECT_EQ(bar->AddToolBarControl(a), -1);  // already a child
    EXPECT_EQ(bar->AddToolBarControl(nullptr), -1);
    auto* first = Create<TPanel>(Form->Form);
    first->SetBounds(200, 2, 20, 22);
    EXPECT_EQ(bar->InsertToolBarControl(0, first), 0);
    EXPECT_EQ(bar->GetToolBarControls(0), first);
    EXPECT_EQ(first->GetLeft(), 9);
    EXPECT_EQ(a->GetLeft(), 29);
    bar->MoveToolBarControl(0, 7);  // outside: ignored
    EXPECT_EQ(bar->GetToolBarControls(0), first);
    EXPECT_EQ(bar->GetToolBarControls(5), nullptr);

    // Nothing is laid out inside the bracket; the end lays out at once.
    bar->BeginUpdate();
    bar->BeginUpdate();
    bar->MoveToolBarControl(0, 2);
    bar->EndUpdate();
    EXPECT_EQ(first->GetLeft(), 9);
    bar->EndUpdate();
    EXPECT_EQ(bar->GetToolBarControls(2), first);
    EXPECT_EQ(first->GetLeft(), 69);

    // A bracket opened while shown closes while hidden: shown again, the
    // toolbar lays out and paints as before.
    bar->BeginUpdate();
    bar->SetVisible(false);
    bar->EndUpdate();
    bar->SetVisible(true);
    bar->MoveToolBarControl(2, 0);
    EXPECT_EQ(first->GetLeft(), 9);
    EXPECT_TRUE(IsWindowVisible(bar->GetHandle()));
    auto painted = RenderControl(bar, clFuchsia);
    EXPECT_NE(painted->Pixel(bar->GetWidth() / 2, bar->GetHeight() - 3), clFuchsia);
}

// A ribbon group is as long as its last column reaches plus the room of its
// option indicator; a long caption does not widen it.
TEST_F(LayoutFixture, RibbonGroupLengthIsItsLastColumnAndTheIndicator) {
    struct Case {
        bool handle;
        const wchar_t* caption;
        int indicator;
    };
    const Case cases[] = {
        {true, L"Run", 14},
        {false, L"Run", 4},
        {true, L"A caption far longer than the one button below it", 14},
        {false, L"A caption far longer than the one button below it", 4},
    };
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 480, 100);
    int n = 0;
    for (const Case& c : cases) {
        TAdvToolBar* group = MakeBar(page, (String(L"Group") + IntToStr(n++)).c_str());
        group->SetShowRightHandle(c.handle);
        group->SetShowCaption(true);
        group->SetCaption(c.caption);
        group->SetHeight(90);
        auto* b = Create<TAdvGlowButton>(Form->Form);
        b->SetBounds(0, 2, 30, 22);
        b->SetParent(group);
        group->ArrangeControls();
        EXPECT_EQ(group->GetWidth(), b->GetLeft() + b->GetWidth() + c.indicator) << c.caption << " " << c.handle;
        delete group;
    }
}

// A styler switch measures the buttons again with the new styler's caption
// font; a captioned group with hand-placed controls keeps its caption band
// free of aligned children; the toolbar paints double-buffered.
TEST_F(LayoutFixture, StylerSwitchMeasuresButtonsAgainAndTheCaptionBandStaysFree) {
    TAdvToolBar* bar = MakeBar(Form->Form);
    EXPECT_TRUE(bar->GetDoubleBuffered());
    auto* b = Create<TAdvToolBarButton>(Form->Form);
    b->SetCaption(L"Run the script");
    b->SetShowCaption(true);
    b->SetParent(bar);
    const int narrow = b->GetWidth();
    auto* big = Create<TCustomAdvToolBarStyler>(Form->Form);
    big->GetButtonAppearance()->GetCaptionFont()->SetSize(20);
    bar->SetToolBarStyler(big);
    EXPECT_GT(b->GetWidth(), narrow);

    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 400, 100);
    TAdvToolBar* group = MakeBar(page, L"Group");
    group->SetShowCaption(true);
    group->SetCaption(L"Edit");
    group->SetAutoPositionControls(false);
    group->SetBounds(3, 3, 150, 90);
    auto* fill = Create<TPanel>(Form->Form);
    fill->SetParent(group);
    fill->SetAlign(alClient);
    EXPECT_EQ(fill->GetBoundsRect(), group->GetControlsRect());
    EXPECT_NE(fill->GetHeight(), group->GetClientHeight());
}

// A ribbon group whose controls are placed by hand is not sized by them.
TEST_F(LayoutFixture, ARibbonGroupPlacedByHandStopsSizingItself) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 400, 100);
    TAdvToolBar* group = MakeBar(page);
    ASSERT_TRUE(group->GetAutoSize());
    group->SetAutoPositionControls(false);
    EXPECT_FALSE(group->GetAutoSize());
}

TEST_F(LayoutFixture, DisabledControlOfARibbonGroupShowsItsHint) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 400, 100);
    TAdvToolBar* group = MakeBar(page);
    group->SetBounds(10, 10, 120, 80);
    auto* b = Create<TAdvToolBarButton>(Form->Form);
    b->SetBounds(20, 10, 40, 30);
    b->SetParent(group);
    b->SetHint(L"Runs the script");
    b->SetShowHint(true);
    b->SetEnabled(false);
    PumpPending();
    SendMouse(group, WM_MOUSEMOVE, b->GetLeft() + 5, b->GetTop() + 5);
    THintInfo info;
    info.HintControl = group;
    info.CursorPos = TPoint(b->GetLeft() + 5, b->GetTop() + 5);
    group->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"Runs the script");
    EXPECT_EQ(info.HintControl, b);
}

// The group lets go of a control its hint no longer points at, but not of
// one that still watches the group: a container on the group, owned
// elsewhere and moved away after the pointer left it, hears when the group
// goes.
TEST_F(LayoutFixture, AControlTheHintLeftStillHearsWhenItsGroupGoes) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 400, 100);
    TAdvToolBar* group = MakeBar(page);
    group->SetBounds(10, 10, 160, 80);
    auto* box = Create<TAdvToolBarContainer>(nullptr);
    box->SetParent(group);
    box->SetAdvToolBar(group);
    box->SetBounds(20, 4, 100, 30);
    PumpPending();
    SendMouse(group, WM_MOUSEMOVE, box->GetLeft() + 5, box->GetTop() + 5);
    SendMouse(group, WM_MOUSEMOVE, 1, 1);
    box->SetParent(Form->Form);
    delete group;
    EXPECT_EQ(box->GetAdvToolBar(), nullptr);
    delete box;
}

// Drives the keyboard menu mode from a timer: each tick records the hot
// button and posts the next key; after the last key the mode must have ended.
struct KeyScript {
    TAdvToolBar* Bar = nullptr;
    std::vector<WPARAM> Keys;
    std::vector<String> Hot;
    size_t Next = 0;
    int Ticks = 0;
    void Tick(TObject*) {
        if (++Ticks > 200) Bar->CancelMenu();  // a bound, should the keys go astray
        if (!Bar->GetInMenuLoop()) return;
        if (Next > Hot.size()) return;  // a key is on its way
        TAdvCustomToolBarButton* hot = Bar->GetHotButton();
        Hot.push_back(hot ? hot->GetCaption() : L"");
        if (Next < Keys.size()) PostMessageW(Bar->GetHandle(), WM_KEYDOWN, Keys[Next++], 0);
    }
};

TEST_F(LayoutFixture, MenuBarKeyboardModeStepsOverButtonsThatCannotBeSelected) {
    auto* menu = Create<TMainMenu>(Form->Form);
    const wchar_t* captions[] = {L"&File", L"&Edit", L"&View", L"&Help"};
    for (const wchar_t* c : captions) {
        auto* item = Create<TMenuItem>(Form->Form);
        item->SetCaption(c);
        menu->GetItems()->Add(item);
    }
    menu->GetItems()->GetItem(1)->SetEnabled(false);
    TAdvToolBar* bar = MakeBar(Form->Form);
    bar->SetMenu(menu);
    ASSERT_EQ(bar->GetToolBarControlCount(), 4);
    PumpPending();

    KeyScript script;
    script.Bar = bar;
    script.Keys = {VK_RIGHT, VK_LEFT, VK_LEFT, VK_RIGHT, VK_ESCAPE};
    auto* timer = Create<TTimer>(Form->Form);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(&script, &KeyScript::Tick));
    timer->SetEnabled(true);
    // F10 (a key menu without a key) opens the mode on the first button.
    bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
    timer->SetEnabled(false);
    EXPECT_FALSE(bar->GetInMenuLoop());
    EXPECT_EQ(bar->GetHotButton(), nullptr);
    // Edit is disabled: Right from File goes to View; Left wraps to Help.
    std::vector<String> expected = {L"&File", L"&View", L"&File", L"&Help", L"&File"};
    EXPECT_EQ(script.Hot, expected);
    EXPECT_LT(script.Ticks, 200);
}


// A ribbon page whose pager has colour tones set (while On), and which
// records what its groups' glow buttons ask of it by keyboard.
class TTonesPage : public TTestPage {
public:
    using TTestPage::TTestPage;
    ~TTonesPage() override { delete Glow; }
    TToolBarAppearance* PageTonesToolBarAppearance() override { return On ? &Look : nullptr; }
    const TColorTones* PageColorTones() override { return On ? &Tones : nullptr; }
    TGlowButtonAppearance* PageTonesGlowButtonAppearance() override { return On ? Glow : nullptr; }
    bool PageToolBarShortCutShowing() override { return KeyTips; }
    void PageHideToolBarShortCutHints() override {
        KeyTips = false;
        Calls += L"leave ";
    }
    String PageAppendShortCutChar(wchar_t Ch) override {
        Calls += String(L"type-") + Ch + L" ";
        return String(1, Ch);
    }
    void PageShowTabShortCutHints() override { Calls += L"tabs "; }
    void PageHideFloatingRibbon() override { Calls += L"hide-floating "; }
    bool PageFocusPager() override {
        Calls += L"focus-pager ";
        return true;
    }
    void PageToolBarsByLeft(TList* List) override {
        for (TAdvToolBar* g : Groups) List->Add(g);
    }
    // The page lines its groups up this high, as a ribbon's page does.
    int32_t PageGroupHeight() override { return GroupHeight; }
    int GroupHeight = 90;
    // The page's list of groups, moved as the ribbon's page moves it: an
    // index outside the list is ignored.
    int ToolBarIndexOf(TAdvCustomToolBar* ToolBar) override {
        auto it = std::find(Groups.begin(), Groups.end(), ToolBar);
        return it == Groups.end() ? -1 : static_cast<int>(it - Groups.begin());
    }
    void MoveToolBarTo(TAdvCustomToolBar* ToolBar, int NewIndex) override {
        int at = ToolBarIndexOf(ToolBar), n = static_cast<int>(Groups.size());
        if (at < 0 || NewIndex < 0 || NewIndex >= n) return;
        TAdvToolBar* g = Groups[static_cast<size_t>(at)];
        Groups.erase(Groups.begin() + at);
        Groups.insert(Groups.begin() + NewIndex, g);
        ++Moves;
    }
    int Moves = 0;
    bool On = false;
    bool KeyTips = false;
    String Calls;
    std::vector<TAdvToolBar*> Groups;
    TToolBarAppearance Look;
    TColorTones Tones{};
    TGlowButtonAppearance* Glow = new TGlowButtonAppearance();
};

struct GroupFixture : LayoutFixture {
    void SetUp() override {
        LayoutFixture::SetUp();
        Page = Create<TTonesPage>(Form->Form);
        Page->SetParent(Form->Form);
        Page->SetBounds(0, 0, 480, 100);
        MakeMetroTones(true, 0x00C07030, Page->Tones);
        Page->Glow->SetColor(0x00102030);
        SavedGlowSpeed = GlowSpeed;
    }
    // Toning a glow button stops every fade in the process; later tests fade.
    void TearDown() override {
        GlowSpeed = SavedGlowSpeed;
        LayoutFixture::TearDown();
    }
    int SavedGlowSpeed = 0;
    TAdvToolBar* Group(const wchar_t* Name) {
        TAdvToolBar* g = MakeBar(Page, Name);
        g->SetBounds(3 + 160 * static_cast<int>(Page->Groups.size()), 3, 150, Page->GroupHeight);
        Page->Groups.push_back(g);
        return g;
    }
    TAdvGlowButton* Glow(TAdvToolBar* Group, int Left, int Top = 2, int Height = 60) {
        auto* b = Create<TAdvGlowButton>(Form->Form);
        b->SetBounds(Left, Top, 40, Height);
        b->SetParent(Group);
        return b;
    }
    TTonesPage* Page = nullptr;
};

TEST_F(GroupFixture, ColourTonesReachTheGroupsButtonsAndClearingGivesTheStylersLookBack) {
    TAdvToolBar* group = Group(L"Edit");
    TAdvGlowButton* run = Glow(group, 10);
    TGlowButtonAppearance* styled = group->GetCurrentToolBarStyler()->GetGlowButtonAppearance();
    styled->SetColor(0x00E0E0E0);
    styled->SetColorHot(0x0040E0E0);
    const TColorTones& tones = Page->Tones;
    ASSERT_NE(styled->GetColor(), tones.Background.BrushColor);

    // Without tones set on the pager nothing changes.
    group->ApplyColorTones();
    EXPECT_EQ(run->GetAppearance()->GetColor(), 0x00E0E0E0);

    Page->On = true;
    group->ApplyColorTones();
    EXPECT_EQ(run->GetAppearance()->GetColor(), tones.Background.BrushColor);
    EXPECT_EQ(run->GetAppearance()->GetColorHot(), tones.Hover.BrushColor);
    EXPECT_EQ(run->GetAppearance()->GetColorDown(), tones.Selected.BrushColor);
    EXPECT_EQ(run->GetAppearance()->GetColorTo(), clNone);
    // The face shows the tone: the middle of the button on a memory bitmap.
    auto face = RenderControl(run, clFuchsia);
    EXPECT_EQ(face->Pixel(20, 30), tones.Background.BrushColor);

    // A button joining while the tones are set takes them at once.
    TAdvGlowButton* late = Glow(group, 60);
    EXPECT_EQ(late->GetAppearance()->GetColor(), tones.Background.BrushColor);
    EXPECT_EQ(late->GetAppearance()->GetBorderColorHot(), tones.Hover.BorderColor);

    Page->On = false;
    group->ResetColorTones();
    for (TAdvGlowButton* b : {run, late}) {
        EXPECT_EQ(b->GetAppearance()->GetColor(), 0x00E0E0E0);
        EXPECT_EQ(b->GetAppearance()->GetColorHot(), 0x0040E0E0);
    }
    TAdvGlowButton* after = Glow(group, 110);
    EXPECT_EQ(after->GetAppearance()->GetColor(), 0x00E0E0E0);
}

TEST_F(GroupFixture, ACompactGroupsButtonAndItsClonesButtonsFollowTheTones) {
    TAdvToolBar* group = Group(L"Clipboard");
    group->SetCompactCaption(L"Clipboard");
    TAdvGlowButton* cut = Glow(group, 10);
    TCustomAdvToolBarStyler* styler = group->GetCurrentToolBarStyler();
    styler->GetCompactGlowButtonAppearance()->SetColor(0x00A0B0C0);
    styler->GetCompactGlowButtonAppearance()->SetColorTo(0x00A0A0A0);
    Page->On = true;
    SwitchCompact(group, true);
    TAdvGlowButton* button = CompactButtonOf(group);
    ASSERT_NE(button, nullptr);
    // The compact button: the pager's glow colour, no gradients, the group's height.
    EXPECT_EQ(button->GetAppearance()->GetColor(), 0x00102030);
    EXPECT_EQ(button->GetAppearance()->GetColorTo(), clNone);
    EXPECT_EQ(button->GetAppearance()->GetColorMirrorCheckedTo(), clNone);
    EXPECT_EQ(button->GetHeight(), group->GetHeight());
    // The button moved to the clone in the compact window and kept the tones there.
    EXPECT_NE(cut->GetParent(), group);
    EXPECT_EQ(cut->GetAppearance()->GetColor(), Page->Tones.Background.BrushColor);
    // On the clone it still sizes itself to the group's rows.
    EXPECT_EQ(cut->FOnSetButtonSize.Data(), static_cast<void*>(group));

    Page->On = false;
    group->ResetColorTones();
    EXPECT_EQ(button->GetAppearance()->GetColor(), 0x00A0B0C0);
    EXPECT_EQ(button->GetAppearance()->GetColorTo(), 0x00A0A0A0);
    // Unfolded while the tones are off: the button comes back with the styler's look.
    SwitchCompact(group, false);
    EXPECT_EQ(cut->GetParent(), group);
    EXPECT_EQ(cut->GetAppearance()->GetColor(), styler->GetGlowButtonAppearance()->GetColor());
}

TEST_F(GroupFixture, AGroupFoldedByProgramStaysFoldedUntilUnfoldedByProgram) {
    TAdvToolBar* group = Group(L"Clipboard");
    Glow(group, 10);
    group->SetCompactCaption(L"Clip");
    group->SetCompactShortCutHint(L"ZC");
    struct Query {
        int asked = 0;
        void Ask(TObject*, bool& CanClose) {
            ++asked;
            CanClose = false;
        }
    } query;
    group->SetOnCompactCloseQuery(TCloseQueryEvent(&query, &Query::Ask));
    group->SetCompact(true);
    ASSERT_TRUE(group->IsCompact());
    EXPECT_FALSE(CanAutoCompact(group));
    TAdvGlowButton* button = CompactButtonOf(group);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetShortCutHint(), L"ZC");
    EXPECT_EQ(button->GetCaption(), L"Clip");
    group->SetCompactCaption(L"Clipboard");
    EXPECT_EQ(button->GetCaption(), L"Clipboard");
    // The window stays open on deactivation while the query refuses.
    EXPECT_FALSE(CompactWindowOf(group)->CanHideOnDeActivate());
    EXPECT_EQ(query.asked, 1);
    // The page's fitting cannot unfold it; the program can.
    SwitchCompact(group, false);
    EXPECT_TRUE(group->IsCompact());
    group->SetCompact(false);
    EXPECT_FALSE(group->IsCompact());
    EXPECT_TRUE(CanAutoCompact(group));
    EXPECT_EQ(CompactWindowOf(group), nullptr);
}

// A group whose page leaves its height to it sizes itself to its controls:
// as long as its last column plus the pop-up indicator where the handle
// counts, that long at most and at least the minimum length or that length,
// and as thick as its tallest control plus 4 (26 at least) and its caption.
TEST_F(LayoutFixture, RibbonGroupSizesItselfToItsControlsWhereThePageLeavesItsHeight) {
    struct Case {
        bool caption, popup, handle;
        int controlHeight;
        int width, height;
    };
    const Case cases[] = {
        {true, true, true, 22, 2 + 30 + 14, 26 + 16},
        {false, true, false, 40, 2 + 30 + 4, 44},
        {true, false, true, 40, 2 + 30, 44 + 16},
        {false, false, false, 10, 2 + 30, 26},
    };
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 480, 150);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        TAdvToolBar* group = MakeBar(page, (String(L"Group") + IntToStr(n++)).c_str());
        group->SetShowRightHandle(c.handle);
        group->SetShowPopupIndicator(c.popup);
        group->SetShowCaption(c.caption);
        auto* p = Create<TPanel>(Form->Form);
        p->SetBounds(0, 2, 30, c.controlHeight);
        p->SetParent(group);
        group->ArrangeControls();
        EXPECT_EQ(group->GetWidth(), c.width);
        EXPECT_EQ(group->GetHeight(), c.height);
        EXPECT_EQ(group->GetMaxLength(), c.width);
        EXPECT_EQ(group->GetConstraints()->GetMinWidth(), std::min(group->GetMinLength(), c.width));
        EXPECT_EQ(group->GetConstraints()->GetMaxWidth(), c.width);
        EXPECT_EQ(group->GetConstraints()->GetMaxHeight(), 0);
        delete group;
    }
}

// A large auto-sized glow button takes its height from the group's row, so
// it counts for the group's thickness with the height it measures: laid out
// again and again, group and button keep their sizes.
TEST_F(LayoutFixture, RibbonGroupAndItsLargeButtonKeepTheirHeightsLayoutAfterLayout) {
    auto* page = Create<TTestPage>(Form->Form);
    page->SetParent(Form->Form);
    page->SetBounds(0, 0, 480, 150);
    TAdvToolBar* group = MakeBar(page, L"Group");
    group->SetShowCaption(true);
    auto* b = Create<TAdvGlowButton>(Form->Form);
    b->SetCaption(L"Run");
    b->SetAutoSize(true);
    b->SetMarginVert(15);  // it measures taller than the thinnest group
    b->SetBounds(0, 2, 60, 50);
    b->SetParent(group);
    ASSERT_EQ(b->GetButtonSizeState(), bsLarge);
    // The button sizes itself as it first paints.
    PumpPending();
    int w = 0, h = 0;
    b->GetButtonSize(bsLarge, w, h);
    ASSERT_GT(h + 4, 26);
    const int height = h + 4 + group->GetCaptionHeight();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "layout " << i);
        group->ArrangeControls();
        EXPECT_EQ(group->GetHeight(), height);
        EXPECT_EQ(b->GetHeight(), height - group->GetCaptionHeight() - 5);
    }
}

// The group places its controls and leaves their sizes alone: a small glow
// button keeps a height it took after joining (the column stacks by it) and
// a control taller than the band above the caption keeps its height.
TEST_F(GroupFixture, RibbonGroupPlacesItsControlsWithoutSizingThem) {
    TAdvToolBar* group = Group(L"Edit");
    group->SetShowCaption(true);
    group->SetCaptionPosition(AdvToolBar::cpBottom);
    auto small = [&](int Left) {
        auto* b = Create<TAdvGlowButton>(Form->Form);
        b->SetButtonSizeState(bsLabel);
        b->SetBounds(Left, 2, 40, 22);
        b->SetParent(group);
        return b;
    };
    TAdvGlowButton* first = small(0);
    TAdvGlowButton* second = small(50);
    auto* tall = Create<TPanel>(Form->Form);
    tall->SetBounds(100, 2, 30, 100);
    tall->SetParent(group);
    first->SetHeight(30);
    group->ArrangeControls();
    EXPECT_EQ(first->GetBoundsRect(), TRect(2, 2, 42, 32));
    EXPECT_EQ(second->GetBoundsRect(), TRect(2, 32, 42, 54));
    EXPECT_EQ(tall->GetBoundsRect(), TRect(42, 2, 72, 102));
    // The page's height holds for the group, whatever its controls ask.
    EXPECT_EQ(group->GetHeight(), Page->GroupHeight);
}

// A page that lines its groups up gives each its height: the group keeps it,
// and its large auto-sized glow buttons take the row's height from it, the
// group's height less its caption height less 5, with or without a caption.
TEST_F(GroupFixture, LargeButtonsFollowTheHeightThePageGivesTheirGroup) {
    for (bool caption : {true, false}) {
        SCOPED_TRACE(testing::Message() << "caption " << caption);
        TAdvToolBar* group = Group(L"Run");
        group->SetShowCaption(caption);
        auto* b = Create<TAdvGlowButton>(Form->Form);
        b->SetCaption(L"Run");
        b->SetAutoSize(true);
        b->SetBounds(0, 2, 60, 50);
        b->SetParent(group);
        Page->GroupHeight = 80;
        group->SetBounds(group->GetLeft(), group->GetTop(), group->GetWidth(), 80);
        group->ArrangeControls();
        group->ArrangeControls();
        EXPECT_EQ(group->GetHeight(), 80);
        EXPECT_EQ(b->GetHeight(), 80 - group->GetCaptionHeight() - 5);
        Page->GroupHeight = 90;
        delete group;
        Page->Groups.pop_back();
    }
}

// A hidden group measures no length; shown again, it measures its controls
// again rather than keep a length the page would pass over.
TEST_F(GroupFixture, AGroupShownAgainTakesItsLengthBack) {
    TAdvToolBar* group = Group(L"Run");
    Glow(group, 10);
    group->ArrangeControls();
    const int width = group->GetWidth();
    ASSERT_GT(width, 0);
    group->SetVisible(false);
    group->ArrangeControls();
    EXPECT_EQ(group->GetWidth(), 0);
    group->SetVisible(true);
    EXPECT_EQ(group->GetWidth(), width);
}

// A group follows its controls at run time, on its page and as the clone of
// a folded group in its window: a button made visible takes its place
// beside the others, and a button grown wider pushes its neighbours on; the
// group grows by as much.
TEST_F(GroupFixture, AGroupFollowsAButtonShownOrWidenedAtRunTime) {
    struct Row {
        bool inWindow, show;  // show: the hidden middle button shows; else the first grows to 212
    };
    const Row rows[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "in window " << row.inWindow << ", show " << row.show);
        TAdvToolBar* group = Group(L"Edit");
        TAdvGlowButton* a = Glow(group, 10);
        TAdvGlowButton* b = Glow(group, 60);
        TAdvGlowButton* c = Glow(group, 110);
        TAdvCustomToolBar* host = group;
        if (row.inWindow) {
            group->SetCompact(true);
            ASSERT_NE(CompactWindowOf(group), nullptr);
            host = CompactWindowOf(group)->GetAdvToolBar();
            ASSERT_EQ(a->GetParent(), host);
            // The clone lays itself out as the group did, as it does once
            // dropped down.
            host->SetAutoPositionControls(true);
            host->SetAutoSize(true);
        }
        if (row.show) b->SetVisible(false);
        host->ArrangeControls();
        const int width = host->GetWidth();
        ASSERT_EQ(c->GetLeft(), row.show ? a->GetLeft() + a->GetWidth() : b->GetLeft() + b->GetWidth());
        if (row.show)
            b->SetVisible(true);
        else
            a->SetWidth(212);
        EXPECT_EQ(b->GetLeft(), a->GetLeft() + a->GetWidth());
        EXPECT_EQ(b->GetTop(), a->GetTop());
        EXPECT_EQ(c->GetLeft(), b->GetLeft() + b->GetWidth());
        EXPECT_EQ(host->GetWidth(), width + (row.show ? 40 : 212 - 40));
        if (row.inWindow) group->SetCompact(false);
        delete group;
        Page->Groups.pop_back();
    }
}

// A control joining a group at run time goes where its Left puts it among
// the others: before the first one whose Left is not below its own; one at
// Left 0 or Top 0 (placed nowhere yet) goes last.
TEST_F(GroupFixture, AControlJoiningAGroupTakesThePlaceItsLeftGivesIt) {
    struct Row {
        int left, top;
        int index;  // in the control list, of three
    };
    const Row rows[] = {{5, 2, 1}, {1, 2, 0}, {0, 2, 2}, {5, 0, 2}, {300, 2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "left " << row.left << ", top " << row.top);
        TAdvToolBar* group = Group(L"Edit");
        TAdvGlowButton* a = Glow(group, 10);
        TAdvGlowButton* b = Glow(group, 60);
        ASSERT_EQ(a->GetLeft(), 2);
        TAdvGlowButton* joined = Glow(group, row.left, row.top);
        ASSERT_EQ(group->GetToolBarControlCount(), 3);
        EXPECT_EQ(group->GetToolBarControls(row.index), joined);
        // Laid out in that order.
        std::vector<TControl*> order = {a, b};
        order.insert(order.begin() + row.index, joined);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(order[static_cast<size_t>(i)]->GetLeft(), 2 + 40 * i) << i;
        delete group;
        Page->Groups.pop_back();
    }
}

// A control that leaves or joins a group from a resize handler while the
// group sizes itself leaves or joins its list: only the group's own moving
// of its controls between parents is no change to the list.
TEST_F(GroupFixture, AControlMovedByAHandlerWhileTheGroupSizesItselfLeavesOrJoinsItsList) {
    struct Mover {
        TControl* Control = nullptr;
        TWinControl* To = nullptr;
        void Resized(TObject*) {
            if (!Control) return;
            TControl* c = Control;
            Control = nullptr;
            c->SetParent(To);
        }
    };
    for (bool joining : {false, true}) {
        SCOPED_TRACE(joining ? "joining" : "leaving");
        TAdvToolBar* group = Group(L"Edit");
        TAdvGlowButton* a = Glow(group, 10);
        auto* other = Create<TAdvGlowButton>(Form->Form);
        other->SetBounds(200, 2, 40, 60);
        if (joining)
            other->SetParent(Form->Form);
        else
            other->SetParent(group);
        const int before = group->GetToolBarControlCount();
        Mover mover{other, joining ? static_cast<TWinControl*>(group) : Form->Form};
        group->OnResize = TNotifyEvent(&mover, &Mover::Resized);
        // A wide button makes the group grow.
        TAdvGlowButton* wide = Glow(group, 300);
        wide->SetWidth(120);
        group->OnResize = TNotifyEvent();
        ASSERT_EQ(mover.Control, nullptr) << "the group did not size itself";
        EXPECT_EQ(group->GetToolBarControlCount(), before + (joining ? 2 : 0));
        bool listed = false;
        for (int i = 0; i < group->GetToolBarControlCount(); ++i)
            listed = listed || group->GetToolBarControls(i) == other;
        EXPECT_EQ(listed, joining);
        EXPECT_EQ(group->GetToolBarControls(0), a);
        delete other;
        delete group;
        Page->Groups.pop_back();
    }
}

// A folded group's clone sizing itself in the compact window takes the
// height of the group it stands for.
TEST_F(GroupFixture, ACompactGroupsCloneTakesItsGroupsHeight) {
    TAdvToolBar* group = Group(L"Clipboard");
    Glow(group, 10);
    group->SetCompact(true);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_NE(w, nullptr);
    TAdvCustomToolBar* clone = w->GetAdvToolBar();
    ASSERT_NE(clone, nullptr);
    group->SetBounds(group->GetLeft(), group->GetTop(), group->GetWidth(), 70);
    clone->SetAutoSize(true);
    clone->ArrangeControls();
    EXPECT_EQ(clone->GetHeight(), 70);
    group->SetCompact(false);
}

TEST_F(GroupFixture, HideOnEmptyGroupTakesNoLengthWithoutVisibleControls) {
    struct Row {
        bool hideOnEmpty;
        int visible;  // how many of two buttons stay visible
        bool zero;
    };
    const Row rows[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}, {false, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hideOnEmpty << " " << row.visible);
        TAdvToolBar* group = Group(L"");
        EXPECT_FALSE(group->GetHideOnEmpty());
        group->SetHideOnEmpty(row.hideOnEmpty);
        TAdvGlowButton* a = Glow(group, 10);
        TAdvGlowButton* b = Glow(group, 60);
        a->SetVisible(row.visible > 0);
        b->SetVisible(row.visible > 1);
        group->ArrangeControls();
        EXPECT_EQ(group->GetWidth() == 0, row.zero);
        // A control showing again gives the group its length back.
        a->SetVisible(true);
        EXPECT_GT(group->GetWidth(), 0);
        delete group;
        Page->Groups.pop_back();
    }
}

// Button rows are measured only on a page that a pager (or its floating
// ribbon) holds: a toolbar anywhere else keeps none, so its key tips never
// take a row's place.
TEST_F(LayoutFixture, ButtonRowsAreMeasuredOnlyOnAPagersPage) {
    auto* inPager = Create<TTestPage>(Form->Form);
    auto* loose = Create<TTestPage>(Form->Form);
    loose->InPager = false;
    for (TTestPage* page : {inPager, loose}) {
        page->SetParent(Form->Form);
        page->SetBounds(0, 0, 400, 100);
    }
    for (TWinControl* parent : {static_cast<TWinControl*>(inPager), static_cast<TWinControl*>(loose),
                                static_cast<TWinControl*>(Form->Form)}) {
        TAdvToolBar* bar = MakeBar(parent, parent == inPager ? L"Group" : L"Other");
        bar->SetAutoPositionControls(false);
        bar->SetBounds(0, 0, 100, 80);
        for (int top : {2, 24}) {
            auto* b = Create<TAdvGlowButton>(Form->Form);
            b->SetBounds(4, top, 40, 20);
            b->SetParent(bar);
        }
        bar->UpdateButtonRows();
        EXPECT_EQ(bar->GetButtonRow(0), parent == inPager ? 2 : -100);
        EXPECT_EQ(bar->GetButtonRow(1), parent == inPager ? 24 : -100);
        delete bar;
    }
}

TEST_F(GroupFixture, GlowButtonsJoiningAGroupGetItsRowHeightAndKeyTipPlaces) {
    TAdvToolBar* group = Group(L"Run");
    group->SetShowCaption(true);
    group->SetAutoPositionControls(false);
    // Three rows of small buttons and one large one that spans them.
    TAdvGlowButton* large = Glow(group, 4, 2, 70);
    TAdvGlowButton* top = Glow(group, 50, 2, 22);
    TAdvGlowButton* middle = Glow(group, 50, 24, 22);
    TAdvGlowButton* bottom = Glow(group, 50, 47, 22);
    group->UpdateButtonRows();
    EXPECT_EQ(group->GetButtonRow(0), 2);
    EXPECT_EQ(group->GetButtonRow(1), 24);
    EXPECT_EQ(group->GetButtonRow(2), 47);
    struct Case {
        TAdvGlowButton* button;
        TShortCutHintPos given, placed;
    };
    const Case cases[] = {{large, shpAuto, shpBottom},     {top, shpAuto, shpTopLeft},
                          {middle, shpAuto, shpLeft},      {bottom, shpAuto, shpBottomLeft},
                          {middle, shpRight, shpRight}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.button->FOnGetShortCutHintPos);
        TShortCutHintPos pos = c.given;
        c.button->FOnGetShortCutHintPos(c.button, c.button->GetButtonSizeState(), pos);
        EXPECT_EQ(pos, c.placed);
    }
    // Two rows: above the first, below the second.
    bottom->SetVisible(false);
    middle->SetTop(40);
    group->UpdateButtonRows();
    TShortCutHintPos pos = shpAuto;
    top->FOnGetShortCutHintPos(top, bsLabel, pos);
    EXPECT_EQ(pos, shpAboveTopLeft);
    pos = shpAuto;
    middle->FOnGetShortCutHintPos(middle, bsLabel, pos);
    EXPECT_EQ(pos, shpBelowBottomLeft);

    // A large button asks for the band above the caption: height - caption - 5.
    group->SetAutoPositionControls(true);
    large->SetButtonSizeState(bsLarge);
    int w = 40, h = 10;
    large->FOnSetButtonSize(large, w, h);
    EXPECT_EQ(h, group->GetHeight() - group->GetCaptionHeight() - 5);
    h = 10;
    top->SetButtonSizeState(bsLabel);
    top->FOnSetButtonSize(top, w, h);
    EXPECT_EQ(h, 10);

    // A button that leaves keeps no hook into the group.
    TAdvToolBar* other = MakeBar(Form->Form, L"Plain");
    top->SetParent(other);
    EXPECT_FALSE(top->FOnGetShortCutHintPos);
    EXPECT_FALSE(top->FOnSetButtonSize);
    EXPECT_FALSE(top->FOnInternalKeyDown);
}

TEST_F(GroupFixture, KeysOnAGroupsButtonsDriveTheKeyTipsAndMoveBetweenGroups) {
    TAdvToolBar* first = Group(L"First");
    TAdvToolBar* second = Group(L"Second");
    TAdvGlowButton* a1 = Glow(first, 10);
    TAdvGlowButton* a2 = Glow(first, 60);
    TAdvGlowButton* b1 = Glow(second, 10);
    TAdvGlowButton* b2 = Glow(second, 60);
    Form->Raise();
    PumpPending();
    auto key = [](TAdvGlowButton* b, uint16_t vk) { SendMessageW(b->GetHandle(), WM_KEYDOWN, vk, 0); };
    a1->SetFocus();
    ASSERT_EQ(GetFocus(), a1->GetHandle());
    key(a1, VK_RIGHT);
    EXPECT_EQ(GetFocus(), a2->GetHandle());
    key(a2, VK_RIGHT);  // the last of its group: on to the next group's first
    EXPECT_EQ(GetFocus(), b1->GetHandle());
    key(b1, VK_LEFT);  // the first of its group: back to the previous group's last
    EXPECT_EQ(GetFocus(), a2->GetHandle());
    key(a1, VK_LEFT);  // the first of the first group: round to the last group's last
    EXPECT_EQ(GetFocus(), b2->GetHandle());

    // With the groups' key tips showing, a letter or keypad digit is typed;
    // Escape leaves to the tab key tips and gives the pager the focus.
    Page->KeyTips = true;
    key(b2, 'K');
    key(b2, VK_NUMPAD7);
    key(b2, VK_ESCAPE);
    EXPECT_EQ(Page->Calls, L"type-K type-7 leave hide-floating focus-pager tabs ");
    Page->Calls.clear();
    Page->KeyTips = true;
    key(b2, VK_UP);
    EXPECT_EQ(Page->Calls, L"leave focus-pager ");
}

}  // namespace

// An index beyond either end of the page's list puts the group there, and
// its tab order follows its place.
TEST_F(GroupFixture, ToolBarIndexOutsideThePagesListClampsToItsEnds) {
    TAdvToolBar* a = Group(L"A");
    TAdvToolBar* b = Group(L"B");
    TAdvToolBar* c = Group(L"C");
    a->SetToolBarIndex(99);
    EXPECT_EQ(Page->Groups, (std::vector<TAdvToolBar*>{b, c, a}));
    EXPECT_EQ(a->GetToolBarIndex(), 2);
    EXPECT_EQ(a->GetTabOrder(), 2);
    c->SetToolBarIndex(-5);
    EXPECT_EQ(Page->Groups, (std::vector<TAdvToolBar*>{c, b, a}));
    EXPECT_EQ(c->GetTabOrder(), 0);
    // Its own index again moves nothing but still sets the tab order.
    int moves = Page->Moves;
    b->SetToolBarIndex(1);
    EXPECT_EQ(Page->Moves, moves);
    EXPECT_EQ(b->GetTabOrder(), 1);
}

// The option drop-down a group's right handle makes is a child window of the
// group but never one of its controls: the group keeps its count, and
// folding it takes only its own controls into the clone.
TEST_F(GroupFixture, TheRightHandlesDropDownIsNoneOfTheGroupsControls) {
    TAdvToolBar* group = Group(L"Edit");
    TAdvGlowButton* one = Glow(group, 10);
    TAdvGlowButton* two = Glow(group, 60);
    ASSERT_EQ(group->GetToolBarControlCount(), 2);
    group->RightHandleClick();
    ASSERT_NE(group->GetOptionWindow(), nullptr);
    EXPECT_EQ(group->GetOptionWindow()->GetParent(), group);
    EXPECT_EQ(group->GetToolBarControlCount(), 2);
    group->SetCompact(true);
    ASSERT_TRUE(group->IsCompact());
    TAdvCustomToolBar* clone = CompactWindowOf(group)->GetAdvToolBar();
    ASSERT_NE(clone, nullptr);
    std::vector<TControl*> moved;
    for (int i = 0; i < clone->GetToolBarControlCount(); ++i) moved.push_back(clone->GetToolBarControls(i));
    EXPECT_EQ(moved, (std::vector<TControl*>{one, two}));
    EXPECT_EQ(group->GetOptionWindow()->GetParent(), group);
    group->SetCompact(false);
    EXPECT_EQ(group->GetToolBarControlCount(), 2);
}

// A control of a folded group lies on the clone in the group's pop-up: its
// office tip goes below the clone, as it went below the group on the ribbon.
TEST_F(GroupFixture, OfficeTipsOfAFoldedGroupGoBelowTheClone) {
    TAdvToolBar* group = Group(L"Clipboard");
    TAdvGlowButton* button = Glow(group, 10);
    group->SetCompact(true);
    ASSERT_TRUE(group->IsCompact());
    TAdvCustomToolBar* clone = CompactWindowOf(group)->GetAdvToolBar();
    ASSERT_EQ(button->GetParent(), clone);
    TPoint p(-1, -1);
    ASSERT_TRUE(TAdvOfficeHintWindow::TipPosition(button, p));
    EXPECT_EQ(p, clone->ClientToScreen(TPoint(button->GetLeft(), clone->GetTop() + clone->GetHeight() + 4)));
    group->SetCompact(false);
}

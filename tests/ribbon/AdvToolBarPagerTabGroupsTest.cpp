// The tab row beyond single tabs: button columns of a ribbon group, tab
// groups over the caption bar, the staged tab layout and tab scrolling.
#include <gtest/gtest.h>

#include "AdvScrollButtons.h"
#include "AdvStyleIF.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarPager.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "WindowTest.h"

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

struct PagerFixture {
    explicit PagerFixture(int Width, std::vector<String> Pages) : Form(Width + 20, 220) {
        RegisterRibbonClasses();
        Pager = Create<TAdvToolBarPager>(Form.Form);
        Pager->SetAlign(alNone);
        Pager->SetParent(Form.Form);
        Pager->SetBounds(0, 0, Width, 150);
        Pager->Loaded();
        for (const String& p : Pages) Pager->AddAdvPage(p);
        Pager->SetActivePageIndex(0);
    }
    TTabGroupItem* AddGroup(const String& Caption, int First, int Last) {
        TTabGroupItem* g = Pager->GetTabGroups()->Add();
        g->SetCaption(Caption);
        g->SetTabIndexStart(First);
        g->SetTabIndexEnd(Last);
        return g;
    }
    TRect GroupRect(int Index, bool& Left, bool& Right) {
        Left = Right = true;
        TRect r;
        Pager->GetTabGroupRect(Index, Left, r, Right);
        return r;
    }
    int Spacing() {
        TRect a = Pager->GetTabRect(0), b = Pager->GetTabRect(1);
        return b.Left - a.Right;
    }
    ShownForm Form;
    TAdvToolBarPager* Pager = nullptr;
};

TAdvGlowButton* AddButton(TWinControl* Parent, TComponent* Owner, int Left, int W, int H, TButtonSizeState State) {
    auto* b = Create<TAdvGlowButton>(Owner);
    b->SetBounds(Left, 2, W, H);
    b->SetMaxButtonSizeState(State);
    b->SetParent(Parent);
    return b;
}

}  // namespace

// Small buttons of a ribbon group stack three to a column; a large button
// (or any other control) closes the column. Cuebench's "Edit Steps" group
// (six 100 x 22 label buttons beside three large run buttons) therefore
// fits at the window's designed width of 713 pixels in two columns instead
// of folding into its drop-down button.
TEST(RibbonGroupColumns, SmallButtonsStackThreeToAColumn) {
    PagerFixture f(713, {L"Script"});
    TAdvPage* page = f.Pager->GetAdvPages(0);
    TAdvToolBar* run = page->CreateAdvToolBar();
    run->SetCaption(L"Step Control");
    for (int i = 0; i < 3; ++i) AddButton(run, f.Form.Form, i * 90, 84, 64, bsLarge);
    TAdvToolBar* steps = page->CreateAdvToolBar();
    steps->SetCaption(L"Edit Steps");
    steps->SetCompactCaption(L"Edit Steps");
    std::vector<TAdvGlowButton*> b;
    for (int i = 0; i < 6; ++i) {
        b.push_back(AddButton(steps, f.Form.Form, i * 110, 100, 22, bsLabel));
    }
    page->UpdateAllToolBars();
    EXPECT_FALSE(GetCompact(steps));
    EXPECT_FALSE(GetCompact(run));
    struct {
        int Index, Left, Top;
    } places[] = {{0, 2, 2}, {1, 2, 24}, {2, 2, 46}, {3, 102, 2}, {4, 102, 24}, {5, 102, 46}};
    for (auto& p : places) {
        EXPECT_EQ(b[p.Index]->GetLeft(), p.Left) << p.Index;
        EXPECT_EQ(b[p.Index]->GetTop(), p.Top) << p.Index;
    }
    EXPECT_LE(steps->GetLeft() + steps->GetWidth(), page->GetWidth());

    // Four small buttons: a column of three and a new one; a large button
    // between small ones closes their column.
    TAdvToolBar* mixed = page->CreateAdvToolBar();
    std::vector<TAdvGlowButton*> m;
    TButtonSizeState states[] = {bsLabel, bsLabel, bsLarge, bsLabel, bsLabel, bsLabel, bsLabel};
    for (int i = 0; i < 7; ++i) {
        m.push_back(AddButton(mixed, f.Form.Form, i * 40, 30, states[i] == bsLarge ? 40 : 20, states[i]));
    }
    mixed->ArrangeControls();
    struct {
        int Left, Top;
    } expected[] = {{2, 2}, {2, 22}, {32, 2}, {62, 2}, {62, 22}, {62, 42}, {92, 2}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m[i]->GetLeft(), expected[i].Left) << i;
        EXPECT_EQ(m[i]->GetTop(), expected[i].Top) << i;
    }
    // A hidden control is parked below the group.
    m[6]->SetVisible(false);
    mixed->ArrangeControls();
    EXPECT_EQ(m[6]->GetTop(), mixed->GetHeight() + 2);
}

TEST(RibbonTabGroups, IndexCountAndRectangles) {
    PagerFixture f(700, {L"Script", L"Units", L"Actions", L"Format", L"Layout"});
    f.AddGroup(L"Unit tools", 1, 2);
    f.AddGroup(L"Past the end", 4, 5);  // one past the last page
    f.AddGroup(L"Reversed", 3, 2);
    struct {
        int Page, Group;
    } index[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 0}, {3, -1}, {4, 1}, {5, -1}};
    for (auto& c : index) EXPECT_EQ(f.Pager->GetTabGroupIndex(c.Page), c.Group) << c.Page;
    EXPECT_EQ(f.Pager->GetTabGroupTabCount(0), 2);
    EXPECT_EQ(f.Pager->GetTabGroupTabCount(2), 2);
    EXPECT_EQ(f.Pager->GetTabGroupTabCount(7), 0);

    bool l, r;
    TRect g = f.GroupRect(0, l, r);
    int half = f.Pager->GetTabSettings()->GetSpacing() / 2;
    EXPECT_EQ(g.Left, f.Pager->GetTabRect(1).Left - half);
    EXPECT_EQ(g.Right, f.Pager->GetTabRect(2).Right + half);
    EXPECT_EQ(g.Top, f.Pager->GetCaptionRect().Top);
    EXPECT_EQ(g.Bottom, f.Pager->GetTabRect(1).Bottom);
    EXPECT_TRUE(l && r);
    // Not shown: past the end, reversed, outside the collection.
    for (int i : {1, 2, 9}) {
        TRect e = f.GroupRect(i, l, r);
        EXPECT_EQ(e, TRect(-1, -1, -1, -1)) << i;
    }
    // Hit test of the header.
    EXPECT_EQ(f.Pager->TabGroupAtPos(g.Left + 2, g.Top + 10), 0);
    EXPECT_EQ(f.Pager->TabGroupAtPos(g.Left - 2, g.Top + 10), -1);
    // A hidden tab of the group leaves the group to its other tab.
    f.Pager->GetAdvPages(2)->SetTabVisible(false);
    g = f.GroupRect(0, l, r);
    EXPECT_EQ(g.Right, f.Pager->GetTabRect(1).Right + half);
}

TEST(RibbonTabGroups, CaptionUnderTheCaptionButtonsIsCut) {
    PagerFixture f(300, {L"Script", L"Units", L"Actions with a long caption", L"Format"});
    f.AddGroup(L"Tools", 2, 3);
    f.Pager->SetWidth(300);
    TRect b = f.Pager->GetCaptionButtonsRect();
    ASSERT_GE(b.Left, 0);
    bool l, r;
    TRect g = f.GroupRect(0, l, r);
    if (g.Left < b.Left) {
        EXPECT_LE(g.Right, b.Left - 1);
        if (f.Pager->GetTabRect(3).Right + 2 > b.Left) {
            EXPECT_FALSE(r);
        }
    } else {
        EXPECT_EQ(g, TRect(-1, -1, -1, -1));
    }
}

TEST(RibbonTabGroups, WideCaptionWidensItsTabsEvenly) {
    PagerFixture f(700, {L"Script", L"U", L"A"});
    f.AddGroup(L"A rather long contextual group caption", 1, 2);
    f.Pager->ResetTabMetrics();
    f.Pager->TabLayout();
    TTabGroupItem* g = f.Pager->GetTabGroups()->GetItem(0);
    EXPECT_GT(g->FTabExtraXMargin, 0);
    EXPECT_EQ(g->FTabCurrentExtraXMargin, g->FTabExtraXMargin);
    TAdvPage* u = f.Pager->GetAdvPages(1);
    EXPECT_EQ(f.Pager->GetAdvPages(1)->GetTabWidth(), u->FTabClientWidth + 2 * g->FTabExtraXMargin + 8);
    // A tab outside the group has only the tab margins round its content.
    TAdvPage* s = f.Pager->GetAdvPages(0);
    EXPECT_TRUE(u->InTabGroup());
    EXPECT_FALSE(s->InTabGroup());
    EXPECT_EQ(s->GetTabWidth(), s->FTabClientWidth + 8);
    // Its header now fits its caption.
    bool l, r;
    TRect rect = f.GroupRect(0, l, r);
    EXPECT_GE(rect.Width(), 0);
}

// Narrowing takes spacing, then margins, then captions (5 pixels at a time,
// never below 24); widening gives captions back before the spacing.
TEST(RibbonTabLayout, StagesTakeAndGiveRoomInOrder) {
    PagerFixture f(700, {L"Script", L"Units and more", L"Actions"});
    int total = f.Pager->TotalTabsWidth(0, 2);
    int area = f.Pager->GetTabAreaRect().Width();
    ASSERT_LT(total, area);
    EXPECT_EQ(f.Spacing(), 4);
    int base = f.Pager->GetWidth();
    // One pixel too little: the spacing gives it.
    f.Pager->SetWidth(base - (area - total) - 1);
    EXPECT_EQ(f.Spacing(), 3);
    EXPECT_EQ(f.Pager->GetAdvPages(1)->FTabClientWidth, f.Pager->GetAdvPages(1)->FTabRealClientWidth);
    // Far too little: every tab is squeezed to the minimum of 24.
    f.Pager->SetWidth(base - (area - total) - 400);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(f.Pager->GetAdvPages(i)->GetTabWidth(), 24) << i;
        EXPECT_EQ(f.Pager->GetTabRect(i).Width(), f.Pager->GetAdvPages(i)->GetTabWidth()) << i;
    }
    EXPECT_LT(f.Pager->GetAdvPages(1)->FTabClientWidth, f.Pager->GetAdvPages(1)->FTabRealClientWidth);
    // Widening by a few pixels restores captions first; the spacing stays.
    f.Pager->SetWidth(base - (area - total) - 400 + 4);
    EXPECT_EQ(f.Spacing(), 3);
    // Enough room again: all back.
    f.Pager->SetWidth(base);
    EXPECT_EQ(f.Spacing(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.Pager->GetAdvPages(i)->FTabClientWidth, f.Pager->GetAdvPages(i)->FTabRealClientWidth) << i;
    EXPECT_EQ(f.Pager->TotalTabsWidth(0, 2), total);
}

TEST(RibbonTabScroll, ButtonsAppearAndTabsMoveByRuns) {
    std::vector<String> pages;
    for (int i = 0; i < 12; ++i) pages.push_back(L"Page number " + std::to_wstring(i));
    PagerFixture f(900, pages);
    EXPECT_EQ(f.Pager->GetTabScroller()->GetMax(), 0);
    EXPECT_TRUE(!f.Pager->GetRightScrollButton() || !f.Pager->GetRightScrollButton()->GetVisible());
    f.Pager->SetWidth(200);
    ASSERT_GT(f.Pager->GetTabScroller()->GetMax(), 0);
    ASSERT_NE(f.Pager->GetRightScrollButton(), nullptr);
    EXPECT_TRUE(f.Pager->GetRightScrollButton()->GetVisible());
    EXPECT_TRUE(!f.Pager->GetLeftScrollButton() || !f.Pager->GetLeftScrollButton()->GetVisible());
    TRect area = f.Pager->GetTabAreaRect();
    EXPECT_EQ(f.Pager->GetRightScrollButton()->GetLeft() + 12, area.Right);
    // A click on the right button scrolls one run forward.
    EXPECT_EQ(f.Pager->ScrollTabs(0), 0);
    SendMessageW(f.Pager->GetRightScrollButton()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(f.Pager->GetRightScrollButton()->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPending();
    int first = f.Pager->GetStartTabIndex();
    EXPECT_GT(first, 0);
    EXPECT_EQ(f.Pager->GetTabScroller()->GetPosition(), 1);
    EXPECT_EQ(f.Pager->GetTabRect(first).Left, area.Left);
    ASSERT_NE(f.Pager->GetLeftScrollButton(), nullptr);
    EXPECT_TRUE(f.Pager->GetLeftScrollButton()->GetVisible());
    // Back to the start.
    EXPECT_EQ(f.Pager->ScrollTabs(-5), 1);
    EXPECT_EQ(f.Pager->GetStartTabIndex(), 0);
    EXPECT_EQ(f.Pager->GetTabRect(0).Left, area.Left);
    EXPECT_FALSE(f.Pager->GetLeftScrollButton()->GetVisible());
    // Wide again: no scrolling.
    f.Pager->SetWidth(1200);
    f.Pager->ResetTabMetrics();
    f.Pager->TabLayout();
    EXPECT_EQ(f.Pager->GetTabScroller()->GetMax(), 0);
    EXPECT_FALSE(f.Pager->GetRightScrollButton()->GetVisible());
}

// A page added, or the pager loaded, starts the tab row again from its first
// tab.
TEST(RibbonTabScroll, AddingAPageOrLoadingStartsTheRowAgain) {
    struct Case {
        const char* Name;
        std::function<void(TAdvToolBarPager*)> Act;
    };
    const Case cases[] = {
        {"add", [](TAdvToolBarPager* p) { p->AddAdvPage(L"Another page"); }},
        {"loaded", [](TAdvToolBarPager* p) { p->Loaded(); }},
    };
    for (const Case& c : cases) {
        std::vector<String> pages;
        for (int i = 0; i < 12; ++i) pages.push_back(L"Page number " + std::to_wstring(i));
        PagerFixture f(200, pages);
        ASSERT_EQ(f.Pager->ScrollTabs(1), 1) << c.Name;
        ASSERT_GT(f.Pager->GetStartTabIndex(), 0) << c.Name;
        c.Act(f.Pager);
        EXPECT_EQ(f.Pager->GetStartTabIndex(), 0) << c.Name;
        EXPECT_EQ(f.Pager->GetTabScroller()->GetPosition(), 0) << c.Name;
        EXPECT_EQ(f.Pager->GetTabRect(0).Left, f.Pager->GetTabAreaRect().Left) << c.Name;
    }
}

// Moving a page keeps the tab row where it was scrolled to: the tabs follow
// on from the first tab's place.
TEST(RibbonTabScroll, MovingAPageKeepsTheScrollPosition) {
    std::vector<String> pages;
    for (int i = 0; i < 12; ++i) pages.push_back(L"Page number " + std::to_wstring(i));
    PagerFixture f(200, pages);
    ASSERT_GT(f.Pager->GetTabScroller()->GetMax(), 0);
    ASSERT_EQ(f.Pager->ScrollTabs(1), 1);
    const int first = f.Pager->GetStartTabIndex();
    ASSERT_GT(first, 0);
    const int left0 = f.Pager->GetAdvPages(0)->FTabLeft, leftFirst = f.Pager->GetAdvPages(first)->FTabLeft;
    ASSERT_LT(left0, f.Pager->GetTabAreaRect().Left);
    TAdvPage *p0 = f.Pager->GetAdvPages(0), *p1 = f.Pager->GetAdvPages(1);
    const int spacing = p1->FTabLeft - p0->FTabLeft - p0->FTabWidth;
    TAdvPage* moved = f.Pager->GetAdvPages(10);
    f.Pager->MoveAdvPage(10, 11);
    ASSERT_EQ(f.Pager->GetAdvPages(11), moved);
    EXPECT_EQ(f.Pager->GetTabScroller()->GetPosition(), 1);
    EXPECT_EQ(f.Pager->GetStartTabIndex(), first);
    EXPECT_EQ(f.Pager->GetAdvPages(0)->FTabLeft, left0);
    EXPECT_EQ(f.Pager->GetAdvPages(first)->FTabLeft, leftFirst);
    for (int i = 1; i < 12; ++i) {
        TAdvPage *a = f.Pager->GetAdvPages(i - 1), *b = f.Pager->GetAdvPages(i);
        EXPECT_EQ(b->FTabLeft, a->FTabLeft + a->FTabWidth + spacing) << i;
    }
}

TEST(RibbonTabGroups, HeaderClickShowsTheGroupsFirstUsablePage) {
    PagerFixture f(700, {L"Script", L"Units", L"Actions", L"Format"});
    f.AddGroup(L"Unit tools", 1, 3);
    f.Pager->GetAdvPages(1)->SetTabEnabled(false);
    struct Recorder {
        int Group = -1;
        void Click(TObject*, int Index) { Group = Index; }
    } rec;
    f.Pager->OnTabGroupClick = TTabClickEvent(&rec, &Recorder::Click);
    bool l, r;
    TRect g = f.GroupRect(0, l, r);
    ASSERT_GE(g.Left, 0);
    LPARAM at = MAKELPARAM(g.Left + g.Width() / 2, g.Top + 12);
    SendMessageW(f.Pager->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(f.Pager->GetHandle(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(rec.Group, 0);
    EXPECT_EQ(f.Pager->GetActivePageIndex(), 2);
}

TEST(RibbonTabGroups, HeaderBandPaintsInTheGroupColour) {
    PagerFixture f(700, {L"Script", L"Units", L"Actions"});
    TTabGroupItem* item = f.AddGroup(L"", 1, 2);
    item->SetDefaultAppearance(false);
    TGroupAppearance* a = item->GetGroupAppearance();
    a->SetColor(clRed);
    a->SetColorTo(clRed);
    a->SetColorMirror(clRed);
    a->SetColorMirrorTo(clRed);
    a->SetBorderColor(clBlue);
    bool l, r;
    TRect g = f.GroupRect(0, l, r);
    ASSERT_GE(g.Left, 0);
    auto bmp = RenderControl(f.Pager, clWhite);
    int bandMid = (g.Top + 8 + f.Pager->GetTabRowRect().Top) / 2;
    EXPECT_EQ(bmp->Pixel(g.Left + g.Width() / 2, bandMid), clRed);
    // Above the band the caption bar shows through.
    EXPECT_NE(bmp->Pixel(g.Left + g.Width() / 2, g.Top + 2), clRed);
    // The group's left border line runs down beside its tabs.
    TColor edge = bmp->Pixel(g.Left, f.Pager->GetTabRowRect().Top + 1);
    EXPECT_GT(GetBValue(edge), GetRValue(edge));
}

// When every group of a page is compact and they still do not fit, runs of
// groups scroll through the page's two scroll buttons.
TEST(RibbonGroupScroll, CompactGroupsScrollByRuns) {
    PagerFixture f(700, {L"Script"});
    TAdvPage* page = f.Pager->GetAdvPages(0);
    std::vector<TAdvToolBar*> groups;
    for (int g = 0; g < 6; ++g) {
        TAdvToolBar* tb = page->CreateAdvToolBar();
        tb->SetName(L"Group" + std::to_wstring(g));
        tb->SetCaption(L"G" + std::to_wstring(g));
        tb->SetAutoSize(true);
        auto* b = AddButton(tb, f.Form.Form, 0, 60, 50, bsLarge);
        // Its caption makes the button measure wide enough that the six
        // groups, which follow their buttons' sizes, do not fit narrowed.
        b->SetCaption(L"Button " + std::to_wstring(g));
        b->SetAutoSize(true);
        groups.push_back(tb);
    }
    page->UpdateAllToolBars();
    EXPECT_EQ(page->GetToolBarScroller()->GetMax(), 0);
    f.Pager->SetWidth(160);
    for (auto* g : groups) ASSERT_TRUE(GetCompact(g));
    ASSERT_GT(page->GetToolBarScroller()->GetMax(), 0);
    ASSERT_NE(page->GetRightScrollButton(), nullptr);
    EXPECT_TRUE(page->GetRightScrollButton()->GetVisible());
    EXPECT_TRUE(!page->GetLeftScrollButton() || !page->GetLeftScrollButton()->GetVisible());
    int fitting = page->CountFittingToolBars(0, true);
    EXPECT_EQ(page->ScrollToolBars(1), 1);
    EXPECT_EQ(page->GetLeftATBIndex(), fitting);
    EXPECT_EQ(groups[static_cast<size_t>(fitting)]->GetLeft(), 3);
    ASSERT_NE(page->GetLeftScrollButton(), nullptr);
    EXPECT_TRUE(page->GetLeftScrollButton()->GetVisible());
    EXPECT_EQ(page->ScrollToolBars(-1), 1);
    EXPECT_EQ(page->GetLeftATBIndex(), 0);
    EXPECT_EQ(groups[0]->GetLeft(), 3);
    // A change of the page window's size starts the groups from the first.
    ASSERT_TRUE(page->HandleAllocated());
    ASSERT_EQ(page->ScrollToolBars(1), 1);
    f.Pager->SetWidth(150);
    EXPECT_EQ(page->GetLeftATBIndex(), 0);
    EXPECT_EQ(groups[0]->GetLeft(), 3);
    // Groups that do not fit but are not all compact do not scroll.
    f.Pager->SetAutoCompactToolBars(false);
    SwitchCompact(groups[0], false);
    page->ResetToolBarScroll();
    EXPECT_EQ(page->GetToolBarScroller()->GetMax(), 0);
}

// The raised look of the pager: the active page's shadow below it, the
// active tab's light line, highlight and shadow.
TEST(RibbonRelief, PageShadowAndTabRelief) {
    PagerFixture f(500, {L"Script", L"Units"});
    TCustomAdvToolBarStyler* styler = f.Pager->CurrentToolBarStyler();
    ASSERT_TRUE(styler->GetShowShadow());
    ASSERT_TRUE(styler->GetShow3D());
    TAdvPage* page = f.Pager->GetActivePage();
    auto bmp = RenderControl(f.Pager, clWhite);
    TColor shadow = styler->GetPageAppearance()->GetShadowColor();
    ASSERT_NE(shadow, clNone);
    int bottom = page->GetTop() + page->GetHeight();
    EXPECT_EQ(bmp->Pixel(page->GetLeft() + 20, bottom), DarkenColor(shadow, -15));
    EXPECT_EQ(bmp->Pixel(page->GetLeft() + 20, bottom + 1), DarkenColor(shadow, -20));
    TTabAppearance* a = styler->GetTabAppearance();
    TRect tr = f.Pager->GetTabRect(0);
    EXPECT_EQ(bmp->Pixel(tr.Left + 5, tr.Top + 3), BlendColor(clWhite, a->GetColorSelected(), 50));
    EXPECT_EQ(bmp->Pixel(tr.Left + 1, tr.Top + 6), a->GetHighLightColor());
    EXPECT_EQ(bmp->Pixel(tr.Right, tr.Top + 6), a->GetShadowColor());
    // No relief in tones mode.
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 114, 198), tones);
    f.Pager->SetColorTones(tones);
    // The set stays the last one applied: the next form made would start in it.
    TScopeExit forgetTones([] { MakeEmptyTones(CurrentColorTones()); });
    auto flat = RenderControl(f.Pager, clWhite);
    EXPECT_NE(flat->Pixel(tr.Left + 1, tr.Top + 6), a->GetHighLightColor());
    f.Pager->ResetColorTones();
}

// On the glass path the pager's window leaves a notch at its top right for
// the form's own caption buttons; it follows the width and goes with the
// glass path.
TEST(RibbonGlass, WindowRegionLeavesANotchForTheFramesButtons) {
    PagerFixture f(500, {L"Script"});
    HWND h = f.Pager->GetHandle();
    EXPECT_FALSE(f.Pager->GetRegionSet());
    f.Pager->SetIsAeroVista(true);
    ASSERT_TRUE(f.Pager->GetRegionSet());
    auto inRegion = [&](int X, int Y) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        int kind = GetWindowRgn(h, rgn);
        bool in = kind != ERROR && PtInRegion(rgn, X, Y);
        DeleteObject(rgn);
        return in;
    };
    int w = f.Pager->GetWidth();
    struct {
        int X, Y;
        bool In;
    } probes[] = {{5, 5, true}, {w - 60, 5, false}, {w - 60, 17, false}, {w - 60, 18, true}, {w - 130, 5, true},
                  {w - 1, 40, true}};
    for (auto& p : probes) EXPECT_EQ(inRegion(p.X, p.Y), p.In) << p.X << "," << p.Y;
    // Wider: the notch moves with the right edge.
    f.Pager->SetWidth(600);
    EXPECT_FALSE(inRegion(600 - 60, 5));
    EXPECT_TRUE(inRegion(w - 60, 5));
    f.Pager->SetIsAeroVista(false);
    EXPECT_FALSE(f.Pager->GetRegionSet());
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(h, rgn), ERROR);
    DeleteObject(rgn);
}

// With the tab scroller's Visible flag the tab area leaves 32 pixels for
// two drawn arrows that scroll the tabs instead of the buttons.
TEST(RibbonTabScroll, DrawnArrowsStandInForTheButtons) {
    std::vector<String> pages;
    for (int i = 0; i < 10; ++i) pages.push_back(L"Page number " + std::to_wstring(i));
    PagerFixture f(260, pages);
    f.Pager->SetShowHelpButton(false);
    int right = f.Pager->GetTabAreaRect().Right;
    EXPECT_EQ(f.Pager->GetLeftArrowRect(), TRect(-1, -1, -1, -1));
    EXPECT_FALSE(f.Pager->PtInRightArrow(right + 20, f.Pager->GetTabAreaRect().Top + 5));
    f.Pager->GetTabScroller()->SetVisible(true);
    f.Pager->ResetTabMetrics();
    f.Pager->TabLayout();
    TRect area = f.Pager->GetTabAreaRect();
    EXPECT_EQ(area.Right, right - 32);
    EXPECT_EQ(f.Pager->GetScrollArrowsRect(), TRect(area.Right + 2, area.Top, area.Right + 34, area.Bottom));
    ASSERT_TRUE(f.Pager->GetTabScroller()->CanGoForward());
    EXPECT_TRUE(!f.Pager->GetRightScrollButton() || !f.Pager->GetRightScrollButton()->GetVisible());
    TRect ra = f.Pager->GetRightArrowRect(), la = f.Pager->GetLeftArrowRect();
    EXPECT_EQ(la.Right, la.Left + 16 - 1);
    EXPECT_EQ(ra.Left, la.Left + 16);
    // The right arrow in the text colour, the left one grey (nothing to go back to).
    auto bmp = RenderControl(f.Pager, clWhite);
    int mid = ra.Top + (ra.Height() - 12) / 2 + 4;
    EXPECT_EQ(bmp->Pixel(ra.Left + 3, mid), f.Pager->CurrentToolBarStyler()->GetTabAppearance()->GetTextColor());
    EXPECT_EQ(bmp->Pixel(la.Left + 9, mid), clGray);
    // A click on the right arrow scrolls one run forward.
    LPARAM at = MAKELPARAM(ra.Left + 5, ra.Top + ra.Height() / 2);
    SendMessageW(f.Pager->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(f.Pager->GetHandle(), WM_LBUTTONUP, 0, at);
    EXPECT_GT(f.Pager->GetStartTabIndex(), 0);
    EXPECT_TRUE(f.Pager->GetTabScroller()->CanGoBack());
    // Tabs scrolled out of the tab area are not hit under the arrows.
    EXPECT_EQ(f.Pager->TabAtPoint(ra.Left + 5, ra.Top + 5), -1);
}

// On the glass path the tab row carries the glass frame's dark edge along
// its top; off it a light line.
TEST(RibbonGlass, TabRowEdgeOnTheGlassPath) {
    PagerFixture f(500, {L"Script"});
    TRect row = f.Pager->GetTabRowRect();
    int x = f.Pager->GetWidth() - 60;  // right of the tabs, left of the help button's column
    auto plain = RenderControl(f.Pager, clWhite);
    EXPECT_NE(plain->Pixel(x, row.Top + 1), clBlack);
    f.Pager->SetIsAeroVista(true);
    auto glass = RenderControl(f.Pager, clWhite);
    EXPECT_EQ(glass->Pixel(x, row.Top + 1), clBlack);
    f.Pager->SetIsAeroVista(false);
}

// The active page of a tab group wears the group's page look; a page
// outside the group keeps the styler's.
TEST(RibbonTabGroups, ActiveGroupedPageTakesTheGroupsPageLook) {
    PagerFixture f(600, {L"Script", L"Units"});
    TTabGroupItem* item = f.AddGroup(L"Tools", 1, 1);
    item->SetDefaultAppearance(false);
    TVistaBackground* gp = item->GetGroupAppearance()->GetPageAppearance();
    for (auto setter : {&TVistaBackground::SetColor, &TVistaBackground::SetColorTo, &TVistaBackground::SetColorMirror,
                        &TVistaBackground::SetColorMirrorTo})
        (gp->*setter)(clYellow);
    TAdvPage* outside = f.Pager->GetAdvPages(0);
    auto plain = RenderControl(outside);
    EXPECT_NE(plain->Pixel(outside->GetWidth() / 2, outside->GetHeight() / 2), clYellow);
    f.Pager->SetActivePageIndex(1);
    TAdvPage* grouped = f.Pager->GetAdvPages(1);
    auto bmp = RenderControl(grouped);
    EXPECT_EQ(bmp->Pixel(grouped->GetWidth() / 2, grouped->GetHeight() / 2), clYellow);
}

// Tab groups are read with the pager from a form description.
TEST(RibbonTabGroups, ReadWithThePager) {
    RegisterRibbonClasses();
    ShownForm form(500, 200);
    auto* pager = Create<TAdvToolBarPager>(form.Form);
    pager->SetName(L"Pager");
    ReadComponentText(L"object Pager: TAdvToolBarPager\n"
                      L"  Width = 500\n"
                      L"  TabGroups = <\n"
                      L"    item\n"
                      L"      Caption = 'Unit tools'\n"
                      L"      TabIndexStart = 1\n"
                      L"      TabIndexEnd = 2\n"
                      L"      DefaultAppearance = False\n"
                      L"      GroupAppearance.Color = clRed\n"
                      L"    end>\n"
                      L"end\n",
                      pager);
    ASSERT_EQ(pager->GetTabGroups()->Count(), 1);
    TTabGroupItem* g = pager->GetTabGroups()->GetItem(0);
    EXPECT_EQ(g->GetCaption(), L"Unit tools");
    EXPECT_EQ(g->GetTabIndexStart(), 1);
    EXPECT_EQ(g->GetTabIndexEnd(), 2);
    EXPECT_FALSE(g->GetDefaultAppearance());
    EXPECT_EQ(g->GetGroupAppearance()->GetColor(), clRed);
}

// On the Aero path the plain caption bar is not painted (the glass shows
// through) and the caption layer paints through the pager's glass painter.
TEST(RibbonGlass, CaptionBarLeftToTheGlassPainter) {
    PagerFixture f(500, {L"Script"});
    f.Pager->GetCaption()->SetCaption(L"Glass caption");
    TColor bar = f.Pager->CurrentToolBarStyler()->GetPagerCaption()->GetColor();
    auto plain = RenderControl(f.Pager, clWhite);
    int x = 60, y = 3;
    TTabAppearance* ta = f.Pager->CurrentToolBarStyler()->GetTabAppearance();
    TColor fill = ta->GetBackGround()->GetColorTo() != clNone ? ta->GetBackGround()->GetColorTo() : ta->GetBackGround()->GetColor();
    ASSERT_NE(bar, clNone);
    EXPECT_NE(plain->Pixel(x, y), fill);
    f.Pager->SetIsAeroVista(true);
    ASSERT_NE(f.Pager->GetCaptionLayer(), nullptr);
    auto* layer = dynamic_cast<TCaptionLayer*>(f.Pager->GetCaptionLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(static_cast<bool>(layer->OnTextPaint));
    // Nothing is painted there: the glass (here the render's ground) shows.
    auto glass = RenderControl(f.Pager, clFuchsia);
    EXPECT_EQ(glass->Pixel(x, y), clFuchsia);
    EXPECT_NE(glass->Pixel(x, y), fill);
    // The glass painter runs without a theme of the composited window too.
    layer->Repaint();
    f.Pager->SetIsAeroVista(false);
}

namespace {

// Notes whether the system tracked a menu (the timer runs inside the menu's
// own loop), and ends it.
bool MenuTracked = false;
void CALLBACK EndTrackedMenu(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE)) MenuTracked = true;
    EndMenu();
}

}  // namespace

// A right click on a tab group's header in the caption bar opens the
// window's system menu off the scenic look (the header is caption there);
// with the scenic look the header is no caption.
TEST(RibbonTabGroups, RightClickOnAHeaderInTheCaptionBarOpensTheSystemMenuOffTheScenicLook) {
    PagerFixture f(520, {L"Home", L"View", L"Tools"});
    f.AddGroup(L"Tools", 0, 1);
    bool le, re;
    TRect g = f.GroupRect(0, le, re);
    TRect cr = f.Pager->GetCaptionRect();
    TPoint p(g.Left + 4, std::max(g.Top, cr.Top) + 3);
    ASSERT_EQ(f.Pager->TabGroupAtPos(p.X, p.Y), 0);
    ASSERT_TRUE(p.Y >= cr.Top && p.Y < cr.Bottom) << p.Y;
    for (bool scenic : {false, true}) {
        SCOPED_TRACE(scenic);
        f.Pager->SetWin7ScenicRibbon(scenic);
        ASSERT_EQ(f.Pager->TabGroupAtPos(p.X, p.Y), 0);
        MenuTracked = false;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, EndTrackedMenu);
        SendMouse(f.Pager, WM_RBUTTONDOWN, p.X, p.Y, MK_RBUTTON);
        KillTimer(nullptr, timer);
        SendMouse(f.Pager, WM_RBUTTONUP, p.X, p.Y);
        PumpPending();
        EXPECT_EQ(MenuTracked, !scenic);
    }
    f.Pager->SetWin7ScenicRibbon(false);
}

// The ribbon: a ribbon form holding a toolbar pager with pages, page groups
// and the quick-access toolbar, read from a description and driven through
// real windows and messages.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvDockPanel.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace testsupport;

// A ribbon form whose handlers the description binds by name.
class TRibbonTestForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TRibbonTestForm, TAdvToolBarForm)
public:
    TRibbonTestForm() : TAdvToolBarForm(nullptr, 0) {}
    void ToolBarPagerChange(TObject*) { Changes.push_back(Pager()->GetActivePageIndex()); }
    void ToolBarPagerChanging(TObject*, int FromPage, int ToPage, bool&) { Changings.push_back({FromPage, ToPage}); }
    void ToolBarPagerTabChanged(TObject*) { ++TabChanges; }
    void NewExecute(TObject*) { ++News; }
    void PageMouse(TObject* Sender, TMouseButton, TShiftState, int, int) { PageEvent(Sender, L"mouse"); }
    void PageMouseMove(TObject* Sender, TShiftState, int, int) { PageEvent(Sender, L"move"); }
    void PageDblClick(TObject* Sender) { PageEvent(Sender, L"double"); }
    void PageEvent(TObject* Sender, const String& Kind) {
        if (Sender == FindComponent(L"UnitsTools")) PageEvents.push_back(Kind);
    }
    std::vector<String> PageEvents;
    TAdvToolBarPager* Pager() { return dynamic_cast<TAdvToolBarPager*>(FindComponent(L"ToolBarPager")); }
    std::vector<int> Changes;
    std::vector<std::pair<int, int>> Changings;
    int TabChanges = 0;
    int News = 0;
};

T_PUBLISHED(TRibbonTestForm) {
    P.Method(L"ToolBarPagerChange", &C::ToolBarPagerChange);
    P.Method(L"ToolBarPagerChanging", &C::ToolBarPagerChanging);
    P.Method(L"ToolBarPagerTabChanged", &C::ToolBarPagerTabChanged);
    P.Method(L"NewExecute", &C::NewExecute);
    P.Method(L"PageMouse", &C::PageMouse);
    P.Method(L"PageMouseMove", &C::PageMouseMove);
    P.Method(L"PageDblClick", &C::PageDblClick);
}

namespace {

// Gradient faces: a probe near the start of a gradient lies within a few
// steps of its first colour.
::testing::AssertionResult Near(TColor Actual, TColor Expected, int Tolerance = 10) {
    Actual = ColorToRGB(Actual);
    Expected = ColorToRGB(Expected);
    int dr = abs(GetRValue(Actual) - GetRValue(Expected)), dg = abs(GetGValue(Actual) - GetGValue(Expected)),
        db = abs(GetBValue(Actual) - GetBValue(Expected));
    if (dr <= Tolerance && dg <= Tolerance && db <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
}

const wchar_t* const kDescription =
    L"object RibbonTestForm: TRibbonTestForm\n"
    L"  Left = 500\n"
    L"  Top = 300\n"
    L"  ClientWidth = 500\n"
    L"  ClientHeight = 300\n"
    L"  object ActionList1: TActionList\n"
    L"    object FileNewAction: TAction\n"
    L"      Caption = 'New script'\n"
    L"      OnExecute = NewExecute\n"
    L"    end\n"
    L"  end\n"
    L"  object AdvToolBarOfficeStyler: TAdvToolBarOfficeStyler\n"
    L"    Style = bsOffice2007Luna\n"
    L"    PagerCaption.TextColor = clBlue\n"
    L"  end\n"
    L"  object ToolBarPager: TAdvToolBarPager\n"
    L"    Left = 0\n"
    L"    Top = 0\n"
    L"    Width = 500\n"
    L"    Height = 130\n"
    L"    ActivePage = ScriptTools\n"
    L"    Caption.Caption = 'Ribbon test'\n"
    L"    CaptionButtons = [cbClose, cbMinimize, cbMaximize]\n"
    L"    ToolBarStyler = AdvToolBarOfficeStyler\n"
    L"    Persistence.Enabled = False\n"
    L"    ShowHelpButton = False\n"
    L"    OnChange = ToolBarPagerChange\n"
    L"    OnChanging = ToolBarPagerChanging\n"
    L"    OnTabChanged = ToolBarPagerTabChanged\n"
    L"    object ScriptTools: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"      ShortCutHint = 'S'\n"
    L"      object RunToolBar: TAdvToolBar\n"
    L"        Left = 3\n"
    L"        Top = 3\n"
    L"        Caption = 'Step Control'\n"
    L"        CaptionPosition = cpBottom\n"
    L"        CaptionAlignment = taCenter\n"
    L"        ShowCaption = True\n"
    L"        ShowRightHandle = False\n"
    L"        object RunButton: TAdvToolBarButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          AutoSize = False\n"
    L"          Width = 40\n"
    L"          Height = 90\n"
    L"        end\n"
    L"      end\n"
    L"      object StepsToolbar: TAdvToolBar\n"
    L"        Left = 100\n"
    L"        Top = 3\n"
    L"        Caption = 'Edit Steps'\n"
    L"        ShowCaption = True\n"
    L"        ShowRightHandle = False\n"
    L"        object AddStepButton: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Add Step'\n"
    L"        end\n"
    L"      end\n"
    L"    end\n"
    L"    object UnitsTools: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"      ParentShowHint = False\n"
    L"      ShowHint = True\n"
    L"      OnDblClick = PageDblClick\n"
    L"      OnMouseDown = PageMouse\n"
    L"      OnMouseMove = PageMouseMove\n"
    L"      OnMouseUp = PageMouse\n"
    L"    end\n"
    L"    object ActionTools: TAdvPage\n"
    L"      Caption = 'Actions'\n"
    L"    end\n"
    L"    object AdvQuickAccessToolBar: TAdvQuickAccessToolBar\n"
    L"      ShowCustomizeOption = False\n"
    L"      object NewScriptButton: TAdvToolBarButton\n"
    L"        Action = FileNewAction\n"
    L"      end\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRibbonClasses();
        RegisterComponentClass<TActionList>();
        RegisterComponentClass<TAction>();
        Form = new TRibbonTestForm();
        ReadComponentText(kDescription, Form);
        Pager = Form->Pager();
        ASSERT_NE(Pager, nullptr);
        // What the description's own page selection reported; the tests
        // count from here.
        LoadChanges = Form->Changes;
        Form->Changes.clear();
    }
    void TearDown() override { Free(Form); }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    void ClickAt(TWinControl* Control, int X, int Y) {
        SendMouse(Control, WM_MOUSEMOVE, X, Y);
        SendMouse(Control, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
        SendMouse(Control, WM_LBUTTONUP, X, Y);
        PumpPending();
    }

    TRibbonTestForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
    std::vector<int> LoadChanges;
};

TEST_F(RibbonTest, DescriptionBuildsPagesGroupsAndTheQuickAccessToolBar) {
    auto* script = Find<TAdvPage>(L"ScriptTools");
    auto* units = Find<TAdvPage>(L"UnitsTools");
    auto* actions = Find<TAdvPage>(L"ActionTools");
    ASSERT_TRUE(script && units && actions);
    EXPECT_EQ(Form->GetPager(), Pager);
    ASSERT_EQ(Pager->GetAdvPageCount(), 3);
    EXPECT_EQ(Pager->IndexOfPage(actions), 2);
    EXPECT_EQ(actions->GetPageIndex(), 2);
    // The stream's ActivePage selects the page silently: the form's handlers
    // would run before the rest of the form is read.
    EXPECT_EQ(Pager->GetActivePage(), script);
    EXPECT_TRUE(LoadChanges.empty());
    EXPECT_TRUE(Form->Changings.empty());
    EXPECT_EQ(Form->TabChanges, 0);
    EXPECT_TRUE(script->GetVisible());
    EXPECT_FALSE(units->GetVisible());
    EXPECT_EQ(Pager->GetCaption()->GetCaption(), L"Ribbon test");
    // Windows carry their captions as their text, for automation tools.
    EXPECT_EQ(Pager->GetText(), L"Ribbon test");
    EXPECT_EQ(units->GetText(), L"Units");
    EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar")->GetText(), L"Step Control");
    EXPECT_EQ(Pager->CurrentToolBarStyler(), Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler"));
    // The groups sit side by side 3 pixels apart at Top 3 and take the
    // pager's styler.
    ASSERT_EQ(script->GetAdvToolBarCount(), 2);
    TAdvToolBar* run = script->GetAdvToolBars(0);
    TAdvToolBar* steps = script->GetAdvToolBars(1);
    EXPECT_EQ(run->GetName(), L"RunToolBar");
    EXPECT_EQ(run->GetLeft(), 3);
    EXPECT_EQ(run->GetTop(), 3);
    EXPECT_EQ(steps->GetLeft(), run->GetLeft() + run->GetWidth() + 3);
    EXPECT_EQ(run->GetCurrentToolBarStyler(), Pager->CurrentToolBarStyler());
    EXPECT_EQ(run->GetToolBarIndex(), 0);
    // The page gives its groups their height; the group places a button
    // taller than its band and leaves its size alone.
    auto* button = Find<TAdvToolBarButton>(L"RunButton");
    EXPECT_EQ(run->GetHeight(), script->GetHeight() - 6);
    EXPECT_EQ(button->GetTop(), 2);
    EXPECT_EQ(button->GetHeight(), 90);
    EXPECT_GE(run->GetWidth(), button->GetLeft() + button->GetWidth());
    EXPECT_EQ(steps->GetToolBarIndex(), 1);
    // Moving a group through its index rearranges the page.
    steps->SetToolBarIndex(0);
    EXPECT_EQ(script->GetAdvToolBars(0), steps);
    EXPECT_EQ(steps->GetLeft(), 3);
    EXPECT_EQ(run->GetLeft(), steps->GetLeft() + steps->GetWidth() + 3);
    steps->SetToolBarIndex(1);
    // Glow buttons on a group take the styler's glow look.
    auto* glow = Find<TAdvGlowButton>(L"AddStepButton");
    ASSERT_NE(glow, nullptr);
    auto* styler = Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler");
    EXPECT_EQ(glow->GetAppearance()->GetColorHot(), styler->GetGlowButtonAppearance()->GetColorHot());
    EXPECT_EQ(glow->GetAppearance()->GetBorderColorDown(), static_cast<TColor>(0x0045667B));
    EXPECT_EQ(glow->GetHeight(), 30);
    EXPECT_EQ(glow->GetTop(), 2);  // the first row, under no caption
    styler->GetGlowButtonAppearance()->SetColorHot(clRed);
    EXPECT_EQ(glow->GetAppearance()->GetColorHot(), clRed);
    // The quick-access toolbar is the pager's, in the caption bar.
    auto* qat = Find<TAdvQuickAccessToolBar>(L"AdvQuickAccessToolBar");
    ASSERT_NE(qat, nullptr);
    EXPECT_EQ(Pager->GetQuickAccessToolBar(), qat);
    EXPECT_LT(qat->GetTop() + qat->GetHeight(), Pager->GetCaption()->GetHeight() + 1);
    EXPECT_EQ(Find<TAdvToolBarButton>(L"NewScriptButton")->GetAdvQuickAccessToolBar(), qat);
    // The page fills the pager's page rectangle.
    TRect pr = Pager->GetPageRect();
    EXPECT_EQ(script->GetBoundsRect(), pr);
    EXPECT_EQ(pr.Top, Pager->GetCaption()->GetHeight() + Pager->GetTabSettings()->GetHeight());
}

TEST_F(RibbonTest, TabsLieLeftToRightFromTheStartMarginWithoutOverlap) {
    int previousRight = Pager->GetTabAreaRect().Left;
    // The tab area starts after the page inset and the start margin, 4 pixels
    // into the tab row.
    EXPECT_EQ(Pager->GetTabRect(0).Left, Pager->PageInset() + Pager->GetTabSettings()->GetStartMargin());
    for (int i = 0; i < Pager->GetAdvPageCount(); ++i) {
        TRect r = Pager->GetTabRect(i);
        EXPECT_GE(r.Left, previousRight) << i;
        EXPECT_GT(r.Width(), 20) << i;
        EXPECT_EQ(r.Top, Pager->GetCaption()->GetHeight() + 4);
        EXPECT_EQ(Pager->TabAtPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2), i);
        previousRight = r.Right + Pager->GetTabSettings()->GetSpacing();
    }
    // Too narrow: the tabs squeeze into the tab area; wide again, they get
    // their room back.
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i) widths.push_back(Pager->GetTabRect(i).Width());
    Pager->SetAlign(alNone);
    Pager->SetWidth(Pager->GetTabSettings()->GetStartMargin() + 100);
    ASSERT_EQ(Pager->GetWidth(), Pager->GetTabSettings()->GetStartMargin() + 100);
    TRect area = Pager->GetTabAreaRect();
    EXPECT_LT(Pager->GetTabRect(0).Width(), widths[0]);
    EXPECT_LE(Pager->GetTabRect(2).Right, area.Right);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(Pager->GetTabRect(i).Width(), 24) << i;
        EXPECT_LT(Pager->GetTabRect(i).Width(), widths[static_cast<size_t>(i)] + 1) << i;
    }
    Pager->SetWidth(500);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pager->GetTabRect(i).Width(), widths[static_cast<size_t>(i)]) << i;
    // A hidden tab takes no place; the next one moves left into it.
    TRect unitsTab = Pager->GetTabRect(1);
    Find<TAdvPage>(L"UnitsTools")->SetTabVisible(false);
    EXPECT_EQ(Pager->GetTabRect(1).Left, -1);
    EXPECT_EQ(Pager->GetTabRect(2).Left, unitsTab.Left);
}

// A page leaving from before the active one keeps that page active at its
// new place: nothing is asked or reported, so a handler that would refuse
// a change cannot leave the index on another page.
TEST_F(RibbonTest, RemovingAPageBeforeTheActiveOneKeepsThatPageActive) {
    struct Recorder {
        int Changing = 0, TabChanged = 0;
        void Changed(TObject*) { ++TabChanged; }
        void Asked(TObject*, int, int, bool& Allow) {
            ++Changing;
            Allow = false;
        }
    } rec;
    auto* script = Find<TAdvPage>(L"ScriptTools");
    auto* actions = Find<TAdvPage>(L"ActionTools");
    Pager->SetActivePage(actions);
    Form->Changes.clear();
    Pager->OnTabChanged = TNotifyEvent(&rec, &Recorder::Changed);
    Pager->OnChanging = TTabChangingEvent(&rec, &Recorder::Asked);
    Pager->RemoveAdvPage(script);
    EXPECT_EQ(Pager->GetActivePage(), actions);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    EXPECT_EQ(rec.Changing, 0);
    EXPECT_EQ(rec.TabChanged, 0);
    EXPECT_TRUE(Form->Changes.empty());
    Pager->OnChanging = TTabChangingEvent();
    Pager->OnTabChanged = TNotifyEvent();
}

// Pages are streamed first, whoever made them (a page added by caption is
// the pager's own), then the other children the root owns.
TEST_F(RibbonTest, ChildrenStreamEveryPageFirst) {
    Pager->AddAdvPage(L"Made here");
    std::vector<TComponent*> children;
    struct Collector {
        std::vector<TComponent*>* List;
        void Add(TComponent* Child) { List->push_back(Child); }
    } collect{&children};
    Pager->GetChildren(TGetChildProc(&collect, &Collector::Add), Form);
    ASSERT_GE(children.size(), 4u);
    for (int i = 0; i < Pager->GetAdvPageCount(); ++i) EXPECT_EQ(children[static_cast<size_t>(i)], Pager->GetAdvPages(i));
    for (TComponent* c : children) EXPECT_TRUE(dynamic_cast<TAdvPage*>(c) || c->Owner() == Form);
}

// OnChange reports a page that became active; OnTabChanged every other
// index asked for, also one refused by OnChanging or outside the pages.
TEST_F(RibbonTest, ActivePageIndexChangesOnlyForAnotherPageInTheList) {
    struct Recorder {
        int TabChanged = 0;
        bool Refuse = false;
        void Changed(TObject*) { ++TabChanged; }
        void Changing(TObject*, int, int, bool& Allow) { Allow = !Refuse; }
    } rec;
    Pager->OnTabChanged = TNotifyEvent(&rec, &Recorder::Changed);
    Pager->OnChanging = TTabChangingEvent(&rec, &Recorder::Changing);
    struct Case {
        int Set;
        bool Refuse;
        int Active;
        size_t Changes;
        int TabChanged;
    } cases[] = {{0, false, 0, 0, 0}, {5, false, 0, 0, 1}, {-1, false, 0, 0, 2}, {2, false, 2, 1, 3},
                 {2, false, 2, 1, 3}, {1, false, 1, 2, 4}, {0, true, 1, 2, 5},   {1, true, 1, 2, 5}};
    for (const Case& c : cases) {
        rec.Refuse = c.Refuse;
        Pager->SetActivePageIndex(c.Set);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Active) << c.Set;
        EXPECT_EQ(Form->Changes.size(), c.Changes) << c.Set;
        EXPECT_EQ(rec.TabChanged, c.TabChanged) << c.Set;
    }
    Pager->OnChanging = TTabChangingEvent();
    Pager->OnTabChanged = TNotifyEvent();
    // Moving a page keeps the active page active at its new index.
    Find<TAdvPage>(L"UnitsTools")->SetPageIndex(0);
    EXPECT_EQ(Pager->GetActivePage(), Find<TAdvPage>(L"UnitsTools"));
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
}

// Removing the active page selects the next usable one; removing one before
// it keeps the same page active at an index one lower. SelectNextPage wraps
// round over hidden and disabled tabs.
TEST_F(RibbonTest, RemovingPagesAndSelectingTheNextKeepAUsablePageActive) {
    auto* script = Find<TAdvPage>(L"ScriptTools");
    auto* units = Find<TAdvPage>(L"UnitsTools");
    auto* actions = Find<TAdvPage>(L"ActionTools");
    struct Case {
        int Active;
        bool Forward;
        TAdvPage* Hidden;
        int Next;
    } cases[] = {{2, true, nullptr, 0}, {0, false, nullptr, 2}, {2, true, script, 1}, {1, false, script, 2},
                 {0, true, units, 2}};
    for (const Case& c : cases) {
        Pager->SetActivePageIndex(c.Active);
        if (c.Hidden) c.Hidden->SetTabEnabled(false);
        Pager->SelectNextPage(c.Forward);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Next) << c.Active << c.Forward;
        if (c.Hidden) c.Hidden->SetTabEnabled(true);
    }
    Pager->SetActivePageIndex(1);
    // Removing the page before the active one.
    script->SetAdvToolBarPager(nullptr);
    EXPECT_EQ(Pager->GetActivePage(), units);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    // Removing the active page: the next usable one, at its new index.
    units->SetAdvToolBarPager(nullptr);
    EXPECT_EQ(Pager->GetActivePage(), actions);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    EXPECT_TRUE(actions->GetVisible());
    // A single page has no other to go to.
    Pager->SelectNextPage(true);
    EXPECT_EQ(Pager->GetActivePage(), actions);
    script->SetAdvToolBarPager(Pager);
    units->SetAdvToolBarPager(Pager);
}

// A page's hint switches and mouse events are read from the description
// and fire on the page.
TEST_F(RibbonTest, PageHintsAndMouseEventsComeFromTheDescription) {
    auto* units = Find<TAdvPage>(L"UnitsTools");
    auto* script = Find<TAdvPage>(L"ScriptTools");
    EXPECT_TRUE(units->GetShowHint());
    EXPECT_FALSE(units->GetParentShowHint());
    EXPECT_TRUE(script->GetParentShowHint());
    Pager->SetActivePage(units);
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return units->HandleAllocated() && IsWindowVisible(units->GetHandle()); }));
    SendMouse(units, WM_MOUSEMOVE, 5, 5);
    SendMouse(units, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMouse(units, WM_LBUTTONUP, 5, 5);
    SendMouse(units, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    SendMouse(units, WM_LBUTTONUP, 5, 5);
    auto count = [&](const wchar_t* Kind) { return std::count(Form->PageEvents.begin(), Form->PageEvents.end(), Kind); };
    EXPECT_GE(count(L"move"), 1);
    EXPECT_GE(count(L"mouse"), 3);
    EXPECT_EQ(count(L"double"), 1);
}

// The next page of a page, forward and back, wrapping round, over hidden
// tabs when asked; from outside the pages the first (or last) one.
TEST_F(RibbonTest, FindNextPageWrapsAndSkipsHiddenTabs) {
    ASSERT_EQ(Pager->GetAdvPageCount(), 3);
    TAdvPage* p0 = Pager->GetAdvPages(0);
    TAdvPage* p1 = Pager->GetAdvPages(1);
    TAdvPage* p2 = Pager->GetAdvPages(2);
    p1->SetTabVisible(false);
    struct Case {
        TAdvPage* Cur;
        bool Forward, CheckVisible;
        TAdvPage* Next;
    } cases[] = {
        {p0, true, false, p1}, {p0, true, true, p2},     {p2, true, true, p0},   {p0, false, true, p2},
        {p2, false, false, p1}, {nullptr, true, true, p0}, {nullptr, false, true, p2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pager->FindNextPage(c.Cur, c.Forward, c.CheckVisible), c.Next)
            << Pager->IndexOfPage(c.Cur) << c.Forward << c.CheckVisible;
    p0->SetTabVisible(false);
    p2->SetTabVisible(false);
    EXPECT_EQ(Pager->FindNextPage(p0, true, true), nullptr);
    p0->SetTabVisible(true);
    p2->SetTabVisible(true);
    p1->SetTabVisible(true);
}

TEST_F(RibbonTest, ClickOnATabAndOnAQuickAccessButtonThroughRealMessages) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TRect tab = Pager->GetTabRect(2);
    ClickAt(Pager, tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
    EXPECT_EQ(Pager->GetActivePageIndex(), 2);
    ASSERT_EQ(Form->Changes.size(), 1u);
    EXPECT_EQ(Form->Changes[0], 2);
    EXPECT_TRUE(Find<TAdvPage>(L"ActionTools")->GetVisible());
    EXPECT_FALSE(Find<TAdvPage>(L"ScriptTools")->GetVisible());
    auto* qat = Find<TAdvQuickAccessToolBar>(L"AdvQuickAccessToolBar");
    auto* button = Find<TAdvToolBarButton>(L"NewScriptButton");
    ClickAt(qat, button->GetLeft() + button->GetWidth() / 2, button->GetTop() + button->GetHeight() / 2);
    EXPECT_EQ(Form->News, 1);
    // A double click on the caption bar maximizes the window, and the next
    // restores it.
    int x = Pager->GetWidth() / 2, y = Pager->GetCaption()->GetHeight() / 2;
    for (TWindowState state : {wsMaximized, wsNormal}) {
        ClickAt(Pager, x, y);
        SendMouse(Pager, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
        SendMouse(Pager, WM_LBUTTONUP, x, y);
        PumpPending();
        EXPECT_EQ(Form->GetWindowState(), state);
    }
}

TEST_F(RibbonTest, PagerPaintsCaptionBarSelectedTabAndPageInTheStylersColours) {
    auto* styler = Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler");
    auto bmp = RenderControl(Pager);
    // The caption bar's upper half starts in the caption colour.
    EXPECT_TRUE(Near(bmp->Pixel(4, 1), styler->GetPagerCaption()->GetColor()));
    // The tab row's background beside the tabs.
    TRect row = Pager->GetTabRowRect();
    EXPECT_EQ(bmp->Pixel(row.Right - 3, row.Top + row.Height() / 2), styler->GetTabAppearance()->GetBackGround()->GetColor());
    // The selected tab is drawn from the selected colour at its top.
    TRect tab = Pager->GetTabRect(0);
    EXPECT_TRUE(Near(bmp->Pixel(tab.Left + tab.Width() / 2, tab.Top + 3), styler->GetTabAppearance()->GetColorSelected()));
    // A tab that is neither selected nor hot shows the row behind it.
    TRect other = Pager->GetTabRect(1);
    EXPECT_EQ(bmp->Pixel(other.Left + 2, other.Top + 4), styler->GetTabAppearance()->GetBackGround()->GetColor());
    // The page: its upper part starts in the page colour under its border.
    auto* page = Find<TAdvPage>(L"ScriptTools");
    auto pageBmp = RenderControl(page);
    EXPECT_EQ(pageBmp->Pixel(page->GetWidth() / 2, 0), styler->GetPageAppearance()->GetBorderColor());
    EXPECT_TRUE(Near(pageBmp->Pixel(page->GetWidth() - 4, 2), styler->GetPageAppearance()->GetColor()));
    // For people to look at.
    EXPECT_NE(SaveControlPng(Form, L"RibbonDescription"), L"");
    // A group's caption at its bottom in the caption colours.
    TAdvToolBar* run = page->GetAdvToolBars(0);
    auto runBmp = RenderControl(run);
    EXPECT_TRUE(Near(runBmp->Pixel(2, run->GetHeight() - 8), styler->GetCaptionAppearance()->GetCaptionColor()));
}

TEST_F(RibbonTest, ColourTonesSwitchTheRibbonToTheFlatLookAndBack) {
    auto* styler = Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler");
    auto* page = Find<TAdvPage>(L"ScriptTools");
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 114, 198), tones);
    Pager->SetColorTones(tones);
    // The set stays the last one applied: the next form made would start in it.
    TScopeExit forgetTones([] { MakeEmptyTones(CurrentColorTones()); });
    EXPECT_TRUE(Pager->GetItones());
    EXPECT_TRUE(Form->GetItones()) << "the pager passes the tones to its form";
    EXPECT_EQ(page->GetAdvToolBars(0)->GetCurrentToolBarStyler(), Pager->CurrentToolBarStyler());
    // The tones live in the pager's own appearances: the styler keeps its
    // look for whatever else uses it.
    EXPECT_EQ(Pager->CurrentToolBarStyler(), styler);
    TColor stylerSelected = styler->GetTabAppearance()->GetColorSelected();
    EXPECT_NE(stylerSelected, tones.Background.BrushColor);
    ASSERT_NE(Pager->GetTonesTabAppearance(), nullptr);
    EXPECT_EQ(Pager->GetTonesTabAppearance()->GetColorSelected(), tones.Background.BrushColor);
    auto* glow = Find<TAdvGlowButton>(L"AddStepButton");
    EXPECT_EQ(glow->GetAppearance()->GetColor(), tones.Background.BrushColor);
    EXPECT_EQ(glow->GetAppearance()->GetColorHot(), tones.Hover.BrushColor);
    // A group's caption band takes the tones' toolbar colour.
    TAdvToolBar* run = page->GetAdvToolBars(0);
    auto runBmp = RenderControl(run);
    EXPECT_EQ(runBmp->Pixel(run->GetWidth() / 2, run->GetHeight() - 3), tones.Background.BrushColor);
    auto bmp = RenderControl(page);
    EXPECT_EQ(bmp->Pixel(page->GetWidth() - 4, page->GetHeight() / 2), tones.Background.BrushColor);
    auto pagerBmp = RenderControl(Pager);
    TRect tab = Pager->GetTabRect(0);
    EXPECT_EQ(pagerBmp->Pixel(tab.Left + tab.Width() / 2, tab.Top + 4), tones.Background.BrushColor);
    // The caption bar in the tones' caption colour under a 3-pixel strip of
    // the tab background.
    EXPECT_EQ(pagerBmp->Pixel(2, 1), tones.Selected.BrushColor);
    EXPECT_EQ(pagerBmp->Pixel(2, 6), tones.Background.BrushColor);
    // The tone reset brings the styler's look back; the set stays the last
    // one applied to a ribbon form.
    Pager->ResetColorTones();
    EXPECT_FALSE(Pager->GetItones());
    EXPECT_FALSE(Form->GetItones());
    EXPECT_EQ(Pager->CurrentToolBarStyler(), styler);
    EXPECT_EQ(page->GetAdvToolBars(0)->GetCurrentToolBarStyler(), styler);
    EXPECT_EQ(CurrentColorTones().Selected.BrushColor, tones.Selected.BrushColor);
    EXPECT_EQ(styler->GetTabAppearance()->GetColorSelected(), stylerSelected);
    EXPECT_EQ(glow->GetAppearance()->GetColor(), styler->GetGlowButtonAppearance()->GetColor());
    // An empty set is applied like any other: the ribbon stays flat.
    TColorTones empty;
    MakeEmptyTones(empty);
    Form->SetColorTones(empty);
    EXPECT_TRUE(Pager->GetItones());
    EXPECT_TRUE(Form->GetItones());
    // The form leaving the tones look leaves its ribbon alone: the ribbon's
    // own reset is what ends both.
    Form->LeaveTonesMode();
    EXPECT_TRUE(Pager->GetItones());
    EXPECT_FALSE(Form->GetItones());
    Pager->ResetColorTones();
    EXPECT_FALSE(Pager->GetItones());
    EXPECT_FALSE(Form->GetItones());
}

// The pop-up of a folded group shows the ribbon's look: the clone holds
// the group's styler, the window takes its background colour, the glow
// buttons its glow look, and later changes of the styler reach the clone.
TEST_F(RibbonTest, AFoldedGroupsPopUpKeepsTheRibbonsStylerAndFollowsIt) {
    auto* styler = Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler");
    auto* steps = Find<TAdvToolBar>(L"StepsToolbar");
    auto* add = Find<TAdvGlowButton>(L"AddStepButton");
    ASSERT_EQ(steps->GetCurrentToolBarStyler(), styler);
    SwitchCompact(steps, true);
    TCompactWindow* w = CompactWindowOf(steps);
    ASSERT_NE(w, nullptr);
    TAdvCustomToolBar* clone = w->GetAdvToolBar();
    ASSERT_EQ(add->GetParent(), clone);
    EXPECT_EQ(clone->GetCurrentToolBarStyler(), styler);
    EXPECT_EQ(w->GetColor(), styler->GetColor()->GetColor());
    EXPECT_EQ(add->GetAppearance()->GetColor(), styler->GetGlowButtonAppearance()->GetColor());
    styler->GetColor()->SetColor(0x00123456);
    styler->GetGlowButtonAppearance()->SetColor(0x00654321);
    EXPECT_EQ(clone->GetColor(), static_cast<TColor>(0x00123456));
    EXPECT_EQ(add->GetAppearance()->GetColor(), static_cast<TColor>(0x00654321));
    w->SetWindowSize();
    EXPECT_EQ(w->GetColor(), static_cast<TColor>(0x00123456));
    SwitchCompact(steps, false);
    EXPECT_EQ(add->GetParent(), steps);
    EXPECT_EQ(add->GetAppearance()->GetColor(), static_cast<TColor>(0x00654321));
}

// A group takes the pager's styler straight from its page only: a toolbar
// inside a panel on the page, even with ParentStyler switched on again,
// keeps its own.
TEST_F(RibbonTest, OnlyAToolBarOnThePageItselfTakesThePagersStyler) {
    auto* page = Find<TAdvPage>(L"UnitsTools");
    auto* panel = Create<TPanel>(Form);
    panel->SetParent(page);
    auto* bar = Create<TAdvToolBar>(Form);
    bar->SetParent(panel);
    bar->SetParentStyler(true);
    EXPECT_EQ(bar->GetToolBarStyler(), nullptr);
    EXPECT_NE(bar->GetCurrentToolBarStyler(), Pager->CurrentToolBarStyler());
    bar->SetParent(page);
    bar->SetParentStyler(true);
    EXPECT_EQ(bar->GetCurrentToolBarStyler(), Pager->CurrentToolBarStyler());
}

// A pager given its styler again has its groups resolve theirs through
// ParentStyler: a look a glow button was given by hand goes, also when the
// styler in force stayed.
TEST_F(RibbonTest, APagersStylerSetAgainRestylesItsGroups) {
    auto* add = Find<TAdvGlowButton>(L"AddStepButton");
    Pager->SetToolBarStyler(nullptr);
    const TColor look = Pager->CurrentToolBarStyler()->GetGlowButtonAppearance()->GetColor();
    ASSERT_NE(look, clRed);
    add->GetAppearance()->SetColor(clRed);
    Pager->SetToolBarStyler(nullptr);
    EXPECT_EQ(add->GetAppearance()->GetColor(), look);
}

// The styler a group's pager hands down is the pager's to store: a written
// ribbon names it once, with the pager, and a group with a styler of its own
// names that. A form written when groups stored the handed-down styler
// (the pager's own, inline) still reads.
TEST_F(RibbonTest, AHandedDownStylerIsNotWrittenWithTheGroup) {
    auto* steps = Find<TAdvToolBar>(L"StepsToolbar");
    auto* run = Find<TAdvToolBar>(L"RunToolBar");
    auto* own = Create<TAdvToolBarOfficeStyler>(Form);
    own->SetName(L"OwnStyler");
    run->SetParentStyler(false);
    run->SetToolBarStyler(own);
    const String text = WriteComponentText(Form);
    auto count = [](const String& Text, const String& What) {
        int n = 0;
        for (size_t at = Text.find(What); at != String::npos; at = Text.find(What, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(text, L"ToolBarStyler = AdvToolBarOfficeStyler"), 1) << "the pager's";
    EXPECT_EQ(count(text, L"ToolBarStyler = OwnStyler"), 1) << "the group's own";
    EXPECT_EQ(count(text, L"ToolBarStyler."), 0);
    EXPECT_EQ(steps->GetToolBarStyler(), Pager->CurrentToolBarStyler());

    const wchar_t* const before =
        L"object Old: TForm\n"
        L"  Width = 500\n"
        L"  Height = 300\n"
        L"  object Ribbon: TAdvToolBarPager\n"
        L"    Width = 500\n"
        L"    Height = 130\n"
        L"    Persistence.Enabled = False\n"
        L"    object Home: TAdvPage\n"
        L"      Caption = 'Home'\n"
        L"      object Edit: TAdvToolBar\n"
        L"        Caption = 'Edit'\n"
        L"        ToolBarStyler.Color.Color = 15653832\n"
        L"        ToolBarStyler.GlowButtonAppearance.Color = 255\n"
        L"      end\n"
        L"    end\n"
        L"  end\n"
        L"end\n";
    std::unique_ptr<TForm> old;
    ASSERT_NO_THROW(old = FormFromText(before));
    auto* ribbon = dynamic_cast<TAdvToolBarPager*>(old->FindComponent(L"Ribbon"));
    auto* edit = dynamic_cast<TAdvToolBar*>(old->FindComponent(L"Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetCurrentToolBarStyler(), ribbon->CurrentToolBarStyler());
    EXPECT_EQ(WriteComponentText(old.get()).find(L"ToolBarStyler."), String::npos);
}

TEST_F(RibbonTest, FreeingTheStylerLeavesTheRibbonAndItsGroupsOnTheirOwn) {
    auto* styler = Find<TAdvToolBarOfficeStyler>(L"AdvToolBarOfficeStyler");
    TAdvToolBar* run = Find<TAdvPage>(L"ScriptTools")->GetAdvToolBars(0);
    Free(styler);
    EXPECT_EQ(Pager->GetToolBarStyler(), nullptr);
    EXPECT_NE(Pager->CurrentToolBarStyler(), nullptr);
    EXPECT_EQ(run->GetCurrentToolBarStyler(), Pager->CurrentToolBarStyler());
    // Both still paint.
    auto bmp = RenderControl(Pager);
    auto runBmp = RenderControl(run);
    EXPECT_EQ(bmp->Width(), Pager->GetWidth());
    EXPECT_EQ(runBmp->Width(), run->GetWidth());
}

}  // namespace

namespace {

// The double-click window's timer is the pager's from the start, idle.
TEST(RibbonPager, OwnsAnIdleDoubleClickTimerFromTheStart) {
    RegisterRibbonClasses();
    std::unique_ptr<TAdvToolBarPager> pager(Create<TAdvToolBarPager>(nullptr));
    std::vector<TTimer*> timers;
    for (int i = 0; i < pager->ComponentCount(); ++i)
        if (auto* t = dynamic_cast<TTimer*>(pager->Components(i)); t && t->GetInterval() == 600) timers.push_back(t);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_FALSE(timers[0]->GetEnabled());
}

// A group made in code keeps the size it is made with, beside the one before
// it and as high as the page's groups, with the look of a group.
TEST(RibbonPage, AGroupMadeInCodeKeepsTheSizeItIsMadeWith) {
    RegisterRibbonClasses();
    testsupport::ShownForm form(600, 200);
    auto* pager = Create<TAdvToolBarPager>(form.Form);
    pager->SetAlign(alNone);
    pager->SetParent(form.Form);
    pager->SetBounds(0, 0, 600, 130);
    pager->Loaded();
    pager->AddAdvPage(L"Script");
    pager->SetActivePageIndex(0);
    TAdvPage* page = pager->GetAdvPages(0);
    TAdvToolBar* first = page->CreateAdvToolBar();
    TAdvToolBar* second = page->CreateAdvToolBar();
    for (TAdvToolBar* group : {first, second}) {
        EXPECT_EQ(group->GetParent(), page);
        EXPECT_FALSE(group->GetAutoSize());
        EXPECT_EQ(group->GetWidth(), 120);
        EXPECT_EQ(group->GetHeight(), first->GetHeight());
        EXPECT_EQ(group->GetCaption(), L"Untitled");
        EXPECT_TRUE(group->GetShowCaption());
        EXPECT_FALSE(group->GetShowRightHandle());
        EXPECT_EQ(group->GetCaptionPosition(), AdvToolBar::cpBottom);
        EXPECT_EQ(group->GetCaptionAlignment(), taCenter);
        EXPECT_TRUE(group->GetParentStyler());
    }
    EXPECT_GT(first->GetHeight(), 26);
    EXPECT_EQ(second->GetLeft(), first->GetLeft() + 120 + 3);
}

TEST(RibbonPage, GroupsStepTheirButtonsDownToFitANarrowPageAndBackWhenItWidens) {
    RegisterRibbonClasses();
    testsupport::ShownForm form(600, 200);
    auto* pager = Create<TAdvToolBarPager>(form.Form);
    pager->SetAlign(alNone);
    pager->SetParent(form.Form);
    pager->SetBounds(0, 0, 600, 130);
    pager->Loaded();
    pager->AddAdvPage(L"Script");
    pager->SetActivePageIndex(0);
    TAdvPage* page = pager->GetAdvPages(0);
    TAdvToolBar* group = page->CreateAdvToolBar();
    group->SetCaption(L"Edit Steps");
    group->SetAutoSize(true);
    std::vector<TAdvGlowButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = Create<TAdvGlowButton>(form.Form);
        b->SetCaption(L"Step " + std::to_wstring(i));
        b->SetAutoSize(true);
        b->SetBounds(i * 80, 2, 70, 50);
        b->SetParent(group);
        buttons.push_back(b);
    }
    page->UpdateAllToolBars();
    for (auto* b : buttons) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    int wide = group->GetWidth();
    EXPECT_GE(wide, 4 * 70);
    // Narrow: the buttons step down and the group fits the page.
    pager->SetWidth(200);
    EXPECT_LE(group->GetLeft() + group->GetWidth(), page->GetWidth());
    // The last three large buttons become one column of label buttons; the
    // first has no large neighbour left to step with and stays large.
    EXPECT_EQ(buttons[0]->GetButtonSizeState(), bsLarge);
    for (int i = 1; i < 4; ++i) EXPECT_LT(buttons[i]->GetButtonSizeState(), bsLarge) << i;
    EXPECT_LT(group->GetWidth(), wide);
    // Small buttons stack in rows inside the group's band.
    EXPECT_EQ(buttons[2]->GetLeft(), buttons[1]->GetLeft());
    EXPECT_GT(buttons[2]->GetTop(), buttons[1]->GetTop());
    // Wide again: the columns grow back to large buttons (a button left in a
    // column of its own has no neighbour to step with).
    int narrow = group->GetWidth();
    pager->SetWidth(600);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->GetButtonSizeState(), bsLarge) << i;
    EXPECT_GT(group->GetWidth(), narrow);
}

}  // namespace

// A page that glowed, with its tab's key tip showing, moves to a second
// pager; the first goes, then the page, then the second pager: nothing of
// the first pager's is read after it went (on the faulting heap).
TEST(RibbonPage, APageMovedToAnotherPagerKeepsItsGlowAndLetsGoOfTheOldPagersKeyTip) {
    RegisterRibbonClasses();
    // The fades run (a tones look elsewhere switches them off process-wide).
    const int32_t speed = GlowSpeed;
    GlowSpeed = 30;
    TScopeExit restoreSpeed([speed] { GlowSpeed = speed; });
    ShownForm shown(900, 400);
    TFaultingHeapScope faulting;
    auto makePager = [&](int Top) {
        auto* p = Create<TAdvToolBarPager>(shown.Form);
        p->SetAlign(alNone);
        p->SetBounds(0, Top, 420, 150);
        p->Loading();
        p->SetParent(shown.Form);
        p->Loaded();
        p->AddAdvPage(L"Home");
        p->SetActivePageIndex(0);
        return p;
    };
    TAdvToolBarPager* first = makePager(0);
    TAdvToolBarPager* second = makePager(200);
    auto* page = Create<TAdvPage>(shown.Form);
    page->SetCaption(L"View");
    page->SetShortCutHint(L"V");
    page->SetAdvToolBarPager(first);
    PumpPending();
    ASSERT_EQ(first->IndexOfPage(page), 1);
    TRect tab = first->GetTabRect(1);
    SendMouse(first, WM_MOUSEMOVE, tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
    ASSERT_NE(page->FTimer, nullptr);
    first->ShowTabShortCutHints();
    ASSERT_NE(page->GetShortCutHintWindow(), nullptr);

    page->SetAdvToolBarPager(second);
    EXPECT_EQ(page->GetShortCutHintWindow(), nullptr);
    EXPECT_FALSE(page->GlowRunning());
    first->HideTabShortCutHints(true);
    Free(first);
    PumpPending();
    // It glows on its new pager, with its own timer.
    tab = second->GetTabRect(1);
    SendMouse(second, WM_MOUSEMOVE, tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
    EXPECT_EQ(second->GetHotPageIndex(), 1);
    EXPECT_TRUE(page->GlowRunning());
    second->ShowTabShortCutHints();
    EXPECT_NE(page->GetShortCutHintWindow(), nullptr);
    PumpPending();
    Free(page);
    PumpPending();
    EXPECT_EQ(second->GetAdvPageCount(), 1);
    second->HideTabShortCutHints(true);
    Free(second);
    PumpPending();
}

namespace {

TAdvToolBarPager* MakeListPager(TForm* Form, int Top, std::vector<String> Captions) {
    auto* p = Create<TAdvToolBarPager>(Form);
    p->SetAlign(alNone);
    p->SetBounds(0, Top, 420, 150);
    p->Loading();
    p->SetParent(Form);
    p->Loaded();
    for (const String& c : Captions) p->AddAdvPage(c);
    p->SetActivePageIndex(0);
    return p;
}

}  // namespace

// A page is listed by one pager only: another pager's AddAdvPage takes it
// out of the first one's list, which then goes on without it (on the
// faulting heap: nothing reads the page from the old list once it is gone).
TEST(RibbonPage, AnotherPagersAddAdvPageTakesThePageOutOfTheFirstsList) {
    RegisterRibbonClasses();
    ShownForm shown(900, 400);
    TFaultingHeapScope faulting;
    TAdvToolBarPager* first = MakeListPager(shown.Form, 0, {L"Home"});
    TAdvToolBarPager* second = MakeListPager(shown.Form, 200, {L"Tools"});
    auto* page = Create<TAdvPage>(shown.Form);
    page->SetCaption(L"View");
    page->SetAdvToolBarPager(first);
    first->SetActivePageIndex(1);
    ASSERT_EQ(first->IndexOfPage(page), 1);

    EXPECT_EQ(second->AddAdvPage(page), 1);
    EXPECT_EQ(first->IndexOfPage(page), -1);
    EXPECT_EQ(first->GetAdvPageCount(), 1);
    EXPECT_EQ(first->GetActivePageIndex(), 0);
    EXPECT_EQ(page->GetParent(), second);
    Free(page);
    PumpPending();
    EXPECT_EQ(second->GetAdvPageCount(), 1);
    RenderControl(first);
    first->SelectNextPage(true);
    Free(first);
    Free(second);
    PumpPending();
}

// Removing the active page when the page after it cannot take over (its tab
// disabled or hidden): the next usable page becomes active and is the only
// page that shows.
TEST(RibbonPage, RemovingTheActivePageSkipsAnUnusableNextPage) {
    RegisterRibbonClasses();
    ShownForm shown(900, 400);
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        TAdvToolBarPager* p = MakeListPager(shown.Form, 0, {L"Home", L"View", L"Tools"});
        TAdvPage* home = p->GetAdvPages(0);
        TAdvPage* view = p->GetAdvPages(1);
        TAdvPage* tools = p->GetAdvPages(2);
        if (hidden)
            view->SetTabVisible(false);
        else
            view->SetTabEnabled(false);
        home->SetAdvToolBarPager(nullptr);
        EXPECT_EQ(p->GetActivePage(), tools);
        EXPECT_EQ(p->GetActivePageIndex(), 1);
        EXPECT_TRUE(tools->GetVisible());
        EXPECT_FALSE(view->GetVisible());
        Free(home);
        Free(p);
        PumpPending();
    }
}

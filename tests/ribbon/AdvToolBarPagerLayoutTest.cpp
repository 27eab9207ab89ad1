// Fitting a ribbon page's groups to its width: button size steps in the
// page's order, compacting groups into drop-down buttons whose controls move
// to a clone in the compact window, and back when the page widens.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "Menus.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <functional>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// A pager on a shown form with one page; groups of glow buttons are added
// with the sizes given (large buttons 60 x 50, small ones 90 x 22).
struct RibbonFixture {
    explicit RibbonFixture(int Width = 700) : Form(Width + 20, 200) {
        RegisterRibbonClasses();
        Pager = Create<TAdvToolBarPager>(Form.Form);
        Pager->SetAlign(alNone);
        Pager->SetParent(Form.Form);
        Pager->SetBounds(0, 0, Width, 130);
        Pager->Loaded();
        Pager->AddAdvPage(L"Script");
        Pager->SetActivePageIndex(0);
        Page = Pager->GetAdvPages(0);
    }
    // With Bracket, the buttons join inside the group's update bracket and
    // OnJoined runs before it closes.
    TAdvToolBar* AddGroup(const String& Caption, int Large, int Small = 0, bool Bracket = false,
                          const std::function<void(TAdvToolBar*)>& OnJoined = nullptr) {
        TAdvToolBar* group = Page->CreateAdvToolBar();
        group->SetName(L"Group" + std::to_wstring(Page->GetAdvToolBarCount()));
        group->SetCaption(Caption);
        group->SetAutoSize(true);
        if (Bracket) group->BeginUpdate();
        for (int i = 0; i < Large + Small; ++i) {
            auto* b = Create<TAdvGlowButton>(Form.Form);
            b->SetCaption(Caption.substr(0, 4) + L" " + std::to_wstring(i));
            b->SetAutoSize(true);  // only auto-sized buttons take size steps
            bool large = i < Large;
            b->SetBounds(i * 100, 2, large ? 60 : 90, large ? 50 : 22);
            if (!large) b->SetButtonSizeState(bsLabel);
            b->SetParent(group);
        }
        if (OnJoined) OnJoined(group);
        if (Bracket) group->EndUpdate();
        Page->UpdateAllToolBars();
        return group;
    }
    std::vector<TAdvGlowButton*> Buttons(TAdvToolBar* Group) {
        std::vector<TAdvGlowButton*> v;
        TAdvCustomToolBar* host = Group;
        if (TCompactWindow* w = CompactWindowOf(Group)) host = w->GetAdvToolBar();
        for (int i = 0; i < host->GetToolBarControlCount(); ++i)
            if (auto* b = dynamic_cast<TAdvGlowButton*>(host->GetToolBarControls(i)); b && b != CompactButtonOf(Group))
                v.push_back(b);
        return v;
    }
    int Right(TControl* C) { return C->GetLeft() + C->GetWidth(); }
    bool AllFit() {
        for (int i = 0; i < Page->GetAdvToolBarCount(); ++i)
            if (Right(Page->GetAdvToolBars(i)) > Page->GetWidth()) return false;
        return true;
    }
    ShownForm Form;
    TAdvToolBarPager* Pager = nullptr;
    TAdvPage* Page = nullptr;
};

}  // namespace

TEST(RibbonLayout, ShrinkOrderLargeStepsFirstRightmostOnEqualGains) {
    RibbonFixture f;
    TAdvToolBar* left = f.AddGroup(L"Left", 3);
    TAdvToolBar* right = f.AddGroup(L"Right", 3);
    for (auto* b : f.Buttons(left)) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    for (auto* b : f.Buttons(right)) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    int groupsRight = f.Right(right);
    // One pixel short: one step of the right group (equal gains) is enough.
    f.Pager->SetWidth(f.Pager->GetWidth() - (f.Page->GetWidth() - groupsRight - 2) - 1);
    EXPECT_TRUE(f.AllFit());
    for (auto* b : f.Buttons(left)) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    for (auto* b : f.Buttons(right)) EXPECT_EQ(b->GetButtonSizeState(), bsLabel);
    // The three label buttons stack in one column.
    auto rb = f.Buttons(right);
    EXPECT_EQ(rb[0]->GetLeft(), rb[1]->GetLeft());
    // Narrower still: the left group's large buttons step before any label
    // column loses its captions.
    f.Pager->SetWidth(f.Right(right) - 40);
    for (auto* b : f.Buttons(left)) EXPECT_EQ(b->GetButtonSizeState(), bsLabel);
    EXPECT_TRUE(f.AllFit());
}

// Buttons joining a group inside its update bracket are laid out once, when
// it closes, where they would have gone one by one; the others' places too.
TEST(RibbonLayout, ButtonsJoiningInsideTheUpdateBracketAreLaidOutWhenItCloses) {
    RibbonFixture plain, bracketed;
    auto places = [](RibbonFixture& f) {
        std::vector<TRect> v;
        for (int g = 0; g < f.Page->GetAdvToolBarCount(); ++g) {
            TAdvToolBar* group = f.Page->GetAdvToolBars(g);
            v.push_back(group->GetBoundsRect());
            for (auto* b : f.Buttons(group)) v.push_back(b->GetBoundsRect());
        }
        return v;
    };
    plain.AddGroup(L"Left", 3);
    plain.AddGroup(L"Right", 2, 3);
    bracketed.AddGroup(L"Left", 3, 0, true);
    int widthBefore = 0, firstLeft = -1;
    bracketed.AddGroup(L"Right", 2, 3, true, [&](TAdvToolBar* group) {
        // Nothing is laid out yet: the group keeps the width it took as
        // it began sizing itself, empty (its minimum length), and its
        // buttons stand where they were put.
        widthBefore = group->GetWidth();
        firstLeft = bracketed.Buttons(group)[0]->GetLeft();
    });
    EXPECT_EQ(widthBefore, 60);
    EXPECT_EQ(firstLeft, 0);
    EXPECT_EQ(places(bracketed), places(plain));
}

// A group shown or hidden on a narrow page: hidden, the others grow back
// into the room; shown again, they shrink so that every group fits.
TEST(RibbonLayout, AGroupShownOrHiddenMakesThePageShrinkOrGrowTheOthers) {
    RibbonFixture f;
    TAdvToolBar* left = f.AddGroup(L"Left", 3);
    TAdvToolBar* right = f.AddGroup(L"Right", 3);
    for (int w = f.Right(right); w > 100 && f.Buttons(left)[0]->GetButtonSizeState() != bsLabel; w -= 10)
        f.Pager->SetWidth(w);
    ASSERT_TRUE(f.AllFit());
    ASSERT_EQ(f.Buttons(left)[0]->GetButtonSizeState(), bsLabel);
    ASSERT_FALSE(GetCompact(left) || GetCompact(right));
    right->SetVisible(false);
    for (auto* b : f.Buttons(left)) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    right->SetVisible(true);
    EXPECT_TRUE(f.AllFit());
}

// A button whose caption grows at run time widens its group, which pushes
// its own next button and the page's next group on; shrinking back, both
// come back.
TEST(RibbonLayout, AButtonGrowingAtRunTimeMovesItsNeighboursAndTheNextGroup) {
    RibbonFixture f;
    TAdvToolBar* left = f.AddGroup(L"Left", 2);
    TAdvToolBar* right = f.AddGroup(L"Right", 2);
    auto b = f.Buttons(left);
    // The buttons measure themselves as they first paint.
    PumpPending();
    const TRect group = left->GetBoundsRect();
    const int rightLeft = right->GetLeft(), width = b[0]->GetWidth();
    b[0]->SetCaption(L"A caption long enough to widen the button");
    const int grown = b[0]->GetWidth() - width;
    ASSERT_GT(grown, 0);
    EXPECT_EQ(b[1]->GetLeft(), f.Right(b[0]));
    EXPECT_EQ(left->GetWidth(), group.Width() + grown);
    EXPECT_EQ(right->GetLeft(), rightLeft + grown);
    b[0]->SetCaption(L"Left 0");
    EXPECT_EQ(b[0]->GetWidth(), width);
    EXPECT_EQ(left->GetBoundsRect(), group);
    EXPECT_EQ(right->GetLeft(), rightLeft);
}

TEST(RibbonLayout, GroupsCompactFromTheRightOnlyWhenNoButtonCanShrink) {
    RibbonFixture f;
    std::vector<TAdvToolBar*> groups = {f.AddGroup(L"First", 3), f.AddGroup(L"Second", 3),
                                        f.AddGroup(L"Third", 0, 4)};
    auto compactCount = [&] {
        int n = 0;
        for (auto* g : groups) n += GetCompact(g);
        return n;
    };
    // Folded groups are always the rightmost ones.
    auto suffix = [&] {
        bool seen = false;
        for (auto* g : groups) {
            if (seen && !GetCompact(g)) return false;
            seen = seen || GetCompact(g);
        }
        return true;
    };
    int widest = 0;
    for (int width = 700; width >= 60; width -= 20) {
        f.Pager->SetWidth(width);
        EXPECT_TRUE(suffix()) << width;
        if (compactCount() < 3) {
            EXPECT_TRUE(f.AllFit()) << width;
        }
        if (compactCount() > 0) {
            // a group folds only when no expanded group has a step left
            for (auto* g : groups) {
                TButtonSizeState kind;
                if (!GetCompact(g)) {
                    EXPECT_EQ(GetShrinkGain(g, kind), 0) << width;
                }
            }
        } else {
            widest = width;
        }
    }
    EXPECT_EQ(compactCount(), 3);
    EXPECT_LT(widest, 700);
    for (int width = 60; width <= 700; width += 20) {
        f.Pager->SetWidth(width);
        EXPECT_TRUE(suffix()) << width;
    }
    EXPECT_EQ(compactCount(), 0);
    for (auto* b : f.Buttons(groups[0])) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
    EXPECT_TRUE(f.AllFit());
}

TEST(RibbonLayout, CompactStateMovesControlsToTheCloneAndBack) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 2, 2);
    group->SetName(L"Clipboard");
    f.Pager->SetAutoCompactToolBars(false);
    group->SetShowClose(true);
    group->SetAutoOptionMenu(true);
    auto buttons = f.Buttons(group);
    std::vector<TPoint> places;
    for (auto* b : buttons) places.push_back(TPoint(b->GetLeft(), b->GetTop()));
    int expanded = group->GetWidth();

    SwitchCompact(group, true);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetName(), L"Clipboard_CompactWindow");
    EXPECT_EQ(w->GetAdvToolBar()->GetName(), L"Clipboard_SelfClone");
    // The clone takes the group's settings; the option pictures it shows are
    // its own copies of what the group showed.
    EXPECT_TRUE(w->GetAdvToolBar()->GetShowClose());
    EXPECT_TRUE(w->GetAdvToolBar()->GetAutoOptionMenu());
    EXPECT_FALSE(w->GetAdvToolBar()->GetParentOptionPicture());
    EXPECT_EQ(GetObjectProp(w, L"AdvToolBar"), w->GetAdvToolBar());
    EXPECT_TRUE(IsPublishedProp(w, L"DropDownButton"));
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetParent(), w->GetAdvToolBar());
        EXPECT_EQ(buttons[i]->GetLeft(), places[i].X);
        EXPECT_EQ(buttons[i]->GetTop(), places[i].Y);
    }
    ASSERT_NE(CompactButtonOf(group), nullptr);
    EXPECT_EQ(CompactButtonOf(group)->GetParent(), group);
    EXPECT_EQ(group->GetWidth(), GetCompactWidth(group));
    EXPECT_GE(group->GetWidth(), 45);
    EXPECT_EQ(GetExpandedWidth(group), expanded);
    SwitchCompact(group, true);  // no change
    EXPECT_EQ(CompactWindowOf(group), w);

    SwitchCompact(group, false);
    EXPECT_EQ(CompactWindowOf(group), nullptr);
    EXPECT_EQ(CompactButtonOf(group), nullptr);
    for (int i = 0; i < group->ComponentCount(); ++i) {
        EXPECT_EQ(dynamic_cast<TCompactWindow*>(group->Components(i)), nullptr);
        EXPECT_EQ(dynamic_cast<TAdvGlowButton*>(group->Components(i)), nullptr);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetParent(), group);
        EXPECT_EQ(buttons[i]->GetLeft(), places[i].X) << i;
        EXPECT_EQ(buttons[i]->GetTop(), places[i].Y) << i;
    }
    EXPECT_EQ(group->GetWidth(), expanded);
}

TEST(RibbonLayout, CompactButtonTakesTheImageOfCompactImageIndex) {
    TBitmap strip;
    strip.SetSize(32, 16);
    strip.GetCanvas()->GetBrush()->SetColor(clBlue);
    strip.GetCanvas()->FillRect(TRect(0, 0, 32, 16));
    for (bool platformList : {true, false}) {
        RibbonFixture f;
        TAdvToolBar* group = f.AddGroup(L"Clipboard", 2);
        f.Pager->SetAutoCompactToolBars(false);
        std::unique_ptr<TCustomImageList> own;
        TCustomImageList* list = nullptr;
        if (platformList) {
            list = new TImageList(f.Form.Form);
        } else {
            own.reset(new TCustomImageList(16, 16));
            list = own.get();
        }
        list->SetWidth(16);
        list->SetHeight(16);
        list->Add(&strip, nullptr);
        group->SetImages(list);
        group->SetCompactImageIndex(0);
        SwitchCompact(group, true);
        TAdvGlowButton* button = CompactButtonOf(group);
        ASSERT_NE(button, nullptr);
        // The platform list draws through the button; any other is drawn
        // into the button's picture once.
        EXPECT_EQ(button->GetImages() == list, platformList) << platformList;
        EXPECT_EQ(button->GetPicture()->GetEmpty(), platformList) << platformList;
        EXPECT_EQ(button->GetImageIndex(), platformList ? 0 : -1) << platformList;
        // Set again while compact: the same, for the new index.
        button->GetPicture()->Assign(nullptr);
        group->SetCompactImageIndex(1);
        EXPECT_EQ(button->GetPicture()->GetEmpty(), platformList) << platformList;
        EXPECT_EQ(button->GetImageIndex(), platformList ? 1 : -1) << platformList;
        group->SetCompactImageIndex(-1);
        EXPECT_EQ(button->GetImageIndex(), -1);
        SwitchCompact(group, false);
        group->SetImages(nullptr);
    }
}

TEST(RibbonLayout, CompactGroupDropsItsControlsDownBelowItsButton) {
    RibbonFixture f(300);
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 3);
    for (int w = 60; w >= 10 && !GetCompact(group); w -= 5) f.Pager->SetWidth(w);
    ASSERT_TRUE(GetCompact(group));
    TAdvGlowButton* button = CompactButtonOf(group);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->HandleAllocated() || group->HandleAllocated());
    // A real click on the drop-down button opens the window below the group.
    SendMouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 10, 10);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 3000));
    TPoint below = group->GetParent()->ClientToScreen(TPoint(group->GetLeft(), group->GetTop() + group->GetHeight() + 1));
    RECT wr;
    GetWindowRect(w->GetHandle(), &wr);
    EXPECT_EQ(wr.top, below.Y);
    EXPECT_EQ(w->GetWidth(), w->GetAdvToolBar()->GetWidth() + 2);
    HideCompactWindow(group);
    EXPECT_FALSE(w->GetVisible());
    // The clone hears that its window hid.
    MSG m;
    UINT hidden = CompactWinHideMessage();
    EXPECT_TRUE(PeekMessageW(&m, w->GetAdvToolBar()->GetHandle(), hidden, hidden, PM_NOREMOVE));
    // Heard by the clone, it reaches the form the group sits on: a form
    // with a menu bar lays it out again by a height step there and back.
    struct TResizes {
        int N = 0;
        void Resized(TObject*) { ++N; }
    } resizes;
    TForm* form = f.Form.Form;
    auto* menu = Create<TMainMenu>(form);
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption(L"&Window");
    menu->GetItems()->Add(item);
    form->SetMenu(menu);
    PumpPending();
    const int height = form->GetHeight();
    form->OnResize = TNotifyEvent(&resizes, &TResizes::Resized);
    w->GetAdvToolBar()->Perform(hidden, 0, 0);
    form->OnResize = TNotifyEvent();
    EXPECT_GE(resizes.N, 2);
    EXPECT_EQ(form->GetHeight(), height);
}

// A compact group's window is a child of the group, flat, on top, without
// border icons or scrolling, yet a pop-up: the group neither lists, lays out
// nor paints it, and it drops down below the group.
TEST(RibbonLayout, ACompactGroupsWindowIsAPopUpChildThatTheGroupLeavesOut) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 2, 1);
    f.Pager->SetAutoCompactToolBars(false);
    SwitchCompact(group, true);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetParent(), group);
    EXPECT_EQ(w->GetBorderIcons(), TBorderIcons{});
    EXPECT_EQ(w->GetBorderStyle(), bsNone);
    EXPECT_FALSE(w->GetCtl3D());
    EXPECT_EQ(w->GetFormStyle(), fsStayOnTop);
    EXPECT_FALSE(w->GetAutoScroll());
    EXPECT_EQ(w->GetBorderWidth(), 0);
    EXPECT_EQ(w->GetWidth(), w->GetAdvToolBar()->GetWidth() + 2);

    struct TPaints {
        int N = 0;
        void Painted(TObject*) { ++N; }
    } paints;
    w->OnPaint = TNotifyEvent(&paints, &TPaints::Painted);
    ShowCompactWindow(group);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible() && IsWindowVisible(w->GetHandle()); }));
    const LONG_PTR style = GetWindowLongPtrW(w->GetHandle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    TPoint below = group->GetParent()->ClientToScreen(TPoint(group->GetLeft(), group->GetTop() + group->GetHeight() + 1));
    RECT wr;
    GetWindowRect(w->GetHandle(), &wr);
    EXPECT_EQ(wr.top, below.Y);
    EXPECT_EQ(w->GetTop(), below.Y);

    // Only the compact button is the group's control, wherever it is listed.
    EXPECT_EQ(group->GetToolBarControlCount(), 1);
    EXPECT_EQ(group->GetToolBarControls(0), CompactButtonOf(group));
    const int width = group->GetWidth();
    group->ArrangeControls(true);
    EXPECT_EQ(group->GetWidth(), width);
    GetWindowRect(w->GetHandle(), &wr);
    EXPECT_EQ(wr.top, below.Y);

    // The group's picture leaves the window out.
    PumpPending();
    paints.N = 0;
    TBitmap bmp;
    bmp.SetSize(group->GetWidth(), group->GetHeight());
    group->PaintTo(bmp.GetCanvas()->GetHandle(), 0, 0);
    EXPECT_EQ(paints.N, 0);
    w->OnPaint = TNotifyEvent();
    HideCompactWindow(group);
    SwitchCompact(group, false);
    EXPECT_EQ(group->GetToolBarControlCount(), 3);
}

TEST(RibbonLayout, CompactGroupWhoseControlsHideMeasuresAgainAndUnfolds) {
    RibbonFixture f(400);
    TAdvToolBar* group = f.AddGroup(L"Run", 6);
    int width = 200;
    for (; width >= 20 && !GetCompact(group); width -= 2) f.Pager->SetWidth(width);
    ASSERT_TRUE(GetCompact(group));
    TAdvCustomToolBar* clone = CompactWindowOf(group)->GetAdvToolBar();
    const int before = GetExpandedWidth(group);
    auto buttons = f.Buttons(group);
    // Not at its smallest (the window was dropped down): nothing happens.
    SetCompactSmallest(group, false);
    for (size_t i = 1; i < buttons.size(); ++i) buttons[i]->SetVisible(false);
    group->UpdateControlsVisibility();
    EXPECT_EQ(clone->GetWidth(), before);
    EXPECT_TRUE(GetCompact(group));
    // At its smallest: the clone measures only its visible button, and the
    // page, fitting again, has room to unfold the group.
    SetCompactSmallest(group, true);
    group->UpdateControlsVisibility();
    EXPECT_FALSE(GetCompact(group)) << "page " << f.Page->GetWidth() << " before " << before;
    EXPECT_LT(group->GetWidth(), before);
    EXPECT_EQ(buttons[0]->GetParent(), group);
}

TEST(RibbonLayout, ClosingACompactWindowOpensTheOneUnderTheMouse) {
    RibbonFixture f(400);
    TAdvToolBar* first = f.AddGroup(L"First", 3);
    TAdvToolBar* second = f.AddGroup(L"Second", 3);
    // Both folded by program, side by side.
    f.Pager->SetAutoCompactToolBars(false);
    SwitchCompact(first, true);
    SwitchCompact(second, true);
    f.Page->UpdateAllToolBars();
    ASSERT_TRUE(GetCompact(first) && GetCompact(second));
    TAdvGlowButton* b1 = CompactButtonOf(first);
    TAdvGlowButton* b2 = CompactButtonOf(second);
    ASSERT_TRUE(b1->HandleAllocated() && b2->HandleAllocated());
    POINT over{b2->GetWidth() / 2, b2->GetHeight() / 2};
    ClientToScreen(b2->GetHandle(), &over);
    SetCursorPos(over.x, over.y);
    // The first group's window closed with the mouse over the second's button.
    f.Pager->CompactWindowHidden(b1);
    EXPECT_TRUE(PumpAppUntil([&] { return CompactWindowOf(second)->GetVisible(); }, 3000));
    EXPECT_FALSE(CompactWindowOf(first)->GetVisible());
    HideCompactWindow(second);
    // Opened from the keyboard: nothing re-opens.
    f.Pager->FChangeByKeyPress = true;
    f.Pager->CompactWindowHidden(b1);
    PumpPending();
    EXPECT_FALSE(CompactWindowOf(second)->GetVisible());
    EXPECT_FALSE(f.Pager->FChangeByKeyPress);
}

TEST(RibbonLayout, FittingEdgeCases) {
    // Free width exactly 0 takes the shrink path.
    {
        RibbonFixture f;
        TAdvToolBar* g = f.AddGroup(L"Exact", 3);
        int exact = f.Right(g) + 2;
        f.Pager->SetWidth(f.Pager->GetWidth() - (f.Page->GetWidth() - exact));
        EXPECT_EQ(f.Page->GetWidth() - exact, 0);
        EXPECT_EQ(f.Buttons(g)[2]->GetButtonSizeState(), bsLabel);
    }
    // Exactly as wide with no button step left: a full pass folds nothing
    // (no width is needed).
    {
        RibbonFixture f(200);
        TAdvToolBar* g = f.AddGroup(L"Single", 1);
        int exact = f.Right(g) + 2;
        f.Pager->SetWidth(f.Pager->GetWidth() - (f.Page->GetWidth() - exact));
        ASSERT_EQ(f.Page->GetWidth() - exact, 0);
        f.Page->UpdateAllToolBars();
        EXPECT_FALSE(GetCompact(g));
        EXPECT_EQ(f.Buttons(g)[0]->GetButtonSizeState(), bsLarge);
        f.Pager->SetWidth(f.Pager->GetWidth() - 1);
        EXPECT_TRUE(GetCompact(g));
    }
    // With AutoCompactToolBars off the page only positions its groups.
    {
        RibbonFixture f;
        TAdvToolBar* g = f.AddGroup(L"Fixed", 3);
        f.Pager->SetAutoCompactToolBars(false);
        f.Pager->SetWidth(80);
        for (auto* b : f.Buttons(g)) EXPECT_EQ(b->GetButtonSizeState(), bsLarge);
        EXPECT_FALSE(GetCompact(g));
    }
    // Groups that are children in another order than their Left are listed by Left.
    {
        RibbonFixture f;
        TAdvToolBar* a = f.AddGroup(L"A", 1);
        TAdvToolBar* b = f.AddGroup(L"B", 1);
        f.Page->MoveAdvToolBar(1, 0);
        TList list;
        f.Page->GetToolBarsByLeft(&list);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Get(0), b);
        EXPECT_EQ(list.Get(1), a);
        EXPECT_EQ(f.Page->AddAdvToolBar(a), -1);
    }
    // A single large button has no neighbour to step with: the group folds.
    {
        RibbonFixture f(200);
        TAdvToolBar* g = f.AddGroup(L"Single", 1);
        f.Pager->SetWidth(40);
        EXPECT_EQ(f.Buttons(g)[0]->GetButtonSizeState(), bsLarge);
        EXPECT_TRUE(GetCompact(g));
    }
}

// A glow button keeps its size measures between fitting passes until its
// look changes: measured after a change, it needs what a button given that
// look before its first measure needs, and a narrowed page steps it to that.
TEST(RibbonLayout, ButtonsMeasureAgainAfterTheirLookChanges) {
    struct Case {
        const char* What;
        void (*Change)(TAdvGlowButton*);
    };
    const Case cases[] = {
        {"caption", [](TAdvGlowButton* b) { b->SetCaption(L"A much longer caption"); }},
        {"font", [](TAdvGlowButton* b) { b->GetFont()->SetSize(15); }},
        {"drop-down arrow", [](TAdvGlowButton* b) { b->SetDropDownButton(true); }},
        {"caption hidden", [](TAdvGlowButton* b) { b->SetShowCaption(false); }},
    };
    const TButtonSizeState states[] = {bsGlyph, bsLabel, bsLarge};
    for (const Case& c : cases) {
        RibbonFixture f;
        TAdvToolBar* group = f.AddGroup(L"Edit", 2);
        TAdvGlowButton* b = f.Buttons(group)[1];
        TSize before[3], after[3], fresh[3];
        for (int s = 0; s < 3; ++s) b->GetButtonSize(states[s], before[s].cx, before[s].cy);
        c.Change(b);
        auto* ref = Create<TAdvGlowButton>(f.Form.Form);
        ref->SetCaption(L"Edit 1");
        ref->SetAutoSize(true);
        ref->SetBounds(b->GetLeft() + 200, 2, 60, 50);
        c.Change(ref);
        ref->SetParent(group);
        bool changed = false;
        for (int s = 0; s < 3; ++s) {
            b->GetButtonSize(states[s], after[s].cx, after[s].cy);
            ref->GetButtonSize(states[s], fresh[s].cx, fresh[s].cy);
            EXPECT_EQ(after[s].cx, fresh[s].cx) << c.What << " state " << s;
            EXPECT_EQ(after[s].cy, fresh[s].cy) << c.What << " state " << s;
            changed = changed || after[s].cx != before[s].cx || after[s].cy != before[s].cy;
        }
        EXPECT_TRUE(changed) << c.What << " changes no measure: the case shows nothing";
        // The page's step to label buttons gives the button the new width.
        f.Pager->SetWidth(f.Right(group) - 10);
        ASSERT_EQ(b->GetButtonSizeState(), bsLabel) << c.What;
        EXPECT_EQ(b->GetWidth(), after[1].cx) << c.What;
    }
}

TEST(RibbonLayout, SavesASheetOfTheRibbonWideAndNarrowed) {
    RegisterRibbonClasses();
    auto* form = CreateNew<TAdvToolBarForm>(nullptr);
    form->SetBounds(300, 200, 900, 180);
    auto* pager = Create<TAdvToolBarPager>(form);
    pager->SetParent(form);
    pager->GetCaption()->SetCaption(L"Script.qvcmds - Cuebench");
    pager->Loaded();
    const wchar_t* pages[] = {L"Script", L"Units", L"Actions"};
    for (int p = 0; p < 3; ++p) {
        pager->AddAdvPage(pages[p]);
        pager->SetActivePageIndex(p);
        TAdvPage* page = pager->GetAdvPages(p);
        for (int g = 0; g < 8; ++g) {
            TAdvToolBar* group = page->CreateAdvToolBar();
            group->SetCaption(String(pages[p]) + L" " + std::to_wstring(g + 1));
            group->SetAutoSize(true);
            bool large = g % 2 == 0;
            for (int b = 0; b < 3; ++b) {
                auto* button = Create<TAdvGlowButton>(form);
                button->SetCaption(large ? L"Run " + std::to_wstring(b + 1) : L"Edit item " + std::to_wstring(b + 1));
                button->SetAutoSize(true);
                button->SetBounds(b * 100, 2, large ? 60 : 90, large ? 50 : 22);
                if (!large) button->SetButtonSizeState(bsLabel);
                button->SetParent(group);
            }
        }
        page->UpdateAllToolBars();
    }
    // A contextual tab group over the Units and Actions tabs.
    TTabGroupItem* group = pager->GetTabGroups()->Add();
    group->SetCaption(L"Unit tools");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(2);
    group->SetCustomColor(static_cast<TColor>(0x3070E0));
    pager->SetActivePageIndex(0);
    form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return form->HandleAllocated() && IsWindowVisible(form->GetHandle()); }));
    auto wide = RenderControl(form, clWhite);
    // Narrowed until a group folds.
    int compact = 0;
    for (int width = 400; width >= 200 && compact == 0; width -= 20) {
        form->SetWidth(width);
        PumpPending();
        for (int g = 0; g < pager->GetActivePage()->GetAdvToolBarCount(); ++g)
            compact += GetCompact(pager->GetActivePage()->GetAdvToolBars(g));
    }
    EXPECT_GT(compact, 0);
    auto narrow = RenderControl(form, clWhite);
    MemoryBitmap sheet(wide->Width(), wide->Height() + narrow->Height() + 10, clWhite);
    BitBlt(sheet.DC(), 0, 0, wide->Width(), wide->Height(), wide->DC(), 0, 0, SRCCOPY);
    BitBlt(sheet.DC(), 0, wide->Height() + 10, narrow->Width(), narrow->Height(), narrow->DC(), 0, 0, SRCCOPY);
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    EXPECT_TRUE(sheet.SavePng(dir + L"\\Ribbon.png"));
    Free(form);
}

// Compact set while the group is still loading cannot fold it yet; it does
// not leave the group marked as folded by program, which would keep both
// the page and a later Compact from ever folding it.
TEST(RibbonLayout, CompactSetWhileLoadingLeavesTheGroupFreeToFold) {
    RibbonFixture f(700);
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 3);
    group->Loading();
    group->SetCompact(true);
    group->Loaded();
    EXPECT_FALSE(GetCompact(group));
    EXPECT_TRUE(CanAutoCompact(group));
    group->SetCompact(true);
    EXPECT_TRUE(GetCompact(group));
    EXPECT_FALSE(CanAutoCompact(group));
}

// The compact window appears as one pixel and takes its size once shown,
// under the group.
TEST(RibbonLayout, CompactWindowAppearsSmallThenTakesItsSize) {
    RibbonFixture f(300);
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 3);
    for (int w = 60; w >= 10 && !GetCompact(group); w -= 5) f.Pager->SetWidth(w);
    ASSERT_TRUE(GetCompact(group));
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_NE(w, nullptr);
    struct TSeen : TObject {
        TCompactWindow* Window = nullptr;
        int Width = -1, Height = -1;
        void Shown(TObject*) {
            Width = Window->GetWidth();
            Height = Window->GetHeight();
        }
    } seen;
    seen.Window = w;
    w->OnShow = TNotifyEvent(&seen, &TSeen::Shown);
    ShowCompactWindow(group);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 3000));
    EXPECT_EQ(seen.Width, 1);
    EXPECT_EQ(seen.Height, 1);
    EXPECT_GT(w->GetWidth(), 1);
    EXPECT_GT(w->GetHeight(), 1);
    const TPoint under = group->GetParent()->ClientToScreen(TPoint(group->GetLeft(), group->GetTop() + group->GetHeight() + 1));
    EXPECT_EQ(w->GetTop(), under.Y);
    HideCompactWindow(group);
    PumpPending();
}

// A hidden compact window keeps receiving activation messages; only the one
// that leaves it as it hides gives the focus back to the group.
TEST(RibbonLayout, HiddenCompactWindowRefocusesItsGroupOnlyOnce) {
    RibbonFixture f(300);
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 3);
    for (int w = 60; w >= 10 && !GetCompact(group); w -= 5) f.Pager->SetWidth(w);
    ASSERT_TRUE(GetCompact(group));
    ShowCompactWindow(group);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 3000));
    w->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    HideCompactWindow(group);
    PumpPending();
    w->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == group->GetHandle() || IsChild(group->GetHandle(), focus));
    ::SetFocus(f.Form.Form->GetHandle());
    for (int i = 0; i < 30; ++i) w->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(GetFocus(), f.Form.Form->GetHandle());
}

// The compact window is one of the library's pop-up forms: losing the
// activation starts the pop-up base's hide timer (not while HideOnDeActivate
// is off), whose tick hides the window and lets its compact button up.
TEST(RibbonLayout, DeactivatedCompactWindowHidesThroughThePopupTimer) {
    RibbonFixture f(300);
    TAdvToolBar* group = f.AddGroup(L"Clipboard", 3);
    for (int w = 60; w >= 10 && !GetCompact(group); w -= 5) f.Pager->SetWidth(w);
    ASSERT_TRUE(GetCompact(group));
    ShowCompactWindow(group);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 3000));
    TAdvPopupForm* popup = w;
    TAdvGlowButton* button = CompactButtonOf(group);
    w->SetHideOnDeActivate(false);
    popup->GetHideTimer()->SetEnabled(false);
    w->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(popup->GetHideTimer()->GetEnabled());
    EXPECT_TRUE(w->GetVisible());
    w->SetHideOnDeActivate(true);
    button->SetDown(true);
    ASSERT_TRUE(button->GetDown());
    w->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(popup->GetHideTimer()->GetEnabled());
    ASSERT_TRUE(PumpAppUntil([&] { return !w->GetVisible(); }, 3000));
    EXPECT_FALSE(popup->GetHideTimer()->GetEnabled());
    EXPECT_FALSE(button->GetDown());
}

// A pager made in code is never loaded: its first update lays the tabs out
// and makes its caption and help buttons, as loading would.
TEST(RibbonLayout, PagerMadeInCodeLaysItselfOutOnUpdate) {
    RegisterRibbonClasses();
    ShownForm shown(620, 200);
    auto* pager = Create<TAdvToolBarPager>(shown.Form);
    pager->SetAlign(alNone);
    pager->SetBounds(0, 0, 600, 130);
    pager->SetParent(shown.Form);
    for (const wchar_t* caption : {L"Home", L"View"}) pager->AddAdvPage(caption);
    pager->SetActivePageIndex(0);
    EXPECT_EQ(pager->GetTabRect(0).Width(), 0);
    pager->Update();
    TRect first = pager->GetTabRect(0), second = pager->GetTabRect(1);
    EXPECT_GT(first.Width(), 10);
    EXPECT_GT(second.Left, first.Left);
    EXPECT_NE(pager->GetCaptionButton(cbClose), nullptr);
    EXPECT_NE(pager->GetHelpButton(), nullptr);
    // A later update lays out again (here after a third page).
    pager->AddAdvPage(L"Tools");
    pager->Update();
    EXPECT_GT(pager->GetTabRect(2).Left, second.Left);
}

// What a page holds to: its key tip sits below the tab unless stored
// otherwise; a dock panel is no parent for it; a group without a styler takes
// the ribbon's; hiding the tab closes its groups' drop-downs; a wide caption
// is measured for the tab and goes with the page onto its floating clone.
TEST(RibbonLayout, PageSettingsAndWhatTheyDo) {
    RibbonFixture f;
    EXPECT_EQ(f.Page->GetShortCutHintPos(), shpBottom);
    EXPECT_EQ(GetOrdProp(f.Page, L"ShortCutHintPos"), shpBottom);
    SetOrdProp(f.Page, L"ShortCutHintPos", shpTop);
    EXPECT_EQ(f.Page->GetShortCutHintPos(), shpTop);

    auto* dock = Create<TAdvDockPanel>(f.Form.Form);
    dock->SetParent(f.Form.Form);
    try {
        f.Page->SetParent(dock);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Invalid Parent");
    }
    EXPECT_EQ(f.Page->GetParent(), f.Pager);

    auto* loose = Create<TAdvToolBar>(f.Form.Form);
    loose->SetParentStyler(false);
    f.Page->AddAdvToolBar(loose);
    EXPECT_TRUE(loose->GetParentStyler());

    TAdvToolBar* group = f.AddGroup(L"Clipboard", 2, 2);
    group->SetName(L"Clipboard");
    f.Pager->SetAutoCompactToolBars(false);
    SwitchCompact(group, true);
    ShowCompactWindow(group);
    TCompactWindow* w = CompactWindowOf(group);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 2000));
    f.Page->SetTabVisible(false);
    EXPECT_FALSE(w->GetVisible());
    f.Page->SetTabVisible(true);
    SwitchCompact(group, false);

    auto* second = Create<TAdvPage>(f.Form.Form);
    second->SetParent(f.Pager);
    second->SetWideCaption(L"Wide caption");
    f.Pager->Update();
    EXPECT_GT(f.Pager->GetTabRect(1).Width(), 40);
    second->SetWideCaption(L"");
    f.Pager->Update();
    EXPECT_LT(f.Pager->GetTabRect(1).Width(), 40);
    f.Page->SetWideCaption(L"Wide");
    f.Pager->Collaps();
    f.Pager->ShowFloatingRibbon();
    ASSERT_NE(f.Page->GetSelfClone(), nullptr);
    EXPECT_EQ(f.Page->GetSelfClone()->GetWideCaption(), L"Wide");
    f.Pager->HideFloatingRibbon();
    f.Pager->Expand();
}

// A width change repaints the pager (its window class redraws it whole on
// a resize), the page and its groups (their corners take the page's colours
// beside them); a group a size step changed repaints its buttons.
TEST(RibbonLayout, AWidthChangeRepaintsWhatItChanged) {
    RibbonFixture f;
    TAdvToolBar* left = f.AddGroup(L"Left", 3);
    TAdvToolBar* right = f.AddGroup(L"Right", 3);
    PumpPending();
    auto pending = [](TWinControl* w) { return GetUpdateRect(w->GetHandle(), nullptr, FALSE) != FALSE; };
    // Wider: every button is large already, nothing moves.
    std::vector<TAdvToolBar*> groups{left, right};
    std::vector<TRect> places;
    for (auto* g : groups) places.push_back(g->GetBoundsRect());
    f.Pager->SetWidth(f.Pager->GetWidth() + 30);
    for (size_t i = 0; i < groups.size(); ++i) ASSERT_EQ(groups[i]->GetBoundsRect(), places[i]);
    EXPECT_TRUE(pending(f.Pager));
    EXPECT_TRUE(pending(f.Page));
    EXPECT_TRUE(pending(left));
    PumpPending();
    // Narrower than the groups: size steps change buttons, and each button
    // that took a new size or place repaints.
    std::vector<std::pair<TAdvGlowButton*, TRect>> before;
    for (auto* g : {left, right})
        for (auto* b : f.Buttons(g)) before.push_back({b, b->GetBoundsRect()});
    f.Pager->SetWidth(f.Right(right) - 40);
    int changed = 0;
    for (auto& [b, r] : before)
        if (b->GetBoundsRect() != r) {
            ++changed;
            EXPECT_TRUE(pending(b));
        }
    EXPECT_GT(changed, 0);
}

// In the designer a hidden group is placed and listed like the others, so
// that it can still be picked and moved there.
TEST(RibbonLayout, DesignedPagePlacesAndListsHiddenGroups) {
    RegisterRibbonClasses();
    ShownForm host(500, 200);
    for (bool designing : {false, true}) {
        SCOPED_TRACE(designing);
        host.Form->SetDesigning(designing);
        auto* page = Create<TAdvPage>(host.Form);
        TScopeExit freePage([page] { delete page; });
        page->SetBounds(0, 0, 480, 60);
        page->SetParent(host.Form);
        ASSERT_EQ(page->ComponentState().Contains(csDesigning), designing);
        TAdvToolBar* groups[3];
        for (int i = 0; i < 3; ++i) {
            groups[i] = Create<TAdvToolBar>(page);
            groups[i]->SetBounds(300 - 100 * i, 3, 80, 40);
            groups[i]->SetParent(page);
        }
        groups[1]->SetVisible(false);
        page->ArrangeToolBars();
        EXPECT_EQ(groups[0]->GetLeft(), 3);
        const int after0 = 3 + groups[0]->GetWidth() + 3;
        if (designing) EXPECT_EQ(groups[1]->GetLeft(), after0);
        EXPECT_EQ(groups[2]->GetLeft(), designing ? after0 + groups[1]->GetWidth() + 3 : after0);
        TList list;
        page->GetToolBarsByLeft(&list);
        ASSERT_EQ(list.Count(), designing ? 3 : 2);
        EXPECT_EQ(list.IndexOf(groups[1]) >= 0, designing);
    }
    host.Form->SetDesigning(false);
}

// Folding and unfolding a group keeps the order of its controls, also with a
// hidden one whose place a neighbour took.
TEST(RibbonLayout, CompactingKeepsTheControlOrderWithAHiddenControl) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Edit", 3);
    f.Pager->SetAutoCompactToolBars(false);
    auto buttons = f.Buttons(group);
    // Laid out again, the group parks the hidden button below itself at its
    // Left, where the next one now stands.
    buttons[1]->SetVisible(false);
    group->ArrangeControls();
    ASSERT_EQ(buttons[2]->GetLeft(), buttons[1]->GetLeft());
    auto order = [](TAdvCustomToolBar* Bar) {
        std::vector<TControl*> v;
        for (int i = 0; i < Bar->GetToolBarControlCount(); ++i) v.push_back(Bar->GetToolBarControls(i));
        return v;
    };
    const std::vector<TControl*> designed(buttons.begin(), buttons.end());
    ASSERT_EQ(order(group), designed);
    SwitchCompact(group, true);
    ASSERT_TRUE(GetCompact(group));
    EXPECT_EQ(order(CompactWindowOf(group)->GetAdvToolBar()), designed);
    SwitchCompact(group, false);
    EXPECT_EQ(order(group), designed);
    buttons[1]->SetVisible(true);
    group->ArrangeControls();
    EXPECT_EQ(buttons[1]->GetLeft(), f.Right(buttons[0]));
    EXPECT_EQ(buttons[2]->GetLeft(), f.Right(buttons[1]));
}

// Only a change of the colours or of the glow looks gives a group's glow
// buttons the styler's look again; the other kinds leave a look given by hand.
TEST(RibbonLayout, OnlyColourAndGlowChangesRestyleAGroupsButtons) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Edit", 2);
    TAdvGlowButton* b = f.Buttons(group)[0];
    const TColor styled = b->GetAppearance()->GetColor();
    const TColor byHand = styled == clRed ? clLime : clRed;
    for (TToolBarChangeKind kind : {ckStyler, ckAll, ckColors, ckContainer, ckGrip, ckMenu, ckGlow, ckPager, ckCaption, ckQAT}) {
        b->GetAppearance()->SetColor(byHand);
        group->StylerChanged(kind);
        const bool restyles = kind == ckColors || kind == ckGlow;
        EXPECT_EQ(b->GetAppearance()->GetColor(), restyles ? styled : byHand) << kind;
    }
}

// A group read onto a page measures the rows of its buttons (which place
// their key tips) only in a ribbon: on a pager's page, not on a page that
// sits on a form by itself.
TEST(RibbonLayout, OnlyAGroupInARibbonMeasuresItsButtonRowsAsItLoads) {
    RegisterRibbonClasses();
    const String group =
        L"      object Edit: TAdvToolBar\n"
        L"        Caption = 'Edit'\n"
        L"        object Cut: TAdvGlowButton\n"
        L"          Left = 2\n"
        L"          Top = 2\n"
        L"          Width = 60\n"
        L"          Height = 50\n"
        L"          Caption = 'Cut'\n"
        L"        end\n"
        L"      end\n";
    const String ribbon = L"object Main: TForm\n"
                          L"  Width = 500\n"
                          L"  Height = 300\n"
                          L"  object Ribbon: TAdvToolBarPager\n"
                          L"    Persistence.Enabled = False\n"
                          L"    object Home: TAdvPage\n"
                          L"      Caption = 'Home'\n" +
                          group +
                          L"    end\n"
                          L"  end\n"
                          L"end\n";
    const String loose = L"object Main: TForm\n"
                         L"  Width = 500\n"
                         L"  Height = 300\n"
                         L"    object Home: TAdvPage\n"
                         L"      Width = 400\n"
                         L"      Height = 90\n" +
                         group +
                         L"    end\n"
                         L"end\n";
    for (bool inRibbon : {true, false}) {
        SCOPED_TRACE(inRibbon);
        const auto form = FormFromText(inRibbon ? ribbon : loose);
        auto* edit = dynamic_cast<TAdvToolBar*>(form->FindComponent(L"Edit"));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(dynamic_cast<TAdvPage*>(edit->GetParent()), nullptr);
        if (inRibbon) {
            EXPECT_NE(edit->GetButtonRow(0), -100);
        } else {
            EXPECT_EQ(edit->GetButtonRow(0), -100);
        }
    }
}

// A group with a menu folds with it: the clone answers for the menu and
// holds the group's own menu buttons, no second set, and unfolding brings
// back just those.
TEST(RibbonLayout, AFoldedGroupsCloneTakesItsMenuAndItsMenuButtonsOnly) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Menus", 1);
    f.Pager->SetAutoCompactToolBars(false);
    auto* menu = Create<TMainMenu>(f.Form.Form);
    for (const wchar_t* caption : {L"&File", L"&Edit"}) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(caption);
        menu->GetItems()->Add(item);
    }
    group->SetMenu(menu);
    auto menuButtons = [](TAdvCustomToolBar* Bar) {
        std::vector<TControl*> v;
        for (int i = 0; i < Bar->GetControlCount(); ++i)
            if (dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i))) v.push_back(Bar->GetControl(i));
        return v;
    };
    const std::vector<TControl*> own = menuButtons(group);
    ASSERT_EQ(own.size(), 2u);
    SwitchCompact(group, true);
    ASSERT_TRUE(GetCompact(group));
    TAdvCustomToolBar* clone = CompactWindowOf(group)->GetAdvToolBar();
    EXPECT_EQ(clone->GetMenu(), menu);
    EXPECT_EQ(menuButtons(clone), own);
    SwitchCompact(group, false);
    EXPECT_EQ(menuButtons(group), own);
}

// A change of the grip style lays a ribbon group out again, as it does a
// docked toolbar, though a group shows no grip: a control out of its place
// goes back to it.
TEST(RibbonLayout, AGripStyleChangeLaysAGroupOutAgain) {
    RibbonFixture f;
    TAdvToolBar* group = f.AddGroup(L"Edit", 3);
    auto buttons = f.Buttons(group);
    const int placed = buttons[2]->GetLeft();
    buttons[2]->SetLeft(placed + 40);
    TCustomAdvToolBarStyler* styler = group->GetCurrentToolBarStyler();
    styler->SetDragGripStyle(styler->GetDragGripStyle() == dsNone ? dsDots : dsNone);
    EXPECT_EQ(buttons[2]->GetLeft(), placed);
    EXPECT_EQ(buttons[2]->GetLeft(), f.Right(buttons[1]));
}

// A group read from a form lists its controls by place, and its recently-used
// list starts as that same order, whichever kind of control was read first.
TEST(GroupLoading, ARecentlyUsedListStartsInTheOrderOfTheControls) {
    RegisterRibbonClasses();
    TForm* form = Create<TForm>(nullptr, 0);
    ReadComponentText(L"object F: TForm\n"
                      L"  ClientWidth = 400\n"
                      L"  ClientHeight = 160\n"
                      L"  object Pager: TAdvToolBarPager\n"
                      L"    Width = 400\n"
                      L"    Height = 130\n"
                      L"    ActivePage = Tools\n"
                      L"    object Tools: TAdvPage\n"
                      L"      Caption = 'Tools'\n"
                      L"      object Group: TAdvToolBar\n"
                      L"        Left = 3\n"
                      L"        Top = 3\n"
                      L"        Caption = 'Run'\n"
                      L"        object Plain: TAdvToolBarButton\n"
                      L"          Left = 100\n"
                      L"          Top = 2\n"
                      L"          Width = 40\n"
                      L"          Height = 22\n"
                      L"        end\n"
                      L"        object Glow: TAdvGlowButton\n"
                      L"          Left = 2\n"
                      L"          Top = 2\n"
                      L"          Width = 60\n"
                      L"          Height = 30\n"
                      L"        end\n"
                      L"      end\n"
                      L"    end\n"
                      L"  end\n"
                      L"end\n",
                      form);
    auto* group = dynamic_cast<TAdvToolBar*>(form->FindComponent(L"Group"));
    TControl* plain = dynamic_cast<TControl*>(form->FindComponent(L"Plain"));
    TControl* glow = dynamic_cast<TControl*>(form->FindComponent(L"Glow"));
    ASSERT_TRUE(group && plain && glow);
    ASSERT_EQ(group->GetToolBarControlCount(), 2);
    EXPECT_EQ(group->GetToolBarControls(0), glow);
    EXPECT_EQ(group->GetToolBarControls(1), plain);
    ASSERT_EQ(group->GetRUControlCount(), 2);
    EXPECT_EQ(group->GetRUControl(0), glow);
    EXPECT_EQ(group->GetRUControl(1), plain);
    delete form;
}

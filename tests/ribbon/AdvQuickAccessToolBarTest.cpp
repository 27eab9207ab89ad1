// The quick-access toolbar on a real pager: where its items go, which move
// into the overflow drop-down and back, its customize and application-icon
// buttons, how its small buttons click, and the shape it paints.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "OwnerAtFree.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

template <class T>
T* Make(TComponent* Owner) {
    auto* c = Create<T>(Owner);
    return c;
}

struct QATFixture : ::testing::Test {
    void SetUp() override {
        RegisterRibbonClasses();
        Form = std::make_unique<ShownForm>(600, 200);
        Styler = Make<TAdvToolBarOfficeStyler>(Form->Form);
        Pager = Make<TAdvToolBarPager>(Form->Form);
        Pager->SetAlign(alNone);
        Pager->SetBounds(0, 0, 600, 130);
        Pager->SetParent(Form->Form);
        Pager->SetToolBarStyler(Styler);
        Images = Make<TImageList>(Form->Form);
        for (TColor c : {clRed, clLime, clBlue, clYellow}) {
            TBitmap* bmp = Create<TBitmap>();
            bmp->SetPixelFormat(pf24bit);
            bmp->SetSize(16, 16);
            bmp->GetCanvas()->GetBrush()->SetColor(c);
            bmp->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
            Images->AddMasked(bmp, clFuchsia);
            Free(bmp);
        }
        Qat = Make<TAdvQuickAccessToolBar>(Form->Form);
        Qat->SetParent(Pager);
        Qat->SetImages(Images);
    }
    TAdvToolBarButton* AddButton(int ImageIndex, const String& Hint = L"") {
        auto* b = Make<TAdvToolBarButton>(Form->Form);
        b->SetImageIndex(ImageIndex);
        b->SetHint(Hint);
        b->SetLeft(1000 + ImageIndex);  // appended at the right end
        b->SetParent(Qat);
        return b;
    }
    std::unique_ptr<ShownForm> Form;
    TAdvToolBarOfficeStyler* Styler = nullptr;
    TAdvToolBarPager* Pager = nullptr;
    TImageList* Images = nullptr;
    TAdvQuickAccessToolBar* Qat = nullptr;
};

TEST_F(QATFixture, ThreeButtonsLineUpFromTheCurveAndShowTheirGlyphs) {
    TAdvToolBarButton* b[3] = {AddButton(0, L"New"), AddButton(1, L"Open"), AddButton(2, L"Save")};
    EXPECT_EQ(Qat->GetHeight(), 25);
    TRect r = Qat->GetButtonsRect();
    EXPECT_EQ(r.Left, 14);
    EXPECT_EQ(r.Top, 3);
    EXPECT_EQ(r.Height(), 21);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->GetWidth(), 20);
        EXPECT_EQ(b[i]->GetLeft(), 14 + 20 * i);
        EXPECT_EQ(b[i]->GetTop(), 3);
        EXPECT_EQ(Qat->GetShownControl(i), b[i]);
    }
    EXPECT_EQ(Qat->GetContentWidth(), 102);
    EXPECT_EQ(Qat->GetWidth(), 102);
    SaveControlPng(Pager, L"QuickAccessToolBar");
    // The glyph of each button comes from the toolbar's image list.
    auto bmp = RenderControl(Qat);
    const TColor colours[3] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int cx = b[i]->GetLeft() + b[i]->GetWidth() / 2, cy = b[i]->GetTop() + b[i]->GetHeight() / 2;
        EXPECT_GT(bmp->Count(colours[i], TRect(cx - 6, cy - 6, cx + 6, cy + 6)), 50);
    }
    // Equal Left keeps child order.
    b[2]->SetLeft(b[1]->GetLeft());
    Qat->BuildControlList();
    EXPECT_EQ(Qat->GetShownControl(1), b[1]);
    EXPECT_EQ(Qat->GetShownControl(2), b[2]);
}

// The overflow drop-down points its hide back at the toolbar: a toolbar
// freed while it shows lets it go while the toolbar is still whole.
TEST_F(QATFixture, AToolBarFreedWhileItsOverflowDropDownShowsFreesTheDropDownFirst) {
    Qat->SetShowCustomizeOption(true);
    AddButton(0);
    AddButton(1);
    Qat->ShowOverflowWindow(100, 100, true);
    TOptionSelectorWindow* win = Qat->GetOverflowWindow();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(PumpAppUntil([&] { return win->GetVisible(); }, 2000));
    TOwnerAtFree watch(win, Qat, TAdvCustomQuickAccessToolBar::StaticClass());
    delete Qat;
    Qat = nullptr;
    EXPECT_TRUE(watch.Gone());
    EXPECT_TRUE(watch.MakerWasWhole()) << watch.MakerClass();
}

// The overflow drop-down is a flat, borderless pop-up inside the toolbar,
// kept on top and hidden until it is shown.
TEST_F(QATFixture, TheOverflowDropDownIsAFlatBorderlessPopupUntilShown) {
    AddButton(0);
    Qat->PrepareOverflowWindow();
    TOptionSelectorWindow* win = Qat->GetOverflowWindow();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetParent(), Qat);
    EXPECT_EQ(win->GetBorderStyle(), bsNone);
    EXPECT_TRUE(win->GetBorderIcons() == TBorderIcons{});
    EXPECT_EQ(win->GetFormStyle(), fsStayOnTop);
    EXPECT_FALSE(win->GetCtl3D());
    EXPECT_FALSE(win->GetAutoScroll());
    EXPECT_EQ(win->GetBorderWidth(), 0);
    EXPECT_FALSE(win->GetVisible());
}

TEST_F(QATFixture, ItemsThatDoNotFitMoveToTheOverflowDropDownAndComeBack) {
    Qat->SetShowCustomizeOption(true);
    TAdvToolBarButton* b[4] = {AddButton(0), AddButton(1), AddButton(2), AddButton(3)};
    ASSERT_NE(Qat->GetCustomizeButton(), nullptr);
    EXPECT_TRUE(Qat->GetCustomizeButton()->GetVisible());
    EXPECT_EQ(Qat->GetHiddenCount(), 0);
    // Narrow the pager until the caption bar leaves room for about two items.
    for (int w = Pager->GetWidth(); w > 200 && Qat->GetWidth() > 90; --w) {
        Pager->SetWidth(w);
        Pager->UpdateCaptionButtons(false);
        Qat->UpdateLayout();
    }
    ASSERT_GT(Qat->GetHiddenCount(), 0) << Pager->GetWidth() << " " << Qat->GetWidth() << " " << Qat->GetLeft() << " "
                                        << Qat->GetControlCount2() << " cap " << Pager->GetCaptionButtonsRect().Left << " "
                                        << Pager->GetCaption()->GetVisible() << " " << Pager->GetCaptionRect().Bottom;
    int hidden = Qat->GetHiddenCount();
    // The rightmost ones, in their order.
    for (int i = 0; i < hidden; ++i) EXPECT_EQ(Qat->GetHiddenControl(i), b[4 - hidden + i]);
    ASSERT_NE(Qat->GetScrollButton(), nullptr);
    EXPECT_TRUE(Qat->GetScrollButton()->GetVisible());
    EXPECT_EQ(Qat->GetScrollButton()->GetLeft(), Qat->GetWidth() - 14);
    EXPECT_FALSE(Qat->GetCustomizeButton()->GetVisible());
    for (int i = 0; i < Qat->GetControlCount2(); ++i) {
        TControl* c = Qat->GetShownControl(i);
        EXPECT_LE(c->GetLeft() + c->GetWidth(), Qat->GetButtonsRect().Right);
    }

    // A press on the overflow button drops the window down with the hidden
    // items and the customize button last.
    TRect sb = Qat->GetScrollButton()->GetBoundsRect();
    SendMouse(Qat, WM_LBUTTONDOWN, sb.Left + 4, sb.Top + 4, MK_LBUTTON);
    SendMouse(Qat, WM_LBUTTONUP, sb.Left + 4, sb.Top + 4);
    TOptionSelectorWindow* win = Qat->GetOverflowWindow();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(PumpAppUntil([&] { return win->GetVisible(); }));
    TControlSelectorPanel* panel = Qat->GetOverflowPanel();
    ASSERT_EQ(panel->GetListedCount(), hidden + 1);
    for (int i = 0; i < hidden; ++i) {
        EXPECT_EQ(panel->GetListedControl(i), b[4 - hidden + i]);
        EXPECT_EQ(b[4 - hidden + i]->GetParent(), panel);
    }
    EXPECT_EQ(panel->GetListedControl(hidden), Qat->GetCustomizeButton());
    // Neither of the panel's own items shows on the toolbar's drop-down.
    EXPECT_EQ(panel->GetAddAndRemoveBtn()->GetBRect().Width(), 0);
    EXPECT_FALSE(panel->GetShowOptionsBtn());
    EXPECT_GT(win->GetWidth(), hidden * 20);
    EXPECT_TRUE(Qat->GetScrollButton()->GetDown());
    // A hidden button still paints its glyph from the toolbar's images.
    auto shot = RenderControl(b[3]);
    EXPECT_GT(shot->Count(clYellow, TRect(0, 0, shot->Width(), shot->Height())), 50);
    Qat->HideOverflowWindow();
    EXPECT_FALSE(win->GetVisible());
    EXPECT_FALSE(Qat->GetScrollButton()->GetDown());

    // Widening again brings them back one by one; the last one hides the
    // overflow button and brings the customize button back.
    Pager->SetWidth(1200);
    Pager->UpdateCaptionButtons(false);
    Qat->UpdateLayout();
    EXPECT_EQ(Qat->GetHiddenCount(), 0);
    for (TAdvToolBarButton* x : b) EXPECT_EQ(x->GetParent(), Qat);
    EXPECT_FALSE(Qat->GetScrollButton()->GetVisible());
    EXPECT_TRUE(Qat->GetCustomizeButton()->GetVisible());
    EXPECT_EQ(Qat->GetCustomizeButton()->GetParent(), Qat);
}

TEST_F(QATFixture, ClearFreesTheItemsAndKeepsTheToolbarsOwnButtons) {
    Qat->SetShowCustomizeOption(true);
    for (int i = 0; i < 4; ++i) AddButton(i);
    for (int w = Pager->GetWidth(); w > 200 && Qat->GetHiddenCount() == 0; --w) {
        Pager->SetWidth(w);
        Pager->UpdateCaptionButtons(false);
        Qat->UpdateLayout();
    }
    ASSERT_GT(Qat->GetHiddenCount(), 0);
    Qat->ShowOverflowWindow(0, 0, false);  // hidden items now on the panel
    Qat->HideOverflowWindow();
    Qat->Clear();
    EXPECT_EQ(Qat->GetControlCount2(), 0);
    EXPECT_EQ(Qat->GetHiddenCount(), 0);
    for (int i = 0; i < Qat->GetControlCount(); ++i)
        EXPECT_EQ(dynamic_cast<TAdvToolBarButton*>(Qat->GetControl(i)), nullptr);
    ASSERT_NE(Qat->GetCustomizeButton(), nullptr);
    EXPECT_TRUE(Qat->GetCustomizeButton()->GetVisible());
    EXPECT_EQ(Qat->GetCustomizeButton()->GetParent(), Qat);
    EXPECT_EQ(Qat->GetOverflowPanel()->GetControlCount(), 0);
}

TEST_F(QATFixture, ItemFreedInTheDropDownIsForgottenAndTheOthersStillWork) {
    TAdvToolBarButton* b[4] = {AddButton(0), AddButton(1), AddButton(2), AddButton(3)};
    for (int w = Pager->GetWidth(); w > 200 && Qat->GetHiddenCount() < 2; --w) {
        Pager->SetWidth(w);
        Pager->UpdateCaptionButtons(false);
        Qat->UpdateLayout();
    }
    ASSERT_GE(Qat->GetHiddenCount(), 2);
    Qat->ShowOverflowWindow(0, 0, false);
    TControlSelectorPanel* panel = Qat->GetOverflowPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(b[3]->GetParent(), panel);

    // On the drop-down an item is hot in the styler's button colours.
    Styler->GetButtonAppearance()->SetColorHot(0x00123456);
    Styler->GetButtonAppearance()->SetColorHotTo(0x00123456);
    b[2]->Perform(CM_MOUSEENTER, 0, 0);
    auto shot = RenderControl(b[2]);
    EXPECT_GT(shot->Count(0x00123456, TRect(0, 0, shot->Width(), shot->Height())), 30);
    b[2]->Perform(CM_MOUSELEAVE, 0, 0);

    // Freed while it sits on the panel (the form owns it): neither list nor
    // the panel keeps it.
    int hidden = Qat->GetHiddenCount();
    TControl* gone = b[3];
    delete b[3];
    EXPECT_EQ(Qat->GetHiddenCount(), hidden - 1);
    for (int i = 0; i < Qat->GetHiddenCount(); ++i) EXPECT_NE(Qat->GetHiddenControl(i), gone);
    for (int i = 0; i < panel->GetListedCount(); ++i) EXPECT_NE(panel->GetListedControl(i), gone);
    Qat->HideOverflowWindow();

    // The toolbar lays out and drops down again with what is left.
    Pager->SetWidth(Pager->GetWidth() - 1);
    Qat->UpdateLayout();
    EXPECT_GT(Qat->GetContentWidth(), 0);
    Qat->ShowOverflowWindow(0, 0, false);
    ASSERT_TRUE(PumpAppUntil([&] { return Qat->GetOverflowWindow()->GetVisible(); }));
    EXPECT_EQ(Qat->GetOverflowPanel()->GetListedCount(), Qat->GetHiddenCount());
    Qat->HideOverflowWindow();
    Pager->SetWidth(1200);
    Pager->UpdateCaptionButtons(false);
    Qat->UpdateLayout();
    EXPECT_EQ(Qat->GetHiddenCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i]->GetParent(), Qat);
}

// The toolbar freed while its drop-down is open: the window goes first, so
// its hide does not run into a half-destroyed toolbar.
TEST_F(QATFixture, FreedWithItsDropDownOpen) {
    for (int i = 0; i < 4; ++i) AddButton(i);
    for (int w = Pager->GetWidth(); w > 200 && Qat->GetHiddenCount() == 0; --w) {
        Pager->SetWidth(w);
        Pager->UpdateCaptionButtons(false);
        Qat->UpdateLayout();
    }
    ASSERT_GT(Qat->GetHiddenCount(), 0);
    Qat->ShowOverflowWindow(0, 0, false);
    ASSERT_TRUE(Qat->GetOverflowWindow()->GetVisible());
    delete Qat;
    Qat = nullptr;
    Application->ProcessMessages();  // what the window posted on its way out
    EXPECT_TRUE(Form->Form->HandleAllocated());
}

TEST_F(QATFixture, OnlyAPagerIsAParentAndTheWidthNeverFallsBelowSixty) {
    try {
        Qat->SetParent(Form->Form);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Invalid Parent");
    }
    EXPECT_EQ(Qat->GetParent(), Pager);
    Qat->SetParent(nullptr);
    Qat->SetParent(Pager);
    EXPECT_GE(Qat->GetWidth(), 60);  // no items
}

TEST_F(QATFixture, ImagesChangeTheHeightByTheDifferenceOfTheLists) {
    // On a pager the pager's row decides the height; alone the lists do.
    Qat->SetParent(nullptr);
    Qat->SetImages(nullptr);
    Qat->SetHeight(40);
    int h = Qat->GetHeight();
    auto* big = Make<TImageList>(Form->Form);
    big->SetHeight(24);
    Qat->SetImages(Images);  // from none: no change
    EXPECT_EQ(Qat->GetHeight(), h);
    Qat->SetImages(big);
    EXPECT_EQ(Qat->GetHeight(), h + 8);
    Qat->SetImages(nullptr);
    EXPECT_EQ(Qat->GetHeight(), h + 8 - 24);
}

TEST_F(QATFixture, DropDownMenuIsForgottenWhenFreed) {
    auto* menu = Make<TPopupMenu>(Form->Form);
    Qat->SetDropDownPopupMenu(menu);
    EXPECT_EQ(Qat->GetDropDownPopupMenu(), menu);
    delete menu;
    EXPECT_EQ(Qat->GetDropDownPopupMenu(), nullptr);
}

struct ClickCounter {
    int Clicks = 0;
    void Click(TObject*) { ++Clicks; }
};

// Counts close questions and says no, so the form stays.
struct CloseCounter {
    int Asked = 0;
    void CloseQuery(TObject*, bool& CanClose) {
        ++Asked;
        CanClose = false;
    }
};

TEST_F(QATFixture, SecondApplicationIconClickClosesTheFormThroughItsCloseQuestions) {
    CloseCounter counter;
    Form->Form->OnCloseQuery = TCloseQueryEvent(&counter, &CloseCounter::CloseQuery);
    Qat->UpdateAppIcon();
    ASSERT_NE(Qat->GetApp(), nullptr);
    // As if the first click opened the system menu just now.
    Qat->FAppButtonTime = GetTickCount();
    Qat->GetApp()->Click();
    EXPECT_EQ(counter.Asked, 1);
    EXPECT_TRUE(Form->Form->GetVisible());
    Form->Form->OnCloseQuery = TCloseQueryEvent();
}

TEST_F(QATFixture, SmallButtonsClickOnlyOnALeftReleaseOverThemselves) {
    auto* vista = Make<TAdvVistaButton>(Form->Form);
    vista->SetParent(Qat);
    vista->SetBounds(70, 2, 14, 20);
    auto* scroll = Make<TAdvPageScrollButton>(Form->Form);
    scroll->SetParent(Form->Form);
    scroll->SetBounds(10, 150, 14, 20);
    scroll->SetRepeatClick(false);
    ClickCounter vc, sc;
    vista->OnClick = TNotifyEvent(&vc, &ClickCounter::Click);
    scroll->OnClick = TNotifyEvent(&sc, &ClickCounter::Click);
    struct Case {
        UINT down, up;
        int upX;  // relative to the button
        int clicks;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 5, 1},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, 5, 0},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 40, 0},
        {WM_RBUTTONDOWN, WM_LBUTTONUP, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.down << " " << c.up << " " << c.upX);
        vc.Clicks = sc.Clicks = 0;
        WPARAM keys = c.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        SendMouse(Qat, c.down, vista->GetLeft() + 5, vista->GetTop() + 5, keys);
        SendMouse(Qat, c.up, vista->GetLeft() + c.upX, vista->GetTop() + 5);
        SendMouse(scroll, c.down, 5, 5, keys);
        SendMouse(scroll, c.up, c.upX, 5);
        PumpPending();
        EXPECT_EQ(vc.Clicks, c.clicks);
        EXPECT_EQ(sc.Clicks, c.clicks);
    }
}

TEST_F(QATFixture, CustomizeButtonSitsAtTheRightEndAndReportsItsClick) {
    AddButton(0);
    Qat->SetCustomizeHint(L"Customize");
    Qat->SetShowCustomizeOption(true);
    TAdvVistaButton* c = Qat->GetCustomizeButton();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetHint(), L"Customize");
    EXPECT_EQ(c->GetLeft() + c->GetWidth(), Qat->GetWidth());
    EXPECT_EQ(c->GetScrollArrow(), saBottom);
    EXPECT_EQ(c->GetArrowStyle(), asWithLine);
    ClickCounter counter;
    Qat->OnCustomizeClick = TNotifyEvent(&counter, &ClickCounter::Click);
    SendMouse(Qat, WM_LBUTTONDOWN, c->GetLeft() + 4, c->GetTop() + 4, MK_LBUTTON);
    SendMouse(Qat, WM_LBUTTONUP, c->GetLeft() + 4, c->GetTop() + 4);
    PumpPending();
    EXPECT_EQ(counter.Clicks, 1);
    // Switched off it leaves the strip at no size.
    Qat->SetShowCustomizeOption(false);
    EXPECT_FALSE(c->GetVisible());
    EXPECT_EQ(c->GetWidth(), 0);
}

TEST_F(QATFixture, HeldScrollButtonRepeatsAfterTheInitialPause) {
    auto* scroll = Make<TAdvPageScrollButton>(Form->Form);
    scroll->SetParent(Form->Form);
    scroll->SetBounds(10, 150, 14, 20);
    ClickCounter counter;
    scroll->OnClick = TNotifyEvent(&counter, &ClickCounter::Click);
    DWORD start = GetTickCount();
    SendMouse(scroll, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    ASSERT_TRUE(PumpAppUntil([&] { return counter.Clicks >= 2; }, 5000));
    EXPECT_GE(GetTickCount() - start, 400u);
    int held = counter.Clicks;
    SendMouse(scroll, WM_LBUTTONUP, 5, 5);
    PumpPending();
    EXPECT_EQ(counter.Clicks, held + 1);  // once more on release
    EXPECT_FALSE(scroll->GetRepeatTimer()->GetEnabled());
}

TEST_F(QATFixture, IdleVistaButtonPaintsOnlyItsGlyphAndHotTheFace) {
    auto* v = Make<TAdvVistaButton>(Form->Form);
    v->SetParent(Qat);
    v->SetBounds(70, 2, 14, 20);
    v->SetScrollArrow(saBottom);
    v->SetArrowStyle(asWithLine);
    v->GetAppearance()->SetColorHot(clYellow);
    v->GetAppearance()->SetColorHotTo(clYellow);
    v->GetAppearance()->SetColorMirrorHot(clYellow);
    v->GetAppearance()->SetColorMirrorHotTo(clYellow);
    v->GetAppearance()->SetBorderColorHot(clBlue);
    auto idle = RenderControl(v, clFuchsia);
    int all = idle->Width() * idle->Height();
    EXPECT_GT(idle->Count(clFuchsia, TRect(0, 0, idle->Width(), idle->Height())), all / 2);
    EXPECT_GT(all - idle->Count(clFuchsia, TRect(0, 0, idle->Width(), idle->Height())), 3);  // the glyph
    v->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(v->GetMouseEnter());
    auto hot = RenderControl(v, clFuchsia);
    EXPECT_GT(hot->Count(clYellow, TRect(0, 0, hot->Width(), hot->Height())), all / 3);
}

TEST(QATButtons, MenuButtonAndAppearanceDefaults) {
    RegisterRibbonClasses();
    auto* b = Make<TAdvGlowMenuButton>(nullptr);
    EXPECT_EQ(b->GetWidth(), 32);
    EXPECT_TRUE(b->GetDropDownButton());
    // Stored although true: the declared default is false.
    EXPECT_NE(WriteComponentText(b).find(L"DropDownButton = True"), String::npos);
    delete b;
    TQATAppearance a, src;
    a.SetSteps(10);
    src.SetColor(clRed);
    src.SetFullSizeColorTo(clNone);
    a.Assign(&src);
    EXPECT_EQ(a.GetSteps(), 10);
    EXPECT_EQ(a.GetColor(), clRed);
    EXPECT_EQ(a.GetFullSizeColorTo(), clNone);
}

// ---------------------------------------------------------------------------
// Painting

// The style families set the sharp-curve flag; tests set it directly.
struct SharpCurve : TAdvToolBarOfficeStyler {
    static void Set(TCustomAdvToolBarStyler* S, bool Value) { static_cast<SharpCurve*>(S)->FQatSharpCurve = Value; }
};

TEST_F(QATFixture, CaptionShapeFillsTheMiddleAndLeavesTheCutCornerToTheCaption) {
    AddButton(0);
    AddButton(1);
    TQATAppearance* q = Styler->GetQATAppearance();
    q->SetColor(clRed);
    q->SetColorTo(clRed);
    q->SetBorderColor(clBlue);
    auto bmp = RenderControl(Qat);
    int H = Qat->GetHeight();
    // Between the items (over the shape) the fill; top-left, cut by the
    // curve, the caption bar.
    int mid = Qat->GetButtonsRect().Right - 2;
    EXPECT_EQ(bmp->Pixel(mid, H - 4), clRed);
    EXPECT_NE(bmp->Pixel(1, H - 3), clRed);
    EXPECT_NE(bmp->Pixel(1, H - 3), clFuchsia);
    // With a sharp curve the cut reaches one pixel further right.
    auto cutEdge = [&](const MemoryBitmap& m, int y) {
        for (int x = 0; x < m.Width(); ++x)
            if (m.Pixel(x, y) == clRed) return x;
        return -1;
    };
    int y = 8;
    int soft = cutEdge(*bmp, y);
    SharpCurve::Set(Styler, true);
    auto sharp = RenderControl(Qat);
    SharpCurve::Set(Styler, false);
    EXPECT_GT(soft, 0);
    EXPECT_GE(cutEdge(*sharp, y), soft);
}

TEST_F(QATFixture, TonesShowTheApplicationIconAndFlatSeparatorMarks) {
    AddButton(0);
    TColorTones tones;
    MakeSystemTones(tones);
    Pager->SetColorTones(tones);
    // The set stays the last one applied: the next form made would start in it.
    TScopeExit forgetTones([] { MakeEmptyTones(CurrentColorTones()); });
    ASSERT_TRUE(Pager->GetItones());
    ASSERT_NE(Qat->GetApp(), nullptr);
    EXPECT_TRUE(Qat->GetApp()->GetVisible());
    EXPECT_EQ(Qat->GetApp()->GetWidth(), 16);
    EXPECT_EQ(Qat->GetApp()->GetBoundsRect(), TRect(0, 5, 16, 21));
    // The items start right of the icon.
    EXPECT_EQ(Qat->GetShownControl(0)->GetLeft(), Qat->GetButtonsRect().Left + 15);
    EXPECT_EQ(Qat->GetColor(), tones.Background.BrushColor);
    Qat->SetColor(clWhite);
    auto one = RenderControl(Qat);
    int x = Qat->GetInnerRect().Left + 22, right = Qat->GetInnerRect().Right - 16 - 3;
    EXPECT_EQ(one->Pixel(x, 10), clGray);
    EXPECT_NE(one->Pixel(right, 10), clSilver);  // two children: no right mark
    AddButton(1);
    auto two = RenderControl(Qat);
    right = Qat->GetInnerRect().Right - 16 - 3;
    EXPECT_EQ(two->Pixel(right, 10), clSilver);
    // Back to the styler's look: no icon, items from the curve.
    Pager->ResetColorTones();
    EXPECT_FALSE(Qat->GetApp()->GetVisible());
    EXPECT_EQ(Qat->GetShownControl(0)->GetLeft(), 14);
}

TEST_F(QATFixture, FullSizeStripIsFlatInTheBorderColourWithoutASecondColour) {
    AddButton(0);
    Qat->SetFullSize(true);
    TQATAppearance* q = Styler->GetQATAppearance();
    q->SetFullSizeColor(clYellow);
    q->SetFullSizeColorTo(clNone);
    q->SetBorderColor(clBlue);
    q->SetFullSizeBorderColor(clRed);
    auto bmp = RenderControl(Qat);
    EXPECT_EQ(bmp->Pixel(0, bmp->Height() / 2), clBlue);
    EXPECT_EQ(bmp->Pixel(bmp->Width() - 3, bmp->Height() / 2), clYellow);
    q->SetFullSizeColorTo(clLime);
    auto grad = RenderControl(Qat);
    EXPECT_EQ(grad->Pixel(0, grad->Height() / 2), clRed);
}

}  // namespace

namespace {

// A graphic control that fills itself in one colour and counts its paints.
class TCountingBlock : public TGraphicControl {
public:
    explicit TCountingBlock(TComponent* AOwner) : TGraphicControl(AOwner) {}
    int FPaints = 0;

protected:
    void Paint() override {
        ++FPaints;
        GetCanvas()->GetBrush()->SetColor(clLime);
        GetCanvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
    }
};

}  // namespace

// What shows through a transparent scroll button is its parent with the
// parent's graphic children, each painted once.
TEST(QATButtons, ParentUnderAButtonShowsTheParentsGraphicChildrenOnce) {
    RegisterRibbonClasses();
    ShownForm form(300, 200);
    auto* block = Make<TCountingBlock>(form.Form);
    block->SetParent(form.Form);
    block->SetBounds(10, 10, 40, 40);
    auto* scroll = Make<TAdvPageScrollButton>(form.Form);
    scroll->SetParent(form.Form);
    scroll->SetBounds(20, 20, 14, 20);
    PumpPending();
    MemoryBitmap bmp(14, 20, clFuchsia);
    block->FPaints = 0;
    PaintParentUnder(scroll, bmp.DC(), false, bpStandalone);
    EXPECT_EQ(block->FPaints, 1);
    EXPECT_EQ(bmp.Pixel(5, 5), clLime);
}

// The application icon without alpha blending is drawn from the button's
// picture, made from the icon before the icon object goes (the button was
// blank before).
TEST_F(QATFixture, ApplicationIconWithoutAlphaBlendingShowsItsPixels) {
    // A plain opaque red icon (32-bit with its alpha) on the application window.
    constexpr int kSize = 32;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kSize;
    bi.bmiHeader.biHeight = kSize;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < kSize * kSize; ++i) static_cast<uint32_t*>(bits)[i] = 0xFFFF0000u;
    HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, mask);
        PatBlt(dc, 0, 0, kSize, kSize, BLACKNESS);  // every pixel opaque
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(colour);
    DeleteObject(mask);
    HWND app = Application->GetHandle();
    HICON oldSmall = reinterpret_cast<HICON>(SendMessageW(app, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    TScopeExit restore([&] {
        SendMessageW(app, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(oldSmall));
        DestroyIcon(icon);
    });
    AddButton(0);
    Qat->SetAppIconAlphaBlended(false);
    TColorTones tones;
    MakeSystemTones(tones);
    Pager->SetColorTones(tones);
    // The set stays the last one applied: the next form made would start in it.
    TScopeExit forgetTones([] { MakeEmptyTones(CurrentColorTones()); });
    ASSERT_NE(Qat->GetApp(), nullptr);
    Qat->UpdateAppIcon();
    // Under Wine the icon-file picture does not show in a render: the
    // picture is checked rather than its pixels.
    TGDIPPicture* picture = Qat->GetApp()->GetPicture();
    EXPECT_FALSE(picture->GetEmpty());
    EXPECT_EQ(picture->GetWidth(), 32);
    EXPECT_EQ(Qat->GetApp()->FIcon, nullptr);  // the picture alone is drawn
    Pager->ResetColorTones();
}

// In the designer the application icon button's picture is the
// application's icon stretched to the button's size.
TEST(QuickAccessToolBar, DesignedApplicationIconTakesTheApplicationsIconStretched) {
    RegisterRibbonClasses();
    ShownForm host(600, 200);
    host.Form->SetDesigning(true);
    TScopeExit undesign([&] { host.Form->SetDesigning(false); });
    auto* pager = Create<TAdvToolBarPager>(host.Form);
    pager->SetParent(host.Form);
    auto* qat = Create<TAdvQuickAccessToolBar>(host.Form);
    qat->SetParent(pager);
    ASSERT_TRUE(qat->ComponentState().Contains(csDesigning));
    // The compact look shows the icon button.
    SetWin7ScenicRibbonFlag(true);
    TScopeExit plain([] { SetWin7ScenicRibbonFlag(false); });
    qat->UpdateAppIcon();
    ASSERT_NE(qat->GetApp(), nullptr);
    TGDIPPicture* picture = qat->GetApp()->GetPicture();
    EXPECT_FALSE(picture->GetEmpty());
    EXPECT_EQ(picture->GetWidth(), qat->GetApp()->GetWidth());
    EXPECT_EQ(picture->GetHeight(), qat->GetApp()->GetHeight());
}

// The caption shape's two straight edges are drawn inside the shape: the
// bottom one ends where the shape ends, short of the right cap, so the
// caption bar beyond it is the same whatever the border colour.
TEST_F(QATFixture, CaptionShapesBottomEdgeStaysInsideTheShape) {
    AddButton(0);
    AddButton(1);
    TQATAppearance* q = Styler->GetQATAppearance();
    q->SetColor(clRed);
    q->SetColorTo(clRed);
    q->SetBorderColor(clBlue);
    auto blue = RenderControl(Qat);
    q->SetBorderColor(clLime);
    auto lime = RenderControl(Qat);
    TRect r = Qat->GetInnerRect();
    r.Bottom -= 1;
    // The shape ends at Right - H div 2; the bottom edge's run would end at
    // Right - 8.
    for (int x = r.Right - 10; x <= r.Right - 9; ++x)
        for (int y = r.Bottom; y <= r.Bottom + 1; ++y)
            EXPECT_EQ(blue->Pixel(x, y), lime->Pixel(x, y)) << x << "," << y;
    // Inside the shape the edge is there.
    const int mid = (r.Left + r.Right) / 2;
    EXPECT_NE(blue->Pixel(mid, r.Bottom), lime->Pixel(mid, r.Bottom));
}

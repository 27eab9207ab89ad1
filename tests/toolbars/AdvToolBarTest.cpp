// Toolbars, their buttons and the owner-drawn pop-up menu, read from a form
// description and driven through real windows and messages.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvDockPanel.h"
#include "AdvGlowButton.h"
#include "AdvMenus.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarPopup.h"
#include "AdvToolBar.h"
#include "Forms.h"
#include "Streaming.h"
#include "ImgList.h"
#include "ToolbarClasses.h"
#include "TypInfo.h"
#include "WindowTest.h"
#include "RigidToolBar.h"

#include <functional>
#include <string>

using namespace testsupport;

// A form whose handlers the description binds by name.
class TToolBarTestForm : public TForm {
    T_PUBLISHED_CLASS(TToolBarTestForm, TForm)
public:
    TToolBarTestForm() : TForm(nullptr, 0) {}
    void SaveExecute(TObject* Sender) {
        ++Saves;
        LastSender = Sender;
    }
    int Saves = 0;
    TObject* LastSender = nullptr;
};

T_PUBLISHED(TToolBarTestForm) { P.Method(L"SaveExecute", &C::SaveExecute); }

namespace {

const wchar_t* const kDescription =
    L"object ToolBarTestForm: TToolBarTestForm\n"
    L"  Left = 600\n"
    L"  Top = 400\n"
    L"  ClientWidth = 320\n"
    L"  ClientHeight = 120\n"
    L"  object Actions: TActionList\n"
    L"    object SaveAction: TAction\n"
    L"      Caption = 'Save Script'\n"
    L"      ImageIndex = 2\n"
    L"      OnExecute = SaveExecute\n"
    L"    end\n"
    L"  end\n"
    L"  object Styler: TCustomAdvToolBarStyler\n"
    L"  end\n"
    L"  object Bar: TAdvToolBar\n"
    L"    Left = 4\n"
    L"    Top = 4\n"
    L"    Height = 26\n"
    L"    Caption = 'Edit Steps'\n"
    L"    ToolBarStyler = Styler\n"
    L"    ShowRightHandle = False\n"
    L"    object Second: TAdvToolBarButton\n"
    L"      Left = 60\n"
    L"      Top = 2\n"
    L"      GroupIndex = 1\n"
    L"    end\n"
    L"    object SaveButton: TAdvToolBarButton\n"
    L"      Left = 10\n"
    L"      Top = 2\n"
    L"      Action = SaveAction\n"
    L"    end\n"
    L"    object Third: TAdvToolBarButton\n"
    L"      Left = 90\n"
    L"      Top = 2\n"
    L"      GroupIndex = 1\n"
    L"      Down = True\n"
    L"    end\n"
    L"    object Sep: TAdvToolBarSeparator\n"
    L"      Left = 120\n"
    L"      Top = 2\n"
    L"    end\n"
    L"  end\n"
    L"  object StepPopupMenu: TAdvPopupMenu\n"
    L"    object AddItem: TMenuItem\n"
    L"      Action = SaveAction\n"
    L"    end\n"
    L"    object Line: TMenuItem\n"
    L"      Caption = '-'\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterToolbarClasses();
        RegisterComponentClass<TActionList>();
        RegisterComponentClass<TAction>();
        RegisterComponentClass<TMenuItem>();
        Form = new TToolBarTestForm();
        ReadComponentText(kDescription, Form);
        Bar = dynamic_cast<TAdvToolBar*>(Form->FindComponent(L"Bar"));
        ASSERT_NE(Bar, nullptr);
        // The plain toolbar styler keeps its properties unpublished (the
        // office styler publishes them): the fixture sets its colours here.
        auto* styler = Find<TCustomAdvToolBarStyler>(L"Styler");
        ASSERT_NE(styler, nullptr);
        styler->SetBorderColor(clNavy);
        styler->GetColor()->SetColor(0x00C0FFC0);
        styler->GetColor()->SetColorTo(0x00C0FFC0);
        styler->GetButtonAppearance()->SetColorChecked(0x000000FF);
        styler->GetButtonAppearance()->SetColorHot(0x0000FFFF);
    }
    void TearDown() override { Free(Form); }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }

    TToolBarTestForm* Form = nullptr;
    TAdvToolBar* Bar = nullptr;
};

TEST_F(ToolBarTest, DescriptionSetsPropertiesLinksTheStylerAndLinesTheButtonsUp) {
    auto* styler = Find<TCustomAdvToolBarStyler>(L"Styler");
    auto* save = Find<TAdvToolBarButton>(L"SaveButton");
    auto* second = Find<TAdvToolBarButton>(L"Second");
    auto* third = Find<TAdvToolBarButton>(L"Third");
    auto* sep = Find<TAdvToolBarSeparator>(L"Sep");
    ASSERT_TRUE(styler && save && second && third && sep);
    EXPECT_EQ(Bar->GetCaption(), L"Edit Steps");
    EXPECT_EQ(Bar->GetCurrentToolBarStyler(), styler);
    EXPECT_EQ(styler->GetBorderColor(), clNavy);
    // The action gives the button its caption, image and click.
    EXPECT_EQ(save->GetCaption(), L"Save Script");
    EXPECT_EQ(save->GetImageIndex(), 2);
    EXPECT_EQ(save->GetAdvToolBar(), Bar);
    // The layout follows the Left the description gave, 1 pixel apart.
    ASSERT_EQ(Bar->GetToolBarControlCount(), 4);
    EXPECT_EQ(Bar->GetToolBarControls(0), save);
    EXPECT_EQ(Bar->GetToolBarControls(1), second);
    // Side by side from the start offset (the grip and 2 pixels), no gaps.
    EXPECT_EQ(save->GetLeft(), 7 + 2);
    EXPECT_EQ(save->GetTop(), 2);
    EXPECT_EQ(second->GetLeft(), save->GetLeft() + save->GetWidth());
    EXPECT_EQ(third->GetLeft(), second->GetLeft() + second->GetWidth());
    EXPECT_GE(Bar->GetWidth(), sep->GetLeft() + sep->GetWidth());
    // Down read from the description holds after loading.
    EXPECT_TRUE(third->GetDown());
    EXPECT_FALSE(second->GetDown());
    EXPECT_EQ(save->GetVersion(), L"5.4.0.2");
    // The pop-up menu draws through its own styler until one is linked.
    auto* popup = Find<TAdvPopupMenu>(L"StepPopupMenu");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetCurrentMenuStyler(), nullptr);
    EXPECT_EQ(popup->GetMenuStyler(), nullptr);
    EXPECT_TRUE(popup->GetOwnerDraw());
    EXPECT_EQ(popup->GetItems()->GetItem(0)->GetCaption(), L"Save Script");
}

TEST_F(ToolBarTest, ClicksThroughTheBarRunTheActionAndKeepOneButtonOfAGroupDown) {
    Form->Show();
    auto* save = Find<TAdvToolBarButton>(L"SaveButton");
    auto* second = Find<TAdvToolBarButton>(L"Second");
    auto* third = Find<TAdvToolBarButton>(L"Third");
    auto click = [this](TControl* c) {
        int x = c->GetLeft() + c->GetWidth() / 2, y = c->GetTop() + c->GetHeight() / 2;
        SendMouse(Bar, WM_MOUSEMOVE, x, y);
        SendMouse(Bar, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        SendMouse(Bar, WM_LBUTTONUP, x, y);
        PumpPending();
    };
    click(save);
    EXPECT_EQ(Form->Saves, 1);
    click(second);
    EXPECT_TRUE(second->GetDown());
    EXPECT_FALSE(third->GetDown());
    // The down button of a group without AllowAllUp stays down.
    click(second);
    EXPECT_TRUE(second->GetDown());
    // A disabled action's button does not run it.
    Find<TAction>(L"SaveAction")->SetEnabled(false);
    EXPECT_FALSE(save->GetEnabled());
    click(save);
    EXPECT_EQ(Form->Saves, 1);
}

TEST_F(ToolBarTest, BarAndCheckedButtonPaintInTheStylersColours) {
    auto* third = Find<TAdvToolBarButton>(L"Third");
    auto bmp = RenderControl(Bar);
    // The bar's face away from the buttons, and its border.
    int x = Bar->GetWidth() - 3;
    EXPECT_EQ(bmp->Pixel(x, Bar->GetHeight() / 2), static_cast<TColor>(0x00C0FFC0));
    EXPECT_EQ(bmp->Pixel(Bar->GetWidth() / 2, 0), clNavy);
    // A checked button shows the checked colour; a plain one is transparent.
    EXPECT_EQ(bmp->Pixel(third->GetLeft() + 3, third->GetTop() + third->GetHeight() / 2), static_cast<TColor>(0x000000FF));
    auto* second = Find<TAdvToolBarButton>(L"Second");
    EXPECT_EQ(bmp->Pixel(second->GetLeft() + 3, second->GetTop() + second->GetHeight() / 2), static_cast<TColor>(0x00C0FFC0));
}

}  // namespace

namespace {

TEST(ToolBarButton, DrawsItsImageCentredOrAtTheFixedDrawPosition) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(200, 100);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(form.Form);
    auto* images = Create<TImageList>(form.Form);
    TBitmap* red = Create<TBitmap>();
    red->SetPixelFormat(pf24bit);
    red->SetSize(16, 16);
    red->GetCanvas()->GetBrush()->SetColor(clRed);
    red->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    images->AddMasked(red, clFuchsia);
    Free(red);
    bar->SetImages(images);
    auto* button = Create<TAdvToolBarButton>(form.Form);
    button->SetParent(bar);
    button->SetAutoSize(false);
    button->SetBounds(button->GetLeft(), button->GetTop(), 40, 24);
    button->SetImageIndex(0);
    auto centred = testsupport::RenderControl(button, clWhite);
    EXPECT_EQ(centred->Pixel(20, 12), clRed);
    EXPECT_NE(centred->Pixel(3, 3), clRed);
    button->GetDrawPosition()->SetImageX(2);
    button->GetDrawPosition()->SetImageY(2);
    button->GetDrawPosition()->SetEnabled(true);
    auto fixed = testsupport::RenderControl(button, clWhite);
    EXPECT_EQ(fixed->Pixel(3, 3), clRed);
    EXPECT_NE(fixed->Pixel(30, 20), clRed);
}

// One image list serving as a bar's images and disabled images, kept where
// no owner tells the bar of its going: letting go of it in one role leaves
// the bar watching it for the other.
TEST(ToolBarImages, ListInBothRolesIsStillWatchedAfterLeavingOne) {
    RegisterToolbarClasses();
    auto* bar = Create<TAdvToolBar>(nullptr);
    auto* images = Create<TImageList>(nullptr);
    bar->SetImages(images);
    bar->SetDisabledImages(images);
    bar->SetDisabledImages(nullptr);
    delete images;
    EXPECT_EQ(bar->GetImages(), nullptr);
    delete bar;
}

// The option indicator's pictures are published and taken as copies.
TEST(ToolBarOptionPictures, ArePublishedAndCopied) {
    RegisterToolbarClasses();
    auto* bar = Create<TAdvToolBar>(nullptr);
    for (const wchar_t* name : {L"OptionPicture", L"OptionDisabledPicture"})
        EXPECT_NE(GetPropInfo(bar, name), nullptr) << name;
    TBitmap bmp;
    bmp.SetSize(12, 10);
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 12, 10));
    TMemoryStream data;
    bmp.SaveToStream(&data);
    data.SetPosition(0);
    TGDIPPicture picture;
    picture.LoadFromStream(&data);
    ASSERT_FALSE(picture.GetEmpty());
    bar->SetOptionPicture(&picture);
    bar->SetOptionDisabledPicture(&picture);
    EXPECT_NE(bar->GetOptionPicture(), &picture);
    EXPECT_EQ(bar->GetOptionPicture()->GetWidth(), 12);
    EXPECT_EQ(bar->GetOptionDisabledPicture()->GetHeight(), 10);
    Free(bar);
}

}  // namespace

namespace {

// A toolbar in a dock panel: its rounded corners and its right handle's far
// end show the panel's own background there, the handle looks pressed while
// the drop-down it opened shows, and Dock brings a floating toolbar back and
// frees the window it floated in.
TEST(ToolBarInDockPanel, CornersHandleAndDock) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    auto* bar = Create<TAdvToolBar>(form.Form);
    SwitchOffAutoSize(bar, form.Form);
    bar->SetBounds(0, 0, 120, 26);
    bar->SetParent(panel);
    TCustomAdvToolBarStyler* s = bar->GetCurrentToolBarStyler();
    s->GetDockColor()->SetColor(clYellow);
    s->GetDockColor()->SetColorTo(clNone);
    s->SetRightHandleColor(clLime);
    s->SetRightHandleColorTo(clLime);
    s->SetRightHandleColorDown(clRed);
    s->SetRightHandleColorDownTo(clRed);
    bar->SetShowRightHandle(true);
    panel->Repaint();  // the panel keeps its background image from its paint
    testsupport::PumpPending();

    auto shot = testsupport::RenderControl(bar, clFuchsia);
    int w = bar->GetWidth(), h = bar->GetHeight();
    for (TPoint p : {TPoint(0, 0), TPoint(1, 0), TPoint(0, 1), TPoint(0, h - 1), TPoint(w - 1, 0), TPoint(w - 1, h - 1)})
        EXPECT_EQ(shot->Pixel(p.X, p.Y), clYellow) << p.X << "," << p.Y;
    int faceX = w - 14 + 5;  // the handle is 14 wide, its face 3 in
    EXPECT_EQ(shot->Pixel(faceX, h / 2), clLime);

    bar->PrepareOptionWindow();
    bar->GetOptionWindow()->Show();
    EXPECT_EQ(testsupport::RenderControl(bar, clFuchsia)->Pixel(faceX, h / 2), clRed);
    bar->HideOptionWindow();
    EXPECT_EQ(testsupport::RenderControl(bar, clFuchsia)->Pixel(faceX, h / 2), clLime);

    bar->MakeFloating(200, 200, true);
    ASSERT_NE(bar->GetFloatingWindow(), nullptr);
    bar->SetAutoSize(true);
    bar->SetAutoSize(false);
    EXPECT_TRUE(bar->GetAutoSize()) << "a floating toolbar sizes itself";
    bar->SetAdvDockPanel(nullptr);
    EXPECT_EQ(bar->GetToolBarState(), tsFloating);
    bar->SetAdvDockPanel(panel);
    EXPECT_EQ(bar->GetParent(), panel);
    EXPECT_EQ(bar->GetToolBarState(), tsDocked);
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);

    // Docked through its parent, the toolbar keeps the window it floated in;
    // naming the panel it is docked in changes nothing.
    bar->MakeFloating(200, 200, true);
    bar->SetParent(panel);
    TFloatingWindow* window = bar->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(bar->GetAdvDockPanel(), panel);
    bar->SetAdvDockPanel(panel);
    EXPECT_EQ(bar->GetFloatingWindow(), window);
    EXPECT_EQ(bar->GetParent(), panel);

    // Dock frees such a window, also for the panel the toolbar sits in;
    // nothing for no panel.
    TFreeGuard kept(window);
    bar->Dock(nullptr);
    EXPECT_EQ(bar->GetFloatingWindow(), window);
    bar->Dock(panel);
    EXPECT_TRUE(kept.Freed());
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
    EXPECT_EQ(bar->GetParent(), panel);
    // From floating into another panel, as the property does.
    auto* other = Create<TAdvDockPanel>(form.Form);
    other->SetParent(form.Form);
    other->SetAlign(daBottom);
    struct Counter {
        TAdvDockPanel* Panel;
        int N = 0;
        void Do(TObject*, TAdvDockPanel* P) { N += P == Panel; }
    } docked{other};
    bar->OnDocked = TAdvCustomToolBar::TDockedEvent(&docked, &Counter::Do);
    bar->MakeFloating(200, 200, true);
    ASSERT_NE(bar->GetFloatingWindow(), nullptr);
    bar->Dock(other);
    EXPECT_EQ(bar->GetParent(), other);
    EXPECT_EQ(bar->GetToolBarState(), tsDocked);
    EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
    EXPECT_EQ(docked.N, 1);
    bar->OnDocked = nullptr;
}

// Only a fixed toolbar stops sizing and laying itself out: one without a
// parent yet counts as docked, and a docked or floating one keeps both on.
// Kept on, a toolbar made in code and docked then takes its row's limits.
TEST(ToolBarInDockPanel, OnlyAFixedToolBarStopsSizingAndLayingItselfOut) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* panel = Create<TAdvDockPanel>(form.Form);
    panel->SetParent(form.Form);
    struct Case {
        const char* Name;
        std::function<void(TAdvToolBar*)> Place;
        bool Fixed;
    };
    const Case cases[] = {
        {"without a parent", [](TAdvToolBar*) {}, false},
        {"docked", [&](TAdvToolBar* b) { b->SetParent(panel); }, false},
        {"floating",
         [&](TAdvToolBar* b) {
             b->SetParent(panel);
             b->MakeFloating(200, 200, true);
         },
         false},
        {"on a form", [&](TAdvToolBar* b) { b->SetParent(form.Form); }, true},
    };
    for (const Case& c : cases) {
        for (bool positioning : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (positioning ? ", AutoPositionControls" : ", AutoSize"));
            auto* bar = Create<TAdvToolBar>(form.Form);
            TScopeExit done([&] { delete bar; });
            c.Place(bar);
            if (positioning)
                bar->SetAutoPositionControls(false);
            else
                bar->SetAutoSize(false);
            EXPECT_EQ(bar->GetAutoSize(), !c.Fixed);
            EXPECT_EQ(bar->GetAutoPositionControls(), !(c.Fixed && positioning));
            if (!c.Fixed) continue;
            TSizeConstraints* k = bar->GetConstraints();
            EXPECT_EQ(k->GetMinWidth(), 0);
            EXPECT_EQ(k->GetMaxWidth(), 0);
            EXPECT_EQ(k->GetMinHeight(), 0);
            EXPECT_EQ(k->GetMaxHeight(), 0);
        }
    }
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetAutoSize(false);
    bar->SetAutoPositionControls(false);
    bar->SetParent(panel);
    EXPECT_TRUE(bar->GetAutoSize());
    EXPECT_TRUE(bar->GetAutoPositionControls());
    EXPECT_GT(bar->GetConstraints()->GetMinWidth(), 0);
    EXPECT_GT(bar->GetConstraints()->GetMaxWidth(), 0);
}

}  // namespace

namespace {

// A ribbon page as far as its groups' painting needs one.
class TPaintPage : public TCustomControl, public IAdvToolBarPage {
public:
    using TCustomControl::TCustomControl;
    int ToolBarIndexOf(TAdvCustomToolBar*) override { return 0; }
    void MoveToolBarTo(TAdvCustomToolBar*, int) override {}
    TColor PageColorAt(int, int) override { return clLime; }

protected:
    void Paint() override {
        FCanvas->GetBrush()->SetColor(clLime);
        FCanvas->FillRect(GetClientRect());
    }
};

// Groups on a ribbon page change from their upper to their lower colours 22
// pixels down the page, at the same height whatever their own top, and their
// rounded corners show the page around them.
TEST(ToolBarOnPage, UpperAndLowerBackgroundMeetAtOneHeightOfThePage) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* page = new TPaintPage(form.Form);
    page->SetParent(form.Form);
    page->SetBounds(0, 0, 300, 120);
    for (int top : {0, 6}) {
        SCOPED_TRACE(top);
        auto* bar = Create<TAdvToolBar>(form.Form);
        bar->SetParent(page);
        bar->SetAutoSize(false);
        bar->SetShowRightHandle(false);
        bar->SetCaptionPosition(AdvToolBar::cpBottom);
        bar->SetBounds(10, top, 100, 80);
        TMirrorGradient* m = bar->GetCurrentToolBarStyler()->GetColor()->GetMirror();
        m->SetColor(clRed);
        m->SetColorTo(clRed);
        m->SetColorMirror(clBlue);
        m->SetColorMirrorTo(clBlue);
        page->Repaint();
        auto shot = testsupport::RenderControl(bar, clFuchsia);
        EXPECT_EQ(shot->Pixel(50, 20 - top), clRed);
        EXPECT_EQ(shot->Pixel(50, 25 - top), clBlue);
        // The rounded corners show the page beside the group.
        for (TPoint p : {TPoint(0, 0), TPoint(1, 0), TPoint(0, 79), TPoint(99, 79)})
            EXPECT_EQ(shot->Pixel(p.X, p.Y), clLime) << p.X << "," << p.Y;
        delete bar;
    }
}

// The clone of a folded group, in its compact window, paints as the group
// does on its page: the two-part background from the page's colours.
TEST(ToolBarOnPage, CloneInACompactWindowPaintsLikeItsGroup) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* page = new TPaintPage(form.Form);
    page->SetParent(form.Form);
    page->SetBounds(0, 0, 300, 120);
    auto* group = Create<TAdvToolBar>(form.Form);
    group->SetParent(page);
    auto* window = CreateNew<TCompactWindow>(form.Form);
    window->FSourceToolBar = group;
    auto* clone = Create<TAdvToolBar>(window);
    clone->SetParent(window);
    clone->SetAutoSize(false);
    clone->SetShowRightHandle(false);
    clone->SetCaptionPosition(AdvToolBar::cpBottom);
    clone->SetBounds(0, 0, 100, 80);
    TCustomAdvToolBarStyler* s = clone->GetCurrentToolBarStyler();
    s->GetColor()->SetColor(clYellow);
    s->GetColor()->SetColorTo(clYellow);
    TMirrorGradient* m = s->GetColor()->GetMirror();
    m->SetColor(clRed);
    m->SetColorTo(clRed);
    m->SetColorMirror(clBlue);
    m->SetColorMirrorTo(clBlue);
    auto shot = testsupport::RenderControl(clone, clFuchsia);
    EXPECT_EQ(shot->Pixel(50, 10), clRed);
    EXPECT_EQ(shot->Pixel(50, 30), clBlue);
    ASSERT_NE(s->GetDragGripStyle(), dsNone);
    for (int y = 30; y < 50; ++y) EXPECT_EQ(shot->Pixel(4, y), clBlue) << "no grip in a compact window, row " << y;
    delete window;
}

// Every look's glyph, both pictures and the caption's turn are published,
// so form descriptions set them by name; a menu-bar button publishes less.
TEST(ToolBarButton, PublishesItsGlyphsPicturesAndRotation) {
    RegisterToolbarClasses();
    auto* b = Create<TAdvToolBarButton>(nullptr);
    for (const wchar_t* name : {L"GlyphHot", L"GlyphDown", L"GlyphDisabled", L"GlyphChecked", L"Picture",
                                L"PictureDisabled", L"RotateDirection"})
        EXPECT_NE(GetPropInfo(b, name), nullptr) << name;
    SetEnumProp(b, L"RotateDirection", L"rdReverse");
    EXPECT_EQ(b->GetRotateDirection(), rdReverse);
    delete b;
    // A menu-bar button publishes its look but not grouping or down state.
    auto* m = Create<TAdvToolBarMenuButton>(nullptr);
    for (const wchar_t* name : {L"Glyph", L"DropDownMenu", L"Appearance", L"ShowCaption"})
        EXPECT_NE(GetPropInfo(m, name), nullptr) << name;
    for (const wchar_t* name : {L"AllowAllUp", L"GroupIndex", L"Down", L"Style", L"RotateDirection", L"DrawPosition"})
        EXPECT_EQ(GetPropInfo(m, name), nullptr) << name;
    delete m;
}

// A ribbon page whose pager has colour tones set.
class TTonesPage : public TPaintPage {
public:
    using TPaintPage::TPaintPage;
    TToolBarAppearance* PageTonesToolBarAppearance() override { return &Bar; }
    const TColorTones* PageColorTones() override { return &Tones; }
    TGlowButtonAppearance* PageTonesGlowButtonAppearance() override { return &Glow; }
    TToolBarAppearance Bar;
    TColorTones Tones{};
    TGlowButtonAppearance Glow;
};

// With colour tones the caption option indicator shows the pager's pressed
// colour at once, without a fade.
TEST(ToolBarOnPage, CaptionOptionIndicatorTakesThePagersTones) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* page = new TTonesPage(form.Form);
    page->SetParent(form.Form);
    page->SetBounds(0, 0, 300, 120);
    page->Glow.SetColorDown(clLime);
    page->Glow.SetBorderColorDown(clLime);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(page);
    bar->SetAutoSize(false);
    bar->SetShowRightHandle(false);
    bar->SetShowCaption(true);
    bar->SetShowOptionIndicator(true);
    bar->SetCaptionPosition(AdvToolBar::cpBottom);
    bar->SetBounds(10, 0, 100, 80);
    TRect r = bar->GetCaptionOptionIndicatorRect();
    ASSERT_GE(r.Left, 0);
    TPoint mid((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    testsupport::SendMouse(bar, WM_LBUTTONDOWN, mid.X, mid.Y, MK_LBUTTON);
    auto shot = testsupport::RenderControl(bar, clFuchsia);
    EXPECT_EQ(shot->Pixel(mid.X, mid.Y - 2), clLime);
    testsupport::SendMouse(bar, WM_LBUTTONUP, mid.X, mid.Y);
}

// A toolbar button that counts the times it is asked to fit its content.
class TCountingButton : public TAdvToolBarButton {
public:
    using TAdvToolBarButton::TAdvToolBarButton;
    int Adjusted = 0;

protected:
    void AdjustSize() override {
        ++Adjusted;
        TAdvToolBarButton::AdjustSize();
    }
};

// New disabled images make every toolbar control fit its content again, on
// a ribbon group as on a toolbar placed anywhere else; the same list again
// changes nothing.
TEST(ToolBarImages, DisabledImagesRefitEveryToolBarControl) {
    RegisterToolbarClasses();
    testsupport::ShownForm form(300, 150);
    auto* page = new TPaintPage(form.Form);
    page->SetParent(form.Form);
    page->SetBounds(0, 0, 300, 120);
    auto* images = Create<TImageList>(form.Form);
    for (TWinControl* parent : {static_cast<TWinControl*>(form.Form), static_cast<TWinControl*>(page)}) {
        SCOPED_TRACE(parent == page ? "ribbon group" : "on a form");
        auto* bar = Create<TAdvToolBar>(form.Form);
        bar->SetParent(parent);
        auto* button = Create<TCountingButton>(form.Form);
        button->SetParent(bar);
        button->Adjusted = 0;
        bar->SetDisabledImages(images);
        EXPECT_GT(button->Adjusted, 0);
        button->Adjusted = 0;
        bar->SetDisabledImages(images);
        EXPECT_EQ(button->Adjusted, 0);
    }
}

}  // namespace

// Toolbar items on a real toolbar: how buttons size themselves, their down
// and group states, the drop-down part, and the looks they paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ActnList.h"
#include "AdvGlowButton.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "AdvToolBarContainer.h"
#include "AdvToolBarPopup.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

struct ItemsFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Form = std::make_unique<ShownForm>(400, 120);
        Bar = Create<TAdvToolBar>(Form->Form);
        Bar->SetParent(Form->Form);
        Bar->SetShowRightHandle(false);
        Images = Create<TImageList>(Form->Form);
        TBitmap* red = Create<TBitmap>();
        red->SetPixelFormat(pf24bit);
        red->SetSize(16, 16);
        red->GetCanvas()->GetBrush()->SetColor(clRed);
        red->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        Images->AddMasked(red, clFuchsia);
        Free(red);
    }
    TAdvToolBarButton* AddButton() {
        auto* b = Create<TAdvToolBarButton>(Form->Form);
        b->SetParent(Bar);
        return b;
    }
    // The caption width the buttons measure with (single line, their font).
    int CaptionWidth(TAdvToolBarButton* b, const String& text) {
        TBitmap bmp;
        bmp.SetSize(1, 1);
        bmp.GetCanvas()->GetFont()->Assign(b->GetFont());
        RECT r{0, 0, 1000, 100};
        DrawTextW(bmp.GetCanvas()->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
        return r.right - r.left;
    }
    std::unique_ptr<ShownForm> Form;
    TAdvToolBar* Bar = nullptr;
    TImageList* Images = nullptr;
};

TEST_F(ItemsFixture, ButtonsSizeByImageCaptionOffsetAndDropDownSection) {
    struct Case {
        bool image, caption, dropDown;
        AdvToolBar::TGlyphPosition pos;
    };
    const Case cases[] = {
        {false, false, false, AdvToolBar::gpLeft}, {false, false, true, AdvToolBar::gpLeft},
        {true, false, false, AdvToolBar::gpLeft},  {true, true, false, AdvToolBar::gpLeft},
        {true, true, true, AdvToolBar::gpRight},   {true, true, false, AdvToolBar::gpTop},
        {false, true, false, AdvToolBar::gpBottom},
    };
    Bar->SetImages(Images);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image << c.caption << c.dropDown << c.pos);
        TAdvToolBarButton* b = AddButton();
        b->SetCaption(L"Save Script");
        b->SetGlyphPosition(c.pos);
        b->SetImageIndex(c.image ? 0 : -1);
        b->SetShowCaption(c.caption);
        b->SetDropDownButton(c.dropDown);
        int tw = c.caption ? CaptionWidth(b, L"Save Script") : 0;
        int img = c.image ? 16 : 0;
        int expected;
        if (c.pos == AdvToolBar::gpLeft || c.pos == AdvToolBar::gpRight)
            expected = ((img && tw) ? img + 4 + tw : img + tw) + 8;
        else
            expected = std::max(img, tw) + 8;
        expected = std::max(expected, 15) + (c.dropDown ? 12 : 0);
        EXPECT_EQ(b->GetWidth(), expected);
        delete b;
    }
    // An action of an action list sizes the button by the action's image.
    auto* list = Create<TActionList>(Form->Form);
    auto* action = Create<TAction>(Form->Form);
    action->SetActionList(list);
    action->SetImageIndex(0);
    TAdvToolBarButton* b = AddButton();
    b->SetAction(action);
    b->SetImageIndex(-1);
    EXPECT_EQ(b->GetWidth(), 16 + 8);
}

TEST_F(ItemsFixture, DownAndGroupsFollowStyleGroupIndexAndAllowAllUp) {
    TAdvToolBarButton* plain = AddButton();
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());  // a push button without a group never stays down

    TAdvToolBarButton* a = AddButton();
    TAdvToolBarButton* b = AddButton();
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    b->SetDown(true);
    EXPECT_FALSE(a->GetDown());
    EXPECT_TRUE(b->GetDown());
    b->SetDown(false);  // the down button of a group cannot raise itself
    EXPECT_TRUE(b->GetDown());
    a->SetAllowAllUp(true);  // the group takes the AllowAllUp of the last to change it
    EXPECT_TRUE(b->GetAllowAllUp());
    b->SetDown(false);
    EXPECT_FALSE(b->GetDown());

    TAdvToolBarButton* check = AddButton();
    check->SetStyle(tasCheck);
    check->SetDown(true);
    EXPECT_TRUE(check->GetDown());
    EXPECT_EQ(check->GetState(), absDown);
}

TEST_F(ItemsFixture, DropDownPartOpensWithoutClickingAndMainPartClicks) {
    struct Counter {
        int clicks = 0, dropDowns = 0;
        void Click(TObject*) { ++clicks; }
        void DropDown(TObject*) { ++dropDowns; }
    } counter;
    TAdvToolBarButton* b = AddButton();
    b->SetDropDownButton(true);
    b->OnClick = TNotifyEvent(&counter, &Counter::Click);
    b->OnDropDown = TNotifyEvent(&counter, &Counter::DropDown);
    Bar->ArrangeControls();
    auto press = [&](int x) {
        int y = b->GetTop() + b->GetHeight() / 2;
        SendMouse(Bar, WM_MOUSEMOVE, b->GetLeft() + x, y);
        SendMouse(Bar, WM_LBUTTONDOWN, b->GetLeft() + x, y, MK_LBUTTON);
        SendMouse(Bar, WM_LBUTTONUP, b->GetLeft() + x, y);
        PumpPending();
    };
    // The last 14 pixels count as the drop-down part (the drawn section is 12).
    press(b->GetWidth() - 13);
    EXPECT_EQ(counter.dropDowns, 1);
    EXPECT_EQ(counter.clicks, 0);
    press(3);
    EXPECT_EQ(counter.dropDowns, 1);
    EXPECT_EQ(counter.clicks, 1);
    // Without a split any press opens the drop-down, and none clicks.
    b->SetDropDownSplit(false);
    press(3);
    EXPECT_EQ(counter.dropDowns, 2);
    EXPECT_EQ(counter.clicks, 1);
}

// A release on a button's last row clicks it (and toggles a grouped one);
// one row below is off the button, where the next button of a column starts.
TEST_F(ItemsFixture, ReleaseOnTheLastRowClicksAndOneRowBelowDoesNot) {
    struct Counter {
        int clicks = 0;
        void Click(TObject*) { ++clicks; }
    } counter;
    Bar->SetAutoSize(false);
    Bar->SetHeight(60);
    TAdvToolBarButton* plain = AddButton();
    TAdvToolBarButton* grouped = AddButton();
    grouped->SetGroupIndex(1);
    grouped->SetAllowAllUp(true);
    plain->OnClick = TNotifyEvent(&counter, &Counter::Click);
    Bar->ArrangeControls();
    for (TAdvToolBarButton* b : {plain, grouped}) {
        const int h = b->GetHeight();
        ASSERT_GT(Bar->GetClientHeight(), b->GetTop() + h) << "the row below lies on the bar";
        struct Case {
            int y;
            bool onButton;
        } cases[] = {{h, false}, {h - 1, true}};  // both pressed while up
        for (const Case& c : cases) {
            SCOPED_TRACE(c.y);
            int clicks = counter.clicks;
            bool down = b->GetDown();
            int x = b->GetLeft() + 4;
            SendMouse(Bar, WM_MOUSEMOVE, x, b->GetTop() + 4);
            SendMouse(Bar, WM_LBUTTONDOWN, x, b->GetTop() + 4, MK_LBUTTON);
            SendMouse(Bar, WM_MOUSEMOVE, x, b->GetTop() + c.y, MK_LBUTTON);
            EXPECT_EQ(b->GetState(), c.onButton ? absDown : absUp);
            SendMouse(Bar, WM_LBUTTONUP, x, b->GetTop() + c.y);
            PumpPending();
            if (b == plain)
                EXPECT_EQ(counter.clicks, clicks + (c.onButton ? 1 : 0));
            else
                EXPECT_EQ(b->GetDown(), c.onButton ? !down : down);
        }
    }
}

TEST_F(ItemsFixture, LooksPaintTheirAppearanceColoursArrowAndGreyGlyph) {
    TAdvToolBarButton* b = AddButton();
    b->SetParentStyler(false);
    b->SetAutoSize(false);
    b->SetBounds(0, 0, 40, 22);
    AdvToolBar::TButtonAppearance* ap = b->GetAppearance();
    ap->SetColorHot(clLime);
    ap->SetColorChecked(clBlue);
    b->SetGroupIndex(3);
    b->SetDown(true);
    // Down in a group and not hot: the checked look.
    EXPECT_EQ(RenderControl(b, clWhite)->Pixel(20, 11), clBlue);
    b->SetAllowAllUp(true);
    b->SetDown(false);
    b->SetHot(true);
    EXPECT_EQ(RenderControl(b, clWhite)->Pixel(20, 11), clLime);
    b->SetHot(false);
    // Transparent normal look: nothing painted under the content.
    EXPECT_EQ(RenderControl(b, clWhite)->Pixel(20, 11), clWhite);

    // The drop-down arrow's tip lies in the section's middle.
    b->SetDropDownButton(true);
    auto arrow = RenderControl(b, clWhite);
    int px = 28 + (12 - 5) / 2, py = (22 - 3) / 2 + 1;
    EXPECT_EQ(arrow->Pixel(px, py), clBlack);
    EXPECT_EQ(arrow->Pixel(px + 2, py + 2), clBlack);
    EXPECT_EQ(arrow->Pixel(px + 5, py), clWhite);

    // A glyph gives a grey disabled copy: mean halved and lifted by 96.
    TBitmap* glyph = Create<TBitmap>();
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(4, 4);
    glyph->GetCanvas()->GetBrush()->SetColor(static_cast<TColor>(RGB(30, 60, 90)));
    glyph->GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    b->SetGlyph(glyph);
    Free(glyph);
    int g = 60 / 2 + 96;
    EXPECT_EQ(b->GetGlyphDisabled()->GetCanvas()->GetPixels(1, 1), static_cast<TColor>(RGB(g, g, g)));
}

TEST_F(ItemsFixture, SeparatorsSizeToTheBarAndBlankOnesDrawNoLine) {
    auto* sep = Create<TAdvToolBarSeparator>(Form->Form);
    sep->SetParent(Bar);
    sep->SetAutoSize(false);
    sep->SetAutoSize(true);
    EXPECT_EQ(sep->GetWidth(), 10);
    EXPECT_EQ(sep->GetHeight(), Bar->GetHeight() - 4);
    sep->SetLineColor(clRed);
    auto line = RenderControl(sep, clFuchsia);
    EXPECT_EQ(line->Pixel(5, sep->GetHeight() / 2), clRed);
    EXPECT_EQ(line->Pixel(6, sep->GetHeight() / 2), clWhite);
    sep->SetSeparatorStyle(ssBlank);
    auto blank = RenderControl(sep, clFuchsia);
    EXPECT_EQ(blank->Count(clFuchsia, TRect(0, 0, 10, sep->GetHeight())), 10 * sep->GetHeight());
}

TEST_F(ItemsFixture, MenuBarMakesOneMenuButtonPerTopLevelItem) {
    auto* menu = Create<TMainMenu>(Form->Form);
    const wchar_t* captions[] = {L"File", L"Edit"};
    for (const wchar_t* c : captions) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(c);
        menu->GetItems()->Add(item);
    }
    Bar->SetMenu(menu);
    std::vector<TAdvToolBarMenuButton*> buttons;
    for (int i = 0; i < Bar->GetControlCount(); ++i)
        if (auto* mb = dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i))) buttons.push_back(mb);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetCaption(), L"File");
    EXPECT_EQ(buttons[1]->GetMenuItem(), menu->GetItems()->GetItem(1));
    EXPECT_TRUE(buttons[0]->IsMenuButton());
    // A menu item without sub-items runs its click when its button is pressed.
    struct Counter {
        int n = 0;
        void Click(TObject*) { ++n; }
    } counter;
    menu->GetItems()->GetItem(1)->OnClick = TNotifyEvent(&counter, &Counter::Click);
    EXPECT_TRUE(Bar->TrackButtonMenu(buttons[1]));
    EXPECT_EQ(counter.n, 1);
    Bar->SetMenu(nullptr);
    int left = 0;
    for (int i = 0; i < Bar->GetControlCount(); ++i)
        if (dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i))) ++left;
    EXPECT_EQ(left, 0);
}

// A freed menu takes its buttons with it, as unlinking it does; a freed image
// list leaves every button of the toolbar without an image index, the
// buttons the form owns too.
TEST_F(ItemsFixture, FreedMenuAndImageListLeaveNoButtonPointingAtThem) {
    auto* menu = Create<TMainMenu>(nullptr);
    for (const wchar_t* c : {L"File", L"Edit"}) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(c);
        menu->GetItems()->Add(item);
    }
    Bar->SetMenu(menu);
    auto menuButtons = [&] {
        int n = 0;
        for (int i = 0; i < Bar->GetControlCount(); ++i) n += dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i)) != nullptr;
        return n;
    };
    ASSERT_EQ(menuButtons(), 2);
    delete menu;
    EXPECT_EQ(Bar->GetMenu(), nullptr);
    EXPECT_EQ(menuButtons(), 0);
    RenderControl(Bar, clFuchsia);

    auto* images = Create<TImageList>(nullptr);
    Bar->SetImages(images);
    TAdvToolBarButton* b = AddButton();
    b->SetImageIndex(0);
    delete images;
    EXPECT_EQ(Bar->GetImages(), nullptr);
    EXPECT_EQ(b->GetImageIndex(), -1);
}

// A draw position copies only another draw position; nil or anything else
// leaves it as it is, without an error.
TEST(ToolBarButtonDrawPosition, CopiesOnlyAnotherDrawPosition) {
    TAdvToolBarButtonDrawPosition target, source;
    source.SetEnabled(true);
    source.SetImageX(5);
    target.Assign(&source);
    EXPECT_TRUE(target.GetEnabled());
    EXPECT_EQ(target.GetImageX(), 5);
    TGradientBackground foreign;
    EXPECT_NO_THROW(target.Assign(nullptr));
    EXPECT_NO_THROW(target.Assign(&foreign));
    EXPECT_EQ(target.GetImageX(), 5);
}

namespace {
TMainMenu* MakeMainMenu(TComponent* Owner, std::initializer_list<std::pair<const wchar_t*, int>> Items) {
    auto* menu = Create<TMainMenu>(Owner);
    for (auto [caption, group] : Items) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(caption);
        item->SetGroupIndex(group);
        menu->GetItems()->Add(item);
    }
    return menu;
}
std::vector<String> MenuCaptions(TAdvCustomToolBar* Bar) {
    std::vector<String> r;
    for (int i = 0; i < Bar->GetToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetToolBarControls(i)); b && b->GetMenuItem())
            r.push_back(b->GetMenuItem()->GetCaption());
    return r;
}
}  // namespace

// A merged menu's items replace the buttons of their groups and new groups
// go in group order; group 0 keeps its place; unmerging (or freeing the
// merged menu) gives the own items back.
TEST_F(ItemsFixture, MergedMenuJoinsTheMenuBarByGroupIndex) {
    TMainMenu* own = MakeMainMenu(Form->Form, {{L"File", 0}, {L"Edit", 1}, {L"Window", 5}});
    Bar->SetMenu(own);
    using V = std::vector<String>;
    ASSERT_EQ(MenuCaptions(Bar), (V{L"File", L"Edit", L"Window"}));
    TMainMenu* child = MakeMainMenu(Form->Form, {{L"Edit2", 1}, {L"Tools", 3}, {L"Help", 9}});
    Bar->MergeMenu(child);
    EXPECT_EQ(Bar->GetMergedMenu(), child);
    EXPECT_EQ(MenuCaptions(Bar), (V{L"File", L"Edit2", L"Tools", L"Window", L"Help"}));
    Bar->UnmergeMenu(own);  // not the merged one: nothing
    EXPECT_EQ(MenuCaptions(Bar).size(), 5u);
    Bar->UnmergeMenu(child);
    EXPECT_EQ(Bar->GetMergedMenu(), nullptr);
    EXPECT_EQ(MenuCaptions(Bar), (V{L"File", L"Edit", L"Window"}));
    Bar->MergeMenu(child);
    delete child;
    EXPECT_EQ(Bar->GetMergedMenu(), nullptr);
    EXPECT_EQ(MenuCaptions(Bar), (V{L"File", L"Edit", L"Window"}));
    // UpdateMenu: a changed caption reaches its button; a new item rebuilds.
    own->GetItems()->GetItem(0)->SetCaption(L"Project");
    auto* extra = Create<TMenuItem>(own);
    extra->SetCaption(L"Run");
    own->GetItems()->Add(extra);
    Bar->UpdateMenu();
    EXPECT_EQ(MenuCaptions(Bar), (V{L"Project", L"Edit", L"Window", L"Run"}));
    int shown = 0;
    for (int i = 0; i < Bar->GetToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetToolBarControls(i)); b && b->GetCaption() == L"Project")
            ++shown;
    EXPECT_EQ(shown, 1);
}

// Shortcuts: the menu's items first, then the actions of the buttons.
TEST_F(ItemsFixture, ShortCutsRunMenuItemsThenButtonActions) {
    struct Counter {
        int item = 0, action = 0;
        void Item(TObject*) { ++item; }
        void Action(TObject*) { ++action; }
    } counter;
    TMainMenu* menu = MakeMainMenu(Form->Form, {{L"File", 0}});
    auto* save = Create<TMenuItem>(menu);
    save->SetCaption(L"Save");
    save->SetShortCut(ShortCut(VK_F8, TShiftState()));
    save->OnClick = TNotifyEvent(&counter, &Counter::Item);
    menu->GetItems()->GetItem(0)->Add(save);
    Bar->SetMenu(menu);
    auto* action = Create<TAction>(Form->Form);
    action->SetShortCut(ShortCut(VK_F7, TShiftState()));
    action->SetOnExecute(TNotifyEvent(&counter, &Counter::Action));
    TAdvToolBarButton* b = AddButton();
    b->SetAction(action);
    struct Case {
        WPARAM key;
        bool buttons;
        bool taken;
        int item, action;
    };
    const Case cases[] = {
        {VK_F8, true, true, 1, 0},
        {VK_F7, true, true, 1, 1},
        {VK_F7, false, false, 1, 1},
        {VK_F9, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TMessage m{};
        m.Msg = WM_KEYDOWN;
        m.WParam = c.key;
        EXPECT_EQ(Bar->IsShortCut(m, c.buttons), c.taken);
        EXPECT_EQ(counter.item, c.item);
        EXPECT_EQ(counter.action, c.action);
    }
}

}  // namespace

namespace {

// The toolbar's own parts: rectangles by state and side, grip, right handle
// and the update bracket.
TEST_F(ItemsFixture, ToolBarPartsLieWhereTheirRectanglesSay) {
    Bar->SetAutoSize(false);
    Bar->SetCaptionHeight(16);
    Bar->SetShowCaption(true);
    Bar->SetBounds(0, 0, 200, 60);
    struct Case {
        AdvToolBar::TCaptionPosition pos;
        TRect caption, controls;
    };
    const Case cases[] = {
        {AdvToolBar::cpTop, TRect(0, 0, 200, 16), TRect(0, 16, 200, 60)},
        {AdvToolBar::cpBottom, TRect(0, 44, 200, 60), TRect(0, 0, 200, 44)},
    };
    for (const Case& c : cases) {
        Bar->SetCaptionPosition(c.pos);
        EXPECT_EQ(Bar->GetCaptionRect(), c.caption);
        EXPECT_EQ(Bar->GetControlsRect(), c.controls);
    }
    // The caption option indicator shows only without the right handle.
    Bar->SetShowOptionIndicator(true);
    Bar->SetShowRightHandle(true);
    EXPECT_EQ(Bar->GetCaptionOptionIndicatorRect().Left, -1);
    Bar->SetShowRightHandle(false);
    TRect ind = Bar->GetCaptionOptionIndicatorRect();
    EXPECT_EQ(ind.Right, 199);
    EXPECT_EQ(ind.Left, 200 - 16 + 1);
    // No caption: the controls take the whole client area.
    Bar->SetShowCaption(false);
    EXPECT_EQ(Bar->GetCaptionRect(), TRect(0, 0, 0, 0));
    EXPECT_EQ(Bar->GetControlsRect(), TRect(0, 0, 200, 60));
    // Floating caption buttons appear only while floating.
    EXPECT_EQ(Bar->GetCloseButtonRect(), TRect(0, 0, 0, 0));
}

TEST_F(ItemsFixture, RightHandlePaintsItsColoursAndArrowAndTheBracketCountsWithoutAWindow) {
    TCustomAdvToolBarStyler* s = Bar->GetCurrentToolBarStyler();
    s->SetRightHandleColor(clLime);
    s->SetRightHandleColorTo(clLime);
    Bar->SetAutoSize(false);
    Bar->SetShowRightHandle(true);
    Bar->SetShowOptionIndicator(true);
    Bar->SetBounds(0, 0, 120, 26);
    auto bmp = RenderControl(Bar, clFuchsia);
    // The handle's face, 3 pixels in from its start edge; square handles
    // shrink by a pixel at the start and two at the end.
    bool round = s->GetRoundEdges();
    int hx = 120 - 14 - (round ? 0 : 1) + 3;
    EXPECT_EQ(bmp->Pixel(hx + 2, 12), clLime);
    // The option arrow near the handle's bottom (its last row is one dot).
    int R = 120 + 1 - (round ? 0 : 2), B = 26 + 1 - (round ? 0 : 2);
    int lastRow = round ? B - 6 : B - 5;
    EXPECT_EQ(bmp->Pixel(R - 7, lastRow), clBlack);
    EXPECT_EQ(bmp->Pixel(R - 9, lastRow), clLime);

    // The update bracket counts whether or not there is a window.
    auto* off = Create<TAdvToolBar>(nullptr);
    off->BeginUpdate();
    off->BeginUpdate();
    off->EndUpdate();
    auto quiet = RenderControl(off, clFuchsia);  // still inside: nothing painted
    EXPECT_EQ(quiet->Count(clFuchsia, TRect(0, 0, off->GetWidth(), off->GetHeight())),
              off->GetWidth() * off->GetHeight());
    off->EndUpdate();
    auto painted = RenderControl(off, clFuchsia);
    EXPECT_LT(painted->Count(clFuchsia, TRect(0, 0, off->GetWidth(), off->GetHeight())),
              off->GetWidth() * off->GetHeight());
    delete off;
}

// A quick-access bar as far as its items need one, on glass or not.
class TGlassHost : public TCustomControl, public IAdvToolBarItemHost {
public:
    using TCustomControl::TCustomControl;
    TCustomAdvToolBarStyler* ItemHostStyler() override { return nullptr; }
    TCustomImageList* ItemHostImages() override { return nullptr; }
    TCustomImageList* ItemHostDisabledImages() override { return nullptr; }
    void ItemHostClicking(TControl*) override {}
    bool ItemHostOnGlass() override { return Glass; }
    bool Glass = false;
};

// On the glass of a maximized form a resting drop-down button draws its
// arrow white, elsewhere black; a full-size bar or a hot button keeps black.
TEST_F(ItemsFixture, ArrowOnTheGlassOfAMaximizedFormIsWhite) {
    auto* host = new TGlassHost(Form->Form);
    host->SetParent(Form->Form);
    host->SetBounds(0, 40, 200, 30);
    auto* b = Create<TAdvToolBarButton>(Form->Form);
    b->SetParent(host);
    b->SetDropDownButton(true);
    b->SetAutoSize(false);
    b->SetBounds(0, 0, 40, 22);
    ASSERT_EQ(b->GetAdvQuickAccessToolBar(), host);
    Form->Form->SetWindowState(wsMaximized);
    // The arrow's middle, as placed in the 12-pixel section.
    TPoint p(40 - 12 + (12 - 5) / 2 + 2, (22 - 3) / 2 + 1);
    for (bool glass : {false, true}) {
        SCOPED_TRACE(glass);
        host->Glass = glass;
        auto shot = RenderControl(b, clGray);
        TColor arrow = shot->Pixel(p.X, p.Y);
        if (glass)
            EXPECT_TRUE(GetRValue(arrow) > 200 && GetGValue(arrow) > 200 && GetBValue(arrow) > 200) << std::hex << arrow;
        else
            EXPECT_EQ(arrow, clBlack);
    }
    Form->Form->SetWindowState(wsNormal);
    auto shot = RenderControl(b, clGray);
    EXPECT_EQ(shot->Pixel(p.X, p.Y) & 0xFFFFFF, 0u) << "a form that is not maximized keeps it black";
}

// The right handle hints the option button's text only while the option
// indicator shows and hints are on; elsewhere the toolbar's own hint stays.
TEST_F(ItemsFixture, RightHandleHintsTheOptionButton) {
    Bar->SetAutoSize(false);
    Bar->SetShowRightHandle(true);
    Bar->SetBounds(0, 0, 120, 26);
    Bar->SetHint(L"bar");
    Bar->SetHintOptionButton(L"Options");
    struct Case {
        bool indicator, showHint;
        int x;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {true, true, 115, L"Options"},
        {false, true, 115, L"bar"},
        {true, false, 115, L"bar"},
        {true, true, 40, L"bar"},
    };
    for (const Case& c : cases) {
        Bar->SetShowOptionIndicator(c.indicator);
        Bar->SetShowHint(c.showHint);
        THintInfo info;
        info.HintControl = Bar;
        info.CursorPos = TPoint(c.x, 12);
        info.HintStr = L"bar";
        Bar->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.HintStr, c.expected) << c.indicator << c.showHint << " x " << c.x;
    }
}

// A hot menu-bar button takes the menu's root item hover look: its colours
// and its own border; so do the entries of the menu bar's option drop-down.
TEST_F(ItemsFixture, HotMenuBarButtonTakesTheRootItemHoverLook) {
    auto* menu = Create<TMainMenu>(Form->Form);
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption(L"File");
    menu->GetItems()->Add(item);
    Bar->SetMenu(menu);
    TAdvToolBarMenuButton* b = nullptr;
    for (int i = 0; i < Bar->GetControlCount() && !b; ++i) b = dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i));
    ASSERT_NE(b, nullptr);
    TCustomAdvMenuStyler* ms = Bar->GetCurrentToolBarStyler()->GetCurrentAdvMenuStyler();
    ASSERT_NE(ms, nullptr);
    TRootItem* root = ms->GetRootItem();
    root->SetHoverColor(clLime);
    root->SetHoverColorTo(clLime);
    root->SetHoverBorderColor(clRed);
    b->SetHot(true);
    auto shot = RenderControl(b, clFuchsia);
    int h = b->GetHeight();
    EXPECT_EQ(shot->Pixel(0, h / 2), clRed);
    EXPECT_EQ(shot->Pixel(3, h / 2), clLime);
    // The menu bar's option drop-down lists its entries in the same look.
    root->SetSelectedTextColor(clBlue);
    Bar->PrepareOptionWindow();
    ASSERT_NE(Bar->GetOptionWindowPanel(), nullptr);
    EXPECT_EQ(Bar->GetOptionWindowPanel()->GetItemColorHot(), clLime);
    EXPECT_EQ(Bar->GetOptionWindowPanel()->GetItemTextColorDown(), clBlue);
    Bar->SetMenu(nullptr);
}

// The pointer over a toolbar outside a ribbon page leaves its colours as
// they are: only ribbon groups have a hot look.
// After a click the button under the pointer turns hot again only when
// nothing lies over it: a panel the click brought up over it keeps it cold.
TEST_F(ItemsFixture, ClickedButtonStaysColdUnderWhatTheClickBroughtUp) {
    TAdvToolBarButton* b = AddButton();
    b->SetCaption(L"Covered");
    PumpPending();
    auto* cover = Create<TPanel>(Form->Form);
    cover->SetVisible(false);
    cover->SetParent(Form->Form);
    const TPoint inForm = Form->Form->ScreenToClient(b->ClientToScreen(TPoint(0, 0)));
    cover->SetBounds(inForm.X, inForm.Y, b->GetWidth(), b->GetHeight());
    struct TCoverOnClick : TObject {
        TPanel* Cover = nullptr;
        bool Covers = false;
        void Click(TObject*) {
            if (!Covers) return;
            Cover->SetVisible(true);
            Cover->BringToFront();
            Cover->Update();
        }
    } handler;
    handler.Cover = cover;
    b->OnClick = TNotifyEvent(&handler, &TCoverOnClick::Click);
    const TPoint screen = b->ClientToScreen(TPoint(b->GetWidth() / 2, b->GetHeight() / 2));
    SetCursorPos(screen.X, screen.Y);
    const TPoint onBar = Bar->ScreenToClient(screen);
    for (bool covers : {true, false}) {
        cover->SetVisible(false);
        handler.Covers = covers;
        PumpPending();
        SendMessageW(Bar->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBar.X, onBar.Y));
        SendMessageW(Bar->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(onBar.X, onBar.Y));
        EXPECT_EQ(b->GetMouseInControl(), !covers) << "covered " << covers;
        b->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

// Key tips shown in a container go again when the tips are hidden, also
// when the container was disabled or its button hidden since they appeared.
TEST_F(ItemsFixture, HidingKeyTipsReachesContainersDisabledSinceTheyShowed) {
    auto* box = Create<TPanel>(Form->Form);
    box->SetBounds(0, 0, 80, 30);
    box->SetParent(Bar);
    auto* g = Create<TAdvGlowButton>(Form->Form);
    g->SetBounds(2, 2, 60, 24);
    g->SetShortCutHint(L"K");
    g->SetParent(box);
    PumpPending();
    auto shown = [&] { return g->GetShortCutHintWindow() && g->GetShortCutHintWindow()->GetVisible(); };
    const std::function<void()> changes[] = {
        [&] { box->SetEnabled(false); },
        [&] { g->SetEnabled(false); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        box->SetEnabled(true);
        g->SetEnabled(true);
        Bar->ShowShortCutHints();
        ASSERT_TRUE(shown()) << i;
        changes[i]();
        Bar->HideShortCutHints();
        EXPECT_FALSE(shown()) << i;
    }
}

TEST_F(ItemsFixture, PointerOverAPlainToolBarKeepsItsColours) {
    TCustomAdvToolBarStyler* s = Bar->GetCurrentToolBarStyler();
    s->GetColor()->SetColor(clLime);
    s->GetColor()->SetColorTo(clLime);
    s->GetColorHot()->SetColor(clRed);
    s->GetColorHot()->SetColorTo(clRed);
    Bar->SetAutoSize(false);
    Bar->SetBounds(0, 0, 120, 26);
    Bar->Perform(CM_MOUSEENTER, 0, 0);
    auto shot = RenderControl(Bar, clFuchsia);
    EXPECT_EQ(shot->Pixel(60, 13), clLime);
    Bar->Perform(CM_MOUSELEAVE, 0, 0);
}

// On a toolbar at the left edge a caption runs down the button, centred;
// reversed it runs up from 2 pixels above the bottom.
TEST_F(ItemsFixture, CaptionOnAVerticalBarIsTurned) {
    Bar->SetPosition(daLeft);
    TAdvToolBarButton* b = AddButton();
    b->SetCaption(L"Running");
    b->SetShowCaption(true);
    b->SetAutoSize(false);
    b->SetBounds(b->GetLeft(), b->GetTop(), 24, 100);
    ASSERT_EQ(b->GetPosition(), daLeft);
    struct Ink {
        int top = 1000, bottom = -1, left = 1000, right = -1;
    };
    auto inkOf = [&] {
        auto shot = RenderControl(b, clWhite);
        Ink ink;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 24; ++x)
                if (shot->Pixel(x, y) != clWhite) {
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    };
    Ink down = inkOf();
    EXPECT_GT(down.bottom - down.top, 2 * (down.right - down.left)) << "the text runs along the button";
    EXPECT_NEAR(down.top + down.bottom, 100, 6) << "centred";
    b->SetRotateDirection(rdReverse);
    Ink up = inkOf();
    EXPECT_GT(up.bottom - up.top, 2 * (up.right - up.left));
    EXPECT_GE(up.bottom, 100 - 4);
    EXPECT_LE(up.bottom, 100 - 2);
}

// A button in a container on a toolbar takes the toolbar's look, and forgets
// the toolbar when it goes.
TEST_F(ItemsFixture, ButtonInAContainerTakesItsToolBarsLook) {
    auto* box = Create<TAdvToolBarContainer>(Form->Form);
    box->SetParent(Bar);
    box->SetAdvToolBar(Bar);
    box->SetBounds(4, 2, 100, 24);
    auto* b = Create<TAdvToolBarButton>(Form->Form);
    b->SetParent(box);
    EXPECT_EQ(b->GetAdvToolBar(), Bar);
    Bar->GetCurrentToolBarStyler()->GetButtonAppearance()->SetColorHot(clLime);
    Bar->GetCurrentToolBarStyler()->GetButtonAppearance()->SetColorHotTo(clLime);
    b->SetHot(true);
    auto shot = RenderControl(b, clFuchsia);
    EXPECT_EQ(shot->Pixel(b->GetWidth() / 2, b->GetHeight() / 2), clLime);
    delete Bar;
    Bar = nullptr;
    EXPECT_EQ(b->GetAdvToolBar(), nullptr);
}

}  // namespace

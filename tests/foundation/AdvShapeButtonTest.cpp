#include <gtest/gtest.h>

#include <vector>

#include "AdvShapeButton.h"
#include "ExtCtrls.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;
using namespace AdvShapeButton;

namespace {

struct MenuLog {
    std::vector<TPoint> shown;
    int width = 300;
    bool keyTips = false;
    bool bound = false;
    TColor buttonColor = clNone;
    bool buttonMenuShape = false;
};

// An application menu as the office library's would answer the button.
class TLoggingMenu : public TComponent, public IAdvShapeButtonMenu {
public:
    explicit TLoggingMenu(MenuLog& Log) : TComponent(nullptr), FLog(Log) {}
    void GetMenuWindowSize(int& Width, int& Height) override {
        Width = FLog.width;
        Height = 200;
    }
    void ShowMenu(int X, int Y) override { FLog.shown.push_back(TPoint(X, Y)); }
    bool MenuVisible() const override { return false; }
    int32_t GetTopFrameHeight() const override { return 16; }
    void ShowShortCutHints() override { FLog.keyTips = true; }
    void ChangeStyle(bool, int32_t) override {}
    void SetRibbonPaintContext(const TRibbonPaintContext&) override {}
    void SetMenuButtonAppearance(TColor, TColor, TColor Color, TColor, TColor, TColor, TColor, bool MenuShape,
                                 TGDIPPicture*, const String&, TFont*) override {
        FLog.buttonColor = Color;
        FLog.buttonMenuShape = MenuShape;
    }
    void SetShapeButtonEvents(const TDrawButtonFrameTopEvent& Draw, const TNotifyEvent&) override {
        FLog.bound = static_cast<bool>(Draw);
    }

private:
    MenuLog& FLog;
};

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new ShownForm(300, 200, 560, 400);
        button = new TAdvShapeButton(nullptr);
        button->SetParent(form->Form);
        button->SetBounds(10, 10, 45, 45);
        button->OnClick = TNotifyEvent(this, &ShapeTest::Clicked);
        menu = new TLoggingMenu(log);
    }
    void TearDown() override {
        delete button;
        delete menu;
        delete form;
    }
    void Clicked(TObject*) { ++clicks; }
    ShownForm* form;
    TAdvShapeButton* button;
    TComponent* menu;
    MenuLog log;
    int clicks = 0;
};

}  // namespace

TEST_F(ShapeTest, ClickWithoutMenuOnlyClicks) {
    EXPECT_EQ(GetStrProp(button, L"Version"), L"5.4.0.0");
    SendMouse(button, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->GetMenuBeingShown());
    EXPECT_FALSE(button->GetShowMenuTimer()->GetEnabled());
    // A plain button without a group is never down.
    button->SetDown(true);
    EXPECT_FALSE(button->GetDown());
    button->SetStyle(tasCheck);
    button->SetDown(true);
    EXPECT_TRUE(button->GetDown());
}

// A release on the button's last row is a release on the button; one row
// below lies off it (the half-open client rectangle), for the face while the
// press is held and for what the release does to a grouped button.
TEST_F(ShapeTest, ReleaseOnTheLastRowActsAndOneRowBelowDoesNot) {
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    const int h = button->GetClientHeight();
    struct Case {
        int y;
        bool toggles;
    } cases[] = {{h, false}, {h - 1, true}};  // both pressed while up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        bool before = button->GetDown();
        SendMouse(button, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        SendMouse(button, WM_MOUSEMOVE, 20, c.y, MK_LBUTTON);
        EXPECT_EQ(button->GetState(), c.toggles ? AdvGlowButton::absDown : AdvGlowButton::absUp);
        SendMouse(button, WM_LBUTTONUP, 20, c.y);
        EXPECT_EQ(button->GetDown(), c.toggles ? !before : before);
    }
}

TEST_F(ShapeTest, ClickOpensTheMenuOnTheTimerAndKeysClickWithoutOnClick) {
    button->SetAdvPreviewMenu(menu);
    EXPECT_TRUE(log.bound) << "the menu draws the button on its top frame";
    SendMouse(button, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->GetMenuBeingShown());
    ASSERT_TRUE(PumpAppUntil([&] { return !log.shown.empty(); }, 3000));
    EXPECT_FALSE(button->GetMenuBeingShown());
    // Below the button, 3 pixels left, without the scenic look.
    TPoint at = button->ClientToScreen(TPoint(0, 45 - 16 + 2));
    EXPECT_EQ(log.shown[0].X, at.X - 3);
    EXPECT_EQ(log.shown[0].Y, at.Y);

    // Enter: the menu opens, OnClick does not run, and the keyboard flag
    // lasts for that click only.
    button->Perform(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(button->GetInternalClick());
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(PumpAppUntil([&] { return log.shown.size() == 2; }, 3000));
    SendMouse(button, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 2);
    PumpAppUntil([&] { return log.shown.size() == 3; }, 3000);
}

TEST_F(ShapeTest, MenuNearTheRightEdgeShiftsLeft) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    POINT p{10, 10};
    GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi);
    form->Form->SetLeft(mi.rcWork.right - 200);
    button->SetAdvPreviewMenu(menu);
    log.width = 400;
    button->Click();
    ASSERT_TRUE(PumpAppUntil([&] { return !log.shown.empty(); }, 3000));
    EXPECT_LE(log.shown[0].X + 400, mi.rcWork.right);
}

TEST_F(ShapeTest, KeyTipCodesAreAnsweredHere) {
    // Without a key tip there is no key-tip box to show.
    EXPECT_EQ(button->Perform(CM_HINTSHOW, 1, 1), 1);
    EXPECT_FALSE(button->GetShortCutHintWindow());
    button->SetShortCutHint(L"F");
    EXPECT_EQ(button->Perform(CM_HINTSHOW, 1, 1), 1);
    ASSERT_TRUE(button->GetShortCutHintWindow());
    HWND tip = button->GetShortCutHintWindow()->GetHandle();
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r{};
    GetWindowRect(tip, &r);
    TPoint o = button->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ(r.left, o.X + (45 - (r.right - r.left)) / 2);  // centred
    EXPECT_EQ(button->Perform(CM_HINTSHOW, 1, 0), 1);
    EXPECT_FALSE(button->GetShortCutHintWindow());
    // The deferred drawing goes by registered messages of the unit's own.
    EXPECT_NE(SBDrawButtonMessage(), 0u);
    EXPECT_NE(SBDrawButtonMessage(), SBDrawImageMessage());
    EXPECT_GE(SBDrawImageMessage(), 0xC000u);
}

TEST_F(ShapeTest, ShapesAndGlobalColour) {
    form->Form->SetColor(clFuchsia);
    button->GetAppearance()->SetShape(bsOrb);
    auto bmp = RenderControl(button);
    SaveControlPng(button, L"AdvShapeButtonOrb");
    // The orb: painted in its middle, the parent's colour in its corner.
    EXPECT_EQ(bmp->Pixel(0, 0), clFuchsia);
    EXPECT_NE(bmp->Pixel(22, 30), clFuchsia);
    button->GetAppearance()->SetShape(bsRectangle);
    bmp = RenderControl(button);
    EXPECT_NE(bmp->Pixel(5, 40), clFuchsia);
    button->GetAppearance()->SetShape(bsCustom);
    EXPECT_EQ(RenderControl(button)->Pixel(22, 22), clFuchsia);

    // UseGlobalColor derives every colour from Color.
    TAdvShapeButtonAppearance* a = button->GetAppearance();
    TColor hot = a->GetColorHot();
    a->SetColor(clRed);
    EXPECT_EQ(a->GetColorHot(), hot);
    button->SetUseGlobalColor(true);
    a->SetColor(RGB(0, 0, 200));
    EXPECT_EQ(a->GetColorMirror(), RGB(0, 0, 200));
    EXPECT_EQ(a->GetBorderColor(), DarkerColor(RGB(0, 0, 200), 40));
    EXPECT_EQ(a->GetColorHotMirror(), LighterColor(RGB(0, 0, 200), 10));
    EXPECT_EQ(a->GetColorDown(), a->GetColor());
}

// A stand-in for the ribbon's pager: the button knows it by its interface.
class TTestPager : public TPanel, public IAdvShapeButtonHost, public IRibbonPaintContextOwner {
    T_CLASS(TTestPager, TPanel)
public:
    using TPanel::TPanel;
    int PagerCaptionHeight() override { return 0; }
    void ShapeButtonRefreshed() override {}
    TColor PagerStylerColor() override { return clNone; }
    bool OnRibbonForm() override { return false; }
    const TRibbonPaintContext& RibbonPaintContext() const override { return Context; }
    TRibbonPaintContext Context;
};

TEST_F(ShapeTest, MetroLookFillsOnlyWhileHotOrPressed) {
    TColorTones tones;
    MakeEmptyTones(tones);
    tones.Background = {clRed, clNone, clWhite};
    tones.Hover = {clLime, clNone, clBlack};
    tones.Selected = {clBlue, clNone, clWhite};
    button->SetMetro(true, tones);
    EXPECT_FALSE(button->GetMetro());  // not on a pager: nothing changes

    auto* pager = new TTestPager(nullptr);
    pager->SetParent(form->Form);
    pager->SetBounds(0, 0, 200, 100);
    pager->SetColor(clFuchsia);
    button->SetParent(pager);
    button->SetMetro(true, tones);
    ASSERT_TRUE(button->GetMetro());
    EXPECT_EQ(button->GetWidth(), 55);
    EXPECT_EQ(button->GetHeight(), 24);
    auto bmp = RenderControl(button);
    EXPECT_EQ(bmp->Pixel(2, 2), clFuchsia);  // no fill at rest
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(RenderControl(button)->Pixel(2, 2), clLime);
    button->Perform(CM_MOUSELEAVE, 0, 0);
    button->SetMetro(false, tones);
    EXPECT_FALSE(button->GetMetro());
    button->SetParent(form->Form);
    delete pager;
}

TEST_F(ShapeTest, FrameOpensBelowTheButtonAndClosesOnTheSecondClickOrEsc) {
    auto* pager = new TTestPager(nullptr);
    pager->SetParent(form->Form);
    pager->SetBounds(0, 0, 280, 80);
    button->SetParent(pager);
    auto* frame = new TFrame(nullptr);
    button->SetFrame(frame);
    EXPECT_FALSE(frame->GetVisible());
    pager->Context = {true, true};
    button->Click();
    ASSERT_TRUE(PumpAppUntil([&] { return button->GetMenuFrame() && button->GetMenuFrame()->GetVisible(); }, 3000));
    EXPECT_EQ(clicks, 1);
    TFrameWindow* w = button->GetMenuFrame();
    TPoint below = button->ClientToScreen(TPoint(0, button->GetHeight() - 1));
    EXPECT_EQ(w->GetLeft(), below.X);
    EXPECT_EQ(w->GetTop(), below.Y);
    EXPECT_EQ(w->GetWidth(), 280);
    EXPECT_EQ(frame->GetParent(), w);
    EXPECT_EQ(frame->GetTop(), 3);
    // A second click closes it.
    button->Click();
    ASSERT_TRUE(PumpAppUntil([&] { return !w->GetVisible(); }, 3000));
    // Esc in the window closes it too.
    button->Click();
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }, 3000));
    w->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(w->GetVisible());
    button->SetFrame(nullptr);
    EXPECT_TRUE(frame->GetVisible());
    delete button;
    button = nullptr;
    delete frame;
    delete pager;
}

// The Metro look draws with a set of its own; the published appearance stays
// the button's, and empty tones leave the look as it is.
TEST_F(ShapeTest, MetroLookKeepsThePublishedAppearanceAndIgnoresEmptyTones) {
    auto* pager = new TTestPager(nullptr);
    pager->SetParent(form->Form);
    pager->SetBounds(0, 0, 200, 100);
    button->SetParent(pager);
    TAdvShapeButtonAppearance* own = button->GetAppearance();
    own->SetShape(bsOrb);
    TColorTones tones;
    MakeEmptyTones(tones);
    tones.Background = {clRed, clNone, clWhite};
    button->SetMetro(true, tones);
    ASSERT_TRUE(button->GetMetro());
    EXPECT_EQ(GetObjectProp(button, L"Appearance"), own);
    EXPECT_NE(button->AppearanceInUse(), own);
    EXPECT_EQ(button->AppearanceInUse()->GetShape(), bsRectangle);
    EXPECT_EQ(own->GetShape(), bsOrb);
    // Streaming sets the published one.
    SetOrdProp(GetObjectProp(button, L"Appearance"), L"Color", clYellow);
    EXPECT_EQ(own->GetColor(), clYellow);
    EXPECT_EQ(button->AppearanceInUse()->GetColor(), clRed);

    TColorTones empty;
    MakeEmptyTones(empty);
    button->SetMetro(true, empty);
    EXPECT_TRUE(button->GetMetro());
    button->SetMetro(false, empty);
    EXPECT_FALSE(button->GetMetro());
    button->SetParent(form->Form);
    delete pager;
}

// In the 2010 look (scenic, tabs on glass) the button shows no menu shape:
// the menu's copy of it shows none either.
TEST_F(ShapeTest, MenuCopyOfTheButtonTakesItsMenuShapeSetting) {
    auto* pager = new TTestPager(nullptr);
    pager->SetParent(form->Form);
    pager->SetBounds(0, 0, 200, 100);
    pager->Context.Scenic = true;
    pager->Context.TabsOnGlass = true;
    button->SetParent(pager);
    button->ChangeStyle(true, 0);
    ASSERT_EQ(button->GetAppearance()->GetShape(), bsRectangle);
    ASSERT_FALSE(button->GetAppearance()->GetShowMenuShape());
    button->SetAdvPreviewMenu(menu);
    log.buttonMenuShape = true;
    button->Click();
    ASSERT_TRUE(PumpAppUntil([&] { return !log.shown.empty(); }, 3000));
    EXPECT_FALSE(log.buttonMenuShape);
    button->SetAdvPreviewMenu(nullptr);
    button->SetParent(form->Form);
    delete pager;
}

// The open menu's copy of the button carries its caption, unless the tabs
// lie on glass (the glass caption then stands for it).
TEST_F(ShapeTest, MenuFrameTopDrawsTheCaption) {
    button->SetBounds(10, 10, 55, 24);
    button->SetText(L"File");
    button->GetFont()->SetColor(clBlack);
    auto ink = [&](TAdvCustomShapeButton* b) {
        MemoryBitmap bmp(200, 100, clWhite);
        TCanvas c;
        c.SetHandle(bmp.DC());
        b->DrawMenuButtonFrameTop(nullptr, &c, TRect(0, 30, 200, 100));
        c.SetHandle(nullptr);
        // The button's box stands above the frame: 3 right, 24 + 2 up from
        // the frame's top edge plus its 16-pixel top.
        int dark = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetRValue(bmp.Pixel(x, y)) < 100) {
                    ++dark;
                    EXPECT_TRUE(x >= 3 && x < 3 + 55 && y >= 20 && y < 20 + 24) << x << "," << y;
                }
        return dark;
    };
    EXPECT_GT(ink(button), 10);

    auto* pager = new TTestPager(nullptr);
    pager->SetParent(form->Form);
    pager->SetBounds(0, 0, 200, 100);
    pager->Context.TabsOnGlass = true;
    button->SetParent(pager);
    EXPECT_EQ(ink(button), 0);
    button->SetParent(form->Form);
    delete pager;
}

// On glass the picture goes through GDI+: a BMP is keyed on its bottom-left
// pixel there too, so its background box does not show over the glass.
TEST_F(ShapeTest, AGlassPictureBmpIsKeyedOnItsBottomLeftPixel) {
    TBitmap bmp(12, 12);
    bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 12, 12));
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(3, 3, 9, 9));
    TGDIPPicture pic;
    pic.Assign(&bmp);
    button->SetPicture(&pic);
    button->SetBounds(10, 40, 45, 45);  // below the caption line: all of it is filled
    button->SetColor(clLime);
    button->SetAeroVista(true);
    auto drawn = RenderControl(button);
    const int x = (45 - 12) / 2, y = (45 - 12) / 2;
    EXPECT_EQ(drawn->Pixel(x + 6, y + 6), clRed);
    EXPECT_EQ(drawn->Pixel(x + 1, y + 10), clLime) << std::hex << drawn->Pixel(x + 1, y + 10);
    button->SetAeroVista(false);
}

// A bitmap drawn keyed loses the colour of its top-left pixel; unkeyed it
// shows whole. Without a graphics object one is made on the canvas.
TEST_F(ShapeTest, DrawBitmapKeyedKeysOnTheTopLeftPixel) {
    TBitmap glyph(10, 10);
    glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
    glyph.GetCanvas()->FillRect(TRect(0, 0, 10, 10));
    glyph.GetCanvas()->GetBrush()->SetColor(clRed);
    glyph.GetCanvas()->FillRect(TRect(3, 3, 7, 7));
    glyph.GetCanvas()->SetPixels(0, 9, clLime);  // not the key
    for (bool key : {true, false}) {
        MemoryBitmap bmp(20, 20, clWhite);
        TCanvas c;
        c.SetHandle(bmp.DC());
        DrawBitmapKeyed(nullptr, &c, TPoint(5, 5), key, &glyph);
        c.SetHandle(nullptr);
        EXPECT_EQ(bmp.Pixel(10, 10), clRed) << key;
        EXPECT_EQ(bmp.Pixel(6, 6), key ? clWhite : clBlue) << key;
        EXPECT_EQ(bmp.Pixel(5, 14), clLime) << key;
    }
}

// The menu's copy of the button shows the picture of the pointer's state:
// a focused button without the pointer on it shows its plain picture there.
TEST_F(ShapeTest, MenuFrameTopPictureFollowsThePointerNotTheFocus) {
    // A square on a white ground, which the picture's key leaves out.
    auto square = [](TGDIPPicture& Pic, TColor Color) {
        TBitmap bmp(30, 30);
        bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        bmp.GetCanvas()->FillRect(TRect(0, 0, 30, 30));
        bmp.GetCanvas()->GetBrush()->SetColor(Color);
        bmp.GetCanvas()->FillRect(TRect(2, 2, 28, 28));
        Pic.Assign(&bmp);
    };
    TGDIPPicture plain, hot;
    square(plain, clRed);
    square(hot, clBlue);
    button->SetPicture(&plain);
    button->SetPictureHot(&hot);
    button->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == button->GetHandle(); }, 2000));
    ASSERT_FALSE(button->GetMouseInControl());
    MemoryBitmap bmp(200, 100, clWhite);
    TCanvas c;
    c.SetHandle(bmp.DC());
    // The button stands 3 right and 45 + 2 - 16 up from the frame's top:
    // its picture at (10, 36) shows below the frame's top edge at 60.
    button->DrawMenuButtonFrameTop(nullptr, &c, TRect(0, 60, 200, 100));
    c.SetHandle(nullptr);
    EXPECT_EQ(bmp.Pixel(25, 63), clRed);
}

// At design time the menu-shape glyph is drawn in the colour of the
// button's state: grey-out colour when disabled.
TEST_F(ShapeTest, DesignTimeMenuShapeTakesTheStateColour) {
    TAdvShapeButtonAppearance* a = button->GetAppearance();
    a->SetShowMenuShape(true);
    a->SetMenuShapeColor(clLime);
    a->SetMenuShapeColorHot(clLime);
    a->SetMenuShapeColorDown(clLime);
    a->SetMenuShapeColorDisabled(clRed);
    button->SetEnabled(false);
    button->SetDesigning(true);
    auto drawn = RenderControl(button);
    EXPECT_GT(drawn->Count(clRed, TRect(0, 0, 45, 45)), 20);
    EXPECT_EQ(drawn->Count(clLime, TRect(0, 0, 45, 45)), 0);
    button->SetDesigning(false);
}

// The owner-drawn menus: the styler's defaults and copying, the drawing
// primitives, measuring and painting items on a memory bitmap, linking
// stylers, and real pop-up menus opened under the display.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "VictimFreer.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"
#include "WindowHooks.h"

#include <functional>
#include <initializer_list>
#include <vector>

using namespace testsupport;

namespace {

using AdvMenus::gdHorizontal;
using AdvMenus::gdVertical;

struct MenuFixture : ::testing::Test {
    void SetUp() override {
        RegisterToolbarClasses();
        Menu = Create<TAdvPopupMenu>(nullptr);
    }
    void TearDown() override { Free(Menu); }
    TMenuItem* Add(const String& Caption, TMenuItem* Parent = nullptr) {
        auto* item = Create<TMenuItem>(Menu);
        item->SetCaption(Caption);
        (Parent ? Parent : Menu->GetItems())->Add(item);
        return item;
    }
    TCustomAdvMenuStyler* Styler() const { return Menu->GetCurrentMenuStyler(); }
    TAdvPopupMenu* Menu = nullptr;
};

// A canvas on a memory bitmap with the screen's menu font, as the menus get.
struct BitmapCanvas {
    explicit BitmapCanvas(int W, int H) : Bmp(W, H) {
        Canvas.SetHandle(Bmp.DC());
        Canvas.GetFont()->Assign(Screen->GetMenuFont());
    }
    ~BitmapCanvas() { Canvas.SetHandle(nullptr); }
    TColor Pixel(int X, int Y) {
        GdiFlush();
        return Bmp.Pixel(X, Y);
    }
    MemoryBitmap Bmp;
    TCanvas Canvas;
};

TSize TextSize(TCanvas* Canvas, const String& Text) {
    RECT r{0, 0, 0, 0};
    DrawTextW(Canvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return TSize(r.right, r.bottom);
}

// ---------------------------------------------------------------------------
// The styler

TEST(MenuStyler, StartsWithTheDefaultLookAndASeparatorObject) {
    RegisterToolbarClasses();
    auto* s = Create<TAdvMenuStyler>(nullptr);
    struct {
        const char* Name;
        TColor Actual, Expected;
    } cases[] = {
        {"SelectedItem.Color", s->GetSelectedItem()->GetColor(), 0x00C2EEFF},
        {"SelectedItem.ColorTo", s->GetSelectedItem()->GetColorTo(), clNone},
        {"SelectedItem.CheckColor", s->GetSelectedItem()->GetCheckColor(0), 0x003E80FE},
        {"RootItem.Color", s->GetRootItem()->GetColor(), 0x00E5D7D7},
        {"RootItem.ColorTo", s->GetRootItem()->GetColorTo(), 0x00F7F2F2},
        {"RootItem.SelectedColor", s->GetRootItem()->GetSelectedColor(0), 0x00F2E8E8},
        {"RootItem.SelectedColorTo", s->GetRootItem()->GetSelectedColor(1), 0x00CDB8B9},
        {"RootItem.HoverColor", s->GetRootItem()->GetHoverColor(0), 0x00CFF6FF},
        {"RootItem.HoverColorTo", s->GetRootItem()->GetHoverColor(1), 0x009DD8FF},
        {"RootItem.SelectedBorderColor", s->GetRootItem()->GetSelectedBorderColor(), 0x00947C7C},
        {"IconBar.Color", s->GetIconBar()->GetColor(), 0x00FFF9F9},
        {"IconBar.CheckColor", s->GetIconBar()->GetCheckColor(0), 0x006FC0FF},
        {"IconBar.SeparatorColor", s->GetIconBar()->GetSeparatorColor(), clNone},
        {"Background.Color", s->GetBackground()->GetColor(), 0x00FFFAFD},
        {"Separator.Color", s->GetSeparator()->GetColor(), 0x008F6D6E},
        {"MenuBorderColor", s->GetMenuBorderColor(), 0x007C7C94},
        {"SideBar.SplitterColorTo", s->GetSideBar()->GetSplitterColorTo(), clNone},
        {"NotesFont.Color", s->GetNotesFont()->GetColor(), clGray},
    };
    for (auto& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
    EXPECT_EQ(s->GetAntiAlias(), aaNone);
    EXPECT_EQ(s->GetSeparator()->GetWidth(), 1);
    EXPECT_EQ(s->GetSeparator()->GetMargin(), 2);
    EXPECT_EQ(s->GetSeparator()->GetGradientDirection(), gdHorizontal);
    EXPECT_EQ(s->GetIconBar()->GetGradientDirection(), gdHorizontal);
    EXPECT_EQ(s->GetNotesFont()->GetSize(), Screen->GetMenuFont()->GetSize() - 2);
    EXPECT_EQ(s->GetSideBar()->GetFont()->GetName(), L"Tahoma");
    s->GetIconBar()->SetSize(10);
    EXPECT_EQ(s->GetIconBar()->GetSize(), 16);
    Free(s);
}

TEST(MenuStyler, TheSeparatorsDirectionIsNotPartOfTheFormDescription) {
    RegisterToolbarClasses();
    auto* s = Create<TAdvMenuStyler>(nullptr);
    EXPECT_FALSE(IsPublishedProp(s->GetSeparator(), L"GradientDirection"));
    EXPECT_TRUE(IsPublishedProp(s->GetSeparator(), L"Color"));
    // The other bars still store their direction.
    EXPECT_TRUE(IsPublishedProp(s->GetIconBar(), L"GradientDirection"));
    EXPECT_TRUE(IsPublishedProp(s->GetBackground(), L"GradientDirection"));
    s->GetSeparator()->SetGradientDirection(gdVertical);
    s->GetSeparator()->SetColor(0, clRed);
    const String text = WriteComponentText(s);
    EXPECT_EQ(text.find(L"Separator.GradientDirection"), String::npos);
    EXPECT_NE(text.find(L"Separator.Color"), String::npos);
    // A background's direction is stored where it is not its vertical default.
    EXPECT_EQ(text.find(L"Background.GradientDirection"), String::npos);
    s->GetBackground()->SetGradientDirection(gdHorizontal);
    EXPECT_NE(WriteComponentText(s).find(L"Background.GradientDirection = gdHorizontal"), String::npos);
    Free(s);
}

TEST(MenuStyler, IndexedColoursRejectAnIndexOutOfRange) {
    RegisterToolbarClasses();
    auto* s = Create<TAdvMenuStyler>(nullptr);
    std::function<void()> calls[] = {
        [&] { s->GetRootItem()->GetHoverColor(4); },
        [&] { s->GetRootItem()->SetSelectedColor(-1, clRed); },
        [&] { s->GetIconBar()->GetColor(2); },
        [&] { s->GetSelectedItem()->GetCheckColor(2); },
    };
    for (auto& call : calls) EXPECT_THROW(call(), EInvalidPropertyIndex);
    try {
        s->GetRootItem()->GetHoverColor(4);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Invalid property index 4.");
    }
    s->GetRootItem()->SetHoverColor(3, clRed);
    EXPECT_EQ(s->GetRootItem()->GetHoverColor(3), clRed);
    Free(s);
}

TEST(MenuStyler, ACopyLooksLikeItsSourceButKeepsItsNotesFontAndTextMode) {
    RegisterToolbarClasses();
    auto* a = Create<TAdvMenuStyler>(nullptr);
    auto* b = Create<TAdvMenuStyler>(nullptr);
    a->GetIconBar()->SetColor(clRed);
    a->GetIconBar()->SetColorTo(clMaroon);
    a->GetIconBar()->SetGradientDirection(gdVertical);
    a->GetSelectedItem()->SetColor(clLime);
    a->GetSelectedItem()->SetColorTo(clGreen);
    a->GetSelectedItem()->SetBorderColor(clNavy);
    a->GetRootItem()->SetColor(clYellow);
    a->GetRootItem()->SetHoverColor(clAqua);
    a->GetBackground()->SetColor(clSilver);
    a->GetBackground()->SetGradientDirection(gdHorizontal);
    a->GetSeparator()->SetWidth(3);
    a->GetSideBar()->SetVisible(true);
    a->GetSideBar()->SetCaption(L"Cuebench");
    a->SetAntiAlias(aaAntiAlias);
    a->GetNotesFont()->SetSize(20);
    TBitmap glyph(5, 5);
    a->GetGlyphs()->SetCheck(&glyph);
    b->Assign(a);
    EXPECT_EQ(b->GetIconBar()->GetColor(), clRed);
    EXPECT_EQ(b->GetIconBar()->GetColorTo(), clMaroon);
    EXPECT_EQ(b->GetIconBar()->GetGradientDirection(), gdVertical);
    EXPECT_EQ(b->GetSelectedItem()->GetColor(), clLime);
    EXPECT_EQ(b->GetSelectedItem()->GetColorTo(), clGreen);
    EXPECT_EQ(b->GetSelectedItem()->GetBorderColor(), clNavy);
    EXPECT_EQ(b->GetRootItem()->GetColor(), clYellow);
    EXPECT_EQ(b->GetRootItem()->GetHoverColor(), clAqua);
    EXPECT_EQ(b->GetBackground()->GetColor(), clSilver);
    EXPECT_EQ(b->GetBackground()->GetGradientDirection(), gdHorizontal);
    EXPECT_EQ(b->GetSeparator()->GetWidth(), 3);
    EXPECT_TRUE(b->GetSideBar()->GetVisible());
    EXPECT_EQ(b->GetSideBar()->GetCaption(), L"Cuebench");
    EXPECT_EQ(b->GetGlyphs()->GetCheck()->GetWidth(), 5);
    EXPECT_EQ(b->GetAntiAlias(), aaNone);
    EXPECT_NE(b->GetNotesFont()->GetSize(), 20);
    Free(a);
    Free(b);
}

TEST(MenuStyler, BackgroundPicturePositions) {
    RegisterToolbarClasses();
    TBackground bg;
    TBitmap picture(10, 6);
    TPicture pic;
    pic.SetBitmap(&picture);
    bg.SetImage(&pic);
    bg.SetOffsetX(1);
    bg.SetOffsetY(2);
    const TRect r(100, 200, 150, 230);
    struct {
        AdvMenus::TBackgroundPosition Position;
        int X, Y;
    } cases[] = {
        {AdvMenus::bpTopLeft, 101, 202},    {AdvMenus::bpTopRight, 141, 202},  {AdvMenus::bpBottomLeft, 101, 226},
        {AdvMenus::bpBottomRight, 141, 226}, {AdvMenus::bpTopCenter, 121, 202}, {AdvMenus::bpCenter, 121, 214},
        {AdvMenus::bpTiled, 100, 200},
    };
    for (auto& c : cases) {
        bg.SetPosition(c.Position);
        int x = 0, y = 0;
        bg.CalcPicturePosition(r, x, y);
        EXPECT_EQ(x, c.X) << c.Position;
        EXPECT_EQ(y, c.Y) << c.Position;
    }
}

// ---------------------------------------------------------------------------
// Drawing primitives

TEST(MenuDrawing, GradientsRunRowByRowAndClippedPartsContinueTheWhole) {
    BitmapCanvas c(60, 60);
    DrawMenuGradient(&c.Canvas, TRect(0, 0, 10, 50), gdVertical, 0x000000, 0x0000C8);
    EXPECT_EQ(c.Pixel(5, 0), 0x000000);
    EXPECT_EQ(c.Pixel(5, 25), 0x000064);
    EXPECT_EQ(c.Pixel(5, 49), 0x0000C4);  // 200 * 49 / 50
    // A clipped part shows the colours the whole gradient has there.
    c.Bmp.Fill(clWhite);
    DrawClippedGradient(&c.Canvas, TRect(0, 0, 50, 10), gdHorizontal, 0x000000, 0x00C800, TRect(20, 0, 30, 10));
    EXPECT_EQ(c.Pixel(19, 5), clWhite);
    EXPECT_EQ(c.Pixel(20, 5), 0x005000);  // 200 * 20 / 50
    EXPECT_EQ(c.Pixel(30, 5), clWhite);
    // A clip outside draws nothing; nor does an empty rectangle.
    c.Bmp.Fill(clWhite);
    DrawClippedGradient(&c.Canvas, TRect(0, 0, 10, 10), gdVertical, clRed, clBlue, TRect(20, 20, 30, 30));
    DrawMenuGradient(&c.Canvas, TRect(0, 40, 50, 40), gdHorizontal, clRed, clBlue);
    EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, 60, 60)), 3600);
    // clNone as end colour fills in the start colour.
    DrawMenuGradient(&c.Canvas, TRect(0, 0, 10, 10), gdVertical, clRed, clNone);
    EXPECT_EQ(c.Bmp.Count(clRed, TRect(0, 0, 10, 10)), 100);
}

TEST(MenuDrawing, BoxesFillAndFrameAndMirrorTheirLowerHalf) {
    BitmapCanvas c(40, 40);
    DrawMirrorBox(&c.Canvas, TRect(0, 0, 20, 20), true, clNavy, gdVertical, clRed, clRed, clLime, clLime);
    EXPECT_EQ(c.Pixel(0, 0), clNavy);
    EXPECT_EQ(c.Pixel(10, 5), clRed);
    EXPECT_EQ(c.Pixel(10, 15), clLime);
    DrawGradientBox(&c.Canvas, TRect(20, 20, 40, 40), false, clNavy, gdVertical, clRed, clRed);
    EXPECT_EQ(c.Pixel(20, 20), clNavy);
    EXPECT_EQ(c.Pixel(30, 30), clWhite);
}

TEST(MenuDrawing, GradientLinesFadeAtTheirEndsAndFillWhenTheyDoNot) {
    struct {
        AdvMenus::TGradientType Type;
        TColor ColorTo;
        TColor Whole;  // the strip's colour with no fading part
    } cases[] = {
        {AdvMenus::gtLeft, clBlue, clBlue}, {AdvMenus::gtRight, clNone, clRed}, {AdvMenus::gtBoth, clBlue, clRed}};
    for (auto& k : cases) {
        BitmapCanvas c(50, 4);
        DrawGradientLine(&c.Canvas, TRect(0, 0, 50, 2), 2, 0, k.Type, gdHorizontal, k.ColorTo, clRed);
        EXPECT_EQ(c.Bmp.Count(k.Whole, TRect(2, 0, 48, 2)), 92) << k.Type;
        EXPECT_EQ(c.Pixel(1, 0), clWhite) << "margin";
    }
    // With a fading part every pixel of the strip is painted.
    BitmapCanvas c(50, 4);
    DrawGradientLine(&c.Canvas, TRect(0, 0, 50, 1), 0, 10, AdvMenus::gtLeft, gdHorizontal, clBlue, clRed);
    EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, 50, 1)), 0);
    EXPECT_EQ(c.Pixel(0, 0), clRed);
    EXPECT_EQ(c.Pixel(30, 0), clBlue);
    c.Bmp.Fill(clWhite);
    DrawGradientLine(&c.Canvas, TRect(0, 0, 50, 1), 0, 10, AdvMenus::gtBoth, gdHorizontal, clBlue, clRed);
    EXPECT_EQ(c.Pixel(0, 0), clBlue);
    EXPECT_EQ(c.Pixel(25, 0), clRed);
    EXPECT_EQ(c.Pixel(49, 0), 0x00CC0033);  // red 255 - 255 * 4 / 5, blue 255 * 4 / 5
}

TEST(MenuDrawing, AGradientLineWithoutItsColourStillShowsItsSolidPartInColorTo) {
    // Colour clNone: the solid part of a one-sided fade is painted in
    // ColorTo; nothing is painted in clNone.
    struct {
        AdvMenus::TGradientType Type;
        AdvMenus::TGradientDirection Direction;
        TRect Solid;  // the solid part of the 40 x 40 strip
        TColor Expected;
    } cases[] = {
        {AdvMenus::gtLeft, gdHorizontal, TRect(10, 0, 40, 40), clBlue},
        {AdvMenus::gtRight, gdHorizontal, TRect(0, 0, 30, 40), clBlue},
        {AdvMenus::gtLeft, gdVertical, TRect(0, 0, 40, 30), clBlue},
        {AdvMenus::gtRight, gdVertical, TRect(0, 10, 40, 40), clBlue},
        // gtBoth's solid part is in the line's own colour: none here.
        {AdvMenus::gtBoth, gdHorizontal, TRect(5, 0, 35, 40), clWhite},
    };
    for (auto& k : cases) {
        BitmapCanvas c(40, 40);
        DrawGradientLine(&c.Canvas, TRect(0, 0, 40, 40), 0, 10, k.Type, k.Direction, clBlue, clNone);
        EXPECT_EQ(c.Bmp.Count(k.Expected, k.Solid), k.Solid.Width() * k.Solid.Height())
            << k.Type << " " << k.Direction;
    }
    // Both colours clNone: nothing at all.
    BitmapCanvas c(40, 4);
    DrawGradientLine(&c.Canvas, TRect(0, 0, 40, 4), 0, 0, AdvMenus::gtLeft, gdHorizontal, clNone, clNone);
    EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, 40, 4)), 160);
}

TEST(MenuDrawing, RotatedFontReadsFromBottomToTop) {
    TFont font;
    font.SetName(L"Tahoma");
    font.SetSize(14);
    font.SetStyle(TFontStyles{fsBold});
    HFONT h = CreateRotatedFont(&font, 90);
    LOGFONTW lf{};
    GetObjectW(h, sizeof lf, &lf);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfHeight, font.GetHeight());
    DeleteObject(h);
    BitmapCanvas c(40, 120);
    c.Canvas.GetFont()->Assign(&font);
    HDC dc = c.Canvas.GetHandle();
    h = CreateRotatedFont(&font, 90);
    HGDIOBJ old = SelectObject(dc, h);
    TextOutW(dc, 5, 110, L"MMMM", 4);
    SelectObject(dc, old);
    DeleteObject(h);
    // The text stands above its start point, not to its right.
    EXPECT_GT(c.Bmp.Count(clBlack, TRect(0, 20, 40, 110)), 20);
    EXPECT_EQ(c.Bmp.Count(clBlack, TRect(0, 111, 40, 120)), 0);
}

// ---------------------------------------------------------------------------
// Measuring items

TEST_F(MenuFixture, ItemsMeasureByTheirKind) {
    TMenuItem* plain = Add(L"Add Step");
    TMenuItem* hidden = Add(L"Hidden");
    hidden->SetVisible(false);
    TMenuItem* line = Add(L"-");
    TMenuItem* shortcut = Add(L"Save");
    shortcut->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
    TMenuItem* win = Add(L"Run");
    win->SetShortCut(static_cast<TShortCut>(ShortCut('R', TShiftState{}) | 0x0200));
    TMenuItem* notes = Add(L"Run\\nthe whole script");
    Styler()->GetSeparator()->SetWidth(3);
    BitmapCanvas c(10, 10);
    auto measure = [&](TMenuItem* item) {
        c.Canvas.GetFont()->Assign(Screen->GetMenuFont());
        int w = 0, h = 0;
        item->MeasureItem(&c.Canvas, w, h);
        return TSize(w, h);
    };
    const int icon = Styler()->GetIconBar()->GetSize();
    c.Canvas.GetFont()->Assign(Screen->GetMenuFont());
    const TSize text = TextSize(&c.Canvas, L"Add Step");
    const TSize sc = TextSize(&c.Canvas, L"SaveCtrl+S");
    const TSize winText = TextSize(&c.Canvas, L"RunWin+R");
    const int winPrefix = TextSize(&c.Canvas, L"Win+").cx;
    struct {
        const char* Name;
        TMenuItem* Item;
        int Width, Height;
    } cases[] = {
        {"hidden", hidden, 0, 0},
        {"separator", line, -2, 5},
        {"plain", plain, icon + 15 + text.cx + 7 + 17, -1},
        {"short-cut", shortcut, icon + 15 + sc.cx + 7 + 17, -1},
        {"Win+ short-cut", win, icon + 15 + winText.cx + 7 + winPrefix + 17, -1},
    };
    for (auto& k : cases) {
        TSize s = measure(k.Item);
        EXPECT_EQ(s.cx, k.Width) << k.Name;
        if (k.Height >= 0) {
            EXPECT_EQ(s.cy, k.Height) << k.Name;
        } else {
            // The proposal less 3 plus 2, made even, and at least the text's.
            const int proposal = std::max<int>(text.cy + 6, GetSystemMetrics(SM_CYMENUCHECK) + 4);
            const int even = (proposal - 1) % 2 ? proposal : proposal - 1;
            EXPECT_EQ(s.cy, std::max<int>(even, text.cy + 6)) << k.Name;
        }
    }
    // Note lines add their height; without ShowNotes the caption is one line.
    const int oneLine = measure(plain).cy;
    EXPECT_GT(measure(notes).cy, oneLine);
    Menu->SetShowNotes(false);
    EXPECT_EQ(measure(notes).cy, oneLine);
    EXPECT_EQ(ShortCutText(static_cast<TShortCut>(ShortCut('R', TShiftState{}) | 0x0200), false), L"Win+R");
    const String intl = ShortCutText(ShortCut(VK_F5, TShiftState{ssCtrl}), true);
    EXPECT_GT(intl.size(), 4u);
    EXPECT_EQ(intl.substr(intl.size() - 3), L"+F5");
    EXPECT_EQ(ShortCutText(ShortCut(VK_F5, TShiftState{}), true), L"F5");
}

TEST_F(MenuFixture, ASideBarWidensTheItemsOfTheFirstColumn) {
    TMenuItem* item = Add(L"Add Step");
    BitmapCanvas c(10, 10);
    int w1 = 0, h = 0;
    item->MeasureItem(&c.Canvas, w1, h);
    Styler()->GetSideBar()->SetVisible(true);
    Styler()->GetSideBar()->SetVisibleIn(AdvMenus::viAnyLevel);
    c.Canvas.GetFont()->Assign(Screen->GetMenuFont());
    int w2 = 0;
    item->MeasureItem(&c.Canvas, w2, h);
    EXPECT_EQ(w2 - w1, Styler()->GetSideBar()->GetSize() + Styler()->GetSideBar()->GetSplitterWidth());
}

// ---------------------------------------------------------------------------
// Painting items

struct PaintFixture : MenuFixture {
    // Paints Item through the menu's handler into a 200 x 24 picture.
    void Paint(TMenuItem* Item, TOwnerDrawState State) {
        Pic.Bmp.Fill(clFuchsia);
        Item->AdvancedDrawItem(&Pic.Canvas, TRect(0, 0, 217, 24), State, false);
        GdiFlush();
    }
    int Count(TColor Color) { return Pic.Bmp.Count(Color, TRect(0, 0, 200, 24)); }
    BitmapCanvas Pic{217, 24};
};

TEST_F(PaintFixture, SelectedDisabledCheckedAndDefaultItemsShowTheirStates) {
    TMenuItem* item = Add(L"Add Step");
    // Plain: the icon column starts in its colour, the rest is background,
    // and the 17 pixels the window loses stay untouched.
    Paint(item, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(0, 12), 0x00FFF9F9);
    EXPECT_EQ(Pic.Pixel(150, 12), 0x00FFFAFD);
    EXPECT_EQ(Pic.Pixel(205, 12), clFuchsia);
    // Selected: the box in the selected item's colour and border.
    Paint(item, TOwnerDrawState{odSelected});
    EXPECT_EQ(Pic.Pixel(150, 12), 0x00C2EEFF);
    EXPECT_EQ(Pic.Pixel(0, 0), 0x006F4B4B);
    EXPECT_EQ(Pic.Pixel(199, 23), 0x006F4B4B);
    // Enabled text is in the window text colour, disabled in the shadow.
    Paint(item, TOwnerDrawState{});
    EXPECT_GT(Count(ColorToRGB(clWindowText)), 10);
    item->SetEnabled(false);
    Paint(item, TOwnerDrawState{odDisabled});
    EXPECT_EQ(Count(ColorToRGB(clWindowText)), 0);
    EXPECT_GT(Count(ColorToRGB(clBtnShadow)), 10);
    item->SetEnabled(true);
    // Checked: a box in the icon bar's check colour with the check mark.
    item->SetChecked(true);
    Paint(item, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(1, 1), 0x006F4B4B);      // the box's border
    EXPECT_EQ(Pic.Pixel(5, 5), 0x006FC0FF);      // its fill
    EXPECT_EQ(Pic.Pixel(4 + 6, 4 + 9), clBlack);  // the mark: row 9 runs from column 4 to 8
    EXPECT_EQ(Pic.Pixel(4 + 2, 4 + 9), 0x006FC0FF);
    // A radio item gets the dot instead.
    item->SetRadioItem(true);
    Paint(item, TOwnerDrawState{odSelected});
    EXPECT_EQ(Pic.Pixel(4 + 7, 4 + 7), clBlack);
    EXPECT_EQ(Pic.Pixel(5, 5), 0x003E80FE);  // the selected item's radio colour
    item->SetRadioItem(false);
    item->SetChecked(false);
    // The default item is bold: more ink than the same caption in regular.
    Paint(item, TOwnerDrawState{});
    const int regular = 200 * 24 - Pic.Bmp.Count(0x00FFFAFD, TRect(30, 0, 200, 24));
    item->SetDefault(true);
    Paint(item, TOwnerDrawState{});
    EXPECT_GT(200 * 24 - Pic.Bmp.Count(0x00FFFAFD, TRect(30, 0, 200, 24)), regular);
}

TEST_F(PaintFixture, ADisabledItemTakesItsImageFromTheDisabledImages) {
    auto makeList = [&](TColor Color) {
        auto* list = Create<TImageList>(Menu);
        list->SetWidth(16);
        list->SetHeight(16);
        TBitmap bmp(16, 16);
        bmp.GetCanvas()->GetBrush()->SetColor(Color);
        bmp.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        list->Add(&bmp, nullptr);
        return list;
    };
    TImageList* images = makeList(clRed);
    TImageList* disabled = makeList(clBlue);
    Menu->SetImages(images);
    Menu->SetDisabledImages(disabled);
    TMenuItem* item = Add(L"Add Step");
    item->SetImageIndex(0);
    Paint(item, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(12, 12), clRed);
    item->SetEnabled(false);
    Paint(item, TOwnerDrawState{odDisabled});
    EXPECT_EQ(Pic.Pixel(12, 12), clBlue);  // drawn in the enabled style
    // A checked item with an image gets the check box behind the image.
    item->SetEnabled(true);
    item->SetChecked(true);
    Paint(item, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(12, 12), clRed);
    EXPECT_EQ(Pic.Pixel(2, 2), 0x006FC0FF);
    Free(disabled);
    EXPECT_EQ(Menu->GetDisabledImages(), nullptr);
}

TEST_F(PaintFixture, SeparatorsAndSubMenuArrowsUseTheStylersObjects) {
    TMenuItem* line = Add(L"-");
    Styler()->GetSeparator()->SetColor(clRed);
    Styler()->GetSeparator()->SetWidth(2);
    Paint(line, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(100, 11), clRed);
    EXPECT_EQ(Pic.Pixel(100, 12), clRed);
    EXPECT_EQ(Pic.Pixel(100, 9), 0x00FFFAFD);
    EXPECT_EQ(Pic.Pixel(24 + 1, 11), 0x00FFFAFD);  // the margin
    TMenuItem* sub = Add(L"Units");
    Add(L"All", sub);
    Paint(sub, TOwnerDrawState{});
    // The arrow's tip row: four black pixels ending 5 pixels from the right.
    const int y = (0 + 24 - 5) / 2;
    EXPECT_EQ(Pic.Pixel(200 - 8, y + 3), clBlack);
    EXPECT_EQ(Pic.Pixel(200 - 8 + 3, y + 3), clBlack);
}

TEST_F(MenuFixture, AnItemKeepsItsOwnHandlers) {
    struct THandlers {
        void Measure(TObject*, TCanvas*, int& W, int& H) { W = 77, H = 33; }
        void Draw(TObject*, TCanvas*, const TRect&, bool) { ++Draws; }
        int Draws = 0;
    } own;
    auto* item = Create<TMenuItem>(Menu);
    item->SetCaption(L"Own");
    item->OnMeasureItem = TMenuMeasureItemEvent(&own, &THandlers::Measure);
    item->OnDrawItem = TMenuDrawItemEvent(&own, &THandlers::Draw);
    Menu->GetItems()->Add(item);
    TMenuItem* other = Add(L"Other");
    Menu->Loaded();
    EXPECT_TRUE(item->OnMeasureItem == TMenuMeasureItemEvent(&own, &THandlers::Measure));
    EXPECT_FALSE(item->OnAdvancedDrawItem);
    EXPECT_TRUE(other->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(Menu, &TAdvPopupMenu::AdvancedDrawItem));
    BitmapCanvas c(10, 10);
    int w = 0, h = 0;
    item->MeasureItem(&c.Canvas, w, h);
    EXPECT_EQ(w, 77);
    item->AdvancedDrawItem(&c.Canvas, TRect(0, 0, 10, 10), TOwnerDrawState{}, false);
    EXPECT_EQ(own.Draws, 1);
}

// ---------------------------------------------------------------------------
// Linking stylers

TEST_F(MenuFixture, LinkingAStylerReplacesTheInternalOneAndItsLossBringsANewOne) {
    EXPECT_EQ(Menu->GetMenuStyler(), nullptr);
    EXPECT_NE(Menu->FindComponent(L"InternalMenuStyler"), nullptr);
    EXPECT_EQ(Menu->GetVersion(), L"2.5.4.0");
    Menu->SetMenuStyler(nullptr);  // unchanged: nothing happens
    TCustomAdvMenuStyler* internal = Menu->GetCurrentMenuStyler();
    EXPECT_EQ(Menu->GetCurrentMenuStyler(), internal);
    auto* linked = Create<TAdvMenuStyler>(nullptr);
    Menu->SetMenuStyler(linked);
    EXPECT_EQ(Menu->GetCurrentMenuStyler(), linked);
    EXPECT_EQ(Menu->FindComponent(L"InternalMenuStyler"), nullptr);
    EXPECT_EQ(linked->GetMenu(), Menu);
    EXPECT_EQ(linked->GetIconBar()->GetMenu(), Menu);
    Free(linked);
    EXPECT_EQ(Menu->GetMenuStyler(), nullptr);
    ASSERT_NE(Menu->GetCurrentMenuStyler(), nullptr);
    EXPECT_EQ(Menu->GetCurrentMenuStyler()->GetName(), L"InternalMenuStyler");
    // A menu that goes leaves no reference in the styler it linked.
    auto* styler = Create<TAdvMenuStyler>(nullptr);
    auto* other = Create<TAdvPopupMenu>(nullptr);
    other->SetMenuStyler(styler);
    Free(other);
    EXPECT_EQ(styler->GetMenu(), nullptr);
    EXPECT_EQ(styler->GetSelectedItem()->GetMenu(), nullptr);
    Free(styler);
}

// Counts how often the menu is measured again.
class TCountingMenu : public TAdvPopupMenu {
    T_CLASS(TCountingMenu, TAdvPopupMenu)
public:
    using TAdvPopupMenu::TAdvPopupMenu;
    void UpdateItems() override {
        ++Rebuilds;
        TAdvPopupMenu::UpdateItems();
    }
    int Rebuilds = 0;
};

TEST(MenuStyler, ChangesRebuildOnlyTheLastLinkedMenuAndOnlyWhereTheySay) {
    RegisterToolbarClasses();
    auto* styler = Create<TAdvMenuStyler>(nullptr);
    auto* first = Create<TCountingMenu>(nullptr);
    auto* last = Create<TCountingMenu>(nullptr);
    first->SetMenuStyler(styler);
    last->SetMenuStyler(styler);
    struct {
        const char* Change;
        std::function<void()> Apply;
        int Rebuilds;
    } cases[] = {
        {"RootItem.Color", [&] { styler->GetRootItem()->SetColor(clRed); }, 0},
        {"IconBar.Color", [&] { styler->GetIconBar()->SetColor(clRed); }, 0},
        {"IconBar.CheckColor", [&] { styler->GetIconBar()->SetCheckColor(0, clRed); }, 0},
        {"RootItem.HoverColor", [&] { styler->GetRootItem()->SetHoverColor(clRed); }, 1},
        {"IconBar.Size", [&] { styler->GetIconBar()->SetSize(30); }, 1},
        {"SelectedItem.Font", [&] { styler->GetSelectedItem()->SetFont(styler->GetFont()); }, 1},
        {"SideBar", [&] { styler->SetSideBar(styler->GetSideBar()); }, 1},
        {"AntiAlias", [&] { styler->SetAntiAlias(aaAntiAlias); }, 1},
    };
    for (auto& k : cases) {
        const int before = last->Rebuilds, firstBefore = first->Rebuilds;
        k.Apply();
        EXPECT_EQ(last->Rebuilds - before, k.Rebuilds) << k.Change;
        EXPECT_EQ(first->Rebuilds, firstBefore) << k.Change;
    }
    Free(first);
    Free(last);
    Free(styler);
}

// Menus sharing a styler each keep their link: the styler freed, both fall
// back to an internal styler of their own and still paint; leaving a styler
// clears its menu only where it names the menu that leaves.
TEST(MenuStyler, MenusSharingAStylerEachHearItGoAndLeaveItCleanly) {
    RegisterToolbarClasses();
    auto* styler = Create<TAdvMenuStyler>(nullptr);
    auto* first = Create<TAdvPopupMenu>(nullptr);
    auto* last = Create<TAdvPopupMenu>(nullptr);
    TScopeExit free([&] {
        Free(first);
        Free(last);
    });
    std::vector<TMenuItem*> items;
    for (TAdvPopupMenu* m : {first, last}) {
        auto* item = Create<TMenuItem>(m);
        item->SetCaption(L"Step");
        m->GetItems()->Add(item);
        items.push_back(item);
        m->SetMenuStyler(styler);
    }
    EXPECT_EQ(styler->GetMenu(), last);
    Free(styler);
    for (size_t i = 0; i < 2; ++i) {
        TAdvPopupMenu* m = i == 0 ? first : last;
        SCOPED_TRACE(i);
        EXPECT_EQ(m->GetMenuStyler(), nullptr);
        ASSERT_NE(m->GetCurrentMenuStyler(), nullptr);
        EXPECT_EQ(m->GetCurrentMenuStyler()->GetName(), L"InternalMenuStyler");
        BitmapCanvas pic{217, 24};
        pic.Bmp.Fill(clFuchsia);
        items[i]->AdvancedDrawItem(&pic.Canvas, TRect(0, 0, 217, 24), TOwnerDrawState{}, false);
        GdiFlush();
        EXPECT_EQ(pic.Pixel(150, 12), 0x00FFFAFD);
    }
    // Linked again; the first leaving does not unname the last.
    auto* again = Create<TAdvMenuStyler>(nullptr);
    TScopeExit freeAgain([&] { Free(again); });
    first->SetMenuStyler(again);
    last->SetMenuStyler(again);
    first->SetMenuStyler(nullptr);
    EXPECT_EQ(again->GetMenu(), last);
    last->SetMenuStyler(nullptr);
    EXPECT_EQ(again->GetMenu(), nullptr);
    // The last linked, switched to another styler, leaves the first's name out.
    auto* other = Create<TAdvMenuStyler>(nullptr);
    TScopeExit freeOther([&] { Free(other); });
    first->SetMenuStyler(again);
    first->SetMenuStyler(other);
    EXPECT_EQ(again->GetMenu(), nullptr);
    EXPECT_EQ(other->GetMenu(), first);
}

// A menu's styler moved or let go, then one side freed: on the faulting heap
// a menu or styler that kept a pointer to the freed one stops the test at
// its first use (the menu draws an item through its current styler, the
// styler's change rebuilds the menu it names).
TEST(MenuStyler, WhatAMenuAndItsStylerHoldOfEachOtherIsForgottenWhenOneGoes) {
    RegisterToolbarClasses();
    struct Row {
        const char* Name;
        std::function<void(TAdvPopupMenu* M, TAdvPopupMenu* N)> Run;
    };
    auto newStyler = [] { return Create<TAdvMenuStyler>(nullptr); };
    const Row rows[] = {
        {"replaced, the old styler freed, then the new one",
         [&](TAdvPopupMenu* M, TAdvPopupMenu*) {
             TAdvMenuStyler* first = newStyler();
             TAdvMenuStyler* second = newStyler();
             M->SetMenuStyler(first);
             M->SetMenuStyler(second);
             Free(first);
             EXPECT_EQ(M->GetMenuStyler(), second);
             Free(second);
             EXPECT_EQ(M->GetMenuStyler(), nullptr);
         }},
        {"shared by two menus, let go by the first, then freed",
         [&](TAdvPopupMenu* M, TAdvPopupMenu* N) {
             TAdvMenuStyler* styler = newStyler();
             M->SetMenuStyler(styler);
             N->SetMenuStyler(styler);
             M->SetMenuStyler(nullptr);
             Free(styler);
             EXPECT_EQ(N->GetMenuStyler(), nullptr);
         }},
        {"let go, then the menu freed before a change of the styler",
         [&](TAdvPopupMenu* M, TAdvPopupMenu*) {
             TAdvMenuStyler* styler = newStyler();
             M->SetMenuStyler(styler);
             M->SetMenuStyler(nullptr);
             Free(M);
             EXPECT_EQ(styler->GetMenu(), nullptr);
             styler->GetRootItem()->SetHoverColor(clRed);
             Free(styler);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting(row.Name);
        auto* m = Create<TAdvPopupMenu>(nullptr);
        auto* n = Create<TAdvPopupMenu>(nullptr);
        TFreeGuard mGone(m);
        TMenuItem* item = Create<TMenuItem>(n);
        item->SetCaption(L"Step");
        n->GetItems()->Add(item);
        row.Run(m, n);
        ASSERT_NE(n->GetCurrentMenuStyler(), nullptr);
        BitmapCanvas pic{120, 24};
        item->AdvancedDrawItem(&pic.Canvas, TRect(0, 0, 120, 24), TOwnerDrawState{}, false);
        if (!mGone.Freed()) {
            ASSERT_NE(m->GetCurrentMenuStyler(), nullptr);
            Free(m);
        }
        Free(n);
    }
}

TEST(MenuAnimation, IsSwitchedOffWhileMenusExist) {
    RegisterToolbarClasses();
    auto* menu = Create<TAdvPopupMenu>(nullptr);
    BOOL on = TRUE;
    SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &on, 0);
    EXPECT_FALSE(on);
    Free(menu);
}

// ---------------------------------------------------------------------------
// The main menu

TEST(AdvMainMenu, BarItemsMeasureByTheirTextAndPaintTheirStatesUnlessUpdating) {
    RegisterToolbarClasses();
    auto* menu = Create<TAdvMainMenu>(nullptr);
    auto* file = Create<TMenuItem>(menu);
    file->SetCaption(L"File");
    menu->GetItems()->Add(file);
    auto* open = Create<TMenuItem>(menu);
    open->SetCaption(L"Open");
    file->Add(open);
    EXPECT_TRUE(file->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(menu, &TAdvMainMenu::AdvancedDrawItem));
    EXPECT_TRUE(open->OnMeasureItem == TMenuMeasureItemEvent(menu, &TAdvMainMenu::ExpandItemWidth));
    BitmapCanvas c(80, 30);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    const TSize text = TextSize(&c.Canvas, L"File");
    int w = 0, h = 0;
    file->MeasureItem(&c.Canvas, w, h);
    EXPECT_EQ(w, text.cx);
    EXPECT_EQ(h, std::max<int>(ncm.iMenuHeight, text.cy + 6));
    // Selected and hot bar items: the root item's boxes.
    c.Bmp.Fill(clFuchsia);
    file->AdvancedDrawItem(&c.Canvas, TRect(0, 0, 60, 20), TOwnerDrawState{odSelected}, true);
    EXPECT_EQ(c.Pixel(0, 0), 0x00947C7C);
    EXPECT_EQ(c.Pixel(2, 1), 0x00F1E6E6);  // one row into F2E8E8 -> CDB8B9 over 20 rows
    file->AdvancedDrawItem(&c.Canvas, TRect(0, 0, 60, 20), TOwnerDrawState{odHotLight}, true);
    EXPECT_EQ(c.Pixel(0, 0), 0x006F4B4B);
    EXPECT_EQ(c.Pixel(2, 1), 0x00CDF5FF);  // one row into CFF6FF -> 9DD8FF
    // Inside an update bracket nothing is drawn.
    c.Bmp.Fill(clFuchsia);
    menu->BeginUpdate();
    EXPECT_TRUE(menu->GetMenuUpdating());
    file->AdvancedDrawItem(&c.Canvas, TRect(0, 0, 60, 20), TOwnerDrawState{odSelected}, true);
    EXPECT_EQ(c.Bmp.Count(clFuchsia, TRect(0, 0, 80, 30)), 80 * 30);
    menu->EndUpdate();
    EXPECT_FALSE(menu->GetMenuUpdating());
    file->AdvancedDrawItem(&c.Canvas, TRect(0, 0, 60, 20), TOwnerDrawState{odSelected}, true);
    EXPECT_EQ(c.Pixel(0, 0), 0x00947C7C);
    EXPECT_EQ(menu->GetVersion(), L"2.5.4.0");
    EXPECT_NE(dynamic_cast<TAdvMenuStyler*>(menu->GetCurrentMenuStyler()), nullptr);
    Free(menu);
}

class TMdiChild : public TForm {
    T_CLASS(TMdiChild, TForm)
public:
    explicit TMdiChild(TComponent* AOwner) : TForm(AOwner, 0) { SetFormStyle(fsMDIChild); }
};

TEST(AdvMainMenu, KeepsTheMdiWindowListInCaptionOrder) {
    RegisterToolbarClasses();
    TForm* saved = Application->GetMainForm();
    auto* main = new TForm(nullptr, 0);
    main->SetFormStyle(fsMDIForm);
    auto* menu = Create<TAdvMainMenu>(main);
    auto* window = Create<TMenuItem>(main);
    window->SetCaption(L"&Window");
    menu->GetItems()->Add(window);
    main->SetMenu(menu);
    main->SetWindowMenu(window);
    main->SetBounds(40, 40, 500, 400);
    Application->SetMainForm(main);
    main->Show();
    auto* beta = Create<TMdiChild>(main);
    beta->SetCaption(L"Beta");
    auto* alpha = Create<TMdiChild>(main);
    alpha->SetCaption(L"Alpha");
    menu->Refresh();
    HWND client = main->GetClientHandle();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(menu->GetHookedMDIClient(), client);
    for (int round = 0; round < 2; ++round) {
        SendMessageW(client, WM_MDIREFRESHMENU, 0, 0);
        ASSERT_EQ(window->GetCount(), 3) << round;
        EXPECT_EQ(window->GetItem(0)->GetCaption(), L"-");
        EXPECT_EQ(window->GetItem(0)->GetShortCut(), 0xABCD);
        EXPECT_EQ(window->GetItem(1)->GetCaption(), L"1 Alpha");
        EXPECT_EQ(window->GetItem(2)->GetCaption(), L"2 Beta");
        EXPECT_TRUE(window->GetItem(1)->GetRadioItem());
        EXPECT_EQ(window->GetItem(1)->GetGroupIndex(), 205);
    }
    TForm* active = main->GetActiveMDIChild();
    ASSERT_NE(active, nullptr);
    const int activeEntry = active == alpha ? 1 : 2;
    EXPECT_TRUE(window->GetItem(activeEntry)->GetChecked());
    EXPECT_FALSE(window->GetItem(3 - activeEntry)->GetChecked());
    // Clicking the other entry activates its child.
    window->GetItem(3 - activeEntry)->Click();
    EXPECT_NE(main->GetActiveMDIChild(), active);
    Application->SetMainForm(saved);
    Free(main);
}

// A full-size menu-bar toolbar shows a maximized child's buttons through its
// own hook on the form; another hook on the form keeps working, and the
// toolbar's hook leaves with the toolbar while the form stays.
struct FormWatcher {
    TWindowHook Hook;
    int Moves = 0;
    void Proc(TMessage& Message) {
        if (Message.Msg == WM_WINDOWPOSCHANGED) ++Moves;
        Hook.CallPrevious(Message);
    }
};

TEST(AdvMainMenu, MenuBarShowsAMaximizedChildsButtonsAndUnhooksWhenFreed) {
    RegisterToolbarClasses();
    TForm* saved = Application->GetMainForm();
    auto* main = new TForm(nullptr, 0);
    TScopeExit done([&] {
        Application->SetMainForm(saved);
        Free(main);
    });
    main->SetFormStyle(fsMDIForm);
    main->SetBounds(40, 40, 500, 400);
    Application->SetMainForm(main);
    main->Show();
    FormWatcher watcher;
    watcher.Hook.Install(main->GetHandle(), TWndMethod(&watcher, &FormWatcher::Proc));
    auto* menu = Create<TMainMenu>(main);
    auto* file = Create<TMenuItem>(menu);
    file->SetCaption(L"File");
    menu->GetItems()->Add(file);
    auto* panel = Create<TAdvDockPanel>(main);
    panel->SetParent(main);
    auto* bar = Create<TAdvToolBar>(main);
    bar->SetParent(panel);
    bar->SetMenu(menu);
    // Without FullSize the setting stays off.
    bar->SetAutoMDIButtons(true);
    EXPECT_FALSE(bar->GetAutoMDIButtons());
    bar->SetFullSize(true);
    bar->SetAutoMDIButtons(true);
    ASSERT_GT(bar->GetWidth(), 300);
    ASSERT_TRUE(bar->GetAutoMDIButtons());
    EXPECT_TRUE(bar->MDIHookInstalled());

    auto* child = Create<TMdiChild>(main);
    child->SetCaption(L"Doc");
    child->SetWindowState(wsMaximized);
    RenderControl(bar, clFuchsia);
    ASSERT_TRUE(bar->GetMDIButtonsVisible());
    TRect close = bar->GetMDICloseButtonRect(), max = bar->GetMDIMaxButtonRect(), min = bar->GetMDIMinButtonRect();
    EXPECT_EQ(close.Right - close.Left, 18);
    EXPECT_EQ(close.Left, bar->GetWidth() - 21);
    EXPECT_EQ(max.Right, close.Left - 1);
    EXPECT_EQ(min.Right, max.Left - 1);
    // The close cross is drawn in black from its lower left corner.
    auto bmp = RenderControl(bar, clFuchsia);
    int a = close.Left + 5, b = close.Top + 5;
    EXPECT_EQ(bmp->Pixel(a, b + 7), clBlack);
    // The pointer over a button gives it the hot look's frame; leaving ends it.
    TColor hotBorder = bar->GetCurrentToolBarStyler()->GetButtonAppearance()->GetBorderHotColor();
    ASSERT_NE(hotBorder, clNone);
    SendMouse(bar, WM_MOUSEMOVE, close.Left + 9, close.Top + 9, 0);
    EXPECT_EQ(RenderControl(bar, clFuchsia)->Pixel(close.Left, close.Top), hotBorder);
    bar->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_NE(RenderControl(bar, clFuchsia)->Pixel(close.Left, close.Top), hotBorder);

    // Restore on release over the middle button; then minimizing is not
    // offered while the child is not maximized.
    int mx = (max.Left + max.Right) / 2, my = (max.Top + max.Bottom) / 2;
    ASSERT_TRUE(bar->PtInMDIMaxButton(TPoint(mx, my)));
    SendMouse(bar, WM_LBUTTONDOWN, mx, my, MK_LBUTTON);
    SendMouse(bar, WM_LBUTTONUP, mx, my, 0);
    EXPECT_EQ(child->GetWindowState(), wsNormal);
    RenderControl(bar, clFuchsia);
    EXPECT_FALSE(bar->GetMDIButtonsVisible());

    // Both hooks see the form move; freeing the toolbar takes its hook out
    // and the form goes on.
    int before = watcher.Moves;
    main->SetBounds(50, 50, 500, 400);
    EXPECT_GT(watcher.Moves, before);
    delete bar;
    main->SetBounds(60, 60, 500, 400);
    EXPECT_GT(watcher.Moves, before + 1);
    watcher.Hook.Remove();
}

// ---------------------------------------------------------------------------
// Real pop-up menus

// Runs Steps one by one inside the menu loop of the next tracked menu, from
// a timer of the test, then cancels the menu.
struct MenuLoopProbe {
    static inline std::vector<std::function<void()>> Steps;
    static inline size_t Next = 0;
    static inline bool Ran = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND w = FindWindowW(L"#32768", nullptr);
        if (w && IsWindowVisible(w) && Next < Steps.size()) {
            Ran = true;
            Steps[Next++]();
            if (Next < Steps.size()) return;
        }
        EndMenu();
    }
    explicit MenuLoopProbe(std::vector<std::function<void()>> S) {
        Steps = std::move(S);
        Next = 0;
        Ran = false;
        Id = SetTimer(nullptr, 0, 200, &MenuLoopProbe::Tick);
    }
    ~MenuLoopProbe() { KillTimer(nullptr, Id); }
    UINT_PTR Id;
};

TEST_F(MenuFixture, AnEmptyMenuPopsUpWithoutOnClose) {
    int closes = 0;
    struct TCloseCounter {
        int* N;
        void Closed(TObject*) { ++*N; }
    } counter;
    counter.N = &closes;
    Menu->OnClose = TNotifyEvent(&counter, &TCloseCounter::Closed);
    MenuLoopProbe probe({});
    Menu->Popup(100, 100);
    EXPECT_EQ(closes, 0);
}

TEST_F(MenuFixture, AnOpenMenuIsFramedInTheStylersColoursAndClosesWithOnClose) {
    ShownForm form(200, 120, 500, 300);
    Styler()->GetSideBar()->SetVisible(true);
    Styler()->GetSideBar()->SetCaption(L"Steps");
    Styler()->GetSideBar()->SetVisibleIn(AdvMenus::viFirstLevel);
    Styler()->GetSideBar()->GetBackground()->SetColor(0x00A05020);
    Styler()->GetSideBar()->GetBackground()->SetColorTo(0x00603010);
    Add(L"Add Step");
    TMenuItem* checked = Add(L"Show Units");
    checked->SetChecked(true);
    TMenuItem* disabled = Add(L"Delete Step");
    disabled->SetEnabled(false);
    disabled->SetShortCut(ShortCut(VK_DELETE, TShiftState{}));
    Add(L"-");
    TMenuItem* sub = Add(L"Actions");
    Add(L"Set Value", sub);
    Add(L"Get Value", sub);
    int closes = 0;
    struct TCloseCounter {
        int* N;
        void Closed(TObject*) { ++*N; }
    } counter;
    counter.N = &closes;
    Menu->OnClose = TNotifyEvent(&counter, &TCloseCounter::Closed);
    HWND shown = nullptr;
    bool hadRegion = false;
    TColor border = clNone, sideBar = clNone, selected = clNone;
    auto select = [&] {
        // Select the first item so the picture shows a selection box.
        shown = FindWindowW(L"#32768", nullptr);
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
    };
    MenuLoopProbe probe({select, [&] {
        UpdateWindow(shown);
        RECT wr;
        GetWindowRect(shown, &wr);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        hadRegion = GetWindowRgn(shown, rgn) != ERROR;
        DeleteObject(rgn);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        MemoryBitmap shot(w + 40, h + 40);
        HDC screen = GetDC(nullptr);
        BitBlt(shot.DC(), 0, 0, w + 40, h + 40, screen, wr.left - 20, wr.top - 20, SRCCOPY);
        ReleaseDC(nullptr, screen);
        String dir = BuildFolder() + L"\\screenshots";
        CreateDirectoryW(dir.c_str(), nullptr);
        shot.SavePng(dir + L"\\Menus.png");
        border = shot.Pixel(20 + 1, 20 + h / 2);
        sideBar = shot.Pixel(20 + 6, 20 + h - 8);
        selected = shot.Pixel(20 + w / 2 - 10, 20 + 6);
    }});
    Menu->Popup(520, 320);
    EXPECT_TRUE(MenuLoopProbe::Ran);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(hadRegion);
    EXPECT_EQ(border, 0x007C7C94);
    EXPECT_NE(sideBar, clNone);
    EXPECT_NE(sideBar, 0x00FFFAFD);
    (void)selected;
    // Closed: the window lost its region and hook.
    if (shown && IsWindow(shown)) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetWindowRgn(shown, rgn), ERROR);
        DeleteObject(rgn);
    }
}

// Before it opens, the menu measures its first item: the item's own
// OnMeasureItem frees the menu, or the form with it. The menu must not open
// then (should it, the probe closes it).
TEST(AdvPopupMenu, FreedByItsFirstItemsOnMeasureItemBeforeItOpens) {
    RegisterToolbarClasses();
    struct TMeasureFreer : TVictimFreer {
        void Measure(TObject*, TCanvas*, int&, int&) { Free(); }
    };
    for (bool form : {false, true}) {
        const char* label = form ? "the form freed" : "the menu freed";
        SCOPED_TRACE(label);
        TFaultingHeapScope faulting(label);
        TForm* f = CreateNew<TForm>(nullptr);
        f->SetBounds(300, 160, 400, 300);
        f->Show();
        auto* menu = Create<TAdvPopupMenu>(f);
        for (const wchar_t* caption : {L"Add Step", L"Delete Step"}) {
            auto* item = Create<TMenuItem>(f);
            item->SetCaption(caption);
            menu->GetItems()->Add(item);
        }
        PumpPending();
        TMeasureFreer freer;
        freer.Victim = form ? static_cast<TComponent*>(f) : menu;
        TFreeGuard formAlive(f), victimAlive(freer.Victim);
        menu->GetItems()->GetItem(0)->OnMeasureItem = TMenuMeasureItemEvent(&freer, &TMeasureFreer::Measure);
        {
            MenuLoopProbe probe({});
            menu->Popup(200, 200);
        }
        EXPECT_EQ(1, freer.Calls);
        EXPECT_TRUE(victimAlive.Freed());
        EXPECT_FALSE(MenuLoopProbe::Ran);
        if (!formAlive.Freed()) delete f;
        PumpPending();
    }
}

TEST_F(MenuFixture, PopupMakesRoomForTheNarrowedWindowByAlignment) {
    Add(L"Add Step");
    const int desktop = Screen->GetDesktopWidth();
    struct {
        TPopupAlignment Alignment;
        int X, Expected;
    } cases[] = {
        {paLeft, 100, 100},               // room enough: kept
        {paLeft, desktop - 5, desktop - 1},   // near the right edge: +17, then held inside
        {paRight, 5, 5},                  // too close to the left edge: kept
        {paRight, 400, 417},
        {paCenter, 300, 308},
    };
    for (auto& k : cases) {
        Menu->SetAlignment(k.Alignment);
        MenuLoopProbe probe({[] {}});
        Menu->Popup(k.X, 200);
        EXPECT_EQ(Menu->GetPopupPoint().X, k.Expected) << k.Alignment << " " << k.X;
    }
}

TEST_F(PaintFixture, TheFirstVisibleItemPaintsTheSideBar) {
    Styler()->GetSideBar()->SetVisible(true);
    Styler()->GetSideBar()->SetVisibleIn(AdvMenus::viFirstLevel);
    Styler()->GetSideBar()->GetBackground()->SetColor(clNavy);
    Styler()->GetSideBar()->GetBackground()->SetColorTo(clNone);
    Styler()->GetSideBar()->SetBorderColor(clNone);
    TMenuItem* first = Add(L"Add Step");
    TMenuItem* second = Add(L"Delete Step");
    const int bar = Styler()->GetSideBar()->GetSize();
    Paint(first, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(5, 12), clNavy);
    EXPECT_EQ(Pic.Pixel(bar, 12), clGray);  // the splitter at the bar's right edge
    EXPECT_EQ(Pic.Pixel(bar + 1, 12), 0x00FFF9F9);  // the icon column starts after it
    // Other items leave the bar's place to the first one.
    Paint(second, TOwnerDrawState{});
    EXPECT_EQ(Pic.Pixel(5, 12), clFuchsia);
    EXPECT_EQ(Pic.Pixel(bar + 1, 12), 0x00FFF9F9);
}

TEST_F(MenuFixture, TheSideBarCaptionReadsUpwardsFromAboveTheBottom) {
    TSideBar* side = Styler()->GetSideBar();
    side->SetVisible(true);
    side->SetVisibleIn(AdvMenus::viFirstLevel);
    side->GetBackground()->SetColor(clNavy);
    side->GetBackground()->SetColorTo(clNone);
    side->SetCaption(L"Cuebench");
    TMenuItem* first = Add(L"Add Step");
    BitmapCanvas c(200, 200);
    DrawMenuItem(first, &c.Canvas, TRect(0, 0, 200, 200), true, TOwnerDrawState{});
    GdiFlush();
    const TRect bottom(0, 200 - 6, side->GetSize(), 200);
    EXPECT_EQ(c.Bmp.Count(clWhite, bottom), 0);
    EXPECT_GT(c.Bmp.Count(clWhite, TRect(0, 100, side->GetSize(), 194)), 20);
    EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, side->GetSize(), 60)), 0);  // it starts at the bottom
}

TEST(MenuStreaming, AStylerAndAMenuReadFromADescription) {
    RegisterToolbarClasses();
    RegisterComponentClass<TMenuItem>();
    const wchar_t* text =
        L"object MenuHost: TForm\n"
        L"  object Styler: TAdvMenuStyler\n"
        L"    SelectedItem.Color = clRed\n"
        L"    SelectedItem.CheckColorTo = clBlue\n"
        L"    RootItem.HoverColorMirror = clLime\n"
        L"    Separator.Width = 3\n"
        L"    IconBar.Size = 30\n"
        L"    SideBar.Visible = True\n"
        L"    SideBar.Caption = 'Cuebench'\n"
        L"    AntiAlias = aaClearType\n"
        L"  end\n"
        L"  object StepPopupMenu: TAdvPopupMenu\n"
        L"    MenuStyler = Styler\n"
        L"    ShowNotes = False\n"
        L"    Version = '9.9'\n"
        L"    object AddItem: TMenuItem\n"
        L"      Caption = 'Add Step'\n"
        L"    end\n"
        L"  end\n"
        L"end\n";
    auto* form = Create<TForm>(nullptr, 0);
    ReadComponentText(text, form);
    auto* styler = dynamic_cast<TAdvMenuStyler*>(form->FindComponent(L"Styler"));
    auto* menu = dynamic_cast<TAdvPopupMenu*>(form->FindComponent(L"StepPopupMenu"));
    ASSERT_NE(styler, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(styler->GetSelectedItem()->GetColor(), clRed);
    EXPECT_EQ(styler->GetSelectedItem()->GetCheckColor(1), clBlue);
    EXPECT_EQ(styler->GetRootItem()->GetHoverColor(2), clLime);
    EXPECT_EQ(styler->GetSeparator()->GetWidth(), 3);
    EXPECT_EQ(styler->GetIconBar()->GetSize(), 30);
    EXPECT_TRUE(styler->GetSideBar()->GetVisible());
    EXPECT_EQ(styler->GetAntiAlias(), aaClearType);
    EXPECT_EQ(menu->GetCurrentMenuStyler(), styler);
    EXPECT_EQ(styler->GetMenu(), menu);
    EXPECT_FALSE(menu->GetShowNotes());
    EXPECT_EQ(menu->GetVersion(), L"2.5.4.0");
    EXPECT_TRUE(menu->GetOwnerDraw());
    // Linked while loading: the internal styler went in Loaded.
    EXPECT_EQ(menu->FindComponent(L"InternalMenuStyler"), nullptr);
    TMenuItem* item = menu->GetItems()->GetItem(0);
    EXPECT_TRUE(item->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(menu, &TAdvPopupMenu::AdvancedDrawItem));
    Free(form);
}

TEST(AdvMainMenu, TheFirstDropDownOpensAgainstItsBarItemInTheStylersFrame) {
    RegisterToolbarClasses();
    ShownForm form(300, 150, 500, 300);
    auto* menu = Create<TAdvMainMenu>(form.Form);
    auto* file = Create<TMenuItem>(form.Form);
    file->SetCaption(L"&File");
    menu->GetItems()->Add(file);
    for (const wchar_t* caption : {L"Open", L"Save"}) {
        auto* item = Create<TMenuItem>(form.Form);
        item->SetCaption(caption);
        file->Add(item);
    }
    form->SetMenu(menu);
    form.Raise();
    PumpPending();
    HWND frame = form->GetHandle();
    RECT bar{};
    ASSERT_TRUE(GetMenuItemRect(frame, GetMenu(frame), 0, &bar));
    RECT dropDown{};
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    int region = ERROR;
    MenuLoopProbe probe({[] {}, [&] {
        HWND w = FindWindowW(L"#32768", nullptr);
        GetWindowRect(w, &dropDown);
        region = GetWindowRgn(w, rgn);
    }});
    // The keyboard opens the bar's first menu.
    PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
    PostMessageW(frame, WM_KEYDOWN, VK_DOWN, 0);
    PumpAppUntil([&] { return MenuLoopProbe::Next >= 2; }, 4000);
    DeleteObject(rgn);
    ASSERT_TRUE(MenuLoopProbe::Ran);
    EXPECT_NE(region, ERROR);
    // One pixel left and two up from where the system put it, below the item.
    EXPECT_EQ(dropDown.left, bar.left - 1);
    EXPECT_EQ(dropDown.top, bar.bottom - 2);
}

// ---------------------------------------------------------------------------
// A toolbar as the form's menu bar

TMainMenu* NewMainMenu(TComponent* Owner, std::initializer_list<const wchar_t*> Captions) {
    auto* menu = Create<TMainMenu>(Owner);
    for (const wchar_t* caption : Captions) {
        auto* item = Create<TMenuItem>(menu);
        item->SetCaption(caption);
        menu->GetItems()->Add(item);
    }
    return menu;
}

// The menu buttons among the toolbar's children (listed or not yet, while
// it loads), in child order.
std::vector<TAdvToolBarMenuButton*> MenuButtons(TAdvCustomToolBar* Bar) {
    std::vector<TAdvToolBarMenuButton*> r;
    for (int i = 0; i < Bar->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(Bar->GetControl(i))) r.push_back(b);
    return r;
}

std::vector<String> ButtonCaptions(TAdvCustomToolBar* Bar) {
    std::vector<String> r;
    for (TAdvToolBarMenuButton* b : MenuButtons(Bar)) r.push_back(b->GetCaption());
    return r;
}

TAdvToolBarMenuButton* FirstMenuButton(TAdvCustomToolBar* Bar) {
    auto buttons = MenuButtons(Bar);
    return buttons.empty() ? nullptr : buttons.front();
}

// A key typed into a control of the form reaches the menu bar through the
// form's shortcut dispatch, even with the bar inside a panel.
TEST(MenuBar, AShortcutTypedIntoTheFormRunsTheMenuBarsItem) {
    RegisterToolbarClasses();
    ShownForm form(400, 150);
    auto* holder = Create<TPanel>(form.Form);
    holder->SetParent(form.Form);
    holder->SetBounds(0, 0, 400, 40);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(holder);
    TMainMenu* menu = NewMainMenu(form.Form, {L"&File"});
    struct Counter {
        int Saves = 0;
        void Save(TObject*) { ++Saves; }
    } counter;
    auto* save = Create<TMenuItem>(menu);
    save->SetCaption(L"Save");
    save->SetShortCut(ShortCut(VK_F8, TShiftState()));
    save->OnClick = TNotifyEvent(&counter, &Counter::Save);
    menu->GetItems()->GetItem(0)->Add(save);
    bar->SetMenu(menu);
    auto* edit = Create<TEdit>(form.Form);
    edit->SetParent(form.Form);
    edit->SetBounds(10, 60, 100, 22);
    form.Raise();
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == edit->GetHandle(); }, 2000));
    PressKey(VK_F9);  // nobody's shortcut
    PressKey(VK_F8);
    EXPECT_TRUE(PumpAppUntil([&] { return counter.Saves > 0; }, 2000));
    EXPECT_EQ(counter.Saves, 1);
    // Without its menu the toolbar takes no shortcut for the form.
    bar->SetMenu(nullptr);
    PressKey(VK_F8);
    EXPECT_EQ(counter.Saves, 1);
}

// Runs Steps one by one, from a timer of the test, while Bar is in its
// keyboard menu loop; a loop the steps did not end is ended (Forced) so
// that a fault fails the test instead of hanging it.
struct BarLoopProbe {
    static inline TAdvCustomToolBar* Bar = nullptr;
    static inline std::vector<std::function<void()>> Steps;
    static inline size_t Next = 0;
    static inline int Extra = 0;
    static inline bool Forced = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!Bar || !Bar->GetInMenuLoop()) return;
        if (Next < Steps.size()) {
            Steps[Next++]();
        } else if (++Extra > 20) {
            Forced = true;
            Bar->CancelMenu();
        }
    }
    BarLoopProbe(TAdvCustomToolBar* B, std::vector<std::function<void()>> S) {
        Bar = B;
        Steps = std::move(S);
        Next = 0;
        Extra = 0;
        Forced = false;
        Id = SetTimer(nullptr, 0, 100, &BarLoopProbe::Tick);
    }
    ~BarLoopProbe() {
        KillTimer(nullptr, Id);
        Bar = nullptr;
    }
    UINT_PTR Id;
};

// The keyboard menu typed into a control of the form reaches the toolbar
// that stands in for its menu bar: F10 starts the menu mode on the first
// button, and the keys typed then are the menu bar's (Left wraps to the
// last, Esc ends it); Alt+letter drops down the button with that
// accelerator.
TEST(MenuBar, KeysTypedIntoTheFormDriveTheMenuBar) {
    RegisterToolbarClasses();
    ShownForm form(400, 150);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(form.Form);
    TMainMenu* menu = NewMainMenu(form.Form, {L"&File", L"&Edit"});
    for (int i = 0; i < 2; ++i) {
        auto* sub = Create<TMenuItem>(menu);
        sub->SetCaption(i == 0 ? L"Open" : L"Paste");
        menu->GetItems()->GetItem(i)->Add(sub);
    }
    bar->SetMenu(menu);
    EXPECT_TRUE(bar->ControlStyle.Contains(csMenuEvents));
    auto* edit = Create<TEdit>(form.Form);
    edit->SetParent(form.Form);
    edit->SetBounds(10, 60, 100, 22);
    form.Raise();
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == edit->GetHandle(); }, 2000));

    std::vector<String> hot;
    auto recordAndPost = [&](WPARAM key) {
        return [&, key] {
            hot.push_back(bar->GetHotButton() ? bar->GetHotButton()->GetCaption() : L"");
            // Typed into the focused control; the menu mode takes it.
            PostMessageW(edit->GetHandle(), WM_KEYDOWN, key, 1);
        };
    };
    {
        BarLoopProbe probe(bar, {recordAndPost(VK_LEFT), recordAndPost(VK_ESCAPE)});
        PostMessageW(edit->GetHandle(), WM_SYSKEYDOWN, VK_F10, 1);
        PostMessageW(edit->GetHandle(), WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0000001u));
        EXPECT_TRUE(PumpAppUntil([&] { return BarLoopProbe::Next == 2 && !bar->GetInMenuLoop(); }, 4000));
        EXPECT_FALSE(BarLoopProbe::Forced);
    }
    EXPECT_EQ(hot, (std::vector<String>{L"&File", L"&Edit"}));
    EXPECT_EQ(bar->GetHotButton(), nullptr);

    std::vector<String> dropped;
    {
        MenuLoopProbe probe({[&] {
            if (TAdvPopupMenu* m = bar->GetActiveMenu())
                for (int i = 0; i < m->GetItems()->GetCount(); ++i) dropped.push_back(m->GetItems()->GetItem(i)->GetCaption());
        }});
        PressKey('E', true);
        EXPECT_TRUE(PumpAppUntil([&] { return MenuLoopProbe::Ran && !bar->GetMenuDropped(); }, 4000));
    }
    EXPECT_EQ(dropped, (std::vector<String>{L"Paste"}));
}

// The toolbar's MDI window list joins the form's window menu only while
// that menu is dropped down from the bar; an entry is removed by its caption
// in any letter case together with its form, and a freed form leaves it.
TEST(MenuBar, TheMdiWindowListJoinsTheWindowMenuWhileItIsDroppedDown) {
    RegisterToolbarClasses();
    ShownForm form(400, 150);
    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(form.Form);
    TMainMenu* menu = NewMainMenu(form.Form, {L"&File", L"&Window"});
    TMenuItem* window = menu->GetItems()->GetItem(1);
    for (TMenuItem* parent : {menu->GetItems()->GetItem(0), window}) {
        auto* sub = Create<TMenuItem>(menu);
        sub->SetCaption(parent == window ? L"Tile" : L"Open");
        parent->Add(sub);
    }
    auto* alpha = new TForm(nullptr, 0);
    alpha->SetCaption(L"Alpha");
    auto* beta = new TForm(nullptr, 0);
    beta->SetCaption(L"Beta");
    // Without a window menu on the form there is no list.
    bar->SetMenu(menu);
    bar->AddMDIChildMenu(alpha, L"");
    EXPECT_EQ(bar->GetMDIChildMenuCount(), 0);
    form->SetWindowMenu(window);
    bar->AddMDIChildMenu(nullptr, L"None");
    bar->AddMDIChildMenu(alpha, L"");
    bar->AddMDIChildMenu(beta, L"Beta Notes");
    EXPECT_EQ(bar->GetMDIChildMenuCount(), 2);

    auto dropped = [&](TAdvToolBarMenuButton* button) {
        std::vector<String> captions;
        MenuLoopProbe probe({[&] {
            if (TAdvPopupMenu* m = bar->GetActiveMenu())
                for (int i = 0; i < m->GetItems()->GetCount(); ++i) captions.push_back(m->GetItems()->GetItem(i)->GetCaption());
        }});
        bar->TrackButtonMenu(button);
        PumpAppUntil([&] { return !bar->GetMenuDropped() && !bar->GetActiveMenu(); }, 3000);
        return captions;
    };
    using V = std::vector<String>;
    EXPECT_EQ(dropped(MenuButtons(bar)[0]), (V{L"Open"}));
    EXPECT_EQ(dropped(MenuButtons(bar)[1]), (V{L"Tile", L"Alpha", L"Beta Notes"}));
    ASSERT_EQ(window->GetCount(), 1);
    EXPECT_EQ(window->GetItem(0)->GetCaption(), L"Tile");

    bar->RemoveMDIChildMenu(beta, L"alpha");
    EXPECT_EQ(bar->GetMDIChildMenuCount(), 2);
    bar->RemoveMDIChildMenu(alpha, L"ALPHA");
    EXPECT_EQ(bar->GetMDIChildMenuCount(), 1);
    Free(beta);
    EXPECT_EQ(bar->GetMDIChildMenuCount(), 0);
    Free(alpha);
    form->SetWindowMenu(nullptr);
}

// Loading ends with the menu buttons taking the menu as it is then: a
// renamed item reaches its button, a new item rebuilds the bar.
TEST(MenuBar, LoadedRefreshesTheMenuButtonsFromTheMenu) {
    RegisterToolbarClasses();
    using V = std::vector<String>;
    struct Case {
        bool addItem;
        V captions;
        bool sameFirstButton;
    };
    const Case cases[] = {
        {false, V{L"Project", L"Edit"}, true},
        {true, V{L"Project", L"Edit", L"Run"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addItem);
        ShownForm form(400, 100);
        auto* bar = Create<TAdvToolBar>(form.Form);
        bar->Loading();
        bar->SetParent(form.Form);
        TMainMenu* menu = NewMainMenu(form.Form, {L"File", L"Edit"});
        bar->SetMenu(menu);
        // A rebuilt button may reuse a freed one's memory; the tag tells.
        TAdvToolBarMenuButton* first = FirstMenuButton(bar);
        first->SetTag(7);
        menu->GetItems()->GetItem(0)->SetCaption(L"Project");
        if (c.addItem) {
            auto* run = Create<TMenuItem>(menu);
            run->SetCaption(L"Run");
            menu->GetItems()->Add(run);
        }
        EXPECT_EQ(first->GetCaption(), L"File");
        bar->Loaded();
        EXPECT_EQ(ButtonCaptions(bar), c.captions);
        EXPECT_EQ(FirstMenuButton(bar)->GetTag() == 7, c.sameFirstButton);
    }
}

// At design time the menu bar follows the menu as it is edited; at run time
// it leaves the menu's change event alone, and it lets go of the event when
// the menu or the toolbar goes.
TEST(MenuBar, AtDesignTimeFollowsTheMenusChanges) {
    RegisterToolbarClasses();
    using V = std::vector<String>;
    ShownForm form(400, 100);
    TMainMenu* menu = NewMainMenu(form.Form, {L"File", L"Edit"});
    auto* runtime = Create<TAdvToolBar>(form.Form);
    runtime->SetParent(form.Form);
    runtime->SetMenu(menu);
    EXPECT_FALSE(menu->OnChange);
    runtime->SetMenu(nullptr);

    auto* bar = Create<TAdvToolBar>(form.Form);
    bar->SetParent(form.Form);
    bar->SetDesigning(true, false);
    bar->SetMenu(menu);
    EXPECT_TRUE(menu->OnChange);
    FirstMenuButton(bar)->SetTag(7);  // a rebuilt button has none
    // A top-level item's change reaches its own button.
    menu->GetItems()->GetItem(0)->SetCaption(L"Project");
    EXPECT_EQ(ButtonCaptions(bar), (V{L"Project", L"Edit"}));
    EXPECT_EQ(FirstMenuButton(bar)->GetTag(), 7);
    // A deeper item's change rebuilds nothing.
    auto* open = Create<TMenuItem>(menu);
    open->SetCaption(L"Open");
    menu->GetItems()->GetItem(0)->Add(open);
    open->SetCaption(L"Open...");
    EXPECT_EQ(FirstMenuButton(bar)->GetTag(), 7);
    // A new top-level item rebuilds the bar.
    auto* run = Create<TMenuItem>(menu);
    run->SetCaption(L"Run");
    menu->GetItems()->Add(run);
    EXPECT_EQ(ButtonCaptions(bar), (V{L"Project", L"Edit", L"Run"}));
    EXPECT_EQ(FirstMenuButton(bar)->GetTag(), 0);
    // A new image list on the menu rebuilds the bar at the next change,
    // which answers for every item: the change events of the other items
    // (all items but that one: Project, Open, Edit) pass unanswered.
    auto* images = Create<TImageList>(form.Form);
    menu->SetImages(images);
    run->SetCaption(L"Go");
    EXPECT_EQ(ButtonCaptions(bar).back(), L"Go");
    for (const wchar_t* passed : {L"Walk", L"Step", L"Move"}) run->SetCaption(passed);
    EXPECT_EQ(ButtonCaptions(bar).back(), L"Go");
    run->SetCaption(L"Start");
    EXPECT_EQ(ButtonCaptions(bar).back(), L"Start");
    bar->SetMenu(nullptr);
    EXPECT_FALSE(menu->OnChange);
    bar->SetMenu(menu);
    EXPECT_TRUE(menu->OnChange);
    bar->SetDesigning(false, false);
    Free(bar);
    EXPECT_FALSE(menu->OnChange);
    run->SetCaption(L"Run");  // reaches no freed toolbar
}

}  // namespace

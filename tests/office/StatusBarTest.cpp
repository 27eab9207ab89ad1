// The status bar: its drawing routines on a memory bitmap, its stylers'
// named styles, and the bar's panels (layout, timer, every panel style,
// buttons, anchors, hints, auto size and the size grip) through real
// windows and messages.
#include <gtest/gtest.h>

#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "OfficeClasses.h"
#include "StdActns.h"
#include "SysUtils.h"
#include "WindowTest.h"

#include <memory>
#include <vector>

using namespace testsupport;
using namespace AdvOfficeStatusBar;

namespace {

// A canvas on a memory bitmap.
struct BitmapCanvas {
    explicit BitmapCanvas(int W, int H, TColor Fill = clWhite) : Bmp(W, H, Fill) {
        Canvas.SetHandle(Bmp.DC());
    }
    ~BitmapCanvas() { Canvas.SetHandle(nullptr); }
    MemoryBitmap Bmp;
    TCanvas Canvas;
};

int Channel(TColor C, int Shift) { return (C >> Shift) & 0xFF; }

::testing::AssertionResult Near(TColor Actual, TColor Expected, int Tolerance = 12) {
    Actual = ColorToRGB(Actual);
    Expected = ColorToRGB(Expected);
    for (int s : {0, 8, 16})
        if (std::abs(Channel(Actual, s) - Channel(Expected, s)) > Tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Drawing routines

TEST(StatusBarDrawing, BandGradientsCoverTheirRectangleAndRunTowardsTheEndColour) {
    {
        // No steps: one band in the start colour.
        BitmapCanvas c(20, 10);
        DrawBandGradient(&c.Canvas, clRed, clBlue, 0, TRect(0, 0, 20, 10), true);
        EXPECT_EQ(c.Bmp.Count(clRed, TRect(0, 0, 20, 10)), 200);
    }
    {
        // 128 bands over 10 pixels overlap and leave nothing unpainted.
        BitmapCanvas c(10, 20, clFuchsia);
        DrawBandGradient(&c.Canvas, clBlack, clWhite, 128, TRect(0, 0, 10, 20), true);
        EXPECT_EQ(c.Bmp.Count(clFuchsia, TRect(0, 0, 10, 20)), 0);
        EXPECT_LT(Channel(c.Bmp.Pixel(0, 5), 0), Channel(c.Bmp.Pixel(9, 5), 0)) << "left to right";
    }
    {
        // Stacked bands run from top to bottom; the end colour is never reached.
        BitmapCanvas c(10, 40);
        DrawBandGradient(&c.Canvas, clBlack, 0xC8C8C8, 4, TRect(0, 0, 10, 40), false);
        EXPECT_EQ(c.Bmp.Pixel(5, 2), clBlack);
        EXPECT_EQ(c.Bmp.Pixel(5, 38), RGB(150, 150, 150));
    }
}

TEST(StatusBarDrawing, MirrorGradientPaintsBothHalvesAndItsFrame) {
    struct Case {
        TColor Mirror;
        TColor TopProbe, BottomProbe;
    } cases[] = {
        {clBlue, clRed, clBlue},
        // Without a mirror colour the whole rectangle is one gradient: the
        // lower half is painted too.
        {clNone, clRed, clRed},
    };
    for (const Case& k : cases) {
        BitmapCanvas c(40, 20, clFuchsia);
        DrawMirrorGradient(&c.Canvas, TRect(0, 0, 40, 20), clRed, true, clGreen, true, k.Mirror, k.Mirror, clRed);
        EXPECT_EQ(c.Bmp.Pixel(20, 2), k.TopProbe);
        EXPECT_EQ(c.Bmp.Pixel(20, 15), k.BottomProbe);
        EXPECT_EQ(c.Bmp.Pixel(0, 0), clGreen);
        EXPECT_EQ(c.Bmp.Pixel(39, 19), clGreen);
        EXPECT_EQ(c.Bmp.Count(clFuchsia, TRect(0, 0, 40, 20)), 0);
    }
}

TEST(StatusBarDrawing, ProgressGaugeFillsByLevelAndNeverPastItsRectangle) {
    TFont font;
    auto settings = [&] {
        TGaugeSettings s;
        s.Font = &font;
        s.ShowGradient = false;
        s.CompletionSmooth = true;
        s.ShowPercentage = false;
        s.BackgroundColor = clWhite;
        return s;
    };
    // Not stacked: the level colour by value; the bar ends at Value % of the
    // inner width.
    struct Case {
        int Value;
        TColor Color;
    } cases[] = {{50, clLime}, {80, clYellow}, {95, 0x53A9FF}, {100, clRed}, {250, clRed}};
    for (const Case& k : cases) {
        BitmapCanvas c(120, 20, clFuchsia);
        DrawProgressGauge(&c.Canvas, TRect(10, 0, 110, 20), k.Value, settings());
        int v = std::min(k.Value, 100);
        int right = 11 + int(Round(v / 100.0 * 98));
        EXPECT_EQ(c.Bmp.Pixel(12, 10), k.Color) << k.Value;
        EXPECT_EQ(c.Bmp.Pixel(right - 1, 10), k.Color) << k.Value;
        EXPECT_EQ(c.Bmp.Count(clFuchsia, TRect(0, 0, 10, 20)), 200) << "nothing left of the gauge";
        EXPECT_EQ(c.Bmp.Count(clFuchsia, TRect(110, 0, 120, 20)), 200) << "nothing right of the gauge";
    }
    {
        // 0 %: only the background.
        BitmapCanvas c(100, 20, clFuchsia);
        DrawProgressGauge(&c.Canvas, TRect(0, 0, 100, 20), 0, settings());
        EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, 100, 20)), 2000);
    }
    {
        // Stacked at 100 %: three level segments, the last reaching the inner edge.
        BitmapCanvas c(102, 20, clFuchsia);
        TGaugeSettings s = settings();
        s.Stacked = true;
        DrawProgressGauge(&c.Canvas, TRect(0, 0, 102, 20), 100, s);
        EXPECT_EQ(c.Bmp.Pixel(30, 10), clLime);
        EXPECT_EQ(c.Bmp.Pixel(80, 10), clYellow);
        EXPECT_EQ(c.Bmp.Pixel(95, 10), clRed);
        EXPECT_EQ(c.Bmp.Pixel(100, 10), clRed) << "the inner right edge";
        EXPECT_EQ(c.Bmp.Pixel(101, 10), clWhite);
    }
    {
        // Blocks: gaps in the background colour every nine pixels.
        BitmapCanvas c(100, 20, clFuchsia);
        TGaugeSettings s = settings();
        s.CompletionSmooth = false;
        DrawProgressGauge(&c.Canvas, TRect(0, 0, 100, 20), 50, s);
        EXPECT_EQ(c.Bmp.Pixel(5, 10), clLime);
        EXPECT_EQ(c.Bmp.Pixel(10, 10), clWhite);
        EXPECT_EQ(c.Bmp.Pixel(11, 10), clWhite);
        EXPECT_EQ(c.Bmp.Pixel(12, 10), clLime);
        EXPECT_EQ(c.Bmp.Pixel(19, 10), clWhite);
        EXPECT_EQ(c.Bmp.Pixel(60, 10), clWhite) << "beyond 50 %";
    }
}

TEST(StatusBarDrawing, PathsShortenFolderByFolderUntilTheyFit) {
    struct Case {
        const wchar_t* Path;
        const wchar_t* Dropped;
    } drops[] = {
        {L"", L""},
        {L"\\", L""},
        {L"\\Program Files\\Tools\\", L"\\...\\Tools\\"},
        {L"\\...\\Tools\\", L"\\...\\"},
        {L"...\\", L""},
        {L"Tools\\", L"...\\"},
    };
    for (const Case& k : drops) {
        String p = k.Path;
        DropFirstPathFolder(p);
        EXPECT_EQ(p, k.Dropped) << k.Path;
    }
    BitmapCanvas c(10, 10);
    const String path = L"C:\\Program Files\\Tools\\app.exe";
    const wchar_t* steps[] = {L"C:\\Program Files\\Tools\\app.exe", L"C:\\...\\Tools\\app.exe", L"C:\\...\\app.exe",
                              L"...\\app.exe", L"app.exe"};
    for (const wchar_t* step : steps) {
        String r;
        ShortenPathToWidth(path, &c.Canvas, c.Canvas.TextWidth(step), r);
        EXPECT_EQ(r, step);
    }
    String r;
    ShortenPathToWidth(path, &c.Canvas, 1, r);
    EXPECT_EQ(r, L"app.exe") << "the name stands alone however narrow";
}

TEST(StatusBarDrawing, PanelTextStaysInItsRectangleOnBothPaths) {
    TFont font;
    font.SetName(L"Tahoma");
    font.SetSize(9);
    font.SetColor(clBlack);
    for (TAntiAlias aa : {aaNone, aaAntiAlias}) {
        BitmapCanvas c(200, 20);
        c.Canvas.GetFont()->Assign(&font);
        c.Canvas.GetBrush()->SetStyle(bsClear);
        TRect measured;
        const String text = L"A rather long panel text that cannot fit";
        DrawPanelText(&c.Canvas, taLeftJustify, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, measured,
                      false, true, aa, true, true, &font, text, TRect(10, 0, 80, 20));
        EXPECT_GT(measured.Width(), 70) << "measured whole";
        EXPECT_EQ(c.Bmp.Count(clWhite, TRect(80, 0, 200, 20)), 120 * 20) << aa;
        EXPECT_EQ(c.Bmp.Count(clWhite, TRect(0, 0, 10, 20)), 10 * 20) << aa;
        EXPECT_LT(c.Bmp.Count(clWhite, TRect(10, 0, 80, 20)), 70 * 20) << aa;
        DrawPanelText(&c.Canvas, taLeftJustify, 0, measured, false, true, aa, false, true, &font, L"", TRect(0, 0, 9, 9));
        EXPECT_EQ(measured, TRect(0, 0, 0, 0)) << "an empty text measures empty";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Stylers

namespace {

using namespace AdvOfficeStatusBarStylers;

TEST(StatusBarStylers, EachNamedStyleSetsItsOwnTable) {
    RegisterOfficeClasses();
    TAdvOfficeStatusBarOfficeStyler styler(nullptr);
    // A new styler shows the default style's colours at once.
    EXPECT_EQ(styler.GetStyle(), psOffice2003Blue);
    EXPECT_EQ(styler.GetBorderColor(), 0xE4AE88);
    EXPECT_EQ(styler.GetPanelAppearanceLight()->GetColor(), 0xFADDC6);
    EXPECT_EQ(styler.GetPanelAppearanceDark()->GetTextColor(), clWhite);
    struct Row {
        TOfficeStatusBarStyle Style;
        TColor Border, LightColor, LightMirror, DarkColorTo, DarkText, ColorHot, BorderColorDown;
    } rows[] = {
        {psOffice2007Luna, 0xB07D56, 0xF9E6D7, 0xF5D0B3, 0xF5B687, 0x612009, 0xFBFFFF, 0x45667B},
        {psOffice2003Blue, 0xE4AE88, 0xFADDC6, 0xE2A982, 0x9C430F, clWhite, 0xD4FBFF, 0x9C430F},
        {psWindowsXP, 0xC0C0C0, clBtnFace, clBtnFace, clBtnFace, clBlack, 0xEFD3C6, clBlack},
        {psOffice2010Blue, 0xA78F79, 0xFDF6EF, clNone, 0xA78F79, 0x73391F, 0xD9F9FD, 0x308AC2},
    };
    for (const Row& r : rows) {
        styler.SetStyle(r.Style);
        auto* light = styler.GetPanelAppearanceLight();
        auto* dark = styler.GetPanelAppearanceDark();
        EXPECT_EQ(styler.GetBorderColor(), r.Border) << r.Style;
        EXPECT_EQ(light->GetColor(), r.LightColor) << r.Style;
        EXPECT_EQ(light->GetColorMirror(), r.LightMirror) << r.Style;
        EXPECT_EQ(dark->GetColorTo(), r.DarkColorTo) << r.Style;
        EXPECT_EQ(dark->GetTextColor(), r.DarkText) << r.Style;
        EXPECT_EQ(dark->GetColorHot(), r.ColorHot) << r.Style;
        EXPECT_EQ(dark->GetBorderColorDown(), r.BorderColorDown) << r.Style;
    }
    // No two named styles share a table.
    std::vector<std::vector<TColor>> seen;
    for (int st = psOffice2003Blue; st <= psOffice2010Black; ++st) {
        if (st == psCustom) continue;
        styler.SetStyle(static_cast<TOfficeStatusBarStyle>(st));
        auto* l = styler.GetPanelAppearanceLight();
        auto* d = styler.GetPanelAppearanceDark();
        std::vector<TColor> key{styler.GetBorderColor(), l->GetColor(), l->GetColorTo(), d->GetColor(), d->GetColorTo()};
        for (const auto& other : seen) EXPECT_NE(other, key) << "style " << st;
        seen.push_back(key);
    }
    // psCustom changes no colour.
    styler.SetStyle(psOffice2007Luna);
    styler.SetStyle(psCustom);
    EXPECT_EQ(styler.GetBorderColor(), 0xB07D56);
}

TEST(StatusBarStylers, ControlListAndAssignFollowTheStylerRules) {
    RegisterOfficeClasses();
    TAdvOfficeStatusBarOfficeStyler styler(nullptr);
    auto* list = styler.GetControlList();
    EXPECT_THROW(
        {
            try {
                list->GetItemsEx(0);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, L"Index out of bounds in list read access");
                throw;
            }
        },
        Exception);
    EXPECT_THROW(
        {
            try {
                list->SetItemsEx(3, nullptr);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, L"Index out of bounds in list write access");
                throw;
            }
        },
        Exception);
    auto* bar = new TAdvOfficeStatusBar(nullptr);
    bar->AfterConstruction();
    bar->SetStyler(&styler);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(bar->GetCurrentStyler(), &styler);
    // A bar going away leaves the styler's list.
    delete bar;
    EXPECT_EQ(list->Count(), 0);
    // Assign copies the theme flag, both appearances and the border colour.
    TCustomAdvOfficeStatusBarStyler copy(nullptr);
    styler.SetAutoThemeAdapt(true);
    styler.SetStyle(psOffice2010Blue);
    copy.Assign(&styler);
    EXPECT_TRUE(copy.GetAutoThemeAdapt());
    EXPECT_EQ(copy.GetBorderColor(), 0xA78F79);
    EXPECT_EQ(copy.GetPanelAppearanceDark()->GetColorTo(), 0xA78F79);
    EXPECT_EQ(copy.GetPanelAppearanceLight()->GetColorMirror(), clNone);
}

TEST(StatusBarStylers, ThemeFollowingPicksTheDetectedStyleAfterLoading) {
    RegisterOfficeClasses();
    std::unique_ptr<TForm> owner(Create<TForm>(nullptr, 0));
    auto* styler = new TAdvOfficeStatusBarOfficeStyler(owner.get());
    styler->AfterConstruction();
    styler->SetStyle(psOffice2007Luna);
    styler->SetAutoThemeAdapt(true);
    styler->Loaded();
    TOfficeStatusBarStyle expected;
    switch (DetectOfficeTheme()) {
    case ot2003Blue: expected = psOffice2003Blue; break;
    case ot2003Silver: expected = psOffice2003Silver; break;
    case ot2003Olive: expected = psOffice2003Olive; break;
    case ot2003Classic: expected = psOffice2003Classic; break;
    case ot2007Blue: expected = psOffice2007Luna; break;
    case ot2007Silver: expected = psOffice2007Silver; break;
    case ot2007Black: expected = psOffice2007Obsidian; break;
    case ot2010Blue: expected = psOffice2010Blue; break;
    case ot2010Silver: expected = psOffice2010Silver; break;
    case ot2010Black: expected = psOffice2010Black; break;
    default: expected = psCustom; break;
    }
    EXPECT_EQ(styler->GetStyle(), expected);
    // Registered with the notifier while it lives; a theme message reaches
    // the styler through its window (the theme is unchanged: nothing moves).
    EXPECT_NE(styler->GetThemeNotifier(), nullptr);
    ASSERT_NE(styler->GetNotifierWindow(), nullptr);
    styler->SetStyle(psTerminal);
    SendMessage(styler->GetNotifierWindow()->GetHandle(), WM_OFFICETHEMECHANGED, 0, 0);
    SendMessage(styler->GetNotifierWindow()->GetHandle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(styler->GetStyle(), psTerminal);
    delete styler;
}

}  // namespace

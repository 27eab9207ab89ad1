// The status bar: its drawing routines on a memory bitmap, its stylers'
// named styles, and the bar's panels (layout, timer, every panel style,
// buttons, anchors, hints, auto size and the size grip) through real
// windows and messages.
#include <gtest/gtest.h>

#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "FaultingHeap.h"
#include "HTMLEngine.h"
#include "OfficeClasses.h"
#include "StdActns.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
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
    auto* bar = Create<TAdvOfficeStatusBar>(nullptr);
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
    auto* styler = Create<TAdvOfficeStatusBarOfficeStyler>(owner.get());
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

// ---------------------------------------------------------------------------
// The bar

namespace {

// Records what the bar's events report.
struct BarEvents : TObject {
    void PanelClick(TObject*, int32_t Index) { Clicks.push_back(Index); }
    void PanelRightClick(TObject*, int32_t Index) { RightClicks.push_back(Index); }
    void PanelDblClick(TObject*, int32_t Index) { DblClicks.push_back(Index); }
    void AnchorClick(TObject*, String Anchor) { Anchors.push_back(Anchor); }
    void AnchorEnter(TObject*, String Anchor) { Entered.push_back(Anchor); }
    void DrawPanel(TAdvOfficeStatusBar*, TAdvOfficeStatusPanel* Panel, const TRect& R) {
        Drawn.push_back(R);
        TCanvas* c = Panel->StatusBar()->GetCanvas();
        c->GetBrush()->SetColor(clAqua);
        c->FillRect(TRect(R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4));
    }
    std::vector<int32_t> Clicks, RightClicks, DblClicks;
    std::vector<String> Anchors, Entered;
    std::vector<TRect> Drawn;
};

std::vector<String> gOpened;
void RecordLink(const String& Link) { gOpened.push_back(Link); }

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOfficeClasses();
        Shown = std::make_unique<ShownForm>(713, 200, 100, 500);
        Bar = Create<TAdvOfficeStatusBar>(Shown->Form);
        Bar->SetParent(Shown->Form);
        for (int w : {80, 100, 130, 290}) Bar->GetPanels()->Add()->SetWidth(w);
        PumpPending();
        Links.emplace(RecordLink);
        gOpened.clear();
    }
    void TearDown() override {
        Links.reset();
        Shown.reset();
    }
    TAdvOfficeStatusPanel* Panel(int I) { return Bar->GetPanels()->Items(I); }
    // An image list of 16 x 16 images, one per colour, the form's unless
    // Owner is given.
    TImageList* MakeImages(std::initializer_list<TColor> Colors, TComponent* Owner = nullptr) {
        auto* list = Create<TImageList>(Owner ? Owner : Shown->Form);
        list->SetWidth(16);
        list->SetHeight(16);
        for (TColor c : Colors) {
            TBitmap bmp(16, 16);
            bmp.GetCanvas()->GetBrush()->SetColor(c);
            bmp.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
            list->Add(&bmp, nullptr);
        }
        return list;
    }
    // What the bar's timer does on each tick, without waiting for it.
    void Tick(int N = 1) {
        for (int i = 0; i < N; ++i) SendMessage(Bar->GetHandle(), WM_TIMER, Bar->GetTimerID(), 0);
    }
    bool HasUpdate() {
        RECT r;
        return GetUpdateRect(Bar->GetHandle(), &r, FALSE) != 0;
    }

    std::unique_ptr<ShownForm> Shown;
    TAdvOfficeStatusBar* Bar = nullptr;
    std::optional<TOpenLinkStandIn> Links;
    BarEvents Events;
};

TEST_F(StatusBarTest, PanelsLieByTheirHitAndPaintRectangles) {
    ASSERT_EQ(Bar->GetWidth(), 713);
    ASSERT_EQ(Bar->GetHeight(), 19);
    struct Case {
        int32_t Stretch;
        TRect Hit[4];
        TRect Paint[4];
    } cases[] = {
        {-1,
         {{0, 1, 80, 18}, {80, 1, 180, 18}, {180, 1, 310, 18}, {310, 1, 712, 18}},
         {{1, 0, 80, 18}, {80, 0, 180, 18}, {180, 0, 310, 18}, {310, 0, 713, 18}}},
        // Panel 1 stretches to 713 - 500 + 80; the last keeps its own width.
        {1,
         {{0, 1, 80, 18}, {80, 1, 293, 18}, {293, 1, 423, 18}, {423, 1, 712, 18}},
         {{1, 0, 80, 18}, {80, 0, 293, 18}, {293, 0, 423, 18}, {423, 0, 713, 18}}},
    };
    for (const Case& k : cases) {
        Bar->SetStretchPanel(k.Stretch);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Bar->GetPanelRect(i), k.Hit[i]) << k.Stretch << "/" << i;
            EXPECT_EQ(Bar->GetPanelPaintRect(i), k.Paint[i]) << k.Stretch << "/" << i;
        }
    }
    EXPECT_EQ(Bar->GetPanelRect(4), TRect(-1, -1, -1, -1));
    Bar->SetStretchPanel(7);
    EXPECT_EQ(Bar->GetStretchPanel(), 1) << "an index beyond the panels is ignored";
    Bar->SetStretchPanel(-1);
    EXPECT_EQ(Bar->GetPanel(0), 0);
    EXPECT_EQ(Bar->GetPanel(85), 1);
    EXPECT_EQ(Bar->GetPanel(712), 3);
    EXPECT_EQ(Bar->GetPanel(713), -1);
}

// The cycle runs on a timer of the bar's own window, made with the window
// and gone with it; every timer message of the window moves the cycle on.
TEST_F(StatusBarTest, TheBarsWindowTimerMovesTheCycleOn) {
    ASSERT_EQ(Bar->GetTimerID(), 111u);
    int32_t count = Bar->GetTimerCount();
    EXPECT_TRUE(PumpAppUntil([&] { return Bar->GetTimerCount() != count; }, 3000));
    ASSERT_TRUE(KillTimer(Bar->GetHandle(), 111)) << "no timer 111 on the bar's window";
    PumpPending();
    count = Bar->GetTimerCount();
    for (WPARAM id : {WPARAM(1), WPARAM(111), WPARAM(4242)}) SendMessage(Bar->GetHandle(), WM_TIMER, id, 0);
    EXPECT_EQ(Bar->GetTimerCount(), (count + 3) % 11);
    // A window made again gets its timer again.
    Bar->SetSizeGrip(false);
    Bar->HandleNeeded();
    EXPECT_EQ(Bar->GetTimerID(), 111u);
    EXPECT_TRUE(KillTimer(Bar->GetHandle(), 111));
}

TEST_F(StatusBarTest, TheTimerKeepsClockKeyBlinkAndAnimationPanelsCurrent) {
    ASSERT_NE(Bar->GetTimerID(), 0u);
    // From here only the test's ticks move the cycle on: the real timer may
    // already have ticked while the form was shown, on a slow machine.
    KillTimer(Bar->GetHandle(), Bar->GetTimerID());
    const int32_t start = Bar->GetTimerCount();
    ASSERT_GE(start, 0);
    ASSERT_LE(start, 10);
    // Eleven ticks a cycle.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Bar->GetTimerCount(), (start + i) % 11);
        Tick();
    }
    EXPECT_EQ(Bar->GetTimerCount(), start);
    Tick(11 - start);
    EXPECT_EQ(Bar->GetTimerCount(), 0);
    // Lock keys follow the key's toggle state.
    Panel(0)->SetStyle(psNumLock);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_NUMLOCK] |= 1;
    SetKeyboardState(keys);
    Tick();
    EXPECT_EQ(Panel(0)->GetText(), L"NUM");
    keys[VK_NUMLOCK] &= ~1;
    SetKeyboardState(keys);
    Tick();
    EXPECT_EQ(Panel(0)->GetText(), L"");
    // The time in the panel's format.
    Panel(1)->SetStyle(psTime);
    Panel(1)->SetTimeFormat(L"hh:mm");
    Tick();
    EXPECT_EQ(Panel(1)->GetText().size(), 5u);
    // An animation delay of 2 advances at ticks 0, 3, 6 and 9.
    Tick(11 - Bar->GetTimerCount());
    ASSERT_EQ(Bar->GetTimerCount(), 0);
    Panel(2)->SetStyle(psAnimation);
    Panel(2)->SetAnimated(true);
    Panel(2)->SetAnimationDelay(2);
    Panel(2)->SetAnimationImages(MakeImages({clRed, clLime, clBlue, clYellow, clAqua, clNavy}));
    std::vector<int> advancedAt;
    for (int t = 0; t < 11; ++t) {
        int before = Panel(2)->GetAnimIndex();
        Tick();
        if (Panel(2)->GetAnimIndex() != before) advancedAt.push_back(t);
    }
    EXPECT_EQ(advancedAt, (std::vector<int>{0, 3, 6, 9}));
}

TEST_F(StatusBarTest, AProgressPanelRepaintsWheneverTheNumberItShowsChanges) {
    Panel(1)->SetStyle(psProgress);
    TProgressStyle* p = Panel(1)->GetProgress();
    p->SetMax(1000);
    struct Case {
        TProgressIndication Indication;
        int32_t Position;
        bool Repaints;
    } cases[] = {
        {piPercentage, 1, false},  // still 0 %
        {piPercentage, 20, true},  // 2 %
        {piAbsolute, 21, true},    // the position itself is shown
        {piAbsolute, 21, false},   // unchanged
    };
    for (const Case& k : cases) {
        p->SetIndication(k.Indication);
        ValidateRect(Bar->GetHandle(), nullptr);
        p->SetPosition(k.Position);
        EXPECT_EQ(HasUpdate(), k.Repaints) << k.Position;
    }
    // Min = Max: an empty gauge; the bar fills by per cent otherwise.
    p->SetIndication(piPercentage);
    p->SetShowGradient(false);
    p->SetCompletionSmooth(true);
    p->SetMax(100);
    p->SetPosition(60);
    auto bmp = RenderControl(Bar);
    TRect r = Bar->GetPanelPaintRect(1);
    EXPECT_EQ(bmp->Pixel(r.Left + 10, 12), clLime);
    EXPECT_NE(bmp->Pixel(r.Right - 10, 12), clLime);
    p->SetMin(100);
    bmp = RenderControl(Bar);
    EXPECT_EQ(bmp->Count(clLime, r), 0);
    // Beyond the maximum the bar is full and stays inside the panel.
    p->SetMin(0);
    p->SetPosition(400);
    bmp = RenderControl(Bar);
    EXPECT_EQ(bmp->Pixel(r.Right - 6, 12), clRed);
    EXPECT_EQ(bmp->Count(clRed, Bar->GetPanelPaintRect(2)), 0);
}

TEST_F(StatusBarTest, EveryPanelStylePaintsItsContent) {
    TImageList* images = MakeImages({clRed, clBlue});
    Bar->SetImages(images);
    Bar->OnDrawPanel = TDrawPanelEvent(&Events, &BarEvents::DrawPanel);
    Panel(0)->SetStyle(psImage);
    Panel(0)->SetImageIndex(0);
    Panel(1)->SetStyle(psImageList);
    Panel(1)->SetImageIndexes(0, 1);
    Panel(1)->SetImageIndexes(1, 0);
    EXPECT_EQ(Panel(1)->ImageCount(), 2);
    EXPECT_EQ(Panel(1)->GetImageIndexes(5), -1);
    Panel(2)->SetStyle(psOwnerDraw);
    Panel(3)->SetStyle(psText);
    Panel(3)->SetText(L"WWWWWWWWWW");
    auto* light = Bar->GetCurrentStyler()->GetPanelAppearanceLight();
    light->SetTextColor(clFuchsia);
    auto bmp = RenderControl(Bar, clBlack);
    TRect r0 = Bar->GetPanelPaintRect(0), r1 = Bar->GetPanelPaintRect(1), r2 = Bar->GetPanelPaintRect(2),
          r3 = Bar->GetPanelPaintRect(3);
    // psImage: the image at the content's left edge + 2, vertically centred.
    EXPECT_EQ(bmp->Pixel(r0.Left + 4, 9), clRed);
    EXPECT_EQ(bmp->Count(clRed, r0), 16 * 16);
    // psImageList: blue, then red, 2 pixels apart.
    EXPECT_EQ(bmp->Pixel(r1.Left + 4 + 8, 9), clBlue);
    EXPECT_EQ(bmp->Pixel(r1.Left + 4 + 16 + 2 + 8, 9), clRed);
    // psOwnerDraw: the handler with the panel's paint rectangle.
    ASSERT_FALSE(Events.Drawn.empty());
    EXPECT_EQ(Events.Drawn.back(), r2);
    EXPECT_EQ(bmp->Pixel((r2.Left + r2.Right) / 2, 9), clAqua);
    // psText: the text in the appearance's text colour; grey when disabled.
    EXPECT_GT(bmp->Count(clFuchsia, r3), 10);
    Panel(3)->SetEnabled(false);
    bmp = RenderControl(Bar, clBlack);
    EXPECT_EQ(bmp->Count(clFuchsia, r3), 0);
    EXPECT_GT(bmp->Count(clGray, r3), 10);
    // The text styles draw their text in the text colour; the animation
    // its first frame before the text.
    Panel(3)->SetEnabled(true);
    Bar->SetAntiAlias(aaNone);  // plain GDI text: exact colours to count
    Panel(3)->SetAnimationImages(MakeImages({clLime, clBlue}));
    struct TextCase {
        TAdvOfficeStatusPanelStyle Style;
        const wchar_t* Text;
        TColor Frame;
    } texts[] = {
        {psEllipsText, L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", clNone},
        {psFileEllipsText, L"C:\\Program Files\\Tools\\WWWWWWWW.exe", clNone},
        {psTime, L"", clNone},
        {psDate, L"", clNone},
        {psAnimation, L"WWWW", clLime},
    };
    for (const TextCase& k : texts) {
        Panel(3)->SetStyle(k.Style);
        Panel(3)->SetText(k.Text);
        Tick();
        bmp = RenderControl(Bar, clBlack);
        EXPECT_GT(bmp->Count(clFuchsia, r3), 10) << k.Style;
        EXPECT_EQ(bmp->Count(clFuchsia, TRect(r3.Right, 0, Bar->GetWidth(), 19)), 0) << k.Style << " stays inside";
        if (k.Frame != clNone) {
            EXPECT_EQ(bmp->Count(k.Frame, r3), 16 * 16) << k.Style;
        }
    }
    // Dark panels take the dark appearance; the splitter lies at the left.
    Panel(2)->SetStyle(psText);
    Panel(2)->SetAppearanceStyle(psDark);
    auto* dark = Bar->GetCurrentStyler()->GetPanelAppearanceDark();
    dark->SetColor(clNavy);
    dark->SetColorTo(clNavy);
    bmp = RenderControl(Bar, clBlack);
    EXPECT_EQ(bmp->Pixel(r2.Left + 5, 3), clNavy);
    EXPECT_NE(bmp->Pixel(r2.Left, 3), clNavy) << "splitter";
    // A simple panel covers the bar with the light face.
    Bar->SetSimplePanel(true);
    Bar->SetSimpleText(L"<font color=\"clRed\">WWWW</font>");
    bmp = RenderControl(Bar, clBlack);
    EXPECT_GT(bmp->Count(clRed, TRect(0, 0, 100, 19)), 5);
    EXPECT_EQ(SendMessage(Bar->GetHandle(), WM_GETTEXTLENGTH, 0, 0), LRESULT(Bar->GetSimpleText().size()));
}

TEST_F(StatusBarTest, ARightJustifiedImagePanelEndsWithItsImageAndShowsNoText) {
    Bar->SetImages(MakeImages({clRed}));
    Bar->SetAntiAlias(aaNone);  // plain GDI text: exact colours to count
    Bar->GetCurrentStyler()->GetPanelAppearanceLight()->SetTextColor(clFuchsia);
    Panel(1)->SetStyle(psImage);
    Panel(1)->SetImageIndex(0);
    Panel(1)->SetText(L"WWWW");
    const TRect r = Bar->GetPanelPaintRect(1);
    auto bmp = RenderControl(Bar, clBlack);
    EXPECT_GT(bmp->Count(clFuchsia, r), 10) << "left-justified, the text follows the image";
    Panel(1)->SetAlignment(taRightJustify);
    bmp = RenderControl(Bar, clBlack);
    // The image ends 2 pixels inside the content, itself 2 inside the panel.
    EXPECT_EQ(bmp->Pixel(r.Right - 5, 9), clRed);
    EXPECT_NE(bmp->Pixel(r.Right - 3, 9), clRed);
    EXPECT_EQ(bmp->Count(clRed, r), 16 * 16);
    EXPECT_EQ(bmp->Count(clFuchsia, r), 0);
}

// An image panel on a right-to-left bar: its plain text lies by the panel's
// own alignment, its anti-aliased text by the right-to-left one.
TEST_F(StatusBarTest, AnImagePanelLaysItsTextByBothAlignmentsEachOnItsOwnPath) {
    TMiddleEastStandIn middleEast(1);
    Bar->SetUseSystemFont(false);
    Bar->GetFont()->SetName(L"Tahoma");
    Bar->GetFont()->SetSize(9);
    Bar->SetBiDiMode(bdRightToLeft);
    Bar->GetCurrentStyler()->GetPanelAppearanceLight()->SetTextColor(clBlack);
    Panel(2)->SetStyle(psImage);
    const TRect r = Bar->GetPanelPaintRect(2);
    const int mid = (r.Left + r.Right) / 2;
    // Pixels the text changed in the left and the right half of the panel.
    auto ink = [&](TAntiAlias AA) {
        Bar->SetAntiAlias(AA);
        Panel(2)->SetText(L"");
        auto bare = RenderControl(Bar, clBlack);
        Panel(2)->SetText(L"WW");
        auto drawn = RenderControl(Bar, clBlack);
        std::pair<int, int> n{0, 0};
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (drawn->Pixel(x, y) != bare->Pixel(x, y)) ++(x < mid ? n.first : n.second);
        return n;
    };
    auto plain = ink(aaNone);
    EXPECT_GT(plain.first, 10);
    EXPECT_EQ(plain.second, 0) << "left, by the panel's alignment";
    auto smooth = ink(aaAntiAlias);
    EXPECT_EQ(smooth.first, 0);
    EXPECT_GT(smooth.second, 10) << "right, by the right-to-left alignment";
}

// A change of a panel shows at once: the bar paints before the setter
// returns and leaves nothing to paint later.
TEST_F(StatusBarTest, AChangedPanelIsPaintedAtOnce) {
    Panel(1)->SetStyle(psOwnerDraw);
    Bar->OnDrawPanel = TDrawPanelEvent(&Events, &BarEvents::DrawPanel);
    PumpPending();
    ASSERT_FALSE(HasUpdate());
    Events.Drawn.clear();
    Panel(1)->SetText(L"Now");
    EXPECT_FALSE(Events.Drawn.empty());
    EXPECT_FALSE(HasUpdate());
    Events.Drawn.clear();
    Panel(1)->SetWidth(120);
    EXPECT_FALSE(Events.Drawn.empty());
    EXPECT_FALSE(HasUpdate());
}

// On the faulting heap: a list the bar took its watch off while still
// holding it would be read after it is freed, and stop the test program.
// The lists belong to another owner than the bar's (as on a data module):
// only the watch tells the bar of their end.
TEST_F(StatusBarTest, AnImageListStaysWatchedWhileTheBarOrAnotherPanelUsesIt) {
    std::unique_ptr<TComponent> module(new TComponent(nullptr));
    TImageList* keep = MakeImages({clBlue});
    Panel(1)->SetStyle(psAnimation);
    Panel(2)->SetStyle(psImage);
    Panel(2)->SetImageIndex(0);
    Panel(2)->SetEnabled(false);  // drawn from the disabled images
    struct Case {
        const char* Name;
        std::function<void(TImageList*)> Use;
        std::function<TCustomImageList*()> Holder;
    };
    const Case cases[] = {
        {"BarImages",
         [&](TImageList* L) {
             Bar->SetImages(L);
             Panel(0)->SetAnimationImages(L);
             Panel(0)->SetAnimationImages(nullptr);
         },
         [&] { return Bar->GetImages(); }},
        {"BarDisabledImages",
         [&](TImageList* L) {
             Bar->SetImages(keep);
             Bar->SetDisabledImages(L);
             Panel(0)->SetAnimationImages(L);
             Panel(0)->SetAnimationImages(nullptr);
         },
         [&] { return Bar->GetDisabledImages(); }},
        {"AnotherPanel",
         [&](TImageList* L) {
             Panel(0)->SetAnimationImages(L);
             Panel(1)->SetAnimationImages(L);
             Panel(0)->SetAnimationImages(nullptr);
         },
         [&] { return Panel(1)->GetAnimationImages(); }},
        {"APanelAfterTheBarLetGo",
         [&](TImageList* L) {
             Bar->SetImages(L);
             Panel(1)->SetAnimationImages(L);
             Bar->SetImages(nullptr);
         },
         [&] { return Panel(1)->GetAnimationImages(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(c.Name);
        TImageList* list = MakeImages({clRed, clLime}, module.get());
        c.Use(list);
        ASSERT_EQ(c.Holder(), list);
        delete list;
        EXPECT_EQ(c.Holder(), nullptr);
        RenderControl(Bar, clBlack);
        Tick(11);
        Bar->SetImages(nullptr);
        Bar->SetDisabledImages(nullptr);
        for (int i = 0; i < 4; ++i) Panel(i)->SetAnimationImages(nullptr);
        faultingheap::SetLabel(nullptr);
    }
}

// A panel that let its animation images go and moved to another bar no
// longer names the first bar: freed after that bar, it tells nobody freed.
TEST_F(StatusBarTest, APanelThatLetItsImagesGoOutlivesTheBarItLeft) {
    TFaultingHeapScope faulting;
    auto* first = Create<TAdvOfficeStatusBar>(Shown->Form);
    first->SetParent(Shown->Form);
    TAdvOfficeStatusPanel* panel = first->GetPanels()->Add();
    panel->SetAnimationImages(MakeImages({clRed}));
    panel->SetAnimationImages(nullptr);
    panel->SetCollection(Bar->GetPanels());
    delete first;
    ASSERT_EQ(Bar->GetPanels()->Count(), 5);
    delete Bar;  // frees the panel
    Bar = nullptr;
}

TEST_F(StatusBarTest, ButtonPanelsTakeHotAndDownLooksUnderTheMouse) {
    Panel(1)->SetButton(true);
    auto* light = Bar->GetCurrentStyler()->GetPanelAppearanceLight();
    light->SetColorHot(clYellow);
    light->SetColorHotTo(clYellow);
    light->SetColorMirrorHot(clYellow);
    light->SetColorMirrorHotTo(clYellow);
    light->SetColorDown(clRed);
    light->SetColorDownTo(clRed);
    light->SetColorMirrorDown(clRed);
    light->SetColorMirrorDownTo(clRed);
    TRect r = Bar->GetPanelPaintRect(1);
    const int x = (r.Left + r.Right) / 2;
    SendMouse(Bar, WM_MOUSEMOVE, x, 9);
    EXPECT_EQ(Bar->GetHotPanelIndex(), 1);
    EXPECT_EQ(RenderControl(Bar)->Pixel(x, 5), clYellow);
    SendMouse(Bar, WM_LBUTTONDOWN, x, 9, MK_LBUTTON);
    EXPECT_EQ(Bar->GetDownPanelIndex(), 1);
    EXPECT_EQ(RenderControl(Bar)->Pixel(x, 5), clRed);
    SendMouse(Bar, WM_LBUTTONUP, x, 9);
    EXPECT_EQ(Bar->GetDownPanelIndex(), -1);
    // A panel that is no button never turns hot.
    SendMouse(Bar, WM_MOUSEMOVE, 20, 9);
    EXPECT_EQ(Bar->GetHotPanelIndex(), -1);
}

TEST_F(StatusBarTest, ClicksDoubleClicksAndAnchorsReachTheirEvents) {
    Bar->OnPanelClick = TPanelClick(&Events, &BarEvents::PanelClick);
    Bar->OnPanelRightClick = TPanelClick(&Events, &BarEvents::PanelRightClick);
    Bar->OnPanelDblClick = TPanelClick(&Events, &BarEvents::PanelDblClick);
    Bar->OnAnchorClick = TAnchorClick(&Events, &BarEvents::AnchorClick);
    Bar->OnAnchorEnter = TAnchorClick(&Events, &BarEvents::AnchorEnter);
    SendMouse(Bar, WM_LBUTTONDOWN, 100, 9, MK_LBUTTON);
    SendMouse(Bar, WM_LBUTTONUP, 100, 9);
    SendMouse(Bar, WM_RBUTTONDOWN, 200, 9, MK_RBUTTON);
    SendMouse(Bar, WM_RBUTTONUP, 200, 9);
    SendMouse(Bar, WM_LBUTTONDBLCLK, 400, 9, MK_LBUTTON);
    SendMouse(Bar, WM_LBUTTONUP, 400, 9);
    // The double click's press is a click too.
    EXPECT_EQ(Events.Clicks, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Events.RightClicks, (std::vector<int32_t>{2}));
    EXPECT_EQ(Events.DblClicks, (std::vector<int32_t>{3}));
    // Anchors: a mail link goes to the shell, a plain one to OnAnchorClick.
    Panel(3)->SetText(L"<a href=\"mailto:unit@example.org\">MMMMMM</a> <a href=\"step7\">SSSSSS</a>");
    TRect r = Bar->GetPanelPaintRect(3);
    std::vector<int> starts;
    String last;
    for (int x = r.Left; x < r.Right - 20; ++x) {
        SendMouse(Bar, WM_MOUSEMOVE, x, 9);
        if (Bar->GetAnchor() != last && !Bar->GetAnchor().empty()) {
            starts.push_back(x);
            last = Bar->GetAnchor();
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(Events.Entered, (std::vector<String>{L"mailto:unit@example.org", L"step7"}));
    SendMouse(Bar, WM_MOUSEMOVE, starts[0] + 2, 9);
    EXPECT_EQ(Bar->GetCursor(), crHandPoint);
    for (int x : starts) {
        SendMouse(Bar, WM_LBUTTONDOWN, x + 2, 9, MK_LBUTTON);
        SendMouse(Bar, WM_LBUTTONUP, x + 2, 9);
    }
    EXPECT_EQ(gOpened, (std::vector<String>{L"mailto:unit@example.org"}));
    EXPECT_EQ(Events.Anchors, (std::vector<String>{L"step7"}));
    SendMouse(Bar, WM_MOUSEMOVE, r.Right - 5, 9);
    EXPECT_EQ(Bar->GetCursor(), crDefault);
    // With AnchorHint the hint names the anchor under the cursor.
    Bar->SetAnchorHint(true);
    Panel(3)->GetOfficeHint()->SetTitle(L"Links");
    THintInfo info;
    info.CursorPos = TPoint(starts[1] + 2, 9);
    SendMessage(Bar->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    TPoint screen = Bar->ClientToScreen(info.CursorPos);
    EXPECT_EQ(info.HintPos, TPoint(screen.X + 10, screen.Y - 10));
    EXPECT_EQ(Bar->GetHintControl()->GetOfficeHint()->GetTitle(), L"");
    EXPECT_EQ(Bar->GetHintControl()->GetOfficeHint()->GetNotes()->GetText(), L"step7\r\n");
}

// A link is found where it is drawn: right-justified or centred text moves
// its link, and the pointer finds it there and nowhere else.
TEST_F(StatusBarTest, ALinkIsFoundWhereItIsDrawn) {
    Bar->SetURLColor(clRed);
    Panel(3)->SetStyle(psHTML);
    Panel(3)->SetText(L"<a href=\"go\">GGGG</a>");
    const TRect r = Bar->GetPanelPaintRect(3);
    for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
        SCOPED_TRACE(a);
        Panel(3)->SetAlignment(a);
        auto bmp = RenderControl(Bar);
        int drawnLeft = INT_MAX, drawnRight = INT_MIN;
        for (int x = r.Left; x < r.Right; ++x)
            if (bmp->Count(clRed, TRect(x, 0, x + 1, Bar->GetHeight())) > 0)
                drawnLeft = std::min(drawnLeft, x), drawnRight = std::max(drawnRight, x);
        ASSERT_LT(drawnLeft, drawnRight);
        int foundLeft = INT_MAX, foundRight = INT_MIN;
        for (int x = r.Left; x < r.Right; ++x) {
            SendMouse(Bar, WM_MOUSEMOVE, x, Bar->GetHeight() / 2);
            if (Bar->GetAnchor() == L"go") foundLeft = std::min(foundLeft, x), foundRight = std::max(foundRight, x);
        }
        ASSERT_LT(foundLeft, foundRight);
        EXPECT_LE(std::abs(foundLeft - drawnLeft), 3) << foundLeft << " against " << drawnLeft;
        EXPECT_LE(std::abs(foundRight - drawnRight), 3) << foundRight << " against " << drawnRight;
    }
}

TEST_F(StatusBarTest, HintsAutoHintAndAutoSize) {
    // The office hint of the panel under the cursor rides on the hint control.
    Panel(2)->GetOfficeHint()->SetTitle(L"Units");
    THintInfo info;
    info.CursorPos = TPoint(200, 9);
    SendMessage(Bar->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintControl, Bar->GetHintControl());
    EXPECT_EQ(Bar->GetHintControl()->GetOfficeHint()->GetTitle(), L"Units");
    // AutoHint: the hint action's text goes to the first panel, or to the
    // simple text in simple mode.
    Bar->SetAutoHint(true);
    THintAction action(nullptr);
    action.SetHint(L"Runs the step");
    EXPECT_TRUE(Bar->ExecuteAction(&action));
    EXPECT_EQ(Panel(0)->GetText(), L"Runs the step");
    Bar->SetSimplePanel(true);
    EXPECT_TRUE(Bar->ExecuteAction(&action));
    EXPECT_EQ(Bar->GetSimpleText(), L"Runs the step");
    Bar->SetSimplePanel(false);
    // The system's hint font until the bar takes its parent's font.
    EXPECT_TRUE(Bar->GetUseSystemFont());
    EXPECT_EQ(Bar->GetFont()->GetName(), Screen->GetHintFont()->GetName());
    SetOrdProp(Bar, L"ParentFont", 1);
    EXPECT_FALSE(Bar->GetUseSystemFont());
    EXPECT_TRUE(Bar->GetParentFont());
    // AutoSize: the text's width + 12, at least MinWidth; 16 more for the
    // grip on the last panel.
    Panel(1)->SetStyle(psText);
    Panel(3)->SetStyle(psText);
    Panel(1)->SetText(L"Connected to unit");
    Panel(3)->SetText(L"Connected to unit");
    Panel(1)->SetAutoSize(true);
    Panel(3)->SetAutoSize(true);
    EXPECT_GT(Panel(1)->GetWidth(), 40);
    EXPECT_EQ(Panel(3)->GetWidth(), Panel(1)->GetWidth() + 16);
    Panel(1)->SetMinWidth(60);
    Panel(1)->SetText(L"x");
    EXPECT_EQ(Panel(1)->GetWidth(), 60) << "MinWidth";
}

TEST_F(StatusBarTest, BlinkingTextShowsInHalfTheCycleAndFlippedPanelsSwapEnds) {
    Panel(0)->SetStyle(psHTML);
    Panel(0)->SetText(L"<BLINK>Alarm</BLINK> raised");
    // The timer's count runs 0..10; the blinking part shows in one half.
    auto tickTo = [&](int Count) {
        for (int i = 0; i < 12 && Bar->GetTimerCount() != Count; ++i) Tick();
        ASSERT_EQ(Bar->GetTimerCount(), Count);
    };
    auto dark = [&] {
        auto bmp = RenderControl(Bar);
        TRect r = Bar->GetPanelRect(0);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                TColor c = bmp->Pixel(x, y);
                n += GetRValue(c) < 0x70 && GetGValue(c) < 0x70 && GetBValue(c) < 0x70;
            }
        return n;
    };
    tickTo(3);
    int first = dark();
    tickTo(8);
    int second = dark();
    EXPECT_GT(std::abs(first - second), std::max(first, second) / 4) << first << " / " << second;
    // FlipChildren: the panels in reverse order; the last takes the old
    // first's width and the first the room the others leave.
    for (int i = 0; i < 4; ++i) Panel(i)->SetText(String(1, wchar_t(L'A' + i)));
    Panel(0)->SetStyle(psText);
    Bar->FlipChildren(true);
    EXPECT_EQ(Panel(0)->GetText(), L"D");
    EXPECT_EQ(Panel(3)->GetText(), L"A");
    EXPECT_EQ(Panel(3)->GetWidth(), 80);
    EXPECT_EQ(Panel(1)->GetWidth(), 130);
    EXPECT_EQ(Panel(0)->GetWidth(), Bar->GetClientWidth() - 130 - 100 - 80);
}

TEST_F(StatusBarTest, TheSizeGripSizesTheForm) {
    ASSERT_TRUE(Bar->SizeGripVisible());
    auto bmp = RenderControl(Bar);
    const TColor border = Bar->GetCurrentStyler()->GetBorderColor();
    const int W = Bar->GetWidth(), H = Bar->GetHeight();
    EXPECT_EQ(bmp->Pixel(W - 18 + 4, H - 1 - 5), border) << "a dark grip square";
    const int formW = Shown->Form->GetWidth(), formH = Shown->Form->GetHeight();
    TPoint grip = Bar->ClientToScreen(TPoint(W - 5, H - 5));
    LRESULT hit = SendMessage(Bar->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(grip.X, grip.Y));
    ASSERT_EQ(hit, HTBOTTOMRIGHT);
    SetCursorPos(grip.X, grip.Y);
    SendMessage(Bar->GetHandle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(grip.X, grip.Y));
    SetCursorPos(grip.X + 40, grip.Y + 30);
    SendMessage(Bar->GetHandle(), WM_MOUSEMOVE, 0, 0);
    SendMessage(Bar->GetHandle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Shown->Form->GetWidth(), formW + 40);
    EXPECT_EQ(Shown->Form->GetHeight(), formH + 30);
    // Without the grip, the bar's edges let the form's hit test through.
    Bar->SetSizeGrip(false);
    hit = SendMessage(Bar->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(grip.X, grip.Y));
    EXPECT_NE(hit, HTBOTTOMRIGHT);
}

// A bar whose scaling the test can ask for, as a form scaled to another
// screen density does.
class TScaledStatusBar : public TAdvOfficeStatusBar {
    T_CLASS(TScaledStatusBar, TAdvOfficeStatusBar)
public:
    using TAdvOfficeStatusBar::TAdvOfficeStatusBar;
    using TAdvOfficeStatusBar::ChangeScale;
};

// With the system font the bar's height and font stay as the system gives
// them and only its top follows the scaling; with a font of its own it
// scales whole.
TEST(StatusBarScaling, TheSystemFontKeepsAllButTheTop) {
    RegisterOfficeClasses();
    struct Case {
        bool SystemFont;
        TRect Bounds;
        bool FontScaled;
    } cases[] = {
        {true, TRect(10, 40, 10 + 300, 40 + 19), false},
        {false, TRect(20, 40, 20 + 600, 40 + 38), true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TScaledStatusBar> bar(Create<TScaledStatusBar>(nullptr));
        bar->SetAlign(alNone);
        bar->SetUseSystemFont(c.SystemFont);
        if (!c.SystemFont) bar->GetFont()->SetSize(9);
        bar->SetBounds(10, 20, 300, 19);
        const int32_t size = bar->GetFont()->GetSize();
        bar->ChangeScale(2, 1);
        EXPECT_EQ(bar->GetBoundsRect(), c.Bounds) << c.SystemFont;
        EXPECT_EQ(bar->GetFont()->GetSize(), c.FontScaled ? 2 * size : size) << c.SystemFont;
    }
}

}  // namespace

// The office pager: its drawing routines on memory bitmaps, its settings and
// appearance objects, the office styles, tab layout and scrolling, events,
// closing, reordering and undocking through real windows and messages.
#include <gtest/gtest.h>

#include "AdvOfficePager.h"
#include "AdvOfficePagerStylers.h"
#include "FaultingHeap.h"
#include "ImgList.h"
#include "OfficeClasses.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "VictimFreer.h"
#include "WindowTest.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace testsupport;
using namespace AdvOfficePagerStylers;

namespace {

::testing::AssertionResult Near(TColor Actual, TColor Expected, int Tolerance = 12) {
    Actual = ColorToRGB(Actual);
    Expected = ColorToRGB(Expected);
    int dr = abs(GetRValue(Actual) - GetRValue(Expected)), dg = abs(GetGValue(Actual) - GetGValue(Expected)),
        db = abs(GetBValue(Actual) - GetBValue(Expected));
    if (dr <= Tolerance && dg <= Tolerance && db <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
}

// A canvas on a memory bitmap.
struct BitmapCanvas {
    explicit BitmapCanvas(int W, int H, TColor Fill = clWhite) : Bmp(W, H, Fill), Canvas(Create<TCanvas>()) {
        Canvas->SetHandle(Bmp.DC());
    }
    ~BitmapCanvas() {
        Canvas->SetHandle(nullptr);
        delete Canvas;
    }
    MemoryBitmap Bmp;
    TCanvas* Canvas;
};

// ---------------------------------------------------------------------------
// Drawing routines

TEST(PagerDrawing, VistaBackgroundFillsSolidOrInTwoHalvesWithItsBorder) {
    struct Case {
        TColor Color, ColorTo, Mirror, MirrorTo, Border;
        bool Round;
        TColor Upper, Lower, Corner;
    } cases[] = {
        // Both ColorTo and ColorMirror clNone: one solid fill, whatever else.
        {0x00C000, clNone, clNone, 0x0000FF, clNone, false, 0x00C000, 0x00C000, 0x00C000},
        // Two halves: the upper from Color, the lower from ColorMirror.
        {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, clNone, false, 0xFF0000, 0x0000FF, 0xFF0000},
        // A square border takes the corner; a round one leaves it.
        {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x000000, false, 0xFF0000, 0x0000FF, 0x000000},
        {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x000000, true, 0xFF0000, 0x0000FF, 0xFF0000},
    };
    for (const Case& c : cases) {
        BitmapCanvas b(60, 40);
        DrawVistaBackground(b.Canvas, TRect(0, 0, 60, 40), c.Color, c.ColorTo, c.Mirror, c.MirrorTo, c.Border,
                            ggVertical, ggVertical, c.Round, true, tpTop, nullptr, false);
        EXPECT_TRUE(Near(b.Bmp.Pixel(30, 8), c.Upper)) << std::hex << c.Color;
        EXPECT_TRUE(Near(b.Bmp.Pixel(30, 32), c.Lower)) << std::hex << c.Mirror;
        EXPECT_TRUE(Near(b.Bmp.Pixel(0, 0), c.Corner, 60)) << std::hex << c.Border << " round " << c.Round;
    }
}

TEST(PagerDrawing, TabsAtTheBottomPutTheMirrorHalfNextToThePage) {
    BitmapCanvas b(60, 40);
    DrawVistaBackground(b.Canvas, TRect(0, 0, 60, 40), 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, clNone, ggVertical,
                        ggVertical, false, true, tpBottom, nullptr, false);
    EXPECT_TRUE(Near(b.Bmp.Pixel(30, 8), 0x0000FF));
    EXPECT_TRUE(Near(b.Bmp.Pixel(30, 32), 0xFF0000));
}

TEST(PagerDrawing, EachHalfIsPreFilledWithItsFirstColourWhereverItsGradientStarts) {
    // Color red, ColorTo green, ColorMirror blue, ColorMirrorTo yellow: the
    // pixels that only the solid pre-fill reaches show each half's first
    // colour, Color or ColorMirror, also where the gradient runs backwards.
    struct Case {
        TTabPosition Pos;
        TPoint At;
        TColor Expected;
    } cases[] = {
        {tpBottom, TPoint(0, 5), 0xFF0000},   // mirror half, left column
        {tpBottom, TPoint(0, 30), 0x0000FF},  // main half, left column
        {tpBottom, TPoint(30, 39), 0x0000FF}, // main half, last row
        {tpRight, TPoint(45, 0), 0x0000FF},   // main half, top row
        {tpRight, TPoint(15, 39), 0xFF0000},  // mirror half, last row
    };
    for (const Case& c : cases) {
        BitmapCanvas b(60, 40);
        DrawVistaBackground(b.Canvas, TRect(0, 0, 60, 40), 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, clNone, ggVertical,
                            ggVertical, false, true, c.Pos, nullptr, false);
        EXPECT_TRUE(Near(b.Bmp.Pixel(c.At.X, c.At.Y), c.Expected, 16)) << c.Pos << " at " << c.At.X << "," << c.At.Y;
    }
}

TEST(PagerDrawing, TabOutlinesRoundTheirCornersByTheRounding) {
    struct Case {
        TAdvTabShape Shape;
        int Rounding;
        TPoint Inside, Outside;
    } cases[] = {
        // Rounding 0: square corners, the corner pixel is inside.
        {tsRectangle, 0, TPoint(1, 1), TPoint(-1, -1)},
        // Rounding 8 cuts 24 pixels from each rounded corner.
        {tsRectangle, 8, TPoint(40, 2), TPoint(3, 3)},
        // A left ramp leaves the bottom-left of the tab open at the top.
        {tsLeftRamp, 1, TPoint(60, 5), TPoint(2, 3)},
    };
    for (const Case& c : cases) {
        BitmapCanvas b(100, 30);
        std::unique_ptr<TGPGraphicsPath> path(CreateTabPath(TRect(0, 0, 100, 30), c.Shape, c.Rounding, true, tpTop));
        TGPGraphics g(b.Bmp.DC());
        TGPSolidBrush brush(OpaqueArgbFromColor(0x000000));
        g.FillPath(&brush, path.get());
        EXPECT_EQ(b.Bmp.Pixel(c.Inside.X, c.Inside.Y), 0x000000) << c.Shape << "/" << c.Rounding;
        if (c.Outside.X >= 0) {
            EXPECT_EQ(b.Bmp.Pixel(c.Outside.X, c.Outside.Y), clWhite) << c.Shape << "/" << c.Rounding;
        }
    }
}

TEST(PagerDrawing, ProgressFillsItsCompletedPartAndNeverPastItsBar) {
    struct Case {
        int Position, Max;
        bool FullAtRight;  // the completed colour reaches the bar's end
        bool AnyComplete;
    } cases[] = {{50, 100, false, true}, {100, 100, true, true}, {250, 100, true, true}, {30, 0, false, false}};
    for (const Case& c : cases) {
        BitmapCanvas b(120, 20);
        std::unique_ptr<TTabProgress> p(Create<TTabProgress>());
        p->SetColor(0x00FF00);
        p->SetColorTo(clNone);
        p->SetCompleteColor(0x0000FF);
        p->SetCompleteColorTo(clNone);
        p->SetMax(c.Max);
        p->SetPosition(c.Position);
        TGPGraphics g(b.Bmp.DC());
        DrawProgress(p.get(), &g, TRect(10, 2, 100, 18), tpBottom, true);
        EXPECT_EQ(b.Bmp.Pixel(12, 10) == 0x0000FF, c.AnyComplete) << c.Position << "/" << c.Max;
        EXPECT_EQ(b.Bmp.Pixel(98, 10) == 0x0000FF, c.FullAtRight) << c.Position << "/" << c.Max;
        // Nothing beyond the bar (its right edge is taken one pixel out).
        EXPECT_EQ(b.Bmp.Pixel(105, 10), clWhite) << c.Position << "/" << c.Max;
    }
}

HGLOBAL FailingAlloc(SIZE_T) { return nullptr; }

TEST(PagerDrawing, APictureWithoutMemoryRaisesAndDrawsNothing) {
    BitmapCanvas b(40, 40);
    std::unique_ptr<TPageButtonSettings> settings(Create<TPageButtonSettings>());
    TGDIPPicture* pic = settings->GetCloseButtonPicture();
    ASSERT_FALSE(pic->GetEmpty());
    TGPGraphics g(b.Bmp.DC());
    std::unique_ptr<TCustomImageList> images(new TCustomImageList(16, 16));
    TBitmap strip;
    strip.SetSize(16, 16);
    images->Add(&strip, nullptr);
    {
        TPictureAllocStandIn failing(FailingAlloc);
        const String text = L"Could not allocate memory for image";
        EXPECT_EQ(MessageOf<Exception>([&] { DrawPictureInRect(&g, TRect(4, 4, 22, 22), pic); }), text);
        EXPECT_EQ(MessageOf<Exception>([&] { DrawGraphicImage(&g, b.Canvas, TPoint(4, 4), true, pic); }), text);
        EXPECT_EQ(MessageOf<Exception>([&] { DrawImageListImage(&g, b.Canvas, TPoint(4, 4), images.get(), 0, true); }), text);
    }
    EXPECT_EQ(b.Bmp.Count(clWhite, TRect(0, 0, 40, 40)), 1600);
    // With memory the picture is stretched in, its background keyed out:
    // the corner stays white, the cross's outline shows.
    DrawPictureInRect(&g, TRect(4, 4, 22, 22), pic);
    EXPECT_EQ(b.Bmp.Pixel(4, 21), clWhite);
    EXPECT_LT(b.Bmp.Count(clWhite, TRect(4, 4, 22, 22)), 18 * 18);
}

TEST(PagerDrawing, TruncatedTextKeepsWordWrapAndEndsInAnEllipsis) {
    BitmapCanvas b(10, 10);
    b.Canvas->GetFont()->SetName(L"Tahoma");
    b.Canvas->GetFont()->SetSize(8);
    String longText = L"A caption far too long for its box";
    EXPECT_EQ(TruncateText(longText, TRect(0, 0, 40, 20), false, true, tpTop, true, nullptr, nullptr, b.Canvas, nullptr),
              longText);
    String cut = TruncateText(longText, TRect(0, 0, 60, 20), false, false, tpTop, true, nullptr, nullptr, b.Canvas, nullptr);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    EXPECT_LT(cut.size(), longText.size());
    EXPECT_EQ(TruncateText(L"Fits", TRect(0, 0, 200, 20), false, false, tpTop, true, nullptr, nullptr, b.Canvas, nullptr),
              L"Fits");
    // Side tabs measure along the height.
    String side = TruncateText(longText, TRect(0, 0, 400, 60), false, false, tpLeft, true, nullptr, nullptr, b.Canvas, nullptr);
    EXPECT_EQ(side.substr(side.size() - 3), L"...");
}

// ---------------------------------------------------------------------------
// Settings and appearance objects

struct Counter {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

TEST(PagerClasses, SettersNotifyAsEachClassSays) {
    Counter gb, vb, ts, bs, fc, tc;
    std::unique_ptr<AdvOfficePager::TGradientBackground> g(Create<AdvOfficePager::TGradientBackground>());
    g->OnChange = TNotifyEvent(&gb, &Counter::Changed);
    g->SetColor(g->GetColor());
    EXPECT_EQ(gb.Count, 1) << "the strip background notifies even for the same value";
    std::unique_ptr<AdvOfficePager::TVistaBackground> v(Create<AdvOfficePager::TVistaBackground>());
    v->OnChange = TNotifyEvent(&vb, &Counter::Changed);
    v->SetColor(v->GetColor());
    EXPECT_EQ(vb.Count, 0);
    std::unique_ptr<AdvOfficePager::TVistaBackground> src(Create<AdvOfficePager::TVistaBackground>());
    src->SetColor(0x123456);
    v->Assign(src.get());
    EXPECT_EQ(vb.Count, 0) << "colours alone are copied silently";
    src->SetGradient(ggRadial);
    src->SetGradientMirror(ggDiagonalForward);
    v->Assign(src.get());
    EXPECT_EQ(vb.Count, 2);
    EXPECT_EQ(v->GetColor(), 0x123456);

    std::unique_ptr<TPagerTabSettings> s(Create<TPagerTabSettings>()), t(Create<TPagerTabSettings>());
    s->OnChange = TNotifyEvent(&ts, &Counter::Changed);
    s->Assign(t.get());
    EXPECT_EQ(ts.Count, 0) << "an equal source changes nothing";
    t->SetSpacing(9);
    t->SetHeight(30);
    t->SetShape(tsLeftRamp);
    s->Assign(t.get());
    EXPECT_EQ(s->GetSpacing(), 4) << "Spacing is not copied";
    EXPECT_EQ(s->GetHeight(), 30);
    EXPECT_EQ(s->GetShape(), tsLeftRamp);
    EXPECT_EQ(ts.Count, 2);

    std::unique_ptr<AdvOfficePager::TTabAppearance> a(Create<AdvOfficePager::TTabAppearance>()),
        b(Create<AdvOfficePager::TTabAppearance>());
    a->OnChange = TNotifyEvent(&tc, &Counter::Changed);
    a->OnFontChange = TNotifyEvent(&fc, &Counter::Changed);
    b->SetColorHot(0x00FF00);
    a->Assign(b.get());
    EXPECT_EQ(tc.Count + fc.Count, 0) << "fill colours are copied silently";
    EXPECT_EQ(a->GetColorHot(), 0x00FF00);
    b->GetFont()->SetSize(12);
    b->SetTextColor(0x111111);
    a->Assign(b.get());
    EXPECT_EQ(fc.Count, 1);
    EXPECT_EQ(tc.Count, 1);
    a->GetBackGround()->SetColor(0x222222);
    EXPECT_EQ(tc.Count, 2) << "the strip background reports through the appearance";
    a->ClearValues();
    EXPECT_EQ(a->GetHighLightColor(), clNone);
    EXPECT_EQ(a->GetTextColor(), clNone);
    EXPECT_EQ(tc.Count, 2);

    std::unique_ptr<TPageButtonSettings> p(Create<TPageButtonSettings>());
    p->OnChange = TNotifyEvent(&bs, &Counter::Changed);
    EXPECT_EQ(p->GetInsertButtonHint(), L"Insert new page");
    p->SetCloseButtonHint(L"Shut");
    p->SetButtonSize(18);
    EXPECT_EQ(bs.Count, 0);
    EXPECT_FALSE(p->GetNextPictureChanged());
    p->SetScrollButtonNextPicture(p->GetScrollButtonPrevPicture());
    EXPECT_EQ(bs.Count, 2) << "a picture reports its change, then the setter";
    EXPECT_TRUE(p->GetNextPictureChanged());
    std::unique_ptr<TPageButtonSettings> q(Create<TPageButtonSettings>());
    q->Assign(p.get());
    EXPECT_TRUE(q->FFirstPictureChanged && q->FLastPictureChanged && q->FNextPictureChanged && q->FPrevPictureChanged);
}

TEST(PagerClasses, BuiltInPicturesLoadFromTheProgramsResources) {
    std::unique_ptr<TPageButtonSettings> p(Create<TPageButtonSettings>());
    struct Case {
        TGDIPPicture* Picture;
        int W, H;
    } cases[] = {{p->GetScrollButtonNextPicture(), 9, 9}, {p->GetScrollButtonFirstPicture(), 16, 9},
                 {p->GetCloseButtonPicture(), 9, 9},      {p->GetPageListButtonPicture(), 9, 9},
                 {p->FScrollButtonDownLastPicture, 9, 16}, {p->FScrollButtonUpPicture, 9, 9}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.Picture->GetEmpty());
        EXPECT_EQ(c.Picture->GetWidth(), c.W);
        EXPECT_EQ(c.Picture->GetHeight(), c.H);
    }
}

TEST(PagerClasses, ScrollerAndDebugListGuardTheirBounds) {
    TPagerTabScroller s;
    s.SetMin(1);
    EXPECT_EQ(s.GetMin(), 0);
    s.SetMax(-1);
    EXPECT_EQ(s.GetMax(), 0);
    s.SetMax(3);
    s.SetPosition(2);
    EXPECT_TRUE(s.CanGoBack());
    EXPECT_TRUE(s.CanGoForward());
    std::unique_ptr<TDbgList> list(Create<TDbgList>());
    list->Add(nullptr);
    try {
        list->GetItemsEx(1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Index out of bounds in list read access");
    }
    try {
        list->SetItemsEx(3, nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Index out of bounds in list write access");
    }
}

// ---------------------------------------------------------------------------
// Office styles

TEST(PagerStyler, EachNamedStyleSetsItsOwnRow) {
    RegisterOfficeClasses();
    TAdvOfficePagerOfficeStyler s(nullptr);
    // Luna, as a new styler holds it.
    AdvOfficePager::TTabAppearance* t = s.GetTabAppearance();
    EXPECT_EQ(s.GetStyle(), psOffice2007Luna);
    EXPECT_EQ(t->GetBackGround()->GetColor(), 16767935);
    EXPECT_EQ(t->GetBorderColorHot(), 15383705);
    EXPECT_EQ(t->GetColorMirrorHotTo(), 10736609);
    EXPECT_EQ(t->GetGradientHot(), ggRadial);
    EXPECT_EQ(t->GetShadowColor(), 15255470);
    EXPECT_EQ(t->GetHighLightColorHot(), 16643309);
    EXPECT_EQ(s.GetPageAppearance()->GetColorMirrorTo(), 16773863);
    EXPECT_EQ(s.GetGlowButtonAppearance()->GetColorMirrorDownTo(), 5021693);
    EXPECT_EQ(s.GetGlowButtonAppearance()->GetBorderColorDisabled(), 13882323);
    EXPECT_TRUE(s.GetRoundEdges());
    // Rows per style: round edges, blend factor, hot gradient, and a few
    // colours; every style has a table of its own.
    struct Case {
        TOfficePagerStyle Style;
        bool Round;
        int Blend;
        TGDIPGradient Hot;
    } cases[] = {
        {psOffice2003Blue, true, 50, ggVertical},     {psOffice2003Silver, true, 50, ggVertical},
        {psOffice2003Olive, true, 50, ggVertical},    {psOffice2003Classic, true, 80, ggVertical},
        {psOffice2007Luna, true, 50, ggRadial},       {psOffice2007Obsidian, true, 50, ggRadial},
        {psWindowsXP, false, 50, ggVertical},         {psWhidbey, true, 50, ggVertical},
        {psOffice2007Silver, true, 50, ggRadial},     {psWindowsVista, false, 50, ggVertical},
        {psWindows7, false, 50, ggVertical},          {psTerminal, false, 50, ggVertical},
        {psOffice2010Blue, false, 50, ggVertical},    {psOffice2010Silver, false, 50, ggVertical},
        {psOffice2010Black, false, 50, ggVertical},
    };
    std::vector<std::vector<TColor>> seen;
    for (const Case& c : cases) {
        s.SetStyle(c.Style);
        EXPECT_EQ(s.GetRoundEdges(), c.Round) << c.Style;
        EXPECT_EQ(s.GetBlendFactor(), c.Blend) << c.Style;
        EXPECT_EQ(t->GetGradientHot(), c.Hot) << c.Style;
        std::vector<TColor> row = {t->GetBackGround()->GetColor(), t->GetBorderColorSelected(), t->GetColorSelected(),
                                   t->GetColorHot(), s.GetPageAppearance()->GetColor(),
                                   s.GetPageAppearance()->GetBorderColor(), s.GetGlowButtonAppearance()->GetColor()};
        for (const auto& other : seen) EXPECT_NE(row, other) << c.Style << " reuses another style's table";
        seen.push_back(row);
    }
    // The Windows XP row of system colours.
    s.SetStyle(psWindowsXP);
    EXPECT_EQ(t->GetBackGround()->GetColor(), clBtnFace);
    EXPECT_EQ(t->GetColorSelected(), 15717318);
    EXPECT_EQ(t->GetShadowColor(), 12560798);
    EXPECT_EQ(s.GetGlowButtonAppearance()->GetColorDown(), 11899524);
    EXPECT_EQ(s.GetGlowButtonAppearance()->GetBorderColorChecked(), clBlack);
    // Obsidian runs its strip background top to bottom.
    s.SetStyle(psOffice2007Obsidian);
    EXPECT_EQ(t->GetBackGround()->GetDirection(), gdVertical);
    EXPECT_EQ(t->GetGradientMirrorHot(), ggRadial);
}

TEST(PagerStyler, StylesKeepWhatTheirRowLeavesAndCustomChangesNoColour) {
    TAdvOfficePagerOfficeStyler s(nullptr);
    s.SetStyle(psOffice2010Blue);
    TColor highLight = s.GetTabAppearance()->GetHighLightColor();
    s.SetStyle(psWindows7);
    EXPECT_EQ(s.GetTabAppearance()->GetHighLightColor(), highLight);
    s.SetStyle(psOffice2007Luna);
    s.SetStyle(psOffice2003Blue);
    EXPECT_EQ(s.GetGlowButtonAppearance()->GetBorderColorChecked(), 4548219);
    // The same style again does nothing, not even the blend factor reset.
    s.SetBlendFactor(77);
    s.SetStyle(psOffice2003Blue);
    EXPECT_EQ(s.GetBlendFactor(), 77);
    TColor bg = s.GetTabAppearance()->GetBackGround()->GetColor();
    s.SetComponentStyle(tsCustom);
    EXPECT_EQ(s.GetStyle(), psCustom);
    EXPECT_EQ(s.GetBlendFactor(), 50);
    EXPECT_EQ(s.GetTabAppearance()->GetBackGround()->GetColor(), bg);
}

TEST(PagerStyler, ThemeFollowingGoesThroughTheNotifierWindow) {
    TAdvOfficePagerOfficeStyler s(nullptr);
    s.SetAutoThemeAdapt(true);
    TOfficeTheme theme = DetectOfficeTheme();
    EXPECT_EQ(s.GetOldOfficeTheme(), theme);
    TOfficePagerStyle mapped = s.GetStyle();
    EXPECT_NE(mapped, psCustom);
    // A theme message with an unchanged theme does nothing.
    s.SetStyle(psTerminal);
    SendMessageW(s.GetNotifierWindow()->GetHandle(), WM_OFFICETHEMECHANGED, 0, 0);
    SendMessageW(s.GetNotifierWindow()->GetHandle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(s.GetStyle(), psTerminal);
}

TEST(PagerStyler, MetroTonesReachPagersOnlyUnderTheCustomStyle) {
    ShownForm f(300, 200);
    auto* styler = Create<TAdvOfficePagerOfficeStyler>(f.Form);
    auto* pager = Create<TAdvOfficePager>(f.Form);
    pager->SetParent(f.Form);
    pager->SetAdvOfficePagerStyler(styler);
    styler->SetMetro(true);
    EXPECT_FALSE(pager->GetItones()) << "a named style keeps its look";
    styler->SetStyle(psCustom);
    styler->SetMetroColor(0x00C000);
    EXPECT_TRUE(pager->GetItones());
    EXPECT_EQ(pager->GetPagerTabAppearance()->GetColorSelected(), styler->GetTones().Background.BrushColor);
    // Any styler change ends the tones look.
    styler->SetShow3D(false);
    EXPECT_FALSE(pager->GetItones());
}

// ---------------------------------------------------------------------------
// A pager on a shown form, made in code.

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOfficeClasses();
        Pager = Create<TAdvOfficePager>(Form.Form);
        Pager->SetParent(Form.Form);
        Pager->SetBounds(0, 0, 400, 200);
        Pager->SetGlow(false);
        Pager->GetTabSettings()->SetWidth(100);
    }
    void AddPages(int N) {
        static const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta", L"Eta", L"Theta"};
        for (int i = 0; i < N; ++i) {
            auto* page = Create<TAdvOfficePage>(Form.Form);
            page->SetName(names[i]);
            page->SetCaption(names[i]);
            page->SetAdvOfficePager(Pager);
        }
        Pager->SetActivePageIndex(0);
    }
    TAdvOfficePage* Page(int i) { return Pager->GetAdvPages(i); }
    // A second pager on the form, whose tabs may be dragged off.
    TAdvOfficePager* NewPager() {
        auto* p = Create<TAdvOfficePager>(Form.Form);
        p->SetParent(Form.Form);
        p->SetBounds(0, 0, 400, 200);
        p->SetGlow(false);
        p->GetTabSettings()->SetWidth(100);
        p->SetAllowTabUndock(true);
        return p;
    }
    TAdvOfficePage* NewPage(const wchar_t* Caption, TAdvOfficePager* In) {
        auto* page = Create<TAdvOfficePage>(Form.Form);
        page->SetCaption(Caption);
        page->SetAdvOfficePager(In);
        return page;
    }
    std::vector<int> ShownTabs() {
        std::vector<int> shown;
        for (int i = 0; i < Pager->GetAdvPageCount(); ++i)
            if (Pager->GetTabRect(i).Left >= 0) shown.push_back(i);
        return shown;
    }
    void Click(TWinControl* C, int X, int Y, UINT Down = WM_LBUTTONDOWN, UINT Up = WM_LBUTTONUP,
               WPARAM Keys = MK_LBUTTON) {
        SendMouse(C, WM_MOUSEMOVE, X, Y);
        SendMouse(C, Down, X, Y, Keys);
        SendMouse(C, Up, X, Y);
        PumpPending();
    }
    TPoint Centre(const TRect& R) { return TPoint(R.Left + R.Width() / 2, R.Top + R.Height() / 2); }
    // A mouse message during a tab drag: it goes to the window holding the
    // capture, at the point of P (a point of P's client area).
    void DragMouse(TAdvOfficePager* P, UINT Msg, TPoint At) {
        TPoint s = P->ClientToScreen(At);
        SetCursorPos(s.X, s.Y);
        HWND cap = GetCapture();
        if (!cap || cap == P->GetHandle()) {
            SendMouse(P, Msg, At.X, At.Y, Msg == WM_MOUSEMOVE ? MK_LBUTTON : 0);
            return;
        }
        POINT pt{s.X, s.Y};
        ScreenToClient(cap, &pt);
        SendMessageW(cap, Msg, Msg == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(pt.x, pt.y));
    }

    ShownForm Form{420, 220};
    TAdvOfficePager* Pager = nullptr;
};

// Counts the asks for a size.
struct TCountsSizing : TObject {
    void CanResize(TObject*, int&, int&, bool&) { ++Asked; }
    int Asked = 0;
};

// Loaded, the pager places its pages once, through its alignment: a page
// held smaller than the page area by its constraints is sized once.
TEST_F(PagerTest, LoadedPlacesThePagesOnce) {
    AddPages(2);
    Page(0)->GetConstraints()->SetMaxHeight(50);
    ASSERT_EQ(Page(0)->GetHeight(), 50);
    TCountsSizing sizing;
    Page(0)->OnCanResize = TCanResizeEvent(&sizing, &TCountsSizing::CanResize);
    Pager->Loaded();
    EXPECT_EQ(sizing.Asked, 1);
    Page(0)->OnCanResize = nullptr;
}

TEST_F(PagerTest, FixedWidthTabsLieOnEverySide) {
    AddPages(2);
    struct Case {
        TTabPosition Pos;
        TRect Tab0, Tab1, PageRect;
    } cases[] = {
        {tpTop, TRect(5, 4, 105, 30), TRect(109, 4, 209, 30), TRect(1, 26, 399, 198)},
        {tpBottom, TRect(5, 170, 105, 196), TRect(109, 170, 209, 196), TRect(1, 2, 399, 174)},
        {tpLeft, TRect(4, 5, 30, 105), TRect(4, 109, 30, 209), TRect(26, 2, 399, 198)},
        {tpRight, TRect(370, 5, 396, 105), TRect(370, 109, 396, 209), TRect(1, 2, 374, 198)},
    };
    for (const Case& c : cases) {
        Pager->SetTabPosition(c.Pos);
        if (c.Pos == tpLeft || c.Pos == tpRight) {
            // Side tabs need the height for two 100-pixel tabs.
            Pager->SetHeight(260);
        } else {
            Pager->SetHeight(200);
        }
        TRect pr = c.PageRect;
        if (c.Pos == tpLeft || c.Pos == tpRight) pr.Bottom += 60;
        EXPECT_EQ(Pager->GetTabRect(0), c.Tab0) << c.Pos;
        EXPECT_EQ(Pager->GetTabRect(1), c.Tab1) << c.Pos;
        EXPECT_EQ(Pager->GetPageRect(), pr) << c.Pos;
        EXPECT_EQ(Page(0)->GetBoundsRect(), pr) << c.Pos;
        EXPECT_FALSE(Pager->GetTabScroller()->GetVisible());
        EXPECT_EQ(Pager->GetScrollNextButton(), nullptr);
    }
}

TEST_F(PagerTest, OverflowingTabsScrollAndTheActiveTabIsScrolledIntoView) {
    AddPages(8);
    TPagerTabScroller* s = Pager->GetTabScroller();
    // Button area 3 + 2 x 18 + 4 long ending at 396: the run ends at 353.
    ASSERT_TRUE(s->GetVisible());
    EXPECT_EQ(Pager->GetButtonsRect(), TRect(353, 4, 396, 30));
    EXPECT_EQ(s->GetMax(), 5);
    ASSERT_NE(Pager->GetScrollNextButton(), nullptr);
    EXPECT_FALSE(Pager->GetScrollPrevButton()->GetEnabled());
    struct Case {
        int Position;
        std::vector<int> Shown;
    } cases[] = {{0, {0, 1, 2}}, {2, {2, 3, 4}}, {5, {5, 6, 7}}};
    for (const Case& c : cases) {
        s->SetPosition(c.Position);
        EXPECT_EQ(ShownTabs(), c.Shown) << c.Position;
        EXPECT_EQ(Pager->GetTabRect(c.Position).Left, 5) << c.Position;
    }
    // The Next button scrolls by one; Previous comes back.
    s->SetPosition(0);
    Pager->UpdateButtons();
    TRect next = Pager->GetNextButtonRect();
    Click(Pager->GetScrollNextButton(), 5, 5);
    EXPECT_EQ(s->GetPosition(), 1);
    EXPECT_TRUE(Pager->GetScrollPrevButton()->GetEnabled());
    EXPECT_EQ(Pager->GetScrollNextButton()->GetBoundsRect(), next);
    // Selecting a tab that is scrolled off brings it into view.
    Pager->SetActivePageIndex(7);
    EXPECT_EQ(s->GetPosition(), 5);
    EXPECT_GE(Pager->GetTabRect(7).Left, 0);
    // Moving or removing pages keeps the active tab in view as well.
    Pager->SetActivePageIndex(0);
    s->SetPosition(0);
    Pager->MoveAdvPage(0, 7);
    EXPECT_EQ(Pager->GetActivePageIndex(), 7);
    EXPECT_GE(Pager->GetTabRect(7).Left, 0) << "after a move";
    Pager->SetActivePageIndex(0);
    s->SetPosition(5);
    ASSERT_EQ(Pager->GetTabRect(0).Left, -1);
    Pager->RemoveAdvPage(Page(7));
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    EXPECT_GE(Pager->GetTabRect(0).Left, 0) << "after a removal";
}

TEST_F(PagerTest, FixedTabsStayAndHiddenTabsTakeNoRoom) {
    AddPages(8);
    Pager->SetFixedTabs(1);
    TPagerTabScroller* s = Pager->GetTabScroller();
    s->SetPosition(3);
    EXPECT_EQ(Pager->GetTabRect(0).Left, 5);
    EXPECT_EQ(Pager->GetTabRect(4).Left, 109);
    EXPECT_LT(Pager->GetTabRect(1).Left, 0);
    Pager->SetFixedTabs(8);
    EXPECT_EQ(Pager->GetFixedTabs(), 0) << "a value at or above the page count stores 0";
    s->SetPosition(0);
    Page(1)->SetTabVisible(false);
    EXPECT_LT(Pager->GetTabRect(1).Left, 0);
    EXPECT_EQ(Pager->GetTabRect(2).Left, 109);
    EXPECT_EQ(Pager->IndexOfTabAt(120, 10), 2);
}

struct EventLog {
    std::vector<String> Lines;
    TAdvOfficePager* Pager = nullptr;
    void Changing(TObject*, int From, int To, bool&) { Lines.push_back(L"changing " + IntToStr(From) + L">" + IntToStr(To)); }
    void Change(TObject*) { Lines.push_back(L"change " + IntToStr(Pager->GetActivePageIndex())); }
    void TabClick(TObject*, int I) { Lines.push_back(L"click " + IntToStr(I) + L" on " + IntToStr(Pager->GetActivePageIndex())); }
    void TabRightClick(TObject*, int I) { Lines.push_back(L"right " + IntToStr(I)); }
    void TabDblClick(TObject*, int I) { Lines.push_back(L"double " + IntToStr(I)); }
    void Enter(TObject*, int I) { Lines.push_back(L"enter " + IntToStr(I)); }
    void Leave(TObject*, int I) { Lines.push_back(L"leave " + IntToStr(I)); }
    void Moved(TObject*, int F, int T) { Lines.push_back(L"moved " + IntToStr(F) + L">" + IntToStr(T)); }
    void CheckBox(TObject*, int I) { Lines.push_back(L"check " + IntToStr(I)); }
    void ClosePage(TObject*, int I, bool& Allow) {
        Lines.push_back(L"close " + IntToStr(I));
        Allow = AllowClose;
    }
    void ClosedPage(TObject*, int I) { Lines.push_back(L"closed " + IntToStr(I)); }
    void Dock(TObject*, TAdvOfficePage* P) { Lines.push_back(L"dock " + P->GetCaption()); }
    void UnDock(TObject*, TAdvOfficePage* P) { Lines.push_back(L"undock " + P->GetCaption()); }
    void Insert(TObject*, TAdvOfficePage* P) { Lines.push_back(L"insert " + P->GetCaption()); }
    bool AllowClose = true;
    void Wire(TAdvOfficePager* P) {
        Pager = P;
        P->OnChanging = TTabChangingEvent(this, &EventLog::Changing);
        P->OnChange = TNotifyEvent(this, &EventLog::Change);
        P->OnTabClick = TTabClickEvent(this, &EventLog::TabClick);
        P->OnTabRightClick = TTabClickEvent(this, &EventLog::TabRightClick);
        P->OnTabDblClick = TTabClickEvent(this, &EventLog::TabDblClick);
        P->OnTabMouseEnter = TTabEvent(this, &EventLog::Enter);
        P->OnTabMouseLeave = TTabEvent(this, &EventLog::Leave);
        P->OnTabMoved = TTabMovedEvent(this, &EventLog::Moved);
        P->OnTabCheckBoxClick = TTabClickEvent(this, &EventLog::CheckBox);
        P->OnClosePage = TOnClosePage(this, &EventLog::ClosePage);
        P->OnClosedPage = TOnClosedPage(this, &EventLog::ClosedPage);
        P->OnTabDock = TPageEvent(this, &EventLog::Dock);
        P->OnTabUnDock = TPageEvent(this, &EventLog::UnDock);
        P->OnInsertPage = TPageEvent(this, &EventLog::Insert);
    }
};

TEST_F(PagerTest, MouseOnTabsFiresTheTabEventsInOrder) {
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    TPoint t0 = Centre(Pager->GetTabRect(0)), t1 = Centre(Pager->GetTabRect(1)), t2 = Centre(Pager->GetTabRect(2));
    SendMouse(Pager, WM_MOUSEMOVE, t0.X, t0.Y);
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    SendMouse(Pager, WM_LBUTTONDOWN, t1.X, t1.Y, MK_LBUTTON);
    SendMouse(Pager, WM_LBUTTONUP, t1.X, t1.Y);
    SendMouse(Pager, WM_LBUTTONDBLCLK, t1.X, t1.Y, MK_LBUTTON);
    SendMouse(Pager, WM_LBUTTONUP, t1.X, t1.Y);
    SendMouse(Pager, WM_MOUSEMOVE, t2.X, t2.Y);
    SendMouse(Pager, WM_RBUTTONDOWN, t2.X, t2.Y, MK_RBUTTON);
    SendMouse(Pager, WM_RBUTTONUP, t2.X, t2.Y);
    SendMouse(Pager, WM_MBUTTONDOWN, t0.X, t0.Y, MK_MBUTTON);
    SendMouse(Pager, WM_MBUTTONUP, t0.X, t0.Y);
    PumpPending();
    // The second press of a double click is a press too.
    std::vector<String> expected = {L"enter 0",  L"leave 0",      L"enter 1",  L"click 1 on 0", L"changing 0>1",
                                    L"change 1", L"click 1 on 1", L"double 1", L"leave 1",      L"enter 2",
                                    L"right 2",  L"changing 1>2", L"change 2", L"leave 2",      L"enter 0"};
    EXPECT_EQ(log.Lines, expected);
}

// A disabled tab never turns hot, but the pointer enters it once: moves over
// it fire no more enters, a move off it and back one more.
TEST_F(PagerTest, ADisabledTabIsEnteredOncePerVisit) {
    AddPages(3);
    Page(1)->SetTabEnabled(false);
    EventLog log;
    log.Wire(Pager);
    const TRect t1 = Pager->GetTabRect(1);
    const TPoint t0 = Centre(Pager->GetTabRect(0)), t2 = Centre(Pager->GetTabRect(2));
    const TPoint inside[] = {Centre(t1), TPoint(t1.Left + 3, t1.Top + 5), TPoint(t1.Right - 3, t1.Top + 5)};
    SendMouse(Pager, WM_MOUSEMOVE, t0.X, t0.Y);
    for (const TPoint& p : inside) SendMouse(Pager, WM_MOUSEMOVE, p.X, p.Y);
    SendMouse(Pager, WM_MOUSEMOVE, t2.X, t2.Y);
    for (const TPoint& p : inside) SendMouse(Pager, WM_MOUSEMOVE, p.X, p.Y);
    PumpPending();
    EXPECT_EQ(log.Lines, (std::vector<String>{L"enter 0", L"leave 0", L"enter 1", L"enter 2", L"leave 2", L"enter 1"}));
    EXPECT_EQ(Pager->GetHotPageIndex(), -1);
}

TEST_F(PagerTest, VetoKeepsThePageAndOnePageChangesAgain) {
    AddPages(2);
    EventLog log;
    log.Wire(Pager);
    struct Veto {
        void Changing(TObject*, int, int, bool& Allow) { Allow = false; }
    } veto;
    Pager->OnChanging = TTabChangingEvent(&veto, &Veto::Changing);
    Pager->SetActivePageIndex(1);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    EXPECT_TRUE(log.Lines.empty());
    log.Wire(Pager);
    Pager->SetActivePageIndex(0);
    EXPECT_TRUE(log.Lines.empty()) << "the active page again does nothing with two pages";
    delete Page(1);
    Pager->SetActivePageIndex(0);
    EXPECT_EQ(log.Lines, (std::vector<String>{L"changing 0>0", L"change 0"}));
}

TEST_F(PagerTest, RemovingTheActivePageSelectsTheNextVisibleEnabledOne) {
    AddPages(4);
    Pager->SetActivePageIndex(1);
    Page(2)->SetTabEnabled(false);
    TAdvOfficePage* delta = Page(3);
    delete Page(1);
    EXPECT_EQ(Pager->GetActivePage(), delta);
    EXPECT_EQ(Pager->GetActivePageIndex(), 2);
    // A page before the active one: the same page stays active, one lower.
    delete Page(0);
    EXPECT_EQ(Pager->GetActivePage(), delta);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
}

// A page's OnShow comes once, when the change has put the page in place,
// whether the page holds controls or not; OnHide once too, also from a page
// that frees itself in it, and the clicked page is then the active one.
TEST_F(PagerTest, APageHearsOnShowAndOnHideOnceAsItsTabIsClicked) {
    AddPages(3);
    struct Log {
        TAdvOfficePager* Pager = nullptr;
        std::vector<String> Lines;
        bool FreeOnHide = false;
        void Show(TObject* Sender) {
            auto* page = static_cast<TAdvOfficePage*>(Sender);
            bool active = Pager->GetActivePage() == page;
            Lines.push_back(L"show " + page->GetCaption() + (page->GetVisible() ? L" visible" : L" hidden") +
                            (active ? L" active" : L""));
        }
        void Hide(TObject* Sender) {
            auto* page = static_cast<TAdvOfficePage*>(Sender);
            Lines.push_back(L"hide " + page->GetCaption());
            if (FreeOnHide) delete page;
        }
    } log;
    log.Pager = Pager;
    auto* edit = Create<TEdit>(Page(2));
    edit->SetParent(Page(2));
    for (int i = 0; i < 3; ++i) {
        Page(i)->OnShow = TNotifyEvent(&log, &Log::Show);
        Page(i)->OnHide = TNotifyEvent(&log, &Log::Hide);
    }
    auto clickTab = [&](int Index) {
        TPoint t = Centre(Pager->GetTabRect(Index));
        Click(Pager, t.X, t.Y);
    };
    clickTab(1);  // a page without controls
    clickTab(2);  // a page holding one
    EXPECT_EQ(log.Lines, (std::vector<String>{L"hide Alpha", L"show Beta visible active", L"hide Beta",
                                              L"show Gamma visible active"}));
    // Gamma frees itself as it is hidden: Alpha, clicked, is shown and active.
    log.Lines.clear();
    log.FreeOnHide = true;
    TAdvOfficePage* alpha = Page(0);
    clickTab(0);
    EXPECT_EQ(log.Lines, (std::vector<String>{L"hide Gamma", L"show Alpha visible active"}));
    ASSERT_EQ(Pager->GetAdvPageCount(), 2);
    EXPECT_EQ(Pager->GetActivePage(), alpha);
    EXPECT_TRUE(alpha->GetVisible());
    EXPECT_FALSE(Page(1)->GetVisible());
    // Alpha frees itself as it is hidden, with Beta clicked at the index
    // that the list loses.
    log.Lines.clear();
    TAdvOfficePage* beta = Page(1);
    clickTab(1);
    EXPECT_EQ(log.Lines, (std::vector<String>{L"hide Alpha", L"show Beta visible active"}));
    ASSERT_EQ(Pager->GetAdvPageCount(), 1);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    EXPECT_EQ(Pager->GetActivePage(), beta);
}

TEST_F(PagerTest, CheckBoxClicksToggleAndReport) {
    AddPages(2);
    EventLog log;
    log.Wire(Pager);
    Page(1)->SetShowCheckBox(true);
    TRect cb = Pager->GetCheckBoxRect(1);
    EXPECT_EQ(cb.Left, Pager->GetTabRect(1).Left + 5);
    EXPECT_EQ(cb.Width(), 15);
    SendMouse(Pager, WM_LBUTTONUP, cb.Left + 7, cb.Top + 7);
    EXPECT_TRUE(Page(1)->GetChecked());
    EXPECT_EQ(log.Lines, (std::vector<String>{L"check 1"}));
}

TEST_F(PagerTest, TheCloseButtonClosesAndTheClosedListReopens) {
    AddPages(4);
    EventLog log;
    log.Wire(Pager);
    Pager->GetButtonSettings()->SetCloseButton(true);
    Pager->GetButtonSettings()->SetClosedListButton(true);
    TAdvGlowButton* close = Pager->GetCloseButtonGlobal();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetBoundsRect(), Pager->GetCloseButtonRect(-1));
    // A veto keeps the page.
    log.AllowClose = false;
    Click(close, 5, 5);
    EXPECT_TRUE(Page(0)->GetTabVisible());
    EXPECT_EQ(log.Lines, (std::vector<String>{L"close 0"}));
    log.Lines.clear();
    log.AllowClose = true;
    Click(close, 5, 5);
    EXPECT_FALSE(Page(0)->GetTabVisible());
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    EXPECT_EQ(Pager->ClosedPageCount(), 1);
    ASSERT_NE(Pager->GetClosedListButton(), nullptr);
    EXPECT_TRUE(Pager->GetClosedListButton()->GetVisible());
    EXPECT_EQ(log.Lines, (std::vector<String>{L"close 0", L"changing 0>1", L"change 1", L"closed 0"}));
    // Two more closed, then all three back.
    Pager->CloseActivePage();
    Pager->CloseActivePage();
    EXPECT_EQ(Pager->ClosedPageCount(), 3);
    EXPECT_EQ(Pager->GetActivePageIndex(), 3);
    EXPECT_TRUE(Pager->OpenClosedPage(Page(1)));
    EXPECT_EQ(Pager->ClosedPageCount(), 2);
    Pager->OpenAllClosedPages();
    EXPECT_EQ(Pager->ClosedPageCount(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Page(i)->GetTabVisible());
    EXPECT_FALSE(Pager->GetClosedListButton()->GetVisible());
    // The closed list's menu reopens the page its item names (the handler
    // takes the place of the popup, which would wait for the user).
    Pager->CloseActivePage();
    struct At {
        TPoint P{-1, -1};
        void Click(TObject*, int X, int Y) { P = TPoint(X, Y); }
    } at;
    Pager->OnClosedListClick = TClosedListClick(&at, &At::Click);
    Pager->ClosedListButtonClick(nullptr);
    TPoint below = Pager->ClientToScreen(TPoint(Pager->GetClosedListButton()->GetLeft(),
                                                Pager->GetClosedListButton()->GetTop() + Pager->GetClosedListButton()->GetHeight()));
    EXPECT_EQ(at.P, below);
    TPopupMenu* menu = Pager->GetInternalClosedListMenu();
    PumpPending();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItems()->GetCount(), 1);
    EXPECT_EQ(menu->GetItems()->GetItem(0)->GetCaption(), L"Delta");
    menu->GetItems()->GetItem(0)->Click();
    EXPECT_EQ(Pager->ClosedPageCount(), 0);
}

TEST_F(PagerTest, CloseButtonsOnTabsCloseTheirTabAndFreeOnCloseFreesThePage) {
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    Pager->GetButtonSettings()->SetCloseButton(true);
    Pager->SetCloseOnTab(true);
    Pager->SetFreeOnClose(true);
    Pager->UpdateButtons();
    TRect r = Pager->GetCloseButtonRect(0);
    TRect tab = Pager->GetTabRect(0);
    EXPECT_EQ(r, TRect(tab.Right - 18 - 4, tab.Bottom - 18 - 5, tab.Right - 4, tab.Bottom - 5));
    EXPECT_LT(Pager->GetCloseButtonRect(1).Left, 0) << "only the active tab shows its button";
    TAdvGlowButton* button = nullptr;
    for (int i = 0; i < Pager->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvGlowButton*>(Pager->GetControl(i)); b && b->GetVisible() && b->GetBoundsRect() == r)
            button = b;
    ASSERT_NE(button, nullptr);
    TAdvOfficePage* alpha = Page(0);
    Click(button, 5, 5);
    PumpPending();
    EXPECT_EQ(Pager->IndexOfPage(alpha), -1);
    EXPECT_EQ(Form->FindComponent(L"Alpha"), nullptr) << "the page was freed";
    EXPECT_EQ(Pager->GetAdvPageCount(), 2);
    EXPECT_EQ(Pager->GetActivePage()->GetCaption(), L"Beta");
    EXPECT_EQ(log.Lines.front(), L"close 0");
    EXPECT_EQ(log.Lines.back(), L"closed 0");
}

// The office-look close button on a tab closes its page on a left-button
// release only.
TEST_F(PagerTest, OnlyALeftReleaseOverATabsCloseButtonClosesItsPage) {
    AddPages(2);
    Pager->GetButtonSettings()->SetCloseButton(true);
    Pager->SetCloseOnTab(true);
    Pager->UpdateButtons();
    TRect r = Pager->GetCloseButtonRect(0);
    TAdvGlowButton* button = nullptr;
    for (int i = 0; i < Pager->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvGlowButton*>(Pager->GetControl(i)); b && b->GetVisible() && b->GetBoundsRect() == r)
            button = b;
    ASSERT_NE(button, nullptr);
    struct Release {
        UINT Down, Up;
        WPARAM Keys;
    } const others[] = {{WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}, {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON}};
    for (const Release& k : others) {
        Click(button, 5, 5, k.Down, k.Up, k.Keys);
        EXPECT_TRUE(Page(0)->GetTabVisible()) << k.Up;
    }
    Click(button, 5, 5);
    EXPECT_FALSE(Page(0)->GetTabVisible());
}

TEST_F(PagerTest, InsertButtonAddsANumberedPage) {
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    Pager->GetButtonSettings()->SetShowInsertButton(true);
    TRect r = Pager->GetInsertButtonRect();
    EXPECT_EQ(r.Left, Pager->GetTabRect(2).Right);
    Click(Pager, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    ASSERT_EQ(Pager->GetAdvPageCount(), 4);
    EXPECT_EQ(Pager->GetActivePageIndex(), 3);
    EXPECT_EQ(Page(3)->GetCaption(), L"AdvOfficePage3");
    EXPECT_EQ(log.Lines.back(), L"insert AdvOfficePage3");
}

TEST_F(PagerTest, ReorderingMovesTheDroppedTabAndShowsTheArrow) {
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    Pager->SetTabReorder(true);
    TPoint t0 = Centre(Pager->GetTabRect(0)), t1 = Centre(Pager->GetTabRect(1)), t2 = Centre(Pager->GetTabRect(2));
    // A real drag: press on the first tab, move past the threshold onto the
    // others, release on the third.
    SendMouse(Pager, WM_MOUSEMOVE, t0.X, t0.Y);
    SendMouse(Pager, WM_LBUTTONDOWN, t0.X, t0.Y, MK_LBUTTON);
    ASSERT_NE(Pager->GetArrow(), nullptr);
    // While the drag runs the mouse goes to the window holding the capture.
    auto drag = [&](UINT Msg, TPoint At) { DragMouse(Pager, Msg, At); };
    drag(WM_MOUSEMOVE, t1);
    drag(WM_MOUSEMOVE, t2);
    PumpPending();
    EXPECT_TRUE(Pager->GetArrow()->GetVisible());
    TRect target = Pager->GetTabRect(2);
    TPoint tip = Pager->ClientToScreen(TPoint(target.Left + target.Width() / 2, target.Top - 9));
    EXPECT_EQ(Pager->GetArrow()->GetBoundsRect().TopLeft(), tip);
    drag(WM_LBUTTONUP, t2);
    PumpPending();
    EXPECT_EQ(Page(2)->GetCaption(), L"Alpha");
    EXPECT_EQ(Pager->GetActivePageIndex(), 2);
    EXPECT_FALSE(Pager->GetArrow()->GetVisible());
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), String(L"moved 0>2")), 1);
}

TEST_F(PagerTest, APageUndockedWithoutAPlaceFloatsWhereItsPagerShowsItsClientArea) {
    SetCursorPos(1270, 1015);
    AddPages(2);
    Pager->SetAllowTabUndock(true);
    TAdvOfficePage* beta = Page(1);
    // Where a new floating window stands before it is placed.
    std::unique_ptr<TFloatingPagerWindow> fresh(Create<TFloatingPagerWindow>(nullptr));
    const int left0 = fresh->GetLeft(), top0 = fresh->GetTop();
    Pager->UndockPageAt(beta, 0, 0);
    TForm* window = beta->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    TAdvOfficePager* floating = beta->GetAdvOfficePager();
    ASSERT_NE(floating, nullptr);
    // The window moved by the offset of its pager's client area within it.
    TPoint origin = floating->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ(window->GetLeft(), left0 + (origin.X - window->GetLeft()));
    EXPECT_EQ(window->GetTop(), top0 + (origin.Y - window->GetTop()));
    EXPECT_GT(origin.Y - window->GetTop(), 0) << "the caption lies above the pager";
    Pager->ResetPages();
    PumpPending();
    EXPECT_EQ(Pager->GetAdvPageCount(), 2);
}

TEST_F(PagerTest, UndockedPagesFloatAndComeBackWhenTheirWindowCloses) {
    // The pointer rests where no window of this test lies, or the floating
    // window appearing under it (or the pager it docks back to) would add
    // hover events to the log.
    SetCursorPos(1270, 1015);
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    Pager->SetAllowTabUndock(true);
    TAdvOfficePage* beta = Page(1);
    Pager->UndockPage(beta, 200, 150, 300, 200);
    EXPECT_EQ(Pager->GetAdvPageCount(), 2);
    EXPECT_EQ(Pager->GetFloatingPageCount(), 1);
    TForm* window = beta->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(beta->FloatingWindow(), nullptr);
    EXPECT_NE(beta->FloatingWindow()->AdvPager(), Pager);
    EXPECT_TRUE(beta->GetFloating());
    EXPECT_EQ(window->GetLeft(), 200);
    EXPECT_NE(Pager->GetSettings().find(L",F:1[200:150:300:200]"), String::npos) << StringToAnsi(Pager->GetSettings());
    // Closing the floating window docks its page back.
    window->Close();
    PumpPending();
    EXPECT_EQ(Pager->GetAdvPageCount(), 3);
    EXPECT_EQ(beta->GetAdvOfficePager(), Pager);
    EXPECT_FALSE(beta->GetFloating());
    EXPECT_EQ(log.Lines, (std::vector<String>{L"undock Beta", L"dock Beta"}));
    // The layout string and ResetPages also bring floating pages home.
    Pager->UndockPageAt(beta, 220, 160);
    Pager->ResetPages();
    PumpPending();
    EXPECT_EQ(Pager->GetAdvPageCount(), 3);
    EXPECT_EQ(Page(1), beta);
}

class TTestFloatingWindow : public TFloatingPagerWindow {
    T_PUBLISHED_CLASS(TTestFloatingWindow, TFloatingPagerWindow)
public:
    using TFloatingPagerWindow::TFloatingPagerWindow;
};
}  // namespace
T_PUBLISHED(TTestFloatingWindow) {}
namespace {

TEST_F(PagerTest, UndockedPagesFloatInTheWindowClassAndStyleTheyAreGiven) {
    AddPages(2);
    Pager->SetAllowTabUndock(true);
    EXPECT_EQ(Pager->GetFloatingPagerWindowClass(), TFloatingPagerWindow::StaticClass());
    RegisterComponentClass<TTestFloatingWindow>();
    Pager->SetFloatingPagerWindowClass(TTestFloatingWindow::StaticClass());
    Pager->SetFloatingBorderStyle(bsNone);
    TAdvOfficePage* beta = Page(1);
    Pager->UndockPage(beta, 200, 150, 300, 200);
    TForm* window = beta->GetFloatingWindow();
    ASSERT_NE(dynamic_cast<TTestFloatingWindow*>(window), nullptr);
    EXPECT_EQ(window->GetBorderStyle(), bsNone);
    // A borderless window keeps a 2-pixel edge round its pager.
    TPadding* pad = window->GetPadding();
    EXPECT_EQ(TRect(pad->GetLeft(), pad->GetTop(), pad->GetRight(), pad->GetBottom()), TRect(2, 2, 2, 2));
    ASSERT_NE(beta->FloatingWindow(), nullptr);
    EXPECT_EQ(beta->FloatingWindow()->AdvPager()->GetParent(), window);
    window->Close();
    PumpPending();
    EXPECT_EQ(beta->GetAdvOfficePager(), Pager);
}

TEST_F(PagerTest, PullingATabOffTheStripUndocksItAndDraggingItBackDocksIt) {
    AddPages(3);
    EventLog log;
    log.Wire(Pager);
    Pager->SetAllowTabUndock(true);
    TAdvOfficePage* beta = Page(1);
    // The press runs the pager's own drag loop, so the moves and the
    // release are queued before it; the loop reads where the cursor is.
    TPoint t1 = Centre(Pager->GetTabRect(1));
    TPoint off = Pager->ClientToScreen(TPoint(t1.X, t1.Y + 90));
    SetCursorPos(off.X, off.Y);
    HWND h = Pager->GetHandle();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t1.X, t1.Y));
    PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(t1.X, t1.Y + 90));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(t1.X, t1.Y + 90));
    PumpPending();
    EXPECT_EQ(Pager->GetFloatingPageCount(), 1);
    EXPECT_EQ(Pager->IndexOfPage(beta), -1);
    TForm* window = beta->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    TAdvOfficePager* floating = beta->GetAdvOfficePager();
    ASSERT_NE(floating, Pager);
    EXPECT_TRUE(floating->GetAllowTabUndock());
    // Its tab dragged onto the strip of the pager it came from docks it.
    TPoint ft = Centre(floating->GetTabRect(0));
    TPoint home = Pager->ClientToScreen(Centre(Pager->GetTabsArea()));
    SetCursorPos(home.X, home.Y);
    HWND fh = floating->GetHandle();
    PostMessageW(fh, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ft.X, ft.Y));
    PostMessageW(fh, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ft.X, ft.Y));
    PostMessageW(fh, WM_LBUTTONUP, 0, MAKELPARAM(ft.X, ft.Y));
    PumpPending();
    PumpPending();
    EXPECT_EQ(beta->GetAdvOfficePager(), Pager);
    EXPECT_GE(Pager->IndexOfPage(beta), 0);
    EXPECT_EQ(Pager->GetActivePage(), beta);
    EXPECT_FALSE(beta->GetFloating());
    EXPECT_EQ(Pager->GetFloatingPageCount(), 0);
    auto undock = std::find(log.Lines.begin(), log.Lines.end(), String(L"undock Beta"));
    EXPECT_NE(undock, log.Lines.end());
    EXPECT_NE(std::find(undock, log.Lines.end(), String(L"dock Beta")), log.Lines.end());
}

TEST_F(PagerTest, ThePageListButtonListsTheVisibleTabs) {
    AddPages(3);
    Page(2)->SetTabVisible(false);
    auto* menu = Create<TPopupMenu>(Form.Form);
    Pager->SetPageListMenu(menu);
    Pager->GetButtonSettings()->SetPageListButton(true);
    ASSERT_NE(Pager->GetPageListButton(), nullptr);
    EXPECT_EQ(Pager->GetPageListButton()->GetBoundsRect(), Pager->GetPageListButtonRect());
    struct At {
        TPoint P{-1, -1};
        void Click(TObject*, int X, int Y) { P = TPoint(X, Y); }
    } at;
    Pager->OnPageListClick = TOnPageListClick(&at, &At::Click);
    Click(Pager->GetPageListButton(), 5, 5);
    TRect b = Pager->GetPageListButtonRect();
    EXPECT_EQ(at.P, Pager->ClientToScreen(TPoint(b.Left, b.Bottom)));
    ASSERT_EQ(menu->GetItems()->GetCount(), 2);
    EXPECT_TRUE(menu->GetItems()->GetItem(0)->GetChecked());
    menu->GetItems()->GetItem(1)->Click();
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
}

TEST_F(PagerTest, StylerChangesReachThePagerByTheirKind) {
    AddPages(8);
    auto* styler = Create<TAdvOfficePagerOfficeStyler>(Form.Form);
    Pager->SetAdvOfficePagerStyler(styler);
    Pager->GetTabSettings()->SetWidth(0);
    Pager->GetButtonSettings()->SetPageListButton(true);
    ASSERT_NE(Pager->GetPageListButton(), nullptr);
    // Glow-button appearance (code 4): the buttons are styled again.
    styler->GetGlowButtonAppearance()->SetColor(0x00FF00);
    EXPECT_EQ(Pager->GetPageListButton()->GetAppearance()->GetColor(), 0x00FF00);
    // Tab font (code 5): the tabs are laid out again.
    int before = Pager->GetTabRect(0).Width();
    styler->GetTabAppearance()->GetFont()->SetSize(16);
    EXPECT_GT(Pager->GetTabRect(0).Width(), before);
    // A tab colour (code 1) is drawn at the next paint.
    styler->GetTabAppearance()->SetColorSelected(0x0000FF);
    styler->GetTabAppearance()->SetColorSelectedTo(0x0000FF);
    styler->GetTabAppearance()->SetColorMirrorSelected(0x0000FF);
    styler->GetTabAppearance()->SetColorMirrorSelectedTo(0x0000FF);
    auto bmp = RenderControl(Pager);
    TRect t = Pager->GetTabRect(0);
    EXPECT_TRUE(Near(bmp->Pixel(t.Left + 20, t.Top + 6), 0x0000FF, 20));
}

TEST_F(PagerTest, FixedWidthTabsAlignTheirContent) {
    AddPages(2);
    Pager->GetButtonSettings()->SetCloseButton(true);
    Pager->SetCloseOnTab(true);
    Pager->GetTabSettings()->SetAlignment(taCenter);
    TRect close, image, text;
    ASSERT_TRUE(Pager->GetTabContentRects(1, close, image, text));
    TRect t1 = Pager->GetTabRect(1);
    int w = Pager->GetTabTextSize(1).cx;
    // The ipLeft image step and its 2-pixel gap hold without an image too.
    EXPECT_EQ(text.Left, t1.Left + (100 - w) / 2 + 2) << "an inactive tab centres its text";
    ASSERT_TRUE(Pager->GetTabContentRects(0, close, image, text));
    TRect t0 = Pager->GetTabRect(0);
    w = Pager->GetTabTextSize(0).cx;
    EXPECT_EQ(text.Left, t0.Left + (100 - 22 - w) / 2 + 2);
    EXPECT_EQ(close.Left, text.Right + 4) << "the active tab's button follows its text";
    EXPECT_EQ(Pager->GetCloseButtonRect(0).Left, close.Left);
    Pager->GetTabSettings()->SetImagePosition(ipRight);
    ASSERT_TRUE(Pager->GetTabContentRects(0, close, image, text));
    EXPECT_EQ(text.Left, t0.Left + (100 - 22 - w) / 2);
    EXPECT_EQ(close.Left, text.Right + 2 + 4) << "the ipRight step lies between text and button";
    Pager->GetTabSettings()->SetImagePosition(ipLeft);
    // Where the caption lies: against the left edge, or in the middle.
    auto firstInk = [&](int Index) {
        auto bmp = RenderControl(Pager);
        TRect t = Pager->GetTabRect(Index);
        TColor face = bmp->Pixel(t.Left + 2, t.Top + t.Height() / 2);
        for (int x = t.Left + 2; x < t.Right - 2; ++x)
            for (int y = t.Top + 6; y < t.Bottom - 6; ++y)
                if (!Near(bmp->Pixel(x, y), face, 40)) return x - t.Left;
        return -1;
    };
    Pager->SetCloseOnTab(false);
    Pager->GetTabSettings()->SetAlignment(taLeftJustify);
    int left = firstInk(1);
    Pager->GetTabSettings()->SetAlignment(taCenter);
    int centre = firstInk(1);
    EXPECT_GE(left, 0);
    EXPECT_LT(left, 16);
    EXPECT_GT(centre, left + 10);
}

TEST_F(PagerTest, FixedWidthRotatedTabsLayTheirContentAlongTheTab) {
    AddPages(1);
    Pager->GetTabSettings()->SetWidth(120);
    Pager->GetButtonSettings()->SetCloseButton(true);
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap green;
    green.SetSize(16, 16);
    images.AddMasked(&green, clFuchsia);
    Pager->SetImages(&images);
    Page(0)->SetImageIndex(0);
    const int BS = 18;
    int h = 16;
    // The layout read as the reading order (close on the left, ipLeft image,
    // text, ipRight image, close on the right) from one end of the tab:
    // before the text each item leaves its gap behind it, after the text
    // each keeps its gap in front (image 2, close 4).
    struct Expect {
        int CloseTop, CloseBottom, ImageTop, TextTop, TextBottom;
    };
    auto expected = [&](TTabPosition Pos, TAlignment Al, TImagePosition Ip, bool Close, TCloseOnTabPos Cp,
                        const TRect& t, int W) {
        Expect e{0, 0, 0, 0, 0};
        if (Al == taLeftJustify) return e;
        int avail = t.Height() - (Close ? BS + 4 : 0) - (h > 0 ? h + 2 : 0) - W, half = avail / 2;
        bool up = (Pos == tpLeft) == (Al == taCenter);
        int y = Pos == tpLeft ? (Al == taCenter ? std::min(t.Bottom - half, t.Bottom) : t.Top)
                              : (Al == taCenter ? std::min(t.Top + half, t.Bottom) : t.Bottom);
        // Which image side and close side come before the text.
        TImagePosition ipFirst = Al == taCenter ? ipLeft : ipRight;
        TCloseOnTabPos cpFirst = Al == taCenter ? cpLeft : cpRight;
        int sign = up ? -1 : 1;
        auto before = [&](int len, int gap, int& top, int& bottom) {
            int end = y + sign * len;
            top = std::min(y, end), bottom = std::max(y, end);
            y = end + sign * gap;
        };
        auto after = [&](int len, int gap, int& top, int& bottom) {
            int start = y + sign * gap, end = start + sign * len;
            top = std::min(start, end), bottom = std::max(start, end);
            y = end;
        };
        int unused = 0;
        if (Close && Cp == cpFirst) before(BS, 4, e.CloseTop, e.CloseBottom);
        if (Ip == ipFirst) before(h, 2, e.ImageTop, unused);
        int textEnd = y + sign * W;
        e.TextTop = std::min(y, textEnd), e.TextBottom = std::max(y, textEnd);
        y = up ? std::max(textEnd, t.Top) : std::min(textEnd, Pos == tpLeft ? std::min(t.Bottom - half, t.Bottom) : t.Bottom);
        if (Ip != ipFirst) after(h, 2, e.ImageTop, unused);
        if (Close && Cp != cpFirst) after(BS, 4, e.CloseTop, e.CloseBottom);
        return e;
    };
    // Without an image the image step (length 0) and its gap still hold.
    for (int withImage = 1; withImage >= 0; --withImage)
    for (TTabPosition pos : {tpLeft, tpRight})
        for (TAlignment al : {taLeftJustify, taCenter, taRightJustify})
            for (TImagePosition ip : {ipLeft, ipRight})
                for (int close = 0; close < 3; ++close) {
                    Page(0)->SetImageIndex(withImage ? 0 : -1);
                    h = withImage ? 16 : 0;
                    Pager->SetTabPosition(pos);
                    Pager->GetTabSettings()->SetAlignment(al);
                    Pager->GetTabSettings()->SetImagePosition(ip);
                    Pager->SetCloseOnTab(close > 0);
                    TCloseOnTabPos cp = close == 2 ? cpLeft : cpRight;
                    Pager->SetCloseOnTabPosition(cp);
                    TRect cr, ir, tr;
                    ASSERT_TRUE(Pager->GetTabContentRects(0, cr, ir, tr));
                    TRect t = Pager->GetTabRect(0);
                    ASSERT_EQ(t.Height(), 120);
                    Expect e = expected(pos, al, ip, close > 0, cp, t, Pager->GetTabTextSize(0).cx);
                    std::string where = std::to_string(pos) + "/" + std::to_string(al) + "/" + std::to_string(ip) +
                                        "/close " + std::to_string(close) + "/image " + std::to_string(withImage);
                    EXPECT_EQ(tr.Top, e.TextTop) << where;
                    EXPECT_EQ(tr.Bottom, e.TextBottom) << where;
                    EXPECT_EQ(ir.Top, e.ImageTop) << where;
                    EXPECT_EQ(cr.Top, e.CloseTop) << where;
                    EXPECT_EQ(cr.Bottom, e.CloseBottom) << where;
                }
}

TEST_F(PagerTest, RotatedCaptionsAreCutOnlyWhenClippedToAFixedWidth) {
    AddPages(2);
    Pager->SetTabPosition(tpLeft);
    Pager->SetAntiAlias(aaNone);
    Pager->GetPagerTabAppearance()->SetTextColorSelected(clRed);
    Page(1)->SetCaption(L"Measurements of the bench unit");
    Pager->SetActivePageIndex(1);
    // The rows of the tab's column where the red caption left ink.
    struct Ink {
        int First = INT_MAX, Last = -1;
        int Length() const { return Last < 0 ? 0 : Last - First + 1; }
    };
    auto ink = [&] {
        auto bmp = RenderControl(Pager);
        TRect t = Pager->GetTabRect(1);
        Ink r;
        for (int y = 0; y < Pager->GetHeight(); ++y)
            for (int x = t.Left + 2; x < t.Right - 2; ++x) {
                TColor c = bmp->Pixel(x, y);
                if (GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90) {
                    r.First = std::min(r.First, y), r.Last = std::max(r.Last, y);
                    break;
                }
            }
        return r;
    };
    // Auto width: the tab takes the whole caption.
    Pager->GetTabSettings()->SetWidth(0);
    Ink whole = ink();
    TRect t = Pager->GetTabRect(1);
    EXPECT_GE(whole.First, t.Top);
    EXPECT_LE(whole.Last, t.Bottom);
    // A fixed width clips it, marked with "...": inside the tab, shorter.
    Pager->GetTabSettings()->SetWidth(80);
    Ink clipped = ink();
    t = Pager->GetTabRect(1);
    ASSERT_GT(clipped.Length(), 0);
    EXPECT_GE(clipped.First, t.Top);
    EXPECT_LE(clipped.Last, t.Bottom);
    EXPECT_LT(clipped.Length(), whole.Length() - 20);
    // With word wrap the caption stays whole, running past its tab.
    Pager->GetTabSettings()->SetWordWrap(true);
    Ink wrapped = ink();
    EXPECT_LT(wrapped.First, t.Top);
    EXPECT_GE(wrapped.Length(), whole.Length() - 2);
}

TEST_F(PagerTest, ATransparentPagerShowsItsParentAndHintsNameTheInsertButton) {
    AddPages(2);
    Form->SetColor(0x00C0FF);
    auto opaque = RenderControl(Pager);
    EXPECT_FALSE(Near(opaque->Pixel(300, 10), 0x00C0FF));
    Pager->SetTransparent(true);
    auto bmp = RenderControl(Pager);
    EXPECT_TRUE(Near(bmp->Pixel(300, 10), 0x00C0FF)) << "the strip shows the form behind it";
    Pager->GetButtonSettings()->SetShowInsertButton(true);
    TRect r = Pager->GetInsertButtonRect();
    SendMouse(Pager, WM_MOUSEMOVE, r.Left + 3, r.Top + 3);
    THintInfo info;
    info.HintStr = L"prepared";
    SendMessageW(Pager->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"Insert new page");
    // Over a tab: the tab's hint with ShowTabHint, none without.
    Page(1)->SetTabHint(L"Beta's hint");
    TPoint t1 = Centre(Pager->GetTabRect(1));
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    SendMessageW(Pager->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"");
    Pager->SetShowTabHint(true);
    SendMessageW(Pager->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, L"Beta's hint");
}

// The insert button's hint goes once the pointer moves on to the strip where
// there is neither a tab nor the button.
TEST_F(PagerTest, TheInsertButtonsHintGoesBetweenTheTabs) {
    AddPages(1);
    Pager->GetButtonSettings()->SetShowInsertButton(true);
    Pager->SetShowHint(true);
    const bool showHint = Application->GetShowHint();
    const int pause = Application->GetHintPause(), hidePause = Application->GetHintHidePause();
    TScopeExit restore([&] {
        Application->CancelHint();
        Application->SetShowHint(showHint);
        Application->SetHintPause(pause);
        Application->SetHintHidePause(hidePause);
    });
    Application->SetShowHint(true);
    Application->SetHintPause(0);
    Application->SetHintHidePause(60000);
    Form.Raise();
    auto hintShows = [] {
        THintWindow* w = Application->GetHintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
    };
    auto moveTo = [&](TPoint At) {
        TPoint s = Pager->ClientToScreen(At);
        SetCursorPos(s.X, s.Y);
        SendMouse(Pager, WM_MOUSEMOVE, At.X, At.Y);
    };
    const TRect insert = Pager->GetInsertButtonRect();
    moveTo(TPoint(insert.Left + 3, insert.Top + 3));
    ASSERT_TRUE(PumpAppUntil(hintShows));
    EXPECT_EQ(Application->GetHintWindow()->GetText(), L"Insert new page");
    const TPoint empty(insert.Right + 40, insert.Top + 3);
    ASSERT_LT(Pager->IndexOfTabAt(empty.X, empty.Y), 0);
    ASSERT_TRUE(PtInTRect(Pager->GetTabsArea(), empty));
    moveTo(empty);
    EXPECT_FALSE(hintShows());
}

// The insert button lies against the last tab: a move from one straight on
// to the other changes the hint from the tab's to the button's and back.
TEST_F(PagerTest, TheHintFollowsBetweenTheLastTabAndTheInsertButton) {
    AddPages(1);
    Page(0)->SetTabHint(L"Alpha's hint");
    Pager->GetButtonSettings()->SetShowInsertButton(true);
    Pager->SetShowHint(true);
    Pager->SetShowTabHint(true);
    const bool showHint = Application->GetShowHint();
    const int pause = Application->GetHintPause(), hidePause = Application->GetHintHidePause();
    TScopeExit restore([&] {
        Application->CancelHint();
        Application->SetShowHint(showHint);
        Application->SetHintPause(pause);
        Application->SetHintHidePause(hidePause);
    });
    Application->SetShowHint(true);
    Application->SetHintPause(0);
    Application->SetHintHidePause(60000);
    Form.Raise();
    auto hintText = [] {
        THintWindow* w = Application->GetHintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle()) ? w->GetText() : String();
    };
    auto moveTo = [&](TPoint At) {
        TPoint s = Pager->ClientToScreen(At);
        SetCursorPos(s.X, s.Y);
        SendMouse(Pager, WM_MOUSEMOVE, At.X, At.Y);
    };
    const TRect insert = Pager->GetInsertButtonRect(), tab = Pager->GetTabRect(0);
    ASSERT_EQ(insert.Left, tab.Right);
    const TPoint onTab(tab.Right - 2, insert.Top + 3), onInsert(insert.Left + 2, insert.Top + 3);
    ASSERT_EQ(Pager->IndexOfTabAt(onTab.X, onTab.Y), 0);
    const struct {
        TPoint At;
        const wchar_t* Hint;
    } moves[] = {{onTab, L"Alpha's hint"}, {onInsert, L"Insert new page"}, {onTab, L"Alpha's hint"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.Hint);
        moveTo(m.At);
        EXPECT_TRUE(PumpAppUntil([&] { return hintText() == m.Hint; })) << "shows: " << String(hintText());
    }
}

TEST_F(PagerTest, ADockedControlGetsAPageThatFollowsItsTextAndVisibility) {
    AddPages(1);
    Pager->SetDockSite(true);
    auto* panel = Create<TPanel>(Form.Form);
    panel->SetParent(Form.Form);
    panel->SetBounds(10, 10, 80, 60);
    ASSERT_TRUE(panel->ManualDock(Pager));
    ASSERT_EQ(Pager->GetAdvPageCount(), 2);
    TAdvOfficePage* page = Page(1);
    EXPECT_EQ(panel->GetParent(), page);
    EXPECT_EQ(panel->GetAlign(), alClient);
    EXPECT_EQ(Pager->GetActivePage(), page);
    // The page caption follows the control's text up to its first line end.
    panel->SetCaption(L"Tools\nmore");
    EXPECT_EQ(page->GetCaption(), L"Tools");
    panel->SetVisible(false);
    EXPECT_FALSE(page->GetTabVisible());
    panel->SetVisible(true);
    EXPECT_TRUE(page->GetTabVisible());
    // Leaving the pager frees the page made for it.
    ASSERT_TRUE(panel->ManualDock(nullptr));
    EXPECT_EQ(Pager->GetAdvPageCount(), 1);
    EXPECT_EQ(panel->GetAlign(), alNone);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
}

TEST_F(PagerTest, ArrowKeysAndAcceleratorsStepThroughTheTabs) {
    AddPages(3);
    Page(1)->SetTabEnabled(false);
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }));
    struct Case {
        uint16_t Key;
        int Active;
    } cases[] = {{VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_UP, 0}, {VK_DOWN, 2}};
    for (const Case& c : cases) {
        SendMessageW(Pager->GetHandle(), WM_KEYDOWN, c.Key, 0);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Active) << c.Key;
    }
    EXPECT_EQ(SendMessageW(Pager->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // An accelerator in a caption selects its page.
    Page(0)->SetCaption(L"&Alpha");
    EXPECT_EQ(Pager->Perform(CM_DIALOGCHAR, 'a', 0), 1);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
}

// Tab on the pager focuses the parent's next tab stop that can take the
// focus: a control that is no tab stop, or cannot take the focus, is passed
// over, and past the last one the walk starts again at the first.
TEST_F(PagerTest, TabFocusesTheNextTabStopRoundTheParent) {
    AddPages(1);
    auto make = [&](const wchar_t* Name, bool TabStop) {
        auto* e = Create<TEdit>(Form.Form);
        e->SetName(Name);
        e->SetParent(Form.Form);
        e->SetBounds(0, 210, 50, 20);
        e->SetTabStop(TabStop);
        return e;
    };
    TEdit* first = make(L"First", true);
    Pager->SetTabOrder(1);
    TEdit* noStop = make(L"NoStop", false);
    TEdit* disabled = make(L"Disabled", true);
    disabled->SetEnabled(false);
    TEdit* next = make(L"Next", true);
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }));
    SendMessageW(Pager->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), next->GetHandle());
    next->SetTabOrder(0);
    first->SetTabOrder(0);  // First, Next, the pager, NoStop, Disabled
    ASSERT_EQ(Pager->GetTabOrder(), 2);
    ASSERT_EQ(noStop->GetTabOrder(), 3);
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }));
    SendMessageW(Pager->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), first->GetHandle()) << "round to the first";
}

TEST_F(PagerTest, TheLayoutStringKeepsOrderVisibilityAndActivePage) {
    AddPages(3);
    Page(1)->SetTabVisible(false);
    EXPECT_EQ(Pager->GetSettings(), L"P:0,V:0,H:1,V:2");
    Pager->SetSettings(L"P:1,V:2,V:0,H:1");
    EXPECT_EQ(Page(0)->GetCaption(), L"Gamma");
    EXPECT_EQ(Page(1)->GetCaption(), L"Alpha");
    EXPECT_EQ(Page(2)->GetCaption(), L"Beta");
    EXPECT_FALSE(Page(2)->GetTabVisible());
    EXPECT_EQ(Pager->ClosedPageCount(), 1);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    // Through a file; a file of other than one line is ignored.
    String dir = BuildFolder() + L"\\pagerlayout";
    CreateDirectoryW(dir.c_str(), nullptr);
    String file = dir + L"\\layout.txt";
    Pager->SaveToFile(file);
    Pager->SetSettings(L"P:0");
    EXPECT_EQ(Page(0)->GetCaption(), L"Alpha");
    Pager->LoadFromFile(file);
    EXPECT_EQ(Page(0)->GetCaption(), L"Gamma");
    DeleteFileW(file.c_str());
    RemoveDirectoryW(dir.c_str());
    // A floating entry undocks its page into a window of those bounds; the
    // next layout brings it home again.
    Pager->SetAllowTabUndock(true);
    Pager->SetSettings(L"P:0,V:0,V:2,F:1[120:110:300:200]");
    ASSERT_EQ(Pager->GetFloatingPageCount(), 1);
    TForm* window = Pager->GetFloatingPages(0)->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBoundsRect(), TRect(120, 110, 420, 310));
    Pager->SetSettings(L"P:0,V:0,V:1,V:2");
    PumpPending();
    EXPECT_EQ(Pager->GetFloatingPageCount(), 0);
    EXPECT_EQ(Pager->GetAdvPageCount(), 3);
}

TEST_F(PagerTest, AChildOrderGivenToAPageIsItsPlaceAmongThePages) {
    AddPages(3);
    Pager->SetChildOrder(Page(2), 0);
    EXPECT_EQ(Page(0)->GetCaption(), L"Gamma");
    EXPECT_EQ(Page(1)->GetCaption(), L"Alpha");
    EXPECT_EQ(Page(0)->GetPageIndex(), 0);
    EXPECT_EQ(Pager->GetActivePage()->GetCaption(), L"Alpha") << "the same page stays active";
}

TEST_F(PagerTest, PagesAndPagersRefuseWrongParents) {
    AddPages(2);
    auto* other = Create<TAdvOfficePager>(Form.Form);
    EXPECT_THROW(other->SetParent(Pager), Exception);
    // A page parented to a sibling moves to the sibling's place.
    Page(0)->SetParent(Page(1));
    EXPECT_EQ(Page(1)->GetCaption(), L"Alpha");
    EXPECT_EQ(Page(1)->GetParent(), Pager);
    // A page with no pager is parented like any control.
    auto* loose = Create<TAdvOfficePage>(Form.Form);
    loose->SetParent(Form.Form);
    EXPECT_EQ(loose->GetParent(), Form.Form);
    EXPECT_EQ(Pager->IndexOfPage(loose), -1);
}

TEST_F(PagerTest, TabsPaintActiveHotAndClosableLooks) {
    AddPages(3);
    Pager->SetTabPosition(tpTop);
    Pager->GetButtonSettings()->SetCloseButton(true);
    Pager->SetCloseOnTab(true);
    Pager->UpdateButtons();
    AdvOfficePager::TTabAppearance* a = Pager->GetPagerTabAppearance();
    TPoint t1 = Centre(Pager->GetTabRect(1));
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    EXPECT_EQ(Pager->GetHotPageIndex(), 1);
    auto bmp = RenderControl(Pager);
    TRect active = Pager->GetTabRect(0), hot = Pager->GetTabRect(1), plain = Pager->GetTabRect(2);
    // The active tab's upper face, the hot tab's upper face, and a plain
    // tab that shows only the strip background.
    EXPECT_TRUE(Near(bmp->Pixel(active.Left + 20, active.Top + 5), a->GetColorSelected(), 16));
    EXPECT_TRUE(Near(bmp->Pixel(hot.Left + 20, hot.Top + 5), a->GetColorHot(), 30));
    EXPECT_TRUE(Near(bmp->Pixel(plain.Left + 20, plain.Top + 5), a->GetBackGround()->GetColor(), 16));
    // The active tab's border, and its close button at the tab's end.
    EXPECT_TRUE(Near(bmp->Pixel(active.Left + 50, active.Top), a->GetBorderColorSelected(), 40));
    TRect close = Pager->GetCloseButtonRect(0);
    EXPECT_GT(close.Left, active.Left + 50);
    EXPECT_LE(close.Right, active.Right);
}

// The bounding box of the pixels in R that Match accepts; empty when none.
template <class Match>
TRect BoxOf(const MemoryBitmap& B, const TRect& R, Match match) {
    TRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (match(ColorToRGB(B.Pixel(x, y)))) {
                box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box.Left == INT_MAX ? TRect() : box;
}

TEST_F(PagerTest, TabImagesStandOnTheirSideOfTheTextOnEveryTabSide) {
    AddPages(1);
    // Anti-aliased captions report where they were drawn.
    Pager->SetAntiAlias(aaAntiAlias);
    Pager->GetTabSettings()->SetWidth(0);
    Pager->GetTabSettings()->SetHeight(56);
    Pager->GetPagerTabAppearance()->SetTextColorSelected(clRed);
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap green;
    green.SetSize(16, 16);
    green.GetCanvas()->GetBrush()->SetColor(clLime);
    green.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    images.AddMasked(&green, clFuchsia);
    Pager->SetImages(&images);
    Page(0)->SetImageIndex(0);
    // Where the image stands against the caption on the screen: left of,
    // right of, above or below it. Rotated text reads upwards on the left
    // and downwards on the right, so "before the text" turns with it.
    enum Where { Left, Right, Above, Below };
    struct Case {
        TTabPosition Pos;
        bool Rotate;
        TImagePosition Ip;
        Where Expected;
    } cases[] = {
        {tpTop, true, ipLeft, Left},      {tpTop, true, ipRight, Right},     {tpTop, true, ipTop, Above},
        {tpTop, true, ipBottom, Below},   {tpBottom, true, ipLeft, Left},    {tpBottom, true, ipTop, Above},
        {tpLeft, true, ipLeft, Below},    {tpLeft, true, ipRight, Above},    {tpLeft, true, ipTop, Left},
        {tpLeft, true, ipBottom, Right},  {tpRight, true, ipLeft, Above},    {tpRight, true, ipRight, Below},
        {tpRight, true, ipTop, Right},    {tpRight, true, ipBottom, Left},   {tpLeft, false, ipLeft, Left},
        {tpLeft, false, ipRight, Right},  {tpLeft, false, ipTop, Above},     {tpLeft, false, ipBottom, Below},
        {tpRight, false, ipLeft, Left},   {tpRight, false, ipRight, Right},  {tpRight, false, ipTop, Above},
        {tpRight, false, ipBottom, Below},
    };
    for (const Case& c : cases) {
        Pager->SetTabPosition(c.Pos);
        Pager->SetRotateTabLeftRight(c.Rotate);
        Pager->GetTabSettings()->SetImagePosition(c.Ip);
        auto bmp = RenderControl(Pager);
        TRect tab = Pager->GetTabRect(0);
        TRect image = BoxOf(*bmp, Pager->GetClientRect(), [](TColor p) { return p == clLime; });
        TRect text = BoxOf(*bmp, tab, [](TColor p) {
            return GetRValue(p) > 150 && GetGValue(p) < 100 && GetBValue(p) < 100;
        });
        SCOPED_TRACE(testing::Message() << "side " << c.Pos << " rotated " << c.Rotate << " image " << c.Ip
                                        << " tab " << tab.Left << "," << tab.Top << "," << tab.Right << ","
                                        << tab.Bottom << " image " << image.Left << "," << image.Top << " text "
                                        << text.Left << "," << text.Top << "," << text.Right << "," << text.Bottom);
        ASSERT_EQ(image.Width(), 16);
        ASSERT_EQ(image.Height(), 16);
        ASSERT_GT(text.Width(), 0);
        int gap = 0;
        switch (c.Expected) {
        case Left: gap = text.Left - image.Right; break;
        case Right: gap = image.Left - text.Right; break;
        case Above: gap = text.Top - image.Bottom; break;
        case Below: gap = image.Top - text.Bottom; break;
        }
        // Beside the text, close to it, and on the tab (a caption's
        // measured box is a little wider than its glyphs, so an image
        // after it may reach a pixel past the tab's end).
        EXPECT_GE(gap, 0);
        EXPECT_LE(gap, 14);
        EXPECT_TRUE(image.Left >= tab.Left && image.Right <= tab.Right + 1 && image.Top >= tab.Top &&
                    image.Bottom <= tab.Bottom);
    }
    Pager->SetImages(nullptr);
}

// Records the paint messages a window receives, in order.
struct PaintMessageLog {
    void Watch(HWND Wnd) { Hook.Install(Wnd, TWndMethod(this, &PaintMessageLog::Proc)); }
    void Proc(TMessage& Message) {
        if (Message.Msg == WM_ERASEBKGND) Lines.push_back(L"erase");
        if (Message.Msg == WM_PRINTCLIENT) Lines.push_back(Message.LParam == PRF_CLIENT ? L"print client" : L"print");
        Hook.CallPrevious(Message);
    }
    TWindowHook Hook;
    std::vector<String> Lines;
};

TEST_F(PagerTest, UnderGlassATransparentPagerPaintsThroughAnOpaqueBuffer) {
    Pager->SetVisible(false);
    struct Case {
        int Composition;
        std::vector<String> Messages;
    } cases[] = {
        {1, {L"erase", L"print client"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        DwmLibrary::TCompositionStandIn standIn(c.Composition);
        auto* p = Create<TAdvOfficePager>(Form.Form);
        TScopeExit free([p] { delete p; });
        p->SetParent(Form.Form);
        p->SetBounds(0, 0, 400, 200);
        p->SetGlow(false);
        p->SetTransparent(true);
        p->GetTabSettings()->SetGlass(true);
        p->AddAdvPage(L"Alpha");
        p->AddAdvPage(L"Beta");
        p->SetActivePageIndex(0);
        SCOPED_TRACE(testing::Message() << "composition " << c.Composition);
        ASSERT_EQ(p->UseAeroGlass(), c.Composition == 1);
        Form.Raise();
        PumpPending();
        PaintMessageLog log;
        log.Watch(p->GetHandle());
        InvalidateRect(p->GetHandle(), nullptr, FALSE);
        UpdateWindow(p->GetHandle());
        EXPECT_EQ(log.Lines, c.Messages);
        // Whichever way it went, the window shows the active tab's face.
        TRect tab = p->GetTabRect(0);
        HDC dc = GetDC(p->GetHandle());
        TColor face = GetPixel(dc, tab.Left + 20, tab.Top + 5);
        ReleaseDC(p->GetHandle(), dc);
        EXPECT_TRUE(Near(face, p->GetPagerTabAppearance()->GetColorSelected(), 16));
    }
}

TEST_F(PagerTest, AnActiveTabWithItsCloseButtonIsComposedAsItIsDrawnDirectly) {
    AddPages(3);
    Pager->GetButtonSettings()->SetCloseButton(true);
    // A red border keys the off-screen bitmap with pink, far from the strip.
    Pager->GetPagerTabAppearance()->SetBorderColorSelected(clRed);
    struct Case {
        TAdvTabShape Shape;
        int Rounding;
    } cases[] = {{tsRectangle, 1}, {tsLeftRamp, 2}, {tsLeftRightRamp, 3}, {tsRectangle, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.Shape << " rounding " << c.Rounding);
        Pager->GetTabSettings()->SetShape(c.Shape);
        Pager->GetTabSettings()->SetRounding(c.Rounding);
        Pager->SetCloseOnTab(false);
        auto direct = RenderControl(Pager);
        Pager->SetCloseOnTab(true);
        Pager->UpdateButtons();
        auto composed = RenderControl(Pager);
        TRect tab = Pager->GetTabRect(0), close = Pager->GetCloseButtonRect(0);
        ASSERT_GT(close.Width(), 0);
        // Outside the shape at the top corners the strip shows, never the
        // colour the bitmap was keyed with; inside it the face and the top
        // border are the direct painting's.
        TPoint probes[] = {{tab.Left + 1, tab.Top + 1}, {tab.Left + 20, tab.Top + 6},
                           {tab.Left + 30, tab.Top + 15}, {close.Left - 8, tab.Top + 4}};
        for (TPoint p : probes)
            EXPECT_TRUE(Near(composed->Pixel(p.X, p.Y), direct->Pixel(p.X, p.Y), 24)) << p.X << "," << p.Y;
        EXPECT_TRUE(Near(composed->Pixel(tab.Left + 30, tab.Top + 5),
                         Pager->GetPagerTabAppearance()->GetColorSelected(), 40));
    }
}

TEST_F(PagerTest, BufferedPagesPaintTheirCachedBackground) {
    AddPages(1);
    auto direct = RenderControl(Page(0));
    Pager->SetBufferedPages(true);
    Page(0)->Invalidate();
    for (int round = 0; round < 2; ++round) {  // filling the cache, then drawing from it
        auto cached = RenderControl(Page(0));
        for (TPoint p : {TPoint(10, 10), TPoint(200, 80), TPoint(380, 160)})
            EXPECT_TRUE(Near(cached->Pixel(p.X, p.Y), direct->Pixel(p.X, p.Y), 4)) << round << " " << p.X << "," << p.Y;
    }
}

TEST_F(PagerTest, AFixedTabRunningIntoTheButtonAreaLeavesItsBackgroundShowing) {
    AddPages(8);
    Pager->SetActivePageIndex(3);
    auto plain = RenderControl(Pager);
    // Four fixed tabs of 100 pixels reach past the run into the button area.
    Pager->SetFixedTabs(4);
    ASSERT_TRUE(Pager->GetTabScroller()->GetVisible());
    TRect tab = Pager->GetTabRect(3), area = Pager->GetButtonsRect();
    ASSERT_GT(tab.Right, area.Left + 10);
    auto over = RenderControl(Pager);
    // Above the buttons, inside the area's frame: the strip, not the face
    // of the active tab under it.
    for (int x = area.Left + 4; x < std::min(tab.Right, area.Right) - 4; x += 6)
        EXPECT_TRUE(Near(over->Pixel(x, area.Top + 2), plain->Pixel(x, area.Top + 2), 4)) << x;
    EXPECT_TRUE(Near(over->Pixel(tab.Left + 20, tab.Top + 5), Pager->GetPagerTabAppearance()->GetColorSelected(), 16));
}

TEST_F(PagerTest, AHoverGlowFadesOutAndStopsItsTimerInItsOwnTick) {
    AddPages(2);
    Pager->SetGlow(true);
    TPoint t1 = Centre(Pager->GetTabRect(1));
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    TAdvOfficePage* beta = Page(1);
    ASSERT_NE(beta->GetGlowTimer(), nullptr);
    EXPECT_TRUE(PumpAppUntil([&] { return beta->GetStepHover() >= 120; }));
    SendMouse(Pager, WM_MOUSEMOVE, 380, 150);
    EXPECT_TRUE(PumpAppUntil([&] { return beta->GetGlowState() == gsNone; }));
    EXPECT_FALSE(beta->GetGlowTimer()->GetEnabled());
    EXPECT_EQ(Pager->GetHotPageIndex(), -1);
}

TEST_F(PagerTest, KeyTipsSelectTheirPage) {
    AddPages(3);
    Pager->SetShowShortCutHints(true);
    Page(2)->SetShortCutHint(L"G");
    Page(1)->SetShortCutHint(L"B");
    Pager->ShowTabShortCutHints();
    EXPECT_TRUE(Pager->GetTabShortCutHintShowing());
    ASSERT_NE(Page(2)->GetShortCutHintWindow(), nullptr);
    EXPECT_TRUE(Page(2)->GetShortCutHintWindow()->GetVisible());
    SendMessageW(Pager->GetHandle(), WM_KEYDOWN, 'G', 0);
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    EXPECT_EQ(Pager->GetActivePageIndex(), 2);
    EXPECT_EQ(Page(2)->GetShortCutHintWindow(), nullptr);
}

TEST_F(PagerTest, ScreenshotOfPagersOnEverySide) {
    Pager->SetVisible(false);
    Form->SetClientWidth(820);
    Form->SetClientHeight(520);
    struct Spec {
        TTabPosition Pos;
        TRect Bounds;
        int Pages;
        bool Close;
    } specs[] = {
        {tpTop, TRect(5, 5, 405, 205), 8, false},
        {tpBottom, TRect(415, 5, 815, 205), 3, true},
        {tpLeft, TRect(5, 215, 405, 515), 3, false},
        {tpRight, TRect(415, 215, 815, 515), 3, false},
    };
    std::vector<TAdvOfficePager*> pagers;
    for (const Spec& s : specs) {
        auto* p = Create<TAdvOfficePager>(Form.Form);
        p->SetParent(Form.Form);
        p->SetBounds(s.Bounds.Left, s.Bounds.Top, s.Bounds.Width(), s.Bounds.Height());
        p->SetTabPosition(s.Pos);
        p->GetButtonSettings()->SetCloseButton(s.Close);
        p->GetButtonSettings()->SetPageListButton(s.Close);
        p->SetCloseOnTab(s.Close);
        for (int i = 0; i < s.Pages; ++i) p->AddAdvPage(L"Page " + IntToStr(i + 1));
        p->SetActivePageIndex(0);
        pagers.push_back(p);
    }
    PumpPending();
    EXPECT_TRUE(pagers[0]->GetTabScroller()->GetVisible());
    EXPECT_NE(pagers[0]->GetScrollNextButton(), nullptr);
    EXPECT_FALSE(pagers[1]->GetTabScroller()->GetVisible());
    // The pager with close buttons has its first page dragged onto its
    // third with real mouse messages; the picture is taken mid-drag, with
    // the arrow window (a window of its own) drawn where it shows.
    TAdvOfficePager* dragged = pagers[1];
    dragged->SetTabReorder(true);
    TPoint from = Centre(dragged->GetTabRect(0)), over = Centre(dragged->GetTabRect(1)),
           to = Centre(dragged->GetTabRect(2));
    SendMouse(dragged, WM_MOUSEMOVE, from.X, from.Y);
    SendMouse(dragged, WM_LBUTTONDOWN, from.X, from.Y, MK_LBUTTON);
    DragMouse(dragged, WM_MOUSEMOVE, over);
    DragMouse(dragged, WM_MOUSEMOVE, to);
    PumpPending();
    TArrowWindow* arrow = dragged->GetArrow();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->GetVisible());
    auto shot = RenderControl(Form.Form, clWhite);
    TPoint at = Form->ScreenToClient(arrow->GetBoundsRect().TopLeft());
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(arrow->GetHandle(), shape) != ERROR) {
        OffsetRgn(shape, at.X, at.Y);
        SelectClipRgn(shot->DC(), shape);
    }
    arrow->PaintTo(shot->DC(), at.X, at.Y);
    SelectClipRgn(shot->DC(), nullptr);
    DeleteObject(shape);
    GdiFlush();
    EXPECT_TRUE(Near(shot->Pixel(at.X + 5, at.Y + 5), dragged->GetTabReorderIndicatorColor(), 8));
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    EXPECT_TRUE(shot->SavePng(dir + L"\\OfficePager.png"));
    DragMouse(dragged, WM_LBUTTONUP, to);
    PumpPending();
    EXPECT_EQ(dragged->GetAdvPages(2)->GetCaption(), L"Page 1");
    EXPECT_FALSE(arrow->GetVisible());
}

// ---------------------------------------------------------------------------
// Paths of their own: the chrome close button, the first and last buttons,
// tabs drawn by their handler.

TEST_F(PagerTest, TheChromeCloseButtonLightsUpPressesAndClicksOnlyWhenReleasedOnIt) {
    Pager->SetVisible(false);
    auto* b = Create<TAdvPagerButton>(Form.Form);
    b->SetParent(Form.Form);
    b->SetBounds(200, 100, 18, 18);
    struct Clicks {
        int N = 0;
        void Click(TObject*) { ++N; }
    } clicks;
    b->OnClick = TNotifyEvent(&clicks, &Clicks::Click);
    // A pixel of the disc clear of the cross, and whether it shows.
    auto disc = [&] { return RenderControl(b, clWhite)->Pixel(9, 3); };
    // A pixel in the middle of the cross.
    auto cross = [&] { return RenderControl(b, clWhite)->Pixel(9, 8); };
    EXPECT_EQ(disc(), clWhite) << "no disc at rest";
    TColor grey = cross();
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey)) << std::hex << grey;
    EXPECT_TRUE(GetRValue(grey) > 150 && GetRValue(grey) < 200) << "a mid-grey cross" << std::hex << grey;
    SendMouse(Form.Form, WM_MOUSEMOVE, 209, 109);
    EXPECT_TRUE(b->GetHot());
    EXPECT_TRUE(Near(disc(), RGB(192, 53, 53), 8)) << "red disc when hot";
    TColor light = cross();
    EXPECT_GT(GetGValue(light), 190) << "a light cross on the disc" << std::hex << light;
    SendMouse(Form.Form, WM_LBUTTONDOWN, 209, 109, MK_LBUTTON);
    EXPECT_TRUE(Near(disc(), RGB(67, 30, 32), 8)) << "dark disc when pressed";
    // Pressed, then moved out: the rest look; released outside: no click.
    SendMouse(Form.Form, WM_MOUSEMOVE, 260, 150, MK_LBUTTON);
    EXPECT_FALSE(b->GetHot());
    EXPECT_EQ(disc(), clWhite);
    SendMouse(Form.Form, WM_LBUTTONUP, 260, 150);
    PumpPending();
    EXPECT_EQ(clicks.N, 0);
    EXPECT_FALSE(b->GetPressed());
    // Pressed and released on it: one click.
    SendMouse(Form.Form, WM_MOUSEMOVE, 209, 109);
    SendMouse(Form.Form, WM_LBUTTONDOWN, 209, 109, MK_LBUTTON);
    SendMouse(Form.Form, WM_LBUTTONUP, 209, 109);
    PumpPending();
    EXPECT_EQ(clicks.N, 1);
}

TEST_F(PagerTest, FirstAndLastReportBeforeTheyScroll) {
    AddPages(8);
    Pager->GetButtonSettings()->SetFirstButton(true);
    Pager->GetButtonSettings()->SetLastButton(true);
    ASSERT_TRUE(Pager->GetTabScroller()->GetVisible());
    struct Log {
        TAdvOfficePager* Pager = nullptr;
        std::vector<std::pair<String, int>> Seen;
        void First(TObject*) { Seen.push_back({L"first", Pager->GetTabScroller()->GetPosition()}); }
        void Last(TObject*) { Seen.push_back({L"last", Pager->GetTabScroller()->GetPosition()}); }
    } log;
    log.Pager = Pager;
    Pager->OnFirstClick = TNotifyEvent(&log, &Log::First);
    Pager->OnLastClick = TNotifyEvent(&log, &Log::Last);
    TAdvGlowButton* first = Pager->GetScrollFirstButton();
    TAdvGlowButton* last = Pager->GetScrollLastButton();
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->GetEnabled()) << "nothing to go back to";
    EXPECT_TRUE(last->GetEnabled());
    int max = Pager->GetTabScroller()->GetMax();
    ASSERT_GT(max, 0);
    Click(last, 5, 5);
    EXPECT_EQ(Pager->GetTabScroller()->GetPosition(), max);
    EXPECT_TRUE(first->GetEnabled());
    EXPECT_FALSE(last->GetEnabled());
    EXPECT_GE(Pager->GetTabRect(7).Left, 0) << "the last tab shows";
    Click(first, 5, 5);
    EXPECT_EQ(Pager->GetTabScroller()->GetPosition(), 0);
    EXPECT_EQ(log.Seen, (std::vector<std::pair<String, int>>{{L"last", 0}, {L"first", max}}));
}

TEST_F(PagerTest, OnDrawTabTakesThePlaceOfEachTabsContent) {
    AddPages(3);
    Pager->SetAntiAlias(aaNone);
    auto* ap = Pager->GetPagerTabAppearance();
    ap->SetTextColor(clRed);
    ap->SetTextColorSelected(clRed);
    ap->SetTextColorHot(clRed);
    auto redIn = [](const MemoryBitmap& B, const TRect& R) { return B.Count(clRed, R); };
    auto plain = RenderControl(Pager);
    for (int i = 0; i < 3; ++i) EXPECT_GT(redIn(*plain, Pager->GetTabRect(i)), 0) << i;
    struct Drawn {
        std::vector<std::pair<int, TRect>> Tabs;
        void Draw(TObject*, int Index, TRect R) { Tabs.push_back({Index, R}); }
    } drawn;
    Pager->OnDrawTab = TDrawTabEvent(&drawn, &Drawn::Draw);
    Page(1)->SetTabVisible(false);
    auto owned = RenderControl(Pager);
    std::vector<std::pair<int, TRect>> want = {{0, Pager->GetTabRect(0)}, {2, Pager->GetTabRect(2)}};
    ASSERT_GE(drawn.Tabs.size(), 2u);
    std::sort(drawn.Tabs.begin(), drawn.Tabs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    drawn.Tabs.erase(std::unique(drawn.Tabs.begin(), drawn.Tabs.end()), drawn.Tabs.end());
    EXPECT_EQ(drawn.Tabs, want);
    // The faces are drawn, the captions are the handler's.
    for (int i : {0, 2}) EXPECT_EQ(redIn(*owned, Pager->GetTabRect(i)), 0) << i;
    EXPECT_NE(owned->Pixel(Pager->GetTabRect(0).Left + 5, Pager->GetTabRect(0).Top + 8), clFuchsia);
}

// Each state's four face colours set to one colour, so a face reads as one.
void SolidFaces(AdvOfficePager::TCustomTabAppearance* A, TColor Normal, TColor Selected, TColor Hot) {
    A->SetColor(Normal), A->SetColorTo(Normal), A->SetColorMirror(Normal), A->SetColorMirrorTo(Normal);
    A->SetColorSelected(Selected), A->SetColorSelectedTo(Selected), A->SetColorMirrorSelected(Selected),
        A->SetColorMirrorSelectedTo(Selected);
    A->SetColorHot(Hot), A->SetColorHotTo(Hot), A->SetColorMirrorHot(Hot), A->SetColorMirrorHotTo(Hot);
}

TEST_F(PagerTest, NonSelectedFacesAndAFocusedActiveTabTakeTheirStatesColours) {
    AddPages(2);
    SolidFaces(Pager->GetPagerTabAppearance(), 0x00C000, 0xC0C0C0, 0x00C0FF);
    auto face = [&](int Index) {
        TRect t = Pager->GetTabRect(Index);
        return RenderControl(Pager)->Pixel(t.Left + 5, t.Top + 7);
    };
    Pager->SetShowNonSelectedTabs(false);
    EXPECT_FALSE(Near(face(1), 0x00C000, 30)) << "no face on a tab that is not selected";
    Pager->SetShowNonSelectedTabs(true);
    EXPECT_TRUE(Near(face(1), 0x00C000, 4));
    EXPECT_TRUE(Near(face(0), 0xC0C0C0, 4));
    // The active tab of a focused pager looks hot.
    Form.Raise();
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->Focused(); }));
    EXPECT_TRUE(Near(face(0), 0x00C0FF, 4));
    EXPECT_TRUE(Near(face(1), 0x00C000, 4));
}

TEST_F(PagerTest, APressedTabGlowsFromSelectedTowardsHotAndSettles) {
    AddPages(2);
    Pager->SetGlow(true);
    SolidFaces(Pager->GetPagerTabAppearance(), 0x00C000, 0x00FF00, 0xFF0000);
    TPoint t1 = Centre(Pager->GetTabRect(1));
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    SendMouse(Pager, WM_LBUTTONDOWN, t1.X, t1.Y, MK_LBUTTON);
    SendMouse(Pager, WM_LBUTTONUP, t1.X, t1.Y);
    TAdvOfficePage* beta = Page(1);
    ASSERT_EQ(Pager->GetActivePage(), beta);
    ASSERT_EQ(beta->GetGlowState(), gsPush);
    auto face = [&] {
        TRect t = Pager->GetTabRect(1);
        return RenderControl(Pager)->Pixel(t.Left + 5, t.Top + 7);
    };
    // The push lasts a few ticks only: a loaded machine may run them all in
    // one pass of the loop, so the test takes its timer's ticks itself to
    // see the middle of it.
    TTimer* timer = beta->GetGlowTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->GetEnabled());
    timer->SetEnabled(false);
    for (int i = 0; i < 10 && beta->GetStepPush() < 40 && beta->GetGlowState() == gsPush; ++i)
        timer->GetOnTimer()(timer);
    ASSERT_TRUE(beta->GetStepPush() >= 40 && beta->GetGlowState() == gsPush);
    timer->SetEnabled(true);  // the face shows the push only while its timer runs
    TColor mid = face();
    EXPECT_FALSE(Near(mid, 0x00FF00, 30)) << std::hex << mid;
    EXPECT_FALSE(Near(mid, 0xFF0000, 30)) << std::hex << mid;
    EXPECT_GT(GetBValue(mid), 40) << "on its way to the hot colour";
    // Once the push is over the face is the selected one again.
    SendMouse(Pager, WM_MOUSEMOVE, 380, 150);
    ASSERT_TRUE(PumpAppUntil([&] { return beta->GetGlowState() == gsNone; }));
    EXPECT_TRUE(Near(face(), 0x00FF00, 4));
}

// A pulse tick repaints the tabs that glow and no other: a page with Glow on
// but no glow colour does not glow.
TEST_F(PagerTest, APulseTickRepaintsOnlyTheTabsThatGlow) {
    AddPages(3);
    Pager->SetGlow(true);
    Pager->SetShowNonSelectedTabs(true);
    Page(2)->SetGlowColor(clRed);
    Page(2)->SetGlow(true);
    for (int i : {0, 1}) {
        Page(i)->SetGlowColor(clNone);
        Page(i)->SetGlow(true);
    }
    Pager->StartGlowPulse();
    TTimer* pulse = Pager->GetPulseTimer();
    ASSERT_NE(pulse, nullptr);
    pulse->SetEnabled(false);  // the test takes the tick itself
    HWND h = Pager->GetHandle();
    ValidateRect(h, nullptr);
    pulse->GetOnTimer()(pulse);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE)) << "the glowing tab is repainted";
    const TRect glowing = Pager->GetTabRect(2);
    EXPECT_GE(u.left, glowing.Left);
    EXPECT_LE(u.right, glowing.Right);
    for (int i : {0, 1}) {
        RECT t = Pager->GetTabRect(i), both;
        EXPECT_FALSE(IntersectRect(&both, &t, &u)) << "tab " << i << " does not glow";
    }
    ValidateRect(h, nullptr);
}

TEST_F(PagerTest, AGlowingPagePulsesItsTabBorder) {
    AddPages(2);
    Pager->SetGlow(true);
    Page(0)->SetGlowColor(clRed);
    Page(0)->SetGlow(true);
    ASSERT_NE(Pager->GetPulseTimer(), nullptr);
    EXPECT_TRUE(Pager->GetPulseTimer()->GetEnabled());
    // How red the top edge of the tab is.
    auto redness = [&] {
        auto bmp = RenderControl(Pager);
        TRect t = Pager->GetTabRect(0);
        int best = -255;
        for (int y = t.Top; y < t.Top + 3; ++y) {
            TColor c = bmp->Pixel((t.Left + t.Right) / 2, y);
            best = std::max(best, int(GetRValue(c)) - int(GetGValue(c)));
        }
        return best;
    };
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetPulseStep() >= 120; }));
    int strong = redness();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetPulseStep() <= 20; }));
    int weak = redness();
    EXPECT_GT(std::abs(strong - weak), 40) << strong << " / " << weak;
    // Without a glowing page the pulse stops.
    Page(0)->SetGlow(false);
    Pager->StartGlowPulse();
    EXPECT_FALSE(Pager->GetPulseTimer()->GetEnabled());
}

// The bytes a picture holds.
std::string PictureBytes(TGDIPPicture* P) {
    TMemoryStream s;
    P->SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.GetSize()));
}

TEST_F(PagerTest, SideTabScrollButtonsShowArrowsAlongTheSideUntilAPictureIsGiven) {
    AddPages(8);
    Pager->SetTabPosition(tpLeft);
    Pager->GetButtonSettings()->SetFirstButton(true);
    ASSERT_TRUE(Pager->GetTabScroller()->GetVisible());
    TPageButtonSettings* bs = Pager->GetButtonSettings();
    auto shows = [&](TAdvGlowButton* B) { return PictureBytes(B->GetPicture()); };
    // The side pictures point up and down, not the strip's left and right.
    EXPECT_NE(shows(Pager->GetScrollNextButton()), PictureBytes(bs->GetScrollButtonNextPicture()));
    EXPECT_NE(shows(Pager->GetScrollPrevButton()), PictureBytes(bs->GetScrollButtonPrevPicture()));
    EXPECT_NE(shows(Pager->GetScrollFirstButton()), PictureBytes(bs->GetScrollButtonFirstPicture()));
    // A picture given for Next is shown as given; Previous keeps its arrow.
    TBitmap mine(10, 7);
    mine.GetCanvas()->GetBrush()->SetColor(clRed);
    mine.GetCanvas()->FillRect(TRect(0, 0, 10, 7));
    bs->GetScrollButtonNextPicture()->Assign(&mine);
    EXPECT_TRUE(bs->GetNextPictureChanged());
    Pager->UpdateButtons();
    EXPECT_EQ(shows(Pager->GetScrollNextButton()), PictureBytes(bs->GetScrollButtonNextPicture()));
    EXPECT_NE(shows(Pager->GetScrollPrevButton()), PictureBytes(bs->GetScrollButtonPrevPicture()));
    // The flag is kept with the pager in its form description.
    EXPECT_NE(WriteComponentText(Pager).find(L"NextPictureChanged = True"), String::npos);
    // Tabs along the top show the pictures as they are.
    Pager->SetTabPosition(tpTop);
    EXPECT_EQ(shows(Pager->GetScrollPrevButton()), PictureBytes(bs->GetScrollButtonPrevPicture()));
}

// ---------------------------------------------------------------------------
// Lifetimes: what a page takes along when it moves between pagers, and what
// goes with a freed pager.

TEST_F(PagerTest, AGlowTimerMadeInAFloatingPagerStaysWithItsPageWhenItDocksBack) {
    AddPages(3);
    Pager->SetGlow(true);
    Pager->SetAllowTabUndock(true);
    TAdvOfficePage* beta = Page(1);
    ASSERT_EQ(beta->GetGlowTimer(), nullptr);
    Pager->UndockPage(beta, 200, 150, 300, 200);
    TAdvOfficePager* floating = beta->GetAdvOfficePager();
    ASSERT_NE(floating, Pager);
    PumpPending();
    // The first hover of the page is in its floating pager.
    TPoint ft = Centre(floating->GetTabRect(0));
    SendMouse(floating, WM_MOUSEMOVE, ft.X, ft.Y);
    ASSERT_NE(beta->GetGlowTimer(), nullptr);
    EXPECT_EQ(beta->GetGlowTimer()->Owner(), beta);
    TFreeGuard floatingGone(floating);
    beta->GetFloatingWindow()->Close();
    EXPECT_TRUE(PumpAppUntil([&] { return floatingGone.Freed(); }));
    ASSERT_EQ(beta->GetAdvOfficePager(), Pager);
    // Hovered, painted and freed at home.
    TPoint t1 = Centre(Pager->GetTabRect(Pager->IndexOfPage(beta)));
    SendMouse(Pager, WM_MOUSEMOVE, t1.X, t1.Y);
    EXPECT_TRUE(beta->GetGlowTimer()->GetEnabled());
    EXPECT_TRUE(PumpAppUntil([&] { return beta->GetStepHover() >= 120; }));
    RenderControl(Pager);
    delete beta;
    EXPECT_EQ(Pager->GetAdvPageCount(), 2);
    RenderControl(Pager);
}

TEST_F(PagerTest, AGlowTimerOutlivesThePagerAPageLeft) {
    AddPages(2);
    Pager->SetGlow(true);
    auto* first = Create<TAdvOfficePager>(Form.Form);
    first->SetParent(Form.Form);
    first->SetBounds(0, 0, 400, 200);
    first->GetTabSettings()->SetWidth(100);
    first->SetGlow(true);
    auto* page = Create<TAdvOfficePage>(Form.Form);
    page->SetCaption(L"Wanderer");
    page->SetAdvOfficePager(first);
    first->SetActivePageIndex(0);
    Pager->BringToFront();
    first->BringToFront();
    TPoint t = Centre(first->GetTabRect(0));
    SendMouse(first, WM_MOUSEMOVE, t.X, t.Y);
    ASSERT_NE(page->GetGlowTimer(), nullptr);
    page->SetAdvOfficePager(Pager);
    EXPECT_EQ(page->GetGlowState(), gsNone) << "leaving a pager stops the glow";
    delete first;
    Pager->BringToFront();
    TPoint t2 = Centre(Pager->GetTabRect(2));
    SendMouse(Pager, WM_MOUSEMOVE, t2.X, t2.Y);
    EXPECT_TRUE(page->GetGlowTimer()->GetEnabled());
    EXPECT_TRUE(PumpAppUntil([&] { return page->GetStepHover() >= 120; }));
    RenderControl(Pager);
    delete page;
}

TEST_F(PagerTest, AFreedPagerTakesTheWindowsOfItsFloatingPagesAlong) {
    AddPages(3);
    Pager->SetAllowTabUndock(true);
    TAdvOfficePage* beta = Page(1);
    Pager->UndockPage(beta, 200, 150, 300, 200);
    TForm* window = beta->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    TFreeGuard windowGone(window);
    delete Pager;
    Pager = nullptr;
    // Whatever is left of the window closes without reaching the freed pager.
    if (!windowGone.Freed()) {
        window->Close();
        PumpPending();
    }
    EXPECT_TRUE(PumpAppUntil([&] { return windowGone.Freed(); }));
}

TEST_F(PagerTest, APageLeavingWithItsKeyTipShowingTakesTheTipAway) {
    AddPages(2);
    Pager->SetShowShortCutHints(true);
    Page(0)->SetShortCutHint(L"A");
    Page(1)->SetShortCutHint(L"B");
    Pager->ShowTabShortCutHints();
    TAdvOfficePage* beta = Page(1);
    ASSERT_NE(beta->GetShortCutHintWindow(), nullptr);
    TFreeGuard tipGone(beta->GetShortCutHintWindow());
    auto* other = Create<TAdvOfficePager>(Form.Form);
    other->SetParent(Form.Form);
    other->SetBounds(0, 0, 400, 200);
    other->SetShowShortCutHints(true);
    beta->SetAdvOfficePager(other);
    EXPECT_TRUE(tipGone.Freed());
    EXPECT_EQ(beta->GetShortCutHintWindow(), nullptr);
    ASSERT_NE(Page(0)->GetShortCutHintWindow(), nullptr);
    EXPECT_TRUE(Page(0)->GetShortCutHintWindow()->GetVisible());
    // The new pager shows and hides a tip of its own for the page.
    other->ShowTabShortCutHints();
    ASSERT_NE(beta->GetShortCutHintWindow(), nullptr);
    other->HideTabShortCutHints();
    EXPECT_EQ(beta->GetShortCutHintWindow(), nullptr);
    delete other;
    delete Pager;
    Pager = nullptr;
}

TEST_F(PagerTest, ALookSwitchLeavesNoCloseButtonBehind) {
    TForm* hidden = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { delete hidden; });
    auto* p = Create<TAdvOfficePager>(hidden);
    p->SetParent(hidden);
    p->SetBounds(0, 0, 400, 200);
    p->GetTabSettings()->SetWidth(100);
    p->AddAdvPage(L"Alpha");
    p->SetActivePageIndex(0);
    p->GetButtonSettings()->SetCloseButton(true);
    p->SetCloseOnTab(true);
    auto closeButtons = [&] {
        int n = 0;
        for (int i = 0; i < p->GetControlCount(); ++i)
            if (dynamic_cast<TAdvGlowButton*>(p->GetControl(i)) || dynamic_cast<TAdvPagerButton*>(p->GetControl(i)))
                ++n;
        return n;
    };
    int before = closeButtons();
    // The layout measures its tabs on the pager's canvas, which makes the
    // window: a switched-out button is released either way, at once or once
    // the release message is handled.
    for (TCloseButtonLook look : {cblChrome, cblOffice, cblChrome}) {
        p->DestroyHandle();
        p->GetButtonSettings()->SetCloseButtonLook(look);
        p->UpdateButtons();
        PumpPending();
        EXPECT_EQ(closeButtons(), before) << look;
    }
}

// Hides the close button of the page being closed from inside the close
// button's own click, then fills the heap with garbage blocks of the
// button's size, so a button freed under its own click would be run on
// garbage.
struct CloseHider {
    TAdvOfficePager* Pager = nullptr;
    TFreeGuard* Button = nullptr;
    bool FreedInHandler = false;
    size_t Size = 0;
    std::vector<std::unique_ptr<char[]>> Scribbles;
    int Calls = 0;
    void ClosePage(TObject*, int Index, bool& Allow) {
        ++Calls;
        Allow = false;
        Pager->GetAdvPages(Index)->SetShowClose(false);
        FreedInHandler = Button->Freed();
        for (int i = 0; i < 16; ++i) {
            Scribbles.emplace_back(new char[Size]);
            std::memset(Scribbles.back().get(), 0xA5, Size);
        }
    }
};

TEST_F(PagerTest, HidingTheCloseButtonFromItsOwnClickFreesItAfterTheClick) {
    for (TCloseButtonLook look : {cblOffice, cblChrome}) {
        SCOPED_TRACE(look);
        while (Pager->GetAdvPageCount() > 0) delete Page(0);
        AddPages(2);
        Pager->GetButtonSettings()->SetCloseButton(true);
        Pager->GetButtonSettings()->SetCloseButtonLook(look);
        Pager->SetCloseOnTab(true);
        Pager->UpdateButtons();
        TRect r = Pager->GetCloseButtonRect(0);
        TControl* button = nullptr;
        for (int i = 0; i < Pager->GetControlCount(); ++i)
            if (Pager->GetControl(i)->GetVisible() && Pager->GetControl(i)->GetBoundsRect() == r) button = Pager->GetControl(i);
        ASSERT_NE(button, nullptr);
        CloseHider hider;
        hider.Pager = Pager;
        hider.Size = look == cblChrome ? sizeof(TAdvPagerButton) : sizeof(TAdvGlowButton);
        Pager->OnClosePage = TOnClosePage(&hider, &CloseHider::ClosePage);
        TFreeGuard buttonGone(button);
        hider.Button = &buttonGone;
        if (auto* w = dynamic_cast<TWinControl*>(button)) {
            Click(w, 5, 5);
        } else {
            TPoint c = Centre(r);
            Click(Pager, c.X, c.Y);
        }
        EXPECT_EQ(hider.Calls, 1);
        EXPECT_FALSE(hider.FreedInHandler) << "not under its own click";
        EXPECT_TRUE(PumpAppUntil([&] { return buttonGone.Freed(); }));
        EXPECT_FALSE(Page(0)->GetShowClose());
        EXPECT_TRUE(Page(0)->GetTabVisible());
        Pager->OnClosePage = TOnClosePage();
    }
}

TEST_F(PagerTest, KeyTipsStandOnTheSideOfTheTabTheyAreGiven) {
    AddPages(3);
    TAdvOfficePage* beta = Page(1);
    beta->SetShortCutHint(L"B");
    beta->ShowShortCutHint();
    TShortCutHintWindow* tip = beta->GetShortCutHintWindow();
    ASSERT_NE(tip, nullptr);
    const int w = tip->GetWidth(), h = tip->GetHeight();
    const TRect t = Pager->GetTabRect(1);
    const TPoint p = Pager->ClientToScreen(t.TopLeft());
    const struct {
        TShortCutHintPos Pos;
        TPoint At;
    } cases[] = {
        {shpLeft, TPoint(p.X - w / 2, p.Y + (t.Height() - h) / 2)},
        {shpTop, TPoint(p.X + (t.Width() - w) / 2, p.Y - h / 2)},
        {shpRight, TPoint(p.X + t.Width() - w / 2, p.Y + (t.Height() - h) / 2)},
        {shpBottom, TPoint(p.X + (t.Width() - w) / 2, p.Y + t.Height() - h / 2)},
    };
    for (const auto& c : cases) {
        beta->SetShortCutHintPos(c.Pos);
        beta->ShowShortCutHint();
        EXPECT_EQ(tip->GetBoundsRect().TopLeft(), c.At) << c.Pos;
        EXPECT_TRUE(tip->GetVisible()) << c.Pos;
    }
    // Other places are not the page's to handle: the tip stays where it was.
    for (TShortCutHintPos other : {shpCenter, shpAuto, shpBelowBottomRight}) {
        beta->SetShortCutHintPos(other);
        beta->ShowShortCutHint();
        EXPECT_EQ(tip->GetBoundsRect().TopLeft(), cases[3].At) << other;
    }
    beta->HideShortCutHint();
    EXPECT_EQ(beta->GetShortCutHintWindow(), nullptr);
}

// The page's own flat colours, so that its lines stand out from the fill.
void FlatPage(TAdvOfficePage* P, TColor Fill, TColor Border) {
    AdvOfficePager::TVistaBackground* a = P->GetPageAppearance();
    a->SetColor(Fill);
    a->SetColorTo(Fill);
    a->SetColorMirror(Fill);
    a->SetColorMirrorTo(Fill);
    a->SetBorderColor(Border);
    P->SetUsePageAppearance(true);
}

TEST_F(PagerTest, APageDrawsItsInnerLightLinesOnEverySideButTheTabs) {
    AddPages(1);
    const TColor fill = 0xE8D8C8, border = 0x603010;
    FlatPage(Page(0), fill, border);
    TCustomAdvOfficePagerStyler* styler = Pager->GetCurrentStyler();
    styler->SetShow3D(true);
    const TColor pen = GlowBlendColor(clWhite, border, styler->GetBlendFactor());
    for (TTabPosition pos : {tpTop, tpBottom, tpLeft, tpRight})
        for (bool round : {true, false}) {
            SCOPED_TRACE(testing::Message() << "position " << pos << " round " << round);
            Pager->SetTabPosition(pos);
            styler->SetRoundEdges(round);
            auto bmp = RenderControl(Page(0));
            const int W = Page(0)->GetWidth(), H = Page(0)->GetHeight(), E = round ? 3 : 2;
            // Each line from its first point to its last, the second point of
            // the drawing call excluded.
            struct Line {
                int X1, Y1, X2, Y2;
            };
            std::vector<Line> lines;
            switch (pos) {
            case tpTop:
                lines = {{1, E, 1, H - 2}, {W - 2, E, W - 2, H - 2}, {3, H - 2, W - 2, H - 2}};
                break;
            case tpBottom:
                lines = {{1, 2, 1, H - E}, {W - 2, 2, W - 2, H - E}, {3, 1, W - 2, 1}};
                break;
            case tpLeft:
                lines = {{E, 1, W - 2, 1}, {E, H - 2, W - 2, H - 2}, {W - 2, 3, W - 2, H - 2}};
                break;
            case tpRight:
                lines = {{2, 1, W - E, 1}, {2, H - 2, W - E, H - 2}, {1, 3, 1, H - 2}};
                break;
            }
            auto onLine = [&](int x, int y) {
                for (const Line& l : lines)
                    if (l.X1 == l.X2 ? (x == l.X1 && y >= l.Y1 && y < l.Y2) : (y == l.Y1 && x >= l.X1 && x < l.X2))
                        return true;
                return false;
            };
            for (const Line& l : lines) {
                const bool vertical = l.X1 == l.X2;
                const int dx = vertical ? 0 : 1, dy = vertical ? 1 : 0;
                int x = l.X1, y = l.Y1;
                for (; x < l.X2 || y < l.Y2; x += dx, y += dy)
                    ASSERT_EQ(bmp->Pixel(x, y), pen) << x << "," << y;
                // Just before the first point and at the excluded second one.
                for (TPoint q : {TPoint(l.X1 - dx, l.Y1 - dy), TPoint(l.X2, l.Y2)}) {
                    if (onLine(q.X, q.Y)) continue;
                    EXPECT_NE(bmp->Pixel(q.X, q.Y), pen) << q.X << "," << q.Y;
                }
            }
        }
    // Without a border colour, or without the 3-D look, there are none.
    Pager->SetTabPosition(tpTop);
    Page(0)->GetPageAppearance()->SetBorderColor(clNone);
    EXPECT_EQ(RenderControl(Page(0))->Count(pen, TRect(0, 0, Page(0)->GetWidth(), Page(0)->GetHeight())), 0);
    Page(0)->GetPageAppearance()->SetBorderColor(border);
    styler->SetShow3D(false);
    EXPECT_EQ(RenderControl(Page(0))->Count(pen, TRect(0, 0, Page(0)->GetWidth(), Page(0)->GetHeight())), 0);
}

// A page's rounded corners show the pager's face just outside them, taken
// from the pager's drawing: a page rendered into memory gets them while its
// window is hidden (nothing of it on the screen), and they follow a pager
// colour that has not reached the screen yet.
TEST_F(PagerTest, RoundedCornersComeFromThePagersDrawingNotTheScreen) {
    AddPages(1);
    TAdvOfficePage* page = Page(0);
    FlatPage(page, 0xE8D8C8, 0x603010);
    TCustomAdvOfficePagerStyler* styler = Pager->GetCurrentStyler();
    styler->SetRoundEdges(true);
    styler->SetShow3D(false);
    ASSERT_GT(Pager->GetPageMargin(), 0);
    AdvOfficePager::TGradientBackground* bg = Pager->GetPagerTabAppearance()->GetBackGround();
    bg->SetColorTo(clNone);
    const int W = page->GetWidth(), H = page->GetHeight();
    for (TColor face : {TColor(0x00C000), TColor(0x0000C0)}) {
        SCOPED_TRACE(face);
        bg->SetColor(face);
        Form.Form->Hide();
        auto bmp = RenderControl(page);
        for (TPoint corner : {TPoint(0, H - 1), TPoint(W - 1, H - 1), TPoint(W - 1, 0)})
            EXPECT_EQ(bmp->Pixel(corner.X, corner.Y), face) << corner.X << "," << corner.Y;
        EXPECT_EQ(bmp->Pixel(W / 2, H / 2), 0xE8D8C8) << "the page itself keeps its fill";
    }
}

// Reading the pager's face for a page's corners runs none of the pager's
// handlers and paints no other window: a page paint does not fire OnDrawTab
// once more per tab, and a transparent pager does not repaint its parent.
TEST_F(PagerTest, RoundedCornersRunNoHandlerAndPaintNoParent) {
    AddPages(3);
    TAdvOfficePage* page = Page(0);
    FlatPage(page, 0xE8D8C8, 0x603010);
    Pager->GetCurrentStyler()->SetRoundEdges(true);
    ASSERT_GT(Pager->GetPageMargin(), 0);
    struct Count {
        int Tabs = 0, ParentPaints = 0;
        void Draw(TObject*, int, TRect) { ++Tabs; }
        void Paint(TObject*) { ++ParentPaints; }
    } count;
    Pager->OnDrawTab = TDrawTabEvent(&count, &Count::Draw);
    Form.Form->OnPaint = TNotifyEvent(&count, &Count::Paint);
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        Pager->SetTransparent(transparent);
        count = {};
        RenderControl(page);
        EXPECT_EQ(count.Tabs, 0);
        EXPECT_EQ(count.ParentPaints, 0);
    }
    Form.Form->OnPaint = TNotifyEvent();
}

// The pager's face read for a page's corners is the pager's own drawing
// only: neither a control drawn on the pager (a splitter) nor the parent
// behind a pager with ParentBackground is painted, so their paint handlers do
// not run inside a page's paint, and one that frees the page or the pager
// cannot pull either away from under it. On the faulting heap, a read of the
// freed page or pager after such a handler stops the program.
TEST_F(PagerTest, RoundedCornersPaintNeitherThePagersControlsNorItsParent) {
    struct Freer {
        int Calls = 0;
        TObject* Target = nullptr;
        void Run(TObject*) {
            ++Calls;
            TObject* t = Target;
            Target = nullptr;
            delete t;
        }
    };
    struct Row {
        const char* Name;
        bool OnSplitter;  // else the form's OnPaint
        int Frees;        // 0 nothing, 1 the page, 2 the pager
    };
    const Row rows[] = {
        {"splitter, frees nothing", true, 0},  {"splitter, frees the page", true, 1},
        {"splitter, frees the pager", true, 2}, {"form, frees nothing", false, 0},
        {"form, frees the page", false, 1},     {"form, frees the pager", false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Freer freer;
        {
            TFaultingHeapScope faulting(row.Name);
            TAdvOfficePager* p = NewPager();
            p->SetParentBackground(true);
            p->GetCurrentStyler()->SetRoundEdges(true);
            TAdvOfficePage* page = NewPage(L"Only", p);
            p->SetActivePageIndex(0);
            FlatPage(page, 0xE8D8C8, 0x603010);
            ASSERT_GT(p->GetPageMargin(), 0);
            auto* splitter = Create<TSplitter>(p);
            splitter->SetParent(p);
            splitter->SetAlign(alNone);
            splitter->SetBounds(p->GetWidth() - 20, 2, 10, 10);
            TFreeGuard pagerGone(p), pageGone(page);
            freer.Target = row.Frees == 1 ? static_cast<TObject*>(page) : row.Frees == 2 ? p : nullptr;
            if (row.OnSplitter)
                splitter->OnPaint = TNotifyEvent(&freer, &Freer::Run);
            else
                Form.Form->OnPaint = TNotifyEvent(&freer, &Freer::Run);
            RenderControl(page);
            Form.Form->OnPaint = TNotifyEvent();
            EXPECT_EQ(freer.Calls, 0);
            if (!pagerGone.Freed()) delete p;
            if (!pageGone.Freed()) delete page;
            PumpPending();
        }
    }
}

// A transparent pager paints its parent behind its tabs: the form's OnPaint
// run there frees the pager, or the form with it, and the pager's paint
// stops.
TEST(PagerFreeFromEvents, ATransparentPagersParentPaintFreesThePagerOrTheForm) {
    RegisterOfficeClasses();
    std::vector<VictimCase> rows;
    for (bool form : {false, true})
        rows.push_back({form ? "TransparentPagerFormFreedByItsOnPaint" : "TransparentPagerFreedByTheFormsOnPaint",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* pager = Create<TAdvOfficePager>(F);
                            pager->SetParent(F);
                            pager->SetBounds(10, 10, 400, 200);
                            pager->SetTransparent(true);
                            auto* page = Create<TAdvOfficePage>(F);
                            page->SetCaption(L"Only");
                            page->SetAdvOfficePager(pager);
                            R.Victim = form ? static_cast<TComponent*>(F) : pager;
                            return [F, pager, &R] {
                                F->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                MemoryBitmap target(pager->GetWidth(), pager->GetHeight());
                                pager->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
                            };
                        }});
    RunVictimCases(rows);
}

// A page without a pager paints nothing of its own: the erase shows its
// Color, on the screen and in memory alike. So does the last page taken out
// of its pager while it stays visible where it was.
TEST_F(PagerTest, APageWithoutAPagerShowsItsColor) {
    const TColor color = 0x30A050;
    struct Row {
        const char* Name;
        std::function<TAdvOfficePage*()> Make;
    };
    const Row rows[] = {
        {"never attached",
         [&] {
             auto* page = Create<TAdvOfficePage>(Form.Form);
             page->SetParent(Form.Form);
             page->SetBounds(20, 20, 120, 80);
             return page;
         }},
        {"the last page removed",
         [&] {
             AddPages(1);
             TAdvOfficePage* page = Page(0);
             Pager->RemoveAdvPage(page);
             EXPECT_EQ(page->GetAdvOfficePager(), nullptr);
             EXPECT_EQ(page->GetParent(), Pager);
             return page;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TAdvOfficePage* page = row.Make();
        page->SetColor(color);
        ASSERT_TRUE(page->GetVisible());
        auto bmp = RenderControl(page);
        EXPECT_EQ(bmp->Pixel(page->GetWidth() / 2, page->GetHeight() / 2), color);
        EXPECT_EQ(bmp->Pixel(1, 1), color);
        Form.Raise();
        PumpPending();
        InvalidateRect(page->GetHandle(), nullptr, TRUE);
        UpdateWindow(page->GetHandle());
        HDC dc = GetDC(page->GetHandle());
        TColor shown = GetPixel(dc, page->GetClientWidth() / 2, page->GetClientHeight() / 2);
        ReleaseDC(page->GetHandle(), dc);
        EXPECT_EQ(shown, color);
        delete page;
    }
}

TEST_F(PagerTest, TheActivePageOpensItsBorderUnderItsTabByTheTabsShape) {
    Pager->SetHeight(400);  // room for three tabs on the sides
    AddPages(3);
    Pager->SetActivePageIndex(1);
    TAdvOfficePage* page = Page(1);
    const TColor fill = 0xE8D8C8, border = 0x603010;
    FlatPage(page, fill, border);
    Pager->GetCurrentStyler()->SetShow3D(false);
    Pager->GetTabSettings()->SetRounding(4);
    const int Rn = 2;
    // How far the seam's ends move in, by side and shape: A += a + an * Rn,
    // Z -= z + zn * Rn.
    struct Moves {
        int A, An, Z, Zn;
    };
    const TAdvTabShape shapes[] = {tsRectangle, tsLeftRamp, tsRightRamp, tsLeftRightRamp};
    const Moves table[4][4] = {
        /* tpTop */ {{1, 0, 0, 0}, {2, 1, 0, 0}, {1, 0, 1, 1}, {2, 1, 1, 1}},
        /* tpBottom */ {{1, 0, 0, 0}, {2, 1, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}},
        /* tpLeft */ {{1, 0, 0, 0}, {1, 0, 1, 1}, {2, 1, 0, 0}, {2, 1, 1, 1}},
        /* tpRight */ {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}, {2, 1, 1, 1}},
    };
    for (TTabPosition pos : {tpTop, tpBottom, tpLeft, tpRight})
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(testing::Message() << "position " << pos << " shape " << shapes[s]);
            Pager->SetTabPosition(pos);
            Pager->GetTabSettings()->SetShape(shapes[s]);
            const TRect t = Pager->GetTabRect(1), b = Pager->GetButtonsRect();
            ASSERT_GE(t.Left, 0);
            const int M = Pager->GetPageMargin();
            const bool horizontal = pos == tpTop || pos == tpBottom;
            int A = horizontal ? t.Left - M : t.Top - M;
            int Z = horizontal ? std::min(t.Right - M, b.Left) : std::min(t.Bottom - M, b.Top);
            const Moves& m = table[pos][s];
            A += m.A + m.An * Rn;
            Z -= m.Z + m.Zn * Rn;
            // The seam's first and last pixel along the tab side: (A, Z) along
            // a top or bottom edge, (A - 1, Z - 1) along a side one, the
            // second point excluded.
            const int first = horizontal ? A : A - 1, last = horizontal ? Z - 1 : Z - 2;
            auto bmp = RenderControl(page);
            const int W = page->GetWidth(), H = page->GetHeight();
            auto at = [&](int along) {
                switch (pos) {
                case tpTop: return bmp->Pixel(along, 0);
                case tpBottom: return bmp->Pixel(along, H - 1);
                case tpLeft: return bmp->Pixel(0, along);
                default: return bmp->Pixel(W - 1, along);
                }
            };
            for (int i = first; i <= last; ++i) ASSERT_EQ(at(i), fill) << i;
            EXPECT_NE(at(first - 1), fill) << first - 1;
            EXPECT_NE(at(last + 1), fill) << last + 1;
        }
    // A page that is not the active one keeps its border whole.
    Pager->SetTabPosition(tpTop);
    FlatPage(Page(0), fill, border);
    Page(0)->SetVisible(true);
    auto other = RenderControl(Page(0));
    EXPECT_EQ(other->Count(fill, TRect(4, 0, Page(0)->GetWidth() - 4, 1)), 0);
}

TEST_F(PagerTest, VisiblePagesAreCountedByTheirControlNotTheirTab) {
    AddPages(3);
    EXPECT_EQ(Pager->GetAdvPageCount(), 3);
    EXPECT_EQ(Pager->GetAdvPageVisibleCount(), 1) << "only the active page shows";
    Page(0)->SetTabVisible(false);
    EXPECT_EQ(Pager->GetAdvPageVisibleCount(), 1);
    Page(2)->SetVisible(true);
    EXPECT_EQ(Pager->GetAdvPageVisibleCount(), 2);
}

TEST_F(PagerTest, APageAddedAtDesignTimeTakesThePagersLookUnlessItHasItsOwn) {
    Pager->SetDesigning(true, false);
    TCustomAdvOfficePagerStyler* styler = Pager->GetCurrentStyler();
    auto* plain = Create<TAdvOfficePage>(Form.Form);
    ASSERT_NE(plain->GetPageAppearance()->GetColor(), styler->GetPageAppearance()->GetColor());
    ASSERT_NE(plain->GetTabAppearance()->GetColorSelected(), styler->GetTabAppearance()->GetColorSelected());
    auto* own = Create<TAdvOfficePage>(Form.Form);
    own->SetUsePageAppearance(true);
    own->SetUseTabAppearance(true);
    Pager->AddAdvPage(plain);
    Pager->AddAdvPage(own);
    EXPECT_EQ(plain->GetPageAppearance()->GetColor(), styler->GetPageAppearance()->GetColor());
    EXPECT_EQ(plain->GetTabAppearance()->GetColorSelected(), styler->GetTabAppearance()->GetColorSelected());
    EXPECT_EQ(own->GetPageAppearance()->GetColor(), clWhite);
    EXPECT_EQ(own->GetTabAppearance()->GetColorSelected(), clWhite);
    // Under colour tones, the tones' look.
    TColorTones tones{};
    tones.Background.BrushColor = 0x123456;
    tones.Selected.BrushColor = 0x654321;
    tones.Background.BorderColor = tones.Selected.BorderColor = 0x224466;
    Pager->SetColorTones(tones);
    auto* toned = Create<TAdvOfficePage>(Form.Form);
    Pager->AddAdvPage(toned);
    EXPECT_EQ(toned->GetPageAppearance()->GetColor(), 0x123456);
    EXPECT_EQ(toned->GetTabAppearance()->GetColorSelected(), Pager->GetPagerTabAppearance()->GetColorSelected());
    // Outside design time a page keeps the look it has.
    Pager->SetDesigning(false, false);
    auto* runtime = Create<TAdvOfficePage>(Form.Form);
    Pager->AddAdvPage(runtime);
    EXPECT_EQ(runtime->GetPageAppearance()->GetColor(), clWhite);
}

// ---------------------------------------------------------------------------
// Page lifetime across pagers, on the faulting heap: a read of a freed pager
// or page stops the test program at that read.

TEST_F(PagerTest, APageDockedBackForgetsThePagerItFloatedFrom) {
    SetCursorPos(1270, 1015);
    struct Way {
        const char* Name;
        std::function<void(TAdvOfficePager*, TAdvOfficePage*)> DockBack;
    };
    const Way ways[] = {
        {"ResetPages", [](TAdvOfficePager* A, TAdvOfficePage*) { A->ResetPages(); }},
        {"Settings", [](TAdvOfficePager* A, TAdvOfficePage*) { A->SetSettings(L"P:0,V:0,V:1"); }},
        {"WindowClosed", [](TAdvOfficePager*, TAdvOfficePage* P) { P->GetFloatingWindow()->Close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(way.Name);
        TAdvOfficePager* a = NewPager();
        TAdvOfficePager* b = NewPager();
        TAdvOfficePage* stay = NewPage(L"Stay", a);
        TAdvOfficePage* page = NewPage(L"Wanderer", a);
        a->UndockPage(page, 200, 150, 300, 200);
        ASSERT_TRUE(page->GetFloating());
        way.DockBack(a, page);
        PumpPending();
        ASSERT_EQ(page->GetAdvOfficePager(), a);
        EXPECT_FALSE(page->GetFloating());
        EXPECT_EQ(a->GetFloatingPageCount(), 0);
        // The page moves on; the pager it once floated from goes first,
        // with the page that stayed on it.
        page->SetAdvOfficePager(b);
        TFreeGuard stayGone(stay);
        delete a;
        PumpPending();
        EXPECT_TRUE(stayGone.Freed());
        delete page;
        EXPECT_EQ(b->GetAdvPageCount(), 0);
        delete b;
        PumpPending();
        faultingheap::SetLabel(nullptr);
    }
}

// A page watches its pager, the pager it floats from, and the key tip and
// close button its pager made for it (owned by that pager): freed while the
// page lives on elsewhere, each link lets go, and the page's later changes,
// a new pager's key tips and close buttons, and its own free reach none.
TEST_F(PagerTest, APageOutlivingItsPagersForgetsThemAndWhatTheyMade) {
    SetCursorPos(1270, 1015);
    struct Row {
        const char* Name;
        bool Floating;  // the freed pager is the one the page floats from
    };
    for (const Row& row : {Row{"its pager", false}, Row{"the pager it floats from", true}}) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(row.Name);
        TAdvOfficePager* a = NewPager();
        a->SetCloseOnTab(true);
        a->SetShowShortCutHints(true);
        TAdvOfficePage* page = NewPage(L"Wanderer", a);
        page->SetShowClose(true);
        page->SetShortCutHint(L"W");
        if (row.Floating) {
            a->UndockPage(page, 200, 150, 300, 200);
            ASSERT_TRUE(page->GetFloating());
            page->SetAdvOfficePager(nullptr);  // off its floating pager, still listed by a
            ASSERT_EQ(a->GetFloatingPageCount(), 1);
        } else {
            a->ShowTabShortCutHints();
            ASSERT_NE(page->GetShortCutHintWindow(), nullptr);
        }
        page->SetParent(Form.Form);  // kept alive on the form
        delete a;
        PumpPending();
        EXPECT_EQ(page->GetAdvOfficePager(), nullptr);
        EXPECT_EQ(page->GetShortCutHintWindow(), nullptr);
        page->SetCaption(L"Still here");
        page->SetImageIndex(1);
        RenderControl(page);
        TAdvOfficePager* b = NewPager();
        b->SetCloseOnTab(true);
        b->SetShowShortCutHints(true);
        page->SetAdvOfficePager(b);
        b->ShowTabShortCutHints();
        EXPECT_NE(page->GetShortCutHintWindow(), nullptr);
        page->SetAdvOfficePager(nullptr);
        page->SetShowClose(false);
        delete b;
        delete page;
        PumpPending();
        faultingheap::SetLabel(nullptr);
    }
}

TEST_F(PagerTest, APageFreedWhileFloatingFromItsSecondPagerLeavesThatPagersList) {
    SetCursorPos(1270, 1015);
    TFaultingHeapScope faulting;
    TAdvOfficePager* a = NewPager();
    TAdvOfficePager* c = NewPager();
    TAdvOfficePage* stay = NewPage(L"Stay", c);
    TAdvOfficePage* page = NewPage(L"Wanderer", a);
    a->UndockPage(page, 200, 150, 300, 200);
    a->ResetPages();
    page->SetAdvOfficePager(c);
    c->UndockPage(page, 220, 160, 300, 200);
    ASSERT_EQ(c->GetFloatingPageCount(), 1);
    EXPECT_EQ(a->GetFloatingPageCount(), 0);
    delete page;
    EXPECT_EQ(c->GetFloatingPageCount(), 0);
    EXPECT_EQ(c->GetSettings().find(L"F:"), String::npos) << StringToAnsi(c->GetSettings());
    delete stay;
    delete c;
    delete a;
    PumpPending();
}

// What a pager holds of others while it drags a tab or floats a page (the
// dragged page, the floating window, the floating window's pager) and the
// lists and menus it is given, each made with an owner other than the
// pager's: freed by a handler in the middle of the drag, or elsewhere, each
// is forgotten, and the link the page list keeps with a page it dragged
// stays.
TEST_F(PagerTest, WhatAPagerHoldsOfOthersIsForgottenWhenItGoes) {
    struct PageHandler {
        std::function<void(TAdvOfficePage*)> Run;
        void Page(TObject*, TAdvOfficePage* P) {
            auto run = std::move(Run);  // once
            if (run) run(P);
        }
    };
    struct Row {
        const char* Name;
        std::function<void(TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler& H)> Run;
    };
    // Presses the page's tab, moves off the strip (undocking it), once more,
    // and releases: the pager's drag loop runs inside the press.
    auto dragOff = [](TAdvOfficePager* A, TAdvOfficePage* Page) {
        TPoint t = TPoint(A->GetTabRect(Page).Left + 20, A->GetTabRect(Page).Top + 8);
        TPoint off = A->ClientToScreen(TPoint(t.X, t.Y + 90));
        SetCursorPos(off.X, off.Y);
        HWND h = A->GetHandle();
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t.X, t.Y));
        PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(t.X, t.Y + 90));
        PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(t.X, t.Y + 95));
        PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(t.X, t.Y + 95));
        PumpPending();
    };
    // Drags a floating page's tab onto A's strip, docking it there.
    auto dragHome = [](TAdvOfficePager* A, TAdvOfficePage* Page) {
        TAdvOfficePager* floating = Page->GetAdvOfficePager();
        TRect tr = floating->GetTabRect(Page);
        TPoint ft(tr.Left + 20, tr.Top + 8);
        TRect strip = A->GetTabsArea();
        TPoint home = A->ClientToScreen(TPoint((strip.Left + strip.Right) / 2, (strip.Top + strip.Bottom) / 2));
        SetCursorPos(home.X, home.Y);
        HWND fh = floating->GetHandle();
        PostMessageW(fh, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ft.X, ft.Y));
        PostMessageW(fh, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ft.X, ft.Y));
        PostMessageW(fh, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ft.X + 2, ft.Y));
        PostMessageW(fh, WM_LBUTTONUP, 0, MAKELPARAM(ft.X + 2, ft.Y));
        PumpPending();
        PumpPending();
    };
    const Row rows[] = {
        {"the dragged page freed as it undocks",
         [&](TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler& H) {
             H.Run = [](TAdvOfficePage* P) { delete P; };
             A->OnTabUnDock = TPageEvent(&H, &PageHandler::Page);
             dragOff(A, Page);
             EXPECT_EQ(A->GetFloatingPageCount(), 0);
         }},
        {"the floating window freed as its page undocks",
         [&](TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler& H) {
             H.Run = [](TAdvOfficePage* P) { delete P->GetFloatingWindow(); };
             A->OnTabUnDock = TPageEvent(&H, &PageHandler::Page);
             dragOff(A, Page);
             EXPECT_EQ(A->GetFloatingPageCount(), 0);
         }},
        {"the page docked back, moved on and freed",
         [&](TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler& H) {
             A->UndockPage(Page, 200, 150, 300, 200);
             ASSERT_TRUE(Page->GetFloating());
             TAdvOfficePager* b = NewPager();
             // Letting the page go to b must keep the link A's drag holds.
             H.Run = [b](TAdvOfficePage* P) {
                 P->SetAdvOfficePager(b);
                 delete P;
             };
             A->OnTabDock = TPageEvent(&H, &PageHandler::Page);
             dragHome(A, Page);
             EXPECT_EQ(b->GetAdvPageCount(), 0);
             delete b;
         }},
        {"the page keeps its watch on its pager after a press in place",
         [&](TAdvOfficePager*, TAdvOfficePage* Page, PageHandler&) {
             TAdvOfficePager* b = NewPager();
             Page->SetAdvOfficePager(b);
             b->SetActivePage(Page);
             TRect tr = b->GetTabRect(Page);
             TPoint t(tr.Left + 20, tr.Top + 8);
             TPoint s = b->ClientToScreen(t);
             SetCursorPos(s.X, s.Y);
             PostMessageW(b->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t.X, t.Y));
             PostMessageW(b->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(t.X, t.Y));
             PumpPending();
             ASSERT_EQ(Page->GetAdvOfficePager(), b);
             Page->SetParent(Form.Form);  // kept alive on the form, still listed by b
             delete b;
             EXPECT_EQ(Page->GetAdvOfficePager(), nullptr);
             Page->SetCaption(L"Still here");
         }},
        {"the floating window's pager freed",
         [&](TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler&) {
             A->UndockPage(Page, 200, 150, 300, 200);
             TForm* window = Page->GetFloatingWindow();
             auto* w = dynamic_cast<IFloatingPagerWindow*>(window);
             ASSERT_NE(w, nullptr);
             ASSERT_EQ(w->AdvPager(), Page->GetAdvOfficePager());
             delete Page->GetAdvOfficePager();  // takes the page along
             EXPECT_EQ(w->AdvPager(), nullptr);
             EXPECT_EQ(A->GetFloatingPageCount(), 0);
             delete window;
         }},
        {"its images, disabled images and menus freed",
         [&](TAdvOfficePager* A, TAdvOfficePage* Page, PageHandler&) {
             auto* images = Create<TImageList>(nullptr);
             auto* menu = Create<TPopupMenu>(nullptr);
             A->SetImages(images);
             A->SetDisabledImages(images);
             A->SetPageListMenu(menu);
             A->SetClosedListMenu(menu);
             A->SetDisabledImages(nullptr);  // the other role keeps the watch
             A->SetClosedListMenu(nullptr);
             Page->SetImageIndex(0);
             delete images;
             delete menu;
             EXPECT_EQ(A->GetImages(), nullptr);
             EXPECT_EQ(A->GetPageListMenu(), nullptr);
             RenderControl(A);
         }},
        {"its pop-up menu let go while the list menus name it, then freed",
         [&](TAdvOfficePager* A, TAdvOfficePage*, PageHandler&) {
             auto* menu = Create<TPopupMenu>(nullptr);
             A->SetPopupMenu(menu);
             A->SetPageListMenu(menu);
             A->SetClosedListMenu(menu);
             A->SetPopupMenu(nullptr);  // the control's setter: the list roles keep the watch
             delete menu;
             EXPECT_EQ(A->GetPageListMenu(), nullptr);
             EXPECT_EQ(A->GetClosedListMenu(), nullptr);
             RenderControl(A);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        SetCursorPos(1270, 1015);
        PageHandler handler;
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(row.Name);
        TAdvOfficePager* a = NewPager();
        TAdvOfficePage* stay = NewPage(L"Stay", a);
        // Owned by nobody: its links to the pager are free notifications.
        auto* page = Create<TAdvOfficePage>(nullptr);
        page->SetCaption(L"Wanderer");
        TFreeGuard pageGone(page);
        page->SetAdvOfficePager(a);
        a->SetActivePage(page);
        row.Run(a, page, handler);
        PumpPending();
        RenderControl(a);
        a->OnTabDock = TPageEvent();
        a->OnTabUnDock = TPageEvent();
        if (!pageGone.Freed()) delete page;
        delete stay;
        delete a;
        PumpPending();
        faultingheap::SetLabel(nullptr);
    }
}

}  // namespace

// The toolbar unit's drawing routines, drawn on memory bitmaps and probed at
// the pixels their geometry fixes.
#include <gtest/gtest.h>

#include "AdvToolBarDraw.h"
#include "Forms.h"
#include "ImgList.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <cstdlib>
#include <memory>

using namespace testsupport;

namespace {

int Red(TColor C) { return C & 0xFF; }
int Green(TColor C) { return (C >> 8) & 0xFF; }
int Blue(TColor C) { return (C >> 16) & 0xFF; }
bool Near(TColor A, TColor B, int Tol = 12) {
    return std::abs(Red(A) - Red(B)) <= Tol && std::abs(Green(A) - Green(B)) <= Tol &&
           std::abs(Blue(A) - Blue(B)) <= Tol;
}

// A canvas on a memory bitmap's device context, detached at the end.
struct BitmapCanvas {
    explicit BitmapCanvas(int W, int H, TColor Fill = clWhite) : Bmp(W, H, Fill) {
        Canvas.SetHandle(Bmp.DC());
    }
    ~BitmapCanvas() { Canvas.SetHandle(nullptr); }
    MemoryBitmap Bmp;
    TCanvas Canvas;
};

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kYellow = 0x00FFFF;

}  // namespace

TEST(ToolBarDrawColours, BlendAndShadeTables) {
    struct Case {
        TColor A, B;
        int Percent;
        TColor Expected;
    } cases[] = {
        {clBtnFace, clWhite, 100, clBtnFace},  // given back as it is, not resolved
        {clWhite, clBtnFace, 0, clBtnFace},
        {kRed, kBlue, 50, RGB(128, 0, 128)},   // 127.5 rounds to even
        {clWhite, clBlack, 25, RGB(64, 64, 64)},
        {clWhite, clBlack, 150, clWhite},
        {clWhite, clBlack, -5, clBlack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlendColor(c.A, c.B, c.Percent), c.Expected) << c.A << " " << c.B << " " << c.Percent;
    EXPECT_EQ(ColorToRGB(BlendColor(clBtnFace, clWhite, 50)), BlendColor(clBtnFace, clWhite, 50));

    EXPECT_EQ(ShadeColor(clWhite, -10), RGB(230, 230, 230));  // 229.5 rounds to even
    EXPECT_EQ(ShadeColor(kRed, 20), RGB(255, 20, 20));         // zero channels lifted, others capped
    EXPECT_EQ(ShadeColor(RGB(100, 0, 200), -50), RGB(50, 0, 100));
    EXPECT_EQ(SwapRedBlue(0x00123456), 0x00563412);
}

TEST(ToolBarDrawColours, ClearGlowAppearanceColorsLeavesTextAndMirrorDisabled) {
    TGlowButtonAppearance a;
    a.SetColorMirrorDisabled(kGreen);
    a.SetTextColorHot(kRed);
    int changes = 0;
    struct Counter : TObject {
        int* N;
        void Changed(TObject*) { ++*N; }
    } counter;
    counter.N = &changes;
    a.OnChange = TNotifyEvent(&counter, &Counter::Changed);
    ClearGlowAppearanceColors(&a);
    ClearGlowAppearanceColors(nullptr);
    EXPECT_EQ(a.GetColor(), clNone);
    EXPECT_EQ(a.GetBorderColorDown(), clNone);
    EXPECT_EQ(a.GetColorDisabledTo(), clNone);
    EXPECT_EQ(a.GetColorMirrorDisabled(), kGreen);
    EXPECT_EQ(a.GetTextColorHot(), kRed);
    EXPECT_GT(changes, 0);
    int before = changes;
    ClearGlowAppearanceColors(&a);  // nothing differs any more
    EXPECT_EQ(changes, before);
}

TEST(ToolBarDrawGradients, VistaGradientHalvesBorderAndCorners) {
    struct Case {
        TColor Mirror, MirrorTo, Border;
        int Radius;
    } cases[] = {
        {clNone, clNone, clNone, 0},    // no mirror: the upper gradient covers the whole rectangle
        {kGreen, kGreen, clNone, 0},
        {kGreen, kGreen, clBlack, 0},   // square outline touches the corner
        {kGreen, kGreen, clBlack, 3},   // rounded outline leaves it
    };
    for (const auto& c : cases) {
        BitmapCanvas bc(60, 50);
        AdvToolBar::DrawVistaGradient(&bc.Canvas, TRect(0, 0, 60, 50), 22, kRed, kBlue, c.Mirror, c.MirrorTo,
                                      c.Border, c.Radius);
        EXPECT_TRUE(Near(bc.Bmp.Pixel(30, 2), kRed, 30)) << c.Radius;
        if (c.Mirror == clNone) {
            // red to blue top to bottom over the whole height
            EXPECT_GT(Blue(bc.Bmp.Pixel(30, 45)), Blue(bc.Bmp.Pixel(30, 5)) + 100);
            EXPECT_FALSE(Near(bc.Bmp.Pixel(30, 24), kBlue, 30));
        } else {
            // the upper part ends at Split + 1, the mirror starts at Split
            EXPECT_TRUE(Near(bc.Bmp.Pixel(30, 21), kBlue, 40));
            EXPECT_EQ(bc.Bmp.Pixel(30, 23), kGreen);
            EXPECT_EQ(bc.Bmp.Pixel(30, 40), kGreen);
        }
        if (c.Border != clNone) {
            EXPECT_TRUE(Near(bc.Bmp.Pixel(0, 25), clBlack, 60)) << c.Radius;
            EXPECT_TRUE(Near(bc.Bmp.Pixel(59, 25), clBlack, 60)) << c.Radius;
            EXPECT_EQ(Near(bc.Bmp.Pixel(0, 0), clBlack, 60), c.Radius == 0) << c.Radius;
        } else {
            EXPECT_EQ(bc.Bmp.Pixel(0, 25), c.Mirror == clNone ? bc.Bmp.Pixel(30, 25) : kGreen);
        }
    }
}

TEST(ToolBarDrawGradients, AlphaGradientsBlendAndFadeOut) {
    BitmapCanvas bc(200, 40, clBlack);
    DrawAlphaGradient(bc.Bmp.DC(), TRect(0, 0, 50, 40), clWhite, clWhite, 0, 255);
    EXPECT_LT(Red(bc.Bmp.Pixel(25, 1)), 30);    // transparent at the top
    EXPECT_GT(Red(bc.Bmp.Pixel(25, 38)), 220);  // opaque at the bottom
    // the fading band: full strength before the last 40 pixels, nothing in its last 4
    DrawFadingAlphaGradient(bc.Bmp.DC(), TRect(60, 0, 200, 40), clWhite, 255, 255);
    EXPECT_GT(Red(bc.Bmp.Pixel(100, 20)), 240);
    EXPECT_LT(Red(bc.Bmp.Pixel(190, 20)), Red(bc.Bmp.Pixel(165, 20)));
    EXPECT_EQ(bc.Bmp.Pixel(198, 20), clBlack);
    // narrower than its fade: the first fill is empty, the strips still draw
    BitmapCanvas narrow(40, 20, clBlack);
    DrawFadingAlphaGradient(narrow.Bmp.DC(), TRect(0, 0, 30, 20), clWhite, 255, 255);
    EXPECT_GT(Red(narrow.Bmp.Pixel(0, 10)), 0);
}

TEST(ToolBarDrawPaths, OutlinesAndArrow) {
    BitmapCanvas bc(60, 40);
    DrawRectangleOutline(nullptr, &bc.Canvas, clBlack, TRect(5, 5, 25, 20));
    // the outline passes through Right and Bottom themselves
    EXPECT_TRUE(Near(bc.Bmp.Pixel(25, 12), clBlack, 80));
    EXPECT_TRUE(Near(bc.Bmp.Pixel(15, 20), clBlack, 80));
    EXPECT_EQ(bc.Bmp.Pixel(15, 12), clWhite);
    DrawDropDownArrow(nullptr, &bc.Canvas, clBlack, TPoint(40, 10));
    EXPECT_LT(Red(bc.Bmp.Pixel(42, 10)), 160);
    EXPECT_EQ(bc.Bmp.Pixel(42, 16), clWhite);
    DrawRectangleOutline(nullptr, nullptr, clBlack, TRect(0, 0, 5, 5));  // nothing to draw on
}

TEST(ToolBarDrawGlyphs, CaptionButtonGlyphOrigins) {
    struct Case {
        int Kind;  // 0 close, 1 maximize, 2 restore, 3 minimize
        TPoint On, Off;
    } cases[] = {
        {0, TPoint(2, 9), TPoint(1, 9)},   // 14 x 14 with size 7 starts at (2, 2)
        {0, TPoint(2, 3), TPoint(2, 1)},
        {1, TPoint(2, 3), TPoint(2, 1)},   // x0 = (14 - 8) div 3 = 2, title bar rows y0+1, y0+2
        {1, TPoint(10, 4), TPoint(11, 4)},
        {2, TPoint(6, 2), TPoint(3, 1)},
        {3, TPoint(2, 7), TPoint(2, 6)},   // y0 = 14 div 2
    };
    for (const auto& c : cases) {
        BitmapCanvas bc(14, 14);
        TRect r(0, 0, 14, 14);
        switch (c.Kind) {
            case 0: DrawCloseGlyph(&bc.Canvas, r, kRed, 7); break;
            case 1: DrawMaximizeGlyph(&bc.Canvas, r, kRed); break;
            case 2: DrawRestoreGlyph(&bc.Canvas, r, kRed); break;
            default: DrawMinimizeGlyph(&bc.Canvas, r, kRed); break;
        }
        EXPECT_EQ(bc.Bmp.Pixel(c.On.X, c.On.Y), kRed) << c.Kind << " at " << c.On.X << "," << c.On.Y;
        EXPECT_EQ(bc.Bmp.Pixel(c.Off.X, c.Off.Y), clWhite) << c.Kind << " at " << c.Off.X << "," << c.Off.Y;
    }
}

TEST(ToolBarDrawGeometry, CenterRectAndVisibility) {
    struct Case {
        TRect R;
        int W, H;
        TRect Expected;
    } cases[] = {
        {TRect(0, 0, 20, 10), 10, 4, TRect(5, 3, 15, 7)},
        {TRect(10, 10, 11, 11), 5, 5, TRect(8, 8, 13, 13)},
        {TRect(0, 0, 0, 0), 3, 3, TRect(-2, -2, 1, 1)},  // div truncates toward zero
    };
    for (auto c : cases) {
        CenterRect(c.R, c.W, c.H);
        EXPECT_EQ(c.R, c.Expected);
    }
    EXPECT_FALSE(ControlAndParentsVisible(nullptr));
    EXPECT_FALSE(FocusInsidePager(nullptr));
}

TEST(ToolBarDrawGlowFaces, SimpleGlowButtonHalvesAndBorder) {
    // Upper half red, lower blue; with an odd height the lower half has the extra row.
    for (int h : {20, 21}) {
        BitmapCanvas bc(40, 30);
        DrawSimpleGlowButton(&bc.Canvas, TRect(0, 0, 40, h), kRed, kRed, kBlue, kBlue, clNone, ggVertical,
                             ggVertical, L"", nullptr, true, false, aaNone, false);
        EXPECT_EQ(bc.Bmp.Pixel(20, 9), kRed) << h;
        EXPECT_EQ(bc.Bmp.Pixel(20, 10), kBlue) << h;
        EXPECT_EQ(bc.Bmp.Pixel(20, h - 1), kBlue) << h;
        EXPECT_EQ(bc.Bmp.Pixel(20, h), clWhite) << h;
    }
    // flat face: ColorTo and ColorMirror clNone paint Color and no border
    BitmapCanvas flat(40, 30);
    DrawSimpleGlowButton(&flat.Canvas, TRect(0, 0, 40, 20), kGreen, clNone, clNone, clNone, clBlack, ggVertical,
                         ggVertical, L"", nullptr, true, false, aaNone, true);
    EXPECT_EQ(flat.Bmp.Count(kGreen, TRect(0, 0, 40, 20)), 800);
    // border: square touches the corner, rounded does not
    for (bool round : {false, true}) {
        BitmapCanvas bc(40, 30);
        DrawSimpleGlowButton(&bc.Canvas, TRect(0, 0, 40, 20), kRed, kRed, kBlue, kBlue, clBlack, ggVertical,
                             ggVertical, L"", nullptr, true, false, aaNone, round);
        EXPECT_TRUE(Near(bc.Bmp.Pixel(20, 0), clBlack, 60));
        EXPECT_TRUE(Near(bc.Bmp.Pixel(39, 10), clBlack, 60));
        EXPECT_EQ(Near(bc.Bmp.Pixel(0, 0), clBlack, 60), !round);
    }
    // the radial glow is lighter at its centre (top of the upper half)
    BitmapCanvas radial(60, 30);
    DrawSimpleGlowButton(&radial.Canvas, TRect(0, 0, 60, 30), kBlue, clWhite, kBlue, kBlue, clNone, ggRadial,
                         ggVertical, L"", nullptr, true, false, aaNone, false);
    EXPECT_GT(Red(radial.Bmp.Pixel(30, 2)), Red(radial.Bmp.Pixel(3, 12)) + 40);
}

TEST(ToolBarDrawGlowFaces, EmptyAndSquareRectanglesNeverFail) {
    // Radial shadings of empty, one-pixel and square rectangles draw or skip,
    // and never paint outside their rectangle.
    TRect rects[] = {TRect(10, 10, 10, 10), TRect(10, 10, 11, 11), TRect(10, 10, 30, 30), TRect(10, 10, 30, 10),
                     TRect(10, 10, 10, 30)};
    for (const TRect& r : rects) {
        BitmapCanvas bc(50, 50);
        DrawSimpleGlowButton(&bc.Canvas, r, kRed, kYellow, kBlue, kGreen, clBlack, ggRadial, ggRadial, L"", nullptr,
                             true, false, aaNone, true);
        TPoint size;
        DrawGlowButtonFace(&bc.Canvas, r, kRed, kYellow, kBlue, kGreen, clNone, ggRadial, ggRadial, false, false,
                           bpStandalone, true, size);
        EXPECT_EQ(size, TPoint(0, 0));
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(0, 0, 50, 8)), 400) << r.Width() << "x" << r.Height();
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(32, 0, 50, 50)), 18 * 50) << r.Width() << "x" << r.Height();
    }
}

TEST(ToolBarDrawGlowFaces, GlowPartStaysInsideItsRectangle) {
    // A part away from the origin fills its own width and height, not up to
    // right and bottom measured from its corner.
    for (TGDIPGradient g : {ggRadial, ggVertical, ggDiagonalForward}) {
        BitmapCanvas bc(200, 120);
        DrawGlowGradient(nullptr, &bc.Canvas, kRed, kBlue, TRect(50, 40, 70, 50), false);
        {
            TGPGraphics gr(bc.Bmp.DC());
            DrawGlowPart(nullptr, &gr, TRect(100, 60, 130, 80), kRed, kBlue, g, true);
            DrawGlowPart(nullptr, &gr, TRect(100, 90, 130, 100), kRed, kBlue, g, false);
        }
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(70, 0, 100, 120)), 30 * 120);
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(131, 0, 200, 120)), 69 * 120);
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(0, 101, 200, 120)), 200 * 19);
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(50, 40, 70, 50)), 0);
        EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(100, 60, 130, 80)), 0);
    }
    // ColorTo clNone: a flat fill; Direction changes nothing
    for (bool dir : {false, true}) {
        BitmapCanvas bc(30, 30);
        DrawGlowGradient(nullptr, &bc.Canvas, kGreen, clNone, TRect(0, 0, 20, 20), dir);
        EXPECT_EQ(bc.Bmp.Count(kGreen, TRect(0, 0, 20, 20)), 400);
    }
}

TEST(ToolBarDrawGlowFaces, GroupedButtonBorders) {
    struct Case {
        TButtonPosition Pos;
        bool Hot;
        bool LeftEdgeAtTop;  // the left edge reaches the top rows (hot, or a rounded standalone)
    } cases[] = {
        {bpMiddle, false, false}, {bpMiddle, true, true}, {bpRight, false, false}, {bpRight, true, true},
    };
    for (const auto& c : cases) {
        BitmapCanvas bc(40, 30, clBlack);
        TPoint size;
        DrawGlowButtonFace(&bc.Canvas, TRect(0, 0, 30, 20), clBlack, clNone, clNone, clNone, kBlue, ggVertical,
                           ggVertical, false, c.Hot, c.Pos, true, size);
        TColor mid = bc.Bmp.Pixel(0, 10), top = bc.Bmp.Pixel(0, 1);
        if (c.Hot) {
            EXPECT_TRUE(Near(mid, ShadeColor(kBlue, -5), 40)) << c.Pos;
            EXPECT_TRUE(Near(top, ShadeColor(kBlue, -5), 40)) << c.Pos;
        } else {
            EXPECT_TRUE(Near(mid, RGB(230, 230, 230), 40)) << c.Pos;  // the light inset separator
            EXPECT_FALSE(Near(top, RGB(230, 230, 230), 40)) << c.Pos;
        }
    }
    BitmapCanvas none(40, 30);
    TPoint size(5, 5);
    DrawGlowButtonFace(&none.Canvas, TRect(0, 0, 30, 20), kRed, kRed, kBlue, kBlue, clBlack, ggVertical, ggVertical,
                       true, false, bpStandalone, true, size);
    EXPECT_EQ(none.Bmp.Count(clWhite, TRect(0, 0, 40, 30)), 1200);
    EXPECT_EQ(size, TPoint(0, 0));
}

TEST(ToolBarDrawText, MeasuringAndShortening) {
    BitmapCanvas bc(300, 120);
    std::unique_ptr<TFont> font(new TFont);
    font->SetName(L"Arial");
    font->SetSize(10);
    font->SetColor(clBlack);
    TRect tr(1, 1, 1, 1);
    DrawAntiAliasText(&bc.Canvas, taLeftJustify, DT_LEFT | DT_SINGLELINE, TRect(0, 0, 100, 20), L"", L"", font.get(),
                      true, true, aaAntiAlias, true, false, tr);
    EXPECT_EQ(tr, TRect(0, 0, 0, 0));
    EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(0, 0, 300, 120)), 300 * 120);

    // A long caption in a narrow box: the measure is the full caption, the
    // drawing stays in the box.
    String caption = L"A rather long caption for a tab";
    DrawAntiAliasText(&bc.Canvas, taLeftJustify, DT_LEFT | DT_SINGLELINE, TRect(10, 10, 70, 30), caption, L"",
                      font.get(), true, true, aaAntiAlias, true, false, tr);
    EXPECT_GT(tr.Right - tr.Left, 100);
    EXPECT_LT(bc.Bmp.Count(clWhite, TRect(10, 10, 70, 30)), 60 * 20);
    EXPECT_EQ(bc.Bmp.Count(clWhite, TRect(72, 0, 300, 40)), 228 * 40);
    TRect gdi;
    DrawAntiAliasText(&bc.Canvas, taLeftJustify, DT_LEFT, TRect(0, 0, 10, 10), caption, L"", font.get(), true, false,
                      aaNone, true, false, gdi);
    EXPECT_EQ(gdi.Left, 0);
    EXPECT_EQ(gdi.Top, 0);
    EXPECT_GT(gdi.Right, 100);

    // GDI measuring keeps its box where the layout starts: the bottom is the
    // top plus the text height, not the bare height.
    TRect ribbon, glass;
    DrawRibbonText(&bc.Canvas, taLeftJustify, TRect(20, 50, 200, 80), L"Two words", L"", font.get(), true, false,
                   aaNone, false, clNone, false, ribbon);
    DrawGlassText(bc.Bmp.DC(), taLeftJustify, TRect(20, 50, 200, 80), L"Two words", L"", font.get(), true, false,
                  aaNone, clNone, false, glass);
    for (const TRect& r : {ribbon, glass}) {
        EXPECT_EQ(r.Top, 50);
        EXPECT_EQ(r.Left, 20);
        EXPECT_GT(r.Bottom, 50 + 10);  // two lines (one word each)
        EXPECT_LT(r.Right - r.Left, 60);
    }
    // the ampersand of an accelerator is not measured
    EXPECT_LT(GlassTextWidth(&bc.Canvas, L"&Home", L"", font.get(), aaAntiAlias),
              GlassTextWidth(&bc.Canvas, L"H&&ome", L"", font.get(), aaAntiAlias));
    // the ribbon text draws inside its box, on glass too
    for (bool glassPath : {false, true}) {
        BitmapCanvas t(200, 40);
        TRect out;
        DrawRibbonText(&t.Canvas, taCenter, TRect(0, 0, 200, 40), L"Script", L"", font.get(), true, true, aaAntiAlias,
                       false, clNone, glassPath, out);
        EXPECT_LT(t.Bmp.Count(clWhite, TRect(60, 5, 140, 35)), 80 * 30);
        EXPECT_EQ(t.Bmp.Count(clWhite, TRect(0, 0, 40, 40)), 40 * 40);
    }
}

TEST(ToolBarDrawText, VerticalTextUnderlinesTheAccelerator) {
    struct Case {
        const wchar_t* Text;
        bool Underlined;
    } cases[] = {{L"&Abc", true}, {L"A&&B", false}, {L"Run", false}};
    for (const auto& c : cases) {
        BitmapCanvas bc(60, 120);
        bc.Canvas.GetFont()->SetName(L"Arial");
        bc.Canvas.GetFont()->SetSize(12);
        bc.Canvas.GetFont()->SetColor(kRed);
        bc.Canvas.GetFont()->SetOrientation(2700);  // running downwards
        bc.Canvas.GetBrush()->SetStyle(bsClear);
        TPoint p(40, 10);
        DrawVerticalText(&bc.Canvas, c.Text, p);
        bc.Canvas.GetHandle();
        int h = bc.Canvas.TextHeight(StripHotkey(c.Text));
        int column = bc.Bmp.Count(kRed, TRect(p.X - h + 1, p.Y, p.X - h + 2, 110));
        if (c.Underlined)
            EXPECT_GT(column, 3) << c.Text;
        else
            EXPECT_EQ(column, 0) << c.Text;
        EXPECT_GT(bc.Bmp.Count(kRed, TRect(0, 0, 60, 120)), 20) << c.Text;
    }
}

TEST(ToolBarDrawPictures, ImageListAndGraphicKeyOutTheirCornerColour) {
    TBitmap strip;
    strip.SetSize(16, 16);
    strip.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    strip.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    strip.GetCanvas()->GetBrush()->SetColor(kBlue);
    strip.GetCanvas()->FillRect(TRect(4, 4, 12, 12));
    TCustomImageList images(16, 16);
    images.Add(&strip, nullptr);

    BitmapCanvas bc(80, 40, kGreen);
    DrawImageListImage(nullptr, &bc.Canvas, TPoint(5, 5), &images, 0, true);
    EXPECT_EQ(bc.Bmp.Pixel(6, 6), kGreen);
    EXPECT_TRUE(Near(bc.Bmp.Pixel(13, 13), kBlue, 20));
    DrawImageListImage(nullptr, &bc.Canvas, TPoint(5, 5), &images, -1, true);  // nothing
    DrawImageListImage(nullptr, nullptr, TPoint(5, 5), &images, 0, true);

    DrawGDIPGraphic(nullptr, &bc.Canvas, TPoint(40, 5), &strip, true);
    EXPECT_EQ(bc.Bmp.Pixel(41, 6), kGreen);
    EXPECT_TRUE(Near(bc.Bmp.Pixel(48, 13), kBlue, 20));
    DrawGDIPGraphic(nullptr, &bc.Canvas, TPoint(60, 20), &strip, false);
    EXPECT_TRUE(Near(bc.Bmp.Pixel(61, 21), clFuchsia, 20));

    // memory that cannot be had raises, and nothing is drawn
    BitmapCanvas none(40, 40);
    {
        TPictureAllocStandIn failing([](SIZE_T) -> HGLOBAL { return nullptr; });
        EXPECT_EQ(MessageOf<Exception>([&] { DrawGDIPGraphic(nullptr, &none.Canvas, TPoint(0, 0), &strip, false); }),
                  L"Could not allocate memory for image");
        EXPECT_EQ(MessageOf<Exception>([&] { DrawImageListImage(nullptr, &none.Canvas, TPoint(0, 0), &images, 0, true); }),
                  L"Could not allocate memory for image");
    }
    EXPECT_EQ(none.Bmp.Count(clWhite, TRect(0, 0, 40, 40)), 1600);
}

// The picture behind toolbars, dock panels and the pager: each display
// covers what its rectangles say and nothing outside them.
TEST(ToolBarDrawPictures, BackGroundPictureTilesCentresOrStretches) {
    TBitmap picture;
    picture.SetSize(4, 4);
    picture.GetCanvas()->GetBrush()->SetColor(kRed);
    picture.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    struct Case {
        TBackGroundDisplay Display;
        TPoint Inside[2];
        TPoint Outside[2];
    } cases[] = {
        {bdTile, {{1, 1}, {19, 19}}, {{0, 0}, {0, 10}}},
        {bdCenter, {{8, 8}, {11, 11}}, {{7, 7}, {12, 12}}},
        {bdStretch, {{2, 2}, {17, 17}}, {{1, 1}, {18, 18}}},
    };
    for (const Case& c : cases) {
        BitmapCanvas bc(20, 20);
        DrawBackGroundPicture(&bc.Canvas, &picture, c.Display, 20, 20, TRect(1, 1, 18, 18), TRect(2, 2, 18, 18));
        for (TPoint p : c.Inside) EXPECT_EQ(bc.Bmp.Pixel(p.X, p.Y), kRed) << c.Display << " " << p.X;
        for (TPoint p : c.Outside) EXPECT_EQ(bc.Bmp.Pixel(p.X, p.Y), clWhite) << c.Display << " " << p.X;
    }
    BitmapCanvas empty(20, 20);
    TBitmap none;
    DrawBackGroundPicture(&empty.Canvas, &none, bdStretch, 20, 20, TRect(1, 1, 18, 18), TRect(2, 2, 18, 18));
    DrawBackGroundPicture(&empty.Canvas, nullptr, bdTile, 20, 20, TRect(1, 1, 18, 18), TRect(2, 2, 18, 18));
    EXPECT_EQ(empty.Bmp.Count(clWhite, TRect(0, 0, 20, 20)), 400);
}

TEST(ToolBarDrawSheet, SavesASheetOfTheRoutines) {
    BitmapCanvas bc(640, 400, RGB(200, 210, 225));
    TCanvas* c = &bc.Canvas;
    std::unique_ptr<TFont> font(new TFont);
    font->SetName(L"Arial");
    font->SetSize(9);
    font->SetColor(clBlack);
    TRect tr;
    auto label = [&](int x, int y, const wchar_t* t) {
        DrawAntiAliasText(c, taLeftJustify, DT_LEFT | DT_SINGLELINE, TRect(x, y, x + 200, y + 16), t, L"", font.get(),
                          true, true, aaAntiAlias, false, false, tr);
    };
    // tabs of each shape: rounded, square, radial and diagonal faces
    label(10, 4, L"Tabs");
    struct Tab {
        TGDIPGradient G;
        bool Round;
    } tabs[] = {{ggVertical, true}, {ggVertical, false}, {ggRadial, true}, {ggDiagonalForward, false}};
    for (int i = 0; i < 4; ++i)
        DrawSimpleGlowButton(c, TRect(10 + i * 75, 22, 80 + i * 75, 46), RGB(255, 255, 255), RGB(220, 235, 252),
                             RGB(200, 222, 248), RGB(226, 240, 255), RGB(140, 170, 210), tabs[i].G, ggVertical,
                             L"", font.get(), true, false, aaAntiAlias, tabs[i].Round);
    // glow faces in each state and row position
    label(10, 56, L"Glow faces: normal, hot, down; left, middle, right");
    TColor faces[3][5] = {{RGB(250, 250, 250), RGB(230, 236, 244), RGB(220, 228, 238), RGB(235, 240, 248),
                           RGB(160, 175, 195)},
                          {RGB(255, 250, 220), RGB(255, 230, 150), RGB(255, 215, 100), RGB(255, 240, 170),
                           RGB(220, 190, 90)},
                          {RGB(250, 200, 120), RGB(245, 170, 80), RGB(240, 150, 60), RGB(250, 190, 110),
                           RGB(180, 120, 50)}};
    TButtonPosition pos[3] = {bpLeft, bpMiddle, bpRight};
    for (int s = 0; s < 3; ++s)
        for (int p = 0; p < 3; ++p) {
            TPoint size;
            int x = 10 + s * 200 + p * 50;
            DrawGlowButtonFace(c, TRect(x, 74, x + 50, 98), faces[s][0], faces[s][1], faces[s][2], faces[s][3],
                               faces[s][4], s == 1 ? ggRadial : ggVertical, ggRadial, false, s == 1, pos[p], true,
                               size);
        }
    // mirror gradients: pages and toolbars
    label(10, 108, L"Mirror gradients");
    AdvToolBar::DrawVistaGradient(c, TRect(10, 126, 210, 196), 22, RGB(250, 252, 255), RGB(230, 238, 250),
                                  RGB(215, 228, 245), RGB(235, 242, 252), RGB(140, 170, 210), 3);
    AdvToolBar::DrawVistaGradient(c, TRect(220, 126, 420, 196), 35, RGB(255, 255, 255), RGB(210, 220, 235), clNone,
                                  clNone, clBlack, 0);
    DrawGlowGradient(nullptr, c, RGB(255, 240, 200), RGB(240, 200, 120), TRect(430, 126, 630, 196), false);
    // glass text, ribbon text and rotated text
    label(10, 206, L"Glass, ribbon and rotated text");
    bc.Canvas.GetBrush()->SetColor(RGB(40, 60, 90));
    bc.Canvas.FillRect(TRect(10, 224, 630, 270));
    DrawAlphaGradient(bc.Bmp.DC(), TRect(10, 224, 630, 270), clWhite, clWhite, 0, 60);
    DrawGlassHighlight(bc.Bmp.DC(), TRect(10, 250, 200, 270));
    DrawGlassText(bc.Bmp.DC(), taCenter, TRect(10, 224, 210, 270), L"Tab group", L"", font.get(), true, true,
                  aaAntiAlias, RGB(90, 140, 200), true, tr);
    DrawRibbonText(c, taCenter, TRect(210, 224, 410, 270), L"&Script", L"", font.get(), true, true, aaAntiAlias,
                   false, clNone, true, tr);
    DrawRibbonText(c, taCenter, TRect(410, 224, 630, 270), L"Units", L"", font.get(), true, true, aaAntiAlias, true,
                   RGB(40, 60, 90), true, tr);
    bc.Canvas.GetFont()->SetName(L"Arial");
    bc.Canvas.GetFont()->SetSize(10);
    bc.Canvas.GetFont()->SetColor(clBlack);
    bc.Canvas.GetFont()->SetOrientation(2700);
    bc.Canvas.GetBrush()->SetStyle(bsClear);
    DrawVerticalText(c, L"&Edit Steps", TPoint(40, 280));
    bc.Canvas.GetFont()->SetOrientation(0);
    // caption glyphs, arrows, outlines and the quick-access frame
    DrawCloseGlyph(c, TRect(80, 290, 94, 304), clBlack, 7);
    DrawMaximizeGlyph(c, TRect(100, 290, 114, 304), clBlack);
    DrawRestoreGlyph(c, TRect(120, 290, 134, 304), clBlack);
    DrawMinimizeGlyph(c, TRect(140, 290, 154, 304), clBlack);
    DrawDropDownArrow(nullptr, c, clBlack, TPoint(165, 295));
    DrawArrowGlyph(c, TPoint(180, 294), clBlack, clWhite, true);
    DrawRectangleOutline(nullptr, c, clNavy, TRect(80, 320, 200, 360));
    DrawQATGlassFrame(bc.Bmp.DC(), TRect(220, 300, 400, 326), false);
    DrawFadingAlphaGradient(bc.Bmp.DC(), TRect(420, 300, 630, 326), clWhite, 0, 180);
    {
        TGPGraphics g(bc.Bmp.DC());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        DrawDottedRoundBorder(&g, clBlack, 220, 340, 100, 30, 3);
        DrawRightSegmentBorder(&g, RGB(100, 120, 160), 340, 340, 80, 30, 3, false);
        TGPPen pen(OpaqueArgbFromColor(RGB(100, 120, 160)));
        DrawPathArc(&g, &pen, 440, 335, 40, 40, 30, 360, false);
    }
    DrawGlassGroupShade(bc.Bmp.DC(), TRect(500, 335, 630, 380), RGB(90, 140, 200));

    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    ASSERT_TRUE(bc.Bmp.SavePng(dir + L"\\Drawing.png"));
}

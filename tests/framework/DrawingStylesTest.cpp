// Drawing with a stand-in colour: the canvas's BrushCopy, the image list's
// drawing styles, background and blend colours and overlays, and the
// system locale the reading order depends on.
#include <gtest/gtest.h>

#include "ImgList.h"
#include "SysUtils.h"

namespace {

void Fill(TBitmap& b, TColor c, const TRect& r) {
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->FillRect(r);
}

TColor Px(TBitmap& b, int x, int y) { return b.GetCanvas()->GetPixels(x, y); }

TEST(BrushCopy, TheStandInColourTakesTheBrushAndTheRestIsCopied) {
    TBitmap picture(10, 10, pf24bit);
    Fill(picture, clRed, Rect(0, 0, 10, 10));
    Fill(picture, clLime, Rect(3, 3, 7, 7));
    TBitmap target(40, 40, pf24bit);
    Fill(target, clWhite, Rect(0, 0, 40, 40));
    TCanvas* c = target.GetCanvas();
    c->GetBrush()->SetColor(clBlue);

    c->BrushCopy(Rect(5, 5, 15, 15), &picture, Rect(0, 0, 10, 10), clLime);
    EXPECT_EQ(clRed, Px(target, 5, 5));
    EXPECT_EQ(clBlue, Px(target, 10, 10)) << "the stand-in colour shows the brush";
    EXPECT_EQ(clRed, Px(target, 14, 14));
    EXPECT_EQ(clWhite, Px(target, 4, 4)) << "nothing outside Dest";
    EXPECT_EQ(clWhite, Px(target, 15, 15));

    // A corner of the picture, stretched to twice its size.
    c->BrushCopy(Rect(20, 20, 40, 40), &picture, Rect(0, 0, 5, 5), clLime);
    EXPECT_EQ(clRed, Px(target, 21, 21));
    EXPECT_EQ(clBlue, Px(target, 38, 38)) << "the lime corner, stretched";
    EXPECT_EQ(clRed, Px(target, 38, 21));
}

// One 8x8 image: red with a fuchsia (masked) border; a second: a blue dot
// in the top-left corner on fuchsia, to serve as an overlay.
void MakeList(TImageList& list) {
    list.SetWidth(8);
    list.SetHeight(8);
    TBitmap strip(16, 8, pf24bit);
    Fill(strip, clFuchsia, Rect(0, 0, 16, 8));
    Fill(strip, clRed, Rect(2, 2, 6, 6));
    Fill(strip, clBlue, Rect(8, 0, 10, 2));
    ASSERT_EQ(0, list.AddMasked(&strip, clFuchsia));
}

TEST(ImageListStyles, BackgroundBlendAndMaskFollowTheDrawingStyle) {
    TImageList list(nullptr);
    MakeList(list);
    TBitmap surface(20, 20, pf24bit);
    auto reset = [&] { Fill(surface, clGreen, Rect(0, 0, 20, 20)); };

    reset();
    list.Draw(surface.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(clGreen, Px(surface, 0, 0)) << "dsNormal without a background colour is transparent";
    EXPECT_EQ(clRed, Px(surface, 3, 3));

    list.SetBkColor(clYellow);
    reset();
    list.Draw(surface.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(clYellow, Px(surface, 0, 0)) << "the masked parts show the background colour";
    EXPECT_EQ(clRed, Px(surface, 3, 3));
    reset();
    list.Draw(surface.GetCanvas(), 0, 0, 0, dsTransparent, itImage);
    EXPECT_EQ(clGreen, Px(surface, 0, 0)) << "dsTransparent ignores the background colour";
    list.SetBkColor(clNone);

    // Selected: half the blend colour over the image.
    list.SetBlendColor(clBlue);
    reset();
    list.Draw(surface.GetCanvas(), 0, 0, 0, dsSelected, itImage);
    TColor selected = Px(surface, 3, 3);
    EXPECT_NE(clRed, selected);
    EXPECT_GT(GetBValue(selected), 60) << "blue mixed in";
    EXPECT_GT(GetRValue(selected), 60) << "red still there";
    EXPECT_EQ(clGreen, Px(surface, 0, 0));

    // The mask alone: black where the image is, white where it is masked.
    reset();
    list.Draw(surface.GetCanvas(), 0, 0, 0, dsNormal, itMask);
    EXPECT_EQ(clBlack, Px(surface, 3, 3));
    EXPECT_EQ(clWhite, Px(surface, 0, 0));

    TImageList copy(nullptr);
    list.SetDrawingStyle(dsFocus);
    copy.Assign(&list);
    EXPECT_EQ(dsFocus, copy.GetDrawingStyle());
    EXPECT_EQ(clBlue, copy.GetBlendColor());
}

TEST(ImageListStyles, AnOverlayIsDrawnOverTheImage) {
    TImageList list(nullptr);
    MakeList(list);
    EXPECT_FALSE(list.Overlay(7, 0)) << "no such image";
    EXPECT_FALSE(list.Overlay(1, 4)) << "no such slot";
    ASSERT_TRUE(list.Overlay(1, 0));
    TBitmap surface(20, 20, pf24bit);
    Fill(surface, clGreen, Rect(0, 0, 20, 20));
    list.DrawOverlay(surface.GetCanvas(), 0, 0, 0, 0);
    EXPECT_EQ(clBlue, Px(surface, 0, 0)) << "the overlay's dot";
    EXPECT_EQ(clRed, Px(surface, 3, 3)) << "the image under it";
    EXPECT_EQ(clGreen, Px(surface, 7, 7));
    // A slot without an image draws the image alone.
    Fill(surface, clGreen, Rect(0, 0, 20, 20));
    list.DrawOverlay(surface.GetCanvas(), 0, 0, 0, 2);
    EXPECT_EQ(clGreen, Px(surface, 0, 0));
    EXPECT_EQ(clRed, Px(surface, 3, 3));
}

TEST(SysLocaleTest, DescribesTheUsersLocale) {
    EXPECT_EQ(GetThreadLocale(), SysLocale().DefaultLCID);
    EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())), SysLocale().PriLangID);
    EXPECT_EQ(GetSystemMetrics(SM_MIDEASTENABLED) != 0, SysLocale().MiddleEast);
    EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED) != 0, SysLocale().FarEast);
}

}  // namespace

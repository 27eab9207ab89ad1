#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MissingFaces.h"
#include "ActnList.h"
#include "AdvGlowButton.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "Menus.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;
using namespace AdvGlowButton;

namespace {

constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }
int Lum(TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); }
TColor Darkest(const MemoryBitmap& B, const TRect& R) {
    TColor d = clWhite;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (Lum(B.Pixel(x, y)) < Lum(d)) d = B.Pixel(x, y);
    return d;
}

// Adds a 16x16 image of a single colour.
void AddSolidImage(TCustomImageList* Images, TColor Color) {
    TBitmap img;
    img.SetSize(16, 16);
    img.GetCanvas()->GetBrush()->SetColor(Color);
    img.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    Images->AddMasked(&img, clFuchsia);
}

// A parent whose every pixel has a colour of its own, so a corner taken from
// the wrong place or left with the face's colour shows.
class TRampParent : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static TColor At(int X, int Y) { return RGBC((X * 5) & 0xFF, (Y * 7) & 0xFF, (X + Y) & 0xFF); }

protected:
    void Paint() override {
        HDC dc = GetCanvas()->GetHandle();
        for (int y = 0; y < GetHeight(); ++y)
            for (int x = 0; x < GetWidth(); ++x) SetPixelV(dc, x, y, At(x, y));
    }
};

struct Counter {
    int clicks = 0;
    int popups = 0;
    std::vector<TObject*> senders;
    void Click(TObject* Sender) {
        ++clicks;
        senders.push_back(Sender);
    }
    void Popup(TObject*) {
        ++popups;
        // The menu's loop is running: leave it at once.
        PostMessageW(nullptr, WM_NULL, 0, 0);
        EndMenu();
    }
};

// An 8 x 8 red bitmap picture whose colour key (its bottom-left pixel) is
// white.
void RedKeyedPicture(TGDIPPicture& Picture) {
    TBitmap bmp;
    bmp.SetSize(8, 8);
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    bmp.GetCanvas()->SetPixels(0, 7, clWhite);
    Picture.Assign(&bmp);
}

class GlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ShownForm(360, 240, 620, 460); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        shared->Raise();
        GlowSpeed = 30;
    }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
        GlowSpeed = 30;
        PumpPending();
    }
    TForm* Main() { return shared->Form; }
    template <class T = TAdvGlowButton>
    T* NewButton(int X = 10, int Y = 10, int W = 100, int H = 41) {
        auto* b = new T(nullptr);
        b->SetParent(Main());
        b->SetBounds(X, Y, W, H);
        b->OnClick = TNotifyEvent(&count, &Counter::Click);
        made.push_back(b);
        return b;
    }
    TComponent* Keep(TComponent* C) {
        made.push_back(C);
        return C;
    }
    // A button of class T, W x H at (13, 7), captioned "Run", on a new ramp
    // parent of PW x PH at (20, 20).
    template <class T>
    T* ButtonOnRamp(int PW, int PH, int W, int H) {
        auto* parent = new TRampParent(nullptr);
        Keep(parent);
        parent->SetParent(Main());
        parent->SetBounds(20, 20, PW, PH);
        auto* b = new T(nullptr);
        Keep(b);
        b->SetParent(parent);
        b->SetBounds(13, 7, W, H);
        b->SetCaption(L"Run");
        return b;
    }
    // An image list of one 16x16 image of a single colour.
    TImageList* SolidImages(TColor Color) {
        auto* images = new TImageList(nullptr);
        Keep(images);
        images->SetWidth(16);
        images->SetHeight(16);
        AddSolidImage(images, Color);
        return images;
    }
    static ShownForm* shared;
    std::vector<TComponent*> made;
    Counter count;
};
ShownForm* GlowTest::shared = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// Colour routines

TEST(GlowColours, BrightnessBlendAndBandRoutines) {
    // Non-zero channels scale (a positive percentage leaves them), zero
    // channels take max(0, Percent).
    EXPECT_EQ(AdjustBrightness(clWhite, -10), RGBC(230, 230, 230));
    EXPECT_EQ(AdjustBrightness(RGBC(100, 0, 200), 20), RGBC(100, 20, 200));
    EXPECT_EQ(AdjustBrightness(RGBC(100, 0, 200), -50), RGBC(50, 0, 100));
    EXPECT_EQ(AdjustBrightnessRGB(RGBC(225, 240, 245), -10, -10, 0), RGBC(202, 216, 245));  // halves to even
    // The blend: 100 gives the first colour even when it is clNone.
    EXPECT_EQ(GlowBlendColor(clNone, clRed, 100), clNone);
    EXPECT_EQ(GlowBlendColor(clRed, clBlue, 0), clBlue);
    EXPECT_EQ(GlowBlendColor(clNone, clBlue, 50), clBlue);
    EXPECT_EQ(GlowBlendColor(clRed, clNone, 50), clRed);
    EXPECT_EQ(GlowBlendColor(RGBC(200, 100, 0), RGBC(0, 100, 200), 50), RGBC(100, 100, 100));

    MemoryBitmap bmp(40, 20, clFuchsia);
    TCanvas c;
    c.SetHandle(bmp.DC());
    FillBandGradient(&c, clWhite, clBlack, 4, TRect(0, 0, 40, 20), true);
    EXPECT_EQ(bmp.Pixel(1, 10), clWhite);
    EXPECT_LT(Lum(bmp.Pixel(38, 10)), Lum(bmp.Pixel(20, 10)));
    // clNone is no system colour: its low three bytes make a white end.
    FillBandGradient(&c, clRed, clNone, 8, TRect(0, 0, 40, 20), false);
    EXPECT_EQ(bmp.Pixel(5, 1), clRed);
    EXPECT_EQ(bmp.Pixel(5, 19), RGBC(255, 223, 223));
    c.SetHandle(nullptr);
}

// ---------------------------------------------------------------------------
// Model

TEST_F(GlowTest, DefaultsVersionAndAppearance) {
    TAdvGlowButton* b = NewButton();
    auto* fresh = new TAdvGlowButton(nullptr);
    Keep(fresh);
    EXPECT_EQ(fresh->GetWidth(), 100);
    EXPECT_EQ(fresh->GetHeight(), 41);
    EXPECT_EQ(b->GetVersion(), L"2.1.0.7");
    SetStrProp(b, L"Version", L"9.9.9.9");
    EXPECT_EQ(GetStrProp(b, L"Version"), L"2.1.0.7");
    TGlowButtonAppearance* a = b->GetAppearance();
    EXPECT_EQ(a->GetColorDown(), RGBC(202, 216, 245));
    EXPECT_EQ(a->GetColorMirrorDownTo(), RGBC(220, 223, 255));
    EXPECT_EQ(a->GetColorChecked(), RGBC(202, 216, 245));
    EXPECT_EQ(a->GetColorDisabled(), RGBC(242, 242, 242));
    EXPECT_EQ(a->GetColorMirrorDisabled(), RGBC(182, 182, 182));
    EXPECT_EQ(a->GetGradient(), ggVertical);
    EXPECT_EQ(a->GetGradientHot(), ggRadial);
    EXPECT_TRUE(b->GetRounded());
    EXPECT_EQ(b->GetSpacing(), 2);
    EXPECT_EQ(b->GetNotesFont()->GetName(), L"Tahoma");
    // Published for form streaming and the settings storage.
    EXPECT_EQ(GetOrdProp(b, L"DropDownSplit"), 1);
    EXPECT_EQ(GetOrdProp(b->GetAppearance(), L"BorderColorDown"), RGBC(0, 0, 128));
}

TEST_F(GlowTest, ComponentStylesAndColourTones) {
    TAdvGlowButton* b = NewButton();
    TGlowButtonAppearance* a = b->GetAppearance();
    a->SetTranspHover(true);
    TColor before = a->GetColor();
    b->SetComponentStyle(tsCustom);
    EXPECT_FALSE(a->GetTranspHover());
    EXPECT_EQ(a->GetColor(), before);

    a->SetBorderColorChecked(clLime);
    b->SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(a->GetBorderColorChecked(), clLime);
    EXPECT_EQ(a->GetColorHot(), RGBC(255, 253, 235));
    b->SetComponentStyle(tsOffice2007Luna);
    EXPECT_EQ(a->GetBorderColorChecked(), RGBC(123, 102, 69));

    a->SetBorderColor(clRed);
    a->SetGradientDown(ggDiagonalForward);
    b->SetComponentStyle(tsTerminal);
    EXPECT_EQ(a->GetColor(), clBtnFace);
    EXPECT_EQ(a->GetBorderColor(), clRed);
    EXPECT_EQ(a->GetGradientDown(), ggDiagonalForward);
    b->SetComponentStyle(tsOffice2010Black);
    EXPECT_TRUE(a->GetTranspHover());

    TAdvGlowButton* other = NewButton(120, 10);
    TColorTones tones;
    MakeEmptyTones(tones);
    tones.Background = {clRed, clBlue, clWhite};
    tones.Hover = {clLime, clBlack, clYellow};
    b->SetColorTones(tones);
    EXPECT_EQ(GlowSpeed, 0);
    EXPECT_FALSE(b->GetRounded());
    EXPECT_TRUE(other->GetRounded());
    EXPECT_EQ(a->GetColorMirror(), clRed);
    EXPECT_EQ(a->GetColorTo(), clNone);
    EXPECT_EQ(a->GetColorHot(), clLime);
    EXPECT_EQ(b->GetFont()->GetColor(), clWhite);
}

TEST_F(GlowTest, ButtonSizesAndSizeStates) {
    TAdvGlowButton* b = NewButton();
    b->SetCaption(L"");
    TImageList* images = SolidImages(clRed);
    b->SetImages(images);
    b->SetImageIndex(0);
    int w = 0, h = 0;
    b->GetButtonSize(bsLarge, w, h);
    // An empty caption and a 16 x 16 image measure exactly 16 x 16.
    EXPECT_EQ(w, 16 + 3 * 2 + 2 * 1 + 2);
    EXPECT_EQ(h, 16 + 2 * 2 + 2 * 1);
    b->SetDropDownButton(true);
    b->SetDropDownPosition(dpBottom);
    int w2 = 0, h2 = 0;
    b->GetButtonSize(bsLarge, w2, h2);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h + 14);

    // Size states change the layout only with AutoSize, and give it back.
    b->SetLayout(blGlyphTop);
    b->SetButtonSizeState(bsGlyph);
    EXPECT_EQ(b->GetLayout(), blGlyphTop);
    b->SetButtonSizeState(bsLarge);
    b->SetAutoSize(true);
    b->SetButtonSizeState(bsGlyph);
    EXPECT_EQ(b->GetLayout(), blGlyphLeft);
    EXPECT_EQ(b->GetDropDownPosition(), dpRight);
    b->SetButtonSizeState(bsLarge);
    EXPECT_EQ(b->GetLayout(), blGlyphTop);
    EXPECT_EQ(b->GetDropDownPosition(), dpBottom);
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(GlowTest, LooksOfThePlainHotCheckedAndDisabledFace) {
    GlowSpeed = 0;  // the looks switch without blending
    TAdvGlowButton* b = NewButton(10, 10, 120, 40);
    b->SetCaption(L"Run");
    b->GetFont()->SetColor(clBlack);
    b->GetAppearance()->SetColorHot(clRed);
    b->GetAppearance()->SetColorHotTo(clRed);
    b->GetAppearance()->SetColorMirrorHot(clRed);
    b->GetAppearance()->SetColorMirrorHotTo(clRed);
    SaveControlPng(b, L"GlowButtonPlain");
    auto plain = RenderControl(b);
    // The plain upper half is white; the border is grey; the corner pixel
    // outside the rounded border shows the parent, not fuchsia.
    EXPECT_EQ(plain->Pixel(60, 3), clWhite);
    EXPECT_NE(plain->Pixel(0, 0), clFuchsia);

    b->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(b->GetHot());
    auto hot = RenderControl(b);
    SaveControlPng(b, L"GlowButtonHot");
    EXPECT_EQ(hot->Pixel(60, 3), clRed);
    b->Perform(CM_MOUSELEAVE, 0, 0);

    // The default hot look is lighter than the plain lower half.
    TAdvGlowButton* d = NewButton(140, 10, 120, 40);
    d->SetCaption(L"");
    auto dplain = RenderControl(d);
    d->Perform(CM_MOUSEENTER, 0, 0);
    auto dhot = RenderControl(d);
    EXPECT_GT(Lum(dhot->Pixel(60, 30)), Lum(dplain->Pixel(60, 30)));
    d->Perform(CM_MOUSELEAVE, 0, 0);

    // A down check button keeps the checked (down) colours, hovered or not.
    TAdvGlowButton* c = NewButton(10, 60, 120, 40);
    c->SetStyle(bsCheck);
    c->SetCaption(L"");
    c->GetAppearance()->SetColorChecked(clBlue);
    c->GetAppearance()->SetColorCheckedTo(clBlue);
    c->GetAppearance()->SetColorMirrorChecked(clBlue);
    c->GetAppearance()->SetColorMirrorCheckedTo(clBlue);
    c->SetDown(true);
    EXPECT_TRUE(c->GetDown());
    EXPECT_EQ(c->GetState(), absDown);
    auto checked = RenderControl(c);
    EXPECT_EQ(checked->Pixel(60, 5), clBlue);
    EXPECT_EQ(checked->Pixel(60, 35), clBlue);
    c->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(RenderControl(c)->Pixel(60, 5), clBlue);
    c->Perform(CM_MOUSELEAVE, 0, 0);

    // A disabled caption is grey; with ShowDisabled off the look stays.
    TAdvGlowButton* g = NewButton(140, 60, 160, 40);
    g->SetCaption(L"WWWWWWWW");
    g->GetFont()->SetColor(clBlack);
    g->SetEnabled(false);
    auto dis = RenderControl(g);
    SaveControlPng(g, L"GlowButtonDisabled");
    // The darkest caption pixel is the grey of the disabled text, not black.
    TColor darkest = Darkest(*dis, TRect(10, 5, 150, 35));
    EXPECT_GE(Lum(darkest), 3 * 110);
    EXPECT_LE(Lum(darkest), 3 * 140);
    g->SetEnabled(true);
    EXPECT_LT(Lum(Darkest(*RenderControl(g), TRect(10, 5, 150, 35))), 3 * 60);
    g->SetEnabled(false);
    EXPECT_EQ(dis->Pixel(80, 3), RGBC(242, 242, 242));
    g->SetShowDisabled(false);
    EXPECT_EQ(RenderControl(g)->Pixel(80, 3), clWhite);
}

TEST_F(GlowTest, LayoutsPlaceTheGlyphAroundTheCaption) {
    TImageList* images = SolidImages(clLime);
    struct Case {
        TButtonLayout layout;
        int w, h;
        bool left, top;  // where the glyph lies: left half / top half
    };
    const Case cases[] = {
        {blGlyphLeft, 140, 40, true, true},     {blGlyphRight, 140, 40, false, true},
        {blGlyphTop, 80, 70, true, true},       {blGlyphBottom, 80, 70, true, false},
        {blGlyphLeftAdjusted, 140, 40, true, true}, {blGlyphRightAdjusted, 140, 40, false, true},
    };
    for (const Case& c : cases) {
        TAdvGlowButton* b = NewButton(10, 10, c.w, c.h);
        b->SetCaption(L"Go");
        b->SetImages(images);
        b->SetImageIndex(0);
        b->SetLayout(c.layout);
        auto bmp = RenderControl(b);
        SCOPED_TRACE(c.layout);
        int cx = c.w / 2, cy = c.h / 2;
        int total = bmp->Count(clLime, TRect(0, 0, c.w, c.h));
        EXPECT_GE(total, 200);
        if (c.layout == blGlyphTop || c.layout == blGlyphBottom) {
            int inTop = bmp->Count(clLime, TRect(0, 0, c.w, cy));
            EXPECT_EQ(inTop > total / 2, c.top);
        } else {
            int inLeft = bmp->Count(clLime, TRect(0, 0, cx, c.h));
            EXPECT_EQ(inLeft > total / 2, c.left);
        }
        delete b;
        made.pop_back();
    }
}

namespace {

int DifferingPixels(const MemoryBitmap& A, const MemoryBitmap& B) {
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x) n += A.Pixel(x, y) != B.Pixel(x, y);
    return n;
}

// The bounding box of the pixels of Color (empty when there are none).
TRect Extent(const MemoryBitmap& B, TColor Color) {
    TRect r(B.Width(), B.Height(), 0, 0);
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x)
            if (B.Pixel(x, y) == Color) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

// The first column of R holding a dark pixel (text), or -1.
int FirstDarkColumn(const MemoryBitmap& B, const TRect& R) {
    for (int x = R.Left; x < R.Right; ++x)
        for (int y = R.Top; y < R.Bottom; ++y)
            if (Lum(B.Pixel(x, y)) < 3 * 40) return x;
    return -1;
}

}  // namespace

// A glyph left of a centred caption sits just before it, the same way in
// both text paths: the system's text drawing gives the glyph the text's
// centred x, which already leaves the glyph's room.
TEST_F(GlowTest, AGlyphLeftOfACaptionSitsJustBeforeItInBothTextPaths) {
    TImageList* images = SolidImages(clLime);
    for (TAntiAlias aa : {aaNone, aaClearType}) {
        SCOPED_TRACE(static_cast<int>(aa));
        TAdvGlowButton* b = NewButton(10, 10, 140, 40);
        b->SetCaption(L"Go");
        b->GetFont()->SetColor(clBlack);
        b->SetImages(images);
        b->SetImageIndex(0);
        b->SetAntiAlias(aa);
        auto bmp = RenderControl(b);
        const TRect glyph = Extent(*bmp, clLime);
        ASSERT_EQ(glyph.Width(), 16);
        const int text = FirstDarkColumn(*bmp, TRect(glyph.Right, 5, 137, 35));
        ASSERT_GE(text, 0);
        // The text rectangle starts 2 pixels past the glyph box (glyph and
        // spacing): the caption's first pixels lie a few pixels on.
        EXPECT_GE(text - glyph.Right, 1);
        EXPECT_LE(text - glyph.Right, 7);
    }
}

// A drop-down button's glyph without a caption is centred in the face less
// the drop-down strip.
TEST_F(GlowTest, ADropDownButtonsLoneGlyphIsCentredBesideItsStrip) {
    GlowSpeed = 0;
    TImageList* images = SolidImages(clLime);
    struct Case {
        TDropDownPosition position;
        int w, h;
    };
    for (const Case& c : {Case{dpRight, 60, 40}, Case{dpBottom, 40, 60}}) {
        SCOPED_TRACE(static_cast<int>(c.position));
        TAdvGlowButton* b = NewButton(10, 10, c.w, c.h);
        b->SetCaption(L"");
        b->SetImages(images);
        b->SetImageIndex(0);
        b->SetDropDownButton(true);
        b->SetDropDownPosition(c.position);
        auto bmp = RenderControl(b);
        const TRect glyph = Extent(*bmp, clLime);
        // 46 pixels less the glyph's 16, halved.
        if (c.position == dpRight) {
            EXPECT_EQ(glyph.Left, 15);
            EXPECT_EQ(glyph.Top, (40 - 16) / 2);
        } else {
            EXPECT_EQ(glyph.Left, (40 - 16) / 2);
            EXPECT_EQ(glyph.Top, 15);
        }
    }
}

// A small auto-sized button forces its glyph box to 16 x 16: a picture is
// stretched to that size, not to the box with the caption's spacing, and an
// image list's image, drawn at its own size, keeps its own box.
TEST_F(GlowTest, AForcedGlyphSizeStretchesAPictureButKeepsAnImageListsSize) {
    GlowSpeed = 0;
    TGDIPPicture pic;
    RedKeyedPicture(pic);
    TAdvGlowButton* b = NewButton(10, 10, 100, 30);
    b->SetCaption(L"Go");
    b->SetPicture(&pic);
    b->SetAutoSize(true);
    b->SetSpacing(4);
    b->SetButtonSizeState(bsLabel);
    auto drawn = RenderControl(b);
    const TRect red = Extent(*drawn, clRed);
    EXPECT_EQ(red.Width(), 16);
    EXPECT_EQ(red.Height(), 16);

    auto* large = new TImageList(nullptr);
    Keep(large);
    large->SetWidth(32);
    large->SetHeight(32);
    TBitmap img;
    img.SetSize(32, 32);
    img.GetCanvas()->GetBrush()->SetColor(clLime);
    img.GetCanvas()->FillRect(TRect(0, 0, 32, 32));
    large->AddMasked(&img, clFuchsia);
    int w16 = 0, h16 = 0, w32 = 0, h32 = 0;
    TAdvGlowButton* small = NewButton(10, 10, 100, 30);
    small->SetCaption(L"Go");
    small->SetAutoSize(true);
    small->SetImages(SolidImages(clLime));
    small->SetImageIndex(0);
    small->GetButtonSize(bsLabel, w16, h16);
    small->SetImages(large);
    small->GetButtonSize(bsLabel, w32, h32);
    EXPECT_EQ(w32 - w16, 16);
}

// A caption in a face the screen does not list is drawn by the system's text
// drawing whatever the antialiasing asks; a listed face is drawn by GDI+.
TEST_F(GlowTest, OnlyAFaceTheScreenListsIsDrawnSmoothly) {
    GlowSpeed = 0;
    struct Case {
        const wchar_t* face;
        bool smooth;
    };
    for (const Case& c : {Case{L"No Such Face 9431", false}, Case{L"Tahoma", true}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.face)));
        TAdvGlowButton* b = NewButton(10, 10, 160, 40);
        b->SetCaption(L"WWWWWWWW");
        b->GetAppearance()->SetSystemFont(false);
        b->GetFont()->SetName(c.face);
        b->GetFont()->SetColor(clBlack);
        b->SetAntiAlias(aaNone);
        auto plain = RenderControl(b);
        b->SetAntiAlias(aaClearType);
        auto asked = RenderControl(b);
        EXPECT_EQ(DifferingPixels(*plain, *asked) > 0, c.smooth);
    }
}

// The system's word break measures the rest of a wrapped text for every line
// it makes: a caption of 300,000 characters once took minutes to paint. It is
// walked a few lines at a time, so a near-aligned face looks as it does with
// the caption cut well past its last visible line (the system's text drawing
// centres the whole caption's lines: their middle shows, not the cut one's).
TEST_F(GlowTest, ALongWrappedCaptionPaintsWhatShowsOfIt) {
    String words;
    while (words.size() < 300000) words += L"word ";
    const String cut = words.substr(0, 2000);
    for (TAntiAlias aa : {aaNone, aaClearType}) {
        for (TButtonLayout layout : {blGlyphTopAdjusted, blGlyphLeftAdjusted}) {
            if (aa == aaNone && layout == blGlyphLeftAdjusted) continue;
            SCOPED_TRACE(testing::Message() << aa << " " << layout);
            TAdvGlowButton* b = NewButton(10, 10, 120, 40);
            b->SetAntiAlias(aa);
            b->SetLayout(layout);
            b->SetCaption(cut);
            auto shown = RenderControl(b);
            b->SetCaption(words);
            auto whole = RenderControl(b);
            int differ = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 120; ++x) differ += shown->Pixel(x, y) != whole->Pixel(x, y);
            EXPECT_EQ(differ, 0);
            delete b;
            made.pop_back();
        }
    }
}

// A face thousands of pixels on each side (a button sized to a caption of
// 300,000 characters is 4,089 x 4,784) paints its rounded border at the far
// corner: Wine's GDI+ once halved its curves there until the stack was
// gone. Only that corner is painted, as a paint of it alone would.
TEST_F(GlowTest, AFaceThousandsOfPixelsSquarePaintsItsFarCorner) {
    TAdvGlowButton* b = NewButton(0, 0, 4089, 4784);
    b->SetCaption(L"");
    b->GetAppearance()->SetBorderColor(clRed);
    MemoryBitmap bmp(4089, 4784, clFuchsia);
    IntersectClipRect(bmp.DC(), 4089 - 24, 4784 - 24, 4089, 4784);
    b->PaintTo(bmp.DC(), 0, 0);
    GdiFlush();
    EXPECT_EQ(bmp.Pixel(4088, 4773), clRed);
    EXPECT_EQ(bmp.Pixel(4078, 4783), clRed);
    EXPECT_NE(bmp.Pixel(4088, 4783), clRed);  // rounded
    EXPECT_NE(bmp.Pixel(4080, 4775), clFuchsia);
}

// A face far longer than 2,048 pixels on one axis keeps its border's edges
// and the radial glow of its hot look.
TEST_F(GlowTest, ALongFaceKeepsItsBorderAndItsRadialGlow) {
    GlowSpeed = 0;
    for (TSize size : {TSize{100, 2600}, TSize{3000, 60}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        TAdvGlowButton* b = NewButton(0, 0, size.cx, size.cy);
        b->SetCaption(L"");
        TGlowButtonAppearance* a = b->GetAppearance();
        a->SetBorderColor(clRed);
        a->SetBorderColorHot(clRed);
        a->SetColorHot(clWhite);
        a->SetColorHotTo(clBlue);
        a->SetGradientHot(ggRadial);
        auto plain = RenderControl(b);
        EXPECT_EQ(plain->Pixel(0, size.cy / 2), clRed);
        EXPECT_EQ(plain->Pixel(size.cx - 1, size.cy / 2), clRed);
        EXPECT_EQ(plain->Pixel(size.cx / 2, 0), clRed);
        EXPECT_EQ(plain->Pixel(size.cx / 2, size.cy - 1), clRed);
        b->Perform(CM_MOUSEENTER, 0, 0);
        auto hot = RenderControl(b);
        // The glow's centre lies on the middle of the top edge.
        EXPECT_GT(int(GetBValue(hot->Pixel(size.cx / 2, 2))) - int(GetRValue(hot->Pixel(size.cx / 2, 2))), 100);
        b->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

// A look without colours fills its face white, and a border without a
// colour is drawn white: neither leaves the face's buffer showing.
TEST_F(GlowTest, ALookWithoutColoursPaintsWhite) {
    GlowSpeed = 0;
    struct Case {
        TGDIPGradient Gradient;
        TColor Border, Edge;  // the border colour given and the one drawn
    };
    for (const Case& c : {Case{ggVertical, clBlue, clBlue}, Case{ggVertical, clNone, clWhite},
                          Case{ggRadial, clNone, clWhite}, Case{ggDiagonalForward, clNone, clWhite}}) {
        SCOPED_TRACE(int(c.Gradient));
        TAdvGlowButton* b = NewButton(10, 10, 100, 40);
        b->SetCaption(L"");
        TGlowButtonAppearance* a = b->GetAppearance();
        a->SetColor(clNone);
        a->SetColorTo(clNone);
        a->SetColorMirror(clNone);
        a->SetColorMirrorTo(clNone);
        a->SetGradient(c.Gradient);
        a->SetGradientMirror(c.Gradient);
        a->SetBorderColor(c.Border);
        auto bmp = RenderControl(b);
        EXPECT_EQ(bmp->Pixel(50, 5), clWhite);
        EXPECT_EQ(bmp->Pixel(50, 35), clWhite);
        EXPECT_EQ(bmp->Pixel(50, 0), c.Edge);
        EXPECT_EQ(bmp->Pixel(0, 20), c.Edge);
    }
}

// A caption handed over only as far as it shows is placed where the whole
// caption would lie: centred or far-aligned lines are those the whole
// caption shows, not those of a shorter text. The same caption is drawn
// whole and cut (the bound lowered), in every vertical alignment, on both
// text paths, fitting its face, just over it and far over it.
TEST_F(GlowTest, ACutCaptionShowsTheLinesOfTheWholeOne) {
    TLookCacheStandIn uncached(false);
    const wchar_t* pieces[] = {L"a ", L"wordy ", L"longerword ", L"it ", L"xx\n", L"middle  "};
    struct Case {
        int h;
        size_t length;
        bool shows;  // whether the whole caption shows in every layout
    };
    const Case cases[] = {{120, 60, true}, {120, 200, true}, {40, 560, false}, {40, 2400, false}};
    for (const Case& c : cases) {
        String words;
        for (int i = 0; words.size() < c.length; ++i) words += pieces[(i * 7) % 6];
        for (TAntiAlias aa : {aaNone, aaClearType}) {
            for (TButtonLayout layout : {blGlyphLeft, blGlyphLeftAdjusted, blGlyphRightAdjusted, blGlyphTop,
                                         blGlyphTopAdjusted, blGlyphBottom, blGlyphBottomAdjusted}) {
                SCOPED_TRACE(testing::Message() << c.h << " " << c.length << " " << aa << " " << layout);
                TAdvGlowButton* b = NewButton(10, 10, 120, c.h);
                b->SetAntiAlias(aa);
                b->SetLayout(layout);
                b->SetCaption(words);
                std::unique_ptr<MemoryBitmap> whole, cut;
                {
                    TGlowLongCaptionStandIn noBound(SIZE_MAX);
                    whole = RenderControl(b);
                }
                {
                    TGlowLongCaptionStandIn shortBound(0);
                    cut = RenderControl(b);
                }
                int differ = 0, dark = 0;
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < 120; ++x) {
                        differ += cut->Pixel(x, y) != whole->Pixel(x, y);
                        dark += GetRValue(whole->Pixel(x, y)) < 128;
                    }
                if (c.shows) {
                    EXPECT_GT(dark, 20);
                }
                EXPECT_EQ(differ, 0);
                delete b;
                made.pop_back();
            }
        }
    }
}

// A wrapped caption drawn by the system's text drawing is centred by its
// height from the drawing rectangle's bottom alone: (bottom - top - h) div 2.
// The bottom layout's text rectangle starts 2 pixels down and ends at the
// face's bottom, so its caption lies a pixel above the glyph-left one's.
TEST_F(GlowTest, AWrappedPlainCaptionIsCentredByItsRectanglesHeight) {
    TLookCacheStandIn uncached(false);
    int firstDark[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        TAdvGlowButton* b = NewButton(10, 10, 120, 60);
        b->SetAntiAlias(aaNone);
        b->SetLayout(i == 0 ? blGlyphLeft : blGlyphBottom);
        b->SetCaption(L"Ab");
        auto bmp = RenderControl(b);
        for (int y = 0; y < 60 && firstDark[i] < 0; ++y)
            for (int x = 0; x < 120; ++x)
                if (GetRValue(bmp->Pixel(x, y)) < 100) {
                    firstDark[i] = y;
                    break;
                }
        delete b;
        made.pop_back();
    }
    ASSERT_GT(firstDark[0], 10);
    EXPECT_EQ(firstDark[1], firstDark[0] - 1);
}

// The system's text drawing places the lines of a wrapped caption taller
// than its face from the whole caption's height: a centred caption shows its
// middle lines, a near-aligned one its first, a far-aligned one its last.
// A caption of hundreds of lines shows exactly what a short caption of just
// those lines shows (both taller than the face, their heights of one parity).
TEST_F(GlowTest, ALongPlainCaptionShowsTheLinesItsPlacementPutsInView) {
    TLookCacheStandIn uncached(false);
    const wchar_t* pieces[] = {L"a", L"wordy", L"longer word", L"it", L"xx middle", L"m"};
    auto linesOf = [&](int From, int To) {
        String s;
        for (int i = From; i < To; ++i) {
            if (i > From) s += L"\n";
            s += pieces[i % 6] + std::to_wstring(i);
        }
        return s;
    };
    const int n = 401, m = 9;
    for (TButtonLayout layout : {blGlyphLeft, blGlyphLeftAdjusted, blGlyphRightAdjusted, blGlyphTop,
                                 blGlyphTopAdjusted, blGlyphBottom, blGlyphBottomAdjusted}) {
        SCOPED_TRACE(testing::Message() << layout);
        const bool nearFirst = layout == blGlyphTop || layout == blGlyphTopAdjusted;
        const int first = nearFirst ? 0 : layout == blGlyphBottomAdjusted ? n - m : (n - m) / 2;
        TAdvGlowButton* b = NewButton(10, 10, 120, 40);
        b->SetAntiAlias(aaNone);
        b->SetLayout(layout);
        b->SetCaption(linesOf(0, n));
        auto whole = RenderControl(b);
        b->SetCaption(linesOf(first, first + m));
        auto inView = RenderControl(b);
        int differ = 0, dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) {
                differ += whole->Pixel(x, y) != inView->Pixel(x, y);
                dark += GetRValue(inView->Pixel(x, y)) < 128;
            }
        EXPECT_GT(dark, 20);
        EXPECT_EQ(differ, 0);
        delete b;
        made.pop_back();
    }
}

// A face larger than the picture it is painted into is drawn only where it
// shows, and has there the pixels of the whole face: the gradient halves of
// every kind, a split drop-down part, a long centred caption's lines, in a
// picture too small for it and under a clip rectangle in its middle.
TEST_F(GlowTest, AFacePartlyOutOfSightHasTheWholeFacesPixelsWhereItShows) {
    String words;
    for (int i = 0; words.size() < 6000; ++i) words += (i % 3) ? L"wordy " : L"it ";
    struct Case {
        TGDIPGradient upper, lower;
        bool split;
        const String caption;
        TButtonLayout layout;  // a long caption's lines show from the top
    };
    const Case cases[] = {{ggVertical, ggVertical, false, words, blGlyphTopAdjusted},
                          {ggRadial, ggDiagonalForward, false, L"Short", blGlyphLeft},
                          {ggDiagonalBackward, ggRadial, true, words, blGlyphTopAdjusted}};
    for (const Case& c : cases) {
        for (bool cached : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.upper << " " << c.lower << " " << c.split << " " << cached);
            TLookCacheStandIn caches(cached);
            TAdvGlowButton* b = NewButton(10, 10, 300, 200);
            b->GetAppearance()->SetGradient(c.upper);
            b->GetAppearance()->SetGradientMirror(c.lower);
            b->GetAppearance()->SetColorMirror(RGBC(40, 90, 200));
            b->GetAppearance()->SetColorMirrorTo(RGBC(250, 220, 120));
            b->SetCaption(c.caption);
            b->SetLayout(c.layout);
            if (c.split) {
                b->SetDropDownButton(true);
                b->SetDropDownSplit(true);
                b->Perform(CM_MOUSEENTER, 0, 0);
                SendMouse(b, WM_MOUSEMOVE, 20, 20);
            }
            auto whole = RenderControl(b);
            MemoryBitmap corner(170, 90);
            b->PaintTo(corner.DC(), 0, 0);
            MemoryBitmap middle(300, 200);
            IntersectClipRect(middle.DC(), 90, 70, 230, 150);
            b->PaintTo(middle.DC(), 0, 0);
            GdiFlush();
            int differ = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x) {
                    if (x < 170 && y < 90) differ += corner.Pixel(x, y) != whole->Pixel(x, y);
                    if (x >= 90 && x < 230 && y >= 70 && y < 150) differ += middle.Pixel(x, y) != whole->Pixel(x, y);
                }
            EXPECT_EQ(differ, 0);
            if (c.split) b->Perform(CM_MOUSELEAVE, 0, 0);
            delete b;
            made.pop_back();
        }
    }
}

// An auto-sized button measures a long caption a few lines at a time: it
// takes the size the whole caption measures to, one line or many, over the
// measuring height or under it.
TEST_F(GlowTest, AnAutoSizedButtonMeasuresACutCaptionAsTheWholeOne) {
    TLookCacheStandIn uncached(false);
    String oneLine, manyLines, overHeight;
    while (oneLine.size() < 300) oneLine += L"word ";
    while (manyLines.size() < 3000) manyLines += L"a wordy longerword it xx middle\n";
    while (overHeight.size() < 1600) overHeight += L"ab\n";
    for (TButtonLayout layout : {blGlyphLeft, blGlyphTopAdjusted, blGlyphBottomAdjusted}) {
        for (const String& caption : {oneLine, manyLines, overHeight}) {
            SCOPED_TRACE(testing::Message() << layout << " " << caption.size());
            TSize sizes[2];
            for (int cut = 0; cut < 2; ++cut) {
                TGlowLongCaptionStandIn bound(cut ? 0 : SIZE_MAX);  // whole: no bound but the face's
                TAdvGlowButton* b = NewButton(10, 10, 120, 40);
                b->SetLayout(layout);
                b->SetAutoSize(true);
                b->SetCaption(caption);
                RenderControl(b);
                sizes[cut] = TSize{b->GetWidth(), b->GetHeight()};
                delete b;
                made.pop_back();
            }
            EXPECT_GT(sizes[0].cx * sizes[0].cy, 1600);
            EXPECT_EQ(sizes[1].cx, sizes[0].cx);
            EXPECT_EQ(sizes[1].cy, sizes[0].cy);
        }
    }
}

TEST_F(GlowTest, DropDownPartAndSplitLook) {
    GlowSpeed = 0;
    TAdvGlowButton* b = NewButton(10, 10, 100, 40);
    b->SetCaption(L"");
    b->SetDropDownButton(true);
    auto bmp = RenderControl(b);
    // The arrow sits centred in the 14-pixel strip at the right.
    int arrowX = 86 + (14 - 5) / 2;
    int arrowY = (40 - 3) / 2 + 1;
    EXPECT_EQ(bmp->Pixel(arrowX + 2, arrowY), clBlack);
    EXPECT_EQ(bmp->Pixel(arrowX + 2, arrowY + 2), clBlack);
    // Hot with the pointer over the main part: the strip is darker than the
    // main part (split look), with a separator line in the border colour.
    b->GetAppearance()->SetColorHot(clWhite);
    b->GetAppearance()->SetColorHotTo(clWhite);
    b->Perform(CM_MOUSEENTER, 0, 0);
    SendMouse(b, WM_MOUSEMOVE, 20, 20);
    bmp = RenderControl(b);
    EXPECT_EQ(bmp->Pixel(30, 4), clWhite);
    EXPECT_EQ(bmp->Pixel(95, 4), RGBC(230, 230, 230));
    b->Perform(CM_MOUSELEAVE, 0, 0);
}

// The paint of a picture without memory fails: the message reaches the
// application, the paint's guard is cleared, and the next paint draws it.
TEST_F(GlowTest, UnallocatablePictureFailsThePaintAndTheNextPaintDrawsIt) {
    TAdvGlowButton* b = NewButton();
    TGDIPPicture pic;
    RedKeyedPicture(pic);
    b->SetPicture(&pic);
    b->SetCaption(L"");
    static std::vector<String> shown;
    shown.clear();
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    {
        TPictureAllocStandIn failing([](SIZE_T) -> HGLOBAL { return nullptr; });
        try {
            RenderControl(b);
            ADD_FAILURE() << "the paint went on without its picture";
        } catch (Exception& E) {
            EXPECT_EQ(E.Message, L"Could not allocate memory for image");
        }
        // Painted by the system: the failure is shown, nothing breaks.
        b->Invalidate();
        UpdateWindow(b->GetHandle());
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Could not allocate memory for image");
    auto drawn = RenderControl(b);
    EXPECT_GT(drawn->Count(clRed, TRect(0, 0, 100, 41)), 40);
}

// ---------------------------------------------------------------------------
// Fades, on the real timer

TEST_F(GlowTest, HoverFadeRunsOnTheTimerAndFadesOutFromTheTop) {
    TAdvGlowButton* b = NewButton();
    b->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(b->GetFadeTimer());
    EXPECT_EQ(b->GetGlowState(), gsHover);
    EXPECT_EQ(b->GetStepHover(), 0);
    // Each tick moves 20; the fade ends past 100 and frees its timer. The
    // test takes the first ticks itself: a loaded machine may run the whole
    // fade in one pass of the loop, past the middle the test looks at.
    TTimer* timer = b->GetFadeTimer();
    timer->SetEnabled(false);
    for (int i = 0; i < 2; ++i) timer->GetOnTimer()(timer);
    EXPECT_EQ(b->GetFadeTimer(), timer);
    EXPECT_EQ(b->GetStepHover(), 40);
    // Leaving before the end starts the fade-out from 100, on the same timer.
    b->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(b->GetStepHover(), 100);
    ASSERT_EQ(b->GetFadeTimer(), timer);
    timer->SetEnabled(true);
    ASSERT_TRUE(PumpAppUntil([&] { return b->GetGlowState() == gsNone; }, 3000));
    EXPECT_EQ(b->GetStepHover(), 0);
    EXPECT_FALSE(b->GetFadeTimer());

    // A whole fade-in takes six ticks and stops at 100.
    b->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(PumpAppUntil([&] { return b->GetGlowState() == gsNone; }, 3000));
    EXPECT_EQ(b->GetStepHover(), 100);
    b->Perform(CM_MOUSELEAVE, 0, 0);
    PumpAppUntil([&] { return b->GetGlowState() == gsNone; }, 3000);

    // Without GlowSpeed no timer is ever made.
    GlowSpeed = 0;
    b->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(b->GetFadeTimer());
    EXPECT_EQ(b->GetStepHover(), 100);
    b->Perform(CM_MOUSELEAVE, 0, 0);
}

TEST_F(GlowTest, PressFadeEndsWithTheButtonUp) {
    TAdvGlowButton* b = NewButton();
    SendMouse(b, WM_MOUSEMOVE, 20, 20);
    SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(b->GetGlowState(), gsPush);
    EXPECT_TRUE(b->GetPressed());
    EXPECT_EQ(b->GetState(), absDown);
    SendMouse(b, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(count.clicks, 1);
    ASSERT_TRUE(PumpAppUntil([&] { return b->GetGlowState() == gsNone; }, 3000));
    EXPECT_FALSE(b->GetPressed());
    EXPECT_EQ(b->GetStepPush(), 0);
}

// ---------------------------------------------------------------------------
// Presses, groups, drop-downs, repeat

TEST_F(GlowTest, ReleaseOnTheBottomEdgeIsOutside) {
    TAdvGlowButton* b = NewButton(10, 10, 100, 41);
    struct Case {
        int x, y;
        bool click;
    };
    const Case cases[] = {{50, 40, true}, {50, 41, false}, {99, 20, true}, {100, 20, false}, {0, 0, true}};
    for (const Case& c : cases) {
        count.clicks = 0;
        SendMouse(b, WM_LBUTTONDOWN, 50, 20, MK_LBUTTON);
        SendMessageW(b->GetHandle(), WM_LBUTTONUP, 0, PointToLParam(TPoint(c.x, c.y)));
        PumpPending();
        EXPECT_EQ(count.clicks, c.click ? 1 : 0) << c.x << "," << c.y;
    }
}

// The face a held press shows as the pointer goes off the button and back:
// a down button shows exclusive, and a check button (toggled by the press)
// shows down only while the pointer is on it when the press left it down.
TEST_F(GlowTest, AHeldPressShowsItsFaceOnAndOffTheButton) {
    struct Case {
        TAdvButtonStyle style;
        int group;
        bool down;
        TAdvButtonState off, on;
    } cases[] = {
        {bsButton, 0, false, absUp, absDown},
        {bsButton, 1, false, absUp, absDown},
        {bsButton, 1, true, absExclusive, absExclusive},
        {bsCheck, 0, false, absExclusive, absDown},  // the press made it down
        {bsCheck, 0, true, absUp, absDown},          // the press made it up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " group " << c.group << " down " << c.down);
        TAdvGlowButton* b = NewButton();
        b->SetStyle(c.style);
        b->SetGroupIndex(c.group);
        b->SetDown(c.down);
        SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        SendMouse(b, WM_MOUSEMOVE, 200, 20, MK_LBUTTON);
        EXPECT_EQ(b->GetState(), c.off);
        SendMouse(b, WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
        EXPECT_EQ(b->GetState(), c.on);
        SendMouse(b, WM_LBUTTONUP, 200, 20);
    }
}

TEST_F(GlowTest, GroupMembersReleaseEachOther) {
    TAdvGlowButton* plain = NewButton(10, 100);
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());  // a plain button without a group is never down

    TAdvGlowButton* a = NewButton(10, 10);
    TAdvGlowButton* b = NewButton(120, 10);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    EXPECT_EQ(a->GetState(), absExclusive);
    SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 20, 20);
    EXPECT_TRUE(b->GetDown());
    EXPECT_FALSE(a->GetDown());
    EXPECT_EQ(a->GetState(), absUp);
    // Without AllowAllUp a down member stays down.
    b->SetDown(false);
    EXPECT_TRUE(b->GetDown());
    b->SetAllowAllUp(true);
    b->SetDown(false);
    EXPECT_FALSE(b->GetDown());

    // A check button toggles on each click.
    TAdvGlowButton* c = NewButton(10, 60);
    c->SetStyle(bsCheck);
    for (bool expect : {true, false, true}) {
        SendMouse(c, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        SendMouse(c, WM_LBUTTONUP, 20, 20);
        EXPECT_EQ(c->GetDown(), expect);
    }
}

TEST_F(GlowTest, SplitDropDownOpensTheMenuOnlyFromItsPart) {
    TAdvGlowButton* b = NewButton(10, 10, 100, 40);
    auto* menu = new TPopupMenu(nullptr);
    Keep(menu);
    menu->OnPopup = TNotifyEvent(&count, &Counter::Popup);
    b->SetDropDownButton(true);
    b->SetDropDownMenu(menu);
    // The last 14 pixels open the menu and click nothing.
    SendMouse(b, WM_LBUTTONDOWN, 90, 20, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 90, 20);
    PumpPending();
    EXPECT_EQ(count.popups, 1);
    EXPECT_EQ(count.clicks, 0);
    EXPECT_FALSE(b->GetDroppedDown());
    // Left of them the button clicks.
    SendMouse(b, WM_LBUTTONDOWN, 85, 20, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 85, 20);
    EXPECT_EQ(count.popups, 1);
    EXPECT_EQ(count.clicks, 1);
    // Without the split every press opens it.
    b->SetDropDownSplit(false);
    SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(count.popups, 2);
    EXPECT_EQ(count.clicks, 1);
}

TEST_F(GlowTest, HeldRepeatButtonClicksOnTheTimer) {
    TAdvGlowButton* b = NewButton();
    b->SetRepeatClick(true);
    b->SetInitRepeatPause(50);
    b->SetRepeatPause(20);
    DWORD start = GetTickCount();
    SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    ASSERT_TRUE(PumpAppUntil([&] { return count.clicks >= 3; }, 3000));
    EXPECT_GE(GetTickCount() - start, 50u + 2 * 20u - 30u);
    SendMouse(b, WM_LBUTTONUP, 20, 20);
    int afterRelease = count.clicks;
    ASSERT_TRUE(b->GetRepeatTimer());
    EXPECT_FALSE(b->GetRepeatTimer()->GetEnabled());
    PumpPending();
    EXPECT_EQ(count.clicks, afterRelease);
}

// ---------------------------------------------------------------------------
// Keyboard

TEST_F(GlowTest, SpaceRunsTheFullClickAndTheAction) {
    TAdvGlowButton* b = NewButton();
    b->SetTabStop(true);
    auto* action = new TAction(nullptr);
    Keep(action);
    Counter run;
    action->SetOnExecute(TNotifyEvent(&run, &Counter::Click));
    b->SetAction(action);
    b->OnClick = TNotifyEvent();
    b->SetAction(action);  // OnClick follows the action again
    b->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == b->GetHandle(); }, 2000));
    PressKey(VK_SPACE);
    EXPECT_EQ(run.clicks, 1);
    EXPECT_EQ(b->GetState(), absUp);
    b->SetAction(nullptr);
}

TEST_F(GlowTest, DefaultCancelAcceleratorAndF4) {
    TAdvGlowButton* def = NewButton(10, 10);
    def->SetDefault(true);
    def->SetModalResult(mrOk);
    TAdvGlowButton* cancel = NewButton(120, 10);
    cancel->SetCancel(true);
    TAdvGlowButton* accel = NewButton(230, 10);
    accel->SetCaption(L"&Run");
    def->RecreateWnd();
    def->HandleNeeded();
    ASSERT_TRUE(def->GetActive());
    EXPECT_EQ(def->Perform(CM_DIALOGKEY, VK_RETURN, 0), 1);
    ASSERT_EQ(count.senders.size(), 1u);
    EXPECT_EQ(count.senders[0], def);
    EXPECT_EQ(Main()->GetModalResult(), mrOk);
    Main()->SetModalResult(mrNone);
    EXPECT_EQ(cancel->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 1);
    EXPECT_EQ(count.senders.back(), cancel);
    EXPECT_EQ(accel->Perform(CM_DIALOGKEY, VK_RETURN, 0), 0);  // not the active button
    // Alt+R clicks the button whose caption has that accelerator.
    EXPECT_EQ(accel->Perform(CM_DIALOGCHAR, L'r', 0x20000000), 1);
    EXPECT_EQ(count.senders.back(), accel);
    EXPECT_EQ(accel->Perform(CM_DIALOGCHAR, L'r', 0), 0);  // only with Alt

    // F4 opens the drop-down menu.
    auto* menu = new TPopupMenu(nullptr);
    Keep(menu);
    menu->OnPopup = TNotifyEvent(&count, &Counter::Popup);
    accel->SetDropDownMenu(menu);
    accel->SetTabStop(true);
    accel->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == accel->GetHandle(); }, 2000));
    // A menu shared with another button: OnDropDown already reads this one
    // as the menu's popup component.
    struct Reader {
        void DropDown(TObject*) { Seen = Menu->GetPopupComponent(); }
        TPopupMenu* Menu;
        TComponent* Seen = nullptr;
    } reader{menu};
    menu->SetPopupComponent(def);
    accel->SetOnDropDown(TNotifyEvent(&reader, &Reader::DropDown));
    PressKey(VK_F4);
    EXPECT_EQ(count.popups, 1);
    EXPECT_EQ(reader.Seen, accel);
    accel->SetOnDropDown(TNotifyEvent());
    // The accelerator of a button with a menu opens the menu.
    EXPECT_EQ(accel->Perform(CM_DIALOGCHAR, L'r', 0x20000000), 1);
    EXPECT_EQ(count.popups, 2);
}

// OnDropDown or the drop-down hook may take the menu away, setting none or
// freeing it: the drop-down from the keyboard then opens nothing, and the
// button comes up.
TEST_F(GlowTest, AKeyboardDropDownWhoseMenuIsTakenAwayOpensNothing) {
    struct Taker {
        TAdvGlowButton* Button = nullptr;
        TPopupMenu* Menu = nullptr;
        bool Free = false;
        void Take(TObject*) {
            if (Free) {
                delete Menu;
                Menu = nullptr;
            } else
                Button->SetDropDownMenu(nullptr);
        }
    };
    for (bool free : {false, true})
        for (bool hook : {false, true}) {
            SCOPED_TRACE(std::string(free ? "freed" : "set none") + (hook ? " by the hook" : " by OnDropDown"));
            TAdvGlowButton* b = NewButton(10, 10);
            auto* menu = new TPopupMenu(nullptr);
            menu->OnPopup = TNotifyEvent(&count, &Counter::Popup);
            b->SetDropDownMenu(menu);
            Taker taker{b, menu, free};
            if (hook)
                b->FOnInternalDropDown = TNotifyEvent(&taker, &Taker::Take);
            else
                b->SetOnDropDown(TNotifyEvent(&taker, &Taker::Take));
            b->SetTabStop(true);
            b->SetFocus();
            ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == b->GetHandle(); }, 2000));
            PressKey(VK_F4);
            EXPECT_EQ(count.popups, 0);
            EXPECT_EQ(b->GetDropDownMenu(), nullptr);
            EXPECT_EQ(b->GetState(), absUp);
            delete taker.Menu;
        }
}

// The drop-down makes the menu's pop-up component the button, so each
// watches the other; an OnDropDown that takes the menu away lets go of the
// button's side only. The menu still holds the button: it must hear when the
// button goes first, whether freed alone or with the form that owns both.
TEST_F(GlowTest, AMenuTakenAwayInOnDropDownForgetsItsButtonWhenTheButtonGoesFirst) {
    struct Taker {
        TAdvGlowButton* Button = nullptr;
        void Take(TObject*) { Button->SetDropDownMenu(nullptr); }
    };
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "the button goes first" : "the menu goes first");
        TFaultingHeapScope faulting(buttonFirst ? "button first" : "menu first");
        auto* b = new TAdvGlowButton(nullptr);
        b->SetParent(Main());
        b->SetBounds(10, 10, 100, 41);
        auto* menu = new TPopupMenu(nullptr);
        b->SetDropDownMenu(menu);
        Taker taker{b};
        b->SetOnDropDown(TNotifyEvent(&taker, &Taker::Take));
        b->SetTabStop(true);
        b->SetFocus();
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == b->GetHandle(); }, 2000));
        PressKey(VK_F4);
        ASSERT_EQ(b->GetDropDownMenu(), nullptr);
        ASSERT_EQ(menu->GetPopupComponent(), b);
        if (buttonFirst) {
            delete b;
            EXPECT_EQ(menu->GetPopupComponent(), nullptr);
            delete menu;
        } else {
            delete menu;
            delete b;
        }
    }
    {
        // A form closing frees the button, made after the menu, first.
        TFaultingHeapScope faulting("the form closes");
        auto* form = CreateNew<TForm>(nullptr);
        auto* menu = Create<TPopupMenu>(form);
        auto* b = Create<TAdvGlowButton>(form);
        b->SetParent(form);
        b->SetDropDownMenu(menu);
        // What the drop-down does before OnDropDown, and what OnDropDown does.
        menu->SetPopupComponent(b);
        b->SetDropDownMenu(nullptr);
        delete form;
    }
}

// ---------------------------------------------------------------------------
// Actions and key tips

TEST_F(GlowTest, ActionLinkPushesCheckedGroupAndImageIndex) {
    auto* action = new TAction(nullptr);
    Keep(action);
    action->SetImageIndex(3);
    action->SetGroupIndex(2);
    TAdvGlowButton* b = NewButton();
    b->SetAction(action);
    EXPECT_EQ(b->GetImageIndex(), 3);
    EXPECT_EQ(b->GetGroupIndex(), 2);
    // The image index is linked while the link's last pushed index agrees;
    // a change of the action's index then reaches the button.
    auto* link = dynamic_cast<TAdvGlowButtonActionLink*>(b->GetActionLink());
    ASSERT_TRUE(link);
    action->SetImageIndex(5);
    EXPECT_EQ(b->GetImageIndex(), 5);
    EXPECT_EQ(link->GetImageIndex(), 5);
    action->SetImageIndex(6);
    EXPECT_EQ(b->GetImageIndex(), 6);
    // Checked goes to Down.
    action->SetChecked(true);
    EXPECT_TRUE(b->GetDown());
    b->SetAction(nullptr);
}

// The image index follows the action while the button stands in the
// action's group; help context, keyword and type follow while all three
// agree with the action's.
TEST_F(GlowTest, ActionLinkImageFollowsTheGroupAndHelpFollowsAllThree) {
    auto* action = new TAction(nullptr);
    Keep(action);
    action->SetGroupIndex(2);
    action->SetHelpContext(7);
    action->SetHelpKeyword(L"steps");
    action->SetHelpType(htKeyword);
    TAdvGlowButton* b = NewButton();
    b->SetAction(action);
    EXPECT_EQ(b->GetHelpKeyword(), L"steps");
    EXPECT_EQ(b->GetHelpType(), htKeyword);
    action->SetHelpKeyword(L"runs");
    EXPECT_EQ(b->GetHelpKeyword(), L"runs");
    action->SetHelpType(htContext);
    EXPECT_EQ(b->GetHelpType(), htContext);
    action->SetHelpContext(8);
    EXPECT_EQ(b->GetHelpContext(), 8);
    // A keyword of the button's own unlinks the help.
    b->SetHelpKeyword(L"mine");
    action->SetHelpContext(9);
    EXPECT_EQ(b->GetHelpContext(), 8);
    action->SetHelpKeyword(L"other");
    EXPECT_EQ(b->GetHelpKeyword(), L"mine");
    // Out of the action's group the image index stays the button's.
    action->SetImageIndex(4);
    EXPECT_EQ(b->GetImageIndex(), 4);
    b->SetGroupIndex(3);
    action->SetImageIndex(5);
    EXPECT_EQ(b->GetImageIndex(), 4);
    b->SetAction(nullptr);
}

TEST_F(GlowTest, KeyTipPlacementFollowsThePosition) {
    TAdvGlowButton* b = NewButton(40, 60, 100, 40);
    // Without a key tip there is no key-tip box to show.
    b->ShowShortCutHint();
    EXPECT_EQ(b->GetShortCutHintWindow(), nullptr);
    b->SetShortCutHint(L"R");
    TPoint o = b->ClientToScreen(TPoint(0, 0));
    for (TShortCutHintPos pos : {shpTop, shpAuto, shpBottom, shpBelowBottomRight, shpLeft}) {
        b->SetShortCutHintPos(pos);
        b->ShowShortCutHint();
        TShortCutHintWindow* tip = b->GetShortCutHintWindow();
        ASSERT_TRUE(tip);
        ASSERT_TRUE(IsWindowVisible(tip->GetHandle()));
        RECT r{};
        GetWindowRect(tip->GetHandle(), &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        SCOPED_TRACE(pos);
        switch (pos) {
        case shpTop:
        case shpAuto:
            EXPECT_EQ(r.left, o.X + (100 - w) / 2);
            EXPECT_EQ(r.top, o.Y - h / 2);
            break;
        case shpBottom: EXPECT_EQ(r.top, o.Y + 40 - h / 2); break;
        case shpBelowBottomRight:
            EXPECT_EQ(r.left, o.X + 100 - w + 1);
            EXPECT_EQ(r.top, o.Y + 40);
            break;
        default: EXPECT_EQ(r.left, o.X + 6); break;
        }
        EXPECT_EQ(tip->GetColor(), clWhite);
        EXPECT_EQ(tip->GetColorTo(), b->GetAppearance()->GetColor());
    }
    auto face = RenderControl(b->GetShortCutHintWindow());
    EXPECT_EQ(face->Pixel(face->Width() / 2, 1), clWhite);
    b->HideShortCutHint();
    EXPECT_FALSE(IsWindowVisible(b->GetShortCutHintWindow()->GetHandle()));
}

TEST_F(GlowTest, TransparentFocusedAndJoinedFaces) {
    GlowSpeed = 0;
    Main()->SetColor(clFuchsia);
    TAdvGlowButton* t = NewButton(10, 10, 100, 40);
    t->SetCaption(L"");
    t->SetTransparent(true);
    // No face and no border until the pointer comes: the parent shows.
    auto bmp = RenderControl(t, clBlack);
    EXPECT_EQ(bmp->Pixel(50, 5), clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, 20), clFuchsia);
    t->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_NE(RenderControl(t, clBlack)->Pixel(50, 5), clFuchsia);
    t->Perform(CM_MOUSELEAVE, 0, 0);

    // The focus frame inside the border.
    TAdvGlowButton* f = NewButton(120, 10, 100, 40);
    f->SetCaption(L"");
    f->SetTabStop(true);
    f->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == f->GetHandle(); }, 2000));
    EXPECT_EQ(RenderControl(f)->Pixel(1, 20), RGBC(137, 173, 228));
    f->SetFocusType(ftNone);
    EXPECT_NE(RenderControl(f)->Pixel(1, 20), RGBC(137, 173, 228));

    // A left member of a joined row: rounded left corners, square right
    // ones, and a separator at its right edge.
    TAdvGlowButton* l = NewButton(10, 60, 100, 40);
    l->SetCaption(L"");
    l->SetPosition(bpLeft);
    l->GetAppearance()->SetBorderColor(clBlue);
    bmp = RenderControl(l);
    auto bluish = [](TColor c) { return ((c >> 16) & 0xFF) > 200 && (c & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60; };
    EXPECT_TRUE(bluish(bmp->Pixel(99, 0)));
    EXPECT_FALSE(bluish(bmp->Pixel(0, 0)));
    Main()->SetColor(clBtnFace);
}

TEST_F(GlowTest, AssignCopiesTheLookButNotTheGroup) {
    TAdvGlowButton* a = NewButton();
    a->SetCaption(L"Copy");
    a->SetSpacing(7);
    a->SetRounded(false);
    a->SetGroupIndex(3);
    a->GetNotes()->Add(L"note");
    a->GetOfficeHint()->SetTitle(L"Tip");
    auto* b = new TAdvGlowButton(nullptr);
    Keep(b);
    b->Assign(a);
    EXPECT_EQ(b->GetCaption(), L"Copy");
    EXPECT_EQ(b->GetSpacing(), 7);
    EXPECT_FALSE(b->GetRounded());
    EXPECT_EQ(b->GetGroupIndex(), 0);
    EXPECT_EQ(b->GetNotes()->GetCount(), 1);
    EXPECT_EQ(b->GetOfficeHint()->GetTitle(), L"Tip");
    TGlowButtonAppearance other;
    EXPECT_THROW(other.Assign(a), Exception);  // only another appearance
}

TEST_F(GlowTest, PressedFaceWrapsAndLineBreakMarks) {
    GlowSpeed = 0;
    TAdvGlowButton* b = NewButton(10, 10, 120, 40);
    b->SetCaption(L"");
    TGlowButtonAppearance* a = b->GetAppearance();
    for (auto set : {&TGlowButtonAppearance::SetColorDown, &TGlowButtonAppearance::SetColorDownTo,
                     &TGlowButtonAppearance::SetColorMirrorDown, &TGlowButtonAppearance::SetColorMirrorDownTo})
        (a->*set)(clRed);
    SendMouse(b, WM_MOUSEMOVE, 20, 20);
    SendMouse(b, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    auto bmp = RenderControl(b);
    EXPECT_EQ(bmp->Pixel(60, 5), clRed);
    EXPECT_EQ(bmp->Pixel(60, 35), clRed);
    // Dragged out while held: the plain look again, and no click.
    SendMouse(b, WM_MOUSEMOVE, 200, 20, MK_LBUTTON);
    EXPECT_EQ(b->GetState(), absUp);
    SendMouse(b, WM_LBUTTONUP, 200, 20);
    EXPECT_EQ(count.clicks, 0);

    // Measured heights: a wrapped caption and a "\n" mark take two lines,
    // notes add theirs; without WordWrap the caption stays on one line.
    auto height = [&](const String& caption, bool wrap, bool notes) {
        TAdvGlowButton* m = NewButton(10, 60, 60, 40);
        m->SetCaption(caption);
        m->SetWordWrap(wrap);
        if (notes) m->GetNotes()->Add(L"notes line");
        int w = 0, h = 0;
        m->GetButtonSize(bsLarge, w, h);
        return h;
    };
    int one = height(L"Go", true, false);
    EXPECT_GT(height(L"Run\\nScript", true, false), one + 5);
    EXPECT_GT(height(L"Go", true, true), one + 5);
}

TEST_F(GlowTest, AutoSizeFollowsTheCaption) {
    TAdvGlowButton* b = NewButton(10, 10, 100, 41);
    b->SetCaption(L"Go");
    b->SetAutoSize(true);
    PumpPending();
    int w = 0, h = 0;
    b->GetButtonSize(bsLarge, w, h);
    EXPECT_EQ(b->GetWidth(), w);
    EXPECT_EQ(b->GetHeight(), h);
    int narrow = b->GetWidth();
    b->SetCaption(L"Go somewhere further");
    PumpPending();
    EXPECT_GT(b->GetWidth(), narrow + 20);
    // The containers' hook may change the size.
    struct Hook {
        void Size(TObject*, int& W, int& H) {
            W = 77;
            H = 33;
        }
    } hook;
    b->FOnSetButtonSize = TSetButtonSizeEvent(&hook, &Hook::Size);
    b->SetCaption(L"Again");
    PumpPending();
    EXPECT_EQ(b->GetWidth(), 77);
    EXPECT_EQ(b->GetHeight(), 33);
}

// A button of a disabled container (a toolbar while a script runs) cannot be
// clicked and looks it: greyed glyph and text, as when it is disabled itself.
TEST_F(GlowTest, AButtonDrawsDisabledWhileItsContainerIsDisabled) {
    auto* panel = new TPanel(nullptr);
    Keep(panel);
    panel->SetParent(Main());
    panel->SetBounds(10, 10, 200, 80);
    auto* b = new TAdvGlowButton(nullptr);
    made.push_back(b);
    b->SetParent(panel);
    b->SetBounds(10, 10, 100, 41);
    b->SetCaption(L"Run");
    b->GetFont()->SetColor(clBlack);
    b->SetImages(SolidImages(clRed));
    b->SetImageIndex(0);
    auto differing = [](const MemoryBitmap& x, const MemoryBitmap& y) {
        int n = 0;
        for (int yy = 0; yy < x.Height(); ++yy)
            for (int xx = 0; xx < x.Width(); ++xx) n += x.Pixel(xx, yy) != y.Pixel(xx, yy);
        return n;
    };
    auto enabled = RenderControl(b);
    EXPECT_GT(enabled->Count(clRed, TRect(0, 0, 100, 41)), 0) << "the coloured glyph";

    panel->SetEnabled(false);
    EXPECT_TRUE(b->GetEnabled());
    EXPECT_FALSE(b->EffectivelyEnabled());
    auto underDisabled = RenderControl(b);
    EXPECT_EQ(underDisabled->Count(clRed, TRect(0, 0, 100, 41)), 0) << "no coloured glyph";

    panel->SetEnabled(true);
    b->SetEnabled(false);
    auto ownDisabled = RenderControl(b);
    EXPECT_EQ(differing(*underDisabled, *ownDisabled), 0) << "the same disabled look";
    EXPECT_GT(differing(*underDisabled, *enabled), 0);

    b->SetEnabled(true);
    EXPECT_EQ(differing(*RenderControl(b), *enabled), 0) << "enabled again";
}

// A system without the usual faces (no Arial, Tahoma, Segoe UI nor the
// system's sans serif): a caption in a face that is not installed is still
// drawn, with whatever face is installed.
TEST_F(GlowTest, ACaptionInAMissingFaceIsStillDrawn) {
    std::unique_ptr<testsupport::MemoryBitmap> bmp;
    {
        TGPFaceMissingStandIn missing(&testsupport::UsualFacesMissing);
        TAdvGlowButton* b = NewButton(10, 120, 160, 40);
        b->SetCaption(L"WWWWWWWW");
        b->GetFont()->SetName(L"No Such Face 9431");
        b->GetFont()->SetColor(clBlack);
        bmp = RenderControl(b);
    }
    EXPECT_LT(Lum(Darkest(*bmp, TRect(10, 5, 150, 35))), 3 * 60);
}

// ---------------------------------------------------------------------------
// Painting inside a parent's PaintTo


// A rounded button painted by its parent's PaintTo keeps the parent's pixels
// at its corners instead of having the parent paint again; the picture is the
// one the button makes when it asks its parent, in every state and position.
TEST_F(GlowTest, FacePaintedByItsParentMatchesTheFaceThatAsksTheParent) {
    GlowSpeed = 0;
    struct Case {
        const char* Name;
        TButtonPosition Position;
        bool Rounded, Transparent, Hot, Down, Enabled;
    };
    const Case cases[] = {
        {"plain", bpStandalone, true, false, false, false, true},
        {"hot", bpStandalone, true, false, true, false, true},
        {"down", bpStandalone, true, false, false, true, true},
        {"disabled", bpStandalone, true, false, false, false, false},
        {"left of a row", bpLeft, true, false, false, false, true},
        {"right of a row, hot", bpRight, true, false, true, false, true},
        {"middle of a row", bpMiddle, true, false, false, false, true},
        {"square", bpStandalone, false, false, false, false, true},
        {"transparent", bpStandalone, true, true, false, false, true},
        {"transparent, hot", bpStandalone, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = ButtonOnRamp<TAdvGlowButton>(130, 60, 90, 36);
        TWinControl* parent = b->GetParent();
        b->SetPosition(c.Position);
        b->SetRounded(c.Rounded);
        b->SetTransparent(c.Transparent);
        if (c.Down) {
            b->SetStyle(bsCheck);
            b->SetDown(true);
        }
        b->SetEnabled(c.Enabled);
        if (c.Hot) b->Perform(CM_MOUSEENTER, 0, 0);

        // Through the parent's PaintTo: the button finds the parent below.
        auto inParent = RenderControl(parent);
        // The parent painted, then the button painted on its own: it asks
        // the parent for its corners.
        MemoryBitmap alone(130, 60, clFuchsia);
        parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(alone.DC()), reinterpret_cast<LPARAM>(alone.DC()));
        parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.DC()), 0);
        b->PaintTo(alone.DC(), 13, 7);
        GdiFlush();

        EXPECT_EQ(DifferingPixels(*inParent, alone), 0);
        if (c.Rounded && c.Position == bpStandalone && (!c.Transparent || c.Hot)) {
            EXPECT_EQ(inParent->Pixel(13, 7), TRampParent::At(13, 7)) << "the parent at the top left corner";
            EXPECT_EQ(inParent->Pixel(13 + 89, 7 + 35), TRampParent::At(13 + 89, 7 + 35)) << "and bottom right";
        }
        if (c.Hot) b->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

// ---------------------------------------------------------------------------
// The face cache

namespace {

// A glow button that shows how many looks its face cache keeps.
class TCacheProbeButton : public TAdvGlowButton {
public:
    using TAdvGlowButton::TAdvGlowButton;
    int CachedLooks() const { return FFaceCache.Count(); }
    void ForgetLooks() { FFaceCache.Clear(); }
    bool RedGlyph = false;  // a glyph bitmap, which the cache never keeps

protected:
    void DoGlyph(TBitmap* Glyph) override {
        if (!RedGlyph) return;
        Glyph->SetSize(8, 8);
        Glyph->GetCanvas()->GetBrush()->SetColor(clRed);
        Glyph->GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    }
};

// Control rendered through PaintTo with the face cache on or off.
std::unique_ptr<MemoryBitmap> RenderFaces(TControl* Control, bool Cached) {
    TLookCacheStandIn standIn(Cached);
    return RenderControl(Control);
}

// Draws a line in the caption's colour over the face.
struct TOverDrawer {
    void Draw(TObject*, TCanvas* Canvas, TRect Rect, TGlowButtonState) {
        Canvas->GetPen()->SetColor(Canvas->GetFont()->GetColor());
        Canvas->MoveTo(Rect.Left + 4, Rect.Top + 4);
        Canvas->LineTo(Rect.Right - 4, Rect.Top + 4);
    }
} overDrawer;

// Control rendered through PaintTo on a bitmap of its window's kind (a
// device bitmap, as a double-buffered window paints on), with the face cache
// on or off, and copied into a memory bitmap to be probed.
std::unique_ptr<MemoryBitmap> RenderFacesOnDeviceBitmap(TWinControl* Control, bool Cached) {
    const int w = Control->GetWidth(), h = Control->GetHeight();
    HDC screen = GetDC(Control->GetHandle());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(Control->GetHandle(), screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    auto out = std::make_unique<MemoryBitmap>(w, h, clFuchsia);
    BitBlt(dc, 0, 0, w, h, out->DC(), 0, 0, SRCCOPY);
    {
        TLookCacheStandIn standIn(Cached);
        Control->PaintTo(dc, 0, 0);
    }
    BitBlt(out->DC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    GdiFlush();
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return out;
}

// A red 8 x 8 picture.
void SetRedPicture(TAdvGlowButton* B) {
    TBitmap bmp;
    bmp.SetSize(8, 8);
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    TGDIPPicture pic;
    pic.Assign(&bmp);
    B->SetPicture(&pic);
}

struct TLookCase {
    const char* Name;
    // Sets the look up; Images is a list of one lime image.
    void (*Setup)(TAdvGlowButton* B, TImageList* Images);
    bool Kept;  // whether the cache keeps this face
};

const TLookCase kLooks[] = {
    {"plain", [](TAdvGlowButton*, TImageList*) {}, true},
    {"hot", [](TAdvGlowButton* B, TImageList*) { B->Perform(CM_MOUSEENTER, 0, 0); }, true},
    {"pressed", [](TAdvGlowButton* B, TImageList*) { SendMouse(B, WM_LBUTTONDOWN, 20, 10, MK_LBUTTON); }, true},
    {"checked",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetStyle(bsCheck);
         B->SetDown(true);
     },
     true},
    {"checked in a group, hot",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetGroupIndex(4);
         B->SetDown(true);
         B->Perform(CM_MOUSEENTER, 0, 0);
     },
     true},
    {"disabled", [](TAdvGlowButton* B, TImageList*) { B->SetEnabled(false); }, true},
    {"focused",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetTabStop(true);
         B->SetFocus();
         PumpAppUntil([&] { return GetFocus() == B->GetHandle(); }, 2000);
     },
     true},
    {"2007 Luna style, hot",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetComponentStyle(tsOffice2007Luna);
         B->Perform(CM_MOUSEENTER, 0, 0);
     },
     true},
    {"Vista style, hot (an upper half with one end)",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetComponentStyle(tsWindowsVista);
         B->Perform(CM_MOUSEENTER, 0, 0);
         PumpPending();
     },
     true},
    {"system colours", [](TAdvGlowButton* B, TImageList*) { B->SetComponentStyle(tsTerminal); }, true},
    {"radial and diagonal gradients",
     [](TAdvGlowButton* B, TImageList*) {
         B->GetAppearance()->SetColorTo(RGBC(90, 120, 200));
         B->GetAppearance()->SetGradient(ggRadial);
         B->GetAppearance()->SetColorMirrorTo(RGBC(200, 90, 90));
         B->GetAppearance()->SetGradientMirror(ggDiagonalForward);
     },
     true},
    {"small, in a ribbon group's colours",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetBounds(13, 7, 56, 20);
         B->SetCaption(L"Button 1");
         B->GetAppearance()->SetColor(0xEEDBC8);
         B->GetAppearance()->SetColorTo(0xF6DDC9);
         B->GetAppearance()->SetColorMirror(0xEDD4C0);
         B->GetAppearance()->SetColorMirrorTo(0xF7E1D0);
         B->GetAppearance()->SetBorderColor(0xE0B99B);
     },
     true},
    {"left of a row", [](TAdvGlowButton* B, TImageList*) { B->SetPosition(bpLeft); }, true},
    {"middle of a row, hot",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetPosition(bpMiddle);
         B->Perform(CM_MOUSEENTER, 0, 0);
     },
     true},
    {"right of a row", [](TAdvGlowButton* B, TImageList*) { B->SetPosition(bpRight); }, true},
    {"square, no border",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetRounded(false);
         B->SetBorderStyle(bsNone);
     },
     true},
    {"image above the caption",
     [](TAdvGlowButton* B, TImageList* Images) {
         B->SetImages(Images);
         B->SetImageIndex(0);
         B->SetLayout(blGlyphTop);
     },
     true},
    {"image right of the caption, disabled",
     [](TAdvGlowButton* B, TImageList* Images) {
         B->SetImages(Images);
         B->SetImageIndex(0);
         B->SetLayout(blGlyphRight);
         B->SetEnabled(false);
     },
     true},
    {"picture", [](TAdvGlowButton* B, TImageList*) { SetRedPicture(B); }, true},
    {"split drop-down, hot over the main part",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetDropDownButton(true);
         B->Perform(CM_MOUSEENTER, 0, 0);
         SendMouse(B, WM_MOUSEMOVE, 20, 10);
     },
     true},
    {"drop-down below",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetDropDownButton(true);
         B->SetDropDownPosition(dpBottom);
     },
     true},
    {"notes",
     [](TAdvGlowButton* B, TImageList*) {
         B->SetLayout(blGlyphLeftAdjusted);
         B->GetNotes()->Add(L"a note");
         B->GetNotesFont()->SetColor(clBlue);
     },
     true},
    {"wrapped caption with a line break mark",
     [](TAdvGlowButton* B, TImageList*) { B->SetCaption(L"Long\\ncaption wraps here"); }, true},
    {"bold font without antialiasing",
     [](TAdvGlowButton* B, TImageList*) {
         B->GetFont()->SetStyle(TFontStyles{fsBold});
         B->SetAntiAlias(aaNone);
     },
     true},
    {"transparent, hot", [](TAdvGlowButton* B, TImageList*) {
         B->SetTransparent(true);
         B->Perform(CM_MOUSEENTER, 0, 0);
     },
     true},
    // The parent shows through: painted straight.
    // Kept with the pixels under it: the same background copies it.
    {"transparent", [](TAdvGlowButton* B, TImageList*) { B->SetTransparent(true); }, true},
    // The handler gets the canvas as the painter leaves it: painted straight.
    {"drawn over by a handler",
     [](TAdvGlowButton* B, TImageList*) { B->OnDrawButton = TGlowButtonDrawEvent(&overDrawer, &TOverDrawer::Draw); },
     false},
};

}  // namespace

// Every look painted through the cache, when the cache draws it and when it
// copies it, has the pixels of the look painted straight: alone and inside
// its parent's PaintTo (where the face lies at an offset and the corners keep
// the parent's pixels), on a DIB and on a bitmap of the window's kind, as a
// double-buffered window paints on.
TEST_F(GlowTest, CachedFacesHaveThePixelsOfStraightOnes) {
    GlowSpeed = 0;
    TImageList* images = SolidImages(clLime);
    for (const TLookCase& c : kLooks) {
        SCOPED_TRACE(c.Name);
        auto* b = ButtonOnRamp<TCacheProbeButton>(150, 70, 110, 50);
        TWinControl* parent = b->GetParent();
        b->GetFont()->SetColor(clBlack);
        c.Setup(b, images);

        auto straightAlone = RenderFaces(b, false);
        auto straightInParent = RenderFaces(parent, false);
        // A paint on the screen while the look was set up may have kept it.
        b->ForgetLooks();
        auto drawnInParent = RenderFaces(parent, true);
        auto copiedInParent = RenderFaces(parent, true);
        auto copiedAlone = RenderFaces(b, true);
        EXPECT_EQ(b->CachedLooks(), c.Kept ? 1 : 0) << "one look, kept once";
        EXPECT_EQ(DifferingPixels(*straightInParent, *drawnInParent), 0) << "a new look, in the parent";
        EXPECT_EQ(DifferingPixels(*straightInParent, *copiedInParent), 0) << "a kept look, in the parent";
        EXPECT_EQ(DifferingPixels(*straightAlone, *copiedAlone), 0) << "a kept look, alone";
        const auto straightOnDevice = RenderFacesOnDeviceBitmap(b, false);
        RenderFacesOnDeviceBitmap(b, true);
        EXPECT_EQ(DifferingPixels(*straightOnDevice, *RenderFacesOnDeviceBitmap(b, true)), 0)
            << "a kept look, on a device bitmap";

        if (GetCapture() == b->GetHandle()) SendMouse(b, WM_LBUTTONUP, 20, 10);
        b->Perform(CM_MOUSELEAVE, 0, 0);
        Main()->SetFocus();
    }
}

namespace {

std::vector<TPoint> captionOrigins;
void RecordCaptionOrigin(TPoint Origin) { captionOrigins.push_back(Origin); }

// The pixels of B's face (inset past its rounded corners) in Bitmap, where
// the face lies at (X, Y).
std::vector<TColor> FacePixels(const MemoryBitmap& Bitmap, TControl* B, int X, int Y) {
    std::vector<TColor> out;
    for (int y = 3; y < B->GetHeight() - 3; ++y)
        for (int x = 3; x < B->GetWidth() - 3; ++x) out.push_back(Bitmap.Pixel(X + x, Y + y));
    return out;
}

}  // namespace

// Text is laid out where it lies on the device, and GDI+ does not lay it out
// alike at every device position: a face's caption is drawn on a context
// whose origin is the device's, inside its parent's PaintTo (which paints
// the button in place) as alone, cached or not, on either text path, and
// for a face the cache never keeps (a glyph bitmap, a handler drawing over
// it).
TEST_F(GlowTest, CaptionsAreDrawnAtTheDevicesOriginInsideTheParent) {
    GlowSpeed = 0;
    for (TAntiAlias aa : {aaClearType, aaNone}) {
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(testing::Message() << "antialias " << aa << ", kind " << kind);
            auto* b = ButtonOnRamp<TCacheProbeButton>(150, 70, 110, 50);
            b->SetAntiAlias(aa);
            b->SetCaption(L"Long\\ncaption wraps here");
            b->RedGlyph = kind == 1;
            if (kind == 2) b->OnDrawButton = TGlowButtonDrawEvent(&overDrawer, &TOverDrawer::Draw);
            for (bool cached : {false, true}) {
                b->ForgetLooks();
                captionOrigins.clear();
                {
                    TGlowCaptionOriginStandIn probe(RecordCaptionOrigin);
                    RenderFaces(b->GetParent(), cached);
                }
                EXPECT_FALSE(captionOrigins.empty());
                for (TPoint o : captionOrigins) EXPECT_TRUE(o.X == 0 && o.Y == 0) << o.X << "," << o.Y;
            }
        }
    }
}

// A face has the same pixels wherever its parent lays it: with wrapped
// captions, a line break mark, notes and a glyph bitmap (a face painted
// straight every time), at every offset from 0 to 40 inside the parent.
TEST_F(GlowTest, FacesHaveTheSamePixelsAtEveryOffsetInTheParent) {
    GlowSpeed = 0;
    struct Case {
        const wchar_t* Caption;
        TButtonLayout Layout;
        bool Notes, Glyph;
    };
    const Case cases[] = {
        {L"Long\\ncaption wraps here", blGlyphLeft, false, false},
        {L"Long caption wraps here", blGlyphTop, false, true},
        {L"Caption with notes", blGlyphLeftAdjusted, true, true},
    };
    for (const Case& c : cases) {
        auto* b = ButtonOnRamp<TCacheProbeButton>(170, 110, 110, 50);
        b->SetCaption(c.Caption);
        b->SetLayout(c.Layout);
        if (c.Notes) b->GetNotes()->Add(L"a note that wraps too");
        b->RedGlyph = c.Glyph;
        b->SetBounds(0, 0, 110, 50);
        const std::vector<TColor> atZero = FacePixels(*RenderFaces(b->GetParent(), false), b, 0, 0);
        for (int offset = 1; offset <= 40; ++offset) {
            SCOPED_TRACE(testing::Message() << c.Caption << " at " << offset);
            b->SetBounds(offset, (offset * 7) % 41 + offset / 2 % 2, 110, 50);
            auto inParent = RenderFaces(b->GetParent(), false);
            EXPECT_TRUE(FacePixels(*inParent, b, b->GetLeft(), b->GetTop()) == atZero);
        }
    }
}

// A line break mark breaks the caption where a line feed does, and GDI+
// draws no missing character for the carriage return that follows it: the
// face and its measure are those of the caption with a line feed there.
TEST_F(GlowTest, ALineBreakMarkShowsNoReturnCharacter) {
    GlowSpeed = 0;
    for (TButtonLayout layout : {blGlyphLeft, blGlyphTopAdjusted}) {
        SCOPED_TRACE(layout);
        TAdvGlowButton* b = NewButton(10, 10, 120, 50);
        b->SetLayout(layout);
        b->SetCaption(L"Long\\ncaption wraps here");
        int markW = 0, markH = 0;
        b->GetButtonSize(bsLarge, markW, markH);
        auto marked = RenderFaces(b, false);
        b->SetCaption(L"Long\ncaption wraps here");
        int feedW = 0, feedH = 0;
        b->GetButtonSize(bsLarge, feedW, feedH);
        auto fed = RenderFaces(b, false);
        EXPECT_EQ(DifferingPixels(*marked, *fed), 0);
        EXPECT_EQ(markW, feedW);
        EXPECT_EQ(markH, feedH);
    }
}

// A change of anything the face shows, after the face was kept, paints the
// new look, as the straight painter paints it.
TEST_F(GlowTest, ChangesAfterACachedPaintPaintTheNewLook) {
    GlowSpeed = 0;
    struct Change {
        const char* Name;
        void (*Apply)(TAdvGlowButton* B, TImageList* Images);
    };
    const Change changes[] = {
        {"caption", [](TAdvGlowButton* B, TImageList*) { B->SetCaption(L"Stop"); }},
        {"font colour", [](TAdvGlowButton* B, TImageList*) { B->GetFont()->SetColor(clRed); }},
        {"font size", [](TAdvGlowButton* B, TImageList*) { B->GetFont()->SetSize(12); }},
        {"font name",
         [](TAdvGlowButton* B, TImageList*) {
             B->GetAppearance()->SetSystemFont(false);
             B->GetFont()->SetName(L"Liberation Mono");
         }},
        {"font style", [](TAdvGlowButton* B, TImageList*) { B->GetFont()->SetStyle(TFontStyles{fsItalic}); }},
        {"face colour", [](TAdvGlowButton* B, TImageList*) { B->GetAppearance()->SetColor(clYellow); }},
        {"border colour", [](TAdvGlowButton* B, TImageList*) { B->GetAppearance()->SetBorderColor(clRed); }},
        {"gradient", [](TAdvGlowButton* B, TImageList*) { B->GetAppearance()->SetGradientMirror(ggRadial); }},
        {"size", [](TAdvGlowButton* B, TImageList*) { B->SetBounds(13, 7, 90, 44); }},
        {"position", [](TAdvGlowButton* B, TImageList*) { B->SetPosition(bpLeft); }},
        {"rounding", [](TAdvGlowButton* B, TImageList*) { B->SetRounded(false); }},
        {"layout", [](TAdvGlowButton* B, TImageList*) { B->SetLayout(blGlyphTop); }},
        {"image index", [](TAdvGlowButton* B, TImageList*) { B->SetImageIndex(1); }},
        {"an image of the list",
         [](TAdvGlowButton*, TImageList* Images) {
             Images->Delete(0);
             AddSolidImage(Images, clBlue);
         }},
        {"enabled", [](TAdvGlowButton* B, TImageList*) { B->SetEnabled(false); }},
        {"notes", [](TAdvGlowButton* B, TImageList*) { B->GetNotes()->Add(L"a note"); }},
        {"spacing", [](TAdvGlowButton* B, TImageList*) { B->SetSpacing(6); }},
        {"caption shown", [](TAdvGlowButton* B, TImageList*) { B->SetShowCaption(false); }},
        {"style", [](TAdvGlowButton* B, TImageList*) { B->SetComponentStyle(tsOffice2010Black); }},
        {"picture",
         [](TAdvGlowButton* B, TImageList*) {
             B->SetImages(nullptr);
             SetRedPicture(B);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        TImageList* images = SolidImages(clLime);
        AddSolidImage(images, clAqua);
        auto* b = new TCacheProbeButton(nullptr);
        Keep(b);
        b->SetParent(Main());
        b->SetBounds(13, 7, 110, 50);
        b->SetCaption(L"Run");
        b->GetFont()->SetColor(clBlack);
        b->SetImages(images);
        b->SetImageIndex(0);
        RenderFaces(b, true);
        auto before = RenderFaces(b, true);
        ASSERT_EQ(b->CachedLooks(), 1);
        c.Apply(b, images);
        PumpPending();
        auto cached = RenderFaces(b, true);
        auto straight = RenderFaces(b, false);
        EXPECT_EQ(DifferingPixels(*cached, *straight), 0);
        EXPECT_GT(DifferingPixels(*before, *straight), 0) << "the change shows";
    }
}

namespace {

// A 16 x 16 bitmap file of a square of one colour on white (the colour a
// bitmap picture leaves out, from its bottom-left pixel).
void LoadSolidPicture(TGDIPPicture* Picture, TColor Color, bool AsFormData) {
    TBitmap bmp;
    bmp.SetSize(16, 16);
    bmp.GetCanvas()->GetBrush()->SetColor(Color);
    bmp.GetCanvas()->FillRect(TRect(2, 2, 14, 14));
    TMemoryStream bytes;
    bmp.SaveToStream(&bytes);
    bytes.SetPosition(0);
    if (AsFormData)
        Picture->ReadData(&bytes);  // tells no one, as when a form is read
    else
        Picture->LoadFromStream(&bytes);
}

}  // namespace

// The face cache keys a picture and an image list by their change counts, not
// by their bytes: a change inside them, which the button is not told of,
// paints the new look, while an unchanged face keeps its one kept look.
TEST_F(GlowTest, ChangesInsideAPictureOrAnImageListPaintTheNewLook) {
    GlowSpeed = 0;
    struct Case {
        const char* Name;
        bool Picture;  // else an image of the action's list
        void (*Change)(TAdvGlowButton* B, TImageList* ActionImages);
    };
    const Case cases[] = {
        {"a picture loaded anew", true,
         [](TAdvGlowButton* B, TImageList*) { LoadSolidPicture(B->GetPicture(), clBlue, false); }},
        {"a picture's bytes read as from a form", true,
         [](TAdvGlowButton* B, TImageList*) { LoadSolidPicture(B->GetPicture(), clBlue, true); }},
        {"an image of the action's list", false,
         [](TAdvGlowButton*, TImageList* Images) {
             Images->Delete(0);
             AddSolidImage(Images, clBlue);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = new TCacheProbeButton(nullptr);
        Keep(b);
        b->SetParent(Main());
        b->SetBounds(13, 7, 110, 50);
        b->SetCaption(L"Run");
        b->GetFont()->SetColor(clBlack);
        TImageList* images = SolidImages(clLime);
        if (c.Picture) {
            LoadSolidPicture(b->GetPicture(), clRed, false);
        } else {
            // The list reaches the face through the action, not through a
            // list the button is linked to.
            auto* list = new TActionList(nullptr);
            Keep(list);
            list->SetImages(images);
            auto* action = new TAction(nullptr);
            Keep(action);
            action->SetActionList(list);
            action->SetImageIndex(0);
            b->SetAction(action);
        }
        RenderFaces(b, true);
        auto before = RenderFaces(b, true);
        RenderFaces(b, true);
        ASSERT_EQ(b->CachedLooks(), 1) << "an unchanged face keeps its key";
        c.Change(b, images);
        auto cached = RenderFaces(b, true);
        auto straight = RenderFaces(b, false);
        EXPECT_EQ(DifferingPixels(*cached, *straight), 0);
        EXPECT_GT(DifferingPixels(*before, *straight), 0) << "the change shows";
        b->SetAction(nullptr);
    }
}

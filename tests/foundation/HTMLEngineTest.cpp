// The HTML-formatted text engine drawn, measured and hit-tested on memory
// bitmaps: extents, colours of runs, anchors and their hit rectangles, list
// bullets, images from image lists, the picture container and the cache,
// body backgrounds, and the helpers that read colours and numbers.
#include "HTMLEngine.h"
#include "ImgList.h"
#include "PictureContainer.h"
#include "PictureTestImages.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

using testsupport::MemoryBitmap;
using testsupport::TempDir;

namespace {

// One call of the engine with the arguments a control would pass; the
// outputs land in the members.
struct Html {
    TCustomImageList* Images = nullptr;
    int32_t MouseX = -1, MouseY = -1, FocusIndex = -1, HoverIndex = -1, ShadowOffset = 2;
    bool HitTestOnly = false, MeasureOnly = false, KeepColors = false, BlinkVisible = true, HoverOnly = false;
    bool WordWrap = true, Printing = false;
    double PrintScale = 1.0;
    TColor URLColor = clBlue, HoverColor = clNone, HoverFontColor = clNone, ShadowColor = clGray;
    THTMLPictureCache* Cache = nullptr;
    TPictureContainer* Container = nullptr;
    TColor FontColor = clBlack;
    TColor Background = clWhite;
    TBiDiMode BiDiMode = bdLeftToRight;

    String HitAnchor, PlainText, FocusedAnchor;
    int32_t ExtentX = -1, ExtentY = -1, LinkCount = -1, HitLinkIndex = -2;
    TRect HitLinkRect{-1, -1, -1, -1};

    bool Run(HDC Dc, const String& Text, const TRect& R) {
        TCanvas canvas;
        canvas.SetHandle(Dc);
        Prepare(canvas);
        bool result = DrawHtmlText(&canvas, Text, R, Images, MouseX, MouseY, FocusIndex, HoverIndex, ShadowOffset,
                                   HitTestOnly, MeasureOnly, Printing, KeepColors, BlinkVisible, HoverOnly,
                                   WordWrap, PrintScale, URLColor, HoverColor, HoverFontColor, ShadowColor, HitAnchor, PlainText,
                                   FocusedAnchor, ExtentX, ExtentY, LinkCount, HitLinkIndex, HitLinkRect, Cache,
                                   Container, 0, BiDiMode);
        canvas.SetHandle(nullptr);
        return result;
    }

    void Prepare(TCanvas& Canvas) const {
        Canvas.GetFont()->SetName(L"Tahoma");
        Canvas.GetFont()->SetSize(12);
        Canvas.GetFont()->SetColor(FontColor);
        Canvas.GetBrush()->SetColor(Background);
    }

    // Width and height of plain text in the font the engine starts with.
    TSize Extent(const String& Text, TFontStyles Style = {}) const {
        MemoryBitmap bmp(4, 4);
        TCanvas canvas;
        canvas.SetHandle(bmp.DC());
        Prepare(canvas);
        canvas.GetFont()->SetStyle(Style);
        TSize s = canvas.TextExtent(Text);
        canvas.SetHandle(nullptr);
        return s;
    }
};

// The box around every pixel of Within for which Take holds; empty when none.
template <class F>
TRect BoundsWhere(const MemoryBitmap& Bmp, const TRect& Within, F Take) {
    TRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int y = std::max(0, Within.Top); y < std::min(Bmp.Height(), Within.Bottom); ++y)
        for (int x = std::max(0, Within.Left); x < std::min(Bmp.Width(), Within.Right); ++x)
            if (Take(Bmp.Pixel(x, y))) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    if (box.Left == INT32_MAX) return TRect();
    return box;
}

// The box around every pixel that differs from Background; empty when none.
TRect InkBounds(const MemoryBitmap& Bmp, TColor Background, const TRect& Within) {
    return BoundsWhere(Bmp, Within, [Background](TColor c) { return c != Background; });
}

// The box around every pixel of exactly Color; empty when none.
TRect ColourBounds(const MemoryBitmap& Bmp, TColor Color) {
    return BoundsWhere(Bmp, TRect(0, 0, Bmp.Width(), Bmp.Height()), [Color](TColor c) { return c == Color; });
}

TRect InkBounds(const MemoryBitmap& Bmp, TColor Background) {
    return InkBounds(Bmp, Background, TRect(0, 0, Bmp.Width(), Bmp.Height()));
}

TBitmap* SolidBitmap(int W, int H, TColor Color) {
    auto* b = new TBitmap(W, H);
    b->GetCanvas()->GetBrush()->SetColor(Color);
    b->GetCanvas()->FillRect(TRect(0, 0, W, H));
    return b;
}

void LoadPicture(THTMLPicture* P, const AnsiString& Bytes) {
    pictest::BytesStream in(Bytes);
    P->LoadFromStream(&in);
}

// ---------------------------------------------------------------------------

TEST(HTMLEngine, EmptyTextDrawsNothingAndMeasuresOneLine) {
    MemoryBitmap bmp(100, 40);
    Html h;
    EXPECT_FALSE(h.Run(bmp.DC(), L"", TRect(0, 0, 100, 40)));
    EXPECT_EQ(h.ExtentX, 0);
    EXPECT_EQ(h.ExtentY, h.Extent(L"gh").cy);
    EXPECT_EQ(h.LinkCount, 0);
    EXPECT_EQ(h.HitLinkIndex, -1);
    EXPECT_EQ(InkBounds(bmp, clWhite), TRect());
}

TEST(HTMLEngine, ExtentsOfPlainBoldAndBrokenLines) {
    MemoryBitmap bmp(400, 200);
    Html h;
    const int32_t lineH = h.Extent(L"gh").cy;
    h.Run(bmp.DC(), L"Hello world", TRect(0, 0, 400, 200));
    EXPECT_EQ(h.ExtentX, h.Extent(L"Hello world").cx + 2);
    EXPECT_EQ(h.ExtentY, lineH);
    // The drawn text lies inside the measured box, from the left edge.
    TRect ink = InkBounds(bmp, clWhite);
    EXPECT_LE(ink.Left, 2);
    EXPECT_LE(ink.Right, h.ExtentX);
    EXPECT_LE(ink.Bottom, lineH);

    Html b;
    b.MeasureOnly = true;
    b.Run(bmp.DC(), L"<B>Hello</B> world", TRect(0, 0, 400, 200));
    EXPECT_EQ(b.ExtentX, b.Extent(L"Hello", {fsBold}).cx + b.Extent(L" world").cx + 2);

    Html br;
    br.MeasureOnly = true;
    br.Run(bmp.DC(), L"a<BR>bb<BR>c", TRect(0, 0, 400, 200));
    EXPECT_EQ(br.ExtentY, 3 * lineH);
    EXPECT_EQ(br.PlainText, L"a\rbb\rc");
    EXPECT_EQ(br.ExtentX, br.Extent(L"bb").cx + 2);

    // A carriage return in the text is a line break too.
    Html cr;
    cr.MeasureOnly = true;
    cr.Run(bmp.DC(), L"a\r\nb", TRect(0, 0, 400, 200));
    EXPECT_EQ(cr.ExtentY, 2 * lineH);

    // The remaining text is trimmed at the start of every line: blanks at
    // the end go with the first trim, blanks between two breaks leave the
    // second break a line of its own.
    struct Case {
        const wchar_t* text;
        int lines;
    } cases[] = {{L"a<BR> ", 1}, {L"a<BR>\t ", 1}, {L"a<BR>", 1}, {L" a ", 1}, {L"a<BR> <BR> ", 2},
                 {L"a<BR> <BR> b", 3}, {L"  ", 1}};
    for (const Case& c : cases) {
        Html t;
        t.MeasureOnly = true;
        t.Run(bmp.DC(), c.text, TRect(0, 0, 400, 200));
        EXPECT_EQ(t.ExtentY, c.lines * lineH) << StringToAnsi(c.text);
    }
}

TEST(HTMLEngine, WordWrapBreaksAtBlanksAndCutsAtTheBottom) {
    MemoryBitmap bmp(400, 200);
    Html h;
    const int32_t lineH = h.Extent(L"gh").cy;
    const int32_t width = h.Extent(L"abcd abcd ").cx + 1;  // room for two words only
    h.MeasureOnly = true;
    h.Run(bmp.DC(), L"abcd abcd abcd abcd", TRect(0, 0, width, 10));
    EXPECT_EQ(h.ExtentY, 2 * lineH);
    EXPECT_EQ(h.ExtentX, h.Extent(L"abcd abcd").cx + 2);  // trailing blank not counted
    EXPECT_EQ(h.PlainText, L"abcd abcd abcd abcd");

    // Drawing stops once the next line would not fit.
    Html d;
    d.Run(bmp.DC(), L"abcd abcd abcd abcd", TRect(0, 0, width, lineH + lineH / 2));
    EXPECT_EQ(d.ExtentY, lineH);
    EXPECT_EQ(InkBounds(bmp, clWhite, TRect(0, lineH, 400, 200)), TRect());

    // A word wider than the rectangle stands alone on its line.
    Html w;
    w.MeasureOnly = true;
    w.Run(bmp.DC(), L"a extraordinarily b", TRect(0, 0, w.Extent(L"extra").cx, 10));
    EXPECT_EQ(w.ExtentY, 3 * lineH);
    EXPECT_EQ(w.ExtentX, w.Extent(L"extraordinarily").cx + 2);

    // Without word wrap only line-ending tags end lines.
    Html n;
    n.MeasureOnly = true;
    n.WordWrap = false;
    n.Run(bmp.DC(), L"abcd abcd abcd abcd", TRect(0, 0, width, 10));
    EXPECT_EQ(n.ExtentY, lineH);
}

TEST(HTMLEngine, ColoursOfRuns) {
    struct Case {
        const wchar_t* Markup;
        TColor Expected;
    } cases[] = {
        {L"<FONT color=\"clRed\">WWW</FONT>", clRed},
        {L"<FONT color=\"CLRED\">WWW</FONT>", clRed},
        {L"<FONT color=\"#FF0000\">WWW</FONT>", clRed},
        {L"<FONT color=\"#0000FF\">WWW</FONT>", clBlue},
        {L"<FONT color=\"clLime\">WWW</FONT>", clLime},
        {L"<FONT color=\"nosuchcolour\">WWW</FONT>", clBlack},
        {L"<A href=\"x\">WWW</A>", clBlue},  // anchors take URLColor
    };
    for (const Case& c : cases) {
        MemoryBitmap bmp(200, 40);
        Html h;
        h.FontColor = clGray;
        h.Run(bmp.DC(), String(L"<B>") + c.Markup + L"</B>", TRect(0, 0, 200, 40));
        EXPECT_GT(bmp.Count(c.Expected, TRect(0, 0, 200, 40)), 10) << c.Markup;
        EXPECT_EQ(bmp.Count(clGray, TRect(0, 0, 200, 40)), 0) << c.Markup;
    }

    // After the closing tag the text returns to the base colour.
    MemoryBitmap bmp(300, 40);
    Html h;
    h.FontColor = clGray;
    h.Run(bmp.DC(), L"<B><FONT color=\"clRed\">WWW</FONT>WWW</B>", TRect(0, 0, 300, 40));
    const int32_t split = h.Extent(L"WWW", {fsBold}).cx;
    EXPECT_GT(bmp.Count(clRed, TRect(0, 0, split, 40)), 10);
    EXPECT_EQ(bmp.Count(clGray, TRect(0, 0, split, 40)), 0);
    EXPECT_GT(bmp.Count(clGray, TRect(split, 0, 300, 40)), 10);
    EXPECT_EQ(bmp.Count(clRed, TRect(split, 0, 300, 40)), 0);

    // KeepColors: tags leave the colours alone.
    MemoryBitmap keep(200, 40);
    Html k;
    k.FontColor = clGray;
    k.KeepColors = true;
    k.Run(keep.DC(), L"<B><FONT color=\"clRed\">WWW</FONT></B>", TRect(0, 0, 200, 40));
    EXPECT_EQ(keep.Count(clRed, TRect(0, 0, 200, 40)), 0);
    EXPECT_GT(keep.Count(clGray, TRect(0, 0, 200, 40)), 10);
}

TEST(HTMLEngine, FontSizeAndBackgroundOfARun) {
    MemoryBitmap bmp(300, 60);
    Html h;
    Html quoted, unquoted;
    quoted.MeasureOnly = unquoted.MeasureOnly = true;
    quoted.Run(bmp.DC(), L"<FONT size=\"3\">gh</FONT>", TRect(0, 0, 300, 60));
    unquoted.Run(bmp.DC(), L"<FONT size=3>gh</FONT>", TRect(0, 0, 300, 60));
    EXPECT_EQ(quoted.ExtentY, h.Extent(L"gh").cy);  // 3 is 12 points, the base size here
    EXPECT_EQ(unquoted.ExtentY, quoted.ExtentY);
    Html big;
    big.MeasureOnly = true;
    big.Run(bmp.DC(), L"<FONT size=\"5\">gh</FONT>", TRect(0, 0, 300, 60));
    EXPECT_GT(big.ExtentY, quoted.ExtentY);

    // BGCOLOR paints behind the run only.
    h.Run(bmp.DC(), L"<FONT bgcolor=\"clYellow\">ab</FONT> cd", TRect(0, 0, 300, 60));
    const int32_t ab = h.Extent(L"ab").cx;
    EXPECT_GT(bmp.Count(clYellow, TRect(0, 0, ab, 60)), ab * 5);
    EXPECT_EQ(bmp.Count(clYellow, TRect(ab + 2, 0, 300, 60)), 0);
}

TEST(HTMLEngine, EntitiesShowCharactersAndNeverMakeTags) {
    MemoryBitmap bmp(300, 40);
    Html h;
    h.MeasureOnly = true;
    h.Run(bmp.DC(), L"&lt;B&gt;x&nbsp;&euro;&copy;", TRect(0, 0, 300, 40));
    EXPECT_EQ(h.PlainText, L"<B>x \u20AC\u00A9");
    EXPECT_EQ(h.ExtentX, h.Extent(L"<B>x \u20AC\u00A9").cx + 2);  // not bold

    // An ampersand entity shows one ampersand (DrawText's prefix doubled).
    Html a;
    a.MeasureOnly = true;
    a.Run(bmp.DC(), L"A&amp;B", TRect(0, 0, 300, 40));
    EXPECT_EQ(a.ExtentX, a.Extent(L"A&B").cx + 2);
}

TEST(HTMLEngine, TagsThatMoveHideOrMarkText) {
    MemoryBitmap bmp(400, 60);
    Html probe;
    const int32_t a = probe.Extent(L"a").cx;
    struct Case {
        const wchar_t* Markup;
        int32_t ExtentX;
        const wchar_t* Plain;
    } cases[] = {
        {L"<IND x=\"40\">a", 40 + a + 2, L"a"},
        {L"<OFS x=\"30\">a", 30 + a + 2, L"a"},
        {L"<Z>hidden</Z>a", a + 2, L"hiddena"},
        {L"a<X>a", 2 * a + 2, L"aa"},         // an unknown tag does nothing
        {L"a & a", probe.Extent(L"a & a").cx + 2, L"a & a"},  // ampersands as typed
    };
    for (const Case& c : cases) {
        Html h;
        h.MeasureOnly = true;
        h.Run(bmp.DC(), c.Markup, TRect(0, 0, 400, 60));
        EXPECT_EQ(h.ExtentX, c.ExtentX) << c.Markup;
        EXPECT_EQ(h.PlainText, c.Plain) << c.Markup;
    }

    // Blinking text in its hidden phase takes the background colour.
    Html blink;
    blink.BlinkVisible = false;
    blink.Run(bmp.DC(), L"<BL>WWW</BL>", TRect(0, 0, 400, 60));
    EXPECT_EQ(InkBounds(bmp, clWhite), TRect());
    // An offset moves the drawn text too.
    Html ofs;
    ofs.Run(bmp.DC(), L"<OFS x=\"30\">W", TRect(0, 0, 400, 60));
    EXPECT_GE(InkBounds(bmp, clWhite).Left, 30);
}

TEST(HTMLEngine, AnchorHitRectanglesAndResult) {
    MemoryBitmap bmp(400, 60);
    const String text = L"go to <A href=\"First\">first</A> or <A href=\"Second\">second</A>";
    Html probe;
    const int32_t lineH = probe.Extent(L"gh").cy;
    const int32_t x1 = probe.Extent(L"go to ").cx;
    const int32_t w1 = probe.Extent(L"first").cx;
    const int32_t x2 = x1 + w1 + probe.Extent(L" or ").cx;

    struct Case {
        int32_t X;
        bool Hit;
        const wchar_t* Anchor;
        int32_t Index;
    } cases[] = {
        {x1 + w1 / 2, true, L"First", 1},
        {x2 + 3, true, L"Second", 2},
        {x1 - 5, false, L"", -1},
    };
    for (const Case& c : cases) {
        Html h;
        h.HitTestOnly = true;
        h.MouseX = c.X;
        h.MouseY = lineH / 2;
        EXPECT_EQ(h.Run(bmp.DC(), text, TRect(0, 0, 400, 60)), c.Hit) << c.X;
        EXPECT_EQ(h.HitAnchor, c.Anchor) << c.X;
        EXPECT_EQ(h.HitLinkIndex, c.Index) << c.X;
        EXPECT_EQ(h.LinkCount, 2);
        if (c.Index == 1) {
            EXPECT_EQ(h.HitLinkRect, TRect(x1, 0, x1 + w1, lineH));
        }
    }
    // Below the line nothing is hit.
    Html below;
    below.HitTestOnly = true;
    below.MouseX = x1 + 2;
    below.MouseY = lineH + 5;
    EXPECT_FALSE(below.Run(bmp.DC(), text, TRect(0, 0, 400, 60)));
    EXPECT_EQ(InkBounds(bmp, clWhite), TRect());  // hit-testing draws nothing
}

TEST(HTMLEngine, HoveredAnchorTakesTheHoverColours) {
    MemoryBitmap bmp(400, 40);
    Html h;
    h.HoverOnly = true;
    h.HoverIndex = 2;
    h.HoverColor = clYellow;
    h.HoverFontColor = clRed;
    h.Run(bmp.DC(), L"<B><A href=\"a\">WW</A> <A href=\"b\">WW</A></B>", TRect(0, 0, 400, 40));
    const int32_t x2 = h.Extent(L"WW ", {fsBold}).cx;
    EXPECT_EQ(bmp.Count(clYellow, TRect(0, 0, x2 - 2, 40)), 0);
    EXPECT_GT(bmp.Count(clBlue, TRect(0, 0, x2 - 2, 40)), 10);
    EXPECT_GT(bmp.Count(clYellow, TRect(x2, 0, 400, 40)), 20);
    EXPECT_GT(bmp.Count(clRed, TRect(x2, 0, 400, 40)), 10);
}

TEST(HTMLEngine, FocusedAnchorIsNamedAndFramed) {
    MemoryBitmap bmp(300, 40);
    Html h;
    h.FocusIndex = 1;
    h.Run(bmp.DC(), L"<A href=\"a\">one</A> <A href=\"b\">two</A>", TRect(0, 0, 300, 40));
    EXPECT_EQ(h.FocusedAnchor, L"b");
    // The dotted focus frame lies around the second anchor only.
    const int32_t x2 = h.Extent(L"one ").cx;
    TRect ink = InkBounds(bmp, clWhite, TRect(x2 - 2, 0, 300, 40));
    EXPECT_EQ(ink.Left, x2 - 1);
}

TEST(HTMLEngine, SubAndSuperscriptShiftTheirRuns) {
    MemoryBitmap bmp(300, 60);
    Html h;
    h.Run(bmp.DC(), L"<B>H<SUP>II</SUP>H<SUB>II</SUB></B>", TRect(0, 0, 300, 60));
    const int32_t wH = h.Extent(L"H", {fsBold}).cx, wI = h.Extent(L"II", {fsBold}).cx;
    TRect base = InkBounds(bmp, clWhite, TRect(0, 0, wH, 60));
    TRect sup = InkBounds(bmp, clWhite, TRect(wH + 1, 0, wH + wI - 1, 60));
    TRect sub = InkBounds(bmp, clWhite, TRect(2 * wH + wI + 1, 0, 2 * wH + 2 * wI - 1, 60));
    EXPECT_LT(sup.Top, base.Top);
    EXPECT_GT(sub.Bottom, base.Bottom);
    const int32_t lineH = h.Extent(L"gh").cy;
    EXPECT_EQ(h.ExtentY, lineH + 2 * (lineH / 4));
}

TEST(HTMLEngine, ShadowIsDrawnOffsetInItsColour) {
    MemoryBitmap bmp(200, 40);
    Html h;
    h.ShadowColor = clRed;
    h.ShadowOffset = 3;
    h.Run(bmp.DC(), L"<B><SHAD>WW</SHAD></B>", TRect(0, 0, 200, 40));
    TRect red = InkBounds(bmp, clWhite);
    EXPECT_GT(bmp.Count(clRed, TRect(0, 0, 200, 40)), 5);
    EXPECT_GT(bmp.Count(clBlack, TRect(0, 0, 200, 40)), 5);
    EXPECT_GE(red.Right, h.Extent(L"WW", {fsBold}).cx);
}

TEST(HTMLEngine, ListsIndentAndDrawBulletsInTheTextColour) {
    MemoryBitmap bmp(300, 80);
    Html h;
    h.FontColor = clGreen;
    h.Run(bmp.DC(), L"<UL><LI type=\"square\">x<LI type=\"circle\" color=\"clRed\">y</UL>", TRect(0, 0, 300, 80));
    const int32_t lineH = h.Extent(L"gh").cy;
    // The second list item on the line starts a line of its own.
    EXPECT_EQ(h.ExtentY, 3 * lineH);  // the list tag ends its line first
    // Square without a colour of its own: the font colour, 8 x 8 at the level's indent.
    EXPECT_EQ(bmp.Count(clGreen, TRect(0, lineH + 2, 8, lineH + 10)), 64);
    EXPECT_EQ(bmp.Pixel(4, 2 * lineH + 6), clRed);
    // The text follows the bullet at 12 pixels.
    TRect x = InkBounds(bmp, clWhite, TRect(9, lineH, 300, 2 * lineH));
    EXPECT_EQ(x.Left >= 12 && x.Left <= 14, true) << x.Left;

    // A closing list tag at level 0 ends underlining.
    Html u;
    u.MeasureOnly = true;
    u.Run(bmp.DC(), L"<U>a</UL>b", TRect(0, 0, 300, 80));
    EXPECT_EQ(u.ExtentX, u.Extent(L"a", {fsUnderline}).cx + u.Extent(L"b").cx + 2);
}

TEST(HTMLEngine, ClosingTagsWithoutOpeningTagsChangeNothingTheyDidNotMake) {
    MemoryBitmap bmp(200, 40);
    // The context's own font, which the canvas puts back when it lets go.
    HFONT own = CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ original = SelectObject(bmp.DC(), own);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    Html h;
    h.Prepare(canvas);
    String a, p, f;
    int32_t ex, ey, lc, hi;
    TRect hr;
    DrawHtmlText(&canvas, L"</R></F></H>abc</P>", TRect(0, 0, 200, 40), nullptr, -1, -1, -1, -1, 1, false, false,
                 false, false, true, false, true, 1.0, clBlue, clNone, clNone, clGray, a, p, f, ex, ey, lc, hi, hr,
                 nullptr, nullptr, 0);
    EXPECT_EQ(GetObjectType(GetCurrentObject(canvas.GetHandle(), OBJ_FONT)), DWORD(OBJ_FONT));
    // The text keeps its colour: no closing tag gave back a colour it never took.
    EXPECT_GT(bmp.Count(clBlack, TRect(0, 0, 200, 40)), 5);
    canvas.SetHandle(nullptr);
    EXPECT_EQ(GetCurrentObject(bmp.DC(), OBJ_FONT), own);
    EXPECT_EQ(GetObjectType(own), DWORD(OBJ_FONT));
    SelectObject(bmp.DC(), original);
    DeleteObject(own);

    // A rotation that is opened and closed gives its font back.
    MemoryBitmap rot(200, 200);
    Html r;
    r.Run(rot.DC(), L"<ROT a=\"90\">abc</ROT>def", TRect(0, 0, 200, 200));
    EXPECT_GT(rot.Count(clBlack, TRect(0, 0, 200, 200)), 5);
}

TEST(HTMLEngine, ImagesFromTheImageListLandAtThePen) {
    TImageList images(16, 16);
    std::unique_ptr<TBitmap> red(SolidBitmap(16, 16, clRed));
    images.Add(red.get(), nullptr);
    MemoryBitmap bmp(300, 60);
    Html h;
    h.Images = &images;
    h.Run(bmp.DC(), L"ab<IMG src=\"idx:0\">cd", TRect(0, 0, 300, 60));
    const int32_t x = h.Extent(L"ab").cx;
    EXPECT_EQ(InkBounds(bmp, clWhite, TRect(0, 0, 300, 60)).Bottom <= 60, true);
    EXPECT_EQ(bmp.Count(clRed, TRect(0, 0, 300, 60)), 256);
    EXPECT_EQ(bmp.Count(clRed, TRect(x, 0, x + 16, 16)), 256);
    EXPECT_EQ(h.ExtentX, x + 16 + h.Extent(L"cd").cx + 2);
    EXPECT_EQ(h.ExtentY, std::max<int32_t>(16, h.Extent(L"gh").cy));

    // An index equal to the count draws nothing and takes no room.
    MemoryBitmap none(300, 60);
    Html n;
    n.Images = &images;
    n.Run(none.DC(), L"ab<IMG src=\"idx:1\">cd", TRect(0, 0, 300, 60));
    EXPECT_EQ(none.Count(clRed, TRect(0, 0, 300, 60)), 0);
    EXPECT_EQ(n.ExtentX, n.Extent(L"abcd").cx + 2);

    // Printing stretches image-list images by the print scale.
    MemoryBitmap print(300, 60);
    Html p;
    p.Images = &images;
    p.Printing = true;
    p.PrintScale = 2.0;
    p.Run(print.DC(), L"<IMG src=\"idx:0\">", TRect(0, 0, 300, 60));
    EXPECT_EQ(print.Count(clRed, TRect(0, 0, 300, 60)), 32 * 32);

    // A shell icon takes the room of the system's small icons.
    MemoryBitmap icon(300, 60);
    Html i;
    i.MeasureOnly = true;
    i.Run(icon.DC(), L"<IMG src=\"ssys:notes.txt\">", TRect(0, 0, 300, 60));
    EXPECT_EQ(i.ExtentX, GetSystemMetrics(SM_CXSMICON) + 2);

    // An image inside an anchor is hit in its box.
    Html hit;
    hit.Images = &images;
    hit.HitTestOnly = true;
    hit.MouseX = x + 8;
    hit.MouseY = 8;
    EXPECT_TRUE(hit.Run(none.DC(), L"ab<A href=\"pic\"><IMG src=\"idx:0\"></A>", TRect(0, 0, 300, 60)));
    EXPECT_EQ(hit.HitAnchor, L"pic");
}

TEST(HTMLEngine, ImageAlignmentMovesTheTextOfItsLine) {
    TImageList images(40, 40);
    std::unique_ptr<TBitmap> red(SolidBitmap(40, 40, clRed));
    images.Add(red.get(), nullptr);
    Html probe;
    const int32_t gh = probe.Extent(L"gh").cy;
    ASSERT_LT(gh, 40);
    struct Case {
        const wchar_t* Markup;
        int32_t TextBottomMin, TextBottomMax, ExtentY;
    } cases[] = {
        {L"<B>WW</B><IMG src=\"idx:0\">", 40 - 4, 40, 40},                         // on the line's bottom
        {L"<B>WW</B><IMG src=\"idx:0\" align=\"top\">", gh - 4, gh, 40},           // at the top
        {L"<B>WW</B><IMG src=\"idx:0\" align=\"middle\">", gh + (40 - gh) / 2 - 4, gh + (40 - gh) / 2, 40},
        {L"<B>WW</B><IMG src=\"idx:0\" wrap>", gh - 4, gh, gh},                     // the line keeps its height
    };
    for (const Case& c : cases) {
        MemoryBitmap bmp(300, 100);
        Html h;
        h.Images = &images;
        h.Run(bmp.DC(), c.Markup, TRect(0, 0, 300, 100));
        const int32_t textW = h.Extent(L"WW", {fsBold}).cx;
        TRect text = InkBounds(bmp, clWhite, TRect(0, 0, textW, 100));
        EXPECT_GE(text.Bottom, c.TextBottomMin) << c.Markup;
        EXPECT_LE(text.Bottom, c.TextBottomMax) << c.Markup;
        EXPECT_EQ(h.ExtentY, c.ExtentY) << c.Markup;
        EXPECT_EQ(bmp.Pixel(textW + 20, 20), clRed) << c.Markup;  // the image itself at the line top
    }
}

TEST(HTMLEngine, PicturesFromTheContainerKeepTheirAspect) {
    TPictureContainer container(nullptr);
    TPictureItem* item = container.GetItems()->Add();
    item->SetName(L"Logo");
    LoadPicture(item->GetPicture(), pictest::BmpBytes(20, 10, clBlue, clBlue));
    ASSERT_FALSE(item->GetPicture()->Empty());

    struct Case {
        const wchar_t* Markup;
        int32_t W, H;
    } cases[] = {
        {L"<IMG src=\"logo\">", 20, 10},
        {L"<IMG src=\"Logo\" width=\"40\">", 40, 20},
        {L"<IMG src=\"Logo\" height=\"5\">", 10, 5},
        {L"<IMG src=\"Logo\" width=\"8\" height=\"30\">", 8, 30},
        {L"<IMG src=\"missing\">", 0, 0},
    };
    for (const Case& c : cases) {
        MemoryBitmap bmp(200, 100);
        Html h;
        h.Container = &container;
        h.Run(bmp.DC(), String(L"x") + c.Markup, TRect(0, 0, 200, 100));
        const int32_t x = h.Extent(L"x").cx;
        // The system's stretching of OLE pictures may shift or lose an edge
        // row; the columns hold exactly.
        EXPECT_GE(bmp.Count(clBlue, TRect(0, 0, 200, 100)), c.W * (c.H - 3)) << c.Markup;
        EXPECT_EQ(bmp.Count(clBlue, TRect(0, c.H + 1, 200, 100)) + bmp.Count(clBlue, TRect(x + c.W, 0, 200, 100)),
                  0)
            << c.Markup;
        if (c.W) {
            TRect ink = InkBounds(bmp, clWhite, TRect(x, 0, 200, 100));
            EXPECT_EQ(ink.Left, x) << c.Markup;
            EXPECT_EQ(ink.Right, x + c.W) << c.Markup;
        }
        EXPECT_EQ(h.ExtentX, x + c.W + 2) << c.Markup;
    }
}

TEST(HTMLEngine, PicturesByAddressLoadOnceIntoTheCache) {
    TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"Dot.bmp"), pictest::BmpBytes(6, 6, clRed, clRed));
    THTMLPictureCache cache;
    const String url = L"file://" + dir.File(L"Dot.bmp");
    for (int round = 0; round < 2; ++round) {
        MemoryBitmap bmp(100, 40);
        Html h;
        h.Cache = &cache;
        h.Run(bmp.DC(), L"<IMG src=\"" + url + L"\">", TRect(0, 0, 100, 40));
        EXPECT_EQ(bmp.Count(clRed, TRect(0, 0, 100, 40)), 36);
        EXPECT_EQ(cache.Count(), 1);
    }
    EXPECT_EQ(cache.GetPicture(0)->GetID(), url);
}

TEST(HTMLEngine, BodyBackgroundsColourTileAndKeepTheAddressCase) {
    // A plain body colour fills the whole rectangle.
    MemoryBitmap plain(60, 40);
    Html c;
    c.Run(plain.DC(), L"<BODY bgcolor=\"clYellow\"></BODY>", TRect(0, 0, 60, 40));
    EXPECT_EQ(plain.Count(clYellow, TRect(0, 0, 60, 40)), 60 * 40);

    // A gradient runs from the first colour to the second.
    MemoryBitmap grad(64, 20);
    Html g;
    g.Run(grad.DC(), L"<BODY bgcolor=\"clBlack\" bgcolorto=\"clWhite\"></BODY>", TRect(0, 0, 64, 20));
    EXPECT_EQ(grad.Pixel(0, 10), clBlack);
    EXPECT_GT(GetRValue(grad.Pixel(62, 10)), 240);
    EXPECT_LT(GetRValue(grad.Pixel(20, 10)), GetRValue(grad.Pixel(40, 10)));

    // A picture smaller than the rectangle is tiled and cut at its edges;
    // its address keeps its letter case.
    TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"Tile.bmp"), pictest::BmpBytes(8, 8, clBlue, clRed));
    THTMLPictureCache cache;
    const String url = L"file://" + dir.File(L"Tile.bmp");
    MemoryBitmap tiled(20, 12);
    Html t;
    t.Cache = &cache;
    t.Run(tiled.DC(), L"<BODY background=\"" + url + L"\">x</BODY>", TRect(0, 0, 20, 12));
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.GetPicture(0)->GetID(), url);
    for (int x0 : {0, 8, 16})
        for (int y0 : {0, 8}) EXPECT_EQ(tiled.Pixel(x0 + 1, y0 + 1), clRed) << x0 << "," << y0;
    EXPECT_EQ(tiled.Pixel(6, 6), clBlue);
}

TEST(HTMLEngine, ParagraphAlignmentAndBackground) {
    MemoryBitmap bmp(300, 40);
    Html h;
    h.Run(bmp.DC(), L"<P align=\"right\">WW</P>", TRect(0, 0, 300, 40));
    TRect ink = InkBounds(bmp, clWhite);
    EXPECT_GE(ink.Left, 300 - h.Extent(L"WW").cx - 1);

    MemoryBitmap centre(300, 40);
    Html m;
    m.Run(centre.DC(), L"<P align=\"center\">WW</P>", TRect(0, 0, 300, 40));
    TRect mid = InkBounds(centre, clWhite);
    EXPECT_NEAR((mid.Left + mid.Right) / 2, 150, 3);

    MemoryBitmap back(300, 40);
    Html b;
    b.Run(back.DC(), L"<P bgcolor=\"clAqua\">ab</P>", TRect(0, 0, 300, 40));
    EXPECT_EQ(back.Pixel(290, 2), clAqua);
    EXPECT_EQ(back.Pixel(290, 38), clWhite);
}

TEST(HTMLEngine, RuleErrorMarkAndHighlight) {
    MemoryBitmap bmp(200, 60);
    Html h;
    const int32_t lineH = h.Extent(L"gh").cy;
    h.Run(bmp.DC(), L"ab<HR color=\"clRed\">cd", TRect(0, 0, 200, 60));
    EXPECT_EQ(bmp.Count(clRed, TRect(0, lineH + 1, 200, lineH + 2)), 200);

    MemoryBitmap err(200, 60);
    Html e;
    e.Run(err.DC(), L"<E>abc</E>", TRect(0, 0, 200, 60));
    EXPECT_GT(err.Count(clRed, TRect(0, lineH - 2, 200, lineH + 2)), 4);

    MemoryBitmap hi(200, 60);
    Html l;
    l.Run(hi.DC(), L"<HI>abc</HI>", TRect(0, 0, 200, 60));
    EXPECT_GT(hi.Count(ColorToRGB(clHighlight), TRect(0, 0, 200, 60)), 20);
}

TEST(HTMLEngineHelpers, ColoursNumbersAndTexts) {
    EXPECT_EQ(ColorFromName(L""), clNone);
    EXPECT_EQ(ColorFromName(L"#FF8000"), RGBColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(ColorFromName(L"clBtnFace"), SysColor(15));
    EXPECT_EQ(ColorFromName(L"CLINFOBK"), SysColor(24));
    EXPECT_EQ(ColorFromName(L"purple"), clBlack);

    struct {
        const wchar_t* Text;
        int32_t Value;
        int32_t Error;
    } numbers[] = {{L"42", 42, 0}, {L" -7", -7, 0}, {L"$1F", 31, 0}, {L"0x10", 16, 0}, {L"12px", 12, 3},
                   {L"", 0, 1},    {L"x", 0, 1}};
    for (auto& n : numbers) {
        int32_t v = -1;
        EXPECT_EQ(HtmlIntValue(n.Text, v), n.Error) << n.Text;
        EXPECT_EQ(v, n.Value) << n.Text;
    }

    EXPECT_EQ(PosNoCase(L"bc", L"ABCD"), 2);
    EXPECT_EQ(PosNoCase(L"x", L"ABCD"), 0);
    String s = L"a&AMP;b&amp;";
    EXPECT_TRUE(ReplaceFirstNoCase(s, L"&amp;", L"&&"));
    EXPECT_EQ(s, L"a&&b&amp;");
    EXPECT_EQ(UnwrapHashTag(L"x<#name>y>"), L"xnamey>");
    EXPECT_EQ(CrLfToBreaks(L"a\r\nb\nc"), L"a<BR>bc");
    EXPECT_EQ(BiDiDrawTextFlags(DT_LEFT, bdLeftToRight), UINT(DT_LEFT));
    EXPECT_TRUE(BiDiDrawTextFlags(DT_LEFT, bdRightToLeftReadingOnly) & DT_RTLREADING);
}

TEST(HTMLEngineHelpers, GradientFillRunsBandsAndFrames) {
    MemoryBitmap bmp(100, 40);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    HtmlGradientFill(&canvas, clRed, clBlue, true, TRect(0, 0, 100, 40), 4, clNone);
    EXPECT_EQ(bmp.Pixel(5, 20), clRed);
    EXPECT_EQ(bmp.Pixel(30, 20), RGBColor(0xFF - 64, 0, 64));
    // Vertical, with a frame, and 0 bands counting as 1.
    HtmlGradientFill(&canvas, clLime, clBlue, false, TRect(0, 0, 100, 40), 0, clBlack);
    EXPECT_EQ(bmp.Pixel(50, 20), clLime);
    EXPECT_EQ(bmp.Pixel(0, 20), clBlack);
    EXPECT_EQ(bmp.Pixel(50, 39), clBlack);
    canvas.SetHandle(nullptr);
}

TEST(HTMLEngineHelpers, ShellIconsHaveASizeAndStretchedBitmapsFillTheirBox) {
    MemoryBitmap bmp(64, 64, clFuchsia);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    int32_t w = 0, h = 0;
    DrawSystemIcon(&canvas, 0, 0, w, h, 1.0, false, true, false, L"readme.txt");
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    std::unique_ptr<TBitmap> green(SolidBitmap(4, 4, clGreen));
    StretchBitmapToCanvas(&canvas, TRect(32, 32, 64, 64), green.get());
    EXPECT_EQ(bmp.Count(clGreen, TRect(32, 32, 64, 64)), 32 * 32);
    canvas.SetHandle(nullptr);
    EXPECT_TRUE(IsDirectory(TempDir().Path()));
    EXPECT_FALSE(IsDirectory(L"Z:\\no\\such\\folder"));
}

}  // namespace

// Right-to-left reading on a Middle-East system fills each line from its
// right edge leftwards: the first run lies right of the second, a wrapped
// line starts at the right again, and a centred line stays centred.
TEST(HTMLEngine, RightToLeftReadingFillsLinesFromTheRight) {
    TMiddleEastStandIn middleEast(1);
    const String text = L"<B><FONT color=\"clRed\">WWW</FONT> <FONT color=\"clBlue\">WWW</FONT></B>";
    {
        MemoryBitmap bmp(300, 40);
        Html h;
        h.Run(bmp.DC(), text, TRect(0, 0, 300, 40));
        TRect red = ColourBounds(bmp, clRed), blue = ColourBounds(bmp, clBlue);
        ASSERT_FALSE(red == TRect() || blue == TRect());
        EXPECT_LT(red.Right, blue.Left) << "left to right";
        EXPECT_LT(red.Left, 10);
    }
    {
        MemoryBitmap bmp(300, 40);
        Html h;
        h.BiDiMode = bdRightToLeft;
        h.Run(bmp.DC(), text, TRect(0, 0, 300, 40));
        TRect red = ColourBounds(bmp, clRed), blue = ColourBounds(bmp, clBlue);
        ASSERT_FALSE(red == TRect() || blue == TRect());
        EXPECT_LT(blue.Right, red.Left) << "right to left";
        EXPECT_GT(red.Right, 300 - 12) << "from the right edge";
    }
    {
        // Room for one run a line: the second line starts at the right too.
        Html h;
        const int32_t width = h.Extent(L"WWW ", TFontStyles{fsBold}).cx + 4;
        const int32_t lineH = h.Extent(L"gh").cy;
        MemoryBitmap bmp(width + 40, 3 * lineH);
        h.BiDiMode = bdRightToLeft;
        h.Run(bmp.DC(), text, TRect(0, 0, width, 3 * lineH));
        TRect red = ColourBounds(bmp, clRed), blue = ColourBounds(bmp, clBlue);
        ASSERT_FALSE(red == TRect() || blue == TRect());
        EXPECT_GE(blue.Top, red.Bottom - 2) << "wrapped to the second line";
        EXPECT_GT(blue.Right, width - 12) << "the second line from the right edge";
        EXPECT_LE(blue.Right, width);
    }
    {
        MemoryBitmap bmp(300, 40);
        Html h;
        h.BiDiMode = bdRightToLeft;
        h.Run(bmp.DC(), L"<P align=\"center\">" + text + L"</P>", TRect(0, 0, 300, 40));
        TRect ink = InkBounds(bmp, clWhite);
        ASSERT_FALSE(ink == TRect());
        EXPECT_NEAR(ink.Left, 300 - ink.Right, 12) << "centred";
    }
}

// Each reading order: a link is hit where it is drawn (and not at its mirror
// image), the shadow lies under its text, and the paragraph indent is taken
// from the side the line starts on. Only the full right-to-left mode on a
// Middle-East system lays the line out from the right; the reading-order
// modes, and every mode elsewhere, keep the left.
TEST(HTMLEngine, RightToLeftHitsShadowAndIndentFollowTheDrawnText) {
    struct Case {
        int MiddleEast;
        TBiDiMode Mode;
        bool FromRight;
    } cases[] = {
        {1, bdLeftToRight, false},
        {1, bdRightToLeft, true},
        {1, bdRightToLeftNoAlign, false},
        {1, bdRightToLeftReadingOnly, false},
        {0, bdRightToLeft, false},
    };
    const TRect area(0, 0, 300, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "middle east " << c.MiddleEast << ", mode " << static_cast<int>(c.Mode));
        TMiddleEastStandIn middleEast(c.MiddleEast);
        // The text flags turn to the right exactly where the lines do.
        EXPECT_EQ((BiDiDrawTextFlags(DT_LEFT, c.Mode) & DT_RIGHT) != 0, c.FromRight);
        // Where the link is drawn.
        MemoryBitmap bmp(300, 40);
        Html draw;
        draw.BiDiMode = c.Mode;
        draw.Run(bmp.DC(), L"<A href=\"Go\">link</A>", area);
        TRect ink = ColourBounds(bmp, clBlue);
        ASSERT_FALSE(ink == TRect());
        if (c.FromRight)
            EXPECT_GT(ink.Right, 300 - 12);
        else
            EXPECT_LT(ink.Left, 12);
        const int32_t lineH = draw.Extent(L"gh").cy;
        struct Probe {
            int32_t X;
            bool Hit;
        } probes[] = {{(ink.Left + ink.Right) / 2, true}, {300 - (ink.Left + ink.Right) / 2, false}};
        for (const Probe& p : probes) {
            Html h;
            h.BiDiMode = c.Mode;
            h.HitTestOnly = true;
            h.MouseX = p.X;
            h.MouseY = lineH / 2;
            EXPECT_EQ(h.Run(bmp.DC(), L"<A href=\"Go\">link</A>", area), p.Hit) << p.X;
            EXPECT_EQ(h.HitAnchor, p.Hit ? L"Go" : L"") << p.X;
            if (p.Hit) {
                EXPECT_LE(h.HitLinkRect.Left, ink.Left + 1);
                EXPECT_GE(h.HitLinkRect.Right, ink.Right - 1);
            }
        }

        // The shadow, offset down and right from its text, wherever that is.
        MemoryBitmap shad(320, 40);  // room for a shadow right of the area
        Html s;
        s.BiDiMode = c.Mode;
        s.ShadowColor = clRed;
        s.ShadowOffset = 3;
        s.Run(shad.DC(), L"<B><SHAD>WW</SHAD></B>", area);
        TRect text = ColourBounds(shad, clBlack), shadow = ColourBounds(shad, clRed);
        ASSERT_FALSE(text == TRect() || shadow == TRect());
        EXPECT_NEAR(shadow.Right, text.Right + 3, 2);
        EXPECT_GE(shadow.Left, text.Left);

        // The paragraph indent.
        MemoryBitmap ind(300, 40);
        Html i;
        i.BiDiMode = c.Mode;
        i.Run(ind.DC(), L"<P indent=\"40\">WW</P>", area);
        TRect inked = InkBounds(ind, clWhite);
        ASSERT_FALSE(inked == TRect());
        if (c.FromRight) {
            EXPECT_LE(inked.Right, 300 - 40 + 1);
            EXPECT_GT(inked.Right, 300 - 40 - 12);
        } else {
            EXPECT_GE(inked.Left, 40);
            EXPECT_LT(inked.Left, 40 + 12);
        }
    }
}

// Paragraphs that wrap, in every alignment, with and without an indent, in
// both layouts: every word is drawn, in its own colour (the tags at each
// line's end take effect), in reading order, aligned within the rectangle
// less the indent, and no ink falls outside the rectangle.
TEST(HTMLEngine, WrappedParagraphsDrawEveryWordInItsColourInsideTheRectangle) {
    const TColor colours[] = {clRed, clBlue, clLime, clFuchsia, clAqua, clMaroon, clNavy, clOlive};
    String words;
    for (TColor c : colours) {
        wchar_t name[16];
        swprintf(name, 16, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
        words += String(L"<FONT color=\"") + name + L"\">WW</FONT> ";
    }
    Html probe;
    const int32_t wordW = probe.Extent(L"WW", {fsBold}).cx, blank = probe.Extent(L" ", {fsBold}).cx;
    const int32_t lineH = probe.Extent(L"gh", {fsBold}).cy;
    const int32_t indent = 30;
    // Two words a line with the indent, more without.
    const TRect R(20, 10, 20 + indent + 2 * wordW + blank + wordW / 2, 10 + 6 * lineH);

    enum { Left, Right, Centre };
    struct Case {
        const wchar_t* Para;
        int Align;
        int32_t Indent;
        bool RightToLeft;
    } cases[] = {
        {L"<P>", Left, 0, false},
        {L"<P align=\"right\">", Right, 0, false},
        {L"<P align=\"center\">", Centre, 0, false},
        {L"<P indent=\"30\">", Left, indent, false},
        {L"<P align=\"right\" indent=\"30\">", Right, indent, false},
        {L"<P align=\"center\" indent=\"30\">", Centre, indent, false},
        {L"<P>", Left, 0, true},
        {L"<P align=\"right\" indent=\"30\">", Right, indent, true},
        {L"<P align=\"center\" indent=\"30\">", Centre, indent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Para << (c.RightToLeft ? " right to left" : ""));
        TMiddleEastStandIn middleEast(c.RightToLeft ? 1 : 0);
        MemoryBitmap bmp(R.Right + 60, R.Bottom + 20);
        Html h;
        h.BiDiMode = c.RightToLeft ? bdRightToLeft : bdLeftToRight;
        h.Run(bmp.DC(), String(L"<B>") + c.Para + words + L"</P></B>", R);

        const TRect ink = InkBounds(bmp, clWhite);
        EXPECT_GE(ink.Left, R.Left);
        EXPECT_LE(ink.Right, R.Right);
        EXPECT_GE(ink.Top, R.Top);
        EXPECT_LE(ink.Bottom, R.Bottom);
        EXPECT_EQ(bmp.Count(clBlack, TRect(0, 0, bmp.Width(), bmp.Height())), 0) << "a word in the base colour";

        // Each word, found by its colour; words of one line share a top.
        std::vector<TRect> boxes;
        bool missing = false;
        for (TColor colour : colours) {
            boxes.push_back(ColourBounds(bmp, colour));
            if (boxes.back() == TRect()) missing = true;
            EXPECT_FALSE(boxes.back() == TRect()) << "word " << boxes.size() << " missing or in another colour";
        }
        if (missing) continue;
        // The room the lines are aligned in, and the ends of each line's ink.
        const int32_t roomL = c.RightToLeft ? R.Left : R.Left + c.Indent;
        const int32_t roomR = c.RightToLeft ? R.Right - c.Indent : R.Right;
        int lines = 0;
        for (size_t i = 0; i < boxes.size();) {
            size_t j = i;
            int32_t left = boxes[i].Left, right = boxes[i].Right;
            while (j + 1 < boxes.size() && std::abs(boxes[j + 1].Top - boxes[i].Top) < lineH / 2) {
                ++j;
                // In reading order along the line.
                if (c.RightToLeft)
                    EXPECT_LT(boxes[j].Right, boxes[j - 1].Left) << "word " << j + 1;
                else
                    EXPECT_GT(boxes[j].Left, boxes[j - 1].Right) << "word " << j + 1;
                left = std::min(left, boxes[j].Left);
                right = std::max(right, boxes[j].Right);
            }
            if (j + 1 < boxes.size()) EXPECT_GE(boxes[j + 1].Top, boxes[i].Bottom - 2) << "the next line lies below";
            const int align = c.RightToLeft && c.Align == Left ? Right : c.Align;  // filled from the right
            if (align == Left) {
                EXPECT_GE(left, roomL) << "line " << lines;
                EXPECT_LE(left, roomL + 3) << "line " << lines;
            } else if (align == Right) {
                EXPECT_LE(right, roomR) << "line " << lines;
                EXPECT_GE(right, roomR - 4) << "line " << lines;
            } else {
                EXPECT_NEAR(left + right, roomL + roomR, 8) << "line " << lines;
            }
            ++lines;
            i = j + 1;
        }
        // As many lines as the room takes words.
        int perLine = 1;
        while ((perLine + 1) * wordW + perLine * blank < roomR - roomL) ++perLine;
        EXPECT_EQ(lines, (8 + perLine - 1) / perLine);
    }
}

// The offset tag puts the pen at x of the canvas, whatever the rectangle's
// left; the indent tag is a stop x from the rectangle's left, a paragraph
// indent or not. Measured extents hold the indent, so the text measured
// fits a rectangle of its extent.
TEST(HTMLEngine, OffsetIsInCanvasCoordinatesAndIndentFromTheRectangle) {
    Html probe;
    ASSERT_LT(probe.Extent(L"ab").cx, 40);
    struct Case {
        const wchar_t* Markup;
        int32_t RedLeft;
    } cases[] = {
        {L"<OFS x=\"80\"><FONT color=\"clRed\">W</FONT>", 80},
        {L"ab<IND x=\"60\"><FONT color=\"clRed\">W</FONT>", 50 + 60},
        {L"<P indent=\"20\">ab<IND x=\"60\"><FONT color=\"clRed\">W</FONT></P>", 50 + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Markup);
        MemoryBitmap bmp(300, 40);
        Html h;
        h.Run(bmp.DC(), c.Markup, TRect(50, 0, 300, 40));
        const TRect red = ColourBounds(bmp, clRed);
        ASSERT_FALSE(red == TRect());
        EXPECT_GE(red.Left, c.RedLeft);
        EXPECT_LE(red.Left, c.RedLeft + 3);
    }

    const String indented = L"<P indent=\"30\">WW WW WW</P>";
    Html m;
    m.MeasureOnly = true;
    MemoryBitmap bmp(400, 100);
    m.Run(bmp.DC(), indented, TRect(0, 0, 400, 100));
    EXPECT_EQ(m.ExtentX, 30 + m.Extent(L"WW WW WW").cx + 2);
    Html d;
    d.Run(bmp.DC(), indented, TRect(0, 0, m.ExtentX, 100));
    EXPECT_EQ(d.ExtentY, m.ExtentY) << "one line still";
    EXPECT_LE(InkBounds(bmp, clWhite).Right, m.ExtentX);
}

// A link on a right-aligned or indented line is hit where it is drawn,
// whether the call hit-tests or draws: the anchor, its rectangle and, for a
// picture, the result and its hover picture.
TEST(HTMLEngine, LinksOnAlignedLinesAreHitWhereTheyAreDrawn) {
    TImageList images(16, 16);
    std::unique_ptr<TBitmap> red(SolidBitmap(16, 16, clRed)), green(SolidBitmap(16, 16, clGreen));
    images.Add(red.get(), nullptr);
    images.Add(green.get(), nullptr);
    const TRect area(0, 0, 300, 40);
    Html probe;
    for (const wchar_t* para : {L"<P align=\"right\">", L"<P align=\"center\">", L"<P indent=\"100\">"}) {
        SCOPED_TRACE(testing::Message() << para);
        const String text = String(para) + L"go <A href=\"Link\">link</A> <A href=\"Pic\"><IMG src=\"idx:0\" alt=\"idx:1\"></A></P>";
        MemoryBitmap bmp(300, 40);
        Html draw;
        draw.Images = &images;
        draw.Run(bmp.DC(), text, area);
        const TRect link = ColourBounds(bmp, clBlue), pic = ColourBounds(bmp, clRed);
        ASSERT_FALSE(link == TRect() || pic == TRect());
        const int32_t lineH = draw.Extent(L"gh").cy;

        Html h;
        h.Images = &images;
        h.HitTestOnly = true;
        h.MouseX = (link.Left + link.Right) / 2;
        h.MouseY = lineH / 2;
        EXPECT_TRUE(h.Run(bmp.DC(), text, area));
        EXPECT_EQ(h.HitAnchor, L"Link");
        EXPECT_EQ(h.HitLinkIndex, 1);
        EXPECT_LE(h.HitLinkRect.Left, link.Left + 1);
        EXPECT_GE(h.HitLinkRect.Right, link.Right - 1);
        EXPECT_LT(h.HitLinkRect.Right, pic.Left);

        // Where the link would lie unaligned, nothing.
        Html miss;
        miss.Images = &images;
        miss.HitTestOnly = true;
        miss.MouseX = probe.Extent(L"go ").cx + probe.Extent(L"link").cx / 2;
        ASSERT_LT(miss.MouseX, link.Left);
        miss.MouseY = lineH / 2;
        EXPECT_FALSE(miss.Run(bmp.DC(), text, area));
        EXPECT_EQ(miss.HitAnchor, L"");

        // Drawing with the point on the picture: it is named and shows its
        // hover picture in its place.
        MemoryBitmap hover(300, 40);
        Html p;
        p.Images = &images;
        p.MouseX = (pic.Left + pic.Right) / 2;
        p.MouseY = 8;
        EXPECT_TRUE(p.Run(hover.DC(), text, area));
        EXPECT_EQ(p.HitAnchor, L"Pic");
        EXPECT_EQ(ColourBounds(hover, clGreen), pic);
        EXPECT_EQ(hover.Count(clRed, area), 0);
    }
}

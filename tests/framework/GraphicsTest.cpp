#include <gtest/gtest.h>

#include "Classes.h"
#include "Graphics.h"
#include "Streams.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstring>

namespace {

using testsupport::TempDir;

constexpr TColor kBack = 0x00336699;  // a background no primitive below draws

// A 24-bit bitmap filled with one colour.
struct Surface {
    TBitmap bmp;
    Surface(int w, int h, TColor fill = kBack) : bmp(w, h, pf24bit) {
        bmp.GetCanvas()->GetBrush()->SetColor(fill);
        bmp.GetCanvas()->FillRect(Rect(0, 0, w, h));
    }
    TCanvas* C() { return bmp.GetCanvas(); }
    TColor Px(int x, int y) { return bmp.GetCanvas()->GetPixels(x, y); }
    // Pixels of R that differ from the background: count and bounding box.
    int Ink(const TRect& R, TRect* box = nullptr) {
        int n = 0;
        TRect b(R.Right, R.Bottom, R.Left, R.Top);
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                if (Px(x, y) != kBack) {
                    ++n;
                    b = TRect(std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1), std::max(b.Bottom, y + 1));
                }
        if (box) *box = b;
        return n;
    }
};

AnsiString SaveBytes(TGraphic& g) {
    TMemoryStream s;
    g.SaveToStream(&s);
    return AnsiString(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

void LoadBytes(TGraphic& g, const AnsiString& bytes) {
    TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    g.LoadFromStream(&s);
}

struct Counter {
    int n = 0;
    void Hit(TObject*) { ++n; }
};

// ---------------------------------------------------------------------------
// Colours

TEST(Colors, SystemColoursResolveThroughGetSysColor) {
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(ColorToRGB(clHighlight), static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0xFF00000Fu);

    // A system colour reaches GDI resolved.
    Surface s(4, 4);
    s.C()->GetBrush()->SetColor(clBtnShadow);
    s.C()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(s.Px(2, 2), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
}

TEST(Colors, NamesAndNumbers) {
    EXPECT_EQ(ColorToString(clBtnFace), L"clBtnFace");
    EXPECT_EQ(ColorToString(clNone), L"clNone");
    EXPECT_EQ(ColorToString(clWhite), L"clWhite");
    EXPECT_EQ(ColorToString(0x00123ABC), L"0x00123ABC");
    EXPECT_EQ(StringToColor(L"CLWHITE"), clWhite);
    EXPECT_EQ(StringToColor(L"clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor(L"0x00FF00"), clLime);
    EXPECT_EQ(StringToColor(L"$FF"), clRed);
    EXPECT_EQ(StringToColor(L"255"), clRed);
    EXPECT_THROW(StringToColor(L"clNoSuchColour"), EConvertError);
    EXPECT_THROW(StringToColor(L""), EConvertError);

    String name;
    TFontCharset cs = 0;
    ASSERT_TRUE(CharsetToIdent(DEFAULT_CHARSET, name));
    EXPECT_EQ(name, L"DEFAULT_CHARSET");
    ASSERT_TRUE(IdentToCharset(L"russian_charset", cs));
    EXPECT_EQ(cs, RUSSIAN_CHARSET);
}

// ---------------------------------------------------------------------------
// Canvas primitives

TEST(Canvas, RectangleBorderFillAndExclusiveEdge) {
    Surface s(20, 20);
    s.C()->GetPen()->SetColor(clRed);
    s.C()->GetBrush()->SetColor(clBlue);
    s.C()->Rectangle(2, 2, 12, 12);
    EXPECT_EQ(s.Px(2, 2), clRed);
    EXPECT_EQ(s.Px(11, 11), clRed);
    EXPECT_EQ(s.Px(6, 6), clBlue);
    EXPECT_EQ(s.Px(12, 12), kBack);
    EXPECT_EQ(s.Px(1, 1), kBack);
}

TEST(Canvas, ClearBrushLeavesTheBackground) {
    Surface s(60, 30);
    s.C()->GetPen()->SetColor(clRed);
    s.C()->GetBrush()->SetStyle(bsClear);
    s.C()->Rectangle(0, 0, 10, 10);
    EXPECT_EQ(s.Px(0, 0), clRed);
    EXPECT_EQ(s.Px(5, 5), kBack);

    // Text: a solid brush paints the text cell, a clear one does not.
    s.C()->GetFont()->SetColor(clBlack);
    TSize cell = s.C()->TextExtent(L"Hi");
    ASSERT_GT(cell.cx, 0);
    s.C()->TextOut(20, 2, L"Hi");
    TRect textCell = Bounds(20, 2, cell.cx, cell.cy);
    int yellow = 0;
    for (int y = textCell.Top; y < textCell.Bottom; ++y)
        for (int x = textCell.Left; x < textCell.Right; ++x) yellow += s.Px(x, y) == clYellow;
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(s.Ink(textCell), 0);

    s.C()->GetBrush()->SetColor(clYellow);  // a colour makes the brush solid
    EXPECT_EQ(s.C()->GetBrush()->GetStyle(), bsSolid);
    s.C()->TextOut(20, 2, L"Hi");
    for (int y = textCell.Top; y < textCell.Bottom; ++y)
        for (int x = textCell.Left; x < textCell.Right; ++x) yellow += s.Px(x, y) == clYellow;
    EXPECT_GT(yellow, 0);

    // TextRect clips to its rectangle and, with a solid brush, fills it.
    Surface t(60, 30);
    t.C()->GetFont()->SetColor(clBlack);
    t.C()->GetBrush()->SetColor(clYellow);
    t.C()->TextRect(Rect(10, 2, 16, 2 + cell.cy), 10, 2, L"WWWWWW");
    EXPECT_EQ(t.Ink(Rect(16, 0, 60, 30)), 0);
    EXPECT_EQ(t.Ink(Rect(0, 0, 10, 30)), 0);
    EXPECT_EQ(t.Px(15, 2 + cell.cy - 1), clYellow);
}

TEST(Canvas, LinesLeaveTheirEndPoint) {
    Surface s(20, 20);
    s.C()->GetPen()->SetColor(clLime);
    s.C()->MoveTo(1, 5);
    s.C()->LineTo(10, 5);
    for (int x = 1; x < 10; ++x) EXPECT_EQ(s.Px(x, 5), clLime) << x;
    EXPECT_EQ(s.Px(10, 5), kBack);
    EXPECT_EQ(s.C()->GetPenPos(), Point(10, 5));
    // An xor pen drawn twice leaves no trace.
    s.C()->GetPen()->SetMode(pmXor);
    for (int i = 0; i < 2; ++i) {
        s.C()->MoveTo(1, 3);
        s.C()->LineTo(10, 3);
        EXPECT_EQ(s.Px(5, 3), i == 0 ? (kBack ^ clLime) : kBack);
    }
    s.C()->GetPen()->SetMode(pmCopy);

    // Polyline draws segments without filling; Polygon closes and fills.
    s.C()->GetBrush()->SetColor(clBlue);
    s.C()->Polyline({Point(1, 8), Point(18, 8), Point(18, 18)});
    EXPECT_EQ(s.Px(10, 8), clLime);
    EXPECT_EQ(s.Px(18, 12), clLime);
    EXPECT_EQ(s.Px(15, 10), kBack);
    s.C()->Polygon({Point(1, 10), Point(12, 10), Point(1, 19)});
    EXPECT_EQ(s.Px(3, 12), clBlue);
    EXPECT_EQ(s.Px(11, 18), kBack);
}

TEST(Canvas, EllipseAndRoundRectLeaveTheirCorners) {
    Surface s(50, 20);
    s.C()->GetPen()->SetColor(clRed);
    s.C()->GetBrush()->SetColor(clGreen);
    s.C()->Ellipse(0, 0, 20, 20);
    EXPECT_EQ(s.Px(10, 10), clGreen);
    EXPECT_EQ(s.Px(0, 0), kBack);
    EXPECT_EQ(s.Px(19, 19), kBack);
    EXPECT_EQ(s.Px(10, 0), clRed);

    s.C()->RoundRect(25, 0, 45, 20, 10, 10);
    EXPECT_EQ(s.Px(25, 0), kBack);
    EXPECT_EQ(s.Px(35, 0), clRed);
    EXPECT_EQ(s.Px(25, 10), clRed);
    EXPECT_EQ(s.Px(35, 10), clGreen);
}

TEST(Canvas, FillAndFrameRectUseTheBrush) {
    Surface s(20, 20);
    s.C()->GetBrush()->SetColor(clNavy);
    s.C()->FrameRect(Rect(2, 2, 10, 10));
    EXPECT_EQ(s.Px(2, 2), clNavy);
    EXPECT_EQ(s.Px(9, 5), clNavy);
    EXPECT_EQ(s.Px(5, 5), kBack);
    s.C()->FillRect(Rect(12, 12, 15, 15));
    EXPECT_EQ(s.Px(12, 12), clNavy);
    EXPECT_EQ(s.Px(14, 14), clNavy);
    EXPECT_EQ(s.Px(15, 15), kBack);

    // A pattern bitmap repeats from the origin.
    TBitmap pattern(2, 2, pf24bit);
    pattern.GetCanvas()->SetPixels(0, 0, clRed);
    pattern.GetCanvas()->SetPixels(1, 1, clRed);
    s.C()->GetBrush()->SetBitmap(&pattern);
    s.C()->FillRect(Rect(0, 12, 4, 16));
    EXPECT_EQ(s.Px(2, 12), clRed);
    EXPECT_EQ(s.Px(3, 13), clRed);
    EXPECT_EQ(s.Px(3, 12), clWhite);
    s.C()->GetBrush()->SetBitmap(nullptr);
}

TEST(Canvas, PixelsRoundTripAndClipRect) {
    Surface s(30, 20);
    s.C()->SetPixels(3, 4, 0x123456);
    EXPECT_EQ(s.Px(3, 4), 0x123456);
    EXPECT_EQ(s.C()->GetClipRect(), Rect(0, 0, 30, 20));

    // A clip set on the handle limits drawing and shows in ClipRect.
    IntersectClipRect(s.C()->GetHandle(), 5, 5, 10, 10);
    EXPECT_EQ(s.C()->GetClipRect(), Rect(5, 5, 10, 10));
    s.C()->GetBrush()->SetColor(clRed);
    s.C()->FillRect(Rect(0, 0, 30, 20));
    EXPECT_EQ(s.Px(6, 6), clRed);
    EXPECT_EQ(s.Px(12, 12), kBack);
}

TEST(Canvas, CopyRectAppliesTheCopyMode) {
    struct Case {
        TCopyMode mode;
        TColor dest, expected;
    } cases[] = {
        {cmSrcCopy, clWhite, clRed},
        {cmNotSrcCopy, clWhite, clAqua},
        {cmSrcAnd, clYellow, clRed},
        {cmSrcPaint, clBlue, clFuchsia},
        {cmBlackness, clWhite, clBlack},
    };
    Surface src(8, 8, clWhite);
    src.C()->GetBrush()->SetColor(clRed);
    src.C()->FillRect(Rect(0, 0, 4, 4));
    for (const Case& c : cases) {
        Surface dst(16, 16, c.dest);
        dst.C()->SetCopyMode(c.mode);
        dst.C()->CopyRect(Rect(0, 0, 8, 8), src.C(), Rect(0, 0, 4, 4));  // stretched 2x
        EXPECT_EQ(dst.Px(1, 1), c.expected) << c.mode;
        EXPECT_EQ(dst.Px(7, 7), c.expected) << c.mode;
        EXPECT_EQ(dst.Px(9, 9), c.dest) << c.mode;
    }
}

TEST(Canvas, WrapsAForeignDCAndRestoresItsState) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 10, 10, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ font0 = GetCurrentObject(dc, OBJ_FONT);
    HGDIOBJ brush0 = GetCurrentObject(dc, OBJ_BRUSH);
    COLORREF text0 = GetTextColor(dc);
    {
        TCanvas c;
        c.SetHandle(dc);
        c.GetFont()->SetColor(clRed);
        c.GetBrush()->SetColor(clBlue);
        c.GetPen()->SetMode(pmXor);
        c.FillRect(Rect(0, 0, 10, 10));
        c.TextOut(0, 0, L"x");
        EXPECT_EQ(GetTextColor(dc), static_cast<COLORREF>(clRed));
        EXPECT_EQ(c.GetPixels(9, 9), clBlue);
    }  // the canvas goes away holding the DC
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0);
    EXPECT_EQ(GetTextColor(dc), text0);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetPixel(dc, 9, 9), static_cast<COLORREF>(clBlue));
    SelectObject(dc, oldBmp);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// ---------------------------------------------------------------------------
// Font

TEST(Font, SizeHeightStyleAndChangeNotification) {
    TFont f;
    Counter changes;
    f.OnChange = TNotifyEvent(&changes, &Counter::Hit);
    int ppi = f.GetPixelsPerInch();
    f.SetSize(12);
    EXPECT_EQ(f.GetHeight(), -MulDiv(12, ppi, 72));
    EXPECT_EQ(f.GetSize(), 12);
    f.SetHeight(-20);
    EXPECT_EQ(f.GetSize(), -MulDiv(-20, 72, ppi));
    EXPECT_EQ(changes.n, 2);
    f.SetHeight(-20);  // same value: no change
    f.SetName(L"");    // an empty name is ignored
    EXPECT_EQ(f.GetName(), TFont::DefaultName);
    EXPECT_EQ(changes.n, 2);

    EXPECT_FALSE(f.HandleAllocated());
    f.SetStyle(TFontStyles{fsBold, fsStrikeOut});
    f.SetPitch(fpFixed);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(f.GetHandle(), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfStrikeOut);
    EXPECT_FALSE(lf.lfItalic);
    EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_EQ(String(lf.lfFaceName), f.GetName());

    // Colour changes notify but keep the logical font.
    HFONT h = f.GetHandle();
    f.SetColor(clRed);
    EXPECT_EQ(f.GetHandle(), h);
    EXPECT_EQ(changes.n, 5);

    TFont copy;
    copy.Assign(&f);
    EXPECT_EQ(copy.GetHeight(), -20);
    EXPECT_EQ(copy.GetColor(), clRed);
    EXPECT_TRUE(copy.GetStyle() == f.GetStyle());
    TBrush notAFont;
    EXPECT_THROW(copy.Assign(&notAFont), EConvertError);
}

TEST(Font, PublishedPropertiesForFormStreaming) {
    TFont f;
    SetOrdProp(&f, L"Height", -13);
    EXPECT_EQ(f.GetHeight(), -13);
    SetStrProp(&f, L"Name", L"Arial");
    EXPECT_EQ(f.GetName(), L"Arial");
    SetSetProp(&f, L"Style", L"[fsItalic,fsStrikeOut]");
    EXPECT_TRUE(f.GetStyle() == (TFontStyles{fsItalic, fsStrikeOut}));
    EXPECT_FALSE(IsStoredProp(&f, L"Size"));
    EXPECT_EQ(GetPropInfo(&f, L"Pitch")->Default, fpDefault);
    EXPECT_EQ(GetPropInfo(&f, L"Color")->Default, NoDefault);  // always written
    // Colours and character sets are written and read by name.
    TIntToIdent colorName = FindIntToIdent(GetPropInfo(&f, L"Color")->PropType);
    ASSERT_NE(colorName, nullptr);
    String ident;
    ASSERT_TRUE(colorName(static_cast<int32_t>(clWindowText), ident));
    EXPECT_EQ(ident, L"clWindowText");
    TIdentToInt charset = FindIdentToInt(GetPropInfo(&f, L"Charset")->PropType);
    ASSERT_NE(charset, nullptr);
    int32_t value = 0;
    ASSERT_TRUE(charset(L"SYMBOL_CHARSET", value));
    EXPECT_EQ(value, SYMBOL_CHARSET);

    TPen pen;
    EXPECT_EQ(GetPropInfo(&pen, L"Width")->Default, 1);
    SetEnumProp(&pen, L"Style", L"psDot");
    EXPECT_EQ(pen.GetStyle(), psDot);
    TBrush brush;
    EXPECT_EQ(GetEnumProp(&brush, L"Style"), L"bsSolid");
}

TEST(Font, RotationThroughTheLogicalFont) {
    const String text = L"WWWWWWWW";
    auto inkBox = [&](int orientation, bool copyLogFont) {
        Surface s(160, 160);
        s.C()->GetFont()->SetSize(14);
        s.C()->GetFont()->SetColor(clBlack);
        s.C()->GetBrush()->SetStyle(bsClear);
        if (!copyLogFont) {
            s.C()->GetFont()->SetOrientation(orientation);
            LOGFONTW lf{};
            GetObjectW(s.C()->GetFont()->GetHandle(), sizeof lf, &lf);
            EXPECT_EQ(lf.lfEscapement, orientation);
            EXPECT_EQ(lf.lfOrientation, orientation);
            s.C()->TextOut(20, 150, text);
        } else {
            // The way drawing code makes a rotated copy of the canvas font.
            LOGFONTW lf{};
            GetObjectW(s.C()->GetFont()->GetHandle(), sizeof lf, &lf);
            lf.lfEscapement = lf.lfOrientation = orientation;
            HFONT rotated = CreateFontIndirectW(&lf);
            HDC dc = s.C()->GetHandle();
            HGDIOBJ old = SelectObject(dc, rotated);
            SetBkMode(dc, TRANSPARENT);
            TextOutW(dc, 20, 150, text.c_str(), static_cast<int>(text.size()));
            SelectObject(dc, old);
            DeleteObject(rotated);
        }
        TRect box;
        EXPECT_GT(s.Ink(Rect(0, 0, 160, 160), &box), 0);
        return box;
    };
    TRect flat = inkBox(0, false);
    EXPECT_GT(flat.Width(), 2 * flat.Height());
    TRect up = inkBox(900, false);
    EXPECT_GT(up.Height(), 2 * up.Width());
    EXPECT_LE(up.Bottom, 151);  // rotated about the start point, upwards
    TRect copied = inkBox(900, true);
    EXPECT_GT(copied.Height(), 2 * copied.Width());
}

TEST(Font, ChangingTheSelectedFontTakesEffect) {
    Surface s(10, 10);
    s.C()->GetFont()->SetSize(8);
    int small = s.C()->TextHeight(L"Xg");
    s.C()->GetFont()->SetSize(30);  // the old handle is selected in the canvas
    int large = s.C()->TextHeight(L"Xg");
    EXPECT_GT(large, 2 * small);
}

// ---------------------------------------------------------------------------
// Bitmap

TEST(Bitmap, SizeFormatsAndScanLines) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    b.SetSize(4, 3);
    EXPECT_EQ(b.GetCanvas()->GetPixels(3, 2), clWhite);  // new areas are white
    b.GetCanvas()->SetPixels(1, 1, clRed);
    b.SetSize(6, 5);
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 1), clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixels(5, 4), clWhite);

    // Row 0 is the top row; 24-bit pixels are blue, green, red.
    b.SetPixelFormat(pf24bit);
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 1), clRed);
    auto* row = static_cast<uint8_t*>(b.ScanLine(1));
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[4], 0);
    EXPECT_EQ(row[5], 255);
    static_cast<uint8_t*>(b.ScanLine(0))[0] = 255;  // pixel (0,0) blue channel
    EXPECT_EQ(b.GetCanvas()->GetPixels(0, 0), RGBColor(255, 255, 255));
    EXPECT_THROW(b.ScanLine(5), EInvalidGraphicOperation);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);

    // Conversions keep what the new format can hold.
    b.SetPixelFormat(pf8bit);
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 1), clRed);
    b.SetMonochrome(true);
    EXPECT_EQ(b.GetPixelFormat(), pf1bit);
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 1), clBlack);
    EXPECT_EQ(b.GetCanvas()->GetPixels(5, 4), clWhite);
    b.SetWidth(0);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, StreamRoundTripKeepsPixelsAndFormat) {
    const std::pair<TPixelFormat, int> formats[] = {{pf1bit, 1},   {pf4bit, 4},   {pf8bit, 8},  {pf15bit, 16},
                                                    {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};
    for (auto [pf, bits] : formats) {
        TBitmap b(7, 3, pf);
        // Every byte of every row, padding included, through the scan lines.
        int stride = ((7 * bits + 31) / 32) * 4;
        for (int y = 0; y < 3; ++y) {
            auto* row = static_cast<uint8_t*>(b.ScanLine(y));
            for (int i = 0; i < stride; ++i) row[i] = static_cast<uint8_t>(y * 91 + i * 37 + 5);
        }
        AnsiString file = SaveBytes(b);
        ASSERT_GT(file.size(), 54u) << pf;
        EXPECT_EQ(file.substr(0, 2), "BM");

        TBitmap c;
        LoadBytes(c, file);
        EXPECT_EQ(c.GetPixelFormat(), pf) << pf;
        ASSERT_EQ(c.GetWidth(), 7);
        ASSERT_EQ(c.GetHeight(), 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(std::memcmp(b.ScanLine(y), c.ScanLine(y), stride), 0) << pf << " row " << y;
        EXPECT_EQ(c.GetCanvas()->GetPixels(6, 2), b.GetCanvas()->GetPixels(6, 2)) << pf;

        // The form-description form: a byte count, then the file.
        TMemoryStream data;
        b.WriteData(&data);
        data.SetPosition(0);
        TBitmap d;
        d.ReadData(&data);
        EXPECT_EQ(d.GetPixelFormat(), pf);
        EXPECT_EQ(std::memcmp(b.ScanLine(2), d.ScanLine(2), stride), 0) << pf;
    }

    // A device-format bitmap is written with 24 bits per pixel.
    TBitmap dev(3, 3);
    dev.GetCanvas()->SetPixels(2, 2, 0x0A0B0C);
    TBitmap back;
    LoadBytes(back, SaveBytes(dev));
    EXPECT_EQ(back.GetPixelFormat(), pf24bit);
    EXPECT_EQ(back.GetCanvas()->GetPixels(2, 2), 0x0A0B0C);

    // An empty bitmap writes nothing and reads back empty.
    TBitmap empty;
    EXPECT_TRUE(SaveBytes(empty).empty());
    LoadBytes(back, "");
    EXPECT_TRUE(back.Empty());
}

TEST(Bitmap, MalformedFilesAreRefusedAndChangeNothing) {
    TBitmap good(4, 4, pf24bit);
    const AnsiString file = SaveBytes(good);  // 54-byte headers, then 4 rows of 12 bytes
    auto with = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        AnsiString f = file;
        size_t i = offset;
        for (uint8_t v : bytes) f[i++] = static_cast<char>(v);
        return f;
    };
    const std::pair<const char*, AnsiString> cases[] = {
        {"too short", file.substr(0, 10)},
        {"no BM mark", with(0, {'X', 'M'})},
        {"unknown info header size", with(14, {5, 0, 0, 0})},
        {"bit count 7", with(28, {7, 0})},
        {"zero height", with(22, {0, 0, 0, 0})},
        {"huge width", with(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"run-length compression", with(30, {BI_RLE8, 0, 0, 0})},
        {"colour table past the end", with(46, {0xFF, 0xFF, 0x00, 0x00})},
        {"pixels cut short", file.substr(0, file.size() - 10)},
    };
    for (const auto& [what, bytes] : cases) {
        TBitmap b(2, 2, pf8bit);
        EXPECT_THROW(LoadBytes(b, bytes), EInvalidGraphic) << what;
        EXPECT_EQ(b.GetWidth(), 2) << what;
        EXPECT_EQ(b.GetPixelFormat(), pf8bit) << what;
    }
    // A wrong pixel offset in the file header falls back to the pixels that
    // follow the colour table.
    TBitmap b;
    LoadBytes(b, with(10, {0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(b.GetWidth(), 4);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixel) {
    TBitmap src(4, 4, pf24bit);
    src.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    src.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    src.GetCanvas()->SetPixels(1, 1, clBlue);
    src.GetCanvas()->SetPixels(0, 3, clYellow);  // bottom-left
    EXPECT_EQ(src.GetTransparentMode(), tmAuto);
    EXPECT_EQ(src.GetTransparentColor(), clYellow);
    src.SetTransparent(true);

    Surface dst(8, 8, clGreen);
    dst.C()->Draw(2, 2, &src);
    EXPECT_EQ(dst.Px(3, 3), clBlue);
    EXPECT_EQ(dst.Px(2, 2), clFuchsia);
    EXPECT_EQ(dst.Px(2, 5), clGreen);  // the bottom-left pixel left out

    src.SetTransparentColor(clFuchsia);
    EXPECT_EQ(src.GetTransparentMode(), tmFixed);
    Surface dst2(8, 8, clGreen);
    dst2.C()->Draw(2, 2, &src);
    EXPECT_EQ(dst2.Px(2, 2), clGreen);
    EXPECT_EQ(dst2.Px(2, 5), clYellow);
    EXPECT_EQ(dst2.Px(3, 3), clBlue);
    src.SetTransparentMode(tmAuto);
    EXPECT_EQ(src.GetTransparentColor(), clYellow);
}

TEST(Bitmap, MonochromeTakesTheCanvasColours) {
    TBitmap glyph(3, 3, pf1bit);
    EXPECT_TRUE(glyph.GetMonochrome());
    glyph.GetCanvas()->SetPixels(1, 1, clBlack);
    glyph.SetTransparent(true);  // bottom-left is white: only black shows

    Surface dst(3, 3, clGreen);
    dst.C()->GetFont()->SetColor(clRed);
    dst.C()->Draw(0, 0, &glyph);
    EXPECT_EQ(dst.Px(1, 1), clRed);
    EXPECT_EQ(dst.Px(0, 0), clGreen);
    EXPECT_EQ(dst.Px(2, 2), clGreen);

    glyph.SetTransparent(false);
    dst.C()->GetBrush()->SetColor(clYellow);
    dst.C()->GetFont()->SetColor(clBlue);
    dst.C()->Draw(0, 0, &glyph);
    EXPECT_EQ(dst.Px(1, 1), clBlue);
    EXPECT_EQ(dst.Px(0, 0), clYellow);
}

TEST(Bitmap, StretchDrawAndDrawingNotifies) {
    TBitmap src(2, 2, pf24bit);
    Counter changes;
    src.OnChange = TNotifyEvent(&changes, &Counter::Hit);
    src.GetCanvas()->SetPixels(0, 0, clRed);
    src.GetCanvas()->SetPixels(1, 1, clBlue);
    EXPECT_EQ(changes.n, 2);
    EXPECT_TRUE(src.GetModified());

    Surface dst(10, 10);
    dst.C()->StretchDraw(Rect(0, 0, 10, 10), &src);
    EXPECT_EQ(dst.Px(1, 1), clRed);
    EXPECT_EQ(dst.Px(4, 4), clRed);
    EXPECT_EQ(dst.Px(8, 8), clBlue);
    EXPECT_EQ(dst.Px(8, 1), clWhite);
}

TEST(Bitmap, AssignCopiesIndependently) {
    TBitmap a(3, 3, pf8bit);
    a.GetCanvas()->SetPixels(0, 0, clRed);
    a.SetTransparent(true);
    a.SetTransparentColor(clWhite);
    TBitmap b;
    Counter changes;
    b.OnChange = TNotifyEvent(&changes, &Counter::Hit);
    b.Assign(&a);
    EXPECT_EQ(changes.n, 1);
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_EQ(b.GetTransparentColor(), clWhite);
    EXPECT_EQ(b.GetCanvas()->GetPixels(0, 0), clRed);
    b.GetCanvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(a.GetCanvas()->GetPixels(0, 0), clRed);
    EXPECT_NE(a.GetHandle(), b.GetHandle());
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, HandleOutAndIn) {
    TBitmap a(5, 4, pf24bit);
    a.GetCanvas()->SetPixels(4, 3, clRed);
    HBITMAP h = a.GetHandle();  // leaves the canvas's DC, usable elsewhere
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(h, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 5);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(dc, h);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(GetPixel(dc, 4, 3), static_cast<COLORREF>(clRed));
    SelectObject(dc, stock);

    // A device-dependent bitmap is taken over as a section.
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 6, 2);
    ReleaseDC(nullptr, screen);
    SelectObject(dc, ddb);
    SetPixel(dc, 5, 1, RGB(0, 0, 255));
    SelectObject(dc, stock);
    DeleteDC(dc);
    TBitmap b;
    b.SetHandle(ddb);
    EXPECT_EQ(b.GetWidth(), 6);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetCanvas()->GetPixels(5, 1), clBlue);

    HBITMAP released = b.ReleaseHandle();
    EXPECT_TRUE(b.Empty());
    ASSERT_EQ(GetObjectW(released, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 6);
    DeleteObject(released);
}

TEST(Bitmap, LoadFromResource) {
    // A module with a bitmap resource: a copy of this program with one added.
    TempDir dir;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String copy = dir.File(L"withbitmap.exe");
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    TBitmap src(3, 2, pf24bit);
    src.GetCanvas()->SetPixels(0, 0, clRed);
    src.GetCanvas()->SetPixels(2, 1, clBlue);
    AnsiString dib = SaveBytes(src).substr(14);  // resources have no file header
    HANDLE upd = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(upd, nullptr);
    ASSERT_TRUE(UpdateResourceW(upd, reinterpret_cast<LPCWSTR>(RT_BITMAP), L"TESTGLYPH",
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), dib.data(), DWORD(dib.size())));
    ASSERT_TRUE(EndUpdateResourceW(upd, FALSE));
    HMODULE mod = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(mod, nullptr);

    TBitmap b;
    b.LoadFromResourceName(mod, L"TESTGLYPH");
    EXPECT_EQ(b.GetWidth(), 3);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    EXPECT_EQ(b.GetCanvas()->GetPixels(0, 0), clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixels(2, 1), clBlue);
    try {
        b.LoadFromResourceName(mod, L"NOSUCHGLYPH");
        ADD_FAILURE() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message, L"Resource NOSUCHGLYPH not found");
    }
    EXPECT_THROW(b.LoadFromResourceID(mod, 4711), EResNotFound);
    EXPECT_EQ(b.GetWidth(), 3);
    FreeLibrary(mod);
}

HICON MakeIcon();

TEST(Icon, LoadFromResource) {
    TempDir dir;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String copy = dir.File(L"withicon.exe");
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    // An icon resource: the image as RT_ICON 1, its directory as RT_GROUP_ICON.
    TIcon made;
    made.SetHandle(MakeIcon());
    TMemoryStream ico;
    made.SaveToStream(&ico);
    AnsiString file(static_cast<const char*>(ico.Memory()), static_cast<size_t>(ico.GetSize()));
    AnsiString image = file.substr(22);
    AnsiString group = file.substr(0, 18) + AnsiString("\1\0", 2);
    HANDLE upd = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(upd, nullptr);
    WORD lang = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    ASSERT_TRUE(UpdateResourceW(upd, reinterpret_cast<LPCWSTR>(RT_ICON), MAKEINTRESOURCEW(1), lang, image.data(),
                                DWORD(image.size())));
    ASSERT_TRUE(UpdateResourceW(upd, reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), L"TESTICON", lang, group.data(),
                                DWORD(group.size())));
    ASSERT_TRUE(EndUpdateResourceW(upd, FALSE));
    HMODULE mod = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(mod, nullptr);

    TIcon icon;
    icon.LoadFromResourceName(mod, L"TESTICON");
    EXPECT_EQ(icon.GetWidth(), GetSystemMetrics(SM_CXICON));  // the system's large icon size
    Surface s(40, 40, clGreen);
    s.C()->Draw(0, 0, &icon);
    EXPECT_EQ(s.Px(icon.GetWidth() * 3 / 4, icon.GetHeight() / 2), clRed);
    EXPECT_EQ(s.Px(icon.GetWidth() / 4, icon.GetHeight() / 2), clGreen);
    EXPECT_THROW(icon.LoadFromResourceName(mod, L"NOSUCHICON"), EResNotFound);
    EXPECT_FALSE(icon.Empty());
    FreeLibrary(mod);
}

// ---------------------------------------------------------------------------
// Icon and picture

// A 16x16 icon: red, with its left half masked out (black in the image).
HICON MakeIcon() {
    TBitmap color(16, 16, pf24bit), mask(16, 16, pf1bit);
    color.GetCanvas()->GetBrush()->SetColor(clBlack);
    color.GetCanvas()->FillRect(Rect(0, 0, 8, 16));
    color.GetCanvas()->GetBrush()->SetColor(clRed);
    color.GetCanvas()->FillRect(Rect(8, 0, 16, 16));
    mask.GetCanvas()->GetBrush()->SetColor(clBlack);
    mask.GetCanvas()->FillRect(Rect(8, 0, 16, 16));  // black mask bits: opaque
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color.GetHandle();
    ii.hbmMask = mask.GetHandle();
    return CreateIconIndirect(&ii);
}

TEST(Icon, HandleDrawAndStreamRoundTrip) {
    TIcon icon;
    EXPECT_TRUE(icon.Empty());
    icon.SetHandle(MakeIcon());
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_EQ(icon.GetHeight(), 16);
    EXPECT_TRUE(icon.GetTransparent());
    EXPECT_THROW(icon.SetWidth(32), EInvalidGraphicOperation);

    auto check = [](TIcon& i, const char* what) {
        Surface s(20, 20, clGreen);
        s.C()->Draw(2, 2, &i);
        EXPECT_EQ(s.Px(14, 10), clRed) << what;
        EXPECT_EQ(s.Px(4, 10), clGreen) << what;
    };
    check(icon, "from handle");

    AnsiString file = SaveBytes(icon);
    ASSERT_GT(file.size(), 22u);
    TIcon loaded;
    LoadBytes(loaded, file);
    EXPECT_EQ(loaded.GetWidth(), 16);
    check(loaded, "from stream");
    EXPECT_EQ(SaveBytes(loaded), file);  // a read file is written back as read

    TIcon copy;
    copy.Assign(&icon);
    EXPECT_NE(copy.GetHandle(), icon.GetHandle());
    check(copy, "assigned");

    TIcon bad;
    EXPECT_THROW(LoadBytes(bad, file.substr(0, 30)), EInvalidGraphic);
    EXPECT_THROW(LoadBytes(bad, AnsiString("\0\0\2\0\1\0", 6)), EInvalidGraphic);
}

TEST(Picture, KindsFilesAndChanges) {
    TempDir dir;
    TPicture pic;
    Counter changes;
    pic.OnChange = TNotifyEvent(&changes, &Counter::Hit);

    TBitmap* b = pic.GetBitmap();
    EXPECT_EQ(changes.n, 1);
    EXPECT_EQ(pic.GetBitmap(), b);  // already a bitmap: kept
    b->SetSize(5, 4);
    b->GetCanvas()->SetPixels(1, 1, clRed);
    EXPECT_GE(changes.n, 3);  // the graphic's changes pass through
    pic.SaveToFile(dir.File(L"p.BMP"));

    TPicture other;
    other.LoadFromFile(dir.File(L"p.BMP"));
    ASSERT_NE(dynamic_cast<TBitmap*>(other.GetGraphic()), nullptr);
    EXPECT_EQ(other.GetWidth(), 5);
    EXPECT_EQ(other.GetBitmap()->GetCanvas()->GetPixels(1, 1), clRed);
    EXPECT_THROW(other.LoadFromFile(dir.File(L"p.xyz")), EInvalidGraphic);
    EXPECT_THROW(other.LoadFromFile(dir.File(L"missing.bmp")), EFOpenError);
    EXPECT_EQ(other.GetWidth(), 5);

    // Assign copies; asking for another kind replaces the graphic.
    TPicture copy;
    copy.Assign(&other);
    EXPECT_NE(copy.GetGraphic(), other.GetGraphic());
    EXPECT_EQ(copy.GetBitmap()->GetCanvas()->GetPixels(1, 1), clRed);
    TBitmap target;
    target.Assign(&copy);
    EXPECT_EQ(target.GetWidth(), 5);
    TIcon* icon = copy.GetIcon();
    EXPECT_TRUE(icon->Empty());
    EXPECT_EQ(copy.GetWidth(), 0);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetGraphic(), nullptr);
}

}  // namespace

// Measurers in a batch share kept contexts; each still starts from a new
// context's state, whatever the one before it selected or set there, and
// measures as a measurer outside the batch does.
TEST(TextMeasure, BatchLendsContextsAsNewOnes) {
    TFont big;
    big.SetSize(30);
    const String text = L"Measure me";
    int outside;
    {
        TTextMeasure m(&big);
        outside = m.TextExtent(text).cx;
    }
    int plainOutside;
    {
        TTextMeasure m;
        plainOutside = m.TextExtent(text).cx;
    }
    ASSERT_GT(outside, plainOutside);

    TTextMeasureBatch batch;
    HDC first;
    {
        TTextMeasure m;
        first = m.Handle();
        // Left behind by a careless user of the raw context.
        SelectObject(first, big.GetHandle());
        SetMapMode(first, MM_LOMETRIC);
        SetTextCharacterExtra(first, 5);
    }
    {
        TTextMeasure m;
        EXPECT_EQ(m.Handle(), first) << "the kept context is lent again";
        EXPECT_EQ(GetMapMode(m.Handle()), MM_TEXT);
        EXPECT_EQ(GetTextCharacterExtra(m.Handle()), 0);
        EXPECT_EQ(m.TextExtent(text).cx, plainOutside);
        // Two alive at once have contexts of their own.
        TTextMeasure inner(&big);
        EXPECT_NE(inner.Handle(), m.Handle());
        EXPECT_EQ(inner.TextExtent(text).cx, outside);
    }
}

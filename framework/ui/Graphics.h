// Graphics: colours, points and rectangles, the GDI object wrappers (font,
// pen, brush), the canvas that draws with them on any device context, and the
// graphic classes (device-independent bitmap, icon, picture).
#pragma once

#include "System.h"
#include "TypInfo.h"

#include <initializer_list>
#include <vector>

class TStream;

// ---------------------------------------------------------------------------
// Points and rectangles (layout of the Win32 POINT, SIZE and RECT, with the
// framework's field names).

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    TPoint(const POINT& p) : X(p.x), Y(p.y) {}
    operator POINT() const { return POINT{X, Y}; }
    constexpr bool operator==(const TPoint& o) const { return X == o.X && Y == o.Y; }
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr TSize() = default;
    constexpr TSize(int32_t w, int32_t h) : cx(w), cy(h) {}
    constexpr bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(const TPoint& tl, const TPoint& br) : Left(tl.X), Top(tl.Y), Right(br.X), Bottom(br.Y) {}
    TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
    operator RECT() const { return RECT{Left, Top, Right, Bottom}; }

    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    constexpr bool operator==(const TRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

constexpr TPoint Point(int32_t x, int32_t y) { return TPoint(x, y); }
constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect(left, top, right, bottom);
}
constexpr TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return TRect(left, top, left + width, top + height);
}

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR for plain colours, 0xFF000000 plus a GetSysColor index
// for the system colours, clNone for "no colour" and clDefault for "the
// owner's default".

using TColor = int32_t;

constexpr TColor SysColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index)); }
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<TColor>(uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SysColor(COLOR_MENU);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SysColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SysColor(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The plain RGB value of a colour: system colours are looked up with
// GetSysColor; every other value (clNone included) is returned unchanged.
TColor ColorToRGB(TColor Color);

// A 32-bit top-down DIB section of Width x Height, all pixels zero, for
// drawing off screen (null when it cannot be made); Bits, when given,
// receives its first pixel.
HBITMAP CreateTopDownBitmap32(HDC DC, int32_t Width, int32_t Height, void** Bits = nullptr);

// The bitmap a TMemoryDC made with a size owns: a 32-bit top-down DIB
// section (all pixels zero), a bitmap of Like's own format (pixels undefined;
// a scratch copy of a window's or a buffer's picture), or a monochrome one (a
// mask).
enum TMemoryBitmapKind { mbTopDown32, mbCompatible, mbMonochrome };

// A memory device context with a bitmap selected, put back and freed in
// reverse order. Made with a size, it owns a bitmap of that size and of the
// given kind (Bits gives the first pixel of a DIB section); made with a
// bitmap, it selects that one and leaves it to its owner (made with none, it
// is a context kept for TSelection). Handle() is null when the context (or
// the bitmap) could not be made.
class TMemoryDC {
public:
    // Selects Bitmap (left to its owner) into a kept context for the
    // selection's lifetime, then puts back what was selected: a context kept
    // for copies of many bitmaps holds each only for its copy, so its owner
    // may free it afterwards. False when the bitmap does not fit the context
    // (made for another device).
    class TSelection {
    public:
        TSelection(const TMemoryDC& Dc, HBITMAP Bitmap)
            : FDc(Dc.Handle()), FOld(FDc && Bitmap ? SelectObject(FDc, Bitmap) : nullptr) {}
        ~TSelection() {
            if (FOld) SelectObject(FDc, FOld);
        }
        TSelection(const TSelection&) = delete;
        TSelection& operator=(const TSelection&) = delete;
        explicit operator bool() const { return FOld != nullptr; }

    private:
        HDC FDc;
        HGDIOBJ FOld;
    };

    TMemoryDC(HDC Like, int32_t Width, int32_t Height, TMemoryBitmapKind Kind = mbTopDown32);
    explicit TMemoryDC(HBITMAP Bitmap, HDC Like = nullptr);
    ~TMemoryDC();
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
    HDC Handle() const { return FDc; }
    HBITMAP Bitmap() const { return FBitmap; }
    void* Bits() const { return FBits; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }

private:
    HDC FDc = nullptr;
    HBITMAP FBitmap = nullptr;
    bool FOwnsBitmap = false;
    HGDIOBJ FOld = nullptr;
    void* FBits = nullptr;
    int32_t FWidth = 0, FHeight = 0;
};

// Colour names (clBtnFace, clWhite, clNone ...) for texts and form
// descriptions. ColorToString gives the name, else "0x" and eight upper-case
// hexadecimal digits; StringToColor takes a name (any case) or an integer in
// StrToInt's syntax and raises EConvertError for anything else.
bool ColorToIdent(TColor Color, String& Ident);
bool IdentToColor(const String& Ident, TColor& Color);
String ColorToString(TColor Color);
TColor StringToColor(const String& S);

// Character-set names (DEFAULT_CHARSET ...) for form descriptions.
using TFontCharset = uint8_t;
bool CharsetToIdent(TFontCharset Charset, String& Ident);
bool IdentToCharset(const String& Ident, TFontCharset& Charset);

// Logical pixels per inch of the screen (LOGPIXELSY), read once.
int ScreenLogPixels();

// Type records of the integer types TColor and TFontCharset, with their
// names registered as integer identifiers (clBtnFace, DEFAULT_CHARSET).
PTypeInfo TypeInfoTColor();
PTypeInfo TypeInfoTFontCharset();

// ---------------------------------------------------------------------------
// Exceptions

T_EXCEPTION(EInvalidGraphic, Exception);
T_EXCEPTION(EInvalidGraphicOperation, Exception);

// ---------------------------------------------------------------------------
// Enumerations

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Raster operations of TCanvas::CopyMode.
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

T_ENUM_INFO(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
T_SET_INFO(TFontStyles, TFontStyle)
T_ENUM_INFO(TFontPitch, fpDefault, fpVariable, fpFixed);
T_ENUM_INFO(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame);
T_ENUM_INFO(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
            pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor);
T_ENUM_INFO(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
            bsDiagCross);
T_ENUM_INFO(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom);
T_ENUM_INFO(TTransparentMode, tmAuto, tmFixed);

// ---------------------------------------------------------------------------
// Change counts. A font, pen, brush, graphic or image list takes a new count
// from one process-wide sequence when it is made and at every change, so a
// cache of drawn looks can key it by its address and its count instead of
// its contents: an unchanged object keeps its count, a changed one never
// shows an earlier count again, and a new object made where a freed one lay
// does not show the freed one's.
uint64_t NextChangeCount();

// ---------------------------------------------------------------------------
// GDI object wrappers. Each creates its handle on first use and drops it when
// a property that the handle depends on changes; OnChange tells the owner
// (a canvas deselects the object, a control repaints).

class TGraphicsObject : public TPersistent {
    T_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

    // New at every change (every OnChange, whether anyone listens).
    uint64_t GetChangeCount() const { return FChangeCount; }

protected:
    virtual void Changed();

private:
    uint64_t FChangeCount = NextChangeCount();
};

class TFont : public TGraphicsObject {
    T_PUBLISHED_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;

    void Assign(TPersistent* Source) override;

    // The logical font; created on demand, owned by the font. Setting a
    // handle copies that font's attributes (the handle stays the caller's).
    HFONT GetHandle();
    void SetHandle(HFONT Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    String GetName() const { return FName; }
    void SetName(const String& Value);  // an empty name is ignored
    // Size in points; Height in pixels (negative: character height, as in a
    // LOGFONT). They are two views of one value through PixelsPerInch.
    int32_t GetSize() const;
    void SetSize(int32_t Value);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(const TFontStyles& Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    // Angle of the text baseline in tenths of a degree (escapement and
    // orientation of the logical font).
    int32_t GetOrientation() const { return FOrientation; }
    void SetOrientation(int32_t Value);
    int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value > 0 ? Value : ScreenLogPixels(); }

    // The LOGFONT the handle is (or would be) made from.
    LOGFONTW GetLogFont() const;

    static constexpr const wchar_t* DefaultName = L"Tahoma";
    static constexpr int32_t DefaultSize = 8;

private:
    void HandleChanged();
    void FreeHandle();

    HFONT FHandle = nullptr;
    String FName = DefaultName;
    int32_t FHeight = 0;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    int32_t FOrientation = 0;
    int32_t FPixelsPerInch = 96;
};

// Measures text in a font on the screen, for layout done outside painting (a
// control sizing itself to its caption): a memory context of the screen's
// kind with the font selected for as long as the object lives.
//
//   TTextMeasure measure(GetFont());
//   int width = measure.TextExtent(caption).cx;
//
// A routine that measures through a canvas (HTML text, anti-aliased text)
// takes Canvas(): a canvas on the same context, whose own font is the one
// that counts there.
class TCanvas;
class TTextMeasure {
public:
    explicit TTextMeasure(TFont* Font = nullptr);
    explicit TTextMeasure(HFONT Font);
    ~TTextMeasure();
    TTextMeasure(const TTextMeasure&) = delete;
    TTextMeasure& operator=(const TTextMeasure&) = delete;

    HDC Handle() const { return FDC; }
    void SetFont(TFont* Font);
    // GetTextExtentPoint32 of Text.
    TSize TextExtent(const String& Text) const;
    // The rectangle DrawText gives Text with DT_CALCRECT and Flags, starting
    // from Bounds (its width is the limit a word-break wraps at).
    TRect TextRect(const String& Text, UINT Flags, const TRect& Bounds = TRect(0, 0, 1000, 100)) const;
    TEXTMETRICW Metrics() const;
    // Made on first call; Font (when given) is its font.
    TCanvas* Canvas(TFont* Font = nullptr);

private:
    // The context's state as lent by an open batch, put back on return
    // (before FDC: the context's making sets it).
    int FBatchSaved = 0;
    HDC FDC;
    HGDIOBJ FOldFont = nullptr;
    TCanvas* FCanvas = nullptr;
};

// While one is open on a thread, the text measurers made there take turns on
// a few kept contexts instead of each making its own: making a context of the
// screen's kind costs a round trip to the display, and a batch that sets up
// thousands of controls (a stored toolbar layout) measures each several
// times. A measurer gets its context as a new one is (the kept context's
// state is put back after each use); the kept contexts go when the
// outermost batch closes.
class TTextMeasureBatch {
public:
    TTextMeasureBatch();
    ~TTextMeasureBatch();
    TTextMeasureBatch(const TTextMeasureBatch&) = delete;
    TTextMeasureBatch& operator=(const TTextMeasureBatch&) = delete;
};

class TPen : public TGraphicsObject {
    T_PUBLISHED_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;

    void Assign(TPersistent* Source) override;

    HPEN GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    // Raster mode applied by the canvas (SetROP2) when the pen is selected.
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode Value);

private:
    void HandleChanged();

    HPEN FHandle = nullptr;
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBitmap;

class TBrush : public TGraphicsObject {
    T_PUBLISHED_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;

    void Assign(TPersistent* Source) override;

    HBRUSH GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    TColor GetColor() const { return FColor; }
    // Setting a colour makes a clear brush solid.
    void SetColor(TColor Value);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap; the brush refers to it and does not own it.
    TBitmap* GetBitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);

private:
    void HandleChanged();

    HBRUSH FHandle = nullptr;
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
};

// ---------------------------------------------------------------------------
// Canvas: draws with its pen, brush and font on a device context. The context
// is its own (a bitmap's memory DC, a control's window DC, made on demand by
// CreateHandle) or a foreign one given through SetHandle. The canvas selects
// its objects into the context only when a drawing call needs them and puts
// the context's previous objects back when it lets the context go.

class TGraphic;

class TCanvas : public TPersistent {
    T_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The context with the font, pen and brush selected, ready for direct
    // GDI calls. SetHandle attaches a context (null lets it go).
    HDC GetHandle();
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* GetPen() const { return FPen; }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* GetBrush() const { return FBrush; }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // Extra ExtTextOut options of TextOut and TextRect (ETO_RTLREADING ...).
    int32_t GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(int32_t Value) { FTextFlags = Value; }
    TPoint GetPenPos();
    void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }

    TColor GetPixels(int32_t X, int32_t Y);
    void SetPixels(int32_t X, int32_t Y, TColor Value);
    // The bounding box of the context's clipping region.
    TRect GetClipRect();

    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);  // the end point is not drawn
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Polygon(const TPoint* Points, int Count);
    void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), static_cast<int>(Points.size())); }
    void Polyline(const TPoint* Points, int Count);
    void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), static_cast<int>(Points.size())); }
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void DrawFocusRect(const TRect& R);

    // Text with the font; a solid brush paints the text background, a clear
    // brush leaves it. (windows.h makes TextOut TextOutW; the member follows,
    // callers write TextOut as usual.)
    void TextOut(int32_t X, int32_t Y, const String& Text);
    void TextRect(const TRect& R, int32_t X, int32_t Y, const String& Text);
    TSize TextExtent(const String& Text);
    int32_t TextWidth(const String& Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const String& Text) { return TextExtent(Text).cy; }

    // A graphic at its own size, or stretched into a rectangle. The text and
    // background colours of the context are the font and brush colours
    // meanwhile, so a monochrome bitmap takes them.
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Copies (stretching) Source of another canvas into Dest with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap into Dest (stretched to its size) with every
    // pixel of Color replaced by the canvas's brush: a picture with a
    // "transparent" colour put on a patterned or coloured ground.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    // Lets go of the selected objects so the next drawing call selects them
    // again (after someone else changed the context).
    void Refresh();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    enum : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8,
                      csAllValid = 15 };
    // Makes the canvas's own context when it has none (a no-op here).
    virtual void CreateHandle() {}
    void RequiredState(unsigned ReqState);
    // The context as it is, without selecting anything into it.
    HDC RawHandle() const { return FHandle; }
    virtual void Changing();
    virtual void Changed();

private:
    void SelectFont();
    void SelectPen();
    void SelectBrush();
    void DeselectHandles();
    void FontChanged(TObject* Sender);
    void PenChanged(TObject* Sender);
    void BrushChanged(TObject* Sender);

    HDC FHandle = nullptr;
    unsigned FState = 0;
    TFont* FFont;
    TPen* FPen;
    TBrush* FBrush;
    // What the context had selected before the canvas selected its own.
    HGDIOBJ FOldFont = nullptr;
    HGDIOBJ FOldPen = nullptr;
    HGDIOBJ FOldBrush = nullptr;
    int FSavedDC = 0;
    TCopyMode FCopyMode = cmSrcCopy;
    int32_t FTextFlags = 0;
};

// ---------------------------------------------------------------------------
// Graphics

class TGraphic : public TPersistent {
    T_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    virtual bool GetEmpty() const = 0;
    bool Empty() const { return GetEmpty(); }
    virtual int32_t GetWidth() const = 0;
    virtual void SetWidth(int32_t Value) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetHeight(int32_t Value) = 0;
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);

    // Draws the graphic into R of the canvas (what TCanvas::Draw and
    // StretchDraw call).
    virtual void Draw(TCanvas* ACanvas, const TRect& R) = 0;

    // Stream input and output in the graphic's file format; a load reads to
    // the end of the stream.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName);
    // The form of the graphic kept in form descriptions.
    virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

    bool GetModified() const { return FModified; }
    // Setting true reports a change (OnChange); false only clears the flag.
    void SetModified(bool Value);

    // New at every change of what the graphic draws: each OnChange, and
    // the changes a graphic makes without one (pixels handed out through
    // a scan line, bytes read from a form description). Drawing through a
    // handed-out handle is not seen: SetModified(true) reports it.
    uint64_t GetChangeCount() const { return FChangeCount; }

    TNotifyEvent OnChange;

protected:
    virtual void Changed(TObject* Sender);
    // Takes a new change count without telling OnChange.
    void CountChange() { FChangeCount = NextChangeCount(); }

private:
    bool FTransparent = false;
    bool FModified = false;
    uint64_t FChangeCount = NextChangeCount();
};

// Makes a graphic of a registered class (TPicture's file formats).
using TGraphicFactory = TGraphic* (*)();

// Device-independent bitmap: a DIB section in one of the pixel formats, with
// a memory-DC canvas made on demand. New areas are white.
class TBitmap : public TGraphic {
    T_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat = pfDevice);
    ~TBitmap() override;

    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override { return FDib == nullptr; }
    int32_t GetWidth() const override { return FWidth; }
    void SetWidth(int32_t Value) override { SetSize(Value, FHeight); }
    int32_t GetHeight() const override { return FHeight; }
    void SetHeight(int32_t Value) override { SetSize(FWidth, Value); }
    // Keeps the pixels that fit, fills new areas white; 0 in either makes the
    // bitmap empty.
    void SetSize(int32_t AWidth, int32_t AHeight);

    // pfDevice is a 32-bit section (saved as 24 bits per pixel).
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    // 1 bit per pixel with a black and white palette. Drawn onto a canvas,
    // its black pixels take the canvas font colour and the white ones the
    // brush colour, as monochrome bitmaps do.
    bool GetMonochrome() const;
    void SetMonochrome(bool Value);

    TCanvas* GetCanvas();
    // The DIB section; handing it out takes the bitmap out of its canvas's
    // context so other code may select it. SetHandle takes over the given
    // bitmap (copied into a section, then deleted); ReleaseHandle gives the
    // section away and leaves the bitmap empty.
    HBITMAP GetHandle();
    void SetHandle(HBITMAP Value);
    HBITMAP ReleaseHandle();
    bool HandleAllocated() const { return FDib != nullptr; }

    // The pixels of row Row (0 = top), bottom-up DIB layout, rows aligned to
    // 32 bits. Raises EInvalidGraphicOperation for a row outside the bitmap.
    void* ScanLine(int32_t Row);

    // The colour that Draw leaves out when Transparent: with tmAuto the
    // colour of the bottom-left pixel, with tmFixed the colour set. Setting a
    // colour makes the mode tmFixed (clDefault makes it tmAuto again).
    TColor GetTransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    void Draw(TCanvas* ACanvas, const TRect& R) override;

    // BMP file format (file header, info header, palette, pixels).
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Form descriptions keep a bitmap as a 32-bit byte count and the file.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

    // Bitmap resources (RT_BITMAP) of a module; EResNotFound when missing.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);

private:
    friend class TBitmapCanvas;
    friend class TIcon;

    void LoadDIB(const uint8_t* Data, size_t Size, bool HasFileHeader);
    AnsiString SaveDIB();
    void ReplaceImage(HBITMAP Dib, void* Bits, std::vector<uint8_t>&& Info, int32_t W, int32_t H,
                      TPixelFormat Format);
    void FreeImage();
    void FreeContext();
    HBITMAP MakeMonoDDB();
    void LoadFromResource(HINSTANCE Instance, const wchar_t* Name, const String& Shown);

    HBITMAP FDib = nullptr;
    void* FBits = nullptr;
    std::vector<uint8_t> FInfo;  // BITMAPINFO: header, masks or palette
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    TCanvas* FCanvas = nullptr;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
};

// Icon: a handle owned by the object, and the file's bytes when it was read
// from a stream (saved back as read). Always drawn transparently.
class TIcon : public TGraphic {
    T_CLASS(TIcon, TGraphic)
public:
    TIcon() = default;
    ~TIcon() override;

    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override { return FHandle == nullptr && FData.empty(); }
    int32_t GetWidth() const override { return FWidth; }
    void SetWidth(int32_t Value) override;
    int32_t GetHeight() const override { return FHeight; }
    void SetHeight(int32_t Value) override;
    bool GetTransparent() const override { return true; }

    HICON GetHandle();
    // Takes over the icon (it is destroyed with this object).
    void SetHandle(HICON Value);
    HICON ReleaseHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    void Draw(TCanvas* ACanvas, const TRect& R) override;

    // ICO file format.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

    // Icon resources (RT_GROUP_ICON) at the system's large icon size.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);

private:
    void Clear();
    void LoadIcoFile(const uint8_t* Data, size_t Size);
    AnsiString SaveIcoFile();
    void TakeHandle(HICON Value);
    void LoadFromResource(HINSTANCE Instance, const wchar_t* Name, const String& Shown);

    HICON FHandle = nullptr;
    AnsiString FData;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};

// Holds one graphic of any registered kind; asking for Bitmap or Icon
// replaces a graphic of another kind with an empty one of that kind.
class TPicture : public TPersistent {
    T_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    ~TPicture() override;

    // Takes a picture, a graphic (copied) or null (clears).
    void Assign(TPersistent* Source) override;

    TGraphic* GetGraphic() const { return FGraphic; }
    // Keeps a copy of Value (a new graphic of its class); null clears.
    void SetGraphic(TGraphic* Value);
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
    TIcon* GetIcon();
    void SetIcon(TIcon* Value) { SetGraphic(Value); }
    int32_t GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
    int32_t GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

    // The graphic class is chosen by the file extension (".bmp", ".ico" and
    // what RegisterFileFormat added); EInvalidGraphic for an unknown one.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    template <class T>
    static void RegisterFileFormat(const String& Extension, const String& Description) {
        RegisterFileFormat(Extension, Description, T::StaticClass(),
                           []() -> TGraphic* { return new T(); });
    }
    static void RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass,
                                   TGraphicFactory Factory);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed(TObject* Sender);

private:
    void ReplaceGraphic(TGraphic* NewGraphic);

    TGraphic* FGraphic = nullptr;
};

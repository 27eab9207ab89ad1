#include "Graphics.h"

#include "Classes.h"
#include "Streams.h"
#include "SysUtils.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstring>
#include <cwchar>

namespace {

// GDI takes the low three bytes; clNone and other flag values paint as the
// colour in those bytes instead of being misread as palette references.
COLORREF GdiColor(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)) & 0x00FFFFFFu; }

bool SameAsciiText(const String& a, const wchar_t* b) {
    size_t n = std::wcslen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'a' && x <= L'z') x = wchar_t(x - 32);
        if (y >= L'a' && y <= L'z') y = wchar_t(y - 32);
        if (x != y) return false;
    }
    return true;
}

struct ColorName {
    TColor Value;
    const wchar_t* Name;
};

const ColorName kColorNames[] = {
    {clBlack, L"clBlack"}, {clMaroon, L"clMaroon"}, {clGreen, L"clGreen"}, {clOlive, L"clOlive"},
    {clNavy, L"clNavy"}, {clPurple, L"clPurple"}, {clTeal, L"clTeal"}, {clGray, L"clGray"},
    {clSilver, L"clSilver"}, {clRed, L"clRed"}, {clLime, L"clLime"}, {clYellow, L"clYellow"},
    {clBlue, L"clBlue"}, {clFuchsia, L"clFuchsia"}, {clAqua, L"clAqua"}, {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"}, {clSkyBlue, L"clSkyBlue"}, {clCream, L"clCream"},
    {clMedGray, L"clMedGray"},
    {clActiveBorder, L"clActiveBorder"}, {clActiveCaption, L"clActiveCaption"},
    {clAppWorkSpace, L"clAppWorkSpace"}, {clBackground, L"clBackground"}, {clBtnFace, L"clBtnFace"},
    {clBtnHighlight, L"clBtnHighlight"}, {clBtnShadow, L"clBtnShadow"}, {clBtnText, L"clBtnText"},
    {clCaptionText, L"clCaptionText"}, {clDefault, L"clDefault"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"}, {clGrayText, L"clGrayText"},
    {clHighlight, L"clHighlight"}, {clHighlightText, L"clHighlightText"}, {clHotLight, L"clHotLight"},
    {clInactiveBorder, L"clInactiveBorder"}, {clInactiveCaption, L"clInactiveCaption"},
    {clInactiveCaptionText, L"clInactiveCaptionText"}, {clInfoBk, L"clInfoBk"}, {clInfoText, L"clInfoText"},
    {clMenu, L"clMenu"}, {clMenuBar, L"clMenuBar"}, {clMenuHighlight, L"clMenuHighlight"},
    {clMenuText, L"clMenuText"}, {clNone, L"clNone"}, {clScrollBar, L"clScrollBar"},
    {cl3DDkShadow, L"cl3DDkShadow"}, {cl3DLight, L"cl3DLight"}, {clWindow, L"clWindow"},
    {clWindowFrame, L"clWindowFrame"}, {clWindowText, L"clWindowText"},
};

struct CharsetName {
    TFontCharset Value;
    const wchar_t* Name;
};

const CharsetName kCharsetNames[] = {
    {ANSI_CHARSET, L"ANSI_CHARSET"}, {DEFAULT_CHARSET, L"DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, L"SYMBOL_CHARSET"}, {MAC_CHARSET, L"MAC_CHARSET"},
    {SHIFTJIS_CHARSET, L"SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, L"HANGEUL_CHARSET"},
    {JOHAB_CHARSET, L"JOHAB_CHARSET"}, {GB2312_CHARSET, L"GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, L"CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, L"GREEK_CHARSET"},
    {TURKISH_CHARSET, L"TURKISH_CHARSET"}, {VIETNAMESE_CHARSET, L"VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, L"HEBREW_CHARSET"}, {ARABIC_CHARSET, L"ARABIC_CHARSET"},
    {BALTIC_CHARSET, L"BALTIC_CHARSET"}, {RUSSIAN_CHARSET, L"RUSSIAN_CHARSET"},
    {THAI_CHARSET, L"THAI_CHARSET"}, {EASTEUROPE_CHARSET, L"EASTEUROPE_CHARSET"},
    {OEM_CHARSET, L"OEM_CHARSET"},
};

// Little-endian reads from a byte buffer whose bounds the caller checked.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void Put16(AnsiString& s, uint16_t v) { s.push_back(char(v & 0xFF)); s.push_back(char(v >> 8)); }
void Put32(AnsiString& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutBytes(AnsiString& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }

// The rest of a stream, from its position to its end.
AnsiString ReadRest(TStream* Stream) {
    AnsiString r;
    if (!Stream) return r;
    int64_t left = Stream->GetSize() - Stream->GetPosition();
    if (left <= 0) return r;
    if (left > 0x7FFFFFFF) throw EInvalidGraphic(L"Stream too large for an image");
    r.resize(static_cast<size_t>(left));
    Stream->ReadBuffer(r.data(), static_cast<int32_t>(left));
    return r;
}

void WriteAll(TStream* Stream, const AnsiString& Data) {
    if (!Data.empty()) Stream->WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
}

uint32_t StrideOf(int32_t Width, int BitCount) {
    return static_cast<uint32_t>(((uint64_t(Width) * unsigned(BitCount) + 31) / 32) * 4);
}

int BitCountOf(TPixelFormat f) {
    switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

// Default colour tables: black and white; the sixteen standard colours; and
// for 256 colours the sixteen, a 6x6x6 cube and a grey ramp.
std::vector<RGBQUAD> DefaultPalette(int BitCount) {
    auto q = [](uint8_t r, uint8_t g, uint8_t b) { return RGBQUAD{b, g, r, 0}; };
    std::vector<RGBQUAD> p;
    if (BitCount == 1) return {q(0, 0, 0), q(255, 255, 255)};
    const uint8_t vga[16][3] = {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
                                {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
                                {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (auto& c : vga) p.push_back(q(c[0], c[1], c[2]));
    if (BitCount == 4) return p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back(q(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)));
    for (int i = 0; p.size() < 256; ++i) p.push_back(q(uint8_t(8 + i * 10), uint8_t(8 + i * 10), uint8_t(8 + i * 10)));
    return p;
}

// A BITMAPINFO for a bottom-up section: header, then the three masks of a
// BI_BITFIELDS format or the colour table.
std::vector<uint8_t> MakeInfo(int32_t W, int32_t H, int BitCount, bool Bitfields, const uint32_t* Masks,
                              const std::vector<RGBQUAD>& Palette) {
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + (Bitfields ? 12 : 0) + Palette.size() * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = W;
    h.biHeight = H;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(BitCount);
    h.biCompression = Bitfields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = StrideOf(W, BitCount) * static_cast<uint32_t>(H);
    h.biClrUsed = static_cast<DWORD>(Palette.size());
    std::memcpy(info.data(), &h, sizeof h);
    uint8_t* p = info.data() + sizeof h;
    if (Bitfields) {
        std::memcpy(p, Masks, 12);
        p += 12;
    }
    if (!Palette.empty()) std::memcpy(p, Palette.data(), Palette.size() * sizeof(RGBQUAD));
    return info;
}

std::vector<uint8_t> MakeInfo(int32_t W, int32_t H, TPixelFormat f) {
    int bpp = BitCountOf(f);
    if (f == pf16bit) {
        const uint32_t m565[3] = {0xF800, 0x07E0, 0x001F};
        return MakeInfo(W, H, bpp, true, m565, {});
    }
    return MakeInfo(W, H, bpp, false, nullptr, bpp <= 8 ? DefaultPalette(bpp) : std::vector<RGBQUAD>());
}

BITMAPINFOHEADER& HeaderOf(std::vector<uint8_t>& info) { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
const BITMAPINFOHEADER& HeaderOf(const std::vector<uint8_t>& info) {
    return *reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
}

const RGBQUAD* PaletteOf(const std::vector<uint8_t>& info, int& count) {
    const BITMAPINFOHEADER& h = HeaderOf(info);
    size_t off = sizeof(BITMAPINFOHEADER) + (h.biCompression == BI_BITFIELDS ? 12 : 0);
    count = static_cast<int>((info.size() - off) / sizeof(RGBQUAD));
    return reinterpret_cast<const RGBQUAD*>(info.data() + off);
}

HBITMAP CreateSection(const std::vector<uint8_t>& info, void** bits) {
    *bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, bits,
                                 nullptr, 0);
    if (!h || !*bits) {
        if (h) DeleteObject(h);
        throw EOutOfResources(L"Out of system resources");
    }
    return h;
}

TPixelFormat FormatOf(int BitCount, bool Bitfields, const uint32_t* Masks) {
    switch (BitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 16:
        if (!Bitfields || (Masks[0] == 0x7C00 && Masks[1] == 0x03E0 && Masks[2] == 0x001F)) return pf15bit;
        if (Masks[0] == 0xF800 && Masks[1] == 0x07E0 && Masks[2] == 0x001F) return pf16bit;
        return pfCustom;
    case 32:
        if (!Bitfields || (Masks[0] == 0xFF0000 && Masks[1] == 0xFF00 && Masks[2] == 0xFF)) return pf32bit;
        return pfCustom;
    default: return pfCustom;
    }
}

// Paints Color into R of Dest wherever the monochrome source has bits equal
// to InkBit, stretching the source; the other pixels of Dest stay.
void DrawMonoInk(HDC Dest, const TRect& R, HDC Mono, int W, int H, bool InkBit, COLORREF Color) {
    constexpr DWORD ROP_DSPDxax = 0x00E20746;  // source set: pattern, else destination
    HBRUSH brush = CreateSolidBrush(Color);
    HGDIOBJ oldBrush = SelectObject(Dest, brush);
    COLORREF oldText = SetTextColor(Dest, InkBit ? RGB(0, 0, 0) : RGB(255, 255, 255));
    COLORREF oldBk = SetBkColor(Dest, InkBit ? RGB(255, 255, 255) : RGB(0, 0, 0));
    StretchBlt(Dest, R.Left, R.Top, R.Width(), R.Height(), Mono, 0, 0, W, H, ROP_DSPDxax);
    SetBkColor(Dest, oldBk);
    SetTextColor(Dest, oldText);
    SelectObject(Dest, oldBrush);
    DeleteObject(brush);
}

}  // namespace

// ---------------------------------------------------------------------------
// Colours

HBITMAP CreateTopDownBitmap32(HDC DC, int32_t Width, int32_t Height, void** Bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = Width;
    bi.bmiHeader.biHeight = -Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (Bits) *Bits = bits;
    return bmp;
}

TMemoryDC::TMemoryDC(HDC Like, int32_t Width, int32_t Height, TMemoryBitmapKind Kind) {
    if (Width <= 0 || Height <= 0) return;
    switch (Kind) {
    case mbTopDown32: FBitmap = CreateTopDownBitmap32(Like, Width, Height, &FBits); break;
    case mbCompatible: FBitmap = CreateCompatibleBitmap(Like, Width, Height); break;
    case mbMonochrome: FBitmap = CreateBitmap(Width, Height, 1, 1, nullptr); break;
    }
    if (!FBitmap) return;
    FOwnsBitmap = true;
    FWidth = Width;
    FHeight = Height;
    FDc = CreateCompatibleDC(Like);
    if (FDc) FOld = SelectObject(FDc, FBitmap);
}

TMemoryDC::TMemoryDC(HBITMAP Bitmap, HDC Like) : FDc(CreateCompatibleDC(Like)), FBitmap(Bitmap) {
    if (FDc && Bitmap) FOld = SelectObject(FDc, Bitmap);
    BITMAP bm{};
    if (Bitmap && GetObjectW(Bitmap, sizeof bm, &bm)) {
        FWidth = bm.bmWidth;
        FHeight = bm.bmHeight;
        FBits = bm.bmBits;
    }
}

TMemoryDC::~TMemoryDC() {
    if (FDc) {
        if (FOld) SelectObject(FDc, FOld);
        DeleteDC(FDc);
    }
    if (FOwnsBitmap) DeleteObject(FBitmap);
}

TColor ColorToRGB(TColor Color) {
    if (Color < 0) return static_cast<TColor>(GetSysColor(Color & 0xFF));
    return Color;
}

bool ColorToIdent(TColor Color, String& Ident) {
    for (const ColorName& c : kColorNames)
        if (c.Value == Color) {
            Ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToColor(const String& Ident, TColor& Color) {
    for (const ColorName& c : kColorNames)
        if (SameAsciiText(Ident, c.Name)) {
            Color = c.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor Color) {
    String s;
    if (ColorToIdent(Color, s)) return s;
    wchar_t buf[16];
    std::swprintf(buf, 16, L"0x%08X", static_cast<unsigned>(static_cast<uint32_t>(Color)));
    return buf;
}

TColor StringToColor(const String& S) {
    TColor c;
    if (IdentToColor(S, c)) return c;
    return StrToInt(S);
}

bool CharsetToIdent(TFontCharset Charset, String& Ident) {
    for (const CharsetName& c : kCharsetNames)
        if (c.Value == Charset) {
            Ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToCharset(const String& Ident, TFontCharset& Charset) {
    for (const CharsetName& c : kCharsetNames)
        if (SameAsciiText(Ident, c.Name)) {
            Charset = c.Value;
            return true;
        }
    return false;
}

PTypeInfo TypeInfoTColor() {
    static const PTypeInfo info = [] {
        PTypeInfo t = MakeSubrangeTypeInfo(L"TColor", TypeInfo<int32_t>(), INT32_MIN, INT32_MAX);
        RegisterIntegerConsts(t, &IdentToColor, &ColorToIdent);
        return t;
    }();
    return info;
}

namespace {
bool IdentToCharsetInt(const String& Ident, int32_t& Value) {
    TFontCharset c;
    if (!IdentToCharset(Ident, c)) return false;
    Value = c;
    return true;
}
bool CharsetIntToIdent(int32_t Value, String& Ident) {
    return Value >= 0 && Value <= 255 && CharsetToIdent(static_cast<TFontCharset>(Value), Ident);
}
}  // namespace

PTypeInfo TypeInfoTFontCharset() {
    static const PTypeInfo info = [] {
        PTypeInfo t = MakeSubrangeTypeInfo(L"TFontCharset", TypeInfo<uint8_t>(), 0, 255);
        RegisterIntegerConsts(t, &IdentToCharsetInt, &CharsetIntToIdent);
        return t;
    }();
    return info;
}

int ScreenLogPixels() {
    static const int value = [] {
        HDC dc = GetDC(nullptr);
        int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
        if (dc) ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return value;
}

// ---------------------------------------------------------------------------
// Measuring text

namespace {

// The contexts kept by the open measuring batches of this thread.
struct TMeasureContexts {
    int Depth = 0;
    std::vector<HDC> Free;
};
thread_local TMeasureContexts* measureContexts = nullptr;

// A context for a measurer: one kept by the open batch, its state saved, or
// else a new one.
HDC TakeMeasureContext(int& Saved) {
    Saved = 0;
    if (measureContexts && !measureContexts->Free.empty()) {
        HDC dc = measureContexts->Free.back();
        measureContexts->Free.pop_back();
        Saved = SaveDC(dc);
        if (Saved) return dc;
        DeleteDC(dc);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc && measureContexts) Saved = SaveDC(dc);
    return dc;
}

void ReturnMeasureContext(HDC DC, int Saved) {
    if (Saved && measureContexts && RestoreDC(DC, Saved)) {
        measureContexts->Free.push_back(DC);
        return;
    }
    DeleteDC(DC);
}

}  // namespace

TTextMeasureBatch::TTextMeasureBatch() {
    if (!measureContexts) measureContexts = new TMeasureContexts;
    ++measureContexts->Depth;
}

TTextMeasureBatch::~TTextMeasureBatch() {
    if (--measureContexts->Depth > 0) return;
    for (HDC dc : measureContexts->Free) DeleteDC(dc);
    delete measureContexts;
    measureContexts = nullptr;
}

// A memory context of the screen's kind measures as the screen does, and
// making one stays in the process, where the screen's own context is a round
// trip to the window server each time.
TTextMeasure::TTextMeasure(TFont* Font) : FDC(TakeMeasureContext(FBatchSaved)) { SetFont(Font); }

TTextMeasure::TTextMeasure(HFONT Font) : FDC(TakeMeasureContext(FBatchSaved)) {
    if (FDC && Font) FOldFont = SelectObject(FDC, Font);
}

TTextMeasure::~TTextMeasure() {
    if (FCanvas) {
        FCanvas->SetHandle(nullptr);
        delete FCanvas;
    }
    if (!FDC) return;
    if (FOldFont) SelectObject(FDC, FOldFont);
    ReturnMeasureContext(FDC, FBatchSaved);
}

void TTextMeasure::SetFont(TFont* Font) {
    if (!FDC || !Font) return;
    HGDIOBJ old = SelectObject(FDC, Font->GetHandle());
    if (!FOldFont) FOldFont = old;
}

TSize TTextMeasure::TextExtent(const String& Text) const {
    SIZE s{};
    if (FDC) GetTextExtentPoint32W(FDC, Text.c_str(), static_cast<int>(Text.size()), &s);
    return TSize(s.cx, s.cy);
}

TRect TTextMeasure::TextRect(const String& Text, UINT Flags, const TRect& Bounds) const {
    RECT r = Bounds;
    if (FDC) DrawTextW(FDC, Text.c_str(), static_cast<int>(Text.size()), &r, Flags | DT_CALCRECT);
    return r;
}

TCanvas* TTextMeasure::Canvas(TFont* Font) {
    if (!FCanvas) {
        FCanvas = new TCanvas();
        FCanvas->SetHandle(FDC);
    }
    if (Font) FCanvas->GetFont()->Assign(Font);
    return FCanvas;
}

TEXTMETRICW TTextMeasure::Metrics() const {
    TEXTMETRICW tm{};
    if (FDC) GetTextMetricsW(FDC, &tm);
    return tm;
}

// ---------------------------------------------------------------------------
// GDI objects

uint64_t NextChangeCount() {
    // Graphics may be made on any thread.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TGraphicsObject::Changed() {
    FChangeCount = NextChangeCount();
    if (OnChange) OnChange(this);
}

TFont::TFont() : FPixelsPerInch(ScreenLogPixels()) { FHeight = -MulDiv(DefaultSize, FPixelsPerInch, 72); }

TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

// The old handle may still be selected into a canvas's context: the canvas
// lets go of it on OnChange, so it is deleted only after the notification.
void TFont::HandleChanged() {
    HFONT old = FHandle;
    FHandle = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

LOGFONTW TFont::GetLogFont() const {
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpVariable ? VARIABLE_PITCH : FPitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
    size_t n = std::min<size_t>(FName.size(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, FName.data(), n);
    lf.lfFaceName[n] = 0;
    return lf;
}

HFONT TFont::GetHandle() {
    if (!FHandle) {
        LOGFONTW lf = GetLogFont();
        FHandle = CreateFontIndirectW(&lf);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT Value) {
    LOGFONTW lf{};
    if (Value && GetObjectW(Value, sizeof lf, &lf) == sizeof lf) {
        if (lf.lfFaceName[0]) FName = lf.lfFaceName;
        FHeight = lf.lfHeight;
        FStyle.Clear();
        if (lf.lfWeight >= FW_BOLD) FStyle.Include(fsBold);
        if (lf.lfItalic) FStyle.Include(fsItalic);
        if (lf.lfUnderline) FStyle.Include(fsUnderline);
        if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
        FCharset = lf.lfCharSet;
        int pitch = lf.lfPitchAndFamily & 3;
        FPitch = pitch == VARIABLE_PITCH ? fpVariable : pitch == FIXED_PITCH ? fpFixed : fpDefault;
        FOrientation = lf.lfEscapement;
    } else {
        FName = DefaultName;
        FHeight = -MulDiv(DefaultSize, FPixelsPerInch, 72);
        FStyle.Clear();
        FCharset = DEFAULT_CHARSET;
        FPitch = fpDefault;
        FOrientation = 0;
    }
    HandleChanged();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FPitch = f->FPitch;
        FCharset = f->FCharset;
        FOrientation = f->FOrientation;
        FPixelsPerInch = f->FPixelsPerInch;
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::SetName(const String& Value) {
    if (Value.empty() || Value == FName) return;
    FName = Value;
    HandleChanged();
}

int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int32_t Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    HandleChanged();
}

void TFont::SetStyle(const TFontStyles& Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

// The colour is not part of the logical font: the handle stays.
void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    HandleChanged();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset) return;
    FCharset = Value;
    HandleChanged();
}

void TFont::SetOrientation(int32_t Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    HandleChanged();
}

T_PUBLISHED(TFont) {
    P.Unit(L"Graphics");
    P.Prop(L"Charset", &C::GetCharset, &C::SetCharset).Type(TypeInfoTFontCharset());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Name", &C::GetName, &C::SetName);
    P.Prop(L"Orientation", &C::GetOrientation, &C::SetOrientation).Default(0);
    P.Prop(L"Pitch", &C::GetPitch, &C::SetPitch).Default(fpDefault);
    P.Prop(L"Size", &C::GetSize, &C::SetSize).Stored(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle);
}

T_PUBLISHED(TPen) {
    P.Unit(L"Graphics");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"Mode", &C::GetMode, &C::SetMode).Default(pmCopy);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psSolid);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(1);
}

T_PUBLISHED(TBrush) {
    P.Unit(L"Graphics");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(bsSolid);
}

TPen::~TPen() {
    if (FHandle) DeleteObject(FHandle);
}

void TPen::HandleChanged() {
    HPEN old = FHandle;
    FHandle = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

HPEN TPen::GetHandle() {
    if (!FHandle) {
        static const UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        LOGPEN lp{};
        lp.lopnStyle = styles[FStyle];
        lp.lopnWidth.x = FWidth;
        lp.lopnColor = GdiColor(FColor);
        FHandle = CreatePenIndirect(&lp);
    }
    return FHandle;
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    HandleChanged();
}

void TPen::SetWidth(int32_t Value) {
    if (Value == FWidth) return;
    FWidth = Value;
    HandleChanged();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

// The mode belongs to the context, not to the pen object.
void TPen::SetMode(TPenMode Value) {
    if (Value == FMode) return;
    FMode = Value;
    Changed();
}

TBrush::~TBrush() {
    if (FHandle) DeleteObject(FHandle);
}

void TBrush::HandleChanged() {
    HBRUSH old = FHandle;
    FHandle = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

HBRUSH TBrush::GetHandle() {
    if (!FHandle) {
        if (FBitmap && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->GetHandle());
        } else {
            static const int hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS,
                                          HS_DIAGCROSS};
            LOGBRUSH lb{};
            lb.lbColor = GdiColor(FColor);
            if (FStyle == bsSolid) {
                lb.lbStyle = BS_SOLID;
            } else if (FStyle == bsClear) {
                lb.lbStyle = BS_HOLLOW;
            } else {
                lb.lbStyle = BS_HATCHED;
                lb.lbHatch = static_cast<ULONG_PTR>(hatches[FStyle]);
            }
            FHandle = CreateBrushIndirect(&lb);
        }
    }
    return FHandle;
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        FColor = b->FColor;
        FStyle = b->FStyle;
        FBitmap = b->FBitmap;
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    HandleChanged();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

void TBrush::SetBitmap(TBitmap* Value) {
    if (Value == FBitmap) return;
    FBitmap = Value;
    HandleChanged();
}

// ---------------------------------------------------------------------------
// Canvas

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {
    FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
    FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
    FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas() {
    SetHandle(nullptr);
    delete FFont;
    delete FPen;
    delete FBrush;
}

HDC TCanvas::GetHandle() {
    RequiredState(csAllValid);
    return FHandle;
}

// Attaching saves the context's state; letting go puts the context's own
// objects, colours, modes and clipping back, so a canvas can borrow a DC that
// other code (another canvas, a parent's painting) goes on using.
void TCanvas::SetHandle(HDC Value) {
    if (Value == FHandle) return;
    if (FHandle) {
        DeselectHandles();
        if (FSavedDC) RestoreDC(FHandle, FSavedDC);
        FSavedDC = 0;
    }
    FHandle = Value;
    FState = 0;
    if (FHandle) {
        FSavedDC = SaveDC(FHandle);
        FState = csHandleValid;
    }
}

void TCanvas::RequiredState(unsigned ReqState) {
    unsigned need = ReqState & ~FState;
    if (!need) return;
    if (need & csHandleValid) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation(L"Canvas does not allow drawing");
    }
    if (need & csFontValid) SelectFont();
    if (need & csPenValid) SelectPen();
    if (need & csBrushValid) SelectBrush();
}

void TCanvas::SelectFont() {
    HGDIOBJ prev = SelectObject(FHandle, FFont->GetHandle());
    if (!(FState & csFontValid)) FOldFont = prev;
    SetTextColor(FHandle, GdiColor(FFont->GetColor()));
    FState |= csFontValid;
}

void TCanvas::SelectPen() {
    static const int modes[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                                R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,
                                R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    HGDIOBJ prev = SelectObject(FHandle, FPen->GetHandle());
    if (!(FState & csPenValid)) FOldPen = prev;
    SetROP2(FHandle, modes[FPen->GetMode()]);
    FState |= csPenValid;
}

// A solid brush also paints text backgrounds; any other style leaves them.
void TCanvas::SelectBrush() {
    HBRUSH b = FBrush->GetHandle();
    UnrealizeObject(b);
    HGDIOBJ prev = SelectObject(FHandle, b);
    if (!(FState & csBrushValid)) FOldBrush = prev;
    if (FBrush->GetStyle() == bsSolid) {
        SetBkColor(FHandle, GdiColor(FBrush->GetColor()));
        SetBkMode(FHandle, OPAQUE);
    } else {
        SetBkColor(FHandle, ~GdiColor(FBrush->GetColor()) & 0x00FFFFFFu);
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState |= csBrushValid;
}

void TCanvas::DeselectHandles() {
    if (!FHandle) return;
    if ((FState & csFontValid) && FOldFont) SelectObject(FHandle, FOldFont);
    if ((FState & csPenValid) && FOldPen) SelectObject(FHandle, FOldPen);
    if ((FState & csBrushValid) && FOldBrush) SelectObject(FHandle, FOldBrush);
    FOldFont = FOldPen = FOldBrush = nullptr;
    FState &= ~unsigned(csFontValid | csPenValid | csBrushValid);
}

void TCanvas::FontChanged(TObject*) {
    if (FState & csFontValid) {
        if (FOldFont) SelectObject(FHandle, FOldFont);
        FOldFont = nullptr;
        FState &= ~unsigned(csFontValid);
    }
}

void TCanvas::PenChanged(TObject*) {
    if (FState & csPenValid) {
        if (FOldPen) SelectObject(FHandle, FOldPen);
        FOldPen = nullptr;
        FState &= ~unsigned(csPenValid);
    }
}

void TCanvas::BrushChanged(TObject*) {
    if (FState & csBrushValid) {
        if (FOldBrush) SelectObject(FHandle, FOldBrush);
        FOldBrush = nullptr;
        FState &= ~unsigned(csBrushValid);
    }
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::GetPenPos() {
    RequiredState(csHandleValid);
    POINT p{};
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

TColor TCanvas::GetPixels(int32_t X, int32_t Y) {
    RequiredState(csHandleValid);
    return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    SetPixel(FHandle, X, Y, GdiColor(Value));
    Changed();
}

TRect TCanvas::GetClipRect() {
    RequiredState(csHandleValid);
    RECT r{};
    GetClipBox(FHandle, &r);
    return r;
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
    RequiredState(csHandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
    if (!Points || Count <= 0) return;
    std::vector<POINT> pts(Points, Points + Count);
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polygon(FHandle, pts.data(), Count);
    Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
    if (!Points || Count <= 0) return;
    std::vector<POINT> pts(Points, Points + Count);
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polyline(FHandle, pts.data(), Count);
    Changed();
}

void TCanvas::FillRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    RECT r = R;
    ::FillRect(FHandle, &r, FBrush->GetHandle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    RECT r = R;
    ::FrameRect(FHandle, &r, FBrush->GetHandle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    RECT r = R;
    ::DrawFocusRect(FHandle, &r);
    Changed();
}

void TCanvas::TextOut(int32_t X, int32_t Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOutW(FHandle, X, Y, static_cast<UINT>(FTextFlags), nullptr, Text.c_str(), static_cast<UINT>(Text.size()),
                nullptr);
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = ETO_CLIPPED | static_cast<UINT>(FTextFlags);
    if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
    RECT r = R;
    ExtTextOutW(FHandle, X, Y, options, &r, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
    RequiredState(csHandleValid | csFontValid);
    SIZE s{};
    GetTextExtentPoint32W(FHandle, Text.c_str(), static_cast<int>(Text.size()), &s);
    return TSize(s.cx, s.cy);
}

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    StretchDraw(Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState(csAllValid);
    SetBkColor(FHandle, GdiColor(FBrush->GetColor()));
    SetTextColor(FHandle, GdiColor(FFont->GetColor()));
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    Canvas->RequiredState(csHandleValid | csFontValid | csBrushValid);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
               Source.Width(), Source.Height(), static_cast<DWORD>(FCopyMode));
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap || Dest.Width() <= 0 || Dest.Height() <= 0) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    int w = Dest.Width(), h = Dest.Height();
    HDC src = Bitmap->GetCanvas()->GetHandle();
    constexpr DWORD ROP_DSna = 0x00220326;  // destination and not source
    // The mask: 1 where the picture has Color.
    TMemoryDC mask(FHandle, w, h, mbMonochrome);
    COLORREF oldBk = ::SetBkColor(src, static_cast<COLORREF>(ColorToRGB(Color)) & 0xFFFFFF);
    SetStretchBltMode(mask.Handle(), COLORONCOLOR);
    StretchBlt(mask.Handle(), 0, 0, w, h, src, Source.Left, Source.Top, Source.Width(), Source.Height(), SRCCOPY);
    ::SetBkColor(src, oldBk);
    // The picture with those pixels black, and the brush only there; the
    // mask's 1 bits turn white, its 0 bits black on the way.
    TMemoryDC picture(FHandle, w, h, mbCompatible);
    SetStretchBltMode(picture.Handle(), COLORONCOLOR);
    StretchBlt(picture.Handle(), 0, 0, w, h, src, Source.Left, Source.Top, Source.Width(), Source.Height(), SRCCOPY);
    ::SetTextColor(picture.Handle(), RGB(0, 0, 0));
    ::SetBkColor(picture.Handle(), RGB(255, 255, 255));
    BitBlt(picture.Handle(), 0, 0, w, h, mask.Handle(), 0, 0, ROP_DSna);
    TMemoryDC brush(FHandle, w, h, mbCompatible);
    HGDIOBJ oldBrush = SelectObject(brush.Handle(), FBrush->GetHandle());
    SetBrushOrgEx(brush.Handle(), -Dest.Left, -Dest.Top, nullptr);
    PatBlt(brush.Handle(), 0, 0, w, h, PATCOPY);
    SelectObject(brush.Handle(), oldBrush);
    ::SetTextColor(brush.Handle(), RGB(0, 0, 0));
    ::SetBkColor(brush.Handle(), RGB(255, 255, 255));
    BitBlt(brush.Handle(), 0, 0, w, h, mask.Handle(), 0, 0, SRCAND);
    BitBlt(picture.Handle(), 0, 0, w, h, brush.Handle(), 0, 0, SRCPAINT);
    BitBlt(FHandle, Dest.Left, Dest.Top, w, h, picture.Handle(), 0, 0, SRCCOPY);
    Changed();
}

// ---------------------------------------------------------------------------
// Graphic

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed(this);
}

void TGraphic::SetModified(bool Value) {
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*) {
    CountChange();
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

// ---------------------------------------------------------------------------
// Bitmap

// The canvas of a bitmap: a memory DC made on first drawing, with the
// bitmap's section selected. It is let go whenever the section is handed out
// or replaced.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }

    void FreeContext() {
        HDC dc = RawHandle();
        if (!dc) return;
        SetHandle(nullptr);
        if (FOldBitmap) SelectObject(dc, FOldBitmap);
        FOldBitmap = nullptr;
        DeleteDC(dc);
    }

protected:
    void CreateHandle() override {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return;
        if (FBitmap->FDib) FOldBitmap = SelectObject(dc, FBitmap->FDib);
        SetHandle(dc);
    }

private:
    TBitmap* FBitmap;
    HGDIOBJ FOldBitmap = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat) : FPixelFormat(AFormat) {
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() {
    delete FCanvas;
    FCanvas = nullptr;
    if (FDib) DeleteObject(FDib);
}

TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = new TBitmapCanvas(this);
        FCanvas->OnChange = TNotifyEvent(this, &TBitmap::Changed);
    }
    return FCanvas;
}

void TBitmap::FreeContext() {
    if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas)->FreeContext();
}

void TBitmap::FreeImage() {
    FreeContext();
    if (FDib) DeleteObject(FDib);
    FDib = nullptr;
    FBits = nullptr;
    FInfo.clear();
    FWidth = FHeight = 0;
}

void TBitmap::ReplaceImage(HBITMAP Dib, void* Bits, std::vector<uint8_t>&& Info, int32_t W, int32_t H,
                           TPixelFormat Format) {
    FreeImage();
    FDib = Dib;
    FBits = Bits;
    FInfo = std::move(Info);
    FWidth = W;
    FHeight = H;
    FPixelFormat = Format;
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    if (AWidth == FWidth && AHeight == FHeight) return;
    if (AWidth == 0 || AHeight == 0) {
        FreeImage();
        Changed(this);
        return;
    }
    std::vector<uint8_t> info;
    if (FInfo.empty()) {
        info = MakeInfo(AWidth, AHeight, FPixelFormat);
    } else {
        info = FInfo;
        HeaderOf(info).biWidth = AWidth;
        HeaderOf(info).biHeight = AHeight;
        HeaderOf(info).biSizeImage = StrideOf(AWidth, HeaderOf(info).biBitCount) * uint32_t(AHeight);
    }
    void* bits;
    HBITMAP dib = CreateSection(info, &bits);
    {
        TMemoryDC dst(dib);
        RECT all{0, 0, AWidth, AHeight};
        ::FillRect(dst.Handle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (FDib) {
            FreeContext();
            TMemoryDC src(FDib);
            BitBlt(dst.Handle(), 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), src.Handle(), 0, 0,
                   SRCCOPY);
        }
        GdiFlush();
    }
    ReplaceImage(dib, bits, std::move(info), AWidth, AHeight, FPixelFormat);
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat) return;
    if (Value == pfCustom) throw EInvalidGraphicOperation(L"Invalid pixel format");
    if (!FDib) {
        FPixelFormat = Value;
        Changed(this);
        return;
    }
    std::vector<uint8_t> info = MakeInfo(FWidth, FHeight, Value);
    void* bits;
    HBITMAP dib = CreateSection(info, &bits);
    {
        FreeContext();
        TMemoryDC dst(dib);
        TMemoryDC src(FDib);
        BitBlt(dst.Handle(), 0, 0, FWidth, FHeight, src.Handle(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    ReplaceImage(dib, bits, std::move(info), FWidth, FHeight, Value);
    Changed(this);
}

bool TBitmap::GetMonochrome() const {
    if (FPixelFormat != pf1bit) return false;
    if (FInfo.empty()) return true;
    int n;
    const RGBQUAD* p = PaletteOf(FInfo, n);
    auto is = [](const RGBQUAD& q, uint8_t v) { return q.rgbRed == v && q.rgbGreen == v && q.rgbBlue == v; };
    return n == 2 && is(p[0], 0) && is(p[1], 255);
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == GetMonochrome()) return;
    if (Value) {
        if (FPixelFormat == pf1bit) FPixelFormat = pfDevice;  // rebuild with the black and white table
        SetPixelFormat(pf1bit);
    } else {
        SetPixelFormat(pfDevice);
    }
}

HBITMAP TBitmap::GetHandle() {
    FreeContext();
    GdiFlush();
    return FDib;
}

void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FDib) return;
    if (!Value) {
        FreeImage();
        Changed(this);
        return;
    }
    DIBSECTION ds{};
    int n = GetObjectW(Value, sizeof ds, &ds);
    if (n < static_cast<int>(sizeof(BITMAP)) || ds.dsBm.bmWidth <= 0 || ds.dsBm.bmHeight <= 0)
        throw EInvalidGraphic(L"Invalid bitmap handle");
    int32_t w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight;
    std::vector<uint8_t> info;
    TPixelFormat format;
    if (n == static_cast<int>(sizeof(DIBSECTION))) {
        int bpp = ds.dsBmih.biBitCount;
        bool bitfields = ds.dsBmih.biCompression == BI_BITFIELDS;
        std::vector<RGBQUAD> palette;
        if (bpp <= 8) {
            palette.resize(size_t(1) << bpp);
            TMemoryDC dc(Value);
            UINT got = GetDIBColorTable(dc.Handle(), 0, static_cast<UINT>(palette.size()), palette.data());
            palette.resize(got ? got : palette.size());
        }
        info = MakeInfo(w, h, bpp, bitfields, reinterpret_cast<const uint32_t*>(ds.dsBitfields), palette);
        format = FormatOf(bpp, bitfields, reinterpret_cast<const uint32_t*>(ds.dsBitfields));
        if (format == pfCustom) {  // unusual masks: keep the pixels as plain 32 bits
            info = MakeInfo(w, h, pf32bit);
            format = pf32bit;
        }
    } else if (ds.dsBm.bmBitsPixel == 1) {
        info = MakeInfo(w, h, pf1bit);
        format = pf1bit;
    } else {
        info = MakeInfo(w, h, pfDevice);
        format = pfDevice;
    }
    void* bits;
    HBITMAP dib = CreateSection(info, &bits);
    {
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, Value, 0, static_cast<UINT>(h), bits, reinterpret_cast<BITMAPINFO*>(info.data()),
                  DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    // GetDIBits may have rewritten the table; it describes the same pixels.
    DeleteObject(Value);
    ReplaceImage(dib, bits, std::move(info), w, h, format);
    Changed(this);
}

HBITMAP TBitmap::ReleaseHandle() {
    FreeContext();
    GdiFlush();
    HBITMAP h = FDib;
    FDib = nullptr;
    FreeImage();
    Changed(this);
    return h;
}

void* TBitmap::ScanLine(int32_t Row) {
    if (!FDib || Row < 0 || Row >= FHeight) throw EInvalidGraphicOperation(L"Scan line index out of range");
    GdiFlush();
    // The row may be written through the pointer.
    CountChange();
    uint32_t stride = StrideOf(FWidth, HeaderOf(FInfo).biBitCount);
    return static_cast<uint8_t*>(FBits) + size_t(stride) * size_t(FHeight - 1 - Row);
}

TColor TBitmap::GetTransparentColor() {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    if (!FDib) return clDefault;
    return GetCanvas()->GetPixels(0, FHeight - 1) & 0x00FFFFFF;
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor) return;
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    if (Value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(GetTransparentColor());
}

HBITMAP TBitmap::MakeMonoDDB() {
    HBITMAP ddb = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
    if (!ddb) throw EOutOfResources(L"Out of system resources");
    GdiFlush();
    HDC screen = GetDC(nullptr);
    SetDIBits(screen, ddb, 0, static_cast<UINT>(FHeight), FBits, reinterpret_cast<const BITMAPINFO*>(FInfo.data()),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return ddb;
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
    if (!FDib || !ACanvas) return;
    HDC dst = ACanvas->GetHandle();
    if (GetMonochrome()) {
        // Black pixels in the context's text colour, white ones in its
        // background colour (the canvas font and brush colours).
        HBITMAP ddb = MakeMonoDDB();
        {
            TMemoryDC mono(ddb);
            COLORREF tc = GetTransparent() ? static_cast<COLORREF>(GetTransparentColor()) & 0xFFFFFF : CLR_INVALID;
            if (tc == RGB(255, 255, 255))
                DrawMonoInk(dst, R, mono.Handle(), FWidth, FHeight, false, GetTextColor(dst));
            else if (tc == RGB(0, 0, 0))
                DrawMonoInk(dst, R, mono.Handle(), FWidth, FHeight, true, GetBkColor(dst));
            else
                StretchBlt(dst, R.Left, R.Top, R.Width(), R.Height(), mono.Handle(), 0, 0, FWidth, FHeight,
                           static_cast<DWORD>(ACanvas->GetCopyMode()));
        }
        DeleteObject(ddb);
        return;
    }
    HDC src = GetCanvas()->GetHandle();
    if (GetTransparent()) {
        COLORREF tc = static_cast<COLORREF>(ColorToRGB(GetTransparentColor())) & 0xFFFFFF;
        TransparentBlt(dst, R.Left, R.Top, R.Width(), R.Height(), src, 0, 0, FWidth, FHeight, tc);
    } else {
        int oldMode = SetStretchBltMode(dst, COLORONCOLOR);
        StretchBlt(dst, R.Left, R.Top, R.Width(), R.Height(), src, 0, 0, FWidth, FHeight,
                   static_cast<DWORD>(ACanvas->GetCopyMode()));
        SetStretchBltMode(dst, oldMode);
    }
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        FreeImage();
        Changed(this);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        if (b->FDib) {
            GdiFlush();
            std::vector<uint8_t> info = b->FInfo;
            void* bits;
            HBITMAP dib = CreateSection(info, &bits);
            std::memcpy(bits, b->FBits, size_t(StrideOf(b->FWidth, HeaderOf(info).biBitCount)) * size_t(b->FHeight));
            ReplaceImage(dib, bits, std::move(info), b->FWidth, b->FHeight, b->FPixelFormat);
        } else {
            FreeImage();
            FPixelFormat = b->FPixelFormat;
        }
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        // Through the base setter without its own notification: one change
        // is reported below.
        if (GetTransparent() != b->GetTransparent()) {
            TNotifyEvent saved = OnChange;
            OnChange = nullptr;
            TGraphic::SetTransparent(b->GetTransparent());
            OnChange = saved;
        }
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

// Reads a DIB: with HasFileHeader a BMP file, else the resource form (info
// header, colour table, pixels). Every size and offset is checked against the
// data before use; what cannot be read raises EInvalidGraphic and leaves the
// bitmap as it was.
void TBitmap::LoadDIB(const uint8_t* Data, size_t Size, bool HasFileHeader) {
    auto invalid = [] { return EInvalidGraphic(L"Bitmap image is not valid"); };
    size_t off = 0;
    uint64_t fileBitsOffset = 0;
    if (HasFileHeader) {
        if (Size < 14 || Data[0] != 'B' || Data[1] != 'M') throw invalid();
        fileBitsOffset = Le32(Data + 10);
        off = 14;
    }
    if (Size - off < 4) throw invalid();
    uint32_t headerSize = Le32(Data + off);
    int32_t w, h;
    int bpp;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t entrySize = 4;
    size_t tableOffset;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (Size - off < headerSize) throw invalid();
        w = Le16(Data + off + 4);
        h = Le16(Data + off + 6);
        bpp = Le16(Data + off + 10);
        entrySize = 3;
        tableOffset = off + headerSize;
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= 1024) {
        if (Size - off < headerSize) throw invalid();
        const uint8_t* p = Data + off;
        w = static_cast<int32_t>(Le32(p + 4));
        h = static_cast<int32_t>(Le32(p + 8));
        bpp = Le16(p + 14);
        compression = Le32(p + 16);
        colorsUsed = Le32(p + 32);
        tableOffset = off + headerSize;
        if (compression == BI_BITFIELDS) {
            if (headerSize >= 52) {
                for (int i = 0; i < 3; ++i) masks[i] = Le32(p + 40 + 4 * i);
            } else {
                if (Size - tableOffset < 12) throw invalid();
                for (int i = 0; i < 3; ++i) masks[i] = Le32(Data + tableOffset + 4 * i);
                tableOffset += 12;
            }
        }
    } else {
        throw invalid();
    }
    if (w <= 0 || h == 0 || h == INT32_MIN) throw invalid();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) throw invalid();
    bool bitfields = compression == BI_BITFIELDS;
    if (compression != BI_RGB && !(bitfields && (bpp == 16 || bpp == 32))) throw invalid();
    bool topDown = h < 0;
    int32_t height = topDown ? -h : h;

    std::vector<RGBQUAD> palette;
    size_t tableEntries = colorsUsed;
    if (bpp <= 8) {
        size_t full = size_t(1) << bpp;
        if (tableEntries == 0) tableEntries = full;
        if (tableEntries > 256) throw invalid();
        palette.assign(full, RGBQUAD{0, 0, 0, 0});
    } else if (tableEntries > 65536) {
        throw invalid();
    }
    if ((Size - std::min(Size, tableOffset)) / entrySize < tableEntries || tableOffset > Size) throw invalid();
    for (size_t i = 0; i < palette.size() && i < tableEntries; ++i) {
        const uint8_t* e = Data + tableOffset + i * entrySize;
        palette[i] = RGBQUAD{e[0], e[1], e[2], 0};
    }
    size_t tableEnd = tableOffset + tableEntries * entrySize;

    uint64_t stride = StrideOf(w, bpp);
    if (stride == 0 || stride > Size || uint64_t(height) > Size / stride) throw invalid();
    uint64_t imageSize = stride * uint64_t(height);
    uint64_t bitsOffset = tableEnd;
    if (HasFileHeader && fileBitsOffset >= tableEnd && fileBitsOffset <= Size && imageSize <= Size - fileBitsOffset)
        bitsOffset = fileBitsOffset;
    if (bitsOffset > Size || imageSize > Size - bitsOffset) throw invalid();

    TPixelFormat format = FormatOf(bpp, bitfields, masks);
    // Standard masks are the plain layout of their depth.
    if (bitfields && (format == pf15bit || format == pf32bit)) bitfields = false;
    std::vector<uint8_t> info = MakeInfo(w, height, bpp, bitfields, masks, palette);
    void* bits;
    HBITMAP dib = CreateSection(info, &bits);
    const uint8_t* src = Data + bitsOffset;
    for (int32_t row = 0; row < height; ++row) {
        int32_t from = topDown ? height - 1 - row : row;
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(stride) * size_t(row), src + size_t(stride) * size_t(from),
                    size_t(stride));
    }
    ReplaceImage(dib, bits, std::move(info), w, height, format);
}

// A BMP file of the bitmap; nothing for an empty one. pfDevice sections are
// written with 24 bits per pixel.
AnsiString TBitmap::SaveDIB() {
    AnsiString out;
    if (!FDib) return out;
    GdiFlush();
    const BITMAPINFOHEADER& h = HeaderOf(FInfo);
    std::vector<uint8_t> info = FInfo;
    const uint8_t* pixels = static_cast<const uint8_t*>(FBits);
    std::vector<uint8_t> converted;
    if (FPixelFormat == pfDevice && h.biBitCount == 32) {
        info = MakeInfo(FWidth, FHeight, 24, false, nullptr, {});
        uint32_t srcStride = StrideOf(FWidth, 32), dstStride = StrideOf(FWidth, 24);
        converted.assign(size_t(dstStride) * size_t(FHeight), 0);
        for (int32_t y = 0; y < FHeight; ++y)
            for (int32_t x = 0; x < FWidth; ++x) {
                const uint8_t* s = pixels + size_t(srcStride) * y + size_t(x) * 4;
                uint8_t* d = converted.data() + size_t(dstStride) * y + size_t(x) * 3;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        pixels = converted.data();
    }
    const BITMAPINFOHEADER& oh = HeaderOf(info);
    size_t imageSize = size_t(StrideOf(FWidth, oh.biBitCount)) * size_t(FHeight);
    uint32_t offBits = static_cast<uint32_t>(14 + info.size());
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(offBits + imageSize));
    Put32(out, 0);
    Put32(out, offBits);
    PutBytes(out, info.data(), info.size());
    PutBytes(out, pixels, imageSize);
    return out;
}

void TBitmap::LoadFromStream(TStream* Stream) {
    AnsiString data = ReadRest(Stream);
    if (data.empty())
        FreeImage();
    else
        LoadDIB(reinterpret_cast<const uint8_t*>(data.data()), data.size(), true);
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) { WriteAll(Stream, SaveDIB()); }

void TBitmap::ReadData(TStream* Stream) {
    int32_t size = 0;
    Stream->ReadBuffer(&size, 4);
    if (size < 0 || size > Stream->GetSize() - Stream->GetPosition()) throw EInvalidGraphic(L"Bitmap image is not valid");
    AnsiString data(static_cast<size_t>(size), '\0');
    if (size) Stream->ReadBuffer(data.data(), size);
    if (data.empty())
        FreeImage();
    else
        LoadDIB(reinterpret_cast<const uint8_t*>(data.data()), data.size(), true);
    Changed(this);
}

void TBitmap::WriteData(TStream* Stream) {
    AnsiString data = SaveDIB();
    int32_t size = static_cast<int32_t>(data.size());
    Stream->WriteBuffer(&size, 4);
    WriteAll(Stream, data);
}

void TBitmap::LoadFromResource(HINSTANCE Instance, const wchar_t* Name, const String& Shown) {
    HRSRC res = FindResourceW(Instance, Name, reinterpret_cast<LPCWSTR>(RT_BITMAP));
    HGLOBAL mem = res ? LoadResource(Instance, res) : nullptr;
    const void* data = mem ? LockResource(mem) : nullptr;
    if (!data) throw EResNotFound(L"Resource " + Shown + L" not found");
    LoadDIB(static_cast<const uint8_t*>(data), SizeofResource(Instance, res), false);
    Changed(this);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    LoadFromResource(Instance, ResName.c_str(), ResName);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
    LoadFromResource(Instance, MAKEINTRESOURCEW(ResID), std::to_wstring(ResID));
}

// ---------------------------------------------------------------------------
// Icon

TIcon::~TIcon() { Clear(); }

void TIcon::Clear() {
    if (FHandle) DestroyIcon(FHandle);
    FHandle = nullptr;
    FData.clear();
    FWidth = FHeight = 0;
}

void TIcon::TakeHandle(HICON Value) {
    FHandle = Value;
    FWidth = FHeight = 0;
    if (!Value) return;
    ICONINFO ii{};
    if (!GetIconInfo(Value, &ii)) return;
    BITMAP bm{};
    if (ii.hbmColor && GetObjectW(ii.hbmColor, sizeof bm, &bm)) {
        FWidth = bm.bmWidth;
        FHeight = bm.bmHeight;
    } else if (ii.hbmMask && GetObjectW(ii.hbmMask, sizeof bm, &bm)) {
        FWidth = bm.bmWidth;
        FHeight = bm.bmHeight / 2;
    }
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
}

HICON TIcon::GetHandle() { return FHandle; }

void TIcon::SetHandle(HICON Value) {
    if (Value == FHandle) return;
    Clear();
    TakeHandle(Value);
    Changed(this);
}

HICON TIcon::ReleaseHandle() {
    HICON h = FHandle;
    FHandle = nullptr;
    Clear();
    Changed(this);
    return h;
}

void TIcon::SetWidth(int32_t Value) {
    if (Value != FWidth) throw EInvalidGraphicOperation(L"Cannot change the size of an icon");
}

void TIcon::SetHeight(int32_t Value) {
    if (Value != FHeight) throw EInvalidGraphicOperation(L"Cannot change the size of an icon");
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
    if (!FHandle || !ACanvas) return;
    DrawIconEx(ACanvas->GetHandle(), R.Left, R.Top, FHandle, R.Width(), R.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        Changed(this);
        return;
    }
    if (auto* i = dynamic_cast<TIcon*>(Source)) {
        if (i == this) return;
        AnsiString data = i->FData;
        HICON copy = (data.empty() && i->FHandle) ? CopyIcon(i->FHandle) : nullptr;
        Clear();
        if (!data.empty())
            LoadIcoFile(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        else
            TakeHandle(copy);
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

// An ICO file: the directory, then the images. The image that suits the
// system's large icon size best becomes the handle; the whole file is kept.
void TIcon::LoadIcoFile(const uint8_t* Data, size_t Size) {
    auto invalid = [] { return EInvalidGraphic(L"Icon image is not valid"); };
    if (Size < 6 || Le16(Data) != 0 || Le16(Data + 2) != 1) throw invalid();
    size_t count = Le16(Data + 4);
    if (count == 0 || (Size - 6) / 16 < count) throw invalid();
    // The directory in the resource form (14-byte entries with ids) that
    // LookupIconIdFromDirectoryEx reads; the id is the entry's number + 1.
    std::vector<uint8_t> dir(6 + count * 14);
    std::memcpy(dir.data(), Data, 6);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = Data + 6 + i * 16;
        uint32_t bytes = Le32(e + 8), offset = Le32(e + 12);
        if (offset > Size || bytes > Size - offset || bytes < 40) throw invalid();
        std::memcpy(&dir[6 + i * 14], e, 12);
        uint16_t id = static_cast<uint16_t>(i + 1);
        std::memcpy(&dir[6 + i * 14 + 12], &id, 2);
    }
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    int id = LookupIconIdFromDirectoryEx(dir.data(), TRUE, cx, cy, LR_DEFAULTCOLOR);
    size_t index = (id >= 1 && size_t(id) <= count) ? size_t(id - 1) : 0;
    const uint8_t* e = Data + 6 + index * 16;
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    std::vector<uint8_t> image(Data + Le32(e + 12), Data + Le32(e + 12) + Le32(e + 8));
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000, w, h,
                                          LR_DEFAULTCOLOR);
    if (!icon) throw invalid();
    Clear();
    FData.assign(reinterpret_cast<const char*>(Data), Size);
    TakeHandle(icon);
}

// The ICO file of the icon: as read, or made from the handle as one 32-bit
// image with its mask.
AnsiString TIcon::SaveIcoFile() {
    if (!FData.empty() || !FHandle) return FData;
    ICONINFO ii{};
    if (!GetIconInfo(FHandle, &ii)) throw EInvalidGraphic(L"Icon image is not valid");
    int32_t w = FWidth, h = FHeight;
    uint32_t xorSize = StrideOf(w, 32) * uint32_t(h), andStride = StrideOf(w, 1), andSize = andStride * uint32_t(h);
    std::vector<uint8_t> xorBits(xorSize), andBits(andSize);
    HDC screen = GetDC(nullptr);
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[2];
    } bi{};
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biPlanes = 1;
    bi.h.biCompression = BI_RGB;
    bi.h.biBitCount = 32;
    if (ii.hbmColor) {
        bi.h.biHeight = h;
        GetDIBits(screen, ii.hbmColor, 0, UINT(h), xorBits.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    } else {  // monochrome icon: the mask's lower half is the image
        bi.h.biHeight = 2 * h;
        GetDIBits(screen, ii.hbmMask, 0, UINT(h), xorBits.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    }
    std::memset(&bi, 0, sizeof bi);
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biPlanes = 1;
    bi.h.biCompression = BI_RGB;
    bi.h.biBitCount = 1;
    bi.h.biHeight = ii.hbmColor ? h : 2 * h;
    GetDIBits(screen, ii.hbmMask, ii.hbmColor ? 0 : UINT(h), UINT(h), andBits.data(),
              reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);

    AnsiString out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(char(w < 256 ? w : 0));
    out.push_back(char(h < 256 ? h : 0));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 40 + xorSize + andSize);
    Put32(out, 22);
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = 2 * h;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = xorSize + andSize;
    PutBytes(out, &ih, sizeof ih);
    PutBytes(out, xorBits.data(), xorBits.size());
    PutBytes(out, andBits.data(), andBits.size());
    return out;
}

void TIcon::LoadFromStream(TStream* Stream) {
    AnsiString data = ReadRest(Stream);
    if (data.empty())
        Clear();
    else
        LoadIcoFile(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) { WriteAll(Stream, SaveIcoFile()); }

void TIcon::LoadFromResource(HINSTANCE Instance, const wchar_t* Name, const String& Shown) {
    HICON icon = static_cast<HICON>(LoadImageW(Instance, Name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    if (!icon) throw EResNotFound(L"Resource " + Shown + L" not found");
    Clear();
    TakeHandle(icon);
    Changed(this);
}

void TIcon::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    LoadFromResource(Instance, ResName.c_str(), ResName);
}

void TIcon::LoadFromResourceID(HINSTANCE Instance, int ResID) {
    LoadFromResource(Instance, MAKEINTRESOURCEW(ResID), std::to_wstring(ResID));
}

// ---------------------------------------------------------------------------
// Picture

namespace {

struct FileFormat {
    String Extension;  // lower case, without the dot
    String Description;
    TClass GraphicClass;
    TGraphicFactory Factory;
};

std::vector<FileFormat>& FileFormats() {
    static std::vector<FileFormat> formats = {
        {L"bmp", L"Bitmaps", TBitmap::StaticClass(), []() -> TGraphic* { return new TBitmap(); }},
        {L"ico", L"Icons", TIcon::StaticClass(), []() -> TGraphic* { return new TIcon(); }},
    };
    return formats;
}

String LowerAscii(String s) {
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c + 32);
    return s;
}

TGraphicFactory FactoryOfClass(TClass cls) {
    for (const FileFormat& f : FileFormats())
        if (f.GraphicClass == cls) return f.Factory;
    return nullptr;
}

}  // namespace

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass,
                                  TGraphicFactory Factory) {
    String ext = LowerAscii(Extension);
    if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
    // Later registrations win over earlier ones for the same extension.
    FileFormats().insert(FileFormats().begin(), FileFormat{ext, Description, GraphicClass, Factory});
}

TPicture::~TPicture() {
    TGraphic* g = FGraphic;
    FGraphic = nullptr;
    delete g;
}

void TPicture::ReplaceGraphic(TGraphic* NewGraphic) {
    TGraphic* old = FGraphic;
    FGraphic = NewGraphic;
    if (FGraphic) FGraphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
    delete old;
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
    if (!Value) {
        ReplaceGraphic(nullptr);
        return;
    }
    if (Value == FGraphic) return;
    TGraphicFactory make = FactoryOfClass(Value->ClassType());
    if (!make) throw EInvalidGraphic(L"Unknown picture format: " + Value->ClassName());
    std::unique_ptr<TGraphic> copy(make());
    copy->Assign(Value);
    ReplaceGraphic(copy.release());
}

TBitmap* TPicture::GetBitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic)) ReplaceGraphic(new TBitmap());
    return static_cast<TBitmap*>(FGraphic);
}

TIcon* TPicture::GetIcon() {
    if (!dynamic_cast<TIcon*>(FGraphic)) ReplaceGraphic(new TIcon());
    return static_cast<TIcon*>(FGraphic);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source)
        SetGraphic(nullptr);
    else if (auto* p = dynamic_cast<TPicture*>(Source))
        SetGraphic(p->FGraphic);
    else if (auto* g = dynamic_cast<TGraphic*>(Source))
        SetGraphic(g);
    else
        TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) {
    if (auto* g = dynamic_cast<TGraphic*>(Dest))
        g->Assign(FGraphic);
    else
        TPersistent::AssignTo(Dest);
}

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

void TPicture::LoadFromFile(const String& FileName) {
    size_t dot = FileName.find_last_of(L'.');
    size_t slash = FileName.find_last_of(L"\\/:");
    String ext = (dot == String::npos || (slash != String::npos && dot < slash)) ? String()
                                                                                  : LowerAscii(FileName.substr(dot + 1));
    TGraphicFactory make = nullptr;
    for (const FileFormat& f : FileFormats())
        if (!ext.empty() && f.Extension == ext) {
            make = f.Factory;
            break;
        }
    if (!make) throw EInvalidGraphic(L"Unknown picture file extension (." + ext + L")");
    std::unique_ptr<TGraphic> g(make());
    g->LoadFromFile(FileName);
    ReplaceGraphic(g.release());
}

void TPicture::SaveToFile(const String& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

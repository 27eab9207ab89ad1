#include "AdvGDIP.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "SysUtils.h"

using namespace Gdiplus::DllExports;
namespace gp = Gdiplus;

static_assert(sizeof(TGPPoint) == sizeof(gp::Point) && sizeof(TGPPointF) == sizeof(gp::PointF));
static_assert(sizeof(TGPRect) == sizeof(gp::Rect) && sizeof(TGPRectF) == sizeof(gp::RectF));

namespace {

// Our records have GDI+'s layout; these hand them over as GDI+'s own types.
const gp::RectF* F(const TGPRectF& r) { return reinterpret_cast<const gp::RectF*>(&r); }
gp::RectF* F(TGPRectF& r) { return reinterpret_cast<gp::RectF*>(&r); }
const gp::Rect* I(const TGPRect& r) { return reinterpret_cast<const gp::Rect*>(&r); }
const gp::PointF* F(const TGPPointF* p) { return reinterpret_cast<const gp::PointF*>(p); }
gp::PointF* F(TGPPointF* p) { return reinterpret_cast<gp::PointF*>(p); }
const gp::Point* I(const TGPPoint* p) { return reinterpret_cast<const gp::Point*>(p); }
gp::Point* I(TGPPoint* p) { return reinterpret_cast<gp::Point*>(p); }

// A missing wrapper goes to GDI+ as a null handle.
template <class W>
auto N(const W* w) -> decltype(w->Native()) { return w ? w->Native() : nullptr; }

// Start-up records and tokens, made on first use.
struct StartupState {
    gp::GdiplusStartupInput input;
    gp::GdiplusStartupOutput output;
    ULONG_PTR token = 0;
    ULONG_PTR hookToken = 0;
};
StartupState& Startup() {
    static StartupState state;
    return state;
}

bool win7ScenicRibbon = false;
bool tabsOnGlass = false;

int WindowsMajorVersion() { return static_cast<int>(GetWindowsVersionInfo().Major); }

// Whether this code was linked into a DLL rather than the program itself:
// GDI+ must not be shut down from a DLL's unload.
bool InSharedLibrary() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&InSharedLibrary), &self);
    return self != GetModuleHandleW(nullptr);
}

// Run at exit once GDI+ was started.
void __cdecl ShutdownGdiplus() {
    StartupState& st = Startup();
    if (!st.token || InSharedLibrary()) return;
    if (st.hookToken && st.output.NotificationUnhook) st.output.NotificationUnhook(st.hookToken);
    gp::GdiplusShutdown(st.token);
    st.token = 0;
}

}  // namespace

Status EnsureGdiplusStarted() {
    StartupState& st = Startup();
    if (st.token) return Ok;
    st.input.GdiplusVersion = 1;
    st.input.DebugEventCallback = nullptr;
    st.input.SuppressBackgroundThread = TRUE;
    st.input.SuppressExternalCodecs = FALSE;
    st.output.NotificationHook = nullptr;
    st.output.NotificationUnhook = nullptr;
    Status s = gp::GdiplusStartup(&st.token, &st.input, &st.output);
    if (s != Ok) {
        st.token = 0;
        return s;
    }
    // With the background thread suppressed, older systems want the hook.
    if (WindowsMajorVersion() < 6 && st.output.NotificationHook) st.output.NotificationHook(&st.hookToken);
    static const bool shutdownAtExit = std::atexit(ShutdownGdiplus) == 0;
    (void)shutdownAtExit;
    return Ok;
}

ARGB ArgbFromColor(uint8_t alpha, TColor color) {
    uint32_t rgb = uint32_t(ColorToRGB(color));
    return ArgbFromChannels(alpha, uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16));
}
ARGB OpaqueArgbFromColor(TColor color) { return ArgbFromColor(255, color); }

void SetWin7ScenicRibbonFlag(bool Value) { win7ScenicRibbon = Value; }
bool Win7ScenicRibbonFlag() { return win7ScenicRibbon; }
void SetTabsOnGlassFlag(bool Value) { tabsOnGlass = Value; }
bool TabsOnGlassFlag() { return tabsOnGlass; }

// ---------------------------------------------------------------------------

TGdiplusBase::TGdiplusBase() { EnsureGdiplusStarted(); }

void* TGdiplusBase::operator new(size_t size) {
    void* p = GdipAlloc(size);
    if (!p && EnsureGdiplusStarted() == Ok) p = GdipAlloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void TGdiplusBase::operator delete(void* p) noexcept {
    if (p) GdipFree(p);
}

#define STATUS_METHODS(Class, field)                                   \
    Status Class::GetLastStatus() {                                    \
        Status s = field;                                              \
        field = Ok;                                                    \
        return s;                                                      \
    }                                                                  \
    Status Class::SetStatus(Status s) {                                \
        if (s != Ok) field = s;                                        \
        return s;                                                      \
    }

// ---------------------------------------------------------------------------
// TGPGraphics

STATUS_METHODS(TGPGraphics, lastResult)

TGPGraphics::TGPGraphics(HDC hdc) { lastResult = GdipCreateFromHDC(hdc, &nativeGraphics); }
TGPGraphics::TGPGraphics(TGPImage* image) {
    if (image) lastResult = GdipGetImageGraphicsContext(image->Native(), &nativeGraphics);
}
TGPGraphics* TGPGraphics::FromImage(TGPImage* image) { return new TGPGraphics(image); }
TGPGraphics::~TGPGraphics() {
    if (nativeGraphics) GdipDeleteGraphics(nativeGraphics);
}

void TGPGraphics::Flush(FlushIntention intention) { GdipFlush(nativeGraphics, intention); }
Status TGPGraphics::Clear(ARGB color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color)); }
HDC TGPGraphics::GetHDC() {
    HDC dc = nullptr;
    SetStatus(GdipGetDC(nativeGraphics, &dc));
    return dc;
}
void TGPGraphics::ReleaseHDC(HDC hdc) { SetStatus(GdipReleaseDC(nativeGraphics, hdc)); }
Status TGPGraphics::SetTransform(const TGPMatrix* matrix) {
    return SetStatus(GdipSetWorldTransform(nativeGraphics, N(matrix)));
}
Status TGPGraphics::ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }
Status TGPGraphics::SetTextRenderingHint(TextRenderingHint hint) {
    return SetStatus(GdipSetTextRenderingHint(nativeGraphics, hint));
}
TextRenderingHint TGPGraphics::GetTextRenderingHint() {
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    SetStatus(GdipGetTextRenderingHint(nativeGraphics, &hint));
    return hint;
}
Status TGPGraphics::SetSmoothingMode(SmoothingMode mode) {
    return SetStatus(GdipSetSmoothingMode(nativeGraphics, mode));
}
SmoothingMode TGPGraphics::GetSmoothingMode() {
    SmoothingMode mode = SmoothingModeInvalid;
    SetStatus(GdipGetSmoothingMode(nativeGraphics, &mode));
    return mode;
}
Status TGPGraphics::SetCompositingQuality(CompositingQuality quality) {
    return SetStatus(GdipSetCompositingQuality(nativeGraphics, quality));
}
CompositingQuality TGPGraphics::GetCompositingQuality() {
    CompositingQuality q = CompositingQualityDefault;
    SetStatus(GdipGetCompositingQuality(nativeGraphics, &q));
    return q;
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path) {
    return SetStatus(GdipDrawPath(nativeGraphics, N(pen), N(path)));
}
Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path) {
    return SetStatus(GdipFillPath(nativeGraphics, N(brush), N(path)));
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& r) {
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height) {
    return SetStatus(GdipFillRectangle(nativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& r) {
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height) {
    return SetStatus(GdipDrawRectangle(nativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2) {
    return SetStatus(GdipDrawLine(nativeGraphics, N(pen), x1, y1, x2, y2));
}
Status TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                            float sweepAngle) {
    return SetStatus(GdipDrawArc(nativeGraphics, N(pen), x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& r, float startAngle, float sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height) {
    return SetStatus(GdipDrawEllipse(nativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRect& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, int32_t x, int32_t y, int32_t width, int32_t height) {
    return SetStatus(GdipDrawEllipseI(nativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height) {
    return SetStatus(GdipFillEllipse(nativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRect& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, int32_t x, int32_t y, int32_t width, int32_t height) {
    return SetStatus(GdipFillEllipseI(nativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count) {
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count, FillMode fillMode) {
    return SetStatus(GdipFillPolygon(nativeGraphics, N(brush), F(points), count, fillMode));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count) {
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count, FillMode fillMode) {
    return SetStatus(GdipFillPolygonI(nativeGraphics, N(brush), I(points), count, fillMode));
}

Status TGPGraphics::DrawImage(TGPImage* image, int32_t x, int32_t y) {
    return SetStatus(GdipDrawImageI(nativeGraphics, N(image), x, y));
}
Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height) {
    return SetStatus(GdipDrawImageRect(nativeGraphics, N(image), x, y, width, height));
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& r) {
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& d, float srcx, float srcy, float srcwidth,
                              float srcheight, Unit srcUnit, const TGPImageAttributes* imageAttributes,
                              DrawImageAbort callback, void* callbackData) {
    return SetStatus(GdipDrawImageRectRect(nativeGraphics, N(image), d.X, d.Y, d.Width, d.Height, srcx, srcy,
                                           srcwidth, srcheight, srcUnit, N(imageAttributes), callback,
                                           callbackData));
}
Status TGPGraphics::DrawImageRect(TGPImage* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    return DrawImage(image, float(x), float(y), float(w), float(h));
}
Status TGPGraphics::DrawImageRect(TGPImage* image, const TGPRectF& r) {
    return DrawImageRect(image, int32_t(std::lround(r.X)), int32_t(std::lround(r.Y)), int32_t(std::lround(r.Width)),
                         int32_t(std::lround(r.Height)));
}

Status TGPGraphics::SetClip(const TGPRegion* region, CombineMode combineMode) {
    return SetStatus(GdipSetClipRegion(nativeGraphics, N(region), combineMode));
}
Status TGPGraphics::SetClip(const TGPGraphicsPath* path, CombineMode combineMode) {
    return SetStatus(GdipSetClipPath(nativeGraphics, N(path), combineMode));
}
Status TGPGraphics::ExcludeClip(const TGPRectF& r) {
    return SetStatus(GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, CombineModeExclude));
}
Status TGPGraphics::ExcludeClip(const TGPRegion* region) {
    return SetStatus(GdipSetClipRegion(nativeGraphics, N(region), CombineModeExclude));
}
Status TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }

namespace {
// The characters of text to hand to GDI+: all of them for a length below 0
// or past the end (GDI+ would read beyond the text otherwise).
int32_t ClampLength(const wchar_t* text, int32_t length) {
    int32_t whole = text ? int32_t(wcslen(text)) : 0;
    return length < 0 || length > whole ? whole : length;
}
}  // namespace

Status TGPGraphics::MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font,
                                  const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                                  TGPRectF& boundingBox, int32_t* codepointsFitted, int32_t* linesFilled) {
    INT fitted = 0, lines = 0;
    Status s = SetStatus(GdipMeasureString(nativeGraphics, FString, length, N(font), F(layoutRect), N(stringFormat),
                                           F(boundingBox), &fitted, &lines));
    if (codepointsFitted) *codepointsFitted = fitted;
    if (linesFilled) *linesFilled = lines;
    return s;
}
Status TGPGraphics::MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font,
                                  const TGPPointF& origin, const TGPStringFormat* stringFormat,
                                  TGPRectF& boundingBox) {
    return MeasureString(FString, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, boundingBox);
}
Status TGPGraphics::MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font,
                                  const TGPRectF& layoutRect, TGPRectF& boundingBox) {
    return MeasureString(FString, length, font, layoutRect, nullptr, boundingBox);
}

Status TGPGraphics::DrawString(const wchar_t* FString, int32_t length, const TGPFont* font,
                               const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    if (!FString) FString = L"";
    return SetStatus(GdipDrawString(nativeGraphics, FString, ClampLength(FString, length), N(font), F(layoutRect),
                                    N(stringFormat), N(brush)));
}
Status TGPGraphics::DrawString(const String& FString, int32_t length, const TGPFont* font,
                               const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    return DrawString(FString.c_str(), length, font, layoutRect, stringFormat, brush);
}
Status TGPGraphics::DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                               const TGPStringFormat* stringFormat, const TGPBrush* brush) {
    return DrawString(FString.c_str(), length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, brush);
}
Status TGPGraphics::DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                               const TGPBrush* brush) {
    return DrawString(FString, length, font, origin, nullptr, brush);
}

TGPFont* TGPGraphics::MakeFont(TFont* AFont) {
    auto* family = new TGPFontFamily(AFont->GetName());
    Status s = family->GetLastStatus();
    if (s == FontFamilyNotFound || s == FontStyleNotFound) {
        delete family;
        family = new TGPFontFamily(L"Arial");
    }
    int32_t style = gp::FontStyleRegular;
    TFontStyles fs = AFont->GetStyle();
    if (fs.Contains(fsBold)) style |= gp::FontStyleBold;
    if (fs.Contains(fsItalic)) style |= gp::FontStyleItalic;
    if (fs.Contains(fsUnderline)) style |= gp::FontStyleUnderline;
    TGPFont* font = nullptr;
    if (family->Native()) {
        font = new TGPFont(family, float(AFont->GetSize()), style, UnitPoint);
    } else {
        // Not even Arial is installed: the system's sans serif face stands in.
        font = new TGPFont(TGPFontFamily::GenericSansSerif(), float(AFont->GetSize()), style, UnitPoint);
    }
    delete family;
    return font;
}

int32_t TGPGraphics::TextWidth(const String& FString, TFont* font) {
    TGPFont* f = MakeFont(font);
    TGPRectF box;
    MeasureString(FString.c_str(), int32_t(FString.size()), f, TGPRectF{0, 0, 10000, 10000}, box);
    delete f;
    return int32_t(std::lround(box.Width));
}

int32_t TGPGraphics::TextHeight(const String& FString, TFont* font) {
    TGPFont* f = MakeFont(font);
    TGPRectF box;
    MeasureString(FString.c_str(), int32_t(FString.size()), f, TGPRectF{0, 0, 10000, 10000}, box);
    delete f;
    return int32_t(std::lround(box.Height));
}

int32_t TGPGraphics::DrawText(const String& FString, int32_t len, TRect& rect, TFont* font, uint32_t style,
                              TColor bkColor) {
    TGPFont* f = MakeFont(font);
    const bool calcRect = (style & DT_CALCRECT) != 0;
    if (calcRect || bkColor != clNone) {
        String copy = FString;
        float extra = 2;
        if (font->GetSize() > 8) extra += float(std::lround((font->GetSize() - 8) / 1.5));
        // A trailing blank has no width of its own when measured.
        if (copy.size() > 1 && copy.back() == L' ') copy.back() = L'i';
        TGPRectF box;
        MeasureString(copy.c_str(), ClampLength(copy.c_str(), len), f,
                      TGPRectF{float(rect.Left), float(rect.Top), float(rect.Right - rect.Left + 1000),
                               float(rect.Bottom - rect.Top)},
                      box);
        rect.Right = rect.Left + int32_t(std::lround(box.Width - extra));
        rect.Bottom = rect.Top + int32_t(std::lround(box.Height));
        if (bkColor != clNone) {
            TGPSolidBrush bk(OpaqueArgbFromColor(bkColor));
            FillRectangle(&bk, float(rect.Left + 1), float(rect.Top), box.Width - extra + 1, box.Height);
        }
    }
    if (!calcRect) {
        TGPSolidBrush fore(OpaqueArgbFromColor(font->GetColor()));
        DrawString(FString, len, f, TGPPointF{float(rect.Left), float(rect.Top)}, &fore);
    }
    delete f;
    return rect.Bottom - rect.Top;
}

// ---------------------------------------------------------------------------
// Brushes

STATUS_METHODS(TGPBrush, lastResult)

TGPBrush::TGPBrush() : lastResult(NotImplemented) {}
TGPBrush::TGPBrush(gp::GpBrush* native, Status status) : nativeBrush(native), lastResult(status) {}
TGPBrush::~TGPBrush() {
    if (nativeBrush) GdipDeleteBrush(nativeBrush);
}

TGPSolidBrush::TGPSolidBrush(ARGB color) : TGPBrush(nullptr, Ok) {
    gp::GpSolidFill* b = nullptr;
    lastResult = GdipCreateSolidFill(color, &b);
    nativeBrush = b;
}

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor) : TGPBrush(nullptr, Ok) {
    gp::GpHatch* b = nullptr;
    lastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &b);
    nativeBrush = b;
}
HatchStyle TGPHatchBrush::GetHatchStyle() {
    HatchStyle h = gp::HatchStyleHorizontal;
    SetStatus(GdipGetHatchStyle(static_cast<gp::GpHatch*>(nativeBrush), &h));
    return h;
}
ARGB TGPHatchBrush::GetForegroundColor() {
    ARGB c = 0;
    SetStatus(GdipGetHatchForegroundColor(static_cast<gp::GpHatch*>(nativeBrush), &c));
    return c;
}
ARGB TGPHatchBrush::GetBackgroundColor() {
    ARGB c = 0;
    SetStatus(GdipGetHatchBackgroundColor(static_cast<gp::GpHatch*>(nativeBrush), &c));
    return c;
}

#define TEXTURE_CTOR(call)                    \
    : TGPBrush(nullptr, Ok) {                 \
        gp::GpTexture* b = nullptr;           \
        lastResult = call;                    \
        nativeBrush = b;                      \
    }
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode)
    TEXTURE_CTOR(GdipCreateTexture(N(image), wrapMode, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& r)
    TEXTURE_CTOR(GdipCreateTexture2(N(image), wrapMode, r.X, r.Y, r.Width, r.Height, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& r)
    TEXTURE_CTOR(GdipCreateTexture2I(N(image), wrapMode, r.X, r.Y, r.Width, r.Height, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float x, float y, float w, float h)
    TEXTURE_CTOR(GdipCreateTexture2(N(image), wrapMode, x, y, w, h, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int32_t x, int32_t y, int32_t w, int32_t h)
    TEXTURE_CTOR(GdipCreateTexture2I(N(image), wrapMode, x, y, w, h, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPImageAttributes* attrs, const TGPRectF& r)
    TEXTURE_CTOR(GdipCreateTextureIA(N(image), N(attrs), r.X, r.Y, r.Width, r.Height, &b))
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPImageAttributes* attrs, const TGPRect& r)
    TEXTURE_CTOR(GdipCreateTextureIAI(N(image), N(attrs), r.X, r.Y, r.Width, r.Height, &b))
#undef TEXTURE_CTOR

static gp::GpTexture* Tex(gp::GpBrush* b) { return static_cast<gp::GpTexture*>(b); }
Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order) {
    return SetStatus(GdipTranslateTextureTransform(Tex(nativeBrush), dx, dy, order));
}
Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
    return SetStatus(GdipScaleTextureTransform(Tex(nativeBrush), sx, sy, order));
}
Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateTextureTransform(Tex(nativeBrush), angle, order));
}
Status TGPTextureBrush::ResetTransform() { return SetStatus(GdipResetTextureTransform(Tex(nativeBrush))); }
Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetTextureWrapMode(Tex(nativeBrush), wrapMode));
}
WrapMode TGPTextureBrush::GetWrapMode() {
    WrapMode w = WrapModeTile;
    SetStatus(GdipGetTextureWrapMode(Tex(nativeBrush), &w));
    return w;
}
TGPImage* TGPTextureBrush::GetImage() {
    gp::GpImage* image = nullptr;
    Status s = SetStatus(GdipGetTextureImage(Tex(nativeBrush), &image));
    return image ? new TGPImage(image, s) : nullptr;
}

#define LINE_CTOR(call)                       \
    : TGPBrush(nullptr, Ok) {                 \
        gp::GpLineGradient* b = nullptr;      \
        lastResult = call;                    \
        nativeBrush = b;                      \
    }
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& p1, const TGPPointF& p2, ARGB c1, ARGB c2)
    LINE_CTOR(GdipCreateLineBrush(F(&p1), F(&p2), c1, c2, WrapModeTile, &b))
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& p1, const TGPPoint& p2, ARGB c1, ARGB c2)
    LINE_CTOR(GdipCreateLineBrushI(I(&p1), I(&p2), c1, c2, WrapModeTile, &b))
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& r, ARGB c1, ARGB c2, LinearGradientMode mode)
    LINE_CTOR(GdipCreateLineBrushFromRect(F(r), c1, c2, mode, WrapModeTile, &b))
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& r, ARGB c1, ARGB c2, LinearGradientMode mode)
    LINE_CTOR(GdipCreateLineBrushFromRectI(I(r), c1, c2, mode, WrapModeTile, &b))
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& r, ARGB c1, ARGB c2, float angle, bool scalable)
    LINE_CTOR(GdipCreateLineBrushFromRectWithAngle(F(r), c1, c2, angle, scalable, WrapModeTile, &b))
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& r, ARGB c1, ARGB c2, float angle, bool scalable)
    LINE_CTOR(GdipCreateLineBrushFromRectWithAngleI(I(r), c1, c2, angle, scalable, WrapModeTile, &b))
#undef LINE_CTOR

static gp::GpLineGradient* Line(gp::GpBrush* b) { return static_cast<gp::GpLineGradient*>(b); }
Status TGPLinearGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions,
                                                      int32_t count) {
    if (count <= 0 || !presetColors || !blendPositions) return SetStatus(InvalidParameter);
    return SetStatus(GdipSetLinePresetBlend(Line(nativeBrush), presetColors, blendPositions, count));
}
Status TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetLineGammaCorrection(Line(nativeBrush), useGammaCorrection));
}

static gp::GpPathGradient* PathGrad(gp::GpBrush* b) { return static_cast<gp::GpPathGradient*>(b); }
TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path) : TGPBrush(nullptr, Ok) {
    gp::GpPathGradient* b = nullptr;
    lastResult = GdipCreatePathGradientFromPath(N(path), &b);
    nativeBrush = b;
}
Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
    return SetStatus(GdipSetPathGradientCenterColor(PathGrad(nativeBrush), color));
}
ARGB TGPPathGradientBrush::GetCenterColor() {
    ARGB c = 0;
    SetStatus(GdipGetPathGradientCenterColor(PathGrad(nativeBrush), &c));
    return c;
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& p) {
    return SetStatus(GdipSetPathGradientCenterPoint(PathGrad(nativeBrush), F(&p)));
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& p) {
    return SetStatus(GdipSetPathGradientCenterPointI(PathGrad(nativeBrush), I(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& p) {
    return SetStatus(GdipGetPathGradientCenterPoint(PathGrad(nativeBrush), F(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& p) {
    return SetStatus(GdipGetPathGradientCenterPointI(PathGrad(nativeBrush), I(&p)));
}
int32_t TGPPathGradientBrush::GetPointCount() {
    INT count = 0;
    SetStatus(GdipGetPathGradientPointCount(PathGrad(nativeBrush), &count));
    return count;
}
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int32_t& count) {
    int32_t points = GetPointCount();
    if (!colors || points <= 0 || count > points || count <= 0) return SetStatus(InvalidParameter);
    INT n = count;
    Status s = SetStatus(GdipSetPathGradientSurroundColorsWithCount(PathGrad(nativeBrush), colors, &n));
    if (s == Ok) count = n;
    return s;
}
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int32_t& count) {
    if (!colors) return SetStatus(InvalidParameter);
    INT have = 0;
    Status s = SetStatus(GdipGetPathGradientSurroundColorCount(PathGrad(nativeBrush), &have));
    if (s != Ok) return s;
    if (have <= 0 || count < have) return SetStatus(InsufficientBuffer);
    INT n = count;
    s = SetStatus(GdipGetPathGradientSurroundColorsWithCount(PathGrad(nativeBrush), colors, &n));
    if (s == Ok) count = n;
    return s;
}
Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions,
                                                    int32_t count) {
    if (count <= 0 || !presetColors || !blendPositions) return SetStatus(InvalidParameter);
    return SetStatus(GdipSetPathGradientPresetBlend(PathGrad(nativeBrush), presetColors, blendPositions, count));
}
Status TGPPathGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetPathGradientGammaCorrection(PathGrad(nativeBrush), useGammaCorrection));
}
Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetPathGradientWrapMode(PathGrad(nativeBrush), wrapMode));
}

// ---------------------------------------------------------------------------
// TGPPen

STATUS_METHODS(TGPPen, lastResult)

TGPPen::TGPPen(ARGB color, float width) { lastResult = GdipCreatePen1(color, width, UnitWorld, &nativePen); }
TGPPen::TGPPen(const TGPBrush* brush, float width) {
    lastResult = GdipCreatePen2(N(brush), width, UnitWorld, &nativePen);
}
TGPPen::~TGPPen() {
    if (nativePen) GdipDeletePen(nativePen);
}
Status TGPPen::SetBrush(const TGPBrush* brush) { return SetStatus(GdipSetPenBrushFill(nativePen, N(brush))); }
TGPBrush* TGPPen::GetBrush() {
    PenType type = GetPenType();
    gp::GpBrush* b = nullptr;
    Status s = SetStatus(GdipGetPenBrushFill(nativePen, &b));
    switch (type) {
    case PenTypeSolidColor: return new TGPSolidBrush(b, s);
    case PenTypeHatchFill: return new TGPHatchBrush(b, s);
    case PenTypeTextureFill: return new TGPTextureBrush(b, s);
    case PenTypeLinearGradient: return new TGPLinearGradientBrush(b, s);
    default: return new TGPBrush(b, s);
    }
}
PenType TGPPen::GetPenType() {
    PenType t = PenTypeUnknown;
    SetStatus(GdipGetPenFillType(nativePen, &t));
    return t;
}
Status TGPPen::SetDashStyle(DashStyle dashStyle) { return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle)); }
DashStyle TGPPen::GetDashStyle() {
    DashStyle d = DashStyleSolid;
    SetStatus(GdipGetPenDashStyle(nativePen, &d));
    return d;
}
Status TGPPen::SetEndCap(LineCap endCap) { return SetStatus(GdipSetPenEndCap(nativePen, endCap)); }

// ---------------------------------------------------------------------------
// TGPGraphicsPath

STATUS_METHODS(TGPGraphicsPath, lastResult)

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) { lastResult = GdipCreatePath(fillMode, &nativePath); }
TGPGraphicsPath::TGPGraphicsPath(gp::GpPath* native, Status status) : nativePath(native), lastResult(status) {}
TGPGraphicsPath::~TGPGraphicsPath() {
    if (nativePath) GdipDeletePath(nativePath);
}
Status TGPGraphicsPath::Reset() { return SetStatus(GdipResetPath(nativePath)); }
Status TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
Status TGPGraphicsPath::AddLine(const TGPPointF& a, const TGPPointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}
Status TGPGraphicsPath::AddLines(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathLine2I(nativePath, I(points), count));
}
Status TGPGraphicsPath::AddRectangle(const TGPRectF& r) {
    return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddRectangle(const TGPRect& r) {
    return SetStatus(GdipAddPathRectangleI(nativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return SetStatus(GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddArc(const TGPRectF& r, float startAngle, float sweepAngle) {
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddEllipse(const TGPRectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
    return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
}
Status TGPGraphicsPath::AddPie(const TGPRectF& r, float startAngle, float sweepAngle) {
    return AddPie(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return SetStatus(GdipAddPathPie(nativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int32_t count) {
    return SetStatus(GdipAddPathPolygon(nativePath, F(points), count));
}
Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathPolygonI(nativePath, I(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int32_t count) {
    return SetStatus(GdipAddPathCurve(nativePath, F(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathCurveI(nativePath, I(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int32_t count, float tension) {
    return SetStatus(GdipAddPathCurve2I(nativePath, I(points), count, tension));
}
Status TGPGraphicsPath::AddBezier(const TGPPointF& a, const TGPPointF& b, const TGPPointF& c, const TGPPointF& d) {
    return AddBezier(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y);
}
Status TGPGraphicsPath::AddBezier(const TGPPoint& a, const TGPPoint& b, const TGPPoint& c, const TGPPoint& d) {
    return AddBezier(float(a.X), float(a.Y), float(b.X), float(b.Y), float(c.X), float(c.Y), float(d.X),
                     float(d.Y));
}
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
Status TGPGraphicsPath::AddString(const wchar_t* FString, int32_t length, const TGPFontFamily* family,
                                  int32_t style, float emSize, const TGPRectF& layoutRect,
                                  const TGPStringFormat* format) {
    return SetStatus(
        GdipAddPathString(nativePath, FString, length, N(family), style, emSize, F(layoutRect), N(format)));
}

// ---------------------------------------------------------------------------
// TGPRegion

STATUS_METHODS(TGPRegion, lastResult)

TGPRegion::TGPRegion(const TGPRectF& rect) { lastResult = GdipCreateRegionRect(F(rect), &nativeRegion); }
TGPRegion::TGPRegion(const TGPGraphicsPath* path) { lastResult = GdipCreateRegionPath(N(path), &nativeRegion); }
TGPRegion::~TGPRegion() {
    if (nativeRegion) GdipDeleteRegion(nativeRegion);
}
Status TGPRegion::Exclude(const TGPGraphicsPath* path) {
    return SetStatus(GdipCombineRegionPath(nativeRegion, N(path), CombineModeExclude));
}
Status TGPRegion::Union(const TGPRegion* region) {
    return SetStatus(GdipCombineRegionRegion(nativeRegion, N(region), CombineModeUnion));
}

// ---------------------------------------------------------------------------
// Fonts

STATUS_METHODS(TGPFontFamily, lastResult)

TGPFontFamily::TGPFontFamily(const String& name, const TGPFontCollection* fontCollection) {
    lastResult = GdipCreateFontFamilyFromName(name.c_str(), N(fontCollection), &nativeFamily);
}
TGPFontFamily::TGPFontFamily(gp::GpFontFamily* native, Status status) : nativeFamily(native), lastResult(status) {}
TGPFontFamily::~TGPFontFamily() {
    if (nativeFamily) GdipDeleteFontFamily(nativeFamily);
}
String TGPFontFamily::GetFamilyName() {
    WCHAR name[LF_FACESIZE] = {};
    SetStatus(GdipGetFamilyName(nativeFamily, name, LANG_NEUTRAL));
    return name;
}

// Made on first request and never freed: they outlive every drawing routine.
#define GENERIC_FAMILY(Name, getter)                             \
    TGPFontFamily* TGPFontFamily::Name() {                       \
        static TGPFontFamily* family = [] {                      \
            gp::GpFontFamily* native = nullptr;                  \
            Status s = getter(&native);                          \
            return new TGPFontFamily(native, s);                 \
        }();                                                     \
        return family;                                           \
    }
GENERIC_FAMILY(GenericSansSerif, GdipGetGenericFontFamilySansSerif)
GENERIC_FAMILY(GenericSerif, GdipGetGenericFontFamilySerif)
GENERIC_FAMILY(GenericMonospace, GdipGetGenericFontFamilyMonospace)
#undef GENERIC_FAMILY

STATUS_METHODS(TGPFont, lastResult)

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int32_t style, Unit unit) {
    lastResult = GdipCreateFont(N(family), emSize, style, unit, &nativeFont);
}
TGPFont::TGPFont(const String& familyName, float emSize, int32_t style, Unit unit,
                 const TGPFontCollection* fontCollection) {
    TGPFontFamily family(familyName, fontCollection);
    lastResult = GdipCreateFont(family.Native(), emSize, style, unit, &nativeFont);
    if (lastResult != Ok)
        lastResult = GdipCreateFont(N(TGPFontFamily::GenericSansSerif()), emSize, style, unit, &nativeFont);
}
TGPFont::TGPFont(gp::GpFont* native, Status status) : nativeFont(native), lastResult(status) {}
TGPFont::~TGPFont() {
    if (nativeFont) GdipDeleteFont(nativeFont);
}
String TGPFont::GetFamilyName() {
    gp::GpFontFamily* native = nullptr;
    if (SetStatus(GdipGetFamily(nativeFont, &native)) != Ok) return L"";
    TGPFontFamily family(native, Ok);
    String name = family.GetFamilyName();
    SetStatus(family.GetLastStatus());
    return name;
}
int32_t TGPFont::GetStyle() {
    INT style = 0;
    SetStatus(GdipGetFontStyle(nativeFont, &style));
    return style;
}
float TGPFont::GetSize() {
    gp::REAL size = 0;
    SetStatus(GdipGetFontSize(nativeFont, &size));
    return size;
}

Status TGPFontCollection::GetLastStatus() {
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---------------------------------------------------------------------------
// TGPStringFormat

STATUS_METHODS(TGPStringFormat, lastError)

TGPStringFormat::TGPStringFormat(int32_t formatFlags, LANGID language) {
    lastError = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}
TGPStringFormat::TGPStringFormat(const TGPStringFormat* format) {
    lastError = GdipCloneStringFormat(N(format), &nativeFormat);
}
TGPStringFormat::TGPStringFormat(gp::GpStringFormat* native, Status status) : nativeFormat(native), lastError(status) {}
TGPStringFormat::~TGPStringFormat() {
    if (nativeFormat) GdipDeleteStringFormat(nativeFormat);
}
Status TGPStringFormat::SetAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetAlignment() {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatAlign(nativeFormat, &a));
    return a;
}
Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment() {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &a));
    return a;
}
Status TGPStringFormat::SetFormatFlags(int32_t flags) { return SetStatus(GdipSetStringFormatFlags(nativeFormat, flags)); }
int32_t TGPStringFormat::GetFormatFlags() {
    INT flags = 0;
    SetStatus(GdipGetStringFormatFlags(nativeFormat, &flags));
    return flags;
}
Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
    return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming() {
    StringTrimming t = StringTrimmingNone;
    SetStatus(GdipGetStringFormatTrimming(nativeFormat, &t));
    return t;
}
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
    return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, hotkeyPrefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
    INT h = HotkeyPrefixNone;
    SetStatus(GdipGetStringFormatHotkeyPrefix(nativeFormat, &h));
    return HotkeyPrefix(h);
}

// ---------------------------------------------------------------------------
// Images

STATUS_METHODS(TGPImage, lastResult)

TGPImage::TGPImage(const String& filename, bool useEmbeddedColorManagement) {
    lastResult = useEmbeddedColorManagement ? GdipLoadImageFromFileICM(filename.c_str(), &nativeImage)
                                            : GdipLoadImageFromFile(filename.c_str(), &nativeImage);
}
TGPImage::TGPImage(IStream* stream, bool useEmbeddedColorManagement) {
    lastResult = useEmbeddedColorManagement ? GdipLoadImageFromStreamICM(stream, &nativeImage)
                                            : GdipLoadImageFromStream(stream, &nativeImage);
}
TGPImage::TGPImage(gp::GpImage* native, Status status) : nativeImage(native), lastResult(status) {}
TGPImage::~TGPImage() {
    if (nativeImage) GdipDisposeImage(nativeImage);
}

namespace {
// GDI+'s published image-format ids: b96b3caX-0728-11d3-9d7b-0000f81ef32e.
constexpr GUID ImageFormatId(unsigned long first) {
    return {first, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}
}  // namespace

TGPImageFormat TGPImage::GetFormat() {
    GUID id{};
    if (SetStatus(GdipGetImageRawFormat(nativeImage, &id)) != Ok) return ifUndefined;
    static const struct {
        GUID id;
        TGPImageFormat format;
    } formats[] = {
        {ImageFormatId(0xb96b3caa), ifMemoryBMP}, {ImageFormatId(0xb96b3cab), ifBMP},
        {ImageFormatId(0xb96b3cac), ifEMF},       {ImageFormatId(0xb96b3cad), ifWMF},
        {ImageFormatId(0xb96b3cae), ifJPEG},      {ImageFormatId(0xb96b3caf), ifPNG},
        {ImageFormatId(0xb96b3cb0), ifGIF},       {ImageFormatId(0xb96b3cb1), ifTIFF},
        {ImageFormatId(0xb96b3cb2), ifEXIF},      {ImageFormatId(0xb96b3cb5), ifIcon},
    };
    for (const auto& f : formats)
        if (IsEqualGUID(f.id, id)) return f.format;
    return ifUndefined;
}
uint32_t TGPImage::GetWidth() {
    UINT w = 0;
    return SetStatus(GdipGetImageWidth(nativeImage, &w)) == Ok ? w : 0;
}
uint32_t TGPImage::GetHeight() {
    UINT h = 0;
    return SetStatus(GdipGetImageHeight(nativeImage, &h)) == Ok ? h : 0;
}
PixelFormat TGPImage::GetPixelFormat() {
    PixelFormat f = PixelFormatUndefined;
    SetStatus(GdipGetImagePixelFormat(nativeImage, &f));
    return f;
}
uint32_t TGPImage::GetPixelDepth() { return (uint32_t(GetPixelFormat()) >> 8) & 0xFF; }
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & PixelFormatAlpha) != 0; }
bool TGPImage::HasPalette() { return (GetPixelFormat() & PixelFormatIndexed) != 0; }
TGPImage* TGPImage::GetThumbnailImage(uint32_t thumbWidth, uint32_t thumbHeight, GetThumbnailImageAbort callback,
                                      void* callbackData) {
    gp::GpImage* thumb = nullptr;
    Status s = SetStatus(GdipGetImageThumbnail(nativeImage, thumbWidth, thumbHeight, &thumb, callback, callbackData));
    return thumb ? new TGPImage(thumb, s) : nullptr;
}
Status TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
    return SetStatus(GdipImageRotateFlip(nativeImage, rotateFlipType));
}
Status TGPImage::Save(const String& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToFile(nativeImage, filename.c_str(), &clsidEncoder, encoderParams));
}
Status TGPImage::Save(IStream* stream, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToStream(nativeImage, stream, &clsidEncoder, encoderParams));
}
Status TGPImage::SaveAdd(const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveAdd(nativeImage, encoderParams));
}
Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams) {
    if (!newImage) return SetStatus(InvalidParameter);
    return SetStatus(GdipSaveAddImage(nativeImage, newImage->Native(), encoderParams));
}

TGPBitmap::TGPBitmap(IStream* stream, bool useEmbeddedColorManagement) : TGPImage(nullptr, Ok) {
    gp::GpBitmap* b = nullptr;
    lastResult = useEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(stream, &b)
                                            : GdipCreateBitmapFromStream(stream, &b);
    nativeImage = b;
}
TGPBitmap::TGPBitmap(int32_t width, int32_t height, PixelFormat format) : TGPImage(nullptr, Ok) {
    gp::GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    nativeImage = b;
}
TGPBitmap::TGPBitmap(gp::GpBitmap* native, Status status) : TGPImage(native, status) {}
TGPBitmap* TGPBitmap::FromStream(IStream* stream, bool useEmbeddedColorManagement) {
    return new TGPBitmap(stream, useEmbeddedColorManagement);
}
static gp::GpBitmap* Bmp(gp::GpImage* i) { return static_cast<gp::GpBitmap*>(i); }
Status TGPBitmap::GetPixel(int32_t x, int32_t y, ARGB& color) {
    return SetStatus(GdipBitmapGetPixel(Bmp(nativeImage), x, y, &color));
}
Status TGPBitmap::SetPixel(int32_t x, int32_t y, ARGB color) {
    return SetStatus(GdipBitmapSetPixel(Bmp(nativeImage), x, y, color));
}
Status TGPBitmap::GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn) {
    return SetStatus(GdipCreateHBITMAPFromBitmap(Bmp(nativeImage), &hbmReturn, colorBackground));
}

// ---------------------------------------------------------------------------
// TGPImageAttributes

STATUS_METHODS(TGPImageAttributes, lastResult)

TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCreateImageAttributes(&nativeImageAttr); }
TGPImageAttributes::TGPImageAttributes(gp::GpImageAttributes* native, Status status)
    : nativeImageAttr(native), lastResult(status) {}
TGPImageAttributes::~TGPImageAttributes() {
    if (nativeImageAttr) GdipDisposeImageAttributes(nativeImageAttr);
}
TGPImageAttributes* TGPImageAttributes::Clone() {
    gp::GpImageAttributes* clone = nullptr;
    if (SetStatus(GdipCloneImageAttributes(nativeImageAttr, &clone)) != Ok) return nullptr;
    return new TGPImageAttributes(clone, Ok);
}
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, type));
}
Status TGPImageAttributes::Reset(ColorAdjustType type) {
    return SetStatus(GdipResetImageAttributes(nativeImageAttr, type));
}
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags mode, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, TRUE, m, nullptr, mode));
}
Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, FALSE, nullptr, nullptr,
                                                       gp::ColorMatrixFlagsDefault));
}
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix* m, const ColorMatrix* gray, ColorMatrixFlags mode,
                                            ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, TRUE, m, gray, mode));
}
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type) { return ClearColorMatrix(type); }
Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type, TRUE, threshold));
}
Status TGPImageAttributes::ClearThreshold(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type, FALSE, 0));
}
Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type, TRUE, gamma));
}
Status TGPImageAttributes::ClearGamma(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type, FALSE, 0));
}
Status TGPImageAttributes::SetNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type, TRUE));
}
Status TGPImageAttributes::ClearNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type, FALSE));
}
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, TRUE, colorLow, colorHigh));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, FALSE, 0, 0));
}
Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type, TRUE, channelFlags));
}
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type, FALSE, gp::ColorChannelFlagsLast));
}
Status TGPImageAttributes::SetOutputChannelColorProfile(const String& file, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type, TRUE, file.c_str()));
}
Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type, FALSE, nullptr));
}
Status TGPImageAttributes::SetRemapTable(uint32_t mapSize, const ColorMap* map, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, TRUE, mapSize, map));
}
Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, FALSE, 0, nullptr));
}
Status TGPImageAttributes::SetBrushRemapTable(uint32_t mapSize, const ColorMap* map) {
    return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}
Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp) {
    return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color, clamp));
}
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType) {
    return SetStatus(GdipGetImageAttributesAdjustedPalette(nativeImageAttr, colorPalette, colorAdjustType));
}

// ---------------------------------------------------------------------------
// TGPMatrix

STATUS_METHODS(TGPMatrix, lastResult)

TGPMatrix::TGPMatrix() { lastResult = GdipCreateMatrix(&nativeMatrix); }
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg) {
    lastResult = GdipCreateMatrix3(F(rect), F(dstplg), &nativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg) {
    lastResult = GdipCreateMatrix3I(I(rect), I(dstplg), &nativeMatrix);
}
TGPMatrix::TGPMatrix(gp::GpMatrix* native, Status status) : nativeMatrix(native), lastResult(status) {}
TGPMatrix::~TGPMatrix() {
    if (nativeMatrix) GdipDeleteMatrix(nativeMatrix);
}
TGPMatrix* TGPMatrix::Clone() {
    gp::GpMatrix* clone = nullptr;
    if (SetStatus(GdipCloneMatrix(nativeMatrix, &clone)) != Ok) return nullptr;
    return new TGPMatrix(clone, Ok);
}
Status TGPMatrix::GetElements(float m[6]) { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}
float TGPMatrix::OffsetX() {
    float m[6];
    return GetElements(m) == Ok ? m[4] : 0;
}
float TGPMatrix::OffsetY() {
    float m[6];
    return GetElements(m) == Ok ? m[5] : 0;
}
Status TGPMatrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
Status TGPMatrix::Multiply(const TGPMatrix* matrix, MatrixOrder order) {
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, N(matrix), order));
}
Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order) {
    return SetStatus(GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
}
Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order) {
    return SetStatus(GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
}
Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
}
Status TGPMatrix::RotateAt(float angle, const TGPPointF& center, MatrixOrder order) {
    if (order == MatrixOrderPrepend) {
        SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
        SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
        return SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    }
    SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
}
Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order) {
    return SetStatus(GdipShearMatrix(nativeMatrix, shearX, shearY, order));
}
Status TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
Status TGPMatrix::TransformPoints(TGPPointF* pts, int32_t count) {
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, F(pts), count));
}
Status TGPMatrix::TransformPoints(TGPPoint* pts, int32_t count) {
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, I(pts), count));
}
Status TGPMatrix::TransformVectors(TGPPointF* pts, int32_t count) {
    return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, F(pts), count));
}
Status TGPMatrix::TransformVectors(TGPPoint* pts, int32_t count) {
    return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, I(pts), count));
}
bool TGPMatrix::IsInvertible() {
    BOOL result = FALSE;
    SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result));
    return result != FALSE;
}
bool TGPMatrix::IsIdentity() {
    BOOL result = FALSE;
    SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result));
    return result != FALSE;
}

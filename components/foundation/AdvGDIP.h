// Antialiased drawing for the component library: a thin object layer over the
// GDI+ flat API. Each class owns one native GDI+ object; failures never raise,
// they are kept as the object's last status (read and reset by GetLastStatus).
// Also here: GDI+ start-up for the process, colour and geometry helpers, the
// ribbon's paint context and the IWinStyle interface.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "Classes.h"
#include "Graphics.h"

#include <cstdint>

// GDI+'s own published types keep their names and values.
using ARGB = Gdiplus::ARGB;
using Status = Gdiplus::Status;
using enum Gdiplus::Status;
using FillMode = Gdiplus::FillMode;
using enum Gdiplus::FillMode;
using SmoothingMode = Gdiplus::SmoothingMode;
using enum Gdiplus::SmoothingMode;
using TextRenderingHint = Gdiplus::TextRenderingHint;
using enum Gdiplus::TextRenderingHint;
using CompositingQuality = Gdiplus::CompositingQuality;
using enum Gdiplus::CompositingQuality;
using StringAlignment = Gdiplus::StringAlignment;
using enum Gdiplus::StringAlignment;
using StringTrimming = Gdiplus::StringTrimming;
using enum Gdiplus::StringTrimming;
using HotkeyPrefix = Gdiplus::HotkeyPrefix;
using enum Gdiplus::HotkeyPrefix;
using DashStyle = Gdiplus::DashStyle;
using enum Gdiplus::DashStyle;
using LineCap = Gdiplus::LineCap;
using enum Gdiplus::LineCap;
using PenType = Gdiplus::PenType;
using enum Gdiplus::PenType;
using HatchStyle = Gdiplus::HatchStyle;
using LinearGradientMode = Gdiplus::LinearGradientMode;
using enum Gdiplus::LinearGradientMode;
using WrapMode = Gdiplus::WrapMode;
using enum Gdiplus::WrapMode;
using MatrixOrder = Gdiplus::MatrixOrder;
using enum Gdiplus::MatrixOrder;
using CombineMode = Gdiplus::CombineMode;
using enum Gdiplus::CombineMode;
using ColorAdjustType = Gdiplus::ColorAdjustType;
using enum Gdiplus::ColorAdjustType;
using Unit = Gdiplus::Unit;
using enum Gdiplus::Unit;
using FlushIntention = Gdiplus::FlushIntention;
using enum Gdiplus::FlushIntention;
using RotateFlipType = Gdiplus::RotateFlipType;
using PixelFormat = Gdiplus::PixelFormat;
using ColorMatrix = Gdiplus::ColorMatrix;
using ColorMatrixFlags = Gdiplus::ColorMatrixFlags;
using ColorChannelFlags = Gdiplus::ColorChannelFlags;
using ColorMap = Gdiplus::ColorMap;
using ColorPalette = Gdiplus::ColorPalette;
using EncoderParameters = Gdiplus::EncoderParameters;
using DrawImageAbort = Gdiplus::DrawImageAbort;
using GetThumbnailImageAbort = Gdiplus::GetThumbnailImageAbort;

struct TGPPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
struct TGPPointF {
    float X = 0;
    float Y = 0;
};
struct TGPRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

enum TGPImageFormat { ifUndefined, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF, ifIcon };

// Text quality of the drawing code's controls.
enum TAntiAlias { aaNone, aaClearType, aaAntiAlias };

// What the ribbon asks of the application button and its menu.
class IWinStyle : public IInterface {
public:
    static constexpr GUID IID = {0x41886CF9, 0x1932, 0x4DE4, {0xA9, 0x0B, 0x6E, 0x3D, 0x0F, 0x18, 0x14, 0x17}};
    virtual void ChangeStyle(bool AWin7, int32_t AStyle) = 0;
    virtual void ColorChanged(TColor AColor) = 0;
    virtual void ParentResized() = 0;
    virtual void HideFrame() = 0;
    virtual void ShowShortCutHints() = 0;
    virtual void MenuHidden() = 0;
};

// ---------------------------------------------------------------------------
// Colour and geometry helpers

constexpr ARGB ArgbFromChannels(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return (ARGB(alpha) << 24) | (ARGB(red) << 16) | (ARGB(green) << 8) | ARGB(blue);
}
// The colour resolved to RGB (system colours included) with the given alpha.
ARGB ArgbFromColor(uint8_t alpha, TColor color);
constexpr ARGB OpaqueArgbFromChannels(uint8_t red, uint8_t green, uint8_t blue) {
    return ArgbFromChannels(255, red, green, blue);
}
ARGB OpaqueArgbFromColor(TColor color);
constexpr uint8_t ArgbRed(ARGB c) { return uint8_t(c >> 16); }
constexpr uint8_t ArgbGreen(ARGB c) { return uint8_t(c >> 8); }
constexpr uint8_t ArgbBlue(ARGB c) { return uint8_t(c); }
constexpr TGPPoint GPPointOf(int32_t x, int32_t y) { return {x, y}; }
constexpr TGPPointF GPPointFOf(float x, float y) { return {x, y}; }
constexpr TGPRectF GPRectFOf(float x, float y, float width, float height) { return {x, y, width, height}; }

// ---------------------------------------------------------------------------
// The ribbon's paint context

// What decides a control's ribbon look: the tabs stand on the glass frame,
// and the scenic look. Drawing reads it from here, never from the process:
// every control reaches it through its parents, and a control with no owner
// of one among them (outside a ribbon, on a plain form) gets the process's
// two switches like every other reader.
struct TRibbonPaintContext {
    bool TabsOnGlass = false;
    bool Scenic = false;
    // The scenic look with its tabs on the glass frame.
    bool ScenicOnGlass() const { return TabsOnGlass && Scenic; }
};

// A window that answers for the controls it holds (a pager, or a pop-up that
// shows a pager's group or page): its ribbon paint context.
class IRibbonPaintContextOwner {
public:
    virtual const TRibbonPaintContext& RibbonPaintContext() const = 0;

protected:
    ~IRibbonPaintContextOwner() = default;
};

class TControl;

// The paint context AControl paints with: the first of the control and its
// parents that owns one answers; else the process's switches.
const TRibbonPaintContext& RibbonPaintContextOf(const TControl* AControl);

// The ribbon's two switches belong to the process, not to one pager: the
// tabs on the glass frame and the scenic look, once set through any pager's
// settings, hold for every control, in a ribbon or not. Each pager paints
// with this context, and so does every control outside a ribbon.
const TRibbonPaintContext& ProcessRibbonPaintContext();
inline bool TabsOnGlassFlag() { return ProcessRibbonPaintContext().TabsOnGlass; }
void SetTabsOnGlassFlag(bool Value);
inline bool Win7ScenicRibbonFlag() { return ProcessRibbonPaintContext().Scenic; }
void SetWin7ScenicRibbonFlag(bool Value);

// Starts GDI+ for the process unless it runs already, and shuts it down at
// exit; every wrapper's construction calls it, so GDI+ starts on first use.
Status EnsureGdiplusStarted();

// ---------------------------------------------------------------------------
// Wrappers

class TGPImage;
class TGPBitmap;
class TGPBrush;
class TGPPen;
class TGPGraphicsPath;
class TGPRegion;
class TGPFontFamily;
class TGPFont;
class TGPFontCollection;
class TGPStringFormat;
class TGPImageAttributes;
class TGPMatrix;

// Instances live in memory GDI+ hands out (GdipAlloc/GdipFree).
class TGdiplusBase : public TObject {
public:
    TGdiplusBase();
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
};

class TGPGraphics : public TGdiplusBase {
public:
    explicit TGPGraphics(HDC hdc);
    explicit TGPGraphics(TGPImage* image);
    static TGPGraphics* FromImage(TGPImage* image);
    ~TGPGraphics() override;

    Status GetLastStatus();
    void Flush(FlushIntention intention = FlushIntentionFlush);
    Status Clear(ARGB color);
    HDC GetHDC();
    void ReleaseHDC(HDC hdc);
    Status SetTransform(const TGPMatrix* matrix);
    Status ResetTransform();
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint();
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode();
    Status SetCompositingQuality(CompositingQuality quality);
    CompositingQuality GetCompositingQuality();

    Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
    Status FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    Status FillRectangle(const TGPBrush* brush, const TGPRectF& rect);
    Status FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    Status DrawRectangle(const TGPPen* pen, const TGPRectF& rect);
    Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    Status DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    Status DrawEllipse(const TGPPen* pen, const TGPRectF& rect);
    Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, const TGPRect& rect);
    Status DrawEllipse(const TGPPen* pen, int32_t x, int32_t y, int32_t width, int32_t height);
    Status FillEllipse(const TGPBrush* brush, const TGPRectF& rect);
    Status FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillEllipse(const TGPBrush* brush, const TGPRect& rect);
    Status FillEllipse(const TGPBrush* brush, int32_t x, int32_t y, int32_t width, int32_t height);
    Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count);
    Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count, FillMode fillMode);
    Status FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count);
    Status FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count, FillMode fillMode);

    Status DrawImage(TGPImage* image, int32_t x, int32_t y);
    Status DrawImage(TGPImage* image, float x, float y, float width, float height);
    Status DrawImage(TGPImage* image, const TGPRectF& rect);
    Status DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy, float srcwidth,
                     float srcheight, Unit srcUnit, const TGPImageAttributes* imageAttributes = nullptr,
                     DrawImageAbort callback = nullptr, void* callbackData = nullptr);
    Status DrawImageRect(TGPImage* image, int32_t x, int32_t y, int32_t w, int32_t h);
    Status DrawImageRect(TGPImage* image, const TGPRectF& ARect);

    Status SetClip(const TGPRegion* region, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const TGPGraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status ExcludeClip(const TGPRectF& rect);
    Status ExcludeClip(const TGPRegion* region);
    Status ResetClip();

    // A length below 0 measures up to the terminating zero.
    Status MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font, const TGPRectF& layoutRect,
                         const TGPStringFormat* stringFormat, TGPRectF& boundingBox,
                         int32_t* codepointsFitted = nullptr, int32_t* linesFilled = nullptr);
    Status MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                         const TGPStringFormat* stringFormat, TGPRectF& boundingBox);
    Status MeasureString(const wchar_t* FString, int32_t length, const TGPFont* font, const TGPRectF& layoutRect,
                         TGPRectF& boundingBox);

    // Draws the whole text; length is not read.
    Status DrawString(const wchar_t* FString, int32_t length, const TGPFont* font, const TGPRectF& layoutRect,
                      const TGPStringFormat* stringFormat, const TGPBrush* brush);
    Status DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPRectF& layoutRect,
                      const TGPStringFormat* stringFormat, const TGPBrush* brush);
    Status DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                      const TGPStringFormat* stringFormat, const TGPBrush* brush);
    Status DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                      const TGPBrush* brush);

    // Text in the manner of the system's DrawText; of style only DT_CALCRECT
    // is honoured. Returns the height of rect.
    int32_t DrawText(const String& FString, int32_t len, TRect& rect, TFont* font, uint32_t style,
                     TColor bkColor = clNone);
    int32_t TextWidth(const String& FString, TFont* font);
    int32_t TextHeight(const String& FString, TFont* font);
    // A GDI+ font for the platform font (Arial when its face is unknown);
    // the caller frees it.
    TGPFont* MakeFont(TFont* AFont);

protected:
    Gdiplus::GpGraphics* FNativeGraphics = nullptr;
    HDC FDC = nullptr;  // the context drawn on, when not an image
    Status FLastResult = Ok;
    Status SetStatus(Status s);

private:
    // Outlines a path, its curves far from the device origin handed over
    // as lines (see FlattenFarCurves).
    Status DrawOutline(const TGPPen* pen, Gdiplus::GpPath* path);
    // Whether any of the points, in world coordinates, lies far from the
    // device origin.
    bool FarFromOrigin(const Gdiplus::PointF* points, int count);
    void ToDevice(Gdiplus::PointF* points, int count);
};

class TGPBrush : public TGdiplusBase {
public:
    TGPBrush();
    ~TGPBrush() override;
    Status GetLastStatus();
    Gdiplus::GpBrush* Native() const { return FNativeBrush; }

protected:
    friend class TGPPen;
    TGPBrush(Gdiplus::GpBrush* native, Status status);
    Gdiplus::GpBrush* FNativeBrush = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB color);

protected:
    friend class TGPPen;
    using TGPBrush::TGPBrush;
};

class TGPHatchBrush : public TGPBrush {
public:
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
    HatchStyle GetHatchStyle();
    ARGB GetForegroundColor();
    ARGB GetBackgroundColor();

protected:
    friend class TGPPen;
    using TGPBrush::TGPBrush;
};

class TGPTextureBrush : public TGPBrush {
public:
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode = WrapModeTile);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth, float dstHeight);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int32_t dstX, int32_t dstY, int32_t dstWidth,
                    int32_t dstHeight);
    TGPTextureBrush(TGPImage* image, const TGPImageAttributes* imageAttributes, const TGPRectF& dstRect);
    TGPTextureBrush(TGPImage* image, const TGPImageAttributes* imageAttributes, const TGPRect& dstRect);
    Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status ResetTransform();
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode();
    // A new image object the caller frees (none when it cannot be had).
    TGPImage* GetImage();

protected:
    friend class TGPPen;
    using TGPBrush::TGPBrush;
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable);
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int32_t count);
    Status SetGammaCorrection(bool useGammaCorrection);

protected:
    friend class TGPPen;
    using TGPBrush::TGPBrush;
};

class TGPPathGradientBrush : public TGPBrush {
public:
    explicit TGPPathGradientBrush(const TGPGraphicsPath* path);
    Status SetCenterColor(ARGB color);
    ARGB GetCenterColor();
    Status SetCenterPoint(const TGPPointF& point);
    Status SetCenterPoint(const TGPPoint& point);
    Status GetCenterPoint(TGPPointF& point);
    Status GetCenterPoint(TGPPoint& point);
    int32_t GetPointCount();
    // count in: how many colours to set; out: how many were taken.
    Status SetSurroundColors(const ARGB* colors, int32_t& count);
    // count in: room in colors; out: how many were written.
    Status GetSurroundColors(ARGB* colors, int32_t& count);
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int32_t count);
    Status SetGammaCorrection(bool useGammaCorrection);
    Status SetWrapMode(WrapMode wrapMode);

protected:
    friend class TGPPen;
    using TGPBrush::TGPBrush;
};

class TGPPen : public TGdiplusBase {
public:
    TGPPen(ARGB color, float width = 1.0f);
    TGPPen(const TGPBrush* brush, float width = 1.0f);
    ~TGPPen() override;
    Status GetLastStatus();
    Gdiplus::GpPen* Native() const { return FNativePen; }

    Status SetBrush(const TGPBrush* brush);
    // A new brush of the class that fits the pen's fill; the caller frees it.
    TGPBrush* GetBrush();
    PenType GetPenType();
    Status SetDashStyle(DashStyle dashStyle);
    DashStyle GetDashStyle();
    Status SetEndCap(LineCap endCap);

protected:
    Gdiplus::GpPen* FNativePen = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPGraphicsPath : public TGdiplusBase {
public:
    explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
    ~TGPGraphicsPath() override;
    Status GetLastStatus();
    Gdiplus::GpPath* Native() const { return FNativePath; }

    Status Reset();
    Status CloseFigure();
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    Status AddLine(float x1, float y1, float x2, float y2);
    Status AddLines(const TGPPoint* points, int32_t count);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    Status AddEllipse(const TGPRectF& rect);
    Status AddEllipse(float x, float y, float width, float height);
    Status AddPie(const TGPRectF& rect, float startAngle, float sweepAngle);
    Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddPolygon(const TGPPointF* points, int32_t count);
    Status AddPolygon(const TGPPoint* points, int32_t count);
    Status AddCurve(const TGPPointF* points, int32_t count);
    Status AddCurve(const TGPPoint* points, int32_t count);
    Status AddCurve(const TGPPoint* points, int32_t count, float tension);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    Status AddString(const wchar_t* FString, int32_t length, const TGPFontFamily* family, int32_t style,
                     float emSize, const TGPRectF& layoutRect, const TGPStringFormat* format);

protected:
    TGPGraphicsPath(Gdiplus::GpPath* native, Status status);
    Gdiplus::GpPath* FNativePath = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPRegion : public TGdiplusBase {
public:
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    ~TGPRegion() override;
    Status GetLastStatus();
    Gdiplus::GpRegion* Native() const { return FNativeRegion; }
    Status Exclude(const TGPGraphicsPath* path);
    Status Union(const TGPRegion* region);

protected:
    Gdiplus::GpRegion* FNativeRegion = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

// Faces to treat as not installed, for tests that stand for a system without
// them; null (the program's case) counts every installed face.
using TGPFaceMissingProc = bool (*)(const String& Face);
TGPFaceMissingProc GPFaceMissing();
// The test seam of that question: Missing names the faces that are not there.
void SetGPFaceMissing(TGPFaceMissingProc Missing);
// Sets Missing for its lifetime and puts the earlier one back.
using TGPFaceMissingStandIn = TStandIn<TGPFaceMissingProc, GPFaceMissing, SetGPFaceMissing>;

class TGPFontFamily : public TGdiplusBase {
public:
    explicit TGPFontFamily(const String& name, const TGPFontCollection* fontCollection = nullptr);
    ~TGPFontFamily() override;
    Status GetLastStatus();
    Gdiplus::GpFontFamily* Native() const { return FNativeFamily; }
    String GetFamilyName();

    // Process-wide families, made on first request and kept until the end.
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();

protected:
    friend class TGPFont;
    TGPFontFamily(Gdiplus::GpFontFamily* native, Status status);
    Gdiplus::GpFontFamily* FNativeFamily = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPFont : public TGdiplusBase {
public:
    TGPFont(const TGPFontFamily* family, float emSize, int32_t style = Gdiplus::FontStyleRegular,
            Unit unit = UnitPoint);
    TGPFont(const String& familyName, float emSize, int32_t style = Gdiplus::FontStyleRegular,
            Unit unit = UnitPoint, const TGPFontCollection* fontCollection = nullptr);
    ~TGPFont() override;
    Status GetLastStatus();
    Gdiplus::GpFont* Native() const { return FNativeFont; }
    // What the font was made of: its family's name, its style bits, its size.
    String GetFamilyName();
    int32_t GetStyle();
    float GetSize();

protected:
    TGPFont(Gdiplus::GpFont* native, Status status);
    Gdiplus::GpFont* FNativeFont = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPFontCollection : public TGdiplusBase {
public:
    TGPFontCollection() = default;
    Status GetLastStatus();
    Gdiplus::GpFontCollection* Native() const { return FNativeFontCollection; }

protected:
    Gdiplus::GpFontCollection* FNativeFontCollection = nullptr;
    Status FLastResult = Ok;
};

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(int32_t formatFlags = 0, LANGID language = LANG_NEUTRAL);
    explicit TGPStringFormat(const TGPStringFormat* format);
    ~TGPStringFormat() override;
    Status GetLastStatus();
    Gdiplus::GpStringFormat* Native() const { return FNativeFormat; }

    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment();
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment();
    Status SetFormatFlags(int32_t flags);
    int32_t GetFormatFlags();
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming();
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix);
    HotkeyPrefix GetHotkeyPrefix();

protected:
    TGPStringFormat(Gdiplus::GpStringFormat* native, Status status);
    Gdiplus::GpStringFormat* FNativeFormat = nullptr;
    Status FLastError = Ok;
    Status SetStatus(Status s);
};

class TGPImage : public TGdiplusBase {
public:
    explicit TGPImage(const String& filename, bool useEmbeddedColorManagement = false);
    explicit TGPImage(IStream* stream, bool useEmbeddedColorManagement = false);
    ~TGPImage() override;
    Status GetLastStatus();
    Gdiplus::GpImage* Native() const { return FNativeImage; }

    TGPImageFormat GetFormat();
    uint32_t GetWidth();
    uint32_t GetHeight();
    PixelFormat GetPixelFormat();
    uint32_t GetPixelDepth();
    bool HasAlphaChannel();
    bool HasPalette();
    // A new image the caller frees (none when GDI+ fails).
    TGPImage* GetThumbnailImage(uint32_t thumbWidth, uint32_t thumbHeight, GetThumbnailImageAbort callback = nullptr,
                                void* callbackData = nullptr);
    Status RotateFlip(RotateFlipType rotateFlipType);
    Status Save(const String& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status Save(IStream* stream, const CLSID& clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status SaveAdd(const EncoderParameters* encoderParams);
    Status SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams);

protected:
    friend class TGPTextureBrush;
    TGPImage(Gdiplus::GpImage* native, Status status);
    Gdiplus::GpImage* FNativeImage = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPBitmap : public TGPImage {
public:
    explicit TGPBitmap(IStream* stream, bool useEmbeddedColorManagement = false);
    TGPBitmap(int32_t width, int32_t height, PixelFormat format = PixelFormat32bppARGB);
    static TGPBitmap* FromStream(IStream* stream, bool useEmbeddedColorManagement = false);

    Status GetPixel(int32_t x, int32_t y, ARGB& color);
    Status SetPixel(int32_t x, int32_t y, ARGB color);
    // A new GDI bitmap the caller deletes; transparent parts show colorBackground.
    Status GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn);

protected:
    TGPBitmap(Gdiplus::GpBitmap* native, Status status);
};

class TGPImageAttributes : public TGdiplusBase {
public:
    TGPImageAttributes();
    ~TGPImageAttributes() override;
    Status GetLastStatus();
    Gdiplus::GpImageAttributes* Native() const { return FNativeImageAttr; }

    TGPImageAttributes* Clone();
    Status SetToIdentity(ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = Gdiplus::ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrices(const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                            ColorMatrixFlags mode = Gdiplus::ColorMatrixFlagsDefault,
                            ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrices(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetThreshold(float threshold, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetGamma(float gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannel(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetOutputChannelColorProfile(const String& colorProfileFilename,
                                        ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannelColorProfile(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetRemapTable(uint32_t mapSize, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetBrushRemapTable(uint32_t mapSize, const ColorMap* map);
    Status ClearBrushRemapTable();
    Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, bool clamp = false);
    Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);

protected:
    TGPImageAttributes(Gdiplus::GpImageAttributes* native, Status status);
    Gdiplus::GpImageAttributes* FNativeImageAttr = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

class TGPMatrix : public TGdiplusBase {
public:
    TGPMatrix();
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
    TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);
    TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg);
    ~TGPMatrix() override;
    Status GetLastStatus();
    Gdiplus::GpMatrix* Native() const { return FNativeMatrix; }

    TGPMatrix* Clone();
    Status GetElements(float m[6]);
    Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX();
    float OffsetY();
    Status Reset();
    Status Multiply(const TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(TGPPointF* pts, int32_t count = 1);
    Status TransformPoints(TGPPoint* pts, int32_t count = 1);
    Status TransformVectors(TGPPointF* pts, int32_t count = 1);
    Status TransformVectors(TGPPoint* pts, int32_t count = 1);
    bool IsInvertible();
    bool IsIdentity();

protected:
    TGPMatrix(Gdiplus::GpMatrix* native, Status status);
    Gdiplus::GpMatrix* FNativeMatrix = nullptr;
    Status FLastResult = Ok;
    Status SetStatus(Status s);
};

// ---------------------------------------------------------------------------
// Images of bytes in memory

// The movable global memory that picture bytes take on their way to GDI+,
// for every picture routine of the library (GlobalAlloc, GMEM_MOVEABLE).
HGLOBAL AllocPictureMemory(SIZE_T Size);
// The test seam of that allocation: Alloc takes GlobalAlloc's place (tests
// make it fail); null puts GlobalAlloc back.
using TPictureAllocProc = HGLOBAL (*)(SIZE_T Size);
void SetPictureAlloc(TPictureAllocProc Alloc);
// True while a test's allocation stands in for GlobalAlloc.
bool PictureAllocReplaced();
// Sets Alloc for its lifetime and puts the earlier one back.
class TPictureAllocStandIn {
public:
    explicit TPictureAllocStandIn(TPictureAllocProc Alloc);
    ~TPictureAllocStandIn();
    TPictureAllocStandIn(const TPictureAllocStandIn&) = delete;
    TPictureAllocStandIn& operator=(const TPictureAllocStandIn&) = delete;

private:
    TPictureAllocProc FOld;
};

// A GDI+ image decoded from Size bytes at Data (a whole image file) through a
// stream on movable global memory (AllocPictureMemory): a bitmap with
// AsBitmap, else an image. Image() is null when the bytes do not decode; when
// the memory cannot be had, Exception "Could not allocate memory for image"
// is raised. Everything is released with the object.
class TGPStreamImage {
public:
    TGPStreamImage(const void* Data, size_t Size, bool AsBitmap);
    ~TGPStreamImage();
    TGPStreamImage(const TGPStreamImage&) = delete;
    TGPStreamImage& operator=(const TGPStreamImage&) = delete;
    TGPImage* Image() const { return FImage; }

private:
    TGPImage* FImage = nullptr;
    IStream* FStream = nullptr;
};

// Draws Image at (X, Y) at its own size with the colour Key transparent.
void DrawImageColorKeyed(TGPGraphics* Graphics, TGPImage* Image, float X, float Y, ARGB Key);

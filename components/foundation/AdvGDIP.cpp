#include "AdvGDIP.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Controls.h"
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

// Wine's GDI+ flattens the curves of what it draws itself (an outline,
// and the figure of a path gradient brush) in single precision, in device
// pixels, halving each curve until a flatness test passes. The test's
// cross product of two points rounds by about |x|*|y|*2^-24 of a pixel:
// far from the origin on both axes (a rounded corner of a face some 3,500
// pixels square) that exceeds its tolerance at every length, and the
// halving goes on until the thread's stack is gone. Within this distance
// of the origin on each axis the rounding stays well under the tolerance;
// a curve reaching beyond it is flattened here, in double precision, and
// handed over as lines.
constexpr float kFarCurve = 2048;
// The flatness GDI+ flattens with: an outline's, a path gradient's.
constexpr double kOutlineFlatness = 1.0, kFillFlatness = 0.5;

bool Far(const gp::PointF& p) { return std::fabs(p.X) >= kFarCurve || std::fabs(p.Y) >= kFarCurve; }

// A path's points and their types.
struct TPathData {
    std::vector<gp::PointF> Points;
    std::vector<BYTE> Types;
    gp::FillMode Mode = gp::FillModeAlternate;

    bool Read(gp::GpPath* Path) {
        INT n = 0;
        if (!Path || GdipGetPointCount(Path, &n) != Ok || n <= 0) return false;
        Points.resize(n);
        Types.resize(n);
        return GdipGetPathPoints(Path, Points.data(), n) == Ok && GdipGetPathTypes(Path, Types.data(), n) == Ok &&
               GdipGetPathFillMode(Path, &Mode) == Ok;
    }
    bool HasCurves() const {
        for (BYTE t : Types)
            if ((t & gp::PathPointTypePathTypeMask) == gp::PathPointTypeBezier) return true;
        return false;
    }
};

// Halves a cubic until each piece lies within half the flatness of its
// chord (the test made on the device's points, the points kept in the
// world's), and no more than 16 times. A piece is measured by its control
// points: 3/8 of the sum of their distances from the chord. For a piece
// whose control points lie on one side that is the distance of its middle,
// the test GDI+ makes here, so such curves (arcs, ellipses, rounded corners)
// are split where GDI+ splits them; an S-shaped piece whose middle lies on
// its chord is still split, as the system's GDI+ does, instead of being
// taken for a straight line.
struct TCurveFlattener {
    struct P {
        double X, Y;
    };
    double Flatness;
    std::vector<gp::PointF>& Out;

    // Kept in single precision, as GDI+ keeps the points it makes: the
    // lines then end where its own would, and a path gradient's colours,
    // which follow its figure's points, come out the same.
    static P Mid(P A, P B) { return P{float((A.X + B.X) / 2), float((A.Y + B.Y) / 2)}; }
    // The first half's points in H[0..3], the second's in H[3..6].
    static void Halve(const P (&C)[4], P (&H)[7]) {
        const P m = Mid(C[1], C[2]);
        H[0] = C[0];
        H[1] = Mid(C[0], C[1]);
        H[5] = Mid(C[2], C[3]);
        H[2] = Mid(H[1], m);
        H[4] = Mid(m, H[5]);
        H[3] = Mid(H[2], H[4]);
        H[6] = C[3];
    }
    static bool Flat(const P (&D)[4], double Flatness) {
        const double dx = D[3].X - D[0].X, dy = D[3].Y - D[0].Y;
        // Twice the area each control point makes with the chord: its
        // distance from the chord times the chord's length.
        auto off = [&](const P& Q) { return std::fabs(dy * (Q.X - D[0].X) - dx * (Q.Y - D[0].Y)); };
        return 3.0 / 8.0 * (off(D[1]) + off(D[2])) <= 0.5 * Flatness * std::hypot(dx, dy);
    }
    // The points between the curve's ends, in order.
    void Add(const P (&World)[4], const P (&Device)[4], int Depth) {
        if (Depth == 0 || Flat(Device, Flatness)) return;
        P w[7], d[7];
        Halve(World, w);
        Halve(Device, d);
        Add({w[0], w[1], w[2], w[3]}, {d[0], d[1], d[2], d[3]}, Depth - 1);
        Out.push_back(gp::PointF(static_cast<float>(w[3].X), static_cast<float>(w[3].Y)));
        Add({w[3], w[4], w[5], w[6]}, {d[3], d[4], d[5], d[6]}, Depth - 1);
    }
};

// The path with each curve that has a point far from the origin (Device:
// the path's points where they fall on the device) replaced by lines;
// false when no curve reaches so far.
bool FlattenFarCurves(const TPathData& Path, const std::vector<gp::PointF>& Device, double Flatness,
                      TPathData& Flat) {
    const std::vector<gp::PointF>& pts = Path.Points;
    const int n = static_cast<int>(pts.size());
    Flat.Points.clear();
    Flat.Types.clear();
    Flat.Mode = Path.Mode;
    bool flattened = false;
    auto copy = [&](int From, int Count) {
        Flat.Points.insert(Flat.Points.end(), pts.begin() + From, pts.begin() + From + Count);
        Flat.Types.insert(Flat.Types.end(), Path.Types.begin() + From, Path.Types.begin() + From + Count);
    };
    // A curve is its start (the point before) and three points: the walk
    // moves on by a whole curve, so that the next one is read from its start.
    for (int i = 0; i < n; ++i) {
        const bool curve = (Path.Types[i] & gp::PathPointTypePathTypeMask) == gp::PathPointTypeBezier;
        if (!curve || i == 0 || i + 2 >= n) {
            copy(i, 1);
            continue;
        }
        if (!(Far(Device[i - 1]) || Far(Device[i]) || Far(Device[i + 1]) || Far(Device[i + 2]))) {
            copy(i, 3);
            i += 2;
            continue;
        }
        using P = TCurveFlattener::P;
        auto p = [](const gp::PointF& Q) { return P{Q.X, Q.Y}; };
        TCurveFlattener{Flatness, Flat.Points}.Add(
            {p(pts[i - 1]), p(pts[i]), p(pts[i + 1]), p(pts[i + 2])},
            {p(Device[i - 1]), p(Device[i]), p(Device[i + 1]), p(Device[i + 2])}, 16);
        Flat.Types.resize(Flat.Points.size(), gp::PathPointTypeLine);
        // The end keeps its marks (the figure's close among them).
        Flat.Points.push_back(pts[i + 2]);
        Flat.Types.push_back(static_cast<BYTE>(gp::PathPointTypeLine |
                                               (Path.Types[i + 2] & ~gp::PathPointTypePathTypeMask)));
        i += 2;
        flattened = true;
    }
    return flattened;
}

// A new native path of Data's points; null when GDI+ makes none.
gp::GpPath* NewPath(const TPathData& Data) {
    gp::GpPath* path = nullptr;
    if (GdipCreatePath2(Data.Points.data(), Data.Types.data(), static_cast<INT>(Data.Points.size()), Data.Mode,
                        &path) != Ok)
        return nullptr;
    return path;
}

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

namespace {
TRibbonPaintContext& ProcessRibbonSwitches() {
    static TRibbonPaintContext switches;
    return switches;
}
}  // namespace

const TRibbonPaintContext& RibbonPaintContextOf(const TControl* AControl) {
    for (const TControl* c = AControl; c; c = c->GetParent())
        if (auto* owner = dynamic_cast<const IRibbonPaintContextOwner*>(c)) return owner->RibbonPaintContext();
    return ProcessRibbonSwitches();
}

const TRibbonPaintContext& ProcessRibbonPaintContext() { return ProcessRibbonSwitches(); }
void SetTabsOnGlassFlag(bool Value) { ProcessRibbonSwitches().TabsOnGlass = Value; }
void SetWin7ScenicRibbonFlag(bool Value) { ProcessRibbonSwitches().Scenic = Value; }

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

STATUS_METHODS(TGPGraphics, FLastResult)

TGPGraphics::TGPGraphics(HDC hdc) : FDC(hdc) { FLastResult = GdipCreateFromHDC(hdc, &FNativeGraphics); }
TGPGraphics::TGPGraphics(TGPImage* image) {
    if (image) FLastResult = GdipGetImageGraphicsContext(image->Native(), &FNativeGraphics);
}
TGPGraphics* TGPGraphics::FromImage(TGPImage* image) { return new TGPGraphics(image); }
TGPGraphics::~TGPGraphics() {
    if (FNativeGraphics) GdipDeleteGraphics(FNativeGraphics);
}

void TGPGraphics::Flush(FlushIntention intention) { GdipFlush(FNativeGraphics, intention); }
Status TGPGraphics::Clear(ARGB color) { return SetStatus(GdipGraphicsClear(FNativeGraphics, color)); }
HDC TGPGraphics::GetHDC() {
    HDC dc = nullptr;
    SetStatus(GdipGetDC(FNativeGraphics, &dc));
    return dc;
}
void TGPGraphics::ReleaseHDC(HDC hdc) { SetStatus(GdipReleaseDC(FNativeGraphics, hdc)); }
Status TGPGraphics::SetTransform(const TGPMatrix* matrix) {
    return SetStatus(GdipSetWorldTransform(FNativeGraphics, N(matrix)));
}
Status TGPGraphics::ResetTransform() { return SetStatus(GdipResetWorldTransform(FNativeGraphics)); }
Status TGPGraphics::SetTextRenderingHint(TextRenderingHint hint) {
    return SetStatus(GdipSetTextRenderingHint(FNativeGraphics, hint));
}
TextRenderingHint TGPGraphics::GetTextRenderingHint() {
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    SetStatus(GdipGetTextRenderingHint(FNativeGraphics, &hint));
    return hint;
}
Status TGPGraphics::SetSmoothingMode(SmoothingMode mode) {
    return SetStatus(GdipSetSmoothingMode(FNativeGraphics, mode));
}
SmoothingMode TGPGraphics::GetSmoothingMode() {
    SmoothingMode mode = SmoothingModeInvalid;
    SetStatus(GdipGetSmoothingMode(FNativeGraphics, &mode));
    return mode;
}
Status TGPGraphics::SetCompositingQuality(CompositingQuality quality) {
    return SetStatus(GdipSetCompositingQuality(FNativeGraphics, quality));
}
CompositingQuality TGPGraphics::GetCompositingQuality() {
    CompositingQuality q = CompositingQualityDefault;
    SetStatus(GdipGetCompositingQuality(FNativeGraphics, &q));
    return q;
}

// World coordinates to where they fall on the device: the world and page
// transforms, then the context's own origins.
void TGPGraphics::ToDevice(gp::PointF* points, int count) {
    if (GdipTransformPoints(FNativeGraphics, gp::CoordinateSpaceDevice, gp::CoordinateSpaceWorld, points, count) != Ok)
        return;
    POINT origin{0, 0};
    if (!FDC || !LPtoDP(FDC, &origin, 1)) return;
    for (int i = 0; i < count; ++i) {
        points[i].X += static_cast<float>(origin.x);
        points[i].Y += static_cast<float>(origin.y);
    }
}

bool TGPGraphics::FarFromOrigin(const gp::PointF* points, int count) {
    std::vector<gp::PointF> device(points, points + count);
    ToDevice(device.data(), count);
    return std::any_of(device.begin(), device.end(), Far);
}

Status TGPGraphics::DrawOutline(const TGPPen* pen, gp::GpPath* path) {
    TPathData data, flat;
    if (!FNativeGraphics || !pen || !data.Read(path) || !data.HasCurves())
        return SetStatus(GdipDrawPath(FNativeGraphics, N(pen), path));
    std::vector<gp::PointF> device = data.Points;
    ToDevice(device.data(), static_cast<int>(device.size()));
    if (!FlattenFarCurves(data, device, kOutlineFlatness, flat))
        return SetStatus(GdipDrawPath(FNativeGraphics, N(pen), path));
    gp::GpPath* lines = NewPath(flat);
    if (!lines) return SetStatus(OutOfMemory);
    Status s = GdipDrawPath(FNativeGraphics, N(pen), lines);
    GdipDeletePath(lines);
    return SetStatus(s);
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path) { return DrawOutline(pen, N(path)); }
Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path) {
    return SetStatus(GdipFillPath(FNativeGraphics, N(brush), N(path)));
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& r) {
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height) {
    return SetStatus(GdipFillRectangle(FNativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& r) {
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height) {
    return SetStatus(GdipDrawRectangle(FNativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2) {
    return SetStatus(GdipDrawLine(FNativeGraphics, N(pen), x1, y1, x2, y2));
}

namespace {

// The corners of a rectangle.
std::array<gp::PointF, 4> Corners(float x, float y, float width, float height) {
    return {gp::PointF(x, y), gp::PointF(x + width, y), gp::PointF(x, y + height), gp::PointF(x + width, y + height)};
}

// A figure that reaches far from the origin is drawn as a path of its own,
// so that its curves are flattened here.
template <class Add>
Status DrawAsPath(TGPGraphics& Graphics, const TGPPen* pen, Add AddFigure) {
    TGPGraphicsPath path;
    Status s = AddFigure(path);
    if (s != Ok) return s;
    return Graphics.DrawPath(pen, &path);
}

}  // namespace

Status TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                            float sweepAngle) {
    const auto corners = Corners(x, y, width, height);
    if (FNativeGraphics && FarFromOrigin(corners.data(), 4))
        return SetStatus(DrawAsPath(*this, pen, [&](TGPGraphicsPath& p) {
            return p.AddArc(x, y, width, height, startAngle, sweepAngle);
        }));
    return SetStatus(GdipDrawArc(FNativeGraphics, N(pen), x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& r, float startAngle, float sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height) {
    const auto corners = Corners(x, y, width, height);
    if (FNativeGraphics && FarFromOrigin(corners.data(), 4))
        return SetStatus(
            DrawAsPath(*this, pen, [&](TGPGraphicsPath& p) { return p.AddEllipse(x, y, width, height); }));
    return SetStatus(GdipDrawEllipse(FNativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRect& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto corners = Corners(float(x), float(y), float(width), float(height));
    if (FNativeGraphics && FarFromOrigin(corners.data(), 4))
        return DrawEllipse(pen, float(x), float(y), float(width), float(height));
    return SetStatus(GdipDrawEllipseI(FNativeGraphics, N(pen), x, y, width, height));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height) {
    return SetStatus(GdipFillEllipse(FNativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRect& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, int32_t x, int32_t y, int32_t width, int32_t height) {
    return SetStatus(GdipFillEllipseI(FNativeGraphics, N(brush), x, y, width, height));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count) {
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count, FillMode fillMode) {
    return SetStatus(GdipFillPolygon(FNativeGraphics, N(brush), F(points), count, fillMode));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count) {
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int32_t count, FillMode fillMode) {
    return SetStatus(GdipFillPolygonI(FNativeGraphics, N(brush), I(points), count, fillMode));
}

Status TGPGraphics::DrawImage(TGPImage* image, int32_t x, int32_t y) {
    return SetStatus(GdipDrawImageI(FNativeGraphics, N(image), x, y));
}
Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height) {
    return SetStatus(GdipDrawImageRect(FNativeGraphics, N(image), x, y, width, height));
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& r) {
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& d, float srcx, float srcy, float srcwidth,
                              float srcheight, Unit srcUnit, const TGPImageAttributes* imageAttributes,
                              DrawImageAbort callback, void* callbackData) {
    return SetStatus(GdipDrawImageRectRect(FNativeGraphics, N(image), d.X, d.Y, d.Width, d.Height, srcx, srcy,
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
    return SetStatus(GdipSetClipRegion(FNativeGraphics, N(region), combineMode));
}
Status TGPGraphics::SetClip(const TGPGraphicsPath* path, CombineMode combineMode) {
    return SetStatus(GdipSetClipPath(FNativeGraphics, N(path), combineMode));
}
Status TGPGraphics::ExcludeClip(const TGPRectF& r) {
    return SetStatus(GdipSetClipRect(FNativeGraphics, r.X, r.Y, r.Width, r.Height, CombineModeExclude));
}
Status TGPGraphics::ExcludeClip(const TGPRegion* region) {
    return SetStatus(GdipSetClipRegion(FNativeGraphics, N(region), CombineModeExclude));
}
Status TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(FNativeGraphics)); }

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
    Status s = SetStatus(GdipMeasureString(FNativeGraphics, FString, length, N(font), F(layoutRect), N(stringFormat),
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
    // The whole text is drawn, whatever length says.
    return DrawString(String(FString ? FString : L""), length, font, layoutRect, stringFormat, brush);
}
Status TGPGraphics::DrawString(const String& FString, int32_t, const TGPFont* font, const TGPRectF& layoutRect,
                               const TGPStringFormat* stringFormat, const TGPBrush* brush) {
    return SetStatus(GdipDrawString(FNativeGraphics, FString.c_str(), static_cast<INT>(FString.size()), N(font),
                                    F(layoutRect), N(stringFormat), N(brush)));
}
Status TGPGraphics::DrawString(const String& FString, int32_t length, const TGPFont* font, const TGPPointF& origin,
                               const TGPStringFormat* stringFormat, const TGPBrush* brush) {
    return DrawString(FString, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, brush);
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

STATUS_METHODS(TGPBrush, FLastResult)

TGPBrush::TGPBrush() : FLastResult(NotImplemented) {}
TGPBrush::TGPBrush(gp::GpBrush* native, Status status) : FNativeBrush(native), FLastResult(status) {}
TGPBrush::~TGPBrush() {
    if (FNativeBrush) GdipDeleteBrush(FNativeBrush);
}

TGPSolidBrush::TGPSolidBrush(ARGB color) : TGPBrush(nullptr, Ok) {
    gp::GpSolidFill* b = nullptr;
    FLastResult = GdipCreateSolidFill(color, &b);
    FNativeBrush = b;
}

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor) : TGPBrush(nullptr, Ok) {
    gp::GpHatch* b = nullptr;
    FLastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &b);
    FNativeBrush = b;
}
HatchStyle TGPHatchBrush::GetHatchStyle() {
    HatchStyle h = gp::HatchStyleHorizontal;
    SetStatus(GdipGetHatchStyle(static_cast<gp::GpHatch*>(FNativeBrush), &h));
    return h;
}
ARGB TGPHatchBrush::GetForegroundColor() {
    ARGB c = 0;
    SetStatus(GdipGetHatchForegroundColor(static_cast<gp::GpHatch*>(FNativeBrush), &c));
    return c;
}
ARGB TGPHatchBrush::GetBackgroundColor() {
    ARGB c = 0;
    SetStatus(GdipGetHatchBackgroundColor(static_cast<gp::GpHatch*>(FNativeBrush), &c));
    return c;
}

#define TEXTURE_CTOR(call)                    \
    : TGPBrush(nullptr, Ok) {                 \
        gp::GpTexture* b = nullptr;           \
        FLastResult = call;                    \
        FNativeBrush = b;                      \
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
    return SetStatus(GdipTranslateTextureTransform(Tex(FNativeBrush), dx, dy, order));
}
Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
    return SetStatus(GdipScaleTextureTransform(Tex(FNativeBrush), sx, sy, order));
}
Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateTextureTransform(Tex(FNativeBrush), angle, order));
}
Status TGPTextureBrush::ResetTransform() { return SetStatus(GdipResetTextureTransform(Tex(FNativeBrush))); }
Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetTextureWrapMode(Tex(FNativeBrush), wrapMode));
}
WrapMode TGPTextureBrush::GetWrapMode() {
    WrapMode w = WrapModeTile;
    SetStatus(GdipGetTextureWrapMode(Tex(FNativeBrush), &w));
    return w;
}
TGPImage* TGPTextureBrush::GetImage() {
    gp::GpImage* image = nullptr;
    Status s = SetStatus(GdipGetTextureImage(Tex(FNativeBrush), &image));
    return image ? new TGPImage(image, s) : nullptr;
}

#define LINE_CTOR(call)                       \
    : TGPBrush(nullptr, Ok) {                 \
        gp::GpLineGradient* b = nullptr;      \
        FLastResult = call;                    \
        FNativeBrush = b;                      \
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
    return SetStatus(GdipSetLinePresetBlend(Line(FNativeBrush), presetColors, blendPositions, count));
}
Status TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetLineGammaCorrection(Line(FNativeBrush), useGammaCorrection));
}

static gp::GpPathGradient* PathGrad(gp::GpBrush* b) { return static_cast<gp::GpPathGradient*>(b); }
// The brush's figure is filled where it is drawn, which is not known here:
// its curves are taken as lying where their own coordinates put them.
TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path) : TGPBrush(nullptr, Ok) {
    gp::GpPathGradient* b = nullptr;
    TPathData data, flat;
    gp::GpPath* lines = nullptr;
    if (data.Read(N(path)) && data.HasCurves() && FlattenFarCurves(data, data.Points, kFillFlatness, flat))
        lines = NewPath(flat);
    FLastResult = GdipCreatePathGradientFromPath(lines ? lines : N(path), &b);
    if (lines) GdipDeletePath(lines);
    FNativeBrush = b;
}
Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
    return SetStatus(GdipSetPathGradientCenterColor(PathGrad(FNativeBrush), color));
}
ARGB TGPPathGradientBrush::GetCenterColor() {
    ARGB c = 0;
    SetStatus(GdipGetPathGradientCenterColor(PathGrad(FNativeBrush), &c));
    return c;
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& p) {
    return SetStatus(GdipSetPathGradientCenterPoint(PathGrad(FNativeBrush), F(&p)));
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& p) {
    return SetStatus(GdipSetPathGradientCenterPointI(PathGrad(FNativeBrush), I(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& p) {
    return SetStatus(GdipGetPathGradientCenterPoint(PathGrad(FNativeBrush), F(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& p) {
    return SetStatus(GdipGetPathGradientCenterPointI(PathGrad(FNativeBrush), I(&p)));
}
int32_t TGPPathGradientBrush::GetPointCount() {
    INT count = 0;
    SetStatus(GdipGetPathGradientPointCount(PathGrad(FNativeBrush), &count));
    return count;
}
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int32_t& count) {
    int32_t points = GetPointCount();
    if (!colors || points <= 0 || count > points || count <= 0) return SetStatus(InvalidParameter);
    INT n = count;
    Status s = SetStatus(GdipSetPathGradientSurroundColorsWithCount(PathGrad(FNativeBrush), colors, &n));
    if (s == Ok) count = n;
    return s;
}
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int32_t& count) {
    if (!colors) return SetStatus(InvalidParameter);
    INT have = 0;
    Status s = SetStatus(GdipGetPathGradientSurroundColorCount(PathGrad(FNativeBrush), &have));
    if (s != Ok) return s;
    if (have <= 0 || count < have) return SetStatus(InsufficientBuffer);
    INT n = count;
    s = SetStatus(GdipGetPathGradientSurroundColorsWithCount(PathGrad(FNativeBrush), colors, &n));
    if (s == Ok) count = n;
    return s;
}
Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions,
                                                    int32_t count) {
    if (count <= 0 || !presetColors || !blendPositions) return SetStatus(InvalidParameter);
    return SetStatus(GdipSetPathGradientPresetBlend(PathGrad(FNativeBrush), presetColors, blendPositions, count));
}
Status TGPPathGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetPathGradientGammaCorrection(PathGrad(FNativeBrush), useGammaCorrection));
}
Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetPathGradientWrapMode(PathGrad(FNativeBrush), wrapMode));
}

// ---------------------------------------------------------------------------
// TGPPen

STATUS_METHODS(TGPPen, FLastResult)

TGPPen::TGPPen(ARGB color, float width) { FLastResult = GdipCreatePen1(color, width, UnitWorld, &FNativePen); }
TGPPen::TGPPen(const TGPBrush* brush, float width) {
    FLastResult = GdipCreatePen2(N(brush), width, UnitWorld, &FNativePen);
}
TGPPen::~TGPPen() {
    if (FNativePen) GdipDeletePen(FNativePen);
}
Status TGPPen::SetBrush(const TGPBrush* brush) { return SetStatus(GdipSetPenBrushFill(FNativePen, N(brush))); }
TGPBrush* TGPPen::GetBrush() {
    PenType type = GetPenType();
    gp::GpBrush* b = nullptr;
    Status s = SetStatus(GdipGetPenBrushFill(FNativePen, &b));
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
    SetStatus(GdipGetPenFillType(FNativePen, &t));
    return t;
}
Status TGPPen::SetDashStyle(DashStyle dashStyle) { return SetStatus(GdipSetPenDashStyle(FNativePen, dashStyle)); }
DashStyle TGPPen::GetDashStyle() {
    DashStyle d = DashStyleSolid;
    SetStatus(GdipGetPenDashStyle(FNativePen, &d));
    return d;
}
Status TGPPen::SetEndCap(LineCap endCap) { return SetStatus(GdipSetPenEndCap(FNativePen, endCap)); }

// ---------------------------------------------------------------------------
// TGPGraphicsPath

STATUS_METHODS(TGPGraphicsPath, FLastResult)

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) { FLastResult = GdipCreatePath(fillMode, &FNativePath); }
TGPGraphicsPath::TGPGraphicsPath(gp::GpPath* native, Status status) : FNativePath(native), FLastResult(status) {}
TGPGraphicsPath::~TGPGraphicsPath() {
    if (FNativePath) GdipDeletePath(FNativePath);
}
Status TGPGraphicsPath::Reset() { return SetStatus(GdipResetPath(FNativePath)); }
Status TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(FNativePath)); }
Status TGPGraphicsPath::AddLine(const TGPPointF& a, const TGPPointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    return SetStatus(GdipAddPathLine(FNativePath, x1, y1, x2, y2));
}
Status TGPGraphicsPath::AddLines(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathLine2I(FNativePath, I(points), count));
}
Status TGPGraphicsPath::AddRectangle(const TGPRectF& r) {
    return SetStatus(GdipAddPathRectangle(FNativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddRectangle(const TGPRect& r) {
    return SetStatus(GdipAddPathRectangleI(FNativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return SetStatus(GdipAddPathArc(FNativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddArc(const TGPRectF& r, float startAngle, float sweepAngle) {
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddEllipse(const TGPRectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
    return SetStatus(GdipAddPathEllipse(FNativePath, x, y, width, height));
}
Status TGPGraphicsPath::AddPie(const TGPRectF& r, float startAngle, float sweepAngle) {
    return AddPie(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return SetStatus(GdipAddPathPie(FNativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int32_t count) {
    return SetStatus(GdipAddPathPolygon(FNativePath, F(points), count));
}
Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathPolygonI(FNativePath, I(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int32_t count) {
    return SetStatus(GdipAddPathCurve(FNativePath, F(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int32_t count) {
    return SetStatus(GdipAddPathCurveI(FNativePath, I(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int32_t count, float tension) {
    return SetStatus(GdipAddPathCurve2I(FNativePath, I(points), count, tension));
}
Status TGPGraphicsPath::AddBezier(const TGPPointF& a, const TGPPointF& b, const TGPPointF& c, const TGPPointF& d) {
    return AddBezier(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y);
}
Status TGPGraphicsPath::AddBezier(const TGPPoint& a, const TGPPoint& b, const TGPPoint& c, const TGPPoint& d) {
    return AddBezier(float(a.X), float(a.Y), float(b.X), float(b.Y), float(c.X), float(c.Y), float(d.X),
                     float(d.Y));
}
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return SetStatus(GdipAddPathBezier(FNativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
Status TGPGraphicsPath::AddString(const wchar_t* FString, int32_t length, const TGPFontFamily* family,
                                  int32_t style, float emSize, const TGPRectF& layoutRect,
                                  const TGPStringFormat* format) {
    return SetStatus(
        GdipAddPathString(FNativePath, FString, length, N(family), style, emSize, F(layoutRect), N(format)));
}

// ---------------------------------------------------------------------------
// TGPRegion

STATUS_METHODS(TGPRegion, FLastResult)

TGPRegion::TGPRegion(const TGPRectF& rect) { FLastResult = GdipCreateRegionRect(F(rect), &FNativeRegion); }
TGPRegion::TGPRegion(const TGPGraphicsPath* path) { FLastResult = GdipCreateRegionPath(N(path), &FNativeRegion); }
TGPRegion::~TGPRegion() {
    if (FNativeRegion) GdipDeleteRegion(FNativeRegion);
}
Status TGPRegion::Exclude(const TGPGraphicsPath* path) {
    return SetStatus(GdipCombineRegionPath(FNativeRegion, N(path), CombineModeExclude));
}
Status TGPRegion::Union(const TGPRegion* region) {
    return SetStatus(GdipCombineRegionRegion(FNativeRegion, N(region), CombineModeUnion));
}

// ---------------------------------------------------------------------------
// Fonts

STATUS_METHODS(TGPFontFamily, FLastResult)

namespace {

TGPFaceMissingProc faceMissing = nullptr;

bool FaceMissing(const String& Face) { return faceMissing && faceMissing(Face); }

String FamilyName(gp::GpFontFamily* Family) {
    WCHAR name[LF_FACESIZE] = {};
    if (GdipGetFamilyName(Family, name, LANG_NEUTRAL) != gp::Ok) return String();
    return name;
}

// An installed family that text can always be drawn with: the system's sans
// serif face, or where even that is missing (a system without its usual
// faces) the first installed family with a regular style. Null only when no
// face is installed at all. The caller owns the result.
gp::GpFontFamily* NewFallbackFamily() {
    gp::GpFontFamily* family = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&family) == gp::Ok && family) {
        if (!FaceMissing(FamilyName(family))) return family;
        GdipDeleteFontFamily(family);
        family = nullptr;
    }
    gp::GpFontCollection* installed = nullptr;
    if (GdipNewInstalledFontCollection(&installed) != gp::Ok || !installed) return nullptr;
    INT count = 0;
    if (GdipGetFontCollectionFamilyCount(installed, &count) != gp::Ok || count <= 0) return nullptr;
    std::vector<gp::GpFontFamily*> list(static_cast<size_t>(count), nullptr);
    INT found = 0;
    if (GdipGetFontCollectionFamilyList(installed, count, list.data(), &found) != gp::Ok) return nullptr;
    // The list's families belong to the collection: the one kept is cloned.
    for (INT i = 0; i < found; ++i) {
        BOOL regular = FALSE;
        if (!list[i] || GdipIsStyleAvailable(list[i], gp::FontStyleRegular, &regular) != gp::Ok || !regular) continue;
        if (FaceMissing(FamilyName(list[i]))) continue;
        if (GdipCloneFontFamily(list[i], &family) == gp::Ok) return family;
    }
    return nullptr;
}

// The fallback is looked up once; a test that hides faces looks anew.
gp::GpFontFamily* CloneFallbackFamily() {
    if (faceMissing) return NewFallbackFamily();
    static gp::GpFontFamily* fallback = NewFallbackFamily();
    gp::GpFontFamily* clone = nullptr;
    if (fallback && GdipCloneFontFamily(fallback, &clone) != gp::Ok) clone = nullptr;
    return clone;
}

}  // namespace

TGPFaceMissingProc GPFaceMissing() { return faceMissing; }
void SetGPFaceMissing(TGPFaceMissingProc Missing) { faceMissing = Missing; }

TGPFontFamily::TGPFontFamily(const String& name, const TGPFontCollection* fontCollection) {
    if (!fontCollection && FaceMissing(name))
        FLastResult = FontFamilyNotFound;
    else
        FLastResult = GdipCreateFontFamilyFromName(name.c_str(), N(fontCollection), &FNativeFamily);
    // A face that is not installed keeps its status, so that callers can
    // tell, but the family draws with an installed face: text never
    // disappears for want of a face.
    if (FLastResult != Ok && !fontCollection) {
        if (FNativeFamily) GdipDeleteFontFamily(FNativeFamily);
        FNativeFamily = CloneFallbackFamily();
    }
}
TGPFontFamily::TGPFontFamily(gp::GpFontFamily* native, Status status) : FNativeFamily(native), FLastResult(status) {}
TGPFontFamily::~TGPFontFamily() {
    if (FNativeFamily) GdipDeleteFontFamily(FNativeFamily);
}
String TGPFontFamily::GetFamilyName() {
    WCHAR name[LF_FACESIZE] = {};
    SetStatus(GdipGetFamilyName(FNativeFamily, name, LANG_NEUTRAL));
    return name;
}

// Made on first request and never freed: they outlive every drawing routine.
#define GENERIC_FAMILY(Name, getter)                             \
    TGPFontFamily* TGPFontFamily::Name() {                       \
        static TGPFontFamily* family = [] {                      \
            gp::GpFontFamily* native = nullptr;                  \
            Status s = getter(&native);                          \
            if (!native) native = CloneFallbackFamily();         \
            return new TGPFontFamily(native, s);                 \
        }();                                                     \
        return family;                                           \
    }
GENERIC_FAMILY(GenericSansSerif, GdipGetGenericFontFamilySansSerif)
GENERIC_FAMILY(GenericSerif, GdipGetGenericFontFamilySerif)
GENERIC_FAMILY(GenericMonospace, GdipGetGenericFontFamilyMonospace)
#undef GENERIC_FAMILY

STATUS_METHODS(TGPFont, FLastResult)

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int32_t style, Unit unit) {
    FLastResult = GdipCreateFont(N(family), emSize, style, unit, &FNativeFont);
    // A family without the style (or none at all): an installed face draws.
    if (FLastResult != Ok) {
        gp::GpFontFamily* fallback = CloneFallbackFamily();
        if (fallback) {
            if (GdipCreateFont(fallback, emSize, style, unit, &FNativeFont) == Ok) FLastResult = Ok;
            GdipDeleteFontFamily(fallback);
        }
    }
}
TGPFont::TGPFont(const String& familyName, float emSize, int32_t style, Unit unit,
                 const TGPFontCollection* fontCollection) {
    TGPFontFamily family(familyName, fontCollection);
    FLastResult = GdipCreateFont(family.Native(), emSize, style, unit, &FNativeFont);
    if (FLastResult != Ok)
        FLastResult = GdipCreateFont(N(TGPFontFamily::GenericSansSerif()), emSize, style, unit, &FNativeFont);
}
TGPFont::TGPFont(gp::GpFont* native, Status status) : FNativeFont(native), FLastResult(status) {}
TGPFont::~TGPFont() {
    if (FNativeFont) GdipDeleteFont(FNativeFont);
}
String TGPFont::GetFamilyName() {
    gp::GpFontFamily* native = nullptr;
    if (SetStatus(GdipGetFamily(FNativeFont, &native)) != Ok) return L"";
    TGPFontFamily family(native, Ok);
    String name = family.GetFamilyName();
    SetStatus(family.GetLastStatus());
    return name;
}
int32_t TGPFont::GetStyle() {
    INT style = 0;
    SetStatus(GdipGetFontStyle(FNativeFont, &style));
    return style;
}
float TGPFont::GetSize() {
    gp::REAL size = 0;
    SetStatus(GdipGetFontSize(FNativeFont, &size));
    return size;
}

Status TGPFontCollection::GetLastStatus() {
    Status s = FLastResult;
    FLastResult = Ok;
    return s;
}

// ---------------------------------------------------------------------------
// TGPStringFormat

STATUS_METHODS(TGPStringFormat, FLastError)

TGPStringFormat::TGPStringFormat(int32_t formatFlags, LANGID language) {
    FLastError = GdipCreateStringFormat(formatFlags, language, &FNativeFormat);
}
TGPStringFormat::TGPStringFormat(const TGPStringFormat* format) {
    FLastError = GdipCloneStringFormat(N(format), &FNativeFormat);
}
TGPStringFormat::TGPStringFormat(gp::GpStringFormat* native, Status status) : FNativeFormat(native), FLastError(status) {}
TGPStringFormat::~TGPStringFormat() {
    if (FNativeFormat) GdipDeleteStringFormat(FNativeFormat);
}
Status TGPStringFormat::SetAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatAlign(FNativeFormat, align));
}
StringAlignment TGPStringFormat::GetAlignment() {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatAlign(FNativeFormat, &a));
    return a;
}
Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatLineAlign(FNativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment() {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatLineAlign(FNativeFormat, &a));
    return a;
}
Status TGPStringFormat::SetFormatFlags(int32_t flags) { return SetStatus(GdipSetStringFormatFlags(FNativeFormat, flags)); }
int32_t TGPStringFormat::GetFormatFlags() {
    INT flags = 0;
    SetStatus(GdipGetStringFormatFlags(FNativeFormat, &flags));
    return flags;
}
Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
    return SetStatus(GdipSetStringFormatTrimming(FNativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming() {
    StringTrimming t = StringTrimmingNone;
    SetStatus(GdipGetStringFormatTrimming(FNativeFormat, &t));
    return t;
}
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
    return SetStatus(GdipSetStringFormatHotkeyPrefix(FNativeFormat, hotkeyPrefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
    INT h = HotkeyPrefixNone;
    SetStatus(GdipGetStringFormatHotkeyPrefix(FNativeFormat, &h));
    return HotkeyPrefix(h);
}

// ---------------------------------------------------------------------------
// Images

STATUS_METHODS(TGPImage, FLastResult)

TGPImage::TGPImage(const String& filename, bool useEmbeddedColorManagement) {
    FLastResult = useEmbeddedColorManagement ? GdipLoadImageFromFileICM(filename.c_str(), &FNativeImage)
                                            : GdipLoadImageFromFile(filename.c_str(), &FNativeImage);
}
TGPImage::TGPImage(IStream* stream, bool useEmbeddedColorManagement) {
    FLastResult = useEmbeddedColorManagement ? GdipLoadImageFromStreamICM(stream, &FNativeImage)
                                            : GdipLoadImageFromStream(stream, &FNativeImage);
}
TGPImage::TGPImage(gp::GpImage* native, Status status) : FNativeImage(native), FLastResult(status) {}
TGPImage::~TGPImage() {
    if (FNativeImage) GdipDisposeImage(FNativeImage);
}

namespace {
// GDI+'s published image-format ids: b96b3caX-0728-11d3-9d7b-0000f81ef32e.
constexpr GUID ImageFormatId(unsigned long first) {
    return {first, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}
}  // namespace

TGPImageFormat TGPImage::GetFormat() {
    GUID id{};
    if (SetStatus(GdipGetImageRawFormat(FNativeImage, &id)) != Ok) return ifUndefined;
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
    return SetStatus(GdipGetImageWidth(FNativeImage, &w)) == Ok ? w : 0;
}
uint32_t TGPImage::GetHeight() {
    UINT h = 0;
    return SetStatus(GdipGetImageHeight(FNativeImage, &h)) == Ok ? h : 0;
}
PixelFormat TGPImage::GetPixelFormat() {
    PixelFormat f = PixelFormatUndefined;
    SetStatus(GdipGetImagePixelFormat(FNativeImage, &f));
    return f;
}
uint32_t TGPImage::GetPixelDepth() { return (uint32_t(GetPixelFormat()) >> 8) & 0xFF; }
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & PixelFormatAlpha) != 0; }
bool TGPImage::HasPalette() { return (GetPixelFormat() & PixelFormatIndexed) != 0; }
TGPImage* TGPImage::GetThumbnailImage(uint32_t thumbWidth, uint32_t thumbHeight, GetThumbnailImageAbort callback,
                                      void* callbackData) {
    gp::GpImage* thumb = nullptr;
    Status s = SetStatus(GdipGetImageThumbnail(FNativeImage, thumbWidth, thumbHeight, &thumb, callback, callbackData));
    return thumb ? new TGPImage(thumb, s) : nullptr;
}
Status TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
    return SetStatus(GdipImageRotateFlip(FNativeImage, rotateFlipType));
}
Status TGPImage::Save(const String& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToFile(FNativeImage, filename.c_str(), &clsidEncoder, encoderParams));
}
Status TGPImage::Save(IStream* stream, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToStream(FNativeImage, stream, &clsidEncoder, encoderParams));
}
Status TGPImage::SaveAdd(const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveAdd(FNativeImage, encoderParams));
}
Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams) {
    if (!newImage) return SetStatus(InvalidParameter);
    return SetStatus(GdipSaveAddImage(FNativeImage, newImage->Native(), encoderParams));
}

TGPBitmap::TGPBitmap(IStream* stream, bool useEmbeddedColorManagement) : TGPImage(nullptr, Ok) {
    gp::GpBitmap* b = nullptr;
    FLastResult = useEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(stream, &b)
                                            : GdipCreateBitmapFromStream(stream, &b);
    FNativeImage = b;
}
TGPBitmap::TGPBitmap(int32_t width, int32_t height, PixelFormat format) : TGPImage(nullptr, Ok) {
    gp::GpBitmap* b = nullptr;
    FLastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    FNativeImage = b;
}
TGPBitmap::TGPBitmap(gp::GpBitmap* native, Status status) : TGPImage(native, status) {}
TGPBitmap* TGPBitmap::FromStream(IStream* stream, bool useEmbeddedColorManagement) {
    return new TGPBitmap(stream, useEmbeddedColorManagement);
}
static gp::GpBitmap* Bmp(gp::GpImage* i) { return static_cast<gp::GpBitmap*>(i); }
Status TGPBitmap::GetPixel(int32_t x, int32_t y, ARGB& color) {
    return SetStatus(GdipBitmapGetPixel(Bmp(FNativeImage), x, y, &color));
}
Status TGPBitmap::SetPixel(int32_t x, int32_t y, ARGB color) {
    return SetStatus(GdipBitmapSetPixel(Bmp(FNativeImage), x, y, color));
}
Status TGPBitmap::GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn) {
    return SetStatus(GdipCreateHBITMAPFromBitmap(Bmp(FNativeImage), &hbmReturn, colorBackground));
}

// ---------------------------------------------------------------------------
// TGPImageAttributes

STATUS_METHODS(TGPImageAttributes, FLastResult)

TGPImageAttributes::TGPImageAttributes() { FLastResult = GdipCreateImageAttributes(&FNativeImageAttr); }
TGPImageAttributes::TGPImageAttributes(gp::GpImageAttributes* native, Status status)
    : FNativeImageAttr(native), FLastResult(status) {}
TGPImageAttributes::~TGPImageAttributes() {
    if (FNativeImageAttr) GdipDisposeImageAttributes(FNativeImageAttr);
}
TGPImageAttributes* TGPImageAttributes::Clone() {
    gp::GpImageAttributes* clone = nullptr;
    if (SetStatus(GdipCloneImageAttributes(FNativeImageAttr, &clone)) != Ok) return nullptr;
    return new TGPImageAttributes(clone, Ok);
}
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesToIdentity(FNativeImageAttr, type));
}
Status TGPImageAttributes::Reset(ColorAdjustType type) {
    return SetStatus(GdipResetImageAttributes(FNativeImageAttr, type));
}
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags mode, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(FNativeImageAttr, type, TRUE, m, nullptr, mode));
}
Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(FNativeImageAttr, type, FALSE, nullptr, nullptr,
                                                       gp::ColorMatrixFlagsDefault));
}
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix* m, const ColorMatrix* gray, ColorMatrixFlags mode,
                                            ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(FNativeImageAttr, type, TRUE, m, gray, mode));
}
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type) { return ClearColorMatrix(type); }
Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(FNativeImageAttr, type, TRUE, threshold));
}
Status TGPImageAttributes::ClearThreshold(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(FNativeImageAttr, type, FALSE, 0));
}
Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(FNativeImageAttr, type, TRUE, gamma));
}
Status TGPImageAttributes::ClearGamma(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(FNativeImageAttr, type, FALSE, 0));
}
Status TGPImageAttributes::SetNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(FNativeImageAttr, type, TRUE));
}
Status TGPImageAttributes::ClearNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(FNativeImageAttr, type, FALSE));
}
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorKeys(FNativeImageAttr, type, TRUE, colorLow, colorHigh));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorKeys(FNativeImageAttr, type, FALSE, 0, 0));
}
Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannel(FNativeImageAttr, type, TRUE, channelFlags));
}
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannel(FNativeImageAttr, type, FALSE, gp::ColorChannelFlagsLast));
}
Status TGPImageAttributes::SetOutputChannelColorProfile(const String& file, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(FNativeImageAttr, type, TRUE, file.c_str()));
}
Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(FNativeImageAttr, type, FALSE, nullptr));
}
Status TGPImageAttributes::SetRemapTable(uint32_t mapSize, const ColorMap* map, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(FNativeImageAttr, type, TRUE, mapSize, map));
}
Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(FNativeImageAttr, type, FALSE, 0, nullptr));
}
Status TGPImageAttributes::SetBrushRemapTable(uint32_t mapSize, const ColorMap* map) {
    return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}
Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp) {
    return SetStatus(GdipSetImageAttributesWrapMode(FNativeImageAttr, wrap, color, clamp));
}
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType) {
    return SetStatus(GdipGetImageAttributesAdjustedPalette(FNativeImageAttr, colorPalette, colorAdjustType));
}

// ---------------------------------------------------------------------------
// TGPMatrix

STATUS_METHODS(TGPMatrix, FLastResult)

TGPMatrix::TGPMatrix() { FLastResult = GdipCreateMatrix(&FNativeMatrix); }
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    FLastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &FNativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg) {
    FLastResult = GdipCreateMatrix3(F(rect), F(dstplg), &FNativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg) {
    FLastResult = GdipCreateMatrix3I(I(rect), I(dstplg), &FNativeMatrix);
}
TGPMatrix::TGPMatrix(gp::GpMatrix* native, Status status) : FNativeMatrix(native), FLastResult(status) {}
TGPMatrix::~TGPMatrix() {
    if (FNativeMatrix) GdipDeleteMatrix(FNativeMatrix);
}
TGPMatrix* TGPMatrix::Clone() {
    gp::GpMatrix* clone = nullptr;
    if (SetStatus(GdipCloneMatrix(FNativeMatrix, &clone)) != Ok) return nullptr;
    return new TGPMatrix(clone, Ok);
}
Status TGPMatrix::GetElements(float m[6]) { return SetStatus(GdipGetMatrixElements(FNativeMatrix, m)); }
Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return SetStatus(GdipSetMatrixElements(FNativeMatrix, m11, m12, m21, m22, dx, dy));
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
    return SetStatus(GdipMultiplyMatrix(FNativeMatrix, N(matrix), order));
}
Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order) {
    return SetStatus(GdipTranslateMatrix(FNativeMatrix, offsetX, offsetY, order));
}
Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order) {
    return SetStatus(GdipScaleMatrix(FNativeMatrix, scaleX, scaleY, order));
}
Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateMatrix(FNativeMatrix, angle, order));
}
Status TGPMatrix::RotateAt(float angle, const TGPPointF& center, MatrixOrder order) {
    if (order == MatrixOrderPrepend) {
        SetStatus(GdipTranslateMatrix(FNativeMatrix, center.X, center.Y, order));
        SetStatus(GdipRotateMatrix(FNativeMatrix, angle, order));
        return SetStatus(GdipTranslateMatrix(FNativeMatrix, -center.X, -center.Y, order));
    }
    SetStatus(GdipTranslateMatrix(FNativeMatrix, -center.X, -center.Y, order));
    SetStatus(GdipRotateMatrix(FNativeMatrix, angle, order));
    return SetStatus(GdipTranslateMatrix(FNativeMatrix, center.X, center.Y, order));
}
Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order) {
    return SetStatus(GdipShearMatrix(FNativeMatrix, shearX, shearY, order));
}
Status TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(FNativeMatrix)); }
Status TGPMatrix::TransformPoints(TGPPointF* pts, int32_t count) {
    return SetStatus(GdipTransformMatrixPoints(FNativeMatrix, F(pts), count));
}
Status TGPMatrix::TransformPoints(TGPPoint* pts, int32_t count) {
    return SetStatus(GdipTransformMatrixPointsI(FNativeMatrix, I(pts), count));
}
Status TGPMatrix::TransformVectors(TGPPointF* pts, int32_t count) {
    return SetStatus(GdipVectorTransformMatrixPoints(FNativeMatrix, F(pts), count));
}
Status TGPMatrix::TransformVectors(TGPPoint* pts, int32_t count) {
    return SetStatus(GdipVectorTransformMatrixPointsI(FNativeMatrix, I(pts), count));
}
bool TGPMatrix::IsInvertible() {
    BOOL result = FALSE;
    SetStatus(GdipIsMatrixInvertible(FNativeMatrix, &result));
    return result != FALSE;
}
bool TGPMatrix::IsIdentity() {
    BOOL result = FALSE;
    SetStatus(GdipIsMatrixIdentity(FNativeMatrix, &result));
    return result != FALSE;
}

// ---------------------------------------------------------------------------
// Images of bytes in memory

namespace {
TPictureAllocProc pictureAlloc = nullptr;  // null: GlobalAlloc
}  // namespace

HGLOBAL AllocPictureMemory(SIZE_T Size) { return pictureAlloc ? pictureAlloc(Size) : GlobalAlloc(GMEM_MOVEABLE, Size); }

void SetPictureAlloc(TPictureAllocProc Alloc) { pictureAlloc = Alloc; }

bool PictureAllocReplaced() { return pictureAlloc != nullptr; }

TPictureAllocStandIn::TPictureAllocStandIn(TPictureAllocProc Alloc) : FOld(pictureAlloc) { pictureAlloc = Alloc; }

TPictureAllocStandIn::~TPictureAllocStandIn() { pictureAlloc = FOld; }

TGPStreamImage::TGPStreamImage(const void* Data, size_t Size, bool AsBitmap) {
    if (!Data || Size == 0) return;
    HGLOBAL mem = AllocPictureMemory(static_cast<SIZE_T>(Size));
    if (!mem) throw Exception(L"Could not allocate memory for image");
    void* p = GlobalLock(mem);
    if (!p) {
        GlobalFree(mem);
        return;
    }
    std::memcpy(p, Data, Size);
    GlobalUnlock(mem);
    if (CreateStreamOnHGlobal(mem, TRUE, &FStream) != S_OK) {
        GlobalFree(mem);
        FStream = nullptr;
        return;
    }
    FImage = AsBitmap ? new TGPBitmap(FStream) : new TGPImage(FStream);
    if (FImage->GetLastStatus() != Ok) {
        delete FImage;
        FImage = nullptr;
    }
}

TGPStreamImage::~TGPStreamImage() {
    delete FImage;
    if (FStream) FStream->Release();
}

void DrawImageColorKeyed(TGPGraphics* Graphics, TGPImage* Image, float X, float Y, ARGB Key) {
    TGPImageAttributes attr;
    attr.SetColorKey(Key, Key, ColorAdjustTypeDefault);
    float w = static_cast<float>(Image->GetWidth()), h = static_cast<float>(Image->GetHeight());
    Graphics->DrawImage(Image, GPRectFOf(X, Y, w, h), 0, 0, w, h, UnitPixel, &attr);
}

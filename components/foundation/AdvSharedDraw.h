// Platform checks, colour helpers and small drawing routines of the control
// foundation that the toolbar, ribbon and office libraries share: the glass
// composition tests, the brightness shade, the banded canvas gradient, the
// little arrow glyph, the focus and segment borders of grouped buttons and
// the glowing composited caption text.
#pragma once

#include "AdvColorMath.h"
#include "AdvGDIP.h"
#include "Graphics.h"
#include "StdCtrls.h"

#include <functional>
#include <uxtheme.h>

// True when the common controls library is version 6 or later.
bool IsComCtl6();
// True only when the composition query succeeds and reports composition on;
// false where the library or its entry is missing.
bool IsGlassCompositionOn();
// The composition flag the query reports, whatever its result code says.
bool DwmCompositionFlag();

// Each non-zero channel c of the resolved colour becomes
// Round(Min(100, Percent + 100) / 100 * c), each zero channel Max(0, Percent):
// a negative Percent darkens, a positive one only lifts zero channels.
inline TColor ShadeColor(TColor Color, int32_t Percent) {
    return MoveColorBrightness(Color, Percent, TBrightnessRules{.SignedShade = true});
}
inline TColor ScaleColorBrightness(TColor Color, int32_t Percent) { return ShadeColor(Color, Percent); }

// Steps bands (0 counts as 1) from FromColor to ToColor over R, left to right
// when Horizontal, else top to bottom; band n starts at Round(n * size / Steps)
// and is Round(size / Steps) + 1 pixels thick.
void DrawCanvasGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                        int32_t Steps);
// The colour DrawCanvasGradient leaves Pos pixels along a gradient Size
// pixels long (clNone outside it): what a paint that must not read its
// target back takes for a pixel of such a gradient.
TColor CanvasGradientColorAt(TColor FromColor, TColor ToColor, int Size, int32_t Steps, int Pos);

// The splitter unit's band gradient, which dock panels, toolbars and the
// office pager paint with too: Steps bands from FromColor to ToColor over R,
// with Vertical side by side from left to right (band size from R's width
// less one), else stacked from top to bottom (from its height less one); each
// band reaches the far edge of the other axis. A pair with one clNone end is
// a plain fill. Declared here rather than beside the splitter, whose
// TGradientDirection would collide with the toolbar unit's.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R, bool Vertical);
// The same bands with the direction before the rectangle and the band count
// last, the way the office pager calls it: Horizontal lays them side by side.
inline void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                         int32_t Steps) {
    DrawGradient(Canvas, FromColor, ToColor, Steps, R, Horizontal);
}
// An etched line from P1 to P2: white over the button shadow when Raised.
void Draw3DLine(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical);

// A 6 x 4 arrow at P in Color with a HighlightColor edge, pointing down when
// Down, else to the right.
void DrawArrowGlyph(TCanvas* Canvas, TPoint P, TColor Color, TColor HighlightColor, bool Down);

// Adds the closed outline of a rectangle with corners of Radius to Path:
// sides joined by quarter arcs, plain corners for a radius of 0. A diameter
// wider than a side sends that side back over the corner, as it always has.
void AddRoundRectOutline(TGPGraphicsPath& Path, float X, float Y, float Width, float Height, float Radius);

// The dotted rounded rectangle of a focused button.
void DrawDottedRoundBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                           int32_t Radius);
// The border of the last button of a joined row: open on the left, where a
// hot button shows a full shaded edge and a cold one a light inset separator.
void DrawRightSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                            int32_t Radius, bool Hot);

// Draws a check-box glyph from the program's bitmap resources: Prefix
// ("KELMOFC", "KELMGRP") + U, C or G + D (pressed) or H (hot), transparent
// on its bottom-left colour, with its top-left corner at (X, Y). Returns
// the bitmap's size (0 x 0 when the resource is missing).
TSize DrawCheckGlyph(TCanvas* Canvas, const String& Prefix, TCheckBoxState State, bool Down, bool Hot, int X, int Y);
// The size of the bitmap glyph of a prefix (13 x 13 for the program's own).
TSize CheckGlyphSize(const String& Prefix);

// Black composited text with a 12-pixel glow, through the theme library's
// DrawThemeTextEx; does nothing where that entry is missing.
void DrawGlowingThemeText(HDC DC, const String& Text, int32_t Len, TRect R, HTHEME Theme, uint32_t Flags);

// Glass caption painting on a memory bitmap: Paint draws onto a cleared
// 32-bit top-down bitmap of Width x Height (composited theme text needs its
// alpha) with the theme's caption font selected when Theme gives one; the
// bitmap then goes to DC at (X, Y). Nothing happens for an empty size.
void PaintGlassBitmap(HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height, HTHEME Theme,
                      const std::function<void(HDC Mem)>& Paint);
// The same with the composited window theme of Wnd, onto DC or, when DC is
// null, the window's own device context; nothing where the theme library or
// that theme is missing. Paint gets the theme too, for glowing text.
void PaintGlassBitmap(HWND Wnd, HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      const std::function<void(HDC Mem, HTHEME Theme)>& Paint);

// A radial shade: a path gradient over Ellipse, CenterColor at Center fading
// to Surround at the rim, painted into Fill.
void FillRadialShade(TGPGraphics* G, const TGPRectF& Ellipse, const TGPPointF& Center, ARGB CenterColor, ARGB Surround,
                     const TGPRectF& Fill);

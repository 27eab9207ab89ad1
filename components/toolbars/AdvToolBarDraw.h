// The toolbar unit's free drawing routines, shared by toolbars, the ribbon
// pager with its pages, tabs and tab groups, the quick-access toolbar, the
// compact-toolbar window and the ribbon form: platform checks, colour
// blending, GDI+ gradients for the glass frame, outline paths, caption-button
// glyphs, the glow faces of tabs and small buttons, and the anti-aliased,
// glass and rotated text and picture routines.
//
// None keeps state; each works on a canvas, device context or GDI+ graphics
// object the caller owns and frees everything it makes before it returns. A
// routine that takes both a graphics object and a canvas draws on the
// graphics object when one is given, else on an anti-aliased one made on the
// canvas, and does nothing when both are missing. GDI+ failures (no start-up,
// memory that cannot be had) skip the drawing; they never raise out of a paint.
#pragma once

#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvSharedDraw.h"
#include "AdvToolBarStyler.h"  // RibbonCornerRadius
#include "Controls.h"
#include "ImgList.h"
#include "Lists.h"
#include "Themes.h"

#include <functional>
#include <list>
#include <memory>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// Platform checks

TStyleServices* CurrentStyleServices();
bool VisualStylesEnabled();
// True when the taskbar hides itself automatically.
bool IsTaskBarAutoHide();

// ---------------------------------------------------------------------------
// Colour helpers

// Percent of Color mixed into Color2 per channel (rounding halves to even);
// 100 or more gives Color as it is, 0 or less Color2 as it is.
TColor BlendColor(TColor Color, TColor Color2, int32_t Percent);
// Sets the face, mirror and border colours of every state but the mirror
// disabled ones to clNone, each through its setter.
void ClearGlowAppearanceColors(TGlowButtonAppearance* Appearance);
inline void ClearGlowButtonColors(TGlowButtonAppearance* Appearance) { ClearGlowAppearanceColors(Appearance); }
// Exchanges the lowest and the third byte; the top byte is dropped.
constexpr TColor SwapRedBlue(TColor Color) {
    return ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// GDI+ gradients (vertical, each on a graphics object of its own)

void DrawAlphaGradient(HDC DC, TRect R, TColor Color, TColor ColorTo, uint8_t Alpha, uint8_t AlphaTo);
void DrawColorAlphaGradient(HDC DC, TRect R, TColor Color, uint8_t Alpha, uint8_t AlphaTo);
// The band fades out over its last 40 pixels in 18 strips of 2 pixels.
void DrawFadingAlphaGradient(HDC DC, TRect R, TColor Color, uint8_t Alpha, uint8_t AlphaTo);
void DrawGlassHighlight(HDC DC, TRect R);
void DrawGlassGroupBackground(HDC DC, TRect R, TColor Color, TColor BorderColor);
void DrawGlassGroupShade(HDC DC, TRect R, TColor Color);

// The toolbar styler's header has an older routine of this name with its
// arguments in another order; this one is the unit's own.
namespace AdvToolBar {
// The two-part background of ribbon pages and toolbars: Color..ColorTo over
// the upper Split + 1 rows, ColorMirror..ColorMirrorTo below (the whole of R
// is the upper part when both mirror colours are clNone), then the border.
void DrawVistaGradient(TCanvas* Canvas, TRect R, int32_t Split, TColor Color, TColor ColorTo, TColor ColorMirror,
                       TColor ColorMirrorTo, TColor BorderColor, int32_t Radius);
}  // namespace AdvToolBar

// ---------------------------------------------------------------------------
// Outlines and paths

void DrawPathLine(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t DX, int32_t DY);
void DrawGPLine(HDC DC, TColor Color, float X, float Y, float DX, float DY);
void DrawPathArc(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                 float StartAngle, float SweepAngle, bool Close);
void DrawRoundRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                       int32_t Radius);
inline void DrawRoundedRect(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                            int32_t Radius) {
    DrawRoundRectPath(Graphics, Pen, X, Y, Width, Height, Radius);
}
void DrawRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height);
// The outline passes through R.Right and R.Bottom themselves.
void DrawRectangleOutline(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TRect R);
// A downward arrow 6 pixels wide and 3 high with its top-left at P.
void DrawDropDownArrow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TPoint P);
void DrawQATGlassFrame(HDC DC, TRect R, bool Scenic);

// ---------------------------------------------------------------------------
// Caption-button glyphs (canvas pen, one third of the free space into R)

void DrawCloseGlyph(TCanvas* Canvas, TRect R, TColor Color, int32_t Size);
void DrawMaximizeGlyph(TCanvas* Canvas, TRect R, TColor Color);
void DrawRestoreGlyph(TCanvas* Canvas, TRect R, TColor Color);
void DrawMinimizeGlyph(TCanvas* Canvas, TRect R, TColor Color);

// ---------------------------------------------------------------------------
// Geometry and lists

void CenterRect(TRect& R, int32_t Width, int32_t Height);
bool ControlAndParentsVisible(TControl* Control);
// True when the focused window lies below Pager (at most 50 levels); the
// pager itself holding the focus does not count.
bool FocusInsidePager(TWinControl* Pager);

// ---------------------------------------------------------------------------
// Glow faces

// The face of the caption bar, tabs, pages and toolbar captions: the lower
// half before the upper one, each a solid fill overlaid with its gradient,
// then the border (rounded with radius 3 when RoundEdges). With ColorTo and
// ColorMirror both clNone, a flat Color rectangle without border.
void DrawSimpleGlowButton(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor ColorMirror,
                          TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                          TGDIPGradient GradientMirror, const String& Caption, TFont* AFont, bool Enabled,
                          bool Focused, TAntiAlias AntiAlias, bool RoundEdges);
// The face of the page scroll buttons and the small quick-access buttons,
// with the border of its place in a joined row; NoFace draws nothing. Size
// receives (0, 0): these buttons carry no caption or picture of their own.
void DrawGlowButtonFace(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor ColorMirror,
                        TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                        TGDIPGradient GradientMirror, bool NoFace, bool Hot, TButtonPosition ButtonPosition,
                        bool Rounded, TPoint& Size);
// R filled with Color, then a vertical Color..ColorTo gradient when both are
// set. Direction is accepted for the callers and changes nothing.
void DrawGlowGradient(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TColor ColorTo, TRect R, bool Direction);
// One half of a face: a solid fill, then (both colours set) the gradient; the
// radial glow of the upper half sits at its top edge, of the lower at its bottom.
void DrawGlowPart(TCanvas* Canvas, TGPGraphics* Graphics, TRect R, TColor ColorA, TColor ColorB,
                  TGDIPGradient GradientType, bool Upper);

void DrawRoundBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                     int32_t Radius);
void DrawLeftSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                           int32_t Radius);
void DrawMiddleSegmentBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width,
                             int32_t Height, int32_t Radius, bool Hot);
inline void DrawGroupLeftBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width,
                                int32_t Height, int32_t Radius) {
    DrawLeftSegmentBorder(Graphics, Color, X, Y, Width, Height, Radius);
}
inline void DrawGroupMiddleBorder(TGPGraphics* Graphics, TColor Color, int32_t X, int32_t Y, int32_t Width,
                                  int32_t Height, int32_t Radius, bool Hot) {
    DrawMiddleSegmentBorder(Graphics, Color, X, Y, Width, Height, Radius, Hot);
}

// ---------------------------------------------------------------------------
// Text and pictures

// True for an installed outline font that is not a device font.
bool IsOutlineFont(TCanvas* Canvas);
inline bool IsInstalledVectorFont(TCanvas* Canvas) { return IsOutlineFont(Canvas); }

// Measures (TextRect, always the full caption) and, with RealDraw, draws
// Caption in R: through GDI+ when AntiAlias asks for it and the font is an
// installed outline font, else through DrawText with the caller's Format.
// A caption wider than R is shortened, ending in "..." when Ellipsis.
void DrawAntiAliasText(TCanvas* Canvas, TAlignment Alignment, uint32_t Format, TRect R, String Caption,
                       const String& WideCaption, TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias,
                       bool Ellipsis, bool Wrap, TRect& TextRect);
// Tab and caption text: GDI+ text, GDI text, or on glass a colour-keyed
// bitmap (BitmapText) or a filled text path with a light halo.
void DrawRibbonText(TCanvas* Canvas, TAlignment Alignment, TRect R, const String& Caption, const String& WideCaption,
                    TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, bool BitmapText, TColor BkColor,
                    bool OnGlass, TRect& TextRect);
// Text for the glass frame; with Glow bold path text over a darker copy one
// pixel lower.
void DrawGlassText(HDC DC, TAlignment Alignment, TRect R, const String& Caption, const String& WideCaption,
                   TFont* AFont, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, TColor GlowColor, bool Glow,
                   TRect& TextRect);
int32_t GlassTextWidth(TCanvas* Canvas, const String& Caption, const String& WideCaption, TFont* AFont,
                       TAntiAlias AntiAlias);
// Writes Text (accelerator prefixes removed) at P with the canvas's already
// rotated font and underlines the accelerator along the rotated baseline.
void DrawVerticalText(TCanvas* Canvas, const String& Text, TPoint P);
// Glowing composited caption text (and optional highlight, shine and
// quick-access frame) on the glass frame of Control's window.
void DrawGlassCaption(TWinControl* Control, TCanvas* Canvas, const String& Text, TRect R, TRect R2, int32_t Reserved,
                      bool DrawFrame, TRect FrameRect, TColor HighlightColor, bool Shine);
// An image-list image through GDI+, its bottom-left pixel's colour keyed out.
void DrawImageListImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TCustomImageList* Images,
                        int32_t ImageIndex, bool Enabled);
// Any graphic through GDI+; with Transparent its top-left colour is keyed out
// (PNG keeps its own alpha).
void DrawGDIPGraphic(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGraphic* Graphic, bool Transparent);

// A styler's background picture (nothing when it is empty): tiled from
// Tile's top-left while a copy still starts inside Tile, centred in a
// Width x Height client area, or stretched into Stretch.
void DrawBackGroundPicture(TCanvas* Canvas, TBitmap* Picture, TBackGroundDisplay Display, int32_t Width,
                           int32_t Height, const TRect& Tile, const TRect& Stretch);

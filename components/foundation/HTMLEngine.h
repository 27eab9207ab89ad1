// The HTML-formatted text engine: captions, hints and panel texts written in
// the library's small HTML-like markup are laid out line by line inside a
// rectangle of a canvas, and in the same call drawn, measured, or searched
// for the anchor under a point. One routine does all three, so what is drawn
// and what is measured or hit-tested can never disagree.
#pragma once

#include "Controls.h"
#include "Graphics.h"
#include "ImgList.h"
#include "PictureContainer.h"

// Lays out Text in Rect of Canvas and, per the flags, draws it, measures it
// (MeasureOnly: the whole text, the rectangle's bottom ignored) or hit-tests
// the point (MouseX, MouseY) (HitTestOnly: the second pass measures instead
// of drawing). The canvas font on entry is the base font and its brush colour
// the background colour; both are restored on return. Returns true when the
// point lies on an anchor.
bool DrawHtmlText(TCanvas* Canvas, const String& Text, const TRect& Rect, TCustomImageList* Images,
                  int32_t MouseX, int32_t MouseY, int32_t FocusIndex, int32_t HoverIndex, int32_t ShadowOffset,
                  bool HitTestOnly, bool MeasureOnly, bool Printing, bool KeepColors, bool BlinkVisible,
                  bool HoverOnly, bool WordWrap, double PrintScale, TColor URLColor, TColor HoverColor,
                  TColor HoverFontColor, TColor ShadowColor, String& HitAnchor, String& PlainText,
                  String& FocusedAnchor, int32_t& ExtentX, int32_t& ExtentY, int32_t& LinkCount,
                  int32_t& HitLinkIndex, TRect& HitLinkRect, THTMLPictureCache* PictureCache,
                  TPictureContainer* PictureContainer, int32_t LineSpacing, TBiDiMode BiDiMode = bdLeftToRight);

// ---------------------------------------------------------------------------
// Helpers of the engine, public for the controls that share its rules.

// A colour name of the markup ("clRed", any case) or a "#RRGGBB" value; a
// name not known gives black, an empty value clNone.
TColor ColorFromName(const String& Value);
// Six hexadecimal digits RRGGBB (red becomes the low byte of the colour).
TColor HexToColor(const String& Value);
// The value of two hexadecimal digits at Index (0-based) of Value; a bad digit counts 0.
int32_t HexByteValue(const String& Value, size_t Index);
// 1-based position of Sub in S ignoring case; 0 when absent.
int32_t PosNoCase(const String& Sub, const String& S);
// Reads a number like the run-time library's Val: optional blanks and sign,
// decimal digits or a "$"/"0x" hexadecimal prefix. Value takes the digits
// before the first bad character; the result is the 1-based position of that
// character, 0 when the whole text is a number.
int32_t HtmlIntValue(const String& S, int32_t& Value);
// Replaces the first occurrence of Find (ignoring case) by Repl; false when
// there is none.
bool ReplaceFirstNoCase(String& S, const String& Find, const String& Repl);
// Removes the first "<#" and the first ">" after it, keeping the text between.
String UnwrapHashTag(const String& S);
// Drops line feeds and turns every carriage return into "<BR>".
String CrLfToBreaks(const String& S);
// Opens a link of an HTML text (one holding "://" or "mailto:"): every
// control with such texts opens its links through it. The program's way
// hands the link to the shell with the verb "open".
void OpenLink(const String& Link);
// Puts Proc in the shell's place for its lifetime (tests record the links
// instead of starting programs) and puts the earlier way back.
using TOpenLinkProc = void (*)(const String& Link);
class TOpenLinkStandIn {
public:
    explicit TOpenLinkStandIn(TOpenLinkProc Proc);
    ~TOpenLinkStandIn();
    TOpenLinkStandIn(const TOpenLinkStandIn&) = delete;
    TOpenLinkStandIn& operator=(const TOpenLinkStandIn&) = delete;

private:
    TOpenLinkProc FOld;
};

// DrawText flags adjusted for a reading order: on Middle-East systems a
// right-to-left mode flips the horizontal alignment; every mode other than
// left-to-right adds DT_RTLREADING.
UINT BiDiDrawTextFlags(UINT Flags, TBiDiMode BiDiMode);

// Whether the system runs a Middle-East locale: only there does the
// right-to-left mode lay HTML lines out from the right.
bool HtmlMiddleEast();
// The test seam of that question: -1 (the program's case) asks the system,
// 0 or 1 answers for it.
int HtmlMiddleEastStandIn();
void SetHtmlMiddleEastStandIn(int Value);
// Sets a stand-in for its lifetime and puts the earlier one back.
using TMiddleEastStandIn = TStandIn<int, HtmlMiddleEastStandIn, SetHtmlMiddleEastStandIn>;

// A copy of the canvas font turned by Degrees, selected into the canvas's
// context. RestoreRotatedFont selects the font it replaced again and deletes
// the rotated one; it does nothing when no rotated font is selected.
struct THtmlRotation {
    HFONT Rotated = nullptr;
    HGDIOBJ Previous = nullptr;
};
void SelectRotatedFont(TCanvas* Canvas, int32_t Degrees, THtmlRotation& Rotation);
void RestoreRotatedFont(TCanvas* Canvas, THtmlRotation& Rotation);

// Pictures and areas of the markup.

// Bands of colour from FromColor to ToColor over R (horizontal: left to
// right); a frame around the area unless FrameColor is clNone.
void HtmlGradientFill(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                      int32_t Bands, TColor FrameColor);
// A shell icon (Source: an icon number, or a file or folder whose icon is
// wanted) at (X, Y); Width and Height receive the icon size. Printing draws
// it stretched by Scale.
void DrawSystemIcon(TCanvas* Canvas, int32_t X, int32_t Y, int32_t& Width, int32_t& Height, double Scale,
                    bool Printing, bool Draw, bool Large, const String& Source);
// Copies Bitmap's pixels, stretched, into R of the canvas.
void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);
bool IsDirectory(const String& Path);

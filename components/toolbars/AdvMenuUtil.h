// Small helpers of the owner-drawn menus: a rotated font for the side bar's
// caption, rectangle and colour arithmetic, and the error of the menu
// styler's indexed properties.
#pragma once

#include "Graphics.h"
#include "SysUtils.h"

T_EXCEPTION(EInvalidPropertyIndex, Exception);
// Raises EInvalidPropertyIndex "Invalid property index %d.".
[[noreturn]] void RaiseInvalidPropertyIndex(int32_t Index);

// A font like Font whose text runs at Angle degrees (90: from bottom to
// top); the caller deletes it.
HFONT CreateRotatedFont(TFont* Font, int32_t Angle);
inline int32_t RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int32_t RectHeight(const TRect& R) { return R.Bottom - R.Top; }
// (0, 0, Width, Height) of the bitmap; an empty rectangle for none.
TRect BitmapRect(TBitmap* Bitmap);
// The red, green and blue bytes of Color, system colours resolved.
void SplitColor(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
inline uint32_t MakeColorRGBA(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    return (static_cast<uint32_t>(A) << 24) | (static_cast<uint32_t>(B) << 16) | (static_cast<uint32_t>(G) << 8) | R;
}
inline int32_t IntMin(int32_t A, int32_t B) { return A < B ? A : B; }
inline int32_t IntMax(int32_t A, int32_t B) { return A > B ? A : B; }

#include "AdvMenuUtil.h"

void RaiseInvalidPropertyIndex(int32_t Index) {
    throw EInvalidPropertyIndex(Format(L"Invalid property index %d.", {Index}));
}

HFONT CreateRotatedFont(TFont* Font, int32_t Angle) {
    LOGFONTW lf{};
    lf.lfHeight = Font->GetHeight();
    lf.lfWidth = 0;
    lf.lfEscapement = Angle * 10;
    lf.lfOrientation = 0;
    lf.lfWeight = Font->GetStyle().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = Font->GetStyle().Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = Font->GetStyle().Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = Font->GetStyle().Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    String name = Font->GetName();
    lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    switch (Font->GetPitch()) {
    case fpVariable: lf.lfPitchAndFamily = VARIABLE_PITCH; break;
    case fpFixed: lf.lfPitchAndFamily = FIXED_PITCH; break;
    default: lf.lfPitchAndFamily = DEFAULT_PITCH; break;
    }
    return CreateFontIndirectW(&lf);
}

TRect BitmapRect(TBitmap* Bitmap) {
    if (!Bitmap) return TRect(0, 0, 0, 0);
    return TRect(0, 0, Bitmap->GetWidth(), Bitmap->GetHeight());
}

void SplitColor(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
    TColor c = ColorToRGB(Color);
    R = static_cast<uint8_t>(c & 0xFF);
    G = static_cast<uint8_t>((c >> 8) & 0xFF);
    B = static_cast<uint8_t>((c >> 16) & 0xFF);
}

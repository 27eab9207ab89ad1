#include <gtest/gtest.h>

#include "AdvGlowButton.h"
#include "AdvShapeButton.h"
#include "AdvSharedDraw.h"
#include "AdvStyleIF.h"
#include "ColorMixTable.h"
#include "TestSupport.h"

using namespace AdvGlowButton;

namespace {

// A channel value a routine is not held to on that row.
constexpr TColor kUnpinned = -1;

// Each brightness routine of the library over one table: the signed shade
// (ShadeColor, AdjustBrightness), the darkening towards black that rounds the
// result (DarkenColor), and the lighter and darker steps that round the step
// half away from zero (LighterColor, DarkerColor).
struct TBrightnessRow {
    TColor Color;
    int32_t Percent;
    TColor Shade, Adjust, Darken, Lighter, Darker;
};

constexpr TBrightnessRow kBrightnessRows[] = {
    {0x000000, -150, 0x000000, 0x000000, 0x000000, kUnpinned, 0x000000},
    {0x000000, -100, 0x000000, 0x000000, 0x000000, kUnpinned, 0x000000},
    {0x000000, -50, 0x000000, 0x000000, 0x000000, kUnpinned, 0x000000},
    {0x000000, -10, 0x000000, 0x000000, 0x000000, kUnpinned, 0x000000},
    {0x000000, -5, 0x000000, 0x000000, 0x000000, kUnpinned, 0x000000},
    {0x000000, 0, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000},
    {0x000000, 5, 0x050505, 0x050505, 0x000000, 0x0D0D0D, 0x000000},
    {0x000000, 10, 0x0A0A0A, 0x0A0A0A, 0x000000, 0x1A1A1A, 0x000000},
    {0x000000, 33, 0x212121, 0x212121, 0x000000, 0x545454, 0x000000},
    {0x000000, 40, 0x282828, 0x282828, 0x000000, 0x666666, 0x000000},
    {0x000000, 50, 0x323232, 0x323232, 0x000000, 0x808080, 0x000000},
    {0x000000, 99, 0x636363, 0x636363, 0x000000, 0xFCFCFC, 0x000000},
    {0x000000, 100, 0x646464, 0x646464, 0x000000, 0xFFFFFF, 0x000000},
    {0x000000, 150, 0x969696, 0x969696, 0x000000, kUnpinned, 0x000000},
    {0x000000, 300, 0xFFFFFF, kUnpinned, 0x000000, kUnpinned, 0x000000},
    {0xFFFFFF, -150, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, -100, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, -50, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, -10, 0xE6E6E6, 0xE6E6E6, 0xFFFFFF, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, -5, 0xF2F2F2, 0xF2F2F2, 0xFFFFFF, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {0xFFFFFF, 5, 0xFFFFFF, 0xFFFFFF, 0xF2F2F2, 0xFFFFFF, 0xF2F2F2},
    {0xFFFFFF, 10, 0xFFFFFF, 0xFFFFFF, 0xE6E6E6, 0xFFFFFF, 0xE5E5E5},
    {0xFFFFFF, 33, 0xFFFFFF, 0xFFFFFF, 0xABABAB, 0xFFFFFF, 0xABABAB},
    {0xFFFFFF, 40, 0xFFFFFF, 0xFFFFFF, 0x999999, 0xFFFFFF, 0x999999},
    {0xFFFFFF, 50, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x7F7F7F},
    {0xFFFFFF, 99, 0xFFFFFF, 0xFFFFFF, 0x030303, 0xFFFFFF, 0x030303},
    {0xFFFFFF, 100, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000},
    {0xFFFFFF, 150, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, kUnpinned},
    {0xFFFFFF, 300, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, kUnpinned},
    {0x030507, -150, 0x000000, 0x000000, 0x080C12, kUnpinned, 0x080D12},
    {0x030507, -100, 0x000000, 0x000000, 0x060A0E, kUnpinned, 0x060A0E},
    {0x030507, -50, 0x020204, 0x020204, 0x04080A, kUnpinned, 0x05080B},
    {0x030507, -10, 0x030406, 0x030406, 0x030608, kUnpinned, 0x030608},
    {0x030507, -5, 0x030507, 0x030507, 0x030507, kUnpinned, 0x030507},
    {0x030507, 0, 0x030507, 0x030507, 0x030507, 0x030507, 0x030507},
    {0x030507, 5, 0x030507, 0x030507, 0x030507, 0x101213, 0x030507},
    {0x030507, 10, 0x030507, 0x030507, 0x030406, 0x1C1E20, 0x030406},
    {0x030507, 33, 0x030507, 0x030507, 0x020305, 0x565859, 0x020305},
    {0x030507, 40, 0x030507, 0x030507, 0x020304, 0x68696A, 0x020304},
    {0x030507, 50, 0x030507, 0x030507, 0x020204, 0x818283, 0x010203},
    {0x030507, 99, 0x030507, 0x030507, 0x000000, 0xFCFDFD, 0x000000},
    {0x030507, 100, 0x030507, 0x030507, 0x000000, 0xFFFFFF, 0x000000},
    {0x030507, 150, 0x030507, 0x030507, 0x000000, kUnpinned, kUnpinned},
    {0x030507, 300, 0x030507, 0x030507, 0x000000, kUnpinned, kUnpinned},
    {0xC86400, -150, 0x000000, 0x000000, 0xFFFA00, kUnpinned, kUnpinned},
    {0xC86400, -100, 0x000000, 0x000000, 0xFFC800, kUnpinned, kUnpinned},
    {0xC86400, -50, 0x643200, 0x643200, 0xFF9600, kUnpinned, kUnpinned},
    {0xC86400, -10, 0xB45A00, 0xB45A00, 0xDC6E00, kUnpinned, 0xDC6E00},
    {0xC86400, -5, 0xBE5F00, 0xBE5F00, 0xD26900, kUnpinned, 0xD26900},
    {0xC86400, 0, 0xC86400, 0xC86400, 0xC86400, 0xC86400, 0xC86400},
    {0xC86400, 5, 0xC86405, 0xC86405, 0xBE5F00, 0xCB6C0D, 0xBE5F00},
    {0xC86400, 10, 0xC8640A, 0xC8640A, 0xB45A00, 0xCE741A, 0xB45A00},
    {0xC86400, 33, 0xC86421, 0xC86421, 0x864300, 0xDA9754, 0x864300},
    {0xC86400, 40, 0xC86428, 0xC86428, 0x783C00, 0xDEA266, 0x783C00},
    {0xC86400, 50, 0xC86432, 0xC86432, 0x643200, 0xE4B280, 0x643200},
    {0xC86400, 99, 0xC86463, 0xC86463, 0x020100, 0xFEFDFC, 0x020100},
    {0xC86400, 100, 0xC86464, 0xC86464, 0x000000, 0xFFFFFF, 0x000000},
    {0xC86400, 150, 0xC86496, 0xC86496, 0x000000, kUnpinned, kUnpinned},
    {0xC86400, 300, 0xC864FF, kUnpinned, 0x000000, kUnpinned, kUnpinned},
    {0x0180FF, -150, 0x000000, 0x000000, 0x02FFFF, kUnpinned, kUnpinned},
    {0x0180FF, -100, 0x000000, 0x000000, 0x02FFFF, kUnpinned, kUnpinned},
    {0x0180FF, -50, 0x004080, 0x004080, 0x02C0FF, kUnpinned, kUnpinned},
    {0x0180FF, -10, 0x0173E6, 0x0173E6, 0x018DFF, kUnpinned, kUnpinned},
    {0x0180FF, -5, 0x017AF2, 0x017AF2, 0x0186FF, kUnpinned, kUnpinned},
    {0x0180FF, 0, 0x0180FF, 0x0180FF, 0x0180FF, 0x0180FF, 0x0180FF},
    {0x0180FF, 5, 0x0180FF, 0x0180FF, 0x017AF2, 0x0E86FF, 0x017AF2},
    {0x0180FF, 10, 0x0180FF, 0x0180FF, 0x0173E6, 0x1A8DFF, 0x0173E5},
    {0x0180FF, 33, 0x0180FF, 0x0180FF, 0x0156AB, 0x55AAFF, 0x0156AB},
    {0x0180FF, 40, 0x0180FF, 0x0180FF, 0x014D99, 0x67B3FF, 0x014D99},
    {0x0180FF, 50, 0x0180FF, 0x0180FF, 0x004080, 0x80C0FF, 0x00407F},
    {0x0180FF, 99, 0x0180FF, 0x0180FF, 0x000103, 0xFCFEFF, 0x000103},
    {0x0180FF, 100, 0x0180FF, 0x0180FF, 0x000000, 0xFFFFFF, 0x000000},
    {0x0180FF, 150, 0x0180FF, 0x0180FF, 0x000000, kUnpinned, kUnpinned},
    {0x0180FF, 300, 0x0180FF, 0x0180FF, 0x000000, kUnpinned, kUnpinned},
};

TEST(ColourKernels, BrightnessRoutinesOverOneTable) {
    for (const TBrightnessRow& r : kBrightnessRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.Color << " " << std::dec << r.Percent);
        EXPECT_EQ(ShadeColor(r.Color, r.Percent), r.Shade);
        EXPECT_EQ(ScaleColorBrightness(r.Color, r.Percent), r.Shade);
        EXPECT_EQ(DarkenColor(r.Color, r.Percent), r.Darken);
        if (r.Adjust != kUnpinned) {
            EXPECT_EQ(AdjustBrightness(r.Color, r.Percent), r.Adjust);
            EXPECT_EQ(AdjustBrightnessRGB(r.Color, r.Percent, r.Percent, r.Percent), r.Adjust);
        }
        if (r.Lighter != kUnpinned) EXPECT_EQ(LighterColor(r.Color, r.Percent), r.Lighter);
        if (r.Darker != kUnpinned) EXPECT_EQ(DarkerColor(r.Color, r.Percent), r.Darker);
    }
}

TEST(ColourKernels, BrightnessRoutinesResolveSystemColoursAndTakeClNoneAsWhite) {
    for (int32_t p : {-50, -10, 0, 10, 40, 100}) {
        SCOPED_TRACE(p);
        for (TColor sys : {clBtnFace, clHighlight, clWindowText}) {
            const TColor rgb = ColorToRGB(sys);
            EXPECT_EQ(ShadeColor(sys, p), ShadeColor(rgb, p));
            EXPECT_EQ(AdjustBrightness(sys, p), AdjustBrightness(rgb, p));
            EXPECT_EQ(DarkenColor(sys, p), DarkenColor(rgb, p));
            EXPECT_EQ(LighterColor(sys, p), LighterColor(rgb, p));
            EXPECT_EQ(DarkerColor(sys, p), DarkerColor(rgb, p));
        }
        EXPECT_EQ(ShadeColor(clNone, p), ShadeColor(clWhite, p));
        EXPECT_EQ(AdjustBrightness(clNone, p), AdjustBrightness(clWhite, p));
        EXPECT_EQ(LighterColor(clNone, p), LighterColor(clWhite, p));
        EXPECT_EQ(DarkerColor(clNone, p), DarkerColor(clWhite, p));
    }
    // Each channel takes its own percent.
    EXPECT_EQ(AdjustBrightnessRGB(0x00FF40, -50, -10, 30), 0x1EE620);  // 229.5 rounds to even, blue is lifted
}

TEST(ColourKernels, GlowBlendOverTheSharedTableAndItsEnds) {
    for (const TColorMixRow& r : kColorMixRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.Color << " " << r.Color2 << " " << std::dec << r.Percent);
        EXPECT_EQ(GlowBlendColor(r.Color, r.Color2, r.Percent), r.Expected);
    }
    // The ends give a colour as it is, system colours unresolved; inside
    // them a system colour is resolved and a clNone end gives the other.
    EXPECT_EQ(GlowBlendColor(clBtnFace, clBlack, 100), clBtnFace);
    EXPECT_EQ(GlowBlendColor(clBtnFace, clBlack, 150), clBtnFace);
    EXPECT_EQ(GlowBlendColor(clBlack, clBtnFace, 0), clBtnFace);
    EXPECT_EQ(GlowBlendColor(clBlack, clBtnFace, -20), clBtnFace);
    EXPECT_EQ(GlowBlendColor(clNone, clBlack, 100), clNone);
    EXPECT_EQ(GlowBlendColor(clBtnFace, clBlack, 50), GlowBlendColor(ColorToRGB(clBtnFace), clBlack, 50));
    EXPECT_EQ(GlowBlendColor(clNone, clBtnFace, 50), clBtnFace);
    EXPECT_EQ(GlowBlendColor(clBtnFace, clNone, 50), clBtnFace);
}

}  // namespace

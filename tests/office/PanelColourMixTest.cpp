#include <gtest/gtest.h>

#include "AdvPanel.h"
#include "ColorMixTable.h"
#include "TestSupport.h"

using namespace AdvPanel;

namespace {

TEST(PanelColourMix, BlendOverTheSharedTableAndItsEnds) {
    for (const TColorMixRow& r : kColorMixRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.Color << " " << r.Color2 << " " << std::dec << r.Percent);
        EXPECT_EQ(BlendPanelColors(r.Color, r.Color2, r.Percent), r.Expected);
    }
    // Only a full percent gives the first colour as it is; any other
    // resolves system colours, a zero one included.
    EXPECT_EQ(BlendPanelColors(clBtnFace, clBlack, 100), clBtnFace);
    EXPECT_EQ(BlendPanelColors(clBlack, clBtnFace, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(BlendPanelColors(clBlack, clNone, 0), 0xFFFFFF);
    EXPECT_EQ(BlendPanelColors(clBtnFace, clBlack, 50), BlendPanelColors(ColorToRGB(clBtnFace), clBlack, 50));
    // Beyond the ends it extrapolates, each channel held inside 0..255.
    EXPECT_EQ(BlendPanelColors(0x030507, 0x0A0B0C, -50), 0x0E0E0E);
    EXPECT_EQ(BlendPanelColors(0x030507, 0x0A0B0C, 150), 0x000204);
    EXPECT_EQ(BlendPanelColors(0xC86400, 0x3264C8, -50), 0x0064FF);
    EXPECT_EQ(BlendPanelColors(0x000000, 0xFFFFFF, 150), 0x000000);
}

}  // namespace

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
}

}  // namespace

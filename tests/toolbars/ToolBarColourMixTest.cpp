#include <gtest/gtest.h>

#include "AdvToolBarDraw.h"
#include "ColorMixTable.h"
#include "TestSupport.h"

namespace {

TEST(ToolBarColourMix, BlendOverTheSharedTableAndItsEnds) {
    for (const TColorMixRow& r : kColorMixRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.Color << " " << r.Color2 << " " << std::dec << r.Percent);
        EXPECT_EQ(BlendColor(r.Color, r.Color2, r.Percent), r.Expected);
    }
    // The ends give a colour as it is, system colours and clNone unresolved;
    // inside them a system colour is resolved and clNone mixes as white.
    EXPECT_EQ(BlendColor(clBtnFace, clBlack, 100), clBtnFace);
    EXPECT_EQ(BlendColor(clBtnFace, clBlack, 250), clBtnFace);
    EXPECT_EQ(BlendColor(clBlack, clBtnFace, 0), clBtnFace);
    EXPECT_EQ(BlendColor(clBlack, clNone, -30), clNone);
    EXPECT_EQ(BlendColor(clBtnFace, clBlack, 50), BlendColor(ColorToRGB(clBtnFace), clBlack, 50));
    EXPECT_EQ(BlendColor(clNone, clBlack, 50), 0x808080);
}

}  // namespace

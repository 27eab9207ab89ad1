// The glass frame keeps its settings and tells of each change, but reports
// no extended frame while the desktop does not compose windows.
#include "GlassFrame.h"

#include <gtest/gtest.h>

namespace {

struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

TEST(GlassFrameTest, SettingsAreKeptAndEachChangeIsTold) {
    TGlassFrame frame(nullptr);
    ChangeCounter counter;
    frame.OnChange = TNotifyEvent(&counter, &ChangeCounter::Changed);
    frame.SetEnabled(true);
    frame.SetTop(35);
    frame.SetTop(35);
    frame.SetLeft(-4);
    EXPECT_EQ(2, counter.Count) << "an unchanged value and a negative margin on 0 tell nothing";
    EXPECT_EQ(0, frame.GetLeft());
    EXPECT_TRUE(frame.GetEnabled());
    EXPECT_EQ(35, frame.GetTop());

    TGlassFrame copy(nullptr);
    copy.Assign(&frame);
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_EQ(35, copy.GetTop());
}

TEST(GlassFrameTest, NoCompositionMeansNoExtendedFrame) {
    TGlassFrame frame(nullptr);
    frame.SetEnabled(true);
    frame.SetSheetOfGlass(true);
    // This desktop does not compose (as under Wine); should one do, the
    // frame is extended exactly when it is enabled with glass to show.
    EXPECT_EQ(TGlassFrame::CompositionEnabled(), frame.FrameExtended());
    frame.SetSheetOfGlass(false);
    EXPECT_FALSE(frame.FrameExtended()) << "enabled without any glass to show";
    frame.SetTop(30);
    EXPECT_EQ(TGlassFrame::CompositionEnabled(), frame.FrameExtended());
    if (!TGlassFrame::CompositionEnabled()) {
        EXPECT_FALSE(frame.Apply(GetDesktopWindow()));
        EXPECT_FALSE(frame.IntersectsRect(TRect(0, 0, 10, 10), 100, 100));
    }
}

}  // namespace

// Margins and padding as values: defaults, one notification per change,
// copying, and the defaults that form streaming leaves out.
#include "Margins.h"

#include "TypInfo.h"

#include <gtest/gtest.h>

namespace {

struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

TEST(MarginsTest, DefaultsChangesAndCopies) {
    TMargins margins(nullptr);
    TPadding padding(nullptr);
    EXPECT_EQ(3, margins.GetLeft());
    EXPECT_EQ(3, margins.GetBottom());
    EXPECT_EQ(0, padding.GetTop());

    ChangeCounter counter;
    margins.OnChange = TNotifyEvent(&counter, &ChangeCounter::Changed);
    margins.SetBounds(1, 2, 3, 4);
    margins.SetBounds(1, 2, 3, 4);
    margins.SetRight(3);
    EXPECT_EQ(1, counter.Count) << "only a real change is told, and all four sides at once";
    EXPECT_EQ(TRect(9, 8, 23, 24), margins.Inflate(TRect(10, 10, 20, 20)));
    EXPECT_EQ(TRect(11, 12, 17, 16), margins.Deflate(TRect(10, 10, 20, 20)));

    padding.Assign(&margins);
    EXPECT_EQ(4, padding.GetBottom());

    // The stream defaults: 3 for margins, 0 for padding.
    EXPECT_EQ(3, GetPropInfo(TMargins::StaticClass(), L"Left")->Default);
    EXPECT_EQ(0, GetPropInfo(TPadding::StaticClass(), L"Left")->Default);
}

}  // namespace

// When ribbon settings tell their listeners: a named style tells the
// styler's controls value by value as it goes, and copying tab settings
// notifies once per changed value.
#include <gtest/gtest.h>

#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

#include <algorithm>
#include <vector>

using namespace testsupport;

namespace {

template <class T>
T* Make(TComponent* Owner = nullptr) {
    auto* c = Create<T>(Owner);
    return c;
}

// A registered control that keeps the change kinds it is told, with the
// caption text colour the styler holds at that moment.
class TNoticeLog : public TCustomControl, public IAdvToolBarStylerClient {
    T_PUBLISHED_CLASS(TNoticeLog, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void StylerChanged(TToolBarChangeKind Kind) override {
        Kinds.push_back(Kind);
        CaptionTextColors.push_back(Styler->GetPagerCaption()->GetTextColor());
    }
    TCustomAdvToolBarStyler* Styler = nullptr;
    std::vector<int> Kinds;
    std::vector<TColor> CaptionTextColors;
};

struct CountChanges {
    void Changed(TObject*) { ++Count; }
    int Count = 0;
};

}  // namespace

T_PUBLISHED(TNoticeLog) {}

// A named style sets its values through their setters, each telling the
// controls at once; nothing is held back to the end, which tells the
// colours.
TEST(RibbonNotices, ANamedStyleTellsTheControlsAsItGoes) {
    auto* styler = Make<TAdvToolBarOfficeStyler>();
    auto* log = Make<TNoticeLog>();
    TScopeExit free([&] {
        Free(styler);
        Free(log);
    });
    log->SetName(L"NoticeLog");
    log->Styler = styler;
    styler->AddControl(log);
    styler->SetStyle(bsOffice2007Luna);
    ASSERT_FALSE(log->Kinds.empty());
    EXPECT_EQ(log->Kinds.back(), ckColors);
    // A control told on the way sees the values set so far: the common grey
    // caption text before the style's own colour.
    EXPECT_NE(std::find(log->CaptionTextColors.begin(), log->CaptionTextColors.end(), clGray),
              log->CaptionTextColors.end());
    EXPECT_NE(log->CaptionTextColors.back(), clGray);
}

// Copying tab settings takes the margins, height, start and end margins
// through their setters (a notice for each one that differs) and leaves
// the spacing.
TEST(RibbonNotices, TabSettingsCopyFiveValuesButNotTheSpacing) {
    auto* source = Create<TATBTabSettings>();
    auto* target = Create<TATBTabSettings>();
    TScopeExit free([&] {
        Free(source);
        Free(target);
    });
    source->SetLeftMargin(9);
    source->SetHeight(31);
    source->SetSpacing(11);
    CountChanges counter;
    target->OnChange = TNotifyEvent(&counter, &CountChanges::Changed);
    target->Assign(source);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(target->GetLeftMargin(), 9);
    EXPECT_EQ(target->GetHeight(), 31);
    EXPECT_EQ(target->GetSpacing(), 4);
    source->SetRightMargin(7);
    source->SetStartMargin(40);
    source->SetEndMargin(5);
    counter.Count = 0;
    target->Assign(source);
    EXPECT_EQ(counter.Count, 3);
    EXPECT_EQ(target->GetRightMargin(), 7);
    EXPECT_EQ(target->GetStartMargin(), 40);
    EXPECT_EQ(target->GetEndMargin(), 5);
    EXPECT_EQ(target->GetSpacing(), 4);
}

// The test programs' own start-up: what would stop an unattended run on a
// modal box fails the running test instead, with the text of what happened.
#include "Dialogs.h"
#include "Timers.h"
#include "UnattendedHooks.h"
#include "WindowTest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct Raiser {
    int ticks = 0;
    void Tick(TObject* Sender) {
        ++ticks;
        static_cast<TTimer*>(Sender)->SetEnabled(false);  // one tick, one failure
        throw EConvertError(L"raised inside the loop");
    }
};

// A timer whose tick raises, run by the application's message loop until it
// has ticked once; the loop goes on afterwards.
void RaiseInsideTheMessageLoop() {
    Raiser raiser;
    auto* timer = Create<TTimer>(nullptr);
    TScopeExit release([&] { delete timer; });
    timer->SetInterval(1);
    timer->SetOnTimer(MakeEvent(&raiser, &Raiser::Tick));
    timer->SetEnabled(true);
    ASSERT_TRUE(PumpAppUntil([&] { return raiser.ticks > 0; }, 5000));
}

TModalResult unanswered = mrNone;

void AskWithoutAnAnswer() { unanswered = MessageDlg(L"File changed.\nSave File?", mtConfirmation, mbYesNoCancel, 0); }

}  // namespace

TEST(UnattendedHooksTest, AnExceptionInsideAMessageLoopFailsTheTestWithItsClassAndText) {
    EXPECT_NONFATAL_FAILURE(RaiseInsideTheMessageLoop(), "EConvertError: raised inside the loop");
}

TEST(UnattendedHooksTest, AMessageDialogNoTestAnswersFailsTheTestAndGivesItsCancelResult) {
    unanswered = mrNone;
    EXPECT_NONFATAL_FAILURE(AskWithoutAnAnswer(), "Save File?");
    EXPECT_EQ(mrCancel, unanswered);
}

// The sweep over every event of every foundation class (EventSweep.h): a
// handler freeing the Sender or what holds it, reached by the shared drivers.
#include <gtest/gtest.h>

#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvOfficeHint.h"
#include "EventSweep.h"
#include "FoundationClasses.h"
#include "PictureContainer.h"
#include "AdvStyleIF.h"

using namespace testsupport::sweep;

namespace {

TEST(FreeFromEvents, SweepOfEveryEventOfEveryFoundationClass) {
    RegisterFoundationClasses();
    // The classes swept so far; the splitter, group box, check box, shape
    // button and spin controls are not yet.
    TSweepResult result = RunEventSweep({
        {TAdvComboBox::StaticClass(), nullptr},
        {TAdvOfficeHint::StaticClass(), nullptr},
        {TAdvGlowButton::StaticClass(), nullptr},
        {TDBAdvGlowButton::StaticClass(), nullptr},
        {TPictureContainer::StaticClass(), nullptr},
        {TThemeNotifier::StaticClass(), nullptr},
    }, {
#include "EventSweepPending.inc"
    });
    Report(result);
    EXPECT_GT(result.Rows, 0);
}

}  // namespace

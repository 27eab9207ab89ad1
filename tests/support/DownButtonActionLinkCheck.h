// One check of the action link every button with a Down state and a group
// shares: Down and GroupIndex follow the action's Checked and GroupIndex
// while the two agree, and stop following once the button goes its own way.
#pragma once

#include <gtest/gtest.h>

#include "ActnList.h"

template <class TButton>
void CheckDownAndGroupFollowTheAction() {
    auto* action = Create<TAction>(nullptr);
    TScopeExit freeAction([action] { Free(action); });
    auto* button = Create<TButton>(nullptr);
    TScopeExit freeButton([button] { Free(button); });
    action->SetGroupIndex(1);
    button->SetGroupIndex(1);
    button->SetAction(action);

    action->SetChecked(true);
    EXPECT_TRUE(button->GetDown());
    action->SetGroupIndex(2);
    EXPECT_EQ(button->GetGroupIndex(), 2);

    button->SetGroupIndex(5);  // the button leaves the action's group
    action->SetGroupIndex(3);
    EXPECT_EQ(button->GetGroupIndex(), 5);
    button->SetAction(nullptr);
}

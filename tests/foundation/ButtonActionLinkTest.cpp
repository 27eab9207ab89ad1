#include <gtest/gtest.h>

#include "AdvShapeButton.h"
#include "DownButtonActionLinkCheck.h"
#include "TestSupport.h"

namespace {

TEST(ShapeButtonActionLink, DownAndGroupFollowTheActionWhileTheyAgree) {
    CheckDownAndGroupFollowTheAction<TAdvShapeButton>();
}

}  // namespace

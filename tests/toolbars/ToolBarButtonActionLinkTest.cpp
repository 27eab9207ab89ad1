#include <gtest/gtest.h>

#include "AdvToolBar.h"
#include "DownButtonActionLinkCheck.h"
#include "TestSupport.h"

namespace {

TEST(ToolBarButtonActionLink, DownAndGroupFollowTheActionWhileTheyAgree) {
    CheckDownAndGroupFollowTheAction<TAdvToolBarButton>();
}

}  // namespace

// The start-up of every GoogleTest program: the framework's classes are
// registered the way a program's start-up registers them, through the
// application's initialisation, before any test reads a form description.
#include <gtest/gtest.h>

#include "Forms.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InitializeApplication();
    return RUN_ALL_TESTS();
}

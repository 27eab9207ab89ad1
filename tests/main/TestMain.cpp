// The start-up of every GoogleTest program: the framework's classes are
// registered the way a program's start-up registers them, through the
// application's initialisation, before any test reads a form description;
// then nothing that goes wrong inside a message loop can leave the program
// waiting on a modal box.
#include <gtest/gtest.h>

#include "Forms.h"
#include "UnattendedHooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InitializeApplication();
    testsupport::InstallUnattendedHooks();
    return RUN_ALL_TESTS();
}

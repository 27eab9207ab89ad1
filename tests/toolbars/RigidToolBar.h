// A toolbar of a test that keeps the size it is given.
#pragma once

#include <gtest/gtest.h>

#include "AdvToolBar.h"

// Only a fixed toolbar may stop sizing itself, and one made in code counts as
// docked until it has a parent: the toolbar switches AutoSize off on a plain
// parent first. That parent takes its ParentStyler away, which it gets back,
// so that a dock panel it goes to next still lends it the panel's styler.
inline void SwitchOffAutoSize(TAdvCustomToolBar* Bar, TWinControl* FixedParent) {
    const bool parentStyler = Bar->GetParentStyler();
    Bar->SetParent(FixedParent);
    Bar->SetAutoSize(false);
    Bar->SetParentStyler(parentStyler);
    EXPECT_FALSE(Bar->GetAutoSize()) << "a fixed toolbar stops sizing itself";
}

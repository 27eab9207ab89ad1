// The toolbars library's share of the event sweep.
#include "ToolbarClasses.h"
#include "SweepLibrary.h"

namespace testsupport::sweep {

const TSweepLibrary& ToolbarsSweep() {
    static const TSweepLibrary library{
        "toolbars",
        &RegisterToolbarClasses,
        {},  // makers
        {},  // drivers
        {},  // pending
    };
    return library;
}

}  // namespace testsupport::sweep

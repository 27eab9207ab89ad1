// The foundation library's share of the event sweep.
#include "FoundationClasses.h"
#include "SweepLibrary.h"

namespace testsupport::sweep {

const TSweepLibrary& FoundationSweep() {
    static const TSweepLibrary library{
        "foundation",
        &RegisterFoundationClasses,
        {},  // makers
        {},  // drivers
        {},  // pending
    };
    return library;
}

}  // namespace testsupport::sweep

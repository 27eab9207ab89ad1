// The ribbon library's share of the event sweep.
#include "RibbonClasses.h"
#include "SweepLibrary.h"

namespace testsupport::sweep {

const TSweepLibrary& RibbonSweep() {
    static const TSweepLibrary library{
        "ribbon",
        &RegisterRibbonClasses,
        {},  // makers
        {},  // drivers
        {},  // pending
    };
    return library;
}

}  // namespace testsupport::sweep

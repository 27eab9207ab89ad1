// The office library's share of the event sweep.
#include "OfficeClasses.h"
#include "SweepLibrary.h"

namespace testsupport::sweep {

const TSweepLibrary& OfficeSweep() {
    static const TSweepLibrary library{
        "office",
        &RegisterOfficeClasses,
        {},  // makers
        {},  // drivers
        {},  // pending
    };
    return library;
}

}  // namespace testsupport::sweep

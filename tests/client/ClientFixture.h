// What the client tests share: the library as the C host loaded it, and a
// fixture with a simulated unit and an open connection to it.
#pragma once

#include "UnitSimulator.h"
#include "VantlinkHost.h"

#include <gtest/gtest.h>

#include <string>

namespace clienttest {

// The library, loaded once by the C host for the whole test program.
const VantlinkApi& Api();
// Empty when loading worked, else why it did not.
const std::string& LoadFailure();

// A connection to a fresh simulated unit.
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Error() const { return Api().GetError(unit); }

    testsupport::UnitSimulator sim;
    VantlinkHandle unit = nullptr;
};

inline testsupport::SimFault Fault(testsupport::SimFaultKind kind, int count = -1) {
    testsupport::SimFault f;
    f.Kind = kind;
    f.Count = count;
    return f;
}

inline testsupport::SimFault ErrorReply(int32_t code) {
    testsupport::SimFault f = Fault(testsupport::SimFaultKind::ErrorReply);
    f.Code = code;
    return f;
}

}  // namespace clienttest

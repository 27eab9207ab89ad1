// What the window relies on when it hands requests to units: a new unit can
// connect at once, and a request that reaches no unit is told back.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UnitListDb.h"
#include "UnitSimulator.h"

#include <string>

namespace {

TRemoteMsg GetValue(uint16_t id) {
    TRemoteMsg m;
    m.Header.Type = ctGetValue;
    m.Header.Id = id;
    return m;
}

TEST(UnitRequests, ANewUnitConnectsWhenEnabledWithoutEditingItsAddress) {
    testsupport::UnitSimulator sim;
    TpUnitListDb db;
    db.Add("new", "Qv", "127.0.0.1", std::to_string(sim.Port()), false);
    db.SetEnabled(0, true);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db.IsConnected(0); }));
    EXPECT_TRUE(db.PostMsg(0, GetValue(7)));
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(sim.Requests()[0].Id, 7);
}

TEST(UnitRequests, ARequestThatReachesNoUnitIsToldBack) {
    testsupport::UnitSimulator sim;
    TpUnitListDb db;
    db.Add("idle", "Qv", "127.0.0.1", std::to_string(sim.Port()), false);
    EXPECT_FALSE(db.PostMsg(0, GetValue(1)));   // not connected
    EXPECT_FALSE(db.PostMsg(1, GetValue(1)));   // no such unit
    EXPECT_FALSE(db.PostMsg(uint32_t(-1), GetValue(1)));
    EXPECT_EQ(sim.RequestCount(), 0u);
}

}  // namespace

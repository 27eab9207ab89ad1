#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UnitListDb.h"
#include "UnitSimulator.h"

namespace {

// The names of the units in list order.
AnsiString Names(const TpUnitListDb& db) {
    AnsiString r;
    for (uint32_t i = 0; i < db.Count(); ++i) r += db.UnitName(i);
    return r;
}

void AddFour(TpUnitListDb& db) {
    for (const char* n : {"0", "1", "2", "3"}) db.Add(n, "Qv", "10.0.0.5", "2100", false);
}

}  // namespace

TEST(UnitListDb, ReadersInAndOutOfRange) {
    TpUnitListDb db;
    db.Add("Rack", "Qv", "10.0.0.5", "2100", true);
    db.Add("", "Amp", "10.0.0.6", "abc", false);
    EXPECT_EQ(db.Count(), 2u);
    EXPECT_EQ(db.UnitText(0), "1: Rack - Qv - 10.0.0.5 - 2100");
    EXPECT_EQ(db.UnitText(1), "2:  - Amp - 10.0.0.6 - abc");
    EXPECT_EQ(db.UnitName(0), "Rack");
    EXPECT_EQ(db.UnitType(1), "Amp");
    EXPECT_EQ(db.IpAddress(1), "10.0.0.6");
    EXPECT_EQ(db.Port(1), "abc");
    EXPECT_TRUE(db.IsEnabled(0));
    EXPECT_FALSE(db.IsConnected(1));  // disabled: its worker has the address but does not connect
    EXPECT_EQ(db.TakeErrors(0), "");
    for (uint32_t bad : {2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(db.UnitText(bad), "?Unit?");
        EXPECT_EQ(db.UnitName(bad), "?UnitName?");
        EXPECT_EQ(db.UnitType(bad), "?UnitType?");
        EXPECT_EQ(db.IpAddress(bad), "192.168.0.20");
        EXPECT_EQ(db.Port(bad), "2100");
        EXPECT_FALSE(db.IsEnabled(bad));
        EXPECT_FALSE(db.IsConnected(bad));
        EXPECT_EQ(db.TakeErrors(bad), "?UnitErrors?");
        db.SetUnitName(bad, "x");
        db.SetUnitType(bad, "x");
        db.SetIpAddress(bad, "x");
        db.SetEnabled(bad, true);
        db.PostMsg(bad, TRemoteMsg());
        db.Delete(bad);
    }
    EXPECT_EQ(db.Count(), 2u);
    EXPECT_EQ(Names(db), "Rack");
    db.SetUnitName(1, "Amp");
    db.SetUnitType(1, "Qv");
    EXPECT_EQ(db.UnitText(1), "2: Amp - Qv - 10.0.0.6 - abc");
}

TEST(UnitListDb, MoveLeavesTheUnitAtTheTargetIndex) {
    struct Case {
        uint32_t from, to;
        const char* order;
    } cases[] = {
        {1, 2, "0213"}, {0, 3, "1230"}, {3, 0, "3012"}, {2, 1, "0213"}, {1, 1, "0123"},
        {0, 0xFFFFFFFFu, "0123"}, {3, 4, "0123"}, {4, 0, "0123"},
    };
    for (const Case& c : cases) {
        TpUnitListDb db;
        AddFour(db);
        db.Move(c.from, c.to);
        EXPECT_EQ(Names(db), c.order) << c.from << "->" << c.to;
    }
}

TEST(UnitListDb, DeleteDestroysTheUnitAndItsWorker) {
    testsupport::UnitSimulator sim;
    TpUnitListDb db;
    AddFour(db);
    db.Add("live", "Qv", "", std::to_string(sim.Port()), true);
    db.SetIpAddress(4, "127.0.0.1");  // configures the worker, which connects
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db.IsConnected(4); }));
    // Counted by the unit too, so that the wait for its close below cannot
    // pass before the unit ever took the connection.
    ASSERT_TRUE(sim.WaitForConnections(1, 5000));
    db.Delete(0);
    EXPECT_EQ(Names(db), "123live");
    db.Delete(3);
    EXPECT_EQ(Names(db), "123");
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
}

TEST(UnitListDb, RequestsGoToTheUnitAtTheIndex) {
    testsupport::UnitSimulator a, b;
    TpUnitListDb db;
    db.Add("a", "Qv", "", std::to_string(a.Port()), true);
    db.Add("b", "Qv", "", std::to_string(b.Port()), true);
    db.SetIpAddress(0, "127.0.0.1");
    db.SetIpAddress(1, "127.0.0.1");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db.IsConnected(0) && db.IsConnected(1); }));
    TRemoteMsg m;
    m.Header.Type = ctGetValue;
    m.Header.Id = 7;
    db.PostMsg(1, m);
    db.PostMsg(5, m);  // no such unit: dropped
    ASSERT_TRUE(b.WaitForRequests(1, 5000));
    EXPECT_EQ(b.Requests()[0].Id, 7);
    EXPECT_EQ(a.RequestCount(), 0u);

    // Disabling closes the connection; the unit stays in the list.
    db.SetEnabled(1, false);
    EXPECT_FALSE(db.IsEnabled(1));
    EXPECT_TRUE(b.WaitForOpenConnections(0, 5000));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !db.IsConnected(1); }));
}

// Hostile units and hostile files, a few of each from a fixed seed, through
// the real readers. The same generator runs long in bench_RobustnessBench.
#include <gtest/gtest.h>

#include "Robustness.h"
#include "RemotePort.h"
#include "RemoteThread.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

using namespace robustness;

namespace {

constexpr uint32_t Seed = 20261212;

void ExpectClean(const TRunStats& stats, int runs) {
    EXPECT_EQ(stats.Runs, runs);
    EXPECT_TRUE(stats.Clean()) << stats.Summary();
}

}  // namespace

// Every hostile kind against Vantlink's connection class: no crash, each call
// returns promptly once the unit closes, with one of the library's texts,
// and the connection object still answers afterwards.
TEST(Robustness, HostileStreamsAgainstTheClient) { ExpectClean(RunClientStreams(Seed, 64, 16), 64); }

// The same streams against the runner's unit worker: every failure is a
// known error line, and the worker connects and exchanges again afterwards.
TEST(Robustness, HostileStreamsAgainstTheWorker) { ExpectClean(RunWorkerStreams(Seed, 48, 16), 48); }

// Disabling or removing a unit whose worker waits on a silent unit frees the
// worker at once and does not hold the window's thread.
TEST(Robustness, BlockedUnitsAreFreedByDisablingOrRemoving) { ExpectClean(RunBlockedUnits(3), 3); }

TEST(Robustness, MutatedFilesThroughTheirReaders) {
    testsupport::TempDir dir;
    String folder = dir.Path().substr(0, dir.Path().size() - 1);
    ExpectClean(RunMutatedScripts(Seed, 40, folder), 40);
    ExpectClean(RunMutatedHeaders(Seed, 200, folder), 200);
    ExpectClean(RunMutatedHelpIndexes(Seed, 100, folder), 100);
}

// A reply cut at every byte offset, header and text: the client fails with
// "Not enough data received" and the worker writes that line, each as soon
// as the unit closes.
TEST(Robustness, AReplyCutAtEveryOffsetFailsBoth) {
    using namespace testsupport;
    for (int cut = 0; cut < 25; ++cut) {  // "hello" makes a 25-byte reply
        SCOPED_TRACE(cut);
        UnitSimulator sim;
        sim.SetText(7, 0, "hello");
        sim.SetFault(7, SimFault(SimFaultKind::CutReply).WithCount(cut));
        TpRemotePort port("127.0.0.1");
        ASSERT_TRUE(port.Connect(sim.Port()));
        char buffer[16];
        EXPECT_EQ(port.QueryTextCommand(ctGetText, 7, buffer, sizeof buffer, 0), 1);
        EXPECT_STREQ(port.Message, "Not enough data received");

        TpRemoteThread worker;
        ASSERT_TRUE(worker.Config("127.0.0.1", sim.Port(), true));
        ASSERT_TRUE(PumpUntil([&] { return worker.IsConnected(); }));
        TRemoteMsg msg;
        msg.Header.Type = ctGetText;
        msg.Header.Id = 7;
        msg.Text = "hello";
        worker.PostMsg(msg);
        AnsiString lines;
        ASSERT_TRUE(PumpUntil([&] { return !(lines += worker.TakeErrors()).empty(); }));
        EXPECT_EQ(lines, "Not enough data received: 127.0.0.1\r\n");
    }
}

// Hostile units and hostile files, a few of each from a fixed seed, through
// the real readers. The same generator runs long in bench_RobustnessBench.
#include <gtest/gtest.h>

#include "Robustness.h"
#include "TestSupport.h"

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

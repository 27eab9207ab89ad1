// The robustness test's generator, run long: hostile reply streams against
// Vantlink's connection class and against the runner's unit worker, blocked
// units disabled and removed, and mutated scripts, API headers and help
// indexes through their readers. Prints per kind the runs, crashes (an
// exception out of a reader that must catch everything; a crash of the
// process ends the run), calls that returned late or not at all after the
// unit closed, results the stream does not allow, and the wall time.
//
//   bench_RobustnessBench [--streams N] [--files N] [--lanes N] [--seed N] [--only KIND]
//
// KIND is one of client, worker, blocked, scripts, headers, indexes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Robustness.h"
#include "TestSupport.h"

using namespace robustness;

int main(int argc, char** argv) {
    int streams = 100000, files = 10000, lanes = 32;
    uint32_t seed = 1;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        int v = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--streams")) streams = v;
        else if (!std::strcmp(argv[i], "--files")) files = v;
        else if (!std::strcmp(argv[i], "--lanes")) lanes = v;
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(v);
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    }
    std::printf("robustness: %d streams each against the client and the worker, %d files per reader, %d lanes, seed %u\n",
                streams, files, lanes, seed);
    std::fflush(stdout);
    testsupport::TempDir dir;
    String folder = dir.Path().substr(0, dir.Path().size() - 1);
    TRunStats total;
    auto wanted = [&only](const char* kind) { return only.empty() || only == kind; };
    auto report = [&total](const char* what, const TRunStats& s) {
        std::printf("%-26s %s\n", what, s.Summary().c_str());
        std::fflush(stdout);
        total.Add(s);
    };
    if (wanted("client")) report("client hostile streams", RunClientStreams(seed, streams, lanes));
    if (wanted("worker")) report("worker hostile streams", RunWorkerStreams(seed, streams, lanes));
    if (wanted("blocked")) report("blocked units", RunBlockedUnits(8));
    if (wanted("scripts")) report("mutated scripts", RunMutatedScripts(seed, files, folder));
    if (wanted("headers")) report("mutated API headers", RunMutatedHeaders(seed, files, folder));
    if (wanted("indexes")) report("mutated help indexes", RunMutatedHelpIndexes(seed, files, folder));
    std::printf("%-26s %s\n", "total", total.Summary().c_str());
    return total.Clean() ? 0 : 1;
}

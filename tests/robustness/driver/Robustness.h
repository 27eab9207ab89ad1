// Hostile units and hostile files, generated from a seed, driven through the
// real readers: Vantlink's connection class, the runner's unit worker and
// unit list, the script file, the API header reader and the help index list.
// The robustness test runs a few of each; the robustness benchmark runs the
// same generator long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "System.h"

namespace robustness {

// What one lane of runs found.
struct TRunStats {
    int Runs = 0;
    int Crashes = 0;  // an exception came out of a reader that must catch everything
    int Late = 0;     // a call returned more than LateAfterCloseMs after the unit closed
    int Hung = 0;     // a call had not returned HangAfterMs after the unit closed; freed by force
    int Wrong = 0;    // a call returned a result or text that its stream does not allow
    double Seconds = 0;
    std::vector<std::string> Faults;  // the first few findings, for the report

    void Add(const TRunStats& other);
    bool Clean() const { return Crashes == 0 && Late == 0 && Hung == 0 && Wrong == 0; }
    std::string Summary() const;
};

constexpr double LateAfterCloseMs = 2000;
constexpr double HangAfterMs = 10000;

// `count` hostile reply streams, `lanes` at a time, each against a unit
// simulator of its own that closes the connection after its stream.
TRunStats RunClientStreams(uint32_t seed, int count, int lanes);
TRunStats RunWorkerStreams(uint32_t seed, int count, int lanes);

// Units whose workers are blocked on a silent unit, disabled or removed
// through the unit list on this (the window's) thread: the call must not
// wait for the unit, and the worker must be freed.
TRunStats RunBlockedUnits(int count);

// `count` mutated scripts from `seed`, as RunMutatedScripts feeds them to
// the readers (every unit address is this machine's).
std::vector<std::string> MutatedScripts(uint32_t seed, int count);

// Mutated files through their readers, in `folder` (which must exist).
TRunStats RunMutatedScripts(uint32_t seed, int count, const String& folder);
TRunStats RunMutatedHeaders(uint32_t seed, int count, const String& folder);
TRunStats RunMutatedHelpIndexes(uint32_t seed, int count, const String& folder);

}  // namespace robustness

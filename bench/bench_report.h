// What the Google Benchmark programs share: their runs' times kept by name
// for the ratios printed after them, and files removed outside the timing.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Seconds per iteration of every run, by name, for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> seconds;
};

// Prints "what", then run a's time over run b's and target, or that one of
// them did not run.
void PrintRatio(const RecordingReporter& reporter, const std::string& what, const std::string& a,
                const std::string& b, const char* target);

// Every file is written under a name that does not exist yet: replacing a
// big file costs what the file system spends on freeing the old one and, on
// ext4, on starting its write-back at once, which is no writer's doing.
void RemoveUntimed(benchmark::State& state, const std::string& path);

}  // namespace bench

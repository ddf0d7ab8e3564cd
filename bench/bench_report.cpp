/*
 * Passes each batch of runs on to the console report, then files real seconds per iteration under
 * the function name, where PrintRatio looks them up once the runs are over.
 */
#include "bench/bench_report.h"

#include <cstdio>
#include <filesystem>

namespace bench {

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Without iterations there is nothing to divide by. A later run of the same function name
        // replaces the earlier figure.
        if (run.iterations > 0 && !run.error_occurred) {
            seconds[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
}

void PrintRatio(const RecordingReporter& reporter, const std::string& what, const std::string& a,
                const std::string& b, const char* target) {
    // A name filtered out on the command line is simply absent from the map.
    const auto x = reporter.seconds.find(a), y = reporter.seconds.find(b);
    if (x == reporter.seconds.end() || y == reporter.seconds.end()) {
        std::printf("  %-44s (not run)\n", what.c_str());
        return;
    }
    std::printf("  %-44s %7.2f   (%s)\n", what.c_str(), x->second / y->second, target);
}

void RemoveUntimed(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
}

}  // namespace bench

// kelvarion-convert IMAGE... --output-dir REP: many pictures converted
// with the same settings, each by a converter of its own, several at once,
// so that one that fails, crashes or runs out of memory stops no other.
#pragma once

#include <string>
#include <vector>

#include "cli/convert_settings.h"

// What a batch writes: for each of settings.picturePaths, in order,
// REP/NOM.EXT (NOM: the picture's file name without its extension, EXT
// the format's, by the naming rule); or its refusal, in the user's
// language, when there is nothing to do: the folder is missing or no
// folder, or two pictures would write the same file. Reads nothing but the
// folder's and the outputs' metadata.
struct BatchPlan {
    std::vector<std::string> outputs;
    std::string refusal;  // empty when the batch may run
};
BatchPlan PlanBatch(const ConvertSettings& settings);

// Converts each picture of settings into its file of plan, each by this
// program run again with options (the parser's CommandLine::options; its
// --output-dir and --threads left out), a share of the threads and the one
// picture and file; as many at once as threads (settings.threads, or the
// cores). As each ends, prints its line: the name written on standard
// output, or on standard error its failure, the picture named; the lines a
// converter printed on standard error name its picture too. Then prints the
// count of files written and of failures on standard error. Stopped by
// SIGINT, SIGTERM or SIGHUP, it passes the signal on to the converters at
// work, which remove their unfinished files, waits for them and ends as the
// signal asks. Returns 0 when every file was written, 1 otherwise.
int ConvertBatch(const ConvertSettings& settings, const BatchPlan& plan,
                 const std::vector<std::string>& options);

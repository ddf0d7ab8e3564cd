// The built kelvarion-convert run as a child process, its standard output
// and error caught in files of the test's folder.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cli_test {

struct ConverterRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;  // empty when standard output went elsewhere than a file or pipe of its own
    std::string err;
};

struct ConverterLimits {
    std::filesystem::path stdoutPath;  // where standard output goes; empty: a file read back
    rlim_t addressSpace = 0;           // when not 0, the most the converter may map
    rlim_t fileSize = 0;               // when not 0, the largest file it may write
    bool cLocale = false;              // the system's reasons in English, as tests read them
    // When not null, the language asked for (LANGUAGE, over LC_ALL=C.UTF-8);
    // cLocale over it keeps the French.
    const char* language = nullptr;
    // Variables set in the child after all the others, as NAME=VALUE; an
    // empty VALUE unsets NAME.
    std::vector<std::string> environment;
    bool noSanitizerOptions = false;  // without ASAN_OPTIONS and LSAN_OPTIONS, as the build runs it
    bool stdoutAppend = false;        // stdoutPath opened to append, as the shell's >> does
    bool stdoutPipe = false;          // standard output a pipe, read into out (over stdoutPath)
    unsigned timeoutSeconds = 0;      // when not 0, the converter is ended by SIGALRM then
};

// The built converter's argv for arguments, which must outlive it.
std::vector<char*> ConverterArgv(std::vector<std::string>& arguments);

// Runs the converter on arguments; its output files go into folder.
ConverterRun RunConverter(std::vector<std::string> arguments, const std::filesystem::path& folder,
                          const ConverterLimits& limits = {});

// The whole file, or nothing when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// err without the line of the model's size that a conversion ends with
// ("Modèle : …\n"), which must be its last: what else it said.
std::string WithoutModelLine(const std::string& err);

}  // namespace cli_test

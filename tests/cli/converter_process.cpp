/*
 * Runs the converter in a forked child and brings back its exit status and what it wrote. Between
 * fork and execv the child redirects its streams, edits its environment and applies the limits, so
 * the test's own process keeps its settings. The parent drains the pipe first, if there is one,
 * then waits for the child, and only then reads the stream files back, when they are complete.
 */
#include "tests/cli/converter_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cli_test {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries point into the strings of arguments themselves, and the program's name is static
// because its pointer outlives this call. The closing null is what tells execv where the list
// ends.
std::vector<char*> ConverterArgv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    static char program[] = KELVARION_CONVERT;
    argv.push_back(program);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

ConverterRun RunConverter(std::vector<std::string> arguments, const std::filesystem::path& folder,
                          const ConverterLimits& limits) {
    const std::filesystem::path out =
        limits.stdoutPath.empty() ? folder / "stdout" : limits.stdoutPath;
    const std::filesystem::path err = folder / "stderr";
    std::vector<char*> argv = ConverterArgv(arguments);
    int pipeEnds[2] = {-1, -1};
    if (limits.stdoutPipe && pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        if (limits.stdoutPipe) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else {
            const int mode = limits.stdoutAppend ? O_APPEND : O_TRUNC;
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | mode, 0644), 1);
        }
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (limits.language != nullptr) {
            setenv("LANGUAGE", limits.language, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
        }
        if (limits.cLocale) setenv("LC_ALL", "C", 1);
        for (const std::string& variable : limits.environment) {
            // Only the first '=' splits: "A=b=c" sets A to "b=c". "A" without one is unset, as
            // "A=" is.
            const std::size_t equals = variable.find('=');
            const std::string name = variable.substr(0, equals);
            const std::string value =
                equals == std::string::npos ? "" : variable.substr(equals + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (limits.noSanitizerOptions) {
            unsetenv("ASAN_OPTIONS");
            unsetenv("LSAN_OPTIONS");
        }
        const rlimit space = {limits.addressSpace, limits.addressSpace};
        if (limits.addressSpace != 0 && setrlimit(RLIMIT_AS, &space) != 0) _exit(126);
        const rlimit size = {limits.fileSize, limits.fileSize};
        if (limits.fileSize != 0 && setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
        // A pending alarm survives execv, so it counts against the converter; ended by it, the run
        // reports 128 + 14 = 142.
        if (limits.timeoutSeconds != 0) alarm(limits.timeoutSeconds);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio flushing
        // inherited from the test program.
        _exit(127);
    }
    ConverterRun run;
    if (limits.stdoutPipe) {
        // Read as it comes: a full pipe would hold the converter up.
        close(pipeEnds[1]);
        char buffer[65536];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                run.out.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!limits.stdoutPipe && limits.stdoutPath.empty()) run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

std::string WithoutModelLine(const std::string& err) {
    // Cut only when the match starts a line and the next newline is the very last byte: "a\nModèle
    // : x\n" gives "a\n". With text after that line, or no final newline, err comes back whole.
    const std::size_t start = err.rfind("Modèle : ");
    if (start == std::string::npos || (start > 0 && err[start - 1] != '\n') ||
        err.find('\n', start) != err.size() - 1)
        return err;
    return err.substr(0, start);
}

}  // namespace cli_test

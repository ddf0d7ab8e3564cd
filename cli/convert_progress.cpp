#include "cli/convert_progress.h"

#include "cli/convert_arguments.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"

#include <unistd.h>

#include <cstdio>

#include "platform/translation.h"

namespace {

bool lineShown = false;

bool OnTerminal() {
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    return terminal;
}

// The line ends with a newline, and the next one first moves back up over
// it: a message the loader prints meanwhile then stands on a line of its own
// instead of being glued to the progress text.
void EraseShownLine() {
    if (lineShown) std::fputs("\033[A\r\033[K", stderr);
    lineShown = false;
}

}  // namespace

void ShowProgress(const std::string& text) {
    if (!OnTerminal()) return;
    EraseShownLine();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    lineShown = true;
}

void ClearProgress() {
    if (!OnTerminal()) return;
    EraseShownLine();
    std::fflush(stderr);
}

void Tell(const std::string& line) {
    if (line.empty()) return;
    if (OnTerminal()) EraseShownLine();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

const char* ProgramPrefix() {
    // TRANSLATORS: starts every message of the converter, the message after it.
    return _("kelvarion-convert : ");
}

int Refuse(const std::string& error) {
    ClearProgress();
    std::fprintf(stderr, "%s%s\n%s\n", ProgramPrefix(), error.c_str(),
                 _("Essayez « kelvarion-convert --help » pour en savoir plus."));
    return kExitUsage;
}

int Fail(const std::string& message) {
    ClearProgress();
    std::fprintf(stderr, "%s%s\n", ProgramPrefix(), message.c_str());
    return kExitFailure;
}

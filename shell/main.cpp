// Kelvarion: the help or the version on the terminal; otherwise starts the
// window system, then the program.
#include <cstdio>

#include "export/temporary_cleanup.h"
#include "platform/translation.h"
#include "shell/build_settings.h"
#include "shell/main_window.h"
#include "shell/start_arguments.h"
#include "terrain/thread_budget.h"

int main(int argc, char** argv) {
    StartTranslations();
    switch (ReadStartArguments(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0))) {
        case StartAction::ShowHelp: std::fputs(ProgramUsageText().c_str(), stdout); return 0;
        case StartAction::ShowVersion: std::puts("kelvarion " KELVARION_VERSION); return 0;
        case StartAction::Window: break;
    }
    if (!platform::StartWindowSystem(argc, argv)) {
        std::fputs(NoDisplayText().c_str(), stderr);
        return 1;
    }
    // After the toolkit's start, so that these handlers are the ones kept.
    RemoveTemporariesOnSignals();
    StartThreadBudget();
    // kelvarion FILE: opens FILE at start.
    Shell shell;
    return RunProgram(shell, StartFile(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0)));
}

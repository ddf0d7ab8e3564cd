// The program itself, run in this process on the real toolkit: RunProgram
// with a script that acts from inside its loop, as a user would.
#pragma once

#include <functional>

#include "platform/window_system.h"
#include "shell/shell.h"

// Runs the program; script is called once from inside its loop, right after
// the window is shown, and must end the program (close its window, say). A
// script that does not is cut short after half a minute (exit code 99).
// Returns the program's exit code; afterwards the process is ready for
// another run.
// fileToOpen: as named on the command line.
int RunProgramWith(const std::function<void()>& script, const char* fileToOpen = nullptr);

// The window record of the run under way, or of the last one until the next
// starts.
Shell& TheShell();

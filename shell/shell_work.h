// The shell's long work: started with its phase in the status bar, the
// conflicting commands greyed, and its result put in place on the window's
// thread once it ends.
#pragma once

#include <functional>
#include <string>

#include "shell/shell.h"
#include "terrain/work_progress.h"

// What the window does with a job's result once it ended: cancelled when a
// stop was asked for meanwhile, the result then to be dropped.
using WorkCompletion = std::function<void(bool cancelled)>;
// The job, on the worker's thread; it returns its completion.
using ShellJob = std::function<WorkCompletion(WorkProgress& progress)>;

// Runs job as shell's work, phase shown until it tells its own. Its
// completion runs with the status back to idle and the commands given back,
// holding the command guard: at once, or once the command at work (a box
// open meanwhile) ends. False, starting nothing, while other work runs.
bool StartShellWork(Shell& shell, const std::string& phase, ShellJob job);
// Whether work runs: the commands that would conflict wait.
bool WorkRunning(const Shell& shell);
// Waits for the work in flight and puts its result in place now.
void FinishShellWork(Shell& shell);

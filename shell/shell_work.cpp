/*
 * Wraps a job in two lambdas for the worker: one runs it and returns a closure ending in Complete,
 * the other passes its progress to the status display. Complete sets the status to idle, then runs
 * the completion under a CommandGuard or queues it in afterCommand.
 */
#include "shell/shell_work.h"

#include <utility>

#include "shell/work_status.h"

namespace {

void Complete(Shell& shell, const WorkCompletion& completion, bool cancelled) {
    ShowWorkEnded(shell);
    if (!completion) return;
    if (shell.commandInProgress) {
        // After the box, or the command, that holds the window now.
        shell.afterCommand = [&shell, completion, cancelled,
                              before = std::move(shell.afterCommand)] {
            // Completions queued earlier run first and keep their order; the flag is already
            // released here, so each takes its own guard.
            if (before) before();
            const CommandGuard command(shell);
            completion(cancelled);
        };
        return;
    }
    const CommandGuard command(shell);
    completion(cancelled);
}

}  // namespace

bool StartShellWork(Shell& shell, const std::string& phase, ShellJob job) {
    if (WorkRunning(shell)) return false;
    ShowWorkBegun(shell, phase);
    const bool started = shell.work.Start(
        [&shell, job = std::move(job)](WorkProgress& progress) -> BackgroundWork::Completion {
            WorkCompletion completion = job(progress);
            // Cancelled is read when this closure runs, so a stop asked for after the job returned
            // still counts.
            return [&shell, completion] { Complete(shell, completion, shell.work.Cancelled()); };
        },
        [&shell](const std::string& told, double fraction) {
            ShowWorkProgress(shell, told, fraction);
        });
    if (!started) ShowWorkEnded(shell);
    return started;
}

bool WorkRunning(const Shell& shell) { return shell.work.Busy(); }

void FinishShellWork(Shell& shell) { shell.work.Finish(); }

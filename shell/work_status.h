// What the window shows of long work: its phase and gauge in the status
// bar, with "Annuler", and the commands that would conflict greyed.
#pragma once

#include <string>

#include "shell/shell.h"

// Work begins in phase: the gauge at 0, the conflicting commands greyed.
void ShowWorkBegun(Shell& shell, const std::string& phase);
// The phase and the fraction done, as the work tells them.
void ShowWorkProgress(Shell& shell, const std::string& phase, double fraction);
// Work is over: the gauge hidden, the commands given back, the terrain
// shown told.
void ShowWorkEnded(Shell& shell);

// One line on standard error telling what the converter is doing, shown only
// when standard error is a terminal.
#pragma once

#include <string>

// Replaces the line shown before, if any, with text.
void ShowProgress(const std::string& text);

// Removes the line; the terminal is left as it was before the first one.
void ClearProgress();

// Shows line (when not empty) for good, for the person at the terminal: as
// the progress, only when standard error is one.
void TellOnTerminal(const std::string& line);

// One line on standard error telling what the converter is doing, shown only
// when standard error is a terminal.
#pragma once

#include <string>

// Replaces the line shown before, if any, with text.
void ShowProgress(const std::string& text);

// Removes the line; the terminal is left as it was before the first one.
void ClearProgress();

// Writes line (when not empty) on standard error for good, terminal or not,
// in place of the progress line if one is shown.
void Tell(const std::string& line);

// "kelvarion-convert : ", the program's name as it starts each of its
// messages, in the user's language.
const char* ProgramPrefix();

// Says error, a refusal of the command line, on standard error with the hint
// of --help, in place of the progress line; returns the usage exit status.
int Refuse(const std::string& error);

// Says message, a failure of the run, on standard error in place of the
// progress line; returns the failure exit status.
int Fail(const std::string& message);

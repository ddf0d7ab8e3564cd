// What `kelvarion` does with its command line: the help and the version on
// the terminal; any other start opens the window, with the file named.
#pragma once

#include <string>

enum class StartAction { Window, ShowHelp, ShowVersion };

// arguments: argv without the program's name. The first of -h, --help and
// --version before "--" decides.
StartAction ReadStartArguments(int count, const char* const* arguments);

// The file to open at start: the first argument that is no option, or the
// first after "--"; null when there is none.
const char* StartFile(int count, const char* const* arguments);

// What `kelvarion --help` prints, in the user's language: the usage line, what
// the program does, and its options.
std::string ProgramUsageText();

// Why the window cannot open without a display, and what to use instead; two
// lines, for the standard error.
std::string NoDisplayText();

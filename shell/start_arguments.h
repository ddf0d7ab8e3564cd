// What `kelvarion` does with its command line: the help and the version on
// the terminal; any other start opens the window as before.
#pragma once

enum class StartAction { Window, ShowHelp, ShowVersion };

// arguments: argv without the program's name. The first of -h, --help and
// --version before "--" decides.
StartAction ReadStartArguments(int count, const char* const* arguments);

const char* ProgramUsageText();

// The converter's words for the formats, made from the table of formats.
#pragma once

#include <string>

// The formats' names, or the extensions that name one, each once: "a, b ou
// c" with conjunction (in the user's language) before the last.
std::string FormatList(bool extensions, const char* conjunction);

// --format's lines of the --help in the user's language, word-wrapped under
// the option's name.
std::string FormatUsageLines(const std::string& names);

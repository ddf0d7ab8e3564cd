// Text from outside the program (a file name, a file's contents, a
// library's message) made safe to show: nothing in it can drive a terminal.
#pragma once

#include <string>
#include <string_view>

// text with every control character (C0, DEL, C1) written as an escape,
// "\x1B" for a byte, "\u009B" for a C1 character, and every byte that is no
// part of valid UTF-8 as "\xHH"; any other character stays as it is.
std::string PrintableText(std::string_view text);

// "« text »", text made printable, with the quotation marks of the user's
// language: how every message names a file or quotes what it refuses.
std::string Quoted(std::string_view text);

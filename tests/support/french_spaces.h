// Tables of shown texts that read: '_' stands for the narrow no-break space
// between thousands (U+202F) and '~' for the no-break space before a unit
// (U+00A0).
#pragma once

#include <string>

namespace test_support {

inline std::string WithSpaces(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '_' ? "\u202F" : c == '~' ? "\u00A0" : std::string(1, c);
    return out;
}

}  // namespace test_support

// A text cut into its lines, for tests that read a help or a message.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace test_support

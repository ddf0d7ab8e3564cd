/*
 * Scans the text of an X bitmap line by line for its size. ReadXbmSize takes each define apart
 * from the front with SkipSpaces and ReadNumber, which consume what they pass, and writes to the
 * caller's width and height once both are found.
 */
#include "picture/xbm_size.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
}

// A decimal number, saturated at INT_MAX; false when there is none.
bool ReadNumber(std::string_view& text, long long& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        value = value * 10 + (text.front() - '0');
        // Clamped after each digit, so however long the number is, value * 10 + 9 stays far within
        // long long.
        if (value > INT_MAX) value = INT_MAX;
        text.remove_prefix(1);
    }
    if (negative) value = -value;
    return true;
}

}  // namespace

bool ReadXbmSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    long long foundWidth = 0;
    long long foundHeight = 0;
    bool hasWidth = false;
    bool hasHeight = false;
    for (std::size_t start = 0; start < text.size();) {
        // Without a final newline find gives npos, the largest size_t, which min turns into the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find('{') != std::string_view::npos) break;
        if (!line.starts_with("#define")) continue;
        line.remove_prefix(std::strlen("#define"));
        // A space must follow, so "#defined" is not taken for a define.
        if (line.empty() || !IsSpace(line.front())) continue;
        SkipSpaces(line);
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && !IsSpace(line[nameEnd]))
            ++nameEnd;
        std::string_view name = line.substr(0, nameEnd);
        line.remove_prefix(nameEnd);
        SkipSpaces(line);
        long long value = 0;
        if (!ReadNumber(line, value)) continue;
        const std::size_t underscore = name.rfind('_');
        // Keeps what follows the last underscore: "my_icon_width" becomes "width". When a define
        // is repeated, the last one counts.
        if (underscore != std::string_view::npos) name.remove_prefix(underscore + 1);
        if (name == "width") {
            foundWidth = value;
            hasWidth = true;
        } else if (name == "height") {
            foundHeight = value;
            hasHeight = true;
        }
    }
    if (!hasWidth || !hasHeight) return false;
    // The cast loses nothing, as ReadNumber stays within -INT_MAX to INT_MAX; zero and negative
    // sizes are passed on to the caller.
    width = static_cast<int>(foundWidth);
    height = static_cast<int>(foundHeight);
    return true;
}

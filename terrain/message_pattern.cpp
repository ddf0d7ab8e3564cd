/*
 * Expands the pattern in one pass from left to right; braces inside an inserted value are never
 * taken for places.
 */
#include "terrain/message_pattern.h"

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t index = next;
            std::size_t length = 0;
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                length = 2;
                // A numbered place leaves next alone: "{1} {}" with a and b gives "b a".
                ++next;
            } else if (i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
                       pattern[i + 2] == '}') {
                index = static_cast<std::size_t>(pattern[i + 1] - '0');
                length = 3;
            }
            // A length of 0 means a brace that opens no place, as in "{12}", copied like other
            // text.
            if (length != 0 && index < values.size()) {
                text += values.begin()[index];
                i += length - 1;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

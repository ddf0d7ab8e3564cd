// A number read from a text that must be nothing but the number, as the
// converter's options and the window's fields are read, whatever the locale.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

// std::errc() when text is exactly one number, then in value;
// invalid_argument when it is empty or holds anything else ("10abc" is no
// 10); result_out_of_range as from_chars gives it.
template <typename Number>
std::errc ParseWholeNumber(std::string_view text, Number& value) {
    if (text.empty()) return std::errc::invalid_argument;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return error;
    return end == text.data() + text.size() ? std::errc() : std::errc::invalid_argument;
}

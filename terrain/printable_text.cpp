/*
 * Walks the text one UTF-8 sequence at a time, copying what can be shown and escaping the rest.
 * SequenceAt decides whether the bytes at a position form a character; PrintableText then escapes
 * a bad byte or a control character, and Quoted puts the result between quotation marks.
 */
#include "terrain/printable_text.h"

#include <cstdio>

#include "platform/translation.h"
#include "terrain/message_pattern.h"

namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// The length of the valid UTF-8 sequence at text[at] and its code point, or
// 0 when its bytes are no valid sequence (overlong, surrogate, beyond
// U+10FFFF, cut short).
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because they could only begin overlong forms.
        length = 2, lowest = 0x80, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each following byte adds 6 bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // lowest rejects overlong forms that the lead byte lets through, such as E0 80 80, which would
    // decode to 0.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = SequenceAt(text, at, point);
        if (length == 0) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            // Only one byte is passed over, so a valid character right after a broken sequence is
            // still kept.
            ++at;
            continue;
        }
        // Newlines and tabs are escaped too, which keeps the result on one line.
        if (point < 0x20 || point == 0x7F) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned>(point));
        } else if (point >= 0x80 && point <= 0x9F) {
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(point));
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

// Filled scans only the pattern, so braces in text are shown as they are.
std::string Quoted(std::string_view text) {
    // TRANSLATORS: the quotation marks around a file's name or a refused text.
    return Filled(_("« {} »"), {PrintableText(text)});
}

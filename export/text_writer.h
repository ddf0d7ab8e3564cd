// Writing an exported file: its text is built in a large buffer and written
// in big blocks to a new file beside the target, which replaces the target
// only once the whole text is written and closed. A failure at any step
// leaves the target as it was and removes the new file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

struct TextWriter {
    std::FILE* file = nullptr;
    char* buffer = nullptr;
    char* cursor = nullptr;  // where the next text goes
    char* limit = nullptr;   // end of the buffer
    int failed = 0;          // 1 once a write has failed; the rest is not written
    std::string target;
    std::string temporary;
};

// The most that one Reserve may ask for.
constexpr std::size_t kMaxReserve = 4096;

// Creates the new file beside target (same directory). Returns 1, or 0 when
// it cannot be made or the buffer cannot be allocated; nothing is left then.
int OpenTextWriter(TextWriter& writer, const std::string& target);

// Writes the buffered text out and empties the buffer; sets failed on error.
void FlushTextWriter(TextWriter& writer);

// Makes room for at least bytes (at most kMaxReserve) at writer.cursor.
inline char* Reserve(TextWriter& writer, std::size_t bytes) {
    if (static_cast<std::size_t>(writer.limit - writer.cursor) < bytes) {
        FlushTextWriter(writer);
    }
    return writer.cursor;
}

// Writes the rest, closes the file and renames it over the target. Returns 1,
// or 0 when anything failed since the open; the target is then untouched and
// the new file removed. Always releases the writer.
int FinishTextWriter(TextWriter& writer);

// Copies a string literal without its terminator; returns the end.
template <std::size_t N>
inline char* AppendText(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// The line end of every exported file.
inline char* AppendLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

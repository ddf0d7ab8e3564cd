// Writing an exported file: its text is built in a large buffer and written
// in big blocks to the output that output_file.h makes: a new file beside the
// target, which replaces the target only once the whole text is written and
// on the disk, or a device written in place. A failure at any step, or a stop
// asked for through the writer's WorkProgress, leaves the target as it was,
// removes the new file and is the result Finish returns.
//
// Text reaches the buffer only through the writer: a line is built by
// pieces whose room adds up, in its type, to the most the line can take, so
// the writer reserves that much before the first byte and takes the cursor
// back from the finished line; longer fixed texts are copied in as many
// steps as the buffer needs. Binary files go through the same writer, a
// record at a time. A long run of lines or records (Run) is formatted in
// chunks by every core, each chunk in room of its own, and the chunks are
// written in order while the next ones are formatted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "export/number_format.h"
#include "export/output_file.h"
#include "export/write_result.h"
#include "terrain/work_progress.h"

// The buffer: big enough that a write call costs nothing beside the copy it
// makes, small enough to stay in the processor's cache between fill and write.
constexpr std::size_t kTextBufferSize = std::size_t{1} << 20;
// Items of a run formatted as one chunk: a few hundred kilobytes of text, so
// that the chunks are many beside the cores and each is written in one call.
constexpr std::int64_t kChunkItems = 8192;
static_assert(kChunkItems % 2 == 0, "a quad's two faces fall in one chunk");
// The most that one line may take.
constexpr std::size_t kMaxLineRoom = 4096;
static_assert(kMaxLineRoom <= kTextBufferSize);

// A number written once and copied into every place that names it.
struct ShortText {
    char text[16];
    std::size_t length;
};

inline ShortText IntegerText(std::int32_t value) {
    ShortText t{};
    t.length = static_cast<std::size_t>(FormatInteger(t.text, value) - t.text);
    return t;
}

// A line under construction in room its writer has reserved. Room is the
// most its pieces so far may have written, bytes past their ends included
// (the number formats write ahead; what follows overwrites it). Only a
// TextWriter makes one; each piece gives a new line that must be kept.
template <std::size_t Room>
class LineText {
public:
    static constexpr std::size_t kRoom = Room;

    // A string literal, without its terminator. Texts of 3 and 7 bytes go
    // with it, as one store; the next piece overwrites it.
    template <std::size_t N>
    [[nodiscard]] LineText<Room + N> Text(const char (&text)[N]) const {
        if constexpr (N == 4 || N == 8) {
            std::memcpy(out_, text, N);
        } else {
            std::memcpy(out_, text, N - 1);
        }
        return LineText<Room + N>(out_ + (N - 1));
    }

    [[nodiscard]] LineText<Room + 1> Char(char c) const {
        *out_ = c;
        return LineText<Room + 1>(out_ + 1);
    }

    [[nodiscard]] LineText<Room + kMaxIntegerLength> Integer(std::int32_t value) const {
        return LineText<Room + kMaxIntegerLength>(FormatInteger(out_, value));
    }

    // A number as %f writes it.
    [[nodiscard]] LineText<Room + kMaxFixedLength> Fixed(float value) const {
        return LineText<Room + kMaxFixedLength>(FormatFixed(out_, value));
    }
    // "x y z", each as %f writes it.
    [[nodiscard]] LineText<Room + 3 * kMaxFixedLength + 2> Triple(float x, float y, float z) const {
        return LineText<Room + 3 * kMaxFixedLength + 2>(FormatFixedTriple(out_, x, y, z));
    }

    [[nodiscard]] LineText<Room + sizeof(ShortText::text)> Short(const ShortText& text) const {
        // Eight bytes copied in one piece, as they were written, which the
        // processor forwards at once.
        if (text.length <= 8) [[likely]] {
            std::memcpy(out_, text.text, 8);
        } else {
            std::memcpy(out_, text.text, sizeof text.text);
        }
        return LineText<Room + sizeof(ShortText::text)>(out_ + text.length);
    }

    // The line end of every exported file.
    [[nodiscard]] LineText<Room + 2> End() const {
        out_[0] = '\r';
        out_[1] = '\n';
        return LineText<Room + 2>(out_ + 2);
    }

private:
    explicit LineText(char* out) : out_(out) {}
    char* out_;

    template <std::size_t>
    friend class LineText;
    friend class TextSink;
};

template <typename T>
inline constexpr bool kIsLineText = false;
template <std::size_t Room>
inline constexpr bool kIsLineText<LineText<Room>> = true;

// The room lines are built in, a file's buffer or a chunk's: every piece of
// text reaches it through Line, Bytes or Text, which ask for more room only
// when what is left may not take what comes.
class TextSink {
public:
    TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Writes the line that build (LineText<0>) -> LineText<Room> makes, in
    // Room bytes reserved first.
    template <typename Build>
    void Line(Build&& build) {
        using Made = std::invoke_result_t<Build&, LineText<0>>;
        static_assert(kIsLineText<Made>, "a line is built from the LineText it is given");
        static_assert(Made::kRoom <= kMaxLineRoom,
                      "the line may not fit the room the writer reserves");
        if (static_cast<std::size_t>(limit_ - cursor_) < Made::kRoom) {
            MakeRoom();
        }
        cursor_ = build(LineText<0>(cursor_)).out_;
    }

    // Text of any length, in as many pieces as the room takes.
    void Text(std::string_view text);

    // Writes the bytes that fill(char* out) -> char* puts at out, at most
    // Room of them, reserved first: a binary record built in place.
    template <std::size_t Room, typename Fill>
    void Bytes(Fill&& fill) {
        static_assert(Room <= kMaxLineRoom, "the record may not fit the room the writer reserves");
        if (static_cast<std::size_t>(limit_ - cursor_) < Room) {
            MakeRoom();
        }
        cursor_ = fill(cursor_);
    }

protected:
    ~TextSink() = default;
    // Leaves at least kMaxLineRoom bytes between cursor_ and limit_.
    virtual void MakeRoom() = 0;

    char* buffer_ = nullptr;
    char* cursor_ = nullptr;  // where the next text goes
    char* limit_ = nullptr;   // end of the room
};

// A chunk of a long run of items (TextWriter::Run), formatted apart from the
// file; its room grows as its text does.
class TextChunk final : public TextSink {
public:
    TextChunk() = default;
    ~TextChunk();
    // Empties the chunk for the next one, keeping its room. Returns false
    // when no room can be had.
    bool Reset();
    const char* Data() const { return buffer_; }
    std::size_t Size() const { return static_cast<std::size_t>(cursor_ - buffer_); }
    // True when the room could not grow: the text is then incomplete.
    bool Failed() const { return failed_; }

private:
    void MakeRoom() override;
    bool failed_ = false;
};

// Formats items [begin, end) of a run into chunk.
using FormatItems = void (*)(void* context, TextChunk& chunk, std::int64_t begin, std::int64_t end);

// The phase an export's writing is told as, "Écriture de « path »" in the
// user's language, path the name completed by the naming rule, of units
// units of work.
void BeginWritePhase(WorkProgress* progress, const std::string& path, std::int64_t units);

class TextWriter final : public TextSink {
public:
    TextWriter() = default;
    // A writer left unfinished removes its new file.
    ~TextWriter();

    // Opens the output for target (OpenOutput) and, with progress, begins
    // the phase of units units (BeginWritePhase). Fails when it cannot be
    // made or the buffer cannot be allocated, and stops when progress asks
    // for it already; nothing is left then.
    WriteResult Open(const std::string& target, WorkProgress* progress = nullptr,
                     std::int64_t units = 1);

    // Writes items [0, count): format(TextChunk&, begin, end) appends items
    // [begin, end) to the chunk it is given. The chunks of chunkItems items
    // are formatted on every core the process may use, a few ahead of the
    // write, and written in order, so that the file holds what one format
    // call over [0, count) would have written. format must depend on nothing
    // but its range. Each chunk written advances the progress by its items;
    // a failed write, or a stop asked for between two chunks, ends the run.
    template <typename Format>
    void Run(std::int64_t count, std::int64_t chunkItems, Format&& format) {
        RunChunks(count, chunkItems, &format,
                  [](void* context, TextChunk& chunk, std::int64_t begin, std::int64_t end) {
                      (*static_cast<std::remove_reference_t<Format>*>(context))(chunk, begin, end);
                  });
    }

    // The bytes of count items of itemSize bytes each, as memory holds them,
    // kChunkItems items at a time; each piece advances the progress by its
    // items, and a stop asked for between two pieces ends it.
    void Items(const void* items, std::int64_t count, std::size_t itemSize);

    // Advances the progress by units done, and takes a stop asked for since.
    // Returns false once the writer has failed or stopped.
    bool Advance(std::int64_t units);

    // True once a write has failed or a stop was taken; the rest is not
    // written, so a long run of lines may end early.
    bool Failed() const { return !result_.Ok(); }

    // Writes the rest and puts the file in the target's place (FinishOutput),
    // then finishes the phase. Returns Ok, or the first failure (or the stop)
    // since the open; the target is then untouched and the new file removed.
    // Always releases the writer.
    WriteResult Finish();

private:
    // Writes the buffered text out and empties the buffer; keeps a failure.
    void Flush();
    void MakeRoom() override { Flush(); }
    void RunChunks(std::int64_t count, std::int64_t chunkItems, void* context, FormatItems format);
    void Release();

    OutputFile output_;
    bool open_ = false;
    WriteResult result_;
    WorkProgress* progress_ = nullptr;
};

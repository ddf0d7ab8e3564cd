#include "export/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "export/write_failure.h"

namespace {

// The outputs made for libraries that write by name, until they are replaced.
std::vector<OutputFile> byName;

// A chunk's first room; it grows to what its longest chunk takes and keeps it.
constexpr std::size_t kChunkStartRoom = std::size_t{256} << 10;
// The threads of a run, its writer among them. The write sets the pace:
// more threads than format as fast as the fastest file system here takes
// the text (a tmpfs, 2 GB/s) would only wait beside the writer, spinning, and
// slow it down.
constexpr int kRunThreads = 6;
// Chunks under way for each thread: enough that the write never waits for
// text while the threads are busy, few enough that they stay in memory.
constexpr int kChunksPerThread = 2;

// A chunk of a run and the index of the chunk it is to hold: the first
// thread to claim the index formats it.
struct RunSlot {
    TextChunk chunk;
    std::atomic<std::int64_t> next{-1};  // -1 once claimed
    std::atomic<std::int64_t> done{-1};  // the index whose text another thread finished
    bool Claim(std::int64_t index) { return next.compare_exchange_strong(index, -1); }
};

// Formats and writes the chunks of a run to output, within the threads of the
// task arena it is called in; sets stopped when a write fails, and then
// neither formats nor writes the chunks after it.
void WriteChunks(OutputFile& output, std::int64_t chunks, std::int64_t chunkItems,
                 std::int64_t count, void* context, FormatItems format,
                 std::atomic<bool>& stopped) {
    const std::int64_t slots = std::min<std::int64_t>(
        chunks, std::int64_t{kChunksPerThread} * tbb::this_task_arena::max_concurrency());
    std::vector<RunSlot> ring(static_cast<std::size_t>(slots));
    tbb::task_group group;
    const auto formatInto = [&](RunSlot& slot, std::int64_t index) {
        const std::int64_t begin = index * chunkItems;
        if (!stopped.load(std::memory_order_relaxed) && slot.chunk.Reset() != 0) {
            format(context, slot.chunk, begin, std::min(count, begin + chunkItems));
        }
    };
    // Chunk index goes into its slot, for the first thread that claims it.
    const auto offer = [&](std::int64_t index) {
        RunSlot& slot = ring[static_cast<std::size_t>(index % slots)];
        slot.next.store(index, std::memory_order_release);
        group.run([&formatInto, &slot, index] {
            if (slot.Claim(index)) {
                formatInto(slot, index);
                slot.done.store(index, std::memory_order_release);
                slot.done.notify_all();
            }
        });
    };
    for (std::int64_t index = 0; index < slots; ++index) {
        offer(index);
    }
    // This thread only writes, unless it finds a chunk no other thread
    // has started: then it formats it itself, and with no other thread
    // at all it formats every chunk, in order.
    for (std::int64_t index = 0; index < chunks && !stopped; ++index) {
        RunSlot& slot = ring[static_cast<std::size_t>(index % slots)];
        if (slot.Claim(index)) {
            formatInto(slot, index);
        } else {
            for (std::int64_t seen = slot.done.load(std::memory_order_acquire); seen != index;
                 seen = slot.done.load(std::memory_order_acquire)) {
                slot.done.wait(seen, std::memory_order_acquire);
            }
        }
        if (slot.chunk.Failed()) {
            KeepWriteFailure(ENOMEM);
            stopped = true;
        } else if (WriteOutput(output, slot.chunk.Data(), slot.chunk.Size()) == 0) {
            stopped = true;
        } else if (index + slots < chunks) {
            offer(index + slots);
        }
    }
    group.wait();
}

}  // namespace

int CreateFileBeside(const std::string& target, std::string& temporary) {
    OutputFile output;
    if (OpenOutput(target, output) == 0) return 0;
    // The library opens the file again by its name.
    close(output.fd);
    output.fd = -1;
    temporary = output.inPlace ? target : output.temporary;
    byName.push_back(std::move(output));
    return 1;
}

int ReplaceWithFile(const std::string& temporary, const std::string& target, int written) {
    const auto made = std::find_if(byName.begin(), byName.end(), [&](const OutputFile& o) {
        return o.inPlace ? temporary == target : o.temporary == temporary;
    });
    if (made == byName.end()) return 0;
    OutputFile output = std::move(*made);
    byName.erase(made);
    // Opened again for its flush to the disk.
    if (!output.inPlace) output.fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    return FinishOutput(output, written);
}

void TextSink::Text(std::string_view text) {
    while (!text.empty()) {
        if (cursor_ == limit_) {
            MakeRoom();
        }
        const std::size_t part = std::min(text.size(), static_cast<std::size_t>(limit_ - cursor_));
        std::memcpy(cursor_, text.data(), part);
        cursor_ += part;
        text.remove_prefix(part);
    }
}

TextChunk::~TextChunk() { std::free(buffer_); }

int TextChunk::Reset() {
    failed_ = false;
    if (buffer_ == nullptr) {
        buffer_ = static_cast<char*>(std::malloc(kChunkStartRoom));
        limit_ = buffer_ != nullptr ? buffer_ + kChunkStartRoom : nullptr;
    }
    cursor_ = buffer_;
    failed_ = buffer_ == nullptr;
    return failed_ ? 0 : 1;
}

void TextChunk::MakeRoom() {
    const auto used = static_cast<std::size_t>(cursor_ - buffer_);
    const auto room = static_cast<std::size_t>(limit_ - buffer_);
    const std::size_t grown = std::max(2 * room, used + kMaxLineRoom);
    char* const moved = failed_ ? nullptr : static_cast<char*>(std::realloc(buffer_, grown));
    if (moved == nullptr) {
        // The chunk is lost; what follows overwrites it where it stands.
        failed_ = true;
        cursor_ = buffer_;
        return;
    }
    buffer_ = moved;
    cursor_ = moved + used;
    limit_ = moved + grown;
}

TextWriter::~TextWriter() {
    if (open_) FinishOutput(output_, 0);
    Release();
}

void TextWriter::Release() {
    std::free(buffer_);
    buffer_ = cursor_ = limit_ = nullptr;
    open_ = false;
}

int TextWriter::Open(const std::string& target) {
    Release();
    failed_ = 0;
    buffer_ = static_cast<char*>(std::malloc(kTextBufferSize));
    if (buffer_ == nullptr) {
        KeepWriteFailure(ENOMEM);
        return 0;
    }
    cursor_ = buffer_;
    limit_ = buffer_ + kTextBufferSize;
    if (OpenOutput(target, output_) == 0) {
        Release();
        return 0;
    }
    open_ = true;
    return 1;
}

void TextWriter::Flush() {
    const auto bytes = static_cast<std::size_t>(cursor_ - buffer_);
    if (failed_ == 0 && bytes > 0 && WriteOutput(output_, buffer_, bytes) == 0) {
        failed_ = 1;
    }
    cursor_ = buffer_;
}

void TextWriter::RunChunks(std::int64_t count, std::int64_t chunkItems, void* context,
                           FormatItems format) {
    Flush();
    if (failed_ != 0 || count <= 0) return;
    chunkItems = std::max<std::int64_t>(1, chunkItems);
    const std::int64_t chunks = (count + chunkItems - 1) / chunkItems;
    std::atomic<bool> stopped{false};
    try {
        // No more than the program allows, which oneTBB would say aloud.
        const auto allowed =
            tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
        tbb::task_arena arena(static_cast<int>(std::min<std::size_t>(kRunThreads, allowed)));
        arena.execute(
            [&] { WriteChunks(output_, chunks, chunkItems, count, context, format, stopped); });
    } catch (const std::bad_alloc&) {
        KeepWriteFailure(ENOMEM);
        stopped = true;
    }
    if (stopped) failed_ = 1;
}

int TextWriter::Finish() {
    if (!open_) {
        Release();
        return 0;
    }
    Flush();
    const int ok = FinishOutput(output_, failed_ == 0 ? 1 : 0);
    Release();
    return ok;
}

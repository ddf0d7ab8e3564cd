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

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
namespace {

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
// task arena it is called in, advancing progress by each chunk's items; sets
// stopped and result when a write fails or progress asks for a stop, and
// then neither formats nor writes the chunks after it.
void WriteChunks(OutputFile& output, std::int64_t chunks, std::int64_t chunkItems,
                 std::int64_t count, void* context, FormatItems format, WorkProgress* progress,
                 std::atomic<bool>& stopped, WriteResult& result) {
    const std::int64_t slots = std::min<std::int64_t>(
        chunks, std::int64_t{kChunksPerThread} * tbb::this_task_arena::max_concurrency());
    std::vector<RunSlot> ring(static_cast<std::size_t>(slots));
    tbb::task_group group;
    const auto formatInto = [&](RunSlot& slot, std::int64_t index) {
        const std::int64_t begin = index * chunkItems;
        if (!stopped.load(std::memory_order_relaxed) && slot.chunk.Reset()) {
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
        if (StopRequested(progress)) {
            result = WriteResult::Stop();
            stopped = true;
            break;
        }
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
            result = WriteResult::Failure(ENOMEM);
            stopped = true;
        } else if (result = WriteOutput(output, slot.chunk.Data(), slot.chunk.Size());
                   !result.Ok()) {
            stopped = true;
        } else {
            const std::int64_t begin = index * chunkItems;
            AdvancePhase(progress, std::min(count, begin + chunkItems) - begin);
            if (index + slots < chunks) offer(index + slots);
        }
    }
    group.wait();
}

}  // namespace

void BeginWritePhase(WorkProgress* progress, const std::string& path, std::int64_t units) {
    // TRANSLATORS: a file's name.
    BeginPhase(progress, Filled(_("Écriture de {}"), {Quoted(path)}), units);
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

bool TextChunk::Reset() {
    failed_ = false;
    if (buffer_ == nullptr) {
        buffer_ = static_cast<char*>(std::malloc(kChunkStartRoom));
        limit_ = buffer_ != nullptr ? buffer_ + kChunkStartRoom : nullptr;
    }
    cursor_ = buffer_;
    failed_ = buffer_ == nullptr;
    return !failed_;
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
    if (open_) FinishOutput(output_, WriteResult::Stop());
    Release();
}

void TextWriter::Release() {
    std::free(buffer_);
    buffer_ = cursor_ = limit_ = nullptr;
    open_ = false;
}

WriteResult TextWriter::Open(const std::string& target, WorkProgress* progress,
                             std::int64_t units) {
    Release();
    result_ = {};
    progress_ = progress;
    if (StopRequested(progress)) return result_ = WriteResult::Stop();
    buffer_ = static_cast<char*>(std::malloc(kTextBufferSize));
    if (buffer_ == nullptr) return result_ = WriteResult::Failure(ENOMEM);
    cursor_ = buffer_;
    limit_ = buffer_ + kTextBufferSize;
    if (result_ = OpenOutput(target, output_); !result_.Ok()) {
        Release();
        return result_;
    }
    open_ = true;
    BeginWritePhase(progress, target, units);
    return {};
}

void TextWriter::Flush() {
    const auto bytes = static_cast<std::size_t>(cursor_ - buffer_);
    if (result_.Ok() && bytes > 0) result_ = WriteOutput(output_, buffer_, bytes);
    cursor_ = buffer_;
}

bool TextWriter::Advance(std::int64_t units) {
    AdvancePhase(progress_, units);
    if (result_.Ok() && StopRequested(progress_)) result_ = WriteResult::Stop();
    return result_.Ok();
}

void TextWriter::Items(const void* items, std::int64_t count, std::size_t itemSize) {
    const char* bytes = static_cast<const char*>(items);
    for (std::int64_t first = 0; first < count && !Failed(); first += kChunkItems) {
        const std::int64_t n = std::min(kChunkItems, count - first);
        Text(std::string_view(bytes + static_cast<std::size_t>(first) * itemSize,
                              static_cast<std::size_t>(n) * itemSize));
        Advance(n);
    }
}

void TextWriter::RunChunks(std::int64_t count, std::int64_t chunkItems, void* context,
                           FormatItems format) {
    Flush();
    if (!result_.Ok() || count <= 0) return;
    chunkItems = std::max<std::int64_t>(1, chunkItems);
    const std::int64_t chunks = (count + chunkItems - 1) / chunkItems;
    std::atomic<bool> stopped{false};
    try {
        // No more than the program allows, which oneTBB would say aloud.
        const auto allowed =
            tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
        tbb::task_arena arena(static_cast<int>(std::min<std::size_t>(kRunThreads, allowed)));
        arena.execute([&] {
            WriteChunks(output_, chunks, chunkItems, count, context, format, progress_, stopped,
                        result_);
        });
    } catch (const std::bad_alloc&) {
        result_.Then(WriteResult::Failure(ENOMEM));
    }
}

WriteResult TextWriter::Finish() {
    if (!open_) {
        Release();
        return result_.Ok() ? WriteResult::Failure(0) : result_;
    }
    Flush();
    const WriteResult finished = FinishOutput(output_, result_);
    Release();
    if (finished.Ok()) FinishPhase(progress_);
    return finished;
}

// The line writer on its own: what reaches the file, and what a failure leaves.
#include "export/text_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tbb/global_control.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/export/export_test_support.h"

namespace {

// Lines of every piece, some as long as a line may be, the whole several
// buffers long, with fixed texts longer than the buffer between them; each
// line's numbers name it, so that a lost or doubled stretch shows.
void WriteMixedText(TextWriter& writer, std::string& expected) {
    const std::string big(kTextBufferSize + 12345, 'x');
    const ShortText tag = IntegerText(-77);
    for (std::int32_t i = 0; i < 60000; ++i) {
        const float f = static_cast<float>(i) / 8.0f;
        writer.Line([&](auto line) {
            return line.Text("l ")
                .Integer(i)
                .Char(' ')
                .Triple(f, -f, 0.5f)
                .Char(' ')
                .Short(tag)
                .End();
        });
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "l %d %f %f %f -77\r\n", i, f, -f, 0.5f);
        expected += numbers;
        if (i % 20000 == 0) {
            writer.Text(big);
            expected += big;
        }
    }
}

// Writes items [0, count) of a run in chunks of chunkItems; every tenth item
// takes a line as long as a line may be, so that chunks outgrow their room.
void WriteRun(TextWriter& writer, std::int64_t count, std::int64_t chunkItems,
              std::atomic<int>* chunksFormatted = nullptr) {
    writer.Run(count, chunkItems, [=](TextChunk& text, std::int64_t begin, std::int64_t end) {
        if (chunksFormatted != nullptr) ++*chunksFormatted;
        for (std::int64_t i = begin; i < end; ++i) {
            text.Line([&](auto line) {
                return line.Text("r ")
                    .Integer(static_cast<std::int32_t>(i))
                    .Char(' ')
                    .Triple(static_cast<float>(i) / 4.0f, 0.0f, 0.0f)
                    .End();
            });
            if (i % 10 == 0) text.Text(std::string(kMaxLineRoom, 'w'));
        }
    });
}

// What WriteRun writes, as snprintf writes it.
std::string ExpectedRun(std::int64_t count) {
    std::string expected;
    for (std::int64_t i = 0; i < count; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "r %lld %f 0.000000 0.000000\r\n",
                      static_cast<long long>(i), static_cast<float>(i) / 4.0f);
        expected += line;
        if (i % 10 == 0) expected += std::string(kMaxLineRoom, 'w');
    }
    return expected;
}

class TextWriterTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(TextWriterTest, TextLongerThanTheBufferIsWrittenWhole) {
    const std::string target = folder.File("mixed.txt");
    std::string expected;
    TextWriter writer;
    ASSERT_TRUE(writer.Open(target));
    WriteMixedText(writer, expected);
    ASSERT_GT(expected.size(), 4 * kTextBufferSize);
    EXPECT_FALSE(writer.Failed());
    ASSERT_TRUE(writer.Finish());
    const std::string written = ReadWholeFile(target);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);  // not printed: megabytes
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"mixed.txt"});
}

TEST_F(TextWriterTest, FileAppearsOnlyWhenFinished) {
    const std::string target = folder.File("later.txt");
    {
        TextWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Text("first\r\n");
        EXPECT_EQ(ReadWholeFile(target), "<missing>");
        ASSERT_TRUE(writer.Finish());
    }
    EXPECT_EQ(ReadWholeFile(target), "first\r\n");
    {
        // Left unfinished: its new file goes and the old one stays.
        TextWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Text(std::string(3 * kTextBufferSize, 'y'));
    }
    EXPECT_EQ(ReadWholeFile(target), "first\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"later.txt"});
}

// A run between fixed texts, in chunks of one item, of a few and of more
// than a chunk's first room holds, on one thread and on every one: the file
// is the run's lines in order, whatever the threads.
TEST_F(TextWriterTest, RunWritesItsChunksInOrder) {
    const struct {
        std::int64_t count, chunkItems;
        int threads;  // 0: every core
    } cases[] = {
        {1000, 1, 0}, {5000, 7, 0}, {5000, 7, 1}, {30000, 4096, 0}, {30000, 4096, 1}, {0, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items in chunks of " << c.chunkItems
                                        << " on " << c.threads << " threads");
        std::optional<tbb::global_control> threads;
        if (c.threads > 0) threads.emplace(tbb::global_control::max_allowed_parallelism, c.threads);
        const std::string target = folder.File("run.txt");
        TextWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Text("before\r\n");
        WriteRun(writer, c.count, c.chunkItems);
        writer.Text("after\r\n");
        EXPECT_FALSE(writer.Failed());
        ASSERT_TRUE(writer.Finish());
        const std::string expected = "before\r\n" + ExpectedRun(c.count) + "after\r\n";
        const std::string written = ReadWholeFile(target);
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);  // not printed: megabytes
    }
}

TEST_F(TextWriterTest, OpenInAMissingFolderFailsAndMakesNothing) {
    TextWriter writer;
    EXPECT_FALSE(writer.Open(folder.File("missing/target.txt")));
    EXPECT_FALSE(writer.Finish());
    EXPECT_TRUE(folder.Entries().empty());
}

// The exit status of write(writer) on target, run in a child whose files may
// not grow past limit bytes, so that the disk looks full there: 0 when the
// write failed as it should and Finish said so.
int StatusWithFullDisk(const std::string& target, rlim_t limit,
                       const std::function<int(TextWriter&)>& write) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(100);
        TextWriter writer;
        if (!writer.Open(target)) _exit(101);
        if (const int failed = write(writer); failed != 0) _exit(failed);
        _exit(!writer.Finish() ? 0 : 103);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(TextWriterTest, FailedWriteLeavesTheTargetUntouched) {
    const std::string target = folder.File("kept.txt");
    WriteWholeFile(target, "the old file\n");
    EXPECT_EQ(StatusWithFullDisk(target, 1000,
                                 [](TextWriter& writer) {
                                     std::string expected;
                                     WriteMixedText(writer, expected);
                                     return writer.Failed() ? 0 : 102;
                                 }),
              0);
    EXPECT_EQ(ReadWholeFile(target), "the old file\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept.txt"});
}

// A write that fails in the middle of a run of many chunks stops the run:
// the chunks after it are not all formatted, and the target stays as it was.
TEST_F(TextWriterTest, FailedWriteStopsARun) {
    const std::string target = folder.File("kept.txt");
    WriteWholeFile(target, "the old file\n");
    EXPECT_EQ(StatusWithFullDisk(target, 100000,
                                 [](TextWriter& writer) {
                                     std::atomic<int> formatted{0};
                                     // 500 chunks of about 40 kB each.
                                     WriteRun(writer, 50000, 100, &formatted);
                                     if (!writer.Failed()) return 102;
                                     return formatted >= 500 ? 104 : 0;
                                 }),
              0);
    EXPECT_EQ(ReadWholeFile(target), "the old file\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept.txt"});
}

}  // namespace

// The line writer on its own: what reaches the file, and what a failure leaves.
#include "export/text_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

class TextWriterTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(TextWriterTest, TextLongerThanTheBufferIsWrittenWhole) {
    const std::string target = folder.File("mixed.txt");
    std::string expected;
    TextWriter writer;
    ASSERT_EQ(writer.Open(target), 1);
    WriteMixedText(writer, expected);
    ASSERT_GT(expected.size(), 4 * kTextBufferSize);
    EXPECT_FALSE(writer.Failed());
    ASSERT_EQ(writer.Finish(), 1);
    const std::string written = ReadWholeFile(target);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);  // not printed: megabytes
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"mixed.txt"});
}

TEST_F(TextWriterTest, FileAppearsOnlyWhenFinished) {
    const std::string target = folder.File("later.txt");
    {
        TextWriter writer;
        ASSERT_EQ(writer.Open(target), 1);
        writer.Text("first\r\n");
        EXPECT_EQ(ReadWholeFile(target), "<missing>");
        ASSERT_EQ(writer.Finish(), 1);
    }
    EXPECT_EQ(ReadWholeFile(target), "first\r\n");
    {
        // Left unfinished: its new file goes and the old one stays.
        TextWriter writer;
        ASSERT_EQ(writer.Open(target), 1);
        writer.Text(std::string(3 * kTextBufferSize, 'y'));
    }
    EXPECT_EQ(ReadWholeFile(target), "first\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"later.txt"});
}

TEST_F(TextWriterTest, OpenInAMissingFolderFailsAndMakesNothing) {
    TextWriter writer;
    EXPECT_EQ(writer.Open(folder.File("missing/target.txt")), 0);
    EXPECT_EQ(writer.Finish(), 0);
    EXPECT_TRUE(folder.Entries().empty());
}

// The file size limit makes the disk look full after 1000 bytes, in a child.
TEST_F(TextWriterTest, FailedWriteLeavesTheTargetUntouched) {
    const std::string target = folder.File("kept.txt");
    WriteWholeFile(target, "the old file\n");
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size = {1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
            _exit(100);
        }
        TextWriter writer;
        if (writer.Open(target) != 1) _exit(101);
        std::string expected;
        WriteMixedText(writer, expected);
        if (!writer.Failed()) _exit(102);
        _exit(writer.Finish() == 0 ? 0 : 103);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(target), "the old file\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept.txt"});
}

}  // namespace

// A writer that cannot finish its file leaves what was there before, and no
// file of its own.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "export/anim8or_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/terrain_document.h"
#include "tests/export/export_test_support.h"

namespace {

const struct {
    const char* name;
    Writer writer;
    const char* file;  // the name the writer completes "terrain" to
} kWriters[] = {
    {"Anim8or", ExportAnim8or, "terrain.an8"},
    {"Videoscape", ExportVideoscape, "terrain.obj"},
    {"Wavefront", ExportWavefront, "terrain.obj"},
    {"Wavefront Z up", ExportWavefrontZUp, "terrain.obj"},
};

// Files of this process stop growing past bytes while it lives, the signal
// ignored so that a write fails instead. On the test's own process, not a
// child's: a child forked while the thread pool runs may wait for its
// threads forever.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

class ExportFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            terrain.Build(4, 4, std::vector<std::uint32_t>(16, 0x336699), 8, 8, 5.0));
    }
    WriteResult Write(Writer writer, std::string& path) {
        return writer(terrain.mesh, false, path, nullptr);
    }
    BuiltTerrain terrain;
    ScratchFolder folder;
};

TEST_F(ExportFailureTest, MissingFolderFailsAndCreatesNothing) {
    for (const auto& w : kWriters) {
        std::string path = folder.File("missing/terrain");
        EXPECT_FALSE(Write(w.writer, path)) << w.name;
        EXPECT_EQ(path, folder.File(std::string("missing/") + w.file)) << w.name;
        EXPECT_TRUE(folder.Entries().empty()) << w.name;
    }
}

TEST_F(ExportFailureTest, FolderInTheWayIsLeftAsItWas) {
    for (const auto& w : kWriters) {
        std::filesystem::create_directory(folder.File(w.file));
        WriteWholeFile(folder.File(std::string(w.file) + "/inside"), "kept");
        std::string path = folder.File("terrain");
        EXPECT_FALSE(Write(w.writer, path)) << w.name;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{w.file}) << w.name;
        EXPECT_EQ(ReadWholeFile(folder.File(std::string(w.file) + "/inside")), "kept") << w.name;
        std::filesystem::remove_all(folder.File(w.file));
    }
}

// The file size limit makes the disk look full after 1000 bytes.
TEST_F(ExportFailureTest, FailureWhileWritingKeepsTheOldFile) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string target = folder.File(w.file);
        WriteWholeFile(target, "the old file\n");
        {
            const FileSizeLimit limit(1000);
            std::string path = folder.File("terrain");
            EXPECT_FALSE(Write(w.writer, path)) << "the writer's result";
        }
        EXPECT_EQ(ReadWholeFile(target), "the old file\n");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{w.file});
        // The same export without the limit is far bigger than the limit.
        std::string path = folder.File("terrain");
        ASSERT_TRUE(Write(w.writer, path));
        EXPECT_GT(std::filesystem::file_size(target), 4000u);
        std::filesystem::remove(target);
    }
}

}  // namespace

// Loads that run in a child process: under a limit on the address space,
// and with standard output and error caught, as the converter's are seen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "picture/picture_file.h"
#include "picture/picture_loading.h"
#include "shell/picture_opening.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/sanitizers.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ChildRun {
    int status = -1;  // exit status, or 128 + the signal
    std::string message;
};

// run() in a child, which may map at most headroom bytes more than it has
// (0: no limit); the first message it shows comes back.
ChildRun InChild(std::size_t headroom, const std::function<int()>& run) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        if (headroom != 0) {
            unsigned long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
            const rlimit space = {limit, limit};
            if (pages == 0 || setrlimit(RLIMIT_AS, &space) != 0) _exit(100);
        }
        shownMessages.clear();
        const int status = run();
        const std::string text = shownMessages.empty() ? "" : shownMessages[0].text;
        const bool sent =
            write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? status : 101);
    }
    close(report[1]);
    ChildRun result;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        result.message.append(buffer, n);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

int Loaded(const std::filesystem::path& path) {
    PictureImage image;
    const int loaded = LoadPicture(image, path.c_str());
    ReleasePicture(image);
    return loaded;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// What a machine short of memory sees: a refusal, not a crash in the
// decoder, and no buffer for a file that large.
TEST(LoadPictureInAChild, ShortOfMemoryTellsSo) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer reserves the space the limit counts";
    TestDirectory directory;
    // A small bitmap at the head of a 40 GiB file, with nothing stored after it.
    const auto large = directory.Write("large.bmp", test_support::MakeBmp(2, 2, [](int, int) {
                                           return Rgba{9, 9, 9};
                                       }));
    std::filesystem::resize_file(large, std::uintmax_t{40} << 30);
    // 70 bytes asking libwmf for 16384 x 16384 pixels.
    const auto metafile = directory.Write("large.wmf", MakeWmf(16384, 16384, 96));
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    for (const Case& c : {Case{large, "Mémoire insuffisante pour lire « " + large.string() +
                                          " » : le fichier fait 42949672960 octets"},
                          Case{metafile, "Mémoire insuffisante pour décoder « " +
                                             metafile.string() + " » (16384 x 16384 pixels)"}}) {
        SCOPED_TRACE(c.path.filename().string());
        const ChildRun run = InChild(800 * kMiB, [&] { return Loaded(c.path); });
        EXPECT_EQ(run.status, 0) << "refused, not loaded nor killed";
        EXPECT_EQ(run.message, c.message);
    }
}

// libwmf complains on both streams; the converter's standard output must
// carry only the name of the file written.
TEST(LoadPictureInAChild, TheMetafileLibraryPrintsNothing) {
    TestDirectory directory;
    const auto noSize =
        directory.Write("zero.wmf", MakeWmfWithRecords(2000, 1000, 1000, {0, 0, 0x0324}));
    // A polygon of 32767 points holding four: one line for each it misses.
    const auto polygon = directory.Write(
        "polygon.wmf", MakeWmfWithRecords(2000, 1000, 1000, {8, 0, 0x0324, 32767, 0, 0, 0, 0}));
    const auto out = directory.path / "out";
    const auto err = directory.path / "err";
    const ChildRun run = InChild(0, [&] {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0) return 102;
        const int loaded = Loaded(noSize) + Loaded(polygon);
        // The streams come back as they were.
        std::printf("after\n");
        std::fprintf(stderr, "after\n");
        std::fflush(stdout);
        return loaded;
    });
    EXPECT_EQ(run.status, 0) << "both refused";
    EXPECT_EQ(run.message,
              "Fichier corrompu : « " + noSize.string() + " » : l'image est tronquée ou illisible");
    // A flood shows by its first lines.
    EXPECT_EQ(ReadText(out).substr(0, 300), "after\n");
    EXPECT_EQ(ReadText(err).substr(0, 300), "after\n");
}

// A pipe gives at most what it holds at each read, as the system gives at
// most 2 GiB: only a loop gathers the whole.
TEST(ReadFileBytes, GathersWhatSeveralReadsGiveAndTellsAShortFile) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::vector<std::uint8_t> sent(300000);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(i * 7);
    std::thread writer([&] {
        std::size_t done = 0;
        for (ssize_t n; done < sent.size() &&
                        (n = write(ends[1], sent.data() + done, sent.size() - done)) > 0;)
            done += static_cast<std::size_t>(n);
        close(ends[1]);
    });
    std::vector<std::uint8_t> got(sent.size() - 1000);
    std::string message;
    EXPECT_EQ(ReadFileBytes(ends[0], "tube", got.data(), got.size(), message), true) << message;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin()));
    // 1000 bytes are left; 2000 are asked.
    EXPECT_EQ(ReadFileBytes(ends[0], "tube", got.data(), 2000, message), false);
    EXPECT_EQ(message,
              "Impossible de lire « tube » : le fichier est plus court que sa taille annoncée");
    writer.join();
    close(ends[0]);
}

// Only a user other than root can be refused a file it may not read.
TEST(LoadPicture, AFileThatMayNotBeReadIsNotMissing) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TestDirectory directory;
    const auto path = directory.Write("secret.bmp", test_support::MakeBmp(2, 2, [](int, int) {
                                          return Rgba{1, 2, 3};
                                      }));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    shownMessages.clear();
    EXPECT_EQ(Loaded(path), 0);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text,
              "Lecture non permise : « " + path.string() + " » (droits insuffisants)");
}

}  // namespace

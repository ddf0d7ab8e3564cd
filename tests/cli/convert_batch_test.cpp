// Many pictures at once, IMAGE... --output-dir REP: each written as one
// conversion writes it, a bad one failing alone, the batch refused before any
// work when it cannot be done, and stopped without leaving a file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/text_lines.h"

namespace fs = std::filesystem;

namespace {

using cli_test::ReadFile;

using test_support::Lines;

class ConvertBatch : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-batch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "out");
        using test_support::Rgba;
        test_support::WriteBmp(In("hill.bmp"), 5, 4, [](int x, int y) {
            return test_support::Grey(static_cast<std::uint8_t>(40 * x + 10 * y));
        });
        test_support::WriteBmp(In("ridge.bmp"), 4, 6, [](int x, int) {
            return test_support::Grey(static_cast<std::uint8_t>(x == 2 ? 255 : 30));
        });
        test_support::WriteBytes(In("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string In(const std::string& name) const { return (dir / "in" / name).string(); }
    std::string Out(const std::string& name = "") const { return (dir / "out" / name).string(); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        cli_test::ConverterLimits limits;
        limits.cLocale = true;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// The bad picture is named and counted; the others are written, each byte
// for byte as a conversion of its own writes it, whatever the order.
TEST_F(ConvertBatch, OneBadPictureFailsAloneAndTheOthersAreWritten) {
    const std::vector<std::string> settings = {"--format", "stl",    "--divisions",
                                               "6x4",      "--base", "3"};
    std::vector<std::string> arguments = {In("hill.bmp"), In("broken.png"), In("ridge.bmp"),
                                          "--output-dir", Out()};
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    const cli_test::ConverterRun batch = Convert(arguments);
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(Written(), (std::vector<std::string>{"hill.stl", "ridge.stl"}));
    std::vector<std::string> names = Lines(batch.out);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{Out("hill.stl"), Out("ridge.stl")}));
    // Each picture written also tells its model's size, named.
    std::vector<std::string> told;
    std::size_t sizes = 0;
    for (const std::string& line : Lines(batch.err)) {
        if (line.find(" » : Modèle : ") == std::string::npos)
            told.push_back(line);
        else
            ++sizes;
    }
    EXPECT_EQ(sizes, 2u) << batch.err;
    ASSERT_EQ(told.size(), 2u) << batch.err;
    EXPECT_EQ(told[0].rfind("kelvarion-convert : « " + In("broken.png") + " » : ", 0), 0u)
        << told[0];
    EXPECT_EQ(told[1], "kelvarion-convert : 2 fichiers écrits, 1 échec");

    for (const char* name : {"hill", "ridge"}) {
        SCOPED_TRACE(name);
        const std::string alone = (dir / (std::string(name) + ".stl")).string();
        std::vector<std::string> one = {In(std::string(name) + ".bmp"), alone};
        one.insert(one.end(), settings.begin(), settings.end());
        ASSERT_EQ(Convert(one).status, 0);
        EXPECT_EQ(ReadFile(Out(std::string(name) + ".stl")), ReadFile(alone));
    }

    const cli_test::ConverterRun good =
        Convert({In("hill.bmp"), In("ridge.bmp"), "--output-dir", Out(), "--format", "ply"});
    EXPECT_EQ(good.status, 0) << good.err;
    const std::vector<std::string> goodTold = Lines(good.err);
    ASSERT_EQ(goodTold.size(), 3u) << good.err;
    EXPECT_EQ(goodTold[2], "kelvarion-convert : 2 fichiers écrits, 0 échec");
}

// Refused before any work, with exit 2 and nothing written; without
// --output-dir the two paths hold as before.
TEST_F(ConvertBatch, WhatCannotBeDoneIsRefusedBeforeAnyWork) {
    fs::create_directory(dir / "other");
    fs::copy_file(In("ridge.bmp"), dir / "other" / "hill.bmp");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {"no picture",
         {"--output-dir", Out(), "--format", "stl"},
         "Il manque les images à convertir dans « " + Out() + " »"},
        {"no format",
         {In("hill.bmp"), "--output-dir", Out()},
         "Il manque --format : avec --output-dir, donnez le format ("},
        {"a folder that is not there",
         {In("hill.bmp"), "--output-dir", (dir / "missing").string(), "--format", "stl"},
         "Dossier de sortie « " + (dir / "missing").string() +
             " » inaccessible : No such file or directory"},
        {"a file for a folder",
         {In("hill.bmp"), "--output-dir", In("ridge.bmp"), "--format", "stl"},
         "« " + In("ridge.bmp") + " » n'est pas un dossier"},
        {"an empty folder name",
         {In("hill.bmp"), "--output-dir=", "--format", "stl"},
         "Dossier de sortie refusé : «  »"},
        {"two pictures of one name",
         {In("hill.bmp"), (dir / "other" / "hill.bmp").string(), "--output-dir", Out(), "--format",
          "stl"},
         "« " + In("hill.bmp") + " » et « " + (dir / "other" / "hill.bmp").string() +
             " » écriraient le même fichier « " + Out("hill.stl") + " »"},
        {"one picture twice",
         {In("hill.bmp"), In("hill.bmp"), "--output-dir", Out(), "--format", "ply"},
         "« " + In("hill.bmp") + " » et « " + In("hill.bmp") + " » écriraient le même fichier « " +
             Out("hill.ply") + " »"},
        {"a third path without --output-dir",
         {In("hill.bmp"), Out("a.stl"), Out("b.stl")},
         "Argument en trop : « " + Out("b.stl") + " »"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cli_test::ConverterRun run = Convert(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("kelvarion-convert : " + c.refusal, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nEssayez « kelvarion-convert --help »"), std::string::npos);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Written().empty());
    }
}

// SIGINT to the batch alone reaches the converters at work: they remove
// their unfinished files, and the batch ends by the signal once they have.
TEST_F(ConvertBatch, StoppedBatchStopsItsConvertersAndLeavesNoFile) {
    for (const char* name : {"a", "b", "c"})
        fs::copy_file(In("hill.bmp"), In(std::string(name) + ".bmp"));
    std::vector<std::string> arguments = {In("a.bmp"), In("b.bmp"), In("c.bmp"), "--output-dir",
                                          Out(),       "--format",  "wavefront", "--divisions",
                                          "1500",      "--threads", "3"};
    std::vector<char*> argv = cli_test::ConverterArgv(arguments);
    const pid_t batch = fork();
    if (batch == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool seen = false;
    int status = 0;
    for (int i = 0; i < 20000 && !seen; ++i) {
        for (const std::string& name : Written())
            seen = seen || name.find(".kelvarion-tmp-") != std::string::npos;
        if (!seen && waitpid(batch, &status, WNOHANG) == batch) break;
        if (!seen) usleep(500);
    }
    if (!seen) GTEST_SKIP() << "the batch ended before a new file was seen";
    kill(batch, SIGINT);
    ASSERT_EQ(waitpid(batch, &status, 0), batch);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    // Neither a new file nor a finished one: each was stopped on its way.
    EXPECT_TRUE(Written().empty());
    // No converter of this batch is left running.
    for (const auto& process : fs::directory_iterator("/proc")) {
        const std::string command = ReadFile(process.path() / "cmdline");
        EXPECT_EQ(command.find(Out()), std::string::npos) << process.path();
    }
}

}  // namespace

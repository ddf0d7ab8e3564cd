// The converter's outputs that are not plain new files: refused names, a
// device, a file-size limit, and a standard output that cannot be written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

using Outcome = cli_test::ConverterRun;
using cli_test::ReadFile;

class ConvertOutput : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-out-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hill.bmp").string();
        test_support::WriteBmp(picture, 2, 2,
                               {test_support::Grey(255), test_support::Grey(0),
                                test_support::Grey(0), test_support::Grey(0)});
    }
    void TearDown() override { fs::remove_all(dir); }

    // stdoutPath: where standard output goes ("" for a file read back);
    // fileSize: when not 0, the largest file the converter may write.
    Outcome Convert(std::vector<std::string> arguments, const std::string& stdoutPath = "",
                    rlim_t fileSize = 0) {
        cli_test::ConverterLimits limits;
        limits.stdoutPath = stdoutPath;
        limits.fileSize = fileSize;
        limits.cLocale = true;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string picture;
};

// Refused before the picture is read, with the name in the message; nothing
// is written, the picture stays.
TEST_F(ConvertOutput, NamesThatAreNoFileOrThePictureAreRefused) {
    fs::create_directory(dir / "models");
    fs::create_hard_link(picture, dir / "hill.an8");
    const std::string models = (dir / "models").string();
    const struct {
        std::string output;
        std::string err;
    } cases[] = {
        {"", "Le nom du fichier à écrire est vide"},
        {models + "/", "« " + models + "/ » est un dossier"},
        {models, "« " + models + " » est un dossier"},
        {picture, "« " + picture + " » est l'image lue"},
        // Only the completed name is the picture: the writer refuses it.
        {(dir / "hill").string(), "Impossible d'écrire le fichier « " +
                                      (dir / "hill.an8").string() + " » : c'est l'image lue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const Outcome run = Convert({picture, c.output, "--format", "an8"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Entries(),
                  (std::vector<std::string>{"hill.an8", "hill.bmp", "models", "stderr", "stdout"}));
        EXPECT_TRUE(fs::is_empty(dir / "models"));
        EXPECT_EQ(fs::file_size(picture), fs::file_size(dir / "hill.an8"));
    }
}

TEST_F(ConvertOutput, DeviceIsWrittenAsItIsNamed) {
    const Outcome null = Convert({picture, "/dev/null", "--format", "wavefront"});
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_EQ(null.out, "/dev/null\n");
    const Outcome full = Convert({picture, "/dev/full", "--format", "wavefront"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("Impossible d'écrire le fichier « /dev/full » : " +
                            std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << full.err;
}

// SIGXFSZ does not end the converter: the write fails, and it says why.
TEST_F(ConvertOutput, FileSizeLimitIsAFailureThatSaysWhy) {
    const std::string output = (dir / "big.obj").string();
    const Outcome run = Convert({picture, output, "--divisions", "200"}, "", 100000);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(
        run.err.find("Impossible d'écrire le fichier « " + output + " » : " + std::strerror(EFBIG)),
        std::string::npos)
        << run.err;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"hill.bmp", "stderr", "stdout"}));
}

// The converter ended by a signal mid-export leaves nothing behind. The
// export is large enough that the signal, sent once its new file shows,
// arrives while it is written.
TEST_F(ConvertOutput, StoppedMidExportLeavesNoFile) {
    const std::string output = (dir / "big.obj").string();
    std::vector<std::string> arguments = {picture, output, "--divisions", "1500"};
    std::vector<char*> argv = {const_cast<char*>(KELVARION_CONVERT)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool seen = false;
    int status = 0;
    for (int i = 0; i < 20000 && !seen; ++i) {
        for (const std::string& name : Entries())
            seen = seen || name.rfind(".big.obj.kelvarion-tmp-", 0) == 0;
        if (!seen && waitpid(child, &status, WNOHANG) == child) break;
        if (!seen) usleep(500);
    }
    if (!seen) GTEST_SKIP() << "the export ended before its new file was seen";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"hill.bmp"}));
}

// Standard output is the run's result: when it cannot be written the run
// fails, and says so; the file written stays.
TEST_F(ConvertOutput, StandardOutputThatCannotBeWrittenIsAFailure) {
    const std::string output = (dir / "hill.obj").string();
    const std::vector<std::string> runs[] = {{picture, output}, {"--help"}, {"--version"}};
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        const Outcome run = Convert(arguments, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelvarion-convert : Impossible d'écrire sur la sortie standard : " +
                               std::string(std::strerror(ENOSPC)) + "\n");
    }
    EXPECT_GT(fs::file_size(output), 100u);
}

// Standard output named any way is the stream: the model and nothing else,
// no name line after it, no extension, nothing made beside it or in /dev.
TEST_F(ConvertOutput, StandardOutputCarriesTheModelAlone) {
    for (const char* format : {"stl", "glb"}) {
        const std::string reference = (dir / (std::string("reference.") + format)).string();
        ASSERT_EQ(Convert({picture, reference, "--format", format}).status, 0);
        const std::string model = ReadFile(reference);
        fs::remove(reference);
        fs::remove(dir / "stdout");
        ASSERT_GT(model.size(), 84u);
        if (std::string(format) == "glb") {
            // The length the header gives is the file's.
            std::uint32_t length = 0;
            std::memcpy(&length, model.data() + 8, sizeof length);
            ASSERT_EQ(length, model.size());
        }
        const std::string inDev = std::string("/dev/stdout.") + format;
        const bool leftInDev = fs::exists(inDev);
        for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
            for (const bool pipe : {true, false}) {
                SCOPED_TRACE(std::string(format) + " to " + name +
                             (pipe ? ", a pipe" : ", a file"));
                cli_test::ConverterLimits limits;
                limits.stdoutPipe = pipe;
                limits.stdoutPath = dir / "captured";
                const Outcome run =
                    cli_test::RunConverter({picture, name, "--format", format}, dir, limits);
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(cli_test::WithoutModelLine(run.err), "");
                EXPECT_EQ(pipe ? run.out : ReadFile(dir / "captured"), model);
                fs::remove(dir / "captured");
                EXPECT_EQ(Entries(), (std::vector<std::string>{"hill.bmp", "stderr"}));
                // Another run may have left one: only a new one counts.
                EXPECT_EQ(fs::exists(inDev), leftInDev);
            }
        }
    }
    // A 3MF package is a zip: whole on a pipe too, its directory's end last
    // (no comment), nothing after.
    cli_test::ConverterLimits limits;
    limits.stdoutPipe = true;
    const Outcome package = cli_test::RunConverter({picture, "-", "--format", "3mf"}, dir, limits);
    EXPECT_EQ(package.status, 0) << package.err;
    ASSERT_GT(package.out.size(), 22u);
    EXPECT_EQ(package.out.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(package.out.substr(package.out.size() - 22, 4), "PK\x05\x06");
    EXPECT_NE(package.out.find("3D/3dmodel.model"), std::string::npos);

    // The picture open there is still the picture.
    limits = {};
    limits.stdoutPath = picture;
    limits.stdoutAppend = true;
    const auto size = fs::file_size(picture);
    const Outcome onPicture =
        cli_test::RunConverter({picture, "-", "--format", "stl"}, dir, limits);
    EXPECT_EQ(onPicture.status, 1);
    EXPECT_NE(onPicture.err.find("« - » est l'image lue"), std::string::npos) << onPicture.err;
    EXPECT_EQ(fs::file_size(picture), size);

    // The format cannot come from the name.
    const Outcome unnamed = Convert({picture, "-"});
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_NE(unnamed.err.find("Format inconnu pour « - » ; donnez --format"), std::string::npos)
        << unnamed.err;
}

// A 3MF reader takes no coordinate beyond a billion millimetres: such heights
// are refused before the file is made, saying so.
TEST_F(ConvertOutput, HeightsBeyondTheLimitOf3mfAreRefusedSayingSo) {
    const std::string output = (dir / "t.3mf").string();
    for (const char* height : {"1e9", "-5e8"}) {
        SCOPED_TRACE(height);
        EXPECT_EQ(Convert({picture, output, "--height", height}).status, 0);
        EXPECT_TRUE(fs::exists(output));
        fs::remove(output);
    }
    for (const char* height : {"1e12", "-1.1e9", "3.4e38"}) {
        SCOPED_TRACE(height);
        const Outcome run = Convert({picture, output, "--height", height});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Impossible d'écrire le fichier « " + output +
                               " » : ses hauteurs dépassent 1e9 mm, la limite des coordonnées "
                               "du format 3MF"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"hill.bmp", "stderr", "stdout"}));
    }
}

}  // namespace

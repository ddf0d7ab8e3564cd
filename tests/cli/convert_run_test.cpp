// Runs the built kelvarion-convert on a picture the test writes.
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

using ConvertResult = cli_test::ConverterRun;
using cli_test::ReadFile;

// Checks the built converter from outside: exit status, standard output, standard error and the
// bytes of the files it writes. The ConvertRun fixture gives each test a folder and a 2 x 2
// picture, and Convert runs the program to its end there, with a cap on its address space where a
// test needs one. The terminal test starts the program itself on a pseudo-terminal and gets its
// status through ExitStatus. The tests cover exact file contents, equal output whatever the number
// of threads, refusals, and the memory that dense grids need.
int ExitStatus(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal is told as a shell does, 128 plus the signal: 139 for SIGSEGV, which is
    // 11, so it cannot pass for a status the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ConvertRun : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Only the top-left pixel is white: the one that lifts point 0.
        picture = dir / "corner.bmp";
        using test_support::Grey;
        // White lifts its point to the full height and black leaves it at 0, which makes the
        // expected files easy to work out by hand: one point up, three down.
        test_support::WriteBmp(picture, 2, 2, {Grey(255), Grey(0), Grey(0), Grey(0)});
    }
    void TearDown() override { fs::remove_all(dir); }

    // addressSpace: when not 0, the most the converter may map, in bytes.
    ConvertResult Convert(std::vector<std::string> arguments, rlim_t addressSpace = 0) {
        cli_test::ConverterLimits limits;
        limits.addressSpace = addressSpace;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
    fs::path picture;
};

// The start of an Anim8or file, the part before the point and face counts. Its CRLF line ends are
// compared byte by byte.
const char kAn8Head[] =
    "header {\r\n  version { \"0.7\" }\r\n  build { \"2001.10.31\" }\r\n}\r\n"
    "environment {\r\n  grid { 1 10 50 50 }\r\n  framerate { 24 }\r\n}\r\n"
    "object { \"object01\"\r\n  mesh {\r\n    name { \"mesh01\" }\r\n"
    "    base {\r\n      origin { (1.0395 1.4553 0) }\r\n    }\r\n"
    "    material { \" -- default --\" }\r\n    smoothangle { 45 }\r\n";

TEST_F(ConvertRun, WritesTheWholeAnim8orFileAndNamesIt) {
    std::string output = (dir / "hill.an8").string();
    ConvertResult run = Convert({picture.string(), output, "--divisions", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, output + "\n");
    EXPECT_EQ(cli_test::WithoutModelLine(run.err),
              "");  // no progress line when standard error is no terminal
    // One division gives 2 x 2 points and 2 triangles. Points run down a column of the picture
    // before moving to the next, so point 1 is the bottom-left pixel and point 2 the top-right.
    // The sides, 100 long, are centred on 0.
    EXPECT_EQ(ReadFile(output), std::string(kAn8Head) +
                                    "    /* 4 points, 2 faces, 4 uvCoords */\r\n"
                                    "    materiallist {\r\n"
                                    "      materialname { \" -- default --\" }\r\n"
                                    "    }\r\n"
                                    "    points {\r\n"
                                    "      (-50.000000 10.000000 -50.000000)\r\n"
                                    "      (-50.000000 0.000000 50.000000)\r\n"
                                    "      (50.000000 0.000000 -50.000000)\r\n"
                                    "      (50.000000 0.000000 50.000000)\r\n"
                                    "    }\r\n"
                                    "    texcoords {\r\n"
                                    "      (0 0) (0 1) (1 0) (1 1)\r\n"
                                    "    }\r\n"
                                    "    faces {\r\n"
                                    "      3 4 0 -1 ( (0 0) (2 0) (1 0) )\r\n"
                                    "      3 4 0 -1 ( (1 0) (2 0) (3 0) )\r\n"
                                    "    }\r\n  }\r\n}\r\n");
}

TEST_F(ConvertRun, AppliesTheNamingRuleHeightAndQuads) {
    std::string output = (dir / "hill").string();
    // Options stand before and after the two paths, with the value joined by = or apart, and -2.5
    // has to be taken as a value although it begins with a dash.
    ConvertResult run = Convert({"--format", "videoscape", picture.string(), output,
                                 "--divisions=1", "--quads", "--height", "-2.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, output + ".obj\n");
    EXPECT_FALSE(fs::exists(output));
    // White gives 1 x -2.5 and black 0 x -2.5, which is negative zero and prints as -0.000000.
    // --quads turns the two triangles into the one face 0 2 3 1.
    EXPECT_EQ(ReadFile(output + ".obj"),
              "3DG1\r\n4\r\n"
              "-50.000000 -2.500000 -50.000000\r\n"
              "-50.000000 -0.000000 50.000000\r\n"  // black times a negative height
              "50.000000 -0.000000 -50.000000\r\n"
              "50.000000 -0.000000 50.000000\r\n"
              "4 0 2 3 1 0xbf8fb9\r\n");
}

TEST_F(ConvertRun, WavefrontByExtensionWithDefaultSettings) {
    std::string output = (dir / "hill.obj").string();
    ConvertResult run = Convert({picture.string(), output});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = ReadFile(output);
    // rfind from position 0 can match only at the start, so this is a test of the prefix. 121
    // points are 11 x 11, from 10 x 10 divisions, and those give the 200 triangles below.
    EXPECT_EQ(
        text.rfind("# Object \"object01\":\r\n# ComRec:\r\ng mesh01\r\n# No. points 121:\r\n", 0),
        0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("\r\n# No. faces 200:\r\n"), std::string::npos);
}

// Files of several of the writers' chunks of lines and records (100 x 84
// cells: 8585 points, 16800 triangles): one thread or every core, the same
// bytes. Quads pair the faces across the chunks' edges; a 3MF package's
// pieces are deflated apart and joined.
TEST_F(ConvertRun, SameBytesOnOneThreadAsOnEveryCore) {
    const fs::path hills = dir / "hills.bmp";
    // Grey changes by 37 from one pixel to the next and by 91 from row to row, so pieces joined
    // out of order would change the bytes.
    test_support::WriteBmp(hills, 40, 30, [](int x, int y) {
        return test_support::Grey(static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
    });
    const struct {
        const char* format;
        bool quads;
    } cases[] = {{"an8", true},  {"videoscape", true}, {"wavefront", false}, {"wavefront", true},
                 {"stl", false}, {"3mf", false},       {"glb", true},        {"ply", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.quads ? " quads" : " triangles"));
        std::string files[2];
        for (int run = 0; run < 2; ++run) {
            const std::string output = (dir / ("out" + std::to_string(run))).string();
            std::vector<std::string> arguments = {hills.string(), output,        "--format",
                                                  c.format,       "--divisions", "100x84"};
            if (c.quads) arguments.push_back("--quads");
            if (run == 0) arguments.push_back("--threads=1");
            ConvertResult result = Convert(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(cli_test::WithoutModelLine(result.err),
                      "");  // oneTBB says nothing of the threads it may not have
            const std::string written = result.out.substr(0, result.out.size() - 1);
            files[run] = ReadFile(written);
            // Videoscape and Wavefront both write .obj, so a file left behind could stand in for
            // the next case's.
            fs::remove(written);
        }
        EXPECT_GT(files[0].size(), 100000u);
        EXPECT_TRUE(files[0] == files[1]);  // not printed: megabytes
    }
}

TEST_F(ConvertRun, FailuresAndUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // expected within standard error
    };
    std::string missing = (dir / "absent.bmp").string();
    std::string unwritable = (dir / "no-such-folder" / "hill.an8").string();
    // Status 1 is for a run that fails on its files, 2 for a command line that is refused. 5000 is
    // past the limit of 4096, and .txt names no format, so the message points to --format.
    const Case cases[] = {
        {{missing, (dir / "a.an8").string()}, 1, "Fichier manquant"},
        {{picture.string(), unwritable},
         1,
         "Impossible d'écrire le fichier « " + unwritable + " »"},
        {{picture.string(), (dir / "a.an8").string(), "--divisions", "5000"}, 2, "de 0 à 4096"},
        {{picture.string(), (dir / "a.an8").string(), "--height", "nan"}, 2, "Hauteur refusée"},
        {{picture.string(), (dir / "a.txt").string()}, 2, "--format"},
        {{"--frobnicate"}, 2, "Option inconnue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        ConvertResult run = Convert(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "a.an8"));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

// 2 x 4096 x 4096 faces take 400 MB: more than the converter may map here.
// Wavefront in colour still builds its mesh, which does not fit here.
TEST_F(ConvertRun, TerrainTooBigForTheMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space that the limit counts";
#endif
    std::string output = (dir / "huge.obj").string();
    // 4096 divisions are the most allowed, so the command line is good and status 1 is due to
    // memory: 33,554,432 faces at about 12 bytes each against a cap of 256 MiB.
    ConvertResult run =
        Convert({picture.string(), output, "--divisions", "4096", "--colour", "picture"},
                rlim_t{256} << 20);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Mémoire insuffisante pour le terrain de 4096 x 4096 divisions"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(output));
}

// A dense STL, PLY, glTF, Videoscape, Anim8or, Wavefront or 3MF file is written from the map: 1536
// x 1536 divisions whose points and faces (85 MB) would not fit beside the map here still convert.
TEST_F(ConvertRun, DenseGridConvertsWhereItsMeshWouldNotFit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space that the limit counts";
#endif
    constexpr int kSide = 1537;
    const fs::path slope = dir / "slope.pgm";
    {
        std::ofstream out(slope, std::ios::binary);
        out << "P5\n" << kSide << ' ' << kSide << "\n255\n";
        for (int y = 0; y < kSide; ++y) {
            std::string row(kSide, '\0');
            for (int x = 0; x < kSide; ++x)
                row[x] = static_cast<char>((x * 7 + y * 3) / 5 % 256);
            out << row;
        }
    }
    // A binary STL is an 84-byte head and 50 bytes a triangle: 2 x 1536 x 1536 = 4,718,592 for the
    // surface and 18,432 more make 236,851,284 bytes.
    const struct {
        const char* format;
        const char* extension;
        std::uintmax_t bytes;  // 0: not checked
    } cases[] = {{"stl", ".stl", 84 + 50 * (2u * 1536 * 1536 + 6u * 3072)},
                 {"ply", ".ply", 0},
                 {"glb", ".glb", 0},
                 {"videoscape", ".obj", 0},
                 {"an8", ".an8", 0},
                 {"wavefront", ".obj", 0},
                 {"3mf", ".3mf", 0}};
    for (const auto& c : cases) {
        const std::string output = (dir / "slope").string();
        // One thread, since the stacks of further threads would count against the same cap of
        // address space.
        ConvertResult run = Convert(
            {slope.string(), output, "--format", c.format, "--divisions", "full", "--threads", "1"},
            rlim_t{250} << 20);
        EXPECT_EQ(run.status, 0) << c.format << ": " << run.err;
        const fs::path written = output + c.extension;
        ASSERT_TRUE(fs::exists(written)) << c.format;
        if (c.bytes != 0) EXPECT_EQ(fs::file_size(written), c.bytes);
        // Two formats share .obj: without this the second would find the first one's file.
        fs::remove(written);
    }
}

// An 8192 x 8192 bitmap decodes into 256 MB of pixels, and its map would
// take 512 MB more: the message tells the map from the terrain.
TEST_F(ConvertRun, MapTooBigForTheMemoryIsRefusedAsTheMap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space that the limit counts";
#endif
    const fs::path bitmap = dir / "stripes.pbm";
    {
        std::ofstream out(bitmap, std::ios::binary);
        // A bit a pixel and rows of exactly 1024 bytes, with no padding, make 8 MiB of data. 0x55
        // alternates the bits, hence the stripes.
        out << "P4\n8192 8192\n" << std::string(std::size_t{8192} / 8 * 8192, '\x55');
    }
    const std::string output = (dir / "stripes.obj").string();
    // 256 MB of pixels and 512 MB of map are 768 of the 800 allowed, which leaves 32 for the
    // program itself. The pixels alone fit, so the map is what gets refused.
    ConvertResult run = Convert({bitmap.string(), output, "--threads", "1"}, rlim_t{800} << 20);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Mémoire insuffisante pour la carte des hauteurs de 8192 x 8192 pixels"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ConvertRun, HelpAndVersion) {
    ConvertResult help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Utilisation : kelvarion-convert IMAGE SORTIE", 0), 0u) << help.out;
    ConvertResult version = Convert({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvarion-convert 0.16\n");
}

// The build runs --help for the manual pages with no leak suppressions in
// the environment: a sanitizer build's converter must end clean without them.
TEST_F(ConvertRun, HelpAndVersionEndCleanWithoutTheSanitizersOptions) {
    cli_test::ConverterLimits limits;
    // Convert can pass on only an address space, so these runs go to RunConverter directly.
    limits.noSanitizerOptions = true;
    for (const char* option : {"--help", "--version"}) {
        const ConvertResult run = cli_test::RunConverter({option}, dir, limits);
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
    }
}

// Each progress line is wiped before the next, before the file's name, and
// before the message of a picture refused.
TEST_F(ConvertRun, ProgressLineOnATerminalIsClearedAtTheEnd) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string seen;  // among what the terminal shows
        std::string tail;  // where the last line is wiped
    };
    const std::string output = (dir / "hill.an8").string();
    const std::string missing = (dir / "absent.bmp").string();
    // The file's name goes to standard output and the progress to standard error; here both are
    // the terminal, so the name follows the wipe in one stream.
    const Case cases[] = {
        {{picture.string(), output}, 0, "Génération du terrain", output},
        {{missing, output}, 1, "Chargement de l'image", "kelvarion-convert : Fichier manquant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        std::vector<std::string> arguments = c.arguments;
        std::vector<char*> argv = cli_test::ConverterArgv(arguments);
        int terminal = -1;
        // The child gets the pseudo-terminal as its standard input, output and error, which makes
        // it show progress.
        pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit ends the child without running the test program's
            // exit handlers, and 127 matches no expected status.
            _exit(127);
        }
        std::string seen;
        char buffer[4096];
        // On Linux, reading the terminal fails with EIO once the child has closed its end, so an
        // error other than EINTR ends the loop just as 0 does.
        for (ssize_t n;
             (n = read(terminal, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
            if (n > 0) seen.append(buffer, n);
        }
        close(terminal);
        // Waiting comes after reading: a child blocked on a full terminal would never end.
        EXPECT_EQ(ExitStatus(child), c.status);
        EXPECT_NE(seen.find(c.seen), std::string::npos) << seen;
        // Cursor up one line, back to its first column, erase to its end, then the tail at once.
        EXPECT_NE(seen.find("\033[A\r\033[K" + c.tail), std::string::npos) << seen;
    }
}

}  // namespace

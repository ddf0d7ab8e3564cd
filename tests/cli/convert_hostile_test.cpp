// kelvarion-convert on hostile inputs: files that GDAL readers left out
// would open, GDAL's virtual file system paths, names holding control
// characters. Nothing is fetched, nothing hangs, nothing reaches the
// terminal raw.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/counting_server.h"
#include "tests/support/elevation_fixture.h"

namespace fs = std::filesystem;

namespace {

// Owns one folder for the length of a test. The process id in its name keeps test programs running
// at the same time apart, while tests of one process reuse the name in turn because each removes
// the folder at its end. A copy would delete the folder a second time, so the tests pass it about
// by name and never by value.
struct Scratch {
    Scratch()
        : path(fs::temp_directory_path() / ("kelvarion-hostile-" + std::to_string(getpid()))) {
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path goes to the converter.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    fs::path path;
};

// Gives a 2x2 one-band virtual raster whose pixels live in source. The text goes into the XML
// unescaped, so source must hold no & or <.
std::string Vrt(const std::string& source) {
    return "<VRTDataset rasterXSize=\"2\" rasterYSize=\"2\"><VRTRasterBand dataType=\"Float32\" "
           "band=\"1\"><SimpleSource><SourceFilename>" +
           source +
           "</SourceFilename><SourceBand>1</SourceBand></SimpleSource></VRTRasterBand>"
           "</VRTDataset>\n";
}

bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed, which would make the UTF-8 bytes of « or é negative and so
        // less than 0x20. As unsigned they are 0x80 or more and pass; a tab, an escape or DEL does
        // not.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) return true;
    }
    return false;
}

TEST(ConvertHostile, RefusedFastWithTheNameAndNoRequest) {
    test_support::CountingServer server;
    Scratch scratch;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    const fs::path fifo = scratch.path / "pipe";
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. Without the pipe the second case would merely test a missing file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string picture;  // the path given
        std::string named;    // what the message names
    };
    const std::string network = scratch.Write("network.jpg", Vrt("/vsicurl/" + url + "/x.tif"));
    const std::string piped = scratch.Write("piped.tif", Vrt(fifo.string()));
    const std::string direct = "/vsicurl/" + url + "/x.tif";
    // No a.zip is created: what is checked is the refusal and the path it names.
    const std::string zipped = "/vsizip/" + (scratch.path / "a.zip").string() + "/x.tif";
    for (const Case& c :
         {Case{"a VRT over the network named .jpg", network, network},
          Case{"a VRT over a pipe", piped, piped}, Case{"a /vsicurl/ path", direct, direct},
          Case{"a /vsizip/ path", zipped, zipped}}) {
        SCOPED_TRACE(c.name);
        cli_test::ConverterLimits limits;
        limits.timeoutSeconds = 60;  // a hang ends as SIGALRM, not as a refusal
        const cli_test::ConverterRun run = cli_test::RunConverter(
            {c.picture, (scratch.path / "out.obj").string()}, scratch.path, limits);
        EXPECT_EQ(run.status, 1) << run.err;
        // For the two VRT files the message must name the file the user gave, not the address or
        // the pipe written inside it.
        EXPECT_NE(run.err.find("« " + c.named + " »"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(scratch.path / "out.obj"));
    }
    // Checked after the loop, so one count covers all four cases, of which two carry the server's
    // address.
    EXPECT_EQ(server.Connections(), 0);
}

// Side files are never looked at: a pipe where an ESRI grid's .prj would
// be would hold the reader for ever, and a world file would georeference a
// model that has no georeferencing of its own.
TEST(ConvertHostile, NothingBesideTheModelIsRead) {
    Scratch scratch;
    test_support::RasterFixture model;
    model.type = "Int16";
    model.width = 3;
    model.height = 2;
    // Six samples for 3 by 2 pixels; width, height and this list must change together.
    model.samples = {0, 1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        const char* driver;
        const char* file;
        const char* side;  // a pipe of this name, or the world file
        std::vector<std::string> options;
        int status;
        const char* said;
    };
    // An empty said is found at position 0 of any text, so the first two cases rest on status 0
    // alone. In the last, --true-scale makes a world file that was read show: it would supply the
    // georeferencing whose absence the message reports.
    for (const Case& c :
         {Case{"a pipe for the .prj", "AAIGrid", "grid.asc", "grid.prj", {}, 0, ""},
          Case{"a pipe for the world file", "GTiff", "pipe.tif", "pipe.tfw", {}, 0, ""},
          Case{"a world file",
               "GTiff",
               "world.tif",
               nullptr,
               {"--true-scale"},
               1,
               "n'est pas un modèle géoréférencé"}}) {
        SCOPED_TRACE(c.name);
        model.driver = c.driver;
        const fs::path path = scratch.path / c.file;
        test_support::WriteModel(path, model);
        if (c.side != nullptr) {
            // The pipe comes after the model, so writing the model cannot block on it. mkfifo also
            // fails if the name exists, which would reveal a side file left by the writer.
            ASSERT_EQ(mkfifo((scratch.path / c.side).c_str(), 0600), 0);
        } else {
            // Turns world.tif into world.tfw, the name a reader would look for. Its six lines are
            // the pixel width, two rotations, the negative pixel height, then the easting and
            // northing of the first pixel.
            scratch.Write(fs::path(c.file).replace_extension(".tfw").string(),
                          "30\n0\n0\n-30\n500000\n5000000\n");
        }
        std::vector<std::string> arguments = {path.string(), (scratch.path / "out.obj").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        cli_test::ConverterLimits limits;
        limits.timeoutSeconds = 60;
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path, limits);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST(ConvertHostile, ControlCharactersOfNamesAreEscapedInMessages) {
    Scratch scratch;
    test_support::RasterFixture model;
    model.width = 2;
    model.height = 2;
    model.samples = {0, 1, 2, 3};
    const fs::path picture = scratch.path / "model.tif";
    test_support::WriteModel(picture, model);
    // The default for options lets a case with no extra arguments leave them out. shown is the
    // escaped form expected: the byte 0x1B must appear as the four characters \x1B, with capital
    // hex digits, and \a as \x07.
    struct Case {
        const char* name;
        std::string picture, output, shown;
        std::vector<std::string> options = {};
    };
    for (const Case& c :
         {Case{"a missing picture", (scratch.path / "a\x1b]0;title\a.tif").string(), "out.obj",
               "a\\x1B]0;title\\x07.tif »"},
          Case{"an output in a missing folder", picture.string(),
               (scratch.path / "no\x1b[2J" / "out.obj").string(), "no\\x1B[2J/out.obj »"},
          Case{"a refused command-line value",
               picture.string(),
               "out.obj",
               "« 1\\x1B[0m »",
               {"--height", "1\x1b[0m"}}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {c.picture, c.output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        // The cases mix refused files with a refused option value, so any failing status will do.
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
        // Looks at the whole error output, since a name could be escaped in one place and repeated
        // raw in another.
        EXPECT_FALSE(HasControlBytes(run.err)) << run.err;
    }
}

}  // namespace

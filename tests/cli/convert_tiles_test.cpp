// The converter's --tiles: every piece written and named on its own line,
// the pieces' points together the untiled terrain's, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

// Cuts small terrains into pieces and compares the files written with the names printed and with
// the terrain in one piece. The fixture gives each test a new folder and a picture of 9 x 7
// pixels, thus 8 x 6 cells at full resolution. PointLines turns a Wavefront file into a set of
// lines, so points on a border that two pieces share count once when the pieces are put together.
// The other tests look at the format that keeps its pieces in one file, at refused cuts and at
// pieces left without cells.
class ConvertTiles : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-tiles-XXXXXX";
        // mkdtemp fills in the X's in place; if it fails, the assertion keeps the test's body from
        // running.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hill.bmp").string();
        test_support::WriteBmp(picture, 9, 7, [](int x, int y) {
            // The uneven levels, taken modulo 256 to fit a byte, leave no large flat part: x = 8,
            // y = 6 gives 1178 and so 154.
            return test_support::Grey(
                static_cast<std::uint8_t>((x * 37 + y * 91 + x * y * 7) % 256));
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        cli_test::ConverterLimits limits;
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

// A Wavefront file's point lines, as written.
std::set<std::string> PointLines(const fs::path& path) {
    std::set<std::string> points;
    std::istringstream text(cli_test::ReadFile(path));
    std::string line;
    while (std::getline(text, line))
        if (line.rfind("v ", 0) == 0) points.insert(line);
    return points;
}

// The dense pieces hold the untiled grid's points; the simplified ones
// some of them.
TEST_F(ConvertTiles, EveryPieceIsNamedOnItsOwnLineAndTheyHoldTheUntiledPoints) {
    // 8 x 6 divisions put a point on each pixel, so this grid also serves for the simplified
    // pieces, which start from full resolution.
    ASSERT_EQ(Convert({picture, (dir / "whole.obj").string(), "--divisions", "8x6"}).status, 0);
    const std::set<std::string> grid = PointLines(dir / "whole.obj");
    for (const std::vector<std::string> mesh :
         {std::vector<std::string>{"--divisions", "8x6"},
          std::vector<std::string>{"--divisions", "full", "--simplify", "0.05"}}) {
        SCOPED_TRACE(mesh.back());
        // The dense case has two arguments and the simplified one four.
        const bool simplified = mesh.size() > 2;
        // The name has no extension, so the format is given; the pieces must still end in .obj.
        std::vector<std::string> tiled = {
            picture, (dir / "piece").string(), "--format", "wavefront", "--tiles", "3x2"};
        tiled.insert(tiled.end(), mesh.begin(), mesh.end());
        const cli_test::ConverterRun run = Convert(tiled);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string names;
        std::set<std::string> together;
        // 3x2 means three pieces across and two down, but the names give the row first, so the
        // second number is the one that reaches 3.
        for (const char* piece : {"-1-1", "-1-2", "-1-3", "-2-1", "-2-2", "-2-3"}) {
            const fs::path path = dir / (std::string("piece") + piece + ".obj");
            names += path.string() + "\n";
            const std::set<std::string> points = PointLines(path);
            together.insert(points.begin(), points.end());
        }
        // The order of the lines is checked as well: row by row, each from the first column.
        EXPECT_EQ(run.out, names);
        if (!simplified) {
            EXPECT_EQ(together, grid);
        } else {
            EXPECT_LT(together.size(), grid.size());
            // std::includes needs both ranges sorted, which sets are. A point moved off the grid,
            // even in its last digit, fails here.
            EXPECT_TRUE(std::includes(grid.begin(), grid.end(), together.begin(), together.end()));
        }
    }
}

TEST_F(ConvertTiles, A3mfPackageIsOneFile) {
    // The four pieces share the package, so the output names one file without any piece numbers.
    const cli_test::ConverterRun run =
        Convert({picture, (dir / "hill.3mf").string(), "--divisions", "8x6", "--tiles", "2x2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "hill.3mf").string() + "\n");
}

TEST_F(ConvertTiles, MorePiecesThanCellsOrOneStreamAreRefused) {
    // Each case asks for one piece too many along one axis: 5 across 4 cells, 4 down 3 cells, and
    // 9 across the 8 cells of the picture.
    const std::vector<std::vector<std::string>> refused = {
        {"--divisions", "4x3", "--tiles", "5x1"},
        {"--divisions", "4x3", "--tiles", "1x4", "--simplify", "0.1"},
        // The picture's 8 x 6 cells, known from its header.
        {"--divisions", "full", "--tiles", "9x1"},
    };
    // The arguments are copied because the input and output names are put in front of them below.
    for (std::vector<std::string> arguments : refused) {
        SCOPED_TRACE(arguments[1] + " " + arguments[3]);
        arguments.insert(arguments.begin(), {picture, (dir / "out.stl").string()});
        const cli_test::ConverterRun run = Convert(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--tiles"), std::string::npos) << run.err;
        // No file whose name starts with out may be left, whole or as a piece.
        for (const std::string& name : Entries())
            EXPECT_EQ(name.rfind("out", 0), std::string::npos) << name;
    }
    // One stream cannot hold several files, so this is refused although 2 x 2 pieces would fit
    // into 4 x 3 cells.
    const cli_test::ConverterRun stream =
        Convert({picture, "-", "--format", "stl", "--divisions", "4x3", "--tiles", "2x2"});
    EXPECT_EQ(stream.status, 2);
    EXPECT_NE(stream.err.find("--tiles"), std::string::npos) << stream.err;
    EXPECT_EQ(stream.out, "");
}

// A cut terrain is tiled too: a picture dark on its left half, cut below
// 0.5, leaves its left pieces no cell, and they are not written.
TEST_F(ConvertTiles, ACutTerrainWritesThePiecesThatKeepCells) {
    const std::string step = (dir / "step.bmp").string();
    // Columns 0 to 3 are black and 4 to 8 have levels 204 to 208. The left pieces hold cells 0 to
    // 3, each of which touches a black column, so the cut at 0.5 leaves them nothing; cells 4 to 7
    // stay whole.
    test_support::WriteBmp(step, 9, 7, [](int x, int) {
        return test_support::Grey(static_cast<std::uint8_t>(x < 4 ? 0 : 200 + x));
    });
    const struct {
        std::vector<std::string> cut;
        std::vector<std::string> pieces;
    } cases[] = {
        // A picture has no holes: nothing is cut.
        {{"--nodata", "cut"}, {"-1-1", "-1-2", "-2-1", "-2-2"}},
        {{"--cut-below", "0.5"}, {"-1-2", "-2-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut.front());
        // The folder is named after the option without its dashes, such as cut-below. With a
        // folder for each case, the listing below holds that case's pieces alone.
        const fs::path out = dir / c.cut.front().substr(2);
        fs::create_directory(out);
        std::vector<std::string> arguments = {
            step, (out / "isle.stl").string(), "--divisions", "full", "--tiles", "2x2"};
        arguments.insert(arguments.end(), c.cut.begin(), c.cut.end());
        const cli_test::ConverterRun run = Convert(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string names;
        std::vector<std::string> expected;
        for (const std::string& piece : c.pieces) {
            expected.push_back("isle" + piece + ".stl");
            names += (out / expected.back()).string() + "\n";
        }
        // A piece that is not written must not be named either.
        EXPECT_EQ(run.out, names);
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(out))
            entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        // The listing shows that no file was made for an empty piece.
        EXPECT_EQ(entries, expected);
    }
}

}  // namespace

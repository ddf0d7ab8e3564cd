// The converter's full resolution and simplification, read back from its
// Wavefront files: every point of the dense grid within the bound of the
// simplified surface, and the limits and notices around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the converter on generated bitmaps and measures the meshes it writes. ReadObj turns a
// Wavefront file into points and faces, and SurfaceAt gives the height of a simplified mesh over a
// point of the dense one. The dense mesh is the reference, so it is converted and counted before a
// simplified one is held against it. The fixture gives each test its own folder and picture and
// removes them afterwards; the other tests look at the triangle budget and at the largest grid
// allowed without simplification.
struct ObjFile {
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<int>> faces;  // point numbers from 0
};

ObjFile ReadObj(const fs::path& path) {
    ObjFile obj;
    std::istringstream text(cli_test::ReadFile(path));
    std::string line;
    // Lines of other kinds are passed over. A carriage return left by getline is white space to
    // the word stream, so it neither spoils a number nor adds a corner.
    while (std::getline(text, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            std::array<double, 3> p{};
            words >> p[0] >> p[1] >> p[2];
            obj.points.push_back(p);
        } else if (kind == "f") {
            std::vector<int> face;
            std::string corner;
            // atoi stops at the first slash, so a corner written 12/12/12 gives point 11.
            while (words >> corner)
                face.push_back(std::atoi(corner.c_str()) - 1);
            obj.faces.push_back(face);
        }
    }
    return obj;
}

// The simplified surface's height over (x, z), from the triangle that holds
// it; NAN when none does.
double SurfaceAt(const ObjFile& obj, double x, double z) {
    // Only the first three corners are used, so the faces must be triangles. The first one that
    // holds the point decides; on a shared edge its neighbour would give the same height but for
    // rounding.
    for (const std::vector<int>& face : obj.faces) {
        const auto& a = obj.points[face[0]];
        const auto& b = obj.points[face[1]];
        const auto& c = obj.points[face[2]];
        // Twice the signed area in plan. Dividing by it makes the weights positive inside for
        // either winding: with a (0, 0), b (2, 0) and c (0, 2) it is 4, and the point (0.5, 0.5)
        // gets the weights 0.5, 0.25 and 0.25. A triangle of no area yields infinities or NaN,
        // which fail the test below.
        const double whole = (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]);
        const double wa = ((b[0] - x) * (c[2] - z) - (b[2] - z) * (c[0] - x)) / whole;
        const double wb = ((c[0] - x) * (a[2] - z) - (c[2] - z) * (a[0] - x)) / whole;
        const double wc = 1.0 - wa - wb;
        // The slack lets a point on an edge count as inside although rounding puts its weight just
        // below 0; without it such a point could fall between two triangles.
        constexpr double kEdge = -1e-7;
        if (wa >= kEdge && wb >= kEdge && wc >= kEdge) return wa * a[1] + wb * b[1] + wc * c[1];
    }
    return NAN;
}

class ConvertSimplify : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-simplify-XXXXXX";
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hills.bmp").string();
        // Waves and a grain, so that every part of the picture needs points.
        test_support::WriteBmp(picture, 61, 47, [](int x, int y) {
            // The level stays between 37.5 and 219.5, so the cast to a byte below never overflows.
            const double level =
                127.5 + 90.0 * std::sin(x * 0.21) * std::cos(y * 0.17) + ((x * 7 + y * 13) % 3);
            return test_support::Grey(static_cast<std::uint8_t>(level));
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        cli_test::ConverterLimits limits;
        limits.cLocale = true;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
    std::string picture;
};

TEST_F(ConvertSimplify, EveryGridPointLiesWithinTheBoundOfTheSimplifiedSurface) {
    const fs::path dense = dir / "dense.obj";
    ASSERT_EQ(Convert({picture, dense.string(), "--divisions", "full", "--height", "20"}).status,
              0);
    const ObjFile grid = ReadObj(dense);
    // One cell per pixel.
    ASSERT_EQ(grid.points.size(), 61u * 47u);
    // Two triangles for each of the 60 x 46 cells, 5520 in all.
    ASSERT_EQ(grid.faces.size(), 2u * 60u * 46u);
    // Exact comparison works because equal decimals in the two files are read as equal doubles.
    std::set<std::tuple<double, double, double>> gridPoints;
    for (const auto& p : grid.points)
        gridPoints.insert({p[0], p[1], p[2]});
    for (const double bound : {0.01, 0.05}) {
        SCOPED_TRACE(bound);
        const fs::path simple = dir / "simple.obj";
        const auto run = Convert({picture, simple.string(), "--divisions", "full", "--height", "20",
                                  "--simplify", std::to_string(bound)});
        ASSERT_EQ(run.status, 0) << run.err;
        const ObjFile obj = ReadObj(simple);
        EXPECT_LT(obj.faces.size(), grid.faces.size() / 2);
        for (const auto& p : obj.points) {
            EXPECT_TRUE(gridPoints.count({p[0], p[1], p[2]})) << "a point off the grid";
        }
        double largest = 0.0;
        for (const auto& p : grid.points) {
            const double height = SurfaceAt(obj, p[0], p[2]);
            // This has to end the test: std::max would keep the old largest when given a NaN, and
            // a hole in the surface would go unnoticed.
            ASSERT_FALSE(std::isnan(height)) << "(" << p[0] << ", " << p[2] << ") not covered";
            largest = std::max(largest, std::fabs(height - p[1]));
        }
        // The file's six decimals round each point by 5e-7.
        EXPECT_LE(largest, bound * 20.0 + 1e-5);
        // The error must also use a fair part of what is allowed: for 0.05 of the height of 20 the
        // limit is 1 and the largest error has to exceed 0.25.
        EXPECT_GT(largest, bound * 20.0 / 4) << "hardly simplified at all";
    }
}

TEST_F(ConvertSimplify, TriangleBudgetAndQuadsNotice) {
    const fs::path out = dir / "budget.obj";
    const auto run =
        Convert({picture, out.string(), "--divisions", "60x46", "--triangles", "101", "--quads"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Asking for quads as well is no error: the run succeeds and only says that they do not apply.
    EXPECT_NE(run.err.find("les rectangles ne s'appliquent pas à un maillage simplifié"),
              std::string::npos)
        << run.err;
    const ObjFile obj = ReadObj(out);
    EXPECT_LE(obj.faces.size(), 101u);
    // The budget has to be used up but for one triangle, so a far coarser mesh fails too.
    EXPECT_GE(obj.faces.size(), 100u);
    for (const auto& face : obj.faces)
        EXPECT_EQ(face.size(), 3u);
}

TEST_F(ConvertSimplify, FullResolutionBeyondTheDenseLimitNeedsSimplification) {
    const std::string wide = (dir / "wide.bmp").string();
    // 4200 x 2 pixels make 4199 x 1 cells, just over the 4096 allowed on an axis, while the
    // picture itself stays small.
    test_support::WriteBmp(wide, 4200, 2, [](int x, int) {
        return test_support::Grey(static_cast<std::uint8_t>(x % 256));
    });
    const auto dense = Convert({wide, (dir / "dense.stl").string(), "--divisions", "full"});
    EXPECT_EQ(dense.status, 1);
    EXPECT_NE(dense.err.find("4199 x 1 divisions refusé : sans simplification chaque axe va de 0 "
                             "à 4096"),
              std::string::npos)
        << dense.err;
    EXPECT_FALSE(fs::exists(dir / "dense.stl"));
    // The same picture at the same resolution is accepted once a bound is given.
    const auto simple = Convert(
        {wide, (dir / "simple.stl").string(), "--divisions", "full", "--simplify", "0.001"});
    EXPECT_EQ(simple.status, 0) << simple.err;
    EXPECT_TRUE(fs::exists(dir / "simple.stl"));
}

}  // namespace

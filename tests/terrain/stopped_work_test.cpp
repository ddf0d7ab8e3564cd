// The core's long work under a WorkProgress: each phase told from 0 up to 1,
// a stop met within a chunk of the work, and what a stopped piece leaves.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/vertex_normals.h"
#include "tests/terrain/pixel_tables.h"

namespace {

// One call of the progress callback, kept word for word so that the tests can check the order, the
// phase and the number of reports.
struct Told {
    std::string phase;
    double fraction;
};

// Records what it is told; asks for a stop once it has been told stopAt
// times (0: never).
struct RecordedProgress {
    // The callback captures this, so a recorder must stay where it was built: a copy's progress
    // would still write into the first object. The progress member is declared last, so told and
    // stopFraction are already constructed when the callback can first run.
    explicit RecordedProgress(std::size_t stopAt = 0)
        : stopAt(stopAt), progress([this](const std::string& phase, double fraction) {
              told.push_back({phase, fraction});
              // Tested after the push, so the size is at least 1 here and a stopAt of 0 never
              // matches. Equality rather than "at least" asks for the stop once, even if more
              // reports follow.
              if (told.size() == this->stopAt) {
                  // Read before the stop is asked for, as the value later progress is compared
                  // with.
                  stopFraction = progress.Fraction();
                  progress.RequestStop();
              }
          }) {}
    std::size_t stopAt;
    std::vector<Told> told;
    // Outside 0 to 1, so it cannot pass for a real fraction when no stop was asked for.
    double stopFraction = -1.0;
    WorkProgress progress;
};

// Rough ground, so that a simplification has many points to add.
std::vector<std::uint32_t> RoughColours(int width, int height) {
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double wave = 0.5 + 0.3 * std::sin(x * 0.11) * std::cos(y * 0.07);
            // The unsigned factors make the hash unsigned, so a large product wraps instead of
            // overflowing. The remainder is 0 to 60 and the grain therefore -30 to 30. Pixel (1,
            // 0): 7919 % 61 is 50, the grain 20, the wave part 407, so the sum is 427.
            const int grain = static_cast<int>((x * 7919u + y * 104729u) % 61u) - 30;
            colours[static_cast<std::size_t>(y) * width + x] =
                GreyOfSum(std::clamp(static_cast<int>(wave * 765) + grain, 0, 765));
        }
    }
    return colours;
}

// The members are public because the lambdas in Phases reach them through a StoppedWorkTest
// reference, which protected access would refuse even from the derived fixture.
class StoppedWorkTest : public ::testing::Test {
public:
    // One more than the 128 divisions used for the simplifications, so that each grid point falls
    // on a pixel of its own.
    static constexpr int kSide = 129;
    void SetUp() override {
        // Each step feeds the next: pixels, then the map, then the two meshes made from it. A
        // failed ASSERT here ends the set-up, and the test body is then not run.
        pixels = PixelBuffer(kSide, kSide, RoughColours(kSide, kSide));
        ASSERT_EQ(ComputeBrightnessMap(pixels.data(), kSide, kSide, map), WorkResult::Done);
        ASSERT_EQ(BuildTerrainMesh(map, 64, 64, 10.0, dense), WorkResult::Done);
        ASSERT_EQ(SimplifyTerrainMesh(map, 128, 128, 10.0, {}, {0.01, 0}, simplified),
                  WorkResult::Done);
    }
    std::vector<std::uint8_t> pixels;
    BrightnessMap map;
    TerrainMesh dense, simplified;
};

// Every phase of a build, alone; each returns Done.
struct Phase {
    // The name only labels a failure; told is the exact phase text the progress must report. Two
    // entries may share one text, as the two kinds of normals do.
    const char* name;
    const char* told;
    // The fixture is passed in rather than captured, so the table holds no reference to it.
    std::function<bool(StoppedWorkTest&, WorkProgress*)> run;
};

class PhaseTest : public StoppedWorkTest {
protected:
    std::vector<Phase> Phases() {
        return {
            {"map", "Carte des hauteurs",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 BrightnessMap made;
                 return ComputeBrightnessMap(t.pixels.data(), kSide, kSide, made, p) ==
                        WorkResult::Done;
             }},
            {"mesh", "Maillage",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 TerrainMesh mesh;
                 return BuildTerrainMesh(t.map, 100, 90, 10.0, mesh, p) == WorkResult::Done;
             }},
            {"simplification", "Simplification",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 TerrainMesh mesh;
                 return SimplifyTerrainMesh(t.map, 128, 128, 10.0, {}, {0.005, 3000}, mesh, nullptr,
                                            p) == WorkResult::Done;
             }},
            {"face normals", "Normales",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 HeapArray<FaceNormal> normals;
                 return ComputeFaceNormals(t.dense, normals, p) == WorkResult::Done;
             }},
            {"point normals", "Normales",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 // The function gets only a pointer, so the caller must size the array beforehand,
                 // with one normal for each point.
                 std::vector<FaceNormal> normals(t.simplified.pointCount);
                 return MeshVertexNormals(t.simplified, normals.data(), p);
             }},
            {"recipe", "Simplification",
             [](StoppedWorkTest& t, WorkProgress* p) {
                 TerrainRecipe recipe;
                 recipe.divisionsX = recipe.divisionsZ = 128;
                 recipe.maxError = 0.002;
                 // This entry builds over the fixture's dense mesh instead of a local one, so it
                 // has to stay after "face normals", which reads that mesh.
                 return BuildRecipeMesh(t.map, recipe, t.dense, p) == WorkResult::Done;
             }},
        };
    }
};

TEST_F(PhaseTest, EachPhaseIsToldFromNothingUpToWhole) {
    for (const Phase& phase : Phases()) {
        SCOPED_TRACE(phase.name);
        RecordedProgress recorded;
        ASSERT_TRUE(phase.run(*this, &recorded.progress));
        // Two reports are the least that can hold both the 0 at the start and the 1 at the end.
        ASSERT_GE(recorded.told.size(), 2u);
        EXPECT_EQ(recorded.told.front().fraction, 0.0);
        EXPECT_EQ(recorded.told.back().fraction, 1.0);
        for (std::size_t i = 0; i < recorded.told.size(); ++i) {
            EXPECT_EQ(recorded.told[i].phase, phase.told) << i;
            // Fractions may repeat but not fall; the first report has no predecessor to compare
            // with.
            if (i > 0) {
                EXPECT_GE(recorded.told[i].fraction, recorded.told[i - 1].fraction) << i;
            }
        }
    }
}

TEST_F(StoppedWorkTest, AStoppedBuildLeavesThePreviousTerrain) {
    TerrainRecipe denseRecipe;
    denseRecipe.divisionsX = denseRecipe.divisionsZ = 100;
    TerrainRecipe simplifiedRecipe = denseRecipe;
    simplifiedRecipe.maxError = 0.002;
    const struct {
        const char* name;
        const TerrainRecipe& recipe;
        // A count of 2 is the first report after the opening 0, when work has begun but nothing
        // can be complete.
        std::size_t stopAt;  // 0: stopped before it begins
    } cases[] = {
        {"dense, before", denseRecipe, 0},
        {"dense, at its first advance", denseRecipe, 2},
        {"simplified, before", simplifiedRecipe, 0},
        {"simplified, at its first advance", simplifiedRecipe, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The address and the build number are kept, not a copy of the points: the old arrays must
        // be the very same ones, not equal ones made again. The mesh is shared by all the cases,
        // so each one starts from what the stopped build before it left.
        const TerrainPoint* points = dense.points.data();
        const std::uint64_t build = dense.build;
        const std::int32_t pointCount = dense.pointCount, faceCount = dense.faceCount;
        RecordedProgress recorded(c.stopAt);
        // For the recorder 0 means never, so the stop before the beginning has to be asked for by
        // hand.
        if (c.stopAt == 0) recorded.progress.RequestStop();
        EXPECT_EQ(BuildRecipeMesh(map, c.recipe, dense, &recorded.progress), WorkResult::Stopped);
        EXPECT_EQ(dense.points.data(), points);
        EXPECT_EQ(dense.build, build);
        EXPECT_EQ(dense.pointCount, pointCount);
        EXPECT_EQ(dense.faceCount, faceCount);
        EXPECT_FALSE(IsSimplified(dense));
    }
}

TEST_F(StoppedWorkTest, StoppedPiecesLeaveNothingMade) {
    // One progress serves every call below, so the request must stay in force from one piece of
    // work to the next.
    WorkProgress stopped;
    stopped.RequestStop();
    BrightnessMap made;
    EXPECT_EQ(ComputeBrightnessMap(pixels.data(), kSide, kSide, made, &stopped),
              WorkResult::Stopped);
    EXPECT_TRUE(made.values.empty());
    TerrainMesh mesh;
    EXPECT_EQ(BuildTerrainMesh(map, 20, 20, 10.0, mesh, &stopped), WorkResult::Stopped);
    EXPECT_TRUE(mesh.points.empty());
    EXPECT_TRUE(mesh.faces.empty());
    EXPECT_EQ(SimplifyTerrainMesh(map, 40, 40, 10.0, {}, {0.01, 0}, mesh, nullptr, &stopped),
              WorkResult::Stopped);
    EXPECT_TRUE(mesh.points.empty());
    EXPECT_TRUE(mesh.gridIndex.empty());
    HeapArray<FaceNormal> normals;
    EXPECT_EQ(ComputeFaceNormals(dense, normals, &stopped), WorkResult::Stopped);
    EXPECT_TRUE(normals.empty());
}

// On one thread nothing runs beside the work: once the stop is asked for,
// the fraction done must not grow, wherever in the simplification it comes
// (the copy of the grid, the first insertions, the last ones).
TEST_F(StoppedWorkTest, AStoppedSimplificationEndsWithinTheChunkItWasAskedIn) {
    // The limit lasts as long as this object, so it needs a name: a temporary would lift it at
    // once.
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    const auto simplify = [this](WorkProgress& progress) {
        TerrainMesh mesh;
        const WorkResult result =
            SimplifyTerrainMesh(map, 128, 128, 10.0, {}, {0.0, 6000}, mesh, nullptr, &progress);
        // Ties the two outcomes together: points exist exactly when the result is Done, and a
        // stopped run leaves none.
        EXPECT_EQ(mesh.points.empty(), result != WorkResult::Done);
        return result;
    };
    // An unstopped run gives the number of reports, from which the stops below are placed.
    RecordedProgress whole;
    ASSERT_EQ(simplify(whole.progress), WorkResult::Done);
    const std::size_t reports = whole.told.size();
    ASSERT_GT(reports, 20u) << "the insertions are told as they go";
    // With 21 reports the stops come at the 2nd, the 10th and the 19th. The check above also keeps
    // the unsigned reports - 2 from wrapping, and stopping two short of the end leaves the final 1
    // untold.
    for (const std::size_t stopAt : {std::size_t{2}, reports / 2, reports - 2}) {
        SCOPED_TRACE(stopAt);
        RecordedProgress recorded(stopAt);
        EXPECT_EQ(simplify(recorded.progress), WorkResult::Stopped);
        // No report may follow the one that asked for the stop. The next check also catches a
        // fraction that grew without being told.
        EXPECT_EQ(recorded.told.size(), stopAt);
        EXPECT_EQ(recorded.progress.Fraction(), recorded.stopFraction);
        EXPECT_LT(recorded.progress.Fraction(), 1.0);
    }
}

}  // namespace

// The levels shaped before meshing: inverted and lifted to water exactly,
// smoothed without letting holes or the map's edge pull the levels, on a
// copy that the build meshes.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "terrain/level_shaping.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

// A map of width x height levels, rows from the top; holes where mask is 1.
BrightnessMap Map(int width, int height, const std::vector<double>& levels,
                  const std::vector<std::uint8_t>& mask = {}) {
    BrightnessMap map;
    map.width = width;
    map.height = height;
    EXPECT_TRUE(map.values.Assign(levels.data(), levels.size()));
    if (!mask.empty()) EXPECT_TRUE(map.holes.Assign(mask.data(), mask.size()));
    return map;
}

std::vector<double> Levels(const BrightnessMap& map) {
    return std::vector<double>(map.values.begin(), map.values.end());
}

TerrainRecipe Shaping(bool invert, double water, double smoothing = 0.0) {
    TerrainRecipe recipe;
    recipe.invert = invert;
    recipe.waterLevel = water;
    recipe.smoothing = smoothing;
    return recipe;
}

TEST(LevelShaping, InvertThenWaterExactlyAndHolesUntouched) {
    // The 1 of the mask is a hole at the lowest level: neither inverted to
    // a peak nor flooded.
    const BrightnessMap map = Map(3, 2, {0.0, 0.25, 0.5, 0.75, 1.0, 0.0}, {0, 0, 0, 0, 0, 1});
    struct Case {
        const char* name;
        TerrainRecipe recipe;
        std::vector<double> levels;
    } const cases[] = {
        {"invert", Shaping(true, 0.0), {1.0, 0.75, 0.5, 0.25, 0.0, 0.0}},
        {"water", Shaping(false, 0.5), {0.5, 0.5, 0.5, 0.75, 1.0, 0.0}},
        {"invert, then water", Shaping(true, 0.5), {1.0, 0.75, 0.5, 0.5, 0.5, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShapesLevels(c.recipe));
        BrightnessMap shaped;
        ASSERT_EQ(ShapeLevels(map, c.recipe, shaped), WorkResult::Done);
        EXPECT_EQ(Levels(shaped), c.levels);
        ASSERT_EQ(shaped.holes.size(), 6u);
        EXPECT_EQ(shaped.holes[5], 1);
        EXPECT_EQ(Levels(map), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0, 0.0}));
    }
    EXPECT_FALSE(ShapesLevels(Shaping(false, 0.0)));
}

// A map of one level, holes at 0 among it: normalised, the smoothing leaves
// every level that is no hole where it was, the edges included.
TEST(LevelShaping, SmoothingKeepsAConstantMapConstantBesideHoles) {
    const int width = 37, height = 23;
    const std::vector<double> constant(width * height, 0.625);
    std::vector<double> holed = constant;
    std::vector<std::uint8_t> mask(constant.size(), 0);
    for (int i = 0; i < width * height; i += 7) {
        mask[i] = 1;
        holed[i] = 0.0;
    }
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes ? "with holes" : "without holes");
        const BrightnessMap map = Map(width, height, holes ? holed : constant,
                                      holes ? mask : std::vector<std::uint8_t>{});
        BrightnessMap shaped;
        ASSERT_EQ(ShapeLevels(map, Shaping(false, 0.0, 4.0), shaped), WorkResult::Done);
        for (int i = 0; i < width * height; ++i) {
            if (holes && mask[i]) {
                EXPECT_EQ(shaped.values[i], 0.0) << i;
                EXPECT_EQ(shaped.holes[i], 1) << i;
            } else {
                EXPECT_NEAR(shaped.values[i], 0.625, 1e-12) << i;
            }
        }
    }
}

// A slow 8-bit ramp climbs in steps of 1/255 every 6 pixels: smoothed, its
// largest step between neighbours falls to a fraction of one level, the
// ramp keeps its course, and as many threads give the same levels as one.
TEST(LevelShaping, SmoothingTakesTheStepsOutOf8BitTerraces) {
    const int width = 240, height = 40;
    std::vector<double> levels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            levels.push_back(std::floor((x + y) / 6.0) / 255.0);
    const BrightnessMap map = Map(width, height, levels);
    const auto largestStep = [&](const BrightnessMap& m) {
        double step = 0.0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x + 1 < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                step = std::max(step, std::fabs(m.values[i + 1] - m.values[i]));
                if (y + 1 < height)
                    step = std::max(step, std::fabs(m.values[i + width] - m.values[i]));
            }
        }
        return step;
    };
    ASSERT_NEAR(largestStep(map), 1.0 / 255.0, 1e-12);
    BrightnessMap shaped;
    ASSERT_EQ(ShapeLevels(map, Shaping(false, 0.0, 3.0), shaped), WorkResult::Done);
    EXPECT_LT(largestStep(shaped), 0.3 / 255.0);
    // Away from the edges, the smoothed ramp stays within half a level.
    for (int y = 10; y < height - 10; ++y)
        for (int x = 10; x < width - 10; ++x)
            EXPECT_NEAR(shaped.values[y * width + x], (x + y - 2.5) / 6.0 / 255.0, 0.5 / 255.0);

    BrightnessMap alone;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        ASSERT_EQ(ShapeLevels(map, Shaping(false, 0.0, 3.0), alone), WorkResult::Done);
    }
    EXPECT_EQ(Levels(alone), Levels(shaped));
}

// The build meshes the shaped copy and leaves the map as it was read.
TEST(LevelShaping, TheBuildMeshesTheShapedLevels) {
    const BrightnessMap map = Map(2, 2, {0.0, 0.2, 0.6, 1.0});
    TerrainRecipe recipe = Shaping(true, 0.3);
    recipe.divisionsX = recipe.divisionsZ = 1;
    recipe.maxHeight = 10.0;
    TerrainMesh mesh;
    ASSERT_EQ(BuildRecipeMesh(map, recipe, mesh), WorkResult::Done);
    std::vector<float> heights;
    for (std::int32_t i = 0; i < mesh.pointCount; ++i)
        heights.push_back(mesh.points[i].y);
    // Points go down the columns: (0, 0), (0, 1), (1, 0), (1, 1).
    EXPECT_EQ(heights, (std::vector<float>{10.0f, 4.0f, 8.0f, 3.0f}));
    EXPECT_EQ(Levels(map), (std::vector<double>{0.0, 0.2, 0.6, 1.0}));
}

TEST(LevelShaping, AStopLeavesNoCopy) {
    const BrightnessMap map = Map(64, 64, std::vector<double>(64 * 64, 0.5));
    for (const double smoothing : {0.0, 2.0}) {
        WorkProgress progress;
        progress.RequestStop();
        BrightnessMap shaped;
        EXPECT_EQ(ShapeLevels(map, Shaping(true, 0.0, smoothing), shaped, &progress),
                  WorkResult::Stopped);
        EXPECT_TRUE(shaped.values.empty());
    }
}

}  // namespace

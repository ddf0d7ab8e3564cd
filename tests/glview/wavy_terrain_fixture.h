// The view at 320 x 240 over a wavy terrain of 40 x 40 cells (3200
// triangles), built from a map the test may change and build again.
#pragma once

#include <cmath>
#include <cstddef>

#include "terrain/brightness_map.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "tests/glview/gl_view_fixture.h"

class WavyTerrainTest : public GlViewTest {
protected:
    static constexpr int kWidth = 320, kHeight = 240;
    static constexpr int kDivisions = 40;

    void SetUp() override {
        GlViewTest::SetUp();
        ASSERT_TRUE(CreateGlView(*parent, {0, 0, kWidth, kHeight}, document, viewState));
        map.width = map.height = kDivisions + 1;
        ASSERT_TRUE(map.values.Allocate(static_cast<std::size_t>(map.width) * map.height));
        for (int row = 0; row < map.height; ++row)
            for (int column = 0; column < map.width; ++column)
                map.values[column + map.width * row] =
                    0.5 + 0.4 * std::sin(column * 0.4) * std::cos(row * 0.3);
        recipe.divisionsX = recipe.divisionsZ = kDivisions;
        recipe.maxHeight = 20.0;
        document.settings.divisionsX = document.settings.divisionsZ = kDivisions;
        Rebuild();
    }
    void TearDown() override {
        FreeTerrainMesh(document.mesh);
        GlViewTest::TearDown();
    }
    // The terrain built again from the map, under a new build.
    void Rebuild() {
        FreeTerrainMesh(document.mesh);
        ASSERT_EQ(BuildRecipeMesh(map, recipe, document.mesh), WorkResult::Done);
        document.terrainLoaded = 1;
    }

    BrightnessMap map;
    TerrainRecipe recipe;
};

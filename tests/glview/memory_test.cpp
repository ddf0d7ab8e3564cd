// A lit terrain whose face normals do not fit in memory: the view shows the
// base square alone, as for arrays that do not fit, and the document stays
// whole.
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <fstream>

#include "terrain/terrain_mesh.h"
#include "tests/glview/gl_view_fixture.h"
#include "tests/support/memory_limit.h"
#include "tests/support/sanitizers.h"

namespace {

using test_support::LimitMemory;

// Pixels of the shown frame, besides black, and of them the terrain's green.
struct Shown {
    int lit = 0, green = 0;
};
Shown Count(const platform::Window& view) {
    Shown shown;
    for (int y = 0; y < view.shownHeight; ++y) {
        for (int x = 0; x < view.shownWidth; ++x) {
            const platform::Colour c = doubles::ShownPixel(view, x, y);
            if (c.red > 8 || c.green > 8 || c.blue > 8) ++shown.lit;
            if (c.green > 100 && c.red < 60 && c.blue < 60) ++shown.green;
        }
    }
    return shown;
}

}  // namespace

TEST_F(GlViewTest, ALitTerrainWhoseNormalsDoNotFitShowsTheBaseSquareAlone) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers' own mappings do not bear an address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 160, 120}, document, viewState));
    // 2048 x 1024 cells of level ground: 4M faces, 48 MB of normals.
    BrightnessMap map;
    map.width = 2049;
    map.height = 1025;
    ASSERT_TRUE(map.values.Allocate(std::size_t(map.width) * map.height));
    std::fill(map.values.begin(), map.values.end(), 0.0);
    ASSERT_EQ(BuildTerrainMesh(map, 2048, 1024, 10.0, document.mesh), WorkResult::Done);
    map.values.Reset();
    document.terrainLoaded = 1;
    document.settings.divisionsX = 2048;
    document.settings.divisionsZ = 1024;
    viewState.shaded = true;
    ApplyShadingMode(true);
    EXPECT_EXIT(
        {
            LimitMemory(20);
            platform::Repaint(*glView);
            doubles::DispatchPaints();
            const Shown shown = Count(*glView);
            const bool ok = !HoldsFaceNormals() && document.terrainLoaded == 1 &&
                            document.mesh.points != nullptr && shown.green == 0 && shown.lit > 50;
            std::fprintf(stderr, "normals %d, lit %d, green %d\n", HoldsFaceNormals(), shown.lit,
                         shown.green);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    FreeTerrainMesh(document.mesh);
}

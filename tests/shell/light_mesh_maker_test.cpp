// The light mesh of a big terrain, made on a thread of its own and handed to
// the view on the loop's thread; none once the document is emptied.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "resources/menu_resource.h"
#include "shell/light_mesh_maker.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/light_mesh.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "tests/doubles/doubles.h"
#include "view/gl_view.h"

namespace {

class LightMeshMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::Reset();
        static constexpr MenuResource kNoMenu{0, nullptr, 0};
        parent = platform::CreateFrame("Kelvarion", 640, 480, kNoMenu, nullptr);
        ASSERT_NE(parent, nullptr);
        platform::ShowWindow(*parent, true);
        ASSERT_TRUE(CreateGlView(*parent, {0, 0, 160, 120}, document, view));
    }
    void TearDown() override {
        StopLightMesh();
        EmptyDocument(document);
        DestroyGlView();
        doubles::Reset();
    }
    // A terrain of 400 x 400 cells, more than the view turns fluidly.
    void Build() {
        BrightnessMap& map = document.picture.brightness;
        map.width = map.height = 401;
        ASSERT_TRUE(map.values.Allocate(401 * 401));
        for (int i = 0; i < 401 * 401; ++i)
            map.values[i] = 0.5 + 0.4 * std::sin(i % 401 * 0.05) * std::cos(i / 401 * 0.07);
        document.picture.pixelWidth = document.picture.pixelHeight = 401;
        document.settings.divisionsX = document.settings.divisionsZ = 400;
        ASSERT_EQ(BuildRecipeMesh(map, DocumentRecipe(document), document.mesh), WorkResult::Done);
        ASSERT_TRUE(NeedsLightMesh(document.mesh));
        document.terrainLoaded = 1;
    }
    // Runs the loop's tasks until the view holds a light mesh, for a while.
    bool LightMeshArrives() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!HoldsLightMesh() && std::chrono::steady_clock::now() < until) {
            platform::RunLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return HoldsLightMesh();
    }

    platform::Window* parent = nullptr;
    TerrainDocument document;
    ViewState view;
};

}  // namespace

TEST_F(LightMeshMakerTest, ABigTerrainsLightMeshReachesTheViewOnTheLoopsThread) {
    Build();
    StartLightMesh(document);
    EXPECT_FALSE(HoldsLightMesh()) << "not before the loop runs";
    EXPECT_TRUE(LightMeshArrives());
    // Made again for the next build, the last one dropped with its terrain.
    FreeTerrainMesh(document.mesh);
    ASSERT_EQ(BuildRecipeMesh(document.picture.brightness, DocumentRecipe(document), document.mesh),
              WorkResult::Done);
    StartLightMesh(document);
    EXPECT_TRUE(LightMeshArrives());
}

TEST_F(LightMeshMakerTest, NoneReachesTheViewOnceTheDocumentIsEmptied) {
    Build();
    StartLightMesh(document);
    // As the shell does: the maker reads the map until it is stopped.
    StopLightMesh();
    EmptyDocument(document);
    for (int i = 0; i < 20; ++i) {
        platform::RunLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(HoldsLightMesh());
}

TEST_F(LightMeshMakerTest, ASmallTerrainNeedsNone) {
    document.picture.brightness.width = document.picture.brightness.height = 11;
    ASSERT_TRUE(document.picture.brightness.values.Allocate(121));
    for (double& value : document.picture.brightness.values)
        value = 0.5;
    document.picture.pixelWidth = document.picture.pixelHeight = 11;
    ASSERT_EQ(BuildRecipeMesh(document.picture.brightness, DocumentRecipe(document), document.mesh),
              WorkResult::Done);
    document.terrainLoaded = 1;
    StartLightMesh(document);
    platform::RunLoop();
    EXPECT_FALSE(HoldsLightMesh());
}

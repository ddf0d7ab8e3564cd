// What the arrays add to the frame: large lit terrains streamed a slice at a
// time, and the picture draped over the lit terrain.
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "scene_fixture.h"
#include "view/terrain_texture.h"

namespace {

float Wave(float x, float z) { return 8.0f + 6.0f * static_cast<float>(x * z) / 2500.0f; }
float Flat(float, float) { return 0.0f; }

}  // namespace

TEST_F(SceneTest, StreamedTerrainsShowWhatKeptArraysShow) {
    // 200 x 100 cells: 40000 triangles, more than one slice.
    const BuiltTerrain terrain(200, 100, Wave);
    style.shaded = true;
    ApplyShadingMode(true);
    for (bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        style.quads = quads;
        const SceneArrays kept =
            BuildTerrainArrays(terrain.mesh, terrain.normals.data(), 200, 100, LookOf(style));
        const SceneArrays streamed =
            BuildTerrainArrays(terrain.mesh, terrain.normals.data(), 200, 100, LookOf(style), 0);
        ASSERT_FALSE(kept.streamed);
        ASSERT_TRUE(streamed.streamed);
        EXPECT_TRUE(streamed.corners.empty()) << "nothing kept";
        // Twice, so that the base square is lit by the normal the terrain
        // leaves, as it is under the streamed frame.
        DrawTerrainFrame(terrain.mesh, terrain.normals.data(), kept, style);
        DrawTerrainFrame(terrain.mesh, terrain.normals.data(), kept, style);
        glFinish();
        const std::vector<std::uint8_t> keptFrame = view->buffer();
        DrawTerrainFrame(terrain.mesh, terrain.normals.data(), streamed, style);
        glFinish();
        const PictureDifference d = ComparePictures(view->buffer(), keptFrame, 0);
        EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest;
    }
}

TEST_F(SceneTest, SimplifiedTerrainIsDrawnAsTrianglesWhateverTheQuadMode) {
    const BuiltTerrain terrain(24, 16, Wave, 0.01);
    ASSERT_LT(terrain.mesh.faceCount, 2 * 24 * 16);
    struct Case {
        const char* name;
        bool shaded;
        std::size_t kept;
    };
    for (const Case& c : {Case{"wireframe", false, kMaxKeptBytes}, Case{"lit", true, kMaxKeptBytes},
                          Case{"streamed", true, 0}}) {
        SCOPED_TRACE(c.name);
        style.shaded = c.shaded;
        ApplyShadingMode(c.shaded);
        std::vector<std::uint8_t> frames[2];
        for (bool quads : {false, true}) {
            style.quads = quads;
            const SceneArrays arrays = BuildTerrainArrays(terrain.mesh, terrain.normals.data(), 24,
                                                          16, LookOf(style), c.kept);
            EXPECT_FALSE(arrays.quads);
            EXPECT_EQ(arrays.cornerCount, 3 * terrain.mesh.faceCount);
            DrawTerrainFrame(terrain.mesh, terrain.normals.data(), arrays, style);
            DrawTerrainFrame(terrain.mesh, terrain.normals.data(), arrays, style);
            glFinish();
            frames[quads] = view->buffer();
        }
        EXPECT_EQ(frames[0], frames[1]);
    }
}

TEST_F(SceneTest, PictureLiesOverTheLitTerrainItsTopLeftAtMinusFiftyMinusFifty) {
    // Quarters: red top left, blue top right, white bottom left, black bottom right.
    const int w = 8, h = 8;
    std::vector<std::uint8_t> picture(w * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &picture[(y * w + x) * 4];
            const bool right = x >= w / 2, bottom = y >= h / 2;
            p[0] = !right || bottom ? (right ? 0 : 255) : 0;
            p[1] = bottom && !right ? 255 : 0;
            p[2] = (right && !bottom) || (bottom && !right) ? 255 : 0;
        }
    ASSERT_NE(MakeTerrainTexture(picture.data(), w, h), 0u);
    // The simplified one keeps the grid's four corners, points 0 to 3 of its
    // own: the picture is laid by their places in the grid.
    const BuiltTerrain dense(4, 4, Flat);
    const BuiltTerrain simplified(4, 4, Flat, 0.01);
    ASSERT_EQ(simplified.mesh.pointCount, 4);
    style.shaded = true;
    ApplyShadingMode(true);
    for (auto [quads, terrain] :
         {std::pair{false, &dense}, {true, &dense}, {false, &simplified}, {true, &simplified}}) {
        const TerrainMesh& mesh = terrain->mesh;
        SCOPED_TRACE(testing::Message() << (quads ? "quads " : "triangles ") << mesh.pointCount);
        style.quads = quads;
        style.textured = true;
        const SceneArrays arrays =
            BuildTerrainArrays(mesh, terrain->normals.data(), 4, 4, LookOf(style));
        ASSERT_TRUE(arrays.texture);
        DrawTerrainFrame(mesh, terrain->normals.data(), arrays, style);
        glFinish();
        auto at = [&](float x, float z) { return view->PixelAt(view->Project(x, 0, z, 0)); };
        const Rgb topLeft = at(-25, -25), topRight = at(25, -25), bottomLeft = at(-25, 25),
                  bottomRight = at(25, 25);
        EXPECT_GT(topLeft.r, topLeft.g + 60);
        EXPECT_EQ(topLeft.g, topLeft.b);
        EXPECT_GT(topRight.b, topRight.g + 60);
        EXPECT_EQ(topRight.r, topRight.g);
        EXPECT_GT(bottomLeft.g, 60);
        EXPECT_EQ(bottomLeft.r, bottomLeft.g);
        EXPECT_EQ(bottomLeft.g, bottomLeft.b);
        EXPECT_LT(bottomRight.g, 10) << "black stays black";

        // Without the texture the same arrays' look is the green of before.
        style.textured = false;
        const SceneArrays plain =
            BuildTerrainArrays(mesh, terrain->normals.data(), 4, 4, LookOf(style));
        DrawTerrainFrame(mesh, terrain->normals.data(), plain, style);
        glFinish();
        EXPECT_GT(at(-25, -25).g, at(-25, -25).r + 40);
    }
}

TEST(FitTexture, ShrinksByHalvesToTheLargestSideAndAveragesWhatItCovers) {
    const struct {
        int width, height, maxSide;
        bool anySize;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {5, 3, 8, true, 5, 3},           // fits as it is
        {5, 3, 8, false, 4, 2},          // powers of two, down
        {1000, 10, 256, true, 250, 10},  // halved twice
        {1, 1, 1, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.maxSide);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4, 200);
        const TextureImage image =
            FitTexture(pixels.data(), c.width, c.height, c.maxSide, c.anySize);
        EXPECT_EQ(image.width, c.fittedWidth);
        EXPECT_EQ(image.height, c.fittedHeight);
        EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(image.width * image.height * 4, 200));
    }
    // Two columns, black and white, make one grey.
    const std::uint8_t stripes[] = {0, 0, 0, 255, 255, 255, 255, 255};
    const TextureImage grey = FitTexture(stripes, 2, 1, 1, true);
    EXPECT_EQ(grey.pixels, (std::vector<std::uint8_t>{128, 128, 128, 255}));
    EXPECT_TRUE(FitTexture(nullptr, 4, 4, 8, true).pixels.empty());
}

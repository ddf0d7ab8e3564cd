// A fresh off-screen view per test, with the fixed GL state set, and frames
// drawn in the fixture's style.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "built_terrain.h"
#include "offscreen_view.h"
#include "terrain/terrain_document.h"
#include "view/scene.h"

class SceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override { NewView(); }

    // Drops the context and starts another, so that nothing of the last
    // drawing (the current normal, say) carries over.
    void NewView() {
        view.reset();
        view = std::make_unique<OffscreenView>(kWidth, kHeight);
        ASSERT_TRUE(view->ok()) << "no off-screen GL context";
        ASSERT_TRUE(InitGlState());
    }

    // One frame in the fixture's style, its shading applied first, from
    // arrays made for it as the view makes them; normals: the mesh's face
    // normals, for the lit look. The divisions are taken as 0 x 0, which only
    // the texture uses.
    void Frame(const TerrainMesh& mesh, const FaceNormal* normals) {
        ApplyShadingMode(style.shaded);
        DrawTerrainFrame(mesh, normals, BuildTerrainArrays(mesh, normals, 0, 0, LookOf(style)),
                         style);
        glFinish();
    }
    void Frame(const BuiltTerrain& terrain) { Frame(terrain.mesh, terrain.normals.data()); }
    // The flat placeholder grid of divisionsX x divisionsZ cells.
    void FlatFrame(std::int32_t divisionsX, std::int32_t divisionsZ) {
        ApplyShadingMode(style.shaded);
        DrawGridFrame(BuildGridArrays(divisionsX, divisionsZ, LookOf(style)), style);
        glFinish();
    }

    SceneStyle style;
    std::unique_ptr<OffscreenView> view;
};

// A shown frame standing in for the main window, on fresh doubles, and the
// document the view paints from.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/menu_resource.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "tests/doubles/doubles.h"
#include "view/gl_view.h"
#include "view/scene.h"
#include "view/view_state.h"

class GlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::Reset();
        parent = platform::CreateFrame("Kelvarion", 640, 480, kNoMenu, nullptr);
        ASSERT_NE(parent, nullptr);
        platform::ShowWindow(*parent, true);
    }
    void TearDown() override {
        DestroyGlView();
        doubles::Reset();
    }

    // What the current context's back buffer holds, as a swap would show it.
    static std::vector<std::uint8_t> BackBuffer() {
        glFinish();
        return doubles::CurrentGlContext()->buffer;
    }

    // One frame drawn into the current context as the view draws it, from
    // arrays and, lit, face normals of the frame's own.
    static void DrawTerrainAsTheView(const TerrainMesh& mesh, const SceneStyle& style) {
        HeapArray<FaceNormal> normals;
        if (style.shaded) {
            EXPECT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
        }
        DrawTerrainFrame(mesh, normals.data(),
                         BuildTerrainArrays(mesh, normals.data(), 0, 0, LookOf(style)), style);
    }
    static void DrawGridAsTheView(std::int32_t divisionsX, std::int32_t divisionsZ,
                                  const SceneStyle& style) {
        DrawGridFrame(BuildGridArrays(divisionsX, divisionsZ, LookOf(style)), style);
    }

    static constexpr MenuResource kNoMenu{0, nullptr, 0};
    platform::Window* parent = nullptr;
    TerrainDocument document;
    ViewState viewState;
};

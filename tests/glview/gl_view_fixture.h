// A shown frame standing in for the main window, on fresh doubles, and the
// document the view paints from.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/menu_resource.h"
#include "terrain/terrain_document.h"
#include "tests/doubles/doubles.h"
#include "view/gl_view.h"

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

    static constexpr MenuResource kNoMenu{0, nullptr, 0};
    platform::Window* parent = nullptr;
    TerrainDocument document;
};

// A fresh off-screen view per test, with the fixed GL state set and the
// document at its initial values.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "offscreen_view.h"
#include "terrain/terrain_document.h"
#include "view/scene.h"

class SceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        document = TerrainDocument{};
        NewView();
    }
    void TearDown() override { TestMesh::Release(); }

    // Drops the context and starts another, so that nothing of the last
    // drawing (the current normal, say) carries over.
    void NewView() {
        view.reset();
        view = std::make_unique<OffscreenView>(kWidth, kHeight);
        ASSERT_TRUE(view->ok()) << "no off-screen GL context";
        ASSERT_EQ(InitGlState(), 1);
    }

    // One frame in the document's current modes.
    void Frame(void (*draw)()) {
        ApplyShadingMode();
        view->Render(draw);
    }

    std::unique_ptr<OffscreenView> view;
};

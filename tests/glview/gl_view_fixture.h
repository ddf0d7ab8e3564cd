// A parent window standing in for the main window, on a fresh fake.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake.h"
#include "terrain/terrain_document.h"
#include "view/gl_view.h"

extern platform::WindowHandle mainWindow;

class GlViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The calls of the log from the first of `from` on, as their kinds.
    static std::vector<platform::fake::Call> CallsFrom(platform::fake::Call from);
};

// The program run on the headless doubles, each test from a fresh document
// and a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "tests/doubles/doubles.h"
#include "tests/support/bmp_fixture.h"

struct PaneRects {
    // settings: the column below the preview, the scrolled settings and the
    // strip of "Mise à jour" under them.
    platform::Rect glView, preview, settings;
};

namespace platform {
bool operator==(const Rect& a, const Rect& b);
void PrintTo(const Rect& r, std::ostream* os);
}  // namespace platform

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program from its start; the actions run one by one in its loop, and
    // the window is closed when they are done. Returns the exit code.
    int Run(std::vector<std::function<void()>> actions = {});
    // Where the three panes lie now; a missing pane at {0, 0, 0, 0}.
    PaneRects Panes() const;
    bool PanelsOnScreen() const;

    // A BMP of width x height pixels in this test's folder.
    std::filesystem::path WriteBmp(const std::string& name, int width, int height,
                                   const test_support::PixelFunction& pixel);

    std::filesystem::path folder;
    // The program's window, fresh for each test.
    std::optional<Shell> program{std::in_place};
    Shell& shell = *program;
};

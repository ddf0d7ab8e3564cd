// The program started from WinMain on the recording fake, with what a test
// does in its message loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake.h"

struct PaneRects {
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

    // WinMain with SW_SHOWDEFAULT; the actions run one by one in its loop,
    // and the window is closed when they are done. Returns the exit code.
    static int RunProgram(std::vector<std::function<void()>> actions = {});
    // Where the three panes lie now.
    static PaneRects Panes();
    // The windows created, as their class names, controls left out.
    static std::vector<std::string> CreatedWindows();

    // A 24-bit BMP of width x height pixels in one colour, in this test's folder.
    std::filesystem::path WriteBmp(const std::string& name, int width, int height,
                                   std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::filesystem::path folder;
};

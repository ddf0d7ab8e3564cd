// Small pictures written by the tests themselves, and what the test doubles
// of the platform recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_system.h"

struct Colour {
    std::uint8_t red, green, blue, alpha = 255;
};

// Colour of pixel (x, y), counted from the top left.
using PixelFunction = std::function<Colour(int x, int y)>;

std::vector<std::uint8_t> MakeBmp(int width, int height, const PixelFunction& pixel);
// A 24-bit bitmap header claiming width x height, with a few bytes of pixels.
std::vector<std::uint8_t> MakeBmpHeaderOnly(int width, int height);
// PNG, JPEG or TIFF through GdkPixbuf's savers ("png", "jpeg", "tiff").
std::vector<std::uint8_t> MakeSaved(const char* type, int width, int height,
                                    const PixelFunction& pixel);
// A GIF of up to four colours; palette index 3 is transparent.
std::vector<std::uint8_t> MakeGif(int width, int height, const Colour palette[4],
                                  const std::function<int(int x, int y)>& index);
// A metafile drawing a red rectangle over the middle of its frame. Placeable:
// frame of right x bottom units at unitsPerInch; bare: no placeable header.
std::vector<std::uint8_t> MakeWmf(int right, int bottom, int unitsPerInch, bool placeable = true);

// A directory of its own for one test, removed with it.
struct TestDirectory {
    TestDirectory();
    ~TestDirectory();
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::filesystem::path path;
};

// Warnings and criticals GLib printed since the program started.
int GlibWarningCount();

// Open file descriptors of this process.
int OpenFileCount();

// The last call of platform::DrawPixelsStretched, with the destination
// rectangle's pixels as the stretch produced them (24 bits, bottom-up).
struct StretchedDraw {
    int calls = 0;
    platform::DeviceContext dc = nullptr;
    platform::Rect destination{};
    platform::Rect source{};
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<std::uint8_t> pixels;
};
extern StretchedDraw lastStretchedDraw;
constexpr std::uint8_t kUntouched = 0x77;  // the stretched pixels' bytes before the copy

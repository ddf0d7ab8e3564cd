// Small pictures written by the tests themselves, and what the test doubles
// of the platform recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/support/bmp_fixture.h"

using test_support::PixelFunction;
using test_support::Rgba;

// PNG, JPEG or TIFF through GdkPixbuf's savers ("png", "jpeg", "tiff").
std::vector<std::uint8_t> MakeSaved(const char* type, int width, int height,
                                    const PixelFunction& pixel);
// A GIF of up to four colours; palette index 3 is transparent.
std::vector<std::uint8_t> MakeGif(int width, int height, const Rgba palette[4],
                                  const std::function<int(int x, int y)>& index);
// A metafile drawing a red rectangle over the middle half of its frame, on
// nothing. Placeable: frame of right x bottom units at unitsPerInch; bare: no
// placeable header.
std::vector<std::uint8_t> MakeWmf(int right, int bottom, int unitsPerInch, bool placeable = true);

// A binary PPM (P6) of the picture.
std::vector<std::uint8_t> MakePpm(int width, int height, const PixelFunction& pixel);
// An Apple icon file holding one icon, given as its bytes (a PNG) of type
// "ic10".
std::vector<std::uint8_t> MakeIcns(const std::vector<std::uint8_t>& icon);
// MakeWmf's metafile with records (raw words: size in words as two, the
// function, parameters) before its end record.
std::vector<std::uint8_t> MakeWmfWithRecords(int right, int bottom, int unitsPerInch,
                                             const std::vector<std::uint16_t>& records);

// A directory of its own for one test, removed with it.
struct TestDirectory {
    TestDirectory();
    ~TestDirectory();
    std::filesystem::path Write(const std::string& name,
                                const std::vector<std::uint8_t>& bytes) const;
    std::filesystem::path path;
};

// Warnings and criticals GLib printed since the program started.
int GlibWarningCount();

// Open file descriptors of this process.
int OpenFileCount();

// The platform as the picture code sees it here: a screen of
// screenDotsPerInch (96 unless a test changes it), and message boxes that
// are only recorded.
extern int screenDotsPerInch;
struct ShownMessage {
    std::string text;
    bool hasCaption;
    platform::BoxIcon icon;
};
extern std::vector<ShownMessage> shownMessages;

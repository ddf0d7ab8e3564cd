// The program's windows started on the recording fake, small pictures made on
// the spot, and what the log says of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake.h"

// A 24-bit BMP of width x height pixels; grey(x, y) gives the grey level of
// the pixel x from the left, y from the top.
void WriteGreyBmp(const std::filesystem::path& path, int width, int height,
                  const std::function<std::uint8_t(int x, int y)>& grey);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Events of the log concerning one window, in order.
std::vector<platform::fake::Event> CallsFor(platform::fake::Call call,
                                            platform::WindowHandle window);
// Index in the log of the first event of a kind for a window, or -1.
int FirstIndex(platform::fake::Call call, platform::WindowHandle window);

// Registers and creates the main window as start-up does, shows it, delivers
// the first paints and empties the log; tears everything down afterwards.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A file in this test's own folder.
    std::filesystem::path Temp(const std::string& name) const { return folder / name; }
    // A 4 x 2 picture: left half black, right half white.
    std::filesystem::path HalfWhitePicture(const std::string& name = "half.bmp");
    std::filesystem::path UniformPicture(const std::string& name, std::uint8_t grey);

    // Answers the next Open or Save dialog.
    void Answer(const std::filesystem::path& path);
    void AnswerCancel();
    // "&Ouvrir image" on the given picture, as a user choosing the menu item.
    void OpenPicture(const std::filesystem::path& path);
    void Choose(int menuId);

    // Sets a settings field as pasting would (digits-only fields included).
    void SetField(platform::WindowHandle field, const char* text);
    void PressUpdate(const char* height, const char* divisionsX, const char* divisionsZ);

    // The highest point of the mesh.
    float HighestPoint() const;
    bool DocumentEmpty() const;

    std::filesystem::path folder;
};

// The whole program started on the headless doubles, small pictures made on
// the spot, and what its windows and files show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <optional>

#include "export/export_formats.h"
#include "shell/shell.h"
#include "terrain/terrain_document.h"
#include "tests/doubles/doubles.h"

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// What the 3D view showed at its last swap.
std::vector<std::uint8_t> ShownFrame();

// A picture's terrain made the way the program makes it, apart from it:
// decoded, mapped and built with the given settings, normals left out.
struct ReferenceTerrain {
    ReferenceTerrain(const std::filesystem::path& picture, std::int32_t divisionsX,
                     std::int32_t divisionsZ, double maxHeight);
    ~ReferenceTerrain();
    ReferenceTerrain(const ReferenceTerrain&) = delete;
    ReferenceTerrain& operator=(const ReferenceTerrain&) = delete;
    PictureImage picture;
    TerrainMesh mesh;
    bool built = false;
};

// The three export commands and their writers.
// The export commands and their formats. A 3MF package differs from one
// writing to the next (its zip entries and identifiers), so its bytes are
// not compared.
struct ExportCase {
    int id;
    ExportFormat format;
    const char* extension;
    bool sameBytesEachTime = true;
};
extern const ExportCase kExports[7];

// Each test from a fresh program, document and folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Starts the program and runs body as one turn of its loop, once the
    // start-up has painted; the window is closed afterwards unless body quit.
    // Returns the program's exit code. fileToOpen: as named on the command line.
    int Run(const std::function<void()>& body, const char* fileToOpen = nullptr);

    // As if the process ended and started again: the program and the doubles
    // forgotten, but not the configuration the recent files are kept in.
    void Restart();

    // A file in this test's own folder.
    std::filesystem::path Temp(const std::string& name) const { return folder / name; }
    // A 4 x 2 picture: left half black, right half white.
    std::filesystem::path HalfWhitePicture(const std::string& name = "half.bmp");
    std::filesystem::path UniformPicture(const std::string& name, std::uint8_t grey);

    // Answers the next Open or Save dialog.
    void Answer(const std::filesystem::path& path);
    void AnswerCancel();
    // "&Ouvrir image" on the given picture, then the loop's paints.
    void OpenPicture(const std::filesystem::path& path);
    // The menu item, then the loop's paints.
    void Choose(int menuId);
    // The menu item alone, and the work it started done: what it painted at
    // once, before the loop.
    void ChooseOnly(int menuId);
    // Waits for the work in flight and puts its result in place, as the loop
    // would once it ends.
    void Settle();
    // A settings button or check box, then the loop's paints.
    void Press(platform::Window* control);

    // Types the three fields (digits-only ones keep their digits), then "Mise à jour".
    void PressUpdate(const char* height, const char* divisionsX, const char* divisionsZ);

    // The highest point of the mesh.
    float HighestPoint() const;
    // No terrain, mesh, normals nor picture.
    bool DocumentEmpty() const;
    // The preview shows the prompt and no picture.
    bool PreviewShowsPrompt() const;

    // What each writer of kExports gives for the picture's terrain with the
    // program's default settings, made apart from the program.
    std::vector<std::string> ReferenceExports(const std::filesystem::path& picture,
                                              bool quads) const;

    // Releases what the last run left and makes a fresh window record.
    void ForgetProgram();

    platform::Window& Frame() const;
    platform::Window& View() const;

    std::filesystem::path folder;
    std::vector<std::uint8_t> startFrame;  // the view's first frame: the flat grid

    // The program's window; made again by Restart, in the same place.
    std::optional<Shell> program{std::in_place};
    Shell& shell = *program;
};

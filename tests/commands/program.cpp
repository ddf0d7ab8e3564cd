/*
 * Drives the whole program on the headless doubles for the tests. Run queues the test's body as a
 * script and then starts the program, so the body executes inside the program's own loop. The
 * helpers it calls follow one order: a dialog answer is queued before the command that asks for
 * it, and started work is settled before paints are dispatched. They share the shell, the global
 * view pointers and the doubles' state, which SetUp, Restart and TearDown reset. The reference
 * terrains and exports call the conversion functions directly, giving results to compare with the
 * program's.
 */
#include "tests/commands/program.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "conversion/picture_texture.h"
#include "export/anim8or_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "picture/picture_loading.h"
#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/picture_opening.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"
#include "tests/support/bmp_fixture.h"
#include "view/gl_view.h"

// Binary mode keeps line endings as written, so exports compare byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::uint8_t> ShownFrame() {
    return glView ? glView->shownFrame : std::vector<std::uint8_t>{};
}

// Both Videoscape and Wavefront end in .obj, so from one base name they write to the same path. A
// row's index here is also the index of its bytes in ReferenceExports.
const ExportCase kExports[7] = {
    {ID_FILE_EXPORT_ANIM8OR, ExportFormat::Anim8or, ".an8"},
    {ID_FILE_EXPORT_VIDEOSCAPE, ExportFormat::Videoscape, ".obj"},
    {ID_FILE_EXPORT_WAVEFRONT, ExportFormat::Wavefront, ".obj"},
    {ID_FILE_EXPORT_STL, ExportFormat::Stl, ".stl"},
    {ID_FILE_EXPORT_3MF, ExportFormat::ThreeMf, ".3mf", false},
    {ID_FILE_EXPORT_GLTF, ExportFormat::Gltf, ".glb"},
    {ID_FILE_EXPORT_PLY, ExportFormat::Ply, ".ply"},
};

ReferenceTerrain::ReferenceTerrain(const std::filesystem::path& path, std::int32_t divisionsX,
                                   std::int32_t divisionsZ, double maxHeight) {
    // The chain stops at the first step that fails and leaves built false, so test built before
    // reading the mesh.
    built = LoadPicture(picture, path.c_str()) &&
            ComputeBrightnessMap(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                                 picture.brightness) == WorkResult::Done &&
            BuildTerrainMesh(picture.brightness, divisionsX, divisionsZ, maxHeight, mesh) ==
                WorkResult::Done;
}

ReferenceTerrain::~ReferenceTerrain() {
    FreeTerrainMesh(mesh);
    ReleasePicture(picture);
}

void ProgramTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep two tests out of each other's folder; leftovers of an
    // interrupted run are removed first.
    folder = std::filesystem::temp_directory_path() /
             ("kelvarion-commands-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    doubles::Reset();
}

int ProgramTest::Run(const std::function<void()>& body, const char* fileToOpen) {
    // body can be captured by reference because the script runs within RunProgram, before Run
    // returns. A failed ASSERT leaves the script alone, so body is skipped.
    doubles::Script([this, &body] {
        ASSERT_NE(shell.mainWindow, nullptr);
        ASSERT_NE(glView, nullptr);
        ASSERT_NE(shell.previewPanel, nullptr);
        ASSERT_NE(shell.panel.pane, nullptr);
        // Taken before Settle, so it is still the flat grid when a file named at start is being
        // opened.
        startFrame = ShownFrame();
        ASSERT_FALSE(startFrame.empty());
        // A file named on the command line is being opened.
        Settle();
        body();
    });
    return RunProgram(shell, fileToOpen);
}

// The program's window as a fresh process has it: the windows of the last
// run are gone with the doubles' Reset.
void ProgramTest::ForgetProgram() {
    // The document is emptied while the old Shell still exists; emplace then destroys that Shell
    // and builds the new one in its storage.
    EmptyDocument(shell.document);
    program.emplace();
    // These globals live outside the Shell; left set, they would still name the last run's view,
    // and ShownFrame would read it.
    glView = nullptr;
    glViewContext = nullptr;
}

void ProgramTest::Restart() {
    // A copy, since Reset clears the list it came from.
    const std::vector<std::string> kept = doubles::KeptRecentFiles();
    ForgetProgram();
    doubles::Reset();
    doubles::KeptRecentFiles() = kept;
}

void ProgramTest::TearDown() {
    ForgetProgram();
    doubles::Reset();
    std::error_code ignored;
    // A test may have taken rights away from its folder, which could stop the removal. Errors go
    // to a code so that tear-down does not throw.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path ProgramTest::HalfWhitePicture(const std::string& name) {
    const std::filesystem::path path = Temp(name);
    test_support::WriteBmp(path, 4, 2,
                           [](int x, int) { return test_support::Grey(x < 2 ? 0 : 255); });
    return path;
}

std::filesystem::path ProgramTest::UniformPicture(const std::string& name, std::uint8_t grey) {
    const std::filesystem::path path = Temp(name);
    test_support::WriteBmp(path, 2, 2, [grey](int, int) { return test_support::Grey(grey); });
    return path;
}

void ProgramTest::Answer(const std::filesystem::path& path) {
    doubles::dialogAnswers.push_back({path.string()});
}

void ProgramTest::AnswerCancel() { doubles::dialogAnswers.push_back(doubles::Cancel()); }

void ProgramTest::OpenPicture(const std::filesystem::path& path) {
    Answer(path);
    Choose(ID_FILE_OPEN_IMAGE);
}

void ProgramTest::ChooseOnly(int menuId) {
    doubles::ChooseMenuItem(Frame(), menuId);
    Settle();
}

void ProgramTest::Settle() { FinishShellWork(shell); }

void ProgramTest::Choose(int menuId) {
    ChooseOnly(menuId);
    doubles::DispatchPaints();
}

void ProgramTest::Press(platform::Window* control) {
    ASSERT_NE(control, nullptr);
    // The click may only start work. Settling first means the paints that follow draw the finished
    // result.
    doubles::Click(*control);
    Settle();
    doubles::DispatchPaints();
}

void ProgramTest::PressUpdate(const char* height, const char* divisionsX, const char* divisionsZ) {
    doubles::Type(*shell.panel.Control(Setting::MaxHeight), height);
    doubles::Type(*shell.panel.Control(Setting::DivisionsX), divisionsX);
    doubles::Type(*shell.panel.Control(Setting::DivisionsZ), divisionsZ);
    Press(shell.panel.updateButton);
}

float ProgramTest::HighestPoint() const {
    // An empty mesh gives minus infinity, and a terrain wholly below zero still gives its own
    // highest point.
    float highest = -std::numeric_limits<float>::infinity();
    for (std::int32_t i = 0; i < shell.document.mesh.pointCount; ++i)
        highest = std::max(highest, shell.document.mesh.points[i].y);
    return highest;
}

bool ProgramTest::DocumentEmpty() const {
    return shell.document.terrainLoaded == 0 && shell.document.mesh.points == nullptr &&
           shell.document.mesh.faces == nullptr && !HoldsFaceNormals() &&
           shell.document.picture.pixels == nullptr &&
           shell.document.picture.brightness.values == nullptr;
}

bool ProgramTest::PreviewShowsPrompt() const {
    const platform::Window& preview = *shell.previewPanel;
    return preview.pictures.empty() && preview.texts.size() == 1 &&
           preview.texts[0].text == "Votre Image";
}

platform::Window& ProgramTest::Frame() const { return *shell.mainWindow; }
platform::Window& ProgramTest::View() const { return *glView; }

std::vector<std::string> ProgramTest::ReferenceExports(const std::filesystem::path& picture,
                                                       bool quads) const {
    ReferenceTerrain reference(picture, 10, 10, 10.0);
    EXPECT_TRUE(reference.built);
    std::vector<std::string> files;
    PictureTexture texture;
    EXPECT_TRUE(MakePictureTexture(reference.picture, texture));
    TerrainExport terrain;
    terrain.mesh = &reference.mesh;
    terrain.quads = quads;
    terrain.divisionsX = terrain.divisionsZ = 10;
    terrain.texture = &texture.gltf;
    for (const ExportCase& c : kExports) {
        std::string path = Temp("reference").string() + c.extension;
        EXPECT_TRUE(WriteTerrain(c.format, terrain, path));
        files.push_back(ReadFile(path));
        // Removed at once so that a failed Wavefront write cannot be hidden by the Videoscape file
        // of the same name.
        std::filesystem::remove(path);
    }
    return files;
}

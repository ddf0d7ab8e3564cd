#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <ostream>

#include "picture/picture_loading.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"

using namespace platform;

bool platform::operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void platform::PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

void ForgetProgram() {
    if (document.mesh.points || document.mesh.faces) FreeTerrainMesh();
    if (document.mesh.normals) FreeFaceNormals();
    ReleasePicture(document.previewPicture);
    ReleasePicture(document.terrainPicture);
    document = TerrainDocument{};
    mainWindow = previewPanel = settingsPanel = nullptr;
    glView = nullptr;
    glViewDC = nullptr;
    glViewContext = nullptr;
    commandInProgress = 0;
    imagePath.clear();
    imageFileTitle.clear();
    exportPath.clear();
    exportFileTitle.clear();
    imageFileDialog = FileDialogRecord{};
    exportFileDialog = FileDialogRecord{};
}

}  // namespace

void ShellTest::SetUp() {
    fake::Reset();
    ForgetProgram();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    folder = std::filesystem::temp_directory_path() / ("kelvarion-shell-tests") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void ShellTest::TearDown() {
    ForgetProgram();
    fake::Reset();
    std::filesystem::remove_all(folder);
}

int ShellTest::RunProgram(std::vector<std::function<void()>> actions) {
    for (auto& action : actions) fake::ScriptLoop(std::move(action));
    return WinMain(GetModuleHandle(), nullptr, "", SW_SHOWDEFAULT);
}

PaneRects ShellTest::Panes() {
    return {GetWindowRect(glView), GetWindowRect(previewPanel), GetWindowRect(settingsPanel)};
}

std::vector<std::string> ShellTest::CreatedWindows() {
    std::vector<std::string> names;
    for (const fake::Event& e : fake::Calls(fake::Call::CreateWindow))
        if (e.className != "EDIT" && e.className != "button") names.push_back(e.className);
    return names;
}

std::filesystem::path ShellTest::WriteBmp(const std::string& name, int width, int height,
                                          std::uint8_t red, std::uint8_t green,
                                          std::uint8_t blue) {
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height);
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "BM";
    put(54 + imageSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(imageSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes += static_cast<char>(blue);
            bytes += static_cast<char>(green);
            bytes += static_cast<char>(red);
        }
        bytes.append(static_cast<std::size_t>(stride - width * 3), '\0');
    }
    std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

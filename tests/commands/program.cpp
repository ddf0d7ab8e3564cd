#include "tests/commands/program.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "picture/picture_loading.h"
#include "platform/scripted.h"
#include "platform/scripted_questions.h"
#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"

namespace fake = platform::fake;

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

void WriteGreyBmp(const std::filesystem::path& path, int width, int height,
                  const std::function<std::uint8_t(int x, int y)>& grey) {
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * height);
    std::string bmp = "BM";
    PutLittleEndian(bmp, 54 + pixelBytes, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, pixelBytes, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 0, 4);
    for (int row = height - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < width; ++x) line.append(3, static_cast<char>(grey(x, row)));
        line.resize(static_cast<std::size_t>(stride), '\0');
        bmp += line;
    }
    WriteFile(path, bmp);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<fake::Event> CallsFor(fake::Call call, platform::WindowHandle window) {
    std::vector<fake::Event> found;
    for (const fake::Event& event : fake::Log())
        if (event.call == call && event.window == window) found.push_back(event);
    return found;
}

int FirstIndex(fake::Call call, platform::WindowHandle window) {
    const auto& log = fake::Log();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].call == call && log[i].window == window) return static_cast<int>(i);
    return -1;
}

void ProgramTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("kelvarion-commands-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    fake::Reset();
    platform::scripted::questionAnswers.clear();
    document = TerrainDocument{};
    commandInProgress = 0;
    imagePath.clear();
    imageFileTitle.clear();
    exportPath.clear();
    exportFileTitle.clear();

    platform::WindowClass mainClass;
    mainClass.name = "MainWindow";
    mainClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    mainClass.proc = MainWindowProc;
    mainClass.icon = platform::IDI_APPLICATION;
    mainClass.cursor = platform::IDC_ARROW;
    mainClass.background = platform::COLOR_APPWORKSPACE + 1;
    mainClass.menu = LoadMenuResource(IDR_MAIN_MENU);
    ASSERT_TRUE(platform::RegisterWindowClass(mainClass));
    mainWindow = platform::CreateWindow("MainWindow", "Kelvarion version 0.16",
                                        platform::WS_OVERLAPPEDWINDOW, platform::CW_USEDEFAULT,
                                        platform::CW_USEDEFAULT, 640, 480, nullptr, 0);
    ASSERT_NE(mainWindow, nullptr);
    platform::ShowWindow(mainWindow, platform::SW_SHOW);
    platform::UpdateWindow(mainWindow);
    fake::DispatchPaints();
    ASSERT_NE(glView, nullptr);
    ASSERT_NE(settingsPanel, nullptr);
    ASSERT_NE(previewPanel, nullptr);
    fake::ClearLog();
    platform::scripted::boxes.clear();
    platform::scripted::dialogCalls.clear();
}

void ProgramTest::TearDown() {
    FreeTerrainMesh();
    FreeFaceNormals();
    ReleasePicture(document.previewPicture);
    ReleasePicture(document.terrainPicture);
    document = TerrainDocument{};
    platform::scripted::questionAnswers.clear();
    commandInProgress = 0;
    fake::Reset();
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path ProgramTest::HalfWhitePicture(const std::string& name) {
    const std::filesystem::path path = Temp(name);
    WriteGreyBmp(path, 4, 2, [](int x, int) -> std::uint8_t { return x < 2 ? 0 : 255; });
    return path;
}

std::filesystem::path ProgramTest::UniformPicture(const std::string& name, std::uint8_t grey) {
    const std::filesystem::path path = Temp(name);
    WriteGreyBmp(path, 2, 2, [grey](int, int) { return grey; });
    return path;
}

void ProgramTest::Answer(const std::filesystem::path& path) {
    platform::scripted::dialogAnswers.push_back({true, path.string(), 0});
}

void ProgramTest::AnswerCancel() {
    platform::scripted::dialogAnswers.push_back({false, "", 0});
}

void ProgramTest::OpenPicture(const std::filesystem::path& path) {
    Answer(path);
    Choose(ID_FILE_OPEN_IMAGE);
}

void ProgramTest::Choose(int menuId) {
    fake::ChooseMenuItem(mainWindow, menuId);
    fake::DispatchPaints();
}

void ProgramTest::SetField(platform::WindowHandle field, const char* text) {
    platform::SetWindowText(field, text);
}

void ProgramTest::PressUpdate(const char* height, const char* divisionsX, const char* divisionsZ) {
    SetField(heightEdit, height);
    SetField(divisionsXEdit, divisionsX);
    SetField(divisionsZEdit, divisionsZ);
    fake::Click(updateButton);
    fake::DispatchPaints();
}

float ProgramTest::HighestPoint() const {
    float highest = -std::numeric_limits<float>::infinity();
    for (std::int32_t i = 0; i < document.mesh.pointCount; ++i)
        highest = std::max(highest, document.mesh.points[i].y);
    return highest;
}

bool ProgramTest::DocumentEmpty() const {
    return document.terrainLoaded == 0 && document.mesh.points == nullptr &&
           document.mesh.faces == nullptr && document.mesh.normals == nullptr &&
           document.previewPicture.picture == nullptr && document.previewPicture.stream == nullptr &&
           document.terrainPicture.picture == nullptr && document.terrainPicture.stream == nullptr;
}

// WinMain from start to end: the classes, the windows in their order and
// rectangles, the loop, and the ways the program ends.
#include <string>
#include <vector>

#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "terrain/terrain_document.h"
#include "tests/shell/shell_fixture.h"
#include "view/gl_view.h"

using namespace platform;
using fake::Call;

namespace {

int IndexOf(Call call, WindowHandle window) {
    const std::vector<fake::Event>& log = fake::Log();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].call == call && log[i].window == window) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST_F(ShellTest, StartsWithItsClassesAndPanesInOrder) {
    PaneRects first{};
    int exitCode = RunProgram({[&] { first = Panes(); }});
    EXPECT_EQ(exitCode, 0);

    std::vector<std::string> registered;
    for (const fake::Event& e : fake::Calls(Call::RegisterWindowClass))
        registered.push_back(e.className);
    EXPECT_EQ(registered, (std::vector<std::string>{"MainWindow", "OpenGL", "BitmapWindow",
                                                     "SettingWindow"}));
    EXPECT_EQ(CreatedWindows(), (std::vector<std::string>{"MainWindow", "OpenGL", "BitmapWindow",
                                                           "SettingWindow"}));

    struct ClassCase {
        const char* name;
        unsigned style;
        WindowProc proc;
        int background;
        const MenuResource* menu;
    } classes[] = {
        {"MainWindow", CS_HREDRAW | CS_VREDRAW, MainWindowProc, 13, LoadMenuResource(102)},
        {"BitmapWindow", 0, PreviewPanelProc, 14, nullptr},
        {"SettingWindow", CS_HREDRAW | CS_VREDRAW, SettingsPanelProc, 5, nullptr},
    };
    for (const ClassCase& c : classes) {
        const WindowClass* cls = fake::FindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(cls->style, c.style) << c.name;
        EXPECT_EQ(cls->proc, c.proc) << c.name;
        EXPECT_EQ(cls->background, c.background) << c.name;
        EXPECT_EQ(cls->menu, c.menu) << c.name;
        EXPECT_EQ(cls->icon, IDI_APPLICATION) << c.name;
        EXPECT_EQ(cls->cursor, IDC_ARROW) << c.name;
    }
    ASSERT_NE(LoadMenuResource(102), nullptr);

    // Created at 640 x 480 with a 256-pixel column, all children of the main window.
    struct WindowCase {
        const char* name;
        const char* text;
        std::uint32_t style;
        Rect rect;
        bool child;
    } windows[] = {
        {"MainWindow", "Kelvarion version 0.16", WS_OVERLAPPEDWINDOW,
         {CW_USEDEFAULT, CW_USEDEFAULT, 640, 480}, false},
        {"OpenGL", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME, {0, 0, 384, 480},
         true},
        {"BitmapWindow", "",
         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME | WS_SYSMENU | WS_GROUP,
         {384, 0, 256, 256}, true},
        {"SettingWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME,
         {384, 256, 256, 480}, true},
    };
    for (const WindowCase& w : windows) {
        std::vector<fake::Event> created = fake::Calls(Call::CreateWindow, w.name);
        ASSERT_EQ(created.size(), 1u) << w.name;
        EXPECT_EQ(created[0].text, w.text) << w.name;
        EXPECT_EQ(created[0].style, w.style) << w.name;
        EXPECT_EQ(created[0].rect, w.rect) << w.name;
        EXPECT_EQ(created[0].parent, w.child ? mainWindow : nullptr) << w.name;
    }
    EXPECT_EQ(fake::ClassOf(glView), "OpenGL");
    EXPECT_EQ(fake::ClassOf(previewPanel), "BitmapWindow");
    EXPECT_EQ(fake::ClassOf(settingsPanel), "SettingWindow");
    EXPECT_EQ(fake::ClassOf(mainWindow), "MainWindow");

    // The first size, sent with the creation, lays the panes out at 192.
    EXPECT_EQ(first.glView, (Rect{0, 0, 448, 480}));
    EXPECT_EQ(first.preview, (Rect{448, 0, 192, 192}));
    EXPECT_EQ(first.settings, (Rect{448, 192, 192, 288}));

    // Then shown with the show command it was given, and painted at once.
    int shown = IndexOf(Call::ShowWindow, mainWindow);
    int updated = IndexOf(Call::UpdateWindow, mainWindow);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(fake::Log()[static_cast<std::size_t>(shown)].value, SW_SHOWDEFAULT);
    EXPECT_GT(shown, IndexOf(Call::MoveWindow, settingsPanel));
    EXPECT_GT(updated, shown);
    EXPECT_TRUE(fake::Calls(Call::MessageBox).empty()) << fake::DescribeLog();
}

TEST_F(ShellTest, FirstResizeReplacesTheCreationRectangles) {
    fake::SetTopLevelClientSize(624, 441);
    PaneRects first{};
    RunProgram({[&] { first = Panes(); }});

    EXPECT_EQ(fake::Calls(Call::CreateWindow, "OpenGL").at(0).rect, (Rect{0, 0, 384, 480}));
    EXPECT_EQ(first.glView, (Rect{0, 0, 432, 441}));
    EXPECT_EQ(first.preview, (Rect{432, 0, 192, 192}));
    EXPECT_EQ(first.settings, (Rect{432, 192, 192, 249}));
    EXPECT_EQ(document.clientWidth, 624);
    EXPECT_EQ(document.clientHeight, 441);
}

TEST_F(ShellTest, QuitCommandEndsTheProgramWithZero) {
    bool after = false;
    int exitCode = RunProgram({[] { fake::ChooseMenuItem(mainWindow, ID_FILE_QUIT); },
                               [&] { after = true; }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(after) << "the loop went on after the quit message";
    ASSERT_EQ(fake::Calls(Call::PostQuitMessage).size(), 1u);
    EXPECT_TRUE(fake::IsLive(mainWindow));  // quit while the window still exists
}

TEST_F(ShellTest, ClosingTheWindowEndsTheProgramWithZero) {
    int exitCode = RunProgram({[] { fake::Close(mainWindow); }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(fake::IsLive(mainWindow));
    EXPECT_EQ(fake::Calls(Call::PostQuitMessage).at(0).value, 0);
    EXPECT_TRUE(fake::Calls(Call::MessageBox).empty()) << "no SHUTDOWN ERROR on the way out";
}

TEST_F(ShellTest, FailedMainClassRegistrationShowsWhyAndCreatesNothing) {
    fake::Fail(fake::Step::RegisterWindowClass, "MainWindow");
    bool looped = false;
    EXPECT_EQ(RunProgram({[&] { looped = true; }}), 0);

    ASSERT_EQ(scripted::boxes.size(), 1u);
    EXPECT_EQ(scripted::boxes[0].text, "Le programme nécessite Windows NT !");
    EXPECT_EQ(scripted::boxes[0].caption, "MainWindow");
    EXPECT_EQ(scripted::boxes[0].style, unsigned{MB_ICONERROR});
    EXPECT_EQ(scripted::boxes[0].owner, nullptr);
    EXPECT_TRUE(fake::Calls(Call::CreateWindow).empty());
    EXPECT_FALSE(looped);
}

TEST_F(ShellTest, FailedMainWindowCreationEndsWithAMessageInsteadOfTheLoop) {
    fake::Fail(fake::Step::CreateWindow, "MainWindow");
    bool looped = false;
    EXPECT_EQ(RunProgram({[&] { looped = true; }}), 1);

    ASSERT_EQ(scripted::boxes.size(), 1u);
    EXPECT_EQ(scripted::boxes[0].text, "La fenêtre principale n'a pas pu être créée.");
    EXPECT_EQ(scripted::boxes[0].style, unsigned{MB_ICONERROR});
    EXPECT_FALSE(looped);
    EXPECT_TRUE(fake::Calls(Call::ShowWindow).empty());
}

// Without a pixel format the view is gone, and the main window still opens
// with its two panels laid out.
TEST_F(ShellTest, StartsWithoutTheViewWhenNoPixelFormatFits) {
    fake::Fail(fake::Step::ChoosePixelFormat);
    fake::SetTopLevelClientSize(800, 600);
    PaneRects panes{};
    bool panelsShown = false;
    EXPECT_EQ(RunProgram({[&] {
                  panes = Panes();
                  panelsShown = fake::IsVisible(previewPanel) && fake::IsVisible(settingsPanel);
                  fake::ChooseMenuItem(mainWindow, ID_VIEW_LANDSCAPE_ONLY);
              }}),
              0);

    ASSERT_EQ(scripted::boxes.size(), 1u) << fake::DescribeLog();
    EXPECT_EQ(scripted::boxes[0].text, "Can't Find A Suitable PixelFormat.");
    EXPECT_EQ(scripted::boxes[0].caption, "ERROR");
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(panes.preview, (Rect{608, 0, 192, 192}));
    EXPECT_EQ(panes.settings, (Rect{608, 192, 192, 408}));
    EXPECT_TRUE(panelsShown);
}

// Leaving with a lit terrain loaded frees its mesh and its normals.
TEST_F(ShellTest, LeavingWithATerrainFreesTheMesh) {
    std::filesystem::path picture = WriteBmp("grey.bmp", 4, 4, 128, 128, 128);
    document.shadedMode = 1;
    scripted::dialogAnswers.push_back({true, picture.string(), 0});
    bool loaded = false;
    EXPECT_EQ(RunProgram({[] { fake::ChooseMenuItem(mainWindow, ID_FILE_OPEN_IMAGE); },
                          [&] {
                              loaded = document.terrainLoaded == 1 &&
                                       document.mesh.normals != nullptr;
                          }}),
              0);
    ASSERT_TRUE(loaded) << fake::DescribeLog();
    EXPECT_EQ(document.mesh.points, nullptr);
    EXPECT_EQ(document.mesh.faces, nullptr);
    EXPECT_EQ(document.mesh.normals, nullptr);
}

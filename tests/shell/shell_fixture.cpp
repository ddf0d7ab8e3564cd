/*
 * Gives each shell test a fresh start: SetUp clears the doubles and makes an empty folder, and
 * TearDown empties the document, replaces the program and removes the folder. In between, a test
 * queues its dialog answers and calls Run, which scripts the actions and then starts the program.
 * Panes and PanelsOnScreen read the windows as they stand, so the tests call them from within an
 * action. Rect gets its comparison and printing here for the checks.
 */
#include "tests/shell/shell_fixture.h"

#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/shell_work.h"
#include "shell/terrain_lifecycle.h"
#include "view/gl_view.h"

using namespace platform;

bool platform::operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void platform::PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

Rect RectOf(const Window* window) { return window ? window->rect : Rect{0, 0, 0, 0}; }

}  // namespace

void ShellTest::SetUp() {
    doubles::Reset();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain '/', as in "Sizes/LayoutTest", which would otherwise
    // make nested folders.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    folder = std::filesystem::temp_directory_path() / "kelvarion-shell-tests" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void ShellTest::TearDown() {
    // As a fresh process has it: the windows go with the doubles' Reset.
    EmptyDocument(shell.document);
    program.emplace();
    // Cleared along with Reset, which takes the windows away; the pointers would otherwise outlive
    // them.
    glView = nullptr;
    glViewContext = nullptr;
    doubles::Reset();
    std::filesystem::remove_all(folder);
}

int ShellTest::Run(std::vector<std::function<void()>> actions) {
    // Each action's work is done before the next, as a user would wait for it.
    for (auto& action : actions)
        doubles::Script([this, action = std::move(action)] {
            action();
            FinishShellWork(shell);
        });
    return RunProgram(shell);
}

PaneRects ShellTest::Panes() const {
    // The settings and, below them, the strip of "Mise à jour".
    platform::Rect settings = RectOf(shell.panel.pane);
    // Only the height grows; at 800 x 600 the pane and the strip together must give 408.
    if (shell.panel.actions) settings.height += RectOf(shell.panel.actions).height;
    return {RectOf(glView), RectOf(shell.previewPanel), settings};
}

bool ShellTest::PanelsOnScreen() const {
    return shell.previewPanel && shell.panel.pane && doubles::OnScreen(*shell.previewPanel) &&
           doubles::OnScreen(*shell.panel.pane);
}

std::filesystem::path ShellTest::WriteBmp(const std::string& name, int width, int height,
                                          const test_support::PixelFunction& pixel) {
    std::filesystem::path path = folder / name;
    test_support::WriteBmp(path, width, height, pixel);
    return path;
}

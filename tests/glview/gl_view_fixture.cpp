/*
 * Puts a registered and shown 640 by 480 parent window on a freshly reset fake platform before
 * each test, and resets the platform again afterwards. The call log is cleared last in the set-up,
 * so it holds only what a test causes.
 */
#include "tests/glview/gl_view_fixture.h"

using namespace platform;

WindowHandle mainWindow = nullptr;

namespace {

Result ParentProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void GlViewTest::SetUp() {
    fake::Reset();
    document = TerrainDocument{};
    glView = nullptr;
    glViewDC = nullptr;
    glViewContext = nullptr;
    WindowClass parentClass;
    parentClass.name = "Parent";
    parentClass.proc = ParentProc;
    ASSERT_TRUE(RegisterWindowClass(parentClass));
    mainWindow = CreateWindow("Parent", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, 0);
    ASSERT_NE(mainWindow, nullptr);
    ShowWindow(mainWindow, SW_SHOW);
    fake::ClearLog();
}

void GlViewTest::TearDown() {
    document.mesh = TerrainMesh{};
    fake::Reset();
}

// Returns the logged calls from the first occurrence of the given one onwards, later repeats
// included, or an empty list if it never occurred.
std::vector<fake::Call> GlViewTest::CallsFrom(fake::Call from) {
    std::vector<fake::Call> calls;
    for (const fake::Event& e : fake::Log())
        if (!calls.empty() || e.call == from) calls.push_back(e.call);
    return calls;
}

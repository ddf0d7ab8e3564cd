#include "tests/window/test_windows.h"

#include "resources/menu_resource.h"

using namespace platform;

std::vector<SeenMessage> seen;
void (*paintWith)(WindowHandle, DeviceContext) = nullptr;
void (*createWith)(WindowHandle) = nullptr;

namespace {

const MenuItemResource testItems[] = {{7001, "&Premier"}, {0, nullptr}, {7002, "&Dernier"}};
const MenuPopupResource testPopups[] = {{"&Essai", testItems, 3}};
const MenuResource testMenu = {1, testPopups, 1};

}  // namespace

Result RecordingProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    SeenMessage m{window, message, wParam, lParam, {}, {}};
    if (message == WM_CREATE) {
        const auto* params = reinterpret_cast<const CreateParams*>(lParam);
        m.createClass = params->className ? params->className : "";
        m.createText = params->text ? params->text : "";
    }
    seen.push_back(m);
    switch (message) {
    case WM_CREATE:
        if (createWith) createWith(window);
        return 0;
    case WM_PAINT: {
        DeviceContext dc = BeginPaint(window);
        if (paintWith) paintWith(window, dc);
        EndPaint(window, dc);
        return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

void RegisterTestClasses() {
    static const bool registered = [] {
        WindowClass frame;
        frame.name = "TestFrame";
        frame.style = CS_HREDRAW | CS_VREDRAW;
        frame.proc = RecordingProc;
        frame.background = COLOR_APPWORKSPACE + 1;
        frame.menu = &testMenu;
        WindowClass pane = frame;
        pane.name = "TestPane";
        pane.background = COLOR_HIGHLIGHT + 1;
        pane.menu = nullptr;
        WindowClass bare = pane;
        bare.name = "TestBare";
        bare.background = 0;
        return RegisterWindowClass(frame) && RegisterWindowClass(pane) &&
               RegisterWindowClass(bare);
    }();
    (void)registered;
}

std::vector<unsigned> MessagesOf(WindowHandle window) {
    std::vector<unsigned> messages;
    for (const SeenMessage& m : seen) {
        if (m.window == window) messages.push_back(m.message);
    }
    return messages;
}

int Width(LParam sizeParam) { return static_cast<int>(sizeParam & 0xFFFF); }
int Height(LParam sizeParam) { return static_cast<int>((sizeParam >> 16) & 0xFFFF); }

WindowGuard::~WindowGuard() {
    if (window) DestroyWindow(window);
    paintWith = nullptr;
    createWith = nullptr;
}

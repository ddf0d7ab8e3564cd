/*
 * Keeps one record per window of the events its handler received, so that tests can check them
 * afterwards. Frames made here carry a small fixed menu and share the recording handler with the
 * panes that tests create. The records and the paint hook are global: a test clears the records
 * before it counts, and the guard resets the hook when the test ends.
 */
#include "tests/window/test_windows.h"

#include <map>

#include "resources/menu_resource.h"
#include "tests/window/window_test_support.h"

using namespace platform;

void (*paintWith)(Window&, Painter&) = nullptr;

namespace {

const MenuItemResource testItems[] = {{7001, "&Premier"}, {0, nullptr}, {7002, "&Dernier"}};
// The 3 is the length of testItems, separator included, and must change with it.
const MenuPopupResource testPopups[] = {{"&Essai", testItems, 3}};
const MenuResource testMenu = {1, testPopups, 1};

std::map<const Window*, Told>& Records() {
    static std::map<const Window*, Told> records;
    return records;
}

}  // namespace

// An unknown window gets an empty record, so asking before any event is fine. The pointer serves
// only as a key, which lets a test ask about a destroyed window. The reference holds until
// ForgetTold.
const Told& TellsOf(const Window* window) { return Records()[window]; }
void ForgetTold() { Records().clear(); }

void RecordingHandler(Window& window, const Event& event) {
    Told& told = Records()[&window];
    if (const auto* resized = std::get_if<Resized>(&event)) {
        told.sizes.push_back(*resized);
    } else if (const auto* paint = std::get_if<Paint>(&event)) {
        ++told.paints;
        if (paintWith) paintWith(window, paint->painter);
    } else if (const auto* chosen = std::get_if<MenuChosen>(&event)) {
        told.menuIds.push_back(chosen->id);
    } else if (const auto* clicked = std::get_if<Clicked>(&event)) {
        // Stores the control's address, to be compared with the one the test created.
        told.clicked.push_back(&clicked->control);
    } else if (std::holds_alternative<CloseRequested>(event)) {
        ++told.closeRequests;
    } else if (const auto* entered = std::get_if<Entered>(&event)) {
        told.entered.push_back(&entered->field);
    } else if (const auto* pressed = std::get_if<MousePressed>(&event)) {
        told.mouse.push_back("press " + std::to_string(pressed->x) + "," +
                             std::to_string(pressed->y));
    } else if (const auto* moved = std::get_if<MouseMoved>(&event)) {
        told.mouse.push_back("move " + std::to_string(moved->x) + "," + std::to_string(moved->y));
    } else if (const auto* released = std::get_if<MouseReleased>(&event)) {
        told.mouse.push_back("release " + std::to_string(released->x) + "," +
                             std::to_string(released->y));
    } else if (const auto* twice = std::get_if<DoubleClicked>(&event)) {
        told.mouse.push_back("double " + std::to_string(twice->x) + "," + std::to_string(twice->y));
    }
}

Window* NewTestFrame(const char* title, int width, int height) {
    return CreateFrame(title, width, height, testMenu, RecordingHandler);
}

bool ShowAndWait(Window& frame) {
    ShowWindow(frame, true);
    return PumpUntil([&] { return ShownOnScreen(frame); });
}

WindowGuard::~WindowGuard() {
    // A test that has destroyed the window itself sets this to null first, so that it is not
    // destroyed twice.
    if (window) DestroyWindow(*window);
    paintWith = nullptr;
    // Lets the toolkit finish what the destruction left pending before the next test starts.
    PumpFor(20);
}

// The mouse and the keys over the view, and the menu's radio marks.
#include <algorithm>

#include "resources/menu_resource.h"
#include "tests/doubles/state.h"

namespace doubles {

using namespace platform;

namespace {

// A pane hears of the mouse only once it asked to.
void Send(Window& window, const Event& event) {
    // A destroyed window's record stays until Reset, so input aimed at it is dropped here.
    if (window.destroyed) return;
    // Until TellMouse is called on it, a pane gets keys alone; frames and GL windows hear every
    // event.
    if (window.kind == WindowKind::Pane && !window.tellsMouse &&
        !std::holds_alternative<KeyPressed>(event))
        return;
    if (const Handler handler = window.handler) handler(window, event);
}

}  // namespace

// Finds the first radio item with this id and widens from it over its radio neighbours: with radio
// items at 2, 3 and 4 and the id at 3, the run is 2 to 4. An id that is no radio item changes
// nothing.
void MarkRadioItem(Window& frame, int id) {
    if (!frame.menu) return;
    for (int p = 0; p < frame.menu->popupCount; ++p) {
        const MenuPopupResource& popup = frame.menu->popups[p];
        for (int i = 0; i < popup.itemCount; ++i) {
            if (popup.items[i].id != id || !popup.items[i].radio) continue;
            int first = i, last = i;
            while (first > 0 && popup.items[first - 1].radio)
                --first;
            while (last + 1 < popup.itemCount && popup.items[last + 1].radio)
                ++last;
            auto& marked = frame.markedItems;
            // The chosen id is taken out with the others, so marking it twice leaves it in the
            // list once.
            for (int j = first; j <= last; ++j)
                marked.erase(std::remove(marked.begin(), marked.end(), popup.items[j].id),
                             marked.end());
            marked.push_back(id);
            return;
        }
    }
}

void PressMouse(Window& window, MouseButton button, int x, int y) {
    // The focus moves first, so the handler already finds this window focused when it hears of the
    // press.
    FocusWindow(window);
    Send(window, MousePressed{button, x, y});
}

void MoveMouse(Window& window, int x, int y) { Send(window, MouseMoved{x, y}); }

void ReleaseMouse(Window& window, MouseButton button, int x, int y) {
    Send(window, MouseReleased{button, x, y});
}

void DragMouse(Window& window, MouseButton button, std::pair<int, int> from, std::pair<int, int> to,
               int steps) {
    PressMouse(window, button, from.first, from.second);
    steps = std::max(steps, 1);
    // Multiplying before dividing makes the last move land exactly on the end point: from 0 to 10
    // in 4 steps gives 2, 5, 7, 10.
    for (int i = 1; i <= steps; ++i)
        MoveMouse(window, from.first + (to.first - from.first) * i / steps,
                  from.second + (to.second - from.second) * i / steps);
    ReleaseMouse(window, button, to.first, to.second);
}

void TurnWheel(Window& window, double notches) { Send(window, WheelTurned{notches}); }

// The handler hears the second press before DoubleClicked, and the second release after it.
void DoubleClick(Window& window, int x, int y) {
    PressMouse(window, MouseButton::Left, x, y);
    ReleaseMouse(window, MouseButton::Left, x, y);
    PressMouse(window, MouseButton::Left, x, y);
    Send(window, DoubleClicked{x, y});
    ReleaseMouse(window, MouseButton::Left, x, y);
}

void PressKey(Key key) {
    if (Window* focused = FocusedWindow()) Send(*focused, KeyPressed{key});
}

}  // namespace doubles

namespace platform {

void CheckMenuItem(Window& frame, int id) { doubles::MarkRadioItem(frame, id); }

}  // namespace platform

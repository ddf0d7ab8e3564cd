/*
 * Turns mouse events into changes of the view pose, one event at a time. No state is kept here:
 * the caller holds the gesture and the pose, hands both in with the next event, and must keep the
 * returned gesture for the call after.
 */
#include "view/navigation.h"

#include <cmath>

using namespace platform;

float NormalisedDegrees(double degrees) {
    double turned = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its first argument, so -30 stays -30 here and becomes 330.
    if (turned < 0.0) turned += 360.0;
    const auto result = static_cast<float>(turned);
    // A tiny negative such as -1e-9 becomes 359.999999999, which rounds to 360 as a float; it is
    // folded to 0 to keep 360 excluded.
    return result >= 360.0f ? 0.0f : result;
}

Gesture Follow(const Gesture& gesture, const Event& event, ViewPose& pose, int viewHeight) {
    if (const auto* pressed = std::get_if<MousePressed>(&event)) {
        if (gesture.kind != Gesture::Kind::None) return gesture;  // the first button leads
        const auto kind =
            pressed->button == MouseButton::Left ? Gesture::Kind::Orbit : Gesture::Kind::Pan;
        return {kind, pressed->button, pressed->x, pressed->y};
    }
    if (const auto* moved = std::get_if<MouseMoved>(&event)) {
        if (gesture.kind == Gesture::Kind::None) return gesture;
        const int dx = moved->x - gesture.x, dy = moved->y - gesture.y;
        if (gesture.kind == Gesture::Kind::Orbit) {
            // The scene follows the pointer: its near side goes the way of the
            // drag, and a drag down shows it more from above.
            pose.rotationDegrees = NormalisedDegrees(pose.rotationDegrees + dx * kDegreesPerPixel);
            if (dy != 0) pose.camera = Tilted(pose.camera, dy * kDegreesPerPixel);
        } else {
            pose.camera = Panned(pose.camera, dx, dy, viewHeight);
        }
        Gesture next = gesture;
        next.x = moved->x;
        next.y = moved->y;
        return next;
    }
    if (const auto* released = std::get_if<MouseReleased>(&event)) {
        // Releasing another button than the one that began the drag leaves it running.
        return released->button == gesture.button ? Gesture{} : gesture;
    }
    if (const auto* wheel = std::get_if<WheelTurned>(&event)) {
        // Notches multiply: two give 0.85 x 0.85 = 0.7225, and minus one gives about 1.18, undoing
        // a notch.
        pose.camera = Zoomed(pose.camera, std::pow(kZoomPerNotch, wheel->notches));
        return gesture;
    }
    if (std::holds_alternative<DoubleClicked>(event)) {
        pose = ViewPose{};
        return Gesture{};
    }
    return gesture;
}

// What the mouse does to the view: a left drag orbits about the terrain's
// centre (across, the scene's turn; up and down, the camera's tilt), a right
// or middle drag pans, the wheel zooms towards the view's centre.
#pragma once

#include "platform/window_system.h"
#include "view/camera.h"

// What the mouse moves.
struct ViewPose {
    ViewCamera camera;
    float rotationDegrees = 0.0f;  // the scene's turn about the vertical axis, 0 to 360
    bool operator==(const ViewPose&) const = default;
};

// A drag under way, if any.
struct Gesture {
    enum class Kind { None, Orbit, Pan } kind = Kind::None;
    platform::MouseButton button = platform::MouseButton::Left;
    int x = 0, y = 0;  // where the pointer was last told
};

// Degrees of turn or tilt per pixel dragged, and the zoom factor per notch.
constexpr double kDegreesPerPixel = 0.5;
constexpr double kZoomPerNotch = 0.85;

// The gesture after event, and the pose it leaves, in a view of viewHeight
// pixels. Events other than the mouse's change nothing.
Gesture Follow(const Gesture& gesture, const platform::Event& event, ViewPose& pose,
               int viewHeight);

// The angle brought within 0 (included) to 360 (excluded).
float NormalisedDegrees(double degrees);

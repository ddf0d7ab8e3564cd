// Where the 3D view looks from: an eye circling a target point, always from
// the same side of the terrain (the turn about the vertical axis is the
// scene's rotation), so that the light, fixed to the eye, stays where it was.
#pragma once

#include <array>

using Vector3 = std::array<double, 3>;

struct ViewCamera {
    // The start view, the program's first frame: these very numbers, so
    // that it comes back pixel for pixel.
    Vector3 eye{100.0, 50.0, 100.0};
    Vector3 target{-5.0, 0.0, -5.0};
    bool operator==(const ViewCamera&) const = default;
};

// The up direction gluLookAt takes: the vertical, except straight from
// above, where the top of the view leads away from the eye's side.
Vector3 CameraUp(const ViewCamera& camera);
// The eye's height over the target, in degrees: from about 2 (nearly level)
// to 90 (straight above).
double CameraElevation(const ViewCamera& camera);

// Tilted about the target by degrees, up for positive, within those bounds.
ViewCamera Tilted(const ViewCamera& camera, double degrees);
// The eye brought nearer the target by factor (below 1) or farther (above),
// its distance kept between 1 and 1500 model units.
ViewCamera Zoomed(const ViewCamera& camera, double factor);
// Moved across the view so that what lies at the target's depth follows a
// pointer moved by dx, dy pixels (down positive) in a view viewHeight high.
ViewCamera Panned(const ViewCamera& camera, double dx, double dy, int viewHeight);

// An axis-aligned box of model space.
struct Bounds {
    Vector3 low, high;
};
// Looking at the box turned by rotationDegrees about the vertical axis (as
// the scene turns), from the camera's direction, as near as it can be with
// all of the box in a view of width / height aspect.
ViewCamera Framing(const ViewCamera& camera, const Bounds& box, double rotationDegrees,
                   double aspect);

// The vertical field of view, in degrees, and the near and far planes.
constexpr double kFieldOfView = 45.0;
constexpr double kFarPlane = 3000.0;

#include "view/camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLowestElevation = 2.0;
constexpr double kHighestElevation = 90.0;
constexpr double kNearest = 1.0;
constexpr double kFarthest = 1500.0;
// Of the view's half-extent, what a framed box may take.
constexpr double kFramedShare = 0.92;

// The side the eye looks from, seen from above: towards +x and +z.
const Vector3 kSide{std::sqrt(0.5), 0.0, std::sqrt(0.5)};

double Radians(double degrees) { return degrees * kPi / 180.0; }

Vector3 Add(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Scale(const Vector3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 Unit(const Vector3& a) { return Scale(a, 1.0 / Length(a)); }

// From the target to the eye, distance long, at an elevation in degrees.
Vector3 Offset(double distance, double elevation) {
    const double e = Radians(elevation);
    return Add(Scale(kSide, distance * std::cos(e)), {0.0, distance * std::sin(e), 0.0});
}

// The view's axes: right, up and forward (from the eye to the target).
struct Axes {
    Vector3 right, up, forward;
};
Axes AxesOf(const ViewCamera& camera) {
    const Vector3 forward = Unit(Sub(camera.target, camera.eye));
    const Vector3 right = Unit(Cross(forward, CameraUp(camera)));
    return {right, Cross(right, forward), forward};
}

}  // namespace

Vector3 CameraUp(const ViewCamera& camera) {
    const Vector3 offset = Sub(camera.eye, camera.target);
    if (std::hypot(offset[0], offset[2]) <= 1e-9 * Length(offset)) return Scale(kSide, -1.0);
    return {0.0, 1.0, 0.0};
}

double CameraElevation(const ViewCamera& camera) {
    const Vector3 offset = Sub(camera.eye, camera.target);
    return std::atan2(offset[1], std::hypot(offset[0], offset[2])) * 180.0 / kPi;
}

ViewCamera Tilted(const ViewCamera& camera, double degrees) {
    const double elevation =
        std::clamp(CameraElevation(camera) + degrees, kLowestElevation, kHighestElevation);
    const double distance = Length(Sub(camera.eye, camera.target));
    return {Add(camera.target, Offset(distance, elevation)), camera.target};
}

ViewCamera Zoomed(const ViewCamera& camera, double factor) {
    const Vector3 offset = Sub(camera.eye, camera.target);
    const double distance = std::clamp(Length(offset) * factor, kNearest, kFarthest);
    return {Add(camera.target, Scale(Unit(offset), distance)), camera.target};
}

ViewCamera Panned(const ViewCamera& camera, double dx, double dy, int viewHeight) {
    const double distance = Length(Sub(camera.eye, camera.target));
    const double perPixel =
        2.0 * distance * std::tan(Radians(kFieldOfView / 2.0)) / std::max(viewHeight, 1);
    const Axes axes = AxesOf(camera);
    // The scene follows the pointer: the camera goes the other way.
    const Vector3 move = Add(Scale(axes.right, -dx * perPixel), Scale(axes.up, dy * perPixel));
    return {Add(camera.eye, move), Add(camera.target, move)};
}

ViewCamera Framing(const ViewCamera& camera, const Bounds& box, double rotationDegrees,
                   double aspect) {
    // glRotatef about +y: x' = x cos + z sin, z' = z cos - x sin.
    const double c = std::cos(Radians(rotationDegrees)), s = std::sin(Radians(rotationDegrees));
    auto turned = [&](const Vector3& p) -> Vector3 {
        return {p[0] * c + p[2] * s, p[1], p[2] * c - p[0] * s};
    };
    const Vector3 centre = turned(Scale(Add(box.low, box.high), 0.5));
    const Axes axes = AxesOf(camera);
    const double tanY = std::tan(Radians(kFieldOfView / 2.0)) * kFramedShare;
    const double tanX = tanY * std::max(aspect, 1e-3);
    // Each corner, at depth distance + q.forward, needs |q.right| <= depth
    // tanX and |q.up| <= depth tanY.
    double distance = kNearest;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{(corner & 1 ? box.high : box.low)[0], (corner & 2 ? box.high : box.low)[1],
                        (corner & 4 ? box.high : box.low)[2]};
        const Vector3 q = Sub(turned(p), centre);
        const double ahead = Dot(q, axes.forward);
        distance = std::max({distance, std::fabs(Dot(q, axes.right)) / tanX - ahead,
                             std::fabs(Dot(q, axes.up)) / tanY - ahead});
    }
    distance = std::min(distance, kFarthest);
    return {Add(centre, Scale(axes.forward, -distance)), centre};
}

// An off-screen GL context set up as the 3D view sets up its own, with what
// the scene tests need to look at its pictures.
#pragma once

#include <GL/osmesa.h>

#include <cstdint>
#include <vector>

struct Rgb {
    int r, g, b;
};

// Window coordinates, origin at the bottom left as GL gives them.
struct ScreenPoint {
    double x, y;
};

// Owns an RGBA context with a 16-bit depth buffer, current while it lives.
// The projection is the view's: full viewport, 45 degrees, near 0.1f, far 3000.
class OffscreenView {
public:
    OffscreenView(int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    bool ok() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    Rgb Pixel(int x, int y) const;
    Rgb PixelAt(ScreenPoint p) const;
    const std::vector<std::uint8_t>& buffer() const { return buffer_; }

    // Where a model point lands, seen by the scene's camera with the scene
    // turned by rotationDegrees about Y.
    ScreenPoint Project(float x, float y, float z, float rotationDegrees) const;

private:
    int width_, height_;
    std::vector<std::uint8_t> buffer_;
    OSMesaContext context_ = nullptr;
};

// Unlit, lines take exactly the drawing colours.
inline bool IsGreen(Rgb c) { return c.r == 0 && c.g == 255 && c.b == 0; }
inline bool IsBlue(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 255; }
inline bool IsBlack(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// Any pixel within one of p in either direction satisfies test.
bool NearPixel(const OffscreenView& view, ScreenPoint p, bool (*test)(Rgb));

// Largest difference of one channel between two pictures of one size, and the
// number of pixels that differ by more than tolerance; the first `channels`
// of red, green and blue are compared.
struct PictureDifference {
    int largest;
    int pixelsOver;
};
PictureDifference ComparePictures(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b, int tolerance,
                                  int channels = 3);

// Where green shows along a model line at height y, from `from` to `to` along
// X (alongX) or Z, the other coordinate fixed at `across`: the middle of each
// run of green samples, in model units.
std::vector<double> GreenCrossings(const OffscreenView& view, float rotationDegrees, bool alongX,
                                   float across, float y, float from, float to);

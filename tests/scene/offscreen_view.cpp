/*
 * Draws OpenGL into a plain memory buffer and answers questions about the picture in window
 * coordinates. The constructor binds the buffer to a context and leaves the modelview matrix
 * selected and at identity, which Project builds on. GreenCrossings sends each model point through
 * Project, then tests the pixels round it with NearPixel. Project reads its matrices from
 * whichever context is current, so the view asked must be the current one.
 */
#include "offscreen_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

OffscreenView::OffscreenView(int width, int height)
    : width_(width), height_(height), buffer_(static_cast<std::size_t>(width) * height * 4) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (context_ == nullptr) return;
    // The context draws straight into buffer_, so the vector must not be resized while the context
    // lives.
    if (!OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(context_);
        context_ = nullptr;
        return;
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / height, static_cast<double>(0.1f), 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

OffscreenView::~OffscreenView() {
    if (context_ != nullptr) {
        // This unbinds whichever context is current, so an old view has to go before its successor
        // is made, as NewView does.
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        OSMesaDestroyContext(context_);
    }
}

Rgb OffscreenView::Pixel(int x, int y) const {
    // Outside the picture every channel is -1, which none of the exact colour tests accepts.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    const std::uint8_t* p = &buffer_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2]};
}

Rgb OffscreenView::PixelAt(ScreenPoint p) const {
    // A cast alone would turn -0.5 into column 0; floor gives -1, which Pixel treats as outside.
    return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

ScreenPoint OffscreenView::Project(float x, float y, float z, float rotationDegrees) const {
    double modelview[16], projection[16];
    GLint viewport[4];
    glPushMatrix();
    gluLookAt(100.0, 50.0, 100.0, -5.0, 0.0, -5.0, 0.0, 1.0, 0.0);
    glRotatef(rotationDegrees, 0.0f, 1.0f, 0.0f);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
    return {wx, wy};
}

bool NearPixel(const OffscreenView& view, ScreenPoint p, bool (*test)(Rgb)) {
    const int cx = static_cast<int>(std::floor(p.x));
    const int cy = static_cast<int>(std::floor(p.y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(view.Pixel(cx + dx, cy + dy))) return true;
    return false;
}

PictureDifference ComparePictures(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b, int tolerance, int channels) {
    PictureDifference d{0, 0};
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < channels; ++c)
            worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.pixelsOver;
    }
    return d;
}

std::vector<double> GreenCrossings(const OffscreenView& view, float rotationDegrees, bool alongX,
                                   float across, float y, float from, float to) {
    constexpr double kStep = 0.05;
    std::vector<double> middles;
    bool inRun = false;
    double runStart = 0;
    // The half step of slack keeps the sample at the far end despite rounding in the repeated sum.
    for (double t = from; t <= to + kStep / 2; t += kStep) {
        const float a = static_cast<float>(t);
        const ScreenPoint p = alongX ? view.Project(a, y, across, rotationDegrees)
                                     : view.Project(across, y, a, rotationDegrees);
        const bool green = NearPixel(view, p, IsGreen);
        if (green && !inRun) runStart = t;
        // The run ended one step back: green from 1.00 to 1.20 is noticed at 1.25, and (1.00 +
        // 1.25 - 0.05) / 2 gives 1.10.
        if (!green && inRun) middles.push_back((runStart + t - kStep) / 2);
        inRun = green;
    }
    if (inRun) middles.push_back((runStart + to) / 2);
    return middles;
}

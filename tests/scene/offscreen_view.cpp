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
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        OSMesaDestroyContext(context_);
    }
}

void OffscreenView::Render(void (*draw)()) {
    draw();
    glFinish();
}

Rgb OffscreenView::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    const std::uint8_t* p = &buffer_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2]};
}

Rgb OffscreenView::PixelAt(ScreenPoint p) const {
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
        for (int c = 0; c < channels; ++c) worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.pixelsOver;
    }
    return d;
}

TestMesh TestMesh::Grid(int divisionsX, int divisionsZ, float (*height)(float x, float z)) {
    TestMesh m;
    for (int ix = 0; ix <= divisionsX; ++ix) {
        for (int iz = 0; iz <= divisionsZ; ++iz) {
            const float x = -50.0f + 100.0f * ix / divisionsX;
            const float z = -50.0f + 100.0f * iz / divisionsZ;
            m.points.push_back({x, height(x, z), z});
        }
    }
    const int w = divisionsZ + 1;
    for (int ix = 0; ix < divisionsX; ++ix) {
        for (int iz = 0; iz < divisionsZ; ++iz) {
            const int s = ix * w + iz;
            m.faces.push_back({{s, s + w, s + 1}});
            m.faces.push_back({{s + 1, s + w, s + w + 1}});
        }
    }
    m.ComputeNormals();
    return m;
}

void TestMesh::ComputeNormals() {
    normals.clear();
    for (const TerrainFace& f : faces) {
        const TerrainPoint& p = points[f[0]];
        const TerrainPoint& q = points[f[1]];
        const TerrainPoint& r = points[f[2]];
        const double ux = p.x - q.x, uy = p.y - q.y, uz = p.z - q.z;
        const double wx = r.x - q.x, wy = r.y - q.y, wz = r.z - q.z;
        const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        normals.push_back({static_cast<float>(nx / length), static_cast<float>(ny / length),
                           static_cast<float>(nz / length)});
    }
}

void TestMesh::Lend() const {
    document.mesh.points = const_cast<TerrainPoint*>(points.data());
    document.mesh.faces = const_cast<TerrainFace*>(faces.data());
    document.mesh.normals = normals.empty() ? nullptr : const_cast<FaceNormal*>(normals.data());
    document.mesh.pointCount = static_cast<std::int32_t>(points.size());
    document.mesh.faceCount = static_cast<std::int32_t>(faces.size());
}

void TestMesh::Release() { document.mesh = TerrainMesh{}; }

std::vector<double> GreenCrossings(const OffscreenView& view, float rotationDegrees, bool alongX,
                                   float across, float y, float from, float to) {
    constexpr double kStep = 0.05;
    std::vector<double> middles;
    bool inRun = false;
    double runStart = 0;
    for (double t = from; t <= to + kStep / 2; t += kStep) {
        const float a = static_cast<float>(t);
        const ScreenPoint p = alongX ? view.Project(a, y, across, rotationDegrees)
                                     : view.Project(across, y, a, rotationDegrees);
        const bool green = NearPixel(view, p, IsGreen);
        if (green && !inRun) runStart = t;
        if (!green && inRun) middles.push_back((runStart + t - kStep) / 2);
        inRun = green;
    }
    if (inRun) middles.push_back((runStart + to) / 2);
    return middles;
}

/*
 * Streams a terrain mesh out as Wavefront text: points, then one normal per face, then four
 * texture coordinates, then the faces. The faces refer to points and normals by their 1-based
 * place in the file, so both lists must be written in array order without gaps.
 */
#include "bench/fprintf_wavefront.h"

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// The cross product (q - r) x (p - q) points against the order p, q, r, which suits the faces
// below, written as corners 0, 2, 1. For (0,0,0), (1,0,0), (0,1,0) it gives (0, 0, -1).
void FprintfNormal(std::FILE* file, const TerrainPoint& p, const TerrainPoint& q,
                   const TerrainPoint& r) {
    const float ux = p.x - q.x, uy = p.y - q.y, uz = p.z - q.z;
    const float vx = q.x - r.x, vy = q.y - r.y, vz = q.z - r.z;
    const auto mx = static_cast<float>(double{vy} * uz - double{uy} * vz);
    const auto my = static_cast<float>(double{ux} * vz - double{vx} * uz);
    const auto mz = static_cast<float>(double{vx} * uy - double{ux} * vy);
    const auto length =
        static_cast<float>(std::sqrt(double{mx} * mx + double{my} * my + double{mz} * mz));
    // A face without area keeps this upward normal, which avoids dividing by zero and still fills
    // its numbered place.
    float nx = 0.0f, ny = 1.0f, nz = 0.0f;
    if (length != 0.0f) {
        nx = mx / length;
        ny = my / length;
        nz = mz / length;
    }
    std::fprintf(file, "vn %f %f %f\r\n", nx, ny, nz);
}

}  // namespace

bool FprintfWavefront(const TerrainMesh& mesh, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    std::fprintf(file, "# Object \"object01\":\r\n# ComRec:\r\ng mesh01\r\n# No. points %d:\r\n",
                 mesh.pointCount);
    for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
        std::fprintf(file, "v %f %f %f\r\n", mesh.points[i].x, mesh.points[i].y, mesh.points[i].z);
    }
    std::fprintf(file, "\r\n# No. normals %d:\r\n", mesh.faceCount);
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        const TerrainFace& face = mesh.faces[f];
        FprintfNormal(file, mesh.points[face[0]], mesh.points[face[1]], mesh.points[face[2]]);
    }
    std::fprintf(file,
                 "\r\n# No. texture coordinates 4:\r\nvt 0 0\r\nvt 0 1\r\nvt 1 0\r\nvt 1 "
                 "1\r\n\r\n# No. faces %d:\r\n",
                 mesh.faceCount);
    // Faces are taken in pairs, so faceCount must be even. The pair at f = 0 uses normals 1 and 2.
    for (std::int32_t f = 0; f < mesh.faceCount; f += 2) {
        const TerrainFace& a = mesh.faces[f];
        const TerrainFace& b = mesh.faces[f + 1];
        std::fprintf(file, "f %d/1/%d %d/1/%d %d/1/%d\r\n", a[0] + 1, f + 1, a[2] + 1, f + 1,
                     a[1] + 1, f + 1);
        std::fprintf(file, "f %d/1/%d %d/1/%d %d/1/%d\r\n", b[0] + 1, f + 2, b[2] + 1, f + 2,
                     b[1] + 1, f + 2);
    }
    std::fprintf(file, "\r\n\r\n");
    // The error flag must be read before fclose ends the stream; fclose flushes the last buffered
    // bytes and can itself fail.
    const bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

}  // namespace bench

// The polygons of a mesh as the view draws them and the writers write them:
// each face in triangle mode; in quad mode one quad per grid cell, made of
// [0] and [1] of its first face and [2] and [0] of its second.
#pragma once

#include <cstdint>
#include <type_traits>

#include "terrain/terrain_document.h"

struct MeshPolygon {
    std::int32_t corner[4];  // point indices, in the order above
    std::int32_t count;      // 3 or 4
    std::int32_t face;       // the first face it is made of
    // The face whose normal corner i takes: a quad's last two corners take
    // its second face's.
    std::int32_t FaceOfCorner(int i) const { return face + (count == 4 && i >= 2 ? 1 : 0); }
};

namespace face_walk_detail {

// A visit that returns a bool stops the walk by returning false; one that
// returns nothing sees every polygon. Forced inline: left as a call, the
// polygon goes through memory on every face.
template <typename Visit>
[[gnu::always_inline]] inline bool Continue(Visit& visit, const MeshPolygon& polygon) {
    if constexpr (std::is_void_v<std::invoke_result_t<Visit&, const MeshPolygon&>>) {
        visit(polygon);
        return true;
    } else {
        return static_cast<bool>(visit(polygon));
    }
}

}  // namespace face_walk_detail

// Calls visit(const MeshPolygon&) for every polygon, in face order, until a
// visit returns false. Inline: the writers and the view spend their time in it.
template <typename Visit>
inline void WalkPolygons(const TerrainFace* faces, std::int32_t faceCount, bool quads,
                         Visit&& visit) {
    using face_walk_detail::Continue;
    MeshPolygon polygon{};
    if (!quads) {
        polygon.count = 3;
        for (std::int32_t f = 0; f < faceCount; ++f) {
            const TerrainFace face = faces[f];
            polygon.corner[0] = face[0];
            polygon.corner[1] = face[1];
            polygon.corner[2] = face[2];
            polygon.face = f;
            if (!Continue(visit, polygon)) {
                return;
            }
        }
        return;
    }
    polygon.count = 4;
    for (std::int32_t f = 0; f + 1 < faceCount; f += 2) {
        const TerrainFace first = faces[f];
        const TerrainFace second = faces[f + 1];
        polygon.corner[0] = first[0];
        polygon.corner[1] = first[1];
        polygon.corner[2] = second[2];
        polygon.corner[3] = second[0];
        polygon.face = f;
        if (!Continue(visit, polygon)) {
            return;
        }
    }
}

#include "built_terrain.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"

BuiltTerrain::BuiltTerrain(int divisionsX, int divisionsZ, float (*height)(float x, float z),
                           double maxError) {
    BrightnessMap map;
    map.width = divisionsX + 1;
    map.height = divisionsZ + 1;
    map.values.Allocate(static_cast<std::size_t>(map.width) * map.height);
    for (int row = 0; row < map.height; ++row) {
        for (int column = 0; column < map.width; ++column) {
            const auto x = static_cast<float>(-50.0 + 100.0 * column / divisionsX);
            const auto z = static_cast<float>(-50.0 + 100.0 * row / divisionsZ);
            map.values[column + map.width * row] = height(x, z) / kMaxHeight;
        }
    }
    if (maxError > 0.0) {
        EXPECT_EQ(SimplifyTerrainMesh(map, divisionsX, divisionsZ, kMaxHeight, TerrainExtent{},
                                      {maxError, 0}, mesh),
                  WorkResult::Done);
    } else {
        EXPECT_EQ(BuildTerrainMesh(map, divisionsX, divisionsZ, kMaxHeight, mesh),
                  WorkResult::Done);
    }
    EXPECT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
    FreeBrightnessMap(map);
}

BuiltTerrain::~BuiltTerrain() { FreeTerrainMesh(mesh); }

void TurnQuarter(BuiltTerrain& terrain, bool counterClockwise) {
    TerrainMesh& mesh = terrain.mesh;
    const float s = counterClockwise ? 1.0f : -1.0f;
    for (int i = 0; i < mesh.pointCount; ++i) {
        TerrainPoint& p = mesh.points[i];
        p = {s * p.z, p.y, -s * p.x};
    }
    for (int i = 0; i < mesh.faceCount; ++i) {
        FaceNormal& n = terrain.normals[i];
        n = {s * n.z, n.y, -s * n.x};
    }
}

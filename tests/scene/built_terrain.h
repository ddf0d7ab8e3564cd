// A terrain made as the program makes it: BuildTerrainMesh (or
// SimplifyTerrainMesh) over a brightness map of one value per point, so that
// the mesh takes height(x, z) exactly at each point, then ComputeFaceNormals.
#pragma once

#include <memory>

#include "terrain/terrain_document.h"

class BuiltTerrain {
public:
    // Heights from 0 to kMaxHeight; a power of two, so that they come out exact.
    static constexpr double kMaxHeight = 32.0;

    // With maxError > 0, the simplified mesh of that grid instead.
    BuiltTerrain(int divisionsX, int divisionsZ, float (*height)(float x, float z),
                 double maxError = 0.0);
    ~BuiltTerrain();
    BuiltTerrain(const BuiltTerrain&) = delete;
    BuiltTerrain& operator=(const BuiltTerrain&) = delete;

    // Points and normals may be changed in place.
    TerrainMesh mesh;
    HeapArray<FaceNormal> normals;  // one per face
};

// Turns every point and normal of the terrain about Y by a quarter turn,
// counter-clockwise seen from above, (x, z) -> (z, -x), or clockwise.
void TurnQuarter(BuiltTerrain& terrain, bool counterClockwise);

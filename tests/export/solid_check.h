// An independent check of a printable solid read back from a file, and the
// volume a terrain should enclose, worked out from its grid alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "terrain/terrain_document.h"

using Vertex = std::array<float, 3>;
using Triangle = std::array<Vertex, 3>;

// A binary STL file's triangles and the normals written with them.
struct StlFile {
    bool read = false;  // the size agrees with the count
    std::string header;
    std::vector<Triangle> triangles;
    std::vector<Vertex> normals;
    bool attributesZero = true;
};
StlFile ReadStl(const std::string& path);

// A 3MF package as lib3mf reads it.
struct ThreeMfFile {
    bool read = false;
    unsigned int unit = 0;  // lib3mf's DWORD
    int objects = 0;
    int meshObjects = 0;
    int buildItems = 0;
    std::vector<Triangle> triangles;
    // Each triangle's corners' colours as 0xRRGGBB, -1 for none.
    std::vector<std::array<std::int64_t, 3>> colours;
};
ThreeMfFile Read3mf(const std::string& path);

// How many bodies the triangles make, joined by their edges' positions as a
// slicer joins them.
int CountBodies(const std::vector<Triangle>& triangles);

// The volume between the terrain's surface (each cell split as the view
// draws it: along (ix + 1, iz)-(ix, iz + 1) for triangles, along
// (ix, iz)-(ix + 1, iz + 1) for quads) and the plane y = bottom.
double TerrainVolumeAbove(const TerrainMesh& mesh, int divisionsX, int divisionsZ, bool quads,
                          double bottom);

// What a solid written Z up is expected to be.
struct ExpectedSolid {
    double halfX = 50.0;  // footprint -halfX..halfX in X, -halfZ..halfZ in Y
    double halfZ = 50.0;
    // A footprint off the centre: its lowest and highest X, then Y, in the
    // file's floats; empty for -halfX..halfX and -halfZ..halfZ.
    std::vector<float> sides;
    std::int64_t vertices = 0;  // distinct positions
    std::int64_t triangles = 0;
};

// What the checks measured, for the test to compare.
struct SolidFacts {
    double volume = 0.0;  // signed, by the right-hand rule
    float bottom = 0.0f;  // lowest Z
    float lowestTop = 0.0f;
    double area = 0.0;  // of the whole surface
};

// Adds a failure for every fault found: an edge not used exactly once in
// each direction, a triangle without area, a top that folds over or does
// not cover the footprint once, a wall off the footprint's sides, a bottom
// not flat and facing down.
SolidFacts ExpectClosedSolid(const std::vector<Triangle>& triangles, const ExpectedSolid& expected);

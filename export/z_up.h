// The terrain's Y-up coordinates turned Z-up for the tools that assume it:
// a quarter turn about X, (x, y, z) -> (x, -z, y). A rotation, not a mirror:
// faces keep their winding, and normals turn the same way.
#pragma once

#include "terrain/terrain_document.h"

// 0 - z rather than -z: the middle row of the grid, at z 0, keeps a positive
// zero, which the text formats would write "-0.000000".
inline TerrainPoint ZUp(const TerrainPoint& point) { return {point.x, 0.0f - point.z, point.y}; }
inline FaceNormal ZUp(const FaceNormal& normal) { return {normal.x, 0.0f - normal.z, normal.y}; }

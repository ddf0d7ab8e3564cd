#include "terrain/terrain_simplify.h"

int SimplifyTerrainMesh(const BrightnessMap&, std::int32_t, std::int32_t, double, TerrainExtent,
                        SimplifyLimits, TerrainMesh&, double*) {
    return 0;
}

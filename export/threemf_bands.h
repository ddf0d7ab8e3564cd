// A solid cut into height bands as one 3MF package.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "export/write_result.h"
#include "terrain/height_bands.h"
#include "terrain/work_progress.h"

// A band of a solid cut by CutHeightBands, and its colour (red, green, blue).
struct ThreeMfBand {
    std::span<const BandTriangle> triangles;
    std::uint8_t colour[3] = {0, 0, 0};
};

// Writes bands, lowest first, as one 3MF package of one object "terrain"
// made of one part a band, as slicers give each part its own filament: one
// mesh, the vertices of each band its own (positions shared by its
// triangles), band after band, and each triangle of its band's colour from a
// colour group of the Materials extension. The package's
// Metadata/Slic3r_PE_model.config names band k's triangles (k from 1) as the
// part "terrain-band-k", which PrusaSlicer loads as one object of several
// parts; other readers see one mesh of colours. Otherwise as Export3mf.
// Fails with no band or a band of no triangle.
WriteResult Export3mfBands(std::span<const ThreeMfBand> bands, std::string& path,
                           WorkProgress* progress = nullptr);

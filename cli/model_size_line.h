// The line kelvarion-convert tells after writing: how big the model is.
#pragma once

#include <string>

#include "export/export_formats.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"

// "Modèle : 120 × 90 × 18,4 mm, socle compris ; échelle 1:250 000": for the
// formats that write a solid its size (MeasureSolid with the settings'
// base), for the others the extent of the surface (MeasureSurface), then
// for a georeferenced model its map scale at the settings' print size.
// Empty when the mesh has nothing to measure.
std::string ModelSizeLine(const TerrainDocument& document, ExportFormat format);

// ModelSizeLine of the mesh BuildTerrainMesh would build of grid.
std::string DenseModelSizeLine(const TerrainDocument& document, const DenseGrid& grid,
                               ExportFormat format);

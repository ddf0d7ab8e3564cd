// Writing a terrain with a drape in the place of its picture: the texture
// of the formats that carry one, per-point colours for those that take them.
#pragma once

#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// True for the formats that carry a drape: as their texture, or as colours.
bool CarriesDrape(ExportFormat format);

// Writes as WriteTerrainOf does, drape (pixels over the whole footprint of
// model, the picture mesh was built from, picture/drape_picture.h) in the
// picture's place: the
// texture of the formats that carry one, colours sampled from it at each
// point (SamplePictureColours) for those that take colours; the other
// formats are written without it. Returns as WriteTerrainOf does; the
// failure ENOMEM when memory runs out for the colours.
WriteResult WriteDrapedTerrain(const TerrainMesh& mesh, const PictureImage& model,
                               const PictureImage& drape, const TerrainSettings& settings,
                               ExportFormat format, std::string& path,
                               WorkProgress* progress = nullptr,
                               std::vector<std::string>* written = nullptr);

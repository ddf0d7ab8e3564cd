// The exports of a model too large to be read whole: its simplified terrain
// built from windows of it at full resolution, in place of the reduced one
// the window shows.
#pragma once

#include <string>

#include "export/export_formats.h"
#include "export/write_result.h"
#include "shell/shell.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// Why document's whole model (wholeModel, read from path) cannot be written
// in format with settings, colouring, and a drape when draped, in French
// without its final period, or empty: an unsimplified terrain, or what needs
// the whole map or the picture (a textured format, colours, bands, a drape,
// pieces, filled or cut holes, a cut below a level), as the converter
// refuses them.
std::string WholeModelExportRefusal(const TerrainDocument& document,
                                    const TerrainSettings& settings,
                                    const WindowColouring& colouring, bool draped,
                                    ExportFormat format, const std::string& path);

// Builds settings' simplified terrain of document's whole model
// (BuildSourceMesh over SourceRecipe) into built and writes it in format to
// path as WriteTerrainOf writes a terrain, telling progress. Safe off the
// window's thread while the window only reads document. A window that could
// not be read or memory that runs out fail the write with their reason.
WriteResult WriteWholeModel(const TerrainDocument& document, const TerrainSettings& settings,
                            ExportFormat format, std::string& path, TerrainMesh& built,
                            WorkProgress* progress);

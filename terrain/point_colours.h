// Colours of a built mesh's points from the map it was built from: by
// height through a ramp, by hillshade, or both multiplied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terrain/colour_ramp.h"
#include "terrain/heap_array.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

enum class ColourMode { Picture, Height, Shade, HeightShade };

// How the map's values stand for heights: value 0 is lowest, 1 highest; a
// cell is cellX by cellY in the heights' unit, cellY negative when the rows
// run from the south (ComputeHillshade).
struct MapHeights {
    double lowest = 0.0;
    double highest = 255.0;
    double cellX = 1.0;
    double cellY = 1.0;
};

// A picture's: a model's heights in metres over its ground in metres, else
// the grey levels 0 to 255 on cells of 1; rows from the south (cellY -1)
// when it is not georeferenced, as gdaldem takes such a raster.
MapHeights HeightsOfPicture(const PictureImage& picture);

// Fills shade with the hillshade of map (one byte a value, see
// ComputeHillshade), its values made heights by heights, in the phase
// "Ombrage" of progress. Returns Done, NoMemory or Stopped.
WorkResult ShadeOfMap(const BrightnessMap& map, const MapHeights& heights,
                      HeapArray<std::uint8_t>& shade, WorkProgress* progress = nullptr);

// Writes to out the 3 bytes (red, green, blue) of map's value at in mode
// (not Picture): ramp's colour of its height, shade's light (ShadeOfMap,
// unread for Height), or both multiplied; a hole takes ramp's nodata colour
// and no shade. Every colour of a map, per point or per sample, is this one.
void SampleColour(const BrightnessMap& map, std::size_t at, ColourMode mode,
                  const ResolvedRamp& ramp, const MapHeights& heights, const std::uint8_t* shade,
                  std::uint8_t* out);

// Fills colours with 3 bytes a point (red, green, blue) of mesh, built from
// map at divisionsX x divisionsZ (points placed in the grid by gridIndex
// when it has one), in mode (Picture colours none: Refused), ramp used for
// Height and HeightShade. A hole's point takes the ramp's nodata colour and
// no shade. Works on every core, in the phases "Ombrage" and "Couleurs" of
// progress. Returns Done; Refused for Picture or a map of no values;
// NoMemory; Stopped (colours then empty).
WorkResult ComputePointColours(const TerrainMesh& mesh, const BrightnessMap& map,
                               std::int32_t divisionsX, std::int32_t divisionsZ, ColourMode mode,
                               const ColourRamp& ramp, const MapHeights& heights,
                               HeapArray<std::uint8_t>& colours, WorkProgress* progress = nullptr);

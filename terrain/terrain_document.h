// The state record of Kelvarion: parameters, whether a terrain is made, the
// picture and the generated mesh. The window and the converter each own one; the core
// takes the parts it needs as parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "terrain/heap_array.h"
#include "terrain/height_source.h"
#include "terrain/terrain_settings.h"

// One brightness value per pixel, 0.0 to 1.0, rows from the top, each row
// left to right. values is empty when there is no map.
struct BrightnessMap {
    HeapArray<double> values;  // width x height
    // 1 where a model's sample was nodata or not finite (its value then 0);
    // empty when there is none.
    HeapArray<std::uint8_t> holes;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A window of a picture, in its pixels from the top-left corner; width 0:
// the whole picture.
struct PictureCrop {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
inline bool Crops(const PictureCrop& crop) { return crop.width > 0; }

// A box on the ground in degrees of WGS 84.
struct GroundBox {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
};

// Where a loaded picture lies: the share of its file's whole picture it was
// read from, and for a georeferenced model, the ground its pixels cover.
struct PictureFootprint {
    // Fractions of the whole file's width and height, from its top-left.
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
    // GDAL's geotransform of the pixels read, in the reference system given
    // as WKT; an empty reference: the picture is not placed on the ground.
    double transform[6] = {0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    std::string reference;
};

// A loaded picture: its pixels decoded once, laid over black, and the
// brightness map made from them. A 16-bit picture or an elevation model
// comes with its map of levels already made, and a model's pixels are its
// levels in grey.
struct PictureImage {
    // pixelWidth x pixelHeight pixels of 4 bytes (red, green, blue, 255), rows
    // from the top; empty when nothing is loaded.
    HeapArray<std::uint8_t> pixels;
    std::int16_t pixelWidth = 0;
    std::int16_t pixelHeight = 0;
    BrightnessMap brightness;
    // A JPEG or PNG picture's file as read, which a glTF file can carry as it
    // is; empty for any other picture.
    HeapArray<std::uint8_t> sourceBytes;
    const char* sourceMime = nullptr;  // "image/jpeg" or "image/png"
    // An elevation model's: the range of its valid heights, and the ground it
    // covers in metres when it is georeferenced.
    bool elevation = false;
    bool georeferenced = false;
    double lowest = 0.0;
    double highest = 0.0;
    double groundWidth = 0.0;
    double groundHeight = 0.0;
    PictureFootprint footprint;
};

struct TerrainPoint {
    float x, y, z;
};

struct TerrainFace {
    std::int32_t index[3];
    std::int32_t& operator[](int i) { return index[i]; }
    std::int32_t operator[](int i) const { return index[i]; }
};

struct FaceNormal {
    float x, y, z;
};

struct TerrainMesh {
    HeapArray<TerrainPoint> points;
    HeapArray<TerrainFace> faces;
    std::int32_t pointCount = 0;
    std::int32_t faceCount = 0;
    // A simplified mesh is any triangulation of its grid's square, its
    // points a few of the grid's. gridIndex gives each point's index in the
    // dense grid (ix * (divisionsZ + 1) + iz); outline lists the points on
    // the square's edge in the solids' boundary order (terrain_solid.h).
    // Both empty for the dense grid.
    HeapArray<std::int32_t> gridIndex;
    HeapArray<std::int32_t> outline;
    std::int32_t outlineCount = 0;
    // A cut grid (terrain_cut.h): its points those of the cells kept,
    // gridIndex giving each its grid index; its faces two a kept cell in the
    // grid's order and layout, so that quads apply; outline lists its
    // boundary edges as pairs, each from a to b as its face walks it.
    bool cut = false;
    // Which build made the arrays: no two builds of a process share one, so
    // that what is made from a mesh (the view's arrays) knows it is stale.
    std::uint64_t build = 0;
};

// True for a simplified mesh, whose faces come in no grid order: quad mode does
// not apply to it. A cut grid is none.
inline bool IsSimplified(const TerrainMesh& mesh) { return !mesh.gridIndex.empty() && !mesh.cut; }

// True when the mesh's points are not the whole grid (a simplified or cut
// mesh): gridIndex places them in it.
inline bool HasGridIndex(const TerrainMesh& mesh) { return !mesh.gridIndex.empty(); }

// Owns its picture and mesh: moved, never copied.
struct TerrainDocument {
    std::uint8_t terrainLoaded = 0;
    TerrainSettings settings;
    PictureImage picture;
    TerrainMesh mesh;
    // A model too large to be read whole, read by windows for its exports;
    // picture and mesh are then its reduced version's. Null for any other.
    std::shared_ptr<const HeightSource> wholeModel;
};

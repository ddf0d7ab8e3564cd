// Reading a picture file into a PictureImage and giving it back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// The largest picture accepted, checked from its header before any pixel is
// decoded. A side must fit the 16-bit pixel sizes. The pixel count bounds
// what one picture costs: its decoded pixels (4 bytes a pixel) and its
// brightness map (8), so 16385 x 16385 pixels, the most divisions' points,
// come to 3 GiB; memory is checked as they are made.
constexpr std::int32_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{16385} * 16385;

// What a caller refuses of a picture of width x height pixels (as its header
// tells, already accepted), in the user's language; empty when it takes it.
using PictureSizeCheck = std::function<std::string(std::int32_t width, std::int32_t height)>;

// What to read of a file beyond its whole picture as it is.
struct PictureReading {
    // Only this window of its pixels (empty: all), or of a georeferenced
    // model, this box on the ground.
    PictureCrop crop;
    std::optional<GroundBox> box;
    // A geographic model warped to the UTM zone of its centre.
    bool reproject = false;
    // What becomes of a model's holes (TerrainSettings::nodataMode).
    std::int32_t nodataMode = kNodataLowest;
};

// What of a PictureReading a file could not take.
enum class ReadingRefusal {
    None,       // the refusal, if any, is of the file itself
    Crop,       // the crop leaves the picture
    Box,        // the box misses the model, or it has no georeferencing
    Reproject,  // the model is not geographic
};

// Reads the file into image, replacing what it held: checks its format and
// size from its header and decodes its pixels once, for the preview and the
// brightness map alike (the map of an 8-bit picture is left to the caller),
// in the phase "Lecture de l'image" of progress. sizeCheck, when given, is
// asked once the size is known and before any pixel is read. Returns Done;
// Refused with the refusal, naming the file, in message (out of memory among
// them), or sizeCheck's own; Stopped when progress asked to stop; the record
// then left empty. Shows nothing.
//
// Of reading: a crop of a picture is cut out once it is decoded, that of a
// 16-bit picture or a model read alone; a box (a georeferenced model's) is
// the window it covers, clipped to the model; a model's levels run from the
// lowest to the highest valid height of its window. sizeCheck is asked the
// window's size; a window of a model or 16-bit picture need not fit the size
// limits whole. reproject warps a geographic model's window to the UTM zone
// of its centre, sizeCheck then asked the warped size. A model's holes are
// marked in brightness.holes, or filled by nodataMode kNodataFill. What the
// file cannot take of reading is Refused with a message that names neither
// option nor setting, and *refusal (when given) says what it was; it is
// None for every other outcome.
WorkResult ReadPictureFile(PictureImage& image, const char* path, std::string& message,
                           WorkProgress* progress = nullptr, const PictureSizeCheck& sizeCheck = {},
                           const PictureReading& reading = {}, ReadingRefusal* refusal = nullptr);

// Frees the pixels and the brightness map; does nothing for an empty record.
void ReleasePicture(PictureImage& image);

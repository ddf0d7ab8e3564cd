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
// brightness map (8), so 2^28 pixels (16384 x 16384) come to 3 GiB.
constexpr std::int32_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// What a caller refuses of a picture of width x height pixels (as its header
// tells, already accepted), in French; empty when it takes it.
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

// Reads the file into image, replacing what it held: checks its format and
// size from its header and decodes its pixels once, for the preview and the
// brightness map alike (the map of an 8-bit picture is left to the caller),
// in the phase "Lecture de l'image" of progress. sizeCheck, when given, is
// asked once the size is known and before any pixel is read. Returns Done;
// Refused with the refusal, naming the file, in message (out of memory among
// them), or sizeCheck's own; Stopped when progress asked to stop; the record
// then left empty. Shows nothing.
WorkResult ReadPictureFile(PictureImage& image, const char* path, std::string& message,
                           WorkProgress* progress = nullptr, const PictureSizeCheck& sizeCheck = {},
                           const PictureReading& reading = {});

// Frees the pixels and the brightness map; does nothing for an empty record.
void ReleasePicture(PictureImage& image);

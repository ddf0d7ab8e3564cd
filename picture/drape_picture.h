// The picture laid over a terrain in the place of its own: any picture the
// loader reads, stretched over the model's whole picture, or a
// georeferenced one placed on a georeferenced model by its coordinates.
#pragma once

#include <string>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

enum class DrapeOutcome {
    Done,
    Refused,     // the picture does not fit the model: the caller's fault
    Unreadable,  // the file could not be read (out of memory among them)
    Stopped,
};

// Reads the picture at path into drape (replacing what it held) as pixels
// over the whole of model's footprint (PictureImage::footprint): when both
// are placed on the ground (a geotransform and a reference system each, a
// drape of 8-bit bands), the drape's pixels warped by their coordinates onto
// the ground model covers, at about the drape's own resolution there;
// otherwise the drape stretched over the model's whole file and cut to the
// same share of it as model (a crop, a box). A plain JPEG or PNG drape that
// is not cut keeps its file's bytes (sourceBytes). drape has pixels alone:
// no brightness map, no footprint of its own. Returns Done; Refused, with a
// message naming the file, when a placed drape leaves part of the model
// uncovered (saying how much and on which sides; the holes of model's map
// need no cover), cannot be taken to its coordinates, or holds no 8-bit
// bands; Unreadable with the reader's message; Stopped when progress asked
// it. drape is empty but for Done.
DrapeOutcome ReadDrape(const char* path, const PictureImage& model, PictureImage& drape,
                       std::string& message, WorkProgress* progress = nullptr);

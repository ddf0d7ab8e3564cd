// The reduced version of a model too large to be read whole, which the
// window shows and builds its view from in the model's place.
#pragma once

#include <cstdint>

#include "picture/model_heights.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// The longest side of a model's reduced version.
constexpr std::int32_t kPreviewSide = 4096;

// The step ReadReduced takes for a model of width x height samples to have
// no side over side: 1 when it fits.
std::int64_t PreviewStep(std::int64_t width, std::int64_t height, std::int32_t side = kPreviewSide);

// Reads heights reduced by PreviewStep into preview (replacing what it held),
// as ReadPictureFile reads a model: its levels by the whole model's lowest
// and highest valid sample, its holes marked, its grey pixels, its range and
// its ground (the whole model's: the reduced one covers the same), in the
// phase "Lecture de l'image" of progress. Returns Done; Refused with the
// backend's reason in message (printable, naming no file); NoMemory with
// its message; Stopped. preview is empty but for Done.
WorkResult ReadModelPreview(const ModelHeights& heights, PictureImage& preview,
                            std::string& message, WorkProgress* progress = nullptr);

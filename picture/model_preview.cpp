/*
 * Builds a picture small enough to show from an open model, by reading it at a whole-number step.
 * ReadModelPreview takes the step from PreviewStep, has ReadReduced fill the levels and holes,
 * then derives the grey pixels from the levels and copies range and ground from the model's
 * summary.
 */
#include "picture/model_preview.h"

#include <algorithm>

#include "platform/translation.h"
#include "terrain/elevation_levels.h"
#include "terrain/message_pattern.h"

// Rounded up: a longest side of 10000 gives (10000 + 4095) / 4096 = 3, hence 3334 samples, where 2
// would leave 5000.
std::int64_t PreviewStep(std::int64_t width, std::int64_t height, std::int32_t side) {
    const std::int64_t longest = std::max(width, height);
    return std::max<std::int64_t>(1, (longest + side - 1) / side);
}

WorkResult ReadModelPreview(const ModelHeights& heights, PictureImage& preview,
                            std::string& message, WorkProgress* progress) {
    preview = PictureImage{};
    const ModelSummary& summary = heights.Summary();
    const std::int64_t step = PreviewStep(summary.width, summary.height);
    // The same rounding as in ReadReduced, which fills these arrays without being told their size.
    const auto width = static_cast<std::int32_t>((summary.width + step - 1) / step);
    const auto height = static_cast<std::int32_t>((summary.height + step - 1) / step);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    BrightnessMap& map = preview.brightness;
    if (!map.values.Allocate(count) || !map.holes.Allocate(count) ||
        !preview.pixels.Allocate(4 * count)) {
        preview = PictureImage{};
        message = Filled(_("Mémoire insuffisante pour l'aperçu de {} x {} pixels"),
                         {std::to_string(width), std::to_string(height)});
        return WorkResult::NoMemory;
    }
    map.width = width;
    map.height = height;
    BeginPhase(progress, _("Lecture de l'image"), height);
    const WorkResult read =
        heights.ReadReduced(step, map.values.data(), map.holes.data(), progress);
    if (read != WorkResult::Done) {
        preview = PictureImage{};
        // When stopped, message is left as it was.
        if (read == WorkResult::Refused) message = heights.LastFailure();
        return read;
    }
    // An empty array stands for a map without holes.
    if (std::none_of(map.holes.begin(), map.holes.end(), [](std::uint8_t h) { return h != 0; }))
        map.holes.Reset();
    LevelsToGreyPixels(map.values.data(), count, preview.pixels.data());
    // PreviewStep keeps both sides within kPreviewSide, 4096, so they fit 16 bits.
    preview.pixelWidth = static_cast<std::int16_t>(width);
    preview.pixelHeight = static_cast<std::int16_t>(height);
    preview.elevation = true;
    preview.lowest = summary.range.lowest;
    preview.highest = summary.range.highest;
    preview.georeferenced = summary.georeferenced;
    preview.groundWidth = summary.groundWidth;
    preview.groundHeight = summary.groundHeight;
    FinishPhase(progress);
    return WorkResult::Done;
}

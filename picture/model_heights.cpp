/*
 * Turns the samples of an elevation raster into levels without holding the whole map in memory.
 * OpenModelHeights visits the window chunk by chunk, FoundIn summing up each chunk and Join
 * merging the parts, and keeps the range found as the scale of the ModelHeights it hands out.
 * ReadWindow and ReadReduced then fetch samples through the window readers and convert them in
 * place with that scale, so the first pass has to end before a level can be computed. The open
 * file, its readers and the last failure text live in Opened, whose mutex guards that text alone.
 */
#include "picture/model_heights.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "picture/picture_file.h"
#include "picture/picture_window.h"
#include "picture/raster_loading.h"
#include "platform/raster_file.h"
#include "platform/raster_windows.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/parallel_ranges.h"
#include "terrain/printable_text.h"

namespace {

// N_ only marks the text for the translation catalogue; _ translates it where the phase begins.
const char* const kPicturePhase = N_("Lecture de l'image");

// The valid heights of part of a model, each end with where it lies in the
// order a whole map is walked: on a tie the earlier sample stays (0.0 and
// -0.0), as HeightsToLevels keeps it, whatever order the chunks come in.
struct Found {
    // Its lowest and highest mean something only once validCount is above zero, which is tested
    // before they are compared.
    ElevationRange range;
    std::int64_t lowestAt = 0;
    std::int64_t highestAt = 0;
    std::int64_t holes = 0;
};

// Called in whatever order the chunks finish. Holes are added first, so that a chunk made of
// nothing but holes still counts.
void Join(Found& into, const Found& part) {
    into.holes += part.holes;
    if (part.range.validCount == 0) return;
    if (into.range.validCount == 0) {
        // The assignment below replaces all of into, so the total of holes already summed is put
        // back after it.
        const std::int64_t holes = into.holes;
        into = part;
        into.holes = holes;
        return;
    }
    // 0.0 and -0.0 compare equal, so the lower index decides: with 0.0 at 500 in into, a part
    // holding -0.0 at 120 takes its place.
    const auto before = [](double a, std::int64_t aAt, double b, std::int64_t bAt) {
        return a == b && aAt < bAt;
    };
    if (part.range.lowest < into.range.lowest ||
        before(part.range.lowest, part.lowestAt, into.range.lowest, into.lowestAt)) {
        into.range.lowest = part.range.lowest;
        into.lowestAt = part.lowestAt;
    }
    if (part.range.highest > into.range.highest ||
        before(part.range.highest, part.highestAt, into.range.highest, into.highestAt)) {
        into.range.highest = part.range.highest;
        into.highestAt = part.highestAt;
    }
    into.range.validCount += part.range.validCount;
}

// A chunk's heights; origin is the model window's corner.
Found FoundIn(const platform::RasterWindow& chunk, const double* samples, const LevelScale& rule,
              const platform::RasterWindow& origin) {
    Found found;
    for (int r = 0; r < chunk.height; ++r) {
        // Index of the row's first sample in the model window. With a window 1000 wide at (100,
        // 200) and a chunk at (356, 264), row 2 starts at (264 - 200 + 2) * 1000 + 256 = 66256.
        const std::int64_t rowAt =
            (std::int64_t{chunk.y} - origin.y + r) * origin.width + (chunk.x - origin.x);
        const double* row = samples + static_cast<std::size_t>(chunk.width) * r;
        for (int c = 0; c < chunk.width; ++c) {
            const double v = row[c];
            // A hole must not reach the comparisons: a nodata value of -9999 would become the
            // lowest height.
            if (!IsValidHeight(rule, v)) {
                ++found.holes;
                continue;
            }
            ElevationRange& range = found.range;
            // The strict comparison keeps the first of equal samples. The count is still zero at
            // the first valid one, which therefore sets both ends.
            if (range.validCount == 0 || v < range.lowest) {
                range.lowest = v;
                found.lowestAt = rowAt + c;
            }
            if (range.validCount == 0 || v > range.highest) {
                range.highest = v;
                found.highestAt = rowAt + c;
            }
            ++range.validCount;
        }
    }
    return found;
}

bool FiniteGround(double length) { return std::isfinite(length) && length > 0.0; }

}  // namespace

// Owns the file and the readers from the opening on, so that each early return of OpenModelHeights
// releases them.
struct ModelHeights::Opened {
    platform::RasterFile* file = nullptr;
    platform::WindowReaders* readers = nullptr;
    platform::RasterWindow window;
    mutable std::mutex failing;
    mutable std::string failure;  // under failing

    // The readers were opened from the file, so they are closed before it.
    ~Opened() {
        platform::CloseWindowReaders(readers);
        platform::CloseRaster(file);
    }
};

ModelHeights::ModelHeights(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}

ModelHeights::~ModelHeights() = default;

// levels first receives the raw samples and is then overwritten in place, so it needs width x
// height elements, as does holes unless null. The window is not checked against Width and Height
// here: the caller keeps it inside.
WorkResult ModelHeights::ReadWindow(const HeightWindow& window, double* levels,
                                    std::uint8_t* holes) const {
    // The caller's window counts from the corner of the crop, the readers from the corner of the
    // file: with a crop at column 100, a window at 20 reads from column 120.
    const platform::RasterWindow read{opened_->window.x + static_cast<int>(window.x),
                                      opened_->window.y + static_cast<int>(window.y),
                                      static_cast<int>(window.width),
                                      static_cast<int>(window.height)};
    std::string reason;
    if (!platform::ReadWindowSamples(*opened_->readers, read, levels, reason)) {
        // LastFailure may be called from another thread meanwhile; a later failure replaces this
        // text.
        const std::lock_guard<std::mutex> held(opened_->failing);
        opened_->failure = PrintableText(reason);
        return WorkResult::Refused;
    }
    const std::size_t count = static_cast<std::size_t>(window.width) * window.height;
    for (std::size_t i = 0; i < count; ++i) {
        // Validity is judged on the height, so this has to come before the line that overwrites it
        // with its level.
        if (holes != nullptr) holes[i] = IsValidHeight(scale_, levels[i]) ? 0 : 1;
        levels[i] = LevelOfHeight(scale_, levels[i]);
    }
    return WorkResult::Done;
}

// The reduced rows are shared out in ranges, and each range writes only its own rows of levels and
// holes, so these need no lock. step divides, hence at least 1.
WorkResult ModelHeights::ReadReduced(std::int64_t step, double* levels, std::uint8_t* holes,
                                     WorkProgress* progress) const {
    const platform::RasterWindow& whole = opened_->window;
    // Rounded up, so that the last, partial step still gives a sample: 1001 columns by a step of 4
    // make 251.
    const int width = static_cast<int>((whole.width + step - 1) / step);
    const int height = static_cast<int>((whole.height + step - 1) / step);
    std::atomic<bool> failed{false};
    // Strips of whole rows of the model each, so that every reduced row
    // stands at the same row of the model whatever the strips.
    const bool allRead = ForEachRange(
        height, 64,
        [&](std::int64_t first, std::int64_t end) {
            // With 1001 rows and a step of 4, the reduced rows 192 to 251 come from rows 768 to
            // 1001: the end, 1004, is cut to the model's last row.
            const int top = static_cast<int>(first * step);
            const int bottom = static_cast<int>(std::min<std::int64_t>(end * step, whole.height));
            const platform::RasterWindow strip{whole.x, whole.y + top, whole.width, bottom - top};
            double* into = levels + static_cast<std::size_t>(width) * first;
            std::string reason;
            if (!platform::ReadReducedSamples(*opened_->readers, strip, width,
                                              static_cast<int>(end - first), into, reason)) {
                const std::lock_guard<std::mutex> held(opened_->failing);
                opened_->failure = PrintableText(reason);
                // The return ends this range alone; the atomic flag carries the failure out to the
                // caller's thread.
                failed = true;
                return;
            }
            const std::size_t count = static_cast<std::size_t>(width) * (end - first);
            for (std::size_t i = 0; i < count; ++i) {
                if (holes != nullptr)
                    holes[static_cast<std::size_t>(width) * first + i] =
                        IsValidHeight(scale_, into[i]) ? 0 : 1;
                into[i] = LevelOfHeight(scale_, into[i]);
            }
        },
        progress);
    // Tested before allRead, so that a failed read is told as Refused even when a stop was asked
    // as well.
    if (failed) return WorkResult::Refused;
    return allRead ? WorkResult::Done : WorkResult::Stopped;
}

std::string ModelHeights::LastFailure() const {
    const std::lock_guard<std::mutex> held(opened_->failing);
    return opened_->failure;
}

// Opens the file just long enough to learn its description. The text of a refused window is
// dropped, and on false the outputs are left as they were.
bool ModelWindowSize(const char* path, const PictureReading& reading, std::int64_t& width,
                     std::int64_t& height, bool* rawBlocks) {
    if (reading.reproject) return false;
    platform::RasterDescription description;
    std::string reason;
    platform::RasterFile* file = platform::OpenRaster(path, description, reason);
    platform::RasterWindow window;
    std::string message;
    ReadingRefusal refused = ReadingRefusal::None;
    // The null test comes first because WindowToRead is given *file.
    const bool model = file != nullptr && description.kind == platform::RasterKind::Elevation &&
                       WindowToRead(path, *file, description, reading, window, message, refused);
    platform::CloseRaster(file);
    if (!model) return false;
    width = window.width;
    height = window.height;
    if (rawBlocks != nullptr) *rawBlocks = description.rawBlocks;
    return true;
}

// The sides are tested before the product, which is thus computed only when both are within
// kMaxPictureSide.
bool ModelOverSizeLimits(const char* path, const PictureReading& reading) {
    std::int64_t width = 0, height = 0;
    return ModelWindowSize(path, reading, width, height) &&
           (width > kMaxPictureSide || height > kMaxPictureSide ||
            width * height > kMaxPicturePixels);
}

WorkResult OpenModelHeights(const char* path, const PictureReading& reading, int readers,
                            std::unique_ptr<ModelHeights>& heights, std::string& message,
                            WorkProgress* progress, ReadingRefusal* refusal) {
    heights.reset();
    if (refusal != nullptr) *refusal = ReadingRefusal::None;
    auto opened = std::make_unique<ModelHeights::Opened>();
    platform::RasterDescription description;
    std::string reason;
    opened->file = platform::OpenRaster(path, description, reason);
    if (opened->file == nullptr || description.kind != platform::RasterKind::Elevation) {
        // An empty reason means that the backend reported no error, so the message says the file
        // is no terrain model.
        message = reason.empty() ? Filled(_("Impossible de lire {} : ce n'est pas un modèle de "
                                            "terrain"),
                                          {Named(path)})
                                 : CannotRead(path, PrintableText(reason));
        return WorkResult::Refused;
    }
    ReadingRefusal refused = ReadingRefusal::None;
    platform::RasterWindow& window = opened->window;
    if (!WindowToRead(path, *opened->file, description, reading, window, message, refused)) {
        if (refusal != nullptr) *refusal = refused;
        return WorkResult::Refused;
    }
    // Done before the nodata rule, the ground size and the georeferencing are taken from
    // description, which has to stand for the window and not the whole file.
    if (window.width != description.width || window.height != description.height) {
        platform::DescribeWindow(*opened->file, window, description);
    }
    // The range is not known yet: during the pass this scale serves only to tell valid heights
    // from holes.
    const LevelScale rule =
        LevelScaleOf(ElevationRange{}, description.hasNodata, description.nodata);
    BeginPhase(progress, _(kPicturePhase), platform::RasterChunkCount(*opened->file, window));
    Found found;
    std::mutex joining;
    // The chunk is scanned outside the lock and only the short merge is done under it, so threads
    // seldom wait. Returning false asks for the visit to end.
    const auto visit = [&](const platform::RasterWindow& chunk, const double* samples) {
        const Found part = FoundIn(chunk, samples, rule, window);
        {
            const std::lock_guard<std::mutex> held(joining);
            Join(found, part);
        }
        AdvancePhase(progress, 1);
        return !StopRequested(progress);
    };
    if (!platform::VisitRasterChunks(*opened->file, window, visit, reason)) {
        // A visit cut short without a reason is one that progress stopped, not a failure.
        if (reason.empty()) return WorkResult::Stopped;
        message = HeightsUnreadable(path, reason);
        return WorkResult::Refused;
    }
    // A model of holes alone has no range to make levels from.
    if (found.range.validCount == 0) {
        message = NoValidHeight(path);
        return WorkResult::Refused;
    }
    opened->readers = platform::OpenWindowReaders(*opened->file, readers);
    ModelSummary summary;
    summary.width = window.width;
    summary.height = window.height;
    summary.range = found.range;
    summary.holes = found.holes;
    // Both sides must be finite and above zero. The sizes are copied below in either case, so test
    // this flag before using them.
    summary.georeferenced = description.georeferenced && FiniteGround(description.groundWidth) &&
                            FiniteGround(description.groundHeight);
    summary.groundWidth = description.groundWidth;
    summary.groundHeight = description.groundHeight;
    // Set only after the last refusal, so that heights stays null on failure. The constructor is
    // private, which rules out make_unique.
    heights.reset(new ModelHeights(std::move(opened)));
    heights->summary_ = summary;
    // Same nodata as in the pass, now with the range found, so that reads mark as holes the
    // samples counted there.
    heights->scale_ = LevelScaleOf(found.range, description.hasNodata, description.nodata);
    FinishPhase(progress);
    return WorkResult::Done;
}

// An elevation model read a window at a time, however large: its levels
// made from the lowest and highest valid sample found in a first pass over
// the file, as a whole map's are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "picture/picture_loading.h"
#include "terrain/elevation_levels.h"
#include "terrain/height_source.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// What the first pass found of a model, and what its header told.
struct ModelSummary {
    std::int64_t width = 0;  // of the window read
    std::int64_t height = 0;
    ElevationRange range;        // of the valid heights
    std::int64_t holes = 0;      // nodata and non-finite samples
    bool georeferenced = false;  // with a ground of finite size
    double groundWidth = 0.0;    // metres
    double groundHeight = 0.0;
};

class ModelHeights;

// True when path holds an elevation model whose window that reading asks for
// (its crop or box; no reprojection) passes kMaxPictureSide or
// kMaxPicturePixels: a model only OpenModelHeights reads. Reads the header
// alone; false for anything else, refusals among them.
bool ModelOverSizeLimits(const char* path, const PictureReading& reading);

// True when path holds an elevation model whose window that reading asks
// for (no reprojection) OpenModelHeights can read, its size then in width
// and height, and in *rawBlocks, when given, whether its samples lie
// uncompressed in the file (RasterDescription::rawBlocks). Reads the header
// alone; false for anything else.
bool ModelWindowSize(const char* path, const PictureReading& reading, std::int64_t& width,
                     std::int64_t& height, bool* rawBlocks = nullptr);

// Opens the elevation model at path (as ReadPictureFile's readers do, no
// other), its whole or the window reading's crop or box asks for, and finds
// the range of its valid heights in a pass over the file on every core, a
// few megabytes a thread, in the phase "Lecture de l'image" of progress.
// readers is the most datasets reading windows at once (1: one at a time).
// Neither reprojects nor fills holes: reading's reproject and nodataMode are
// the caller's to refuse. Returns Done with heights set; Refused with the
// refusal in message (today's texts: no model, unreadable, no valid height,
// the crop or box refused, then *refusal says which when given); Stopped
// when progress asked to stop.
WorkResult OpenModelHeights(const char* path, const PictureReading& reading, int readers,
                            std::unique_ptr<ModelHeights>& heights, std::string& message,
                            WorkProgress* progress = nullptr, ReadingRefusal* refusal = nullptr);

class ModelHeights final : public HeightSource {
public:
    ~ModelHeights() override;

    std::int64_t Width() const override { return summary_.width; }
    std::int64_t Height() const override { return summary_.height; }
    // Refused leaves the reason in LastFailure.
    WorkResult ReadWindow(const HeightWindow& window, double* levels,
                          std::uint8_t* holes) const override;

    // The model reduced by step in each direction (step >= 1) to
    // ceil(Width() / step) x ceil(Height() / step) samples, each the nearest
    // of the model's or of an overview fine enough (a hole never mixed into
    // a height), as levels and holes (1 or 0; holes may be null) as
    // ReadWindow gives them.
    // Reads strips on every core, advancing progress by its rows read.
    // Refused leaves the reason in LastFailure; Stopped when progress asked.
    WorkResult ReadReduced(std::int64_t step, double* levels, std::uint8_t* holes,
                           WorkProgress* progress = nullptr) const;

    const ModelSummary& Summary() const { return summary_; }
    // The backend's reason for the last failed read, printable.
    std::string LastFailure() const;

private:
    friend WorkResult OpenModelHeights(const char*, const PictureReading&, int,
                                       std::unique_ptr<ModelHeights>&, std::string&, WorkProgress*,
                                       ReadingRefusal*);
    struct Opened;
    explicit ModelHeights(std::unique_ptr<Opened> opened);

    std::unique_ptr<Opened> opened_;
    ModelSummary summary_;
    LevelScale scale_;
};

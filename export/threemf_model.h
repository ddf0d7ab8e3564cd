// The 3MF package's model as its writers lay it out: its text cut into jobs
// formatted and deflated on every core, and the package written around it.
// Internal to the 3MF writers (threemf_export.cpp, threemf_bands.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "export/text_writer.h"
#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_solid.h"
#include "terrain/work_progress.h"

namespace threemf_detail {

// The format's limit on a coordinate, which lib3mf enforces on reading.
constexpr float kMaxCoordinate = 1.0e9f;

// The model's text up to its first resource.
inline constexpr char kModelHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<model xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
    "unit=\"millimeter\" xml:lang=\"en-US\">\n"
    "\t<resources>\n";

// The same with the namespace of the Materials extension, for a model in colour.
inline constexpr char kColouredModelHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<model xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
    "xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\" "
    "unit=\"millimeter\" xml:lang=\"en-US\">\n"
    "\t<resources>\n";

// A solid's colours as numbers in the package's colour group: each mesh
// point's, and the bottom's.
struct SolidColours {
    std::vector<std::int32_t> ofPoint;
    std::int32_t bottom = 0;
};

// A mesh of its own vertices, a part of a banded object: its vertices are
// numbered from firstVertex in the object's, its triangles all of colour.
struct PartMesh {
    std::vector<TerrainPoint> vertices;
    std::vector<std::array<std::int32_t, 3>> triangles;
    std::int32_t firstVertex = 0;
    std::int32_t colour = 0;
};

// What a piece of the model's text runs over.
enum class Run { None, SolidVertices, SolidTriangles, PartVertices, PartTriangles, Palette };

// A piece of the model's text: fixed text before, then items [begin, end)
// of a run, then fixed text after.
struct Job {
    std::string head;
    Run run = Run::None;
    const TerrainSolid* solid = nullptr;
    const SolidColours* colours = nullptr;  // a coloured solid's triangles
    const PartMesh* part = nullptr;
    const std::vector<std::uint32_t>* palette = nullptr;
    ShortText group{};  // the colour group's id, for coloured triangles
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string tail;
};

// A colour's 3 bytes (red, green, blue) as 0xRRGGBB.
inline std::uint32_t PackedColour(const std::uint8_t* rgb) {
    return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The model's text cut into jobs of at most kChunkItems items each, as it is
// laid out piece by piece.
class JobList {
public:
    explicit JobList(const char* head) : pending_(head) {}

    void Text(const std::string& text) { pending_ += text; }

    // A run of count items between open and close.
    void Items(Job pattern, std::int64_t count, const char* open, const char* close) {
        pending_ += open;
        for (std::int64_t first = 0; first < count; first += kChunkItems) {
            Job job = pattern;
            job.head = std::move(pending_);
            pending_.clear();
            job.begin = first;
            job.end = std::min(count, first + kChunkItems);
            jobs_.push_back(std::move(job));
        }
        pending_ += close;
    }

    std::vector<Job> Finish() {
        Job last;
        last.head = std::move(pending_);
        jobs_.push_back(std::move(last));
        return std::move(jobs_);
    }

private:
    std::string pending_;
    std::vector<Job> jobs_;
};

// A colour group of id, palette's colours (0xRRGGBB) in order, as jobs of list.
void PaletteJobs(JobList& list, const std::vector<std::uint32_t>& palette, const ShortText& id);

// Opens path, writes the package of jobs' model (and PrusaSlicer's model
// configuration config, when not empty) as units units of work told to
// progress, and replaces the target by it. Returns Ok, or a failure or the
// stop, the target then as it was.
WriteResult WritePackageFile(std::string& path, std::int64_t units, const std::vector<Job>& jobs,
                             const std::string& config, WorkProgress* progress);

}  // namespace threemf_detail

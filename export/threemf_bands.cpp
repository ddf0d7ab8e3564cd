/*
 * Writes a solid that is already cut into coloured bands as a single 3MF object. Export3mfBands
 * checks the bands, has IndexBand give each one its own list of shared vertices, and reduces the
 * colours to a sorted palette. PartJobs then lays out the model as jobs, PartConfig names each
 * band's run of triangles, and WritePackageFile writes both. The jobs point into the parts and the
 * palette, so these must be complete before the jobs are made and stay in place until the write
 * returns.
 */
#include "export/threemf_bands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/threemf_model.h"

namespace {

using namespace threemf_detail;

// The name of a banded object's part k, from 1, as the STL bands' files run.
std::string PartName(std::size_t k) { return "terrain-band-" + std::to_string(k); }

// The banded object: one mesh of parts, each of its own colour of palette.
std::vector<Job> PartJobs(const std::vector<PartMesh>& parts,
                          const std::vector<std::uint32_t>& palette) {
    JobList list(kColouredModelHead);
    const ShortText group = IntegerText(2);
    PaletteJobs(list, palette, group);
    list.Text("\t\t<object id=\"1\" name=\"terrain\" type=\"model\" pid=\"2\" pindex=\"" +
              std::to_string(parts.front().colour) + "\">\n\t\t\t<mesh>\n");
    list.Text("\t\t\t\t<vertices>\n");
    // The vertices of all parts go first and the triangles after, both in the order of parts,
    // since firstVertex counts the vertices of the parts before.
    for (const PartMesh& part : parts) {
        Job vertices;
        vertices.run = Run::PartVertices;
        vertices.part = &part;
        list.Items(vertices, static_cast<std::int64_t>(part.vertices.size()), "", "");
    }
    list.Text("\t\t\t\t</vertices>\n\t\t\t\t<triangles>\n");
    for (const PartMesh& part : parts) {
        Job triangles;
        triangles.run = Run::PartTriangles;
        triangles.part = &part;
        triangles.group = group;
        list.Items(triangles, static_cast<std::int64_t>(part.triangles.size()), "", "");
    }
    list.Text(
        "\t\t\t\t</triangles>\n\t\t\t</mesh>\n\t\t</object>\n\t</resources>\n\t<build>\n"
        "\t\t<item objectid=\"1\" />\n\t</build>\n</model>\n");
    return list.Finish();
}

// PrusaSlicer's model configuration: the parts as ranges of the object's
// triangles, which it loads as one object of several parts.
std::string PartConfig(const std::vector<PartMesh>& parts) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
        " <object id=\"1\" instances_count=\"1\">\n"
        "  <metadata type=\"object\" key=\"name\" value=\"terrain\"/>\n";
    // Both ids count triangles over the whole object and lastid is inclusive: parts of 10 and 4
    // triangles give 0 to 9 and 10 to 13. An empty part would give a lastid below its firstid,
    // which the check in Export3mfBands rules out.
    std::int64_t first = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto count = static_cast<std::int64_t>(parts[k].triangles.size());
        text += "  <volume firstid=\"" + std::to_string(first) + "\" lastid=\"" +
                std::to_string(first + count - 1) + "\">\n";
        text += "   <metadata type=\"volume\" key=\"name\" value=\"" + PartName(k + 1) + "\"/>\n";
        text += "  </volume>\n";
        first += count;
    }
    return text + " </object>\n</config>\n";
}

// A corner's three floats as raw bits, so that corners are shared only on an exact match, with no
// tolerance.
struct CornerKey {
    std::uint32_t bits[3];
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    std::size_t operator()(const CornerKey& key) const {
        // Each step mixes in one coordinate and multiplies, which carries differences upwards; the
        // last shift folds high bits back into the low ones, from which a table may pick its
        // bucket.
        std::uint64_t h = key.bits[0] * 0x9e3779b97f4a7c15u;
        h = (h ^ key.bits[1]) * 0xff51afd7ed558ccdu;
        h = (h ^ key.bits[2]) * 0xc4ceb9fe1a85ec53u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A band's triangles as a mesh of shared vertices, numbered as they come.
void IndexBand(std::span<const BandTriangle> triangles, PartMesh& part) {
    std::unordered_map<CornerKey, std::int32_t, CornerHash> numbers;
    numbers.reserve(triangles.size());
    part.triangles.reserve(triangles.size());
    for (const BandTriangle& t : triangles) {
        std::array<std::int32_t, 3> index{};
        for (int k = 0; k < 3; ++k) {
            // Plus zero: a negative zero is the same point as zero.
            const TerrainPoint p{t.corner[k].x + 0.0f, t.corner[k].y + 0.0f, t.corner[k].z + 0.0f};
            CornerKey key;
            std::memcpy(key.bits, &p, sizeof key.bits);
            // The number offered is the count of vertices so far, so a new corner gets the index
            // it is about to be pushed at and a known one keeps its first. Two triangles sharing
            // an edge give 4 vertices and 6 indices.
            const auto [at, added] =
                numbers.try_emplace(key, static_cast<std::int32_t>(part.vertices.size()));
            if (added) part.vertices.push_back(p);
            index[static_cast<std::size_t>(k)] = at->second;
        }
        part.triangles.push_back(index);
    }
}

}  // namespace

WriteResult Export3mfBands(std::span<const ThreeMfBand> bands, std::string& path,
                           WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    if (bands.empty()) return WriteResult::Failure(0);
    std::int64_t units = 0;
    for (const ThreeMfBand& band : bands) {
        if (band.triangles.empty()) return WriteResult::Failure(0);
        // The test is negated so that a height that is not a number fails too.
        for (const BandTriangle& t : band.triangles)
            for (const TerrainPoint& p : t.corner)
                if (!(std::fabs(p.y) <= kMaxCoordinate)) {
                    return WriteResult::Failure(WriteResult::kBeyondFormat3mf);
                }
        units += static_cast<std::int64_t>(band.triangles.size());
    }
    std::vector<PartMesh> parts(bands.size());
    std::vector<std::uint32_t> palette;
    try {
        std::int64_t first = 0;
        for (std::size_t k = 0; k < bands.size(); ++k) {
            IndexBand(bands[k].triangles, parts[k]);
            parts[k].firstVertex = static_cast<std::int32_t>(first);
            first += static_cast<std::int64_t>(parts[k].vertices.size());
            if (first > std::numeric_limits<std::int32_t>::max()) return WriteResult::Failure(0);
            palette.push_back(PackedColour(bands[k].colour));
        }
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    }
    // Bands of one colour share an entry: 0xFF0000, 0x00FF00 and 0xFF0000 leave 0x00FF00 and
    // 0xFF0000, and the bands get the numbers 1, 0 and 1.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const std::uint32_t rgb = PackedColour(bands[k].colour);
        parts[k].colour = static_cast<std::int32_t>(
            std::lower_bound(palette.begin(), palette.end(), rgb) - palette.begin());
        // Progress counts vertices as well as triangles, and the number of vertices is known only
        // after IndexBand has merged the corners.
        units += static_cast<std::int64_t>(parts[k].vertices.size());
    }
    std::vector<Job> jobs;
    std::string config;
    try {
        jobs = PartJobs(parts, palette);
        config = PartConfig(parts);
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    }
    return WritePackageFile(path, units, jobs, config, progress);
}

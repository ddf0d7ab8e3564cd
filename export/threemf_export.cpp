/*
 * Describes closed terrain solids as 3MF objects and hands them over to be written. The
 * single-solid entry points wrap their solid as one piece and end in Export3mfPieces, which checks
 * the pieces, has NumberColours turn point colours into palette numbers, and has ModelJobs lay out
 * the model before WritePackageFile writes it. NumberColours must run first, because ModelJobs
 * takes an empty colour list to mean a plain model and otherwise keeps pointers into it. Pieces,
 * colours and palette must therefore outlive the jobs.
 */
#include "export/threemf_export.h"

#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/threemf_model.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_solid.h"

namespace {

using namespace threemf_detail;

// The bottom of a coloured solid, under every colour of its top: a mid grey.
constexpr std::uint32_t kBottomColour = 0x808080;

// Tells whether the solid's heights lie within kMaxCoordinate on either side of zero; x and z are
// not looked at. A solid walked from a grid is judged by the grid's lowest and highest heights,
// and a failure to get those counts as beyond the limit. A point's height that is not a number
// fails the comparison.
bool WithinFormatLimit(const TerrainSolid& solid) {
    const auto within = [](float y) { return std::fabs(y) <= kMaxCoordinate; };
    if (!within(solid.bottom)) return false;
    if (solid.grid != nullptr) {
        float lowest = 0.0f, highest = 0.0f;
        return DenseGridHeights(*solid.grid, lowest, highest) && within(lowest) && within(highest);
    }
    for (std::int32_t i = 0; i < solid.pointCount; ++i)
        if (!within(solid.points[i].y)) return false;
    return true;
}

// An object's name as an attribute's text.
std::string Escaped(const std::string& text) {
    std::string out;
    // Each character of the input is looked at once, so the ampersand that starts a replacement is
    // not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A number of a transform, as short as it reads back.
std::string TransformNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The model of pieces; with colours (one for each piece, or none), a colour
// group of palette first.
std::vector<Job> ModelJobs(std::span<const ThreeMfPiece> pieces,
                           const std::vector<SolidColours>& colours,
                           const std::vector<std::uint32_t>& palette) {
    const bool coloured = !colours.empty();
    JobList list(coloured ? kColouredModelHead : kModelHead);
    // The colour group's id follows the objects', which stay what they were.
    const ShortText group = IntegerText(static_cast<std::int32_t>(pieces.size() + 1));
    if (coloured) PaletteJobs(list, palette, group);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TerrainSolid& solid = pieces[i].solid;
        std::string object = "\t\t<object id=\"" + std::to_string(i + 1) + "\" name=\"" +
                             Escaped(pieces[i].name) + "\" type=\"model\"";
        if (coloured) {
            // The object's default colour is the bottom's; its triangles still name their own.
            object += " pid=\"" + std::string(group.text, group.length) + "\" pindex=\"" +
                      std::to_string(colours[i].bottom) + "\"";
        }
        list.Text(object + ">\n\t\t\t<mesh>\n");
        Job vertices;
        vertices.run = Run::SolidVertices;
        vertices.solid = &solid;
        list.Items(vertices, solid.vertexCount, "\t\t\t\t<vertices>\n", "\t\t\t\t</vertices>\n");
        Job triangles;
        triangles.run = Run::SolidTriangles;
        triangles.solid = &solid;
        triangles.colours = coloured ? &colours[i] : nullptr;
        triangles.group = group;
        list.Items(triangles, solid.triangleCount, "\t\t\t\t<triangles>\n",
                   "\t\t\t\t</triangles>\n");
        list.Text("\t\t\t</mesh>\n\t\t</object>\n");
    }
    std::string build = "\t</resources>\n\t<build>\n";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ThreeMfPiece& piece = pieces[i];
        build += "\t\t<item objectid=\"" + std::to_string(i + 1) + "\"";
        // An item that stays where it is carries no transform, as before.
        if (piece.moved && (piece.moveX != 0.0f || piece.moveY != 0.0f)) {
            // The first nine numbers are the identity and the last three the shift, so a move by
            // (10, -5) ends in 10 -5 0.
            build += " transform=\"1 0 0 0 1 0 0 0 1 " + TransformNumber(piece.moveX) + " " +
                     TransformNumber(piece.moveY) + " 0\"";
        }
        build += " />\n";
    }
    list.Text(build + "\t</build>\n</model>\n");
    return list.Finish();
}

// The distinct colours of the pieces' points and the bottom's, in order of
// value, and each piece's colours as numbers among them; nothing for pieces
// without colours.
void NumberColours(std::span<const ThreeMfPiece> pieces, std::vector<SolidColours>& colours,
                   std::vector<std::uint32_t>& palette) {
    // Leaving both lists empty is how ModelJobs learns that the model is plain. Looking at the
    // first piece is enough, since Export3mfPieces has refused a mix.
    if (pieces.empty() || pieces.front().colours == nullptr) return;
    std::vector<std::uint32_t> all{kBottomColour};
    for (const ThreeMfPiece& piece : pieces)
        for (std::int32_t i = 0; i < piece.solid.pointCount; ++i)
            all.push_back(PackedColour(piece.colours + 3 * std::size_t(i)));
    tbb::parallel_sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    palette = std::move(all);
    // The position of the first entry not below rgb is its number, as every colour asked for is in
    // the palette. With points of 0x00FF00 and 0xFF0000 the palette is 0x00FF00, 0x808080,
    // 0xFF0000, and the bottom is number 1.
    const auto number = [&palette](std::uint32_t rgb) {
        return static_cast<std::int32_t>(std::lower_bound(palette.begin(), palette.end(), rgb) -
                                         palette.begin());
    };
    colours.resize(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const ThreeMfPiece& piece = pieces[k];
        SolidColours& out = colours[k];
        // Sized before the ranges run: each range then writes elements of its own and only reads
        // the palette, so none needs a lock.
        out.ofPoint.resize(static_cast<std::size_t>(piece.solid.pointCount));
        ForEachRange(piece.solid.pointCount, 1 << 14, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t i = begin; i < end; ++i)
                out.ofPoint[static_cast<std::size_t>(i)] =
                    number(PackedColour(piece.colours + 3 * i));
        });
        out.bottom = number(kBottomColour);
    }
}

}  // namespace

WriteResult Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress) {
    return Export3mfColoured(mesh, quads, base, nullptr, path, progress);
}

WriteResult Export3mfColoured(const TerrainMesh& mesh, bool quads, double base,
                              const std::uint8_t* colours, std::string& path,
                              WorkProgress* progress) {
    // The name is completed before the solid is described, so path is settled even on a failure;
    // Export3mfPieces applies the rule again and counts on it leaving a completed name alone.
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    ThreeMfPiece piece;
    piece.name = "terrain";
    piece.colours = colours;
    if (!DescribeTerrainSolid(mesh, quads, base, piece.solid)) return WriteResult::Failure(0);
    return Export3mfPieces(std::span<const ThreeMfPiece>(&piece, 1), path, progress);
}

WriteResult ExportDense3mf(const DenseGrid& grid, bool quads, double base, std::string& path,
                           WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    ThreeMfPiece piece;
    piece.name = "terrain";
    if (!DescribeDenseSolid(grid, quads, base, piece.solid)) return WriteResult::Failure(0);
    return Export3mfPieces(std::span<const ThreeMfPiece>(&piece, 1), path, progress);
}

WriteResult Export3mfPieces(std::span<const ThreeMfPiece> pieces, std::string& path,
                            WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    std::int64_t units = 0;
    // With no piece the loop is passed over, so front() is reached only when there is one, and the
    // check after the loop reports the failure.
    for (const ThreeMfPiece& piece : pieces) {
        if (!WithinFormatLimit(piece.solid)) {
            return WriteResult::Failure(WriteResult::kBeyondFormat3mf);
        }
        if ((piece.colours == nullptr) != (pieces.front().colours == nullptr)) {
            return WriteResult::Failure(0);
        }
        // Widened before adding, so that the sum is made in 64 bits. The palette is left out,
        // since PackJob counts no units for it.
        units += std::int64_t{piece.solid.vertexCount} + piece.solid.triangleCount;
    }
    if (pieces.empty()) return WriteResult::Failure(0);
    std::vector<SolidColours> colours;
    std::vector<std::uint32_t> palette;
    std::vector<Job> jobs;
    try {
        NumberColours(pieces, colours, palette);
        jobs = ModelJobs(pieces, colours, palette);
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    }
    // The empty configuration leaves that entry out of the package.
    return WritePackageFile(path, units, jobs, {}, progress);
}

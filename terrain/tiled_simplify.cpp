/*
 * Simplifies a height grid tile by tile and joins the results into one mesh. SimplifiesByTiles
 * tells whether a grid goes this way, and SimplifyTerrainTiles does the work: it cuts both axes
 * into boxes, then for several boxes at once reads the levels, fixes the border points and
 * simplifies the inside. The parallel ranges share a byte count and the first failure, and each
 * writes its result in its own slot of the tile list. JoinTiles runs after they have all ended,
 * merging the points that neighbours have in common and renumbering the faces. The joins have no
 * cracks because two neighbours work out their common edge separately from the same levels, walked
 * in the same direction.
 */
#include "terrain/tiled_simplify.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/translation.h"
#include "terrain/line_simplify.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_tiles.h"

namespace {

// Grids up to this many cells a side are simplified whole: the tiles' edges
// would only add triangles.
constexpr std::int32_t kWholeDivisions = 4096;

// Where the tiles begin along an axis, the axis's end last, and whether each
// line keeps every point (a line between print pieces).
struct AxisCuts {
    // Strictly rising grid lines, one more than there are tiles: tile i spans at[i] to at[i + 1].
    std::vector<std::int32_t> at;
    // One flag per entry of at. The axis's two ends are 0, having no piece beyond them.
    std::vector<char> keepsAll;
};

// Cuts each piece by itself, so that every line between pieces is also a tile line. With 5000
// divisions, 2 pieces and 1024 cells a tile, each piece is 2500 long and takes (2500 + 1023) /
// 1024 = 3 tiles: at is 0, 833, 1667, 2500, 3333, 4167, 5000, and keepsAll is set for 2500 alone.
AxisCuts CutAxis(std::int32_t divisions, std::int32_t pieces, std::int32_t tileCells) {
    AxisCuts cuts;
    for (std::int32_t p = 0; p < pieces; ++p) {
        const std::int32_t first = TileLine(p, divisions, pieces);
        const std::int32_t length = TileLine(p + 1, divisions, pieces) - first;
        // Rounded up, so that no tile is longer than tileCells; a piece shorter than that is one
        // tile.
        const std::int32_t tiles = std::max(1, (length + tileCells - 1) / tileCells);
        for (std::int32_t t = 0; t < tiles; ++t) {
            cuts.at.push_back(first + TileLine(t, length, tiles));
            // The first line of each piece but the first is the one it shares with the piece
            // before it.
            cuts.keepsAll.push_back(t == 0 && p > 0);
        }
    }
    cuts.at.push_back(divisions);
    cuts.keepsAll.push_back(0);
    return cuts;
}

// The pixel that each grid line of an axis samples, as the dense grid does.
std::vector<std::int32_t> AxisSamples(std::int32_t divisions, std::int32_t pixels) {
    // One more sample than cells, since both ends of the axis are grid lines.
    std::vector<std::int32_t> samples(static_cast<std::size_t>(divisions) + 1);
    std::vector<float> positions(samples.size());
    // The positions are dropped here; JoinTiles walks the axes again with the real extent to place
    // the points.
    WalkGridAxis(divisions, pixels, 50.0, samples.data(), positions.data());
    return samples;
}

// The levels of grid columns x0..x1 and rows z0..z1, rows of (x1 - x0 + 1).
// One read of the pixels they span when that is not many more than the
// points, else one read per row of points.
WorkResult ReadTile(const HeightSource& source, const std::vector<std::int32_t>& columns,
                    const std::vector<std::int32_t>& rows, std::int32_t x0, std::int32_t x1,
                    std::int32_t z0, std::int32_t z1, std::vector<double>& levels) {
    // Both end lines belong to the tile, so it has one more point than cells each way; the next
    // tile reads the common line again.
    const std::size_t width = static_cast<std::size_t>(x1 - x0) + 1;
    const std::size_t height = static_cast<std::size_t>(z1 - z0) + 1;
    levels.resize(width * height);
    const std::int32_t px0 = columns[static_cast<std::size_t>(x0)];
    const std::int32_t px1 = columns[static_cast<std::size_t>(x1)];
    const std::int32_t py0 = rows[static_cast<std::size_t>(z0)];
    const std::int32_t py1 = rows[static_cast<std::size_t>(z1)];
    const std::size_t pixelWidth = static_cast<std::size_t>(px1 - px0) + 1;
    const std::size_t pixelHeight = static_cast<std::size_t>(py1 - py0) + 1;
    // As many pixels as points both ways: the window is already laid out as levels is, and is read
    // straight into it.
    if (pixelWidth == width && pixelHeight == height) {
        return source.ReadWindow({px0, py0, px1 - px0 + 1, py1 - py0 + 1}, levels.data(), nullptr);
    }
    // Picks a row's samples out of pixels that start at px0, which is why px0 is taken off each
    // column.
    const auto sampleRow = [&](const double* pixels, std::size_t z) {
        for (std::size_t x = 0; x < width; ++x) {
            levels[z * width + x] = pixels[columns[x0 + x] - px0];
        }
    };
    std::vector<double> pixels;
    // For 1025 x 1025 points taken at every second pixel, the window is 2049 x 2049 = 4198401
    // pixels, under 4 x 1050625 = 4202500, and is read at once. At every third pixel it is 3073 x
    // 3073 = 9443329, and the rows are read one by one, which holds a single row of pixels.
    if (pixelWidth * pixelHeight <= 4 * width * height) {
        pixels.resize(pixelWidth * pixelHeight);
        const WorkResult read =
            source.ReadWindow({px0, py0, px1 - px0 + 1, py1 - py0 + 1}, pixels.data(), nullptr);
        if (read != WorkResult::Done) return read;
        for (std::size_t z = 0; z < height; ++z) {
            const std::size_t y = static_cast<std::size_t>(rows[z0 + z] - py0);
            sampleRow(pixels.data() + y * pixelWidth, z);
        }
        return WorkResult::Done;
    }
    pixels.resize(pixelWidth);
    // The pixel row now in the buffer, -1 standing for none. Grid rows that sample the same pixel
    // row then cost one read.
    std::int32_t held = -1;
    for (std::size_t z = 0; z < height; ++z) {
        const std::int32_t y = rows[z0 + z];
        if (y != held) {
            const WorkResult read =
                source.ReadWindow({px0, y, px1 - px0 + 1, 1}, pixels.data(), nullptr);
            if (read != WorkResult::Done) return read;
            held = y;
        }
        sampleRow(pixels.data(), z);
    }
    return WorkResult::Done;
}

// The border points a tile keeps besides its corners: along each edge every
// point when it lies between print pieces, else the line's own choice.
std::vector<TilePoint> TileBorder(const std::vector<double>& levels, std::int32_t width,
                                  std::int32_t height, const bool keepsAll[4], double maxError) {
    // The distance between two rows of levels; stepping by it walks down a column.
    const std::ptrdiff_t stride = width + 1;
    std::vector<TilePoint> border;
    std::vector<std::int32_t> kept;
    // Top, bottom, left, right: each walked from its lower coordinate, as
    // the neighbour across it walks it.
    const struct {
        // Where the edge starts in levels and how far apart its points lie, so that rows and
        // columns go through the same loop.
        const double* first;
        std::ptrdiff_t step;
        std::int32_t count;
        // Says which coordinate runs along the edge: x for a row, z otherwise. The other one stays
        // at fixed.
        bool row;
        std::int32_t fixed;
    } edges[4] = {{levels.data(), 1, width + 1, true, 0},
                  {levels.data() + height * stride, 1, width + 1, true, height},
                  {levels.data(), stride, height + 1, false, 0},
                  {levels.data() + width, stride, height + 1, false, width}};
    for (int e = 0; e < 4; ++e) {
        kept.clear();
        if (keepsAll[e]) {
            for (std::int32_t i = 0; i < edges[e].count; ++i)
                kept.push_back(i);
        } else {
            // The choice depends on the line's levels, their order and maxError alone. The tile
            // across the edge passes the same three, and so keeps the same points without the two
            // having to talk to each other.
            SimplifyLine(edges[e].first, edges[e].step, edges[e].count, maxError, kept);
        }
        for (const std::int32_t i : kept) {
            // Corners lie on two edges and would be listed twice; they are left out, as border
            // holds the points besides them.
            if (i == 0 || i == edges[e].count - 1) continue;
            border.push_back(edges[e].row ? TilePoint{i, edges[e].fixed}
                                          : TilePoint{edges[e].fixed, i});
        }
    }
    return border;
}

// A tile's bytes while it is simplified, before its triangles are known:
// its levels and the first arrays.
std::uint64_t TileLevelBytes(std::int32_t width, std::int32_t height) {
    return (static_cast<std::uint64_t>(width) + 1) * (static_cast<std::uint64_t>(height) + 1) *
           sizeof(double);
}

// What a simplified tile holds once done.
std::uint64_t KeptBytes(const SimplifiedTile& tile) {
    // Capacities, not sizes, since it is the memory reserved that counts against the limit.
    return tile.points.capacity() * sizeof(TilePoint) + tile.levels.capacity() * sizeof(double) +
           tile.corners.capacity() * sizeof(std::int32_t);
}

struct TileBox {
    // Grid lines, both ends included: a box's x1 is the x0 of the box to its right.
    std::int32_t x0, x1, z0, z1;
};

// The tiles' points and triangles as one mesh: points shared along tile
// edges once, in grid order, and faces tile after tile.
bool JoinTiles(const std::vector<TileBox>& boxes, std::vector<SimplifiedTile>& tiles,
               std::int32_t dx, std::int32_t dz, std::int32_t pixelsX, std::int32_t pixelsZ,
               double maxHeight, TerrainExtent extent, std::uint64_t room, TerrainMesh& mesh) {
    // Points are numbered x * column + z, so grid order goes down one column of the grid before
    // the next. With dz = 4, column is 5 and the point x = 3, z = 2 is 17; 17 / 5 and 17 % 5 give
    // back 3 and 2.
    const std::int64_t column = std::int64_t{dz} + 1;
    // Grid indices fit in 32 bits (SimplifyTerrainTiles checks); each point
    // with its height as the mesh holds it.
    struct Keyed {
        std::int32_t index;
        float height;
    };
    // Points on tile edges are counted once per tile that has them, so all is an upper bound on
    // the mesh's points.
    std::size_t all = 0, faces = 0;
    for (const SimplifiedTile& tile : tiles) {
        all += tile.points.size();
        faces += tile.corners.size() / 3;
    }
    // The keyed points, the mesh and its lists, beside the tiles.
    const std::uint64_t joining =
        all * sizeof(Keyed) + all * (sizeof(TerrainPoint) + 12) + faces * sizeof(TerrainFace);
    // Checked before anything is allocated; SimplifyTerrainTiles catches this and returns
    // NoMemory.
    if (joining > room) throw std::bad_alloc();
    std::vector<Keyed> keyed;
    keyed.reserve(all);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        for (std::size_t i = 0; i < tiles[t].points.size(); ++i) {
            const TilePoint p = tiles[t].points[i];
            const std::int64_t index =
                (std::int64_t{boxes[t].x0} + p.x) * column + boxes[t].z0 + p.z;
            keyed.push_back({static_cast<std::int32_t>(index),
                             static_cast<float>(tiles[t].levels[i] * maxHeight)});
        }
        // Swapping with an empty vector gives the memory back, which clear would not. The heights
        // now live in keyed, so the levels are no longer needed.
        std::vector<double>().swap(tiles[t].levels);
    }
    // After this sort a point's place in keyed is its index in the mesh, which the outline,
    // gridIndex and the faces all rely on.
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& l, const Keyed& r) { return l.index < r.index; });
    // Copies of a point on a tile edge are now side by side and are reduced to one. Which copy
    // stays does not matter, as the tiles sampled that grid point from the same pixel.
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const Keyed& l, const Keyed& r) { return l.index == r.index; }),
                keyed.end());
    // The mesh counts its points and faces in 32 bits.
    if (keyed.size() > static_cast<std::size_t>(INT32_MAX) ||
        faces > static_cast<std::size_t>(INT32_MAX)) {
        throw std::bad_alloc();
    }
    const std::size_t count = keyed.size();
    std::vector<std::int32_t> outline;
    const auto gridX = [&](std::size_t i) {
        return static_cast<std::int32_t>(keyed[i].index / column);
    };
    const auto gridZ = [&](std::size_t i) {
        return static_cast<std::int32_t>(keyed[i].index % column);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t x = gridX(i), z = gridZ(i);
        // A point is on the outline when it lies on the border of the whole grid; inner tile edges
        // do not count.
        if (x == 0 || z == 0 || x == dx || z == dz) outline.push_back(static_cast<std::int32_t>(i));
    }
    // Clockwise from the first corner, seen from above, as the whole
    // simplification lists it.
    const auto side = [&](std::int32_t i) {
        const std::int32_t x = gridX(static_cast<std::size_t>(i));
        const std::int32_t z = gridZ(static_cast<std::size_t>(i));
        if (z == 0 && x < dx) return std::int64_t{x};
        if (x == dx && z < dz) return std::int64_t{dx} + z;
        if (z == dz && x > 0) return std::int64_t{dx} + dz + (dx - x);
        return std::int64_t{2} * dx + dz + (dz - z);
    };
    std::sort(outline.begin(), outline.end(),
              [&](std::int32_t l, std::int32_t r) { return side(l) < side(r); });
    std::vector<std::int32_t> columns(static_cast<std::size_t>(dx) + 1);
    std::vector<std::int32_t> rows(static_cast<std::size_t>(dz) + 1);
    std::vector<float> xs(columns.size()), zs(rows.size());
    WalkGridAxis(dx, pixelsX, extent.halfX, columns.data(), xs.data());
    WalkGridAxis(dz, pixelsZ, extent.halfZ, rows.data(), zs.data());

    mesh.pointCount = static_cast<std::int32_t>(count);
    mesh.faceCount = static_cast<std::int32_t>(faces);
    mesh.outlineCount = static_cast<std::int32_t>(outline.size());
    // On failure some arrays may already be allocated; the caller frees the mesh.
    if (!mesh.points.Allocate(count) || !mesh.faces.Allocate(faces) ||
        !mesh.gridIndex.Allocate(count) || !mesh.outline.Allocate(outline.size())) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        mesh.points[i] = {xs[static_cast<std::size_t>(gridX(i))], keyed[i].height,
                          zs[static_cast<std::size_t>(gridZ(i))]};
        mesh.gridIndex[i] = keyed[i].index;
    }
    // Running totals of the faces: tiles of 2, 3 and 1 faces start at 0, 2 and 5. Each tile thus
    // writes a slice of its own, without a lock, and the order of the faces does not depend on
    // which thread runs first.
    std::vector<std::size_t> firstFace(tiles.size() + 1, 0);
    for (std::size_t t = 0; t < tiles.size(); ++t)
        firstFace[t + 1] = firstFace[t] + tiles[t].corners.size() / 3;
    ForEachRange(
        static_cast<std::int64_t>(tiles.size()), 1, [&](std::int64_t first, std::int64_t end) {
            for (auto t = static_cast<std::size_t>(first); t < static_cast<std::size_t>(end); ++t) {
                const SimplifiedTile& tile = tiles[t];
                // Maps the tile's own point numbers to the mesh's.
                std::vector<std::int32_t> global(tile.points.size());
                for (std::size_t i = 0; i < tile.points.size(); ++i) {
                    const std::int64_t index =
                        (std::int64_t{boxes[t].x0} + tile.points[i].x) * column + boxes[t].z0 +
                        tile.points[i].z;
                    // The search always lands on the point itself, since every tile point was put
                    // in keyed and only its duplicates were removed.
                    global[i] = static_cast<std::int32_t>(
                        std::lower_bound(
                            keyed.begin(), keyed.end(), index,
                            [](const Keyed& k, std::int64_t v) { return k.index < v; }) -
                        keyed.begin());
                }
                TerrainFace* out = mesh.faces.data() + firstFace[t];
                for (std::size_t f = 0; 3 * f < tile.corners.size(); ++f) {
                    out[f] = {{global[static_cast<std::size_t>(tile.corners[3 * f])],
                               global[static_cast<std::size_t>(tile.corners[3 * f + 1])],
                               global[static_cast<std::size_t>(tile.corners[3 * f + 2])]}};
                }
                // The faces' pages are touched as the tiles' are freed, so
                // that the two are not held whole together.
                std::vector<TilePoint>().swap(tiles[t].points);
                std::vector<std::int32_t>().swap(tiles[t].corners);
            }
        });
    std::copy(outline.begin(), outline.end(), mesh.outline.data());
    mesh.build = NextMeshBuild();
    return true;
}

}  // namespace

// The longer axis decides: without a triangle budget and with an error bound, 5000 x 100 cells go
// by tiles and 4096 x 4096 do not.
bool SimplifiesByTiles(std::int32_t divisionsX, std::int32_t divisionsZ,
                       const SimplifyLimits& limits) {
    if (!limits.byTiles) return false;
    const std::int32_t most = std::max(divisionsX, divisionsZ);
    // A budget is met more closely by the whole grid: tiles only beyond it.
    if (limits.maxTriangles > 0) return most > kMaxSimplifiedDivisions;
    return limits.maxError > 0.0 && most > kWholeDivisions;
}

// Checks the request, simplifies the tiles in parallel, then joins them on the calling thread.
// Errors inside the parallel part are turned into a WorkResult and looked at once it has ended.
WorkResult SimplifyTerrainTiles(const HeightSource& source, std::int32_t divisionsX,
                                std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                                SimplifyLimits limits, TerrainMesh& mesh, double* reachedError,
                                WorkProgress* progress, std::int32_t tileCells) {
    FreeTerrainMesh(mesh);
    // Set before the checks, so that a refused call leaves an empty mesh too.
    mesh.pointCount = 0;
    mesh.faceCount = 0;
    const std::int64_t pixelsX = source.Width(), pixelsZ = source.Height();
    // The product keeps every grid index within 32 bits: a square grid may have 46339 cells a side
    // (46340 x 46340 = 2147395600 points) but not 46340. Writing !(maxError > 0.0) also refuses
    // NaN, and no more pieces than cells means that no piece is empty.
    if (pixelsX <= 0 || pixelsZ <= 0 || pixelsX > INT32_MAX || pixelsZ > INT32_MAX ||
        divisionsX < 1 || divisionsZ < 1 || divisionsX > kMaxTiledDivisions ||
        divisionsZ > kMaxTiledDivisions || !(limits.maxError > 0.0) ||
        (std::int64_t{divisionsX} + 1) * (std::int64_t{divisionsZ} + 1) > INT32_MAX ||
        limits.tilesX < 1 || limits.tilesZ < 1 || limits.tilesX > divisionsX ||
        limits.tilesZ > divisionsZ) {
        return WorkResult::Refused;
    }
    // A tile size out of range is brought into it, not refused.
    tileCells = std::clamp(tileCells, 2, kMaxSimplifiedDivisions);
    try {
        const AxisCuts cutsX = CutAxis(divisionsX, limits.tilesX, tileCells);
        const AxisCuts cutsZ = CutAxis(divisionsZ, limits.tilesZ, tileCells);
        const std::vector<std::int32_t> columns =
            AxisSamples(divisionsX, static_cast<std::int32_t>(pixelsX));
        const std::vector<std::int32_t> rows =
            AxisSamples(divisionsZ, static_cast<std::int32_t>(pixelsZ));
        const std::size_t acrossX = cutsX.at.size() - 1, acrossZ = cutsZ.at.size() - 1;
        // Row after row of tiles, each row left to right.
        std::vector<TileBox> boxes;
        for (std::size_t j = 0; j < acrossZ; ++j)
            for (std::size_t i = 0; i < acrossX; ++i)
                boxes.push_back({cutsX.at[i], cutsX.at[i + 1], cutsZ.at[j], cutsZ.at[j + 1]});
        // Sized beforehand, one slot per box, so that ranges running at once never move or share
        // an element.
        std::vector<SimplifiedTile> tiles(boxes.size());
        // The bytes charged against limits.maxBytes: the levels of tiles in flight and the results
        // kept so far.
        std::atomic<std::uint64_t> held{0};
        std::atomic<int> failed{static_cast<int>(WorkResult::Done)};
        // Replaces Done only, so the first failure is the one returned and later ones are ignored.
        const auto fail = [&](WorkResult result) {
            int done = static_cast<int>(WorkResult::Done);
            failed.compare_exchange_strong(done, static_cast<int>(result));
        };
        BeginPhase(progress, C_("phase", "Simplification"),
                   static_cast<std::int64_t>(boxes.size()));
        const bool finished = ForEachRange(
            static_cast<std::int64_t>(boxes.size()), 1,
            [&](std::int64_t first, std::int64_t end) {
                // Kept between the tiles of a range, so that its memory can be used again.
                std::vector<double> levels;
                for (auto t = static_cast<std::size_t>(first); t < static_cast<std::size_t>(end);
                     ++t) {
                    // Once one tile has failed, the remaining ones are not started.
                    if (failed.load() != static_cast<int>(WorkResult::Done)) return;
                    const TileBox box = boxes[t];
                    const std::int32_t width = box.x1 - box.x0, height = box.z1 - box.z0;
                    const std::uint64_t levelBytes = TileLevelBytes(width, height);
                    // Charged before the levels are allocated. With a limit of 100000000 bytes and
                    // tiles of 1024 x 1024 cells (8405000 bytes each), eleven fit at once and a
                    // twelfth fails. The failing paths do not give the bytes back, as held is not
                    // read for the join after a failure.
                    if (held.fetch_add(levelBytes) + levelBytes > limits.maxBytes) {
                        fail(WorkResult::NoMemory);
                        return;
                    }
                    // Caught inside the range, so that running out of memory is recorded like any
                    // other failure and stops the other ranges.
                    try {
                        const WorkResult read =
                            ReadTile(source, columns, rows, box.x0, box.x1, box.z0, box.z1, levels);
                        if (read != WorkResult::Done) {
                            fail(read);
                            return;
                        }
                        // Undoes the row after row order of boxes: with 6 tiles across, tile 8 is
                        // column 2 of row 1. The flags must follow TileBorder's order of edges:
                        // top, bottom, left, right.
                        const std::size_t i = t % acrossX, j = t / acrossX;
                        const bool keepsAll[4] = {
                            cutsZ.keepsAll[j] != 0, cutsZ.keepsAll[j + 1] != 0,
                            cutsX.keepsAll[i] != 0, cutsX.keepsAll[i + 1] != 0};
                        const std::vector<TilePoint> border =
                            TileBorder(levels, width, height, keepsAll, limits.maxError);
                        const WorkResult made =
                            SimplifyTile(levels.data(), static_cast<std::size_t>(width) + 1, width,
                                         height, border, limits.maxError, tiles[t], progress);
                        if (made != WorkResult::Done) {
                            fail(made);
                            return;
                        }
                    } catch (const std::bad_alloc&) {
                        fail(WorkResult::NoMemory);
                        return;
                    }
                    // The result is added before the levels are taken off, so the count never dips
                    // below what is held.
                    const std::uint64_t kept = KeptBytes(tiles[t]);
                    held.fetch_add(kept);
                    held.fetch_sub(levelBytes);
                    if (held.load() > limits.maxBytes) {
                        fail(WorkResult::NoMemory);
                        return;
                    }
                }
            },
            progress);
        // A failure is reported ahead of a stop, when both happened.
        const auto result = static_cast<WorkResult>(failed.load());
        if (result != WorkResult::Done) return result;
        if (!finished || StopRequested(progress)) return WorkResult::Stopped;
        // The largest over all tiles, the same whatever order they ended in.
        double reached = 0.0;
        for (const SimplifiedTile& tile : tiles)
            reached = std::max(reached, tile.reached);
        // What the tiles leave of the limit is the join's allowance; the min keeps the unsigned
        // subtraction from wrapping round.
        const std::uint64_t room = limits.maxBytes - std::min(limits.maxBytes, held.load());
        if (!JoinTiles(boxes, tiles, divisionsX, divisionsZ, static_cast<std::int32_t>(pixelsX),
                       static_cast<std::int32_t>(pixelsZ), maxHeight, extent, room, mesh)) {
            FreeTerrainMesh(mesh);
            return WorkResult::NoMemory;
        }
        FinishPhase(progress);
        // Written on success alone; the caller's value is left as it was otherwise.
        if (reachedError != nullptr) *reachedError = reached;
        return WorkResult::Done;
    } catch (const std::bad_alloc&) {
        // Reached by the cutting and sampling of the axes as well as by JoinTiles, which may have
        // filled part of the mesh.
        FreeTerrainMesh(mesh);
        return WorkResult::NoMemory;
    }
}

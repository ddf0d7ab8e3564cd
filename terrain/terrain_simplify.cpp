#include "terrain/terrain_simplify.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <queue>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include "platform/translation.h"
#include "terrain/map_height_source.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_tiles.h"
#include "terrain/tiled_simplify.h"
#include "terrain/tiled_triangles.h"

namespace {

// Errors this small are the rounding of a vertex's own height: nothing is
// left to add.
constexpr double kNoError = 1e-12;

struct Vertex {
    std::int32_t x, z;  // grid column and row
};

// Corners turn counter-clockwise by Orient; next[i] is the triangle across
// the edge from v[i] to v[i + 1], or -1 on the square's edge.
struct Triangle {
    std::int32_t v[3];
    std::int32_t next[3];
};

// The point of a triangle farthest from its plane, and how far.
struct Candidate {
    std::int32_t x = 0, z = 0;
    double error = -1.0;
};

// Of two candidates, the one with the larger error, or at equal errors the
// one found first in row order.
Candidate Farther(const Candidate& l, const Candidate& r) {
    if (r.error > l.error ||
        (r.error == l.error && r.error >= 0.0 && (r.z < l.z || (r.z == l.z && r.x < l.x))))
        return r;
    return l;
}

// A triangle's corners and levels, and its plane's slopes along the axes.
struct TrianglePlane {
    Vertex corners[3];
    double levels[3];
    double slopeX, slopeZ;
};

// Twice the area, in cells, beyond which a triangle's rows are scanned in
// parallel, and the fewest rows a core takes.
constexpr double kParallelArea = 1 << 17;
constexpr std::int32_t kParallelRows = 16;

struct QueueEntry {
    double error;
    std::int32_t triangle;
    std::uint32_t stamp;
    bool operator<(const QueueEntry& other) const { return error < other.error; }
};

// Twice the signed area of (a, b, c): positive when they turn counter-
// clockwise, as the grid's faces do. Exact: grid coordinates are small.
std::int64_t Orient(Vertex a, Vertex b, Vertex c) {
    return static_cast<std::int64_t>(b.x - a.x) * (c.z - a.z) -
           static_cast<std::int64_t>(b.z - a.z) * (c.x - a.x);
}

// Positive when d lies strictly inside the circle through a, b, c (counter-
// clockwise). Exact for coordinates up to kMaxSimplifiedDivisions: each term
// stays below 2^60.
bool InCircle(Vertex a, Vertex b, Vertex c, Vertex d) {
    const std::int64_t adx = a.x - d.x, adz = a.z - d.z;
    const std::int64_t bdx = b.x - d.x, bdz = b.z - d.z;
    const std::int64_t cdx = c.x - d.x, cdz = c.z - d.z;
    const std::int64_t ad = adx * adx + adz * adz;
    const std::int64_t bd = bdx * bdx + bdz * bdz;
    const std::int64_t cd = cdx * cdx + cdz * cdz;
    return ad * (bdx * cdz - bdz * cdx) - bd * (adx * cdz - adz * cdx) +
               cd * (adx * bdz - adz * bdx) >
           0;
}

template <typename Level>
double Sample(const Level* row, const std::int32_t* columns, std::int32_t x) {
    return columns == nullptr ? row[x] : row[columns[x]];
}

// The largest |level - plane| along grid row `row` from x0 to x1. Four
// running maxima, which the processor keeps apart and the compiler pairs.
template <typename Level>
double RowError(const Level* row, const std::int32_t* columns, std::int32_t x0, std::int32_t x1,
                double base, double slope) {
    double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
    std::int32_t x = x0;
    for (; x + 3 <= x1; x += 4) {
        const double e0 = std::fabs(Sample(row, columns, x) - (base + slope * x));
        const double e1 = std::fabs(Sample(row, columns, x + 1) - (base + slope * (x + 1)));
        const double e2 = std::fabs(Sample(row, columns, x + 2) - (base + slope * (x + 2)));
        const double e3 = std::fabs(Sample(row, columns, x + 3) - (base + slope * (x + 3)));
        m0 = m0 > e0 ? m0 : e0;
        m1 = m1 > e1 ? m1 : e1;
        m2 = m2 > e2 ? m2 : e2;
        m3 = m3 > e3 ? m3 : e3;
    }
    for (; x <= x1; ++x) {
        const double e = std::fabs(Sample(row, columns, x) - (base + slope * x));
        m0 = m0 > e ? m0 : e;
    }
    return std::max(std::max(m0, m1), std::max(m2, m3));
}

// The first x of the row whose error is `worst`, as RowError found it.
template <typename Level>
std::int32_t RowWorst(const Level* row, const std::int32_t* columns, std::int32_t x0,
                      std::int32_t x1, double base, double slope, double worst) {
    for (std::int32_t x = x0; x < x1; ++x) {
        if (std::fabs(Sample(row, columns, x) - (base + slope * x)) == worst) return x;
    }
    return x1;
}

// Insertions between two looks at the stop request: a few scans each, so
// that a stop is met within a small share of the work.
constexpr std::uint32_t kStopInsertions = 16;

// The insertions' share of the phase, in units.
constexpr std::int64_t kInsertionUnits = 1000;

// How near the insertions are to their end, told as units of the phase: the
// share of the triangles allowed, or of the way from the first error down
// to the bound (on a log scale, as the error falls fast at first), the
// nearer of the two; never going back.
class InsertionProgress {
public:
    InsertionProgress(WorkProgress* progress, SimplifyLimits limits, double bound,
                      std::int64_t most)
        : progress_(progress), limits_(limits), bound_(bound), most_(most) {}

    void Tell(double error, std::size_t triangles) {
        if (progress_ == nullptr) return;
        if (first_ < 0.0) first_ = error;
        double share = 0.0;
        if (limits_.maxTriangles > 0) {
            share = static_cast<double>(triangles) / static_cast<double>(most_);
        }
        if (limits_.maxError > 0.0 && first_ > bound_ && error > 0.0) {
            share = std::max(share, std::log(first_ / error) / std::log(first_ / bound_));
        }
        const auto units = static_cast<std::int64_t>(std::clamp(share, 0.0, 1.0) * kInsertionUnits);
        if (units > told_) {
            progress_->Advance(units - told_);
            told_ = units;
        }
    }

private:
    WorkProgress* progress_;
    SimplifyLimits limits_;
    double bound_;
    std::int64_t most_;
    double first_ = -1.0;
    std::int64_t told_ = 0;
};

// The insertions between two checks of the arrays' bytes, and what they
// add at the most: two triangles and a point each.
constexpr std::size_t kGrowthTriangles = 2 * kStopInsertions;

// The bytes of v, and those of the larger array it moves to when the next
// margin items would pass its capacity: old and new are held together then.
template <typename T>
std::uint64_t VectorBytes(const std::vector<T>& v, std::size_t margin) {
    const std::uint64_t capacity = v.capacity();
    const std::uint64_t grown =
        v.size() + margin > capacity ? std::max<std::uint64_t>(2 * capacity, v.size() + margin) : 0;
    return (capacity + grown) * sizeof(T);
}

class Simplifier {
public:
    Simplifier(const BrightnessMap& map, std::int32_t divisionsX, std::int32_t divisionsZ)
        : map_(&map), dx_(divisionsX), dz_(divisionsZ) {}
    // A tile's grid of levels, rows of stride, whose border keeps the given
    // points (its corners besides) and no other.
    Simplifier(const double* levels, std::size_t stride, std::int32_t width, std::int32_t height,
               std::vector<Vertex> border);

    // Inserts points until limits are met; false when progress asked to stop.
    bool Run(SimplifyLimits limits, double& reached, WorkProgress* progress);
    bool Fill(double maxHeight, TerrainExtent extent, TerrainMesh& mesh) const;
    void Take(SimplifiedTile& tile) const;

private:
    double Level(std::int32_t x, std::int32_t z) const {
        if (!grid_.empty()) return grid_[static_cast<std::size_t>(z) * gridStride_ + x];
        return MapLevel(x, z);
    }
    // The map's own, which the points' heights are made of, as the dense
    // grid's are.
    double MapLevel(std::int32_t x, std::int32_t z) const {
        return rowValues_[static_cast<std::size_t>(z)][columns_[static_cast<std::size_t>(x)]];
    }
    bool ReadMap(WorkProgress* progress);
    bool CopyGrid(WorkProgress* progress);
    std::uint64_t Bytes(const std::vector<std::uint32_t>& scannedAt) const;
    std::int32_t AddVertex(std::int32_t x, std::int32_t z);
    std::int32_t AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t na,
                             std::int32_t nb, std::int32_t nc);
    void Relink(std::int32_t triangle, std::int32_t from, std::int32_t to);
    void Legalize(std::int32_t triangle);
    void Insert(std::int32_t triangle, Candidate at);
    std::int32_t Locate(std::int32_t from, Vertex p) const;
    void InsertTileLines(std::int32_t tilesX, std::int32_t tilesZ);
    void InsertBorder();
    void Scan(std::int32_t triangle);
    Candidate ScanRows(const TrianglePlane& plane, std::int32_t zFirst, std::int32_t zEnd) const;

    const BrightnessMap* map_ = nullptr;  // null for a tile
    std::int32_t dx_, dz_;
    std::vector<Vertex> border_;
    bool fixedBorder_ = false;
    std::vector<std::int32_t> columns_;  // pixel column of each grid column
    std::vector<const double*> rowValues_;
    bool identityColumns_ = false;
    // The grid's levels as floats, row by row, when there are no more of
    // them than pixels: at most half the map's bytes, side by side, which is
    // what the scans wait for.
    std::vector<float> grid_;
    std::size_t gridStride_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<double> levels_;
    std::vector<Triangle> triangles_;
    std::vector<Candidate> candidates_;
    std::vector<std::uint32_t> stamps_;
    std::priority_queue<QueueEntry> queue_;
    std::vector<std::int32_t> touched_;  // triangles changed by the last insertion
    std::vector<std::int32_t> pending_;  // edges still to check, as triangles whose edge 0 it is
};

Simplifier::Simplifier(const double* levels, std::size_t stride, std::int32_t width,
                       std::int32_t height, std::vector<Vertex> border)
    : dx_(width), dz_(height), border_(std::move(border)), fixedBorder_(true) {
    columns_.resize(static_cast<std::size_t>(width) + 1);
    for (std::size_t x = 0; x < columns_.size(); ++x)
        columns_[x] = static_cast<std::int32_t>(x);
    identityColumns_ = true;
    rowValues_.resize(static_cast<std::size_t>(height) + 1);
    for (std::size_t z = 0; z < rowValues_.size(); ++z)
        rowValues_[z] = levels + z * stride;
}

std::int32_t Simplifier::AddVertex(std::int32_t x, std::int32_t z) {
    vertices_.push_back({x, z});
    levels_.push_back(Level(x, z));
    return static_cast<std::int32_t>(vertices_.size() - 1);
}

std::int32_t Simplifier::AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c,
                                     std::int32_t na, std::int32_t nb, std::int32_t nc) {
    triangles_.push_back({{a, b, c}, {na, nb, nc}});
    candidates_.emplace_back();
    stamps_.push_back(0);
    return static_cast<std::int32_t>(triangles_.size() - 1);
}

// The neighbour that pointed to `from` now points to `to`.
void Simplifier::Relink(std::int32_t triangle, std::int32_t from, std::int32_t to) {
    if (triangle < 0) return;
    for (std::int32_t& n : triangles_[static_cast<std::size_t>(triangle)].next) {
        if (n == from) {
            n = to;
            return;
        }
    }
}

// Every triangle made by an insertion has the new point as v[2], so the
// edge to check is edge 0; flipping it makes two more such triangles.
void Simplifier::Legalize(std::int32_t first) {
    pending_.push_back(first);
    while (!pending_.empty()) {
        const std::int32_t t = pending_.back();
        pending_.pop_back();
        touched_.push_back(t);
        const std::int32_t o = triangles_[static_cast<std::size_t>(t)].next[0];
        if (o < 0) continue;
        Triangle& tri = triangles_[static_cast<std::size_t>(t)];
        Triangle& other = triangles_[static_cast<std::size_t>(o)];
        int j = 0;
        while (other.next[j] != t)
            ++j;
        const std::int32_t a = tri.v[0], b = tri.v[1], p = tri.v[2];
        const std::int32_t d = other.v[(j + 2) % 3];
        if (!InCircle(
                vertices_[static_cast<std::size_t>(a)], vertices_[static_cast<std::size_t>(b)],
                vertices_[static_cast<std::size_t>(p)], vertices_[static_cast<std::size_t>(d)])) {
            continue;
        }
        // (a, b, p) and (b, a, d) become (a, d, p) and (d, b, p).
        const std::int32_t tbp = tri.next[1], tpa = tri.next[2];
        const std::int32_t oad = other.next[(j + 1) % 3], odb = other.next[(j + 2) % 3];
        tri = {{a, d, p}, {oad, o, tpa}};
        other = {{d, b, p}, {odb, tbp, t}};
        Relink(oad, o, t);
        Relink(tbp, t, o);
        touched_.push_back(o);
        pending_.push_back(t);
        pending_.push_back(o);
    }
}

void Simplifier::Insert(std::int32_t t, Candidate at) {
    touched_.clear();
    const std::int32_t p = AddVertex(at.x, at.z);
    const Vertex pv = vertices_.back();
    const Triangle tri = triangles_[static_cast<std::size_t>(t)];
    int edge = -1;
    for (int i = 0; i < 3; ++i) {
        if (Orient(vertices_[static_cast<std::size_t>(tri.v[i])],
                   vertices_[static_cast<std::size_t>(tri.v[(i + 1) % 3])], pv) == 0) {
            edge = i;
        }
    }
    if (edge < 0) {
        const std::int32_t a = tri.v[0], b = tri.v[1], c = tri.v[2];
        const std::int32_t t1 = static_cast<std::int32_t>(triangles_.size());
        const std::int32_t t2 = t1 + 1;
        triangles_[static_cast<std::size_t>(t)] = {{a, b, p}, {tri.next[0], t1, t2}};
        AddTriangle(b, c, p, tri.next[1], t2, t);
        AddTriangle(c, a, p, tri.next[2], t, t1);
        Relink(tri.next[1], t, t1);
        Relink(tri.next[2], t, t2);
        Legalize(t);
        Legalize(t1);
        Legalize(t2);
        return;
    }
    // On the edge from a to b: its triangle, and the one beyond when it is
    // not the square's edge, split in two each.
    const std::int32_t a = tri.v[edge], b = tri.v[(edge + 1) % 3], c = tri.v[(edge + 2) % 3];
    const std::int32_t tbc = tri.next[(edge + 1) % 3], tca = tri.next[(edge + 2) % 3];
    const std::int32_t o = tri.next[edge];
    const std::int32_t t1 = static_cast<std::int32_t>(triangles_.size());
    if (o < 0) {
        triangles_[static_cast<std::size_t>(t)] = {{b, c, p}, {tbc, t1, -1}};
        AddTriangle(c, a, p, tca, -1, t);
        Relink(tca, t, t1);
        Legalize(t);
        Legalize(t1);
        return;
    }
    const Triangle other = triangles_[static_cast<std::size_t>(o)];
    int j = 0;
    while (other.next[j] != t)
        ++j;
    const std::int32_t d = other.v[(j + 2) % 3];
    const std::int32_t oad = other.next[(j + 1) % 3], odb = other.next[(j + 2) % 3];
    const std::int32_t o1 = t1 + 1;
    triangles_[static_cast<std::size_t>(t)] = {{b, c, p}, {tbc, t1, o1}};
    AddTriangle(c, a, p, tca, o, t);
    triangles_[static_cast<std::size_t>(o)] = {{a, d, p}, {oad, o1, t1}};
    AddTriangle(d, b, p, odb, t, o);
    Relink(tca, t, t1);
    Relink(odb, o, o1);
    Legalize(t);
    Legalize(t1);
    Legalize(o);
    Legalize(o1);
}

// The triangle that holds p, its edges included, walked to from triangle
// from across the edges p lies beyond: a walk that ends in a Delaunay
// triangulation.
std::int32_t Simplifier::Locate(std::int32_t from, Vertex p) const {
    std::int32_t t = from;
    for (;;) {
        const Triangle& tri = triangles_[static_cast<std::size_t>(t)];
        int beyond = -1;
        for (int i = 0; i < 3 && beyond < 0; ++i) {
            if (Orient(vertices_[static_cast<std::size_t>(tri.v[i])],
                       vertices_[static_cast<std::size_t>(tri.v[(i + 1) % 3])], p) < 0) {
                beyond = i;
            }
        }
        if (beyond < 0 || tri.next[beyond] < 0) return t;
        t = tri.next[beyond];
    }
}

// The points of the lines between tiles, before any scan: each segment
// between two neighbours on a line is then an edge of every Delaunay
// triangulation (its circle of diameter holds no other grid point), so no
// triangle crosses a line and the tiles' faces stay apart.
void Simplifier::InsertTileLines(std::int32_t tilesX, std::int32_t tilesZ) {
    std::vector<char> onColumn(static_cast<std::size_t>(dx_) + 1, 0);
    std::int32_t last = 0;
    for (std::int32_t i = 1; i < tilesX; ++i) {
        const std::int32_t x = TileLine(i, dx_, tilesX);
        onColumn[static_cast<std::size_t>(x)] = 1;
        for (std::int32_t z = 0; z <= dz_; ++z) {
            last = Locate(last, {x, z});
            Insert(last, {x, z, 0.0});
        }
    }
    for (std::int32_t i = 1; i < tilesZ; ++i) {
        const std::int32_t z = TileLine(i, dz_, tilesZ);
        for (std::int32_t x = 0; x <= dx_; ++x) {
            if (onColumn[static_cast<std::size_t>(x)] != 0) continue;
            last = Locate(last, {x, z});
            Insert(last, {x, z, 0.0});
        }
    }
}

void Simplifier::InsertBorder() {
    std::int32_t last = 0;
    for (const Vertex v : border_) {
        last = Locate(last, v);
        Insert(last, {v.x, v.z, 0.0});
    }
}

// Finds the grid point of the triangle (its edges included) farthest from
// the triangle's plane, and queues it. A large triangle's rows are shared
// out over the cores; the farthest point is the same, ties going to the
// first row and the first column, however they are shared.
void Simplifier::Scan(std::int32_t t) {
    const Triangle& tri = triangles_[static_cast<std::size_t>(t)];
    TrianglePlane plane;
    for (int i = 0; i < 3; ++i) {
        plane.corners[i] = vertices_[static_cast<std::size_t>(tri.v[i])];
        plane.levels[i] = levels_[static_cast<std::size_t>(tri.v[i])];
    }
    const Vertex a = plane.corners[0], b = plane.corners[1], c = plane.corners[2];
    const double ha = plane.levels[0], hb = plane.levels[1], hc = plane.levels[2];
    const double det = static_cast<double>(Orient(a, b, c));
    const double bx = b.x - a.x, bz = b.z - a.z, cx = c.x - a.x, cz = c.z - a.z;
    plane.slopeX = ((hb - ha) * cz - (hc - ha) * bz) / det;
    plane.slopeZ = (bx * (hc - ha) - cx * (hb - ha)) / det;
    const std::int32_t zLow = std::min({a.z, b.z, c.z}), zHigh = std::max({a.z, b.z, c.z});
    Candidate best;
    if (det < kParallelArea) {
        best = ScanRows(plane, zLow, zHigh + 1);
    } else {
        best = tbb::parallel_reduce(
            tbb::blocked_range<std::int32_t>(zLow, zHigh + 1, kParallelRows), Candidate{},
            [&](const tbb::blocked_range<std::int32_t>& rows, Candidate found) {
                return Farther(found, ScanRows(plane, rows.begin(), rows.end()));
            },
            Farther);
    }
    candidates_[static_cast<std::size_t>(t)] = best;
    const std::uint32_t stamp = ++stamps_[static_cast<std::size_t>(t)];
    if (best.error > kNoError) queue_.push({best.error, t, stamp});
}

Candidate Simplifier::ScanRows(const TrianglePlane& plane, std::int32_t zFirst,
                               std::int32_t zEnd) const {
    const Vertex a = plane.corners[0];
    const double ha = plane.levels[0], slopeX = plane.slopeX, slopeZ = plane.slopeZ;
    // The corners from the first row to the last: the long edge from top to
    // bottom bounds every row on one side, the two short ones through the
    // middle corner on the other.
    Vertex top = plane.corners[0], middle = plane.corners[1], bottom = plane.corners[2];
    if (middle.z < top.z) std::swap(middle, top);
    if (bottom.z < top.z) std::swap(bottom, top);
    if (bottom.z < middle.z) std::swap(bottom, middle);
    const bool middleLeft = static_cast<std::int64_t>(middle.x - top.x) * (bottom.z - top.z) <
                            static_cast<std::int64_t>(bottom.x - top.x) * (middle.z - top.z);
    // Where edge (p, q) crosses row z. The quotient of two exact integers
    // is rounded correctly, so its floor and ceiling are exact at these sizes.
    const auto cross = [](Vertex p, Vertex q, std::int32_t z) {
        return p.x + static_cast<double>(q.x - p.x) * (z - p.z) / (q.z - p.z);
    };
    // A tile's border is settled, shared with its neighbours: only its
    // inner points are candidates.
    const std::int32_t xFirst = fixedBorder_ ? 1 : 0, xLast = fixedBorder_ ? dx_ - 1 : dx_;
    if (fixedBorder_) zFirst = std::max(zFirst, 1), zEnd = std::min(zEnd, dz_);
    Candidate best;
    for (std::int32_t z = zFirst; z < zEnd; ++z) {
        const double along = cross(top, bottom, z);
        const bool upper = z < middle.z || middle.z == bottom.z;
        const double around = upper ? cross(top, middle, z) : cross(middle, bottom, z);
        const double xLow = std::max<double>(std::ceil(middleLeft ? around : along), xFirst);
        const double xHigh = std::min<double>(std::floor(middleLeft ? along : around), xLast);
        if (xLow > xHigh) continue;
        const double base = ha + slopeZ * (z - a.z) - slopeX * a.x;
        const auto x0 = static_cast<std::int32_t>(xLow), x1 = static_cast<std::int32_t>(xHigh);
        if (!grid_.empty()) {
            const float* row = grid_.data() + static_cast<std::size_t>(z) * gridStride_;
            const double rowBest = RowError(row, nullptr, x0, x1, base, slopeX);
            if (rowBest > best.error) {
                best = {RowWorst(row, nullptr, x0, x1, base, slopeX, rowBest), z, rowBest};
            }
            continue;
        }
        const double* row = rowValues_[static_cast<std::size_t>(z)];
        const std::int32_t* columns = identityColumns_ ? nullptr : columns_.data();
        const double rowBest = identityColumns_ ? RowError(row, nullptr, x0, x1, base, slopeX)
                                                : RowError(row, columns, x0, x1, base, slopeX);
        if (rowBest > best.error) {
            best = {RowWorst(row, columns, x0, x1, base, slopeX, rowBest), z, rowBest};
        }
    }
    return best;
}

bool Simplifier::CopyGrid(WorkProgress* progress) {
    gridStride_ = static_cast<std::size_t>(dx_) + 1;
    const std::size_t rows = static_cast<std::size_t>(dz_) + 1;
    // A grid finer than its picture samples each pixel many times: its copy
    // would outgrow the map, so the scans read the map itself.
    const std::size_t pixels =
        static_cast<std::size_t>(map_->width) * static_cast<std::size_t>(map_->height);
    if (gridStride_ * rows > pixels) {
        AdvancePhase(progress, static_cast<std::int64_t>(rows));
        return !StopRequested(progress);
    }
    grid_.resize(gridStride_ * rows);
    return ForEachRange(
        static_cast<std::int64_t>(rows), 16,
        [&](std::int64_t first, std::int64_t end) {
            for (auto z = static_cast<std::size_t>(first); z < static_cast<std::size_t>(end); ++z) {
                const double* values = rowValues_[z];
                float* out = grid_.data() + z * gridStride_;
                for (std::size_t x = 0; x < gridStride_; ++x)
                    out[x] = static_cast<float>(values[columns_[x]]);
            }
        },
        progress);
}

// The arrays held now and about to grow, and what Fill adds for the points
// and triangles made so far.
std::uint64_t Simplifier::Bytes(const std::vector<std::uint32_t>& scannedAt) const {
    const std::size_t points = kStopInsertions;
    const std::size_t triangles = kGrowthTriangles;
    // A priority queue's array may hold up to twice its entries.
    const std::uint64_t queue = 2 * (queue_.size() + 8 * triangles) * sizeof(QueueEntry);
    const std::uint64_t fill =
        (vertices_.size() + points) * (sizeof(TerrainPoint) + 4 * sizeof(std::int32_t)) +
        (triangles_.size() + triangles) * sizeof(TerrainFace);
    return VectorBytes(grid_, 0) + VectorBytes(vertices_, points) + VectorBytes(levels_, points) +
           VectorBytes(triangles_, triangles) + VectorBytes(candidates_, triangles) +
           VectorBytes(stamps_, triangles) + VectorBytes(scannedAt, triangles) + queue + fill;
}

bool Simplifier::ReadMap(WorkProgress* progress) {
    std::vector<float> positions(static_cast<std::size_t>(std::max(dx_, dz_)) + 1);
    columns_.resize(static_cast<std::size_t>(dx_) + 1);
    std::vector<std::int32_t> rows(static_cast<std::size_t>(dz_) + 1);
    WalkGridAxis(dx_, map_->width, 50.0, columns_.data(), positions.data());
    WalkGridAxis(dz_, map_->height, 50.0, rows.data(), positions.data());
    rowValues_.resize(rows.size());
    for (std::size_t z = 0; z < rows.size(); ++z) {
        rowValues_[z] = map_->values.data() +
                        static_cast<std::size_t>(map_->width) * static_cast<std::size_t>(rows[z]);
    }
    identityColumns_ = true;
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        identityColumns_ = identityColumns_ && columns_[x] == static_cast<std::int32_t>(x);
    }
    return CopyGrid(progress);
}

bool Simplifier::Run(SimplifyLimits limits, double& reached, WorkProgress* progress) {
    if (map_ != nullptr && !ReadMap(progress)) return false;
    const std::int32_t a = AddVertex(0, 0), b = AddVertex(dx_, 0), c = AddVertex(dx_, dz_),
                       d = AddVertex(0, dz_);
    // The grid's own diagonal, from (dx, 0) to (0, dz).
    AddTriangle(a, b, d, -1, 1, -1);
    AddTriangle(b, c, d, -1, -1, 0);
    if (fixedBorder_) {
        InsertBorder();
    } else {
        InsertTileLines(limits.tilesX, limits.tilesZ);
    }
    for (std::size_t t = 0; t < triangles_.size(); ++t)
        Scan(static_cast<std::int32_t>(t));
    // Float levels are rounded by at most 2^-24 of a level of 1 or less: the
    // bound leaves room for it.
    const double rounding = grid_.empty() ? 0.0 : std::ldexp(1.0, -23);
    const double bound = std::max(limits.maxError - rounding, kNoError);
    const std::int64_t most = limits.maxTriangles > 0 ? limits.maxTriangles : INT64_MAX;
    std::vector<std::uint32_t> scannedAt;
    std::uint32_t insertion = 0;
    reached = 0.0;
    // A tile's progress is the tiles done, told by whoever shares them out.
    InsertionProgress told(fixedBorder_ ? nullptr : progress, limits, bound, most);
    while (!queue_.empty()) {
        const QueueEntry top = queue_.top();
        if (top.stamp != stamps_[static_cast<std::size_t>(top.triangle)]) {
            queue_.pop();
            continue;
        }
        reached = top.error;
        if (top.error <= bound) break;
        // An insertion adds two triangles, one on the square's edge.
        if (static_cast<std::int64_t>(triangles_.size()) + 2 > most) {
            const Candidate at = candidates_[static_cast<std::size_t>(top.triangle)];
            const bool onEdge = at.x == 0 || at.z == 0 || at.x == dx_ || at.z == dz_;
            if (!onEdge || static_cast<std::int64_t>(triangles_.size()) + 1 > most) break;
        }
        if (triangles_.size() + 2 > static_cast<std::size_t>(INT32_MAX / 4)) break;
        if (insertion % kStopInsertions == 0) {
            if (StopRequested(progress)) return false;
            // Refused before the arrays outgrow the room, not by the system.
            if (Bytes(scannedAt) > limits.maxBytes) throw std::bad_alloc();
            told.Tell(top.error, triangles_.size());
        }
        queue_.pop();
        Insert(top.triangle, candidates_[static_cast<std::size_t>(top.triangle)]);
        ++insertion;
        scannedAt.resize(triangles_.size(), 0);
        for (const std::int32_t t : touched_) {
            if (scannedAt[static_cast<std::size_t>(t)] == insertion) continue;
            scannedAt[static_cast<std::size_t>(t)] = insertion;
            Scan(t);
        }
    }
    if (queue_.empty()) reached = 0.0;
    return true;
}

// Points in grid order, so that the file reads as the grid does and a
// simplification gives the same file every time.
bool Simplifier::Fill(double maxHeight, TerrainExtent extent, TerrainMesh& mesh) const {
    const std::size_t count = vertices_.size();
    const std::int32_t column = dz_ + 1;
    std::vector<std::int32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = static_cast<std::int32_t>(i);
    const auto gridOf = [&](std::int32_t i) {
        const Vertex v = vertices_[static_cast<std::size_t>(i)];
        return static_cast<std::int64_t>(v.x) * column + v.z;
    };
    std::sort(order.begin(), order.end(),
              [&](std::int32_t l, std::int32_t r) { return gridOf(l) < gridOf(r); });
    std::vector<std::int32_t> renumbered(count);
    for (std::size_t i = 0; i < count; ++i) {
        renumbered[static_cast<std::size_t>(order[i])] = static_cast<std::int32_t>(i);
    }
    std::vector<std::int32_t> columns(static_cast<std::size_t>(dx_) + 1);
    std::vector<std::int32_t> rows(static_cast<std::size_t>(dz_) + 1);
    std::vector<float> xs(columns.size()), zs(rows.size());
    WalkGridAxis(dx_, map_->width, extent.halfX, columns.data(), xs.data());
    WalkGridAxis(dz_, map_->height, extent.halfZ, rows.data(), zs.data());

    std::vector<std::int32_t> outline;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex v = vertices_[static_cast<std::size_t>(order[i])];
        if (v.x == 0 || v.z == 0 || v.x == dx_ || v.z == dz_) {
            outline.push_back(static_cast<std::int32_t>(i));
        }
    }
    // Clockwise from the first corner, seen from above: the first row left
    // to right, the last column, the last row back, the first column back.
    const auto side = [&](std::int32_t i) {
        const Vertex v = vertices_[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (v.z == 0 && v.x < dx_) return std::int64_t{v.x};
        if (v.x == dx_ && v.z < dz_) return std::int64_t{dx_} + v.z;
        if (v.z == dz_ && v.x > 0) return std::int64_t{dx_} + dz_ + (dx_ - v.x);
        return std::int64_t{2} * dx_ + dz_ + (dz_ - v.z);
    };
    std::sort(outline.begin(), outline.end(),
              [&](std::int32_t l, std::int32_t r) { return side(l) < side(r); });

    mesh.pointCount = static_cast<std::int32_t>(count);
    mesh.faceCount = static_cast<std::int32_t>(triangles_.size());
    mesh.outlineCount = static_cast<std::int32_t>(outline.size());
    if (!mesh.points.Allocate(count) || !mesh.faces.Allocate(triangles_.size()) ||
        !mesh.gridIndex.Allocate(count) || !mesh.outline.Allocate(outline.size())) {
        FreeTerrainMesh(mesh);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t source = order[i];
        const Vertex v = vertices_[static_cast<std::size_t>(source)];
        mesh.points[i] = {xs[static_cast<std::size_t>(v.x)],
                          static_cast<float>(MapLevel(v.x, v.z) * maxHeight),
                          zs[static_cast<std::size_t>(v.z)]};
        mesh.gridIndex[i] = static_cast<std::int32_t>(gridOf(source));
    }
    for (std::size_t f = 0; f < triangles_.size(); ++f) {
        const Triangle& tri = triangles_[f];
        mesh.faces[f] = {{renumbered[static_cast<std::size_t>(tri.v[0])],
                          renumbered[static_cast<std::size_t>(tri.v[1])],
                          renumbered[static_cast<std::size_t>(tri.v[2])]}};
    }
    std::copy(outline.begin(), outline.end(), mesh.outline.data());
    mesh.build = NextMeshBuild();
    return true;
}

void Simplifier::Take(SimplifiedTile& tile) const {
    tile.points.resize(vertices_.size());
    tile.levels.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        tile.points[i] = {vertices_[i].x, vertices_[i].z};
        tile.levels[i] = MapLevel(vertices_[i].x, vertices_[i].z);
    }
    tile.corners.resize(3 * triangles_.size());
    for (std::size_t t = 0; t < triangles_.size(); ++t)
        std::copy_n(triangles_[t].v, 3, tile.corners.data() + 3 * t);
}

}  // namespace

WorkResult SimplifyTile(const double* levels, std::size_t stride, std::int32_t width,
                        std::int32_t height, const std::vector<TilePoint>& border, double maxError,
                        SimplifiedTile& tile, WorkProgress* progress) {
    tile = SimplifiedTile{};
    try {
        std::vector<Vertex> inner;
        inner.reserve(border.size());
        for (const TilePoint p : border)
            inner.push_back({p.x, p.z});
        Simplifier simplifier(levels, stride, width, height, std::move(inner));
        double reached = 0.0;
        if (!simplifier.Run({maxError, 0}, reached, progress)) return WorkResult::Stopped;
        simplifier.Take(tile);
        tile.reached = reached;
        return WorkResult::Done;
    } catch (const std::bad_alloc&) {
        tile = SimplifiedTile{};
        return WorkResult::NoMemory;
    }
}

WorkResult SimplifyTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                               std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                               SimplifyLimits limits, TerrainMesh& mesh, double* reachedError,
                               WorkProgress* progress) {
    FreeTerrainMesh(mesh);
    mesh.pointCount = 0;
    mesh.faceCount = 0;
    if (map.values.empty() || map.width <= 0 || map.height <= 0 || divisionsX < 1 ||
        divisionsZ < 1) {
        return WorkResult::Refused;
    }
    if (SimplifiesByTiles(divisionsX, divisionsZ, limits)) {
        const MapHeightSource source(map);
        return limits.maxTriangles > 0
                   ? SimplifyTilesToTriangles(source, divisionsX, divisionsZ, maxHeight, extent,
                                              limits, mesh, reachedError, progress,
                                              kSimplifyTileCells)
                   : SimplifyTerrainTiles(source, divisionsX, divisionsZ, maxHeight, extent, limits,
                                          mesh, reachedError, progress);
    }
    if (!DivisionsAccepted(divisionsX, true) || !DivisionsAccepted(divisionsZ, true)) {
        return WorkResult::Refused;
    }
    try {
        Simplifier simplifier(map, divisionsX, divisionsZ);
        double reached = 0.0;
        BeginPhase(progress, C_("phase", "Simplification"),
                   std::int64_t{divisionsZ} + 1 + kInsertionUnits);
        if (!simplifier.Run(limits, reached, progress)) return WorkResult::Stopped;
        if (!simplifier.Fill(maxHeight, extent, mesh)) return WorkResult::NoMemory;
        FinishPhase(progress);
        if (reachedError != nullptr) *reachedError = reached;
        return WorkResult::Done;
    } catch (const std::bad_alloc&) {
        FreeTerrainMesh(mesh);
        return WorkResult::NoMemory;
    }
}

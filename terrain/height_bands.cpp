#include "terrain/height_bands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"

namespace {

// Triangles cut a range, each range into its own lists: joined in order,
// the bands do not depend on the threads.
constexpr std::int64_t kChunkTriangles = 1 << 14;

// A polygon clipped from one triangle: at most its three corners and two
// crossings for each of its edges.
struct Polygon {
    TerrainPoint point[12];
    int count = 0;
};

bool Same(const TerrainPoint& a, const TerrainPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void Push(Polygon& polygon, const TerrainPoint& p) {
    if (polygon.count > 0 && Same(polygon.point[polygon.count - 1], p)) return;
    polygon.point[polygon.count++] = p;
}

class Cutter {
public:
    Cutter(std::span<const float> levels, float bottom, std::vector<BandTriangle>* out)
        : levels_(levels), bottom_(bottom), out_(out) {}

    // Levels under y: a point on a level is in the band under it.
    int BandOf(float y) const {
        return static_cast<int>(std::lower_bound(levels_.begin(), levels_.end(), y) -
                                levels_.begin());
    }

    // Where edge a-b crosses level j, from its lower end whichever way it is walked.
    TerrainPoint Crossing(const TerrainPoint& a, const TerrainPoint& b, int j) const {
        const TerrainPoint& low = a.y < b.y ? a : b;
        const TerrainPoint& high = a.y < b.y ? b : a;
        const double t = (double{levels_[j]} - low.y) / (double{high.y} - low.y);
        return {static_cast<float>(low.x + t * (double{high.x} - low.x)), levels_[j],
                static_cast<float>(low.z + t * (double{high.z} - low.z))};
    }

    void Top(const TerrainPoint (&c)[3]) {
        int band[3];
        for (int i = 0; i < 3; ++i)
            band[i] = BandOf(c[i].y);
        const int lowest = std::min({band[0], band[1], band[2]});
        const int highest = std::max({band[0], band[1], band[2]});
        for (int b = lowest; b <= highest; ++b) {
            Polygon piece;
            for (int i = 0; i < 3; ++i) {
                const int next = (i + 1) % 3;
                if (band[i] == b) Push(piece, c[i]);
                const int step = band[next] > band[i] ? 1 : -1;
                // The levels between the two ends, in the order walked.
                for (int j = step > 0 ? band[i] : band[i] - 1;
                     step > 0 ? j < band[next] : j >= band[next]; j += step) {
                    if (j == b - 1 || j == b) Push(piece, Crossing(c[i], c[next], j));
                }
            }
            Emit(piece, b, false);
        }
        // The flat face at every level the triangle rises above: the top of
        // the band under it, the bottom of the band over it.
        for (int j = 0; j < highest; ++j) {
            Polygon above;
            for (int i = 0; i < 3; ++i) {
                const int next = (i + 1) % 3;
                if (band[i] > j) Push(above, {c[i].x, levels_[j], c[i].z});
                if ((band[i] > j) != (band[next] > j)) Push(above, Crossing(c[i], c[next], j));
            }
            Emit(above, j, false);
            Emit(above, j + 1, true);
        }
    }

    // The wall under the top edge p-q, walked as the solid's wall walks it.
    void Wall(const TerrainPoint& p, const TerrainPoint& q) {
        const int bp = BandOf(p.y), bq = BandOf(q.y);
        const int step = bq > bp ? 1 : -1;
        for (int b = 0; b <= std::max(bp, bq); ++b) {
            const float low = b == 0 ? bottom_ : levels_[b - 1];
            const auto top = [&](const TerrainPoint& point, int pointBand) -> TerrainPoint {
                if (pointBand > b) return {point.x, levels_[b], point.z};
                return point;
            };
            Polygon wall;
            if (bp >= b) Push(wall, top(p, bp));
            for (int j = step > 0 ? bp : bp - 1; step > 0 ? j < bq : j >= bq; j += step) {
                if (j == b - 1 || j == b) Push(wall, Crossing(p, q, j));
            }
            if (bq >= b) Push(wall, top(q, bq));
            if (wall.count == 0) continue;
            const TerrainPoint end = wall.point[wall.count - 1], start = wall.point[0];
            Push(wall, {end.x, low, end.z});
            Push(wall, {start.x, low, start.z});
            Emit(wall, b, false);
        }
    }

    void Bottom(const TerrainPoint (&c)[3]) { out_[0].push_back({{c[0], c[1], c[2]}}); }

private:
    // A fan over the polygon's corners, reversed for a face turned down.
    void Emit(Polygon& polygon, int band, bool reversed) {
        while (polygon.count > 1 && Same(polygon.point[0], polygon.point[polygon.count - 1]))
            --polygon.count;
        if (polygon.count < 3) return;
        std::vector<BandTriangle>& out = out_[band];
        for (int i = 1; i + 1 < polygon.count; ++i) {
            if (reversed) {
                out.push_back({{polygon.point[0], polygon.point[i + 1], polygon.point[i]}});
            } else {
                out.push_back({{polygon.point[0], polygon.point[i], polygon.point[i + 1]}});
            }
        }
    }

    std::span<const float> levels_;
    float bottom_;
    std::vector<BandTriangle>* out_;
};

bool LevelsAccepted(std::span<const float> levels, float bottom) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!std::isfinite(levels[i]) || !(levels[i] > bottom)) return false;
        if (i > 0 && !(levels[i - 1] < levels[i])) return false;
    }
    return true;
}

}  // namespace

bool CutHeightBands(const TerrainSolid& solid, std::span<const float> levels,
                    std::vector<HeightBand>& bands, WorkProgress* progress) {
    bands.clear();
    if (solid.triangleCount <= 0 || !LevelsAccepted(levels, solid.bottom)) return false;
    const std::size_t bandCount = levels.size() + 1;
    const std::int64_t chunks = (solid.triangleCount + kChunkTriangles - 1) / kChunkTriangles;
    try {
        // Chunk by chunk, band by band.
        std::vector<std::vector<std::vector<BandTriangle>>> parts(
            chunks, std::vector<std::vector<BandTriangle>>(bandCount));
        std::atomic<bool> shortOfMemory{false};
        BeginPhase(progress, C_("phase", "Découpage en bandes"), chunks);
        const bool done = ForEachRange(
            chunks, 1,
            [&](std::int64_t begin, std::int64_t end) {
                try {
                    for (std::int64_t chunk = begin; chunk < end; ++chunk) {
                        Cutter cutter(levels, solid.bottom, parts[chunk].data());
                        const std::int64_t first = chunk * kChunkTriangles;
                        const std::int64_t last =
                            std::min<std::int64_t>(first + kChunkTriangles, solid.triangleCount);
                        WalkSolidTriangles(solid, first, last, [&](const SolidTriangle& t) {
                            bool under[3];
                            int down = 0;
                            for (int i = 0; i < 3; ++i) {
                                under[i] = t.corner[i].y == solid.bottom;
                                down += under[i];
                            }
                            if (down == 0) {
                                cutter.Top(t.corner);
                            } else if (down == 3) {
                                cutter.Bottom(t.corner);
                            } else if (down == 1) {
                                // The wall's top edge runs from the corner after the one below.
                                const int i = under[0] ? 1 : under[1] ? 2 : 0;
                                cutter.Wall(t.corner[i], t.corner[(i + 1) % 3]);
                            }
                            // A wall's other triangle, two corners below, is
                            // in the wall cut from its edge.
                        });
                    }
                } catch (const std::bad_alloc&) {
                    shortOfMemory.store(true, std::memory_order_relaxed);
                }
            },
            progress);
        FinishPhase(progress);
        if (!done || shortOfMemory.load()) return false;
        for (std::size_t b = 0; b < bandCount; ++b) {
            std::size_t count = 0;
            for (const auto& part : parts)
                count += part[b].size();
            if (count == 0) continue;
            HeightBand band;
            band.index = static_cast<std::int32_t>(b);
            band.low = b == 0 ? solid.bottom : levels[b - 1];
            band.triangles.reserve(count);
            float high = band.low;
            for (auto& part : parts) {
                for (const BandTriangle& t : part[b])
                    for (const TerrainPoint& p : t.corner)
                        high = std::max(high, p.y);
                band.triangles.insert(band.triangles.end(), part[b].begin(), part[b].end());
                std::vector<BandTriangle>().swap(part[b]);
            }
            band.high = b < levels.size() ? levels[b] : high;
            bands.push_back(std::move(band));
        }
    } catch (const std::bad_alloc&) {
        bands.clear();
        return false;
    }
    return true;
}

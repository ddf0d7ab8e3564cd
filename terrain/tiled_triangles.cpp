#include "terrain/tiled_triangles.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "terrain/terrain_mesh.h"
#include "terrain/terrain_settings.h"
#include "terrain/tiled_simplify.h"

namespace {

// A first bound where no other is given: a model's usual 1 %.
constexpr double kFirstError = 0.01;
// Below it no two bounds are told apart: the mesh is the grid's own.
constexpr double kLeastError = 1e-9;
constexpr int kMostPasses = 12;
// A terrain's triangles grow about as the inverse square of the bound.
constexpr double kFirstSlope = 2.0;
// Near enough to the budget to stop searching.
constexpr double kCloseShare = 0.99;
// Bounds closer than this ratio give the same mesh, near enough.
constexpr double kMeetingRatio = 1.0 + 1e-4;
// A mesh's bytes for each triangle, and the few times the budget's bytes
// a pass may take before it counts as one with too many triangles.
constexpr std::uint64_t kBytesPerTriangle = 64;
constexpr std::uint64_t kRoomTimes = 4;

std::uint64_t MeshBytes(const TerrainMesh& mesh) {
    return std::uint64_t(mesh.pointCount) * (sizeof(TerrainPoint) + sizeof(std::int32_t)) +
           std::uint64_t(mesh.faceCount) * sizeof(TerrainFace) +
           std::uint64_t(mesh.outlineCount) * sizeof(std::int32_t);
}

// A pass: its bound and the triangles it made, -1 when it outgrew its room.
struct Pass {
    double error = 0.0;
    std::int64_t triangles = -1;
};

// The next bound between a pass with too many triangles (over, error 0 when
// none yet) and one within the budget (under, error 0 when none yet): the
// counts taken as the bound to the power -slope, as a terrain's nearly are.
double NextError(const Pass& over, const Pass& under, double slope, double budget, double least) {
    const double aim = budget * (1.0 + kCloseShare) / 2.0;
    if (under.error == 0.0) {
        if (over.triangles < 0) return std::min(kMaxError, over.error * 4.0);
        const double up = std::max(1.01, std::pow(over.triangles / aim, 1.0 / slope));
        return std::min(kMaxError, over.error * up);
    }
    if (over.error == 0.0) {
        const double down =
            std::max(1.01, std::pow(aim / std::max<double>(under.triangles, 2.0), 1.0 / slope));
        return std::max(least, under.error / down);
    }
    const double lo = std::log(over.error), hi = std::log(under.error);
    double at = (lo + hi) / 2.0;
    if (over.triangles > 0) {
        const double many = std::log(static_cast<double>(over.triangles));
        const double few = std::log(std::max<double>(under.triangles, 2.0));
        if (many > few) at = lo + (many - std::log(aim)) / (many - few) * (hi - lo);
    }
    // Kept off the ends, so that each pass narrows the bracket.
    const double margin = (hi - lo) / 8.0;
    return std::exp(std::clamp(at, lo + margin, hi - margin));
}

}  // namespace

WorkResult SimplifyTilesToTriangles(const HeightSource& source, std::int32_t divisionsX,
                                    std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                                    SimplifyLimits limits, TerrainMesh& mesh, double* reachedError,
                                    WorkProgress* progress, std::int32_t tileCells) {
    FreeTerrainMesh(mesh);
    mesh.pointCount = 0;
    mesh.faceCount = 0;
    if (limits.maxTriangles < 1) return WorkResult::Refused;
    const std::int64_t budget = std::max<std::int64_t>(limits.maxTriangles, 2);
    const double least = limits.maxError > 0.0 ? limits.maxError : kLeastError;
    // The tiles in flight, and a few times the budget's mesh.
    const std::uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t side = std::uint64_t(std::max(tileCells, 2)) + 1;
    const std::uint64_t flight = 2 * threads * side * side * sizeof(double);
    const std::uint64_t cap = flight + kRoomTimes * kBytesPerTriangle * std::uint64_t(budget);

    TerrainMesh best;
    double bestReached = 0.0;
    Pass over, under;
    // A pass at a tiny bound is long and large: the first is never below
    // a usual one.
    double error = std::max(limits.maxError, kFirstError);
    double slope = kFirstSlope;
    Pass last;
    const auto run = [&](double bound, std::uint64_t room, TerrainMesh& built, double& reached) {
        SimplifyLimits pass = limits;
        pass.maxError = bound;
        pass.maxTriangles = 0;
        pass.maxBytes = room;
        return SimplifyTerrainTiles(source, divisionsX, divisionsZ, maxHeight, extent, pass, built,
                                    &reached, progress, tileCells);
    };
    for (int n = 0; n < kMostPasses; ++n) {
        const std::uint64_t held = MeshBytes(best);
        const std::uint64_t room = limits.maxBytes - std::min(limits.maxBytes, held);
        TerrainMesh built;
        double reached = 0.0;
        const WorkResult result = run(error, std::min(room, cap), built, reached);
        if (result != WorkResult::Done && result != WorkResult::NoMemory) {
            FreeTerrainMesh(best);
            return result;
        }
        const Pass pass{error, result == WorkResult::Done ? built.faceCount : -1};
        if (last.triangles > 0 && pass.triangles > 0 && last.triangles != pass.triangles) {
            const double seen = -std::log(static_cast<double>(pass.triangles) / last.triangles) /
                                std::log(pass.error / last.error);
            if (std::isfinite(seen)) slope = std::clamp(seen, 0.5, 4.0);
        }
        last = pass;
        if (pass.triangles >= 0 && pass.triangles <= budget) {
            if (pass.triangles > best.faceCount) {
                FreeTerrainMesh(best);
                best = std::move(built);
                bestReached = error;
            } else {
                FreeTerrainMesh(built);
            }
            // As many as at a coarser bound: no bound between tells them apart.
            const bool same = under.error > 0.0 && pass.triangles == under.triangles;
            // The bracket narrows even where a finer bound kept fewer.
            under = pass;
            if (error <= least || same ||
                static_cast<double>(pass.triangles) >= kCloseShare * static_cast<double>(budget))
                break;
        } else {
            over = pass;
            if (error >= kMaxError && pass.triangles >= 0) {
                FreeTerrainMesh(best);
                mesh = std::move(built);
                if (reachedError != nullptr) *reachedError = error;
                return WorkResult::Done;
            }
            FreeTerrainMesh(built);
        }
        if (over.error > 0.0 && under.error > 0.0 && under.error / over.error < kMeetingRatio)
            break;
        error = NextError(over, under, slope, static_cast<double>(budget), least);
    }
    if (under.error > 0.0) {
        mesh = std::move(best);
        if (reachedError != nullptr) *reachedError = bestReached;
        return WorkResult::Done;
    }
    // Even the largest bound keeps more than the budget: the tiles' lines.
    double reached = 0.0;
    const WorkResult result = run(kMaxError, limits.maxBytes, mesh, reached);
    if (result == WorkResult::Done && reachedError != nullptr) *reachedError = kMaxError;
    return result;
}

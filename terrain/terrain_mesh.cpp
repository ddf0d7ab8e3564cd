/*
 * Turns a brightness map into a dense grid mesh. BuildTerrainMesh empties the mesh, allocates its
 * arrays, then has FillPoints place the points and FillFaces join them by index; only a build that
 * reaches its end takes a number from NextMeshBuild. Point (ix, iz) lies at ix * (divisionsZ + 1)
 * + iz, and the faces rest on that layout. WalkGridAxis decides which pixel and position each grid
 * line gets, so a caller walking the same axis agrees with the mesh.
 */
#include "terrain/terrain_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/translation.h"
#include "terrain/brightness_map.h"
#include "terrain/parallel_ranges.h"

namespace {

// Columns of points filled together: their samples lie side by side in a
// picture row, so the map is read a few cache lines at a time instead of one
// scattered read per point.
constexpr std::int32_t kColumnBlock = 16;

// The blocks that hold divisionsX + 1 points, rounded up: 15 divisions give 31 / 16 = 1 block, 16
// give 32 / 16 = 2.
std::int64_t ColumnBlocks(std::int32_t divisionsX) {
    return (divisionsX + kColumnBlock) / kColumnBlock;
}

void ReleaseArrays(TerrainMesh& mesh) {
    mesh.points.Reset();
    mesh.faces.Reset();
    mesh.gridIndex.Reset();
    mesh.outline.Reset();
    mesh.outlineCount = 0;
    mesh.cut = false;
}

}  // namespace

// The sums are accumulated one step at a time, in float and in double as the
// results depend on it; every column of points walks the same rows, so one
// walk serves them all.
void WalkGridAxis(std::int32_t divisions, std::int32_t pixels, double half, std::int32_t* sample,
                  float* position) {
    const double positionStep = divisions > 0 ? 2.0 * half / divisions : 0.0;
    // The last line must land on the last pixel, hence pixels - 1: 4 pixels over 2 divisions step
    // by 1.5, and the sums 0, 1.5 and 3 give pixels 0, 2 and 3. With 0 divisions the one line
    // stays at pixel 0 and -half.
    const float sampleStep =
        divisions > 0 ? static_cast<float>(static_cast<double>(pixels - 1) / divisions) : 0.0f;
    double positionSum = -half;
    float sampleSum = 0.0f;
    std::int32_t index = 0;
    for (std::int32_t i = 0; i <= divisions; ++i) {
        sample[i] = index;
        position[i] = static_cast<float>(positionSum);
        sampleSum = sampleSum + sampleStep;
        // Rounding error in the sums may pass the last pixel on huge grids.
        index = std::clamp(RoundSampleCoordinate(sampleSum), 0, pixels - 1);
        positionSum = positionSum + positionStep;
    }
}

// The first number is 1, so the 0 of a mesh never built matches none; the atomic increment keeps
// numbers apart between threads.
std::uint64_t NextMeshBuild() {
    static std::atomic<std::uint64_t> builds{0};
    return ++builds;
}

namespace {

// The axis walks come first: the blocks then only read them, and each writes its own columns, so
// they need no lock. False when stopped, the points then partly filled.
bool FillPoints(TerrainMesh& mesh, const BrightnessMap& map, std::int32_t divisionsX,
                std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                std::int32_t* columns, float* xs, std::int32_t* rows, float* zs,
                const double** rowValues, WorkProgress* progress) {
    WalkGridAxis(divisionsX, map.width, extent.halfX, columns, xs);
    WalkGridAxis(divisionsZ, map.height, extent.halfZ, rows, zs);
    for (std::int32_t iz = 0; iz <= divisionsZ; ++iz) {
        rowValues[iz] = map.values.data() +
                        static_cast<std::size_t>(map.width) * static_cast<std::size_t>(rows[iz]);
    }
    const std::int32_t columnLength = divisionsZ + 1;
    TerrainPoint* const points = mesh.points.data();
    const std::int64_t blocks = ColumnBlocks(divisionsX);
    return ForEachRange(
        blocks, 1,
        [=](std::int64_t firstBlock, std::int64_t endBlock) {
            for (std::int64_t block = firstBlock; block < endBlock; ++block) {
                const auto first = static_cast<std::int32_t>(block * kColumnBlock);
                // The last block may be short: with 20 divisions, block 1 ends at min(32, 21) and
                // holds columns 16 to 20.
                const std::int32_t last = std::min(first + kColumnBlock, divisionsX + 1);
                for (std::int32_t iz = 0; iz <= divisionsZ; ++iz) {
                    const double* row = rowValues[iz];
                    const float z = zs[iz];
                    TerrainPoint* point =
                        points + static_cast<std::size_t>(first) * columnLength + iz;
                    for (std::int32_t ix = first; ix < last; ++ix) {
                        point->x = xs[ix];
                        point->y = static_cast<float>(row[columns[ix]] * maxHeight);
                        point->z = z;
                        point += columnLength;
                    }
                }
            }
        },
        progress);
}

bool FillFaces(TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
               WorkProgress* progress) {
    const std::int32_t w = divisionsZ + 1;
    TerrainFace* const faces = mesh.faces.data();
    return ForEachRange(
        divisionsX, 1,
        [=](std::int64_t firstColumn, std::int64_t endColumn) {
            // Cell (ix, iz) owns face 2 * (ix * divisionsZ + iz) and the next, so a range finds
            // its start without waiting for those before it.
            TerrainFace* face = faces + 2 * static_cast<std::size_t>(firstColumn) * divisionsZ;
            for (auto ix = static_cast<std::int32_t>(firstColumn); ix < endColumn; ++ix) {
                for (std::int32_t s = ix * w, end = s + divisionsZ; s < end; ++s) {
                    // With divisionsZ 2, w is 3 and cell 0 gives (0, 3, 1) and (1, 3, 4): both
                    // turn the same way and share the edge between s + 1 and s + w.
                    face[0] = {{s, s + w, s + 1}};
                    face[1] = {{s + 1, s + w, s + w + 1}};
                    face += 2;
                }
            }
        },
        progress);
}

}  // namespace

WorkResult BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                            std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                            TerrainMesh& mesh, WorkProgress* progress) {
    ReleaseArrays(mesh);
    // At 4096 divisions these are 16,785,409 points and 33,554,432 faces, within 32 bits. The
    // counts stay set when the build fails, so the arrays, not the counts, tell whether there is a
    // mesh.
    mesh.pointCount = (divisionsX + 1) * (divisionsZ + 1);
    mesh.faceCount = 2 * divisionsX * divisionsZ;
    if (map.values.empty() || map.width <= 0 || map.height <= 0) {
        return WorkResult::Refused;
    }
    // Per-axis walks: sample index, position and, for rows, where the row's
    // values start.
    const std::size_t nx = static_cast<std::size_t>(divisionsX) + 1;
    const std::size_t nz = static_cast<std::size_t>(divisionsZ) + 1;
    HeapArray<const double*> rowValues;
    HeapArray<std::int32_t> samples;
    HeapArray<float> positions;
    if (!mesh.points.Allocate(static_cast<std::size_t>(mesh.pointCount)) ||
        !mesh.faces.Allocate(static_cast<std::size_t>(mesh.faceCount)) || !rowValues.Allocate(nz) ||
        !samples.Allocate(nx + nz) || !positions.Allocate(nx + nz)) {
        ReleaseArrays(mesh);
        return WorkResult::NoMemory;
    }
    std::int32_t* const columns = samples.data();
    // One allocation serves both axes: nx entries for the columns, then nz for the rows.
    std::int32_t* const rows = columns + nx;
    float* const xs = positions.data();
    float* const zs = xs + nx;
    BeginPhase(progress, C_("phase", "Maillage"), ColumnBlocks(divisionsX) + divisionsX);
    if (!FillPoints(mesh, map, divisionsX, divisionsZ, maxHeight, extent, columns, xs, rows, zs,
                    rowValues.data(), progress) ||
        !FillFaces(mesh, divisionsX, divisionsZ, progress)) {
        ReleaseArrays(mesh);
        return WorkResult::Stopped;
    }
    FinishPhase(progress);
    mesh.build = NextMeshBuild();
    return WorkResult::Done;
}

void FreeTerrainMesh(TerrainMesh& mesh) { ReleaseArrays(mesh); }

// Judges by the fraction cut to whole hundredths: 2.496 has 49 and gives 2, 2.5 has 50 and gives
// 3.
std::int32_t RoundSampleCoordinate(double value) {
    const double whole = std::trunc(value);
    const auto hundredths = static_cast<std::int32_t>((value - whole) * 100.0);
    if (value > 0.0) {
        value = hundredths <= 49 ? std::floor(value) : std::ceil(value);
    }
    return static_cast<std::int32_t>(value);
}

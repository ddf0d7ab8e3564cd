/*
 * Removes cells from a dense terrain mesh where a corner samples a hole or a level under the cut,
 * and explains when nothing would remain. CutRule decides cell by cell from the map, MaskCells
 * records the answers as bytes, and UnpinchCells drops cells that touch by a corner alone.
 * CutTerrainMesh then counts each column, turns the counts into start positions, and fills points,
 * faces and outline in parallel without locks. CutRefusal applies the same rule without a mesh, so
 * its answer depends on the map and recipe alone.
 */
#include "terrain/terrain_cut.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/translation.h"
#include "terrain/cut_grid.h"
#include "terrain/heap_array.h"
#include "terrain/level_shaping.h"
#include "terrain/message_pattern.h"
#include "terrain/parallel_ranges.h"
#include "terrain/printable_text.h"
#include "terrain/terrain_mesh.h"

namespace {

// A mask that does not match the map is none.
bool CutsHoles(const BrightnessMap& map, const TerrainRecipe& recipe) {
    // The sizes must agree because CutRule::Out reads both arrays with one index.
    return recipe.nodataMode == kNodataCut && !map.holes.empty() &&
           map.holes.size() == map.values.size();
}

// NaN alone means no level; 0 and negative numbers are levels too.
bool CutsLevel(const TerrainRecipe& recipe) { return !std::isnan(recipe.cutBelow); }

// Which samples are left out, and where the grid samples the map.
struct CutRule {
    // Borrowed, so the map must outlive the rule.
    const BrightnessMap* map = nullptr;
    bool holes = false;
    double below = 0.0;  // NaN: no level
    // The map column or row that each grid line samples, one more than the cells on that axis.
    std::vector<std::int32_t> columns, rows;

    bool Out(std::int32_t column, std::int32_t row) const {
        const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(map->width) +
                              static_cast<std::size_t>(column);
        // The comparison is strict: with below at 0.5 a sample of 0.5 stays and one of 0.49 goes.
        // Against NaN it is false, so a rule without a level needs no test of its own.
        return (holes && map->holes[i] != 0) || map->values[i] < below;
    }
    // One corner left out is enough to cut the cell, so a cut reaches one cell beyond the samples
    // it concerns.
    bool CellCut(std::int32_t ix, std::int32_t iz) const {
        return Out(columns[ix], rows[iz]) || Out(columns[ix + 1], rows[iz]) ||
               Out(columns[ix], rows[iz + 1]) || Out(columns[ix + 1], rows[iz + 1]);
    }
};

// holes and level are passed apart from the recipe so that CutRefusal can try each cause alone.
CutRule RuleOf(const BrightnessMap& map, const TerrainRecipe& recipe, bool holes, bool level) {
    CutRule rule;
    rule.map = &map;
    rule.holes = holes;
    rule.below = level ? recipe.cutBelow : std::nan("");
    rule.columns.resize(static_cast<std::size_t>(recipe.divisionsX) + 1);
    rule.rows.resize(static_cast<std::size_t>(recipe.divisionsZ) + 1);
    // WalkGridAxis fills positions as well, which are not needed here; both axes share one buffer,
    // sized for the longer.
    std::vector<float> positions(std::max(rule.columns.size(), rule.rows.size()));
    WalkGridAxis(recipe.divisionsX, map.width, 1.0, rule.columns.data(), positions.data());
    WalkGridAxis(recipe.divisionsZ, map.height, 1.0, rule.rows.data(), positions.data());
    return rule;
}

// Columns of cells masked together: their samples lie side by side in a
// map row, which is then read once for them all, not once a column.
constexpr std::int32_t kColumnBlock = 64;

// One byte a cell, ix * divisionsZ + iz: 1 when kept. False when memory
// runs out or progress asked to stop.
bool MaskCells(const CutRule& rule, std::int32_t dx, std::int32_t dz, HeapArray<std::uint8_t>& kept,
               WorkProgress* progress) {
    // The caller tells the two causes of false apart with StopRequested.
    if (!kept.Allocate(static_cast<std::size_t>(dx) * static_cast<std::size_t>(dz))) return false;
    std::uint8_t* const out = kept.data();
    // Rounded up so that the last, narrower block counts: 130 columns make 3 blocks, of 64, 64 and
    // 2.
    const std::int64_t blocks = (std::int64_t{dx} + kColumnBlock - 1) / kColumnBlock;
    return ForEachRange(
        blocks, 1,
        [&](std::int64_t firstBlock, std::int64_t endBlock) {
            // The corners' samples of the row of points above and below.
            bool above[kColumnBlock + 1], below[kColumnBlock + 1];
            // Each block writes only its own columns' bytes, so blocks can run at the same time.
            // The line of points between two blocks is tested by both.
            for (std::int64_t block = firstBlock; block < endBlock; ++block) {
                const auto first = static_cast<std::int32_t>(block * kColumnBlock);
                const std::int32_t count = std::min(kColumnBlock, dx - first);
                // count cells have count + 1 corners, hence the inclusive bound and the extra
                // element in the buffers.
                for (std::int32_t i = 0; i <= count; ++i)
                    above[i] = rule.Out(rule.columns[first + i], rule.rows[0]);
                for (std::int32_t iz = 0; iz < dz; ++iz) {
                    for (std::int32_t i = 0; i <= count; ++i)
                        below[i] = rule.Out(rule.columns[first + i], rule.rows[iz + 1]);
                    for (std::int32_t i = 0; i < count; ++i) {
                        const bool cut = above[i] || above[i + 1] || below[i] || below[i + 1];
                        out[static_cast<std::size_t>(first + i) * dz + iz] = cut ? 0 : 1;
                    }
                    // The lower corners of this row of cells are the upper ones of the next, so
                    // each row of points is tested once a block.
                    std::copy(below, below + count + 1, above);
                }
            }
        },
        progress);
}

// Leaves out, where two kept cells meet by a corner alone, the later in the
// grid's order, until no two do: their walls would share an edge, which a
// slicer joining equal points takes for a fault.
void UnpinchCells(std::int32_t dx, std::int32_t dz, std::uint8_t* kept) {
    // Only an inner point has four cells around it.
    const auto cell = [&](std::int32_t ix, std::int32_t iz) -> std::uint8_t& {
        return kept[static_cast<std::size_t>(ix) * dz + iz];
    };
    // Removing a cell can leave a new corner contact at a point already passed, so the sweep
    // repeats. It ends because every change removes a cell and none is put back.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int32_t px = 1; px < dx; ++px) {
            for (std::int32_t pz = 1; pz < dz; ++pz) {
                const bool a = cell(px - 1, pz - 1), b = cell(px - 1, pz);
                const bool c = cell(px, pz - 1), d = cell(px, pz);
                // The later cell goes: with dz = 4, of cells 0 and 5 it is 5, and of cells 1 and 4
                // below it is 4. The earliest kept cell therefore always survives, so a mask that
                // keeps something still does afterwards, and CutRefusal can leave this step out.
                if (a && d && !b && !c) {
                    cell(px, pz) = 0;
                    changed = true;
                } else if (b && c && !a && !d) {
                    cell(px, pz - 1) = 0;
                    changed = true;
                }
            }
        }
    }
}

bool AnyKept(const CutRule& rule, std::int32_t dx, std::int32_t dz) {
    // Stops at the first kept cell, so only a terrain cut away entirely is scanned to its end.
    for (std::int32_t ix = 0; ix < dx; ++ix)
        for (std::int32_t iz = 0; iz < dz; ++iz)
            if (!rule.CellCut(ix, iz)) return true;
    return false;
}

// Points, faces and outline edges of column ix, and where each starts.
struct ColumnCounts {
    // Sized dx + 2: a column's count is first put at ix + 1, then a running sum makes entry ix the
    // column's start and entry dx + 1 the total.
    std::vector<std::int64_t> points, faces, edges;
};

}  // namespace

// Places a height on the scale from lowest to highest: 150 between 100 and 300 gives 0.25, and 50
// gives -0.25. NaN passes through and still means no cut.
double CutLevelOfHeight(double height, double lowest, double highest) {
    if (std::isnan(height)) return height;
    if (highest > lowest) return (height - lowest) / (highest - lowest);
    // A flat terrain has no range to divide by. A height above it gives infinity, which every
    // finite level is under; otherwise 0 cuts no level of 0 or more.
    return height > lowest ? INFINITY : 0.0;
}

bool CutsCells(const BrightnessMap& map, const TerrainRecipe& recipe) {
    // Tells whether a cut is asked for, not whether any cell falls to it.
    return CutsHoles(map, recipe) || CutsLevel(recipe);
}

std::string CutRefusal(const BrightnessMap& map, const TerrainRecipe& recipe,
                       const std::string& levelText) {
    // The cut sees the levels as shaped, which may lift them above it or not.
    if (ShapesLevels(recipe) && !map.values.empty()) {
        BrightnessMap shaped;
        if (ShapeLevels(map, recipe, shaped) == WorkResult::Done) {
            // Shaping is switched off for the inner call, as the levels it gets are already
            // shaped. If the shaping did not finish, the map's own levels are judged below.
            TerrainRecipe plain = recipe;
            plain.smoothing = 0.0;
            plain.invert = false;
            plain.waterLevel = 0.0;
            return CutRefusal(shaped, plain, levelText);
        }
    }
    if (map.values.empty() || !CutsCells(map, recipe)) return {};
    if (Simplifies(recipe)) {
        return _(
            "Pas de simplification d'un terrain découpé : il faut une erreur max de 0, ou "
            "aucune coupe");
    }
    const std::int32_t dx = recipe.divisionsX, dz = recipe.divisionsZ;
    // Without cells there is nothing to cut, so the cut has no reason to give.
    if (dx < 1 || dz < 1) return {};
    const bool holes = CutsHoles(map, recipe), level = CutsLevel(recipe);
    if (AnyKept(RuleOf(map, recipe, holes, level), dx, dz)) return {};
    const std::string below = Quoted(levelText);
    // Each cause is tried alone to name the one that suffices. The level comes first, so it is
    // named when both would do; the last message is for terrains that only the two together empty.
    if (!holes || (level && !AnyKept(RuleOf(map, recipe, false, true), dx, dz))) {
        // TRANSLATORS: the level of the cut, as typed.
        return Filled(_("Rien à imprimer : toutes les cases sont sous {}"), {below});
    }
    if (!level || !AnyKept(RuleOf(map, recipe, true, false), dx, dz)) {
        return _("Rien à imprimer : toutes les cases touchent un trou");
    }
    return Filled(_("Rien à imprimer : toutes les cases touchent un trou ou sont sous {}"),
                  {below});
}

WorkResult CutTerrainMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh,
                          WorkProgress* progress) {
    // With no cut asked for, or no levels to judge by, the mesh stays as it is and this counts as
    // success.
    if (!CutsCells(map, recipe) || map.values.empty()) return WorkResult::Done;
    const std::int32_t dx = recipe.divisionsX, dz = recipe.divisionsZ, w = dz + 1;
    // Only the full dense grid is accepted, since the code below finds points by ix * w + iz. For
    // 3 x 2 divisions that means 12 points and 12 faces.
    if (dx < 1 || dz < 1 || HasGridIndex(mesh) ||
        std::int64_t{mesh.pointCount} != (std::int64_t{dx} + 1) * w ||
        std::int64_t{mesh.faceCount} != 2 * std::int64_t{dx} * dz) {
        return WorkResult::Refused;
    }
    const std::int64_t maskBlocks = (std::int64_t{dx} + kColumnBlock - 1) / kColumnBlock;
    // One step for each mask block, then dx + 1 columns counted, dx + 1 columns of points and dx
    // columns of faces, which makes 3 * dx + 2.
    BeginPhase(progress, C_("phase", "Découpe"), maskBlocks + 3 * std::int64_t{dx} + 2);
    HeapArray<std::uint8_t> kept;
    ColumnCounts counts;
    HeapArray<std::int32_t> newIndex;
    try {
        // The vectors of the rule and the counts throw when memory runs out, unlike
        // HeapArray::Allocate, which returns false; both end as NoMemory.
        const CutRule rule = RuleOf(map, recipe, CutsHoles(map, recipe), CutsLevel(recipe));
        if (!MaskCells(rule, dx, dz, kept, progress)) {
            return StopRequested(progress) ? WorkResult::Stopped : WorkResult::NoMemory;
        }
        UnpinchCells(dx, dz, kept.data());
        counts.points.assign(static_cast<std::size_t>(dx) + 2, 0);
        counts.faces.assign(static_cast<std::size_t>(dx) + 2, 0);
        counts.edges.assign(static_cast<std::size_t>(dx) + 2, 0);
    } catch (const std::bad_alloc&) {
        return WorkResult::NoMemory;
    }
    const CutGrid grid{dx, dz, kept.data()};
    // Counted a column at a time, then laid out one after the other.
    if (!ForEachRange(
            std::int64_t{dx} + 1, 1,
            [&](std::int64_t first, std::int64_t end) {
                // Runs to dx inclusive because points have one more column than cells. Kept is
                // asked there about cells past the grid, which must count as not kept.
                for (auto ix = static_cast<std::int32_t>(first); ix < end; ++ix) {
                    std::int64_t points = 0, faces = 0, edges = 0;
                    for (std::int32_t iz = 0; iz <= dz; ++iz) {
                        points += grid.PointKept(ix, iz) ? 1 : 0;
                        if (iz < dz && grid.Kept(ix, iz)) {
                            faces += 2;
                            edges += grid.OpenSides(ix, iz);
                        }
                    }
                    // Each column writes its own entries alone, so ranges need no lock.
                    counts.points[ix + 1] = points;
                    counts.faces[ix + 1] = faces;
                    counts.edges[ix + 1] = edges;
                }
            },
            progress)) {
        return WorkResult::Stopped;
    }
    // Column counts of 3, 2 and 3 become starts 0, 3 and 5 with a total of 8. The sums go in
    // order, since each needs the one before.
    for (std::int32_t ix = 0; ix <= dx; ++ix) {
        counts.points[ix + 1] += counts.points[ix];
        counts.faces[ix + 1] += counts.faces[ix];
        counts.edges[ix + 1] += counts.edges[ix];
    }
    const std::int64_t pointCount = counts.points[dx + 1];
    const std::int64_t faceCount = counts.faces[dx + 1];
    const std::int64_t edgeCount = counts.edges[dx + 1];
    if (faceCount == 0) return WorkResult::Refused;
    // No cell fell, so the mesh stays the plain grid, without a gridIndex or an outline, and the
    // remaining steps are skipped.
    if (faceCount == mesh.faceCount) {
        FinishPhase(progress);
        return WorkResult::Done;
    }
    TerrainMesh cut;
    // newIndex leads from a point's number in the whole grid to its number in the cut mesh. An
    // outline edge takes two entries, one for each end.
    if (!newIndex.Allocate(static_cast<std::size_t>(mesh.pointCount)) ||
        !cut.points.Allocate(static_cast<std::size_t>(pointCount)) ||
        !cut.gridIndex.Allocate(static_cast<std::size_t>(pointCount)) ||
        !cut.faces.Allocate(static_cast<std::size_t>(faceCount)) ||
        !cut.outline.Allocate(2 * static_cast<std::size_t>(edgeCount))) {
        return WorkResult::NoMemory;
    }
    const TerrainPoint* const whole = mesh.points.data();
    if (!ForEachRange(
            std::int64_t{dx} + 1, 1,
            [&](std::int64_t first, std::int64_t end) {
                for (auto ix = static_cast<std::int32_t>(first); ix < end; ++ix) {
                    // Starting from the column's own offset gives the same numbering whichever
                    // range runs first.
                    auto next = static_cast<std::int32_t>(counts.points[ix]);
                    for (std::int32_t iz = 0; iz <= dz; ++iz) {
                        const std::int32_t g = ix * w + iz;
                        if (!grid.PointKept(ix, iz)) {
                            // Marks a dropped point. corner must be asked only about kept cells,
                            // or this -1 would end up in a face.
                            newIndex[static_cast<std::size_t>(g)] = -1;
                            continue;
                        }
                        newIndex[static_cast<std::size_t>(g)] = next;
                        cut.points[static_cast<std::size_t>(next)] = whole[g];
                        cut.gridIndex[static_cast<std::size_t>(next)] = g;
                        ++next;
                    }
                }
            },
            progress)) {
        return WorkResult::Stopped;
    }
    const auto corner = [&](std::int32_t px, std::int32_t pz) {
        return newIndex[static_cast<std::size_t>(px) * w + pz];
    };
    // Must wait until all points are numbered: a cell in column ix also reads the numbers of
    // column ix + 1, which another range may have written.
    if (!ForEachRange(
            dx, 1,
            [&](std::int64_t first, std::int64_t end) {
                for (auto ix = static_cast<std::int32_t>(first); ix < end; ++ix) {
                    TerrainFace* face = cut.faces.data() + counts.faces[ix];
                    std::int32_t* edge = cut.outline.data() + 2 * counts.edges[ix];
                    for (std::int32_t iz = 0; iz < dz; ++iz) {
                        if (!grid.Kept(ix, iz)) continue;
                        const std::int32_t c00 = corner(ix, iz), c10 = corner(ix + 1, iz);
                        const std::int32_t c01 = corner(ix, iz + 1), c11 = corner(ix + 1, iz + 1);
                        // As the grid's faces: (s, s + w, s + 1), (s + 1, s + w, s + w + 1).
                        *face++ = {{c00, c10, c01}};
                        *face++ = {{c01, c10, c11}};
                        const auto side = [&edge](std::int32_t a, std::int32_t b) {
                            *edge++ = a;
                            *edge++ = b;
                        };
                        // A side joins the outline when the cell across it is not kept, the grid's
                        // border included. The four run c00, c10, c11, c01, the same way round as
                        // the faces. Their number must match OpenSides in the counting pass, or a
                        // column would write into the next one's part; a lone cell gives 4 edges,
                        // so 8 entries.
                        if (!grid.Kept(ix, iz - 1)) side(c00, c10);
                        if (!grid.Kept(ix + 1, iz)) side(c10, c11);
                        if (!grid.Kept(ix, iz + 1)) side(c11, c01);
                        if (!grid.Kept(ix - 1, iz)) side(c01, c00);
                    }
                }
            },
            progress)) {
        return WorkResult::Stopped;
    }
    FinishPhase(progress);
    // Points and faces fit 32 bits because a cut mesh has no more of either than the whole one.
    cut.pointCount = static_cast<std::int32_t>(pointCount);
    cut.faceCount = static_cast<std::int32_t>(faceCount);
    cut.outlineCount = static_cast<std::int32_t>(edgeCount);
    cut.cut = true;
    cut.build = NextMeshBuild();
    // Replaced only here, so each earlier return leaves the caller's mesh unchanged.
    mesh = std::move(cut);
    return WorkResult::Done;
}

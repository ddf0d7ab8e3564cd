/*
 * Splits a terrain mesh into a grid of smaller meshes, each numbered from zero over its own cells
 * so that it can be made into a solid alone. Rounded grid lines bound the pieces, and neighbours
 * both receive the points of the line they share. A plain grid is copied by column slices; for
 * simplified and cut meshes the faces are first sorted by piece, then renumbered. The arguments
 * are checked against the mesh before any piece is made, and a failure part way empties the list
 * instead of leaving some of the pieces.
 */
#include "terrain/terrain_tiles.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/translation.h"
#include "terrain/cut_grid.h"
#include "terrain/message_pattern.h"
#include "terrain/terrain_mesh.h"

namespace {

// A piece's cells: columns x0 to x1 and rows z0 to z1 of the whole grid.
struct TileCells {
    // These are grid lines, not cell numbers: the piece has x1 - x0 cells but x1 - x0 + 1 points
    // along X, and the next piece starts on line x1 itself. Z works alike.
    std::int32_t x0, x1, z0, z1;
};

std::string Pair(std::int32_t x, std::int32_t z) {
    return std::to_string(x) + "x" + std::to_string(z);
}

// Relies on the mesh's points lying column after column, divisionsZ + 1 to a column, which
// CutTerrainTiles checks by their count. Returns false when memory runs out.
bool CutDenseTile(const TerrainMesh& mesh, std::int32_t divisionsZ, TileCells cells,
                  TerrainMesh& piece) {
    const std::int32_t dx = cells.x1 - cells.x0, dz = cells.z1 - cells.z0, w = dz + 1;
    piece.pointCount = (dx + 1) * w;
    piece.faceCount = 2 * dx * dz;
    if (!piece.points.Allocate(static_cast<std::size_t>(piece.pointCount)) ||
        !piece.faces.Allocate(static_cast<std::size_t>(piece.faceCount))) {
        return false;
    }
    TerrainPoint* point = piece.points.data();
    for (std::int32_t ix = cells.x0; ix <= cells.x1; ++ix) {
        // With divisionsZ = 4, column 2 starts at point 10; for rows 2 to 4 the copy takes points
        // 12, 13 and 14, the far line included.
        const TerrainPoint* column =
            mesh.points.data() + static_cast<std::size_t>(ix) * (divisionsZ + 1);
        point = std::copy(column + cells.z0, column + cells.z1 + 1, point);
    }
    // The grid's own faces, as BuildTerrainMesh orders them.
    TerrainFace* face = piece.faces.data();
    for (std::int32_t ix = 0; ix < dx; ++ix) {
        // s stops one short of the column's last point, as no cell starts there. The very first
        // face is (0, w, 1), from which DescribeTerrainSolidOver reads the column length.
        for (std::int32_t s = ix * w, end = s + dz; s < end; ++s) {
            face[0] = {{s, s + w, s + 1}};
            face[1] = {{s + 1, s + w, s + w + 1}};
            face += 2;
        }
    }
    return true;
}

// The piece of faces (those whose centre lies in it: none crosses its
// edges), their points in grid order, and the outline: the points on the
// piece's border in the solids' boundary order. local holds -1 for every
// point, and does again after.
bool CutSimplifiedTile(const TerrainMesh& mesh, std::int32_t divisionsZ, TileCells cells,
                       const std::vector<std::int32_t>& faces, std::vector<std::int32_t>& local,
                       TerrainMesh& piece) {
    // A grid index is x * column + z, so the division gives x and the remainder z.
    const std::int32_t column = divisionsZ + 1;
    const auto gridX = [&](std::int32_t p) { return mesh.gridIndex[p] / column; };
    const auto gridZ = [&](std::int32_t p) { return mesh.gridIndex[p] % column; };
    // Points are numbered in grid order already: sorted, they keep it.
    std::vector<std::int32_t> used;
    used.reserve(faces.size() + 2);
    for (const std::int32_t f : faces)
        for (int k = 0; k < 3; ++k)
            used.push_back(mesh.faces[f][k]);
    // Once sorted and rid of duplicates, a point's place in used is its number in the piece, and
    // local gives the way back from the mesh's number. A point shared by several faces is thus
    // stored once.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (std::size_t i = 0; i < used.size(); ++i)
        local[static_cast<std::size_t>(used[i])] = static_cast<std::int32_t>(i);
    const std::int32_t dx = cells.x1 - cells.x0, dz = cells.z1 - cells.z0;
    std::vector<std::int32_t> outline;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::int32_t x = gridX(used[i]) - cells.x0, z = gridZ(used[i]) - cells.z0;
        // A border point is kept by its piece number, not the mesh's, so the list can be copied as
        // it is into the piece's outline.
        if (x == 0 || z == 0 || x == dx || z == dz) outline.push_back(static_cast<std::int32_t>(i));
    }
    // Clockwise seen from above from the first corner, as the whole mesh's.
    const auto side = [&](std::int32_t i) {
        const std::int32_t x = gridX(used[static_cast<std::size_t>(i)]) - cells.x0;
        const std::int32_t z = gridZ(used[static_cast<std::size_t>(i)]) - cells.z0;
        // Gives the distance along the border, a different one for each border point. For dx = 2
        // and dz = 3 the corners (0, 0), (2, 0), (2, 3) and (0, 3) get 0, 2, 5 and 7, and (0, 1)
        // gets 9. The strict comparisons give each corner to the side that starts there.
        if (z == 0 && x < dx) return std::int64_t{x};
        if (x == dx && z < dz) return std::int64_t{dx} + z;
        if (z == dz && x > 0) return std::int64_t{dx} + dz + (dx - x);
        return std::int64_t{2} * dx + dz + (dz - z);
    };
    std::sort(outline.begin(), outline.end(),
              [&](std::int32_t l, std::int32_t r) { return side(l) < side(r); });
    piece.pointCount = static_cast<std::int32_t>(used.size());
    piece.faceCount = static_cast<std::int32_t>(faces.size());
    piece.outlineCount = static_cast<std::int32_t>(outline.size());
    if (!piece.points.Allocate(used.size()) || !piece.faces.Allocate(faces.size()) ||
        !piece.gridIndex.Allocate(used.size()) || !piece.outline.Allocate(outline.size())) {
        return false;
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        piece.points[i] = mesh.points[used[i]];
        // The index is rebuilt for the piece's shorter columns. With divisionsZ = 4, index 17 is x
        // = 3, z = 2; in a piece with x0 = 2, z0 = 2 and dz = 2 it becomes 1 * 3 + 0 = 3.
        piece.gridIndex[i] = (gridX(used[i]) - cells.x0) * (dz + 1) + gridZ(used[i]) - cells.z0;
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const TerrainFace face = mesh.faces[faces[f]];
        // The corners keep their order, so the face still turns the same way.
        piece.faces[f] = {{local[static_cast<std::size_t>(face[0])],
                           local[static_cast<std::size_t>(face[1])],
                           local[static_cast<std::size_t>(face[2])]}};
    }
    std::copy(outline.begin(), outline.end(), piece.outline.data());
    // Clearing just the entries this piece set costs in proportion to the piece, not to the whole
    // mesh. The early return above skips this, which does no harm because the caller then gives up
    // all the pieces.
    for (const std::int32_t p : used)
        local[static_cast<std::size_t>(p)] = -1;
    return true;
}

// Each cell's piece along an axis of divisions cells cut into tiles.
std::vector<std::int32_t> TileOfCell(std::int32_t divisions, std::int32_t tiles) {
    // The lines run from 0 to divisions without a gap, so each cell gets a piece: 10 cells in 4
    // tiles give 0 0 0 1 1 2 2 2 3 3.
    std::vector<std::int32_t> tile(static_cast<std::size_t>(divisions));
    for (std::int32_t i = 0; i < tiles; ++i)
        for (std::int32_t cell = TileLine(i, divisions, tiles);
             cell < TileLine(i + 1, divisions, tiles); ++cell)
            tile[static_cast<std::size_t>(cell)] = i;
    return tile;
}

// Each face's piece, from the cell under its centre: the faces of each
// piece in order, rows of pieces first.
std::vector<std::vector<std::int32_t>> FacesByTile(const TerrainMesh& mesh, std::int32_t divisionsX,
                                                   std::int32_t divisionsZ, std::int32_t tilesX,
                                                   std::int32_t tilesZ) {
    const std::vector<std::int32_t> tileX = TileOfCell(divisionsX, tilesX);
    const std::vector<std::int32_t> tileZ = TileOfCell(divisionsZ, tilesZ);
    std::vector<std::vector<std::int32_t>> faces(static_cast<std::size_t>(tilesX) *
                                                 static_cast<std::size_t>(tilesZ));
    const std::int32_t column = divisionsZ + 1;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        std::int64_t cx = 0, cz = 0;  // three times the centre, kept whole
        for (int k = 0; k < 3; ++k) {
            cx += mesh.gridIndex[mesh.faces[f][k]] / column;
            cz += mesh.gridIndex[mesh.faces[f][k]] % column;
        }
        // Corners at x = 0, 4 and 4 sum to 8, and 8 / 3 puts the centre in cell 2. The limit
        // matters just for a face lying wholly on the grid's last line, where no cell begins.
        const auto cellX = static_cast<std::size_t>(std::min<std::int64_t>(cx / 3, divisionsX - 1));
        const auto cellZ = static_cast<std::size_t>(std::min<std::int64_t>(cz / 3, divisionsZ - 1));
        // Row times tilesX plus column is the index CutTerrainTiles uses to fetch the list again.
        faces[static_cast<std::size_t>(tileZ[cellZ]) * tilesX + tileX[cellX]].push_back(f);
    }
    return faces;
}

// A cut mesh's kept cells by piece: the first face of each cell's pair, in
// the mesh's order. False when a cell lies off the grid.
bool CellsByTile(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                 std::int32_t tilesX, std::int32_t tilesZ,
                 std::vector<std::vector<std::int32_t>>& cells) {
    const std::vector<std::int32_t> tileX = TileOfCell(divisionsX, tilesX);
    const std::vector<std::int32_t> tileZ = TileOfCell(divisionsZ, tilesZ);
    cells.assign(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesZ), {});
    const std::int32_t column = divisionsZ + 1;
    // Faces come in pairs, one pair a cell, and the first corner of a pair's first face is the
    // cell's corner of lowest x and z. The caller has already refused an odd count.
    for (std::int32_t f = 0; f < mesh.faceCount; f += 2) {
        const std::int32_t corner = mesh.faces[f][0];
        if (corner < 0 || corner >= mesh.pointCount) return false;
        const std::int32_t g = mesh.gridIndex[corner];
        // A point on the last line in X or Z starts no cell, so it is refused although it is on
        // the grid; its index would run past the end of tileX or tileZ.
        if (g < 0 || g / column >= divisionsX || g % column >= divisionsZ) return false;
        const auto cellX = static_cast<std::size_t>(g / column);
        const auto cellZ = static_cast<std::size_t>(g % column);
        cells[static_cast<std::size_t>(tileZ[cellZ]) * tilesX + tileX[cellX]].push_back(f);
    }
    return true;
}

// The piece of a cut mesh's kept cells (firstFaces, each the first of its
// cell's pair), as CutTerrainMesh lays a cut grid out over the piece's own
// grid: the cells' corners in grid order, two faces a cell, and the outline
// along every side whose neighbour is cut or in another piece.
bool CutCutTile(const TerrainMesh& mesh, std::int32_t divisionsZ, TileCells cells,
                const std::vector<std::int32_t>& firstFaces, TerrainMesh& piece) {
    const std::int32_t column = divisionsZ + 1;
    const std::int32_t dx = cells.x1 - cells.x0, dz = cells.z1 - cells.z0, w = dz + 1;
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(dx) * dz, 0);
    // The mesh's point at each of the piece's grid points, then its own.
    std::vector<std::int32_t> point(static_cast<std::size_t>(dx + 1) * w, -1);
    const auto cellOf = [&](std::int32_t f) {
        const std::int32_t g = mesh.gridIndex[mesh.faces[f][0]];
        return std::make_pair(g / column - cells.x0, g % column - cells.z0);
    };
    for (const std::int32_t f : firstFaces) {
        const auto [ix, iz] = cellOf(f);
        kept[static_cast<std::size_t>(ix) * dz + iz] = 1;
        const std::size_t s = static_cast<std::size_t>(ix) * w + iz;
        // The pair's faces are (s, s + w, s + 1) and (s + 1, s + w, s + w + 1), so three corners
        // come from the first and the fourth from the second. Grid points touched by no kept cell
        // stay at -1 and are left out of the piece.
        point[s] = mesh.faces[f][0];
        point[s + w] = mesh.faces[f][1];
        point[s + 1] = mesh.faces[f][2];
        point[s + w + 1] = mesh.faces[f + 1][2];
    }
    // The grid spans the piece's cells alone, so a side along another piece counts as open and
    // gets a wall, even where the mesh goes on.
    const CutGrid grid{dx, dz, kept.data()};
    std::int32_t pointCount = 0, edgeCount = 0;
    for (const std::int32_t p : point)
        pointCount += p >= 0 ? 1 : 0;
    for (const std::int32_t f : firstFaces) {
        const auto [ix, iz] = cellOf(f);
        // The edges are counted ahead to size the outline exactly: this count must agree with the
        // four Kept tests that write the edges below.
        edgeCount += grid.OpenSides(ix, iz);
    }
    piece.pointCount = pointCount;
    piece.faceCount = 2 * static_cast<std::int32_t>(firstFaces.size());
    // This counts edges, while the outline array holds two point numbers for each, hence the
    // doubled allocation.
    piece.outlineCount = edgeCount;
    piece.cut = true;
    if (!piece.points.Allocate(static_cast<std::size_t>(pointCount)) ||
        !piece.gridIndex.Allocate(static_cast<std::size_t>(pointCount)) ||
        !piece.faces.Allocate(static_cast<std::size_t>(piece.faceCount)) ||
        !piece.outline.Allocate(2 * static_cast<std::size_t>(edgeCount))) {
        return false;
    }
    std::int32_t next = 0;
    for (std::size_t l = 0; l < point.size(); ++l) {
        if (point[l] < 0) continue;
        piece.points[static_cast<std::size_t>(next)] = mesh.points[point[l]];
        piece.gridIndex[static_cast<std::size_t>(next)] = static_cast<std::int32_t>(l);
        // From here on the entry holds the piece's number instead of the mesh's, so the position
        // has to be copied first. Walking l upwards numbers the points in grid order, and l is
        // itself the grid index in the piece.
        point[l] = next++;
    }
    const auto corner = [&](std::int32_t px, std::int32_t pz) {
        return point[static_cast<std::size_t>(px) * w + pz];
    };
    TerrainFace* face = piece.faces.data();
    std::int32_t* edge = piece.outline.data();
    const auto side = [&edge](std::int32_t a, std::int32_t b) {
        *edge++ = a;
        *edge++ = b;
    };
    for (const std::int32_t f : firstFaces) {
        // A second pass over the cells is needed because the corners have their final numbers only
        // after the loop above.
        const auto [ix, iz] = cellOf(f);
        const std::int32_t c00 = corner(ix, iz), c10 = corner(ix + 1, iz);
        const std::int32_t c01 = corner(ix, iz + 1), c11 = corner(ix + 1, iz + 1);
        *face++ = {{c00, c10, c01}};
        *face++ = {{c01, c10, c11}};
        // Each edge runs the way the cell's own faces walk it, c00 to c10 to c11 to c01 and back,
        // and WalkCutSolidTriangles turns its walls by that direction. A lone cell writes 4 edges;
        // two cells side by side write 6, as their common side is skipped.
        if (!grid.Kept(ix, iz - 1)) side(c00, c10);
        if (!grid.Kept(ix + 1, iz)) side(c10, c11);
        if (!grid.Kept(ix, iz + 1)) side(c11, c01);
        if (!grid.Kept(ix - 1, iz)) side(c01, c00);
    }
    return true;
}

}  // namespace

std::int32_t TileLine(std::int32_t i, std::int32_t divisions, std::int32_t tiles) {
    return static_cast<std::int32_t>((2 * std::int64_t{i} * divisions + tiles) / (2 * tiles));
}

std::string TilesRefusal(const TerrainRecipe& recipe) {
    // An empty string means there is nothing to refuse.
    if (!CutsIntoTiles(recipe)) return {};
    const std::string asked = Pair(recipe.tilesX, recipe.tilesZ);
    if (recipe.tilesX > recipe.divisionsX || recipe.tilesZ > recipe.divisionsZ) {
        // TRANSLATORS: the tiles asked ("3x2"), the terrain's cells in X and in Z, then the
        // most tiles in X and in Z.
        return Filled(_("Morceaux refusés : {} pour un terrain de {} x {} cases ; --tiles va de 1 "
                        "à {} en X et de 1 à {} en Z"),
                      {asked, std::to_string(recipe.divisionsX), std::to_string(recipe.divisionsZ),
                       std::to_string(std::max(recipe.divisionsX, 1)),
                       std::to_string(std::max(recipe.divisionsZ, 1))});
    }
    return {};
}

// Fills tiles row by row, columns within a row. Returns Refused when the arguments do not fit the
// mesh and NoMemory when an allocation fails; in both cases tiles is left empty, and what it held
// before the call is lost.
WorkResult CutTerrainTiles(const TerrainMesh& mesh, std::int32_t divisionsX,
                           std::int32_t divisionsZ, std::int32_t tilesX, std::int32_t tilesZ,
                           std::vector<TerrainTile>& tiles) {
    tiles.clear();
    // This recipe serves only to put the question to TilesRefusal, so that the limit on tiles is
    // written in one place.
    TerrainRecipe recipe;
    recipe.divisionsX = divisionsX;
    recipe.divisionsZ = divisionsZ;
    recipe.tilesX = tilesX;
    recipe.tilesZ = tilesZ;
    const std::int64_t points = (std::int64_t{divisionsX} + 1) * (std::int64_t{divisionsZ} + 1);
    const bool simplified = IsSimplified(mesh);
    // The order matters: pointCount is known to be positive before the last point's grid index is
    // read. For 4 x 3 cells there are 20 grid points, so a plain mesh must have 20 and a
    // simplified one must end on index 19, the far corner.
    if (tilesX < 1 || tilesZ < 1 || divisionsX < 1 || divisionsZ < 1 ||
        !TilesRefusal(recipe).empty() || mesh.pointCount <= 0 ||
        (mesh.cut     ? mesh.gridIndex.empty() || mesh.faceCount % 2 != 0 || mesh.faceCount <= 0
         : simplified ? mesh.gridIndex[mesh.pointCount - 1] != points - 1
                      : mesh.pointCount != points)) {
        return WorkResult::Refused;
    }
    try {
        // One table serves all the pieces, each of which hands it back filled with -1; the other
        // two kinds of mesh do without it.
        std::vector<std::int32_t> local(simplified ? static_cast<std::size_t>(mesh.pointCount) : 0,
                                        -1);
        std::vector<std::vector<std::int32_t>> faces;
        if (simplified) faces = FacesByTile(mesh, divisionsX, divisionsZ, tilesX, tilesZ);
        // Here faces holds one entry a cell, the first face of its pair, whereas a simplified mesh
        // lists each face.
        if (mesh.cut && !CellsByTile(mesh, divisionsX, divisionsZ, tilesX, tilesZ, faces)) {
            return WorkResult::Refused;
        }
        tiles.reserve(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesZ));
        for (std::int32_t r = 0; r < tilesZ; ++r) {
            for (std::int32_t c = 0; c < tilesX; ++c) {
                const std::size_t at = static_cast<std::size_t>(r) * tilesX + c;
                // A piece whose cells are all cut out is none.
                if (mesh.cut && faces[at].empty()) continue;
                TerrainTile& tile = tiles.emplace_back();
                // Row and column are recorded because skipped pieces leave no gap: the place in
                // tiles does not tell where a piece lies.
                tile.row = r;
                tile.column = c;
                const TileCells cells{
                    TileLine(c, divisionsX, tilesX), TileLine(c + 1, divisionsX, tilesX),
                    TileLine(r, divisionsZ, tilesZ), TileLine(r + 1, divisionsZ, tilesZ)};
                const bool made =
                    mesh.cut ? CutCutTile(mesh, divisionsZ, cells, faces[at], tile.mesh)
                    : simplified
                        ? CutSimplifiedTile(mesh, divisionsZ, cells, faces[at], local, tile.mesh)
                        : CutDenseTile(mesh, divisionsZ, cells, tile.mesh);
                // The mesh arrays report a failed allocation by returning false and the vectors by
                // throwing; both end in the same result.
                if (!made) {
                    tiles.clear();
                    return WorkResult::NoMemory;
                }
                tile.mesh.build = NextMeshBuild();
            }
        }
    } catch (const std::bad_alloc&) {
        tiles.clear();
        return WorkResult::NoMemory;
    }
    return WorkResult::Done;
}

#include "terrain/terrain_tiles.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "terrain/terrain_mesh.h"

namespace {

// A piece's cells: columns x0 to x1 and rows z0 to z1 of the whole grid.
struct TileCells {
    std::int32_t x0, x1, z0, z1;
};

std::string Pair(std::int32_t x, std::int32_t z) {
    return std::to_string(x) + "x" + std::to_string(z);
}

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
        const TerrainPoint* column =
            mesh.points.data() + static_cast<std::size_t>(ix) * (divisionsZ + 1);
        point = std::copy(column + cells.z0, column + cells.z1 + 1, point);
    }
    // The grid's own faces, as BuildTerrainMesh orders them.
    TerrainFace* face = piece.faces.data();
    for (std::int32_t ix = 0; ix < dx; ++ix) {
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
    const std::int32_t column = divisionsZ + 1;
    const auto gridX = [&](std::int32_t p) { return mesh.gridIndex[p] / column; };
    const auto gridZ = [&](std::int32_t p) { return mesh.gridIndex[p] % column; };
    // Points are numbered in grid order already: sorted, they keep it.
    std::vector<std::int32_t> used;
    used.reserve(faces.size() + 2);
    for (const std::int32_t f : faces)
        for (int k = 0; k < 3; ++k)
            used.push_back(mesh.faces[f][k]);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (std::size_t i = 0; i < used.size(); ++i)
        local[static_cast<std::size_t>(used[i])] = static_cast<std::int32_t>(i);
    const std::int32_t dx = cells.x1 - cells.x0, dz = cells.z1 - cells.z0;
    std::vector<std::int32_t> outline;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::int32_t x = gridX(used[i]) - cells.x0, z = gridZ(used[i]) - cells.z0;
        if (x == 0 || z == 0 || x == dx || z == dz) outline.push_back(static_cast<std::int32_t>(i));
    }
    // Clockwise seen from above from the first corner, as the whole mesh's.
    const auto side = [&](std::int32_t i) {
        const std::int32_t x = gridX(used[static_cast<std::size_t>(i)]) - cells.x0;
        const std::int32_t z = gridZ(used[static_cast<std::size_t>(i)]) - cells.z0;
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
        piece.gridIndex[i] = (gridX(used[i]) - cells.x0) * (dz + 1) + gridZ(used[i]) - cells.z0;
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const TerrainFace face = mesh.faces[faces[f]];
        piece.faces[f] = {{local[static_cast<std::size_t>(face[0])],
                           local[static_cast<std::size_t>(face[1])],
                           local[static_cast<std::size_t>(face[2])]}};
    }
    std::copy(outline.begin(), outline.end(), piece.outline.data());
    for (const std::int32_t p : used)
        local[static_cast<std::size_t>(p)] = -1;
    return true;
}

// Each face's piece, from the cell under its centre: the faces of each
// piece in order, rows of pieces first.
std::vector<std::vector<std::int32_t>> FacesByTile(const TerrainMesh& mesh, std::int32_t divisionsX,
                                                   std::int32_t divisionsZ, std::int32_t tilesX,
                                                   std::int32_t tilesZ) {
    const auto tileOfCell = [](std::int32_t divisions, std::int32_t tiles) {
        std::vector<std::int32_t> tile(static_cast<std::size_t>(divisions));
        for (std::int32_t i = 0; i < tiles; ++i)
            for (std::int32_t cell = TileLine(i, divisions, tiles);
                 cell < TileLine(i + 1, divisions, tiles); ++cell)
                tile[static_cast<std::size_t>(cell)] = i;
        return tile;
    };
    const std::vector<std::int32_t> tileX = tileOfCell(divisionsX, tilesX);
    const std::vector<std::int32_t> tileZ = tileOfCell(divisionsZ, tilesZ);
    std::vector<std::vector<std::int32_t>> faces(static_cast<std::size_t>(tilesX) *
                                                 static_cast<std::size_t>(tilesZ));
    const std::int32_t column = divisionsZ + 1;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        std::int64_t cx = 0, cz = 0;  // three times the centre, kept whole
        for (int k = 0; k < 3; ++k) {
            cx += mesh.gridIndex[mesh.faces[f][k]] / column;
            cz += mesh.gridIndex[mesh.faces[f][k]] % column;
        }
        const auto cellX = static_cast<std::size_t>(std::min<std::int64_t>(cx / 3, divisionsX - 1));
        const auto cellZ = static_cast<std::size_t>(std::min<std::int64_t>(cz / 3, divisionsZ - 1));
        faces[static_cast<std::size_t>(tileZ[cellZ]) * tilesX + tileX[cellX]].push_back(f);
    }
    return faces;
}

}  // namespace

std::int32_t TileLine(std::int32_t i, std::int32_t divisions, std::int32_t tiles) {
    return static_cast<std::int32_t>((2 * std::int64_t{i} * divisions + tiles) / (2 * tiles));
}

std::string TilesRefusal(const TerrainRecipe& recipe) {
    if (!CutsIntoTiles(recipe)) return {};
    const std::string asked = Pair(recipe.tilesX, recipe.tilesZ);
    if (recipe.nodataMode == kNodataCut || !std::isnan(recipe.cutBelow)) {
        return "Morceaux refusés : " + asked +
               " ; --tiles ne s'applique pas encore à un terrain découpé (--nodata cut, "
               "--cut-below)";
    }
    if (recipe.tilesX > recipe.divisionsX || recipe.tilesZ > recipe.divisionsZ) {
        return "Morceaux refusés : " + asked + " pour un terrain de " +
               std::to_string(recipe.divisionsX) + " x " + std::to_string(recipe.divisionsZ) +
               " cases ; --tiles va de 1 à " + std::to_string(std::max(recipe.divisionsX, 1)) +
               " en X et de 1 à " + std::to_string(std::max(recipe.divisionsZ, 1)) + " en Z";
    }
    return {};
}

WorkResult CutTerrainTiles(const TerrainMesh& mesh, std::int32_t divisionsX,
                           std::int32_t divisionsZ, std::int32_t tilesX, std::int32_t tilesZ,
                           std::vector<TerrainTile>& tiles) {
    tiles.clear();
    TerrainRecipe recipe;
    recipe.divisionsX = divisionsX;
    recipe.divisionsZ = divisionsZ;
    recipe.tilesX = tilesX;
    recipe.tilesZ = tilesZ;
    const std::int64_t points = (std::int64_t{divisionsX} + 1) * (std::int64_t{divisionsZ} + 1);
    const bool simplified = IsSimplified(mesh);
    if (tilesX < 1 || tilesZ < 1 || divisionsX < 1 || divisionsZ < 1 ||
        !TilesRefusal(recipe).empty() || mesh.pointCount <= 0 ||
        (simplified ? mesh.gridIndex[mesh.pointCount - 1] != points - 1
                    : mesh.pointCount != points)) {
        return WorkResult::Refused;
    }
    try {
        std::vector<std::int32_t> local(simplified ? static_cast<std::size_t>(mesh.pointCount) : 0,
                                        -1);
        const std::vector<std::vector<std::int32_t>> faces =
            simplified ? FacesByTile(mesh, divisionsX, divisionsZ, tilesX, tilesZ)
                       : std::vector<std::vector<std::int32_t>>{};
        tiles.resize(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesZ));
        for (std::int32_t r = 0; r < tilesZ; ++r) {
            for (std::int32_t c = 0; c < tilesX; ++c) {
                TerrainTile& tile = tiles[static_cast<std::size_t>(r) * tilesX + c];
                tile.row = r;
                tile.column = c;
                const TileCells cells{
                    TileLine(c, divisionsX, tilesX), TileLine(c + 1, divisionsX, tilesX),
                    TileLine(r, divisionsZ, tilesZ), TileLine(r + 1, divisionsZ, tilesZ)};
                const bool cut =
                    simplified ? CutSimplifiedTile(mesh, divisionsZ, cells,
                                                   faces[static_cast<std::size_t>(r) * tilesX + c],
                                                   local, tile.mesh)
                               : CutDenseTile(mesh, divisionsZ, cells, tile.mesh);
                if (!cut) {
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

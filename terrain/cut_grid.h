// The kept cells of a cut grid, one byte a cell: the points and outline
// sides they make, shared by the cut and by the pieces cut from it.
#pragma once

#include <cstddef>
#include <cstdint>

// A grid of dx x dz cells, cell (ix, iz) at kept[ix * dz + iz], not 0 when
// kept; cells off the grid are cut.
struct CutGrid {
    std::int32_t dx, dz;
    const std::uint8_t* kept;

    bool Kept(std::int32_t ix, std::int32_t iz) const {
        return ix >= 0 && iz >= 0 && ix < dx && iz < dz &&
               kept[static_cast<std::size_t>(ix) * dz + iz] != 0;
    }
    // Point (px, pz) is kept when a cell around it is.
    bool PointKept(std::int32_t px, std::int32_t pz) const {
        return Kept(px - 1, pz - 1) || Kept(px - 1, pz) || Kept(px, pz - 1) || Kept(px, pz);
    }
    // Sides of cell (ix, iz) on the outline.
    std::int32_t OpenSides(std::int32_t ix, std::int32_t iz) const {
        return !Kept(ix, iz - 1) + !Kept(ix + 1, iz) + !Kept(ix, iz + 1) + !Kept(ix - 1, iz);
    }
};

// The picture draped over the lit terrain: its pixels as a GL texture, at
// most as large as the GL takes.
#pragma once

#include <cstdint>
#include <vector>

// RGBA pixels, rows from the top.
struct TextureImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// The picture of width x height RGBA pixels shrunk, each texel the mean of
// the pixels it covers, until no side exceeds maxSide; with anySize false,
// its sides also brought down to powers of two. Null or empty pictures give
// an empty image.
TextureImage FitTexture(const std::uint8_t* pixels, int width, int height, int maxSide,
                        bool anySize);

// A texture of the picture in the current context, bound, with mipmaps where
// the GL makes them; 0 when there is nothing to show.
unsigned MakeTerrainTexture(const std::uint8_t* pixels, int width, int height);
void DeleteTerrainTexture(unsigned texture);

// Stand-in for the picture renderer: RenderPicturePixels paints the picture
// from a small table instead of a decoded file.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/terrain_document.h"

// Pixels as 0xAARRGGBB, top row first, left to right; AA lands in the
// fourth byte. Pixels past the end of the table are left zero.
extern std::vector<std::uint32_t> fakePixels;
// Number of RenderPicturePixels calls so far.
extern int fakeRenderCalls;

// Gives image the pixel size width x height and paints it from pixels.
void UseFakePicture(PictureImage& image, int width, int height, std::vector<std::uint32_t> pixels);

// A grey of brightness sum/765 (sum 0 to 765) spread over blue, green, red.
std::uint32_t GreyOfSum(int sum);

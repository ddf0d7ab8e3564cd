// The icon's PNGs, rendered from data/org.example.kelvarion.Kelvarion.svg by
// the build and compiled in, so that a window has its icon wherever the
// program runs, installed or not.
#pragma once

#include <cstddef>
#include <span>

struct IconImage {
    int size;  // width and height in pixels
    const unsigned char* png;
    std::size_t length;
};

std::span<const IconImage> IconImages();

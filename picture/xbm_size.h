// The size of an X bitmap, which has no binary header: it is told by the
// "#define NAME_width W" and "#define NAME_height H" lines of its C text.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the width and height defines that come before the bits array (the
// first '{'), as the decoder does: a line that starts with "#define", a name
// ending in "_width" or "_height" (or that word alone) and a decimal number.
// A number too large for int is read as INT_MAX, for the size checks to
// refuse. True with both found; false otherwise, width and height untouched.
bool ReadXbmSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height);

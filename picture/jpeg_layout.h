// What a JPEG's markers say of the work its decode will take and of its
// end, read before a decoder is given the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct JpegLayout {
    int scans = 0;          // start-of-scan markers before the end of the image
    bool complete = false;  // the end-of-image marker was reached
};

// Walks the markers from the start-of-image on; bytes that are no JPEG give
// no scans and no end.
JpegLayout ReadJpegLayout(const std::uint8_t* bytes, std::size_t size);

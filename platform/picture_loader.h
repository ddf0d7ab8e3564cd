// The platform's picture decoder: what a picture file held in memory says of
// its size, and its pixels. Backend: GdkPixbuf (platform_pixbuf).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The pixel size the picture will be decoded at, read from its header alone:
// no pixel is decoded and no pixel buffer made, whatever size the header
// claims. A raster picture's is its own; a metafile's is its header's extent
// at dotsPerInch. Returns 1, or 0 when the bytes are no picture the decoder
// knows or tell no usable size.
int ReadPictureSize(const std::uint8_t* bytes, std::size_t size, int dotsPerInch, int& width,
                    int& height);

// Decodes the bytes at width x height, the size ReadPictureSize gave: a
// metafile is rasterised at it; a raster picture of another size is not
// decoded, so no buffer larger than asked is ever made. Returns width x
// height pixels of 4 bytes (red, green, blue, 255), rows from the top, each
// pixel laid over black with its opacity; malloc'd, the caller frees it. Null
// when the bytes cannot be decoded or memory runs out. Costs one decode.
std::uint8_t* DecodePicturePixels(const std::uint8_t* bytes, std::size_t size, int width,
                                  int height);

// Encodes width x height pixels of 4 bytes (red, green, blue, 255), rows
// from the top, as a PNG file into png (replacing what it held), for files
// that carry a picture decoded from another format. The fourth byte is not
// read: the PNG has no alpha. Returns 1, or 0 when it cannot be encoded
// (png then empty).
int EncodePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& png);

}  // namespace platform

// The platform's picture decoder: what a picture file held in memory says of
// its format and size, and its pixels. Backend: GdkPixbuf (platform_pixbuf).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The decoder's name for the format the bytes start with ("png", "jpeg",
// "svg", "icns", ...), from its loaders' signatures alone: no loader is given
// the bytes. Empty when no loader claims them.
std::string PictureFormatName(const std::uint8_t* bytes, std::size_t size);

// The pixel size the picture will be decoded at, read from its header alone:
// no pixel is decoded and no pixel buffer made, whatever size the header
// claims. A raster picture's is its own; a metafile's is its header's extent
// at dotsPerInch. Returns true, or false when the bytes are no picture the decoder
// knows or tell no usable size (a header cut short included).
bool ReadPictureSize(const std::uint8_t* bytes, std::size_t size, int dotsPerInch, int& width,
                     int& height);

enum class DecodeFailure { None, Corrupt, OutOfMemory };

// Decodes the bytes at width x height, the size ReadPictureSize gave: a
// metafile is rasterised at it; a raster picture of another size is not
// decoded, so no buffer larger than asked is ever made. The memory the
// decode takes is asked for before it starts. A picture whose pixels stop
// short of its last row is Corrupt. Returns width x height pixels of 4 bytes
// (red, green, blue, 255), rows from the top, each pixel laid over black with
// its opacity; malloc'd, the caller frees it. Null with the reason in failure
// otherwise. Costs one decode; the decoder's own messages are kept off the
// terminal.
std::uint8_t* DecodePicturePixels(const std::uint8_t* bytes, std::size_t size, int width,
                                  int height, DecodeFailure& failure);

// Encodes width x height pixels of 4 bytes (red, green, blue, 255), rows
// from the top, as a PNG file into png (replacing what it held), for files
// that carry a picture decoded from another format. The fourth byte is not
// read: the PNG has no alpha. Returns true, or false when it cannot be encoded
// (png then empty).
bool EncodePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& png);

}  // namespace platform

// Reading back what a .glb carries: its embedded texture and that
// texture's pixels.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cli_test {

using Rgb = std::array<int, 3>;

// The texture a .glb embeds, as its file's bytes (the last buffer view).
std::string EmbeddedPicture(const std::string& glb);

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // band by band
    Rgb At(int x, int y) const {
        const std::size_t plane = static_cast<std::size_t>(width) * height;
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        return {rgb[at], rgb[plane + at], rgb[2 * plane + at]};
    }
};

// The pixels of a picture file, decoded by GDAL; a failure is the test's.
Pixels Decoded(const std::filesystem::path& path);

}  // namespace cli_test

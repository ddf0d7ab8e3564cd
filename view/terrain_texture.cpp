/*
 * Shrinks an RGBA picture on the CPU to a size the current GL accepts, then uploads it as a
 * filtered texture. MakeTerrainTexture reads the GL's limit and version, has FitTexture average
 * the pixels down, and uploads the result; the version decides the size rule, the mipmaps and the
 * edge mode. Making a texture needs a current context, while FitTexture makes no GL calls. The
 * caller keeps the returned name and hands it to DeleteTerrainTexture.
 */
#include "view/terrain_texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

// Larger textures only cost memory and time in a view a few hundred pixels wide.
constexpr int kLargestSide = 4096;

// Halving rounds up: 5000 against 4096 gives 2500, which drops to 2048 when powers of two are
// needed. maxSide must be at least 1, since a side of 1 halves to 1 again and the loop would not
// end.
int FittedSide(int side, int maxSide, bool anySize) {
    while (side > maxSide)
        side = (side + 1) / 2;
    if (!anySize) {
        int power = 1;
        while (power * 2 <= side)
            power *= 2;
        side = power;
    }
    return std::max(side, 1);
}

// The GL's version, as major * 10 + minor.
int GlVersion() {
    // A null string leaves 1.0, which selects the most conservative choices; "4.6" gives 46.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 1, minor = 0;
    if (text) std::sscanf(text, "%d.%d", &major, &minor);
    return major * 10 + minor;
}

}  // namespace

TextureImage FitTexture(const std::uint8_t* pixels, int width, int height, int maxSide,
                        bool anySize) {
    TextureImage image;
    if (!pixels || width <= 0 || height <= 0 || maxSide <= 0) return image;
    image.width = FittedSide(width, maxSide, anySize);
    image.height = FittedSide(height, maxSide, anySize);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::uint8_t* out = image.pixels.data();
    for (int ty = 0; ty < image.height; ++ty) {
        // Consecutive ranges meet without gap or overlap: 5 rows into 2 gives rows 0-1 and 2-4.
        // The product is widened so that it cannot overflow int.
        const int y0 = static_cast<int>(static_cast<long long>(ty) * height / image.height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * height / image.height));
        for (int tx = 0; tx < image.width; ++tx, out += 4) {
            const int x0 = static_cast<int>(static_cast<long long>(tx) * width / image.width);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * width / image.width));
            unsigned long long sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
            }
            const unsigned long long count =
                static_cast<unsigned long long>(x1 - x0) * static_cast<unsigned long long>(y1 - y0);
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return image;
}

unsigned MakeTerrainTexture(const std::uint8_t* pixels, int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int version = GlVersion();
    const TextureImage image =
        FitTexture(pixels, width, height, std::min<int>(largest, kLargestSide), version >= 20);
    if (image.pixels.empty()) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool mipmaps = version >= 14;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL_CLAMP_TO_EDGE arrived with GL 1.2; the older GL_CLAMP can blend the border colour into
    // the edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, version >= 12 ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, version >= 12 ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    // Must precede glTexImage2D, because specifying level 0 is what triggers building the smaller
    // levels.
    if (mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The internal format has no alpha, so the picture's alpha is dropped here.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

void DeleteTerrainTexture(unsigned texture) {
    if (texture == 0) return;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

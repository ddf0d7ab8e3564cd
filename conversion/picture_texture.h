// The picture a file carries over the terrain: a JPEG or PNG file as it was
// read, or decoded pixels (a model's grey levels among them, a colour image)
// encoded as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "export/gltf_export.h"
#include "terrain/colour_image.h"
#include "terrain/terrain_document.h"

struct PictureTexture {
    std::vector<std::uint8_t> encoded;  // the PNG made here, when one was
    GltfTexture gltf;                   // points into encoded or the picture
};

// Fills texture from picture, which must outlive it. A picture without
// pixels gives an empty texture. Returns false when the pixels could not be
// encoded.
bool MakePictureTexture(const PictureImage& picture, PictureTexture& texture);

// MakePictureTexture for the formats that take a PNG alone: a picture read
// from another format is encoded as PNG.
bool MakePngTexture(const PictureImage& picture, PictureTexture& texture);

// Fills texture with image's pixels encoded as PNG. Returns false when they
// could not be (texture then empty).
bool MakeImageTexture(const ColourImage& image, PictureTexture& texture);

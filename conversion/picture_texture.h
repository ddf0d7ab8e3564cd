// The picture a glTF file carries: a JPEG or PNG file as it was read, or the
// decoded pixels (a model's grey levels among them) encoded as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "export/gltf_export.h"
#include "terrain/terrain_document.h"

struct PictureTexture {
    std::vector<std::uint8_t> encoded;  // the PNG made here, when one was
    GltfTexture gltf;                   // points into encoded or the picture
};

// Fills texture from picture, which must outlive it. A picture without
// pixels gives an empty texture. Returns false when the pixels could not be
// encoded.
bool MakePictureTexture(const PictureImage& picture, PictureTexture& texture);

/*
 * Prepares the picture bytes that an export embeds, reusing the file's own bytes where it can and
 * encoding a PNG where it cannot. The texture's gltf member only points at bytes, held either by
 * the picture or by its own encoded vector, so their owner must outlive its use.
 */
#include "conversion/picture_texture.h"

#include <string_view>

#include "export/png_encoding.h"
#include "platform/picture_loader.h"

namespace {

bool EncodedTexture(const std::uint8_t* rgba, int width, int height, PictureTexture& texture) {
    if (!platform::EncodePng(rgba, width, height, texture.encoded)) return false;
    // Taken after the encoding, since filling the vector may move its storage.
    texture.gltf.bytes = texture.encoded.data();
    texture.gltf.size = texture.encoded.size();
    texture.gltf.mimeType = "image/png";
    return true;
}

}  // namespace

bool MakePictureTexture(const PictureImage& picture, PictureTexture& texture) {
    texture = PictureTexture{};
    if (!picture.sourceBytes.empty()) {
        texture.gltf.bytes = picture.sourceBytes.data();
        texture.gltf.size = picture.sourceBytes.size();
        texture.gltf.mimeType = picture.sourceMime;
        return true;
    }
    // Having nothing to embed counts as success; callers tell it by a size of 0.
    if (picture.pixels.empty()) return true;
    if (!platform::EncodePng(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                             texture.encoded)) {
        return false;
    }
    texture.gltf.bytes = texture.encoded.data();
    texture.gltf.size = texture.encoded.size();
    texture.gltf.mimeType = "image/png";
    return true;
}

bool MakePngTexture(const PictureImage& picture, PictureTexture& texture) {
    if (!MakePictureTexture(picture, texture)) return false;
    // The size is tested first, so the mimeType of an empty texture is not read.
    if (texture.gltf.size == 0 || std::string_view(texture.gltf.mimeType) == "image/png") {
        return true;
    }
    // Drops the pointers to the source bytes before the decoded pixels are encoded in their place.
    texture = PictureTexture{};
    return EncodedTexture(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight, texture);
}

bool MakeImageTexture(const ColourImage& image, PictureTexture& texture) {
    texture = PictureTexture{};
    // Our own encoder, on every core: an image at a model's size is large.
    if (!EncodeRgbPng(image.pixels.data(), image.width, image.height, texture.encoded)) {
        return false;
    }
    texture.gltf.bytes = texture.encoded.data();
    texture.gltf.size = texture.encoded.size();
    texture.gltf.mimeType = "image/png";
    return true;
}

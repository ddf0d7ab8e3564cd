#include "conversion/picture_texture.h"

#include "platform/picture_loader.h"

bool MakePictureTexture(const PictureImage& picture, PictureTexture& texture) {
    texture = PictureTexture{};
    if (picture.sourceBytes != nullptr) {
        texture.gltf.bytes = picture.sourceBytes;
        texture.gltf.size = picture.sourceSize;
        texture.gltf.mimeType = picture.sourceMime;
        return true;
    }
    if (picture.pixels == nullptr) return true;
    if (platform::EncodePng(picture.pixels, picture.pixelWidth, picture.pixelHeight,
                            texture.encoded) == 0) {
        return false;
    }
    texture.gltf.bytes = texture.encoded.data();
    texture.gltf.size = texture.encoded.size();
    texture.gltf.mimeType = "image/png";
    return true;
}

#include "conversion/picture_texture.h"

#include "platform/picture_loader.h"

bool MakePictureTexture(const PictureImage& picture, PictureTexture& texture) {
    texture = PictureTexture{};
    if (!picture.sourceBytes.empty()) {
        texture.gltf.bytes = picture.sourceBytes.data();
        texture.gltf.size = picture.sourceBytes.size();
        texture.gltf.mimeType = picture.sourceMime;
        return true;
    }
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

/*
 * Gives a glTF texture its image bytes: the source file's own when kept, otherwise the pixels
 * encoded as PNG.
 */
#include "picture/picture_texture.h"

#include "platform/picture_loader.h"

int MakePictureTexture(const PictureImage& picture, PictureTexture& texture) {
    texture = PictureTexture{};
    if (!picture.sourceBytes.empty()) {
        // Points into picture, which must keep sourceBytes while texture is used.
        texture.gltf.bytes = picture.sourceBytes.data();
        texture.gltf.size = picture.sourceBytes.size();
        texture.gltf.mimeType = picture.sourceMime;
        return 1;
    }
    // No pixels is no failure: texture stays empty.
    if (picture.pixels.empty()) return 1;
    if (!platform::EncodePng(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                             texture.encoded)) {
        return 0;
    }
    texture.gltf.bytes = texture.encoded.data();
    texture.gltf.size = texture.encoded.size();
    texture.gltf.mimeType = "image/png";
    return 1;
}

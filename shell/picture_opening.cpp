/*
 * Loads a picture through ReadPictureFile and shows the loader's refusal, keeping quiet about one
 * that came from the caller's size check.
 */
#include "shell/picture_opening.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"

bool LoadPicture(PictureImage& image, const char* path, WorkProgress* progress,
                 const PictureSizeCheck& sizeCheck) {
    std::string message;
    bool sizeRefused = false;
    PictureSizeCheck told;
    if (sizeCheck) {
        told = [&](std::int32_t width, std::int32_t height) {
            std::string refusal = sizeCheck(width, height);
            // Both refusals come back as Refused; this flag is what tells them apart once the read
            // is over.
            sizeRefused = !refusal.empty();
            return refusal;
        };
    }
    const WorkResult loaded = ReadPictureFile(image, path, message, progress, told);
    if (loaded == WorkResult::Refused && !sizeRefused) {
        platform::ShowMessage(message.c_str(), nullptr, platform::BoxIcon::None);
    }
    return loaded == WorkResult::Done;
}

#include "shell/picture_opening.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"

bool LoadPicture(PictureImage& image, const char* path, WorkProgress* progress) {
    std::string message;
    const WorkResult loaded = ReadPictureFile(image, path, message, progress);
    if (loaded == WorkResult::Refused) {
        platform::ShowMessage(message.c_str(), nullptr, platform::BoxIcon::None);
    }
    return loaded == WorkResult::Done;
}

// kelvarion-convert has no window: a message box is a line on standard error.
#include <cstdio>

#include "platform/message_box.h"

namespace platform {

void ShowMessage(const char* text, const char* caption, BoxIcon) {
    if (caption != nullptr && caption[0] != '\0') {
        std::fprintf(stderr, "%s : %s\n", caption, text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}

// Nobody is there to answer; No is the safe default.
bool AskYesNo(const char*, const char*) { return false; }

}  // namespace platform

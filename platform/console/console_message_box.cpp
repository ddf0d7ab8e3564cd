// kelvarion-convert has no window: a message box is a line on standard error.
#include <cstdio>

#include "platform/message_box.h"

namespace platform {

int MessageBox(WindowHandle, const char* text, const char* caption, unsigned) {
    if (caption != nullptr && caption[0] != '\0') {
        std::fprintf(stderr, "%s : %s\n", caption, text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
    return 1;  // OK
}

}  // namespace platform

// The screen and the message box that LoadPicture calls, recorded instead of
// shown.
#include "platform/message_box.h"
#include "platform/screen.h"
#include "tests/picture/picture_fixtures.h"

int screenDotsPerInch = 96;
std::vector<ShownMessage> shownMessages;

namespace platform {

int ScreenDotsPerInch() { return screenDotsPerInch; }

void ShowMessage(const char* text, const char* caption, BoxIcon icon) {
    shownMessages.push_back({text, caption != nullptr, icon});
}

}  // namespace platform

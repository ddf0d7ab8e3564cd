// The screen's resolution: the customary 96 dots per inch, as without a screen.
#include "platform/screen.h"

namespace platform {

int ScreenDotsPerInch() { return 96; }

}  // namespace platform

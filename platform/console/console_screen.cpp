// No screen to ask: the customary 96 dots per inch.
#include "platform/screen.h"

namespace platform {

int ScreenDotsPerInch() { return 96; }

}  // namespace platform

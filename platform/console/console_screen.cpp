// No screen to ask: the customary 96 dots per inch.
#include "platform/window_system.h"

namespace platform {

int ScreenDotsPerInchX() { return 96; }
int ScreenDotsPerInchY() { return 96; }

}  // namespace platform

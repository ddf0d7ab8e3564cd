// The busy cursor as the toolkit's own, over every window of the program.
#include <wx/utils.h>

#include "platform/window_system.h"

namespace platform {

BusyCursor::BusyCursor() { wxBeginBusyCursor(); }
BusyCursor::~BusyCursor() { wxEndBusyCursor(); }

}  // namespace platform

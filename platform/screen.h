// The screen's logical resolution, for pictures whose size is given in
// inches (metafiles). Backends: GDK, and the console's customary 96.
#pragma once

namespace platform {

// Dots per inch; 96 where there is no screen.
int ScreenDotsPerInch();

}  // namespace platform

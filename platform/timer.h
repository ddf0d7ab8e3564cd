// Work put off for a while on the loop's thread: a quiet time after the last
// of a run of events, say.
#pragma once

#include <functional>

namespace platform {

// Calls task, with what it captured, on the loop's thread once milliseconds
// (at least 0) have passed and the events then pending are handled. Call it
// from the loop's thread; an empty task is ignored. A task is never called
// once the loop has ended.
void CallAfter(int milliseconds, std::function<void()> task);

}  // namespace platform

// Giving a large block of memory back to the system without holding the
// process's other threads. Backend: POSIX madvise (platform/posix).
#pragma once

#include <cstddef>

namespace platform {

// Gives the pages wholly inside the bytes at data back to the system, a
// slice at a time; the block stays allocated, reading as zeros from then on,
// for its owner to free. Unmapping a gigabyte at once holds every page fault
// of the process, the window's thread's included, for its whole length; a
// slice at a time lets them through. Does nothing for null or small blocks.
void ReturnPages(void* data, std::size_t bytes);

}  // namespace platform

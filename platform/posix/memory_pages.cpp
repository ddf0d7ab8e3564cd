#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Each madvise holds the process's map for reading only, and as long as its
// slice takes to clear: a few milliseconds.
constexpr std::size_t kSlice = std::size_t{32} << 20;

}  // namespace

void ReturnPages(void* data, std::size_t bytes) {
    if (data == nullptr || bytes < 2 * kSlice) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    for (std::uintptr_t at = first; at < end; at += kSlice) {
        const std::size_t length = std::min<std::uintptr_t>(kSlice, end - at);
        madvise(reinterpret_cast<void*>(at), length, MADV_DONTNEED);
    }
}

}  // namespace platform

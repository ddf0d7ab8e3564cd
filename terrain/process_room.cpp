/*
 * Takes what the process already uses from its soft limits, then keeps the least of those
 * remainders and of what the machine has available. Anything that cannot be read falls back to a
 * value that does not restrict the result. The figures are a snapshot, so they are read afresh on
 * each call.
 */
#include "terrain/process_room.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The soft limit of resource, or kUnlimitedBytes.
std::uint64_t SoftLimit(int resource) {
    rlimit bounds{};
    if (getrlimit(resource, &bounds) != 0 || bounds.rlim_cur == RLIM_INFINITY) {
        return kUnlimitedBytes;
    }
    return bounds.rlim_cur;
}

// The values, in bytes, of the "Name: N kB" lines of a /proc file whose
// names are given; those not found stay as they were.
void ReadKilobyteLines(const char* path, const char* const* names, std::uint64_t* values,
                       int count) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        for (int i = 0; i < count; ++i) {
            const std::size_t length = std::strlen(names[i]);
            unsigned long long kilobytes = 0;
            // The colon test keeps a name from matching a longer one that starts alike. The bound
            // keeps the product by 1024 from wrapping; "SwapFree: 2048 kB" gives 2097152.
            if (std::strncmp(line, names[i], length) == 0 && line[length] == ':' &&
                std::sscanf(line + length + 1, "%llu", &kilobytes) == 1 &&
                kilobytes <= kUnlimitedBytes / 1024) {
                values[i] = static_cast<std::uint64_t>(kilobytes) * 1024;
            }
        }
    }
    std::fclose(file);
}

// Use beyond the limit leaves 0 rather than wrapping to a huge number: limit 100 and used 130 give
// 0.
std::uint64_t Less(std::uint64_t limit, std::uint64_t used) {
    if (limit == kUnlimitedBytes) return kUnlimitedBytes;
    return limit > used ? limit - used : 0;
}

}  // namespace

ProcessRoom CurrentProcessRoom() {
    static const char* const kSelf[] = {"VmSize", "VmData"};
    std::uint64_t self[] = {0, 0};
    ReadKilobyteLines("/proc/self/status", kSelf, self, 2);
    static const char* const kMachine[] = {"MemAvailable", "SwapFree"};
    // Without MemAvailable the machine counts as unlimited; without SwapFree, as having no swap.
    std::uint64_t machine[] = {kUnlimitedBytes, 0};
    ReadKilobyteLines("/proc/meminfo", kMachine, machine, 2);

    ProcessRoom room;
    room.addressSpace = Less(SoftLimit(RLIMIT_AS), self[0]);
    const std::uint64_t data = Less(SoftLimit(RLIMIT_DATA), self[1]);
    // The swap added is capped at what is left below kUnlimitedBytes, so the sum cannot wrap.
    const std::uint64_t available =
        machine[0] == kUnlimitedBytes
            ? kUnlimitedBytes
            : machine[0] + std::min(machine[1], kUnlimitedBytes - machine[0]);
    // kUnlimitedBytes is the largest value, so an unknown bound never wins here.
    room.memory = std::min({room.addressSpace, data, available});
    return room;
}

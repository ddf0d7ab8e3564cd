// What the process may still take from the system: address space under its
// limits, memory the machine can give, threads it can start.
#pragma once

#include <cstddef>
#include <cstdint>

// No limit, in bytes.
constexpr std::uint64_t kUnlimitedBytes = UINT64_MAX;

struct ProcessRoom {
    // Address space the process may still map under RLIMIT_AS; kUnlimitedBytes
    // when it has no limit.
    std::uint64_t addressSpace = kUnlimitedBytes;
    // Memory it may still allocate: the least of what RLIMIT_AS and
    // RLIMIT_DATA leave and of MemAvailable + SwapFree; kUnlimitedBytes when
    // none of them is known.
    std::uint64_t memory = kUnlimitedBytes;
};

// The room of the calling process now, from its limits, /proc/self and
// /proc/meminfo; what cannot be read counts as unlimited.
ProcessRoom CurrentProcessRoom();

// An address-space limit for a test's child process.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace test_support {

// Lets the process use only extraMegabytes more address space than it holds
// now.
inline void LimitMemory(long extraMegabytes) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                         (static_cast<rlim_t>(extraMegabytes) << 20);
    rlimit bounds{limit, limit};
    setrlimit(RLIMIT_AS, &bounds);
}

}  // namespace test_support

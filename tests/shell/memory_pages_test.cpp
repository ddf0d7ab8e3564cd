// A terrain on its way out gives its pages back a slice at a time: the
// memory goes back to the system, and a small block is left as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/memory_pages.h"

namespace {

long ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) >> 20;
}

}  // namespace

TEST(MemoryPages, ABigBlockGoesBackToTheSystemAndASmallOneStaysAsItIs) {
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    auto* small = static_cast<unsigned char*>(std::malloc(kSmall));
    ASSERT_NE(small, nullptr);
    std::memset(small, 7, kSmall);
    platform::ReturnPages(small, kSmall);
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(small[kSmall / 2], 7);
    std::free(small);

    constexpr std::size_t kBig = std::size_t{256} << 20;
    auto* big = static_cast<unsigned char*>(std::malloc(kBig));
    ASSERT_NE(big, nullptr);
    std::memset(big, 7, kBig);
    const long before = ResidentMegabytes();
    platform::ReturnPages(big, kBig);
    EXPECT_LE(ResidentMegabytes(), before - 200) << "given back";
    EXPECT_EQ(big[kBig / 2], 0) << "reads as zeros";
    big[kBig / 2] = 1;  // still the owner's, to write and free
    std::free(big);
    platform::ReturnPages(nullptr, kBig);
}

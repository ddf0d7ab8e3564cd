// The threads the programs let oneTBB use: as many as fit in the address
// space left, and no more than the system lets start.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "terrain/process_room.h"
#include "terrain/thread_budget.h"
#include "tests/support/memory_limit.h"
#include "tests/support/sanitizers.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST(ThreadBudget, ThreadsFitInHalfTheAddressSpaceLeft) {
    const std::uint64_t each = kWorkerStackBytes + kThreadArenaBytes;
    struct Case {
        const char* name;
        std::uint64_t addressSpace;
        std::size_t cores;
        std::size_t threads;
    } const cases[] = {
        {"no limit: every core", kUnlimitedBytes, 12, 12},
        {"nothing left: the calling thread still works", 0, 12, 1},
        {"less than one thread's worth", each, 12, 1},
        {"room for five", 10 * each + each / 2, 12, 5},
        {"more room than cores", 1000 * each, 12, 12},
        {"no core told", kUnlimitedBytes, 0, 1},
        {"a limit of 600 MB, 300 mapped", 300 * kMiB, 16, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThreadsInAddressSpace(c.addressSpace, c.cores, kWorkerStackBytes), c.threads)
            << c.name;
    }
}

// Runs count in a child whose address space may grow by headroomMiB only and
// returns the threads it saw start.
int ThreadsStartedInChild(long headroomMiB, std::size_t wanted, std::size_t stackBytes) {
    const pid_t child = fork();
    if (child == 0) {
        test_support::LimitMemory(headroomMiB);
        _exit(static_cast<int>(ThreadsThatStart(wanted, stackBytes)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ThreadBudget, CountsOnlyTheThreadsThatStart) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's mappings bear no limit";
    struct Case {
        const char* name;
        long headroomMiB;
        std::size_t wanted;
        std::size_t stackBytes;
        int started;
    } const cases[] = {
        {"one wanted: no thread to start", 64, 1, kWorkerStackBytes, 1},
        {"small stacks in room", 64, 4, std::size_t{1} << 20, 4},
        {"stacks larger than the room", 64, 6, std::size_t{256} << 20, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThreadsStartedInChild(c.headroomMiB, c.wanted, c.stackBytes), c.started)
            << c.name;
    }
}

TEST(ProcessRoom, AddressSpaceIsWhatTheLimitLeaves) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's mappings bear no limit";
    const pid_t child = fork();
    if (child == 0) {
        test_support::LimitMemory(100);
        const ProcessRoom room = CurrentProcessRoom();
        // The limit is 100 MiB beyond what was mapped a moment before.
        const bool near = room.addressSpace <= 100 * kMiB && room.addressSpace > 90 * kMiB;
        _exit(near && room.memory <= room.addressSpace ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

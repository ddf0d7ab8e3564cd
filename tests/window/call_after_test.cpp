// Tasks put off on the loop, as the view waits out the wheel's quiet time:
// each runs once, not before its time, and may put off another.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/timer.h"
#include "tests/window/window_test_support.h"

using namespace platform;

TEST(CallAfter, TasksRunOnceOnTheLoopNotBeforeTheirTimeAndMaySetOthers) {
    REQUIRE_DISPLAY();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<int> ran;
    Clock::duration laterRanAt{};
    CallAfter(150, [&] {
        ran.push_back(2);
        laterRanAt = Clock::now() - start;
    });
    CallAfter(20, [&] {
        ran.push_back(1);
        CallAfter(0, [&] { ran.push_back(3); });
    });
    EXPECT_TRUE(ran.empty()) << "not before the loop runs";
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 3; }));
    // The one set by the first runs after it; a busy machine may run it
    // after the later one too.
    EXPECT_EQ(ran.front(), 1);
    EXPECT_NE(ran[1], 1);
    EXPECT_GE(laterRanAt, std::chrono::milliseconds(150));
    PumpFor(200);
    EXPECT_EQ(ran.size(), 3u) << "each once";
}

// A task posted to the loop from another thread, as a worker will post its
// result: it runs on the loop's thread, with what it captured.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/window/window_test_support.h"

using namespace platform;

TEST(CallSoon, ATaskPostedFromAnotherThreadRunsOnTheLoopsThreadWithItsContext) {
    REQUIRE_DISPLAY();
    const std::thread::id loopThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::string told;
    std::thread worker([&ranOn, &told] {
        // The worker's own result, gone from its thread once posted.
        std::string result = "terrain de 10 x 10 divisions";
        CallSoon([&ranOn, &told, result] {
            ranOn = std::this_thread::get_id();
            told = result;
        });
    });
    worker.join();
    EXPECT_TRUE(told.empty()) << "not before the loop runs";
    ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
    EXPECT_EQ(ranOn, loopThread);
    EXPECT_EQ(told, "terrain de 10 x 10 divisions");
}

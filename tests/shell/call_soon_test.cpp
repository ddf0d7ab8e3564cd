// The doubles' loop takes tasks from any thread, as the toolkit's does.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/doubles/doubles.h"

TEST(CallSoon, TasksPostedFromOtherThreadsRunOnTheLoopsThreadInTheirOrderWithTheirContext) {
    doubles::Reset();
    const std::thread::id loopThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 3; ++i) {
        std::thread worker([&, i] {
            // The task copies i because the worker's own copy is gone before the loop runs; ran
            // and threads outlive the loop, so references do.
            platform::CallSoon([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
                if (i == 2) platform::Quit(7);
            });
        });
        // Joining before the next worker starts fixes the posting order at 0, 1, 2.
        worker.join();
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(platform::RunLoop(), 7);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, loopThread);
    doubles::Reset();
}

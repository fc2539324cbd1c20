// The per-thread CPU reader while threads start and end beside it: a
// thread listed and gone before its file is read is left out, never an
// exception (the stall monitor reads it on a queue, where one would end
// the app).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/crash/JVProcessMetrics.h"

namespace {

TEST(JVProcessMetricsTest, ThreadsEndingWhileTheyAreReadAreLeftOut)
{
    std::atomic<bool> stop { false };
    std::thread churn([&] {
        while (!stop) {
            std::vector<std::thread> brief;
            for (int i = 0; i < 8; ++i)
                brief.emplace_back([] { });
            for (auto& t : brief)
                t.join();
        }
    });
    std::size_t readings = 0;
    for (int i = 0; i < 400; ++i) {
        std::map<int, JVProcessMetrics::ThreadTime> times;
        EXPECT_NO_THROW(times = JVProcessMetrics::threadTimes());
        readings += times.empty() ? 0 : 1;
    }
    stop = true;
    churn.join();
    EXPECT_EQ(readings, 400u) << "this thread and the churning one are always there";
    auto times = JVProcessMetrics::threadTimes();
    EXPECT_TRUE(times.contains(int(::gettid())));
}

} // namespace

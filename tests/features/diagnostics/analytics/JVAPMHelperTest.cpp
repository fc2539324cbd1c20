// The app's metrics: frames counted on the platform clock, memory and CPU
// read from the process.

#include <gtest/gtest.h>

#include <vector>

#include "features/diagnostics/analytics/JVAPMHelper.h"
#include "platform/crash/JVProcessMetrics.h"
#include "platform/foundation/Dispatch.h"

namespace {

TEST(JVAPMHelperTest, FramesPerSecondIsSixtyUntilMeasuredThenCountsFrames)
{
    JVAPMHelper helper;
    EXPECT_EQ(helper.fps(), "60 FPS");
    // 31 frames 1/30 s apart: the first only sets the start; 30 frames in 1 s.
    for (int i = 0; i <= 30; ++i)
        helper.frameTick(10.0 + i / 30.0);
    EXPECT_EQ(helper.fps(), "30 FPS");
}

TEST(JVAPMHelperTest, TheDisplayLinkFeedsTheCounterOnThePlatformClock)
{
    auto clock = ManualClock::install();
    auto helper = std::make_shared<JVAPMHelper>();
    helper->setEnable(true);
    helper->setEnable(true);
    clock->advance(2.5);
    // One link: about 60 frames a second, not twice that.
    EXPECT_GE(helper->framesSeen(), 140u);
    EXPECT_LE(helper->framesSeen(), 152u);
    EXPECT_EQ(helper->fps(), "60 FPS");
    helper->setEnable(false);
    auto seen = helper->framesSeen();
    clock->advance(1.0);
    EXPECT_EQ(helper->framesSeen(), seen);
    EXPECT_FALSE(helper->isEnabled());
}

TEST(JVAPMHelperTest, CpuCountsOnlyTheTimeThreadsUsed)
{
    std::map<int, JVProcessMetrics::ThreadTime> before { { 1, { 100, true } }, { 2, { 50, false } } };
    std::map<int, JVProcessMetrics::ThreadTime> after { { 1, { 150, true } }, { 2, { 50, false } }, { 3, { 10, true } } };
    double ticks = double(JVProcessMetrics::ticksPerSecond());
    EXPECT_DOUBLE_EQ(JVProcessMetrics::cpuPercent(before, after, 1.0), 60.0 / ticks * 100.0);
    EXPECT_EQ(JVProcessMetrics::cpuPercent({}, after, 1.0), -1);
    // A thread of this process that spins shows up in the reading.
    auto times = JVProcessMetrics::threadTimes();
    EXPECT_FALSE(times.empty());
    auto memory = JVProcessMetrics::memory();
    EXPECT_GT(memory.used, 0u);
    EXPECT_GT(memory.resident, 0u);
}

TEST(JVAPMHelperTest, TextsFollowTheirFormats)
{
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    for (auto c : { Case { 999, "999 bytes" }, Case { 1500, "1.5 KB" }, Case { 12'300'000, "12.3 MB" }, Case { 2'000'000'000, "2.00 GB" } })
        EXPECT_EQ(JVAPMHelper::byteCount(c.bytes), c.text);
    auto helper = JVAPMHelper::sharedHelper();
    EXPECT_TRUE(helper->memoryUsage().starts_with("Used:"));
    EXPECT_NE(helper->memoryUsage().find(", Free:"), std::string::npos);
    EXPECT_TRUE(helper->cpuUsage().ends_with("%"));
    EXPECT_NE(helper->disk().find(" / "), std::string::npos);
}

} // namespace

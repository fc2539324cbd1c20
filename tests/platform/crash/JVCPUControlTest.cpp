// The CPU control's alarm and background average, as tables of periods.

#include <gtest/gtest.h>

#include "platform/crash/JVCPUControl.h"

namespace {

// Feeds `count` one-second periods of `usage`; the 1-based periods that
// raised an alarm.
std::vector<int> alarmsOver(JVCPUControl& control, float usage, int count, int offset = 0)
{
    std::vector<int> alarms;
    for (int i = 1; i <= count; ++i)
        if (control.cultivateCpuUsage(usage, 1.0f))
            alarms.push_back(offset + i);
    return alarms;
}

TEST(JVCPUControlTest, MoreThanAMinuteAboveEightyPercentRaisesOneAlarm)
{
    JVCPUControl control;
    EXPECT_EQ(alarmsOver(control, 81, 61), (std::vector<int> { 61 }));
    // The next 59 periods add nothing; the stretch then starts again.
    EXPECT_TRUE(alarmsOver(control, 99, 59).empty());
    EXPECT_EQ(alarmsOver(control, 99, 62, 59), (std::vector<int> { 120 }));

    struct Case {
        const char* what;
        std::vector<float> usage;
        bool alarm;
    };
    std::vector<float> sixtyHigh(60, 90), withExactlyEighty(60, 90);
    withExactlyEighty[30] = 80;
    std::vector<float> justOver = sixtyHigh;
    justOver.push_back(90);
    std::vector<float> broken = withExactlyEighty;
    broken.push_back(90);
    const Case cases[] = {
        { "sixty seconds are not more than sixty", sixtyHigh, false },
        { "sixty-one are", justOver, true },
        { "exactly 80 % closes the stretch", broken, false },
    };
    for (const auto& c : cases) {
        JVCPUControl fresh;
        bool alarm = false;
        for (float u : c.usage)
            alarm = fresh.cultivateCpuUsage(u, 1.0f) || alarm;
        EXPECT_EQ(alarm, c.alarm) << c.what;
    }
}

TEST(JVCPUControlTest, TheStretchBelongsToOneAppStateAndAnIdleBackgroundIsNoted)
{
    JVCPUControl control;
    EXPECT_TRUE(alarmsOver(control, 90, 40).empty());
    control.didEnterBackground();
    // The foreground's 40 s do not count in the background.
    EXPECT_EQ(alarmsOver(control, 90, 61), (std::vector<int> { 61 }));
    EXPECT_FALSE(control.isBackgroundCPUTooSmall());

    JVCPUControl idle;
    idle.didEnterBackground();
    for (int i = 0; i < 6; ++i)
        idle.cultivateCpuUsage(2, 1.0f);
    EXPECT_TRUE(idle.isBackgroundCPUTooSmall());
    idle.willEnterForeground();
    EXPECT_FALSE(idle.isBackgroundCPUTooSmall());
}

} // namespace

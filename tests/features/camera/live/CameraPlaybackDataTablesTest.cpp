// The playback day: stepping days within the loaded month, months across
// the year's end, the day's midnight, and which slice holds a time.

#include <gtest/gtest.h>

#include "features/camera/live/playback/JVCameraPlaybackDataModel.h"

TEST(CameraPlaybackDataTables, DaysStepWithinTheListAndStopAtItsEnds)
{
    JVCameraPlaybackDataModel data(2026, 12, 3);
    data.playbackDays = { 3, 9, 28 };
    EXPECT_FALSE(data.prevDay());
    EXPECT_EQ(data.day(), 3);
    EXPECT_TRUE(data.nextDay());
    EXPECT_EQ(data.day(), 9);
    EXPECT_TRUE(data.nextDay());
    EXPECT_EQ(data.day(), 28);
    EXPECT_FALSE(data.nextDay());
    EXPECT_EQ(data.day(), 28);
    data.firstDay();
    EXPECT_EQ(data.day(), 3);
    data.lastDay();
    EXPECT_EQ(data.day(), 28);
}

TEST(CameraPlaybackDataTables, MonthsWrapAcrossTheYearAndLeaveTheDay)
{
    struct Case {
        std::int64_t year, month;
        bool forward;
        std::int64_t toYear, toMonth;
    } cases[] = {
        { 2026, 12, true, 2027, 1 },
        { 2026, 1, false, 2025, 12 },
        { 2026, 6, true, 2026, 7 },
        { 2026, 6, false, 2026, 5 },
    };
    for (const auto& c : cases) {
        JVCameraPlaybackDataModel data(c.year, c.month, 15);
        std::int64_t midnight = data.currentDayStartTime();
        c.forward ? data.nextMonth() : data.prevMonth();
        EXPECT_EQ(data.year(), c.toYear);
        EXPECT_EQ(data.month(), c.toMonth);
        EXPECT_EQ(data.day(), 15);
        // Only a day that is set moves the midnight.
        EXPECT_EQ(data.currentDayStartTime(), midnight);
        data.setDay(15);
        EXPECT_NE(data.currentDayStartTime(), midnight);
    }
}

TEST(CameraPlaybackDataTables, MidnightIsADayApartAndZeroForNoDate)
{
    std::int64_t a = JVCameraPlaybackDataModel::midnightOf(2026, 3, 10);
    std::int64_t b = JVCameraPlaybackDataModel::midnightOf(2026, 3, 11);
    EXPECT_GT(a, 0);
    // A time-zone change may make a day 23 or 25 hours long.
    EXPECT_GE(b - a, 23 * 3600);
    EXPECT_LE(b - a, 25 * 3600);
    EXPECT_EQ(JVCameraPlaybackDataModel::midnightOf(2026, 13, 40), 0);
}

TEST(CameraPlaybackDataTables, ASliceHoldsTimesFromStartToStopBothIncluded)
{
    JVCameraPlaybackDataModel data(2026, 12, 28);
    data.timeSlices = { { 100, 200 }, { 300, 400 } };
    struct Case {
        std::int64_t time;
        std::optional<JVCameraTimeSliceModel> slice;
    } cases[] = {
        { 99, std::nullopt },
        { 100, JVCameraTimeSliceModel { 100, 200 } },
        { 200, JVCameraTimeSliceModel { 100, 200 } },
        { 250, std::nullopt },
        { 300, JVCameraTimeSliceModel { 300, 400 } },
        { 400, JVCameraTimeSliceModel { 300, 400 } },
        { 401, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.containsPlayTime(c.time), c.slice) << c.time;
    data.timeSlices.clear();
    EXPECT_EQ(data.containsPlayTime(150), std::nullopt);
}

TEST(CameraPlaybackDataTables, SliceDictionariesNeedBothEnds)
{
    Value list = Value::fromJSON(R"([{"startTime": 10, "endTime": 20}, {"startTime": 30}, {"startTime": "40", "endTime": "50"}])")
                     .value_or(Value());
    auto slices = JVCameraTimeSliceModel::modelsWithDictArray(list);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[1], (JVCameraTimeSliceModel { 40, 50 }));
    EXPECT_EQ(slices[0].dictionary(), Value::fromJSON(R"({"startTime": 10, "endTime": 20})").value_or(Value()));
}

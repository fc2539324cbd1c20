// The playback day: stepping days within the loaded month, months across
// the year's end, the day's midnight (also on the days the clocks change),
// which slice holds a time, and where a slice lies on the day's time bar.

#include <gtest/gtest.h>

#include "features/camera/live/playback/JVCameraPlaybackDataModel.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"

namespace {

// The default zone for one test.
struct ZoneScope {
    // The zone set here is the process-wide default that the local-date calculations read, so a
    // scope has to be alive before the model or slice under test is built.
    explicit ZoneScope(const char* name) { NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(name)); }
    // Passes nullopt instead of a zone saved beforehand, so a scope nested inside another would
    // not bring the outer zone back.
    ~ZoneScope() { NSTimeZone::setDefaultTimeZone(std::nullopt); }
};

} // namespace

TEST(CameraPlaybackDataTables, DaysStepWithinTheListAndStopAtItsEnds)
{
    // The model starts on the list's first recorded day, so the step back has nowhere to go and
    // must report false with the day unchanged.
    JVCameraPlaybackDataModel data(2026, 12, 3);
    data.setPlaybackDays({ 3, 9, 28 });
    EXPECT_FALSE(data.prevDay());
    EXPECT_EQ(data.day(), 3);
    EXPECT_TRUE(data.nextDay());
    EXPECT_EQ(data.day(), 9);
    EXPECT_TRUE(data.nextDay());
    EXPECT_EQ(data.day(), 28);
    EXPECT_EQ(data.playbackDayIndex(), 2);
    // A refused step must leave both the day and the index as they were, not just return false.
    EXPECT_FALSE(data.nextDay());
    EXPECT_EQ(data.day(), 28);
    EXPECT_EQ(data.playbackDayIndex(), 2);
    data.firstDay();
    EXPECT_EQ(data.day(), 3);
    EXPECT_EQ(data.playbackDayIndex(), 0);
    data.lastDay();
    EXPECT_EQ(data.day(), 28);
    EXPECT_EQ(data.playbackDayIndex(), 2);
}

TEST(CameraPlaybackDataTables, ADaySetDirectlyKeepsTheIndexButStepsFromItsOwnPlace)
{
    struct Case {
        int picked;
        bool forward;
        bool moved;
        int day, index;
    } cases[] = {
        // Picked on the calendar while the steps had left the index at 3.
        { 21, true, false, 21, 0 },
        { 21, false, true, 9, 1 },
        { 9, true, true, 21, 2 },
        // A day without recordings steps to the nearest recorded one.
        { 12, true, true, 21, 2 },
        { 12, false, true, 9, 1 },
        { 1, false, false, 1, 0 },
        { 30, true, false, 30, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.picked) + (c.forward ? " forward" : " back"));
        JVCameraPlaybackDataModel data(2026, 12, 1);
        data.setPlaybackDays({ 3, 9, 21 });
        // Puts the index at 0 (day 3) in every case, so the day picked next disagrees with it.
        // Picking 21 and stepping back then tells the two apart: from index 0 there would be no
        // earlier day, while from 21's own place the step lands on 9 at index 1.
        data.firstDay();
        data.setDay(c.picked);
        EXPECT_EQ(data.playbackDayIndex(), 0) << "setting a day moves no index";
        EXPECT_EQ(c.forward ? data.nextDay() : data.prevDay(), c.moved);
        EXPECT_EQ(data.day(), c.day);
        EXPECT_EQ(data.playbackDayIndex(), c.index);
        // Holds for refused steps as well: the midnight belongs to the day now shown, even a
        // picked day such as 30 that has no recordings.
        EXPECT_EQ(data.currentDayStartTime(), JVCameraPlaybackDataModel::midnightOf(2026, 12, c.day));
    }
    // With no list loaded, the steps and the jumps to either end must leave the day alone and not
    // index into an empty list.
    JVCameraPlaybackDataModel empty(2026, 12, 5);
    EXPECT_FALSE(empty.nextDay());
    EXPECT_FALSE(empty.prevDay());
    empty.firstDay();
    empty.lastDay();
    EXPECT_EQ(empty.day(), 5);
    EXPECT_EQ(empty.playbackDayIndex(), 0);
}

TEST(CameraPlaybackDataTables, TheDayStartFollowsYearAndMonthWhenUpdated)
{
    JVCameraPlaybackDataModel data(2026, 12, 15);
    data.setYear(2027);
    data.setMonth(2);
    // The year and month setters leave the midnight stale, still that of 2026-12-15, until the
    // explicit update below.
    EXPECT_EQ(data.currentDayStartTime(), JVCameraPlaybackDataModel::midnightOf(2026, 12, 15));
    data.updateCurrentDayStartTime();
    EXPECT_EQ(data.currentDayStartTime(), JVCameraPlaybackDataModel::midnightOf(2027, 2, 15));
    // 2027-02-30 is no date.
    data.setDay(30);
    // Setting the day recomputes the midnight by itself, from the February 2027 set above, so no
    // update call is needed here.
    EXPECT_EQ(data.currentDayStartTime(), 0);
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
        // The same day number is set again on purpose: 15 now falls in another month, so the
        // recomputed midnight must differ from the one taken before the step.
        data.setDay(15);
        EXPECT_NE(data.currentDayStartTime(), midnight);
    }
}

TEST(CameraPlaybackDataTables, MidnightIsADayApartAndZeroForNoDate)
{
    // No zone is set here, so the dates are read in whatever default zone the machine has; that is
    // why the checks below use bounds and not exact values.
    std::int64_t a = JVCameraPlaybackDataModel::midnightOf(2026, 3, 10);
    std::int64_t b = JVCameraPlaybackDataModel::midnightOf(2026, 3, 11);
    EXPECT_GT(a, 0);
    // A time-zone change may make a day 23 or 25 hours long.
    EXPECT_GE(b - a, 23 * 3600);
    EXPECT_LE(b - a, 25 * 3600);
    // An impossible month and day give 0 and are not rolled over into a later real date.
    EXPECT_EQ(JVCameraPlaybackDataModel::midnightOf(2026, 13, 40), 0);
}

TEST(CameraPlaybackDataTables, ASliceHoldsTimesFromStartToStopBothIncluded)
{
    JVCameraPlaybackDataModel data(2026, 12, 28);
    data.setTimeSlices({ { 100, 200 }, { 300, 400 } });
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
    data.setTimeSlices({});
    // 150 lay inside the first slice a moment ago, so this shows that an empty list replaces the
    // old slices.
    EXPECT_EQ(data.containsPlayTime(150), std::nullopt);
}

TEST(CameraPlaybackDataTables, SliceDictionariesNeedBothEnds)
{
    Value list = Value::fromJSON(R"([{"startTime": 10, "endTime": 20}, {"startTime": 30}, {"startTime": "40", "endTime": "50"}])")
                     .value_or(Value());
    auto slices = JVCameraTimeSliceModel::modelsWithDictArray(list);
    // The entry with only a start is dropped, so the third one moves up to index 1, its numeric
    // strings read as numbers.
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[1], (JVCameraTimeSliceModel { 40, 50 }));
    EXPECT_EQ(slices[0].dictionary(), Value::fromJSON(R"({"startTime": 10, "endTime": 20})").value_or(Value()));
}

TEST(CameraPlaybackDataTables, TheDayStartsAtLocalMidnightOnDaysTheClocksChange)
{
    struct Case {
        const char* zone;
        int month, day;
        std::int64_t midnight;
        std::int64_t hours;
    } cases[] = {
        { "Europe/Berlin", 3, 29, 1774738800, 23 },
        { "Europe/Berlin", 10, 25, 1792879200, 25 },
        { "America/New_York", 3, 8, 1772946000, 23 },
        { "America/New_York", 11, 1, 1793505600, 25 },
        { "UTC", 3, 29, 1774742400, 24 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "-" + std::to_string(c.day));
        ZoneScope zone(c.zone);
        JVCameraPlaybackDataModel data(2026, c.month, 28);
        // The model is built on the 28th, so it is the jump to the first listed day that has to
        // work out the midnight of the day under test.
        data.setPlaybackDays({ c.day, c.day + 1 });
        data.firstDay();
        EXPECT_EQ(data.currentDayStartTime(), c.midnight);
        EXPECT_TRUE(data.nextDay());
        // The second midnight has to come from the calendar: adding a fixed 86400 seconds would
        // miss by an hour on the days with 23 or 25 hours.
        EXPECT_EQ(data.currentDayStartTime() - c.midnight, c.hours * 3600) << "the day's length";
    }
}

TEST(CameraPlaybackDataTables, ASliceSitsOnTheBarAtItsLocalTimeAndEndsByMidnight)
{
    struct Case {
        const char* zone;
        std::int64_t start, stop;
        bool dated;
        double barStart, barStop;
    } cases[] = {
        // 08:00 on the day Berlin moves to summer time.
        { "Europe/Berlin", 1774764000, 1774764030, true, 28800, 28830 },
        // 23:59:50 on the day New York leaves summer time, running past midnight.
        { "America/New_York", 1793595590, 1793595620, true, 86390, 86400 },
        { "UTC", 1774742400 + 3600, 1774742400 + 3660, true, 3600, 3660 },
        // Without its dates a slice starts the bar.
        { "UTC", 1774742400 + 3600, 1774742400 + 3660, false, 0, 60 },
    };
    // The bar shows clock time, not seconds since midnight. Berlin's slice starts 1774764000 -
    // 1774738800 = 25200 seconds (7 hours) after midnight, yet belongs at 28800, which is 08:00.
    // New York's starts 89990 seconds in but sits at 86390, and its stop, 30 seconds later, is cut
    // off at 86400.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneScope zone(c.zone);
        Value dict = JVCameraUtil::timeSlice(c.start, c.stop);
        // Keeps just the two timestamps. With no date to place it, the slice starts at 0 and ends
        // at its length, 3660 - 3600 = 60.
        if (!c.dated)
            dict = Value::dict({ { "startTime", dict["startTime"] }, { "endTime", dict["endTime"] } });
        auto slices = JVCameraTimeSliceModel::modelsWithDictArray(Value::array({ dict }));
        ASSERT_EQ(slices.size(), 1u);
        EXPECT_EQ(slices[0].startTimeIntervalSinceCurrentDay(), c.barStart);
        EXPECT_EQ(slices[0].stopTimeIntervalSinceCurrentDay(), c.barStop);
    }
}

TEST(CameraPlaybackDataTables, ANewStartDateMovesBothEndsOfTheSliceOnTheBar)
{
    ZoneScope zone("UTC");
    std::int64_t midnight = 1774742400;
    JVCameraTimeSliceModel slice(midnight + 3600, midnight + 3660);
    slice.setStartDate(double(midnight + 3600));
    slice.setStopDate(double(midnight + 3660));
    EXPECT_EQ(slice.stopTimeIntervalSinceCurrentDay(), 3660);
    // Only the start date moves, by an hour. The stop on the bar is the new start plus the slice's
    // length, 7200 + 60 = 7260, so the 3660 read above must not be remembered.
    slice.setStartDate(double(midnight + 7200));
    EXPECT_EQ(slice.startTimeIntervalSinceCurrentDay(), 7200);
    EXPECT_EQ(slice.stopTimeIntervalSinceCurrentDay(), 7260) << "the end read before the start moved";
    EXPECT_EQ(slice.stopDate(), std::optional<double>(double(midnight + 3660))) << "the stop date is only kept";
    // Clearing the start date takes the slice back to the start of the bar with its 60 seconds,
    // even though the stop date is still set.
    slice.setStartDate(std::nullopt);
    EXPECT_EQ(slice.startTimeIntervalSinceCurrentDay(), 0);
    EXPECT_EQ(slice.stopTimeIntervalSinceCurrentDay(), 60);
}

// The classic panel's tables: the grids' items and cell frames, the
// direction mapping (pad, swipe, reversed), the battery and weather
// texts, the day cursor across a year's end, the placeholder filling of
// localised texts, and recording times shifted across summer-time and
// zone changes (checked against the system's own zone database).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "features/camera/classic/JVCameraCalendarService.h"
#include "features/camera/classic/JVClassicFunctions.h"
#include "features/camera/classic/JVClassicReadouts.h"
#include "features/camera/classic/JVClassicSliceTime.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSTimeZone.h"

namespace {

// Checks the classic panel's arithmetic and lookup tables without drawing a view: grid items and
// cell frames, directions, battery and weather texts, the day cursor and shifted recording times.
// Tables of cases are run through the functions under test, and grid lists are first reduced to
// their action names here, so one comparison covers both content and order. The day cursor works
// in the process's default time zone, which a scope object sets and resets. The slice times take
// their zone as an argument, and their expected clock texts come from the system's date command.
std::vector<std::string> actions(const std::vector<JVCameraButtonModel>& items)
{
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.action);
    return out;
}

TEST(ClassicGrid, PreviewItemsFollowWhatTheCameraOffers)
{
    struct Case {
        JVClassicCameraAbilities abilities;
        std::vector<std::string> actions;
    };
    // "rec" and "photo" are there with no ability at all. The optional items have fixed places
    // around them: move, mic and arrow before, bulb and playback after.
    const Case cases[] = {
        { {}, { "rec", "photo" } },
        { { .listView = true }, { "rec", "photo", "playback" } },
        { { .motion = true, .talk = true, .ptz = true, .lamp = true }, { "move", "mic", "arrow", "rec", "photo", "bulb" } },
        { { .talk = true, .lamp = true, .listView = true }, { "mic", "rec", "photo", "bulb", "playback" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(actions(JVClassicFunctions::previewItems(c.abilities)), c.actions);
    auto all = JVClassicFunctions::previewItems({ .talk = true, .lamp = true });
    for (const auto& item : all) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(item.imageName.rfind("jv_camera_", 0), 0u) << item.imageName;
        EXPECT_EQ(item.accessibilityIdentifier.rfind("jarvo_ipc_", 0), 0u) << item.accessibilityIdentifier;
        EXPECT_EQ(item.needSelect, item.action == "mic" || item.action == "rec" || item.action == "bulb") << item.action;
    }
}

TEST(ClassicGrid, PlaybackGridOffersTheCloudOnlyWithCloudStorage)
{
    EXPECT_EQ(actions(JVClassicFunctions::playbackItems(false)), (std::vector<std::string> { "date", "rec", "photo" }));
    auto items = JVClassicFunctions::playbackItems(true);
    // The cloud goes in second place and moves "rec" and "photo" along; the checks on items[1]
    // rely on that.
    EXPECT_EQ(actions(items), (std::vector<std::string> { "date", "cloud", "rec", "photo" }));
    // The title is the localisation key, not the translated text.
    EXPECT_EQ(items[1].title, "ipc_panel_button_cstorage");
    EXPECT_EQ(items[1].imageName, "jv_camera_cloud_icon");
    EXPECT_EQ(items[1].accessibilityIdentifier, "jarvo_ipc_cloud");
    EXPECT_FALSE(items[1].needSelect);
}

TEST(ClassicGrid, CellsFillRowsAcrossTheScreenWithAOnePointInset)
{
    using F = JVClassicFunctions::CellFrame;
    // Three columns of 375 give cells 125 wide, and two visible rows of 200 give cells 100 high.
    // One point off each side leaves 123 by 98, so cell 2 starts at 2 * 125 + 1 = 251.
    auto frames = JVClassicFunctions::gridFrames(7, 3, 375, 200);
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[0], (F { 1, 1, 123, 98 }));
    EXPECT_EQ(frames[2], (F { 251, 1, 123, 98 }));
    EXPECT_EQ(frames[3], (F { 1, 101, 123, 98 }));
    EXPECT_EQ(frames[6], (F { 1, 201, 123, 98 })) << "the third row lies below the visible two";
    // Rows are rounded up: 7 cells in 3 columns need 3 rows of 100, a content height of 300 in a
    // grid 200 high.
    EXPECT_DOUBLE_EQ(JVClassicFunctions::gridContentHeight(7, 3, 200), 300);
    // Two columns give 187.5 each, less 2 for the insets; widths are not rounded to whole points.
    auto two = JVClassicFunctions::gridFrames(3, 2, 375, 200);
    EXPECT_EQ(two[2], (F { 1, 101, 185.5, 98 }));
    EXPECT_DOUBLE_EQ(JVClassicFunctions::gridContentHeight(0, 2, 200), 0);
    // Zero columns give no frames, where working out a cell width would divide by zero.
    EXPECT_TRUE(JVClassicFunctions::gridFrames(3, 0, 375, 200).empty());
}

TEST(ClassicDirections, PadSwipeAndReversedSwipeMapToTheCameraValues)
{
    struct Case {
        unsigned swipe;
        const char* value;
        unsigned reversed;
    };
    // The single directions are 1, 2, 4 and 8, and reversing swaps 1 with 2 and 4 with 8. A
    // combination such as 3, or 0, is no single direction: it gets the value "0" and reverses to
    // itself.
    const Case swipes[] = { { 1, "2", 2 }, { 2, "6", 1 }, { 4, "0", 8 }, { 8, "4", 4 }, { 3, "0", 3 }, { 0, "0", 0 } };
    for (const auto& c : swipes) {
        EXPECT_EQ(JVClassicFunctions::ptzValueForSwipe(c.swipe), c.value) << c.swipe;
        EXPECT_EQ(JVClassicFunctions::reverseDirection(c.swipe), c.reversed) << c.swipe;
        // Reversing twice has to give the input back, for the values that are no direction too.
        EXPECT_EQ(JVClassicFunctions::reverseDirection(JVClassicFunctions::reverseDirection(c.swipe)), c.swipe);
    }
    // Pad: 1 left, 2 right, 3 up, 4 down; anything else counts as left.
    const std::pair<unsigned, const char*> pads[] = { { 1, "6" }, { 2, "2" }, { 3, "0" }, { 4, "4" }, { 9, "6" } };
    // Pad numbers are a different set from swipe numbers and are translated first: pad 1 ends as
    // "6", which the table above gives only for swipe 2.
    for (auto [pad, value] : pads)
        EXPECT_EQ(JVClassicFunctions::ptzValueForSwipe(JVClassicFunctions::swipeForPad(pad)), value) << pad;
}

TEST(ClassicReadouts, BatteryLevelsRoundToTensWithTheirIcons)
{
    std::string format = jv_localized("ipc_panel_baterrylevel");
    auto withLevel = [&](const char* n) { return JVClassicReadouts::fillNumber(format, n); };
    struct Case {
        std::int64_t level;
        const char* mode;
        std::string text;
        const char* icon;
    };
    // Levels ending in 5 round down: 35 reads 30 while 36 reads 40. Level 3 reads 5, so a battery
    // with a little charge does not show 0. The icon changes at the same steps, between 35 and 36
    // and between 65 and 66.
    const Case cases[] = {
        { 0, "0", withLevel("0"), "jv_camera_battery3" }, // empty, and no cable: not charging
        { 0, "1", jv_localized("ipc_electric_power_charging"), "jv_camera_battery_plug" },
        { 3, "0", withLevel("5"), "jv_camera_battery3" },
        { 6, "0", withLevel("10"), "jv_camera_battery3" },
        { 15, "0", withLevel("10"), "jv_camera_battery3" },
        { 35, "0", withLevel("30"), "jv_camera_battery3" },
        { 36, "0", withLevel("40"), "jv_camera_battery2" },
        { 65, "0", withLevel("60"), "jv_camera_battery2" },
        { 66, "0", withLevel("70"), "jv_camera_battery1" },
        { 96, "0", withLevel("100"), "jv_camera_battery1" },
        { 50, "1", withLevel("50"), "jv_camera_battery_plug" },
    };
    for (const auto& c : cases) {
        // Mode "1" gives the plug at any level tried here, but only level 0 swaps the number for
        // the charging text; level 50 keeps its "50".
        auto readout = JVClassicReadouts::battery(c.level, c.mode);
        EXPECT_EQ(readout.text, c.text) << c.level;
        EXPECT_EQ(readout.icon, c.icon) << c.level;
    }
}

TEST(ClassicReadouts, LocalisedTextsAreNeverRunAsFormats)
{
    struct Case {
        const char* text;
        const char* out;
    };
    // Only the first placeholder takes the number, whatever its type or position digits; later
    // ones stay as written. "%%" becomes "%", and a text without a placeholder gets the number
    // after a space, so "100%" becomes "100% 40".
    const Case cases[] = {
        { "Battery %d%%", "Battery 40%" },
        { "%@ left", "40 left" },
        { "%1$ld per cent", "40 per cent" },
        { "Akku: %s %n %x", "Akku: 40 %n %x" },
        { "%zd%% %d", "40% %d" },
        { "Battery", "Battery 40" },
        { "100%", "100% 40" },
    };
    // The texts are treated as plain data. Run through printf with one argument, "%s %n %x" would
    // read arguments that were never passed.
    for (const auto& c : cases)
        EXPECT_EQ(JVClassicReadouts::fillNumber(c.text, "40"), c.out) << c.text;
}

TEST(ClassicReadouts, WeatherTextsAndTheAbsentSensor)
{
    JVClassicWeather both(21, 40);
    EXPECT_EQ(both.temperatureText(), "21\u2103");
    EXPECT_EQ(both.humidityText(), "40%");
    // Two items sit 45 points either side of 187.5.
    EXPECT_DOUBLE_EQ(both.itemCentreX(0, 375), 142.5);
    EXPECT_DOUBLE_EQ(both.itemCentreX(1, 375), 232.5);
    // Humidity 0 blanks both texts at once, without waiting for a new temperature.
    both.setHumidity(0);
    EXPECT_EQ(both.humidityText(), "--");
    EXPECT_EQ(both.temperatureText(), "--");
    both.setTemperature(22);
    EXPECT_EQ(both.temperatureText(), "--") << "the sensor stays absent";
    // Only a humidity other than 0 ends the absence. The temperature keeps its dashes until it is
    // set again, so the 22 given in between is dropped.
    both.setHumidity(45);
    EXPECT_EQ(both.humidityText(), "45%");
    EXPECT_EQ(both.temperatureText(), "--") << "until the next temperature";
    both.setTemperature(23);
    EXPECT_EQ(both.temperatureText(), "23\u2103");

    JVClassicWeather absent(18, 0);
    EXPECT_EQ(absent.temperatureText(), "--");
    EXPECT_EQ(absent.humidityText(), "--");

    // Without a temperature its text is empty, not "--". The humidity is then the only item, so
    // index 0, which meant the temperature above, is its place and lies in the middle.
    JVClassicWeather humidityOnly(std::nullopt, 55);
    EXPECT_FALSE(humidityOnly.hasTemperature());
    EXPECT_EQ(humidityOnly.temperatureText(), "");
    EXPECT_DOUBLE_EQ(humidityOnly.itemCentreX(0, 375), 187.5);
}

// Sets the process's default time zone for as long as the object lives, so it is reset even when a
// test returns early. The end clears the default instead of restoring an earlier one, so these
// scopes must not be nested.
struct ZoneScope {
    explicit ZoneScope(const char* name) { NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(name)); }
    ~ZoneScope() { NSTimeZone::setDefaultTimeZone(std::nullopt); }
};

TEST(ClassicCalendar, DayCursorStepsAcrossMonthAndYearEnds)
{
    ZoneScope zone("Europe/Berlin");
    struct Case {
        double start; // an instant on the first day
        int steps;
        const char* day;
    };
    // The starts lie well inside the local day, so the date they stand for is not in doubt. The
    // last one is 18:00 on 2024-03-31, a day of only 23 hours in Berlin.
    const Case cases[] = {
        { 1735646400, 1, "2025-01-01" },  // 2024-12-31 13:00 local
        { 1735732800, -1, "2024-12-31" }, // 2025-01-01 13:00
        { 1709208000, 1, "2024-03-01" },  // 2024-02-29 13:00
        { 1711800000, 1, "2024-03-31" },  // 2024-03-30 13:00, the night the clocks go forward
        { 1711900800, 1, "2024-04-01" },
    };
    for (const auto& c : cases) {
        JVCameraCalendarService day;
        day.setCurrentDate(NSDate::dateWithTimeIntervalSince1970(c.start));
        // The sign picks the direction and the absolute value the number of steps.
        for (int i = 0; i < std::abs(c.steps); ++i)
            c.steps > 0 ? day.next() : day.previous();
        EXPECT_EQ(day.getDayString(), c.day) << c.start;
    }
    JVCameraCalendarService day;
    day.setCurrentDate(NSDate::dateWithTimeIntervalSince1970(1735646400));
    day.next();
    // Months count from 1, so January is 1 here.
    auto [y, m, d] = day.getDay();
    EXPECT_EQ(y, 2025);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
}

// The system's reading of an instant in a zone, as `TZ=zone date` gives it.
std::string systemClock(const char* zone, long long t)
{
    // The TZ prefix holds for that one command, so this process keeps its own zone. The "@" form,
    // seconds since 1970, is GNU date's.
    std::string command = std::string("TZ=") + zone + " date -d @" + std::to_string(t) + " +%H:%M:%S";
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result can never equal a clock text, so a failure to run the command shows up as a
    // failed comparison.
    if (!pipe)
        return {};
    char line[64] = {};
    std::string out = fgets(line, sizeof line, pipe) ? std::string(line) : std::string();
    pclose(pipe);
    // The line ends in a newline that the clock text under test does not have.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST(ClassicSliceTime, ShiftedTimesReadAsTheZoneDidAndComeBackExactly)
{
    struct Case {
        const char* zone;
        long long instant;
    };
    const Case cases[] = {
        { "Europe/Berlin", 1711846800 },     // 2024-03-31 01:00 UTC, just after the spring change
        { "Europe/Berlin", 1711843200 - 60 }, // just before it
        { "Europe/Berlin", 1729990800 - 1 },  // the last second of summer time
        { "Europe/Berlin", 1729990800 + 1800 }, // inside the repeated hour, second pass
        { "America/New_York", 1710054000 },  // 2024-03-10 07:00 UTC
        { "Australia/Lord_Howe", 1712415600 }, // a half-hour change
        { "Pacific/Apia", 1325239200 },      // the day Samoa skipped, 2011-12-30
        { "Asia/Kolkata", 1700000000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.instant));
        auto zone = NSTimeZone::timeZoneWithName(c.zone);
        // A zone the database does not know gives nothing, so the test stops before the value is
        // dereferenced.
        ASSERT_TRUE(zone);
        // The shifted time is the instant plus the zone's offset, to be read as if it were UTC.
        // Kolkata is 19800 seconds ahead, so 1700000000 becomes 1700019800 and reads 03:43:20.
        double shifted = JVClassicSliceTime::shift(double(c.instant), *zone);
        EXPECT_EQ(JVClassicSliceTime::clockText(shifted), systemClock(c.zone, c.instant));
        double back = JVClassicSliceTime::unshift(shifted, *zone);
        // Berlin's 1729992600 reads 02:30 in the second pass of the repeated hour, and 1729989000
        // read the same an hour earlier. The shifted value cannot tell them apart, so the earlier
        // one is accepted, but never a later one.
        if (back != double(c.instant)) {
            // Only a wall time that happened twice may come back as its other
            // instant, and it must read the same.
            EXPECT_EQ(JVClassicSliceTime::shift(back, *zone), shifted);
            EXPECT_LT(back, double(c.instant));
        }
    }
    EXPECT_EQ(JVClassicSliceTime::clockText(3661), "01:01:01");
    // A time before 1970 counts back from midnight: -1 is the last second of the day before, where
    // a plain remainder would be negative.
    EXPECT_EQ(JVClassicSliceTime::clockText(-1), "23:59:59");
}

} // namespace

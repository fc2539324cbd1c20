// The timer model: records of the cloud's timer list (dated one-off timers
// shown in the phone's zone, summer time included), repeat texts, the
// data-point options a panel hands in, and the round trip through the
// device kit's record.

#include <gtest/gtest.h>

#include <optional>

#include "features/timer/model/JVDeviceProperty.h"
#include "features/timer/model/JVTimer.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/support/AppResources.h"

namespace {

// Feeds JVTimer and JVDeviceProperty small hand-made values and compares the fields and texts that
// come out. Cloud records enter through timerFromDict, the kit's records through
// constructWithTimerModel, and panel configurations through propertiesOf, whose result
// JVTimerOperationsText joins with a timer's data points. The fixture holds the app resources
// while a test runs and clears the default time zone after it, because that zone is shared state
// on which the shown time of a dated timer depends. Malformed input is expected to give fallbacks,
// not failures.
class TimerModelTest : public ::testing::Test {
protected:
    void SetUp() override { resources.emplace(); }
    void TearDown() override
    {
        // The zone is set through a static call and outlives the test object; clearing it here
        // keeps a later test from running in, say, Asia/Kolkata.
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        resources.reset();
    }
    void phoneZone(const std::string& name)
    {
        auto zone = NSTimeZone::timeZoneWithName(name);
        ASSERT_TRUE(zone) << name;
        NSTimeZone::setDefaultTimeZone(*zone);
    }
    std::optional<testsupport::ScopedAppResources> resources;
};

TEST_F(TimerModelTest, DatedTimersAreShownInThePhonesZone)
{
    struct Case {
        const char* phone;
        Value date;
        const char* time;
        const char* offset;
        const char* shown;
    };
    // The first row traced: 23:30 at +09:00 is 14:30 GMT, which Berlin shows as 15:30 in January
    // and 16:30 in July. On 10 March 2024 New York moves its clocks at 07:00 GMT, so noon GMT
    // already reads 08:00. The summer time rule is thus taken on the timer's own date, not on
    // today's.
    const Case cases[] = {
        // Winter in Berlin (GMT+1), summer (GMT+2).
        { "Europe/Berlin", Value("20240105"), "23:30", "+09:00", "15:30" },
        { "Europe/Berlin", Value("20240705"), "23:30", "+09:00", "16:30" },
        // The day the United States moves its clocks, before and after.
        { "America/New_York", Value("20240309"), "12:00", "+00:00", "07:00" },
        { "America/New_York", Value("20240310"), "12:00", "+00:00", "08:00" },
        { "America/New_York", Value("20241103"), "12:00", "+00:00", "07:00" },
        // Across midnight, west of GMT, half hours.
        { "Europe/Berlin", Value("20240105"), "01:00", "+08:00", "18:00" },
        { "Asia/Kolkata", Value("20240105"), "10:00", "-05:00", "20:30" },
        { "Asia/Kolkata", Value(20240105), "10:00", "-05:00", "20:30" },
        // No offset means GMT.
        { "Asia/Tokyo", Value("20240105"), "00:15", "", "09:15" },
        // Not dated: the time stays as kept, whatever the zones.
        { "Asia/Tokyo", Value(), "23:30", "+09:00", "23:30" },
        { "Asia/Tokyo", Value("0"), "23:30", "-03:00", "23:30" },
        // What does not read gives midnight.
        { "Europe/Berlin", Value("20240105"), "1230", "+09:00", "00:00" },
        { "Europe/Berlin", Value(), "1230", "+09:00", "00:00" },
        { "Europe/Berlin", Value("20240105"), "23:30", "GMT9", "00:00" },
        { "Europe/Berlin", Value("2024-01-05"), "23:30", "+09:00", "00:00" },
        { "Europe/Berlin", Value(), "12:30:10", "+09:00", "00:00" },
    };
    for (const auto& c : cases) {
        phoneZone(c.phone);
        Value record = Value::dict({ { "id", 7 }, { "time", c.time }, { "timeZone", c.offset }, { "loops", "0000000" } });
        // An undated case leaves the key out altogether, so a missing date is tested apart from
        // the date "0".
        if (!c.date.isNil())
            record.set("date", c.date);
        JVTimer t = JVTimer::timerFromDict(record);
        std::string where = std::string(c.phone) + " " + record["date"].stringValue() + " " + c.time + " " + c.offset;
        EXPECT_EQ(t.time, c.shown) << where;
        EXPECT_EQ(t.h + ":" + t.m, c.shown) << where;
    }
}

TEST_F(TimerModelTest, RecordFieldsAndTheirFallbacks)
{
    JVTimer t = JVTimer::timerFromDict(Value::dict({ { "id", "42" }, { "loops", "0111110" }, { "status", "1" },
        { "isAppPush", true }, { "time", "07:05" }, { "value", Value::dict({ { "1", true }, { "3", "warm" } }) } }));
    EXPECT_EQ(t.timerId, 42);
    EXPECT_TRUE(t.status);
    EXPECT_TRUE(t.isAppPush);
    EXPECT_EQ(t.aliasName, "") << "a missing note reads as the empty text";
    EXPECT_EQ(t.dps, Value::dict({ { "1", true }, { "3", "warm" } }));
    EXPECT_FALSE(t.timezoneId);
    EXPECT_FALSE(t.gwId);
    EXPECT_FALSE(t.devId);

    // Every field here has the wrong type or is missing. The number 5 as a note is not turned into
    // the text "5", and the missing time reads as midnight.
    JVTimer odd = JVTimer::timerFromDict(Value::dict({ { "id", "x" }, { "status", 0 }, { "aliasName", 5 },
        { "value", Value::array({ 1 }) } }));
    EXPECT_EQ(odd.timerId, 0);
    EXPECT_FALSE(odd.status);
    EXPECT_EQ(odd.aliasName, "");
    EXPECT_EQ(odd.dps, Value::dict()) << "a value list that is no object sets nothing";
    EXPECT_EQ(odd.time, "00:00");
}

TEST_F(TimerModelTest, RepeatTextsOfMasks)
{
    struct Case {
        const char* loops;
        const char* text;
    };
    // "1000001" is Weekends, yet "10000011" lists Sun and Sat: the named texts need the whole mask
    // to match, while the day list reads its first seven characters. Each day name brings its own
    // trailing space, and a character other than 1, such as the x, counts as a day off.
    const Case cases[] = {
        { "0000000", "Once" },
        { "1111111", "Every day" },
        { "0111110", "Weekdays" },
        { "1000001", "Weekends" },
        { "0101010", "Mon Wed Fri " },
        { "1000000", "Sun " },
        { "0000001", "Sat " },
        { "1100001", "Sun Mon Sat " },
        // Only the first seven characters count; shorter masks say nothing.
        { "10000011", "Sun Sat " },
        { "010", "" },
        { "", "" },
        { "01x1010", "Mon Wed Fri " },
    };
    for (const auto& c : cases) {
        JVTimer t;
        t.loops = c.loops;
        EXPECT_EQ(t.repeatString(), c.text) << c.loops;
    }
}

TEST_F(TimerModelTest, RepeatDaysAreReadInsideTheMaskOnly)
{
    JVTimer t;
    t.loops = "1000001";
    EXPECT_TRUE(t.isRepeatDay(0)) << "position 0 is Sunday";
    EXPECT_FALSE(t.isRepeatDay(1));
    EXPECT_TRUE(t.isRepeatDay(6));
    t.loops = "01";
    EXPECT_TRUE(t.isRepeatDay(1));
    // With the mask "01", 2 is the first position past the end, 6 is a weekday the mask is too
    // short for, and -1 and 7 are no weekdays at all.
    for (std::int64_t day : { -1, 2, 6, 7 })
        EXPECT_FALSE(t.isRepeatDay(day)) << day;
}

TEST_F(TimerModelTest, SettingDataPoints)
{
    JVTimer t;
    t.setDp("1", Value(true));
    t.setDp("2", Value(30));
    EXPECT_EQ(t.dps, Value::dict({ { "1", true }, { "2", 30 } }));
    t.setDp("1", Value::null());
    EXPECT_EQ(t.dps, Value::dict({ { "2", 30 } })) << "the null marker leaves the point out";
    // Value() is no value and leaves the 30 in place, unlike Value::null() above, which is a
    // marker that removes the entry.
    t.setDp("2", Value());
    t.setDp("", Value(1));
    EXPECT_EQ(t.dps, Value::dict({ { "2", 30 } })) << "no value or no id changes nothing";
}

TEST_F(TimerModelTest, RoundTripThroughTheKitsRecord)
{
    JVTimer t;
    t.timerId = 9001;
    t.h = "07";
    t.m = "05";
    t.time = "07:05";
    t.loops = "0111110";
    t.status = false;
    t.dps = Value::dict({ { "1", true } });
    t.timezoneId = "Europe/Berlin";
    t.aliasName = "Wake up";
    t.isAppPush = true;
    JVTimerModel model = t.convertToNewModel();
    EXPECT_EQ(model.timerId, "9001");
    EXPECT_EQ(model.date, "");
    JVTimer back = JVTimer::constructWithTimerModel(model);
    EXPECT_EQ(back.timerId, t.timerId);
    EXPECT_EQ(back.h, "07");
    EXPECT_EQ(back.m, "05");
    EXPECT_EQ(back.time, t.time);
    EXPECT_EQ(back.loops, t.loops);
    EXPECT_EQ(back.status, t.status);
    EXPECT_EQ(back.dps, t.dps);
    EXPECT_EQ(back.timezoneId, t.timezoneId);
    EXPECT_EQ(back.aliasName, t.aliasName);
    EXPECT_EQ(back.isAppPush, t.isAppPush);
    // The trip is not exact for these two: t never sets them, but they come back holding the empty
    // text. Code that asks only whether they have a value gets a different answer afterwards.
    EXPECT_EQ(back.gwId, std::optional<std::string>(""));
    EXPECT_EQ(back.devId, std::optional<std::string>(""));

    JVTimerModel loose;
    loose.timerId = "12ab";
    // Without a colon there is nothing to split, so hour and minute both take the whole text.
    // timerFromDict differs: it turns the same 1230 into midnight.
    loose.time = "1230";
    JVTimer fromLoose = JVTimer::constructWithTimerModel(loose);
    EXPECT_EQ(fromLoose.timerId, 12) << "the leading digits";
    EXPECT_EQ(fromLoose.h, "1230");
    EXPECT_EQ(fromLoose.m, "1230");
    EXPECT_FALSE(fromLoose.timezoneId);
}

TEST_F(TimerModelTest, PropertiesFromAPanelsConfiguration)
{
    Value config = Value::array({
        Value::dict({ { "dpName", "Switch" }, { "dpId", 1 }, { "selected", "1" },
            { "rangeKeys", Value::array({ true, false }) }, { "rangeValues", Value::array({ "On", "Off" }) } }),
        Value::dict({ { "dpName", "Mode" }, { "dpId", "3" }, { "selected", -1 }, { "repeat", "2" },
            { "rangeKeys", Value::array({ Value::null(), "warm" }) }, { "rangeValues", Value::array({ "Keep", "Warm" }) } }),
        // Outside input: no keys at all, more keys than texts, no id.
        Value::dict({ { "dpName", "Empty" }, { "dpId", "4" }, { "rangeKeys", Value::array() } }),
        Value::dict({ { "dpName", "Short" }, { "dpId", "5" }, { "selected", 2 },
            { "rangeKeys", Value::array({ 1, 2, 3 }) }, { "rangeValues", Value::array({ "one" }) } }),
        Value::dict({ { "dpName", "Nameless" }, { "dpId", "null" } }),
        Value("not an entry"),
    });
    auto properties = JVDeviceProperty::propertiesOf(config);
    // Six entries go in and four come out in their order: the one whose id is the text "null" and
    // the one that is no object are dropped. The references below index the list, so a wrong size
    // must stop the test here.
    ASSERT_EQ(properties.size(), 4u);
    const auto& sw = properties[0];
    const auto& mode = properties[1];
    const auto& empty = properties[2];
    const auto& shortTexts = properties[3];

    EXPECT_EQ(sw.dpId, "1") << "a number id becomes its decimal text";
    EXPECT_EQ(sw.seledted, 1);
    EXPECT_EQ(sw.defaultKey(), std::optional<Value>(Value(false)));
    EXPECT_EQ(sw.valueForKey(Value(true)), std::optional<std::string>("On"));
    EXPECT_EQ(sw.indexOfKey(Value("maybe")), -1);
    EXPECT_EQ(sw.valueForKey(Value("maybe")), std::nullopt);

    EXPECT_EQ(mode.repeat, 2);
    EXPECT_EQ(mode.defaultKey(), std::nullopt) << "index -1 preselects nothing";
    // A null marker is a key like the others, so the optional holds it; nullopt would mean there
    // is no key at that index.
    EXPECT_EQ(mode.keyAtIndex(0), std::optional<Value>(Value::null()));

    struct Index {
        std::int64_t index;
        bool key;
        bool text;
    };
    for (const Index& i : std::initializer_list<Index> { { -1, false, false }, { 0, false, false }, { 1, false, false } }) {
        EXPECT_EQ(empty.keyAtIndex(i.index).has_value(), i.key) << i.index;
        EXPECT_EQ(empty.valueAtIndex(i.index).has_value(), i.text) << i.index;
    }
    EXPECT_EQ(empty.defaultKey(), std::nullopt);
    EXPECT_EQ(shortTexts.defaultKey(), std::optional<Value>(Value(3)));
    EXPECT_EQ(shortTexts.valueForKey(Value(3)), std::nullopt) << "a key without a text has no display value";
    EXPECT_EQ(shortTexts.valueAtIndex(3), std::nullopt);

    // Each property adds its name, a colon, its text and a space, in list order. Mode has no point
    // in the timer and so shows the text of its null key, Keep. Empty has no such key, and key 3
    // of Short has no text, so both end at the colon.
    EXPECT_EQ(JVTimerOperationsText(properties, Value::dict({ { "1", true }, { "5", 3 } })),
        "Switch:On Mode:Keep Empty: Short: ");
    EXPECT_EQ(JVTimerOperationsText({}, Value::dict({ { "1", true } })), "");
}

} // namespace

// camsim's motor on its own clock (the times are given): moves and stops,
// zoom, memory points stored, visited and refused, the cruise window, the
// cruise state it reports, and privacy.

#include <gtest/gtest.h>

#include "tools/camsim/CamSimPtz.h"

namespace {
// The command goes in as JSON text and the answer comes back as JSON text. No answer and an answer
// that does not parse both end up as a default Value.
Value answerOf(CamSimPtz& ptz, const char* command, std::int64_t nowMs = 1000)
{
    auto text = ptz.answer("178", Value(command), nowMs);
    return text ? Value::fromJSON(text->stringValue()).value_or(Value()) : Value();
}
} // namespace

TEST(CamSimPtzTest, DirectionsMoveThePoseOnTheClockUntilStopped)
{
    struct Case {
        const char* direction;
        int pan, tilt;
    } cases[] = { { "2", 60, 0 }, { "6", -60, 0 }, { "0", 0, 30 }, { "4", 0, -30 } };
    for (const auto& c : cases) {
        // A new motor for each direction, so every expected pose counts from 0.
        CamSimPtz ptz(true);
        ptz.tick(10'000);
        // A move that starts gives an empty optional; a refused one gives a code, as the limit and
        // calibration checks below show.
        EXPECT_FALSE(ptz.answer("119", Value(c.direction), 10'000).has_value());
        // Ten ticks of 100 ms make one second, so the table holds the speeds: 60 a second for pan
        // and 30 for tilt, or 6 and 3 a tick.
        for (std::int64_t t = 10'100; t <= 11'000; t += 100)
            ptz.tick(t);
        EXPECT_EQ(ptz.pose().pan, c.pan) << c.direction;
        EXPECT_EQ(ptz.pose().tilt, c.tilt) << c.direction;
        ptz.answer("116", Value(true), 11'000);
        ptz.tick(12'000);
        EXPECT_EQ(ptz.pose().pan, c.pan) << "stopped";
    }
    // The range ends the move.
    CamSimPtz ptz(true);
    ptz.tick(0);
    ptz.answer("119", Value("2"), 0);
    // At 60 a second pan reaches 180 after 3000 ms. The ticks go on to 10,000 ms, where an
    // unbounded move would stand at 600.
    for (std::int64_t t = 500; t <= 10'000; t += 500)
        ptz.tick(t);
    EXPECT_EQ(ptz.pose().pan, 180);
    // A move further that way stays and reports the limit; the other way goes.
    EXPECT_EQ(ptz.answer("119", Value("2"), 10'000).value_or(Value()).stringValue(), "8");
    ptz.tick(11'000);
    EXPECT_EQ(ptz.pose().pan, 180);
    EXPECT_FALSE(ptz.answer("119", Value("6"), 11'000).has_value());
    ptz.tick(12'000);
    // One second back from the limit: 180 - 60 = 120. The refused move has left nothing behind
    // that would hold the pose.
    EXPECT_EQ(ptz.pose().pan, 120);
    // A calibrating head does not move and says so.
    ptz.setCalibrating(true);
    EXPECT_EQ(ptz.answer("119", Value("0"), 12'000).value_or(Value()).stringValue(), "9");
    ptz.tick(13'000);
    // Tilt is the axis that tells here: a second of direction "0" would have made it 30. The
    // earlier pan move was never stopped by a command, so pan would prove less.
    EXPECT_EQ(ptz.pose().tilt, 0);
}

TEST(CamSimPtzTest, ZoomStepsUntilStoppedAtAWholeStep)
{
    CamSimPtz ptz(true);
    ptz.tick(0);
    ptz.answer("163", Value("1"), 0);
    ptz.tick(700);
    ptz.answer("164", Value(true), 700);
    // Stopped after 700 ms, the zoom must read exactly 2, not a value between steps.
    EXPECT_EQ(ptz.pose().zoom, 2);
    ptz.answer("163", Value("0"), 700);
    for (std::int64_t t = 1000; t <= 5000; t += 500)
        ptz.tick(t);
    // Zooming out for 4300 ms ends at 1 and stays there, however many ticks follow.
    EXPECT_EQ(ptz.pose().zoom, 1);
}

TEST(CamSimPtzTest, MemoryPointsAreAddedVisitedDeletedAndRefused)
{
    CamSimPtz ptz(true);
    ptz.setPose(40, -10, 3);
    Value added = answerOf(ptz, R"({"type":1,"data":{"name":"Door"}})");
    EXPECT_EQ(added["data"]["error"].intValue(), 0);
    EXPECT_EQ(added["data"]["mpId"].stringValue(), "1");
    // The pose is moved away on every axis first, so that the visit below has to restore all three
    // values.
    ptz.setPose(-90, 20, 1);
    // The visit takes effect within the answer: the pose is read straight after it, with no tick
    // between.
    EXPECT_EQ(answerOf(ptz, R"({"type":3,"data":{"mpId":"1"}})")["data"]["error"].intValue(), 0);
    EXPECT_EQ(ptz.pose().pan, 40);
    EXPECT_EQ(ptz.pose().tilt, -10);
    EXPECT_EQ(ptz.pose().zoom, 3);
    // The rows run in order on one motor. Type 3 visits and type 2 deletes; the failed delete of
    // "9" must leave point "1" in place, because the last row deletes it and expects 0. An unknown
    // type and text that is no JSON get the same error as a missing point.
    struct Case {
        const char* command;
        std::int64_t error;
    } cases[] = {
        { R"({"type":3,"data":{"mpId":"9"}})", CamSimPtz::kErrorNoSuchPoint },
        { R"({"type":2,"data":{"num":1,"sets":[{"devId":"5","mpId":"9"}]}})", CamSimPtz::kErrorNoSuchPoint },
        { R"({"type":7})", CamSimPtz::kErrorNoSuchPoint },
        { "not json", CamSimPtz::kErrorNoSuchPoint },
        { R"({"type":2,"data":{"num":1,"sets":[{"devId":"5","mpId":"1"}]}})", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(ptz, c.command)["data"]["error"].intValue(), c.error) << c.command;
    EXPECT_EQ(ptz.describe()["points"].count(), 0u);
    // This fill counts on the list being empty, as just checked. Points may share a name: each "P"
    // is a new point until kMaxPoints are held, and the next one is refused.
    for (std::size_t i = 0; i < CamSimPtz::kMaxPoints; ++i)
        EXPECT_EQ(answerOf(ptz, R"({"type":1,"data":{"name":"P"}})")["data"]["error"].intValue(), 0);
    EXPECT_EQ(answerOf(ptz, R"({"type":1,"data":{"name":"P"}})")["data"]["error"].intValue(), CamSimPtz::kErrorTooMany);
}

TEST(CamSimPtzTest, TheCruiseRunsItsWindowAndReportsItsState)
{
    // Both ends belong to the window: 18:00 (minute 1080) still holds, while 07:59 (479) does not.
    // A start later than its end runs over midnight, so 23:00 and 03:00 are inside 22:00-06:00 and
    // noon is outside.
    struct Case {
        const char* start;
        const char* end;
        int minute;
        bool holds;
    } windows[] = {
        { "08:00", "18:00", 8 * 60, true }, { "08:00", "18:00", 18 * 60, true }, { "08:00", "18:00", 7 * 60 + 59, false },
        { "22:00", "06:00", 23 * 60, true }, { "22:00", "06:00", 3 * 60, true }, { "22:00", "06:00", 12 * 60, false },
        { "bad", "06:00", 3 * 60, false },
    };
    for (const auto& w : windows)
        EXPECT_EQ(CamSimPtz::windowHolds(w.start, w.end, w.minute), w.holds) << w.start << "-" << w.end << " " << w.minute;

    CamSimPtz ptz(true);
    std::vector<std::string> reports;
    ptz.setPublisher([&](const Value& dps) { reports.push_back(dps.toJSON()); });
    ptz.tick(1000);
    ptz.answer("174", Value(true), 1000);
    ptz.tick(1100);
    // The whole list is compared, so a report before the cruise was switched on, or a second one
    // for the same state, fails too.
    EXPECT_EQ(reports, (std::vector<std::string> { R"({"179":0})" }));
    // While it cruises no point may be added.
    EXPECT_EQ(answerOf(ptz, R"({"type":1,"data":{"name":"P"}})")["data"]["error"].intValue(), CamSimPtz::kErrorCruising);
    // Panoramic: it pans by itself.
    ptz.tick(2100);
    EXPECT_GT(ptz.pose().pan, 0);
    // An unreadable window keeps the old one; a good one is kept as given.
    EXPECT_EQ(ptz.answer("177", Value("{\"t_start\":\"x\"}"), 2100)->stringValue(), R"({"t_end":"23:59","t_start":"00:00"})");
    // The answer is compared as text, and its keys come back with t_end first whatever order the
    // command had.
    EXPECT_EQ(ptz.answer("177", Value(R"({"t_start":"22:00","t_end":"06:00"})"), 2100)->stringValue(),
        R"({"t_end":"06:00","t_start":"22:00"})");
    // A mode of "7" is not taken over; the answer carries "0" instead.
    EXPECT_EQ(ptz.answer("176", Value("7"), 2100)->stringValue(), "0");
    ptz.answer("174", Value(false), 2100);
    ptz.tick(2200);
    // Switching the cruise off is reported as state 2, after the tick that follows the command.
    EXPECT_EQ(reports.back(), R"({"179":2})");
}

TEST(CamSimPtzTest, AFixedCameraKeepsOnlyPrivacyAndSiren)
{
    CamSimPtz fixed(false);
    Value points = fixed.initialPoints();
    EXPECT_EQ(points.count(), 2u);
    EXPECT_TRUE(points.contains("105") && points.contains("159"));
    fixed.answer("119", Value("2"), 0);
    fixed.tick(0);
    // The two ticks lie a second apart, in which a camera with a motor would have panned by 60.
    fixed.tick(1000);
    EXPECT_EQ(fixed.pose().pan, 0);
    // Privacy applies within the answer; no tick is needed before isPrivate() tells it.
    fixed.answer("105", Value(true), 0);
    EXPECT_TRUE(fixed.isPrivate());
    // The motor adds its 11, the cruise state and the two preset points.
    EXPECT_EQ(CamSimPtz(true).initialPoints().count(), 15u);
}

TEST(CamSimPtzTest, PresetSlotsStoreThePoseAndGoBackToIt)
{
    CamSimPtz ptz(true);
    ptz.setPose(45, -20, 2);
    // 190 stores the current pose in a slot and 191 goes back to it; a slot that is taken is
    // echoed.
    EXPECT_EQ(ptz.answer("190", Value("2"), 0), Value("2"));
    ptz.setPose(-100, 10, 1);
    // All rows share one camera. The first brings the stored pose back and the others must leave
    // it alone. "02" is refused although it equals 2 as a number, so slots are matched as text.
    struct Case {
        const char* dp;
        const char* slot;
        std::optional<Value> reported; // nil Value: the camera stays silent
        int pan, tilt, zoom;
    } cases[] = {
        { "191", "2", Value("2"), 45, -20, 2 },
        { "191", "3", Value("3"), 45, -20, 2 }, // never stored: the pose stays
        { "191", "5", Value(), 45, -20, 2 },    // no such slot
        { "191", "02", Value(), 45, -20, 2 },
        { "190", "0", Value(), 45, -20, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dp) + " " + c.slot);
        // An optional holding a nil Value is not equal to an empty one, so a refused slot must
        // give the former, unlike a move that starts.
        EXPECT_EQ(ptz.answer(c.dp, Value(c.slot), 0), c.reported);
        EXPECT_EQ(ptz.pose().pan, c.pan);
        EXPECT_EQ(ptz.pose().tilt, c.tilt);
        EXPECT_EQ(ptz.pose().zoom, c.zoom);
    }
    Value presets = ptz.describe()["presets"];
    // Only slot 2 appears: asking for slot 3 and storing to slot 0 created no entry.
    EXPECT_EQ(presets.toJSON(), R"({"2":{"pan":45,"tilt":-20,"zoom":2}})");
    // A move under way ends at the stored pose.
    ptz.tick(0);
    ptz.answer("119", Value("2"), 0);
    ptz.tick(500);
    // By 500 ms the move has brought pan from 45 to 75. The recall sets it to 45 and must also
    // drop the move, or the tick at 1500 would carry it on to 105.
    ptz.answer("191", Value("2"), 500);
    ptz.tick(1500);
    EXPECT_EQ(ptz.pose().pan, 45);
}

// The run card's rows on the manual clock: delays, the judging seconds,
// what a report confirms, and how the cloud's answer settles the rows that
// no device confirms.

#include <gtest/gtest.h>

#include <map>

#include "features/scene/run/JVSceneRunSheet.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/LogLinesCapture.h"

namespace {

using RowStatus = JVSceneRunRow::Status;
using Actions = std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>;

// The third argument here is the executorProperty, the points and values a device row waits for.
// It defaults to an empty dictionary for notices and rules, which name no points.
std::shared_ptr<JarvoSmartSceneActionModel> action(const std::string& executor, const std::string& entity = "",
    Value property = Value::dict())
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = entity;
    a->executorProperty = property;
    return a;
}

// It asks for point 1 to be true, while online() starts that point at false, so a row built from
// the two is not done until something confirms it.
std::shared_ptr<JarvoSmartSceneActionModel> lampOn(const std::string& devId = "lamp")
{
    return action("dpIssue", devId, Value::dict({ { "1", true } }));
}

// The numbers are stored as strings, and minutes is left out when zero: delay(0, 5) holds only
// seconds "5", while delay(1, 30) holds both and must add up to 90.
std::shared_ptr<JarvoSmartSceneActionModel> delay(int minutes, int seconds)
{
    Value p = Value::dict({ { "seconds", std::to_string(seconds) } });
    if (minutes)
        p.set("minutes", std::to_string(minutes));
    return action("delay", "delay", p);
}

// Time moves only when a test advances the manual clock, so the seconds at which rows change can
// be checked exactly. The devices and groups maps stand for the home that the sheet looks into.
class JVSceneRunSheetTest : public ::testing::Test {
protected:
    void SetUp() override { clock = ManualClock::install(1'700'000'000.0); }
    // The sheet is stopped and released before the clock it ticks on. It is null in a test that
    // only uses the static functions, hence the check.
    void TearDown() override
    {
        if (sheet)
            sheet->stop();
        sheet.reset();
        clock.reset();
    }

    // Each call builds a new sheet, so nothing from an earlier run carries over. The lookups read
    // the fixture's maps when the sheet asks, so a test fills devices and groups before calling
    // this. Asking for an unknown group adds an empty member list to the map.
    void start(const Actions& actions)
    {
        sheet = std::make_shared<JVSceneRunSheet>([this](const std::string& id) -> std::optional<JVSceneRunSheet::DeviceState> {
            auto it = devices.find(id);
            if (it == devices.end())
                return std::nullopt;
            return it->second;
        }, [this](const std::string& groupId) { return groups[groupId]; });
        sheet->start("Evening", actions);
    }

    std::vector<RowStatus> statuses() const
    {
        std::vector<RowStatus> out;
        for (const auto& row : sheet->rows())
            out.push_back(row.status);
        return out;
    }

    // Point 1 starts at false, the opposite of what lampOn asks for. With true, the row would be
    // done at its start second and no report could be tested.
    static JVSceneRunSheet::DeviceState online(Value dps = Value::dict({ { "1", false } }))
    {
        JVSceneRunSheet::DeviceState s;
        s.dps = dps;
        return s;
    }

    std::shared_ptr<ManualClock> clock;
    std::map<std::string, JVSceneRunSheet::DeviceState> devices;
    std::map<std::string, std::vector<std::string>> groups;
    std::shared_ptr<JVSceneRunSheet> sheet;
};

} // namespace

TEST_F(JVSceneRunSheetTest, RowsSkipPushesAndVoiceAndAddUpDelays)
{
    struct Case {
        const char* what;
        Actions actions;
        std::vector<std::int64_t> delays;
        // One, two and three rows give 278, 350 and 422, so each row adds 72. A card with no rows
        // is not the shortest: it takes 422, the height of three.
        double height;
    } cases[] = {
        { "an SMS row, no push row", { action("smsSend"), action("appPushTrigger") }, { 0 }, 278 },
        { "nothing shown", { action("mobileVoiceSend"), delay(0, 5) }, {}, 422 },
        { "two rows", { lampOn(), delay(0, 5), lampOn("plug") }, { 0, 5 }, 350 },
        { "minutes count", { delay(1, 30), lampOn() }, { 90 }, 278 },
        { "delays add up", { delay(0, 5), lampOn(), delay(0, 7), action("ruleTrigger", "rule-2"), lampOn("plug") },
            { 5, 12, 12 }, 422 },
        { "unknown executors get no row", { action("teleport"), lampOn() }, { 0 }, 278 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Delays make no row of their own but push back every row after them. In the longest case,
        // the first lamp starts at 5, and the rule and the plug both start at 5 + 7 = 12.
        auto rows = JVSceneRunSheet::rowsOf(c.actions);
        std::vector<std::int64_t> delays;
        for (const auto& row : rows)
            delays.push_back(row.delaySeconds);
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(JVSceneRunSheet::cardSize(375, rows.size()).height, c.height);
    }
    // The side margins are not in proportion to the screen: a width of 320 loses 20, while 375 and
    // 414 each lose 60.
    EXPECT_EQ(JVSceneRunSheet::cardSize(320, 1).width, 300);
    EXPECT_EQ(JVSceneRunSheet::cardSize(375, 1).width, 315);
    EXPECT_EQ(JVSceneRunSheet::cardSize(414, 1).width, 354);
}

TEST_F(JVSceneRunSheetTest, DevicesAreJudgedAtTheirStartSecondAndTenSecondsLater)
{
    devices["lamp"] = online();
    devices["plug"] = online();
    start({ lampOn(), delay(0, 5), lampOn("plug") });
    // The cloud's acceptance comes first on purpose: it must not finish device rows, which wait
    // for the device's own report.
    sheet->cloudAnswered(std::nullopt);
    // The advances are relative and add up to seconds 0, 4, 5, 10 and 15. The lamp starts at 0 and
    // is given up at 10; the plug leaves Waiting at 5 and is given up at 15, ten seconds after its
    // own start and not after the run's.
    struct Step {
        double advance;
        std::vector<RowStatus> expected;
    } steps[] = {
        { 0, { RowStatus::Running, RowStatus::Waiting } },
        { 4, { RowStatus::Running, RowStatus::Waiting } },
        { 1, { RowStatus::Running, RowStatus::Running } },
        { 5, { RowStatus::NoResponse, RowStatus::Running } },
        { 5, { RowStatus::NoResponse, RowStatus::NoResponse } },
    };
    int second = 0;
    for (const auto& step : steps) {
        clock->advance(step.advance);
        second += int(step.advance);
        SCOPED_TRACE(testing::Message() << "second " << second);
        EXPECT_EQ(statuses(), step.expected);
    }
    // Fifteen seconds have passed against a delay of 5, and the remainder stays at 0 instead of
    // going negative.
    EXPECT_EQ(sheet->rows()[1].remainDelaySeconds(), 0);
}

TEST_F(JVSceneRunSheetTest, AReportMarksDoneOnlyTheRowsWhosePointsItCarriesWithTheirValues)
{
    // Both points start away from the wanted values, so none of the three rows is done at the
    // start.
    devices["lamp"] = online(Value::dict({ { "1", false }, { "2", 10 } }));
    auto both = action("dpIssue", "lamp", Value::dict({ { "1", true }, { "2", 80 } }));
    start({ lampOn(), both, action("dpIssue", "lamp", Value::dict({ { "2", 80 } })) });
    sheet->cloudAnswered(std::nullopt);
    struct Step {
        const char* what;
        Value report;
        std::vector<RowStatus> expected;
    } steps[] = {
        { "empty", Value::dict(), { RowStatus::Running, RowStatus::Running, RowStatus::Running } },
        { "another point", Value::dict({ { "3", 1 } }), { RowStatus::Running, RowStatus::Running, RowStatus::Running } },
        { "the wrong value", Value::dict({ { "1", false } }), { RowStatus::Running, RowStatus::Running, RowStatus::Running } },
        { "half of the second action", Value::dict({ { "1", true } }), { RowStatus::Done, RowStatus::Running, RowStatus::Running } },
        // 80.0 is the action's 80.
        { "the rest", Value::dict({ { "2", 80.0 } }), { RowStatus::Done, RowStatus::Done, RowStatus::Done } },
    };
    // All reports go to one sheet, so the order of the steps matters. The middle row needs both
    // points: {"1": true} alone leaves it Running, and the later {"2": 80.0} completes it, which
    // shows that the confirmed points are kept between reports.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        sheet->report("lamp", step.report);
        EXPECT_EQ(statuses(), step.expected);
    }
    // A report from a device no row names is ignored, even when its points and values would fit a
    // lamp row.
    sheet->report("stranger", Value::dict({ { "1", true } }));
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done, RowStatus::Done, RowStatus::Done }));
}

// Every report the card hears is written to the debug log, under the scene
// module, heard or not.
TEST_F(JVSceneRunSheetTest, EachReportIsLoggedWithItsPointsAndItsDevice)
{
    // The capture has to exist before the first report, or that line would be missed.
    testsupport::LogLinesCapture capture;
    devices["lamp"] = online();
    start({ lampOn() });
    sheet->report("lamp", Value::dict({ { "1", true } }));
    sheet->report("stranger", Value::dict());
    std::vector<Value> lines;
    // Other modules may log during the run, so only the scene module's lines are counted.
    for (const auto& entry : capture.entries())
        if (entry["module"].stringValue() == "JVSmartSceneModule")
            lines.push_back(entry);
    // This must be an ASSERT: the checks below index into lines and would read past its end if one
    // were missing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["message"].stringValue(), R"(dps : {"1":true}, actions : lamp)");
    EXPECT_EQ(lines[0]["level"].intValue(), 0);
    EXPECT_EQ(lines[1]["message"].stringValue(), "dps : {}, actions : stranger");
}

TEST_F(JVSceneRunSheetTest, AReportDuringADelayIsNotAnAnswerAndALateOneStillCounts)
{
    devices["lamp"] = online();
    start({ delay(0, 3), lampOn() });
    sheet->cloudAnswered(std::nullopt);
    // The report reaches only the sheet, and the device's state in the map still has point 1 at
    // false. So when the delay ends, the start check finds nothing done and the row begins to wait
    // for an answer.
    sheet->report("lamp", Value::dict({ { "1", true } }));
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Waiting }));
    // Thirteen seconds are the delay of 3 and the ten seconds of waiting. NoResponse is not final,
    // since the same report sent afterwards still turns the row to Done.
    clock->advance(13);
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::NoResponse }));
    sheet->report("lamp", Value::dict({ { "1", true } }));
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done }));
}

// The device's state is read when the row starts, and that alone can settle it with no report. Of
// these cases only the one with a write-only point the action does not touch is left Running, and
// it ends as NoResponse after ten seconds.
TEST_F(JVSceneRunSheetTest, StartStateDecidesOfflineAndAlreadyDone)
{
    struct Case {
        const char* what;
        std::optional<JVSceneRunSheet::DeviceState> device;
        RowStatus atStart;
        RowStatus afterTen;
    };
    JVSceneRunSheet::DeviceState offline = online();
    offline.online = false;
    JVSceneRunSheet::DeviceState already = online(Value::dict({ { "1", true } }));
    JVSceneRunSheet::DeviceState noReports = online();
    noReports.capability = JVSceneRunSheet::kNoReportCapability;
    JVSceneRunSheet::DeviceState writeOnly = online();
    writeOnly.writeOnlyPoints = { "1" };
    JVSceneRunSheet::DeviceState otherWriteOnly = online();
    otherWriteOnly.writeOnlyPoints = { "9" };
    Case cases[] = {
        { "offline", offline, RowStatus::Offline, RowStatus::Offline },
        { "already at the value", already, RowStatus::Done, RowStatus::Done },
        { "never reports", noReports, RowStatus::Done, RowStatus::Done },
        { "its point is write-only", writeOnly, RowStatus::Done, RowStatus::Done },
        // Another point's mode says nothing about this one.
        { "another point is write-only", otherWriteOnly, RowStatus::Running, RowStatus::NoResponse },
        // A device that left the home is as good as offline.
        { "no longer in the home", std::nullopt, RowStatus::Offline, RowStatus::Offline },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the map first makes the nullopt case a device that is truly missing, not the
        // one left by the case before.
        devices.clear();
        if (c.device)
            devices["lamp"] = *c.device;
        start({ lampOn() });
        sheet->cloudAnswered(std::nullopt);
        EXPECT_EQ(statuses(), (std::vector<RowStatus> { c.atStart }));
        clock->advance(10);
        EXPECT_EQ(statuses(), (std::vector<RowStatus> { c.afterTen }));
        sheet->stop();
    }
}

// Rules and messages have no device to report, so the cloud's answer decides them. Acceptance
// finishes the started rows and leaves a waiting one until its delay has passed, while a refusal
// fails them all at once, even the one still waiting.
TEST_F(JVSceneRunSheetTest, RowsWithoutADeviceFollowTheCloudsAnswer)
{
    struct Case {
        const char* what;
        std::optional<NSError> answer;
        // At 12 seconds the first two rows are past the ten at which a device row would be given
        // up, yet they must still be Running. At 0 or 1 second the third row, delayed by 4, is
        // still Waiting.
        double answerAt;
        std::vector<RowStatus> beforeAnswer, afterAnswer, atEnd;
    } cases[] = {
        { "started at once", std::nullopt, 0, { RowStatus::Running, RowStatus::Running, RowStatus::Waiting },
            { RowStatus::Done, RowStatus::Done, RowStatus::Waiting }, { RowStatus::Done, RowStatus::Done, RowStatus::Done } },
        // A slow answer never shows "no response" first.
        { "started late", std::nullopt, 12, { RowStatus::Running, RowStatus::Running, RowStatus::Running },
            { RowStatus::Done, RowStatus::Done, RowStatus::Done }, { RowStatus::Done, RowStatus::Done, RowStatus::Done } },
        { "refused", NSError("cloud", 1, "PERMISSION_DENIED"), 1, { RowStatus::Running, RowStatus::Running, RowStatus::Waiting },
            { RowStatus::NoResponse, RowStatus::NoResponse, RowStatus::NoResponse },
            { RowStatus::NoResponse, RowStatus::NoResponse, RowStatus::NoResponse } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({ action("ruleTrigger", "rule-2"), action("smsSend"), delay(0, 4), action("ruleEnable", "rule-3") });
        clock->advance(c.answerAt);
        EXPECT_EQ(statuses(), c.beforeAnswer);
        sheet->cloudAnswered(c.answer);
        EXPECT_EQ(statuses(), c.afterAnswer);
        EXPECT_EQ(sheet->cloudError().has_value(), c.answer.has_value());
        // Twenty seconds go well past the delay of 4 and any ten-second wait, so a refused row
        // that came back to life at its start second would show here.
        clock->advance(20);
        EXPECT_EQ(statuses(), c.atEnd);
        sheet->stop();
    }
}

TEST_F(JVSceneRunSheetTest, AGroupsRowFollowsItsMembersReportsNotTheSend)
{
    // Each case gets a new action, so no record is shared between runs.
    auto groupOn = [] { return action("deviceGroupDpIssue", "group-1", Value::dict({ { "1", true } })); };
    struct Case {
        const char* what;
        std::vector<std::string> reporting;
        bool memberBOnline;
        bool sendFails;
        RowStatus afterAnswer, afterTen;
    } cases[] = {
        { "both members report", { "lamp-a", "lamp-b" }, true, false, RowStatus::Running, RowStatus::Done },
        { "one member is silent", { "lamp-a" }, true, false, RowStatus::Running, RowStatus::NoResponse },
        { "the send failed", {}, true, true, RowStatus::NoResponse, RowStatus::NoResponse },
        { "an offline member never reports", { "lamp-a" }, false, false, RowStatus::Running, RowStatus::NoResponse },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        devices = { { "lamp-a", online() }, { "lamp-b", online() } };
        // One offline member does not make the row Offline at the start. It stays Running because
        // the other member can answer, and then ends as NoResponse since the group is never
        // complete.
        devices["lamp-b"].online = c.memberBOnline;
        groups["group-1"] = { "lamp-a", "lamp-b" };
        start({ groupOn() });
        // Sent, or accepted by the cloud: nothing is done yet.
        sheet->cloudAnswered(std::nullopt);
        // The failure is reported under the group's id, the entity of the action, whereas the
        // reports below come under the members' ids.
        if (c.sendFails)
            sheet->sendFailed("group-1");
        EXPECT_EQ(statuses(), (std::vector<RowStatus> { c.afterAnswer }));
        // The reports arrive at second 2, inside the ten-second wait. The next advance ends at
        // second 12, past it, so a Done seen there has also outlived the moment of judging.
        clock->advance(2);
        for (const auto& id : c.reporting)
            sheet->report(id, Value::dict({ { "1", true } }));
        clock->advance(10);
        EXPECT_EQ(statuses(), (std::vector<RowStatus> { c.afterTen }));
        sheet->stop();
    }
    // Every member gone: the row says so at once.
    devices.clear();
    // The group still lists both members, but neither is found among the devices. There is no
    // cloud answer here or in the next run, so the start state alone decides.
    start({ groupOn() });
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Offline }));
    // Members that already hold the value are done at once.
    devices = { { "lamp-a", online(Value::dict({ { "1", true } })) }, { "lamp-b", online(Value::dict({ { "1", true } })) } };
    start({ groupOn() });
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done }));
}

// Only the rows of the named device fail. The plug stays Running and is finished by its own
// report, and the cloud's earlier acceptance does not shield the lamp.
TEST_F(JVSceneRunSheetTest, AFailedSendFailsItsDevicesRow)
{
    devices["lamp"] = online();
    devices["plug"] = online();
    start({ lampOn(), lampOn("plug") });
    sheet->cloudAnswered(std::nullopt);
    sheet->sendFailed("lamp");
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::NoResponse, RowStatus::Running }));
    sheet->report("plug", Value::dict({ { "1", true } }));
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::NoResponse, RowStatus::Done }));
}

// A mesh node never reports what the cloud ran: once the run is known to
// have reached it, its rows are done now or when their delay has passed,
// with no report; another device's row still waits for its own.
TEST_F(JVSceneRunSheetTest, ADeviceThatNeverReportsCountsAsSetOnceTheRunReachedIt)
{
    // The node's point stays at false and no report ever comes, so only assumeSet can make its
    // rows Done. The call also holds for the row that starts 5 seconds later, while the plug,
    // starting at that same second, is given up at 15.
    devices["node"] = online();
    devices["plug"] = online();
    start({ lampOn("node"), delay(0, 5), lampOn("node"), lampOn("plug") });
    sheet->cloudAnswered(std::nullopt);
    sheet->assumeSet("node");
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done, RowStatus::Waiting, RowStatus::Waiting }));
    clock->advance(5);
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done, RowStatus::Done, RowStatus::Running }));
    clock->advance(10);
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::Done, RowStatus::Done, RowStatus::NoResponse }));
    // A new run forgets it.
    start({ lampOn("node") });
    // The cloud has not answered this run at all, yet the device's row is still given up after ten
    // seconds.
    clock->advance(10);
    EXPECT_EQ(statuses(), (std::vector<RowStatus> { RowStatus::NoResponse }));
}

TEST_F(JVSceneRunSheetTest, TheSheetNeverWritesIntoTheScenesRecordsAndStopsItsClock)
{
    devices["lamp"] = online();
    auto original = lampOn();
    start({ original });
    sheet->report("lamp", Value::dict({ { "1", true } }));
    EXPECT_EQ(sheet->rows()[0].status, RowStatus::Done);
    // The sheet keeps progress in its own rows, so the scene's action can be used for another run
    // without a leftover status.
    EXPECT_EQ(original->status, 0);
    // The only row is already Done, but the clock still runs: finishing the rows does not end the
    // ticking at once, so the owner has to call stop. The device ids can still be read afterwards.
    EXPECT_TRUE(sheet->ticking());
    sheet->stop();
    EXPECT_FALSE(sheet->ticking());
    EXPECT_EQ(sheet->devIds(), (std::vector<std::string> { "lamp" }));
}

// Do-not-disturb periods: the models, the calls against the local cloud,
// and that an alarm inside a period or with its kind switched off is
// listed but not pushed.

#include "features/messages/dnd/JVDNDService.h"
#include "tests/features/messages/MessagesCloudFixture.h"
#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudDndCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudSceneRules.h"

TEST(JVDNDTimerModel, EndsOnTheNextDayOnlyWhenTheEndIsEarlier)
{
    struct Case {
        const char* start;
        const char* end;
        bool nextDay;
    } cases[] = {
        { "23:00", "07:00", true }, { "07:00", "23:00", false }, { "07:00", "07:00", false },
        { "07:30", "07:29", true }, { "07:30", "07:31", false }, { "00:00", "23:59", false },
        { "7:30", "07:00", false }, { "25:00", "07:00", false },
    };
    // The end falls on the next day only when both times can be read and the end is earlier: 07:30
    // to 07:29 crosses midnight, equal times do not. 7:30 and 25:00 are not accepted as times, so
    // the answer is false although 07:00 would be earlier.
    for (const auto& c : cases) {
        JVDNDTimerModel period;
        period.startTime = c.start;
        period.endTime = c.end;
        EXPECT_EQ(period.endAtNextDay(), c.nextDay) << c.start << " to " << c.end;
    }
}

TEST(JVDNDTimerModel, ReadsTheListWithDevicesAsJSONText)
{
    auto list = JVDNDTimerModel::listFromJSON(Value::array({
        Value::dict({ { "id", 7 }, { "startTime", "22:00" }, { "endTime", "06:30" }, { "devIds", "[\"a\",\"b\"]" },
            { "loops", "0111110" }, { "timezoneId", "Europe/Berlin" } }),
        Value::dict({ { "id", 9 }, { "devIds", "not json" } }),
        Value("junk"),
        Value::dict({ { "id", 11 }, { "devIds", Value::array({ Value("c") }) } }),
    }));
    // Four entries go in and three come out: the bare text is no dictionary and is skipped. The
    // entry with unreadable devIds is kept without devices, so one bad field does not cost the
    // period.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].timerId, 7);
    EXPECT_EQ(list[0].devIds, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(list[0].loops, "0111110");
    EXPECT_EQ(list[0].timezoneId, "Europe/Berlin");
    EXPECT_TRUE(list[1].devIds.empty());
    // devIds is taken as a real array as well as JSON inside a text.
    EXPECT_EQ(list[2].devIds, (std::vector<std::string> { "c" }));
    EXPECT_TRUE(JVDNDTimerModel::listFromJSON(Value::array()).empty());
}

TEST(CloudDndCalls, APeriodCoversItsDaysFromStartToEndAcrossMidnightAndTheWeek)
{
    // Minutes since Sunday 00:00, with Sunday as day 0: Monday 23:00 is 1440 + 1380 = 2820.
    auto minute = [](int day, int hour, int min) { return day * 1440 + hour * 60 + min; };
    // The seven digits run from Sunday to Saturday and name the day on which the period starts.
    // This one starts on Monday at minute 2820 and runs to Tuesday 07:00, minute 3300, which is
    // itself outside.
    CloudDndCalls::Period nightsOnMonday { 1, "23:00", "07:00", { "d" }, "0100000" };
    // Starts on the last day of the week and ends on the first: Saturday 22:00 is minute 9960 and
    // Sunday 01:00 is minute 60, so the check has to wrap around the week's 10080 minutes.
    CloudDndCalls::Period saturdayNight { 2, "22:00", "02:00", { "d" }, "0000001" };
    // Equal times cover a full day, from Sunday 08:00 at minute 480 towards Monday 08:00 at 1920;
    // minute 1919 is still inside.
    CloudDndCalls::Period allDaySunday { 3, "08:00", "08:00", { "d" }, "1000000" };
    struct Case {
        const char* name;
        const CloudDndCalls::Period& period;
        int at;
        bool covered;
    } cases[] = {
        { "Monday 23:00", nightsOnMonday, minute(1, 23, 0), true },
        { "Tuesday 06:59", nightsOnMonday, minute(2, 6, 59), true },
        { "Tuesday 07:00", nightsOnMonday, minute(2, 7, 0), false },
        { "Monday 06:00 (Sunday is off)", nightsOnMonday, minute(1, 6, 0), false },
        { "Tuesday 23:30 (Tuesday is off)", nightsOnMonday, minute(2, 23, 30), false },
        { "Sunday 01:00 after Saturday", saturdayNight, minute(0, 1, 0), true },
        { "Saturday 21:59", saturdayNight, minute(6, 21, 59), false },
        { "Sunday 07:59 equal times", allDaySunday, minute(0, 7, 59), false },
        { "Sunday 08:00 equal times", allDaySunday, minute(0, 8, 0), true },
        { "Monday 07:59 equal times", allDaySunday, minute(1, 7, 59), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudDndCalls::covers(c.period, c.at), c.covered) << c.name;
}

// Adds nothing to the messages fixture; it gives these tests a suite name of their own.
class DNDCloud : public MessagesCloudFixture { };

TEST_F(DNDCloud, PeriodsAreAddedListedUpdatedAndRemovedThroughTheService)
{
    // Starts at true, so the false below can come only from the cloud's answer.
    bool open = true;
    EXPECT_FALSE(run([&](auto done, auto failed) {
        // run() hands back the error if there is one. The value is stored before done() is called,
        // because done() reports the call as finished.
        JVDNDService::getDeviceDNDSettingSuccess([&, done](bool on) { open = on; done(); }, failed);
    }));
    EXPECT_FALSE(open) << "off until switched on";
    EXPECT_FALSE(run([&](auto done, auto failed) { JVDNDService::setDeviceDNDSetting(true, done, failed); }));
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.alarm.nodisturb.setting").back().params["open"], Value(true));
    EXPECT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::getDeviceDNDSettingSuccess([&, done](bool on) { open = on; done(); }, failed);
    }));
    EXPECT_TRUE(open);

    EXPECT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "1111111", done, failed);
    }));
    auto added = cloud->receivedCalls("jarvo.m.device.alarm.nodisturb.add").back().params;
    // Start, end, devices and days, and nothing else; the device ids go out as an array.
    EXPECT_EQ(added.count(), 4u);
    EXPECT_TRUE(added["devIds"].isArray());

    std::vector<JVDNDTimerModel> periods;
    // Fetches the list anew and replaces periods, so the checks after it see what the cloud holds.
    auto list = [&] {
        EXPECT_FALSE(run([&](auto done, auto failed) {
            JVDNDService::getDNDListSuccess([&, done](std::vector<JVDNDTimerModel> p) { periods = p; done(); }, failed);
        }));
    };
    list();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].devIds, (std::vector<std::string> { "dev-door" }));
    EXPECT_TRUE(periods[0].endAtNextDay());

    EXPECT_FALSE(run([&](auto done, auto failed) {
        // The id picks the period and the other four values are sent along with it, hence five
        // parameters. The list still has one entry afterwards: an update does not add a second
        // period.
        JVDNDService::modifyDNDWithTimerId(periods[0].timerId, "08:00", "09:00", { "dev-door", "dev-window" }, "0000011",
            done, failed);
    }));
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.alarm.nodisturb.update").back().params.count(), 5u);
    list();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].startTime, "08:00");
    EXPECT_EQ(periods[0].devIds.size(), 2u);

    std::vector<JVDNDFamilyModel> homes;
    EXPECT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::getDNDDeviceListSuccess([&, done](std::vector<JVDNDFamilyModel> h) { homes = h; done(); }, failed);
    }));
    ASSERT_EQ(homes.size(), 1u);
    // ownerId holds the id of the home here, not that of an account.
    EXPECT_EQ(homes[0].ownerId, homeId);
    EXPECT_EQ(homes[0].devices.size(), 2u);

    EXPECT_FALSE(run([&](auto done, auto failed) { JVDNDService::removeDNDWithTimerId(periods[0].timerId, done, failed); }));
    // periods is fetched again only below, so periods[0] still names the removed period at this
    // point.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.alarm.nodisturb.remove").back().params,
        Value::dict({ { "id", periods[0].timerId } }));
    list();
    EXPECT_TRUE(periods.empty());
}

TEST_F(DNDCloud, TheCloudRefusesPeriodsItCannotKeep)
{
    // Each case is wrong in one field and valid in the others, so the refusal can be put down to
    // that field: an unknown device, no day set, six digits instead of seven, an hour of 24.
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        std::vector<std::string> devIds;
        const char* loops;
    } cases[] = {
        { "a device of nobody's", "23:00", "07:00", { "dev-unknown" }, "1111111" },
        { "no day", "23:00", "07:00", { "dev-door" }, "0000000" },
        { "six days", "23:00", "07:00", { "dev-door" }, "111111" },
        { "a bad time", "24:00", "07:00", { "dev-door" }, "1111111" },
    };
    for (const auto& c : cases) {
        auto error = run([&](auto done, auto failed) {
            JVDNDService::addDNDWithStartTime(c.start, c.end, c.devIds, c.loops, done, failed);
        });
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->stringCode(), "PARAM_ERROR") << c.name;
    }
    // No period has this id, and removing it is an error rather than a silent success.
    auto missing = run([&](auto done, auto failed) { JVDNDService::removeDNDWithTimerId(404, done, failed); });
    ASSERT_TRUE(missing);
    // Nothing of the refused periods was kept.
    EXPECT_TRUE(cloud->dnd().periodsOf(kUid).empty());
}

TEST_F(DNDCloud, TheHomeOfADeviceIsFoundOnlyForTheAccountsDevices)
{
    Value answer;
    EXPECT_FALSE(run([&](auto done, auto failed) {
        // The first argument picks the lookup: true goes by devId, false by ruleId.
        JVDNDService::getHomeIdWithDev(true, Value::dict({ { "devId", "dev-door" } }),
            [&, done](const Value& r) { answer = r; done(); }, failed);
    }));
    EXPECT_EQ(answer["ownerId"].intValue(), homeId);
    EXPECT_EQ(answer["name"].stringValue(), "Flat");
    EXPECT_FALSE(answer["isSharing"].boolValue());

    // Both keys are sent in both rounds and the account has neither, so each lookup has to fail on
    // its own key.
    for (bool dev : { true, false }) {
        auto error = run([&](auto done, auto failed) {
            JVDNDService::getHomeIdWithDev(dev, Value::dict({ { "devId", "dev-elsewhere" }, { "ruleId", "r1" } }),
                [done](const Value&) { done(); }, failed);
        });
        EXPECT_TRUE(error) << (dev ? "device" : "automation");
    }
}

TEST_F(DNDCloud, TheHomeOfAnAutomationIsNamedOnlyForAHomeOfTheAccount)
{
    CloudHome other;
    other.ownerUid = "uid-stranger";
    other.name = "Stranger's flat";
    auto strangers = cloud->store().createHome(other);
    ASSERT_TRUE(strangers);
    // The two automations go straight into the store and differ in the home they belong to.
    for (auto [ruleId, home] : { std::pair { "rule-own", homeId }, { "rule-strangers", *strangers } })
        ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, ruleId,
            Value::dict({ { "id", ruleId }, { "homeId", home }, { "name", ruleId } })));
    Value answer;
    EXPECT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::getHomeIdWithDev(false, Value::dict({ { "ruleId", "rule-own" } }),
            [&, done](const Value& r) { answer = r; done(); }, failed);
    }));
    EXPECT_EQ(answer["ownerId"].intValue(), homeId);
    EXPECT_EQ(answer["name"].stringValue(), "Flat");
    // A stranger's automation gets the same message as one that does not exist, so the answer does
    // not give away that it is there.
    for (const char* rule : { "rule-strangers", "rule-missing", "" }) {
        auto error = run([&](auto done, auto failed) {
            JVDNDService::getHomeIdWithDev(false, Value::dict({ { "ruleId", rule } }), [done](const Value&) { done(); }, failed);
        });
        ASSERT_TRUE(error) << rule;
        EXPECT_EQ(error->message(), "the account has no such automation") << rule;
    }
}

TEST_F(DNDCloud, AnAlarmInAQuietPeriodOrWithAlarmsSwitchedOffIsListedButNotPushed)
{
    // The account's zone is Asia/Shanghai (UTC+8); the clock stands at
    // 2023-11-14 22:13:20 UTC, a Tuesday: 06:13 on Wednesday there.
    cloud->dnd().setOpen(kUid, true);
    // 0010000 is Tuesday. At 06:13 on Wednesday the period that began on Tuesday at 23:00 has 47
    // minutes left, so it counts although Wednesday's own digit is 0.
    EXPECT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "0010000", done, failed);
    }));

    struct Case {
        const char* name;
        const char* devId;
        bool pushed;
    } cases[] = {
        { "the door, inside Tuesday night's period", "dev-door", false },
        { "the window, not covered", "dev-window", true },
    };
    for (const auto& c : cases) {
        // The sent pushes add up over the test, so the difference is compared and not the total.
        auto before = cloud->pushes().sent().size();
        auto reached = CloudAlarms::raise(*cloud, CloudAlarm { .devId = c.devId, .title = "Opened", .eventType = "contact" });
        // The account is reported as reached in both cases, whether or not a push follows.
        EXPECT_EQ(reached, (std::vector<std::string> { kUid })) << c.name;
        EXPECT_EQ(cloud->pushes().sent().size() - before, c.pushed ? 1u : 0u) << c.name;
        // The newest message stands first in the account's list.
        EXPECT_EQ(cloud->messages().messagesOf(kUid).front()["msgSrcId"].stringValue(), c.devId) << c.name;
    }

    // The master switch off: the period no longer holds.
    cloud->dnd().setOpen(kUid, false);
    auto before = cloud->pushes().sent().size();
    CloudAlarms::raise(*cloud, CloudAlarm { .devId = "dev-door", .title = "Opened", .eventType = "contact" });
    // The period is still stored, yet the door's alarm, held back a moment ago, is now pushed.
    EXPECT_EQ(cloud->pushes().sent().size() - before, 1u);

    // Alarms switched off: listed, not pushed; notices still go.
    auto switched = call("jarvo.m.msg.notice.switch.setting", Value::dict({ { "type", 0 }, { "close", true } }));
    ASSERT_FALSE(switched.error);
    before = cloud->pushes().sent().size();
    // Counted before the alarm is raised, because holding back the push must not cost the entry in
    // the list.
    auto listed = cloud->messages().messagesOf(kUid).size();
    CloudAlarms::raise(*cloud, CloudAlarm { .devId = "dev-window", .title = "Opened", .eventType = "contact" });
    EXPECT_EQ(cloud->messages().messagesOf(kUid).size(), listed + 1);
    EXPECT_EQ(cloud->pushes().sent().size(), before);
    // A notice is of another kind than the alarms closed above, so its push goes out.
    CloudAlarms::notice(*cloud, kUid, 3, "News", "A new version");
    EXPECT_EQ(cloud->pushes().sent().size(), before + 1);
}

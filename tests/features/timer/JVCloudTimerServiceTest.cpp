// The cloud timer service against the local cloud: what each call sends,
// the timers the cloud keeps and answers, the change notice ahead of each
// success and never on failure, who may reach a target's timers, and the
// 30-timer limit.

#include <gtest/gtest.h>

#include "features/timer/service/JVCloudTimerService.h"
#include "features/timer/service/JVTimerNotifications.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudTimerCalls.h"

namespace {

class CloudTimerServiceTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
        ASSERT_TRUE(berlin);
        NSTimeZone::setDefaultTimeZone(*berlin);
        CloudHomeStore homes(cloud->store());
        auto made = homes.createGroup(Value::dict({ { "name", "Lights" }, { "productId", "lamp.p" }, { "homeId", homeId },
            { "devIds", Value::array({ kLamp, kPlug }) }, { "type", 0 } }));
        ASSERT_TRUE(made);
        groupId = *made;
        service = std::make_shared<JVCloudTimerService>();
    }

    void TearDown() override
    {
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        service.reset();
        DeviceCloudFixture::TearDown();
    }

    static JVTimer timerAt(const std::string& h, const std::string& m, const std::string& loops = "1111111")
    {
        JVTimer t;
        t.h = h;
        t.m = m;
        t.loops = loops;
        t.dps = Value::dict({ { "1", true } });
        return t;
    }

    std::vector<JVTimer> list(const std::string& bizId, bool group = false)
    {
        std::vector<JVTimer> out;
        Answer a = wait([&](auto done, auto failed) {
            auto got = [&out, done](const std::vector<JVTimer>& timers) { out = timers; done(); };
            if (group)
                service->timerGetGroupId(bizId, "", got, failed);
            else
                service->timerGetGwId(bizId, "ignored", "ignored", got, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return out;
    }

    Value lastParams(const std::string& api)
    {
        auto calls = cloud->receivedCalls(api);
        return calls.empty() ? Value() : calls.back().params;
    }

    CloudLinkageTimerCalls& kept() { return cloud->timers().linkage(); }

    std::string groupId;
    std::shared_ptr<JVCloudTimerService> service;
};

TEST_F(CloudTimerServiceTest, RequestParametersOfAddsAndChanges)
{
    struct Case {
        const char* what;
        std::function<void(JVTimer&, JVCloudTimerService::Done, JVCloudTimerService::Failure)> call;
        JVTimer timer;
        const char* api;
        Value expected;
    };
    JVTimer disabled = timerAt("23", "15", "0111110");
    disabled.status = false;
    disabled.timezoneId = "Asia/Tokyo";
    JVTimer unknownZone = timerAt("8", "0");
    unknownZone.timezoneId = "Mars/Olympus";
    std::string phoneOffset = "+01:00"; // Berlin in November 2023, the fixture's clock
    Value lampInstruct = Value::dict({ { "devId", kLamp }, { "dps", Value::dict({ { "1", true } }) } });
    Value groupInstruct = Value::dict({ { "groupId", groupId }, { "dps", Value::dict({ { "1", true } }) } });
    std::vector<Case> cases = {
        { "a device timer: padded time, enabled, no zone of its own",
            [&](JVTimer& t, auto d, auto f) { service->timerAddGwId(kLamp, kLamp, t, false, std::nullopt, d, f); },
            timerAt("7", "5"), "jarvo.m.timer.add",
            Value::dict({ { "time", "07:05" }, { "loops", "1111111" }, { "status", "1" }, { "bizId", kLamp },
                { "actionType", "device" }, { "instruct", lampInstruct }, { "timeZone", phoneOffset },
                { "timezoneId", Value::null() }, { "isAppPush", false }, { "aliasName", "" }, { "options", "" },
                { "bizType", 0 } }) },
        { "a group timer names the group twice",
            [&](JVTimer& t, auto d, auto f) { service->timerAddGroupId(groupId, t, true, std::string("Evening"), d, f); },
            timerAt("19", "30"), "jarvo.m.timer.add",
            Value::dict({ { "time", "19:30" }, { "loops", "1111111" }, { "status", "1" }, { "bizId", groupId },
                { "actionType", "device_group" }, { "instruct", groupInstruct }, { "timeZone", phoneOffset },
                { "timezoneId", Value::null() }, { "isAppPush", true }, { "aliasName", "Evening" }, { "options", "" },
                { "bizType", 1 } }) },
        { "a change keeps the timer's state and sends its id",
            [&](JVTimer& t, auto d, auto f) { service->timerUpdateGwId(kLamp, kLamp, 4711, t, false, std::nullopt, d, f); },
            disabled, "jarvo.m.timer.update",
            Value::dict({ { "id", "4711" }, { "time", "23:15" }, { "loops", "0111110" }, { "status", "0" },
                { "bizId", kLamp }, { "actionType", "device" }, { "instruct", lampInstruct }, { "timeZone", "+09:00" },
                { "timezoneId", "Asia/Tokyo" }, { "isAppPush", false }, { "aliasName", "" }, { "options", "" },
                { "bizType", 0 } }) },
        { "a zone that names nothing sends no offset",
            [&](JVTimer& t, auto d, auto f) { service->timerAddGwId(kLamp, kLamp, t, false, std::nullopt, d, f); },
            unknownZone, "jarvo.m.timer.add",
            Value::dict({ { "time", "08:00" }, { "loops", "1111111" }, { "status", "1" }, { "bizId", kLamp },
                { "actionType", "device" }, { "instruct", lampInstruct }, { "timeZone", Value::null() },
                { "timezoneId", "Mars/Olympus" }, { "isAppPush", false }, { "aliasName", "" }, { "options", "" },
                { "bizType", 0 } }) },
    };
    for (auto& c : cases) {
        JVTimer timer = c.timer;
        wait([&](auto done, auto failed) { c.call(timer, done, failed); });
        EXPECT_EQ(lastParams(c.api), c.expected) << c.what;
    }
}

TEST_F(CloudTimerServiceTest, AddListChangeSwitchAndDeleteEachAnnounced)
{
    devicekit::NotificationRecorder notices({ KNotificationLinkageTimeUpdate });
    std::size_t seenAtSuccess = 0;
    JVTimer t = timerAt("7", "5", "0111110");
    Answer added = wait([&](auto done, auto failed) {
        service->timerAddGwId(kLamp, kLamp, t, true, std::string("Wake"), [&, done] {
            seenAtSuccess = notices.count(KNotificationLinkageTimeUpdate);
            done();
        }, failed);
    });
    ASSERT_EQ(added.successes, 1) << (added.error ? added.error->message() : "");
    EXPECT_EQ(seenAtSuccess, 1u) << "the notice goes out ahead of the success block";
    EXPECT_TRUE(added.onMain);
    EXPECT_EQ(t.h, "07") << "the padded hour is written back";
    EXPECT_TRUE(t.status);

    auto timers = list(kLamp);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].time, "07:05");
    EXPECT_EQ(timers[0].loops, "0111110");
    EXPECT_TRUE(timers[0].status);
    EXPECT_TRUE(timers[0].isAppPush);
    EXPECT_EQ(timers[0].aliasName, "Wake");
    EXPECT_EQ(timers[0].dps, Value::dict({ { "1", true } }));
    std::int64_t id = timers[0].timerId;

    JVTimer changed = timers[0];
    changed.h = "9";
    changed.status = false;
    changed.setDp("1", Value(false));
    ASSERT_EQ(wait([&](auto d, auto f) { service->timerUpdateGwId(kLamp, kLamp, id, changed, false, std::nullopt, d, f); }).successes, 1);
    timers = list(kLamp);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].time, "09:05");
    EXPECT_FALSE(timers[0].status) << "a change keeps a disabled timer disabled";
    EXPECT_EQ(timers[0].dps, Value::dict({ { "1", false } }));

    ASSERT_EQ(wait([&](auto d, auto f) { service->timerStatus(id, true, d, f); }).successes, 1);
    EXPECT_TRUE(list(kLamp)[0].status);
    ASSERT_EQ(wait([&](auto d, auto f) { service->timerRemove(id, d, f); }).successes, 1);
    EXPECT_TRUE(list(kLamp).empty());
    EXPECT_EQ(notices.count(KNotificationLinkageTimeUpdate), 4u) << "add, change, switch, delete";

    // Failures announce nothing and end in the failure block alone.
    Answer gone = wait([&](auto d, auto f) { service->timerRemove(id, d, f); });
    EXPECT_EQ(gone.failures, 1);
    EXPECT_EQ(gone.successes, 0);
    EXPECT_EQ(notices.count(KNotificationLinkageTimeUpdate), 4u);
    EXPECT_EQ(wait([&](auto d, auto f) { service->timerStatus(id, false, d, f); }).failures, 1);
    EXPECT_EQ(notices.count(KNotificationLinkageTimeUpdate), 4u);
}

TEST_F(CloudTimerServiceTest, AOneOffTimerIsDatedAndShownInThePhonesZone)
{
    // The fixture's clock: 2023-11-14 22:13 GMT. A Tokyo timer at 09:00 once
    // runs on the 15th at 00:00 GMT, which a Berlin phone shows as 01:00.
    JVTimer t = timerAt("9", "0", "0000000");
    t.timezoneId = "Asia/Tokyo";
    ASSERT_EQ(wait([&](auto d, auto f) { service->timerAddGwId(kLamp, kLamp, t, false, std::nullopt, d, f); }).successes, 1);
    auto stored = kept().timersOf(kLamp, "device");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["date"], Value("20231115"));
    auto timers = list(kLamp);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].time, "01:00");
}

TEST_F(CloudTimerServiceTest, GroupTimersAreTheGroupsOwn)
{
    JVTimer t = timerAt("6", "45");
    ASSERT_EQ(wait([&](auto d, auto f) { service->timerAddGroupId(groupId, t, false, std::nullopt, d, f); }).successes, 1);
    EXPECT_EQ(list(groupId, true).size(), 1u);
    EXPECT_TRUE(list(kLamp).empty()) << "a group's timer is not its devices'";
}

TEST_F(CloudTimerServiceTest, OnlyThoseWhoControlTheTargetReachItsTimers)
{
    JVTimer first = timerAt("7", "0");
    ASSERT_EQ(wait([&](auto d, auto f) { service->timerAddGwId(kLamp, kLamp, first, false, std::nullopt, d, f); }).successes, 1);
    std::int64_t id = list(kLamp)[0].timerId;

    CloudHomeStore homes(cloud->store());
    auto custom = signIn("custom-uid");
    ASSERT_TRUE(homes.putMember(homeId, "custom-uid", CloudHomeStore::Role::None));
    auto stranger = signIn("stranger-uid");

    struct Who {
        const char* name;
        std::function<void()> become;
        bool allowed;
    };
    const Who people[] = {
        { "owner", [&] { signInAs(owner, "owner-uid"); }, true },
        { "member", [&] { signInAs(member, "member-uid"); }, true },
        { "custom member without the lamp's room", [&] { signInAs(custom, "custom-uid"); }, false },
        { "stranger", [&] { signInAs(stranger, "stranger-uid"); }, false },
    };
    for (const auto& who : people) {
        who.become();
        std::size_t before = kept().timersOf(kLamp, "device").size();
        JVTimer t = timerAt("8", "0");
        Answer add = wait([&](auto d, auto f) { service->timerAddGwId(kLamp, kLamp, t, false, std::nullopt, d, f); });
        Answer get = wait([&](auto d, auto f) {
            service->timerGetGwId(kLamp, kLamp, "", [d](const std::vector<JVTimer>&) { d(); }, f);
        });
        Answer groupGet = wait([&](auto d, auto f) {
            service->timerGetGroupId(groupId, "", [d](const std::vector<JVTimer>&) { d(); }, f);
        });
        Answer toggle = wait([&](auto d, auto f) { service->timerStatus(id, true, d, f); });
        EXPECT_EQ(add.successes, who.allowed ? 1 : 0) << who.name;
        EXPECT_EQ(get.successes, who.allowed ? 1 : 0) << who.name;
        EXPECT_EQ(groupGet.successes, who.allowed ? 1 : 0) << who.name;
        EXPECT_EQ(toggle.successes, who.allowed ? 1 : 0) << who.name;
        EXPECT_EQ(kept().timersOf(kLamp, "device").size(), before + (who.allowed ? 1 : 0)) << who.name;
        if (!who.allowed) {
            Answer remove = wait([&](auto d, auto f) { service->timerRemove(id, d, f); });
            EXPECT_EQ(remove.failures, 1) << who.name;
            EXPECT_EQ(kept().timersOf(kLamp, "device").size(), before) << who.name;
        }
    }
}

TEST_F(CloudTimerServiceTest, ATargetHoldsThirtyTimers)
{
    for (int i = 0; i < 30; ++i) {
        JVTimer t = timerAt(std::to_string(i % 24), "10");
        ASSERT_EQ(wait([&](auto d, auto f) { service->timerAddGwId(kLamp, kLamp, t, false, std::nullopt, d, f); }).successes, 1) << i;
    }
    JVTimer extra = timerAt("5", "5");
    Answer refused = wait([&](auto d, auto f) { service->timerAddGwId(kLamp, kLamp, extra, false, std::nullopt, d, f); });
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(list(kLamp).size(), 30u);
    // Another target is not counted with it.
    JVTimer plug = timerAt("5", "5");
    EXPECT_EQ(wait([&](auto d, auto f) { service->timerAddGwId(kPlug, kPlug, plug, false, std::nullopt, d, f); }).successes, 1);
}

TEST_F(CloudTimerServiceTest, PushSupportAndTimeZones)
{
    struct Case {
        std::optional<std::string> devId;
        bool answered;
        bool supported;
    };
    const Case cases[] = { { std::nullopt, true, false }, { std::string(kLamp), true, true },
        { std::string("no-such-device"), false, false } };
    for (const auto& c : cases) {
        std::optional<bool> got;
        Answer a = wait([&](auto d, auto f) { service->showPushWithDevId(c.devId, [&, d](bool on) { got = on; d(); }, f); });
        EXPECT_EQ(a.successes, c.answered ? 1 : 0) << c.devId.value_or("none");
        EXPECT_EQ(got, c.answered ? std::optional<bool>(c.supported) : std::nullopt) << c.devId.value_or("none");
        EXPECT_EQ(lastParams("jarvo.m.timer.support.notice")["devId"], Value(c.devId.value_or(""))) << "an absent id travels as the empty text";
    }

    ASSERT_EQ(wait([&](auto d, auto f) { service->timerUpdateDevId(kLamp, "Asia/Tokyo", d, f); }).successes, 1);
    EXPECT_EQ(device(kLamp)->deviceModel()->timezoneId(), "Asia/Tokyo");
    EXPECT_EQ(wait([&](auto d, auto f) { service->timerUpdateDevId("no-such-device", "UTC", d, f); }).failures, 1);
    EXPECT_EQ(wait([&](auto d, auto f) { service->updateTimeZone("Europe/Berlin", d, f); }).successes, 1);
}

} // namespace

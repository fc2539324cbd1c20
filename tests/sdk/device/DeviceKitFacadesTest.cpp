// The timer, message centre, feedback and firmware facades against the
// local cloud: what each call sends, what its answer decodes to, that it
// ends in one block, and the cloud's refusals.

#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/device/Feedback/JarvoSmartFeedback.h"
#include "sdk/device/Firmware/JVFirmwareService.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "sdk/device/Timer/JarvoSmartTimer.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudFeedbackCalls.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimerCalls.h"

namespace {

// Checks facade calls by running them against the local cloud and comparing three things: the
// answer the app gets, the parameters the cloud received, and the state the cloud holds
// afterwards. The fixture signs in uid-1 with one home and the device dev1, and puts the device
// "foreign" into a home of uid-2, so that refusals can be provoked. Tests start a call through
// run, which waits for its answer, and then read the request back with lastParams. That order
// matters, because the last request is known only once the call has ended.
class FacadesTest : public ApiCloudFixture {
protected:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    // Success and failure both add to calls, so ok() is false for no answer, for a failure and
    // also for two successes.
    struct Road {
        int calls { 0 };
        std::optional<NSError> error;
        bool ok() const { return calls == 1 && !error; }
    };

    void SetUp() override
    {
        // The base comes first: the cloud and signIn used below are its members.
        ApiCloudFixture::SetUp();
        devicekit::resetKit();
        signIn("uid-1");
        // A failed createHome becomes 0, which the next assertion stops, so no test runs with a
        // device in home 0.
        homeId = cloud->store().createHome(CloudHome { 0, "uid-1", "Home", "", 0, 0 }).value_or(0);
        ASSERT_GT(homeId, 0);
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev1", homeId, "Lamp", "p1", "k1", true, Value::dict() }));
        std::int64_t otherHome = cloud->store().createHome(CloudHome { 0, "uid-2", "Other", "", 0, 0 }).value_or(0);
        // A device that does exist in the cloud, so a refusal about it cannot be put down to an
        // unknown id.
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "foreign", otherHome, "Not mine", "p1", "k2", true, Value::dict() }));
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the kit's state is dropped while the cloud is still there.
        devicekit::resetKit();
        ApiCloudFixture::TearDown();
    }

    // Runs a call that ends in Done or Failure.
    Road run(const std::function<void(Done, Failure)>& start)
    {
        // Shared with both blocks, because an answer may arrive after the wait below timed out and
        // run returned. A local would be gone by then.
        auto road = std::make_shared<Road>();
        start([road] { road->calls++; }, [road](const NSError& e) { road->calls++; road->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return road->calls > 0; }, 20.0));
        // One more round of the run loop after the first answer, so that a wrongly repeated answer
        // is counted before the check for exactly one.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(road->calls, 1);
        return *road;
    }

    // The parameters of the newest call to `api`. With no such call the test is marked failed and
    // a null Value comes back, so back() is not called on an empty list and the caller's
    // comparisons still run.
    Value lastParams(const std::string& api)
    {
        auto calls = cloud->receivedCalls(api);
        EXPECT_FALSE(calls.empty()) << api;
        return calls.empty() ? Value() : calls.back().params;
    }

    std::int64_t homeId { 0 };
};

// Timers ---------------------------------------------------------------

TEST_F(FacadesTest, TimersAddListSwitchChangeAndRemove)
{
    JarvoSmartTimer timers;
    // Recorders have to exist before the calls whose notifications they count; one made later
    // would miss the posts.
    Recorder added(JXNotificationAddTimer), updated(JXNotificationUpdateTimer),
        categorySwitched(JXNotificationUpdateCategoryList);
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.addTimerWithTask("schedule", Value("1111100"), "dev1", Value("07:30"), Value::dict({ { "1", true } }),
            Value("Europe/Berlin"), true, Value(), d, f);
    }).ok());
    EXPECT_EQ(added.all().size(), 1u);
    Value sent = lastParams("jarvo.m.timer.group.add");
    EXPECT_EQ(sent["aliasName"], Value("")) << "a nil alias travels as the empty text";
    EXPECT_EQ(sent["options"], Value(""));
    EXPECT_EQ(sent["actionType"], Value("device"));
    EXPECT_EQ(sent["bizType"].intValue(), 0);
    // Time and dps are not sent as fields of their own but as one entry of the instruct array.
    EXPECT_EQ(sent["instruct"], Value::array({ Value::dict({ { "time", "07:30" }, { "dps", Value::dict({ { "1", true } }) } }) }));

    // A nil dps leaves only the time in the instruction.
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.addTimerWithTask("schedule", Value("0000000"), "dev1", Value("22:00"), Value(), Value("Europe/Berlin"),
            false, Value("Night"), d, f);
    }).ok());
    EXPECT_EQ(lastParams("jarvo.m.timer.group.add")["instruct"], Value::array({ Value::dict({ { "time", "22:00" } }) }));

    std::vector<JVTimerModel> list;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        // The list is stored before d() is called. run returns on d, so the other order could hand
        // back control with the list still empty. The captures by reference hold because run waits
        // for the answer.
        timers.getTimerWithTask("schedule", "dev1", [&, d](const std::vector<JVTimerModel>& t) { list = t; d(); }, f);
    }).ok());
    ASSERT_EQ(list.size(), 2u);
    // The cloud's own view of the category, to compare the decoded timers with it rather than with
    // what was sent.
    Value groups = cloud->timers().categoriesOf("uid-1", "dev1")["schedule"]["groups"];
    EXPECT_EQ(list[0].timerId, groups[0]["id"].stringValue()) << "a timer's id is its group's";
    EXPECT_EQ(list[0].time, "07:30");
    EXPECT_EQ(list[0].loops, "1111100");
    EXPECT_TRUE(list[0].isAppPush);
    EXPECT_EQ(list[1].aliasName, "Night");

    // Status 0 switches off this one timer; the category as a whole is switched further down by a
    // different call.
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.updateTimerStatusWithTask("schedule", "dev1", list[0].timerId, 0, d, f);
    }).ok());
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.updateTimerWithTask("schedule", Value("1000001"), "dev1", list[1].timerId, Value("23:15"),
            Value::dict({ { "1", false } }), Value("Europe/Berlin"), false, Value("Later"), d, f);
    }).ok());
    // One post after two calls: changing the timer's content announces it, switching its status
    // does not.
    EXPECT_EQ(updated.all().size(), 1u);
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.updateTimerTaskStatusWithTask("schedule", "dev1", 0, d, f);
    }).ok());
    // Switching a category has its own notification, apart from the one for a changed timer.
    EXPECT_EQ(categorySwitched.all().size(), 1u);

    // Keyed by category name, with the timers of that category in the cloud's group order: index 0
    // is still the 07:30 timer and index 1 the one changed to 23:15.
    std::map<std::string, std::vector<JVTimerModel>> all;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.getAllTimerWithDeviceId("dev1", [&, d](const auto& a) { all = a; d(); }, f);
    }).ok());
    ASSERT_EQ(all.count("schedule"), 1u);
    ASSERT_EQ(all["schedule"].size(), 2u);
    EXPECT_FALSE(all["schedule"][0].status);
    EXPECT_EQ(all["schedule"][1].time, "23:15");
    EXPECT_EQ(all["schedule"][1].aliasName, "Later");

    std::vector<JVTimerTaskModel> tasks;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.getTimerTaskStatusWithDeviceId("dev1", [&, d](const auto& t) { tasks = t; d(); }, f);
    }).ok());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].taskName, "schedule");
    EXPECT_EQ(tasks[0].status, 0);
    auto listed = cloud->receivedCalls("jarvo.m.timer.category.list");
    // Exactly one, although getAllTimerWithDeviceId ran before: that call does not go through the
    // category list.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].version, "1.0");
    EXPECT_EQ(listed[0].params["devId"], Value("dev1"));

    // The id read before the changes still works, since updating a timer keeps its group. Two
    // groups less this one leaves the one counted below.
    ASSERT_TRUE(run([&](Done d, Failure f) { timers.removeTimerWithTask("schedule", "dev1", list[0].timerId, d, f); }).ok());
    EXPECT_EQ(cloud->timers().categoriesOf("uid-1", "dev1")["schedule"]["groups"].count(), 1u);
    EXPECT_EQ(added.all().size(), 2u) << "switching and removing post nothing";

    // A second category, and the first switched back on: each keeps its own state.
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.addTimerWithTask("wake", Value("0000011"), "dev1", Value("09:00"), Value::dict({ { "1", true } }),
            Value("Europe/Berlin"), false, Value(), d, f);
    }).ok());
    // The schedule category was switched off above, so 1 is a real change here. Setting wake to 0
    // right after shows that the switch is kept per category.
    ASSERT_TRUE(run([&](Done d, Failure f) { timers.updateTimerTaskStatusWithTask("schedule", "dev1", 1, d, f); }).ok());
    ASSERT_TRUE(run([&](Done d, Failure f) { timers.updateTimerTaskStatusWithTask("wake", "dev1", 0, d, f); }).ok());
    ASSERT_TRUE(run([&](Done d, Failure f) {
        timers.getTimerTaskStatusWithDeviceId("dev1", [&, d](const auto& t) { tasks = t; d(); }, f);
    }).ok());
    ASSERT_EQ(tasks.size(), 2u);
    // Collected by name, so the check does not depend on the order in which the cloud lists the
    // categories.
    std::map<std::string, std::int64_t> states;
    for (const auto& task : tasks)
        states[task.taskName] = task.status;
    EXPECT_EQ(states, (std::map<std::string, std::int64_t> { { "schedule", 1 }, { "wake", 0 } }));
}

TEST_F(FacadesTest, TimerTargetKindsByWhatTheCacheHolds)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto mesh = devicekit::device("meshnode");
    // Device type 6 is what makes this record a "mesh" target in the table below.
    mesh->setDeviceType(6);
    cache->addDeviceModel(mesh, homeId);
    // The group's type decides its kind: 0 gives device_group and 1 gives mesh_group.
    for (auto [id, type] : { std::pair { "4711", 0 }, std::pair { "4712", 1 } }) {
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", "G" }, { "type", type } }));
        cache->addGroupModel(group, homeId);
    }
    // The cache works on its own queue; without the drain the lookups below could run before the
    // records are in.
    cache->drain();
    struct Case {
        const char* id;
        const char* kind;
        std::int64_t bizType;
    };
    // Whatever the cache does not know is a plain device, the empty id included. "4711abc" and
    // "4712 " begin with the number of a cached group: a parse that stopped at the first non-digit
    // would take them for groups 4711 and 4712, so the whole text has to be a number.
    for (const Case& c : { Case { "4711", "device_group", 1 }, Case { "4712", "mesh_group", 1 },
             Case { "meshnode", "mesh", 0 }, Case { "dev1", "device", 0 }, Case { "nowhere", "device", 0 },
             Case { "4711abc", "device", 0 }, Case { "4712 ", "device", 0 }, Case { "", "device", 0 } }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(JXTimerService::getDeviceTypeWithDeiceId(c.id), c.kind);
        // Takes the kind, not the id. Both group kinds map to 1, both device kinds to 0.
        EXPECT_EQ(JXTimerService::bizTypeOf(c.kind), c.bizType);
    }
    JarvoSmartTimer timers;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        // The same choice seen through a whole call: the caller passes just the id, and the
        // service adds the kind and the bizType from the cache.
        timers.addTimerWithTask("schedule", Value("0000000"), "4711", Value("08:00"), Value::dict({ { "1", true } }),
            Value("UTC"), false, Value(), d, f);
    }).ok());
    EXPECT_EQ(lastParams("jarvo.m.timer.group.add")["bizType"].intValue(), 1);
    EXPECT_EQ(lastParams("jarvo.m.timer.group.add")["actionType"], Value("device_group"));
}

TEST_F(FacadesTest, TimerDecodingKeepsTheFirstTimerOfEachGroup)
{
    // Three groups that give two timers. g1 holds two timers and keeps the one at 01:00; g2 is
    // empty and is left out, not turned into a blank timer; g3 is the plain case.
    Value groups = Value::array({
        Value::dict({ { "id", "g1" }, { "timers", Value::array({ Value::dict({ { "groupId", "inner" }, { "time", "01:00" } }),
                                                   Value::dict({ { "time", "02:00" } }) }) } }),
        Value::dict({ { "id", "g2" }, { "timers", Value::array() } }),
        Value::dict({ { "id", "g3" }, { "timers", Value::array({ Value::dict({ { "time", "03:00" } }) }) } }),
    });
    auto timers = JXTimerService::timersOfGroups(groups);
    ASSERT_EQ(timers.size(), 2u);
    // The id comes from the outer group even though the timer carries a groupId of its own,
    // "inner". Switching and removing address the group, so the inner value would not do.
    EXPECT_EQ(timers[0].timerId, "g1");
    EXPECT_EQ(timers[0].time, "01:00");
    EXPECT_EQ(timers[1].timerId, "g3");
}

TEST_F(FacadesTest, TimeZoneUpdateSetsTheCachedRecordAndForeignTargetsAreRefused)
{
    // The record has to be in the cache first: the update changes an existing record, and the
    // check below reads it back from there.
    JVHomeCacheService::sharedInstance()->addDeviceModel(devicekit::device("dev1"), homeId);
    JVHomeCacheService::sharedInstance()->drain();
    JarvoSmartTimer timers;
    ASSERT_TRUE(run([&](Done d, Failure f) { timers.updateTimerWithDeviceId("dev1", "Asia/Tokyo", d, f); }).ok());
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("dev1")->timezoneId(), "Asia/Tokyo");
    EXPECT_EQ(cloud->timers().timezoneOf("dev1"), "Asia/Tokyo");

    Recorder added(JXNotificationAddTimer);
    Road refused = run([&](Done d, Failure f) {
        timers.addTimerWithTask("schedule", Value("0000000"), "foreign", Value("08:00"), Value::dict(), Value("UTC"),
            false, Value(), d, f);
    });
    // An assertion that ends the test, since the next line reads through the optional.
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), 1501);
    EXPECT_TRUE(added.all().empty()) << "a failed call posts nothing";
    EXPECT_TRUE(run([&](Done d, Failure f) { timers.updateTimerWithDeviceId("foreign", "UTC", d, f); }).error);

    // A call in flight survives cancelRequest; the next call makes a new service.
    auto before = timers.timerService();
    auto road = std::make_shared<Road>();
    // Started without run, because cancelRequest has to come between the start of the call and its
    // answer, and run would wait for the answer first.
    timers.getTimerTaskStatusWithDeviceId("dev1", [road](const auto&) { road->calls++; },
        [road](const NSError& e) { road->calls++; road->error = e; });
    timers.cancelRequest();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return road->calls > 0; }, 20.0));
    EXPECT_TRUE(road->ok());
    // Asking for the service after the cancel gives another object than the one that carried the
    // call above.
    EXPECT_NE(timers.timerService(), before);
}

// Messages -------------------------------------------------------------

TEST_F(FacadesTest, MessagesPageFilterAndDelete)
{
    // Messages 1 to 3 have type 1, 4 and 5 have type 3; odd ones come from dev1, even ones from
    // dev2; times run from 1001 to 1005. Only 5 is unread and only 1 has attachments. The expected
    // ids below all follow from this.
    for (int i = 1; i <= 5; ++i)
        cloud->messages().addMessage("uid-1",
            Value::dict({ { "id", std::to_string(i) }, { "msgType", i <= 3 ? 1 : 3 }, { "time", 1000 + i },
                { "msgSrcId", i % 2 ? "dev1" : "dev2" }, { "msgContent", "m" + std::to_string(i) },
                { "hasNotRead", i == 5 }, { "attachPics", i == 1 ? "https://x/a/v1.jpg;https://x/a/v1.mp4" : "" } }));
    // Its time is later than the others, so it would show up first in a list, and as the maximum
    // time, if accounts were mixed.
    cloud->messages().addMessage("uid-2", Value::dict({ { "id", "99" }, { "msgType", 1 }, { "time", 5000 } }));
    JarvoSmartMessage messages;
    std::vector<JarvoSmartMessageListModel> got;
    // Runs one list call and returns the ids in the order received. The full models stay in `got`
    // until the next call, so a test can look at them after checking the ids.
    auto list = [&](const std::function<void(JarvoSmartMessage::ListSuccess, Failure)>& call) {
        got.clear();
        EXPECT_TRUE(run([&](Done d, Failure f) { call([&, d](const auto& m) { got = m; d(); }, f); }).ok());
        std::vector<std::string> ids;
        for (const auto& m : got)
            ids.push_back(m.msgId);
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(list([&](auto s, auto f) { messages.getMessageList(s, f); }), (Ids { "5", "4", "3", "2", "1" }));
    // Limit 2 and offset 1 on 5, 4, 3, 2, 1: the 5 is skipped and the next two are returned.
    EXPECT_EQ(list([&](auto s, auto f) { messages.getMessageList(2, 1, s, f); }), (Ids { "4", "3" }));
    EXPECT_EQ(list([&](auto s, auto f) { messages.getMessageListWithType(1, 10, 0, s, f); }), (Ids { "3", "2", "1" }));
    // Both filters apply together: type 1 leaves 3, 2, 1, and the source dev1 then drops 2.
    EXPECT_EQ(list([&](auto s, auto f) { messages.getMessageDetailListWithType(1, std::string("dev1"), 10, 0, s, f); }),
        (Ids { "3", "1" }));
    ASSERT_EQ(got.size(), 2u);
    // got[1] is message 1. Its two addresses share a name up to the extension, so they become one
    // attachment, a video with the jpg as its thumbnail.
    ASSERT_EQ(got[1].attachPicList.size(), 1u);
    EXPECT_TRUE(got[1].attachPicList[0].isVideo);
    EXPECT_EQ(got[1].attachPicList[0].thumbUrl, "https://x/a/v1.jpg");
    EXPECT_EQ(got[1].time, 1001);

    std::int32_t maxTime = 0;
    ASSERT_TRUE(run([&](Done d, Failure f) { messages.getMessageMaxTime([&, d](std::int32_t t) { maxTime = t; d(); }, f); }).ok());
    EXPECT_EQ(maxTime, 1005);
    Value latest;
    ASSERT_TRUE(run([&](Done d, Failure f) { messages.getLatestMessageWithSuccess([&, d](const Value& v) { latest = v; d(); }, f); }).ok());
    // Flags for unread messages, not the messages themselves: message 5, of type 3, is the one
    // unread, and notification is the one flag set.
    EXPECT_EQ(latest, Value::dict({ { "alarm", false }, { "family", false }, { "notification", true } }));

    ASSERT_TRUE(run([&](Done d, Failure f) { messages.deleteMessage(Ids { "1", "2" }, d, f); }).ok());
    EXPECT_EQ(lastParams("jarvo.m.msg.remove"), Value::dict({ { "ids", "1,2" } }));
    // Type 3 with source dev2 matches message 4 alone. With 1 and 2 removed before, 5 and 3 are
    // left.
    ASSERT_TRUE(run([&](Done d, Failure f) { messages.deleteMessageWithType(3, std::nullopt, Ids { "dev2" }, d, f); }).ok());
    EXPECT_EQ(lastParams("jarvo.m.msg.remove"), Value::dict({ { "msgType", 3 }, { "msgSrcIds", "dev2" } }))
        << "a nil id list sends no key";
    EXPECT_EQ(list([&](auto s, auto f) { messages.getMessageList(s, f); }), (Ids { "5", "3" }));
    EXPECT_EQ(cloud->messages().messagesOf("uid-2").size(), 1u) << "another account's list is untouched";
}

TEST_F(FacadesTest, MessageAttachmentsGroupVideoAndStill)
{
    struct Case {
        const char* pics;
        // In the order isVideo, url, thumbUrl.
        std::vector<std::tuple<bool, std::string, std::string>> expected;
    };
    // Addresses that differ only in extension form one attachment. With an mp4 among them it is a
    // video and the still is its thumbnail, in either order. Two stills of one name give the first
    // as url and the second as thumbnail, while different names stay apart and serve as their own
    // thumbnails. The extension is case-sensitive, so "MP4" counts as a still. Empty pieces
    // between semicolons give nothing.
    for (const Case& c : {
             Case { "a/x.jpg;a/x.mp4", { { true, "a/x.mp4", "a/x.jpg" } } },
             Case { "a/x.mp4;a/x.jpg", { { true, "a/x.mp4", "a/x.jpg" } } },
             Case { "a/x.jpg;a/y.jpg", { { false, "a/x.jpg", "a/x.jpg" }, { false, "a/y.jpg", "a/y.jpg" } } },
             Case { "a/x.jpg;a/x.png", { { false, "a/x.jpg", "a/x.png" } } },
             Case { "a/x.MP4", { { false, "a/x.MP4", "a/x.MP4" } } },
             Case { "", {} },
             Case { ";;", {} },
         }) {
        SCOPED_TRACE(c.pics);
        auto got = JarvoSmartMessageListModel::fromJSON(Value::dict({ { "attachPics", c.pics } })).attachPicList;
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].isVideo, std::get<0>(c.expected[i]));
            EXPECT_EQ(got[i].url, std::get<1>(c.expected[i]));
            EXPECT_EQ(got[i].thumbUrl, std::get<2>(c.expected[i]));
        }
    }
}

// Feedback -------------------------------------------------------------

TEST_F(FacadesTest, FeedbackSubjectsThreadsAndMessages)
{
    JarvoSmartFeedback feedback;
    std::vector<JarvoSmartFeedbackTypeListModel> types;
    ASSERT_TRUE(run([&](Done d, Failure f) { feedback.getFeedbackTypeList([&, d](const auto& t) { types = t; d(); }, f); }).ok());
    ASSERT_EQ(types.size(), 2u);
    // The cloud also holds "foreign", which must not be offered as a subject.
    ASSERT_EQ(types[1].list.size(), 1u) << "only the account's own devices";
    EXPECT_EQ(types[1].list[0].hdId, "dev1");
    EXPECT_EQ(types[1].list[0].hdType, 2u);

    clock->advance(5);
    // A nil contact and an empty one both travel as the empty text; the key is sent either way.
    // Each round adds a message, so the thread holds three after the loop.
    for (auto contact : { std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("ann@x") }) {
        ASSERT_TRUE(run([&](Done d, Failure f) {
            feedback.addFeedback(std::string("It blinks"), std::string("dev1"), 2, contact, d, f);
        }).ok());
        Value sent = lastParams("s.m.feedback.dialog.add");
        EXPECT_EQ(sent["contact"], Value(contact && !contact->empty() ? *contact : std::string()));
        EXPECT_EQ(sent["hdType"], Value(2));
        EXPECT_EQ(sent["ctime"], Value("1700000005")) << "whole seconds as text";
    }
    // Dated 1700000100, after the three messages at 1700000005, so it comes last in the thread.
    cloud->feedback().addReply("uid-1", "dev1", 2, "Try a restart", 1'700'000'100);

    std::vector<JarvoSmartFeedbackModel> thread;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        feedback.getFeedbackList(std::string("dev1"), 2, [&, d](const auto& t) { thread = t; d(); }, f);
    }).ok());
    // The limit travels as text while hdType stays a number; the comparison is exact, so either
    // changing its type would fail here.
    EXPECT_EQ(lastParams("s.m.feedback.dialog.list"),
        Value::dict({ { "limit", "100" }, { "ctime", "" }, { "hdId", "dev1" }, { "hdType", 2 } }));
    ASSERT_EQ(thread.size(), 4u);
    EXPECT_EQ(thread[0].type, 0u) << "the user's own message";
    EXPECT_EQ(thread[0].content, "It blinks");
    EXPECT_EQ(thread[3].type, 1u) << "the service team's reply";
    EXPECT_GT(thread[3].uniqueId, thread[0].uniqueId);

    std::vector<JarvoSmartFeedbackTalkListModel> talks;
    ASSERT_TRUE(run([&](Done d, Failure f) { feedback.getFeedbackTalkList([&, d](const auto& t) { talks = t; d(); }, f); }).ok());
    // The messages and the reply share one device and type, so they form a single talk. It takes
    // its title from the device's name and its content from the newest entry.
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0].title, "Lamp");
    EXPECT_EQ(talks[0].content, "Try a restart");

    Road foreign = run([&](Done d, Failure f) {
        feedback.addFeedback(std::string("hi"), std::string("foreign"), 2, std::nullopt, d, f);
    });
    EXPECT_TRUE(foreign.error) << "no thread about another account's device";
    // The request is still sent without its content and then refused. The call before it did carry
    // a content, so the key check below would fail if this one had stopped in the app.
    Road empty = run([&](Done d, Failure f) { feedback.addFeedback(std::nullopt, std::string("app"), 1, std::nullopt, d, f); });
    ASSERT_TRUE(empty.error);
    EXPECT_FALSE(lastParams("s.m.feedback.dialog.add").contains("content")) << "a nil content leaves its key out";
}

// Firmware -------------------------------------------------------------

TEST_F(FacadesTest, FirmwareInfoConfirmAndVersionReport)
{
    // Module 0 has an update waiting, 1.1.0 to 1.2.0; module 9 already runs the version offered.
    // The tests for confirming below rely on this difference.
    cloud->firmware().offerFirmware("dev1", Value::array({
        Value::dict({ { "type", 0 }, { "version", "1.2.0" }, { "currentVersion", "1.1.0" }, { "upgradeStatus", 1 } }),
        Value::dict({ { "type", 9 }, { "version", "2.0.0" }, { "currentVersion", "2.0.0" }, { "upgradeStatus", 0 } }),
    }));
    auto firmware = std::make_shared<JVFirmwareService>();
    Recorder allEvents(JarvoSmartAPMEventNotification);
    // The recorder sees whatever is posted under this notification, so the counts below look at
    // upgrade start events alone.
    auto otaEvents = [&] {
        std::vector<Value> out;
        for (const auto& e : allEvents.all())
            if (e["event"] == Value(JVFirmwareService::kOtaBeginEvent))
                out.push_back(e);
        return out;
    };

    std::vector<JarvoSmartFirmwareUpgradeModel> modules;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        firmware->checkNewFirmwareUpgradeInfo("dev1", [&, d](const auto& m) { modules = m; d(); }, f);
    }).ok());
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].json["version"], Value("1.2.0"));

    // By the record: old firmware takes version 1.0 and has no gateway part.
    auto record = devicekit::device("dev1");
    JVFirmwareService::Info device, gateway;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        firmware->checkFirmwareUpgradeInfo(*record, [&, d](const auto& dv, const auto& gw) { device = dv; gateway = gw; d(); }, f);
    }).ok());
    EXPECT_EQ(cloud->receivedCalls("s.m.upgrade.info").back().version, "1.0");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->json["type"].intValue(), 0);
    EXPECT_FALSE(gateway);

    record->setIsNewFirmware(true);
    JVHomeCacheService::sharedInstance()->addDeviceModel(record, homeId);
    JVHomeCacheService::sharedInstance()->drain();
    ASSERT_TRUE(run([&](Done d, Failure f) {
        firmware->checkFirmwareUpgradeInfo(*record, [&, d](const auto& dv, const auto& gw) { device = dv; gateway = gw; d(); }, f);
    }).ok());
    EXPECT_EQ(lastParams("s.m.upgrade.info"), Value::dict({ { "gwId", "dev1" }, { "devId", "dev1" }, { "productKey", "p1" } }));
    // The parts have changed places: module 0 was the device part for old firmware and is the
    // gateway part now, and module 9 fills the device part.
    ASSERT_TRUE(device && gateway);
    EXPECT_EQ(gateway->json["type"].intValue(), 0);
    EXPECT_EQ(device->json["type"].intValue(), 9);

    // Type 0 on a new-firmware device confirms by the gateway alone.
    ASSERT_TRUE(run([&](Done d, Failure f) { firmware->firmwareUpgradeConfirm(*record, 0, d, f); }).ok());
    auto confirm = cloud->receivedCalls("s.m.upgrade.confirm").back();
    EXPECT_EQ(confirm.version, "3.0");
    EXPECT_EQ(confirm.params, Value::dict({ { "gwId", "dev1" } }));
    EXPECT_EQ(confirm.common["bizDM"], Value("device_ota"));
    // Lets a posted event reach the recorder before the events are counted.
    NSRunLoop::runUntilIdle();
    auto seen = otaEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["event"], Value(JVFirmwareService::kOtaBeginEvent));
    EXPECT_EQ(seen[0]["eventId"], confirm.common["ctId"]) << "the event and the request share the trace id";
    // The event has its own numbering and does not repeat the request: the call went out as
    // version 3.0 for type 0, while the event says v2 and type -1.
    EXPECT_EQ(seen[0]["attributes"], Value::dict({ { "devId", "dev1" }, { "firmwareType", -1 }, { "apiVersion", "v2" } }));
    // The confirm moved the module from status 1, as offered, to 2.
    EXPECT_EQ(cloud->firmware().modulesOf("dev1")[0]["upgradeStatus"].intValue(), 2);

    // Module 9 runs its offered version already: nothing to start, yet the
    // start event went out.
    Road nothing = run([&](Done d, Failure f) { firmware->newFirmwareUpgradeConfirm("dev1", 9, d, f); });
    EXPECT_TRUE(nothing.error);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(otaEvents().size(), 2u);
    EXPECT_EQ(otaEvents()[1]["attributes"]["apiVersion"], Value("v3"));
    EXPECT_NE(otaEvents()[1]["eventId"], seen[0]["eventId"]) << "each confirm has a fresh trace id";

    // The version is the first argument and travels as softVer. The cloud takes it as the module's
    // current version, so 1.1.0 becomes 1.2.0.
    ASSERT_TRUE(run([&](Done d, Failure f) { firmware->updateDeviceVersion("1.2.0", 0, "dev1", d, f); }).ok());
    EXPECT_EQ(lastParams("jarvo.m.device.version.update"), Value::dict({ { "type", 0 }, { "devId", "dev1" }, { "softVer", "1.2.0" } }));
    EXPECT_EQ(cloud->firmware().modulesOf("dev1")[0]["currentVersion"], Value("1.2.0"));

    EXPECT_TRUE(run([&](Done d, Failure f) {
        firmware->checkNewFirmwareUpgradeInfo("foreign", [d](const auto&) { d(); }, f);
    }).error);
}

TEST_F(FacadesTest, FirmwareOfARecordWithoutIdFailsAtOnce)
{
    auto firmware = std::make_shared<JVFirmwareService>();
    JarvoSmartDeviceModel empty;
    // Counted before the call, so that the comparison at the end shows that no request left the
    // app.
    std::size_t before = cloud->receivedCount("s.m.upgrade.info");
    Road road = run([&](Done d, Failure f) {
        firmware->checkFirmwareUpgradeInfo(empty, [d](const auto&, const auto&) { d(); }, f);
    });
    ASSERT_TRUE(road.error);
    // The same code as for the cloud's refusal of a foreign timer, so the code alone does not tell
    // a local failure from a remote one.
    EXPECT_EQ(road.error->code(), 1501);
    EXPECT_EQ(cloud->receivedCount("s.m.upgrade.info"), before);
}

} // namespace

namespace {

// A device with only a main module: version 2.0 gives no device part.
// Confirming picks the call's version and ids by the record's firmware kind
// and the module type.
TEST_F(FacadesTest, FirmwareByTheRecordPicksVersionsAndIds)
{
    cloud->firmware().offerFirmware("dev1", Value::array({
        Value::dict({ { "type", 0 }, { "version", "1.2.0" }, { "currentVersion", "1.1.0" }, { "upgradeStatus", 1 } }),
    }));
    auto firmware = std::make_shared<JVFirmwareService>();
    auto record = devicekit::device("dev1");
    record->setIsNewFirmware(true);
    JVHomeCacheService::sharedInstance()->addDeviceModel(record, homeId);
    JVHomeCacheService::sharedInstance()->drain();
    JVFirmwareService::Info device, gateway;
    ASSERT_TRUE(run([&](Done d, Failure f) {
        firmware->checkFirmwareUpgradeInfo(*record, [&, d](const auto& dv, const auto& gw) { device = dv; gateway = gw; d(); }, f);
    }).ok());
    // The module offered has type 0, which for new firmware is the gateway part. The missing
    // device part is left empty and the call still succeeds.
    EXPECT_FALSE(device) << "no device module offered";
    ASSERT_TRUE(gateway);
    EXPECT_EQ(gateway->json["version"], Value("1.2.0"));

    struct Case {
        const char* what;
        bool newFirmware;
        std::int64_t type;
        const char* version;
        Value params;
    };
    // New firmware confirms with version 3.0, old with 1.0. The devId is left out in one case
    // only, new firmware with type 0, where the gwId is enough.
    const Case cases[] = {
        { "new firmware, main module", true, 0, "3.0", Value::dict({ { "gwId", "dev1" } }) },
        { "new firmware, another module", true, 1, "3.0", Value::dict({ { "gwId", "dev1" }, { "devId", "dev1" } }) },
        { "old firmware", false, 0, "1.0", Value::dict({ { "gwId", "dev1" }, { "devId", "dev1" } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record->setIsNewFirmware(c.newFirmware);
        std::size_t before = cloud->receivedCount("s.m.upgrade.confirm");
        // The outcome is left unchecked on purpose of the table: repeated confirms of one module
        // may be refused, and what counts here is the request. run still requires exactly one
        // answer.
        run([&](Done d, Failure f) { firmware->firmwareUpgradeConfirm(*record, c.type, d, f); });
        // Proves that this round sent one call, so back() on the next line is its own and not that
        // of the round before.
        ASSERT_EQ(cloud->receivedCount("s.m.upgrade.confirm"), before + 1);
        auto confirm = cloud->receivedCalls("s.m.upgrade.confirm").back();
        EXPECT_EQ(confirm.version, c.version);
        EXPECT_EQ(confirm.params, c.params);
        EXPECT_EQ(confirm.common["bizDM"], Value("device_ota"));
    }
}

} // namespace

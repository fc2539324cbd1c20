// The scene kit against the local cloud: creating, listing (with the
// sealed cache standing in when the cloud fails), running by road with
// the fall-back to the cloud, recommended-scene guards and 401 changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/sdk/JVSDKFile.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JVSceneService.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneEngine.h"

namespace {

// A LAN link to the devices it names; records the requests and answers
// them as told.
class FakeLanLink : public JVLanDeviceLink {
public:
    // Both isLinked and protocolVersion read this set, so a test moves a scene from one road to
    // another by changing it between runs.
    std::set<std::string> linked;
    // While set, each request ends in the failure block with this error. When empty, requests
    // succeed. A test that reuses the link sets it anew for each case.
    std::optional<NSError> failWith;
    struct Request {
        std::string devId;
        int type;
        Value body;
    };
    // Kept in order of arrival until the test clears it. Failed sends are in here too, so its size
    // counts attempts and not successes.
    std::vector<Request> requests;

    bool isLinked(const std::string& devId) const override { return linked.contains(devId); }
    // The version follows the link state, 3.3 when linked and 0 when not, so the two answers can't
    // contradict each other.
    double protocolVersion(const std::string& devId) const override { return isLinked(devId) ? 3.3 : 0; }
    // Publishing data points has no part in these tests. Failing at once ends the caller's wait,
    // where silence would leave it to run into its timeout.
    void publish(const std::string&, const std::string&, const Value&, SuccessBlock, FailureBlock failure) override
    {
        failure(NSError("lan", 1, "not in this test"));
    }
    // The answer is given inside the call, before it returns, so the kit's blocks may run while
    // its own send is still on the stack. A success carries an empty dictionary.
    void request(const std::string& devId, int type, const Value& body, RequestSuccess success, FailureBlock failure) override
    {
        // Noted before the answer, so a send that is told to fail is still counted.
        requests.push_back({ devId, type, body });
        if (failWith)
            failure(*failWith);
        else
            success(Value::dict());
    }
};

// Joins each call into one string, such as "disable r1", so that a test can compare all that was
// heard, in order, with one list.
class SceneDelegate : public JarvoSmartSceneManagerDelegate {
public:
    std::vector<std::string> heard;
    void sceneManager_state_sceneId(const std::string& state, const std::string& sceneId) override
    {
        heard.push_back(state + " " + sceneId);
    }
};

// The scene cache and the manager are shared instances that outlive a test. The cache is emptied
// on both sides of each test, so that a list left by one can't stand in for a failing cloud in the
// next.
class JarvoSmartSceneKit : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        // The base comes up first and goes down last. The cache is cleared while the fixture's
        // surroundings still stand, here and in TearDown.
        DeviceCloudFixture::SetUp();
        JarvoSmartSceneCacheService::sharedInstance()->clear();
    }

    void TearDown() override
    {
        JarvoSmartSceneCacheService::sharedInstance()->clear();
        DeviceCloudFixture::TearDown();
    }

    // One action that sets data point "1" of a device. switchAction(kLamp, true) gives executor
    // "dpIssue", entity kLamp and property {"1": true}. The key "extraProperty" is present only
    // when extra is given, and this is how the tests tell a gateway's local action from a plain
    // one.
    static Value switchAction(const std::string& devId, bool on, Value extra = Value())
    {
        Value a = Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
            { "executorProperty", Value::dict({ { "1", on } }) } });
        if (!extra.isNil())
            a.set("extraProperty", extra);
        return a;
    }

    // Created through the kit; the saved record.
    std::shared_ptr<JarvoSmartSceneModel> created(const Value& json)
    {
        auto model = JarvoSmartSceneModel::fromJSON(json);
        std::shared_ptr<JarvoSmartSceneModel> saved;
        // The success block stores the record before it calls done, so saved is filled by the time
        // wait returns.
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartScene::addNewSceneWithSceneModel(*model, homeId,
                [&saved, done](const std::shared_ptr<JarvoSmartSceneModel>& s) {
                    saved = s;
                    done();
                },
                failed);
        });
        // An EXPECT, as gtest's ASSERT macros return without a value and can't stand in a function
        // that returns one. On failure the result is null, so callers that use the record assert
        // it first.
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return saved;
    }

    // Counts both endings instead of keeping one flag, so a test can tell "once" from "twice" and
    // "never". Stale is meaningful only with a success.
    struct ListAnswer {
        int successes { 0 }, failures { 0 };
        JarvoSmartSceneManager::SceneList scenes;
        bool stale { false };
    };
    // Asks the shared manager for the home's scenes and waits for either block. If neither comes
    // within 20 seconds, the expectation fails and both counts are returned as 0.
    ListAnswer list()
    {
        ListAnswer answer;
        bool ended = false;
        JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
            [&](const JarvoSmartSceneManager::SceneList& scenes, bool stale) {
                answer.successes++;
                answer.scenes = scenes;
                answer.stale = stale;
                ended = true;
            },
            [&](const NSError&) {
                answer.failures++;
                ended = true;
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 20.0));
        // The loop is run on after the first ending, so a second callback that was already queued
        // is counted as well and a test's check for exactly 1 would fail.
        NSRunLoop::runUntilIdle();
        return answer;
    }

    // Polls the cloud's scene engine until no run is active, and gives false after 20 seconds.
    // Device states are read only after this, and the tests that loop over cases call it so one
    // case's run can't reach into the next.
    bool runsSettled()
    {
        return NSRunLoop::runUntil([&] { return cloud->scenes().activeRuns() == 0; }, 20.0);
    }
};

} // namespace

// Follows one scene through its whole life: created, listed, looked up in the cache, run, deleted.
// Each step takes its record from the step before, so the order of the blocks matters.
TEST_F(JarvoSmartSceneKit, ATapToRunSceneIsCreatedListedCachedAndRunInTheCloud)
{
    // The single condition of entityType 99 marks the scene as tap-to-run. It isn't kept as a
    // condition: the saved record comes back with none.
    auto saved = created(Value::dict({ { "name", "Lights on" }, { "stickyOnTop", true },
        { "conditions", Value::array({ Value::dict({ { "entityType", 99 } }) }) },
        { "actions", Value::array({ switchAction(kLamp, true), switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->sceneId.empty());
    EXPECT_TRUE(saved->enabled);
    EXPECT_TRUE(saved->conditions.empty());
    auto sent = cloud->receivedCalls("jarvo.m.linkage.rule.save");
    // One create makes exactly one save call, with no second one to switch the scene on, though
    // the record comes back enabled.
    ASSERT_EQ(sent.size(), 1u);

    ListAnswer listed = list();
    ASSERT_EQ(listed.successes, 1);
    EXPECT_FALSE(listed.stale);
    ASSERT_EQ(listed.scenes.size(), 1u);
    // The devices follow the order of the actions, lamp and then plug. The comparison is exact, so
    // a sorted or reversed list would fail.
    EXPECT_EQ(listed.scenes[0]->devList, (std::vector<std::string> { kLamp, kPlug }));
    // Looks the scene up in memory by id, which works because the list above has succeeded.
    EXPECT_EQ(JarvoSmartSceneCacheService::sharedInstance()->getSceneModelWithSceneId(saved->sceneId)->name, "Lights on");

    // The scene object is built from the listed record and not from the saved one, so the run is
    // tried on what a user would pick from the list.
    auto scene = JarvoSmartScene::sceneWithSceneModel(listed.scenes[0]);
    ASSERT_TRUE(scene);
    Answer run = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
    EXPECT_EQ(run.successes, 1);
    EXPECT_TRUE(run.onMain);
    // Neither action carries a gateway in "extraProperty" and the record isn't a new local scene,
    // so the plan is left with the cloud road.
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::Cloud);
    // The run's success block may come before the devices have changed. Without this wait, the two
    // checks below could read the old states.
    ASSERT_TRUE(runsSettled());
    EXPECT_TRUE(cloudDevice(kLamp).dps["1"].boolValue());
    EXPECT_TRUE(cloudDevice(kPlug).dps["1"].boolValue());
    // The run wrote nothing into the cached record.
    EXPECT_EQ(listed.scenes[0]->actions[0]->status, 0);

    Answer removed = wait([&](auto done, auto failed) { scene->deleteSceneWithSuccess(done, failed); });
    EXPECT_EQ(removed.successes, 1);
    // Asks the cloud again instead of looking into the cache, so the deletion is seen to have
    // reached the home's rules.
    EXPECT_TRUE(list().scenes.empty());
    EXPECT_FALSE(JarvoSmartScene::sceneWithSceneModel(JarvoSmartSceneModel::fromJSON(Value::dict())))
        << "a record without an id has no scene object";
}

// Goes from an intact cache through damaged, foreign and empty ones. The file on disk is carried
// from one step to the next, so moving a step changes what the later ones read.
TEST_F(JarvoSmartSceneKit, AFailedListIsServedFromTheSealedCacheAndMarkedStale)
{
    created(Value::dict({ { "name", "Cached" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    // A list has to succeed before the fault is set, or there would be nothing to fall back on.
    ASSERT_EQ(list().scenes.size(), 1u);
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.rule.query", "SYSTEM_ERROR"));
    ListAnswer fallback = list();
    EXPECT_EQ(fallback.successes, 1);
    // A list served from the cache ends in the success block. The stale flag is the one thing that
    // tells it from a fresh answer, so a caller who cares has to look at it.
    EXPECT_EQ(fallback.failures, 0);
    EXPECT_TRUE(fallback.stale);
    ASSERT_EQ(fallback.scenes.size(), 1u);
    EXPECT_EQ(fallback.scenes[0]->name, "Cached");

    // A damaged file, another home's or none is no cache: the error is told.
    auto cache = JarvoSmartSceneCacheService::sharedInstance();
    std::string path = *JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(JarvoSmartSceneCacheService::kRelativePath);
    // The intact bytes are kept as the base of each damaged copy below.
    Bytes sealed = *NSFileManager::defaultManager()->contentsAtPath(path);
    // The scene's name is searched for in the raw bytes and must not be found, which a file of
    // plain JSON would fail.
    EXPECT_EQ(std::string(sealed.begin(), sealed.end()).find("Cached"), std::string::npos) << "the file is sealed";
    // Same intact file, other home: the home id has to match as well as the contents.
    EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId + 1));
    // Tries the first, the middle and the last byte, so damage at either end is noticed as well as
    // in the body. A file of 200 bytes would be hit at 0, 100 and 199.
    for (std::size_t at : { std::size_t(0), sealed.size() / 2, sealed.size() - 1 }) {
        // Each turn starts from the intact bytes again, so exactly one bit differs from the good
        // file and the flips don't add up.
        Bytes tampered = sealed;
        tampered[at] ^= 0x01;
        ASSERT_TRUE(NSFileManager::writeAtomically(path, tampered));
        EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId)) << "byte " << at;
    }
    // Keeps the first 20 bytes alone; the sealed file has to be at least that long. This stump
    // stays on disk and is what the failing list below finds.
    ASSERT_TRUE(NSFileManager::writeAtomically(path, Bytes(sealed.begin(), sealed.begin() + 20)));
    EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId));
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.rule.query", "SYSTEM_ERROR"));
    // With the cloud failing and the file unusable there is nothing to serve, so the cloud's error
    // reaches the failure block and the success block stays silent.
    ListAnswer failed = list();
    EXPECT_EQ(failed.successes, 0);
    EXPECT_EQ(failed.failures, 1);

    // An empty list is written but is no cache.
    cache->updateSceneListToDisk(Value::array(), homeId);
    EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId));
    // One record with an id and a name is enough to count as a cache, which sets the empty list
    // above apart from the shortest useful one.
    cache->updateSceneListToDisk(Value::array({ Value::dict({ { "id", "r" }, { "name", "n" } }) }), homeId);
    EXPECT_TRUE(cache->loadSceneListFromDiskWithHomeId(homeId));
    // The file holds the home written last, alone.
    cache->updateSceneListToDisk(Value::array({ Value::dict({ { "id", "s" }, { "name", "other" } }) }), homeId + 1);
    EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId));
    auto other = cache->loadSceneListFromDiskWithHomeId(homeId + 1);
    ASSERT_TRUE(other);
    // Asserted before the index below, which needs at least one record.
    ASSERT_EQ(other->size(), 1u);
    EXPECT_EQ((*other)[0]->name, "other");

    // In memory, an id listed twice finds its first record.
    auto named = [](const char* id, const char* name) {
        return JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", id }, { "name", name } }));
    };
    // The doubled id is placed behind another record, so a lookup that just returned the head of
    // the list would give "first a" and fail.
    cache->updateSceneList({ named("a", "first a"), named("d", "first d"), named("d", "second d") });
    ASSERT_TRUE(cache->getSceneModelWithSceneId("d"));
    EXPECT_EQ(cache->getSceneModelWithSceneId("d")->name, "first d");
    // An empty id and an unknown one both find nothing, and neither falls back to some other
    // record.
    EXPECT_FALSE(cache->getSceneModelWithSceneId(""));
    EXPECT_FALSE(cache->getSceneModelWithSceneId("x"));
}

// The manager sends a log page's last id and time only when it has them,
// the detail's event only when given, and the full condition catalogue in
// metres per second unless told otherwise.
TEST_F(JarvoSmartSceneKit, LogAndCatalogueRequestsCarryOnlyWhatTheyAreGiven)
{
    // This test reads what was sent, not what came back. The helpers therefore take a success and
    // a failure alike as the end of a request.
    auto manager = JarvoSmartSceneManager::sharedInstance();
    // One request at a time, so the cloud hears them in this order.
    auto settled = [](const std::function<void(std::function<void()>)>& ask) {
        // The counter is shared with the blocks, so one that fires after the wait has run out
        // still writes to living memory.
        auto ended = std::make_shared<int>(0);
        ask([ended] { ++*ended; });
        return NSRunLoop::runUntil([ended] { return *ended > 0; }, 20.0);
    };
    // Time window and page size are fixed at 1000, 2000 and 20. Only the last id and last time
    // vary, so a difference between the recorded calls comes from these two.
    auto page = [&](std::optional<std::string> lastId, std::int64_t lastTime) {
        return settled([&](auto end) {
            manager->getSmartSceneLogWithHomeId(homeId, 1000, 2000, 20, lastId, lastTime,
                [end](const JarvoSmartSceneLogModel&) { end(); }, [end](const NSError&) { end(); });
        });
    };
    auto detail = [&](std::optional<std::string> eventId) {
        return settled([&](auto end) {
            manager->getSmartSceneLogDetailWithHomeId(homeId, eventId, 1000, 2000, 4,
                [end](const std::vector<JarvoSmartSceneLogDetailModel>&) { end(); }, [end](const NSError&) { end(); });
        });
    };
    // The unit is optional twice over. An empty outer value picks the overload without a unit. A
    // filled outer value with nothing inside calls the other overload and tells it outright that
    // there is no unit.
    auto catalogue = [&](bool fahrenheit, std::optional<std::optional<std::string>> unit) {
        return settled([&](auto end) {
            if (unit)
                manager->getAllConditionListWithFahrenheit(fahrenheit, *unit, homeId, [end](const auto&) { end(); },
                    [end](const NSError&) { end(); });
            else
                manager->getAllConditionListWithFahrenheit(fahrenheit, homeId, [end](const auto&) { end(); },
                    [end](const NSError&) { end(); });
        });
    };
    ASSERT_TRUE(page(std::nullopt, 0));
    ASSERT_TRUE(page(std::string("e9"), 1500));
    // A negative time is treated like 0, as not given. The check on the third page below relies on
    // this call being the third.
    ASSERT_TRUE(page(std::nullopt, -1));
    ASSERT_TRUE(detail(std::nullopt));
    ASSERT_TRUE(detail(std::string("e9")));
    ASSERT_TRUE(catalogue(false, std::nullopt));
    // The argument is a filled outer optional around an empty inner one, so the request goes out
    // without "windSpeedUnit". The call before it, with std::nullopt, gets "m/s".
    ASSERT_TRUE(catalogue(true, std::optional<std::string>()));
    NSRunLoop::runUntilIdle();

    auto pages = cloud->receivedCalls("jarvo.m.linkage.log.info.query");
    ASSERT_EQ(pages.size(), 3u);
    // Compares the whole parameter dictionary, so an extra "lastId" or "lastRecordTime", even an
    // empty one, would fail.
    EXPECT_EQ(pages[0].params, Value::dict({ { "startTime", 1000 }, { "endTime", 2000 }, { "size", 20 } }));
    EXPECT_EQ(pages[1].params,
        Value::dict({ { "startTime", 1000 }, { "endTime", 2000 }, { "size", 20 }, { "lastId", "e9" }, { "lastRecordTime", 1500 } }));
    EXPECT_FALSE(pages[2].params.contains("lastRecordTime")) << "no time below 1";
    auto details = cloud->receivedCalls("jarvo.m.linkage.log.detail.query");
    ASSERT_EQ(details.size(), 2u);
    // The event id is missing altogether when none was given. The last argument, 4, goes out as
    // "returnType".
    EXPECT_EQ(details[0].params, Value::dict({ { "startTime", 1000 }, { "endTime", 2000 }, { "returnType", 4 } }));
    EXPECT_EQ(details[1].params["eventId"].stringValue(), "e9");
    auto catalogues = cloud->receivedCalls("jarvo.m.linkage.condition.all");
    ASSERT_EQ(catalogues.size(), 2u);
    // "condAbility" is 6 in both calls though no caller passes it, so the manager adds it by
    // itself.
    EXPECT_EQ(catalogues[0].params,
        Value::dict({ { "showFahrenheit", false }, { "condAbility", 6 }, { "windSpeedUnit", "m/s" } }));
    EXPECT_EQ(catalogues[1].params, Value::dict({ { "showFahrenheit", true }, { "condAbility", 6 } }));
}

// A plain TEST without the cloud fixture, as marking works on records in memory alone.
TEST(JarvoSmartSceneTemplates, RecommendedAndCollectedRecordsAreMarkedByWhetherTheyHaveConditions)
{
    auto record = [](bool conditions) {
        return JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "7" },
            { "conditions", conditions ? Value::array({ Value::dict({ { "entityType", 6 } }) }) : Value::array() } }));
    };
    for (bool recommended : { true, false }) {
        SCOPED_TRACE(recommended ? "recommended" : "collected");
        // Fresh records in each turn. Marks left by the first turn would otherwise spoil the check
        // that the other field is still 0.
        JarvoSmartSceneManager::SceneList list { record(false), record(true) };
        // Changes the records in place. With recommended true, the record without conditions gets
        // recommendType 1 and the one with a condition gets 2, while collectionType stays 0. With
        // false, the two fields change roles.
        JarvoSmartSceneManager::markTemplates(list, recommended);
        EXPECT_EQ(recommended ? list[0]->recommendType : list[0]->collectionType, 1u);
        EXPECT_EQ(recommended ? list[1]->recommendType : list[1]->collectionType, 2u);
        EXPECT_EQ(recommended ? list[1]->collectionType : list[1]->recommendType, 0u) << "the other mark stays";
    }
}

// A wholly local scene runs on its gateway alone; a failed send is the
// run's failure (1501 "system_error", the channel's cause kept), never a
// second run in the cloud, as the gateway may have run it all the same.
TEST_F(JarvoSmartSceneKit, LocalRoadsAndWhenTheCloudRunsTheScene)
{
    auto lan = std::make_shared<FakeLanLink>();
    // The link is installed once and changed through the kept pointer, so all cases below run
    // against the same object.
    JVLanDeviceLink::install(lan);
    // The plug plays the gateway of the lamp's local action. What counts is therefore whether
    // kPlug is linked, and not the lamp itself. The sid is a number here but goes out as the
    // string "12".
    Value local = Value::dict({ { "gwId", kPlug }, { "sid", 12 } });
    // Each row names the link state, the actions and whether the send fails, then the LAN
    // requests, cloud runs and outcome expected. In "partly local" the gateway and the cloud are
    // both asked, 1 and 1, and the cloud's answer decides, so a failed send isn't reported. In
    // "all local, not linked" nothing is sent on the LAN and the cloud runs it.
    struct Case {
        const char* name;
        bool linked;
        Value actions;
        bool lanFails;
        int lanRequests;
        std::size_t cloudRuns;
        bool runFails;
    } cases[] = {
        { "all local, linked", true, Value::array({ switchAction(kLamp, true, local) }), false, 1, 0, false },
        { "all local, the send fails", true, Value::array({ switchAction(kLamp, true, local) }), true, 1, 0, true },
        { "all local, not linked", false, Value::array({ switchAction(kLamp, true, local) }), false, 0, 1, false },
        { "partly local", true, Value::array({ switchAction(kLamp, true, local), switchAction(kPlug, true) }), false, 1, 1, false },
        { "partly local, the send fails unseen", true, Value::array({ switchAction(kLamp, true, local), switchAction(kPlug, true) }), true, 1, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lan->linked = c.linked ? std::set<std::string> { kPlug } : std::set<std::string> {};
        // Carries a string code besides the number, so the failing case below can see that a cause
        // survives when the kit wraps the error in its own 1501.
        lan->failWith = c.lanFails ? std::optional<NSError>(NSError("lan", 7, "timed out", "LAN_TIMEOUT")) : std::nullopt;
        // The link is shared by all rows, so the requests of the row before have to go or the
        // counts would add up.
        lan->requests.clear();
        cloud->clearReceived();
        auto saved = created(Value::dict({ { "name", c.name }, { "actions", c.actions } }));
        ASSERT_TRUE(saved);
        // Forgets the save made by the create, so the calls recorded from here on belong to the
        // run.
        cloud->clearReceived();
        auto scene = JarvoSmartScene::sceneWithSceneModel(saved);
        Answer run = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
        // Successes and failures together must be 1. Where LAN and cloud are both used, two
        // answers come in, yet the caller hears one.
        EXPECT_EQ(run.calls(), 1);
        EXPECT_EQ(run.failures, c.runFails ? 1 : 0);
        // Asserted, not just expected, because the lines below index the first request.
        ASSERT_EQ(int(lan->requests.size()), c.lanRequests);
        if (c.lanRequests) {
            EXPECT_EQ(lan->requests[0].devId, kPlug);
            EXPECT_EQ(lan->requests[0].type, 17);
            // The one sid of the action fills both fields, each as a string: 12 gives "12" and
            // "12".
            EXPECT_EQ(lan->requests[0].body, Value::dict({ { "sid", "12" }, { "gid", "12" } }));
        }
        EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.trigger"), c.cloudRuns);
        if (c.runFails) {
            ASSERT_TRUE(run.error);
            EXPECT_EQ(run.error->code(), 1501);
            // Only the start of the message is compared, as the kit may put more text after the
            // localized sentence.
            EXPECT_TRUE(run.error->message().starts_with(jvsdk_localizedStringForKey("system_error"))) << run.error->message();
            EXPECT_FALSE(run.error->stringCode().empty()) << "the channel's cause is kept";
        }
        ASSERT_TRUE(runsSettled());
    }
}

// Takes one scene object through the LAN, MQTT and cloud roads in turn. The road is worked out
// anew on each run, as lastRoad changes with the link and the record while the object stays the
// same.
TEST_F(JarvoSmartSceneKit, ANewLocalSceneStartsOnItsGatewayByLanOrMqtt)
{
    auto lan = std::make_shared<FakeLanLink>();
    JVLanDeviceLink::install(lan);
    addCloudDevice("gw-1", "plug.p", true);
    // The node names its gateway through "parentId". The action below is aimed at the node, so the
    // kit has to go from node to parent to find where to send.
    addCloudDevice("node-1", "lamp.p", true, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "3" } }));
    sync("gw-1");
    sync("node-1");
    // The synced devices have to be in the home cache before a run is planned. Without the drain
    // and the idle turn, the parent might not be known yet; the assertion below makes sure of it.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(device("node-1")->deviceModel()->parentId(), "gw-1");

    // Made by hand and never saved, so the cloud holds no rule "local-1". The flag "newLocalScene"
    // is what leads it to the gateway.
    auto model = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "local-1" }, { "newLocalScene", true },
        { "actions", Value::array({ switchAction("node-1", true) }) } }));
    // The gateway alone is linked, not the node, which is enough for the LAN road.
    lan->linked = { "gw-1" };
    auto scene = JarvoSmartScene::sceneWithSceneModel(model);
    Answer run = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
    EXPECT_EQ(run.successes, 1);
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::NewLocalLan);
    ASSERT_EQ(lan->requests.size(), 1u);
    // New local scenes go out as request type 19 with the scene id alone, whereas the gateway
    // scenes of the test before use 17 with sid and gid.
    EXPECT_EQ(lan->requests[0].type, 19);
    EXPECT_EQ(lan->requests[0].body, Value::dict({ { "sceneId", "local-1" } }));

    // Not on the LAN: MQTT 403 to the gateway, which fails here (no
    // broker); the channel's failure is the run's, and the cloud is not asked.
    lan->linked.clear();
    lan->requests.clear();
    cloud->clearReceived();
    Answer mqtt = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::NewLocalMqtt);
    EXPECT_TRUE(lan->requests.empty());
    EXPECT_EQ(mqtt.calls(), 1);
    EXPECT_EQ(mqtt.failures, 1);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.trigger"), 0u);

    // A record handed in runs as a new local scene whatever it says, on the
    // gateway of its first device action; without a gateway, in the cloud.
    lan->linked = { "gw-1" };
    // No "newLocalScene" flag here, unlike the first record. Calling executeNewLocalScene is
    // itself the decision.
    auto plain = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "local-2" },
        { "actions", Value::array({ switchAction("node-1", true) }) } }));
    Answer direct = wait([&](auto done, auto failed) { scene->executeNewLocalScene(*plain, done, failed); });
    EXPECT_EQ(direct.successes, 1);
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::NewLocalLan);
    // The list was cleared before the MQTT run, which added nothing, so a size of 1 counts this
    // run alone.
    ASSERT_EQ(lan->requests.size(), 1u);
    EXPECT_EQ(lan->requests[0].type, 19);
    // The id is that of the record handed in, "local-2", and not "local-1" of the scene object the
    // call is made on.
    EXPECT_EQ(lan->requests[0].body, Value::dict({ { "sceneId", "local-2" } }));
    // The lamp has no gateway in this setup, so the cloud has to run this one. It is therefore
    // created properly, for the cloud to know its id.
    auto saved = created(Value::dict({ { "name", "No gateway" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(saved);
    cloud->clearReceived();
    Answer cloudRun = wait([&](auto done, auto failed) { scene->executeNewLocalScene(*saved, done, failed); });
    EXPECT_EQ(cloudRun.successes, 1);
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::Cloud);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.trigger"), 1u);
    ASSERT_TRUE(runsSettled());
}

TEST_F(JarvoSmartSceneKit, RecommendedScenesNeedANumericIdAndAreMarked)
{
    // Covers letters, nothing, zero and digits with a letter behind them. "12x" is there because a
    // parser that stops at the first odd character would read 12 and let it pass.
    for (const char* id : { "abc", "", "0", "12x" }) {
        // Built directly, since sceneWithSceneModel gives no object for a record without an id and
        // the empty case would never reach the guard.
        auto scene = std::make_shared<JarvoSmartScene>(JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", id } })));
        cloud->clearReceived();
        Answer a = wait([&](auto done, auto failed) { scene->triggerRecommendSceneWithHomeId(homeId, done, failed); });
        EXPECT_EQ(a.failures, 1) << id;
        ASSERT_TRUE(a.error);
        EXPECT_EQ(a.error->message(), "Error scene");
        EXPECT_EQ(a.error->code(), 1501);
        // The refusal comes from the kit itself, before a request goes out.
        EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.recom.rule.handle"), 0u) << id;
    }
    JarvoSmartSceneManager::SceneList templates;
    bool ended = false;
    JarvoSmartSceneManager::sharedInstance()->getRecommendedSceneListWithHomeId(homeId,
        [&](const JarvoSmartSceneManager::SceneList& list) {
            templates = list;
            ended = true;
        },
        [&](const NSError&) { ended = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 20.0));
    // The steps below use the first template, so an empty list has to stop the test here.
    ASSERT_FALSE(templates.empty());
    for (const auto& t : templates)
        EXPECT_EQ(t->recommendType, t->conditions.empty() ? 1u : 2u);

    // Saving a template makes it one of the home's rules.
    auto scene = JarvoSmartScene::sceneWithSceneModel(templates[0]);
    std::shared_ptr<JarvoSmartSceneModel> saved;
    Answer s = wait([&](auto done, auto failed) {
        scene->saveRecommendSceneWithHomeId(homeId, [&saved, done](const std::shared_ptr<JarvoSmartSceneModel>& m) {
            saved = m;
            done();
        }, failed);
    });
    ASSERT_EQ(s.successes, 1) << (s.error ? s.error->message() : "");
    // The new rule takes over the template's name.
    EXPECT_EQ(saved->name, templates[0]->name);
    // The home had no rules before, so the one listed is the saved template.
    EXPECT_EQ(list().scenes.size(), 1u);
}

// The older forms build the record from their arguments: an automation
// is created switched on and a save keeps its switch as it was (they once
// sent it off, so every save switched the automation off); a tap-to-run
// scene goes with "conditions": [].
TEST_F(JarvoSmartSceneKit, TheOlderFormsCreateAnAutomationOnAndSaveItsSwitchAsItWas)
{
    // Serves as a parts box: its conditions and actions are passed as separate arguments, and the
    // record itself, which has neither id nor name, is never saved. The condition reads "data
    // point 1 of the plug equals true".
    auto parts = JarvoSmartSceneModel::fromJSON(Value::dict({ { "conditions",
        Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", kPlug }, { "entitySubIds", "1" },
            { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
        { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    std::shared_ptr<JarvoSmartSceneModel> saved;
    Answer made = wait([&](auto done, auto failed) {
        // The true after the empty string comes out as "stickyOnTop" and the closing 2 as
        // "matchType", as the checks below show. The form has no argument for the switch.
        JarvoSmartScene::addNewSceneWithName("Old form", homeId, "", true, {}, parts->conditions, parts->actions, 2,
            [&saved, done](const std::shared_ptr<JarvoSmartSceneModel>& s) {
                saved = s;
                done();
            },
            failed);
    });
    ASSERT_EQ(made.successes, 1) << (made.error ? made.error->message() : "");
    ASSERT_TRUE(saved);
    auto sent = cloud->receivedCalls("jarvo.m.linkage.rule.save");
    ASSERT_EQ(sent.size(), 1u);
    const Value& expr = sent[0].params["ruleExpr"];
    EXPECT_TRUE(expr["enabled"].boolValue());
    EXPECT_EQ(expr["matchType"].intValue(), 2);
    EXPECT_TRUE(expr["stickyOnTop"].boolValue());
    EXPECT_EQ(expr["conditions"].arrayValue().size(), 1u);
    // Looks at the stored rule as well as the request, so the switch is seen to have arrived and
    // not just to have been sent.
    EXPECT_TRUE(cloud->store().document("scene-rule", saved->sceneId)->operator[]("enabled").boolValue());

    // Both states are needed. A save that always sent true would pass the first row, and one that
    // always sent false would pass the second.
    struct Case {
        const char* what;
        bool enabled;
    } cases[] = { { "an automation switched on", true }, { "one the user switched off", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so setting the switch for one row leaves the saved record alone for the other.
        auto shown = saved->copyRecord();
        shown->enabled = c.enabled;
        auto scene = JarvoSmartScene::sceneWithSceneModel(shown);
        // Brings the cloud's rule to the same state as the shown record. Otherwise the stored
        // value at the end could be left over from the row before.
        Answer switched = wait([&](auto done, auto failed) {
            c.enabled ? scene->enableSceneWithSuccess(done, failed) : scene->disableSceneWithSuccess(done, failed);
        });
        ASSERT_EQ(switched.successes, 1);
        cloud->clearReceived();
        Answer kept = wait([&](auto done, auto failed) {
            scene->modifySceneWithName("Old form, renamed", "", false, {}, parts->conditions, parts->actions, 1, done, failed);
        });
        ASSERT_EQ(kept.successes, 1) << (kept.error ? kept.error->message() : "");
        auto again = cloud->receivedCalls("jarvo.m.linkage.rule.save");
        ASSERT_EQ(again.size(), 1u);
        // The id goes along, so the save changes the existing rule and doesn't add a second one.
        EXPECT_EQ(again[0].params["ruleExpr"]["id"].stringValue(), saved->sceneId);
        EXPECT_EQ(again[0].params["ruleExpr"]["enabled"].boolValue(), c.enabled);
        auto stored = cloud->store().document("scene-rule", saved->sceneId);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["enabled"].boolValue(), c.enabled);
        EXPECT_EQ((*stored)["name"].stringValue(), "Old form, renamed");
    }

    // Tap-to-run: the marker's condition is written as none, the key kept.
    auto tap = JarvoSmartSceneModel::fromJSON(Value::dict({ { "conditions", Value::array({ Value::dict({ { "entityType", 99 } }) }) } }));
    // Drops the calls of the loop above, so the single save counted below is the tap-to-run one.
    cloud->clearReceived();
    Answer tapMade = wait([&](auto done, auto failed) {
        JarvoSmartScene::addNewSceneWithName("Old tap", homeId, "", false, {}, tap->conditions, parts->actions, 1,
            [done](const std::shared_ptr<JarvoSmartSceneModel>&) { done(); }, failed);
    });
    ASSERT_EQ(tapMade.successes, 1) << (tapMade.error ? tapMade.error->message() : "");
    auto tapSent = cloud->receivedCalls("jarvo.m.linkage.rule.save");
    ASSERT_EQ(tapSent.size(), 1u);
    // Presence is checked apart from the value, because leaving the key out and sending an empty
    // list are two different requests.
    ASSERT_TRUE(tapSent[0].params["ruleExpr"].contains("conditions"));
    EXPECT_EQ(tapSent[0].params["ruleExpr"]["conditions"], Value::array());
    EXPECT_TRUE(tapSent[0].params["ruleExpr"]["enabled"].boolValue());
}

// Posts the same notification without and with a delegate. The loop isn't turned before the check,
// so the delegate has to be told while the post is under way.
TEST_F(JarvoSmartSceneKit, AutomationChangesReachTheDelegate)
{
    auto delegate = std::make_shared<SceneDelegate>();
    auto manager = JarvoSmartSceneManager::sharedInstance();
    // No delegate: ignored.
    manager->setDelegate(nullptr);
    NSNotificationCenter::defaultCenter().post(kNotificationAutoSceneUpdate,
        JVNotificationPayload::make(Value::dict({ { "type", "enable" }, { "ruleId", "r0" } })));
    manager->setDelegate(delegate);
    NSNotificationCenter::defaultCenter().post(kNotificationAutoSceneUpdate,
        JVNotificationPayload::make(Value::dict({ { "type", "disable" }, { "ruleId", "r1" } })));
    // The manager is shared and outlives this test, so the delegate is taken off again before it
    // goes away.
    manager->setDelegate(nullptr);
    // Exactly one entry: the change posted while there was no delegate isn't kept and handed over
    // later.
    EXPECT_EQ(delegate->heard, (std::vector<std::string> { "disable r1" }));
}

TEST_F(JarvoSmartSceneKit, SigningOutClearsTheSceneCache)
{
    JarvoSmartSceneManager::sharedInstance();
    created(Value::dict({ { "name", "Kept" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_EQ(list().scenes.size(), 1u);
    auto cache = JarvoSmartSceneCacheService::sharedInstance();
    // Shows that the file could be read before the sign-out, so the miss afterwards has one cause.
    ASSERT_TRUE(cache->loadSceneListFromDiskWithHomeId(homeId));
    JarvoUser::clearUserInfo();
    // Gives work queued by the sign-out its turn before the cache is looked at.
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(cache->loadSceneListFromDiskWithHomeId(homeId));
    // The copy in memory has to go as well as the file, or the next account could be shown the
    // last one's scenes.
    EXPECT_FALSE(cache->sceneList());
}

// A rule the cloud put in the home itself goes by its own remove call; the
// call refuses a rule the user made and leaves it listed.
TEST_F(JarvoSmartSceneKit, ARuleTheCloudPutInTheHomeIsRemovedByItsOwnCall)
{
    // Two rules made in the same way, so the mark set below on one of them is what decides which
    // may be removed.
    auto mine = created(Value::dict({ { "name", "Mine" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    auto given = created(Value::dict({ { "name", "Given" }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(mine && given);
    auto stored = cloud->store().document("scene-rule", given->sceneId);
    ASSERT_TRUE(stored);
    // The mark is written straight into the cloud's store, as a user's create doesn't set it.
    stored->set("predefined", true);
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", given->sceneId, *stored));
    // A save by the user keeps the cloud's mark.
    given->name = "Given, renamed";
    Answer renamed = wait([&](auto done, auto failed) {
        JarvoSmartScene::sceneWithSceneModel(given)->modifySceneWithSceneModel(*given, done, failed);
    });
    // If this save dropped the mark, the removal of the same rule further down would be refused
    // too.
    ASSERT_EQ(renamed.successes, 1);

    auto service = std::make_shared<JVSceneService>();
    auto remove = [&](const std::string& id) {
        return wait([&](auto done, auto failed) {
            service->deleteDefaultSmartSceneWithParams(Value::dict({ { "ruleId", id } }), done, failed);
        });
    };
    // The refusal is tried first, so the list at the end also shows that it removed nothing.
    Answer refused = remove(mine->sceneId);
    EXPECT_EQ(refused.successes, 0);
    EXPECT_TRUE(refused.error);
    Answer removed = remove(given->sceneId);
    EXPECT_EQ(removed.successes, 1) << (removed.error ? removed.error->message() : "");
    EXPECT_TRUE(removed.onMain);
    auto calls = cloud->receivedCalls("jarvo.m.linkage.rule.predefined.remove");
    ASSERT_EQ(calls.size(), 2u);
    // Both attempts reached the cloud, so the refusal is the cloud's. The last call is the one
    // that succeeded.
    EXPECT_EQ(calls.back().params["ruleId"].stringValue(), given->sceneId);
    auto left = list().scenes;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->name, "Mine");
}

// The steps build on each other: the first request gives each gateway its 1, and the later ones
// are judged against that.
TEST_F(JarvoSmartSceneKit, GatewaysGetTheirLowestFreeLocalSceneIds)
{
    auto service = std::make_shared<JVSceneService>();
    // Gives back the answer and the error as a pair; the side that didn't happen stays nil or
    // empty. The blocks fill locals, so the call waits for an ending before it returns.
    auto ask = [&](std::vector<std::string> gwIds) {
        Value answer;
        std::optional<NSError> error;
        bool ended = false;
        service->getLocalSceneGroupWithGwIdList(gwIds,
            [&](const Value& result) {
                answer = result;
                ended = true;
            },
            [&](const NSError& e) {
                error = e;
                ended = true;
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 20.0));
        return std::pair { answer, error };
    };
    auto [first, firstError] = ask({ kLamp, kPlug });
    ASSERT_FALSE(firstError) << firstError->message();
    // Ids are counted for each gateway on its own, so both get "1", in the order asked.
    EXPECT_EQ(first, Value::array({ Value::dict({ { "gwId", kLamp }, { "sid", "1" }, { "gid", "1" } }),
                         Value::dict({ { "gwId", kPlug }, { "sid", "1" }, { "gid", "1" } }) }));
    // Asking is enough to take an id. No scene was saved in between, yet the lamp's next one is
    // "2".
    EXPECT_EQ(ask({ kLamp }).first[0]["sid"].stringValue(), "2");
    EXPECT_TRUE(ask({ "stranger-gw" }).second) << "a gateway outside the account's homes";
    // Changes the account for the rest of the test, so it has to come last. The gateway is the
    // same one that answered the owner.
    signInAs(member, "member-uid");
    EXPECT_TRUE(ask({ kLamp }).second) << "a member does not write scenes into gateways";
}

TEST_F(JarvoSmartSceneKit, WeatherCitiesByCountryPositionAndId)
{
    auto manager = JarvoSmartSceneManager::sharedInstance();
    // The names are compared in the order received, so this checks the cloud's sorting along with
    // its contents.
    std::vector<std::string> names;
    int calls = 0;
    manager->getCityListWithCountryCode("CN",
        [&](const std::vector<JarvoSmartCityModel>& cities) {
            ++calls;
            for (const auto& c : cities)
                names.push_back(c.city);
        },
        [&](const NSError&) { ++calls; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
    EXPECT_EQ(names, (std::vector<std::string> { "Shanghai", "Hangzhou", "Beijing", "Harbin" }));

    // An empty error means the lookup should succeed. For a failing row, the expected id 0 and
    // empty name are those of a city record that was never filled.
    struct Case {
        const char* name;
        std::function<void(JarvoSmartSceneManager::CitySuccess, JarvoSmartSceneManager::Failure)> ask;
        std::int64_t cityId;
        const char* city;
        const char* error;
    } cases[] = {
        { "near a position", [&](auto ok, auto failed) { manager->getCityInfoWithLatitude_longitude("31.200000", "121.500000", ok, failed); },
            1001, "Shanghai", "" },
        { "by id", [&](auto ok, auto failed) { manager->getCityInfoWithCityId("1002", ok, failed); }, 1002, "Berlin", "" },
        { "an unknown id", [&](auto ok, auto failed) { manager->getCityInfoWithCityId("9999", ok, failed); }, 0, "", "NOT_EXISTS" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int successes = 0, failures = 0;
        JarvoSmartCityModel found;
        std::optional<NSError> error;
        c.ask(
            [&](const JarvoSmartCityModel& city) {
                ++successes;
                found = city;
            },
            [&](const NSError& e) {
                ++failures;
                error = e;
            });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        // Checked after the loop has gone idle, so each lookup is seen to end once and not twice.
        EXPECT_EQ(successes + failures, 1);
        EXPECT_EQ(found.cityId, c.cityId);
        EXPECT_EQ(found.city, c.city);
        // Looks at the first character, which is zero for an empty string, and so skips the rows
        // without an expected error.
        if (*c.error) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->stringCode(), c.error) << error->description();
        }
    }

    // A cancelled lookup still ends, once, in its failure block.
    int ends = 0;
    manager->getCityInfoWithCityId("1003", [&](const JarvoSmartCityModel&) { ++ends; }, [&](const NSError&) { ++ends; });
    manager->cancelRequest();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ends > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ends, 1);
}

// The looks a rule may take come from the cover service: the default
// covers (1.0) and the whole style list (2.0), each the cloud's answer
// unchanged; a refusal and a cancel each end once in the failure block.
TEST_F(JarvoSmartSceneKit, TheCoverChoicesComeFromTheCoverService)
{
    auto manager = JarvoSmartSceneManager::sharedInstance();
    using Ask = std::function<void(std::function<void(const Value&)>, JarvoSmartSceneManager::Failure)>;
    // The two calls are wrapped in the same shape, so ask and settled serve for both and for the
    // fault cases.
    const Ask covers = [&](auto ok, auto failed) { manager->getSmartSceneBackgroundCoverWithSuccess(ok, failed); };
    const Ask styles = [&](auto ok, auto failed) { manager->getSmartSceneCustomStyleListWithSuccess(ok, failed); };
    struct Outcome {
        int successes = 0, failures = 0;
        Value result;
        std::optional<NSError> error;
    };
    auto ask = [](const Ask& call) {
        // The outcome is shared with both blocks, because ask returns before the cloud answers and
        // the blocks fill it in later.
        auto outcome = std::make_shared<Outcome>();
        call([outcome](const Value& v) { ++outcome->successes, outcome->result = v; },
            [outcome](const NSError& e) { ++outcome->failures, outcome->error = e; });
        return outcome;
    };
    // True only when exactly one ending came. It waits for the first, then lets the loop go idle,
    // so a second one would raise the sum to 2 and give false.
    auto settled = [](const std::shared_ptr<Outcome>& o) {
        bool ended = NSRunLoop::runUntil([&] { return o->successes + o->failures > 0; }, 20.0);
        NSRunLoop::runUntilIdle();
        return ended && o->successes + o->failures == 1;
    };

    auto defaults = ask(covers);
    ASSERT_TRUE(settled(defaults));
    ASSERT_TRUE(defaults->result.isArray());
    EXPECT_EQ(defaults->result.arrayValue().size(), 3u);
    EXPECT_NE(defaults->result[0].stringValue().find("scene_cover_"), std::string::npos);
    auto list = ask(styles);
    ASSERT_TRUE(settled(list));
    for (const char* key : { "coverColors", "coverIconList", "coverPics" })
        EXPECT_FALSE(list->result[key].arrayValue().empty()) << key;
    auto sent = cloud->receivedCalls("jarvo.m.linkage.res.cover.list");
    // Both questions go to the same API name, and the version is what tells them apart. Hence the
    // order of the two calls above matters for the checks below.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].version, "1.0");
    EXPECT_EQ(sent[1].version, "2.0");
    for (const auto& call : sent)
        EXPECT_TRUE(call.params.isNull() || call.params.isEmpty()) << "no parameters: " << call.params.toJSON();

    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.res.cover.list", "SYSTEM_BUSY", "resting"));
    auto refused = ask(styles);
    ASSERT_TRUE(settled(refused));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->stringCode(), "SYSTEM_BUSY");
    // Takes the error away before the hold is set, so the next request meets the hold alone.
    cloud->clearFaults();

    // Cancelled while the cloud still holds the question: an answer that
    // had already come back would be delivered as it came.
    cloud->injectFault(CloudFault::make("jarvo.m.linkage.res.cover.list", CloudFault::Kind::Hold));
    auto cancelled = ask(covers);
    // The request has to be in the cloud's hands before it is cancelled. Cancelling sooner would
    // try another case, a request that had not yet arrived.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    manager->cancelRequest();
    ASSERT_TRUE(settled(cancelled));
    EXPECT_EQ(cancelled->failures, 1);
    cloud->clearFaults();
    // Released after the outcome has been checked, so no request is left hanging when the fixture
    // goes down.
    cloud->releaseHeld();
}

namespace {

// A null device becomes an empty id, so it shows up as a difference in the comparison instead of
// ending the test run.
std::vector<std::string> idsOf(const JarvoSmartSceneManager::Devices& devices)
{
    std::vector<std::string> ids;
    for (const auto& d : devices)
        ids.push_back(d ? d->devId() : "");
    return ids;
}

} // namespace

TEST_F(JarvoSmartSceneKit, PickerDeviceListsComeFromTheCloudAndTheirRoomsFromWhatTheyAnswered)
{
    auto manager = JarvoSmartSceneManager::sharedInstance();
    auto cache = JVHomeCacheService::sharedInstance();
    // Room 71 holds the plug and not the lamp. Both devices are in the home, so a room list that
    // ignored the relation would give two ids instead of one.
    auto kitchen = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 71 }, { "name", "Kitchen" } }));
    cache->updateRoomList({ kitchen }, homeId);
    cache->addRoomDeviceRelationWithDeviceId(kPlug, homeId, 71);
    // The room and its relation have to be in the cache before the lists are divided up. The two
    // assertions below check that, so a later mismatch points at the manager.
    cache->drain();
    ASSERT_EQ(idsOf(cache->getDeviceListWithRoomId(71)), std::vector<std::string> { kPlug });
    ASSERT_TRUE(cache->getRoomInfoWithHomeId_roomId(homeId, 71));
    // Nothing before a list has loaded (as after a sign-out).
    manager->forgetPickerLists();
    EXPECT_TRUE(manager->actionData().empty());
    EXPECT_TRUE(manager->getActionDeviceListWithRoomId(71).empty());

    // Each list once, as the cloud answers it; a table of the three kinds.
    struct Case {
        const char* name;
        std::function<void(JarvoSmartSceneManager::DevicesSuccess, JarvoSmartSceneManager::Failure)> ask;
        std::vector<std::string> devices;
        std::function<JarvoSmartSceneManager::Devices()> kitchenShare;
    } cases[] = {
        { "action", [&](auto ok, auto failed) { manager->getActionDeviceListWithHomeId(homeId, ok, failed); }, { kLamp, kPlug },
            [&] { return manager->getActionDeviceListWithRoomId(71); } },
        { "condition", [&](auto ok, auto failed) { manager->getConditionDeviceListWithHomeId(homeId, ok, failed); },
            { kLamp, kPlug }, [&] { return manager->getConditionDeviceListWithRoomId(71); } },
        { "face", [&](auto ok, auto failed) { manager->getFaceDeviceListWithHomeId(homeId, ok, failed); }, {}, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int successes = 0, failures = 0;
        JarvoSmartSceneManager::Devices found;
        c.ask(
            [&](const JarvoSmartSceneManager::Devices& devices) {
                ++successes;
                found = devices;
            },
            [&](const NSError&) { ++failures; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(idsOf(found), c.devices);
        if (c.kitchenShare) {
            EXPECT_EQ(idsOf(c.kitchenShare()), std::vector<std::string> { kPlug }) << "the kitchen holds the plug alone";
        }
    }
    // Each kind keeps its own list: the condition and face answers that came after haven't
    // replaced the action ids.
    EXPECT_EQ(manager->actionData(), (std::vector<std::string> { kLamp, kPlug }));
    EXPECT_EQ(manager->conditionData(), (std::vector<std::string> { kLamp, kPlug }));

    // Devices and groups together, with the panel extensions.
    int answers = 0;
    JarvoSmartSceneManager::ActionTargets targets;
    manager->getActionGroupListAndDeviceListWithHomeId(homeId,
        [&](const JarvoSmartSceneManager::ActionTargets& t) {
            ++answers;
            targets = t;
        },
        [&](const NSError&) { ++answers; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(idsOf(targets.deviceList), (std::vector<std::string> { kLamp, kPlug }));
    EXPECT_TRUE(targets.groupList.empty());
    EXPECT_TRUE(targets.extendsDictionary.isDictionary());
    // The combined answer feeds the room lookup in the same way as the plain device list did.
    EXPECT_EQ(idsOf(manager->getActionDeviceListWithRoomId(71)), std::vector<std::string> { kPlug });
    EXPECT_TRUE(manager->getActionGroupListWithRoomId(71).empty());
    EXPECT_TRUE(manager->getActionDeviceListWithRoomId(72).empty()) << "no such room";

    // A device the cache no longer holds is left out, and the next list forgets it.
    cache->removeDeviceWithDevId(kLamp);
    cache->drain();
    // The counter is used again from the request above. Left at 1, it would end the wait before
    // the new answer had come.
    answers = 0;
    JarvoSmartSceneManager::Devices left;
    manager->getActionDeviceListWithHomeId(homeId,
        [&](const JarvoSmartSceneManager::Devices& d) {
            ++answers;
            left = d;
        },
        [&](const NSError&) { ++answers; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    EXPECT_EQ(idsOf(left), std::vector<std::string> { kPlug });
    // The kept ids shrink along with the answer, so the lamp is gone from later room lookups as
    // well.
    EXPECT_EQ(manager->actionData(), std::vector<std::string> { kPlug });
}

// The whole catalogue comes first, because the weather lists after it are measured against its
// number of entries.
TEST_F(JarvoSmartSceneKit, TheConditionCatalogueOfAHomeAndOfAStranger)
{
    auto manager = JarvoSmartSceneManager::sharedInstance();
    int successes = 0, failures = 0;
    JarvoSmartSceneManager::ConditionCatalogue catalogue;
    manager->getAllConditionListWithFahrenheit(true, homeId,
        [&](const JarvoSmartSceneManager::ConditionCatalogue& c) {
            ++successes;
            catalogue = c;
        },
        [&](const NSError&) { ++failures; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(successes, 1);
    ASSERT_FALSE(catalogue.envConditions.empty());
    // Starts as false, so a catalogue without a "Temperature" entry fails just like one in the
    // wrong unit.
    bool fahrenheit = false;
    for (const auto& dp : catalogue.envConditions)
        if (dp.entityName == "Temperature")
            fahrenheit = dp.property["unit"].stringValue() == "°F";
    EXPECT_TRUE(fahrenheit) << "asked in Fahrenheit";
    // Counted here, before the refused request at the end adds to it.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.condition.all"), 1u);

    // The weather's choices alone, in each unit.
    for (bool inFahrenheit : { false, true }) {
        SCOPED_TRACE(inFahrenheit ? "Fahrenheit" : "Celsius");
        int ends = 0;
        std::vector<JarvoSmartSceneDPModel> weather;
        manager->getConditionListWithFahrenheit(inFahrenheit,
            [&](const std::vector<JarvoSmartSceneDPModel>& list) {
                ++ends;
                weather = list;
            },
            [&](const NSError&) { ++ends; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return ends > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(ends, 1);
        // The weather call has to offer as many choices as the weather part of the full catalogue,
        // in either unit.
        EXPECT_EQ(weather.size(), catalogue.envConditions.size());
        // Stays empty when there is no "Temperature" entry, which matches neither unit and fails
        // the check.
        std::string unit;
        for (const auto& dp : weather)
            if (dp.entityName == "Temperature")
                unit = dp.property["unit"].stringValue();
        EXPECT_EQ(unit, inFahrenheit ? "°F" : "°C");
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.condition.env"), 2u);

    // A home the account is no member of: one failure, no catalogue.
    successes = failures = 0;
    std::optional<NSError> error;
    // Uses the overload with a unit and passes none. The home id is one the account doesn't belong
    // to, so the cloud must refuse it.
    manager->getAllConditionListWithFahrenheit(false, std::nullopt, homeId + 1000,
        [&](const JarvoSmartSceneManager::ConditionCatalogue&) { ++successes; },
        [&](const NSError& e) {
            ++failures;
            error = e;
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
}

// Device and group lookups share one table, since both give the same kind of points and are
// answered through the same API.
TEST_F(JarvoSmartSceneKit, ActionPointsOfADeviceAndOfAGroupComeFromTheCloud)
{
    auto manager = JarvoSmartSceneManager::sharedInstance();
    using Points = std::vector<JarvoSmartSceneDPModel>;
    // Groups of the home: its points are its first member's.
    auto group = [&](const char* id, Value members) {
        return CloudHomeStore(cloud->store()).putGroup(Value::dict({ { "id", id }, { "homeId", homeId }, { "name", id },
            { "productId", "lamp.p" }, { "devIds", std::move(members) } }));
    };
    // The same two members in both orders, so that the answer is seen to follow the first member
    // and not the group's product: 7201 gives the lamp's points and 7202 the plug's.
    ASSERT_TRUE(group("7201", Value::array({ kLamp, kPlug })));
    ASSERT_TRUE(group("7202", Value::array({ kPlug, kLamp })));
    // A group without members isn't an error. It answers with success and an empty list.
    ASSERT_TRUE(group("7203", Value::array()));
    struct Case {
        const char* what;
        std::function<void(std::function<void(const Points&)>, JarvoSmartSceneManager::Failure)> ask;
        bool ok;
        const char* code;
        // Whose points come back; none for an empty answer.
        const char* devId;
    } cases[] = {
        { "the lamp", [&](auto ok, auto failed) { manager->getActionDeviceDPListWithDevId(kLamp, ok, failed); }, true, "", kLamp },
        { "a device of nobody's", [&](auto ok, auto failed) { manager->getActionDeviceDPListWithDevId("stranger-9", ok, failed); },
            false, "NOT_EXISTS", "" },
        { "a group of nobody's", [&](auto ok, auto failed) { manager->getActionGroupDPListWithGroupId("9999", ok, failed); }, false,
            "NOT_EXISTS", "" },
        { "a group led by the lamp", [&](auto ok, auto failed) { manager->getActionGroupDPListWithGroupId("7201", ok, failed); },
            true, "", kLamp },
        { "a group led by the plug", [&](auto ok, auto failed) { manager->getActionGroupDPListWithGroupId("7202", ok, failed); },
            true, "", kPlug },
        { "a group without members", [&](auto ok, auto failed) { manager->getActionGroupDPListWithGroupId("7203", ok, failed); },
            true, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int successes = 0, failures = 0;
        Points points;
        std::optional<NSError> error;
        c.ask(
            [&](const Points& p) {
                ++successes;
                points = p;
            },
            [&](const NSError& e) {
                ++failures;
                error = e;
            });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes, c.ok ? 1 : 0);
        EXPECT_EQ(failures, c.ok ? 0 : 1);
        if (!c.ok) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->stringCode(), c.code) << error->description();
            continue;
        }
        // An empty devId marks the row that expects no points, so there is no switch to look for.
        if (!*c.devId) {
            EXPECT_TRUE(points.empty());
            continue;
        }
        // The switch, named and with its two rows, set as an action.
        auto power = std::find_if(points.begin(), points.end(), [](const auto& p) { return p.dpId == 1; });
        // The iterator is used in the lines below, so a missing data point 1 has to end the test
        // here.
        ASSERT_NE(power, points.end());
        EXPECT_FALSE(power->entityName.empty());
        EXPECT_EQ(power->entityType, 1);
        // Each row pairs the value to send with the label to show, true with "On" and false with
        // "Off", in this order.
        EXPECT_EQ(power->valueRangeJson, Value::array({ Value::array({ true, "On" }), Value::array({ false, "Off" }) }));
        // Points of a group carry the id of the member they were taken from, not the group's own.
        for (const auto& p : points)
            EXPECT_EQ(p.devId, c.devId);
    }
    // One call for each of the six rows. The refused and the empty ones are counted too, so those
    // answers come from the cloud and not from a check in the kit.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.action.list"), 6u);
}

/*
 * Drives the config hub against the local cloud, from the first lookup through request, merge and
 * file write to the observers' callbacks. Each test publishes configurations or injects a fault,
 * runs an update and then compares the request, the stores, the reports and the host's events.
 * Most tests use a fresh hub whose declared list is empty, so that a request holds just what the
 * test caused. An update finishes in stages, completion block, merge, then file write, and the
 * helper waits for all of them before a test looks at the result. Time-based tests move the
 * fixture's clock instead of sleeping.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config/JVConfigHub.h"
#include "foundation/config/JVConfigHubError.h"
#include "foundation/config/JVConfigUsage.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"
#include "tests/foundation_config/CloudHostFixture.h"
#include "tools/cloud/CloudConfigCalls.h"

namespace {

constexpr const char* kPullApi = "jarvo.m.pull.config.data.for.app";

// One observer callback. The thread is noted while the callback runs, because the test checks it
// only later, from its own thread.
struct Report {
    std::string key;
    Value value;
    bool onMain { false };
};

class ConfigHubCloudTest : public CloudHostFixture {
protected:
    void SetUp() override
    {
        CloudHostFixture::SetUp();
        hub = JVConfigHubInternal::create();
        // An empty list replaces the hub's built-in declarations, which would otherwise add
        // entries to each request. Passing nullopt brings them back, as
        // MissesAndDeclarationsAreAskedFor does.
        hub->setDeclaredUsage(std::vector<JVConfigMetaData> {});
    }

    void TearDown() override
    {
        // Waits for queued file work before the temporary root goes away. The check is needed
        // because some tests end with a hub that was never set up or was shut down.
        if (hub && hub->isSetup())
            hub->localStore()->ioTaskSync([] {});
        hub.reset();
        // The facade's test sets up the shared hub; its scheduler must not
        // ask the next test's cloud.
        JVConfigHubInternal::sharedInstance()->shutdown();
        CloudHostFixture::TearDown();
    }

    // One update, waited for to the end of its merge.
    struct Outcome {
        int calls { 0 };
        std::optional<NSError> error;
        std::vector<JVConfigPatch> patches;
        bool mergedWhenCompleted { false };
    };
    Outcome update()
    {
        // Shared with the callback, so that a completion arriving after a timed-out wait still
        // writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        hub->updateConfigsFromRemoteWithCompleteBlock(
            [outcome](const std::optional<NSError>& error, const std::vector<JVConfigPatch>& patches) {
                outcome->calls++;
                outcome->error = error;
                outcome->patches = patches;
            });
        // Completion alone is not enough: the block can run before the merge is over, and
        // isUpdating() covers the rest. A refused update passes at once, since its block has been
        // called and nothing is running.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0 && !hub->isUpdating(); }, 20.0));
        // Delivers observer callbacks still queued on the main loop, so that the test sees all its
        // reports.
        NSRunLoop::runUntilIdle();
        // The merge's file write runs on the store's own queue; the next
        // update lists what the files hold.
        if (hub->isSetup())
            hub->localStore()->ioTaskSync([] {});
        return *outcome;
    }

    // Observers made here all append to one list, and only the key is kept, not name or group. A
    // report from the wrong series therefore shows up as an extra key.
    std::shared_ptr<JVConfigObserver> observe(const std::string& key, const std::string& name,
        const std::string& group)
    {
        return hub->addObserverForKey(key, name, group,
            [this](const std::string&, const std::string&, const std::string& k, const Value& value) {
                reports.push_back(Report { k, value, DispatchQueue::isMainThread() });
            });
    }

    // Keeps delivery order and duplicates, so a key reported twice appears twice. Tests sort
    // before comparing where the order between keys does not matter.
    std::vector<std::string> reportedKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& r : reports)
            keys.push_back(r.key);
        return keys;
    }

    // The input of the newest pull request, or a nil value when none has reached the cloud.
    Value lastInput() const
    {
        auto calls = cloud->receivedCalls(kPullApi);
        return calls.empty() ? Value() : calls.back().params["input"];
    }

    std::shared_ptr<JVConfigHubInternal> hub;
    std::vector<Report> reports;
};

} // namespace

TEST_F(ConfigHubCloudTest, NothingAnswersBeforeTheStart)
{
    EXPECT_TRUE(hub->valueForKey("wait", "config", "mosaiq").isNil());
    EXPECT_TRUE(hub->allMetaData().empty());
    EXPECT_TRUE(hub->missMatchList().empty()) << "no miss is noted before the start";
    // The refusal comes through the completion block with the busy code, the same one a second
    // update gets while the first is running.
    auto outcome = update();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), kJVConfigHubBusyError);
    EXPECT_EQ(outcome.error->domain(), kJVConfigHubErrorDomain);
    hub->setupWithAppId("");
    EXPECT_FALSE(hub->isSetup()) << "a missing app id leaves the hub unusable";
}

TEST_F(ConfigHubCloudTest, MissesAndDeclarationsAreAskedFor)
{
    hub->setupWithAppId("1001");
    // Set-up itself looks up the tracker value and misses, so the list starts with one entry. The
    // two lookups below add one each, 1 + 2 = 3, because repeated misses are not folded together.
    auto misses = hub->missMatchList();
    EXPECT_EQ(misses.size(), 1u) << "the tracker value was looked up";
    EXPECT_TRUE(hub->valueForKey("use_new_interaction", "guide", "activator").isNil());
    EXPECT_TRUE(hub->valueForKey("use_new_interaction", "guide", "activator").isNil());
    EXPECT_EQ(hub->missMatchList().size(), 3u) << "each failed lookup lists the configuration again";

    hub->setDeclaredUsage(std::nullopt);
    auto all = hub->allMetaData();
    // Counts the entries of one series; the list may hold the same series more than once.
    auto count = [&](const char* group, const char* name) {
        return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.group == group && r.name == name; });
    };
    EXPECT_EQ(count("mosaiq", "config"), 1) << "declared by the hub itself";
    EXPECT_EQ(count("activator", "guide"), 2) << "listed twice as missed";

    update();
    Value input = lastInput();
    ASSERT_TRUE(input.isArray());
    // The request carries the full list, repeats included: the series missed twice is sent twice.
    EXPECT_EQ(input.count(), all.size());
    EXPECT_EQ(input[0]["appId"], Value("1001"));
    EXPECT_TRUE(hub->missMatchList().empty()) << "a successful fetch empties the miss list";
    auto events = host->events(JV_EVENT_CONFIG_API);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], Value::dict({ { "result", true } })) << "no patches is still a success";
}

TEST_F(ConfigHubCloudTest, FullThenIncrementalPatchesMergeAndTellObservers)
{
    hub->setupWithAppId("1001");
    CloudConfigCalls::publish(*cloud, "jarvoclient:activator:guide",
        Value::dict({ { "use_new_interaction", "1" }, { "old", "x" } }));
    auto useNew = observe("use_new_interaction", "guide", "activator");
    auto old = observe("old", "guide", "activator");
    auto silent = hub->addObserverForKey("old", "guide", "activator", nullptr);
    ASSERT_TRUE(silent) << "an observer without a callback is registered";
    EXPECT_FALSE(hub->addObserverForKey("k", "guide", "", nullptr)) << "no group: not registered";
    // This miss puts the series into the request: nothing is declared and nothing is held yet.
    // Registering the observers is not relied on for that.
    hub->valueForKey("use_new_interaction", "guide", "activator");

    auto first = update();
    EXPECT_FALSE(first.error);
    ASSERT_EQ(first.patches.size(), 1u);
    EXPECT_TRUE(first.patches[0].isFull);
    // The order of reports between keys is not fixed. After sorting, index 0 is "old" and index 1
    // is "use_new_interaction", which the checks below rely on.
    std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    ASSERT_EQ(reportedKeys(), (std::vector<std::string> { "old", "use_new_interaction" }));
    EXPECT_EQ(reports[1].value, Value("1"));
    EXPECT_TRUE(reports[0].onMain && reports[1].onMain);
    EXPECT_EQ(hub->valueForKey("use_new_interaction", "guide", "activator"), Value("1"));

    // The next request names the held version; the cloud answers the change.
    reports.clear();
    // Against version 1 this changes use_new_interaction from 1 to 0, drops old and adds fresh.
    // Only the first two have observers, so two reports are expected although three keys differ.
    CloudConfigCalls::publish(*cloud, "jarvoclient:activator:guide",
        Value::dict({ { "use_new_interaction", "0" }, { "fresh", "n" } }));
    auto second = update();
    Value input = lastInput();
    // The first fetch emptied the miss list, so the held record is the only entry left to ask
    // about.
    ASSERT_EQ(input.count(), 1u);
    EXPECT_EQ(input[0]["lastVersion"], Value(1));
    EXPECT_EQ(input[0]["lastId"], Value("jarvoclient:activator:guide#1"));
    ASSERT_EQ(second.patches.size(), 1u);
    // The cloud knew the version named in the request, so it answered with the difference rather
    // than the whole configuration.
    EXPECT_FALSE(second.patches[0].isFull);
    std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    ASSERT_EQ(reportedKeys(), (std::vector<std::string> { "old", "use_new_interaction" }));
    EXPECT_TRUE(reports[0].value.isNil()) << "a deleted key reports nothing";
    EXPECT_EQ(reports[1].value, Value("0"));

    // What a new hub reads from the files alone.
    hub->localStore()->ioTaskSync([] {});
    // The second hub shares the data root but no memory with the first, so what it returns must
    // have been written to disk. The wait above lets the writer finish, and the one below lets the
    // reader's own queue finish.
    auto reader = JVConfigHubInternal::create();
    reader->setDeclaredUsage(std::vector<JVConfigMetaData> {});
    reader->setupWithAppId("1001");
    reader->localStore()->ioTaskSync([] {});
    EXPECT_EQ(reader->queryDataByConfigInfo(reader->configWithName("guide", "activator")),
        Value::dict({ { "use_new_interaction", "0" }, { "fresh", "n" } }));
    EXPECT_TRUE(std::filesystem::exists(documentsDirectory() + "/JVConfigHub_release/config_hub.meta"));
}

TEST_F(ConfigHubCloudTest, RepliesOfEveryShape)
{
    // Each case: the records held, the cloud's answer, what the stores and
    // observers see afterwards.
    struct Case {
        const char* what;
        Value output;
        std::optional<std::string> faultCode;
        Value expectedGuide;
        std::vector<std::string> expectedReports;
    };
    // The starting content for each case: a is "1" and b is "2". Cases that must change nothing
    // expect exactly this value back.
    const Value held = Value::dict({ { "a", "1" }, { "b", "2" } });
    // The data field is JSON text inside the reply, not a nested object, so a case can also supply
    // text that does not parse.
    auto patchJSON = [](const char* module, bool full, const char* data, int version) {
        return Value::dict({ { "module", module }, { "isFull", full }, { "data", data }, { "version", version },
            { "appVersion", "3.0" } });
    };
    // In the second case i inserts c=3, c changes a to 10 and d deletes b, so {a:1, b:2} becomes
    // {a:10, c:3} and all three keys are reported. The full patch of the first case also removes a
    // and b, but only z, the key it contains, is reported. In the third case the insert sets a to
    // 5 and the change then sets it to 6, which gives two reports for one key.
    const Case cases[] = {
        { "full", Value::array({ patchJSON("jarvoclient:activator:guide", true, R"({"z":"9"})", 2) }), std::nullopt,
            Value::dict({ { "z", "9" } }), { "z" } },
        { "insert, change, delete",
            Value::array({ patchJSON("jarvoclient:activator:guide", false, R"({"i":{"c":"3"},"c":{"a":"10"},"d":{"b":0}})", 2) }),
            std::nullopt, Value::dict({ { "a", "10" }, { "c", "3" } }), { "a", "b", "c" } },
        { "a key both inserted and changed ends changed and is reported twice",
            Value::array({ patchJSON("jarvoclient:activator:guide", false, R"({"i":{"a":"5"},"c":{"a":"6"}})", 2) }),
            std::nullopt, Value::dict({ { "a", "6" }, { "b", "2" } }), { "a", "a" } },
        { "an incremental patch of a series not asked for is skipped",
            Value::array({ patchJSON("jarvoclient:panel:standard", false, R"({"i":{"a":"x"}})", 2) }), std::nullopt,
            held, {} },
        { "a full patch without data changes nothing",
            Value::array({ patchJSON("jarvoclient:activator:guide", true, "{broken", 2) }), std::nullopt, held, {} },
        { "a reply that is no object", Value::array({ 1, 2 }), std::nullopt, held, {} },
        { "a failed call", Value(), std::string("SYSTEM_ERROR"), held, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one data root, so a new hub can find the files of the case before.
        // Removing the configuration and then setting the held record gives each case the same
        // start.
        hub = JVConfigHubInternal::create();
        hub->setDeclaredUsage(std::vector<JVConfigMetaData> {});
        hub->setupWithAppId("1001");
        auto record = *JVConfigMetaData::createMetaDataWithGroup("activator", "guide", 1, "d1", "3.0");
        hub->removeConfigWithName("guide", "activator");
        hub->setConfig(record, held);
        hub->localStore()->ioTaskSync([] {});
        // Set-up has already noted a miss for the tracker value. Clearing it leaves the lookup
        // made just before the update as the only miss, which the check after the update depends
        // on.
        hub->resetMissMatch();
        reports.clear();
        // Keeps the observers alive until the end of the case.
        std::vector<std::shared_ptr<JVConfigObserver>> observers;
        // Each key is watched in both series. The case with a panel patch expects no reports at
        // all, so it would fail if that patch reached either one.
        for (const char* key : { "a", "b", "c", "z" }) {
            observers.push_back(observe(key, "guide", "activator"));
            observers.push_back(observe(key, "standard", "panel"));
        }
        // The failed case has a nil output and must be picked first. A list of patches is wrapped
        // under "output" as a normal reply; the list of numbers replaces the whole result, so the
        // reply is not an object.
        if (c.faultCode)
            cloud->injectFault(CloudFault::serverError(kPullApi, *c.faultCode, "broken"));
        else if (c.output.isArray() && c.output[0].isDictionary())
            cloud->injectFault(CloudFault::overrideResult(kPullApi, Value::dict({ { "output", c.output } })));
        else
            cloud->injectFault(CloudFault::overrideResult(kPullApi, c.output));

        // Leaves one miss in the list, so the check below can tell a list that was emptied from
        // one that was empty from the beginning.
        hub->valueForKey("x", "missing", "g");
        auto outcome = update();
        EXPECT_EQ(outcome.error.has_value(), c.faultCode.has_value());
        EXPECT_EQ(hub->missMatchList().empty(), !c.faultCode.has_value()) << "a failed fetch keeps the misses";
        EXPECT_EQ(hub->valueForKey("a", "guide", "activator"), c.expectedGuide["a"]);
        EXPECT_EQ(hub->queryDataByConfigInfo(hub->configWithName("guide", "activator")), c.expectedGuide);
        auto keys = reportedKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.expectedReports);
        auto events = host->events(JV_EVENT_CONFIG_API);
        ASSERT_FALSE(events.empty());
        // The host collects events over all cases, so only the last one belongs to this update.
        EXPECT_EQ(events.back()["result"], Value(!c.faultCode));
        if (c.faultCode) {
            EXPECT_FALSE(events.back()["errorMsg"].stringValue().empty());
            EXPECT_EQ(events.back()["errorCode"], Value(static_cast<long long>(outcome.error->code())));
        }
        // Finishes this hub's file writes before the next case opens the same directory with a new
        // hub.
        hub->localStore()->ioTaskSync([] {});
    }
}

TEST_F(ConfigHubCloudTest, RefusedUpdates)
{
    hub->setupWithAppId("1001");
    // Drops the tracker miss from set-up. With nothing declared, held or missed there is nothing
    // to ask for, and the update ends with its own error code instead of a request.
    hub->resetMissMatch();
    auto nothing = update();
    ASSERT_TRUE(nothing.error);
    EXPECT_EQ(nothing.error->code(), kJVConfigHubNothingToUpdateError);
    EXPECT_EQ(nothing.error->localizedDescription(), "config hub no need to update.");
    EXPECT_FALSE(hub->isUpdating());

    hub->valueForKey("k", "n", "g");
    // The cloud keeps the request unanswered, which holds the hub in its updating state for as
    // long as the second call needs.
    cloud->injectFault(CloudFault::make(kPullApi, CloudFault::Kind::Hold));
    int firstCalls = 0;
    hub->updateConfigsFromRemoteWithCompleteBlock([&](const auto&, const auto&) { firstCalls++; });
    EXPECT_TRUE(hub->isUpdating());
    auto busy = std::make_shared<std::optional<NSError>>();
    // The refusal is delivered before the call returns, so the check below needs no run loop.
    hub->updateConfigsFromRemoteWithCompleteBlock([busy](const auto& error, const auto&) { *busy = error; });
    ASSERT_TRUE(busy->has_value()) << "refused at once";
    EXPECT_EQ((*busy)->code(), kJVConfigHubBusyError);
    // Being busy does not mean the request has arrived. Waiting for it first makes sure that the
    // release has a call to answer.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    cloud->releaseHeld();
    // The first update still completes, and exactly once: the refused call neither cancelled it
    // nor used its block.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return firstCalls == 1 && !hub->isUpdating(); }, 20.0));
}

TEST_F(ConfigHubCloudTest, SchedulerRunsOnThePlatformClock)
{
    hub->setupWithAppId("1001");
    // Something to ask for at every update.
    hub->setDeclaredUsage(std::vector<JVConfigMetaData> {
        *JVConfigMetaData::createMetaDataWithGroup("mosaiq", "config", 0, std::nullopt, std::nullopt) });
    // 2.9 s is just short of the delay and the next 0.1 s completes the 3 s, which pins the moment
    // the scheduler is made.
    clock->advance(2.9);
    EXPECT_FALSE(hub->updateScheduler());
    clock->advance(0.1);
    auto scheduler = hub->updateScheduler();
    ASSERT_TRUE(scheduler) << "made 3 seconds after the start";
    EXPECT_EQ(scheduler->minUpdateInterval(), 180);
    // This first request must be over before the counting starts, because the checks below compare
    // running totals.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount(kPullApi) == 1 && !hub->isUpdating(); }, 20.0))
        << "the first update is queued behind it";
    double started = scheduler->lastUpdateTriggerTime();

    // Simulates the app coming to the foreground and returns the total number of pull requests so
    // far. If no update starts, the wait ends at once and the total is unchanged.
    auto foreground = [&] {
        NSNotificationCenter::defaultCenter().post(kJVApplicationWillEnterForegroundNotification);
        NSRunLoop::runUntil([&] { return !hub->isUpdating(); }, 20.0);
        NSRunLoop::runUntilIdle();
        return cloud->receivedCount(kPullApi);
    };
    // The interval is 180 s. At 100 s nothing is due; 81 s more makes 181 s and triggers the
    // second request. That moves the trigger time, so 1 s later nothing is due again.
    clock->advance(100);
    EXPECT_EQ(foreground(), 1u) << "100 s after the last trigger: nothing";
    clock->advance(81);
    EXPECT_EQ(foreground(), 2u) << "181 s: an update";
    EXPECT_DOUBLE_EQ(scheduler->lastUpdateTriggerTime(), started + 181);
    clock->advance(1);
    EXPECT_EQ(foreground(), 2u) << "the interval starts again";

    // The remote interval follows the merge: "abc" makes it 0.
    CloudConfigCalls::publish(*cloud, "jarvoclient:mosaiq:config", Value::dict({ { "wait", "abc" } }));
    // This direct update is the third request, which is why the next foreground entry brings the
    // total to 4.
    update();
    EXPECT_EQ(scheduler->minUpdateInterval(), 0);
    clock->advance(0.5);
    EXPECT_EQ(foreground(), 4u) << "every foreground entry updates";
    // Text that is a number is used as seconds: "600" gives an interval of 600.
    CloudConfigCalls::publish(*cloud, "jarvoclient:mosaiq:config", Value::dict({ { "wait", "600" } }));
    update();
    EXPECT_EQ(scheduler->minUpdateInterval(), 600);

    auto before = cloud->receivedCount(kPullApi);
    hub->shutdown();
    EXPECT_FALSE(hub->isSetup());
    // 601 s is past the 600 s interval, so an update would be due if the hub were still running.
    clock->advance(601);
    EXPECT_EQ(foreground(), before) << "a hub shut down updates no more";
}

TEST_F(ConfigHubCloudTest, AHubShutDownBeforeItsSchedulerIsMadeNeverAsks)
{
    hub->setupWithAppId("1001");
    hub->setDeclaredUsage(std::vector<JVConfigMetaData> {
        *JVConfigMetaData::createMetaDataWithGroup("mosaiq", "config", 0, std::nullopt, std::nullopt) });
    // The first set-up would make its scheduler at 3 s and the second, done at 1 s, at 4 s. Both
    // hubs are shut down by then, and the advance to 6 s passes both moments without a scheduler
    // or a request.
    clock->advance(1);
    hub->shutdown();
    hub->setupWithAppId("1002");
    hub->shutdown();
    clock->advance(5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(hub->updateScheduler());
    EXPECT_EQ(cloud->receivedCount(kPullApi), 0u);

    // Set up again: one scheduler, three seconds after this set-up.
    hub->setupWithAppId("1003");
    // The delay counts from the third set-up, at 6 s, so the scheduler is due at 9 s. The check at
    // 8.9 s shows that neither earlier set-up brings it forward.
    clock->advance(2.9);
    EXPECT_FALSE(hub->updateScheduler());
    clock->advance(0.1);
    EXPECT_TRUE(hub->updateScheduler());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount(kPullApi) == 1 && !hub->isUpdating(); }, 20.0));
    // The request carries the id of the latest set-up, not one left from the two before it.
    EXPECT_EQ(lastInput()[0]["appId"], Value("1003"));
}

TEST_F(ConfigHubCloudTest, ConfigObjectsFollowUpdates)
{
    hub->setupWithAppId("1001");
    std::vector<std::pair<Value, Value>> changes;
    // Without a stored value the object returns its default, 7. The block receives the value
    // before and after a change, and the hub is passed in so that the object does not depend on
    // the shared one.
    auto object = JVConfigObject::create("limit", "config", "hybrid", JVConfigValueClass::number(), Value(7),
        [&](const std::string&, const std::string&, const std::string&, const Value& before, const Value& after) {
            EXPECT_TRUE(DispatchQueue::isMainThread());
            changes.emplace_back(before, after);
        },
        hub);
    EXPECT_EQ(object->value(), Value(7));
    CloudConfigCalls::publish(*cloud, "jarvoclient:hybrid:config", Value::dict({ { "limit", "42" } }));
    update();
    ASSERT_EQ(changes.size(), 1u);
    // The value before the first update is the default, not nil. The published text "42" arrives
    // as the number 42, because the object was made for the number class.
    EXPECT_EQ(changes[0].first, Value(7));
    EXPECT_EQ(changes[0].second, Value(42));
    EXPECT_EQ(object->value(), Value(42));
    EXPECT_EQ(object->description(), "Group: hybrid\nName: config\nKey: limit\nValue: 42");

    auto noKey = JVConfigObject::createWithPath(JVConfigPath { "hybrid", "config", "" }, JVConfigValueClass::number(),
        Value(1), nullptr, hub);
    EXPECT_FALSE(noKey->observer()) << "a path without a key is never updated";
    EXPECT_EQ(noKey->value(), Value(1));

    EXPECT_EQ(hub->observerCountForPath("hybrid.config.limit"), 1u);
    // The object holds the registration; once it is destroyed the hub counts no observer for the
    // path.
    object.reset();
    EXPECT_EQ(hub->observerCountForPath("hybrid.config.limit"), 0u) << "the registration ends with the object";
}

TEST_F(ConfigHubCloudTest, EnvironmentsKeepTheirOwnStores)
{
    hub->setupWithAppId("1001");
    // The same record is written in both environments, so the two stores differ only in the value
    // of k.
    auto record = *JVConfigMetaData::createMetaDataWithGroup("g", "n", 1, "d", "3.0");
    hub->setConfig(record, Value::dict({ { "k", "release" } }));
    EXPECT_EQ(hub->valueForKey("k", "n", "g"), Value("release"));

    // The hub is not told about the switch. It notices the new environment at its next access,
    // here the lookup below.
    host->setEnvironment(0);
    EXPECT_TRUE(hub->valueForKey("k", "n", "g").isNil()) << "the memory store was emptied, the daily store is empty";
    EXPECT_TRUE(hub->memoryStore()->allMetaData().empty());
    EXPECT_EQ(hub->localStore()->rootPath(), documentsDirectory() + "/JVConfigHub_daily");
    hub->setConfig(record, Value::dict({ { "k", "daily" } }));
    // Lets the daily write reach its file before the environment changes back.
    hub->localStore()->ioTaskSync([] {});

    host->setEnvironment(2);
    hub->localStore()->ioTaskSync([] {});
    // Reading "release" again shows that the daily write under the same name and key did not touch
    // the release store.
    EXPECT_EQ(hub->valueForKey("k", "n", "g"), Value("release"));
    EXPECT_EQ(hub->localStore()->rootPath(), documentsDirectory() + "/JVConfigHub_release");
}

TEST_F(ConfigHubCloudTest, TheFacadeReachesTheSharedHub)
{
    // The facade works on one hub for the whole process rather than on the fixture's own, so what
    // is started here lasts beyond the test body until tear-down shuts it down.
    auto shared = JVConfigHub::sharedInstance();
    EXPECT_EQ(shared, JVConfigHubInternal::sharedInstance());
    JVConfigHub::startWithAppId("2002");
    EXPECT_TRUE(shared->isSetup());
    EXPECT_EQ(shared->appId(), "2002");
    EXPECT_EQ(JVConfigHubInternal::currentAppId(), "2002");
    auto observer = JVConfigHub::addObserverForKey("id", "tracker", "mosaiq", nullptr);
    ASSERT_TRUE(observer);
    JVConfigHub::removeObserver(observer);
    // Compares addresses: the facade must hand out the same usage object, not an equal copy.
    EXPECT_EQ(&JVConfigHub::p_getUserConfigUsage(), &JVConfigUsage::userConfigUsage());
    CloudConfigCalls::publish(*cloud, "jarvoclient:mosaiq:tracker", Value::dict({ { "id", "T-1" } }));
    JVConfigHub::updateConfigsImmediately();
    // No update call is waited on here; the tracker's event itself signals that the published
    // value has been merged and noticed.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !host->events(JV_EVENT_CONFIG_TRACKER).empty(); }, 20.0))
        << "the tracker value reports its coverage";
    EXPECT_EQ(host->events(JV_EVENT_CONFIG_TRACKER)[0], Value::dict({ { "trackerId", "T-1" } }));
    // Tear-down drains only the fixture's hub. The shared one must finish its update and file
    // writes here, before the data root is removed.
    NSRunLoop::runUntil([&] { return !shared->isUpdating(); }, 20.0);
    shared->localStore()->ioTaskSync([] {});
}

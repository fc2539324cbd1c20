// SIG mesh data points, groups, the online patrol and node reset against
// the simulated mesh on the air: a light switched, dimmed, warmed and put in
// colour mode through the proxy with its statuses in the device cache, a
// vendor-frame product whose negative value comes back as itself, a
// three-element switch subscribed to three groups, a group publish to the
// group address over the proxy, a node out of the air
// found by the patrol on the manual clock, and a reset after the removal.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/foundation/Hex.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"
#include "tests/sdk/mesh/sig/SigMeshApmEvents.h"

using namespace sigmeshtest;

namespace {

// The outer type is the same "obj" for all points; the kind of value and its limits sit inside
// `property`, which is where the schemas below differ.
Value schemaPoint(int id, const char* code, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
}

// Serves both the lamps and the vendor-frame plug. The limits matter to the tests: 300 and 500 fit
// bright_value's 10 to 1000 while 5000 does not, and offset goes down to -100 so that -5 is a
// legal value.
Value lightSchema()
{
    return Value::array({ schemaPoint(20, "switch_led", Value::dict({ { "type", "bool" } })),
        schemaPoint(21, "work_mode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "colour", "scene", "music" }) } })),
        schemaPoint(22, "bright_value", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } })),
        schemaPoint(23, "temp_value", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } })),
        schemaPoint(24, "colour_data", Value::dict({ { "type", "string" } })),
        schemaPoint(101, "countdown", Value::dict({ { "type", "value" }, { "min", -100000 }, { "max", 100000 } })),
        schemaPoint(102, "offset", Value::dict({ { "type", "value" }, { "min", -100 }, { "max", 100 } })) });
}

// Point n stands for element n of the switch, so a test can tell from the point that changed which
// element heard a message.
Value switchSchema()
{
    return Value::array({ schemaPoint(1, "switch_1", Value::dict({ { "type", "bool" } })),
        schemaPoint(2, "switch_2", Value::dict({ { "type", "bool" } })),
        schemaPoint(3, "switch_3", Value::dict({ { "type", "bool" } })) });
}

// A node of the mesh program: the air helper's provisioned record, a light or a switch.
Value node(int i, bool light, int elements = 1)
{
    // The index fixes the node's address and device key: node 0 sits at 0x0100, node 1 at 0x0108,
    // node 2 at 0x0110. The step of eight leaves room for further elements, so a three-element
    // node 1 takes 0x0108 to 0x010A.
    Value record = provisioned(i);
    record.set("light", light);
    record.set("elements", elements);
    return record;
}


// Puts a device of home 7 into the cache. For a node on the air, `nodeId` and `devKey` have to
// agree with the index given to node(): "0108" goes with devKeyOf(1). An id that no started node
// has, such as "0200", makes a device that never answers.
void cacheDevice(const std::string& devId, const std::string& nodeId, const std::string& pcc, const Value& schema,
    const Bytes& devKey, const Value& dps = Value::dict())
{
    Value json = devicekit::deviceJSON(devId);
    json.set("homeId", 7);
    json.set("capability", 1 << 15);
    json.set("nodeId", nodeId);
    json.set("meshCategory", pcc);
    // The schema goes in as JSON text, whereas the data points stay a dictionary.
    json.set("schema", schema.toJSON());
    json.set("dps", dps);
    json.set("devKey", hexEncode(devKey));
    // Offline in the cloud but reachable over the mesh, so that commands take the mesh road. Tests
    // that need another starting state change the record afterwards.
    json.set("isOnline", false);
    json.set("isMeshBleOnline", true);
    auto cache = JVHomeCacheService::sharedInstance();
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(json), 7);
    cache->drain();
}

// Looks the record up afresh at each call, so a wait that calls it sees the newest values. The
// tests use the result without a null check and also write through it, so cacheDevice() has to
// come first.
std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

// Keeps what the manager tells its delegate, in order of arrival. The tests rely on that order:
// they match results[n] to the nth group change they asked for.
class Groups : public JarvoSmartSIGMeshManagerDelegate {
public:
    void sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& group, const std::string& nodeId,
        const std::optional<NSError>& error) override
    {
        results.push_back({ group, nodeId, error });
    }
    void sigMeshManager_queryDeviceModel(JarvoSmartSIGMeshManager&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        std::uint32_t group) override
    {
        // A missing device is kept as an empty id, so the answer still counts and nothing is
        // dereferenced.
        members.push_back({ device ? device->devId() : "", group });
    }
    // An empty `error` means that the change succeeded.
    struct Result {
        std::string group;
        std::string nodeId;
        std::optional<NSError> error;
    };
    std::vector<Result> results;
    std::vector<std::pair<std::string, std::uint32_t>> members;
};

// The kit with its manager logged in through the mesh's first node.
class SigMeshDataPointAirTest : public ::testing::Test {
protected:
    // The world comes before the manager, so the manager is created with the manual clock, the
    // mesh state and the sequence counter already in place. No login happens here: a test first
    // fills the cache, or checks what a command does without a proxy.
    void start(const std::vector<Value>& records)
    {
        devicekit::resetKit();
        world = std::make_unique<MeshWorld>();
        world->addMesh(records);
        manager = freshAirManager();
        owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange,
            [this](const NSNotification& n) { posted.push_back(JVNotificationPayload::valueOf(n)); });
    }
    // Scans for the home's mesh and waits for the proxy login. A failed ASSERT in here leaves this
    // helper, not the test that called it.
    void login()
    {
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    }
    // The order matters: the observer's owner and the manager go while the world is still there,
    // then the world stops its mesh programs and puts back the mesh state and counter it had
    // saved. The kit is reset last, so that the next test starts with nothing left over.
    void TearDown() override
    {
        owner.reset();
        JarvoSmartSIGMeshManager::resetShared();
        manager.reset();
        world.reset();
        devicekit::resetKit();
    }
    // Publishes through the device object; the error if it failed.
    std::optional<NSError> publish(const std::string& devId, const Value& dps)
    {
        // Both callbacks write to these locals by reference, which is why the method waits for an
        // end before it returns. Success and failure share one counter, so one of each would show
        // up as 2.
        int ends = 0;
        std::optional<NSError> error;
        JarvoSmartDevice::deviceWithDeviceId(devId)->publishDps(dps, 0, [&] { ++ends; }, [&](const NSError& e) {
            error = e;
            ++ends;
        });
        EXPECT_TRUE(world->until([&] { return ends > 0; }));
        // Gives a second callback the chance to arrive; without this pause the count of 1 would be
        // checked too early to notice it.
        world->settle(0.05);
        EXPECT_EQ(ends, 1);
        return error;
    }
    // Counts notifications, not values: one that carries points 20 and 22 counts once for either
    // id. Each match adds 1, since the comparison and the `contains` test are joined before the
    // addition.
    int changesOf(const std::string& devId, const std::string& dpId)
    {
        int n = 0;
        for (const Value& p : posted)
            n += p["devId"].stringValue() == devId && p["dps"].contains(dpId);
        return n;
    }

    std::unique_ptr<MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
    std::shared_ptr<int> owner;
    // Payloads of the data point notifications since start() or the last clear(); a test clears it
    // just before the action whose reports it counts.
    std::vector<Value> posted;
};

} // namespace

// Runs five commands through one lamp. For each one it checks three separate things: the publish
// ended without an error, the node's status changed the cache, and the change was posted exactly
// once.
TEST_F(SigMeshDataPointAirTest, ALightIsSwitchedDimmedAndWarmedAndEachStatusReportsOnce)
{
    meshtest::MeshLogCapture logs;
    start({ node(0, true) });
    // The starting values differ from what the steps will report: 20 is off before it goes on, and
    // 22 is 1000 before it goes to 500. A wait on the cache therefore cannot be met by an old
    // value.
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0), Value::dict({ { "20", false }, { "22", 1000 } }));
    auto error = publish("lamp", Value::dict({ { "20", true } }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MeshErrors::NotLoggedIn) << "no proxy yet";

    login();
    // `dpId` and `reported` say which point to watch and what the cache has to hold afterwards.
    // The last step switches off what the first one switched on, so it is a real change too.
    struct Step {
        const char* name;
        Value dps;
        const char* dpId;
        Value reported;
    } steps[] = {
        { "switched on", Value::dict({ { "20", true } }), "20", true },
        { "dimmed to half", Value::dict({ { "22", 500 } }), "22", 500 },
        { "warmed to the middle", Value::dict({ { "23", 500 } }), "23", 500 },
        { "colour mode", Value::dict({ { "21", "colour" } }), "21", "colour" },
        { "switched off", Value::dict({ { "20", false } }), "20", false },
    };
    for (const auto& step : steps) {
        posted.clear();
        auto failed = publish("lamp", step.dps);
        ASSERT_FALSE(failed) << step.name << ": " << failed->description();
        // The end of the publish is not taken as the arrival of the status, so the cache gets a
        // wait of its own.
        ASSERT_TRUE(world->until([&] { return record("lamp")->dps()[step.dpId] == step.reported; }))
            << step.name << ": the node's status reached the cache";
        // A duplicate report would come after the first one; this lets it in before the
        // notifications are counted.
        world->settle(0.1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(changesOf("lamp", step.dpId), 1) << step.name;
    }
    // Each status the node sent is logged with what it handed on and from where.
    for (const char* heard : { "receivedGeneric Onoff Message -- 01  ---  soruce node : 0100",
             "received Lightness Message -- ", "received Light CTL Message temperature: " }) {
        // The text may stand anywhere in a line. The first entry also pins the value 01 and the
        // node 0100, while the other two fix just the wording before the value.
        bool logged = false;
        for (const std::string& line : logs.lines())
            logged = logged || line.find(heard) != std::string::npos;
        EXPECT_TRUE(logged) << heard;
    }

    // The fourth step left the mode at "colour", so this publish asks for what the cache already
    // holds. The count at the end of the test confirms that no change of point 21 was posted.
    posted.clear();
    EXPECT_FALSE(publish("lamp", Value::dict({ { "21", "colour" } }))) << "the same mode is not sent again, and succeeds";
    // The device object's schema check comes first (1507); the panel's road meets the kit's own.
    error = publish("lamp", Value::dict({ { "22", "bright" } }));
    ASSERT_TRUE(error) << "a brightness that is no number";
    EXPECT_EQ(error->code(), 1507);
    int ends = 0;
    // Calling the manager directly passes by the device object's check. The schema calls point 24
    // a plain string and sets no length, so it is the manager that has to refuse these 11
    // characters.
    manager->publishDps("0100", record("lamp")->schemaArray(), Value::dict({ { "24", "00f003e803e" } }), "1100", false,
        [&](Status sent) {
            ++ends;
            // An ASSERT, because error() may be read only when the status holds one; on failure it
            // leaves the callback.
            ASSERT_FALSE(sent) << "a colour of 11 digits";
            EXPECT_EQ(sent.error().code(), MeshErrors::InvalidArgument);
        });
    // Checked with no wait in between: the refusal has to arrive before publishDps returns.
    EXPECT_EQ(ends, 1);
    world->settle(0.3);
    EXPECT_EQ(changesOf("lamp", "21"), 0);
}

// Category 1120 takes the vendor road where the lamps' 1100 does not, though the schema is the
// same. Read back as an unsigned 32-bit number, -5 would be 4294967291, so waiting for -5 itself
// checks the sign.
TEST_F(SigMeshDataPointAirTest, AVendorFrameProductReportsItsPointsSignedAndAnswersQueries)
{
    start({ node(0, false) });
    cacheDevice("plug", "0100", "1120", lightSchema(), devKeyOf(0));
    login();
    ASSERT_FALSE(publish("plug", Value::dict({ { "101", 300 }, { "102", -5 }, { "20", true } })));
    // The wait is for point 102 alone; 101 and 20 are read right after it, so they are expected in
    // the cache by the time 102 is there.
    ASSERT_TRUE(world->until([&] { return record("plug")->dps()["102"] == Value(-5); }));
    EXPECT_EQ(record("plug")->dps()["101"], Value(300));
    EXPECT_EQ(record("plug")->dps()["20"], Value(true));

    // The cache forgets; a query brings the node's values back.
    record("plug")->setDps(Value::dict());
    posted.clear();
    manager->queryDps(*record("plug"), { "102", "101" });
    ASSERT_TRUE(world->until([&] { return record("plug")->dps()["102"] == Value(-5); }));
    EXPECT_EQ(record("plug")->dps()["101"], Value(300));
    world->settle(0.1);
    NSRunLoop::runUntilIdle();
    // The values equal those from before the query, but the emptied record makes them a change
    // again, which is to be posted once.
    EXPECT_EQ(changesOf("plug", "102"), 1);
}

// Covers the life of a subscription: refused without a proxy, joined, heard through the group
// address, listed as a member and left again. Valid and invalid changes are queued together to
// show that the answers keep the order of the calls.
TEST_F(SigMeshDataPointAirTest, AThreeElementSwitchJoinsThreeGroupsOneChangeAtATime)
{
    start({ node(0, true), node(1, false, 3) });
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0));
    cacheDevice("switch", "0108", "2300", switchSchema(), devKeyOf(1),
        Value::dict({ { "1", false }, { "2", false }, { "3", false } }));
    auto groups = std::make_shared<Groups>();
    manager->setDelegate(groups);
    manager->addDeviceToGroup("switch", 0xC010);
    // Runs the queued work without moving the manual clock, so the refusal must not depend on a
    // timer.
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(groups->results.size(), 1u);
    EXPECT_EQ(groups->results[0].error->message(), "device is not connected in ble list!");
    // Dropped so that the indexes below start at 0 with the first change after the login.
    groups->results.clear();

    login();
    manager->addDeviceToGroup("switch", 0xC010);
    // 0xBFFF is 49151, one below the lowest group address 0xC000, and so tests the edge of the
    // range.
    manager->addDeviceToGroup("switch", 0xBFFF);
    manager->addDeviceToGroup("nobody", 0xC010);
    manager->addDeviceToGroup("lamp", 0xC000);
    // With the default pace, 60 lets the manual clock move 60 seconds instead of 20, as the
    // changes run one after another and each may need several messages.
    ASSERT_TRUE(world->until([&] { return groups->results.size() == 4; }, 60.0));
    world->settle(0.2);
    ASSERT_EQ(groups->results.size(), 4u) << "one result per change";
    EXPECT_EQ(groups->results[0].group, "c010");
    EXPECT_EQ(groups->results[0].nodeId, "0108");
    // The streamed text is evaluated only if the check fails, which is when there is an error to
    // describe.
    EXPECT_FALSE(groups->results[0].error) << groups->results[0].error->description();
    // This refusal and the next need no node, yet they take places 1 and 2, behind the switch's
    // own result: a bad request waits its turn as well.
    EXPECT_EQ(groups->results[1].error->message(), "group address start from 0xC000, invalid group address 49151");
    EXPECT_EQ(groups->results[2].error->message(), "invalid devId");
    EXPECT_EQ(groups->results[3].group, "c000");
    EXPECT_FALSE(groups->results[3].error) << "a light's models subscribe on its one element";

    // Group c012 reaches the switch's third element only.
    auto set = JVSIGMeshCommondModel::genericOnOffSet(Bytes { 0x01 }, false);
    ASSERT_TRUE(set);
    manager->proxyNode()->createSessionWithDestinationAddress(Bytes { 0xC0, 0x12 }, *set);
    ASSERT_TRUE(world->until([&] { return record("switch")->dps()["3"] == Value(true); }));
    // Read after point 3 has come in; a message taken by all three elements would have turned
    // these on as well.
    EXPECT_EQ(record("switch")->dps()["1"], Value(false));
    EXPECT_EQ(record("switch")->dps()["2"], Value(false));

    manager->queryGroupMember(0xC000);
    ASSERT_TRUE(world->until([&] { return !groups->members.empty(); }));
    EXPECT_EQ(groups->members[0], (std::pair<std::string, std::uint32_t> { "lamp", 0xC000 }));

    // Leaving names the same first group as joining did, and the one call also takes the third
    // element out of 0xC012. Its result is the fifth, at index 4.
    manager->deleteDeviceToGroup("switch", 0xC010);
    ASSERT_TRUE(world->until([&] { return groups->results.size() == 5; }, 60.0));
    EXPECT_FALSE(groups->results[4].error);
    // The earlier message left point 3 on in the cache. It is set back by hand so that a report
    // from the element, which would say on, could be told from silence.
    record("switch")->setDps(Value::dict({ { "3", false } }));
    manager->proxyNode()->createSessionWithDestinationAddress(Bytes { 0xC0, 0x12 }, *set);
    // Silence cannot be waited for by a condition, so the other processes get time to answer while
    // the manual clock stands.
    world->settle(0.5);
    EXPECT_EQ(record("switch")->dps()["3"], Value(false)) << "out of the group, the element no longer hears it";
}

// A SIG mesh group's publish over the proxy to the group address: every
// subscribed member switches, a light outside the group does not, and the
// group answers once; without a proxy it fails once with the manager's error.
TEST_F(SigMeshDataPointAirTest, AGroupPublishGoesToTheGroupAddressOverTheProxyAndAnswersOnce)
{
    start({ node(0, true), node(1, true), node(2, true) });
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0), Value::dict({ { "20", false } }));
    cacheDevice("lamp2", "0108", "1100", lightSchema(), devKeyOf(1), Value::dict({ { "20", false } }));
    cacheDevice("outsider", "0110", "1100", lightSchema(), devKeyOf(2), Value::dict({ { "20", false } }));
    auto cache = JVHomeCacheService::sharedInstance();
    // The two members count as online in the cloud, while the outsider stays offline. That is why
    // asked() below has to switch the flag for a member and the outsider can be queried directly.
    for (const char* id : { "lamp", "lamp2" })
        record(id)->setIsOnline(true);
    constexpr std::int64_t kGroup = 8801;
    auto groupRecord = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", kGroup }, { "name", "Lights" } }));
    groupRecord->setGroupId(std::to_string(kGroup));
    groupRecord->setType(3);
    // The local id is decimal: 49153 is 0xC001, the address the two lamps subscribe to below. If
    // the two differed, the publish would go to a group in which no lamp listens.
    groupRecord->setLocalId("49153");
    groupRecord->setPcc("1100");
    groupRecord->setMeshId("sigmesh1");
    cache->addGroupModel(groupRecord, 7);
    // This makes the lamps members in the home's records; their nodes hear the group address only
    // after the addDeviceToGroup calls further down.
    cache->updateDeviceGroupRelationWithDeviceList({ "lamp", "lamp2" }, kGroup, false);
    cache->drain();
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup);
    struct Ends {
        int successes { 0 };
        int failures { 0 };
        std::optional<NSError> error;
    };
    // Publishes to the group and returns how it ended. The callbacks refer to the local `ends`, so
    // it waits for the answer, and a little longer for a second one, before handing back a copy.
    auto publishToGroup = [&](const Value& dps) {
        Ends ends;
        group->publishDps(dps, [&] { ++ends.successes; }, [&](const NSError& e) {
            ++ends.failures;
            ends.error = e;
        });
        // Neither callback may run inside publishDps itself, and this holds for the refused
        // publishes too.
        EXPECT_EQ(ends.successes + ends.failures, 0) << "the answer comes later";
        EXPECT_TRUE(world->until([&] { return ends.successes + ends.failures > 0; }));
        world->settle(0.05);
        EXPECT_EQ(ends.successes + ends.failures, 1);
        return ends;
    };

    // Published before the login, so the group is complete in the cache but there is no proxy to
    // send through.
    Ends offline = publishToGroup(Value::dict({ { "20", true } }));
    ASSERT_EQ(offline.failures, 1);
    EXPECT_EQ(offline.error->code(), MeshErrors::NotLoggedIn);

    auto groups = std::make_shared<Groups>();
    manager->setDelegate(groups);
    login();
    manager->addDeviceToGroup("lamp", 0xC001);
    manager->addDeviceToGroup("lamp2", 0xC001);
    ASSERT_TRUE(world->until([&] { return groups->results.size() == 2; }, 60.0));
    for (const auto& r : groups->results)
        ASSERT_FALSE(r.error) << r.error->description();

    // The group's sets go unacknowledged: each light is asked afterwards,
    // over the mesh (a record online in the cloud would be asked through a gateway).
    auto asked = [&](const char* devId, const char* dpId, const Value& expected) {
        // The flag is put back after the wait, so the next group publish finds the member online
        // as before. The result says whether the expected value reached the cache in time.
        bool online = record(devId)->isOnline();
        record(devId)->setIsOnline(false);
        manager->getDeviceStatus(*record(devId));
        bool heard = world->until([&] { return record(devId)->dps()[dpId] == expected; });
        record(devId)->setIsOnline(online);
        return heard;
    };
    Ends on = publishToGroup(Value::dict({ { "20", true } }));
    EXPECT_EQ(on.successes, 1);
    EXPECT_TRUE(asked("lamp", "20", true));
    EXPECT_TRUE(asked("lamp2", "20", true));
    // Emptied first, because the record was cached with point 20 off: only a fresh answer can
    // bring the point back, and its value then shows the lamp's real state.
    record("outsider")->setDps(Value::dict());
    manager->getDeviceStatus(*record("outsider"));
    ASSERT_TRUE(world->until([&] { return record("outsider")->dps().contains("20"); })) << "the outsider answers";
    EXPECT_EQ(record("outsider")->dps()["20"], Value(false)) << "a light outside the group heard nothing";

    Ends dimmed = publishToGroup(Value::dict({ { "22", 300 } }));
    EXPECT_EQ(dimmed.successes, 1);
    EXPECT_TRUE(asked("lamp2", "22", 300));

    // bright_value ends at 1000, so 5000 is refused, again with exactly one callback.
    Ends wrong = publishToGroup(Value::dict({ { "22", 5000 } }));
    EXPECT_EQ(wrong.failures, 1) << "a brightness beyond the schema's range";
}

TEST_F(SigMeshDataPointAirTest, ThePatrolMarksANodeOutOfTheAirOfflineAndStopsWithEveryTimer)
{
    start({ node(0, true) });
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0));
    // No node with the address 0x0200 was started, so the patrol's question to it stays
    // unanswered.
    cacheDevice("gone", "0200", "1100", lightSchema(), devKeyOf(5));
    login();
    auto online = manager->onlineManager();
    ASSERT_TRUE(world->until([&] { return online->patrolArmed(); })) << "the empty offline pass finished at once";
    EXPECT_FALSE(online->queryOfflineIsRunning());
    // Stops 0.1 short of the period for two nodes and leaves the rest to the wait below, which
    // moves by 0.02 at a time and looks at the state between steps. One jump past the end could
    // miss the patrol while it runs.
    world->clock->advance(JVSIGMeshNodeOnlineManager::patrolPeriod(2) - 0.1);
    ASSERT_TRUE(world->until([&] { return online->isPatroling(); }));
    ASSERT_TRUE(world->until([&] { return online->waitingNodes() == 0; })) << "the lamp answered";
    // The larger pace also widens the limit: 20 * 0.25 / 0.02 gives up to 250 seconds on the
    // manual clock, enough for the silence to be noticed without thousands of small steps.
    ASSERT_TRUE(world->until([&] { return !record("gone")->isMeshBleOnline(); }, 20.0, 0.25));
    EXPECT_TRUE(record("lamp")->isMeshBleOnline());
    ASSERT_TRUE(world->until([&] { return online->patrolArmed(); }, 20.0, 0.25)) << "the next period is armed";

    // A command to the lamp arms its timer; logging out cancels it with the patrol.
    ASSERT_FALSE(publish("lamp", Value::dict({ { "20", true } })));
    manager->getOnoffState(Bytes { 0x02, 0x00 });
    // Leaves an unanswered node on the waiting list, so that the logout has something to cancel;
    // otherwise the zero checked afterwards would say nothing.
    online->addToOperateRecordList("0200", false);
    EXPECT_GT(online->waitingNodes(), 0u);
    // Set back to reachable as a marker: a timer that survived the logout would turn it off again
    // while the clock moves on by 10.
    record("gone")->setIsMeshBleOnline(true);
    manager->logoutAction();
    EXPECT_FALSE(online->patrolArmed());
    EXPECT_FALSE(online->isPatroling());
    EXPECT_EQ(online->waitingNodes(), 0u);
    world->clock->advance(10);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(record("gone")->isMeshBleOnline()) << "no timer fired after the stop";
}

// A login through the proxy shows every node of the home reachable at once,
// the one out of the air too, until the patrol finds it silent; a device
// without a node id is no node of the mesh.
TEST_F(SigMeshDataPointAirTest, ALoginShowsTheHomesNodesReachableUntilThePatrolFindsOneGone)
{
    start({ node(0, true) });
    EXPECT_FALSE(manager->sigMesh()) << "no mesh before the first scan";
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0));
    cacheDevice("gone", "0200", "1100", lightSchema(), devKeyOf(5));
    cacheDevice("unplaced", "", "1100", lightSchema(), devKeyOf(6));
    // cacheDevice() marks each record reachable. Clearing the flag first means that a true after
    // the login was set by the login.
    for (const char* devId : { "lamp", "gone", "unplaced" })
        record(devId)->setIsMeshBleOnline(false);
    login();
    ASSERT_TRUE(manager->sigMesh());
    EXPECT_EQ(manager->sigMesh()->homeId(), 7);
    EXPECT_TRUE(record("lamp")->isMeshBleOnline());
    EXPECT_TRUE(record("gone")->isMeshBleOnline()) << "reachable through the proxy until it stays silent";
    EXPECT_FALSE(record("unplaced")->isMeshBleOnline());

    auto online = manager->onlineManager();
    ASSERT_TRUE(world->until([&] { return online->patrolArmed(); }));
    world->clock->advance(JVSIGMeshNodeOnlineManager::patrolPeriod(3) - 0.1);
    ASSERT_TRUE(world->until([&] { return !record("gone")->isMeshBleOnline(); }, 20.0, 0.25));
    EXPECT_TRUE(record("lamp")->isMeshBleOnline());
    manager->logoutAction();
    EXPECT_FALSE(manager->sigMesh()) << "no mesh after sign-out";
}

// Removes the same lamp twice, first with the cloud refusing and then with it agreeing, and looks
// for the node on the air afterwards.
TEST_F(SigMeshDataPointAirTest, AResetFollowsTheCloudRemovalAndTheNodeLeavesTheMesh)
{
    start({ node(0, true), node(1, true) });
    cacheDevice("lamp", "0100", "1100", lightSchema(), devKeyOf(0));
    cacheDevice("lamp2", "0108", "1100", lightSchema(), devKeyOf(1));
    std::vector<std::string> removed;
    Status answer;
    // The handler stands in for the cloud. It reads `answer` by reference at the time of the call,
    // so the test changes the outcome by assigning to it and need not install a second handler.
    manager->setNodeRemoval([&](const JarvoSmartBleMeshModel&, const JarvoSmartDeviceModel& d, auto done) {
        removed.push_back(d.devId());
        done(answer);
    });
    login();

    answer = std::unexpected(NSError("com.kalvorsmart.cloud", 1, "NOT_EXISTS"));
    int ends = 0;
    std::optional<NSError> error;
    JarvoSmartDevice::deviceWithDeviceId("lamp2")->remove([&] { ++ends; }, [&](const NSError& e) { error = e; ++ends; });
    ASSERT_TRUE(world->until([&] { return ends > 0; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "NOT_EXISTS") << "the cloud's error, and no reset";

    // An empty status means success. The counter and the error are cleared as well, because the
    // second removal reuses them.
    answer = {};
    ends = 0;
    error.reset();
    JarvoSmartDevice::deviceWithDeviceId("lamp2")->remove([&] { ++ends; }, [&](const NSError& e) { error = e; ++ends; });
    ASSERT_TRUE(world->until([&] { return ends > 0; }));
    EXPECT_FALSE(error);
    // The cloud was asked both times, the refused attempt included, and for no other device.
    EXPECT_EQ(removed, (std::vector<std::string> { "lamp2", "lamp2" }));

    // The reset node advertises as unprovisioned again.
    std::optional<std::string> found;
    // Holds a reference to the test's `found`, so the search has to be stopped before that
    // variable goes.
    class Unprovisioned : public JarvoSmartSIGMeshSearchDelegate {
    public:
        explicit Unprovisioned(std::optional<std::string>& f) : m_found(f) {}
        void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override
        {
            if (info.provisionType == 1)
                m_found = info.peripheral->cbPeripheral()->identifier();
        }
        std::optional<std::string>& m_found;
    };
    auto delegate = std::make_shared<Unprovisioned>(found);
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(delegate);
    search->setIsActive(true);
    search->startSearch();
    ASSERT_TRUE(world->until([&] { return found.has_value(); }));
    // This is the name provisioned(1) gave to lamp2's node: "sigmesh" and the index 1. The mesh id
    // in airMeshRecord() reads the same, but the value compared here is the identifier of the
    // peripheral.
    EXPECT_EQ(*found, "sigmesh1");
    search->stopSearch();
}

// Analytics hears of each publish with points to a node (its road and
// whether it waits for an answer), each report, and each removal with how
// the node left; a group address names no device and records nothing.
TEST_F(SigMeshDataPointAirTest, AnalyticsHearOfEachPublishReportAndRemoval)
{
    start({ node(0, false), node(1, true) });
    cacheDevice("plug", "0100", "1120", lightSchema(), devKeyOf(0));
    cacheDevice("lamp", "0108", "1100", lightSchema(), devKeyOf(1));
    login();
    // Created after the login, so nothing from the login is in the counts below.
    ApmEvents analytics;
    ASSERT_FALSE(publish("plug", Value::dict({ { "101", 300 } })));
    ASSERT_TRUE(world->until([&] { return record("plug")->dps()["101"] == Value(300); }));
    ASSERT_FALSE(publish("lamp", Value::dict({ { "20", true } })));
    ASSERT_TRUE(world->until([&] { return record("lamp")->dps()["20"] == Value(true); }));
    int ends = 0;
    // Two publishes that must leave no entry: one to a group address, one to the lamp but without
    // points. Both still have to end, which the wait for 2 checks.
    manager->publishDps("c001", record("lamp")->schemaArray(), Value::dict({ { "20", false } }), "1100", true,
        [&](Status) { ++ends; });
    manager->publishDps("0108", record("lamp")->schemaArray(), Value::dict(), "1100", false, [&](Status) { ++ends; });
    ASSERT_TRUE(world->until([&] { return ends == 2; }));
    // Analytics hears on a later turn of the main queue.
    ASSERT_TRUE(world->until([&] { return analytics.ofType(5).size() >= 2 && analytics.ofType(6).size() >= 2; }));
    // Lets a surplus entry arrive before the exact count of 2 is taken.
    world->settle(0.3);

    auto published = analytics.ofType(5);
    ASSERT_EQ(published.size(), 2u) << "one per publish with points to a device";
    EXPECT_EQ(published[0]["devId"].stringValue(), "plug");
    EXPECT_EQ(published[0]["des"].stringValue(), "ACK:0,useVendor:1");
    EXPECT_EQ(published[0]["dps"].toJSON(), Value::dict({ { "101", 300 } }).toJSON());
    EXPECT_EQ(published[1]["devId"].stringValue(), "lamp");
    EXPECT_EQ(published[1]["des"].stringValue(), "ACK:0,useVendor:0");
    auto reported = analytics.ofType(6);
    // A lower bound only, as a node may report more than once. The first entry is still the
    // plug's, because its value was awaited before the lamp's publish.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported[0]["devId"].stringValue(), "plug");
    EXPECT_EQ(reported[0]["dps"]["101"].intValue(), 300);
    bool lampReported = false;
    for (const Value& r : reported)
        lampReported = lampReported || (r["devId"].stringValue() == "lamp" && r["dps"]["20"].boolValue());
    EXPECT_TRUE(lampReported);
    for (const Value& r : reported)
        EXPECT_FALSE(r["dps"].dictionaryValue().empty()) << "an empty report records nothing";

    // The lamp hangs under a gateway the home knows; the plug is reset over the mesh.
    Value gateway = devicekit::deviceJSON("sig-gateway");
    gateway.set("homeId", 7);
    JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(gateway), 7);
    JVHomeCacheService::sharedInstance()->drain();
    // The id has to match the gateway cached just above. This link is the one difference set up
    // here between the two removals, and it decides the wording of the lamp's entry.
    record("lamp")->setParentId("sig-gateway");
    manager->setNodeRemoval([](const JarvoSmartBleMeshModel&, const JarvoSmartDeviceModel&, auto done) { done({}); });
    for (const char* devId : { "plug", "lamp" }) {
        // The removals run one after the other, so the plug's entry is the first. The counter
        // takes either outcome; what is checked is the entry.
        ends = 0;
        manager->sendNodeReset(record(devId), [&] { ++ends; }, [&](const NSError&) { ++ends; });
        ASSERT_TRUE(world->until([&] { return ends > 0; })) << devId;
    }
    ASSERT_TRUE(world->until([&] { return analytics.ofType(4).size() >= 2; }));
    auto removed = analytics.ofType(4);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0]["devId"].stringValue(), "plug");
    EXPECT_EQ(removed[0]["des"].stringValue(), "from mesh");
    EXPECT_EQ(removed[1]["devId"].stringValue(), "lamp");
    EXPECT_EQ(removed[1]["des"].stringValue(), "from gateway");
}

// A switch's status query asks each of the channels its product code
// names, whatever its 4th character.
TEST_F(SigMeshDataPointAirTest, AStatusQueryAsksEveryChannelOfASwitch)
{
    start({ node(0, false, 3) });
    // Cached as on while the started node is off, so a false in the cache has to come from the
    // node's answer.
    cacheDevice("switch", "0100", "2301", switchSchema(), devKeyOf(0),
        Value::dict({ { "1", true }, { "2", true }, { "3", true } }));
    login();
    manager->getDeviceStatus(*record("switch"));
    ASSERT_TRUE(world->until([&] {
        Value dps = record("switch")->dps();
        // All three have to be off in the same look; an answer from one channel alone does not end
        // the wait.
        return dps["1"] == Value(false) && dps["2"] == Value(false) && dps["3"] == Value(false);
    })) << record("switch")->dps().toJSON();
}

// A node whose group list is full refuses one more group with "insufficient
// resources": the change ends with the group-full code, a group it already
// has still goes in, and any other refusal is a plain one.
TEST_F(SigMeshDataPointAirTest, ANodeWithAFullGroupListRefusesOneMoreAsGroupFull)
{
    Value full = node(0, false);
    // Room for one group: 0xC000 fills it, 0xC001 is refused, and 0xC000 again succeeds since it
    // needs no new place.
    full.set("subscriptionLimit", 1);
    start({ full });
    cacheDevice("plug", "0100", "2100", switchSchema(), devKeyOf(0));
    auto groups = std::make_shared<Groups>();
    manager->setDelegate(groups);
    login();
    manager->addDeviceToGroup("plug", 0xC000);
    manager->addDeviceToGroup("plug", 0xC001);
    manager->addDeviceToGroup("plug", 0xC000);
    ASSERT_TRUE(world->until([&] { return groups->results.size() == 3; }, 60.0));
    EXPECT_FALSE(groups->results[0].error) << groups->results[0].error->description();
    // An ASSERT, because the lines after it read through the optional error.
    ASSERT_TRUE(groups->results[1].error);
    EXPECT_EQ(groups->results[1].error->code(), JVSIGMeshModelSubscriptionManager::kGroupTableFull)
        << groups->results[1].error->description();
    EXPECT_EQ(groups->results[1].error->message(), "ModelSubsrciption Failed. Status code: 5");
    EXPECT_FALSE(groups->results[2].error) << "a group it holds";
}

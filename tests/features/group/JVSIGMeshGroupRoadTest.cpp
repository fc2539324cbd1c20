// A SIG mesh cloud group's run by the gateway road, end to end: the local
// cloud allocates the address and creates the group, a simulated SIG mesh
// gateway on a test broker subscribes its nodes (MQTT 202, answers 203),
// each node that joined is recorded in the cloud. A node its gateway does
// not have, a node without an online gateway and a virtual node that never
// answers each fail with their code; closing the road gives its roles back.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/mesh/JVSIGMeshAddGroupDeviceViewController.h"
#include "features/group/mesh/JVSIGMeshGroupRoad.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace {

using namespace JVMeshGroupAnswers;

// The one mesh id that ties the fixture together: the cloud's mesh document, the nodes' records
// and the cached mesh model all carry it, and newGroup() allocates its address in it.
constexpr const char* kMesh = "sigmesh-road";
constexpr const char* kSigGateway = "gw-a";
constexpr const char* kGatewayKey = "4f1c8a2e9b7d6035";

// Each test gets a broker, the app's channel to it and one ready gateway. A test makes a group
// with newGroup(), drives it with startRun(), and then compares three views of the result: the
// run's outcome, the gateway's subscribers and the cloud's stored members.
class SIGMeshGroupRoadTest : public HomeScreenCloudTest {
protected:
    // The order matters: cloud records first, then their sync into the app's cache, then the
    // broker, the app's channel and last the gateway. The parent ids are written on cached models,
    // so a device has to be synced before its parent can be set.
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(cloud->store().putDocument("mesh-network", kMesh,
            Value::dict({ { "meshId", kMesh }, { "kind", "sigmesh" }, { "ownerId", homeId }, { "name", "net" } })));
        // The kind comes from the capability: bit 15 a SIG mesh one, bit 0 its Wi-Fi.
        addCloudDevice(kSigGateway, "gw.p", true, Value::dict({ { "deviceType", 11 }, { "capability", (1 << 15) | 1 } }));
        // The false makes this gateway offline. It is node-3's parent, which gives the tests a
        // node whose gateway cannot take an order.
        addCloudDevice("gw-b", "gw.p", false, Value::dict({ { "deviceType", 11 }, { "capability", (1 << 15) | 1 } }));
        struct Node {
            const char *devId, *nodeId, *parent;
            bool isVirtual;
        };
        // Each row serves a case. node-1 and node-2 can join; node-3 hangs under the offline
        // gateway; node-4 has an online gateway that does not know 0999; node-5 is known to the
        // gateway but marked virtual.
        const Node nodes[] = { { "node-1", "0100", kSigGateway, false }, { "node-2", "0110", kSigGateway, false },
            { "node-3", "0108", "gw-b", false }, { "node-4", "0999", kSigGateway, false },
            { "node-5", "0120", kSigGateway, true } };
        sync(kSigGateway);
        sync("gw-b");
        for (const auto& n : nodes) {
            Value extras = Value::dict({ { "deviceType", 12 }, { "capability", 1 << 15 }, { "meshId", kMesh },
                { "nodeId", n.nodeId }, { "meshCategory", "1101" } });
            // The key is set for virtual nodes alone, so an ordinary node's record has no such key
            // at all rather than a false one.
            if (n.isVirtual)
                extras.set("virtual", true);
            addCloudDevice(n.devId, "lamp.p", true, extras);
            sync(n.devId);
            // The cloud's record names the mesh; the node's gateway is its parent on the way in.
            JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(n.devId)->setParentId(n.parent);
        }
        // The mesh itself is put into the cache by hand, with the same id and home as the records
        // above, since the device syncs bring in devices.
        auto mesh = JarvoSmartBleMeshModel::fromJSON(
            Value::dict({ { "meshId", kMesh }, { "ownerId", homeId }, { "meshKey", "00112233445566778899aabbccddeeff" } }));
        mesh->setHomeId(homeId);
        JVHomeCacheService::sharedInstance()->updateMeshModel(mesh);
        // The cache update is drained and the run loop emptied before the home becomes the current
        // one, so the tests start with no cache work left over from the setup.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_sigroad", kSigGateway));
        DeviceSimProfile profile;
        profile.gwId = kSigGateway;
        profile.localKey = kKey;
        profile.pv = 2.2;
        auto options = deviceSimOptions(broker);
        // The gateway knows three nodes. 0999 is missing, which makes it refuse node-4; 0108 is
        // missing because node-3 belongs to gw-b.
        gateway = std::make_unique<DeviceSimSigMeshGateway>(profile, options,
            std::vector<DeviceSimSigMeshGateway::Node> { { "0100", Value::dict({ { "1", false } }) },
                { "0110", Value::dict({ { "1", false } }) }, { "0120", Value::dict({ { "1", false } }) } });
        ASSERT_TRUE(gateway->start());
        // An order published before the gateway listens could be missed, and its step would then
        // wait for a time-out, so no test starts until the gateway reports ready.
        ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    }

    // Takes things down from the outside in: the screen, then the road and its run, then the
    // gateway and the channel, and last the shared singletons. Members a test never set are null
    // here, hence the checks.
    void TearDown() override
    {
        if (root && root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        root.reset();
        // The road registers itself with the shared mesh manager, which outlives the test. Closing
        // it gives that role back before the run and the road are dropped; a second close after a
        // test's own is expected here.
        if (road)
            road->close();
        run.reset();
        road.reset();
        gateway.reset();
        if (channel)
            channel->close();
        // The channel is also held globally for the device kit. Clearing it keeps the next test
        // from finding this test's closed channel.
        jvSetDeviceKitChannel(nullptr);
        JVModuleManager::resetFramework();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        HomeScreenCloudTest::TearDown();
    }

    // A new SIG group of the mesh, as the editor makes one: the allocated
    // slot 0x4000 higher, created in the cloud and cached.
    std::int64_t newGroup()
    {
        auto groupCloud = std::make_shared<JVMeshGroupCloud>();
        std::int64_t slot = 0, groupId = 0;
        Answer a = wait([&](auto done, auto failed) {
            // The slot is stored before done() is called, because done() is what ends the wait.
            // The reference to the local is good for that long, as wait() returns after the
            // answer.
            groupCloud->allocateAddress(kMesh, true, [&slot, done](std::int64_t s) { slot = s, done(); }, failed);
        });
        // The first slot of a fresh mesh. Created 0x4000 higher it becomes 0x8001 + 0x4000 =
        // 0xC001, the c001 that the tests look for at the gateway.
        EXPECT_EQ(slot, 0x8001) << (a.error ? a.error->message() : "");
        a = wait([&](auto done, auto failed) {
            groupCloud->createGroup("Lights", kMesh, addressText(slot + kSigMeshOffset), "1101", true, homeId,
                [&groupId, done](std::int64_t id) { groupId = id, done(); }, failed);
        });
        // A failed creation leaves the id at 0. This function returns a value, so it cannot use a
        // fatal assertion; callers assert that the id is above 0 before they go on.
        EXPECT_GT(groupId, 0) << (a.error ? a.error->message() : "");
        return groupId;
    }

    // Makes a fresh road and run for every call and replaces the members. It does not close the
    // road before it, so a test that runs twice closes the first road itself. Removals and
    // additions are device ids and are turned into nodes here.
    void startRun(std::int64_t groupId, std::vector<std::string> removals, std::vector<std::string> additions)
    {
        road = std::make_shared<JVSIGMeshGroupRoad>(groupId);
        road->open();
        run = std::make_shared<JVMeshGroupRun>(road, JVSIGMeshGroupRoad::kStepSeconds, true);
        // The link goes both ways: the run got the road to send its steps through, and the road
        // needs the run to hand it the answers. It has to be set before start(), or an answer
        // would find no run.
        road->setRun(run);
        auto nodes = [](const std::vector<std::string>& ids) {
            std::vector<JVMeshGroupNode> out;
            // The cached model is used without a null check, so each id must be a device the setup
            // has synced.
            for (const auto& id : ids)
                out.push_back({ id,
                    JVSIGMeshGroupRoad::nodeAddress(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id)->nodeId()) });
            return out;
        };
        // Cleared before the start, because a second run in the same test would otherwise look
        // finished at once and be judged by the first run's outcome.
        ended = false;
        run->start(nodes(removals), nodes(additions), nullptr, [this](const JVMeshGroupRun::Outcome& o) {
            EXPECT_FALSE(ended) << "one end per run";
            ended = true;
            outcome = o;
        });
    }

    // Reads the cloud's own store, past the app's cache and its calls, so it shows what was really
    // recorded. A group that does not exist gives an empty list too, the same as a group without
    // members.
    std::vector<std::string> cloudMembers(std::int64_t groupId)
    {
        auto group = CloudHomeStore(cloud->store()).group(std::to_string(groupId));
        std::vector<std::string> ids;
        if (group)
            for (const auto& id : (*group)["devIds"].arrayValue())
                ids.push_back(id.stringValue());
        return ids;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<UIViewController> root;
    std::unique_ptr<DeviceSimSigMeshGateway> gateway;
    std::shared_ptr<JVSIGMeshGroupRoad> road;
    std::shared_ptr<JVMeshGroupRun> run;
    bool ended { false };
    JVMeshGroupRun::Outcome outcome;
};

// Two runs over one group: both nodes join, then one leaves. After each run the gateway and the
// cloud must name the same nodes, the gateway by node id and the cloud by device id.
TEST_F(SIGMeshGroupRoadTest, NodesJoinAndLeaveThroughTheirGatewayAndTheCloudRecordsEach)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    auto model = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    ASSERT_TRUE(model);
    // 0xC001 is 12 * 4096 + 1 = 49153.
    EXPECT_EQ(model->localId(), "49153") << "the cache keeps c001 in decimal";

    startRun(groupId, {}, { "node-1", "node-2" });
    // The step's time-out follows the test clock, which is not advanced here, so a run that ends
    // was ended by answers.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0100", "0110" }));
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-1", "node-2" }));

    // Closed before startRun() replaces it, so the two roads do not hold the manager's role at the
    // same time.
    road->close();
    startRun(groupId, { "node-1" }, {});
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0110" }));
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-2" }));
    std::vector<std::string> listed;
    // The same list is asked for once more through the app's own cloud call, which checks the
    // reading side as well as the stored record.
    Answer a = wait([&](auto done, auto failed) {
        std::make_shared<JVMeshGroupCloud>()->members(groupId,
            [&listed, done](const std::vector<std::string>& ids) { listed = ids, done(); }, failed);
    });
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(listed, (std::vector<std::string> { "node-2" }));
}

// Three failures in a row come before the one node that can join, so node-1's success proves that
// a failed step moves the run on instead of ending it.
TEST_F(SIGMeshGroupRoadTest, NodesThatCannotJoinFailWithTheirCodesAndTheRunGoesOn)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    // node-4: the gateway has no such node (its answer is 1); node-3: its
    // gateway is offline; node-5: virtual, never told, so its step times out.
    startRun(groupId, {}, { "node-4", "node-3", "node-5", "node-1" });
    // Reaching node-5 means node-4 and node-3 have ended already. The clock has not moved, so they
    // ended by a failure and not by a time-out.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return run->nodeInWork() && run->nodeInWork()->devId == "node-5"; }, 30.0));
    NSRunLoop::runUntilIdle();
    // The clock stops 0.1 s short of the step's 15 s, at 14.9, and the 0.2 s below takes it to
    // 15.1. The time-out is so pinned from both sides.
    clock->advance(JVSIGMeshGroupRoad::kStepSeconds - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(run->nodeInWork()->devId, "node-5") << "its own 15 s are not over";
    clock->advance(0.2);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    // Failures are listed in the order the nodes were worked on, and a node that joined is not
    // among them.
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "node-4", kFailed }, { "node-3", kFailed },
                                    { "node-5", kTimedOut } }));
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0100" }));
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-1" })) << "only the node that joined";
}

// A node the phone reaches over Bluetooth joins through the phone, not its
// gateway, even with no mesh login: here no proxy is up, so the manager
// answers at once that it cannot, and the step ends on that answer. Leaving
// goes the direct way only with a login, so without one the gateway takes
// the node out.
TEST_F(SIGMeshGroupRoadTest, ANodeInBluetoothReachJoinsThroughThePhoneAndLeavesThroughItsGatewayWithoutALogin)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // The whole case rests on this: with a login, the leaving at the end would take the direct way
    // and the gateway would not be asked.
    ASSERT_FALSE(manager->isLogin());
    // node-2 joins while no node is marked in Bluetooth reach, so it goes through the gateway. It
    // is the member that the last part takes out again.
    startRun(groupId, {}, { "node-2" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    ASSERT_TRUE(outcome.failures.empty());
    ASSERT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0110" }));
    road->close();

    // Marked after the first run on purpose. From here on the same two nodes, under the same
    // online gateway, are joined by the phone.
    for (const char* id : { "node-1", "node-2" })
        JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id)->setIsMeshBleOnline(true);
    startRun(groupId, {}, { "node-1" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0)) << "the manager's answer ends the step, not its time-out";
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].devId, "node-1");
    // The exact code is left open; what counts is that the step ended on an answer. The clock was
    // not advanced either, so a time-out could not have come.
    EXPECT_NE(outcome.failures[0].code, kTimedOut);
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0110" })) << "the gateway was not asked";
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-2" }));
    road->close();

    startRun(groupId, { "node-2" }, {});
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(gateway->subscribers("c001").empty()) << "no login: the gateway took it out";
    EXPECT_TRUE(cloudMembers(groupId).empty());
}

// A direct answer counts only for the node in work and the road's address.
TEST_F(SIGMeshGroupRoadTest, ADirectAnswerForAnotherNodeOrGroupDoesNotEndTheStep)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    // node-5 is virtual: told nothing, it waits for an answer.
    startRun(groupId, {}, { "node-5" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return run->nodeInWork() && run->nodeInWork()->devId == "node-5"; }, 30.0));
    NSRunLoop::runUntilIdle();
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // The first answer has the right group and another node, the second the right node and another
    // group. Neither carries an error, so either one, if taken, would count as node-5's success.
    road->sigMeshManager_didHandleGroup(*manager, "c001", "0100", std::nullopt);
    road->sigMeshManager_didHandleGroup(*manager, "c002", "0120", std::nullopt);
    // A step ended would now be recorded in the cloud.
    ASSERT_TRUE(callsAnswered());
    EXPECT_FALSE(ended) << "another node's or group's answer";
    ASSERT_TRUE(run->nodeInWork());
    EXPECT_EQ(run->nodeInWork()->devId, "node-5");
    EXPECT_TRUE(cloudMembers(groupId).empty());
    // Both parts match now. The address is in upper case while the group has c001, so the
    // comparison must not depend on case.
    road->sigMeshManager_didHandleGroup(*manager, "C001", "0120", std::nullopt);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-5" }));
}

TEST_F(SIGMeshGroupRoadTest, AClosedRoadGivesItsRolesBackAndHearsNoMoreAnswers)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // Listens before the run starts, so the gateway's answer cannot pass unheard.
    devicekit::NotificationRecorder heard({ kNotificationZigbeeLocalGroup });
    startRun(groupId, {}, { "node-1" });
    // The road is compared as the delegate base it was registered as, since a pointer to the road
    // itself may differ in type and in value.
    EXPECT_EQ(manager->delegate().get(), static_cast<JarvoSmartSIGMeshManagerDelegate*>(road.get()));
    // Closed with node-1's step still open. Closing stops the road from hearing answers, but it
    // does not end the run or call the order back.
    road->close();
    EXPECT_FALSE(manager->delegate()) << "the manager's role is given back";
    // The gateway's answer arrives at a closed road: the step waits for its time-out.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard.count(kNotificationZigbeeLocalGroup) == 1; }, 30.0));
    NSRunLoop::runUntilIdle();
    // The gateway did subscribe the node, though the run never learns of it. That is why the step
    // ends as timed out below and the cloud records nothing.
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0100" }));
    EXPECT_FALSE(ended);
    // The clock has stood still since the start, so exactly one step's length is enough to bring
    // the time-out.
    clock->advance(JVSIGMeshGroupRoad::kStepSeconds);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "node-1", kTimedOut } }));
    EXPECT_TRUE(cloudMembers(groupId).empty());
}

TEST_F(SIGMeshGroupRoadTest, TheEditorCreatesAGroupByTapsAndItsNodeJoinsThroughTheGateway)
{
    // Earlier registrations are dropped first, so that the protocol is served by the
    // implementation registered on the next line.
    JVModuleManager::resetFramework();
    JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
    root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    settle();
    Value announced;
    // The integer means nothing; its pointer is the observer's identity, used again at the end to
    // remove it. The block writes to a local of this test, so it must not stay registered after
    // the test.
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kCreateGroupComplete,
        [&announced](const NSNotification& n) { announced = JVNotificationPayload::valueOf(n); });

    // An empty groupId asks for a new group, which is also what keeps the virtual node-5 out of
    // the list checked below.
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentSIGMeshGroupWithQueryData(
        Value::dict({ { "groupId", "" }, { "productId", "lamp.p" }, { "groupName", "" }, { "pcc", "1101" } }), true);
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav);
    auto page = std::dynamic_pointer_cast<JVSIGMeshAddGroupDeviceViewController>(nav->viewControllers().front());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->selectDevices().empty());
    // node-3 is offered although its gateway is offline, and node-4 although its gateway does not
    // know it. Such nodes fail later, in the run.
    EXPECT_EQ(page->unSelectDevices(), (std::vector<std::string> { "node-1", "node-2", "node-3", "node-4" }))
        << "SIG nodes of the category, the virtual one left out";
    EXPECT_EQ(page->confirmItem()->status(), 2u) << "nothing chosen yet";

    // Section 1 holds the nodes not chosen, in the order of this list. node-2 is second in it, so
    // the tap goes to row 1.
    auto row = std::find(page->unSelectDevices().begin(), page->unSelectDevices().end(), "node-2")
        - page->unSelectDevices().begin();
    auto cell = page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 1));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    settle();
    EXPECT_EQ(page->selectDevices(), (std::vector<std::string> { "node-2" }));
    EXPECT_EQ(page->confirmItem()->status(), 0u);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("mesh_group_confirm"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("group_name_field") != nullptr; }))
        << "the name is asked once the cloud gave an address";
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    // The cloud and the gateway answer on their own time; the step's clock stands still meanwhile.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return page->run() && !page->run()->running() && !page->isBusy(); }, 30.0));
    settle(2);
    ASSERT_FALSE(announced.isNil()) << "the page closed and announced the group";
    EXPECT_EQ(gateway->subscribers("c001"), (std::vector<std::string> { "0110" }));
    std::string groupId = announced["group"].stringValue();
    EXPECT_EQ(cloudMembers(std::stoll(groupId)), (std::vector<std::string> { "node-2" }));
    auto stored = CloudHomeStore(cloud->store()).group(groupId);
    ASSERT_TRUE(stored);
    // The cloud holds the address as hexadecimal text, while the app's cache holds the same
    // address in decimal.
    EXPECT_EQ((*stored)["localId"].stringValue(), "c001");
    // Nothing was typed into the name field, so this is the name the editor offered.
    EXPECT_EQ((*stored)["name"].stringValue(), "BLE Mesh Group0");
    EXPECT_FALSE(root->presentedViewController());
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

// Leaving a group with no member left offers to delete it; once the cloud
// has, the editor goes at once and the group's panel under it too.
TEST_F(SIGMeshGroupRoadTest, DeletingAnEmptiedGroupLeavesItsPanelForTheRoot)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    JVModuleManager::resetFramework();
    JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
    auto home = std::make_shared<UIViewController>();
    auto stack = UINavigationController::initWithRootViewController(home);
    root = stack;
    window->setRootViewController(stack);
    // A plain page takes the place of the group's panel, so the stack is two deep with the editor
    // presented over it. A count of 1 at the end means this page was popped as well.
    stack->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentSIGMeshGroupWithQueryData(
        Value::dict({ { "groupId", std::to_string(groupId) }, { "productId", "lamp.p" }, { "groupName", "Lights" },
            { "pcc", "1101" } }),
        true);
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(stack->presentedViewController());
    ASSERT_TRUE(nav);
    auto page = std::dynamic_pointer_cast<JVSIGMeshAddGroupDeviceViewController>(nav->viewControllers().front());
    ASSERT_TRUE(page);
    // The editor is left alone until it is idle, so that the empty selection below is the loaded
    // one and not the state before loading.
    ASSERT_TRUE(until([&] { return !page->isBusy(); }));
    EXPECT_TRUE(page->selectDevices().empty());

    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_mesh_ble_group_nodevice")));
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("operation_delete")));
    ASSERT_TRUE(until([&] { return !stack->presentedViewController(); })) << "the editor went";
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "and the group's panel under it";
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(std::to_string(groupId)).has_value());
}

} // namespace

namespace {

// Runs the editor's filter by itself, without a cloud or a screen, over one list in which every
// entry tests a different rule.
TEST(SIGMeshGroupCandidates, OnlySigNodesOfTheCategoryAndNoVirtualOneForANewGroup)
{
    auto node = [](const char* devId, int type, const char* category, bool isVirtual) {
        Value json = Value::dict({ { "devId", devId }, { "deviceType", type }, { "meshCategory", category } });
        if (isVirtual)
            json.set("virtual", true);
        return JarvoSmartDeviceModel::fromJSON(json);
    };
    // b has another category, c is of another type, d is virtual, and e names two categories in
    // one text. The null entry must be skipped and the second a must not be listed twice.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> home = { node("a", 12, "1101", false),
        node("b", 12, "1102", false), node("c", 6, "1101", false), node("d", 12, "1101", true),
        node("e", 12, "1101,2", false), nullptr, node("a", 12, "1101", false) };
    struct Case {
        const char* pcc;
        bool creating;
        std::vector<std::string> expected;
    };
    // For 1101, e is accepted because one part of "1101,2" equals it. An empty category matches
    // nothing, rather than everything.
    const Case cases[] = {
        { "1101", true, { "a", "e" } },
        { "1101", false, { "a", "d", "e" } },   // an existing group's virtual node is offered
        { "1102", true, { "b" } },
        { "", true, {} },
        { "9999", false, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSIGMeshAddGroupDeviceViewController::candidates(home, c.pcc, c.creating), c.expected)
            << c.pcc << " " << c.creating;
}

} // namespace

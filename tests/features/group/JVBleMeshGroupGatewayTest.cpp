// Proprietary mesh groups by the gateway road, end to end: the local cloud
// allocates the address, creates the group and records its members; a test
// broker carries the app's raw frames (MQTT 28 on "smart/mb/out/<mesh>") to
// a simulated mesh gateway, which the test plays answer by answer (MQTT 29
// raw frames back: d4 for a change, e1 for a membership answer), so that a
// node can answer, refuse, stay silent, answer too short or be answered for
// by another node's frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/mesh/JVBleMeshAddGroupDeviceViewController.h"
#include "features/group/mesh/JVBleMeshGroupFailureView.h"
#include "features/group/mesh/JVBleMeshGroupHandleViewController.h"
#include "features/group/mesh/JVBleMeshGroupRoad.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/mesh/JVMeshNodeChooser.h"
#include "features/group/standard/JVAddGroupResultView.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/foundation/Base64.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

using namespace JVMeshGroupAnswers;

// This id does three jobs: the mesh's cloud record, the last part of both MQTT topics, and the
// login identity of the simulated gateway. The three must agree, or orders and answers go past
// each other.
constexpr const char* kBleMesh = "vmesh-road";
// The cloud's mesh record, the app's mesh model, the gateway's profile and the relayed answers all
// use this one key. A different key in one place would leave one end with frames it cannot read.
constexpr const char* kBleMeshKey = "5a1c8e2f9b7d6031";
// The nodes, the created group and the road share this category. Its last two digits, 01, also
// matter: the local editor test picks the nodes with vendor id FF01.
constexpr const char* kBleCategory = "1001";

// Somebody who held the delegate roles before an editor borrowed them.
struct RoleHolder : JVBLEMeshManagerDelegate, JarvoSmartBleMeshDelegate {
    // Counts the frames that reach this holder, so a test can tell who held the manager's role
    // when an answer came in.
    int rawFrames { 0 };
    void bleMeshReceiveRawData(const std::string&) override { ++rawFrames; }
};

// Fixture with the whole road in one process: local cloud, broker, app channel and a gateway that
// answers nothing by itself. A test starts a run or opens a page, reads the gateway's next order
// with awaitOrder(), plays the node with answer(), and moves the clock to let a step expire. The
// outcome is then compared with the cloud's own member list.
class BleMeshGroupGatewayTest : public HomeScreenCloudTest {
protected:
    // The order matters: cloud records first, then the app's mesh and its current home, and last
    // the broker with its two clients, whose topics and keys come from those records.
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(cloud->store().putDocument("mesh-network", kBleMesh,
            Value::dict({ { "meshId", kBleMesh }, { "kind", "mesh" }, { "ownerId", homeId }, { "name", "net" },
                { "localKey", kBleMeshKey } })));
        // 2049 is 2048 + 1, so bit 11 and bit 0 are set. The meshGatewayOf entry ties this device
        // to the mesh whose nodes are reported online through it below.
        addCloudDevice("mesh-gw", "meshgw.p", true, Value::dict({ { "capability", 2049 }, { "meshGatewayOf", kBleMesh } }));
        sync("mesh-gw");
        // Nodes 10, 11, 12, 13 of the mesh; node-x is of another mesh, so the cloud refuses it as a member.
        struct Node {
            const char *devId, *nodeId, *meshId;
            bool online;
        };
        // The node ids are hex text: "0a" is node 10 and "0f" node 15. The table's order is also
        // the order in which the pages are expected to list the nodes, so the row numbers tapped
        // in the tests depend on it.
        const Node nodes[] = { { "node-a", "0a", kBleMesh, true }, { "node-b", "0b", kBleMesh, true },
            { "node-c", "0c", kBleMesh, true }, { "node-d", "0d", kBleMesh, true }, { "node-x", "0e", "vmesh-other", true },
            { "node-off", "0f", kBleMesh, false } };
        for (const auto& n : nodes) {
            // Capability bit 11: a node of a proprietary mesh, its node id in the cloud's hex form.
            // A node's radio is Bluetooth; the cloud's record would otherwise name a Wi-Fi module.
            addCloudDevice(n.devId, "meshlt01", n.online, Value::dict({ { "capability", 1 << 11 }, { "meshId", n.meshId },
                { "nodeId", n.nodeId }, { "meshCategory", kBleCategory },
                { "moduleMap", Value::dict({ { "bluetooth", Value::dict({ { "isOnline", n.online }, { "verSw", "1.2" } }) } }) } }));
            sync(n.devId);
            // A node is online as the mesh's gateway reports it.
            if (n.online)
                JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr({ n.nodeId }, "mesh-gw", true);
        }
        // Built by hand with the same id and key as the cloud's record. Its pv, 2.2, is also the
        // one given to the gateway's profile and to the answers.
        auto mesh = JarvoSmartBleMeshModel::fromJSON(Value::dict({ { "meshId", kBleMesh }, { "ownerId", homeId },
            { "localKey", kBleMeshKey }, { "pv", "2.2" }, { "code", "net" }, { "password", "0011aabb" } }));
        mesh->setHomeId(homeId);
        JVHomeCacheService::sharedInstance()->updateMeshModel(mesh);
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        JVCurrentMesh::setMeshModel(mesh);
        // The fixture keeps this object because tests put their own delegate on it and later check
        // who holds that role.
        meshObject = JarvoSmartBleMesh::bleMeshWithMeshId(kBleMesh, homeId);
        JarvoSmartBleMesh::setCurrent(meshObject);
        // Not logged in to the mesh over Bluetooth: every command takes the gateway.
        JVBLEMeshManager::sharedInstance()->reset();

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_blemeshgroup", kBleMesh));
        // The simulated gateway logs in under the mesh's id, not as "mesh-gw", since the raw
        // topics are named after the mesh.
        DeviceSimProfile profile;
        profile.gwId = kBleMesh;
        profile.localKey = kBleMeshKey;
        profile.pv = 2.2;
        auto options = deviceSimOptions(broker);
        gateway = std::make_unique<DeviceSimMqttDevice>(profile, options);
        ASSERT_TRUE(gateway->start());
        // Wait for the gateway to be ready before a test begins. An order published before it
        // listens might be missing from its commands, and awaitOrder() would then count wrongly.
        ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    }

    // GoogleTest runs this even when an ASSERT in SetUp() stopped half way, so root, road and
    // channel may still be null here and are checked first.
    void TearDown() override
    {
        if (root && root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        root.reset();
        // Close the road while the manager and the mesh object are still in place, because closing
        // hands back the delegate roles it took from them.
        if (road)
            road->close();
        // The run's end callback captures the fixture, so the fixture lets go of the run before
        // its own members are destroyed.
        run.reset();
        road.reset();
        gateway.reset();
        if (channel)
            channel->close();
        // These are process-wide settings. Left in place, they would carry this test's channel,
        // mesh and delegate into the next test.
        jvSetDeviceKitChannel(nullptr);
        JarvoSmartBleMesh::setCurrent(nullptr);
        JVCurrentMesh::setMeshModel(nullptr);
        JVBLEMeshManager::sharedInstance()->setDelegate({});
        meshObject.reset();
        JVMeshOnlineStatus::sharedInstance()->clear();
        JVModuleManager::resetFramework();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        HomeScreenCloudTest::TearDown();
    }

    // The raw frames the gateway got (MQTT 28), as hex, oldest first.
    std::vector<std::string> rawOrders() const
    {
        // The list is rebuilt from the gateway's whole command log at each call. Commands of other
        // protocols and payloads that are not valid base64 are left out, so positions count raw
        // frames alone.
        std::vector<std::string> frames;
        for (const auto& c : gateway->commands())
            if (c.protocol == 28)
                if (auto bytes = base64Decode(c.body["raw"].stringValue()))
                    frames.push_back(hexString(*bytes));
        return frames;
    }
    // Waits for the gateway's `n`-th raw order and answers it.
    std::string awaitOrder(std::size_t n)
    {
        // n starts at 1 and counts from the start of the test, not of the run: a second run after
        // one order has to wait for order 2.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return rawOrders().size() >= n; }, 30.0)) << "order " << n;
        auto frames = rawOrders();
        // After a timeout the result is an empty string, so the caller's comparison fails instead
        // of reading past the end of the list.
        return frames.size() >= n ? frames[n - 1] : std::string();
    }
    // The gateway relays a node's frame to the app (MQTT 29).
    void answer(const std::string& hex)
    {
        // The envelope is marked as going to the app and sealed with the mesh's key, as a relayed
        // frame would be. The hex text travels as base64 of its bytes.
        JVCoreMQModel::Envelope envelope;
        envelope.kind = JVCoreMQModel::Kind::Envelope;
        envelope.direction = JVCoreMQModel::Direction::ToApp;
        envelope.meta = Value::dict({ { "devId", kBleMesh }, { "protocol", 29 }, { "pv", "2.2" },
            { "t", std::int64_t(Clock::current().wallNow()) } });
        envelope.body = Value::dict({ { "raw", base64Encode(bytesFromHex(hex)) } });
        // An ASSERT in a helper ends the helper, not the test. If publishing fails, the test goes
        // on and tends to fail again at its next wait.
        ASSERT_TRUE(gateway->publishEnvelope(std::string("smart/mb/in/") + kBleMesh, envelope, kBleMeshKey));
    }
    // Waits until the app has heard `count` raw frames of the mesh.
    void heard(std::size_t count)
    {
        // The count runs from the start of the test. Foreign and malformed frames count too, which
        // is the point: a test can know that the app received a frame before it checks that the
        // frame changed nothing.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return rawHeard.count(kNotificationMeshDeviceRawData) >= count; }, 30.0));
        NSRunLoop::runUntilIdle();
    }

    static Bytes bytesFromHex(const std::string& hex)
    {
        Bytes out;
        // Writing i + 1 < size() keeps an empty string from wrapping around and drops a lone last
        // digit, so "0a0" gives the single byte 0a. A pair that does not start like a number makes
        // stoul throw.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return out;
    }
    static std::string hexString(const Bytes& bytes)
    {
        static const char* digits = "0123456789abcdef";
        std::string out;
        // The high half comes first and the digits are lower case, so the result can be compared
        // directly with the literals in the tests: byte d7 gives "d7".
        for (auto b : bytes)
            out += digits[b >> 4], out += digits[b & 15];
        return out;
    }

    // Creates the cloud group in two steps, address first, because the group is stored under the
    // address the cloud hands out. Returns 0 when creation fails. The checks in here do not stop
    // the test, so callers assert on the result.
    std::int64_t newGroup()
    {
        auto groupCloud = std::make_shared<JVMeshGroupCloud>();
        std::int64_t slot = 0, groupId = 0;
        Answer a = wait([&](auto done, auto failed) {
            groupCloud->allocateAddress(kBleMesh, false, [&slot, done](std::int64_t s) { slot = s, done(); }, failed);
        });
        // A new mesh must hand out 8001 first. The frames spelled out in the tests end in 0180,
        // the same address with its low byte first, so another slot would break them all.
        EXPECT_EQ(slot, 0x8001) << (a.error ? a.error->message() : "");
        a = wait([&](auto done, auto failed) {
            groupCloud->createGroup("Lights", kBleMesh, addressText(slot), kBleCategory, false, homeId,
                [&groupId, done](std::int64_t id) { groupId = id, done(); }, failed);
        });
        EXPECT_GT(groupId, 0) << (a.error ? a.error->message() : "");
        return groupId;
    }

    // Opens a road and starts a run over it. A groupId of 0 stands for a group without a cloud
    // record, and the run is then started with its last argument false. Close an earlier road
    // before calling this again, as its delegate roles are otherwise still taken.
    void startRun(std::uint32_t group, std::int64_t groupId, std::vector<std::string> removals,
        std::vector<std::string> additions)
    {
        road = std::make_shared<JVBleMeshGroupRoad>(group, kBleCategory, JVBleMeshGroupRoad::Options { .groupId = groupId });
        road->open();
        run = std::make_shared<JVMeshGroupRun>(road, JVBleMeshGroupRoad::kStepSeconds, groupId > 0);
        // Road and run need each other: the run sends its steps through the road, and the road
        // must know the run to pass the nodes' answers on to it.
        road->setRun(run);
        // Turns device ids into the pairs a run works with. The device must already be in the
        // cache, since the record is used without a null check.
        auto nodes = [](const std::vector<std::string>& ids) {
            std::vector<JVMeshGroupNode> out;
            for (const auto& id : ids)
                out.push_back({ id, JVBleMeshGroupRoad::nodeAddress(
                                        JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id)->nodeId()) });
            return out;
        };
        // Cleared before the start, because the callback treats a set flag as a second end of the
        // same run.
        ended = false;
        run->start(nodes(removals), nodes(additions), nullptr, [this](const JVMeshGroupRun::Outcome& o) {
            EXPECT_FALSE(ended) << "one end per run";
            ended = true;
            outcome = o;
        });
    }

    std::vector<std::string> cloudMembers(std::int64_t groupId)
    {
        // Reads the cloud's store, not the app's cache, so it shows what was really recorded. A
        // missing group and a group without members both give an empty list.
        auto group = CloudHomeStore(cloud->store()).group(std::to_string(groupId));
        std::vector<std::string> ids;
        if (group)
            for (const auto& id : (*group)["devIds"].arrayValue())
                ids.push_back(id.stringValue());
        return ids;
    }

    void openRoot()
    {
        // Start from an empty module registry, then register the one service these tests ask for.
        // The pages are opened through that service, not built directly.
        JVModuleManager::resetFramework();
        JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }

    template<class Page> std::shared_ptr<Page> presented()
    {
        // Gives the first page of the presented navigation stack. The result is null when nothing
        // is presented, the stack is empty or the page is of another type, so it can be polled
        // while a page is still opening.
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        return nav && !nav->viewControllers().empty() ? std::dynamic_pointer_cast<Page>(nav->viewControllers().front())
                                                       : nullptr;
    }

    // Section comes before row here, the reverse of the index path call below. On both pages
    // section 0 holds the chosen nodes and section 1 the others.
    template<class Page> bool tapRow(Page& page, long section, long row)
    {
        auto path = NSIndexPath::indexPathForRow_inSection(row, section);
        // A table has cells for visible rows only. Scrolling without animation and laying out at
        // once makes the cell exist before it is asked for.
        page.tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::None, false);
        page.tableView()->layoutIfNeeded();
        auto cell = page.tableView()->cellForRowAtIndexPath(path);
        return cell && UITestDriver::tapView(*cell);
    }

    // Declared before the channel and the gateway, so it is destroyed after them and neither
    // outlives its broker.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<UIViewController> root;
    std::unique_ptr<DeviceSimMqttDevice> gateway;
    std::shared_ptr<JarvoSmartBleMesh> meshObject;
    std::shared_ptr<JVBleMeshGroupRoad> road;
    std::shared_ptr<JVMeshGroupRun> run;
    // Recording starts when the fixture is built, before a road exists, so the counts given to
    // heard() cover the whole test.
    devicekit::NotificationRecorder rawHeard { { kNotificationMeshDeviceRawData } };
    bool ended { false };
    JVMeshGroupRun::Outcome outcome;
};

TEST_F(BleMeshGroupGatewayTest, EachNodeIsJudgedByItsOwnAnswerAndOnlyTheMarkedSuccessJoins)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    auto model = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    ASSERT_TRUE(model);
    // 0x8001 is 32768 + 1, hence 32769. The cloud's record keeps the same address as the hex text
    // "8001".
    EXPECT_EQ(model->localId(), "32769") << "the cache keeps 8001 in decimal";
    ASSERT_EQ(JVBLEMeshNodeId::fromRecord(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("node-a")->nodeId()), 10u);

    startRun(0x8001, groupId, {}, { "node-a", "node-b", "node-c", "node-d" });
    // Node 10: the join command goes to the gateway as raw data; the node takes it.
    EXPECT_EQ(awaitOrder(1), "0a00d7ffff010180");
    // Read byte by byte: 0a00 is node 10 with its low byte first, d4 the kind of answer, then
    // ffff, the marker ff and the status 01 for success.
    answer("0a00d4ffffff01");
    // Node 11: another node's success, then its own answer cut short, then nothing.
    EXPECT_EQ(awaitOrder(2), "0b00d7ffff010180") << "node 10 was recorded before node 11 was told";
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-a" }));
    // This success comes from node 12 while node 11 is in work. It must not end node 11's step,
    // nor be remembered for node 12, which is asked later and then refuses.
    answer("0c00d4ffffff01");
    // Six bytes instead of seven: the status is missing, so there is nothing to judge.
    answer("0b00d4ffffff");
    // Three frames so far: node 10's success and the two just sent.
    heard(3);
    ASSERT_TRUE(run->nodeInWork());
    EXPECT_EQ(run->nodeInWork()->devId, "node-b") << "neither a foreign nor a short answer ends the step";
    // Stop 0.1 s before the step's limit, then go 0.2 s further. With 5 s the checks fall at 4.9 s
    // and 5.1 s, so a limit that is too short or too long is noticed.
    clock->advance(JVBleMeshGroupRoad::kStepSeconds - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(run->nodeInWork()->devId, "node-b") << "its own 5 s are not over";
    clock->advance(0.2);
    // Node 12: its table is full. Node 13: an answer without the ff marker is no success.
    EXPECT_EQ(awaitOrder(3), "0c00d7ffff010180");
    answer("0c00d4ffffff03");
    EXPECT_EQ(awaitOrder(4), "0d00d7ffff010180");
    // The status is 01, but the byte before it is 00 where a success has ff, so the node is listed
    // as failed.
    answer("0d00d4ffff0001");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    // The failures come in the order the nodes were asked, each with its own reason: silence,
    // status 3 and a missing marker.
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "node-b", kTimedOut },
                                    { "node-c", kGroupTableFull }, { "node-d", kFailed } }));
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-a" })) << "only the node that joined";
    EXPECT_EQ(rawOrders().size(), 4u) << "no step is retried";
}

TEST_F(BleMeshGroupGatewayTest, ANodeThatJoinedButTheCloudRefusedIsToldApartAndRemovalsGoFirst)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    startRun(0x8001, groupId, {}, { "node-a" });
    awaitOrder(1);
    answer("0a00d4ffffff01");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    ASSERT_TRUE(outcome.failures.empty());
    // The first road must give its roles back before startRun() opens a second one on the same
    // manager and mesh.
    road->close();

    // node-x answers for itself but is no node of this mesh, so the cloud will not record it.
    startRun(0x8001, groupId, { "node-a" }, { "node-x" });
    EXPECT_EQ(awaitOrder(2), "0a00d7ffff000180") << "the removal first, with 00";
    // Status ff also ends a removal well. Node-a is missing from the failures below, and the cloud
    // no longer lists it.
    answer("0a00d4ffffffff");
    EXPECT_EQ(awaitOrder(3), "0e00d7ffff010180");
    answer("0e00d4ffffff01");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended; }, 30.0));
    // The node itself said yes, so this is neither a timeout nor a refusal. The separate code lets
    // the user learn that device and cloud now differ.
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "node-x", kNotRecorded } }));
    EXPECT_TRUE(cloudMembers(groupId).empty());
    EXPECT_EQ(JVMeshNodeChooser::failureText(kNotRecorded), "Changed on the device, but not saved in the cloud");
}

TEST_F(BleMeshGroupGatewayTest, AnOpenRoadHoldsBothRolesAndClosingGivesThemBack)
{
    // The delegates are read back through lock(), so they are held weakly. The test has to keep
    // this object alive for as long as it expects to find it in either role.
    auto bystander = std::make_shared<RoleHolder>();
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->setDelegate(std::static_pointer_cast<JVBLEMeshManagerDelegate>(bystander));
    meshObject->setDelegate(std::static_pointer_cast<JarvoSmartBleMeshDelegate>(bystander));

    startRun(0x8001, 0, {}, { "node-a" });
    // Compare through the matching base class: an object with two delegate bases has a different
    // address for each of them.
    EXPECT_EQ(manager->currentDelegate().lock().get(), static_cast<JVBLEMeshManagerDelegate*>(road.get()));
    EXPECT_EQ(meshObject->delegate().lock().get(), static_cast<JarvoSmartBleMeshDelegate*>(road.get()));
    awaitOrder(1);
    // Closing the road in the middle of a step does not end the run. The step is still open, and
    // below its own time limit ends it.
    road->close();
    EXPECT_EQ(manager->currentDelegate().lock().get(), static_cast<JVBLEMeshManagerDelegate*>(bystander.get()));
    EXPECT_EQ(meshObject->delegate().lock().get(), static_cast<JarvoSmartBleMeshDelegate*>(bystander.get()));
    // The node's answer now reaches the one who holds the role again, not the closed road.
    answer("0a00d4ffffff01");
    heard(1);
    EXPECT_EQ(bystander->rawFrames, 1);
    EXPECT_FALSE(ended);
    clock->advance(JVBleMeshGroupRoad::kStepSeconds);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { "node-a", kTimedOut } }));

    // A role someone else took meanwhile stays theirs.
    startRun(0x8001, 0, {}, {});
    auto other = std::make_shared<RoleHolder>();
    // Only the manager's role changes hands here. The road must therefore leave that one alone and
    // still give the mesh's role back to the bystander, each judged by itself.
    manager->setDelegate(std::static_pointer_cast<JVBLEMeshManagerDelegate>(other));
    road->close();
    EXPECT_EQ(manager->currentDelegate().lock().get(), static_cast<JVBLEMeshManagerDelegate*>(other.get()));
    EXPECT_EQ(meshObject->delegate().lock().get(), static_cast<JarvoSmartBleMeshDelegate*>(bystander.get()));
}

TEST_F(BleMeshGroupGatewayTest, TheLocalEditorAsksTheMembersEditsThemAndListsTheNodeThatFailed)
{
    openRoot();
    auto bystander = std::make_shared<RoleHolder>();
    meshObject->setDelegate(std::static_pointer_cast<JarvoSmartBleMeshDelegate>(bystander));
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentMeshLocalGroupWithQueryData(
        Value::dict({ { "localId", "8001" }, { "vendorIds", "FF01" }, { "devId", "node-a" } }), true);
    settle(0.1);
    auto editor = presented<JVBleMeshGroupHandleViewController>();
    ASSERT_TRUE(editor);
    // While the question is open, the editor collects answers. Its end comes from the clock, not
    // from a number of answers, since nobody knows how many nodes will reply.
    EXPECT_TRUE(editor->querying());
    // The question to every node: the group's bytes as the link carries them.
    EXPECT_EQ(awaitOrder(1), "8001e0ffffffff8001");
    // Node 10 holds the group and answers twice; an old firmware's answer (group 0) and a short one are dropped.
    answer("0a00e1ffff000a0180");
    answer("0a00e1ffff000a0180");
    answer("0b00e1ffff000b0000");
    // Eight bytes instead of nine: the group address is cut after its first byte, so it cannot be
    // compared.
    answer("0c00e1ffff000c01");
    heard(4);
    EXPECT_EQ(editor->selectDevices(), (std::vector<std::string> { "node-a" })) << "listed once";
    // The candidates are checked after the query time has passed, when the editor is no longer
    // waiting for late answers.
    clock->advance(JVBleMeshGroupHandleViewController::kQuerySeconds);
    settle(0.1);
    EXPECT_FALSE(editor->querying());
    // Counted from 0, node-off is row 4 of this section, the row tapped next. Node-x is listed
    // although its record names another mesh, so the mesh id does not filter here.
    EXPECT_EQ(editor->unSelectDevices(), (std::vector<std::string> { "node-b", "node-c", "node-d", "node-x", "node-off" }))
        << "the nodes whose product code ends in the vendor id's 01";
    EXPECT_EQ(editor->confirmItem()->status(), 0u);

    // An offline node cannot be managed: the dialog says so and offers help; the lists stay.
    ASSERT_TRUE(tapRow(*editor, 1, 4));
    settle();
    EXPECT_EQ(editor->unSelectDevices().size(), 5u);
    EXPECT_TRUE(UITestDriver::findViewWithText("This device is offline and cannot be managed now"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Help"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1")) << "its close button";
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_mesh_ble_group_unadmin")));
    // node-a leaves, node-b and node-c join.
    ASSERT_TRUE(tapRow(*editor, 0, 0));
    settle(0.1);
    ASSERT_TRUE(tapRow(*editor, 1, 0));
    settle(0.1);
    // Row 0 again, but now it is node-c: node-b has moved up to the members. Node-a, taken out
    // just before, did not go to the front of this list.
    ASSERT_TRUE(tapRow(*editor, 1, 0));
    settle(0.1);
    EXPECT_EQ(editor->selectDevices(), (std::vector<std::string> { "node-b", "node-c" }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("mesh_local_group_confirm"));
    EXPECT_EQ(awaitOrder(2), "0a00d7ffff000180");
    ASSERT_TRUE(editor->progressLabel());
    // Three steps in all, one removal and two joins. The label shows the step in work, not the
    // number finished.
    EXPECT_EQ(editor->progressLabel()->text(), "1 / 3");
    answer("0a00d4ffffff01");
    EXPECT_EQ(awaitOrder(3), "0b00d7ffff010180");
    settle(0.1);
    EXPECT_EQ(editor->progressLabel()->text(), "2 / 3");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "mesh_group_editor_mid_run"));
    // Node 11 stays silent; node 12 refuses with status 2.
    clock->advance(JVBleMeshGroupRoad::kStepSeconds);
    EXPECT_EQ(awaitOrder(4), "0c00d7ffff010180");
    answer("0c00d4ffffff02");
    // The summary appears once the last step has ended, so waiting for it also waits for the run.
    ASSERT_TRUE(until([&] { return editor->failureView() && editor->failureView()->isShowing(); }));
    auto failed = editor->failureView()->failures();
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].devId, "node-b");
    EXPECT_EQ(failed[1].devId, "node-c");
    // The node's status byte is kept as the failure code, and reasonFor() turns such a code into
    // text.
    EXPECT_EQ(failed[1].code, 2) << "refused with status 2";
    // One row each: the node's name over why it failed.
    auto row = std::dynamic_pointer_cast<JVBleGroupFailuewTableViewCell>(
        editor->failureView()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "node-b");
    EXPECT_EQ(row->subTitleLabel()->text(), "The device did not answer as expected");
    // The label starts at 88 and is 188 narrower than the screen, so it ends at the screen's width
    // less 100, exactly where the dividing line ends. That line lies from 63.5 to 64.
    EXPECT_EQ(row->subTitleLabel()->frame(), CGRect::make(88, 36, JV_ScreenWidth() - 188, 15));
    EXPECT_EQ(row->lineView()->frame(), CGRect::make(0, 63.5, JV_ScreenWidth() - 100, 0.5));
    EXPECT_EQ(JVBleMeshGroupFailureView::reasonFor(3), "The device is in too many groups");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.relation.add"), 0u) << "a local group records nothing";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "mesh_group_failure_summary"));
    EXPECT_EQ(meshObject->delegate().lock().get(), static_cast<JarvoSmartBleMeshDelegate*>(bystander.get()))
        << "the run's end gave the mesh's role back";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_result_confirm"));
    settle();
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(BleMeshGroupGatewayTest, TheCloudGroupPageCreatesAGroupByTapsAndItsNodeJoinsThroughTheGateway)
{
    openRoot();
    Value announced;
    // The shared int serves merely as the observer's identity. The callback writes to a local of
    // this test, so it is removed again at the end.
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kCreateGroupComplete,
        [&announced](const NSNotification& n) { announced = JVNotificationPayload::valueOf(n); });
    // An empty groupId asks for a new group, and pcc gives the category its nodes must have. The
    // later tests pass an existing id instead.
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentMeshGroupWithQueryData(
        Value::dict({ { "groupId", "" }, { "productId", "meshlt01" }, { "groupName", "" }, { "pcc", kBleCategory } }), true);
    settle();
    auto page = presented<JVBleMeshAddGroupDeviceViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->unSelectDevices(),
        (std::vector<std::string> { "node-a", "node-b", "node-c", "node-d", "node-x", "node-off" }));
    // Status 2 means the button cannot be used yet, as no node is chosen. The local editor's
    // button had 0 once it listed a member.
    EXPECT_EQ(page->confirmItem()->status(), 2u);
    ASSERT_TRUE(tapRow(*page, 1, 1));
    settle();
    EXPECT_EQ(page->selectDevices(), (std::vector<std::string> { "node-b" }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("mesh_group_confirm"));
    // A new group is named before anything is sent. The test accepts the dialog without typing, so
    // the stored name, Group1, is the one the page proposed.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("group_name_field") != nullptr; }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    EXPECT_EQ(awaitOrder(1), "0b00d7ffff010180");
    answer("0b00d4ffffff01");
    // All three conditions are needed: the run does not exist until the group has been created,
    // and the page may still be busy after the run has ended.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return page->run() && !page->run()->running() && !page->isBusy(); }, 30.0));
    settle(2);
    ASSERT_FALSE(announced.isNil()) << "the page closed and announced the group";
    std::string groupId = announced["group"].stringValue();
    EXPECT_EQ(cloudMembers(std::stoll(groupId)), (std::vector<std::string> { "node-b" }));
    auto stored = CloudHomeStore(cloud->store()).group(groupId);
    ASSERT_TRUE(stored);
    // Type and address are read from the cloud's record, where the address stays hex text, unlike
    // the decimal form in the app's cache.
    EXPECT_EQ((*stored)["localId"].stringValue(), "8001");
    EXPECT_EQ((*stored)["type"].intValue(), 1);
    EXPECT_EQ((*stored)["name"].stringValue(), "Group1");
    EXPECT_FALSE(root->presentedViewController());
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(BleMeshGroupGatewayTest, BackWithUnsavedChangesAsksAndDiscardingSendsNothing)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    // The member is added in the cloud directly, without a run. The gateway's log stays empty, so
    // a later order can only come from the page.
    Answer a = wait([&](auto done, auto failed) {
        std::make_shared<JVMeshGroupCloud>()->addMember(groupId, "node-a", done, failed);
    });
    ASSERT_EQ(a.successes, 1);
    openRoot();
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentMeshGroupWithQueryData(
        Value::dict({ { "groupId", std::to_string(groupId) }, { "productId", "meshlt01" }, { "groupName", "Lights" } }), true);
    // The member list may fill after the page has opened, so wait for its content and not just for
    // the page.
    ASSERT_TRUE(until([&] {
        auto page = presented<JVBleMeshAddGroupDeviceViewController>();
        return page && page->selectDevices() == std::vector<std::string> { "node-a" };
    }));
    settle();
    auto page = presented<JVBleMeshAddGroupDeviceViewController>();
    EXPECT_EQ(page->unSelectDevices(), (std::vector<std::string> { "node-b", "node-c", "node-d", "node-x", "node-off" }));
    // Unchanged, back leaves at once.
    page->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_mesh_ble_group_list_save")));
    ASSERT_TRUE(until([&] { return !root->presentedViewController(); })) << "the page closed";

    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentMeshGroupWithQueryData(
        Value::dict({ { "groupId", std::to_string(groupId) }, { "productId", "meshlt01" }, { "groupName", "Lights" } }), true);
    ASSERT_TRUE(until([&] {
        auto again = presented<JVBleMeshAddGroupDeviceViewController>();
        return again && again->selectDevices() == std::vector<std::string> { "node-a" };
    }));
    settle();
    // Fetch the page again: the old pointer still keeps the first, closed page alive, and taps on
    // it would prove nothing.
    page = presented<JVBleMeshAddGroupDeviceViewController>();
    ASSERT_TRUE(tapRow(*page, 1, 0));
    settle();
    EXPECT_EQ(page->selectDevices(), (std::vector<std::string> { "node-a", "node-b" }));
    page->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Save the changes to the group?"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_2")) << "discard";
    ASSERT_TRUE(until([&] { return !root->presentedViewController(); }));
    // Both sides are checked, since a change could leak out as an order to a node or as a new
    // member in the cloud.
    EXPECT_TRUE(rawOrders().empty()) << "nothing was told to the nodes";
    EXPECT_EQ(cloudMembers(groupId), (std::vector<std::string> { "node-a" }));
}

TEST_F(BleMeshGroupGatewayTest, AGroupLeftWithoutMembersIsDeletedAndItsNodesForgetIt)
{
    std::int64_t groupId = newGroup();
    ASSERT_GT(groupId, 0);
    Answer a = wait([&](auto done, auto failed) {
        std::make_shared<JVMeshGroupCloud>()->addMember(groupId, "node-a", done, failed);
    });
    ASSERT_EQ(a.successes, 1);
    openRoot();
    JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentMeshGroupWithQueryData(
        Value::dict({ { "groupId", std::to_string(groupId) }, { "productId", "meshlt01" }, { "groupName", "Lights" } }), true);
    ASSERT_TRUE(until([&] {
        auto page = presented<JVBleMeshAddGroupDeviceViewController>();
        return page && page->selectDevices() == std::vector<std::string> { "node-a" };
    }));
    settle();
    auto page = presented<JVBleMeshAddGroupDeviceViewController>();
    ASSERT_TRUE(tapRow(*page, 0, 0));
    settle();
    // Removing the last member disables confirming, so back is the way on from here. It leads to
    // the offer to delete instead of the usual question about saving.
    EXPECT_EQ(page->confirmItem()->status(), 2u) << "no member left: nothing to confirm";
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1")) << "the offer to delete the group";
    // One order addressed to ffff replaces an order for each node. The 00 before the address means
    // leave, as in a single removal. The test plays no answer, and the page must close all the
    // same.
    EXPECT_EQ(awaitOrder(1), "ffffd7ffff000180") << "every node forgets the address";
    ASSERT_TRUE(until([&] { return !root->presentedViewController(); }));
    // Ask for the group itself: cloudMembers() would return an empty list for an emptied group
    // too.
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(std::to_string(groupId))) << "the cloud group is gone";
}

} // namespace

namespace {

// Makes a device record from the few fields the candidate filters look at. The Wi-Fi module and
// the virtual mark are left out of the record unless asked for, so plain nodes lack the keys
// altogether.
std::shared_ptr<JarvoSmartDeviceModel> bleMeshDeviceRecord(const char* devId, int type, const char* category, bool wifi = false,
    bool isVirtual = false)
{
    Value json = Value::dict({ { "devId", devId }, { "deviceType", type }, { "meshCategory", category } });
    if (wifi)
        json.set("moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", true } }) } }));
    if (isVirtual)
        json.set("virtual", true);
    return JarvoSmartDeviceModel::fromJSON(json);
}

TEST(BleMeshGroupCandidates, NodesOfTheCategoryWithoutWifiAndNoSigNode)
{
    // Each entry tests one rule: c is a SIG node by its type 12, d has Wi-Fi, the null entry must
    // be skipped, e has type 0 and still counts, and the second "a" must not be listed twice.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> home = { bleMeshDeviceRecord("a", 6, "1001"),
        bleMeshDeviceRecord("b", 6, "1002"), bleMeshDeviceRecord("c", 12, "1001"), bleMeshDeviceRecord("d", 6, "1001", true), nullptr,
        bleMeshDeviceRecord("e", 0, "1001"), bleMeshDeviceRecord("a", 6, "1001") };
    struct Case {
        const char* pcc;
        std::vector<std::string> expected;
    };
    // An empty category matches nothing rather than everything, so a page opened without one
    // offers no nodes.
    const Case cases[] = { { "1001", { "a", "e" } }, { "1002", { "b" } }, { "", {} }, { "9999", {} } };
    for (const auto& c : cases)
        EXPECT_EQ(JVBleMeshAddGroupDeviceViewController::candidates(home, c.pcc), c.expected) << c.pcc;
}

TEST(MeshLocalGroupCandidates, VendorIdsPickNodesByTheMeshOfThePanelsDevice)
{
    // Here v drops out as virtual and w for its type 0, although both have the category 0108 that
    // picks p1. The category "21" of s4 is too short to have an ending to compare.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> home = { bleMeshDeviceRecord("p1", 6, "0108"),
        bleMeshDeviceRecord("p2", 6, "0208"), bleMeshDeviceRecord("p3", 6, "0109"), bleMeshDeviceRecord("v", 6, "0108", false, true),
        bleMeshDeviceRecord("s1", 12, "2108"), bleMeshDeviceRecord("s2", 12, "4108"), bleMeshDeviceRecord("s3", 12, "2109"),
        bleMeshDeviceRecord("w", 0, "0108"), bleMeshDeviceRecord("s4", 12, "21") };
    struct Case {
        std::vector<std::string> vendors;
        std::uint64_t type;
        std::vector<std::string> expected;
    };
    // For type 6 an id beginning with FF, in either case, matches by its last two digits, and
    // other ids match whole. For type 12 the first digit and the ending must match, while the
    // second digits need a common bit: 2308 picks 2108, as 3 & 1 is 1, but 2208 does not, as 2 & 1
    // is 0. Results keep the order of the home's list.
    const Case cases[] = {
        { { "0108", "FF08" }, 6, { "p1", "p2", "s1", "s2" } },   // p1 once, though both ids pick it
        { { "0108" }, 6, { "p1" } },
        { { "ff09" }, 6, { "p3", "s3" } },
        { { "FF" }, 6, {} },                                      // too short to name an ending
        { { "2308" }, 12, { "s1" } },                             // 1 and 3 share a bit; s2 starts with 4
        { { "2208" }, 12, {} },                                   // 1 and 2 share none
        { { "4f08" }, 12, { "s2" } },
        { { "2109" }, 12, { "s3" } },
        { { "0108" }, 12, {} },                                   // on a SIG mesh only SIG nodes
        { {}, 6, {} },
    };
    for (const auto& c : cases) {
        // The ids are joined just for the failure message, so a failing case can be recognised by
        // its vendors and type.
        std::string vendors;
        for (const auto& v : c.vendors)
            vendors += v + " ";
        EXPECT_EQ(JVBleMeshGroupHandleViewController::candidates(home, c.vendors, c.type), c.expected)
            << vendors << c.type;
    }
}

} // namespace

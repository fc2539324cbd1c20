// Removing mesh nodes and dismissing mesh groups from their settings page
// against the local cloud and a test broker. A proprietary mesh node is
// kicked out over the phone's mesh link beside its removal in the cloud,
// which alone decides; a kick-out that cannot be sent is reported once the
// node is gone. Dismissing a mesh group: a SIG mesh group's online members leave its address
// through their gateway (MQTT 202) while the cloud dismisses it; an order
// that could not be sent is reported once the group is gone. A
// proprietary mesh group's address is deleted through the mesh's raw
// gateway road, whose failure is reported the same way; the cloud's answer
// alone decides whether the group goes.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "features/devicedetail/model/JVDeviceDetailMeshGroupLeave.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

constexpr const char* kMesh = "sigmesh-dismiss";
constexpr const char* kNearGateway = "sig-gw-near";
constexpr const char* kFarGateway = "sig-gw-far";

// The mesh's gateway road as the proprietary mesh object offers it.
class RecordingRawRoad : public JVBleMeshRawRoad {
public:
    void publishRawDataWithRaw(const std::string& raw, const std::string& pcc, std::function<void()> success,
        std::function<void(const NSError&)> failure) override
    {
        sent.push_back({ raw, pcc });
        DispatchQueue::main()->async([this, success, failure] {
            if (refuse)
                failure(NSError::errorWithDomain("test", 7, "the gateway is away"));
            else
                success();
        });
    }
    std::vector<std::pair<std::string, std::string>> sent;
    bool refuse { false };
};

// A gateway road that takes the data and never answers.
class SilentRawRoad : public JVBleMeshRawRoad {
public:
    void publishRawDataWithRaw(const std::string&, const std::string&, std::function<void()> success,
        std::function<void(const NSError&)> failure) override
    {
        held.emplace_back(std::move(success), std::move(failure));
    }
    std::vector<std::pair<std::function<void()>, std::function<void(const NSError&)>>> held;
};

class DeviceDetailMeshRemovalTest : public DeviceDetailScreenFixture {
protected:
    void SetUp() override
    {
        DeviceDetailScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        const Value gateway = Value::dict({ { "deviceType", 11 }, { "capability", (1 << 15) | 1 } });
        addCloudDevice(kNearGateway, "gw.p", true, gateway);
        addCloudDevice(kFarGateway, "gw.p", false, gateway);
        struct Node {
            const char *devId, *nodeId, *parent;
            bool online;
        };
        for (const auto& n : { Node { "node-1", "0100", kNearGateway, true }, Node { "node-2", "0110", kNearGateway, true },
                 Node { "node-3", "0120", kFarGateway, true }, Node { "node-4", "0130", kNearGateway, false } }) {
            addCloudDevice(n.devId, "meshlamp.p", n.online,
                Value::dict({ { "deviceType", 12 }, { "capability", 1 << 15 }, { "meshId", kMesh }, { "nodeId", n.nodeId } }));
            parents[n.devId] = n.parent;
        }
        previousRoad = JVCurrentMesh::rawRoad();
    }

    void TearDown() override
    {
        JarvoSmartBleMesh::setCurrent(nullptr);
        JVCurrentMesh::setMeshModel(nullptr);
        JVBLEMeshLink::install(nullptr);
        JVCurrentMesh::setRawRoad(previousRoad);
        gatewaySim.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        DeviceDetailScreenFixture::TearDown();
    }

    // A mesh group of the members, stored at its hex address as the cloud
    // keeps it and loaded as the owner (the cache records it in decimal);
    // the nodes' gateways set as the way in sets them.
    std::string meshGroup(std::int64_t type, const std::vector<std::string>& members)
    {
        Value devIds = Value::array();
        for (const auto& m : members)
            devIds.append(m);
        auto id = CloudHomeStore(cloud->store()).createGroup(Value::dict({ { "name", "Mesh lights" },
            { "productId", "meshlamp.p" }, { "homeId", homeId }, { "devIds", devIds }, { "type", type },
            { "localId", type == 3 ? "c001" : "8001" }, { "category", "1101" }, { "meshId", kMesh } }));
        EXPECT_TRUE(id.has_value());
        loadAs(owner, "owner-uid");
        auto cache = JVHomeCacheService::sharedInstance();
        for (const auto& [devId, parent] : parents) {
            sync(devId);
            if (auto device = cache->getDeviceInfoWithDevId(devId))
                device->setParentId(parent);
        }
        sync(kNearGateway);
        sync(kFarGateway);
        auto group = cache->getGroupInfoWithGroupId(std::stoll(id.value_or("0")));
        EXPECT_TRUE(group && group->type() == std::uint64_t(type)) << "the group is cached as a mesh group";
        EXPECT_EQ(cache->getDeviceListWithGroupId(std::stoll(id.value_or("0"))).size(), members.size());
        return id.value_or("");
    }

    void connectNearGateway()
    {
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_meshdismiss", kNearGateway));
        gatewaySim = devicekit::simulatedDevice(broker, kNearGateway, kKey, Value::dict());
        ASSERT_TRUE(gatewaySim->start());
        ASSERT_TRUE(eventually([&] { return gatewaySim->isReady(); }));
    }

    // The group's settings page from its panel, dismissed; true once the
    // removal has its answer.
    bool dismissFromPanel(const std::string& groupId, const std::string& api)
    {
        pushPanel("", groupId);
        if (!tapId("panel_more") || !page() || page()->footerTitleKey() != "group_dismiss")
            return false;
        if (!tapRemoval() || !tapSending("remove_group_confirm", api))
            return false;
        bool done = until([&] { return !page() || !page()->removalInFlight(); });
        settle();
        return done;
    }

    // A proprietary mesh of the home with one node joined through the kit,
    // loaded as the owner; the node's id.
    std::string proprietaryNode()
    {
        JVBLEMeshKit::start();
        JVBLEMeshLink::install(nullptr);
        EXPECT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "meshlt01" }, { "name", "Mesh light" },
            { "meshCategory", "1001,1102" }, { "schemaInfo", Value::dict({ { "schema", "[]" } }) } })));
        std::shared_ptr<JarvoSmartBleMeshModel> model;
        Answer made = wait([&](auto done, auto failed) {
            JarvoSmartBleMesh::createBleMeshWithMeshName("KalvorNet", homeId,
                [&model, done](const std::shared_ptr<JarvoSmartBleMeshModel>& m) { model = m, done(); }, failed);
        });
        EXPECT_TRUE(model) << (made.error ? made.error->message() : "");
        if (!model)
            return "";
        auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(model->meshId(), homeId);
        JVCurrentMesh::setMeshModel(model);
        JarvoSmartBleMesh::setCurrent(mesh);
        std::string devId;
        Answer joined = wait([&](auto done, auto failed) {
            mesh->addSubDevice("uuid-7", homeId, "auth-7", 7, "meshlt01", "1.2",
                [&devId, done](const std::string& d, const std::string&) { devId = d, done(); }, failed);
        });
        EXPECT_FALSE(devId.empty()) << (joined.error ? joined.error->message() : "");
        loadAs(owner, "owner-uid");
        JVCurrentMesh::setMeshModel(model);
        JarvoSmartBleMesh::setCurrent(mesh);
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
        EXPECT_TRUE(record && record->deviceType() == 6) << "the node is cached as a proprietary mesh device";
        return devId;
    }

    // The node's settings page, "remove" and its confirmation; true once
    // the removal has its answer.
    bool removeFromSettings(const std::string& devId)
    {
        if (!open(Value::dict({ { "devId", devId } })) || !page() || page()->footerTitleKey() != "cancel_connect")
            return false;
        if (!tapRemoval() || !tapId("remove") || !tapSending(jv_localized("Confirm"), "jarvo.m.device.ble.mesh.leave", true))
            return false;
        bool done = until([&] { return !page() || !page()->removalInFlight(); });
        settle();
        return done;
    }

    std::vector<Value> ordersToGateway()
    {
        std::vector<Value> orders;
        for (const auto& c : gatewaySim->commands())
            if (c.protocol == 202)
                orders.push_back(c.body);
        return orders;
    }

    std::map<std::string, std::string> parents;
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> gatewaySim;
    std::shared_ptr<JVBleMeshRawRoad> previousRoad;
};

} // namespace

TEST_F(DeviceDetailMeshRemovalTest, ASigMeshGroupsOnlineMembersLeaveThroughTheirGatewayAsItIsDismissed)
{
    std::string groupId = meshGroup(3, { "node-1", "node-2", "node-4" });
    ASSERT_NO_FATAL_FAILURE(connectNearGateway());
    ASSERT_TRUE(dismissFromPanel(groupId, "s.m.dev.group.dismiss")) << UITestDriver::viewDump();
    ASSERT_TRUE(eventually([&] { return !ordersToGateway().empty(); }));
    auto orders = ordersToGateway();
    ASSERT_EQ(orders.size(), 1u);
    // The offline member is left alone.
    EXPECT_EQ(orders[0], Value::dict({ { "action", 1 }, { "gid", "c001" }, { "cids", Value::array({ "0100", "0110" }) } }));
    ASSERT_EQ(removals->size(), 1u) << "the page shows: " << JXProgressUtils::shownErrorText() << "; the cloud heard "
                                    << cloud->receivedCount("s.m.dev.group.dismiss") << " dismissals";
    EXPECT_EQ(removals->front(), Value::dict({ { "isGroup", 1 }, { "groupId", groupId } }));
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(groupId).has_value());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "every node was told";
}

TEST_F(DeviceDetailMeshRemovalTest, NodesThatCouldNotBeToldAreReportedOnceTheGroupIsGone)
{
    // No broker: the order to the near gateway cannot be sent; the node
    // behind the offline gateway counts as offline and is left alone.
    std::string groupId = meshGroup(3, { "node-1", "node-3" });
    ASSERT_TRUE(dismissFromPanel(groupId, "s.m.dev.group.dismiss")) << UITestDriver::viewDump();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(groupId).has_value());
    EXPECT_NE(JXProgressUtils::shownErrorText().find("The group is gone, but some of its devices could not be told and may still answer it:"),
        std::string::npos) << JXProgressUtils::shownErrorText();
}

TEST_F(DeviceDetailMeshRemovalTest, AProprietaryMeshGroupsAddressIsDeletedThroughTheRawGatewayRoad)
{
    auto road = std::make_shared<RecordingRawRoad>();
    JVCurrentMesh::setRawRoad(road);
    struct Case {
        bool roadRefuses, cloudRefuses;
    };
    for (const auto& c : { Case { false, false }, Case { true, false }, Case { false, true } }) {
        SCOPED_TRACE(std::string("road refuses ") + (c.roadRefuses ? "yes" : "no") + ", cloud refuses "
            + (c.cloudRefuses ? "yes" : "no"));
        road->refuse = c.roadRefuses;
        road->sent.clear();
        removals->clear();
        if (c.cloudRefuses)
            cloud->injectFault(CloudFault::serverError("jarvo.m.device.group.dismiss", "SYSTEM_ERROR", "storage is down"));
        std::string groupId = meshGroup(1, { "node-1", "node-2" });
        ASSERT_TRUE(dismissFromPanel(groupId, "jarvo.m.device.group.dismiss")) << UITestDriver::viewDump();
        // Address 0x8001 deleted on every node (0xffff), with the group's pcc.
        ASSERT_EQ(road->sent.size(), 1u);
        EXPECT_EQ(road->sent[0].first.rfind("ff ff ", 0), 0u) << road->sent[0].first;
        EXPECT_NE(road->sent[0].first.find("00 01 80"), std::string::npos) << road->sent[0].first;
        EXPECT_EQ(road->sent[0].second, "1101");
        std::string shown = JXProgressUtils::shownErrorText();
        if (c.cloudRefuses) {
            EXPECT_TRUE(removals->empty());
            EXPECT_TRUE(CloudHomeStore(cloud->store()).group(groupId).has_value());
            EXPECT_NE(shown.find("storage is down"), std::string::npos) << shown;
        } else {
            EXPECT_EQ(removals->size(), 1u);
            EXPECT_FALSE(CloudHomeStore(cloud->store()).group(groupId).has_value());
            EXPECT_EQ(shown.find("The group is gone, but some of its devices could not be told and may still answer it:") != std::string::npos, c.roadRefuses)
                << shown;
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        cloud->clearFaults();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The page leaves once the cloud has answered, before the nodes have: the
// panel under it hears the group is gone from then on, and must take it for
// the user's own removal, not one made elsewhere.
TEST_F(DeviceDetailMeshRemovalTest, ADismissalEndsWithTheCloudsAnswerAndAGatewayThatNeverAnswersIsReportedLater)
{
    auto road = std::make_shared<SilentRawRoad>();
    JVCurrentMesh::setRawRoad(road);
    std::string groupId = meshGroup(1, { "node-1", "node-2" });
    pushPanel("", groupId);
    auto panel = nav->topViewController();
    ASSERT_TRUE(tapId("panel_more"));
    auto settings = page();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(tapRemoval() && tapSending("remove_group_confirm", "jarvo.m.device.group.dismiss"));
    ASSERT_TRUE(arrived([&] { return !CloudHomeStore(cloud->store()).group(groupId).has_value(); }));
    ASSERT_TRUE(until([&] { return !settings->removalInFlight(); })) << "the cloud's answer ends the removal";
    settle();
    ASSERT_EQ(road->held.size(), 1u) << "the nodes have not answered yet";
    EXPECT_EQ(removals->size(), 1u);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "no alert that the group was removed elsewhere";
    auto stack = nav->viewControllers();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), panel), stack.end()) << "the panel left with its settings page";
    clock->advance(JVDeviceDetailMeshGroupLeave::kAnswerBound);
    settle();
    EXPECT_NE(JXProgressUtils::shownErrorText().find("The group is gone, but some of its devices could not be told and may still answer it:"),
        std::string::npos) << JXProgressUtils::shownErrorText();
    // A late answer from the road changes nothing.
    road->held[0].first();
    settle();
    EXPECT_EQ(removals->size(), 1u);
}

TEST_F(DeviceDetailMeshRemovalTest, AProprietaryMeshNodeIsKickedOutOverTheLinkAsTheCloudRemovesIt)
{
    std::string node = proprietaryNode();
    ASSERT_FALSE(node.empty());
    auto link = std::make_shared<RecordingMeshLink>();
    JVBLEMeshLink::install(link);
    ASSERT_TRUE(removeFromSettings(node)) << UITestDriver::viewDump();
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].commandType, 173u) << "kick-out";
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "devId", node } }));
    EXPECT_FALSE(cloud->store().device(node).has_value());
    EXPECT_EQ(cloud->receivedCount("s.m.gw.reset"), 0u) << "the node left once";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
}

TEST_F(DeviceDetailMeshRemovalTest, ANodeThatCannotBeKickedOutIsStillRemovedAndReported)
{
    // No link, and the mesh has no gateway for the raw road.
    std::string node = proprietaryNode();
    ASSERT_FALSE(node.empty());
    ASSERT_TRUE(removeFromSettings(node)) << UITestDriver::viewDump();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_FALSE(cloud->store().device(node).has_value());
    EXPECT_NE(JXProgressUtils::shownErrorText().find("The group is gone, but some of its devices could not be told and may still answer it:"),
        std::string::npos) << JXProgressUtils::shownErrorText();
}

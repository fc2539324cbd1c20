// Zigbee sub-devices through a gateway the home has: the kit's order over
// MQTT (a real broker), the simulated gateway letting its waiting nodes
// join, the cloud taking them, and the kit finding them in the cloud.

#include <set>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "sdk/activator/JarvoSmartAutoActivator.h"
#include "tools/devicesim/DeviceSimAssistingDevice.h"
#include "tools/devicesim/DeviceSimZigbeeGateway.h"

class SubDevicePairing : public PairingKitFixture {
protected:
    static constexpr const char* kGateway = "zgw00001";
    static constexpr const char* kGatewayKey = "0123456789abcdef";

    void SetUp() override
    {
        PairingKitFixture::SetUp();
        devicekit::resetKit();
        CloudDevice record;
        record.devId = kGateway;
        record.homeId = homeId;
        record.name = "Zigbee gateway";
        record.productId = "demo.zgw";
        record.localKey = kGatewayKey;
        ASSERT_TRUE(cloud->store().putDevice(record));
        // It may also help new devices onto its network (attribute bit 0).
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kGateway, Value::dict({ { "attribute", 1 } })));
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" } })) });
        int answers = 0;
        JarvoSmartDevice::syncDeviceInfoWithDevId(kGateway, homeId, [&] { ++answers; }, [&](const NSError& e) {
            ++answers;
            ADD_FAILURE() << e.message();
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        cache->drain();
        NSRunLoop::runUntilIdle();

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_pairing_subdevices", kGateway));

        gateway = devicekit::simulatedZigbeeGateway(broker, kGateway, kGatewayKey,
            DeviceSimZigbeeGateway::Cloud { cloud->apiHost(), "127.0.0.1", cloud->port(), caFile.string() });
    }

    void TearDown() override
    {
        kit->reset();
        if (gateway)
            gateway->stop();
        gateway.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::resetKit();
        PairingKitFixture::TearDown();
    }

    DeviceSimMqttDevice::Options deviceMqttOptions()
    {
        DeviceSimMqttDevice::Options options;
        options.port = broker.broker->port();
        options.caFile = broker.caFile;
        options.userName = MqttTestBroker::kDeviceUser;
        options.password = MqttTestBroker::kDevicePassword;
        return options;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimZigbeeGateway> gateway;
};

TEST_F(SubDevicePairing, NodesThatJoinTheGatewayAreReportedOnceEach)
{
    // One node the gateway had before: not news.
    (void)CloudPairingCalls::manufacture(*cloud, "zsub0000", kProduct);
    (void)CloudPairingCalls::manufacture(*cloud, "zsub0001", kProduct);
    (void)CloudPairingCalls::manufacture(*cloud, "zsub0002", kProduct);
    gateway->addWaiting("zsub0000", "0a");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    // Opened once by hand so the old node joins before the run.
    kit->activeSubDeviceWithGwId(kGateway, 5);
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return gateway->joined().size() == 1; }, 0.05, 30));
    ASSERT_TRUE(waitForAnswers(1));
    kit->stopActiveSubDeviceWithGwId(kGateway);
    ASSERT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "the stop closed the gateway";
    delegate->devices.clear();

    gateway->addWaiting("zsub0001", "1a");
    gateway->addWaiting("zsub0002", "2b");
    kit->activeSubDeviceWithGwId(kGateway, 30);
    ASSERT_TRUE(waitForAnswers(2));
    testsupport::waitMovingClock(*clock, [] { return false; }, 1.0, 0.5);
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(delegate->devices.size(), 2u);
    std::set<std::string> ids;
    for (const auto& answer : delegate->devices) {
        ASSERT_TRUE(answer.device);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(answer.device->parentId(), kGateway);
        ids.insert(answer.device->devId());
    }
    EXPECT_EQ(ids, (std::set<std::string> { "jvzsub0001", "jvzsub0002" }));
    EXPECT_EQ(CloudHomeStore(cloud->store()).deviceExtras("jvzsub0002")["nodeId"].stringValue(), "2b");
    EXPECT_FALSE(kit->isRunning());
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "the end of the run closed the gateway";
}

TEST_F(SubDevicePairing, NoNodeEndsInOneTimeOutAndUnmadeNodesAreRefused)
{
    gateway->addWaiting("notmade1", "3c");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    kit->activeSubDeviceWithGwId(kGateway, 20);
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !gateway->refusals().empty(); }, 0.05, 30));
    EXPECT_EQ(gateway->refusals()[0], "DEVICE_NOT_MANUFACTURED");
    ASSERT_TRUE(waitForAnswers(1));
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(delegate->devices.size(), 1u);
    EXPECT_FALSE(delegate->devices[0].device);
    ASSERT_TRUE(delegate->devices[0].error);
    EXPECT_EQ(delegate->devices[0].error->code(), 1512);
}

TEST_F(SubDevicePairing, AGatewayTheKitDoesNotKnowFailsAtOnce)
{
    kit->activeSubDeviceWithGwId("no-such-gateway", 20);
    ASSERT_TRUE(waitForAnswers(1, 20));
    EXPECT_FALSE(delegate->devices[0].device);
    EXPECT_TRUE(delegate->devices[0].error);
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->devices.size(), 1u);
}

namespace {

class AutoRecorder : public JarvoSmartAutoActivatorDelegate {
public:
    bool respondsToDidReceiveAutoConfigDevice() const override { return true; }
    void autoActivator_didReceiveAutoConfigDevice_error(JarvoSmartAutoActivator&,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override
    {
        found.push_back({ device ? device->devId() : "", error });
    }
    std::vector<std::pair<std::string, std::optional<NSError>>> found;
};

} // namespace

TEST_F(SubDevicePairing, AHelperBringsNearbyDevicesWhichWaitForTheirBind)
{
    auto autoKit = JarvoSmartAutoActivator::sharedInstance();
    autoKit->reset();
    auto recorder = std::make_shared<AutoRecorder>();
    autoKit->setDelegate(recorder);
    auto helpers = JarvoSmartAutoActivator::autoActiveSupportedDeviceListWithHomeId(homeId);
    ASSERT_EQ(helpers.size(), 1u);
    EXPECT_EQ(helpers[0]->devId(), kGateway);

    auto nearbyOptions = deviceOptions("assist01");
    nearbyOptions.ez = false;
    DeviceSimPairingDevice nearby(nearbyOptions);
    DeviceSimProfile profile;
    profile.gwId = kGateway;
    profile.localKey = kGatewayKey;
    profile.pv = 2.2;
    DeviceSimAssistingDevice helper(profile, deviceMqttOptions(), { kHomeSsid, kHomePassword });
    helper.addNearby(&nearby);
    ASSERT_TRUE(helper.start());
    ASSERT_TRUE(eventually([&] { return helper.isReady(); }));

    struct Start {
        const char* name;
        std::vector<std::string> ids;
        bool withToken;
        bool starts;
    } starts[] = {
        { "no helpers", {}, true, false },
        { "no token", { kGateway }, false, false },
        { "the home's helper", { kGateway }, true, true },
    };
    std::optional<std::string> rs;
    autoKit->getTokenWithHomeId(homeId, [&](const std::string& t) { rs = t; }, [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return rs.has_value(); }, 20.0));
    for (const auto& c : starts) {
        int successes = 0;
        int failures = 0;
        autoKit->startDiscoverWithDevIds(c.ids, c.withToken ? *rs : std::string(), 60, [&] { ++successes; },
            [&](const NSError&) { ++failures; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0)) << c.name;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes + failures, 1) << c.name;
        EXPECT_EQ(successes == 1, c.starts) << c.name;
    }
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !recorder->found.empty(); }, 0.05, 30));
    EXPECT_EQ(recorder->found[0].first, "jvassist01");
    EXPECT_FALSE(recorder->found[0].second);
    EXPECT_EQ(nearby.joinedSsid(), kHomeSsid);
    EXPECT_EQ(cloud->store().device("jvassist01")->homeId, 0) << "found, not yet bound";

    autoKit->stopDiscover();
    EXPECT_TRUE(eventually([&] { return !helper.isHelping(); })) << "the stop reached the helper";
    int bound = 0;
    autoKit->bindDeviceWithHomeId(homeId, { "jvassist01" }, [&] { ++bound; }, [&](const NSError& e) {
        ADD_FAILURE() << e.message();
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return bound > 0; }, 20.0));
    EXPECT_EQ(cloud->store().device("jvassist01")->homeId, homeId);
    clock->advance(120);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->found.size(), 1u);
    autoKit->reset();
}

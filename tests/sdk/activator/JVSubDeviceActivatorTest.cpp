// Zigbee sub-devices through a gateway the home has: the kit's order over
// MQTT (a real broker), the simulated gateway letting its waiting nodes
// join, the cloud taking them, and the kit finding them in the cloud.

#include <map>
#include <set>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "sdk/activator/JVSubDeviceActivator.h"
#include "sdk/activator/JarvoSmartAutoActivator.h"
#include "sdk/activator/JarvoSmartRouterActivator.h"
#include "sdk/activator/search/JVSearchActivatorService.h"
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
        // It may also help new devices onto its network (attribute bit 0)
        // and, as the home's router, admit them (bit 3).
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kGateway, Value::dict({ { "attribute", 9 } })));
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

    // The gateway played as the home's router, admitting what is near it.
    std::unique_ptr<DeviceSimAssistingDevice> startRouter(const std::vector<DeviceSimPairingDevice*>& nearby)
    {
        DeviceSimProfile profile;
        profile.gwId = kGateway;
        profile.localKey = kGatewayKey;
        profile.pv = 2.2;
        auto router = std::make_unique<DeviceSimAssistingDevice>(profile, deviceSimOptions(broker),
            DeviceSimAssistingDevice::Network { kHomeSsid, kHomePassword }, DeviceSimAssistingDevice::Role::Router);
        for (auto* device : nearby)
            router->addNearby(device);
        EXPECT_TRUE(router->start());
        EXPECT_TRUE(eventually([&] { return router->isReady(); }));
        return router;
    }

    // A factory-fresh device already bound into a stranger's home.
    DeviceSimPairingDevice::Options boundElsewhere(const std::string& uuid)
    {
        auto options = deviceOptions(uuid);
        options.ez = false;
        CloudHome other;
        other.ownerUid = "stranger-uid";
        other.name = "Elsewhere";
        auto otherHome = cloud->store().createHome(other);
        EXPECT_TRUE(otherHome);
        CloudDevice record;
        record.devId = "jv" + uuid;
        record.homeId = otherHome.value_or(0);
        record.name = "Their lamp";
        record.productId = kProduct;
        EXPECT_TRUE(cloud->store().putDevice(record));
        return options;
    }

    std::string discoveryToken()
    {
        std::optional<std::string> rs;
        JarvoSmartAutoActivator::sharedInstance()->getTokenWithHomeId(homeId, [&](const std::string& t) { rs = t; },
            [](const NSError& e) { ADD_FAILURE() << e.message(); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return rs.has_value(); }, 20.0));
        return rs.value_or("");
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
    // Past the run's time-out.
    testsupport::advanceInSteps(*clock, 40, 1.0);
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

TEST_F(SubDevicePairing, ASearchStartedWhileTheLinkComesUpOpensTheGatewayOnceItIsUp)
{
    (void)CloudPairingCalls::manufacture(*cloud, "zsub0101", kProduct);
    gateway->addWaiting("zsub0101", "1c");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    // As after a home switch: the app's link is down when the user taps.
    channel->close();
    ASSERT_FALSE(channel->isConnected());

    std::vector<JVSubDeviceActivator::Update> updates;
    auto run = JVSubDeviceActivator::start(kGateway, 30, [&](const JVSubDeviceActivator::Update& u) {
        updates.push_back(u);
    });
    ASSERT_TRUE(eventually([&] { return run->waitsForLink() || !updates.empty(); }));
    ASSERT_TRUE(updates.empty()) << "answered before the link was up";
    EXPECT_FALSE(gateway->isAccepting());

    channel->startConnectToHostWithMqttConfig(mqttAppConfig(broker, "iOS_pairing_subdevices"));
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !updates.empty(); }, 0.05, 30));
    EXPECT_FALSE(run->waitsForLink());
    ASSERT_TRUE(updates[0].device) << (updates[0].error ? updates[0].error->message() : "");
    EXPECT_EQ(updates[0].device->devId(), "jvzsub0101");
    EXPECT_EQ(gateway->joined().size(), 1u);
    run->stop();
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "the stop closed the gateway";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(SubDevicePairing, ALinkThatNeverComesUpFailsTheSearchOnceAfterTheWait)
{
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    channel->close();
    struct Case {
        const char* name;
        bool stopWhileWaiting;
    } cases[] = { { "left waiting", false }, { "stopped while waiting", true } };
    for (const auto& c : cases) {
        std::vector<JVSubDeviceActivator::Update> updates;
        auto run = JVSubDeviceActivator::start(kGateway, 60, [&](const JVSubDeviceActivator::Update& u) {
            updates.push_back(u);
        });
        ASSERT_TRUE(eventually([&] { return run->waitsForLink() || !updates.empty(); })) << c.name;
        ASSERT_TRUE(updates.empty()) << c.name;
        if (c.stopWhileWaiting)
            run->stop();
        clock->advance(JVSubDeviceActivator::kLinkWait - 1);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(updates.empty()) << c.name << ": still within the wait";
        clock->advance(2);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(jvDeviceKitChannel()->unansweredPublishCount(), 0u) << c.name;
        if (c.stopWhileWaiting) {
            EXPECT_TRUE(updates.empty()) << c.name;
        } else {
            ASSERT_EQ(updates.size(), 1u) << c.name;
            EXPECT_FALSE(updates[0].device) << c.name;
            ASSERT_TRUE(updates[0].error) << c.name;
            EXPECT_EQ(updates[0].error->code(), 1501) << c.name;
        }
        EXPECT_FALSE(run->isRunning()) << c.name;
        EXPECT_FALSE(run->waitsForLink()) << c.name;
        // Past the run's own time-out: nothing more.
        clock->advance(60);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(updates.size(), c.stopWhileWaiting ? 0u : 1u) << c.name;
        EXPECT_FALSE(gateway->isAccepting()) << c.name;
    }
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
    DeviceSimAssistingDevice helper(profile, deviceSimOptions(broker), { kHomeSsid, kHomePassword });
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

namespace {

class RouterRecorder : public JarvoSmartRouterActivatorDelegate {
public:
    bool respondsToDidReceiveRouterConfigDevice() const override { return true; }
    void routerActivator_didReceiveAutoConfigDevice_error(JarvoSmartRouterActivator&,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override
    {
        found.push_back({ device ? device->devId() : "", error });
        onMain = onMain && DispatchQueue::isMainThread();
    }
    std::vector<std::pair<std::string, std::optional<NSError>>> found;
    bool onMain { true };
};

} // namespace

TEST_F(SubDevicePairing, TheHomesRouterAdmitsNearbyDevicesWhichWaitForTheirBind)
{
    auto routerKit = std::make_shared<JarvoSmartRouterActivator>();
    auto recorder = std::make_shared<RouterRecorder>();
    routerKit->setDelegate(recorder);
    auto routers = routerKit->autoActiveRouterDeviceListWithHomeId(homeId);
    ASSERT_EQ(routers.size(), 1u);
    EXPECT_EQ(routers[0]->devId(), kGateway);

    auto freshOptions = deviceOptions("route01");
    freshOptions.ez = false;
    DeviceSimPairingDevice fresh(freshOptions);
    auto strangerOptions = deviceOptions("route02");
    strangerOptions.ez = false;
    strangerOptions.world = { { "Next door", "their-pw", "2.4" } };
    DeviceSimPairingDevice stranger(strangerOptions);
    DeviceSimPairingDevice refused(boundElsewhere("route03"));
    auto router = startRouter({ &fresh, &stranger, &refused });

    std::string rs = discoveryToken();
    struct Start {
        const char* name;
        std::vector<std::string> ids;
        std::string token;
        bool starts;
    } starts[] = {
        { "no routers", {}, rs, false },
        { "a malformed token", { kGateway }, "short", false },
        { "the home's router", { kGateway }, rs, true },
    };
    for (const auto& c : starts) {
        int successes = 0;
        int failures = 0;
        routerKit->startDiscoverRouterWithDevIds(c.ids, c.token, 0, 60, [&] { ++successes; },
            [&](const NSError&) { ++failures; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return successes + failures > 0; }, 20.0)) << c.name;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes + failures, 1) << c.name;
        EXPECT_EQ(successes == 1, c.starts) << c.name;
    }
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return recorder->found.size() >= 2; }, 0.05, 30));
    std::map<std::string, std::optional<NSError>> byId(recorder->found.begin(), recorder->found.end());
    ASSERT_TRUE(byId.count("jvroute01"));
    EXPECT_FALSE(byId["jvroute01"]);
    ASSERT_TRUE(byId.count("jvroute03"));
    ASSERT_TRUE(byId["jvroute03"]) << "bound elsewhere: a refusal";
    EXPECT_EQ(byId["jvroute03"]->stringCode(), "DEVICE_ALREADY_BIND");
    EXPECT_FALSE(byId.count("jvroute02"));
    EXPECT_EQ(stranger.state(), DeviceSimPairingDevice::State::JoinFailed) << "the router's network is not in its world";
    EXPECT_EQ(fresh.joinedSsid(), kHomeSsid);
    EXPECT_EQ(cloud->store().device("jvroute01")->homeId, 0) << "found, not yet bound";
    EXPECT_TRUE(recorder->onMain);

    routerKit->stopDiscover();
    EXPECT_TRUE(eventually([&] { return !router->isHelping(); })) << "the stop reached the router";
    int bound = 0;
    routerKit->bindDeviceWithHomeId(homeId, { "jvroute01" }, [&] { ++bound; }, [&](const NSError& e) {
        ADD_FAILURE() << e.message();
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return bound > 0; }, 20.0));
    EXPECT_EQ(cloud->store().device("jvroute01")->homeId, homeId);
    clock->advance(120);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->found.size(), 2u) << "each device once, nothing after the stop";
}

TEST_F(SubDevicePairing, ARouterOrderOfAnUnknownTypeBringsNobodyAndTheRunEndsInOneTimeOut)
{
    auto routerKit = std::make_shared<JarvoSmartRouterActivator>();
    auto recorder = std::make_shared<RouterRecorder>();
    routerKit->setDelegate(recorder);
    auto options = deviceOptions("route11");
    options.ez = false;
    DeviceSimPairingDevice fresh(options);
    auto router = startRouter({ &fresh });

    int started = 0;
    routerKit->startDiscoverRouterWithDevIds({ kGateway }, discoveryToken(), 7, 30, [&] { ++started; },
        [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return started > 0; }, 20.0));
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !recorder->found.empty(); }, 0.5, 60));
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder->found.size(), 1u);
    EXPECT_EQ(recorder->found[0].first, "");
    ASSERT_TRUE(recorder->found[0].second);
    EXPECT_EQ(recorder->found[0].second->code(), JVActivatorErrorTimeout);
    EXPECT_EQ(fresh.state(), DeviceSimPairingDevice::State::Waiting);
    EXPECT_FALSE(router->isHelping());

    // Without a caller's token the kit takes one for the router's home.
    recorder->found.clear();
    started = 0;
    routerKit->startDiscoverRouterWithDevIds({ kGateway }, 0, 30, [&] { ++started; },
        [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return started > 0; }, 20.0));
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !recorder->found.empty(); }, 0.05, 30));
    EXPECT_EQ(recorder->found[0].first, "jvroute11");
    EXPECT_FALSE(recorder->found[0].second);
    EXPECT_EQ(started, 1);
}

namespace {

class RouterSearchCaller : public JVSearchActivatorDelegate {
public:
    bool respondsTo(JVSearchActivatorOp) const override { return true; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override { found.push_back(entry); }
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModels& entries,
        const std::optional<NSError>& error) override
    {
        results.push_back({ entries, error });
    }
    JVActivatorDeviceModels found;
    std::vector<std::pair<JVActivatorDeviceModels, std::optional<NSError>>> results;
};

} // namespace

TEST_F(SubDevicePairing, TheSearchsRouterTechnologyBindsWhatItFoundAndShowsARefusalAsOne)
{
    JVSearchActivatorEnvironment environment;
    environment.currentHomeId = [home = homeId] { return home; };
    JVSearchActivatorEnvironment::install(environment);
    auto options = deviceOptions("route21");
    options.ez = false;
    DeviceSimPairingDevice fresh(options);
    DeviceSimPairingDevice refused(boundElsewhere("route22"));
    auto router = startRouter({ &fresh, &refused });

    auto engine = JVSearchActivatorService::create();
    auto caller = std::make_shared<RouterSearchCaller>();
    engine->setDelegate(caller);
    JVSearchActivatorConfig config;
    config.token = discoveryToken();
    ASSERT_TRUE(engine->startActivatorService(JVASActivatorRouter, config));
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return caller->found.size() >= 2; }, 0.05, 30));
    for (const auto& entry : caller->found) {
        EXPECT_EQ(entry->activatorType, JVASActivatorRouter);
        EXPECT_EQ(entry->deviceModelType, JVActivatorKindWifi);
    }
    EXPECT_TRUE(router->isHelping());

    engine->startConfig(caller->found, JVASActivatorRouter);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !caller->results.empty(); }, 20.0));
    const auto& [entries, error] = caller->results[0];
    EXPECT_FALSE(error) << "the bind of the free device went through";
    for (const auto& entry : entries) {
        if (entry->devId() == "jvroute21") {
            EXPECT_EQ(entry->deviceStatus, JVActivatorStatusAdded);
        } else {
            EXPECT_EQ(entry->deviceStatus, JVActivatorStatusFailed) << "a refusal is never added";
            ASSERT_TRUE(entry->error);
            EXPECT_EQ(entry->error->stringCode(), "DEVICE_ALREADY_BIND");
        }
    }
    EXPECT_EQ(cloud->store().device("jvroute21")->homeId, homeId);
    EXPECT_NE(cloud->store().device("jvroute22")->homeId, homeId);

    engine->stopConfig(JVASActivatorRouter, config, true);
    EXPECT_TRUE(eventually([&] { return !router->isHelping(); })) << "the search's stop reached the router";
    JVSearchActivatorEnvironment::reset();
}

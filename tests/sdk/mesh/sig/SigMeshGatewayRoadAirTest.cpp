// A SIG light under a SIG mesh gateway, with the simulated mesh on the air
// and the gateway on mosquitto: while the phone's proxy reaches the light
// its switch goes over Bluetooth; once the radio is off and the light reads
// offline over Bluetooth, the same switch goes to the gateway's topic.
// A home without SIG nodes is never given a proxy link.

#include <gtest/gtest.h>

#include "platform/bluetooth/CBRadioSettings.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"
#include "tests/support/ClockWaits.h"

using namespace sigmeshtest;

TEST(SigMeshGatewayRoadAirTest, AfterTheOfflineMarkingTheSwitchTakesTheGatewaysRoad)
{
    devicekit::resetKit();
    JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);
    MqttTestBroker broker;
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 7 }, { "name", "Home" } })) });
    auto channel = devicekit::kitChannelTo(broker, cache);
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();

    // The gateway's record reads offline (its last report is old), so the
    // light's road is the phone's proxy while the light is in reach.
    Value gateway = devicekit::deviceJSON("sig-gw");
    gateway.set("homeId", 7);
    gateway.set("capability", (1 << 15) | 1);
    gateway.set("isOnline", false);
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(gateway), 7);
    cacheAirLight("sig-lamp", 0, hexEncode(devKeyOf(0)));
    auto lamp = cache->getDeviceInfoWithDevId("sig-lamp");
    lamp->setParentId("sig-gw");
    cache->addDeviceModel(lamp, 7);
    cache->drain();
    ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_sigroad", "sig-gw"));

    DeviceSimProfile profile;
    profile.gwId = "sig-gw";
    profile.localKey = "0123456789abcdef";
    profile.pv = 2.2;
    profile.subDevices = { { "sig-lamp", lamp->nodeId(), Value::dict({ { "1", false } }) } };
    auto simulated = devicekit::simulatedDevice(broker, profile);
    ASSERT_TRUE(simulated->start());
    // The gateway's broker link needs no time on the clock: wait for it alone.
    ASSERT_TRUE(world.until([&] { return simulated->isReady(); }, 20.0, 0.0));

    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));

    auto publish = [&](bool on) {
        std::optional<NSError> error;
        int ends = 0;
        JarvoSmartDevice::deviceWithDeviceId("sig-lamp")->publishDps(Value::dict({ { "1", on } }), 2,
            [&] { ++ends; }, [&](const NSError& e) { error = e, ++ends; });
        EXPECT_TRUE(world.until([&] { return ends > 0; })) << "the switch ends";
        EXPECT_FALSE(error) << error->description();
    };
    publish(true);
    EXPECT_TRUE(world.until([&] { return cache->getDeviceInfoWithDevId("sig-lamp")->dps()["1"] == Value(true); }))
        << "the light's own status over the proxy";
    world.settle(0.2);
    EXPECT_EQ(simulated->subDeviceDps(lamp->nodeId())["1"], Value(false)) << "nothing went to the gateway";

    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(world.until([&] { return !cache->getDeviceInfoWithDevId("sig-lamp")->isMeshBleOnline(); }, 5.0, 0.0));
    publish(false);
    publish(true);
    EXPECT_TRUE(world.until([&] { return simulated->subDeviceDps(lamp->nodeId())["1"] == Value(true); }))
        << "the gateway switched its node";

    simulated.reset();
    channel->close();
    jvSetDeviceKitChannel(nullptr);
    JarvoSmartSIGMeshManager::resetShared();
    CBRadioSettings::reset();
    JarvoUser::clearUserInfo();
    devicekit::resetKit();
}

TEST(SigMeshGatewayRoadAirTest, AHomeWithoutSigNodesGetsNoProxyLink)
{
    devicekit::resetKit();
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();
    // The node shows the network's identity: no device keys are needed to find it.
    manager->setNodeSource([](const JarvoSmartBleMeshModel&) { return JarvoSmartSIGMeshManager::NodeKeys {}; });
    // A Zigbee device in the home is no SIG node.
    Value other = devicekit::deviceJSON("zigbee-plug");
    other.set("homeId", 7);
    JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(other), 7);
    JVHomeCacheService::sharedInstance()->drain();
    EXPECT_FALSE(JarvoSmartSIGMeshManager::homeHasMeshDeviceWithHomeId(7));

    manager->startScanWithScanType(1, airMeshRecord());
    EXPECT_FALSE(manager->sigSearch() && manager->sigSearch()->isSearching()) << "no scan for such a home";
    // Nothing comes of it: the clock moved past a login's whole wait, then one look.
    world.settle();
    testsupport::advanceInSteps(*world.clock, JarvoSmartSIGMeshManager::kLoginWait + 1, JarvoSmartSIGMeshManager::kLoginPoll);
    EXPECT_FALSE(manager->isLogin());

    // The home's light is cached: the same request logs in.
    cacheAirLight("sig-lamp", 0, hexEncode(devKeyOf(0)));
    EXPECT_TRUE(JarvoSmartSIGMeshManager::homeHasMeshDeviceWithHomeId(7));
    EXPECT_FALSE(JarvoSmartSIGMeshManager::homeHasMeshDeviceWithHomeId(8)) << "another home";
    manager->startScanWithScanType(1, airMeshRecord());
    EXPECT_TRUE(world.until([&] { return manager->isLogin(); }));
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

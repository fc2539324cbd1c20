// The Bluetooth upgrade of a SIG mesh node through the kits' own transport,
// on the simulated air: the flow asks the SIG mesh manager to make the node
// its proxy, sends the image when the manager logs in to it, and reports
// the version once the restarted node names it. A node without a device
// key ends the flow at once; the manager's delegate is given back.

#include <gtest/gtest.h>

#include "features/ota/ble/JVOTABLEFlow.h"
#include "features/ota/ble/JVOTABLEKitTransport.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

class SigFlowRecorder : public JVOTABLEFlowListener {
public:
    int finishes { 0 };
    std::vector<std::string> failures;
    std::optional<NSError> cause;
    void progressChanged(std::optional<double>) override { }
    void finished() override { ++finishes; }
    void failed(const std::string& key, const std::optional<NSError>& c) override
    {
        failures.push_back(key);
        cause = c;
    }
    int ends() const { return finishes + int(failures.size()); }
};

class OtherDelegate : public JarvoSmartSIGMeshManagerDelegate { };

class OTABLESigMeshAirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        world = std::make_unique<MeshWorld>();
        Value target = provisioned(1);
        target.set("light", true);
        target.set("productId", "sigl0001");
        target.set("firmware", "secure");
        target.set("firmwarePacketSize", 64);
        world->addMesh({ provisioned(0), target });
        manager = freshAirManager();
        manager->setDelegate(other);
        // The home's proxy light: a home without SIG nodes is given no proxy.
        cacheAirLight("proxy", 0, hexEncode(devKeyOf(0)));
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
        // The flow asks the phone's Bluetooth first.
        ASSERT_TRUE(world->until([] { return JarvoSmartBLEManager::sharedInstance()->isBLEReady(); }));
    }
    void TearDown() override
    {
        JarvoSmartSIGMeshManager::resetShared();
        manager.reset();
        world.reset();
        devicekit::resetKit();
    }
    std::shared_ptr<JVOTABLEFlow> flowFor(const std::string& devId)
    {
        auto firmware = JarvoSmartFirmwareUpgradeModel::fromJSON(Value::dict({ { "type", 9 }, { "upgradeStatus", 1 },
            { "version", "1.3" }, { "url", "https://api.kalvor.test/storage/sig" }, { "md5", "m" } }));
        transport = JVOTABLEKitTransport::make(devId, "");
        auto flow = JVOTABLEFlow::make(devId, { firmware }, transport, recorder);
        transport->setFlow(flow);
        flow->setFetch([](const std::string&, const std::string&, auto done, auto) {
            Bytes image(900);
            for (std::size_t i = 0; i < image.size(); ++i)
                image[i] = std::uint8_t(i * 7 + 1);
            DispatchQueue::main()->async([done, image] { done(image); });
        });
        flow->setReportVersion([this](const std::string& version, std::int64_t, auto done, auto) {
            reported.push_back(version);
            done();
        });
        return flow;
    }

    std::unique_ptr<MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
    std::shared_ptr<OtherDelegate> other = std::make_shared<OtherDelegate>();
    std::shared_ptr<JVOTABLEKitTransport> transport;
    std::shared_ptr<SigFlowRecorder> recorder = std::make_shared<SigFlowRecorder>();
    std::vector<std::string> reported;
};

} // namespace

TEST_F(OTABLESigMeshAirTest, TheNodeTakesTheImageAndTheNewVersionIsReported)
{
    cacheAirLight("target", 1, hexEncode(devKeyOf(1)));
    auto flow = flowFor("target");
    flow->start();
    ASSERT_TRUE(world->until([&] { return recorder->ends() > 0; }, 60.0, 0.1));
    world->clock->advance(JVOTABLEFlow::kLoginWait + 30);
    world->settle(0.2);
    EXPECT_EQ(recorder->ends(), 1);
    EXPECT_EQ(recorder->finishes, 1) << (recorder->failures.empty() ? "" : recorder->failures[0]) << " "
                                     << (recorder->cause ? recorder->cause->description() : "");
    EXPECT_EQ(reported, std::vector<std::string> { "1.3" });
    EXPECT_EQ(manager->delegate(), other) << "the manager's delegate is given back";
    EXPECT_EQ(manager->proxyNodeId(), hexEncode(addressBytes(1))) << "the restarted node is the proxy again";
}

TEST_F(OTABLESigMeshAirTest, ANodeWithoutADeviceKeyEndsTheFlowAtOnce)
{
    cacheAirLight("keyless", 1, "");
    auto flow = flowFor("keyless");
    flow->start();
    // No clock moves: the end does not wait for the login time-out.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->ends() > 0; }, 10.0));
    world->settle(0.2);
    EXPECT_EQ(recorder->ends(), 1);
    ASSERT_EQ(recorder->failures.size(), 1u);
    ASSERT_TRUE(recorder->cause);
    EXPECT_EQ(recorder->cause->code(), JarvoSmartSIGMeshManager::NoDeviceKey);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(manager->delegate(), other);
}

// The secure firmware upgrade on the air: the app connects a simulated node
// that serves "1910" and upgrades it through the Bluetooth agent, in
// subpackages both ways; the node keeps what it got across connections and
// restarts once an image is installed.

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Hex.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAFrame.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAPeripheralLink.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

class FwFound : public JarvoSmartSIGMeshSearchDelegate {
public:
    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override
    {
        byName[info.peripheral->cbPeripheral()->identifier()] = info;
    }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byName;
};

struct FwOutcome {
    int successes { 0 };
    int failures { 0 };
    long code { 0 };
};

} // namespace

TEST(SigMeshFirmwareAirTest, ASecureUpgradeOverTheAir)
{
    meshtest::MeshLogCapture logs;
    MeshWorld world;
    const Bytes key = devKeyOf(3);
    Value record = unprovisioned("sigfw01");
    record.set("firmware", "secure");
    record.set("firmwarePacketSize", 64);
    record.set("devKey", hexEncode(key));
    world.addMesh({ record });

    auto found = std::make_shared<FwFound>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(found);
    search->setIsActive(true);
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return found->byName.count("sigfw01") > 0; }));
    search->stopSearch();
    auto peripheral = found->byName["sigfw01"].peripheral;
    ASSERT_TRUE(peripheral);

    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    bool connected = false;
    agent->connectPeripheral(peripheral, JVMeshSecurityOTAPeripheralLink::kWrite,
        JVMeshSecurityOTAPeripheralLink::kService, 10.0,
        [&](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) { connected = !error; });
    ASSERT_TRUE(world.until([&] { return connected; }));

    Bytes image(1500);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 13 + 1);
    auto link = std::make_shared<JVMeshSecurityOTAPeripheralLink>(peripheral, agent);
    auto ota = std::make_shared<JVMeshSecurityOTAService>(link, hexEncode(key), "sigl0001", image);
    FwOutcome out;
    ota->prepare();
    ota->startOtaWithSuccess([&] { ++out.successes; },
        [&](const NSError& e) {
            ++out.failures;
            out.code = e.code();
        });
    ASSERT_TRUE(world.until([&] { return out.successes + out.failures > 0; }, 30.0, 0.01));
    EXPECT_EQ(out.successes, 1) << out.code;
    EXPECT_EQ(ota->packetSize(), 64u);
    world.settle(0.2);
    EXPECT_EQ(out.successes + out.failures, 1);

    // The image installed, the node restarts: the link drops and is made again.
    ASSERT_TRUE(world.until([&] { return !peripheral->isConnected(); }));
    connected = false;
    agent->connectPeripheral(peripheral, JVMeshSecurityOTAPeripheralLink::kWrite,
        JVMeshSecurityOTAPeripheralLink::kService, 10.0,
        [&](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) { connected = !error; });
    ASSERT_TRUE(world.until([&] { return connected; }));

    // Under another device key nothing opens: the first answer never comes.
    auto wrong = std::make_shared<JVMeshSecurityOTAService>(link, hexEncode(devKeyOf(4)), "sigl0001", image);
    FwOutcome refused;
    wrong->prepare();
    wrong->startOtaWithSuccess([&] { ++refused.successes; },
        [&](const NSError& e) {
            ++refused.failures;
            refused.code = e.code();
        });
    ASSERT_TRUE(world.until([&] { return refused.successes + refused.failures > 0; }, 30.0, 0.25));
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.code, JVMeshSecurityOTAService::Timeout);
    agent->disconnectPeripheral(peripheral);

    // Neither the device key nor the cipher keys made of it reach the log.
    EXPECT_GT(logs.count(), 0u);
    for (const Bytes& secret : { key, devKeyOf(4), JVMeshSecurityOTAFrame::keyOf(key) })
        EXPECT_TRUE(logs.linesHolding(secret).empty()) << "a key reached a log line";
}

TEST(SigMeshFirmwareAirTest, ALostLinkResumesWhereTheNodeStopped)
{
    MeshWorld world;
    const Bytes key = devKeyOf(5);
    Value record = unprovisioned("sigfw02");
    record.set("firmware", "secure");
    record.set("firmwarePacketSize", 50);
    record.set("devKey", hexEncode(key));
    world.addMesh({ record });

    auto found = std::make_shared<FwFound>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(found);
    search->setIsActive(true);
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return found->byName.count("sigfw02") > 0; }));
    search->stopSearch();
    auto peripheral = found->byName["sigfw02"].peripheral;
    ASSERT_TRUE(peripheral);
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    auto connect = [&] {
        bool connected = false;
        agent->connectPeripheral(peripheral, JVMeshSecurityOTAPeripheralLink::kWrite,
            JVMeshSecurityOTAPeripheralLink::kService, 10.0,
            [&connected](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) {
                connected = !error;
            });
        return world.until([&] { return connected; });
    };
    ASSERT_TRUE(connect());

    Bytes image(2000);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 7 + 3);
    auto link = std::make_shared<JVMeshSecurityOTAPeripheralLink>(peripheral, agent);
    auto first = std::make_shared<JVMeshSecurityOTAService>(link, hexEncode(key), "sigl0001", image);
    FwOutcome broken;
    bool dropped = false;
    // The link goes once a quarter of the image is there.
    first->setProgressHandler([&](double p) {
        if (p >= 25.0 && !dropped) {
            dropped = true;
            agent->disconnectPeripheral(peripheral);
        }
    });
    first->prepare();
    first->startOtaWithSuccess([&] { ++broken.successes; },
        [&](const NSError& e) {
            ++broken.failures;
            broken.code = e.code();
        });
    ASSERT_TRUE(world.until([&] { return broken.successes + broken.failures > 0; }, 30.0, 0.05));
    EXPECT_EQ(broken.failures, 1);
    EXPECT_TRUE(broken.code == JVMeshSecurityOTAService::LinkLost || broken.code == JVMeshSecurityOTAService::Timeout)
        << broken.code;

    ASSERT_TRUE(connect());
    auto second = std::make_shared<JVMeshSecurityOTAService>(link, hexEncode(key), "sigl0001", image);
    FwOutcome resumed;
    second->prepare();
    second->startOtaWithSuccess([&] { ++resumed.successes; },
        [&](const NSError& e) {
            ++resumed.failures;
            resumed.code = e.code();
        });
    ASSERT_TRUE(world.until([&] { return resumed.successes + resumed.failures > 0; }, 30.0, 0.05));
    EXPECT_EQ(resumed.successes, 1) << resumed.code;
    EXPECT_GE(second->dataOffset(), 500) << "the node kept the packets it had";
    EXPECT_LT(second->dataOffset(), 2000);
    EXPECT_EQ(second->dataOffset() % 50, 0);
    agent->disconnectPeripheral(peripheral);
}

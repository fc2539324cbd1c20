// The app's SIG mesh kit against the simulated mesh on the air: the search
// reads real advertisements, provisioning and configuration run over
// PB-GATT and the proxy service, a proxy login by node or network identity
// carries a command three hops and its status back, and a proxy that
// leaves the air is looked for again after a back-off on the manual clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshQuickActivator.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshStandardActivator.h"
#include "sdk/mesh/sig/ProvisionedMeshNode.h"
#include "sdk/mesh/sig/UnprovisionedMeshNode.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using meshtest::hx;
using namespace sigmeshtest;

namespace {

// Collects what a search reports, keyed by the radio identifier of the peripheral, which in these
// tests is the name given to the simulated node, such as "siglamp01". A repeated advertisement
// replaces the stored entry, while reports goes up on every callback, repeats included.
class Found : public JarvoSmartSIGMeshSearchDelegate {
public:
    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override
    {
        byName[info.peripheral->cbPeripheral()->identifier()] = info;
        ++reports;
    }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byName;
    int reports { 0 };
};

// Plays the delegate of one provisioning run. It hands over the preset address and keeps either
// the device key or the error. Both outcomes raise ends, so waiting for ends > 0 stops on failure
// as well, and a value of 2 would show a run that reported twice.
class Provisioning : public UnprovisionedMeshNodeDelegate {
public:
    void registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode&, NodeIdAnswer answer) override
    {
        ++asked;
        // The answer is given before this call returns, and may itself be an error when a test has
        // set one.
        answer(address);
    }
    void nodeProvisioningCompleted(UnprovisionedMeshNode&, const Bytes& key) override
    {
        deviceKey = key;
        ++ends;
    }
    void nodeProvisioningFailed(UnprovisionedMeshNode&, const NSError& e) override
    {
        error = e;
        ++ends;
    }
    Result<std::uint16_t> address { std::uint16_t(0x0200) };
    int asked { 0 };
    int ends { 0 };
    std::optional<Bytes> deviceKey;
    std::optional<NSError> error;
};

// Serves as configuration delegate and as response handler of the same node. The first role fills
// elements, error and ends; the second records OnOff statuses. A test that wants both must
// register the object twice, once at create and once through setReponseHandler.
class Configuring : public ProvisionedMeshNodeDelegate, public ProvisionedMeshNodeResponseHandler {
public:
    void nodeProvisionedConfigCompleted(ProvisionedMeshNode&, const CompositionStatusMessage& c) override
    {
        elements = c.elements.size();
        ++ends;
    }
    void nodeProvisionedConfigFailed(ProvisionedMeshNode&, const NSError& e) override
    {
        error = e;
        ++ends;
    }
    void nodeProxyed(ProvisionedMeshNode&) override { ++proxied; }
    void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes& value, const Bytes& address) override
    {
        // Keyed by the address passed with the status, in lower-case hex, so an answer from 0200
        // cannot be taken for one from 0201.
        onOff[hexEncode(address)] = value;
    }
    std::size_t elements { 0 };
    int ends { 0 };
    int proxied { 0 };
    std::optional<NSError> error;
    std::map<std::string, Bytes> onOff;
};

// The radio address of the SIG mesh agents' central.
std::string meshCentral() { return JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIG_MESH)->central()->address(); }


// Builds a manager of the test's own with create, not the shared one, and does not start it. Its
// node source knows the addresses and device keys of the first `nodes` simulated nodes; zero gives
// an empty list, for a test that supplies devices another way. The phone's own address is answered
// at once as 0x7ff0.
std::shared_ptr<JarvoSmartSIGMeshManager> loggedOutManager(int nodes)
{
    auto manager = JarvoSmartSIGMeshManager::create();
    manager->setNodeSource([nodes](const JarvoSmartBleMeshModel&) {
        JarvoSmartSIGMeshManager::NodeKeys keys;
        for (int i = 0; i < nodes; ++i)
            keys.emplace_back(addressBytes(i), devKeyOf(i));
        return keys;
    });
    manager->setSourceAddressProvider([](const JarvoSmartBleMeshModel&, auto answer) { answer(std::uint16_t(0x7ff0)); });
    return manager;
}

// Finds a node by name and returns its newest report. The helper returns a value, so it cannot use
// ASSERT; on a miss it records a failure and hands back an empty info, and callers must check
// peripheral before they go on.
JarvoSmartSIGMeshDiscoverDeviceInfo findUnprovisioned(MeshWorld& world, const std::string& name)
{
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(found);
    search->setIsActive(true);
    search->startSearch();
    EXPECT_TRUE(world.until([&] { return found->byName.count(name) > 0; })) << name << " is not found";
    search->stopSearch();
    return found->byName.count(name) ? found->byName[name] : JarvoSmartSIGMeshDiscoverDeviceInfo {};
}

} // namespace

// Follows one node through the whole path: search, provisioning at 0x0200, configuration, then a
// switch command to each element. The objects of the two stages share the peripheral, the agent
// and the state manager; the device key got in the first stage is handed to the second by the
// test.
TEST(SigMeshAirTest, ProvisionsAndConfiguresANodeAndSwitchesItsSecondElement)
{
    // Made before the world, so the capture also covers the world's start and is still there while
    // the world is torn down.
    meshtest::MeshLogCapture logs;
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp01", 2) });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp01");
    ASSERT_TRUE(info.peripheral);
    EXPECT_EQ(info.provisionType, 1u);
    EXPECT_EQ(info.mac, "dc234d0000a1");
    EXPECT_EQ(info.type, "0101");
    EXPECT_EQ(info.productId, "sigl0001");
    EXPECT_EQ(info.activatorType, 0u);

    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    auto provisioning = std::make_shared<Provisioning>();
    auto unprovisionedNode = UnprovisionedMeshNode::create(info.peripheral, agent, world.stateManager, provisioning);
    unprovisionedNode->start();
    ASSERT_TRUE(world.until([&] { return provisioning->ends > 0; }));
    // The message is only built when the check fails, and then the run has ended without a key, so
    // error is set.
    ASSERT_TRUE(provisioning->deviceKey) << provisioning->error->description();
    EXPECT_EQ(provisioning->asked, 1);
    EXPECT_EQ(world.stateManager->meshState().unicastAddr, hx("0200"));

    auto configuring = std::make_shared<Configuring>();
    auto node = ProvisionedMeshNode::create(info.peripheral, *provisioning->deviceKey, agent, configuring, world.stateManager);
    node->setReponseHandler(configuring);
    EXPECT_EQ(node->destinationAddress(), hx("0200"));
    node->start();
    ASSERT_TRUE(world.until([&] { return configuring->ends > 0; }));
    ASSERT_FALSE(configuring->error) << configuring->error->description();
    EXPECT_EQ(configuring->elements, 2u);

    // Both elements' Generic OnOff servers were bound: each answers for itself.
    for (const char* element : { "0201", "0200" }) {
        // An element's address is the node's address plus its index: with two elements at 0x0200
        // the second is 0x0201. It is asked first, and only a status from that same address ends
        // the wait.
        auto set = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
        node->createSessionWithDestinationAddress(hx(element), *set);
        EXPECT_TRUE(world.until([&] { return configuring->onOff.count(element) > 0; })) << element;
        EXPECT_EQ(configuring->onOff[element], hx("01"));
    }
    // A late second report would arrive in this pause, before the counters are compared.
    world.settle(0.2);
    EXPECT_EQ(provisioning->ends, 1);
    EXPECT_EQ(configuring->ends, 1);
    for (const Bytes& key : { *provisioning->deviceKey, kNetKey, kAppKey })
        EXPECT_TRUE(logs.linesHolding(key).empty()) << "a key reached a log line";
    // Guards the loop above: a capture that received no lines at all would pass the search for
    // keys without proving anything.
    EXPECT_GT(logs.count(), 0u);
}

// One row of a fault table: the fault text goes into the node's record as it stands, and code is
// the error code the run must then report.
struct AirFault {
    const char* fault;
    long code;
};

class SigMeshAirFaultTest : public ::testing::TestWithParam<AirFault> {};

// One node with a fault, provisioned alone. The fault is still there after the restart, so the
// second attempt fails like the first and the code of the step reaches the delegate.
TEST_P(SigMeshAirFaultTest, AStepUnansweredOrCorruptedFailsWithItsCodeAfterOneRestart)
{
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp02", 1, GetParam().fault) });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp02");
    ASSERT_TRUE(info.peripheral);
    auto provisioning = std::make_shared<Provisioning>();
    auto node = UnprovisionedMeshNode::create(info.peripheral, JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH),
        world.stateManager, provisioning);
    node->start();
    // The wait moves the manual clock in steps, because a dropped answer is only noticed when a
    // timer runs out.
    ASSERT_TRUE(world.until([&] { return provisioning->ends > 0; }, 20.0, 0.25)) << GetParam().fault;
    ASSERT_TRUE(provisioning->error) << GetParam().fault;
    EXPECT_EQ(provisioning->error->code(), GetParam().code) << GetParam().fault;
    EXPECT_EQ(node->pairRetryCount(), 1) << "one restart before the report";
    // Past every watchdog and disconnect bound still armed: nothing more comes.
    testsupport::advanceInSteps(*world.clock,
        UnprovisionedMeshNode::kConnectWatchdog + UnprovisionedMeshNode::kDisconnectTimeout, 0.25);
    EXPECT_EQ(provisioning->ends, 1) << "one report";
}

// Five steps, each dropped and corrupted. In each pair the unanswered step has the code one above
// the corrupted one: a dropped invite ends in 603, a corrupt invite in 602.
INSTANTIATE_TEST_SUITE_P(Steps, SigMeshAirFaultTest,
    ::testing::Values(AirFault { "drop:invite", 603 }, AirFault { "corrupt:invite", 602 },
        AirFault { "drop:publicKey", 606 }, AirFault { "corrupt:publicKey", 605 },
        AirFault { "drop:confirmation", 608 }, AirFault { "corrupt:confirmation", 607 },
        AirFault { "drop:random", 610 }, AirFault { "corrupt:random", 609 }, AirFault { "drop:data", 612 },
        AirFault { "corrupt:data", 611 }));

// Measures the whole wait on the manual clock. With three tries in a series, two series and 8 s
// for each try, the report is due after 2 * 3 * 8 = 48 s.
TEST(SigMeshAirTest, ADeviceThatNeverConnectsFailsWithConnectTimeoutAfterTwoSeriesOfThree)
{
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp03") });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp03");
    ASSERT_TRUE(info.peripheral);
    // The radio takes the connection request and never answers it: the
    // frames wait ten minutes of the clock the test moves.
    ASSERT_TRUE(world.control("link " + meshCentral() + " siglamp03 clockdelay=600000"));
    auto provisioning = std::make_shared<Provisioning>();
    auto node = UnprovisionedMeshNode::create(info.peripheral, JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH),
        world.stateManager, provisioning);
    double started = world.clock->monotonicNow();
    node->start();
    // Six watchdog periods of 8 s (three, a restart, three more) come before the report.
    double watched = 2 * UnprovisionedMeshNode::kConnectSeries
        * UnprovisionedMeshNode::kConnectWatchdog;
    // Runs to within half a second of the expected end, 47.5 s on the manual clock, in short waits
    // so that the elapsed time is checked often. An early report also ends the loop and is caught
    // by the next check.
    while (provisioning->ends == 0 && world.clock->monotonicNow() - started < watched - 0.5)
        world.until([&] { return provisioning->ends > 0; }, 0.02, 0.25);
    EXPECT_EQ(provisioning->ends, 0) << "no report before the sixth watchdog period";
    ASSERT_TRUE(world.until([&] { return provisioning->ends > 0; }, 30.0, 0.25));
    double took = world.clock->monotonicNow() - started;
    ASSERT_TRUE(provisioning->error);
    EXPECT_EQ(provisioning->error->code(), MeshProvisioner::ConnectTimeout);
    EXPECT_EQ(provisioning->error->message(), "Connect timeout");
    EXPECT_EQ(node->pairRetryCount(), 1) << "one restart before the report";
    EXPECT_GE(took, watched);
    // The upper bound allows one disconnect time-out for each of the six tries and 2 s for clock
    // steps that overshoot.
    EXPECT_LT(took, watched + 6 * UnprovisionedMeshNode::kDisconnectTimeout + 2.0) << "bounded by the watchdog";
    // Past every watchdog and disconnect bound still armed: nothing more comes.
    testsupport::advanceInSteps(*world.clock,
        UnprovisionedMeshNode::kConnectWatchdog + UnprovisionedMeshNode::kDisconnectTimeout, 0.25);
    EXPECT_EQ(provisioning->ends, 1) << "one report";
}

// The agent itself refuses the connection (the radio is off): one restart
// of the whole run, then the agent's own error reaches the delegate.
TEST(SigMeshAirTest, AConnectionTheAgentRefusesIsTriedOnceMoreThenReportedAsItCame)
{
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp04") });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp04");
    ASSERT_TRUE(info.peripheral);
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    // The radio goes off only now, because the search before it needs it on.
    CBRadioSettings::setPoweredOn(false);
    // The agent has to notice the power change first; starting earlier could still find it powered
    // on. The step of 0.0 keeps the clock still.
    ASSERT_TRUE(world.until([&] { return !agent->isPoweredOn(); }, 5.0, 0.0));
    auto provisioning = std::make_shared<Provisioning>();
    auto node = UnprovisionedMeshNode::create(info.peripheral, agent, world.stateManager, provisioning);
    node->start();
    // The result is kept and the radio switched on again before it is asserted, so a failed check
    // that leaves the test early does not leave with the radio off.
    bool reported = world.until([&] { return provisioning->ends > 0; }, 10.0, 0.25);
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(reported);
    ASSERT_TRUE(provisioning->error);
    EXPECT_EQ(provisioning->error->domain(), JVBLEAgentError::kDomain) << provisioning->error->description();
    EXPECT_EQ(provisioning->error->code(), JVBLEAgentError::NoPeripheral);
    EXPECT_EQ(node->pairRetryCount(), 1) << "one restart before the report";
    EXPECT_EQ(provisioning->asked, 0) << "no address without a connection";
    testsupport::advanceInSteps(*world.clock,
        UnprovisionedMeshNode::kConnectWatchdog + UnprovisionedMeshNode::kDisconnectTimeout, 0.25);
    EXPECT_EQ(provisioning->ends, 1) << "one report";
}

// Two ways to have no address: the answer is 0, or the request fails. Both must end in the same
// code, with the node's address still 0.
TEST(SigMeshAirTest, NoAddressForTheNodeFailsItWithoutProvisioning)
{
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp03") });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp03");
    ASSERT_TRUE(info.peripheral);
    for (Result<std::uint16_t> address : { Result<std::uint16_t>(std::uint16_t(0)),
             Result<std::uint16_t>(std::unexpected(NSError("cloud", 1, "no address"))) }) {
        auto provisioning = std::make_shared<Provisioning>();
        provisioning->address = address;
        auto node = UnprovisionedMeshNode::create(info.peripheral,
            JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH), world.stateManager, provisioning);
        node->start();
        ASSERT_TRUE(world.until([&] { return provisioning->ends > 0; }, 20.0, 0.25));
        ASSERT_TRUE(provisioning->error);
        EXPECT_EQ(provisioning->error->code(), MeshProvisioner::NoProvisioningData);
        EXPECT_EQ(node->unicastAddress(), 0) << "no address is made up";
    }
    // The device is still unprovisioned: it advertises 0x1827.
    EXPECT_TRUE(findUnprovisioned(world, "siglamp03").peripheral);
}

// A search given no known nodes matches no node identity, and leaves the
// mesh state's provisioned nodes as they were; the network's identity
// still counts.
TEST(SigMeshAirTest, ASearchGivenNoNodesMatchesNoNodeIdentityAndKeepsTheStatesNodes)
{
    MeshWorld world;
    world.addMesh({ provisioned(0, "node"), provisioned(1) }, "all");
    MeshState state = world.stateManager->meshState();
    // Puts node 0 into the state by hand, so that the empty list passed to configSIGMesh next has
    // something it could overwrite.
    state.provisionedNodes = { { addressBytes(0), devKeyOf(0) } };
    world.stateManager->setMeshState(state);
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), {});
    ASSERT_EQ(world.stateManager->meshState().provisionedNodes.size(), 1u) << "left as they were";
    EXPECT_EQ(world.stateManager->meshState().provisionedNodes[0].nodeUnicast, addressBytes(0));
    search->setDelegate(found);
    // With false the search looks for nodes already in a mesh; with true, as in findUnprovisioned,
    // it looks for new ones.
    search->setIsActive(false);
    search->startSearch();
    // Hearing sigmesh1 first shows that the search works at all; only then does the silence about
    // sigmesh0 mean something.
    ASSERT_TRUE(world.until([&] { return found->byName.count("sigmesh1") > 0; })) << found->reports;
    // This wait is expected to run out: it gives sigmesh0 time to be reported, and the count is
    // checked after it.
    world.until([&] { return found->byName.count("sigmesh0") > 0; }, 2.0);
    EXPECT_EQ(found->byName.count("sigmesh0"), 0u) << "a node identity of no known node";
    search->stopSearch();

    // Given the node, the same search finds it by its identity.
    search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), { { addressBytes(0), devKeyOf(0) } });
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return found->byName.count("sigmesh0") > 0; }));
    EXPECT_EQ(found->byName["sigmesh0"].provisionType, 2u);
    search->stopSearch();
}

// Four nodes, of which only node 0 is known by key and advertises its own identity. After the
// search has told the two kinds of identity apart, the test logs in from each end of the chain and
// sends a command to the other end.
TEST(SigMeshAirTest, LogsInByNodeOrNetworkIdentityAndCommandsANodeThreeHopsAway)
{
    MeshWorld world;
    world.addMesh({ provisioned(0, "node"), provisioned(1), provisioned(2), provisioned(3) });
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), { { addressBytes(0), devKeyOf(0) } });
    search->setDelegate(found);
    search->setIsActive(false);
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return found->byName.size() == 4; }));
    EXPECT_EQ(found->byName["sigmesh0"].provisionType, 2u) << "node identity of a known node";
    EXPECT_EQ(found->byName["sigmesh0"].nodeId, "0100");
    EXPECT_EQ(found->byName["sigmesh2"].provisionType, 3u) << "the network's identity";
    // A network identity names only the mesh, so the report cannot say which node sent it.
    EXPECT_TRUE(found->byName["sigmesh2"].nodeId.empty());
    search->stopSearch();

    struct Login {
        const char* proxy;
        int farthest;
    } logins[] = { { "sigmesh0", 3 }, { "sigmesh3", 0 } };
    std::string central = meshCentral();
    for (const Login& login : logins) {
        // Only the proxy of this round is left in range of the phone, so the login cannot go
        // through another node and the command has to travel the full distance.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(world.control("link " + central + " sigmesh" + std::to_string(i) + " range="
                + (("sigmesh" + std::to_string(i)) == login.proxy ? "1" : "0")));
        auto manager = loggedOutManager(4);
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_TRUE(world.until([&] { return manager->isLogin(); })) << login.proxy;
        EXPECT_EQ(manager->proxyNode()->peripheral()->cbPeripheral()->identifier(), login.proxy);

        auto listener = std::make_shared<Configuring>();
        manager->proxyNode()->setReponseHandler(listener);
        // The expected key must have the form Configuring stores, the hex of the address; for node
        // 0 that is "0100".
        std::string target = hexEncode(addressBytes(login.farthest));
        auto set = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
        manager->proxyNode()->createSessionWithDestinationAddress(hx(target), *set);
        EXPECT_TRUE(world.until([&] { return listener->onOff.count(target) > 0; }))
            << "three hops from " << login.proxy;
        EXPECT_EQ(listener->onOff[target], hx("01"));
        manager->logoutAction();
        // Gives the old link time to end before the next round changes the ranges; whether it did
        // is not checked.
        world.until([&] { return !manager->proxyNode() || !manager->proxyNode()->isConnected(); }, 2.0);
    }
}

// Walks the back-off on the manual clock. After a loss the manager waits 1 s, each further failure
// doubles the wait, a login sets it back to the first value, and a minute is the ceiling.
TEST(SigMeshAirTest, AProxyThatLeavesIsSoughtAgainAfterABackoff)
{
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = loggedOutManager(1);
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    std::string link = "link " + meshCentral() + " sigmesh0 range=";

    // The proxy leaves the air: the manager waits its back-off, on the clock, before it scans.
    ASSERT_TRUE(world.control(link + "0"));
    // The step of 0.0 keeps the clock still while the loss is noticed; otherwise part of the
    // back-off would be used up before it is measured.
    ASSERT_TRUE(world.until([&] { return !manager->isLogin(); }, 20.0, 0.0));
    world.settle();
    EXPECT_FALSE(manager->sigSearch()->isSearching()) << "no scan at once";
    // One hundredth before the end there must be no scan, and the remaining hundredth must start
    // it, which pins the wait from both sides.
    world.clock->advance(JarvoSmartSIGMeshManager::kFirstBackoff - 0.01);
    EXPECT_FALSE(manager->sigSearch()->isSearching());
    world.clock->advance(0.01);
    EXPECT_TRUE(manager->sigSearch()->isSearching()) << "a scan once the back-off is over";
    world.settle();
    EXPECT_FALSE(manager->isConnecting()) << "nothing to connect while the proxy is away";

    ASSERT_TRUE(world.control(link + "1"));
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); })) << "the proxy is back";
    EXPECT_EQ(manager->nextBackoff(), JarvoSmartSIGMeshManager::kFirstBackoff);

    // Connections that fail one after the other wait longer each time.
    auto proxy = manager->proxyNode();
    NSError failed(ProvisionedMeshNode::kErrorDomain, 701, "proxy failed code is 701");
    for (double expected : { 1.0, 2.0, 4.0 }) {
        EXPECT_EQ(manager->nextBackoff(), expected);
        // The delegate method is called directly, so each failure counts without a real connection
        // having to fail. The waits used are 1, 2 and 4 s, which leaves 8 s as the next.
        manager->nodeProvisionedConfigFailed(*proxy, failed);
    }
    EXPECT_EQ(manager->nextBackoff(), 8.0);
    // Zero clock step again, so that the link's end uses up none of the 4 s measured next.
    world.until([&] { return !proxy->isConnected(); }, 5.0, 0.0);
    world.clock->advance(3.99);
    EXPECT_FALSE(manager->sigSearch()->isSearching()) << "the last failure waits 4 s";
    world.clock->advance(0.01);
    // The node is in range: what the scan hears may already have stopped it and started a connection.
    EXPECT_TRUE(manager->sigSearch()->isSearching() || manager->isConnecting() || manager->isLogin());
    EXPECT_TRUE(world.until([&] { return manager->isLogin(); }));
    EXPECT_EQ(manager->nextBackoff(), JarvoSmartSIGMeshManager::kFirstBackoff) << "a login starts the back-off again";
    // Doubling from 1 s passes the ceiling at the sixth failure (64 s), so the seventh shows that
    // the value stays there.
    for (int i = 0; i < 7; ++i)
        manager->nodeProvisionedConfigFailed(*manager->proxyNode(), failed);
    EXPECT_EQ(manager->nextBackoff(), JarvoSmartSIGMeshManager::kLongestBackoff) << "never longer than a minute";
    manager->logoutAction();
}

namespace {

// Describes a quick device. The number ends both name and mac: 2 gives "sigquick2" and
// dc234d000102, 10 gives dc234d00010a. The mac is twelve digits and a terminator, which fills the
// buffer of 13 as long as k fits in two hex digits.
Value quickDevice(int k, const std::string& fault = "")
{
    char mac[13];
    std::snprintf(mac, sizeof mac, "dc234d0001%02x", k);
    return Value::dict({ { "name", "sigquick" + std::to_string(k) }, { "mac", mac }, { "type", "4101" },
        { "productId", "sigq0001" }, { "fault", fault }, { "method", 1 }, { "version", 0x0102 } });
}

// Plays the run's front for a quick activator alone: each ask is answered
// with as many addresses as the batch of five holds.
class QuickOwner : public JarvoSmartSIGMeshSubActivatorDelegate {
public:
    void activator_registDeviceWithNodeIdsBlock(JarvoSmartSIGMeshActivatorProtocol& sender, AddressAnswer answer) override
    {
        // Recorded before the hook runs, so asked shows the count as it stood when the activator
        // asked.
        asked.push_back(sender.unactivedDevCount());
        if (beforeAnswer)
            beforeAnswer(sender);
        if (failRequests) {
            answer(std::unexpected(NSError("cloud", 1, "the address request failed")));
            return;
        }
        // Read again after the hook, which may have shortened the list. Seven open devices give 5
        // and two give 2.
        std::size_t count = std::min<std::size_t>(sender.unactivedDevCount(), 5);
        // Both numbers are unsigned, so this also keeps count - shortBy below from wrapping round.
        if (count <= shortBy)
            return answer(std::vector<std::uint16_t> {});
        std::vector<std::uint16_t> addresses;
        // next is raised before it is used: from 0x02F8 the first address is 0x0300, then 0x0308,
        // 0x0310 and so on, and the numbering goes on across batches.
        for (std::size_t i = 0; i < count - shortBy; ++i)
            addresses.push_back(next += 8);
        answer(addresses);
    }
    void registCustomCodeWhenProxyedCompletionForSpecialNode(const std::shared_ptr<ProvisionedMeshNode>&,
        const JarvoSmartSIGMeshDiscoverDeviceInfo&, const Bytes&, SpecialAnswer answer) override
    {
        answer(Value::dict());
    }
    void activator_didCompleteDevice(JarvoSmartSIGMeshActivatorProtocol&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const JarvoSmartSIGMeshCompletedDevice& facts) override
    {
        // Success and failure raise the same counter, so a value other than 1 shows a device
        // reported twice, whichever way.
        ++reports[info.mac];
        completed.push_back(info.nodeId);
        version = facts.version;
        isFK = facts.isFK;
        EXPECT_TRUE(facts.devKey.empty()) << "a quick device's key never reaches the app";
    }
    void activator_didFailToActivateDevice(JarvoSmartSIGMeshActivatorProtocol&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const NSError& e) override
    {
        ++reports[info.mac];
        failed[info.mac] = e.code();
    }
    void activatorDidFinishAllDevice_andLastProxyedNode(JarvoSmartSIGMeshActivatorProtocol&,
        const std::shared_ptr<ProvisionedMeshNode>& node) override
    {
        ++finished;
        EXPECT_FALSE(node) << "a quick batch keeps no node connected";
    }

    std::vector<std::size_t> asked;
    std::map<std::string, int> reports;
    std::vector<std::string> completed;
    std::map<std::string, long> failed;
    std::string version;
    bool isFK { false };
    int finished { 0 };
    bool failRequests { false };
    std::size_t shortBy { 0 };
    std::uint16_t next { 0x02F8 };
    // Called with the activator inside its own request; a test uses it to change the list at that
    // moment.
    std::function<void(JarvoSmartSIGMeshActivatorProtocol&)> beforeAnswer;
};

// Waits until exactly `count` devices are known and returns them in the order of the map, by name.
// With names of equal length this is number order, so devices[0] has the lowest number; the batch
// tests rely on that.
std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> findQuick(MeshWorld& world, std::size_t count)
{
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(found);
    search->setIsActive(true);
    search->startSearch();
    EXPECT_TRUE(world.until([&] { return found->byName.size() == count; }));
    search->stopSearch();
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices;
    for (auto& [name, info] : found->byName) {
        EXPECT_EQ(info.activatorType, 1u) << name;
        devices.push_back(info);
    }
    return devices;
}

} // namespace

// Seven devices with a batch size of five need two requests. Device 2 is silent and must fail
// without holding up the others; the six that finish must then answer as nodes of the home's mesh.
TEST(SigMeshAirTest, QuickBatchesOfFiveAndTwoWithASilentDevice)
{
    meshtest::MeshLogCapture logs;
    MeshWorld world;
    std::vector<Value> records;
    for (int k = 0; k < 7; ++k)
        records.push_back(quickDevice(k, k == 2 ? "silent" : ""));
    world.addMesh(records, "all");
    auto devices = findQuick(world, 7);
    ASSERT_EQ(devices.size(), 7u);

    auto owner = std::make_shared<QuickOwner>();
    auto activator = JarvoSmartSIGMeshQuickActivator::create();
    activator->setDelegate(owner);
    activator->addDevList(devices);
    EXPECT_EQ(activator->unactivedDevCount(), 7u);
    activator->startActivator();
    bool homeKeysKept = true;
    ASSERT_TRUE(world.until([&] {
        // Checked at each turn of the wait and latched: once the shared keys have been seen to
        // differ, the flag stays false even if they are put back before the end.
        homeKeysKept = homeKeysKept && world.stateManager->meshState().netKey == kNetKey
            && world.stateManager->meshState().appKey() == kAppKey;
        return owner->finished > 0;
    }, 60.0, 0.25));
    EXPECT_TRUE(homeKeysKept) << "the default keys never reach the shared mesh state";
    // The first batch takes five devices, the silent one among them, which leaves 7 - 5 = 2 for
    // the second request.
    EXPECT_EQ(owner->asked, (std::vector<std::size_t> { 7, 2 })) << "asked with seven to do, then two";
    EXPECT_EQ(owner->completed.size(), 6u);
    ASSERT_EQ(owner->failed.size(), 1u);
    // The mac ends in 02, the device made silent above; the other six appear in completed.
    EXPECT_EQ(owner->failed["dc234d000102"], 802) << "the silent device never took its address";
    for (auto& [mac, n] : owner->reports)
        EXPECT_EQ(n, 1) << mac << " is reported once";
    EXPECT_EQ(owner->reports.size(), 7u);
    EXPECT_EQ(owner->version, "0102");
    EXPECT_TRUE(owner->isFK);
    EXPECT_FALSE(activator->isRunning());
    EXPECT_EQ(owner->finished, 1);

    // The devices took the home keys: a proxy login finds them and a command reaches the farthest.
    auto manager = loggedOutManager(0);
    manager->setDevices([&owner] {
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> added;
        for (const auto& address : owner->completed) {
            Value json = devicekit::deviceJSON("quick-" + address);
            json.set("capability", 1 << 15);
            json.set("nodeId", address);
            added.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        return added;
    });
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    auto listener = std::make_shared<Configuring>();
    manager->proxyNode()->setReponseHandler(listener);
    std::string last = owner->completed.back();
    manager->proxyNode()->createSessionWithDestinationAddress(hx(last), *JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false));
    EXPECT_TRUE(world.until([&] { return listener->onOff.count(last) > 0; })) << last;
    manager->logoutAction();

    const Bytes defaultNet = hx("b842f70c3b9ee45b1c7fc9248ad3b65e");
    const Bytes defaultApp = hx("5c9b2f82c3b46d1e93c84b27e5b13c8f");
    // Both key pairs are looked for, the default one and the home's own.
    for (const Bytes& key : { defaultNet, defaultApp, kNetKey, kAppKey })
        EXPECT_TRUE(logs.linesHolding(key).empty()) << "a key reached a log line";
}

// Runs the same three devices twice. A failed request fails all three. With shortBy at 1 the owner
// gives min(3, 5) - 1 = 2 addresses, so two devices are added and one fails for want of an
// address.
TEST(SigMeshAirTest, QuickDevicesWithoutAnAddressFailOnceAndTheRunGoesOn)
{
    MeshWorld world;
    world.addMesh({ quickDevice(10), quickDevice(11), quickDevice(12) });
    auto devices = findQuick(world, 3);
    ASSERT_EQ(devices.size(), 3u);

    struct Case {
        const char* what;
        bool failRequests;
        std::size_t shortBy;
        std::size_t failures;
    } cases[] = { { "a failed address request", true, 0, 3 }, { "a list one short", false, 1, 1 } };
    for (const Case& c : cases) {
        auto owner = std::make_shared<QuickOwner>();
        owner->failRequests = c.failRequests;
        owner->shortBy = c.shortBy;
        auto activator = JarvoSmartSIGMeshQuickActivator::create();
        activator->setDelegate(owner);
        // The devices can be used again in the second case because none of them got an address in
        // the first.
        activator->addDevList(devices);
        activator->startActivator();
        ASSERT_TRUE(world.until([&] { return owner->finished > 0; }, 60.0, 0.25)) << c.what;
        EXPECT_EQ(owner->failed.size(), c.failures) << c.what;
        // The code is only compared for the short list; a failed request is judged by the number
        // of failures alone.
        for (auto& [mac, code] : owner->failed)
            if (!c.failRequests) {
                EXPECT_EQ(code, JarvoSmartSIGMeshQuickActivator::kNoAddress) << c.what;
            }
        for (auto& [mac, n] : owner->reports)
            EXPECT_EQ(n, 1) << c.what << " " << mac;
        EXPECT_EQ(owner->reports.size(), 3u) << c.what;
        EXPECT_EQ(world.stateManager->meshState().netKey, kNetKey) << c.what;
        for (const std::string& nodeId : owner->completed)
            EXPECT_NE(nodeId, "0000") << "no made-up address";
    }
}

// A shorter list handed to the quick activator while it waits for a
// batch's addresses ends the run with what is left, reading nothing past
// the list.
TEST(SigMeshAirTest, AQuickListCutShortWhileAddressesAreAskedEndsTheRun)
{
    MeshWorld world;
    std::vector<Value> records;
    for (int k = 0; k < 7; ++k)
        records.push_back(quickDevice(k));
    world.addMesh(records, "all");
    auto devices = findQuick(world, 7);
    ASSERT_EQ(devices.size(), 7u);
    auto owner = std::make_shared<QuickOwner>();
    // The counter lives in the lambda, hence mutable. On the second request the list shrinks to
    // two devices that were in the first batch, while the activator is still waiting for the
    // answer.
    owner->beforeAnswer = [&devices, asks = 0](JarvoSmartSIGMeshActivatorProtocol& sender) mutable {
        if (++asks == 2)
            sender.addDevList({ devices[0], devices[1] });
    };
    auto activator = JarvoSmartSIGMeshQuickActivator::create();
    activator->setDelegate(owner);
    activator->addDevList(devices);
    activator->startActivator();
    ASSERT_TRUE(world.until([&] { return owner->finished > 0; }, 60.0, 0.25));
    // The 2 was recorded before the list was cut, so it still counts the devices left from the
    // full list.
    EXPECT_EQ(owner->asked, (std::vector<std::size_t> { 7, 2 }));
    EXPECT_EQ(owner->completed.size(), 5u) << "the first batch";
    EXPECT_FALSE(activator->isRunning());
    world.settle();
    EXPECT_EQ(owner->finished, 1);
}

// The first batch's proxy is out of the phone's reach: every device of
// that batch fails once, and the next batch is added all the same.
TEST(SigMeshAirTest, ABatchWhoseProxyCannotBeReachedFailsWholeAndTheNextGoesOn)
{
    MeshWorld world;
    std::vector<Value> records;
    for (int k = 0; k < 7; ++k)
        records.push_back(quickDevice(30 + k));
    world.addMesh(records, "all");
    auto devices = findQuick(world, 7);
    ASSERT_EQ(devices.size(), 7u);
    // The first device of the batch is the one the activator connects to; it is cut off only after
    // the search has found it.
    const std::string proxy = devices[0].peripheral->cbPeripheral()->identifier();
    ASSERT_TRUE(world.control("link " + meshCentral() + " " + proxy + " range=0"));

    auto owner = std::make_shared<QuickOwner>();
    auto activator = JarvoSmartSIGMeshQuickActivator::create();
    activator->setDelegate(owner);
    activator->addDevList(devices);
    activator->startActivator();
    ASSERT_TRUE(world.until([&] { return owner->finished > 0; }, 120.0, 0.25));
    // The second request still comes, with two devices left: a failed batch is counted as done.
    EXPECT_EQ(owner->asked, (std::vector<std::size_t> { 7, 2 }));
    EXPECT_EQ(owner->failed.size(), 5u) << "the whole first batch";
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(owner->failed.count(devices[k].mac), 1u) << devices[k].mac;
    EXPECT_EQ(owner->completed.size(), 2u) << "the second batch is added";
    for (auto& [mac, n] : owner->reports)
        EXPECT_EQ(n, 1) << mac << " is reported once";
    EXPECT_EQ(owner->reports.size(), 7u);
    EXPECT_EQ(world.stateManager->meshState().netKey, kNetKey);
}

// The run is stopped (the user leaves) while a batch is on the air: the
// quick proxy's link is dropped and nothing more is reported.
TEST(SigMeshAirTest, AQuickRunStoppedWhileItsBatchIsOnTheAirDropsTheProxysLink)
{
    MeshWorld world;
    world.addMesh({ quickDevice(20), quickDevice(21) });
    auto devices = findQuick(world, 2);
    ASSERT_EQ(devices.size(), 2u);
    auto owner = std::make_shared<QuickOwner>();
    auto activator = JarvoSmartSIGMeshQuickActivator::create();
    activator->setDelegate(owner);
    activator->addDevList(devices);
    activator->startActivator();
    // Looks at both devices, so the test need not know which of them serves as proxy.
    auto connected = [&devices] {
        for (const auto& d : devices)
            if (d.peripheral->isConnected())
                return true;
        return false;
    };
    // Small clock steps let the test stop the run soon after the link is up, before the batch can
    // finish.
    ASSERT_TRUE(world.until(connected, 20.0, 0.05)) << "the batch's proxy connects";
    activator->stopActivator();
    // stopActivator takes effect in the call itself, while the link may take a moment to end and
    // is waited for.
    EXPECT_FALSE(activator->isRunning());
    EXPECT_TRUE(world.until([&] { return !connected(); }, 10.0, 0.05)) << "a stopped run keeps no link";
    // Past every address, key and receipt wait of the batch.
    EXPECT_FALSE(world.until([&] { return !owner->reports.empty() || owner->finished > 0; }, 6.0, 0.1));
    EXPECT_TRUE(owner->reports.empty()) << "a stopped run reports nothing";
    EXPECT_EQ(owner->finished, 0);
    EXPECT_EQ(world.stateManager->meshState().netKey, kNetKey);
}

// A node already in the mesh, handed to the standard half by mistake, is
// never connected for provisioning: it fails at once and asks no address.
TEST(SigMeshAirTest, AProxiedNodeInAStandardListFailsWithoutAnAttempt)
{
    MeshWorld world;
    world.addMesh({ provisioned(0, "node"), provisioned(1) }, "all");
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), { { addressBytes(0), devKeyOf(0) } });
    search->setDelegate(found);
    search->setIsActive(false);
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return found->byName.count("sigmesh1") > 0; }));
    search->stopSearch();
    JarvoSmartSIGMeshDiscoverDeviceInfo node = found->byName["sigmesh1"];
    // Type 3 is the network's identity: the node is in the mesh already. Its activator type of 0
    // is also that of a standard device, so that field alone would not keep it out.
    ASSERT_EQ(node.provisionType, 3u);
    ASSERT_EQ(node.activatorType, 0u);

    auto owner = std::make_shared<QuickOwner>();
    auto standard = JarvoSmartSIGMeshStandardActivator::create(JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH),
        world.stateManager, meshMainQueueScheduler());
    standard->setDelegate(owner);
    standard->addDevList({ node });
    standard->startActivator();
    ASSERT_TRUE(world.until([&] { return owner->finished > 0; }, 2.0));
    ASSERT_EQ(owner->failed.size(), 1u);
    EXPECT_EQ(owner->failed.begin()->second, JarvoSmartSIGMeshStandardActivator::kNotStandard);
    EXPECT_TRUE(owner->asked.empty()) << "no address for a node the mesh has";
    EXPECT_FALSE(node.peripheral->isConnected());
}

namespace {

// Plays the run's front for a standard activator alone, one address each.
class StandardOwner : public JarvoSmartSIGMeshSubActivatorDelegate {
public:
    void activator_registDeviceWithNodeIdsBlock(JarvoSmartSIGMeshActivatorProtocol&, AddressAnswer answer) override
    {
        answer(std::vector<std::uint16_t> { next += 8 });
    }
    void registCustomCodeWhenProxyedCompletionForSpecialNode(const std::shared_ptr<ProvisionedMeshNode>&,
        const JarvoSmartSIGMeshDiscoverDeviceInfo&, const Bytes&, SpecialAnswer answer) override
    {
        answer(Value::dict());
    }
    void activator_didCompleteDevice(JarvoSmartSIGMeshActivatorProtocol&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const JarvoSmartSIGMeshCompletedDevice&) override
    {
        completed.push_back(info.nodeId);
    }
    void activator_didFailToActivateDevice(JarvoSmartSIGMeshActivatorProtocol&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const NSError& e) override
    {
        failed[info.mac] = e.code();
    }
    void activatorDidFinishAllDevice_andLastProxyedNode(JarvoSmartSIGMeshActivatorProtocol&,
        const std::shared_ptr<ProvisionedMeshNode>& node) override
    {
        ++finished;
        // Keeping the pointer holds the handed-over node alive after the activator has let it go,
        // so its link can be checked.
        last = node;
    }
    std::vector<std::string> completed;
    std::map<std::string, long> failed;
    std::shared_ptr<ProvisionedMeshNode> last;
    int finished { 0 };
    std::uint16_t next { 0x02F8 };
};

} // namespace

// Three good lights in a row: each one configured takes the place of the
// one kept before it, which is let go, and the third stays connected as
// the proxy handed over at the end.
TEST(SigMeshAirTest, AStandardRunOfThreeHandsOverTheThirdAndLetsTheOthersGo)
{
    MeshWorld world;
    std::vector<Value> lights;
    for (int k = 0; k < 3; ++k) {
        Value light = unprovisioned("siglamp1" + std::to_string(k));
        // Three macs, dc234d0000c0 to dc234d0000c2, tell the lights apart; failures are kept by
        // mac.
        light.set("mac", "dc234d0000c" + std::to_string(k));
        lights.push_back(light);
    }
    world.addMesh(lights);
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices;
    // Searched one by one, which fixes the order of the list: the third light is the one that gets
    // 0x0310.
    for (int k = 0; k < 3; ++k)
        devices.push_back(findUnprovisioned(world, "siglamp1" + std::to_string(k)));
    for (const auto& d : devices)
        ASSERT_TRUE(d.peripheral);

    auto owner = std::make_shared<StandardOwner>();
    auto standard = JarvoSmartSIGMeshStandardActivator::create(JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH),
        world.stateManager, meshMainQueueScheduler());
    standard->setDelegate(owner);
    standard->addDevList(devices);
    standard->startActivator();
    ASSERT_TRUE(world.until([&] { return owner->finished > 0; }, 120.0, 0.25));
    EXPECT_TRUE(owner->failed.empty());
    EXPECT_EQ(owner->completed, (std::vector<std::string> { "0300", "0308", "0310" }));
    ASSERT_TRUE(owner->last);
    EXPECT_EQ(hexEncode(owner->last->destinationAddress()), "0310");
    EXPECT_TRUE(owner->last->isConnected()) << "the third is handed over connected";
    // The finish may come before the older links have ended, so this is waited for and not checked
    // at once.
    EXPECT_TRUE(world.until([&] { return !devices[0].peripheral->isConnected() && !devices[1].peripheral->isConnected(); },
        10.0, 0.05))
        << "the first two are let go";
    EXPECT_TRUE(devices[2].peripheral->isConnected());
    owner->last->nodeShouldDisconnect();
}

TEST(SigMeshAirTest, WithoutTheAppsOwnAddressNothingGoesIntoTheMeshUntilARetryGetsOne)
{
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    // Empties the address in the shared state, so the manager has to ask for one.
    world.stateManager->updateSourceAddress({});
    auto manager = loggedOutManager(1);
    int asked = 0;
    // The first request fails and later ones succeed; both are answered inside the call, so
    // nothing has to be waited for between the request and its answer.
    manager->setSourceAddressProvider([&asked](const JarvoSmartBleMeshModel&, auto answer) {
        if (++asked == 1)
            answer(std::unexpected(NSError("cloud", 1, "the source address request failed")));
        else
            answer(std::uint16_t(0x7ff0));
    });
    manager->startScanWithScanType(1, airMeshRecord());
    // Half a second on the clock, then one look: the manager decides in this process.
    for (int step = 0; step < 25; ++step) {
        world.clock->advance(0.02);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(manager->sigSearch()->isSearching()) << "no scan, no login, nothing sent";
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_TRUE(world.stateManager->meshState().sourceAddress.empty()) << "no address is made up";

    manager->startScanWithScanType(1, airMeshRecord());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(world.stateManager->meshState().sourceAddress, kPhone);
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); })) << "the retry got an address";
    manager->logoutAction();
}

// Drives the path the app uses: the shared manager, cached device records and the device object
// found by id, down to the proxy. Four publishes follow each other: without a login, a normal
// switch, an unknown point and a node out of reach.
TEST(SigMeshAirTest, AKind12DeviceSwitchesThroughTheManagersProxy)
{
    devicekit::resetKit();
    MeshWorld world;
    world.addMesh({ provisioned(0), provisioned(1) });
    JarvoSmartSIGMeshManager::resetShared();
    JVSIGMeshKit::start();
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    manager->setNodeSource([](const JarvoSmartBleMeshModel&) { return JarvoSmartSIGMeshManager::NodeKeys {}; });
    manager->setSourceAddressProvider([](const JarvoSmartBleMeshModel&, auto answer) { answer(std::uint16_t(0x7ff0)); });

    auto cache = JVHomeCacheService::sharedInstance();
    for (auto [devId, nodeId] : { std::pair { "sig-near", "0108" }, std::pair { "sig-gone", "0200" } }) {
        Value json = devicekit::deviceJSON(devId);
        json.set("homeId", 7);
        // Bit 15 without bit 0 makes the record kind 12.
        json.set("capability", 1 << 15);
        json.set("nodeId", nodeId);
        json.set("isOnline", false);
        json.set("isMeshBleOnline", true);
        auto record = JarvoSmartDeviceModel::fromJSON(json);
        cache->addDeviceModel(record, 7);
    }
    // The records must be in the cache before deviceWithDeviceId looks for them.
    cache->drain();

    auto device = JarvoSmartDevice::deviceWithDeviceId("sig-near");
    ASSERT_TRUE(device);
    EXPECT_EQ(JVDeviceClassForKind(12), JarvoSmartSIGMeshDevice::kClassName);
    ASSERT_TRUE(device->batchedDevice());
    EXPECT_TRUE(device->batchedDevice()->isMemberOfClass(JarvoSmartSIGMeshDevice::kClassName));
    std::optional<NSError> error;
    int ends = 0;
    auto publish = [&](const std::shared_ptr<JarvoSmartDevice>& d, const Value& dps) {
        // Both are cleared for each publish and shared by all of them, so one publish must have
        // ended before the next begins.
        ends = 0;
        error.reset();
        d->publishDps(dps, 0, [&] { ++ends; }, [&](const NSError& e) { error = e; ++ends; });
    };
    publish(device, Value::dict({ { "1", true } }));
    ASSERT_TRUE(world.until([&] { return ends > 0; }));
    EXPECT_EQ(error->code(), MeshErrors::NotLoggedIn) << "no proxy yet";

    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    publish(device, Value::dict({ { "1", true } }));
    ASSERT_TRUE(world.until([&] { return ends > 0; }));
    EXPECT_FALSE(error) << error->description();

    publish(device, Value::dict({ { "9", 50 } }));
    ASSERT_TRUE(world.until([&] { return ends > 0; }));
    EXPECT_EQ(error->code(), 1507) << "a point the schema does not have";

    // A node out of reach takes the switch as sent; the online watch then
    // asks it and, without an answer, marks it offline.
    publish(JarvoSmartDevice::deviceWithDeviceId("sig-gone"), Value::dict({ { "1", false } }));
    ASSERT_TRUE(world.until([&] { return ends > 0; }, 20.0, 0.25)) << "an unanswered switch ends too";
    EXPECT_FALSE(error);
    // Offline comes later than the success above, from a separate query, so it has its own wait.
    ASSERT_TRUE(world.until([&] { return !cache->getDeviceInfoWithDevId("sig-gone")->isMeshBleOnline(); }, 20.0, 0.25));
    EXPECT_TRUE(cache->getDeviceInfoWithDevId("sig-near")->isMeshBleOnline());
    world.settle(0.2);
    // Counts only the last publish, because the lambda cleared ends when it began.
    EXPECT_EQ(ends, 1);
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

class SigMeshAirConfigFaultTest : public ::testing::TestWithParam<AirFault> {};

// Provisioning has to succeed first, as the fault concerns a status of the configuration; the
// error therefore has to come from the second stage.
TEST_P(SigMeshAirConfigFaultTest, AStatusThatIsNotAPlainYesFailsTheConfiguration)
{
    MeshWorld world;
    world.addMesh({ unprovisioned("siglamp04", 1, GetParam().fault) });
    JarvoSmartSIGMeshDiscoverDeviceInfo info = findUnprovisioned(world, "siglamp04");
    ASSERT_TRUE(info.peripheral);
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    auto provisioning = std::make_shared<Provisioning>();
    auto unprovisionedNode = UnprovisionedMeshNode::create(info.peripheral, agent, world.stateManager, provisioning);
    unprovisionedNode->start();
    ASSERT_TRUE(world.until([&] { return provisioning->ends > 0; }));
    ASSERT_TRUE(provisioning->deviceKey);

    auto configuring = std::make_shared<Configuring>();
    auto node = ProvisionedMeshNode::create(info.peripheral, *provisioning->deviceKey, agent, configuring, world.stateManager);
    node->start();
    ASSERT_TRUE(world.until([&] { return configuring->ends > 0; }));
    ASSERT_TRUE(configuring->error) << GetParam().fault;
    EXPECT_EQ(configuring->error->code(), GetParam().code) << GetParam().fault;
    world.settle(0.2);
    // Moves the clock by 30 s at once; a timer left armed after the failure and due in that time
    // would report a second end.
    world.clock->advance(30);
    EXPECT_EQ(configuring->ends, 1) << "one end, no time-out after it";
}

// A publication status for another model; a bind refused with a code newer
// than the ones we know.
INSTANTIATE_TEST_SUITE_P(Statuses, SigMeshAirConfigFaultTest,
    ::testing::Values(AirFault { "publicationModel", 708 }, AirFault { "unknownBindStatus", 710 }));

namespace {

// True when any file under `root` holds `needle`, raw or as lower-case hex.
bool anyFileHolds(const std::filesystem::path& root, const Bytes& needle)
{
    // The raw bytes go into a string so that find can look for them like text; a zero byte in a
    // key does not cut it short, since the string keeps its length.
    std::string raw(needle.begin(), needle.end());
    std::string hex = hexEncode(needle);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(raw) != std::string::npos || content.find(hex) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(SigMeshAirTest, PowerOffMarksBluetoothNodesOfflineAndPowerOnLogsInAgain)
{
    devicekit::resetKit();
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();
    cacheAirLight("sig-lamp", 0, hexEncode(devKeyOf(0)));
    auto cache = JVHomeCacheService::sharedInstance();
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    // Asserted first, so that the later change to offline is a real change.
    ASSERT_TRUE(cache->getDeviceInfoWithDevId("sig-lamp")->isMeshBleOnline());
    // What its home tile reads: online over the mesh, though the cloud says offline.
    EXPECT_TRUE(cache->getDeviceInfoWithDevId("sig-lamp")->isOnline());

    // The radio goes off: no wait on the clock, the lamp reads offline over Bluetooth.
    CBRadioSettings::setPoweredOn(false);
    // With the clock held still, the state must follow from the power event itself and not from a
    // time-out.
    ASSERT_TRUE(world.until([&] { return !manager->isLogin(); }, 5.0, 0.0));
    ASSERT_TRUE(world.until([&] { return !cache->getDeviceInfoWithDevId("sig-lamp")->isMeshBleOnline(); }, 5.0, 0.0));
    EXPECT_FALSE(cache->getDeviceInfoWithDevId("sig-lamp")->isOnline()) << "its tile goes offline with the radio";
    bool sent = false;
    std::optional<NSError> error;
    JarvoSmartDevice::deviceWithDeviceId("sig-lamp")->publishDps(Value::dict({ { "1", true } }), 0,
        [&] { sent = true; }, [&](const NSError& e) { error = e; });
    ASSERT_TRUE(world.until([&] { return sent || error.has_value(); }, 5.0, 0.0));
    EXPECT_FALSE(sent) << "a lamp out of reach takes no switch";

    // On again: the manager looks for its proxy without being asked.
    CBRadioSettings::setPoweredOn(true);
    EXPECT_TRUE(world.until([&] { return manager->isLogin(); })) << "logged in again after power-on";
    EXPECT_TRUE(world.until([&] { return cache->getDeviceInfoWithDevId("sig-lamp")->isOnline(); }))
        << "its tile comes back once the proxy reaches it";
    // The shared manager and the radio settings outlive a test, so both are put back.
    JarvoSmartSIGMeshManager::resetShared();
    CBRadioSettings::reset();
    devicekit::resetKit();
}

// Signs out while logged in through the proxy and follows three traces of the account: the link,
// the keys in the mesh state and the files under the data root. A second account then signs in and
// must find no login and no keys.
TEST(SigMeshAirTest, SignOutEndsTheProxyLinkAndLeavesNoKeyOfTheAccount)
{
    devicekit::resetKit();
    devicekit::signInSession("mesh-first");
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();
    cacheAirLight("sig-lamp", 0, hexEncode(devKeyOf(0)));
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    // The test keeps its own pointer, because the manager may drop the node at sign-out.
    auto proxy = manager->proxyNode();
    // Shows that there were keys to remove; without it the empty state below would prove little.
    ASSERT_FALSE(world.stateManager->meshState().netKey.empty());

    devicekit::signOutSession();
    EXPECT_TRUE(world.until([&] { return !proxy->isConnected(); }, 5.0)) << "the proxy link ended";
    EXPECT_FALSE(manager->isLogin());
    MeshState state = world.stateManager->meshState();
    EXPECT_TRUE(state.netKey.empty());
    EXPECT_TRUE(state.appKeys.empty());
    EXPECT_TRUE(state.provisionedNodes.empty());
    EXPECT_TRUE(state.tempPairDeviceKey.empty());
    EXPECT_FALSE(state.deviceKeyForUnicast(addressBytes(0)).has_value());

    // The next account on this phone: nothing of the first one's mesh to reach.
    devicekit::signInSession("mesh-second");
    world.settle(0.2);
    EXPECT_FALSE(manager->isLogin());
    EXPECT_TRUE(world.stateManager->meshState().netKey.empty());
    auto root = std::filesystem::path(ProcessInfo::processInfo()->dataRoot());
    // The network key, the application key and the node's device key are each looked for, raw and
    // in hex.
    for (const Bytes& key : { kNetKey, kAppKey, devKeyOf(0) })
        EXPECT_FALSE(anyFileHolds(root, key)) << "a key of the first account under the data root";
    devicekit::signOutSession();
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

TEST(SigMeshAirTest, AFactoryResetLeavesTheHomeAndResetsTheNode)
{
    devicekit::resetKit();
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();
    int removals = 0;
    // Takes the place of the cloud: it counts the call and reports success at once, so the reset
    // of the node can follow.
    manager->setNodeRemoval([&removals](const JarvoSmartBleMeshModel&, const JarvoSmartDeviceModel&, auto done) {
        ++removals;
        done(Status {});
    });
    cacheAirLight("sig-lamp", 0, hexEncode(devKeyOf(0)));
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));

    bool reset = false;
    std::optional<NSError> error;
    auto node = JarvoSmartDevice::deviceWithDeviceId("sig-lamp")->batchedDevice();
    ASSERT_TRUE(node && node->isMemberOfClass(JarvoSmartSIGMeshDevice::kClassName));
    node->resetFactory([&] { reset = true; }, [&](const NSError& e) { error = e; });
    ASSERT_TRUE(world.until([&] { return reset || error; }));
    ASSERT_FALSE(error) << error->description();
    EXPECT_EQ(removals, 1) << "out of the home first";

    // The node took Node Reset: it advertises as unprovisioned again.
    auto found = std::make_shared<Found>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(found);
    search->setIsActive(true);
    search->startSearch();
    // An active search looks for unprovisioned nodes, so hearing sigmesh0 there shows that it has
    // left the mesh.
    EXPECT_TRUE(world.until([&] { return found->byName.count("sigmesh0") > 0; }, 20.0, 0.25));
    search->stopSearch();
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

TEST(SigMeshAirTest, ANodeAddedThroughASigGatewayJoinsTheKnownNodes)
{
    devicekit::resetKit();
    MeshWorld world;
    world.addMesh({ provisioned(0) });
    auto manager = freshAirManager();
    // Captured by reference: the source answers with the value at the time it is asked, so raising
    // known changes nothing until the manager asks again.
    std::size_t known = 1;
    manager->setNodeSource([&known](const JarvoSmartBleMeshModel&) {
        JarvoSmartSIGMeshManager::NodeKeys keys;
        for (std::size_t i = 0; i < known; ++i)
            keys.emplace_back(addressBytes(int(i)), devKeyOf(int(i)));
        return keys;
    });
    auto cache = JVHomeCacheService::sharedInstance();
    // Capability bits 15 and 0: a SIG mesh gateway (kind 11); bits 3 and 0: a Zigbee one.
    for (auto [devId, capability] : { std::pair { "sig-gateway", (1 << 15) | 1 }, std::pair { "zigbee-gateway", (1 << 3) | 1 } }) {
        Value json = devicekit::deviceJSON(devId);
        json.set("homeId", 7);
        json.set("capability", capability);
        cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(json), 7);
    }
    cache->drain();
    ASSERT_EQ(cache->getDeviceInfoWithDevId("sig-gateway")->deviceType(), 11u);
    ASSERT_NE(cache->getDeviceInfoWithDevId("zigbee-gateway")->deviceType(), 11u);
    manager->startScanWithScanType(1, airMeshRecord());
    ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
    ASSERT_EQ(world.stateManager->meshState().provisionedNodes.size(), 1u);

    known = 2;
    struct Row {
        const char* gateway;
        std::size_t nodes;
    } rows[] = { { "zigbee-gateway", 1 }, { "no-such-gateway", 1 }, { "sig-gateway", 2 } };
    // The two rows that must change nothing come first. After the SIG gateway's row the manager
    // has both nodes, and the count could no longer show that the others were ignored.
    for (const Row& row : rows) {
        NSNotificationCenter::defaultCenter().post(kNotificationZigbeeAddDevice, JVNotificationPayload::make(
            Value::dict({ { "gwId", row.gateway }, { "devId", "new-node" } })));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(world.stateManager->meshState().provisionedNodes.size(), row.nodes) << row.gateway;
    }
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

// Two homes' meshes on the air, each with its node at 0x0100: after the
// first home's node was heard, the second home's answers too.
TEST(SigMeshAirTest, TwoHomesNodesAtTheSameAddressBothAnswer)
{
    MeshWorld world;
    const Bytes otherNetKey = hx("f7a2a44f8e8a8029064f173ddc1e2b00");
    // The same node 0 under another name and network key; the name tells the two apart on the air.
    Value second = provisioned(0);
    second.set("name", "sigmeshB");
    second.set("netKey", hexEncode(otherNetKey));
    world.addMesh({ provisioned(0) });
    world.addMesh({ second });
    // Differs from the first record in mesh id and network key; the rest is the same.
    auto homeB = airMeshRecord();
    homeB->setMeshId("sigmesh2");
    homeB->setNetKey(hexEncode(otherNetKey));

    // One manager moves from the first home's mesh to the second's, as the
    // home screen does: nothing of the first is forgotten on the way.
    auto manager = loggedOutManager(1);
    std::shared_ptr<ProvisionedMeshNode> lastProxy;
    for (const auto& record : { airMeshRecord(), homeB }) {
        manager->startScanWithScanType(1, record);
        // From the second round on there is an old login, which must be given up within the call.
        if (lastProxy) {
            EXPECT_FALSE(manager->isLogin()) << "the first mesh's login is over";
            EXPECT_FALSE(manager->sigSearch()->isSearching() && lastProxy->isConnected())
                << "the search waits for the first mesh's link to end";
        }
        // A login alone is not enough: the proxy must also be a new one, or the old mesh's login
        // could satisfy the wait.
        ASSERT_TRUE(world.until([&] { return manager->isLogin() && manager->proxyNode() != lastProxy; }))
            << record->meshId();
        lastProxy = manager->proxyNode();
        EXPECT_EQ(lastProxy->peripheral()->cbPeripheral()->identifier(), record == homeB ? "sigmeshB" : "sigmesh0");
        // A new listener for each round: both nodes answer as 0100, so a shared map would already
        // hold the first one's status.
        auto listener = std::make_shared<Configuring>();
        manager->proxyNode()->setReponseHandler(listener);
        auto set = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
        manager->proxyNode()->createSessionWithDestinationAddress(addressBytes(0), *set);
        EXPECT_TRUE(world.until([&] { return listener->onOff.count("0100") > 0; })) << record->meshId() << " answers";
    }
    manager->logoutAction();
}

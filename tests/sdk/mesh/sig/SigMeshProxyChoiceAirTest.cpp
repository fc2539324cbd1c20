// Which proxy the SIG mesh manager takes, and what it leaves alone, against
// the simulated mesh on the air: a home without SIG nodes gets no link, a
// scan for the mesh already logged in changes nothing, one candidate at a
// time is connected, a firmware run waits for its target node, a scan
// type of the caller's own hands every record to the delegate, a proxy
// lost during a search for new devices is not sought again, the mesh
// written from outside keeps only its own network's link, and after an
// activation run the proxy is chosen afresh.

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

class ScannedRecords : public JarvoSmartSIGMeshManagerDelegate {
public:
    void sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override
    {
        byName[info.peripheral->cbPeripheral()->identifier()] = info;
        ++reports;
    }
    void didFinishToActiveDevList() override { ++runsEnded; }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byName;
    int reports { 0 };
    int runsEnded { 0 };
};

class HeardNodes : public JarvoSmartSIGMeshSearchDelegate {
public:
    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override
    {
        byName[info.peripheral->cbPeripheral()->identifier()] = info;
    }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byName;
};

std::string sigCentral() { return JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIG_MESH)->central()->address(); }

std::string proxyIdentifier(const std::shared_ptr<ProvisionedMeshNode>& node)
{
    return node ? node->peripheral()->cbPeripheral()->identifier() : "";
}

bool logHoldsText(const meshtest::MeshLogCapture& logs, const std::string& text)
{
    for (const auto& line : logs.lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class SigMeshProxyChoiceAirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        world = std::make_unique<MeshWorld>();
    }
    void TearDown() override
    {
        if (manager)
            manager->logoutAction();
        if (world)
            world->settle(0.1);
        JarvoSmartSIGMeshManager::resetShared();
        manager.reset();
        world.reset();
        devicekit::resetKit();
    }
    // The shared manager of a home whose first `lights` air nodes are its SIG lights.
    void startManager(int lights)
    {
        manager = freshAirManager();
        scanned = std::make_shared<ScannedRecords>();
        manager->setDelegate(scanned);
        for (int i = 0; i < lights; ++i)
            cacheAirLight("light" + std::to_string(i), i, hexEncode(devKeyOf(i)));
    }
    void logIn()
    {
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    }
    void inRange(const std::string& node, bool in)
    {
        ASSERT_TRUE(world->control("link " + sigCentral() + " " + node + " range=" + (in ? "1" : "0")));
    }
    // The air's provisioned nodes as a search of the mesh's keys hears them.
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> hearNodes(std::size_t count, int knownNodes)
    {
        JarvoSmartSIGMeshManager::NodeKeys keys;
        for (int i = 0; i < knownNodes; ++i)
            keys.emplace_back(addressBytes(i), devKeyOf(i));
        auto found = std::make_shared<HeardNodes>();
        auto search = JarvoSmartSIGMeshSearch::create();
        search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), keys);
        search->setDelegate(found);
        search->setIsActive(false);
        search->startSearch();
        EXPECT_TRUE(world->until([&] { return found->byName.size() == count; }));
        search->stopSearch();
        return found->byName;
    }

    std::unique_ptr<MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
    std::shared_ptr<ScannedRecords> scanned;
};

} // namespace

TEST_F(SigMeshProxyChoiceAirTest, AHomeWithoutSigNodesGetsNoProxyLink)
{
    world->addMesh({ provisioned(0) });
    meshtest::MeshLogCapture logs;
    startManager(0);
    manager->startScanWithScanType(1, airMeshRecord());
    world->until([&] { return manager->isConnecting() || manager->isLogin(); }, 3.0);
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_FALSE(manager->isLogin());
    EXPECT_FALSE(manager->proxyNode()) << "a proxy on the air, but the home has no SIG device";
    EXPECT_FALSE(manager->sigSearch() && manager->sigSearch()->isSearching());
    EXPECT_EQ(scanned->reports, 0);
    EXPECT_TRUE(logHoldsText(logs, "Home has no sig mesh"));

    // The same home with its light logs in.
    cacheAirLight("light0", 0, hexEncode(devKeyOf(0)));
    logIn();
}

TEST_F(SigMeshProxyChoiceAirTest, AScanForTheMeshAlreadyLoggedInKeepsTheLink)
{
    world->addMesh({ provisioned(0), provisioned(1) }, "all");
    startManager(2);
    logIn();
    auto proxy = manager->proxyNode();
    meshtest::MeshLogCapture logs;
    manager->startScanWithScanType(1, airMeshRecord());
    world->until([&] { return !manager->isLogin() || manager->proxyNode() != proxy; }, 3.0);
    EXPECT_TRUE(manager->isLogin());
    EXPECT_EQ(manager->proxyNode().get(), proxy.get());
    EXPECT_TRUE(proxy->isConnected()) << "the link of the same mesh stays";
    EXPECT_FALSE(manager->sigSearch()->isSearching());
    EXPECT_TRUE(logHoldsText(logs, "Already Login"));
    auto light = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("light1");
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->isMeshBleOnline()) << "the mesh's nodes stay reachable";
}

TEST_F(SigMeshProxyChoiceAirTest, OneCandidateAtATimeBecomesTheProxy)
{
    world->addMesh({ provisioned(0), provisioned(1) }, "all");
    auto heard = hearNodes(2, 2);
    ASSERT_EQ(heard.size(), 2u);
    startManager(2);
    // Frames wait on the test's clock: the manager's own scan hears nobody,
    // and the connecting stretch lasts until the clock moves, however fast
    // or slow the machine runs the air.
    for (const char* node : { "sigmesh0", "sigmesh1" })
        ASSERT_TRUE(world->control("link " + sigCentral() + " " + node + " clockdelay=300"));
    manager->startScanWithScanType(1, airMeshRecord());
    world->settle(0.1);
    ASSERT_FALSE(manager->isConnecting());
    manager->didDiscoverSIGMeshDevice(heard["sigmesh0"]);
    world->settle(0.1);
    auto first = manager->proxyNode();
    ASSERT_TRUE(first);
    EXPECT_EQ(proxyIdentifier(first), "sigmesh0");
    ASSERT_TRUE(manager->isConnecting());
    ASSERT_FALSE(manager->isLogin());

    // The other node's advertisement while the first one is being connected, then while logged in.
    manager->didDiscoverSIGMeshDevice(heard["sigmesh1"]);
    EXPECT_EQ(manager->proxyNode().get(), first.get()) << "a second candidate while connecting";
    ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    EXPECT_EQ(manager->proxyNode().get(), first.get());
    manager->didDiscoverSIGMeshDevice(heard["sigmesh1"]);
    world->settle(0.1);
    EXPECT_EQ(manager->proxyNode().get(), first.get()) << "a candidate while logged in";
    EXPECT_TRUE(manager->isLogin());
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_EQ(scanned->reports, 0) << "candidates are the manager's own";
}

TEST_F(SigMeshProxyChoiceAirTest, AFirmwareRunTakesOnlyItsTargetAsProxy)
{
    // Node 0 shows the network's identity, node 2 its own; node 1 is the target, away at first.
    world->addMesh({ provisioned(0), provisioned(1, "node"), provisioned(2, "node") }, "all");
    startManager(3);
    inRange("sigmesh1", false);
    std::string target = hexEncode(addressBytes(1));
    manager->setOtaTargetNodeId(target);
    meshtest::MeshLogCapture logs;
    manager->startScanWithScanType(1, airMeshRecord());
    world->until([&] { return manager->isConnecting() || manager->isLogin(); }, 3.0);
    EXPECT_FALSE(manager->proxyNode()) << proxyIdentifier(manager->proxyNode()) << " is not the target";
    EXPECT_TRUE(manager->sigSearch()->isSearching()) << "the scan goes on for the target";
    EXPECT_TRUE(logHoldsText(logs, "proxy connect for ota target node " + target + ", but received node is "));

    inRange("sigmesh1", true);
    ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    EXPECT_EQ(proxyIdentifier(manager->proxyNode()), "sigmesh1");
    EXPECT_EQ(manager->proxyNodeId(), target);
    manager->setOtaTargetNodeId("");
}

TEST_F(SigMeshProxyChoiceAirTest, AScanOfAnotherTypeHandsEveryRecordToTheDelegate)
{
    world->addMesh({ unprovisioned("siglamp01"), provisioned(0) }, "all");
    startManager(1);
    // Keys for the search, as a scan for new devices leaves them.
    manager->startScanWithScanType(0, airMeshRecord());
    ASSERT_TRUE(world->until([&] { return scanned->byName.count("siglamp01") > 0; }));
    manager->sigSearch()->stopSearch();
    scanned->byName.clear();

    manager->startScanWithScanType(2, airMeshRecord());
    EXPECT_EQ(manager->scanType(), 2u);
    EXPECT_FALSE(manager->sigSearch()->isSearching()) << "the caller starts the search";
    struct Case {
        bool active;
        const char* name;
        unsigned provisionType;
    } cases[] = { { false, "sigmesh0", 3 }, { true, "siglamp01", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->sigSearch()->setIsActive(c.active);
        manager->sigSearch()->startSearch();
        ASSERT_TRUE(world->until([&] { return scanned->byName.count(c.name) > 0; }));
        EXPECT_EQ(scanned->byName[c.name].provisionType, c.provisionType);
        manager->sigSearch()->stopSearch();
    }
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_FALSE(manager->proxyNode()) << "a proxy node is the delegate's to choose";
}

// While the user looks for new devices (scan type 0) a proxy that leaves
// is not sought again: the search for new devices keeps the radio, the
// home's nodes show unreachable, and the next proxy scan logs in again.
TEST_F(SigMeshProxyChoiceAirTest, AProxyLostWhileNewDevicesAreSoughtIsLeftUntilTheNextProxyScan)
{
    world->addMesh({ provisioned(0) });
    startManager(1);
    logIn();
    manager->startScanWithScanType(0, airMeshRecord());
    ASSERT_TRUE(manager->sigSearch()->isSearching());
    inRange("sigmesh0", false);
    ASSERT_TRUE(world->until([&] { return !manager->isLogin(); }, 20.0, 0.0));
    world->settle();
    auto light = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("light0");
    ASSERT_TRUE(light);
    EXPECT_FALSE(light->isMeshBleOnline()) << "no proxy, no node reachable";
    inRange("sigmesh0", true);
    world->clock->advance(2 * JarvoSmartSIGMeshManager::kLongestBackoff);
    world->settle();
    EXPECT_TRUE(manager->sigSearch()->isActive()) << "still the search for new devices";
    world->until([&] { return manager->isConnecting() || manager->isLogin(); }, 3.0);
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_FALSE(manager->isLogin()) << "no proxy sought while new devices are";
    EXPECT_EQ(manager->scanType(), 0u);
    logIn();
    EXPECT_TRUE(light->isMeshBleOnline());
}

namespace {

std::shared_ptr<JarvoSmartBleMeshModel> otherMeshRecord(const std::string& meshId, std::int64_t homeId)
{
    auto mesh = airMeshRecord();
    mesh->setMeshId(meshId);
    mesh->setHomeId(homeId);
    return mesh;
}

} // namespace

// The mesh worked on, written from outside: a record of the same network
// takes the old one's place and leaves the link; another mesh (another
// mesh id, or the same id in another home) ends the old one's link and
// nothing of the old mesh comes back; no mesh is set while an activation
// waits for its address.
TEST_F(SigMeshProxyChoiceAirTest, TheMeshWrittenFromOutsideKeepsOnlyItsOwnNetworksLink)
{
    world->addMesh({ provisioned(0) });
    startManager(1);
    logIn();
    auto proxy = manager->proxyNode();
    auto same = otherMeshRecord("sigmesh1", 7);
    EXPECT_TRUE(manager->setSigMesh(same));
    EXPECT_EQ(manager->sigMesh(), same);
    EXPECT_TRUE(manager->isLogin()) << "the same network: the link stays";
    EXPECT_EQ(manager->proxyNode(), proxy);

    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartBleMeshModel> mesh;
    };
    for (const Case& c : { Case { "another mesh id", otherMeshRecord("sigmesh2", 7) },
             Case { "the same id in another home", otherMeshRecord("sigmesh1", 8) }, Case { "no mesh", nullptr } }) {
        SCOPED_TRACE(c.name);
        manager->setSigMesh(airMeshRecord());
        logIn();
        proxy = manager->proxyNode();
        ASSERT_TRUE(proxy);
        EXPECT_TRUE(manager->setSigMesh(c.mesh));
        EXPECT_EQ(manager->sigMesh(), c.mesh);
        EXPECT_FALSE(manager->isLogin());
        EXPECT_FALSE(manager->proxyNode());
        EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("light0")->isMeshBleOnline());
        ASSERT_TRUE(world->until([&] { return !proxy->isConnected(); })) << "the old mesh's link ends";
        world->clock->advance(2 * JarvoSmartSIGMeshManager::kLongestBackoff);
        world->settle();
        EXPECT_FALSE(manager->isLogin() || manager->isConnecting()) << "the old mesh is not sought again";
    }

    // The source address asked for a scan: answered for the same network
    // the scan goes on, answered after another mesh was written it starts nothing.
    std::vector<JarvoSmartSIGMeshManager::SourceAddressAnswer> held;
    manager->setSourceAddressProvider(
        [&held](const JarvoSmartBleMeshModel&, JarvoSmartSIGMeshManager::SourceAddressAnswer answer) {
            held.push_back(std::move(answer));
        });
    for (bool sameNetwork : { true, false }) {
        SCOPED_TRACE(sameNetwork ? "same network while asking" : "another mesh while asking");
        manager->setSigMesh(nullptr);
        held.clear();
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_EQ(held.size(), 1u);
        EXPECT_TRUE(manager->setSigMesh(sameNetwork ? otherMeshRecord("sigmesh1", 7) : otherMeshRecord("sigmesh2", 7)));
        held[0](std::uint16_t(0x7ff0));
        bool in = world->until([&] { return manager->isLogin(); }, 5.0);
        EXPECT_EQ(in, sameNetwork);
    }

    // An activation waiting for its address keeps its mesh.
    manager->setSigMesh(nullptr);
    held.clear();
    JarvoSmartSIGMeshDiscoverDeviceInfo device;
    device.mac = "dc234d0000f1";
    manager->startActive({ device }, airMeshRecord());
    ASSERT_EQ(held.size(), 1u);
    auto mesh = manager->sigMesh();
    EXPECT_FALSE(manager->setSigMesh(otherMeshRecord("sigmesh2", 7)));
    EXPECT_FALSE(manager->setSigMesh(nullptr));
    EXPECT_EQ(manager->sigMesh(), mesh);
    manager->stopActiveDevice();
    EXPECT_TRUE(manager->setSigMesh(nullptr));
    manager->setSourceAddressProvider([](const JarvoSmartBleMeshModel&, auto answer) { answer(std::uint16_t(0x7ff0)); });
}

// A run given no devices ends at once, starts no activator, and the home's
// proxy is then chosen by a scan: without a link the first found is taken,
// and a link held before the run ends for a fresh choice.
TEST_F(SigMeshProxyChoiceAirTest, AnEmptyRunEndsAtOnceAndTheProxyIsChosenAfresh)
{
    world->addMesh({ provisioned(0) });
    startManager(1);
    for (bool linked : { false, true }) {
        SCOPED_TRACE(linked ? "a proxy linked before the run" : "no proxy before the run");
        auto before = manager->proxyNode();
        int ended = scanned->runsEnded;
        manager->startActive({}, airMeshRecord());
        ASSERT_TRUE(world->until([&] { return scanned->runsEnded == ended + 1; }));
        EXPECT_FALSE(manager->sigActivator()) << "no activator for no devices";
        ASSERT_TRUE(world->until([&] { return manager->isLogin() && manager->proxyNode() != before; }, 30.0))
            << "a proxy chosen by the scan after the run";
        EXPECT_EQ(manager->scanType(), 1u);
        world->settle();
        EXPECT_EQ(scanned->runsEnded, ended + 1) << "the end is told once";
    }
}

// Threads asking for the shared manager at one moment all get the one
// made, and so does the main queue afterwards.
TEST_F(SigMeshProxyChoiceAirTest, ThreadsAskingAtOnceGetTheOneSharedManager)
{
    for (int round = 0; round < 10; ++round) {
        JarvoSmartSIGMeshManager::resetShared();
        constexpr int kThreads = 4;
        std::vector<std::shared_ptr<JarvoSmartSIGMeshManager>> got(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                got[std::size_t(i)] = JarvoSmartSIGMeshManager::sharedInstance();
            });
        for (auto& t : threads)
            t.join();
        auto shared = JarvoSmartSIGMeshManager::sharedInstance();
        ASSERT_TRUE(shared);
        for (const auto& each : got)
            ASSERT_EQ(each, shared) << "round " << round;
    }
}

// The pairing engine on the simulated air, driven without the manager: a
// search that reports each node once, an activator whose delegate hands out
// node numbers and registers. Each node ends in one report and one
// activation event at its step, and the next node goes on; a gateway run
// writes the network without registering; a login run says only that it
// is in.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVMeshLogEventService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshActivator.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshSearch.h"
#include "tests/sdk/ble/BLEAirBystander.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/support/ClockWaits.h"

namespace {

class Finder : public JarvoSmartBleMeshSearchDelegate, public JVBLEAgentDelegate {
public:
    void didDiscoverDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override { found.push_back(node); }
    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>&) override { disconnects++; }
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> found;
    int disconnects { 0 };
};

class RunRecorder : public JarvoSmartBleMeshActivatorDelegate {
public:
    void activatorDidReceiveMessage(unsigned message) override { messages.push_back(message); }
    void activatorDidActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override { done.push_back(node); }
    void activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError& error) override
    {
        failed.push_back({ node, error });
        keyAtFailure = JVBLEMeshContext::sharedInstance()->sessionKey();
    }
    void activatorDidFinishList() override { finished++; }
    bool fetchNodeId(AddressCompletion completion) override
    {
        fetches++;
        completion(address, std::nullopt);
        return true;
    }
    bool registerSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const std::string& authKey,
        ErrorCompletion completion) override
    {
        registered.push_back(authKey);
        completion(std::nullopt);
        return true;
    }

    std::int64_t address { 7 };
    std::vector<unsigned> messages;
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> done;
    std::vector<std::pair<std::shared_ptr<JVBleMeshDeviceModel>, NSError>> failed;
    std::vector<std::string> registered;
    int finished { 0 };
    int fetches { 0 };
    // The link's key as the node failed, before its link went down.
    JVMeshBlock keyAtFailure {};
};

class BLEMeshPairingRun : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        world = std::make_unique<meshairtest::MeshAirWorld>();
        JVBLEMeshManager::sharedInstance()->reset();
        auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
        ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
        search = std::make_shared<JarvoSmartBleMeshSearch>();
        finder = std::make_shared<Finder>();
        search->setDelegate(finder);
        activator = std::make_shared<JarvoSmartBleMeshActivator>();
        recorder = std::make_shared<RunRecorder>();
        activator->setDelegate(recorder);
        activator->channel()->agent()->addDelegate(finder);
        JarvoSmartBleMeshActivatorModel model;
        model.meshNameForActivator = meshModel->code();
        model.meshPasswordForActivator = meshModel->password();
        activator->setActivatorModel(model);
        owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification, [this](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kMeshActivationEventId)
                logged.push_back(n.userInfo["attributes"]);
        });
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        activator->stop();
        activator->channel()->cancel();
        search->stopSearch();
        NSRunLoop::runUntilIdle();
        JVBLEMeshManager::sharedInstance()->reset();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    // The unpaired nodes on the air, once `count` of them are found.
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> findUnpaired(std::size_t count)
    {
        search->stopSearch();
        finder->found.clear();
        search->setMeshName("");
        search->startSearch();
        EXPECT_TRUE(bleairtest::until([&] { return finder->found.size() >= count; }));
        search->stopSearch();
        return finder->found;
    }

    // Runs the activator over `nodes` until it has said something of each.
    void run(unsigned type, const std::vector<std::shared_ptr<JVBleMeshDeviceModel>>& nodes)
    {
        std::size_t before = recorder->done.size() + recorder->failed.size();
        activator->setActivatorType(type);
        activator->startActiveWithDevList(nodes);
        EXPECT_TRUE(bleairtest::until([&] { return recorder->done.size() + recorder->failed.size() == before + nodes.size(); }));
        NSRunLoop::runUntilIdle();
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JarvoSmartBleMeshSearch> search;
    std::shared_ptr<Finder> finder;
    std::shared_ptr<JarvoSmartBleMeshActivator> activator;
    std::shared_ptr<RunRecorder> recorder;
    std::shared_ptr<int> owner;
    std::vector<Value> logged;
};

} // namespace

// What the search found is its own to remember: its time-out stops only the
// agent's scan, and a fresh scan of the agent, which hears the node anew,
// reports nothing until the search forgets what it found.
TEST_F(BLEMeshPairingRun, AFreshScanOfTheAgentReportsNoNodeTheSearchStillRemembers)
{
    world->addNodes({ meshairtest::node("lamp-t", 0xAA000031) });
    search->setMeshName("");
    search->setTimeout(3);
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return !finder->found.empty(); }));
    testsupport::advanceInSteps(*clock, 3.5, 0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(search->isSearching()) << "the time-out stopped the agent's scan";
    EXPECT_EQ(search->foundCount(), 1u) << "and kept what was found";

    search->startSearch();
    ASSERT_TRUE(bleairtest::Bystander().heardEachAtLeast(1, 3)) << "the node advertised during the fresh scan";
    EXPECT_EQ(finder->found.size(), 1u) << "remembered, so not reported again";

    search->cleanSearchDevice();
    search->agent()->stopDiscovering();
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return finder->found.size() == 2; })) << "forgotten, so reported again";
    EXPECT_EQ(finder->found[1]->mac, finder->found[0]->mac);
}

// A node that cannot be connected fails at the connection step; the next
// node of the list is paired all the same, with its four steps in order.
TEST_F(BLEMeshPairingRun, ANodeThatCannotBeConnectedFailsAtItsStepAndTheNextIsPaired)
{
    world->addNodes({ meshairtest::node("lamp-r", 0xAA000021) });
    search->setMeshName("");
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return !finder->found.empty(); }));
    auto lamp = finder->found[0];
    // Each node is heard once, until the search forgets it.
    world->addNodes({ meshairtest::node("lamp-s", 0xAA000022) });
    ASSERT_TRUE(bleairtest::until([&] { return finder->found.size() >= 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(finder->found.size(), 2u);
    search->stopSearch();
    finder->found.clear();
    search->setMeshName("");
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return finder->found.size() == 2; })) << "a new search hears them again";
    search->stopSearch();
    EXPECT_EQ(search->meshName(), "out_of_mesh") << "an unnamed search looks for unpaired nodes";

    auto gone = std::make_shared<JVBleMeshDeviceModel>();
    gone->name = "out_of_mesh";
    gone->mac = 0xAA0000FF;
    run(JarvoSmartBleMeshActivator::Pair, { gone, lamp });

    ASSERT_EQ(recorder->failed.size(), 1u);
    EXPECT_EQ(recorder->failed[0].first, gone);
    ASSERT_EQ(recorder->done.size(), 1u);
    EXPECT_EQ(recorder->done[0], lamp);
    EXPECT_EQ(recorder->messages, (std::vector<unsigned> { 0, 1, 2, 4 }));
    EXPECT_EQ(recorder->fetches, 1);
    EXPECT_EQ(recorder->registered, std::vector<std::string> { "key-lamp-r" });
    EXPECT_EQ(lamp->address, 7u) << "the node took the number it was given";
    EXPECT_TRUE(bleairtest::until([&] { return recorder->finished == 1; }));
    ASSERT_EQ(logged.size(), 2u) << "one event per node";
    EXPECT_EQ(logged[0]["result"], Value("failure"));
    EXPECT_EQ(logged[0]["step"], Value("ble_connect"));
    EXPECT_EQ(logged[1]["result"], Value("success"));
}

// A number outside 1-255 is refused before anything is written to the node;
// an auth key answer that says nothing is asked once more, then the node fails;
// a node whose login proof is not of its mesh is refused with the session
// key left as it was.
TEST_F(BLEMeshPairingRun, RefusalsEndTheNodeAtTheirStep)
{
    Value keyless = meshairtest::node("lamp-k", 0xAA000032);
    keyless.set("authKey", "");
    Value impostor = meshairtest::node("lamp-i", 0xAA000033);
    impostor.set("wrongProof", true);
    world->addNodes({ meshairtest::node("lamp-n", 0xAA000031), keyless, impostor });
    auto nodes = findUnpaired(3);
    auto byMac = [&](std::uint32_t mac) {
        for (const auto& n : nodes)
            if (n->mac == mac)
                return n;
        return std::shared_ptr<JVBleMeshDeviceModel>();
    };
    struct Case {
        const char* name;
        std::uint32_t mac;
        std::int64_t address;
        long code;
        const char* step;
    };
    const Case cases[] = {
        { "number 0", 0xAA000031, 0, 3094, "mesh_reset_node_id" },
        { "number 256", 0xAA000031, 256, 3094, "mesh_reset_node_id" },
        { "no auth key", 0xAA000032, 7, 3093, "mesh_auth_key_get" },
        { "a proof of another mesh", 0xAA000033, 7, 3092, "mesh_login" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = byMac(c.mac);
        ASSERT_TRUE(node);
        recorder->address = c.address;
        recorder->messages.clear();
        JVBLEMeshContext::sharedInstance()->setNewAddress(0);
        std::size_t failures = recorder->failed.size();
        logged.clear();
        int disconnects = finder->disconnects;
        JVMeshBlock before;
        before.fill(0x5A);
        JVBLEMeshContext::sharedInstance()->setSessionKey(before);
        run(JarvoSmartBleMeshActivator::Pair, { node });
        // The run let the node go; the next case connects it again once it is gone.
        EXPECT_TRUE(bleairtest::until([&] { return finder->disconnects > disconnects; }));
        ASSERT_EQ(recorder->failed.size(), failures + 1);
        EXPECT_EQ(recorder->failed.back().second.code(), c.code);
        EXPECT_EQ(recorder->failed.back().second.domain(), kBLEMeshActivatorErrorDomain);
        EXPECT_EQ(JVBLEMeshContext::sharedInstance()->newAddress(), 0u) << "no number was written";
        EXPECT_EQ(recorder->keyAtFailure == before, c.code == 3092)
            << "only a refused login keeps the session key";
        EXPECT_TRUE(recorder->registered.empty());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0]["step"], Value(c.step));
        EXPECT_TRUE(logged[0]["errorMsg"].stringValue().starts_with("errorCode: " + std::to_string(c.code)))
            << logged[0].toJSON();
    }
    EXPECT_TRUE(recorder->done.empty());
}

// A gateway is registered by its own road: its run ends at the network
// step. A login run to the mesh it then belongs to says only that it is in.
// An empty list ends a pairing run at once and a login run without a word.
TEST_F(BLEMeshPairingRun, AGatewayRunDoesNotRegisterAndALoginRunOnlySaysItIsIn)
{
    Value traced = meshairtest::node("gw-1", 0xAA000041);
    traced.set("traceNetwork", true);
    world->addNodes({ traced });
    auto gateway = findUnpaired(1).at(0);
    recorder->address = 9;
    run(JarvoSmartBleMeshActivator::PairGateway, { gateway });
    ASSERT_EQ(recorder->done.size(), 1u) << (recorder->failed.empty() ? "" : recorder->failed[0].second.message());
    EXPECT_EQ(recorder->messages, (std::vector<unsigned> { 0, 1, 2, 4 }));
    EXPECT_TRUE(recorder->registered.empty()) << "no registration for a gateway run";
    EXPECT_TRUE(bleairtest::until([&] { return recorder->finished == 1; }));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["result"], Value("success"));
    // The node was asked after its name and after its password, each before the next write.
    std::string steps;
    ASSERT_TRUE(bleairtest::until([&] {
        steps = world->nodeLine(0);
        return !steps.empty();
    }));
    EXPECT_EQ(steps, "meshnode network gw-1 04 r 05 r 06");

    // The node now answers to the mesh's name.
    finder->found.clear();
    search->setMeshName(meshModel->code());
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return !finder->found.empty(); }));
    search->stopSearch();
    recorder->messages.clear();
    activator->setActivatorType(JarvoSmartBleMeshActivator::Login);
    activator->startActiveWithDevList({ finder->found[0] });
    ASSERT_TRUE(bleairtest::until([&] { return !recorder->messages.empty(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->messages, std::vector<unsigned> { 0 });
    EXPECT_TRUE(activator->channel()->isConnected()) << "a login leaves its node connected";
    EXPECT_EQ(recorder->done.size(), 1u);
    EXPECT_TRUE(recorder->failed.empty());
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(logged.size(), 1u) << "a login logs no activation";

    activator->startActiveWithDevList({});
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->finished, 1) << "an empty login list says nothing";
    activator->setActivatorType(JarvoSmartBleMeshActivator::Pair);
    activator->startActiveWithDevList({});
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->finished, 2) << "an empty pairing list is finished at once";
    EXPECT_EQ(logged.size(), 1u);
}

// A step the node never answers ends at its time-out on the platform clock:
// the auth key is asked once more before it fails, the others are not.
TEST_F(BLEMeshPairingRun, UnansweredStepsEndAtTheirTimeOut)
{
    auto silentOn = [](const char* uuid, std::uint32_t mac, const char* opcode) {
        Value n = meshairtest::node(uuid, mac);
        n.set("silent", Value::array({ opcode }));
        return n;
    };
    world->addNodes({ silentOn("lamp-m", 0xAA000061, "cf"), silentOn("lamp-d", 0xAA000062, "e0"),
        silentOn("lamp-l", 0xAA000063, "0c"), silentOn("lamp-w", 0xAA000064, "06") });
    auto nodes = findUnpaired(4);
    struct Case {
        const char* name;
        std::uint32_t mac;
        long code;
        const char* step;
        double atLeast, below;
    };
    const Case cases[] = {
        { "no auth key answer", 0xAA000061, 4011, "mesh_auth_key_get", 10, 11 },
        { "no address answer", 0xAA000062, 4012, "mesh_reset_node_id", 5, 6 },
        { "no login answer", 0xAA000063, 4010, "mesh_login", 5, 6 },
        { "no network answer", 0xAA000064, 4013, "mesh_reset_network", 10, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<JVBleMeshDeviceModel> node;
        for (const auto& n : nodes)
            if (n->mac == c.mac)
                node = n;
        ASSERT_TRUE(node);
        std::size_t failures = recorder->failed.size();
        logged.clear();
        recorder->messages.clear();
        double began = clock->monotonicNow();
        activator->setActivatorType(JarvoSmartBleMeshActivator::Pair);
        activator->startActiveWithDevList({ node });
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return recorder->failed.size() > failures; }, 0.1));
        double took = clock->monotonicNow() - began;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
        EXPECT_EQ(recorder->failed.back().second.code(), c.code);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0]["step"], Value(c.step));
        EXPECT_TRUE(recorder->registered.empty());
    }
}

// The channel follows its own node only: another peripheral of the same
// radio going away leaves the login and its key; its own node going away
// ends both.
TEST_F(BLEMeshPairingRun, OnlyItsOwnNodesDisconnectionEndsTheChannelsLogin)
{
    Value member = meshairtest::node("lamp-j", 0xAA000071);
    member.set("node", 5);
    member.set("mesh", meshModel->code());
    member.set("password", meshModel->password());
    world->addNodes({ member, meshairtest::node("lamp-o", 0xAA000072) });
    auto other = findUnpaired(1).at(0);
    finder->found.clear();
    search->setMeshName(meshModel->code());
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return !finder->found.empty(); }));
    search->stopSearch();
    auto own = finder->found[0];
    activator->setActivatorType(JarvoSmartBleMeshActivator::Login);
    activator->startActiveWithDevList({ own });
    ASSERT_TRUE(bleairtest::until([&] { return !recorder->messages.empty(); }));
    ASSERT_EQ(recorder->messages, std::vector<unsigned> { 0 });
    ASSERT_TRUE(JVBLEMeshContext::sharedInstance()->hasSessionKey());

    auto agent = activator->channel()->agent();
    bool connected = false;
    agent->connectPeripheral(other->device, kBLEMeshPairUUID, kBLEMeshServiceUUID, 10,
        [&](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& e) { connected = !e; });
    ASSERT_TRUE(bleairtest::until([&] { return connected; }));
    int disconnects = finder->disconnects;
    agent->disconnectPeripheral(other->device);
    ASSERT_TRUE(bleairtest::until([&] { return finder->disconnects > disconnects; }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(activator->channel()->isConnected());
    EXPECT_TRUE(JVBLEMeshContext::sharedInstance()->hasSessionKey()) << "another node's going kept the key";
    EXPECT_TRUE(recorder->failed.empty());

    activator->channel()->cancel();
    EXPECT_TRUE(bleairtest::until([] { return !JVBLEMeshContext::sharedInstance()->hasSessionKey(); }))
        << "its own node's going wiped the key";
}

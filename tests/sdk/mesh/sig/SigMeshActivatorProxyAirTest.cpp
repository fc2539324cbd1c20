// An activation run lent the home's logged-in proxy: a node with a step of
// its own (the local group's kind) leaves the run's radio once configured,
// so when the cloud will not register it the run can tell it to forget the
// home's keys only through the proxy it was lent; the manager lends it its
// proxy only while logged in through it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

constexpr const char* kSpecialMac = "dc234d0003a1";

class ProxyRunHeard : public JarvoSmartSIGMeshSearchDelegate {
public:
    // A later advertisement of the same mac replaces the earlier one, so a test reads the newest
    // report.
    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override { byMac[info.mac] = info; }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byMac;
};

// The cloud of the run: one address, and no registration.
class RefusingOwner : public JarvoSmartSIGMeshActivatorOwner {
public:
    // The answers of this owner are given inside the call itself, so the run must cope with a
    // callback that fires before its request returns.
    void fetchNodeAddress(AddressAnswer answer) override { answer(std::uint16_t(0x0300)); }
    void fetchNodeAddresses(std::size_t, AddressesAnswer answer) override
    {
        answer(std::unexpected(NSError("cloud", 1, "no batches here")));
    }
    void registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo&, const std::string&, const std::string&,
        RegisterAnswer answer) override
    {
        // The refusal comes once the node already holds the home's keys; its message is the text
        // the test expects in failed.
        answer(std::unexpected(NSError("cloud", 2, "DEVICE_LIMIT")));
    }
    void activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo&, const std::string&) override { ++added; }
    void activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) override
    {
        failed[device.mac] = error.message();
    }
    void activatorDidFinish() override { ++finishes; }
    int added { 0 };
    int finishes { 0 };
    std::map<std::string, std::string> failed;
};

// Searches anew, so reports kept from before cannot count. False means the mac was not heard
// within the bound, which one of the two rounds expects.
bool advertisesUnprovisioned(MeshWorld& world, const std::string& mac)
{
    auto heard = std::make_shared<ProxyRunHeard>();
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(heard);
    search->setIsActive(true);
    search->startSearch();
    bool found = world.until([&] { return heard->byMac.count(mac) > 0; }, 10.0, 0.25);
    search->stopSearch();
    return found;
}

} // namespace

TEST(SigMeshActivatorProxyAirTest, ARefusedNodeThatLeftTheRunIsResetThroughTheLentProxy)
{
    // Both rounds build their own world, manager and kit state, so the node reset in the first
    // round has no effect on the second.
    for (bool lend : { true, false }) {
        SCOPED_TRACE(lend ? "lent the home's proxy" : "without a proxy");
        devicekit::resetKit();
        MeshWorld world;
        Value special = unprovisioned("sigspecial", 1);
        special.set("mac", kSpecialMac);
        // This type is what makes isSpecialNodeType true further down, and so puts the node on the
        // path that leaves the run's radio.
        special.set("type", "0050");
        world.addMesh({ provisioned(0), special }, "all");
        auto manager = freshAirManager();
        // The cached light carries node 0's device key, in hex.
        cacheAirLight("proxy", 0, hexEncode(devKeyOf(0)));
        manager->startScanWithScanType(1, airMeshRecord());
        // The login must stand before the run is made: proxyNode is what gets lent.
        ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));

        auto heard = std::make_shared<ProxyRunHeard>();
        auto search = JarvoSmartSIGMeshSearch::create();
        search->setDelegate(heard);
        search->setIsActive(true);
        search->startSearch();
        ASSERT_TRUE(world.until([&] { return heard->byMac.count(kSpecialMac) > 0; }));
        search->stopSearch();
        JarvoSmartSIGMeshDiscoverDeviceInfo device = heard->byMac[kSpecialMac];
        ASSERT_TRUE(JarvoSmartSIGMeshActivator::isSpecialNodeType(device.type));

        auto owner = std::make_shared<RefusingOwner>();
        auto run = JarvoSmartSIGMeshActivator::create(JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH),
            world.stateManager, meshMainQueueScheduler(), owner);
        if (lend)
            run->pushProxyedNodeToList(manager->proxyNode());
        ASSERT_TRUE(run->startActive({ device }));
        ASSERT_TRUE(world.until([&] { return owner->finishes > 0; }, 60.0, 0.05));
        // Time for a second finish to show up before the counts are read.
        world.settle();
        EXPECT_EQ(owner->finishes, 1);
        EXPECT_EQ(owner->added, 0);
        EXPECT_EQ(owner->failed[kSpecialMac], "DEVICE_LIMIT");
        EXPECT_TRUE(manager->isLogin()) << "the lent proxy is still the home's";
        // With the proxy lent, the node is reset and advertises again, so true is expected;
        // without it the node keeps its keys and stays unheard, so false is.
        EXPECT_EQ(advertisesUnprovisioned(world, kSpecialMac), lend)
            << "a refused node holding the home's keys forgets them only through a proxy";
        // The manager lets go of its proxy before the world of this round is destroyed at the
        // closing brace.
        manager->logoutAction();
        JarvoSmartSIGMeshManager::resetShared();
    }
    devicekit::resetKit();
}

// The manager lends the run its proxy only while it is logged in through it.
TEST(SigMeshActivatorProxyAirTest, TheManagerLendsItsProxyOnlyWhileLoggedIn)
{
    devicekit::resetKit();
    MeshWorld world;
    Value special = unprovisioned("sigspecial", 1);
    special.set("mac", kSpecialMac);
    world.addMesh({ provisioned(0), special }, "all");
    auto manager = freshAirManager();
    cacheAirLight("proxy", 0, hexEncode(devKeyOf(0)));

    auto heard = std::make_shared<ProxyRunHeard>();
    auto search = JarvoSmartSIGMeshSearch::create();
    // Its own keys: a manager an earlier test left shared took the state's
    // keys with it when freshAirManager signed it out.
    search->configSIGMesh(hexEncode(kNetKey), hexEncode(kAppKey), {});
    search->setDelegate(heard);
    search->setIsActive(true);
    search->startSearch();
    ASSERT_TRUE(world.until([&] { return heard->byMac.count(kSpecialMac) > 0; }));
    search->stopSearch();
    JarvoSmartSIGMeshDiscoverDeviceInfo device = heard->byMac[kSpecialMac];

    // The round without a login must come first, since the login made in the second would
    // otherwise still stand.
    for (bool loggedIn : { false, true }) {
        SCOPED_TRACE(loggedIn ? "logged in" : "no proxy");
        if (loggedIn) {
            manager->startScanWithScanType(1, airMeshRecord());
            ASSERT_TRUE(world.until([&] { return manager->isLogin(); }));
        }
        manager->startActive({ device }, airMeshRecord());
        // The activator need not exist as soon as startActive returns, so it is waited for before
        // its lent proxy is read.
        ASSERT_TRUE(world.until([&] { return manager->sigActivator() != nullptr; }));
        // The same node object is expected, not merely one with the same address.
        EXPECT_EQ(manager->sigActivator()->lentProxy(), loggedIn ? manager->proxyNode() : nullptr);
        manager->stopActiveDevice();
        // Stopping drops the activator within the call; no wait is allowed for it.
        EXPECT_FALSE(manager->sigActivator());
        world.settle();
    }
    manager->logoutAction();
    JarvoSmartSIGMeshManager::resetShared();
    devicekit::resetKit();
}

// The SIG mesh manager's firmware road on the air: the target node becomes
// the proxy (asked through the proxy of the moment to show its identity),
// the image goes over the secure service or the plain upload, the node
// restarts and comes back, and its firmware revision decides. Every pause
// is on the manual clock; each send ends in exactly one block.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/foundation/Hex.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

class LoginLog : public JarvoSmartSIGMeshManagerDelegate {
public:
    void notifySIGLoginSuccess() override { ++logins; }
    int logins { 0 };
};

struct OTAEnds {
    int successes { 0 };
    int failures { 0 };
    std::optional<NSError> error;
    int count() const { return successes + failures; }
};

Bytes image(std::size_t size)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = std::uint8_t(i * 29 + 3);
    return out;
}

class SigMeshManagerOTAAirTest : public ::testing::Test {
protected:
    void start(const std::vector<Value>& records)
    {
        devicekit::resetKit();
        world = std::make_unique<MeshWorld>();
        world->addMesh(records);
        manager = freshAirManager();
        logins = std::make_shared<LoginLog>();
        manager->setDelegate(logins);
        // The home's proxy light: a home without SIG nodes is given no proxy.
        cacheAirLight("proxy", 0, hexEncode(devKeyOf(0)));
        manager->startScanWithScanType(1, airMeshRecord());
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    }
    void TearDown() override
    {
        JarvoSmartSIGMeshManager::resetShared();
        manager.reset();
        world.reset();
        devicekit::resetKit();
    }
    // Sends the image and waits (moving the clock past the restart) for its one end.
    OTAEnds send(const Bytes& firmware, const std::string& version)
    {
        OTAEnds ends;
        manager->startSendOTAPack(firmware, version, [&] { ++ends.successes; }, [&](const NSError& e) {
            ++ends.failures;
            ends.error = e;
        });
        EXPECT_EQ(ends.count(), 0) << "the end comes later";
        EXPECT_TRUE(world->until([&] { return ends.count() > 0; }, 40.0, 0.1));
        world->settle(0.1);
        world->clock->advance(JarvoSmartSIGMeshManager::kRestartWait + JarvoSmartSIGMeshManager::kLoginWait);
        world->settle(0.1);
        EXPECT_EQ(ends.count(), 1);
        return ends;
    }

    std::unique_ptr<MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
    std::shared_ptr<LoginLog> logins;
};

Value firmwareNode(int i, const char* firmware)
{
    Value record = provisioned(i);
    record.set("light", true);
    record.set("productId", "sigl0001");
    record.set("firmware", firmware);
    record.set("firmwarePacketSize", 64);
    return record;
}

} // namespace

TEST_F(SigMeshManagerOTAAirTest, TheTargetBecomesTheProxyTakesTheImageAndComesBackWithTheNewVersion)
{
    struct Case {
        const char* name;
        const char* firmware;
        std::size_t size;
        const char* version;
        long code;
    };
    const Case cases[] = {
        { "secure", "secure", 1500, "1.3", 0 },
        { "plain", "plain", 700, "1.3", 0 },
        // The node installs 1.3; the controller asked for another.
        { "another version", "secure", 300, "1.4", JarvoSmartSIGMeshManager::VersionDiffers },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshtest::MeshLogCapture logs;
        start({ provisioned(0), firmwareNode(1, c.firmware) });
        cacheAirLight("target", 1, hexEncode(devKeyOf(1)));
        std::string target = hexEncode(addressBytes(1));
        ASSERT_TRUE(manager->prepareForOTAWithTargetNodeId(target));
        bool in = world->until([&] { return logins->logins > 0; }, 40.0, 0.1);
        if (!in)
            for (const auto& line : logs.lines())
                std::fprintf(stderr, "LOG %s\n", line.c_str());
        ASSERT_TRUE(in) << "logged in to the target";
        ASSERT_TRUE(manager->isLogin());
        EXPECT_EQ(manager->proxyNodeId(), target);

        OTAEnds ends = send(image(c.size), c.version);
        if (c.code == 0) {
            EXPECT_EQ(ends.successes, 1) << (ends.error ? ends.error->description() : "");
        } else {
            ASSERT_TRUE(ends.error);
            EXPECT_EQ(ends.error->code(), c.code);
        }
        EXPECT_TRUE(manager->otaTargetNodeId().empty()) << "the run ended, the target with it";
        EXPECT_TRUE(manager->isLogin()) << "back on the mesh after the restart";
        EXPECT_TRUE(logs.linesHolding(devKeyOf(1)).empty()) << "the target's device key reached a log line";
        TearDown();
    }
}

TEST_F(SigMeshManagerOTAAirTest, WhatCannotStartEndsAtOnce)
{
    start({ provisioned(0), firmwareNode(1, "secure") });
    cacheAirLight("keyless", 1, "");

    auto refused = manager->prepareForOTAWithTargetNodeId(hexEncode(addressBytes(1)));
    ASSERT_FALSE(refused) << "a target without a device key";
    EXPECT_EQ(refused.error().code(), JarvoSmartSIGMeshManager::NoDeviceKey);
    EXPECT_TRUE(manager->otaTargetNodeId().empty());

    OTAEnds unprepared = send(image(100), "1.3");
    ASSERT_TRUE(unprepared.error);
    EXPECT_EQ(unprepared.error->code(), JarvoSmartSIGMeshManager::NoTarget);

    // Prepared for a node that is not the logged-in proxy yet.
    manager->setOtaTargetNodeId("0200");
    OTAEnds elsewhere = send(image(100), "1.3");
    ASSERT_TRUE(elsewhere.error);
    EXPECT_EQ(elsewhere.error->code(), JarvoSmartSIGMeshManager::NotLoggedIn);
}

namespace {

class IdentityHeard : public ProvisionedMeshNodeResponseHandler {
public:
    void proxyNode_receivedNodeIdentifySetStatus(ProvisionedMeshNode&, const Bytes& address,
        const std::optional<NSError>& error) override
    {
        answers.push_back({ hexEncode(address), error });
        at = Clock::current().monotonicNow();
    }
    std::vector<std::pair<std::string, std::optional<NSError>>> answers;
    TimeInterval at { 0 };
};

}

// A node asked to show its identity answers from its own address; a request
// nobody answers ends once, after the configuration wait, with 712 and the
// address it went to, and leaves the proxy as it is.
TEST_F(SigMeshManagerOTAAirTest, AnIdentityRequestNobodyAnswersEndsWith712ForItsAddress)
{
    start({ provisioned(0) });
    auto proxy = manager->proxyNode();
    struct Case {
        const char* what;
        int node;
        std::optional<long> code;
    } cases[] = { { "the proxy's own node", 0, std::nullopt }, { "an address nobody holds", 5, 712 } };
    for (const Case& c : cases) {
        auto heard = std::make_shared<IdentityHeard>();
        proxy->setReponseHandler(heard);
        TimeInterval asked = Clock::current().monotonicNow();
        proxy->meshNodeIdentifySetWithDeviceKey(devKeyOf(c.node), addressBytes(c.node));
        ASSERT_TRUE(world->until([&] { return !heard->answers.empty(); }, 40.0, 0.1)) << c.what;
        world->settle(0.1);
        world->clock->advance(2 * MeshProxyConnection::kConfigTimeout);
        world->settle(0.1);
        ASSERT_EQ(heard->answers.size(), 1u) << c.what << ": one answer";
        EXPECT_EQ(heard->answers[0].first, hexEncode(addressBytes(c.node))) << c.what;
        ASSERT_EQ(heard->answers[0].second.has_value(), c.code.has_value())
            << c.what << (heard->answers[0].second ? ": " + heard->answers[0].second->description() : "");
        if (c.code) {
            EXPECT_EQ(heard->answers[0].second->code(), *c.code) << c.what;
            EXPECT_EQ(heard->answers[0].second->domain(), ProvisionedMeshNode::kErrorDomain) << c.what;
            EXPECT_GE(heard->at - asked, MeshProxyConnection::kConfigTimeout) << c.what << ": after the wait";
        }
    }
    EXPECT_TRUE(manager->isLogin());
    EXPECT_EQ(manager->proxyNode(), proxy) << "the proxy stays";
    EXPECT_EQ(logins->logins, 0);
}

TEST(SigMeshManagerOTAFrames, EndFrameAndVersionText)
{
    EXPECT_EQ(hexEncode(JarvoSmartSIGMeshManager::otaEndFrame(0x0123)), "02ff2301dcfe");
    EXPECT_EQ(hexEncode(JarvoSmartSIGMeshManager::otaEndFrame(0)), "02ff0000ffff");
    struct Case {
        const char* revision;
        std::optional<std::string> text;
    } cases[] = {
        { "FW12-sim", "1.2" },
        { "ab12c", "1.2" },
        { "FW12", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoSmartSIGMeshManager::firmwareVersionText(bytesFromString(c.revision)), c.text) << c.revision;
    EXPECT_NE(JarvoSmartSIGMeshManager::firmwareVersionText(bytesFromString("FW12-sim")), "1.20");
}

// A mesh group through two simulated SIG mesh gateways: mosquitto on
// loopback with TLS, one gateway also linked on the LAN. Each node joins
// through its own gateway, a publish reaches every member by its gateway's
// road and answers once, and the kit's transport is held to the services
// it stands on.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <map>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVSocketService.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/devicesim/DeviceSimSigMeshGateway.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"

namespace {

constexpr std::int64_t kHome = 52;
// The group goes by two numbers here. 7001 is the id it is cached under, while its mesh address is
// 32769, which the gateways see as the hex text "8001". The tests look for the second on the wire,
// so the two must not be swapped.
constexpr std::int64_t kGroup = 7001;
// One key serves both sides: SetUp writes it into the app's cached record of each gateway and
// startGateway puts it into the simulator's profile. Changing it in one place alone would leave
// the two ends of a LAN link with different keys.
constexpr const char* kGatewayKey = "4f1c8a2e9b7d6035";

// Gets a port by letting the kernel choose one for a throwaway socket, then closes that socket so
// that the LAN service can bind the number itself.
std::uint16_t freeUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The zeroed structure leaves sin_port at 0, which is what asks the kernel for an unused port
    // at bind.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The chosen port can be read back only after the bind. getsockname takes the buffer size in
    // length and writes the real size there, so it needs a variable.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port stands in network byte order in the structure and has to be turned before it is
    // used as a number.
    return ntohs(address.sin_port);
}

// Keeps the gateways' result codes as JSON text. Both respondsTo methods return true to declare
// that this delegate takes both callbacks.
class RecordingGroupDelegate : public JarvoSmartBleMeshGroupDelegate {
public:
    bool respondsTo_meshGroup_addResponseCode() const override { return true; }
    bool respondsTo_meshGroup_removeResponseCode() const override { return true; }
    void meshGroup_addResponseCode(JarvoSmartBleMeshGroup&, const Value& rets) override { added.insert(rets.toJSON()); }
    void meshGroup_removeResponseCode(JarvoSmartBleMeshGroup&, const Value& rets) override
    {
        removed.insert(rets.toJSON());
    }
    // A multiset, because the two gateways may answer in either order and two equal answers must
    // still count as two.
    std::multiset<std::string> added, removed;
};

// One answer of an asynchronous call, counted.
struct Answers {
    int successes { 0 };
    int failures { 0 };
    // Holds the latest failure and stays empty as long as none has come.
    std::optional<NSError> error;
    // The returned block writes through this, so the Answers object has to outlive the call it was
    // handed to. The same holds for bad().
    std::function<void()> ok()
    {
        return [this] { ++successes; };
    }
    std::function<void(const NSError&)> bad()
    {
        return [this](const NSError& e) {
            ++failures;
            error = e;
        };
    }
    // Zero means still waiting and one is the wanted end. Two would show a call that answered
    // twice, which a plain flag would hide.
    int count() const { return successes + failures; }
};

// The shared scene: gateway A carries nodes 0100 and 0110, gateway B carries 0108 and 0118. The
// first three nodes are the group's members. Node-4 (0118) sits on gateway B's mesh without
// belonging to the group, so it shows whether a group publish touches a node it should not.
class MeshGroupGateways : public ::testing::Test {
protected:
    // The order matters. The broker runs before the app or a gateway connects, the records are in
    // the cache before the gateways start, and the LAN login comes last, when its channel and
    // ports are known.
    void SetUp() override
    {
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);

        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", kHome }, { "name", "Home" } })) });
        // Type 11 marks a SIG mesh gateway and 12 a SIG mesh node. Gateways have no parent and no
        // node id, while a node's parent id is what later decides the gateway its messages go to.
        gwA = record("gw-a", 11, "", "", kGatewayKey);
        gwB = record("gw-b", 11, "", "", kGatewayKey);
        n1 = record("node-1", 12, "gw-a", "0100");
        n2 = record("node-2", 12, "gw-b", "0108");
        n3 = record("node-3", 12, "gw-a", "0110");
        // Cached under gateway B but left out of the relation list below. No pointer is kept, so
        // the tests fetch it from the cache by its id.
        record("node-4", 12, "gw-b", "0118");
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", kGroup }, { "name", "Lights" } }));
        group->setGroupId(std::to_string(kGroup));
        group->setType(3);
        // The local id is decimal text: 32769 is 0x8001, hence the "8001" that the tests ask the
        // gateways about.
        group->setLocalId("32769");
        group->setPcc("1101");
        group->setMeshId("sigmesh1001");
        cache->addGroupModel(group, kHome);
        cache->updateDeviceGroupRelationWithDeviceList({ "node-1", "node-2", "node-3" }, kGroup, false);
        // Drained before the app connects, so that the records and the group relation are settled
        // when the first message arrives.
        cache->drain();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_meshgroup", "gw-b"));

        // Every node starts switched off. A later true for point "1" can therefore come only from
        // a command that reached the node.
        gatewayA = startGateway("gw-a", { { "0100", Value::dict({ { "1", false } }) },
                                            { "0110", Value::dict({ { "1", false } }) } });
        gatewayB = startGateway("gw-b", { { "0108", Value::dict({ { "1", false } }) },
                                            { "0118", Value::dict({ { "1", false } }) } });

        lan->setChannel(lanChannel);
        // A port of the test's own keeps the LAN service off the usual broadcast ports, where real
        // devices or another process could be heard.
        udpPort = freeUdpPort();
        lan->setUdpPorts({ udpPort });
        // Gateway A's simulator listens on its own TCP port, which the channel must know before it
        // links. A test that restarts gateway A has to set this again.
        lanChannel->setGatewayPort(gatewayA->lan().tcpPort());
        lan->loginAction();
    }

    // The LAN service, the cache and the user are shared by the whole process, so whatever SetUp
    // changed in them is put back here. Otherwise the next test would start with this one's ports,
    // channel or session.
    void TearDown() override
    {
        // Logged out first, while the test's channel and port are still set, and only then given
        // its usual ports and no channel.
        lan->logoutAction();
        lan->setUdpPorts({ JVSocketService::kBroadcastPort, JVSocketService::kEncryptedBroadcastPort });
        lan->setChannel(nullptr);
        gatewayA.reset();
        gatewayB.reset();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }

    // Builds a device and caches it once its type, parent and node id are filled in. The tests
    // read later reports through the returned pointer, as in n1->dps()["1"]. The default key
    // serves the nodes, and gateways pass their own.
    std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId, std::uint64_t type,
        const std::string& parent, const std::string& nodeId, const std::string& key = "0123456789abcdef")
    {
        auto d = JarvoSmartDeviceModel::fromJSON(devicekit::deviceJSON(devId, 2.2, key));
        d->setDeviceType(type);
        d->setParentId(parent);
        d->setNodeId(nodeId);
        cache->addDeviceModel(d, kHome);
        return d;
    }

    // Starts a simulated gateway and waits until it is ready, so that a caller can send to it at
    // once. The lpv argument picks the LAN protocol version: "3.3" by default, and "3.4" for the
    // test whose link has to be negotiated.
    std::unique_ptr<DeviceSimSigMeshGateway> startGateway(const std::string& gwId,
        std::vector<DeviceSimSigMeshGateway::Node> nodes, const std::string& lpv = "3.3")
    {
        DeviceSimProfile profile;
        profile.gwId = gwId;
        profile.localKey = kGatewayKey;
        profile.lpv = lpv;
        profile.pv = 2.2;
        auto options = deviceSimOptions(broker);
        auto gateway = std::make_unique<DeviceSimSigMeshGateway>(profile, options, std::move(nodes));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(gateway->start());
        EXPECT_TRUE(eventually([&] { return gateway->isReady(); }));
        return gateway;
    }

    // Gateway A announces itself and the LAN service links it.
    void linkGatewayA(bool keyed = false)
    {
        // The broadcast goes to the port the LAN service was given in SetUp. The service then
        // opens the TCP connection itself.
        ASSERT_TRUE(gatewayA->lan().broadcast("127.0.0.1", udpPort));
        // Waits for both ends: the app must count the link and the gateway must hold an open
        // connection. With keyed set, a finished negotiation is needed as well, since the
        // connection is open before its session is agreed.
        ASSERT_TRUE(eventually([&] {
            return lan->hasTcp("gw-a") && gatewayA->lan().openConnectionCount() > 0
                && (!keyed || gatewayA->lan().negotiatedCount() > 0);
        }));
    }

    // Counts what reached this gateway over MQTT since it was started, so the numbers add up over
    // a test. The tests ask for protocol 202 (membership), 5 (publish) and 31 (status query).
    static std::size_t commandsOf(DeviceSimSigMeshGateway& gateway, std::int64_t protocol)
    {
        std::size_t n = 0;
        for (const auto& c : gateway.mqtt().commands())
            n += c.protocol == protocol;
        return n;
    }

    // Gives the bodies of the LAN requests of one type in the order they are listed. An empty
    // result is the proof that a gateway was not reached by that road.
    static std::vector<Value> lanRequestsOf(DeviceSimSigMeshGateway& gateway, std::int32_t type)
    {
        std::vector<Value> out;
        for (const auto& r : gateway.lan().requests())
            if (r.type == type)
                out.push_back(r.body);
        return out;
    }

    // The gateways' 203 answers, as the app hands them to its groups.
    void deliverGatewayAnswers(devicekit::NotificationRecorder& seen, std::size_t expected,
        JarvoSmartBleMeshGroup& group)
    {
        // Waiting for "at least" lets the test go on as soon as enough answers are in. The exact
        // count is checked after the run loop is idle, which gives a surplus answer time to show
        // up.
        ASSERT_TRUE(eventually([&] { return seen.count(kNotificationZigbeeLocalGroup) >= expected; }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(seen.count(kNotificationZigbeeLocalGroup), expected);
        // The test plays the app's part here and passes each payload to the group, whose delegate
        // then records the codes.
        for (const auto& e : seen.events)
            if (e.name == kNotificationZigbeeLocalGroup)
                group.sigMeshGroupUpdate(e.payload);
        // Emptied so that the next round counts from zero: the join expects two answers and the
        // later removal one.
        seen.events.clear();
    }

    // Declared first and so destroyed last: the channel and the gateways are gone before the
    // broker they connect to.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JVSocketService> lan = JVSocketService::sharedInstance();
    std::shared_ptr<JarvoSmartSocketChannel> lanChannel = JarvoSmartSocketChannel::create();
    std::uint16_t udpPort { 0 };
    std::shared_ptr<JarvoSmartDeviceModel> gwA, gwB, n1, n2, n3;
    std::unique_ptr<DeviceSimSigMeshGateway> gatewayA, gatewayB;
};

} // namespace

// Follows a group through join, publish and removal with gateway A linked on the LAN and gateway B
// reachable by MQTT alone.
TEST_F(MeshGroupGateways, MembersJoinThroughTheirOwnGatewayAndAPublishAnswersOnce)
{
    linkGatewayA();
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, std::make_shared<JVMeshGroupKitTransport>());
    auto delegate = std::make_shared<RecordingGroupDelegate>();
    group->setDelegate(delegate);
    // Set up before the join, since an answer that came before the recorder existed would be lost.
    devicekit::NotificationRecorder seen({ kNotificationZigbeeLocalGroup });

    Answers joined;
    group->addSubDeviceWithSubList({ n1, n2, n3 }, joined.ok(), joined.bad());
    ASSERT_TRUE(eventually([&] { return joined.count() > 0; }));
    EXPECT_EQ(joined.successes, 1);
    // Three nodes but two answers, because each gateway answers once for all of its nodes.
    deliverGatewayAnswers(seen, 2, *group);
    // "[0,0]" is gateway A's answer with one code for each of its two nodes, and "[0]" is gateway
    // B's for its single one.
    EXPECT_EQ(delegate->added, (std::multiset<std::string> { "[0,0]", "[0]" }));
    EXPECT_EQ(gatewayA->subscribers("8001"), (std::vector<std::string> { "0100", "0110" }));
    EXPECT_EQ(gatewayB->subscribers("8001"), (std::vector<std::string> { "0108" }));

    // Created after the join has settled, so that it collects the reports of the publish alone.
    devicekit::NotificationRecorder updates({ kNotificationDeviceDpsUpdate });
    Answers published;
    group->publishDps(Value::dict({ { "1", true } }), published.ok(), published.bad());
    ASSERT_TRUE(eventually([&] { return published.count() > 0; }));
    // Every member's report is in: nothing of the publish is still on its way.
    ASSERT_TRUE(eventually([&] {
        return n1->dps()["1"] == Value(true) && n2->dps()["1"] == Value(true) && n3->dps()["1"] == Value(true);
    }));
    // A second answer or a doubled report would still be waiting in the queue. Running it dry
    // first is what makes the exact counts below mean something.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.successes, 1);
    EXPECT_EQ(published.failures, 0);
    // Each member reported once, by its own gateway's road.
    std::map<std::string, int> updatedDevices;
    // Counted by device and not in total: a node reached by two roads would show 2 here, even if
    // another had stayed silent.
    for (const auto& e : updates.events)
        ++updatedDevices[e.payload["devId"].stringValue()];
    EXPECT_EQ(updatedDevices, (std::map<std::string, int> { { "node-1", 1 }, { "node-2", 1 }, { "node-3", 1 } }));

    // Gateway A by the LAN only, gateway B by MQTT only; each put one
    // publish on its own mesh.
    auto lanA = lanRequestsOf(*gatewayA, 13);
    // Fatal on purpose, as the next lines read element 0.
    ASSERT_EQ(lanA.size(), 1u);
    EXPECT_EQ(lanA[0]["mbid"].stringValue(), "8001");
    // A ctype of 2 goes with a group address in "mbid". A single node is addressed with "cid" and
    // ctype 0, as the kit transport's test does.
    EXPECT_EQ(lanA[0]["ctype"].intValue(), 2);
    EXPECT_EQ(lanA[0]["dps"], Value::dict({ { "1", true } }));
    EXPECT_EQ(commandsOf(*gatewayA, 5), 0u);
    EXPECT_EQ(commandsOf(*gatewayB, 5), 1u);
    EXPECT_TRUE(lanRequestsOf(*gatewayB, 13).empty());
    // One publish is enough for gateway A's two members, because both nodes are subscribed to the
    // same address.
    EXPECT_EQ(gatewayA->groupPublishCount(), 1u);
    EXPECT_EQ(gatewayB->groupPublishCount(), 1u);
    EXPECT_EQ(gatewayB->nodeDps("0118"), Value::dict({ { "1", false } })) << "not subscribed to 8001";
    EXPECT_EQ(cache->getDeviceInfoWithDevId("node-4")->dps()["1"], Value(false));
    // The nodes themselves switched on the gateways' air and their reports came from there.
    EXPECT_EQ(gatewayA->nodeSwitch("0100"), true);
    EXPECT_EQ(gatewayA->nodeSwitch("0110"), true);
    EXPECT_EQ(gatewayB->nodeSwitch("0108"), true);
    EXPECT_EQ(gatewayB->nodeSwitch("0118"), false);

    // Node 0108 leaves: only its gateway hears of it.
    Answers left;
    group->removeSubDeviceWithSubList({ n2 }, left.ok(), left.bad());
    ASSERT_TRUE(eventually([&] { return left.count() > 0; }));
    EXPECT_EQ(left.successes, 1);
    deliverGatewayAnswers(seen, 1, *group);
    EXPECT_EQ(delegate->removed, (std::multiset<std::string> { "[0]" }));
    EXPECT_TRUE(gatewayB->subscribers("8001").empty());
    EXPECT_EQ(gatewayA->subscribers("8001"), (std::vector<std::string> { "0100", "0110" }));
    // Membership goes by MQTT even to the gateway linked on the LAN. The count covers the whole
    // test: gateway A got the join, and gateway B the join and the removal.
    EXPECT_EQ(commandsOf(*gatewayA, 202), 1u);
    EXPECT_EQ(commandsOf(*gatewayB, 202), 2u);
}

// The same group over a 3.4 link, where the LAN request wraps the publish instead of carrying its
// fields at the top.
TEST_F(MeshGroupGateways, AKeyedLanLinkCarriesTheGroupPublishInItsEnvelope)
{
    // One client of that id on the broker at a time.
    gatewayA.reset();
    gatewayA = startGateway("gw-a", { { "0100", Value::dict({ { "1", false } }) },
                                        { "0110", Value::dict({ { "1", false } }) } }, "3.4");
    // The new simulator has its own TCP port, and the channel still holds that of the one just
    // destroyed.
    lanChannel->setGatewayPort(gatewayA->lan().tcpPort());
    linkGatewayA(true);
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, std::make_shared<JVMeshGroupKitTransport>());
    Answers joined;
    group->addSubDeviceWithSubList({ n1, n2, n3 }, joined.ok(), joined.bad());
    ASSERT_TRUE(eventually([&] { return joined.count() > 0; }));
    // The join's answer is not taken as proof that the gateways have entered the nodes. A publish
    // sent before they are subscribed would miss them, so the subscriptions are awaited first.
    ASSERT_TRUE(eventually([&] { return gatewayA->subscribers("8001").size() == 2 && gatewayB->subscribers("8001").size() == 1; }));

    Answers published;
    group->publishDps(Value::dict({ { "1", true } }), published.ok(), published.bad());
    // The answer can come after the members' reports: the publishes
    // are acknowledged on their own way back.
    ASSERT_TRUE(eventually([&] { return published.count() > 0; }));
    ASSERT_TRUE(eventually([&] {
        return n1->dps()["1"] == Value(true) && n2->dps()["1"] == Value(true) && n3->dps()["1"] == Value(true);
    }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.successes, 1);
    EXPECT_EQ(published.failures, 0);
    auto lanA = lanRequestsOf(*gatewayA, 13);
    ASSERT_EQ(lanA.size(), 1u);
    // The fields lie one level deeper than on the 3.3 link: "protocol" is 5 at the top and "mbid"
    // is found under "data". The LAN request type is 13 in both cases.
    EXPECT_EQ(lanA[0]["protocol"].intValue(), 5);
    EXPECT_EQ(lanA[0]["data"]["mbid"].stringValue(), "8001");
    EXPECT_EQ(commandsOf(*gatewayA, 5), 0u);
    // A publish the gateway could not accept would be counted here.
    EXPECT_EQ(gatewayA->lan().refusedCommandCount(), 0u);
}

// linkGatewayA is left out on purpose, so gateway A has no LAN link and must get its publish by
// MQTT as gateway B does.
TEST_F(MeshGroupGateways, WithoutTheLanEveryGatewayIsReachedOverMqtt)
{
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, std::make_shared<JVMeshGroupKitTransport>());
    Answers joined;
    group->addSubDeviceWithSubList({ n1, n2, n3 }, joined.ok(), joined.bad());
    ASSERT_TRUE(eventually([&] { return joined.count() > 0; }));
    ASSERT_TRUE(eventually([&] { return gatewayA->subscribers("8001").size() == 2 && gatewayB->subscribers("8001").size() == 1; }));

    Answers published;
    group->publishDps(Value::dict({ { "1", true } }), published.ok(), published.bad());
    // The answer can come after the members' reports: the publishes
    // are acknowledged on their own way back.
    ASSERT_TRUE(eventually([&] { return published.count() > 0; }));
    ASSERT_TRUE(eventually([&] {
        return n1->dps()["1"] == Value(true) && n2->dps()["1"] == Value(true) && n3->dps()["1"] == Value(true);
    }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.successes, 1);
    EXPECT_EQ(published.failures, 0);
    EXPECT_EQ(commandsOf(*gatewayA, 5), 1u);
    EXPECT_EQ(commandsOf(*gatewayB, 5), 1u);
    EXPECT_TRUE(lanRequestsOf(*gatewayA, 13).empty());
}

// The kit's transport on the real services: what it says of the roads and
// that each call ends in one block.
TEST_F(MeshGroupGateways, TheKitTransportSpeaksForTheRealServices)
{
    JVMeshGroupKitTransport transport;
    EXPECT_TRUE(transport.mqttConnected());
    // Asked before and after linking to show that the answer follows the live state of the link
    // and not the mere presence of the gateway in the cache.
    EXPECT_FALSE(transport.lanHasGateway("gw-a"));
    linkGatewayA();
    EXPECT_TRUE(transport.lanHasGateway("gw-a"));
    EXPECT_FALSE(transport.lanHasGateway("gw-b"));

    // Both bodies name a single node by "cid". Node 0118 is in no group, yet it can be commanded
    // this way.
    Value body = Value::dict({ { "cid", "0100" }, { "ctype", 0 }, { "dps", Value::dict({ { "1", true } }) } });
    Value bodyB = Value::dict({ { "cid", "0118" }, { "ctype", 0 }, { "dps", Value::dict({ { "1", true } }) } });
    struct Case {
        const char* name;
        std::function<void(Answers&)> call;
        bool succeeds;
        // Evidence apart from the answer that the command took effect at the node. The failing
        // cases have nothing to wait for and return true.
        std::function<bool()> arrived;
    };
    const Case cases[] = {
        { "LAN request to a linked gateway",
            [&](Answers& a) { transport.lanRequest("gw-a", 13, body, a.ok(), a.bad()); }, true,
            [&] { return gatewayA->nodeDps("0100")["1"] == Value(true); } },
        { "MQTT to a gateway",
            [&](Answers& a) { transport.publishMQTT(bodyB, "gw-b", 5, a.ok(), a.bad()); },
            true, [&] { return gatewayB->nodeDps("0118")["1"] == Value(true); } },
        { "LAN request to a gateway without a link",
            [&](Answers& a) { transport.lanRequest("gw-b", 13, body, a.ok(), a.bad()); }, false, [] { return true; } },
        { "the local SIG mesh publish without a proxy logged in",
            [&](Answers& a) {
                transport.localPublish("8001", "1101", gwA->schemaArray(), Value::dict({ { "1", true } }), a.ok(),
                    a.bad());
            },
            false, [] { return true; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        c.call(answers);
        EXPECT_EQ(answers.count(), 0) << "answers come later, on the main queue";
        // The answer and the node's change may come in either order, so both are awaited. The idle
        // run after it also flushes late blocks while answers, which lives for one round, still
        // exists.
        ASSERT_TRUE(eventually([&] { return answers.count() > 0 && c.arrived(); }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.successes, c.succeeds ? 1 : 0);
    }

    // Closed last, because the MQTT case above needs the connection.
    channel->close();
    ASSERT_TRUE(eventually([&] { return !channel->isConnected(); }));
    EXPECT_FALSE(transport.mqttConnected());
}

// Status queries of nodes whose gateway is online go to that gateway
// (protocol 31); the node answers on the gateway's air and its report
// updates the cache. Without a proxy, a DP query goes the same way.
TEST_F(MeshGroupGateways, StatusQueriesThroughTheGatewayBringTheNodesOwnState)
{
    std::vector<JarvoSmartSchemaModel> schema = JarvoSmartSchemaModel::arrayFromValue(Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }) } }),
        Value::dict({ { "id", 9 }, { "code", "countdown" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 86400 } }) } }),
    }));
    ASSERT_EQ(schema.size(), 3u);
    // The schema gives its ids as numbers, but the model holds them as text, which is also how dps
    // are keyed.
    ASSERT_EQ(schema[1].dpId, "2");
    auto n4 = cache->getDeviceInfoWithDevId("node-4");
    for (const auto& node : { n2, n4 }) {
        node->setPcc("1101");
        node->setSchemaArray(schema);
    }
    // A precondition: the query goes by way of the gateway when the node counts as online in the
    // cloud.
    ASSERT_TRUE(n2->isCloudOnline());
    // The nodes switch on their own air (a wall switch), unknown to the app.
    for (const char* node : { "0108", "0118" })
        ASSERT_EQ(gatewayB->command(Value::dict({ { "cid", node }, { "dps", Value::dict({ { "1", true } }) } })).size(), 1u);
    // The cache must still hold the old value, or the true awaited below would prove nothing about
    // the query.
    ASSERT_EQ(n2->dps()["1"], Value(false));

    auto manager = JarvoSmartSIGMeshManager::create();
    manager->getDeviceStatus(*n2);
    // The first query makes exactly one message, so the loop below can find just one body.
    ASSERT_TRUE(eventually([&] { return commandsOf(*gatewayB, 31) == 1; }));
    Value asked;
    for (const auto& c : gatewayB->mqtt().commands())
        if (c.protocol == 31)
            asked = c.body;
    // The light's standard points only, as numbers; "9" is no light model's.
    EXPECT_EQ(asked, Value::dict({ { "cid", Value::array({ "0108" }) }, { "dpId", Value::array({ 1, 2 }) } }));
    ASSERT_TRUE(eventually([&] { return cache->getDeviceInfoWithDevId("node-2")->dps()["1"] == Value(true); }));

    // Not logged in to a proxy: a DP query goes to the node's gateway too.
    manager->queryDps(*n4, { "1", "x" });
    // The "x" in the request is no number, and it does not keep the query for point "1" from being
    // sent and answered.
    ASSERT_TRUE(eventually([&] { return cache->getDeviceInfoWithDevId("node-4")->dps()["1"] == Value(true); }));
    EXPECT_EQ(commandsOf(*gatewayB, 31), 2u);
    EXPECT_EQ(commandsOf(*gatewayA, 31), 0u);
}

// The light's points beyond the switch cross the gateways too: a group
// dimmed through gateway A on the LAN and gateway B over MQTT reaches each
// node's light server on its gateway's air, the nodes' reports bring the
// brightness they answered, and a status query reads it back.
TEST_F(MeshGroupGateways, ADimmedGroupReachesTheLightServersOnBothRoads)
{
    // Kept as a plain value because two sides need it: the app's models parse it here, and the
    // simulated nodes are given the same schema when they are restarted.
    Value schemaValue = Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }) } }),
    });
    auto schema = JarvoSmartSchemaModel::arrayFromValue(schemaValue);
    for (const auto& node : { n1, n2, n3 }) {
        node->setPcc("1101");
        node->setSchemaArray(schema);
    }
    // Starts at full brightness, so a node that the group publish does not reach is told apart by
    // its unchanged lightness.
    Value start = Value::dict({ { "1", false }, { "2", 1000 } });
    // One client of each id on the broker at a time.
    gatewayA.reset();
    gatewayB.reset();
    gatewayA = startGateway("gw-a", { { "0100", start, schemaValue }, { "0110", start, schemaValue } });
    gatewayB = startGateway("gw-b", { { "0108", start, schemaValue }, { "0118", start, schemaValue } });
    lanChannel->setGatewayPort(gatewayA->lan().tcpPort());
    linkGatewayA();

    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, std::make_shared<JVMeshGroupKitTransport>());
    Answers joined;
    group->addSubDeviceWithSubList({ n1, n2, n3 }, joined.ok(), joined.bad());
    ASSERT_TRUE(eventually([&] { return joined.count() > 0; }));
    ASSERT_TRUE(eventually([&] { return gatewayA->subscribers("8001").size() == 2 && gatewayB->subscribers("8001").size() == 1; }));

    Answers published;
    group->publishDps(Value::dict({ { "1", true }, { "2", 250 } }), published.ok(), published.bad());
    // The answer can come after the members' reports: the publishes
    // are acknowledged on their own way back.
    ASSERT_TRUE(eventually([&] { return published.count() > 0; }));
    ASSERT_TRUE(eventually([&] {
        return n1->dps()["2"] == Value(250) && n2->dps()["2"] == Value(250) && n3->dps()["2"] == Value(250);
    }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(published.successes, 1);
    EXPECT_EQ(published.failures, 0);
    EXPECT_EQ(lanRequestsOf(*gatewayA, 13).size(), 1u);
    EXPECT_EQ(commandsOf(*gatewayB, 5), 1u);
    // ceil(250 / 1000 × 65535) on each member's own light server; 0118 is no member.
    struct Light {
        DeviceSimSigMeshGateway* gateway;
        const char* node;
        std::uint16_t lightness;
    };
    // Worked through: 250 / 1000 × 65535 is 16383.75, rounded up to 16384. Node 0118 was not
    // addressed and keeps its start value of 1000, which is 65535.
    for (const Light& l : { Light { gatewayA.get(), "0100", 16384 }, Light { gatewayA.get(), "0110", 16384 },
             Light { gatewayB.get(), "0108", 16384 }, Light { gatewayB.get(), "0118", 65535 } }) {
        SCOPED_TRACE(l.node);
        EXPECT_EQ(l.gateway->nodeLightness(l.node), std::optional<std::uint16_t>(l.lightness));
    }
    // No report from 0118 came in, so the cached record of node-4 still has no brightness at all.
    EXPECT_EQ(cache->getDeviceInfoWithDevId("node-4")->dps()["2"], Value());

    // Dimmed at the wall, unknown to the app: the query reads the light server.
    ASSERT_EQ(gatewayB->command(Value::dict({ { "cid", "0108" }, { "dps", Value::dict({ { "2", 700 } }) } })).size(), 1u);
    // Still the group's value, so the 700 awaited below has to come from the query.
    ASSERT_EQ(n2->dps()["2"], Value(250));
    auto manager = JarvoSmartSIGMeshManager::create();
    manager->getDeviceStatus(*n2);
    // By the formula above 700 is 45874.5, rounded up to 45875. The answer must still read 700, so
    // the way back has to absorb that rounding.
    ASSERT_TRUE(eventually([&] { return cache->getDeviceInfoWithDevId("node-2")->dps()["2"] == Value(700); }));
    EXPECT_EQ(cache->getDeviceInfoWithDevId("node-2")->dps()["1"], Value(true));
}

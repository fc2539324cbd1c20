// The simulator's own parts: device lists and the broker launcher.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <set>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"
#include "tools/devicesim/DeviceSimBleWifiLines.h"
#include "tools/devicesim/DeviceSimBroker.h"
#include "tools/devicesim/DeviceSimProfile.h"

TEST(DeviceSimProfileTest, ReadsAListAndRefusesWhatIsNotOne)
{
    // The two literals join into one JSON text. The first entry fills the fields checked below,
    // the second gives only the gwId, so what it reads shows the defaults: lpv 3.3, encryption on,
    // no login, no sub-devices.
    auto list = DeviceSimProfile::listFromJSON(
        R"([{"gwId":"a","localKey":"k","lpv":"3.4","encrypt":false,"dps":{"1":true},"mqttUser":"dev_a",)"
        R"("mqttPassword":"pw","subDevices":[{"devId":"a-sub","nodeId":"7","dps":{"1":false}}]},{"gwId":"b"}])");
    ASSERT_TRUE(list) << list.error().description();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].lpv, "3.4");
    EXPECT_FALSE((*list)[0].encrypt);
    EXPECT_EQ((*list)[0].dps["1"], Value(true));
    EXPECT_EQ((*list)[1].lpv, "3.3");
    EXPECT_TRUE((*list)[1].encrypt);
    EXPECT_EQ((*list)[0].mqttUser, "dev_a");
    EXPECT_EQ((*list)[0].mqttPassword, "pw");
    EXPECT_TRUE((*list)[1].mqttUser.empty()) << "without its own login a device takes the program's";
    ASSERT_EQ((*list)[0].subDevices.size(), 1u);
    EXPECT_EQ((*list)[0].subDevices[0].devId, "a-sub");
    EXPECT_EQ((*list)[0].subDevices[0].nodeId, "7");
    EXPECT_EQ((*list)[0].subDevices[0].dps["1"], Value(false));
    EXPECT_TRUE((*list)[1].subDevices.empty());

    // In order: an entry without gwId, a text instead of a list, a number instead of an entry,
    // cut-off JSON, and a sub-device with nothing but its devId.
    for (const char* bad : { R"([{"localKey":"k"}])", R"("text")", R"([1])", "{",
             R"([{"gwId":"g","subDevices":[{"devId":"s"}]}])" })
        EXPECT_FALSE(DeviceSimProfile::listFromJSON(bad)) << bad;
}

TEST(DeviceSimProfileTest, AMultiKeySwitchsAllKeysPointSwitchesItsKeys)
{
    auto list = DeviceSimProfile::listFromJSON(R"([{"gwId":"sw","allKeys":{"7":["1","2"]}}])");
    ASSERT_TRUE(list) << list.error().description();
    const DeviceSimProfile& sw = (*list)[0];
    // Point 7 stands for keys 1 and 2. { 7: false, 2: true } spreads false to both keys, then key
    // 2's own value wins, giving 1 false, 2 true, 7 false. Key 1 alone touches nothing else, and a
    // 7 that holds the number 1, not a boolean, is passed on without spreading.
    struct Case {
        Value command;
        Value sets;
    } cases[] = {
        { Value::dict({ { "7", true } }), Value::dict({ { "1", true }, { "2", true }, { "7", true } }) },
        { Value::dict({ { "7", false }, { "2", true } }), Value::dict({ { "1", false }, { "2", true }, { "7", false } }) },
        { Value::dict({ { "1", true } }), Value::dict({ { "1", true } }) },
        { Value::dict({ { "7", 1 } }), Value::dict({ { "7", 1 } }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sw.expandedCommand(c.command).toJSON(), c.sets.toJSON()) << c.command.toJSON();
    EXPECT_EQ(DeviceSimProfile().expandedCommand(Value::dict({ { "7", true } })).toJSON(), R"({"7":true})") << "no all-keys point";
}

TEST(DeviceSimBrokerTest, AMissingBrokerProgramFailsCleanly)
{
    testsupport::TempDir dir;
    DeviceSimBroker::Options options;
    options.workDir = dir.path();
    options.mosquittoPath = (dir.path() / "no-such-mosquitto").string();
    DeviceSimBroker broker(options);
    auto started = broker.start();
    ASSERT_FALSE(started);
    EXPECT_FALSE(broker.isRunning());
}

TEST(DeviceSimBrokerTest, ARestartKeepsThePort)
{
    // Declared before the broker and so destroyed after it: the broker's working directory
    // outlives the broker.
    testsupport::TempDir dir;
    DeviceSimBroker::Options options;
    options.workDir = dir.path();
    DeviceSimBroker broker(options);
    ASSERT_TRUE(broker.start()) << broker.log();
    // No port was set in the options, so this is the one the broker settled on at its first start,
    // and the restart must come back to it.
    std::uint16_t port = broker.port();
    broker.stop();
    EXPECT_FALSE(broker.isRunning());
    ASSERT_TRUE(broker.start()) << broker.log();
    EXPECT_EQ(broker.port(), port);
    EXPECT_TRUE(broker.isRunning());
}

TEST(DeviceSimBrokerTest, AnotherListenerOnItsPortIsNeverTakenForTheBroker)
{
    // Another process's listener accepts connections too; mosquitto, unable
    // to bind, ends, and start() says so instead of handing out that port.
    int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    // The port is left zero, so the kernel picks a free one; getsockname then writes the pick into
    // this same struct, where options.port takes it from, in host byte order.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 4), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);

    testsupport::TempDir dir;
    DeviceSimBroker::Options options;
    options.workDir = dir.path();
    options.port = ntohs(address.sin_port);
    DeviceSimBroker broker(options);
    auto started = broker.start();
    ::close(holder);
    EXPECT_FALSE(started) << "a broker on a port it does not hold";
    EXPECT_FALSE(broker.isRunning());
}

namespace {

// What another program's listener gets when it binds `port`.
int plainBind(std::uint16_t port)
{
    // No SO_REUSEADDR is set, so a port another socket has bound refuses this bind even when
    // nobody listens on it.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // 0 when the port was to be had, -1 when it was kept. The socket is closed before the return,
    // so the probe itself does not go on holding the port.
    int result = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
    return result;
}

} // namespace

// Between the choice and the broker's start another program's bind would
// take the port and end the broker at its start: the port is kept from
// them, not from the broker.
TEST(DeviceSimBrokerTest, AFreePortLiesBelowTheOutgoingConnectionsRangeAndOnlyABrokerBindsIt)
{
    // The first number is the low end of the ports the kernel gives to outgoing connections. If
    // the file cannot be read, low stays 0 and the test is skipped.
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned low = 0;
    range >> low;
    // Ports are expected from 20000 up and below low, so more than a hundred must lie between;
    // with low at 32768 there are 12768.
    if (low <= 20100)
        GTEST_SKIP() << "the outgoing range leaves no room below it here";
    std::set<std::uint16_t> ports;
    for (int i = 0; i < 20; ++i) {
        std::uint16_t port = DeviceSimBroker::freePort();
        ASSERT_NE(port, 0);
        EXPECT_GE(port, 20000);
        EXPECT_LT(port, low);
        EXPECT_TRUE(ports.insert(port).second) << "a port already handed out: " << port;
        EXPECT_EQ(plainBind(port), -1) << port;
    }
    testsupport::TempDir dir;
    DeviceSimBroker::Options options;
    options.workDir = dir.path();
    options.port = *ports.begin();
    DeviceSimBroker broker(options);
    ASSERT_TRUE(broker.start()) << broker.log();
    EXPECT_EQ(broker.port(), options.port);
    broker.stop();
    // Stopping the broker does not give the port back: the start below needs it again.
    EXPECT_EQ(plainBind(options.port), -1) << "still kept for a restart";
    ASSERT_TRUE(broker.start()) << broker.log();
    EXPECT_EQ(broker.port(), options.port);
}

TEST(DeviceSimBleWifiLinesTest, ReadsTheCredentialsOfBothRoadsAndAMeshGatewaysAndNothingElse)
{
    auto plain = DeviceSimBleWifiLines::parse(
        R"(blenode wifi klvbulb0001 {"passwd":"kalvor-wifi","ssid":"Home","token":"AYabcd1234wxyz"})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->uuid, "klvbulb0001");
    EXPECT_EQ(plain->ssid, "Home");
    EXPECT_EQ(plain->password, "kalvor-wifi");
    EXPECT_EQ(plain->token, "AYabcd1234wxyz");
    // The password may stand under passwd, pwd or password. An empty one is accepted, as for an
    // open network, while an empty ssid is refused below.
    auto secure = DeviceSimBleWifiLines::parse(R"(blenode wifi klvsec0001 {"ssid":"Open","pwd":"","token":"AYt"})");
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->uuid, "klvsec0001");
    EXPECT_EQ(secure->password, "");
    // A mesh gateway's Wi-Fi half hears it from meshnode.
    auto gateway = DeviceSimBleWifiLines::parse(
        R"(meshnode wifi meshgwfresh01 {"password":"kalvor-wifi","ssid":"Home","token":"AYabcd1234wxyz"})");
    ASSERT_TRUE(gateway);
    EXPECT_EQ(gateway->uuid, "meshgwfresh01");
    EXPECT_EQ(gateway->password, "kalvor-wifi");
    EXPECT_EQ(gateway->token, "AYabcd1234wxyz");
    // Refused in order: two status lines, a line without its uuid, an empty ssid, a missing token,
    // a body that is not JSON, and an unknown first word.
    for (const char* other : { "blenode ready 3 nodes", "meshnode gateway meshgw01 ready", R"(blenode wifi {"ssid":"Home","token":"t"})",
             R"(blenode wifi u {"ssid":"","passwd":"p","token":"t"})", R"(blenode wifi u {"ssid":"Home","passwd":"p"})",
             "blenode wifi u not-json", R"(other wifi u {"ssid":"Home","passwd":"p","token":"t"})" })
        EXPECT_FALSE(DeviceSimBleWifiLines::parse(other)) << other;
}

TEST(DeviceSimBleWifiLinesTest, FollowsTheFileLineByLineAndWaitsForALineToEnd)
{
    testsupport::TempDir dir;
    auto path = dir / "blenode.out";
    DeviceSimBleWifiLines lines(path.string());
    EXPECT_TRUE(lines.readNew().empty()) << "no file yet";
    // Two whole lines and a half one. The ready line carries no credentials and is passed over,
    // a's line is returned, and b's waits because it has no newline yet.
    testsupport::writeFile(path, "blenode ready 1 nodes\nblenode wifi a {\"ssid\":\"Home\",\"passwd\":\"p\",\"token\":\"t1\"}\n"
                    "blenode wifi b {\"ssid\":\"Home\",");
    auto first = lines.readNew();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].uuid, "a");
    EXPECT_TRUE(lines.readNew().empty()) << "a line is read once";
    // The earlier text is written again unchanged with the rest added, so what was read before
    // keeps its place in the file and only b's line is new.
    testsupport::writeFile(path, testsupport::readFile(path) + "\"passwd\":\"q\",\"token\":\"t2\"}\n");
    auto second = lines.readNew();
    ASSERT_EQ(second.size(), 1u) << "the half line, once whole";
    EXPECT_EQ(second[0].uuid, "b");
    EXPECT_EQ(second[0].password, "q");
    EXPECT_EQ(second[0].token, "t2");
}

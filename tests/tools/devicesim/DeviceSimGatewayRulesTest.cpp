// What the gateway simulator, like the firmware it plays, accepts below
// 3.4: a frame without payload is ignored, and a command is taken only in
// its version's form with a rising counter. Frames go in raw over a plain
// socket, as a foreign client would send them.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sdk/base/core/JVCoreLanModel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimLocalScenes.h"

namespace {

class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_fd); }

    void send(std::int32_t type, std::uint32_t index, const Bytes& content, const std::string& lpv)
    {
        JVCoreLanModel::Header header { index, std::uint32_t(type), 0, JVCoreLanModel::versionByte(lpv), false };
        Bytes frame = JVCoreLanModel::buildLegacyFrame(header, "gw_raw", content, "", false);
        ASSERT_EQ(::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
    }

    // The frames the gateway sent so far, read without waiting.
    std::vector<JVCoreLanRecord> received()
    {
        std::uint8_t chunk[4096];
        for (;;) {
            ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0)
                break;
            m_in.insert(m_in.end(), chunk, chunk + n);
        }
        return JVCoreLanModel::parse(m_in, true, "gw_raw", "3.3", "", Bytes {});
    }

    bool connected { false };

private:
    int m_fd { -1 };
    Bytes m_in;
};

DeviceSimProfile profile(const std::string& lpv)
{
    DeviceSimProfile p;
    p.gwId = "gw_raw";
    p.lpv = lpv;
    p.encrypt = false;
    p.dps = Value::dict({ { "1", false } });
    return p;
}

TEST(DeviceSimGatewayRulesTest, BelowThreeFourAnEmptyFrameIsIgnored)
{
    DeviceSimGateway gateway(profile("3.3"));
    ASSERT_TRUE(gateway.start("127.0.0.1", 0));
    RawClient client(gateway.tcpPort());
    ASSERT_TRUE(client.connected);
    client.send(9, 1, Bytes {}, "3.3");
    client.send(9, 2, bytesFromString("{}"), "3.3");
    ASSERT_TRUE(eventually([&] { return gateway.requests().size() == 1; }));
    EXPECT_EQ(gateway.ignoredEmptyCount(), 1u);
    EXPECT_EQ(gateway.requests()[0].index, 2) << "only the heartbeat with a body was read";
    EXPECT_EQ(gateway.brokenFrameCount(), 0u);
}

TEST(DeviceSimGatewayRulesTest, CommandsAreTakenOnlyInTheirVersionsForm)
{
    struct Case {
        const char* lpv;
        const char* body;
        bool taken;
    };
    for (const Case& c : {
             Case { "3.3", R"({"t":"1","s":5,"o":9,"uid":"u","devId":"gw_raw","dps":{"1":true}})", true },
             Case { "3.3", R"({"t":"1","o":9,"uid":"u","devId":"gw_raw","dps":{"1":true}})", false },
             Case { "3.3", R"({"devId":"gw_raw","dps":{"1":true}})", false },
             Case { "3.2", R"({"t":"1","s":5,"o":9,"uid":"u","devId":"gw_raw","dps":{"1":true}})", true },
             Case { "3.1", R"({"t":"1","uid":"u","devId":"gw_raw","dps":{"1":true}})", true },
             Case { "3.1", R"({"uid":"u","devId":"gw_raw","dps":{"1":true}})", false },
             Case { "3.0", R"({"uid":"u","devId":"gw_raw","dps":{"1":true}})", true },
             Case { "3.0", R"({"devId":"gw_raw","dps":{"1":true}})", false },
         }) {
        SCOPED_TRACE(std::string(c.lpv) + " " + c.body);
        DeviceSimGateway gateway(profile(c.lpv));
        ASSERT_TRUE(gateway.start("127.0.0.1", 0));
        RawClient client(gateway.tcpPort());
        ASSERT_TRUE(client.connected);
        client.send(7, 1, bytesFromString(c.body), c.lpv);
        // A heartbeat after it tells when the command has been read.
        client.send(9, 2, bytesFromString("{}"), c.lpv);
        ASSERT_TRUE(eventually([&] { return gateway.requests().size() == 2; }));
        EXPECT_EQ(gateway.refusedCommandCount(), c.taken ? 0u : 1u);
        EXPECT_EQ(gateway.dps()["1"], Value(c.taken));
    }
}

TEST(DeviceSimGatewayRulesTest, ARepeatedCounterIsRefused)
{
    DeviceSimGateway gateway(profile("3.3"));
    ASSERT_TRUE(gateway.start("127.0.0.1", 0));
    RawClient client(gateway.tcpPort());
    ASSERT_TRUE(client.connected);
    for (auto [s, value] : { std::pair { 5, "true" }, std::pair { 5, "false" }, std::pair { 4, "false" } })
        client.send(7, 1,
            bytesFromString(std::string(R"({"t":"1","o":9,"uid":"u","devId":"gw_raw","s":)") + std::to_string(s)
                + R"(,"dps":{"1":)" + value + "}}"),
            "3.3");
    ASSERT_TRUE(eventually([&] { return gateway.requests().size() == 3; }));
    EXPECT_EQ(gateway.refusedCommandCount(), 2u);
    EXPECT_EQ(gateway.dps()["1"], Value(true)) << "only the first command counted";
}

// The program reports what a LAN command changed over MQTT too: the
// observer hears each taken command's change once, never a refused one.
TEST(DeviceSimGatewayRulesTest, TheCommandObserverHearsTakenCommandsOnly)
{
    DeviceSimGateway gateway(profile("3.3"));
    std::mutex heardLock;
    std::vector<Value> heard;
    gateway.setCommandObserver([&](const Value& changed) {
        std::lock_guard guard(heardLock);
        heard.push_back(changed);
    });
    ASSERT_TRUE(gateway.start("127.0.0.1", 0));
    RawClient client(gateway.tcpPort());
    ASSERT_TRUE(client.connected);
    for (auto [s, dps] : { std::pair { 5, R"({"1":true,"2":false})" }, std::pair { 5, R"({"1":false})" }, std::pair { 6, R"({"2":true})" } })
        client.send(7, 1,
            bytesFromString(std::string(R"({"t":"1","o":9,"uid":"u","devId":"gw_raw","s":)") + std::to_string(s) + R"(,"dps":)" + dps + "}"),
            "3.3");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard guard(heardLock);
        return gateway.requests().size() == 3 && heard.size() == 2;
    }));
    gateway.report(Value::dict({ { "1", false } }));
    std::lock_guard guard(heardLock);
    EXPECT_EQ(heard, (std::vector<Value> { Value::dict({ { "1", true }, { "2", false } }), Value::dict({ { "2", true } }) }))
        << "the refused repeat and the device's own report are not heard";
}

TEST(DeviceSimGatewayRulesTest, AStartOfTheGatewaysOwnSceneIsHandedOnWithItsIds)
{
    DeviceSimGateway gateway(profile("3.3"));
    std::mutex heardLock;
    std::vector<Value> heard;
    gateway.setLocalSceneHandler([&](const Value& body) {
        std::lock_guard guard(heardLock);
        heard.push_back(body);
    });
    ASSERT_TRUE(gateway.start("127.0.0.1", 0));
    RawClient client(gateway.tcpPort());
    ASSERT_TRUE(client.connected);
    client.send(17, 1, bytesFromString(R"({"gid":"3"})"), "3.3");
    client.send(17, 2, bytesFromString(R"({"sid":"3","gid":"3"})"), "3.3");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard guard(heardLock);
        return gateway.requests().size() == 2 && heard.size() == 1;
    }));
    std::lock_guard guard(heardLock);
    EXPECT_EQ(heard[0].toJSON(), R"({"gid":"3","sid":"3"})") << "a start without a scene id is not one";
}

} // namespace

namespace {

TEST(DeviceSimGatewayRulesTest, ANewLocalScenesStartIsHandedOnByItsIdAndAnswered)
{
    DeviceSimGateway gateway(profile("3.3"));
    std::mutex heardLock;
    std::vector<std::string> heard;
    gateway.setLocalSceneHandler([&](const Value& body) {
        std::lock_guard guard(heardLock);
        heard.push_back(DeviceSimLocalScenes::startedId(body));
    });
    ASSERT_TRUE(gateway.start("127.0.0.1", 0));
    RawClient client(gateway.tcpPort());
    ASSERT_TRUE(client.connected);
    client.send(19, 1, bytesFromString(R"({"other":"x"})"), "3.3");
    client.send(19, 2, bytesFromString(R"({"sceneId":"rule-9"})"), "3.3");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard guard(heardLock);
        return gateway.requests().size() == 2 && heard.size() == 1;
    }));
    {
        std::lock_guard guard(heardLock);
        EXPECT_EQ(heard, std::vector<std::string> { "rule-9" }) << "a start without an id is not one";
    }
    std::vector<JVCoreLanRecord> answers;
    ASSERT_TRUE(eventually([&] { return (answers = client.received()).size() == 2; }));
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.index);
        EXPECT_EQ(answer.type, 19);
        EXPECT_EQ(answer.code, answer.index == 2 ? 0 : 1) << "answered under the request's number";
    }
}

} // namespace

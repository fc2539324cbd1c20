// The LAN device service against the gateway simulator on loopback: from a
// broadcast to a link, heartbeats and the link check on the manual clock,
// commands in each version's body, refused downgrades, report checks and
// UDP restarts.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVLanCommandBody.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tests/support/LogLinesCapture.h"

namespace {

constexpr const char* kGwId = "gw_lan1";
constexpr const char* kLocalKey = "6c2b9e1f0a7d4c38";

std::uint16_t freeUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

DeviceSimProfile profile(std::string lpv, bool encrypt = true)
{
    DeviceSimProfile p;
    p.gwId = kGwId;
    p.localKey = kLocalKey;
    p.lpv = std::move(lpv);
    p.encrypt = encrypt;
    p.productKey = "pk_lamp";
    p.dps = Value::dict({ { "1", true }, { "2", 30 } });
    return p;
}

std::vector<std::string> socketKeysOf(const Value& v)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : v.dictionaryValue())
        keys.push_back(key);
    return keys;
}

class SocketServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        clock = ManualClock::install(1'700'000'000.0);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);
        channel = JarvoSmartSocketChannel::create();
        service = std::make_shared<JVSocketService>();
        service->setChannel(channel);
        udpPort = freeUdpPort();
        service->setUdpPorts({ udpPort });
    }

    void TearDown() override
    {
        service->logoutAction();
        if (gateway)
            gateway->stop();
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }

    // A cached gateway record and its simulator, listening.
    void startGateway(const DeviceSimProfile& device, double pv = 2.2, Value extra = Value::dict())
    {
        Value json = devicekit::deviceJSON(kGwId, pv, kLocalKey);
        for (const auto& [key, value] : extra.dictionaryValue())
            json.set(key, value);
        JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(json), 1);
        JVHomeCacheService::sharedInstance()->drain();
        gateway = std::make_unique<DeviceSimGateway>(device);
        ASSERT_TRUE(gateway->start("127.0.0.1", 0));
        channel->setGatewayPort(gateway->tcpPort());
        service->loginAction();
        ASSERT_TRUE(channel->hasUdpServerWithPort(udpPort));
    }

    // Broadcasts and waits until the link is ready at both ends.
    bool link()
    {
        std::size_t negotiated = gateway->negotiatedCount();
        EXPECT_TRUE(gateway->broadcast("127.0.0.1", udpPort));
        bool keyed = m_lpv >= 3.4;
        return eventually([&] {
            return service->hasTcp(kGwId) && gateway->openConnectionCount() > 0
                && (!keyed || gateway->negotiatedCount() > negotiated);
        });
    }

    // Waits until the UDP datagrams sent before have been read: a marker
    // broadcast of a device the cache does not hold comes back as a
    // discovery notification.
    void flushBroadcasts(devicekit::NotificationRecorder& found)
    {
        std::size_t seen = found.count(kNotificationFindGatewayDevice);
        Value marker = Value::dict({ { "gwId", "marker" }, { "active", 0 }, { "token", true }, { "version", "3.3" } });
        ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 19, marker, true));
        ASSERT_TRUE(eventually([&] { return found.count(kNotificationFindGatewayDevice) > seen; }));
    }

    std::optional<NSError> publish(const Value& dps, const std::string& devId = kGwId)
    {
        auto done = std::make_shared<int>(0);
        auto error = std::make_shared<std::optional<NSError>>();
        service->publishDps(devId, dps, [done, error](std::optional<NSError> e) {
            ++*done;
            *error = e;
        });
        EXPECT_TRUE(eventually([&] { return *done > 0; }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(*done, 1);
        return *error;
    }

    std::vector<DeviceSimGateway::Request> requestsOfType(std::int32_t type) const
    {
        std::vector<DeviceSimGateway::Request> out;
        for (const auto& r : gateway->requests())
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    JVHomeCacheService::DevicePtr record(const std::string& devId = kGwId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }

    // Moves the clock in steps, letting each step's answers arrive (a
    // silent gateway sends none to wait for).
    void advance(double seconds, bool answered = true, double step = 5)
    {
        for (double done = 0; done < seconds; done += step) {
            clock->advance(step);
            NSRunLoop::runUntilIdle();
            if (answered) {
                EXPECT_TRUE(eventually([&] { return channel->pendingRequestCount(kGwId) == 0; }));
            }
        }
    }

    double m_lpv { 0 };
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JarvoSmartSocketChannel> channel;
    std::shared_ptr<JVSocketService> service;
    std::unique_ptr<DeviceSimGateway> gateway;
    std::uint16_t udpPort { 0 };
};

TEST_F(SocketServiceTest, DiscoveryLinksQueriesAndTakesTheAnswerInEveryVersion)
{
    for (const char* lpv : { "3.3", "3.4", "3.5" }) {
        SCOPED_TRACE(lpv);
        TearDown();
        SetUp();
        m_lpv = std::strtod(lpv, nullptr);
        devicekit::NotificationRecorder seen({ kNotificationGatewayInfoUpdate, kNotificationDeviceDpsUpdate });
        std::vector<std::string> opened;
        service->setLinkOpenedHook([&](const std::string& devId) { opened.push_back(devId); });
        startGateway(profile(lpv));
        ASSERT_TRUE(link());
        EXPECT_EQ(service->gatewayList()[kGwId]["version"].stringValue(), lpv);
        EXPECT_TRUE(service->isLinked(kGwId));
        EXPECT_DOUBLE_EQ(service->protocolVersion(kGwId), m_lpv);
        EXPECT_EQ(opened, (std::vector<std::string> { kGwId }));

        // The query's answer is taken as a report.
        ASSERT_TRUE(eventually([&] { return record()->dps()["2"].intValue() == 30; }));
        EXPECT_EQ(record()->dps()["1"], Value(true));
        EXPECT_EQ(requestsOfType(10).size(), 1u);
        EXPECT_EQ(requestsOfType(10)[0].body, Value::dict({ { "devId", kGwId }, { "gwId", kGwId } }));
        EXPECT_TRUE(record()->isLocalOnline());
        EXPECT_TRUE(record()->isWifiOnline());
        EXPECT_DOUBLE_EQ(record()->lpv(), m_lpv);
        NSRunLoop::runUntilIdle();
        EXPECT_GE(seen.count(kNotificationGatewayInfoUpdate), 1u);
        ASSERT_GE(seen.count(kNotificationDeviceDpsUpdate), 1u);

        // Heartbeats run on the clock; below 3.4 they carry {} since the
        // firmware ignores a frame without payload.
        advance(JVSocketService::kHeartbeatInterval);
        ASSERT_TRUE(eventually([&] { return !requestsOfType(9).empty(); }));
        EXPECT_EQ(gateway->ignoredEmptyCount(), 0u);
        EXPECT_TRUE(requestsOfType(9)[0].body.isDictionary());
        EXPECT_EQ(gateway->brokenFrameCount(), 0u);
    }
}

TEST_F(SocketServiceTest, AnUncachedOrUnpairedBroadcastOpensNoLink)
{
    devicekit::NotificationRecorder found({ kNotificationFindGatewayDevice });
    startGateway(profile("3.3"));
    Value stranger = Value::dict({ { "gwId", "stranger" }, { "ip", "127.0.0.1" }, { "active", 2 },
        { "version", "3.3" }, { "productKey", "pk_x" } });
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 19, stranger, true));
    // Unpaired and unknown: pairing hears of it.
    Value unpaired = Value::dict({ { "gwId", "fresh" }, { "ip", "127.0.0.1" }, { "active", 0 }, { "token", true } });
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 0, unpaired, true));
    // Another broadcast type is not a device's.
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 20, gateway->broadcastBody(true), true));
    flushBroadcasts(found);
    ASSERT_GE(found.events.size(), 1u);
    EXPECT_EQ(found.events[0].payload, Value::dict({ { "productId", "" }, { "gwId", "fresh" } }));
    EXPECT_EQ(gateway->acceptedCount(), 0u);
    EXPECT_TRUE(service->gwList().contains("stranger"));
    EXPECT_FALSE(service->gwList().contains(kGwId));
    EXPECT_FALSE(service->hasTcp("stranger"));
}

TEST_F(SocketServiceTest, CommandsCarryTheBodyOfEachVersionAndTheReportComesBack)
{
    struct Case {
        const char* lpv;
        std::vector<std::string> keys;
        bool counted;
    };
    for (const Case& c : {
             Case { "3.0", { "devId", "dps", "uid" }, false },
             Case { "3.1", { "devId", "dps", "expire", "t", "uid" }, false },
             Case { "3.2", { "devId", "dps", "expire", "o", "s", "t", "uid" }, true },
             Case { "3.3", { "devId", "dps", "expire", "o", "s", "t", "uid" }, true },
             Case { "3.4", { "data", "expire", "o", "protocol", "s", "t" }, true },
             Case { "3.5", { "data", "expire", "o", "protocol", "s", "t" }, true },
         }) {
        SCOPED_TRACE(c.lpv);
        TearDown();
        SetUp();
        m_lpv = std::strtod(c.lpv, nullptr);
        startGateway(profile(c.lpv));
        ASSERT_TRUE(link());
        ASSERT_TRUE(eventually([&] { return record()->dps()["2"].intValue() == 30; }));

        for (int value : { 500, 600 }) {
            EXPECT_FALSE(publish(Value::dict({ { "2", value } })).has_value());
            ASSERT_TRUE(eventually([&] { return record()->dps()["2"].intValue() == value; }))
                << "the device reports the point back and the cache takes it";
        }
        auto commands = requestsOfType(7);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(gateway->refusedCommandCount(), 0u);
        const Value& first = commands[0].body;
        EXPECT_EQ(socketKeysOf(first), c.keys);
        Value inner = first.contains("data") ? first["data"] : first;
        EXPECT_EQ(inner["devId"].stringValue(), kGwId);
        EXPECT_EQ(inner["dps"], Value::dict({ { "2", 500 } }));
        if (first.contains("uid")) {
            EXPECT_EQ(first["uid"].stringValue(), "u1");
        }
        if (first.contains("t")) {
            // When the app stops waiting for the report; the device drops
            // the command if it hears it later.
            auto seconds = [](const Value& v) { return v.isString() ? std::stoll(v.stringValue()) : v.intValue(); };
            EXPECT_EQ(seconds(first["expire"]), seconds(first["t"]) + JVLanCommandBody::kCommandLifeSeconds);
        }
        if (c.counted) {
            EXPECT_EQ(commands[1].body["s"].intValue(), first["s"].intValue() + 1) << "the counter rises by one";
        }
    }
}

TEST_F(SocketServiceTest, ASilentGatewayIsDroppedByTheLinkCheckAndItsCommandsFail)
{
    for (bool silent : { false, true }) {
        SCOPED_TRACE(silent ? "silent" : "answering");
        TearDown();
        SetUp();
        m_lpv = 3.4;
        devicekit::NotificationRecorder seen({ kNotificationGatewayInfoUpdate });
        startGateway(profile("3.4"));
        ASSERT_TRUE(link());
        ASSERT_TRUE(eventually([&] { return record()->dps()["2"].intValue() == 30; }));
        if (silent) {
            DeviceSimGateway::Faults faults;
            faults.silent = true;
            gateway->setFaults(faults);
        }
        // Two link checks: the second finds the last answer too old.
        advance(2 * JVSocketService::kLinkCheckInterval, !silent);
        if (!silent) {
            EXPECT_TRUE(service->hasTcp(kGwId));
            EXPECT_GE(requestsOfType(9).size(), 5u);
            EXPECT_TRUE(record()->isLocalOnline());
            continue;
        }
        ASSERT_TRUE(eventually([&] { return !service->hasTcp(kGwId); }));
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(service->gatewayList().contains(kGwId));
        EXPECT_FALSE(service->gwList().contains(kGwId));
        EXPECT_FALSE(record()->isLocalOnline());
        EXPECT_GE(seen.count(kNotificationGatewayInfoUpdate), 2u) << "linked, then dropped";

        auto error = publish(Value::dict({ { "1", false } }));
        ASSERT_TRUE(error.has_value()) << "a command over a dropped link never reports success";
        EXPECT_EQ(error->code(), 1501);
    }
}

TEST_F(SocketServiceTest, ABroadcastCannotLowerTheVersionOrTurnEncryptionOff)
{
    struct Case {
        const char* name;
        const char* linkedLpv;
        bool linkedEncrypt;
        Value cloudLpv;
        const char* broadcastLpv;
        bool broadcastEncrypt;
        bool refused;
    };
    for (const Case& c : {
             Case { "3.4 then 3.3", "3.4", true, Value(), "3.3", true, true },
             Case { "3.3 sealed then plain", "3.3", true, Value(), "3.3", false, true },
             Case { "3.3 then 3.4", "3.3", true, Value(), "3.4", true, false },
             Case { "cloud says 3.4, broadcast says v3.3", nullptr, false, Value("3.4"), "v3.3", true, true },
             Case { "cloud says 3.3, broadcast says v3.4", nullptr, false, Value("3.3"), "v3.4", true, false },
         }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        devicekit::NotificationRecorder found({ kNotificationFindGatewayDevice });
        Value extra = Value::dict();
        if (!c.cloudLpv.isNil())
            extra.set("lpv", c.cloudLpv);
        m_lpv = std::strtod(c.linkedLpv ? c.linkedLpv : "3.3", nullptr);
        startGateway(profile(c.linkedLpv ? c.linkedLpv : "3.3", c.linkedEncrypt), 2.2, extra);
        if (c.linkedLpv) {
            ASSERT_TRUE(link());
            gateway->dropConnections();
            ASSERT_TRUE(eventually([&] { return !service->hasTcp(kGwId); }));
        }
        std::size_t accepted = gateway->acceptedCount();
        Value body = gateway->broadcastBody(true);
        body.set("version", c.broadcastLpv);
        body.set("encrypt", c.broadcastEncrypt);
        ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 19, body, true));
        flushBroadcasts(found);
        if (c.refused) {
            EXPECT_FALSE(service->gwList().contains(kGwId));
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(gateway->acceptedCount(), accepted) << "no link to the downgraded announcement";
        } else {
            EXPECT_EQ(service->gwList()[kGwId]["version"].stringValue(), c.broadcastLpv);
            ASSERT_TRUE(eventually([&] { return gateway->acceptedCount() > accepted; }));
        }
    }
}

// A linked gateway announces itself every few seconds and takes a heartbeat
// as often: the file log (information and above) hears of an announcement
// when it changes and of heartbeats not at all, or it grows by megabytes
// an hour. The lines still go out at the debug level.
TEST_F(SocketServiceTest, TheFileLogHearsOfRepeatedAnnouncementsAndHeartbeatsOnlyWhenTheyChange)
{
    testsupport::LogLinesCapture capture;
    auto fileLines = [&](const std::string& piece) {
        auto lines = capture.entries();
        return std::count_if(lines.begin(), lines.end(), [&](const Value& line) {
            std::int64_t level = line["level"].intValue();
            return level >= 1 && level <= 3 && line["message"].stringValue().find(piece) != std::string::npos;
        });
    };
    devicekit::NotificationRecorder found({ kNotificationFindGatewayDevice });
    m_lpv = 3.3;
    startGateway(profile("3.3"));
    ASSERT_TRUE(link());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(gateway->broadcast("127.0.0.1", udpPort));
    flushBroadcasts(found);
    EXPECT_EQ(fileLines(std::string("receiveBroadcast : ") + kGwId), 1) << "the same announcement, five times";
    auto lines = capture.entries();
    EXPECT_GT(std::count_if(lines.begin(), lines.end(),
                  [](const Value& line) { return line["message"].stringValue().starts_with("receiveBroadcast"); }),
        5) << "each still at the debug level";

    advance(30);
    EXPECT_GE(requestsOfType(9).size(), 2u) << "heartbeats went";
    EXPECT_EQ(fileLines("tcp send type : 9"), 0);
    EXPECT_EQ(fileLines("type = 9"), 0);

    Value changed = gateway->broadcastBody(true);
    changed.set("active", 1);
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", udpPort, 19, changed, true));
    flushBroadcasts(found);
    EXPECT_EQ(fileLines(std::string("receiveBroadcast : ") + kGwId), 2) << "a changed announcement is news";

    // A command and its answer still reach the file.
    EXPECT_FALSE(publish(Value::dict({ { "1", false } })));
    EXPECT_GE(fileLines("tcp send type : 7"), 1);
}

TEST_F(SocketServiceTest, ReportChecksFollowTheGatewaysVersion)
{
    struct Case {
        const char* name;
        double pv;
        std::vector<Value> reports;
        std::vector<int> expectedTaken;
    };
    auto r = [](int value, Value s = Value()) {
        Value d = Value::dict({ { "devId", kGwId }, { "dps", Value::dict({ { "2", value } }) } });
        if (!s.isNil())
            d.set("s", s);
        return d;
    };
    for (const Case& c : {
             Case { "2.1 without s: always taken", 2.1, { r(100), r(100), r(200) }, { 100, 100, 200 } },
             Case { "2.1 with a repeated s", 2.1, { r(100, 5), r(200, 5), r(300, 6) }, { 100, 300 } },
             Case { "2.2 with a repeated s", 2.2, { r(100, 5), r(200, 5), r(300, 6) }, { 100, 300 } },
             Case { "2.2 without s: same content twice", 2.2, { r(100), r(100), r(200) }, { 100, 200 } },
         }) {
        SCOPED_TRACE(c.name);
        devicekit::resetKit();
        JVHomeCacheService::sharedInstance()->addDeviceModel(devicekit::device(kGwId, c.pv, kLocalKey), 1);
        JVHomeCacheService::sharedInstance()->drain();
        devicekit::NotificationRecorder seen({ kNotificationDeviceDpsUpdate });
        for (const auto& report : c.reports)
            service->report(kGwId, report);
        NSRunLoop::runUntilIdle();
        std::vector<int> taken;
        for (const auto& e : seen.events)
            taken.push_back(int(e.payload["dps"]["2"].intValue()));
        EXPECT_EQ(taken, c.expectedTaken);
    }
}

TEST_F(SocketServiceTest, SubDeviceCommandsAndReportsGoThroughTheGateway)
{
    m_lpv = 3.4;
    startGateway(profile("3.4"));
    Value child = devicekit::deviceJSON("child1", 2.2, "");
    child.set("nodeId", "n7");
    child.set("parentId", kGwId);
    JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(child), 1);
    JVHomeCacheService::sharedInstance()->drain();
    ASSERT_TRUE(link());
    EXPECT_TRUE(service->isLinked("child1")) << "a sub-device's road is its gateway's link";
    EXPECT_TRUE(record("child1")->isLocalOnline());

    EXPECT_FALSE(publish(Value::dict({ { "1", true } }), "child1").has_value());
    ASSERT_TRUE(eventually([&] { return !requestsOfType(7).empty(); }));
    EXPECT_EQ(requestsOfType(7)[0].body["data"],
        Value::dict({ { "cid", "n7" }, { "ctype", 0 }, { "dps", Value::dict({ { "1", true } }) } }));

    devicekit::NotificationRecorder seen({ kNotificationDeviceDpsUpdate });
    service->report(kGwId, Value::dict({ { "cid", "n7" }, { "dps", Value::dict({ { "2", 77 } }) }, { "s", 900 } }));
    NSRunLoop::runUntilIdle();
    // The gateway's own reports may arrive meanwhile; the child's is one.
    std::vector<Value> childUpdates;
    for (const auto& e : seen.events)
        if (e.payload["devId"].stringValue() != kGwId)
            childUpdates.push_back(e.payload);
    ASSERT_EQ(childUpdates.size(), 1u);
    EXPECT_EQ(childUpdates[0]["devId"].stringValue(), "child1");
    EXPECT_EQ(record("child1")->dps()["2"].intValue(), 77);
}

TEST_F(SocketServiceTest, CommandsWithoutPointsOrLinkFailWithAnError)
{
    startGateway(profile("3.3"));
    struct Case {
        const char* name;
        Value dps;
    };
    for (const Case& c : { Case { "no points", Value::dict() }, Case { "not a dictionary", Value("x") },
             Case { "no link", Value::dict({ { "1", true } }) } }) {
        SCOPED_TRACE(c.name);
        auto error = publish(c.dps);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), 1501);
    }
    EXPECT_TRUE(gateway->requests().empty());
}

TEST_F(SocketServiceTest, AFailedKeyNegotiationLeavesNoRoadForCommands)
{
    m_lpv = 3.4;
    startGateway(profile("3.4"));
    DeviceSimGateway::Faults faults;
    faults.badProof = true;
    gateway->setFaults(faults);
    ASSERT_TRUE(gateway->broadcast("127.0.0.1", udpPort));
    ASSERT_TRUE(eventually([&] { return gateway->acceptedCount() > 0 && gateway->openConnectionCount() == 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(service->isLinked(kGwId));
    EXPECT_FALSE(record()->isLocalOnline());
    auto error = publish(Value::dict({ { "1", false } }));
    ASSERT_TRUE(error.has_value()) << "a gateway that could not prove its key never takes a command";
    EXPECT_EQ(error->code(), 1501);
    EXPECT_TRUE(requestsOfType(7).empty());
}

TEST_F(SocketServiceTest, ARemovedGatewaysLinkIsClosed)
{
    m_lpv = 3.3;
    startGateway(profile("3.3"));
    ASSERT_TRUE(link());
    JVDeviceUtils::gatewayRemoved(kGwId, "1");
    ASSERT_TRUE(eventually([&] { return !service->hasTcp(kGwId) && gateway->openConnectionCount() == 0; }));
}

TEST_F(SocketServiceTest, UdpServersRestartWhileActiveUpToTheLimit)
{
    bool active = true;
    JVSocketService::AppState state;
    state.isActive = [&] { return active; };
    service->setAppState(state);
    startGateway(profile("3.3"));
    for (int restart = 1; restart <= JVSocketService::kMaxUdpRestarts + 1; ++restart) {
        channel->closeUdpServerWithPort(udpPort);
        ASSERT_TRUE(eventually([&] { return service->udpRestartCount() == restart; }));
        clock->advance(JVSocketService::kUdpRestartDelay);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(channel->hasUdpServerWithPort(udpPort), restart <= JVSocketService::kMaxUdpRestarts) << restart;
    }
    // Becoming active again starts afresh.
    service->didBecomeActive();
    EXPECT_TRUE(channel->hasUdpServerWithPort(udpPort));
    EXPECT_EQ(service->udpRestartCount(), 0);

    // In the background a closed server stays closed.
    active = false;
    channel->closeUdpServerWithPort(udpPort);
    ASSERT_TRUE(eventually([&] { return !channel->hasUdpServerWithPort(udpPort); }));
    NSRunLoop::runUntilIdle();
    clock->advance(JVSocketService::kUdpRestartDelay);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(channel->hasUdpServerWithPort(udpPort));
    EXPECT_EQ(service->udpRestartCount(), 0);
}

TEST_F(SocketServiceTest, TheBackgroundTaskStopsListeningWhenItExpires)
{
    std::function<void()> expiration;
    std::vector<unsigned long> ended;
    JVSocketService::AppState state;
    state.isActive = [] { return false; };
    state.beginBackgroundTask = [&](std::function<void()> handler) {
        expiration = std::move(handler);
        return 7ul;
    };
    state.endBackgroundTask = [&](unsigned long id) { ended.push_back(id); };
    service->setAppState(state);
    m_lpv = 3.3;
    startGateway(profile("3.3"));
    ASSERT_TRUE(link());
    service->enterBackground();
    ASSERT_TRUE(expiration);
    service->enterBackground();
    expiration();
    EXPECT_EQ(ended, (std::vector<unsigned long> { 7 }));
    ASSERT_TRUE(eventually([&] { return !channel->hasUdpServerWithPort(udpPort); }));
    ASSERT_TRUE(eventually([&] { return !service->hasTcp(kGwId); }));
    EXPECT_TRUE(service->gatewayList().isEmpty());
    EXPECT_FALSE(record()->isLocalOnline()) << "no longer reachable over the local network";
}

} // namespace

namespace {

// A group report names the group by its local id within the reporting
// gateway's mesh: a group of another mesh with the same local id, or one
// of this mesh with another, takes nothing.
TEST_F(SocketServiceTest, AGroupReportReachesTheGroupOfThatLocalIdInTheGatewaysMesh)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto group = [](const char* id, const char* localId, const char* meshId) {
        return JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", id }, { "productId", "p1" },
            { "localId", localId }, { "meshId", meshId }, { "type", 0 } }));
    };
    cache->addGroupModel(group("501", "0a", "gw_other"), 1);
    cache->addGroupModel(group("502", "0b", kGwId), 1);
    cache->addGroupModel(group("503", "0a", kGwId), 1);
    cache->drain();
    NSRunLoop::runUntilIdle();
    devicekit::NotificationRecorder seen({ kNotificationGroupDpsUpdate, kNotificationDeviceDpsUpdate });
    service->report(kGwId, Value::dict({ { "ctype", 2 }, { "mbid", "0a" }, { "dps", Value::dict({ { "1", true } }) } }));
    cache->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(seen.count(kNotificationGroupDpsUpdate), 1u);
    EXPECT_EQ(seen.last(kNotificationGroupDpsUpdate)->payload["groupId"].stringValue(), "503");
    EXPECT_EQ(cache->getGroupInfoWithGroupId(503)->dps()["1"], Value(true));
    EXPECT_TRUE(cache->getGroupInfoWithGroupId(501)->dps()["1"].isNil());
    EXPECT_EQ(seen.count(kNotificationDeviceDpsUpdate), 0u) << "a group report is no device report";

    // Another gateway's report of the same local id reaches its own group only.
    service->report("gw_other", Value::dict({ { "ctype", 2 }, { "mbid", "0a" }, { "dps", Value::dict({ { "1", false } }) } }));
    cache->drain();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(seen.last(kNotificationGroupDpsUpdate)->payload["groupId"].stringValue(), "501");
    EXPECT_EQ(cache->getGroupInfoWithGroupId(503)->dps()["1"], Value(true));
}

// A gateway whose module announces sub-device addressing ("cadv") is asked
// for each of its sub-devices by node id when the link opens, not for itself.
TEST_F(SocketServiceTest, AGatewayWithSubDeviceAddressingIsQueriedPerSubDevice)
{
    m_lpv = 3.3;
    Value gatewayKind = Value::dict({ { "capability", (1u << 12) | 1 },
        { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "pv", "2.2" }, { "cadv", "1.0.1" } }) } }) } });
    for (const char* node : { "n7", "n8" }) {
        Value child = devicekit::deviceJSON(std::string("child-") + node, 2.2, "");
        child.set("nodeId", node);
        child.set("parentId", kGwId);
        JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(child), 1);
    }
    startGateway(profile("3.3"), 2.2, gatewayKind);
    ASSERT_EQ(record()->deviceType(), 4u);
    ASSERT_TRUE(link());
    ASSERT_TRUE(eventually([&] { return requestsOfType(16).size() == 2; }));
    std::set<std::string> asked;
    for (const auto& r : requestsOfType(16))
        asked.insert(r.body["cid"].stringValue());
    EXPECT_EQ(asked, (std::set<std::string> { "n7", "n8" }));
    EXPECT_TRUE(requestsOfType(10).empty()) << "the gateway itself is not queried";
}

} // namespace

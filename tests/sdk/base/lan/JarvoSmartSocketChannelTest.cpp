// The LAN channel on real sockets against the gateway simulator on
// loopback.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/lan/JarvoSocketLogService.h"
#include "tests/sdk/base/lan/LanRecordingDelegate.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tests/tools/devicesim/Eventually.h"

namespace {

constexpr const char* kGwId = "gw_5f3a";
constexpr const char* kLocalKey = "6c2b9e1f0a7d4c38";

DeviceSimProfile profile(std::string lpv, bool encrypt = true)
{
    DeviceSimProfile profile;
    profile.gwId = kGwId;
    profile.localKey = kLocalKey;
    profile.lpv = std::move(lpv);
    profile.encrypt = encrypt;
    profile.productKey = "pk_lamp";
    profile.dps = Value::dict({ { "1", false }, { "2", 30 } });
    return profile;
}

// What one request's blocks saw.
struct Outcome {
    int successes { 0 };
    int failures { 0 };
    Value body;
    bool done() const { return successes + failures > 0; }
};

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

class LanRig {
public:
    explicit LanRig(DeviceSimProfile device)
        : gateway(device)
        , m_profile(std::move(device))
    {
        EXPECT_TRUE(gateway.start("127.0.0.1", 0));
        channel = JarvoSmartSocketChannel::create();
        channel->setGatewayPort(gateway.tcpPort());
        delegate = std::make_shared<LanRecordingDelegate>();
        channel->addDelegate(delegate);
    }
    ~LanRig()
    {
        channel->closeAllTcpClient();
        gateway.stop();
    }

    Value devInfo() const
    {
        return Value::dict({ { "gwId", m_profile.gwId }, { "localKey", m_profile.localKey }, { "lpv", m_profile.lpv },
            { "encrypt", m_profile.encrypt } });
    }

    // True once the link is ready; false when it ended first.
    bool connect()
    {
        std::size_t connected = delegate->connected.size();
        std::size_t disconnected = delegate->disconnected.size();
        std::size_t negotiated = gateway.negotiatedCount();
        channel->initTcpClientWithHost("127.0.0.1", devInfo());
        eventually([&] {
            return delegate->connected.size() > connected || delegate->disconnected.size() > disconnected;
        });
        if (delegate->connected.size() == connected)
            return false;
        // The app may be ready before the gateway has accepted the
        // connection or read the last negotiation frame; what the gateway
        // sends on its own would go nowhere until then.
        bool keyed = std::strtod(m_profile.lpv.c_str(), nullptr) >= 3.4 && !m_profile.localKey.empty();
        return eventually([&] {
            return gateway.openConnectionCount() > 0 && (!keyed || gateway.negotiatedCount() > negotiated);
        });
    }

    std::shared_ptr<Outcome> send(std::int32_t type, const Value& body,
        std::shared_ptr<JarvoSmartSocketWriteModel>* sent = nullptr)
    {
        auto request = std::make_shared<JarvoSmartSocketWriteModel>();
        request->setGwId(m_profile.gwId);
        request->setType(type);
        request->setBody(body);
        auto outcome = std::make_shared<Outcome>();
        channel->sendTcpRequest(
            request,
            [outcome](const Value& reply) {
                ++outcome->successes;
                outcome->body = reply;
            },
            [outcome] { ++outcome->failures; });
        if (sent)
            *sent = request;
        return outcome;
    }

    bool wait(const std::shared_ptr<Outcome>& outcome)
    {
        return eventually([&] { return outcome->done(); });
    }

    // The command body the LAN service builds: with the counters below
    // 3.4, wrapped from 3.4 on.
    Value command(const Value& dps, std::int64_t s) const
    {
        Value body = Value::dict({ { "devId", m_profile.gwId }, { "dps", dps } });
        if (std::strtod(m_profile.lpv.c_str(), nullptr) < 3.4)
            return Value::dict({ { "t", "1700000000" }, { "s", s }, { "o", 0 }, { "uid", "u1" },
                { "devId", m_profile.gwId }, { "dps", dps } });
        return Value::dict({ { "protocol", 5 }, { "t", 1'700'000'000 }, { "s", s }, { "o", 0 }, { "data", body } });
    }

    DeviceSimGateway gateway;
    std::shared_ptr<JarvoSmartSocketChannel> channel;
    std::shared_ptr<LanRecordingDelegate> delegate;

private:
    DeviceSimProfile m_profile;
};

// Records the analytics events the channel posts.
struct EventRecorder {
    EventRecorder()
    {
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) { events.push_back(note.userInfo["event"].stringValue()); });
    }
    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> events;
};

} // namespace

TEST(LanChannelTest, EveryFrameTypeWorksInEveryProtocolVersion)
{
    struct Case {
        const char* name;
        DeviceSimProfile device;
    };
    for (const Case& c : { Case { "3.3 plain", profile("3.3", false) }, Case { "3.3 sealed", profile("3.3", true) },
             Case { "3.4 negotiated", profile("3.4") } }) {
        SCOPED_TRACE(c.name);
        LanRig rig(c.device);
        ASSERT_TRUE(rig.connect());
        EXPECT_TRUE(rig.channel->hasTcpClientWithDevId(kGwId));

        auto heartbeat = rig.send(9, Value::dict());
        ASSERT_TRUE(rig.wait(heartbeat));
        EXPECT_EQ(heartbeat->successes, 1);
        EXPECT_TRUE(heartbeat->body.isDictionary());

        auto info = rig.send(10, Value::dict({ { "gwId", kGwId } }));
        ASSERT_TRUE(rig.wait(info));
        EXPECT_EQ(info->body["gwId"].stringValue(), kGwId);
        EXPECT_EQ(info->body["productKey"].stringValue(), "pk_lamp");

        auto query = rig.send(18, Value::dict({ { "dpId", Value::array({ 1, 2 }) } }));
        ASSERT_TRUE(rig.wait(query));
        EXPECT_EQ(query->body["dps"]["2"].intValue(), 30);

        // A command completes once written; the device then reports.
        auto command = rig.send(7, rig.command(Value::dict({ { "1", true } }), 41));
        EXPECT_EQ(command->successes, 1) << "written-only types complete at once";
        EXPECT_TRUE(command->body.isNil());
        ASSERT_TRUE(eventually([&] { return !rig.delegate->recordsOfType(8).empty(); }));
        auto report = rig.delegate->recordsOfType(8)[0];
        EXPECT_EQ(report.body()["dps"], Value::dict({ { "1", true } }));
        EXPECT_EQ(rig.gateway.dps()["1"], Value(true));

        auto unsupported = rig.send(12, Value::dict({ { "token", "abc" } }));
        ASSERT_TRUE(rig.wait(unsupported));
        EXPECT_EQ(unsupported->failures, 1);
        auto errors = rig.delegate->recordsOfType(12);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code(), 1);
        EXPECT_EQ(errors[0].error(), "unsupported frame type 12");

        // What the gateway read is what was sent, under the indexes given.
        std::vector<std::int32_t> types;
        for (const auto& request : rig.gateway.requests())
            if (request.type != 3 && request.type != 5)
                types.push_back(request.type);
        EXPECT_EQ(types, (std::vector<std::int32_t> { 9, 10, 18, 7, 12 }));
        auto requests = rig.gateway.requests();
        auto sentCommand = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.type == 7; });
        ASSERT_NE(sentCommand, requests.end());
        const Value& body = sentCommand->body;
        const Value& dps = body.contains("data") ? body["data"]["dps"] : body["dps"];
        EXPECT_EQ(dps["1"], Value(true));
    }
}

TEST(LanChannelTest, ThreeFourCarriesTheCountersOutsideTheJson)
{
    LanRig rig(profile("3.4"));
    ASSERT_TRUE(rig.connect());
    rig.send(7, rig.command(Value::dict({ { "2", 55 } }), 1234));
    ASSERT_TRUE(eventually([&] { return !rig.delegate->recordsOfType(8).empty(); }));
    EXPECT_EQ(rig.gateway.negotiatedCount(), 1u);
    auto requests = rig.gateway.requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].type, 3);
    EXPECT_EQ(requests[1].type, 5);
    const auto& command = requests[2];
    EXPECT_EQ(command.version, 34);
    EXPECT_EQ(command.body["s"].intValue(), 1234);
    EXPECT_EQ(command.body["o"].intValue(), 0);
    EXPECT_EQ(command.body["protocol"].intValue(), 5);
    EXPECT_EQ(command.body["data"]["dps"]["2"].intValue(), 55);
    // The device's report: the points of "data" plus its counters.
    auto report = rig.delegate->recordsOfType(8)[0];
    EXPECT_EQ(report.body()["dps"]["2"].intValue(), 55);
    EXPECT_EQ(report.body()["s"].intValue(), 1);
    EXPECT_TRUE(report.body().contains("o"));
}

TEST(LanChannelTest, WrongProofClosesTheLinkAndNothingBecomesReady)
{
    LanRig rig(profile("3.4"));
    DeviceSimGateway::Faults faults;
    faults.badProof = true;
    rig.gateway.setFaults(faults);
    EXPECT_FALSE(rig.connect());
    ASSERT_EQ(rig.delegate->disconnected.size(), 1u);
    ASSERT_TRUE(rig.delegate->disconnected[0].error.has_value());
    EXPECT_EQ(rig.delegate->disconnected[0].error->domain(), JarvoSmartSocketChannel::kErrorDomain);
    EXPECT_EQ(rig.delegate->disconnected[0].error->code(), JarvoSmartSocketChannel::NegotiationFailed);
    EXPECT_TRUE(rig.delegate->connected.empty());
    EXPECT_FALSE(rig.channel->hasTcpClientWithDevId(kGwId));
    EXPECT_EQ(rig.gateway.negotiatedCount(), 0u);
    auto late = rig.send(9, Value::dict());
    EXPECT_EQ(late->failures, 1) << "no link: the request fails at once";
}

TEST(LanChannelTest, AGatewayThatNeverNegotiatesIsNotReadyAndTimesOut)
{
    auto clock = ManualClock::install();
    LanRig rig(profile("3.4"));
    DeviceSimGateway::Faults faults;
    faults.silent = true;
    rig.gateway.setFaults(faults);
    rig.channel->initTcpClientWithHost("127.0.0.1", rig.devInfo());
    ASSERT_TRUE(eventually([&] { return rig.gateway.requests().size() == 1; })) << "the app's nonce";
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(rig.channel->hasTcpClientWithDevId(kGwId));
    auto early = rig.send(9, Value::dict());
    EXPECT_EQ(early->failures, 1) << "a 3.4 link without its key carries nothing";

    clock->advance(JarvoSmartSocketChannel::kDefaultRequestTimeout - 0.1);
    EXPECT_TRUE(rig.delegate->disconnected.empty());
    clock->advance(0.1);
    ASSERT_TRUE(eventually([&] { return !rig.delegate->disconnected.empty(); }));
    ASSERT_TRUE(rig.delegate->disconnected[0].error.has_value());
    EXPECT_EQ(rig.delegate->disconnected[0].error->code(), JarvoSmartSocketChannel::NegotiationTimedOut);
    EXPECT_TRUE(rig.delegate->connected.empty());
}

TEST(LanChannelTest, ASilentPeerTimesOutEveryRequestOnce)
{
    auto clock = ManualClock::install();
    LanRig rig(profile("3.3"));
    DeviceSimGateway::Faults faults;
    faults.ignoredTypes = { 9, 18 };
    rig.gateway.setFaults(faults);
    rig.channel->setRequestTimeout(5);
    ASSERT_TRUE(rig.connect());
    auto heartbeat = rig.send(9, Value::dict());
    clock->advance(2);
    auto query = rig.send(18, Value::dict());
    ASSERT_TRUE(eventually([&] { return rig.gateway.requests().size() == 2; }));
    EXPECT_EQ(rig.channel->pendingRequestCount(kGwId), 2u);
    clock->advance(2.9);
    EXPECT_FALSE(heartbeat->done());
    clock->advance(0.1);
    EXPECT_EQ(heartbeat->failures, 1);
    EXPECT_FALSE(query->done());
    clock->advance(2);
    EXPECT_EQ(query->failures, 1);
    clock->advance(60);
    EXPECT_EQ(heartbeat->failures + heartbeat->successes + query->failures + query->successes, 2);
    EXPECT_EQ(rig.channel->pendingRequestCount(kGwId), 0u);
    EXPECT_TRUE(rig.channel->hasTcpClientWithDevId(kGwId)) << "a time-out does not end the link";
}

TEST(LanChannelTest, ABrokenReplyLeavesItsRequestToTheTimeOut)
{
    auto clock = ManualClock::install();
    EventRecorder events;
    LanRig rig(profile("3.3"));
    DeviceSimGateway::Faults faults;
    faults.brokenReplies = true;
    rig.gateway.setFaults(faults);
    ASSERT_TRUE(rig.connect());
    auto heartbeat = rig.send(9, Value::dict());
    ASSERT_TRUE(eventually([&] { return events.saw("8dc9d76ba329fcf8f474487fa4e3286c"); }));
    EXPECT_FALSE(heartbeat->done());
    EXPECT_TRUE(rig.delegate->tcpRecords.empty());
    clock->advance(JarvoSmartSocketChannel::kDefaultRequestTimeout);
    EXPECT_EQ(heartbeat->failures, 1);
}

TEST(LanChannelTest, ADroppedConnectionFailsWhatWaits)
{
    LanRig rig(profile("3.4"));
    DeviceSimGateway::Faults faults;
    faults.ignoredTypes = { 9 };
    rig.gateway.setFaults(faults);
    ASSERT_TRUE(rig.connect());
    auto first = rig.send(9, Value::dict());
    auto second = rig.send(9, Value::dict());
    ASSERT_TRUE(eventually([&] { return rig.gateway.requests().size() == 4; }));
    rig.gateway.dropConnections();
    ASSERT_TRUE(eventually([&] { return first->done() && second->done(); }));
    EXPECT_EQ(first->failures, 1);
    EXPECT_EQ(second->failures, 1);
    ASSERT_EQ(rig.delegate->disconnected.size(), 1u);
    EXPECT_EQ(rig.delegate->disconnected[0].devId, kGwId);
    EXPECT_TRUE(rig.delegate->disconnected[0].error.has_value());
    EXPECT_FALSE(rig.channel->hasTcpClientWithDevId(kGwId));

    // A new connection negotiates a new key.
    rig.gateway.setFaults({});
    ASSERT_TRUE(rig.connect());
    auto again = rig.send(9, Value::dict());
    ASSERT_TRUE(rig.wait(again));
    EXPECT_EQ(again->successes, 1);
    EXPECT_EQ(rig.gateway.negotiatedCount(), 2u);
}

TEST(LanChannelTest, ClosingDropsPendingRequestsSilently)
{
    struct Case {
        const char* name;
        bool all;
        std::size_t disconnectReports;
    };
    for (const Case& c : { Case { "close all", true, 0 }, Case { "close one", false, 1 } }) {
        SCOPED_TRACE(c.name);
        LanRig rig(profile("3.3"));
        DeviceSimGateway::Faults faults;
        faults.ignoredTypes = { 9 };
        rig.gateway.setFaults(faults);
        ASSERT_TRUE(rig.connect());
        auto pending = rig.send(9, Value::dict());
        ASSERT_TRUE(eventually([&] { return rig.gateway.requests().size() == 1; }));
        if (c.all)
            rig.channel->closeAllTcpClient();
        else
            rig.channel->closeTcpClientWithDevId(kGwId);
        ASSERT_TRUE(eventually([&] { return rig.gateway.openConnectionCount() == 0; }));
        if (c.disconnectReports) {
            ASSERT_TRUE(eventually([&] { return !rig.delegate->disconnected.empty(); }));
        }
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(pending->done());
        EXPECT_EQ(rig.delegate->disconnected.size(), c.disconnectReports);
        EXPECT_FALSE(rig.channel->hasTcpClientWithDevId(kGwId));
        EXPECT_EQ(rig.channel->pendingRequestCount(kGwId), 0u);
    }
}

TEST(LanChannelTest, IndexesWrapAt65535AndStillMatch)
{
    LanRig rig(profile("3.3"));
    ASSERT_TRUE(rig.connect());
    rig.channel->setTag(65532);
    std::vector<std::shared_ptr<Outcome>> outcomes;
    std::vector<std::int32_t> given;
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<JarvoSmartSocketWriteModel> sent;
        outcomes.push_back(rig.send(9, Value::dict({ { "n", i } }), &sent));
        given.push_back(sent->index());
    }
    EXPECT_EQ(given, (std::vector<std::int32_t> { 65533, 65534, 0, 1 }));
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(rig.wait(outcome));
        EXPECT_EQ(outcome->successes, 1);
    }
    std::vector<std::int32_t> seen;
    for (const auto& request : rig.gateway.requests())
        seen.push_back(request.index);
    EXPECT_EQ(seen, given);
}

TEST(LanChannelTest, FramesCutIntoPiecesAreReassembled)
{
    LanRig rig(profile("3.4"));
    DeviceSimGateway::Faults faults;
    faults.splitWrites = true;
    rig.gateway.setFaults(faults);
    ASSERT_TRUE(rig.connect());
    auto query = rig.send(18, Value::dict());
    ASSERT_TRUE(rig.wait(query));
    EXPECT_EQ(query->successes, 1);
    rig.gateway.report(Value::dict({ { "2", 31 } }));
    rig.gateway.report(Value::dict({ { "2", 32 } }));
    ASSERT_TRUE(eventually([&] { return rig.delegate->recordsOfType(8).size() == 2; }));
    EXPECT_EQ(rig.delegate->recordsOfType(8)[1].body()["dps"]["2"].intValue(), 32);
}

TEST(LanChannelTest, GarbageOnTheStreamIsDroppedAndTheLinkGoesOn)
{
    EventRecorder events;
    LanRig rig(profile("3.3"));
    ASSERT_TRUE(rig.connect());
    rig.gateway.sendRaw(bytesFromString("HTTP/1.1 400 Bad Request\r\n\r\n"));
    ASSERT_TRUE(eventually([&] { return events.saw("8dc9d76ba329fcf8f474487fa4e3286c"); }));
    rig.gateway.report(Value::dict({ { "1", true } }));
    ASSERT_TRUE(eventually([&] { return !rig.delegate->recordsOfType(8).empty(); }));
    EXPECT_EQ(rig.delegate->tcpRecords.size(), 1u);
}

TEST(LanChannelTest, ARefusedConnectIsReportedAndRequestsFailAtOnce)
{
    LanRig rig(profile("3.3"));
    rig.gateway.stop();
    EXPECT_FALSE(rig.connect());
    ASSERT_EQ(rig.delegate->disconnected.size(), 1u);
    ASSERT_TRUE(rig.delegate->disconnected[0].error.has_value());
    auto request = rig.send(9, Value::dict());
    EXPECT_EQ(request->failures, 1);
}

TEST(LanChannelTest, BroadcastsAreCheckedAndInactiveGatewaysKept)
{
    LanRig rig(profile("3.3"));
    std::uint16_t port = freeUdpPort();
    rig.channel->initUdpServerWithPort(port);
    ASSERT_TRUE(rig.channel->hasUdpServerWithPort(port));

    ASSERT_TRUE(rig.gateway.broadcast("127.0.0.1", port, false));
    Value lettered = rig.gateway.broadcastBody(true);
    lettered.set("ip", "192.168.1.2x");
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", port, 19, lettered, true));
    Value anonymous = rig.gateway.broadcastBody(true);
    anonymous.set("gwId", "");
    ASSERT_TRUE(DeviceSimGateway::sendDatagram("127.0.0.1", port, 35, anonymous, true));
    // The app's own datagram comes back on loopback and is not read.
    rig.channel->sendUdpRequestWithHost("127.0.0.1", port, 19, rig.gateway.broadcastBody(true), nullptr, nullptr);
    ASSERT_TRUE(rig.gateway.broadcast("127.0.0.1", port, true, false));

    ASSERT_TRUE(eventually([&] { return rig.delegate->udpRecords.size() >= 2; }));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(rig.delegate->udpRecords.size(), 2u);
    EXPECT_EQ(rig.delegate->udpRecords[0].type(), 19);
    EXPECT_EQ(rig.delegate->udpRecords[0].body()["active"].intValue(), 0);
    EXPECT_EQ(rig.delegate->udpRecords[1].body()["active"].intValue(), 2);
    EXPECT_EQ(rig.channel->inactiveDevices()[kGwId]["ip"].stringValue(), "127.0.0.1");
    rig.channel->removeInactiveDevice(kGwId);
    EXPECT_TRUE(rig.channel->inactiveDevices().isEmpty());

    rig.channel->closeUdpServerWithPort(port);
    ASSERT_TRUE(eventually([&] { return !rig.delegate->udpCloses.empty(); }));
    EXPECT_FALSE(rig.channel->hasUdpServerWithPort(port));
    bool failed = false;
    rig.channel->sendUdpRequestWithHost("127.0.0.1", port, 19, Value::dict(), nullptr, [&] { failed = true; });
    EXPECT_TRUE(failed);
}

TEST(LanChannelTest, AUdpPortTakenByAnotherProgramCanBeRetried)
{
    LanRig rig(profile("3.3"));
    int occupier = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(occupier, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(occupier, reinterpret_cast<sockaddr*>(&address), &length);
    std::uint16_t port = ntohs(address.sin_port);

    rig.channel->initUdpServerWithPort(port);
    EXPECT_FALSE(rig.channel->hasUdpServerWithPort(port));
    ::close(occupier);
    rig.channel->initUdpServerWithPort(port);
    EXPECT_TRUE(rig.channel->hasUdpServerWithPort(port));
    rig.channel->initUdpServerWithPort(port);
    ASSERT_TRUE(rig.gateway.broadcast("127.0.0.1", port));
    ASSERT_TRUE(eventually([&] { return !rig.delegate->udpRecords.empty(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(rig.delegate->udpRecords.size(), 1u) << "a second open of the port keeps the first socket";
    rig.channel->closeUdpServerWithPort(port);
    ASSERT_TRUE(eventually([&] { return !rig.delegate->udpCloses.empty(); }));
}

namespace {

constexpr const char* kConnectedEvent = "71cc4def3e0d6cb2acb1a4d8358c2e38";
constexpr const char* kDisconnectedEvent = "62fd12abceb6f2b27838edc3494cf4ac";

// The channel's analytics: its events whole, and the socket-log records
// of each batch the log service posts.
struct AnalyticsRecorder {
    AnalyticsRecorder()
    {
        // Records earlier tests left in the shared service are theirs.
        JarvoSocketLogService::sharedInstance()->sendApms();
        NSRunLoop::runUntilIdle();
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) {
                if (note.userInfo["event"].stringValue() == JarvoSocketLogService::kBatchEvent)
                    for (const auto& record : note.userInfo["attributes"]["data"].arrayValue())
                        records.push_back(record);
                else
                    events.push_back(note.userInfo);
            });
    }
    // Events reach the centre through the main queue.
    std::vector<Value> eventsNamed(const std::string& name) const
    {
        NSRunLoop::runUntilIdle();
        std::vector<Value> found;
        for (const auto& e : events)
            if (e["event"].stringValue() == name)
                found.push_back(e["attributes"]);
        return found;
    }
    // Flushes the service and gives the records of one type.
    std::vector<Value> recordsOfType(std::uint32_t type)
    {
        JarvoSocketLogService::sharedInstance()->sendApms();
        NSRunLoop::runUntilIdle();
        std::vector<Value> found;
        for (const auto& r : records)
            if (r["type"].intValue() == type)
                found.push_back(r);
        return found;
    }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<Value> events;
    std::vector<Value> records;
};

} // namespace

TEST(LanChannelTest, ReadyLinksAreReportedWithTheirVersion)
{
    for (const char* lpv : { "3.3", "3.4" }) {
        SCOPED_TRACE(lpv);
        AnalyticsRecorder analytics;
        LanRig rig(profile(lpv));
        ASSERT_TRUE(rig.connect());
        auto connected = analytics.eventsNamed(kConnectedEvent);
        ASSERT_EQ(connected.size(), 1u);
        EXPECT_EQ(connected[0]["devId"].stringValue(), kGwId);
        EXPECT_EQ(connected[0]["v"].stringValue(), lpv);
        const std::string t = connected[0]["t"].stringValue();
        ASSERT_GE(t.size(), 4u) << t;
        EXPECT_EQ(t.substr(t.size() - 3, 1), ".") << t;
        EXPECT_GE(std::strtod(t.c_str(), nullptr), 0.0) << t;
        auto started = analytics.recordsOfType(1);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0]["devId"].stringValue(), kGwId);
    }
}

TEST(LanChannelTest, EveryStepOfALinkLeavesItsSocketRecord)
{
    AnalyticsRecorder analytics;
    LanRig rig(profile("3.3"));
    ASSERT_TRUE(rig.connect());

    // Written and answered: a type-3 record, then a type-4 one.
    std::shared_ptr<JarvoSmartSocketWriteModel> sent;
    auto heartbeat = rig.send(9, Value::dict({ { "n", 7 } }), &sent);
    ASSERT_TRUE(rig.wait(heartbeat));
    EXPECT_EQ(heartbeat->successes, 1);
    auto written = analytics.recordsOfType(3);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["devId"].stringValue(), kGwId);
    EXPECT_EQ(written[0]["msg"]["type"].intValue(), 9);
    EXPECT_EQ(written[0]["msg"]["index"].intValue(), sent->index());
    EXPECT_EQ(written[0]["msg"]["body"]["n"].intValue(), 7);
    auto matched = analytics.recordsOfType(4);
    ASSERT_EQ(matched.size(), 1u);
    ASSERT_EQ(matched[0]["msg"].arrayValue().size(), 1u);
    EXPECT_EQ(matched[0]["msg"][0]["type"].intValue(), 9);
    EXPECT_EQ(matched[0]["msg"][0]["index"].intValue(), sent->index());
    EXPECT_EQ(matched[0]["msg"][0]["code"].intValue(), 0);

    // A gateway the channel has no link to.
    auto stray = std::make_shared<JarvoSmartSocketWriteModel>();
    stray->setGwId("gw_unknown");
    stray->setType(7);
    stray->setBody(Value::dict({ { "dps", Value::dict({ { "1", true } }) } }));
    int strayFailures = 0;
    rig.channel->sendTcpRequest(stray, [](const Value&) {}, [&] { ++strayFailures; });
    EXPECT_EQ(strayFailures, 1);
    auto notConnected = analytics.recordsOfType(8);
    ASSERT_EQ(notConnected.size(), 1u);
    EXPECT_EQ(notConnected[0]["devId"].stringValue(), "gw_unknown");
    EXPECT_EQ(notConnected[0]["dps"].stringValue(), "tcp is not connect");
    EXPECT_EQ(notConnected[0]["msg"]["type"].intValue(), 7);

    // The connection ends under a waiting request: type 7 for it, and
    // the disconnect event with the error.
    DeviceSimGateway::Faults faults;
    faults.ignoredTypes = { 9 };
    rig.gateway.setFaults(faults);
    auto waiting = rig.send(9, Value::dict({ { "n", 8 } }));
    ASSERT_TRUE(eventually([&] { return rig.gateway.requests().size() == 2; }));
    rig.gateway.dropConnections();
    ASSERT_TRUE(rig.wait(waiting));
    EXPECT_EQ(waiting->failures, 1);
    ASSERT_EQ(rig.delegate->disconnected.size(), 1u);
    ASSERT_TRUE(rig.delegate->disconnected[0].error.has_value());
    auto failed = analytics.recordsOfType(7);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["dps"].stringValue(), rig.delegate->disconnected[0].error->description());
    EXPECT_EQ(failed[0]["msg"]["body"]["n"].intValue(), 8);
    auto lost = analytics.eventsNamed(kDisconnectedEvent);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0]["devId"].stringValue(), kGwId);
    EXPECT_EQ(lost[0]["error"].stringValue(), rig.delegate->disconnected[0].error->description());
    EXPECT_EQ(lost[0]["errorCode"].intValue(), rig.delegate->disconnected[0].error->code());
    EXPECT_TRUE(analytics.recordsOfType(6).empty()) << "an ended-with-error link is no clean end";

    // The app closes the next link: a type-5 record, then the clean end.
    rig.gateway.setFaults({});
    ASSERT_TRUE(rig.connect());
    rig.channel->closeTcpClientWithDevId(kGwId);
    ASSERT_TRUE(eventually([&] { return rig.delegate->disconnected.size() == 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(rig.delegate->disconnected[1].error.has_value());
    auto closed = analytics.recordsOfType(5);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["devId"].stringValue(), kGwId);
    auto clean = analytics.recordsOfType(6);
    ASSERT_EQ(clean.size(), 1u);
    EXPECT_EQ(clean[0]["devId"].stringValue(), kGwId);
    lost = analytics.eventsNamed(kDisconnectedEvent);
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[1], Value::dict({ { "devId", kGwId } }));
    EXPECT_EQ(analytics.recordsOfType(1).size(), 2u);
}

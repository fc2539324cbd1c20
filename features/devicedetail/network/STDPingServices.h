#pragma once
// One ping series against one host, one echo at a time over the ICMP
// pinger (JVSocketPing): five echoes, each given 500 ms for its reply, a
// one-second pause between them, and a record for every step handed to
// the caller (STDPingItem): the start, each reply, time-out or failed
// send, and the end. A pinger that fails (no address, no socket) ends the
// series with an error record and the end record. Time-outs and pauses
// run on the platform clock.
//
//   auto series = STDPingServices::startPingAddress("127.0.0.1",
//       [](const STDPingItem& item, const std::vector<STDPingItem>* items) { ... });
//
// JXDeviceSimplePing pings the cloud's host (a gateway address stripped
// to its host) and counts what was sent and answered.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketPing.h"

struct STDPingItem {
    enum Status : std::int64_t { Start = 0, FailToSend = 1, Reply = 2, Unexpected = 3, Timeout = 4, Error = 5, Finished = 6 };
    std::string originalAddress;
    std::string IPAddress;
    std::uint64_t dateBytesLength { 0 };
    double timeMilliseconds { 0 };
    std::int64_t timeToLive { 0 };
    std::int64_t ICMPSequence { 0 };
    std::int64_t status { Start };

    std::string description() const;
    static std::string statisticsWithPingItems(const std::vector<STDPingItem>& items);
    // Transmitted (neither error nor end) and received (replies).
    static std::pair<std::int64_t, std::int64_t> counts(const std::vector<STDPingItem>& items);
};

class STDPingServices : public JVSocketPingDelegate, public std::enable_shared_from_this<STDPingServices> {
public:
    // The list is null for the start record.
    using Handler = std::function<void(const STDPingItem& item, const std::vector<STDPingItem>* items)>;

    static std::shared_ptr<STDPingServices> startPingAddress(const std::string& address, Handler handler);
    explicit STDPingServices(std::string address);
    ~STDPingServices() override;

    void setCallbackHandler(Handler h) { m_handler = std::move(h); }
    double timeoutMilliseconds { 500 };
    std::int64_t maximumPingTimes { 5 };

    void startPing();
    void reping();
    void cancel();
    const std::vector<STDPingItem>& pingItems() const { return m_items; }

    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string& address) override;
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError&) override;
    void jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence) override;
    void jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence, const NSError&) override;
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes& packet, int ttl, std::uint16_t sequence,
        double elapsedSeconds) override;

private:
    void timeoutFired();
    void handle(const STDPingItem& item);
    void emit(const STDPingItem& item, bool withList);
    STDPingItem base(std::int64_t status) const;

    std::string m_address;
    std::shared_ptr<JVSocketPing> m_ping;
    Handler m_handler;
    bool m_hasStarted { false };
    bool m_finished { false };
    std::int64_t m_repingTimes { 0 };
    std::int64_t m_sequenceNumber { 0 };
    std::vector<STDPingItem> m_items;
    // Bumped to drop a scheduled time-out or pause.
    std::uint64_t m_timeoutToken { 0 }, m_pauseToken { 0 };
};

class JXDeviceSimplePing {
public:
    ~JXDeviceSimplePing() { clean(); }
    void setHostName(std::string host) { m_hostName = std::move(host); }
    void setPingResult(std::function<void(std::int64_t, std::int64_t)> r) { m_result = std::move(r); }

    void pingJarvoSever();
    void clean();
    static std::string filteHostName(std::string host);

private:
    std::string m_hostName;
    std::function<void(std::int64_t, std::int64_t)> m_result;
    std::shared_ptr<STDPingServices> m_ping;
};

#pragma once
// JVSocketPingManager: pings one address a given number of times with
// JVSocketPing, each ping 1 s after the outcome of the one before and each
// with its own time-out, then hands the loss and reply times to its
// delegate and, when asked and given a token, reports them to the cloud.
//
//   auto runner = JVSocketPingManager::sharedInstance();
//   runner->setDelegate(listener);
//   runner->startPingSocketWithAddress("https://api.example.com", 2000, 5, true, token);
//
// With no reply at all the average is absent (not 0/0); the report then
// carries 0 for average, minimum and maximum. A start while a run is going
// changes nothing. A pinger failure ends the run without statistics.
//
// Thread-safety: main thread; timers and the pinger's calls on the main
// queue, on the platform clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/diagnostics/netdiag/JVSocketPingService.h"
#include "platform/net/JVSocketPing.h"

class NSTimer;

struct JVSocketPingModel {
    enum Status : std::int64_t { SendFailed = 1, Reply = 2, TimedOut = 4 };
    std::string originalAddress;
    std::string IPAddress;
    std::uint64_t dateBytesLength { 0 };
    double timeMilliseconds { 0 };
    std::int64_t timeToLive { 0 };
    std::int64_t ICMPSequence { 0 };
    std::int64_t status { 0 };
};

class JVSocketPingManagerDelegate {
public:
    virtual ~JVSocketPingManagerDelegate() = default;
    virtual void jv_socketPingWithAllCount(std::int64_t all, std::int64_t received, float minElapsed, float maxElapsed,
        std::optional<float> averageElapsed) = 0;
};

class JVSocketPingManager : public JVSocketPingDelegate, public std::enable_shared_from_this<JVSocketPingManager> {
public:
    static std::shared_ptr<JVSocketPingManager> sharedInstance();

    void setDelegate(const std::shared_ptr<JVSocketPingManagerDelegate>& delegate) { m_delegate = delegate; }
    // Tests put their own report channel here.
    void setSocketPingService(std::shared_ptr<JVSocketPingService> service) { m_service = std::move(service); }

    void startPingSocketWithAddress(const std::string& address, std::int64_t timeoutMilliseconds, std::int64_t pingTimes,
        bool needLog, const std::string& token);
    void cancel();

    bool isRunning() const { return m_ping != nullptr; }
    const std::string& address() const { return m_address; }
    const std::string& token() const { return m_token; }
    const std::vector<JVSocketPingModel>& pingItemArray() const { return m_items; }

    // The report record of a run.
    static Value reportData(const std::vector<JVSocketPingModel>& items, const std::string& address, const std::string& token,
        double nowMilliseconds);

    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string&) override;
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError&) override;
    void jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence) override;
    void jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence, const NSError&) override;
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes& packet, int ttl, std::uint16_t sequence,
        double elapsedSeconds) override;

private:
    void reping();
    void timeoutActionFired();
    void handlePingItem(JVSocketPingModel item);
    void cancelTimeout();

    std::weak_ptr<JVSocketPingManagerDelegate> m_delegate;
    std::shared_ptr<JVSocketPingService> m_service;
    std::shared_ptr<JVSocketPing> m_ping;
    std::shared_ptr<NSTimer> m_timeout;
    // Not cancelled with the run: when it fires without one it does nothing.
    std::shared_ptr<NSTimer> m_repingTimer;
    std::vector<JVSocketPingModel> m_items;
    std::string m_address, m_token;
    double m_timeoutMilliseconds { 0 };
    std::int64_t m_maximumPingTimes { 0 };
    std::int64_t m_repingTimes { 0 };
    std::int64_t m_sequenceNumber { 0 };
    bool m_needLog { false };
};

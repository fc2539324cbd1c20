/*
 * Runs a series of single pings as a small state machine. Each start of the pinger leads to a
 * callback that arms a time-out and sends one packet; the reply, send failure or time-out becomes
 * a model for handlePingItem(). That either schedules reping(), which restarts the pinger and so
 * repeats the cycle, or closes the run with statistics, the delegate call and the optional report.
 * A non-null m_ping marks a run in progress, from the start until cancel(), and timers that fire
 * late check it.
 */
#include "features/diagnostics/netdiag/JVSocketPingManager.h"
#include "features/diagnostics/netdiag/JVNetDiagnoHostText.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/log/JVSDKLog.h"

namespace {

constexpr const char* kLogModule = "JarvoSmartHomeKit";

struct Statistics {
    std::int64_t all { 0 }, received { 0 };
    double sum { 0 };
    float min { 0 }, max { 0 };
};

// Replies of 20, 35 and 11 ms with one time-out give all 4, received 3, sum 66, min 11 and max 35.
Statistics statisticsOf(const std::vector<JVSocketPingModel>& items)
{
    Statistics s;
    s.all = std::int64_t(items.size());
    bool first = true;
    for (const auto& item : items) {
        if (item.status != JVSocketPingModel::Reply)
            continue;
        ++s.received;
        s.sum += item.timeMilliseconds;
        const float t = float(item.timeMilliseconds);
        // The first reply seeds both extremes; comparing with the initial 0 would leave the
        // minimum at 0 for good.
        s.min = first ? t : std::min(s.min, t);
        s.max = first ? t : std::max(s.max, t);
        first = false;
    }
    return s;
}

} // namespace

std::shared_ptr<JVSocketPingManager> JVSocketPingManager::sharedInstance()
{
    // The heap-held pointer is never destroyed, so the instance stays valid during static
    // destruction at exit. It is a shared_ptr because starting a run calls shared_from_this().
    static auto& instance = *new auto(std::make_shared<JVSocketPingManager>());
    return instance;
}

Value JVSocketPingManager::reportData(const std::vector<JVSocketPingModel>& items, const std::string& address,
    const std::string& token, double nowMilliseconds)
{
    const Statistics s = statisticsOf(items);
    // Conversion cuts off the fraction: replies of 10.5 and 12.2 ms average 11.35 and are reported
    // as 11, with minimum 10 and maximum 12. The delegate gets the uncut floats.
    const std::int32_t average = s.received ? std::int32_t(float(s.sum) / float(s.received)) : 0;
    return Value::dict({
        { "logType", "net_socket_ping" },
        { "log",
            Value::dict({ { "packet_send_count", s.all }, { "packet_receive_count", s.received }, { "elapsed_time_avg", average },
                { "elapsed_time_min", std::int32_t(s.min) }, { "elapsed_time_max", std::int32_t(s.max) }, { "domain_name", address },
                { "token", token } }) },
        { "occurTime", nowMilliseconds },
    });
}

void JVSocketPingManager::startPingSocketWithAddress(const std::string& address, std::int64_t timeoutMilliseconds,
    std::int64_t pingTimes, bool needLog, const std::string& token)
{
    if (m_ping)
        return;
    m_items.clear();
    // This converted form is what gets pinged and what the models and the report carry, not the
    // caller's text.
    m_address = jv_netDiagnoWithoutSecureScheme(address);
    m_repingTimes = 0;
    m_token = token;
    m_needLog = needLog;
    m_timeoutMilliseconds = double(timeoutMilliseconds);
    m_maximumPingTimes = pingTimes;
    // A new pinger for each run lets a time-out tell its own run from a later one by comparing
    // pointers.
    m_ping = std::make_shared<JVSocketPing>(m_address);
    m_ping->setAddressStyle(JVSocketPing::AddressStyle::Any);
    m_ping->setDelegate(std::static_pointer_cast<JVSocketPingDelegate>(shared_from_this()));
    m_ping->start();
}

void JVSocketPingManager::cancelTimeout()
{
    if (m_timeout)
        m_timeout->invalidate();
    m_timeout.reset();
}

// Ends the run without telling the delegate. The items, address and token stay readable until the
// next start replaces them.
void JVSocketPingManager::cancel()
{
    cancelTimeout();
    if (m_ping)
        m_ping->stop();
    m_ping.reset();
}

void JVSocketPingManager::jv_socketPing_didStartWithAddress(JVSocketPing& ping, const std::string&)
{
    // Armed before the send: a send that fails at once reports, and may end
    // the run, inside sendPacket, and its report cancels this time-out.
    cancelTimeout();
    std::weak_ptr<JVSocketPingManager> weak = weak_from_this();
    std::weak_ptr<JVSocketPing> thisRun = m_ping;
    // The timer takes seconds, so a limit of 2000 ms becomes 2.0.
    m_timeout = NSTimer::scheduledTimer(m_timeoutMilliseconds / 1000.0, false, [weak, thisRun] {
        auto self = weak.lock();
        // A time-out of an ended or later run is not this run's.
        if (self && self->m_ping && self->m_ping == thisRun.lock())
            self->timeoutActionFired();
    });
    ping.sendPacket(ping.packetWithPingData(std::nullopt));
}

void JVSocketPingManager::jv_socketPing_didFailWithError(JVSocketPing&, const NSError&)
{
    cancel();
    JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "didFailWithError  ---");
}

void JVSocketPingManager::jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence)
{
    // Kept for timeoutActionFired(), which has no packet from which to read the number.
    m_sequenceNumber = sequence;
}

void JVSocketPingManager::jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence, const NSError&)
{
    cancelTimeout();
    m_sequenceNumber = sequence;
    JVSocketPingModel item;
    item.ICMPSequence = sequence;
    item.originalAddress = m_address;
    item.status = JVSocketPingModel::SendFailed;
    handlePingItem(item);
}

void JVSocketPingManager::jv_socketPing_didReceivePingResponsePacket(JVSocketPing& ping, const Bytes& packet, int ttl,
    std::uint16_t sequence, double elapsedSeconds)
{
    // Comes first, or the time-out could fire later and count a second outcome for the same ping.
    cancelTimeout();
    JVSocketPingModel item;
    item.IPAddress = ping.IPAddress();
    item.dateBytesLength = packet.size();
    item.timeToLive = ttl;
    item.timeMilliseconds = elapsedSeconds * 1000.0;
    item.ICMPSequence = sequence;
    item.originalAddress = m_address;
    item.status = JVSocketPingModel::Reply;
    handlePingItem(item);
    JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "----%f", item.timeMilliseconds);
}

void JVSocketPingManager::timeoutActionFired()
{
    // Stops the pinger but keeps m_ping, so the run still counts as going while it waits for
    // reping().
    if (m_ping)
        m_ping->stop();
    JVSocketPingModel item;
    item.ICMPSequence = m_sequenceNumber;
    item.originalAddress = m_address;
    item.status = JVSocketPingModel::TimedOut;
    handlePingItem(item);
    JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "timeoutActionFired  ---");
}

void JVSocketPingManager::handlePingItem(JVSocketPingModel item)
{
    // A failed send uses up one of the requested pings but stays out of the statistics: 5 pings
    // with 3 replies, 1 time-out and 1 failed send are given as 4 sent and 3 received.
    if (item.status == JVSocketPingModel::Reply || item.status == JVSocketPingModel::TimedOut)
        m_items.push_back(item);
    // Counts repeats, not pings: with a maximum of 5 it passes for 0 to 3, which makes four
    // repeats and five pings. A maximum of 1, 0 or less still gives one ping.
    if (m_repingTimes < m_maximumPingTimes - 1) {
        ++m_repingTimes;
        std::weak_ptr<JVSocketPingManager> weak = weak_from_this();
        m_repingTimer = NSTimer::scheduledTimer(1.0, false, [weak] {
            if (auto self = weak.lock())
                self->reping();
        });
        return;
    }
    const Statistics s = statisticsOf(m_items);
    // Called while m_ping is still set, so a new start made from inside the callback is ignored.
    if (auto delegate = m_delegate.lock()) {
        std::optional<float> average;
        if (s.received)
            average = float(s.sum) / float(s.received);
        delegate->jv_socketPingWithAllCount(s.all, s.received, s.min, s.max, average);
    }
    if (m_needLog && !m_token.empty()) {
        // Created only when absent, so a service set beforehand is kept.
        if (!m_service)
            m_service = std::make_shared<JVSocketPingService>();
        m_service->addLog(reportData(m_items, m_address, m_token, Clock::current().wallNow() * 1000.0),
            [] { JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "socket ping success"); }, nullptr);
    }
    cancel();
}

void JVSocketPingManager::reping()
{
    // A timer that outlived its run does nothing.
    if (!m_ping)
        return;
    m_ping->stop();
    m_ping->start();
}

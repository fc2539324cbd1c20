#include "features/devicedetail/network/STDPingServices.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string format(const char* pattern, auto... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string STDPingItem::description() const
{
    switch (status) {
    case Start:
        return format("PING %s (%s): %ld data bytes", originalAddress.c_str(), IPAddress.c_str(), long(dateBytesLength));
    case FailToSend:
        return format("Fail to send packet to %s: icmp_seq=%ld", (IPAddress.empty() ? originalAddress : IPAddress).c_str(),
            long(ICMPSequence));
    case Reply:
        return format("%ld bytes from %s: icmp_seq=%ld ttl=%ld time=%.3f ms", long(dateBytesLength), IPAddress.c_str(),
            long(ICMPSequence), long(timeToLive), timeMilliseconds);
    case Unexpected:
        return format("Receive unexpected packet from %s: icmp_seq=%ld", IPAddress.c_str(), long(ICMPSequence));
    case Timeout:
        return format("Request timeout for icmp_seq %ld", long(ICMPSequence));
    case Error:
        return format("Can not ping to %s", originalAddress.c_str());
    default:
        return "<STDPingItem finished>";
    }
}

std::pair<std::int64_t, std::int64_t> STDPingItem::counts(const std::vector<STDPingItem>& items)
{
    std::int64_t transmitted = 0, received = 0;
    for (const auto& item : items) {
        if (item.status != Error && item.status != Finished)
            ++transmitted;
        if (item.status == Reply)
            ++received;
    }
    return { transmitted, received };
}

std::string STDPingItem::statisticsWithPingItems(const std::vector<STDPingItem>& items)
{
    std::string address = items.empty() ? "" : items.front().originalAddress;
    auto [transmitted, received] = counts(items);
    double loss = double(transmitted - received) / double(std::max<std::int64_t>(transmitted, 1)) * 100.0;
    std::string text = format("--- %s ping statistics ---\n", address.c_str())
        + format("%ld packets transmitted, %ld packets received, %.1f%% packet loss\n", long(transmitted), long(received), loss);
    replaceAll(text, ".0%", "%");
    return text;
}

std::shared_ptr<STDPingServices> STDPingServices::startPingAddress(const std::string& address, Handler handler)
{
    auto service = std::make_shared<STDPingServices>(address);
    service->setCallbackHandler(std::move(handler));
    service->startPing();
    return service;
}

STDPingServices::STDPingServices(std::string address)
    : m_address(std::move(address))
    , m_ping(std::make_shared<JVSocketPing>(m_address))
{
    m_ping->setAddressStyle(JVSocketPing::AddressStyle::Any);
    m_items.reserve(10);
}

STDPingServices::~STDPingServices()
{
    m_ping->stop();
}

void STDPingServices::startPing()
{
    m_repingTimes = 0;
    m_hasStarted = false;
    m_finished = false;
    m_items.clear();
    ++m_timeoutToken;
    ++m_pauseToken;
    m_ping->setDelegate(std::static_pointer_cast<JVSocketPingDelegate>(shared_from_this()));
    m_ping->start();
}

void STDPingServices::reping()
{
    m_ping->stop();
    m_ping->start();
}

STDPingItem STDPingServices::base(std::int64_t status) const
{
    STDPingItem item;
    item.status = status;
    item.originalAddress = m_address;
    return item;
}

void STDPingServices::emit(const STDPingItem& item, bool withList)
{
    if (!m_handler)
        return;
    // The handler may end the series or drop the service: keep both alive.
    auto self = shared_from_this();
    auto handler = m_handler;
    std::vector<STDPingItem> copy = m_items;
    handler(item, withList ? &copy : nullptr);
}

void STDPingServices::jv_socketPing_didStartWithAddress(JVSocketPing& ping, const std::string&)
{
    if (m_finished)
        return;
    Bytes packet = ping.packetWithPingData(std::nullopt);
    if (!m_hasStarted) {
        auto start = base(STDPingItem::Start);
        start.IPAddress = ping.IPAddress();
        start.dateBytesLength = packet.size() - 8;
        m_hasStarted = true;
        emit(start, false);
        if (m_finished)
            return;
    }
    const std::size_t before = m_items.size();
    const std::int64_t repings = m_repingTimes;
    ping.sendPacket(packet);
    // A failed send was handled (and may have moved on) inside sendPacket.
    if (m_items.size() != before || m_repingTimes != repings || m_finished)
        return;
    const std::uint64_t token = ++m_timeoutToken;
    std::weak_ptr<STDPingServices> weak = weak_from_this();
    DispatchQueue::main()->after(timeoutMilliseconds / 1000.0, [weak, token] {
        auto self = weak.lock();
        if (self && self->m_timeoutToken == token && !self->m_finished)
            self->timeoutFired();
    });
}

void STDPingServices::jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence)
{
    m_sequenceNumber = sequence;
}

void STDPingServices::jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t sequence, const NSError&)
{
    m_sequenceNumber = sequence;
    auto item = base(STDPingItem::FailToSend);
    item.ICMPSequence = sequence;
    handle(item);
}

void STDPingServices::jv_socketPing_didReceivePingResponsePacket(JVSocketPing& ping, const Bytes& packet, int ttl,
    std::uint16_t sequence, double elapsedSeconds)
{
    if (m_finished)
        return;
    ++m_timeoutToken;
    auto item = base(STDPingItem::Reply);
    item.IPAddress = ping.IPAddress();
    item.dateBytesLength = packet.size();
    item.timeToLive = ttl;
    item.timeMilliseconds = elapsedSeconds * 1000.0;
    item.ICMPSequence = sequence;
    handle(item);
}

void STDPingServices::timeoutFired()
{
    auto item = base(STDPingItem::Timeout);
    item.ICMPSequence = m_sequenceNumber;
    m_ping->stop();
    handle(item);
}

void STDPingServices::handle(const STDPingItem& item)
{
    if (item.status == STDPingItem::Reply || item.status == STDPingItem::Timeout)
        m_items.push_back(item);
    if (m_repingTimes < maximumPingTimes - 1) {
        emit(item, true);
        if (m_finished)
            return;
        ++m_repingTimes;
        const std::uint64_t token = ++m_pauseToken;
        std::weak_ptr<STDPingServices> weak = weak_from_this();
        DispatchQueue::main()->after(1.0, [weak, token] {
            auto self = weak.lock();
            if (self && self->m_pauseToken == token && !self->m_finished)
                self->reping();
        });
        return;
    }
    emit(item, true);
    cancel();
}

void STDPingServices::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    ++m_timeoutToken;
    ++m_pauseToken;
    m_ping->stop();
    m_items.push_back(base(STDPingItem::Finished));
    emit(m_items.back(), true);
}

void STDPingServices::jv_socketPing_didFailWithError(JVSocketPing& ping, const NSError&)
{
    if (m_finished)
        return;
    ++m_timeoutToken;
    ++m_pauseToken;
    std::string numeric = ping.IPAddress();
    ping.stop();
    m_finished = true;
    emit(base(STDPingItem::Error), true);
    auto end = base(STDPingItem::Finished);
    end.IPAddress = numeric.empty() ? ping.hostName() : numeric;
    m_items.push_back(end);
    emit(end, true);
}

std::string JXDeviceSimplePing::filteHostName(std::string host)
{
    for (const char* part : { "http://", "https://", "/gw.json" })
        replaceAll(host, part, "");
    return host;
}

void JXDeviceSimplePing::clean()
{
    if (m_ping) {
        auto ping = std::move(m_ping);
        ping->cancel();
    }
}

void JXDeviceSimplePing::pingJarvoSever()
{
    clean();
    auto result = m_result;
    m_ping = STDPingServices::startPingAddress(filteHostName(m_hostName),
        [result](const STDPingItem& item, const std::vector<STDPingItem>* items) {
            if (item.status != STDPingItem::Finished || !items)
                return;
            auto [transmitted, received] = STDPingItem::counts(*items);
            if (result)
                result(transmitted, received);
        });
}

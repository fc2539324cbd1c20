/*
 * Wraps the platform's Bluetooth objects so that each reply finds the caller who asked. A request
 * stores its completion under a lock and then calls the platform; the platform's delegate call
 * reaches JVBLEPeripheral, which looks up the characteristic's wrapper and hands the result on.
 * Reads, writes and RSSI requests are matched to replies oldest first, so they count on replies
 * coming in request order. Callbacks run with the lock released, because they may call back into
 * the same object.
 */
#include "sdk/ble/agent/JVBLEPeripheral.h"

#include <atomic>
#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/agent/JVBLEErrors.h"

namespace {

std::string peripheralUpper(std::string s)
{
    // toupper is undefined for negative values, which a plain char of 0x80 or more can become,
    // hence the cast.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

constexpr double kNotifyWait = 0.020;

} // namespace

JVBLECharacteristic::JVBLECharacteristic(std::shared_ptr<CBCharacteristic> characteristic,
    std::weak_ptr<JVBLEPeripheral> peripheral)
    : m_cb(std::move(characteristic))
    , m_peripheral(std::move(peripheral))
{
}

void JVBLECharacteristic::writeData(const Bytes& data, WriteCompletion completion)
{
    auto p = peripheral();
    if (!p || !p->isConnected()) {
        // Posted even when the caller is already on the main queue, so the completion does not run
        // inside this call.
        if (completion)
            DispatchQueue::main()->async([completion] {
                completion(jvBLEAgentError(JVBLEAgentError::NotConnected, "the peripheral is not connected"));
            });
        return;
    }
    if (completion) {
        {
            std::lock_guard guard(m_lock);
            // Queued before the platform is asked, so a quick reply finds it in didWrite. A write
            // without a completion queues nothing and asks for no response.
            m_writes.push_back(std::move(completion));
        }
        p->cbPeripheral()->writeValue(data, m_cb, CBCharacteristicWriteType::WithResponse);
    } else {
        p->cbPeripheral()->writeValue(data, m_cb, CBCharacteristicWriteType::WithoutResponse);
    }
}

void JVBLECharacteristic::notifyValue(bool on, NotifyCallback callback)
{
    if (!callback)
        return;
    auto p = peripheral();
    if (!p || !p->isConnected()) {
        DispatchQueue::main()->async([callback] {
            callback({}, jvBLEAgentError(JVBLEAgentError::NotConnected, "the peripheral is not connected"));
        });
        return;
    }
    // Two sides may answer: the platform's state reply and the timer below. exchange returns the
    // old flag, so the first one calls back and the other does nothing. If the platform replies
    // after 5 ms, the timer at 20 ms finds true.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto answer = [answered, callback](const std::optional<NSError>& error) {
        if (!answered->exchange(true))
            callback({}, error);
    };
    {
        std::lock_guard guard(m_lock);
        // Stored before notifications are switched on, so the first value has a receiver.
        // Switching off clears it, yet the caller still gets its one answer.
        m_notify = on ? callback : NotifyCallback();
        m_notifyStateAnswer = answer;
    }
    p->cbPeripheral()->setNotifyValue(on, m_cb);
    DispatchQueue::main()->after(kNotifyWait, [answer] { answer(std::nullopt); });
}

void JVBLECharacteristic::readValue(ReadCompletion completion)
{
    auto p = peripheral();
    if (!p || !p->isConnected()) {
        if (completion)
            DispatchQueue::main()->async([completion] {
                completion({}, jvBLEAgentError(JVBLEAgentError::NotConnected, "the peripheral is not connected"));
            });
        return;
    }
    {
        std::lock_guard guard(m_lock);
        // An empty completion takes a place too, so the reply it causes does not use up a later
        // read's place.
        m_reads.push_back(std::move(completion));
    }
    p->cbPeripheral()->readValueForCharacteristic(m_cb);
}

void JVBLECharacteristic::didWrite(const std::optional<NSError>& error)
{
    WriteCompletion completion;
    {
        std::lock_guard guard(m_lock);
        if (m_writes.empty())
            return;
        completion = std::move(m_writes.front());
        m_writes.erase(m_writes.begin());
    }
    if (!completion)
        return;
    if (!error)
        return completion(std::nullopt);
    // A lost link becomes 401 and other failures 403, so callers can tell the two apart; the
    // platform's message is kept.
    bool gone = error->domain() == CBError::kDomain
        && (error->code() == CBError::NotConnected || error->code() == CBError::PeripheralDisconnected);
    completion(jvBLEAgentError(gone ? JVBLEAgentError::NotConnected : JVBLEAgentError::WriteFailed, error->message()));
}

void JVBLECharacteristic::didUpdate(const Bytes& value, const std::optional<NSError>& error)
{
    ReadCompletion read;
    NotifyCallback notify;
    {
        std::lock_guard guard(m_lock);
        // Read results and notified values arrive through the same platform call. While a read
        // waits, the value goes to the oldest read; otherwise it goes to the notify callback,
        // which is copied because it serves later values too.
        if (!m_reads.empty()) {
            read = std::move(m_reads.front());
            m_reads.erase(m_reads.begin());
        } else {
            notify = m_notify;
        }
    }
    if (read)
        read(value, error);
    else if (notify)
        notify(value, error);
}

void JVBLECharacteristic::didUpdateNotificationState(const std::optional<NSError>& error)
{
    std::function<void(const std::optional<NSError>&)> answer;
    {
        std::lock_guard guard(m_lock);
        answer = std::move(m_notifyStateAnswer);
    }
    if (answer)
        answer(error);
}

std::shared_ptr<JVBLECharacteristic> JVBLEService::characteristic(const std::string& uuid) const
{
    // UUIDs are compared as text, ignoring case: "2a19" finds "2A19", but not its 128-bit
    // spelling.
    for (const auto& c : m_characteristics)
        if (peripheralUpper(c->UUIDString()) == peripheralUpper(uuid))
            return c;
    return nullptr;
}

std::shared_ptr<JVBLEPeripheral> JVBLEPeripheral::wrap(std::shared_ptr<CBPeripheral> peripheral)
{
    std::shared_ptr<JVBLEPeripheral> wrapper(new JVBLEPeripheral(peripheral));
    // Set here and not in the constructor, since the shared pointer it needs does not exist until
    // construction ends.
    peripheral->setDelegate(wrapper);
    return wrapper;
}

Value JVBLEPeripheral::advertisingData() const
{
    std::lock_guard guard(m_lock);
    return m_advertisement;
}

int JVBLEPeripheral::RSSI() const
{
    std::lock_guard guard(m_lock);
    return m_rssi;
}

void JVBLEPeripheral::setAdvertisement(Value data, int rssi)
{
    std::lock_guard guard(m_lock);
    m_advertisement = std::move(data);
    m_rssi = rssi;
}

std::vector<std::shared_ptr<JVBLEService>> JVBLEPeripheral::services() const
{
    std::lock_guard guard(m_lock);
    return m_services;
}

std::shared_ptr<JVBLECharacteristic> JVBLEPeripheral::characteristic(const std::string& service,
    const std::string& uuid) const
{
    // services() returns a copy, so a rediscovery cannot change the list during the walk. An empty
    // service name matches any service, and the first hit wins.
    for (const auto& s : services())
        if (service.empty() || peripheralUpper(s->UUIDString()) == peripheralUpper(service))
            if (auto c = s->characteristic(uuid))
                return c;
    return nullptr;
}

std::shared_ptr<JVBLECharacteristic> JVBLEPeripheral::wrapperOf(const std::shared_ptr<CBCharacteristic>& c) const
{
    for (const auto& s : services())
        for (const auto& w : s->characteristics())
            if (w->cbCharacteristic() == c)
                return w;
    return nullptr;
}

void JVBLEPeripheral::readRSSIValueCompletion(std::function<void(int, const std::optional<NSError>&)> completion)
{
    {
        std::lock_guard guard(m_lock);
        m_rssiReads.push_back(std::move(completion));
    }
    m_cb->readRSSI();
}

void JVBLEPeripheral::setReadyToSendWriteWithoutResponseBlock(std::function<void(CBPeripheral&)> block)
{
    std::lock_guard guard(m_lock);
    m_readyBlock = std::move(block);
}

void JVBLEPeripheral::discover(std::function<void(const std::optional<NSError>&)> completion)
{
    {
        std::lock_guard guard(m_lock);
        m_discoveries.push_back(std::move(completion));
    }
    m_cb->discoverServices({});
}

void JVBLEPeripheral::dropServices()
{
    std::lock_guard guard(m_lock);
    m_services.clear();
}

void JVBLEPeripheral::peripheral_didDiscoverServices(CBPeripheral& p, const std::optional<NSError>& error)
{
    std::vector<std::shared_ptr<JVBLEService>> services;
    if (!error) {
        for (const auto& s : p.services()) {
            auto service = std::make_shared<JVBLEService>(s);
            // The pointer back is weak: the peripheral owns its services and they own the
            // characteristics, so a strong one would form a cycle.
            for (const auto& c : s->characteristics())
                service->m_characteristics.push_back(std::make_shared<JVBLECharacteristic>(c, weak_from_this()));
            services.push_back(service);
        }
    }
    std::vector<std::function<void(const std::optional<NSError>&)>> waiting;
    {
        // The new list goes in before the waiters run, so they can look characteristics up; a
        // failed discovery leaves the old list. The swap empties the queue, so a waiter that calls
        // discover again does not alter the vector being walked.
        std::lock_guard guard(m_lock);
        if (!error)
            m_services = services;
        waiting.swap(m_discoveries);
    }
    for (auto& w : waiting)
        if (w)
            w(error);
}

void JVBLEPeripheral::peripheral_didUpdateValueForCharacteristic(CBPeripheral&,
    const std::shared_ptr<CBCharacteristic>& c, const std::optional<NSError>& error)
{
    if (auto w = wrapperOf(c))
        w->didUpdate(c ? c->value() : Bytes {}, error);
}

void JVBLEPeripheral::peripheral_didWriteValueForCharacteristic(CBPeripheral&,
    const std::shared_ptr<CBCharacteristic>& c, const std::optional<NSError>& error)
{
    if (auto w = wrapperOf(c))
        w->didWrite(error);
}

void JVBLEPeripheral::peripheral_didUpdateNotificationStateForCharacteristic(CBPeripheral&,
    const std::shared_ptr<CBCharacteristic>& c, const std::optional<NSError>& error)
{
    if (auto w = wrapperOf(c))
        w->didUpdateNotificationState(error);
}

void JVBLEPeripheral::peripheral_didReadRSSI(CBPeripheral&, int rssi, const std::optional<NSError>& error)
{
    std::function<void(int, const std::optional<NSError>&)> completion;
    {
        std::lock_guard guard(m_lock);
        // A failed read keeps the last value, which setAdvertisement also writes.
        if (!error)
            m_rssi = rssi;
        if (m_rssiReads.empty())
            return;
        completion = std::move(m_rssiReads.front());
        m_rssiReads.erase(m_rssiReads.begin());
    }
    if (completion)
        completion(rssi, error);
}

void JVBLEPeripheral::peripheralIsReadyToSendWriteWithoutResponse(CBPeripheral& p)
{
    std::function<void(CBPeripheral&)> block;
    {
        std::lock_guard guard(m_lock);
        // Copied, not moved, so the block stays set for the next time the platform is ready.
        block = m_readyBlock;
    }
    if (block)
        block(p);
}

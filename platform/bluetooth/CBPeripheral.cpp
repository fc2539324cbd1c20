/*
 * Turns GATT calls on a peripheral into frames sent by its central and reports the outcome to the
 * peripheral's delegate. The calls go through peripheralOnQueue(), which runs either the request
 * or its failure on the central's queue. Requests that expect a reply first take an id and an
 * entry in the central's m_pending, where its receive() finds them again. The getters copy under
 * m_lock, because the central changes these fields from its queue.
 */
#include "platform/bluetooth/CBPeripheral.h"

#include "platform/bluetooth/CBCentralManager.h"

Bytes CBCharacteristic::value() const
{
    std::lock_guard guard(m_lock);
    return m_value;
}

bool CBCharacteristic::isNotifying() const
{
    std::lock_guard guard(m_lock);
    return m_notifying;
}

std::string CBPeripheral::name() const
{
    std::lock_guard guard(m_lock);
    return m_name;
}

CBPeripheralState CBPeripheral::state() const
{
    std::lock_guard guard(m_lock);
    return m_state;
}

// A copy of the list, so a caller can walk it while the central replaces or clears the table.
std::vector<std::shared_ptr<CBService>> CBPeripheral::services() const
{
    std::lock_guard guard(m_lock);
    return m_services;
}

void CBPeripheral::setDelegate(std::weak_ptr<CBPeripheralDelegate> delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<CBPeripheralDelegate> CBPeripheral::delegate() const
{
    std::lock_guard guard(m_lock);
    return m_delegate.lock();
}

std::size_t CBPeripheral::maximumWriteValueLengthForType(CBCharacteristicWriteType type) const
{
    return type == CBCharacteristicWriteType::WithoutResponse ? 20 : 512;
}

namespace {

// Runs `op` on the central's queue when the peripheral is connected, else
// hands `failed` the not-connected error there.
template<class Op, class Failed>
void peripheralOnQueue(const std::shared_ptr<CBPeripheral>& self, const std::weak_ptr<CBCentralManager>& weak,
    Op op, Failed failed)
{
    // With the central gone there is no queue to report on, so neither `op` nor `failed` runs.
    auto central = weak.lock();
    if (!central)
        return;
    // The states are checked when the block runs, not at the call, so a disconnect handled in
    // between counts. The strong captures keep both objects alive until then.
    central->queue()->async([self, central, op = std::move(op), failed = std::move(failed)] {
        if (self->state() != CBPeripheralState::Connected || central->state() != CBManagerState::PoweredOn) {
            if (auto d = self->delegate())
                failed(*d, NSError(CBError::kDomain, CBError::NotConnected, "The peripheral is not connected"));
            return;
        }
        op(*central);
    });
}

} // namespace

// The list of wanted services is not used; the table in the reply replaces the one the peripheral
// had. The pending entry has no characteristic, hence its empty third field.
void CBPeripheral::discoverServices(const std::vector<std::string>&)
{
    auto self = shared_from_this();
    peripheralOnQueue(self, m_central,
        [self](CBCentralManager& c) {
            std::uint32_t id = c.nextId();
            {
                std::lock_guard guard(c.m_lock);
                c.m_pending[id] = { JVAirType::Discover, self, {} };
            }
            c.send({ .type = JVAirType::Discover, .id = id, .peer = self->identifier() });
        },
        [self](CBPeripheralDelegate& d, const NSError& e) { d.peripheral_didDiscoverServices(*self, e); });
}

// Sends nothing, because setTable() filled in the characteristics together with the services. The
// answer is still posted, so it comes on the queue like that of the other requests.
void CBPeripheral::discoverCharacteristics(const std::vector<std::string>&, const std::shared_ptr<CBService>& service)
{
    auto self = shared_from_this();
    peripheralOnQueue(self, m_central,
        [self, service](CBCentralManager&) {
            if (auto d = self->delegate())
                d->peripheral_didDiscoverCharacteristicsForService(*self, service, std::nullopt);
        },
        [self, service](CBPeripheralDelegate& d, const NSError& e) {
            d.peripheral_didDiscoverCharacteristicsForService(*self, service, e);
        });
}

// The frame names the characteristic by UUID; if its service object has gone, the service text is
// empty. The value returns through the same callback as a notification, stored before the call.
void CBPeripheral::readValueForCharacteristic(const std::shared_ptr<CBCharacteristic>& characteristic)
{
    auto self = shared_from_this();
    peripheralOnQueue(self, m_central,
        [self, characteristic](CBCentralManager& c) {
            std::uint32_t id = c.nextId();
            auto service = characteristic->service();
            {
                std::lock_guard guard(c.m_lock);
                c.m_pending[id] = { JVAirType::Read, self, characteristic };
            }
            c.send({ .type = JVAirType::Read, .id = id, .peer = self->identifier(),
                .service = service ? service->UUIDString() : "", .characteristic = characteristic->UUIDString() });
        },
        [self, characteristic](CBPeripheralDelegate& d, const NSError& e) {
            d.peripheral_didUpdateValueForCharacteristic(*self, characteristic, e);
        });
}

void CBPeripheral::writeValue(const Bytes& value, const std::shared_ptr<CBCharacteristic>& characteristic,
    CBCharacteristicWriteType type)
{
    auto self = shared_from_this();
    bool withResponse = type == CBCharacteristicWriteType::WithResponse;
    auto failed = [self, characteristic, withResponse](CBPeripheralDelegate& d, const NSError& e) {
        if (withResponse)
            d.peripheral_didWriteValueForCharacteristic(*self, characteristic, e);
    };
    // Checked before the connection, so too long a value gets InvalidLength even when
    // disconnected. 21 bytes without response are refused, and as `failed` is silent for that type
    // the app hears nothing; with response the same 21 bytes pass.
    if (value.size() > maximumWriteValueLengthForType(type)) {
        if (auto central = m_central.lock())
            central->queue()->async([self, failed] {
                if (auto d = self->delegate())
                    failed(*d, NSError(CBError::kDomain, CBError::InvalidLength, "The value is too long"));
            });
        return;
    }
    peripheralOnQueue(self, m_central,
        [self, characteristic, value, withResponse](CBCentralManager& c) {
            // A write without response has id 0 and no pending entry. The delegate hears right
            // after the send that it may write again.
            std::uint32_t id = withResponse ? c.nextId() : 0;
            if (withResponse) {
                std::lock_guard guard(c.m_lock);
                c.m_pending[id] = { JVAirType::Write, self, characteristic };
            }
            auto service = characteristic->service();
            c.send({ .type = JVAirType::Write, .id = id, .flags = std::uint8_t(withResponse ? 1 : 0),
                .peer = self->identifier(), .service = service ? service->UUIDString() : "",
                .characteristic = characteristic->UUIDString(), .value = value });
            if (!withResponse)
                if (auto d = self->delegate())
                    d->peripheralIsReadyToSendWriteWithoutResponse(*self);
        },
        failed);
}

// Does not wait for the peripheral: NotifyEnable has no pending entry, so a callback without an
// error means only that the frame was handed to send(). The flag set here is what receive() checks
// before it passes a notification on.
void CBPeripheral::setNotifyValue(bool on, const std::shared_ptr<CBCharacteristic>& characteristic)
{
    auto self = shared_from_this();
    peripheralOnQueue(self, m_central,
        [self, characteristic, on](CBCentralManager& c) {
            {
                std::lock_guard guard(characteristic->m_lock);
                characteristic->m_notifying = on;
            }
            auto service = characteristic->service();
            c.send({ .type = JVAirType::NotifyEnable, .flags = std::uint8_t(on ? 1 : 0), .peer = self->identifier(),
                .service = service ? service->UUIDString() : "", .characteristic = characteristic->UUIDString() });
            if (auto d = self->delegate())
                d->peripheral_didUpdateNotificationStateForCharacteristic(*self, characteristic, std::nullopt);
        },
        [self, characteristic](CBPeripheralDelegate& d, const NSError& e) {
            d.peripheral_didUpdateNotificationStateForCharacteristic(*self, characteristic, e);
        });
}

// On failure the callback gets 0 together with the error, so the error has to be looked at first.
void CBPeripheral::readRSSI()
{
    auto self = shared_from_this();
    peripheralOnQueue(self, m_central,
        [self](CBCentralManager& c) {
            std::uint32_t id = c.nextId();
            {
                std::lock_guard guard(c.m_lock);
                c.m_pending[id] = { JVAirType::Rssi, self, {} };
            }
            c.send({ .type = JVAirType::Rssi, .id = id, .peer = self->identifier() });
        },
        [self](CBPeripheralDelegate& d, const NSError& e) { d.peripheral_didReadRSSI(*self, 0, e); });
}

#pragma once
// JVBLEPeripheral, JVBLEService, JVBLECharacteristic: the kit's wrappers of
// the platform's peripheral, service and characteristic. A characteristic
// writes with response when given a completion, without otherwise; its
// notifyValue keeps the callback for every notified value and answers once
// notifications are on, waiting at most 20 ms for the platform to say so.
//
//   ch->writeData(bytes, [](const std::optional<NSError>& e) { ... });
//   ch->notifyValue(true, [](const Bytes& v, const std::optional<NSError>& e) { ... });
//
// Thread-safety: every call is safe from any thread; callbacks come on the
// central's queue (the main queue).

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/CBPeripheral.h"
#include "platform/foundation/Value.h"

class JVBLEPeripheral;

class JVBLECharacteristic : public std::enable_shared_from_this<JVBLECharacteristic> {
public:
    using WriteCompletion = std::function<void(const std::optional<NSError>&)>;
    using NotifyCallback = std::function<void(const Bytes&, const std::optional<NSError>&)>;
    using ReadCompletion = std::function<void(const Bytes&, const std::optional<NSError>&)>;

    JVBLECharacteristic(std::shared_ptr<CBCharacteristic> characteristic, std::weak_ptr<JVBLEPeripheral> peripheral);

    const std::string& UUIDString() const { return m_cb->UUIDString(); }
    const std::shared_ptr<CBCharacteristic>& cbCharacteristic() const { return m_cb; }
    std::shared_ptr<JVBLEPeripheral> peripheral() const { return m_peripheral.lock(); }

    // Not connected: the completion gets 401 at once (on the central's queue).
    void writeData(const Bytes& data, WriteCompletion completion);
    // No callback: nothing at all. The answer comes with an empty value.
    void notifyValue(bool on, NotifyCallback callback);
    void readValue(ReadCompletion completion);

private:
    friend class JVBLEPeripheral;
    void didWrite(const std::optional<NSError>& error);
    void didUpdate(const Bytes& value, const std::optional<NSError>& error);
    void didUpdateNotificationState(const std::optional<NSError>& error);

    std::shared_ptr<CBCharacteristic> m_cb;
    std::weak_ptr<JVBLEPeripheral> m_peripheral;
    std::mutex m_lock;
    std::vector<WriteCompletion> m_writes;
    std::vector<ReadCompletion> m_reads;
    NotifyCallback m_notify;
    std::function<void(const std::optional<NSError>&)> m_notifyStateAnswer;
};

class JVBLEService {
public:
    explicit JVBLEService(std::shared_ptr<CBService> service) : m_cb(std::move(service)) {}
    const std::string& UUIDString() const { return m_cb->UUIDString(); }
    const std::shared_ptr<CBService>& cbService() const { return m_cb; }
    const std::vector<std::shared_ptr<JVBLECharacteristic>>& characteristics() const { return m_characteristics; }
    std::shared_ptr<JVBLECharacteristic> characteristic(const std::string& uuid) const;

private:
    friend class JVBLEPeripheral;
    std::shared_ptr<CBService> m_cb;
    std::vector<std::shared_ptr<JVBLECharacteristic>> m_characteristics;
};

class JVBLEPeripheral : public CBPeripheralDelegate, public std::enable_shared_from_this<JVBLEPeripheral> {
public:
    static std::shared_ptr<JVBLEPeripheral> wrap(std::shared_ptr<CBPeripheral> peripheral);

    const std::shared_ptr<CBPeripheral>& cbPeripheral() const { return m_cb; }
    const std::string& UUIDString() const { return m_cb->identifier(); }
    bool isConnected() const { return m_cb->state() == CBPeripheralState::Connected; }
    Value advertisingData() const;
    int RSSI() const;
    void setAdvertisement(Value data, int rssi);
    std::vector<std::shared_ptr<JVBLEService>> services() const;
    std::shared_ptr<JVBLECharacteristic> characteristic(const std::string& service, const std::string& uuid) const;

    // Reads the link's RSSI; the completion may be empty.
    void readRSSIValueCompletion(std::function<void(int rssi, const std::optional<NSError>&)> completion);
    void setReadyToSendWriteWithoutResponseBlock(std::function<void(CBPeripheral&)> block);

    // Discovery (used by the agent).
    void discover(std::function<void(const std::optional<NSError>&)> completion);
    void dropServices();

    // CBPeripheralDelegate
    void peripheral_didDiscoverServices(CBPeripheral&, const std::optional<NSError>&) override;
    void peripheral_didUpdateValueForCharacteristic(CBPeripheral&, const std::shared_ptr<CBCharacteristic>&,
        const std::optional<NSError>&) override;
    void peripheral_didWriteValueForCharacteristic(CBPeripheral&, const std::shared_ptr<CBCharacteristic>&,
        const std::optional<NSError>&) override;
    void peripheral_didUpdateNotificationStateForCharacteristic(CBPeripheral&,
        const std::shared_ptr<CBCharacteristic>&, const std::optional<NSError>&) override;
    void peripheral_didReadRSSI(CBPeripheral&, int, const std::optional<NSError>&) override;
    void peripheralIsReadyToSendWriteWithoutResponse(CBPeripheral&) override;

private:
    explicit JVBLEPeripheral(std::shared_ptr<CBPeripheral> peripheral) : m_cb(std::move(peripheral)) {}
    std::shared_ptr<JVBLECharacteristic> wrapperOf(const std::shared_ptr<CBCharacteristic>& c) const;

    std::shared_ptr<CBPeripheral> m_cb;
    mutable std::mutex m_lock;
    Value m_advertisement;
    int m_rssi { 0 };
    std::vector<std::shared_ptr<JVBLEService>> m_services;
    std::vector<std::function<void(const std::optional<NSError>&)>> m_discoveries;
    std::vector<std::function<void(int, const std::optional<NSError>&)>> m_rssiReads;
    std::function<void(CBPeripheral&)> m_readyBlock;
};

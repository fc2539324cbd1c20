#pragma once
// CBPeripheral, CBService, CBCharacteristic: a remote device as a central
// sees it, with the GATT operations of the platform's Bluetooth framework.
// Results come to the peripheral's delegate on the central's queue.
// Services and characteristics come in one discovery (the radio sends the
// whole table), so discoverCharacteristics answers from what is known.
//
//   p->setDelegate(self);
//   p->discoverServices({});
//   ... peripheral_didDiscoverServices: p->setNotifyValue(true, notifyChar);
//   p->writeValue(bytes, writeChar, CBCharacteristicWriteType::WithResponse);
//
// Thread-safety: every call is safe from any thread; the work runs on the
// central's queue.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class CBCentralManager;
class CBPeripheral;
class CBService;

enum class CBPeripheralState : int { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };
enum class CBCharacteristicWriteType : int { WithResponse = 0, WithoutResponse = 1 };

namespace CBCharacteristicProperties {
inline constexpr unsigned Read = 0x02;
inline constexpr unsigned WriteWithoutResponse = 0x04;
inline constexpr unsigned Write = 0x08;
inline constexpr unsigned Notify = 0x10;
}

// Errors of the stand-in, as the platform's framework numbers them.
namespace CBError {
inline constexpr const char* kDomain = "CBErrorDomain";
inline constexpr long Unknown = 0;
inline constexpr long NotConnected = 6;
inline constexpr long ConnectionFailed = 10;
inline constexpr long PeripheralDisconnected = 7;
inline constexpr long WriteNotPermitted = 3;
inline constexpr long InvalidLength = 13;
}

class CBCharacteristic {
public:
    const std::string& UUIDString() const { return m_uuid; }
    unsigned properties() const { return m_properties; }
    std::shared_ptr<CBService> service() const { return m_service.lock(); }
    Bytes value() const;
    bool isNotifying() const;

private:
    friend class CBCentralManager;
    friend class CBPeripheral;
    std::string m_uuid;
    unsigned m_properties { 0 };
    std::weak_ptr<CBService> m_service;
    mutable std::mutex m_lock;
    Bytes m_value;
    bool m_notifying { false };
};

class CBService {
public:
    const std::string& UUIDString() const { return m_uuid; }
    const std::vector<std::shared_ptr<CBCharacteristic>>& characteristics() const { return m_characteristics; }
    std::shared_ptr<CBPeripheral> peripheral() const { return m_peripheral.lock(); }

private:
    friend class CBCentralManager;
    std::string m_uuid;
    std::vector<std::shared_ptr<CBCharacteristic>> m_characteristics;
    std::weak_ptr<CBPeripheral> m_peripheral;
};

class CBPeripheralDelegate {
public:
    virtual ~CBPeripheralDelegate() = default;
    virtual void peripheral_didDiscoverServices(CBPeripheral&, const std::optional<NSError>&) {}
    virtual void peripheral_didDiscoverCharacteristicsForService(CBPeripheral&, const std::shared_ptr<CBService>&,
        const std::optional<NSError>&) {}
    virtual void peripheral_didUpdateValueForCharacteristic(CBPeripheral&, const std::shared_ptr<CBCharacteristic>&,
        const std::optional<NSError>&) {}
    virtual void peripheral_didWriteValueForCharacteristic(CBPeripheral&, const std::shared_ptr<CBCharacteristic>&,
        const std::optional<NSError>&) {}
    virtual void peripheral_didUpdateNotificationStateForCharacteristic(CBPeripheral&,
        const std::shared_ptr<CBCharacteristic>&, const std::optional<NSError>&) {}
    virtual void peripheral_didReadRSSI(CBPeripheral&, int, const std::optional<NSError>&) {}
    virtual void peripheralIsReadyToSendWriteWithoutResponse(CBPeripheral&) {}
};

class CBPeripheral : public std::enable_shared_from_this<CBPeripheral> {
public:
    // The radio's address of the device.
    const std::string& identifier() const { return m_identifier; }
    std::string name() const;
    CBPeripheralState state() const;
    std::vector<std::shared_ptr<CBService>> services() const;

    void setDelegate(std::weak_ptr<CBPeripheralDelegate> delegate);
    std::shared_ptr<CBPeripheralDelegate> delegate() const;

    void discoverServices(const std::vector<std::string>& uuids);
    void discoverCharacteristics(const std::vector<std::string>& uuids, const std::shared_ptr<CBService>& service);
    void readValueForCharacteristic(const std::shared_ptr<CBCharacteristic>& characteristic);
    // Values longer than maximumWriteValueLengthForType fail (with
    // response) or are dropped (without) with CBError::InvalidLength.
    void writeValue(const Bytes& value, const std::shared_ptr<CBCharacteristic>& characteristic,
        CBCharacteristicWriteType type);
    void setNotifyValue(bool on, const std::shared_ptr<CBCharacteristic>& characteristic);
    void readRSSI();
    // 20 bytes without response (the default link's payload), 512 with.
    std::size_t maximumWriteValueLengthForType(CBCharacteristicWriteType type) const;

private:
    friend class CBCentralManager;
    std::string m_identifier;
    std::weak_ptr<CBCentralManager> m_central;
    mutable std::mutex m_lock;
    std::string m_name;
    CBPeripheralState m_state { CBPeripheralState::Disconnected };
    std::vector<std::shared_ptr<CBService>> m_services;
    std::weak_ptr<CBPeripheralDelegate> m_delegate;
};

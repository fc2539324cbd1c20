#pragma once
// JVBLEWriteNotifyService: one connected device's command road in the base
// family. It frames commands (sequence, command, data, CRC), queues them
// for the writer, joins the subpackages the device notifies on 0x2B10 and
// matches each answer to the oldest open request of the same command; a
// device-initiated report (command 7) goes to the report handler as data
// points. A disconnect fails every open request; while upgrade data goes,
// commands fail at once.
//
//   auto wns = std::make_shared<JVBLEWriteNotifyService>(2);
//   wns->attach(uuid, writeChar, notifyChar, [](const Value& dps) { ... });
//   wns->publishCommand(JVBLEBaseCommand::Pair, bytes, success, failure);
//
// Thread-safety: calls from any thread; blocks and reports on the main queue.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/ble/codec/JVBLEKlv.h"
#include "sdk/ble/codec/JVBLETransmitter.h"
#include "sdk/ble/transport/JVBLERequest.h"
#include "sdk/ble/transport/JVBLEWriteService.h"

class JVBLEWriteNotifyService : public std::enable_shared_from_this<JVBLEWriteNotifyService> {
public:
    using Success = std::function<void(const Bytes& answer)>;
    using Failure = std::function<void(const NSError& error)>;
    using ReportHandler = std::function<void(const Value& dps)>;

    explicit JVBLEWriteNotifyService(int type, std::shared_ptr<JVBLEWriteService> writer = JVBLEWriteService::sharedInstance())
        : m_type(type), m_writer(std::move(writer)) {}

    int type() const { return m_type; }
    const std::string& uuid() const { return m_uuid; }
    std::string devId() const;
    void setDevId(const std::string& devId);
    std::string productKey() const;
    void setProductKey(const std::string& productKey);
    std::shared_ptr<JVBLEPeripheral> peripheral() const;
    bool isSendOTAData() const { return m_sendingOTA.load(); }
    void setIsSendOTAData(bool on) { m_sendingOTA = on; }

    // Turns notifications on; `ready` gets nothing or the error.
    void attach(const std::string& uuid, std::shared_ptr<JVBLEPeripheral> peripheral,
        std::shared_ptr<JVBLECharacteristic> write, std::shared_ptr<JVBLECharacteristic> notify,
        std::function<void(const std::optional<NSError>&)> ready);
    void setReportHandler(ReportHandler handler);

    void publishCommand(std::uint8_t command, const Bytes& data, Success success, Failure failure);
    // Data points in KLV with the device's schema types.
    void publishDps(const Value& dps, const JVBLEKlv::SchemaTypes& types, Success success, Failure failure);
    // The peripheral went away: every open request fails.
    void disconnected();
    // One notified subpackage (public for tests that feed bytes).
    void receive(const Bytes& subpackage);

private:
    std::shared_ptr<JVBLERequest> makeRequest(std::uint8_t command, const Bytes& data, Success success, Failure failure);

    int m_type;
    std::shared_ptr<JVBLEWriteService> m_writer;
    mutable std::mutex m_lock;
    std::string m_uuid;
    std::string m_devId;
    std::string m_productKey;
    std::weak_ptr<JVBLEPeripheral> m_peripheral;
    std::shared_ptr<JVBLECharacteristic> m_write;
    std::shared_ptr<JVBLECharacteristic> m_notify;
    std::uint16_t m_sequence { 0 };
    std::deque<std::shared_ptr<JVBLERequest>> m_open;
    JVBLESubpackageDecoder m_decoder;
    ReportHandler m_report;
    std::atomic<bool> m_sendingOTA { false };
};

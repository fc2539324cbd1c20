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
// The secure family (type 5) seals each command through the device's
// JVBLESecureSession and opens what the device notifies: reports go to the
// report handlers, the device's own requests (time, network error) to the
// request handler, answers to the oldest open request of their command
// under the family's answer rules (docs/protocols.md 43.2). The plus
// family (type 3) does the same through its JVBLEPlusSession, the key kind
// riding in the subpackages' frame-type nibble (docs/protocols.md 54);
// its half lives in JVBLEWriteNotifyServicePlus.cpp.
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
#include "sdk/ble/transport/JVBLEPlusSession.h"
#include "sdk/ble/transport/JVBLESecureSession.h"
#include "sdk/ble/transport/JVBLEWriteService.h"

class JVBLEWriteNotifyService : public std::enable_shared_from_this<JVBLEWriteNotifyService> {
public:
    using Success = std::function<void(const Bytes& answer)>;
    using Failure = std::function<void(const NSError& error)>;
    using ReportHandler = std::function<void(const Value& dps)>;

    using TimedReportHandler = std::function<void(const Value& dps, const Value& dpsTime)>;
    // A request the device makes of the app: its command and data.
    using DeviceRequestHandler = std::function<void(std::uint16_t command, const Bytes& data)>;
    // A base or plus device asks for the time (its command code).
    using TimeRequestHandler = std::function<void(std::uint16_t command)>;

    explicit JVBLEWriteNotifyService(int type, std::shared_ptr<JVBLEWriteService> writer = JVBLEWriteService::sharedInstance())
        : m_type(type), m_writer(std::move(writer))
        , m_secure(type == 5 ? std::make_shared<JVBLESecureSession>() : nullptr)
        , m_plus(type == 3 ? std::make_shared<JVBLEPlusSession>() : nullptr) {}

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

    // Secure family: the keys and facts of the device (null for others).
    std::shared_ptr<JVBLESecureSession> secureSession() const { return m_secure; }
    // Plus family: the keys and counters of the device (null for others).
    std::shared_ptr<JVBLEPlusSession> plusSession() const { return m_plus; }
    // A plus command; the answer is matched by its code.
    void publishPlusCommand(std::uint8_t command, const Bytes& data, Success success, Failure failure);
    // Base and plus families: an upgrade frame that is not a command frame:
    // the bytes as they are, the frame type (14 data, 15 end) in the
    // subpackages' nibble; the device's frame of the same type answers it.
    // It goes while upgrade data goes.
    void publishUpgradeFrame(std::uint8_t frameType, const Bytes& data, Success success, Failure failure);
    std::shared_ptr<JVBLECharacteristic> writeCharacteristic() const;
    std::shared_ptr<JVBLECharacteristic> otaCharacteristic() const;
    void setOtaCharacteristic(std::shared_ptr<JVBLECharacteristic> ota);
    std::uint32_t bleProtocolV() const { return m_bleProtocolV.load(); }
    void setBleProtocolV(std::uint32_t v) { m_bleProtocolV = v; }
    bool isOTA() const { return m_isOTA.load(); }
    void setIsOTA(bool on) { m_isOTA = on; }
    // A report that carries the device's time (secure 0x8003); without one
    // set, such reports go to the plain report handler.
    void setTimedReportHandler(TimedReportHandler handler);
    void setDeviceRequestHandler(DeviceRequestHandler handler);
    // Base and plus families: apart from the device-request handler, which
    // an upgrade takes over for its verdicts.
    void setTimeRequestHandler(TimeRequestHandler handler);
    // Base and plus families: a frame that expects no answer (the app's
    // answer to a device's request); false when it cannot be sent.
    bool sendAnswerFrame(std::uint8_t command, const Bytes& data);
    // A secure command; the answer is matched by its code.
    // `timeout`: how long the answer may take; 0 the writer's own.
    void publishSecureCommand(std::uint16_t command, const Bytes& data, Success success, Failure failure,
        double timeout = 0);
    // A secure frame that expects no answer (the app's answer to a device's
    // request); false when it cannot be sealed or sent.
    bool sendSecureFrame(std::uint16_t command, const Bytes& data);

    void publishCommand(std::uint8_t command, const Bytes& data, Success success, Failure failure);
    // Data points in KLV with the device's schema types.
    void publishDps(const Value& dps, const JVBLEKlv::SchemaTypes& types, Success success, Failure failure);
    // The peripheral went away: every open request fails.
    void disconnected();
    // One notified subpackage (public for tests that feed bytes).
    void receive(const Bytes& subpackage);

private:
    void receiveSecure(const Bytes& frame);
    void receivePlus(const Bytes& frame, int kind);
    // A plain or plus frame's data points (KLV) to the report handler, on
    // the main queue; nothing when they do not decode.
    void reportDps(const Bytes& klv);
    // Upgrade frames ride outside the command frames (frame types 14 and
    // 15); their requests are matched under these codes.
    static constexpr int kUpgradeFrameBase = 0x100;
    // `logWrites` logs each subpackage as it goes (upgrade frames).
    void queuePlus(const std::shared_ptr<JVBLERequest>& request, bool logWrites = false);
    std::shared_ptr<JVBLERequest> takeOpen(std::uint16_t command);
    void settle(std::uint16_t command, const Bytes& data);
    std::shared_ptr<JVBLERequest> makeSecureRequest(std::uint16_t command, const Bytes& data, Success success,
        Failure failure, bool expectsAnswer);
    std::shared_ptr<JVBLERequest> makeRequest(std::uint8_t command, const Bytes& data, Success success, Failure failure);

    int m_type;
    std::shared_ptr<JVBLEWriteService> m_writer;
    mutable std::mutex m_lock;
    // Held from sealing a frame (which numbers it) until the writer has it:
    // a device drops a frame numbered below one it already took, so frames
    // sent from two threads must reach the writer in their numbers' order.
    std::mutex m_sendOrder;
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
    std::shared_ptr<JVBLESecureSession> m_secure;
    std::shared_ptr<JVBLEPlusSession> m_plus;
    std::shared_ptr<JVBLECharacteristic> m_ota;
    std::atomic<std::uint32_t> m_bleProtocolV { 0 };
    std::atomic<bool> m_isOTA { false };
    TimedReportHandler m_timedReport;
    DeviceRequestHandler m_deviceRequest;
    TimeRequestHandler m_timeRequest;
    // Hands a device's time request to its handler; false for another command.
    bool takeTimeRequest(std::uint16_t command);
};

#pragma once
// CamSimDoorbell: a doorbell camera's ring and call messages over MQTT
// (docs/protocols.md 63.13). The control socket rings it:
//   {"ring": "doorbell"|"ac_doorbell", "time": seconds since 1970 (default
//   now; null leaves it out), "snapshot": an address (its hex text becomes
//   data point 154, as the bell's snapshot)} -> protocol 43 to the app
//   {"answeredElsewhere": true} -> protocol 308 "accept", as another phone
// and the app's protocol-308 events ("accept", "heartbeat", "stop") come
// back as reports {"report": "call", "event", "devId"}.
//
// Thread-safety: the MQTT library's thread hands in the call events and the
// server's loop takes the reports; one lock between them.

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class DeviceSimMqttDevice;

class CamSimDoorbell {
public:
    static constexpr std::int64_t kRingProtocol = 43;
    static constexpr std::int64_t kCallProtocol = 308;

    CamSimDoorbell(std::string devId, DeviceSimMqttDevice& device);
    // Takes the device's protocol-308 messages.
    void attach();
    // The doorbell's part of a control command; false when it has none.
    bool control(const Value& command, std::int64_t nowSeconds, Value& answer);
    // Reports since the last call.
    std::vector<Value> takeReports();

    // The protocol-43 body of a ring.
    static Value ringBody(const std::string& kind, const Value& time, std::int64_t nowSeconds);
    // The report of a protocol-308 body, or nil when it is no call event.
    static Value reportOf(const Value& body);
    static std::string hexOf(const std::string& text);

private:
    std::string m_devId;
    DeviceSimMqttDevice& m_device;
    std::mutex m_lock;
    std::vector<Value> m_reports;
};

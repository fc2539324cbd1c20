#pragma once
// CamSimWake: a battery camera that sleeps (docs/protocols.md 63.10). With
// a "sleeper" profile (and a broker to hear its wake message on) the
// camera starts asleep: its link refuses Hellos
// with the sleeping code and its data point 149 reads false. A wake
// message on its MQTT topic "m/w/<devId>" whose 4 bytes are the CRC-32 of
// its local key (big-endian) wakes it after "wakeDelayMs"; it then takes
// Hellos and reports {"149": true}. Other payloads are counted and ignored.
//
//   {"sleeper": {"wakeDelayMs": 500, "battery": 80, "temperature": 21, "humidity": 40}}
//
// The control socket's {"sleep": true} puts it back to sleep (and reports
// 149 false); {"wakeDelay": seconds} changes the delay. Each wake message
// is reported as {"report": "wake", "valid"}.
//
// Thread-safety: the MQTT library's thread hands in wake messages; the
// server's loop thread ticks, controls and takes reports; one lock.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class CamSimCamera;
class DeviceSimMqttDevice;

class CamSimWake {
public:
    CamSimWake(CamSimCamera& camera, const Value& sleeper);
    // The points a sleeping battery camera starts with.
    Value initialPoints() const;
    // Takes the device's wake topic (before the device starts).
    void attach(DeviceSimMqttDevice& device);
    void tick(std::int64_t nowMs);
    // The sleeper's part of a control command.
    void control(const Value& command, std::int64_t nowMs, Value& answer);
    std::vector<Value> takeReports();

    // The wake message of a camera with that local key.
    static Bytes wakePayload(const std::string& localKey);

private:
    void received(const Bytes& payload);

    CamSimCamera& m_camera;
    DeviceSimMqttDevice* m_device { nullptr };
    std::int64_t m_wakeDelayMs { 500 };
    Value m_points;
    std::mutex m_lock;
    bool m_asleep { true };
    std::optional<std::int64_t> m_wakeAt; // due time (ms) of a heard wake; -1: now
    bool m_heard { false };
    std::int64_t m_lastNow { 0 };
    std::vector<Value> m_reports;
};

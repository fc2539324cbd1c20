/*
 * Models a sleeping camera that a message can wake. received() checks the payload and only notes
 * that a wake was heard; tick(), which has the clock, sets the due time and later wakes the
 * camera, publishes point 149 and queues a report. control() sets the state directly, and
 * takeReports() empties the queue.
 */
#include "tools/camsim/CamSimWake.h"

#include "sdk/base/core/JVCoreCrypto.h"
#include "tools/camsim/CamSimCamera.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

CamSimWake::CamSimWake(CamSimCamera& camera, const Value& sleeper)
    : m_camera(camera)
{
    if (sleeper["wakeDelayMs"].isNumber())
        m_wakeDelayMs = std::max<std::int64_t>(0, sleeper["wakeDelayMs"].intValue());
    // Battery falls back to 80 when not configured; the two points below exist only when
    // configured.
    m_points = Value::dict({ { "149", false }, { "145", sleeper["battery"].isNumber() ? sleeper["battery"].intValue() : 80 } });
    if (sleeper["temperature"].isNumber())
        m_points.set("142", sleeper["temperature"].intValue());
    if (sleeper["humidity"].isNumber())
        m_points.set("143", sleeper["humidity"].intValue());
    m_camera.control(Value::dict({ { "sleep", true } }), 0);
}

Value CamSimWake::initialPoints() const { return m_points; }

Bytes CamSimWake::wakePayload(const std::string& localKey)
{
    std::uint32_t crc = JVCoreCrypto::crc32(reinterpret_cast<const std::uint8_t*>(localKey.data()), localKey.size());
    // The CRC-32 of the key, high byte first: 0x12345678 is sent as 12 34 56 78.
    return Bytes { std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc) };
}

void CamSimWake::attach(DeviceSimMqttDevice& device)
{
    m_device = &device;
    // The handler captures this object, so it must outlive any wake the device delivers.
    device.setWakeHandler([this](const Bytes& payload) { received(payload); });
}

void CamSimWake::received(const Bytes& payload)
{
    bool valid = payload == wakePayload(m_camera.profile().localKey);
    std::lock_guard lock(m_lock);
    m_reports.push_back(Value::dict({ { "report", "wake" }, { "valid", valid } }));
    // A wake already under way keeps its time.
    if (valid && m_asleep && !m_wakeAt)
        m_heard = true;
}

void CamSimWake::tick(std::int64_t nowMs)
{
    bool wake = false;
    {
        std::lock_guard lock(m_lock);
        m_lastNow = nowMs;
        if (m_heard) {
            m_heard = false;
            // With a delay of 1500, a wake noticed at 10000 is due at the first tick from 11500
            // on; with no delay, in this same tick.
            m_wakeAt = nowMs + m_wakeDelayMs;
        }
        if (m_wakeAt && nowMs >= *m_wakeAt) {
            m_wakeAt.reset();
            m_asleep = false;
            wake = true;
        }
    }
    if (!wake)
        return;
    // Runs with the lock released, so received() is not held up by it.
    m_camera.control(Value::dict({ { "sleep", false } }), nowMs);
    if (m_device)
        (void)m_device->publishReport(Value::dict({ { "149", true } }));
    std::lock_guard lock(m_lock);
    m_reports.push_back(Value::dict({ { "report", "awake" } }));
}

void CamSimWake::control(const Value& command, std::int64_t, Value& answer)
{
    // Given in seconds and kept in milliseconds: 1.5 becomes 1500, and negatives become 0.
    if (command["wakeDelay"].isNumber())
        m_wakeDelayMs = std::max<std::int64_t>(0, std::int64_t(command["wakeDelay"].doubleValue() * 1000));
    bool report = false;
    if (command.contains("sleep")) {
        std::lock_guard lock(m_lock);
        bool sleep = command["sleep"].boolValue();
        // Repeating the current state publishes nothing, but still cancels a wake under way.
        report = sleep != m_asleep;
        m_asleep = sleep;
        m_wakeAt.reset();
        m_heard = false;
    }
    if (report && m_device)
        (void)m_device->publishReport(Value::dict({ { "149", !m_asleep } }));
    std::lock_guard lock(m_lock);
    answer.set("asleep", m_asleep);
    answer.set("wakeDelay", double(m_wakeDelayMs) / 1000);
}

std::vector<Value> CamSimWake::takeReports()
{
    std::lock_guard lock(m_lock);
    return std::exchange(m_reports, {});
}

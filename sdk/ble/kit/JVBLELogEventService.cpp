/*
 * Keeps the names and start time of a run and turns its outcome into one analytics event. succeed
 * and fail both go through logEvent, which sends what pendingAttributes builds. startRun must come
 * first, as without a start time and event name nothing is sent.
 */
#include "sdk/ble/kit/JVBLELogEventService.h"

#include <cmath>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Dispatch.h"

void JVBLELogEventService::startRun(const std::string& event, const std::string& type, const std::string& pid,
    const std::string& uuid)
{
    std::lock_guard guard(m_lock);
    m_freeDate = Clock::current().wallNow();
    m_event = event;
    m_type = type;
    m_pid = pid;
    m_uuid = uuid;
}

void JVBLELogEventService::setDevice(const std::string& pid, const std::string& uuid)
{
    std::lock_guard guard(m_lock);
    m_pid = pid;
    m_uuid = uuid;
}

void JVBLELogEventService::succeed() { logEvent(true, {}, {}); }

void JVBLELogEventService::fail(const std::string& step, const std::string& errorMsg) { logEvent(false, step, errorMsg); }

Value JVBLELogEventService::pendingAttributes(bool success, const std::string& step, const std::string& errorMsg) const
{
    std::lock_guard guard(m_lock);
    // Nil tells logEvent to send nothing.
    if (m_freeDate <= 0 || m_event.empty() || (success && !step.empty()))
        return Value();
    // Seconds become whole milliseconds, rounded: 2.3456 gives 2346.
    auto ms = [](double seconds) { return std::int64_t(std::llround(seconds * 1000)); };
    Value a = Value::dict({ { "beginTime", ms(m_freeDate) }, { "endTime", ms(Clock::current().wallNow()) },
        { "type", m_type }, { "pid", m_pid }, { "uuid", m_uuid } });
    if (success) {
        a.set("result", "success");
    } else {
        a.set("result", "failure");
        a.set("step", step);
        a.set("errorMsg", errorMsg);
    }
    return a;
}

// The start is kept after sending, so later events of the run carry the same beginTime.
void JVBLELogEventService::logEvent(bool success, const std::string& step, const std::string& errorMsg)
{
    Value attributes = pendingAttributes(success, step, errorMsg);
    if (attributes.isNil())
        return;
    std::string event;
    {
        // Locked only now, because pendingAttributes takes the same non-recursive lock.
        std::lock_guard guard(m_lock);
        event = m_event;
    }
    JVSDKLogUtils::jvsdk_eventWithType_attribute(event, attributes);
}

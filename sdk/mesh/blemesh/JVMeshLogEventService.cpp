/*
 * Collects the facts of one activation attempt and sends them as one analytics event. The start
 * time doubles as the marker of an open attempt: without it nothing is built or sent. logEvent()
 * builds the attributes first and resets afterwards, since the reset clears what they are built
 * from.
 */
#include "sdk/mesh/blemesh/JVMeshLogEventService.h"

#include <cstdint>
#include <string>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSDate.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"

namespace {

std::string seconds(double t)
{
    return std::to_string(static_cast<std::int32_t>(t));
}

} // namespace

Value JVMeshLogEventService::attributes() const
{
    if (!m_freeDate)
        return Value();
    // A success must not carry a step, so callers clear the step before reporting one.
    if (m_isSuccess && !m_step.empty())
        return Value();
    Value out = Value::dict({ { "beginTime", seconds(*m_freeDate) }, { "endTime", seconds(NSDate::now().timeIntervalSince1970()) },
        { "type", m_eventType.empty() ? std::string(kMeshActivationDefaultType) : m_eventType } });
    if (m_isSuccess) {
        out.set("result", "success");
    } else {
        out.set("step", m_step);
        out.set("errorMsg", m_errorMsg);
        out.set("result", "failure");
    }
    return out;
}

void JVMeshLogEventService::logEvent()
{
    if (!m_freeDate)
        return;
    Value attrs = attributes();
    // The start time was checked above, so nil here means a success with a step. The attempt is
    // dropped and reset, so a second call does not log it again.
    if (attrs.isNil()) {
        JV_BLEMESH_LOG_AT(2, "- [mesh event] invaild event, " + (m_eventType.empty() ? std::string(kMeshActivationDefaultType) : m_eventType)
            + " - " + seconds(*m_freeDate) + " - " + m_step + " - 1");
        resetEventParam();
        return;
    }
    JV_BLEMESH_LOG_INFO("- [mesh event] log " + attrs.toJSON());
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kMeshActivationEventId, attrs);
    resetEventParam();
}

// The event type and the success flag keep their values, so the next attempt starts with them
// unless the caller sets them.
void JVMeshLogEventService::resetEventParam()
{
    m_freeDate.reset();
    m_step.clear();
    m_errorMsg.clear();
}

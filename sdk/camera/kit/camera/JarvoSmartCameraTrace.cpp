/*
 * Turns steps of a camera connection into SDK log events, with the device id as attribute and the
 * caller's trace or connection id as the identifier that ties one connection's events together.
 */
#include "sdk/camera/kit/camera/JarvoSmartCameraTrace.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/sdk/JVSDKLogUtils.h"

void JarvoSmartCameraTrace::nodeTime(const std::string& devId, std::string_view step, std::string_view trackType,
    const std::string& traceId)
{
    // The timestamp is taken here, at the call, so call this at the moment the step happens.
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(JV_EVENT_IPC_P2P_NODE_TIME,
        Value::dict({ { "devId", devId } }),
        Value::dict({ { "step", std::string(step) }, { "timestamp", Value(JV_TimestampSEC()) } }), trackType, traceId);
}

void JarvoSmartCameraTrace::fullLink(const std::string& devId, const std::string& connectionId)
{
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(JV_EVENT_IPC_P2P_FULL_LINK,
        Value::dict({ { "devId", devId } }), Value::dict({}), "begin", connectionId);
}

#pragma once
// The analytics steps of a camera connection. A node-time trace follows one
// connection from the tap on the device list to the first frame drawn,
// under one trace id; the full-link trace opens once per configuration
// fetch under its connection id. Both travel as the SDK's timed events.
//
//   JarvoSmartCameraTrace::nodeTime(devId, "begin_connect", "track", traceId);
//
// Thread-safety: any thread.

#include <string>
#include <string_view>

inline constexpr const char* JV_EVENT_IPC_P2P_NODE_TIME = "f175d2950aaaf68d6223adf2b9566c84";
inline constexpr const char* JV_EVENT_IPC_P2P_FULL_LINK = "9940ca39689bc17c9bde34aeaa5c91b1";
inline constexpr const char* JV_EVENT_CAMERA_FUNCTION_ERROR = "3db2038c506d76b19634649836e0147c";

class JarvoSmartCameraTrace {
public:
    // {"devId"} with {"step", "timestamp" (seconds, a double)}.
    static void nodeTime(const std::string& devId, std::string_view step, std::string_view trackType,
        const std::string& traceId);
    // {"devId"}, no infos, "begin".
    static void fullLink(const std::string& devId, const std::string& connectionId);
};

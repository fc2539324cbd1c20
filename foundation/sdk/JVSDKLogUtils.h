#pragma once
// The SDK's analytics events. They travel as notifications on the main
// queue to the analytics module, which may or may not be listening; nothing
// comes back.
//
//   auto id = JVSDKLogUtils::jvsdk_eventIdentifiter();
//   JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(kPairEvent, attrs, infos, "begin", id);
//   ...
//   JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(kPairEvent, attrs, infos, "end", id);
//
// Thread-safety: callable from any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

inline constexpr const char* JarvoSmartAPMEventNotification = "JarvoSmartAPMEventNotification";
inline constexpr const char* JarvoSmartAPMBeginEventNotification = "JarvoSmartAPMBeginEventNotification";
inline constexpr const char* JarvoSmartAPMTrackEventNotification = "JarvoSmartAPMTrackEventNotification";
inline constexpr const char* JarvoSmartAPMEndEventNotification = "JarvoSmartAPMEndEventNotification";

class JVSDKLogUtils {
public:
    // Nil arguments travel as the null marker.
    static void jvsdk_eventWithType_attribute(const std::string& eventType, const Value& attributes);
    static void jvsdk_eventWithType_attribute_identifier(const std::string& eventType, const Value& attributes,
        const Value& identifier);
    // One step of a timed event; trackType is "begin", "track" or "end".
    // Any other track type posts nothing.
    static void jvsdk_eventWithType_attribute_infos_trackType_identifier(const std::string& eventType,
        const Value& attributes, const Value& infos, std::string_view trackType, const Value& identifier);

    // "eid-<whole seconds since 1970>-<4 random letters or digits>".
    static std::string jvsdk_eventIdentifiter();
    // `length` characters drawn from `characterSet` by the system's
    // cryptographic generator; empty for an empty set.
    static std::string jv_randomStringWithSet(std::string_view characterSet, std::size_t length);
};

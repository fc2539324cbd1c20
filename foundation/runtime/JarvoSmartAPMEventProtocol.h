#pragma once
// JarvoSmartAPMEventProtocol: the analytics event service, as the
// performance-monitoring module provides it. Before monitoring has started
// the service drops events.

#include <string>

#include "platform/foundation/Value.h"

// The event under which crash protection records every fault it caught,
// with the attributes "reason" (text) and "debug" (false).
inline constexpr const char* JV_EVENT_CRASH_PROTECTION_LOG = "0ae0b0ee44eeae7bd7b503df8690e3d5";

class JarvoSmartAPMEventProtocol {
public:
    virtual ~JarvoSmartAPMEventProtocol() = default;

    // event:attributes:
    virtual void event(const std::string& eventId, const Value& attributes) = 0;
};

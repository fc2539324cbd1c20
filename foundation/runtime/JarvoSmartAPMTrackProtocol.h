#pragma once
// JarvoSmartAPMTrackProtocol: the analytics service's timed events, as the
// performance-monitoring module provides it. A timed event begins, may
// stash intermediate values and ends under one identifier; what a begin
// never followed by an end leaves behind is the service's business.

#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartAPMTrackProtocol {
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMTrackProtocol";
    virtual ~JarvoSmartAPMTrackProtocol() = default;

    // beginEvent:attributes:infos:forIdentifier: and its two partners.
    virtual void beginEvent(const std::string& eventId, const Value& attributes, const Value& infos,
        const Value& identifier) = 0;
    virtual void trackEvent(const std::string& eventId, const Value& attributes, const Value& infos,
        const Value& identifier) = 0;
    virtual void endEvent(const std::string& eventId, const Value& attributes, const Value& infos,
        const Value& identifier) = 0;
};

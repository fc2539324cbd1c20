#pragma once
// JarvoSmartAPMTrackProtocol: the timed analytics service (an event that
// begins, takes steps and ends under one identifier), as the
// performance-monitoring module provides it. Absent when no such module is
// registered; callers then record nothing.

#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartAPMTrackProtocol {
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMTrackProtocol";
    virtual ~JarvoSmartAPMTrackProtocol() = default;

    virtual void beginEvent(const std::string& name, const Value& attributes, const Value& infos,
        const std::string& identifier) = 0;
    virtual void trackEvent(const std::string& name, const Value& attributes, const Value& infos,
        const std::string& identifier) = 0;
    virtual void endEvent(const std::string& name, const Value& attributes, const Value& infos,
        const std::string& identifier) = 0;
};

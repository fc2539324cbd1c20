#pragma once
// JarvoSmartAPMTrack: the timed-event service ("JarvoSmartAPMTrackProtocol"):
// begin, steps and end under one identifier, forwarded to the core while
// started. The SDK reaches it through "JarvoSmartAPMBeginEventNotification",
// "...TrackEventNotification" and "...EndEventNotification" (userInfo
// "event", "attributes", "infos", "identifier").
//
// Thread-safety: every call is safe from any thread.

#include "features/diagnostics/analytics/JVAPM.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartAPMTrack : public NSObject, public JarvoSmartAPMTrackProtocol {
    JV_CLASS(JarvoSmartAPMTrack, NSObject)
public:
    static constexpr const char* kBegin = "JarvoSmartAPMBeginEventNotification";
    static constexpr const char* kTrack = "JarvoSmartAPMTrackEventNotification";
    static constexpr const char* kEnd = "JarvoSmartAPMEndEventNotification";

    void beginEvent(const std::string& name, const Value& attributes, const Value& infos, const std::string& identifier) override;
    void trackEvent(const std::string& name, const Value& attributes, const Value& infos, const std::string& identifier) override;
    void endEvent(const std::string& name, const Value& attributes, const Value& infos, const std::string& identifier) override;

    static void registerSignals();
    static bool shouldStart() { return true; }
    static void start();
    static void stop();
    static bool isStarted();
};

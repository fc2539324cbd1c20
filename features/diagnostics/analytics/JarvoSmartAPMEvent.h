#pragma once
// JarvoSmartAPMEvent: the event service the app finds for
// "JarvoSmartAPMEventProtocol". Every event goes to the core under the
// fixed name "Event" with the caller's name as its tag. While started (from
// the core's start signal to its stop signal) it also hears
// "JarvoSmartAPMEventNotification", through which the device SDK reports:
// userInfo "event", "attributes", "eventId", "limit" and "handler" (a
// JVAPMUnpackHandler object). Events given while it is not started are
// dropped.
//
//   JVModule::serviceOfProtocol<JarvoSmartAPMEventProtocol>()->event(JV_EVENT_X, attrs);
//
// Thread-safety: every call is safe from any thread; the notification is
// handled on the thread that posts it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "features/diagnostics/analytics/JVAPM.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartAPMEvent : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(JarvoSmartAPMEvent, NSObject)
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMEventProtocol";
    static constexpr const char* kNotification = "JarvoSmartAPMEventNotification";
    static constexpr const char* kEvent = "Event";

    void event(const std::string& name, const Value& attributes) override { sendEvent(name, attributes); }

    static void sendEvent(const std::string& name, const Value& attributes);
    static void sendEvent(const std::string& name, const Value& attributes, const std::string& identifier);
    static void sendEvent(const std::string& name, const std::string& identifier, const Value& attributes,
        std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler);

    static void registerSignals();
    static void start();
    static void stop();
    static bool isStarted();
    // Routes a notification's userInfo.
    static void APMEvent(const Value& userInfo);
};

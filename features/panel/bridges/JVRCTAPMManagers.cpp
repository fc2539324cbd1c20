/*
 * Forwards panel analytics calls to services looked up anew on each call, so one registered later
 * is still found. Each constructor exports its names through the base class and binds a handler to
 * each.
 */
#include "features/panel/bridges/JVRCTAPMManagers.h"

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "modulekit/JVModule.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTAPMEventManager)
JV_REGISTER_SCRIPT_MODULE(JVRCTAPMTrackManager)

JVRCTAPMEventManager::JVRCTAPMEventManager()
    : JVRCTBridgeModule({ "event" })
{
    implement("event", [](const ScriptCall& call) {
        auto service = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol"));
        // Attributes that are not a dictionary are replaced by an empty one, and the event is
        // still passed on.
        if (service)
            service->event(call[0].stringValue(), call[1].isDictionary() ? call[1] : Value::dict());
    });
}

JVRCTAPMTrackManager::JVRCTAPMTrackManager()
    : JVRCTBridgeModule({ "beginEvent", "trackEvent", "endEvent" })
{
    using Step = void (JarvoSmartAPMTrackProtocol::*)(const std::string&, const Value&, const Value&, const std::string&);
    // The three methods share a signature, so one wrapper serves them all, with the member pointer
    // choosing the call. It is captured by value because the handlers outlive this constructor.
    auto forward = [](Step step) {
        return [step](const ScriptCall& call) {
            auto service = JVModule::serviceOfProtocol<JarvoSmartAPMTrackProtocol>();
            if (!service)
                return;
            auto dict = [](const Value& v) { return v.isDictionary() ? v : Value::dict(); };
            ((*service).*step)(call[0].stringValue(), dict(call[1]), dict(call[2]), call[3].stringValue());
        };
    };
    implement("beginEvent", forward(&JarvoSmartAPMTrackProtocol::beginEvent));
    implement("trackEvent", forward(&JarvoSmartAPMTrackProtocol::trackEvent));
    implement("endEvent", forward(&JarvoSmartAPMTrackProtocol::endEvent));
}

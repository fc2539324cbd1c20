/*
 * Forwards analytics calls from pages to services that are looked up by protocol name on each
 * call. The three timed calls share one handler body, built from a table of names and member
 * pointers. Arguments are checked before the lookup, so a malformed call is refused even when no
 * service is there.
 */
#include "features/panel/web/plugins/JVHybridAPMPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "modulekit/JVModule.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridAPMPlugin);

namespace {

using JVHybridTrackStep = void (JarvoSmartAPMTrackProtocol::*)(const std::string&, const Value&, const Value&,
    const std::string&);

// {"event": 5} is refused, while {"event": ""} passes, since only the type is tested.
bool apmArgumentIsValid(const Value& argument) { return argument.isDictionary() && argument["event"].isString(); }

} // namespace

JVHybridAPMPlugin::JVHybridAPMPlugin()
{
    sync("event", [](const Value& argument) {
        if (!apmArgumentIsValid(argument))
            return JVP_RetError(JVHybridErrorBadParameter, "");
        // The cast gives null for an absent service and for one of another type; both skip the
        // call and still answer success.
        if (auto service = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
                JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
            service->event(argument["event"].stringValue(), argument["attributes"]);
        return JVP_RetVoid();
    });
    // Page names differ from the service's: "stashTrack", for example, calls trackEvent.
    const std::pair<const char*, JVHybridTrackStep> steps[] = {
        { "beginTrack", &JarvoSmartAPMTrackProtocol::beginEvent },
        { "stashTrack", &JarvoSmartAPMTrackProtocol::trackEvent },
        { "endTrack", &JarvoSmartAPMTrackProtocol::endEvent },
    };
    // The handler copies the member pointer, because the table is gone once the constructor
    // returns.
    for (auto [name, step] : steps)
        sync(name, [step](const Value& argument) {
            if (!apmArgumentIsValid(argument))
                return JVP_RetError(JVHybridErrorBadParameter, "");
            if (auto service = std::dynamic_pointer_cast<JarvoSmartAPMTrackProtocol>(
                    JVModule::serviceOfProtocol(JarvoSmartAPMTrackProtocol::kProtocolName)))
                ((*service).*step)(argument["event"].stringValue(), argument["attributes"], argument["infos"],
                    argument["identifier"].stringValue());
            return JVP_RetVoid();
        });
}

/*
 * Passes one event id with its attributes to the analytics service, or drops the event silently
 * when no such service is found.
 */
#include "features/devicedetail/ui/JVDeviceDetailEvents.h"

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"

void JVDeviceDetailEvents::record(const std::string& eventId, const Value& attributes)
{
    if (auto apm = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
        apm->event(eventId, attributes);
}

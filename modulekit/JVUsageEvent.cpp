#include "modulekit/JVUsageEvent.h"

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"

void jv_usageEvent(const std::string& eventId, const Value& attributes)
{
    if (auto events = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
        events->event(eventId, attributes);
}

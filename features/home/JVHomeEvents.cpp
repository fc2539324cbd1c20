#include "features/home/JVHomeEvents.h"

#include "modulekit/JVModule.h"

namespace {

JVHomeEvents::Lookup& lookup()
{
    static JVHomeEvents::Lookup l;
    return l;
}

} // namespace

void JVHomeEvents::setServiceLookup(Lookup l) { lookup() = std::move(l); }

void JVHomeEvents::record(const std::string& eventId)
{
    std::shared_ptr<JarvoSmartAPMEventProtocol> service;
    if (lookup())
        service = lookup()();
    else
        service = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol"));
    if (service)
        service->event(eventId, Value::dict());
}

/*
 * Sends usage events through a replaceable lookup: without one jv_usageEvent takes them, and a
 * lookup that returns null drops the event.
 */
#include "features/home/JVHomeEvents.h"

#include "modulekit/JVUsageEvent.h"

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
    if (!lookup()) {
        jv_usageEvent(eventId);
        return;
    }
    if (auto service = lookup()())
        service->event(eventId, Value::dict());
}

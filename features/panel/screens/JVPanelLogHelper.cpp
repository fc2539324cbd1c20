/*
 * Builds the parameters of a tracking event and hands them to the analytics service. An index
 * becomes an identifier, panel_send merges the parameters, and a shared, replaceable lookup finds
 * the service for each event. A mutex guards that lookup.
 */
#include "features/panel/screens/JVPanelLogHelper.h"

#include <mutex>

#include "features/panel/native/JarvoRNApi.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"

namespace {

std::mutex& lookupLock()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::mutex m;
    return m;
}

JVPanelLogHelper::ServiceLookup& lookup()
{
    static JVPanelLogHelper::ServiceLookup l = [] {
        return std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol"));
    };
    return l;
}

} // namespace

void JVPanelLogHelper::setServiceLookup(ServiceLookup l)
{
    std::lock_guard lock(lookupLock());
    // An empty function brings the default lookup back; it doesn't switch tracking off.
    lookup() = l ? std::move(l) : [] {
        return std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol"));
    };
}

Value JVPanelLogHelper::panel_baseParams()
{
    return Value::dict({ { "rnVersion", JarvoRNApi::version() } });
}

std::optional<std::string> JVPanelLogHelper::eventIdentifier(unsigned index)
{
    switch (index) {
    case 1:
        return JV_EVENT_10000201;
    case 2:
        return JV_EVENT_10000202;
    case 3:
        return JV_EVENT_10000200;
    case 4:
        return JV_EVENT_10000199;
    case 5:
        return JV_EVENT_PANEL_BRIDGE_STARTUP_DURATION;
    case 6:
        return JV_EVENT_PANEL_SCRIPT_EXECUTE_DURATION;
    default:
        return std::nullopt;
    }
}

void JVPanelLogHelper::panel_send(const std::string& identifier, const Value& params, bool withBaseParams)
{
    Value merged = withBaseParams ? panel_baseParams() : Value::dict();
    // Parameters that are not a dictionary are ignored, but the event still goes out.
    if (params.isDictionary())
        for (const auto& [key, value] : params.dictionaryValue())
            merged.set(key, value);
    ServiceLookup l;
    {
        // Only the copy is made under the lock. The lookup runs after it is released, so one that
        // calls back into this class can't deadlock on the non-recursive mutex.
        std::lock_guard lock(lookupLock());
        l = lookup();
    }
    // Without a service the event is dropped silently.
    if (auto service = l ? l() : nullptr)
        service->event(identifier, merged);
}

void JVPanelLogHelper::panel_trackEvent(unsigned index, const Value& params)
{
    if (auto identifier = eventIdentifier(index))
        panel_send(*identifier, params);
}

std::string JVPanelLocalizedString(const std::string& key, const std::string&)
{
    return jv_localized(key);
}

/*
 * Tells the module system what the APM provides: pairs of a service protocol name and the class
 * name serving it, and the name of one launch task class. Both methods only build and return lists
 * of names; they start nothing themselves.
 */
#include "features/diagnostics/analytics/JVAPMLibraryImpl.h"

#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMCrash.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "features/diagnostics/analytics/JarvoSmartAPMTrack.h"

JV_REGISTER_CLASS(JVAPMLibraryImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVAPMLibraryImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    for (auto [protocol, cls] : { std::pair { JarvoSmartAPMErrorProtocol::kProtocolName, JarvoSmartAPMError::kClassName },
             std::pair { JarvoSmartAPMEvent::kProtocolName, JarvoSmartAPMEvent::kClassName },
             std::pair { JarvoSmartAPMCrash::kProtocolName, JarvoSmartAPMCrash::kClassName },
             std::pair { JarvoSmartAPMTrackProtocol::kProtocolName, JarvoSmartAPMTrack::kClassName },
             std::pair { JarvoSmartAPMAutoTrackProtocol::kProtocolName, JarvoSmartAPMAutoTrack::kClassName } }) {
        // A pair that yields no info is left out and the others are still returned, in the order
        // listed above.
        if (auto info = JVModuleServiceInfoMake(protocol, cls))
            services.push_back(*info);
    }
    return services;
}

std::optional<std::vector<std::string>> JVAPMLibraryImpl::registLaunchTasks()
{
    return std::vector<std::string> { JarvoSmartAPM::kClassName };
}

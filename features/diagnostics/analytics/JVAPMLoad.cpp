/*
 * Connects the APM services to the core's signals through one guarded call, then starts page
 * tracking.
 */
#include "features/diagnostics/analytics/JVAPMLoad.h"

#include <mutex>

#include "features/diagnostics/analytics/JVAPMLocalService.h"
#include "features/diagnostics/analytics/JVAPMRemoteService.h"
#include "features/diagnostics/analytics/JarvoSmartAPMCrash.h"
#include "features/diagnostics/analytics/JarvoSmartAPMDump.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "features/diagnostics/analytics/JarvoSmartAPMTrack.h"

void JVAPMLoad::ensure()
{
    static std::once_flag once;
    // Callers arriving on other threads wait until the first has finished, so ensure returns with
    // everything registered. Nothing called in here may call ensure again, since the once_flag is
    // still in progress.
    std::call_once(once, [] {
        JarvoSmartAPMEvent::registerSignals();
        JarvoSmartAPMTrack::registerSignals();
        JarvoSmartAPMAutoTrack::registerSignals();
        JarvoSmartAPMError::registerSignals();
        JVAPMLocalService::registerSignals();
        JVAPMRemoteService::registerSignals();
        JarvoSmartAPMCrash::registerSignals();
        JarvoSmartAPMDump::registerSignals();
        // The page is followed from load on; the exchange is never undone.
        JarvoSmartAPMPageView::start();
    });
}

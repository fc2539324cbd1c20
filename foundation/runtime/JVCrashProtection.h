#pragma once
// JVCrashProtection: records faults that the app survives.
//
// Where the platform would end the app over a recoverable fault (an index
// out of range in a locked container, a message a class of our own does not
// answer), the code recovers and reports it here: an analytics event
// JV_EVENT_CRASH_PROTECTION_LOG with the fault's reason, and a report to the
// crash service when that service takes reports.
//
// The module framework owns the service registry, which lives in a later
// layer, so it installs two lookups at start-up:
//
//   JVCrashProtection::setServiceLookups(
//       [] { return JVModule::serviceOfProtocol<JarvoSmartAPMEventProtocol>(); },
//       [] { return JVModule::serviceOfProtocol<JarvoSmartAPMECrashProtocol>(); });
//
// Until then, or when a lookup finds nothing, logging does nothing and the
// recovery still happens.
//
// Thread-safety: callable from any thread; the services are called on the
// calling thread with no lock held.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/JarvoSmartAPMECrashProtocol.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/NSException.h"
#include "platform/foundation/NSObject.h"

class JVCrashProtection {
public:
    using EventServiceLookup = std::function<std::shared_ptr<JarvoSmartAPMEventProtocol>()>;
    using CrashServiceLookup = std::function<std::shared_ptr<JarvoSmartAPMECrashProtocol>()>;

    static void setServiceLookups(EventServiceLookup events, CrashServiceLookup crashes);

    // Sends the event with {"reason": reason, "debug": false}, then hands the
    // exception to the crash service when it takes reports.
    static void jvCrash_logCrashWithException(const NSException& exception);

    // For each call-stack line, in order, the first "-[Class selector]" or
    // "+[Class selector]" in it; lines without one are skipped.
    static std::vector<std::string> getSymbolInfoWithCallStackSymbolArray(const std::vector<std::string>& callStackSymbols);

    // True for "NSNull" and for names beginning with "JV", "JarvoSmart" or
    // "JX": the app's own classes.
    static bool isWhiteList(std::string_view className);

    // A call by name reached a selector that `receiver` does not answer.
    // For the app's own classes this is logged and the call does nothing;
    // for any other class it ends the program as the platform would.
    static void jvCrash_forwardInvocation(const NSObject& receiver, std::string_view selector);
};

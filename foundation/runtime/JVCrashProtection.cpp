#include "foundation/runtime/JVCrashProtection.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <regex>

namespace {

struct Lookups {
    std::mutex lock;
    JVCrashProtection::EventServiceLookup events;
    JVCrashProtection::CrashServiceLookup crashes;
};

Lookups& lookups()
{
    static Lookups& shared = *new Lookups();
    return shared;
}

std::string unrecognizedReason(const NSObject& receiver, std::string_view selector)
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&receiver));
    return "-[" + std::string(receiver.className()) + " " + std::string(selector)
        + "]: unrecognized selector sent to instance " + address;
}

} // namespace

void JVCrashProtection::setServiceLookups(EventServiceLookup events, CrashServiceLookup crashes)
{
    auto& shared = lookups();
    std::lock_guard guard(shared.lock);
    shared.events = std::move(events);
    shared.crashes = std::move(crashes);
}

void JVCrashProtection::jvCrash_logCrashWithException(const NSException& exception)
{
    EventServiceLookup events;
    CrashServiceLookup crashes;
    {
        auto& shared = lookups();
        std::lock_guard guard(shared.lock);
        events = shared.events;
        crashes = shared.crashes;
    }
    Value attributes = Value::dict({ { "reason", exception.reason }, { "debug", false } });
    if (events)
        if (auto service = events())
            service->event(JV_EVENT_CRASH_PROTECTION_LOG, attributes);
    if (crashes)
        if (auto service = crashes(); service && service->respondsToReportErrorException())
            service->reportErrorException(exception);
}

std::vector<std::string> JVCrashProtection::getSymbolInfoWithCallStackSymbolArray(const std::vector<std::string>& callStackSymbols)
{
    static const std::regex pattern(R"([-\+]\[.+\])", std::regex::icase);
    std::vector<std::string> symbols;
    for (const auto& line : callStackSymbols) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            symbols.push_back(match.str());
    }
    return symbols;
}

bool JVCrashProtection::isWhiteList(std::string_view className)
{
    return className == "NSNull" || className.starts_with("JV") || className.starts_with("JarvoSmart")
        || className.starts_with("JX");
}

void JVCrashProtection::jvCrash_forwardInvocation(const NSObject& receiver, std::string_view selector)
{
    NSException exception { "NSInvalidArgumentException", unrecognizedReason(receiver, selector), Value(), {} };
    if (isWhiteList(receiver.className())) {
        jvCrash_logCrashWithException(exception);
        return;
    }
    std::fprintf(stderr, "*** Terminating app due to uncaught exception '%s', reason: '%s'\n", exception.name.c_str(),
        exception.reason.c_str());
    std::abort();
}

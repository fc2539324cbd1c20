#pragma once
// JarvoSmartAPMECrashProtocol: the crash-reporting service. Reporting an
// exception records it without ending the program; a service that does not
// report exceptions keeps the defaults.

#include <string>
#include <vector>

#include "foundation/runtime/NSException.h"

class JarvoSmartAPMECrashProtocol {
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMECrashProtocol";
    virtual ~JarvoSmartAPMECrashProtocol() = default;

    virtual bool respondsToReportErrorException() const { return false; }
    virtual void reportErrorException(const NSException&) {}
    // A script panel's failure: what failed (a JSON text) and the script's stack.
    virtual bool respondsToReportReactNativeException() const { return false; }
    virtual void reportReactNativeException_jsStarkTrace(const std::string& reason, const std::vector<std::string>& stack)
    {
        (void)reason, (void)stack;
    }
};

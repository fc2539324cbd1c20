#pragma once
// JarvoSmartAPMECrashProtocol: the crash-reporting service. Reporting an
// exception records it without ending the program; a service that does not
// report exceptions keeps the defaults.

#include "foundation/runtime/NSException.h"

class JarvoSmartAPMECrashProtocol {
public:
    virtual ~JarvoSmartAPMECrashProtocol() = default;

    virtual bool respondsToReportErrorException() const { return false; }
    virtual void reportErrorException(const NSException&) {}
};

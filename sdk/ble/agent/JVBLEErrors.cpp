/*
 * Builds the kit's errors, one maker for each domain, passing code and message through unchanged.
 */
#include "sdk/ble/agent/JVBLEErrors.h"

NSError jvBLEAgentError(long code, const std::string& message)
{
    return NSError(JVBLEAgentError::kDomain, code, message);
}

NSError jvsdk_BLEErrorWithErrorCode(long code, const std::string& message)
{
    return NSError(kJVSDKBLEErrorDomain, code, message);
}

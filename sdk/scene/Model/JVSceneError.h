#pragma once
// The scene kit's own errors: code 1501 in the SDK's domain. A failed
// local send keeps what the channel said (its message after the common
// text, its code as the string code), so a log or a screen can tell a
// time-out from a refusal.
//
//   failure(JVSceneError::make("Error scene"));
//   failure(JVSceneError::localSendFailed(lanError));
//
// Thread-safety: pure.

#include <string>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"

class JVSceneError {
public:
    static NSError make(const std::string& message) { return jvsdk_errorWithErrorCode(JVSDKErrorCommon, message); }

    static NSError localSendFailed(const NSError& cause)
    {
        std::string message = jvsdk_localizedStringForKey("system_error");
        if (!cause.message().empty())
            message += " (" + cause.message() + ")";
        std::string code = !cause.stringCode().empty() ? cause.stringCode()
                                                        : cause.domain() + ":" + std::to_string(cause.code());
        return NSError(JVSDKErrorDomain, JVSDKErrorCommon, message, code);
    }
};

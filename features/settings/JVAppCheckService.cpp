/*
 * Sends the app version to the version-check API and hands its result or error to the caller's
 * blocks unchanged; either block may be empty.
 */
#include "features/settings/JVAppCheckService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

void JVAppCheckService::checkVersionFromService(const std::string& appVersion,
    std::function<void(const Value&)> success, std::function<void(const NSError&)> failure)
{
    // Created on the first check, then reused by later ones.
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    m_request->requestWithApiName(kApiName, Value::dict({ { "version", appVersion }, { "clientType", "ios" } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(result);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

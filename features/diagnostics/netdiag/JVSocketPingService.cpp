/*
 * Sends a log record to the cloud as the "data" field of one API call and passes the outcome to
 * callbacks that may be empty.
 */
#include "features/diagnostics/netdiag/JVSocketPingService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

void JVSocketPingService::addLog(const Value& data, std::function<void()> success, std::function<void(const NSError&)> failure)
{
    // Made on first use and kept for later reports.
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    m_request->requestWithApiName(kApiName, Value::dict({ { "data", data } }), kApiVersion,
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

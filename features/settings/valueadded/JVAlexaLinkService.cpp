/*
 * Turns each account-linking step for Alexa and Google into one named cloud request. The public
 * methods only choose the API name and the post data; call() does the sending, and hands the
 * result or error on unchanged.
 */
#include "features/settings/valueadded/JVAlexaLinkService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

void JVAlexaLinkService::call(const char* api, Value postData, Success success, Failure failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // The request is captured by its own two handlers, so it lives on after this function returns.
    // Either callback may be empty and is then skipped.
    request->requestWithApiName(api, postData, Value::dict(), "1.0",
        [request, success](const Value& result) {
            if (success)
                success(result);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVAlexaLinkService::getAlexStatus(Success success, Failure failure)
{
    call("jarvo.proxy.amazon.getAccountInfo", Value::dict(), std::move(success), std::move(failure));
}

void JVAlexaLinkService::getAlexUrl(Success success, Failure failure)
{
    call("jarvo.proxy.amazon.obtainAmazonUrl", Value::dict(), std::move(success), std::move(failure));
}

void JVAlexaLinkService::commitWithAmazonCode(const std::string& code, Success success, Failure failure)
{
    call("jarvo.proxy.amazon.bindingAlexaAccount", Value::dict({ { "amazonCode", code } }), std::move(success),
        std::move(failure));
}

// The status check here and getGoogleFlipCode() must send the same skillType to concern the same
// link.
void JVAlexaLinkService::getGoogleFlipStatus(Success success, Failure failure)
{
    call("jarvo.proxy.bind.status.check", Value::dict({ { "skillType", "direct_action" } }), std::move(success),
        std::move(failure));
}

void JVAlexaLinkService::getGoogleFlipCode(Success success, Failure failure)
{
    call("jarvo.proxy.authorization.code.generate", Value::dict({ { "skillType", "direct_action" } }), std::move(success),
        std::move(failure));
}

/*
 * Sends a scanned text to the cloud and turns the answer into a model or an error, so the caller
 * sees one success or one failure.
 */
#include "features/settings/qrcode/JVQRCodeService.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JarvoSmartRequest.h"

std::optional<JVQRCodeModel> JVQRCodeModel::fromJSON(const Value& json)
{
    if (!json.isDictionary() || !json["actionName"].isString())
        return std::nullopt;
    return JVQRCodeModel { json["actionName"].stringValue(), json["actionData"] };
}

void JVQRCodeService::parseQRCode(const std::string& text, std::function<void(const JVQRCodeModel&)> success,
    std::function<void(const NSError&)> failure)
{
    if (text.empty()) {
        NSError error = jvsdk_errorWithErrorCode(1501, "the scanned code has no text");
        // Posted to the main queue, so the failure arrives asynchronously as a cloud answer would;
        // the block and error are captured by value to outlive this call.
        jv_async_on_main([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    m_request = std::make_shared<JarvoSmartRequest>();
    // The blocks capture this copy, so a later call that replaces m_request does not release a
    // request still waiting.
    auto request = m_request;
    request->requestWithApiName(kApiName, Value::dict({ { "code", text } }), kApiVersion,
        [request, success, failure](const Value& result) {
            auto model = JVQRCodeModel::fromJSON(result);
            // An answer without a usable action counts as a failure.
            if (!model) {
                if (failure)
                    failure(jvsdk_errorWithErrorCode(1501, "the cloud's answer names no action"));
                return;
            }
            if (success)
                success(*model);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

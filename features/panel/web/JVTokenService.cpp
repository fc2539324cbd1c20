/*
 * Requests the web token and sorts the raw answer into a success or failure callback, either of
 * which may be empty. JVHybridUtil caches whatever success delivers, so the check has to happen
 * here.
 */
#include "features/panel/web/JVTokenService.h"

JV_REGISTER_CLASS(JVTokenService);

std::shared_ptr<JVTokenService> JVTokenService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVTokenService>());
    return instance;
}

void JVTokenService::getTokenSuccess(std::function<void(const std::string& token)> success,
    std::function<void(const NSError& error)> failure)
{
    requestWithApiName(kTokenApi, Value(), "1.0",
        [success, failure](const Value& result) {
            const Value& token = result["token"];
            // A missing token, a number or "" all end as error 2002.
            if (!token.isString() || token.stringValue().empty()) {
                if (failure)
                    failure(NSError("JarvoSmartErrorDomain", 2002, "wrong data"));
                return;
            }
            if (success)
                success(token.stringValue());
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

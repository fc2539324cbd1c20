#include "sdk/base/account/JVSocialLoginService.h"

#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/base/account/JVUserService.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JVSocialLoginService);

std::uint64_t JVSocialLoginService::sourceForAuth2Type(std::string_view type)
{
    if (type == "qq")
        return 1;
    if (type == "wx")
        return 2;
    if (type == "fb")
        return 3;
    if (type == "tw")
        return 4;
    if (type == "ap")
        return 9;
    return 8;
}

void JVSocialLoginService::login(const std::string& api, const Value& params, std::uint64_t source, Done success,
    Failure failure)
{
    Value withOptions = params;
    withOptions.set("options", JVUserService::options());
    requestWithApiName(api, withOptions, "1.0",
        [source, success = std::move(success), failure](const Value& result) {
            if (!JVUserService::replyHoldsSession(result)) {
                if (failure)
                    failure(systemError());
                return;
            }
            JarvoUser::resetWithUserInfo(result, source);
            JVSDKNotification::jvsdk_postNotificationName(kNotificationLoginSuccess);
            if (success)
                success();
        },
        failure);
}

void JVSocialLoginService::loginByQQ(const std::string& countryCode, const std::string& userId,
    const std::string& accessToken, Done success, Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
    login("jarvo.m.user.qq.login",
        Value::dict({ { "countryCode", countryCode }, { "userId", userId }, { "accessToken", accessToken } }), 1,
        std::move(success), std::move(failure));
}

void JVSocialLoginService::loginByWechat(const std::string& countryCode, const std::string& code, Done success,
    Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
    login("jarvo.m.user.wx.login", Value::dict({ { "countryCode", countryCode }, { "code", code } }), 2,
        std::move(success), std::move(failure));
}

void JVSocialLoginService::loginByFacebook(const std::string& countryCode, const std::string& accessToken,
    Done success, Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
    login("jarvo.m.user.facebook.login", Value::dict({ { "countryCode", countryCode }, { "accessToken", accessToken } }),
        3, std::move(success), std::move(failure));
}

void JVSocialLoginService::loginByTwitter(const std::string& countryCode, const std::string& accessToken,
    const std::string& accessTokenSecret, Done success, Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
    login("jarvo.m.user.twitter.login",
        Value::dict({ { "countryCode", countryCode }, { "accessToken", accessToken },
            { "accessTokenSecret", accessTokenSecret } }),
        4, std::move(success), std::move(failure));
}

void JVSocialLoginService::loginByAuth2WithType(const std::optional<std::string>& type,
    const std::optional<std::string>& countryCode, const std::optional<std::string>& accessToken, const Value& extraInfo,
    Done success, Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode.value_or(""));
    Value params(Value::Dictionary {});
    auto setIf = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            params.set(key, *value);
    };
    setIf("type", type);
    setIf("countryCode", countryCode);
    setIf("accessToken", accessToken);
    if (!extraInfo.isNil())
        params.set("extraInfo", extraInfo);
    login("jarvo.m.user.third.login", params, sourceForAuth2Type(type.value_or("")), std::move(success),
        std::move(failure));
}

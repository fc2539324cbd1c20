#pragma once
// JVSocialLoginService: signs a user in with the credentials of an outside
// identity provider (QQ, WeChat, Facebook, Twitter, or an OAuth2 provider
// named by a short type): the app gets the provider's code or access token
// itself, and this service exchanges it with the cloud for a session
// (docs/protocols.md, section 14.4). On success it stores the session under
// the provider's login source and announces it (kNotificationLoginSuccess,
// on a later turn of the main queue), then calls success.
//
//   social->loginByWechat("86", code, [] { ... }, [](const NSError& e) { ... });
//
// Every operation first stores its country code in JVEnvConfig. Access
// tokens and secrets are never logged.
//
// Thread-safety: start on the main thread; completions run there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVSocialLoginService : public JarvoSmartRequest {
    JV_CLASS(JVSocialLoginService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;

    void loginByQQ(const std::string& countryCode, const std::string& userId, const std::string& accessToken,
        Done success, Failure failure);
    void loginByWechat(const std::string& countryCode, const std::string& code, Done success, Failure failure);
    void loginByFacebook(const std::string& countryCode, const std::string& accessToken, Done success, Failure failure);
    void loginByTwitter(const std::string& countryCode, const std::string& accessToken,
        const std::string& accessTokenSecret, Done success, Failure failure);
    // Absent arguments are left out; `extraInfo` goes as given (dictionary
    // or text).
    void loginByAuth2WithType(const std::optional<std::string>& type, const std::optional<std::string>& countryCode,
        const std::optional<std::string>& accessToken, const Value& extraInfo, Done success, Failure failure);

    // "qq" 1, "wx" 2, "fb" 3, "tw" 4, "ap" 9, any other 8.
    static std::uint64_t sourceForAuth2Type(std::string_view type);

private:
    void login(const std::string& api, const Value& params, std::uint64_t source, Done success, Failure failure);
};

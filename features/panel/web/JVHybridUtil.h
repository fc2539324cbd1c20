#pragma once
// JVHybridUtil: the web token cache and the requests trusted pages get.
//
//   JVHybridUtil::getUserToken([](std::optional<std::string> token, std::optional<NSError> error) { ... });
//   auto request = JVHybridUtil::createURLRequestWithURL("https://help.example.com/", token);
//
// A token is reused while it is younger than the remote configuration's
// "hybrid"/"config"/"tokenExpireTime" (900 s by default, on the platform
// clock); then the cloud is asked again. A failed fetch drops the cached
// token. Sign-in, sign-out and forced sign-out drop it too
// (forceRefreshUserToken), and a new one is fetched while someone is
// signed in. Sign-out and forced sign-out also remove the web engine's
// cookies of trusted hosts (removeTrustedCookies), so no web session of
// one account reaches the next.
//
// Only a request for a trusted page (JVHybridDomainRulesManager::pageIsTrusted:
// https on a trusted host) gets the app headers: "jarvo-custom-header:
// appended" (the mark of a processed request), "jarvo-token",
// "jarvo-area-code", "jarvo-country-code", "jarvo-lang" and
// "jarvo-extra-info" (compact JSON). Absent values leave their header out.
// A developer build with the switch "DEBUG_HYBRID_OPEN" on trusts every
// page the app opens (debugTrustsEveryPage); a shipped app never does.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/Value.h"

class JVConfigObject;

class JVHybridUtil {
public:
    using TokenBlock = std::function<void(std::optional<std::string> token, std::optional<NSError> error)>;

    static constexpr const char* kProcessedHeader = "jarvo-custom-header";
    static constexpr const char* kProcessedValue = "appended";
    static constexpr const char* kSdkVersion = "3.16.5-rc.1";
    static constexpr double kRequestTimeout = 30.0;
    static constexpr double kDefaultTokenExpiry = 900.0;

    static std::shared_ptr<JVHybridUtil> sharedInstance();

    static void getUserToken(TokenBlock block);
    static void getUserTokenFromRemote(TokenBlock block);
    static void forceRefreshUserToken();
    // Removes the shared cookie store's cookies whose domain is a trusted
    // host; `done` (may be empty) runs once when they are gone.
    static void removeTrustedCookies(std::function<void()> done = nullptr);

    static std::shared_ptr<NSMutableURLRequest> createURLRequestWithURL(const std::string& url,
        const std::optional<std::string>& token);
    static std::shared_ptr<NSMutableURLRequest> createURLRequestWithURLRequest(const NSURLRequest& request,
        const std::optional<std::string>& token);
    static bool requestHasBeenProcessed(const NSURLRequest& request);
    // Developer mode with "DEBUG_HYBRID_OPEN" on: pages of any host are trusted.
    static bool debugTrustsEveryPage();
    // The "jarvo-extra-info" object.
    static Value extraInfo();

    const std::optional<std::string>& userWebToken() const { return m_token; }
    TimeInterval lastUserTokenUpdateTime() const { return m_updated; }
    double tokenExpireDuration() const;
    // Tests: no token, updated in the distant past.
    void reset();

private:
    std::optional<std::string> m_token;
    TimeInterval m_updated { -1e18 };
    std::shared_ptr<JVConfigObject> m_expiry;
};

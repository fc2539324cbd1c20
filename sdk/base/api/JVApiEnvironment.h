#pragma once
// JVApiEnvironment: what the API client reads from the rest of the SDK:
// the app's identity and endpoints, the SDK's settings, the session, the
// HTTP-DNS resolver and certificate pinning, in one place, read anew on
// every call.
//
//   std::string sid = JVApiEnvironment::sid();
//
// Thread-safety: every call is safe from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"

class JVApiEnvironment {
public:
    static std::string appKey();
    static std::string secretKey();
    static std::string bundleIdForLog();
    static bool isJarvoApp();
    static double timeoutInterval();
    static std::string apiBaseUrl();
    static std::string speechBaseUrl();

    static std::optional<std::string> channel();
    static double latitude();
    static double longitude();
    static Value appRnVersion();
    static std::optional<std::string> deviceId();
    static bool debugMode();
    static std::int64_t env();

    // Empty when signed out.
    static std::string sid();
    static std::string ecode();
    static void clearSession();

    static std::optional<std::string> addressForHost(std::string_view hostOrUrl);
    static bool isDegraded(std::string_view host);
    static void degrade(std::string_view host);

    // Makes sure the pinning list is loaded.
    static void setUpPinning();
    static bool isLegal(const std::string& host, const NSURLServerTrust& trust);

    // The SDK's session settings: time-out, extra authorities, host
    // addresses.
    static NSURLSessionConfiguration sessionConfiguration();
};

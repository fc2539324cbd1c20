#pragma once
// JVSDKApiEnvironment: the API client's environment as the SDK answers it,
// from the environment tables (JVEnvConfig), the app's settings
// (JVSDKSettings), the session (JarvoUser), HTTP-DNS and certificate
// pinning. JarvoSmartSDK installs it before the first request.
//
// Thread-safety: every call is safe from any thread.

#include "sdk/base/api/JVApiEnvironment.h"

class JVSDKApiEnvironment final : public JVApiEnvironment {
public:
    std::string appKey() const override;
    std::string secretKey() const override;
    std::string bundleIdForLog() const override;
    bool isJarvoApp() const override;
    double timeoutInterval() const override;
    std::string apiBaseUrl() const override;
    std::string speechBaseUrl() const override;

    std::optional<std::string> channel() const override;
    double latitude() const override;
    double longitude() const override;
    Value appRnVersion() const override;
    std::optional<std::string> deviceId() const override;
    bool debugMode() const override;
    std::int64_t env() const override;

    std::string sid() const override;
    std::string ecode() const override;
    void clearSession() override;

    std::optional<std::string> addressForHost(std::string_view hostOrUrl) override;
    bool isDegraded(std::string_view host) const override;
    void degrade(std::string_view host) override;

    void setUpPinning() override;
    bool isLegal(const std::string& host, const NSURLServerTrust& trust) const override;

    NSURLSessionConfiguration sessionConfiguration() const override;
};

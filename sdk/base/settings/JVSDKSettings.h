#pragma once
// JVSDKSettings: the values the app gives the SDK through its entry object
// (JarvoSmartSDK), kept where the SDK's lower folders can read them without
// reaching up to the entry: debug mode and pinning, environment, channel,
// position, push token, free-form parameters, and what every URL session of
// the SDK shares (extra trusted authorities, fixed host addresses).
//
//   auto config = JVSDKSettings::sharedInstance()->sessionConfiguration();
//
// Only the entry object writes here; it also applies what a setting means
// elsewhere (the environment string, the log's console echo).
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"

class JVSDKSettings {
public:
    static constexpr std::int64_t kEnvDaily = 0;
    static constexpr std::int64_t kEnvPrepare = 1;
    static constexpr std::int64_t kEnvRelease = 2;
    // In the app group's defaults: the app's environment, which its
    // extensions use too.
    static constexpr const char* kSharedEnvKey = "JVSDKAppEnv";

    static std::shared_ptr<JVSDKSettings> sharedInstance();

    bool useSSLPinning() const;
    void setUseSSLPinning(bool value);
    bool debugMode() const;
    void setDebugMode(bool value);
    double latitude() const;
    void setLatitude(double value);
    double longitude() const;
    void setLongitude(double value);
    void updateLatitude(double latitude, double longitude);
    std::int64_t env() const;
    void setEnv(std::int64_t env);
    std::string appKey() const;
    std::string secretKey() const;
    // Kept by the start.
    void setCredentials(std::string appKey, std::string secretKey);
    std::optional<std::string> channel() const;
    void setChannel(std::optional<std::string> channel);
    Bytes deviceToken() const;
    void setDeviceToken(Bytes token);
    Value extraParams() const;
    // Keeps the pair; a nil value or an empty key is not kept.
    void setExtraParam(const Value& value, std::string_view key);
    Value valueForKey(std::string_view key) const;
    std::string configPath() const;
    void setConfigPath(std::string path);
    std::string additionalTrustedCertificatesPEM() const;
    void setAdditionalTrustedCertificatesPEM(std::string pem);
    HostAddressMap hostAddressOverrides() const;
    void setHostAddressOverrides(HostAddressMap overrides);
    // The default configuration with the request time-out of JVEnvConfig,
    // the trusted authorities and the host addresses above.
    NSURLSessionConfiguration sessionConfiguration() const;

    // Back to a new object's values.
    void reset();

private:
    mutable std::mutex m_lock;
    bool m_useSSLPinning { false };
    bool m_debugMode { false };
    double m_latitude { 0 };
    double m_longitude { 0 };
    std::int64_t m_env { kEnvRelease };
    std::string m_appKey;
    std::string m_secretKey;
    std::optional<std::string> m_channel;
    Bytes m_deviceToken;
    Value m_extraParams { Value::Dictionary {} };
    std::string m_configPath;
    std::string m_trustedCertificatesPEM;
    HostAddressMap m_hostAddressOverrides;
};

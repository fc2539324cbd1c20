#pragma once
// JarvoSmartSDK: the one object through which the app configures the device
// SDK: app key and secret, environment, distribution channel, the phone's
// position, the push token, the app group and free-form extra parameters.
// Every request reads these anew, so settings may be made in any order,
// before or after the start, and take effect on the next call.
//
//   auto sdk = JarvoSmartSDK::sharedInstance();
//   sdk->setAppGroupId("group.com.kalvor.smart");
//   sdk->setChannel("oem");
//   sdk->setEnv(2);                                  // release
//   sdk->setValue(Value("1.2.0"), "appRnVersion");   // read back by valueForKey()
//
// It also holds what every URL session of the SDK shares: extra trusted
// certificate authorities (the local cloud's test CA) and fixed host
// addresses. sessionConfiguration() gives a configuration with both.
// Standard certificate verification always stays on.
//
// The values live in JVSDKSettings, where the SDK's lower folders read them;
// this object applies what they mean elsewhere (the environment string, the
// log's console echo) and installs the API client's environment
// (JVSDKApiEnvironment) before the first request.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"
#include "sdk/base/settings/JVSDKSettings.h"

class JVPushService;
class JVUserService;

class JarvoSmartSDK : public NSObject {
    JV_CLASS(JarvoSmartSDK, NSObject)
public:
    static constexpr std::int64_t kEnvDaily = JVSDKSettings::kEnvDaily;
    static constexpr std::int64_t kEnvPrepare = JVSDKSettings::kEnvPrepare;
    static constexpr std::int64_t kEnvRelease = JVSDKSettings::kEnvRelease;

    // Configuration keys of setValue() for the settings of pinning and of
    // the key texts that protect the stored answers, pins and session
    // (JVSDKStorageKeys; an empty text restores the build's default).
    static constexpr const char* kSSLPinningKey = "sslPinning";
    static constexpr const char* kDnsStoreKeyKey = "dnsStoreKey";
    static constexpr const char* kCertificateStoreKeyKey = "certificateStoreKey";
    static constexpr const char* kSessionStorageKeyKey = "sessionStorageKey";

    static std::shared_ptr<JarvoSmartSDK> sharedInstance();

    // Read by certificate pinning; the maker's own app pins regardless.
    bool useSSLPinning() const;
    void setUseSSLPinning(bool value);
    bool debugMode() const;
    void setDebugMode(bool value);
    double latitude() const;
    void setLatitude(double value);
    double longitude() const;
    void setLongitude(double value);
    void updateLatitude(double latitude, double longitude);

    // 0 daily, 1 prepare, any other value release. Also sets the
    // environment string of JVEnvConfig.
    std::int64_t env() const;
    void setEnv(std::int64_t env);

    // Given to the start; empty before it.
    std::string appKey() const;
    std::string secretKey() const;

    // nullopt: the request builder sends "sdk".
    std::optional<std::string> channel() const;
    void setChannel(std::optional<std::string> channel);

    // The push token as the system delivered it; pushToken() is its
    // lower-case hexadecimal form, nullopt without a token.
    Bytes deviceToken() const;
    // Stores the token, registers it (JVPushService) and again at every
    // sign-in (kNotificationLoginSuccess), observed once however often the
    // token is set. A registration error is kept and sent with the sign-in
    // registrations too, until a later token comes without one: signed out,
    // the first registration is never sent, and the cloud would not hear why
    // pushes cannot reach this phone.
    void setDeviceToken(Bytes token);
    void setDeviceToken_withError(Bytes token, std::optional<NSError> error);
    void registDeviceTokenForLogin();
    // Hex text; ignored when it begins with "error" or "bytes" in any case.
    void setPushToken(const std::string& token);
    std::optional<std::string> pushToken() const;

    // The start, in this order: the device identifier; the security image
    // ("t_s.bmp", "t_s_daily.bmp" for the daily environment, or
    // configPath()); the bundle identifier for the core (".Hoc" and
    // extension suffixes cut) unless "bundleId" was set; the credentials to
    // the core and JVEnvConfig; kNotificationLoginSuccess, synchronously,
    // when a session is stored; the server-time offset. A security image
    // that is missing, unreadable or holds no record for this app key ends
    // the start before anything else changes, with an error
    // (kStartErrorDomain) naming the file. A second start repeats it all.
    static constexpr const char* kStartErrorDomain = "JarvoSmartSDKException";
    Status startWithAppKey(const std::string& appKey, const std::string& secretKey);
    // The main bundle's identifier as the core gets it.
    static std::string coreBundleIdentifier(const std::string& mainBundleId);
    // Asks the cloud for its time; keeps server minus device time under
    // "JVTimeOffset" when the answer is a time above 0.
    void getServiceTime();

    // Made on first use.
    std::shared_ptr<JVPushService> pushService();
    std::shared_ptr<JVUserService> userService();

    bool checkVersionUpgrade();
    void upgradeVersion(std::function<void()> success, std::function<void(const NSError&)> failure);

    // The push switches, forwarded to pushService(); the master switch's
    // read gives YES exactly when "isPushEnable" is 1.
    using Done = std::function<void()>;
    using BoolSuccess = std::function<void(bool)>;
    using Failure = std::function<void(const NSError&)>;
    void getPushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setPushStatusWithStatus(bool status, Done success, Failure failure);
    void getDevicePushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setDevicePushStatusWithStauts(bool status, Done success, Failure failure);
    void getFamilyPushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setFamilyPushStatusWithStauts(bool status, Done success, Failure failure);
    void getNoticePushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setNoticePushStatusWithStauts(bool status, Done success, Failure failure);
    void getMarketingPushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setMarketingPushStatusWithStauts(bool status, Done success, Failure failure);

    // Every pair given to setValue(); an empty dictionary at first.
    Value extraParams() const;
    // Applies the known configuration keys ("appEnv", "appGroupName",
    // "bleMeshEnable", "logEnable", "deviceToken", "latitude", "longitude",
    // "bundleId", "baseApiUrl", "areaCode", "configPath", "sslPinning"),
    // then keeps the pair in extraParams(). A nil value or an empty key is
    // not kept, nor are the three key texts.
    void setValue(const Value& value, std::string_view key);
    // extraParams() only, never the properties: valueForKey("latitude") is
    // what setValue() stored, not latitude().
    Value valueForKey(std::string_view key) const;

    // A security image path that replaces the bundle's.
    std::string configPath() const;
    void setConfigPath(std::string path);

    // JVEnvConfig's app group name.
    std::string appGroupId() const;
    void setAppGroupId(std::string groupId);
    // The SDK device identifier; nullopt only in an extension before the
    // app stored one.
    std::optional<std::string> uuid() const;

    // Authorities trusted besides the system's, as PEM text, for every
    // session of the SDK.
    std::string additionalTrustedCertificatesPEM() const;
    void setAdditionalTrustedCertificatesPEM(std::string pem);
    // Host name -> IP address for every session of the SDK (the local
    // cloud's names on loopback); TLS keeps checking the host name.
    HostAddressMap hostAddressOverrides() const;
    void setHostAddressOverrides(HostAddressMap overrides);
    // The default configuration with the request time-out of JVEnvConfig,
    // the trusted authorities and the host addresses above.
    NSURLSessionConfiguration sessionConfiguration() const;

    // Back to a new object's settings (tests).
    void reset();

    // Installs the API client's environment, once per process; every
    // process that links this object has it before main() runs.
    static void installApiEnvironment();

    JarvoSmartSDK();
    ~JarvoSmartSDK() override;

private:
    std::mutex m_servicesLock;
    std::shared_ptr<JVPushService> m_pushService;
    std::shared_ptr<JVUserService> m_userService;
    std::optional<NSError> m_registrationError;
    // The owner of the sign-in observation.
    std::shared_ptr<int> m_loginObserver { std::make_shared<int>(0) };
};

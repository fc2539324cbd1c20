#pragma once
// JVEnvConfig: the app's identity and environment, and the choice of where
// the cloud is.
//
// One shared record holds the app key and secret, the bundle identifier,
// the app group, the environment string and the hints for the region (an
// explicit area code, the calling code of the last account request). The
// class operations turn them, together with the signed-in account's endpoint
// record (handed over by the session whenever its record changes), into the
// API and MQTT endpoints of this moment:
//
//   JVEnvConfig::setAppEnvConfig(JVEnvConfig::kAppEnvRelease);
//   JVEnvConfig::sharedInstance()->setAreaCode("EU");
//   std::string base = JVEnvConfig::apiConfig().mbUrl;
//   std::string region = JVEnvConfig::regionCode();        // "AY", "AZ", "EU", ...
//
// Endpoints are never cached: each call reflects the session, region and
// environment of that moment.
//
// Thread-safety: every call is safe from any thread; the record's fields
// are guarded by its own lock.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/base/env/JVApiConfig.h"
#include "sdk/base/env/JVDomainModel.h"
#include "sdk/base/env/JVMqttConfig.h"

class JVEnvConfig : public NSObject {
    JV_CLASS(JVEnvConfig, NSObject)
public:
    static constexpr const char* kAppEnvDaily = "APP_ENV_DAILY";
    static constexpr const char* kAppEnvPrepare = "APP_ENV_PREPARE";
    static constexpr const char* kAppEnvRelease = "APP_ENV_RELEASE";

    // The maker's own app keys (a build setting shared with the OEM
    // configuration's check): a two-digit key and a 20-character key.
    static constexpr std::string_view kJarvoAppShortKey = "10";
    static constexpr std::string_view kJarvoAppKey = "kvsmartofficial2024a";

    static std::shared_ptr<JVEnvConfig> sharedInstance();

    static void setAppEnvConfig(std::string appEnv);
    // Any environment string but daily and prepare counts as release.
    static JVApiConfig apiConfig();
    static JVMqttConfig mqttConfig();
    // The session's region, else the area code, else the region of the
    // calling code (the last account request's, else the phone country's).
    static std::string regionCode();
    // "86" is "AY", a calling code of the Americas and Asia-Pacific list
    // "AZ", anything else "EU".
    static std::string getCountryNumWithCountryCode(std::string_view callingCode);
    // Parsed anew on each call: an array of {"a", "c", "n"[, "r"]}.
    static Value getDefaultPhoneCodeList();
    static bool isJarvoApp();

    // The signed-in account's endpoint record; nullopt when signed out. The
    // session hands it over at sign-in and on every change of its record;
    // reset() keeps it, as it follows the session, not the settings.
    static std::optional<JVDomainModel> signedInDomain();
    static void setSignedInDomain(std::optional<JVDomainModel> domain);

    std::string appEnv() const;
    void setAppEnv(std::string value);
    std::string appKey() const;
    void setAppKey(std::string value);
    std::string secretKey() const;
    void setSecretKey(std::string value);
    std::string bundleId() const;
    void setBundleId(std::string value);
    // The calling code of the last account request; cleared with the session.
    std::string countryCode() const;
    void setCountryCode(std::string value);
    double timeoutInterval() const;
    void setTimeoutInterval(double seconds);
    std::string appGroupName() const;
    void setAppGroupName(std::string value);
    bool supportBleMesh() const;
    void setSupportBleMesh(bool value);
    std::string baseApiUrl() const;
    void setBaseApiUrl(std::string value);
    // The broker port of a cloud given at launch; 0 keeps the standard one.
    std::int32_t mqttPort() const;
    void setMqttPort(std::int32_t value);
    // Taken as a region code as it is, not converted.
    std::string areaCode() const;
    void setAreaCode(std::string value);

    // Back to the defaults (tests, a second start).
    void reset();

    JVEnvConfig() = default;

private:
    mutable std::mutex m_lock;
    std::string m_appEnv { kAppEnvRelease };
    std::string m_appKey;
    std::string m_secretKey;
    std::string m_bundleId;
    std::string m_countryCode;
    double m_timeoutInterval { 15.0 };
    std::string m_appGroupName;
    bool m_supportBleMesh { false };
    std::string m_baseApiUrl;
    std::int32_t m_mqttPort { 0 };
    std::string m_areaCode;
};

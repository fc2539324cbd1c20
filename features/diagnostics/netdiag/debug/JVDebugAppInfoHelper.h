#pragma once
// JVDebugAppInfoHelper: facts about the app, its build and configuration,
// the signed-in user, the phone, its provisioning profile and the network,
// each read afresh from its source on every call (only the parsed profile
// is kept, once read). Diagnostic pages and logs take them from here.
//
//   auto& info = JVDebugAppInfoHelper::sharedInstance();
//   log("version " + info.appVersion());
//   for (auto& [name, value] : info.listedFacts()) show(name, value);   // credentials masked
//
// IMPORTANT: appSecret(), sid(), customConfigString() and custom_json()
// carry credentials (the configuration holds the app secret). They are for
// use inside the program; listedFacts() shows them only as kMasked, and
// nothing else here may be put on a page or a log line.
//
// A value with no source (nobody signed in, no carrier, no Wi-Fi, a missing
// file) is nullopt, or "" where the value says so; nothing reports an error.
//
// Thread-safety: the getters run on the caller's thread; the phone's screen
// facts are the main thread's. The profile is read at most once
// successfully per process.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/Value.h"

class JVCustomConfig;
class JarvoSmartUser;

class JVDebugAppInfoHelper {
public:
    static constexpr const char* kMasked = "******";

    static JVDebugAppInfoHelper& sharedInstance();

    // App and build.
    Value infoDictionary() const;
    std::string appName() const;
    std::string appVersion() const;
    std::string appBuild() const;
    std::string appBundleId() const;
    bool isForceHTTPS() const;
    std::string buildEnv() const;
    std::optional<std::string> appEnv() const;
    std::string gitHash() const;
    std::string gitShortHash() const;
    std::string gitBranch() const;
    std::string bundlePath() const;
    bool debugMode() const;
    bool simulatorMode() const;
    Value _archive_config() const;

    // Configuration and user.
    std::shared_ptr<JVCustomConfig> customConfig() const;
    std::string customConfigString() const;   // credential
    std::string appKey() const;
    std::string appSecret() const;            // credential
    std::string sourceVersion() const;
    std::string appScheme() const;
    std::string pushToken() const;
    // Nobody when no one is signed in.
    std::shared_ptr<JarvoSmartUser> user() const;
    std::optional<std::string> userAccount() const;
    std::optional<std::string> userPhoneNumber() const;
    std::optional<std::string> userEmail() const;
    std::optional<std::string> sid() const;   // credential
    std::optional<std::string> uid() const;
    std::optional<std::string> countryCode() const;
    std::optional<std::string> regionCode() const;
    Value config_modules_json() const;
    Value config_tab_style_json() const;
    Value custom_json() const;                // credential

    // Phone. No cellular radio here: the carrier's name and codes are
    // nullopt, its country code is the system's answer when it has one.
    std::optional<std::string> phoneName() const;
    std::string deviceName() const;
    std::string systemVersion() const;
    std::optional<std::string> diskTotalSize() const;
    std::optional<std::string> diskFreeSize() const;
    std::optional<std::string> carrierName() const;
    std::optional<std::string> isoCountryCode() const;
    std::optional<std::string> mobileCountryCode() const;
    std::optional<std::string> mobileNetworkCode() const;
    std::int64_t batteryPrecent() const;
    std::optional<std::string> batteryState() const;
    double screenScale() const;
    double screenWidth() const;
    double screenHeight() const;

    // Provisioning profile: all nullopt without one.
    std::optional<Value> provisionContent();
    std::optional<std::string> teamName();
    std::optional<std::string> appIDName();
    std::optional<std::string> name();
    std::optional<std::string> teamIdentifier();
    std::optional<std::string> uuid();
    std::optional<Value> entitlements();
    std::optional<std::vector<std::string>> provisionedDevices();
    std::optional<NSDate> expirationDate();
    std::optional<NSDate> creationDate();
    std::optional<std::string> remainingDays();

    // Network.
    std::string networkTypeFromReachability() const;
    Value fetchWiFiInfo() const;
    std::optional<std::string> wifiSSID() const;
    std::optional<std::string> wifiMACAddr() const;
    std::string deviceIpAddress() const;
    std::string wifiGetewayIPV4Address() const;
    std::string wifiGetewayIPV6Address() const;
    std::vector<std::string> deviceDNSService() const;
    bool isVPNOn() const;

    // The facts as (name, text) rows for a page or a log, credentials as
    // kMasked and absent values left out.
    std::vector<std::pair<std::string, std::string>> listedFacts();

    // The rules, on their own for tests.
    static std::string networkTypeName(unsigned long status);
    static std::optional<std::string> environmentName(std::int64_t env);
    static std::optional<std::string> batteryStateName(int state);
    static std::string gitShortHashOf(const std::string& hash);
    static bool isForceHTTPSFor(const Value& info);
    static std::string gigabytes(double bytes);
    // The property list inside a profile's signed text; nullopt without
    // both markers or when it does not parse.
    static std::optional<Value> provisionFromText(const std::string& text);
    // "<days> days, at yyyy/MM/dd" from `now` to the expiry.
    static std::string remainingDaysText(const NSDate& now, const NSDate& expiration);
    static bool isVPNInterfaceList(const std::vector<std::string>& interfaceNames);

    // Test seams: the bundle read, and the profile forgotten.
    void setBundleForTesting(std::shared_ptr<NSBundle> bundle) { m_bundle = std::move(bundle); }
    void forgetProvisionForTesting() { m_provision.reset(); }

private:
    JVDebugAppInfoHelper() = default;
    std::shared_ptr<NSBundle> bundle() const;
    std::string infoText(const char* key) const;
    Value bundleJSON(const char* name) const;
    std::optional<std::string> provisionText(const char* key);

    std::shared_ptr<NSBundle> m_bundle;
    std::optional<Value> m_provision;
};

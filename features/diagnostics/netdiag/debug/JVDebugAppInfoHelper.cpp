#include "features/diagnostics/netdiag/debug/JVDebugAppInfoHelper.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

std::string debugInfoReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> nonEmpty(std::string text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> optionalTextOf(const Value& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.stringValue();
}

} // namespace

JVDebugAppInfoHelper& JVDebugAppInfoHelper::sharedInstance()
{
    static JVDebugAppInfoHelper& instance = *new JVDebugAppInfoHelper();
    return instance;
}

std::shared_ptr<NSBundle> JVDebugAppInfoHelper::bundle() const { return m_bundle ? m_bundle : NSBundle::mainBundle(); }

std::string JVDebugAppInfoHelper::infoText(const char* key) const
{
    Value value = bundle()->objectForInfoDictionaryKey(key);
    return value.isString() ? value.stringValue() : std::string();
}

Value JVDebugAppInfoHelper::infoDictionary() const { return bundle()->infoDictionary(); }
std::string JVDebugAppInfoHelper::appName() const { return infoText("CFBundleDisplayName"); }
std::string JVDebugAppInfoHelper::appVersion() const { return infoText("CFBundleShortVersionString"); }
std::string JVDebugAppInfoHelper::appBuild() const { return infoText("CFBundleVersion"); }
std::string JVDebugAppInfoHelper::appBundleId() const { return infoText("CFBundleIdentifier"); }
bool JVDebugAppInfoHelper::isForceHTTPS() const { return isForceHTTPSFor(infoDictionary()); }

bool JVDebugAppInfoHelper::isForceHTTPSFor(const Value& info)
{
    const Value& arbitrary = info["NSAppTransportSecurity"]["NSAllowsArbitraryLoads"];
    return !(arbitrary.isNumber() && arbitrary.boolValue());
}

std::string JVDebugAppInfoHelper::buildEnv() const
{
    return JVDebugUtil::sharedInstance().buildSettingDebug() ? "Debug package" : "Release package";
}

std::optional<std::string> JVDebugAppInfoHelper::appEnv() const
{
    auto sdk = JarvoSmartSDK::sharedInstance();
    return sdk ? environmentName(sdk->env()) : std::nullopt;
}

std::optional<std::string> JVDebugAppInfoHelper::environmentName(std::int64_t env)
{
    switch (env) {
    case 0:
        return "Daily Environment";
    case 1:
        return "Prepare Environment";
    case 2:
        return "Release Environment";
    default:
        return std::nullopt;
    }
}

Value JVDebugAppInfoHelper::_archive_config() const
{
    auto config = JVCustomConfig::sharedInstance();
    const Value& archive = config ? config->rawConfig()["_archive_config"] : Value::nil();
    return archive.isDictionary() ? archive : Value(Value::Dictionary {});
}

std::string JVDebugAppInfoHelper::gitHash() const { return optionalTextOf(_archive_config()["git_hash"]).value_or(""); }
std::string JVDebugAppInfoHelper::gitShortHash() const { return gitShortHashOf(gitHash()); }
std::string JVDebugAppInfoHelper::gitShortHashOf(const std::string& hash) { return hash.size() > 10 ? hash.substr(0, 10) : hash; }
std::string JVDebugAppInfoHelper::gitBranch() const { return optionalTextOf(_archive_config()["git_branch"]).value_or(""); }
std::string JVDebugAppInfoHelper::bundlePath() const { return bundle()->bundlePath(); }
bool JVDebugAppInfoHelper::debugMode() const { return JVDebugUtil::sharedInstance().debugMode(); }
bool JVDebugAppInfoHelper::simulatorMode() const { return JVDebugUtil::sharedInstance().simulatorMode(); }

std::shared_ptr<JVCustomConfig> JVDebugAppInfoHelper::customConfig() const { return JVCustomConfig::sharedInstance(); }

std::string JVDebugAppInfoHelper::customConfigString() const
{
    auto config = customConfig();
    return config ? config->rawConfig().toJSON() : std::string();
}

std::string JVDebugAppInfoHelper::appKey() const
{
    auto config = customConfig();
    return config ? config->jvAppKey().value_or("") : std::string();
}

std::string JVDebugAppInfoHelper::appSecret() const
{
    auto config = customConfig();
    return config ? config->jvAppSecret().value_or("") : std::string();
}

std::string JVDebugAppInfoHelper::sourceVersion() const
{
    auto config = customConfig();
    return config ? config->sourceVersion().value_or("") : std::string();
}

std::string JVDebugAppInfoHelper::appScheme() const
{
    auto config = customConfig();
    return config ? config->appScheme().value_or("") : std::string();
}

std::string JVDebugAppInfoHelper::pushToken() const
{
    auto sdk = JarvoSmartSDK::sharedInstance();
    return sdk ? sdk->valueForKey("deviceToken").stringValue() : std::string();
}

std::shared_ptr<JarvoSmartUser> JVDebugAppInfoHelper::user() const
{
    auto user = JarvoSmartUser::sharedInstance();
    return user && user->isLogin() ? user : nullptr;
}

std::optional<std::string> JVDebugAppInfoHelper::userAccount() const
{
    auto u = user();
    return u ? nonEmpty(u->userName()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::userPhoneNumber() const
{
    auto u = user();
    return u ? nonEmpty(u->phoneNumber()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::userEmail() const
{
    auto u = user();
    return u ? nonEmpty(u->email()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::sid() const
{
    auto u = user();
    return u ? nonEmpty(u->sid()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::uid() const
{
    auto u = user();
    return u ? nonEmpty(u->uid()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::countryCode() const
{
    auto u = user();
    return u ? nonEmpty(u->countryCode()) : std::nullopt;
}
std::optional<std::string> JVDebugAppInfoHelper::regionCode() const
{
    auto u = user();
    return u ? u->regionCode() : std::nullopt;
}

Value JVDebugAppInfoHelper::bundleJSON(const char* name) const
{
    auto path = bundle()->pathForResource(name, "json");
    if (!path)
        return Value();
    return Value::fromJSON(debugInfoReadFile(*path)).value_or(Value());
}

Value JVDebugAppInfoHelper::config_modules_json() const { return bundleJSON("config_modules"); }
Value JVDebugAppInfoHelper::config_tab_style_json() const { return bundleJSON("config_tab_style"); }
Value JVDebugAppInfoHelper::custom_json() const { return bundleJSON("custom"); }

// A desktop keeps no user-given name for itself the way a phone does.
std::optional<std::string> JVDebugAppInfoHelper::phoneName() const { return std::nullopt; }
std::string JVDebugAppInfoHelper::deviceName() const { return JVSDKDevice::jvsdk_deviceNameString(); }
std::string JVDebugAppInfoHelper::systemVersion() const { return JVSDKDevice::jvsdk_systemVersion(); }

std::string JVDebugAppInfoHelper::gigabytes(double bytes)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.2f GB", double(float(bytes)) / 1024 / 1024 / 1024);
    return text;
}

std::optional<std::string> JVDebugAppInfoHelper::diskTotalSize() const
{
    std::error_code error;
    auto space = std::filesystem::space(NSHomeDirectory(), error);
    return error ? std::nullopt : std::optional(gigabytes(double(space.capacity)));
}

std::optional<std::string> JVDebugAppInfoHelper::diskFreeSize() const
{
    std::error_code error;
    auto space = std::filesystem::space(NSHomeDirectory(), error);
    return error ? std::nullopt : std::optional(gigabytes(double(space.free)));
}

std::optional<std::string> JVDebugAppInfoHelper::carrierName() const { return std::nullopt; }
std::optional<std::string> JVDebugAppInfoHelper::isoCountryCode() const { return nonEmpty(WifiInfo::carrierISOCountryCode()); }
std::optional<std::string> JVDebugAppInfoHelper::mobileCountryCode() const { return std::nullopt; }
std::optional<std::string> JVDebugAppInfoHelper::mobileNetworkCode() const { return std::nullopt; }

std::int64_t JVDebugAppInfoHelper::batteryPrecent() const { return std::int64_t(BatteryGauge::level() * 100); }

std::optional<std::string> JVDebugAppInfoHelper::batteryState() const
{
    return batteryStateName(int(BatteryGauge::state()));
}

std::optional<std::string> JVDebugAppInfoHelper::batteryStateName(int state)
{
    static const char* const names[] = { "Unkonw", "Unplugged", "Changing", "Full" };
    if (state < 0 || state > 3)
        return std::nullopt;
    return names[state];
}

double JVDebugAppInfoHelper::screenScale() const { return UIScreen::mainScreen()->scale(); }
double JVDebugAppInfoHelper::screenWidth() const { return UIScreen::mainScreen()->bounds().size.width; }
double JVDebugAppInfoHelper::screenHeight() const { return UIScreen::mainScreen()->bounds().size.height; }

std::optional<Value> JVDebugAppInfoHelper::provisionFromText(const std::string& text)
{
    static constexpr std::string_view kOpen = "<plist version=\"1.0\">", kClose = "</plist>";
    auto begin = text.find(kOpen);
    if (begin == std::string::npos)
        return std::nullopt;
    auto end = text.find(kClose, begin + kOpen.size());
    if (end == std::string::npos)
        return std::nullopt;
    std::string plist = text.substr(begin, end + kClose.size() - begin);
    auto parsed = Value::fromPlist(bytesFromString(plist));
    if (!parsed || !parsed->isDictionary())
        return std::nullopt;
    return *parsed;
}

std::optional<Value> JVDebugAppInfoHelper::provisionContent()
{
    if (m_provision)
        return m_provision;
    auto path = bundle()->pathForResource("embedded", "mobileprovision");
    if (!path)
        return std::nullopt;
    m_provision = provisionFromText(debugInfoReadFile(*path));
    return m_provision;
}

std::optional<std::string> JVDebugAppInfoHelper::provisionText(const char* key)
{
    auto content = provisionContent();
    return content ? optionalTextOf((*content)[key]) : std::nullopt;
}

std::optional<std::string> JVDebugAppInfoHelper::teamName() { return provisionText("TeamName"); }
std::optional<std::string> JVDebugAppInfoHelper::appIDName() { return provisionText("AppIDName"); }
std::optional<std::string> JVDebugAppInfoHelper::name() { return provisionText("Name"); }
std::optional<std::string> JVDebugAppInfoHelper::uuid() { return provisionText("UUID"); }

std::optional<std::string> JVDebugAppInfoHelper::teamIdentifier()
{
    auto content = provisionContent();
    return content ? optionalTextOf((*content)["TeamIdentifier"][0]) : std::nullopt;
}

std::optional<Value> JVDebugAppInfoHelper::entitlements()
{
    auto content = provisionContent();
    if (!content || !(*content)["Entitlements"].isDictionary())
        return std::nullopt;
    return (*content)["Entitlements"];
}

std::optional<std::vector<std::string>> JVDebugAppInfoHelper::provisionedDevices()
{
    auto content = provisionContent();
    if (!content || !(*content)["ProvisionedDevices"].isArray())
        return std::nullopt;
    std::vector<std::string> devices;
    for (const Value& device : (*content)["ProvisionedDevices"].arrayValue())
        if (device.isString())
            devices.push_back(device.stringValue());
    return devices;
}

std::optional<NSDate> JVDebugAppInfoHelper::expirationDate()
{
    auto content = provisionContent();
    if (!content || !(*content)["ExpirationDate"].isDate())
        return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970((*content)["ExpirationDate"].dateValue());
}

std::optional<NSDate> JVDebugAppInfoHelper::creationDate()
{
    auto content = provisionContent();
    if (!content || !(*content)["CreationDate"].isDate())
        return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970((*content)["CreationDate"].dateValue());
}

std::string JVDebugAppInfoHelper::remainingDaysText(const NSDate& now, const NSDate& expiration)
{
    auto parts = NSCalendar::currentCalendar().components(NSCalendarUnitDay | NSCalendarUnitHour, now, expiration);
    return std::to_string(parts.day.value_or(0)) + " days, at " + jv_stringWithFormat(expiration, "yyyy/MM/dd");
}

std::optional<std::string> JVDebugAppInfoHelper::remainingDays()
{
    auto expiry = expirationDate();
    return expiry ? std::optional(remainingDaysText(NSDate::now(), *expiry)) : std::nullopt;
}

std::string JVDebugAppInfoHelper::networkTypeName(unsigned long status)
{
    switch (status) {
    case kJVNetworkStatus2G:
    case kJVNetworkStatus3G:
    case kJVNetworkStatus4G:
        return "2/3/4G";
    case kJVNetworkStatusWiFi:
        return "WIFI";
    default:
        return "Unconnected";
    }
}

std::string JVDebugAppInfoHelper::networkTypeFromReachability() const { return networkTypeName(JV_NetworkStatus()); }
Value JVDebugAppInfoHelper::fetchWiFiInfo() const { return WifiInfo::currentNetworkInfo(); }
std::optional<std::string> JVDebugAppInfoHelper::wifiSSID() const { return optionalTextOf(fetchWiFiInfo()["SSID"]); }
std::optional<std::string> JVDebugAppInfoHelper::wifiMACAddr() const { return optionalTextOf(fetchWiFiInfo()["BSSID"]); }
std::string JVDebugAppInfoHelper::deviceIpAddress() const { return JVLocalNetInfo::deviceIpAddress(); }
std::string JVDebugAppInfoHelper::wifiGetewayIPV4Address() const { return JVLocalNetInfo::gatewayIPv4Address(); }
std::string JVDebugAppInfoHelper::wifiGetewayIPV6Address() const { return JVLocalNetInfo::gatewayIPv6Address(); }
std::vector<std::string> JVDebugAppInfoHelper::deviceDNSService() const { return JVLocalNetInfo::dnsServers(); }

// The phone names its tunnels among the proxy settings' scoped interfaces;
// here the interfaces themselves carry those names.
bool JVDebugAppInfoHelper::isVPNInterfaceList(const std::vector<std::string>& interfaceNames)
{
    for (const auto& name : interfaceNames)
        for (const char* tunnel : { "tap", "tun", "ipsec", "ppp" })
            if (name.find(tunnel) != std::string::npos)
                return true;
    return false;
}

bool JVDebugAppInfoHelper::isVPNOn() const { return isVPNInterfaceList(JVLocalNetInfo::interfaceNames()); }

std::vector<std::pair<std::string, std::string>> JVDebugAppInfoHelper::listedFacts()
{
    std::vector<std::pair<std::string, std::string>> rows;
    auto add = [&rows](const char* name, const std::optional<std::string>& value) {
        if (value && !value->empty())
            rows.emplace_back(name, *value);
    };
    auto masked = [](bool present) { return present ? std::optional<std::string>(kMasked) : std::nullopt; };
    add("appName", appName());
    add("appVersion", appVersion());
    add("appBuild", appBuild());
    add("appBundleId", appBundleId());
    add("isForceHTTPS", isForceHTTPS() ? "YES" : "NO");
    add("buildEnv", buildEnv());
    add("appEnv", appEnv());
    add("gitShortHash", gitShortHash());
    add("gitBranch", gitBranch());
    add("appKey", appKey());
    add("appSecret", masked(!appSecret().empty()));
    add("customConfigString", masked(!customConfigString().empty()));
    add("custom_json", masked(!custom_json().isNil()));
    add("sourceVersion", sourceVersion());
    add("appScheme", appScheme());
    add("userAccount", userAccount());
    add("uid", uid());
    add("sid", masked(sid().has_value()));
    add("countryCode", countryCode());
    add("regionCode", regionCode());
    add("deviceName", deviceName());
    add("systemVersion", systemVersion());
    add("diskTotalSize", diskTotalSize());
    add("diskFreeSize", diskFreeSize());
    add("isoCountryCode", isoCountryCode());
    add("batteryState", batteryState());
    add("networkType", networkTypeFromReachability());
    add("wifiSSID", wifiSSID());
    add("deviceIpAddress", deviceIpAddress());
    add("wifiGetewayIPV4Address", wifiGetewayIPV4Address());
    add("wifiGetewayIPV6Address", wifiGetewayIPV6Address());
    add("isVPNOn", isVPNOn() ? "YES" : "NO");
    add("remainingDays", remainingDays());
    return rows;
}

#include "features/diagnostics/netdiag/JVNetDiagnoEnvironment.h"

#include "foundation/sdk/JVSDKDevice.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Reachability.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "sdk/base/account/JarvoSmartUser.h"

namespace {

std::string infoText(const char* key)
{
    Value value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value.isString() ? value.stringValue() : std::string();
}

} // namespace

JVNetDiagnoEnvironment JVNetDiagnoEnvironment::current()
{
    JVNetDiagnoEnvironment e;
    e.appName = infoText("CFBundleDisplayName");
    e.appVersion = infoText("CFBundleShortVersionString");
    e.appBuild = infoText("CFBundleVersion");
    e.appBundleId = infoText("CFBundleIdentifier");
    if (auto config = JVCustomConfig::sharedInstance())
        e.appKey = config->jvAppKey().value_or("");
    e.deviceName = JVSDKDevice::jvsdk_deviceNameString();
    e.systemVersion = JVSDKDevice::jvsdk_systemVersion();
    if (auto user = JarvoSmartUser::sharedInstance()) {
        e.userAccount = user->userName();
        e.countryCode = user->countryCode();
        e.regionCode = user->regionCode().value_or("");
    }
    // No cellular radio or VPN probe on this platform: those lines stay
    // empty and "off".
    switch (Reachability::reachabilityForInternetConnection()->currentReachabilityStatus()) {
    case NetworkStatus::ReachableViaWiFi:
        e.networkType = "WIFI";
        break;
    case NetworkStatus::ReachableViaWWAN:
        e.networkType = "2/3/4G";
        break;
    default:
        e.networkType = "Unconnected";
        break;
    }
    e.deviceIpAddress = JVLocalNetInfo::deviceIpAddress();
    e.gatewayAddress = JVLocalNetInfo::gatewayIPv4Address();
    e.dnsServers = JVLocalNetInfo::dnsServers();
    return e;
}

#include "features/diagnostics/netdiag/JVNetDiagnoEnvironment.h"

#include "features/diagnostics/netdiag/debug/JVDebugAppInfoHelper.h"

JVNetDiagnoEnvironment JVNetDiagnoEnvironment::current()
{
    auto& info = JVDebugAppInfoHelper::sharedInstance();
    JVNetDiagnoEnvironment e;
    e.appName = info.appName();
    e.appVersion = info.appVersion();
    e.appBuild = info.appBuild();
    e.appBundleId = info.appBundleId();
    e.appKey = info.appKey();
    e.deviceName = info.deviceName();
    e.systemVersion = info.systemVersion();
    e.userAccount = info.userAccount().value_or("");
    e.countryCode = info.countryCode().value_or("");
    e.regionCode = info.regionCode().value_or("");
    e.carrierName = info.carrierName().value_or("");
    e.isoCountryCode = info.isoCountryCode().value_or("");
    e.mobileCountryCode = info.mobileCountryCode().value_or("");
    e.mobileNetworkCode = info.mobileNetworkCode().value_or("");
    e.isVPNOn = info.isVPNOn();
    e.networkType = info.networkTypeFromReachability();
    e.deviceIpAddress = info.deviceIpAddress();
    e.gatewayAddress = info.wifiGetewayIPV4Address();
    e.dnsServers = info.deviceDNSService();
    return e;
}

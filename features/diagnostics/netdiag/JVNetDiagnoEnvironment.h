#pragma once
// JVNetDiagnoEnvironment: the facts about app, account, phone and network
// that open a diagnosis log, read once when a run starts. Only facts that
// carry no credential are here: the app secret, the session id and the
// configuration texts that hold the secret never reach a diagnosis log.
//
// Thread-safety: current() reads the app's shared objects: main thread.

#include <string>
#include <vector>

struct JVNetDiagnoEnvironment {
    std::string appName, appVersion, appBuild, appBundleId, appKey;
    std::string deviceName, systemVersion;
    std::string userAccount, countryCode, regionCode;
    std::string carrierName, isoCountryCode, mobileCountryCode, mobileNetworkCode;
    bool isVPNOn { false };
    std::string networkType; // "WIFI", "2/3/4G" or "Unconnected"
    std::string deviceIpAddress, gatewayAddress;
    std::vector<std::string> dnsServers;

    static JVNetDiagnoEnvironment current();
};

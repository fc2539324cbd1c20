#pragma once
// WifiInfo: the joined Wi-Fi network and the phone-network facts, as the
// installed reachability source knows them (see ReachabilitySource.h).
//
//   auto ssid = WifiInfo::currentSSID();          // nullopt when unknown
//   Value info = WifiInfo::currentNetworkInfo();  // {"SSID", "BSSID", "SSIDDATA"} or nil
//
// Thread-safety: every call is safe from any thread.

#include <optional>
#include <string>

#include "platform/foundation/ReachabilitySource.h"
#include "platform/foundation/Value.h"

class WifiInfo {
public:
    // The network information dictionary: "SSID" (text), "BSSID" (text) and
    // "SSIDDATA" (the name's bytes); nil when no Wi-Fi network is known.
    static Value currentNetworkInfo();
    static std::optional<WifiNetwork> currentNetwork();
    static std::optional<std::string> currentSSID();
    static std::optional<std::string> currentBSSID();

    // Empty when the machine has no cellular radio or SIM.
    static std::string currentRadioAccessTechnology();
    static std::string carrierISOCountryCode();
};

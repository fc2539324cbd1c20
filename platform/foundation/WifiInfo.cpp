/*
 * Answers questions about the current Wi-Fi network and carrier from the state that Reachability's
 * source reports. Nothing is cached here, so each call asks afresh.
 */
#include "platform/foundation/WifiInfo.h"

#include "platform/foundation/Reachability.h"

std::optional<WifiNetwork> WifiInfo::currentNetwork()
{
    NetworkState state = Reachability::source()->currentState();
    if (state.status != NetworkStatus::ReachableViaWiFi)
        return std::nullopt;
    return state.wifi;
}

Value WifiInfo::currentNetworkInfo()
{
    auto network = currentNetwork();
    if (!network)
        return Value();
    return Value::dict({
        { "SSID", network->ssid },
        { "BSSID", network->bssid },
        { "SSIDDATA", bytesFromString(network->ssid) },
    });
}

std::optional<std::string> WifiInfo::currentSSID()
{
    auto network = currentNetwork();
    // An empty name counts as unknown here, whereas currentNetworkInfo passes it on as an empty
    // string.
    if (!network || network->ssid.empty())
        return std::nullopt;
    return network->ssid;
}

std::optional<std::string> WifiInfo::currentBSSID()
{
    auto network = currentNetwork();
    if (!network || network->bssid.empty())
        return std::nullopt;
    return network->bssid;
}

std::string WifiInfo::currentRadioAccessTechnology()
{
    // Read whatever the connection status is, unlike the Wi-Fi details.
    return Reachability::source()->currentState().radioAccessTechnology;
}

std::string WifiInfo::carrierISOCountryCode()
{
    return Reachability::source()->currentState().carrierISOCountryCode;
}

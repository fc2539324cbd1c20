#pragma once
// NetworkManagerWifi: the Wi-Fi network an interface has joined, as
// NetworkManager tells it over D-Bus (libdbus): the interface's device
// (GetDeviceByIpIface), that device's "ActiveAccessPoint", and the access
// point's "Ssid" and "HwAddress". It answers where the kernel's wireless
// extensions are missing (drivers and kernels without them).
//
//   auto joined = NetworkManagerWifi::query("wlan0");   // nullopt without NetworkManager
//
// Nothing when the bus or NetworkManager is not there, the interface is
// not Wi-Fi or has joined no network. Each call opens its own connection
// and waits at most half a second per question.
//
// Thread-safety: any thread.

#include <optional>
#include <string>

#include "platform/foundation/ReachabilitySource.h"

class NetworkManagerWifi {
public:
    // `busAddress` empty: the system bus; else a D-Bus address (tests).
    static std::optional<WifiNetwork> query(const std::string& interfaceName, const std::string& busAddress = {});
};

#pragma once
// The reachability source of a Linux machine. The route that carries
// internet traffic (the default route in /proc/net/route or
// /proc/net/ipv6_route) decides the status by its interface:
//   - a wireless interface (/sys/class/net/<if>/wireless or phy80211): Wi-Fi;
//   - a mobile-broadband interface (DEVTYPE=wwan, wwan*, rmnet*): cellular;
//   - a wired interface: counted as Wi-Fi, since what the app asks is
//     whether the local network (and its devices) can be reached;
//   - no default route, or its interface down: not reachable.
// The joined network's SSID and BSSID come from the kernel's wireless
// extensions; where those are not answered the network is unknown. There is
// no radio or carrier on such a machine, so those stay empty.
//
// Changes are watched on a routing netlink socket by one thread while
// monitoring; each batch of link, address or route messages is reported.
//
// The root folder (normally "/") and the Wi-Fi query can be replaced, so
// tests can lay out a fake /proc and /sys.
//
// Thread-safety: every call is safe from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/ReachabilitySource.h"

class LinuxReachabilitySource : public ReachabilitySource {
public:
    using WifiQuery = std::function<std::optional<WifiNetwork>(const std::string& interfaceName)>;
    enum class InterfaceKind { Wired, Wireless, Cellular, Loopback };

    explicit LinuxReachabilitySource(std::string root = "/", WifiQuery wifiQuery = queryJoinedNetwork);
    ~LinuxReachabilitySource() override;

    NetworkState currentState() override;
    void startMonitoring(std::function<void()> onChange) override;
    void stopMonitoring() override;

    // The interface of the best default route, IPv4 first; nullopt without one.
    std::optional<std::string> defaultRouteInterface() const;
    InterfaceKind interfaceKind(const std::string& name) const;
    bool interfaceIsUp(const std::string& name) const;

    // Asks the kernel (SIOCGIWESSID/SIOCGIWAP) about a wireless interface.
    static std::optional<WifiNetwork> queryWirelessExtensions(const std::string& interfaceName);
    // The kernel's answer when it names a network, else NetworkManager's
    // (NetworkManagerWifi), else the kernel's.
    static std::optional<WifiNetwork> queryJoinedNetwork(const std::string& interfaceName);

private:
    std::string path(const std::string& relative) const;
    void monitorLoop(int netlinkFd, int stopFd);

    std::string m_root;
    WifiQuery m_wifiQuery;
    std::mutex m_lock;
    std::function<void()> m_onChange;
    std::thread m_thread;
    int m_stopFd { -1 };
};

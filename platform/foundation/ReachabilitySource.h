#pragma once
// Where network facts come from: whether the internet is reachable and how,
// the joined Wi-Fi network, and the phone-network facts (radio technology,
// carrier country) that a Linux machine usually lacks.
//
// Reachability and WifiInfo read the one installed source. The program uses
// the Linux source (routes and interfaces of this machine); tests and
// simulators install a ManualReachabilitySource and change its state.
//
// A source reports changes by calling the callback given to
// startMonitoring(), on any thread; it must not call it after
// stopMonitoring() returns.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum class NetworkStatus {
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

// The platform's reachability flag bits.
using ReachabilityFlags = std::uint32_t;
inline constexpr ReachabilityFlags kReachabilityFlagsTransientConnection = 1u << 0;
inline constexpr ReachabilityFlags kReachabilityFlagsReachable = 1u << 1;
inline constexpr ReachabilityFlags kReachabilityFlagsConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags kReachabilityFlagsIsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags kReachabilityFlagsIsDirect = 1u << 17;
inline constexpr ReachabilityFlags kReachabilityFlagsIsWWAN = 1u << 18;

// Radio access technologies, named as the platform's telephony names them.
inline constexpr const char* kRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr const char* kRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline constexpr const char* kRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr const char* kRadioAccessTechnologyHSDPA = "CTRadioAccessTechnologyHSDPA";
inline constexpr const char* kRadioAccessTechnologyHSUPA = "CTRadioAccessTechnologyHSUPA";
inline constexpr const char* kRadioAccessTechnologyCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline constexpr const char* kRadioAccessTechnologyeHRPD = "CTRadioAccessTechnologyeHRPD";
inline constexpr const char* kRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";
inline constexpr const char* kRadioAccessTechnologyNRNSA = "CTRadioAccessTechnologyNRNSA";
inline constexpr const char* kRadioAccessTechnologyNR = "CTRadioAccessTechnologyNR";

enum class WifiBand { Unknown = 0, GHz2_4 = 1, GHz5 = 2 };

struct WifiNetwork {
    // The network name as the access point sends it (bytes, usually UTF-8).
    std::string ssid;
    // "aa:bb:cc:dd:ee:ff", lower-case; all zeros when not associated.
    std::string bssid;
    // What pairing needs to know: devices hear 2.4 GHz only, and an open
    // network (a device's hotspot) has no password.
    WifiBand band { WifiBand::Unknown };
    bool open { false };
    // This machine's IPv4 address on the network; empty when unknown.
    std::string interfaceAddress;
    bool operator==(const WifiNetwork&) const = default;
};

struct NetworkState {
    NetworkStatus status { NetworkStatus::NotReachable };
    ReachabilityFlags flags { 0 };
    // The joined Wi-Fi network, when the machine can tell.
    std::optional<WifiNetwork> wifi;
    // Empty without a cellular radio.
    std::string radioAccessTechnology;
    // The SIM carrier's ISO country code, lower-case; empty without one.
    std::string carrierISOCountryCode;
    bool operator==(const NetworkState&) const = default;

    static NetworkState notReachable() { return {}; }
    static NetworkState viaWiFi(std::optional<WifiNetwork> wifi = std::nullopt)
    {
        NetworkState s;
        s.status = NetworkStatus::ReachableViaWiFi;
        s.flags = kReachabilityFlagsReachable;
        s.wifi = std::move(wifi);
        return s;
    }
    static NetworkState viaWWAN(std::string radioAccessTechnology = {})
    {
        NetworkState s;
        s.status = NetworkStatus::ReachableViaWWAN;
        s.flags = kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN;
        s.radioAccessTechnology = std::move(radioAccessTechnology);
        return s;
    }
};

class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual NetworkState currentState() = 0;
    // Replaces any earlier callback.
    virtual void startMonitoring(std::function<void()> onChange) = 0;
    virtual void stopMonitoring() = 0;
};

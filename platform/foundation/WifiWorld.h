#pragma once
// WifiWorld: the Wi-Fi networks around this machine, as a phone's own
// Wi-Fi settings list them: the home's networks a desktop plays for
// pairing (a JSON file, JV_WIFI_WORLD) and the open hotspots devices
// raise. A desktop joins no radio network, so joining one here makes it
// the joined network of the manual reachability source: what WifiInfo,
// the pairing kit and the reachability monitors then read.
//
//   auto world = WifiWorld::shared();
//   world->setNetworks(*WifiWorld::fromJSON(list));
//   world->addNetwork({ hotspot, "" });                 // a device's open hotspot
//   if (auto joined = world->join("Home", "secret"); !joined) ... joined.error()
//
// A network with a password is joined only with that password; an open
// one with any. The installed source changes only when it is the world's
// own manual source; otherwise join installs one.
//
// Thread-safety: every call is safe from any thread; a join notifies the
// reachability monitors outside the world's lock.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

inline constexpr const char* kWifiWorldErrorDomain = "WifiWorldErrorDomain";
enum WifiWorldError : long { WifiWorldErrorNoSuchNetwork = 1, WifiWorldErrorWrongPassword = 2, WifiWorldErrorBadList = 3 };

struct WifiWorldNetwork {
    // ssid, bssid, band, open and the address this machine gets there.
    WifiNetwork network;
    // Empty for an open network. Never shown or logged.
    std::string password;
};

class WifiWorld {
public:
    static std::shared_ptr<WifiWorld> shared();

    // [{"ssid", "band": "2.4" | "5", "password"?, "bssid"?, "address"?}];
    // no password means an open network.
    static Result<std::vector<WifiWorldNetwork>> fromJSON(const Value& list);

    void setNetworks(std::vector<WifiWorldNetwork> networks);
    // Adds or replaces the network of that name.
    void addNetwork(WifiWorldNetwork network);
    void removeNetwork(const std::string& ssid);
    // What a settings list shows: names, bands, open or not (no passwords).
    std::vector<WifiNetwork> networks() const;
    // The joined network's name, when the installed source knows one.
    std::optional<std::string> joinedSsid() const;

    Status join(const std::string& ssid, const std::string& password);
    // Leaves Wi-Fi: the machine reads as not reachable.
    void leave();

    // Forgets the networks and the world's source (tests).
    void reset();

private:
    std::shared_ptr<ManualReachabilitySource> sourceForJoin();

    mutable std::mutex m_lock;
    std::vector<WifiWorldNetwork> m_networks;
    std::shared_ptr<ManualReachabilitySource> m_source;
};

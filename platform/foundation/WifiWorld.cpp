/*
 * Keeps a list of Wi-Fi networks and plays joining one by setting the state of a manual
 * reachability source. Lists arrive through fromJSON and setNetworks, or one network at a time
 * through addNetwork; join looks a name up, checks the password and pushes the network into the
 * source, where joinedSsid reads it back. The list and the remembered source share one mutex,
 * which is released before a state is set on the source.
 */
#include "platform/foundation/WifiWorld.h"

#include <algorithm>

#include "platform/foundation/Reachability.h"

std::shared_ptr<WifiWorld> WifiWorld::shared()
{
    // The shared_ptr itself lives on the heap and is never freed, so code that runs during static
    // destruction still finds a valid world.
    static auto& world = *new auto(std::make_shared<WifiWorld>());
    return world;
}

Result<std::vector<WifiWorldNetwork>> WifiWorld::fromJSON(const Value& list)
{
    if (!list.isArray())
        return makeError(kWifiWorldErrorDomain, WifiWorldErrorBadList, "the Wi-Fi world is a list of networks");
    std::vector<WifiWorldNetwork> networks;
    int index = 0;
    for (const Value& entry : list.arrayValue()) {
        // Counted from 1, so an error about the first entry says "network 1". One bad entry
        // rejects the whole list.
        ++index;
        std::string ssid = entry["ssid"].stringValue();
        std::string band = entry["band"].isString() ? entry["band"].stringValue() : "2.4";
        // The length is in bytes, so a UTF-8 letter such as é uses two of the 32. A band that is
        // missing or not a string has already become "2.4" and passes.
        if (ssid.empty() || ssid.size() > 32 || (band != "2.4" && band != "5"))
            return makeError(kWifiWorldErrorDomain, WifiWorldErrorBadList,
                "network " + std::to_string(index) + " needs an SSID of 1 to 32 bytes and band 2.4 or 5");
        WifiWorldNetwork network;
        network.network.ssid = ssid;
        network.network.bssid = entry["bssid"].isString() ? entry["bssid"].stringValue() : "02:00:00:00:00:0a";
        network.network.band = band == "5" ? WifiBand::GHz5 : WifiBand::GHz2_4;
        network.password = entry["password"].stringValue();
        // Openness follows from the password alone; an "open" key in the entry is not read.
        network.network.open = network.password.empty();
        network.network.interfaceAddress = entry["address"].isString() ? entry["address"].stringValue() : "127.0.0.1";
        networks.push_back(std::move(network));
    }
    return networks;
}

void WifiWorld::setNetworks(std::vector<WifiWorldNetwork> networks)
{
    // Recomputed whatever the caller set, so the flag shown in networks() agrees with the password
    // test in join().
    for (auto& n : networks)
        n.network.open = n.password.empty();
    std::lock_guard guard(m_lock);
    m_networks = std::move(networks);
}

void WifiWorld::addNetwork(WifiWorldNetwork network)
{
    network.network.open = network.password.empty();
    std::lock_guard guard(m_lock);
    // A network of the same name is overwritten in its place, so the list keeps its order.
    auto same = std::find_if(m_networks.begin(), m_networks.end(),
        [&](const WifiWorldNetwork& n) { return n.network.ssid == network.network.ssid; });
    if (same != m_networks.end())
        *same = std::move(network);
    else
        m_networks.push_back(std::move(network));
}

void WifiWorld::removeNetwork(const std::string& ssid)
{
    std::lock_guard guard(m_lock);
    // Takes out every entry of that name and does nothing if there is none. The source is left
    // alone, so a joined network stays joined.
    std::erase_if(m_networks, [&](const WifiWorldNetwork& n) { return n.network.ssid == ssid; });
}

std::vector<WifiNetwork> WifiWorld::networks() const
{
    std::lock_guard guard(m_lock);
    std::vector<WifiNetwork> out;
    for (const auto& n : m_networks)
        out.push_back(n.network);
    return out;
}

std::optional<std::string> WifiWorld::joinedSsid() const
{
    // Asks the installed source and not m_networks, so the name may be one the list does not hold.
    auto source = Reachability::source();
    if (!source)
        return std::nullopt;
    auto state = source->currentState();
    if (state.status != NetworkStatus::ReachableViaWiFi || !state.wifi)
        return std::nullopt;
    return state.wifi->ssid;
}

std::shared_ptr<ManualReachabilitySource> WifiWorld::sourceForJoin()
{
    // The cast gives null both when no source is installed and when it is of another kind. The
    // lookup comes before the lock, so Reachability is not called with m_lock held.
    auto installed = std::dynamic_pointer_cast<ManualReachabilitySource>(Reachability::source());
    std::lock_guard guard(m_lock);
    // A manual source someone installed (a test, the program's JV_WIFI) is
    // the machine's network: joining changes that one.
    if (installed)
        return m_source = installed;
    m_source = std::make_shared<ManualReachabilitySource>();
    return m_source;
}

Status WifiWorld::join(const std::string& ssid, const std::string& password)
{
    // A copy, so the lock can go before the source is touched. The loop does not stop at a match:
    // with duplicate names from setNetworks, the last one wins.
    std::optional<WifiWorldNetwork> found;
    {
        std::lock_guard guard(m_lock);
        for (const auto& n : m_networks)
            if (n.network.ssid == ssid)
                found = n;
    }
    if (!found)
        return makeError(kWifiWorldErrorDomain, WifiWorldErrorNoSuchNetwork, "no network named " + ssid + " is near");
    if (!found->password.empty() && found->password != password)
        return makeError(kWifiWorldErrorDomain, WifiWorldErrorWrongPassword, "the password of " + ssid + " is wrong");
    auto installed = Reachability::source();
    auto source = sourceForJoin();
    // Skipped when the installed source is already the manual one; then only its state changes.
    if (installed != source)
        Reachability::setSource(source);
    source->setState(NetworkState::viaWiFi(found->network));
    return {};
}

void WifiWorld::leave()
{
    // Leaving takes the same route as joining, so it too installs a manual source when another
    // kind was in place.
    auto installed = Reachability::source();
    auto source = sourceForJoin();
    if (installed != source)
        Reachability::setSource(source);
    source->setState(NetworkState::notReachable());
}

void WifiWorld::reset()
{
    std::lock_guard guard(m_lock);
    m_networks.clear();
    // Drops only this object's reference; a source installed in Reachability stays there with its
    // state.
    m_source.reset();
}

#pragma once
// JarvoSmartBleMeshSearch: scans for nodes advertising one local name (the
// mesh's name, or "out_of_mesh" for unpaired nodes) and reports each node
// once, until stopSearch() or cleanSearchDevice() forgets them. A time-out
// above 0 stops the scan after that many seconds on the platform clock,
// keeping what was found.
//
//   search->setMeshName("KalvorNet");
//   search->startSearch();   // delegate->didDiscoverDevice(node) on the main queue
//
// Thread-safety: use on the main queue.

#include <map>
#include <memory>
#include <string>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"

class JarvoSmartBleMeshSearchDelegate {
public:
    virtual ~JarvoSmartBleMeshSearchDelegate() = default;
    virtual void didDiscoverDevice(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
};

class JarvoSmartBleMeshSearch : public std::enable_shared_from_this<JarvoSmartBleMeshSearch> {
public:
    void setDelegate(std::weak_ptr<JarvoSmartBleMeshSearchDelegate> delegate) { m_delegate = std::move(delegate); }
    void setMeshName(std::string name) { m_meshName = std::move(name); }
    const std::string& meshName() const { return m_meshName; }
    void setTimeout(double seconds) { m_timeout = seconds; }
    std::shared_ptr<JVBLEAgent> agent();
    // Takes the key's agent anew at next use (the hub's centrals changed).
    void resetAgent() { m_agent.reset(); }

    void startSearch();
    void stopSearch();
    bool isSearching() const { return m_agent && m_agent->isDiscovering(); }
    void cleanSearchDevice() { m_found.clear(); }
    std::size_t foundCount() const { return m_found.size(); }

private:
    void handleDiscoveredDevice(const std::shared_ptr<JVBLEPeripheral>& peripheral);

    std::weak_ptr<JarvoSmartBleMeshSearchDelegate> m_delegate;
    std::string m_meshName;
    double m_timeout { 0 };
    std::shared_ptr<JVBLEAgent> m_agent;
    std::map<std::string, std::shared_ptr<JVBleMeshDeviceModel>> m_found;
    std::uint64_t m_generation { 0 };
};

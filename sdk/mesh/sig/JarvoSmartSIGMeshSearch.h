#pragma once
// JarvoSmartSIGMeshSearch: scans for SIG mesh advertisements through the
// "SIG_MESH" agent and reports each peripheral once per search: while
// active only unprovisioned devices (type 1), otherwise only nodes of the
// current network (types 2 and 3). The keys it matches identities with
// come from configSIGMesh; a search without a network key and an
// application key does not start.
//
//   auto search = JarvoSmartSIGMeshSearch::create();
//   search->configSIGMesh(netKeyHex, appKeyHex, { { nodeAddress, deviceKey } });
//   search->setDelegate(self);  search->setIsActive(true);  search->startSearch();
//
// Thread-safety: main queue; reports come on the main queue.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "sdk/mesh/sig/MeshScheduler.h"
#include "sdk/mesh/sig/MeshState.h"

class JarvoSmartSIGMeshSearchDelegate {
public:
    virtual ~JarvoSmartSIGMeshSearchDelegate() = default;
    virtual void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) = 0;
};

class JarvoSmartSIGMeshSearch : public std::enable_shared_from_this<JarvoSmartSIGMeshSearch> {
public:
    static std::shared_ptr<JarvoSmartSIGMeshSearch> create(std::shared_ptr<JVBLEAgent> agent = nullptr,
        std::shared_ptr<MeshStateManager> stateManager = nullptr, MeshScheduler scheduler = meshMainQueueScheduler());

    void setDelegate(std::weak_ptr<JarvoSmartSIGMeshSearchDelegate> delegate) { m_delegate = std::move(delegate); }
    void setIsActive(bool active) { m_isActive = active; }
    bool isActive() const { return m_isActive; }
    // Seconds; more than 0 stops the search after that long.
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Hex network and application keys; node address (2 bytes) to device
    // key. The nodes become the mesh state's provisioned nodes and the ones
    // a node identity is matched against; an empty list matches none and
    // leaves the state's provisioned nodes as they were.
    void configSIGMesh(const std::string& netKey, const std::string& appKey,
        const std::vector<std::pair<Bytes, Bytes>>& nodeDevKeyReleation);
    void startSearch();
    void stopSearch();
    bool isSearching() const { return m_searching; }

    JarvoSmartSIGMeshSearch(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    bool wanted(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) const;
    // The mesh state with only this search's nodes to match identities with.
    MeshState matchingState() const;
    void found(const std::shared_ptr<JVBLEPeripheral>& peripheral);

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::weak_ptr<JarvoSmartSIGMeshSearchDelegate> m_delegate;
    bool m_isActive { false };
    bool m_searching { false };
    double m_timeout { 0 };
    std::uint64_t m_generation { 0 };
    std::set<std::string> m_reported;
    // Until configSIGMesh, the mesh state's provisioned nodes are matched.
    bool m_configured { false };
    std::vector<std::pair<Bytes, Bytes>> m_nodes;
};

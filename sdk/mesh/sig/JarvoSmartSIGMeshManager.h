#pragma once
// JarvoSmartSIGMeshManager: the one road into the home's SIG mesh: scans
// for unprovisioned devices (scan type 0) or for a proxy node of the mesh
// (scan type 1), connects the first proxy node it finds and stays logged
// in through it. When the proxy leaves, it looks again after a back-off on
// the platform clock (1 s, doubling up to 60 s, back to 1 s after a login),
// so a mesh out of reach is not hammered. Before any proxy scan the mesh
// needs the app's own unicast address in it: without one (none stored and
// the provider could not get one) nothing is sent into the mesh.
//
//   auto manager = JarvoSmartSIGMeshManager::sharedInstance();
//   manager->setDelegate(self);
//   manager->startScanWithScanType(1, meshRecord);   // isLogin() once a proxy is up
//
// Thread-safety: main queue only; every event reaches it there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "sdk/mesh/sig/ProvisionedMeshNode.h"

class JarvoSmartSIGMeshManager;

class JarvoSmartSIGMeshManagerDelegate {
public:
    virtual ~JarvoSmartSIGMeshManagerDelegate() = default;
    virtual void sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo&) {}
    virtual void notifySIGLoginSuccess() {}
    // Activation: each device of a run is reported once, then the run ends.
    virtual void sigMeshManager_didActiveSubDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo&,
        const std::string& devId)
    {
        (void)devId;
    }
    virtual void sigMeshManager_didFailToActiveDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo&,
        const NSError&)
    {
    }
    virtual void didFinishToActiveDevList() {}
};

class JarvoSmartSIGMeshManager : public JarvoSmartSIGMeshSearchDelegate,
                                 public ProvisionedMeshNodeDelegate,
                                 public ProvisionedMeshNodeResponseHandler,
                                 public JarvoSmartSIGMeshActivatorOwner,
                                 public std::enable_shared_from_this<JarvoSmartSIGMeshManager> {
public:
    static constexpr double kFirstBackoff = 1.0;
    static constexpr double kLongestBackoff = 60.0;

    // Node address (2 bytes) to device key, of the mesh's known nodes.
    using NodeKeys = std::vector<std::pair<Bytes, Bytes>>;
    using NodeSource = std::function<NodeKeys(const JarvoSmartBleMeshModel&)>;
    // The app's own unicast address in a mesh; an error when there is none.
    using SourceAddressAnswer = std::function<void(Result<std::uint16_t>)>;
    using SourceAddressProvider = std::function<void(const JarvoSmartBleMeshModel&, SourceAddressAnswer)>;

    static std::shared_ptr<JarvoSmartSIGMeshManager> sharedInstance();
    // A fresh shared manager on the agents of the moment (tests, between radios).
    static void resetShared();
    static std::shared_ptr<JarvoSmartSIGMeshManager> create(std::shared_ptr<JVBLEAgent> agent = nullptr,
        std::shared_ptr<MeshStateManager> stateManager = nullptr, MeshScheduler scheduler = meshMainQueueScheduler());

    void setDelegate(std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    // Where the known nodes come from; the home cache's SIG mesh devices by default.
    void setNodeSource(NodeSource source) { m_nodeSource = std::move(source); }
    // Where the app's own address comes from: by default the one kept in
    // the user defaults under the mesh id, else the cloud's (then kept).
    void setSourceAddressProvider(SourceAddressProvider provider) { m_sourceAddress = std::move(provider); }
    static void cloudSourceAddress(const JarvoSmartBleMeshModel& mesh, SourceAddressAnswer answer);
    void setOtaTargetNodeId(std::string nodeId) { m_otaTargetNodeId = std::move(nodeId); }

    void startScanWithScanType(std::uint64_t scanType, std::shared_ptr<JarvoSmartBleMeshModel> mesh);
    bool isLogin() const { return m_isLogin; }
    bool isConnecting() const { return m_isConnecting; }
    std::uint64_t scanType() const { return m_scanType; }
    const std::shared_ptr<ProvisionedMeshNode>& proxyNode() const { return m_proxyNode; }
    const std::shared_ptr<JarvoSmartSIGMeshSearch>& sigSearch() const { return m_search; }
    // The delay before the next proxy scan after a loss.
    double nextBackoff() const { return m_backoff; }
    void onCentralPoweredOn(bool poweredOn);

    // Provisions, configures and registers the chosen unprovisioned
    // devices into `mesh` (JarvoSmartSIGMeshActivator), then looks for the
    // mesh's proxy again. Each device ends in one report; without the
    // app's own address in the mesh every device fails with that error.
    void startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices,
        std::shared_ptr<JarvoSmartBleMeshModel> mesh);
    void stopActiveDevice();
    bool isActivating() const { return m_activator && m_activator->isRunning(); }
    void fetchNodeAddress(AddressAnswer answer) override;
    void registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& deviceKey,
        const std::string& nodeId, RegisterAnswer answer) override;
    void activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& devId) override;
    void activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) override;
    void activatorDidFinish() override;
    void logoutAction();

    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override;
    void nodeProxyed(ProvisionedMeshNode& node) override;
    void nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error) override;
    void nodeDisconnected(ProvisionedMeshNode& node) override;

    JarvoSmartSIGMeshManager(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    void configForPrepare(const JarvoSmartBleMeshModel& mesh);
    void startProxySearch();
    void proxyLost();

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::shared_ptr<JarvoSmartSIGMeshSearch> m_search;
    std::shared_ptr<ProvisionedMeshNode> m_proxyNode;
    std::shared_ptr<JarvoSmartSIGMeshActivator> m_activator;
    std::shared_ptr<JarvoSmartBleMeshModel> m_mesh;
    std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> m_delegate;
    NodeSource m_nodeSource;
    SourceAddressProvider m_sourceAddress;
    std::string m_otaTargetNodeId;
    std::uint64_t m_scanType { 0 };
    bool m_isLogin { false };
    bool m_isConnecting { false };
    bool m_hasSourceAddress { false };
    bool m_askingSourceAddress { false };
    double m_backoff { kFirstBackoff };
    std::uint64_t m_generation { 0 };
};

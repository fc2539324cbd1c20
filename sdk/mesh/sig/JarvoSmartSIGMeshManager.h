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
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/sig/JVSIGMeshModelSubscriptionManager.h"
#include "sdk/mesh/sig/JVSIGMeshNodeOnlineManager.h"
#include "sdk/mesh/sig/JVSIGMeshReportService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "sdk/mesh/sig/ProvisionedMeshNode.h"

class JarvoSmartSIGMeshManager;
class JVMeshOTAService;
class SequenceNumber;
class JVMeshSecurityOTAService;

class JarvoSmartSIGMeshManagerDelegate {
public:
    virtual ~JarvoSmartSIGMeshManagerDelegate() = default;
    virtual void sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo&) {}
    virtual void notifySIGLoginSuccess() {}
    // One result per group change: the group as "%04x", the node id, the error if any.
    virtual void sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& groupAddress,
        const std::string& nodeId, const std::optional<NSError>& error)
    {
        (void)groupAddress, (void)nodeId, (void)error;
    }
    // A member's answer to queryGroupMember (device nil when no device is at the address).
    virtual void sigMeshManager_queryDeviceModel(JarvoSmartSIGMeshManager&,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, std::uint32_t groupAddress)
    {
        (void)device, (void)groupAddress;
    }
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

class JarvoSmartSIGMeshManager : public JVBLEAgentDelegate,
                                 public JarvoSmartSIGMeshSearchDelegate,
                                 public ProvisionedMeshNodeDelegate,
                                 public ProvisionedMeshNodeResponseHandler,
                                 public JarvoSmartSIGMeshActivatorOwner,
                                 public std::enable_shared_from_this<JarvoSmartSIGMeshManager> {
public:
    static constexpr double kFirstBackoff = 1.0;
    static constexpr double kLongestBackoff = 60.0;
    // Moving to another mesh, how long the old proxy's link may take to end
    // before the new mesh's proxy is sought all the same.
    static constexpr double kSwitchDisconnectWait = 3.0;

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
    std::shared_ptr<JarvoSmartSIGMeshManagerDelegate> delegate() const { return m_delegate.lock(); }
    // Where the known nodes come from; the home cache's SIG mesh devices by default.
    void setNodeSource(NodeSource source) { m_nodeSource = std::move(source); }
    // Where the app's own address comes from: by default the cloud's,
    // asked at every login (the cloud may have retired the kept one) and
    // kept in the user defaults under the mesh id. A kept address is used
    // only with the sequence counter it was kept with: under a counter that
    // started anew (its store was lost) it is given back for a new one,
    // since the old one's SEQs were sent. The answer comes once the counter
    // holds a block of SEQs the cloud recorded for the address.
    //
    // Without the cloud (no answer reached the app; a refusal is no such
    // case) a login goes on under the kept address while this run's counter
    // still holds SEQs of a block the cloud granted for it, and
    // `unchecked` is told so the check runs again once the cloud answers;
    // with no such SEQ left it fails (MeshErrors::NoSequenceBlock). A
    // refusal gives up the run's blocks under the kept address.
    void setSourceAddressProvider(SourceAddressProvider provider) { m_sourceAddress = std::move(provider); }
    using SourceUnchecked = std::function<void()>;
    static void cloudSourceAddress(const JarvoSmartBleMeshModel& mesh, MeshStateManager& stateManager,
        SourceAddressAnswer answer, SourceUnchecked unchecked = {});
    // A SEQ block for `address` unless the counter holds enough of one, and
    // the next block asked for whenever the counter wants it.
    static void keepSequenceBlocks(const std::string& meshId, std::uint16_t address,
        const std::shared_ptr<SequenceNumber>& sequence, std::function<void(Status)> done,
        SourceUnchecked unchecked = {});
    // A cloud call that got no answer at all (no connection, no reply), as
    // against one the cloud refused.
    static bool cloudUnreachable(const NSError& error);
    // After a login without the cloud, the first wait before its check runs
    // again; it doubles up to kLongestBackoff while the cloud stays away.
    static constexpr double kFirstSourceRecheck = 15.0;
    // The user defaults key of the signed-in account's address in a mesh.
    static std::string sourceAddressKey(const std::string& meshId);
    // Beside it, the identity (hex) of the counter the address is used with.
    static std::string sourceCounterKey(const std::string& meshId);
    void setOtaTargetNodeId(std::string nodeId) { m_otaTargetNodeId = std::move(nodeId); }
    const std::string& otaTargetNodeId() const { return m_otaTargetNodeId; }

    // A proxy scan (type 1) for a home without SIG nodes connects nothing:
    // such a home never holds a proxy link. A scan for new devices (type 0)
    // while an activation runs starts nothing. Any other type only makes the
    // manager the search's listener: every record the caller's own search
    // finds goes to the delegate, and nothing is connected.
    void startScanWithScanType(std::uint64_t scanType, std::shared_ptr<JarvoSmartBleMeshModel> mesh);
    // The home cache holds a SIG mesh device (kind 12) in the home.
    static bool homeHasMeshDeviceWithHomeId(std::int64_t homeId);
    bool isLogin() const { return m_isLogin; }
    bool isConnecting() const { return m_isConnecting; }
    std::uint64_t scanType() const { return m_scanType; }
    const std::shared_ptr<ProvisionedMeshNode>& proxyNode() const { return m_proxyNode; }
    // The mesh worked on: set by a scan or an activation for a mesh, gone
    // at sign-out; none before the first.
    const std::shared_ptr<JarvoSmartBleMeshModel>& sigMesh() const { return m_mesh; }
    // Sets it as a scan would: a record of the same network (mesh id and
    // home id) takes the old one's place; another mesh, or none, ends the
    // proxy's link and drops what was under way for the old one (an answer
    // of its source address, a rescan), and the next scan asks afresh.
    // Refused (false) while an activation runs or waits for its address:
    // its devices are the old mesh's.
    bool setSigMesh(std::shared_ptr<JarvoSmartBleMeshModel> mesh);
    static bool sameNetwork(const std::shared_ptr<JarvoSmartBleMeshModel>& a,
        const std::shared_ptr<JarvoSmartBleMeshModel>& b);
    // The proxy's node id when it showed its node identity, else empty.
    const std::string& proxyNodeId() const { return m_proxyNodeId; }
    const std::shared_ptr<JarvoSmartSIGMeshSearch>& sigSearch() const { return m_search; }
    // The delay before the next proxy scan after a loss.
    double nextBackoff() const { return m_backoff; }
    // Power on looks for the proxy again; power off ends the login and marks
    // the home's SIG nodes offline over Bluetooth at once.
    void onCentralPoweredOn(bool poweredOn);
    void onCentralDidUpdateState(bool poweredOn) override { onCentralPoweredOn(poweredOn); }

    // Provisions, configures and registers the chosen unprovisioned
    // devices into `mesh` (JarvoSmartSIGMeshActivator), then looks for the
    // mesh's proxy again. Each device ends in one report; without the
    // app's own address in the mesh every device fails with that error.
    void startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices,
        std::shared_ptr<JarvoSmartBleMeshModel> mesh);
    void stopActiveDevice();
    bool isActivating() const { return m_activator && m_activator->isRunning(); }
    // The run under way, none between runs.
    const std::shared_ptr<JarvoSmartSIGMeshActivator>& sigActivator() const { return m_activator; }
    void fetchNodeAddress(AddressAnswer answer) override;
    void fetchNodeAddresses(std::size_t count, AddressesAnswer answer) override;
    void registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& deviceKey,
        const std::string& nodeId, RegisterAnswer answer) override;
    // A node of a type "x05x" hears the mesh's local group on its Generic
    // OnOff server: the cloud's free slot + 0x4000 (slot 0x8001 gives
    // 0xc001), subscribed before the node counts as done; the address joins
    // extendInfo under "05" and, once the node is registered, is saved as
    // its "local_group_id" property (JarvoSmartSIGMeshManagerSpecialNode.cpp).
    static constexpr std::uint32_t kLocalGroupOffset = 0x4000;
    void prepareConfiguredNode(const std::shared_ptr<ProvisionedMeshNode>& node,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const Bytes& deviceKey, SpecialAnswer answer) override;
    void activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& devId) override;
    void activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) override;
    // The run's last node is the proxy while the run's end is told; then its
    // link ends and the home's proxy is chosen afresh by a scan.
    bool activatorHandsOverProxy(const std::shared_ptr<ProvisionedMeshNode>& node) override;
    void activatorDidFinish() override;
    // Sign-out: the proxy link ends and the account's mesh keys (network,
    // application, device) leave the mesh state, so the next account
    // signed in on this phone cannot reach them.
    void logoutAction();
    // A node added through a SIG mesh gateway (kind 11) joins the search's
    // known nodes at once, so it is recognised when it advertises.
    void subDeviceActive(const std::string& gatewayId);

    // ---- Data points, groups, reset (JarvoSmartSIGMeshManagerDataPoints.cpp) ----
    using Devices = JVSIGMeshReportService::Devices;
    using Done = std::function<void(Status)>;
    using NodeRemoval = std::function<void(const JarvoSmartBleMeshModel&, const JarvoSmartDeviceModel&, Done)>;
    // The SIG devices of the mesh's home; the home cache by default.
    void setDevices(Devices devices) { m_devices = std::move(devices); }
    // How a node leaves the home in the cloud; the mesh's cloud calls by default.
    void setNodeRemoval(NodeRemoval removal) { m_nodeRemoval = std::move(removal); }
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> sigDevices() const;
    const std::shared_ptr<JVSIGMeshNodeOnlineManager>& onlineManager();
    JVSIGMeshReportService& reportService();

    // Ends once every message is handed to the proxy, or with the first error
    // (not logged in, a value that does not fit, a send that failed).
    void publishDps(const std::string& nodeId, const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps,
        const std::string& pcc, bool useUnacknowledged, Done done);
    void getDeviceStatus(const JarvoSmartDeviceModel& device);
    void queryDps(const JarvoSmartDeviceModel& device, const std::vector<std::string>& dpIds);
    void getOnoffState(const Bytes& address);
    // Group changes run one after the other; each ends in sigMeshManager_didHandleGroup.
    void addDeviceToGroup(const std::string& devId, std::uint32_t groupAddress);
    void deleteDeviceToGroup(const std::string& devId, std::uint32_t groupAddress);
    void queryGroupMember(std::uint32_t groupAddress);
    // Removes the node in the cloud, then resets it over the mesh when a proxy is up.
    void sendNodeReset(const std::shared_ptr<JarvoSmartDeviceModel>& device, std::function<void()> success,
        std::function<void(const NSError&)> failure);

    // ---- Firmware (JarvoSmartSIGMeshManagerFirmware.cpp) ----
    // The upgrade controller prepares, waits for notifySIGLoginSuccess, then
    // sends the image; each send ends in exactly one of its blocks.
    static constexpr double kSecureStartDelay = 2.0;
    static constexpr double kPlainStepPause = 1.0;
    static constexpr double kRestartWait = 15.0;
    static constexpr double kLoginWait = 10.0;
    static constexpr double kLoginPoll = 0.25;
    static constexpr const char* kOTAErrorDomain = "com.kalvorsmart.sigmesh.manager.ota";
    enum OTAError : long { NoTarget = 1, NoDeviceKey = 2, NotLoggedIn = 3, NoLoginAfterRestart = 4,
        VersionUnread = 5, VersionDiffers = 6, Busy = 7, NoUpload = 8 };
    using OTASuccess = std::function<void()>;
    using OTAFailure = std::function<void(const NSError&)>;
    // Makes the node the proxy: the connected proxy is asked to have it
    // advertise its identity, else a proxy scan starts that takes only it.
    // A node of the home without a device key is an error, and nothing starts.
    Status prepareForOTAWithTargetNodeId(const std::string& nodeId);
    // On a login to the target: the secure upgrade when it serves 0x1910,
    // else the plain upload; then the restart wait and the version check.
    void startSendOTAPack(Bytes image, std::string targetVersion, OTASuccess success, OTAFailure failure);
    // Looks for the proxy again, waits up to kLoginWait for a login, then
    // reads the firmware revision: success only when it is the target version.
    void compareTargetVersion(std::string targetVersion, OTASuccess success, OTAFailure failure);
    // "1.2" from a revision whose bytes 3 and 4 are '1' and '2'; nothing for 4 bytes or fewer.
    static std::optional<std::string> firmwareVersionText(const Bytes& revision);
    static Bytes otaEndFrame(std::int32_t lastIndex);
    void proxyNode_receivedNodeIdentifySetStatus(ProvisionedMeshNode&, const Bytes& address,
        const std::optional<NSError>& error) override;

    void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes& onOff, const Bytes& address) override;
    void proxyNode_receivedCustomVendorStatus(ProvisionedMeshNode&, const Bytes& data, const Bytes& address) override;
    void proxyNode_receivedLightnessStatus(ProvisionedMeshNode&, const Bytes& lightness, const Bytes& address) override;
    void proxyNode_receivedLightCTLStatus(ProvisionedMeshNode&, const Bytes& temperature, const Bytes& address) override;
    void proxyNode_receivedLightHSLStatus(ProvisionedMeshNode&, const Bytes& hue, const Bytes& saturation,
        const Bytes& lightness, const Bytes& address) override;
    void proxyNode_receivedLightModelStatus(ProvisionedMeshNode&, const Bytes& mode, const Bytes& address) override;

    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override;
    void nodeProxyed(ProvisionedMeshNode& node) override;
    void nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error) override;
    void nodeDisconnected(ProvisionedMeshNode& node) override;

    JarvoSmartSIGMeshManager(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    void configForPrepare(const JarvoSmartBleMeshModel& mesh);
    void saveLocalGroup(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& devId);
    // The home has SIG nodes: in the cache, among the known nodes or the devices given.
    bool meshHasNodes(const JarvoSmartBleMeshModel& mesh) const;
    void startProxySearch();
    // Ends the proxy's link, then looks for a proxy of m_mesh.
    void leaveProxyThenSearch();
    // The source address went unchecked: its check runs again later.
    void sourceAddressUnchecked();
    void recheckSourceAddress(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh);
    void proxyLost();
    // Every SIG node of the mesh's home reads offline over Bluetooth.
    void markMeshOffline();

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::shared_ptr<JarvoSmartSIGMeshSearch> m_search;
    std::shared_ptr<ProvisionedMeshNode> m_proxyNode;
    std::shared_ptr<JarvoSmartSIGMeshActivator> m_activator;
    std::shared_ptr<JarvoSmartBleMeshModel> m_mesh;
    std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> m_delegate;
    NodeSource m_nodeSource;
    static void takeSequenceBlock(const std::string& meshId, std::uint16_t address,
        const std::shared_ptr<SequenceNumber>& sequence, std::function<void(Status)> done);

    SourceAddressProvider m_sourceAddress;
    std::string m_otaTargetNodeId;
    std::string m_proxyNodeId;
    std::uint64_t m_scanType { 0 };
    bool m_isLogin { false };
    bool m_isConnecting { false };
    bool m_hasSourceAddress { false };
    bool m_askingSourceAddress { false };
    bool m_sourceRecheckPending { false };
    // An activation waits for the app's source address; a scan for new
    // devices is refused meanwhile, as while its activator runs.
    bool m_startingActivation { false };
    std::uint64_t m_activationRun { 0 };
    bool m_recheckingSource { false };
    bool m_searchAfterDisconnect { false };
    double m_sourceRecheck { kFirstSourceRecheck };
    bool m_sawPowerOff { false };
    double m_backoff { kFirstBackoff };
    std::uint64_t m_generation { 0 };
    // Meshes this process registered nodes into: they have nodes before the cache hears of them.
    std::set<std::string> m_meshesWithNewNodes;

    struct GroupChange {
        std::string devId;
        std::uint32_t groupAddress { 0 };
        bool isAdd { true };
    };
    bool proxyReady() const;
    void send(const Bytes& address, const JVSIGMeshCommondModel& message, bool useUnacknowledged, Done done = {});
    void handleDeviceToGroup(GroupChange change);
    void nextGroupChange();
    void groupElements(std::shared_ptr<JarvoSmartDeviceModel> device, GroupChange change, int element, int count);
    void groupDone(const std::string& nodeId, std::uint32_t groupAddress, std::optional<NSError> error);

    Devices m_devices;
    NodeRemoval m_nodeRemoval;
    std::shared_ptr<JVSIGMeshNodeOnlineManager> m_onlineManager;
    std::unique_ptr<JVSIGMeshReportService> m_reportService;
    std::shared_ptr<JVSIGMeshModelSubscriptionManager> m_subscriptions;
    std::deque<GroupChange> m_groupChanges;
    bool m_groupRunning { false };

    std::shared_ptr<JarvoSmartDeviceModel> otaTarget() const;
    void startSecureOTA(Bytes image, std::string targetVersion, OTASuccess success, OTAFailure failure);
    void startPlainOTA(Bytes image, std::string targetVersion, OTASuccess success, OTAFailure failure);
    void otaFailed(const OTAFailure& failure, const NSError& error);
    void waitForLogin(double waited, std::uint64_t run, std::string targetVersion, OTASuccess success, OTAFailure failure);
    std::shared_ptr<JVMeshSecurityOTAService> m_securityOTA;
    std::shared_ptr<JVMeshOTAService> m_plainOTA;
    // Bumped by every upgrade start: a wait of an earlier one does nothing.
    std::uint64_t m_otaRun { 0 };
    bool m_otaBusy { false };
};

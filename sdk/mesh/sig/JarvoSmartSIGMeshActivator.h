#pragma once
// JarvoSmartSIGMeshActivator: the front of one activation run into the
// home's SIG mesh. It splits the run's devices between the quick
// sub-activator (JarvoSmartSIGMeshQuickActivator: batches of five, type 1)
// and the standard one (JarvoSmartSIGMeshStandardActivator: one device at a
// time over PB-GATT), starts the quick one first and chains the standard
// one after it, and registers each device they bring with the owner (the
// cloud): the standard one with its device key, the quick one without (the
// app never learns one). Each device of the run ends in exactly one report
// (activated with its device id, or failed), and the run ends with one
// finish, after the last registration answered.
//
//   auto run = JarvoSmartSIGMeshActivator::create(agent, stateManager, scheduler, owner);
//   run->startActive(devices);   // owner: addresses, registerNode, reports, finish
//
// The standard one asks for one address at a time, the quick one for as
// many as its next batch holds (at most five). A stopped run reports
// nothing more. Device keys reach only the registration and are never
// logged. Each device's attempt ends in one activation event (its failed
// step, or the registration's answer), of the run's kind.
//
// Thread-safety: main queue.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mesh/blemesh/JVMeshLogEventService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshQuickActivator.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshStandardActivator.h"
#include "sdk/mesh/sig/ProvisionedMeshNode.h"
#include "sdk/mesh/sig/UnprovisionedMeshNode.h"

// The activation event's type: a run with quick devices, or only standard ones.
inline constexpr const char* kSIGMeshActivationType = "ble_config_sigmesh";
inline constexpr const char* kSIGMeshQuickActivationType = "ble_config_sigmesh_quick";

class JarvoSmartSIGMeshActivatorOwner {
public:
    using AddressAnswer = std::function<void(Result<std::uint16_t>)>;
    using RegisterAnswer = std::function<void(Result<std::string>)>;
    virtual ~JarvoSmartSIGMeshActivatorOwner() = default;
    using AddressesAnswer = std::function<void(Result<std::vector<std::uint16_t>>)>;
    // One unicast address for the next device.
    virtual void fetchNodeAddress(AddressAnswer answer) = 0;
    // `count` (1 to 5) addresses for a quick batch.
    virtual void fetchNodeAddresses(std::size_t count, AddressesAnswer answer) = 0;
    // Registers a configured node; `nodeId` is its primary address as four
    // hex digits, `deviceKey` 32 hex digits. Answers the device id.
    virtual void registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& deviceKey,
        const std::string& nodeId, RegisterAnswer answer)
        = 0;
    using SpecialAnswer = std::function<void(Result<Value>)>;
    // A configured standard node, still connected, before it counts as done:
    // the owner may run a product's own step on it and answers what joins
    // the device's extendInfo, or the error that fails the device.
    virtual void prepareConfiguredNode(const std::shared_ptr<ProvisionedMeshNode>& node,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const Bytes& deviceKey, SpecialAnswer answer)
    {
        (void)node, (void)device, (void)deviceKey;
        answer(Value::dict());
    }
    virtual void activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& devId) = 0;
    virtual void activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) = 0;
    // The run's last good ordinary node, still connected over the proxy
    // service: handed over just before activatorDidFinish, so the owner can
    // keep it as its proxy instead of looking for one again. Not taken, it
    // is disconnected.
    virtual bool activatorHandsOverProxy(const std::shared_ptr<ProvisionedMeshNode>& node)
    {
        (void)node;
        return false;
    }
    virtual void activatorDidFinish() = 0;
};

class JarvoSmartSIGMeshActivator : public JarvoSmartSIGMeshSubActivatorDelegate,
                                   public std::enable_shared_from_this<JarvoSmartSIGMeshActivator> {
public:
    static constexpr long kQuickNotTaken = JarvoSmartSIGMeshStandardActivator::kNotStandard;
    static constexpr std::size_t kQuickAddressesAtOnce = 5;

    static std::shared_ptr<JarvoSmartSIGMeshActivator> create(std::shared_ptr<JVBLEAgent> agent,
        std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler,
        std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner);

    // The home's network and application keys (hex) into the shared mesh state.
    void configSIGMesh(const std::string& netKey, const std::string& appKey) { m_stateManager->configKeys(netKey, appKey); }
    // Refused (false) while a run is going or for an incomplete mesh state.
    bool startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices);
    void stopActiveDevice();
    bool isRunning() const { return m_running; }
    // The home's logged-in proxy, lent to the run: it stays its owner's (no
    // delegate, listening or link of it changes) and serves where the run
    // has no node of its own on the mesh, as for the reset of a node the
    // cloud refused after it left. Dropped when the run ends.
    void pushProxyedNodeToList(const std::shared_ptr<ProvisionedMeshNode>& node) { m_lent = node; }
    std::shared_ptr<ProvisionedMeshNode> lentProxy() const { return m_lent.lock(); }

    // Made on first use, with this front as their delegate.
    const std::shared_ptr<JarvoSmartSIGMeshStandardActivator>& standardActivator();
    const std::shared_ptr<JarvoSmartSIGMeshQuickActivator>& quickActivator();

    void activator_registDeviceWithNodeIdsBlock(JarvoSmartSIGMeshActivatorProtocol& sender, AddressAnswer answer) override;
    void activator_willActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device) override;
    void registCustomCodeWhenProxyedCompletionForSpecialNode(const std::shared_ptr<ProvisionedMeshNode>& node,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const Bytes& deviceKey, SpecialAnswer answer) override;
    void activator_didCompleteDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const JarvoSmartSIGMeshCompletedDevice& facts) override;
    void activator_didFailToActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) override;
    void activatorDidFinishAllDevice_andLastProxyedNode(JarvoSmartSIGMeshActivatorProtocol& sender,
        const std::shared_ptr<ProvisionedMeshNode>& lastProxyedNode) override;

    // How many addresses a sub-activator is given at once: one for the
    // standard one, the quick one's devices still to do up to five.
    std::size_t addressCountFor(const JarvoSmartSIGMeshActivatorProtocol& sender) const;
    static Value registrationFacts(const CompositionStatusMessage& composition)
    {
        return JarvoSmartSIGMeshStandardActivator::registrationFacts(composition);
    }
    static bool isSpecialNodeType(const std::string& type) { return JarvoSmartSIGMeshStandardActivator::isSpecialNodeType(type); }
    // "1.0.2" from the quick version's hex text "313032"; other text as it is.
    static std::string quickVersionText(const std::string& hexText);
    // The activation event's step of a provisioning (6xx) or configuration
    // (7xx) error; "ble_connect" for any other.
    static std::string stepForError(long code);
    // The step a quick-provisioning failure is recorded with: 801 to 804
    // name the address or key hand-out and its time-out; others none.
    static std::string quickStepForError(long code);

    JarvoSmartSIGMeshActivator(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler, std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner);

private:
    enum class Phase { Idle, Quick, Standard, Done };
    void startStandard();
    void finishIfDone();
    void registerDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& deviceKey,
        const std::string& nodeId);
    // A node the cloud would not register holds the home's keys: a Node
    // Reset through the proxy candidate makes it forget them. `then` runs
    // once, after the node's answer or the time-out (at once without one).
    void resetRefusedNode(const std::string& nodeId, const std::string& deviceKey, std::function<void()> then);
    std::shared_ptr<ProvisionedMeshNode> proxyCandidate() const;
    void dropKept();
    void logEnd(const std::string& mac, std::optional<NSError> error, const std::string& step = {});

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> m_owner;
    std::shared_ptr<JarvoSmartSIGMeshStandardActivator> m_standardActivator;
    std::shared_ptr<JarvoSmartSIGMeshQuickActivator> m_quickActivator;
    // One activation event per device, by its MAC: its start, then its end
    // (the failed step, or the registration's answer).
    std::map<std::string, JVMeshLogEventService> m_events;
    std::string m_eventType { kSIGMeshActivationType };
    // The proxy candidate once the standard half has finished with it.
    std::shared_ptr<ProvisionedMeshNode> m_kept;
    std::string m_keptMac;
    std::weak_ptr<ProvisionedMeshNode> m_lent;
    Phase m_phase { Phase::Idle };
    int m_registering { 0 };
    bool m_running { false };
    std::uint64_t m_run { 0 };
};

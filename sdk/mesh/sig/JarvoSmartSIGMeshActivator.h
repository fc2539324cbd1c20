#pragma once
// JarvoSmartSIGMeshActivator: one activation run of standard (PB-GATT)
// devices into the home's SIG mesh. Devices go one at a time: an address
// from the owner (the cloud), provisioning, configuration over the proxy
// service, then registration of the node; the next device starts once the
// previous one is configured or failed. Each device of the run ends in
// exactly one report (activated with its device id, or failed), and the
// run ends with one finish, after the last registration answered.
//
//   auto run = JarvoSmartSIGMeshActivator::create(agent, stateManager, scheduler, owner);
//   run->startActive(devices);   // owner: address, registerNode, reports, finish
//
// Quick-provisioning devices go first to a JarvoSmartSIGMeshQuickActivator,
// the standard ones after them: batches of five with addresses from the
// owner, each confirmed device registered without a device key (the app
// never learns one). A device without a peripheral fails with 601. A
// stopped run reports nothing more. Device keys reach only the
// registration and are never logged. Each standard device's attempt ends in
// one activation event (its failed step, or the registration's answer).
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

class JarvoSmartSIGMeshActivator : public UnprovisionedMeshNodeDelegate,
                                   public ProvisionedMeshNodeDelegate,
                                   public JarvoSmartSIGMeshQuickActivatorDelegate,
                                   public std::enable_shared_from_this<JarvoSmartSIGMeshActivator> {
public:
    static constexpr long kQuickNotTaken = 601;

    static std::shared_ptr<JarvoSmartSIGMeshActivator> create(std::shared_ptr<JVBLEAgent> agent,
        std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler,
        std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner);

    // Refused (false) while a run is going or for an incomplete mesh state.
    bool startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices);
    void stopActiveDevice();
    bool isRunning() const { return m_running; }

    void registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode& node, NodeIdAnswer answer) override;
    void nodeProvisioningCompleted(UnprovisionedMeshNode& node, const Bytes& deviceKey) override;
    void nodeProvisioningFailed(UnprovisionedMeshNode& node, const NSError& error) override;
    // What the cloud records of a configured node, from its composition:
    // "version", "companyId" and "productIdentifier" (hex), "vendorId"
    // ("01" when the primary element serves Light Lightness, else "02")
    // and "isFK" (the product identifier's first byte is 1).
    static Value registrationFacts(const CompositionStatusMessage& composition);
    void nodeProvisionedConfigCompleted(ProvisionedMeshNode& node, const CompositionStatusMessage& composition) override;
    void nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error) override;

    // The quick batches (JarvoSmartSIGMeshActivatorQuick.cpp).
    void activator_registDeviceWithNodeIds(std::size_t count,
        JarvoSmartSIGMeshQuickActivatorDelegate::AddressAnswer answer) override;
    void activator_didCompleteDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const std::string& version,
        bool isFK) override;
    void activator_didFailToActivateDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error) override;
    void activatorDidFinishAllDevice() override;
    // "1.0.2" from the quick version's hex text "313032"; other text as it is.
    static std::string quickVersionText(const std::string& hexText);
    // The activation event's step of a provisioning (6xx) or configuration
    // (7xx) error; "ble_connect" for any other.
    static std::string stepForError(long code);
    // A product type "x05x": its node gets the owner's extra step and is never kept as proxy.
    static bool isSpecialNodeType(const std::string& type);

    JarvoSmartSIGMeshActivator(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler, std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner);

private:
    void next();
    void nextLater();
    void deviceFailed(const NSError& error);
    void finishIfDone();
    void startQuick();
    void registerDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string& deviceKey,
        const std::string& nodeId);
    void configuredDone(ProvisionedMeshNode& node, const JarvoSmartSIGMeshDiscoverDeviceInfo& device);
    // A node the cloud would not register holds the home's keys: a Node
    // Reset through the kept proxy makes it forget them. `then` runs once,
    // after the node's answer or the time-out (at once without a proxy).
    void resetRefusedNode(const std::string& nodeId, const std::string& deviceKey, std::function<void()> then);

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> m_owner;
    std::deque<JarvoSmartSIGMeshDiscoverDeviceInfo> m_queue;
    std::optional<JarvoSmartSIGMeshDiscoverDeviceInfo> m_current;
    std::shared_ptr<UnprovisionedMeshNode> m_provisioning;
    std::shared_ptr<ProvisionedMeshNode> m_configuring;
    Bytes m_deviceKey;
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> m_quick;
    std::shared_ptr<JarvoSmartSIGMeshQuickActivator> m_quickActivator;
    // One activation event per standard device, by its MAC: its start, then
    // its end (the failed step, or the registration's answer).
    std::map<std::string, JVMeshLogEventService> m_events;
    std::string m_eventType { kSIGMeshActivationType };
    // The proxy candidate: the last configured ordinary node, kept connected.
    std::shared_ptr<ProvisionedMeshNode> m_kept;
    std::string m_keptMac;
    void dropKept();
    void logEnd(const std::string& mac, std::optional<NSError> error, const std::string& step = {});
    int m_registering { 0 };
    bool m_running { false };
    std::uint64_t m_run { 0 };
};

#pragma once
// JarvoSmartSIGMeshStandardActivator: the standard half of a SIG mesh
// activation run: its devices one at a time over PB-GATT, each with one
// address from the run's front, provisioning, then configuration over the
// proxy service; the next device starts once the previous one is
// configured or failed. A device that is not a standard unprovisioned
// one, or has no peripheral, fails with 601 without being connected. The last good ordinary node stays connected
// as the home's proxy candidate and goes to the front with the finish.
//
//   auto standard = JarvoSmartSIGMeshStandardActivator::create(agent, stateManager, scheduler);
//   standard->setDelegate(front);
//   standard->addDevList(devices);
//   standard->startActivator();
//
// Device keys reach only the front's registration and are never logged.
//
// Thread-safety: main queue.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mesh/sig/JarvoSmartSIGMeshSubActivator.h"
#include "sdk/mesh/sig/ProvisionedMeshNode.h"
#include "sdk/mesh/sig/UnprovisionedMeshNode.h"

class JarvoSmartSIGMeshStandardActivator : public JarvoSmartSIGMeshActivatorProtocol,
                                           public UnprovisionedMeshNodeDelegate,
                                           public ProvisionedMeshNodeDelegate,
                                           public std::enable_shared_from_this<JarvoSmartSIGMeshStandardActivator> {
public:
    static constexpr long kNotStandard = 601;

    static std::shared_ptr<JarvoSmartSIGMeshStandardActivator> create(std::shared_ptr<JVBLEAgent> agent,
        std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler);

    void addDevList(std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices) override;
    void addDeviceInfo(const JarvoSmartSIGMeshDiscoverDeviceInfo& device) override { m_devices.push_back(device); }
    std::size_t unactivedDevCount() const override { return m_devices.size() - std::min(m_index, m_devices.size()); }
    const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devList() const override { return m_devices; }
    // With nothing to do it finishes at once.
    void startActivator() override;
    void stopActivator() override;
    bool isRunning() const override { return m_running; }
    void setIsRunning(bool running) override { m_running = running; }
    void setDelegate(std::weak_ptr<JarvoSmartSIGMeshSubActivatorDelegate> delegate) override { m_delegate = std::move(delegate); }

    // The proxy candidate while the run goes on, and its device's MAC.
    const std::shared_ptr<ProvisionedMeshNode>& lastProxyedNode() const { return m_kept; }
    const std::string& lastProxyedMac() const { return m_keptMac; }
    // The cloud refused the device of that MAC: its node is no proxy of the home.
    void dropProxyedNodeOf(const std::string& mac);

    // What the cloud records of a configured node, from its composition:
    // "version", "companyId" and "productIdentifier" (hex), "vendorId"
    // ("01" when the primary element serves Light Lightness, else "02")
    // and "isFK" (the product identifier's first byte is 1).
    static Value registrationFacts(const CompositionStatusMessage& composition);
    // A product type "x05x": its node gets the front's extra step and is never kept as proxy.
    static bool isSpecialNodeType(const std::string& type);

    void registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode& node, NodeIdAnswer answer) override;
    void nodeProvisioningCompleted(UnprovisionedMeshNode& node, const Bytes& deviceKey) override;
    void nodeProvisioningFailed(UnprovisionedMeshNode& node, const NSError& error) override;
    void nodeProvisionedConfigCompleted(ProvisionedMeshNode& node, const CompositionStatusMessage& composition) override;
    void nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error) override;

    JarvoSmartSIGMeshStandardActivator(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    void next();
    void nextLater();
    void finish();
    void deviceFailed(const NSError& error);
    void configuredDone(ProvisionedMeshNode& node, const JarvoSmartSIGMeshDiscoverDeviceInfo& device);
    void dropKept();

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::weak_ptr<JarvoSmartSIGMeshSubActivatorDelegate> m_delegate;
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> m_devices;
    std::size_t m_index { 0 };
    std::optional<JarvoSmartSIGMeshDiscoverDeviceInfo> m_current;
    std::shared_ptr<UnprovisionedMeshNode> m_provisioning;
    std::shared_ptr<ProvisionedMeshNode> m_configuring;
    Bytes m_deviceKey;
    std::shared_ptr<ProvisionedMeshNode> m_kept;
    std::string m_keptMac;
    bool m_running { false };
    std::uint64_t m_generation { 0 };
};

#pragma once
// JarvoSmartSIGMeshQuickActivator: runs quick provisioning over a list of
// devices in batches of five. For each batch it asks the run's front for
// unicast addresses (the front asks as many as the batch holds); a device left without one (a failed request, a
// short list, 0 or a non-unicast value) fails at once and is never given a
// made-up address. The others go to a QuickProvisioningNode through the
// first of them; then the next batch starts. Each device gets exactly one
// report, and the run ends with activatorDidFinishAllDevice_andLastProxyedNode
// (without a node: a quick batch keeps none connected). A stop drops the
// batch on the air with its proxy's link and reports nothing more.
//
//   auto activator = JarvoSmartSIGMeshQuickActivator::create(agent, stateManager);
//   activator->setDelegate(front);   // a JarvoSmartSIGMeshSubActivatorDelegate
//   activator->addDevList(devices);
//   activator->startActivator();
//
// Thread-safety: main queue.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mesh/sig/JarvoSmartSIGMeshSubActivator.h"
#include "sdk/mesh/sig/QuickProvisioningNode.h"

class JarvoSmartSIGMeshQuickActivator : public JarvoSmartSIGMeshActivatorProtocol,
                                        public QuickProvisioningNodeDelegate,
                                        public std::enable_shared_from_this<JarvoSmartSIGMeshQuickActivator> {
public:
    static constexpr std::size_t kBatchSize = 5;
    static constexpr long kNoAddress = 604;

    static std::shared_ptr<JarvoSmartSIGMeshQuickActivator> create(std::shared_ptr<JVBLEAgent> agent = nullptr,
        std::shared_ptr<MeshStateManager> stateManager = nullptr, MeshScheduler scheduler = meshMainQueueScheduler());

    void setDelegate(std::weak_ptr<JarvoSmartSIGMeshSubActivatorDelegate> delegate) override { m_delegate = std::move(delegate); }
    void addDevList(std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices) override { m_devices = std::move(devices); }
    void addDeviceInfo(const JarvoSmartSIGMeshDiscoverDeviceInfo& device) override { m_devices.push_back(device); }
    const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devList() const override { return m_devices; }
    std::size_t unactivedDevCount() const override { return m_devices.size() - std::min(m_index, m_devices.size()); }
    bool isRunning() const override { return m_running; }
    void setIsRunning(bool running) override { m_running = running; }
    // When the batch now on the air began (seconds since 1970), none while
    // the next batch's addresses are being asked: its devices' attempts
    // start there.
    std::optional<double> freeDate() const { return m_freeDate; }
    void startActivator() override;
    void stopActivator() override;

    void nodeWithQuickProvisionFailure(QuickProvisioningNode&, const JarvoSmartSIGMeshDiscoverDeviceInfo&,
        const NSError&) override;
    void nodeWithQuickProvisionCompleted(QuickProvisioningNode&, const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>&) override;

    JarvoSmartSIGMeshQuickActivator(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    void nextBatch();
    void addressesAnswered(std::uint64_t generation, Result<std::vector<std::uint16_t>> addresses);
    void fail(const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error);
    void finish();

    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::weak_ptr<JarvoSmartSIGMeshSubActivatorDelegate> m_delegate;
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> m_devices;
    std::shared_ptr<QuickProvisioningNode> m_batch;
    // The device serving as the batch's quick proxy.
    std::shared_ptr<JVBLEPeripheral> m_batchPeripheral;
    std::size_t m_index { 0 };
    std::uint64_t m_generation { 0 };
    bool m_running { false };
    std::optional<double> m_freeDate;
};

#pragma once
// JarvoSmartSIGMeshQuickActivator: runs quick provisioning over a list of
// devices in batches of five. For each batch it asks its owner for that
// many unicast addresses; a device left without one (a failed request, a
// short list, 0 or a non-unicast value) fails at once and is never given a
// made-up address. The others go to a QuickProvisioningNode through the
// first of them; then the next batch starts. Each device gets exactly one
// report, and the run ends with activatorDidFinishAllDevice.
//
//   auto activator = JarvoSmartSIGMeshQuickActivator::create(agent, stateManager);
//   activator->setDelegate(self);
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

#include "sdk/mesh/sig/QuickProvisioningNode.h"

class JarvoSmartSIGMeshQuickActivatorDelegate {
public:
    using AddressAnswer = std::function<void(Result<std::vector<std::uint16_t>>)>;
    virtual ~JarvoSmartSIGMeshQuickActivatorDelegate() = default;
    virtual void activator_registDeviceWithNodeIds(std::size_t count, AddressAnswer answer) = 0;
    // version: hex text; isFK from the device's method byte.
    virtual void activator_didCompleteDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const std::string& version, bool isFK) = 0;
    virtual void activator_didFailToActivateDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error) = 0;
    virtual void activatorDidFinishAllDevice() = 0;
};

class JarvoSmartSIGMeshQuickActivator : public QuickProvisioningNodeDelegate,
                                        public std::enable_shared_from_this<JarvoSmartSIGMeshQuickActivator> {
public:
    static constexpr std::size_t kBatchSize = 5;
    static constexpr long kNoAddress = 604;

    static std::shared_ptr<JarvoSmartSIGMeshQuickActivator> create(std::shared_ptr<JVBLEAgent> agent = nullptr,
        std::shared_ptr<MeshStateManager> stateManager = nullptr, MeshScheduler scheduler = meshMainQueueScheduler());

    void setDelegate(std::weak_ptr<JarvoSmartSIGMeshQuickActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    void addDevList(std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices) { m_devices = std::move(devices); }
    const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devList() const { return m_devices; }
    std::size_t unactivedDevCount() const { return m_devices.size() - std::min(m_index, m_devices.size()); }
    bool isRunning() const { return m_running; }
    // When the batch now on the air began (seconds since 1970), none while
    // the next batch's addresses are being asked: its devices' attempts
    // start there.
    std::optional<double> freeDate() const { return m_freeDate; }
    void startActivator();
    void stopActivator();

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
    std::weak_ptr<JarvoSmartSIGMeshQuickActivatorDelegate> m_delegate;
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> m_devices;
    std::shared_ptr<QuickProvisioningNode> m_batch;
    std::size_t m_index { 0 };
    std::uint64_t m_generation { 0 };
    bool m_running { false };
    std::optional<double> m_freeDate;
};

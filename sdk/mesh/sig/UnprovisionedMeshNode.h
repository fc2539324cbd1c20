#pragma once
// UnprovisionedMeshNode: provisions one advertising device over PB-GATT:
// connects its provisioning service (0x1827), turns on Data Out (0x2ADC)
// and, half a second later on the platform clock, runs MeshProvisioner.
// The unicast address comes from the delegate; none (or 0) fails the node
// with 604, so no address is ever made up. The first failure disconnects
// (2 s) and starts once more from the connection; the second is reported.
// Every start ends in exactly one delegate call.
//
//   auto node = UnprovisionedMeshNode::create(peripheral, agent, stateManager, self);
//   node->start();   // nodeProvisioningCompleted(node, deviceKey) or nodeProvisioningFailed(node, error)
//
// The device key reaches only the delegate and the mesh state's
// tempPairDeviceKey; it is never logged.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/sig/MeshProvisioner.h"
#include "sdk/mesh/sig/MeshState.h"

class UnprovisionedMeshNode;

class UnprovisionedMeshNodeDelegate {
public:
    using NodeIdAnswer = std::function<void(Result<std::uint16_t>)>;
    virtual ~UnprovisionedMeshNodeDelegate() = default;
    // The unicast address of the new node; the answer may come later.
    virtual void registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode& node, NodeIdAnswer answer) = 0;
    virtual void nodeProvisioningCompleted(UnprovisionedMeshNode& node, const Bytes& deviceKey) = 0;
    virtual void nodeProvisioningFailed(UnprovisionedMeshNode& node, const NSError& error) = 0;
};

class UnprovisionedMeshNode : public std::enable_shared_from_this<UnprovisionedMeshNode> {
public:
    // Each connection attempt is watched for this long on the platform
    // clock; the third expiry in a row fails the attempt with 601.
    static constexpr double kConnectWatchdog = 8.0;
    static constexpr int kConnectSeries = 3;
    static constexpr double kStartDelay = 0.5;
    static constexpr double kDisconnectTimeout = 2.0;

    static std::shared_ptr<UnprovisionedMeshNode> create(std::shared_ptr<JVBLEPeripheral> peripheral,
        std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
        std::weak_ptr<UnprovisionedMeshNodeDelegate> delegate, MeshScheduler scheduler = meshMainQueueScheduler());

    void start();
    void cancel();
    const std::shared_ptr<JVBLEPeripheral>& peripheral() const { return m_peripheral; }
    // The address given to the node (0 before it was known).
    std::uint16_t unicastAddress() const { return m_address; }
    int pairRetryCount() const { return m_pairRetry; }

    UnprovisionedMeshNode(std::shared_ptr<JVBLEPeripheral> peripheral, std::shared_ptr<JVBLEAgent> agent,
        std::shared_ptr<MeshStateManager> stateManager, std::weak_ptr<UnprovisionedMeshNodeDelegate> delegate,
        MeshScheduler scheduler);

private:
    void connected(std::uint64_t attempt);
    void connectTimedOut(std::uint64_t attempt);
    void startProvisioning(std::uint64_t attempt);
    void finished(std::uint64_t attempt, Result<Bytes> result);

    std::shared_ptr<JVBLEPeripheral> m_peripheral;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_stateManager;
    std::weak_ptr<UnprovisionedMeshNodeDelegate> m_delegate;
    MeshScheduler m_scheduler;
    std::shared_ptr<MeshProvisioner> m_provisioner;
    std::uint64_t m_attempt { 0 };
    int m_pairRetry { 0 };
    int m_connectRetry { 0 };
    // The attempt whose connection is awaited; 0 when none is.
    std::uint64_t m_connecting { 0 };
    std::uint16_t m_address { 0 };
    bool m_done { false };
};

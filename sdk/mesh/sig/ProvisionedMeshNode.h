#pragma once
// ProvisionedMeshNode: the phone's GATT connection to a node of the
// network through its proxy service (0x1828; Data In 0x2ADD, Data Out
// 0x2ADE), over a MeshProxyConnection.
//
// Connecting gets 8 s per attempt on the platform clock and three attempts
// (then 701). A node fresh from provisioning is configured: Composition
// Data Get (3 retries, 703), AppKey Add (704/705), a Model App Bind for each
// model of its composition the app prepares (710/711), Network Transmit
// Set (707) and Model Publication Set of Generic OnOff to the common group
// (708/709; a status for another model than the one asked also fails with
// 708). A proxy-only node (isProxyed) only connects and listens. Sends are
// paced at least 80 ms apart on the clock.
//
//   auto node = ProvisionedMeshNode::create(peripheral, deviceKey, agent, self);
//   node->start();   // nodeProvisionedConfigCompleted / nodeProvisionedConfigFailed, or nodeProxyed
//   node->createSessionWithDestinationAddress(address, onOffSet);
//
// Every start ends in exactly one of completed, failed or proxied; the
// device key is never logged.
//
// Thread-safety: main queue.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"

class ProvisionedMeshNode;

class ProvisionedMeshNodeDelegate {
public:
    virtual ~ProvisionedMeshNodeDelegate() = default;
    virtual void nodeProvisionedConfigCompleted(ProvisionedMeshNode&, const CompositionStatusMessage&) {}
    virtual void nodeProvisionedConfigFailed(ProvisionedMeshNode&, const NSError&) {}
    virtual void nodeProxyed(ProvisionedMeshNode&) {}
    virtual void nodeDisconnected(ProvisionedMeshNode&) {}
};

class ProvisionedMeshNodeResponseHandler {
public:
    virtual ~ProvisionedMeshNodeResponseHandler() = default;
    virtual void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes& onOff, const Bytes& address)
    {
        (void)onOff, (void)address;
    }
    virtual void proxyNode_receivedCustomVendorStatus(ProvisionedMeshNode&, const Bytes& data, const Bytes& address)
    {
        (void)data, (void)address;
    }
    // Light statuses; values 2 bytes most significant first, the mode 1 byte.
    virtual void proxyNode_receivedLightnessStatus(ProvisionedMeshNode&, const Bytes& lightness, const Bytes& address)
    {
        (void)lightness, (void)address;
    }
    virtual void proxyNode_receivedLightCTLStatus(ProvisionedMeshNode&, const Bytes& temperature, const Bytes& address)
    {
        (void)temperature, (void)address;
    }
    virtual void proxyNode_receivedLightHSLStatus(ProvisionedMeshNode&, const Bytes& hue, const Bytes& saturation,
        const Bytes& lightness, const Bytes& address)
    {
        (void)hue, (void)saturation, (void)lightness, (void)address;
    }
    virtual void proxyNode_receivedLightModelStatus(ProvisionedMeshNode&, const Bytes& mode, const Bytes& address)
    {
        (void)mode, (void)address;
    }
    virtual void proxyNode_receivedNodeIdentifySetStatus(ProvisionedMeshNode&, const Bytes& address,
        const std::optional<NSError>& error)
    {
        (void)address, (void)error;
    }
    virtual void proxyNode_receivedNodeResetDestinationAddress(ProvisionedMeshNode&, const Bytes& address) { (void)address; }
};

class ProvisionedMeshNode : public JVBLEAgentDelegate, public std::enable_shared_from_this<ProvisionedMeshNode> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.node";
    static constexpr double kConnectTimeout = 8.0;
    static constexpr int kConnectAttempts = 3;
    static constexpr double kCompositionDelay = 0.5;
    static constexpr double kAppKeyDelay = 0.25;
    static constexpr double kSendSpacing = 0.08;
    static constexpr const char* kOTAService = "00010203-0405-0607-0809-0A0B0C0D1912";
    static constexpr const char* kOTACharacteristic = "00010203-0405-0607-0809-0A0B0C0D2B12";
    static constexpr const char* kDeviceInformationService = "180A";
    static constexpr const char* kFirmwareRevision = "2A26";

    static std::shared_ptr<ProvisionedMeshNode> create(std::shared_ptr<JVBLEPeripheral> peripheral, Bytes deviceKey,
        std::shared_ptr<JVBLEAgent> agent, std::weak_ptr<ProvisionedMeshNodeDelegate> delegate,
        std::shared_ptr<MeshStateManager> stateManager = nullptr, MeshScheduler scheduler = meshMainQueueScheduler());

    // The node's primary address, from the mesh state's unicastAddr when made.
    const Bytes& destinationAddress() const { return m_destination; }
    void setDestinationAddress(Bytes address) { m_destination = std::move(address); }
    bool isProxyed() const { return m_isProxyed; }
    void setIsProxyed(bool proxyed) { m_isProxyed = proxyed; }
    void setReponseHandler(std::weak_ptr<ProvisionedMeshNodeResponseHandler> handler) { m_handler = std::move(handler); }
    void setDelegate(std::weak_ptr<ProvisionedMeshNodeDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<JVBLEPeripheral>& peripheral() const { return m_peripheral; }
    bool isConnected() const;

    void start();
    void nodeShouldDisconnect();
    // Kept connected but deaf: its link takes no PDU, so a status meant for
    // another link of the phone is not spent here as a replay.
    void stopListening() { m_deaf = true; }
    // Listens again as a proxy and reports nodeProxyed, as a proxy login does.
    void listenAsProxy();

    // A model message with the application key; the completion may be empty.
    void createSessionWithDestinationAddress(const Bytes& address, const JVSIGMeshCommondModel& message,
        MeshProxyConnection::SendCompletion completion = {});
    void meshNodeIdentifySetWithDeviceKey(const Bytes& deviceKey, const Bytes& address);
    void sendNodeResetToDestinationAddress(const Bytes& address, const Bytes& deviceKey);
    // A configuration message with a node's device key, answered by its status (subscriptions).
    void sendConfigMessage(const Bytes& deviceKey, const Bytes& address, const JVSIGMeshCommondModel& message,
        MeshProxyConnection::StatusCompletion completion);
    // Proxy filter: white list of the phone's own address and 0xFFFF.
    void sendFilter(MeshProxyConnection::SendCompletion completion);
    // The plain firmware upload's characteristic, written without response;
    // false when the node is not connected or does not serve it.
    bool writeOTAData(const Bytes& data);
    // The Firmware Revision String (0x2A26 of the Device Information service 0x180A).
    void readFirmwareVersion(JVBLEAgent::ValueCompletion completion);
    bool servesService(const std::string& serviceUUID) const;

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;

    ProvisionedMeshNode(std::shared_ptr<JVBLEPeripheral> peripheral, Bytes deviceKey, std::shared_ptr<JVBLEAgent> agent,
        std::weak_ptr<ProvisionedMeshNodeDelegate> delegate, std::shared_ptr<MeshStateManager> stateManager,
        MeshScheduler scheduler);

private:
    struct PendingModel {
        Bytes modelIdentifier;
        Bytes elementAddress;
    };
    void connectTimeout(std::uint64_t attempt);
    void connected(std::uint64_t attempt);
    void paced(Task task);
    void fail(long code);
    void finishWithError(const NSError& error);
    void config(const JVSIGMeshCommondModel& message, int retries, long timeoutCode,
        std::function<void(std::shared_ptr<StatusMessageProtocol>)> next);
    void compositionGet();
    void bindAppKey();
    void bindNext();
    void networkTransmitSet();
    void publishNext();
    void received(std::shared_ptr<StatusMessageProtocol> status);

    std::shared_ptr<JVBLEPeripheral> m_peripheral;
    Bytes m_deviceKey;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::weak_ptr<ProvisionedMeshNodeDelegate> m_delegate;
    std::weak_ptr<ProvisionedMeshNodeResponseHandler> m_handler;
    std::shared_ptr<MeshStateManager> m_stateManager;
    MeshScheduler m_scheduler;
    std::shared_ptr<MeshProxyConnection> m_link;
    Bytes m_destination;
    bool m_isProxyed { false };
    bool m_ended { false };
    bool m_deaf { false };
    std::uint64_t m_attempt { 0 };
    int m_connectTries { 0 };
    TimeInterval m_nextSend { 0 };
    std::shared_ptr<CompositionStatusMessage> m_composition;
    std::deque<PendingModel> m_models;
};

#pragma once
// QuickProvisioningNode: one batch (up to five) of quick-provisioning
// devices. It connects the first device's quick service (0x7FDD; Data In
// 0x2ADD, Data Out 0x2ADE) and, as a proxy client under the factory's
// default keys, gives each device its address (0xC2/0xC3 of company
// 0x07D0), broadcasts the home mesh's keys (0xC4), collects receipts
// (0xC5/0xC6) and announces the switch time (0xC7). docs/protocols.md 44.5.
//
// The default keys live only in the batch's own key set, never in the
// shared mesh state, so other mesh traffic keeps the home keys; the set is
// dropped when the batch ends, whichever way. Each device of the batch gets
// exactly one report: a failure (its last error: 801 error answer, 802 no
// address, 803/804 no receipt, or the connection's error) or its place in
// the completed list, which is always reported, once, last.
//
//   auto batch = QuickProvisioningNode::create(peripheral, agent, stateManager, devices, self);
//   batch->start();
//
// Thread-safety: main queue; time-outs and pauses on the platform clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"

class QuickProvisioningNode;

class QuickProvisioningNodeDelegate {
public:
    virtual ~QuickProvisioningNodeDelegate() = default;
    virtual void nodeWithQuickProvisionFailure(QuickProvisioningNode&, const JarvoSmartSIGMeshDiscoverDeviceInfo&,
        const NSError&) = 0;
    virtual void nodeWithQuickProvisionCompleted(QuickProvisioningNode&,
        const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>&) = 0;
};

// A device's answer to its address (opcode 0xC3 of company 0x07D0).
struct QuickAddressAnswer {
    // The device said no (a short answer); nothing else is set.
    bool refused { false };
    Bytes address;           // 2 bytes, most significant first
    std::uint8_t method { 0 };
    std::string productId;   // printable, 8 characters
    std::string version;     // 4 hex digits
    bool isFK() const;
};

class QuickProvisioningNode : public JVBLEAgentDelegate, public std::enable_shared_from_this<QuickProvisioningNode> {
public:
    // The parameters after the opcode: 5 bytes or fewer are a refusal, 13 an
    // answer, any other length nothing.
    static std::optional<QuickAddressAnswer> parseAddressAnswer(const Bytes& parameters);

    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.quick";
    static constexpr double kConnectTimeout = 10.0;
    static constexpr int kConnectAttempts = 3;
    static constexpr double kStartDelay = 0.5;
    static constexpr double kAddressTimeout = 3.0;
    static constexpr double kAddressPause = 1.0;
    static constexpr int kAddressRounds = 4;
    static constexpr double kKeyPause = 2.0;
    static constexpr double kReceiptTimeout = 5.0;
    static constexpr int kReceiptCycles = 3;
    static constexpr double kReceiptSpacing = 0.5;
    static constexpr double kSwitchPause = 1.0;
    static constexpr std::uint16_t kSwitchDelayMs = 2000;

    // Every device needs its nodeId (4 hex digits) and MAC.
    static std::shared_ptr<QuickProvisioningNode> create(std::shared_ptr<JVBLEPeripheral> peripheral,
        std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> homeState,
        std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices, std::weak_ptr<QuickProvisioningNodeDelegate> delegate,
        MeshScheduler scheduler = meshMainQueueScheduler());

    void start();
    bool isRunning() const { return m_started && !m_ended; }
    // The batch's own key set while it runs; null before and after.
    const std::shared_ptr<MeshStateManager>& batchKeySet() const { return m_batchState; }

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;

    QuickProvisioningNode(std::shared_ptr<JVBLEPeripheral> peripheral, std::shared_ptr<JVBLEAgent> agent,
        std::shared_ptr<MeshStateManager> homeState, std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices,
        std::weak_ptr<QuickProvisioningNodeDelegate> delegate, MeshScheduler scheduler);

private:
    struct Device {
        JarvoSmartSIGMeshDiscoverDeviceInfo info;
        Bytes address;
        bool addressed { false };
        bool received { false };
        std::optional<NSError> error;
    };

    void connect();
    void connected();
    void later(double seconds, void (QuickProvisioningNode::*step)());
    void send(std::uint16_t destination, std::uint8_t opcode, Bytes parameters);
    void quickMessage(std::shared_ptr<StatusMessageProtocol> status);

    void addressRound();
    void sendAddress();
    void addressTimeout();
    void addressAnswer(const Bytes& parameters);
    void distributeKeys();
    void askReceipts();
    void receiptTimeout();
    void sendReceiptQueries();
    void receipt(const Bytes& source);
    void switchTime();
    void switchTimeAgain();
    void end();
    void failAll(const NSError& error);

    std::shared_ptr<JVBLEPeripheral> m_peripheral;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<MeshStateManager> m_homeState;
    std::shared_ptr<MeshStateManager> m_batchState;
    std::weak_ptr<QuickProvisioningNodeDelegate> m_delegate;
    MeshScheduler m_scheduler;
    std::shared_ptr<MeshProxyConnection> m_link;
    std::vector<Device> m_devices;
    std::vector<std::size_t> m_pending;
    std::size_t m_cursor { 0 };
    int m_round { 0 };
    int m_receiptCyclesLeft { 0 };
    int m_attempts { 0 };
    std::uint64_t m_token { 0 };
    std::uint64_t m_connectToken { 0 };
    bool m_started { false };
    bool m_ended { false };
    bool m_inAddressStep { false };
    bool m_inReceiptStep { false };
    TimeInterval m_nextSend { 0 };
};

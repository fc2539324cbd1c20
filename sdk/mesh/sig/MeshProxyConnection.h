#pragma once
// MeshProxyConnection: the phone's side of one proxy node's GATT link, with
// the network, lower and upper transport layers in both directions.
//
// Out: network PDUs become proxy PDUs, in pieces when the write length asks
// for it. A segmented message to a node is resent, each time with fresh
// SEQs, until the node acknowledges every segment or the retries run out;
// one to a group is sent once and needs no acknowledgement.
// In: notifications are put together, network PDUs decrypted, replays
// (checked against the stored replay list) dropped, segments reassembled
// and acknowledged, access messages decrypted and parsed; the proxy's
// Filter Status is read with the proxy nonce.
//
// Configuration messages (device key) run one at a time: each waits up to
// 5 s for its own status from its node, resent up to retryTimes times;
// only that status (right opcode, right source) ends the wait. Model
// messages (application key) are sent once.
//
//   auto link = MeshProxyConnection::create(stateManager, counter, bearer);
//   link->sendConfigMessage(deviceKey, node, bind, 0, [](Result<std::shared_ptr<StatusMessageProtocol>> r) { ... });
//   link->sendModelMessage(group, onOff, [](Status s) { ... });
//   bearerNotified: link->handleRecivedData(value);
//
// Every asynchronous call ends in exactly one callback, on the main queue;
// close() ends what is pending with a cancellation error.
//
// Thread-safety: main queue only (the Bluetooth layer notifies there).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/AccessMessageParser.h"
#include "sdk/mesh/sig/JVSIGMeshCommondModel.h"
#include "sdk/mesh/sig/MeshBearer.h"
#include "sdk/mesh/sig/MeshMessagePDU.h"
#include "sdk/mesh/sig/MeshProxyPDU.h"
#include "sdk/mesh/sig/MeshReassembler.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"

class MeshProxyConnection : public std::enable_shared_from_this<MeshProxyConnection> {
public:
    // Proxy connection errors share the 701-712 range of the activators.
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.proxy";
    enum Error : long { ConfigTimeout = 701, SegmentsNotAcknowledged = 702, NodeBusy = 703, Closed = 704 };

    using StatusCompletion = std::function<void(Result<std::shared_ptr<StatusMessageProtocol>>)>;
    using SendCompletion = std::function<void(Status)>;
    using StatusHandler = std::function<void(std::shared_ptr<StatusMessageProtocol>)>;
    using FilterStatusHandler = std::function<void(SetFilterTypeMessage::Status)>;

    static constexpr double kConfigTimeout = 5.0;
    static constexpr int kSegmentRetransmissions = 4;

    static std::shared_ptr<MeshProxyConnection> create(std::shared_ptr<MeshStateManager> stateManager,
        std::shared_ptr<SequenceNumber> counter, std::shared_ptr<MeshBearer> bearer,
        MeshScheduler scheduler = meshMainQueueScheduler());

    // Statuses that answer no configuration message (model statuses, vendor
    // data, configuration statuses nobody waits for).
    void setStatusHandler(StatusHandler handler) { m_statusHandler = std::move(handler); }
    void setFilterStatusHandler(FilterStatusHandler handler) { m_filterHandler = std::move(handler); }

    // One notification value of the proxy's Data Out.
    void handleRecivedData(const Bytes& value);

    void sendConfigMessage(const Bytes& deviceKey, const Bytes& destination, const JVSIGMeshCommondModel& message,
        int retryTimes, StatusCompletion completion);
    void sendModelMessage(const Bytes& destination, const JVSIGMeshCommondModel& message, SendCompletion completion);
    // Set Filter Type (white list) followed by Add Addresses.
    void configureFilter(const Bytes& addresses, SendCompletion completion);

    // Ends every pending operation with error Closed.
    void close();

    // The status opcode that answers a configuration opcode; 0 for none.
    static std::uint32_t awaitedStatusOpcode(std::int32_t configOpcode);

    MeshProxyConnection(std::shared_ptr<MeshStateManager> stateManager, std::shared_ptr<SequenceNumber> counter,
        std::shared_ptr<MeshBearer> bearer, MeshScheduler scheduler);

private:
    struct ConfigRequest {
        Bytes deviceKey;
        Bytes destination;
        JVSIGMeshCommondModel message;
        int retryTimes { 0 };
        int executeTimes { 0 };
        StatusCompletion completion;
        std::uint64_t generation { 0 };
    };
    struct SegmentedSend {
        MeshOutgoingMessage message;
        std::vector<bool> acknowledged;
        int retransmissions { 0 };
        std::uint64_t generation { 0 };
        SendCompletion completion;
    };

    void writeNetworkPDUs(const std::vector<Bytes>& pdus, MeshProxyPDU::Type type = MeshProxyPDU::NetworkPDU);
    void transmit(MeshOutgoingMessage message, SendCompletion completion);
    void armSegmentTimer(std::uint16_t seqZero);
    void segmentTimerFired(std::uint16_t seqZero, std::uint64_t generation);
    void finishSegmented(std::uint16_t seqZero, Status status);
    void receivedAcknowledgement(std::uint16_t src, const Bytes& parameters);

    void receivedNetworkPDU(const Bytes& pdu);
    void receivedProxyConfiguration(const Bytes& pdu);
    void deliverUpper(const MeshReassembler::Message& message, const MeshState& state);
    void sendSegmentAck(std::uint16_t dst, const Bytes& parameters);

    void startNextConfig();
    void executeConfig();
    void configTimeout(std::uint64_t generation);
    void finishConfig(Result<std::shared_ptr<StatusMessageProtocol>> result);

    static void deliver(SendCompletion completion, Status status);

    std::shared_ptr<MeshStateManager> m_stateManager;
    std::shared_ptr<SequenceNumber> m_counter;
    std::shared_ptr<MeshBearer> m_bearer;
    MeshScheduler m_scheduler;
    MeshProxyReassembler m_proxyIn;
    std::shared_ptr<MeshReassembler> m_reassembler;
    StatusHandler m_statusHandler;
    FilterStatusHandler m_filterHandler;
    std::deque<ConfigRequest> m_configQueue;
    std::optional<ConfigRequest> m_config;
    std::map<std::uint16_t, SegmentedSend> m_segmented;
    std::uint64_t m_generation { 0 };
    bool m_closed { false };
};

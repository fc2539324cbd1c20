/*
 * Carries mesh messages over one proxy link in both directions. Outgoing messages are encoded, cut
 * to the bearer's write length and, when segmented to a unicast address, tracked until the node
 * has acknowledged each segment. Configuration messages wait in a queue and run one at a time,
 * ending with the matching status, an error or a time-out. Incoming values are reassembled,
 * decoded, tested against the replay list, joined and decrypted before a waiting request or a
 * handler gets them. Timers carry numbers from one shared generation counter, so a stale one
 * recognises itself.
 */
#include "sdk/mesh/sig/MeshProxyConnection.h"

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshAddressTypes.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/NetworkLayer.h"
#include "sdk/mesh/sig/UpperTransportLayer.h"

#define SIGMESH_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

// The replay list's name for the network a PDU came in on.
Bytes replayNetworkOf(const MeshState& state)
{
    auto keys = MeshKeyCache::shared().networkKeys(state.netKey);
    return keys ? keys->networkID : Bytes {};
}

NSError proxyError(MeshProxyConnection::Error code, const char* message)
{
    return NSError(MeshProxyConnection::kErrorDomain, code, message);
}

// Reads two big-endian bytes: 12 34 becomes 0x1234.
std::uint16_t proxyAddress(const Bytes& address)
{
    return std::uint16_t(meshReadBE(address, 0, 2));
}

} // namespace

// Builds the link in two steps, because the reassembler's callback needs a weak reference to an
// object that a shared_ptr already owns. The constructor does not set the reassembler, which
// receivedNetworkPDU relies on.
std::shared_ptr<MeshProxyConnection> MeshProxyConnection::create(std::shared_ptr<MeshStateManager> stateManager,
    std::shared_ptr<SequenceNumber> counter, std::shared_ptr<MeshBearer> bearer, MeshScheduler scheduler)
{
    auto link = std::make_shared<MeshProxyConnection>(std::move(stateManager), std::move(counter), std::move(bearer),
        std::move(scheduler));
    std::weak_ptr<MeshProxyConnection> weak = link;
    link->m_reassembler = std::make_shared<MeshReassembler>(proxyAddress(link->m_stateManager->meshState().sourceAddress),
        [weak](std::uint16_t dst, const Bytes& parameters) {
            if (auto self = weak.lock())
                self->sendSegmentAck(dst, parameters);
        },
        MeshReassembler::kIncompleteTimeout, MeshReassembler::kAckDelay, link->m_scheduler);
    return link;
}

MeshProxyConnection::MeshProxyConnection(std::shared_ptr<MeshStateManager> stateManager,
    std::shared_ptr<SequenceNumber> counter, std::shared_ptr<MeshBearer> bearer, MeshScheduler scheduler)
    : m_stateManager(std::move(stateManager))
    , m_counter(std::move(counter))
    , m_bearer(std::move(bearer))
    , m_scheduler(std::move(scheduler))
{
}

// Maps a configuration request to the opcode of the status that answers it; 0x801B and 0x801C
// share 0x801F. An opcode without an entry gives 0. A new request type needs its pair here for
// deliverUpper to recognise the answer.
std::uint32_t MeshProxyConnection::awaitedStatusOpcode(std::int32_t configOpcode)
{
    switch (configOpcode) {
    case 0x00: return 0x8003;
    case 0x03: return 0x8019;
    case 0x8008: return 0x02;
    case 0x801B: case 0x801C: return 0x801F;
    case 0x8024: return 0x8025;
    case 0x803D: return 0x803E;
    case 0x8047: return 0x8048;
    case 0x8049: return 0x804A;
    default: return 0;
    }
}

// Runs the completion later on the main queue, so callers may change the maps before or after
// without being re-entered.
void MeshProxyConnection::deliver(SendCompletion completion, Status status)
{
    if (!completion)
        return;
    DispatchQueue::main()->async([completion = std::move(completion), status = std::move(status)] { completion(status); });
}

// Outgoing

void MeshProxyConnection::writeNetworkPDUs(const std::vector<Bytes>& pdus, MeshProxyPDU::Type type)
{
    if (!m_bearer)
        return;
    for (const Bytes& pdu : pdus)
        for (const Bytes& value : MeshProxyPDU::segment(type, pdu, m_bearer->maximumWriteLength()))
            m_bearer->writeData(value);
}

void MeshProxyConnection::transmit(MeshOutgoingMessage message, SendCompletion completion)
{
    if (m_closed) {
        deliver(std::move(completion), std::unexpected(proxyError(Closed, "The proxy connection is closed")));
        return;
    }
    MeshProxyPDU::Type type = message.proxyConfiguration ? MeshProxyPDU::ProxyConfiguration : MeshProxyPDU::NetworkPDU;
    writeNetworkPDUs(message.networkPDUs, type);
    // Segments sent to a group get no acknowledgement. Such messages, and unsegmented ones, report
    // success once written, which does not say that a node received them.
    bool acknowledged = message.segmented
        && MeshAddressTypes::convertTypeFromData(message.dst) == MeshAddressTypes::Unicast;
    if (!acknowledged) {
        deliver(std::move(completion), {});
        return;
    }
    std::uint16_t seqZero = message.seqZero;
    // A send with the same SeqZero still open is superseded: it can never
    // be told apart from this one's acknowledgements.
    if (m_segmented.contains(seqZero))
        finishSegmented(seqZero, std::unexpected(proxyError(SegmentsNotAcknowledged, "Superseded by a newer message")));
    SegmentedSend send;
    // The segment count has to be read before the message is moved on the next line.
    send.acknowledged.assign(message.lowerTransportPDUs.size(), false);
    send.message = std::move(message);
    send.completion = std::move(completion);
    send.generation = ++m_generation;
    m_segmented.emplace(seqZero, std::move(send));
    armSegmentTimer(seqZero);
}

void MeshProxyConnection::armSegmentTimer(std::uint16_t seqZero)
{
    auto it = m_segmented.find(seqZero);
    if (it == m_segmented.end())
        return;
    // A fresh number retires the timer armed before for this SeqZero. Numbers are not reused, so a
    // timer of a superseded send cannot match its successor either.
    it->second.generation = ++m_generation;
    std::uint64_t generation = it->second.generation;
    // The wait grows with the TTL, as replies may cross more hops: a TTL of 5 gives 0.45 seconds.
    double interval = 0.2 + 0.05 * it->second.message.ttl;
    std::weak_ptr<MeshProxyConnection> weak = weak_from_this();
    m_scheduler(interval, [weak, seqZero, generation] {
        if (auto self = weak.lock())
            self->segmentTimerFired(seqZero, generation);
    });
}

void MeshProxyConnection::segmentTimerFired(std::uint16_t seqZero, std::uint64_t generation)
{
    auto it = m_segmented.find(seqZero);
    if (it == m_segmented.end() || it->second.generation != generation)
        return;
    // This refers into the map, and finishSegmented erases the entry, so the failure paths return
    // straight after calling it.
    SegmentedSend& send = it->second;
    if (send.retransmissions >= kSegmentRetransmissions) {
        finishSegmented(seqZero,
            std::unexpected(proxyError(SegmentsNotAcknowledged, "The node did not acknowledge every segment")));
        return;
    }
    ++send.retransmissions;
    // Only the segments not yet acknowledged go again. They are encoded anew with the counter
    // instead of repeating the old bytes.
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < send.acknowledged.size(); ++i)
        if (!send.acknowledged[i])
            missing.push_back(i);
    auto pdus = send.message.encodeAgain(missing, *m_counter);
    if (!pdus) {
        finishSegmented(seqZero, std::unexpected(pdus.error()));
        return;
    }
    writeNetworkPDUs(*pdus);
    armSegmentTimer(seqZero);
}

// Ends a tracked send. A SeqZero that is no longer in the map is ignored, so a send is reported
// once.
void MeshProxyConnection::finishSegmented(std::uint16_t seqZero, Status status)
{
    auto it = m_segmented.find(seqZero);
    if (it == m_segmented.end())
        return;
    // Moved out first, because erasing the entry destroys it.
    SendCompletion completion = std::move(it->second.completion);
    m_segmented.erase(it);
    deliver(std::move(completion), std::move(status));
}

void MeshProxyConnection::receivedAcknowledgement(std::uint16_t src, const Bytes& parameters)
{
    auto ack = LowerTransportLayer::parseAcknowledgement(parameters);
    if (!ack)
        return;
    auto it = m_segmented.find(ack->seqZero);
    // The SeqZero alone is not enough: the acknowledgement must also come from the node the
    // message went to.
    if (it == m_segmented.end() || proxyAddress(it->second.message.dst) != src)
        return;
    // In the Mesh Profile an empty block means that the receiver gives up on the message, so
    // nothing is sent again.
    if (ack->blockAck == 0) {
        finishSegmented(ack->seqZero, std::unexpected(proxyError(NodeBusy, "The node cancelled the message")));
        return;
    }
    SegmentedSend& send = it->second;
    bool all = true;
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < send.acknowledged.size(); ++i) {
        // Bit i stands for segment i. With three segments, a block of 0b101 leaves segment 1
        // missing. Bits only add to what is known, so an older acknowledgement arriving late takes
        // nothing back.
        if (ack->blockAck & (1u << i))
            send.acknowledged[i] = true;
        if (!send.acknowledged[i]) {
            all = false;
            missing.push_back(i);
        }
    }
    if (all) {
        finishSegmented(ack->seqZero, {});
        return;
    }
    // The node listed what it has: the rest goes again now.
    auto pdus = send.message.encodeAgain(missing, *m_counter);
    if (!pdus) {
        finishSegmented(ack->seqZero, std::unexpected(pdus.error()));
        return;
    }
    writeNetworkPDUs(*pdus);
    armSegmentTimer(ack->seqZero);
}

// Called by the reassembler. Opcode 0x00 marks a segment acknowledgement; a failure is only
// logged, as no caller waits for it.
void MeshProxyConnection::sendSegmentAck(std::uint16_t dst, const Bytes& parameters)
{
    MeshState state = m_stateManager->meshState();
    auto message = ControlMessagePDU::assemble(0x00, parameters, state, meshBE(dst, 2), *m_counter);
    if (!message) {
        SIGMESH_LOG(3, "segment acknowledgement not sent: %s", message.error().description().c_str());
        return;
    }
    writeNetworkPDUs(message->networkPDUs);
}

void MeshProxyConnection::sendModelMessage(const Bytes& destination, const JVSIGMeshCommondModel& message,
    SendCompletion completion)
{
    // This path has no device key to encrypt with; sendConfigMessage takes one.
    if (message.isConfigMessage()) {
        SIGMESH_LOG(2, "Invaild opCode message.");
        deliver(std::move(completion),
            std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "A configuration message needs a device key")));
        return;
    }
    auto out = JVSIGMeshCommander::assemble(m_stateManager->meshState(), destination, message, *m_counter);
    if (!out) {
        deliver(std::move(completion), std::unexpected(out.error()));
        return;
    }
    transmit(std::move(*out), std::move(completion));
}

void MeshProxyConnection::configureFilter(const Bytes& addresses, SendCompletion completion)
{
    MeshState state = m_stateManager->meshState();
    auto type = SetFilterTypeMessage::setFilterType(state, *m_counter);
    if (!type) {
        deliver(std::move(completion), std::unexpected(type.error()));
        return;
    }
    // The type goes first, because setting it clears the proxy's address list. Its own outcome is
    // not reported: the completion belongs to the addresses, or to the failure to build them.
    transmit(std::move(*type), nullptr);
    auto add = SetFilterTypeMessage::addAddresses(state, *m_counter, addresses);
    if (!add) {
        deliver(std::move(completion), std::unexpected(add.error()));
        return;
    }
    transmit(std::move(*add), std::move(completion));
}

// Configuration messages

void MeshProxyConnection::sendConfigMessage(const Bytes& deviceKey, const Bytes& destination,
    const JVSIGMeshCommondModel& message, int retryTimes, StatusCompletion completion)
{
    // Copies the completion into the queued block, so it may be used only before the completion is
    // moved into the request below.
    auto fail = [&](NSError error) {
        if (completion)
            DispatchQueue::main()->async([completion, error] { completion(std::unexpected(error)); });
    };
    if (m_closed)
        return fail(proxyError(Closed, "The proxy connection is closed"));
    if (!message.isConfigMessage()) {
        SIGMESH_LOG(2, "Invaild opCode message.");
        return fail(MeshErrors::make(MeshErrors::InvalidArgument, "Not a configuration message"));
    }
    ConfigRequest request;
    request.deviceKey = deviceKey;
    request.destination = destination;
    request.message = message;
    // Counts repeats after the first attempt: 2 allows three sends in all. Negative values become
    // 0.
    request.retryTimes = retryTimes < 0 ? 0 : retryTimes;
    request.completion = std::move(completion);
    m_configQueue.push_back(std::move(request));
    // A request waits while another runs. Answers are matched by opcode and source, so two alike
    // in flight could not be told apart.
    if (!m_config)
        startNextConfig();
}

void MeshProxyConnection::startNextConfig()
{
    if (m_config || m_configQueue.empty())
        return;
    m_config = std::move(m_configQueue.front());
    m_configQueue.pop_front();
    executeConfig();
}

void MeshProxyConnection::executeConfig()
{
    if (!m_config)
        return;
    // Assembled again for each attempt, so a repeat uses the current mesh state and the counter as
    // it stands now.
    auto out = JVSIGMeshCommander::assemble(m_stateManager->meshState(), m_config->deviceKey, m_config->destination,
        m_config->message, *m_counter);
    if (!out) {
        finishConfig(std::unexpected(out.error()));
        return;
    }
    // Callbacks of an earlier attempt carry an older number and no longer affect this request.
    m_config->generation = ++m_generation;
    std::uint64_t generation = m_config->generation;
    std::weak_ptr<MeshProxyConnection> weak = weak_from_this();
    transmit(std::move(*out), [weak, generation](Status status) {
        auto self = weak.lock();
        // Success here means only that the message was written or its segments acknowledged. The
        // request stays open for the status; an error ends it without waiting for the time-out.
        if (!self || status || !self->m_config || self->m_config->generation != generation)
            return;
        self->finishConfig(std::unexpected(status.error()));
    });
    m_scheduler(kConfigTimeout, [weak, generation] {
        if (auto self = weak.lock())
            self->configTimeout(generation);
    });
}

void MeshProxyConnection::configTimeout(std::uint64_t generation)
{
    if (!m_config || m_config->generation != generation)
        return;
    if (m_config->executeTimes < m_config->retryTimes) {
        ++m_config->executeTimes;
        executeConfig();
        return;
    }
    finishConfig(std::unexpected(proxyError(ConfigTimeout, "The node did not answer the configuration message")));
}

void MeshProxyConnection::finishConfig(Result<std::shared_ptr<StatusMessageProtocol>> result)
{
    if (!m_config)
        return;
    StatusCompletion completion = std::move(m_config->completion);
    // Cleared before the next request starts, since startNextConfig does nothing while one is set.
    m_config.reset();
    if (completion)
        DispatchQueue::main()->async([completion = std::move(completion), result = std::move(result)] { completion(result); });
    startNextConfig();
}

void MeshProxyConnection::close()
{
    if (m_closed)
        return;
    // Set first, so anything sent from here on is refused.
    m_closed = true;
    NSError closed = proxyError(Closed, "The proxy connection is closed");
    // Taken away before finishConfig, which would otherwise start the next queued request while
    // closing.
    auto queue = std::move(m_configQueue);
    m_configQueue.clear();
    if (m_config)
        finishConfig(std::unexpected(closed));
    for (ConfigRequest& request : queue)
        if (request.completion)
            DispatchQueue::main()->async([completion = std::move(request.completion), closed] {
                completion(std::unexpected(closed));
            });
    // With the map emptied, segment timers still pending find no entry and do nothing.
    auto sends = std::move(m_segmented);
    m_segmented.clear();
    for (auto& [seqZero, send] : sends)
        deliver(std::move(send.completion), std::unexpected(closed));
    // Drops a partly received message.
    m_proxyIn.reset();
}

// Incoming

void MeshProxyConnection::handleRecivedData(const Bytes& value)
{
    if (m_closed)
        return;
    // Yields a message only when its last segment has arrived.
    auto message = m_proxyIn.append(value);
    if (!message)
        return;
    switch (message->type) {
    case MeshProxyPDU::NetworkPDU:
        receivedNetworkPDU(message->data);
        break;
    case MeshProxyPDU::ProxyConfiguration:
        receivedProxyConfiguration(message->data);
        break;
    case MeshProxyPDU::MeshBeacon:
        SIGMESH_LOG(0, "Secure beacon: %s", hexEncode(message->data).c_str());
        break;
    default:
        break;
    }
}

void MeshProxyConnection::receivedProxyConfiguration(const Bytes& pdu)
{
    MeshState state = m_stateManager->meshState();
    // The last argument selects decoding as proxy configuration. Such messages are control
    // messages, so one without the CTL flag is dropped.
    auto fields = NetworkLayer::decode(state.netKey, state.ivIndex, pdu, true);
    if (!fields || !fields->ctl)
        return;
    std::uint16_t src = proxyAddress(fields->src);
    std::uint32_t iv = meshValue(state.ivIndex);
    Bytes network = replayNetworkOf(state);
    // Tested before parsing but recorded after it, so a PDU that cannot be parsed does not advance
    // the replay list.
    if (m_counter->isReplay(network, src, iv, fields->seq))
        return;
    auto status = SetFilterTypeMessage::parseFilterStatus(fields->transportPDU);
    if (!status)
        return;
    (void)m_counter->recordReceived(network, src, iv, fields->seq);
    if (m_filterHandler)
        m_filterHandler(*status);
}

void MeshProxyConnection::receivedNetworkPDU(const Bytes& pdu)
{
    MeshState state = m_stateManager->meshState();
    auto fields = NetworkLayer::decode(state.netKey, state.ivIndex, pdu, false);
    if (!fields) {
        SIGMESH_LOG(2, "Expected IV Index||NID did not match packet data, or the NetMIC failed. NOOP");
        return;
    }
    auto segment = LowerTransportLayer::parse(fields->ctl, fields->transportPDU);
    if (!segment)
        return;
    std::uint16_t src = proxyAddress(fields->src);
    std::uint16_t dst = proxyAddress(fields->dst);
    std::uint32_t iv = meshValue(state.ivIndex);
    // The segments of a message share one SeqAuth, while each has its own sequence number. By the
    // Mesh Profile's rule, sequence 0x2005 with SeqZero 0x1FFE belongs to SeqAuth 0x1FFE.
    std::uint32_t seqAuth = segment->segmented ? MeshReassembler::seqAuthOf(fields->seq, segment->seqZero) : fields->seq;
    // Refreshed for each PDU, as the source address in the state may have changed since the link
    // was created.
    m_reassembler->setOwnAddress(proxyAddress(state.sourceAddress));
    Bytes network = replayNetworkOf(state);
    // A segment of a message still being joined is judged by its own sequence number. If the
    // message began at 100 and another from that node was recorded at 105, a segment numbered 107
    // is still new, though its SeqAuth of 100 would look like a replay.
    bool continuing = segment->segmented && m_reassembler->isPending(src, segment->seqZero)
        && !m_counter->isReplay(network, src, iv, fields->seq);
    if (!continuing && m_counter->isReplay(network, src, iv, seqAuth)) {
        // The node may be repeating a finished message because our acknowledgement was lost, so
        // the reassembler gets the chance to answer again.
        m_reassembler->acknowledgeCompleted(*segment, src, dst);
        return;
    }
    auto message = m_reassembler->append(*segment, src, dst, fields->seq);
    if (!message)
        return;
    if (message->ctl) {
        // A replay list that cannot be stored must not let the message in.
        if (m_counter->recordReceived(network, src, iv, message->lastSeq) && message->opcode == 0x00 && !message->segmented)
            receivedAcknowledgement(src, message->upperTransportPDU);
        return;
    }
    deliverUpper(*message, state);
}

// Decrypts a joined access message and routes its status. It uses the state snapshot the network
// layer decoded with, so keys and IV index stay consistent through all layers.
void MeshProxyConnection::deliverUpper(const MeshReassembler::Message& message, const MeshState& state)
{
    UpperTransportIncoming in;
    in.upperTransportPDU = message.upperTransportPDU;
    in.akf = message.akf;
    in.aid = message.aid;
    in.szMIC = message.szMIC;
    in.segmented = message.segmented;
    in.seqAuth = message.seqAuth;
    in.src = meshBE(message.src, 2);
    in.dst = meshBE(message.dst, 2);
    in.ivIndex = state.ivIndex;
    auto access = UpperTransportLayer::decrypt(in, state);
    if (!access) {
        SIGMESH_LOG(2, "access message dropped: %s", access.error().message().c_str());
        return;
    }
    auto split = AccessMessageParser::splitOpcode(*access);
    if (!split)
        return;
    // Recorded only after decryption, so a message that does not decrypt cannot block later ones
    // from that address. If it cannot be recorded, the message is dropped.
    if (!m_counter->recordReceived(replayNetworkOf(state), message.src, meshValue(state.ivIndex), message.lastSeq))
        return;
    SIGMESH_LOG(1, "opcode: %s", hexEncode(split->first).c_str());
    auto status = AccessMessageParser::parseData(split->second, split->first, in.src);
    if (!status)
        return;
    // The status must have the awaited opcode and come from the node that was asked. The
    // generation is not compared, so an answer to an earlier attempt also completes the request.
    // Any other status goes to the handler, including configuration statuses that nobody awaits.
    if (m_config && status->isConfigMessage()
        && meshValue(split->first) == awaitedStatusOpcode(m_config->message.opCode())
        && in.src == m_config->destination) {
        finishConfig(status);
        return;
    }
    if (m_statusHandler)
        m_statusHandler(status);
}

// A proxy connection against a scripted node on the manual clock: the
// configuration time-out ends only with the awaited status, replays are
// dropped across a restart, failed TransMICs go nowhere, segments are resent
// until acknowledged, received segments are acknowledged once and delivered
// once, and the proxy's Filter Status is read.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"
#include "sdk/mesh/sig/NetworkLayer.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;
using meshtest::kSampleAppKey;
using meshtest::kSampleIV;
using meshtest::kSampleNetKey;

namespace {

// Two distinct device keys, so a message sealed with one cannot be opened with the other. The
// tests use this to tell nodes 0005 and 0006 apart and to produce a TransMIC that fails.
const Bytes kNodeDevKey = hx("00112233445566778899aabbccddeeff");
const Bytes kNodeSixDevKey = hx("ffeeddccbbaa99887766554433221100");

// Opens a sequence counter on a store. A non-zero next first replaces the stored record, so the
// counter starts from a known point; zero leaves the record as it is, which is how the restart
// tests read back what an earlier connection saved.
std::shared_ptr<SequenceNumber> linkCounter(std::shared_ptr<meshtest::MemorySecurityStore> store, std::uint32_t next = 0)
{
    if (next)
        store->record = SequenceNumber::encodeRecord(next, {});
    auto counter = std::make_shared<SequenceNumber>(store);
    // A failed open is reported as a test failure, but the counter is still returned and the test
    // runs on.
    EXPECT_TRUE(counter->open().has_value());
    return counter;
}

// A node of the sample network that answers the phone (0x0001).
struct ScriptedNode {
    // Each node gets its own store and a counter seeded at 1000, so its SEQs are independent of
    // the phone's, and two nodes built alike send the same SEQs. It shares the phone's network
    // key, IV index and app key; only address and device key differ.
    explicit ScriptedNode(const char* address, Bytes deviceKey)
        : counter(linkCounter(std::make_shared<meshtest::MemorySecurityStore>(), 1000))
        , deviceKey(std::move(deviceKey))
    {
        state.netKey = kSampleNetKey;
        state.ivIndex = kSampleIV;
        state.sourceAddress = hx(address);
        state.appKeys = { { "JVAppKey", kSampleAppKey } };
    }

    // Seals one access message from this node, by default to the phone. SEQs are drawn when the
    // message is built, not when it is delivered, so the order of calls decides which message is
    // older. On failure the result has no PDUs, so delivering it does nothing.
    MeshOutgoingMessage message(const char* opcode, const Bytes& parameters, bool withDeviceKey,
        const char* dst = "0001")
    {
        // The key and the flag after it must change together: the flag is true for the app key and
        // false for the device key.
        auto out = AccessMessagePDU::assemble(hx(opcode), parameters, withDeviceKey ? deviceKey : kSampleAppKey,
            !withDeviceKey, state, hx(dst), *counter);
        EXPECT_TRUE(out.has_value());
        return out ? *out : MeshOutgoingMessage {};
    }

    // Cuts each network PDU into proxy values of at most 20 bytes, the size the fixture's bearer
    // is given, and keeps them in order. The type applies to every PDU in the list.
    static std::vector<Bytes> notifications(const std::vector<Bytes>& networkPDUs,
        MeshProxyPDU::Type type = MeshProxyPDU::NetworkPDU)
    {
        std::vector<Bytes> values;
        for (const Bytes& pdu : networkPDUs)
            for (const Bytes& value : MeshProxyPDU::segment(type, pdu, 20))
                values.push_back(value);
        return values;
    }

    // Tests change the state and the counter after construction, for instance to move a node to
    // another network or to put its SEQs ahead of another sender's.
    MeshState state;
    std::shared_ptr<SequenceNumber> counter;
    Bytes deviceKey;
};

// Sets up the phone's side: a connection at address 0001 over a recording bearer. Tests push bytes
// in with deliver(), read what the phone sent with written(), and move time only through the
// clock.
class MeshProxyConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock goes in before the connection exists, so no timer of the connection can
        // start on another clock.
        clock = ManualClock::install();
        stateManager = std::make_shared<MeshStateManager>();
        MeshState state;
        state.netKey = kSampleNetKey;
        state.ivIndex = kSampleIV;
        state.sourceAddress = hx("0001");
        state.appKeys = { { "JVAppKey", kSampleAppKey } };
        // Device keys by node address. Both nodes are listed because a status from 0006 must also
        // be decrypted and reach the status handler.
        state.provisionedNodes = { { hx("0005"), kNodeDevKey }, { hx("0006"), kNodeSixDevKey } };
        stateManager->setMeshState(state);
        store = std::make_shared<meshtest::MemorySecurityStore>();
        bearer = std::make_shared<meshtest::RecordingBearer>(20);
        // The phone's counter starts at 50. The store stays in the fixture, so a test can close
        // this connection and open another on the same record.
        link = MeshProxyConnection::create(stateManager, linkCounter(store, 50), bearer);
        // Collects the statuses that did not answer a waiting configuration call; an awaited one
        // goes to that call's completion instead.
        link->setStatusHandler([this](std::shared_ptr<StatusMessageProtocol> status) { statuses.push_back(status); });
    }

    // Feeds the values in order, then drains the run loop so that completions and handlers have
    // run before the caller checks them. The clock does not move, so anything seen afterwards was
    // caused by the data and not by a time-out.
    void deliver(const std::vector<Bytes>& values)
    {
        for (const Bytes& value : values)
            link->handleRecivedData(value);
        NSRunLoop::runUntilIdle();
    }

    // What the phone wrote since the last call, as network PDUs decoded by a node.
    std::vector<NetworkPDUFields> written()
    {
        std::vector<NetworkPDUFields> out;
        // The reassembler lives for one call only, so a proxy message has to be completely written
        // before written() is called.
        MeshProxyReassembler in;
        for (std::size_t i = consumed; i < bearer->writes.size(); ++i) {
            EXPECT_LE(bearer->writes[i].size(), 20u);
            if (auto message = in.append(bearer->writes[i])) {
                // The last argument follows the proxy message type, because configuration PDUs are
                // sealed with the proxy nonce and do not decode as ordinary network PDUs.
                auto fields = NetworkLayer::decode(kSampleNetKey, kSampleIV, message->data,
                    message->type == MeshProxyPDU::ProxyConfiguration);
                EXPECT_TRUE(fields.has_value());
                if (fields)
                    out.push_back(*fields);
            }
        }
        // Moves the mark past everything read, so the next call returns later writes only. Tests
        // that count resends depend on having emptied the earlier writes first.
        consumed = bearer->writes.size();
        return out;
    }

    // Builds a segment acknowledgement as control opcode 0x00. Bit n of block stands for segment
    // n, so 0b101 reports segments 0 and 2. It takes a fresh SEQ from the node's counter, which
    // keeps the phone from dropping it as a replay.
    std::vector<Bytes> ackFrom(ScriptedNode& node, std::uint16_t seqZero, std::uint32_t block)
    {
        auto ack = ControlMessagePDU::assemble(0x00, LowerTransportLayer::acknowledgement(seqZero, block), node.state,
            hx("0001"), *node.counter);
        EXPECT_TRUE(ack.has_value());
        return ScriptedNode::notifications(ack->networkPDUs);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MeshStateManager> stateManager;
    std::shared_ptr<meshtest::MemorySecurityStore> store;
    std::shared_ptr<meshtest::RecordingBearer> bearer;
    std::shared_ptr<MeshProxyConnection> link;
    std::vector<std::shared_ptr<StatusMessageProtocol>> statuses;
    std::size_t consumed { 0 };
};

using ConfigResults = std::vector<Result<std::shared_ptr<StatusMessageProtocol>>>;

TEST_F(MeshProxyConnectionTest, ConfigurationWaitEndsOnlyWithTheAwaitedStatus)
{
    ScriptedNode node("0005", kNodeDevKey);
    ScriptedNode six("0006", kNodeSixDevKey);
    ConfigResults results;
    auto bind = JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("1000"));
    ASSERT_TRUE(bind.has_value());
    // The 0 asks for no resends, so the call makes one attempt.
    link->sendConfigMessage(kNodeDevKey, hx("0005"), *bind, 0, [&](auto result) { results.push_back(result); });
    NSRunLoop::runUntilIdle();
    auto sent = written();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst, hx("0005"));
    EXPECT_EQ(sent[0].transportPDU[0], 0x00) << "device key: AKF 0";

    // Status 00, element 0005, key index 0000 and model 1000, the last three in little-endian
    // order, hence 0500 and 0010.
    const Bytes appStatus = hx("00" "0500" "0000" "0010");
    // The messages are assembled while the table is built, top to bottom, so each node's SEQs rise
    // in the order of delivery and no step is dropped as a replay.
    struct Step {
        const char* what;
        std::vector<Bytes> values;
        std::size_t results;
        std::size_t statuses;
    } steps[] = {
        { "a model status", ScriptedNode::notifications(node.message("8204", hx("01"), false).networkPDUs), 0, 1 },
        { "the right status from another node", ScriptedNode::notifications(six.message("803e", appStatus, true).networkPDUs), 0, 2 },
        { "another configuration status", ScriptedNode::notifications(node.message("8003", hx("00000000"), true).networkPDUs), 0, 3 },
        { "the awaited status", ScriptedNode::notifications(node.message("803e", appStatus, true).networkPDUs), 1, 3 },
        { "the awaited status again", ScriptedNode::notifications(node.message("803e", appStatus, true).networkPDUs), 1, 4 },
    };
    // Both counts are running totals. The awaited status raises results to 1 and leaves statuses
    // at 3, because the waiting call consumes it. Its repeat carries a new SEQ and finds no call
    // waiting, so it goes to the handler as the fourth status.
    for (const Step& step : steps) {
        deliver(step.values);
        EXPECT_EQ(results.size(), step.results) << step.what;
        EXPECT_EQ(statuses.size(), step.statuses) << step.what;
    }
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    auto status = std::dynamic_pointer_cast<ModelAppStatusMessage>(*results[0]);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->modelIdentifier, hx("1000"));
    clock->advance(20);
    EXPECT_EQ(results.size(), 1u) << "no time-out after the answer";
    EXPECT_TRUE(written().empty()) << "no resend after the answer";
}

TEST_F(MeshProxyConnectionTest, UnansweredConfigurationIsResentThenFailsOnce)
{
    ConfigResults results;
    JVSIGMeshCommondModel compositionGet(0x8008, hx("ff"), false);
    // Three resends allow four transmissions in all. Each of the first three time-outs sends again
    // without completing the call; the fourth ends it with ConfigTimeout.
    link->sendConfigMessage(kNodeDevKey, hx("0005"), compositionGet, 3, [&](auto result) { results.push_back(result); });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(written().size(), 1u);
    for (int resend = 1; resend <= 3; ++resend) {
        clock->advance(MeshProxyConnection::kConfigTimeout);
        EXPECT_EQ(written().size(), 1u) << "resend " << resend;
        EXPECT_TRUE(results.empty());
    }
    clock->advance(MeshProxyConnection::kConfigTimeout);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].has_value());
    EXPECT_EQ(results[0].error().code(), MeshProxyConnection::ConfigTimeout);
    // Time goes on after the failure to show that no timer is left to send again or complete the
    // call twice.
    clock->advance(30);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(written().empty());

    // A model message on a configuration road (and the reverse) is refused.
    std::vector<Status> refused;
    link->sendModelMessage(hx("0005"), compositionGet, [&](Status s) { refused.push_back(s); });
    auto onOff = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
    link->sendConfigMessage(kNodeDevKey, hx("0005"), *onOff, 0, [&](auto result) { results.push_back(result); });
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_FALSE(refused[0].has_value());
    // The first result is the earlier time-out, so the refusal is at index 1.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].has_value());
    EXPECT_TRUE(written().empty());
}

TEST_F(MeshProxyConnectionTest, ReplayedMessagesAreDroppedAcrossARestart)
{
    ScriptedNode node("0005", kNodeDevKey);
    // Built before the next message but delivered after it, so it arrives with a lower SEQ than
    // the last one accepted from 0005.
    auto older = ScriptedNode::notifications(node.message("8204", hx("00"), false).networkPDUs);
    auto first = ScriptedNode::notifications(node.message("8204", hx("01"), false).networkPDUs);
    deliver(first);
    ASSERT_EQ(statuses.size(), 1u);
    deliver(first);
    EXPECT_EQ(statuses.size(), 1u) << "the same PDU again";
    deliver(older);
    EXPECT_EQ(statuses.size(), 1u) << "older than the source's last";

    // The phone restarts: a new connection on the counter read back from the store.
    link->close();
    // No start value is passed here. Passing one would replace the stored record, and with it what
    // the phone remembers of SEQs already heard.
    link = MeshProxyConnection::create(stateManager, linkCounter(store), bearer);
    link->setStatusHandler([this](std::shared_ptr<StatusMessageProtocol> status) { statuses.push_back(status); });
    deliver(first);
    EXPECT_EQ(statuses.size(), 1u) << "still a replay after the restart";
    deliver(ScriptedNode::notifications(node.message("8204", hx("01"), false).networkPDUs));
    EXPECT_EQ(statuses.size(), 2u) << "a newer message goes through";
}

TEST_F(MeshProxyConnectionTest, AnotherHomesNodeAtTheSameAddressIsNoReplay)
{
    // Both nodes have address 0005, the same app key and counters seeded alike, so their messages
    // differ only in the network key. A replay check by address and SEQ alone would drop the
    // second.
    const Bytes otherNetKey = hx("f7a2a44f8e8a8029064f173ddc1e2b00");
    ScriptedNode home("0005", kNodeDevKey);
    ScriptedNode second("0005", kNodeDevKey);
    second.state.netKey = otherNetKey;
    auto fromHome = ScriptedNode::notifications(home.message("8204", hx("01"), false).networkPDUs);
    auto fromSecond = ScriptedNode::notifications(second.message("8204", hx("01"), false).networkPDUs);
    deliver(fromHome);
    ASSERT_EQ(statuses.size(), 1u);

    // The phone moves to the second home: same node address, same SEQ, another network.
    MeshState state = stateManager->meshState();
    state.netKey = otherNetKey;
    stateManager->setMeshState(state);
    deliver(fromSecond);
    EXPECT_EQ(statuses.size(), 2u) << "the second home's node is heard";
    deliver(fromSecond);
    EXPECT_EQ(statuses.size(), 2u) << "its own replay is still dropped";

    // Back home after a restart: the first home's entry was kept apart.
    state.netKey = kSampleNetKey;
    stateManager->setMeshState(state);
    link->close();
    link = MeshProxyConnection::create(stateManager, linkCounter(store), bearer);
    link->setStatusHandler([this](std::shared_ptr<StatusMessageProtocol> status) { statuses.push_back(status); });
    deliver(fromHome);
    EXPECT_EQ(statuses.size(), 2u) << "the first home's replay is still one";
    // The home node's second message has a higher SEQ than its first, so it passes, which shows
    // the remembered entry blocks old messages and not the node.
    deliver(ScriptedNode::notifications(home.message("8204", hx("00"), false).networkPDUs));
    EXPECT_EQ(statuses.size(), 3u);
}

TEST_F(MeshProxyConnectionTest, FailedTransMICIsDroppedNotPassedOn)
{
    ConfigResults results;
    auto bind = JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("1000"));
    link->sendConfigMessage(kNodeDevKey, hx("0005"), *bind, 0, [&](auto result) { results.push_back(result); });
    NSRunLoop::runUntilIdle();
    // Has the right address and network key but node six's device key. The PDU therefore passes
    // the network layer and fails only at the TransMIC, and must neither end the waiting call nor
    // reach the handler.
    ScriptedNode forger("0005", kNodeSixDevKey);
    deliver(ScriptedNode::notifications(forger.message("803e", hx("00050000000010"), true).networkPDUs));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(statuses.empty());
    ScriptedNode node("0005", kNodeDevKey);
    // Starts at 2000, above the SEQs used by the wrong-key sender at the same address, so the
    // genuine answer cannot be mistaken for a replay.
    node.counter = linkCounter(std::make_shared<meshtest::MemorySecurityStore>(), 2000);
    deliver(ScriptedNode::notifications(node.message("803e", hx("00050000000010"), true).networkPDUs));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].has_value());
}

TEST_F(MeshProxyConnectionTest, SegmentsAreResentUntilAcknowledged)
{
    ScriptedNode node("0005", kNodeDevKey);
    std::vector<Status> done;
    // With at least one opcode byte and a 4-byte TransMIC, 20 bytes of data exceed two 12-byte
    // segments and fit in three.
    auto vendor = JVSIGMeshCommondModel::vendorData(Bytes(20, 0x11), false);
    link->sendModelMessage(hx("0005"), vendor, [&](Status s) { done.push_back(s); });
    NSRunLoop::runUntilIdle();
    auto first = written();
    ASSERT_EQ(first.size(), 3u);
    // SeqZero is the low 13 bits of the first segment's SEQ: 50 stays 50, while 8192 would become
    // 0. An acknowledgement names the message by this value, and it stays the same when segments
    // are resent under new SEQs.
    std::uint16_t seqZero = std::uint16_t(first[0].seq & 0x1FFF);

    clock->advance(0.5);
    auto resent = written();
    EXPECT_EQ(resent.size(), 3u) << "no acknowledgement: everything again";
    EXPECT_GT(resent[0].seq, first[2].seq) << "with fresh SEQs";
    EXPECT_EQ(resent[0].transportPDU, first[0].transportPDU) << "and the same segments";

    // Segments 0 and 2 are confirmed. The phone answers a partial acknowledgement at once with the
    // missing segment, without the clock moving, and the call stays open until all three bits are
    // set.
    deliver(ackFrom(node, seqZero, 0b101));
    auto missing = written();
    ASSERT_EQ(missing.size(), 1u) << "only segment 1 is missing";
    EXPECT_EQ(missing[0].transportPDU, first[1].transportPDU);
    EXPECT_TRUE(done.empty());

    deliver(ackFrom(node, seqZero, 0b111));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].has_value());
    clock->advance(5);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(MeshProxyConnectionTest, UnacknowledgedSegmentsTimeOutAndGroupsNeedNoAck)
{
    std::vector<Status> toNode;
    std::vector<Status> toGroup;
    link->sendModelMessage(hx("0005"), JVSIGMeshCommondModel::vendorData(Bytes(20, 0x22), false),
        [&](Status s) { toNode.push_back(s); });
    link->sendModelMessage(hx("c000"), JVSIGMeshCommondModel::vendorData(Bytes(20, 0x33), true),
        [&](Status s) { toGroup.push_back(s); });
    NSRunLoop::runUntilIdle();
    // A group send completes once its segments are written, since no single node acknowledges it.
    // The send to 0005 is still waiting at this point.
    ASSERT_EQ(toGroup.size(), 1u);
    EXPECT_TRUE(toGroup[0].has_value());
    // Three segments for each send. Reading them here also empties the record, so the count at the
    // end covers the retransmissions to 0005 alone.
    EXPECT_EQ(written().size(), 6u);
    clock->advance(5);
    ASSERT_EQ(toNode.size(), 1u);
    ASSERT_FALSE(toNode[0].has_value());
    EXPECT_EQ(toNode[0].error().code(), MeshProxyConnection::SegmentsNotAcknowledged);
    EXPECT_EQ(written().size(), 3u * MeshProxyConnection::kSegmentRetransmissions);
}

TEST_F(MeshProxyConnectionTest, ReceivedSegmentsAreAcknowledgedAndDeliveredOnce)
{
    ScriptedNode node("0005", kNodeDevKey);
    Bytes parameters(20, 0x44);
    // The 3-byte opcode, 20 parameters and 4-byte TransMIC make 27 bytes, split 12, 12 and 3.
    MeshOutgoingMessage segmented = node.message("cdd007", parameters, false);
    ASSERT_EQ(segmented.networkPDUs.size(), 3u);
    // Delivered out of order.
    deliver(ScriptedNode::notifications({ segmented.networkPDUs[2], segmented.networkPDUs[0] }));
    EXPECT_TRUE(statuses.empty());
    deliver(ScriptedNode::notifications({ segmented.networkPDUs[1] }));
    ASSERT_EQ(statuses.size(), 1u);
    auto vendor = std::dynamic_pointer_cast<JVControlStatusMessage>(statuses[0]);
    ASSERT_TRUE(vendor);
    // The opcode is reported as its first two bytes. The third, 07, leads the payload, which is
    // therefore 21 bytes long.
    EXPECT_EQ(vendor->opCode, hx("cdd0"));
    Bytes expected { 0x07 };
    expected.insert(expected.end(), parameters.begin(), parameters.end());
    EXPECT_EQ(vendor->payload, expected);

    auto acks = written();
    ASSERT_FALSE(acks.empty());
    // Only the last acknowledgement is checked, because an earlier one may cover just part of the
    // message. The complete one has blockAck 7, which is 0b111 for segments 0 to 2.
    auto last = LowerTransportLayer::parse(true, acks.back().transportPDU);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->opcode, 0x00);
    auto ack = LowerTransportLayer::parseAcknowledgement(last->payload);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->blockAck, 7u);
    EXPECT_EQ(ack->seqZero, segmented.seqZero);
    EXPECT_EQ(acks.back().dst, hx("0005"));

    // The node missed the acknowledgement and sends the segments again.
    auto again = segmented.encodeAgain({ 0, 1, 2 }, *node.counter);
    ASSERT_TRUE(again.has_value());
    deliver(ScriptedNode::notifications(*again));
    EXPECT_EQ(statuses.size(), 1u) << "not delivered twice";
    auto reacks = written();
    ASSERT_FALSE(reacks.empty()) << "acknowledged again";
    auto reack = LowerTransportLayer::parseAcknowledgement(LowerTransportLayer::parse(true, reacks.back().transportPDU)->payload);
    ASSERT_TRUE(reack.has_value());
    EXPECT_EQ(reack->blockAck, 7u);
}

TEST_F(MeshProxyConnectionTest, FilterIsConfiguredAndItsStatusRead)
{
    std::vector<Status> done;
    link->configureFilter(hx("0001"), [&](Status s) { done.push_back(s); });
    NSRunLoop::runUntilIdle();
    auto sent = written();
    ASSERT_EQ(sent.size(), 2u);
    // Opcode 00 sets the filter type, here 00; opcode 01 in the next PDU adds the address 0001.
    EXPECT_EQ(sent[0].transportPDU, hx("0000"));
    EXPECT_EQ(sent[1].transportPDU, hx("010001"));
    EXPECT_TRUE(sent[0].proxyConfiguration);
    // The call completes once both PDUs are written; no Filter Status has been delivered yet. The
    // status arrives separately through its own handler.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].has_value());

    std::vector<SetFilterTypeMessage::Status> filters;
    link->setFilterStatusHandler([&](SetFilterTypeMessage::Status s) { filters.push_back(s); });
    ScriptedNode proxy("0005", kNodeDevKey);
    // Opcode 03 is the Filter Status: type 00 followed by a big-endian list size of 0001.
    auto status = SetFilterTypeMessage::createData(0x03, hx("000001"), proxy.state, *proxy.counter);
    ASSERT_TRUE(status.has_value());
    deliver(ScriptedNode::notifications(status->networkPDUs, MeshProxyPDU::ProxyConfiguration));
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].listSize, 1);
    // The same bytes marked as an ordinary network PDU must reach neither handler.
    deliver(ScriptedNode::notifications(status->networkPDUs, MeshProxyPDU::NetworkPDU));
    EXPECT_EQ(filters.size(), 1u) << "a proxy nonce PDU is no network PDU";
    EXPECT_TRUE(statuses.empty());
}

TEST_F(MeshProxyConnectionTest, CloseEndsEveryPendingCallOnce)
{
    ConfigResults results;
    std::vector<Status> sends;
    auto bind = JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("1000"));
    link->sendConfigMessage(kNodeDevKey, hx("0005"), *bind, 0, [&](auto r) { results.push_back(r); });
    link->sendConfigMessage(kNodeDevKey, hx("0006"), *bind, 0, [&](auto r) { results.push_back(r); });
    link->sendModelMessage(hx("0005"), JVSIGMeshCommondModel::vendorData(Bytes(20, 1), false),
        [&](Status s) { sends.push_back(s); });
    // Closes without draining the run loop first, so calls that have only just been made must end
    // too. Moving the clock on afterwards shows that each completion runs once and no timer fires
    // it again.
    link->close();
    clock->advance(30);
    ASSERT_EQ(results.size(), 2u);
    for (auto& result : results) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code(), MeshProxyConnection::Closed);
    }
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_FALSE(sends[0].has_value());
}

TEST_F(MeshProxyConnectionTest, NoKeyReachesALogLine)
{
    // The capture starts before anything is sent, so the key derivation and sending lines of this
    // test fall inside it.
    meshtest::MeshLogCapture logs;
    ScriptedNode node("0005", kNodeDevKey);
    ConfigResults results;
    auto add = JVSIGMeshCommondModel::appKeyAdd(kSampleAppKey, hx("0000"), hx("0000"));
    ASSERT_TRUE(add.has_value());
    link->sendConfigMessage(kNodeDevKey, hx("0005"), *add, 0, [&](auto r) { results.push_back(r); });
    NSRunLoop::runUntilIdle();
    auto sent = written();
    // One opcode byte, 3 bytes of key indexes, the 16-byte key and a 4-byte TransMIC make 24
    // bytes, exactly two segments.
    ASSERT_EQ(sent.size(), 2u) << "AppKey Add takes two segments";
    deliver(ackFrom(node, std::uint16_t(sent[0].seq & 0x1FFF), 0b11));
    deliver(ScriptedNode::notifications(node.message("8003", hx("00000000"), true).networkPDUs));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].has_value());
    // Without this check the search below would also pass if nothing had been logged.
    EXPECT_GT(logs.count(), 0u);
    auto derived = MeshKeyCache::shared().networkKeys(kSampleNetKey);
    // The derived encryption and privacy keys are searched for as well as the configured ones. The
    // failure text, including front(), is evaluated only when a line was found, so front() is not
    // called on an empty list; it prints just the first four hex digits of the key.
    for (const Bytes& key : { kSampleNetKey, kSampleAppKey, kNodeDevKey, derived->encryptionKey, derived->privacyKey })
        EXPECT_TRUE(logs.linesHolding(key).empty()) << hexEncode(key).substr(0, 4) << "... in " << logs.linesHolding(key).front();
}

TEST_F(MeshProxyConnectionTest, NewerMessagesBetweenSegmentsDoNotStrandTheSegmentedOne)
{
    ScriptedNode node("0005", kNodeDevKey);
    // Opcode 3, parameters 12 and TransMIC 4 make 19 bytes, so two segments. Their SEQs are drawn
    // before the one for the message in between, which makes segment 1 older than that message
    // when it finally arrives.
    MeshOutgoingMessage segmented = node.message("cdd007", Bytes(12, 0x55), false);
    ASSERT_EQ(segmented.networkPDUs.size(), 2u);
    MeshOutgoingMessage between = node.message("8204", hx("01"), false);
    deliver(ScriptedNode::notifications({ segmented.networkPDUs[0] }));
    deliver(ScriptedNode::notifications(between.networkPDUs));
    ASSERT_EQ(statuses.size(), 1u);
    // Late segments of one message are accepted out of order among themselves, but not after a
    // newer message from the same source. The drop must leave the reassembly in place, or the
    // resend below could not complete it.
    deliver(ScriptedNode::notifications({ segmented.networkPDUs[1] }));
    EXPECT_EQ(statuses.size(), 1u) << "a PDU older than the source's last is still a replay";
    // A fresh SEQ lifts segment 1 above the message in between, while its SeqZero still ties it to
    // the first segment already held.
    auto resent = segmented.encodeAgain({ 1 }, *node.counter);
    ASSERT_TRUE(resent.has_value());
    deliver(ScriptedNode::notifications(*resent));
    ASSERT_EQ(statuses.size(), 2u) << "the resent segment completes the message under reassembly";
    auto vendor = std::dynamic_pointer_cast<JVControlStatusMessage>(statuses[1]);
    ASSERT_TRUE(vendor);
    // The 07 from the opcode plus 12 parameters.
    EXPECT_EQ(vendor->payload.size(), 13u);
    deliver(ScriptedNode::notifications({ segmented.networkPDUs[0] }));
    EXPECT_EQ(statuses.size(), 2u) << "its old first segment cannot start it again";
}

} // namespace

// Reassembly of received segments by source and SeqZero on the manual
// clock: lost and resent, out of order, duplicated, interleaved sources,
// expiry, group delivery without acknowledgement.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshReassembler.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;

namespace {

// One acknowledgement the reassembler asked to send, already parsed. The fixture's callback
// appends them in sending order, so acks[0] is the earliest since the last freshReassembler().
struct SentAck {
    std::uint16_t dst;
    std::uint32_t blockAck;
    std::uint16_t seqZero;
};

class MeshReassemblyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock goes in before the reassembler is built, so delayed acknowledgements
        // and expiry run only on the time a test advances.
        clock = ManualClock::install();
        freshReassembler();
    }

    // Table tests call this for each row as well, so neither half-received messages nor recorded
    // acknowledgements leak into the next row. The clock is not reset.
    void freshReassembler()
    {
        acks.clear();
        reassembler = std::make_shared<MeshReassembler>(0x0001, [this](std::uint16_t dst, const Bytes& parameters) {
            auto ack = LowerTransportLayer::parseAcknowledgement(parameters);
            // A failed ASSERT leaves only this callback, so an acknowledgement that does not parse
            // is not recorded and the count checks in the test fail too.
            ASSERT_TRUE(ack.has_value());
            acks.push_back({ dst, ack->blockAck, ack->seqZero });
        });
    }

    // Segment segO of a 3-segment access message (SeqZero 0x0123): 12, 12
    // and 5 bytes, each filled with its own marker.
    static LowerTransportSegment reassemblySegment(std::uint8_t segO, std::uint8_t segN = 2, std::uint8_t fill = 0)
    {
        LowerTransportSegment segment;
        segment.segmented = true;
        segment.akf = true;
        segment.aid = 0x26;
        segment.seqZero = 0x0123;
        segment.segO = segO;
        segment.segN = segN;
        // Only the segment with segO equal to segN is short. A fill of 0 means the marker: segO 1
        // gives twelve bytes of 0xA1, so a payload of zeros cannot be asked for here.
        segment.payload = Bytes(segO == segN ? 5 : 12, std::uint8_t(fill ? fill : 0xA0 + segO));
        return segment;
    }

    // The 29 bytes that the default segments must join to. Each stretch has its own marker, so a
    // swapped, missing or overwritten segment shows in the comparison.
    static Bytes wholeMessage()
    {
        Bytes out(12, 0xA0);
        Bytes one(12, 0xA1);
        Bytes two(5, 0xA2);
        out.insert(out.end(), one.begin(), one.end());
        out.insert(out.end(), two.begin(), two.end());
        return out;
    }

    std::optional<MeshReassembler::Message> feed(std::uint8_t segO, std::uint16_t src = 0x0005,
        std::uint16_t dst = 0x0001, std::uint32_t seq = 0x000123)
    {
        // SEQ follows the segment's place, not its arrival: segment 2 carries 0x000125 even when
        // it comes first. The default seq matches SeqZero 0x0123, which makes 0x000123 the
        // expected SeqAuth.
        return reassembler->append(reassemblySegment(segO), src, dst, seq + segO);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MeshReassembler> reassembler;
    std::vector<SentAck> acks;
};

TEST_F(MeshReassemblyTest, InOrderBurstIsAcknowledgedOnceWhenComplete)
{
    EXPECT_FALSE(feed(0));
    EXPECT_FALSE(feed(1));
    auto message = feed(2);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->upperTransportPDU, wholeMessage());
    EXPECT_EQ(message->seqAuth, 0x000123u);
    EXPECT_EQ(message->lastSeq, 0x000125u);
    EXPECT_TRUE(message->akf);
    ASSERT_EQ(acks.size(), 1u);
    // One bit per segment received: 1 + 2 + 4 = 7 for segments 0, 1 and 2.
    EXPECT_EQ(acks[0].blockAck, 7u);
    EXPECT_EQ(acks[0].dst, 0x0005);
    EXPECT_EQ(acks[0].seqZero, 0x0123);
    // The same 0.05 s is long enough to bring out a partial acknowledgement in the "lost then
    // resent" row below, so silence here means that the finished message cancelled it or made it
    // moot.
    clock->advance(0.05);
    EXPECT_EQ(acks.size(), 1u) << "the delayed acknowledgement finds the message done";
    EXPECT_EQ(reassembler->pendingCount(), 0u);
}

TEST_F(MeshReassemblyTest, SegmentsCompleteInAnyOrderLossAndRepeat)
{
    // gaps[i] is the time that passes before order[i] is fed, and acks lists the expected block
    // masks in sending order. In the lost row segments 0 and 2 give 1 + 4 = 5 during the gap, then
    // the resent segment 1 completes the mask to 7.
    struct Row {
        const char* what;
        std::vector<std::uint8_t> order;
        std::vector<double> gaps;
        std::vector<std::uint32_t> acks;
    } rows[] = {
        { "out of order", { 2, 0, 1 }, { 0, 0, 0 }, { 7 } },
        { "1, 0, 2", { 1, 0, 2 }, { 0, 0, 0 }, { 7 } },
        { "one lost then resent", { 0, 2, 1 }, { 0, 0, 0.05 }, { 5, 7 } },
        { "repeated segment", { 0, 0, 1, 1, 2 }, { 0, 0, 0, 0, 0 }, { 7 } },
    };
    for (const Row& row : rows) {
        freshReassembler();
        std::optional<MeshReassembler::Message> message;
        for (std::size_t i = 0; i < row.order.size(); ++i) {
            if (row.gaps[i] > 0)
                clock->advance(row.gaps[i]);
            // Checked before each further segment, so the message can only come from the last one
            // in the row.
            ASSERT_FALSE(message.has_value()) << row.what << ": complete too early";
            message = feed(row.order[i]);
        }
        ASSERT_TRUE(message.has_value()) << row.what;
        EXPECT_EQ(message->upperTransportPDU, wholeMessage()) << row.what;
        std::vector<std::uint32_t> blocks;
        for (const SentAck& ack : acks)
            blocks.push_back(ack.blockAck);
        EXPECT_EQ(blocks, row.acks) << row.what;
    }
}

TEST_F(MeshReassemblyTest, RepeatedSegmentKeepsTheFirstCopy)
{
    EXPECT_FALSE(reassembler->append(reassemblySegment(0), 0x0005, 0x0001, 0x123));
    // The copy has other bytes and SEQ 0x126, above the 0x124 and 0x125 that follow. The bytes
    // must be dropped while the SEQ still counts, so lastSeq is neither the completing segment's
    // SEQ nor the last to arrive.
    EXPECT_FALSE(reassembler->append(reassemblySegment(0, 2, 0xEE), 0x0005, 0x0001, 0x126));
    EXPECT_FALSE(feed(1));
    auto message = feed(2);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->upperTransportPDU, wholeMessage());
    EXPECT_EQ(message->lastSeq, 0x126u) << "the highest SEQ seen goes to the replay list";
}

// Both sources send the same SeqZero, SEQs and bytes, so only the source address can keep the two
// messages apart.
TEST_F(MeshReassemblyTest, TwoSourcesInterleavedWithTheSameSeqZero)
{
    EXPECT_FALSE(feed(0, 0x0005));
    EXPECT_FALSE(feed(0, 0x0006));
    EXPECT_FALSE(feed(1, 0x0006));
    EXPECT_FALSE(feed(1, 0x0005));
    auto fromSix = feed(2, 0x0006);
    ASSERT_TRUE(fromSix.has_value());
    EXPECT_EQ(fromSix->src, 0x0006);
    // Finishing one message removes its own entry and leaves the other source's two segments
    // waiting.
    EXPECT_EQ(reassembler->pendingCount(), 1u);
    auto fromFive = feed(2, 0x0005);
    ASSERT_TRUE(fromFive.has_value());
    EXPECT_EQ(fromFive->src, 0x0005);
    EXPECT_EQ(fromFive->upperTransportPDU, wholeMessage());
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].dst, 0x0006);
    EXPECT_EQ(acks[1].dst, 0x0005);
}

TEST_F(MeshReassemblyTest, IncompleteMessageExpires)
{
    EXPECT_FALSE(feed(0));
    EXPECT_FALSE(feed(1));
    clock->advance(MeshReassembler::kIncompleteTimeout - 1);
    EXPECT_EQ(reassembler->pendingCount(), 1u);
    // This takes the clock half a second past the timeout, after the check one second before it.
    clock->advance(1.5);
    EXPECT_EQ(reassembler->pendingCount(), 0u);
    EXPECT_FALSE(feed(2)) << "the earlier segments are gone";
    // The late segment opens a new entry of its own instead of completing the old one.
    EXPECT_EQ(reassembler->pendingCount(), 1u);
}

TEST_F(MeshReassemblyTest, GroupMessagesAreDeliveredWithoutAcknowledgement)
{
    EXPECT_FALSE(feed(0, 0x0005, 0xC000));
    EXPECT_FALSE(feed(1, 0x0005, 0xC000));
    // Twice the gap after which a unicast message gets its partial acknowledgement, so a group
    // message that was going to be acknowledged would have been by now.
    clock->advance(0.1);
    auto message = feed(2, 0x0005, 0xC000);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->dst, 0xC000);
    EXPECT_TRUE(acks.empty());

    // These three segments are a full set, so only the destination, which is not this node's
    // 0x0001, can hold the message back.
    EXPECT_FALSE(feed(0, 0x0005, 0x0009)) << "another node's unicast message";
    EXPECT_FALSE(feed(1, 0x0005, 0x0009));
    EXPECT_FALSE(feed(2, 0x0005, 0x0009));
    EXPECT_TRUE(acks.empty());
}

TEST_F(MeshReassemblyTest, MalformedSegmentsAreIgnored)
{
    LowerTransportSegment shortMiddle = reassemblySegment(1);
    shortMiddle.payload.resize(11);
    EXPECT_FALSE(reassembler->append(shortMiddle, 0x0005, 0x0001, 0x124)) << "only the last segment may be short";
    // Segment 1 of 4 still has twelve bytes, so its SegN is the only thing wrong with it.
    LowerTransportSegment otherSegN = reassemblySegment(1, 3);
    EXPECT_FALSE(feed(0));
    EXPECT_FALSE(reassembler->append(otherSegN, 0x0005, 0x0001, 0x124)) << "SegN differs from the first segment's";
    // No message yet: neither rejected segment has filled the place of segment 1, which the
    // correct one then takes.
    EXPECT_FALSE(feed(2));
    auto message = feed(1);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->upperTransportPDU, wholeMessage());
}

TEST_F(MeshReassemblyTest, CompletedMessageIsAcknowledgedAgainButNotDelivered)
{
    for (std::uint8_t segO : { 0, 1, 2 })
        (void)feed(segO);
    ASSERT_EQ(acks.size(), 1u);
    // A sender that missed the final acknowledgement repeats its segments. The full mask goes out
    // again, without a second message.
    EXPECT_TRUE(reassembler->acknowledgeCompleted(reassemblySegment(1), 0x0005, 0x0001));
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[1].blockAck, 7u);
    LowerTransportSegment other = reassemblySegment(1);
    other.seqZero = 0x0124;
    // A finished message is recognised by SeqZero and source together. Changing either one gives
    // false.
    EXPECT_FALSE(reassembler->acknowledgeCompleted(other, 0x0005, 0x0001));
    EXPECT_FALSE(reassembler->acknowledgeCompleted(reassemblySegment(1), 0x0006, 0x0001));
}

TEST(MeshReassemblySeqAuthTest, SeqAuthTakesTheFirstSegmentsSequence)
{
    // SeqZero is the low 13 bits of the first segment's SEQ. SEQ 0x2347 ends in 0x0347, two past
    // 0x0345, so SeqAuth is 0x2345. SEQ 0x2001 has low bits 0x0001, below 0x1FFF, so the start
    // lies before the 13-bit boundary, at 0x1FFF. SEQ 5 would need to go back six, below zero, and
    // gives 0.
    struct Row {
        std::uint32_t seq;
        std::uint16_t seqZero;
        std::uint32_t seqAuth;
    } rows[] = {
        { 0x002345, 0x0345, 0x002345 },
        { 0x002347, 0x0345, 0x002345 },
        { 0x002001, 0x1FFF, 0x001FFF },
        { 0x000005, 0x1FFF, 0x000000 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MeshReassembler::seqAuthOf(row.seq, row.seqZero), row.seqAuth) << std::hex << row.seq;
}

} // namespace

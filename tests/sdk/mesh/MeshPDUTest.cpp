// Network, lower transport and access PDUs against the Mesh Profile's
// sample messages, and the builders, command messages, status parser and
// proxy framing from their layouts.

#include <gtest/gtest.h>

#include <set>

#include "sdk/mesh/sig/AccessMessageParser.h"
#include "sdk/mesh/sig/JVSIGMeshCommondModel.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshMessagePDU.h"
#include "sdk/mesh/sig/MeshProxyPDU.h"
#include "sdk/mesh/sig/NetworkLayer.h"
#include "sdk/mesh/sig/UpperTransportLayer.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;
using meshtest::kSampleAppKey;
using meshtest::kSampleDevKey;
using meshtest::kSampleIV;
using meshtest::kSampleNetKey;

namespace {

const char* const kMessage1 = "68eca487516765b5e5bfdacbaf6cb7fb6bff871f035444ce83a670df";
const char* const kMessage6Seg0 = "68cab5c5348a230afba8c63d4e686364979deaf4fd40961145939cda0e";
const char* const kMessage6Seg1 = "681615b5dd4a846cae0c032bf0746f44f1b8cc8ce5edc57e55beed49c0";

// A counter whose next SEQ is `next`, in memory.
std::shared_ptr<SequenceNumber> pduCounterAt(std::uint32_t next)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    store->record = SequenceNumber::encodeRecord(next, {});
    auto counter = std::make_shared<SequenceNumber>(store);
    EXPECT_TRUE(counter->open().has_value());
    return counter;
}

MeshState pduSampleState(const char* src)
{
    MeshState state;
    state.netKey = kSampleNetKey;
    state.ivIndex = kSampleIV;
    state.sourceAddress = hx(src);
    state.appKeys = { { "JVAppKey", kSampleAppKey } };
    return state;
}

TEST(MeshPDUTest, NetworkPDUsOfTheSampleMessagesDecodeAndEncode)
{
    struct Row {
        const char* what;
        const char* pdu;
        NetworkPDUFields fields;
    } rows[] = {
        { "message #1, control, TTL 0", kMessage1,
            { true, 0, 0x000001, hx("1201"), hx("fffd"), hx("034b50057e400000010000"), false } },
        { "message #6, segment 0", kMessage6Seg0,
            { false, 4, 0x3129ab, hx("0003"), hx("1201"), hx("8026ac01ee9dddfd2169326d23f3afdf"), false } },
        { "message #6, segment 1", kMessage6Seg1,
            { false, 4, 0x3129ac, hx("0003"), hx("1201"), hx("8026ac21cfdc18c52fdef772e0e17308"), false } },
    };
    for (const Row& row : rows) {
        auto decoded = NetworkLayer::decode(kSampleNetKey, kSampleIV, hx(row.pdu), false);
        ASSERT_TRUE(decoded.has_value()) << row.what;
        EXPECT_EQ(*decoded, row.fields) << row.what;
        auto encoded = NetworkLayer::encode(kSampleNetKey, kSampleIV, row.fields);
        ASSERT_TRUE(encoded.has_value()) << row.what;
        EXPECT_EQ(hexEncode(*encoded), row.pdu) << row.what;
    }
}

TEST(MeshPDUTest, NetworkPDUsThatAreNotOursGiveNothing)
{
    Bytes good = hx(kMessage1);
    Bytes flippedMIC = good;
    flippedMIC.back() ^= 0x01;
    Bytes flippedNID = good;
    flippedNID[0] ^= 0x01;
    Bytes shortControl(good.begin(), good.begin() + 17);
    Bytes access = hx(kMessage6Seg0);
    struct Row {
        const char* what;
        Bytes netKey;
        Bytes iv;
        Bytes pdu;
        bool proxy;
    } rows[] = {
        { "another network key", hx("f7a2a44f8e8a8029064f173ddc1e2b00"), kSampleIV, good, false },
        { "flipped NetMIC bit", kSampleNetKey, kSampleIV, flippedMIC, false },
        { "another NID", kSampleNetKey, kSampleIV, flippedNID, false },
        { "another IV index (IVI differs)", kSampleNetKey, hx("12345679"), good, false },
        { "another IV index (IVI same)", kSampleNetKey, hx("12345676"), good, false },
        { "control PDU too short for an 8-byte NetMIC", kSampleNetKey, kSampleIV, shortControl, false },
        { "13 bytes", kSampleNetKey, kSampleIV, Bytes(access.begin(), access.begin() + 13), false },
        { "empty", kSampleNetKey, kSampleIV, Bytes {}, false },
        { "read with the proxy nonce", kSampleNetKey, kSampleIV, good, true },
    };
    for (const Row& row : rows)
        EXPECT_FALSE(NetworkLayer::decode(row.netKey, row.iv, row.pdu, row.proxy).has_value()) << row.what;
}

TEST(MeshPDUTest, AccessBuilderReproducesSampleMessageSix)
{
    auto counter = pduCounterAt(0x3129ab);
    auto out = AccessMessagePDU::assemble(hx("00"), hx("56341263964771734fbd76e3b40519d1d94a48"), kSampleDevKey,
        false, pduSampleState("0003"), hx("1201"), *counter);
    ASSERT_TRUE(out.has_value()) << out.error().description();
    ASSERT_EQ(out->networkPDUs.size(), 2u);
    EXPECT_EQ(hexEncode(out->networkPDUs[0]), kMessage6Seg0);
    EXPECT_EQ(hexEncode(out->networkPDUs[1]), kMessage6Seg1);
    EXPECT_EQ(out->seqs, (std::vector<std::uint32_t> { 0x3129ab, 0x3129ac }));
    EXPECT_TRUE(out->segmented);
    EXPECT_EQ(out->seqZero, 0x09ab);
    EXPECT_EQ(counter->nextValue(), 0x3129adu) << "two segments, two SEQ values";

    // The same segments again take fresh SEQs but keep SeqZero.
    auto again = out->encodeAgain({ 1 }, *counter);
    ASSERT_TRUE(again.has_value());
    auto resent = NetworkLayer::decode(kSampleNetKey, kSampleIV, again->at(0), false);
    ASSERT_TRUE(resent.has_value());
    EXPECT_EQ(resent->seq, 0x3129adu);
    EXPECT_EQ(hexEncode(resent->transportPDU), "8026ac21cfdc18c52fdef772e0e17308");
}

TEST(MeshPDUTest, AccessBuilderChoosesSegmentationKeyAndNonce)
{
    MeshState state = pduSampleState("0001");
    struct Row {
        const char* what;
        Bytes opcode;
        std::size_t parameters;
        std::size_t pdus;
    } rows[] = {
        { "1-byte opcode, 10 parameters: 15 bytes with the TransMIC", hx("00"), 10, 1 },
        { "1-byte opcode, 11 parameters: segmented", hx("00"), 11, 2 },
        { "2-byte opcode, 9 parameters", hx("8202"), 9, 1 },
        { "2-byte opcode, 10 parameters", hx("8202"), 10, 2 },
        { "3-byte opcode, 8 parameters", hx("c9d007"), 8, 1 },
        { "3-byte opcode, 9 parameters", hx("c9d007"), 9, 2 },
        { "20 parameters: 12 + 12", hx("00"), 19, 2 },
        { "largest: 32 segments", hx("00"), 379, 32 },
    };
    for (const Row& row : rows) {
        auto counter = pduCounterAt(10);
        auto out = AccessMessagePDU::assemble(row.opcode, Bytes(row.parameters, 0x5A), kSampleAppKey, true, state,
            hx("0005"), *counter);
        ASSERT_TRUE(out.has_value()) << row.what;
        EXPECT_EQ(out->networkPDUs.size(), row.pdus) << row.what;
        EXPECT_EQ(counter->nextValue(), 10 + row.pdus) << row.what;
    }

    // Generic OnOff Set with the application key: AKF 1 and AID 0x26, the
    // application nonce, 4-byte TransMIC and NetMIC.
    auto counter = pduCounterAt(0x000100);
    auto onOff = AccessMessagePDU::assemble(hx("8202"), hx("0100"), kSampleAppKey, true, state, hx("0005"), *counter);
    ASSERT_TRUE(onOff.has_value());
    ASSERT_EQ(onOff->networkPDUs.size(), 1u);
    EXPECT_EQ(onOff->networkPDUs[0].size(), 9u + 1 + 4 + 4 + 4);
    auto network = NetworkLayer::decode(kSampleNetKey, kSampleIV, onOff->networkPDUs[0], false);
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(network->transportPDU[0], 0x40 | 0x26);
    UpperTransportIncoming in { Bytes(network->transportPDU.begin() + 1, network->transportPDU.end()), true, 0x26, 0,
        false, 0x000100, hx("0001"), hx("0005"), kSampleIV };
    auto access = UpperTransportLayer::decrypt(in, state);
    ASSERT_TRUE(access.has_value());
    EXPECT_EQ(*access, hx("82020100"));
    EXPECT_EQ(counter->nextValue(), 0x000101u);
}

TEST(MeshPDUTest, RefusedMessagesSpendNoSequenceNumber)
{
    MeshState state = pduSampleState("0001");
    struct Row {
        const char* what;
        Bytes key;
        bool appKey;
        Bytes dst;
        std::size_t parameters;
        long code;
    } rows[] = {
        { "application key to the unassigned address", kSampleAppKey, true, hx("0000"), 1,
            MeshErrors::UnassignedDestination },
        { "virtual destination", kSampleAppKey, true, hx("8123"), 1, MeshErrors::VirtualDestination },
        { "device key to a group", kSampleDevKey, false, hx("c000"), 1, MeshErrors::InvalidArgument },
        { "more than 32 segments", kSampleAppKey, true, hx("0005"), 380, MeshErrors::MessageTooLong },
        { "no key", Bytes {}, true, hx("0005"), 1, MeshErrors::NoKey },
    };
    for (const Row& row : rows) {
        auto counter = pduCounterAt(77);
        auto out = AccessMessagePDU::assemble(hx("8202"), Bytes(row.parameters, 1), row.key, row.appKey, state,
            row.dst, *counter);
        ASSERT_FALSE(out.has_value()) << row.what;
        EXPECT_EQ(out.error().code(), row.code) << row.what;
        EXPECT_EQ(counter->nextValue(), 77u) << row.what;
    }
}

TEST(MeshPDUTest, LowerTransportSegmentsAndParses)
{
    struct Row {
        const char* what;
        bool ctl;
        std::size_t length;
        std::vector<std::size_t> pieceSizes;
    } rows[] = {
        { "15-byte access PDU: unsegmented", false, 15, { 16 } },
        { "16 bytes: 12 + 4", false, 16, { 16, 8 } },
        { "24 bytes: two full segments", false, 24, { 16, 16 } },
        { "11 control bytes: unsegmented", true, 11, { 12 } },
        { "12 control bytes: 8 + 4", true, 12, { 12, 8 } },
    };
    for (const Row& row : rows) {
        LowerTransportPDUParams params;
        params.upperTransportData = Bytes(row.length, 0x33);
        params.ctl = row.ctl;
        params.appKeyFlag = true;
        params.aid = 0x26;
        params.opcode = 0x0A;
        params.seqAuthSeq = 0x002345;
        auto pdus = LowerTransportLayer::createPDU(params);
        ASSERT_TRUE(pdus.has_value()) << row.what;
        std::vector<std::size_t> sizes;
        for (const Bytes& pdu : *pdus)
            sizes.push_back(pdu.size());
        EXPECT_EQ(sizes, row.pieceSizes) << row.what;
        for (std::size_t i = 0; i < pdus->size(); ++i) {
            auto parsed = LowerTransportLayer::parse(row.ctl, (*pdus)[i]);
            ASSERT_TRUE(parsed.has_value()) << row.what;
            EXPECT_EQ(parsed->segmented, pdus->size() > 1) << row.what;
            if (parsed->segmented) {
                EXPECT_EQ(parsed->seqZero, 0x0345) << row.what;
                EXPECT_EQ(parsed->segO, i) << row.what;
                EXPECT_EQ(parsed->segN, pdus->size() - 1) << row.what;
            }
            EXPECT_EQ(row.ctl ? parsed->opcode : parsed->aid, row.ctl ? 0x0A : 0x26) << row.what;
        }
    }

    LowerTransportPDUParams params;
    params.upperTransportData = Bytes(16, 1);
    params.seqAuthSeq = 0x002345;
    auto pdus = LowerTransportLayer::createPDU(params);
    ASSERT_TRUE(pdus.has_value());
    EXPECT_EQ(meshSubFrom((*pdus)[0], 0, 4), hx("800d1401"));
    EXPECT_EQ(meshSubFrom((*pdus)[1], 0, 4), hx("800d1421"));

    params.upperTransportData = Bytes(32 * 12 + 1, 1);
    auto tooLong = LowerTransportLayer::createPDU(params);
    ASSERT_FALSE(tooLong.has_value());
    EXPECT_EQ(tooLong.error().code(), MeshErrors::MessageTooLong);

    EXPECT_EQ(LowerTransportLayer::acknowledgement(0x1FFF, 5), hx("7ffc00000005"));
    auto ack = LowerTransportLayer::parseAcknowledgement(hx("7ffc00000005"));
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->seqZero, 0x1FFF);
    EXPECT_EQ(ack->blockAck, 5u);

    EXPECT_FALSE(LowerTransportLayer::parse(false, hx("8026ac")).has_value()) << "short segment header";
    EXPECT_FALSE(LowerTransportLayer::parse(false, hx("8026ac01")).has_value()) << "segment without bytes";
    EXPECT_FALSE(LowerTransportLayer::parse(false, hx("8026ac2011")).has_value()) << "SegO above SegN";
    EXPECT_FALSE(LowerTransportLayer::parse(false, Bytes {}).has_value());
    EXPECT_FALSE(LowerTransportLayer::parseAcknowledgement(hx("7ffc000000")).has_value());
}

TEST(MeshPDUTest, ProxyFilterMessagesUseTheProxyNonceAndUnassignedAddress)
{
    MeshState state = pduSampleState("0001");
    auto counter = pduCounterAt(5);
    auto setType = SetFilterTypeMessage::setFilterType(state, *counter);
    ASSERT_TRUE(setType.has_value());
    ASSERT_EQ(setType->networkPDUs.size(), 1u);
    EXPECT_TRUE(setType->proxyConfiguration);
    auto fields = NetworkLayer::decode(kSampleNetKey, kSampleIV, setType->networkPDUs[0], true);
    ASSERT_TRUE(fields.has_value());
    EXPECT_TRUE(fields->ctl);
    EXPECT_EQ(fields->ttl, 0);
    EXPECT_EQ(fields->dst, hx("0000"));
    EXPECT_EQ(fields->transportPDU, hx("0000"));
    EXPECT_EQ(setType->networkPDUs[0].size(), 9u + 2 + 8) << "8-byte NetMIC";
    EXPECT_FALSE(NetworkLayer::decode(kSampleNetKey, kSampleIV, setType->networkPDUs[0], false).has_value())
        << "not a network nonce";

    auto add = SetFilterTypeMessage::addAddresses(state, *counter, hx("ffff"));
    ASSERT_TRUE(add.has_value());
    auto addFields = NetworkLayer::decode(kSampleNetKey, kSampleIV, add->networkPDUs[0], true);
    ASSERT_TRUE(addFields.has_value());
    EXPECT_EQ(addFields->transportPDU, hx("01ffff"));
    EXPECT_EQ(counter->nextValue(), 7u);

    EXPECT_FALSE(SetFilterTypeMessage::addAddresses(state, *counter, hx("ff")).has_value());
    auto status = SetFilterTypeMessage::parseFilterStatus(hx("03000002"));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->type, SetFilterTypeMessage::WhiteList);
    EXPECT_EQ(status->listSize, 2);
    EXPECT_FALSE(SetFilterTypeMessage::parseFilterStatus(hx("030000")).has_value());
    EXPECT_FALSE(SetFilterTypeMessage::parseFilterStatus(hx("03050002")).has_value());
}

TEST(MeshPDUTest, CommandMessagesLayOutTheirParameters)
{
    struct Row {
        const char* what;
        Result<JVSIGMeshCommondModel> message;
        const char* opcode;
        const char* payload;
        bool tid;
    } rows[] = {
        { "on/off set", JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false), "8202", "01", true },
        { "on/off set unacknowledged", JVSIGMeshCommondModel::genericOnOffSet(hx("00"), true), "8203", "00", true },
        { "lightness unacknowledged", JVSIGMeshCommondModel::lightLightnessSet(hx("1234"), true), "824d", "3412", true },
        { "CTL temperature", JVSIGMeshCommondModel::lightCTLTemperatureSet(hx("0320"), hx("0000"), false), "8264",
            "20030000", true },
        { "HSL", JVSIGMeshCommondModel::lightHSLSet(hx("0001"), hx("0002"), hx("0003"), false), "8276",
            "010002000300", true },
        { "bind SIG model", JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("1000")), "803d",
            "050000000010", false },
        { "bind vendor model", JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("07d00004")), "803d",
            "05000000d0070400", false },
        { "subscription delete", JVSIGMeshCommondModel::modelSubscription(hx("0005"), hx("c001"), hx("1000"), false),
            "801c", "050001c00010", false },
        { "subscription add", JVSIGMeshCommondModel::modelSubscription(hx("0005"), hx("c001"), hx("1000"), true),
            "801b", "050001c00010", false },
        { "network transmit 5 x 2 steps", JVSIGMeshCommondModel::networkTransmitSet(5, 2), "8024", "15", false },
        { "network transmit 2 x 10 steps", JVSIGMeshCommondModel::networkTransmitSet(2, 10), "8024", "52", false },
        { "app key add 0x001/0x000", JVSIGMeshCommondModel::appKeyAdd(kSampleAppKey, hx("0001"), hx("0000")), "00",
            "001000" "63964771734fbd76e3b40519d1d94a48", false },
        { "app key add 0x123/0x456", JVSIGMeshCommondModel::appKeyAdd(kSampleAppKey, hx("0123"), hx("0456")), "00",
            "563412" "63964771734fbd76e3b40519d1d94a48", false },
        { "publication set", JVSIGMeshCommondModel::modelPublicationSet(hx("0005"), hx("c000"), hx("0000"), false,
                                 hx("ff"), hx("00"), hx("05"), hx("04"), hx("1000")),
            "03", "0500" "00c0" "0000" "ff" "00" "25" "0010", false },
        { "publication set, credential flag", JVSIGMeshCommondModel::modelPublicationSet(hx("0005"), hx("c000"),
                                                  hx("0001"), true, hx("05"), hx("41"), hx("01"), hx("1f"), hx("07d00004")),
            "03", "0500" "00c0" "0110" "05" "41" "f9" "d0070400", false },
        { "node identity", JVSIGMeshCommondModel::nodeIdentitySet(hx("0000"), hx("01")), "8047", "000001", false },
        { "vendor data", JVSIGMeshCommondModel::vendorData(hx("0102"), false), "c9d007", "0102", false },
        { "vendor data unacknowledged", JVSIGMeshCommondModel::vendorData(hx("0102"), true), "cad007", "0102", false },
        { "vendor query", JVSIGMeshCommondModel::vendorQuery(hx("010114")), "ccd007", "010114", false },
        { "composition data get", JVSIGMeshCommondModel::compositionDataGet(), "8008", "ff", false },
        { "node reset", JVSIGMeshCommondModel::nodeReset(), "8049", "", false },
        { "on/off get", JVSIGMeshCommondModel::genericOnOffGet(), "8201", "", false },
        { "lightness get", JVSIGMeshCommondModel::lightLightnessGet(), "824b", "", false },
        { "CTL temperature get", JVSIGMeshCommondModel::lightCTLTemperatureGet(), "8261", "", false },
        { "HSL get", JVSIGMeshCommondModel::lightHSLGet(), "826d", "", false },
    };
    const std::set<std::string> configuration { "00", "03", "8008", "801b", "801c", "8024", "803d", "8047", "8049" };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.message.has_value()) << row.what;
        EXPECT_EQ(row.message->isConfigMessage(), configuration.contains(row.opcode)) << row.what;
        EXPECT_EQ(hexEncode(row.message->opcodeBytes()), row.opcode) << row.what;
        EXPECT_EQ(hexEncode(row.message->payload()), row.payload) << row.what;
        EXPECT_EQ(row.message->useTID(), row.tid) << row.what;
    }

    struct Bad {
        const char* what;
        Result<JVSIGMeshCommondModel> message;
    } bad[] = {
        { "3-byte model", JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("100000")) },
        { "1-byte address", JVSIGMeshCommondModel::modelSubscription(hx("05"), hx("c001"), hx("1000"), true) },
        { "transmit count 8", JVSIGMeshCommondModel::networkTransmitSet(8, 1) },
        { "interval steps 32", JVSIGMeshCommondModel::networkTransmitSet(1, 32) },
        { "short app key", JVSIGMeshCommondModel::appKeyAdd(Bytes(15, 0), hx("0000"), hx("0000")) },
        { "on/off 2", JVSIGMeshCommondModel::genericOnOffSet(hx("02"), false) },
    };
    for (const Bad& row : bad)
        EXPECT_FALSE(row.message.has_value()) << row.what;
}

TEST(MeshPDUTest, CommanderAppendsTheSequenceNumberAsTID)
{
    MeshState state = pduSampleState("0001");
    auto counter = pduCounterAt(0x0102FE);
    auto onOff = JVSIGMeshCommondModel::genericOnOffSet(hx("01"), false);
    ASSERT_TRUE(onOff.has_value());
    std::vector<Bytes> accessPDUs;
    for (int i = 0; i < 2; ++i) {
        std::uint32_t seq = counter->nextValue();
        auto out = JVSIGMeshCommander::assemble(state, hx("0005"), *onOff, *counter);
        ASSERT_TRUE(out.has_value());
        auto network = NetworkLayer::decode(kSampleNetKey, kSampleIV, out->networkPDUs[0], false);
        ASSERT_TRUE(network.has_value());
        UpperTransportIncoming in { Bytes(network->transportPDU.begin() + 1, network->transportPDU.end()), true,
            0x26, 0, false, seq, hx("0001"), hx("0005"), kSampleIV };
        auto access = UpperTransportLayer::decrypt(in, state);
        ASSERT_TRUE(access.has_value());
        EXPECT_EQ(access->back(), std::uint8_t(seq)) << "TID is the SEQ's low byte";
        accessPDUs.push_back(*access);
    }
    EXPECT_NE(accessPDUs[0], accessPDUs[1]) << "consecutive TIDs differ";

    auto bind = JVSIGMeshCommondModel::modelAppBind(hx("0005"), hx("0000"), hx("1000"));
    ASSERT_TRUE(bind.has_value());
    auto noKey = JVSIGMeshCommander::assemble(state, Bytes {}, hx("0005"), *bind, *counter);
    ASSERT_FALSE(noKey.has_value());
    EXPECT_EQ(noKey.error().code(), MeshErrors::NoKey);
}

TEST(MeshPDUTest, UpperTransportDropsWhatItCannotVerify)
{
    // Sample message #6 decrypted by its receiver, with the device key
    // looked up for its source.
    MeshState state = pduSampleState("1201");
    state.provisionedNodes = { { hx("0003"), kSampleDevKey } };
    Bytes upper = hx("ee9dddfd2169326d23f3afdfcfdc18c52fdef772e0e17308");
    UpperTransportIncoming in { upper, false, 0, 0, true, 0x3129ab, hx("0003"), hx("1201"), kSampleIV };
    auto access = UpperTransportLayer::decrypt(in, state);
    ASSERT_TRUE(access.has_value());
    EXPECT_EQ(hexEncode(*access), "0056341263964771734fbd76e3b40519d1d94a48");

    Bytes flipped = upper;
    flipped.back() ^= 0x01;
    struct Row {
        const char* what;
        UpperTransportIncoming in;
        bool knowsSource;
        long reason;
    } rows[] = {
        { "flipped TransMIC bit", { flipped, false, 0, 0, true, 0x3129ab, hx("0003"), hx("1201"), kSampleIV }, true,
            UpperTransportLayer::TransMICFailed },
        { "another SEQ in the nonce", { upper, false, 0, 0, true, 0x3129ac, hx("0003"), hx("1201"), kSampleIV }, true,
            UpperTransportLayer::TransMICFailed },
        { "SZMIC 1 takes 8 bytes as TransMIC", { upper, false, 0, 1, true, 0x3129ab, hx("0003"), hx("1201"), kSampleIV },
            true, UpperTransportLayer::TransMICFailed },
        { "AID of another key", { upper, true, 0x11, 0, true, 0x3129ab, hx("0003"), hx("1201"), kSampleIV }, true,
            UpperTransportLayer::AIDMismatch },
        { "no device key for the source", { upper, false, 0, 0, true, 0x3129ab, hx("0003"), hx("1201"), kSampleIV },
            false, UpperTransportLayer::NoKey },
        { "shorter than its TransMIC", { hx("01020304"), false, 0, 0, false, 1, hx("0003"), hx("1201"), kSampleIV }, true,
            UpperTransportLayer::TooShort },
    };
    for (const Row& row : rows) {
        MeshState lookup = state;
        if (!row.knowsSource)
            lookup.provisionedNodes.clear();
        auto result = UpperTransportLayer::decrypt(row.in, lookup);
        ASSERT_FALSE(result.has_value()) << row.what;
        EXPECT_EQ(result.error().code(), row.reason) << row.what;
    }
}

TEST(MeshPDUTest, ProxyPDUsAreCutAndJoined)
{
    Bytes pdu(45);
    for (std::size_t i = 0; i < pdu.size(); ++i)
        pdu[i] = std::uint8_t(i);
    auto writes = MeshProxyPDU::segment(MeshProxyPDU::NetworkPDU, pdu, 20);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].size(), 20u);
    EXPECT_EQ(writes[0][0], 0x40);
    EXPECT_EQ(writes[1][0], 0x80);
    EXPECT_EQ(writes[2][0], 0xC0);
    EXPECT_EQ(writes[2].size(), 8u);
    auto one = MeshProxyPDU::segment(MeshProxyPDU::NetworkPDU, pdu, 46);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size(), 46u);
    EXPECT_EQ(one[0][0], 0x00);

    struct Row {
        const char* what;
        std::vector<const char*> values;
        std::optional<std::pair<MeshProxyPDU::Type, const char*>> message;
    } rows[] = {
        { "complete", { "00aabb" }, std::pair { MeshProxyPDU::NetworkPDU, "aabb" } },
        { "first, continuation, last", { "40aabb", "80cc", "c0dd" }, std::pair { MeshProxyPDU::NetworkPDU, "aabbccdd" } },
        { "first then last", { "43aa", "c3bb" }, std::pair { MeshProxyPDU::Provisioning, "aabb" } },
        { "continuation without first", { "80cc", "c0dd" }, std::nullopt },
        { "a new first drops the unfinished one", { "40aa", "40bb", "c0cc" }, std::pair { MeshProxyPDU::NetworkPDU, "bbcc" } },
        { "type changes half-way", { "40aa", "c2bb" }, std::nullopt },
        { "unknown type", { "05aa" }, std::nullopt },
        { "empty value", { "" }, std::nullopt },
    };
    for (const Row& row : rows) {
        MeshProxyReassembler in;
        std::optional<MeshProxyReassembler::Message> last;
        for (const char* value : row.values)
            last = in.append(hx(value));
        ASSERT_EQ(last.has_value(), row.message.has_value()) << row.what;
        if (last) {
            EXPECT_EQ(last->type, row.message->first) << row.what;
            EXPECT_EQ(hexEncode(last->data), row.message->second) << row.what;
        }
    }

    MeshProxyReassembler flood;
    flood.append(hx("40aa"));
    bool any = false;
    for (int i = 0; i < 20; ++i)
        any = flood.append(Bytes(20, 0x80)).has_value() || any;
    EXPECT_FALSE(flood.append(hx("c0aa")).has_value()) << "an overlong message is dropped";
    EXPECT_FALSE(any);
}

TEST(MeshPDUTest, StatusMessagesParseTheirLayouts)
{
    const Bytes src = hx("0005");
    auto composition = AccessMessageParser::parseData(
        hx("00" "d007" "0100" "0200" "0a00" "0300" "0000" "0201" "0010" "0013" "d0070400" "0000" "0000" "0000" "0100" "0010"),
        hx("02"), src);
    auto c = std::dynamic_pointer_cast<CompositionStatusMessage>(composition);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isConfigMessage());
    EXPECT_EQ(c->companyIdentifier, hx("07d0"));
    EXPECT_EQ(c->productIdentifier, hx("0001"));
    EXPECT_EQ(c->replayProtectionCount, hx("000a"));
    ASSERT_EQ(c->elements.size(), 2u) << "the element without models is skipped";
    EXPECT_EQ(c->elements[0].allSigAndVendorModels(), (std::vector<Bytes> { hx("1000"), hx("1300"), hx("07d00004") }));
    EXPECT_EQ(c->elements[1].allSigAndVendorModels(), (std::vector<Bytes> { hx("1000") }));
    EXPECT_EQ(c->sourceAddress(), src);
    EXPECT_FALSE(AccessMessageParser::parseData(Bytes(10, 0), hx("02"), src)) << "10 bytes are too short";
    auto truncated = std::dynamic_pointer_cast<CompositionStatusMessage>(
        AccessMessageParser::parseData(hx("00d0070100020000000000" "00000205" "1000"), hx("02"), src));
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(truncated->elements.empty()) << "an element longer than the data ends the list";

    auto appKey = std::dynamic_pointer_cast<AppKeyStatusMessage>(AccessMessageParser::parseData(hx("00012000"), hx("8003"), src));
    ASSERT_TRUE(appKey);
    EXPECT_EQ(appKey->statusCode, 0u);
    EXPECT_EQ(appKey->netKeyIndex, hx("0001"));
    EXPECT_EQ(appKey->appKeyIndex, hx("0002"));
    EXPECT_FALSE(AccessMessageParser::parseData(hx("0001"), hx("8003"), src)) << "short AppKey Status";

    struct StatusRow {
        std::uint8_t byte;
        std::uint64_t code;
    } codes[] = { { 0x00, 0 }, { 0x05, 5 }, { 0x11, 0x11 }, { 0x12, 0x12 }, { 0xff, 0xff } };
    for (const StatusRow& row : codes) {
        Bytes p { row.byte, 0x05, 0x00, 0x00, 0x00, 0x00, 0x10 };
        auto app = std::dynamic_pointer_cast<ModelAppStatusMessage>(AccessMessageParser::parseData(p, hx("803e"), src));
        ASSERT_TRUE(app);
        EXPECT_EQ(app->statusCode, row.code) << int(row.byte);
        EXPECT_EQ(app->modelIdentifier, hx("1000"));
        EXPECT_EQ(app->elementAddress, hx("0005"));
    }
    auto vendorApp = std::dynamic_pointer_cast<ModelAppStatusMessage>(
        AccessMessageParser::parseData(hx("000500000 0d0070400"), hx("803e"), src));
    ASSERT_TRUE(vendorApp);
    EXPECT_EQ(vendorApp->modelIdentifier, hx("07d00004"));

    auto publication = std::dynamic_pointer_cast<ModelPublicationStatusMessage>(
        AccessMessageParser::parseData(hx("00" "0500" "00c0" "0110" "05" "41" "25" "0010"), hx("8019"), src));
    ASSERT_TRUE(publication);
    EXPECT_TRUE(publication->credentialFlag);
    EXPECT_EQ(publication->appKeyIndex, hx("0001"));
    EXPECT_EQ(publication->publishAddress, hx("c000"));
    EXPECT_EQ(publication->publishRetransmitCount, hx("05"));
    EXPECT_EQ(publication->publishRetransmitInterval, hx("04"));
    EXPECT_EQ(publication->modelIdentifier, hx("1000"));

    auto subscription = std::dynamic_pointer_cast<ModelSubscriptionStatusMessage>(
        AccessMessageParser::parseData(hx("00" "0500" "01c0" "d0070400"), hx("801f"), src));
    ASSERT_TRUE(subscription);
    EXPECT_EQ(subscription->subscriptionAddress, hx("c001"));
    EXPECT_EQ(subscription->modelIdentifier, hx("07d00004"));

    EXPECT_TRUE(std::dynamic_pointer_cast<NodeResetStatusMessage>(AccessMessageParser::parseData({}, hx("804a"), src)));
    EXPECT_TRUE(std::dynamic_pointer_cast<NetworkTransmitStatusMessage>(AccessMessageParser::parseData(hx("15"), hx("8025"), src)));
    EXPECT_TRUE(std::dynamic_pointer_cast<NodeIdentifyStatusMessage>(AccessMessageParser::parseData(hx("000001"), hx("8048"), src)));

    for (const char* opcode : { "8204", "cdd0" }) {
        auto other = std::dynamic_pointer_cast<JVControlStatusMessage>(AccessMessageParser::parseData(hx("0701"), hx(opcode), src));
        ASSERT_TRUE(other) << opcode;
        EXPECT_FALSE(other->isConfigMessage());
        EXPECT_EQ(hexEncode(other->opCode), opcode);
        EXPECT_EQ(other->payload, hx("0701"));
    }

    auto split = AccessMessageParser::splitOpcode(hx("c1d00701"));
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->first, hx("c1d0"));
    EXPECT_EQ(split->second, hx("0701"));
    EXPECT_EQ(AccessMessageParser::splitOpcode(hx("02"))->first, hx("02"));
    EXPECT_FALSE(AccessMessageParser::splitOpcode(hx("82")).has_value());
}

} // namespace

namespace {

// Composition Data Status page 0 (opcode 0x02) of one element.
std::shared_ptr<CompositionStatusMessage> compositionOf(const char* pageHex)
{
    auto status = AccessMessageParser::parseData(hx(pageHex), hx("02"), hx("0100"));
    return std::dynamic_pointer_cast<CompositionStatusMessage>(status);
}

} // namespace

TEST(MeshPDUTest, RegistrationFactsComeFromTheComposition)
{
    struct Row {
        const char* what;
        const char* page; // page, CID, PID, VID, CRPL, features, element
        const char* version;
        const char* companyId;
        const char* vendorId;
        bool isFK;
    } rows[] = {
        { "plain node", "00" "d007" "0100" "0100" "0a00" "0300" "0000" "0201" "0000" "0010" "d0070400", "1.0", "07d0", "02",
            false },
        { "factory light with a version", "00" "d007" "0501" "3231" "0a00" "0300" "0000" "0200" "0000" "0013", "2.1",
            "07d0", "01", true },
        { "another maker", "00" "5900" "0002" "3132" "0a00" "0300" "0000" "0100" "0010", "1.2", "0059", "02", false },
    };
    for (const Row& row : rows) {
        auto composition = compositionOf(row.page);
        ASSERT_TRUE(composition) << row.what;
        Value facts = JarvoSmartSIGMeshActivator::registrationFacts(*composition);
        EXPECT_EQ(facts["version"].stringValue(), row.version) << row.what;
        EXPECT_EQ(facts["companyId"].stringValue(), row.companyId) << row.what;
        EXPECT_EQ(facts["vendorId"].stringValue(), row.vendorId) << row.what;
        EXPECT_EQ(facts["isFK"].boolValue(), row.isFK) << row.what;
    }
}

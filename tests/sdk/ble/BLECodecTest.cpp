// The radio codecs against bytes worked out by hand (docs/protocols.md 26)
// and against the standard check values of their checksums.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/codec/JVBLEKlv.h"
#include "sdk/ble/codec/JVBLEOTAService.h"
#include "sdk/ble/codec/JVBLETransmitter.h"

namespace {

// Holds the Bluetooth codecs to fixed bytes, from the checksums up through subpackages, base
// frames, data points, advertisements and device information to upgrade packets. Most tests encode
// a value, compare the bytes or decode them back, and then feed damaged or oversized input that
// has to be refused. The small helpers here make the input. The CRC-8 table is global and filled
// at run time, so the tests that look into it call init_crc8 first.
Bytes codecHex(const char* text)
{
    return hexDecode(text).value();
}

// The nine ASCII digits are the customary input for which CRC check values are published.
Bytes codecDigits()
{
    return bytesFromString("123456789");
}

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on. Since 7 is odd the pattern repeats only
// after 256 bytes, so a piece lost, doubled or put in the wrong place shows when frames are
// compared.
Bytes codecFrameOf(std::size_t size)
{
    Bytes frame(size);
    for (std::size_t i = 0; i < size; ++i)
        frame[i] = std::uint8_t(i * 7 + 3);
    return frame;
}

} // namespace

TEST(BLEChecksums, MatchTheStandardCheckValues)
{
    init_crc8(nullptr);
    // Entry 1 is the polynomial 0x07 itself and entry 2 is that shifted once, 0x0E. From 0x80 on
    // the shift overflows the byte and the polynomial is folded back in.
    const std::pair<int, int> entries[] = { { 0x00, 0x00 }, { 0x01, 0x07 }, { 0x02, 0x0E }, { 0x80, 0x89 }, { 0xFF, 0xF3 } };
    for (auto [i, v] : entries)
        EXPECT_EQ(jv_crc8_table[i], v) << i;
    // The register starts at 0 and nothing is mixed in at the end, which is the plain CRC-8 with
    // check value 0xF4.
    std::uint8_t reg = 0;
    for (std::uint8_t b : codecDigits())
        reg = jv_crc8_table[reg ^ b];
    EXPECT_EQ(reg, 0xF4);
    Bytes digits = codecDigits();
    EXPECT_EQ(OTACalcCRC(digits.data(), 9), 0x4B37);
    // A length of zero or below reads no byte and gives back the start value 0xFFFF.
    EXPECT_EQ(OTACalcCRC(digits.data(), 0), 0xFFFF);
    EXPECT_EQ(OTACalcCRC(digits.data(), -3), 0xFFFF);
    EXPECT_EQ(jvBLECrc32(digits.data(), digits.size()), 0xCBF43926u);
    // This form takes hex text, here the digits 1 to 9 as ASCII codes, and answers in upper-case
    // hex. Text that is not hex gives the same eight zeros as empty text.
    EXPECT_EQ(JVCRC32::crc32("313233343536373839"), "CBF43926");
    EXPECT_EQ(JVCRC32::crc32(""), "00000000");
    EXPECT_EQ(JVCRC32::crc32("zz"), "00000000");
}

TEST(BLEChecksums, SessionKeyMixesSixteenBytesAndExtendsShortInputs)
{
    init_crc8(nullptr);
    Bytes forty(40);
    for (std::size_t i = 0; i < forty.size(); ++i)
        forty[i] = std::uint8_t(i * 13 + 1);
    std::uint8_t a[16] = {}, b[16] = {};
    made_session_key(forty.data(), 16, a);
    made_session_key(forty.data(), 40, b);
    EXPECT_EQ(Bytes(a, a + 16), Bytes(b, b + 16)) << "bytes after the 16th are not read";
    // With sixteen bytes of input each key byte is one table lookup of the input byte at the same
    // place; nothing is carried from byte to byte.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a[i], jv_crc8_table[forty[std::size_t(i)]]) << i;

    std::uint8_t twelve[16] = {};
    made_session_key(forty.data(), 12, twelve);
    // The missing bytes come from sums of neighbouring input bytes, cut to eight bits. Key byte 12
    // takes input bytes 0 and 1, here 1 + 14, so it is table entry 15.
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ(twelve[i], jv_crc8_table[std::uint8_t(forty[std::size_t(i - 12)] + forty[std::size_t(i - 11)])]) << i;

    // Nine bytes extend from input bytes 0..7 only: changing byte 8 changes
    // key byte 8 alone.
    Bytes nine(forty.begin(), forty.begin() + 9);
    std::uint8_t k1[16] = {}, k2[16] = {};
    made_session_key(nine.data(), 9, k1);
    // The CRC-8 table maps different bytes to different entries, so a changed input byte is
    // certain to change its own key byte.
    nine[8] ^= 0x5A;
    made_session_key(nine.data(), 9, k2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(k1[i] != k2[i], i == 8) << i;
}

TEST(BLESubpackages, RoundTripEverySizeThatMattersInTwentyByteWrites)
{
    // Sizes at the borders of the first subpackage (16 bytes of payload
    // with a one-byte length, 15 with two) and of the varints.
    const std::size_t sizes[] = { 1, 15, 16, 17, 34, 35, 127, 128, 500, 2400, JVBLESubpackage::kMaxFrame };
    for (std::size_t size : sizes) {
        Bytes frame = codecFrameOf(size);
        // The sequence 0x1A is wider than the four bits it travels in, so the decoder reports 0xA
        // below.
        JVBLESubpackageEncoder encoder(frame, 0x3, 0x1A);
        JVBLESubpackageDecoder decoder;
        std::size_t count = 0;
        // Starts as a failure, so an encoder that yields no subpackage at all cannot pass the
        // check for Complete.
        JVBLESubpackageDecoder::Code last = JVBLESubpackageDecoder::BadArgument;
        while (auto sub = encoder.next()) {
            // Twenty bytes is the limit of one write, header included.
            ASSERT_LE(sub->size(), 20u) << size;
            last = decoder.decode(*sub);
            ++count;
        }
        EXPECT_EQ(count, encoder.count()) << size;
        EXPECT_EQ(last, JVBLESubpackageDecoder::Complete) << size;
        EXPECT_EQ(decoder.frame(), frame) << size;
        EXPECT_EQ(decoder.type(), 0x3) << size;
        EXPECT_EQ(decoder.sequence(), 0xA) << size;
    }
}

TEST(BLESubpackages, TheFirstSubpackageCarriesLengthAndTypeByte)
{
    JVBLESubpackageEncoder encoder(codecFrameOf(20), 2, 5);
    ASSERT_EQ(encoder.encode(), JVBLESubpackageEncoder::More);
    Bytes first = encoder.subpackage();
    // 00 is the subpackage index, 14 the frame length 20, and 25 holds type 2 in the high four
    // bits and sequence 5 in the low four. These three bytes leave room for 17 bytes of the frame.
    EXPECT_EQ(hexEncode(Bytes(first.begin(), first.begin() + 3)), "001425");
    EXPECT_EQ(first.size(), 20u);
    ASSERT_EQ(encoder.encode(), JVBLESubpackageEncoder::Done);
    EXPECT_EQ(encoder.subpackage()[0], 0x01);
    // The 3 bytes left of 20 follow an index alone; length and type are not sent again.
    EXPECT_EQ(encoder.subpackage().size(), 1u + 3u);
    EXPECT_EQ(encoder.encode(), JVBLESubpackageEncoder::Error) << "nothing after the last";
    // An empty frame and one over the limit are refused at the first encode, not when the encoder
    // is built.
    EXPECT_EQ(JVBLESubpackageEncoder({}, 0, 0).encode(), JVBLESubpackageEncoder::Error);
    EXPECT_EQ(JVBLESubpackageEncoder(codecFrameOf(JVBLESubpackage::kMaxFrame + 1), 0, 0).encode(),
        JVBLESubpackageEncoder::Error);
}

TEST(BLESubpackages, DecoderAnswersEachFaultWithItsCode)
{
    using D = JVBLESubpackageDecoder;
    struct Case {
        const char* name;
        std::vector<const char*> subs;
        D::Code last;
    };
    // Only the code of the last subpackage is compared. In "gap" index 2 follows index 0. In
    // "repeat of the previous" index 1 comes twice and is answered as if nothing had happened. In
    // "a new first restarts" index 0 drops the started frame of 20 bytes and opens one of a single
    // byte, which is complete at once.
    const Case cases[] = {
        { "empty", { "" }, D::BadArgument },
        { "over twenty bytes", { "00020011223344556677889900112233445566778899" }, D::BadArgument },
        { "varint never ends", { "ffffffff" }, D::BadArgument },
        { "no type byte", { "0002" }, D::BadArgument },
        { "length zero", { "000000aa" }, D::LengthTooLarge },
        { "length over the largest frame", { "00a12000aa" }, D::LengthTooLarge },
        { "payload over the length", { "000200aabbcc" }, D::LengthTooLarge },
        { "second without first", { "01aabb" }, D::OutOfOrder },
        { "gap", { "001400aabb", "02aabb" }, D::OutOfOrder },
        { "repeat of the previous", { "001400aabb", "01ccdd", "01eeff" }, D::MoreToCome },
        { "whole in one", { "000300aabbcc" }, D::Complete },
        { "a new first restarts", { "001400aabb", "000100ee" }, D::Complete },
    };
    for (const auto& c : cases) {
        // A fresh decoder for each case, since it keeps the frame begun by earlier subpackages.
        D decoder;
        D::Code code = D::BadArgument;
        for (const char* sub : c.subs) {
            Bytes b = codecHex(sub);
            code = decoder.decode(b.data(), b.size());
        }
        EXPECT_EQ(code, c.last) << c.name;
    }
    // Six bytes are announced and four have come when index 1 is repeated. Were ffff appended, the
    // frame would be full too early and wrong; it is ignored, and index 2 brings the real last two
    // bytes.
    D repeat;
    repeat.decode(codecHex("000600aabb"));
    repeat.decode(codecHex("01ccdd"));
    EXPECT_EQ(repeat.decode(codecHex("01ffff")), D::MoreToCome);
    EXPECT_EQ(hexEncode(repeat.subpackagePayload()), "ccdd") << "a repeat leaves the last payload";
    EXPECT_EQ(repeat.decode(codecHex("02eeff")), D::Complete);
    EXPECT_EQ(hexEncode(repeat.frame()), "aabbccddeeff");
}

TEST(BLEBaseFrame, EncodesTheWorkedExampleAndRefusesDamage)
{
    JVBLEBaseFrameRecord pair { 1, 0x05, bytesFromString("a1b2c3") };
    Bytes frame = JVBLEBaseFrame::encode(pair);
    std::uint16_t crc = OTACalcCRC(frame.data(), int(frame.size() - 2));
    // 0001 is the first field, 05 the second, 0006 the length of the data in two bytes, and then
    // come the six characters as ASCII. The CRC covers these eleven bytes and follows them, high
    // byte first.
    EXPECT_EQ(hexEncode(Bytes(frame.begin(), frame.end() - 2)), "0001050006613162326333");
    EXPECT_EQ(frame[frame.size() - 2], crc >> 8);
    EXPECT_EQ(JVBLEBaseFrame::decode(frame), pair);
    // The flip visits the header, the length, the data and the CRC itself; damage in none of them
    // may go unseen.
    for (std::size_t i = 0; i < frame.size(); ++i) {
        Bytes damaged = frame;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(JVBLEBaseFrame::decode(damaged)) << "byte " << i;
    }
    EXPECT_FALSE(JVBLEBaseFrame::decode(Bytes(frame.begin(), frame.end() - 1)));
    EXPECT_FALSE(JVBLEBaseFrame::decode({}));
    // The data alone fills the largest frame, so header and CRC no longer fit and the encoder
    // answers with an empty frame.
    EXPECT_TRUE(JVBLEBaseFrame::encode({ 0, 6, Bytes(JVBLESubpackage::kMaxFrame) }).empty());
}

TEST(BLEKlv, EncodesEachTypeAndDecodesItBack)
{
    struct Case {
        const char* type;
        Value value;
        const char* hex;
    };
    // Each record is an id byte, a type byte, a two-byte length and the data. A value takes four
    // bytes, so 300 is 0000012c and -1 is ffffffff. A bitmap takes one, two or four: 0x123456
    // would fit in three but is sent in four. Raw is given as hex text and travels as the bytes it
    // spells.
    const Case cases[] = {
        { "bool", true, "0101000101" },
        { "bool", false, "0101000100" },
        { "value", 300, "010200040000012c" },
        { "value", -1, "01020004ffffffff" },
        { "string", "hi", "010300026869" },
        { "enum", "warm", "01040004" "7761726d" },
        { "bitmap", 5, "0105000105" },
        { "bitmap", 0x1234, "010500021234" },
        { "bitmap", 0x123456, "0105000400123456" },
        { "raw", "00ff", "0100000200ff" },
    };
    for (const auto& c : cases) {
        Value dps = Value::dict({ { "1", c.value } });
        auto encoded = JVBLEKlv::encode(dps, { { "1", c.type } });
        ASSERT_TRUE(encoded) << c.type << " " << encoded.error().message();
        EXPECT_EQ(hexEncode(*encoded), c.hex) << c.type;
        // Decoding needs no schema, because the type byte in the record says how to read the data.
        auto decoded = JVBLEKlv::decode(*encoded);
        ASSERT_TRUE(decoded) << c.type;
        EXPECT_EQ((*decoded)["1"], c.value) << c.type;
    }
}

TEST(BLEKlv, RefusesWhatDoesNotFit)
{
    struct Bad {
        const char* name;
        Value dps;
        JVBLEKlv::SchemaTypes types;
    };
    // The id has one byte and 0 is not allowed, so 1 to 255 remain. 5000000000 is more than the
    // four bytes of a value can hold.
    const Bad bad[] = {
        { "id 0", Value::dict({ { "0", true } }), { { "0", "bool" } } },
        { "id 256", Value::dict({ { "256", true } }), { { "256", "bool" } } },
        { "id not a number", Value::dict({ { "a", true } }), { { "a", "bool" } } },
        { "no schema", Value::dict({ { "1", true } }), {} },
        { "text for bool", Value::dict({ { "1", "yes" } }), { { "1", "bool" } } },
        { "value too large", Value::dict({ { "1", 5000000000LL } }), { { "1", "value" } } },
        { "raw not hex", Value::dict({ { "1", "xyz" } }), { { "1", "raw" } } },
        { "negative bitmap", Value::dict({ { "1", -1 } }), { { "1", "bitmap" } } },
    };
    for (const auto& b : bad)
        EXPECT_FALSE(JVBLEKlv::encode(b.dps, b.types)) << b.name;
    // In order: a header cut short, two bytes announced with none there, a bool of 2, a value of
    // three bytes, an unknown type 9, id 0, and a bitmap of three bytes.
    const char* badWire[] = { "01", "01010002", "0101000102", "0102000300", "0109000100", "0001000101", "0105000300aabb" };
    for (const char* wire : badWire)
        EXPECT_FALSE(JVBLEKlv::decode(codecHex(wire))) << wire;
    // No bytes at all is a valid message without data points, not a failure.
    EXPECT_EQ(JVBLEKlv::decode({}).value().count(), 0u);
}

TEST(BLEAdvertisement, ParsesManufacturerDataPerFamily)
{
    struct Case {
        int bleType;
        bool bound;
        bool fiveG;
    };
    // In these rows the 5 GHz flag is set for types 4 and 6 alone, so the round trip has to bring
    // it back along with the type.
    const Case cases[] = { { 2, false, false }, { 2, true, false }, { 3, false, false }, { 4, false, true },
        { 5, true, false }, { 6, false, true } };
    for (const auto& c : cases) {
        JVBLEAdvModel adv { "klvlamp0001", "blelamp1", "dc:23:4d:00:01:02", c.bound, c.bleType, 3, c.fiveG, 0 };
        Bytes data = JVBLEDevInfoInterpreter::manufacturerData(adv);
        ASSERT_FALSE(data.empty());
        auto back = JVBLEDevInfoInterpreter::parseManufacturerData(data);
        ASSERT_TRUE(back) << c.bleType;
        EXPECT_EQ(*back, adv) << c.bleType;
    }
    // The worked example of the protocol notes.
    auto lamp = JVBLEDevInfoInterpreter::parseManufacturerData(
        codecHex("d007020103dc234d000102" "08626c656c616d7031" "0b6b6c766c616d7030303031"));
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->uuid, "klvlamp0001");
    EXPECT_EQ(lamp->productId, "blelamp1");
    EXPECT_TRUE(lamp->isActive);
    EXPECT_EQ(lamp->bleType, 2);
    EXPECT_EQ(lamp->mac, "dc:23:4d:00:01:02");
}

TEST(BLEAdvertisement, RefusesRecordsThatAreNotWhole)
{
    const char* bad[] = {
        "",
        "d107020103dc234d00010201610162",  // another company
        "d007020103dc234d00010201610162ff",  // a byte after the record
        "d007020103dc234d0001020061016200",  // empty product id
        "d007020103dc234d00010201610100",    // uuid cut short
        "d007020103dc234d000102016101",      // no uuid
        "d007020103dc234d00010201200161",    // non-printable product id
        "d007020103dc234d0001022161",        // a text longer than 32
    };
    for (const char* hex : bad) {
        auto bytes = hexDecode(hex);
        EXPECT_FALSE(bytes && JVBLEDevInfoInterpreter::parseManufacturerData(*bytes)) << hex;
    }
    // The platform's manufacturer key has to hold data; text under it is refused.
    EXPECT_FALSE(JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(Value::dict({ { "kCBAdvDataManufacturerData", "text" } }), 0));
}

TEST(BLEDeviceInfo, ReadsTheShortAndTheLongAnswer)
{
    // Eleven bytes: 01 02 is version 1.2, 02 00 is 2.0, 01 says bound, and the last six are the
    // random. An answer of this length has no auth key, so that stays empty.
    auto brief = JVBLEDevInfoInterpreter::getBaseDevInfo("0102020001112233445566", "u1");
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->sv, "1.2");
    EXPECT_EQ(brief->pv, "2.0");
    EXPECT_TRUE(brief->isBound);
    EXPECT_EQ(brief->randomHex, "112233445566");
    EXPECT_EQ(brief->authKey, "");
    // 43 bytes: the eleven of the short form, sixteen of auth key and sixteen more. The different
    // fill of the two halves shows which one is taken as the key.
    std::string longer = "0100020000112233445566" + std::string(32, 'a') + std::string(32, '0');
    auto full = JVBLEDevInfoInterpreter::getBaseDevInfo(longer, "u2");
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->isBound);
    EXPECT_EQ(full->authKey, std::string(32, 'a'));
    // Ten, twelve and 44 bytes lie just beside the accepted lengths. The text with "zz" has the
    // right length but is not hex.
    for (std::string bad : { std::string(), std::string("01020200011122334455"), std::string(24, '0'),
             std::string("zz02020001112233445566"), std::string(88, '0') })
        EXPECT_FALSE(JVBLEDevInfoInterpreter::getBaseDevInfo(bad, "u")) << bad;
}

TEST(BLEUpgradePackets, CutTheImageAndCloseWithItsLengthAndCrc)
{
    JVBLEOTAService ota;
    // An empty image gives no packets and leaves no closing packet to send.
    EXPECT_EQ(ota.startOTA({}), 0u);
    EXPECT_TRUE(ota.getStopOTAData().empty());
    Bytes image = codecFrameOf(33);
    // Sixteen image bytes go into a packet, so 33 bytes make 16 + 16 + 1.
    ASSERT_EQ(ota.startOTA(image), 3u);
    std::vector<Bytes> packets;
    while (auto p = ota.getSubPack())
        packets.push_back(*p);
    ASSERT_EQ(packets.size(), 3u);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const Bytes& p = packets[i];
        ASSERT_EQ(p.size(), 20u);
        // The packet number comes first, counted from 0 with the high byte in front, and the CRC
        // over the 18 bytes before it closes the packet.
        EXPECT_EQ((p[0] << 8) | p[1], int(i));
        std::uint16_t crc = OTACalcCRC(p.data(), 18);
        EXPECT_EQ((p[18] << 8) | p[19], crc) << i;
    }
    EXPECT_EQ(packets[2][2], image[32]);
    EXPECT_EQ(Bytes(packets[2].begin() + 3, packets[2].begin() + 18), Bytes(15, 0xFF)) << "the last is filled with FF";
    Bytes end = ota.getStopOTAData();
    ASSERT_EQ(end.size(), JVBLEOTAService::kEndSize);
    // After aa55ff00, 0003 is the number of packets and 00000021 the image length, 33.
    EXPECT_EQ(hexEncode(Bytes(end.begin(), end.begin() + 10)), "aa55ff00000300000021");
    // The CRC-32 runs over the 33 bytes of the image, without the FF that fills the last packet.
    std::uint32_t crc32 = jvBLECrc32(image.data(), image.size());
    EXPECT_EQ((std::uint32_t(end[10]) << 24) | (end[11] << 16) | (end[12] << 8) | end[13], crc32);
    // A second checksum covers the closing packet's own first fourteen bytes.
    EXPECT_EQ((end[14] << 8) | end[15], OTACalcCRC(end.data(), 14));
    ota.stopOTA();
    EXPECT_FALSE(ota.getSubPack());
    // An image over the limit is refused with 0 packets, the same answer as for an empty one.
    EXPECT_EQ(ota.startOTA(Bytes(JVBLEOTAService::kMaxImage + 1)), 0u);
}

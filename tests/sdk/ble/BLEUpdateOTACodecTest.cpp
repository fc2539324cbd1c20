// The newer upgrade's records against worked vectors made outside the kit
// (zlib's CRC-32, MD5 and the openssl command line), and the checks the app
// makes of a device's answers.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"

namespace {

// 33 bytes, byte i = (7i + 3) mod 256.
Bytes otaImage(std::size_t size = 33)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = std::uint8_t((i * 7 + 3) & 0xFF);
    return image;
}

constexpr const char* kSessionKey = "77ee99dbac352097299e2e9999ac42c6";

} // namespace

TEST(BLEUpdateOTACodecTest, RecordsMatchTheWorkedVectors)
{
    // All numbers are little-endian. 68000000 is 104, twice the 52 bytes that follow the first
    // eight. The body holds the product id, ffffffff where a version would be, the MD5, the length
    // 21000000 (33), the image's CRC-32 and 16 zero bytes.
    Bytes info = JVBLEUpdateOTARecords::fileInfo(otaImage(), "blesec.p");
    EXPECT_EQ(info.size(), 60u) << "an 8-character product id: a body of 52 bytes, L = 104";
    EXPECT_EQ(hexEncode(info),
        "680000001db15035626c657365632e70ffffffff559f842ab304a042cfcd6fad8713c61a210000000235c56b"
        "00000000000000000000000000000000");
    Bytes image = otaImage();
    Bytes first(image.begin(), image.begin() + 16);
    // Number 0300, length 1000 (16) and the CRC-32 of the data come before the data. The same CRC,
    // 9f3d1f19, returns in the device's answers further down, where it stands for these 16 held
    // bytes.
    Bytes packet = JVBLEUpdateOTARecords::packet(3, first);
    EXPECT_EQ(hexEncode(packet), "030010009f3d1f19030a11181f262d343b424950575e656c");
    // Sealing takes no random input, so one packet and key always give these bytes.
    EXPECT_EQ(hexEncode(*JVBLEUpdateOTARecords::seal(packet, kSessionKey)),
        "c6f5cb0f4b05e1be5741cc648808de5b32ae080d015a448badfee3475242b16cf903ced0e5affddaaed6f9fd6abd8b65"
        "d33d749bff96b29244a9111f0f2bb48d");
    EXPECT_EQ(JVBLEUpdateOTARecords::open(*JVBLEUpdateOTARecords::seal(packet, kSessionKey), kSessionKey), packet);
    // The key is hex text for 16 bytes; a two-byte key gives no result.
    EXPECT_FALSE(JVBLEUpdateOTARecords::seal(packet, "00ff"));
    // 0x0102 is written little-endian, and zeros fill the request up to 16 bytes.
    EXPECT_EQ(hexEncode(JVBLEUpdateOTARecords::offsetRequest(0x0102)), "02010000000000000000000000000000");
}

TEST(BLEUpdateOTACodecTest, TheStartAnswerChoosesTheRoadAndTheSealing)
{
    struct Case {
        const char* answer;
        bool allowed;
        int version;
        std::uint16_t packetSize;
        std::uint8_t infoCommand;
        bool sealsPackets;
    };
    // Byte 1 is the version in decimal digits, so 0x10 reads as 10. Bytes 3 and 4 choose the
    // command: 1 gives 0xD1 and 2 gives 0xD2 in byte 3, but only if byte 4 is not 0. A 2 in byte 4
    // also seals the packets. The last two bytes are the packet size, little-endian: 4000 is 64.
    const Case cases[] = {
        { "00", true, 0, 0, 13, false }, // a bare 00: the older road
        { "01", false, 0, 0, 13, false },
        { "000300000000004000", true, 3, 64, 13, false },
        { "000300010100000001", true, 3, 256, 0xD1, false },
        { "000300010200008000", true, 3, 128, 0xD1, true },
        { "000300020100004000", true, 3, 64, 0xD2, false },
        { "000300010000004000", true, 3, 64, 13, false }, // key id 0: plain
        { "000300090900004000", true, 3, 64, 13, false }, // out of range reads as none
        { "001000000000004000", true, 10, 64, 13, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto start = JVBLEUpdateOTARecords::parseStart(*hexDecode(c.answer));
        ASSERT_TRUE(start);
        EXPECT_EQ(start->isAllowUpdate, c.allowed);
        EXPECT_EQ(start->otaVersion, c.version);
        EXPECT_EQ(start->packetSize, c.packetSize);
        EXPECT_EQ(JVBLEUpdateOTARecords::fileInfoCommand(*start), c.infoCommand);
        EXPECT_EQ(JVBLEUpdateOTARecords::sealsPackets(*start), c.sealsPackets);
    }
    EXPECT_FALSE(JVBLEUpdateOTARecords::parseStart({}));
}

TEST(BLEUpdateOTACodecTest, WhatTheDeviceHoldsIsKeptOnlyWhenItChecks)
{
    // The worked answer: the device holds the image's first 16 bytes.
    const std::string good = "0018000000954628ff559f842ab304a042cfcd6fad8713c61a100000009f3d1f19";
    auto flip = [&](std::size_t at) {
        std::string s = good;
        // Whatever the digit was, it changes and remains valid hex, so the answer still decodes.
        s[at] = s[at] == '0' ? '1' : '0';
        return s;
    };
    struct Case {
        const char* name;
        std::string answer;
        std::optional<std::uint32_t> offset;
    };
    // Zero and no value mean different things. Zero is for a sound answer whose held part is of no
    // use, so the image is sent from its start; 0x28, or 40 bytes, exceeds the image's 33. No
    // value is for an answer that fails its own length or CRC. Digit 51 turns the held length 16
    // into 17, which the body's CRC reveals.
    const Case cases[] = {
        { "held part of this image", good, 16u },
        { "nothing held", "0018000000d15632e3559f842ab304a042cfcd6fad8713c61a0000000000000000", 0u },
        { "part of another image", "001800000062fd4130795f3202b17cb6bc3d4b771d8c6c9eaf100000009f3d1f19", 0u },
        { "held part's CRC wrong", "0018000000343fa011559f842ab304a042cfcd6fad8713c61a1000000078563412", 0u },
        { "held more than the image", "00180000005d0e00a9559f842ab304a042cfcd6fad8713c61a280000009f3d1f19", 0u },
        { "answer length wrong", flip(2), std::nullopt },
        { "answer CRC wrong", flip(10), std::nullopt },
        { "held length changed under its CRC", flip(51), std::nullopt },
        { "cut short", good.substr(0, 40), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing succeeds even for the damaged answers in the table; proposedOffset is what
        // checks them. Only an answer too short for its head, such as the two bytes below, fails
        // to parse.
        auto ack = JVBLEUpdateOTARecords::parseFileInfoAck(*hexDecode(c.answer));
        ASSERT_TRUE(ack);
        EXPECT_EQ(ack->state, 0);
        EXPECT_EQ(JVBLEUpdateOTARecords::proposedOffset(*ack, otaImage()), c.offset);
    }
    EXPECT_FALSE(JVBLEUpdateOTARecords::parseFileInfoAck(*hexDecode("0018")));
    // A state byte of 09 is reported as 5.
    EXPECT_EQ(JVBLEUpdateOTARecords::parseFileInfoAck(*hexDecode("09" + good.substr(2)))->state, 5);
}

TEST(BLEUpdateOTACodecTest, AnswersCountOnlyInTheirExactForm)
{
    struct Case {
        const char* answer;
        bool packetTaken;
        bool endSucceeded;
        std::optional<std::uint32_t> offset;
    };
    // The three answers differ in length: a packet answer has three bytes (state, then the number
    // 0300), an end answer two, an offset answer five. Every row goes through all three checks, so
    // an answer of one form must not count as another.
    const Case cases[] = {
        { "000300", true, false, std::nullopt },
        { "010300", false, false, std::nullopt },
        { "0003", false, false, std::nullopt },
        { "0000", false, true, std::nullopt },
        { "00", false, false, std::nullopt }, // a single byte is no verdict
        { "0001", false, false, std::nullopt },
        { "0010000000", false, false, 16u },
        { "0110000000", false, false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Bytes a = *hexDecode(c.answer);
        EXPECT_EQ(JVBLEUpdateOTARecords::packetTaken(a, 3), c.packetTaken);
        EXPECT_EQ(JVBLEUpdateOTARecords::endSucceeded(a, 0), c.endSucceeded);
        EXPECT_EQ(JVBLEUpdateOTARecords::parseOffset(a), c.offset);
    }
}

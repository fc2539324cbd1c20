/*
 * Builds LAN frames and broadcast datagrams in memory and parses them back, with no socket
 * involved. Header fields are read at fixed offsets to pin the wire layout, while the other tests
 * go through the builders and parsers as a pair. The device side is played by the legacy and keyed
 * builders with a header marked as coming from the device, since replies are accepted only with
 * that mark. A frame that cannot be read yields a record with code -1 and not an empty list. No
 * state is shared between tests.
 */
#include <gtest/gtest.h>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreLanModel.h"

namespace {

using Header = JVCoreLanModel::Header;

// buildLegacyFrame takes payload bytes, while buildFrame takes the Value itself, so replies have
// to be turned into JSON text first.
Bytes json(const Value& v) { return bytesFromString(v.toJSON()); }

TEST(JVCoreLanModel, HeaderCarriesIndexTypeVersionAndFlags)
{
    Bytes frame = JVCoreLanModel::buildFrame("gw1", 9, 513, Value::dict({ { "t", 1 } }), "", "3.3", false);
    // The smallest possible frame: a 24-byte header, a 4-byte checksum and a 4-byte tail.
    ASSERT_GE(frame.size(), 24u + 4 + 4);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes { 0, 0, 0x55, 0xAA }));
    // 513 is 00 00 02 01 on the wire. With two different low bytes, a swapped byte order could not
    // go unnoticed as easily as with a small index.
    EXPECT_EQ(JVCoreCrypto::readU32(frame.data() + 4), 513u);
    EXPECT_EQ(JVCoreCrypto::readU32(frame.data() + 8), 9u);
    EXPECT_EQ(frame[16], 33);
    EXPECT_EQ(frame[17], 0);
    // The length counts the payload alone, 7 bytes for {"t":1}, and not the checksum or tail
    // behind it.
    EXPECT_EQ(JVCoreCrypto::readU32(frame.data() + 20), std::string("{\"t\":1}").size());
    EXPECT_EQ(Bytes(frame.end() - 4, frame.end()), (Bytes { 0, 0, 0xAA, 0x55 }));
    // The checksum covers header and payload. The last 8 bytes are left out because they hold the
    // checksum itself and the tail.
    std::uint32_t crc = JVCoreCrypto::crc32(frame.data(), frame.size() - 8);
    EXPECT_EQ(JVCoreCrypto::readU32(frame.data() + frame.size() - 8), crc);
}

TEST(JVCoreLanModel, VersionByteTable)
{
    struct Case {
        const char* text;
        std::uint8_t byte;
    };
    // Major times ten plus minor: "3.3" gives 33, and "2" gives 20 with the minor missing. Text
    // without a number gives 0. "99" would be 990, which does not fit a byte and is held at 255.
    const Case cases[] = { { "3.3", 33 }, { "3.4", 34 }, { "3.5", 35 }, { "2", 20 }, { "", 0 }, { "x", 0 }, { "99", 255 } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCoreLanModel::versionByte(c.text), c.byte) << c.text;
}

TEST(JVCoreLanModel, LegacyRepliesFromTheDeviceParse)
{
    Value body = Value::dict({ { "dps", Value::dict({ { "1", true } }) } });
    for (bool encrypt : { false, true }) {
        Header h { 7, 10, 0, 33, true };
        Bytes frame = JVCoreLanModel::buildLegacyFrame(h, "gw1", json(body), "localkey", encrypt);
        // The value 4 marks a frame from the device and 1 an encrypted one, so an encrypted reply
        // carries 4 + 1 = 5.
        EXPECT_EQ(frame[17], encrypt ? 5 : 4);
        // The local key is passed in both rounds. A plain frame must still parse then, so the
        // frame's own flag decides about decryption and not the presence of a key.
        auto records = JVCoreLanModel::parse(frame, true, "gw1", "3.3", "localkey", {});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].code, 0) << records[0].error;
        EXPECT_EQ(records[0].index, 7);
        EXPECT_EQ(records[0].type, 10);
        EXPECT_EQ(records[0].body, body);
    }
}

TEST(JVCoreLanModel, ErrorRepliesCarryTheirText)
{
    // The third field is the device's return code. When it is not zero the payload is taken as
    // error text, even from an encrypted frame, and the body stays nil.
    Header h { 3, 12, 2, 33, true };
    Bytes frame = JVCoreLanModel::buildLegacyFrame(h, "gw1", bytesFromString("token expired"), "localkey", true);
    auto records = JVCoreLanModel::parse(frame, true, "gw1", "3.3", "localkey", {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, 2);
    EXPECT_EQ(records[0].error, "token expired");
    EXPECT_TRUE(records[0].body.isNil());
}

TEST(JVCoreLanModel, SealedFramesAreBoundToKeyAndGateway)
{
    Header h { 1, 8, 0, 33, true };
    Bytes frame = JVCoreLanModel::buildLegacyFrame(h, "gw1", json(Value::dict({ { "a", 1 } })), "localkey", true);
    struct Case {
        const char* what;
        const char* gwId;
        const char* key;
    };
    // The gateway id takes part in the sealing just as the key does, so the right key with the
    // wrong gateway fails as well. The failure arrives as one record with a message.
    const Case cases[] = { { "other gateway", "gw2", "localkey" }, { "other key", "gw1", "otherkey" }, { "no key", "gw1", "" } };
    for (const auto& c : cases) {
        auto records = JVCoreLanModel::parse(frame, true, c.gwId, "3.3", c.key, {});
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].code, -1) << c.what;
        EXPECT_FALSE(records[0].error.empty()) << c.what;
    }
}

TEST(JVCoreLanModel, KeyedFramesNeedTheFrameKey)
{
    Bytes sessionKey(16, 0x42);
    Header h { 0, 8, 0, 34, true };
    // These bytes are not JSON. The frame still counts as good: data holds the raw payload and
    // body is nil, so a caller must not take a nil body for a failure.
    Bytes payload { 1, 2, 3, 4, 5 };
    Bytes frame = JVCoreLanModel::buildKeyedFrame(h, payload, sessionKey);
    auto ok = JVCoreLanModel::parse(frame, true, "gw1", "3.4", "lk", sessionKey);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].code, 0);
    EXPECT_EQ(ok[0].data, payload);
    EXPECT_TRUE(ok[0].body.isNil());

    EXPECT_EQ(JVCoreLanModel::parse(frame, true, "gw1", "3.4", "lk", Bytes(16, 0x43))[0].code, -1);
    EXPECT_EQ(JVCoreLanModel::parse(frame, true, "gw1", "3.4", "lk", {})[0].code, -1);
    Bytes damaged = frame;
    // Offset 25 lies just behind the 24-byte header, so the changed bit hits the content and not a
    // header field.
    damaged[25] ^= 1;
    EXPECT_EQ(JVCoreLanModel::parse(damaged, true, "gw1", "3.4", "lk", sessionKey)[0].code, -1);
}

TEST(JVCoreLanModel, FramesTheAppSentAreNotReadAsReplies)
{
    Bytes own = JVCoreLanModel::buildFrame("gw1", 9, 1, Value::dict({}), "", "3.3", false);
    // The frame is intact, as the device-side read below proves. It is refused only because it
    // lacks the mark of a device frame, which keeps an echo of our own command from passing as a
    // reply.
    auto records = JVCoreLanModel::parse(own, true, "gw1", "3.3", "", {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, -1);
    // The device side reads them.
    auto device = JVCoreLanModel::parseFrames(own, false, "gw1", "", {});
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0].code, 0);
    EXPECT_EQ(device[0].type, 9);
}

TEST(JVCoreLanModel, ABrokenFrameEndsTheRead)
{
    Header h { 1, 8, 0, 33, true };
    Bytes first = JVCoreLanModel::buildLegacyFrame(h, "gw1", json(Value::dict({ { "n", 1 } })), "", false);
    Bytes second = first;
    // The payload {"n":1} fills offsets 24 to 30, so this breaks its last byte and leaves header
    // and tail whole. Only the checksum can notice.
    second[30] ^= 0xFF;
    Bytes third = first;
    Bytes read = first;
    read.insert(read.end(), second.begin(), second.end());
    read.insert(read.end(), third.begin(), third.end());
    auto records = JVCoreLanModel::parse(read, true, "gw1", "3.3", "", {});
    // Three frames went in, but the third is not read although it is intact. The checksum covers
    // the length field too, so after a mismatch there is no sure place to look for the next frame.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].code, 0);
    EXPECT_EQ(records[1].code, -1);
    EXPECT_EQ(records[1].error, "frame checksum mismatch");
}

TEST(JVCoreLanModel, TwoFramesInOneReadAndJunk)
{
    Header h { 5, 8, 0, 33, true };
    Bytes a = JVCoreLanModel::buildLegacyFrame(h, "gw1", json(Value::dict({ { "n", 1 } })), "", false);
    h.index = 6;
    Bytes b = JVCoreLanModel::buildLegacyFrame(h, "gw1", json(Value::dict({ { "n", 2 } })), "", false);
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    auto records = JVCoreLanModel::parse(both, true, "gw1", "3.3", "", {});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].index, 6);
    EXPECT_EQ(records[1].body["n"].intValue(), 2);

    // Too short for a header, long enough but without the opening marker, and one byte short of
    // complete. Each must give exactly one failed record.
    const Bytes junk[] = { Bytes { 1, 2, 3 }, Bytes(40, 0), Bytes(a.begin(), a.end() - 1) };
    for (const auto& j : junk) {
        auto r = JVCoreLanModel::parse(j, true, "gw1", "3.3", "", {});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].code, -1);
    }
    Bytes huge = a;
    // Offset 20 is the top byte of the length, which now reads 0x7F000007. The range check has to
    // answer before anything relies on that size.
    huge[20] = 0x7F;
    EXPECT_EQ(JVCoreLanModel::parse(huge, true, "gw1", "3.3", "", {})[0].error, "frame length out of range");
}

TEST(JVCoreLanModel, DatagramsRoundTripAndIgnoreOurOwn)
{
    Value broadcast = Value::dict({ { "gwId", "gw1" }, { "ip", "192.168.1.20" }, { "active", 0 } });
    for (bool encrypt : { false, true }) {
        // The last argument marks the datagram as sent by a device. Without it, as in the call
        // further down, the result is the app's own broadcast, and the parser turns that down.
        Bytes datagram = JVCoreLanModel::buildDatagram(19, broadcast, encrypt, true);
        auto records = JVCoreLanModel::parseDatagram(datagram);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].type, 19);
        EXPECT_EQ(records[0].body, broadcast);
        // With false as second argument the data is read as a datagram. Gateway id and local key
        // play no part then, and even the encrypted form opens without a key from the caller.
        EXPECT_EQ(JVCoreLanModel::parse(datagram, false, "ignored", "3.3", "ignored", {})[0].body, broadcast);
        auto own = JVCoreLanModel::parseDatagram(JVCoreLanModel::buildDatagram(19, broadcast, encrypt));
        EXPECT_EQ(own[0].code, -1);
    }
}

} // namespace

// The secure family's frames, keys and device information against vectors
// worked out apart from the kit (Python's hashlib and the openssl tool, as
// docs/protocols.md 43.9 lists them), and the session's refusal of frames
// that are tampered, replayed or out of order.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureUpgradeRecords.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"
#include "sdk/ble/codec/JVBLESecurityDevInfo.h"
#include "sdk/ble/kit/JVBLETimeStamp.h"
#include "sdk/ble/transport/JVBLESecureSession.h"

namespace {

// The vectors form a chain: the key schedule test derives kSecKey1 from kSecAuthKey, then kSecKey2
// from kSecKey1 and kSecSrand. Changing one of them breaks the values derived from it, including
// the sealed frame and the session key written out in the tests below.
constexpr const char* kSecAuthKey = "7b425f483e119fd28f4c500aa41f29df054aa284c0aefd9dd2a491f6ef877727";
constexpr const char* kSecKey1 = "298cff07947d10db6ba508de7858369f";
constexpr const char* kSecKey2 = "9a877375f33ffbac011e8d3cf0dee4e8";
constexpr const char* kSecSrand = "112233445566";

// The result is dereferenced without a check, so the text must be valid hex.
Bytes secHex(const char* text) { return *hexDecode(text); }

// A device's frame under `kind`, as the node seals it.
Bytes secDeviceFrame(std::uint32_t seq, std::uint16_t command, const Bytes& data, int kind, const char* key)
{
    // The kind and the key are passed separately, so the caller has to pair them: 5 goes with the
    // session key, 2 with kSecKey2. The constant IV makes equal arguments give equal bytes.
    Bytes plain = JVBLESecureFrame::encode({ seq, 0, command, data });
    return *JVBLESecureFrame::seal(plain, kind, secHex(key), Bytes(16, 0x41));
}

JVBLESecurityDevInfo secInfo(const std::string& pv)
{
    // isSupportRegisterKey stays at its default here, so what the round trip test reads back for
    // it has to follow from pv.
    JVBLESecurityDevInfo info;
    info.sv = "1.0";
    info.pv = pv;
    info.flag = "0";
    info.bond = false;
    info.srand = kSecSrand;
    info.dv = "1.0";
    info.authKey = kSecAuthKey;
    info.sv2 = "1.0.0";
    info.dv2 = "1.0.0";
    info.devId = "ble-0011223344556677";
    info.mcuSv = "0.0.0";
    info.mcuDv = "0.0.0";
    return info;
}

} // namespace

TEST(BLESecureCodecTest, FramesSealAndOpenAsTheVectorsSay)
{
    // The 17 bytes are the sequence 00000001, four zero bytes, command 0001, length 0003, the data
    // 616263 and the check 7e84, all big-endian.
    Bytes plain = JVBLESecureFrame::encode({ 1, 0, JVBLESecureCommand::Pair, Bytes { 'a', 'b', 'c' } });
    EXPECT_EQ(hexEncode(plain), "0000000100000000000100036162637e84");
    // A fixed IV is what allows a comparison with a known result. Sealed, the frame is the kind
    // byte, the 16 IV bytes and 32 bytes of ciphertext, since 17 plain bytes need padding up to
    // the next multiple of 16.
    auto sealed = JVBLESecureFrame::seal(plain, 2, secHex(kSecKey2), Bytes { '0', '1', '2', '3', '4', '5', '6', '7',
        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f' });
    ASSERT_TRUE(sealed);
    EXPECT_EQ(hexEncode(*sealed), "02" "30313233343536373839616263646566"
                                  "951c6ff00b7609cc71dc56049cc9a69e5c66c6368141a1d74e3f5fcf6b919290");
    auto opened = JVBLESecureFrame::open(*sealed, [](int kind) -> std::optional<Bytes> {
        return kind == 2 ? std::optional<Bytes>(secHex(kSecKey2)) : std::nullopt;
    }, JVBLESecureFrame::IVAlways);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.command, JVBLESecureCommand::Pair);
    EXPECT_EQ(opened->record.data, (Bytes { 'a', 'b', 'c' }));

    // Kind 0: the app's frames carry the IV, a device's do not.
    Bytes plainFromDevice { 0 };
    // These 18 bytes are the kind and the plain frame, with no IV between. Read with IVAlways, 16
    // of the 17 bytes after the kind would count as the IV and leave one byte, which is no frame.
    // The null key lookup is enough because kind 0 needs no key.
    plainFromDevice.insert(plainFromDevice.end(), plain.begin(), plain.end());
    EXPECT_TRUE(JVBLESecureFrame::open(plainFromDevice, nullptr, JVBLESecureFrame::IVOnlyWhenSealed));
    EXPECT_FALSE(JVBLESecureFrame::open(plainFromDevice, nullptr, JVBLESecureFrame::IVAlways));

    struct Broken {
        const char* what;
        Bytes bytes;
    };
    Bytes flipped = *sealed;
    // Index 0 is the kind and 1 to 16 the IV, so index 20 is the fourth byte of ciphertext.
    flipped[20] ^= 0x01;
    // One byte less leaves 31 bytes of ciphertext, no longer a whole number of 16-byte blocks.
    Bytes cut(sealed->begin(), sealed->end() - 1);
    Bytes wrongKind = *sealed;
    // The lookup below has a key for kind 2 alone, so kind 5 tests the path where it returns
    // nothing.
    wrongKind[0] = 5;
    const Broken broken[] = { { "flipped", flipped }, { "cut", cut }, { "missing key", wrongKind },
        { "kind 9", Bytes { 9, 1, 2 } }, { "empty", Bytes {} } };
    for (const auto& b : broken)
        EXPECT_FALSE(JVBLESecureFrame::open(b.bytes, [](int kind) -> std::optional<Bytes> {
            return kind == 2 ? std::optional<Bytes>(secHex(kSecKey2)) : std::nullopt;
        }, JVBLESecureFrame::IVAlways)) << b.what;
    Bytes badCrc = plain;
    // The frame ends in its check, so this turns 7e84 into 7e7b and leaves sequence, command,
    // length and data intact.
    badCrc.back() ^= 0xFF;
    EXPECT_FALSE(JVBLESecureFrame::decode(badCrc));
}

TEST(BLESecureCodecTest, KeyScheduleAndRegistrationKeys)
{
    EXPECT_EQ(JVBLESecureKeys::key1FromAuthKey(kSecAuthKey), kSecKey1);
    EXPECT_EQ(JVBLESecureKeys::key2(kSecKey1, kSecSrand), kSecKey2);
    EXPECT_EQ(JVBLESecureKeys::key4("a1b2c3"), "3c086f596b4aee58e1d71b3626fefc87");
    EXPECT_EQ(JVBLESecureKeys::sessionKey("a1b2c3", kSecSrand), "4c1ce971c4e69d85d2198565934a6d52");
    // Without the flag the result is the middle 16 characters of key 1: 298cff07, then
    // 94a5ab42c99d0474, then 7858369f. With the flag a 32-character auth key comes back unchanged.
    EXPECT_EQ(JVBLESecureKeys::secureRegistrationKey(kSecAuthKey, false), "947d10db6ba508de");
    EXPECT_EQ(JVBLESecureKeys::secureRegistrationKey(std::string(kSecAuthKey).substr(0, 32), true),
        "7b45639926f405f56d1b522ff2f3579e");
    EXPECT_EQ(JVBLESecureKeys::baseRegistrationKey(std::string(kSecAuthKey).substr(0, 32)), "c6a789ffe4927ac8");

    struct KindCase {
        std::uint16_t command;
        bool bond;
        int encryptType;
        int kind;
    };
    // The rows show which inputs matter for which command. Command 0 goes from kind 1 to kind 4
    // once bonded. Command 1 follows the encrypt type while unbonded (0, 1, 2 give kinds 0, 2, 3)
    // but takes kind 5 when bonded. Commands 20 and 34 keep kinds 1 and 2 even with a bond, and 2
    // and 15 give kind 5.
    const KindCase kinds[] = { { 0, false, 1, 1 }, { 0, true, 1, 4 }, { 1, false, 1, 2 }, { 1, false, 2, 3 },
        { 1, false, 0, 0 }, { 1, true, 1, 5 }, { 33, false, 1, 2 }, { 20, true, 1, 1 }, { 34, true, 1, 2 },
        { 2, false, 1, 5 }, { 15, true, 1, 5 } };
    for (const auto& k : kinds)
        EXPECT_EQ(JVBLESecureKeys::kindForCommand(k.command, k.bond, k.encryptType), k.kind)
            << k.command << " bond " << k.bond << " type " << k.encryptType;
}

TEST(BLESecureCodecTest, PairRequestPacksTheIdAndFillsTo44Bytes)
{
    // Twenty characters of six bits each make 120 bits, or 15 bytes, and ff fills the sixteenth.
    // '0' is 0, 'a' is 10 and 'A' is 36, so 000000 001010 100100 000000 packs into 00 a9 00.
    std::string uuid = "0aA" + std::string(17, '0');
    EXPECT_EQ(hexEncode(JVBLESecureKeys::pairingUUID(uuid)), "00a900000000000000000000000000ff");
    std::string devId(20, 'd');
    // The id takes bytes 0 to 15, the six-character key 16 to 21 and the 20-character device id 22
    // to 41, so index 42 is the first byte after them.
    auto v3 = JVBLESecureKeys::pairRequest("3.2", "a1b2c3", devId, uuid);
    ASSERT_TRUE(v3);
    ASSERT_EQ(v3->size(), 44u);
    EXPECT_EQ(Bytes(v3->begin() + 16, v3->begin() + 22), (Bytes { 'a', '1', 'b', '2', 'c', '3' }));
    EXPECT_EQ((*v3)[42], 0);
    // 22 bytes are the 16 of the id and the 6 of the key; the device id has no place in a version
    // 2 request.
    auto v2 = JVBLESecureKeys::pairRequest("2.1", "a1b2c3", devId, uuid);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->size(), 22u);
    // An id of ten characters is not packed into six-bit codes but stands as plain text at the
    // front.
    auto ascii = JVBLESecureKeys::pairRequest("3.0", "a1b2c3", "", "klvsec0001");
    ASSERT_TRUE(ascii);
    EXPECT_EQ(std::string(ascii->begin(), ascii->begin() + 10), "klvsec0001");
    EXPECT_FALSE(JVBLESecureKeys::pairRequest("", "a1b2c3", devId, uuid));
    EXPECT_FALSE(JVBLESecureKeys::pairRequest("3.2", "a1b2c3", devId, ""));
}

TEST(BLESecureCodecTest, DeviceInformationRoundTripsAndShortAnswersGiveNothing)
{
    for (const char* pv : { "3.2", "3.3", "2.1" }) {
        JVBLESecurityDevInfo info = secInfo(pv);
        Bytes answer = JVBLESecurityDevInfo::answer(info);
        // The size depends on the major version, so 3.2 and 3.3 share one length although they
        // differ in how the auth key is read back.
        EXPECT_EQ(answer.size(), JVBLESecureKeys::versionNumber(pv) >= 3 ? 83u : 46u) << pv;
        auto back = JVBLESecurityDevInfo::parse(answer);
        ASSERT_TRUE(back) << pv;
        EXPECT_EQ(back->pv, pv);
        EXPECT_EQ(back->srand, kSecSrand);
        // At 3.3 the device registers with a key of its own and only the first 32 characters of
        // the auth key return; the other versions give back all 64.
        bool registers = std::string(pv) == "3.3";
        EXPECT_EQ(back->isSupportRegisterKey, registers) << pv;
        EXPECT_EQ(back->authKey, registers ? std::string(kSecAuthKey).substr(0, 32) : std::string(kSecAuthKey));
        EXPECT_EQ(back->devId, JVBLESecureKeys::versionNumber(pv) >= 3 ? info.devId : "") << pv;
        // Lengths below the minimum are sampled in steps of five, starting from the empty answer.
        for (std::size_t cut = 0; cut < JVBLESecurityDevInfo::kMinimum; cut += 5)
            EXPECT_FALSE(JVBLESecurityDevInfo::parse(Bytes(answer.begin(), answer.begin() + std::ptrdiff_t(cut))));
        // A version 3 answer cut after the auth key keeps only what is there.
        if (answer.size() > 60) {
            // Only the 83-byte answers get here. The cut one must still parse, with an empty
            // device id instead of a partial one.
            auto part = JVBLESecurityDevInfo::parse(Bytes(answer.begin(), answer.begin() + 60));
            ASSERT_TRUE(part);
            EXPECT_TRUE(part->devId.empty());
        }
    }
}

TEST(BLESecureCodecTest, SessionDropsTamperedReplayedAndReorderedFrames)
{
    JVBLESecureSession session;
    // The order matters: key 2 is derived from key 1 and the srand in the device information, and
    // the session key needs that srand too.
    session.setSecretKey1(kSecKey1, "");
    session.applyDeviceInfo(secInfo("3.2"), true);
    EXPECT_EQ(session.secretKey2(), kSecKey2);
    session.makeSessionKey("a1b2c3");
    const char* sessionKey = "4c1ce971c4e69d85d2198565934a6d52";

    Bytes first = secDeviceFrame(1, JVBLESecureCommand::ReportDps, { 1, 1, 0, 1, 1 }, 5, sessionKey);
    Bytes second = secDeviceFrame(2, JVBLESecureCommand::ReportDps, { 1, 1, 0, 1, 0 }, 5, sessionKey);
    Bytes third = secDeviceFrame(3, JVBLESecureCommand::Pair, { 0 }, 2, kSecKey2);
    Bytes tampered = secDeviceFrame(4, JVBLESecureCommand::Pair, { 0 }, 2, kSecKey2);
    // Sequence 4 would be the next to be accepted, so only the damage can be the reason for the
    // refusal.
    tampered[tampered.size() - 3] ^= 0x40;

    EXPECT_TRUE(session.open(first));
    EXPECT_FALSE(session.open(first)) << "a replay";
    // Sequence 3 after 1 is accepted: gaps are allowed, and a number only has to exceed the last
    // one taken. That is why sequence 2 comes too late on the next line.
    EXPECT_TRUE(session.open(third));
    EXPECT_FALSE(session.open(second)) << "older than the last taken";
    EXPECT_FALSE(session.open(tampered));
    EXPECT_FALSE(session.open(secDeviceFrame(0, 2, {}, 5, sessionKey))) << "devices count from 1";
    // The reset forgets the last sequence but keeps the keys; otherwise the same sealed bytes
    // could not open again.
    session.resetCounters();
    EXPECT_TRUE(session.open(first)) << "a new connection counts afresh";

    // Sealing: the cloud's IV text is used as it is; without one each
    // frame gets its own.
    JVBLESecureSession fixed;
    // Key 1 alone is enough here, as the device information request goes out under kind 1 before
    // anything is known of the device.
    fixed.setSecretKey1(kSecKey1, "009e604a6e419cd6a010ed980eea3d8a");
    auto a = fixed.seal(JVBLESecureCommand::DeviceInfo, {});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(a->sequence, 1u);
    EXPECT_EQ(hexEncode(Bytes(a->bytes.begin() + 1, a->bytes.begin() + 17)), "009e604a6e419cd6a010ed980eea3d8a");
    JVBLESecureSession own;
    own.setSecretKey1(kSecKey1, "");
    // Both frames have the same command, empty data and key, so a repeated IV would show as equal
    // bytes 1 to 16.
    auto x = own.seal(0, {}), y = own.seal(0, {});
    ASSERT_TRUE(x && y);
    EXPECT_NE(Bytes(x->bytes.begin() + 1, x->bytes.begin() + 17), Bytes(y->bytes.begin() + 1, y->bytes.begin() + 17));
    EXPECT_FALSE(own.seal(JVBLESecureCommand::PublishDps, { 1 })) << "no session key yet";
}

TEST(BLESecureCodecTest, TimeStampBodies)
{
    // The text is milliseconds, padded with zeros to 13 digits.
    EXPECT_EQ(JVBLETimeStamp::milliText(0), "0000000000000");
    EXPECT_EQ(JVBLETimeStamp::milliText(1), "0000000001000");
    EXPECT_EQ(JVBLETimeStamp::milliText(1'700'000'000.5), "1700000000500");
    // The bytes are the year within its century, month, day, hour, minute, second and weekday.
    // 1970-01-01 was a Thursday, hence the 4.
    EXPECT_EQ(JVBLETimeStamp::calendarBytes(0, 0), (Bytes { 70, 1, 1, 0, 0, 0, 4 }));
    // 2024-02-29 13:14:15 UTC was a Thursday; +08:00 makes it 21:14.
    EXPECT_EQ(JVBLETimeStamp::calendarBytes(1709212455, 0), (Bytes { 24, 2, 29, 13, 14, 15, 4 }));
    EXPECT_EQ(JVBLETimeStamp::calendarBytes(1709212455, 8 * 3600), (Bytes { 24, 2, 29, 21, 14, 15, 4 }));
    struct Zone {
        const char* offset;
        Bytes bytes;
    };
    // Hours times 100 plus minutes, as a signed big-endian 16-bit number: +05:30 is 530, or
    // 0x0212, and -05:00 is -500, or 0xFE0C. It is not a count of minutes.
    const Zone zones[] = { { "+08:00", { 0x03, 0x20 } }, { "+05:30", { 0x02, 0x12 } }, { "-05:00", { 0xFE, 0x0C } },
        { "-03:00", { 0xFE, 0xD4 } }, { "+00:00", { 0, 0 } } };
    for (const auto& z : zones)
        EXPECT_EQ(JVBLETimeStamp::timeZoneBytes(z.offset), z.bytes) << z.offset;
}

TEST(BLESecureCodecTest, UpgradeRecordsAndAnswersAreCheckedToTheByte)
{
    // The file information: type, product, version, MD5, length, CRC-32.
    Bytes image(1297, 0x5A);
    auto info = JVBLESecureUpgradeRecords::fileInfo(1, "blesec.p", "1.2.3", image);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size(), 1u + 8 + 4 + 16 + 4 + 4);
    // Version 1.2.3 fills four bytes from the right, 00 01 02 03, after the type and the eight
    // characters of the product id.
    EXPECT_EQ(hexEncode(Bytes(info->begin(), info->begin() + 13)), "01626c657365632e7000010203");
    // The length sits at 1 + 8 + 4 + 16 = 29, and 1297 is 0x511.
    EXPECT_EQ(hexEncode(Bytes(info->begin() + 29, info->begin() + 33)), "00000511");
    // The one-character product puts the version at index 2, where an empty version is written as
    // four ff bytes.
    auto noVersion = JVBLESecureUpgradeRecords::fileInfo(0, "p", "", image);
    ASSERT_TRUE(noVersion);
    EXPECT_EQ(hexEncode(Bytes(noVersion->begin() + 2, noVersion->begin() + 6)), "ffffffff");
    // Each part of the version has one byte, so a fifth part or a part above 255 gives no record
    // at all.
    EXPECT_FALSE(JVBLESecureUpgradeRecords::fileInfo(0, "p", "1.2.3.4.5", image));
    EXPECT_FALSE(JVBLESecureUpgradeRecords::fileInfo(0, "p", "1.256", image));
    EXPECT_EQ(hexEncode(JVBLESecureUpgradeRecords::offsetRequest(0, 4096)), "0000001000");

    struct Start {
        Bytes answer;
        bool allowed;
        int version;
        std::uint16_t packetSize;
    };
    // The last two bytes are the packet size, big-endian: 00 80 is 128. With 01 in the third byte
    // the size is reported as 0. A refusal still yields its version.
    const Start starts[] = { { { 0x00 }, true, 0, 0 }, { { 0x00, 0x03, 0x00, 0, 0, 0, 0, 0x00, 0x80 }, true, 3, 128 },
        { { 0x00, 0x03, 0x01, 0, 0, 0, 0, 0x00, 0x80 }, true, 3, 0 }, { { 0x01, 0x03 }, false, 3, 0 } };
    for (const auto& s : starts) {
        auto m = JVBLESecureUpgradeRecords::parseStart(s.answer, 0);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->isAllowUpdate, s.allowed);
        EXPECT_EQ(m->otaVersion, s.version);
        EXPECT_EQ(m->packetSize, s.packetSize);
    }
    EXPECT_FALSE(JVBLESecureUpgradeRecords::parseStart({}, 0));

    // The end: exactly the type and 00.
    EXPECT_TRUE(JVBLESecureUpgradeRecords::endSucceeded({ 0x00, 0x00 }, 0));
    EXPECT_TRUE(JVBLESecureUpgradeRecords::endSucceeded({ 0x01, 0x00 }, 1));
    EXPECT_FALSE(JVBLESecureUpgradeRecords::endSucceeded({ 0x00 }, 0)) << "a one-byte answer fails";
    EXPECT_FALSE(JVBLESecureUpgradeRecords::endSucceeded({ 0x00, 0x01 }, 0));
    EXPECT_FALSE(JVBLESecureUpgradeRecords::endSucceeded({ 0x01, 0x01 }, 1));
    EXPECT_FALSE(JVBLESecureUpgradeRecords::endSucceeded({ 0x00, 0x00, 0x00 }, 0));

    // What a device holds counts only when it is this image's start.
    Bytes held(image.begin(), image.begin() + 640);
    JVBLEOTAFileInfoAckModel ack;
    // The MD5 covers the whole image, while the CRC covers only the 640 bytes held. Both must
    // agree, and the length must fit the image, before the transfer may resume at 640; otherwise
    // it starts again at 0.
    ack.state = 0;
    ack.storageFileMd5 = *hexDecode(jvsdk_md5String(image));
    ack.storageFileLength = 640;
    ack.storageFileCRC32 = jvBLECrc32(held.data(), held.size());
    EXPECT_EQ(JVBLESecureUpgradeRecords::resumeOffset(ack, image), 640u);
    JVBLEOTAFileInfoAckModel longer = ack;
    longer.storageFileLength = 5000;
    EXPECT_EQ(JVBLESecureUpgradeRecords::resumeOffset(longer, image), 0u) << "beyond the image";
    JVBLEOTAFileInfoAckModel wrongCrc = ack;
    wrongCrc.storageFileCRC32 ^= 1;
    EXPECT_EQ(JVBLESecureUpgradeRecords::resumeOffset(wrongCrc, image), 0u);
    JVBLEOTAFileInfoAckModel otherImage = ack;
    otherImage.storageFileMd5[0] ^= 1;
    EXPECT_EQ(JVBLESecureUpgradeRecords::resumeOffset(otherImage, image), 0u);
    // The first byte must equal the type passed in; 0x0280 after it is 640.
    EXPECT_EQ(JVBLESecureUpgradeRecords::parseOffset({ 0x00, 0, 0, 0x02, 0x80 }, 0), 640u);
    EXPECT_FALSE(JVBLESecureUpgradeRecords::parseOffset({ 0x01, 0, 0, 0x02, 0x80 }, 0));
    EXPECT_FALSE(JVBLESecureUpgradeRecords::parseFileInfoAck(Bytes(25, 0)));
    // Type 00, packet number 0002, length 0003, the check 6161 and then the data.
    EXPECT_EQ(hexEncode(JVBLESecureUpgradeRecords::packet(0, 2, { 1, 2, 3 })), "0000020003" "6161" "010203");
}

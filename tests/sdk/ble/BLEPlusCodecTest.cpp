// The plus family's frames, key schedule and CRC-8 session key against
// vectors worked out apart from the kit (Python's hashlib and the
// cryptography package's AES, as docs/protocols.md 54 lists them), the
// device information's lengths, and the session's refusal of frames that
// are tampered, replayed, reordered or sealed under a key it lacks.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/transport/JVBLEPlusSession.h"
#include "tools/bleair/NodePlus.h"

namespace {

// Holds the plus family's keys, frames and sealing to fixed vectors, then plays frames to a
// JVBLEPlusSession that has to take or drop them. plusSession builds the app's side with its keys
// in place, and plusDeviceFrame builds what a device would send it. A session numbers what it
// seals and remembers the sequence it last took, so the order of calls within a test decides the
// result. The last test lets an app session and the simulated node's session talk until both
// counters have wrapped.
constexpr const char* kPlusAuthKey = "7b512c9da2966dba53cf532e7e4aeef7";
constexpr const char* kPlusRandom = "112233445566";
constexpr const char* kPlusServerRandom = "a0b1c2d3e4f5";
constexpr const char* kPlusPassword = "a1b2c3";

// The result is used unchecked, so the text has to be valid hex.
Bytes plusHex(const char* text) { return *hexDecode(text); }

// A session that knows everything a paired connection knows.
std::shared_ptr<JVBLEPlusSession> plusSession(bool bonded)
{
    // The auth key and the cloud's random come from the cloud, the device's random from its
    // information, and the password from the pairing. Different commands need different ones of
    // these, and here they are set together.
    auto s = std::make_shared<JVBLEPlusSession>();
    s->setServerKeys(kPlusAuthKey, kPlusServerRandom);
    JVBLEPlusDevInfo info;
    info.sv = "1.0";
    info.pv = "3.2";
    info.randomHex = kPlusRandom;
    s->applyDeviceInfo(info);
    s->setPassword(kPlusPassword);
    s->setBonded(bonded);
    return s;
}

// A device's frame as the node seals it: ECB of the plain frame.
Bytes plusDeviceFrame(std::uint16_t seq, std::uint8_t command, const Bytes& data, const std::string& keyHex)
{
    // The last argument, a prefix sent in front of the sealed bytes, is empty: only the frame
    // itself is sent.
    return *JVBLEPlusFrame::seal(JVBLEPlusFrame::encode({ seq, command, data }), plusHex(keyHex.c_str()), {});
}

} // namespace

TEST(BLEPlusCodecTest, KeysMatchTheWorkedVectors)
{
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // The random or password that is one byte or one character short gives an empty text, not a
    // key made from what is there.
    const Case cases[] = {
        { "pair key", JVBLEPlusKeys::pairKey(kPlusAuthKey, kPlusRandom), "730905f13843a17643aae7a8fa1b0564" },
        { "login key", JVBLEPlusKeys::loginKey(kPlusPassword), "3ca29f97e982f3b6c8f1e1b7d44e54ac" },
        { "frame key", JVBLEPlusKeys::frameKey(kPlusPassword, kPlusRandom), "4cd741d8d2f9718abba7f862b200da13" },
        { "session key", JVBLEPlusKeys::sessionKey(kPlusRandom, kPlusPassword), "77cd2dbc5d2b1aa13bc6e758c0f2a6c5" },
        // Without a whole random or a 6-character login key there is no session key.
        { "short random", JVBLEPlusKeys::sessionKey("1122334455", kPlusPassword), "" },
        { "short password", JVBLEPlusKeys::sessionKey(kPlusRandom, "a1b2c"), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(BLEPlusCodecTest, KindsFollowTheCommandAndTheBonding)
{
    struct Case {
        std::uint8_t command;
        bool bonded;
        int kind;
    };
    // Before bonding, device information goes under the server key, and pair and reset under the
    // pair key. Once bonded they move to the login key and the frame key. Publishing data points
    // takes the frame key even on a connection not yet bonded.
    const Case cases[] = {
        { JVBLEPlusCommand::DeviceInfo, false, JVBLEPlusFrame::ServerKey },
        { JVBLEPlusCommand::DeviceInfo, true, JVBLEPlusFrame::LoginKey },
        { JVBLEPlusCommand::Pair, false, JVBLEPlusFrame::PairKey },
        { JVBLEPlusCommand::Pair, true, JVBLEPlusFrame::FrameKey },
        { JVBLEPlusCommand::PublishDps, false, JVBLEPlusFrame::FrameKey },
        { JVBLEPlusCommand::Reset, true, JVBLEPlusFrame::FrameKey },
        { JVBLEPlusCommand::Reset, false, JVBLEPlusFrame::PairKey },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVBLEPlusKeys::kindForCommand(c.command, c.bonded), c.kind) << int(c.command) << " " << c.bonded;
}

TEST(BLEPlusCodecTest, SealedFramesMatchTheWorkedVectors)
{
    struct Case {
        const char* name;
        bool bonded;
        std::uint8_t command;
        Bytes data;
        int kind;
        const char* plain;
        const char* sealed;
    };
    // The plain frame is the sequence 0001, command 00, length 00 and a CRC. Both rows differ in
    // the CRC alone, since the first also covers the cloud's random. Sealing pads the six bytes to
    // one AES block of 16, so the first row is 6 + 16 = 22 bytes long, with the random in clear in
    // front.
    const Case cases[] = {
        // The cloud's random goes in front and the CRC covers it.
        { "device information, not bonded", false, JVBLEPlusCommand::DeviceInfo, {}, 9, "00010000a7eb",
            "a0b1c2d3e4f59b20355cf144e0c1690d58ef3a2b7774" },
        { "device information, bonded", true, JVBLEPlusCommand::DeviceInfo, {}, 4, "00010000e451",
            "74d9e7355075ac937b2fc73b4c54aa31" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each row makes its frame number 1, which the vectors contain.
        auto s = plusSession(c.bonded);
        auto sealed = s->seal(c.command, c.data);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->kind, c.kind);
        EXPECT_EQ(sealed->sequence, 1);
        EXPECT_EQ(hexEncode(sealed->bytes), c.sealed);
        // The prefix given to encode goes into the CRC but not into the frame it returns.
        Bytes prefix = c.kind == 9 ? plusHex(kPlusServerRandom) : Bytes {};
        EXPECT_EQ(hexEncode(JVBLEPlusFrame::encode({ 1, c.command, c.data }, prefix)), c.plain);
    }
    // Later frames of the same connection count on.
    auto s = plusSession(false);
    // The result is not looked at, but the call uses up number 1. The pair frame is then 2 and the
    // data point frame 3, and as the number is sealed with the rest, the vectors below fit no
    // other order.
    ASSERT_TRUE(s->seal(JVBLEPlusCommand::DeviceInfo, {}));
    auto pair = s->seal(JVBLEPlusCommand::Pair, JVBLEPlusKeys::pairRequest("klvplus001", kPlusPassword));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->kind, 2);
    EXPECT_EQ(hexEncode(pair->bytes), "697a148c4a1c94f9c78941105830c0238346a119d6939eb31256e3e10dee8cd9");
    auto dps = s->seal(JVBLEPlusCommand::PublishDps, plusHex("0101000101"));
    // Four bytes of header, five of data and two of CRC make 11, which still fits one block.
    ASSERT_TRUE(dps);
    EXPECT_EQ(hexEncode(dps->bytes), "edee7662fc785fbe05bd3080707b1199");
}

TEST(BLEPlusCodecTest, SealingWaitsForItsKey)
{
    // Each step adds one piece and shows which command it frees. A command whose key is missing
    // gives no frame, so nothing goes out under an incomplete key.
    JVBLEPlusSession bare;
    EXPECT_FALSE(bare.seal(JVBLEPlusCommand::DeviceInfo, {})) << "no auth key from the cloud yet";
    bare.setServerKeys(kPlusAuthKey, kPlusServerRandom);
    EXPECT_TRUE(bare.seal(JVBLEPlusCommand::DeviceInfo, {}));
    EXPECT_FALSE(bare.seal(JVBLEPlusCommand::Pair, {})) << "no device random yet";
    EXPECT_FALSE(bare.seal(JVBLEPlusCommand::PublishDps, {})) << "no login key yet";
    // The length field has one byte here, so 256 bytes of data are refused even with all keys
    // present.
    EXPECT_FALSE(plusSession(false)->seal(JVBLEPlusCommand::PublishDps, Bytes(256, 1))) << "a length byte holds 255";
}

TEST(BLEPlusCodecTest, TamperedReplayedAndReorderedFramesAreDropped)
{
    std::string frameKey = JVBLEPlusKeys::frameKey(kPlusPassword, kPlusRandom);
    Bytes first = plusDeviceFrame(1, JVBLEPlusCommand::ReportDps, plusHex("0101000101"), frameKey);
    Bytes second = plusDeviceFrame(2, JVBLEPlusCommand::ReportDps, plusHex("0101000100"), frameKey);
    Bytes third = plusDeviceFrame(3, JVBLEPlusCommand::ReportDps, plusHex("0202000400000064"), frameKey);
    Bytes flipped = second;
    // The frame fills a single AES block, so one flipped bit garbles the whole of it when opened
    // and the CRC no longer fits.
    flipped[3] ^= 0x01;
    // Fifteen bytes are not a whole AES block and cannot be opened at all.
    Bytes cut(second.begin(), second.end() - 1);
    // Sequence 2 would be next, and the header, length and key are right; just the CRC is set to
    // 0000, so the refusal has to come from checking it.
    Bytes badCrc = *JVBLEPlusFrame::seal(plusHex("0002070501010001010000"), plusHex(frameKey.c_str()), {});
    struct Step {
        const char* name;
        Bytes sealed;
        int kind;
        bool taken;
    };
    // The steps share one session and build on each other. The intact second frame fails under
    // kind 2 and kind 7 because of the kind. The third is then taken although 2 never arrived,
    // since a gap is allowed, and from there on the second is too old.
    const Step steps[] = {
        { "first", first, 5, true },
        { "replayed", first, 5, false },
        { "a flipped bit", flipped, 5, false },
        { "cut short", cut, 5, false },
        { "a CRC that does not check", badCrc, 5, false },
        { "under another kind", second, 2, false },
        { "a kind the family has not", second, 7, false },
        { "third before second", third, 5, true },
        { "second after third", second, 5, false },
    };
    auto s = plusSession(true);
    for (const auto& step : steps)
        EXPECT_EQ(s->open(step.sealed, step.kind).has_value(), step.taken) << step.name;
    // A new connection numbers from 1 again.
    s->resetCounters();
    // The same bytes were refused above as a replay; after the reset there is no earlier sequence
    // to compare with.
    EXPECT_TRUE(s->open(first, 5));
}

TEST(BLEPlusCodecTest, ADevicesSequenceWrapsWithoutTheConnectionGoingDeaf)
{
    std::string frameKey = JVBLEPlusKeys::frameKey(kPlusPassword, kPlusRandom);
    auto frame = [&](std::uint16_t sequence) {
        return plusDeviceFrame(sequence, JVBLEPlusCommand::ReportDps, plusHex("0101000101"), frameKey);
    };
    // Sequences are compared on a circle of 65536, and a frame counts as new when it is 1 to 32767
    // ahead of the last one taken. From 2 to 32769 is 32767, so it is taken. From 32769 to 1 is
    // exactly 32768, so it is refused, while 0 is one less and taken. The first frame, 65534, is
    // taken as there is nothing before it.
    struct Step {
        std::uint16_t sequence;
        bool taken;
    } steps[] = {
        { 65534, true }, { 65535, true }, { 0, true }, { 1, true },
        // Before the wrap again: a replay.
        { 65535, false }, { 1, false },
        { 2, true }, { 32769, true },
        // Half the circle ahead of 32769 is behind it.
        { 1, false }, { 0, true },
    };
    // One session for the whole table, since each row depends on the sequence taken before it.
    auto s = plusSession(true);
    for (const auto& step : steps)
        EXPECT_EQ(s->open(frame(step.sequence), 5).has_value(), step.taken) << step.sequence;
}

TEST(BLEPlusCodecTest, DeviceInformationIsReadByItsLength)
{
    // 01 00 is version 1.0, 03 02 is 3.2, 01 says bonded, and the random fills the last six bytes.
    Bytes shortForm = plusHex("0100030201112233445566");
    Bytes longForm = shortForm;
    Bytes auth = plusHex(kPlusAuthKey);
    longForm.insert(longForm.end(), auth.begin(), auth.end());
    Bytes longest = longForm;
    // Sixteen more bytes bring the answer to 43. They follow the auth key and must not change what
    // is read as the key.
    longest.insert(longest.end(), 16, 0);
    struct Case {
        const char* name;
        Bytes answer;
        bool read;
        const char* authKey;
    };
    // A single byte too many is refused, not cut off.
    const Case cases[] = {
        { "11 bytes", shortForm, true, "" },
        { "27 bytes", longForm, true, kPlusAuthKey },
        { "43 bytes", longest, true, kPlusAuthKey },
        { "12 bytes", plusHex("010003020111223344556600"), false, "" },
        { "empty", {}, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = JVBLEPlusDevInfo::parse(c.answer);
        ASSERT_EQ(info.has_value(), c.read);
        // A refused answer has no fields to compare, and reading them would dereference an empty
        // optional.
        if (!info)
            continue;
        EXPECT_EQ(info->sv, "1.0");
        EXPECT_EQ(info->pv, "3.2");
        EXPECT_TRUE(info->bonded);
        EXPECT_EQ(info->randomHex, kPlusRandom);
        EXPECT_EQ(info->authKey, c.authKey);
    }
}

TEST(BLEPlusCodecTest, FrameDecoderRefusesWhatDoesNotCheck)
{
    // Eight bytes: sequence 0009, command 04, length 02, the data aabb and the CRC.
    Bytes good = JVBLEPlusFrame::encode({ 9, 4, plusHex("aabb") });
    ASSERT_TRUE(JVBLEPlusFrame::decode(good));
    Bytes longer = good;
    longer.push_back(0);
    Bytes lying = good;
    // Byte 3 is the length, which now claims three bytes of data where two are present.
    lying[3] = 3;
    // Five bytes are less than the smallest frame, which is four of header and two of CRC without
    // data.
    const Bytes bad[] = { {}, Bytes(good.begin(), good.begin() + 5), longer, lying };
    for (const auto& b : bad)
        EXPECT_FALSE(JVBLEPlusFrame::decode(b)) << hexEncode(b);
    // A frame whose CRC covered a prefix does not check without it.
    Bytes prefixed = JVBLEPlusFrame::encode({ 1, 0, {} }, plusHex(kPlusServerRandom));
    EXPECT_FALSE(JVBLEPlusFrame::decode(prefixed));
    EXPECT_TRUE(JVBLEPlusFrame::decode(prefixed, plusHex(kPlusServerRandom)));
}

// The app and the simulated node, each written from the page alone, keep
// hearing each other for longer than 16 bits of sequence count.
TEST(BLEPlusCodecTest, TheAppAndTheNodeHearEachOtherAcrossTheSequenceWrap)
{
    bleair::NodePlusSession node(kPlusAuthKey, kPlusPassword);
    auto app = std::make_shared<JVBLEPlusSession>();
    app->setServerKeys(kPlusAuthKey, kPlusServerRandom);
    JVBLEPlusDevInfo info;
    info.sv = "1.0";
    info.pv = "3.2";
    // The node makes its own random and the frame key is derived from it, so the app has to be
    // given this one and not the fixed vector.
    info.randomHex = hexEncode(node.random());
    app->applyDeviceInfo(info);
    app->setPassword(kPlusPassword);
    app->setBonded(true);
    // Three frames more than the 65536 numbers there are, so both directions pass the wrap and go
    // on behind it.
    constexpr int kFrames = 65536 + 3;
    int heardByApp = 0, heardByNode = 0;
    for (int i = 0; i < kFrames; ++i) {
        auto report = node.seal(JVBLEPlusCommand::ReportDps, plusHex("0101000101"), 5);
        ASSERT_TRUE(report);
        // A dropped frame is counted, not asserted, so the totals at the end tell how many each
        // side missed.
        heardByApp += app->open(*report, 5).has_value() ? 1 : 0;
        auto command = app->seal(JVBLEPlusCommand::PublishDps, plusHex("0101000100"));
        ASSERT_TRUE(command);
        // The node opens the command under the kind the app reports for it, so both sides have to
        // agree on kind and key as well as on the count.
        heardByNode += node.open(command->bytes, command->kind).has_value() ? 1 : 0;
    }
    EXPECT_EQ(heardByApp, kFrames);
    EXPECT_EQ(heardByNode, kFrames);
}

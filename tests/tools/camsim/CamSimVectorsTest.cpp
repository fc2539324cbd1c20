// camsim's side of the camera pages' worked examples (docs/protocols.md 63,
// 65): the credential, the time-code band's bytes and where they are
// drawn, a station channel's card, a ring's body, the clip headers and an
// event upload's signature, each against the page's own numbers.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/camsim/CamSimDoorbell.h"
#include "tools/camsim/CamSimProfile.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimSdCard.h"
#include "tools/camsim/CamSimUploads.h"

namespace {

// Spells out eight bytes from index from, most significant bit first, with one space between bytes
// and none after the last; 0x2d becomes 00101101. The indexing is unchecked, so the caller must
// pass at least from + 8 bytes.
std::string bitsOf(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < from + 8; ++i) {
        for (int bit = 7; bit >= 0; --bit)
            out.push_back(bytes[i] >> bit & 1 ? '1' : '0');
        if (i + 1 < from + 8)
            out.push_back(' ');
    }
    return out;
}

TEST(CamSimVectors, TheCredentialIsTheLowerHexOfTheSeparatedTexts)
{
    // Neither kind nor channels is given, so this also requires fromValue to accept a profile
    // without them.
    auto profile = CamSimProfile::fromValue(Value::dict({ { "devId", "cam_std" }, { "p2pId", "JVCS-000001" },
        { "password", "pw-std" }, { "localKey", "0123456789abcdef" } }));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->credential(), "da889c6262cdfca462f36984fc882d16");
}

TEST(CamSimVectors, TheTimeCodeBandOfThePage)
{
    // The fields can be read off the expected hex: 1798452000000 is 0x01a2bc17b500 in eight bytes,
    // 45 is 002d, -20 is ffec in two's complement, then 02 and 00. The last two bytes, 0445, equal
    // the sum of the fourteen before them, 1093, so changing one field changes them as well.
    CamSimSceneState state { 1798452000000, 45, -20, 2, 0 };
    auto bytes = CamSimScene::bandBytes(state);
    EXPECT_EQ(hexEncode(Bytes(bytes.begin(), bytes.end())), "000001a2bc17b500002dffec02000445");
    EXPECT_EQ(bitsOf(bytes, 0), "00000000 00000000 00000001 10100010 10111100 00010111 10110101 00000000");
    EXPECT_EQ(bitsOf(bytes, 8), "00000000 00101101 11111111 11101100 00000010 00000000 00000100 01000101");

    // Drawn: 30 rows at 640 × 360, two stripes of 15, cells of 10 pixels.
    CamSimScene scene(640, 360, "Porch");
    scene.draw(state);
    const std::uint8_t* y = scene.plane(0);
    for (int stripe = 0; stripe < 2; ++stripe)
        for (int cell = 0; cell < 64; ++cell) {
            // Each stripe shows eight of the sixteen bytes, high bit leftmost. Stripe 1, cell 10
            // reads byte 9 (0x2d) shifted right by 5, which is a one, so columns 100 to 109 of
            // rows 345 to 359 must be light.
            bool one = bytes[std::size_t(stripe * 8 + cell / 8)] >> (7 - cell % 8) & 1;
            // Only the first and last row and column of a cell are sampled: its four corners show
            // a cell that is shifted or too small by a single pixel.
            for (int row : { 360 - 30 + stripe * 15, 360 - 30 + stripe * 15 + 14 })
                for (int column : { cell * 10, cell * 10 + 9 }) {
                    // Rows are stepped by the plane's stride rather than by 640, since a row in
                    // memory may be longer than the picture is wide.
                    int luma = y[row * scene.stride(0) + column];
                    EXPECT_NEAR(luma, one ? 235 : 16, 1) << "stripe " << stripe + 1 << " cell " << cell << " at ("
                                                         << column << ", " << row << ")";
                }
        }
}

TEST(CamSimVectors, ChannelTwoRecordsTwoMinutesAfterChannelOne)
{
    CamSimSdCard card(1798452000, 120);
    auto spans = card.spansOfDay("20261228");
    // The count is asserted because the loop below indexes expected, which has three entries, by
    // the card's own span count.
    ASSERT_EQ(spans.size(), 3u);
    // In UTC these are 08:02 to 08:12, 12:32 to 12:37 and 18:02 to 18:22 on 28 December 2026. The
    // card is made with 10:00 of that day, so spans after that moment are listed too.
    const std::pair<std::int64_t, std::int64_t> expected[] = {
        { 1798444920, 1798445520 }, { 1798461120, 1798461420 }, { 1798480920, 1798482120 } };
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].start, expected[i].first);
        EXPECT_EQ(spans[i].end, expected[i].second);
    }
}

TEST(CamSimVectors, AnAcBellsRingAndItsSnapshotPoint)
{
    // Comparing the hex of the whole JSON text pins the key order and spacing as well as the
    // values.
    Value ring = CamSimDoorbell::ringBody("ac_doorbell", Value(std::int64_t(1766880000)), 0);
    EXPECT_EQ(CamSimDoorbell::hexOf(ring.toJSON()),
        "7b226574797065223a2261635f646f6f7262656c6c222c2274696d65223a313736363838303030307d");
    EXPECT_EQ(CamSimDoorbell::hexOf("http://127.0.0.1:9/visitor.jpg"),
        "687474703a2f2f3132372e302e302e313a392f76697369746f722e6a7067");
}

TEST(CamSimVectors, ClipHeadersOfPicturesAndOfSoundAlone)
{
    // Both clips come from the same one-second shot, so any difference between their headers comes
    // from the kind of clip.
    CamSimClip::Shot shot { .name = "Porch", .startMs = 1797796800000, .endMs = 1797796801000 };
    Bytes film = CamSimClip::film(shot), sound = CamSimClip::record(shot);
    ASSERT_GE(film.size(), CamSimClip::kHeaderSize);
    ASSERT_GE(sound.size(), CamSimClip::kHeaderSize);
    // The two headers agree in their first five bytes and differ in the sixth, 01 against 00, and
    // in the ninth and tenth.
    EXPECT_EQ(hexEncode(Bytes(film.begin(), film.begin() + 10)), "4a564353010100009005");
    EXPECT_EQ(hexEncode(Bytes(sound.begin(), sound.begin() + 10)), "4a564353010000000000");
}

TEST(CamSimVectors, AnEventUploadsSignature)
{
    // The two literals join into one body with its keys in alphabetical order. The signature is
    // taken over this exact text, so another key order or an added space would no longer match.
    std::string body = R"({"clip":"SlZDUwEBAACQBQ==","clipEnd":1797796804,"clipStart":1797796800,)"
                       R"("key":"AbCdEfGhIjKlMnOpQrStUvWxYz012345","picture":"AAAA","time":1797796800,"type":"motion"})";
    EXPECT_EQ(CamSimUploads::signature("camsim-porch-01", "1797796800", body, "0123456789abcdef"),
        "fc7b9312118c1ece07cbadd243a55327cac4884d7641b8c48b7109c29dd8b6bb");
}

} // namespace

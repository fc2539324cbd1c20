/*
 * Feeds H.264 access units to the decoder one at a time and compares what it shows with ffmpeg's
 * decoding of the same stream, sample by sample. Two clips are encoded once and shared by the
 * tests, which only read them, while each test makes its own decoders because a decoder carries
 * state from unit to unit. Besides whole streams, the tests cover broken units, lost units, a
 * reset and sizes over the limit. In those cases a picture must be withheld until an IDR gives the
 * decoder a fresh start, or withheld for good if the stream is too large.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/media/H264Decoder.h"
#include "tests/platform/media/stream/EncodedStream.h"
#include "tests/support/TestSupport.h"

namespace {

using encoded_stream::Bytes;

// The largest difference of any Y, U or V sample between a decoded picture
// and ffmpeg's planar one, or a failure naming the first sample beyond 2.
::testing::AssertionResult samePicture(const PixelBuffer& picture, const Bytes& planar, int width, int height)
{
    // The size goes first because the plane offsets and both loops below are worked out from the
    // expected width and height.
    if (picture.width() != width || picture.height() != height)
        return ::testing::AssertionFailure() << "size " << picture.width() << "x" << picture.height();
    // The planes lie end to end without padding. At 640 × 360, Y takes 230400 bytes and U 57600,
    // so V starts at byte 288000.
    const uint8_t* y = planar.data();
    const uint8_t* u = y + width * height;
    const uint8_t* v = u + width * height / 4;
    auto fail = [](const char* plane, int x, int row, int got, int want) {
        return ::testing::AssertionFailure() << plane << " at (" << x << ", " << row << "): " << got << " instead of " << want;
    };
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            int got = picture.lumaRow(row)[x], want = y[row * width + x];
            if (std::abs(got - want) > 2)
                return fail("Y", x, row, got, want);
        }
    }
    // Each chroma plane has half the width and half the height. The decoded picture holds U and V
    // as pairs in one row, so sample 3 is at bytes 6 and 7, while ffmpeg's file keeps them in
    // separate planes.
    for (int row = 0; row < height / 2; ++row) {
        for (int x = 0; x < width / 2; ++x) {
            int gotU = picture.chromaRow(row)[2 * x], wantU = u[row * width / 2 + x];
            int gotV = picture.chromaRow(row)[2 * x + 1], wantV = v[row * width / 2 + x];
            if (std::abs(gotU - wantU) > 2)
                return fail("U", x, row, gotU, wantU);
            if (std::abs(gotV - wantV) > 2)
                return fail("V", x, row, gotV, wantV);
        }
    }
    return ::testing::AssertionSuccess();
}

// The streams are encoded once for the whole program.
class H264DecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failed encode leaves an empty optional here, and stream() reports it in the test that
        // needs the clip.
        s_dir = new testsupport::TempDir;
        s_main = new std::optional(encoded_stream::encode(s_dir->path(), 640, 360, 30, 10, "main"));
        s_odd = new std::optional(encoded_stream::encode(s_dir->path(), 328, 184, 12, 10, "odd"));
    }

    static void TearDownTestSuite()
    {
        delete s_main;
        delete s_odd;
        delete s_dir;
    }

    // Any width but 640 picks the odd-sized clip. If encoding failed, the test is marked as failed
    // and gets a stream with no units, which is why callers look at units before they index it.
    // That empty stream is static so the returned reference stays valid.
    static const encoded_stream::Stream& stream(int width = 640)
    {
        static const encoded_stream::Stream none;
        auto& slot = width == 640 ? *s_main : *s_odd;
        EXPECT_TRUE(slot) << "ffmpeg with libx264 must be installed (scripts/packages.txt)";
        return slot ? *slot : none;
    }

    static inline testsupport::TempDir* s_dir;
    static inline std::optional<encoded_stream::Stream>* s_main;
    static inline std::optional<encoded_stream::Stream>* s_odd;
};

// 640 wide rows fit the buffer's 64-byte alignment exactly; 328 × 184 gives
// padded rows in both the decoder's frame and the buffer, and a height the
// SPS crops from whole macroblocks.
TEST_F(H264DecoderTest, EveryPictureMatchesFfmpegsOwnDecoding)
{
    struct Case {
        int width, height;
    };
    for (Case c : { Case { 640, 360 }, Case { 328, 184 } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto& s = stream(c.width);
        if (s.units.empty())
            return;
        H264Decoder decoder;
        // Counts pictures apart from units, so that times and contents are checked in the order of
        // showing. Without B-frames each unit must give its picture at once, and flush() has
        // nothing left to hand over.
        size_t shown = 0;
        for (size_t i = 0; i < s.units.size(); ++i) {
            auto picture = decoder.decode(s.units[i].data(), s.units[i].size(), s.timeOf(i));
            ASSERT_TRUE(picture) << "unit " << i << ": " << picture.error().description();
            ASSERT_TRUE(*picture) << "no picture for unit " << i;
            EXPECT_EQ((*picture)->frameTimeMs(), s.timeOf(shown));
            if (c.width == 328) {
                // 328 is not a multiple of 64, so an aligned row must be longer than the picture
                // is wide.
                EXPECT_GT((*picture)->lumaStride(), c.width);
            }
            ASSERT_TRUE(samePicture(**picture, s.pictures[shown], c.width, c.height)) << "picture " << shown;
            ++shown;
        }
        EXPECT_TRUE(decoder.flush().empty());
        EXPECT_EQ(shown, s.pictures.size());
    }
}

TEST_F(H264DecoderTest, BadInputFailsAndTheNextIdrDecodesAgain)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    const Bytes& idr = s.units[0];
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes garbage(4000);
    for (auto& b : garbage)
        b = static_cast<uint8_t>(random());
    // Random bytes behind a start code, posing as an IDR slice.
    Bytes fakeIdr { 0, 0, 0, 1, 0x65 };
    fakeIdr.insert(fakeIdr.end(), garbage.begin(), garbage.end());
    struct Case {
        const char* name;
        Bytes unit;
        // True where the input holds no unit at all and an error is required. For the others an
        // error or an empty result will do, as long as no picture comes out.
        bool mustFail;
    };
    const Case cases[] = {
        { "nothing", {}, true },
        { "no start code", garbage, true },
        { "a lone start code", { 0, 0, 1 }, true },
        { "garbage IDR", fakeIdr, false },
        { "first half of the IDR", Bytes(idr.begin(), idr.begin() + static_cast<std::ptrdiff_t>(idr.size() / 2)), false },
        { "the IDR's SPS only", Bytes(idr.begin(), idr.begin() + 20), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        H264Decoder decoder;
        auto result = decoder.decode(c.unit.data(), c.unit.size(), 0);
        if (c.mustFail) {
            EXPECT_FALSE(result);
        }
        // Broken input never shows a picture.
        EXPECT_TRUE(!result || !*result);
        // The same decoder gets the good IDR, which shows that the bad input left nothing behind
        // that spoils later decoding.
        auto again = decoder.decode(idr.data(), idr.size(), 0);
        ASSERT_TRUE(again) << again.error().description();
        ASSERT_TRUE(*again);
        EXPECT_TRUE(samePicture(**again, s.pictures[0], s.width, s.height));
    }
}

// Units 3 to 5 are lost in the first group of pictures: nothing built on
// them is shown, and from the IDR at unit 10 on every picture is whole.
TEST_F(H264DecoderTest, AfterLostUnitsPicturesResumeAtTheNextIdr)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    for (bool told : { true, false }) {
        SCOPED_TRACE(told ? "the transport tells of the loss" : "the loss goes untold");
        H264Decoder decoder;
        for (size_t i = 0; i < s.units.size(); ++i) {
            if (i >= 3 && i <= 5)
                continue;
            // Told before unit 6 goes in, the first one to arrive after the gap.
            if (i == 6 && told)
                decoder.markDiscontinuity();
            auto picture = decoder.decode(s.units[i].data(), s.units[i].size(), s.timeOf(i));
            // With an IDR every 10 pictures, units 6 to 9 lean on the lost ones and unit 10 does
            // not. Times stay those of the units themselves, so the gap must not shift them.
            if (i < 3 || i >= 10) {
                ASSERT_TRUE(picture && *picture) << "unit " << i;
                EXPECT_EQ((*picture)->frameTimeMs(), s.timeOf(i));
                EXPECT_TRUE(samePicture(**picture, s.pictures[i], s.width, s.height)) << "unit " << i;
            } else {
                EXPECT_TRUE(!picture || !*picture) << "a picture built on lost units was shown for unit " << i;
            }
        }
    }
}

TEST_F(H264DecoderTest, ResetForgetsTheStreamUntilAnIdr)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    H264Decoder decoder;
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(decoder.decode(s.units[i].data(), s.units[i].size(), s.timeOf(i)));
    decoder.reset();
    EXPECT_TRUE(decoder.waitingForKeyFrame());
    // Unit 4 is sound but not an IDR, so after the reset it is passed over without an error: the
    // result is good and holds no picture.
    auto skipped = decoder.decode(s.units[4].data(), s.units[4].size(), s.timeOf(4));
    ASSERT_TRUE(skipped);
    EXPECT_FALSE(*skipped);
    // Jumps straight to the next IDR; units 5 to 9 are not needed to decode it.
    auto picture = decoder.decode(s.units[10].data(), s.units[10].size(), s.timeOf(10));
    ASSERT_TRUE(picture && *picture);
    EXPECT_TRUE(samePicture(**picture, s.pictures[10], s.width, s.height));
}

}

// A stream's size comes from its parameter sets, which come from outside:
// a stream larger than the decoder allows gives no picture.
TEST_F(H264DecoderTest, AStreamLargerThanAllowedGivesNoPicture)
{
    const auto& main = stream();
    ASSERT_FALSE(main.units.empty());
    struct Case {
        const char* what;
        H264Decoder::Options options;
        bool pictures;
    } cases[] = {
        { "the clip's own size", { .maxWidth = 640, .maxHeight = 360 }, true },
        { "a header saying 320 x 180", { .maxWidth = 320, .maxHeight = 180 }, false },
        { "a header one row short", { .maxWidth = 640, .maxHeight = 358 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        H264Decoder decoder(c.options);
        int shown = 0, refused = 0;
        // Twelve units take in the IDRs at 0 and 10, so an oversized stream is tried again at a
        // second key frame.
        for (size_t i = 0; i < 12; ++i) {
            auto picture = decoder.decode(main.units[i].data(), main.units[i].size(), main.timeOf(i));
            // A picture adds one to shown and an error adds one to refused; a good result without
            // a picture adds to neither. An allowed stream must therefore show something and never
            // fail, and one too large must fail at least once and show nothing.
            shown += picture && *picture;
            refused += !picture;
        }
        EXPECT_EQ(shown > 0, c.pictures) << shown;
        EXPECT_EQ(refused > 0, !c.pictures) << refused;
    }

    // Beyond the caps (3840 x 2160) whatever the options say.
    auto wide = encoded_stream::encode(s_dir->path(), H264Decoder::kMaxWidth + 32, 16, 2, 10, "wide");
    ASSERT_TRUE(wide);
    // These options alone would let the clip through, as it is only 32 wider than kMaxWidth, so
    // what stops it has to be the fixed cap.
    H264Decoder decoder({ .maxWidth = 8192, .maxHeight = 8192 });
    for (size_t i = 0; i < wide->units.size(); ++i) {
        auto picture = decoder.decode(wide->units[i].data(), wide->units[i].size(), wide->timeOf(i));
        EXPECT_FALSE(picture && *picture) << "a picture of " << (*picture)->width() << " wide";
    }
    // A picture kept back inside the decoder would slip past the loop above, so flush() is checked
    // as well.
    for (const auto& picture : decoder.flush())
        ADD_FAILURE() << "a held picture of " << picture->width() << " wide";
}

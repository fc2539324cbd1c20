// The talk's resampler: other rates come out at 16 kHz with the shape of
// the sound kept, and a stream in pieces comes out as it would whole.

#include <gtest/gtest.h>

#include <cmath>

#include "sdk/camera/framework/JVTalkResampler.h"

namespace {

std::vector<std::int16_t> tone(int rate, int samples)
{
    std::vector<std::int16_t> out(std::size_t(samples), 0);
    for (int i = 0; i < samples; ++i)
        out[std::size_t(i)] = std::int16_t(10000 * std::sin(2 * M_PI * 440 * i / double(rate)));
    return out;
}

} // namespace

TEST(TalkResampler, OtherRatesComeOutAtTheTalksRateWithTheirShape)
{
    struct Case {
        int rate;
        std::size_t expected;
    } cases[] = { { 8000, 16000 }, { 48000, 5334 }, { 44100, 5334 }, { 16000, 16000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        int count = c.rate == 16000 ? 16000 : (c.rate == 8000 ? 8000 : c.rate / 3);
        auto in = tone(c.rate, count);
        JVTalkResampler resampler(16000);
        auto out = resampler.push(in.data(), in.size(), c.rate);
        EXPECT_NEAR(double(out.size()), double(c.expected), 2.0);
        // Each output sample is the tone at its own instant.
        double worst = 0;
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            worst = std::max(worst, std::abs(out[i] - 10000 * std::sin(2 * M_PI * 440 * double(i) / 16000.0)));
        EXPECT_LT(worst, 400) << "within the interpolation's error";
    }
}

TEST(TalkResampler, AStreamInPiecesComesOutAsItWouldWhole)
{
    auto in = tone(8000, 8000);
    JVTalkResampler whole(16000), pieces(16000);
    auto expected = whole.push(in.data(), in.size(), 8000);
    std::vector<std::int16_t> joined;
    for (std::size_t at = 0; at < in.size(); at += 333) {
        std::size_t n = std::min<std::size_t>(333, in.size() - at);
        auto part = pieces.push(in.data() + at, n, 8000);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    ASSERT_EQ(joined.size(), expected.size());
    EXPECT_EQ(joined, expected);
    EXPECT_TRUE(pieces.push(in.data(), 0, 8000).empty());
}

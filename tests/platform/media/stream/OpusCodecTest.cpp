/*
 * Encodes PCM into Opus packets of 20 ms and decodes them again, comparing the result with the
 * original tone, and checks the error codes for unsupported rates, frame sizes and packets.
 * Encoder and decoder carry state from one packet to the next, so a round trip feeds one pair of
 * them in order.
 */
#include <gtest/gtest.h>

#include "platform/media/OpusCodec.h"
#include "tests/platform/media/stream/SineWave.h"

namespace {

TEST(OpusCodecTest, ToneSurvivesTheRoundTripAtEveryRate)
{
    for (int rate : { 8000, 16000, 48000 }) {
        SCOPED_TRACE(rate);
        auto tone = sine_wave::tone(rate, 1.0);
        OpusPacketEncoder encoder(rate, 1);
        OpusPacketDecoder decoder(rate, 1);
        ASSERT_TRUE(encoder.isValid());
        ASSERT_TRUE(decoder.isValid());
        int frame = rate / 50; // 20 ms
        std::vector<int16_t> decoded;
        for (size_t at = 0; at + frame <= tone.size(); at += frame) {
            auto packet = encoder.encode(tone.data() + at, frame);
            ASSERT_TRUE(packet) << packet.error().description();
            EXPECT_LT(packet->size(), 200u);
            auto pcm = decoder.decode(packet->data(), packet->size());
            ASSERT_TRUE(pcm) << pcm.error().description();
            ASSERT_EQ(pcm->size(), static_cast<size_t>(frame));
            decoded.insert(decoded.end(), pcm->begin(), pcm->end());
        }
        ASSERT_EQ(decoded.size(), tone.size());
        // The pre-skip is counted in 48 kHz samples whatever the rate, so at 16000 it is divided
        // by 3 to index decoded.
        size_t delay = static_cast<size_t>(encoder.preSkip48k() / (48000 / rate));
        EXPECT_GT(delay, 0u);
        // The rate / 1760 added below is a quarter period of the 440 Hz tone, 9 samples at 16000,
        // where a sine hardly correlates with itself.
        EXPECT_GT(sine_wave::similarity(tone, decoded, delay), 0.9);
        // Off by a few milliseconds the tone no longer lines up.
        EXPECT_LT(sine_wave::similarity(tone, decoded, delay + rate / 1760), 0.5);
    }
}

TEST(OpusCodecTest, RefusedSettingsAndPacketsGiveErrors)
{
    OpusPacketEncoder oddRate(44100, 1);
    EXPECT_FALSE(oddRate.isValid());
    int16_t pcm[960] = {};
    auto refused = oddRate.encode(pcm, 882);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), OpusPacketEncoder::ErrorUnsupported);

    OpusPacketEncoder encoder(16000, 1);
    // None of these is a frame length Opus allows at 16000. 1000 is also longer than pcm, so it
    // has to be refused before the samples are read.
    for (int samples : { 0, 100, 321, 1000 }) {
        auto result = encoder.encode(pcm, samples);
        ASSERT_FALSE(result) << samples;
        EXPECT_EQ(result.error().code(), OpusPacketEncoder::ErrorBadFrame);
        EXPECT_EQ(result.error().domain(), kOpusCodecErrorDomain);
    }

    OpusPacketDecoder decoder(16000, 1);
    const uint8_t noFrames[] = { 0xff, 0x00 }; // code 3 with a frame count of 0
    for (auto [data, length] : { std::pair<const uint8_t*, size_t> { nullptr, 0 }, { noFrames, sizeof noFrames } }) {
        auto result = decoder.decode(data, length);
        ASSERT_FALSE(result) << length;
        EXPECT_EQ(result.error().code(), OpusPacketDecoder::ErrorBadPacket);
    }
    // A lost packet is filled with sound of its length.
    auto filled = decoder.conceal(320);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), 320u);
    // Concealment works in steps of 2.5 ms, 40 samples here: 320 is eight of them, while 123 is no
    // whole number.
    EXPECT_FALSE(decoder.conceal(123));
}

}

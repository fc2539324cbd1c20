/*
 * Drives the audio output through its factory, with sinks in memory and a manually advanced clock,
 * so that chunk timing can be checked exactly and without real waiting. The fixture installs both
 * before a test begins; an output made afterwards appears in the installed sink list, where the
 * test reads what was heard and when. Letting go of the installed handle makes the factory give
 * PulseAudio outputs. The last test works without the fixture and asks a PulseAudio output to
 * reach a server that is not there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "platform/audio/AudioPlayback.h"
#include "platform/audio/MemoryAudioPlayback.h"
#include "platform/audio/PulseAudioPlayback.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Neighbouring samples differ, so comparing with a ramp reveals a lost, repeated or reordered
// sample and not just a wrong count. The values keep rising only while from + count - 1 stays
// within 32767.
std::vector<int16_t> ramp(int16_t from, size_t count)
{
    std::vector<int16_t> samples(count);
    std::iota(samples.begin(), samples.end(), from);
    return samples;
}

class AudioPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = ManualClock::install();
        m_installed = MemoryAudioPlayback::installAsDefault();
    }

    std::shared_ptr<ManualClock> m_clock;
    // The memory sinks last as long as this handle; the format test resets it on purpose to get
    // the real output.
    std::unique_ptr<MemoryAudioPlayback::Installed> m_installed;
};

// Chunks play one after the other in real time on the platform clock; an
// output that fell idle starts the next chunk at once.
TEST_F(AudioPlaybackTest, MemorySinkPlaysChunksBackToBackOnTheClock)
{
    auto out = AudioPlayback::make(16000, 1);
    ASSERT_TRUE(out);
    ASSERT_EQ(m_installed->sinks().size(), 1u);
    auto& sink = *m_installed->sinks()[0];
    TimeInterval t0 = Clock::current().monotonicNow();
    for (int i = 0; i < 3; ++i) {
        // The chunks start at 0, 320 and 640 and so form one unbroken ramp. After 30 ms, 0.030 *
        // 16000 = 480 samples were heard, which reach across the first chunk boundary.
        auto samples = ramp(static_cast<int16_t>(i * 320), 320); // 20 ms each
        ASSERT_TRUE(out->play(samples.data(), samples.size()));
    }
    EXPECT_NEAR(out->queuedSeconds(), 0.060, 1e-9);
    m_clock->advance(0.030);
    EXPECT_NEAR(out->queuedSeconds(), 0.030, 1e-9);
    auto heard = sink.heardSamples();
    ASSERT_EQ(heard.size(), 480u);
    EXPECT_EQ(heard, ramp(0, 480));

    m_clock->advance(1.0);
    EXPECT_EQ(sink.heardSamples().size(), 960u);
    EXPECT_EQ(out->queuedSeconds(), 0);
    auto late = ramp(1000, 160);
    ASSERT_TRUE(out->play(late.data(), late.size()));
    auto chunks = sink.chunks();
    ASSERT_EQ(chunks.size(), 4u);
    // The fourth chunk is handed over at 0.030 + 1.0 = 1.030 s, long after the third ended at
    // 0.060, so it starts at that moment and not where the queue ran dry.
    const double starts[] = { 0, 0.020, 0.040, 1.030 };
    for (size_t i = 0; i < chunks.size(); ++i)
        EXPECT_NEAR(chunks[i].start - t0, starts[i], 1e-9) << i;
    EXPECT_NEAR(chunks[3].end - chunks[3].start, 0.010, 1e-9);
}

TEST_F(AudioPlaybackTest, StopDropsWhatWasNotHeardAndRefusesMore)
{
    auto out = AudioPlayback::make(8000, 1);
    auto& sink = *m_installed->sinks().at(0);
    auto samples = ramp(0, 800); // 100 ms
    ASSERT_TRUE(out->play(samples.data(), samples.size()));
    ASSERT_TRUE(out->play(samples.data(), samples.size()));
    m_clock->advance(0.025);
    out->stop();
    m_clock->advance(1.0);
    // 25 ms at 8000 Hz are 200 samples; the second of clock time after the stop must add nothing
    // to them.
    EXPECT_EQ(sink.heardSamples(), ramp(0, 200));
    auto refused = out->play(samples.data(), samples.size());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), AudioPlayback::ErrorStopped);
    EXPECT_EQ(refused.error().domain(), kAudioPlaybackErrorDomain);
}

TEST_F(AudioPlaybackTest, OutputsAreMadeOnlyForPlayableFormats)
{
    struct Case {
        int rate, channels;
        bool made;
    };
    for (Case c : { Case { 8000, 1, true }, { 48000, 2, true }, { 7999, 1, false }, { 96000, 1, false }, { 16000, 0, false }, { 16000, 3, false } }) {
        auto out = AudioPlayback::make(c.rate, c.channels);
        EXPECT_EQ(static_cast<bool>(out), c.made) << c.rate << " Hz, " << c.channels;
        if (out) {
            EXPECT_EQ(out->sampleRate(), c.rate);
            EXPECT_EQ(out->channels(), c.channels);
        }
    }
    // Stereo chunks last their frame count over the rate.
    auto stereo = AudioPlayback::make(48000, 2);
    auto pcm = ramp(0, 960);
    // The length given to play is in frames: 960 interleaved values are 480 stereo frames, and 480
    // / 48000 is 0.010 s.
    ASSERT_TRUE(stereo->play(pcm.data(), 480));
    EXPECT_NEAR(stereo->queuedSeconds(), 0.010, 1e-9);

    m_installed.reset();
    auto real = AudioPlayback::make(16000, 1);
    EXPECT_TRUE(dynamic_cast<PulseAudioPlayback*>(real.get())) << "without the memory sink the output is PulseAudio";
}

// Where no sound server answers, playing fails instead of queueing for ever.
TEST(PulseAudioPlaybackTest, NoServerFailsPlay)
{
    const char* saved = std::getenv("PULSE_SERVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string savedValue = saved ? saved : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/jv-no-pulse", 1);
    auto out = std::make_shared<PulseAudioPlayback>(16000, 1);
    std::vector<int16_t> samples(320, 0);
    Status last;
    // The output connects on its own thread; wait for its answer.
    NSRunLoop::runUntil([&] {
        last = out->play(samples.data(), samples.size());
        return !last;
    });
    // Restored before the assertion, since a failing ASSERT leaves the test at once and later
    // tests would inherit the changed address.
    if (saved)
        setenv("PULSE_SERVER", savedValue.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
    ASSERT_FALSE(last);
    EXPECT_EQ(last.error().code(), AudioPlayback::ErrorOutputFailed);
    EXPECT_EQ(out->queuedSeconds(), 0);
}

}

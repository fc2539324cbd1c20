/*
 * Checks WAV round trips, the arithmetic for level and pitch, the rolling Fourier transform, and
 * sources and meters that deliver audio over time. Generated sine tones feed the transform, source
 * and meter tests, as their frequency and level are known beforehand. The timed tests step a
 * manual clock, drain the run loop after each step and wait on the source's own queue before they
 * read a result. The microphone factory and permission are shared by the process, so the meter
 * test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/JVAudioAnalysis.h"
#include "platform/audio/JVAudioLevelMeter.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/audio/JVRollingFFT.h"
#include "platform/audio/JVWavFile.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace {

// Makes a single channel whose length is rate * seconds cut to whole samples, so 0.5 s at 44100 Hz
// gives 22050. The root mean square of a sine is amplitude / sqrt(2); amplitude 1 therefore
// measures about -3.01 dB, a figure the meter test relies on.
JVWavFile tone(double hertz, double seconds, float amplitude, double rate = 44100)
{
    JVWavFile wav;
    wav.sampleRate = rate;
    wav.channels.assign(1, std::vector<float>(std::size_t(rate * seconds)));
    for (std::size_t i = 0; i < wav.channels[0].size(); ++i)
        wav.channels[0][i] = amplitude * float(std::sin(2 * std::numbers::pi * hertz * double(i) / rate));
    return wav;
}

} // namespace

TEST(WavFile, WritesAndReadsBackSixteenBitPcmAndRefusesJunk)
{
    testsupport::TempDir dir;
    auto path = (dir.path() / "a.wav").string();
    JVWavFile wav;
    wav.sampleRate = 8000;
    // Includes full scale in both directions, where a conversion to 16 bits could wrap round. The
    // tolerance of 1/16384 is two steps of 1/32768, enough for rounding and for 1.0 ending up one
    // step short.
    wav.channels = { { 0.0f, 0.5f, -0.5f, 1.0f }, { -1.0f, 0.25f, 0.0f, 0.0f } };
    ASSERT_TRUE(wav.write(path));
    auto back = JVWavFile::read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 8000);
    ASSERT_EQ(back->channels.size(), 2u);
    ASSERT_EQ(back->frames(), 4u);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t f = 0; f < 4; ++f)
            EXPECT_NEAR(back->channels[c][f], wav.channels[c][f], 1.0 / 16384) << c << "," << f;

    // The sizes claim far more bytes than follow, and no format chunk precedes the data, so
    // parsing must hold the claims against the real length.
    Bytes junk = { 'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0x7F };
    EXPECT_FALSE(JVWavFile::parse(junk));
    EXPECT_FALSE(JVWavFile::parse(Bytes { 'R', 'I', 'F' }));
    EXPECT_FALSE(JVWavFile::read((dir.path() / "missing.wav").string()));
}

TEST(AudioAnalysis, NamesFrequenciesAsTheNearestNote)
{
    struct Case {
        double hertz;
        const char* name;
    };
    // 452 Hz lies 12 * log2(452 / 440) = 0.47 semitones above A4 and so still rounds to it.
    // Octaves go below zero, and a frequency of zero or less, which has no logarithm, gets an
    // empty name.
    for (auto c : { Case { 440.0, "A4" }, Case { 261.63, "C4" }, Case { 277.18, "C#4" }, Case { 554.37, "C#5" },
             Case { 220.0, "A3" }, Case { 16.35, "C0" }, Case { 8.66, "C#-1" }, Case { 16744.0, "C10" },
             Case { 452.0, "A4" }, Case { 0.0, "" }, Case { -5.0, "" } })
        EXPECT_EQ(JVAudioAnalysis::noteNameForFrequency(c.hertz), c.name) << c.hertz;
}

TEST(AudioAnalysis, MeasuresRootMeanSquareAndPower)
{
    std::vector<float> silence(512, 0.0f);
    EXPECT_EQ(JVAudioAnalysis::rootMeanSquare(silence), 0.0f);
    // Silence reads as a fixed floor, because the logarithm of zero would be minus infinity.
    EXPECT_EQ(JVAudioAnalysis::averagePowerDecibels(silence), -160.0f);
    std::vector<float> full(512, 1.0f);
    EXPECT_FLOAT_EQ(JVAudioAnalysis::averagePowerDecibels(full), 0.0f);
    auto sine = tone(1000, 0.1, 1.0f);
    EXPECT_NEAR(JVAudioAnalysis::rootMeanSquare(sine.channels[0]), 1 / std::sqrt(2.0), 1e-3);
    // For a constant signal the root mean square is the value itself, and 20 * log10(0.0316228) is
    // -30.
    std::vector<float> quiet(512, 0.0316228f);
    EXPECT_NEAR(JVAudioAnalysis::averagePowerDecibels(quiet), -30.0f, 0.01);
}

TEST(RollingFFT, ReportsTheStrongestFrequencyOnceTheWindowIsFull)
{
    JVRollingFFT fft(4096, 44100);
    auto wav = tone(880, 0.2, 0.5f);
    std::span<const float> all = wav.channels[0];
    // 4000 samples do not fill the window of 4096, so there is no peak yet; the next 1000 complete
    // it. Bins lie 44100 / 4096 = 10.8 Hz apart, hence the tolerance of one bin.
    EXPECT_FALSE(fft.append(all.subspan(0, 4000)));
    auto peak = fft.append(all.subspan(4000, 1000));
    ASSERT_TRUE(peak);
    EXPECT_NEAR(*peak, 880, 44100.0 / 4096);
    EXPECT_EQ(JVAudioAnalysis::noteNameForFrequency(*peak), "A5");

    // An impulse at index 0 has the same magnitude in every bin; that it is 1 also shows the
    // transform does not scale by its length.
    std::vector<std::complex<double>> impulse(8);
    impulse[0] = 1;
    JVRollingFFT::transform(impulse);
    for (auto v : impulse)
        EXPECT_NEAR(std::abs(v), 1.0, 1e-12);
}

class AudioClock : public ::testing::Test {
protected:
    void SetUp() override { clock = ManualClock::install(); }
    void TearDown() override { NSRunLoop::runUntilIdle(); }
    // Moves in 10 ms steps so that timers, and those they arm in turn, run close to their due time
    // instead of all at the end. Rounding in the sum may add one step, so callers must not count
    // on the exact total.
    void advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.01) {
            clock->advance(0.01);
            NSRunLoop::runUntilIdle();
        }
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(AudioClock, FileSourcePacesBuffersOnTheClockAndStops)
{
    auto source = JVFileAudioSource::fromSamples(tone(440, 0.5, 0.5f), 1024);
    ASSERT_TRUE(source);
    // Atomic because the handler counts on the source's queue while the test reads from its own
    // thread.
    std::atomic<int> buffers { 0 };
    std::atomic<std::size_t> frames { 0 };
    source->start([&](const JVAudioBuffer& b) { ++buffers, frames += b.frames; }, nullptr);
    advance(0.1);
    // The empty block waits behind work already on the source's queue, so buffers handed over so
    // far are counted before the read.
    source->queue()->sync([] {});
    // A buffer of 1024 frames lasts 23.2 ms, so about four fit into 0.1 s; the bounds allow one
    // either way.
    int afterTenth = buffers;
    EXPECT_GE(afterTenth, 3);
    EXPECT_LE(afterTenth, 5);
    advance(1.0);
    source->queue()->sync([] {});
    // 22050 is 21 * 1024 + 546, so the total is right only if the last, shorter buffer reports its
    // true size.
    EXPECT_EQ(frames.load(), std::size_t(0.5 * 44100)) << "the whole file, then silence";
    source->stop();
    EXPECT_FALSE(source->isRunning());
}

TEST_F(AudioClock, LevelMeterReadsTheLatestBufferAndMicrophoneNeedsPermission)
{
    struct Case {
        float amplitude;
        float decibels;
    };
    // The third amplitude is chosen for a round result: 0.0447214 / sqrt(2) = 0.0316228, which is
    // -30 dB.
    for (auto c : { Case { 0.0f, -160.0f }, Case { 1.0f, -3.01f }, Case { 0.0447214f, -30.0f } }) {
        auto source = JVFileAudioSource::fromSamples(tone(1000, 1, c.amplitude), 1024);
        auto meter = std::make_shared<JVAudioLevelMeter>(source);
        EXPECT_EQ(meter->averagePowerDecibels(), -160.0f);
        meter->start();
        advance(0.1);
        source->queue()->sync([] {});
        EXPECT_NEAR(meter->averagePowerDecibels(), c.decibels, 0.05) << c.amplitude;
        meter->stop();
    }

    std::shared_ptr<JVFileAudioSource> made;
    // Keeps the created source in made, so the test can wait on the queue of the very microphone
    // the meter listens to. The lambda refers to a local variable, which is why the factory is
    // cleared at the end.
    JVAudioSources::setMicrophoneFactory([&made](double, int) { return made = JVFileAudioSource::fromSamples(tone(440, 1, 0.5f)); });
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Denied);
    auto denied = std::make_shared<JVAudioLevelMeter>(JVAudioSources::makeMicrophone(44100, 2));
    denied->start();
    advance(0.1);
    // A denied start shows in the meter's state: it is not running, it holds an error, and its
    // level stays at the floor.
    EXPECT_FALSE(denied->isRunning());
    ASSERT_TRUE(denied->lastError());
    EXPECT_EQ(denied->averagePowerDecibels(), -160.0f);
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    auto granted = std::make_shared<JVAudioLevelMeter>(JVAudioSources::makeMicrophone(44100, 2));
    granted->start();
    advance(0.1);
    made->queue()->sync([] {});
    EXPECT_TRUE(granted->isRunning());
    // A sine of amplitude 0.5 measures about -9.03 dB, just above this bound, while a meter
    // without input would still read -160.
    EXPECT_GT(granted->averagePowerDecibels(), -10.0f);
    granted->stop();
    JVAudioSources::setMicrophoneFactory(nullptr);
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
}

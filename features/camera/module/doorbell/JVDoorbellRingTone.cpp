/*
 * Decodes the bundled sound once into interleaved 16-bit samples and hands them to a fresh audio
 * output for each play. play() and the destructor both go through stop(), so a tone holds at most
 * one output.
 */
#include "features/camera/module/doorbell/JVDoorbellRingTone.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioPlayback.h"
#include "platform/audio/JVWavFile.h"
#include "platform/foundation/NSBundle.h"

std::shared_ptr<JVDoorbellRingTone> JVDoorbellRingTone::load()
{
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResource("jvwarning", "wav") : std::nullopt;
    auto wav = path ? JVWavFile::read(*path) : std::nullopt;
    if (!wav || wav->frames() == 0 || wav->channels.size() > 2)
        return nullptr;
    int channels = int(wav->channels.size());
    std::vector<std::int16_t> samples;
    samples.reserve(wav->frames() * std::size_t(channels));
    // Frames outside, channels inside: stereo comes out as left, right, left, right. Clamping
    // keeps each value within 16 bits: 0.5 becomes 16384, and 1.7 is cut to 1 and becomes 32767.
    for (std::size_t i = 0; i < wav->frames(); ++i)
        for (const auto& channel : wav->channels)
            samples.push_back(std::int16_t(std::lround(std::clamp(channel[i], -1.0f, 1.0f) * 32767.0f)));
    return std::make_shared<JVDoorbellRingTone>(std::move(samples), int(std::lround(wav->sampleRate)), channels);
}

JVDoorbellRingTone::JVDoorbellRingTone(std::vector<std::int16_t> samples, int sampleRate, int channels)
    : m_samples(std::move(samples))
    , m_sampleRate(sampleRate)
    , m_channels(channels)
{
}

JVDoorbellRingTone::~JVDoorbellRingTone() { stop(); }

void JVDoorbellRingTone::play()
{
    stop();
    m_output = AudioPlayback::make(m_sampleRate, m_channels);
    // No output (no sound server): the call rings silently.
    if (m_output && !m_output->play(m_samples.data(), m_samples.size() / std::size_t(m_channels)))
        m_output.reset();
}

void JVDoorbellRingTone::stop()
{
    if (auto output = std::exchange(m_output, nullptr))
        output->stop();
}

bool JVDoorbellRingTone::isPlaying() const { return m_output && m_output->queuedSeconds() > 0; }

double JVDoorbellRingTone::seconds() const
{
    // 88200 samples in 2 channels at 44100 Hz last 88200 / 2 / 44100 = 1 s. A rate of 0 gives 0
    // instead of a division by it.
    return m_sampleRate > 0 ? double(m_samples.size()) / double(m_channels) / double(m_sampleRate) : 0;
}

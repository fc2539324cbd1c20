#include "platform/audio/PulseAudioPlayback.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include "platform/audio/PulseAudioCalls.h"

PulseAudioPlayback::PulseAudioPlayback(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(channels)
{
    m_thread = std::thread([this] { run(); });
}

PulseAudioPlayback::~PulseAudioPlayback()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

Status PulseAudioPlayback::play(const int16_t* pcm, size_t samplesPerChannel)
{
    if (!pcm || samplesPerChannel == 0)
        return {};
    std::lock_guard guard(m_lock);
    if (m_stopped)
        return makeError(kAudioPlaybackErrorDomain, ErrorStopped, "the audio output is stopped");
    if (m_failed)
        return makeError(kAudioPlaybackErrorDomain, ErrorOutputFailed, "no audio output");
    size_t count = samplesPerChannel * m_channels;
    m_queue.emplace_back(pcm, pcm + count);
    m_queuedSamples += samplesPerChannel;
    m_wake.notify_one();
    return {};
}

void PulseAudioPlayback::stop()
{
    std::lock_guard guard(m_lock);
    m_stopped = true;
    m_queue.clear();
    m_queuedSamples = 0;
    m_wake.notify_one();
}

double PulseAudioPlayback::queuedSeconds() const
{
    std::lock_guard guard(m_lock);
    return static_cast<double>(m_queuedSamples) / m_sampleRate;
}

void PulseAudioPlayback::run()
{
    pa_sample_spec format {};
    format.format = PA_SAMPLE_S16LE;
    format.rate = static_cast<uint32_t>(m_sampleRate);
    format.channels = static_cast<uint8_t>(m_channels);
    int error = 0;
    // Loaded with the first stream, not with the program.
    pa_simple* stream = PulseAudioLibrary::shared() ? pa_simple_new(nullptr, "kalvorsmart", PA_STREAM_PLAYBACK, nullptr, "camera sound", &format, nullptr, nullptr, &error) : nullptr;
    if (!stream) {
        std::lock_guard guard(m_lock);
        m_failed = true;
        m_queue.clear();
        m_queuedSamples = 0;
        return;
    }
    for (;;) {
        std::vector<int16_t> chunk;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopped || !m_queue.empty(); });
            if (m_stopped)
                break;
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedSamples -= chunk.size() / m_channels;
        }
        // Blocks while the server's buffer is full, which paces the thread.
        if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(int16_t), &error) < 0) {
            std::lock_guard guard(m_lock);
            m_failed = true;
            m_queue.clear();
            m_queuedSamples = 0;
            break;
        }
    }
    pa_simple_flush(stream, &error);
    pa_simple_free(stream);
}

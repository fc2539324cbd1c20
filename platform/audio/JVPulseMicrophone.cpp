/*
 * Records from PulseAudio on a dedicated thread. start() launches capture(), which opens the
 * stream, then loops over blocking reads, splits each block by channel and calls back until
 * m_running turns false. stop() clears that flag and joins the thread, so it waits for a read in
 * progress. Errors clear the flag before the failure callback, so isRunning() can already read
 * false there.
 */
#include "platform/audio/JVPulseMicrophone.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <vector>

#include "platform/audio/PulseAudioCalls.h"

JVPulseMicrophone::JVPulseMicrophone(double sampleRate, int channels)
    : m_sampleRate(sampleRate)
    , m_channels(channels < 1 ? 1 : channels)
{
}

JVPulseMicrophone::~JVPulseMicrophone()
{
    stop();
}

void JVPulseMicrophone::start(BufferCallback onBuffer, FailureCallback failed)
{
    std::lock_guard guard(m_lock);
    if (m_running.load())
        return;
    // A capture that failed, or was stopped from its own callback, leaves a thread still to join;
    // assigning over a joinable std::thread would terminate the program.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::thread([this, onBuffer = std::move(onBuffer), failed = std::move(failed)] {
        capture(onBuffer, failed);
    });
}

void JVPulseMicrophone::stop()
{
    std::lock_guard guard(m_lock);
    m_running = false;
    // A thread cannot join itself, so a stop from the callback just clears the flag and the loop
    // ends after that buffer.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void JVPulseMicrophone::capture(BufferCallback onBuffer, FailureCallback failed)
{
    pa_sample_spec sampleFormat {};
    sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    sampleFormat.rate = std::uint32_t(m_sampleRate);
    sampleFormat.channels = std::uint8_t(m_channels);
    // About 5 ms per read, as the meter asks of its engine.
    std::size_t frames = std::size_t(m_sampleRate * 0.005);
    if (frames == 0)
        frames = 1;
    pa_buffer_attr attr {};
    attr.maxlength = std::uint32_t(-1);
    // The size is in bytes: 44100 Hz stereo gives 220 frames of 2 channels and 4 bytes, so 1760.
    // It asks the server for data in pieces of one read.
    attr.fragsize = std::uint32_t(frames * m_channels * sizeof(float));
    int error = 0;
    // Loaded with the first stream, not with the program.
    if (!PulseAudioLibrary::shared()) {
        m_running = false;
        if (failed)
            failed(NSError(kJVAudioErrorDomain, -1, "microphone unavailable: " + PulseAudioLibrary::loadError()));
        return;
    }
    pa_simple* stream = pa_simple_new(nullptr, "kalvorsmart", PA_STREAM_RECORD, nullptr, "microphone", &sampleFormat, nullptr,
        &attr, &error);
    if (!stream) {
        m_running = false;
        if (failed)
            failed(NSError(kJVAudioErrorDomain, error, std::string("microphone unavailable: ") + pa_strerror(error)));
        return;
    }
    std::vector<float> interleaved(frames * m_channels);
    std::vector<std::vector<float>> planar(m_channels, std::vector<float>(frames));
    while (m_running.load()) {
        if (pa_simple_read(stream, interleaved.data(), interleaved.size() * sizeof(float), &error) < 0) {
            m_running = false;
            if (failed)
                failed(NSError(kJVAudioErrorDomain, error, std::string("microphone read failed: ") + pa_strerror(error)));
            break;
        }
        JVAudioBuffer buffer;
        buffer.frames = frames;
        buffer.sampleRate = m_sampleRate;
        for (int c = 0; c < m_channels; ++c) {
            // Frame 3 of channel 1 in stereo sits at index 3 * 2 + 1 = 7.
            for (std::size_t f = 0; f < frames; ++f)
                planar[c][f] = interleaved[f * m_channels + c];
            buffer.channels.emplace_back(planar[c].data(), frames);
        }
        if (onBuffer)
            onBuffer(buffer);
    }
    pa_simple_free(stream);
}

/*
 * Simulates an output device by giving each accepted chunk a start and end on the platform clock
 * instead of playing it. No thread or timer runs: what is queued or heard is worked out from those
 * times whenever a caller asks. Chunks stay in playing order and never overlap, which the stop and
 * listening code relies on. A factory can be installed so that newly made outputs are of this kind
 * and are logged.
 */
#include "platform/audio/MemoryAudioPlayback.h"

#include <algorithm>

struct MemoryAudioPlayback::Installed::State {
    std::mutex lock;
    std::vector<std::shared_ptr<MemoryAudioPlayback>> sinks;
};

MemoryAudioPlayback::MemoryAudioPlayback(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(channels)
{
}

std::unique_ptr<MemoryAudioPlayback::Installed> MemoryAudioPlayback::installAsDefault()
{
    auto installed = std::make_unique<Installed>();
    installed->state = std::make_shared<Installed::State>();
    // Held weakly, so the factory does not keep the log alive. A call that outlasts the guard
    // still gets a working sink, only an unlogged one.
    std::weak_ptr<Installed::State> weak = installed->state;
    AudioPlayback::setFactory([weak](int rate, int channels) -> std::shared_ptr<AudioPlayback> {
        auto sink = std::make_shared<MemoryAudioPlayback>(rate, channels);
        if (auto state = weak.lock()) {
            std::lock_guard guard(state->lock);
            state->sinks.push_back(sink);
        }
        return sink;
    });
    return installed;
}

std::vector<std::shared_ptr<MemoryAudioPlayback>> MemoryAudioPlayback::Installed::sinks() const
{
    std::lock_guard guard(state->lock);
    return state->sinks;
}

MemoryAudioPlayback::Installed::~Installed()
{
    AudioPlayback::setFactory(nullptr);
}

Status MemoryAudioPlayback::play(const int16_t* pcm, size_t samplesPerChannel)
{
    if (!pcm || samplesPerChannel == 0)
        return {};
    TimeInterval now = Clock::current().monotonicNow();
    std::lock_guard guard(m_lock);
    if (m_stopped)
        return makeError(kAudioPlaybackErrorDomain, ErrorStopped, "the audio output is stopped");
    // At 8000 Hz, 800 samples played at 10.0 last until 10.1. A second such chunk at 10.04 runs
    // from 10.1 to 10.2, and one at 10.5 starts at once, leaving a gap.
    TimeInterval start = m_chunks.empty() ? now : std::max(now, m_chunks.back().end);
    TimeInterval end = start + static_cast<double>(samplesPerChannel) / m_sampleRate;
    m_chunks.push_back(Chunk { start, end, std::vector<int16_t>(pcm, pcm + samplesPerChannel * m_channels) });
    return {};
}

void MemoryAudioPlayback::stop()
{
    TimeInterval now = Clock::current().monotonicNow();
    std::lock_guard guard(m_lock);
    if (m_stopped)
        return;
    m_stopped = true;
    // What had not been heard yet is dropped.
    std::erase_if(m_chunks, [now](const Chunk& c) { return c.start >= now; });
    // Only the last remaining chunk can still be playing, since each starts no earlier than the
    // one before it ends.
    if (!m_chunks.empty() && m_chunks.back().end > now) {
        auto& last = m_chunks.back();
        // The small addition keeps a product just under a whole number from losing a frame.
        // Channels multiply after the truncation, so the cut never splits a frame: 0.05 s of 8000
        // Hz stereo keeps 400 * 2 = 800 samples.
        size_t keep = static_cast<size_t>((now - last.start) * m_sampleRate + 1e-9) * m_channels;
        last.samples.resize(std::min(keep, last.samples.size()));
        last.end = now;
    }
}

double MemoryAudioPlayback::queuedSeconds() const
{
    TimeInterval now = Clock::current().monotonicNow();
    std::lock_guard guard(m_lock);
    if (m_chunks.empty())
        return 0;
    return std::max(0.0, m_chunks.back().end - now);
}

std::vector<MemoryAudioPlayback::Chunk> MemoryAudioPlayback::chunks() const
{
    std::lock_guard guard(m_lock);
    return m_chunks;
}

std::vector<int16_t> MemoryAudioPlayback::heardSamples() const
{
    TimeInterval now = Clock::current().monotonicNow();
    std::lock_guard guard(m_lock);
    std::vector<int16_t> heard;
    for (const auto& c : m_chunks) {
        // Starts ascend, so no later chunk has been heard either.
        if (c.start >= now)
            break;
        size_t count = c.samples.size();
        if (c.end > now)
            count = std::min(count, static_cast<size_t>((now - c.start) * m_sampleRate + 1e-9) * m_channels);
        heard.insert(heard.end(), c.samples.begin(), c.samples.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return heard;
}

bool MemoryAudioPlayback::stopped() const
{
    std::lock_guard guard(m_lock);
    return m_stopped;
}

/*
 * Replays samples from memory on a repeating timer. Each tick runs deliverNext() on the source's
 * queue, which passes the next slice to the callback and moves the position on. The mutex guards
 * the timer and the callback, which start() and stop() change from other threads; the position is
 * used on the queue alone.
 */
#include "platform/audio/JVFileAudioSource.h"

#include <algorithm>

std::shared_ptr<JVFileAudioSource> JVFileAudioSource::fromFile(const std::string& path, std::size_t bufferFrames)
{
    auto wav = JVWavFile::read(path);
    return wav ? fromSamples(std::move(*wav), bufferFrames) : nullptr;
}

std::shared_ptr<JVFileAudioSource> JVFileAudioSource::fromSamples(JVWavFile samples, std::size_t bufferFrames)
{
    if (samples.channels.empty() || samples.sampleRate <= 0 || bufferFrames == 0)
        return nullptr;
    auto source = std::make_shared<JVFileAudioSource>();
    source->m_wav = std::move(samples);
    source->m_bufferFrames = bufferFrames;
    return source;
}

JVFileAudioSource::~JVFileAudioSource()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVFileAudioSource::start(BufferCallback onBuffer, FailureCallback)
{
    std::lock_guard guard(m_lock);
    if (m_timer)
        return;
    m_onBuffer = std::move(onBuffer);
    std::weak_ptr<JVFileAudioSource> weak = shared_from_this();
    // One tick lasts as long as the buffer's sound: 1024 frames at 44100 Hz make about 23 ms.
    m_timer = NSTimer::scheduledTimer(double(m_bufferFrames) / m_wav.sampleRate, true, m_queue, [weak] {
        if (auto self = weak.lock())
            self->deliverNext();
    });
}

void JVFileAudioSource::stop()
{
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard guard(m_lock);
        timer = std::move(m_timer);
        m_onBuffer = nullptr;
    }
    // Done outside the lock, because a running deliverNext() may need that lock and the wait below
    // would deadlock. From the callback itself the wait is skipped, since the queue cannot wait
    // for itself.
    if (timer)
        timer->invalidate();
    // A buffer being delivered finishes before stop returns.
    if (!m_queue->isCurrent())
        m_queue->sync([] {});
}

bool JVFileAudioSource::isRunning() const
{
    std::lock_guard guard(m_lock);
    return m_timer != nullptr;
}

void JVFileAudioSource::deliverNext()
{
    BufferCallback onBuffer;
    {
        std::lock_guard guard(m_lock);
        onBuffer = m_onBuffer;
    }
    std::size_t total = m_wav.frames();
    if (!onBuffer || total == 0)
        return;
    if (m_position >= total) {
        // Without looping the timer keeps ticking in silence, and isRunning() stays true.
        if (!m_loops)
            return;
        m_position = 0;
    }
    // The last slice may be short: 2500 frames in buffers of 1024 go out as 1024, 1024 and 452.
    std::size_t frames = std::min(m_bufferFrames, total - m_position);
    JVAudioBuffer buffer;
    buffer.frames = frames;
    buffer.sampleRate = m_wav.sampleRate;
    for (const auto& channel : m_wav.channels)
        buffer.channels.emplace_back(channel.data() + m_position, frames);
    m_position += frames;
    onBuffer(buffer);
}

/*
 * Plays queued samples through the sound server from a dedicated thread. Callers only append to
 * the queue under `m_lock`; the thread opens the link, takes one chunk at a time and writes it
 * under the loop's lock, sleeping while the server has no room. Where both locks are needed,
 * `m_lock` is taken first, and the thread never takes it while holding the loop's lock. Stopping
 * sets flags and wakes whichever wait the thread is in; the thread itself then closes the link.
 */
#include "platform/audio/PulseAudioPlayback.h"

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

#include <memory>

#include "platform/audio/PulseCorkFollower.h"
#include "platform/audio/PulseAudioCalls.h"

namespace {

// The link to the sound server: its loop, context and stream, which the
// loop's lock guards, and what keeps the stream's pause in step with the
// server's requests.
struct PulseLink {
    pa_threaded_mainloop* loop { nullptr };
    pa_context* context { nullptr };
    pa_stream* stream { nullptr };
    std::unique_ptr<PulseCorkFollower> corks;
};

// Runs on the loop's thread, which holds the loop's lock during callbacks. It only wakes the
// playback thread, which reads the state again itself, so one signal serves context, stream and
// room changes alike.
void signalLoop(void* user) { pa_threaded_mainloop_signal(static_cast<PulseLink*>(user)->loop, 0); }

void onContextState(pa_context*, void* user) { signalLoop(user); }
void onStreamState(pa_stream*, void* user) { signalLoop(user); }
void onWritable(pa_stream*, size_t, void* user) { signalLoop(user); }

// Waits, under the loop's lock, until the context and then the stream are
// ready; false when either fails or `stopping` is set.
bool openLink(PulseLink& link, const pa_sample_spec& format, const std::atomic<bool>& stopping,
    const std::atomic<bool>& corksHeld)
{
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "kalvorsmart");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "video");
    link.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(link.loop), "kalvorsmart", props);
    bool ok = link.context != nullptr;
    if (ok) {
        pa_context_set_state_callback(link.context, onContextState, &link);
        // Never starts a server of its own: a session without one plays nothing.
        ok = pa_context_connect(link.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }
    // The wait releases the loop's lock while it sleeps, letting callbacks run. A wake-up says
    // nothing about its cause, so the state and `stopping` are checked again each time round.
    while (ok) {
        pa_context_state_t state = pa_context_get_state(link.context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state) || stopping)
            ok = false;
        else
            pa_threaded_mainloop_wait(link.loop);
    }
    if (ok) {
        link.stream = pa_stream_new_with_proplist(link.context, "camera sound", &format, nullptr, props);
        ok = link.stream != nullptr;
    }
    if (ok) {
        pa_stream_set_state_callback(link.stream, onStreamState, &link);
        pa_stream_set_write_callback(link.stream, onWritable, &link);
        // In place before the stream connects, so a pause request cannot arrive with nobody
        // listening.
        link.corks = std::make_unique<PulseCorkFollower>(link.context, link.stream, corksHeld);
        pa_stream_set_event_callback(link.stream, PulseCorkFollower::onStreamEvent, link.corks.get());
        ok = pa_stream_connect_playback(link.stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) >= 0;
    }
    while (ok) {
        pa_stream_state_t state = pa_stream_get_state(link.stream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state) || stopping)
            ok = false;
        else
            pa_threaded_mainloop_wait(link.loop);
    }
    // Failures fall through to here rather than returning early, so the properties are freed on
    // every path. What was opened stays in `link` for closeLink().
    pa_proplist_free(props);
    return ok;
}

// Writes all of `chunk` as the server makes room; false when the stream
// fails or `stopping` is set. Under the loop's lock.
bool writeChunk(PulseLink& link, const std::vector<int16_t>& chunk, const std::atomic<bool>& stopping)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
    size_t left = chunk.size() * sizeof(int16_t);
    while (left > 0) {
        if (stopping || !PA_STREAM_IS_GOOD(pa_stream_get_state(link.stream)))
            return false;
        size_t room = pa_stream_writable_size(link.stream);
        if (room == size_t(-1))
            return false;
        if (room == 0) {
            // The server takes samples as it plays them, which paces the thread.
            pa_threaded_mainloop_wait(link.loop);
            continue;
        }
        // A chunk may take several rounds: with 4000 bytes left and room for 1500, this writes
        // 1500 and leaves 2500 for the next.
        size_t n = std::min(room, left);
        if (pa_stream_write(link.stream, bytes, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        bytes += n;
        left -= n;
    }
    return true;
}

// Works from any point openLink() reached, under the loop's lock. Pending pause operations are
// cancelled while the stream still exists, and callbacks are cleared before disconnecting so that
// none is called with the link half closed. The follower is freed only once the stream no longer
// points to it, and the context goes last because the stream belongs to it.
void closeLink(PulseLink& link)
{
    if (link.corks)
        link.corks->detach();
    if (link.stream) {
        pa_stream_set_event_callback(link.stream, nullptr, nullptr);
        pa_stream_set_write_callback(link.stream, nullptr, nullptr);
        pa_stream_set_state_callback(link.stream, nullptr, nullptr);
        pa_stream_disconnect(link.stream);
        pa_stream_unref(link.stream);
        link.stream = nullptr;
    }
    link.corks.reset();
    if (link.context) {
        pa_context_set_state_callback(link.context, nullptr, nullptr);
        pa_context_disconnect(link.context);
        pa_context_unref(link.context);
        link.context = nullptr;
    }
}

} // namespace

// Returns without waiting for the server; a link that cannot be opened shows up as an error from a
// later play().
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

// Success means queued, not heard. The samples are copied, so the caller may reuse its buffer at
// once.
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
    // Counted per channel, unlike the chunk's own size, so dividing by the rate gives seconds.
    m_queuedSamples += samplesPerChannel;
    m_wake.notify_one();
    return {};
}

void PulseAudioPlayback::stop()
{
    std::lock_guard guard(m_lock);
    m_stopped = true;
    // Repeats `m_stopped` as an atomic because openLink() and writeChunk() check it without
    // `m_lock`. It is set before the signal below, so a thread woken by that signal sees it.
    m_stopping = true;
    m_queue.clear();
    m_queuedSamples = 0;
    m_wake.notify_one();
    // A paused stream takes nothing, so a write waiting for room is woken.
    if (auto* loop = static_cast<pa_threaded_mainloop*>(m_loop)) {
        pa_threaded_mainloop_lock(loop);
        pa_threaded_mainloop_signal(loop, 0);
        pa_threaded_mainloop_unlock(loop);
    }
}

void PulseAudioPlayback::holdPauseRequests(bool held)
{
    // Cleared before resume(), which would otherwise still find the hold set and send nothing.
    m_corksHeld = held;
    if (held)
        return;
    std::lock_guard guard(m_lock);
    auto* loop = static_cast<pa_threaded_mainloop*>(m_loop);
    if (!loop || !m_corks)
        return;
    pa_threaded_mainloop_lock(loop);
    m_corks->resume();
    pa_threaded_mainloop_unlock(loop);
}

double PulseAudioPlayback::queuedSeconds() const
{
    std::lock_guard guard(m_lock);
    // Covers waiting chunks only, not the one being written or what the server has buffered: 2400
    // samples per channel at 48000 Hz give 0.05 s.
    return static_cast<double>(m_queuedSamples) / m_sampleRate;
}

void PulseAudioPlayback::fail()
{
    std::lock_guard guard(m_lock);
    m_failed = true;
    m_queue.clear();
    m_queuedSamples = 0;
}

void PulseAudioPlayback::run()
{
    pa_sample_spec format {};
    format.format = PA_SAMPLE_S16LE;
    format.rate = static_cast<uint32_t>(m_sampleRate);
    format.channels = static_cast<uint8_t>(m_channels);
    // Loaded with the first stream, not with the program.
    PulseLink link;
    link.loop = PulseAudioLibrary::shared() ? pa_threaded_mainloop_new() : nullptr;
    if (!link.loop || pa_threaded_mainloop_start(link.loop) < 0) {
        if (link.loop)
            pa_threaded_mainloop_free(link.loop);
        fail();
        return;
    }
    {
        // Published before the link is opened, so stop() can also wake a wait for a server that is
        // slow to answer.
        std::lock_guard guard(m_lock);
        m_loop = link.loop;
    }
    pa_threaded_mainloop_lock(link.loop);
    bool ok = openLink(link, format, m_stopping, m_corksHeld);
    pa_threaded_mainloop_unlock(link.loop);
    {
        std::lock_guard guard(m_lock);
        m_corks = link.corks.get();
    }
    while (ok) {
        std::vector<int16_t> chunk;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopped || !m_queue.empty(); });
            if (m_stopped)
                break;
            // Moved out so the write, which may block for long, runs without `m_lock` and play()
            // stays responsive.
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedSamples -= chunk.size() / m_channels;
        }
        pa_threaded_mainloop_lock(link.loop);
        ok = writeChunk(link, chunk, m_stopping);
        pa_threaded_mainloop_unlock(link.loop);
    }
    // A stop also makes openLink() and writeChunk() return false; only a false result without one
    // counts as a failed output.
    if (!ok && !m_stopping)
        fail();
    {
        // stop() and holdPauseRequests() use these pointers only under `m_lock`, so clearing them
        // here ensures neither touches the loop or follower once they are freed below.
        std::lock_guard guard(m_lock);
        m_loop = nullptr;
        m_corks = nullptr;
    }
    pa_threaded_mainloop_lock(link.loop);
    closeLink(link);
    pa_threaded_mainloop_unlock(link.loop);
    // Called with the lock released: stopping waits for the loop's thread, which needs that lock
    // to finish.
    pa_threaded_mainloop_stop(link.loop);
    pa_threaded_mainloop_free(link.loop);
}

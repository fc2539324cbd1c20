#pragma once
// PulseAudioPlayback: AudioPlayback through PulseAudio's asynchronous API
// (PipeWire serves it too), on a stream whose role is "video". A playback
// thread of its own writes the queued samples as the server takes them;
// where no server answers, play() fails with ErrorOutputFailed.
//
// The server may ask the stream to pause for another (a call: the cork
// request of its role-cork module) and later to play on: the stream pauses
// (keeping what is queued) or plays on as the last request says, also when
// the call ended before the pause reached the server (PulseCorkFollower),
// and each change is posted as the audio session's interruption notice
// (JVAudioInterruption.h), which the camera pages answer by stopping and
// restarting their sound.
//
// Thread-safety: any thread; the destructor stops and joins the thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioPlayback.h"

class PulseCorkFollower;

class PulseAudioPlayback : public AudioPlayback {
public:
    PulseAudioPlayback(int sampleRate, int channels);
    ~PulseAudioPlayback() override;

    Status play(const int16_t* pcm, size_t samplesPerChannel) override;
    void stop() override;
    double queuedSeconds() const override;
    int sampleRate() const override { return m_sampleRate; }
    int channels() const override { return m_channels; }

    // Tests: while held, the stream's pause operations wait unsent (the
    // notices still come), so a call can end before its pause reaches the
    // server; releasing sends what waits. Not from the server link's thread.
    void holdPauseRequests(bool held);

private:
    void run();
    void fail();

    int m_sampleRate;
    int m_channels;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<int16_t>> m_queue;
    size_t m_queuedSamples { 0 };
    bool m_stopped { false };
    bool m_failed { false };
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_corksHeld { false };
    // The link's follower of pause requests while it runs; m_lock.
    PulseCorkFollower* m_corks { nullptr };
    // The server link's loop (a pa_threaded_mainloop) while it runs; m_lock.
    void* m_loop { nullptr };
    std::thread m_thread;
};

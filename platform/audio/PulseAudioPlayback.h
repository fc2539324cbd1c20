#pragma once
// PulseAudioPlayback: AudioPlayback through PulseAudio's simple API (PipeWire
// serves it too). A playback thread of its own writes the queued samples;
// where no server answers, play() fails with ErrorOutputFailed.
//
// Thread-safety: any thread; the destructor stops and joins the thread.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioPlayback.h"

class PulseAudioPlayback : public AudioPlayback {
public:
    PulseAudioPlayback(int sampleRate, int channels);
    ~PulseAudioPlayback() override;

    Status play(const int16_t* pcm, size_t samplesPerChannel) override;
    void stop() override;
    double queuedSeconds() const override;
    int sampleRate() const override { return m_sampleRate; }
    int channels() const override { return m_channels; }

private:
    void run();

    int m_sampleRate;
    int m_channels;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<int16_t>> m_queue;
    size_t m_queuedSamples { 0 };
    bool m_stopped { false };
    bool m_failed { false };
    std::thread m_thread;
};

#pragma once
// JVPulseMicrophone: the desktop's microphone through PulseAudio's simple
// API (PipeWire serves it too): 32-bit float samples at the asked rate and
// channel count, read in buffers of about 5 ms on a capture thread of its
// own, which is the "audio thread" its callback runs on.
//
// Thread rule: start and stop from any thread; stop joins the capture thread.
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/audio/JVAudioSource.h"

class JVPulseMicrophone : public JVAudioSource {
public:
    JVPulseMicrophone(double sampleRate, int channels);
    ~JVPulseMicrophone() override;

    void start(BufferCallback onBuffer, FailureCallback failed) override;
    void stop() override;
    bool isRunning() const override { return m_running.load(); }
    double sampleRate() const override { return m_sampleRate; }

private:
    void capture(BufferCallback onBuffer, FailureCallback failed);

    double m_sampleRate;
    int m_channels;
    std::mutex m_lock;
    std::thread m_thread;
    std::atomic<bool> m_running { false };
};

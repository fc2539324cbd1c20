#pragma once
// MemoryAudioPlayback: an audio output that plays into memory, for tests.
// It behaves like a device that plays in real time on the platform clock:
// each chunk starts when the one before it has finished (or at once when the
// output was idle) and lasts its sample count over the rate. Tests read what
// was heard and when, after moving the clock.
//
// Thread-safety: any thread.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioPlayback.h"
#include "platform/foundation/Dispatch.h"

class MemoryAudioPlayback : public AudioPlayback {
public:
    struct Chunk {
        TimeInterval start; // monotonic platform time its first sample is heard
        TimeInterval end;
        std::vector<int16_t> samples;
    };

    MemoryAudioPlayback(int sampleRate, int channels);

    // Makes AudioPlayback::make() build memory sinks and returns a log of
    // every sink made until the returned guard goes away.
    struct Installed {
        std::vector<std::shared_ptr<MemoryAudioPlayback>> sinks() const;
        ~Installed();
        struct State;
        std::shared_ptr<State> state;
    };
    static std::unique_ptr<Installed> installAsDefault();

    Status play(const int16_t* pcm, size_t samplesPerChannel) override;
    void stop() override;
    double queuedSeconds() const override;
    int sampleRate() const override { return m_sampleRate; }
    int channels() const override { return m_channels; }

    // Every chunk accepted, with its playing time.
    std::vector<Chunk> chunks() const;
    // The samples heard by now on the platform clock (chunks fully or partly
    // played, cut at the present).
    std::vector<int16_t> heardSamples() const;
    bool stopped() const;

private:
    int m_sampleRate;
    int m_channels;
    mutable std::mutex m_lock;
    std::vector<Chunk> m_chunks;
    bool m_stopped { false };
};

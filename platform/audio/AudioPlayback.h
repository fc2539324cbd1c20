#pragma once
// AudioPlayback: plays 16-bit PCM (a camera's sound) on the desktop's audio
// output. play() queues the samples and returns at once; they are heard in
// order, after what was queued before.
//
//   auto out = AudioPlayback::make(16000, 1);
//   out->play(samples.data(), samples.size());   // mono: one sample a frame
//   out->stop();
//
// The output is PulseAudio's simple API (PulseAudioPlayback); tests select
// the memory sink (MemoryAudioPlayback), which records what was played and
// when on the platform clock:
//
//   auto sink = MemoryAudioPlayback::installAsDefault();   // until reset
//
// Thread-safety: play() and stop() from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"

extern const char* const kAudioPlaybackErrorDomain;

class AudioPlayback {
public:
    enum ErrorCode { ErrorUnsupported = 1, ErrorOutputFailed = 2, ErrorStopped = 3 };

    virtual ~AudioPlayback() = default;

    // Queues `samplesPerChannel` interleaved samples per channel.
    virtual Status play(const int16_t* pcm, size_t samplesPerChannel) = 0;
    // Drops what is still queued; later play() calls fail with ErrorStopped.
    virtual void stop() = 0;
    // Seconds of sound queued and not yet heard.
    virtual double queuedSeconds() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;

    // An output of the selected kind (PulseAudio unless a test chose
    // another). Rates 8000 to 48000, 1 or 2 channels; null otherwise.
    static std::shared_ptr<AudioPlayback> make(int sampleRate, int channels);

    using Factory = std::function<std::shared_ptr<AudioPlayback>(int sampleRate, int channels)>;
    // Replaces what make() builds; null puts PulseAudio back.
    static void setFactory(Factory factory);
};

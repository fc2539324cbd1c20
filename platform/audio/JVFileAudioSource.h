#pragma once
// JVFileAudioSource: plays a WAV file (or samples in memory) as if a
// microphone captured it: buffers of `bufferFrames` frames, one every
// bufferFrames / sampleRate seconds of the platform clock, delivered on a
// serial queue of its own. So tests move a ManualClock instead of waiting,
// and at the end of the file the source falls silent (or loops).
//
//   auto source = JVFileAudioSource::fromFile(path, 1024);
//   source->start(onBuffer, onFailure);
//   clock->advance(1.0);   // about 43 buffers at 44.1 kHz
//
// Thread rule: any thread; buffers on the source's queue.
#include <memory>
#include <mutex>

#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVWavFile.h"
#include "platform/foundation/Dispatch.h"

class JVFileAudioSource : public JVAudioSource, public std::enable_shared_from_this<JVFileAudioSource> {
public:
    // nullptr when the file is not a readable WAV.
    static std::shared_ptr<JVFileAudioSource> fromFile(const std::string& path, std::size_t bufferFrames = 1024);
    static std::shared_ptr<JVFileAudioSource> fromSamples(JVWavFile samples, std::size_t bufferFrames = 1024);
    ~JVFileAudioSource() override;

    void setLoops(bool loops) { m_loops = loops; }
    void start(BufferCallback onBuffer, FailureCallback failed) override;
    void stop() override;
    bool isRunning() const override;
    double sampleRate() const override { return m_wav.sampleRate; }
    std::shared_ptr<DispatchQueue> queue() const { return m_queue; }

private:
    void deliverNext();

    JVWavFile m_wav;
    std::size_t m_bufferFrames { 1024 };
    bool m_loops { false };
    std::size_t m_position { 0 };
    std::shared_ptr<DispatchQueue> m_queue { DispatchQueue::serial("JVFileAudioSource") };
    mutable std::mutex m_lock;
    std::shared_ptr<NSTimer> m_timer;
    BufferCallback m_onBuffer;
};

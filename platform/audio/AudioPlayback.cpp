/*
 * Builds audio outputs through one process-wide factory slot, falling back to PulseAudio while the
 * slot is empty.
 */
#include "platform/audio/AudioPlayback.h"

#include <mutex>

#include "platform/audio/PulseAudioPlayback.h"

const char* const kAudioPlaybackErrorDomain = "JVAudioPlaybackErrorDomain";

namespace {
std::mutex& factoryLock()
{
    static std::mutex lock;
    return lock;
}

AudioPlayback::Factory& installedFactory()
{
    static AudioPlayback::Factory factory;
    return factory;
}
}

std::shared_ptr<AudioPlayback> AudioPlayback::make(int sampleRate, int channels)
{
    // Checked before the factory is looked up, so a test's sink refuses the same formats; 8000 and
    // 48000 themselves pass.
    if (sampleRate < 8000 || sampleRate > 48000 || channels < 1 || channels > 2)
        return nullptr;
    Factory factory;
    {
        // Copied out so that the factory runs without the lock and may itself call setFactory().
        std::lock_guard guard(factoryLock());
        factory = installedFactory();
    }
    if (factory)
        return factory(sampleRate, channels);
    return std::make_shared<PulseAudioPlayback>(sampleRate, channels);
}

void AudioPlayback::setFactory(Factory factory)
{
    std::lock_guard guard(factoryLock());
    installedFactory() = std::move(factory);
}

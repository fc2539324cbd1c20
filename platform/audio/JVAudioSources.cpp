#include <atomic>
#include <mutex>

#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVPulseMicrophone.h"

namespace {

std::atomic<JVMicrophonePermission::State> gPermission { JVMicrophonePermission::State::Undetermined };

struct FactorySlot {
    std::mutex lock;
    JVAudioSources::Factory factory;
};

FactorySlot& factorySlot()
{
    static auto* slot = new FactorySlot;
    return *slot;
}

// Refuses to start while the permission is not granted; otherwise the real
// source.
class PermittedSource : public JVAudioSource {
public:
    explicit PermittedSource(std::shared_ptr<JVAudioSource> inner)
        : m_inner(std::move(inner))
    {
    }
    void start(BufferCallback onBuffer, FailureCallback failed) override
    {
        if (JVMicrophonePermission::state() != JVMicrophonePermission::State::Granted) {
            if (failed)
                failed(NSError(kJVAudioErrorDomain, 1, "microphone permission not granted"));
            return;
        }
        m_inner->start(std::move(onBuffer), std::move(failed));
    }
    void stop() override { m_inner->stop(); }
    bool isRunning() const override { return m_inner->isRunning(); }
    double sampleRate() const override { return m_inner->sampleRate(); }

private:
    std::shared_ptr<JVAudioSource> m_inner;
};

} // namespace

JVMicrophonePermission::State JVMicrophonePermission::state()
{
    return gPermission.load();
}

void JVMicrophonePermission::setState(State state)
{
    gPermission = state;
}

std::shared_ptr<JVAudioSource> JVAudioSources::makeMicrophone(double sampleRate, int channels)
{
    Factory factory;
    {
        std::lock_guard guard(factorySlot().lock);
        factory = factorySlot().factory;
    }
    std::shared_ptr<JVAudioSource> inner
        = factory ? factory(sampleRate, channels) : std::make_shared<JVPulseMicrophone>(sampleRate, channels);
    return inner ? std::make_shared<PermittedSource>(std::move(inner)) : nullptr;
}

void JVAudioSources::setMicrophoneFactory(Factory factory)
{
    std::lock_guard guard(factorySlot().lock);
    factorySlot().factory = std::move(factory);
}

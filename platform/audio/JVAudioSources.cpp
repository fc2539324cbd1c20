#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/audio/JVPulseMicrophone.h"
#include "platform/foundation/Dispatch.h"

namespace {

std::atomic<JVMicrophonePermission::State> gPermission { JVMicrophonePermission::State::Undetermined };
std::atomic<bool> gPromptAnswer { true };

std::string standInFile()
{
    const char* file = std::getenv("JV_MICROPHONE_FILE");
    return file ? std::string(file) : std::string();
}

struct FactorySlot {
    std::mutex lock;
    JVAudioSources::Factory factory;
};

FactorySlot& factorySlot()
{
    // Never deleted, so the slot stays usable while other statics are destroyed at exit.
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
        // Checked at each start, so a source made before the grant can start after it; a later
        // denial does not stop a running capture. The failure callback runs on the caller's
        // thread, before start() returns.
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

void JVMicrophonePermission::setPromptAnswer(bool granted)
{
    gPromptAnswer = granted;
}

void JVMicrophonePermission::request(std::function<void(bool granted)> handler)
{
    State expected = State::Undetermined;
    // Only an undetermined state takes the prompt answer: once denied, a request answers false
    // even if the prompt answer is true.
    gPermission.compare_exchange_strong(expected, gPromptAnswer.load() ? State::Granted : State::Denied);
    bool granted = gPermission.load() == State::Granted;
    DispatchQueue::main()->async([handler = std::move(handler), granted] {
        if (handler)
            handler(granted);
    });
}

std::shared_ptr<JVAudioSource> JVAudioSources::makeMicrophone(double sampleRate, int channels)
{
    Factory factory;
    {
        std::lock_guard guard(factorySlot().lock);
        factory = factorySlot().factory;
    }
    std::shared_ptr<JVAudioSource> inner;
    // The first match decides alone: a factory that returns null, or an unreadable file, gives
    // null and not the next choice. A file plays at its own rate and channel count, whatever was
    // asked.
    if (factory)
        inner = factory(sampleRate, channels);
    else if (std::string file = standInFile(); !file.empty())
        inner = JVFileAudioSource::fromFile(file);
    else
        inner = std::make_shared<JVPulseMicrophone>(sampleRate, channels);
    return inner ? std::make_shared<PermittedSource>(std::move(inner)) : nullptr;
}

void JVAudioSources::setMicrophoneFactory(Factory factory)
{
    std::lock_guard guard(factorySlot().lock);
    factorySlot().factory = std::move(factory);
}

bool JVAudioSources::hasMicrophone()
{
    {
        std::lock_guard guard(factorySlot().lock);
        if (factorySlot().factory)
            return true;
    }
    // A named file settles the answer, as in makeMicrophone(): if it does not exist, the result is
    // false even with a PulseAudio server running.
    if (std::string file = standInFile(); !file.empty())
        return std::filesystem::is_regular_file(file);
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", error);
}

#pragma once
// JVSmartSpeechService: one voice exchange of voice control. A press
// records the microphone (16 kHz mono, resampled from whatever the source
// delivers); its end writes a real WAV file, sends its bytes for
// recognition over the cloud speech road and submits the words heard as a
// command for the current home; the delegate hears each step. The file is
// removed once its upload has answered. A cancelled press (stopListening)
// stops the recording and throws it away: nothing is sent.
//
//   auto speech = JVSmartSpeechService::sharedInstance();
//   speech->setDelegate(screen);
//   speech->startListening();  ...  speech->finishSpeaking();
//
// Thread-safety: call on the main thread; audio arrives on the source's
// thread and is handed over under a lock; the delegate is called on the
// main queue, and only while it lives.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modulekit/services/JVVoiceProtocol.h"
#include "platform/foundation/NSError.h"

class JVAudioSource;
class JarvoSmartSpeechService;

// The same four answers as the optional engine's delegate.
using JVSmartSpeechServiceDelegate = JVVoiceServiceDelegate;

inline constexpr const char* JV_EVENT_SPEECH_COMMIT = "f8277f0eef6e22e16c5dc924bdb52707";

class JVSmartSpeechService : public std::enable_shared_from_this<JVSmartSpeechService> {
public:
    static constexpr double kSampleRate = 16000;

    static std::shared_ptr<JVSmartSpeechService> sharedInstance();
    // A service of its own, for tests: where the recording goes (empty: in
    // Documents of the data root in use at each press), the cloud road and
    // the home asked for.
    JVSmartSpeechService(std::string recordingPath, std::shared_ptr<JarvoSmartSpeechService> speech,
        std::function<std::int64_t()> currentHomeId);
    ~JVSmartSpeechService();

    void startListening();
    void finishSpeaking();
    void stopListening();
    void commitWithText(const std::string& text);

    bool isRecording() const;
    std::string recordingPath() const;

    std::shared_ptr<JVSmartSpeechServiceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<JVSmartSpeechServiceDelegate>& delegate) { m_delegate = delegate; }

    // Mono samples brought to 16 kHz by linear interpolation.
    // A source's rate must lie in kMinSourceRate..kMaxSourceRate; the
    // result holds at most kMaxSeconds (a longer recording is cut).
    static constexpr double kMinSourceRate = 8000;
    static constexpr double kMaxSourceRate = 48000;
    static constexpr double kMaxSeconds = 60;
    static std::vector<float> resample(const std::vector<float>& samples, double fromRate);

private:
    void endRecording();
    void upload(std::uint64_t generation, const std::string& path);
    void reportFailure(const NSError& error);
    void notify(std::function<void(JVSmartSpeechServiceDelegate&)> call);

    std::string m_path;
    std::shared_ptr<JarvoSmartSpeechService> m_speech;
    std::function<std::int64_t()> m_currentHomeId;
    std::weak_ptr<JVSmartSpeechServiceDelegate> m_delegate;

    std::shared_ptr<JVAudioSource> m_source;
    std::uint64_t m_generation { 0 };
    mutable std::mutex m_lock;
    std::vector<float> m_samples;
    double m_sourceRate { 0 };
};

#pragma once
// JVAudioSource: where captured audio comes from. A source delivers buffers
// of 32-bit float samples, one array per channel (not interleaved), to its
// buffer callback on its own thread or queue (the "audio thread"); the
// samples live only for the length of the call.
//
//   auto mic = JVAudioSources::makeMicrophone(44100, 1);
//   mic->start([](const JVAudioBuffer& b) { ... }, [](const NSError& e) { ... });
//   mic->stop();
//
// The microphone obeys the platform's microphone permission
// (JVMicrophonePermission): denied or undetermined, start fails at once.
// Tests install a factory that hands out file sources instead
// (JVAudioSources::setMicrophoneFactory), so no test needs a microphone;
// the app without a microphone plays `JV_MICROPHONE_FILE` (a WAV file) as
// its stand-in, from the start at every capture.
//
// Thread rule: start and stop from any thread; callbacks on the source's
// thread; stop waits until no callback runs.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

// One delivered buffer: `channels` spans of `frames` samples each.
struct JVAudioBuffer {
    std::vector<std::span<const float>> channels;
    std::size_t frames { 0 };
    double sampleRate { 0 };
};

class JVAudioSource {
public:
    using BufferCallback = std::function<void(const JVAudioBuffer& buffer)>;
    using FailureCallback = std::function<void(const NSError& error)>;

    virtual ~JVAudioSource() = default;
    // Starts delivering; a second start while running changes nothing.
    // `failed` is called at most once, when capture cannot start or breaks.
    virtual void start(BufferCallback onBuffer, FailureCallback failed) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual double sampleRate() const = 0;
};

// The error domain of the audio layer.
inline constexpr const char* kJVAudioErrorDomain = "JVAudioErrorDomain";

// The platform's microphone permission; "undetermined" until the user (or a
// setting, or a test) decides.
class JVMicrophonePermission {
public:
    enum class State { Undetermined, Denied, Granted };
    static State state();
    static void setState(State state);
    // Asked while undetermined, the user answers with the prompt answer
    // (allow unless set otherwise); the answer comes on the main queue.
    static void request(std::function<void(bool granted)> handler);
    static void setPromptAnswer(bool granted);
};

class JVAudioSources {
public:
    using Factory = std::function<std::shared_ptr<JVAudioSource>(double sampleRate, int channels)>;
    // The microphone (PulseAudio), or what the installed factory makes.
    static std::shared_ptr<JVAudioSource> makeMicrophone(double sampleRate, int channels);
    // nullptr restores the real microphone.
    static void setMicrophoneFactory(Factory factory);
    // Whether anything can capture: an installed factory, the stand-in
    // file, or a PulseAudio server to ask.
    static bool hasMicrophone();
};

#pragma once
// JVRCTMusicDelegate: the app's one music analyser. While a subscriber
// wants it, the microphone listens; buffers louder than the threshold
// (5 x rms > 2 x threshold) feed a rolling FFT of 4096 samples, the
// strongest frequency is named as a note ("A4"), and each new note becomes
// a colour record {"R", "G", "B", "C", "L"}, delivered to every subscriber
// at most once per 180 ms.
//
// Each music module holds a subscription of its own; dropping it removes
// only that subscriber, and the microphone stops once no subscription
// wants it. The threshold is the analyser's, set by whoever set it last,
// and returns to 0.1 when the last subscription goes.
//
//   auto sub = JVRCTMusicDelegate::sharedInstance()->subscribe([](const Value& rgb) { ... });
//   sub->setListening(true);
//
// Thread rule: any thread for the calls; the microphone's buffers are
// copied on the audio thread and analysed on the main queue, where colours
// are delivered.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/JVRollingFFT.h"
#include "platform/foundation/Value.h"

class JVAudioSource;

class JVRCTMusicDelegate : public std::enable_shared_from_this<JVRCTMusicDelegate> {
public:
    using ColorSink = std::function<void(const Value& rgb)>;
    static constexpr float kDefaultThreshold = 0.1f;
    static constexpr double kMinimumInterval = 180.0;  // milliseconds

    class Subscription {
    public:
        ~Subscription();
        // Starts or stops this subscriber's wish for the microphone.
        void setListening(bool on);
        bool isListening() const;

    private:
        friend class JVRCTMusicDelegate;
        std::weak_ptr<JVRCTMusicDelegate> m_owner;
        std::uint64_t m_id { 0 };
    };

    static std::shared_ptr<JVRCTMusicDelegate> sharedInstance();
    JVRCTMusicDelegate() = default;
    ~JVRCTMusicDelegate();

    std::shared_ptr<Subscription> subscribe(ColorSink sink);

    float threshold() const;
    // A negative threshold sets the default.
    void setThreshold(float threshold);
    bool isMicrophoneRunning() const;
    std::optional<std::string> tempNo() const;

    // The colour record of a note name ("C#5"), with `pick` choosing the
    // first (even) or second (odd) colour of its row.
    static Value colorForNote(const std::string& note, std::uint32_t pick);
    // Runs the loudness test and the FFT on one buffer (main queue).
    void analyse(const std::vector<float>& samples, double sampleRate);
    // Names a note's colour and delivers it when 180 ms have passed.
    void convertColor(const std::string& note);
    // Tests pick the colours; the default draws a fresh random number.
    void setRandomSource(std::function<std::uint32_t()> random);

private:
    struct Subscriber {
        std::uint64_t id;
        ColorSink sink;
        bool listening { false };
    };
    void unsubscribe(std::uint64_t id);
    void setListening(std::uint64_t id, bool on);
    void updateMicrophone();

    mutable std::mutex m_lock;
    std::vector<Subscriber> m_subscribers;
    std::uint64_t m_nextId { 1 };
    float m_threshold { kDefaultThreshold };
    std::optional<std::string> m_tempNo;
    double m_sendTimeInterval { 0 };
    std::shared_ptr<JVAudioSource> m_microphone;
    std::unique_ptr<JVRollingFFT> m_fft;
    std::function<std::uint32_t()> m_random;
};

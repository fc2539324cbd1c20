#pragma once
// AVAudioSession: the process's one audio session, as the camera kit sets
// it before a talk: a category with its options, a mode, an active flag and
// the speaker override. It is the app's stated intent: PulseAudio has no
// session of this kind, so nothing here changes how streams are routed or
// mixed (the sound server's own cork requests reach the pages through
// JVAudioInterruption). What the platform enforces is kept: an option the
// category does not take, or the speaker override outside play-and-record,
// is refused, and a new category drops the override. Going inactive with
// NotifyOthersOnDeactivation tells the other listeners in the process, by
// the interruption notice, that their interruption ended and they may
// resume.
//
//   auto& session = AVAudioSession::sharedInstance();
//   session.setCategory_withOptions(AVAudioSessionCategory::PlayAndRecord,
//       AVAudioSessionCategoryOptionAllowBluetooth | AVAudioSessionCategoryOptionDefaultToSpeaker);
//   session.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker);
//   session.setActive(true);
//
// Thread-safety: any thread; the notice is heard on the main queue.

#include <cstdint>
#include <mutex>

#include "platform/foundation/NSError.h"

enum class AVAudioSessionCategory { Ambient, SoloAmbient, Playback, Record, PlayAndRecord, MultiRoute };
enum class AVAudioSessionMode { Default, VoiceChat, VideoChat, VideoRecording, Measurement, MoviePlayback, SpokenAudio };
enum class AVAudioSessionPortOverride { None, Speaker };

using AVAudioSessionCategoryOptions = unsigned;
inline constexpr AVAudioSessionCategoryOptions AVAudioSessionCategoryOptionMixWithOthers = 0x1;
inline constexpr AVAudioSessionCategoryOptions AVAudioSessionCategoryOptionDuckOthers = 0x2;
inline constexpr AVAudioSessionCategoryOptions AVAudioSessionCategoryOptionAllowBluetooth = 0x4;
inline constexpr AVAudioSessionCategoryOptions AVAudioSessionCategoryOptionDefaultToSpeaker = 0x8;

using AVAudioSessionSetActiveOptions = unsigned;
inline constexpr AVAudioSessionSetActiveOptions AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation = 0x1;

// The refusals' domain and code (a parameter the session does not take).
inline constexpr const char* kAVAudioSessionErrorDomain = "AVAudioSessionErrorDomain";
inline constexpr long kAVAudioSessionErrorCodeBadParam = -50;

class AVAudioSession {
public:
    static AVAudioSession& sharedInstance();

    AVAudioSessionCategory category() const;
    AVAudioSessionCategoryOptions categoryOptions() const;
    AVAudioSessionMode mode() const;
    bool isActive() const;
    AVAudioSessionPortOverride outputPortOverride() const;

    // Refused when an option does not belong to the category: the speaker
    // default only with play-and-record, Bluetooth only where the session
    // records, mixing and ducking only where it plays.
    Status setCategory_withOptions(AVAudioSessionCategory category, AVAudioSessionCategoryOptions options = 0);
    Status setMode(AVAudioSessionMode mode);
    // The speaker in place of the receiver; only for play-and-record.
    Status overrideOutputAudioPort(AVAudioSessionPortOverride port);
    Status setActive(bool active, AVAudioSessionSetActiveOptions options = 0);

    // Back to the state at launch (solo ambient, inactive), for tests.
    void reset();

private:
    AVAudioSession() = default;

    mutable std::mutex m_lock;
    AVAudioSessionCategory m_category { AVAudioSessionCategory::SoloAmbient };
    AVAudioSessionCategoryOptions m_options { 0 };
    AVAudioSessionMode m_mode { AVAudioSessionMode::Default };
    AVAudioSessionPortOverride m_override { AVAudioSessionPortOverride::None };
    bool m_active { false };
};

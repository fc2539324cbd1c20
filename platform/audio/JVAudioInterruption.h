#pragma once
// The audio session's interruption notice as the camera pages observe it:
// posted on the main queue when the sound server asks a playing stream to
// pause for another (a call, say: PulseAudio's cork request) and again
// when it may play on (the uncork request). The user info holds the type
// under kJVAudioSessionInterruptionTypeKey: 1 began, 0 ended.
//
//   center.addObserver(self, kJVAudioSessionInterruptionNotificationName, handler);
//
// Thread-safety: any thread may post; observers hear it on the main queue.

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

inline constexpr const char* kJVAudioSessionInterruptionNotificationName = "AVAudioSessionInterruptionNotification";
inline constexpr const char* kJVAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr std::int64_t kJVAudioSessionInterruptionTypeBegan = 1;
inline constexpr std::int64_t kJVAudioSessionInterruptionTypeEnded = 0;
// With an end: whether the listener may play on (1) or should wait (0).
inline constexpr const char* kJVAudioSessionInterruptionOptionKey = "AVAudioSessionInterruptionOptionKey";
inline constexpr std::int64_t kJVAudioSessionInterruptionOptionShouldResume = 1;

// The notice's type, when its user info holds a number under the key.
inline std::optional<std::int64_t> jv_audioInterruptionType(const Value& userInfo)
{
    const Value& type = userInfo[kJVAudioSessionInterruptionTypeKey];
    if (!type.isNumber())
        return std::nullopt;
    return type.intValue();
}

// Posts the notice for `type` on the main queue.
void JVPostAudioSessionInterruption(std::int64_t type);

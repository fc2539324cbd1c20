#pragma once
// JVFeedbackKey: a feedback thread's key, "<hdId>:<hdType>": the subject
// (a device id, or "app") and the cloud's topic number. A key without ":"
// or without a subject names no thread and is refused; a topic that is not
// a number reads as 0.
//
//   auto key = JVFeedbackKey::parse("bf01:8");   // {"bf01", 8}
//   JVFeedbackKey::make("bf01", 8);              // "bf01:8"
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"

struct JVFeedbackKey {
    std::string hdId;
    std::int32_t hdType { 0 };

    static std::optional<JVFeedbackKey> parse(std::string_view key);
    // The refusal callers show for a key parse() rejects.
    static NSError invalidKeyError(std::string_view key);
    static std::string make(const std::string& hdId, std::int64_t hdType);
    // The text's length as the platform counts it (UTF-16 code units).
    static std::size_t utf16Length(std::string_view text);
};

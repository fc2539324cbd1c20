#pragma once
// JVMP4Duration: a recording's length from its MP4 movie header ("moov" /
// "mvhd"), and the "mm:ss" text the album shows. Every box length is
// checked against what is left; a file that is no such MP4 has no length.
//
//   auto seconds = JVMP4Duration::secondsOfFile(path);   // nullopt: unreadable
//   std::string text = JVMP4Duration::text(75);         // "01:15"
//
// Thread-safety: stateless.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class JVMP4Duration {
public:
    static std::optional<std::int64_t> secondsOfBytes(const Bytes& mp4);
    static std::optional<std::int64_t> secondsOfFile(const std::string& path);
    static std::string text(std::int64_t seconds);
};

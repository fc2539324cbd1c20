#pragma once
// CamSimClip: a stretch of a camera's picture in the clip form the cloud
// keeps (docs/protocols.md 65.4): "JVCS", version 1, u16be width, u16be
// height, u8 fps, then one record per access unit: u64be frame time in ms,
// u8 flags (1 = key frame), u32be length and the H.264 Annex B bytes. The
// first unit is a key frame with SPS and PPS in front. The pictures carry
// the time-code band, so a player's frames tell which instant they show.
// A sound-only clip holds the microphone's tone (CamSimAudio) instead.
//
//   Bytes clip = CamSimClip::film({ .name = "Porch", .startMs = t, .endMs = t + 10000 });
//
// Thread-safety: stateless; each call draws on its own scene.

#include <cstdint>
#include <string>

#include "platform/foundation/Bytes.h"

class CamSimClip {
public:
    struct Shot {
        std::string name;
        std::uint8_t cameraIndex { 0 };
        std::uint64_t startMs { 0 };
        std::uint64_t endMs { 0 };
        int width { 256 };
        int height { 144 };
        int fps { 5 };
    };
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 10;

    // The clip of [startMs, endMs): one frame per 1/fps s; empty when the
    // span is empty or the encoder cannot start.
    static Bytes film(const Shot& shot);
    // The microphone's sound alone over [startMs, endMs): size and rate 0,
    // one record per 20 ms Opus packet, flagged as sound (2); empty when
    // the span is empty or the encoder cannot start.
    static Bytes record(const Shot& shot);
    // The JPEG of the one picture at `shot.startMs`.
    static Bytes still(const Shot& shot);
};

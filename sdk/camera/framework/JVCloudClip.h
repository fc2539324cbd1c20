#pragma once
// JVCloudClip: the clip form cloud objects and message clips carry
// (docs/protocols.md 65.4): "JVCS", version 1, size and rate, then per
// record its time in ms, flags, its length and its bytes: an H.264 Annex B
// access unit, or with the sound flag a 20 ms Opus packet (16 kHz mono).
// A clip of sound alone has size and rate 0. parse() takes untrusted
// bytes: a short, cut or oversized record fails the whole clip.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Bytes.h"

struct JVCloudClip {
    struct Unit {
        std::uint64_t timeMs { 0 };
        bool keyFrame { false };
        bool audio { false };
        Bytes data;
        // The clip header's picture size, which the stream may not exceed.
        int width { 0 };
        int height { 0 };
    };
    int width { 0 };
    int height { 0 };
    int fps { 0 };
    std::vector<Unit> units;

    bool hasVideo() const;

    static constexpr std::uint8_t kKeyFrameFlag = 1;
    static constexpr std::uint8_t kAudioFlag = 2;
    static constexpr std::uint64_t kAudioPacketMs = 20;
    static constexpr std::size_t kMaxUnitBytes = 4 * 1024 * 1024;
    static std::optional<JVCloudClip> parse(const Bytes& bytes);
};

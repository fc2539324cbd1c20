#pragma once
// JVCloudClip: the clip form cloud objects and message clips carry
// (docs/protocols.md 65.4): "JVCS", version 1, size and rate, then per
// access unit its time in ms, a key-frame flag, its length and its H.264
// Annex B bytes. parse() takes untrusted bytes: a short, cut or oversized
// record fails the whole clip.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Bytes.h"

struct JVCloudClip {
    struct Unit {
        std::uint64_t timeMs { 0 };
        bool keyFrame { false };
        Bytes data;
    };
    int width { 0 };
    int height { 0 };
    int fps { 0 };
    std::vector<Unit> units;

    static constexpr std::size_t kMaxUnitBytes = 4 * 1024 * 1024;
    static std::optional<JVCloudClip> parse(const Bytes& bytes);
};

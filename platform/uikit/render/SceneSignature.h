#pragma once
// SceneSignature: a fingerprint of what the screen shows, taken from the
// visible windows' layer trees (which layers, their geometry, opacity,
// colours and content versions), without drawing anything. Two equal
// signatures mean a frame drawn now would show the same picture as before,
// so a still screen needs no new frame; work that changes nothing on
// screen (a poll, a timer that finds nothing to do) leaves it alone.
//
//   std::uint64_t before = SceneSignature::ofScreen();
//   ...
//   if (SceneSignature::ofScreen() != before) redraw();
//
// Layout is not run: lay the windows out first to see pending changes.
// Thread-safety: main thread only.

#include <cstdint>

class CALayer;

class SceneSignature {
public:
    static std::uint64_t ofScreen();
    static std::uint64_t ofLayer(const CALayer& layer);
};

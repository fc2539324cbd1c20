#pragma once
// JarvoSmartCameraMotionRegion: the camera's motion-detection region, the
// text of its region point: one compact JSON object, keys in a fixed order,
// whole percentages of the picture:
//
//   {"num":1,"region0":{"x":25,"y":25,"xlen":50,"ylen":50}}
//
// Reading takes "region0" and its four members only (numbers or numeric
// texts); anything else reads as the zero region, which stands for the
// whole picture.
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

struct JarvoSmartCameraMotionRegion {
    std::int64_t x { 0 }, y { 0 }, xlen { 0 }, ylen { 0 };

    bool isZero() const { return x == 0 && y == 0 && xlen == 0 && ylen == 0; }
    bool operator==(const JarvoSmartCameraMotionRegion&) const = default;

    static JarvoSmartCameraMotionRegion parse(const std::string& text);
    std::string text() const;
};

/*
 * Takes 128 bits from the bottom twelfth of the luma plane, two rows of 64, and returns them as a
 * time, a camera position and an index once the checksum agrees. Nothing is kept between calls.
 */
#pragma once
// Reads camsim's time-code band (docs/protocols.md 63.9) back from a
// decoded picture's luma plane.

#include <cstdint>
#include <optional>

#include "platform/media/PixelBuffer.h"

struct TimeCode {
    std::uint64_t timeMs { 0 };
    std::int16_t pan { 0 };
    std::int16_t tilt { 0 };
    std::uint8_t zoom { 0 };
    std::uint8_t cameraIndex { 0 };
};

// Nothing when the band's sum does not check (a torn or foreign picture).
inline std::optional<TimeCode> readTimeCode(const PixelBuffer& picture)
{
    int w = picture.width(), h = picture.height();
    // Rounding to an even height gives both rows equal halves. At 640 × 360 the band is 30 high,
    // sampled at y 337 and 352, and bit 0 at x 5, clear of the cell edges.
    int band = (h / 12 / 2) * 2;
    std::uint8_t bytes[16] {};
    for (int row = 0; row < 2; ++row) {
        int y = h - band + row * band / 2 + band / 4;
        for (int bit = 0; bit < 64; ++bit) {
            int x = int((bit + 0.5) * w / 64);
            if (picture.lumaRow(y)[x] > 128)
                bytes[row * 8 + bit / 8] |= std::uint8_t(1 << (7 - bit % 8));
        }
    }
    std::uint16_t sum = 0;
    for (int i = 0; i < 14; ++i)
        sum = std::uint16_t(sum + bytes[i]);
    if (sum != std::uint16_t(bytes[14] << 8 | bytes[15]))
        return std::nullopt;
    TimeCode code;
    for (int i = 0; i < 8; ++i)
        code.timeMs = code.timeMs << 8 | bytes[i];
    // High byte first; the cast restores the sign, so FF FE is -2.
    code.pan = std::int16_t(bytes[8] << 8 | bytes[9]);
    code.tilt = std::int16_t(bytes[10] << 8 | bytes[11]);
    code.zoom = bytes[12];
    code.cameraIndex = bytes[13];
    return code;
}

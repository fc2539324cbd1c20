#pragma once
// camsim's time-code band (docs/protocols.md 63.9) read from a picture a
// page shows, when the picture is all the test can see.

#include <cstdint>
#include <optional>

#include "platform/uikit/graphics/UIImage.h"
#include "tests/sdk/camera/TimeCodeBand.h"

// camsim's time-code band (docs/protocols.md 63.9) read from a shown
// picture: the band's bits are white or black, so green says which.
// Nothing when its sum does not check.
inline std::optional<TimeCode> pictureTimeCode(const UIImagePtr& picture)
{
    if (!picture)
        return std::nullopt;
    int w = picture->pixelWidth(), h = picture->pixelHeight();
    int band = (h / 12 / 2) * 2;
    std::uint8_t bytes[16] {};
    for (int row = 0; row < 2; ++row) {
        int y = h - band + row * band / 2 + band / 4;
        for (int bit = 0; bit < 64; ++bit)
            if (((picture->pixelAt(int((bit + 0.5) * w / 64), y) >> 8) & 0xFF) > 128)
                bytes[row * 8 + bit / 8] |= std::uint8_t(1 << (7 - bit % 8));
    }
    std::uint16_t sum = 0;
    for (int i = 0; i < 14; ++i)
        sum = std::uint16_t(sum + bytes[i]);
    if (sum != std::uint16_t(bytes[14] << 8 | bytes[15]))
        return std::nullopt;
    TimeCode code;
    for (int i = 0; i < 8; ++i)
        code.timeMs = code.timeMs << 8 | bytes[i];
    code.pan = std::int16_t(bytes[8] << 8 | bytes[9]);
    code.tilt = std::int16_t(bytes[10] << 8 | bytes[11]);
    code.zoom = bytes[12];
    code.cameraIndex = bytes[13];
    return code;
}

inline std::optional<std::uint64_t> bandTimeMs(const UIImagePtr& picture)
{
    auto code = pictureTimeCode(picture);
    return code ? std::optional<std::uint64_t>(code->timeMs) : std::nullopt;
}

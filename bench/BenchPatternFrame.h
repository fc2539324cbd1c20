#pragma once
// A 4:2:0 frame of diagonal ramps for the video benchmarks: every pixel
// differs from its neighbours, so no converter gets a free run of one value.

#include <cstdint>

#include "platform/media/PixelBuffer.h"

inline PixelBufferRef benchPatternFrame(int width, int height)
{
    auto frame = PixelBuffer::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame->lumaRow(y)[x] = static_cast<std::uint8_t>(16 + (x * 7 + y * 3) % 220);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            frame->chromaRow(y)[x] = static_cast<std::uint8_t>(64 + (x + y) % 128);
    return frame;
}

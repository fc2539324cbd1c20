#pragma once
// NV12 frames for the renderer tests: flat colours, and a frame with one
// bright line to see where the picture lands.

#include <cstring>

#include "platform/media/PixelBuffer.h"
#include "platform/uikit/graphics/UIImage.h"

namespace video_frames {

inline PixelBufferRef flat(int width, int height, uint8_t y, uint8_t u = 128, uint8_t v = 128,
    PixelBuffer::ColorMatrix matrix = PixelBuffer::ColorMatrix::Unspecified)
{
    auto frame = PixelBuffer::create(width, height);
    for (int row = 0; row < height; ++row)
        std::memset(frame->lumaRow(row), y, width);
    for (int row = 0; row < height / 2; ++row) {
        for (int x = 0; x < width / 2; ++x) {
            frame->chromaRow(row)[2 * x] = u;
            frame->chromaRow(row)[2 * x + 1] = v;
        }
    }
    frame->setColorMatrix(matrix);
    return frame;
}

// Black with a white column at `column` and a white row at `row`.
inline PixelBufferRef cross(int width, int height, int column, int row)
{
    auto frame = flat(width, height, 16);
    for (int y = 0; y < height; ++y)
        frame->lumaRow(y)[column] = 235;
    std::memset(frame->lumaRow(row), 235, width);
    return frame;
}

inline int red(uint32_t argb) { return (argb >> 16) & 0xff; }
inline int green(uint32_t argb) { return (argb >> 8) & 0xff; }
inline int blue(uint32_t argb) { return argb & 0xff; }

// The brightest column along `row`, and the brightest row along `column`.
inline int brightestColumn(const UIImage& image, int row)
{
    int best = -1, level = -1;
    for (int x = 0; x < image.pixelWidth(); ++x) {
        if (green(image.pixelAt(x, row)) > level) {
            level = green(image.pixelAt(x, row));
            best = x;
        }
    }
    return best;
}

inline int brightestRow(const UIImage& image, int column)
{
    int best = -1, level = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        if (green(image.pixelAt(column, y)) > level) {
            level = green(image.pixelAt(column, y));
            best = y;
        }
    }
    return best;
}

} // namespace video_frames

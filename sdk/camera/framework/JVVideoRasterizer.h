#pragma once
// JVVideoRasterizer: the renderer's drawing stage in software. It paints
// one NV12 picture as a textured rectangle into an RGB bitmap the way the
// renderer's shader program would on a GPU: the rectangle's corners come
// in clip coordinates (-1 to 1, y up), the picture is sampled with linear
// filtering clamped to its edges (the chroma plane at half size), and each
// sample goes through
//     Y = (luma − 16/255) × lumaFactor, (U, V) = (chroma − 0.5) × chromaFactor,
//     RGB = matrix × (Y, U, V)      (matrix given in column order)
// clamped to 0...1. Pixels outside the rectangle are opaque black.
//
// Pure: no I/O, no state; safe from any thread.

#include <cstdint>
#include <vector>

#include "platform/media/PixelBuffer.h"

struct JVVideoQuad {
    float left { -1 }, right { 1 }, bottom { -1 }, top { 1 };
    bool operator==(const JVVideoQuad&) const = default;
};

struct JVVideoColor {
    const float* matrix; // 9 floats, column order
    float lumaFactor { 1 };
    float chromaFactor { 1 };
    bool operator==(const JVVideoColor&) const = default;
};

// BT.709 (the default) and BT.601, as the shader takes them.
extern const float kJVColorConversion709[9];
extern const float kJVColorConversion601[9];

class JVVideoRasterizer {
public:
    // Paints `picture` into `out` (width × height pixels, 0xFFRRGGBB, rows
    // top first), resizing it as needed.
    static void draw(const PixelBuffer& picture, const JVVideoQuad& quad, const JVVideoColor& color, int width,
        int height, std::vector<uint32_t>& out);
    static void clear(int width, int height, std::vector<uint32_t>& out);
};

/*
 * Copies the luma row by row to drop the stride padding, then splits the interleaved chroma into
 * two planes behind it, all in one buffer.
 */
#include "features/camera/fisheye/JVFisheyeFrameConverter.h"

#include <cstring>

namespace JVFisheyeFrameConverter {

Bytes toI420(const NV12Frame& f)
{
    if (!f.luma || !f.chroma || f.width < 1 || f.height < 1)
        return {};
    std::size_t w = std::size_t(f.width), h = std::size_t(f.height), cw = w / 2, ch = h / 2;
    // A stride shorter than a row would read into the next row, or past the
    // plane.
    if (f.lumaStride < w || (ch > 0 && f.chromaStride < 2 * cw))
        return {};
    // A 5 x 3 frame has cw 2 and ch 1: 15 luma bytes, 2 Cb and 2 Cr, 19 in all.
    Bytes out(w * h + 2 * cw * ch);
    std::uint8_t* y = out.data();
    for (std::size_t row = 0; row < h; ++row)
        std::memcpy(y + row * w, f.luma + row * f.lumaStride, w);
    std::uint8_t* u = y + w * h;
    std::uint8_t* v = u + cw * ch;
    for (std::size_t row = 0; row < ch; ++row) {
        const std::uint8_t* pairs = f.chroma + row * f.chromaStride;
        for (std::size_t j = 0; j < cw; ++j) {
            *u++ = pairs[2 * j];
            *v++ = pairs[2 * j + 1];
        }
    }
    return out;
}

} // namespace JVFisheyeFrameConverter

#pragma once
// JVFisheyeFrameConverter: a decoded frame of two planes (luma, then Cb and
// Cr interleaved at half resolution, each plane with its own row stride)
// as packed planar I420: w × h luma, then (w/2) × (h/2) Cb, then Cr. Odd
// sizes round the chroma down: the last column or row has no chroma of
// its own. Bytes past the width of a source row are skipped.
//
//   Bytes i420 = JVFisheyeFrameConverter::toI420({ y, yStride, uv, uvStride, w,
//   h });
//
// Thread-safety: a pure function; it runs on the thread that delivers the
// frame.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Bytes.h"

namespace JVFisheyeFrameConverter {

struct NV12Frame {
    const std::uint8_t* luma { nullptr };
    std::size_t lumaStride { 0 };
    const std::uint8_t* chroma { nullptr };
    std::size_t chromaStride { 0 };
    int width { 0 };
    int height { 0 };
};

// w·h·3/2 bytes (rounded down); empty for a frame without planes, with a
// size below 1 or strides shorter than its rows.
Bytes toI420(const NV12Frame& frame);

} // namespace JVFisheyeFrameConverter

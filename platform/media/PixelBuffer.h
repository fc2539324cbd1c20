#pragma once
// PixelBuffer: one decoded video picture, bi-planar 4:2:0 (NV12): a full-size
// luma plane and a half-size plane of interleaved Cb/Cr pairs, video range.
// Rows may be padded: always step rows by the plane's stride, never by the
// width. Buffers are shared by reference (PixelBufferRef); the last holder
// frees the memory.
//
//   auto buffer = PixelBuffer::create(640, 360);   // black: Y 0, CbCr 128
//   buffer->lumaRow(10)[20] = 235;
//   auto sample = SampleBuffer::make(buffer, 1200); // as delegates get it
//
// SampleBuffer is what the camera framework hands to its delegates: the
// picture plus its presentation time.
//
// Thread-safety: a buffer is written by its producer before it is shared and
// only read afterwards; the reference count is safe from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class PixelBuffer;
using PixelBufferRef = std::shared_ptr<PixelBuffer>;

class PixelBuffer {
public:
    // The YCbCr to RGB matrix the picture was encoded with.
    enum class ColorMatrix { Unspecified, BT709, BT601 };

    // A new buffer, luma filled with 0 and chroma with 128. Width and height
    // must be positive and even; strides of 0 pick the width rounded up to
    // 64 bytes, larger strides pad every row. Null when the size is invalid.
    static PixelBufferRef create(int width, int height, int lumaStride = 0, int chromaStride = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The chroma plane holds chromaWidth() Cb/Cr pairs per row.
    int chromaWidth() const { return m_width / 2; }
    int chromaHeight() const { return m_height / 2; }

    uint8_t* lumaPlane() { return m_luma; }
    const uint8_t* lumaPlane() const { return m_luma; }
    int lumaStride() const { return m_lumaStride; }
    uint8_t* chromaPlane() { return m_chroma; }
    const uint8_t* chromaPlane() const { return m_chroma; }
    int chromaStride() const { return m_chromaStride; }

    uint8_t* lumaRow(int y) { return m_luma + static_cast<std::ptrdiff_t>(y) * m_lumaStride; }
    const uint8_t* lumaRow(int y) const { return m_luma + static_cast<std::ptrdiff_t>(y) * m_lumaStride; }
    uint8_t* chromaRow(int y) { return m_chroma + static_cast<std::ptrdiff_t>(y) * m_chromaStride; }
    const uint8_t* chromaRow(int y) const { return m_chroma + static_cast<std::ptrdiff_t>(y) * m_chromaStride; }

    // Frame time in milliseconds, as the stream gave it.
    int64_t frameTimeMs() const { return m_frameTimeMs; }
    void setFrameTimeMs(int64_t ms) { m_frameTimeMs = ms; }

    ColorMatrix colorMatrix() const { return m_colorMatrix; }
    void setColorMatrix(ColorMatrix matrix) { m_colorMatrix = matrix; }

    // A copy with its own memory (same size, times and matrix, default strides).
    PixelBufferRef copy() const;

    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

private:
    PixelBuffer() = default;

    int m_width { 0 };
    int m_height { 0 };
    int m_lumaStride { 0 };
    int m_chromaStride { 0 };
    uint8_t* m_memory { nullptr };
    uint8_t* m_luma { nullptr };
    uint8_t* m_chroma { nullptr };
    int64_t m_frameTimeMs { 0 };
    ColorMatrix m_colorMatrix { ColorMatrix::Unspecified };
};

class SampleBuffer;
using SampleBufferRef = std::shared_ptr<SampleBuffer>;

class SampleBuffer {
public:
    static SampleBufferRef make(PixelBufferRef image, int64_t presentationTimeMs);

    const PixelBufferRef& imageBuffer() const { return m_image; }
    int64_t presentationTimeMs() const { return m_presentationTimeMs; }

    SampleBuffer(PixelBufferRef image, int64_t presentationTimeMs)
        : m_image(std::move(image)), m_presentationTimeMs(presentationTimeMs) {}

private:
    PixelBufferRef m_image;
    int64_t m_presentationTimeMs { 0 };
};

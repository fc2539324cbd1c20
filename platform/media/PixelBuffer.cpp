#include "platform/media/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr int kAlignment = 64;

int alignedStride(int bytes)
{
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}
}

PixelBufferRef PixelBuffer::create(int width, int height, int lumaStride, int chromaStride)
{
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || width > 16384 || height > 16384)
        return nullptr;
    if (lumaStride == 0)
        lumaStride = alignedStride(width);
    if (chromaStride == 0)
        chromaStride = alignedStride(width);
    if (lumaStride < width || chromaStride < width)
        return nullptr;
    size_t lumaBytes = static_cast<size_t>(lumaStride) * height;
    size_t chromaBytes = static_cast<size_t>(chromaStride) * (height / 2);
    size_t total = (lumaBytes + kAlignment - 1) / kAlignment * kAlignment + chromaBytes;
    total = (total + kAlignment - 1) / kAlignment * kAlignment;
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(kAlignment, total));
    if (!memory)
        return nullptr;
    PixelBufferRef buffer(new (std::nothrow) PixelBuffer);
    if (!buffer) {
        std::free(memory);
        return nullptr;
    }
    buffer->m_width = width;
    buffer->m_height = height;
    buffer->m_lumaStride = lumaStride;
    buffer->m_chromaStride = chromaStride;
    buffer->m_memory = memory;
    buffer->m_luma = memory;
    buffer->m_chroma = memory + (lumaBytes + kAlignment - 1) / kAlignment * kAlignment;
    std::memset(buffer->m_luma, 0, lumaBytes);
    std::memset(buffer->m_chroma, 128, chromaBytes);
    return buffer;
}

PixelBufferRef PixelBuffer::copy() const
{
    auto out = create(m_width, m_height);
    if (!out)
        return nullptr;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out->lumaRow(y), lumaRow(y), m_width);
    for (int y = 0; y < chromaHeight(); ++y)
        std::memcpy(out->chromaRow(y), chromaRow(y), m_width);
    out->m_frameTimeMs = m_frameTimeMs;
    out->m_colorMatrix = m_colorMatrix;
    return out;
}

PixelBuffer::~PixelBuffer()
{
    std::free(m_memory);
}

SampleBufferRef SampleBuffer::make(PixelBufferRef image, int64_t presentationTimeMs)
{
    return std::make_shared<SampleBuffer>(std::move(image), presentationTimeMs);
}

/*
 * Copies an image's premultiplied pixels out as straight 0xAARRGGBB words, row after row without
 * padding. It flushes the surface once and then walks the rows by pointer, with the same rounding
 * as UIImage::pixelAt. An image without a surface gives an empty vector.
 */
#include "platform/uikit/graphics/UIImagePixels.h"

#include <cairo.h>

#include <algorithm>

#include "platform/uikit/graphics/UIImage.h"

std::vector<std::uint32_t> UIImageStraightPixels(const UIImage& image)
{
    cairo_surface_t* surface = image.surface();
    if (!surface)
        return {};
    const int width = image.pixelWidth(), height = image.pixelHeight();
    std::vector<std::uint32_t> out(std::size_t(std::max(0, width)) * std::size_t(std::max(0, height)));
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data)
        return {};
    for (int y = 0; y < height; ++y) {
        // Source rows step by cairo's stride in bytes, output rows by width in words.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        std::uint32_t* to = out.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x], a = p >> 24;
            if (a == 0) {
                to[x] = 0;
            } else if (a == 255) {
                // At full alpha the premultiplied and straight values are equal.
                to[x] = p;
            } else {
                auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
                to[x] = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
            }
        }
    }
    return out;
}

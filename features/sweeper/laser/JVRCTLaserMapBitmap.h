#pragma once
// The laser map's pixels turned into a bitmap: straight 0xAARRGGBB
// integers become premultiplied ARGB32 words (each colour byte times
// alpha/255, truncated), optionally through a 3×3 median over whole
// integers first, with a table that gives back the integer of each pixel.
//
//   auto bitmap = JVRCTLaserMapBitmap::build(pixels, 400, 300, true);
//   if (bitmap) layer->setContents(bitmap->image);
//
// Thread-safety: pure; runs on any thread (the layer builds off the main one).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/graphics/UIImage.h"

class JVRCTLaserMapBitmap {
public:
    // Larger maps than this on either side are refused.
    static constexpr unsigned kMaxSide = 4096;

    // The pixel integers of a map, by (column, row), as the list gave them.
    class PixelTable {
    public:
        PixelTable() = default;
        PixelTable(unsigned width, std::vector<std::int64_t> pixels) : m_width(width), m_pixels(std::move(pixels)) { }
        std::optional<std::int64_t> at(unsigned column, unsigned row) const;
        std::size_t count() const { return m_pixels.size(); }

    private:
        unsigned m_width { 0 };
        std::vector<std::int64_t> m_pixels;
    };

    struct Result {
        UIImagePtr image;
        PixelTable table;
    };

    // Null when the size is 0 or over kMaxSide, the list is empty or
    // longer than width × height (then it logs why once).
    static std::optional<Result> build(const std::vector<std::int64_t>& pixels, unsigned width, unsigned height,
        bool optimize);
    // The 3×3 median of every inner pixel, each window read from the
    // unfiltered list; pixels past a short list read 0.
    static std::vector<std::int64_t> median(const std::vector<std::int64_t>& pixels, unsigned width, unsigned height);
    // One integer as the premultiplied ARGB32 word the image holds.
    static std::uint32_t premultiplied(std::int64_t value);
};
